// Undo snapshots of a large drawing: the cost of recording a step before an
// edit, the memory that 200 snapshots share, and undo and redo of one edit.

#include "editor/editor.h"

#include <QString>
#include <benchmark/benchmark.h>
#include <memory>
#include <unordered_set>

namespace {

constexpr int FORME = 5000;
constexpr int EDITARI = 250;

// A drawing of 5,000 plain rectangles in a grid, recalculated once.
std::unique_ptr<editor::Editor> desen() {
    auto ed = std::make_unique<editor::Editor>();
    for (int i = 0; i < FORME; ++i) {
        model::Campuri c;
        c.seteaza(QStringLiteral("x"), QString::number((i % 100) * 20));
        c.seteaza(QStringLiteral("y"), QString::number((i / 100) * 20));
        c.seteaza(QStringLiteral("w"), QStringLiteral("10"));
        c.seteaza(QStringLiteral("h"), QStringLiteral("10"));
        ed->doc->forme.append(std::make_shared<model::Forma>(QStringLiteral("D%1").arg(i + 1),
                                                             QStringLiteral("dreptunghi"),
                                                             QStringLiteral("CONTUR"), c));
    }
    ed->recalculeaza();
    (void)ed->stare();
    return ed;
}

QString nume(int i) {
    return QStringLiteral("D%1").arg(i % FORME + 1);
}

// Recording the step that precedes a field edit, as a command does right
// after the previous command's recalculation named its shape.
void BM_MemoreazaPeEditare(benchmark::State& state) {
    auto ed = desen();
    int i = 0;
    for (auto _ : state) {
        state.PauseTiming();
        ed->doc->forma(nume(i))->campuri.seteaza(QStringLiteral("w"), QString::number(11 + i % 7));
        ed->recalculeaza(QSet<QString>{nume(i)});
        if (ed->_undo.size() >= editor::MAX_UNDO) ed->_undo.clear();
        ++i;
        state.ResumeTiming();
        ed->memoreaza();
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_MemoreazaPeEditare)->Unit(benchmark::kMicrosecond);

// The same after a recalculation that named nothing: every shape is compared
// with its remembered entry.
void BM_MemoreazaDupaRecalculareCompleta(benchmark::State& state) {
    auto ed = desen();
    int i = 0;
    for (auto _ : state) {
        state.PauseTiming();
        ed->doc->forma(nume(i))->campuri.seteaza(QStringLiteral("w"), QString::number(11 + i % 7));
        ed->recalculeaza();
        if (ed->_undo.size() >= editor::MAX_UNDO) ed->_undo.clear();
        ++i;
        state.ResumeTiming();
        ed->memoreaza();
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_MemoreazaDupaRecalculareCompleta)->Unit(benchmark::kMicrosecond);

// 250 field edits through the command: the 200 snapshots kept hold about one
// entry per shape plus one per edit, not one per shape and snapshot.
void BM_EditariSiIntrariDistincte(benchmark::State& state) {
    size_t distincte = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto ed = desen();
        state.ResumeTiming();
        for (int i = 0; i < EDITARI; ++i)
            ed->seteaza_camp(nume(i * 37), QStringLiteral("w"), QString::number(20 + i));
        state.PauseTiming();
        std::unordered_set<const model::DateIntrare*> vazute;
        for (const editor::Stare& s : ed->_undo)
            for (const model::Intrare& e : s.forme)
                vazute.insert(e.get());
        distincte = vazute.size();
        ed.reset();
        state.ResumeTiming();
    }
    state.counters["intrari_distincte"] = static_cast<double>(distincte);
    state.counters["forme_x_stari"] = static_cast<double>(FORME) * editor::MAX_UNDO;
    state.SetItemsProcessed(state.iterations() * EDITARI);
}
BENCHMARK(BM_EditariSiIntrariDistincte)->Unit(benchmark::kMillisecond)->Iterations(3);

// Undo and redo of one field edit: one shape rebuilt, 4,999 kept.
void BM_AnuleazaReface(benchmark::State& state) {
    auto ed = desen();
    ed->seteaza_camp(nume(42), QStringLiteral("w"), QStringLiteral("33"));
    for (auto _ : state) {
        ed->anuleaza();
        ed->reface();
    }
    state.SetItemsProcessed(state.iterations() * 2);
}
BENCHMARK(BM_AnuleazaReface)->Unit(benchmark::kMillisecond);

} // namespace
