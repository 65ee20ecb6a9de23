// The engine's primitives over any ring: NaN, infinities, repeats, runs on
// one line, thousands of vertices. Only an Eroare escapes, ear clipping
// ends, and for a ring GEOS finds valid the clipped triangles cover no more
// than the ring, within the rounding of the areas.

#include "nesting_engine/nfp.h"
#include "comun.h"
#include "forme_octeti.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* date, size_t n) {
    const std::vector<Punct2> inel = forme_octeti::inel_brut(date, n);
    const auto tri = nfp::triangulate(inel);
    // Every ring is cut whole: n - 2 triangles, less a closing repeat.
    QV_CERE(tri.size() + 3 >= inel.size() && tri.size() <= inel.size());
    const auto h = nfp::_convex_hull(inel);
    bool finite = inel.size() >= 3;
    for (const Punct2& p : inel)
        finite = finite && std::fabs(p.x) < 1e9 && std::fabs(p.y) < 1e9;
    if (!finite) return 0;
    QV_CERE(h.size() <= inel.size());
    try {
        const geos::Geometrie a = geos::poligon(inel);
        const geos::Geometrie b =
            geos::poligon(std::vector<Punct2>{{0, 0}, {3, 0}, {3, 2}, {0, 2}});
        if (geos::e_valid(a.get())) {
            double suma = 0;
            for (const auto& t : tri)
                suma += std::fabs(nfp::_area2(t[0], t[1], t[2])) / 2;
            const double arie = geos::arie(a.get());
            // Each triangle's cross product and each term of the ring's area
            // rounds by a few ulps of the largest coordinate squared.
            double m = 0;
            for (const Punct2& p : inel)
                m = std::max({m, std::fabs(p.x), std::fabs(p.y)});
            const double rotunjire =
                8.0 * static_cast<double>(tri.size() + inel.size()) * m * m * DBL_EPSILON;
            QV_CERE(suma <= arie * (1 + 1e-9) + 1e-9 + rotunjire);
        }
        // Outlines reach no-fit polygons simplified to 120 coordinates; the
        // sums of two 6000-gons would take the run's whole time.
        if (inel.size() > 300) return 0;
        for (const auto& [x, y] : {std::pair{a.get(), a.get()}, std::pair{a.get(), b.get()},
                                   std::pair{b.get(), a.get()}}) {
            const geos::Geometrie r = nfp::nfp(x, y);
            QV_CERE(nfp::boundary_points(r.get()).size() <= 4000);
            QV_CERE(nfp::boundary_points(r.get(), 7).size() <= 7);
        }
        if (const auto ifr = nfp::inner_fit_rect(100, 50, 1, a.get()))
            QV_CERE(nfp::boundary_points(ifr.get()).size() == 4);
    } catch (const Eroare&) {
    }
    return 0;
}
