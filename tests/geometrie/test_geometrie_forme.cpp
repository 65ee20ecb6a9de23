/*
 * Checks the outlines and bounding boxes of drawn shapes, from reading radii and sizes up to the
 * final point lists. Shapes can pass through two forms: vertices whose third number describes the
 * edge that follows (0 for straight, a bulge for an arc) or marks a Bezier control point, then
 * plain points with the curves cut into segments. Vertex lists are compared exactly, while sampled
 * curves are mostly judged by area, length or their equation. Polyline boxes also go through a
 * shared memo, which their test empties first.
 */
#include "geometrie/geometrie.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

using namespace geometrie;

namespace {

constexpr double PI = std::numbers::pi;
constexpr double C = BEZ;
// Bulge of a quarter circle, tan(90 / 4 degrees) = sqrt(2) - 1. The full digits matter because the
// rings are compared with EXPECT_EQ.
const double B = 0.41421356237309503;

void aproape(Punct2 a, Punct2 b, double tol = 1e-9) {
    EXPECT_NEAR(a.x, b.x, tol);
    EXPECT_NEAR(a.y, b.y, tol);
}

void aproape_cutie(const Cutie& a, const Cutie& b, double tol = 1e-9) {
    for (size_t i = 0; i < 4; ++i)
        EXPECT_NEAR(a[i], b[i], tol) << i;
}

// Shoelace area of a ring given with or without its first point repeated.
double arie_inel(const Puncte& p) {
    double s = 0;
    for (size_t i = 0; i < p.size(); ++i) {
        // The index wraps round to close the ring. If the first point is already repeated at the
        // end, the wrapped pair is two equal points and adds nothing.
        const Punct2 a = p[i], b = p[(i + 1) % p.size()];
        s += a.x * b.y - b.x * a.y;
    }
    return s / 2;
}

double lungime(const Puncte& p) {
    double l = 0;
    for (size_t i = 1; i < p.size(); ++i)
        l += std::hypot(p[i].x - p[i - 1].x, p[i].y - p[i - 1].y);
    return l;
}

} // namespace

TEST(GeometrieForme, Constants) {
    EXPECT_EQ(RAZE_COLTURI(), (QStringList{"r1", "r2", "r3", "r4"}));
    EXPECT_EQ(ORIENT().chei(), (std::vector<QString>{"h", "v", "a", "u"}));
    EXPECT_EQ(ORIENT().valoare("u", -1), 3);
    // The angles are 5 and 0.5 degrees in radians; the point counts in the tests below follow from
    // the 5-degree step.
    EXPECT_DOUBLE_EQ(PAS_ARC, 0.08726646259971647);
    EXPECT_DOUBLE_EQ(PAS_ARC_MIN, 0.008726646259971648);
}

TEST(GeometrieForme, RadiiOfCirclesAndArcs) {
    // r serves both axes, and rx or ry overrides it by being present, not by being nonzero: rx 0
    // beside r 10 gives 0 and 10. Signs are dropped, and no radius at all means 0.
    const struct {
        ValoriEvaluate v;
        double rx, ry;
    } cazuri[] = {
        {{}, 0, 0},
        {{{"r", -4}}, 4, 4},
        {{{"r", -4}, {"rx", -3}}, 3, 4},
        {{{"r", 10}, {"rx", 0}}, 0, 10},
        {{{"r", 10}, {"ry", 5}}, 10, 5},
    };
    for (const auto& c : cazuri) {
        const Raze r = raze(c.v);
        EXPECT_EQ(r.rx, c.rx);
        EXPECT_EQ(r.ry, c.ry);
    }
}

TEST(GeometrieForme, RectangleNormalisingAndCornerRadii) {
    // A negative w moves x to the other edge, 100 - 100 = 0, and becomes a width of 100. The
    // radius is held to half the shorter side, min(100, 50) / 2 = 25.
    const Dreptunghi d = dreptunghi_norm({{"x", 100}, {"y", 0}, {"w", -100}, {"h", 50}, {"r", 30}});
    EXPECT_EQ(d.x, 0);
    EXPECT_EQ(d.w, 100);
    EXPECT_EQ(d.r, 25);
    EXPECT_EQ(dreptunghi_norm({{"x", 0}, {"y", 5}, {"w", 10}, {"h", -5}, {"r", -5}}).r, 0);
    EXPECT_EQ(dreptunghi_norm({{"x", 0}, {"y", 5}, {"w", 10}, {"h", -5}}).y, 0);

    using R = std::array<std::pair<QString, double>, 4>;
    const ValoriEvaluate baza{{"x", 0}, {"y", 0}, {"w", 100}, {"h", 50}};
    // Each corner reports the key its radius came from next to the value. Its own key wins
    // whenever present, even as 0, and the limits 0 and 25 apply to either source.
    const struct {
        const char* nume;
        ValoriEvaluate extra;
        R asteptat;
    } cazuri[] = {
        {"none", {}, R{{{"r", 0}, {"r", 0}, {"r", 0}, {"r", 0}}}},
        {"r1 only", {{"r1", 5}}, R{{{"r1", 5}, {"r", 0}, {"r", 0}, {"r", 0}}}},
        {"r1 = 0 wins over r",
         {{"r", 10}, {"r1", 0}},
         R{{{"r1", 0}, {"r", 10}, {"r", 10}, {"r", 10}}}},
        {"clamped each",
         {{"r", 30}, {"r3", 26}, {"r4", -2}},
         R{{{"r", 25}, {"r", 25}, {"r3", 25}, {"r4", 0}}}},
    };
    for (const auto& c : cazuri) {
        ValoriEvaluate v = baza;
        v.insert(c.extra);
        EXPECT_EQ(raze_dreptunghi(v), c.asteptat) << c.nume;
    }
    EXPECT_THROW(dreptunghi_norm({{"x", 0}, {"y", 0}, {"w", 1}}), EroareCheie);
    // Caught by hand because the test also reads which key the error names.
    try {
        raze_dreptunghi({{"x", 0}, {"y", 0}, {"h", 1}});
        FAIL();
    } catch (const EroareCheie& e) {
        EXPECT_EQ(e.camp(), "w");
    }
}

TEST(GeometrieForme, RectangleRings) {
    const ValoriEvaluate baza{{"x", 0}, {"y", 0}, {"w", 100}, {"h", 50}};
    // A sharp corner gives one vertex and a rounded one two, the first carrying the bulge B.
    // Corner r1 lies on the seam: the ring starts at (5, 0) and its last vertex (0, 5) arcs back
    // to that start. With r 25 on a height of 50 the vertical sides vanish, and the doubled
    // vertices such as (100, 25) are kept. A radius has to exceed 1e-9 to count as rounded.
    const struct {
        const char* nume;
        ValoriEvaluate extra;
        Varfuri asteptat;
    } cazuri[] = {
        {"sharp", {}, {{0, 0, 0}, {100, 0, 0}, {100, 50, 0}, {0, 50, 0}}},
        {"r1", {{"r1", 5}}, {{5, 0, 0}, {100, 0, 0}, {100, 50, 0}, {0, 50, 0}, {0, 5, B}}},
        {"r clamped",
         {{"r", 30}},
         {{25, 0, 0},
          {75, 0, B},
          {100, 25, 0},
          {100, 25, B},
          {75, 50, 0},
          {25, 50, B},
          {0, 25, 0},
          {0, 25, B}}},
        {"negative r", {{"r", -5}}, {{0, 0, 0}, {100, 0, 0}, {100, 50, 0}, {0, 50, 0}}},
        {"r1 = 0 with r",
         {{"r", 10}, {"r1", 0}},
         {{0, 0, 0}, {90, 0, B}, {100, 10, 0}, {100, 40, B}, {90, 50, 0}, {10, 50, B}, {0, 40, 0}}},
        {"1e-9 is sharp", {{"r2", 1e-9}}, {{0, 0, 0}, {100, 0, 0}, {100, 50, 0}, {0, 50, 0}}},
        {"2e-9 is rounded",
         {{"r2", 2e-9}},
         {{0, 0, 0}, {100 - 2e-9, 0, B}, {100, 2e-9, 0}, {100, 50, 0}, {0, 50, 0}}},
    };
    for (const auto& c : cazuri) {
        ValoriEvaluate v = baza;
        v.insert(c.extra);
        EXPECT_EQ(dreptunghi_varfuri(v), c.asteptat) << c.nume;
    }
    EXPECT_EQ(dreptunghi_varfuri({{"x", 100}, {"y", 0}, {"w", -100}, {"h", 50}}),
              dreptunghi_varfuri(baza));
    // A rectangle without size limits r to 0, so four coinciding sharp vertices remain.
    EXPECT_EQ(dreptunghi_varfuri({{"x", 3}, {"y", 3}, {"w", 0}, {"h", 0}, {"r", 4}}).size(), 4u);
}

TEST(GeometrieForme, PolylineVerticesAndFlatPoints) {
    const ValoriEvaluate v{{"x", 5}, {"y", 7}};
    EXPECT_EQ(polilinie_varfuri(v, {{0, 0, 0}, {1, 2, 0.5}}), (Varfuri{{5, 7, 0}, {6, 9, 0.5}}));
    const Varfuri curba{{0, 0, 0.5}, {10, 0, 0}, {12, 3, C}, {14, 3, C}, {16, 0, 0}};
    // The last argument keeps the Bezier control points. Without it they give way to points on the
    // curve, turning 5 vertices into 34, while the bulge of the first edge stays a bulge.
    const Varfuri brut = polilinie_varfuri(v, curba, true);
    ASSERT_EQ(brut.size(), 5u);
    EXPECT_EQ(brut[2], (Punct3{17, 10, C}));
    const Varfuri plat = polilinie_varfuri(v, curba);
    EXPECT_FALSE(are_bezier(plat));
    EXPECT_EQ(plat.size(), 1u + 32u + 1u);
    EXPECT_EQ(plat[0].b, 0.5);
    EXPECT_THROW(polilinie_varfuri({{"x", 1}}, {}), EroareCheie);

    EXPECT_TRUE(din_varfuri({}, true).empty());
    EXPECT_EQ(din_varfuri({{0, 0, 0}, {10, 0, 0}}, false), (Puncte{{0, 0}, {10, 0}}));
    EXPECT_EQ(din_varfuri({{0, 0, 0}, {10, 0, 0}}, true), (Puncte{{0, 0}, {10, 0}, {0, 0}}));
    EXPECT_EQ(din_varfuri({{3, 3, 0}}, false), (Puncte{{3, 3}}));
    EXPECT_EQ(din_varfuri({{3, 3, 0}}, true), (Puncte{{3, 3}, {3, 3}}));
    const Puncte semicerc = din_varfuri({{0, 0, 1}, {10, 0, 0}}, false);
    // 180 degrees in steps of 5 make 36, and one more segment makes 37 points after the starting
    // one.
    ASSERT_EQ(semicerc.size(), 1u + 37u);
    aproape(semicerc.back(), {10, 0});
    EXPECT_NEAR(lungime(semicerc), 5 * PI, 5 * PI * 1e-3);

    // Changing the returned points must not show up in a later call with the same vertices.
    Puncte a = din_varfuri({{0, 0, 1}, {10, 0, 0}}, false);
    a[0].x = 42;
    EXPECT_EQ(din_varfuri({{0, 0, 1}, {10, 0, 0}}, false), semicerc);
}

TEST(GeometrieForme, OutlinesOfEveryKind) {
    const ValoriEvaluate dr{{"x", 0}, {"y", 0}, {"w", 100}, {"h", 50}};
    EXPECT_EQ(contururi("dreptunghi", dr),
              (std::vector<Contur>{{{{0, 0}, {100, 0}, {100, 50}, {0, 50}, {0, 0}}, true}}));

    ValoriEvaluate r1 = dr;
    r1["r1"] = 5;
    const auto k = contururi("dreptunghi", r1);
    ASSERT_EQ(k.size(), 1u);
    EXPECT_EQ(k[0].puncte.front(), (Punct2{5, 0}));
    aproape(k[0].puncte.back(), {5, 0});
    // The rounded corner loses a 5 by 5 square and gets a quarter disc back. The tolerance is 0.02
    // times the perimeter of 300.
    EXPECT_NEAR(arie_inel(k[0].puncte), 5000 - 25 + 25 * PI / 4, 0.02 * 300);

    const auto cerc = contururi("cerc", {{"cx", 0}, {"cy", 0}, {"r", 10}});
    ASSERT_EQ(cerc.size(), 1u);
    EXPECT_TRUE(cerc[0].inchisa);
    // 72 steps plus one make 73 segments and, as the first point is not repeated, 73 points. The
    // closing edge is implied by inchisa, unlike the rectangle, which repeats its start.
    EXPECT_EQ(cerc[0].puncte.size(), 73u);
    EXPECT_EQ(cerc[0].puncte.front(), (Punct2{10, 0}));
    EXPECT_LT(cerc[0].puncte.back().y, 0);
    EXPECT_NEAR(arie_inel(cerc[0].puncte), PI * 100, 2 * PI * 10 * ABATERE_ARC);

    const auto elipsa = contururi("cerc", {{"cx", 0}, {"cy", 0}, {"r", 10}, {"ry", 5}});
    EXPECT_EQ(elipsa[0].puncte.front(), (Punct2{10, 0}));
    for (const Punct2& p : elipsa[0].puncte)
        EXPECT_NEAR(p.x * p.x / 100 + p.y * p.y / 25, 1, 1e-12);
    EXPECT_NEAR(arie_inel(elipsa[0].puncte), PI * 50, 0.5);

    // Equal angles mean a whole turn, not an empty arc. The outline is marked open and comes back
    // to its start, so it has one point more than the circle.
    const auto arc = contururi("arc", {{"cx", 0}, {"cy", 0}, {"r", 10}, {"a1", 30}, {"a2", 30}});
    ASSERT_EQ(arc.size(), 1u);
    EXPECT_FALSE(arc[0].inchisa);
    EXPECT_EQ(arc[0].puncte.size(), 74u);
    aproape(arc[0].puncte.front(), arc[0].puncte.back());
    EXPECT_NEAR(lungime(arc[0].puncte), 20 * PI, 20 * PI * 1e-3);

    EXPECT_EQ(contururi("linie", {{"x1", 1}, {"y1", 2}, {"x2", 3}, {"y2", 4}}),
              (std::vector<Contur>{{{{1, 2}, {3, 4}}, false}}));

    const ValoriEvaluate o{{"x", 10}, {"y", 0}};
    // Vertices and holes are both relative to x and y: the hole point (1, 1) becomes (11, 1). A
    // hole is closed and ends on its first point even when the polyline is open.
    const auto pl = contururi("polilinie", o, {{0, 0, 0}, {10, 0, 0}}, false, {},
                              {{{1, 1, 0}, {2, 1, 0}, {2, 2, 0}}});
    ASSERT_EQ(pl.size(), 2u);
    EXPECT_EQ(pl[0], (Contur{{{10, 0}, {20, 0}}, false}));
    EXPECT_EQ(pl[1], (Contur{{{11, 1}, {12, 1}, {12, 2}, {11, 1}}, true}));
    // No vertices still give one outline, so a caller must be ready for an empty point list.
    const auto gol = contururi("polilinie", o);
    ASSERT_EQ(gol.size(), 1u);
    EXPECT_TRUE(gol[0].puncte.empty());

    for (const char* tip : {"", "poza", "necunoscut"})
        EXPECT_TRUE(contururi(tip, {}).empty()) << tip;

    EXPECT_THROW(contururi("cerc", {{"cx", 0}}), EroareCheie);
    EXPECT_THROW(contururi("arc", {{"cx", 0}, {"cy", 0}, {"a1", 0}}), EroareCheie);
    EXPECT_THROW(contururi("linie", {{"x1", 0}, {"y1", 0}, {"x2", 0}}), EroareCheie);
}

TEST(GeometrieForme, OutlinesOfTextsAndDimensions) {
    const auto t = contururi("text", {{"x", 0}, {"y", 0}, {"h", 10}}, {}, false, "abc");
    ASSERT_EQ(t.size(), 1u);
    // The width of 18 is the estimate, so this test relies on no measuring hook being installed.
    // The four corners are not repeated although the outline is closed.
    EXPECT_EQ(t[0], (Contur{{{0, 0}, {18, 0}, {18, 10}, {0, 10}}, true}));

    const ValoriEvaluate cota{{"x1", 0}, {"y1", 0}, {"x2", 100}, {"y2", 20}, {"d", 10}, {"o", 0}};
    const auto c = contururi("cota", cota);
    ASSERT_EQ(c.size(), 4u);
    EXPECT_EQ(c[0], (Contur{{{0, 0}, {0, 30}}, false}));
    EXPECT_EQ(c[1], (Contur{{{100, 20}, {100, 30}}, false}));
    EXPECT_EQ(c[2], (Contur{{{0, 30}, {100, 30}}, false}));
    // No label was passed above, and an empty label takes the room of one character, hence the
    // same box as "0".
    const auto eticheta = cota_text_cutie(cota, "0");
    EXPECT_EQ(c[3], (Contur{Puncte(eticheta.begin(), eticheta.end()), true}));

    ValoriEvaluate unghi{{"x1", 0}, {"y1", 0},  {"x2", 10}, {"y2", 0},
                         {"x3", 0}, {"y3", 10}, {"d", 20},  {"o", 3}};
    const auto u = contururi("cota", unghi, {}, false, "90°");
    ASSERT_EQ(u.size(), 4u);
    EXPECT_EQ(u[2].puncte, cota_geometrie(unghi).arc);
    EXPECT_NEAR(lungime(u[2].puncte), 10 * PI, 1e-2);
}

TEST(GeometrieForme, BoxesOfEveryKind) {
    // A box is xmin, ymin, xmax, ymax. An arc counts the axis points inside its sweep: 0 to 180
    // passes 90 and so reaches y 10, though both ends are at y 0. The text entry has no label, so
    // it is one character 6 wide, which at 90 degrees stands upright to the left of its origin. An
    // unknown kind gives zeros whatever its keys.
    const struct {
        const char* nume;
        const char* tip;
        ValoriEvaluate v;
        Cutie asteptat;
    } cazuri[] = {
        {"rectangle", "dreptunghi", {{"x", 10}, {"y", 0}, {"w", -20}, {"h", 5}}, {-10, 0, 10, 5}},
        {"rounded rectangle",
         "dreptunghi",
         {{"x", 10}, {"y", 0}, {"w", -20}, {"h", 5}, {"r", 2}},
         {-10, 0, 10, 5}},
        {"circle", "cerc", {{"cx", 1}, {"cy", 1}, {"r", 5}}, {-4, -4, 6, 6}},
        {"ellipse", "cerc", {{"cx", 1}, {"cy", 1}, {"rx", 10}, {"ry", 5}}, {-9, -4, 11, 6}},
        {"arc 0-90",
         "arc",
         {{"cx", 0}, {"cy", 0}, {"r", 10}, {"a1", 0}, {"a2", 90}},
         {0, 0, 10, 10}},
        {"arc 0-180",
         "arc",
         {{"cx", 0}, {"cy", 0}, {"r", 10}, {"a1", 0}, {"a2", 180}},
         {-10, 0, 10, 10}},
        {"arc -180-0",
         "arc",
         {{"cx", 0}, {"cy", 0}, {"r", 10}, {"a1", -180}, {"a2", 0}},
         {-10, -10, 10, 0}},
        {"arc whole",
         "arc",
         {{"cx", 0}, {"cy", 0}, {"r", 10}, {"a1", 45}, {"a2", 45}},
         {-10, -10, 10, 10}},
        {"line", "linie", {{"x1", 5}, {"y1", 5}, {"x2", -5}, {"y2", 2}}, {-5, 2, 5, 5}},
        {"text", "text", {{"x", 0}, {"y", 0}, {"h", 10}, {"a", 90}}, {-10, 0, 0, 0.6 * 10}},
        {"unknown kind", "necunoscut", {{"x", 3}}, {0, 0, 0, 0}},
    };
    for (const auto& c : cazuri)
        aproape_cutie(cutie(c.tip, c.v), c.asteptat, 1e-9);
}

TEST(GeometrieForme, PolylineBoxesUseExactArcExtremesAndIgnorePosition) {
    goleste_memo();
    const ValoriEvaluate zero{{"x", 0}, {"y", 0}};
    // A positive bulge runs counterclockwise: from (0, 0) to (10, 0) the semicircle of radius 5
    // hangs below the chord, down to y -5. The reversed pair bulges upwards.
    aproape_cutie(cutie("polilinie", zero, {{0, 0, 1}, {10, 0, 0}}), {0, -5, 10, 0});
    aproape_cutie(cutie("polilinie", zero, {{10, 0, 1}, {0, 0, 0}}), {0, 0, 10, 5});
    // Both shapes above have been looked up by now. The same vertices at another position must not
    // add an entry, so the position may not become part of what the memo remembers.
    const size_t intrari = marime_memo();
    aproape_cutie(cutie("polilinie", {{"x", 100}, {"y", 50}}, {{10, 0, 1}, {0, 0, 0}}),
                  {100, 50, 110, 55});
    EXPECT_EQ(marime_memo(), intrari);

    // The closing arc counts only when the polyline is closed.
    const Varfuri inchidere{{0, 0, 0}, {10, 0, 0}, {10, 10, 1}};
    aproape_cutie(cutie("polilinie", zero, inchidere, false), {0, 0, 10, 10});
    // The closing edge from (10, 10) to (0, 0) is a semicircle around (5, 5) with radius 5 *
    // sqrt(2), bulging to the upper left; that moves xmin and ymax only.
    aproape_cutie(cutie("polilinie", zero, inchidere, true),
                  {5 - 5 * std::sqrt(2.0), 0, 10, 5 + 5 * std::sqrt(2.0)});

    // Holes count; a Bezier counts by its curve, not its control points.
    aproape_cutie(cutie("polilinie", zero, {{0, 0, 0}, {1, 0, 0}}, false, {},
                        {{{-3, -3, 0}, {-2, -3, 0}, {-2, -2, 0}}}),
                  {-3, -3, 1, 0});
    // The control points are at y 4, but the curve peaks at (3 * 4 + 3 * 4) / 8 = 3. Samples may
    // fall just short of the peak and must not pass it.
    const Cutie b = cutie("polilinie", zero, {{0, 0, 0}, {1, 4, C}, {2, 4, C}, {3, 0, 0}});
    EXPECT_NEAR(b[3], 3.0, 1e-2);
    EXPECT_LT(b[3], 3.0 + 1e-12);

    aproape_cutie(cutie("polilinie", {{"x", 4}, {"y", 6}}), {4, 6, 4, 6});
    EXPECT_THROW(cutie("polilinie", {{"x", 4}}), EroareCheie);
}
