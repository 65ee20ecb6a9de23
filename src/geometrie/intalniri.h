#pragma once

// Where the edges of closed rings meet, counted by one sweep whose work
// grows with what it meets and stops at a limit: the measure that work
// growing with crossings (repairing an outline that crosses itself,
// overlaying two that cross) is charged by before it starts.

#include "geometrie/geometrie.h" // geometrie::Puncte

#include <cstddef>
#include <vector>

namespace geometrie {

struct Intalniri {
    std::size_t incrucisari = 0; // two edges cross at a point inside both
    std::size_t atingeri =
        0; // every other meeting: a vertex on another edge, a vertex shared by
           // edges that are not neighbours in one ring, edges overlapping along a piece
    bool depasit = false; // stopped at the limit: the true count is at least total()
    std::size_t pasi = 0; // the sweep's work (events handled): a time-free cost counter for tests
    std::size_t total() const { return incrucisari + atingeri; }
};

// The meetings of the edges of closed rings (the last point need not repeat the first;
// repeated consecutive points are one vertex), among one ring's own edges and between
// rings; two neighbouring edges of one ring meeting at their shared vertex are not a
// meeting. Stops once `limita` meetings are found, so its cost stays
// O((n + k) log n) for n edges and k <= limita. A coordinate that is not finite: depasit.
//
// Each pair of edges that meet counts once, wherever and however often they
// meet: a vertex on another ring's edge is two meetings (both its edges touch
// that edge), a ring that doubles back along itself one per pair of edges that
// overlap, k edges through one point k·(k − 1)/2 less the neighbours among them.
// A ring of two vertices is one edge run there and back: one meeting. Every
// decision is exact, whatever the coordinates' sizes.
Intalniri intalniri(const std::vector<Puncte>& inele, std::size_t limita);
Intalniri intalniri(const std::vector<const Puncte*>& inele, std::size_t limita);

// +1 when a → b → c turns left (counter-clockwise), −1 right, 0 on one line:
// exact for every finite coordinate.
int orientare(Punct2 a, Punct2 b, Punct2 c);

} // namespace geometrie
