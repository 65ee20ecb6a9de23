// The guided example's step condition, which the card asks every 400 ms on
// the user-interface thread: a shape filter with values and a formula, and
// the pieces of a layer inside one of 50 sheets. It grows with the drawing
// no faster than its size (40,000 shapes within 4.5x the time of 10,000).
// Besides checks one after another: the first check after an edit (a new
// pass, whose results have not been read in order yet), and a check after
// the caches were filled with other data, as painting and events between two
// checks leave them.

#include "start/exemple.h"
#include "editor/editor.h"
#include "model/model.h"
#include "start/gazda.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

class Gazda : public exemple::Gazda {
public:
    editor::Editor ed;
    editor::Editor& editor_ghid() override { return ed; }
    plansa::Plansa* plansa_ghid() override { return nullptr; }
    QDockWidget* doc_ghid(const QString&) override { return nullptr; }
    bara_panouri::BaraPanouri* panouri_ghid() override { return nullptr; }
    QAction* actiune_ghid(const QString&) override { return nullptr; }
    void docher_ghid(const QString&) override {}
};

model::FormaPtr dreptunghi(const QString& nume, const QString& layer, double x, double y,
                           const QString& w, const QString& h) {
    model::DateForma d;
    d.nume = nume;
    d.tip = model::DREPTUNGHI;
    d.layer = layer;
    d.campuri.seteaza(QStringLiteral("x"), QString::number(x));
    d.campuri.seteaza(QStringLiteral("y"), QString::number(y));
    d.campuri.seteaza(QStringLiteral("w"), w);
    d.campuri.seteaza(QStringLiteral("h"), h);
    return std::make_shared<model::Forma>(std::move(d));
}

enum Dupa { UNUL_DUPA_ALTUL, DUPA_O_MODIFICARE, CU_MEMORIA_RECE };

// Other data through every cache level.
void raceste_memoria() {
    static std::vector<char> alte(64 << 20);
    for (size_t i = 0; i < alte.size(); i += 64)
        alte[i] = static_cast<char>(alte[i] + 1);
    benchmark::ClobberMemory();
}

void indeplinit(benchmark::State& state, Dupa dupa) {
    const auto n = static_cast<int>(state.range(0));
    Gazda g;
    g.ed.doc->variabile.append({QStringLiteral("L"), QStringLiteral("600")});
    // 50 sheets side by side; the pieces fill the last one, so every other
    // sheet is given up at its first piece.
    // Names are unique by construction: `adauga` would look them all up again.
    for (int i = 0; i < 50; ++i)
        g.ed.doc->forme.append(dreptunghi(QStringLiteral("P%1").arg(i), QStringLiteral("PLACA"),
                                          i * 3000.0, 0, QStringLiteral("2800"),
                                          QStringLiteral("2070")));
    for (int i = 0; i < n; ++i)
        g.ed.doc->forme.append(dreptunghi(QStringLiteral("D%1").arg(i), QStringLiteral("PIESE"),
                                          49 * 3000.0 + (i % 20) * 120.0, (i / 20 % 30) * 60.0,
                                          i % 2 ? QStringLiteral("L/6") : QStringLiteral("100"),
                                          QStringLiteral("50")));
    g.ed.recalculeaza();
    // Every matching shape required, so the count runs to the last one.
    exemple::Json forme = exemple::Json::parse(R"(
        {"forme": {"tip": "dreptunghi", "val": {"w": 100, "h": 50}, "formula": {"w": "l/"}}})");
    forme["forme"]["min"] = n / 2;
    const exemple::Json in_placa =
        exemple::Json::parse(R"({"in_placa": {"placa": [2800, 2070], "layer": "PIESE"}})");
    // Both, then each alone: which of them grows faster than the drawing.
    const exemple::Json cond = state.range(1) == 0   ? exemple::Json::array({forme, in_placa})
                               : state.range(1) == 1 ? forme
                                                     : in_placa;
    bool da = false;
    const model::FormaPtr mutata = g.ed.doc->forme.last();
    int pas = 0;
    for (auto _ : state) {
        if (dupa != UNUL_DUPA_ALTUL) {
            state.PauseTiming();
            if (dupa == DUPA_O_MODIFICARE) {
                // A piece moved within the sheet.
                mutata->campuri.seteaza(QStringLiteral("y"), QString::number(++pas % 2));
                g.ed.recalculeaza(QSet<QString>{mutata->nume});
            }
            raceste_memoria();
            state.ResumeTiming();
        }
        da = exemple::indeplinit(cond, g);
        benchmark::DoNotOptimize(da);
    }
    if (!da) state.SkipWithError("the condition should hold");
}

void BM_Indeplinit(benchmark::State& state) {
    indeplinit(state, UNUL_DUPA_ALTUL);
}
void BM_IndeplinitDupaOModificare(benchmark::State& state) {
    indeplinit(state, DUPA_O_MODIFICARE);
}
void BM_IndeplinitCuMemoriaRece(benchmark::State& state) {
    indeplinit(state, CU_MEMORIA_RECE);
}

BENCHMARK(BM_Indeplinit)
    ->ArgsProduct({{10000, 40000}, {0, 1, 2}})
    ->ArgNames({"forme", "teste"})
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_IndeplinitDupaOModificare)
    ->ArgsProduct({{10000, 40000}, {0}})
    ->ArgNames({"forme", "teste"})
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_IndeplinitCuMemoriaRece)
    ->ArgsProduct({{10000, 40000}, {0}})
    ->ArgNames({"forme", "teste"})
    ->Unit(benchmark::kMillisecond);

} // namespace
