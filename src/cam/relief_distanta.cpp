// Distances to a region's boundary, edge profiles and the row-wise inside test.

#include "cam/relief.h"

#include "geometrie/geos.h"

#include <algorithm>
#include <cmath>

namespace relief {

namespace {

struct Seg {
    double ax, ay, bx, by;
};

// The projection is clamped to the segment: from (13, 4) to (0, 0)-(10, 0), t = 1.3 becomes 1 and
// the distance is 5. A zero-length segment counts as its first point.
double la_segment(double px, double py, const Seg& s) {
    const double dx = s.bx - s.ax, dy = s.by - s.ay;
    const double l2 = dx * dx + dy * dy;
    double t = l2 > 0 ? ((px - s.ax) * dx + (py - s.ay) * dy) / l2 : 0.0;
    t = std::clamp(t, 0.0, 1.0);
    return std::hypot(px - (s.ax + t * dx), py - (s.ay + t * dy));
}

// The query item is a segment of zero length: whichever side of the call it
// comes on, the distance is from its point to the other.
int distanta_itemi(const void* a, const void* b, double* d, void*) {
    const auto& x = *static_cast<const Seg*>(a);
    const auto& y = *static_cast<const Seg*>(b);
    if (x.ax == x.bx && x.ay == x.by)
        *d = la_segment(x.ax, x.ay, y);
    else
        *d = la_segment(y.ax, y.ay, x);
    return 1;
}

// Every ring of every polygon, exterior first, as in the library's order.
template <class F> void pentru_inele(const Arie& arie, F&& f) {
    for (const Arie& p : trasee::poligoane(arie)) {
        f(geos::puncte(geos::exterior(p.get())), true);
        for (int h = 0; h < geos::numar_gauri(p.get()); ++h)
            f(geos::puncte(geos::gaura(p.get(), h)), false);
    }
}

} // namespace

std::vector<double> _distanta(const Arie& arie, std::span<const double> px,
                              std::span<const double> py) {
    std::vector<double> d(px.size(), 0.0);
    std::vector<Seg> segs;
    pentru_inele(arie, [&](const std::vector<Punct2>& r, bool) {
        // Repeated points give no segment, so in the tree search only the query has zero length,
        // which is how distanta_itemi recognises it.
        for (size_t k = 1; k < r.size(); ++k)
            if (!(r[k - 1] == r[k])) segs.push_back({r[k - 1].x, r[k - 1].y, r[k].x, r[k].y});
    });
    if (segs.empty() || px.empty()) return d;
    GEOSContextHandle_t ctx = geos::context();
    std::unique_ptr<GEOSSTRtree, void (*)(GEOSSTRtree*)> arbore(
        GEOSSTRtree_create_r(ctx, 10),
        [](GEOSSTRtree* t) { GEOSSTRtree_destroy_r(geos::context(), t); });
    if (!arbore) throw geos::EroareGeos(QStringLiteral("GEOS: STR tree"));
    std::vector<geos::Geometrie> cutii;
    cutii.reserve(segs.size());
    for (const Seg& s : segs) {
        cutii.push_back(geos::linie({Punct2{s.ax, s.ay}, Punct2{s.bx, s.by}}));
        // The tree keeps the addresses of the elements, so `segs` must not grow from here until
        // the last query.
        GEOSSTRtree_insert_r(ctx, arbore.get(), cutii.back().get(), const_cast<Seg*>(&s));
    }
    for (size_t k = 0; k < px.size(); ++k) {
        // The point geometry gives the search its envelope, while `q` is what the callback
        // receives. The call returns the nearest item without its distance, hence the second
        // la_segment.
        Seg q{px[k], py[k], px[k], py[k]};
        const geos::Geometrie p = geos::punct(px[k], py[k]);
        const void* gasit =
            GEOSSTRtree_nearest_generic_r(ctx, arbore.get(), &q, p.get(), distanta_itemi, nullptr);
        if (gasit) d[k] = la_segment(q.ax, q.ay, *static_cast<const Seg*>(gasit));
    }
    return d;
}

std::vector<double> _distanta_rara(const Arie& arie, std::span<const double> px,
                                   std::span<const double> py, double pas) {
    if (trasee::goala(arie)) return std::vector<double>(px.size(), 0.0);
    const geos::Anvelopa b = geos::anvelopa(arie.get());
    // The lattice step puts about MAX_PUNCTE_DISTANTA points over the bounding box: 600 × 400 mm
    // gives sqrt(240000 / 60000) = 2 mm. A grid step of 0.5 mm then uses the lattice; one of 2 mm
    // takes the exact path below.
    const double pr =
        std::max(pas, std::sqrt(std::max((b.xmax - b.xmin) * (b.ymax - b.ymin), 1e-6) /
                                static_cast<double>(MAX_PUNCTE_DISTANTA)));
    if (pr <= 1.01 * pas) return _distanta(arie, px, py);
    const int nx = static_cast<int>(std::ceil((b.xmax - b.xmin) / pr)) + 2;
    const int ny = static_cast<int>(std::ceil((b.ymax - b.ymin) / pr)) + 2;
    std::vector<double> lx, ly;
    lx.reserve(static_cast<size_t>(nx) * ny);
    ly.reserve(lx.capacity());
    for (int j = 0; j < ny; ++j)
        for (int i = 0; i < nx; ++i) {
            // The lattice starts half a step outside the box and ends beyond its far side, so a
            // point in the box has lattice neighbours on both sides along X and Y.
            lx.push_back(b.xmin + (i - 0.5) * pr);
            ly.push_back(b.ymin + (j - 0.5) * pr);
        }
    const std::vector<double> dl = _distanta(arie, lx, ly);
    auto D = [&](int j, int i) { return dl[static_cast<size_t>(j) * nx + i]; };
    std::vector<double> d(px.size());
    for (size_t k = 0; k < px.size(); ++k) {
        const double u = (px[k] - b.xmin) / pr + 0.5, v = (py[k] - b.ymin) / pr + 0.5;
        const int i0 = static_cast<int>(std::clamp(std::floor(u), 0.0, nx - 2.0));
        const int j0 = static_cast<int>(std::clamp(std::floor(v), 0.0, ny - 2.0));
        const double fx = std::clamp(u - i0, 0.0, 1.0), fy = std::clamp(v - j0, 0.0, 1.0);
        const double a = D(j0, i0) * (1 - fx) + D(j0, i0 + 1) * fx;
        const double c = D(j0 + 1, i0) * (1 - fx) + D(j0 + 1, i0 + 1) * fx;
        d[k] = a * (1 - fy) + c * fy;
    }
    return d;
}

// The width that scales the distances is a positive `panta`, except for "con"; otherwise it is the
// greatest distance given, so the result then depends on the whole set of points passed. At half
// the width the straight profiles give 0.5 and "rotund" gives sqrt(0.75) = 0.87.
std::vector<double> _profil(std::span<const double> d, const QString& profil, double panta) {
    double l = 0.0;
    if (panta > 0 && profil != QLatin1String("con"))
        l = panta;
    else
        for (double x : d)
            l = std::max(l, static_cast<double>(static_cast<float>(x)));
    // Keeps the division defined when there are no points or all lie on the boundary.
    const double latime = std::max(l, 1e-6);
    const bool rotund = profil == QLatin1String("rotund");
    std::vector<double> f(d.size());
    for (size_t k = 0; k < d.size(); ++k) {
        const double t = std::clamp(d[k] / latime, 0.0, 1.0);
        f[k] = rotund ? std::sqrt(1 - (1 - t) * (1 - t)) : t;
    }
    return f;
}

// Holes share their polygon's edge list, so even-odd counting leaves them outside. Polygons stay
// apart, so where two overlap their crossings do not cancel.
Interior::Interior(const Arie& arie) {
    for (const Arie& p : trasee::poligoane(arie)) {
        auto& muchii = poligoane_.emplace_back();
        pentru_inele(p, [&](const std::vector<Punct2>& r, bool) {
            for (size_t k = 1; k < r.size(); ++k)
                muchii.push_back({r[k - 1].x, r[k - 1].y, r[k].x, r[k].y});
        });
    }
}

// Centres are walked in rising X against sorted crossings, so `pas` must be positive. `in` is
// resized and overwritten, so one buffer can serve many rows.
void Interior::rand(double y, double x0, double pas, int i0, int i1,
                    std::vector<uint8_t>& in) const {
    const int n = std::max(0, i1 - i0);
    in.assign(static_cast<size_t>(n), 0);
    std::vector<double> taieturi;
    // Points of the row that lie on the boundary: vertices and level edges
    // at y, as closed intervals.
    std::vector<std::pair<double, double>> pe_margine;
    std::vector<uint8_t> al_lui(static_cast<size_t>(n));
    for (const auto& muchii : poligoane_) {
        taieturi.clear();
        pe_margine.clear();
        for (const Muchie& m : muchii) {
            if (m.ay == y && m.by == y)
                pe_margine.emplace_back(std::min(m.ax, m.bx), std::max(m.ax, m.bx));
            else if (m.ay == y)
                pe_margine.emplace_back(m.ax, m.ax);
            // An edge counts when exactly one end is strictly above y. Where edges from 0 to 5 and
            // from 5 to 10 meet at y = 5, just the second counts, so the crossing is not doubled.
            if ((m.ay > y) != (m.by > y)) {
                // Anchored on an end at y, so vertices and vertical edges are exact.
                const double x = m.ay == y   ? m.ax
                                 : m.by == y ? m.bx
                                             : m.ax + (y - m.ay) * (m.bx - m.ax) / (m.by - m.ay);
                taieturi.push_back(x);
            }
        }
        if (taieturi.empty()) continue;
        std::sort(taieturi.begin(), taieturi.end());
        size_t k = 0;
        for (int i = 0; i < n; ++i) {
            const double px = x0 + (i0 + i + 0.5) * pas;
            while (k < taieturi.size() && taieturi[k] < px)
                ++k;
            // With crossings at 2 and 8, a centre at 5 has one before it and is inside. A centre
            // at 8 also has one before it, so equality is tested apart to put it outside.
            al_lui[static_cast<size_t>(i)] =
                (k % 2 == 1) && !(k < taieturi.size() && taieturi[k] == px);
        }
        // Parity misses boundary points between crossings, such as a hole's vertex just touching
        // the row; these are cleared here.
        for (const auto& [a, b] : pe_margine) {
            // The first centre at or after a, as the row computes centres.
            const double de_la = std::ceil((a - x0) / pas - 0.5) - i0 - 1;
            // The start is one cell early to absorb rounding in the division; the tests inside
            // decide with the same centre formula as above.
            for (int i = static_cast<int>(std::clamp(de_la, 0.0, static_cast<double>(n))); i < n;
                 ++i) {
                const double px = x0 + (i0 + i + 0.5) * pas;
                if (px > b) break;
                if (px >= a) al_lui[static_cast<size_t>(i)] = 0;
            }
        }
        // A centre inside one polygon stays inside even when it lies on another's boundary.
        for (int i = 0; i < n; ++i)
            in[static_cast<size_t>(i)] |= al_lui[static_cast<size_t>(i)];
    }
}

} // namespace relief
