// The icon set: painting all of it without the cache (the window asks for
// nearly every icon at start) against a cached request. The machine is
// shared: read the minimum of the repetitions.

#include "icoane/icoane.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <vector>

namespace {

double minim(const std::vector<double>& v) {
    return *std::min_element(v.begin(), v.end());
}

// One pass: the 125 names, four pixmaps each.
void BM_IcoaneToatePictate(benchmark::State& st) {
    for (auto _ : st) {
        for (QStringView n : icoane::TOATE)
            benchmark::DoNotOptimize(icoane::_construieste(n.toString()));
    }
    st.SetItemsProcessed(st.iterations() * int64_t(icoane::TOATE.size()));
}
BENCHMARK(BM_IcoaneToatePictate)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ComputeStatistics("min", minim)
    ->ReportAggregatesOnly(true);

// One icon painted afresh, and the same name served from the cache.
void BM_IcoanaPictata(benchmark::State& st) {
    const QString nume = QStringLiteral("salveaza");
    for (auto _ : st)
        benchmark::DoNotOptimize(icoane::_construieste(nume));
}
BENCHMARK(BM_IcoanaPictata)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)
    ->ComputeStatistics("min", minim)
    ->ReportAggregatesOnly(true);

void BM_IcoanaDinCache(benchmark::State& st) {
    const QString nume = QStringLiteral("salveaza");
    icoane::icoana(nume);
    for (auto _ : st)
        benchmark::DoNotOptimize(icoane::icoana(nume));
}
BENCHMARK(BM_IcoanaDinCache)
    ->Unit(benchmark::kNanosecond)
    ->Repetitions(5)
    ->ComputeStatistics("min", minim)
    ->ReportAggregatesOnly(true);

} // namespace
