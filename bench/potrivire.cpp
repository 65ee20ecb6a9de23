// Line-and-arc fitting of long sampled paths and Bezier fitting of freehand strokes.

#include "potrivire/potrivire.h"
#include "potrivire/arce.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <random>
#include <vector>

namespace {

// Alternating straight runs and arcs of varying radius, sampled every ~0.05 mm.
std::vector<Punct2> arce_si_drepte(size_t n) {
    std::vector<Punct2> q;
    q.reserve(n);
    // The seed is fixed, so calls with the same n give the same path and both arc benchmarks fit
    // identical points.
    std::mt19937 gen(11);
    std::uniform_real_distribution<double> raza(2.0, 40.0), unghi(0.3, 2.5), lung(1.0, 20.0);
    double x = 0, y = 0, dir = 0;
    const double pas = 0.05;
    bool arc = false;
    // The inner loops test the size too, so the last run is cut short and exactly n points come
    // back.
    while (q.size() < n) {
        if (arc) {
            const double r = raza(gen), u = unghi(gen) * (gen() % 2 ? 1 : -1);
            // Arc length over spacing: radius 10 turned by 1 radian is 10 mm, hence about 200
            // points.
            const int m = std::max(2, static_cast<int>(r * std::fabs(u) / pas));
            // The centre lies r to the left of the heading for a positive turn and to the right
            // for a negative one, so the arc leaves tangent to the previous run. With dir = 0 and
            // u > 0 it is (x, y + r), a0 is -90 degrees and the sweep sets off along +x.
            const double cx = x - std::sin(dir) * r * (u > 0 ? 1 : -1);
            const double cy = y + std::cos(dir) * r * (u > 0 ? 1 : -1);
            const double a0 = std::atan2(y - cy, x - cx);
            // Starting at k = 0 would repeat the point that ended the previous run.
            for (int k = 1; k <= m && q.size() < n; ++k) {
                const double a = a0 + u * k / m;
                q.push_back({cx + r * std::cos(a), cy + r * std::sin(a)});
            }
            x = q.back().x;
            y = q.back().y;
            // Turning by the whole sweep lets the next straight run follow the arc's end tangent.
            dir += u;
        } else {
            const int m = static_cast<int>(lung(gen) / pas);
            for (int k = 1; k <= m && q.size() < n; ++k)
                q.push_back({x + std::cos(dir) * pas * k, y + std::sin(dir) * pas * k});
            x = q.back().x;
            y = q.back().y;
        }
        arc = !arc;
    }
    return q;
}

// A wandering hand-drawn stroke with a little jitter.
std::vector<Punct3> liber(size_t n) {
    std::vector<Punct3> vf;
    vf.reserve(n);
    std::mt19937 gen(5);
    std::normal_distribution<double> zg(0.0, 0.01);
    double x = 0, y = 0, dir = 0, viraj = 0;
    for (size_t k = 0; k < n; ++k) {
        // The turn rate keeps 95 % of its last value, so bends build up and fade gradually; the
        // sine swings its push from one side to the other and back over about 483 points (2 pi /
        // 0.013).
        viraj = 0.95 * viraj + 0.02 * std::sin(k * 0.013) + zg(gen);
        dir += viraj * 0.2;
        x += 0.1 * std::cos(dir) + zg(gen);
        y += 0.1 * std::sin(dir) + zg(gen);
        vf.push_back({x, y, 0.0});
    }
    return vf;
}

void BM_LiniiSiArce(benchmark::State& state) {
    const auto q = arce_si_drepte(static_cast<size_t>(state.range(0)));
    size_t bucati = 0;
    for (auto _ : state) {
        auto rez = arce::_potriveste_sir(q, 0.01);
        bucati = rez.size();
        benchmark::DoNotOptimize(rez);
    }
    // The count is per pass, and the library scales it by the iterations: 100,000 points at 20 ms
    // a pass show as 5 million per second.
    state.counters["puncte/s"] = benchmark::Counter(static_cast<double>(q.size()),
                                                    benchmark::Counter::kIsIterationInvariantRate);
    state.counters["bucati"] = static_cast<double>(bucati);
}
BENCHMARK(BM_LiniiSiArce)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_InArce(benchmark::State& state) {
    std::vector<Punct3> vf;
    for (auto p : arce_si_drepte(static_cast<size_t>(state.range(0))))
        vf.push_back({p.x, p.y, 0});
    size_t varfuri = 0;
    for (auto _ : state) {
        auto rez = arce::in_arce(vf, false, 0.01);
        varfuri = rez.size();
        benchmark::DoNotOptimize(rez);
    }
    state.counters["puncte/s"] = benchmark::Counter(static_cast<double>(vf.size()),
                                                    benchmark::Counter::kIsIterationInvariantRate);
    state.counters["varfuri"] = static_cast<double>(varfuri);
}
BENCHMARK(BM_InArce)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_BezierLiber(benchmark::State& state) {
    const auto vf = liber(static_cast<size_t>(state.range(0)));
    int segmente = 0, varfuri = 0;
    for (auto _ : state) {
        auto rez = potrivire::potriveste(vf, false, potrivire::BEZIER, potrivire::TOLERANTA,
                                         potrivire::UNGHI);
        varfuri = potrivire::varfuri(rez);
        // Counted as an open chain: 11 vertices give 10 segments.
        segmente = varfuri - 1;
        benchmark::DoNotOptimize(rez);
    }
    state.counters["puncte/s"] = benchmark::Counter(static_cast<double>(vf.size()),
                                                    benchmark::Counter::kIsIterationInvariantRate);
    state.counters["segmente"] = segmente;
}
BENCHMARK(BM_BezierLiber)->Arg(10000)->Unit(benchmark::kMillisecond);

} // namespace
