// Node editing in a large drawing: one pointer move of a node drag with its
// glued partners, the search for glued nodes at the press, one pointer move
// of an arc bend. The machine is shared: read the minimum of the repetitions.

#include "editor/editor.h"
#include "formule/formule.h"

#include <QString>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <numbers>
#include <vector>

namespace {

double minim(const std::vector<double>& v) {
    return *std::min_element(v.begin(), v.end());
}

QString f(double v) {
    return formule::fmt(v);
}

constexpr int PUNCTE = 5000;
constexpr int FORME = 10000;
constexpr int TRASE = 20;

// A closed wavy ring of 5,000 points, every tenth segment an arc; 20 lines
// each ending on one of the dragged nodes; rectangles up to 10,000 shapes.
std::unique_ptr<editor::Editor> desen() {
    auto ed = std::make_unique<editor::Editor>();
    PuncteText p;
    for (int k = 0; k < PUNCTE; ++k) {
        const double a = 2 * std::numbers::pi * k / PUNCTE;
        const double r = 400 + 20 * std::sin(40 * a);
        p.append({f(500 + r * std::cos(a)), f(500 + r * std::sin(a)), k % 10 ? "0" : "0.2"});
    }
    model::Campuri c;
    c.seteaza("x", "0");
    c.seteaza("y", "0");
    auto poli = std::make_shared<model::Forma>("P", "polilinie", "CONTUR", c);
    poli->puncte = p;
    poli->inchisa = true;
    editor::Editor::_marime_fireasca(*poli);
    ed->doc->forme.append(poli);
    ed->recalculeaza();
    const std::vector<Punct2> noduri = ed->noduri("P");
    for (int k = 0; k < TRASE; ++k) {
        const Punct2 n = noduri[static_cast<size_t>(k * PUNCTE / TRASE)];
        model::Campuri l;
        l.seteaza("x1", f(n.x));
        l.seteaza("y1", f(n.y));
        l.seteaza("x2", f(n.x + 30));
        l.seteaza("y2", f(n.y + 40));
        ed->doc->forme.append(
            std::make_shared<model::Forma>(QStringLiteral("L%1").arg(k + 1), "linie", "CONTUR", l));
    }
    for (int i = ed->doc->forme.size(); i < FORME; ++i) {
        model::Campuri d;
        d.seteaza("x", f(1000 + (i % 100) * 20.0));
        d.seteaza("y", f((i / 100) * 20.0));
        d.seteaza("w", "10");
        d.seteaza("h", "10");
        ed->doc->forme.append(std::make_shared<model::Forma>(QStringLiteral("D%1").arg(i),
                                                             "dreptunghi", "CONTUR", d));
    }
    ed->recalculeaza();
    (void)ed->stare();
    return ed;
}

std::vector<int> trase() {
    std::vector<int> r;
    for (int k = 0; k < TRASE; ++k)
        r.push_back(k * PUNCTE / TRASE);
    return r;
}

// One pointer move: 20 nodes of the ring and the line ends glued to them.
void BM_MutaNoduri(benchmark::State& st) {
    auto ed = desen();
    editor::NoduriAlese alese{{"P", trase()}};
    for (const auto& [n, ind] : ed->lipite_de("P", trase()))
        alese.seteaza(n, ind);
    if (alese.size() != TRASE + 1) st.SkipWithError("the lines are not glued");
    editor::StartNoduri start;
    for (const auto& [n, ind] : alese)
        start.insert(n, {ed->doc->forma(n)->campuri, ed->doc->forma(n)->puncte});
    int pas = 0;
    for (auto _ : st) {
        benchmark::DoNotOptimize(
            ed->muta_noduri(alese, start, 0.1 * (pas % 100), 0.05 * (pas % 100)));
        ++pas;
    }
}
BENCHMARK(BM_MutaNoduri)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ComputeStatistics("min", minim)
    ->ReportAggregatesOnly(true);

// The same move without the recalculation that ends it: the editor's own
// part, against the pass it waits for (compare within one run).
void BM_MutaNoduriFaraRecalcul(benchmark::State& st) {
    auto ed = desen();
    editor::NoduriAlese alese{{"P", trase()}};
    for (const auto& [n, ind] : ed->lipite_de("P", trase()))
        alese.seteaza(n, ind);
    editor::StartNoduri start;
    for (const auto& [n, ind] : alese)
        start.insert(n, {ed->doc->forma(n)->campuri, ed->doc->forma(n)->puncte});
    int pas = 0;
    for (auto _ : st) {
        for (const auto& [n, ind] : alese)
            benchmark::DoNotOptimize(
                ed->_muta_varfuri(n, ind, start[n], 0.1 * (pas % 100), 0.05 * (pas % 100)));
        ++pas;
    }
}
BENCHMARK(BM_MutaNoduriFaraRecalcul)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ComputeStatistics("min", minim)
    ->ReportAggregatesOnly(true);

// The press: which nodes of the 10,000 shapes are glued to the 20 dragged ones.
void BM_LipiteDe(benchmark::State& st) {
    auto ed = desen();
    const std::vector<int> ind = trase();
    for (auto _ : st)
        benchmark::DoNotOptimize(ed->lipite_de("P", ind));
}
BENCHMARK(BM_LipiteDe)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ComputeStatistics("min", minim)
    ->ReportAggregatesOnly(true);

// One pointer move bending an arc of the ring.
void BM_IndoaieArc(benchmark::State& st) {
    auto ed = desen();
    const PuncteText orig = ed->doc->forma("P")->puncte;
    const Punct2 a = ed->noduri("P")[10];
    ed->_coarda = {};
    int pas = 0;
    for (auto _ : st) {
        benchmark::DoNotOptimize(ed->indoaie_arc("P", 10, a.x + 3, a.y + 0.05 * (pas % 100), orig));
        ++pas;
    }
}
BENCHMARK(BM_IndoaieArc)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ComputeStatistics("min", minim)
    ->ReportAggregatesOnly(true);

// The Fit Curves preview of a 2,000-node closed outline, as the panel asks
// for it on every change of its settings.
void BM_PotrivestePreviz(benchmark::State& st) {
    editor::Editor ed;
    PuncteText p;
    constexpr int N = 2000;
    for (int k = 0; k < N; ++k) {
        const double a = 2 * std::numbers::pi * k / N;
        const double r = 200 + 15 * std::sin(12 * a) + 3 * std::sin(61 * a);
        p.append({f(r * std::cos(a)), f(r * std::sin(a)), "0"});
    }
    auto poli = std::make_shared<model::Forma>("P", "polilinie");
    poli->puncte = p;
    poli->inchisa = true;
    ed.doc->forme.append(poli);
    ed.recalculeaza();
    ed.selecteaza({"P"});
    const QString mod = QString::fromLatin1(st.range(0) ? "bezier" : "arce");
    for (auto _ : st)
        benchmark::DoNotOptimize(ed.potriveste_curbe(mod, 0.1, 45.0, true, std::nullopt, true));
}
BENCHMARK(BM_PotrivestePreviz)
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ComputeStatistics("min", minim)
    ->ReportAggregatesOnly(true);

} // namespace
