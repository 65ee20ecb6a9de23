// Shape commands on large drawings: the replacement step that names and
// inserts many new shapes, and the segment-deletion preview that runs on
// every mouse move.
//
// The machine is shared: read the minimum of the repetitions, and compare
// figures within one run only.

#include "comun/forme.h"
#include "editor/editor.h"

#include <QString>
#include <benchmark/benchmark.h>
#include <memory>

namespace {

using bench::forma;
using bench::nr;

model::FormaPtr dreptunghi(const QString& nume, double x, double y) {
    return forma(nume, QStringLiteral("dreptunghi"),
                 {{"x", nr(x)}, {"y", nr(y)}, {"w", "10"}, {"h", "10"}});
}

model::FormaPtr linie(const QString& nume, double x1, double y1, double x2, double y2) {
    return forma(nume, QStringLiteral("linie"),
                 {{"x1", nr(x1)}, {"y1", nr(y1)}, {"x2", nr(x2)}, {"y2", nr(y2)}});
}

// A grid of `n` rectangles, recalculated once.
std::unique_ptr<editor::Editor> grila(int n) {
    auto ed = std::make_unique<editor::Editor>();
    for (int i = 0; i < n; ++i)
        ed->doc->forme.append(
            dreptunghi(QStringLiteral("D%1").arg(i + 1), (i % 100) * 20.0, (i / 100) * 20.0));
    ed->recalculeaza();
    return ed;
}

// `n` new shapes named and inserted after the middle shape of 2n, one of which
// goes: naming, insertion, release of locks and the pass. Items are new shapes,
// so the time per item stays flat when the step is linear.
void BM_InlocuiesteForme(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        auto ed = grila(2 * n);
        QList<model::FormaPtr> noi;
        for (int i = 0; i < n; ++i)
            noi.append(dreptunghi(QString(), (i % 100) * 20.0 + 5, (i / 100) * 20.0 + 5));
        const QString langa = QStringLiteral("D%1").arg(n);
        state.ResumeTiming();
        ed->_inlocuieste({langa}, noi, langa);
        benchmark::DoNotOptimize(ed->selectie.size());
        state.PauseTiming();
        ed.reset();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_InlocuiesteForme)->Arg(500)->Arg(5000)->Unit(benchmark::kMillisecond)->Repetitions(5);

// The reference: the pass alone over the same drawing, the first 2n shapes
// taken from the previous pass as in the step.
void BM_CalculAcelasiDesen(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        auto ed = grila(2 * n);
        for (int i = 0; i < n; ++i)
            ed->doc->forme.append(dreptunghi(QStringLiteral("N%1").arg(i + 1), (i % 100) * 20.0 + 5,
                                             (i / 100) * 20.0 + 5));
        state.ResumeTiming();
        ed->recalculeaza();
        state.PauseTiming();
        ed.reset();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_CalculAcelasiDesen)
    ->Arg(500)
    ->Arg(5000)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5);

// The preview of segment deletion over 5,000 visible shapes: a line across
// the grid crossed by 10 others, hovered between two crossings.
void BM_SegmentDeSters(benchmark::State& state) {
    auto ed = grila(4989);
    ed->doc->forme.append(linie(QStringLiteral("L1"), -5, 1005, 2005, 1005));
    for (int i = 0; i < 10; ++i)
        ed->doc->forme.append(linie(QStringLiteral("L%1").arg(i + 2), 100.0 + 190 * i + 2.5, 1000,
                                    100.0 + 190 * i + 2.5, 1010));
    ed->recalculeaza();
    const double x = 100 + 190 * 4 + 100;
    if (!ed->segment_de_sters(QStringLiteral("L1"), x, 1005)) state.SkipWithError("no piece");
    for (auto _ : state)
        benchmark::DoNotOptimize(ed->segment_de_sters(QStringLiteral("L1"), x, 1005));
}
BENCHMARK(BM_SegmentDeSters)->Unit(benchmark::kMillisecond)->Repetitions(5);

} // namespace
