// The data panels refresh on every `schimbat`, and a drag emits one per mouse
// move: the three panels' refresh over a large drawing after a move (no row
// changes), against the 4 ms a drag step may take; and the objects list
// showing a selection of 5,000 shapes, as one run of rows and as 5,000 runs.

#include "panouri/panouri.h"
#include "editor/editor.h"
#include "model/model.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QWidget>
#include <benchmark/benchmark.h>
#include <memory>

namespace {

constexpr int FORME = 10000;
constexpr int LAYERE = 20;
constexpr int VARIABILE = 50;

struct Desen {
    editor::Editor ed;
    QWidget fereastra;
    panouri::PanouLayere* layere;
    panouri::PanouVariabile* variabile;
    panouri::PanouObiecte* obiecte;

    Desen() {
        model::Document& d = *ed.doc;
        for (int i = 1; i < LAYERE; ++i)
            d.asigura_layer(QStringLiteral("L%1").arg(i));
        for (int i = 0; i < VARIABILE; ++i)
            d.variabile.append({QStringLiteral("v%1").arg(i),
                                i % 2 ? QStringLiteral("v%1 * 2").arg(i - 1) : QString::number(i)});
        for (int i = 0; i < FORME; ++i) {
            model::DateForma f;
            f.nume = QStringLiteral("D%1").arg(i);
            f.tip = QStringLiteral("dreptunghi");
            // Shapes come in runs on one layer, as drawings are made.
            f.layer = d.layere[(i / 50) % LAYERE].nume;
            f.campuri.seteaza("x", QString::number((i % 100) * 30));
            f.campuri.seteaza("y", QString::number((i / 100) * 30));
            f.campuri.seteaza("w", QStringLiteral("20"));
            f.campuri.seteaza("h", QStringLiteral("v%1").arg(i % VARIABILE));
            d.forme.append(std::make_shared<model::Forma>(std::move(f)));
        }
        auto* lay = new QHBoxLayout(&fereastra);
        layere = new panouri::PanouLayere(ed);
        variabile = new panouri::PanouVariabile(ed);
        obiecte = new panouri::PanouObiecte(ed);
        lay->addWidget(layere);
        lay->addWidget(variabile);
        lay->addWidget(obiecte);
        fereastra.resize(1200, 700);
        fereastra.show();
        ed.recalculeaza();
        ed.selecteaza({QStringLiteral("D5000")});
        QApplication::processEvents();
    }
};

// One `schimbat` after a shape moved: the layers table is rebuilt, the
// variables' computed column replaced, the objects list compared and kept.
void BM_ReimprospatareDupaMutare(benchmark::State& state) {
    Desen d;
    d.ed.muta_cu(5, 0);
    for (auto _ : state)
        Q_EMIT d.ed.schimbat();
    state.counters["forme"] = FORME;
}
BENCHMARK(BM_ReimprospatareDupaMutare)->Unit(benchmark::kMicrosecond);

// The same with the event loop's turn that follows: the deferred column
// sizing and the repainting of the three shown panels.
void BM_ReimprospatareSiPictare(benchmark::State& state) {
    Desen d;
    d.ed.muta_cu(5, 0);
    for (auto _ : state) {
        Q_EMIT d.ed.schimbat();
        QCoreApplication::processEvents();
    }
}
BENCHMARK(BM_ReimprospatareSiPictare)->Unit(benchmark::kMicrosecond);
// Each panel alone, to see where the time goes.
void BM_ReimprospatarePanou(benchmark::State& state) {
    Desen d;
    for (auto _ : state) {
        switch (state.range(0)) {
        case 0:
            d.layere->reimprospateaza();
            break;
        case 1:
            d.variabile->reimprospateaza();
            break;
        default:
            d.obiecte->reimprospateaza();
            break;
        }
    }
    state.SetLabel(state.range(0) == 0 ? "layers" : state.range(0) == 1 ? "variables" : "objects");
}
BENCHMARK(BM_ReimprospatarePanou)->DenseRange(0, 2)->Unit(benchmark::kMicrosecond);

// Showing 5,000 selected shapes: alternately two selections, so that every
// iteration shows a new one. Range 1: one run of rows; 2: every other row.
void BM_ArataSelectia5000(benchmark::State& state) {
    Desen d;
    const int pas = static_cast<int>(state.range(0));
    QStringList a, b;
    for (int i = 0; i < 5000; ++i) {
        a.append(QStringLiteral("D%1").arg(pas == 1 ? i : 2 * i));
        b.append(QStringLiteral("D%1").arg(pas == 1 ? i + 5000 : 2 * i + 1));
    }
    bool care = false;
    for (auto _ : state) {
        d.ed.selectie = (care = !care) ? a : b;
        d.obiecte->_arata_selectia();
    }
    state.SetLabel(pas == 1 ? "one run" : "5000 runs");
}
BENCHMARK(BM_ArataSelectia5000)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

} // namespace
