// Outlines as the placer takes them, the engine binding and the box test.

#include "nesting/nesting_intern.h"

#include "nesting_engine/nest_engine.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace nesting {

Geo Geo::din(geos::Geometrie g) {
    Geo r;
    if (!g) return r;
    if (geos::e_gol(g.get())) {
        const double nan = std::numeric_limits<double>::quiet_NaN();
        r.cutie = {nan, nan, nan, nan};
    } else {
        r.cutie = geos::anvelopa(g.get());
    }
    r.g = std::shared_ptr<const GEOSGeometry>(g.release(), geos::StergeGeometrie{});
    return r;
}

Geo _plin(const GEOSGeometry* g) {
    if (!g || geos::e_gol(g)) return {};
    if (geos::tip(g) == GEOS_POLYGON) return Geo::din(geos::doar_exterior(g));
    std::vector<geos::Geometrie> parti;
    for (int i = 0, n = geos::numar_membri(g); i < n; ++i) {
        const GEOSGeometry* m = geos::membru(g, i);
        if (geos::tip(m) == GEOS_POLYGON) parti.push_back(geos::doar_exterior(m));
    }
    if (parti.empty()) return {};
    std::vector<const GEOSGeometry*> p;
    for (const geos::Geometrie& x : parti)
        p.push_back(x.get());
    const geos::Geometrie u = nest_engine::uneste(p);
    // An empty union, or a hull that is not an area, leaves no outline.
    if (geos::e_gol(u.get())) return {};
    if (geos::tip(u.get()) == GEOS_POLYGON) return Geo::din(geos::doar_exterior(u.get()));
    geos::Geometrie h = geos::invelitoare_convexa(u.get());
    if (geos::tip(h.get()) != GEOS_POLYGON || geos::e_gol(h.get())) return {};
    return Geo::din(std::move(h));
}

namespace {

int coordonate_inel(const Geo& q) {
    return geos::numar_puncte(geos::exterior(q.get()));
}

} // namespace

Geo _simplu(const GEOSGeometry* p, double tol) {
    const Geo q = _plin(p);
    if (!q || coordonate_inel(q) <= MAX_VARFURI) return q;
    for (;;) {
        const geos::Geometrie t = nest_engine::creste(q.get(), tol, 4.0);
        // The topology-preserving simplification only keeps more of the
        // ring than the plain one, and on thousands of vertices it takes
        // most of a placer's set-up: a growth where the plain one already
        // keeps too many is passed at once, with the same result.
        if (tol <= 50 && geos::tip(t.get()) == GEOS_POLYGON && !geos::e_gol(t.get())) {
            const geos::Geometrie l = geos::linie(geos::puncte(geos::exterior(t.get())));
            if (geos::numar_puncte(geos::simplifica(l.get(), 0.9 * tol).get()) > MAX_VARFURI) {
                tol = 2 * tol;
                continue;
            }
        }
        const geos::Geometrie s = geos::simplifica_topologic(t.get(), 0.9 * tol);
        Geo r = _plin(s.get());
        if (!r || coordonate_inel(r) <= MAX_VARFURI || tol > 50) return r;
        tol = 2 * tol;
    }
}

std::optional<Motor> _motor() {
    try {
        const registru::Modul a = registru::incarca(registru::NFP);
        const registru::Modul b = registru::incarca(registru::NEST_NFP);
        const auto* nfp = std::get_if<const registru::ModulNfp*>(&a);
        const auto* nest = std::get_if<const registru::ModulNestNfp*>(&b);
        if (!nfp || !nest) return std::nullopt;
        return Motor{*nfp, *nest};
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

bool exista() {
    return _motor().has_value();
}

bool _se_ating(const geos::Anvelopa& a, const geos::Anvelopa& b) {
    return a.xmin < b.xmax && b.xmin < a.xmax && a.ymin < b.ymax && b.ymin < a.ymax;
}

namespace {

// The area two outlines share; 0 when their boxes or the predicate keep
// them apart, infinite when GEOS cannot decide (undecided is never free).
double arie_comuna(const Geo& a, const Geo& b) {
    if (!_se_ating(a.cutie, b.cutie)) return 0;
    // Most pairs that pass the boxes stand apart: the predicate is far
    // cheaper than the overlay, and an empty intersection has no area. The
    // predicate's topology graph can fail on valid outlines whose edges
    // nearly coincide; the overlay, more robust, decides those.
    try {
        if (!geos::intersecteaza(a.get(), b.get())) return 0;
    } catch (const geos::EroareGeos&) {
    }
    try {
        return geos::arie(geos::intersectie(a.get(), b.get()).get());
    } catch (const geos::EroareGeos&) {
        return std::numeric_limits<double>::infinity();
    }
}

} // namespace

bool _se_calca(const Geo& a, const Geo& b) {
    return arie_comuna(a, b) > 0.5;
}

bool _se_calca_strict(const Geo& a, const Geo& b) {
    const double c = arie_comuna(a, b);
    return c > 0 && c > CALCARE_STRICTA * std::min(geos::arie(a.get()), geos::arie(b.get()));
}

} // namespace nesting
