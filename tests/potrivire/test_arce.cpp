/*
 * Checks the routines that turn Beziers and ellipses into points, and runs of points into lines
 * and arcs. The tables pin exact vertex lists, point counts and probe results, while random, noisy
 * and circular inputs are held to a tolerance through masura::abatere, which shares no code with
 * the fitters. A fitted run lists the start of each segment without the run's last point, so such
 * results pass through inchide before they are measured. The random generators have fixed seeds,
 * so a failure can be repeated.
 */
#include "baza/kestravon.h"
#include "potrivire/arce.h"
#include "potrivire/masura.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <random>

using arce::_arc_merge;
using arce::_cel_mai_lung;
using arce::_potriveste_sir_intern;

namespace {

constexpr double PI = std::numbers::pi;
// Stored in the bulge field to mark a vertex as a Bezier control. Magnitudes from 100000 up count
// as marks, so the sign does not matter.
constexpr double BEZ = 1000000.0;

// Returns n + 1 points with both ends included, so a full turn repeats its first point up to
// rounding. With a1 below a0 the points run clockwise.
std::vector<Punct2> pe_cerc(Punct2 c, double r, double a0, double a1, int n) {
    std::vector<Punct2> q;
    for (int k = 0; k <= n; ++k) {
        const double u = a0 + (a1 - a0) * k / n;
        q.push_back({c.x + r * std::cos(u), c.y + r * std::sin(u)});
    }
    return q;
}

// Fitted segments plus the run's last point, as the caller completes them.
std::vector<Punct3> inchide(std::vector<Punct3> rez, const std::vector<Punct2>& q) {
    rez.push_back({q.back().x, q.back().y, 0.0});
    return rez;
}

// The comparison is exact: a fitted vertex has to be one of the run's own points, not a computed
// one lying close to it.
bool din_intrare(const std::vector<Punct3>& rez, const std::vector<Punct2>& q) {
    for (const auto& v : rez) {
        bool gasit = false;
        for (const auto& p : q)
            gasit = gasit || (p.x == v.x && p.y == v.y);
        if (!gasit) return false;
    }
    return true;
}

} // namespace

// Expects the library to be absent: the untyped and the typed lookup both give a null pointer and
// _nativ() is false.
TEST(Kestravon, MissingLibraryLeavesTheBuiltInRoutines) {
    EXPECT_FALSE(kestravon::disponibila());
    EXPECT_EQ(kestravon::functie("arce_bezier"), nullptr);
    EXPECT_EQ(kestravon::functie<int(double)>("arce_potriveste"), nullptr);
    EXPECT_FALSE(arce::_nativ());
}

// --- Bezier flattening ---

TEST(FaraBezier, ListWithoutControlsComesBackUnchanged) {
    const std::vector<Punct3> vf{{0, 0, 0}, {10, 0, 0.5}, {10, 10, 0}};
    EXPECT_EQ(arce::fara_bezier(vf, false, 0.01), vf);
    EXPECT_EQ(arce::fara_bezier({}, true, 0.01), std::vector<Punct3>{});
}

TEST(FaraBezier, SegmentsAndTheirEnds) {
    struct Caz {
        const char* nume;
        std::vector<Punct3> vf;
        bool inchis;
        std::vector<Punct3> asteptat;
    };
    // A Bezier's start loses its own bulge (0.3 becomes 0 in the first case), because the chords
    // that replace the curve are straight, while a vertex that starts no Bezier keeps its bulge.
    // Lists that contain no complete segment, with no anchor or with one anchor in an open list,
    // come back empty. A single control is enough to make a Bezier.
    const std::vector<Caz> cazuri{
        {"controls on the chord give no inner point",
         {{0, 0, 0.3}, {3, 0, BEZ}, {7, 0, BEZ}, {10, 0, 0}},
         false,
         {{0, 0, 0}, {10, 0, 0}}},
        {"loop with both controls on its start",
         {{5, 5, 0}, {5, 5, BEZ}, {5, 5, BEZ}, {5, 5, 0}},
         false,
         {{5, 5, 0}, {5, 5, 0}}},
        {"kept arc keeps its bulge",
         {{0, 0, 0.5}, {10, 0, 0}, {12, 0, BEZ}, {18, 0, BEZ}, {20, 0, 0.25}},
         false,
         {{0, 0, 0.5}, {10, 0, 0}, {20, 0, 0.25}}},
        {"controls without anchor", {{1, 1, BEZ}, {2, 2, -BEZ}}, true, {}},
        {"open list with a single anchor", {{0, 0, 0}, {1, 1, BEZ}, {2, 2, BEZ}}, false, {}},
        {"marker boundary counts as control",
         {{0, 0, 0}, {5, 0, 100000.0}, {10, 0, 0}},
         false,
         {{0, 0, 0}, {10, 0, 0}}},
    };
    for (const auto& c : cazuri)
        EXPECT_EQ(arce::fara_bezier(c.vf, c.inchis, 0.01), c.asteptat) << c.nume;
}

TEST(FaraBezier, FlattenedCurveStaysWithinTolerance) {
    std::mt19937 gen(7);
    std::uniform_real_distribution<double> u(-50, 50);
    for (double tol : {0.5, 0.01, 0.001}) {
        for (int rep = 0; rep < 20; ++rep) {
            const Punct2 p0{u(gen), u(gen)}, c1{u(gen), u(gen)}, c2{u(gen), u(gen)},
                p3{u(gen), u(gen)};
            const std::vector<Punct3> vf{
                {p0.x, p0.y, 0}, {c1.x, c1.y, BEZ}, {c2.x, c2.y, BEZ}, {p3.x, p3.y, 0}};
            const auto rez = arce::fara_bezier(vf, false, tol);
            ASSERT_GE(rez.size(), 2u);
            EXPECT_EQ(rez.back(), (Punct3{p3.x, p3.y, 0}));
            std::vector<Punct2> curba;
            for (int k = 0; k <= 1000; ++k)
                curba.push_back(masura::cubica(p0, c1, c2, p3, k / 1000.0));
            // Every curve point is near the flattened polyline, and back.
            EXPECT_LE(masura::abatere(curba, rez, false), tol) << tol;
            // The first check alone would accept a polyline with stray extra vertices, so the
            // vertices are also measured against the curve. The limit does not follow tol, since
            // the flattened vertices should lie on the curve itself and only the 1000-chord
            // reference is inexact.
            std::vector<Punct2> varfuri;
            for (const auto& v : rez)
                varfuri.push_back({v.x, v.y});
            std::vector<Punct3> fin;
            for (const auto& p : curba)
                fin.push_back({p.x, p.y, 0});
            EXPECT_LE(masura::abatere(varfuri, fin, false), 1e-4); // the reference's own chords
        }
    }
}

TEST(FaraBezier, ClosedListEndsBeforeItsFirstVertex) {
    const std::vector<Punct3> vf{{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {5, 20, BEZ}, {-5, 10, BEZ}};
    const auto rez = arce::fara_bezier(vf, true, 0.01);
    ASSERT_GT(rez.size(), 5u);
    EXPECT_EQ(rez[0], (Punct3{0, 0, 0}));
    EXPECT_EQ(rez[2], (Punct3{10, 10, 0}));
    // The last curve runs back to vertex 0, which already opens the list. Repeating it at the end
    // would add a zero-length closing segment.
    EXPECT_GT(masura::dist({rez.back().x, rez.back().y}, {0, 0}), 0.0);
    // A closed list with one anchor is one curve back to that anchor.
    const auto bucla = arce::fara_bezier({{0, 0, 0}, {10, 10, BEZ}, {-10, 10, BEZ}}, true, 0.01);
    EXPECT_GT(bucla.size(), 3u);
    EXPECT_EQ(bucla[0], (Punct3{0, 0, 0}));
}

TEST(BezierPuncte, DepthLimitAndPointOrder) {
    // A tolerance of 0 halves down to the depth limit: 2^16 points.
    const auto toate = arce::_bezier_puncte({0, 0}, {0, 10}, {10, 10}, {10, 0}, 0.0);
    ASSERT_EQ(toate.size(), 65536u);
    EXPECT_EQ(toate.back(), (Punct2{10, 0}));
    for (size_t k = 1; k < toate.size(); ++k)
        ASSERT_LT(toate[k - 1].x, toate[k].x);
    // The points sit at the dyadic parameters, in order.
    const auto rar = arce::_bezier_puncte({0, 0}, {0, 10}, {10, 10}, {10, 0}, 0.0, 14);
    // Starting at depth 14 leaves two halvings before the limit of 16, hence 4 points. They are
    // the ends of the four parts, at t = 1/4, 1/2, 3/4 and 1; the curve's start is not among them.
    ASSERT_EQ(rar.size(), 4u);
    for (int k = 1; k <= 4; ++k) {
        const Punct2 p = masura::cubica({0, 0}, {0, 10}, {10, 10}, {10, 0}, k / 4.0);
        EXPECT_NEAR(rar[static_cast<size_t>(k - 1)].x, p.x, 1e-12);
        EXPECT_NEAR(rar[static_cast<size_t>(k - 1)].y, p.y, 1e-12);
    }
}

// --- Ellipses ---

TEST(ElipsaPuncte, StepCountsAndSpans) {
    struct Caz {
        double rx, ry, a1, a2, tol;
        // Zero means that the count is not checked, only the first point.
        size_t puncte;
    };
    // Nine points are the minimum of 8 steps plus the start, reached by a zero radius and by a
    // span of half a degree. With zero radius and zero tolerance the count is 62833: 62832 steps
    // over a full turn, or about 0.0001 radians each.
    const std::vector<Caz> cazuri{
        {0, 0, 0, 360, 0.01, 9}, {0, 0, 0, 360, 0.0, 62833}, {10, 5, 0, 0.5, 0.01, 9},
        {10, 5, 0, 0, 0.01, 0},  {10, 5, 90, 0, 0.01, 0},
    };
    for (const auto& c : cazuri) {
        const auto p = arce::elipsa_puncte(1, 2, c.rx, c.ry, c.a1, c.a2, c.tol);
        if (c.puncte) {
            EXPECT_EQ(p.size(), c.puncte) << c.rx << " " << c.tol;
        }
        const double u0 = c.a1 * PI / 180;
        EXPECT_NEAR(p.front().x, 1 + c.rx * std::cos(u0), 1e-12);
        EXPECT_NEAR(p.front().y, 2 + c.ry * std::sin(u0), 1e-12);
    }
    // Equal angles give a full turn ending on its start up to rounding.
    const auto plin = arce::elipsa_puncte(0, 0, 10, 5, 0, 0, 0.01);
    EXPECT_NEAR(plin.back().x, 10, 1e-12);
    EXPECT_NEAR(plin.back().y, 0, 1e-12);
    // 90 to 0 runs from 90 degrees on to 360.
    const auto arc = arce::elipsa_puncte(0, 0, 10, 5, 90, 0, 0.01);
    EXPECT_NEAR(arc.front().y, 5, 1e-12);
    EXPECT_NEAR(arc.back().x, 10, 1e-12);
    // The middle of the span from 90 to 360 degrees is 225, where x is -10 cos 45. A sweep taken
    // the short way, from 90 down to 0, would give a positive x here.
    EXPECT_NEAR(arc[arc.size() / 2].x, -10 * std::cos(PI / 4), 1e-2);
}

// Equal huge angles are one turn; a huge start runs to the first end after
// the angle it names (1e19 degrees is 280 plus whole turns).
TEST(ElipsaPuncte, HugeAnglesEnd) {
    const struct {
        double a1, a2, start, end;
    } cazuri[] = {{1e19, 1e19, 280, 640},
                  {1e19, 0, 280, 360},
                  {1e300, 5, 0, 5},
                  {0, -1e19, 0, 80},
                  // More than a turn: one turn.
                  {0, 1e19, 0, 360},
                  {0, 2e8, 0, 360}};
    for (const auto& c : cazuri) {
        const auto p = arce::elipsa_puncte(0, 0, 10, 5, c.a1, c.a2, 0.01);
        ASSERT_GE(p.size(), 9u) << c.a1 << " " << c.a2;
        const double u0 = c.start * PI / 180, u1 = c.end * PI / 180;
        EXPECT_NEAR(p.front().x, 10 * std::cos(u0), 1e-9) << c.a1 << " " << c.a2;
        EXPECT_NEAR(p.front().y, 5 * std::sin(u0), 1e-9) << c.a1 << " " << c.a2;
        EXPECT_NEAR(p.back().x, 10 * std::cos(u1), 1e-9) << c.a1 << " " << c.a2;
        EXPECT_NEAR(p.back().y, 5 * std::sin(u1), 1e-9) << c.a1 << " " << c.a2;
        // Stepped over the sweep, not over the size of the values.
        const double pas = 2 * std::acos(1 - 0.01 / 4 / 10);
        // The step is the angle whose chord strays a quarter of the tolerance from a circle of the
        // larger radius. Here that is about 0.0447 radians, so a full turn takes 141 steps and 142
        // points, while the 5 degree span needs only 2 and is raised to 8 steps, 9 points.
        EXPECT_EQ(p.size(), std::max(8.0, std::ceil((u1 - u0) / pas)) + 1) << c.a1;
    }
}

TEST(ElipsaPuncte, ChordsStayWithinAQuarterOfTheTolerance) {
    const double tol = 0.01;
    const auto p = arce::elipsa_puncte(0, 0, 40, 40, 0, 360, tol);
    std::vector<Punct3> vf;
    for (auto q : p)
        vf.push_back({q.x, q.y, 0});
    const auto cerc = pe_cerc({0, 0}, 40, 0, 2 * PI, 5000);
    EXPECT_LE(masura::abatere(cerc, vf, false), tol / 4 + 1e-12);
}

TEST(ElipsaPuncte, BadToleranceIsADomainError) {
    // A negative tolerance pushes the cosine above 1, outside the domain of acos. An infinite
    // angle must raise the same error instead of looping or giving NaN points.
    EXPECT_THROW(arce::elipsa_puncte(0, 0, 10, 10, 0, 360, -0.01), arce::EroareDomeniu);
    EXPECT_THROW(arce::elipsa_puncte(0, 0, 10, 10, 0, INFINITY, 0.01), arce::EroareDomeniu);
    EXPECT_THROW(arce::_acos(1.0000001), arce::EroareDomeniu);
    EXPECT_EQ(arce::_acos(1.0), 0.0);
}

// --- Run fitting ---

TEST(CelMaiLung, FollowsTheExactProbeSequence) {
    struct Caz {
        const char* nume;
        std::vector<int> trec; // ends (relative to i) that pass
        int n_max;
        std::optional<int> asteptat;
    };
    const int i = 10;
    // The search doubles its reach until a probe fails, then bisects between the last pass and
    // that failure. In the last case 1, 2 and 4 pass and 8 fails, then 6 fails and 5 passes, so
    // the answer is i + 5 although 7 would pass too. The result depends on the order of probes, so
    // a search that finds a longer run also fails this table.
    const std::vector<Caz> cazuri{
        {"passes 1, 2, 3; fails 4", {1, 2, 3}, i + 8, i + 3},
        {"passes 1, 3; fails 2", {1, 3}, i + 8, i + 1},
        {"first end fails", {2, 3, 4}, i + 8, std::nullopt},
        {"first end beyond n_max", {1, 2}, i, std::nullopt},
        {"all pass up to n_max", {1, 2, 3, 4, 5, 6, 7}, i + 7, i + 7},
        {"passing ends beyond a failing probe are missed", {1, 2, 3, 5, 6, 7, 8, 9}, i + 9, i + 3},
        {"bisection is not monotone either", {1, 2, 4, 5, 7}, i + 8, i + 5},
    };
    for (const auto& c : cazuri) {
        std::vector<int> probe;
        const auto test = [&](int j) {
            probe.push_back(j);
            // A probe beyond n_max would make a real test read past the end of the run, so it
            // fails even when the final answer is right.
            EXPECT_LE(j, c.n_max);
            return std::find(c.trec.begin(), c.trec.end(), j - i) != c.trec.end();
        };
        EXPECT_EQ(_cel_mai_lung(test, i, c.n_max), c.asteptat) << c.nume;
    }
    // The gallop probes i+1, i+2, i+4, i+8, ...
    std::vector<int> probe;
    _cel_mai_lung(
        [&](int j) {
            probe.push_back(j - i);
            return j - i <= 20;
        },
        i, i + 100);
    // With passes up to 20, doubling stops at 32. Bisecting between 16 and 32 then tries 24
    // (fails), 20 (passes), 22 and 21 (both fail), which leaves 20.
    EXPECT_EQ(probe, (std::vector<int>{1, 2, 4, 8, 16, 32, 24, 20, 22, 21}));
}

// Fewer than two points make no segment. Two points always give one line, even when they coincide.
TEST(PotrivesteSir, SmallRuns) {
    EXPECT_TRUE(_potriveste_sir_intern({}, 0.01).empty());
    EXPECT_TRUE(_potriveste_sir_intern({{1, 2}}, 0.01).empty());
    EXPECT_EQ(_potriveste_sir_intern({{1, 2}, {3, 4}}, 0.01), (std::vector<Punct3>{{1, 2, 0}}));
    EXPECT_EQ(_potriveste_sir_intern({{1, 2}, {1, 2}}, 0.01), (std::vector<Punct3>{{1, 2, 0}}));
}

TEST(PotrivesteSir, ThreePointCases) {
    const double tol = 0.1;
    // Three points at 80, 90 and 100 degrees. The middle one lies 0.152 off the chord, more than
    // the tolerance of 0.1, so a line fails. The chords between neighbours stay within 0.038 of
    // the circle, so an arc passes; its sweep of 20 degrees gives a bulge of tan(5 degrees), about
    // 0.087.
    const auto cerc = pe_cerc({0, 0}, 10, 80 * PI / 180, 100 * PI / 180, 2);
    struct Caz {
        const char* nume;
        std::vector<Punct2> q;
        std::vector<double> bulge;
    };
    // The collinear cases show that distance from the chord is not enough: the points must also
    // advance along it. In the run 0, 5, 4.8, 10 each point lies on the same line, yet the step
    // back splits it into three segments.
    const std::vector<Caz> cazuri{
        {"middle within tol of the chord: straight wins", {{0, 0}, {5, 0.05}, {10, 0}}, {0.0}},
        {"middle off the chord, chords on the circle: one arc",
         cerc,
         {std::tan(20 * PI / 180 / 4)}},
        {"reversed arc turns clockwise",
         {cerc[2], cerc[1], cerc[0]},
         {-std::tan(20 * PI / 180 / 4)}},
        {"point behind the previous one ends the line",
         {{0, 0}, {5, 0}, {4.8, 0}, {10, 0}},
         {0, 0, 0}},
        {"point beyond the chord's end", {{0, 0}, {10.5, 0}, {10, 0}}, {0, 0}},
        {"repeated start gives a zero-length line", {{0, 0}, {0, 0}, {5, 0}, {10, 0}}, {0, 0}},
    };
    for (const auto& c : cazuri) {
        const auto rez = _potriveste_sir_intern(c.q, tol);
        ASSERT_EQ(rez.size(), c.bulge.size()) << c.nume;
        for (size_t k = 0; k < rez.size(); ++k)
            EXPECT_NEAR(rez[k].b, c.bulge[k], 1e-12) << c.nume;
        EXPECT_TRUE(din_intrare(rez, c.q)) << c.nume;
        EXPECT_LE(masura::abatere(c.q, inchide(rez, c.q), false), tol) << c.nume;
    }
}

TEST(PotrivesteSir, HalfAndFullCircles) {
    // From pi to 2 pi the points run counterclockwise through the bottom of the circle, so the
    // bulge is tan(180/4 degrees) = +1. The reversed run has to give -1.
    const auto jum = pe_cerc({5, 0}, 5, PI, 2 * PI, 200);
    auto rez = _potriveste_sir_intern(jum, 0.01);
    ASSERT_EQ(rez.size(), 1u);
    EXPECT_NEAR(rez[0].b, 1.0, 1e-9);
    const std::vector<Punct2> invers(jum.rbegin(), jum.rend());
    rez = _potriveste_sir_intern(invers, 0.01);
    ASSERT_EQ(rez.size(), 1u);
    EXPECT_NEAR(rez[0].b, -1.0, 1e-9);

    // A full turn with its first point repeated: one arc over all but the last step.
    const auto plin = pe_cerc({0, 0}, 5, 0, 2 * PI, 400);
    rez = _potriveste_sir_intern(plin, 0.01);
    // A circle whose ends coincide has no chord to build an arc on. The arc therefore stops at
    // point 399, after 359.1 degrees, and a short line closes the last 0.9.
    ASSERT_EQ(rez.size(), 2u);
    EXPECT_NE(rez[0].b, 0.0);
    EXPECT_EQ(rez[1].b, 0.0);
    EXPECT_EQ(rez[1].x, plin[399].x);
}

TEST(PotrivesteSir, RefusalsOfArcs) {
    // Radius above the largest accepted: lines only.
    const auto mare = pe_cerc({0, -200000}, 200000, PI / 2 - 1e-4, PI / 2 + 1e-4, 50);
    for (const auto& v : _potriveste_sir_intern(mare, 0.01))
        EXPECT_EQ(v.b, 0.0);
    // Points turning back along the circle refuse the arc over that step.
    auto q = pe_cerc({0, 0}, 10, 0, PI / 2, 40);
    // Swapping two neighbours keeps each point exactly on the circle, so a check of radius alone
    // would still accept the arc. Only the order of the angles gives the step back away.
    std::swap(q[20], q[21]);
    const auto rez = _potriveste_sir_intern(q, 0.05);
    EXPECT_GT(rez.size(), 1u);
    EXPECT_LE(masura::abatere(q, inchide(rez, q), false), 0.05);
    EXPECT_FALSE(_arc_merge(q, 0, 40, 0.05).has_value());
    // The run up to index 20 ends on the point that was at 21. It skips one position but still
    // advances, so the arc is accepted; the step back comes only with the next point.
    EXPECT_TRUE(_arc_merge(q, 0, 20, 0.05).has_value());
}

TEST(PotrivesteSir, NearlyFullCircleNeverGivesAControlMarkBulge) {
    // A sweep of 2 pi - 2e-5 would need a bulge of about 2e5, read back as a
    // Bezier control mark.
    const auto q = pe_cerc({0, 0}, 1, 0, 2 * PI - 2e-5, 2000);
    EXPECT_FALSE(_arc_merge(q, 0, 2000, 0.01).has_value());
    // With the single arc refused, the fitter still has to cover the run with segments whose
    // bulges stay below the control mark.
    const auto rez = _potriveste_sir_intern(q, 0.01);
    for (const auto& v : rez)
        EXPECT_LT(std::fabs(v.b), 100000.0);
    EXPECT_LE(masura::abatere(q, inchide(rez, q), false), 0.01);
}

// The path is a line, a counterclockwise half circle, a line back and a clockwise three-quarter
// circle, joined end to end. The noise moves a point by less than 0.003, which leaves room inside
// the smaller tolerance.
TEST(PotrivesteSir, MixedPathStaysWithinTolerance) {
    std::vector<Punct2> q;
    for (int k = 0; k < 50; ++k)
        q.push_back({k * 0.2, 0});
    for (auto p : pe_cerc({10, 5}, 5, -PI / 2, PI / 2, 100))
        q.push_back(p);
    for (int k = 1; k < 50; ++k)
        q.push_back({10 - k * 0.2, 10});
    for (auto p : pe_cerc({0, 13}, 3, -PI / 2, -2 * PI, 150))
        q.push_back(p);
    std::mt19937 gen(3);
    std::uniform_real_distribution<double> zg(-0.002, 0.002);
    for (auto& p : q)
        p = {p.x + zg(gen), p.y + zg(gen)};
    for (double tol : {0.01, 0.05}) {
        const auto rez = _potriveste_sir_intern(q, tol);
        // The run has 351 points; a fitter that broke at the noise would still meet the tolerance
        // but with far more segments.
        EXPECT_LT(rez.size(), 20u);
        EXPECT_TRUE(din_intrare(rez, q));
        EXPECT_LE(masura::abatere(q, inchide(rez, q), false), tol);
        EXPECT_EQ(rez.front().x, q.front().x);
    }
}

// --- Path to lines and arcs ---

TEST(InArce, RunsBreaksAndKeptArcs) {
    struct Caz {
        const char* nume;
        std::vector<Punct3> vf;
        bool inchis;
        std::vector<Punct3> asteptat;
    };
    // Runs of straight vertices are refitted between breaks, and given arcs are copied as they
    // are. In a closed list the output may start at another vertex: with the arc at vertex 3 the
    // list is turned to begin there, so the straight run through vertex 0 is fitted in one piece
    // and (10, 0) drops out. A closing arc ends at vertex 0, so there the order stays.
    const std::vector<Caz> cazuri{
        {"two vertices unchanged", {{0, 0, 0.7}, {5, 5, 0.2}}, false, {{0, 0, 0.7}, {5, 5, 0.2}}},
        {"open collinear", {{0, 0, 0}, {5, 0, 0}, {10, 0, 0.3}}, false, {{0, 0, 0}, {10, 0, 0.3}}},
        {"closed square",
         {{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {0, 10, 0}},
         true,
         {{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {0, 10, 0}}},
        {"arc at vertex 3 of 6 leads",
         {{0, 0, 0}, {10, 0, 0}, {20, 0, 0}, {20, 10, 0.5}, {10, 10, 0}, {0, 10, 0}},
         true,
         {{20, 10, 0.5}, {10, 10, 0}, {0, 10, 0}, {0, 0, 0}, {20, 0, 0}}},
        {"closing arc makes vertex 0 a break",
         {{0, 0, 0}, {10, 0, 0}, {20, 0, 0}, {20, 10, -0.4}},
         true,
         {{0, 0, 0}, {20, 0, 0}, {20, 10, -0.4}}},
        {"two consecutive arcs kept whole",
         {{0, 0, 0}, {10, 0, 0.3}, {20, 0, 0.4}, {30, 0, 0}, {40, 0, 0}},
         false,
         {{0, 0, 0}, {10, 0, 0.3}, {20, 0, 0.4}, {30, 0, 0}, {40, 0, 0}}},
        {"a bulge of 1e-13 is straight",
         {{0, 0, 1e-13}, {5, 0, 0}, {10, 0, 0}},
         false,
         {{0, 0, 0}, {10, 0, 0}}},
    };
    for (const auto& c : cazuri)
        EXPECT_EQ(arce::in_arce(c.vf, c.inchis, 0.01), c.asteptat) << c.nume;
}

TEST(InArce, FlattenedBeziersBecomeArcs) {
    // A quarter circle drawn as a cubic comes back as one arc of bulge tan(pi/8).
    const double k = 0.5522847498 * 10;
    const std::vector<Punct3> vf{{10, 0, 0}, {10, k, BEZ}, {k, 10, BEZ}, {0, 10, 0}};
    const auto rez = arce::in_arce(vf, false, 0.01);
    ASSERT_EQ(rez.size(), 2u);
    // A quarter turn has a bulge of tan(90/4 degrees), about 0.414. The margin is wide because the
    // cubic only approximates a circle and the arc is fitted to its flattened points.
    EXPECT_NEAR(rez[0].b, std::tan(PI / 8), 1e-3);
    std::vector<Punct2> curba;
    for (int t = 0; t <= 200; ++t)
        curba.push_back(masura::cubica({10, 0}, {10, k}, {k, 10}, {0, 10}, t / 200.0));
    // Measured against the cubic itself, not its flattened points, so the errors of flattening and
    // of fitting together must stay within the one tolerance.
    EXPECT_LE(masura::abatere(curba, rez, false), 0.01);
}
