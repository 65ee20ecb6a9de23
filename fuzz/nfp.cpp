// The engine's primitives over any ring: NaN, infinities, repeats, runs on
// one line, thousands of vertices. Only an Eroare escapes, ear clipping
// ends, and for a ring GEOS finds valid the clipped triangles cover no more
// than the ring, within the rounding of the areas. For any ring within 10 m
// of the origin, valid or crossing itself, the pieces share no area at a
// translation strictly outside their no-fit polygon, by GEOS's own
// intersection of what MakeValid finds the ring goes round.

#include "nesting_engine/nfp.h"
#include "comun.h"
#include "forme_octeti.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdint>

namespace {

// What MakeValid returns holds polygons, lines and points; only the
// polygons have area, and only the collections have members (a point is
// its own one member).
double arie_comuna(const GEOSGeometry* a, const GEOSGeometry* b) {
    const int t = geos::tip(a);
    if (t == GEOS_POLYGON) return geos::arie(geos::intersectie(a, b).get());
    if (t != GEOS_MULTIPOLYGON && t != GEOS_GEOMETRYCOLLECTION) return 0;
    double s = 0;
    for (int i = 0, k = geos::numar_membri(a); i < k; ++i)
        s += arie_comuna(geos::membru(a, i), b);
    return s;
}

// Where the rectangle b, moved by a vertex of a less one of its own, or by
// points of a grid over their sums, lies strictly outside n: it shares no
// area with what a goes round.
void din_afara(const GEOSGeometry* a, const GEOSGeometry* b, const GEOSGeometry* n) {
    geos::Geometrie v;
    try {
        v = geos::verifica(GEOSMakeValid_r(geos::context(), a));
    } catch (const geos::EroareGeos&) {
        return;
    }
    const geos::Pregatita pn = n ? geos::pregateste(n) : nullptr;
    const std::vector<Punct2> pa = geos::puncte(geos::exterior(a)),
                              pb = geos::puncte(geos::exterior(b));
    std::vector<Punct2> t;
    for (size_t i = 0; i < pa.size() && i < 60; ++i)
        for (const Punct2& q : pb)
            t.push_back({pa[i].x - q.x, pa[i].y - q.y});
    const geos::Anvelopa c = geos::anvelopa(a);
    for (int i = 0; i <= 8; ++i)
        for (int j = 0; j <= 8; ++j)
            t.push_back({c.xmin - 3 + (c.xmax - c.xmin + 3) * i / 8.1,
                         c.ymin - 2 + (c.ymax - c.ymin + 2) * j / 8.1});
    for (const Punct2& x : t) {
        const geos::Geometrie pt = geos::punct(x.x, x.y);
        if (pn &&
            (geos::intersecteaza(pn.get(), pt.get()) || geos::distanta(pn.get(), pt.get()) <= 1e-6))
            continue;
        const geos::Geometrie m = geos::muta(b, x.x, x.y);
        double comun = 0;
        try {
            comun = arie_comuna(v.get(), m.get());
        } catch (const geos::EroareGeos&) {
            continue; // GEOS's judgement failing is no fault of the polygon
        }
        QV_CERE(comun <= 1e-6 * geos::arie(m.get()));
    }
}

} // namespace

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
        double m = 0;
        for (const Punct2& p : inel)
            m = std::max({m, std::fabs(p.x), std::fabs(p.y)});
        if (geos::e_valid(a.get())) {
            double suma = 0;
            for (const auto& t : tri)
                suma += std::fabs(nfp::_area2(t[0], t[1], t[2])) / 2;
            const double arie = geos::arie(a.get());
            // Each triangle's cross product and each term of the ring's area
            // rounds by a few ulps of the largest coordinate squared.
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
            if (x == a.get() && y == b.get() && m <= 1e4) din_afara(a.get(), b.get(), r.get());
        }
        if (const auto ifr = nfp::inner_fit_rect(100, 50, 1, a.get()))
            QV_CERE(nfp::boundary_points(ifr.get()).size() == 4);
    } catch (const Eroare&) {
    }
    return 0;
}
