// What the calls recorded with every error cost: an error of ours raised and
// caught through a few frames, against a plain exception through the same
// frames, and the formula errors that a recalculation meets on the way.

#include "baza/eroare.h"
#include "formule/formule.h"

#include <QString>
#include <benchmark/benchmark.h>
#include <stdexcept>

namespace {

template <class E> [[gnu::noinline]] int adanc(int n) {
    if (n == 0) {
        if constexpr (std::is_same_v<E, Eroare>)
            throw Eroare(QStringLiteral("division by zero"));
        else
            throw std::runtime_error("division by zero");
    }
    return adanc<E>(n - 1) + 1;
}

template <class E> void BM_Aruncata(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    for (auto _ : state) {
        try {
            benchmark::DoNotOptimize(adanc<E>(n));
        } catch (const std::exception& e) {
            benchmark::DoNotOptimize(e.what());
        }
    }
}
// The calls alone.
void BM_UrmaAici(benchmark::State& state) {
    for (auto _ : state)
        benchmark::DoNotOptimize(baza::urma_aici());
}
BENCHMARK(BM_UrmaAici);

// Ours, with its calls, against the plain exception.
BENCHMARK(BM_Aruncata<Eroare>)->Arg(5)->Arg(30);
BENCHMARK(BM_Aruncata<std::runtime_error>)->Arg(5)->Arg(30);

double nume(const QString&) {
    return 0.0;
}
double atribut(const QString&, const QString&) {
    return 0.0;
}

// A field whose formula fails, as a recalculation evaluates it.
void BM_FormulaGresita(benchmark::State& state) {
    const QString text = QStringLiteral("10 / L");
    for (auto _ : state) {
        try {
            benchmark::DoNotOptimize(formule::evalueaza(text, nume, atribut));
        } catch (const Eroare& e) {
            benchmark::DoNotOptimize(e.mesaj());
        }
    }
}
BENCHMARK(BM_FormulaGresita);

// The same formula when it succeeds.
double unu(const QString&) {
    return 1.0;
}
void BM_FormulaBuna(benchmark::State& state) {
    const QString text = QStringLiteral("10 / L");
    for (auto _ : state)
        benchmark::DoNotOptimize(formule::evalueaza(text, unu, atribut));
}
BENCHMARK(BM_FormulaBuna);

} // namespace
