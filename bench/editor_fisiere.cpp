// Paste, merge, save and open of large drawings.

#include "editor/editor.h"
#include "model/model.h"

#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

// n rectangles in a row; with `lant` each is placed from the one before it.
void umple(editor::Editor& ed, int n, bool lant = false) {
    for (int i = 1; i <= n; ++i) {
        model::DateForma d;
        d.nume = QStringLiteral("D%1").arg(i);
        d.tip = QStringLiteral("dreptunghi");
        // D1 has no predecessor, so it gets a number even in a chain. D2 becomes D1.dr + 5, that
        // is 0 + 10 + 5 = 15, the same place as the plain 15 * (2 - 1): lant changes how x is
        // obtained, not where the shapes stand.
        d.campuri.seteaza("x", i == 1 || !lant ? QString::number(15 * (i - 1))
                                               : QStringLiteral("D%1.dr + 5").arg(i - 1));
        d.campuri.seteaza("y", "0");
        d.campuri.seteaza("w", "10");
        d.campuri.seteaza("h", "10");
        ed.doc->forme.append(std::make_shared<model::Forma>(std::move(d)));
    }
    ed.recalculeaza();
}

void BM_LipireCopieSelectie(benchmark::State& st) {
    editor::Editor ed;
    umple(ed, 10000);
    QStringList sel;
    for (int i = 1; i <= static_cast<int>(st.range(0)); ++i)
        sel << QStringLiteral("D%1").arg(i);
    ed.selecteaza(sel);
    for (auto _ : st) {
        // This recorded step is what the untimed anuleaza below takes back, so the next copy
        // starts from 10,000 shapes again and not from a growing drawing.
        ed.memoreaza();
        ed.copie_pe_loc();
        st.PauseTiming();
        ed.anuleaza();
        ed.selecteaza(sel);
        st.ResumeTiming();
    }
}
BENCHMARK(BM_LipireCopieSelectie)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond);

void BM_SalvareSiDeschidere(benchmark::State& st) {
    QTemporaryDir dir;
    const QString cale = dir.filePath("a.quilv");
    editor::Editor ed;
    umple(ed, static_cast<int>(st.range(0)), true);
    // A second editor opens the file, so ed keeps the drawing it saves on each turn.
    editor::Editor alt;
    for (auto _ : st) {
        ed.salveaza(cale);
        alt.deschide(cale);
    }
}
BENCHMARK(BM_SalvareSiDeschidere)->Arg(10000)->Unit(benchmark::kMillisecond);

void BM_Contopire(benchmark::State& st) {
    QTemporaryDir dir;
    const QString cale = dir.filePath("a.quilv");
    editor::Editor sursa;
    umple(sursa, static_cast<int>(st.range(0)), true);
    sursa.salveaza(cale);
    editor::Editor ed;
    // The target already holds D1 to D1000, so the imported names clash with it, and the chain's
    // formulas refer to those same names.
    umple(ed, 10000);
    for (auto _ : st) {
        (void)ed.importa(cale);
        st.PauseTiming();
        // No memoreaza call precedes importa, so this undo relies on importa recording its own
        // step.
        ed.anuleaza();
        st.ResumeTiming();
    }
}
BENCHMARK(BM_Contopire)->Arg(1000)->Unit(benchmark::kMillisecond);

} // namespace
