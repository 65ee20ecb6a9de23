// The native shape placement, through the in-process engine: what it is
// handed, and how every placement it returns is checked again.

#include "forme_test.h"
#include "judecator_forme.h"
#include "nativ_fals.h"
#include "nesting/nest_rs.h"

#include "baza/eroare.h"

#include <gtest/gtest.h>

#include <limits>

using namespace nesting;
using namespace forme_test;
using namespace nativ_fals;

namespace {

// Owns the geometries while fa() hands on only raw pointers to them, so each test keeps its
// Lucrare in scope as long as the placer built from it. The default zone's area, 100 x 100 =
// 10000, is the number behind the threshold checks.
struct Lucrare {
    std::vector<geos::Geometrie> piese, obstacole;
    geos::Geometrie zona = dreptunghi(0, 0, 100, 100);

    _Asezator fa(double d = 0, std::vector<double> rotiri = {0},
                 std::optional<double> prag = std::nullopt) {
        return _Asezator(brute(piese), zona.get(), brute(obstacole), d, rotiri, "orizontal", prag);
    }
};

using PunteForme = PunteNativaFalsa;

} // namespace

TEST_F(PunteForme, WhatTheEngineIsHanded) {
    Lucrare l;
    l.piese.push_back(dreptunghi(-5, 2, 10, 20));
    l.piese.push_back(nullptr);
    l.piese.push_back(dreptunghi(50, 50, 10, 20)); // the same shape elsewhere
    l.piese.push_back(forma_l(0, 0, 30, 30, 10));
    l.obstacole.push_back(dreptunghi(70, 70, 5, 5));
    _Asezator A = l.fa(2, {0, 90}, 0.3);
    // Entries 1 to 3 are fractional on purpose: they must come back cut toward zero, 2.9 as 2 and
    // -3.4 as -3, which neither rounding nor flooring would give for both.
    F.cost_start = {1.0, 2.9, 1.2, -3.4, 5, 6};
    F.runde = 4;
    F.prag = 1234.5;
    const auto [as, rest, info] = nest_rs::aseaza_forme(A, 7.5, 11, true);

    EXPECT_EQ(F.cadru, (std::vector<double>{0, 0, 100, 100}));
    EXPECT_EQ(F.n_unghiuri, 4u); // 0 and 90, then the extra 180 and 270
    // Four numbers for each piece that has a shape: shape id, area, perimeter, hull deficit. The
    // null piece gets no row, so three rows remain of four pieces and the L, piece 3, sits in row
    // 2, at indices 8 to 11.
    ASSERT_EQ(F.piese.size(), 12u);
    EXPECT_EQ(F.piese[0], 0.0);
    EXPECT_EQ(F.piese[4], 0.0); // the same shape id
    EXPECT_EQ(F.piese[8], 1.0);
    EXPECT_EQ(F.piese[1], 200.0);
    EXPECT_EQ(F.piese[2], 60.0);
    EXPECT_EQ(F.piese[3], 0.0);
    // The 30 x 30 L with arms 10 wide covers 300 + 200 = 500; its hull cuts only the triangle 20 x
    // 20 / 2 off the square, leaving 900 - 200 = 700.
    EXPECT_EQ(F.piese[11], 700.0 - 500.0); // the L's hull deficit
    // (angle, flag, width, height) of piece 0 at 90 and at the extra 180.
    EXPECT_EQ(std::vector<double>(F.orientari.begin() + 4, F.orientari.begin() + 8),
              (std::vector<double>{90, 0, 20, 10}));
    EXPECT_EQ(std::vector<double>(F.orientari.begin() + 8, F.orientari.begin() + 12),
              (std::vector<double>{180, 1, 10, 20}));
    EXPECT_EQ(F.varfuri_n[0], 4u); // the outline without its closing point
    // Still four points after growing by the spacing, so the corners stay sharp instead of turning
    // into arcs.
    EXPECT_EQ(F.varfuri_n[1], 4u); // the inflated one
    EXPECT_EQ(F.fixe_n, (std::vector<size_t>{4}));
    EXPECT_EQ(F.ocupat.size(), 4u);
    EXPECT_EQ(F.vertical, 0);
    EXPECT_EQ(F.distanta, 2.0);
    // The caller's threshold is a fraction of the zone; the engine receives it as an area, here
    // 3000.
    EXPECT_EQ(F.arie_prag, 0.3 * 10000);
    EXPECT_EQ(F.automat, 1);
    EXPECT_EQ(F.timp, 7.5);
    EXPECT_EQ(F.seed, 11);
    EXPECT_EQ(info.runde, 4);
    EXPECT_EQ(info.prag, 1234.5);
    EXPECT_EQ(info.cost_start, (nest_drept::Cheie{1.0, 2, 1, -3, 5, 6}));
    // The scenario reports no placement and no left-over, and pieces the engine doesn't mention
    // are not added to the left-overs.
    EXPECT_TRUE(as.empty() && rest.empty());

    // Without extra angles only the allowed ones go, each unflagged.
    _Asezator B = l.fa(0, {0, 90});
    nest_rs::aseaza_forme(B, 0);
    EXPECT_EQ(F.n_unghiuri, 2u);
    EXPECT_EQ(F.orientari[5], 0.0);
}

// Each row of F.poz is piece, angle index, then x and y of the lower left corner of the turned
// piece's box. Rows that fail the second check don't raise an error; their pieces join the
// left-overs.
TEST_F(PunteForme, EveryPlacementIsCheckedAgain) {
    Lucrare l;
    l.zona = dreptunghi(0, 0, 200, 100);
    l.obstacole.push_back(dreptunghi(0, 0, 8, 8));
    l.piese.push_back(dreptunghi(-5, 2, 8, 8)); // its box starts at (-5, 2)
    for (int k = 0; k < 5; ++k)
        l.piese.push_back(dreptunghi(0, 0, 8, 8));
    _Asezator A = l.fa(0, {0});
    // A fixed region of two parts, which the engine is never sent.
    std::vector<geos::Geometrie> doua;
    doua.push_back(dreptunghi(60, 60, 8, 8));
    doua.push_back(dreptunghi(80, 60, 8, 8));
    // Pushed straight into the placer after it was built. The squares are 12 apart, so their union
    // keeps two parts; only the obstacle reaches the engine, yet piece 5, at (81, 61), must still
    // be refused.
    A.fixe.push_back(Geo::din(geos::uniune_unara(geos::colectie(std::move(doua)).get())));
    // Piece 1 reaches 8 - 7.9375 = 0.0625 into the obstacle along 8 mm of height, which makes the
    // 0.5 mm2.
    F.poz = {0, 0, 100,    40,  // clear: accepted
             1, 0, 7.9375, 0,   // 0.5 mm2 over the obstacle: accepted
             2, 0, 102,    44,  // over piece 0, accepted before it
             3, 0, 7.925,  0,   // 0.6 mm2 over the obstacle
             4, 0, 192.5,  30,  // 0.5 mm out of the zone
             5, 0, 81,     61}; // over the two-part region
    // Piece 2 is both left over and placed by the engine. Its refused placement is added without
    // removing duplicates, so it appears twice in the result.
    F.rest = {2};
    const auto [as, rest, info] = nest_rs::aseaza_forme(A, 0);
    EXPECT_EQ(F.fixe_n.size(), 1u);
    EXPECT_EQ(as.chei(), (std::vector<int>{0, 1}));
    EXPECT_EQ(rest, (std::vector<int>{2, 2, 3, 4, 5}));
    const Loc& l0 = *as.gaseste(0);
    // The shift is measured from the piece's own outline, not from the origin: 100 - (-5) = 105,
    // and 40 - 2 = 38 below. The score, however, is taken at the box position (100, 40).
    EXPECT_EQ(l0->dx, 105.0);
    EXPECT_EQ(l0->dy, 38.0);
    EXPECT_EQ(l0->scor, A.scor(100, 40));
    EXPECT_EQ(l0->cheie.forma, A.forma.at(0));
}

TEST_F(PunteForme, ResultsOfAnotherShapeAreRefused) {
    Lucrare l;
    l.piese.push_back(dreptunghi(0, 0, 8, 8));
    // One piece and one angle, so index 1 is already out of range for both.
    _Asezator A = l.fa(0, {0});
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Caz {
        const char* ce;
        // The lambdas use F without capturing this, which compiles only because F is not an
        // ordinary member of the fixture.
        std::function<void()> strica;
    };
    const Caz cazuri[] = {
        {"k outside the pieces",
         [] {
             F.poz = {1, 0, 0, 0};
         }},
        {"o outside the angles",
         [] {
             F.poz = {0, 1, 0, 0};
         }},
        {"a placement of three",
         [] {
             F.poz = {0, 0, 0};
         }},
        {"a NaN shift",
         [nan] {
             // NaN compares false with everything, so a plain range test written as "too small or
             // too large" would let it through.
             F.poz = {0, 0, nan, 0};
         }},
        {"a left-over outside the pieces", [] { F.rest = {3}; }},
        {"a starting cost of five", [] { F.cost_start.pop_back(); }},
        {"a NaN threshold", [nan] { F.prag = nan; }},
        {"two results", [] { F.scrieri = 2; }},
        {"no result", [] { F.scrieri = 0; }},
        {"an engine failure", [] { F.stare = 1; }},
    };
    for (const auto& c : cazuri) {
        // A fresh scenario for each case, so that damage done by an earlier one can't cause the
        // throw.
        F = ScenariuForme{};
        c.strica();
        EXPECT_THROW(nest_rs::aseaza_forme(A, 0), Eroare) << c.ce;
    }
}

TEST_F(PunteForme, TheNativeRoadOfTheDriver) {
    std::vector<geos::Geometrie> p;
    p.push_back(forma_l(0, 0, 30, 30, 10));
    p.push_back(forma_l(0, 0, 30, 30, 10));
    const auto zona = dreptunghi(0, 0, 100, 100);
    // Piece 1 takes angle index 1, the caller's 180, and spans 60 to 90, clear of piece 0 and
    // inside the zone.
    F.poz = {0, 0, 0, 0, 1, 1, 60, 60};
    F.cost_start = {500, 1, 0, -1, 30, 30};
    F.runde = 6;
    F.prag = 2500;
    F.intrebari_opreste = 2;
    std::vector<QString> texte;
    const Rezultat r = aseaza(brute(p), zona.get(), {}, 0, {0, 180},
                              {.progres =
                                   [&texte](double, double, const QString& t) {
                                       texte.push_back(t);
                                       return true;
                                   },
                               .compactare = 3,
                               .prag_rotire = PragRotire::automat(),
                               .rapid = true});
    EXPECT_EQ(F.automat, 1);
    EXPECT_EQ(F.n_unghiuri, 4u); // the extra angles are restored for the engine
    EXPECT_EQ(r.asezari.size(), 2);
    EXPECT_EQ(judecator_forme::judeca(brute(p), zona.get(), {}, 0, r), "");
    EXPECT_EQ(std::get<nest_drept::Cheie>(*r.info.gaseste("cost_start")),
              (nest_drept::Cheie{500, 1, 0, -1, 30, 30}));
    // The engine's threshold is an area; the driver reports it as a percentage of the zone, 2500 /
    // 10000 = 25.
    EXPECT_EQ(std::get<double>(*r.info.gaseste("prag")), 25.0);
    // One more than the 6 rounds the engine reports.
    EXPECT_EQ(std::get<double>(*r.info.gaseste("ordini")), 7.0);
    ASSERT_EQ(texte.size(), 3u);
    EXPECT_TRUE(texte[0].startsWith("Compacting (looking for a denser layout): "));
    EXPECT_EQ(texte[2], "Done");
}
