// One drawing opened after another in the real window, the two sharing
// shape names: nothing of the first one's shapes reaches the second, and a
// drawing with shapes in error says so when it opens.

#include "ajutor.h"
#include "calcul/calcul.h"

#include <QDir>
#include <QImage>
#include <QLineEdit>
#include <cmath>

using namespace ajutor;

namespace {

const QRgb FUNDAL = qRgb(0xfb, 0xfb, 0xf8);

// Fields that the shape of that name gets in place of its own.
using Stricari = std::vector<std::tuple<QString, QString, QString>>;

} // namespace

class TestDouaDesene : public TestFereastra {
protected:
    // A drawing of D1 (0, 0, 300 x 100) and D2 (613.7, 20, 130 x 60),
    // saved with the given fields replaced as text.
    QString desen(const QString& nume_fisier, const Stricari& stricari = {}) {
        editor::Editor e;
        e.adauga_forma(dreptunghi("D1", 0, 0, 300, 100));
        e.adauga_forma(dreptunghi("D2", 613.7, 20, 130, 60));
        for (const auto& [forma, camp, text] : stricari)
            e.doc->forma(forma)->campuri.seteaza(camp, text);
        const QString c = acasa.filePath(nume_fisier);
        e.salveaza(c);
        return c;
    }

    // Whether the canvas shows anything but background within 2 pixels of
    // the world point.
    bool desenat_la(const QImage& img, double x, double y) {
        const QPointF p = f->plansa->la_ecran(x, y);
        for (int dx = -2; dx <= 2; ++dx)
            for (int dy = -2; dy <= 2; ++dy) {
                const QPoint q(static_cast<int>(p.x()) + dx, static_cast<int>(p.y()) + dy);
                if (img.rect().contains(q) && img.pixel(q) != FUNDAL) return true;
            }
        return false;
    }

    // D2's four sides on the canvas as the user sees it now.
    void d2_desenat(const char* cand) {
        QCoreApplication::processEvents();
        const QImage img = f->plansa->grab().toImage();
        EXPECT_TRUE(desenat_la(img, 613.7, 50)) << cand << ": left side";
        EXPECT_TRUE(desenat_la(img, 743.7, 50)) << cand << ": right side";
        EXPECT_TRUE(desenat_la(img, 678.7, 20)) << cand << ": bottom side";
        EXPECT_TRUE(desenat_la(img, 678.7, 80)) << cand << ": top side";
    }

    QString bara(const char* k) {
        app::_CampBara* c = f->_campuri_bp.valoare(QString::fromUtf8(k));
        return c ? c->text() : QStringLiteral("<none>");
    }
    // `rau` opened, looked at, then `bun` opened the way `cum` says.
    void dupa(const QString& rau, const QString& bun, const std::string& cum) {
        fa();
        raspuns = QMessageBox::Discard;
        f->deschide(rau);
        // Seen as the user would: painted, selected, in the bar.
        QCoreApplication::processEvents();
        (void)f->plansa->grab();
        ed().selecteaza({"D2"});
        QCoreApplication::processEvents();
        (void)f->plansa->grab();
        ed().selecteaza({});

        if (cum == "New then Open") act("nou")->trigger();
        if (cum == "Recent")
            f->_deschide_recent(bun);
        else
            f->deschide(bun);
        ASSERT_EQ(ed().cale, bun);
        const calcul::Cutie c = ed().calc->cutii.value("D2");
        EXPECT_NEAR(c[0], 613.7, 1e-9);
        EXPECT_NEAR(c[2], 743.7, 1e-9);
        d2_desenat("after the open");
        focus_plansa();
        tasta(Qt::Key_F);
        d2_desenat("after F");

        // A click on its left side picks it, and the bar shows its box.
        QTest::mouseClick(f->plansa, Qt::LeftButton, {}, f->plansa->la_ecran(613.7, 50).toPoint());
        QCoreApplication::processEvents();
        ASSERT_EQ(ed().selectie, QStringList({"D2"}));
        EXPECT_EQ(bara("X"), "613.7");
        EXPECT_EQ(bara("W"), "130");
        scrie_in_bara("X", "700");
        EXPECT_EQ(ed().doc->forma("D2")->campuri.valoare("x"), "700");
        EXPECT_NEAR(ed().calc->cutii.value("D2")[0], 700, 1e-9);
        EXPECT_EQ(bara("X"), "700");
    }
};

// The first drawing's D1 or D2 cannot be drawn; the second is sound. Its D2
// is drawn, framed by F, picked by a click, shown in the bar with its own
// values and moved by a typed one, whichever way the drawing came in.
TEST_F(TestDouaDesene, AlDoileaDesenNuMostensteteFormelePrimului) {
    const struct {
        const char* caz;
        Stricari stricari;
    } primele[] = {
        {"D2 x nan", {{"D2", "x", "nan"}}},
        {"D2 w inf", {{"D2", "w", "inf"}}},
        {"D1 w 1e999", {{"D1", "w", "1e999"}}},
        {"D2 x -nan, y 1e999", {{"D2", "x", "-nan"}, {"D2", "y", "1e999"}}},
    };
    const QString bun = desen("bun.quilv");
    for (const auto& p : primele)
        for (const char* cum : {"Open", "New then Open", "Recent"}) {
            SCOPED_TRACE(std::string(p.caz) + " / " + cum);
            dupa(desen("rau.quilv", p.stricari), bun, cum);
            f.reset();
        }
}

// A drawing with shapes in error names them all when it opens and draws
// them in the error colour, also when the drawing before had the same
// errors under the same names.
TEST_F(TestDouaDesene, ErorileSeSpunLaDeschidere) {
    const QString unu = desen("unu.quilv", {{"D2", "y", "lipsa + 20"}});
    const QString doua = desen("doua.quilv", {{"D1", "h", "lipsa"}, {"D2", "y", "lipsa + 20"}});
    const QString bun = desen("bun.quilv");
    fa();
    for (const QString& c : {unu, bun, unu, unu, doua}) {
        SCOPED_TRACE(QFileInfo(c).fileName().toStdString());
        f->deschide(c);
        const auto& erori = ed().calc->erori;
        if (c == bun) {
            EXPECT_EQ(stare(), "");
        } else if (c == unu) {
            ASSERT_TRUE(erori.contains("D2"));
            EXPECT_EQ(stare(), "D2 has an error (marked in red): " + erori.value("D2"));
        } else {
            ASSERT_TRUE(erori.contains("D1"));
            EXPECT_EQ(stare(),
                      "2 shapes have errors (marked in red): D1, D2. D1: " + erori.value("D1"));
        }
        QCoreApplication::processEvents();
        const QImage img = f->plansa->grab().toImage();
        int rosii = 0;
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x)
                if (img.pixelColor(x, y) == plansa::CULOARE_EROARE) ++rosii;
        EXPECT_EQ(rosii > 20, c != bun) << rosii;
    }
    f->plansa->grab().save(QDir(acasa.path()).filePath("erori.png"));
}
