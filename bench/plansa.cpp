// The canvas on large drawings: nearby-shape queries and object snapping at
// a working zoom and zoomed out, the box index after a refresh, the full
// refresh against the fast path after one shape moved, and the axis
// snapping of a dragged side.
//
// The machine is shared: compare the minimum of the repetitions, and ratios
// within one run of this program.

#include "plansa/plansa.h"
#include "editor/editor.h"
#include "model/model.h"

#include "comun/forme.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <random>

namespace {

// 10 px hold a few shapes at the working zoom, a few hundred zoomed out.
constexpr double ZOOM_LUCRU = 1.5;
constexpr double ZOOM_DEPARTE = 0.1;
constexpr double PAS = 12; // grid pitch of the drawing, millimetres

using bench::forma;
using bench::nr;

struct Desen {
    editor::Editor ed;
    std::unique_ptr<plansa::Plansa> p;
    std::vector<Punct2> pozitii;
    double latura = 0;
};

// n shapes on a grid: rectangles, circles and polylines, one in fifty an
// array of 3 x 2 copies.
Desen& desen(int n) {
    static std::map<int, std::unique_ptr<Desen>> gata;
    auto& d = gata[n];
    if (d) return *d;
    d = std::make_unique<Desen>();
    const int coloane = static_cast<int>(std::ceil(std::sqrt(n)));
    d->latura = coloane * PAS;
    std::mt19937 rng(11);
    std::uniform_real_distribution<double> joc(0, 2);
    for (int i = 0; i < n; ++i) {
        const QString nume = QStringLiteral("F%1").arg(i);
        const double x = (i % coloane) * PAS + std::round(joc(rng)),
                     y = (i / coloane) * PAS + std::round(joc(rng));
        model::FormaPtr f;
        switch (i % 3) {
        case 0:
            f = forma(nume, "dreptunghi", {{"x", nr(x)}, {"y", nr(y)}, {"w", "8"}, {"h", "5"}});
            break;
        case 1:
            f = forma(nume, "cerc", {{"cx", nr(x + 4)}, {"cy", nr(y + 4)}, {"r", "4"}});
            break;
        default:
            f = forma(nume, "polilinie", {{"x", nr(x)}, {"y", nr(y)}, {"w", "9"}, {"h", "8"}},
                      {{"0", "0", "0"},
                       {"9", "0", "0.4"},
                       {"9", "6", "0"},
                       {"3", "8", "0"},
                       {"0", "5", "0"}});
        }
        if (i % 50 == 7) {
            f->campuri.seteaza("nx", "3");
            f->campuri.seteaza("ny", "2");
            f->campuri.seteaza("px", "4");
            f->campuri.seteaza("py", "3");
        }
        d->ed.doc->forme.append(f);
    }
    d->ed.doc->asigura_layer(QStringLiteral("CONTUR"));
    d->ed.recalculeaza();
    d->p = std::make_unique<plansa::Plansa>(d->ed);
    d->p->resize(1080, 780);
    d->p->_dupa_recalcul();
    std::uniform_real_distribution<double> poz(0, d->latura);
    for (int k = 0; k < 512; ++k)
        d->pozitii.push_back({poz(rng), poz(rng)});
    return *d;
}

double minim(const std::vector<double>& v) {
    return *std::min_element(v.begin(), v.end());
}

void repetat(benchmark::internal::Benchmark* b) {
    b->Repetitions(5)->ComputeStatistics("min", minim)->DisplayAggregatesOnly(true);
}

// The snap data near every cursor position is complete before timing.
plansa::Plansa& pregatit(Desen& d, double z) {
    plansa::Plansa& p = *d.p;
    p.z = z;
    const double tol = plansa::PRINDERE_PX / z;
    for (const Punct2& q : d.pozitii)
        p._forme_langa(q.x, q.y, tol);
    return p;
}

void BM_FormeLanga(benchmark::State& state) {
    Desen& d = desen(static_cast<int>(state.range(0)));
    const double z = state.range(1) ? ZOOM_DEPARTE : ZOOM_LUCRU;
    plansa::Plansa& p = pregatit(d, z);
    const double tol = plansa::PRINDERE_PX / z;
    size_t k = 0, gasite = 0;
    for (auto _ : state) {
        const Punct2& q = d.pozitii[k++ % d.pozitii.size()];
        auto r = p._forme_langa(q.x, q.y, tol);
        gasite += r.size();
        benchmark::DoNotOptimize(r);
    }
    state.counters["forme"] = static_cast<double>(gasite) / static_cast<double>(k);
}
BENCHMARK(BM_FormeLanga)
    ->ArgsProduct({{10000, 100000}, {0, 1}})
    ->ArgNames({"forme", "departe"})
    ->Unit(benchmark::kMicrosecond)
    ->Apply(repetat);

void BM_Prinde(benchmark::State& state) {
    Desen& d = desen(static_cast<int>(state.range(0)));
    const double z = state.range(1) ? ZOOM_DEPARTE : ZOOM_LUCRU;
    plansa::Plansa& p = pregatit(d, z);
    const std::optional<Punct2> ref = Punct2{d.latura / 2, d.latura / 2};
    size_t k = 0;
    for (auto _ : state) {
        const Punct2& q = d.pozitii[k++ % d.pozitii.size()];
        benchmark::DoNotOptimize(p.prinde(p.la_ecran(q.x, q.y), {}, ref));
    }
}
BENCHMARK(BM_Prinde)
    ->ArgsProduct({{10000, 100000}, {0, 1}})
    ->ArgNames({"forme", "departe"})
    ->Unit(benchmark::kMicrosecond)
    ->Apply(repetat);

void BM_IndexDupaReimprospatare(benchmark::State& state) {
    plansa::Plansa& p = *desen(static_cast<int>(state.range(0))).p;
    for (auto _ : state) {
        p._idx.reset();
        benchmark::DoNotOptimize(&p._index());
    }
}
BENCHMARK(BM_IndexDupaReimprospatare)
    ->Arg(10000)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond)
    ->Apply(repetat);

// One shape moves; the canvas refreshes from that pass, by the fast path or
// (told it saw another pass) by the full one.
void reimprospatare(benchmark::State& state, bool rapid) {
    Desen& d = desen(static_cast<int>(state.range(0)));
    plansa::Plansa& p = *d.p;
    QObject::disconnect(&d.ed, &editor::Editor::schimbat, &p, &plansa::Plansa::_dupa_recalcul);
    // The moved shape is selected, as in a drag: it is drawn in front.
    d.ed.selectie = state.range(1) ? QStringList{QStringLiteral("F3")} : QStringList{};
    model::Forma& f = *d.ed.doc->forma(QStringLiteral("F3"));
    int k = 0;
    for (auto _ : state) {
        state.PauseTiming();
        f.campuri.seteaza(QStringLiteral("x"), nr(36 + (++k % 2)));
        d.ed.recalculeaza(QSet<QString>{f.nume});
        if (!rapid) p._calc_vazut = -1;
        state.ResumeTiming();
        p._dupa_recalcul();
    }
    d.ed.selectie.clear();
    QObject::connect(&d.ed, &editor::Editor::schimbat, &p, &plansa::Plansa::_dupa_recalcul);
}
void BM_ReimprospatareRapida(benchmark::State& state) {
    reimprospatare(state, true);
}
void BM_ReimprospatareCompleta(benchmark::State& state) {
    reimprospatare(state, false);
}
BENCHMARK(BM_ReimprospatareRapida)
    ->ArgsProduct({{10000, 100000}, {0, 1}})
    ->ArgNames({"forme", "selectata"})
    ->Unit(benchmark::kMillisecond)
    ->Apply(repetat);
BENCHMARK(BM_ReimprospatareCompleta)
    ->ArgsProduct({{10000, 100000}, {0, 1}})
    ->ArgNames({"forme", "selectata"})
    ->Unit(benchmark::kMillisecond)
    ->Apply(repetat);

// The first call completes every deferred entry of a freshly refreshed canvas.
void BM_PrindePeAxaPrima(benchmark::State& state) {
    Desen& d = desen(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        state.PauseTiming();
        auto q = std::make_unique<plansa::Plansa>(d.ed);
        q->_dupa_recalcul();
        state.ResumeTiming();
        benchmark::DoNotOptimize(q->_prinde_pe_axa(d.latura / 3, QStringLiteral("x"), {}));
        state.PauseTiming();
        q.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_PrindePeAxaPrima)
    ->Arg(10000)
    ->Arg(100000)
    ->Iterations(1)
    ->Repetitions(3)
    ->ComputeStatistics("min", minim)
    ->DisplayAggregatesOnly(true)
    ->Unit(benchmark::kMillisecond);

void BM_PrindePeAxa(benchmark::State& state) {
    Desen& d = desen(static_cast<int>(state.range(0)));
    plansa::Plansa& p = *d.p;
    p.z = ZOOM_LUCRU;
    p._prinde_pe_axa(0, QStringLiteral("x"), {});
    const QSet<QString> exclude{QStringLiteral("F0")};
    size_t k = 0;
    for (auto _ : state) {
        const Punct2& q = d.pozitii[k++ % d.pozitii.size()];
        benchmark::DoNotOptimize(
            p._prinde_pe_axa(q.x, k % 2 ? QStringLiteral("x") : QStringLiteral("y"), exclude));
    }
}
BENCHMARK(BM_PrindePeAxa)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Apply(repetat);

} // namespace
