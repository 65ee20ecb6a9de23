// Outlines and boxes of a large mixed drawing, with the memo store cold and
// warm. items_per_second is shapes per second.

#include "geometrie/geometrie.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

namespace {

// Builds 10,000 shapes, a quarter each of polylines, rectangles, circles and arcs, and asks for
// the outlines and the box of each one. The same pass is timed with the memo emptied every
// iteration, filled beforehand, and switched off. The memo and its switch outlive a benchmark, so
// each one sets the state it needs before its loop.
struct Forma {
    QString tip;
    ValoriEvaluate v;
    geometrie::Varfuri puncte;
    bool inchisa = false;
};

// A closed polyline of 200 points: straight segments, bulge arcs and cubic
// Bezier segments (two control points between anchors).
geometrie::Varfuri polilinie(int k) {
    geometrie::Varfuri p;
    p.reserve(200);
    for (int i = 0; i < 200; ++i) {
        const double a = 2 * M_PI * i / 200;
        // The k term gives each polyline its own radius, 0.004 more than the polyline before it,
        // so no two have the same points.
        const double r = 50 + 5 * std::sin(7 * a) + 0.001 * k;
        double b = 0;
        // In each ten points, 3 and 4 are the control points between anchors 2 and 5. As 200 is a
        // multiple of ten, no pair is split across the closing point.
        if (i % 10 == 3 || i % 10 == 4)
            b = geometrie::BEZ;
        else if (i % 10 == 7)
            b = 0.2;
        p.push_back({r * std::cos(a), r * std::sin(a), b});
    }
    return p;
}

std::vector<Forma> desen() {
    std::vector<Forma> f;
    f.reserve(10000);
    for (int i = 0; i < 10000; ++i) {
        // Integer division picks the row: i = 250 gives x 6000, y 240.
        const double x = (i % 100) * 120.0, y = (i / 100) * 120.0;
        switch (i % 4) {
        case 0:
            f.push_back({"polilinie", {{"x", x}, {"y", y}}, polilinie(i), true});
            break;
        case 1:
            f.push_back(
                {"dreptunghi",
                 {{"x", x}, {"y", y}, {"w", 100.0 + i % 7}, {"h", 60}, {"r", 8}, {"r3", 20}},
                 {},
                 false});
            break;
        case 2:
            f.push_back({"cerc", {{"cx", x}, {"cy", y}, {"r", 10.0 + i % 90}}, {}, false});
            break;
        default:
            f.push_back({"arc",
                         {{"cx", x}, {"cy", y}, {"r", 40.0 + i % 50}, {"a1", -30.0}, {"a2", 200.0}},
                         {},
                         false});
        }
    }
    return f;
}

void deseneaza(const std::vector<Forma>& forme) {
    for (const Forma& f : forme) {
        auto c = geometrie::contururi(f.tip, f.v, f.puncte, f.inchisa);
        auto b = geometrie::cutie(f.tip, f.v, f.puncte, f.inchisa);
        // Keeps the compiler from dropping results that nothing reads.
        benchmark::DoNotOptimize(c);
        benchmark::DoNotOptimize(b);
    }
}

void BM_ContururiRece(benchmark::State& state) {
    const auto forme = desen();
    geometrie::seteaza_memo(true);
    for (auto _ : state) {
        // Part of the measured time, as it runs in every iteration.
        geometrie::goleste_memo();
        deseneaza(forme);
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(forme.size()));
}
BENCHMARK(BM_ContururiRece)->Unit(benchmark::kMillisecond);

void BM_ContururiCalde(benchmark::State& state) {
    const auto forme = desen();
    geometrie::seteaza_memo(true);
    geometrie::goleste_memo();
    // An untimed pass fills the memo, so the loop starts warm.
    deseneaza(forme);
    for (auto _ : state)
        deseneaza(forme);
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(forme.size()));
}
BENCHMARK(BM_ContururiCalde)->Unit(benchmark::kMillisecond);

void BM_AplatizareFaraMemo(benchmark::State& state) {
    const auto forme = desen();
    geometrie::seteaza_memo(false);
    for (auto _ : state)
        deseneaza(forme);
    // Switched back on so that the setting does not leak into whatever runs next in this process.
    geometrie::seteaza_memo(true);
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(forme.size()));
}
BENCHMARK(BM_AplatizareFaraMemo)->Unit(benchmark::kMillisecond);

} // namespace
