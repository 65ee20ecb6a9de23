// The part list read on every keystroke of the prefix, and the parts added
// to the drawing. Bounds: `piese` of 400,000 rows within 4.5x of 100,000;
// `adauga` of 4,000 pieces with two text lines each within 8x of 1,000.

#include "editor/editor.h"
#include "variante/lista_piese.h"

#include <benchmark/benchmark.h>

namespace {

void BM_Piese(benchmark::State& st) {
    variante::Tabel t = {{"Name", "Length", "Width", "Qty", "Notes"}};
    for (int i = 0; i < st.range(0); ++i)
        t.append({QStringLiteral("P%1").arg(i), QString::number(100 + i % 900), "1 200,5", "2",
                  "edge"});
    const lista_piese::Harta h = lista_piese::ghiceste(t.first());
    for (auto _ : st)
        benchmark::DoNotOptimize(lista_piese::piese(t, h));
    st.SetItemsProcessed(st.iterations() * st.range(0));
}
BENCHMARK(BM_Piese)->Arg(100000)->Arg(400000)->Unit(benchmark::kMillisecond);

void BM_Adauga(benchmark::State& st) {
    std::vector<lista_piese::Piesa> l;
    for (int i = 0; i < st.range(0); ++i)
        l.push_back({QStringLiteral("Part %1").arg(i), 300.0 + i % 7 * 50, 200.0 + i % 5 * 40, 1,
                     "edge band"});
    for (auto _ : st) {
        st.PauseTiming();
        editor::Editor ed;
        st.ResumeTiming();
        benchmark::DoNotOptimize(lista_piese::adauga(ed, l, "P", 20, "P_text"));
    }
    st.SetItemsProcessed(st.iterations() * st.range(0));
}
BENCHMARK(BM_Adauga)->Arg(1000)->Arg(4000)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace
