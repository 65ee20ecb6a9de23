#include "cam/scule.h"

#include "operatii/operatii.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>

using scule::Polilinie;
using scule::PunctProfil;
using Profil = std::vector<PunctProfil>;

namespace {

TEST(ProfilScula, DefaultProfileIsTheConcaveQuarterCircleOfAnEighteenMillimetreTool) {
    const Profil asteptat = {{0.0, 0.0},       {3.0, 0.0},    {3.0513, 0.7832}, {3.2044, 1.5529},
                             {3.4567, 2.2961}, {3.8038, 3.0}, {4.2399, 3.6526}, {4.7574, 4.2426},
                             {5.3474, 4.7601}, {6.0, 5.1962}, {6.7039, 5.5433}, {7.4471, 5.7956},
                             {8.2168, 5.9487}, {9.0, 6.0},    {9.0, 12.0}};
    Profil a = scule::profil_implicit();
    EXPECT_EQ(a, asteptat);
    a[1].first = 99;
    EXPECT_EQ(scule::profil_implicit(), asteptat);

    scule::Scula s;
    s.tip = QStringLiteral("forma");
    s.pune_profil(scule::profil_implicit());
    EXPECT_DOUBLE_EQ(s.diametru, 18.0);
    EXPECT_DOUBLE_EQ(s.inaltime_profil(), 12.0);
}

TEST(ProfilScula, SimplificationKeepsTheGivenPointsAndDropsThoseAtTheTolerance) {
    struct Caz {
        Profil pts;
        double tol;
        Profil asteptat;
    };
    const Caz cazuri[] = {
        {{}, 0.01, {}},
        {{{1, 2}}, 0.01, {{1, 2}}},
        {{{1, 2}, {1, 2}}, 0.01, {{1, 2}, {1, 2}}},
        // exactly at the tolerance: dropped; just inside it: kept
        {{{0, 0}, {1, 0.01}, {2, 0}}, 0.01, {{0, 0}, {2, 0}}},
        {{{0, 0}, {1, 0.01}, {2, 0}}, 0.009, {{0, 0}, {1, 0.01}, {2, 0}}},
        // equal maxima: the first splits, the second then lies 1/sqrt(5) off
        {{{0, 0}, {1, 1}, {2, 1}, {3, 0}}, 0.5, {{0, 0}, {1, 1}, {3, 0}}},
        // on the chord's line beyond its end
        {{{0, 0}, {10, 0}, {5, 0}}, 0.0, {{0, 0}, {5, 0}}},
        // a chord of no length puts every point on it
        {{{0, 0}, {1, 5}, {0, 0}}, 0.01, {{0, 0}, {0, 0}}},
    };
    for (const Caz& c : cazuri)
        EXPECT_EQ(scule::_simplifica(c.pts, c.tol), c.asteptat) << c.pts.size() << " @ " << c.tol;
}

TEST(ProfilScula, SimplificationOfALongZigzagNeedsNoDeepRecursion) {
    // Every point splits off one at a time: a recursive form would nest
    // as deep as the list is long.
    Profil pts;
    const int n = 400'000;
    for (int i = 0; i < n; ++i)
        pts.emplace_back(i, std::pow(1.00004, i));
    const Profil r = scule::_simplifica(pts, 1e-9);
    EXPECT_EQ(r.front(), pts.front());
    EXPECT_EQ(r.back(), pts.back());
    EXPECT_GT(r.size(), 1000u);
}

Polilinie L(std::initializer_list<Punct2> p) {
    return Polilinie(p);
}

TEST(ProfilScula, ProfileFromLinesIsTheFoldedLowerEnvelope) {
    struct Caz {
        const char* nume;
        std::vector<Polilinie> linii;
        std::optional<double> axa;
        Profil asteptat;
    };
    const Caz cazuri[] = {
        {"flat", {L({{0, 0}, {5, 0}})}, {}, {{0, 0}, {5, 0}}},
        {"step", {L({{0, 0}, {3, 0}, {3, 10}})}, {}, {{0, 0}, {3, 0}, {3, 10}}},
        {"side alone, axis given", {L({{3, 0}, {3, 10}})}, 0.0, {{0, 0}, {3, 0}, {3, 10}}},
        {"top not above tolerance", {L({{0, 0}, {3, 0}, {3, 0.01}})}, {}, {{0, 0}, {3, 0}}},
        {"top above tolerance", {L({{0, 0}, {3, 0}, {3, 0.02}})}, {}, {{0, 0}, {3, 0}, {3, 0.02}}},
        {"step 61 kept at the drawn radius", {L({{0, 0}, {3.03, 0}})}, {}, {{0, 0}, {3.03, 0}}},
        {"step 60", {L({{0, 0}, {3.02, 0}})}, {}, {{0, 0}, {3, 0}}},
        {"both sides folded",
         {L({{-2, 0}, {-2, 4}}), L({{3, 1}, {3, 5}})},
         0.0,
         {{0, 0}, {2, 0}, {3, 1}, {3, 5}}},
        {"separate pieces",
         {L({{0, 0}, {1, 0}}), L({{2, 1}, {3, 1}})},
         {},
         {{0, 0}, {1, 0}, {2, 1}, {3, 1}}},
        {"on the axis", {L({{0, 0}, {0, 10}})}, {}, {{0, 0}, {0, 10}}},
        {"across the axis",
         {L({{-1, 0}, {1, 0}}), L({{1, 0}, {1, 3}})},
         0.0,
         {{0, 0}, {1, 0}, {1, 3}}},
        {"lone point sets the tip level", {L({{0, 1}, {3, 1}}), L({{5, 0}})}, {}, {{0, 1}, {3, 1}}},
        {"undercut", {L({{0, 0}, {5, 0}, {3, 6}, {0, 6}, {0, 0}})}, {}, {{0, 0}, {5, 0}}},
        {"single points only", {L({{0, 0}}), L({{3, 3}})}, {}, {}},
        {"one point", {L({{1, 1}})}, {}, {}},
        {"nothing", {}, {}, {}},
        // a slanted piece across the axis follows the drawn line on both
        // sides; its far end still sets the outer side's top
        {"slanted across the axis", {L({{-4, 4}, {4, 0}})}, 0.0, {{0, 2}, {4, 0}, {4, 4}}},
    };
    for (const Caz& c : cazuri)
        EXPECT_EQ(scule::profil_din_linii(c.linii, c.axa), c.asteptat) << c.nume;
}

TEST(ProfilScula, ProfilesFromLinesKeepTheProfileRules) {
    // A wavy edge drawn from the outside in, partly below the tip level of
    // another piece: the rules hold whatever the drawing.
    Polilinie val;
    for (int i = 0; i <= 200; ++i)
        val.push_back({10 - i * 0.05, 3 + std::sin(i * 0.3) * 2});
    const Profil p = scule::profil_din_linii({val, L({{2, 0.5}, {7, 0.7}})});
    ASSERT_GE(p.size(), 2u);
    EXPECT_EQ(p.front().first, 0.0);
    for (size_t i = 0; i < p.size(); ++i) {
        EXPECT_GE(p[i].second, 0.0);
        EXPECT_EQ(p[i].first, std::round(p[i].first * 1e4) / 1e4);
        if (i) {
            EXPECT_GE(p[i].first, p[i - 1].first);
        }
    }
}

TEST(ProfilScula, ProfileFromDrawingFindsTheAxisFromSymmetry) {
    struct Caz {
        const char* nume;
        std::vector<Polilinie> linii;
        Profil asteptat;
        const char* mod;
    };
    const Polilinie jumatate = L({{0, 0}, {3, 0}, {3, 8}, {1, 10}, {0, 10}, {0, 0}});
    const Caz cazuri[] = {
        {"centred rectangle",
         {L({{-3, 0}, {3, 0}, {3, 10}, {-3, 10}, {-3, 0}})},
         {{0, 0}, {3, 0}, {3, 10}},
         "mijloc"},
        {"moved rectangle",
         {L({{10, 0}, {16, 0}, {16, 10}, {10, 10}, {10, 0}})},
         {{0, 0}, {3, 0}, {3, 10}},
         "mijloc"},
        {"rectangle at the origin",
         {L({{0, 0}, {3, 0}, {3, 10}, {0, 10}, {0, 0}})},
         {{0, 0}, {1.5, 0}, {1.5, 10}},
         "mijloc"},
        {"half outline", {jumatate}, {{0, 0}, {3, 0}, {3, 8}}, "stanga"},
        {"closed wins over a construction line",
         {L({{-20, -5}, {40, 30}}), jumatate},
         {{0, 0}, {3, 0}, {3, 8}},
         "stanga"},
        {"open V", {L({{-5, 5}, {0, 0}, {5, 5}})}, {{0, 0}, {5, 5}}, "mijloc"},
        {"vertical line", {L({{2, 0}, {2, 10}})}, {{0, 0}, {0, 10}}, "stanga"},
        // One open chain out from the axis keeps its own points: slanted
        // pieces are not sampled into steps, a last piece down the outer side
        // is not closed back up.
        {"open half, slanted",
         {L({{0, 0}, {4, 2}, {7, 7}, {10, 15}, {10, 30}})},
         {{0, 0}, {4, 2}, {7, 7}, {10, 15}, {10, 30}},
         "stanga"},
        {"open half, down the side at the end",
         {L({{0, 0}, {3, 0}, {9, 6}, {12, 6}, {12, 0}})},
         {{0, 0}, {3, 0}, {9, 6}, {12, 6}, {12, 0}},
         "stanga"},
        {"lines joined end to end, drawn in any direction",
         {L({{10, 30}, {10, 5}}), L({{5, 0}, {10, 5}}), L({{0, 0}, {5, 0}})},
         {{0, 0}, {5, 0}, {10, 5}, {10, 30}},
         "stanga"},
        {"drawn from the outside in", {L({{20, 7.5}, {14, 1}, {11, 1}})}, {{0, 0}, {3, 0}, {9, 6.5}},
         "stanga"},
        {"the axis drawn with it", {L({{0, 30}, {0, 0}, {5, 0}, {10, 5}, {10, 30}})},
         {{0, 0}, {5, 0}, {10, 5}, {10, 30}}, "stanga"},
        // Back towards the axis, or in pieces that do not join: the lower edge.
        {"turning back to the axis", {L({{0, 0}, {3, 0}, {9, 6}, {9, 12}, {0, 12}})},
         {{0, 0}, {3, 0}, {9, 6}, {9, 12}}, "stanga"},
        {"pieces apart", {L({{0, 0}, {1, 0}}), L({{2, 1}, {3, 1}})},
         {{0, 0}, {1, 0}, {2, 1}, {3, 1}}, "stanga"},
        {"nothing", {}, {}, "stanga"},
        {"single points", {L({{1, 1}}), L({{2, 2}})}, {}, "stanga"},
    };
    for (const Caz& c : cazuri) {
        const auto [p, mod] = scule::profil_din_desen(c.linii);
        EXPECT_EQ(p, c.asteptat) << c.nume;
        EXPECT_EQ(mod, QString::fromLatin1(c.mod)) << c.nume;
    }
}

TEST(ProfilScula, SymmetryToleranceGrowsWithTheDrawing) {
    // One corner moved sideways by `abatere`: within 0.05 mm up to a span of
    // 25 mm, within 0.2 % of the span beyond.
    const auto mod = [](double latime, double abatere) {
        const double w = latime / 2;
        return scule::profil_din_desen({L({{-w, 0}, {w, 0}, {w + abatere, 10}, {-w, 10}, {-w, 0}})})
            .second;
    };
    EXPECT_EQ(mod(20, 0.04), "mijloc");
    EXPECT_EQ(mod(20, 0.07), "stanga");
    EXPECT_EQ(mod(100, 0.15), "mijloc");
    EXPECT_EQ(mod(100, 0.25), "stanga");
}

TEST(ProfilScula, BadOrHugeDrawingsAreRefusedBeforeAnyWork) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    EXPECT_THROW(scule::profil_din_linii({L({{0, 0}, {nan, 1}})}), operatii::EroareArgument);
    EXPECT_THROW(scule::profil_din_desen({L({{0, inf}, {1, 1}})}), operatii::EroareArgument);
    EXPECT_THROW(scule::profil_din_linii({L({{0, 0}, {1, 1}})}, nan), operatii::EroareArgument);
    // Huge extents: sampling every 0.05 mm would take billions of samples.
    EXPECT_THROW(scule::profil_din_linii({L({{0, 0}, {1e9, 0}})}), operatii::EroareArgument);
    EXPECT_THROW(scule::profil_din_desen({L({{-1e9, 0}, {1e9, 5}})}), operatii::EroareArgument);
    Polilinie multe(scule::MAX_PUNCTE + 1, Punct2{0, 0});
    EXPECT_THROW(scule::profil_din_desen({multe}), operatii::EroareArgument);
    // Far apart but with few samples: fine, and steps beyond 64 bits do not wrap.
    EXPECT_EQ(scule::profil_din_linii({L({{0, 0}, {0, 1}}), L({{1e300, 0}, {1e300, 1}})}).front(),
              (PunctProfil{0, 0}));
}

} // namespace
