// Line and arc segments and segment lists against their analytic values.

#include "ajutor_cam.h"

#include <gtest/gtest.h>

#include <random>

using namespace cam_test;
using trasee::EPS;
using trasee::Seg;

namespace {

// Checks line and arc segments, lists built from vertices or from rings of points, dense sampling
// and the cutting of a path by distance against values worked out by formula. An arc is held as a
// chord plus a bulge, the tangent of a quarter of its sweep, and a zero bulge means a straight
// line. Lists made by segmente then serve as input to puncte_dese, lungime and _bucati. The tests
// share no state, so they can run in any order.
TEST(Seg, ExempleDeArc) {
    struct Caz {
        double b;
        Punct2 centru;
        double r, L;
        Punct2 mijloc;
    };
    // With chord c, the radius is c(1 + b²) / (4|b|): for b = 0.5 and c = 10 that is 12.5 / 2 =
    // 6.25. The middle lies |b|·c/2 = 2.5 off the chord, to the right of travel for a positive
    // bulge. Past b = 1 the sweep exceeds half a turn, so the centre moves to the same side as the
    // arc.
    for (const Caz& c : std::vector<Caz>{
             {0.5, {5, 3.75}, 6.25, 11.591190, {5, -2.5}},
             {1.0, {5, 0}, 5, 5 * PI, {5, -5}},
             {-1.0, {5, 0}, 5, 5 * PI, {5, 5}},
             {2.0, {5, -3.75}, 6.25, 4 * std::atan(2.0) * 6.25, {5, -10}},
         }) {
        SCOPED_TRACE(c.b);
        const Seg s({0, 0}, {10, 0}, c.b);
        ASSERT_TRUE(s.centru());
        aproape(*s.centru(), c.centru);
        EXPECT_NEAR(s._c->r, c.r, 1e-12);
        // Zero tolerance: the stored sweep must be exactly this expression, sign included.
        EXPECT_NEAR(s._c->th, 4 * std::atan(c.b), 0);
        EXPECT_NEAR(s.L, c.L, 1e-6);
        aproape(s.punct(0.5), c.mijloc);
        EXPECT_EQ(s.b, c.b);
    }
    EXPECT_NEAR(Seg({0, 0}, {10, 0}, 2.0)._c->th * 180 / PI, 253.74, 0.01);
}

TEST(Seg, LiniiDinPragurileDeZero) {
    // A bulge below the threshold is stored as exactly 0, so later code can tell a line by b
    // alone.
    const Seg mic({0, 0}, {10, 0}, 1e-13);
    EXPECT_EQ(mic.b, 0.0);
    EXPECT_FALSE(mic.centru());
    EXPECT_EQ(mic.L, 10);
    // A chord this short drops even a large bulge, yet the segment keeps its tiny length.
    const Seg scurt({0, 0}, {5e-10, 0}, 0.5);
    EXPECT_EQ(scurt.b, 0.0);
    EXPECT_FALSE(scurt._c);
    EXPECT_EQ(scurt.L, 5e-10);
    // Just above both thresholds the bulge makes an arc.
    EXPECT_TRUE(Seg({0, 0}, {10, 0}, 1e-12).centru());
    EXPECT_TRUE(Seg({0, 0}, {1e-9, 0}, 0.5).centru());
    aproape(Seg({1, 2}, {4, 6}).punct(0.25), {1.75, 3});
}

TEST(Seg, BucataSiInvers) {
    const Seg s({0, 0}, {10, 0}, 1.0);
    // The half circle runs from 180° to 360° about (5, 0), so the fractions 0.25 and 0.75 fall at
    // 225° and 315°. The piece sweeps a quarter turn: bulge tan(π/8), length 5·π/2.
    const Seg b = s.bucata(0.25, 0.75);
    aproape(b.p0, {1.464466, -3.535534}, 1e-6);
    aproape(b.p1, {8.535534, -3.535534}, 1e-6);
    EXPECT_NEAR(b.b, std::tan(PI / 8), 1e-12);
    EXPECT_NEAR(b.L, 2.5 * PI, 1e-9);
    aproape(*b.centru(), *s.centru(), 1e-12);

    // The full range must give back the end points bit for bit, hence the exact comparison; only
    // the bulge may pick up rounding.
    const Seg tot = s.bucata(0, 1);
    EXPECT_EQ(tot.p0, s.p0);
    EXPECT_EQ(tot.p1, s.p1);
    EXPECT_NEAR(tot.b, s.b, 1e-15);

    const Seg l({0, 0}, {10, 0});
    EXPECT_EQ(l.invers().b, 0.0);
    EXPECT_EQ(l.invers().p0, l.p1);
    const Seg a({0, 0}, {10, 0}, 0.5);
    // Reversing swaps the ends and negates the bulge; both are needed to stay on the same circle.
    const Seg ai = a.invers();
    EXPECT_EQ(ai.b, -0.5);
    aproape(*ai.centru(), *a.centru(), 1e-12);
    EXPECT_NEAR(ai.L, a.L, 1e-12);
    // The reversed arc passes the same middle.
    aproape(ai.punct(0.5), a.punct(0.5), 1e-12);
    // A piece whose chord falls below EPS is straight.
    EXPECT_FALSE(a.bucata(0.5, 0.5 + 1e-12).centru());
}

TEST(Seg, RefuzaValoriNefinite) {
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    for (auto f :
         std::vector<std::function<void()>>{[&] {
                                                Seg({nan, 0}, {1, 1});
                                            },
                                            [&] {
                                                Seg({0, 0}, {inf, 1});
                                            },
                                            [&] {
                                                Seg({0, 0}, {1, 1}, nan);
                                            },
                                            [&] {
                                                trasee::segmente({{0, 0, 0}, {1, nan, 0}}, false);
                                            },
                                            [&] {
                                                trasee::din_inel({{0, 0}, {1, 0}, {inf, 1}});
                                            }})
        EXPECT_FALSE(refuz(f).isEmpty());
}

TEST(Segmente, DinVarfuri) {
    // The third number is the bulge of the segment that leaves the vertex. The 1 on (10, 0) thus
    // makes the second segment a half circle of radius 5, and the last vertex's bulge matters only
    // when the path is closed.
    const std::vector<Punct3> vf{{0, 0, 0}, {10, 0, 1}, {10, 10, 0}};
    const auto deschis = trasee::segmente(vf, false);
    ASSERT_EQ(deschis->size(), 2u);
    EXPECT_FALSE((*deschis)[0].centru());
    EXPECT_NEAR((*deschis)[1].L, 5 * PI, 1e-12);
    EXPECT_GT((*deschis)[1].b, 0);
    const auto inchis = trasee::segmente(vf, true);
    ASSERT_EQ(inchis->size(), 3u);
    EXPECT_EQ((*inchis)[2].b, 0.0);
    EXPECT_EQ((*inchis)[2].p1, (Punct2{0, 0}));
    // The repeated first vertex gives no zero-length closing segment.
    EXPECT_EQ(trasee::segmente({{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {0, 0, 0}}, true)->size(), 3u);
    EXPECT_TRUE(trasee::segmente({}, true)->empty());
    EXPECT_TRUE(trasee::segmente({{1, 1, 0}}, true)->empty());
}

TEST(Segmente, DinInelRefaceArce) {
    // A ring of points on a circle comes back as arcs, not as short lines.
    const auto s = trasee::din_inel(cerc_poligon(0, 0, 20, 720));
    ASSERT_FALSE(s->empty());
    EXPECT_LT(s->size(), 10u);
    double arce = 0;
    for (const Seg& x : *s)
        if (x.centru()) {
            EXPECT_NEAR(x._c->r, 20, trasee::TOL_ARC);
            arce += x.L;
        }
    // Slightly less than the full circumference is accepted, which leaves room for a short
    // straight piece beside the arcs.
    EXPECT_GT(arce, 0.99 * 40 * PI);
    EXPECT_NEAR(trasee::lungime(*s), 40 * PI, 0.01);
    EXPECT_EQ(s->front().p0, (Punct2{20, 0}));
    // Repeated points collapse, so a ring with a single distinct point has no segments.
    EXPECT_TRUE(trasee::din_inel({{1, 1}, {1, 1}})->empty());
    EXPECT_TRUE(trasee::din_inel({{1, 1}})->empty());
    EXPECT_TRUE(trasee::din_inel({})->empty());
    EXPECT_EQ(trasee::din_inel({{0, 0}, {5, 0}}, false)->size(), 1u);
}

TEST(PuncteDese, NumarulDePuncteAlCercului) {
    const auto cerc = trasee::segmente({{0, 0, 1}, {10, 0, 1}}, true);
    EXPECT_EQ(trasee::puncte_dese(*cerc, true).size(), 224u);
    // A step of 2·acos(1 − 0.05/5) ≈ 0.283 rad has a sagitta of exactly 0.05. A half turn needs
    // 11.1 such steps, rounded up to 12, and the two halves give 24.
    EXPECT_EQ(trasee::puncte_dese(*cerc, true, 0.05).size(), 24u);
    // The open form also emits the final end point, here equal to the first; the closed form
    // leaves it out.
    const auto deschis = trasee::puncte_dese(*cerc, false);
    EXPECT_EQ(deschis.size(), 225u);
    EXPECT_EQ(deschis.back(), (Punct2{0, 0}));
    EXPECT_TRUE(trasee::puncte_dese({}, true).empty());
    // Arcs whose radius is not above the tolerance take quarter turns.
    const auto mic = trasee::segmente({{0, 0, 1}, {0.0004, 0, 1}}, true);
    EXPECT_EQ(trasee::puncte_dese(*mic, true).size(), 4u);
}

TEST(PuncteDese, CorzileRamanInToleranta) {
    for (double tol : {0.0005, 0.01, 0.05, 0.3}) {
        for (double r : {0.3, 2.0, 25.0, 400.0}) {
            // The arc is centred on the origin and sweeps from 0 to acos(−0.6), so a sample's
            // distance from the origin must equal r.
            const Seg a({r, 0}, {-r * 0.6, r * 0.8}, std::tan(std::acos(-0.6) / 4));
            const auto p = trasee::puncte_dese({a}, false, tol);
            ASSERT_GE(p.size(), 2u);
            for (std::size_t i = 0; i + 1 < p.size(); ++i) {
                EXPECT_NEAR(std::hypot(p[i].x, p[i].y), r, 1e-9);
                const double c = std::hypot(p[i + 1].x - p[i].x, p[i + 1].y - p[i].y);
                // Greatest gap between a chord of length c and its arc, valid for steps up to half
                // a turn.
                const double sageata = r - std::sqrt(r * r - c * c / 4);
                // Skips only the pair r = tol = 0.3, where the step is not derived from the
                // tolerance.
                if (r > tol) {
                    EXPECT_LE(sageata, tol + 1e-12) << r << " " << tol;
                }
            }
        }
    }
}

TEST(Bucati, TururiPeUnPatrat) {
    const auto patrat = trasee::segmente({{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {0, 10, 0}}, true);
    struct Caz {
        bool inchis;
        double d0, d1;
        std::vector<std::pair<Punct2, Punct2>> bucati;
        // Distance along the path at which each piece starts, counted on through the laps and not
        // reduced to one perimeter.
        std::vector<double> la;
    };
    // The perimeter is 40. Closed, 35 to 45 crosses the start and splits there into pieces at 35
    // and 40; 75 to 85 gives the same geometry one lap later, and −5 to 5 one lap earlier. Open,
    // the range is clipped to 0 to 40. Empty or negligible ranges give no pieces.
    const std::vector<Caz> cazuri{
        {true, 35, 45, {{{0, 5}, {0, 0}}, {{0, 0}, {5, 0}}}, {35, 40}},
        {true, 75, 85, {{{0, 5}, {0, 0}}, {{0, 0}, {5, 0}}}, {75, 80}},
        {true, -5, 5, {{{0, 5}, {0, 0}}, {{0, 0}, {5, 0}}}, {-5, 0}},
        {false, 35, 45, {{{0, 5}, {0, 0}}}, {35}},
        {false, -5, 5, {{{0, 0}, {5, 0}}}, {0}},
        {false, 45, 50, {}, {}},
        {true, 10, 10, {}, {}},
        {true, 10, 10 + 1e-9, {}, {}},
    };
    for (const Caz& c : cazuri) {
        SCOPED_TRACE(testing::Message() << c.inchis << " " << c.d0 << " " << c.d1);
        const auto b = trasee::_bucati(*patrat, c.inchis, c.d0, c.d1);
        ASSERT_EQ(b.size(), c.bucati.size());
        for (std::size_t i = 0; i < b.size(); ++i) {
            aproape(b[i].s.p0, c.bucati[i].first);
            aproape(b[i].s.p1, c.bucati[i].second);
            EXPECT_DOUBLE_EQ(b[i].la, c.la[i]);
        }
    }
    // 100 / 40 is two and a half laps, so ten whole sides, each with its end points unchanged.
    const auto zece = trasee::_bucati(*patrat, true, 0, 100);
    ASSERT_EQ(zece.size(), 10u);
    for (std::size_t i = 0; i < 10; ++i) {
        EXPECT_EQ(zece[i].la, 10.0 * i);
        EXPECT_EQ(zece[i].s.p0, (*patrat)[i % 4].p0);
        EXPECT_EQ(zece[i].s.p1, (*patrat)[i % 4].p1);
    }
    EXPECT_TRUE(trasee::_bucati({}, true, 0, 5).empty());
    // A closed path of negligible length yields nothing, although 5 mm along it would be an
    // enormous number of laps.
    EXPECT_TRUE(trasee::_bucati({Seg({0, 0}, {1e-10, 0})}, true, 0, 5).empty());
    EXPECT_EQ(trasee::lungime({}), 0.0);
}

// A ramp read from a file can ask for any number of laps: past the bound it
// is refused before a piece is made, and far from zero, where a side's
// length no longer adds on, the walk still ends.
TEST(Bucati, TururiMarginite) {
    const auto patrat = trasee::segmente({{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {0, 10, 0}}, true);
    EXPECT_EQ(refuz([&] { (void)trasee::_bucati(*patrat, true, 0, 1e12); }),
              QStringLiteral(
                  "The ramp winds more than 100000 times around the contours; make it shorter."));
    EXPECT_EQ(trasee::_bucati(*patrat, true, 0, 40 * 1000).size(), 4u * 1000);
    // Near 1e20 neighbouring doubles are 16384 apart, so adding a side of 10 changes nothing. The
    // range is about 25000 laps, under the bound, so the walk itself has to finish.
    EXPECT_NO_THROW((void)trasee::_bucati(*patrat, true, 1e20, 1e20 + 1e6));
    trasee::Traseu t(5);
    t.poz = trasee::Poz{0, 0, -1};
    EXPECT_FALSE(refuz([&] { t.pe_drum(*patrat, true, 0, 1e300, -1, -2, 100); }).isEmpty());
    // The refusal must come before any move is appended, leaving the toolpath empty.
    EXPECT_TRUE(t.m.empty());
}

// The pieces of any range follow each other without gap and add up to it.
TEST(Bucati, AcoperaIntervalul) {
    const auto cale = trasee::segmente(
        {{0, 0, 0}, {30, 0, 0.7}, {30, 20, -0.3}, {10, 25, 0}, {0, 10, 1.4}}, true);
    const double T = trasee::lungime(*cale);
    std::mt19937 g(7);
    // Reaches from two laps before the start to three after it, so closed ranges wrap both ways
    // and open ones often fall partly or wholly outside.
    std::uniform_real_distribution<double> u(-2 * T, 3 * T);
    for (int k = 0; k < 200; ++k) {
        double d0 = u(g), d1 = u(g);
        if (d1 < d0) std::swap(d0, d1);
        for (bool inchis : {true, false}) {
            const auto b = trasee::_bucati(*cale, inchis, d0, d1);
            // An open path is clamped to its own length; a closed one covers the whole requested
            // range.
            const double a = inchis ? d0 : std::max(d0, 0.0);
            const double z = inchis ? d1 : std::min(d1, T);
            // Also passes over open ranges that lie wholly outside the path, where z falls below
            // a.
            if (z - a <= 1e-6) continue;
            ASSERT_FALSE(b.empty());
            EXPECT_NEAR(b.front().la, a, 1e-9);
            double s = 0;
            for (std::size_t i = 0; i < b.size(); ++i) {
                if (i > 0) {
                    EXPECT_NEAR(b[i].la, b[i - 1].la + b[i - 1].s.L, 1e-9);
                    aproape(b[i].s.p0, b[i - 1].s.p1, 1e-9);
                }
                s += b[i].s.L;
            }
            // Looser than the joint checks because the rounding of all the pieces adds up in the
            // sum.
            EXPECT_NEAR(s, z - a, 1e-8) << d0 << " " << d1 << " " << inchis;
        }
    }
}

} // namespace
