// The growth of outlines and the union of regions that every nesting road
// takes, each with a road that cannot fail where GEOS's own does.

#include "nesting_engine/nest_engine.h"

#include <array>
#include <atomic>
#include <cmath>
#include <numbers>

namespace nest_engine {

namespace {

constexpr int SEGMENTE = 16;

std::array<std::atomic<std::size_t>, static_cast<std::size_t>(Ocol::numar)> ocolite{};

geos::Geometrie cutie_crescuta(const GEOSGeometry* g, double d) {
    const geos::Anvelopa b = geos::anvelopa(g);
    return geos::poligon(std::vector<Punct2>{{b.xmin - d, b.ymin - d},
                                             {b.xmax + d, b.ymin - d},
                                             {b.xmax + d, b.ymax + d},
                                             {b.xmin - d, b.ymax + d}});
}

// The round road: each chord of a corner's arc stands no nearer than d.
geos::Geometrie rotund(const GEOSGeometry* g, double d) {
    const double r = d / std::cos(std::numbers::pi / (4 * SEGMENTE));
    try {
        return geos::tampon(g, r, SEGMENTE, geos::Imbinare::rotunda);
    } catch (const geos::EroareGeos&) {
        // A shrunk outline has no road that holds less.
        if (!(d > 0) || geos::e_gol(g)) throw;
    }
    numara(Ocol::crestere_cutie);
    return cutie_crescuta(g, d);
}

} // namespace

geos::Geometrie creste(const GEOSGeometry* g, double d, double limita_mitra) {
    try {
        return geos::tampon(g, d, SEGMENTE, geos::Imbinare::ascutita, limita_mitra);
    } catch (const geos::EroareGeos&) {
    }
    numara(Ocol::crestere_rotunda);
    return rotund(g, d);
}

geos::Geometrie creste_rotund(const GEOSGeometry* g, double d) {
    return rotund(g, d);
}

geos::Geometrie uneste(const std::vector<const GEOSGeometry*>& parti) {
    try {
        return geos::uniune(parti);
    } catch (const geos::EroareGeos&) {
    }
    std::vector<geos::Geometrie> copii;
    double marime = 0;
    for (const GEOSGeometry* p : parti) {
        copii.push_back(geos::clona(p));
        const geos::Anvelopa b = geos::anvelopa(p);
        marime = std::max(
            {marime, std::fabs(b.xmin), std::fabs(b.xmax), std::fabs(b.ymin), std::fabs(b.ymax)});
    }
    const geos::Geometrie c = geos::colectie(std::move(copii));
    try {
        // A grid far below anything a cutter tells apart.
        const double pas = std::max(1e-12 * marime, 1e-9);
        return geos::verifica(GEOSUnaryUnionPrec_r(geos::context(), c.get(), pas));
    } catch (const geos::EroareGeos&) {
    }
    numara(Ocol::uniune_invelitoare);
    return geos::invelitoare_convexa(c.get());
}

void numara(Ocol o) {
    ++ocolite[static_cast<std::size_t>(o)];
}

std::size_t ocoluri(Ocol o) {
    return ocolite[static_cast<std::size_t>(o)].load();
}

} // namespace nest_engine
