#pragma once

// Which closed subpath of one path holds which. A ring's holder is the
// latest ring, largest boxes first, that `tine` takes as holding it; a sweep
// over the rings' edges finds it for rings well apart from all others, the
// search through boxes for the rest.

#include "geometrie/geometrie.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace import_vector {

// One closed subpath, flattened, for the test of which one holds which.
struct Inel {
    const geometrie::Varfuri* vf;
    double arie_cutie;
    double arie;
    geometrie::Puncte plat; // closed: ends with its first point again
    geometrie::Cutie cutie;
};

Inel _inel(const geometrie::Varfuri* vf);

// Whether `b` lies inside `a`: the first point of b off a's outline (within
// dxf_io::TOL) decides; a ring that runs along a's outline throughout counts
// as inside. `laturi`, when given, counts the edges visited.
bool _tine(const Inel& a, const Inel& b, int64_t* laturi = nullptr);

// The work of one search, for the tests that bound it.
struct LucruCuib {
    int64_t pasi = 0;     // comparisons and nodes of the sweep and of the boxes' tree
    int64_t teste = 0;    // calls of `_tine`
    int64_t laturi = 0;   // edges `_tine` visited
    bool baleiaj = false; // the sweep decided, the boxes only for rings near others
    int64_t cautate = 0;  // rings the boxes' search looked for
};

// Each ring's depth (even: a shape, odd: a hole) and nearest holder.
struct Cuib {
    std::vector<Inel> inele;
    std::vector<int> adancime;
    std::vector<std::optional<size_t>> parinte;
};

// Through the boxes within a bound on their work, then the sweep; or the
// sweep first, or the boxes alone, for the tests that compare them.
enum class Cautare { Potrivita, Baleiaj, Cutii };

Cuib _cuib(const std::vector<const geometrie::Varfuri*>& inchise, LucruCuib* lucru = nullptr,
           Cautare cum = Cautare::Potrivita);

// What one sweep over the edges of closed rings finds (each ring closed, its
// first point repeated at the end or not).
struct Baleiaj {
    // No two outlines meet, and no ring meets itself or runs back along
    // itself; nothing below holds otherwise.
    bool separat = false;
    // Per ring: its lowest leftmost vertex lies within 2·`tol` of another
    // ring's outline, or it was left out of the sweep (no inside, no area
    // to its box).
    std::vector<uint8_t> aproape;
    // Per ring: the ring of the first edge straight above its lowest leftmost
    // vertex, looked for just left of it (SIZE_MAX: none), and whether that
    // vertex is inside that ring.
    std::vector<size_t> deasupra;
    std::vector<uint8_t> inauntru;
    // The rings by their lowest leftmost vertex: a ring's `deasupra` comes first.
    std::vector<size_t> ordine;
};

Baleiaj _baleiaj(const std::vector<const geometrie::Puncte*>& inele, double tol,
                 int64_t* pasi = nullptr);

// +1 when a → b → c turns left, −1 right, 0 on one line: exact for finite
// coordinates none of which is below 1e-100 but zero, nor above 1e100.
int _orientare(Punct2 a, Punct2 b, Punct2 c);

} // namespace import_vector
