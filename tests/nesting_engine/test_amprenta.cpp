// Footprints of outlines that meet themselves, judged by shapely against
// every face the outline goes round: read by GEOS's repair while the ring
// meets itself a few dozen times, by its outer boundary past that (stars of
// hundreds of points, random crossings, a long ring twisted in places), and
// each at a cost that grows with what it meets.

#include "judecator_amprenta.h"
#include "nesting/forme_incrucisate.h"
#include "nesting/judecator_shapely.h"
#include "nesting_engine/nest_nfp.h"
#include "piese.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <random>

using namespace nest_engine;

namespace {

using Inel = std::vector<Punct2>;

// Every m-th point of n on a circle: n (m - 1) crossings; each point moved
// by up to `zgomot` in x and y.
Inel stea(int n, int m, double r = 100, double zgomot = 0, unsigned seed = 1) {
    std::mt19937 g(seed);
    std::uniform_real_distribution<double> u(-zgomot, zgomot);
    Inel p;
    for (int k = 0; k < n; ++k) {
        const double a = 2 * std::numbers::pi * k * m / n;
        p.push_back({r * std::cos(a) + u(g), r * std::sin(a) + u(g)});
    }
    return p;
}

Inel aleator(int n, unsigned seed) {
    std::mt19937 g(seed);
    std::uniform_real_distribution<double> u(0, 100);
    Inel p;
    for (int k = 0; k < n; ++k)
        p.push_back({u(g), u(g)});
    return p;
}

// A circle of n points with two neighbours exchanged every `pas` points:
// one small bow tie each, far apart.
Inel rasucit(int n, int pas) {
    Inel p;
    for (int k = 0; k < n; ++k) {
        const double a = 2 * std::numbers::pi * k / n;
        p.push_back({500 * std::cos(a), 500 * std::sin(a)});
    }
    for (int k = 0; k + 2 < n; k += pas)
        std::swap(p[static_cast<size_t>(k) + 1], p[static_cast<size_t>(k) + 2]);
    return p;
}

struct Caz {
    std::string nume;
    Inel inel;
    bool make_valid;
};

// Random corners, a spike out and back from some of them.
Inel cu_spini(unsigned seed) {
    std::mt19937 g(seed);
    std::uniform_real_distribution<double> u(-100, 100), v(-80, 80), z(0, 1);
    std::uniform_int_distribution<int> n(3, 12);
    Inel p;
    for (int k = 0, m = n(g); k < m; ++k) {
        const Punct2 q{u(g), u(g)};
        p.push_back(q);
        if (z(g) < 0.4) {
            p.push_back({q.x + v(g), q.y + v(g)});
            p.push_back(q);
        }
    }
    return p;
}

// Out along a spiral and back along a wobble that crosses it again and again.
Inel spirala() {
    Inel p;
    const int n = 300;
    for (int k = 0; k <= n; ++k) {
        const double t = 6 * std::numbers::pi * k / n, r = 5 + 3 * t;
        p.push_back({r * std::cos(t), r * std::sin(t)});
    }
    for (int k = n; k-- > 0;) {
        const double t = 6 * std::numbers::pi * k / n, r = 5 + 3 * t + 0.8 * std::sin(40 * t);
        p.push_back({r * std::cos(t), r * std::sin(t)});
    }
    return p;
}

Inel intors(const Inel& p, double grade) {
    const double a = grade * std::numbers::pi / 180, c = std::cos(a), s = std::sin(a);
    Inel r;
    for (const Punct2& q : p)
        r.push_back({c * q.x - s * q.y, s * q.x + c * q.y});
    return r;
}

Inel mutat(const Inel& p, double dx, double dy) {
    Inel r;
    for (const Punct2& q : p)
        r.push_back({q.x + dx, q.y + dy});
    return r;
}

Inel de_la(const Inel& p, std::size_t k) {
    Inel r(p.begin() + static_cast<std::ptrdiff_t>(k), p.end());
    r.insert(r.end(), p.begin(), p.begin() + static_cast<std::ptrdiff_t>(k));
    return r;
}

struct CazOriunde {
    std::string nume;
    Inel inel;
    // Every start vertex, or a few spread round.
    bool toate_varfurile;
};

std::vector<CazOriunde> cazuri_oriunde() {
    std::vector<CazOriunde> r = {
        // The spike back to the ring's first vertex.
        {"spiked triangle", {{0, 0}, {100, 0}, {0, 100}, {0, 0}, {-100, -100}}, true},
        {"spikes out and a hair in",
         {{0, 0},
          {60, 0},
          {60, -40},
          {60, 0},
          {100, 0},
          {100, 100},
          {50, 50},
          {100, 100},
          {0, 100},
          {-30, 130},
          {0, 100}},
         true},
        {"two squares joined there and back",
         {{0, 0},
          {40, 0},
          {40, 20},
          {100, 20},
          {100, 0},
          {140, 0},
          {140, 40},
          {100, 40},
          {100, 20},
          {40, 20},
          {40, 40},
          {0, 40}},
         true},
        {"bow tie with a spike",
         {{0, 0}, {50, 50}, {100, 0}, {130, -30}, {100, 0}, {100, 100}, {50, 50}, {0, 100}},
         true},
        {"jittered {101/50}", stea(101, 50, 90, 3, 5), false},
        {"random 80", aleator(80, 11), false},
        {"{67/2}", stea(67, 2, 100), false},
        {"spiral out and back", spirala(), false},
    };
    for (unsigned seed = 1; seed <= 12; ++seed)
        r.push_back({"random spiked " + std::to_string(seed), cu_spini(seed), true});
    return r;
}

} // namespace

TEST(Amprenta, WhatTheOutlineGoesRoundOnBothRoads) {
    std::vector<Caz> cazuri = {
        {"{21/10}", stea(21, 10), true},      {"{100/49}", stea(100, 49), false},
        {"{101/50}", stea(101, 50), false},   {"{200/99}", stea(200, 99), false},
        {"random 60", aleator(60, 7), false}, {"twisted circle", rasucit(3000, 20), false},
    };
    for (const forme_incrucisate::Forma& f : forme_incrucisate::incrucisate())
        cazuri.push_back({f.nume, f.inel, true});
    cazuri.push_back({"comb", forme_incrucisate::pieptene(6, 5, 40), true});
    std::vector<geos::Geometrie> tinute;
    std::vector<judecator_shapely::Amprenta> judecate;
    for (const Caz& c : cazuri) {
        SCOPED_TRACE(c.nume);
        const geos::Geometrie g = geos::poligon(c.inel);
        // The road the ring takes, and the outer boundary forced on it.
        for (const std::size_t reparare : {INTALNIRI_REPARARE, std::size_t{0}}) {
            Amprenta a = amprenta(g.get(), reparare, MUNCA_GRANITA);
            ASSERT_TRUE(a.poligon);
            EXPECT_EQ(a.pe_granita,
                      a.refacuta && (reparare == 0 || a.intalniri.total() > INTALNIRI_REPARARE));
            tinute.push_back(std::move(a.poligon));
            judecate.push_back({QString::fromStdString(c.nume) +
                                    (reparare == 0 ? QStringLiteral(" (boundary)") : QString()),
                                c.inel, tinute.back().get(), c.make_valid});
        }
    }
    EXPECT_EQ(judecator_shapely::judeca_amprente(judecate, BANDA).toStdString(), "");
}

// A ring that goes round no area is none on both roads: the roads refuse it
// by name.
TEST(Amprenta, NoAreaOnBothRoads) {
    const Inel dus_intors{{0, 0}, {80, 0}, {40, 0}};
    Inel zigzag;
    for (int k = 0; k <= 40; ++k)
        zigzag.push_back({5.0 * k, 10.0 * (k % 2)});
    for (int k = 40; k-- > 1;)
        zigzag.push_back({5.0 * k, 10.0 * (k % 2)});
    for (const Inel& p : {dus_intors, zigzag}) {
        const geos::Geometrie g = geos::poligon(p);
        EXPECT_FALSE(amprenta(g.get()).poligon);
        EXPECT_FALSE(amprenta(g.get(), 0, MUNCA_GRANITA).poligon);
    }
}

// What a reading costs, by time-free counts: the meetings are counted only
// as far as the repair's limit, and the outer boundary's walk makes a few
// tests per edge of the stars' boundaries, fewer still where the ring meets
// itself only here and there.
TEST(Amprenta, ItsCostGrowsWithWhatItMeets) {
    struct Cost {
        std::string nume;
        Inel inel;
        std::size_t cel_mult; // edge tests
    };
    const std::vector<Cost> cazuri = {
        {"{200/99}", stea(200, 99), 4 * 200 * 200},
        {"{1000/499}", stea(1000, 499), 4 * 1000 * 1000},
        {"twisted circle of 20,000 points", rasucit(20000, 100), 40 * 20000},
    };
    for (const Cost& c : cazuri) {
        SCOPED_TRACE(c.nume);
        const geos::Geometrie g = geos::poligon(c.inel);
        const Amprenta a = amprenta(g.get());
        ASSERT_TRUE(a.poligon);
        EXPECT_TRUE(a.pe_granita);
        EXPECT_LE(a.intalniri.total(), INTALNIRI_REPARARE + 1);
        EXPECT_GT(a.munca, 0u);
        EXPECT_LE(a.munca, c.cel_mult);
    }
    // Past its limit the walk gives up: the hull holds the ring.
    const geos::Geometrie g = geos::poligon(stea(200, 99));
    const Amprenta a = amprenta(g.get(), INTALNIRI_REPARARE, 1000);
    ASSERT_TRUE(a.poligon);
    EXPECT_LE(a.munca, 1000u + 2 * 200);
    EXPECT_NEAR(geos::arie(a.poligon.get()), geos::arie(geos::invelitoare_convexa(g.get()).get()),
                1e-6);
}

// A job reads each piece once, on both sheet roads, whatever the turns it
// tries: the sheet road by piece, the no-fit road by shape.
TEST(Amprenta, EachPieceIsReadOncePerJob) {
    NestSettings s = piese::setari(600, 300, 5, 2);
    s.allow_rot_90 = true;
    s.allow_rot_180 = true;
    s.step = 4.0;
    const auto lot = [] {
        std::vector<PieceP> v;
        for (int k = 0; k < 3; ++k)
            v.push_back(
                piese::piesa(forme_incrucisate::funda(60, 40), QStringLiteral("B%1").arg(k)));
        v.push_back(piese::drept(50, 30));
        return v;
    };
    const std::size_t inainte = amprente_refacute();
    EXPECT_EQ(nest(lot(), s).plates.size(), 1u);
    EXPECT_EQ(amprente_refacute() - inainte, 3u);
    NestSettings sn = s;
    sn.nfp_builtin = true;
    const std::size_t apoi = amprente_refacute();
    EXPECT_EQ(nest_nfp::nest_nfp(lot(), sn, &_rotations_for).plates.size(), 1u);
    EXPECT_EQ(amprente_refacute() - apoi, 1u);
}

// The time asked is heard while the outlines are read: a job of hundreds
// of stars asks the clock between them as their coordinates add up, and a
// budget past before the last is read leaves every piece unplaced unread.
TEST(Amprenta, TheTimeIsHeardWhileTheOutlinesAreRead) {
    NestSettings s = piese::setari(4000, 4000, 5, 0);
    const auto lot = [] {
        std::vector<PieceP> v;
        for (int k = 0; k < 400; ++k) {
            Inel p = stea(101, 50, 50 + 0.01 * k);
            v.push_back(piese::piesa(p, QStringLiteral("S%1").arg(k)));
        }
        return v;
    };
    for (const bool nfp : {false, true}) {
        SCOPED_TRACE(nfp);
        double t = 0;
        const std::size_t inainte = amprente_refacute();
        const std::vector<PieceP> v = lot();
        Rezultat r;
        if (nfp) {
            nest_nfp::Optiuni o;
            o.ceas = [&t] { return t += 1; };
            o.time_budget = 1.5;
            NestSettings sn = s;
            sn.nfp_builtin = true;
            r = nest_nfp::nest_nfp(v, sn, &_rotations_for, o);
        } else {
            Termen termen;
            termen.ceas = [&t] { return t += 1; };
            termen.time_budget = 1.5;
            r = nest(v, s, {}, termen);
        }
        EXPECT_TRUE(r.plates.empty());
        EXPECT_EQ(r.unplaced.size(), v.size());
        // Read until the coordinates asked the clock twice: far from all 400.
        EXPECT_LE(amprente_refacute() - inainte, 2 * COORDONATE_CITITE / 101 + 2);
    }
}

// Spiked, jittered, self-crossing and far-away outlines, from every start
// vertex (or a few spread round) and at several turns, on both roads, judged
// by GEOS on the noded outline (judecator_amprenta.h): each footprint holds
// its outline and stands no further out than what the outline goes round
// and the band.
TEST(AmprentaOriunde, HoldsTheOutlineWhereverItLiesAndWhereverItStarts) {
    const double departe[][2] = {{0, 0}, {1e4, 0}, {1e5, -3e4}, {1e6, 0}, {-1e6, 1e6}};
    for (const CazOriunde& c : cazuri_oriunde()) {
        const std::size_t n = c.inel.size();
        std::vector<std::size_t> porniri;
        if (c.toate_varfurile)
            for (std::size_t k = 0; k < n; ++k)
                porniri.push_back(k);
        else
            porniri = {0, n / 3, n - 1};
        for (const double unghi : {0.0, 37.0, 90.0})
            for (const auto& d : departe) {
                const Inel pus = mutat(intors(c.inel, unghi), d[0], d[1]);
                const judecator_amprenta::Judecator judeca(pus, BANDA);
                for (const std::size_t k : porniri) {
                    const Inel p = de_la(pus, k);
                    const geos::Geometrie g = geos::poligon(p);
                    // Its own road, and the outer boundary forced on it.
                    for (const std::size_t reparare : {INTALNIRI_REPARARE, std::size_t{0}}) {
                        SCOPED_TRACE(c.nume + " from " + std::to_string(k) + " turned " +
                                     std::to_string(unghi) + " at " + std::to_string(d[0]) + ", " +
                                     std::to_string(d[1]) + (reparare == 0 ? " (boundary)" : ""));
                        const Amprenta a = amprenta(g.get(), reparare, MUNCA_GRANITA);
                        EXPECT_EQ(judeca(a.poligon.get()), "");
                    }
                }
            }
    }
}

// The spacing's growth and the area a sheet counts take the footprint, so
// they hold the whole spike too.
TEST(AmprentaOriunde, TheGrowthAndTheOccupiedAreaHoldTheSpike) {
    const Inel varf{{-100, -100}, {0, 0}, {100, 0}, {0, 100}, {0, 0}};
    for (const double spatiu : {0.0, 3.0}) {
        SCOPED_TRACE(spatiu);
        nest_nfp::NFPCache cache(spatiu);
        const PieceP piesa = piese::piesa(varf);
        const Poligon forma = cache.shape(*piesa, 0);
        const Poligon crescuta = cache.umflata(*piesa, 0);
        const geos::Geometrie tinta = geos::tampon(forma.get(), 0.98 * spatiu, 16);
        EXPECT_TRUE(geos::acopera(geos::pregateste(crescuta.get()).get(), tinta.get()));
        const Poligon contur = cache.contur(*piesa, 0);
        EXPECT_TRUE(geos::acopera(geos::pregateste(crescuta.get()).get(), contur.get()));
    }
    NestSettings s = piese::setari(400, 400, 5, 0);
    const Rezultat r = nest({piese::piesa(varf)}, s);
    ASSERT_EQ(r.plates.size(), 1u);
    // The triangle and the spike's band, no more than the band round the whole line.
    const double spic = 100 * std::sqrt(2.0), perimetru = 200 + spic;
    EXPECT_GT(r.plates[0].used_area(), 5000 + 1.9 * BANDA * spic);
    EXPECT_LT(r.plates[0].used_area(), 5000 + 1.01 * BANDA * (perimetru + 2 * spic));
    const Placement& pl = r.plates[0].placements.at(0);
    const geos::Geometrie linie = geos::frontiera(pl.poly.get());
    EXPECT_TRUE(geos::acopera(geos::pregateste(pl.ocupat()).get(), linie.get()));
}

// Far from the origin the walk reads a ring as it reads it at the origin:
// points are one point within a billionth of the ring's size, not of where
// it lies; a walk that comes back to its start and leaves along a segment
// lying over its first exit stops there, not at its work limit; and every
// walked footprint holds its band, where rounding puts a vertex a hair
// inside the outline. Each is walked in a few thousand edge tests.
TEST(AmprentaOriunde, FarOutlinesAreWalkedOnceWithTheirBand) {
    const Inel coada{{8, 10}, {8, 80}, {5, 80}, {24, 80}};
    Inel cu_stea = coada;
    for (const Punct2& q : stea(21, 10, 30))
        cu_stea.push_back({q.x + 60, q.y + 40});
    struct Departe {
        std::string nume;
        Inel inel;
        std::size_t cel_mult;
    };
    const std::vector<Departe> cazuri = {
        // Steps of a micrometre, 10^6 mm out.
        {"fine steps",
         {{200, 0}, {198, 80}, {200.165, 10.062}, {198, 10}, {198, 80.001}, {195, 80}},
         1000},
        {"{2500/3}", stea(2500, 3), 100000},
        {"back over its first exit", coada, 1000},
        {"back over its first exit, then a {21/10}", cu_stea, 5000},
        {"a hair 5e-5 mm across",
         {{0, 0}, {100, 0}, {100, 50}, {50, 50}, {50, 120}, {50.00005, 50}, {0, 50}},
         1000},
        {"a hair 1e-6 mm across",
         {{0, 0}, {100, 0}, {100, 50}, {50.000001, 50}, {50, 140}, {0, 50}},
         1000},
    };
    for (const Departe& c : cazuri)
        for (const double unghi : {0.0, 45.0})
            for (const auto& d : {std::pair{1e6, 1e6}, std::pair{-1e6, 0.0}}) {
                const Inel p = mutat(intors(c.inel, unghi), d.first, d.second);
                const judecator_amprenta::Judecator judeca(p, BANDA);
                const geos::Geometrie g = geos::poligon(p);
                for (const std::size_t reparare : {INTALNIRI_REPARARE, std::size_t{0}}) {
                    SCOPED_TRACE(c.nume + " turned " + std::to_string(unghi) + " at " +
                                 std::to_string(d.first) + (reparare == 0 ? " (boundary)" : ""));
                    const Amprenta a = amprenta(g.get(), reparare, MUNCA_GRANITA);
                    EXPECT_EQ(judeca(a.poligon.get()), "");
                    if (!a.pe_granita) continue;
                    EXPECT_EQ(judeca.cu_banda(a.poligon.get(), 0.9), "");
                    EXPECT_LE(a.munca, c.cel_mult);
                }
            }
}

// The footprint judge bounds a footprint by the outline grown by the band,
// holes filled: a pocket whose mouth is narrower than the band is the
// footprint's to fill. What stands beyond that is still a fault.
TEST(AmprentaOriunde, TheJudgeLetsTheBandClosePocketsAndNothingMore) {
    // A bottle whose neck is 8 micrometres wide, a spike out of its corner.
    const Inel sticla{{0, 0},   {100, 0},    {120, -20},   {100, 0},   {100, 100},
                      {0, 100}, {0, 50.004}, {10, 50.004}, {10, 80},   {80, 80},
                      {80, 20}, {10, 20},    {10, 49.996}, {0, 49.996}};
    const Inel c{{0, 0}, {100, 0}, {100, 100}, {0, 100}, {0, 60}, {80, 60}, {80, 40}, {0, 40}};
    for (const auto& [dx, dy] : {std::pair{0.0, 0.0}, {1e6, -1e6}}) {
        SCOPED_TRACE(dx);
        const Inel ps = mutat(sticla, dx, dy), pc = mutat(c, dx, dy);
        const judecator_amprenta::Judecator js(ps, BANDA), jc(pc, BANDA);
        const geos::Geometrie gs = geos::poligon(ps), gc = geos::poligon(pc);
        // The walk's band closes the neck, and the bottle is filled.
        const Amprenta a = amprenta(gs.get(), 0, MUNCA_GRANITA);
        EXPECT_GT(geos::arie(a.poligon.get()), 9999.0);
        EXPECT_EQ(js(a.poligon.get()), "");
        // A hull over a mouth 20 mm wide, or a band three times as wide.
        EXPECT_NE(jc(geos::invelitoare_convexa(gc.get()).get()), "");
        const geos::Geometrie lat = geos::muta(
            geos::tampon(geos::muta(gc.get(), -dx, -dy).get(), 3 * BANDA, 8).get(), dx, dy);
        EXPECT_NE(jc(lat.get()), "");
    }
}
