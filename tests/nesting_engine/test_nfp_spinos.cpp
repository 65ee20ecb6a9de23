// No-fit polygons of spiky footprints: the convolution is counted by what it
// meets before GEOS nodes it, a sum past the limit takes a bounded road that
// still holds every overlap, and Stop is heard inside the primitive.

#include "comun/varf_alocat.h"
#include "nesting_engine/nest_nfp.h"
#include "nesting_engine/nfp.h"
#include "piese.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <random>

using namespace nest_engine;

namespace {

std::vector<Punct2> stea(int n, int m, double r) {
    std::vector<Punct2> p;
    for (int k = 0; k < n; ++k) {
        const double a = 2 * std::numbers::pi * k * m / n;
        p.push_back({r * std::cos(a), r * std::sin(a)});
    }
    return p;
}

// The fixed star grown by the spacing and the moving one, as the sheet road
// reads them.
struct Pereche {
    nest_nfp::NFPCache cache;
    PieceP piesa;
    Poligon A, B;
    explicit Pereche(double spatiu, std::vector<Punct2> inel)
        : cache(spatiu), piesa(piese::piesa(std::move(inel))) {
        A = cache.umflata(*piesa, 0);
        B = cache.de_nfp(*piesa, 0);
    }
};

// Positions outside the polygon, on a grid over its box and just off its
// corners: the grown star and the star moved there share no area.
void nicio_suprapunere_afara(const GEOSGeometry* A, const GEOSGeometry* B, const GEOSGeometry* n) {
    ASSERT_TRUE(n);
    const geos::Pregatita pn = geos::pregateste(n);
    const geos::Anvelopa c = geos::anvelopa(n);
    std::vector<Punct2> t;
    for (int i = 0; i <= 24; ++i)
        for (int j = 0; j <= 24; ++j)
            t.push_back(
                {c.xmin + (c.xmax - c.xmin) * i / 24.0, c.ymin + (c.ymax - c.ymin) * j / 24.0});
    const std::vector<Punct2> b = nfp::boundary_points(n, 400);
    const Punct2 m = geos::centroid(n);
    for (const Punct2& q : b) {
        const double dx = q.x - m.x, dy = q.y - m.y, l = std::hypot(dx, dy);
        if (l > 0) t.push_back({q.x + 0.05 * dx / l, q.y + 0.05 * dy / l});
    }
    int afara = 0;
    for (const Punct2& x : t) {
        const geos::Geometrie pt = geos::punct(x.x, x.y);
        if (geos::intersecteaza(pn.get(), pt.get()) || geos::distanta(pn.get(), pt.get()) <= 1e-6)
            continue;
        ++afara;
        const geos::Geometrie mb = geos::muta(B, x.x, x.y);
        EXPECT_LE(geos::arie(geos::intersectie(A, mb.get()).get()), 1e-6)
            << "at " << x.x << ", " << x.y;
    }
    EXPECT_GT(afara, 50);
}

} // namespace

// Spiky footprints against themselves: their convolutions meet themselves
// hundreds of thousands of times, which GEOS's noder would take minutes and
// gigabytes over. The count stops at its limit before the noder is reached
// (a stop asked there would end the test at once), the pair sums within
// their cap (the hull of a side past it) take over, and the whole sum stays
// within a few tens of megabytes.
TEST(NfpSpinos, AStarPairIsCountedBeforeItIsNoded) {
    for (const auto& [n, m] : {std::pair{67, 33}, {101, 50}, {200, 99}})
        for (const double spatiu : {0.0, 3.0}) {
            SCOPED_TRACE(testing::Message() << "{" << n << "/" << m << "} at " << spatiu);
            Pereche p(spatiu, stea(n, m, 90));
            nfp::MuncaSuma munca;
            bool la_noduri = false;
            const nfp::Oprire paznic = [&] {
                la_noduri = la_noduri || munca.convolutie;
                return la_noduri;
            };
            geos::Geometrie r;
            const size_t memorie = varf_alocat::peste([&] {
                try {
                    r = nfp::nfp(p.A.get(), p.B.get(), paznic, &munca);
                } catch (const nfp::Oprita&) {
                }
            });
            ASSERT_FALSE(la_noduri) << "noded past the count";
            EXPECT_FALSE(munca.convolutie);
            EXPECT_GT(munca.intalniri, nfp::MAX_INTALNIRI_SUMA);
            EXPECT_LE(munca.intalniri, nfp::MAX_INTALNIRI_SUMA + 5 * munca.segmente + 1);
            EXPECT_LE(munca.perechi, nfp::MAX_PERECHI_SUMA);
            if (varf_alocat::masurabil) {
                EXPECT_LT(memorie, size_t{150} << 20);
            }
            nicio_suprapunere_afara(p.A.get(), p.B.get(), r.get());
        }
}

// A sum GEOS fails on (here its stop question raises GEOS's error) is the
// sum of the two hulls, counted: it holds every overlap, and the job goes on.
TEST(NfpSpinos, ASumGeosFailsOnIsTheSumOfTheHulls) {
    // Parts enough that the pair sums ask too.
    Pereche p(3.0, stea(41, 20, 90));
    const nfp::Oprire rau = []() -> bool {
        throw geos::EroareGeos(QStringLiteral("TopologyException"));
    };
    const std::size_t inainte = ocoluri(Ocol::suma_invelitori);
    nfp::MuncaSuma munca;
    geos::Geometrie r;
    ASSERT_NO_THROW(r = nfp::nfp(p.A.get(), p.B.get(), rau, &munca));
    EXPECT_EQ(ocoluri(Ocol::suma_invelitori) - inainte, 1u);
    EXPECT_TRUE(munca.invelitori);
    nicio_suprapunere_afara(p.A.get(), p.B.get(), r.get());
}

// Ordinary outlines keep the convolution: the limit is far above what they
// meet. In a random table of star-shaped outlines of 5 to 120 corners at two
// spacings, those of up to 60 corners never fall back; of the jagged ones
// of a hundred corners and more, a few take the pair sums or a hull.
TEST(NfpSpinos, OrdinaryOutlinesKeepTheConvolution) {
    std::vector<std::vector<Punct2>> inele = {
        {{0, 0}, {300, 0}, {300, 60}, {60, 60}, {60, 200}, {0, 200}},
        stea(7, 2, 100),
        stea(24, 5, 80),
    };
    std::mt19937 g(3);
    for (int k = 0; k < 30; ++k) {
        const int n = std::uniform_int_distribution<int>(5, 120)(g);
        std::uniform_real_distribution<double> r(20, 150);
        std::vector<Punct2> p;
        for (int j = 0; j < n; ++j) {
            const double a = 2 * std::numbers::pi * j / n, l = r(g);
            p.push_back({l * std::cos(a), l * std::sin(a)});
        }
        inele.push_back(p);
    }
    int invelitori = 0;
    for (std::size_t k = 0; k < inele.size(); ++k)
        for (const double spatiu : {0.0, 2.0}) {
            SCOPED_TRACE(std::to_string(k) + " at " + std::to_string(spatiu));
            Pereche p(spatiu, inele[k]);
            nfp::MuncaSuma m;
            const geos::Geometrie n = nfp::nfp(p.A.get(), p.B.get(), {}, &m);
            if (inele[k].size() <= 60) {
                EXPECT_TRUE(m.convolutie || m.perechi <= 4);
            }
            invelitori += m.invelitori;
            if (k < 6 || m.invelitori) nicio_suprapunere_afara(p.A.get(), p.B.get(), n.get());
        }
    EXPECT_LE(invelitori, 4);
}

// Stop is read inside the primitive: the first question of a costly sum
// ends it, and a cheap one never asks.
TEST(NfpSpinos, StopIsHeardInsideThePrimitive) {
    Pereche stele(3.0, stea(101, 50, 90));
    int intrebari = 0;
    const nfp::Oprire stop = [&] { return ++intrebari >= 1; };
    EXPECT_THROW(nfp::nfp(stele.A.get(), stele.B.get(), stop), nfp::Oprita);
    EXPECT_EQ(intrebari, 1);
    Pereche el(3.0, {{0, 0}, {300, 0}, {300, 60}, {60, 60}, {60, 200}, {0, 200}});
    intrebari = 0;
    EXPECT_TRUE(nfp::nfp(el.A.get(), el.B.get(), stop));
    EXPECT_EQ(intrebari, 0);
}

// A sheet run whose time runs out while a star's no-fit polygon is being
// built ends there: the clock is read inside the polygon, and the piece
// waiting on it stays unplaced.
TEST(NfpSpinos, TheTimeEndsARunWhileAPolygonIsBuilt) {
    NestSettings s = piese::setari(1000, 1000, 5, 3);
    s.nfp_builtin = true;
    std::vector<PieceP> v{piese::piesa(stea(101, 50, 90), QStringLiteral("S1")),
                          piese::piesa(stea(101, 50, 90), QStringLiteral("S2"))};
    nest_nfp::NFPCache cache(3);
    nest_nfp::Optiuni o;
    o.cache = &cache;
    // The time runs out once the star pair's polygon has begun: only the
    // polygon itself can hear it before the second star is placed.
    o.ceas = [&] { return cache.misses > 0 ? 100.0 : 0.0; };
    o.time_budget = 50;
    const Rezultat r = nest_nfp::nest_nfp(v, s, &_rotations_for, o);
    std::size_t puse = 0;
    for (const Plate& p : r.plates)
        puse += p.placements.size();
    EXPECT_EQ(puse, 1u);
    EXPECT_EQ(r.unplaced.size(), 1u);
}
