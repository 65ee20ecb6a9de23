// The engine package's sheet nesting.
//
// - `nest_nfp` with 300 pieces of 20 shapes on 2800 x 2070: a run with a new
//   cache, then a run with that cache passed in again; the bound is 0.1x. The
//   cache saves the no-fit polygons only: the union of the placed pieces'
//   regions, made anew for every piece and angle, stays in both runs.
// - `nest`, the bottom-left slide, with 100 pieces.
// - `nest` on the 419-byte job of the fuzz harness (885 x 618, free rotation
//   at 45 degrees, 13 rectangles and an L, and a 320-point ring crossing
//   itself): /0 as found, the ring read as everything it goes round (`puse`
//   counts it), /1 without the ring,
//   /2 that job six times over with a budget of 0.5 s. Each within 1 s;
//   `peste` in /2 is how far past its budget the run ended, s (within 0.5).
// - `find_common_cuts` on 200 rectangles beside the GEOS distances of all
//   their pairs alone: the bound is 2x.
// - `triangulate` by ear clipping on rings of 600 and 6000 vertices, simple
//   (random radii round a centre, or a thin half ring whose ears wait at its
//   ends) and crossing themselves (random points): the 6000 in well under a
//   second, and at most about 100x the 600 (work that grows with the square
//   of the vertices, not the cube).
//
// - Long outlines: the no-fit polygon of a comb of 5,002 vertices (1,000
//   teeth ending in repeated points) against a 3 mm square, /0, beside GEOS
//   growing the same comb by 1.5 mm with mitred joins, /1: the bound is 0.5 s
//   and the ratio is the figure to compare. Rings of 6,000 vertices against
//   the square: a C (two arcs of 300 degrees flattened to 0.04 um), /0/x,
//   and random radii round a centre, /1/x; the polygon itself, x = 0; through
//   the cache at 3 mm, which grows the ring and simplifies it outward first,
//   x = 1; GEOS growing the ring by 1.5 mm, x = 2.
// - The comb with 50 small pieces of 10 shapes on a 6100 x 200 sheet at 3 mm
//   by no-fit polygons, asked for 5 s: `s` is when it answered (within the
//   5 s asked, give or take one piece), `puse` the pieces placed.
//
// - Footprints of stars drawn as one ring: every m-th point of n,
//   n (m - 1) crossings. `amprenta` of {100/49}, {200/99}, {1000/499}
//   (/0: the road it takes, the outer boundary past a few dozen meetings),
//   beside GEOS's MakeValid of the same ring (/1, once, {100/49} and
//   {200/99} only: {1000/499} had not finished after five minutes). The
//   bound for {200/99} is 0.1 s.
// - The fuzz job's sheet of 885 x 618 at every 45 degrees holding one
//   {101/50} star: the sheet road /0 and the no-fit road /1, each within 1 s.
// - Growing a fine comb (5,002 coordinates, teeth of 0.05 mm 0.15 mm apart)
//   by 3 mm: through the cache, simplified outward first and grown in steps,
//   /0, beside GEOS growing the comb as it is, /1. The bound is 1 s.
//
// The machine is shared: read the minimum of the repetitions, and compare
// figures within one run only.

#include "comun/pieptene.h"
#include "lucrari_placi.h"
#include "nesting_engine/nest_nfp.h"
#include "nesting_engine/nfp.h"
#include "piese.h"

#include <QFile>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cmath>
#include <memory>
#include <numbers>
#include <random>

namespace {

using nest_engine::NestSettings;
using nest_engine::PieceP;

PieceP piesa(std::vector<Punct2> p) {
    auto r = std::make_shared<nest_engine::Piece>();
    r->outline = std::make_shared<std::vector<Punct2>>(std::move(p));
    r->ref = QStringLiteral("P");
    r->allow_rot_90 = true;
    return r;
}

// A rectangle with corners rounded by r, each corner of n segments.
std::vector<Punct2> rotunjit(double w, double h, double r, int n) {
    std::vector<Punct2> p;
    const Punct2 c[4] = {{w - r, r}, {w - r, h - r}, {r, h - r}, {r, r}};
    for (int k = 0; k < 4; ++k)
        for (int j = 0; j <= n; ++j) {
            const double u = (k - 1 + static_cast<double>(j) / n) * std::numbers::pi / 2;
            p.push_back({c[k].x + r * std::cos(u), c[k].y + r * std::sin(u)});
        }
    return p;
}

// Twenty shapes: plain and rounded rectangles, Ls, Ts and notched panels.
std::vector<std::vector<Punct2>> forme() {
    std::vector<std::vector<Punct2>> f;
    for (int i = 0; i < 5; ++i) {
        const double w = 120 + 35 * i, h = 80 + 20 * i;
        f.push_back({{0, 0}, {w, 0}, {w, h}, {0, h}});
        f.push_back(rotunjit(w, h, 15 + 3 * i, 8));
        const double t = 30 + 5 * i;
        f.push_back({{0, 0}, {w, 0}, {w, t}, {t, t}, {t, h + 40}, {0, h + 40}});
        f.push_back({{0, 0},
                     {w, 0},
                     {w, h},
                     {0.6 * w, h},
                     {0.6 * w, 0.5 * h},
                     {0.4 * w, 0.5 * h},
                     {0.4 * w, h},
                     {0, h}});
    }
    return f;
}

NestSettings setari(double spacing) {
    NestSettings s;
    s.plate_w = 2800;
    s.plate_h = 2070;
    s.margin = 10;
    s.usable_w = 2780;
    s.usable_h = 2050;
    s.spacing = spacing;
    s.step = 20;
    s.group_pieces = false;
    s.respect_grain = false;
    s.allow_rot_90 = false;
    s.allow_rot_180 = true;
    s.allow_rot_270 = false;
    return s;
}

std::vector<PieceP> job(int n) {
    const auto f = forme();
    std::vector<PieceP> v;
    for (int i = 0; i < n; ++i)
        v.push_back(piesa(f[static_cast<size_t>(i) % f.size()]));
    return v;
}

void BM_nest_nfp_rece(benchmark::State& state) {
    const NestSettings s = setari(6);
    int foi = 0;
    for (auto _ : state) {
        nest_nfp::NFPCache c(6);
        nest_nfp::Optiuni o;
        o.cache = &c;
        foi = static_cast<int>(
            nest_nfp::nest_nfp(job(300), s, nest_engine::_rotations_for, o).plates.size());
        state.counters["nfp"] = c.misses;
    }
    state.counters["foi"] = foi;
}

void BM_nest_nfp_cu_cache(benchmark::State& state) {
    const NestSettings s = setari(6);
    nest_nfp::NFPCache c(6);
    nest_nfp::Optiuni o;
    o.cache = &c;
    nest_nfp::nest_nfp(job(300), s, nest_engine::_rotations_for, o);
    for (auto _ : state)
        benchmark::DoNotOptimize(nest_nfp::nest_nfp(job(300), s, nest_engine::_rotations_for, o));
    state.counters["nfp_noi"] = c.misses;
}

void BM_nest(benchmark::State& state) {
    NestSettings s = setari(6);
    s.group_pieces = true;
    for (auto _ : state)
        benchmark::DoNotOptimize(nest_engine::nest(job(100), s));
}

void BM_nest_foaie_45(benchmark::State& state) {
    QFile f(QStringLiteral(QUILVANE_ESECURI "/motor/contur_care_se_taie.bin"));
    if (!f.open(QIODevice::ReadOnly)) {
        state.SkipWithError("no job");
        return;
    }
    const QByteArray b = f.readAll();
    const int fel = static_cast<int>(state.range(0));
    double refuzat = 0, puse = 0, peste = 0;
    for (auto _ : state) {
        lucrari_placi::Lucrare l = lucrari_placi::decodeaza(b);
        if (fel > 0) l.piese.pop_back();
        std::vector<PieceP> v;
        for (int k = 0; k < (fel == 2 ? 6 : 1); ++k)
            for (const PieceP& p : l.piese)
                v.push_back(std::make_shared<nest_engine::Piece>(*p));
        nest_engine::Termen t;
        if (fel == 2) t.time_budget = 0.5;
        const auto t0 = std::chrono::steady_clock::now();
        try {
            const nest_engine::Rezultat r = nest_engine::nest(v, l.s, {}, t);
            puse = static_cast<double>(v.size() - r.unplaced.size());
        } catch (const Eroare&) {
            refuzat = 1;
        }
        const std::chrono::duration<double> d = std::chrono::steady_clock::now() - t0;
        if (fel == 2) peste = d.count() - 0.5;
    }
    state.counters["refuzat"] = refuzat;
    state.counters["puse"] = puse;
    if (fel == 2) state.counters["peste"] = peste;
}

// 200 rectangles of 100 x 60 in a grid, 6 apart.
nest_engine::Plate grila() {
    nest_engine::Plate p(0, 2800, 2070, 0);
    for (int i = 0; i < 200; ++i) {
        const double x = (i % 20) * 106.0, y = (i / 20) * 66.0;
        auto g = geos::poligon(
            std::vector<Punct2>{{x, y}, {x + 100, y}, {x + 100, y + 60}, {x, y + 60}});
        p.placements.push_back({piesa({}), x, y, 0, nest_engine::comun(std::move(g))});
    }
    return p;
}

void BM_find_common_cuts(benchmark::State& state) {
    nest_engine::Plate p = grila();
    for (auto _ : state)
        benchmark::DoNotOptimize(nest_engine::find_common_cuts(p, 6).size());
    state.counters["taieturi"] = static_cast<double>(p.common_cuts.size());
}

void BM_distante_perechi(benchmark::State& state) {
    const nest_engine::Plate p = grila();
    for (auto _ : state) {
        double s = 0;
        for (size_t i = 0; i < p.placements.size(); ++i)
            for (size_t j = i + 1; j < p.placements.size(); ++j)
                s += geos::distanta(p.placements[i].poly.get(), p.placements[j].poly.get());
        benchmark::DoNotOptimize(s);
    }
}

} // namespace

// n vertices: at random radii round the origin, in angle order (a simple
// ring); at random points of a square (a ring crossing itself); or along a
// half ring 0.1 um wide, outer arc first, where every outer vertex is convex
// but no ear (the inner arc crosses its triangle) and the ears wait at the
// two ends: a scan from the first vertex meets every outer vertex again.
std::vector<Punct2> inel_aleator(int n, int fel) {
    std::mt19937_64 g(7);
    std::uniform_real_distribution<double> u(0, 1);
    std::vector<Punct2> p;
    if (fel == 2) {
        const int h = n / 2;
        for (int k = 0; k < h; ++k) {
            const double a = std::numbers::pi * k / (h - 1);
            p.push_back({1000 * std::cos(a), 1000 * std::sin(a)});
        }
        for (int k = h - 1; k >= 0; --k) {
            const double a = std::numbers::pi * k / (h - 1);
            p.push_back({(1000 - 1e-4) * std::cos(a), (1000 - 1e-4) * std::sin(a)});
        }
        return p;
    }
    for (int k = 0; k < n; ++k) {
        if (fel == 1) {
            const double a = 2 * std::numbers::pi * k / n, r = 50 + 50 * u(g);
            p.push_back({r * std::cos(a), r * std::sin(a)});
        } else {
            p.push_back({100 * u(g), 100 * u(g)});
        }
    }
    return p;
}

void BM_triangulate(benchmark::State& st) {
    const std::vector<Punct2> inel =
        inel_aleator(static_cast<int>(st.range(0)), static_cast<int>(st.range(1)));
    size_t t = 0;
    for (auto _ : st)
        t = nfp::triangulate(inel).size();
    st.counters["triunghiuri"] = static_cast<double>(t);
    st.SetLabel(st.range(1) == 0 ? "crossing" : st.range(1) == 1 ? "simple" : "thin arc");
}

using bench::pieptene_lung;

// Two arcs of 300 degrees, radii 100 and 80, of 3000 points each.
std::vector<Punct2> c_fin() {
    std::vector<Punct2> p;
    const double a0 = std::numbers::pi / 6, a1 = 2 * std::numbers::pi - std::numbers::pi / 6;
    for (int k = 0; k < 3000; ++k) {
        const double a = a0 + (a1 - a0) * k / 2999;
        p.push_back({100 + 100 * std::cos(a), 100 + 100 * std::sin(a)});
    }
    for (int k = 2999; k >= 0; --k) {
        const double a = a0 + (a1 - a0) * k / 2999;
        p.push_back({100 + 80 * std::cos(a), 100 + 80 * std::sin(a)});
    }
    return p;
}

const std::vector<Punct2> PATRAT3{{0, 0}, {3, 0}, {3, 3}, {0, 3}};

void BM_nfp_pieptene(benchmark::State& st) {
    const geos::Geometrie a = geos::poligon(pieptene_lung()), b = geos::poligon(PATRAT3);
    double arie = 0;
    for (auto _ : st) {
        const geos::Geometrie r =
            st.range(0) == 0 ? nfp::nfp(a.get(), b.get())
                             : geos::tampon(a.get(), 1.5, 16, geos::Imbinare::ascutita, 8.0);
        arie = geos::arie(r.get());
    }
    st.counters["arie"] = arie;
    st.SetLabel(st.range(0) == 0 ? "no-fit polygon" : "GEOS buffer");
}

void BM_nfp_inel_6000(benchmark::State& st) {
    const std::vector<Punct2> c = st.range(0) == 0 ? c_fin() : inel_aleator(6000, 1);
    const geos::Geometrie a = geos::poligon(c), b = geos::poligon(PATRAT3);
    double arie = 0;
    for (auto _ : st) {
        geos::Geometrie r;
        if (st.range(1) == 0) {
            r = nfp::nfp(a.get(), b.get());
        } else if (st.range(1) == 1) {
            nest_nfp::NFPCache cache(3);
            const auto [n, cutie] = cache.get(*piesa(c), 0, *piesa(PATRAT3), 0);
            r = geos::clona(n.get());
        } else {
            r = geos::tampon(a.get(), 1.5, 16, geos::Imbinare::ascutita, 8.0);
        }
        arie = geos::arie(r.get());
    }
    st.counters["arie"] = arie;
    st.SetLabel(std::string(st.range(0) == 0 ? "fine C, " : "random radii, ") +
                (st.range(1) == 0   ? "no-fit polygon"
                 : st.range(1) == 1 ? "through the cache at 3 mm"
                                    : "GEOS buffer"));
}

void BM_lucrare_pieptene(benchmark::State& st) {
    NestSettings s = setari(3);
    s.plate_w = 6100;
    s.plate_h = 200;
    s.margin = 5;
    s.usable_w = 6090;
    s.usable_h = 190;
    s.nfp_builtin = true;
    double t = 0, puse = 0;
    for (auto _ : st) {
        std::vector<PieceP> v{piesa(pieptene_lung())};
        for (int i = 0; i < 50; ++i) {
            const double a = 4 + (i % 10);
            v.push_back(i % 2 ? piesa({{0, 0}, {a, 0}, {a, a}, {0, a}})
                              : piesa({{0, 0}, {2 * a, 0}, {2 * a, 3}, {3, 3}, {3, a}, {0, a}}));
        }
        nest_nfp::Optiuni o;
        o.time_budget = 5.0;
        const auto t0 = std::chrono::steady_clock::now();
        const nest_engine::Rezultat r = nest_nfp::nest_nfp(v, s, nest_engine::_rotations_for, o);
        t = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        puse = static_cast<double>(v.size() - r.unplaced.size());
    }
    st.counters["s"] = t;
    st.counters["puse"] = puse;
}

std::vector<Punct2> stea(int n, int m, double r = 100) {
    std::vector<Punct2> p;
    for (int k = 0; k < n; ++k) {
        const double a = 2 * std::numbers::pi * k * m / n;
        p.push_back({r * std::cos(a), r * std::sin(a)});
    }
    return p;
}

void BM_amprenta_stea(benchmark::State& st) {
    const int n = static_cast<int>(st.range(0));
    const geos::Geometrie g = geos::poligon(stea(n, n / 2 - (n % 2 == 0 ? 1 : 0)));
    double arie = 0;
    for (auto _ : st) {
        if (st.range(1) == 0) {
            const nest_engine::Amprenta a = nest_engine::amprenta(g.get());
            arie = geos::arie(a.poligon.get());
            st.counters["munca"] = static_cast<double>(a.munca);
        } else {
            const geos::Geometrie v = geos::verifica(GEOSMakeValid_r(geos::context(), g.get()));
            arie = geos::arie(v.get());
        }
    }
    st.counters["arie"] = arie;
    st.SetLabel(st.range(1) == 0 ? "footprint" : "GEOS MakeValid");
}

void BM_lucrare_stea(benchmark::State& st) {
    QFile f(QStringLiteral(QUILVANE_ESECURI "/motor/contur_care_se_taie.bin"));
    if (!f.open(QIODevice::ReadOnly)) {
        st.SkipWithError("no job");
        return;
    }
    const lucrari_placi::Lucrare l = lucrari_placi::decodeaza(f.readAll());
    double puse = 0;
    for (auto _ : st) {
        const std::vector<PieceP> v{piesa(stea(101, 50, 150))};
        NestSettings s = l.s;
        s.nfp_builtin = true;
        const nest_engine::Rezultat r = st.range(0) == 0
                                            ? nest_engine::nest(v, s)
                                            : nest_nfp::nest_nfp(v, s, nest_engine::_rotations_for);
        puse = static_cast<double>(v.size() - r.unplaced.size());
    }
    st.counters["puse"] = puse;
    st.SetLabel(st.range(0) == 0 ? "sheet road" : "no-fit road");
}

void BM_crestere_pieptene_fin(benchmark::State& st) {
    const std::vector<Punct2> c = piese::pieptene_fin();
    double arie = 0;
    for (auto _ : st) {
        if (st.range(0) == 0) {
            nest_nfp::NFPCache cache(3);
            arie = geos::arie(cache.umflata(*piesa(c), 0).get());
        } else {
            const geos::Geometrie g = geos::poligon(c);
            arie = geos::arie(geos::tampon(g.get(), 3, 16, geos::Imbinare::ascutita, 8.0).get());
        }
    }
    st.counters["arie"] = arie;
    st.SetLabel(st.range(0) == 0 ? "through the cache" : "GEOS buffer of the comb");
}

// The outer boundary walked of rings far from the origin: steps of a
// micrometre, a {2500/3} star, a ring that comes back over its first exit
// (alone and followed by a {21/10} star), a hair 5e-5 mm across; at
// 10^6 mm turned 45 degrees, beside the same ring at the origin.
std::vector<Punct2> inel_departe(int k) {
    const std::vector<Punct2> coada{{8, 10}, {8, 80}, {5, 80}, {24, 80}};
    switch (k) {
    case 0:
        return {{200, 0}, {198, 80}, {200.165, 10.062}, {198, 10}, {198, 80.001}, {195, 80}};
    case 1:
        return stea(2500, 3);
    case 2:
        return coada;
    case 3: {
        std::vector<Punct2> p = coada;
        for (const Punct2& q : stea(21, 10, 30))
            p.push_back({q.x + 60, q.y + 40});
        return p;
    }
    default:
        return {{0, 0}, {100, 0}, {100, 50}, {50, 50}, {50, 120}, {50.00005, 50}, {0, 50}};
    }
}

void BM_granita_departe(benchmark::State& st) {
    std::vector<Punct2> p = inel_departe(static_cast<int>(st.range(0)));
    if (st.range(1)) {
        const double c = std::cos(std::numbers::pi / 4), s = std::sin(std::numbers::pi / 4);
        for (Punct2& q : p)
            q = {c * q.x - s * q.y + 1e6, s * q.x + c * q.y + 1e6};
    }
    const geos::Geometrie g = geos::poligon(p);
    nest_engine::Amprenta a;
    for (auto _ : st)
        a = nest_engine::amprenta(g.get(), 0, nest_engine::MUNCA_GRANITA);
    st.counters["munca"] = static_cast<double>(a.munca);
    st.counters["arie"] = geos::arie(a.poligon.get());
    st.SetLabel(st.range(1) ? "at 10^6 mm, turned 45" : "at the origin");
}

BENCHMARK(BM_amprenta_stea)
    ->ArgsProduct({{100, 200, 1000}, {0}})
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(3);
BENCHMARK(BM_amprenta_stea)
    ->ArgsProduct({{100, 200}, {1}})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);
BENCHMARK(BM_granita_departe)
    ->ArgsProduct({{0, 1, 2, 3, 4}, {0, 1}})
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(3);
BENCHMARK(BM_lucrare_stea)
    ->DenseRange(0, 1)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Repetitions(2);
BENCHMARK(BM_crestere_pieptene_fin)
    ->DenseRange(0, 1)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Repetitions(2);
BENCHMARK(BM_nfp_pieptene)->DenseRange(0, 1)->Unit(benchmark::kMillisecond)->Repetitions(3);
BENCHMARK(BM_nfp_inel_6000)
    ->ArgsProduct({{0, 1}, {0, 1, 2}})
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(3);
BENCHMARK(BM_lucrare_pieptene)->Unit(benchmark::kSecond)->Iterations(1)->Repetitions(2);
BENCHMARK(BM_triangulate)
    ->ArgsProduct({{600, 6000}, {0, 1, 2}})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Repetitions(2);
BENCHMARK(BM_nest_nfp_rece)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(2);
BENCHMARK(BM_nest_nfp_cu_cache)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(2);
BENCHMARK(BM_nest)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(2);
BENCHMARK(BM_nest_foaie_45)
    ->DenseRange(0, 2)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Repetitions(2);
BENCHMARK(BM_find_common_cuts)->Unit(benchmark::kMillisecond)->Repetitions(3);
BENCHMARK(BM_distante_perechi)->Unit(benchmark::kMillisecond)->Repetitions(3);
