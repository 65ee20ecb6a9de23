#pragma once

// The engine package's polygon primitives: ear-clipping triangulation,
// convex hulls, Minkowski sums of convex parts, no-fit polygons, inner-fit
// rectangles and the candidate points of a free region. Pure functions on
// millimetre coordinates, any thread.

#include "baza/tipuri.h"
#include "geometrie/geos.h"

#include <array>
#include <cstddef>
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
// The union of the sums of every pair of parts, built from the rings'
// convolution when both rings are tiled (else as `uniune_sume`).
geos::Geometrie suma(const Descompunere& A, const Descompunere& B);

// The positions of poly_b's origin at which it overlaps poly_a (exterior rings
// only): the union of the sums of their convex parts; null when none.
geos::Geometrie nfp(const GEOSGeometry* poly_a, const GEOSGeometry* poly_b);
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
