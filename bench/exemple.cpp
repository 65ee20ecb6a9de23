// The guided example's step condition, which the card asks every 400 ms on
// the user-interface thread: a shape filter with values and a formula, and
// the pieces of a layer inside one of 50 sheets. It grows with the drawing
// no faster than its size (40,000 shapes within 4.5x the time of 10,000).

#include "start/exemple.h"
#include "editor/editor.h"
#include "model/model.h"
#include "start/gazda.h"

#include <benchmark/benchmark.h>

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

void BM_Indeplinit(benchmark::State& state) {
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
    for (auto _ : state) {
        da = exemple::indeplinit(cond, g);
        benchmark::DoNotOptimize(da);
    }
    if (!da) state.SkipWithError("the condition should hold");
}
BENCHMARK(BM_Indeplinit)
    ->ArgsProduct({{10000, 40000}, {0, 1, 2}})
    ->ArgNames({"forme", "teste"})
    ->Unit(benchmark::kMillisecond);

} // namespace
