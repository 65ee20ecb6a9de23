// The rectangle packer: one greedy pass as the job grows, one free-rectangle
// split on a long list, and the quality the timed search reaches with the
// real clock on a cabinet-shop job (200 parts of 30 sizes, spacing 6, on a
// 2800 x 2070 sheet).

#include "nesting/nest_drept.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <functional>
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

// --- the timed search against one MaxRects pass ---
//
// 80 random rectangles of 30-400 mm, turns allowed, in a 1220 mm strip. The
// yardstick is a plain MaxRects packer (three orders by three rules, each a
// single pass) run with a bisection on the strip length: what one good pass
// gives.
namespace maxrects {

struct R {
    double x, y, w, h;
};

// Splits every free rectangle `r` cuts and drops those inside another.
void ocupa(std::vector<R>& liber, const R& r) {
    std::vector<R> noi;
    for (const R& f : liber) {
        if (r.x >= f.x + f.w || r.x + r.w <= f.x || r.y >= f.y + f.h || r.y + r.h <= f.y) {
            noi.push_back(f);
            continue;
        }
        if (r.x > f.x) noi.push_back({f.x, f.y, r.x - f.x, f.h});
        if (r.x + r.w < f.x + f.w) noi.push_back({r.x + r.w, f.y, f.x + f.w - r.x - r.w, f.h});
        if (r.y > f.y) noi.push_back({f.x, f.y, f.w, r.y - f.y});
        if (r.y + r.h < f.y + f.h) noi.push_back({f.x, r.y + r.h, f.w, f.y + f.h - r.y - r.h});
    }
    const auto in = [](const R& a, const R& b) {
        return a.x >= b.x && a.y >= b.y && a.x + a.w <= b.x + b.w && a.y + a.h <= b.y + b.h;
    };
    liber.clear();
    for (size_t i = 0; i < noi.size(); ++i) {
        bool cuprins = false;
        for (size_t j = 0; j < noi.size() && !cuprins; ++j)
            cuprins = j != i && in(noi[i], noi[j]) && (!in(noi[j], noi[i]) || j < i);
        if (!cuprins) liber.push_back(noi[i]);
    }
}

enum class Regula { bssf, baf, blsf };

// One pass: whether every piece, in the given order, fits a strip of width
// `lat` and length `lung` under the rule.
bool incape(const std::vector<std::pair<double, double>>& piese, double lat, double lung,
            Regula regula) {
    std::vector<R> liber{{0, 0, lat, lung}};
    for (const auto& [w0, h0] : piese) {
        double best_a = 1e300, best_b = 1e300;
        R ales{0, 0, -1, -1};
        for (const R& f : liber)
            for (const auto& [w, h] : {std::pair{w0, h0}, std::pair{h0, w0}}) {
                if (w > f.w || h > f.h) continue;
                const double scurt = std::min(f.w - w, f.h - h), lung_ = std::max(f.w - w, f.h - h);
                double a = scurt, b = lung_;
                if (regula == Regula::baf) a = f.w * f.h - w * h;
                if (regula == Regula::blsf) std::swap(a, b);
                if (a < best_a || (a == best_a && b < best_b)) {
                    best_a = a;
                    best_b = b;
                    ales = {f.x, f.y, w, h};
                }
            }
        if (ales.w < 0) return false;
        ocupa(liber, ales);
    }
    return true;
}

// The shortest strip some single pass fills, three orders by three rules,
// found by bisection.
double lungime(const std::vector<std::pair<double, double>>& piese0, double lat) {
    using P = std::pair<double, double>;
    const std::vector<std::function<double(const P&)>> chei = {
        [](const P& p) { return p.first * p.second; },
        [](const P& p) { return std::max(p.first, p.second); },
        [](const P& p) { return p.first + p.second; },
    };
    std::vector<std::vector<P>> ordini;
    for (const auto& k : chei) {
        auto o = piese0;
        std::stable_sort(o.begin(), o.end(), [&](const P& a, const P& b) { return k(a) > k(b); });
        ordini.push_back(std::move(o));
    }
    const auto oricare = [&](double lung) {
        for (const auto& o : ordini)
            for (Regula r : {Regula::bssf, Regula::baf, Regula::blsf})
                if (incape(o, lat, lung, r)) return true;
        return false;
    };
    double lo = 0, hi = 0;
    for (const auto& [w, h] : piese0)
        hi += std::max(w, h);
    for (int k = 0; k < 40; ++k) {
        const double mij = (lo + hi) / 2;
        (oricare(mij) ? hi : lo) = mij;
    }
    return hi;
}

} // namespace maxrects

constexpr double FASIE = 1220.0;

std::vector<std::pair<double, double>> aleatoare(int seed) {
    std::mt19937_64 g(static_cast<uint64_t>(seed));
    std::uniform_real_distribution<double> m(30.0, 400.0);
    std::vector<std::pair<double, double>> r;
    for (int i = 0; i < 80; ++i)
        r.emplace_back(std::round(m(g)), std::round(m(g)));
    return r;
}

void BM_fasie(benchmark::State& st) {
    const auto piese = aleatoare(static_cast<int>(st.range(0)));
    Optiuni opt;
    Arii arie;
    double suma = 0;
    for (size_t i = 0; i < piese.size(); ++i) {
        const auto [w, h] = piese[i];
        opt.seteaza(static_cast<int>(i), {{w, h, 0, false}, {h, w, 90, false}});
        arie.seteaza(static_cast<int>(i), w * h);
        suma += w * h;
    }
    const Problema pb({0, 0, FASIE, 1e6}, {}, opt, arie);
    const double l_arie = suma / FASIE;
    const double l_mr = maxrects::lungime(piese, FASIE);
    for (auto _ : st) {
        long teste = 0;
        const auto best = cauta(pb, 5.0, 0, [&teste] {
                              ++teste;
                              return false;
                          }).first;
        st.counters["mutari"] = static_cast<double>(teste);
        st.counters["rest"] = static_cast<double>(best->rest.size());
        st.counters["fata_de_arie"] = folosit(best->cost) / l_arie;
        st.counters["maxrects_fata_de_arie"] = l_mr / l_arie;
        st.counters["fata_de_maxrects"] = folosit(best->cost) / l_mr;
    }
}
BENCHMARK(BM_fasie)->DenseRange(1, 8)->Iterations(1)->Unit(benchmark::kSecond);
