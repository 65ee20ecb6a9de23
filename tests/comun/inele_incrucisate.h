#pragma once

// Outlines whose cost grows with what their edges meet, for the tests and
// benchmarks of every road that charges by it: star polygons, whose edges
// all cross, and combs, whose edges never meet though their boxes all do.

#include "baza/tipuri.h"

#include <QByteArray>
#include <QByteArrayList>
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

// A comb of `n` teeth on a bar along the left side of a 300 × 300 page, its
// teeth to the right, or turned on its side, along the bottom: two of them
// overlap in a grid of n² squares and the corner of their bars, and a tooth
// of one keeps 10 off the other's bar.
inline std::vector<Punct2> pieptene_drept(int n, bool intors) {
    const double pas = 250.0 / (2 * n);
    std::vector<Punct2> p;
    const auto punct = [&](double x, double y) {
        p.push_back(intors ? Punct2{y, x} : Punct2{x, y});
    };
    punct(10, 10);
    punct(20, 10);
    for (int i = 0; i < n; ++i) {
        const double y = 30 + 2 * i * pas;
        punct(20, y);
        punct(290, y);
        punct(290, y + pas);
        punct(20, y + pas);
    }
    punct(20, 290);
    punct(10, 290);
    return p;
}

// A closed ring as PDF path operations (m, l, h).
inline QByteArray cale_pdf(const std::vector<Punct2>& inel) {
    QByteArrayList p;
    for (const Punct2& q : inel)
        p << QByteArray::number(q.x, 'f', 4) + ' ' + QByteArray::number(q.y, 'f', 4) +
                 (p.isEmpty() ? " m" : " l");
    return p.join(' ') + " h";
}

} // namespace inele_incrucisate
