// The machine-program writer against formatting the same numbers alone, and
// the linearisation of large arcs.

#include "cam/post.h"
#include "baza/numere.h"

#include <benchmark/benchmark.h>
#include <cmath>
#include <vector>

namespace {

struct Miscare {
    char fel; // 'r' rapid, 'l' feed, 'a' arc
    double x, y, z, i, j, f;
};

// One million moves: passes of feeds along a zigzag, an arc at each turn,
// a rapid between pieces.
const std::vector<Miscare>& miscari() {
    static const std::vector<Miscare> m = [] {
        std::vector<Miscare> r;
        r.reserve(1000000);
        for (int k = 0; r.size() < 1000000; ++k) {
            const double y = 0.37 * k;
            if (k % 40 == 0) r.push_back({'r', 0.0, y, 5.0, 0, 0, 0});
            for (int p = 0; p < 20 && r.size() < 1000000; ++p)
                r.push_back(
                    {'l', 12.345 * p + 0.001 * k, y + 0.01 * p, -3.0 - 0.001 * p, 0, 0, 3000.0});
            r.push_back({'a', 250.0, y + 0.37, -3.0, 0, 0.185, 2500.0});
        }
        r.resize(1000000);
        return r;
    }();
    return m;
}

post::Postprocesor definitie() {
    model::Json d = {{"format", "qvpost"}, {"nume", "Bench"}, {"spatiu", " "}};
    d["posturi"] = model::Json::array(
        {{{"nume", "Generic"}, {"inceput", {"T[T] M06", "[S] M03"}}, {"sfarsit", {"M30"}}}});
    return post::Postprocesor(d);
}

void BM_ProgramText(benchmark::State& st) {
    const auto& m = miscari();
    const post::Postprocesor p = definitie();
    for (auto _ : st) {
        post::Program g(p, p.blocuri[0], 1, 18000, 20.0);
        for (const Miscare& x : m) {
            if (x.fel == 'r')
                g.rapid(x.x, x.y, x.z);
            else if (x.fel == 'l')
                g.avans(x.x, x.y, x.z, x.f);
            else
                g.arc(x.x, x.y, x.z, x.i, x.j, true, x.f);
        }
        benchmark::DoNotOptimize(g.text());
    }
}
BENCHMARK(BM_ProgramText)->Unit(benchmark::kMillisecond);

// The same numbers, each formatted once as the writer would: coordinates to
// 3 decimals, feeds to 1.
void BM_FixAlone(benchmark::State& st) {
    const auto& m = miscari();
    for (auto _ : st) {
        size_t n = 0;
        for (const Miscare& x : m) {
            n += numere::fix(x.x, 3).size() + numere::fix(x.y, 3).size() +
                 numere::fix(x.z, 3).size();
            if (x.fel != 'r') n += numere::fix(x.f, 1).size();
            if (x.fel == 'a') n += numere::fix(x.i, 3).size() + numere::fix(x.j, 3).size();
        }
        benchmark::DoNotOptimize(n);
    }
}
BENCHMARK(BM_FixAlone)->Unit(benchmark::kMillisecond);

void BM_PuncteArcCercMare(benchmark::State& st) {
    for (auto _ : st)
        benchmark::DoNotOptimize(post::_puncte_arc({0, 0, 0.0}, 0, 0, -1.0, 1000, 0, false));
}
BENCHMARK(BM_PuncteArcCercMare);

} // namespace
