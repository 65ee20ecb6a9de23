/*
 * Checks the snap points that puncte_prindere returns for each kind of object: their kind,
 * position, order and anchor. An anchor is a pair of formula texts in which {n} holds the place of
 * the object's name, and a point without such formulas has none. The tests index the list
 * directly, so the order in which points are produced is part of what they fix. Positions are
 * compared with a tolerance where they come from trigonometry, and whole points exactly where the
 * numbers are simple.
 */
#include "geometrie/geometrie.h"

#include <cmath>
#include <gtest/gtest.h>

using geometrie::Ancora;
using geometrie::PunctPrindere;

namespace {

using Lista = std::vector<PunctPrindere>;

// Leaves the positions out, so one comparison covers count, order, kinds and anchors, while
// expect_loc checks the places separately.
std::vector<std::pair<QString, std::optional<Ancora>>> fel_si_ancore(const Lista& l) {
    std::vector<std::pair<QString, std::optional<Ancora>>> r;
    for (const auto& p : l)
        r.emplace_back(p.fel, p.ancora);
    return r;
}

// The kind is printed on failure, since several points are checked in a row and the coordinates
// alone would not tell which one is wrong.
void expect_loc(const PunctPrindere& p, double x, double y, double tol = 1e-9) {
    EXPECT_NEAR(p.x, x, tol) << p.fel.toStdString();
    EXPECT_NEAR(p.y, y, tol) << p.fel.toStdString();
}

Ancora A(const char* x, const char* y) {
    return {QString::fromUtf8(x), QString::fromUtf8(y)};
}

// A plain rectangle gives its corners counter-clockwise from the bottom left, then the middles of
// the bottom, top, left and right sides, then the centre.
TEST(Prinderi, DreptunghiFaraColturi) {
    const Lista l =
        geometrie::puncte_prindere("dreptunghi", {{"x", 10}, {"y", 20}, {"w", -4}, {"h", 6}});
    ASSERT_EQ(l.size(), 9u);
    const std::vector<std::pair<QString, std::optional<Ancora>>> asteptat{
        {"nod", A("{n}.st", "{n}.jos")},    {"nod", A("{n}.dr", "{n}.jos")},
        {"nod", A("{n}.dr", "{n}.sus")},    {"nod", A("{n}.st", "{n}.sus")},
        {"mijloc", A("{n}.mx", "{n}.jos")}, {"mijloc", A("{n}.mx", "{n}.sus")},
        {"mijloc", A("{n}.st", "{n}.my")},  {"mijloc", A("{n}.dr", "{n}.my")},
        {"centru", A("{n}.mx", "{n}.my")}};
    EXPECT_EQ(fel_si_ancore(l), asteptat);
    // The negative width is normalised.
    expect_loc(l[0], 6, 20);
    // With x = 10 and w = -4 the sides lie at 6 and 10, so "dr" is the original x. The top is 20 +
    // 6 = 26.
    expect_loc(l[2], 10, 26);
    expect_loc(l[8], 8, 23);
    // The anchors must match as well: the texts name sides, not x and w, and so do not depend on
    // the sign of the width.
    EXPECT_EQ(l,
              geometrie::puncte_prindere("dreptunghi", {{"x", 6}, {"y", 20}, {"w", 4}, {"h", 6}}));
}

// Each rounded corner gives two nodes, where its arc meets the sides. r1 to r4 go
// counter-clockwise from the bottom left. The walk starts on the bottom side, so the second node
// of r1 comes last, at index 7.
TEST(Prinderi, DreptunghiCuColturiProprii) {
    const ValoriEvaluate v{{"x", 0},  {"y", 0},  {"w", 40}, {"h", 30}, {"r", 0},
                           {"r1", 2}, {"r2", 3}, {"r3", 4}, {"r4", 50}};
    const Lista l = geometrie::puncte_prindere("dreptunghi", v);
    ASSERT_EQ(l.size(), 13u); // eight nodes, five fixed, no arc middles (r is 0)
    const std::vector<Ancora> asteptat{
        A("{n}.st + {n}.r1", "{n}.jos"), A("{n}.dr - {n}.r2", "{n}.jos"),
        A("{n}.dr", "{n}.jos + {n}.r2"), A("{n}.dr", "{n}.sus - {n}.r3"),
        A("{n}.dr - {n}.r3", "{n}.sus"), A("{n}.st + {n}.r4", "{n}.sus"),
        A("{n}.st", "{n}.sus - {n}.r4"), A("{n}.st", "{n}.jos + {n}.r1")};
    for (size_t k = 0; k < 8; ++k) {
        EXPECT_EQ(l[k].fel, "nod");
        EXPECT_EQ(l[k].ancora, asteptat[k]) << k;
    }
    expect_loc(l[0], 2, 0);
    expect_loc(l[7], 0, 2);
    // r4 is clamped to 15 for the point, named as the field in the text.
    expect_loc(l[5], 15, 30);
    // The limit is half the shorter side, min(40, 30) / 2 = 15, so the node on the left side lies
    // at 30 - 15 = 15.
    expect_loc(l[6], 0, 15);
}

// A corner of radius 0 keeps its single node, so one rounded corner gives 2 + 3 nodes and, with
// the five fixed points, 10 in all. The two nodes of r1 stand at indices 0 and 4, at opposite ends
// of the walk.
TEST(Prinderi, DreptunghiCuUnColtSiRazaGenerala) {
    ValoriEvaluate v{{"x", 0},  {"y", 0},  {"w", 20}, {"h", 10}, {"r", 0},
                     {"r1", 5}, {"r2", 0}, {"r3", 0}, {"r4", 0}};
    Lista l = geometrie::puncte_prindere("dreptunghi", v);
    ASSERT_EQ(l.size(), 10u);
    EXPECT_EQ(l[0].ancora, A("{n}.st + {n}.r1", "{n}.jos"));
    EXPECT_EQ(l[1].ancora, A("{n}.dr", "{n}.jos"));
    EXPECT_EQ(l[4].ancora, A("{n}.st", "{n}.jos + {n}.r1"));

    // With the general radius every corner is rounded by "r": middles and
    // centres follow, bottom-right first, the bottom-left arc last.
    l = geometrie::puncte_prindere("dreptunghi",
                                   {{"x", 0}, {"y", 0}, {"w", 20}, {"h", 10}, {"r", 2}});
    ASSERT_EQ(l.size(), 8u + 5 + 8);
    EXPECT_EQ(l[0].ancora, A("{n}.st + {n}.r", "{n}.jos"));
    // Distance of an arc's middle from both sides it joins: 2 - 2 * cos(45) = 0.586. For the
    // bottom-right arc, centred at (18, 2), that is the point (19.414, 0.586).
    const double s = 2 - 2 / std::sqrt(2.0);
    const double mij[4][2] = {{20 - s, s}, {20 - s, 10 - s}, {s, 10 - s}, {s, s}};
    const double cen[4][2] = {{18, 2}, {18, 8}, {2, 8}, {2, 2}};
    for (int k = 0; k < 4; ++k) {
        // The arcs follow the 8 nodes and 5 fixed points, so they start at index 13, each as a
        // middle followed by its centre.
        const PunctPrindere& m = l[13 + 2 * k];
        const PunctPrindere& c = l[14 + 2 * k];
        EXPECT_EQ(m.fel, "mijloc");
        EXPECT_EQ(c.fel, "centru");
        EXPECT_FALSE(m.ancora || c.ancora);
        expect_loc(m, mij[k][0], mij[k][1], 1e-9);
        expect_loc(c, cen[k][0], cen[k][1], 1e-9);
    }
}

// Half of a zero width limits the radius to 0, so r = 3 rounds nothing and the count falls back to
// 9. Coinciding corners are both kept, which leaves the indices of the later points unchanged.
TEST(Prinderi, DreptunghiDeLatimeZero) {
    const Lista l = geometrie::puncte_prindere("dreptunghi",
                                               {{"x", 1}, {"y", 1}, {"w", 0}, {"h", 5}, {"r", 3}});
    ASSERT_EQ(l.size(), 9u);
    expect_loc(l[0], 1, 1);
    expect_loc(l[1], 1, 1);
}

// rx and ry take precedence over r = 9, and a negative rx counts by its size: the right quadrant
// is at 1 + 5 = 6, not at -4.
TEST(Prinderi, CercEliptic) {
    const Lista l =
        geometrie::puncte_prindere("cerc", {{"cx", 1}, {"cy", 2}, {"r", 9}, {"rx", -5}, {"ry", 3}});
    ASSERT_EQ(l.size(), 5u);
    const std::vector<std::pair<QString, std::optional<Ancora>>> asteptat{
        {"centru", A("{n}.mx", "{n}.my")},
        {"quadrant", A("{n}.dr", "{n}.my")},
        {"quadrant", A("{n}.st", "{n}.my")},
        {"quadrant", A("{n}.mx", "{n}.sus")},
        {"quadrant", A("{n}.mx", "{n}.jos")}};
    EXPECT_EQ(fel_si_ancore(l), asteptat);
    expect_loc(l[1], 6, 2);
    expect_loc(l[2], -4, 2);
    expect_loc(l[3], 1, 5);
    expect_loc(l[4], 1, -1);
}

// Anchor texts expected for an arc's ends. They work in degrees, and the end angle is held to at
// most one full turn past a1.
const char* const NOD_A1[2] = {"{n}.cx + {n}.rx*cos({n}.a1)", "{n}.cy + {n}.ry*sin({n}.a1)"};
const char* const NOD_A2[2] = {"{n}.cx + {n}.rx*cos(min({n}.a2, {n}.a1 + 360))",
                               "{n}.cy + {n}.ry*sin(min({n}.a2, {n}.a1 + 360))"};
// Direction of the middle, with a remainder that is never negative. For a1 = 350 and a2 = 100 it
// is 350 + 180 - 250 / 2 = 405, that is 45. For a1 = 0 and a2 = 90 the remainder of -90 is 270,
// which gives 180 - 135 = 45. Equal angles give a1 + 180, the middle of a full turn.
const char* const MIJ_ARC[2] = {
    "{n}.cx + {n}.rx*cos({n}.a1 + 180 - (({n}.a1 - min({n}.a2, {n}.a1 + 360)) % 360)/2)",
    "{n}.cy + {n}.ry*sin({n}.a1 + 180 - (({n}.a1 - min({n}.a2, {n}.a1 + 360)) % 360)/2)"};
// Indexed by direction / 90: right, top, left, bottom.
const std::pair<const char*, const char*> CARD[4] = {{"{n}.cx + {n}.rx", "{n}.cy"},
                                                     {"{n}.cx", "{n}.cy + {n}.ry"},
                                                     {"{n}.cx - {n}.rx", "{n}.cy"},
                                                     {"{n}.cx", "{n}.cy - {n}.ry"}};

TEST(Prinderi, Arce) {
    struct Caz {
        double a1, a2;
        std::vector<int> cadrane; // directions, degrees, in output order
        double mijloc;            // direction of the middle
    };
    // Arcs run counter-clockwise from a1, and only quadrants strictly between the ends are listed:
    // 0 to 90 has none. Equal angles mean a full turn, so 90 to 90 lists three and 30 to 30 all
    // four. An a2 below a1 passes through 360: 100 to 10 sweeps 270 degrees.
    const Caz cazuri[] = {
        {0, 90, {}, 45},
        {350, 100, {360, 450}, 45},
        {-10, 100, {360, 450}, 45},
        {90, 90, {180, 270, 360}, 270},
        {30, 30, {90, 180, 270, 360}, 210},
        {100, 10, {180, 270, 360}, 235},
    };
    for (const Caz& c : cazuri) {
        SCOPED_TRACE(c.a1);
        const double r = 10;
        const Lista l = geometrie::puncte_prindere(
            "arc", {{"cx", 5}, {"cy", -5}, {"r", r}, {"a1", c.a1}, {"a2", c.a2}});
        // The four fixed points are the centre, the start, the end and the middle, in that order;
        // quadrants follow in the order of the sweep.
        ASSERT_EQ(l.size(), 4 + c.cadrane.size());
        EXPECT_EQ(l[0].fel, "centru");
        EXPECT_EQ(l[0].ancora, A("{n}.cx", "{n}.cy"));
        EXPECT_EQ(l[1].ancora, A(NOD_A1[0], NOD_A1[1]));
        EXPECT_EQ(l[2].ancora, A(NOD_A2[0], NOD_A2[1]));
        EXPECT_EQ(l[3].ancora, A(MIJ_ARC[0], MIJ_ARC[1]));
        // Point of the circle in direction g, in degrees. Directions above 360 need no reduction
        // here, because sine and cosine repeat.
        auto pe = [&](double g) {
            return std::pair{5 + r * std::cos(g * M_PI / 180), -5 + r * std::sin(g * M_PI / 180)};
        };
        expect_loc(l[1], pe(c.a1).first, pe(c.a1).second);
        expect_loc(l[2], pe(c.a2).first, pe(c.a2).second);
        expect_loc(l[3], pe(c.mijloc).first, pe(c.mijloc).second);
        for (size_t k = 0; k < c.cadrane.size(); ++k) {
            const PunctPrindere& q = l[4 + k];
            EXPECT_EQ(q.fel, "quadrant");
            // 450 becomes 90 and then index 1, the top, so directions past a full turn find the
            // same anchor.
            const auto& [ax, ay] = CARD[(c.cadrane[k] % 360) / 90];
            EXPECT_EQ(q.ancora, A(ax, ay));
            expect_loc(q, pe(c.cadrane[k]).first, pe(c.cadrane[k]).second);
        }
    }
    // An elliptic arc puts its points on the ellipse.
    const Lista e = geometrie::puncte_prindere(
        "arc", {{"cx", 0}, {"cy", 0}, {"rx", 4}, {"ry", 2}, {"a1", 45}, {"a2", 135}});
    // Four fixed points and the one quadrant between 45 and 135. It lies at height ry = 2, not rx.
    ASSERT_EQ(e.size(), 5u);
    expect_loc(e[4], 0, 2);
}

TEST(Prinderi, LinieTextCota) {
    Lista l = geometrie::puncte_prindere("linie", {{"x1", 0}, {"y1", 0}, {"x2", 4}, {"y2", 2}});
    ASSERT_EQ(l.size(), 3u);
    EXPECT_EQ(l[0].ancora, A("{n}.x1", "{n}.y1"));
    EXPECT_EQ(l[1].ancora, A("{n}.x2", "{n}.y2"));
    EXPECT_EQ(l[2].ancora, A("({n}.x1 + {n}.x2)/2", "({n}.y1 + {n}.y2)/2"));
    expect_loc(l[2], 2, 1);

    l = geometrie::puncte_prindere("text", {{"x", 3}, {"y", 4}, {"h", 5}}, {}, false, "salut");
    ASSERT_EQ(l.size(), 1u);
    EXPECT_EQ(l[0], (PunctPrindere{"nod", 3, 4, A("{n}.x", "{n}.y")}));
    // The text itself has no influence: the point and its anchor come from x and y.
    EXPECT_EQ(l, geometrie::puncte_prindere("text", {{"x", 3}, {"y", 4}, {"h", 5}}));

    l = geometrie::puncte_prindere(
        "cota", {{"x1", 0}, {"y1", 0}, {"x2", 10}, {"y2", 3}, {"d", 5}, {"o", 0}});
    ASSERT_EQ(l.size(), 2u);
    // Both nodes of the dimension lie at y2 + d = 3 + 5 = 8 although the measured points differ in
    // height. Neither has an anchor.
    EXPECT_EQ(l[0], (PunctPrindere{"nod", 0, 8, std::nullopt}));
    EXPECT_EQ(l[1], (PunctPrindere{"nod", 10, 8, std::nullopt}));

    // An unknown kind gives an empty list, not an error.
    EXPECT_TRUE(geometrie::puncte_prindere("poza", {{"x", 1}}).empty());
}

using P3 = std::vector<Punct3>;
// Offset added to the vertices of the polyline tests, so a position read without it is off by a
// hundred or more.
const ValoriEvaluate ORIGINE{{"x", 100}, {"y", 200}};

// Shortest polylines: no vertex gives nothing even when closed, and one vertex gives its node.
// Closed, that single vertex also gets the middle of a segment from itself to itself, with vx1 on
// both sides of the formula. Vertices are numbered from 1 in the anchors.
TEST(Prinderi, PoliliniiScurte) {
    EXPECT_TRUE(geometrie::puncte_prindere("polilinie", ORIGINE, {}, true).empty());
    Lista l = geometrie::puncte_prindere("polilinie", ORIGINE, P3{{1, 2, 0}}, false);
    ASSERT_EQ(l.size(), 1u);
    EXPECT_EQ(l[0], (PunctPrindere{"nod", 101, 202, A("{n}.vx1", "{n}.vy1")}));
    l = geometrie::puncte_prindere("polilinie", ORIGINE, P3{{1, 2, 0}}, true);
    ASSERT_EQ(l.size(), 2u);
    EXPECT_EQ(l[1], (PunctPrindere{"mijloc", 101, 202,
                                   A("({n}.vx1 + {n}.vx1)/2", "({n}.vy1 + {n}.vy1)/2")}));
    // Coincident points: a straight segment has its middle, an arc nothing.
    l = geometrie::puncte_prindere("polilinie", ORIGINE, P3{{1, 2, 0}, {1, 2, 0.5}}, true);
    ASSERT_EQ(l.size(), 3u);
    EXPECT_EQ(l[2].ancora, A("({n}.vx1 + {n}.vx2)/2", "({n}.vy1 + {n}.vy2)/2"));
    // A bulge of exactly 1e-9 is neither straight nor an arc.
    l = geometrie::puncte_prindere("polilinie", ORIGINE, P3{{0, 0, 1e-9}, {4, 0, 0}}, false);
    EXPECT_EQ(l.size(), 2u);
}

// The third number of a vertex is the bulge of the segment that leaves it, so here 2 -> 3, 4 -> 5
// and 5 -> 1 are arcs. Each arc gives a middle and a centre next to each other, at indices 7, 9
// and 11 for the middles.
TEST(Prinderi, PolilinieCuArce) {
    // Five points, closed: straight middles first (closing one 5 -> 1), then arcs.
    const P3 p{{0, 0, 0}, {10, 0, 1}, {10, 10, 0}, {5, 15, 2}, {0, 10, 0.25}};
    const Lista l = geometrie::puncte_prindere("polilinie", ORIGINE, p, true);
    std::vector<QString> feluri;
    for (const auto& q : l)
        feluri.push_back(q.fel);
    EXPECT_EQ(feluri,
              (std::vector<QString>{"nod", "nod", "nod", "nod", "nod", "mijloc", "mijloc", "mijloc",
                                    "centru", "mijloc", "centru", "mijloc", "centru"}));
    EXPECT_EQ(l[4].ancora, A("{n}.vx5", "{n}.vy5"));
    EXPECT_EQ(l[5].ancora, A("({n}.vx1 + {n}.vx2)/2", "({n}.vy1 + {n}.vy2)/2"));
    EXPECT_EQ(l[6].ancora, A("({n}.vx3 + {n}.vx4)/2", "({n}.vy3 + {n}.vy4)/2"));
    // The open form drops the closing arc (5 -> 1) and keeps the others.
    EXPECT_EQ(geometrie::puncte_prindere("polilinie", ORIGINE, p, false).size(), l.size() - 2);

    // Half circle (10,0) -> (10,10), bulge 1: its middle is the sampled point
    // at or just past half the sweep, on the right of the chord.
    expect_loc(l[8], 110, 205);
    // The centre is (110, 205) and the exact middle is at angle 0. Sampling may overshoot it by up
    // to 5 degrees but must not fall short.
    const double unghi = std::atan2(l[7].y - 205, l[7].x - 110);
    EXPECT_NEAR(std::hypot(l[7].x - 110, l[7].y - 205), 5, 1e-9);
    EXPECT_GE(unghi, 0);
    EXPECT_LE(unghi, 5 * M_PI / 180);
    EXPECT_FALSE(l[7].ancora || l[8].ancora);
    // Bulge 2 from (5,15) to (0,10): the middle lies beyond the centre.
    const double c = std::hypot(5.0, 5.0);
    const double sag = c * 2 / 2;         // chord * |bulge| / 2
    // The chord's middle is (102.5, 212.5), and the sagitta equals the chord length, so the point
    // is moved by (-5, 5) to (97.5, 217.5).
    const double nx = -5 / c, ny = 5 / c; // right-hand normal of (-5, -5)
    expect_loc(l[9], 102.5 + nx * sag, 212.5 + ny * sag, 1e-9);
}

// A third number of 1e6 or -1e6 marks a control point, which is no node, though it still counts in
// the numbering: the nodes are vx1, vx4 and vx5. Middles follow the order of the segments here,
// curved and arc together.
TEST(Prinderi, PolilinieBezier) {
    // a0 c c a3 a4 c: closed by the trailing control.
    const P3 p{{0, 0, 0}, {0, 10, 1e6}, {10, 10, -1e6}, {10, 0, 0.5}, {5, -5, 0}, {0, -5, 1e6}};
    const Lista l = geometrie::puncte_prindere("polilinie", ORIGINE, p, false);
    ASSERT_EQ(l.size(), 3u + 1 + 2 + 1);
    EXPECT_EQ(l[0].ancora, A("{n}.vx1", "{n}.vy1"));
    EXPECT_EQ(l[1].ancora, A("{n}.vx4", "{n}.vy4"));
    EXPECT_EQ(l[2].ancora, A("{n}.vx5", "{n}.vy5"));
    // Cubic middle at t = 0.5: (p0 + 3c1 + 3c2 + p3)/8.
    EXPECT_EQ(l[3], (PunctPrindere{"mijloc", 105, 207.5, std::nullopt}));
    EXPECT_EQ(l[4].fel, "mijloc"); // arc 4 -> 5 middle, then its centre
    EXPECT_EQ(l[5].fel, "centru");
    EXPECT_FALSE(l[4].ancora);
    // Quadratic closing segment from (5,-5) through control (0,-5) to (0,0).
    const double ex = (5 + 2 * 0 + 0) / 4.0, ey = (-5 + 2 * -5 + 0) / 4.0;
    expect_loc(l[6], 100 + ex, 200 + ey, 1e-12);

    // Closed by its flag only: the straight closing segment gets no middle.
    const P3 q{{0, 0, 0}, {0, 10, 1e6}, {10, 10, 1e6}, {10, 0, 0}};
    EXPECT_EQ(geometrie::puncte_prindere("polilinie", ORIGINE, q, true).size(), 3u);
}

// A ring gives its nodes and the middle and centre of its arcs, but no middles for its straight
// sides: 3 + 2 here, after the 3 nodes and 3 middles of the outline. Ring points are shifted by
// the origin like the others and have no anchor.
TEST(Prinderi, Inele) {
    const std::vector<P3> inele{P3{{1, 1, 0}, {3, 1, 1}, {3, 3, 0}}};
    const P3 p{{0, 0, 0}, {10, 0, 0}, {10, 10, 0}};
    const Lista l = geometrie::puncte_prindere("polilinie", ORIGINE, p, true, "", inele);
    ASSERT_EQ(l.size(), 6u + 3 + 2);
    for (size_t k = 6; k < l.size(); ++k)
        EXPECT_FALSE(l[k].ancora);
    EXPECT_EQ(l[6], (PunctPrindere{"nod", 101, 201, std::nullopt}));
    EXPECT_EQ(l[9].fel, "mijloc");
    EXPECT_EQ(l[10].fel, "centru");
    // Rings of a Bezier polyline give nodes only.
    const P3 b{{0, 0, 0}, {5, 5, 1e6}, {10, 0, 0}};
    EXPECT_EQ(geometrie::puncte_prindere("polilinie", ORIGINE, b, false, "", inele).size(),
              2u + 1 + 3);
}

// The two fractions apply to the box's sides: 0.5 * 10 = 5 and 0.25 * 20 = 5.
TEST(Prinderi, AncoraCutiei) {
    const Punct2 p = geometrie::ancora({0, 0, 10, 20}, 0.5, 0.25);
    EXPECT_EQ(p, (Punct2{5, 5}));
}

} // namespace
