// The move-list builder, depth levels and the closed and open passes, with a
// walker that replays every list.

#include "ajutor_cam.h"

#include <gtest/gtest.h>

using namespace cam_test;
using trasee::Miscare;
using trasee::Miscari;
using trasee::Poz;
using trasee::Seg;
using trasee::Traseu;

namespace {

// R and L let an expected list be written one move per entry and compared whole. R takes no feed;
// in L the fourth value is the feed, 100 for descents and 500 for cutting in the pass tests.
Miscare R(double x, double y, double z) {
    return Miscare::r(x, y, z);
}
Miscare L(double x, double y, double z, double f) {
    return Miscare::l(x, y, z, f);
}

// A move to where the tool already stands is dropped, within a small tolerance. A fresh builder
// has no position yet, so its first move cannot be dropped, and a height left out becomes safe_z,
// here 10.
TEST(Traseu, RapidSiLinie) {
    Traseu t(10);
    EXPECT_EQ(t.gap, 3.0);
    EXPECT_FALSE(t.poz);
    EXPECT_TRUE(t.m.empty());
    EXPECT_TRUE(t.repere.empty());
    t.rapid(5, 5);
    EXPECT_EQ(t.m, (Miscari{R(5, 5, 10)}));
    t.rapid(5, 5);
    EXPECT_EQ(t.m.size(), 1u);
    t.rapid(5 + 1e-10);
    EXPECT_EQ(t.m.size(), 1u);
    // The 1e-10 step records no move, yet the position takes the exact new value.
    EXPECT_EQ(t.poz->x, 5 + 1e-10);
    t.linie(5 + 1e-10, 5, 10, 100);
    EXPECT_EQ(t.m.size(), 1u);

    // The first move of a fresh builder is always recorded, even to (0, 0, safe_z).
    Traseu u(10);
    u.rapid();
    EXPECT_EQ(u.m, (Miscari{R(0, 0, 10)}));
    Traseu v(10);
    v.linie(0, 0, 10, 100);
    EXPECT_EQ(v.m, (Miscari{L(0, 0, 10, 100)}));
    // refuz runs the function and returns the message of the refusal, so an empty result means the
    // infinite height was accepted.
    EXPECT_FALSE(refuz([] {
                     Traseu x(INFINITY);
                     (void)x;
                 }).isEmpty());
}

TEST(Traseu, SegSiSus) {
    Traseu t(10);
    t.rapid(10, 0, 0);
    // The third argument is the bulge: 1 makes a half circle, here centred on x = 0. Its sign
    // gives the direction, positive counter-clockwise and negative clockwise (orar). Without it
    // the segment is a straight line.
    t.seg(Seg({10, 0}, {-10, 0}, 1.0), -1, 300);
    t.seg(Seg({-10, 0}, {10, 0}, -1.0), -2, 300);
    t.seg(Seg({10, 0}, {20, 0}), -2, 400);
    ASSERT_EQ(t.m.size(), 4u);
    EXPECT_EQ(t.m[1].fel, 'a');
    EXPECT_FALSE(t.m[1].orar);
    EXPECT_TRUE(t.m[2].orar);
    EXPECT_NEAR(t.m[1].cx, 0, 1e-12);
    EXPECT_EQ(t.m[3], L(20, 0, -2, 400));

    // sus() records nothing on a fresh builder or at the safe height. Being 1e-8 too low is
    // already enough for a lift, whereas the 1e-10 step above was ignored.
    Traseu s(10);
    s.sus();
    EXPECT_TRUE(s.m.empty());
    s.rapid(0, 0, 10);
    s.sus();
    EXPECT_EQ(s.m.size(), 1u);
    s.rapid(std::nullopt, std::nullopt, 10 - 1e-8);
    s.sus();
    EXPECT_EQ(s.m.back(), R(0, 0, 10));
    EXPECT_EQ(s.m.size(), 3u);
}

// Entry to a point: rapid to the safe height, rapid across, rapid down to the gap, then feed to
// the start depth. The lift to the safe height is skipped when the tool is already over the point
// and no deeper than the target.
TEST(Traseu, Intra) {
    struct Caz {
        const char* nume;
        double safe_z, gap;
        std::optional<Poz> poz;
        double z_de_la;
        Miscari astept;
    };
    // For targets at or below zero the rapid stops at 3, the gap above zero and not above the
    // target, so the rest is done at feed. In the last case 5 + 3 = 8 exceeds the safe height of
    // 6, so the second rapid disappears.
    const std::vector<Caz> cazuri{
        {"proaspat", 10, 3, std::nullopt, 0, {R(0, 0, 10), R(0, 0, 3), L(0, 0, 0, 500)}},
        {"pe loc la adancime", 10, 3, Poz{0, 0, -3}, -3, {R(0, 0, 3), L(0, 0, -3, 500)}},
        {"pe loc mai sus", 10, 3, Poz{0, 0, -3}, -6, {R(0, 0, 3), L(0, 0, -6, 500)}},
        {"pe loc mai jos", 10, 3, Poz{0, 0, -6}, -3, {R(0, 0, 10), R(0, 0, 3), L(0, 0, -3, 500)}},
        // Within 1e-6 the tool stays where it is and comes down there.
        {"aproape", 10, 3, Poz{1e-6, 0, -3}, -3, {R(1e-6, 0, 3), L(0, 0, -3, 500)}},
        {"departe",
         10,
         3,
         Poz{2e-6, 0, -3},
         -3,
         {R(2e-6, 0, 10), R(0, 0, 10), R(0, 0, 3), L(0, 0, -3, 500)}},
        {"gap peste safe_z", 6, 3, std::nullopt, 5, {R(0, 0, 6), L(0, 0, 5, 500)}},
    };
    for (const Caz& c : cazuri) {
        Traseu t(c.safe_z, c.gap);
        // Sets the position directly, so the tool has a place without a recorded move.
        t.poz = c.poz;
        t.intra({0, 0}, c.z_de_la, 500);
        EXPECT_EQ(t.m, c.astept) << c.nume;
        EXPECT_EQ(t.poz, (Poz{0, 0, c.z_de_la})) << c.nume;
    }
}

TEST(Traseu, PeDrumPeBucla) {
    // A loop of length 100: 0 to 250 runs around it two and a half times.
    const auto bucla = trasee::segmente({{0, 0, 0}, {25, 0, 0}, {25, 25, 0}, {0, 25, 0}}, true);
    Traseu t(10);
    t.rapid(0, 0, 0);
    // An empty stretch, from 10 to 10, adds no move and does not take the tool to that point.
    t.pe_drum(*bucla, true, 10, 10, 0, -5, 100);
    EXPECT_EQ(t.m.size(), 1u);
    t.pe_drum(*bucla, true, 0, 250, 0, -5, 100);
    const auto p = reia(t.m, {0, 0, 10});
    // 250 along sides of 25 gives 10 moves after the first rapid. Depth falls evenly with
    // distance, and 250 is two laps plus 50, which ends at the corner (25, 25).
    EXPECT_EQ(t.m.size(), 1u + 10u);
    z_liniar(p, 1, p.size(), 0, -5);
    EXPECT_EQ(t.poz, (Poz{25, 25, -5}));
}

// Depth is split into equal steps no larger than asked: 10 by 3 needs four, so each is 2.5. Depths
// that are zero, negative or negligible give no levels.
TEST(Niveluri, Tabel) {
    struct Caz {
        double ad, pas;
        std::vector<double> nivele;
    };
    for (const Caz& c : std::vector<Caz>{{10, 3, {-2.5, -5.0, -7.5, -10.0}},
                                         {6, 2, {-2.0, -4.0, -6.0}},
                                         {0, 1, {}},
                                         {-1, 1, {}},
                                         {5e-10, 1, {}},
                                         {0.05, 1, {-0.05}},
                                         {3, 3, {-3.0}}})
        EXPECT_EQ(trasee::niveluri(c.ad, c.pas), c.nivele) << c.ad << " " << c.pas;
    // In floating point 2.1 / 0.3 comes out slightly above 7, so plain rounding up would add an
    // eighth level.
    EXPECT_EQ(trasee::niveluri(2.1, 0.3).size(), 7u);
    // A step of 0 does not divide by zero but gives ten equal levels. Multiplying before dividing
    // makes the last one exactly -1.0.
    const auto zece = trasee::niveluri(1, 0);
    ASSERT_EQ(zece.size(), 10u);
    for (std::size_t k = 0; k < 10; ++k)
        EXPECT_EQ(zece[k], (-1.0 * static_cast<double>(k + 1)) / 10);
    EXPECT_EQ(trasee::niveluri(1, 0).back(), -1.0);
    // Values that are not finite are refused, and so is 1e12 by 0.1, which would ask for 1e13
    // levels.
    for (auto f : std::vector<std::function<void()>>{
             [] { trasee::niveluri(NAN, 1); }, [] { trasee::niveluri(INFINITY, 1); },
             [] { trasee::niveluri(5, NAN); }, [] { trasee::niveluri(1e12, 0.1); }})
        EXPECT_FALSE(refuz(f).isEmpty());
}

// The list of a pass: entry, then per level a descent and a full pass.
TEST(TaieInchis, CuPlonjareSiCuRampa) {
    const auto patrat = trasee::segmente({{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {0, 10, 0}}, true);
    Traseu t(10);
    trasee::taie_inchis(t, *patrat, {-2, -4}, 0, 100, 500);
    const Miscari astept{R(0, 0, 10),       R(0, 0, 3),         L(0, 0, 0, 100),
                         L(0, 0, -2, 100),  L(10, 0, -2, 500),  L(10, 10, -2, 500),
                         L(0, 10, -2, 500), L(0, 0, -2, 500),   L(0, 0, -4, 100),
                         L(10, 0, -4, 500), L(10, 10, -4, 500), L(0, 10, -4, 500),
                         L(0, 0, -4, 500)};
    EXPECT_EQ(t.m, astept);

    // Length 100 with ramps of 30: full passes start at 30, 60 and 90.
    const auto bucla = trasee::segmente({{0, 0, 0}, {25, 0, 0}, {25, 25, 0}, {0, 25, 0}}, true);
    Traseu r(10);
    trasee::taie_inchis(r, *bucla, {-1, -2, -3}, 30, 100, 500);
    const auto p = reia(r.m, {0, 0, 10});
    // Collects the points where the feed changes from 100 to 500, which is where each ramp ends
    // and its full pass starts.
    std::vector<Punct2> starturi;
    for (std::size_t i = 1; i < p.size(); ++i)
        if (p[i].m.f == 500 && p[i - 1].m.f == 100)
            starturi.push_back({p[i].de_la.x, p[i].de_la.y});
    EXPECT_EQ(starturi, (std::vector<Punct2>{{25, 5}, {15, 25}, {0, 10}}));
    for (const Pas& x : p)
        EXPECT_GE(x.m.z, -3 - 1e-12);

    // A ramp longer than the loop goes around it while descending, from z_sus.
    Traseu lung(10);
    trasee::taie_inchis(lung, *bucla, {-2}, 250, 100, 500, -4);
    const auto q = reia(lung.m, {0, 0, 10});
    ASSERT_EQ(q[2].m, L(0, 0, -4, 100));
    // The first three moves are the entry. The ramp is the run at feed 100 after them, and 250 at
    // 25 a side makes 10 moves.
    std::size_t sf = 3;
    while (q[sf].m.f == 100)
        ++sf;
    EXPECT_EQ(sf - 3, 10u);
    z_liniar(q, 3, sf, -4, -2);

    // No levels, no path, or a path of only 5e-10: each returns before the entry, so not even a
    // rapid is recorded.
    Traseu gol(10);
    trasee::taie_inchis(gol, *bucla, {}, 0, 100, 500);
    trasee::taie_inchis(gol, {}, {-1}, 0, 100, 500);
    trasee::taie_inchis(gol, {Seg({0, 0}, {5e-10, 0})}, {-1}, 0, 100, 500);
    EXPECT_TRUE(gol.m.empty());
}

TEST(TaieDeschis, DusIntorsCuRampa) {
    const auto linie = trasee::segmente({{0, 0, 0}, {10, 0, 0}}, false);
    // Plunges: forward, then back, ending at the start.
    Traseu t(10);
    // The second level plunges at the far end and cuts back, so the tool stays down between levels
    // instead of lifting and returning.
    trasee::taie_deschis(t, *linie, {-1, -2}, 0, 100, 500);
    EXPECT_EQ(t.m, (Miscari{R(0, 0, 10), R(0, 0, 3), L(0, 0, 0, 100), L(0, 0, -1, 100),
                            L(10, 0, -1, 500), L(10, 0, -2, 100), L(0, 0, -2, 500)}));

    // A ramp of 50 on a path of 10 goes out to the far end and back (r = 10).
    Traseu r(10);
    // The ramp is cut to the path length of 10 for each leg: out to -1, back to -2. A full pass
    // then follows, as the ramp left the path at uneven depth.
    trasee::taie_deschis(r, *linie, {-2}, 50, 100, 500);
    EXPECT_EQ(r.m, (Miscari{R(0, 0, 10), R(0, 0, 3), L(0, 0, 0, 100), L(10, 0, -1, 100),
                            L(0, 0, -2, 100), L(10, 0, -2, 500)}));

    // An L path with a ramp of 8: out 4 mm to -1, back to -2, on each level.
    const auto l = trasee::segmente({{0, 0, 0}, {3, 0, 0}, {3, 5, 0}}, false);
    Traseu u(10);
    // Eight along the ramp for a drop of 2 is 0.25 per mm, so the corner at 3 mm is passed at
    // -0.75 going out and at -1.25 coming back. The turn is at 4 mm, the point (3, 1).
    trasee::taie_deschis(u, *l, {-2, -4}, 8, 100, 500);
    const auto p = reia(u.m, {0, 0, 10});
    ASSERT_EQ(p[3].m, L(3, 0, -0.75, 100));
    EXPECT_EQ(p[4].m, L(3, 1, -1, 100));
    EXPECT_EQ(p[5].m, L(3, 0, -1.25, 100));
    EXPECT_EQ(p[6].m, L(0, 0, -2, 100));
    z_liniar(p, 3, 5, 0, -1);
    z_liniar(p, 5, 7, -1, -2);
    // The second level ramps back along the reversed path from its end.
    EXPECT_EQ(p[9].de_la.x, 3);
    EXPECT_EQ(p[9].de_la.y, 5);
    EXPECT_EQ(u.poz, (Poz{0, 0, -4}));
    for (const Pas& x : p)
        EXPECT_GE(x.m.z, -4 - 1e-12);
}

} // namespace
