// Evaluation of field texts: plain numbers, remembered formulas and new texts.

#include "formule/formule.h"

#include <QHash>
#include <QString>
#include <benchmark/benchmark.h>
#include <vector>

namespace {

double nume(const QString& n) {
    return n == QLatin1String("L") ? 100.0 : 1.0;
}
double atribut(const QString& n, const QString& a) {
    return n == QLatin1String("A") && a == QLatin1String("lat") ? 30.0 : 12.0;
}

void BM_NumarSimplu(benchmark::State& state) {
    std::vector<QString> texte;
    for (int k = 0; k < 1000; ++k)
        texte.push_back(QString::number(k * 0.25));
    size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(formule::evalueaza(texte[i], nume, atribut));
        if (++i == texte.size()) i = 0;
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_NumarSimplu);

void BM_FormulaMemorata(benchmark::State& state) {
    const QString text = QStringLiteral("2*L + A.lat/3 - max(B.sus, 5)");
    for (auto _ : state)
        benchmark::DoNotOptimize(formule::evalueaza(text, nume, atribut));
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_FormulaMemorata);

// The same, with capturing lambdas as a caller writes them.
void BM_FormulaMemorataLambda(benchmark::State& state) {
    const QString text = QStringLiteral("2*L + A.lat/3 - max(B.sus, 5)");
    const QHash<QString, double> variabile = {{"L", 100.0}};
    const QHash<QString, double> cote = {{"A.lat", 30.0}, {"B.sus", 12.0}};
    for (auto _ : state) {
        benchmark::DoNotOptimize(formule::evalueaza(
            text, [&](const QString& n) { return variabile.value(n); },
            [&](const QString& n, const QString& a) {
                return cote.value(n + QLatin1Char('.') + a);
            }));
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_FormulaMemorataLambda);

// The same arithmetic written out by hand through the same callbacks: the
// floor of the remembered formula, measured in the same run.
[[gnu::noinline]] double de_mana(formule::FunctieNume n, formule::FunctieAtribut a) {
    static const QString L = "L", A = "A", lat = "lat", B = "B", sus = "sus";
    const double x = 2 * n(L) + a(A, lat) / 3;
    const double y = a(B, sus);
    return x - (y > 5 ? y : 5);
}

void BM_FormulaScrisaDeMana(benchmark::State& state) {
    for (auto _ : state)
        benchmark::DoNotOptimize(de_mana(nume, atribut));
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_FormulaScrisaDeMana);

// Reading of texts not in the tree memo: more distinct texts than it holds,
// taken in turn, so every one is read again.
void BM_CitireNoua(benchmark::State& state) {
    std::vector<QString> texte;
    for (int k = 0; k < 50000; ++k)
        texte.push_back(QStringLiteral("2*L%1 + A.lat/3 - max(B.sus, %1) * sin(30) // 2").arg(k));
    size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(formule::evalueaza(texte[i], nume, atribut));
        if (++i == texte.size()) i = 0;
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_CitireNoua);

void BM_Redenumeste(benchmark::State& state) {
    const QString text = QStringLiteral("D1.w/2 + D10.w - max(D1.h, L) + D1");
    for (auto _ : state)
        benchmark::DoNotOptimize(
            formule::redenumeste(text, QStringLiteral("D1"), QStringLiteral("D7")));
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_Redenumeste);

} // namespace
