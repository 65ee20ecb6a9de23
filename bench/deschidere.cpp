// How long the shown window stops answering while a drawing comes in, the
// longest wait of its events from the command to the painted canvas:
//
// - opening a drawing of one text in an array of 100 x 100 copies, against
//   the same window opening that text alone (Arg 0);
// - putting the shapes of a traced pattern in (3000 px square: about 21,400
//   shapes; 3700 px: about 27,100), the window's step after the trace and
//   the worker's naming and pass, against a full calculation pass over the
//   same shapes ("pas_ms"); and then a zoom step's new picture ("zoom_ms").
//
// Target: each under 0.5 s of wait ("asteptare_ms"), the window answering.

#include "app/app.h"
#include "calcul/calcul.h"
#include "editor/editor.h"
#include "model/model.h"
#include "plansa/plansa.h"

#include <QElapsedTimer>
#include <QSettings>
#include <QTemporaryDir>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <memory>
#include <optional>
#include <utility>

#include "comun/fereastra_afisata.h"
#include "schimb/vectorizare_ajutor.h"

namespace {

using bench::asteptare;
using bench::fereastra_afisata;

// What the paint queues behind it (the thumbnail) would still hold the window.
constexpr int DUPA_MS = 300;

QString matrice_text(const QString& dir, int n) {
    model::Document d;
    auto t =
        std::make_shared<model::Forma>(QStringLiteral("T1"), model::TEXT, QStringLiteral("CONTUR"),
                                       model::Campuri{{"x", "0"},
                                                      {"y", "0"},
                                                      {"h", "5"},
                                                      {"nx", QString::number(n)},
                                                      {"ny", QString::number(n)},
                                                      {"px", "40"},
                                                      {"py", "10"}});
    t->text = QStringLiteral("Quilvane 123");
    d.forme.append(t);
    const QString cale = dir + QStringLiteral("/matrice.quilv");
    model::scrie_fisier(d, cale);
    return cale;
}

void BM_DeschideMatriceText(benchmark::State& state) {
    QTemporaryDir dir;
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, dir.path());
    const QString cale = matrice_text(dir.path(), static_cast<int>(state.range(0)));
    double cel = 1e300;
    for (auto _ : state) {
        auto f = fereastra_afisata();
        const double t = asteptare(
            *f, [&] { f->deschide(cale); }, {}, DUPA_MS);
        cel = std::min(cel, t);
        state.SetIterationTime(t);
        f->ed->modificat = false;
    }
    state.counters["asteptare_ms"] = cel * 1e3;
}
BENCHMARK(BM_DeschideMatriceText)
    ->ArgName("copii_pe_latura")
    ->Arg(1)
    ->Arg(100)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(3);

void BM_PuneTrasate(benchmark::State& state) {
    QTemporaryDir dir;
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, dir.path());
    vectorizare::instaleaza();
    const model::ImagineFundal im = vectorizare_ajutor::inregistrare(vectorizare_ajutor::model_dens(
        static_cast<int>(state.range(0)), static_cast<int>(state.range(0)), 12));
    const QList<model::FormaPtr> trasate =
        editor::Editor::traseaza(im, 2, 0.4, 20, QStringLiteral("CONTUR"), true, {}).value();
    double cel = 1e300, pas = 1e300, zoom = 1e300;
    for (auto _ : state) {
        auto f = fereastra_afisata();
        // Shown, as the picture is before the user traces it.
        f->ed->doc->imagini.append(im);
        f->plansa->repaint();
        // Fresh shapes each run, as the trace hands them over.
        QList<model::FormaPtr> noi;
        for (const model::FormaPtr& x : trasate)
            noi.append(std::make_shared<model::Forma>(*x));
        // Named, and the pass made, off the window's thread as the command does.
        std::optional<editor::Editor::Trasate> gata = f->ed->pregatire();
        editor::Editor::pregateste(gata.value(), std::move(noi));
        const double t = asteptare(
            *f, [&] { f->ed->pune_trasate(0, std::move(*gata)); }, {}, DUPA_MS);
        cel = std::min(cel, t);
        state.SetIterationTime(t);
        // A zoom step over them once the zoom has settled: a new picture.
        zoom = std::min(zoom, asteptare(*f, [&] {
                            f->plansa->z *= 1.25;
                            f->plansa->_exact_acum = true;
                        }));
        QElapsedTimer c;
        c.start();
        const calcul::Calcul plin(*f->ed->doc, nullptr);
        pas = std::min(pas, c.nsecsElapsed() * 1e-9);
        f->ed->modificat = false;
    }
    state.counters["forme"] = static_cast<double>(trasate.size());
    state.counters["asteptare_ms"] = cel * 1e3;
    state.counters["pas_ms"] = pas * 1e3;
    state.counters["zoom_ms"] = zoom * 1e3;
}
BENCHMARK(BM_PuneTrasate)
    ->ArgName("latura_px")
    ->Arg(3000)
    ->Arg(3700)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(3);

} // namespace
