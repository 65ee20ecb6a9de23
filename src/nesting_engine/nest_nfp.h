#pragma once

// The engine package's sheet nesting by no-fit polygons: the placement scores.

namespace nest_nfp {

// Rows from the bottom, then from the left; lower is better.
double scor_orizontal(double tx, double ty);
// Columns from the left, then from the bottom; lower is better.
double scor_vertical(double tx, double ty);

} // namespace nest_nfp
