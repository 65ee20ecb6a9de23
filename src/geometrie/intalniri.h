#pragma once

// Where the edges of closed rings meet, counted by one sweep whose work
// grows with what it meets and stops at a limit: the measure that work
// growing with crossings (repairing an outline that crosses itself,
// overlaying two that cross) is charged by before it starts.

#include "geometrie/geometrie.h" // geometrie::Puncte

#include <cstddef>
#include <cstdint>
#include <span>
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
// O((n + k) log n) for n edges and k <= limita; past it the count is
// `limita`, however far one event went. A coordinate that is not finite: depasit.
//
// Each pair of edges that meet counts once, wherever and however often they
// meet: a vertex on another ring's edge is two meetings (both its edges touch
// that edge), a ring that doubles back along itself one per pair of edges that
// overlap, k edges through one point k·(k − 1)/2 less the neighbours among them.
// A ring of two vertices is one edge run there and back: one meeting. Every
// decision is exact, whatever the coordinates' sizes.
Intalniri intalniri(const std::vector<Puncte>& inele, std::size_t limita);
Intalniri intalniri(const std::vector<const Puncte*>& inele, std::size_t limita);

namespace intern {
class BaleiereIntalniri;
}

// What the sweep sees at one event, for searches that need more than the
// count. The sweep numbers the vertices of the rings it takes (repeats gone)
// and each vertex's edge, which runs from it to the next vertex of its ring.
class Vedere {
public:
    static constexpr uint32_t NICIUNA = UINT32_MAX;

    // The event's point (a crossing's rounded to doubles).
    Punct2 punct() const { return q_; }
    // At vertices of the rings, else where edges cross.
    bool la_varf() const { return varf_; }
    // The meetings counted at this event.
    std::size_t intalniri() const { return intalniri_; }
    // The vertices at the point (none at a crossing).
    std::span<const uint32_t> varfuri() const;
    // The edges through the point: those ending, passing and starting there.
    std::span<const uint32_t> prin() const;
    // Under the sweep line at the point: the first edge above it and the
    // first below it that do not pass through it (NICIUNA: none), and the
    // edge above or below another.
    uint32_t deasupra() const { return sus_; }
    uint32_t dedesubt() const { return jos_; }
    uint32_t peste(uint32_t e) const;
    uint32_t sub(uint32_t e) const;
    // An edge's ring (its place in the rings given), where it starts and
    // ends, and the edge before it in its ring.
    std::size_t inel(uint32_t e) const;
    Punct2 de_la(uint32_t e) const;
    Punct2 pana_la(uint32_t e) const;
    uint32_t inainte(uint32_t e) const;

private:
    friend class intern::BaleiereIntalniri;
    const intern::BaleiereIntalniri* b_ = nullptr;
    Punct2 q_;
    bool varf_ = false;
    std::size_t intalniri_ = 0;
    uint32_t sus_ = NICIUNA, jos_ = NICIUNA;
};

// Told every vertex event, and every crossing where edges meet, while the
// sweep stands there.
class Ascultator {
public:
    virtual ~Ascultator() = default;
    virtual void la_eveniment(const Vedere& v) = 0;
};

Intalniri intalniri(const std::vector<const Puncte*>& inele, std::size_t limita, Ascultator& a);

namespace intern {
// The sign of (a − c) × (b − c) where the rounded one is not clear of its error.
int orientare_exacta(Punct2 a, Punct2 b, Punct2 c);
} // namespace intern

// +1 when a → b → c turns left (counter-clockwise), −1 right, 0 on one line:
// exact for every finite coordinate. The rounded determinant decides when it
// is clear of Shewchuk's bound on its error (the smallest normal number
// covering products that underflow).
inline int orientare(Punct2 a, Punct2 b, Punct2 c) {
    const double st = (a.x - c.x) * (b.y - c.y);
    const double dr = (a.y - c.y) * (b.x - c.x);
    const double det = st - dr;
    const double marja = 3.3306690738754716e-16 * ((st < 0 ? -st : st) + (dr < 0 ? -dr : dr)) +
                         2.2250738585072014e-308;
    if (det > marja) return 1;
    if (-det > marja) return -1;
    if ((a.x == c.x || b.y == c.y) && (a.y == c.y || b.x == c.x)) return 0;
    return intern::orientare_exacta(a, b, c);
}

} // namespace geometrie
