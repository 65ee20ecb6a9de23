// GEOS's overlays of the engine's areas. Where GEOS cannot node two areas
// (a topology it gives up on, near coincident edges far from the origin),
// the same overlay is made again on a grid far finer than the records'
// 4-decimal texts, then coarser up to theirs: an area GEOS fails on is no
// reason to refuse the operation.

#include "operatii/operatii_intern.h"

#include <algorithm>
#include <cmath>

namespace operatii::intern {

namespace {

double cel_mai_departe(std::initializer_list<const GEOSGeometry*> g) {
    double m = 0;
    for (const GEOSGeometry* x : g)
        if (x && !geos::e_gol(x)) {
            const geos::Anvelopa a = geos::anvelopa(x);
            m = std::max(
                {m, std::abs(a.xmin), std::abs(a.xmax), std::abs(a.ymin), std::abs(a.ymax)});
        }
    return m;
}

// `fara` first; where GEOS fails, `pe_grila` on grids from some hundred
// units of the last place of the largest coordinate up to the records' own.
template <typename F, typename G>
geos::Geometrie sigur(std::initializer_list<const GEOSGeometry*> intrari, F&& fara, G&& pe_grila) {
    try {
        return fara();
    } catch (const geos::EroareGeos&) {
        double grila = std::max(1e-8, 1e-14 * cel_mai_departe(intrari));
        for (;;) {
            try {
                return geos::verifica(pe_grila(std::min(grila, GRILA)));
            } catch (const geos::EroareGeos&) {
                if (grila >= GRILA) throw;
                grila *= 100;
            }
        }
    }
}

// The polygons of g as one multipolygon: GEOS's overlay on a grid takes no
// collection of mixed kinds, which an even-odd area may be.
geos::Geometrie poligonal(const GEOSGeometry* g) {
    std::vector<GEOSGeometry*> p;
    const auto adauga = [&](const GEOSGeometry* x, const auto& insusi) -> void {
        const int t = geos::tip(x);
        if (t == GEOS_POLYGON) {
            if (!geos::e_gol(x)) p.push_back(GEOSGeom_clone_r(geos::context(), x));
        } else if (t == GEOS_MULTIPOLYGON || t == GEOS_GEOMETRYCOLLECTION) {
            for (int i = 0; i < geos::numar_membri(x); ++i)
                insusi(geos::membru(x, i), insusi);
        }
    };
    adauga(g, adauga);
    GEOSGeometry* m = GEOSGeom_createCollection_r(geos::context(), GEOS_MULTIPOLYGON, p.data(),
                                                  static_cast<unsigned>(p.size()));
    if (!m)
        for (GEOSGeometry* x : p)
            GEOSGeom_destroy_r(geos::context(), x);
    return geos::verifica(m);
}

} // namespace

geos::Geometrie uniune_sigura(const std::vector<const GEOSGeometry*>& g) {
    std::vector<geos::Geometrie> copii;
    for (const GEOSGeometry* x : g)
        copii.push_back(geos::clona(x));
    const geos::Geometrie c = geos::colectie(std::move(copii));
    return sigur(
        {c.get()}, [&] { return geos::uniune_unara(c.get()); },
        [&](double grila) {
            return GEOSUnaryUnionPrec_r(geos::context(), poligonal(c.get()).get(), grila);
        });
}

namespace {

using Binara = GEOSGeometry* (*)(GEOSContextHandle_t, const GEOSGeometry*, const GEOSGeometry*);
using BinaraPeGrila = GEOSGeometry* (*)(GEOSContextHandle_t, const GEOSGeometry*,
                                        const GEOSGeometry*, double);

geos::Geometrie binara(const GEOSGeometry* a, const GEOSGeometry* b, Binara f,
                       BinaraPeGrila pe_grila) {
    return sigur(
        {a, b}, [&] { return geos::verifica(f(geos::context(), a, b)); },
        [&](double grila) {
            return pe_grila(geos::context(), poligonal(a).get(), poligonal(b).get(), grila);
        });
}

} // namespace

geos::Geometrie diferenta_sigura(const GEOSGeometry* a, const GEOSGeometry* b) {
    return binara(a, b, GEOSDifference_r, GEOSDifferencePrec_r);
}

geos::Geometrie intersectie_sigura(const GEOSGeometry* a, const GEOSGeometry* b) {
    return binara(a, b, GEOSIntersection_r, GEOSIntersectionPrec_r);
}

geos::Geometrie diferenta_simetrica_sigura(const GEOSGeometry* a, const GEOSGeometry* b) {
    return binara(a, b, GEOSSymDifference_r, GEOSSymDifferencePrec_r);
}

} // namespace operatii::intern
