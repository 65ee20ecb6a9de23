// Text outlines of one 100-character line, and the line converted to curves.

#include "text_curbe/text_curbe.h"

#include <QString>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <vector>

namespace {

// The shared machine makes timings noisy: the fastest repetition is the figure.
double minim(const std::vector<double>& v) {
    return *std::min_element(v.begin(), v.end());
}

// A line of 100 characters with capitals, descenders, holes and digits.
const QString& rand_100() {
    static const QString s = QStringLiteral("Sphinx of black quartz, judge my vow; pack my box "
                                            "with five dozen liquor jugs (0123456789 & @#%). Ok");
    return s;
}

void BM_IneleText(benchmark::State& state) {
    const QString t = rand_100();
    for (auto _ : state)
        benchmark::DoNotOptimize(text_curbe::inele_text(t, QString(), 10, 5, 7, 15, 0.9));
}
BENCHMARK(BM_IneleText)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ComputeStatistics("min", minim)
    ->ReportAggregatesOnly(true);

// The same line converted into one polyline with its rings.
void BM_InCurbe(benchmark::State& state) {
    model::Forma f(QStringLiteral("T"), QStringLiteral("text"));
    f.text = rand_100();
    const ValoriEvaluate v{{QStringLiteral("x"), 5},
                           {QStringLiteral("y"), 7},
                           {QStringLiteral("h"), 10},
                           {QStringLiteral("a"), 15},
                           {QStringLiteral("kx"), 90}};
    for (auto _ : state)
        benchmark::DoNotOptimize(text_curbe::in_curbe(f, v));
}
BENCHMARK(BM_InCurbe)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ComputeStatistics("min", minim)
    ->ReportAggregatesOnly(true);

} // namespace
