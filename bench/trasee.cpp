// The toolpath engine's ordering and region work: every cutting order of a
// grid of rounded squares with holes at two sizes (compare the 2,000-piece
// run with the 500-piece one), "mici_material" against the union of its
// buffers alone, containment depths at two sizes, manual ranks against the
// plain GEOS distances they take, and the even-odd union at two sizes.
// Then the strategies on 100 and 400 parts with a text: an outside profile
// against the offset, rings and arc fitting of its rings alone, and spiral
// and zig-zag pockets against their offsets or row intersections plus the
// ring conversion alone.

#include "cam/trasee.h"
#include "potrivire/arce.h"
#include "text_curbe/text_curbe.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <numbers>
#include <vector>

namespace {

// The points of a w x w square with corners of radius r at (x, y).
trasee::Piesa rotunjit(double x, double y, double w, double r) {
    const double b = std::tan(std::numbers::pi / 8);
    const double x1 = x + w, y1 = y + w;
    const std::vector<Punct3> vf{{x + r, y, 0},   {x1 - r, y, b}, {x1, y + r, 0}, {x1, y1 - r, b},
                                 {x1 - r, y1, 0}, {x + r, y1, b}, {x, y1 - r, 0}, {x, y + r, b}};
    trasee::Piesa p = trasee::puncte_dese(*trasee::segmente(vf, true), true);
    p.push_back(p.front());
    return p;
}

struct Grila {
    trasee::Piese piese;
    std::vector<int> adancimi;
    trasee::Ranguri ranguri;
};

// A grid of 10 mm rounded squares on a 15 mm pitch; every fifth has a 4 mm hole.
Grila grila(int coloane, int randuri) {
    Grila g;
    for (int j = 0; j < randuri; ++j)
        for (int i = 0; i < coloane; ++i) {
            const double x = 15.0 * i, y = 15.0 * j;
            g.piese.push_back(rotunjit(x, y, 10, 2));
            if ((j * coloane + i) % 5 == 0) g.piese.push_back(rotunjit(x + 3, y + 3, 4, 1));
        }
    g.adancimi = trasee::_adancime_continere(g.piese);
    for (std::size_t k = 0; k < g.piese.size(); ++k)
        g.ranguri.push_back(k % 7 == 3 ? trasee::Rang{} : trasee::Rang{static_cast<int>(k % 23)});
    return g;
}

const Grila& grila_pentru(int n) {
    thread_local const Grila g500 = grila(25, 20);
    thread_local const Grila g2000 = grila(50, 40);
    return n == 500 ? g500 : g2000;
}

void BM_Ordoneaza(benchmark::State& st) {
    const auto& s = trasee::STRATEGII[static_cast<std::size_t>(st.range(0))];
    const Grila& g = grila_pentru(static_cast<int>(st.range(1)));
    const trasee::Ordine o(s.cheie);
    const std::optional<trasee::Ranguri> rang =
        o.strategie == "manual" ? std::optional(g.ranguri) : std::nullopt;
    for (auto _ : st)
        benchmark::DoNotOptimize(trasee::ordoneaza(g.piese, {0, 0}, g.adancimi, o, rang));
    st.SetLabel(s.cheie);
    st.counters["piese"] = static_cast<double>(g.piese.size());
}
BENCHMARK(BM_Ordoneaza)
    ->ArgsProduct({{0, 1, 2, 3, 4, 5, 6, 7}, {500, 2000}})
    ->Unit(benchmark::kMillisecond);

// The unions "mici_material" makes, in its order and its groups, alone.
void BM_UniuneTampoaneMaterial(benchmark::State& st) {
    const Grila& g = grila_pentru(500);
    const trasee::Indici ordine =
        trasee::ordoneaza(g.piese, {0, 0}, g.adancimi, trasee::Ordine("mici_material"));
    std::vector<geos::Geometrie> tampoane;
    for (std::size_t i : ordine)
        tampoane.push_back(geos::tampon(geos::linie(g.piese[i]).get(), 14, 16));
    for (auto _ : st) {
        geos::Geometrie zona;
        int adanc = -1;
        for (std::size_t k = 0; k < ordine.size(); ++k) {
            const int a = g.adancimi[ordine[k]];
            if (a != adanc) zona.reset();
            adanc = a;
            zona =
                zona ? geos::uniune(zona.get(), tampoane[k].get()) : geos::clona(tampoane[k].get());
        }
        benchmark::DoNotOptimize(zona);
    }
}
BENCHMARK(BM_UniuneTampoaneMaterial)->Unit(benchmark::kMillisecond);

void BM_AdancimeContinere(benchmark::State& st) {
    std::vector<trasee::Inel> inele;
    const int n = static_cast<int>(st.range(0));
    for (int i = 0; inele.size() < static_cast<std::size_t>(n); ++i) {
        const double x = 15.0 * (i % 40), y = 15.0 * (i / 40);
        inele.push_back(rotunjit(x, y, 10, 2));
        inele.push_back(rotunjit(x + 3, y + 3, 4, 1));
    }
    for (auto _ : st)
        benchmark::DoNotOptimize(trasee::_adancime_continere(inele));
}
BENCHMARK(BM_AdancimeContinere)->Arg(500)->Arg(2000)->Unit(benchmark::kMillisecond);

// 500 pieces against 100 shapes, and the 400,000 plain distances of the samples alone.
struct Forme {
    trasee::Piese piese;
    std::vector<trasee::FormaRang> forme;
};
const Forme& forme() {
    thread_local const Forme f = [] {
        Forme r;
        r.piese = grila(25, 20).piese;
        r.piese.resize(500);
        for (int k = 0; k < 100; ++k) {
            const double x = 37.5 * (k % 10), y = 30.0 * (k / 10);
            const trasee::Piesa c = rotunjit(x, y, 30, 5);
            r.forme.push_back(
                {trasee::Rang{k}, trasee::arie(geos::poligon(QList<Punct2>(c.begin(), c.end())))});
        }
        return r;
    }();
    return f;
}

void BM_RangDupaForme(benchmark::State& st) {
    const Forme& f = forme();
    for (auto _ : st)
        benchmark::DoNotOptimize(trasee::rang_dupa_forme(f.piese, f.forme));
}
BENCHMARK(BM_RangDupaForme)->Unit(benchmark::kMillisecond);

void BM_DistanteGeosSimple(benchmark::State& st) {
    const Forme& f = forme();
    std::vector<geos::Geometrie> contururi;
    for (const auto& [r, g] : f.forme)
        contururi.push_back(geos::frontiera(g.get()));
    std::vector<geos::Geometrie> probe;
    for (const trasee::Piesa& p : f.piese)
        for (std::size_t k = 0; k < 8; ++k) {
            const Punct2 q = p[k * (p.size() - 1) / 7];
            probe.push_back(geos::punct(q.x, q.y));
        }
    for (auto _ : st) {
        double s = 0;
        for (const geos::Geometrie& c : contururi)
            for (const geos::Geometrie& p : probe)
                s += geos::distanta(p.get(), c.get());
        benchmark::DoNotOptimize(s);
    }
    st.counters["distante"] = static_cast<double>(contururi.size() * probe.size());
}
BENCHMARK(BM_DistanteGeosSimple)->Unit(benchmark::kMillisecond);

// Overlapping 10 mm squares on a 7.5 mm pitch.
void BM_Unire(benchmark::State& st) {
    const int n = static_cast<int>(st.range(0));
    const int coloane = n >= 4000 ? 80 : 40;
    std::vector<trasee::Arie> arii;
    for (int i = 0; i < n; ++i) {
        const double x = 7.5 * (i % coloane), y = 7.5 * (i / coloane);
        arii.push_back(trasee::arie(
            geos::poligon(QList<Punct2>{{x, y}, {x + 10, y}, {x + 10, y + 10}, {x, y + 10}})));
    }
    for (auto _ : st)
        benchmark::DoNotOptimize(trasee::unire(arii));
}
BENCHMARK(BM_Unire)->Arg(1000)->Arg(4000)->Unit(benchmark::kMillisecond);

// ---- strategies ----

// n x n parts: 80 x 40 rounded rectangles (corner radius 5) with two 8 mm
// holes, on a 100 x 60 pitch, and a 20-letter text below them.
struct Piese {
    trasee::Arie arie;
    std::vector<trasee::Colt> colturi;
    int parti = 0;
};

trasee::Arie poligon_din(const trasee::ListaSeg& s) {
    const auto p = trasee::puncte_dese(*s, true);
    return trasee::arie(geos::poligon(QList<Punct2>(p.begin(), p.end())));
}

Piese piese(int n) {
    Piese r;
    std::vector<trasee::Arie> arii;
    const double b = std::tan(std::numbers::pi / 8);
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j) {
            const double x = 100.0 * i, y = 60.0 * j, x1 = x + 80, y1 = y + 40, k = 5;
            const std::vector<Punct3> vf{{x + k, y, 0},   {x1 - k, y, b},  {x1, y + k, 0},
                                         {x1, y1 - k, b}, {x1 - k, y1, 0}, {x + k, y1, b},
                                         {x, y1 - k, 0},  {x, y + k, b}};
            arii.push_back(poligon_din(trasee::segmente(vf, true)));
            for (const auto& c : trasee::colturi(vf, true))
                r.colturi.push_back(c);
            for (double cx : {x + 20, x + 60}) {
                const std::vector<Punct3> cerc{{cx + 4, y + 20, 1}, {cx - 4, y + 20, 1}};
                arii.push_back(poligon_din(trasee::segmente(cerc, true)));
            }
        }
    for (const auto& inel : text_curbe::inele_text("QUILVANE CNC ROUTERS", {}, 30, 0, -50, 0))
        arii.push_back(
            poligon_din(trasee::segmente(arce::in_arce(inel, true, trasee::TOL_ARC), true)));
    r.arie = trasee::unire(arii);
    r.parti = n * n;
    return r;
}

const Piese& piese_pentru(int n) {
    thread_local const Piese p10 = piese(10);
    thread_local const Piese p20 = piese(20);
    return n == 10 ? p10 : p20;
}

const std::vector<double> NIVELE_PROFIL = trasee::niveluri(9, 3);

void BM_ProfilExterior(benchmark::State& st) {
    const Piese& p = piese_pentru(static_cast<int>(st.range(0)));
    std::size_t miscari = 0;
    for (auto _ : st) {
        trasee::Traseu t(10);
        trasee::profil(t, p.arie, 3, "exterior", NIVELE_PROFIL, 20, 300, 1200, true, p.colturi);
        miscari = t.m.size();
    }
    st.counters["parti"] = p.parti;
    st.counters["miscari"] = static_cast<double>(miscari);
}
BENCHMARK(BM_ProfilExterior)->Arg(10)->Arg(20)->Unit(benchmark::kMillisecond);

// The offset, its rings and their arc fitting alone.
void BM_ProfilInelele(benchmark::State& st) {
    const Piese& p = piese_pentru(static_cast<int>(st.range(0)));
    for (auto _ : st)
        for (const auto& inel : trasee::inele(trasee::umfla(p.arie, 3), true))
            benchmark::DoNotOptimize(trasee::din_inel(inel));
}
BENCHMARK(BM_ProfilInelele)->Arg(10)->Arg(20)->Unit(benchmark::kMillisecond);

void BM_Buzunar(benchmark::State& st) {
    const Piese& p = piese_pentru(static_cast<int>(st.range(1)));
    const char* mod = st.range(0) ? "zigzag" : "spirala";
    for (auto _ : st) {
        trasee::Traseu t(10);
        trasee::buzunar(t, p.arie, 3, 2.4, {-3, -6}, 15, 300, 1200, mod);
        benchmark::DoNotOptimize(t.m);
    }
    st.SetLabel(mod);
    st.counters["parti"] = p.parti;
}
BENCHMARK(BM_Buzunar)->ArgsProduct({{0, 1}, {10, 20}})->Unit(benchmark::kMillisecond);

// The pocket's offsets (spiral) or rows and wall (zig-zag), and the ring conversion, alone.
void BM_BuzunarGeometria(benchmark::State& st) {
    const Piese& p = piese_pentru(static_cast<int>(st.range(1)));
    const bool zigzag = st.range(0) != 0;
    for (auto _ : st) {
        const trasee::Arie a0 = trasee::umfla(p.arie, -3);
        if (zigzag) {
            benchmark::DoNotOptimize(trasee::_randuri(a0, 2.4, 0));
            for (const auto& inel : trasee::inele(a0, false))
                benchmark::DoNotOptimize(trasee::inel_segs(inel, nullptr, 3));
            continue;
        }
        for (int k = 0; k <= 10000; ++k) {
            const trasee::Arie g = k == 0 ? a0 : trasee::umfla(a0, -2.4 * k);
            if (trasee::goala(g)) break;
            for (const auto& inel : trasee::inele(g, false))
                benchmark::DoNotOptimize(trasee::inel_segs(inel, nullptr, 3 + 2.4 * k));
        }
    }
    st.SetLabel(zigzag ? "zigzag" : "spirala");
    st.counters["parti"] = p.parti;
}
BENCHMARK(BM_BuzunarGeometria)->ArgsProduct({{0, 1}, {10, 20}})->Unit(benchmark::kMillisecond);

} // namespace
