// Building the main window, which start-up does behind the splash: the
// splash stays 2 s at least, and the window should be ready well before.

#include "app/app.h"
#include "baza/numere.h"
#include "editor/editor.h"
#include "formule/formule.h"
#include "model/model.h"
#include "model/poze.h"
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
#include "comun/fereastra_afisata.h"
#include "comun/pictata.h"
#include "comun/png_mare.h"
#include "comun/raspuns.h"

#include <QFile>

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
        auto f = bench::fereastra_afisata();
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

// ---------------------------------------------------------------------------
// A 16000 x 16000 picture placed as the background, from the command to the
// first painted canvas: the window's longest wait (the progress line's own
// turns count as answers) against the same placing done on the window's
// thread, as it was (the editor measuring the picture and the canvas
// decoding it again). 256 M pixels, brought down to the 32 M the program
// keeps.

QString poza_mare(const QString& dir) {
    const QString cale = dir + QStringLiteral("/mare.png");
    QFile f(cale);
    if (!f.exists() && f.open(QIODevice::WriteOnly)) f.write(comun::png_mare(16000, 16000, 3780));
    return cale;
}

// `pune` places the picture into the shown window `f`; the longest wait
// until the canvas painted it.
template <class F> double asteptare(app::Fereastra& f, F pune) {
    return bench::asteptare(f, pune, [&f] { return f.ed->doc->imagini.isEmpty(); });
}

void BM_PozaMare(benchmark::State& state) {
    QTemporaryDir dir;
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, dir.path());
    const QString cale = poza_mare(dir.path());
    const bool pe_fir = state.range(0) != 0;
    double cel = 1e300;
    for (auto _ : state) {
        auto f = bench::fereastra_afisata();
        f->dialoguri.deschidere = [&](QWidget*, const QString&, const QString&, const QString&) {
            return cale;
        };
        const double t = asteptare(*f, [&] {
            if (pe_fir)
                f->pune_imagine();
            else
                f->ed->adauga_imagine(cale);
        });
        cel = std::min(cel, t);
        state.SetIterationTime(t);
        f->ed->modificat = false;
        f.reset();
        // Each run decodes anew: the picture read ahead is another one's now.
        poze::citeste_inainte(QByteArray());
    }
    state.counters["answer_ms"] = cel * 1e3;
}
BENCHMARK(BM_PozaMare)
    ->ArgName("under_the_progress_line")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(3);

} // namespace
