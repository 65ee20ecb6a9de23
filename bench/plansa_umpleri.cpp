// Fills that cost by what their rings meet, on a shown 1080 x 780 canvas
// with its GL renderer: the filled 300 x 300 array of radius-5 circles 7 mm
// apart (each overlapping its neighbours) and the {200/99} star, opened,
// zoomed by eight wheel turns and panned by a 700-pixel drag, each until
// the window has settled (every tile it asked for painted). `asteptare` is
// the longest the window's events waited meanwhile, the window's answer.
// Beside them the peers: GEOS's own MakeValid of a {51/25} star (the
// {200/99} one takes it a minute and a half), and the painter's straight
// fill of a 60 x 60 corner of the same array in one paint.
//
// Needs a display for GL: run it under xvfb-run with LIBGL_ALWAYS_SOFTWARE=1
// and QT_QPA_PLATFORM=xcb. The machine is shared: compare the minimum of
// the repetitions, and give the load (uptime) with the figures.

#include "comun/forme.h"
#include "comun/plansa_afisata.h"
#include "comun/raspuns.h"
#include "geometrie/geos.h"
#include "plansa/plansa_desen_intern.h"

#include <QApplication>
#include <QImage>
#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>
#include <benchmark/benchmark.h>

#include <cmath>
#include <numbers>
#include <thread>

namespace {

using bench::Ceas;
using bench::forma;
using bench::nr;

model::FormaPtr cercuri(int n) {
    auto c = forma(QStringLiteral("C1"), "cerc",
                   {{"cx", "0"},
                    {"cy", "0"},
                    {"r", "5"},
                    {"nx", nr(n)},
                    {"ny", nr(n)},
                    {"px", "7"},
                    {"py", "7"}});
    c->umplere = QStringLiteral("#3080c0");
    return c;
}

std::vector<Punct2> puncte_stea(int n, int k) {
    std::vector<Punct2> r;
    for (int i = 0; i < n; ++i) {
        const double a = 2 * std::numbers::pi * static_cast<double>((i * k) % n) / n;
        r.push_back({50 * std::cos(a), 50 * std::sin(a)});
    }
    return r;
}

model::FormaPtr stea(int n, int k, bool plina = true) {
    model::DateForma d;
    d.nume = QStringLiteral("S1");
    d.tip = QStringLiteral("polilinie");
    for (const Punct2& q : puncte_stea(n, k))
        d.puncte.append({QString::number(q.x, 'g', 17), QString::number(q.y, 'g', 17), "0"});
    d.inchisa = true;
    auto f = std::make_shared<model::Forma>(std::move(d));
    if (plina) f->umplere = QStringLiteral("#3080c0");
    return f;
}

// Events handled until every tile the paints asked for has been painted.
void pana_la_liniste(plansa::Plansa& p) {
    for (int k = 0; k < 2000; ++k) {
        QApplication::processEvents();
        const bool gata = !p._dale || p._dale->lipsa == 0;
        if (p._dale) p._dale->lipsa = 0;
        if (gata && !p._vedere_exacta->isActive() && k > 4) return;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

void roteste(plansa::Plansa& p, QPoint unde, int cat) {
    QWheelEvent ev(unde, p.mapToGlobal(unde), QPoint(), QPoint(0, cat), Qt::NoButton,
                   Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(&p, &ev);
}

void mouse(plansa::Plansa& p, QEvent::Type t, QPoint unde, Qt::MouseButtons b) {
    QMouseEvent ev(t, unde, p.mapToGlobal(unde),
                   t == QEvent::MouseMove ? Qt::NoButton : Qt::MiddleButton, b, Qt::NoModifier);
    QApplication::sendEvent(&p, &ev);
}

// A shown canvas of the shape (or of nothing), fitted and settled.
bench::Desen* aratat(const model::FormaPtr& f) {
    auto* d = new bench::Desen();
    d->ed.doc->asigura_layer(QStringLiteral("CONTUR"));
    if (f) {
        d->ed.doc->forme.append(f);
        d->ed.recalculeaza();
    }
    d->p = std::make_unique<plansa::Plansa>(d->ed);
    d->p->resize(1080, 780);
    d->p->show();
    pana_la_liniste(*d->p);
    d->p->tot();
    pana_la_liniste(*d->p);
    return d;
}

enum class Pas { deschide, zoom, pan };

void masoara(benchmark::State& state, const std::function<model::FormaPtr()>& forma_noua) {
    const auto pas = static_cast<Pas>(state.range(0));
    double asteptare = 0, pana_la_capat = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto* d = aratat(pas != Pas::deschide ? forma_noua() : nullptr);
        state.ResumeTiming();
        const auto t0 = Ceas::now();
        {
            bench::PauzaEvenimente pauza;
            const QPoint mijloc(540, 390);
            if (pas == Pas::deschide) {
                d->ed.adauga_forma(forma_noua(), false);
                d->ed.selecteaza({});
                d->p->tot();
            } else if (pas == Pas::zoom) {
                for (int k = 0; k < 8; ++k) {
                    roteste(*d->p, mijloc, 120);
                    QApplication::processEvents();
                    std::this_thread::sleep_for(std::chrono::milliseconds(40));
                }
            } else {
                mouse(*d->p, QEvent::MouseButtonPress, mijloc, Qt::MiddleButton);
                for (int k = 1; k <= 14; ++k) {
                    mouse(*d->p, QEvent::MouseMove, mijloc - QPoint(50 * k, 0), Qt::MiddleButton);
                    QApplication::processEvents();
                }
                mouse(*d->p, QEvent::MouseButtonRelease, mijloc - QPoint(700, 0), Qt::NoButton);
            }
            pana_la_liniste(*d->p);
            asteptare = pauza.cea_mai_lunga();
        }
        pana_la_capat = bench::secunde(t0, Ceas::now());
        state.PauseTiming();
        d->p.reset();
        delete d;
        state.ResumeTiming();
    }
    state.counters["asteptare_s"] = asteptare;
    state.counters["pana_la_liniste_s"] = pana_la_capat;
}

// Opening, the wheel and the drag, each on a canvas of its own.
void pasi(benchmark::internal::Benchmark* b) {
    b->ArgName("pas")
        ->Arg(static_cast<int>(Pas::deschide))
        ->Arg(static_cast<int>(Pas::zoom))
        ->Arg(static_cast<int>(Pas::pan))
        ->Unit(benchmark::kMillisecond)
        ->Iterations(1)
        ->Repetitions(3)
        ->ComputeStatistics("min", bench::minim)
        ->DisplayAggregatesOnly(true);
}

void BM_Cercuri300(benchmark::State& state) {
    masoara(state, [] { return cercuri(300); });
}
BENCHMARK(BM_Cercuri300)->Apply(pasi);

void BM_Stea200_99(benchmark::State& state) {
    masoara(state, [] { return stea(200, 99); });
}
BENCHMARK(BM_Stea200_99)->Apply(pasi);

// The {200/99} star, outline only or filled, zoomed in by `ture` wheel
// turns about its middle, where all its edges cross, selected (1) or not
// (0), its peer in the same run: one wheel step further in, the pointer
// moved over it, and the selection toggled (deselected when selected,
// selected when not), each the longest the window's events waited until it
// settled.
void BM_SteaAleasa(benchmark::State& state) {
    const int ture = static_cast<int>(state.range(0));
    const bool aleasa = state.range(1) != 0;
    const bool plina = state.range(2) != 0;
    double roata = 0, mutare = 0, comutare = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto* d = aratat(stea(200, 99, plina));
        const calcul::Cutie c = d->ed.calc->cutii.value(QStringLiteral("S1"));
        const QPoint mijloc = d->p->la_ecran((c[0] + c[2]) / 2, (c[1] + c[3]) / 2).toPoint();
        for (int k = 0; k < ture; ++k) {
            roteste(*d->p, mijloc, 120);
            QApplication::processEvents();
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        if (aleasa) d->ed.selecteaza({QStringLiteral("S1")});
        pana_la_liniste(*d->p);
        state.ResumeTiming();
        const auto pas = [&](const std::function<void()>& f) {
            bench::PauzaEvenimente pauza;
            f();
            pana_la_liniste(*d->p);
            return pauza.cea_mai_lunga();
        };
        roata = pas([&] { roteste(*d->p, mijloc + QPoint(3, 2), 120); });
        mutare = pas([&] {
            for (int k = 1; k <= 10; ++k) {
                mouse(*d->p, QEvent::MouseMove, mijloc + QPoint(7 * k, 3 * k), Qt::NoButton);
                QApplication::processEvents();
            }
        });
        comutare = pas(
            [&] { d->ed.selecteaza(aleasa ? QStringList{} : QStringList{QStringLiteral("S1")}); });
        state.PauseTiming();
        d->p.reset();
        delete d;
        state.ResumeTiming();
    }
    state.counters["roata_s"] = roata;
    state.counters["mutare_s"] = mutare;
    state.counters["comutare_s"] = comutare;
}
BENCHMARK(BM_SteaAleasa)
    ->ArgNames({"ture", "aleasa", "plina"})
    ->ArgsProduct({{0, 8, 16, 24}, {0, 1}, {0, 1}})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Repetitions(3)
    ->ComputeStatistics("min", bench::minim)
    ->DisplayAggregatesOnly(true);

// The peer of the star: GEOS's repair of a smaller one.
void BM_MakeValidStea51_25(benchmark::State& state) {
    const std::vector<Punct2> pts = puncte_stea(51, 25);
    for (auto _ : state) {
        const geos::Geometrie inel = geos::poligon(pts);
        benchmark::DoNotOptimize(geos::verifica(GEOSMakeValid_r(geos::context(), inel.get())));
    }
}
BENCHMARK(BM_MakeValidStea51_25)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Apply(bench::repetat);

// The peer of the array: the painter's straight even-odd fill of a corner
// of it, 3,600 circles, at the zoom that shows the whole array.
void BM_PictorCercuri60(benchmark::State& state) {
    std::vector<geometrie::Contur> c;
    for (int i = 0; i < 60; ++i)
        for (int j = 0; j < 60; ++j) {
            geometrie::Contur r;
            r.inchisa = true;
            for (int k = 0; k < 72; ++k) {
                const double a = 2 * std::numbers::pi * k / 72;
                r.puncte.push_back({i * 7 + 5 * std::cos(a), j * 7 + 5 * std::sin(a)});
            }
            c.push_back(std::move(r));
        }
    const QPainterPath cale = plansa::desen::arie_inchisa(c);
    QImage img(1080, 780, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        QPainter q(&img);
        q.setRenderHint(QPainter::Antialiasing);
        q.setTransform(QTransform(0.33, 0, 0, -0.33, 20, 760));
        q.fillPath(cale, QColor("#3080c0"));
    }
}
BENCHMARK(BM_PictorCercuri60)->Unit(benchmark::kMillisecond)->Iterations(1)->Apply(bench::repetat);

} // namespace
