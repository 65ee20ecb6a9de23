// The rectangle packer: one greedy pass as the job grows, one free-rectangle
// split on a long list, and the quality the timed search reaches with the
// real clock on a cabinet-shop job (200 parts of 30 sizes, spacing 6, on a
// 2800 x 2070 sheet).

#include "nesting/nest_drept.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <random>

using namespace nest_drept;

namespace {

constexpr double DIST = 6.0;
constexpr double LAT = 2800.0, LUNG = 2070.0;

// n random boxes with four orientations each, on a strip long enough for all.
Problema dreptunghiuri(int n) {
    std::mt19937_64 g(static_cast<uint64_t>(n));
    std::uniform_real_distribution<double> m(20.0, 300.0);
    Optiuni opt;
    Arii arie;
    for (int i = 0; i < n; ++i) {
        const double w = std::round(m(g)), h = std::round(m(g));
        opt.seteaza(i,
                    {{w, h, 0, false}, {h, w, 90, false}, {w, h, 180, false}, {h, w, 270, true}});
        arie.seteaza(i, w * h);
    }
    return Problema({0, 0, LAT, 1e6}, {}, opt, arie);
}

void BM_aseaza(benchmark::State& st) {
    const Problema pb = dreptunghiuri(static_cast<int>(st.range(0)));
    const std::vector<int> ordine = ordini_clasice(pb).front();
    for (auto _ : st)
        for (Euristica e : EURISTICI)
            benchmark::DoNotOptimize(aseaza(pb, ordine, e));
    st.SetLabel("five rules per iteration");
}
BENCHMARK(BM_aseaza)->Arg(200)->Arg(400)->Arg(800)->Unit(benchmark::kMillisecond);

void BM_imparte(benchmark::State& st) {
    // A free list of 1000 rectangles, as a long greedy pass leaves it.
    std::mt19937_64 g(5);
    std::uniform_real_distribution<double> x(0, 5000), m(5, 60);
    std::vector<Drept> liber{{0, 0, 5000, 5000}};
    while (liber.size() < 1000)
        liber = _imparte(liber, {x(g), x(g), m(g), m(g)});
    liber.resize(1000);
    const Drept r{2500, 2500, 40, 40};
    for (auto _ : st)
        benchmark::DoNotOptimize(_imparte(liber, r));
}
BENCHMARK(BM_imparte)->Unit(benchmark::kMicrosecond);

// 200 parts of 30 sizes from 40 to 600 mm whose grown boxes cover `fractie`
// of the grown sheet: the sizes lean towards the small end by an exponent
// chosen for that total.
Problema lucrare(double fractie) {
    const double tinta = fractie * (LAT + DIST) * (LUNG + DIST);
    const auto fa = [](double exp, std::vector<std::pair<double, double>>* marimi) {
        std::mt19937_64 g(30);
        std::uniform_real_distribution<double> u(0, 1);
        double total = 0;
        for (int s = 0; s < 30; ++s) {
            const double w = std::round(40 + 560 * std::pow(u(g), exp));
            const double h = std::round(40 + 560 * std::pow(u(g), exp));
            const int n = 200 / 30 + (s < 200 % 30 ? 1 : 0);
            total += n * (w + DIST) * (h + DIST);
            if (marimi)
                for (int k = 0; k < n; ++k)
                    marimi->emplace_back(w, h);
        }
        return total;
    };
    double lo = 0.2, hi = 20;
    for (int k = 0; k < 60; ++k) {
        const double mij = std::sqrt(lo * hi);
        (fa(mij, nullptr) > tinta ? lo : hi) = mij;
    }
    std::vector<std::pair<double, double>> marimi;
    fa(hi, &marimi);
    Optiuni opt;
    Arii arie;
    for (size_t i = 0; i < marimi.size(); ++i) {
        const auto [w, h] = marimi[i];
        opt.seteaza(static_cast<int>(i),
                    {{w + DIST, h + DIST, 0, false}, {h + DIST, w + DIST, 90, false}});
        arie.seteaza(static_cast<int>(i), w * h);
    }
    return Problema({0, 0, LAT + DIST, LUNG + DIST}, {}, opt, arie);
}

void BM_calitate(benchmark::State& st) {
    const double fractie = static_cast<double>(st.range(0)) / 100.0;
    const double timp = static_cast<double>(st.range(1)) / 1000.0;
    const Problema pb = lucrare(fractie);
    double crescute = 0;
    for (const auto& [i, o] : pb.optiuni)
        crescute += o.front().w * o.front().h;
    const double l_stea = crescute / (pb.bin.x2 - pb.bin.x1);
    for (auto _ : st) {
        long teste = 0;
        const auto [best, prima] = cauta(pb, timp, 0, [&teste] {
            ++teste;
            return false;
        });
        double pus = 0;
        for (const auto& [i, p] : best->poz)
            pus += p.w * p.h;
        st.counters["mutari_pe_s"] = static_cast<double>(teste) / timp;
        st.counters["lung_pe_Lstea"] = folosit(best->cost) / l_stea;
        st.counters["acoperire"] = pus / ((pb.bin.x2 - pb.bin.x1) * (pb.bin.y2 - pb.bin.y1));
        st.counters["ramase"] = static_cast<double>(best->rest.size());
    }
}
BENCHMARK(BM_calitate)
    ->ArgsProduct({{80, 130}, {500, 5000, 15000, 60000}})
    ->Iterations(1)
    ->Unit(benchmark::kSecond);

} // namespace
