// Footprints of spiked, jittered, self-crossing and far-away outlines, from
// every start vertex and at several turns, on both roads, judged by GEOS on
// the noded outline (judecator_amprenta.h): each holds its outline and
// stands no further out than what the outline goes round and the band.

#include "judecator_amprenta.h"
#include "nesting_engine/nest_nfp.h"
#include "piese.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <random>

using namespace nest_engine;

namespace {

using Inel = std::vector<Punct2>;

Inel stea(int n, int m, double r, double zgomot = 0, unsigned seed = 1) {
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

struct Caz {
    std::string nume;
    Inel inel;
    // Every start vertex, or a few spread round.
    bool toate_varfurile;
};

std::vector<Caz> cazuri() {
    std::vector<Caz> r = {
        // The spike back to the ring's first vertex.
        {"spiked triangle", {{0, 0}, {100, 0}, {0, 100}, {0, 0}, {-100, -100}}, true},
        {"spikes out and a hair in",
         {{0, 0}, {60, 0}, {60, -40}, {60, 0}, {100, 0}, {100, 100}, {50, 50}, {100, 100},
          {0, 100}, {-30, 130}, {0, 100}},
         true},
        {"two squares joined there and back",
         {{0, 0}, {40, 0}, {40, 20}, {100, 20}, {100, 0}, {140, 0}, {140, 40}, {100, 40},
          {100, 20}, {40, 20}, {40, 40}, {0, 40}},
         true},
        {"bow tie with a spike", {{0, 0}, {50, 50}, {100, 0}, {130, -30}, {100, 0}, {100, 100},
                                  {50, 50}, {0, 100}},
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

TEST(AmprentaOriunde, HoldsTheOutlineWhereverItLiesAndWhereverItStarts) {
    const double departe[][2] = {{0, 0}, {1e4, 0}, {1e5, -3e4}, {1e6, 0}, {-1e6, 1e6}};
    for (const Caz& c : cazuri()) {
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
                                     std::to_string(unghi) + " at " + std::to_string(d[0]) +
                                     ", " + std::to_string(d[1]) +
                                     (reparare == 0 ? " (boundary)" : ""));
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
