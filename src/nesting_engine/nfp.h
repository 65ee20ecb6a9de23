#pragma once

// The engine package's polygon primitives: ear-clipping triangulation,
// convex hulls, Minkowski sums of convex parts, no-fit polygons, inner-fit
// rectangles and the candidate points of a free region. Pure functions on
// millimetre coordinates, any thread.

#include "baza/tipuri.h"
#include "geometrie/geos.h"

#include <array>
#include <cstddef>
#include <exception>
#include <functional>
#include <span>
#include <vector>

namespace nfp {

using Triunghi = std::array<Punct2, 3>;

// Twice the signed area of a, b, c: positive counter-clockwise.
double _area2(Punct2 a, Punct2 b, Punct2 c);
// Inside or on the boundary, for either orientation.
bool _point_in_tri(Punct2 p, Punct2 a, Punct2 b, Punct2 c);
// Ears clipped from one ring (its closing repeat dropped first): n - 2
// triangles that cover its inside, in quadratic time. A ring that crosses or
// touches itself has corners cut with a vertex inside, which may reach past it.
std::vector<Triunghi> triangulate(std::span<const Punct2> coords);
// Counter-clockwise from the least (x, y), coordinates rounded to 9
// decimals, no point twice, none on an edge.
std::vector<Punct2> _convex_hull(std::span<const Punct2> points);

// The ear-clipping triangles merged into convex parts (Hertel-Mehlhorn):
// the same region in far fewer pieces, each counter-clockwise.
std::vector<std::vector<Punct2>> parti_convexe(std::span<const Punct2> coords);
// The hull of every sum a + b.
std::vector<Punct2> minkowski_convex(std::span<const Punct2> A, std::span<const Punct2> B);
// The union of the hulls of every sum of a part of A and a part of B
// (parts of fewer than three points or of no area left out); null when none.
geos::Geometrie uniune_sume(const std::vector<std::vector<Punct2>>& A,
                            const std::vector<std::vector<Punct2>>& B);
// A ring with convex parts that tile it.
struct Descompunere {
    // Counter-clockwise, no closing repeat; empty when the parts do not tile it.
    std::vector<Punct2> inel;
    std::vector<std::vector<Punct2>> parti;
};
// The ring's ear-clipping triangles merged into convex parts.
Descompunere descompune(std::span<const Punct2> coords);
// The hull of the points as the ring and its one part.
Descompunere convexa(std::span<const Punct2> coords);
// Asked between the steps of a costly sum (never by a cheap one): true
// ends it with `Oprita`. It may be asked from any thread the sum runs on.
using Oprire = std::function<bool()>;
class Oprita : public std::exception {
public:
    const char* what() const noexcept override { return "no-fit polygon stopped"; }
};
// What a sum met and which road it took: time-free measures for tests.
struct MuncaSuma {
    // Meetings of the convolution's segments, counted up to MAX_INTALNIRI_SUMA.
    std::size_t intalniri = 0;
    std::size_t segmente = 0; // the convolution's segments
    std::size_t perechi = 0; // pairs of convex parts summed one by one
    bool convolutie = false;  // noded from the convolution
    bool invelitori = false;  // one side or both read by their hulls
};
// The convolution is noded, and its faces told apart, at a cost that grows
// far beyond its meetings: past this many (beyond the five each segment
// makes with itself and its neighbours) the sum takes the pair sums.
inline constexpr std::size_t MAX_INTALNIRI_SUMA = 100000;
// Pairs of parts the union of pair sums takes at most; past it the side
// with more parts stands by its hull, and past it again both do: an outline
// that holds the pieces, so still no overlap outside it.
inline constexpr std::size_t MAX_PERECHI_SUMA = 4096;
// The union of the sums of every pair of parts, built from the rings'
// convolution when both rings are tiled and it meets itself within
// MAX_INTALNIRI_SUMA (else as `uniune_sume` within MAX_PERECHI_SUMA).
geos::Geometrie suma(const Descompunere& A, const Descompunere& B, const Oprire& oprire = {},
                     MuncaSuma* munca = nullptr);

// The positions of poly_b's origin at which it overlaps poly_a (exterior rings
// only): the union of the sums of their convex parts; null when none.
geos::Geometrie nfp(const GEOSGeometry* poly_a, const GEOSGeometry* poly_b,
                    const Oprire& oprire = {}, MuncaSuma* munca = nullptr);
// The same region from the sums of every pair of triangles: the slow
// reference the convex parts are judged against.
geos::Geometrie nfp_din_triunghiuri(const GEOSGeometry* poly_a, const GEOSGeometry* poly_b);
// The positions that keep poly_b's box on the sheet less the margin; null
// when it does not fit within 1e-9.
geos::Geometrie inner_fit_rect(double plate_w, double plate_h, double margin,
                               const GEOSGeometry* poly_b);
// Ring vertices of the region's polygons, exteriors before holes, closing
// points left out: at most `max_pts`, in the rings' own order.
std::vector<Punct2> boundary_points(const GEOSGeometry* geom, std::size_t max_pts = 4000);

} // namespace nfp
