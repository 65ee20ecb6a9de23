/*
 * Times three pieces of node geometry: collecting snap points, intersecting outlines in pairs, and
 * turning a long text polyline into nodes and back. The first two share the drawing from desen();
 * for the pairs, contururi() first flattens it into point chains with circles and boxes. The third
 * has its own random points. Inputs are built before the timed loops from fixed seeds, so runs
 * with the same standard library measure the same data.
 */
#include "geometrie/noduri.h"
#include "formule/formule.h"
#include "geometrie/geometrie.h"

#include <benchmark/benchmark.h>
#include <cmath>
#include <random>

namespace {

struct Forma {
    QString tip;
    ValoriEvaluate v;
    std::vector<Punct3> puncte;
    bool inchisa = false;
};

// 2,000 shapes of every snapped kind on a 50 x 40 grid, neighbours overlapping.
std::vector<Forma> desen() {
    std::mt19937 g(7);
    std::uniform_real_distribution<double> u(0, 1);
    std::vector<Forma> r;
    for (int k = 0; k < 2000; ++k) {
        // The grid has 50 columns and the kind repeats every 5, so a column holds a single kind: k
        // = 57 gives x = 140, y = 20 and an arc, just like k = 7 above it.
        const double x = (k % 50) * 20.0, y = (k / 50) * 20.0;
        Forma f;
        switch (k % 5) {
        case 0:
            f.tip = "dreptunghi";
            f.v = {{"x", x}, {"y", y}, {"w", 25 + 5 * u(g)}, {"h", 18}, {"r", 3 * u(g)}};
            break;
        case 1:
            f.tip = "cerc";
            f.v = {{"cx", x}, {"cy", y}, {"r", 8 + 6 * u(g)}};
            break;
        case 2:
            f.tip = "arc";
            f.v = {{"cx", x}, {"cy", y}, {"r", 12}, {"a1", 360 * u(g)}, {"a2", 360 * u(g)}};
            break;
        case 3:
            f.tip = "linie";
            f.v = {{"x1", x - 10}, {"y1", y - 10 * u(g)}, {"x2", x + 20}, {"y2", y + 10}};
            break;
        default:
            f.tip = "polilinie";
            f.v = {{"x", x}, {"y", y}};
            f.inchisa = true;
            f.puncte = {{0, 0, 0.3},
                        {15, 0, 0},
                        {20, 5, geometrie::BEZ},
                        {25, 10, geometrie::BEZ},
                        {20, 15, 0},
                        {5, 18, -0.5},
                        {0, 10, 0}};
        }
        r.push_back(std::move(f));
    }
    return r;
}

void BM_PunctePrindere(benchmark::State& st) {
    const auto forme = desen();
    for (auto _ : st) {
        size_t n = 0;
        for (const Forma& f : forme)
            n += geometrie::puncte_prindere(f.tip, f.v, f.puncte, f.inchisa).size();
        benchmark::DoNotOptimize(n);
    }
    // The 2000 repeats the loop count in desen() and has to change with it, or the reported rate
    // is wrong.
    st.SetItemsProcessed(static_cast<int64_t>(st.iterations()) * 2000);
}
BENCHMARK(BM_PunctePrindere)->Unit(benchmark::kMillisecond);

// Segments are read as consecutive pairs of p. There is no closed flag, so a closed outline has to
// come back to its start within p itself.
struct Contur {
    std::vector<Punct2> p;
    std::vector<geometrie::Cerc> cercuri;
    double x0, y0, x1, y1;
};

// Flattened outlines with their circles and boxes, as the snapping keeps them.
std::vector<Contur> contururi(const std::vector<Forma>& forme) {
    std::vector<Contur> r;
    for (const Forma& f : forme) {
        Contur c;
        c.cercuri = geometrie::cercuri_forma(f.tip, f.v, f.puncte, f.inchisa);
        std::vector<Punct3> vf;
        bool inchis = true;
        if (f.tip == "dreptunghi") {
            vf = geometrie::dreptunghi_varfuri(f.v);
        } else if (f.tip == "polilinie") {
            vf = geometrie::polilinie_varfuri(f.v, f.puncte);
            inchis = f.inchisa;
        } else if (f.tip == "linie") {
            vf = {{f.v["x1"], f.v["y1"], 0}, {f.v["x2"], f.v["y2"], 0}};
            inchis = false;
        } else {
            const double cx = f.v["cx"], cy = f.v["cy"], rr = f.v["r"];
            // Circles and arcs alike become 72 points, 5 degrees apart, around the full circle.
            for (int k = 0; k < 72; ++k)
                vf.push_back(
                    {cx + rr * std::cos(k * M_PI / 36), cy + rr * std::sin(k * M_PI / 36), 0});
        }
        const size_t n = vf.size();
        for (size_t i = 0; i < n; ++i) {
            // The start vertex goes in once; after that each edge adds just what bulge_puncte
            // returns.
            if (c.p.empty()) c.p.push_back({vf[i].x, vf[i].y});
            // An open outline stops at its last vertex. A closed one wraps: with n = 4, i = 3
            // joins vertex 3 to vertex 0.
            if (i + 1 == n && !inchis) break;
            const Punct3& b = vf[(i + 1) % n];
            for (const auto& q : geometrie::bulge_puncte({vf[i].x, vf[i].y}, {b.x, b.y}, vf[i].b))
                c.p.push_back({q.x, q.y});
        }
        // The box starts inside out, so the first point sets all four sides, and an outline
        // without points would fail every overlap test.
        c.x0 = c.y0 = 1e300;
        c.x1 = c.y1 = -1e300;
        for (const Punct2& q : c.p) {
            c.x0 = std::min(c.x0, q.x);
            c.y0 = std::min(c.y0, q.y);
            c.x1 = std::max(c.x1, q.x);
            c.y1 = std::max(c.y1, q.y);
        }
        r.push_back(std::move(c));
    }
    return r;
}

// Finds the circle that segment ab was flattened from: both ends must lie on it within 1e-6 and
// the chord must be shorter than a fifth of the radius. With r = 12, a 5 degree step is a chord of
// about 1.05 and passes, while a straight side of 3 that happens to end on the circle is refused.
std::optional<geometrie::Cerc> cerc_al(const Contur& c, Punct2 a, Punct2 b) {
    const double l = std::hypot(b.x - a.x, b.y - a.y);
    for (const auto& k : c.cercuri)
        if (std::abs(std::hypot(a.x - k.cx, a.y - k.cy) - k.r) < 1e-6 &&
            std::abs(std::hypot(b.x - k.cx, b.y - k.cy) - k.r) < 1e-6 && k.r > 5 * l)
            return k;
    return std::nullopt;
}

void BM_IntersectiiPerechi(benchmark::State& st) {
    const auto c = contururi(desen());
    for (auto _ : st) {
        size_t gasite = 0;
        for (size_t i = 0; i < c.size(); ++i)
            for (size_t j = i + 1; j < c.size(); ++j) {
                const Contur& A = c[i];
                const Contur& B = c[j];
                // Strict comparisons keep boxes that merely touch, since their outlines may still
                // meet there.
                if (A.x1 < B.x0 || B.x1 < A.x0 || A.y1 < B.y0 || B.y1 < A.y0) continue;
                // Writing s + 1 < size avoids the unsigned wrap of size - 1 on an empty chain.
                for (size_t s = 0; s + 1 < A.p.size(); ++s)
                    for (size_t t = 0; t + 1 < B.p.size(); ++t) {
                        auto p = geometrie::intersectie(A.p[s], A.p[s + 1], B.p[t], B.p[t + 1]);
                        if (!p) continue;
                        // The circles are looked up for hits alone, so misses cost just the
                        // segment test.
                        const Punct2 q = geometrie::rafineaza_intersectie(
                            *p, {A.p[s], A.p[s + 1]}, cerc_al(A, A.p[s], A.p[s + 1]),
                            {B.p[t], B.p[t + 1]}, cerc_al(B, B.p[t], B.p[t + 1]));
                        benchmark::DoNotOptimize(q);
                        ++gasite;
                    }
            }
        benchmark::DoNotOptimize(gasite);
    }
}
BENCHMARK(BM_IntersectiiPerechi)->Unit(benchmark::kMillisecond);

PuncteText polilinie_lunga() {
    std::mt19937 g(11);
    std::uniform_real_distribution<double> u(-1000, 1000);
    std::uniform_int_distribution<int> zar(0, 9);
    PuncteText p;
    // A pass adds one or three points, so the result has 10,000 to 10,002; the item count
    // therefore uses p.size().
    while (p.size() < 10000) {
        PunctText a{formule::fmt(u(g)), formule::fmt(u(g)),
                    zar(g) < 3 ? formule::fmt(u(g) / 2000) : QStringLiteral("0")};
        if (zar(g) == 0)
            a << "2"
              << "rotunjire";
        if (zar(g) == 1)
            a << ""
              << ""
              << "neted";
        p.append(a);
        if (zar(g) < 3) {
            p.append({formule::fmt(u(g)), formule::fmt(u(g)), "1000000"});
            p.append({formule::fmt(u(g)), formule::fmt(u(g)), "1000000"});
        }
    }
    return p;
}

void BM_DusIntors(benchmark::State& st) {
    const PuncteText p = polilinie_lunga();
    const noduri::Formatare fmt = [](double v) { return formule::fmt(v); };
    for (auto _ : st) {
        auto [scris, harta] = noduri::in_puncte(noduri::din_puncte(p, true), fmt);
        benchmark::DoNotOptimize(scris);
    }
    st.SetItemsProcessed(static_cast<int64_t>(st.iterations()) * p.size());
}
BENCHMARK(BM_DusIntors)->Unit(benchmark::kMillisecond);

} // namespace
