#include "nesting_engine/nfp.h"

#include "baza/numere.h"

#include <algorithm>
#include <cmath>
#include <compare>

namespace nfp {

double _area2(Punct2 a, Punct2 b, Punct2 c) {
    return (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
}

bool _point_in_tri(Punct2 p, Punct2 a, Punct2 b, Punct2 c) {
    const double d1 = _area2(p, a, b), d2 = _area2(p, b, c), d3 = _area2(p, c, a);
    const bool negativ = d1 < 0 || d2 < 0 || d3 < 0;
    const bool pozitiv = d1 > 0 || d2 > 0 || d3 > 0;
    return !(negativ && pozitiv);
}

std::vector<Triunghi> triangulate(std::span<const Punct2> coords) {
    std::vector<Punct2> pts(coords.begin(), coords.end());
    if (pts.size() > 1 && std::fabs(pts.back().x - pts.front().x) < 1e-9 &&
        std::fabs(pts.back().y - pts.front().y) < 1e-9)
        pts.pop_back();
    const size_t n = pts.size();
    if (n < 3) return {};
    if (n == 3) return {{pts[0], pts[1], pts[2]}};
    double s = 0;
    for (size_t i = 0; i < n; ++i) {
        const Punct2& a = pts[i];
        const Punct2& b = pts[(i + 1) % n];
        s += a.x * b.y - b.x * a.y;
    }
    if (s < 0) std::reverse(pts.begin(), pts.end());

    std::vector<size_t> idx(n);
    for (size_t i = 0; i < n; ++i)
        idx[i] = i;
    std::vector<Triunghi> tris;
    int garda = 0;
    while (idx.size() > 3 && garda < 5000) {
        ++garda;
        bool taiat = false;
        const size_t m = idx.size();
        for (size_t k = 0; k < m; ++k) {
            const size_t i0 = idx[(k + m - 1) % m], i1 = idx[k], i2 = idx[(k + 1) % m];
            const Punct2 &a = pts[i0], &b = pts[i1], &c = pts[i2];
            if (_area2(a, b, c) <= 1e-12) continue;
            bool gol = true;
            for (size_t j : idx) {
                if (j == i0 || j == i1 || j == i2) continue;
                if (_point_in_tri(pts[j], a, b, c)) {
                    gol = false;
                    break;
                }
            }
            if (!gol) continue;
            tris.push_back({a, b, c});
            idx.erase(idx.begin() + static_cast<std::ptrdiff_t>(k));
            taiat = true;
            break;
        }
        if (!taiat) break;
    }
    if (idx.size() == 3) tris.push_back({pts[idx[0]], pts[idx[1]], pts[idx[2]]});
    return tris;
}

std::vector<Punct2> _convex_hull(std::span<const Punct2> points) {
    std::vector<Punct2> p;
    p.reserve(points.size());
    for (const Punct2& q : points)
        p.push_back({numere::rotunjeste(q.x, 9), numere::rotunjeste(q.y, 9)});
    // A total order, so that a NaN cannot break the sort.
    const auto mai_mic = [](const Punct2& a, const Punct2& b) {
        const auto c = std::strong_order(a.x + 0.0, b.x + 0.0);
        return c < 0 || (c == 0 && std::strong_order(a.y + 0.0, b.y + 0.0) < 0);
    };
    std::sort(p.begin(), p.end(), mai_mic);
    p.erase(std::unique(p.begin(), p.end()), p.end());
    if (p.size() <= 2) return p;
    const auto lant = [](auto inceput, auto sfarsit) {
        std::vector<Punct2> out;
        for (auto it = inceput; it != sfarsit; ++it) {
            while (out.size() >= 2 && _area2(out[out.size() - 2], out.back(), *it) <= 0)
                out.pop_back();
            out.push_back(*it);
        }
        return out;
    };
    std::vector<Punct2> jos = lant(p.begin(), p.end());
    const std::vector<Punct2> sus = lant(p.rbegin(), p.rend());
    jos.pop_back();
    jos.insert(jos.end(), sus.begin(), sus.end() - 1);
    return jos;
}

std::vector<Punct2> minkowski_convex(std::span<const Punct2> A, std::span<const Punct2> B) {
    std::vector<Punct2> sume;
    sume.reserve(A.size() * B.size());
    for (const Punct2& a : A)
        for (const Punct2& b : B)
            sume.push_back({a.x + b.x, a.y + b.y});
    return _convex_hull(sume);
}

geos::Geometrie nfp(const GEOSGeometry* poly_a, const GEOSGeometry* poly_b) {
    const std::vector<Punct2> a = geos::puncte(geos::exterior(poly_a));
    std::vector<Punct2> b = geos::puncte(geos::exterior(poly_b));
    for (Punct2& p : b)
        p = {-p.x, -p.y};
    const auto ta = triangulate(a), tb = triangulate(b);
    if (ta.empty() || tb.empty()) return nullptr;
    std::vector<geos::Geometrie> parti;
    for (const Triunghi& x : ta)
        for (const Triunghi& y : tb) {
            const std::vector<Punct2> h = minkowski_convex(x, y);
            if (h.size() < 3) continue;
            geos::Geometrie g = geos::poligon(h);
            if (geos::e_valid(g.get()) && geos::arie(g.get()) > 1e-9) parti.push_back(std::move(g));
        }
    if (parti.empty()) return nullptr;
    const geos::Geometrie c = geos::colectie(std::move(parti));
    geos::Geometrie u = geos::uniune_unara(c.get());
    if (geos::e_gol(u.get())) return nullptr;
    return u;
}

geos::Geometrie inner_fit_rect(double plate_w, double plate_h, double margin,
                               const GEOSGeometry* poly_b) {
    const geos::Anvelopa b = geos::anvelopa(poly_b);
    const double x1 = margin - b.xmin, y1 = margin - b.ymin;
    const double x2 = plate_w - margin - b.xmax, y2 = plate_h - margin - b.ymax;
    if (x2 < x1 - 1e-9 || y2 < y1 - 1e-9) return nullptr;
    return geos::poligon(std::vector<Punct2>{{x1, y1}, {x2, y1}, {x2, y2}, {x1, y2}});
}

std::vector<Punct2> boundary_points(const GEOSGeometry* geom, std::size_t max_pts) {
    std::vector<Punct2> out;
    if (!geom || geos::e_gol(geom)) return out;
    std::vector<const GEOSGeometry*> poligoane;
    if (geos::tip(geom) == GEOS_POLYGON) {
        poligoane.push_back(geom);
    } else if (geos::tip(geom) == GEOS_MULTIPOLYGON || geos::tip(geom) == GEOS_GEOMETRYCOLLECTION) {
        for (int i = 0, n = geos::numar_membri(geom); i < n; ++i) {
            const GEOSGeometry* m = geos::membru(geom, i);
            if (geos::tip(m) == GEOS_POLYGON) poligoane.push_back(m);
        }
    }
    const auto inel = [&out](const GEOSGeometry* r) {
        const std::vector<Punct2> p = geos::puncte(r);
        if (!p.empty()) out.insert(out.end(), p.begin(), p.end() - 1);
    };
    for (const GEOSGeometry* p : poligoane) {
        if (geos::e_gol(p)) continue;
        inel(geos::exterior(p));
        for (int h = 0, n = geos::numar_gauri(p); h < n; ++h)
            inel(geos::gaura(p, h));
        if (out.size() > max_pts) break;
    }
    if (out.size() > max_pts) out.resize(max_pts);
    return out;
}

} // namespace nfp
