#pragma once

// The toolpath preview that the canvas draws over the drawing: each kind of
// move as polylines in drawing millimetres, in the order the tool travels.
// Built by the CAM side from move lists and handed to the canvas whole; the
// canvas keeps its own Qt cache beside it and never changes it.

#include "baza/tipuri.h"

#include <utility>
#include <vector>

namespace trasee {

// Points in the order of travel.
using Linie = std::vector<Punct2>;

struct Previzualizare {
    std::vector<Linie> rapide;  // runs of rapid moves
    std::vector<Linie> taieri;  // runs of cutting moves (level or rising)
    std::vector<Linie> intrari; // runs of moves that go down while travelling
    Linie coborari;             // where the tool plunges straight down
    // Per operation result that cuts, when tool widths are shown: the width
    // the tool cuts at the operation's depth and that result's cut and entry
    // polylines.
    std::vector<std::pair<double, std::vector<Linie>>> benzi;
    // The start of each contour or hole in cutting order; empty when the
    // cutting-order numbers are off.
    Linie repere;

    bool gol() const {
        return rapide.empty() && taieri.empty() && intrari.empty() && coborari.empty() &&
               benzi.empty() && repere.empty();
    }
};

} // namespace trasee
