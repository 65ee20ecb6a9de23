// The envelope preview: the outlines of 200 shapes deformed again on every
// pointer move of a node drag.

#include "anvelopa/anvelopa.h"

#include <benchmark/benchmark.h>
#include <cmath>
#include <numbers>

namespace {

using anvelopa::Inel;

// 200 shapes in a 300 x 100 mm box: rectangles and circles flattened as
// finely as the shape operations flatten them (chords within 0.005 mm).
std::vector<Inel> inele() {
    std::vector<Inel> r;
    for (int i = 0; i < 200; ++i) {
        const double x = (i % 20) * 15.0 + 1.5, y = (i / 20) * 10.0 + 1.0;
        if (i % 2) {
            r.push_back({{{x, y}, {x + 12, y}, {x + 12, y + 8}, {x, y + 8}}, true});
            continue;
        }
        const double raza = 4;
        const double pas = 2 * std::acos(1 - 0.005 / raza);
        const int n = static_cast<int>(std::ceil(2 * std::numbers::pi / pas));
        Inel c{{}, true};
        for (int k = 0; k < n; ++k) {
            const double u = 2 * std::numbers::pi * k / n;
            c.puncte.push_back({x + 6 + raza * std::cos(u), y + 4 + raza * std::sin(u)});
        }
        r.push_back(std::move(c));
    }
    return r;
}

anvelopa::Noduri cadru(bool liber) {
    anvelopa::Noduri n = {{0, 0},     {150, 0},   {300, 0}, {300, 50},
                          {300, 100}, {150, 100}, {0, 100}, {0, 50}};
    if (liber)
        for (const auto& l : anvelopa::LATURI) {
            const Punct2 a = n[static_cast<size_t>(l[0])], b = n[static_cast<size_t>(l[2])];
            for (const double t : {1 / 6.0, 2 / 6.0, 4 / 6.0, 5 / 6.0})
                n.push_back({a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t});
        }
    return n;
}

// One pointer move: the dragged node is elsewhere each time.
void deformare(benchmark::State& state, const QString& mod) {
    const std::vector<Inel> r = inele();
    anvelopa::Noduri n = cadru(mod == "liber");
    const anvelopa::Cutie cutie{0, 0, 300, 100};
    int pas = 0;
    size_t puncte = 0;
    for (auto _ : state) {
        n[5] = {150 + (pas % 40) * 0.5, 100 + (pas % 40) * 0.75};
        n[2] = {300.0 + (pas % 20), -(pas % 30) * 0.5};
        const auto d = anvelopa::deformeaza(r, mod, n, cutie);
        puncte = 0;
        for (const Inel& i : d)
            puncte += i.puncte.size();
        benchmark::DoNotOptimize(puncte);
        ++pas;
    }
    state.counters["puncte"] = static_cast<double>(puncte);
}

void BM_DeformeazaArc(benchmark::State& state) {
    deformare(state, "arc");
}
void BM_DeformeazaLiber(benchmark::State& state) {
    deformare(state, "liber");
}
BENCHMARK(BM_DeformeazaArc)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DeformeazaLiber)->Unit(benchmark::kMillisecond);

} // namespace
