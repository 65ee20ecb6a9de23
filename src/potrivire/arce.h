#pragma once

// Flattening of cubic Bezier segments and elliptic arcs, and the rewriting of
// a vertex list as straight lines and circular arcs (bulges) only, within a
// tolerance, for DXF export, toolpaths, the CAM job and shape operations.

#include "baza/eroare.h"
#include "baza/tipuri.h"

#include <algorithm>
#include <array>
#include <optional>
#include <vector>

namespace arce {

// A mathematical function was given an argument outside its domain (a
// negative tolerance, a value that is not a number).
class EroareDomeniu : public Eroare {
public:
    EroareDomeniu();
};

// Default tolerance of `in_arce`, mm.
inline constexpr double TOLERANTA = 0.01;
// Tolerances offered for writing curves as arcs to DXF, mm, in menu order.
inline constexpr std::array<double, 5> TOLERANTE{0.005, 0.01, 0.02, 0.05, 0.1};
// Largest circle radius, mm, the run fitter accepts for an arc.
inline constexpr double RAZA_MAX = 100000.0;

// Arc cosine that fails with EroareDomeniu outside [-1, 1] instead of giving NaN.
double _acos(double x);

// The points after p0 along the cubic p0-c1-c2-p3, by adaptive halving down to
// the flatness `tol`; the last one is p3. At most 16 halvings deep.
std::vector<Punct2> _bezier_puncte(Punct2 p0, Punct2 c1, Punct2 c2, Punct2 p3, double tol,
                                   int adancime = 0);

// A new vertex list with every Bezier segment flattened within tol / 4 into
// straight segments; lines and bulge arcs pass through.
std::vector<Punct3> fara_bezier(const std::vector<Punct3>& vf, bool inchis, double tol);

// Points from angle a1 to a2 (degrees, counter-clockwise; a2 <= a1 adds full
// turns) of the ellipse (cx, cy, rx, ry), at least 8 steps, chords within tol/4.
std::vector<Punct2> elipsa_puncte(double cx, double cy, double rx, double ry, double a1, double a2,
                                  double tol);

// The vertex list as lines and bulge arcs only, within `tol`; the arcs it
// already has are kept. Closed or open as the input was.
std::vector<Punct3> in_arce(const std::vector<Punct3>& vf, bool inchis, double tol = TOLERANTA);

// Lines and arcs fitted to a run of points: one (x, y, bulge) per segment at its
// start point, without the run's last point. Native when the library has it.
std::vector<Punct3> _potriveste_sir(const std::vector<Punct2>& q, double tol);

// The built-in run fitter behind `_potriveste_sir`.
std::vector<Punct3> _potriveste_sir_intern(const std::vector<Punct2>& q, double tol);

// The furthest end passing `test` found by galloping from i + 1 then
// bisecting, never probing beyond n_max; nothing when i + 1 fails or is beyond.
// The tests are not monotone, so this exact probe sequence is the result.
template <typename Test> std::optional<int> _cel_mai_lung(const Test& test, int i, int n_max) {
    std::optional<int> bun;
    int pas = 2;
    int j = i + 1;
    while (j <= n_max && test(j)) {
        bun = j;
        j = i + pas;
        pas *= 2;
    }
    if (!bun) return std::nullopt;
    int rau = std::min(j, n_max + 1);
    while (rau - *bun > 1) {
        const int m = (*bun + rau) / 2;
        if (test(m))
            bun = m;
        else
            rau = m;
    }
    return bun;
}

// Whether the chord i-j replaces the points between within tol.
bool _linie_merge(const std::vector<Punct2>& q, int i, int j, double tol);

// Bulge of the arc i-j on the circle through i, (i+j)/2 and j, or nothing.
std::optional<double> _arc_merge(const std::vector<Punct2>& q, int i, int j, double tol);

struct Cerc {
    double cx = 0.0;
    double cy = 0.0;
    double r = 0.0;
};

// The circle through three points, or nothing when they are (nearly) collinear.
std::optional<Cerc> _cerc(Punct2 a, Punct2 b, Punct2 c);

// Whether the optional native library supplied the flattening and fitting routines.
bool _nativ();

} // namespace arce
