// SVG files of other programs in the real window: Import (Ctrl+I), Open
// (Ctrl+O) and a drop on the canvas turn them into shapes on IMPORT and say
// what was left out; a hostile file leaves drawing, history and title alone.

#include "ajutor.h"
#include "../schimb/vector_ajutor.h"

#include "schimb/export_vector.h"
#include "schimb/import_vector.h"

#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QMimeData>
#include <QUrl>

using namespace ajutor;

namespace {

QString fixtura(const char* nume) {
    return QStringLiteral(QUILVANE_DATE_SCHIMB "/../vector/") + QString::fromLatin1(nume);
}

class TestVector : public TestFereastra {
protected:
    void SetUp() override {
        TestFereastra::SetUp();
        export_vector::instaleaza();
        import_vector::instaleaza();
    }
    void poza(const QString& nume) {
        ed().selecteaza({});
        f->plansa->tot();
        QCoreApplication::processEvents();
        const QString dir = QCoreApplication::applicationDirPath() + "/desen";
        QDir().mkpath(dir);
        EXPECT_TRUE(f->plansa->grab().toImage().save(dir + "/" + nume));
    }
};

} // namespace

TEST_F(TestVector, ImportulAduceFormelePeImportSiSpuneCeASarit) {
    fa();
    doua_alese();
    de_deschis = fixtura("inkscape.svg");
    focus_plansa();
    const auto undo = ed()._undo.size();
    QTest::keyClick(f->plansa, Qt::Key_I, Qt::ControlModifier);
    EXPECT_TRUE(critice.empty());
    const QStringList noi = ed().selectie;
    ASSERT_EQ(noi.size(), 5);
    for (const QString& n : noi)
        EXPECT_EQ(ed().doc->forma(n)->layer, "IMPORT");
    EXPECT_TRUE(stare().startsWith("5 shapes imported. Skipped")) << stare().toStdString();
    EXPECT_TRUE(stare().endsWith(": texts x 1, images x 1")) << stare().toStdString();
    EXPECT_EQ(ed()._undo.size(), undo + 1);
    poza("svg_inkscape.png");
    act("anuleaza")->trigger();
    EXPECT_EQ(forme(ed()), QStringList({"A", "B"}));
}

TEST_F(TestVector, DeschidereaSiPicaturaCitescSvg) {
    fa();
    de_deschis = fixtura("illustrator.svg");
    focus_plansa();
    QTest::keyClick(f->plansa, Qt::Key_O, Qt::ControlModifier);
    EXPECT_TRUE(critice.empty());
    EXPECT_EQ(ed().doc->forme.size(), 3);
    EXPECT_EQ(ed().doc->layere.first().nume, "IMPORT");
    EXPECT_FALSE(ed().modificat);
    // Without a path (Save writes a .quilv), titled after the file opened.
    EXPECT_EQ(f->windowTitle(), "Quilvane - illustrator.svg");
    poza("svg_illustrator.png");

    const QPointF unde(400, 300);
    const auto [drag, picatura] = lasa_fisier(fixtura("inkscape.svg"), unde);
    ASSERT_TRUE(drag);
    EXPECT_TRUE(picatura);
    EXPECT_EQ(ed().selectie.size(), 5);
    EXPECT_EQ(ed().doc->forme.size(), 8);
}

TEST_F(TestVector, UnFisierOstilNuSchimbaNimic) {
    fa();
    doua_alese();
    const QString cale = acasa.filePath("rau.svg");
    QFile g(cale);
    ASSERT_TRUE(g.open(QIODevice::WriteOnly));
    // Without the root's viewBox nothing has a place: the one value that refuses a file.
    g.write("<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 zz 1\">"
            "<rect width=\"2\" height=\"2\"/></svg>");
    g.close();
    focus_plansa();
    const auto undo = ed()._undo.size();
    const QString titlu = f->windowTitle();
    de_deschis = cale;
    QTest::keyClick(f->plansa, Qt::Key_I, Qt::ControlModifier);
    ASSERT_EQ(critice.size(), 1u);
    EXPECT_EQ(critice[0].text,
              "Cannot read " + cale + ":\nrau.svg is not a readable SVG file: zz is not a number");
    EXPECT_EQ(forme(ed()), QStringList({"A", "B"}));
    EXPECT_EQ(ed()._undo.size(), undo);
    EXPECT_EQ(f->windowTitle(), titlu);
}

TEST_F(TestVector, DeschidereaUnuiPdfDeTreiPagini) {
    fa();
    // Ghostscript's: a blue page, then a disc, then a red line.
    const QString cale = fixtura("trei_pagini.pdf");
    de_deschis = cale;
    focus_plansa();
    QTest::keyClick(f->plansa, Qt::Key_O, Qt::ControlModifier);
    EXPECT_TRUE(critice.empty());
    ASSERT_EQ(ed().doc->forme.size(), 1);
    EXPECT_EQ(ed().doc->forme[0]->umplere, "#336699");
    EXPECT_TRUE(stare().endsWith(": pages (only the first was read) x 2")) << stare().toStdString();
    poza("pdf_trei_pagini.png");
}
