// The nesting page with pieces drawn as outlines that cross themselves (a
// figure eight, a bow tie, a pentagram) among rectangles and circles: the
// real search, in the fast mode and with compaction, leaves a layout that
// shapely finds sound, each piece read as everything its outline goes
// round, and the report names the pieces read that way.

#include "ajutor.h"
#include "calcul/calcul.h"
#include "editor/ajutor.h"
#include "limbi/limbi.h"
#include "nesting/forme_incrucisate.h"
#include "nesting/judecator_shapely.h"
#include "nesting/nesting.h"
#include "nesting_engine/nest_engine.h"
#include "operatii/operatii.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <algorithm>
#include <numbers>

using namespace ajutor;
using andocari::DocherNesting;

namespace {

// A closed polyline of the points, placed by its fields at (x, y).
model::FormaPtr inchisa(const QString& n, const std::vector<Punct2>& p, double x, double y) {
    PuncteText t;
    for (const Punct2& q : p)
        t.append({QString::number(q.x, 'g', 17), QString::number(q.y, 'g', 17), "0"});
    return polilinie(n, t, true, {{"x", QString::number(x)}, {"y", QString::number(y)}});
}

void scrie_text(QComboBox* c, const QString& t) {
    c->setFocus();
    c->lineEdit()->selectAll();
    QTest::keyClick(c->lineEdit(), Qt::Key_Backspace);
    QTest::keyClicks(c->lineEdit(), t);
}

class PaginaIncrucisate : public DocherTest {
protected:
    // The sheet F, 330 x 230, and the pieces beside it.
    QStringList deseneaza() {
        using namespace forme_incrucisate;
        ed.doc->adauga(inchisa("Eight", opt(60), 500, 0));
        ed.doc->adauga(inchisa("Bow", funda(60, 40), 650, 0));
        ed.doc->adauga(inchisa("Star", pentagrama(35), 750, 0));
        QStringList sel{"Eight", "Bow", "Star"};
        for (int k = 0; k < 6; ++k) {
            const QString n = QStringLiteral("R%1").arg(k);
            ed.doc->adauga(dreptunghi(n, QString::number(500 + 80 * k), "200", "70", "30"));
            sel.append(n);
        }
        for (int k = 0; k < 3; ++k) {
            const QString n = QStringLiteral("C%1").arg(k);
            ed.doc->adauga(cerc(n, QString::number(520 + 60 * k), "300", "20"));
            sel.append(n);
        }
        ed.doc->adauga(dreptunghi("F", "0", "0", "330", "230"));
        ed.recalculeaza();
        sel.append("F");
        ed.selecteaza(sel);
        return sel.mid(0, sel.size() - 1);
    }

    // Every piece as the drawing now holds it, against the sheet.
    QString judeca(const QStringList& piese, double distanta) {
        std::vector<geos::Geometrie> contururi;
        judecator_shapely::Lucrare j;
        for (const QString& n : piese) {
            const model::Forma* f = ed.doc->forma(n);
            for (const operatii::InelFin& r : operatii::inele_fine(*f, *ed.calc)) {
                contururi.push_back(
                    geos::poligon(std::vector<Punct2>(r.puncte.begin(), r.puncte.end())));
                j.piese.push_back({n, contururi.back().get()});
            }
        }
        const geos::Geometrie foaie =
            geos::poligon(std::vector<Punct2>{{0, 0}, {330, 0}, {330, 230}, {0, 230}});
        j.zona = foaie.get();
        j.distanta = distanta;
        j.marja = nesting::TOL;
        return judecator_shapely::judeca(j);
    }
};

} // namespace

TEST_F(PaginaIncrucisate, FastAndCompactedLayoutsAreSoundAndTheReportSaysWhy) {
    DocherNesting& p = pagina<DocherNesting>({380, 700});
    for (const int mod : {0, 1}) {
        SCOPED_TRACE(mod);
        ed.doc->forme.clear();
        const QStringList piese = deseneaza();
        scrie_text(p.distanta, "3");
        scrie_text(p.margine, "0");
        p.mod->setCurrentIndex(mod);
        p.timp->setEditText("5");
        p.copii->setChecked(false);
        QTest::mouseClick(p.buton, Qt::LeftButton);
        const QString t = p.rezultat->text();
        EXPECT_TRUE(
            t.startsWith(limbi::tr("Placed {n} of {total} pieces.", {{"n", 12}, {"total", 12}})))
            << t.toStdString();
        // Named in the order of the units, largest first.
        QStringList nume{"Bow", "Eight", "Star"};
        bool spus = false;
        do
            spus = spus || t.endsWith(nesting::text_citite_ca_uniune(nume));
        while (std::next_permutation(nume.begin(), nume.end()));
        EXPECT_TRUE(spus) << t.toStdString();
        EXPECT_EQ(judeca(piese, 3).toStdString(), "");
    }
}

// The report's line, one piece and many: the names, at most eight of them.
TEST(TextIncrucisate, OneAndMany) {
    EXPECT_EQ(nesting::text_citite_ca_uniune({}), "");
    EXPECT_EQ(nesting::text_citite_ca_uniune({"A"}),
              limbi::tr("{n} crosses or touches itself: nested as everything its outline goes "
                        "round.",
                        {{"n", "A"}}));
    QStringList zece;
    for (int k = 0; k < 10; ++k)
        zece.append(QStringLiteral("P%1").arg(k));
    EXPECT_EQ(nesting::text_citite_ca_uniune(zece),
              limbi::tr("{n} cross or touch themselves: nested as everything their outlines go "
                        "round.",
                        {{"n", "P0, P1, P2, P3, P4, P5, P6, P7, …"}}));
}

namespace {

// Every 99th point of 200 on a circle of radius 100 about (100, 100): one
// closed outline that crosses itself 19,600 times.
std::vector<Punct2> stea_200() {
    std::vector<Punct2> p;
    for (int k = 0; k < 200; ++k) {
        const double a = 2 * std::numbers::pi * k * 99 / 200;
        p.push_back({100 + 100 * std::cos(a), 100 + 100 * std::sin(a)});
    }
    return p;
}

} // namespace

// The star read by the page as a user works with it: the selection's state,
// the run and its report read it by its outer boundary, never by GEOS's
// repair (which takes minutes over it), and nothing placed overlaps what
// its outline goes round (GEOS's own faces of the noded outline).
TEST_F(PaginaIncrucisate, AStarOfTwoHundredPointsIsReadByItsBoundary) {
    DocherNesting& p = pagina<DocherNesting>({380, 700});
    ed.doc->adauga(inchisa("Star", stea_200(), 500, 0));
    for (int k = 0; k < 4; ++k)
        ed.doc->adauga(dreptunghi(QStringLiteral("R%1").arg(k), QString::number(500 + 80 * k),
                                  "300", "60", "40"));
    ed.doc->adauga(dreptunghi("F", "0", "0", "330", "330"));
    ed.recalculeaza();
    const std::size_t reparari = nest_engine::reparari_geos();
    const std::size_t citite = nest_engine::amprente_refacute();
    ed.selecteaza({"Star", "R0", "R1", "R2", "R3", "F"});
    EXPECT_GT(nest_engine::amprente_refacute(), citite);
    EXPECT_TRUE(p.buton->isEnabled()) << p.stare->text().toStdString();
    scrie_text(p.distanta, "3");
    scrie_text(p.margine, "0");
    p.mod->setCurrentIndex(0);
    p.copii->setChecked(false);
    QTest::mouseClick(p.buton, Qt::LeftButton);
    const QString t = p.rezultat->text();
    EXPECT_TRUE(t.startsWith(limbi::tr("Placed {n} of {total} pieces.", {{"n", 5}, {"total", 5}})))
        << t.toStdString();
    EXPECT_TRUE(t.endsWith(nesting::text_citite_ca_uniune({"Star"}))) << t.toStdString();
    EXPECT_EQ(nest_engine::reparari_geos(), reparari);
    // What the star goes round where it now stands, from GEOS's faces.
    std::vector<Punct2> inel;
    for (const operatii::InelFin& r : operatii::inele_fine(*ed.doc->forma("Star"), *ed.calc))
        inel.assign(r.puncte.begin(), r.puncte.end());
    ASSERT_EQ(inel.size(), 200u);
    inel.push_back(inel.front());
    const geos::Geometrie linie = geos::linie(inel);
    const geos::Geometrie fete = geos::poligonizeaza(geos::uniune_unara(linie.get()).get());
    const geos::Geometrie stea = geos::uniune_unara(fete.get());
    const geos::Geometrie foaie = geos::tampon(
        geos::poligon(std::vector<Punct2>{{0, 0}, {330, 0}, {330, 330}, {0, 330}}).get(),
        nesting::TOL + 1e-6, 16);
    EXPECT_TRUE(geos::acopera(geos::pregateste(foaie.get()).get(), stea.get()));
    for (int k = 0; k < 4; ++k) {
        const geos::Geometrie r =
            operatii::poligon(*ed.doc->forma(QStringLiteral("R%1").arg(k)), *ed.calc);
        EXPECT_LE(geos::arie(geos::intersectie(r.get(), stea.get()).get()), 1e-6) << k;
        EXPECT_GE(geos::distanta(r.get(), stea.get()), 3 - nesting::TOL - 1e-6) << k;
    }
}

// A closed outline drawn there and back along one line encloses no area: it
// is left out by name, not nested as a line; alone, nothing is offered.
TEST_F(PaginaIncrucisate, AClosedOutlineRoundNoAreaIsLeftOutByName) {
    DocherNesting& p = pagina<DocherNesting>({380, 700});
    ed.doc->adauga(inchisa("Z", {{0, 0}, {80, 0}, {40, 0}}, 500, 0));
    ed.doc->adauga(dreptunghi("R", "500", "300", "60", "40"));
    ed.doc->adauga(dreptunghi("F", "0", "0", "330", "230"));
    ed.recalculeaza();
    const auto z = ed.calc->cutii.value("Z");
    ed.selecteaza({"Z", "R", "F"});
    scrie_text(p.margine, "0");
    p.copii->setChecked(false);
    QTest::mouseClick(p.buton, Qt::LeftButton);
    const QString t = p.rezultat->text();
    EXPECT_TRUE(t.startsWith(limbi::tr("Placed {n} of 1 piece.", {{"n", 1}}))) << t.toStdString();
    EXPECT_TRUE(t.endsWith(nesting::text_fara_arie({"Z"}))) << t.toStdString();
    EXPECT_EQ(ed.calc->cutii.value("Z"), z);
    ed.selecteaza({"Z", "F"});
    EXPECT_FALSE(p.buton->isEnabled());
    EXPECT_TRUE(p.stare->text().startsWith(nesting::text_fara_arie({"Z"})))
        << p.stare->text().toStdString();
}
