// Node mode and the envelope on a shown canvas: one envelope node move from
// the MouseMove sent to the canvas to its update(), with the share of the
// GEOS simplification; the node overlay of 200 selected polylines; a node
// box released over 10,000 visible polylines.
//
// The machine is shared: compare the minimum of the repetitions.

#include "anvelopa/anvelopa.h"
#include "editor/editor.h"
#include "geometrie/geos.h"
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
#include <cmath>
#include <functional>
#include <memory>

namespace {

using bench::forma;
using bench::nr;

using bench::Desen;
using bench::minim;
using bench::repetat;

// A shown canvas on a drawing, without snapping.
Desen* desen_nou(const std::function<void(editor::Editor&)>& umple) {
    return bench::desen_nou(umple, {}, [](plansa::Plansa& p) { p.prindere = false; });
}

void trimite(QWidget* w, QEvent::Type tip, QPointF pos, Qt::MouseButtons tinute) {
    const Qt::MouseButton b = tip == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent e(tip, pos, w->mapToGlobal(pos), b, tinute, {});
    QApplication::sendEvent(w, &e);
}

double ms_din(std::chrono::steady_clock::time_point a) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - a).count();
}

// 25 rectangles and 25 circles, each nearly the size of the 300 x 200 box
// and stepped inwards, so that together they fill it.
Desen& plin() {
    static Desen* d = desen_nou([](editor::Editor& ed) {
        for (int i = 0; i < 25; ++i) {
            const double k = i * 2.0;
            ed.doc->forme.append(forma(
                QStringLiteral("D%1").arg(i), "dreptunghi",
                {{"x", nr(k)}, {"y", nr(k)}, {"w", nr(300 - 2 * k)}, {"h", nr(200 - 2 * k)}}));
            ed.doc->forme.append(forma(QStringLiteral("C%1").arg(i), "cerc",
                                       {{"cx", "150"}, {"cy", "100"}, {"r", nr(98 - 1.5 * i)}}));
        }
    });
    return *d;
}

void BM_TragereAnvelopa(benchmark::State& state) {
    Desen& d = plin();
    plansa::Plansa& p = *d.p;
    p.z = 3;
    p.tx = 60;
    p.ty = 700;
    QStringList toate;
    for (const model::FormaPtr& f : d.ed.doc->forme)
        toate << f->nume;
    d.ed.selecteaza(toate);
    p.porneste_anvelopa(QStringLiteral("arc"));
    size_t puncte = 0;
    for (const anvelopa::Inel& i : p.anvelopa->inele)
        puncte += anvelopa::_densifica(i.puncte, i.inchis, 1.0).size();
    const Punct2 n5 = p.anvelopa->noduri[5];
    const QPointF start = p.la_ecran(n5.x, n5.y);
    trimite(&p, QEvent::MouseButtonPress, start, Qt::LeftButton);
    std::vector<double> t;
    int k = 0;
    for (auto _ : state) {
        ++k;
        const QPointF unde = start + QPointF((k % 7) * 3.0, -((k % 5) * 4.0));
        const auto a = std::chrono::steady_clock::now();
        trimite(&p, QEvent::MouseMove, unde, Qt::LeftButton);
        t.push_back(ms_din(a));
    }
    trimite(&p, QEvent::MouseButtonRelease, start, Qt::NoButton);

    // The GEOS share: the same rings densified and mapped once, then only
    // their simplification timed.
    const plansa::Plansa::Anvelopa& a = *p.anvelopa;
    std::vector<std::pair<std::vector<Punct2>, bool>> mapate;
    for (const anvelopa::Inel& i : a.inele) {
        std::vector<Punct2> v = anvelopa::_densifica(i.puncte, i.inchis, 1.0);
        for (Punct2& q : v)
            q = anvelopa::mapeaza(a.mod, a.noduri, a.cutie, q.x, q.y);
        mapate.emplace_back(std::move(v), i.inchis);
    }
    std::vector<double> g;
    for (int r = 0; r < 5; ++r) {
        const auto b = std::chrono::steady_clock::now();
        for (const auto& [v, inchis] : mapate) {
            const geos::Geometrie x = inchis ? geos::inel_liniar(v) : geos::linie(v);
            benchmark::DoNotOptimize(geos::simplifica(x.get(), anvelopa::TOL_SIMPLIFICARE));
        }
        g.push_back(ms_din(b));
    }
    p.renunta_anvelopa();
    std::sort(t.begin(), t.end());
    state.counters["puncte"] = static_cast<double>(puncte);
    state.counters["mediana_ms"] = t[t.size() / 2];
    state.counters["geos_ms"] = minim(g);
    state.counters["geos_parte"] = minim(g) / t[t.size() / 2];
}
BENCHMARK(BM_TragereAnvelopa)->Unit(benchmark::kMillisecond)->Apply(repetat);

// 10,000 polylines of 100 points on a 100 x 100 grid, 12 mm apart.
Desen& poliliniile() {
    static Desen* d = desen_nou([](editor::Editor& ed) {
        for (int i = 0; i < 10000; ++i) {
            PuncteText pts;
            for (int k = 0; k < 100; ++k) {
                const double u = 2 * 3.14159265358979 * k / 100;
                pts.append({nr(4 + 4 * std::cos(u)), nr(4 + 4 * std::sin(u)), "0"});
            }
            ed.doc->forme.append(forma(QStringLiteral("P%1").arg(i), "polilinie",
                                       {{"x", nr((i % 100) * 12.0)}, {"y", nr((i / 100) * 12.0)}},
                                       pts));
        }
    });
    return *d;
}

void BM_SuprapunereNoduri(benchmark::State& state) {
    Desen& d = poliliniile();
    plansa::Plansa& p = *d.p;
    p.z = 0.4;
    p.tx = 10;
    p.ty = 770;
    QStringList sel;
    for (int i = 0; i < 200; ++i)
        sel << QStringLiteral("P%1").arg(i);
    d.ed.selecteaza(sel);
    p.seteaza_unealta(QStringLiteral("noduri"));
    p.seteaza_noduri_alese({0, 10, 20});
    QImage img(p.size(), QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        QPainter q(&img);
        q.setRenderHint(QPainter::Antialiasing);
        p._noduri_desen(q);
    }
    p.seteaza_unealta(QStringLiteral("selectie"));
}
BENCHMARK(BM_SuprapunereNoduri)->Unit(benchmark::kMillisecond)->Apply(repetat);

// The release of a node box over a corner of the grid, the press and moves before it.
void BM_ChenarNoduri(benchmark::State& state) {
    Desen& d = poliliniile();
    plansa::Plansa& p = *d.p;
    p.z = 0.5;
    p.tx = 10;
    p.ty = 770;
    d.ed.selecteaza({QStringLiteral("P0")});
    p.seteaza_unealta(QStringLiteral("noduri"));
    const QPointF a = p.la_ecran(-2, -2), b = p.la_ecran(118, 118);
    std::vector<double> t;
    for (auto _ : state) {
        state.PauseTiming();
        d.ed.selecteaza({QStringLiteral("P0")});
        p.seteaza_noduri_alese({});
        trimite(&p, QEvent::MouseButtonPress, a, Qt::LeftButton);
        trimite(&p, QEvent::MouseMove, b, Qt::LeftButton);
        state.ResumeTiming();
        const auto c = std::chrono::steady_clock::now();
        trimite(&p, QEvent::MouseButtonRelease, b, Qt::NoButton);
        t.push_back(ms_din(c));
    }
    std::sort(t.begin(), t.end());
    state.counters["forme"] = static_cast<double>(p._noduri_alese.size());
    state.counters["mediana_ms"] = t[t.size() / 2];
    p.seteaza_unealta(QStringLiteral("selectie"));
}
BENCHMARK(BM_ChenarNoduri)->Unit(benchmark::kMillisecond)->Apply(repetat);

} // namespace
