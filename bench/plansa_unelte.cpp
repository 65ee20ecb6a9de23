// The drawing tools on a large drawing: one pointer move of a rectangle
// drag (snap and current point, up to `update()`), and the distance labels
// of the one selected shape painted right after a recalculation (four
// nearest-edge searches) and from the editor's cache.
//
// The machine is shared: compare the minimum of the repetitions.

#include "editor/editor.h"
#include "model/model.h"
#include "plansa/plansa.h"

#include "comun/plansa_afisata.h"

#include <QApplication>
#include <QImage>
#include <QMouseEvent>
#include <QPainter>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>

namespace {

using bench::forma;
using bench::nr;

constexpr int LATURA = 100;
constexpr double PAS = 12;

using bench::Desen;
using bench::repetat;

// 10,000 rectangles on a grid, one of them selected, the canvas shown.
Desen& desen() {
    static Desen* d = bench::desen_nou(
        [](editor::Editor& ed) {
            bench::grila_dreptunghiuri(ed, LATURA, PAS,
                                       [](int i) { return QStringLiteral("F%1").arg(i); });
        },
        [](editor::Editor& ed) { ed.selecteaza({QStringLiteral("F5050")}); },
        [](plansa::Plansa& p) {
            p.z = 1.5;
            p.tx = 40;
            p.ty = 740;
        });
    return *d;
}

void trimite(QWidget* w, QEvent::Type tip, QPointF pos, Qt::MouseButton b, Qt::MouseButtons t) {
    QMouseEvent e(tip, pos, w->mapToGlobal(pos), b, t, {});
    QApplication::sendEvent(w, &e);
}

double ms(std::chrono::steady_clock::time_point a) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - a).count();
}

void BM_TragereDreptunghi(benchmark::State& state) {
    Desen& d = desen();
    plansa::Plansa& p = *d.p;
    p.seteaza_unealta(QStringLiteral("dreptunghi"));
    const QPointF start = p.la_ecran(101, 101);
    trimite(&p, QEvent::MouseButtonPress, start, Qt::LeftButton, Qt::LeftButton);
    int k = 0;
    for (auto _ : state) {
        const double dx = 30 + (k++ % 40);
        const auto a = std::chrono::steady_clock::now();
        trimite(&p, QEvent::MouseMove, start + QPointF(dx, -dx * 0.7), Qt::NoButton,
                Qt::LeftButton);
        state.SetIterationTime(ms(a) / 1000);
    }
    // The moves were a drawing drag, and they snapped.
    state.counters["desen"] = p._trage == QStringLiteral("desen") && p._curent ? 1 : 0;
    // Back to nothing: the release on the press point makes no shape.
    trimite(&p, QEvent::MouseMove, start, Qt::NoButton, Qt::LeftButton);
    p._curent.reset();
    trimite(&p, QEvent::MouseButtonRelease, start, Qt::LeftButton, Qt::NoButton);
    p.seteaza_unealta(QStringLiteral("selectie"));
}
BENCHMARK(BM_TragereDreptunghi)->Unit(benchmark::kMillisecond)->UseManualTime()->Apply(repetat);

// `proaspat`: every paint right after a recalculation, the searches not cached.
void etichete(benchmark::State& state, bool proaspat) {
    Desen& d = desen();
    QImage img(1080, 780, QImage::Format_ARGB32_Premultiplied);
    QPainter q(&img);
    d.p->_distante(q);
    for (auto _ : state) {
        if (proaspat) d.ed.recalculeaza();
        const auto a = std::chrono::steady_clock::now();
        d.p->_distante(q);
        state.SetIterationTime(ms(a) / 1000);
    }
    state.counters["etichete"] = static_cast<double>(d.p->_zone_cote.size());
}
void BM_EticheteDupaRecalcul(benchmark::State& state) {
    etichete(state, true);
}
void BM_EticheteDinCache(benchmark::State& state) {
    etichete(state, false);
}
BENCHMARK(BM_EticheteDupaRecalcul)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(20)
    ->Apply(repetat);
BENCHMARK(BM_EticheteDinCache)->Unit(benchmark::kMillisecond)->UseManualTime()->Apply(repetat);

} // namespace
