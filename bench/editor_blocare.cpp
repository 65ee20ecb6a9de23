// Dragging a selection in a large drawing, switching a nested drawing to
// parametric mode, and free-distance queries among many visible boxes.

#include "editor/editor.h"

#include <QString>
#include <benchmark/benchmark.h>
#include <memory>

namespace {

model::FormaPtr dreptunghi(const QString& n, double x, double y, double w, double h) {
    model::Campuri c;
    c.seteaza(QStringLiteral("x"), QString::number(x));
    c.seteaza(QStringLiteral("y"), QString::number(y));
    c.seteaza(QStringLiteral("w"), QString::number(w));
    c.seteaza(QStringLiteral("h"), QString::number(h));
    return std::make_shared<model::Forma>(n, QStringLiteral("dreptunghi"), QStringLiteral("CONTUR"),
                                          c);
}

// A grid of `n` rectangles, 100 to a row.
std::unique_ptr<editor::Editor> grila(int n) {
    auto ed = std::make_unique<editor::Editor>();
    for (int i = 0; i < n; ++i)
        ed->doc->forme.append(dreptunghi(QStringLiteral("D%1").arg(i + 1), (i % 100) * 20.0,
                                         (i / 100) * 20.0, 10, 10));
    ed->recalculeaza();
    (void)ed->stare();
    return ed;
}

// One pointer move of a drag: 50 of 10,000 shapes, a few locked to a
// neighbour, moved by the total offset from the gesture's record.
void BM_MutaTragere(benchmark::State& state) {
    auto ed = grila(10000);
    for (int i = 0; i < 10; ++i)
        (void)ed->blocheaza(QStringLiteral("D%1").arg(i * 5 + 2), QStringLiteral("st"));
    QStringList sel;
    for (int i = 0; i < 50; ++i)
        sel << QStringLiteral("D%1").arg(i + 1);
    const auto rec = ed->originale(sel);
    int pas = 0;
    for (auto _ : state) {
        // 100 successive moves of one gesture, then the next gesture.
        ed->muta(rec, 0.5 * (pas % 100), 0.25 * (pas % 100), true);
        ++pas;
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_MutaTragere)->Unit(benchmark::kMillisecond);

// Switching on parametric mode: a contour holding 1,000 shapes in three
// levels of nested containers; the counter reports the recalculations.
void BM_SeteazaParametric(benchmark::State& state) {
    double recalculari = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto ed = std::make_unique<editor::Editor>();
        ed->doc->forme.append(dreptunghi(QStringLiteral("Usa"), 0, 0, 10000, 10000));
        int k = 0;
        for (int a = 0; a < 10; ++a) {
            const double xa = a * 1000.0 + 10;
            ed->doc->forme.append(dreptunghi(QStringLiteral("A%1").arg(a), xa, 10, 980, 9980));
            ++k;
            for (int b = 0; b < 9; ++b) {
                const double yb = b * 1100.0 + 20;
                ed->doc->forme.append(
                    dreptunghi(QStringLiteral("B%1_%2").arg(a).arg(b), xa + 10, yb, 960, 1000));
                ++k;
                for (int c = 0; c < 10 && k < 999; ++c, ++k)
                    ed->doc->forme.append(
                        dreptunghi(QStringLiteral("C%1_%2_%3").arg(a).arg(b).arg(c),
                                   xa + 20 + c * 90, yb + 10, 80, 80));
            }
        }
        ed->recalculeaza();
        int n = 0;
        QObject::connect(ed.get(), &editor::Editor::schimbat, [&n] { ++n; });
        state.ResumeTiming();
        ed->seteaza_parametric(true);
        state.PauseTiming();
        recalculari += n;
        ed.reset();
        state.ResumeTiming();
    }
    state.counters["recalculari"] =
        benchmark::Counter(recalculari, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_SeteazaParametric)->Unit(benchmark::kMillisecond);

// Free distances on the four sides of one shape among 10,000 visible boxes,
// each query after a recalculation emptied the memo.
void BM_CotaLibera(benchmark::State& state) {
    auto ed = grila(10000);
    const QStringList laturi{QStringLiteral("st"), QStringLiteral("dr"), QStringLiteral("jos"),
                             QStringLiteral("sus")};
    int i = 0;
    for (auto _ : state) {
        const QString n = QStringLiteral("D%1").arg(i++ % 10000 + 1);
        for (const QString& l : laturi)
            benchmark::DoNotOptimize(ed->_cota_libera(n, l));
    }
    state.SetItemsProcessed(state.iterations() * 4);
}
BENCHMARK(BM_CotaLibera)->Unit(benchmark::kMicrosecond);

} // namespace
