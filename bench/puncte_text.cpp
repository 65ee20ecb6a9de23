// A large imported drawing's points once open: its save (every item written
// as its text) and the pass's numeric read of every point. The peer is the
// open itself, timed once in the same run (deschidere_ms).
//
// Argument: the file's index in fisiere_mari::MARI.

#include "comun/fisier_mare.h"
#include "editor/editor.h"
#include "geometrie/noduri.h"
#include "model/model.h"

#include <QElapsedTimer>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <memory>

#include "app/fisiere_mari.h"

namespace {

// The argument's file written and opened as the window opens it.
struct Desen {
    QTemporaryDir dir;
    std::unique_ptr<editor::Editor> ed = std::make_unique<editor::Editor>();

    explicit Desen(benchmark::State& state) {
        const QString cale = comun::scrie_mare(dir, state);
        QElapsedTimer c;
        c.start();
        std::optional<editor::Editor::Deschis> d =
            editor::Editor::citeste(cale, QStringLiteral("mm"), [](double) { return true; });
        ed->deschide_citit(cale, std::move(*d));
        state.counters["deschidere_ms"] = static_cast<double>(c.nsecsElapsed()) * 1e-6;
        state.counters["forme"] = static_cast<double>(ed->doc->forme.size());
        ed->modificat = false;
    }
};

void BM_SalveazaMare(benchmark::State& state) {
    const Desen d(state);
    size_t octeti = 0;
    for (auto _ : state) {
        const QByteArray b = model::text_fisier(*d.ed->doc);
        octeti = static_cast<size_t>(b.size());
        benchmark::DoNotOptimize(b.constData());
    }
    state.counters["fisier_mb"] = static_cast<double>(octeti) / (1 << 20);
}
BENCHMARK(BM_SalveazaMare)->Arg(2)->Arg(3)->Unit(benchmark::kMillisecond);

void BM_CitestePuncteMare(benchmark::State& state) {
    const Desen d(state);
    qsizetype puncte = 0;
    for (auto _ : state) {
        puncte = 0;
        for (const auto& f : d.ed->doc->forme) {
            const model::Forma& g = *f;
            if (g.puncte.isEmpty()) continue;
            benchmark::DoNotOptimize(noduri::numerice(g.puncte).data());
            puncte += g.puncte.size();
        }
    }
    state.counters["puncte"] = static_cast<double>(puncte);
}
BENCHMARK(BM_CitestePuncteMare)->Arg(2)->Arg(3)->Unit(benchmark::kMillisecond);

} // namespace
