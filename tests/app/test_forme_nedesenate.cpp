// A drawing file whose values go beyond the size limit, opened in the real
// window beside one sound shape: the shapes beyond it are named and marked
// but never drawn, framed, snapped to or taken hold of, and whatever the
// user does to them on the canvas or in the bar leaves their values as the
// file has them.

#include "ajutor.h"

#include "calcul/calcul.h"
#include "comun/judecatori.h"
#include "panouri/panou_proprietati.h"
#include "panouri/panouri.h"

#include <QBrush>
#include <QDockWidget>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <algorithm>
#include <functional>

using namespace ajutor;

namespace {

// G is the sound one; every other shape has a value the limit refuses.
const char* const DESEN = R"({"forme": [
    {"nume": "G", "tip": "dreptunghi", "campuri": {"x": 100, "y": 50, "w": 80, "h": 40}},
    {"nume": "D1", "tip": "dreptunghi", "campuri": {"x": 0, "y": 0, "w": 1e100, "h": 10}},
    {"nume": "D2", "tip": "dreptunghi", "campuri": {"x": 0, "y": 20, "w": "1e999", "h": 10}},
    {"nume": "T1", "tip": "text", "text": "abc", "campuri": {"x": 0, "y": 30, "h": 1e18}},
    {"nume": "C1", "tip": "cerc", "campuri": {"cx": 5, "cy": 5, "r": 1e300}},
    {"nume": "D3", "tip": "dreptunghi", "campuri": {"x": "nan", "y": 0, "w": 30, "h": 10}},
    {"nume": "D4", "tip": "dreptunghi",
     "campuri": {"x": 0, "y": -30, "w": 10, "h": 10, "nx": 2, "px": 1e100}}]})";

const QStringList RELE{"D1", "D2", "T1", "C1", "D3", "D4"};

class TestFormeNedesenate : public TestFereastra {
protected:
    // What the file gave each shape, to compare with after every gesture.
    QHash<QString, model::Campuri> din_fisier;

    void deschide() {
        const QString cale = acasa.filePath("limite.quilv");
        QFile fis(cale);
        ASSERT_TRUE(fis.open(QIODevice::WriteOnly));
        fis.write(DESEN);
        fis.close();
        fa();
        f->deschide(cale);
        ASSERT_EQ(ed().doc->forme.size(), 7);
        for (const QString& n : RELE)
            ASSERT_TRUE(ed().calc->peste_limita.contains(n)) << n.toStdString();
        for (const model::FormaPtr& s : ed().doc->forme)
            din_fisier.insert(s->nume, s->campuri);
        QCoreApplication::processEvents();
    }

    void neschimbate(const char* dupa) {
        for (const QString& n : RELE) {
            const model::Forma* s = ed().doc->forma(n);
            ASSERT_TRUE(s) << dupa;
            EXPECT_EQ(s->campuri, din_fisier.value(n)) << dupa << ": " << n.toStdString();
        }
    }

    QImage poza() {
        QCoreApplication::processEvents();
        return f->plansa->grab().toImage().convertToFormat(QImage::Format_RGB32);
    }

    static int numara(const QImage& img, const std::function<bool(QColor)>& e) {
        int n = 0;
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x)
                n += e(img.pixelColor(x, y));
        return n;
    }
    // The error red, the selection orange and the layer blue, antialiased
    // or not; the grid and the background are greys.
    static bool rosu(QColor c) { return c.red() > 150 && c.green() < 110 && c.blue() < 110; }
    static bool portocaliu(QColor c) {
        return c.red() > 200 && c.green() > 80 && c.green() < 190 && c.blue() < 90;
    }
    static bool cerneala(QColor c) { return c.saturation() > 60; }

    // Ink on screen outside G's outline, with a few pixels for the pen.
    int afara_de_g(const QImage& img) {
        const QRectF g = QRectF(f->plansa->la_ecran(100, 90), f->plansa->la_ecran(180, 50))
                             .normalized()
                             .adjusted(-4, -4, 4, 4);
        int n = 0;
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x)
                if (!g.contains(x, y) && cerneala(img.pixelColor(x, y))) ++n;
        return n;
    }

    panouri::PanouObiecte* obiecte() {
        f->docuri.valoare("obiecte")->raise();
        QCoreApplication::processEvents();
        return f->findChild<panouri::PanouObiecte*>();
    }

    // A click on the shape's row of the objects list, Ctrl held to add.
    void clic_rand(const QString& nume, Qt::KeyboardModifiers m = {}) {
        panouri::PanouObiecte* p = obiecte();
        ASSERT_TRUE(p);
        for (int r = 0; r < p->model->rowCount(); ++r) {
            const QModelIndex i = p->model->index(r);
            if (i.data(Qt::UserRole).toString() != nume) continue;
            p->lista->scrollTo(i);
            QTest::mouseClick(p->lista->viewport(), Qt::LeftButton, m,
                              p->lista->visualRect(i).center());
            QCoreApplication::processEvents();
            return;
        }
        FAIL() << "no row for " << nume.toStdString();
    }

    QString bara(const char* k) {
        app::_CampBara* c = f->_campuri_bp.valoare(QString::fromUtf8(k));
        return c ? c->text() : QStringLiteral("<none>");
    }
};

} // namespace

// Opened: named on the status line, in no list of what the painter draws
// or the canvas snaps to and hits, and nothing of them on screen, not even
// after F, which frames G alone.
TEST_F(TestFormeNedesenate, NothingOfThemIsDrawnAndFFramesTheSoundShape) {
    deschide();
    const QString spus = stare();
    EXPECT_TRUE(spus.startsWith("6 shapes have errors (marked in red): D1, D2, T1, C1, D3, D4"))
        << spus.toStdString();
    EXPECT_TRUE(spus.contains(ed().calc->erori.value("D1"))) << spus.toStdString();

    for (const char* cand : {"on open", "after F"}) {
        SCOPED_TRACE(cand);
        if (QString(cand) == "after F") {
            focus_plansa();
            tasta(Qt::Key_F);
        }
        const QImage img = poza();
        img.save(judecatori::captura(
            QString("nedesenate_%1.png").arg(cand[0] == 'o' ? "deschis" : "f")));
        QStringList pictate;
        for (const model::FormaPtr& s : f->plansa->_forme_de_pictat(std::nullopt))
            pictate << s->nume;
        EXPECT_EQ(pictate, QStringList{"G"});
        EXPECT_EQ(f->plansa->_prindere_forme.chei(), std::vector<QString>{"G"});
        EXPECT_EQ(numara(img, rosu), 0);
        EXPECT_EQ(afara_de_g(img), 0);
        EXPECT_GT(numara(img, cerneala), 100) << "G itself";
    }
    // The fit of G's 80 x 40 box alone, 40 pixels free on the tighter side.
    const plansa::Plansa& p = *f->plansa;
    const double z = std::min((p.width() - 80) / 80.0, (p.height() - 80) / 40.0);
    EXPECT_NEAR(p.z, z, 1e-9);
    EXPECT_NEAR(p.la_ecran(140, 70).x(), p.width() / 2.0, 1e-6);
    EXPECT_NEAR(p.la_ecran(140, 70).y(), p.height() / 2.0, 1e-6);
    // Select All takes only what can be seen and taken hold of.
    tasta(Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(ed().selectie, QStringList{"G"});
}

// "(marked in red)" holds where they can be found: their rows in Objects are
// red and tell the error under the pointer; the sound shape's row is not.
TEST_F(TestFormeNedesenate, TheirRowsInObjectsAreRedWithTheError) {
    deschide();
    // The open brings the list forward: the status line's words hold at once.
    QCoreApplication::processEvents();
    auto* lista = f->findChild<panouri::PanouObiecte*>();
    ASSERT_TRUE(lista);
    EXPECT_TRUE(lista->isVisible());
    panouri::PanouObiecte* p = obiecte();
    ASSERT_TRUE(p);
    const auto rand = [&](const QString& nume) {
        for (int r = 0; r < p->model->rowCount(); ++r)
            if (p->model->index(r).data(Qt::UserRole).toString() == nume) return p->model->index(r);
        return QModelIndex();
    };
    for (const QString& n : RELE) {
        const QModelIndex i = rand(n);
        ASSERT_TRUE(i.isValid()) << n.toStdString();
        EXPECT_EQ(i.data(Qt::ForegroundRole).value<QBrush>().color(), plansa::CULOARE_EROARE)
            << n.toStdString();
        EXPECT_EQ(i.data(Qt::ToolTipRole).toString(), ed().calc->erori.value(n)) << n.toStdString();
    }
    EXPECT_FALSE(rand("G").data(Qt::ForegroundRole).isValid());
    // Seen in the list as painted: red ink in the rows of the six.
    const QImage img = p->lista->viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    img.save(judecatori::captura("nedesenate_obiecte.png"));
    const QRect r = p->lista->visualRect(rand("D1"));
    QImage rand_d1 = img.copy(r);
    EXPECT_GT(numara(rand_d1, rosu), 10);
    EXPECT_EQ(numara(img.copy(p->lista->visualRect(rand("G"))), rosu), 0);

    // Mended, the row turns back to the list's own colour.
    ed().seteaza_camp("D1", "w", "30");
    QCoreApplication::processEvents();
    EXPECT_FALSE(rand("D1").data(Qt::ForegroundRole).isValid());
    EXPECT_FALSE(rand("D1").data(Qt::ToolTipRole).isValid());
}

// Each one picked from the objects list: Properties shows its error, the
// canvas shows no frame or handle for it, the bar has no box for it and
// refuses a typed one, a drag where its outline would run and the arrow
// keys leave it alone.
TEST_F(TestFormeNedesenate, PickedFromTheListEachIsSafe) {
    deschide();
    focus_plansa();
    tasta(Qt::Key_F);
    for (const QString& n : RELE) {
        SCOPED_TRACE(n.toStdString());
        clic_rand(n);
        ASSERT_EQ(ed().selectie, QStringList{n});
        QLabel* eroare = f->proprietati->_eroare;
        ASSERT_TRUE(eroare);
        EXPECT_TRUE(eroare->isVisible());
        EXPECT_TRUE(eroare->text().contains(ed().calc->erori.value(n)))
            << eroare->text().toStdString();
        if (QLabel* l = f->proprietati->_lungime) {
            EXPECT_EQ(l->text(), "") << "a length beyond it";
        }

        const QImage img = poza();
        EXPECT_EQ(numara(img, portocaliu), 0)
            << "a frame, a handle or the shape in the selection's colour";
        EXPECT_EQ(afara_de_g(img), 0);
        EXPECT_EQ(bara("X"), "");
        EXPECT_EQ(bara("W"), "");

        f->statusBar()->clearMessage();
        scrie_in_bara("W", "50");
        EXPECT_TRUE(stare().contains(n)) << stare().toStdString();
        scrie_in_bara("X", "10");
        neschimbate("the bar");

        // Where the outlines of D1, D3 and D4 would start.
        focus_plansa();
        ed().selecteaza({n});
        trage_mouse(f->plansa, f->plansa->la_ecran(5, 0), f->plansa->la_ecran(25, 15));
        neschimbate("a drag");
        ed().selecteaza({n});
        focus_plansa();
        tasta(Qt::Key_Right);
        tasta(Qt::Key_Up, Qt::ShiftModifier);
        neschimbate("the arrow keys");
    }
}

// G and D1 picked together: G shows selected but the selection has no
// frame to scale or turn by; a drag of G and the arrows move G alone, the
// bar refuses a typed box, and Undo takes G back.
TEST_F(TestFormeNedesenate, WithASoundShapeOnlyItMoves) {
    deschide();
    focus_plansa();
    tasta(Qt::Key_F);
    clic_rand("G");
    clic_rand("D1", Qt::ControlModifier);
    ASSERT_EQ(QSet<QString>(ed().selectie.cbegin(), ed().selectie.cend()),
              (QSet<QString>{"G", "D1"}));
    const QImage img = poza();
    img.save(judecatori::captura("nedesenate_g_d1.png"));
    EXPECT_GT(numara(img, portocaliu), 100) << "G in the selection's colour";
    EXPECT_EQ(afara_de_g(img), 0) << "no frame or handles beyond G's own outline";
    EXPECT_EQ(bara("W"), "");
    ASSERT_TRUE(f->proprietati->_lungime);
    EXPECT_EQ(f->proprietati->_lungime->text(), "");
    scrie_in_bara("W", "*2");
    EXPECT_TRUE(stare().contains("D1")) << stare().toStdString();
    EXPECT_EQ(ed().doc->forma("G")->campuri.valoare("w"), "80");

    focus_plansa();
    trage_mouse(f->plansa, f->plansa->la_ecran(100, 70), f->plansa->la_ecran(120, 70));
    EXPECT_EQ(ed().doc->forma("G")->campuri.valoare("x"), "120");
    tasta(Qt::Key_Right);
    EXPECT_EQ(ed().doc->forma("G")->campuri.valoare("x"), "121");
    neschimbate("moves of G");
    tasta(Qt::Key_Z, Qt::ControlModifier);
    tasta(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(ed().doc->forma("G")->campuri.valoare("x"), "100");
    neschimbate("undo");
}

// The commands that reshape or place the selection (mirror, turn, curves,
// align, the shape operations, locks) would measure a shape beyond the
// limit and write over what the file has (x = "nan" became 0): they are off
// while one is selected, menus and keys with them, and on again for G alone.
TEST_F(TestFormeNedesenate, CommandsThatReshapeAreOffForThem) {
    deschide();
    const char* const comenzi[] = {"ogl_h", "ogl_v",  "rot",  "curbe", "margine", "lacat",
                                   "al_st", "al_jos", "weld", "trim",  "combina"};
    for (const QStringList& sel :
         {QStringList{"D3"}, QStringList{"G", "C1"}, QStringList{"D1", "D2"}, QStringList{"G"}}) {
        SCOPED_TRACE(sel.join(", ").toStdString());
        ed().selecteaza(sel);
        QCoreApplication::processEvents();
        const bool sunt = sel == QStringList{"G"};
        for (const char* k : comenzi) {
            QAction* act = f->a.valoare(k);
            ASSERT_TRUE(act) << k;
            const bool de_doua = QString(k).startsWith("al_") || QString(k) == "weld" ||
                                 QString(k) == "trim" || QString(k) == "combina";
            EXPECT_EQ(act->isEnabled(), sunt ? !de_doua : false) << k;
        }
        // Mirror and turn by their keys, as a user would.
        focus_plansa();
        tasta(Qt::Key_H, Qt::ControlModifier);
        neschimbate("Ctrl+H");
        tasta(Qt::Key_R, Qt::ControlModifier);
        neschimbate("Ctrl+R");
    }
}
