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
//
// The window's longest wait (`asteptare`, s; the bound is 0.5 s) through the
// whole road of one job with the real search: the selection that makes the
// page read it, Nest, the search and the report.
// - BM_pagina_stea: a star drawn as one closed polyline of 200 points (every
//   99th, 19,600 crossings) among four rectangles, fast mode.
// - BM_pagina_stele_67: two {67/33} stars on a sheet, the first layout.
// - BM_pagina_oprire_45/m: the 54 parts with arcs at every 45 degrees, mode
//   m (0 fast, 1 with 15 s of compaction), Stop pressed 1 s into the run;
//   `dupa_stop` is how long the run took after it (the bound is 0.5 s).

#include "andocari/andocari.h"
#include "app/app.h"
#include "comenzi/bara_panouri.h"
#include "editor/editor.h"
#include "limbi/limbi.h"
#include "nesting/nesting.h"
#include "plansa/plansa.h"

#include "comun/desen_nesting.h"
#include "comun/pictata.h"
#include "comun/raspuns.h"

#include <QCheckBox>
#include <QComboBox>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QLabel>
#include <QProgressDialog>
#include <QPushButton>
#include <QSettings>
#include <QTemporaryDir>
#include <QTimer>
#include <QWindow>
#include <atomic>
#include <benchmark/benchmark.h>
#include <cmath>
#include <memory>
#include <mutex>
#include <numbers>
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

// A 330 x 330 sheet, the star and four rectangles beside it.
void deseneaza_stea(model::Document& doc) {
    PuncteText stea;
    for (int k = 0; k < 200; ++k) {
        const double a = 2 * std::numbers::pi * k * 99 / 200;
        stea.append(p(100 + 100 * std::cos(a), 100 + 100 * std::sin(a)));
    }
    doc.adauga(desen_nesting::polilinie(QStringLiteral("Stea"), 500, 0, stea));
    for (int k = 0; k < 4; ++k)
        doc.adauga(desen_nesting::polilinie(QStringLiteral("R%1").arg(k), 500 + 80 * k, 300,
                                            {p(0, 0), p(60, 0), p(60, 40), p(0, 40)}));
    doc.adauga(desen_nesting::polilinie(QStringLiteral("Foaie"), 0, 0,
                                        {p(0, 0), p(330, 0), p(330, 330), p(0, 330)}));
}

void BM_pagina_stea(benchmark::State& state) {
    Fereastra w(0);
    w.f->ed->selecteaza({});
    w.f->ed->doc->forme.clear();
    deseneaza_stea(*w.f->ed->doc);
    w.f->ed->recalculeaza();
    w.pagina->mod->setCurrentIndex(0);
    double asteptare = 0;
    QString raport;
    for (auto _ : state) {
        bench::PauzaEvenimente pauza;
        QTimer::singleShot(0, [&] {
            w.f->ed->selecteaza({QStringLiteral("Stea"), QStringLiteral("R0"), QStringLiteral("R1"),
                                 QStringLiteral("R2"), QStringLiteral("R3"),
                                 QStringLiteral("Foaie")});
            QTimer::singleShot(0, [&] { w.pagina->buton->click(); });
        });
        QElapsedTimer t;
        t.start();
        while (t.elapsed() < 300 || w.pagina->dialog)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        asteptare = pauza.cea_mai_lunga();
        raport = w.pagina->rezultat->text();
        state.PauseTiming();
        w.f->ed->anuleaza();
        w.f->ed->selecteaza({});
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
    state.counters["asteptare"] = asteptare;
    state.SetLabel(raport.left(60).toStdString());
}
BENCHMARK(BM_pagina_stea)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(2);

// Two {67/33} stars of radius 100, each one closed polyline, on a
// 1000 x 1000 sheet, the first layout (mode NFP): the whole job through the
// page, from Nest to the report.
void BM_pagina_stele_67(benchmark::State& state) {
    Fereastra w(0);
    w.f->ed->selecteaza({});
    w.f->ed->doc->forme.clear();
    for (int s = 0; s < 2; ++s) {
        PuncteText stea;
        for (int k = 0; k < 67; ++k) {
            const double a = 2 * std::numbers::pi * k * 33 / 67;
            stea.append(p(100 + 100 * std::cos(a), 100 + 100 * std::sin(a)));
        }
        w.f->ed->doc->adauga(
            desen_nesting::polilinie(QStringLiteral("Stea%1").arg(s), 1200 + 250 * s, 0, stea));
    }
    w.f->ed->doc->adauga(desen_nesting::polilinie(
        QStringLiteral("Foaie"), 0, 0, {p(0, 0), p(1000, 0), p(1000, 1000), p(0, 1000)}));
    w.f->ed->recalculeaza();
    w.pagina->mod->setCurrentIndex(0);
    QString raport;
    for (auto _ : state) {
        w.f->ed->selecteaza(
            {QStringLiteral("Stea0"), QStringLiteral("Stea1"), QStringLiteral("Foaie")});
        QCoreApplication::processEvents();
        QElapsedTimer t;
        t.start();
        QTimer::singleShot(0, [&] { w.pagina->buton->click(); });
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        while (w.pagina->dialog)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        state.SetIterationTime(static_cast<double>(t.nsecsElapsed()) * 1e-9);
        raport = w.pagina->rezultat->text();
        w.f->ed->anuleaza();
        w.f->ed->selecteaza({});
        QCoreApplication::processEvents();
    }
    state.SetLabel(raport.left(60).toStdString());
}
BENCHMARK(BM_pagina_stele_67)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(1)
    ->Repetitions(3);

void BM_pagina_oprire_45(benchmark::State& state) {
    Fereastra w(0);
    w.f->ed->selecteaza({});
    w.f->ed->doc->forme.clear();
    const desen_nesting::Desen d = desen_nesting::umple(*w.f->ed->doc, 54);
    w.f->ed->recalculeaza();
    w.pagina->mod->setCurrentIndex(static_cast<int>(state.range(0)));
    w.pagina->rotiri->setCurrentIndex(3);
    w.pagina->timp->setEditText(QStringLiteral("15"));
    double asteptare = 0, dupa_stop = 0;
    for (auto _ : state) {
        w.f->ed->selecteaza(d.selectie);
        QCoreApplication::processEvents();
        bench::PauzaEvenimente pauza;
        bench::Ceas::time_point oprit{};
        QTimer::singleShot(0, [&] { w.pagina->buton->click(); });
        QTimer::singleShot(1000, [&] {
            oprit = bench::Ceas::now();
            if (QProgressDialog* dlg = w.pagina->dialog)
                for (QPushButton* b : dlg->findChildren<QPushButton*>())
                    if (b->text() == limbi::tr("Stop")) b->click();
        });
        QElapsedTimer t;
        t.start();
        while (t.elapsed() < 1100 || w.pagina->dialog)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        asteptare = pauza.cea_mai_lunga();
        dupa_stop = bench::secunde(oprit, bench::Ceas::now());
        state.PauseTiming();
        w.f->ed->anuleaza();
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
    state.counters["asteptare"] = asteptare;
    state.counters["dupa_stop"] = dupa_stop;
}
BENCHMARK(BM_pagina_oprire_45)
    ->DenseRange(0, 1)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Repetitions(2);

} // namespace
