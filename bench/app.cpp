// Building the main window, which start-up does behind the splash: the
// splash stays 2 s at least, and the window should be ready well before.

#include "app/app.h"

#include <QSettings>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

void BM_Fereastra(benchmark::State& state) {
    // A settings store of its own, as on a first start.
    QTemporaryDir dir;
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, dir.path());
    for (auto _ : state) {
        app::Fereastra f;
        benchmark::DoNotOptimize(f.a.size());
    }
}
BENCHMARK(BM_Fereastra)->Unit(benchmark::kMillisecond);

} // namespace
