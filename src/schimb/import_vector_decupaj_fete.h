#pragma once

// What a fill of closed rings covers by its rule (nonzero or even-odd), in
// time that grows with their edges and what those meet.

#include "geometrie/geometrie.h"
#include "geometrie/geos.h"

#include <cstddef>
#include <vector>

namespace import_vector {

struct RegiuneInele {
    geos::Geometrie g;           // polygons, apart or touching at points
    bool la_fel = false;         // the even-odd fill of the rings covers the same
    std::vector<size_t> margini; // rings that meet nothing: those that edge the region
};

// `intalniri`: what the rings' edges meet, counted before.
RegiuneInele regiune_inele(const std::vector<geometrie::Puncte>& inele, size_t intalniri,
                           bool nenul);

} // namespace import_vector
