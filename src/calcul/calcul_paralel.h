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
    InelePtr inele;
    std::optional<QString> note;
    std::optional<QString> text;
    std::optional<QString> erori;
    Cutie cutie{};
};

struct PrePas {
    // One position of the shape list: its stamp when computed, and what it
    // yields when the pass would compute it anew.
    struct Forma {
        bool cu_stampila = false;
        StampilaPtr st;
        std::optional<Calcul::Rezultat> rez;
    };

    // For a pass over many shapes, by position; empty when the pass is small
    // or tells unchanged shapes apart itself.
    static std::vector<Forma> ruleaza(const Calcul& pas, const Calcul* anterior, bool aceeasi,
                                      bool cu_promisiune);
};

// Positions the work ahead starts from; tests lower it or turn it off (0).
void seteaza_prag_paralel(qsizetype prag);
qsizetype prag_paralel();

// Runs `corp` on the calling thread and on every worker of the shared pool
// (also for readers of a finished pass, as the canvas's first paint),
// returning once all have finished; `corp` must not throw. Callers take turns;
// work handed out from inside such work runs on its own thread.
void pe_toate_firele(const std::function<void()>& corp);

// Runs `corp(i)` for every i below `n` on all those threads, handed out in
// slices of `felie` positions; the same rules as above.
template <class F> void pe_felii(size_t n, size_t felie, F&& corp) {
    std::atomic<size_t> urmator{0};
    pe_toate_firele([&] {
        for (size_t a; (a = urmator.fetch_add(felie, std::memory_order_relaxed)) < n;)
            for (size_t i = a; i < std::min(n, a + felie); ++i)
                corp(i);
    });
}

} // namespace calcul
