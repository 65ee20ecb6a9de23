#pragma once

// Helpers shared by the toolpath engine's source files.

#include "baza/tipuri.h"
#include "cam/trasee.h"
#include "geometrie/geos.h"

#include <vector>

#include <cmath>

namespace trasee::intern {

// More levels or pecks than this is a depth no machine cuts, and more laps of
// one path a ramp no machine follows: refused before anything is made.
inline constexpr double NIVELURI_MAX = 100000;
inline constexpr double TURURI_MAX = 100000;

// Refuses a value that is not a finite number (operatii::EroareArgument).
[[noreturn]] void nefinit();

inline void finit(double v) {
    if (!std::isfinite(v)) nefinit();
}
inline void finit(Punct2 p) {
    finit(p.x);
    finit(p.y);
}

// The polygon of a ring, closed when it is open; none below 4 coordinates,
// which the Parts treat as refused.
geos::Geometrie poligon_inel(const std::vector<Punct2>& c);

// Where the strategies start their order: the tool's x, y, or the origin.
inline Punct2 start_din(const Traseu& t) {
    return t.poz ? Punct2{t.poz->x, t.poz->y} : Punct2{0.0, 0.0};
}

// Refuses any value of the list that is not finite.
void finite(const std::vector<double>& v);

// The rings that keep at least `d` (less the library's joins) from the
// region's outline; the library's offsets can leave others behind.
std::vector<Inel> la_distanta(const Arie& arie, std::vector<Inel> lista, double d);
// The region shrunk by `d` without the parts the library leaves nearer its
// outline than that: a strip a little narrower than twice `d` can keep one.
Arie umfla_inauntru(const Arie& arie, double d);

inline double dist(Punct2 a, Punct2 b) {
    return std::hypot(b.x - a.x, b.y - a.y);
}

} // namespace trasee::intern
