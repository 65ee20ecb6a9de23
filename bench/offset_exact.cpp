// Exact offset rings against the GEOS buffer that made them: one merged ring
// of a row of rounded rectangles at about 1k, 10k and 40k vertices (compare
// each rebuild with its buffer, and the 40k run with the 10k one), and the
// share of rings rebuilt exactly, as counters, for rounded rectangles,
// circles and a text at three distances.

#include "cam/offset_exact.h"
#include "potrivire/arce.h"
#include "text_curbe/text_curbe.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <numbers>

namespace {

struct Sursa {
    std::vector<trasee::Seg> segs;
    trasee::Arie arie;
};

Sursa din(const std::vector<trasee::ListaSeg>& contururi) {
    Sursa s;
    std::vector<trasee::Arie> arii;
    for (const auto& c : contururi) {
        s.segs.insert(s.segs.end(), c->begin(), c->end());
        const auto p = trasee::puncte_dese(*c, true);
        arii.push_back(trasee::arie(geos::poligon(QList<Punct2>(p.begin(), p.end()))));
    }
    s.arie = trasee::unire(arii);
    return s;
}

trasee::ListaSeg rotunjit(double x, double y, double w, double h, double r) {
    const double b = std::tan(std::numbers::pi / 8);
    const double x1 = x + w, y1 = y + h;
    return trasee::segmente({{x + r, y, 0},
                             {x1 - r, y, b},
                             {x1, y + r, 0},
                             {x1, y1 - r, b},
                             {x1 - r, y1, 0},
                             {x + r, y1, b},
                             {x, y1 - r, 0},
                             {x, y + r, b}},
                            true);
}

// n rounded rectangles 20 x 10 in a row, 2 mm apart: at d = 1.5 their offset is one ring.
Sursa rand_dreptunghiuri(int n) {
    std::vector<trasee::ListaSeg> c;
    for (int i = 0; i < n; ++i)
        c.push_back(rotunjit(22.0 * i, 0, 20, 10, 3));
    return din(c);
}

Sursa grila_dreptunghiuri() {
    std::vector<trasee::ListaSeg> c;
    for (int i = 0; i < 6; ++i)
        for (int j = 0; j < 4; ++j)
            c.push_back(rotunjit(40.0 * i, 40.0 * j, 25 + 2 * i, 15 + 3 * j, 1 + 0.7 * j));
    return din(c);
}

Sursa cercuri() {
    std::vector<trasee::ListaSeg> c;
    for (int i = 0; i < 8; ++i) {
        const double r = 3 + 2.5 * i, x = 60.0 * i;
        c.push_back(trasee::segmente({{x - r, 0, 1}, {x + r, 0, 1}}, true));
    }
    return din(c);
}

Sursa text() {
    std::vector<trasee::ListaSeg> c;
    for (const auto& inel : text_curbe::inele_text("Quilvane 8&g", {}, 20, 0, 0, 0))
        c.push_back(trasee::segmente(arce::in_arce(inel, true, trasee::TOL_ARC), true));
    return din(c);
}

const int DREPTUNGHIURI[] = {4, 40, 160};

const Sursa& rand_pentru(int i) {
    thread_local const Sursa s[3] = {rand_dreptunghiuri(DREPTUNGHIURI[0]),
                                     rand_dreptunghiuri(DREPTUNGHIURI[1]),
                                     rand_dreptunghiuri(DREPTUNGHIURI[2])};
    return s[i];
}

void BM_InelExact(benchmark::State& st) {
    const Sursa& s = rand_pentru(static_cast<int>(st.range(0)));
    const offset_exact::Primitive prim(s.segs);
    const auto inele = trasee::inele(trasee::umfla(s.arie, 1.5), true);
    std::size_t varfuri = 0;
    for (const auto& i : inele)
        varfuri += i.size();
    bool toate = true;
    for (auto _ : st)
        for (const auto& i : inele) {
            auto r = offset_exact::inel_exact(i, prim, 1.5);
            toate = toate && r.has_value();
            benchmark::DoNotOptimize(r);
        }
    st.counters["varfuri"] = static_cast<double>(varfuri);
    st.counters["inele"] = static_cast<double>(inele.size());
    st.counters["exacte"] = toate ? 1 : 0;
}
BENCHMARK(BM_InelExact)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);

// The buffer that made those rings, alone.
void BM_TamponGeos(benchmark::State& st) {
    const Sursa& s = rand_pentru(static_cast<int>(st.range(0)));
    for (auto _ : st)
        benchmark::DoNotOptimize(trasee::umfla(s.arie, 1.5));
}
BENCHMARK(BM_TamponGeos)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);

// Share of the rings of the outward and inward offsets rebuilt exactly.
void BM_Cota(benchmark::State& st) {
    thread_local const Sursa surse[3] = {grila_dreptunghiuri(), cercuri(), text()};
    const char* nume[3] = {"dreptunghiuri", "cercuri", "text"};
    const Sursa& s = surse[st.range(0)];
    const double d = static_cast<double>(st.range(1)) / 10;
    const offset_exact::Primitive prim(s.segs);
    std::vector<trasee::Inel> inele;
    for (double semn : {1.0, -1.0})
        for (auto& i : trasee::inele(trasee::umfla(s.arie, semn * d), true))
            inele.push_back(std::move(i));
    int bune = 0;
    for (auto _ : st) {
        bune = 0;
        for (const auto& i : inele)
            bune += offset_exact::inel_exact(i, prim, d).has_value();
    }
    st.SetLabel(nume[st.range(0)]);
    st.counters["cota"] = inele.empty() ? 1.0 : static_cast<double>(bune) / inele.size();
    st.counters["inele"] = static_cast<double>(inele.size());
}
BENCHMARK(BM_Cota)
    ->ArgsProduct({{0, 1, 2}, {5, 30, 60}})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

} // namespace
