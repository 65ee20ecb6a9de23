// Fillets, coves and chamfers at chosen vertices, and the reversal of open
// vertex lists.

#include "ajutor.h"

#include "geometrie/geometrie.h"

#include <gtest/gtest.h>

using namespace ajutor;
using operatii::colturi_varfuri;
using operatii::EroareArgument;
using operatii::inverseaza;
using operatii::Varfuri;

namespace {

// Checks colturi_varfuri, which replaces chosen corners by an arc or a straight cut, and
// inverseaza, which turns an open list round, both on bare vertex lists without a drawing. A
// vertex is x, y and a bulge that belongs to the edge leaving it; BEZ in that place marks a
// control point instead. colturi_varfuri returns the new list with the number of corners it really
// treated, and a treated corner becomes two vertices, the first carrying the bulge.
constexpr double BEZ = geometrie::BEZ;

// Counter-clockwise, with sides of 10 and no bulges, so each corner can be treated and the signs
// expected below follow from the direction.
const Varfuri PATRAT{{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {0, 10, 0}};

// A plain reversal in which a bulge stays with its vertex. That is right just for lists of
// straight edges such as PATRAT; with arcs the bulges have to move, as inverseaza does.
Varfuri invers(Varfuri v) {
    std::reverse(v.begin(), v.end());
    return v;
}

TEST(ColturiVarfuri, PatratPeFeluri) {
    // The arc at a square corner turns by 90 degrees, and a bulge is the tangent of a quarter of
    // the sweep: tan(22.5 degrees) = 0.414.
    const double t = std::tan(PI / 8);
    struct Caz {
        const char* fel;
        bool ccw;
        double bulge;
    };
    // A fillet turns the same way as the outline and a cove the opposite way, so the sign flips
    // both with the kind and with the direction.
    const std::vector<Caz> cazuri{
        {"rotunjire", true, t},  {"rotunjire", false, -t}, {"scobitura", true, -t},
        {"scobitura", false, t}, {"tesitura", true, 0},    {"tesitura", false, 0},
    };
    for (const Caz& c : cazuri) {
        SCOPED_TRACE(std::string(c.fel) + (c.ccw ? " ccw" : " cw"));
        const Varfuri vf = c.ccw ? PATRAT : invers(PATRAT);
        const auto [rez, facute] = colturi_varfuri(vf, true, {0, 1, 2, 3}, c.fel, 2);
        EXPECT_EQ(facute, 4);
        ASSERT_EQ(rez.size(), 8u);
        for (size_t i = 0; i < 4; ++i) {
            const Punct3& v = vf[i];
            const Punct3& a = rez[2 * i];
            const Punct3& b = rez[2 * i + 1];
            EXPECT_NEAR(std::hypot(a.x - v.x, a.y - v.y), 2, 1e-12);
            EXPECT_NEAR(std::hypot(b.x - v.x, b.y - v.y), 2, 1e-12);
            // a lies on the edge from the previous vertex, b towards the next.
            const Punct3& p = vf[(i + 3) % 4];
            // The side is 10 long and 2 of it is cut away, so 8 remains to the previous vertex.
            // Adding 3 modulo 4 steps back by one without a negative index.
            EXPECT_NEAR(std::hypot(a.x - p.x, a.y - p.y), 8, 1e-12);
            EXPECT_NEAR(a.b, c.bulge, 1e-12);
            EXPECT_EQ(b.b, 0);
        }
    }
}

TEST(ColturiVarfuri, UnghiuriAnalitice) {
    // A corner of angle theta at the origin between edges of length 100.
    for (double grade : {30.0, 60.0, 90.0, 120.0, 150.0}) {
        SCOPED_TRACE(grade);
        const double teta = grade * PI / 180;
        const Varfuri vf{{100, 0, 0}, {0, 0, 0}, {100 * std::cos(teta), 100 * std::sin(teta), 0}};
        const double r = 3;
        const auto [rez, facute] = colturi_varfuri(vf, false, {1}, "rotunjire", r);
        ASSERT_EQ(facute, 1);
        ASSERT_EQ(rez.size(), 4u);
        // The tangent length runs from 3 / tan(15 degrees) = 11.2 down to 3 / tan(75 degrees) =
        // 0.80, well below half of the edges of 100, so it is not shortened here.
        const double t = r / std::tan(teta / 2);
        EXPECT_NEAR(rez[1].x, t, 1e-12);
        EXPECT_NEAR(rez[1].y, 0, 1e-12);
        EXPECT_NEAR(std::hypot(rez[2].x, rez[2].y), t, 1e-12);
        // The list turns clockwise at the corner (incoming along -x, out up).
        EXPECT_NEAR(rez[1].b, -std::tan((PI - teta) / 4), 1e-12);
        // The arc has the asked radius and touches both edges.
        const auto arc =
            geometrie::_bulge_arc({rez[1].x, rez[1].y}, {rez[2].x, rez[2].y}, rez[1].b);
        EXPECT_NEAR(arc.r, r, 1e-9);
        EXPECT_NEAR(std::abs(arc.cy), r, 1e-9);
        // Cove: centred on the old vertex; chamfer: straight.
        const auto cove = colturi_varfuri(vf, false, {1}, "scobitura", r).first;
        const auto ac =
            geometrie::_bulge_arc({cove[1].x, cove[1].y}, {cove[2].x, cove[2].y}, cove[1].b);
        EXPECT_NEAR(std::hypot(ac.cx, ac.cy), 0, 1e-9);
        EXPECT_NEAR(ac.r, r, 1e-9);
        // The cove sweeps the angle of the corner itself, theta, while the fillet sweeps PI -
        // theta, and in the opposite sense; at 90 degrees both come to 0.414 in size.
        EXPECT_NEAR(cove[1].b, std::tan(teta / 4), 1e-12);
        EXPECT_EQ(colturi_varfuri(vf, false, {1}, "tesitura", r).first[1].b, 0);
    }
}

TEST(ColturiVarfuri, NetratateSiLimite) {
    struct Caz {
        const char* nume;
        Varfuri vf;
        bool inchis;
        QSet<int> indici;
        double raza;
        int facute;
        size_t varfuri;
    };
    // Each treated corner adds one vertex, so the last number is the input size plus the count
    // before it. The ends of an open list have a single edge and are left alone, which makes 4 + 2
    // = 6 in the first row. A size that is zero, negative or not a number treats nothing, and
    // neither does a straight, folded back or doubled vertex, where no usable corner exists.
    const std::vector<Caz> cazuri{
        {"capetele unei liste deschise", PATRAT, false, {0, 1, 2, 3}, 2, 2, 6},
        {"neales", PATRAT, true, {1}, 2, 1, 5},
        {"marime zero", PATRAT, true, {0, 1, 2, 3}, 0, 0, 4},
        {"marime negativa", PATRAT, true, {0, 1, 2, 3}, -1, 0, 4},
        {"marime care nu e numar", PATRAT, true, {0, 1, 2, 3}, std::nan(""), 0, 4},
        {"doua varfuri", {{0, 0, 0}, {10, 0, 0}}, true, {0, 1}, 2, 0, 2},
        // An arc on either side keeps the vertex.
        {"arc inainte si dupa",
         {{0, 0, 0}, {10, 0, 0.5}, {10, 10, 0}, {0, 10, 0}},
         true,
         {1, 2},
         2,
         0,
         4},
        {"pe o dreapta", {{0, 0, 0}, {5, 0, 0}, {10, 0, 0}, {5, 5, 0}}, true, {1}, 2, 0, 4},
        {"varf intors", {{0, 0, 0}, {10, 0, 0}, {0, 0.0, 0}, {5, 5, 0}}, false, {1}, 2, 0, 4},
        {"varf dublat", {{0, 0, 0}, {10, 0, 0}, {10, 0, 0}, {10, 10, 0}}, false, {1, 2}, 2, 0, 4},
        // Before the control points the anchor is treated, after them not.
        {"ancora inainte de controale",
         {{0, 0, 0}, {10, 0, 0}, {15, 5, BEZ}, {15, 10, BEZ}, {10, 15, 0}, {0, 15, 0}},
         false,
         {1, 4},
         2,
         1,
         7},
    };
    for (const Caz& c : cazuri) {
        SCOPED_TRACE(c.nume);
        const auto [rez, facute] = colturi_varfuri(c.vf, c.inchis, c.indici, "rotunjire", c.raza);
        EXPECT_EQ(facute, c.facute);
        EXPECT_EQ(rez.size(), c.varfuri);
        // When nothing is treated the list has to come back exactly as it was, not merely close to
        // it.
        if (facute == 0) {
            EXPECT_EQ(rez, c.vf);
        }
    }
}

TEST(ColturiVarfuri, LaturiPreaScurte) {
    // Tangents longer than half an edge stop at its middle: the two corners
    // of one side meet there in two coincident vertices.
    const Varfuri vf{{0, 0, 0}, {10, 0, 0}, {10, 4, 0}, {0, 4, 0}};
    // The short sides are 4 long, so the cut stops at 2 instead of 5, and on the long sides too,
    // as both sides of a corner get the same length: the first side runs from x = 2 to x = 8.
    const auto [rez, facute] = colturi_varfuri(vf, true, {0, 1, 2, 3}, "tesitura", 5);
    ASSERT_EQ(facute, 4);
    EXPECT_EQ(rez[1].x, 2);
    EXPECT_EQ(rez[1].y, 0);
    EXPECT_EQ(rez[2].x, 8);
    EXPECT_EQ(rez[3].x, 10);
    EXPECT_EQ(rez[3].y, 2);
    // This is the same point as rez[3]: both corners of the right side end at its middle, and the
    // two vertices are kept.
    EXPECT_EQ(rez[4].x, 10);
    EXPECT_EQ(rez[4].y, 2);
    // The fillet keeps the angle, so its radius becomes t tan(theta / 2).
    const auto f = colturi_varfuri(vf, true, {1}, "rotunjire", 5).first;
    const auto arc = geometrie::_bulge_arc({f[1].x, f[1].y}, {f[2].x, f[2].y}, f[1].b);
    // With the tangent cut to 2 and a right angle, the radius is 2 * tan(45 degrees) = 2 and not
    // the 5 asked for.
    EXPECT_NEAR(arc.r, 2, 1e-12);
}

TEST(ColturiVarfuri, FelNecunoscut) {
    // The list is empty and one size is zero, so the name of the kind has to be checked before any
    // shortcut for having nothing to do.
    for (double raza : {2.0, 0.0}) {
        try {
            colturi_varfuri({}, false, {}, "rotund", raza);
            ADD_FAILURE() << "no refusal";
        } catch (const EroareArgument& e) {
            EXPECT_EQ(e.mesaj(), "rotund");
        }
    }
    EXPECT_EQ(operatii::FELURI_COLT(), QStringList({"rotunjire", "scobitura", "tesitura"}));
}

TEST(Inverseaza, Cazuri) {
    struct Caz {
        const char* nume;
        Varfuri intrare, astept;
    };
    // An arc from 10 to 20 stored at 10 must be stored at 20 after the reversal, with its sign
    // changed: 0.5 becomes -0.5. The bulge of the last vertex belongs to no edge in an open list
    // and is dropped, so 0.3 disappears. Control points keep their marker with its sign, since it
    // is not a bulge.
    const std::vector<Caz> cazuri{
        {"arc in mijloc",
         {{0, 0, 0}, {10, 0, 0.5}, {20, 0, 0}},
         {{20, 0, -0.5}, {10, 0, 0}, {0, 0, 0}}},
        {"inapoi", {{20, 0, -0.5}, {10, 0, 0}, {0, 0, 0}}, {{0, 0, 0}, {10, 0, 0.5}, {20, 0, 0}}},
        {"ultimul bulge se pierde", {{0, 0, 0.2}, {10, 0, 0.3}}, {{10, 0, -0.2}, {0, 0, 0}}},
        {"controale",
         {{0, 0, 0.1}, {1, 1, 0}, {2, 2, BEZ}, {3, 2, -BEZ}, {4, 0, 0}},
         {{4, 0, 0}, {3, 2, -BEZ}, {2, 2, BEZ}, {1, 1, -0.1}, {0, 0, 0}}},
        {"controale la inceput",
         {{0, 0, 0}, {1, 1, BEZ}, {2, 1, BEZ}, {3, 0, 0}},
         {{3, 0, 0}, {2, 1, BEZ}, {1, 1, BEZ}, {0, 0, 0}}},
        {"gol", {}, {}},
    };
    for (const Caz& c : cazuri) {
        SCOPED_TRACE(c.nume);
        EXPECT_EQ(inverseaza(c.intrare), c.astept);
    }
}

} // namespace
