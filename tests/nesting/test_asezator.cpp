// The free-form placer, case by case: engine binding and no-fit polygons,
// set-up, candidate location and greedy placement, cost, compaction, the
// rectangle sub-problem, orders and moves.

#include "forme_test.h"
#include "judecator_forme.h"
#include "nesting/nesting_intern.h"

#include "baza/eroare.h"
#include "limbi/limbi.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <random>
#include <set>

using namespace nesting;
using namespace forme_test;
using nest_drept::Cheie;

namespace {

// The pieces, zone and obstacles of one placer, kept alive beside it.
struct Lucrare {
    std::vector<geos::Geometrie> piese, obstacole;
    geos::Geometrie zona = dreptunghi(0, 0, 1000, 500);

    _Asezator fa(double d = 0, std::vector<double> rotiri = {0},
                 std::optional<double> prag = std::nullopt, const QString& umplere = "orizontal") {
        std::vector<const GEOSGeometry*> p;
        for (const auto& g : piese)
            p.push_back(g.get());
        return _Asezator(p, zona.get(), brute(obstacole), d, rotiri, umplere, prag);
    }
};

// A placement of piece i at angle u with its reference point at (tx, ty),
// made as the rectangle road makes them.
Loc pune(_Asezator& A, int i, double u, double tx, double ty) {
    const Orientata& o = A.orientata(i, u);
    return std::make_shared<const _Loc>(_Loc{A.scor(tx, ty),
                                             {A.forma.at(i), u},
                                             A._umflata(i, u, o.B),
                                             tx,
                                             ty,
                                             Geo::din(geos::muta(o.B.get(), tx, ty)),
                                             u,
                                             tx - o.x0,
                                             ty - o.y0});
}

bool cutie_egala(const geos::Anvelopa& a, const geos::Anvelopa& b) {
    return a.xmin == b.xmin && a.ymin == b.ymin && a.xmax == b.xmax && a.ymax == b.ymax;
}

class Motorul : public ::testing::Test {
protected:
    void TearDown() override {
        registru::_seteaza(registru::NFP, registru::Stare::prezent);
        registru::_seteaza(registru::NEST_NFP, registru::Stare::prezent);
    }
};

} // namespace

// --- engine binding and no-fit polygons ---

TEST_F(Motorul, BindingNeedsBothModules) {
    EXPECT_TRUE(exista());
    registru::_seteaza(registru::NEST_NFP, registru::Stare::ascuns);
    EXPECT_FALSE(exista());
    Lucrare l;
    try {
        l.fa();
        FAIL();
    } catch (const Eroare& e) {
        EXPECT_EQ(e.mesaj(), limbi::tr("Nesting needs Morvalet (its placement engine)."));
    }
    registru::_seteaza(registru::NEST_NFP, registru::Stare::prezent);
    registru::_seteaza(registru::NFP, registru::Stare::esueaza);
    EXPECT_FALSE(exista());
    EXPECT_THROW(aseaza({}, l.zona.get(), {}, 0, {0}), Eroare);
}

TEST(Nfp, ConvexPartsAndTheCache) {
    _NFP calc(_motor()->nfp);
    const auto a = dreptunghi(0, 0, 30, 20), b = dreptunghi(0, 0, 5, 8);
    const Geo r = calc.nfp(a.get(), b.get());
    EXPECT_TRUE(cutie_egala(r.cutie, {-5, -8, 30, 20}));
    EXPECT_EQ(geos::arie(r.get()), 35.0 * 28.0);

    // An L is cut into convex parts; the sums join into one polygon.
    const auto l = forma_l(0, 0, 100, 80, 20), sq = dreptunghi(0, 0, 10, 10);
    const Geo rl = calc.nfp(l.get(), sq.get());
    ASSERT_EQ(geos::tip(rl.get()), GEOS_POLYGON);
    EXPECT_EQ(geos::numar_gauri(rl.get()), 0);
    EXPECT_NEAR(geos::arie(rl.get()), 110.0 * 30 + 30.0 * 90 - 30.0 * 30, 1e-6);

    // Within 1e-6 of its hull an outline counts as convex: a hair's notch is
    // filled.
    const auto crestat = geos::poligon({{0, 0}, {50, 0}, {50, 20}, {25, 19.9999999}, {0, 20}});
    const Geo rc = calc.nfp(crestat.get(), sq.get());
    EXPECT_EQ(geos::numar_puncte(geos::exterior(rc.get())), 5);

    // Parts whose sums lie on one line give nothing at all.
    const auto plat1 = geos::poligon({{0, 0}, {1, 0}, {2, 0}, {3, 0}});
    EXPECT_FALSE(calc.nfp(plat1.get(), plat1.get()));

    // The pair cache keeps what it computed, none included, by ordered keys.
    const Geo& x = calc.intre_piese({1, 0}, a.get(), {2, 0}, b.get());
    const Geo& y = calc.intre_piese({1, 0}, nullptr, {2, 0}, nullptr);
    EXPECT_EQ(x.get(), y.get());
    const Geo& z = calc.intre_piese({2, 0}, b.get(), {1, 0}, a.get());
    EXPECT_NE(z.get(), x.get());
    const Geo& gol = calc.intre_piese({3, 0}, plat1.get(), {3, 0}, plat1.get());
    EXPECT_FALSE(gol);
    EXPECT_FALSE(calc.intre_piese({3, 0}, nullptr, {3, 0}, nullptr));
}

TEST(SeAting, StrictBoxes) {
    EXPECT_FALSE(_se_ating({0, 0, 1, 1}, {1, 0, 2, 1}));
    EXPECT_TRUE(_se_ating({0, 0, 1, 1}, {0.5, 0.5, 2, 2}));
    EXPECT_TRUE(_se_ating({0.5, 0.2, 0.5, 0.8}, {0, 0, 1, 1}));
    EXPECT_FALSE(_se_ating({0, 0, 1, 1}, {1, 1, 2, 2}));
}

// Two triangles of a layout of fu that touch along edges a few ulps apart:
// GEOS's intersects predicate fails on them ("side location conflict").
// The overlay decides; they only touch.
TEST(SeCalca, EdgesThatNearlyCoincide) {
    const Geo a = Geo::din(geos::poligon({{368.38421320999993, 368.38421321015795},
                                          {368.38421320999993, -9.9999999999999995e-07},
                                          {552.57632031507887, 184.19210610507898}}));
    const Geo b = Geo::din(geos::poligon({{368.38421320999993, -9.9999999747524271e-07},
                                          {736.76842742015788, -9.9999999747524271e-07},
                                          {736.76842742015788, 368.38421321015795}}));
    bool r = true;
    EXPECT_NO_THROW(r = _se_calca(a, b));
    EXPECT_FALSE(r);
    EXPECT_NO_THROW(r = _se_calca(b, a));
    EXPECT_FALSE(r);
    // Moved onto each other, they overlap.
    const Geo c = Geo::din(geos::muta(b.get(), -100, 0));
    EXPECT_TRUE(_se_calca(a, c));
}

// --- set-up ---

TEST(Asezator, ExtraAnglesAndThreshold) {
    Lucrare l;
    l.piese.push_back(dreptunghi(0, 0, 10, 20));
    struct Caz {
        std::vector<double> rotiri;
        std::optional<double> prag;
        std::vector<double> plus;
        double arie_prag;
    };
    const Caz cazuri[] = {
        {{0, 180}, std::nullopt, {}, 0},
        {{0, 180}, 0.8, {90, 270}, 0.8 * 500000},
        {{0, 90.0, 180, 270}, 0.8, {}, 0.8 * 500000},
        {{45}, 0.0, {0, 90, 180, 270}, 0},
    };
    for (const auto& c : cazuri) {
        const _Asezator A = l.fa(0, c.rotiri, c.prag);
        EXPECT_EQ(A.plus, c.plus);
        EXPECT_EQ(A.arie_prag, c.arie_prag);
    }
}

TEST(Asezator, FixedRegionsOfTheZone) {
    Lucrare l;
    l.obstacole.push_back(dreptunghi(100, 100, 50, 50));
    EXPECT_EQ(l.fa(5).fixe.size(), 1u);
    const geos::Anvelopa ob = l.fa(5).fixe[0].cutie;
    EXPECT_TRUE(cutie_egala(ob, {95, 95, 155, 155}));
    EXPECT_TRUE(cutie_egala(l.fa(0).fixe[0].cutie, {100, 100, 150, 150}));

    // An L-shaped zone: its box's missing corner comes first, not grown.
    l.zona = zona_l(1000, 500);
    const _Asezator A = l.fa(5);
    ASSERT_EQ(A.fixe.size(), 2u);
    EXPECT_TRUE(cutie_egala(A.fixe[0].cutie, {500, 250, 1000, 500}));
    // A hole is a fixed region without spacing.
    l.obstacole.clear();
    l.zona = zona_cu_gaura(1000, 500, 300, 100, 50);
    const _Asezator B = l.fa(5);
    ASSERT_EQ(B.fixe.size(), 1u);
    EXPECT_TRUE(cutie_egala(B.fixe[0].cutie, {300, 100, 350, 150}));
}

TEST(Asezator, ShapeKeysOrientationsAndInflation) {
    Lucrare l;
    l.piese.push_back(forma_l(10, 20, 100, 80, 30));
    l.piese.push_back(forma_l(500.0001, 300.0002, 100, 80, 30)); // equal after rounding
    // The same L from another start vertex.
    l.piese.push_back(
        geos::poligon({{110, 20}, {110, 50}, {40, 50}, {40, 100}, {10, 100}, {10, 20}}));
    l.piese.push_back(nullptr);
    l.piese.push_back(geos::verifica(GEOSGeom_createEmptyPolygon_r(geos::context())));
    _Asezator A = l.fa(0);
    EXPECT_EQ(A.piese, (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(A.forma.at(0), A.forma.at(1));
    EXPECT_NE(A.forma.at(0), A.forma.at(2));
    EXPECT_FALSE(A.simple[3]);
    EXPECT_FALSE(A.simple[4]);

    const Orientata& o0 = A.orientata(0, 0);
    EXPECT_EQ(o0.x0, 10.0);
    EXPECT_EQ(o0.y0, 20.0);
    EXPECT_TRUE(cutie_egala(o0.B.cutie, {0, 0, 100, 80}));
    EXPECT_EQ(A.orientata(1, 0).x0, 500.0001);
    const Orientata& o90 = A.orientata(0, 90);
    EXPECT_TRUE(cutie_egala(o90.B.cutie, {0, 0, 80, 100})); // quarter turns stay exact
    EXPECT_EQ(o90.x0, -100.0);

    // Without spacing the inflated outline is the outline itself.
    EXPECT_EQ(A._umflata(0, 0, o0.B).get(), o0.B.get());
    _Asezator C = l.fa(5);
    const Orientata& c0 = C.orientata(0, 0);
    EXPECT_TRUE(cutie_egala(C._umflata(0, 0, c0.B).cutie, {-5, -5, 105, 85}));
}

TEST(Asezator, ForbiddenRegionOfObstaclesNearTheFrame) {
    Lucrare l;
    l.zona = dreptunghi(0, 0, 100, 100);
    l.piese.push_back(dreptunghi(0, 0, 10, 10));
    l.obstacole.push_back(dreptunghi(40, 40, 10, 10));
    _Asezator A = l.fa(0);
    const Orientata& o = A.orientata(0, 0);
    const Geo& f = A._interzis_fix(0, 0, o.B);
    ASSERT_TRUE(f);
    EXPECT_TRUE(cutie_egala(f.cutie, {30, 30, 50, 50}));
    EXPECT_EQ(&A._interzis_fix(0, 0, o.B), &f);

    // An obstacle right of the frame, or farther left than the piece is wide,
    // adds nothing.
    for (double x : {120.0, -30.0}) {
        Lucrare m;
        m.zona = dreptunghi(0, 0, 100, 100);
        m.piese.push_back(dreptunghi(0, 0, 10, 10));
        m.obstacole.push_back(dreptunghi(x, 40, 10, 10));
        _Asezator B = m.fa(0);
        EXPECT_FALSE(B._interzis_fix(0, 0, B.orientata(0, 0).B)) << x;
    }
}

// --- location and greedy placement ---

TEST(Loc, CornerExactFitsAndAngleTies) {
    Lucrare l;
    l.piese.push_back(dreptunghi(300, 300, 50, 50));
    l.piese.push_back(dreptunghi(0, 0, 1000, 30));
    l.piese.push_back(dreptunghi(0, 0, 1000.00001, 30));
    _Asezator A = l.fa(0, {90, 0});
    const Loc a = A.loc(0, {});
    ASSERT_TRUE(a);
    EXPECT_EQ(a->tx, -1e-6);
    EXPECT_EQ(a->ty, -1e-6);
    EXPECT_EQ(a->unghi, 90.0); // the angle listed first wins a tie
    EXPECT_NEAR(a->p.cutie.xmin, 0, 1e-5);
    EXPECT_EQ(a->dx, a->tx - A.orientata(0, 90).x0);

    // As wide as the frame: a region 2e-6 wide. Wider at every angle: none.
    _Asezator B = l.fa(0, {0});
    EXPECT_TRUE(B.loc(1, {}));
    EXPECT_FALSE(B.loc(2, {}));
}

TEST(Loc, ExtraAnglesOnceThePlacedAreaReachesTheThreshold) {
    Lucrare l;
    l.zona = dreptunghi(0, 0, 100, 40);
    l.piese.push_back(dreptunghi(0, 0, 40, 40));
    l.piese.push_back(dreptunghi(0, 0, 30, 50)); // only fits beside it turned
    l.piese.push_back(dreptunghi(0, 0, 10, 40)); // fills up to 50 %
    // Threshold 40 %: after the first square (40 %) the extra angles open.
    _Asezator A = l.fa(0, {0}, 0.4);
    Asezate as;
    as.seteaza(0, A.loc(0, as));
    ASSERT_TRUE(as.contine(0));
    const Loc turnat = A.loc(1, as);
    ASSERT_TRUE(turnat);
    EXPECT_TRUE(A.rotita(*turnat));
    // Threshold 50 %: closed after the first square alone.
    _Asezator B = l.fa(0, {0}, 0.5);
    Asezate bs;
    bs.seteaza(0, B.loc(0, bs));
    EXPECT_FALSE(B.loc(1, bs));
    // The second pass of the greedy placement opens them once the strip is in.
    const Asezare r = B.asezare({0, 1, 2}, {});
    EXPECT_TRUE(r.complete);
    EXPECT_TRUE(r.rest.empty());
    EXPECT_TRUE(B.rotita(**r.asezate.gaseste(1)));
    // Without extra angles there is no second pass.
    _Asezator C = l.fa(0, {0});
    EXPECT_EQ(C.asezare({0, 1, 2}, {}).rest, (std::vector<int>{1}));
}

TEST(Loc, OnlyTheFortyBestCandidatesAreTried) {
    // A star's spikes, grown with mitres for the exact spacing test, reach
    // into the row of parts that its no-fit polygons let it touch: the 40
    // best candidates all sit on that row and fail, so a star is left out
    // though the top of the sheet is empty.
    Lucrare l;
    l.zona = dreptunghi(0, 0, 2440, 1220);
    for (int k = 0; k < 12; ++k)
        l.piese.push_back(forma_l(0, 0, 300, 200, 60));
    for (int k = 0; k < 3; ++k)
        l.piese.push_back(stea(0, 0, 5, 100, 45));
    _Asezator A = l.fa(6, {0, 90, 180, 270});
    std::vector<int> ordine(15);
    for (int k = 0; k < 15; ++k)
        ordine[static_cast<size_t>(k)] = k;
    const Asezare r = A.asezare(ordine, {});
    ASSERT_FALSE(r.rest.empty());
    const int s = r.rest.front();
    EXPECT_GE(s, 12);
    const Loc sus = pune(A, s, 0, 0, 1000);
    EXPECT_TRUE(A.in_zona(sus->p.get()));
    for (const auto& [i, a] : r.asezate)
        EXPECT_FALSE(geos::la_distanta(sus->p.get(), a->p.get(), 6.0)) << i;
}

TEST(Asezare, StopAtOnceAndTouchingPieces) {
    Lucrare l;
    for (int k = 0; k < 4; ++k)
        l.piese.push_back(dreptunghi(0, 0, 100, 100));
    _Asezator A = l.fa(0);
    int apeluri = 0;
    const Asezare oprit = A.asezare({3, 1, 0}, [&](int nr, int n) {
        EXPECT_EQ(nr, 0);
        EXPECT_EQ(n, 3);
        ++apeluri;
        return true;
    });
    EXPECT_EQ(apeluri, 1);
    EXPECT_TRUE(oprit.asezate.empty());
    EXPECT_EQ(oprit.rest, (std::vector<int>{3, 1, 0}));
    EXPECT_FALSE(oprit.complete);
    // Without spacing the squares stand edge to edge along the bottom.
    const Asezare r = A.asezare({0, 1, 2, 3}, {});
    double x = -1e-6;
    for (const auto& [i, loc] : r.asezate) {
        EXPECT_NEAR(loc->tx, x, 1e-6);
        EXPECT_NEAR(loc->ty, -1e-6, 1e-9);
        x += 100;
    }
}

// --- cost ---

TEST(Cost, KeysOfFreeFormLayouts) {
    Lucrare l;
    l.piese.push_back(dreptunghi(0, 0, 200, 100));
    l.piese.push_back(dreptunghi(0, 0, 30, 50)); // 1500 mm2
    _Asezator A = l.fa(5, {0}, 0.5);
    _Asezator V = l.fa(5, {0}, 0.5, "vertical");
    EXPECT_EQ(A.cost({}, {}), (Cheie{0, 0, 0, 0, -51, 0}));
    EXPECT_EQ(A.scalar(A.cost({}, {})), 0.0);
    Asezate una;
    una.seteaza(0, pune(A, 0, 0, 0, 0));
    EXPECT_EQ(A.cost(una, {}), (Cheie{0, 0, 0, 100.0, -40, 200.0}));
    EXPECT_EQ(A.scalar(A.cost(una, {})), 30000.0);
    Asezate una_v;
    una_v.seteaza(0, pune(V, 0, 0, 0, 0));
    EXPECT_EQ(V.cost(una_v, {}), (Cheie{0, 0, 0, 200.0, -40, 100.0}));
    EXPECT_EQ(V.scalar(V.cost(una_v, {})), 30000.0);
    EXPECT_EQ(A.cost(una, {1}), (Cheie{1500.0, 1, 0, -40, 100.0, 200.0}));
    EXPECT_EQ(A.scalar(A.cost(una, {1})), -18500.0);
    Asezate rotita;
    rotita.seteaza(0, pune(A, 0, 90, 0, 0));
    const Cheie c = A.cost(rotita, {});
    EXPECT_EQ(c[2], 1.0);
    EXPECT_NEAR(A.scalar(c) - 0.3 * c[3] * 1000, 2000.0, 1e-6);

    // Left-over areas add up before the one-decimal rounding.
    Lucrare m;
    m.piese.push_back(dreptunghi(0, 0, 10.004, 10));
    m.piese.push_back(dreptunghi(0, 0, 20.003, 10));
    _Asezator M = m.fa(0);
    EXPECT_EQ(M.cost({}, {0, 1})[0], 300.1);
}

// --- compaction ---

TEST(Strange, MovesDownOnlyForABetterScore) {
    Lucrare l;
    for (int k = 0; k < 3; ++k)
        l.piese.push_back(dreptunghi(0, 0, 100, 100));
    _Asezator A = l.fa(0, {0}, 0.0);
    int apeluri = 0;
    const Opreste numara = [&apeluri] {
        ++apeluri;
        return false;
    };
    Asezate gol;
    EXPECT_EQ(A.strange(gol, numara), 0);
    EXPECT_EQ(apeluri, 0);

    Asezate as;
    as.seteaza(2, pune(A, 2, 0, 600, 300));
    as.seteaza(0, pune(A, 0, 0, -1e-6, -1e-6)); // where loc puts it: nowhere better
    as.seteaza(1, pune(A, 1, 0, 300, 200));
    const Asezate inainte = as;
    EXPECT_EQ(A.strange(as, [] { return true; }), 0);
    EXPECT_EQ(as, inainte);
    EXPECT_EQ(A.strange(as, numara), 2);
    EXPECT_EQ(as.chei(), (std::vector<int>{2, 0, 1}));
    // Lowest score first: piece 1 (y 200) moved before piece 2 (y 300).
    EXPECT_NEAR((*as.gaseste(1))->tx, 100, 1e-5);
    EXPECT_NEAR((*as.gaseste(2))->tx, 200, 1e-5);
    EXPECT_EQ((*as.gaseste(0)).get(), (*inainte.gaseste(0)).get()); // nowhere better
    EXPECT_EQ(A.strange(as, numara), 0);
}

TEST(Strange, NoNewExtraRotations) {
    // A gap 5 wide beside a wide bar: the small piece fits there only turned.
    Lucrare l;
    l.zona = dreptunghi(0, 0, 100, 100);
    l.piese.push_back(dreptunghi(0, 0, 95, 50));
    l.piese.push_back(dreptunghi(0, 0, 10, 4));
    _Asezator A = l.fa(0, {0}, 0.0);
    Asezate b;
    b.seteaza(0, pune(A, 0, 0, -1e-6, -1e-6));
    b.seteaza(1, pune(A, 1, 0, 0, 50));
    A.strange(b, [] { return false; });
    EXPECT_EQ((*b.gaseste(1))->ty, 50.0);
    EXPECT_FALSE(A.rotita(**b.gaseste(1)));
    // One that already stands turned may take the gap.
    Asezate c;
    c.seteaza(0, pune(A, 0, 0, -1e-6, -1e-6));
    c.seteaza(1, pune(A, 1, 90, 0, 50));
    EXPECT_EQ(A.strange(c, [] { return false; }), 1);
    EXPECT_NEAR((*c.gaseste(1))->tx, 95, 1e-5);
    EXPECT_NEAR((*c.gaseste(1))->ty, 0, 1e-5);
}

// --- the rectangle sub-problem ---

TEST(Drept, OccupiedBoxesOptionsAndTheRectangleTest) {
    Lucrare l;
    l.obstacole.push_back(dreptunghi(100, 100, 50, 50));
    l.obstacole.push_back(dreptunghi(300, 100, 3, 50));
    l.obstacole.push_back(dreptunghi(400, 100, 0.005, 50));
    l.piese.push_back(dreptunghi(0, 0, 40, 40));
    l.piese.push_back(dreptunghi(0, 0, 70, 20));
    _Asezator A0 = l.fa(0, {0, 90, 180, 270});
    const auto& o0 = A0._ocupat_drept();
    EXPECT_EQ(o0[0], (nest_drept::Drept{100, 100, 50, 50}));
    EXPECT_EQ(&A0._ocupat_drept(), &o0);
    const nest_drept::Problema p0 = A0.problema_drept();
    EXPECT_EQ(p0.bin, (nest_drept::Colturi{0, 0, 1000, 500}));
    EXPECT_EQ(*p0.optiuni.gaseste(0), (std::vector<nest_drept::Optiune>{{40, 40, 0, false}}));
    EXPECT_EQ(*p0.optiuni.gaseste(1),
              (std::vector<nest_drept::Optiune>{{70, 20, 0, false}, {20, 70, 90, false}}));
    EXPECT_EQ(p0.arie_de(1), 1400.0);

    // With spacing 5: boxes grown right and up, regions trimmed left and down
    // but never below 0.01 mm (the zone's holes are regions without spacing).
    Lucrare fara;
    fara.piese.push_back(dreptunghi(0, 0, 40, 40));
    fara.piese.push_back(dreptunghi(0, 0, 70, 20));
    fara.zona = geos::poligon({{0, 0}, {1000, 0}, {1000, 500}, {0, 500}},
                              {{{300, 100}, {300, 150}, {303, 150}, {303, 100}},
                               {{400, 100}, {400, 150}, {400.005, 150}, {400.005, 100}}});
    _Asezator A5 = fara.fa(5, {0}, 0.5);
    std::vector<nest_drept::Drept> o5 = A5._ocupat_drept();
    ASSERT_EQ(o5.size(), 2u);
    std::sort(o5.begin(), o5.end(), [](const auto& a, const auto& b) { return a.x < b.x; });
    EXPECT_NEAR(o5[0].x, 302.99, 1e-9);
    EXPECT_NEAR(o5[0].w, 0.01, 1e-9);
    EXPECT_EQ(o5[0].y, 105.0);
    EXPECT_EQ(o5[1].x, 400.0);
    EXPECT_NEAR(o5[1].w, 0.005, 1e-9);
    const nest_drept::Problema p5 = A5.problema_drept();
    EXPECT_EQ(p5.bin, (nest_drept::Colturi{0, 0, 1005, 505}));
    // An extra angle whose box a base angle already has adds no option.
    EXPECT_EQ(*p5.optiuni.gaseste(0), (std::vector<nest_drept::Optiune>{{45, 45, 0, false}}));
    EXPECT_EQ(*p5.optiuni.gaseste(1),
              (std::vector<nest_drept::Optiune>{{75, 25, 0, false}, {25, 75, 90, true}}));

    Lucrare t;
    t.piese.push_back(dreptunghi(0, 0, 40, 40));
    EXPECT_TRUE(t.fa().drept_dreptunghiulare());
    t.piese.push_back(geos::poligon({{20, 0}, {40, 20}, {20, 40}, {0, 20}}));
    EXPECT_FALSE(t.fa().drept_dreptunghiulare());
    Lucrare u;
    u.piese.push_back(forma_l(0, 0, 50, 50, 10));
    EXPECT_FALSE(u.fa().drept_dreptunghiulare());
    Lucrare gol;
    EXPECT_TRUE(gol.fa().drept_dreptunghiulare());
    EXPECT_TRUE(gol.fa().problema_drept().optiuni.empty());
}

TEST(Drept, BackToPlacementsChecked) {
    Lucrare l;
    l.zona = dreptunghi(0, 0, 100, 100);
    l.obstacole.push_back(dreptunghi(0, 0, 8, 8));
    for (int k = 0; k < 4; ++k)
        l.piese.push_back(dreptunghi(0, 0, 8, 8));
    _Asezator A = l.fa(0, {0});
    const nest_drept::Problema pb = A.problema_drept();
    nest_drept::Pozitii poz;
    poz.seteaza(0, {7.9375, 0, 8, 8, 0, false}); // 0.5 mm2 over the obstacle
    poz.seteaza(1, {7.875, 20, 8, 8, 0, false});
    poz.seteaza(2, {7.875, 0, 8, 8, 0, false}); // 1 mm2 over it
    poz.seteaza(3, {92.5, 50, 8, 8, 0, false}); // 0.5 mm out of the zone
    const nest_drept::Asezare asez(poz, {9}, {}, {{}, 0.0});
    const auto [as, rest] = A.din_drept(pb, asez);
    EXPECT_EQ(as.chei(), (std::vector<int>{0, 1}));
    EXPECT_EQ(rest, (std::vector<int>{9, 2, 3}));
    const Loc& p0 = *as.gaseste(0);
    EXPECT_EQ(p0->dx, 7.9375);
    EXPECT_EQ(p0->scor, A.scor(7.9375, 0));

    // A vertical problem comes back in the frame's own axes: in a zone wider
    // than high, axes left exchanged would put pieces outside it.
    Lucrare v;
    v.zona = dreptunghi(0, 0, 100, 40);
    for (int k = 0; k < 4; ++k)
        v.piese.push_back(dreptunghi(0, 0, 30, 8));
    _Asezator V = v.fa(0, {0}, std::nullopt, "vertical");
    const nest_drept::Problema pv = V.problema_drept();
    const auto rv = nest_drept::cauta(pv, 0.0);
    const auto [vs, vr] = V.din_drept(pv, *rv.first);
    EXPECT_EQ(vs.size(), 4);
    EXPECT_TRUE(vr.empty());
}

// --- orders and moves ---

TEST(Ordini, SixStableOrders) {
    Lucrare l;
    l.piese.push_back(dreptunghi(0, 0, 10, 10)); // 100, perimeter 40
    l.piese.push_back(forma_l(0, 0, 30, 30, 5)); // 275, most concave
    l.piese.push_back(dreptunghi(0, 0, 40, 5));  // 200, longest side and perimeter
    l.piese.push_back(dreptunghi(0, 0, 10, 10)); // equal to 0
    const auto o = l.fa().ordini_clasice();
    ASSERT_EQ(o.size(), 6u);
    EXPECT_EQ(o[0], (std::vector<int>{1, 2, 0, 3}));
    EXPECT_EQ(o[1], (std::vector<int>{2, 1, 0, 3}));
    EXPECT_EQ(o[2], (std::vector<int>{1, 0, 3, 2}));
    EXPECT_EQ(o[3], (std::vector<int>{2, 1, 0, 3}));
    EXPECT_EQ(o[4], (std::vector<int>{1, 2, 0, 3}));
    EXPECT_EQ(o[5], (std::vector<int>{1, 0, 2, 3}));
    Lucrare gol;
    EXPECT_EQ(gol.fa().ordini_clasice(), std::vector<std::vector<int>>(6));
}

TEST(Ordini, ShuffleSwapsOneToThreePairs) {
    nest_drept::Aleator r(1), m(1);
    EXPECT_EQ(_amesteca({}, r), std::vector<int>{});
    EXPECT_EQ(_amesteca({7}, r), std::vector<int>{7});
    EXPECT_EQ(r.real(), m.real()); // nothing drawn
    std::set<std::vector<int>> vazute;
    for (int s = 0; s < 30; ++s) {
        nest_drept::Aleator x(s), y(s);
        const auto o = _amesteca({4, 9}, x);
        vazute.insert(o);
        // An odd number of exchanges turns the pair over.
        EXPECT_EQ(o == std::vector<int>({9, 4}), y.intreg(1, 3) % 2 == 1);
    }
    EXPECT_EQ(vazute.size(), 2u);
}

TEST(ScoateSiPune, FreeFormMove) {
    Lucrare l;
    for (int k = 0; k < 5; ++k)
        l.piese.push_back(dreptunghi(0, 0, 100 + 10 * k, 100));
    _Asezator A = l.fa(0, {0});
    const Opreste niciodata = [] { return false; };
    nest_drept::Aleator r(2), m(2);
    EXPECT_FALSE(A.scoate_si_pune({}, {0, 1}, r, niciodata));
    EXPECT_EQ(r.real(), m.real());

    // One placed piece: it is taken out and placed again from the empty zone,
    // and the left-over that fits now comes back placed.
    Asezate una;
    una.seteaza(0, pune(A, 0, 0, 500, 300));
    const Asezate una0 = una;
    for (int s = 0; s < 8; ++s) {
        nest_drept::Aleator x(s);
        const auto rr = A.scoate_si_pune(una, {4}, x, niciodata);
        ASSERT_TRUE(rr);
        EXPECT_TRUE(rr->second.empty());
        EXPECT_EQ(rr->first.size(), 2);
        EXPECT_LT((*rr->first.gaseste(0))->ty, 1);
        EXPECT_EQ(una, una0);
    }
    // A stop while putting back drops the move.
    nest_drept::Aleator y(4);
    EXPECT_FALSE(A.scoate_si_pune(una, {4}, y, [] { return true; }));

    // k at least the placed count: everything is rebuilt, largest first
    // unless the one exchange was drawn.
    Asezate doua;
    doua.seteaza(1, pune(A, 1, 0, 0, 0));
    doua.seteaza(2, pune(A, 2, 0, 300, 0));
    for (int s = 0; s < 8; ++s) {
        nest_drept::Aleator z(s);
        const auto rr = A.scoate_si_pune(doua, {}, z, niciodata);
        ASSERT_TRUE(rr);
        EXPECT_EQ(rr->first.size(), 2);
        EXPECT_NEAR((*rr->first.gaseste(rr->first.chei().front()))->tx, -1e-6, 1e-9);
    }
}

// Taken at the far end, the group always holds one of the three pieces that
// reach farthest along the fill direction, and what stays keeps its record.
TEST(ScoateSiPune, AtTheFarEnd) {
    for (const char* umplere : {"orizontal", "vertical"}) {
        Lucrare l;
        l.zona = dreptunghi(0, 0, 1000, 1000);
        for (int k = 0; k < 10; ++k)
            l.piese.push_back(dreptunghi(0, 0, 90, 90));
        _Asezator A = l.fa(0, {0}, std::nullopt, umplere);
        const bool vertical = QLatin1String(umplere) == QLatin1String("vertical");
        Asezate rand;
        for (int k = 0; k < 10; ++k)
            rand.seteaza(k, vertical ? pune(A, k, 0, 100.0 * k, 0) : pune(A, k, 0, 0, 100.0 * k));
        for (int s = 0; s < 20; ++s) {
            nest_drept::Aleator x(s);
            const auto rr = A.scoate_si_pune(
                rand, {}, x, [] { return false; }, true);
            ASSERT_TRUE(rr);
            std::set<int> scoase;
            for (const auto& [i, l_] : rr->first)
                if (l_ != *rand.gaseste(i)) scoase.insert(i);
            EXPECT_GE(scoase.size(), 2u);
            EXPECT_TRUE(scoase.count(7) || scoase.count(8) || scoase.count(9)) << s;
            EXPECT_EQ(rr->first.size(), 10);
        }
    }
}

// Left-overs first: the room made by taking out a few pieces goes to them.
// Four squares fill a zone that holds four; the fifth, left out, always
// comes back placed and one of those taken out stays out in its stead.
TEST(ScoateSiPune, LeftOversFirst) {
    Lucrare l;
    l.zona = dreptunghi(0, 0, 210, 210);
    for (int k = 0; k < 5; ++k)
        l.piese.push_back(dreptunghi(0, 0, 100, 100));
    _Asezator A = l.fa();
    const Asezare s = A.asezare({0, 1, 2, 3, 4}, {});
    ASSERT_EQ(s.rest, std::vector<int>{4});
    for (int seed = 0; seed < 10; ++seed) {
        nest_drept::Aleator x(seed);
        const auto rr = A.scoate_si_pune(
            s.asezate, s.rest, x, [] { return false; }, false, true);
        ASSERT_TRUE(rr);
        EXPECT_TRUE(rr->first.contine(4)) << seed;
        ASSERT_EQ(rr->second.size(), 1u) << seed;
        EXPECT_NE(rr->second.front(), 4);
    }
}

// The drawn piece comes back at the drawn other angle, its neighbours
// around it, every piece still placed soundly; nothing placed, one angle
// only, or a stop: no move.
TEST(RotesteSiPune, TurnsOnePiece) {
    Lucrare l;
    for (int k = 0; k < 6; ++k)
        l.piese.push_back(forma_l(0, 0, 200, 120, 40));
    _Asezator A = l.fa(0, {0, 90, 180, 270});
    const Asezare s = A.asezare({0, 1, 2, 3, 4, 5}, {});
    ASSERT_TRUE(s.rest.empty());
    const Asezate inainte = s.asezate;
    const Opreste niciodata = [] { return false; };
    for (int seed = 0; seed < 12; ++seed) {
        // The same draws as the move: the piece, then its new angle.
        nest_drept::Aleator x(seed), y(seed);
        const int i = y.alege(s.asezate.chei());
        std::vector<double> alte;
        for (double u : A.rotiri)
            if (u != (*s.asezate.gaseste(i))->unghi) alte.push_back(u);
        const double u = y.alege(alte);
        const auto rr = A.roteste_si_pune(s.asezate, s.rest, x, niciodata);
        ASSERT_TRUE(rr);
        ASSERT_TRUE(rr->first.contine(i)) << seed;
        EXPECT_EQ((*rr->first.gaseste(i))->unghi, u) << seed;
        EXPECT_EQ(rr->first.size(), 6);
        EXPECT_EQ(A.rotiri, (std::vector<double>{0, 90, 180, 270}));
        Rezultat r;
        for (const auto& [j, lj] : rr->first)
            r.asezari.seteaza(j, {lj->unghi, lj->dx, lj->dy});
        EXPECT_EQ(judecator_forme::judeca(brute(l.piese), l.zona.get(), {}, 0, r), "") << seed;
    }
    EXPECT_EQ(s.asezate, inainte);
    nest_drept::Aleator z(0);
    EXPECT_FALSE(A.roteste_si_pune({}, {0}, z, niciodata));
    EXPECT_FALSE(A.roteste_si_pune(s.asezate, {}, z, [] { return true; }));
    _Asezator B = l.fa(0, {0});
    const Asezare sb = B.asezare({0, 1, 2}, {});
    EXPECT_FALSE(B.roteste_si_pune(sb.asezate, {}, z, niciodata));
}

// The strict test keeps the spacing as a distance: two squares corner to
// corner stand apart by the diagonal, which a mitred growth would overstate.
TEST(Asezator, TheStrictTestMeasuresTheSpacingAsADistance) {
    Lucrare l;
    l.piese.push_back(dreptunghi(0, 0, 10, 10));
    l.piese.push_back(dreptunghi(0, 0, 10, 10));
    _Asezator A = l.fa(4); // 3.8 asked once the placer's slack is taken
    Asezate a;
    a.seteaza(0, pune(A, 0, 0, 100, 100));
    const struct {
        double dx, dy;
        bool trece;
    } cazuri[] = {
        {13.3, 13.3, true},  // corners 4.67 apart: a mitre would reach 5.37
        {13.9, 0, true},     // sides 3.9 apart
        {13.7, 0, false},    // sides 3.7 apart
        {12.6, 12.6, false}, // corners 3.68 apart
        {13.0, 13.0, true},  // corners 4.24 apart
        {5, 5, false},       // overlapping
    };
    for (const auto& c : cazuri) {
        const Loc p = A.incearca(1, 0, 100 + c.dx, 100 + c.dy, 0, a, true);
        EXPECT_EQ(p != nullptr, c.trece) << c.dx << ", " << c.dy;
    }
}

// The simplification steps through its growths as first built: each from
// the filled outline, grown, simplified keeping its topology, filled again,
// until it keeps at most MAX_VARFURI coordinates or the growth passes 50.
// Long rings of every kind give that very outline.
TEST(Simplu, LongRingsGiveTheOutlineOfEveryStep) {
    const auto pas_cu_pas = [](const GEOSGeometry* p) {
        const Geo q = _plin(p);
        if (!q || geos::numar_puncte(geos::exterior(q.get())) <= MAX_VARFURI) return q;
        for (double tol = TOL;; tol *= 2) {
            const geos::Geometrie t = geos::tampon(q.get(), tol, 16, geos::Imbinare::ascutita, 4.0);
            Geo r = _plin(geos::simplifica_topologic(t.get(), 0.9 * tol).get());
            if (!r || geos::numar_puncte(geos::exterior(r.get())) <= MAX_VARFURI || tol > 50)
                return r;
        }
    };
    std::mt19937_64 g(3);
    std::uniform_real_distribution<double> u(0, 1);
    std::vector<std::pair<std::string, std::vector<Punct2>>> inele;
    {
        std::vector<Punct2> p{{0, 0}, {6000, 0}};
        for (int k = 1000; k-- > 0;) {
            p.push_back({6.0 * k + 4, 10});
            p.push_back({6.0 * k + 2, 10});
            p.push_back({6.0 * k + 2, 1});
            p.push_back({6.0 * k, 1});
        }
        inele.push_back({"comb", p});
    }
    for (const int n : {200, 3000}) {
        std::vector<Punct2> cerc, raze, stea;
        for (int k = 0; k < n; ++k) {
            const double a = 2 * std::numbers::pi * k / n;
            cerc.push_back({100 * std::cos(a), 100 * std::sin(a)});
            const double r = 60 + 40 * u(g);
            raze.push_back({r * std::cos(a), r * std::sin(a)});
            const double s = k % 2 ? 100 : 30;
            stea.push_back({s * std::cos(a), s * std::sin(a)});
        }
        inele.push_back({"circle " + std::to_string(n), cerc});
        inele.push_back({"random radii " + std::to_string(n), raze});
        inele.push_back({"star " + std::to_string(n), stea});
    }
    for (const auto& [nume, p] : inele) {
        SCOPED_TRACE(nume);
        const geos::Geometrie a = geos::poligon(p);
        const Geo s = _simplu(a.get()), r = pas_cu_pas(a.get());
        ASSERT_TRUE(s && r);
        EXPECT_EQ(geos::puncte(geos::exterior(s.get())), geos::puncte(geos::exterior(r.get())));
        EXPECT_TRUE(geos::contine(s.get(), a.get()));
    }
}

// A location's search hears the stop inside a costly no-fit polygon: two
// jagged outlines of 110 corners, 3 mm apart, meet each other's
// convolution a hundred thousand times, and the sum asks between its steps;
// a stop there ends the search with nothing kept. Asked again without the
// stop, the search places the piece.
TEST(Asezare, AStopIsHeardInsideACostlyNoFitPolygon) {
    seteaza_paralel(false);
    Lucrare l;
    for (int k = 0; k < 2; ++k) {
        std::vector<Punct2> p;
        for (int j = 0; j < 110; ++j) {
            const double a = 2 * std::numbers::pi * j / 110;
            const double r = j % 2 ? 150 : 20 + 100.0 * ((j * 37) % 11) / 11;
            p.push_back({200 + r * std::cos(a), 200 + r * std::sin(a)});
        }
        l.piese.push_back(geos::poligon(p));
    }
    _Asezator A = l.fa(3);
    Asezate asezate;
    Loc prima = A.loc(0, asezate);
    ASSERT_TRUE(prima);
    asezate.seteaza(0, std::move(prima));
    // Twice before the search's two polygons (the zone's and the piece's),
    // then from inside the piece's.
    int intrebari = 0;
    A.intrerupe = [&](double) { return ++intrebari == 3; };
    EXPECT_FALSE(A.loc(1, asezate));
    EXPECT_EQ(intrebari, 3);
    A.intrerupe = {};
    EXPECT_TRUE(A.loc(1, asezate));
    seteaza_paralel(true);
}
