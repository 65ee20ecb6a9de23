// DXF files in the real window: Import (Ctrl+I), Open (Ctrl+O) and a drop
// on the canvas read them through the DXF reader, report what came in, and
// leave the drawing as it was when a file is damaged.

#include "ajutor.h"

#include "schimb/dxf_io.h"

#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QMimeData>
#include <QSet>
#include <QSignalSpy>
#include <QUrl>

using namespace ajutor;

namespace {

QString fixtura(const char* nume) {
    return QStringLiteral(QUILVANE_DATE_SCHIMB "/") + QString::fromLatin1(nume);
}

class TestDxf : public TestFereastra {
protected:
    void SetUp() override {
        TestFereastra::SetUp();
        dxf_io::instaleaza();
    }
    // A copy of a fixture cut after `octeti` bytes, in the test's home.
    QString taiata(const char* nume, qsizetype octeti) {
        QFile sursa(fixtura(nume));
        EXPECT_TRUE(sursa.open(QIODevice::ReadOnly));
        const QString cale = acasa.filePath(QStringLiteral("taiat.dxf"));
        QFile g(cale);
        EXPECT_TRUE(g.open(QIODevice::WriteOnly));
        g.write(sursa.readAll().left(octeti));
        return cale;
    }
    QStringList mesaje(QSignalSpy& s) {
        QStringList r;
        for (const QList<QVariant>& a : s)
            r << a.at(0).toString();
        return r;
    }
};

} // namespace

TEST_F(TestDxf, ImportulSelecteazaFormeleNoiSiSpuneCeASarit) {
    fa();
    ed().adauga_forma(dreptunghi("D1", -500, -500, 10, 10));
    de_deschis = fixtura("versiune_R2010.dxf");
    focus_plansa();
    QSignalSpy spune(f->ed.get(), &editor::Editor::mesaj);
    QTest::keyClick(f->plansa, Qt::Key_I, Qt::ControlModifier);
    ASSERT_EQ(dialoguri_deschidere.size(), 1u);
    EXPECT_TRUE(critice.empty());
    // The drawing's own D1 stays; the four loose lines came as one rectangle.
    const QStringList noi = ed().selectie;
    EXPECT_EQ(noi.size(), 9);
    EXPECT_FALSE(noi.contains("D1"));
    EXPECT_EQ(ed().doc->forma("D2")->layer, "CONTUR");
    EXPECT_EQ(stare(), "9 shapes imported. Skipped (cannot be edited here): HATCH x 3, POINT x 1");
    // A layer the drawing has keeps its colour; a new one takes the file's.
    EXPECT_EQ(ed().doc->layer("CONTUR")->culoare, "#1f5fbf");
    EXPECT_EQ(ed().doc->layer("PIESE")->culoare, "#0000ff");
    // In inches: the scale follows the count.
    de_deschis = fixtura("inch.dxf");
    spune.clear();
    QTest::keyClick(f->plansa, Qt::Key_I, Qt::ControlModifier);
    EXPECT_EQ(mesaje(spune), QStringList({"2 shapes imported. ",
                                          "2 shapes imported, multiplied by 25.4 to come out in "
                                          "mm (File > Import units)."}));
    EXPECT_EQ(stare(), mesaje(spune).last());
    EXPECT_EQ(ed().doc->forma(ed().selectie.first())->campuri.valoare("r"), "63.5");
    // One undo step takes the whole import back.
    act("anuleaza")->trigger();
    EXPECT_EQ(ed().doc->forme.size(), 10);
}

TEST_F(TestDxf, DeschidereaUnuiFisierInInchiInMilimetri) {
    fa();
    de_deschis = fixtura("inch.dxf");
    focus_plansa();
    QTest::keyClick(f->plansa, Qt::Key_O, Qt::ControlModifier);
    EXPECT_TRUE(critice.empty());
    ASSERT_EQ(ed().doc->forme.size(), 2);
    EXPECT_EQ(ed().doc->forma("C1")->campuri.valoare("r"), "63.5");
    EXPECT_EQ(ed().doc->forma("L1")->campuri.valoare("x2"), "2540");
    EXPECT_FALSE(ed().cale.has_value());
    EXPECT_FALSE(ed().modificat);
    EXPECT_EQ(f->windowTitle(), "Quilvane - new drawing");
    // The shapes are in view.
    const QPointF c = f->plansa->la_ecran(0, 0);
    EXPECT_TRUE(f->plansa->rect().contains(c.toPoint()));
}

TEST_F(TestDxf, OPicaturaPePlansaImporta) {
    fa();
    const QPointF unde(400, 300);
    const Punct2 lume = f->plansa->la_lume(unde);
    const auto [drag, picatura] = lasa_fisier(fixtura("blocuri.dxf"), unde);
    ASSERT_TRUE(drag);
    EXPECT_TRUE(picatura);
    ASSERT_FALSE(ed().selectie.isEmpty());
    EXPECT_EQ(ed().selectie.size(), ed().doc->forme.size());
    // Centred where it fell.
    double x0 = 1e300, y0 = 1e300, x1 = -1e300, y1 = -1e300;
    for (const QString& n : ed().selectie) {
        const auto c = ed().calc->cutii.value(n);
        x0 = std::min(x0, c[0]);
        y0 = std::min(y0, c[1]);
        x1 = std::max(x1, c[2]);
        y1 = std::max(y1, c[3]);
    }
    EXPECT_NEAR((x0 + x1) / 2, lume.x, 1e-3);
    EXPECT_NEAR((y0 + y1) / 2, lume.y, 1e-3);

    // The blocks fixture as the canvas paints it, in its layers' colours.
    ed().selecteaza({});
    f->plansa->tot();
    QCoreApplication::processEvents();
    const QImage im = f->plansa->grab().toImage();
    const QString dir = QCoreApplication::applicationDirPath() + "/desen";
    QDir().mkpath(dir);
    EXPECT_TRUE(im.save(dir + "/dxf_blocuri.png"));
    QSet<QRgb> culori;
    for (int y = 0; y < im.height(); y += 3)
        for (int x = 0; x < im.width(); x += 3)
            culori.insert(im.pixel(x, y));
    EXPECT_GT(culori.size(), 4);
}

TEST_F(TestDxf, UnFisierStricatNuSchimbaNimic) {
    fa();
    doua_alese();
    const QString cale = taiata("versiune_R2010.dxf", 12000);
    focus_plansa();
    const auto undo = ed()._undo.size();
    de_deschis = cale;
    QTest::keyClick(f->plansa, Qt::Key_I, Qt::ControlModifier);
    ASSERT_EQ(critice.size(), 1u);
    EXPECT_EQ(critice[0].titlu, "Import");
    EXPECT_TRUE(critice[0].text.startsWith("Cannot read " + cale +
                                           ":\nThe DXF file is damaged at line "))
        << critice[0].text.toStdString();
    EXPECT_TRUE(critice[0].text.endsWith(": a section has no ENDSEC"));
    EXPECT_EQ(forme(ed()), QStringList({"A", "B"}));
    EXPECT_EQ(ed().selectie, QStringList({"A", "B"}));
    EXPECT_EQ(ed()._undo.size(), undo);
    // Open answers the same in its own words, and keeps the drawing.
    raspuns = QMessageBox::Discard;
    QTest::keyClick(f->plansa, Qt::Key_O, Qt::ControlModifier);
    ASSERT_EQ(critice.size(), 2u);
    EXPECT_TRUE(critice[1].text.startsWith("Cannot open " + cale + ":\nThe DXF file is damaged"));
    EXPECT_EQ(forme(ed()), QStringList({"A", "B"}));
    EXPECT_TRUE(ed().modificat);
    // A file that is no DXF at all.
    QFile png(acasa.filePath("poza.dxf"));
    ASSERT_TRUE(png.open(QIODevice::WriteOnly));
    png.write("\x89PNG\r\n\x1a\n");
    png.close();
    de_deschis = png.fileName();
    QTest::keyClick(f->plansa, Qt::Key_I, Qt::ControlModifier);
    ASSERT_EQ(critice.size(), 3u);
    EXPECT_EQ(critice[2].text, "Cannot read " + png.fileName() + ":\npoza.dxf is not a DXF file.");
    EXPECT_EQ(forme(ed()), QStringList({"A", "B"}));
}
