/*
 * Checks plane geometry against values worked by hand, against GEOS and against circle equations:
 * projections, segment crossings, tangents, and circles met by lines or by each other. The later
 * tests follow one path: curves are flattened into chords, the chords are crossed as segments, and
 * a crossing is then moved onto the circles the chords stand for. Result lists are compared
 * position by position, so the order in which points come back is part of what is fixed here. The
 * random cases use fixed seeds.
 */
#include "geometrie/geometrie.h"
#include "geometrie/geos.h"

#include <cmath>
#include <gtest/gtest.h>
#include <random>

using geometrie::Cerc;

namespace {

// The tolerance holds for each coordinate on its own, so a point may lie up to tol·√2 away and
// still pass.
void expect_punct(Punct2 p, Punct2 q, double tol = 1e-9) {
    EXPECT_NEAR(p.x, q.x, tol);
    EXPECT_NEAR(p.y, q.y, tol);
}

// Order counts, and so do repeats: a tangency is expected as the same point twice. The size is
// asserted before any indexing; a mismatch leaves this helper only, and the calling test goes on.
void expect_puncte(const std::vector<Punct2>& p, const std::vector<Punct2>& q, double tol = 1e-9) {
    ASSERT_EQ(p.size(), q.size());
    for (size_t k = 0; k < p.size(); ++k)
        expect_punct(p[k], q[k], tol);
}

TEST(Intersectii, ProiectieSiDistanta) {
    // A segment of no length projects everything onto its one point, with t = 0 instead of a
    // division by zero.
    const auto p = geometrie::proiectie(7, -2, {3, 4}, {3, 4});
    EXPECT_EQ(p.x, 3);
    EXPECT_EQ(p.y, 4);
    EXPECT_EQ(p.t, 0);
    // t is the fraction of the way from a to b and is not clamped: 15 along a length of 10 gives
    // 1.5, and a point before a gives a negative t. The distance below does stop at the ends, so
    // the same point is 5 from b, not 0 from the line.
    const auto q = geometrie::proiectie(15, 0, {0, 0}, {10, 0});
    EXPECT_EQ(q.x, 15);
    EXPECT_EQ(q.y, 0);
    EXPECT_EQ(q.t, 1.5);
    EXPECT_EQ(geometrie::proiectie(-5, 3, {0, 0}, {10, 0}).t, -0.5);

    struct Caz {
        Punct2 p, a, b;
        double d;
    };
    const Caz cazuri[] = {
        {{15, 0}, {0, 0}, {10, 0}, 5},
        {{5, 3}, {0, 0}, {10, 0}, 3},
        {{-3, -4}, {0, 0}, {10, 0}, 5},
        {{3, 4}, {0, 0}, {1e-7, 0}, 5}, // too short: the distance to a
    };
    for (const Caz& c : cazuri)
        EXPECT_DOUBLE_EQ(geometrie::dist_segment(c.p.x, c.p.y, c.a, c.b), c.d);
}

TEST(Intersectii, Segmente) {
    struct Caz {
        Punct2 a, b, c, d;
        std::optional<Punct2> r;
    };
    // A meeting at an end counts; parallel segments and overlaps on one line give no point. The
    // ends have a small slack: 5e-9 past an end of a segment 10 long is still a crossing, 1e-4
    // past is not. The point accepted there is not pulled back to the end, which the 1e-12
    // tolerance below can tell apart.
    const Caz cazuri[] = {
        {{0, 0}, {10, 0}, {5, -5}, {5, 5}, Punct2{5, 0}},
        {{0, 0}, {10, 0}, {10, 0}, {10, 5}, Punct2{10, 0}},
        {{0, 0}, {10, 0}, {0, 1}, {10, 1}, std::nullopt},
        {{0, 0}, {10, 0}, {5, 0}, {15, 0}, std::nullopt},
        {{0, 0}, {10, 0}, {15, -5}, {15, 5}, std::nullopt},
        {{0, 0}, {10, 10}, {0, 10}, {10, 0}, Punct2{5, 5}},
        {{0, 0}, {10, 0}, {10.000000005, -1}, {10.000000005, 1}, Punct2{10.000000005, 0}},
        {{0, 0}, {10, 0}, {10.0001, -1}, {10.0001, 1}, std::nullopt},
    };
    for (const Caz& c : cazuri) {
        // Both sides must agree on whether there is a point before either is read, so *c.r holds a
        // value whenever r does.
        const auto r = geometrie::intersectie(c.a, c.b, c.c, c.d);
        ASSERT_EQ(r.has_value(), c.r.has_value()) << c.c.x;
        if (r) expect_punct(*r, *c.r, 1e-12);
    }
}

TEST(Intersectii, SegmenteAleatoareCaGeos) {
    std::mt19937 g(3);
    std::uniform_real_distribution<double> u(-100, 100);
    int gasite = 0;
    for (int k = 0; k < 2000; ++k) {
        // Braces evaluate their values left to right, so the coordinates are drawn in a fixed
        // order.
        const Punct2 a{u(g), u(g)}, b{u(g), u(g)}, c{u(g), u(g)}, d{u(g), u(g)};
        const auto r = geometrie::intersectie(a, b, c, d);
        geos::Geometrie la = geos::linie({a, b}), lb = geos::linie({c, d});
        const QList<Punct2> x = geos::coordonate(geos::intersectie(la.get(), lb.get()).get());
        ASSERT_EQ(r.has_value(), !x.isEmpty()) << k;
        if (r) {
            expect_punct(*r, x[0], 1e-9);
            ++gasite;
        }
    }
    // Without this, two sides that found nothing in every round would agree and pass.
    EXPECT_GT(gasite, 100);
}

TEST(Intersectii, Tangente) {
    // The distance is d = 10 and r = 5, so the tangent points lie r²/d = 2.5 along the axis and
    // r·√(d² − r²)/d = 5·√75/10 ≈ 4.33 to either side, the upper one first.
    const auto t = geometrie::tangente(10, 0, 0, 0, 5);
    expect_puncte(t, {{2.5, 5 * std::sqrt(3.0) / 2}, {2.5, -5 * std::sqrt(3.0) / 2}});
    // Each tangent point is perpendicular to the radius.
    for (const Punct2& p : t)
        EXPECT_NEAR(p.x * (10 - p.x) + p.y * (0 - p.y), 0, 1e-12);
    // A point 1e-9 outside the circle is treated as on it and has no tangents, like one inside; at
    // 1e-6 there are two. A radius of zero is not an empty case: both tangent points are the
    // centre.
    EXPECT_TRUE(geometrie::tangente(5 + 1e-9, 0, 0, 0, 5).empty());
    EXPECT_TRUE(geometrie::tangente(1, 1, 0, 0, 5).empty());
    EXPECT_EQ(geometrie::tangente(5 + 1e-6, 0, 0, 0, 5).size(), 2u);
    expect_puncte(geometrie::tangente(3, 4, 1, 1, 0), {{1, 1}, {1, 1}});
}

TEST(Intersectii, CercurileFormelor) {
    using V = std::vector<Cerc>;
    using P3 = std::vector<Punct3>;
    // The sign of the radius is dropped. A shape given by rx and ry yields no circle, while an arc
    // yields its whole circle, whatever its angles.
    EXPECT_EQ(geometrie::cercuri_forma("cerc", {{"cx", 1}, {"cy", 2}, {"r", 5}}), (V{{1, 2, 5}}));
    EXPECT_EQ(geometrie::cercuri_forma("cerc", {{"cx", 1}, {"cy", 2}, {"r", -5}}), (V{{1, 2, 5}}));
    EXPECT_TRUE(
        geometrie::cercuri_forma("cerc", {{"cx", 1}, {"cy", 2}, {"rx", 5}, {"ry", 3}}).empty());
    EXPECT_EQ(
        geometrie::cercuri_forma("arc", {{"cx", 0}, {"cy", 0}, {"r", 4}, {"a1", 10}, {"a2", 20}}),
        (V{{0, 0, 4}}));
    EXPECT_TRUE(geometrie::cercuri_forma("linie", {{"x1", 0}, {"x2", 5}}).empty());
    EXPECT_TRUE(geometrie::cercuri_forma("text", {{"x", 0}}).empty());

    const ValoriEvaluate o{{"x", 0}, {"y", 0}};
    // The third number of a vertex bends the side that starts there. Here 1 makes a half circle
    // from (10, 0) to (10, 10): centre at the middle, (10, 5), radius 5.
    auto c = geometrie::cercuri_forma("polilinie", o, P3{{0, 0, 0}, {10, 0, 1}, {10, 10, 0}}, true);
    ASSERT_EQ(c.size(), 1u);
    EXPECT_NEAR(c[0].cx, 10, 1e-12);
    EXPECT_NEAR(c[0].cy, 5, 1e-12);
    EXPECT_NEAR(c[0].r, 5, 1e-12);
    // The last vertex's bend matters only when the outline is closed, since only then does a side
    // run from it back to the first. A lone vertex has no side even when closed.
    EXPECT_TRUE(geometrie::cercuri_forma("polilinie", o, P3{{0, 0, 0}, {10, 0, 1}}, false).empty());
    EXPECT_EQ(geometrie::cercuri_forma("polilinie", o, P3{{0, 0, 0}, {10, 0, 1}}, true).size(), 1u);
    EXPECT_TRUE(geometrie::cercuri_forma("polilinie", o, P3{{3, 3, 1}}, true).empty());
    // A segment of zero length is no circle.
    EXPECT_TRUE(
        geometrie::cercuri_forma("polilinie", o, P3{{1, 1, 0.5}, {1, 1, 0}}, false).empty());

    // Each corner circle sits r in from both sides: 10 − 2 = 8 and 6 − 2 = 4 give the centres,
    // starting at (w − r, r) and ending at (r, r). Without r the corners are sharp and there are
    // no circles.
    c = geometrie::cercuri_forma("dreptunghi", {{"x", 0}, {"y", 0}, {"w", 10}, {"h", 6}, {"r", 2}});
    const V asteptat{{8, 2, 2}, {8, 4, 2}, {2, 4, 2}, {2, 2, 2}};
    ASSERT_EQ(c.size(), 4u);
    for (size_t k = 0; k < 4; ++k) {
        EXPECT_NEAR(c[k].cx, asteptat[k].cx, 1e-9);
        EXPECT_NEAR(c[k].cy, asteptat[k].cy, 1e-9);
        EXPECT_NEAR(c[k].r, asteptat[k].r, 1e-9);
    }
    EXPECT_TRUE(
        geometrie::cercuri_forma("dreptunghi", {{"x", 0}, {"y", 0}, {"w", 10}, {"h", 6}}).empty());
}

TEST(Intersectii, LinieCerc) {
    const Cerc c{0, 0, 5};
    // The point further along the direction from the first point to the second comes first, so
    // swapping the two swaps the result. A tangent line gives its point twice, and two equal
    // points define no line and give nothing.
    expect_puncte(geometrie::_linie_cerc({-10, 0}, {10, 0}, c), {{5, 0}, {-5, 0}});
    expect_puncte(geometrie::_linie_cerc({10, 0}, {-10, 0}, c), {{-5, 0}, {5, 0}});
    expect_puncte(geometrie::_linie_cerc({0, 5}, {1, 5}, c), {{0, 5}, {0, 5}});
    EXPECT_TRUE(geometrie::_linie_cerc({0, 6}, {1, 6}, c).empty());
    EXPECT_TRUE(geometrie::_linie_cerc({2, 2}, {2, 2}, c).empty());
    // Beyond the segment's ends still counts: the line is unbounded.
    expect_puncte(geometrie::_linie_cerc({-1, 3}, {1, 3}, c), {{4, 3}, {-4, 3}});
}

TEST(Intersectii, CercCerc) {
    // The centres are 8 apart, so the points lie 4 along and √(25 − 16) = 3 to each side, first
    // the one to the right when looking from the first centre to the second. Equal circles, one
    // wholly inside the other, and circles too far apart all give an empty list.
    expect_puncte(geometrie::_cerc_cerc({0, 0, 5}, {8, 0, 5}), {{4, -3}, {4, 3}});
    expect_puncte(geometrie::_cerc_cerc({0, 0, 5}, {10, 0, 5}), {{5, 0}, {5, 0}});
    EXPECT_TRUE(geometrie::_cerc_cerc({0, 0, 5}, {0, 0, 5}).empty());
    EXPECT_TRUE(geometrie::_cerc_cerc({0, 0, 5}, {1, 0, 1}).empty());
    EXPECT_TRUE(geometrie::_cerc_cerc({0, 0, 5}, {20, 0, 5}).empty());
    // Inside and touching from within.
    expect_puncte(geometrie::_cerc_cerc({0, 0, 5}, {2, 0, 3}), {{5, 0}, {5, 0}});
    // Arbitrary circles: both points lie on both circles.
    std::mt19937 g(5);
    std::uniform_real_distribution<double> u(-20, 20), r(1, 15);
    for (int k = 0; k < 500; ++k) {
        const Cerc a{u(g), u(g), r(g)}, b{u(g), u(g), r(g)};
        for (const Punct2& p : geometrie::_cerc_cerc(a, b)) {
            EXPECT_NEAR(std::hypot(p.x - a.cx, p.y - a.cy), a.r, 1e-6);
            EXPECT_NEAR(std::hypot(p.x - b.cx, p.y - b.cy), b.r, 1e-6);
        }
    }
}

TEST(Intersectii, Rafinare) {
    const geometrie::SegmentDrept ox{{-10, 0}, {10, 0}}, alt{{4, -1}, {6, 1}};
    const Punct2 p{4.9, 0.1};
    // With no circle on either side the point comes back untouched, although the two segments
    // cross at (5, 0).
    EXPECT_EQ(geometrie::rafineaza_intersectie(p, alt, std::nullopt, ox, std::nullopt), p);
    // A segment that has a circle is replaced by it, so only ox's line meets the circle here, at
    // (5, 0) and (−5, 0), and the one nearer p wins. The next call swaps the sides and must give
    // the same.
    expect_punct(geometrie::rafineaza_intersectie(p, alt, Cerc{0, 0, 5}, ox, std::nullopt), {5, 0});
    expect_punct(geometrie::rafineaza_intersectie(p, ox, std::nullopt, alt, Cerc{0, 0, 5}), {5, 0});
    // Nearest of the two, however far.
    expect_punct(geometrie::rafineaza_intersectie({-100, 7}, alt, Cerc{0, 0, 5}, ox, std::nullopt),
                 {-5, 0});
    // Circles 20 apart with radii of 5 do not meet, so there is nothing to move to and p is kept.
    EXPECT_EQ(geometrie::rafineaza_intersectie(p, alt, Cerc{0, 0, 5}, ox, Cerc{20, 0, 5}), p);
    expect_punct(geometrie::rafineaza_intersectie(p, alt, Cerc{0, 0, 5}, ox, Cerc{10, 0, 5}),
                 {5, 0});
    // Two arcs crossing: the exact point beats the chords' crossing.
    expect_punct(
        geometrie::rafineaza_intersectie({4.01, 2.98}, alt, Cerc{0, 0, 5}, ox, Cerc{8, 0, 5}),
        {4, 3});
}

// Flattened arcs crossed chord by chord, then refined, land on the exact
// crossing of the circles behind them.
TEST(Intersectii, ArceAplatizateRafinate) {
    const Cerc a{0, 0, 50}, b{60, 10, 40};
    auto coarda = [](const Cerc& c, double g0, double g1, int n) {
        std::vector<Punct2> r;
        for (int k = 0; k <= n; ++k) {
            const double t = (g0 + (g1 - g0) * k / n) * M_PI / 180;
            r.push_back({c.cx + c.r * std::cos(t), c.cy + c.r * std::sin(t)});
        }
        return r;
    };
    // Both arcs are cut into steps of 2.5°, so a chord strays from its arc by at most r·(1 − cos
    // 1.25°), about 0.012 for the radius of 50.
    const auto pa = coarda(a, -60, 60, 48), pb = coarda(b, 100, 260, 64);
    const auto exact = geometrie::_cerc_cerc(a, b);
    ASSERT_EQ(exact.size(), 2u);
    int gasite = 0;
    for (size_t i = 0; i + 1 < pa.size(); ++i)
        for (size_t j = 0; j + 1 < pb.size(); ++j) {
            const auto p = geometrie::intersectie(pa[i], pa[i + 1], pb[j], pb[j + 1]);
            if (!p) continue;
            const Punct2 q =
                geometrie::rafineaza_intersectie(*p, {pa[i], pa[i + 1]}, a, {pb[j], pb[j + 1]}, b);
            const double d0 = std::hypot(q.x - exact[0].x, q.y - exact[0].y);
            const double d1 = std::hypot(q.x - exact[1].x, q.y - exact[1].y);
            EXPECT_LT(std::min(d0, d1), 1e-9);
            // The raw chord crossing must be measurably off, or the check above would pass without
            // the refinement doing anything.
            EXPECT_GT(std::min(std::hypot(p->x - exact[0].x, p->y - exact[0].y),
                               std::hypot(p->x - exact[1].x, p->y - exact[1].y)),
                      1e-6);
            ++gasite;
        }
    // Segment ends count as crossings, so a crossing at a vertex shared by two chords would be
    // found twice; these circles meet between vertices.
    EXPECT_EQ(gasite, 2);
}

// A flattened Bezier curve crossed with a line: the crossing lies on the
// true curve within the flattening's sagitta.
TEST(Intersectii, BezierCuLinie) {
    const Punct2 p0{0, 0}, c1{0, 10}, c2{10, 10}, p3{10, 0};
    std::vector<Punct2> curba;
    for (int k = 0; k <= 32; ++k)
        curba.push_back(geometrie::bezier(p0, c1, c2, p3, k / 32.0));
    // The horizontal y = 5 crosses where 3t(1-t)*10 = 5.
    const double t = (1 - std::sqrt(1 - 4.0 / 6)) / 2;
    const Punct2 exact = geometrie::bezier(p0, c1, c2, p3, t);
    std::vector<Punct2> gasite;
    for (size_t i = 0; i + 1 < curba.size(); ++i)
        if (auto p = geometrie::intersectie(curba[i], curba[i + 1], {-5, 5}, {15, 5}))
            gasite.push_back(*p);
    // The chords run in order of growing t, so the left crossing is found first. Only x carries
    // the flattening's error, hence its wide tolerance; y is fixed by the horizontal line.
    ASSERT_EQ(gasite.size(), 2u);
    EXPECT_NEAR(gasite[0].x, exact.x, 1e-2);
    EXPECT_NEAR(gasite[1].x, 10 - exact.x, 1e-2);
    EXPECT_NEAR(gasite[0].y, 5, 1e-12);
}

} // namespace
