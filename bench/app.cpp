// Building the main window, which start-up does behind the splash: the
// splash stays 2 s at least, and the window should be ready well before.

#include "app/app.h"
#include "baza/numere.h"
#include "editor/editor.h"
#include "formule/formule.h"
#include "model/model.h"
#include "plansa/plansa.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <QPointer>
#include <QThread>
#include <QWindow>
#include <cmath>
#include <numbers>

#include <QSettings>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include "comun/desen_mare.h"
#include "comun/pictata.h"

namespace {

using bench::PictataOData;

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

// ---------------------------------------------------------------------------
// Opening a drawing in the shown window, from the open command to the first
// painted canvas: a drawing of n shapes in the proportions of a real job
// (a fifth polylines of 200 points, a fifth texts, the rest rectangles with
// formulas and locked distances), against the same window opening 100.

// One open of the file in a shown window, the time until its canvas has
// painted the drawing.
void BM_Deschide(benchmark::State& state) {
    QTemporaryDir dir;
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, dir.path());
    const QString cale = bench_desen::desen(static_cast<int>(state.range(0)), dir.path());
    // The writer's drawing and each closed window are freed on a thread of
    // their own: a program started on a file has nothing to free meanwhile.
    QThread::msleep(1500);
    for (auto _ : state) {
        auto f = std::make_unique<app::Fereastra>();
        f->resize(1600, 1000);
        f->show();
        while (!f->windowHandle() || !f->windowHandle()->isExposed())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        QCoreApplication::processEvents();
        QElapsedTimer ceas;
        PictataOData pictata(f->plansa, ceas);
        ceas.start();
        f->deschide(cale);
        while (!pictata.gata)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        state.SetIterationTime(static_cast<double>(pictata.ns) * 1e-9);
        benchmark::DoNotOptimize(f->ed->doc->forme.size());
        f->ed->modificat = false;
        f.reset();
        QThread::msleep(1500);
    }
}
BENCHMARK(BM_Deschide)
    ->Arg(100)
    ->Arg(10000)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(3);

} // namespace
