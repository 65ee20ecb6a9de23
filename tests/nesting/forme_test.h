#pragma once

// Outlines for the free-form tests: rectangles, L shapes, parts with holes,
// generated stars and gears, and L-shaped or holed zones, as GEOS polygons.

#include "geometrie/generatoare.h"
#include "geometrie/geos.h"

#include <cmath>
#include <random>
#include <vector>

namespace forme_test {

inline geos::Geometrie dreptunghi(double x, double y, double w, double h) {
    return geos::poligon({{x, y}, {x + w, y}, {x + w, y + h}, {x, y + h}});
}

// An L of outer size a x b and arm thickness t, its corner at (x, y).
inline geos::Geometrie forma_l(double x, double y, double a, double b, double t) {
    return geos::poligon(
        {{x, y}, {x + a, y}, {x + a, y + t}, {x + t, y + t}, {x + t, y + b}, {x, y + b}});
}

// A square of side a with a square hole of side g in its middle.
inline geos::Geometrie cu_gaura(double x, double y, double a, double g) {
    const double m = (a - g) / 2;
    return geos::poligon(
        {{x, y}, {x + a, y}, {x + a, y + a}, {x, y + a}},
        {{{x + m, y + m}, {x + m, y + m + g}, {x + m + g, y + m + g}, {x + m + g, y + m}}});
}

inline std::vector<Punct2> plat(const generatoare::Varfuri& v, double x, double y) {
    std::vector<Punct2> r;
    for (const Punct3& p : v)
        r.push_back({p.x + x, p.y + y});
    return r;
}

inline geos::Geometrie stea(double x, double y, int n, double r, double ri, double rot = 0) {
    return geos::poligon(plat(generatoare::_stea(n, r, ri, rot), x, y));
}

inline geos::Geometrie roata(double x, double y, int z, double m, double gaura) {
    const generatoare::Contur c = generatoare::_roata(z, m, 20, gaura, 0);
    QList<QList<Punct2>> gauri;
    for (const auto& inel : c.inele) {
        const auto p = plat(inel, x, y);
        gauri.append(QList<Punct2>(p.begin(), p.end()));
    }
    const auto e = plat(c.puncte, x, y);
    return geos::poligon(QList<Punct2>(e.begin(), e.end()), gauri);
}

// A zone w x h without its upper-right quarter.
inline geos::Geometrie zona_l(double w, double h) {
    return geos::poligon({{0, 0}, {w, 0}, {w, h / 2}, {w / 2, h / 2}, {w / 2, h}, {0, h}});
}

// A zone w x h with a square hole of side g at (gx, gy).
inline geos::Geometrie zona_cu_gaura(double w, double h, double gx, double gy, double g) {
    return geos::poligon({{0, 0}, {w, 0}, {w, h}, {0, h}},
                         {{{gx, gy}, {gx, gy + g}, {gx + g, gy + g}, {gx + g, gy}}});
}

inline std::vector<const GEOSGeometry*> brute(const std::vector<geos::Geometrie>& v) {
    std::vector<const GEOSGeometry*> r;
    for (const auto& g : v)
        r.push_back(g.get());
    return r;
}

} // namespace forme_test
