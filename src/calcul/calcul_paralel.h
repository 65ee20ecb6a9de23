#pragma once

// Inside the pass: what a shape yields for the tables, and the work done
// ahead for large passes on several threads. Not for readers of a pass.

#include "calcul/calcul.h"

#include <algorithm>
#include <atomic>
#include <functional>
#include <optional>
#include <vector>

namespace calcul {

struct Calcul::Rezultat {
    ValoriPtr val;
    VarfuriPtr puncte;
    VarfuriPtr noduri;
    ColturiPtr colturi;
    InelePtr inele; // null for a polyline without rings: the pass shares one empty list
    std::optional<QString> note;
    std::optional<QString> text;
    std::optional<QString> erori;
    Cutie cutie{};
    bool peste = false;     // what the shape paints goes beyond the limit
    bool polilinie = false; // the outline's tables take entries
};

struct PrePas {
    // For a pass over many shapes; idle when the pass is small or tells
    // unchanged shapes apart itself. The stamps are made for every position
    // at once (a pointer each); what a shape yields is made a slice at a time
    // just ahead of the pass's walk, so the results of a whole drawing never
    // wait beside the tables they go into.
    PrePas(const Calcul& pas, const Calcul* anterior, bool aceeasi, bool cu_promisiune);

    bool activ() const { return !_st.empty(); }
    // The stamps made: the table of a pass from nothing is made at its size.
    qsizetype stampile() const { return _numar_stampile; }
    // Position `i`'s stamp, when it was made; taken out.
    std::optional<StampilaPtr> ia_stampila(qsizetype i);
    // What position `i` yields when the pass computes it anew, when made
    // ahead; taken out. Positions are asked in rising order: the slice
    // holding `i` is made on first need.
    std::optional<Calcul::Rezultat> ia_rezultat(qsizetype i);

private:
    void _felie(qsizetype start);

    const Calcul& _pas;
    std::vector<StampilaPtr> _st; // by position
    std::vector<uint8_t> _stare;  // by position: made, to compute
    qsizetype _numar_stampile = 0;
    qsizetype _start = 0;                              // of the slice made
    std::vector<std::optional<Calcul::Rezultat>> _rez; // of the slice made
};

// Positions whose results the work ahead makes at once: enough to keep every
// thread busy for a while, few enough to weigh nothing beside the tables.
inline constexpr qsizetype FELIE_REZULTATE = 4096;

// Positions the work ahead starts from; tests lower it or turn it off (0).
void seteaza_prag_paralel(qsizetype prag);
qsizetype prag_paralel();

// Threads a pass shares its work out to: more only contend on the allocator.
inline constexpr unsigned FIRE_PAS = 8;

// The shared pool's threads, the calling one counted: one per core.
unsigned numar_fire();

// Runs `corp` on the calling thread and on workers of the shared pool, at
// most `cate` threads in all (also for readers of a finished pass, as the
// canvas's first paint), returning once all have finished; `corp` must not
// throw. Callers take turns; work handed out from inside such work runs on
// its own thread.
void pe_toate_firele(const std::function<void()>& corp, unsigned cate = FIRE_PAS);

// The same on a pool of its own, for work that holds its threads for
// seconds: passes and paints meanwhile find theirs free.
void pe_fire_lungi(const std::function<void()>& corp, unsigned cate);

// Runs `corp(i)` for every i below `n` on those threads, handed out in
// slices of `felie` positions; the same rules as above.
template <class F> void pe_felii(size_t n, size_t felie, F&& corp, unsigned cate = FIRE_PAS) {
    std::atomic<size_t> urmator{0};
    pe_toate_firele(
        [&] {
            for (size_t a; (a = urmator.fetch_add(felie, std::memory_order_relaxed)) < n;)
                for (size_t i = a; i < std::min(n, a + felie); ++i)
                    corp(i);
        },
        cate);
}

} // namespace calcul
