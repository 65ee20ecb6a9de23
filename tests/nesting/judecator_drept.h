#pragma once

// An outside judge of rectangle layouts: Boost.Geometry measures every box
// against the sheet, the occupied zones and the other boxes, in the caller's
// axes. Returns what is wrong, or an empty text.

#include "nesting/nest_drept.h"
#include "probleme_drept.h"

#include <boost/geometry.hpp>
#include <boost/geometry/geometries/box.hpp>
#include <boost/geometry/geometries/point_xy.hpp>

#include <set>
#include <sstream>
#include <string>

namespace judecator_drept {

namespace bg = boost::geometry;
using Punct = bg::model::d2::point_xy<double>;
using Cutie = bg::model::box<Punct>;

inline Cutie cutie(double x, double y, double w, double h) {
    return Cutie(Punct(x, y), Punct(x + w, y + h));
}

inline double arie_comuna(const Cutie& a, const Cutie& b) {
    Cutie c;
    if (!bg::intersection(a, b, c)) return 0.0;
    return std::max(0.0, bg::area(c));
}

inline std::string judeca(const probleme_drept::Date& d, const nest_drept::Problema& pb,
                          const nest_drept::Asezare& a) {
    std::ostringstream err;
    const double eps = nest_drept::EPS;
    const auto& b = d.bin;
    const Cutie foaie(Punct(b.x1 - 2 * eps, b.y1 - 2 * eps), Punct(b.x2 + 2 * eps, b.y2 + 2 * eps));
    const auto poz = pb.rezultat(a);
    std::vector<Cutie> cutii;
    std::vector<double> lat; // half perimeters
    for (const auto& [i, p] : poz) {
        const Cutie c = cutie(p.x, p.y, p.w, p.h);
        if (!bg::covered_by(c, foaie)) err << "piece " << i << " leaves the sheet; ";
        for (const auto& z : d.ocupat) {
            // The split lets a box reach EPS into a zone along each side.
            const double lim = 4 * eps * (p.w + p.h) + 1e-9;
            if (arie_comuna(c, cutie(z.x, z.y, z.w, z.h)) > lim)
                err << "piece " << i << " covers an occupied zone; ";
        }
        if (i < 0 || static_cast<size_t>(i) >= d.piese.size()) {
            err << "unknown piece " << i << "; ";
            continue;
        }
        bool din_optiuni = false;
        for (const auto& o : d.piese[static_cast<size_t>(i)].optiuni)
            din_optiuni = din_optiuni || (o.w == p.w && o.h == p.h && o.u == p.u && o.rot == p.rot);
        if (!din_optiuni) err << "piece " << i << " stands in no option of its own; ";
        cutii.push_back(c);
        lat.push_back(p.w + p.h);
    }
    // At most 0.5 mm2, or the EPS slack along the sides of very large boxes.
    for (size_t m = 0; m < cutii.size(); ++m)
        for (size_t n = m + 1; n < cutii.size(); ++n)
            if (arie_comuna(cutii[m], cutii[n]) > std::max(0.5, 4 * eps * (lat[m] + lat[n])))
                err << "two boxes overlap; ";

    std::multiset<int> toate;
    for (const auto& [i, p] : a.poz)
        toate.insert(i);
    toate.insert(a.rest.begin(), a.rest.end());
    for (size_t i = 0; i < d.piese.size(); ++i)
        if (toate.count(static_cast<int>(i)) != 1) err << "piece " << i << " is not listed once; ";
    if (toate.size() != d.piese.size()) err << "pieces listed that the job does not have; ";

    const auto [c, s] = nest_drept::cost(pb, a.poz, a.rest, a.liber);
    if (c != a.cost || s != a.s) err << "the stored cost is not the layout's; ";
    return err.str();
}

} // namespace judecator_drept
