#include "geometrie/geometrie.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <numbers>
#include <utility>

using namespace geometrie;

namespace {

constexpr double PI = std::numbers::pi;
constexpr double INF = std::numeric_limits<double>::infinity();
constexpr double NaN = std::numeric_limits<double>::quiet_NaN();
const double B90 = std::tan(PI / 8); // a quarter circle

double grade(double r) {
    return r * 180 / PI;
}
double rad(double g) {
    return g * (PI / 180.0);
}

void aproape(Punct2 a, Punct2 b, double tol = 1e-9) {
    EXPECT_NEAR(a.x, b.x, tol);
    EXPECT_NEAR(a.y, b.y, tol);
}

Cutie cutie_din(const Puncte& p) {
    Cutie c{INF, INF, -INF, -INF};
    for (const Punct2& q : p)
        c = {std::min(c[0], q.x), std::min(c[1], q.y), std::max(c[2], q.x), std::max(c[3], q.y)};
    return c;
}

} // namespace

TEST(GeometrieArce, StepFollowsTheChordRule) {
    const struct {
        double r;
        double grade;
    } cazuri[] = {{0, 5},         {0.02, 5},    {10, 5},       {21, 5},
                  {-21, 5},       {50, 3.2412}, {-50, 3.2412}, {100, 2.2919},
                  {1000, 0.7247}, {2200, 0.5},  {INF, 0.5}};
    for (const auto& c : cazuri)
        EXPECT_NEAR(grade(pas_arc(c.r)), c.grade, 5e-5) << c.r;
    EXPECT_EQ(pas_arc(0), PAS_ARC);
    EXPECT_EQ(pas_arc(5000), PAS_ARC_MIN);
    // Within the clamped range the chord lies ABATERE_ARC from the arc.
    for (double r : {25.0, 50.0, 300.0, 2000.0})
        EXPECT_NEAR(r * (1 - std::cos(pas_arc(r) / 2)), ABATERE_ARC, 1e-12) << r;
    EXPECT_TRUE(std::isfinite(pas_arc(NaN)));
}

TEST(GeometrieArce, ArcSampleCounts) {
    const struct {
        double r, a1, a2;
        std::optional<double> ry;
        size_t puncte;
    } cazuri[] = {
        {10, 0, 90, {}, 20},    // quarter, 5 degree steps
        {10, 30, 30, {}, 74},   // equal angles: a whole turn
        {10, 350, 10, {}, 5},   // crosses 0; 20/5 falls just below 4
        {10, 0, 360, 5, 74},    // ellipse, stepped for the larger radius
        {10, 0, 1, {}, 3},      // at least two segments
        {10, 0, 720, {}, 74},   // an end more than a turn further: one turn
        {10, 90, -270, {}, 74}, // whole turns added until a2 > a1
        {0, 0, 90, {}, 20},     // zero radius: copies of the centre
    };
    for (const auto& c : cazuri) {
        const Puncte p = arc_puncte(1, 2, c.r, c.a1, c.a2, c.ry);
        EXPECT_EQ(p.size(), c.puncte) << c.a1 << " " << c.a2;
    }
    const Puncte q = arc_puncte(0, 0, 10, 0, 90);
    aproape(q.front(), {10, 0});
    aproape(q.back(), {0, 10});
    const Puncte tura = arc_puncte(0, 0, 10, 30, 30);
    aproape(tura.front(), tura.back());
    const Puncte trece = arc_puncte(0, 0, 10, 350, 10);
    aproape(trece[0], {10 * std::cos(350 * PI / 180), 10 * std::sin(350 * PI / 180)});
    aproape(trece.back(), {10 * std::cos(10 * PI / 180), 10 * std::sin(10 * PI / 180)});
    for (const Punct2& p : arc_puncte(0, 0, 0, 0, 90))
        EXPECT_EQ(p, (Punct2{0, 0}));
    for (const Punct2& p : arc_puncte(0, 0, 10, 0, 360, 5))
        EXPECT_NEAR(p.x * p.x / 100 + p.y * p.y / 25, 1.0, 1e-12);
}

TEST(GeometrieArce, ArcSamplingIsBoundedForAbsurdAngles) {
    EXPECT_TRUE(arc_puncte(0, 0, 10, NaN, 90).empty());
    EXPECT_TRUE(arc_puncte(0, 0, 10, 0, INF).empty());
    EXPECT_TRUE(arc_puncte(0, 0, 10, -INF, 0).empty());
    // Whole turns far away are added at once: 0 becomes the first whole turn
    // after 1e6 degrees, an arc of 80 degrees.
    const Puncte departe = arc_puncte(0, 0, 10, 1e6, 0);
    EXPECT_GE(departe.size(), 17u);
    EXPECT_LE(departe.size(), 18u);
    aproape(departe.front(), {10 * std::cos(280 * PI / 180), 10 * std::sin(280 * PI / 180)}, 1e-6);
    aproape(departe.back(), {10, 0}, 1e-6);
    // A huge sweep is capped instead of exhausting memory.
    EXPECT_LE(arc_puncte(0, 0, 10, 0, 1e12).size(), 100001u);
}

// Angles so large that a whole turn no longer changes them: the arc runs
// from the angle the start value names (its exact remainder by 360) to the
// first end after it, as it does for small values.
TEST(GeometrieArce, HugeAnglesNameTheirExactRemainder) {
    const struct {
        double a1, a2, start, sweep;
    } cazuri[] = {
        {1e19, 0, 280, 80},
        {1e300, 5, 0, 5},
        {1e19, 1e19, 280, 360},
        {4.7e18, 0, 200, 160},
        {0, -1e19, 0, 80},
        {1e308, -1e308, 296, 128},
        {-1e19, -1e19, 80, 360},
        // More than a turn: one turn.
        {1e19, 1e19 + 4096, 280, 360},
        {0, 1e19, 0, 360},
        {0, 1e12, 0, 360},
    };
    for (const auto& c : cazuri) {
        const Puncte p = arc_puncte(0, 0, 10, c.a1, c.a2);
        ASSERT_GE(p.size(), 3u) << c.a1 << " " << c.a2;
        const double t = c.start * PI / 180;
        aproape(p.front(), {10 * std::cos(t), 10 * std::sin(t)}, 1e-9);
        // The sweep as the turning of the samples, each step forwards.
        double s = 0;
        for (size_t k = 1; k < p.size(); ++k) {
            const double d = std::atan2(p[k].y, p[k].x) - std::atan2(p[k - 1].y, p[k - 1].x);
            const double pas = std::remainder(d, 2 * PI);
            EXPECT_GT(pas, 0) << c.a1 << " " << c.a2 << " at " << k;
            s += pas;
        }
        EXPECT_NEAR(grade(s), c.sweep, 1e-6) << c.a1 << " " << c.a2;
    }
}

TEST(GeometrieArce, EndsAreRaisedByWholeTurnsInBoundedTime) {
    const struct {
        double a1, a2, tura, asteptat;
    } cazuri[] = {
        {350, 10, 360, 370},         {30, 30, 360, 390},    {0, 450, 360, 450},
        {90, -270, 360, 450},        {10, -3590, 360, 370}, {1e6, 0, 360, 1000080},
        {1e8, -1e8, 360, 100000160}, {NaN, 0, 360, NaN},    {0, INF, 360, NaN},
        {-INF, 0, 360, NaN},         {1e300, 0, 360, NaN},  {1e19, 1e19, 360, NaN},
    };
    for (const auto& c : cazuri) {
        const double r = peste(c.a1, c.a2, c.tura);
        if (std::isnan(c.asteptat))
            EXPECT_TRUE(std::isnan(r)) << c.a1 << " " << c.a2;
        else
            EXPECT_EQ(r, c.asteptat) << c.a1 << " " << c.a2;
    }
    // A few turns are added one at a time, as the outlines always had them.
    for (const auto& [a1, a2] : {std::pair{350.0, 10.0}, {1.5, -20.25}, {0.7, 0.7}}) {
        double unu = rad(a2);
        while (unu <= rad(a1))
            unu += 2 * PI;
        EXPECT_EQ(peste(rad(a1), rad(a2), 2 * PI), unu) << a1 << " " << a2;
    }
    // Below a billion degrees and within a turn the angles stay as they are,
    // to the bit; an end more than a turn on is one turn on.
    for (const auto& [a1, a2] : {std::pair{350.0, 10.0},
                                 {-9e8, -9e8 + 360},
                                 {0.1, -0.2},
                                 {NaN, 5.0},
                                 {INF, 0.0},
                                 {0.0, INF}}) {
        const UnghiuriArc u = unghiuri_mici(a1, a2);
        EXPECT_EQ(std::bit_cast<uint64_t>(u.a1), std::bit_cast<uint64_t>(a1));
        EXPECT_EQ(std::bit_cast<uint64_t>(u.a2), std::bit_cast<uint64_t>(a2));
    }
    for (const auto& [a1, a2] : {std::pair{-9e8, 9e8}, {0.0, 608.0}, {10.0, 370.5}}) {
        const UnghiuriArc u = unghiuri_mici(a1, a2);
        EXPECT_EQ(u.a1, a1);
        EXPECT_EQ(u.a2, a1 + 360) << a1 << " " << a2;
    }
}

TEST(GeometrieArce, BulgeArcRecords) {
    const struct {
        double b;
        ArcBulge asteptat;
    } cazuri[] = {
        {0.41421356237309503, {5, 5, 7.0710678118654755, -135, -45}},
        {-0.41421356237309503, {5, -5, 7.0710678118654755, 45, 135}},
        {2, {5, -3.75, 6.25, 143.13010235415598, 36.86989764584402}},
    };
    for (const auto& c : cazuri) {
        const ArcBulge a = _bulge_arc({0, 0}, {10, 0}, c.b);
        EXPECT_NEAR(a.cx, c.asteptat.cx, 1e-9) << c.b;
        EXPECT_NEAR(a.cy, c.asteptat.cy, 1e-9) << c.b;
        EXPECT_NEAR(a.r, c.asteptat.r, 1e-9) << c.b;
        EXPECT_NEAR(a.a1, c.asteptat.a1, 1e-9) << c.b;
        EXPECT_NEAR(a.a2, c.asteptat.a2, 1e-9) << c.b;
    }
    EXPECT_THROW(_bulge_arc({0, 0}, {10, 0}, 0), EroareImpartire);
    EXPECT_THROW(_bulge_arc({3, 4}, {3, 4}, 0.5), EroareImpartire);
}

TEST(GeometrieArce, BulgeSamples) {
    const Puncte sfert = bulge_puncte({0, 0}, {10, 0}, 0.41421356237309503);
    ASSERT_EQ(sfert.size(), 19u);
    aproape(sfert.back(), {10, 0});
    for (const Punct2& p : sfert)
        EXPECT_NEAR(std::hypot(p.x - 5, p.y - 5), std::sqrt(50.0), 1e-9);

    const Puncte jos = bulge_puncte({0, 0}, {10, 0}, 1);
    const Puncte sus = bulge_puncte({0, 0}, {10, 0}, -1);
    ASSERT_EQ(jos.size(), 37u);
    ASSERT_EQ(sus.size(), 37u);
    for (size_t i = 0; i < jos.size(); ++i) {
        EXPECT_LE(jos[i].y, 1e-9);
        EXPECT_NEAR(jos[i].x, sus[i].x, 1e-9);
        EXPECT_NEAR(jos[i].y, -sus[i].y, 1e-9);
    }
    for (const Punct2& p : jos)
        EXPECT_NEAR(std::hypot(p.x - 5, p.y), 5, 1e-9);

    // Straight, zero-length and non-numeric bulges give the end point alone.
    EXPECT_EQ(bulge_puncte({0, 0}, {10, 0}, 1e-10), (Puncte{{10, 0}}));
    EXPECT_EQ(bulge_puncte({3, 4}, {3, 4}, 0.5), (Puncte{{3, 4}}));
    EXPECT_EQ(bulge_puncte({0, 0}, {10, 0}, NaN), (Puncte{{10, 0}}));
    // At most 720 segments below a full turn.
    EXPECT_LE(bulge_puncte({0, 0}, {1e5, 0}, 1e6 - 1).size(), 720u);
}

TEST(GeometrieArce, ExtremePoints) {
    const struct {
        const char* nume;
        double r, a1, a2;
        std::optional<double> ry;
        Puncte asteptat;
    } cazuri[] = {
        {"half", 5, 0, 180, {}, {{5, 0}, {-5, 0}, {0, 5}}},
        {"across 0",
         5,
         350,
         10,
         {},
         {{5 * std::cos(350 * PI / 180), 5 * std::sin(350 * PI / 180)},
          {5 * std::cos(10 * PI / 180), 5 * std::sin(10 * PI / 180)},
          {5, 0}}},
        {"negative start", 5, -90, 90, {}, {{0, -5}, {0, 5}, {5, 0}}},
        {"whole turn",
         5,
         30,
         30,
         {},
         {{5 * std::cos(PI / 6), 2.5},
          {5 * std::cos(PI / 6), 2.5},
          {0, 5},
          {-5, 0},
          {0, -5},
          {5, 0}}},
        {"ellipse", 5, 0, 180, 2, {{5, 0}, {-5, 0}, {0, 2}}},
    };
    for (const auto& c : cazuri) {
        const Puncte p = _arc_extreme(0, 0, c.r, c.a1, c.a2, c.ry);
        ASSERT_EQ(p.size(), c.asteptat.size()) << c.nume;
        for (size_t i = 0; i < p.size(); ++i)
            aproape(p[i], c.asteptat[i]);
    }
    EXPECT_EQ(_arc_extreme(0, 0, 5, NaN, 10).size(), 2u);
}

// The box is that of the outline drawn, whatever the size of the angles: a
// sweep of a turn or more is the whole curve.
TEST(GeometrieArce, TheBoxIsTheBoxOfWhatIsDrawn) {
    const struct {
        double a1, a2;
        std::optional<double> ry;
    } cazuri[] = {
        {1e19, 1e19 + 2048, {}}, {1e19, 1e19 + 2048, 4}, {0, 370, {}},     {10, -350, {}},
        {350, 10, {}},           {-500, -100, {}},       {1e10, 1e10 + 45, {}},
        {4.7e18, 0, 6},          {0, 1e300, {}},         {30, 30, 4},
    };
    for (const auto& c : cazuri) {
        const Cutie drept = cutie_din(_arc_extreme(0, 0, 10, c.a1, c.a2, c.ry));
        const Cutie desenat = cutie_din(arc_puncte(0, 0, 10, c.a1, c.a2, c.ry));
        for (size_t i = 0; i < 4; ++i)
            EXPECT_NEAR(drept[i], desenat[i], 0.05) << c.a1 << " " << c.a2 << " side " << i;
    }
    const Cutie cerc = cutie_din(_arc_extreme(0, 0, 10, 1e19, 1e19 + 2048));
    EXPECT_EQ(cerc, (Cutie{-10, -10, 10, 10}));
}

TEST(GeometrieArce, SampledArcsMatchTheirAnalyticLength) {
    // A polyline of bulge arcs, its sampled length against theta * r.
    for (double b : {0.1, B90, 1.0, 3.0, -0.6}) {
        const Puncte p = bulge_puncte({0, 0}, {100, 0}, b);
        const double teta = 4 * std::atan(b);
        const double r = 100 / (2 * std::sin(std::abs(teta) / 2));
        double l = std::hypot(p[0].x, p[0].y);
        for (size_t i = 1; i < p.size(); ++i)
            l += std::hypot(p[i].x - p[i - 1].x, p[i].y - p[i - 1].y);
        EXPECT_NEAR(l, std::abs(teta) * r, 1e-3 * std::abs(teta) * r) << b;
        // Every chord stays within ABATERE_ARC of the arc.
        const ArcBulge a = _bulge_arc({0, 0}, {100, 0}, b);
        Punct2 prec{0, 0};
        for (const Punct2& q : p) {
            const Punct2 m{(prec.x + q.x) / 2, (prec.y + q.y) / 2};
            EXPECT_LE(a.r - std::hypot(m.x - a.cx, m.y - a.cy), ABATERE_ARC + 1e-9);
            prec = q;
        }
    }
}
