// Grow Texts to Fit on 200 texts among 500 and among 5,000 outlines. The same
// 200 texts sit in the same block of the same grid each time; the larger
// drawing only has more outlines around them. The cost of one recalculation
// of each drawing is measured beside it, so that the collision part of a
// grown text (its time less one recalculation) can be compared between the
// two sizes within one program.

#include "texte/texte.h"

#include <QString>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <cmath>
#include <memory>
#include <vector>

namespace {

constexpr int TEXTE = 200;
constexpr int COLOANE_TEXTE = 14;
constexpr double PAS = 30;

// The shared machine makes timings noisy: the fastest repetition is the figure.
double minim(const std::vector<double>& v) {
    return *std::min_element(v.begin(), v.end());
}

std::unique_ptr<editor::Editor> desen(int contururi) {
    auto ed = std::make_unique<editor::Editor>();
    const int coloane = static_cast<int>(std::ceil(std::sqrt(contururi)));
    for (int i = 0; i < contururi; ++i) {
        model::Campuri c;
        c.seteaza(QStringLiteral("x"), QString::number((i % coloane) * PAS));
        c.seteaza(QStringLiteral("y"), QString::number((i / coloane) * PAS));
        c.seteaza(QStringLiteral("w"), QStringLiteral("10"));
        c.seteaza(QStringLiteral("h"), QStringLiteral("10"));
        ed->doc->forme.append(std::make_shared<model::Forma>(QStringLiteral("D%1").arg(i + 1),
                                                             QStringLiteral("dreptunghi"),
                                                             QStringLiteral("CONTUR"), c));
    }
    for (int i = 0; i < TEXTE; ++i) {
        model::Campuri c;
        c.seteaza(QStringLiteral("x"), QString::number((i % COLOANE_TEXTE) * PAS + 16));
        c.seteaza(QStringLiteral("y"), QString::number((i / COLOANE_TEXTE) * PAS + 19));
        c.seteaza(QStringLiteral("h"), QStringLiteral("1"));
        c.seteaza(QStringLiteral("a"), QString::number((i % 5) * 20));
        auto t = std::make_shared<model::Forma>(
            QStringLiteral("T%1").arg(i + 1), QStringLiteral("text"), QStringLiteral("CONTUR"), c);
        t->text = QStringLiteral("Part %1").arg(i + 1);
        ed->doc->forme.append(t);
    }
    ed->recalculeaza();
    return ed;
}

void BM_Mareste(benchmark::State& state) {
    texte::instaleaza();
    const int n = static_cast<int>(state.range(0));
    int crescute = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto ed = desen(n);
        state.ResumeTiming();
        crescute = texte::mareste(*ed).first;
        state.PauseTiming();
        ed.reset();
        state.ResumeTiming();
    }
    state.counters["crescute"] = crescute;
    state.counters["pe_text"] = benchmark::Counter(
        TEXTE, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_Mareste)
    ->Arg(500)
    ->Arg(5000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Repetitions(3)
    ->ComputeStatistics("min", minim)
    ->ReportAggregatesOnly(true);

// One text's fields changed and the drawing recalculated, as after every grown text.
void BM_RecalculDupaUnText(benchmark::State& state) {
    texte::instaleaza();
    auto ed = desen(static_cast<int>(state.range(0)));
    int i = 0;
    for (auto _ : state) {
        model::Forma* t = ed->doc->forma(QStringLiteral("T%1").arg(i % TEXTE + 1));
        t->campuri.seteaza(QStringLiteral("h"), i % 2 ? QStringLiteral("1") : QStringLiteral("2"));
        ed->recalculeaza();
        ++i;
    }
}
BENCHMARK(BM_RecalculDupaUnText)
    ->Arg(500)
    ->Arg(5000)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(3)
    ->ComputeStatistics("min", minim)
    ->ReportAggregatesOnly(true);

} // namespace
