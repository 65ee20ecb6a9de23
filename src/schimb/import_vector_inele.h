#pragma once

// Which closed subpath of one path holds which. A ring's holder is the
// latest ring, largest boxes first, that `tine` takes as holding it; a sweep
// over the rings' edges finds it for rings well apart from all others, the
// search through boxes for rings near or meeting another, within a bound on
// its work, and past it one exact test against the ring above.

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
    // Closed: ends with its first point again. Empty for straight sides:
    // their vertices are the outline, and a million squares hold no copy.
    geometrie::Puncte plat;
    geometrie::Cutie cutie;

    // The outline's points, the first again at the end.
    size_t numar() const { return plat.empty() ? vf->size() + 1 : plat.size(); }
    Punct2 punct(size_t i) const {
        if (!plat.empty()) return plat[i];
        const Punct3& p = (*vf)[i < vf->size() ? i : 0];
        return {p.x, p.y};
    }
};

Inel _inel(const geometrie::Varfuri* vf);

// A closed outline of lines and Bezier curves (no arcs) flattened as the
// geometry flattens it, each curve at PUNCTE_BEZIER points, without the
// powers: anchors and samples in order, the first not again at the end.
geometrie::Puncte _curbe_aplatizate(const geometrie::Varfuri& v);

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
// first point repeated at the end or not), whether or not the rings meet.
struct Baleiaj {
    // The sweep went over every ring: where edges meet past a few per
    // vertex it stops, and nothing below holds.
    bool complet = false;
    // No two outlines meet, and no ring meets itself or runs back along itself.
    bool separat = false;
    // Per ring: its lowest leftmost vertex lies within 2·`tol` of another
    // ring's outline, or it was left out of the sweep (no inside, no area
    // to its box, or a coordinate that is no number).
    std::vector<uint8_t> aproape;
    // Per ring: it meets another ring or itself (crosses, touches, runs back
    // along an edge).
    std::vector<uint8_t> atins;
    // Per ring: the ring of the first edge straight above its lowest leftmost
    // vertex that does not pass through it (SIZE_MAX: none), and whether that
    // vertex is inside that ring, by the way round it goes.
    std::vector<size_t> deasupra;
    std::vector<uint8_t> inauntru;
    // The rings by their lowest leftmost vertex: a ring's `deasupra` comes first.
    std::vector<size_t> ordine;
    // Per ring: the way it turns at that vertex (1 counter-clockwise), which
    // is the way round it goes when it meets nothing.
    std::vector<uint8_t> antiorar;
    // Per ring: the lowest ring of those it meets through a chain of
    // meetings, itself when it meets nothing.
    std::vector<size_t> grup;
    // The meetings of all the edges, as geometrie::intalniri counts them.
    size_t intalniri = 0;
    // Asked for: every point where an edge from `a` to `b` of ring `inel`
    // meets another edge, or itself runs on, inside it; a crossing at the
    // one point the sweep rounds it to.
    struct Taietura {
        uint32_t inel;
        Punct2 a, b, p;
    };
    std::vector<Taietura> taieturi;
};

// `limita`: the meetings past which the sweep stops (0: a few per vertex).
// With `tol` 0 no ring is near another but by meeting it, and `aproape`
// marks only the rings left out of the sweep.
Baleiaj _baleiaj(const std::vector<const geometrie::Puncte*>& inele, double tol,
                 int64_t* pasi = nullptr, size_t limita = 0, bool taieturi = false);

} // namespace import_vector
