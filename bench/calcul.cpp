// Recalculation passes: a full pass, the pass after a small move, chains of
// locked shapes, and the outlines of a large array multiplication.

#include "calcul/calcul.h"
#include "calcul/calcul_paralel.h"
#include "model/model.h"

#include "comun/forme.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <random>
#include <utility>

namespace {

using bench::forma;
using bench::nr;

// 10,000 shapes of every kind; one in two hundred is driven by a formula or a lock.
std::unique_ptr<model::Document> desen(int n) {
    auto doc = std::make_unique<model::Document>();
    doc->variabile.append({QStringLiteral("L"), QStringLiteral("600")});
    // The fixed seed gives the same positions on every call, so the benchmarks that build this
    // drawing at one size compare like with like.
    std::mt19937 rng(7);
    std::uniform_real_distribution<double> poz(0, 5000);
    for (int i = 0; i < n; ++i) {
        const QString nume = QStringLiteral("F%1").arg(i);
        const double x = std::round(poz(rng)), y = std::round(poz(rng));
        model::FormaPtr f;
        // The remainder deals out seven kinds in turn, in nearly equal shares whatever n is.
        switch (i % 7) {
        case 0:
            f = forma(nume, "dreptunghi", {{"x", nr(x)}, {"y", nr(y)}, {"w", "40"}, {"h", "20"}});
            break;
        case 1:
            f = forma(nume, "cerc", {{"cx", nr(x)}, {"cy", nr(y)}, {"r", "12"}});
            break;
        case 2:
            f = forma(nume, "linie",
                      {{"x1", nr(x)}, {"y1", nr(y)}, {"x2", nr(x + 30)}, {"y2", nr(y + 9)}});
            break;
        case 3:
            f = forma(nume, "arc",
                      {{"cx", nr(x)}, {"cy", nr(y)}, {"r", "15"}, {"a1", "10"}, {"a2", "200"}});
            break;
        case 4:
            f = forma(nume, "polilinie", {{"x", nr(x)}, {"y", nr(y)}},
                      {{"0", "0", "0"},
                       {"30", "0", "0.4"},
                       {"30", "20", "0"},
                       {"10", "25", "0"},
                       {"0", "15", "0"}});
            break;
        case 5: {
            f = forma(nume, "text", {{"x", nr(x)}, {"y", nr(y)}, {"h", "5"}});
            f->text = QStringLiteral("part %1").arg(i);
            break;
        }
        default:
            f = forma(nume, "cota",
                      {{"x1", nr(x)},
                       {"y1", nr(y)},
                       {"x2", nr(x + 50)},
                       {"y2", nr(y)},
                       {"d", "8"},
                       {"ht", "3.5"}});
            break;
        }
        // Picks 199, 399, 599 and so on, which makes 50 driven shapes in 10,000. Those at 399,
        // 799, ... get a lock and the others a formula, 25 of each. A lock names the shape just
        // before it, which is never a driven one, so no chains form here.
        if (i % 200 == 199) {
            if (i % 400 == 399) {
                f->cote.seteaza("st",
                                model::CotaBlocata{QStringLiteral("F%1").arg(i - 1),
                                                   QStringLiteral("dr"), QStringLiteral("5")});
            } else if (f->tip == "dreptunghi" || f->tip == "polilinie" || f->tip == "text") {
                // These three kinds have an `x` field to carry the formula: F599, a polyline, gets
                // L / 2 + 599, which is 899 with L at 600.
                f->campuri.seteaza("x", QStringLiteral("L / 2 + %1").arg(i));
            } else {
                // The other kinds are placed by cx or x1, so the formula goes into `nx` instead:
                // F199, an arc, gets 600 / 300 = 2.
                f->campuri.seteaza("nx", QStringLiteral("L / 300"));
            }
        }
        doc->forme.append(f);
    }
    return doc;
}

void BM_TrecereCompleta(benchmark::State& st) {
    auto doc = desen(static_cast<int>(st.range(0)));
    for (auto _ : st) {
        // Built and destroyed within the round, so the time includes freeing the results on this
        // thread.
        calcul::Calcul c(*doc);
        benchmark::DoNotOptimize(c.val.size());
    }
    st.SetItemsProcessed(st.iterations() * st.range(0));
}
BENCHMARK(BM_TrecereCompleta)->Arg(10000)->Unit(benchmark::kMillisecond);

// The same pass on the calling thread alone, for the ratio within one run.
void BM_TrecereCompletaUnFir(benchmark::State& st) {
    auto doc = desen(static_cast<int>(st.range(0)));
    // The threshold outlives this function, so it is kept here and put back after the loop;
    // otherwise the benchmarks run later would also stay on one thread.
    const qsizetype prag = calcul::prag_paralel();
    calcul::seteaza_prag_paralel(0);
    for (auto _ : st) {
        calcul::Calcul c(*doc);
        benchmark::DoNotOptimize(c.val.size());
    }
    calcul::seteaza_prag_paralel(prag);
    st.SetItemsProcessed(st.iterations() * st.range(0));
}
BENCHMARK(BM_TrecereCompletaUnFir)->Arg(10000)->Unit(benchmark::kMillisecond);

// The same pass freed as the editor frees a replaced one, off the caller's thread.
void BM_TrecereCompletaEliberataDeparte(benchmark::State& st) {
    auto doc = desen(static_cast<int>(st.range(0)));
    for (auto _ : st) {
        // Held by a unique_ptr because its ownership is handed over below; what remains in the
        // round is the pass and the handover.
        auto c = std::make_unique<calcul::Calcul>(*doc);
        benchmark::DoNotOptimize(c->val.size());
        calcul::elibereaza(std::move(c));
    }
    st.SetItemsProcessed(st.iterations() * st.range(0));
}
BENCHMARK(BM_TrecereCompletaEliberataDeparte)->Arg(10000)->Unit(benchmark::kMillisecond);

// The pass after a drag moved 50 shapes, the editor naming them.
void BM_TrecereDupaMutare(benchmark::State& st) {
    auto doc = desen(10000);
    auto prev = std::make_unique<calcul::Calcul>(*doc);
    // Steps of 197 spread the 50 shapes over the list, from 0 to 9653, with no repeats. As 197
    // leaves 1 when divided by 7, they also run through all seven kinds.
    QList<model::FormaPtr> mutate;
    for (int i = 0; i < 50; ++i)
        mutate.append(doc->forme.at(i * 197 % 10000));
    // The pass is told of edits by name, so this set must hold every shape the loop below changes.
    QSet<QString> schimbate;
    for (const auto& f : mutate)
        schimbate.insert(f->nume);
    double pas = 1;
    for (auto _ : st) {
        // Each kind has only some of these fields and the missing ones are skipped; a line moves
        // both x1 and x2, so it keeps its length. A field that holds a formula is not a plain
        // number and stays as it is.
        for (const auto& f : mutate)
            for (const auto& k : {"x", "cx", "x1", "x2"})
                if (auto* t = f->campuri.gaseste(QString::fromLatin1(k)))
                    if (auto v = formule::numar_simplu(*t)) *t = nr(*v + pas);
        // Alternates +1 and -1, so an x of 100 goes to 101 and back, and the drawing does not
        // drift however many rounds run.
        pas = -pas;
        // Reads the previous pass while it is built, so `prev` may be replaced only after this
        // line.
        auto urm = std::make_unique<calcul::Calcul>(*doc, prev.get(), schimbate);
        if (st.range(0))
            calcul::elibereaza(std::exchange(prev, std::move(urm)));
        else
            prev = std::move(urm);
        benchmark::DoNotOptimize(prev->val.size());
    }
}
// 0: the previous pass freed in the loop; 1: freed as the editor frees it.
BENCHMARK(BM_TrecereDupaMutare)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The pass after one shape came or went, the list changed under the shapes
// the previous pass holds results of.
void BM_TrecereDupaAdaugare(benchmark::State& st) {
    const int n = static_cast<int>(st.range(0));
    auto doc = desen(n);
    auto prev = std::make_unique<calcul::Calcul>(*doc);
    // One shape kept alive here goes in and out of the list, so odd rounds add it and even rounds
    // remove it.
    const model::FormaPtr noua = forma(QStringLiteral("NOU"), "dreptunghi", {{"w", "3"}});
    for (auto _ : st) {
        if (doc->forme.contains(noua))
            doc->forme.removeOne(noua);
        else
            doc->forme.append(noua);
        // The name is passed in both cases, also when the shape has just left the list.
        auto urm = std::make_unique<calcul::Calcul>(*doc, prev.get(), QSet<QString>{noua->nume});
        calcul::elibereaza(std::exchange(prev, std::move(urm)));
        benchmark::DoNotOptimize(prev->val.size());
    }
}
BENCHMARK(BM_TrecereDupaAdaugare)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

// Shape i locked to shape i - 1; the first follows a variable that changes.
void BM_Lant(benchmark::State& st) {
    const int n = static_cast<int>(st.range(0));
    const bool invers = st.range(1) != 0;
    model::Document doc;
    doc.variabile.append({QStringLiteral("a"), QStringLiteral("0")});
    QList<model::FormaPtr> l;
    l.append(forma("C0", "dreptunghi", {{"x", "a"}, {"w", "2"}, {"h", "1"}}));
    for (int i = 1; i < n; ++i) {
        auto f = forma(QStringLiteral("C%1").arg(i), "dreptunghi", {{"w", "1"}, {"h", "1"}});
        f->cote.seteaza("st", model::CotaBlocata{QStringLiteral("C%1").arg(i - 1),
                                                 QStringLiteral("dr"), QStringLiteral("1")});
        l.append(f);
    }
    // Locks refer to names, so reversing the list leaves the chain intact but puts every shape
    // ahead of the one it depends on, with C0 last.
    if (invers) std::reverse(l.begin(), l.end());
    for (const auto& f : l)
        doc.forme.append(f);
    auto prev = std::make_unique<calcul::Calcul>(doc);
    int k = 0;
    for (auto _ : st) {
        // Gives 1, 0, 1, ...; the first pass saw 0, so the value differs in every round and the
        // change has to travel from C0 through all n links.
        doc.variabile[0].formula = nr(++k % 2);
        // The set is empty because no shape was edited: only the variable differs from the
        // previous pass.
        auto urm = std::make_unique<calcul::Calcul>(doc, prev.get(), QSet<QString>{});
        prev = std::move(urm);
        benchmark::DoNotOptimize(prev->val.size());
    }
    st.SetItemsProcessed(st.iterations() * n);
}
BENCHMARK(BM_Lant)
    ->ArgsProduct({{1000, 5000, 20000}, {0, 1}})
    ->ArgNames({"forme", "invers"})
    ->Unit(benchmark::kMillisecond);

void BM_ContururiMultiplicare(benchmark::State& st) {
    model::Document doc;
    // One rectangle repeated 1000 x 1000 times stands for a million outlines; at pitches of 5 and
    // 4 the 4 x 3 copies lie 1 apart.
    doc.forme.append(
        forma("R", "dreptunghi",
              {{"w", "4"}, {"h", "3"}, {"nx", "1000"}, {"ny", "1000"}, {"px", "5"}, {"py", "4"}}));
    // Built once outside the loop, so the rounds time the outlines and not the recalculation.
    calcul::Calcul c(doc);
    size_t octeti = 0;
    for (auto _ : st) {
        const auto r = c.contururi(*doc.forme.first());
        // Starts afresh each round, so the counter reports one result and not a running total.
        // Capacity is counted instead of size because it is the memory the points actually hold.
        octeti = r.size() * sizeof(calcul::Contur);
        for (const auto& k : r)
            octeti += k.puncte.capacity() * sizeof(Punct2);
        benchmark::DoNotOptimize(r.data());
    }
    st.counters["octeti"] = static_cast<double>(octeti);
}
BENCHMARK(BM_ContururiMultiplicare)->Unit(benchmark::kMillisecond);

} // namespace
