// The nesting job over a drawing: the option tables, piece surfaces, nesting
// units, pieces and target, the free zone, and the result written back.

#include "calcul/calcul.h"
#include "editor/ajutor.h"
#include "limbi/limbi.h"
#include "nesting/nesting.h"
#include "texte/texte.h"

#include <QTest>
#include <cmath>
#include <functional>

using namespace ajutor;

namespace {

model::FormaPtr cerc(const QString& n, double cx, double cy, double r) {
    return forma(
        n, model::CERC,
        {{"cx", QString::number(cx)}, {"cy", QString::number(cy)}, {"r", QString::number(r)}});
}
model::FormaPtr linie(const QString& n, double x1, double y1, double x2, double y2) {
    return forma(n, model::LINIE,
                 {{"x1", QString::number(x1)},
                  {"y1", QString::number(y1)},
                  {"x2", QString::number(x2)},
                  {"y2", QString::number(y2)}});
}
model::FormaPtr drept(const QString& n, double x, double y, double w, double h) {
    return dreptunghi(n, QString::number(x), QString::number(y), QString::number(w),
                      QString::number(h));
}
model::FormaPtr text(const QString& n, double x, double y, const QString& t) {
    auto f = forma(n, model::TEXT, {{"x", QString::number(x)}, {"y", QString::number(y)}});
    f->text = t;
    return f;
}

class Lucrare : public EditorTest {
protected:
    std::vector<QStringList> unitati(const QStringList& nume, const QStringList& tinta = {}) {
        return nesting::unitati(ed, nume, tinta);
    }
    void grupeaza(const QStringList& nume, const QString& g) {
        for (const QString& n : nume)
            f(n).grup = g;
    }
    geos::Anvelopa cutie(const QString& n) {
        const auto c = ed.calc->cutii.value(n);
        return {c[0], c[1], c[2], c[3]};
    }
};

} // namespace

// --- tables ---

TEST(TabeleNesting, RowsAndTheirOrder) {
    const auto& r = nesting::ROTIRI();
    ASSERT_EQ(r.size(), 5);
    EXPECT_EQ(r.chei().front(), "0 / 90 / 180 / 270");
    EXPECT_EQ(*r.gaseste(limbi::tr("Every 45 degrees")),
              (std::vector<double>{0, 45, 90, 135, 180, 225, 270, 315}));
    const auto& la15 = *r.gaseste(limbi::tr("Every 15 degrees (slow)"));
    EXPECT_EQ(la15.size(), 24u);
    EXPECT_EQ(la15.back(), 345.0);
    EXPECT_EQ(nesting::UMPLERE().chei(),
              (std::vector<QString>{limbi::tr("In rows, from the bottom"),
                                    limbi::tr("In columns, from the left")}));
    // Without the native library: two modes, the fast one still a label.
    EXPECT_EQ(
        nesting::MODURI().chei(),
        (std::vector<QString>{limbi::tr("NFP (fast)"), limbi::tr("NFP + compaction (dense)")}));
    EXPECT_FALSE(nesting::MOD_RAPID().isEmpty());
    EXPECT_EQ(nesting::TIMPI_COMPACTARE().size(), 6);
    EXPECT_EQ(nesting::PRAGURI_ROTIRE().mid(2), (QStringList{"70%", "75%", "80%", "85%", "90%"}));
    EXPECT_TRUE(nesting::NEDESENATE().contains(model::COTA));
    EXPECT_EQ(nesting::MAX_PLACI, 200);
}

// --- surfaces ---

TEST_F(Lucrare, SurfacesOfShapes) {
    auto holed = polilinie(
        "P", {{"0", "0", "0"}, {"40", "0", "0"}, {"40", "40", "0"}, {"0", "40", "0"}}, true);
    holed->inele = {{{"10", "10", "0"}, {"30", "10", "0"}, {"30", "30", "0"}, {"10", "30", "0"}}};
    auto cota =
        forma("K", model::COTA, {{"x1", "0"}, {"y1", "0"}, {"x2", "10"}, {"y2", "0"}, {"d", "5"}});
    pune({drept("D", 0, 0, 30, 20), linie("L", 0, 0, 10, 0), holed, cota, text("T", 5, 5, "AB")});
    const auto d = nesting::_suprafata(f("D"), *ed.calc);
    EXPECT_EQ(geos::arie(d.get()), 600.0);
    // A line becomes a slot 0.1 mm wide with round ends.
    const auto l = nesting::_suprafata(f("L"), *ed.calc);
    const auto bl = geos::anvelopa(l.get());
    EXPECT_NEAR(bl.xmax - bl.xmin, 10.1, 1e-9);
    EXPECT_NEAR(bl.ymax - bl.ymin, 0.1, 1e-9);
    EXPECT_EQ(geos::numar_gauri(nesting::_suprafata(f("P"), *ed.calc).get()), 1);
    EXPECT_EQ(geos::numar_gauri(nesting::_plin(nesting::_suprafata(f("P"), *ed.calc).get()).get()),
              0);
    EXPECT_FALSE(nesting::_suprafata(f("K"), *ed.calc));
    EXPECT_FALSE(nesting::_suprafata_sau_cutie(ed, f("K")));
    EXPECT_FALSE(nesting::_suprafata(f("T"), *ed.calc));
    const auto t = nesting::_suprafata_sau_cutie(ed, f("T"));
    ASSERT_TRUE(t);
    EXPECT_EQ(geos::arie(t.get()) > 0, true);
}

TEST(Suprafete, FilledAndSimplified) {
    std::vector<geos::Geometrie> doua;
    doua.push_back(geos::poligon({{0, 0}, {1, 0}, {1, 1}, {0, 1}}));
    doua.push_back(geos::poligon({{5, 0}, {6, 0}, {6, 1}, {5, 1}}));
    const auto multi = geos::uniune_unara(geos::colectie(std::move(doua)).get());
    EXPECT_EQ(geos::arie(nesting::_plin(multi.get()).get()), 6.0); // their hull
    const auto l = geos::linie({{0, 0}, {5, 5}});
    EXPECT_FALSE(nesting::_plin(l.get()));
    EXPECT_FALSE(nesting::_simplu(nullptr));
    // 120 coordinates pass unchanged; 121 grow a little and shrink below the cap.
    for (int n : {119, 120}) {
        std::vector<Punct2> p;
        for (int k = 0; k < n; ++k)
            p.push_back({100 * std::cos(k * 2 * M_PI / n), 100 * std::sin(k * 2 * M_PI / n)});
        const auto g = geos::poligon(p);
        const nesting::Geo s = nesting::_simplu(g.get());
        if (n == 119) {
            EXPECT_EQ(geos::numar_puncte(geos::exterior(s.get())), 120);
        } else {
            EXPECT_LE(geos::numar_puncte(geos::exterior(s.get())), 120);
            EXPECT_TRUE(geos::contine(s.get(), g.get()));
        }
    }
    const auto gol = geos::verifica(GEOSGeom_createEmptyPolygon_r(geos::context()));
    EXPECT_FALSE(nesting::_simplu(gol.get()));
}

// --- units ---

TEST_F(Lucrare, UnitsGatherWhatIsDrawnOnAPiece) {
    pune({drept("S", 0, 0, 1000, 500),  // the sheet
          drept("A", 10, 10, 100, 100), // a piece
          cerc("H", 50, 50, 10),        // its hole
          text("T", 20, 80, "A1"),      // its label
          drept("B", 300, 10, 50, 50),  // another piece
          drept("X", 340, 40, 40, 40),  // crossing B's edge
          drept("Y", 370, 70, 20, 20),  // only on X: one level deep
          drept("C", 500, 10, 50, 50),  // touching nothing
          drept("E", 550, 10, 50, 50),  // shares C's edge
          drept("F", 495, 5, 60, 60)}); // encloses C: stays out
    const auto u = unitati({"C", "A", "B", "E", "A"}, {"S"});
    ASSERT_EQ(u.size(), 4u);
    EXPECT_EQ(u[0], (QStringList{"A", "H", "T"})); // the largest first
    EXPECT_EQ(u[1], (QStringList{"B", "X"}));
    EXPECT_EQ(u[2], (QStringList{"C"}));
    EXPECT_EQ(u[3], (QStringList{"E"}));
    EXPECT_TRUE(unitati({}).empty());
}

TEST_F(Lucrare, UnitsMergeOverlapsAndFollowGroups) {
    pune({drept("A", 0, 0, 100, 100), drept("B", 50, 50, 100, 100), drept("G1", 500, 0, 10, 10),
          drept("G2", 800, 0, 10, 10), drept("G3", 800, 5, 20, 20), drept("G4", 900, 900, 5, 5),
          forma("K", model::COTA, {{"x1", "0"}, {"y1", "0"}, {"x2", "10"}, {"y2", "0"}})});
    grupeaza({"G1", "G2"}, "g");
    grupeaza({"G3", "G4"}, "h");
    ed.recalculeaza();
    // Selected members of a group form one candidate, apart or not; an
    // unselected member that overlaps brings its whole group along.
    // The group's pieces lie apart, so its filled outline is their hull: the
    // largest unit.
    const auto u = unitati({"A", "G1", "G2", "B", "K"});
    ASSERT_EQ(u.size(), 3u);
    EXPECT_EQ(u[0], (QStringList{"G1", "G2", "G3", "G4"}));
    EXPECT_EQ(u[1], (QStringList{"A", "B"}));
    EXPECT_EQ(u[2], (QStringList{"K"})); // no surface: its own unit, last
}

TEST_F(Lucrare, ManySelectedShapesAreGatheredQuickly) {
    for (int k = 0; k < 2000; ++k)
        ed.doc->adauga(drept(QStringLiteral("R%1").arg(k), (k % 50) * 30, (k / 50) * 30, 20, 20));
    ed.recalculeaza();
    QStringList nume;
    for (int k = 0; k < 2000; ++k)
        nume.append(QStringLiteral("R%1").arg(k));
    EXPECT_EQ(unitati(nume).size(), 2000u);
}

// A size that overflows gives no surface and no box: the shape is a unit of
// its own, last, and never joins or absorbs anything.
TEST_F(Lucrare, ShapesWithSizesThatAreNotFiniteStayAlone) {
    pune({drept("A", 0, 0, 100, 100), cerc("H", 50, 50, 10),
          dreptunghi("N", "20", "20", "1e308*10", "50"),
          dreptunghi("M", "0", "0", "1e308*10", "1e308*10")});
    for (const QString n : {"N", "M"})
        EXPECT_FALSE(nesting::_suprafata_sau_cutie(ed, f(n))) << n.toStdString();
    const auto u = unitati({"N", "A", "M"});
    ASSERT_EQ(u.size(), 3u);
    EXPECT_EQ(u[0], (QStringList{"A", "H"}));
    EXPECT_EQ(u[1], (QStringList{"N"}));
    EXPECT_EQ(u[2], (QStringList{"M"}));
}

// --- pieces, target, zone ---

TEST_F(Lucrare, TheSelectionSplitsIntoPiecesAndTarget) {
    pune({drept("S", 0, 0, 1000, 500), drept("L1", 10, 400, 30, 10), drept("L2", 50, 400, 30, 10),
          drept("P1", 600, 600, 10, 10), drept("P2", 620, 600, 10, 10),
          drept("P3", 640, 600, 10, 10), linie("O", 0, 0, 5, 5)});
    grupeaza({"S", "L1", "L2"}, "s");
    grupeaza({"P1", "P2"}, "p");
    ed.recalculeaza();
    ed.selecteaza({"P1"});
    EXPECT_FALSE(nesting::alegere(ed).tinta);
    ed.selecteaza({"L1", "S"});
    const auto a = nesting::alegere(ed);
    EXPECT_EQ(a.eroare, limbi::tr("Besides the target (the last one selected), also select the "
                                  "pieces to place."));
    ed.selecteaza({"P1", "P2", "P3", "L1", "S"});
    const auto b = nesting::alegere(ed, false);
    EXPECT_FALSE(b.eroare);
    EXPECT_EQ(*b.tinta, (QStringList{"S", "L1"})); // L2 is neither target nor piece
    ASSERT_EQ(b.piese.size(), 2u);
    EXPECT_EQ(b.piese[0], (QStringList{"p"}));
    EXPECT_EQ(b.piese[1], (QStringList{"P3"}));
    ed.selecteaza({"P3", "O"});
    EXPECT_EQ(nesting::alegere(ed).eroare,
              limbi::tr("The target ({n}) must be a closed shape (sheet, piece).", {{"n", "O"}}));
}

TEST_F(Lucrare, TheFreeZoneAndItsObstacles) {
    pune({drept("S", 0, 0, 1000, 500), drept("O1", 100, 100, 50, 50), drept("O2", 2, 2, 2, 2),
          drept("O3", 990, 100, 10.01, 20), drept("O4", 990, 200, 10.02, 20),
          drept("O5", 300, 300, 20, 20), drept("P", 2000, 0, 10, 10)});
    ed.doc->asigura_layer("ascuns").vizibil = false;
    f("O5").layer = "ascuns";
    ed.recalculeaza();
    const auto z = nesting::zona_tintei(ed, {"S"}, {{"P"}}, 5);
    EXPECT_TRUE(geos::e_valid(z.zona.get()));
    EXPECT_EQ(geos::arie(z.zona.get()), 990.0 * 490.0);
    // O2 lies in the margin band, O4 leaves the sheet's box, O5 is hidden.
    ASSERT_EQ(z.obstacole.size(), 2u);
    EXPECT_EQ(geos::arie(z.obstacole[0].get()), 2500.0);
    const auto gol = nesting::zona_tintei(ed, {"S"}, {}, 300);
    EXPECT_TRUE(geos::e_gol(gol.zona.get()));
    // A unit of a rectangle and an open line inside it: the rectangle's outline.
    pune({drept("U", 0, 1000, 100, 50), linie("UL", 10, 1010, 90, 1040)});
    const nesting::Geo c = nesting::_contur_piesa(ed, {"U", "UL"});
    EXPECT_EQ(geos::arie(c.get()), 5000.0);
}

// Shapes in error (beyond the size limit, their box NaN; a formula naming
// nothing) are neither pieces, nor the target, nor obstacles: they are named
// for the report instead, and a refusal says so first. Shapes in error off
// the sheet, of either kind, were never part of the job: not named.
TEST_F(Lucrare, ShapesInErrorAreLeftOut) {
    pune({drept("S", 0, 0, 1000, 500), drept("P", 2000, 0, 10, 10),
          dreptunghi("D7", "20", "0", "1e100", "10"),
          dreptunghi("D8", "20", "20", "lipsa * 2", "10"),
          dreptunghi("D9", "3000", "0", "1e100", "10"),
          dreptunghi("D10", "3000", "20", "lipsa * 2", "10")});
    for (const QString n : {"D7", "D8", "D9", "D10"})
        ASSERT_TRUE(nesting::_in_eroare(ed, n)) << n.toStdString();
    ASSERT_FALSE(nesting::_in_eroare(ed, "P"));
    ed.selecteaza({"P", "D7", "S"});
    const auto a = nesting::alegere(ed);
    EXPECT_FALSE(a.eroare);
    ASSERT_EQ(a.piese.size(), 1u);
    EXPECT_EQ(a.piese[0], (QStringList{"P"}));
    EXPECT_EQ(a.in_eroare, (QStringList{"D7"}));
    EXPECT_EQ(nesting::text_in_eroare(a.in_eroare),
              limbi::tr("{n} left out: it is in error.", {{"n", "D7"}}));
    ed.selecteaza({"D7", "S"});
    EXPECT_EQ(nesting::alegere(ed).eroare,
              nesting::text_in_eroare({"D7"}) + u' ' +
                  limbi::tr("Besides the target (the last one selected), also select the "
                            "pieces to place."));
    ed.selecteaza({"P", "D7"});
    EXPECT_EQ(
        nesting::alegere(ed).eroare,
        nesting::text_in_eroare({"D7"}) + u' ' +
            limbi::tr("The target ({n}) must be a closed shape (sheet, piece).", {{"n", "D7"}}));
    const auto z = nesting::zona_tintei(ed, {"S"}, {{"P"}}, 0);
    EXPECT_EQ(geos::arie(z.zona.get()), 1000.0 * 500.0);
    EXPECT_TRUE(z.obstacole.empty());
    EXPECT_EQ(z.in_eroare, (QStringList{"D7", "D8"}));
    EXPECT_EQ(nesting::text_in_eroare(z.in_eroare),
              limbi::tr("{n} left out: they are in error.", {{"n", "D7, D8"}}));
}

// --- writing the result back ---

TEST_F(Lucrare, PlacementsTurnThenMoveInOneStep) {
    pune({drept("A", 10, 0, 20, 5), drept("B", 0, 100, 10, 10), text("T", 0, 200, "AB"),
          drept("S", 0, 0, 1000, 500), drept("S2", 100, 0, 100, 50)});
    grupeaza({"S", "S2"}, "foaie");
    ed.recalculeaza();
    const qsizetype inainte = pasi();
    const auto doc0 = ed.doc->to_dict().ca_json();
    {
        auto pas = ed.un_pas();
        DictOrdonat<int, nesting::Plasare> as;
        as.seteaza(0, {90, 100, 200});
        as.seteaza(1, {0, 120, 40});
        as.seteaza(2, {180, 500, 500});
        EXPECT_TRUE(nesting::aplica(ed, {{"A"}, {"B"}, {"T"}}, as, true).isEmpty());
        // A unit at x 10..30, y 0..5 turned a quarter about the origin lands
        // at x -5..0, y 10..30, then moves.
        const auto a = cutie("A");
        EXPECT_NEAR(a.xmin, 95, 1e-9);
        EXPECT_NEAR(a.ymin, 210, 1e-9);
        EXPECT_NEAR(cutie("B").xmin, 120, 1e-9);
        EXPECT_NEAR(cutie("B").ymin, 140, 1e-9);
        const QStringList copii = nesting::copie_tinta(ed, {"S", "S2"}, 2, 500);
        ASSERT_EQ(copii.size(), 2);
        EXPECT_NEAR(cutie(copii[0]).xmin, 3000, 1e-9);
        EXPECT_NE(*f(copii[0]).grup, "foaie");
    }
    // The turned text was turned back to read upright.
    const double u = ed.calc->val.value("T")->value("a");
    EXPECT_NEAR(std::fmod(u + 360.0, 360.0), 0, 1e-9);
    EXPECT_EQ(pasi(), inainte + 1);
    ed.anuleaza();
    EXPECT_EQ(ed.doc->to_dict().ca_json(), doc0);
}

namespace {

// What the placements give when each turn and each move recalculates the
// drawing on its own, as the commands do alone.
QStringList pas_cu_pas(editor::Editor& ed, const std::vector<QStringList>& piese,
                       const DictOrdonat<int, nesting::Plasare>& as) {
    QStringList blocate, rotite;
    for (const auto& [i, pl] : as) {
        const QStringList& nume = piese.at(static_cast<size_t>(i));
        if (std::fabs(pl.unghi) > 1e-9) {
            ed.roteste_la(ed.pregateste_rotire(nume), pl.unghi, 0.0, 0.0);
            rotite.append(nume);
        }
        blocate.append(ed.muta(ed.originale(nume), pl.dx, pl.dy));
    }
    if (!rotite.isEmpty()) texte::intoarce(ed, rotite, false, false);
    return blocate;
}

struct CazAplicare {
    const char* nume;
    std::function<void(model::Document&)> deseneaza;
    std::vector<QStringList> piese;
    std::vector<std::pair<int, nesting::Plasare>> asezari;
    QStringList blocate;
    // Passes over the drawing the write-back may make; 0: any number.
    int treceri;
};

void foaie_si_piese(model::Document& d) {
    d.adauga(drept("S", 0, 0, 1000, 500));
    // A plate with its hole.
    d.adauga(drept("A", 10, 0, 20, 5));
    d.adauga(cerc("G", 20, 2.5, 1));
    // A position that is a formula stays where it is.
    d.adauga(dreptunghi("B", "5 + 5", "100", "10", "10"));
    // A side locked to the sheet moves by its distance.
    auto c = drept("C", 50, 100, 30, 30);
    c->cote.seteaza("st", model::CotaBlocata{"S", "st", "50"});
    d.adauga(c);
    d.adauga(text("T", 0, 200, "AB"));
    // A label that follows A from outside the job.
    d.adauga(dreptunghi("E", "A.dr + 5", "0", "4", "4"));
    d.adauga(polilinie("P",
                       {{"0", "0", "0"}, {"40", "0", "0.5"}, {"40", "20", "0"}, {"0", "20", "0"}},
                       true, {{"x", "300"}, {"y", "-100"}}));
}

} // namespace

// The write-back gives what a recalculation after every turn and move would,
// and walks the drawing once: 46 units with two recalculations each made
// the window wait seconds on a large drawing. Units that depend on one
// another are still written step by step.
TEST(Aplicare, PlacementsGiveWhatStepByStepGivesInOnePass) {
    const std::vector<CazAplicare> cazuri = {
        {"units apart",
         foaie_si_piese,
         {{"A", "G"}, {"B"}, {"C"}, {"T"}, {"P"}},
         {{0, {90, 100, 200}},
          {1, {0, 120, 40}},
          {2, {0, 10, 10}},
          {3, {180, 500, 500}},
          {4, {45, 300, 300}}},
         {"B.x"},
         // One for the moves, one for the texts turned upright.
         2},
        {"a unit that follows another",
         [](model::Document& d) {
             d.adauga(drept("S", 0, 0, 1000, 500));
             d.adauga(drept("U", 0, -100, 50, 20));
             d.adauga(dreptunghi("V", "U.dr + 10", "-100", "30", "30"));
         },
         {{"U"}, {"V"}},
         {{0, {90, 200, 100}}, {1, {0, 400, 100}}},
         {"V.x"},
         0},
    };
    for (const CazAplicare& c : cazuri) {
        SCOPED_TRACE(c.nume);
        editor::Editor unu, altul;
        int schimbari = 0;
        QObject::connect(&unu, &editor::Editor::schimbat, [&schimbari] { ++schimbari; });
        c.deseneaza(*unu.doc);
        c.deseneaza(*altul.doc);
        unu.recalculeaza();
        altul.recalculeaza();
        DictOrdonat<int, nesting::Plasare> as;
        for (const auto& [i, p] : c.asezari)
            as.seteaza(i, p);
        schimbari = 0;
        const int64_t gen0 = unu._gen;
        const QStringList blocate = nesting::aplica(unu, c.piese, as, true);
        EXPECT_EQ(blocate, c.blocate);
        EXPECT_EQ(blocate, pas_cu_pas(altul, c.piese, as));
        EXPECT_EQ(model::text_fisier(*unu.doc), model::text_fisier(*altul.doc));
        for (const model::FormaPtr& s : altul.doc->forme)
            EXPECT_EQ(unu.calc->cutii.value(s->nume), altul.calc->cutii.value(s->nume))
                << s->nume.toStdString();
        EXPECT_EQ(schimbari, 1);
        if (c.treceri) {
            EXPECT_LE(unu._gen - gen0, c.treceri);
        }
    }
}
