#pragma once

// Outlines whose cost grows with what their edges meet, for the tests and
// benchmarks of every road that charges by it: star polygons, whose edges
// all cross, and combs, whose edges never meet though their boxes all do.

#include "baza/tipuri.h"

#include <cmath>
#include <numbers>
#include <vector>

namespace inele_incrucisate {

// The star {n/m}: n points on a circle of radius r, each joined to the one
// m steps on. With n and m coprime its edges cross n·(m − 1) times.
inline std::vector<Punct2> stea(int n, int m, double r = 100) {
    std::vector<Punct2> p;
    p.reserve(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) {
        const double a = 2 * std::numbers::pi * ((static_cast<long long>(i) * m) % n) / n;
        p.push_back({r * std::cos(a), r * std::sin(a)});
    }
    return p;
}

// A comb of n slanted teeth on a bar, each tooth leaning over all the others:
// one simple ring of 4n + 2 points whose teeth's boxes all overlap.
inline std::vector<Punct2> pieptene(int n, double pas = 1) {
    std::vector<Punct2> p;
    p.reserve(static_cast<size_t>(4 * n + 2));
    const double lat = 2.0 * n * pas, h = 10.0 * n * pas;
    for (int i = 0; i < n; ++i) {
        const double x = 2.0 * i * pas;
        p.push_back({x, 0});
        p.push_back({x + lat, h});
        p.push_back({x + pas + lat, h});
        p.push_back({x + pas, 0});
    }
    p.push_back({2.0 * n * pas - pas, -pas});
    p.push_back({0, -pas});
    return p;
}

} // namespace inele_incrucisate
