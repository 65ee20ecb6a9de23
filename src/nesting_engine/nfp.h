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
// Ears clipped from one ring (its closing repeat dropped first); possibly
// fewer triangles than a full triangulation, never more than 5000 passes.
std::vector<Triunghi> triangulate(std::span<const Punct2> coords);
// Counter-clockwise from the least (x, y), coordinates rounded to 9
// decimals, no point twice, none on an edge.
std::vector<Punct2> _convex_hull(std::span<const Punct2> points);

// The hull of every sum a + b.
std::vector<Punct2> minkowski_convex(std::span<const Punct2> A, std::span<const Punct2> B);
// The positions of poly_b's origin at which it overlaps poly_a (exterior rings
// only), as the union of the sums of their triangles; null when none.
geos::Geometrie nfp(const GEOSGeometry* poly_a, const GEOSGeometry* poly_b);
// The positions that keep poly_b's box on the sheet less the margin; null
// when it does not fit within 1e-9.
geos::Geometrie inner_fit_rect(double plate_w, double plate_h, double margin,
                               const GEOSGeometry* poly_b);
// Ring vertices of the region's polygons, exteriors before holes, closing
// points left out: at most `max_pts`, in the rings' own order.
std::vector<Punct2> boundary_points(const GEOSGeometry* geom, std::size_t max_pts = 4000);

} // namespace nfp
