/*
 * Checks the plane geometry helpers on small cases worked out by hand: the offsets of a repeated
 * object, the point-in-polygon test, the polygon area and the stretching of a coordinate. The
 * point and area tests share the unit square PATRAT and copy it before altering it. A concave star
 * is checked against GEOS as well, which serves as the reference where no hand-made table would be
 * dense enough.
 */
#include "geometrie/geometrie.h"
#include "geometrie/geos.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <random>

namespace {

// Counts round half to even, so 2.5 gives 2 but 3.5 gives 4, and then stay within 1 to 1000. NaN
// and infinity give a single copy.
TEST(Poligoane, Instante) {
    struct Caz {
        double nx;
        size_t copii;
    };
    const Caz cazuri[] = {{2.5, 2},
                          {3.5, 4},
                          {0, 1},
                          {-3, 1},
                          {5000, 1000},
                          {0.5, 1},
                          {1.5, 2},
                          {std::numeric_limits<double>::quiet_NaN(), 1},
                          {std::numeric_limits<double>::infinity(), 1}};
    for (const Caz& c : cazuri)
        EXPECT_EQ(geometrie::instante({{"nx", c.nx}, {"px", 1}}).size(), c.copii) << c.nx;
    // The cap applies to each axis: ny = 1e9 becomes 1000, hence 1000 * 1000 points.
    EXPECT_EQ(geometrie::instante({{"nx", 1000}, {"ny", 1e9}}).size(), 1000000u);

    // Order matters: x runs fastest, and a row is finished before y advances.
    const std::vector<Punct2> asteptat{{0, 0}, {10, 0}, {20, 0}, {0, 5}, {10, 5}, {20, 5}};
    EXPECT_EQ(geometrie::instante({{"nx", 3}, {"ny", 2}, {"px", 10}, {"py", 5}}), asteptat);
    EXPECT_EQ(geometrie::instante({}), (std::vector<Punct2>{{0, 0}}));
    EXPECT_EQ(geometrie::instante({{"nx", 2}, {"px", -2.5}}),
              (std::vector<Punct2>{{0, 0}, {-2.5, 0}}));
}

const std::vector<Punct2> PATRAT{{0, 0}, {1, 0}, {1, 1}, {0, 1}};

// Left and bottom edges count as inside, right and top ones as outside, so two squares side by
// side never both claim a point of their common edge.
TEST(Poligoane, InPoligon) {
    struct Caz {
        double x, y;
        bool in;
    };
    const Caz cazuri[] = {{0.5, 0.5, true}, {0, 0.5, true},  {0.5, 0, true},    {1, 0.5, false},
                          {0.5, 1, false},  {2, 0.5, false}, {-0.1, 0.5, false}};
    for (const Caz& c : cazuri) {
        EXPECT_EQ(geometrie::in_poligon(c.x, c.y, PATRAT), c.in) << c.x << "," << c.y;
        auto inchis = PATRAT;
        inchis.push_back(PATRAT.front()); // a repeated first vertex does no harm
        EXPECT_EQ(geometrie::in_poligon(c.x, c.y, inchis), c.in);
    }
    EXPECT_FALSE(geometrie::in_poligon(0, 0, {}));
}

TEST(Poligoane, InPoligonCaGeos) {
    // A concave star; points off the boundary agree with GEOS.
    std::vector<Punct2> stea;
    QList<Punct2> q;
    for (int k = 0; k < 14; ++k) {
        const double r = k % 2 ? 3 : 10, t = k * M_PI / 7;
        stea.push_back({r * std::cos(t), r * std::sin(t)});
        q.append(stea.back());
    }
    // A GEOS prepared geometry refers to its source, so g must outlive p; being declared first, it
    // is destroyed last.
    geos::Geometrie g = geos::poligon(q);
    geos::Pregatita p = geos::pregateste(g.get());
    std::mt19937 gen(9);
    // The range reaches past the outer radius of 10, so points beyond the tips are tried too.
    std::uniform_real_distribution<double> u(-11, 11);
    for (int k = 0; k < 3000; ++k) {
        const double x = u(gen), y = u(gen);
        EXPECT_EQ(geometrie::in_poligon(x, y, stea), geos::contine(p.get(), x, y)) << x << "," << y;
    }
    EXPECT_NEAR(geometrie::arie(stea), geos::arie(g.get()), 1e-12);
}

TEST(Poligoane, Arie) {
    auto invers = PATRAT;
    std::reverse(invers.begin(), invers.end());
    EXPECT_EQ(geometrie::arie(PATRAT), 1);
    EXPECT_EQ(geometrie::arie(invers), 1);
    // A bow tie: its two lobes turn opposite ways and their signed areas cancel.
    EXPECT_EQ(geometrie::arie(std::vector<Punct2>{{0, 0}, {1, 1}, {1, 0}, {0, 1}}), 0);
    EXPECT_EQ(geometrie::arie(std::vector<Punct2>{}), 0);
    // The third number of a vertex does not count: the triangle gives 2 * 3 / 2 = 3 despite the 1
    // on its first side.
    EXPECT_EQ(geometrie::arie(std::vector<Punct3>{{0, 0, 1}, {2, 0, 0}, {2, 3, 0}}), 3);
    // A unit square with a long zero-area spike: the spike's huge terms
    // cancel, and only the compensated sum keeps the two small ones.
    const double K = 1e17;
    // The cross products are 0, 1, 1e17, -1e17, 1, 0. Added plainly, the first 1 is lost beside
    // 1e17 and the area comes out 0.5.
    const std::vector<Punct2> tepus{{0, 0}, {1, 0}, {1, 1}, {1, K}, {1, 1}, {0, 1}};
    EXPECT_EQ(geometrie::arie(tepus), 1);
}

// A coordinate left of the middle of [st, dr] moves by S - st, one right of it by D - dr, and one
// at the middle by their mean: 5 + (-1 + 5) / 2 = 7. The last case shows that the middle has a
// small tolerance, and the cases with st = dr that an empty interval works too.
TEST(Poligoane, IntindeCoord) {
    struct Caz {
        double c, st, dr, S, D, r;
    };
    const Caz cazuri[] = {{2, 0, 10, -1, 15, 1},
                          {8, 0, 10, -1, 15, 13},
                          {5, 0, 10, -1, 15, 7},
                          {3, 4, 4, 3, 6, 2},
                          {5, 4, 4, 3, 6, 7},
                          {4, 4, 4, 3, 6, 4.5},
                          {5.0000001, 0, 10, -1, 15, 7.0000001}};
    for (const Caz& c : cazuri)
        EXPECT_DOUBLE_EQ(geometrie::intinde_coord(c.c, c.st, c.dr, c.S, c.D), c.r) << c.c;
}

} // namespace
