// The nesting job over a large drawing: gathering the units, and writing a
// result back.
//
// - `unitati` on 2,000 selected pieces in a drawing of 10,000 shapes, beside
//   the pair search it rests on alone (the box tree over the shapes' surfaces
//   and the exact test of each pair whose boxes meet): the bound is 3x.
// - `aplica` of 200 turned and moved units on 2,000 shapes, beside the 400
//   recalculations a write-back step by step makes (one after each turn, one
//   after each move), made after changes of the same reach: units apart are
//   written with one recalculation, so the bound is a fifth of those.
//
// The machine is shared: read the minimum of the repetitions, and compare
// figures within one run only.

#include "comun/forme.h"
#include "editor/editor.h"
#include "geometrie/geos.h"
#include "nesting/nesting.h"

#include <QString>
#include <benchmark/benchmark.h>
#include <memory>

namespace {

using bench::forma;
using bench::nr;

model::FormaPtr dreptunghi(const QString& nume, double x, double y, double w, double h) {
    return forma(nume, QStringLiteral("dreptunghi"),
                 {{"x", nr(x)}, {"y", nr(y)}, {"w", nr(w)}, {"h", nr(h)}});
}

model::FormaPtr cerc(const QString& nume, double cx, double cy, double r) {
    return forma(nume, QStringLiteral("cerc"), {{"cx", nr(cx)}, {"cy", nr(cy)}, {"r", nr(r)}});
}

model::FormaPtr linie(const QString& nume, double x1, double y1, double x2, double y2) {
    return forma(nume, QStringLiteral("linie"),
                 {{"x1", nr(x1)}, {"y1", nr(y1)}, {"x2", nr(x2)}, {"y2", nr(y2)}});
}

struct Desen {
    std::unique_ptr<editor::Editor> ed;
    QStringList piese;                // the selected panels
    std::vector<QStringList> unitati; // a panel with what is drawn on it
};

// `n` panels of 80 x 50 in a grid of 100 x 70 cells, every tenth one pushed
// into its neighbour; on each two holes and a groove line, and beside it a
// loose mark (a small square in the gap, touching nothing). Five shapes per
// panel.
Desen desen(int n) {
    Desen d;
    d.ed = std::make_unique<editor::Editor>();
    auto& forme = d.ed->doc->forme;
    for (int i = 0; i < n; ++i) {
        const double x = (i % 50) * 100.0 + (i % 10 == 9 ? -25.0 : 0.0);
        const double y = (i / 50) * 70.0;
        const QString p = QStringLiteral("P%1").arg(i + 1);
        forme.append(dreptunghi(p, x, y, 80, 50));
        forme.append(cerc(QStringLiteral("G%1a").arg(i + 1), x + 15, y + 25, 5));
        forme.append(cerc(QStringLiteral("G%1b").arg(i + 1), x + 65, y + 25, 5));
        forme.append(linie(QStringLiteral("L%1").arg(i + 1), x + 10, y + 40, x + 70, y + 40));
        forme.append(dreptunghi(QStringLiteral("M%1").arg(i + 1), x + 88, y + 58, 4, 4));
        d.piese.append(p);
        d.unitati.push_back({p, QStringLiteral("G%1a").arg(i + 1),
                             QStringLiteral("G%1b").arg(i + 1), QStringLiteral("L%1").arg(i + 1)});
    }
    d.ed->recalculeaza();
    return d;
}

void BM_unitati(benchmark::State& state) {
    const Desen d = desen(static_cast<int>(state.range(0)));
    size_t n = 0;
    for (auto _ : state) {
        const auto u = nesting::unitati(*d.ed, d.piese);
        n = u.size();
        benchmark::DoNotOptimize(n);
    }
    state.counters["forme"] = static_cast<double>(d.ed->doc->forme.size());
    state.counters["unitati"] = static_cast<double>(n);
}

// The pair search alone: the surfaces are made beforehand; the tree over
// their boxes is built, each selected panel's box asks it, and every pair
// whose boxes meet gets the exact interior test.
void BM_unitati_perechi(benchmark::State& state) {
    const Desen d = desen(static_cast<int>(state.range(0)));
    std::vector<geos::Geometrie> s;
    std::vector<geos::Anvelopa> cutii;
    std::vector<bool> aleasa;
    for (const model::FormaPtr& f : d.ed->doc->forme) {
        s.push_back(nesting::_suprafata_sau_cutie(*d.ed, *f));
        cutii.push_back(geos::anvelopa(s.back().get()));
        aleasa.push_back(f->nume.startsWith('P'));
    }
    size_t perechi = 0;
    for (auto _ : state) {
        geos::ArboreSTR arbore;
        for (size_t i = 0; i < s.size(); ++i)
            arbore.adauga(cutii[i], i);
        perechi = 0;
        for (size_t i = 0; i < s.size(); ++i) {
            if (!aleasa[i]) continue;
            arbore.cauta(cutii[i], [&](size_t j) {
                if (j != i && nesting::_se_suprapun(s[i].get(), s[j].get())) ++perechi;
            });
        }
        benchmark::DoNotOptimize(perechi);
    }
    state.counters["perechi"] = static_cast<double>(perechi);
}

// Every one of 10,000 shapes selected: the gathering must stay near-linear.
void BM_unitati_toate(benchmark::State& state) {
    const Desen d = desen(2000);
    QStringList toate;
    for (const model::FormaPtr& f : d.ed->doc->forme)
        toate.append(f->nume);
    for (auto _ : state)
        benchmark::DoNotOptimize(nesting::unitati(*d.ed, toate).size());
}

// 200 units of four shapes (panels of 500 shapes drawn), each turned a
// quarter and moved.
constexpr int UNITATI_APLICA = 200;
constexpr int PANOURI_APLICA = 500;

DictOrdonat<int, nesting::Plasare> plasari() {
    DictOrdonat<int, nesting::Plasare> r;
    for (int i = 0; i < UNITATI_APLICA; ++i) {
        nesting::Plasare p;
        p.unghi = 90.0;
        p.dx = 6000.0 + i * 60.0;
        p.dy = 100.0;
        r[i] = p;
    }
    return r;
}

void BM_aplica(benchmark::State& state) {
    const auto pl = plasari();
    for (auto _ : state) {
        state.PauseTiming();
        Desen d = desen(PANOURI_APLICA);
        d.unitati.resize(UNITATI_APLICA);
        state.ResumeTiming();
        benchmark::DoNotOptimize(nesting::aplica(*d.ed, d.unitati, pl).size());
        state.PauseTiming();
        d.ed.reset();
        state.ResumeTiming();
    }
    state.counters["forme"] = PANOURI_APLICA * 5;
}

// The unit's four shapes drawn again at (x, y).
std::vector<model::FormaPtr> unitate_la(int i, double x, double y) {
    return {dreptunghi(QStringLiteral("P%1").arg(i + 1), x, y, 80, 50),
            cerc(QStringLiteral("G%1a").arg(i + 1), x + 15, y + 25, 5),
            cerc(QStringLiteral("G%1b").arg(i + 1), x + 65, y + 25, 5),
            linie(QStringLiteral("L%1").arg(i + 1), x + 10, y + 40, x + 70, y + 40)};
}

// The recalculations alone, after changes of the same reach made directly:
// the unit's shapes replaced and a partial recalculation of them (after the
// turn), replaced again and a whole one (after the move), 200 times.
void BM_aplica_recalculari(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        Desen d = desen(PANOURI_APLICA);
        std::vector<std::vector<model::FormaPtr>> intoarse, mutate;
        for (int i = 0; i < UNITATI_APLICA; ++i) {
            const double x = (i % 50) * 100.0 + (i % 10 == 9 ? -25.0 : 0.0);
            intoarse.push_back(unitate_la(i, x + 0.5, (i / 50) * 70.0));
            mutate.push_back(unitate_la(i, 6000.0 + i * 60.0, 100.0));
        }
        const auto inlocuieste = [&d](const std::vector<model::FormaPtr>& noi) {
            const auto& index = d.ed->doc->forme.index_nume();
            std::vector<std::pair<qsizetype, model::FormaPtr>> r;
            for (const model::FormaPtr& f : noi)
                r.emplace_back(index.value(f->nume), f);
            for (auto& [k, f] : r)
                d.ed->doc->forme.replace(k, f);
        };
        state.ResumeTiming();
        for (int i = 0; i < UNITATI_APLICA; ++i) {
            const QStringList& u = d.unitati[static_cast<size_t>(i)];
            inlocuieste(intoarse[static_cast<size_t>(i)]);
            d.ed->recalculeaza(QSet<QString>(u.begin(), u.end()), false);
            inlocuieste(mutate[static_cast<size_t>(i)]);
            d.ed->recalculeaza();
        }
        benchmark::DoNotOptimize(d.ed->calc->cutii.size());
        state.PauseTiming();
        d.ed.reset();
        state.ResumeTiming();
    }
}

} // namespace

BENCHMARK(BM_unitati)->Arg(2000)->Unit(benchmark::kMillisecond)->Repetitions(3);
BENCHMARK(BM_unitati_perechi)->Arg(2000)->Unit(benchmark::kMillisecond)->Repetitions(3);
BENCHMARK(BM_unitati_toate)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_aplica)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3);
BENCHMARK(BM_aplica_recalculari)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3);
