// Free scaling as the canvas's resize handles drive it: on every pointer move
// the drawing is put back from the snapshot taken at the press and the
// selection scaled again without an undo step. Also aligning many blocks.

#include "comun/forme.h"
#include "editor/editor.h"

#include <QString>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <cstdint>
#include <memory>

namespace {

using bench::forma;
using bench::nr;

// 10,000 shapes of every kind a drawing mostly holds, 100 to a row:
// rectangles, circles, lines, texts and polylines with an arc (free curves),
// all plain numbers or, with `formule`, a tenth of them placed by a formula
// on their neighbour (every pass computes those again).
std::unique_ptr<editor::Editor> desen(bool formule) {
    auto ed = std::make_unique<editor::Editor>();
    for (int i = 0; i < 10000; ++i) {
        const double x = (i % 100) * 20.0, y = (i / 100) * 20.0;
        const QString n = QStringLiteral("F%1").arg(i);
        model::FormaPtr f;
        switch (i % 5) {
        case 0:
            f = forma(n, "dreptunghi", {{"x", nr(x)}, {"y", nr(y)}, {"w", "10"}, {"h", "8"}});
            break;
        case 1:
            f = forma(n, "cerc", {{"cx", nr(x + 5)}, {"cy", nr(y + 5)}, {"r", "4"}});
            break;
        case 2:
            f = forma(n, "linie",
                      {{"x1", nr(x)}, {"y1", nr(y)}, {"x2", nr(x + 9)}, {"y2", nr(y + 9)}});
            break;
        case 3:
            f = forma(n, "text", {{"x", nr(x)}, {"y", nr(y)}, {"h", "5"}});
            f->text = QStringLiteral("Q%1").arg(i);
            break;
        default:
            f = forma(n, "polilinie", {{"x", nr(x)}, {"y", nr(y)}, {"w", "10"}, {"h", "15"}},
                      {{"0", "0", "0"}, {"10", "0", "0"}, {"10", "10", "1"}, {"0", "10", "0"}});
        }
        if (formule && i % 10 == 5)
            f->campuri.seteaza(QStringLiteral("cx"), QStringLiteral("F%1.dr + 5").arg(i - 1));
        ed->doc->forme.append(f);
    }
    ed->recalculeaza();
    QStringList sel;
    for (int i = 0; i < 50; ++i)
        sel << QStringLiteral("F%1").arg(i * 7);
    ed->selecteaza(sel);
    return ed;
}

// One pointer move of a resize drag; `cu_restaurare` counts the restore too.
void scalare(benchmark::State& state, bool cu_restaurare) {
    auto ed = desen(state.range(0) != 0);
    const editor::Stare s = ed->stare();
    const QStringList sel = ed->selectie;
    int pas = 0;
    double treceri = 0;
    for (auto _ : state) {
        if (!cu_restaurare) state.PauseTiming();
        ed->_restaureaza(s);
        ed->recalculeaza();
        ed->selecteaza(sel);
        if (!cu_restaurare) state.ResumeTiming();
        const double k = 1.0 + 0.01 * (pas % 50);
        const int64_t inainte = ed->calc->numar;
        // Uniform, then along one axis, as the corner and side handles do.
        benchmark::DoNotOptimize(ed->scaleaza(k, pas % 2 ? k : 1.0, Punct2{0, 0}, false));
        treceri += static_cast<double>(ed->calc->numar - inainte);
        ++pas;
    }
    state.counters["treceri"] = treceri / static_cast<double>(std::max(pas, 1));
}

void BM_ScaleazaReluat(benchmark::State& state) {
    scalare(state, false);
}
void BM_ScaleazaCuRestaurare(benchmark::State& state) {
    scalare(state, true);
}
BENCHMARK(BM_ScaleazaReluat)->ArgName("formule")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ScaleazaCuRestaurare)
    ->ArgName("formule")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond);

// Aligning 200 single-shape blocks among the 10,000 to the last one.
void BM_Aliniaza(benchmark::State& state) {
    auto ed = desen(state.range(0) != 0);
    QStringList sel;
    for (int i = 0; i < 200; ++i)
        sel << QStringLiteral("F%1").arg(i * 43 % 10000);
    const editor::Stare s = ed->stare();
    int pas = 0;
    for (auto _ : state) {
        state.PauseTiming();
        ed->_restaureaza(s);
        ed->recalculeaza();
        ed->selecteaza(sel);
        state.ResumeTiming();
        ed->aliniaza(pas % 2 ? QStringLiteral("st") : QStringLiteral("cy"));
        ++pas;
    }
}
BENCHMARK(BM_Aliniaza)->ArgName("formule")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

} // namespace
