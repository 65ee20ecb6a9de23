// Copy, Paste and Import in the real window: which clipboard Paste takes,
// pictures from other programs, and drawings merged from files.

#include "ajutor.h"
#include "comun/png_mare.h"
#include "start/ecran_start.h"

#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QMimeData>
#include <QPainter>
#include <QUrl>

using namespace ajutor;

namespace {

// A screenshot as another program leaves it on the clipboard.
QImage captura_ecran() {
    QImage img(300, 150, QImage::Format_RGB32);
    img.fill(QColor(40, 120, 200));
    QPainter p(&img);
    p.fillRect(20, 20, 120, 60, Qt::yellow);
    return img;
}

QClipboard* clipboard() {
    return QGuiApplication::clipboard();
}

} // namespace

class TestClipboard : public TestFereastra {
protected:
    void SetUp() override {
        TestFereastra::SetUp();
        clipboard()->clear();
    }
    QString camp(const QString& forma, const char* c) {
        return ed().doc->forma(forma)->campuri.valoare(QString::fromLatin1(c));
    }
    Punct2 centru(const QString& forma) {
        const calcul::Cutie c = ed().calc->cutii.value(forma);
        return {(c[0] + c[2]) / 2, (c[1] + c[3]) / 2};
    }
    Punct2 centru_vedere() { return f->plansa->la_lume(QPointF(f->plansa->rect().center())); }
    void urls(const QStringList& cai) {
        auto* m = new QMimeData;
        QList<QUrl> l;
        for (const QString& c : cai)
            l << (c.contains("://") ? QUrl(c) : QUrl::fromLocalFile(c));
        m->setUrls(l);
        clipboard()->setMimeData(m);
    }
};

TEST_F(TestClipboard, CopiereaGoalaNuLipesteNimic) {
    fa();
    ed().adauga_forma(dreptunghi("A", 0, 0, 100, 50));
    clipboard()->setImage(captura_ecran());
    ASSERT_TRUE(f->_clip_extern);
    ed().selecteaza({});
    act("copiaza")->trigger();
    EXPECT_FALSE(f->_clip_extern);
    const qsizetype pasi = ed()._undo.size();
    act("insereaza")->trigger();
    EXPECT_EQ(forme(ed()), QStringList({"A"}));
    EXPECT_EQ(ed()._undo.size(), pasi);
}

TEST_F(TestClipboard, CapturaDupaCopiereVineCaPoza) {
    fa();
    ed().adauga_forma(dreptunghi("A", 0, 0, 100, 50));
    ed().selecteaza({"A"});
    act("copiaza")->trigger();
    clipboard()->setImage(captura_ecran());
    f->arata_start();
    const qsizetype pasi = ed()._undo.size();
    act("insereaza")->trigger();
    ASSERT_EQ(forme(ed()), QStringList({"A", "I1"}));
    EXPECT_FALSE(f->start->isVisible());
    EXPECT_EQ(ed().selectie, QStringList({"I1"}));
    EXPECT_TRUE(stare().startsWith("Image from clipboard: "));
    EXPECT_TRUE(ed().doc->forma("I1")->imagine.has_value());
    const Punct2 c = centru("I1"), v = centru_vedere();
    EXPECT_NEAR(c.x, v.x, 1e-3);
    EXPECT_NEAR(c.y, v.y, 1e-3);
    EXPECT_EQ(ed()._undo.size(), pasi + 1);
    // Every further Paste takes the picture again, until the next Copy.
    act("insereaza")->trigger();
    EXPECT_EQ(forme(ed()), QStringList({"A", "I1", "I2"}));
    EXPECT_TRUE(f->_clip_extern);
    QCoreApplication::processEvents();
    EXPECT_TRUE(f->grab().save(captura("lipire_poza.png")));
}

TEST_F(TestClipboard, CopiereaDupaCapturaLipesteFormele) {
    fa();
    clipboard()->setImage(captura_ecran());
    ed().adauga_forma(dreptunghi("A", 10, 30, 100, 50));
    ed().selecteaza({"A"});
    act("copiaza")->trigger();
    act("insereaza")->trigger();
    ASSERT_EQ(forme(ed()), QStringList({"A", "D1"}));
    EXPECT_EQ(camp("D1", "x"), "30");
    EXPECT_EQ(camp("D1", "y"), "10");
    EXPECT_EQ(ed().selectie, QStringList({"D1"}));
}

TEST_F(TestClipboard, FormeleCopiateDeAltEditorNuSuntOSchimbareDinAfara) {
    fa();
    // Another editor of the program offers its copy under our own type.
    editor::Editor alt;
    alt.adauga_forma(dreptunghi("B", 0, 0, 40, 40));
    alt.selecteaza({"B"});
    alt.copiaza();
    ASSERT_TRUE(clipboard()->mimeData()->hasFormat(editor::Editor::MIME_FORME));
    EXPECT_FALSE(f->_clip_extern);
    act("insereaza")->trigger();
    EXPECT_EQ(forme(ed()), QStringList({"D1"}));
    EXPECT_EQ(camp("D1", "x"), "20");
    // So does this window's own Copy.
    act("copiaza")->trigger();
    EXPECT_FALSE(f->_clip_extern);
}

TEST_F(TestClipboard, FisiereCareNuSuntPozeDuceLaLipireaInterna) {
    fa();
    ed().adauga_forma(dreptunghi("A", 0, 0, 100, 50));
    ed().selecteaza({"A"});
    act("copiaza")->trigger();
    // A drawing file, a remote picture and a folder named like a picture.
    QDir().mkpath(acasa.filePath("dosar.png"));
    urls({acasa.filePath("plan.dxf"), "https://example.com/poza.png", acasa.filePath("dosar.png")});
    ASSERT_TRUE(f->_clip_extern);
    act("insereaza")->trigger();
    EXPECT_EQ(forme(ed()), QStringList({"A", "D1"}));
    // Text from another program: the same.
    clipboard()->setText("hello");
    act("insereaza")->trigger();
    EXPECT_EQ(forme(ed()), QStringList({"A", "D1", "D2"}));
}

TEST_F(TestClipboard, ImportulUnuiDesen) {
    editor::Editor e;
    e.adauga_forma(dreptunghi("A", 5000, 5000, 100, 100));
    e.doc->variabile.append(model::Variabila{"lat", "600"});
    QDir().mkpath(acasa.filePath("d"));
    e.salveaza(acasa.filePath("d/piesa.quilv"));
    fa();
    ed().adauga_forma(dreptunghi("A", 0, 0, 100, 50));
    f->arata_start();
    const double z = f->plansa->z;

    // Cancelled: nothing but the start screen goes.
    act("importa")->trigger();
    ASSERT_EQ(dialoguri_deschidere.size(), 1u);
    EXPECT_EQ(dialoguri_deschidere[0].titlu, "Import");
    EXPECT_EQ(dialoguri_deschidere[0].start, QDir::homePath());
    EXPECT_EQ(dialoguri_deschidere[0].filtru,
              "Drawings (*.dxf *.quilv *.pdf *.svg *.eps);;DXF (*.dxf);;Quilvane (*.quilv);;PDF / "
              "SVG / EPS (*.pdf *.svg *.eps);;Images (*.png *.jpg *.jpeg *.bmp *.gif *.webp *.tif "
              "*.tiff);;3D model for a relief (*.stl)");
    EXPECT_FALSE(f->start->isVisible());
    EXPECT_EQ(forme(ed()), QStringList({"A"}));

    de_deschis = acasa.filePath("d/piesa.quilv");
    const qsizetype pasi = ed()._undo.size();
    act("importa")->trigger();
    EXPECT_EQ(forme(ed()), QStringList({"A", "D1"}));
    EXPECT_EQ(ed().selectie, QStringList({"D1"}));
    EXPECT_EQ(camp("D1", "x"), "5000");
    EXPECT_EQ(ed().doc->variabile.size(), 1);
    EXPECT_EQ(ed()._undo.size(), pasi + 1);
    EXPECT_EQ(ed().cale, std::nullopt);
    EXPECT_EQ(f->windowTitle(), "Quilvane - new drawing *");
    EXPECT_EQ(setari_program().value("folder").toString(), acasa.filePath("d"));
    EXPECT_NE(f->plansa->z, z);
    EXPECT_TRUE(intrebari.empty());
}

TEST_F(TestClipboard, UnImportEsuatSpuneDeCeSiNuTineDosarul) {
    QDir().mkpath(acasa.filePath("r"));
    QFile rau(acasa.filePath("r/stricat.quilv"));
    ASSERT_TRUE(rau.open(QIODevice::WriteOnly));
    rau.write("[1, 2");
    rau.close();
    fa();
    ed().adauga_forma(dreptunghi("A", 0, 0, 100, 50));
    const double z = f->plansa->z;
    for (const char* nume : {"stricat.quilv", "plan.DXF", "lipsa.quilv"}) {
        critice.clear();
        de_deschis = acasa.filePath(QStringLiteral("r/") + nume);
        act("importa")->trigger();
        ASSERT_EQ(critice.size(), 1u) << nume;
        EXPECT_EQ(critice[0].titlu, "Import");
        EXPECT_TRUE(critice[0].text.startsWith("Cannot read " + de_deschis + ":\n")) << nume;
        EXPECT_GT(critice[0].text.size(), ("Cannot read " + de_deschis + ":\n").size());
        EXPECT_EQ(forme(ed()), QStringList({"A"}));
        EXPECT_FALSE(setari_program().contains("folder"));
        EXPECT_EQ(f->plansa->z, z);
    }
    // A model file in any letter case goes to the relief import, its folder kept.
    QFile model(acasa.filePath("r/model.STL"));
    ASSERT_TRUE(model.open(QIODevice::WriteOnly));
    model.write("solid m\nfacet normal 0 0 1\nouter loop\nvertex 0 0 0\nvertex 10 0 1\n"
                "vertex 0 10 2\nendloop\nendfacet\nendsolid m\n");
    model.close();
    de_deschis = model.fileName();
    act("importa")->trigger();
    EXPECT_EQ(alegeri, 1); // the up side asked, then cancelled
    EXPECT_EQ(forme(ed()), QStringList({"A"}));
    EXPECT_EQ(setari_program().value("folder").toString(), acasa.filePath("r"));
}

// Picture files copied in a file manager, among other things: the local
// pictures come in at the view centre, everything else is passed over.
TEST_F(TestClipboard, PozeleCopiateCaFisiereVinInCentrulVederii) {
    QDir().mkpath(acasa.filePath("p"));
    ASSERT_TRUE(captura_ecran().save(acasa.filePath("p/una.png")));
    ASSERT_TRUE(captura_ecran().save(acasa.filePath("p/PHOTO.JPG"), "JPG"));
    QFile dxf(acasa.filePath("p/plan.dxf"));
    ASSERT_TRUE(dxf.open(QIODevice::WriteOnly));
    dxf.write("0\nEOF\n");
    dxf.close();
    fa();
    ed().adauga_forma(dreptunghi("A", 0, 0, 100, 50));
    ed().selecteaza({"A"});
    act("copiaza")->trigger();
    const double z = f->plansa->z, tx = f->plansa->tx;
    urls({acasa.filePath("p/una.png"), acasa.filePath("p/plan.dxf"), "https://example.com/poza.png",
          acasa.filePath("p/PHOTO.JPG"), acasa.filePath("p/lipsa.png")});
    act("insereaza")->trigger();
    // The internal copy did not come; the two pictures did, in their order.
    ASSERT_EQ(forme(ed()), QStringList({"A", "I1", "I2"}));
    const Punct2 v = centru_vedere();
    for (const char* n : {"I1", "I2"}) {
        const Punct2 c = centru(n);
        EXPECT_NEAR(c.x, v.x, 1e-3) << n;
        EXPECT_NEAR(c.y, v.y, 1e-3) << n;
    }
    // The file that is gone says so; the view stays where it was.
    EXPECT_TRUE(stare().startsWith("Cannot read lipsa.png: ")) << stare().toStdString();
    EXPECT_EQ(f->plansa->z, z);
    EXPECT_EQ(f->plansa->tx, tx);
}

// Import of a picture: at the view centre, the view unmoved, the folder kept
// even when the file is no picture.
TEST_F(TestClipboard, ImportulUneiPoze) {
    QDir().mkpath(acasa.filePath("p"));
    ASSERT_TRUE(captura_ecran().save(acasa.filePath("p/ecran.png")));
    QFile rau(acasa.filePath("q/rau.png"));
    QDir().mkpath(acasa.filePath("q"));
    ASSERT_TRUE(rau.open(QIODevice::WriteOnly));
    rau.write("no picture here");
    rau.close();
    fa();
    ed().adauga_forma(dreptunghi("A", 0, 0, 100, 50));
    const double z = f->plansa->z, tx = f->plansa->tx, ty = f->plansa->ty;

    de_deschis = acasa.filePath("p/ecran.png");
    act("importa")->trigger();
    ASSERT_EQ(forme(ed()), QStringList({"A", "I1"}));
    EXPECT_EQ(ed().selectie, QStringList({"I1"}));
    const Punct2 c = centru("I1"), v = centru_vedere();
    EXPECT_NEAR(c.x, v.x, 1e-3);
    EXPECT_NEAR(c.y, v.y, 1e-3);
    EXPECT_EQ(f->plansa->z, z);
    EXPECT_EQ(f->plansa->tx, tx);
    EXPECT_EQ(f->plansa->ty, ty);
    EXPECT_EQ(setari_program().value("folder").toString(), acasa.filePath("p"));
    EXPECT_TRUE(critice.empty());

    const qsizetype pasi = ed()._undo.size();
    de_deschis = acasa.filePath("q/rau.png");
    act("importa")->trigger();
    EXPECT_EQ(forme(ed()), QStringList({"A", "I1"}));
    EXPECT_EQ(ed()._undo.size(), pasi);
    EXPECT_TRUE(stare().startsWith("Cannot read rau.png: ")) << stare().toStdString();
    EXPECT_EQ(setari_program().value("folder").toString(), acasa.filePath("q"));
    EXPECT_TRUE(critice.empty());
}

// Another program's picture over Qt's 128 MB for decoded pictures reached
// the window as a null image, and Paste put the last copied shapes in
// instead. Its PNG bytes are read scaled down, at the size they stand for;
// bytes that are no picture say so and add nothing.
TEST_F(TestClipboard, APictureOverTheMemoryBudgetIsPastedFromItsBytes) {
    fa();
    ed().adauga_forma(dreptunghi("A", 0, 0, 100, 50));
    ed().selecteaza({"A"});
    act("copiaza")->trigger();
    const auto pune = [](const QByteArray& png) {
        auto* m = new QMimeData;
        m->setData("image/png", png);
        // As the system clipboard offers it: a picture Qt could not decode.
        m->setImageData(QImage());
        clipboard()->setMimeData(m);
    };
    pune(comun::png_mare(6000, 6000, 5000));
    act("insereaza")->trigger();
    ASSERT_TRUE(avertismente.empty()) << avertismente[0].text.toStdString();
    ASSERT_EQ(forme(ed()), QStringList({"A", "I1"}));
    EXPECT_EQ(camp("I1", "w"), "1200");
    EXPECT_EQ(camp("I1", "h"), "1200");
    EXPECT_TRUE(stare().startsWith("Image from clipboard: 1200 x 1200 mm"));

    const qsizetype pasi = ed()._undo.size();
    pune("not a picture");
    act("insereaza")->trigger();
    ASSERT_EQ(avertismente.size(), 1u);
    EXPECT_EQ(avertismente[0].text, "Cannot read: not an image");
    EXPECT_EQ(forme(ed()), QStringList({"A", "I1"}));
    EXPECT_EQ(ed()._undo.size(), pasi);
}
