#pragma once

// An outside judge of sheet-nesting results: every placement is rebuilt from
// the piece's own outline, its rotation and its position by this file's
// arithmetic, and Boost.Geometry measures it against the sheet less the
// margin and against the other pieces of its sheet. Returns what is wrong,
// or "".

#include "nesting_engine/nest_engine.h"

#pragma GCC diagnostic push
#if !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif
#include <boost/geometry.hpp>
#include <boost/geometry/geometries/point_xy.hpp>
#include <boost/geometry/geometries/polygon.hpp>
#include <boost/multiprecision/cpp_int.hpp>
#pragma GCC diagnostic pop

#include <algorithm>
#include <cmath>
#include <numbers>
#include <set>
#include <sstream>
#include <string>

namespace judecator_placi {

namespace bg = boost::geometry;
using Punct = bg::model::d2::point_xy<double>;
using Poligon = bg::model::polygon<Punct>;
// Boost's integer overlay multiplies up to three or four coordinates: in 64
// bits that overflows past a few metres on the grid below. 128 bits that
// throw on overflow keep it exact, or refuse the case.
using Intreg = boost::multiprecision::checked_int128_t;
using PunctI = bg::model::d2::point_xy<Intreg>;
using PoligonI = bg::model::polygon<PunctI>;

// Boost 1.74's overlay in doubles can take two rotated outlines that touch
// near a vertex for overlapping wholly; on a 10 nm integer grid it is exact.
// An overlap counts when both agree, the grid allowed its rounding.
inline double suprapunere(const Poligon& a, const Poligon& b, double toleranta) {
    std::vector<Poligon> in;
    bg::intersection(a, b, in);
    double d = 0;
    for (const Poligon& x : in)
        d += bg::area(x);
    if (d <= toleranta) return d;
    // Measured from the pair's own corner, so that sheet positions do not
    // count against the range.
    bg::model::box<Punct> cutie;
    bg::envelope(a, cutie);
    bg::expand(cutie, bg::return_envelope<bg::model::box<Punct>>(b));
    const double x0 = cutie.min_corner().x(), y0 = cutie.min_corner().y();
    const auto grila = [&](const Poligon& p) {
        PoligonI q;
        for (const Punct& x : p.outer())
            q.outer().push_back(PunctI(Intreg(std::llround((x.x() - x0) * 1e5)),
                                       Intreg(std::llround((x.y() - y0) * 1e5))));
        bg::correct(q);
        return q;
    };
    std::vector<PoligonI> ini;
    double g = 0;
    try {
        bg::intersection(grila(a), grila(b), ini);
        for (const PoligonI& x : ini)
            g += static_cast<double>(bg::area(x)) / 1e10;
    } catch (const std::overflow_error&) {
        // Outside the exact range the judge has no verdict of its own: the
        // overlap counts as the doubles measured it.
        return d;
    }
    const double rotunjire = (bg::perimeter(a) + bg::perimeter(b)) * 1e-5;
    return g <= toleranta + rotunjire ? std::min(g, toleranta) : std::min(d, g);
}

// The outline turned about (0, 0) and moved so that its box starts at pos.
inline Poligon asezat(const nest_engine::Piece& p, double rot, Punct2 pos) {
    const double u = rot * std::numbers::pi / 180.0;
    double c = std::cos(u), s = std::sin(u);
    if (std::fabs(c) < 2.5e-16) c = 0;
    if (std::fabs(s) < 2.5e-16) s = 0;
    std::vector<Punct2> q;
    for (const Punct2& a : *p.outline)
        q.push_back({a.x * c - a.y * s, a.x * s + a.y * c});
    double xmin = q[0].x, ymin = q[0].y;
    for (const Punct2& a : q) {
        xmin = std::min(xmin, a.x);
        ymin = std::min(ymin, a.y);
    }
    Poligon r;
    for (const Punct2& a : q)
        r.outer().push_back(Punct(a.x - xmin + pos.x, a.y - ymin + pos.y));
    bg::correct(r);
    return r;
}

struct Optiuni {
    double spacing = 0;     // the gap the pieces must keep, less 1e-6
    bool distanta = false;  // check the gap (the bottom-left path keeps it)
    double suprapunere = 1e-6;
};

inline std::string judeca(const std::vector<nest_engine::PieceP>& piese,
                          const nest_engine::Rezultat& r, const nest_engine::NestSettings& s,
                          const Optiuni& o) {
    std::ostringstream e;
    std::set<const nest_engine::Piece*> vazute;
    for (size_t k = 0; k < r.plates.size(); ++k) {
        const nest_engine::Plate& pl = r.plates[k];
        if (pl.idx != static_cast<int>(k)) e << "sheet " << k << " has idx " << pl.idx << "; ";
        if (pl.placements.empty()) e << "sheet " << k << " is empty; ";
        const double m = pl.margin;
        Poligon util;
        bg::append(util.outer(), Punct(m, m));
        bg::append(util.outer(), Punct(m, pl.height - m));
        bg::append(util.outer(), Punct(pl.width - m, pl.height - m));
        bg::append(util.outer(), Punct(pl.width - m, m));
        bg::append(util.outer(), Punct(m, m));
        bg::correct(util);
        std::vector<Poligon> puse;
        for (const nest_engine::Placement& p : pl.placements) {
            const nest_engine::Piece& pc = *p.piece;
            if (!vazute.insert(&pc).second) e << "a piece twice; ";
            if (!pc.placed.value_or(false) || pc.plate_idx != pl.idx || pc.rot != p.rot ||
                !pc.pos || pc.pos->x != p.x || pc.pos->y != p.y)
                e << "attributes not written; ";
            const auto rot = nest_engine::_rotations_for(pc, s);
            if (std::find(rot.begin(), rot.end(), p.rot) == rot.end())
                e << "rotation " << p.rot << " not allowed; ";
            const Poligon a = asezat(pc, p.rot, {p.x, p.y});
            // The engine's polygon is the judge's, to rounding.
            std::vector<Poligon> dif;
            Poligon g;
            for (const Punct2& q : geos::puncte(geos::exterior(p.poly.get())))
                g.outer().push_back(Punct(q.x, q.y));
            bg::correct(g);
            bg::sym_difference(a, g, dif);
            double d = 0;
            for (const Poligon& x : dif)
                d += bg::area(x);
            if (d > 1e-6) e << "polygon differs by " << d << "; ";
            std::vector<Poligon> afara;
            bg::difference(a, util, afara);
            double ar = 0;
            for (const Poligon& x : afara)
                ar += bg::area(x);
            if (ar > 1e-6) e << "outside the usable area by " << ar << "; ";
            for (const Poligon& b : puse) {
                const double ai = suprapunere(a, b, o.suprapunere);
                if (ai > o.suprapunere) e << "overlap " << ai << "; ";
                if (o.distanta && o.spacing > 1e-6 && bg::distance(a, b) < o.spacing - 2e-6)
                    e << "gap " << bg::distance(a, b) << "; ";
            }
            puse.push_back(a);
        }
    }
    for (const auto& p : r.unplaced)
        if (!vazute.insert(p.get()).second) e << "an unplaced piece also placed; ";
    if (vazute.size() != piese.size()) e << "pieces counted " << vazute.size() << "; ";
    return e.str();
}

} // namespace judecator_placi
