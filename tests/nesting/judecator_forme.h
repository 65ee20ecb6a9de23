#pragma once

// An outside judge of free-form nesting results: each returned (angle, dx,
// dy) is applied to the piece's own outline by this file's arithmetic, and
// Boost.Geometry measures the placed outlines against the zone (grown by TOL
// and 1e-6), the obstacles and each other. Two outlines may share no more
// than a millionth of the smaller one's area, and must stand at least the
// spacing asked apart, less the placer's slack TOL. Returns what is wrong,
// or "".
//
// Every measure is taken in a frame centred on the piece, over the zone cut
// to the piece's box: far from the origin (coordinates near 2e7 mm) Boost's
// buffer and overlay lose the few micrometres the margins are made of, and
// reject correct layouts or grow a zone into nothing.

#include "geometrie/geos.h"
#include "nesting/nesting.h"

// Boost's buffer code trips GCC's uninitialised-use analysis in its own lines.
#pragma GCC diagnostic push
#if !defined(__clang__)
#if !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif
#endif
#include <boost/geometry.hpp>
#include <boost/geometry/geometries/multi_polygon.hpp>
#include <boost/geometry/geometries/point_xy.hpp>
#include <boost/geometry/geometries/polygon.hpp>
#pragma GCC diagnostic pop

#include <cmath>
#include <numbers>
#include <sstream>
#include <string>

namespace judecator_forme {

namespace bg = boost::geometry;
using Punct = bg::model::d2::point_xy<double>;
using Poligon = bg::model::polygon<Punct>;
using Multi = bg::model::multi_polygon<Poligon>;

inline void inel(const GEOSGeometry* r, Poligon::ring_type& out) {
    for (const Punct2& p : geos::puncte(r))
        out.push_back(Punct(p.x, p.y));
}

inline Multi din_geos(const GEOSGeometry* g) {
    Multi m;
    if (!g || geos::e_gol(g)) return m;
    if (geos::tip(g) == GEOS_POLYGON) {
        Poligon p;
        inel(geos::exterior(g), p.outer());
        for (int h = 0, n = geos::numar_gauri(g); h < n; ++h) {
            p.inners().emplace_back();
            inel(geos::gaura(g, h), p.inners().back());
        }
        bg::correct(p);
        m.push_back(p);
        return m;
    }
    // Lines and points (what MakeValid leaves of a spike) cover no area.
    if (geos::tip(g) != GEOS_MULTIPOLYGON && geos::tip(g) != GEOS_GEOMETRYCOLLECTION) return m;
    for (int i = 0, n = geos::numar_membri(g); i < n; ++i)
        for (const Poligon& p : din_geos(geos::membru(g, i)))
            m.push_back(p);
    return m;
}

// Turned about (0, 0), then moved.
inline Multi pune(const Multi& m, const nesting::Plasare& pl) {
    const double u = pl.unghi * std::numbers::pi / 180.0;
    const double c = std::cos(u), s = std::sin(u);
    Multi r;
    bg::strategy::transform::matrix_transformer<double, 2, 2> t(c, -s, pl.dx, s, c, pl.dy, 0, 0, 1);
    bg::transform(m, r, t);
    bg::correct(r);
    return r;
}

using Cutie = bg::model::box<Punct>;

inline Multi crescut(const Multi& m, double d) {
    Multi r;
    bg::buffer(m, r, bg::strategy::buffer::distance_symmetric<double>(d),
               bg::strategy::buffer::side_straight(), bg::strategy::buffer::join_round(2048),
               bg::strategy::buffer::end_round(2048), bg::strategy::buffer::point_circle(2048));
    return r;
}

inline Multi mutat(const Multi& m, double dx, double dy) {
    Multi r;
    bg::transform(m, r, bg::strategy::transform::translate_transformer<double, 2, 2>(dx, dy));
    return r;
}

inline Cutie cutie_din(const Multi& m) {
    return bg::return_envelope<Cutie>(m);
}

inline Cutie crescuta(const Cutie& b, double d) {
    return {Punct(b.min_corner().x() - d, b.min_corner().y() - d),
            Punct(b.max_corner().x() + d, b.max_corner().y() + d)};
}

// The centre of a box: a frame in which the box's own coordinates are
// small and, near the centre, moved without rounding.
inline Punct centru(const Cutie& b) {
    return Punct((b.min_corner().x() + b.max_corner().x()) / 2,
                 (b.min_corner().y() + b.max_corner().y()) / 2);
}

// Whether `p` lies within `d` of `zona`. Only the zone inside p's box grown
// by d can hold the nearest points, so the zone is cut to that box (a little
// more) in p's own frame, and only that piece of it is grown.
inline bool acoperit(const Multi& p, const Multi& zona, double d) {
    if (p.empty()) return true;
    const Cutie b = cutie_din(p);
    const Punct c = centru(b);
    const Cutie f = crescuta(b, d + 1e-3);
    if (zona.empty() || !bg::intersects(f, cutie_din(zona))) return false;
    const Cutie fl(Punct(f.min_corner().x() - c.x(), f.min_corner().y() - c.y()),
                   Punct(f.max_corner().x() - c.x(), f.max_corner().y() - c.y()));
    Multi taiat;
    bg::intersection(mutat(zona, -c.x(), -c.y()), fl, taiat);
    return bg::covered_by(mutat(p, -c.x(), -c.y()), crescut(taiat, d));
}

// The area two outlines share, in the frame of the box they share. Both are
// shrunk by 1e-5 first: pieces placed edge to edge touch within rounding
// noise, and Boost 1.74's overlay can measure such a pair as a full
// overlap. A true overlap loses only about perimeter x 1e-5.
inline double arie_comuna(const Multi& a, const Multi& b) {
    if (a.empty() || b.empty()) return 0.0;
    Cutie comuna;
    if (!bg::intersection(cutie_din(a), cutie_din(b), comuna)) return 0.0;
    const Punct c = centru(comuna);
    const Multi x = crescut(mutat(a, -c.x(), -c.y()), -1e-5);
    const Multi y = crescut(mutat(b, -c.x(), -c.y()), -1e-5);
    if (!bg::intersects(x, y)) return 0.0;
    Multi r;
    bg::intersection(x, y, r);
    return bg::area(r);
}

// The share of the smaller outline's area two outlines may have in common.
inline constexpr double CALCARE = 1e-6;
// Rounding room of the spacing test, in millimetres.
inline constexpr double RUNJIRE = 1e-4;

// The spacing the placer promises: what was asked less its slack.
inline double spatiu_cerut(double distanta) {
    return std::max(0.0, distanta - nesting::TOL);
}

// The distance between two outlines, in the frame of the box around both.
inline double departare(const Multi& a, const Multi& b) {
    Cutie cb = cutie_din(a);
    bg::expand(cb, cutie_din(b));
    const Punct c = centru(cb);
    return bg::distance(mutat(a, -c.x(), -c.y()), mutat(b, -c.x(), -c.y()));
}

// What is wrong between a placed outline and another outline (a placed
// piece or an obstacle), named by `cine`: too much area in common, or too
// close. "" when they stand clear.
inline std::string intre(const Multi& p, const Multi& q, double cerut, const char* verb,
                         const std::string& cine) {
    if (p.empty() || q.empty()) return "";
    if (!bg::intersects(crescuta(cutie_din(p), cerut + 1e-3), cutie_din(q))) return "";
    std::ostringstream e;
    const double comun = arie_comuna(p, q);
    if (comun > CALCARE * std::min(bg::area(p), bg::area(q))) {
        e << verb << ' ' << cine << " by " << comun << " mm2; ";
        return e.str();
    }
    if (cerut > 0)
        if (const double d = departare(p, q); d < cerut - RUNJIRE)
            e << "stands " << d << " mm from " << cine << ", less than " << cerut << "; ";
    return e.str();
}

inline std::string judeca(const std::vector<const GEOSGeometry*>& contururi,
                          const GEOSGeometry* zona,
                          const std::vector<const GEOSGeometry*>& obstacole, double distanta,
                          const nesting::Rezultat& r) {
    std::ostringstream err;
    const double cerut = spatiu_cerut(distanta);
    // The round-joined growth of 2048 sides lies outside the true TOL growth.
    const Multi z = din_geos(zona);
    std::vector<Multi> obst;
    std::vector<std::pair<int, Multi>> puse;
    for (const GEOSGeometry* o : obstacole)
        obst.push_back(din_geos(o));
    for (const auto& [i, pl] : r.asezari) {
        if (i < 0 || static_cast<size_t>(i) >= contururi.size() ||
            !contururi[static_cast<size_t>(i)]) {
            err << "piece " << i << " has no outline; ";
            continue;
        }
        const Multi p = pune(din_geos(contururi[static_cast<size_t>(i)]), pl);
        const std::string piesa = "piece " + std::to_string(i) + " ";
        if (!acoperit(p, z, nesting::TOL + 1e-6)) err << piesa << "leaves the zone; ";
        for (size_t k = 0; k < obst.size(); ++k)
            if (const std::string s =
                    intre(p, obst[k], cerut, "covers", "obstacle " + std::to_string(k));
                !s.empty())
                err << piesa << s;
        for (const auto& [j, q] : puse)
            if (const std::string s = intre(p, q, cerut, "overlaps", "piece " + std::to_string(j));
                !s.empty())
                err << piesa << s;
        puse.emplace_back(i, p);
    }
    std::vector<int> toate;
    for (const auto& [i, pl] : r.asezari)
        toate.push_back(i);
    toate.insert(toate.end(), r.afara.begin(), r.afara.end());
    std::sort(toate.begin(), toate.end());
    for (size_t i = 0; i < contururi.size(); ++i)
        if (i >= toate.size() || toate[i] != static_cast<int>(i)) {
            err << "pieces not listed once; ";
            break;
        }
    if (toate.size() != contururi.size()) err << "pieces listed that do not exist; ";
    if (!std::is_sorted(r.afara.begin(), r.afara.end())) err << "left-overs not ascending; ";
    return err.str();
}

} // namespace judecator_forme
