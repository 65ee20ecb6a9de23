// Drilling, the cycle-time estimate and the preview polylines.

#include "ajutor_cam.h"

#include <gtest/gtest.h>

using namespace cam_test;
using trasee::Miscare;
using trasee::Miscari;
using trasee::Poz;
using trasee::Traseu;

namespace {

// Rapid to height z over the one hole the table drills, at (5, 5).
Miscare R(double z) {
    return Miscare::r(5, 5, z);
}
// Feed to height z in the same hole. The 300 must match the feed passed to gaurire, or the
// expected lists no longer compare equal.
Miscare F(double z) {
    return Miscare::l(5, 5, z, 300);
}

TEST(Gaurire, Ciocaniri) {
    // One drilling setup with the complete move list it must give, compared move by move.
    struct Caz {
        const char* nume;
        double safe_z, gap, adancime, pas;
        Miscari astept;
    };
    // With depth 10 and step 3 the pecks end at -3, -6, -9 and -10, the last one shortened. After
    // each peck the tool rises to the gap, then drops by rapid to 0.5 above the last bottom: -2.5
    // after -3. Depth 9 divides evenly and gets no extra peck. Step 0, or a step larger than the
    // depth, drills in one go.
    const std::vector<Caz> cazuri{
        {"pas 3",
         10,
         3,
         10,
         3,
         {Miscare::r(5, 5, 10), R(3), F(-3), R(3), R(-2.5), F(-6), R(3), R(-5.5), F(-9), R(3),
          R(-8.5), F(-10), R(3), R(10)}},
        {"fara", 10, 3, 10, 0, {Miscare::r(5, 5, 10), R(3), F(-10), R(3), R(10)}},
        {"9 pe 3",
         10,
         3,
         9,
         3,
         {Miscare::r(5, 5, 10), R(3), F(-3), R(3), R(-2.5), F(-6), R(3), R(-5.5), F(-9), R(3),
          R(10)}},
        {"pas mai mare", 10, 3, 4, 7, {Miscare::r(5, 5, 10), R(3), F(-4), R(3), R(10)}},
        {"gap peste safe_z",
         2,
         5,
         6,
         3,
         // Left at the gap, above the safe height: no lift.
         {Miscare::r(5, 5, 2), F(-3), R(5), R(-2.5), F(-6), R(5)}},
    };
    for (const Caz& c : cazuri) {
        Traseu t(c.safe_z, c.gap);
        EXPECT_TRUE(trasee::gaurire(t, {{5, 5}}, c.adancime, c.pas, 300).empty());
        EXPECT_EQ(t.m, c.astept) << c.nume;
        // One mark for the hole, however many pecks it took.
        EXPECT_EQ(t.repere, (std::vector<Punct2>{{5, 5}})) << c.nume;
        // Rapids reach down only to 0.5 above the last peck.
        double fund = 0;
        // Each rapid is checked against the deepest feed before it, so the order of the list
        // matters. fund starts at 0, the surface, which also keeps the first approach at least 0.5
        // above the material.
        for (const Miscare& m : t.m) {
            if (m.fel == 'r') {
                EXPECT_GE(m.z, fund + 0.5 - 1e-12) << c.nume;
            }
            if (m.fel == 'l') fund = std::min(fund, m.z);
        }
    }
    // A depth of zero or less leaves the path untouched: no mark and no move, not even one to the
    // safe height.
    for (double ad : {0.0, -2.0}) {
        Traseu t(10);
        EXPECT_TRUE(trasee::gaurire(t, {{5, 5}}, ad, 3, 300).empty());
        EXPECT_TRUE(t.m.empty());
        EXPECT_TRUE(t.repere.empty());
    }
    Traseu gol(10);
    // The tool starts below the safe height of 10, so even an empty hole list has to raise it,
    // straight up from where it stands.
    gol.poz = Poz{0, 0, 2};
    trasee::gaurire(gol, {}, 5, 1, 300);
    EXPECT_EQ(gol.m, (Miscari{Miscare::r(0, 0, 10)})) << "only the final lift";
}

TEST(Gaurire, CiocaniriMarginite) {
    // A million pecks is refused before the first hole; as many levels as
    // the depth passes allow still drill.
    Traseu t(10);
    EXPECT_EQ(refuz([&] {
                  (void)trasee::gaurire(t, {{5, 5}, {9, 9}}, 1e6, 1, 300);
              }),
              QStringLiteral("The depth needs too many levels."));
    // Still empty although two holes were asked for: the refusal comes before anything is written
    // to the path.
    EXPECT_TRUE(t.m.empty());
    EXPECT_TRUE(t.repere.empty());
    Traseu u(10);
    (void)trasee::gaurire(u, {{5, 5}}, 1e5, 1, 300);
    EXPECT_EQ(u.m.back(), Miscare::r(5, 5, 10));
    // The list ends with the last feed, the retract to the gap and the lift to the safe height, so
    // the deepest feed is third from the end.
    EXPECT_EQ(u.m[u.m.size() - 3], F(-1e5));
}

TEST(Gaurire, OrdineManuala) {
    const std::vector<Punct2> c{{0, 0}, {50, 0}, {10, 0}};
    Traseu t(10);
    // Rank i is the place of hole i in the sequence: {2, 0, 1} puts (0, 0) last, (50, 0) first and
    // (10, 0) between them.
    trasee::gaurire(t, c, 2, 0, 300, trasee::Ordine("manual"), trasee::Ranguri{2, 0, 1});
    EXPECT_EQ(t.repere, (std::vector<Punct2>{{50, 0}, {10, 0}, {0, 0}}));
    Traseu a(10);
    // Without ranks the order of the input is not kept either: (10, 0) is drilled before (50, 0).
    trasee::gaurire(a, c, 2, 0, 300);
    EXPECT_EQ(a.repere, (std::vector<Punct2>{{0, 0}, {10, 0}, {50, 0}}));
}

TEST(Timp, Valori) {
    EXPECT_EQ(trasee::timp({}), 0.0);
    // A single move without a start position has no known length and counts as 0 seconds. Passing
    // a start position, as further down, makes it count.
    EXPECT_EQ(trasee::timp({Miscare::r(0, 0, 10)}), 0.0);
    // 100 mm in 0.4 s means rapids are reckoned at 15000 mm/min.
    EXPECT_NEAR(trasee::timp({Miscare::r(0, 0, 10), Miscare::r(100, 0, 10)}), 0.4, 1e-12);
    EXPECT_NEAR(trasee::timp({Miscare::r(0, 0, 0), Miscare::l(100, 0, 0, 600)}), 10.0, 1e-12);
    // A feed of 0 is timed as 1 mm/min, so 100 mm take 100 minutes instead of dividing by zero.
    EXPECT_NEAR(trasee::timp({Miscare::r(0, 0, 0), Miscare::l(100, 0, 0, 0)}), 6000.0, 1e-9);
    EXPECT_NEAR(trasee::timp({Miscare::l(100, 0, 0, 600)}, Poz{0, 0, 0}), 10.0, 1e-12);
    const Poz de_la{10, 0, 0};
    struct Caz {
        Miscare m;
        double s;
    };
    // Radius 10 at 600 mm/min, or 10 mm/s. The counter-clockwise quarter is 15.708 mm long and the
    // clockwise way round 47.124 mm. Ending at the start means a full turn, 62.832 mm. Dropping 5
    // mm on the way lengthens it to √(62.832² + 5²) = 63.03 mm.
    for (const Caz& c : std::vector<Caz>{{Miscare::a(0, 10, 0, 0, 0, false, 600), 1.5708},
                                         {Miscare::a(0, 10, 0, 0, 0, true, 600), 4.7124},
                                         {Miscare::a(10, 0, 0, 0, 0, false, 600), 6.2832},
                                         {Miscare::a(10, 0, -5, 0, 0, true, 600), 6.3030}})
        EXPECT_NEAR(trasee::timp({c.m}, de_la), c.s, 1e-4);
}

TEST(Previzualizare, Exemple) {
    const Miscari m{Miscare::r(0, 0, 10),       Miscare::r(10, 0, 10),      Miscare::r(10, 0, 3),
                    Miscare::l(10, 0, -2, 300), Miscare::l(20, 0, -2, 500), Miscare::r(20, 0, 10)};
    using Ls = std::vector<trasee::Linie>;
    const auto p = trasee::previzualizare({m});
    // Moves straight up or down have no length in the plane and draw no line; the plunge at (10,
    // 0) leaves only a point in coborari.
    EXPECT_EQ(p.rapide, (Ls{{{0, 0}, {10, 0}}}));
    EXPECT_EQ(p.coborari, (trasee::Linie{{10, 0}}));
    EXPECT_EQ(p.taieri, (Ls{{{10, 0}, {20, 0}}}));
    EXPECT_TRUE(p.intrari.empty());
    EXPECT_TRUE(p.benzi.empty());
    EXPECT_TRUE(p.repere.empty());
    // One diameter is given per move list, and the band pairs that diameter with the list's
    // cutting polylines.
    const auto b = trasee::previzualizare({m}, 6, std::vector<double>{6});
    ASSERT_EQ(b.benzi.size(), 1u);
    EXPECT_EQ(b.benzi[0].first, 6.0);
    EXPECT_EQ(b.benzi[0].second, (Ls{{{10, 0}, {20, 0}}}));

    const auto r = trasee::previzualizare(
        {{Miscare::l(0, 0, 0, 1), Miscare::l(10, 0, -1, 300), Miscare::l(20, 0, -1, 500),
          Miscare::l(30, 0, 0, 500), Miscare::l(40, 0, -1e-6, 500)}});
    // The first move only sets the position. The next one drops 1 mm while travelling 10 mm, so it
    // is drawn as an entry, apart from the cuts that continue from its end.
    EXPECT_EQ(r.intrari, (Ls{{{0, 0}, {10, 0}}}));
    // Rising and descending by exactly 1e-6 both count as level.
    EXPECT_EQ(r.taieri, (Ls{{{10, 0}, {20, 0}, {30, 0}, {40, 0}}}));

    // A counter-clockwise quarter: 16 chords; marked clockwise it sweeps 270 degrees in 46.
    const Miscari start{Miscare::l(10, 0, -1, 1)};
    // These counts are the sweep divided by 6 degrees, plus one: 90 / 6 + 1 = 16 and 270 / 6 + 1 =
    // 46.
    for (const auto& [orar, n] :
         std::vector<std::pair<bool, std::size_t>>{{false, 16}, {true, 46}}) {
        Miscari a = start;
        a.push_back(Miscare::a(0, 10, -1, 0, 0, orar, 500));
        const auto q = trasee::previzualizare({a});
        ASSERT_EQ(q.taieri.size(), 1u);
        const auto& l = q.taieri[0];
        ASSERT_EQ(l.size(), n + 1);
        // Clockwise steps are negative, so the points are checked for direction as well as for
        // radius.
        const double pas = (orar ? -270.0 : 90.0) / static_cast<double>(n) * PI / 180;
        for (std::size_t i = 0; i < l.size(); ++i) {
            EXPECT_NEAR(l[i].x, 10 * std::cos(pas * static_cast<double>(i)), 1e-9);
            EXPECT_NEAR(l[i].y, 10 * std::sin(pas * static_cast<double>(i)), 1e-9);
        }
    }
    // A sweep of exactly 0 is a full turn (here from radius 5 out to 10); an arc
    // that ends where it starts does not move in the plane and draws nothing.
    const Miscari cerc{Miscare::l(5, 0, -1, 1), Miscare::a(10, 0, -1, 0, 0, false, 500)};
    const auto c = trasee::previzualizare({cerc});
    ASSERT_EQ(c.taieri.size(), 1u);
    // The start at radius 5, then the ends of 360 / 6 + 1 = 61 chords, make 62 points.
    EXPECT_EQ(c.taieri[0].size(), 1u + 60u + 1u);
    EXPECT_TRUE(trasee::previzualizare(
                    {{Miscare::l(10, 0, -1, 1), Miscare::a(10, 0, -1, 0, 0, false, 500)}})
                    .taieri.empty());

    // Two lists each start their own polylines; a list of rapids has no band.
    const auto doua = trasee::previzualizare({m, {Miscare::r(0, 0, 10), Miscare::r(5, 5, 10)}}, 6,
                                             std::vector<double>{6, 3});
    // The second list's rapid starts at its own (0, 0) and is not joined to the end of the first
    // list.
    EXPECT_EQ(doua.rapide.size(), 2u);
    EXPECT_EQ(doua.benzi.size(), 1u);
    EXPECT_TRUE(trasee::previzualizare({m}, 6, std::vector<double>{}).benzi.empty());
    const auto gol = trasee::previzualizare({});
    EXPECT_TRUE(gol.gol());
    EXPECT_TRUE(trasee::previzualizare({{Miscare::r(1, 1, 1)}}).gol());

    // The chord step must be finite, positive and not vanishingly small. The moves in m are all
    // straight, so the step is refused even when no arc would use it.
    for (double pas : std::vector<double>{0, -6, NAN, INFINITY, 1e-300})
        EXPECT_FALSE(refuz([&] { trasee::previzualizare({m}, pas); }).isEmpty()) << pas;
    // Two lists with one diameter are refused; an empty diameter list, as above, just turns the
    // bands off.
    EXPECT_FALSE(refuz([&] {
                     trasee::previzualizare({m, m}, 6, std::vector<double>{6});
                 }).isEmpty());
}

} // namespace
