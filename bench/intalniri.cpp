// Counting where the edges of an outline cross and touch, beside the GEOS
// steps whose work grows with those meetings: MakeValid and a zero-width
// buffer of the same outline as one polygon.
//
// Loads: the stars {100/49}, {200/99}, {1000/499} (4,800, 19,600 and 498,000
// crossings), the same with the count stopped at 1,000, and combs of 10,000
// and 100,000 slanted teeth whose boxes all overlap and which meet nowhere.
// Arguments: the load's index in SARCINI. Peers: BM_GeosMakeValid and
// BM_GeosTampon0 on the same load (left out where they ran past ten
// minutes: MakeValid of {1000/499}, both of the comb of 100,000 teeth). Counters: crossings,
// touchings and the sweep's steps; a target is the count, all of it, in under a tenth of the time
// of either peer on the same load.

#include "geometrie/intalniri.h"
#include "comun/inele_incrucisate.h"
#include "geometrie/geos.h"

#include <benchmark/benchmark.h>

namespace {

struct Sarcina {
    const char* nume;
    std::vector<Punct2> (*fa)();
    size_t limita;
};

const Sarcina SARCINI[] = {
    {"star {100/49}", [] { return inele_incrucisate::stea(100, 49); }, SIZE_MAX},
    {"star {200/99}", [] { return inele_incrucisate::stea(200, 99); }, SIZE_MAX},
    {"star {1000/499}", [] { return inele_incrucisate::stea(1000, 499); }, SIZE_MAX},
    {"star {1000/499}, stopped at 1000", [] { return inele_incrucisate::stea(1000, 499); }, 1000},
    {"comb of 10,000 teeth", [] { return inele_incrucisate::pieptene(10'000); }, SIZE_MAX},
    {"comb of 100,000 teeth", [] { return inele_incrucisate::pieptene(100'000); }, SIZE_MAX},
};
constexpr int NUMAR = static_cast<int>(std::size(SARCINI));

void BM_Intalniri(benchmark::State& st) {
    const Sarcina& s = SARCINI[st.range(0)];
    st.SetLabel(s.nume);
    const std::vector<geometrie::Puncte> inele{s.fa()};
    geometrie::Intalniri r;
    for (auto _ : st)
        benchmark::DoNotOptimize(r = geometrie::intalniri(inele, s.limita));
    st.counters["incrucisari"] = static_cast<double>(r.incrucisari);
    st.counters["atingeri"] = static_cast<double>(r.atingeri);
    st.counters["pasi"] = static_cast<double>(r.pasi);
}
BENCHMARK(BM_Intalniri)->DenseRange(0, NUMAR - 1)->Unit(benchmark::kMillisecond);

void BM_GeosMakeValid(benchmark::State& st) {
    const Sarcina& s = SARCINI[st.range(0)];
    st.SetLabel(s.nume);
    const geos::Geometrie g = geos::poligon(s.fa());
    for (auto _ : st)
        benchmark::DoNotOptimize(geos::verifica(GEOSMakeValid_r(geos::context(), g.get())));
}
BENCHMARK(BM_GeosMakeValid)->Arg(0)->Arg(1)->Arg(4)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_GeosTampon0(benchmark::State& st) {
    const Sarcina& s = SARCINI[st.range(0)];
    st.SetLabel(s.nume);
    const geos::Geometrie g = geos::poligon(s.fa());
    for (auto _ : st)
        benchmark::DoNotOptimize(geos::tampon(g.get(), 0));
}
BENCHMARK(BM_GeosTampon0)
    ->Arg(0)
    ->Arg(1)
    ->Arg(2)
    ->Arg(4)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

} // namespace
