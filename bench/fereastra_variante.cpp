// The variants dialog's check and preview, first and cached. Bounds: a second
// check of 200 unchanged rows within 0.05x of the first; the preview of a
// cached row within 0.02x of its first call.

#include "editor/editor.h"
#include "fereastra_variante/fereastra_variante.h"

#include <QTableWidget>
#include <benchmark/benchmark.h>

namespace {

// Times the dialog's two operations on one fixed document, each with the cache emptied before
// every call and with it left in place. Every benchmark builds its own host, has umple load the
// document into the host's editor, and only then constructs the dialog on that host. The host's
// title and open requests do nothing.
class Gazda : public fereastra_variante::Gazda {
public:
    editor::Editor e;
    comenzi::Dialoguri d;
    editor::Editor& ed() override { return e; }
    comenzi::Dialoguri& dialoguri() override { return d; }
    void titlu() override {}
    void deschide_variante(const QString&, const std::optional<QString>&) override {}
};

// 300 rectangles sized by L and H, and 200 distinct rows.
void umple(Gazda& g) {
    auto doc = std::make_shared<model::Document>();
    doc->variabile = {{"L", "600"}, {"H", "400"}};
    // Twenty columns 700 apart, fifteen rows 500 apart: i = 25 lands at x 3500, y 500. Even at the
    // largest L below, 699, neighbours do not overlap.
    for (int i = 0; i < 300; ++i)
        doc->adauga(std::make_shared<model::Forma>(
            QStringLiteral("D%1").arg(i + 1), model::DREPTUNGHI, QStringLiteral("CONTUR"),
            model::Campuri{{"x", QString::number(i % 20 * 700)},
                           {"y", QString::number(i / 20 * 500)},
                           {"w", "L"},
                           {"h", "H"}}));
    std::vector<variante::Rand> r;
    for (int i = 0; i < 200; ++i) {
        variante::Rand x;
        x.nume = QStringLiteral("V%1").arg(i);
        // L runs from 500 in V0 to 699 in V199, so no two rows share their values.
        x.val.seteaza("L", QString::number(500 + i));
        r.push_back(x);
    }
    doc->variante = variante::sectiune(r);
    g.e._incarca(doc, std::nullopt);
}

void BM_VerificaPrima(benchmark::State& st) {
    Gazda g;
    umple(g);
    fereastra_variante::DialogVariante dl(g);
    for (auto _ : st) {
        // Emptied inside the loop, so the time includes the clearing.
        dl._cache.clear();
        dl._verifica();
    }
}
BENCHMARK(BM_VerificaPrima)->Unit(benchmark::kMillisecond);

void BM_VerificaDinNou(benchmark::State& st) {
    Gazda g;
    umple(g);
    fereastra_variante::DialogVariante dl(g);
    // No untimed call comes first: whatever the first iteration still has to compute is averaged
    // in.
    for (auto _ : st)
        dl._verifica();
}
BENCHMARK(BM_VerificaDinNou)->Unit(benchmark::kMillisecond);

void BM_ArataPrima(benchmark::State& st) {
    Gazda g;
    umple(g);
    fereastra_variante::DialogVariante dl(g);
    for (auto _ : st) {
        dl._cache.clear();
        dl._arata();
    }
}
BENCHMARK(BM_ArataPrima)->Unit(benchmark::kMillisecond);

void BM_ArataDinNou(benchmark::State& st) {
    Gazda g;
    umple(g);
    fereastra_variante::DialogVariante dl(g);
    for (auto _ : st)
        dl._arata();
}
BENCHMARK(BM_ArataDinNou)->Unit(benchmark::kMillisecond);

} // namespace
