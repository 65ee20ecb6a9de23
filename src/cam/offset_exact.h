#pragma once

// Exact offsets: a ring that a round-joined GEOS buffer made from line and arc
// contours is traced back to the source segments and vertices that made it and
// rebuilt as true lines and arcs. A ring that does not match gives no answer,
// never an error, and the caller fits its points instead. `roteste` restarts a
// closed contour at its point nearest a given point.

#include "cam/trasee.h"
#include "geometrie/geos.h"

#include <cstddef>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace offset_exact {

using trasee::Seg;

// Largest deviation of a run's ring points from its fitted line or circle, mm.
inline constexpr double TOL_BUCATA = 0.005;
// Largest distance of a junction of two neighbouring curves from the ring, mm.
inline constexpr double TOL_CAPAT = 0.05;

// The source contours of one operation. It keeps its own copies of the
// segments longer than 1e-9 mm (their number is their position here) and
// either the native classifier or an index of its own; it is read-only once
// built, on the thread that built it.
class Primitive {
public:
    explicit Primitive(const std::vector<Seg>& segs);
    ~Primitive();
    Primitive(const Primitive&) = delete;
    Primitive& operator=(const Primitive&) = delete;

    std::vector<Seg> segs;
    // The native classifier's handle, or null.
    void* rs = nullptr;
    // One box per segment (its points densified at 0.01 mm), item i = segment i; null
    // when the native classifier serves or there are no segments.
    std::unique_ptr<geos::ArboreSTR> tree;

    explicit operator bool() const { return !segs.empty(); }
};

// Whether the native classifier was bound for this run.
bool _nativ();

// Distance from q to s and the parameter (0..1, by length or by angle) of the foot point.
std::pair<double, double> _dist_param(const Seg& s, Punct2 q);

// What made an offset-ring edge: the offset of source segment k ('S') or the
// rounding arc about source vertex v ('V'). Compared exactly.
struct Cheie {
    char fel = 'S';
    std::size_t k = 0;
    Punct2 v;
    bool operator==(const Cheie& o) const {
        return fel == o.fel && (fel == 'S' ? k == o.k : v == o.v);
    }
};

// One key per midpoint, or nothing when a midpoint matches no source piece
// at d within the tolerance (the native classifier keeps its own).
std::optional<std::vector<Cheie>> _clasifica(const Primitive& prim,
                                             const std::vector<Punct2>& mijloace, double d,
                                             double toleranta = 0.01);

// A fitted line ('L': point a, unit direction u) or circle ('C': centre a, radius r).
struct Curba {
    char fel = 'L';
    Punct2 a;
    Punct2 u;
    double r = 0;
};
Curba _curba(const Primitive& prim, const Cheie& cls, const std::vector<Punct2>& pts, double d);
double _abatere(const Curba& c, Punct2 p);
Punct2 _picior(const Curba& c, Punct2 p);

// The candidate meeting points of two curves, the line first in a mixed pair.
std::vector<Punct2> _intersectii(const Curba& A, const Curba& B);
// The arc about c from a to b that passes the direction of `prin`.
Seg _arc(Punct2 c, Punct2 a, Punct2 b, Punct2 prin);

// Whether a rebuilt chain stands for the ring it replaces (its vertices, no
// closing duplicate): every piece longer than 1e-9 mm, every arc turning less
// than a whole turn between ends 0.001 mm apart or more (closer ones a program
// writes as one point, a full circle), the same direction of travel, every point of the chain
// within `tol_lant` of the ring and every ring vertex within `tol_inel` of the
// chain (both TOL_CAPAT at least).
bool _potrivit(const std::vector<Seg>& rez, const std::vector<Punct2>& pts,
               double tol_lant = TOL_CAPAT, double tol_inel = TOL_CAPAT);

// The ring (first point maybe repeated at the end) rebuilt as lines and arcs
// in its own direction, or nothing when it does not match within tolerance.
// `abatere` widens the tolerances of its points and of the chain against it,
// and of its junctions by the angle their curves cross at, for a ring that
// may lie that far off its offset: the curves come from the source, so it
// changes which rings are rebuilt, never where they run.
std::optional<std::vector<Seg>> inel_exact(const std::vector<Punct2>& coords, const Primitive& prim,
                                           double d, double abatere = 0.0);

// The closed contour restarted at its point nearest p, split there when that
// point lies inside a segment. An empty contour is refused.
trasee::ListaSeg roteste(const std::vector<Seg>& segs, Punct2 p);

} // namespace offset_exact
