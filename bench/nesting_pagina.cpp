// The nesting page's answer once the search is over: from the search handing
// back its layout to that layout painted on the canvas, in the shown window,
// for 46 parts with arcs (stars, L plates, slots, gears, brackets) on a
// 1000 x 700 sheet, alone in the drawing and beside 10,000 plates of earlier
// jobs. The target is under 1 s for 50 pieces, whatever else is drawn.
//
// Its peer, in the same run and on the same drawing: one command that moves
// all the parts at once (the selection nudged by the arrow key) until the
// canvas has painted it. The answer turns and moves every part and records
// one undo step; it should cost a few such commands, not two per part.
//
// The layout comes from the real search, once, before the timing; each
// repetition undoes the run before the next. The machine is shared: read the
// minimum of the repetitions, and compare figures within one run only.

#include "andocari/andocari.h"
#include "app/app.h"
#include "comenzi/bara_panouri.h"
#include "editor/editor.h"
#include "nesting/nesting.h"
#include "plansa/plansa.h"

#include "comun/desen_nesting.h"
#include "comun/pictata.h"

#include <QCheckBox>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QPushButton>
#include <QSettings>
#include <QTemporaryDir>
#include <QWindow>
#include <atomic>
#include <benchmark/benchmark.h>
#include <memory>
#include <mutex>
#include <optional>

namespace {

using bench::PictataOData;
using desen_nesting::p;

struct Fereastra {
    QTemporaryDir dir;
    std::unique_ptr<app::Fereastra> f;
    desen_nesting::Desen d;
    andocari::DocherNesting* pagina = nullptr;

    // The job, and `alte` rounded plates of earlier jobs in a grid beside it.
    explicit Fereastra(int alte) {
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, dir.path());
        f = std::make_unique<app::Fereastra>();
        f->resize(1600, 1000);
        f->show();
        while (!f->windowHandle() || !f->windowHandle()->isExposed())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        d = desen_nesting::umple(*f->ed->doc);
        for (int i = 0; i < alte; ++i)
            f->ed->doc->adauga(desen_nesting::polilinie(
                QStringLiteral("Alta%1").arg(i + 1), 2000 + (i % 100) * 60.0,
                1000 + (i / 100) * 60.0, {p(0, 0), p(50, 0), p(50, 50, 0.3), p(0, 50)}));
        f->ed->recalculeaza();
        f->plansa->z = 0.08;
        f->plansa->tx = 100;
        f->plansa->ty = 700;
        f->ed->selecteaza(d.selectie);
        f->panouri->arata(QStringLiteral("nesting"));
        pagina = qobject_cast<andocari::DocherNesting*>(f->panouri->pagini.valoare("nesting"));
        // One sheet: the layout handed back is the first sheet's.
        pagina->copii->setChecked(false);
        QCoreApplication::processEvents();
    }
    ~Fereastra() { f->ed->modificat = false; }

    // Waits for the canvas's next paint; its end on `ceas`, in seconds.
    static double pana_la_pictura(PictataOData& pictata) {
        while (!pictata.gata)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        return static_cast<double>(pictata.ns) * 1e-9;
    }
};

void BM_raspuns_dupa_cautare(benchmark::State& state) {
    Fereastra w(static_cast<int>(state.range(0)));
    std::optional<nesting::Rezultat> rezultat;
    std::mutex m;
    QElapsedTimer ceas;
    // When the search handed its layout back, on `ceas`; -1 before.
    std::atomic<qint64> sfarsit{-1};
    w.pagina->cautare = [&](const andocari::DocherNesting::Cerere& c, const nesting::Progres& pr) {
        std::lock_guard<std::mutex> l(m);
        if (!rezultat) rezultat = andocari::DocherNesting::cautare_reala(c, pr);
        sfarsit = ceas.nsecsElapsed();
        return *rezultat;
    };
    for (auto _ : state) {
        sfarsit = -1;
        ceas.start();
        PictataOData pictata(w.f->plansa, ceas, [&sfarsit] { return sfarsit < 0; });
        w.pagina->buton->click();
        state.SetIterationTime(Fereastra::pana_la_pictura(pictata) -
                               static_cast<double>(sfarsit) * 1e-9);
        state.PauseTiming();
        w.f->ed->anuleaza();
        w.f->ed->selecteaza(w.d.selectie);
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
    state.counters["piese"] = static_cast<double>(w.d.piese.size());
    state.counters["asezate"] = rezultat ? static_cast<double>(rezultat->asezari.size()) : 0.0;
    state.counters["forme"] = static_cast<double>(w.f->ed->doc->forme.size());
}
BENCHMARK(BM_raspuns_dupa_cautare)
    ->Arg(0)
    ->Arg(10000)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(5);

void BM_o_mutare_a_pieselor(benchmark::State& state) {
    Fereastra w(static_cast<int>(state.range(0)));
    w.f->ed->selecteaza(w.d.piese);
    w.f->plansa->setFocus();
    QCoreApplication::processEvents();
    QElapsedTimer ceas;
    for (auto _ : state) {
        PictataOData pictata(w.f->plansa, ceas);
        ceas.start();
        QKeyEvent e(QEvent::KeyPress, Qt::Key_Right, Qt::NoModifier);
        QCoreApplication::sendEvent(w.f->plansa, &e);
        state.SetIterationTime(Fereastra::pana_la_pictura(pictata));
    }
    state.counters["piese"] = static_cast<double>(w.d.piese.size());
    state.counters["forme"] = static_cast<double>(w.f->ed->doc->forme.size());
}
BENCHMARK(BM_o_mutare_a_pieselor)
    ->Arg(0)
    ->Arg(10000)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(5);

} // namespace
