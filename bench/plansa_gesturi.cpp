// Gestures on a large drawing, from the event sent to the canvas to its
// `update()`: one live-drag step of 50 selected shapes, the editor's move
// alone for its share, a hover move, a deferred step of 301, and a step of
// the corner handle scaling the 50.
//
// The machine is shared: compare the minimum of the repetitions, and ratios
// within one run of this program.

#include "editor/editor.h"
#include "model/model.h"
#include "plansa/plansa.h"

#include "comun/plansa_afisata.h"

#include <QApplication>
#include <QMouseEvent>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <memory>

namespace {

using bench::forma;
using bench::nr;

constexpr int LATURA = 100; // shapes per row
constexpr double PAS = 12;  // mm between shapes

using bench::Desen;
using bench::minim;
using bench::repetat;

QString nume(int i) {
    return QStringLiteral("F%1").arg(i);
}

// 10,000 rectangles on a grid, ten sides locked to their left neighbours
// (the first of them to a shape that moves), the canvas shown at 1.5 px/mm.
Desen& desen() {
    static Desen* d = bench::desen_nou(
        [](editor::Editor& ed) { bench::grila_dreptunghiuri(ed, LATURA, PAS, nume); },
        [](editor::Editor& ed) {
            for (int i = 50; i < 60; ++i)
                ed.blocheaza(nume(i), QStringLiteral("st"), nume(i - 1), QStringLiteral("dr"));
        },
        [](plansa::Plansa& p) {
            p.z = 1.5;
            p.tx = 40;
            p.ty = 740;
        });
    return *d;
}

QStringList primele(int n) {
    QStringList r;
    for (int i = 0; i < n; ++i)
        r << nume(i);
    return r;
}

void trimite_mutare(QWidget* w, QPointF pos, Qt::MouseButtons tinute) {
    QMouseEvent e(QEvent::MouseMove, pos, w->mapToGlobal(pos), Qt::NoButton, tinute, {});
    QApplication::sendEvent(w, &e);
}

void trimite_buton(QWidget* w, QEvent::Type tip, QPointF pos) {
    QMouseEvent e(tip, pos, w->mapToGlobal(pos), Qt::LeftButton,
                  tip == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, {});
    QApplication::sendEvent(w, &e);
}

// Median and largest of the steps' own times, in milliseconds.
void pasi(benchmark::State& state, std::vector<double>& t) {
    if (t.empty()) return;
    std::sort(t.begin(), t.end());
    state.counters["mediana_ms"] = t[t.size() / 2];
    state.counters["max_ms"] = t.back();
}

// A drag of the first `n` shapes from F0's middle, `pas` mm each way.
void tragere(benchmark::State& state, int n, const std::function<void(Desen&, double)>& pas_fn) {
    Desen& d = desen();
    plansa::Plansa& p = *d.p;
    d.ed.selecteaza(primele(n));
    const QPointF start = p.la_ecran(4, 2.5);
    trimite_buton(&p, QEvent::MouseButtonPress, start);
    trimite_mutare(&p, start + QPointF(6, 0), Qt::LeftButton);
    std::vector<double> t;
    int k = 0;
    for (auto _ : state) {
        const auto a = std::chrono::steady_clock::now();
        pas_fn(d, (++k % 2) ? 3.0 : -3.0);
        t.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - a)
                        .count());
    }
    state.counters["amanat"] = p._amanat ? 1 : 0;
    trimite_buton(&p, QEvent::MouseButtonRelease, start);
    d.ed.anuleaza();
    pasi(state, t);
}

void BM_MutareVie(benchmark::State& state) {
    tragere(state, 50, [](Desen& d, double dx) {
        trimite_mutare(d.p.get(), d.p->la_ecran(4 + dx, 2.5 + 1), Qt::LeftButton);
    });
}
BENCHMARK(BM_MutareVie)->Unit(benchmark::kMillisecond)->Apply(repetat);

// The editor's move alone, from the same records and displacements.
void BM_MutaEditor(benchmark::State& state) {
    Desen& d = desen();
    const editor::Editor::Originale orig = d.ed.originale(primele(50));
    std::vector<double> t;
    int k = 0;
    for (auto _ : state) {
        const auto a = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(d.ed.muta(orig, (++k % 2) ? 3.0 : -3.0, 1, true));
        t.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - a)
                        .count());
    }
    d.ed.muta(orig, 0, 0, true);
    pasi(state, t);
}
BENCHMARK(BM_MutaEditor)->Unit(benchmark::kMillisecond)->Apply(repetat);

void BM_MutareAmanata(benchmark::State& state) {
    tragere(state, 301, [](Desen& d, double dx) {
        trimite_mutare(d.p.get(), d.p->la_ecran(4 + dx, 2.5 + 1), Qt::LeftButton);
    });
}
BENCHMARK(BM_MutareAmanata)->Unit(benchmark::kMicrosecond)->Apply(repetat);

// The pointer over the drawing without a button: cursor, snap, status.
void BM_Plutire(benchmark::State& state) {
    Desen& d = desen();
    plansa::Plansa& p = *d.p;
    d.ed.selecteaza(primele(50));
    std::vector<double> t;
    int k = 0;
    for (auto _ : state) {
        const int i = (k++ * 37) % (LATURA * LATURA / 4);
        const QPointF unde = p.la_ecran((i % 50) * PAS + 3, (i / 50 % 40) * PAS + 2);
        const auto a = std::chrono::steady_clock::now();
        trimite_mutare(&p, unde, Qt::NoButton);
        t.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - a)
                        .count());
    }
    pasi(state, t);
}
BENCHMARK(BM_Plutire)->Unit(benchmark::kMicrosecond)->Apply(repetat);

// The top-right handle of the 50 dragged 3 mm out and back: each step
// rebuilds the drawing from the press snapshot and scales the 50 once.
void BM_ManerColt(benchmark::State& state) {
    Desen& d = desen();
    plansa::Plansa& p = *d.p;
    d.ed.selecteaza(primele(50));
    const calcul::Cutie c = *p._cutie_selectie();
    const QPointF impins(9, -9);
    const QPointF maner = p.la_ecran(c[2], c[3]) + impins;
    trimite_buton(&p, QEvent::MouseButtonPress, maner);
    std::vector<double> t;
    int k = 0;
    for (auto _ : state) {
        const double dx = (++k % 2) ? 3.0 : -3.0;
        const QPointF unde = p.la_ecran(c[2] + dx, c[3]) + impins;
        const auto a = std::chrono::steady_clock::now();
        trimite_mutare(&p, unde, Qt::LeftButton);
        t.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - a)
                        .count());
    }
    state.counters["scalat"] = p._maner && !p._maner->nume ? 1 : 0;
    trimite_buton(&p, QEvent::MouseButtonRelease, maner);
    d.ed.anuleaza();
    pasi(state, t);
}
BENCHMARK(BM_ManerColt)->Unit(benchmark::kMillisecond)->Apply(repetat);

} // namespace
