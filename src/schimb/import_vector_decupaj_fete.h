#pragma once

// What a fill of closed rings covers by its rule (nonzero or even-odd), or
// what the fills of two sets of rings both cover, in time that grows with
// their edges and what those meet: rings that meet nothing are nested by
// one sweep, whatever else the rings hold, and only rings that meet are
// noded, group by group.

#include "geometrie/geometrie.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace import_vector {

// The region as rings whose even-odd fill covers it: they never cross one
// another, and touch at most at points.
struct RegiuneInele {
    // False when the edges met past the limit: nothing below holds.
    bool complet = true;
    size_t intalniri = 0; // of all the edges, up to the limit
    // Given rings that edge the region as they stand, by their place.
    std::vector<size_t> margini;
    // Rings made where given rings meet, in straight pieces.
    std::vector<geometrie::Puncte> piese;
    // One set: its even-odd fill covers the same.
    bool la_fel = true;
    // Per side (one set: the set itself): the region is what that side
    // covers.
    std::array<bool, 2> ca_setul{true, true};
    bool intre_parti = false; // rings of different parts meet
    int64_t noduri = 0;       // points of the rings that were noded
    size_t prin_geos = 0;     // groups whose cut pieces disagreed, noded by GEOS
};

// A ring with an inside: three vertices, all numbers, not all within
// dxf_io::TOL of one line.
bool _are_interior(const geometrie::Puncte& r);

// The fill of `inele` by its rule. `limita`: the meetings past which the
// work stops (complet false). Rings of no area cover nothing. With
// `doar_geos` every group is noded by GEOS, the road taken where cut pieces
// disagree.
RegiuneInele regiune_inele(const std::vector<geometrie::Puncte>& inele, size_t limita, bool nenul,
                           bool doar_geos = false);

// At most this many sets of rings at once.
inline constexpr int MAX_SETURI = 8;

// Where the fills of every set cover: ring i is of set `set[i]`, filled by
// `nenul[set]`. The sets below `prag` make one side and the others the
// other: `ca_setul` tells, for each side, whether the region is what that
// side's sets cover together.
RegiuneInele intersectie_inele(const std::vector<const geometrie::Puncte*>& inele,
                               const std::vector<uint8_t>& set, const std::vector<bool>& nenul,
                               int prag, size_t limita);

} // namespace import_vector
