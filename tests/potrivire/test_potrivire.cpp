/*
 * Checks how an outline is turned into dense points and then fitted again with few vertices. The
 * order follows the data: puncte_dese samples lines, arcs and curves, colturi_ascutite finds the
 * breaks, _bucati cuts the points into runs, and potriveste joins the steps for each mode. Between
 * them the parts of a single cubic fit are tested alone: tangents, parameters, handles, error and
 * the Newton step. Fitted results are judged by measuring the distance from the dense points to
 * the new path, so the tests don't depend on where the fit puts its vertices. Exact lists are
 * expected only where the input leaves no choice.
 */
#include "potrivire/arce.h"
#include "potrivire/masura.h"
#include "potrivire/potrivire.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>

using namespace potrivire;

namespace {

constexpr double PI = std::numbers::pi;
// Marks a vertex as a control point of a cubic: two marked vertices in a row belong to the curve
// between the plain vertices around them. It sits in the place of the bulge, so code must look for
// it before treating that value as an arc.
constexpr double BEZ = 1000000.0;

void aproape(Punct2 p, Punct2 q, double eps) {
    EXPECT_NEAR(p.x, q.x, eps);
    EXPECT_NEAR(p.y, q.y, eps);
}

double pas_maxim(const Puncte& q, bool inchis) {
    double m = 0;
    for (size_t k = 0; k + 1 < q.size(); ++k)
        m = std::max(m, masura::dist(q[k], q[k + 1]));
    // The closing step from the last point to the first is not in the list and has to be measured
    // separately. A single point has no such step.
    if (inchis && q.size() > 1) m = std::max(m, masura::dist(q.back(), q.front()));
    return m;
}

} // namespace

// --- Dense points ---

TEST(PuncteDese, TableOfPaths) {
    struct Caz {
        const char* nume;
        std::vector<Punct3> vf;
        bool inchis;
        size_t puncte;
    };
    // At tolerance 0.2 a side of 10 is cut into 11 steps. An open line has 12 points, as both ends
    // count, and an open corner has 2 * 11 + 1 = 23. The closed square has 4 * 11 = 44, because
    // its first point is not repeated at the end.
    const std::vector<Caz> cazuri{
        {"empty", {}, false, 0},
        {"one vertex, open", {{3, 4, 0}}, false, 1},
        {"one vertex, closed", {{3, 4, 0}}, true, 1},
        {"open line", {{0, 0, 0}, {10, 0, 0}}, false, 12},
        {"closed square", {{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {0, 10, 0}}, true, 44},
        {"open corner", {{0, 0, 0}, {10, 0, 0}, {10, 10, 0}}, false, 23},
        {"half circle", {{0, 0, 1}, {10, 0, 0}}, false, 25},
        {"tiny bulge is straight", {{0, 0, 1e-12}, {10, 0, 0}}, false, 12},
        {"repeated vertices leave no duplicate",
         {{0, 0, 0}, {0, 0, 0}, {10, 0, 0}, {10, 0, 0}},
         false,
         12},
        {"closed list repeating its first vertex",
         {{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {0, 10, 0}, {0, 0, 0}},
         true,
         44},
        {"arc over a zero chord", {{0, 0, 0.5}, {0, 0, 0}, {10, 0, 0}}, false, 12},
        {"bulge that is no number is straight",
         {{0, 0, std::numeric_limits<double>::quiet_NaN()}, {10, 0, 0}},
         false,
         12},
    };
    for (const auto& c : cazuri) {
        const auto q = puncte_dese(c.vf, c.inchis, 0.2);
        EXPECT_EQ(q.size(), c.puncte) << c.nume;
        if (q.empty()) continue;
        // Ten steps of exactly 1.0 would cover a side of 10, but 11 are made, so the spacing stays
        // strictly below 1.0.
        EXPECT_LT(pas_maxim(q, c.inchis), 1.0) << c.nume;
        // Repeated vertices and zero chords must not leave coincident neighbours, since a later
        // step that takes a direction from two adjacent points would get none.
        for (size_t k = 1; k < q.size(); ++k)
            EXPECT_GT(masura::dist(q[k - 1], q[k]), 1e-9) << c.nume;
        if (!c.inchis) {
            EXPECT_EQ(q.back(), (Punct2{c.vf.back().x, c.vf.back().y})) << c.nume;
        }
    }
    const auto linie = puncte_dese({{0, 0, 0}, {10, 0, 0}}, false, 0.2);
    EXPECT_NEAR(linie[1].x, 10.0 / 11, 1e-15);
    const auto patrat = puncte_dese(cazuri[4].vf, true, 0.2);
    // Corners keep their exact coordinates and fall on multiples of 11, so k / 11 gives the source
    // vertex. Exact equality matters, because a corner found in the dense points becomes a vertex
    // of the result.
    for (int k : {0, 11, 22, 33})
        EXPECT_EQ(patrat[static_cast<size_t>(k)],
                  (Punct2{cazuri[4].vf[static_cast<size_t>(k / 11)].x,
                          cazuri[4].vf[static_cast<size_t>(k / 11)].y}));
}

TEST(PuncteDese, ArcSamplesLieOnTheArc) {
    const auto q = puncte_dese({{0, 0, 1}, {10, 0, 0}}, false, 0.2);
    ASSERT_EQ(q.size(), 25u);
    // The half circle is sampled in 12 steps of 15 degrees. Each chord is 10 * sin(7.5°) = 1.305
    // long, more than one step, so it gets a midpoint, which makes 24 intervals and 25 points.
    // Position 12 is the sixth sample, at 90 degrees, the lowest point.
    aproape(q[12], {5, -5}, 1e-12);
    // Odd positions are chord midpoints; the samples sit on the circle.
    for (size_t k = 0; k < q.size(); k += 2)
        EXPECT_NEAR(masura::dist(q[k], {5, 0}), 5, 1e-12);
    // The midpoints are the farthest from the arc: 5 * (1 - cos(7.5°)) is about 0.043, under the
    // allowed 0.05.
    EXPECT_LE(masura::abatere(q, {{0, 0, 1}, {10, 0, 0}}, false), 0.2 / 4);
    // A radius of at most tol/4, or a nearly flat arc: two steps.
    const auto mic = puncte_dese({{0, 0, 1}, {0.01, 0, 0}}, false, 0.2);
    ASSERT_EQ(mic.size(), 3u);
    aproape(mic[1], {0.005, -0.005}, 1e-15);
    EXPECT_EQ(puncte_dese({{0, 0, 1e-10}, {0.5, 0, 0}}, false, 0.2).size(), 3u);
}

TEST(PuncteDese, BeziersAreFlattenedFirstAndBadTolerancesFail) {
    const std::vector<Punct3> vf{{0, 0, 0}, {0, 10, BEZ}, {10, 10, BEZ}, {10, 0, 0}};
    const auto q = puncte_dese(vf, false, 0.05);
    EXPECT_LE(masura::abatere(q, vf, false), 0.05 / 4 + 1e-4);
    // A negative tolerance on an arc isn't quietly replaced here but ends in an exception.
    // potriveste differs, as it raises a tolerance that is too small before it samples.
    EXPECT_THROW(puncte_dese({{0, 0, 1}, {10, 0, 0}}, false, -0.1), arce::EroareDomeniu);
}

TEST(Deseste, ShortListsAndSteps) {
    EXPECT_EQ(_deseste({}, false, 0.2), Puncte{});
    EXPECT_EQ(_deseste({{1, 1}}, true, 0.2), (Puncte{{1, 1}}));
    // The step never drops below per / 3000.
    const auto lung = _deseste({{0, 0}, {30000, 0}}, false, 0.0001);
    // With a length of 30000 the smallest step is 10. Exactly 3000 steps would fit, but one more
    // is taken, giving 3001 intervals and 3002 points.
    EXPECT_EQ(lung.size(), 3002u);
    // An infinite side has no number of steps: its ends only.
    const double inf = std::numeric_limits<double>::infinity();
    EXPECT_EQ(_deseste({{0, 0}, {inf, 0}}, false, 0.2), (Puncte{{0, 0}, {inf, 0}}));
}

TEST(DistCoarda, SegmentDistances) {
    // Distances are to the segment, not to its endless line. (13, 0) lies on the line but is 3
    // past the end, and a chord without length falls back to the distance to its point.
    EXPECT_EQ(_dist_coarda({3, 4}, {0, 0}, {0, 0}), 5.0);
    EXPECT_EQ(_dist_coarda({13, 0}, {0, 0}, {10, 0}), 3.0);
    EXPECT_EQ(_dist_coarda({-3, 4}, {0, 0}, {10, 0}), 5.0);
    EXPECT_EQ(_dist_coarda({5, 2}, {0, 0}, {10, 0}), 2.0);
}

TEST(Dp, KeptIndices) {
    const Puncte q{{0, 0}, {1, 0.1}, {2, -0.1}, {3, 0}, {4, 1}, {5, 1}};
    // Points 1 and 2 lie exactly 0.1 from the chord, and only a greater distance keeps a point, so
    // both are dropped.
    EXPECT_EQ(_dp(q, 0, 3, 0.1), (std::vector<int>{0, 3}));
    EXPECT_EQ(_dp(q, 2, 2, 0.1), (std::vector<int>{2}));
    // Against the chord from (0, 0) to (5, 1), point 3 is farthest at 0.588 and splits the range.
    // In 0 to 3 nothing exceeds 0.1. In 3 to 5, point 4 is 0.447 from its chord and is kept too.
    EXPECT_EQ(_dp(q, 0, 5, 0.1), (std::vector<int>{0, 3, 4, 5}));
    // Equal greatest distances: the lower index is kept.
    const Puncte sim{{0, 0}, {1, 1}, {2, 0}, {3, 1}, {4, 0}};
    EXPECT_EQ(_dp(sim, 1, 3, 0.5), (std::vector<int>{1, 2, 3}));
    const Puncte egal{{0, 0}, {1, 1}, {2, 1}, {3, 0}};
    EXPECT_EQ(_dp(egal, 0, 3, 1.5), (std::vector<int>{0, 3}));
    // Points 1 and 2 are both 1 away and the lower index wins. Point 2 is then only 0.447 from the
    // chord between 1 and 3, below 0.5, so it goes. Taking the higher index first would give {0,
    // 2, 3}.
    EXPECT_EQ(_dp(egal, 0, 3, 0.5), (std::vector<int>{0, 1, 3}));
    // Long zigzags need no call stack.
    Puncte zig;
    for (int k = 0; k < 10000; ++k)
        zig.push_back({k * 1.0, (k % 2) * 1.0});
    EXPECT_EQ(_dp(zig, 0, 9999, 0.1).size(), 10000u);
}

TEST(Intoarcere, TurningAngles) {
    EXPECT_EQ(_intoarcere({0, 0}, {1, 0}, {2, 0}), 0.0);
    EXPECT_NEAR(_intoarcere({0, 0}, {1, 0}, {1, 1}), 90.0, 1e-12);
    EXPECT_EQ(_intoarcere({0, 0}, {1, 0}, {0, 0}), 180.0);
    // When either side has no length there is no direction to compare, and the angle is 0.
    // Duplicate points therefore never look like a corner.
    EXPECT_EQ(_intoarcere({1, 0}, {1, 0}, {0, 5}), 0.0);
    EXPECT_EQ(_intoarcere({0, 0}, {1, 0}, {1, 0}), 0.0);
}

TEST(ColturiAscutite, CornersOfOutlines) {
    const auto patrat = puncte_dese({{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {0, 10, 0}}, true, 0.2);
    // In a closed outline index 0 can be a corner, as its neighbours are found across the seam. In
    // the open one below, the two ends are never reported.
    EXPECT_EQ(colturi_ascutite(patrat, true, 0.2, 60), (std::vector<int>{0, 11, 22, 33}));
    const auto l = puncte_dese({{0, 0, 0}, {10, 0, 0}, {10, 10, 0}}, false, 0.2);
    EXPECT_EQ(colturi_ascutite(l, false, 0.2, 60), (std::vector<int>{11}));
    // A turn of exactly the threshold is no corner.
    EXPECT_TRUE(colturi_ascutite({{0, 0}, {1, 0}, {1, 1}}, false, 0.01, 90).empty());
    EXPECT_EQ(colturi_ascutite({{0, 0}, {1, 0}, {1, 1}}, false, 0.01, 89.9), (std::vector<int>{1}));
    // A thin closed sliver simplifies to two points, both reversals.
    EXPECT_EQ(colturi_ascutite({{0, 0}, {5, 0.01}, {10, 0}, {5, -0.01}}, true, 0.1, 170),
              (std::vector<int>{0, 2}));
    EXPECT_TRUE(colturi_ascutite({{0, 0}, {1, 0}}, false, 0.1, 10).empty());
    // A circle has no corner.
    const auto cerc = puncte_dese({{0, 0, 1}, {10, 0, 1}}, true, 0.2);
    EXPECT_TRUE(colturi_ascutite(cerc, true, 0.2, 60).empty());
}

// --- Single cubic fit ---

TEST(Tangenta, NormAndNeighbours) {
    aproape(_norm({3, 4}), {0.6, 0.8}, 1e-16);
    EXPECT_EQ(_norm({0, 0}), (Punct2{0, 0}));
    EXPECT_EQ(_norm({1e-12, 0}), (Punct2{0, 0}));
    EXPECT_EQ(_sub({5, 7}, {1, 2}), (Punct2{4, 5}));

    const Puncte q{{0, 0}, {1, 0}, {2, 1}, {2, 3}, {2, 3}};
    struct Caz {
        // The walk starts at index i, moves by pas and stops at the first point at least L away.
        // The direction runs from i to that point, not to the nearest neighbour, which keeps noise
        // in close points out of it.
        int i, pas;
        double L;
        Punct2 asteptat;
    };
    const std::vector<Caz> cazuri{
        {0, 1, 0, {1, 0}}, // L <= 0: the neighbour
        {0, 1, 1, {1, 0}}, // exactly L away ends the walk
        {0, 1, 1.5, {2 / std::sqrt(5.0), 1 / std::sqrt(5.0)}},
        {0, 1, 100, {2 / std::sqrt(13.0), 3 / std::sqrt(13.0)}}, // the list's end
        {4, 1, 1, {0, 0}},                                       // last index forward
        {0, -1, 1, {0, 0}},                                      // first index backward
        {3, 1, 1, {0, 0}},                                       // neighbour coincides
        {3, -1, 1, {0, -1}},
    };
    for (const auto& c : cazuri)
        aproape(_tangenta(q, c.i, c.pas, c.L), c.asteptat, 1e-15);
    aproape(_tangenta({{0, 0}, {3, 4}}, 0, 1, 100), {0.6, 0.8}, 1e-16);
}

TEST(Parametri, ChordLengths) {
    const Puncte q{{0, 0}, {1, 0}, {2, 0}, {3, 0}, {3, 0}, {3, 0}};
    EXPECT_EQ(_parametri(q, 0, 3), (std::vector<double>{0, 1.0 / 3, 2.0 / 3, 1}));
    // Three equal points have a total length of 0. The parameters must then be plain zeros, since
    // dividing by that total would give values that are not numbers.
    EXPECT_EQ(_parametri(q, 3, 5), (std::vector<double>{0, 0, 0}));
    EXPECT_EQ(_parametri(q, 2, 2), (std::vector<double>{0}));
}

TEST(Genereaza, HandlesAndTheirFallbacks) {
    const Puncte q{{0, 0}, {1, 0}, {2, 0}};
    auto c = _genereaza(q, 0, 2, {0, 0.5, 1}, {1, 0}, {-1, 0});
    // The expected handles are a third of the chord long, 2 / 3, measured inwards from each end
    // along its direction.
    aproape(c[1], {2.0 / 3, 0}, 1e-15);
    aproape(c[2], {4.0 / 3, 0}, 1e-15);
    EXPECT_EQ(c[0], q[0]);
    EXPECT_EQ(c[3], q[2]);
    c = _genereaza(q, 0, 2, {0, 0.5, 1}, {0, 0}, {0, 0});
    // A zero direction leaves its handle on the end point, whatever length was found for it.
    EXPECT_EQ(c[1], q[0]);
    EXPECT_EQ(c[2], q[2]);

    // Points on a known cubic are recovered at their own parameters.
    const Control k{Punct2{0, 0}, Punct2{0, 3}, Punct2{7, 4}, Punct2{10, 0}};
    Puncte pe;
    std::vector<double> u;
    for (int t = 0; t <= 20; ++t) {
        u.push_back(t / 20.0);
        pe.push_back(_bez(k, t / 20.0));
    }
    const auto g = _genereaza(pe, 0, 20, u, _norm({0, 3}), _norm({-3, 4}));
    aproape(g[1], k[1], 1e-9);
    aproape(g[2], k[2], 1e-9);
    EXPECT_LT(_eroare(pe, 0, 20, g, u).first, 1e-9);

    // Coincident ends: a negative solved handle zeroes both.
    const Puncte bucla{{0, 0}, {1, 1}, {0, 2}, {-1, 1}, {0, 0}};
    // The loop sets off to the right, towards (1, 1), while the given start direction points left,
    // so the best handle length is negative. A negative length would make the curve leave
    // backwards. The second call has the directions swapped and keeps both handles.
    const auto b = _genereaza(bucla, 0, 4, _parametri(bucla, 0, 4), {-1, 0}, {1, 0});
    EXPECT_EQ(b[1], (Punct2{0, 0}));
    EXPECT_EQ(b[2], (Punct2{0, 0}));
    const auto b2 = _genereaza(bucla, 0, 4, _parametri(bucla, 0, 4), {1, 0}, {-1, 0});
    EXPECT_GT(b2[1].x, 0.0);
    EXPECT_LT(b2[2].x, 0.0);
}

TEST(Eroare, WorstPointAndDefaults) {
    const Puncte q(10, Punct2{0, 0});
    const Control c{Punct2{0, 0}, Punct2{0, 0}, Punct2{0, 0}, Punct2{0, 0}};
    // All points lie on the curve, so no error stands out and the index falls back to the middle
    // of the range, (3 + 8) / 2 = 5. A caller that splits there still gets two shorter runs.
    EXPECT_EQ(_eroare(q, 3, 8, c, {0, 0.2, 0.4, 0.6, 0.8, 1}), (std::pair<double, int>{0.0, 5}));
    Puncte p{{0, 0}, {1, 2}, {2, -2}, {3, 0}};
    const Control d{Punct2{0, 0}, Punct2{1, 0}, Punct2{2, 0}, Punct2{3, 0}};
    // Points 1 and 2 both miss by 2, on opposite sides, and the first one is reported.
    EXPECT_EQ(_eroare(p, 0, 3, d, {0, 1.0 / 3, 2.0 / 3, 1}).second, 1);
}

TEST(Reparametrizeaza, NewtonStep) {
    const Control c{Punct2{0, 0}, Punct2{0, 3}, Punct2{7, 4}, Punct2{10, 0}};
    Puncte q;
    std::vector<double> u_bun, u_rau;
    for (int t = 0; t <= 10; ++t) {
        q.push_back(_bez(c, t / 10.0));
        u_bun.push_back(t / 10.0);
        // The parameters are pushed 0.05 too far, and the clamp keeps the last at 1. One step may
        // not leave [0, 1] or end farther from the true value than it started.
        u_rau.push_back(std::clamp(t / 10.0 + 0.05, 0.0, 1.0));
    }
    // The true parameters must stay where they are, as the distance to the curve is already 0.
    const auto acelasi = _reparametrizeaza(q, 0, c, u_bun);
    for (size_t k = 0; k < u_bun.size(); ++k)
        EXPECT_NEAR(acelasi[k], u_bun[k], 1e-12);
    EXPECT_EQ(acelasi[0], 0.0);
    const auto nou = _reparametrizeaza(q, 0, c, u_rau);
    for (size_t k = 0; k < nou.size(); ++k) {
        EXPECT_GE(nou[k], 0.0);
        EXPECT_LE(nou[k], 1.0);
        EXPECT_LE(std::fabs(nou[k] - u_bun[k]), std::fabs(u_rau[k] - u_bun[k]) + 1e-12);
    }
    // Derivatives agree with finite differences.
    const double h = 1e-6, t = 0.3;
    const Punct2 d = _bez_d(c, t), dd = _bez_dd(c, t);
    EXPECT_NEAR(d.x, (_bez(c, t + h).x - _bez(c, t - h).x) / (2 * h), 1e-5);
    EXPECT_NEAR(dd.y, (_bez_d(c, t + h).y - _bez_d(c, t - h).y) / (2 * h), 1e-5);
}

// --- Bezier runs ---

TEST(BezierSir, SmallAndStraightRuns) {
    EXPECT_TRUE(bezier_sir({}, 0.1).empty());
    EXPECT_TRUE(bezier_sir({{1, 1}}, 0.1).empty());
    // Two points always give one straight piece, recognised by its missing handles, and a supplied
    // tangent doesn't change that.
    for (auto t : {std::optional<Punct2>{}, std::optional<Punct2>{Punct2{0, 1}}}) {
        const auto s = bezier_sir({{0, 0}, {5, 5}}, 0.1, t, t);
        ASSERT_EQ(s.size(), 1u);
        EXPECT_FALSE(s[0].c1);
        EXPECT_EQ(s[0].p3, (Punct2{5, 5}));
    }
    const auto d = bezier_sir({{0, 0}, {3, 0.1}, {6, -0.1}, {10, 0}}, 0.1);
    ASSERT_EQ(d.size(), 1u);
    EXPECT_FALSE(d[0].c1);
    // A deviation equal to the tolerance still counts as straight. The next line goes over it by
    // 1e-7.
    EXPECT_TRUE(_drept({{0, 0}, {5, 0.1}, {10, 0}}, 0, 2, 0.1));
    EXPECT_FALSE(_drept({{0, 0}, {5, 0.1000001}, {10, 0}}, 0, 2, 0.1));
}

TEST(BezierSir, CurvesStayWithinToleranceAndJoinSmoothly) {
    Puncte q;
    for (int k = 0; k <= 400; ++k) {
        const double x = k * 0.1;
        q.push_back({x, 5 * std::sin(x / 4) + 2 * std::cos(x / 1.3)});
    }
    for (double tol : {0.2, 0.02}) {
        const auto s = bezier_sir(q, tol);
        ASSERT_FALSE(s.empty());
        EXPECT_EQ(s.front().p0, q.front());
        EXPECT_EQ(s.back().p3, q.back());
        std::vector<Punct3> vf;
        for (size_t k = 0; k < s.size(); ++k) {
            if (k > 0) {
                // Neighbouring pieces share their joint exactly, so the vertex list below can
                // write each start once and add only the last end.
                EXPECT_EQ(s[k].p0, s[k - 1].p3);
                // Handles on both sides of a joint are collinear with it.
                if (s[k].c1 && s[k - 1].c2) {
                    const Punct2 a = _norm(_sub(*s[k - 1].c2, s[k].p0));
                    const Punct2 b = _norm(_sub(*s[k].c1, s[k].p0));
                    // The cross product of two unit vectors is the sine of the angle between them,
                    // so a value near 0 means the handles lie on one line. Straight pieces have no
                    // handles and are left out.
                    EXPECT_NEAR(a.x * b.y - a.y * b.x, 0.0, 1e-9);
                }
            }
            vf.push_back({s[k].p0.x, s[k].p0.y, 0});
            if (s[k].c1) {
                vf.push_back({s[k].c1->x, s[k].c1->y, BEZ});
                vf.push_back({s[k].c2->x, s[k].c2->y, BEZ});
            }
        }
        vf.push_back({q.back().x, q.back().y, 0});
        EXPECT_LE(masura::abatere(q, vf, false), tol);
        // Staying within tolerance alone could be met by joining all 401 points, so the number of
        // pieces is bounded as well.
        EXPECT_LT(s.size(), 40u);
    }
}

TEST(BezierSir, GivenTangentsAreUsedUnchanged) {
    // Samples of one cubic, fitted with its own end directions: the end
    // handles lie on the given rays.
    const Control k{Punct2{0, 0}, Punct2{0, 4}, Punct2{8, 6}, Punct2{10, 0}};
    Puncte q;
    for (int t = 0; t <= 50; ++t)
        q.push_back(_bez(k, t / 50.0));
    // The end tangent points back into the curve, from the last point towards its handle, not in
    // the direction of travel.
    const Punct2 t1 = _norm(_sub(k[1], k[0])), t2 = _norm(_sub(k[2], k[3]));
    const auto s = bezier_sir(q, 0.01, t1, t2);
    ASSERT_TRUE(s.front().c1 && s.back().c2);
    const Punct2 h1 = _norm(_sub(*s.front().c1, k[0])), h2 = _norm(_sub(*s.back().c2, k[3]));
    aproape(h1, t1, 1e-12);
    aproape(h2, t2, 1e-12);
    // Zero tangents put the end handles on the end points.
    const auto z = bezier_sir(q, 0.5, Punct2{0, 0}, Punct2{0, 0});
    ASSERT_FALSE(z.empty());
    // A run may begin or end with a straight piece, which has no handle to compare.
    if (z.front().c1) {
        EXPECT_EQ(*z.front().c1, z.front().p0);
    }
    if (z.back().c2) {
        EXPECT_EQ(*z.back().c2, z.back().p3);
    }
    EXPECT_LE(masura::abatere(
                  q,
                  [&] {
                      std::vector<Punct3> vf;
                      for (const auto& g : z) {
                          vf.push_back({g.p0.x, g.p0.y, 0});
                          if (g.c1) {
                              vf.push_back({g.c1->x, g.c1->y, BEZ});
                              vf.push_back({g.c2->x, g.c2->y, BEZ});
                          }
                      }
                      vf.push_back({q.back().x, q.back().y, 0});
                      return vf;
                  }(),
                  false),
              0.5);
}

// --- Fit Curves ---

TEST(Bucati, RunsOfDenseLists) {
    struct Caz {
        int n;
        bool inchis;
        std::vector<int> rupturi;
        std::vector<std::vector<int>> bucati;
        bool ciclic;
    };
    // Breaks belong to both runs they separate, so neighbouring runs share an index. A closed list
    // without breaks goes round to 0 again and is the only kind marked cyclic. With the single
    // break 3 it also goes once round, but starts and ends at that corner, so the two ends needn't
    // join smoothly.
    const std::vector<Caz> cazuri{
        {5, false, {}, {{0, 1, 2, 3, 4}}, false},
        {5, false, {2, 0}, {{0, 1, 2}, {2, 3, 4}}, false},
        {5, true, {}, {{0, 1, 2, 3, 4, 0}}, true},
        {5, true, {3}, {{3, 4, 0, 1, 2, 3}}, false},
        {5, true, {1, 3}, {{1, 2, 3}, {3, 4, 0, 1}}, false},
        {3, true, {1, 7}, {{1, 2, 0, 1, 2}, {7, 2, 0, 1}}, false},
    };
    for (const auto& c : cazuri) {
        const auto b = _bucati(c.n, c.inchis, c.rupturi);
        EXPECT_EQ(b.bucati, c.bucati) << c.n << c.inchis;
        EXPECT_EQ(b.ciclic, c.ciclic);
    }
}

TEST(Potriveste, DegenerateOutlines) {
    const std::vector<Punct3> punct{{4, 5, 0.3}};
    for (const QString& mod : MODURI) {
        // A single point comes back untouched, even its bulge of 0.3. With two points a bulge of
        // 1e-13 is replaced by 0.
        EXPECT_EQ(potriveste(punct, true, mod), punct);
        EXPECT_EQ(potriveste({}, false, mod), std::vector<Punct3>{});
        EXPECT_EQ(potriveste({{0, 0, 0}, {0.5, 0, 0}}, false, mod),
                  (std::vector<Punct3>{{0, 0, 0}, {0.5, 0, 0}}));
        EXPECT_EQ(potriveste({{0, 0, 1e-13}, {0.5, 0, 0}}, true, mod),
                  (std::vector<Punct3>{{0, 0, 0}, {0.5, 0, 0}}))
            << mod.toStdString();
    }
}

TEST(Potriveste, EveryModeStaysWithinTolerance) {
    // A rounded slot with a sharp notch: arcs, lines and two corners.
    const std::vector<Punct3> vf{{0, 0, 0},   {40, 0, 1},  {40, 20, 0}, {25, 20, 0},
                                 {20, 12, 0}, {15, 20, 0}, {0, 20, 1}};
    for (const QString& mod : {ARCE, BEZIER, DREPTE, QStringLiteral("altceva")}) {
        // An empty angle turns the corner search off. The tolerance must hold either way, but only
        // with an angle is the notch promised as a vertex.
        for (auto unghi : {std::optional<double>{UNGHI}, std::optional<double>{}}) {
            const double tol = 0.1;
            const auto q = puncte_dese(vf, true, tol);
            const auto rez = potriveste(vf, true, mod, tol, unghi);
            EXPECT_LE(masura::abatere(q, rez, true), tol + 1e-6) << mod.toStdString();
            EXPECT_LT(varfuri(rez), static_cast<int>(q.size()) / 4);
            // A closed result does not repeat its first vertex.
            EXPECT_NE(rez.front(), rez.back());
            if (unghi) {
                // The notch stays a sharp vertex.
                bool gasit = false;
                for (const auto& v : rez)
                    gasit = gasit || (v.x == 20 && v.y == 12);
                EXPECT_TRUE(gasit) << mod.toStdString();
            }
        }
    }
}

TEST(Potriveste, BezierMarkersAndVertexCount) {
    const std::vector<Punct3> vf{{0, 0, 1}, {10, 0, 1}};
    const auto rez = potriveste(vf, true, BEZIER, 0.05, std::nullopt);
    int curbe = 0;
    for (const auto& v : rez) {
        if (v.b != 0.0) {
            EXPECT_EQ(v.b, BEZ);
            ++curbe;
        }
    }
    EXPECT_GT(curbe, 0);
    EXPECT_EQ(varfuri(rez), static_cast<int>(rez.size()) - curbe);
    EXPECT_EQ(varfuri({}), 0);
    // Control points are recognised by size and not by the exact marker: 100000 is already
    // skipped, while -99999 still counts as a vertex.
    EXPECT_EQ(varfuri({{0, 0, 0}, {1, 1, 100000.0}, {2, 2, -99999.0}}), 2);
    // The seam of a ring fitted without corners is smooth too.
    ASSERT_EQ(rez[1].b, BEZ);
    const Punct2 p0{rez[0].x, rez[0].y};
    const Punct2 a = _norm(_sub({rez[1].x, rez[1].y}, p0));
    // The last entry is the second handle of the curve that closes the ring, so it lies on the
    // other side of the first vertex.
    const Punct2 b = _norm(_sub({rez.back().x, rez.back().y}, p0));
    EXPECT_NEAR(a.x * b.y - a.y * b.x, 0.0, 1e-9);
}

TEST(Potriveste, ToleranceIsBoundedBelow) {
    const std::vector<Punct3> vf{{0, 0, 0}, {1, 0, 0.4}, {1, 1, 0}};
    // The reference uses the smallest tolerance that is honoured. Zero, negative and smaller
    // values must give the same result, which keeps the sampling step above 0.
    const auto ref = potriveste(vf, false, ARCE, 0.0001);
    for (double tol : {0.0, -1.0, 0.00001})
        EXPECT_EQ(potriveste(vf, false, ARCE, tol), ref);
}

TEST(Potriveste, OpenOutlineEndsOnItsLastPoint) {
    const std::vector<Punct3> vf{{0, 0, 0}, {10, 0, 0}, {10, 10, 0}};
    for (const QString& mod : MODURI) {
        const auto rez = potriveste(vf, false, mod, 0.2);
        // Two straight runs need only their ends, so all modes agree on three plain vertices. The
        // last point has to be added separately, as no piece starts there.
        ASSERT_EQ(rez.size(), 3u) << mod.toStdString();
        EXPECT_EQ(rez[0], (Punct3{0, 0, 0}));
        EXPECT_EQ(rez[1], (Punct3{10, 0, 0}));
        EXPECT_EQ(rez[2], (Punct3{10, 10, 0}));
    }
}
