// How long the shown window stops answering while a drawing comes in, the
// longest wait of its events from the command to the painted canvas:
//
// - opening a drawing of one text in an array of 100 x 100 copies, against
//   the same window opening that text alone (Arg 0);
// - putting the shapes of a traced pattern in (3000 px square of 12 px
//   cells: about 21,400 shapes; 3700 px: about 27,100; 3700 px of 8 px
//   cells: about 24,500; a 1400 px grid of 3 px squares 5 px apart, specks
//   of 4 px kept: 75,040), shown before they are selected as the window
//   does, the worker's naming and pass, against a full calculation pass over the
//   same shapes ("pas_ms"); and then a zoom step's new picture ("zoom_ms").
//
// Target: each under 0.5 s of wait ("asteptare_ms"), the window answering.

#include "app/app.h"
#include "calcul/calcul.h"
#include "editor/editor.h"
#include "model/model.h"
#include "plansa/plansa.h"
#include "schimb/dxf_io.h"
#include "schimb/export_vector.h"
#include "schimb/import_vector.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QSettings>
#include <QTemporaryDir>
#include <QWindow>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <memory>
#include <optional>
#include <utility>

#include "app/fisiere_mari.h"
#include "comun/fereastra_afisata.h"
#include "comun/fisier_mare.h"
#include "comun/sistem_ferestre.h"
#include "comun/varf_memorie.h"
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
    const int latura = static_cast<int>(state.range(0));
    const int celula = static_cast<int>(state.range(1));
    // The trace works at 1400 px: a sheet of 75,000 small marks is a grid
    // of 3 px squares 5 px apart, its specks kept.
    QImage model;
    if (celula <= 5) {
        model = QImage(latura, latura * 67 / 70, QImage::Format_RGB32);
        model.fill(Qt::white);
        QPainter p(&model);
        for (int y = 1; y + 3 <= model.height(); y += celula)
            for (int x = 1; x + 3 <= latura; x += celula)
                p.fillRect(x, y, 3, 3, Qt::black);
    } else {
        model = vectorizare_ajutor::model_dens(latura, latura, celula);
    }
    const model::ImagineFundal im = vectorizare_ajutor::inregistrare(model);
    const QList<model::FormaPtr> trasate =
        editor::Editor::traseaza(im, 2, 0.4, static_cast<int>(state.range(2)),
                                 QStringLiteral("CONTUR"), true, {})
            .value();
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
            *f,
            [&] {
                // As the window puts them in: shown before they are selected.
                f->ed->pune_trasate(0, std::move(*gata),
                                    [&] { f->plansa->tura_inainte_de_alegere(); });
            },
            {}, DUPA_MS);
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
    ->ArgNames({"latura_px", "celula_px", "pete"})
    ->Args({3000, 12, 20})
    ->Args({3700, 12, 20})
    ->Args({3700, 8, 20})
    ->Args({1400, 5, 4})
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(3);

// Ctrl+Z (inainte 0) or Ctrl+Y (1) held over 200 steps of Right on 1,000
// separate circles, all chosen: the keys queued as the window system repeats
// them, or (tastat 1) as typed again and again, Ctrl pressed each time; to
// the last step taken and painted.
void BM_PasiInCoada(benchmark::State& state) {
    QTemporaryDir dir;
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, dir.path());
    const bool inainte = state.range(0) == 1;
    const bool tastat = state.range(1) == 1;
    double cel = 1e300, total = 1e300;
    for (auto _ : state) {
        auto f = fereastra_afisata();
        f->activateWindow();
        while (QApplication::activeWindow() != f.get())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        for (int i = 0; i < 1000; ++i)
            f->ed->doc->forme.append(std::make_shared<model::Forma>(
                QStringLiteral("C%1").arg(i + 1), model::CERC, QStringLiteral("CONTUR"),
                model::Campuri{{"cx", QString::number((i % 40) * 30)},
                               {"cy", QString::number((i / 40) * 30)},
                               {"r", "10"}}));
        f->ed->recalculeaza();
        f->plansa->setFocus(Qt::MouseFocusReason);
        QStringList toate;
        for (const model::FormaPtr& x : f->ed->doc->forme)
            toate.append(x->nume);
        f->ed->selecteaza(toate);
        // As Right moves them, a step each.
        for (int i = 0; i < 200; ++i)
            f->ed->muta_cu(1, 0);
        if (inainte)
            while (!f->ed->_undo.isEmpty())
                f->ed->anuleaza();
        QCoreApplication::processEvents();
        QWindow* w = f->windowHandle();
        QElapsedTimer c;
        c.start();
        const double t = asteptare(*f, [&] {
            const Qt::Key k = inainte ? Qt::Key_Y : Qt::Key_Z;
            if (tastat)
                comun::tasta_cu_ctrl_in_coada(w, k, 200);
            else
                comun::tasta_tinuta_in_coada(w, k, Qt::ControlModifier, 200);
            while (!(inainte ? f->ed->_redo : f->ed->_undo).isEmpty())
                QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        });
        total = std::min(total, c.nsecsElapsed() * 1e-9);
        cel = std::min(cel, t);
        state.SetIterationTime(t);
        f->ed->modificat = false;
    }
    state.counters["asteptare_ms"] = cel * 1e3;
    state.counters["total_ms"] = total * 1e3;
    state.counters["load"] = bench::incarcare();
}
BENCHMARK(BM_PasiInCoada)
    ->ArgNames({"inainte", "tastat"})
    ->ArgsProduct({{0, 1}, {0, 1}})
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(1);

// A large file opened from the shown window, to its canvas painted whole:
// the longest wait of the window's events, the whole open, and the peak
// memory beside the file's size.
using fisiere_mari::MARI;

void BM_DeschideMare(benchmark::State& state) {
    QTemporaryDir dir;
    const QString cale = comun::scrie_mare(dir, state);
    double cel = 1e300, total = 1e300, varf = 0, inainte = 0;
    for (auto _ : state) {
        auto f = fereastra_afisata();
        f->dialoguri.critic = [](QWidget*, const QString&, const QString& t) {
            std::fprintf(stderr, "%s\n", qPrintable(t));
        };
        bench::uita_varful();
        inainte = bench::varf_mb();
        QElapsedTimer c;
        c.start();
        const double t = asteptare(
            *f, [&] { f->deschide(cale); }, {}, DUPA_MS);
        total = std::min(total, c.nsecsElapsed() * 1e-9);
        varf = std::max(varf, bench::varf_mb());
        cel = std::min(cel, t);
        state.SetIterationTime(t);
        state.counters["forme"] = static_cast<double>(f->ed->doc->forme.size());
        f->ed->modificat = false;
    }
    state.counters["asteptare_ms"] = cel * 1e3;
    state.counters["total_ms"] = total * 1e3;
    state.counters["fisier_mb"] = static_cast<double>(QFileInfo(cale).size()) / (1 << 20);
    state.counters["varf_mb"] = varf - inainte;
    state.counters["load"] = bench::incarcare();
}
BENCHMARK(BM_DeschideMare)
    ->DenseRange(0, 4)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(1);

// The same files imported into a drawing of one rectangle, and as the peer
// of the same run a file of the same kind of 1,000 shapes ("mic_ms").
void BM_ImportaMare(benchmark::State& state) {
    QTemporaryDir dir;
    const QString cale = comun::scrie_mare(dir, state);
    const fisiere_mari::Mare& m = fisiere_mari::MARI[state.range(0)];
    const QString mic = dir.filePath(QStringLiteral("mic_") + QString::fromLatin1(m.nume));
    {
        QFile fisier(mic);
        fisier.open(QIODevice::WriteOnly);
        fisier.write(m.fa(1000));
    }
    // The longest wait of the window importing `din`.
    const auto importa = [](const QString& din, double* total) {
        auto f = fereastra_afisata();
        f->ed->adauga_forma(std::make_shared<model::Forma>(
            QStringLiteral("A"), model::DREPTUNGHI, QStringLiteral("CONTUR"),
            model::Campuri{{"x", "0"}, {"y", "0"}, {"w", "10"}, {"h", "10"}}));
        f->dialoguri.deschidere = [&din](QWidget*, const QString&, const QString&, const QString&) {
            return din;
        };
        f->dialoguri.critic = [](QWidget*, const QString&, const QString& t) {
            std::fprintf(stderr, "%s\n", qPrintable(t));
        };
        QElapsedTimer c;
        c.start();
        const double t = asteptare(
            *f, [&] { f->importa(); }, {}, DUPA_MS);
        if (total) *total = std::min(*total, c.nsecsElapsed() * 1e-9);
        f->ed->modificat = false;
        return std::make_pair(t, f->ed->doc->forme.size());
    };
    double cel = 1e300, total = 1e300, cel_mic = 1e300;
    qsizetype forme = 0;
    for (auto _ : state) {
        cel_mic = std::min(cel_mic, importa(mic, nullptr).first);
        const auto [t, n] = importa(cale, &total);
        cel = std::min(cel, t);
        forme = n;
        state.SetIterationTime(t);
    }
    state.counters["forme"] = static_cast<double>(forme);
    state.counters["asteptare_ms"] = cel * 1e3;
    state.counters["mic_ms"] = cel_mic * 1e3;
    state.counters["total_ms"] = total * 1e3;
    state.counters["load"] = bench::incarcare();
}
BENCHMARK(BM_ImportaMare)
    ->DenseRange(0, 3)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(1);

} // namespace
