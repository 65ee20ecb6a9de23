#pragma once

// Fixtures and outside judges of the toolpath tests: analytic outlines,
// Boost.Geometry measures, and a walker that replays a move list.

#include "cam/trasee.h"
#include "operatii/operatii.h"

#include <boost/geometry.hpp>
#include <cmath>
#include <functional>
#include <numbers>
#include <optional>
#include <vector>

#include <ostream>

inline void PrintTo(const Punct2& p, std::ostream* o) {
    *o << "(" << p.x << ", " << p.y << ")";
}

namespace trasee {
inline void PrintTo(const Poz& p, std::ostream* o) {
    *o << "(" << p.x << ", " << p.y << ", " << p.z << ")";
}
inline void PrintTo(const Miscare& m, std::ostream* o) {
    o->precision(17);
    *o << m.fel << "(" << m.x << ", " << m.y << ", " << m.z;
    if (m.fel == 'a') *o << ", c " << m.cx << ", " << m.cy << (m.orar ? ", cw" : ", ccw");
    if (m.fel != 'r') *o << ", f " << m.f;
    *o << ")";
}
} // namespace trasee

namespace cam_test {

namespace bg = boost::geometry;
using PunctB = bg::model::d2::point_xy<double>;
using LinieB = bg::model::linestring<PunctB>;
// Counter-clockwise outer rings, as GEOS gives polygons once normalised or not:
// areas of these come out positive for counter-clockwise rings.
using InelB = bg::model::ring<PunctB, false, true>;
using PoligonB = bg::model::polygon<PunctB, false, true>;
using MultiB = bg::model::multi_polygon<PoligonB>;

inline constexpr double PI = std::numbers::pi;

inline PunctB pb(Punct2 p) {
    return {p.x, p.y};
}

inline LinieB linie_b(const std::vector<Punct2>& pts) {
    LinieB l;
    for (const Punct2& p : pts)
        l.push_back(pb(p));
    return l;
}

// Both coordinates within tol (gtest failures otherwise).
void aproape(Punct2 a, Punct2 b, double tol = 1e-9);

// Signed area of a ring by Boost, closed here when it is open: positive counter-clockwise.
inline double arie_semnata(const std::vector<Punct2>& inel) {
    InelB r;
    for (const Punct2& p : inel)
        r.push_back(pb(p));
    if (!inel.empty() && !(inel.front() == inel.back())) r.push_back(pb(inel.front()));
    return bg::area(r);
}

// Every polygon of a GEOS region as a Boost polygon (rings corrected to Boost's order).
MultiB multi_b(const trasee::Arie& a);

// A rectangle ring from (x0, y0) to (x1, y1), counter-clockwise, closed.
inline trasee::Inel dreptunghi(double x0, double y0, double x1, double y1) {
    return {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}, {x0, y0}};
}

// A polygon region from an outline and holes (rings closed or not).
trasee::Arie regiune(const trasee::Inel& ext, const std::vector<trasee::Inel>& gauri = {});

// A regular n-gon of radius r about (cx, cy), counter-clockwise, closed.
trasee::Inel cerc_poligon(double cx, double cy, double r, int n);

// The vertex list of a rectangle with corner arcs of radius r (bulges), counter-clockwise.
std::vector<Punct3> dreptunghi_rotunjit(double x0, double y0, double w, double h, double r);

// The text of an EroareArgument raised by f; empty when f runs through.
QString refuz(const std::function<void()>& f);

// One replayed move: where it started and ended and its length in the plane.
struct Pas {
    trasee::Miscare m;
    trasee::Poz de_la;
    double lungime_xy = 0;
};

// Replays a list from `start`, checking that every arc starts on its own
// circle (so that each move starts where the previous one ended); flattened
// lengths are exact for lines and arcs. Failures go to gtest.
std::vector<Pas> reia(const trasee::Miscari& m, const trasee::Poz& start);

// Along the moves [i0, i1) of a replay, Z changes linearly with the planar
// distance travelled, from z0 to z1 (gtest failures otherwise).
void z_liniar(const std::vector<Pas>& pasi, std::size_t i0, std::size_t i1, double z0, double z1,
              double tol = 1e-9);

// Points along each move, arcs flattened at `pas_grade`, with their Z.
struct Punct3D {
    double x, y, z;
};
std::vector<Punct3D> esantioane(const std::vector<Pas>& pasi, double pas_grade = 0.1);

// ---- judges of strategy move lists ----

// Distance from p to an outline of lines and arcs, from their geometry alone.
double dist_contur(Punct2 p, const std::vector<trasee::Seg>& segs);

// Descents: nothing below z_min, every descending feed at f_cob, no rapid
// below Z 0, and a descent that starts in the material (Z <= 0) falls at most
// pas_nivel * s / rampa over its planar length s (rampa 0: not checked). A
// ramp shorter than rampa (an open path shorter than rampa / 2, ramped out to
// its end and back) falls at most pas_nivel * s / its own length.
void verifica_coborari(const std::vector<Pas>& pasi, double z_min, double f_cob, double pas_nivel,
                       double rampa);

// The planar points of the feeds and arcs that end below Z 0 and move in the
// plane: lines every 0.5 mm, arcs flattened at 0.1 degrees.
std::vector<Punct2> puncte_taiere(const std::vector<Pas>& pasi);

// The disc of radius `raza` about every cutting point stays inside the area
// (or outside it) within 0.004.
void disc_in_arie(const std::vector<Pas>& pasi, const MultiB& arie, double raza, bool inauntru);

// The area of `tinta` that the tool of radius raza leaves uncut with its moves
// at depth z, counted on a square grid of side `pas` (cells whose centre no
// tool disc covers).
double neacoperit(const std::vector<Pas>& pasi, double z, double raza, const MultiB& tinta,
                  double pas = 0.2);

// The area a tool of radius raza can open in the area, less the allowance:
// shrunk by raza + adaos, grown back by raza.
MultiB deschis(const MultiB& arie, double raza, double adaos);

// The loops between lifts, as planar points at depth z, in cutting order.
std::vector<std::vector<Punct2>> bucle(const std::vector<Pas>& pasi, double z);

// A part as the CAM job sees it: rings of vertices (x, y, bulge), the first
// the outline and the rest holes; its region (the densified rings by the
// even-odd rule) and its exact source segments.
struct PiesaCam {
    trasee::Arie arie;
    std::vector<trasee::Seg> segs;
};
PiesaCam piesa_cam(const std::vector<std::vector<Punct3>>& inele);

// Arcs a controller would misread: a sweep within 1e-6 of a whole turn, or
// ends closer than the 0.001 mm a program writes, which it reads as a full
// circle (gtest failures otherwise).
void verifica_arce(const std::vector<Pas>& pasi);

// The area of `interzis` that the disc of radius raza sweeps along the moves
// that end below Z 0, by Boost buffers of the moves (arcs flattened within 1e-4 mm).
double arie_intrata(const std::vector<Pas>& pasi, double raza, const MultiB& interzis);

// The region shrunk by d (Boost buffer).
MultiB erodat(const MultiB& a, double d);

} // namespace cam_test
