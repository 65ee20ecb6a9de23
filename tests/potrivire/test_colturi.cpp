/*
 * Checks corner shaping from its smallest pieces up to whole vertex lists. Single line and arc
 * segments come first, with their lengths, offsets and crossings, then one corner between two
 * segments, then the search for a size that fits. The last tests call aplica, which takes vertices
 * and a map of rules keyed by vertex index and returns new vertices together with notes. A vertex
 * carries the bulge of the side that leaves it, so an expected list describes arcs as well as
 * points. The tests share only constants and stateless helpers, so they can run in any order.
 */
#include "potrivire/colturi.h"
#include "potrivire/masura.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

using namespace colturi;

namespace {

constexpr double PI = std::numbers::pi;
// Bulge is the tangent of a quarter of the swept angle, so a 90 degree arc has tan(22.5 degrees),
// about 0.4142, and a half circle has 1. The sign gives the direction, positive being
// counter-clockwise.
const double T8 = std::tan(PI / 8);

void aproape(Punct2 p, Punct2 q, double eps, const char* ce = "") {
    EXPECT_NEAR(p.x, q.x, eps) << ce;
    EXPECT_NEAR(p.y, q.y, eps) << ce;
}

// A size mismatch must end the helper here, because the loop indexes both lists by the size of the
// first. ASSERT_EQ returns only from this function, so the calling test goes on after the failure.
void aproape(const std::vector<Punct3>& a, const std::vector<Punct3>& b, double eps) {
    ASSERT_EQ(a.size(), b.size());
    for (size_t k = 0; k < a.size(); ++k) {
        EXPECT_NEAR(a[k].x, b[k].x, eps) << k;
        EXPECT_NEAR(a[k].y, b[k].y, eps) << k;
        EXPECT_NEAR(a[k].b, b[k].b, eps) << k;
    }
}

} // namespace

// --- Segments ---

TEST(Seg, ArcsFromBulges) {
    struct Caz {
        double bulge;
        Punct2 centru;
        double R;
        int o;
        double L;
        Punct2 tangenta_a;
    };
    // The chord is always (0, 0) to (2, 0). A bulge of 1 gives a half circle of radius 1 that dips
    // through (1, -1), and -1 mirrors it upwards. For T8 the sweep is 90 degrees, so the radius is
    // 2 / (2 sin 45°) = sqrt(2), the centre is (1, 1) and the length is sqrt(2) * PI / 2.
    const std::vector<Caz> cazuri{
        {1, {1, 0}, 1, 1, PI, {0, -1}},
        {-1, {1, 0}, 1, -1, PI, {0, 1}},
        {T8, {1, 1}, std::sqrt(2.0), 1, PI * std::sqrt(2.0) / 2, {std::sqrt(0.5), -std::sqrt(0.5)}},
    };
    for (const auto& c : cazuri) {
        const _Seg s({0, 0}, {2, 0}, c.bulge);
        ASSERT_TRUE(s.arc);
        aproape(s.c, c.centru, 1e-12);
        EXPECT_NEAR(s.R, c.R, 1e-12);
        EXPECT_EQ(s.o, c.o);
        EXPECT_NEAR(s.L, c.L, 1e-12);
        aproape(s.tangenta({0, 0}), c.tangenta_a, 1e-12);
        // Walking the whole length from either end reaches the other.
        aproape(s.punct(s.L, false), s.b, 1e-12);
        aproape(s.punct(s.L, true), s.a, 1e-12);
    }
    const _Seg s({0, 0}, {2, 0}, 1);
    aproape(s.tangenta({2, 0}), {0, 1}, 1e-12);
    // Half of the length PI lands on the lowest point from either end. The clockwise twin further
    // down reaches (1, 1) instead, which would expose a lost sign.
    aproape(s.punct(PI / 2, false), {1, -1}, 1e-12);
    aproape(s.punct(PI / 2, true), {1, -1}, 1e-12);
    aproape(_Seg({0, 0}, {2, 0}, -1).punct(PI / 2, false), {1, 1}, 1e-12);
}

TEST(Seg, StraightSegments) {
    // Two reasons make a segment straight: a bulge too small to matter, or a chord too short to
    // carry an arc, here 1e-9 and 0. The stored bulge is still the one that was given, so it can't
    // be used to tell whether the segment is an arc.
    for (auto [b, capat] : std::vector<std::pair<double, Punct2>>{
             {1e-12, {2, 0}}, {-1e-13, {2, 0}}, {0.5, {1e-9, 0}}, {0.5, {0, 0}}}) {
        const _Seg s({0, 0}, capat, b);
        EXPECT_FALSE(s.arc);
        EXPECT_EQ(s.bulge, b);
        EXPECT_EQ(s.L, capat.x);
    }
}

TEST(Parcurs, SweepsAndNearFullTurns) {
    struct Caz {
        double de_la, pana_la;
        int sens;
        double asteptat;
    };
    // Sweeps are measured in the given direction, so 0 to PI / 2 taken clockwise is three quarters
    // of a turn. The last two rows fix the rounding guard: an end 1e-13 behind the start counts as
    // no sweep, while 1e-11 behind is a real, almost full turn. Without the guard, noise on a
    // coincident point would turn 0 into 2 * PI.
    const std::vector<Caz> cazuri{
        {0, PI / 2, 1, PI / 2}, {0, PI / 2, -1, 3 * PI / 2},    {1, 1, 1, 0},
        {0, -1e-13, 1, 0},      {0, -1e-11, 1, 2 * PI - 1e-11},
    };
    for (const auto& c : cazuri)
        EXPECT_NEAR(_parcurs(c.de_la, c.pana_la, c.sens), c.asteptat, 1e-15)
            << c.de_la << " " << c.pana_la;
}

TEST(Seg, LengthsAlongSegments) {
    const _Seg d({0, 0}, {2, 0}, 0);
    EXPECT_EQ(d.lungime({0, 0}, false), 0.0);
    EXPECT_EQ(d.lungime({0, 0}, true), 2.0);
    // A point slightly before the start is accepted within a small slack and keeps its negative
    // length, so callers can't assume a result of at least 0. At 4e-9 outside either end there is
    // no result.
    EXPECT_LT(*d.lungime({-1e-9, 0}, false), 0.0);
    EXPECT_FALSE(d.lungime({-4e-9, 0}, false));
    EXPECT_FALSE(d.lungime({2.000000004, 0}, false));
    // The distance from the line isn't tested: (1.5, 7) is projected and gives 1.5. A caller who
    // needs the point to lie on the segment must make sure of that separately.
    EXPECT_NEAR(*d.lungime({1.5, 7}, false), 1.5, 1e-15);

    const _Seg a({0, 0}, {2, 0}, 1); // counter-clockwise about (1, 0), via (1, -1)
    EXPECT_EQ(a.lungime({0, 0}, false), 0.0);
    // Just before the start measures almost a full turn.
    EXPECT_FALSE(a.lungime({1 - std::cos(1e-6), std::sin(1e-6)}, false));
    EXPECT_NEAR(*a.lungime({1, -1}, false), PI / 2, 1e-12);
    EXPECT_NEAR(*a.lungime({1, -1}, true), PI / 2, 1e-12);
    // This point is 1e-6 radians past the end (2, 0), well beyond the slack, so the arc ends there
    // although its circle goes on.
    EXPECT_FALSE(a.lungime({1 + std::cos(1e-6), std::sin(1e-6)}, false));
    // From b backwards the same point lies beyond a.
    EXPECT_FALSE(a.lungime({1 - std::cos(1e-6), std::sin(1e-6)}, true));
}

TEST(Seg, CarriersFeetAndMeetings) {
    const _Seg d({0, 0}, {2, 0}, 0);
    // Side 1 is the left of the direction of travel, y = 0.5 for a line running along +x, and -1
    // is the right.
    for (int latura : {1, -1}) {
        const auto p = d.paralela(0.5, latura);
        ASSERT_TRUE(p);
        EXPECT_EQ(p->fel, Purtator::Fel::L);
        aproape(p->p, {0, 0.5 * latura}, 0);
        aproape(p->d, {1, 0}, 0);
    }
    const _Seg a({0, 0}, {2, 0}, 1);
    // Moving an arc of radius 1 towards its centre by 1 leaves no circle, and a remainder of 1e-10
    // is treated the same way. Moving it away by 0.25 gives radius 1.25.
    EXPECT_FALSE(a.paralela(1, a.o));
    EXPECT_FALSE(a.paralela(1 - 1e-10, a.o));
    EXPECT_NEAR(a.paralela(0.25, -a.o)->r, 1.25, 1e-12);
    EXPECT_FALSE(a.piciorul(a.c));
    // Feet are taken on the endless line or the full circle, not on the segment, so (5, 0) is
    // returned although the segment stops at x = 2.
    aproape(*d.piciorul({5, 3}), {5, 0}, 0);
    aproape(*a.piciorul({1, -3}), {1, -1}, 1e-12);

    // The crossings also belong to the endless line and come in the order of its direction. It
    // takes the later lungime calls to drop (-1, 0) and keep (1, 0).
    const auto m = d.cu_cercul({0, 0}, 1);
    ASSERT_EQ(m.size(), 2u);
    aproape(m[0], {-1, 0}, 1e-15);
    aproape(m[1], {1, 0}, 1e-15);
    EXPECT_FALSE(d.lungime(m[0], false));
    EXPECT_EQ(d.lungime(m[1], false), 1.0);

    const auto t = _dreapta_cerc({0, 0}, {1, 0}, {5, 1}, 1);
    // Touching yields the same point twice, not once, so a result has either two entries or none.
    // Code that counts crossings must allow for equal ones.
    ASSERT_EQ(t.size(), 2u);
    aproape(t[0], {5, 0}, 0);
    aproape(t[1], {5, 0}, 0);
    EXPECT_TRUE(_dreapta_cerc({0, 0}, {1, 0}, {5, 2}, 1).empty());

    const auto cc = _cerc_cerc({0, 0}, 1, {1, 0}, 1);
    ASSERT_EQ(cc.size(), 2u);
    // The crossing to the left of the line from the first centre to the second comes first. With
    // centres 1 apart and both radii 1, x is 0.5 and y is ±sqrt(0.75).
    aproape(cc[0], {0.5, 0.8660254037844386}, 1e-15);
    aproape(cc[1], {0.5, -0.8660254037844386}, 1e-15);
    const auto atins = _cerc_cerc({0, 0}, 1, {2, 0}, 1);
    ASSERT_EQ(atins.size(), 2u);
    aproape(atins[0], {1, 0}, 0);
    // The three empty cases are a shared centre, circles too far apart (3 > 1 + 1), and one circle
    // inside the other (0.5 < 3 - 1).
    EXPECT_TRUE(_cerc_cerc({0, 0}, 1, {0, 0}, 2).empty());
    EXPECT_TRUE(_cerc_cerc({0, 0}, 1, {3, 0}, 1).empty());
    EXPECT_TRUE(_cerc_cerc({0, 0}, 3, {0.5, 0}, 1).empty());

    using F = Purtator::Fel;
    EXPECT_TRUE(
        _intersectii(Purtator{F::L, {0, 0}, {1, 0}, 0}, Purtator{F::L, {0, 1}, {1, 0}, 0}).empty());
    EXPECT_TRUE(_intersectii(std::nullopt, Purtator{F::L, {0, 1}, {1, 0}, 0}).empty());
    const auto x =
        _intersectii(Purtator{F::L, {0, 0}, {1, 0}, 0}, Purtator{F::L, {3, 1}, {0, 1}, 0});
    ASSERT_EQ(x.size(), 1u);
    aproape(x[0], {3, 0}, 0);
    EXPECT_EQ(_intersectii(Purtator{F::C, {0, 0}, {}, 1}, Purtator{F::L, {0, 0}, {1, 0}, 0}).size(),
              2u);
}

// --- One corner ---

TEST(Colt, RightAngleCorners) {
    const _Seg intra({-10, 0}, {0, 0}, 0);
    struct Caz {
        const char* fel;
        Punct2 capat;
        Punct2 b;
        double bulge;
    };
    // Size 2 at a right angle cuts 2 from each line for every kind, since a rounding cuts r *
    // tan(45°) = r. Only the bulge tells the kinds apart: a rounding bends with the turn, a notch
    // against it and a chamfer not at all. The right turns towards -y swap the signs.
    const std::vector<Caz> cazuri{
        {"rotunjire", {0, 10}, {0, 2}, T8},   {"tesitura", {0, 10}, {0, 2}, 0.0},
        {"scobitura", {0, 10}, {0, 2}, -T8},  {"rotunjire", {0, -10}, {0, -2}, -T8},
        {"tesitura", {0, -10}, {0, -2}, 0.0}, {"scobitura", {0, -10}, {0, -2}, T8},
    };
    for (const auto& c : cazuri) {
        const _Seg iese({0, 0}, c.capat, 0);
        const auto k = _colt(intra, iese, {0, 0}, c.fel, 2);
        ASSERT_TRUE(k) << c.fel;
        aproape(k->a, {-2, 0}, 1e-12, c.fel);
        aproape(k->b, c.b, 1e-12, c.fel);
        EXPECT_NEAR(k->bulge, c.bulge, 1e-15) << c.fel;
        EXPECT_NEAR(k->da, 2, 1e-12);
        EXPECT_NEAR(k->db, 2, 1e-12);
    }
}

TEST(Colt, NoTurnOrUnknownKindGivesNoCorner) {
    const _Seg intra({-10, 0}, {0, 0}, 0);
    // Going straight on and turning straight back are both refused, because neither has a usable
    // angle between its lines. The fitting search must then report size 0 along with the missing
    // corner, so a caller can't mistake the requested size for one that was made.
    for (Punct2 capat : {Punct2{10, 0}, Punct2{-10, 0}})
        for (const QString& fel : FELURI) {
            const _Seg iese({0, 0}, capat, 0);
            EXPECT_FALSE(_colt(intra, iese, {0, 0}, fel, 2));
            const auto [c, r] = _colt_care_incape(intra, iese, {0, 0}, fel, 2, 10, 10);
            EXPECT_FALSE(c);
            EXPECT_EQ(r, 0.0);
        }
    const _Seg iese({0, 0}, {0, 10}, 0);
    EXPECT_FALSE(_colt(intra, iese, {0, 0}, QStringLiteral("tesi"), 2));
    EXPECT_EQ(_colt_care_incape(intra, iese, {0, 0}, QString(), 2, 10, 10).second, 0.0);
}

TEST(ColtCareIncape, ChamferLimits) {
    const _Seg intra({-10, 0}, {0, 0}, 0), iese({0, 0}, {0, 10}, 0);
    EXPECT_TRUE(_colt(intra, iese, {0, 0}, TESITURA, 10));
    // The fit allows 1e-9 beyond the end of a line, so an excess of 5e-10 passes and 2e-9 does
    // not. In the second case the search returns a size just under 10 + 1e-9, not a clean 10.
    EXPECT_TRUE(_colt(intra, iese, {0, 0}, TESITURA, 10 + 5e-10));
    EXPECT_FALSE(_colt(intra, iese, {0, 0}, TESITURA, 10 + 2e-9));
    const auto [c, r] = _colt_care_incape(intra, iese, {0, 0}, TESITURA, 10 + 2e-9, 10, 10);
    ASSERT_TRUE(c);
    EXPECT_LT(r, 10 + 1e-9);
    EXPECT_GT(r, 10 + 1e-9 - 1e-12);
}

TEST(ColtCareIncape, LargestRoundingThatFits) {
    const _Seg intra({-10, 0}, {0, 0}, 0), iese({0, 0}, {0, 10}, 0);
    struct Caz {
        double raza, max_i, max_e, asteptat;
    };
    // At a right angle the cut equals the radius, so the smaller of the two limits decides: 20
    // with limits 5 and 10 becomes 5.
    for (const auto& c : std::vector<Caz>{{20, 10, 10, 10}, {20, 5, 10, 5}, {3, 2.5, 10, 2.5}}) {
        const auto [k, r] =
            _colt_care_incape(intra, iese, {0, 0}, ROTUNJIRE, c.raza, c.max_i, c.max_e);
        ASSERT_TRUE(k);
        // Just above the exact limit, within the fit test's slack.
        EXPECT_GE(r, c.asteptat);
        // The upper bound adds the fit slack of 1e-9 and the search's remaining error, about
        // 1.8e-11 for a radius of 20.
        EXPECT_LE(r, c.asteptat + 1e-9 + c.raza / std::pow(2.0, 40));
        EXPECT_LE(k->da, c.max_i + 1e-9);
        // It fits; a size slightly larger does not.
        const auto mai_mare = _colt(intra, iese, {0, 0}, ROTUNJIRE, r + 1e-6);
        EXPECT_TRUE(!mai_mare || mai_mare->da > c.max_i + 1e-9 || mai_mare->db > c.max_e + 1e-9);
    }
    // The requested size comes back unchanged when it fits.
    const auto [k, r] = _colt_care_incape(intra, iese, {0, 0}, ROTUNJIRE, 2, 10, 10);
    EXPECT_TRUE(k);
    EXPECT_EQ(r, 2.0);
}

TEST(ColtCareIncape, SharpTurnShrinksOnlyTheRounding) {
    // A 170-degree left turn: the outgoing line leaves 10 degrees off the reverse direction.
    const double u = PI - 10 * PI / 180;
    const _Seg intra({-10, 0}, {0, 0}, 0);
    const _Seg iese({0, 0}, {10 * std::cos(u), 10 * std::sin(u)}, 0);
    const auto [k, r] = _colt_care_incape(intra, iese, {0, 0}, ROTUNJIRE, 1, 10, 10);
    ASSERT_TRUE(k);
    // A rounding cuts r * tan(85°), about 11.43 r, from each line, so radius 1 would need 11.43 of
    // the available 10, and 10 / 11.43 = 0.8749 is the largest that fits. Chamfer and notch
    // measure their size along the lines, so 1 still fits for them.
    EXPECT_NEAR(r, 0.8749, 1e-4);
    EXPECT_NEAR(k->da, 10, 1e-6);
    EXPECT_NEAR(k->db, 10, 1e-6);
    EXPECT_FALSE(_colt(intra, iese, {0, 0}, ROTUNJIRE, r + 1e-6));
    for (const QString& fel : {TESITURA, SCOBITURA})
        EXPECT_EQ(_colt_care_incape(intra, iese, {0, 0}, fel, 1, 10, 10).second, 1.0);
}

TEST(ColtCareIncape, RoundingOnArcSegments) {
    // A clockwise quarter circle about (0, -10) arriving level at (0, 0), then
    // a line down to the right: a right turn of 45 degrees.
    const _Seg intra({-10, -10}, {0, 0}, -T8);
    const _Seg iese({0, 0}, {10, -10}, 0);
    aproape(intra.c, {0, -10}, 1e-12);
    const auto [k, r] = _colt_care_incape(intra, iese, {0, 0}, ROTUNJIRE, 3, intra.L, iese.L);
    ASSERT_TRUE(k);
    EXPECT_EQ(r, 3.0);
    EXPECT_LT(k->bulge, 0.0);
    // The corner arc of radius 3 starts on the arc and ends on the line.
    const double u = std::fabs(4 * std::atan(k->bulge));
    // The radius is recovered from the result itself: the sweep is 4 * atan(bulge) and the chord
    // is 2 R sin(sweep / 2). The two checks after it show that the ends lie on the incoming circle
    // and on the line y = -x.
    EXPECT_NEAR(masura::dist(k->a, k->b) / (2 * std::sin(u / 2)), 3, 1e-9);
    EXPECT_NEAR(masura::dist(k->a, intra.c), intra.R, 1e-9);
    EXPECT_NEAR(k->b.y, -k->b.x, 1e-12);
}

// --- Rules on a vertex list ---

namespace {

const std::vector<Punct3> PATRAT{{0, 0, 0}, {100, 0, 0}, {100, 100, 0}, {0, 100, 0}};

std::map<int, Regula> toate(const QString& fel, double r, int n = 4) {
    std::map<int, Regula> m;
    for (int k = 0; k < n; ++k)
        m[k] = {fel, r};
    return m;
}

} // namespace

TEST(Aplica, RulesThatAreIgnored) {
    // Each row must leave the square unchanged without writing a note: no rules, an unknown kind,
    // sizes 0 and 1e-9, and indices -1 and 4 on either side of the valid range 0 to 3.
    const std::vector<std::map<int, Regula>> reguli{
        {},
        {{1, {QStringLiteral("rotund"), 5}}},
        {{1, {ROTUNJIRE, 0}}},
        {{1, {ROTUNJIRE, 1e-9}}},
        {{-1, {ROTUNJIRE, 5}}},
        {{4, {ROTUNJIRE, 5}}},
    };
    for (const auto& r : reguli) {
        const auto rez = aplica(PATRAT, true, r);
        EXPECT_EQ(rez.varfuri, PATRAT);
        EXPECT_TRUE(rez.note.isEmpty());
    }
    const std::vector<Punct3> unul{{3, 4, 0.5}};
    EXPECT_EQ(aplica(unul, true, {{0, {ROTUNJIRE, 5}}}).varfuri, unul);
    // Collinear lines: no corner and no note.
    const auto drept = aplica({{0, 0, 0}, {5, 0, 0}, {10, 0, 0}}, false, {{1, {ROTUNJIRE, 1}}});
    EXPECT_EQ(drept.varfuri.size(), 3u);
    EXPECT_TRUE(drept.note.isEmpty());
}

TEST(Aplica, RoundedSquare) {
    const auto rez = aplica(PATRAT, true, toate(ROTUNJIRE, 10));
    // The list starts where the corner at vertex 0 ends, (10, 0), and that corner's own arc comes
    // last, from (0, 10) back to the first point. With a corner on vertex 0 the output indices
    // therefore don't line up with the input ones.
    aproape(rez.varfuri,
            {{10, 0, 0},
             {90, 0, T8},
             {100, 10, 0},
             {100, 90, T8},
             {90, 100, 0},
             {10, 100, T8},
             {0, 90, 0},
             {0, 10, T8}},
            1e-9);
    EXPECT_TRUE(rez.note.isEmpty());

    const auto unu = aplica(PATRAT, true, {{0, {ROTUNJIRE, 10}}});
    aproape(unu.varfuri, {{10, 0, 0}, {100, 0, 0}, {100, 100, 0}, {0, 100, 0}, {0, 10, T8}}, 1e-9);
}

TEST(Aplica, TooLargeCornersShrinkWithNotes) {
    const auto rez = aplica(PATRAT, true, toate(ROTUNJIRE, 60));
    ASSERT_EQ(rez.varfuri.size(), 8u);
    // Both corners of a side want 60 of its 100, so each gets half. The two ends meet at x = 50,
    // yet both stay in the list, which is why there are still 8 vertices.
    EXPECT_NEAR(rez.varfuri[0].x, 50, 1e-6);
    EXPECT_NEAR(rez.varfuri[1].x, 50, 1e-6);
    ASSERT_EQ(rez.note.size(), 4);
    for (int k = 0; k < 4; ++k)
        EXPECT_EQ(rez.note[k],
                  QStringLiteral("point %1: rounding 60 does not fit, made 50").arg(k + 1));

    // A corner made within 1e-6 of its request writes no note.
    const auto mic = aplica(PATRAT, true, {{1, {TESITURA, 100 + 5e-7}}});
    EXPECT_TRUE(mic.note.isEmpty());
    const auto mare = aplica(PATRAT, true, {{1, {TESITURA, 1000000}}});
    ASSERT_EQ(mare.note.size(), 1);
    EXPECT_EQ(mare.note[0], QStringLiteral("point 2: chamfer 1e+06 does not fit, made 100"));
}

TEST(Aplica, ChamferNoteWithFormattedRadii) {
    // Vertex 4 sits between two short segments 1.23456 long.
    const double h = 1.23456;
    const std::vector<Punct3> vf{{0, 0, 0},  {10, 0, 0},     {20, 0, 0},
                                 {30, 0, 0}, {30 + h, 0, 0}, {30 + h, h, 0}};
    const auto rez = aplica(vf, false, {{4, {TESITURA, 2.5}}});
    ASSERT_EQ(rez.note.size(), 1);
    EXPECT_EQ(rez.note[0], QStringLiteral("point 5: chamfer 2.5 does not fit, made 1.235"));
}

TEST(Aplica, OpenListEndsAndHalvedReach) {
    const std::vector<Punct3> vf{{0, 0, 0}, {10, 0, 0}, {10, 10, 0}};
    // The rule on the first vertex makes nothing but halves the reach.
    const auto rez = aplica(vf, false, {{0, {ROTUNJIRE, 8}}, {1, {TESITURA, 8}}});
    ASSERT_EQ(rez.varfuri.size(), 4u);
    // The first side is 10 long but only 5 of it may be used. The size is common to both lines, so
    // the second is also cut by just 5, although it has 10 free.
    aproape(rez.varfuri, {{0, 0, 0}, {5, 0, 0}, {10, 5, 0}, {10, 10, 0}}, 1e-6);
    ASSERT_EQ(rez.note.size(), 1);
    EXPECT_TRUE(rez.note[0].startsWith(QStringLiteral("point 2: chamfer 8 does not fit, made 5")));
}

TEST(Aplica, NextToABezierStaysSharp) {
    const double B = 1000000.0;
    const std::vector<Punct3> vf{{0, 0, 0},   {10, 0, 0}, {10, 10, 0},
                                 {12, 15, B}, {8, 20, B}, {0, 20, 0}};
    const auto rez = aplica(vf, false, {{2, {ROTUNJIRE, 2}}});
    EXPECT_EQ(rez.varfuri, vf);
    ASSERT_EQ(rez.note.size(), 1);
    EXPECT_EQ(rez.note[0], QStringLiteral("point 3: next to a Bezier curve it stays sharp"));

    // Closed list starting with the controls of the curve that ends at vertex 2.
    const std::vector<Punct3> inel{{5, -5, B},  {15, -5, B}, {20, 0, 0},
                                   {20, 20, 0}, {0, 20, 0},  {0, 0, 0}};
    const auto r2 = aplica(inel, true, {{3, {ROTUNJIRE, 2}}});
    ASSERT_EQ(r2.varfuri.size(), 7u);
    // The result starts at the first real vertex, (20, 0), and the two controls move to the end,
    // where their curve closes the ring from (0, 0). The chamfered or rounded vertex adds one
    // entry, 6 + 1 = 7.
    EXPECT_EQ(r2.varfuri[0], inel[2]);
    EXPECT_EQ(r2.varfuri[5], inel[0]);
    EXPECT_EQ(r2.varfuri[6], inel[1]);
}

TEST(Aplica, ArcsNextToCornersAreTrimmedOnTheirCircle) {
    // A half disc: diameter from (-10, 0) to (10, 0), then the arc back over the top.
    const std::vector<Punct3> vf{{-10, 0, 0}, {10, 0, 1}};
    const auto rez = aplica(vf, true, {{1, {ROTUNJIRE, 2}}});
    ASSERT_EQ(rez.varfuri.size(), 3u);
    const auto& v = rez.varfuri;
    // The straight side, the corner arc, then the half circle trimmed on its circle.
    EXPECT_EQ(v[0], (Punct3{-10, 0, 0}));
    EXPECT_GT(v[1].b, 0.0);
    EXPECT_NEAR(std::hypot(v[2].x, v[2].y), 10, 1e-9);
    // The corner's circle has its centre at height 2 and 8 from the origin, so it touches the big
    // circle at asin(2 / 8) = 14.48 degrees. That leaves 165.52 degrees of the half circle, and
    // tan(165.52° / 4) is about 0.88.
    EXPECT_LT(v[2].b, 1.0);
    EXPECT_GT(v[2].b, 0.8);
    // Without a corner at either end an arc keeps its bulge exactly.
    const std::vector<Punct3> trei{{-10, 0, 0}, {10, 0, 0.999}, {10, -10, 0}};
    const auto r3 = aplica(trei, true, {{0, {TESITURA, 1}}});
    ASSERT_EQ(r3.varfuri.size(), 4u);
    // The arc runs from vertex 1 to vertex 2, while the chamfer touches only the two sides at
    // vertex 0. The exact comparison shows that the bulge is copied and not worked out again from
    // the sweep.
    EXPECT_EQ(r3.varfuri[1], trei[1]);
}

TEST(Etichete, KindsAndLabels) {
    EXPECT_EQ(FELURI, (QStringList{ROTUNJIRE, TESITURA, SCOBITURA}));
    const auto& e = ETICHETE();
    ASSERT_EQ(e.size(), 4);
    // The order of the keys is part of the contract: the entry for no shape comes first and the
    // rest follow FELURI.
    EXPECT_EQ(e.chei(), (std::vector<QString>{QString(), ROTUNJIRE, TESITURA, SCOBITURA}));
    EXPECT_EQ(e.valoare(QString()), QStringLiteral("Sharp"));
    EXPECT_EQ(e.valoare(SCOBITURA), QStringLiteral("Notch"));
}
