// The islands a filled path is cut into for the SVG writer: subpaths whose
// boxes meet, directly or through others, stay together, exactly as a plain
// pairwise test says, and the grouping's work stays within n log n.

#include "schimb/export_vector.h"
#include "schimb/export_vector_intern.h"

#include <cmath>
#include <functional>
#include <gtest/gtest.h>
#include <numeric>
#include <random>

namespace ev = export_vector;

namespace {

struct Cutie {
    double x0, y0, x1, y1;
};

// One closed rectangle subpath per box.
std::vector<ev::Comanda> dreptunghiuri(const std::vector<Cutie>& c) {
    std::vector<ev::Comanda> r;
    for (const Cutie& b : c) {
        r.push_back({'M', {b.x0, b.y0}});
        r.push_back({'L', {b.x1, b.y0}});
        r.push_back({'L', {b.x1, b.y1}});
        r.push_back({'L', {b.x0, b.y1}});
        r.push_back({'Z', {}});
    }
    return r;
}

using Insule = std::vector<std::vector<size_t>>;

} // namespace

TEST(Insule, SubpathsWhoseBoxesMeetStayTogether) {
    struct Caz {
        const char* nume;
        std::vector<Cutie> cutii;
        Insule insule;
    };
    const Caz cazuri[] = {
        {"apart in x", {{0, 0, 1, 1}, {2, 0, 3, 1}}, {{0}, {1}}},
        {"touching edges meet", {{0, 0, 1, 1}, {1, 0, 2, 1}, {0, 1, 1, 2}}, {{0, 1, 2}}},
        {"over each other in x, apart in y", {{0, 0, 10, 1}, {0, 2, 10, 3}}, {{0}, {1}}},
        {"a chain through the middle one",
         {{0, 0, 2, 2}, {1, 1, 4, 3}, {3, 2.5, 5, 6}},
         {{0, 1, 2}}},
        // Found from the right: the islands keep the order of their first subpath.
        {"in the order of their first subpath",
         {{100, 0, 101, 1}, {0, 0, 1, 1}, {100.5, 0.5, 102, 2}, {0, 5, 1, 6}},
         {{0, 2}, {1}, {3}}},
        // The last box bridges two groups open above and below it; the one
        // between ended before it.
        {"a bridge joins two groups",
         {{0, 0, 10, 1}, {0, 5, 10, 6}, {0, 3, 4, 3.5}, {5, 0.5, 6, 5.5}},
         {{0, 1, 3}, {2}}},
        // A group whose boxes all ended before a box begins stays apart.
        {"ended groups close", {{0, 0, 1, 10}, {1.5, 0, 2, 10}, {0.5, 20, 3, 21}}, {{0}, {1}, {2}}},
    };
    for (const Caz& c : cazuri)
        EXPECT_EQ(ev::intern::insule(dreptunghiuri(c.cutii)), c.insule) << c.nume;
}

// The grouping's work stays within c · n log n for every family of layout:
// copies overlapping in rows (every subpath kept open made it quadratic), a
// staircase of copies, a grille of long bars crossed by short ones (one
// box per group of them made it merge islands that do not meet), frames
// nested in frames, and random boxes.
TEST(Insule, WorkWithinNLogNForEveryFamily) {
    struct Familie {
        const char* nume;
        std::vector<Cutie> cutii;
        size_t insule; // how many islands it makes
    };
    std::vector<Familie> familii;
    {
        Familie f{"overlapping copies in rows", {}, 1000};
        for (int j = 0; j < 1000; ++j)
            for (int i = 0; i < 100; ++i)
                f.cutii.push_back({i * 0.01, j * 1.0, i * 0.01 + 100, j * 1.0 + 0.5});
        familii.push_back(std::move(f));
    }
    {
        Familie f{"staircase", {}, 1};
        for (int i = 0; i < 20000; ++i)
            f.cutii.push_back({i * 0.001, i * 0.001, i * 0.001 + 50, i * 0.001 + 50});
        familii.push_back(std::move(f));
    }
    {
        // 300 long bars, each crossed by its own 100 short ones: 300 islands.
        Familie f{"grille", {}, 300};
        for (int j = 0; j < 300; ++j) {
            f.cutii.push_back({0, j * 10.0, 1000, j * 10.0 + 1});
            for (int i = 0; i < 100; ++i)
                f.cutii.push_back({i * 10.0 + 3, j * 10.0 - 2, i * 10.0 + 4, j * 10.0 + 3});
        }
        familii.push_back(std::move(f));
    }
    {
        // 2000 long bars crossed by 2000 thin posts that each meet them all:
        // each post would go through every bar again.
        Familie f{"bars crossed by posts", {}, 1};
        for (int j = 0; j < 2000; ++j)
            f.cutii.push_back({0, j * 10.0, 20000, j * 10.0 + 1});
        for (int i = 0; i < 2000; ++i)
            f.cutii.push_back({i * 10.0 + 5, -1, i * 10.0 + 6, 20000});
        familii.push_back(std::move(f));
    }
    {
        // Each frame's four sides, frames apart: a frame meets only itself.
        Familie f{"nested frames", {}, 5000};
        for (int i = 0; i < 5000; ++i) {
            const double a = i * 2.0, b = 20000 - i * 2.0;
            f.cutii.push_back({a, a, b, a + 1});
            f.cutii.push_back({a, b - 1, b, b});
            f.cutii.push_back({a, a, a + 1, b});
            f.cutii.push_back({b - 1, a, b, b});
        }
        familii.push_back(std::move(f));
    }
    {
        Familie f{"random", {}, 0};
        std::mt19937 gen(7);
        std::uniform_real_distribution<double> loc(0, 1000), lat(0, 3);
        for (int i = 0; i < 20000; ++i) {
            const double x = loc(gen), y = loc(gen);
            f.cutii.push_back({x, y, x + lat(gen), y + lat(gen)});
        }
        familii.push_back(std::move(f));
    }
    for (const Familie& f : familii) {
        size_t lucru = 0;
        const Insule r = ev::intern::insule(dreptunghiuri(f.cutii), &lucru);
        const double n = static_cast<double>(f.cutii.size());
        if (f.insule) {
            EXPECT_EQ(r.size(), f.insule) << f.nume;
        }
        EXPECT_LE(static_cast<double>(lucru), 8 * n * std::log2(n)) << f.nume;
    }
    // The rows keep their copies in order.
    const Insule r = ev::intern::insule(dreptunghiuri(familii[0].cutii));
    for (size_t j = 0; j < r.size(); ++j) {
        ASSERT_EQ(r[j].size(), 100u);
        EXPECT_EQ(r[j].front(), 100 * j);
        EXPECT_EQ(r[j].back(), 100 * j + 99);
    }
}

// The sweep against the plain rule on random layouts: two subpaths share an
// island exactly when a chain of boxes that meet (touching counts) joins
// them. Coordinates on a coarse grid make edges meet exactly; the jittered
// ones put boxes a hair apart or a hair over, which no tolerance may merge.
TEST(Insule, AsTheBoxesMeetOnRandomLayouts) {
    const auto simplu = [](const std::vector<Cutie>& c) {
        std::vector<size_t> p(c.size());
        std::iota(p.begin(), p.end(), size_t{0});
        const std::function<size_t(size_t)> rad = [&](size_t i) {
            return p[i] == i ? i : p[i] = rad(p[i]);
        };
        for (size_t i = 0; i < c.size(); ++i)
            for (size_t j = 0; j < i; ++j)
                if (c[i].x0 <= c[j].x1 && c[j].x0 <= c[i].x1 && c[i].y0 <= c[j].y1 &&
                    c[j].y0 <= c[i].y1)
                    p[rad(i)] = rad(j);
        Insule r;
        std::vector<size_t> loc(c.size(), SIZE_MAX);
        for (size_t i = 0; i < c.size(); ++i) {
            const size_t k = rad(i);
            if (loc[k] == SIZE_MAX) {
                loc[k] = r.size();
                r.emplace_back();
            }
            r[loc[k]].push_back(i);
        }
        return r;
    };
    std::mt19937 gen(20261230);
    for (int proba = 0; proba < 300; ++proba) {
        const int n = 2 + proba % 120;
        const double intindere = 4 + proba % 40; // how crowded the layout is
        const bool jitter = proba % 3 == 2;
        std::uniform_int_distribution<int> loc(0, static_cast<int>(intindere));
        std::uniform_int_distribution<int> lat(0, 3);
        std::uniform_real_distribution<double> fir(-0.4, 0.4);
        std::vector<Cutie> c;
        for (int i = 0; i < n; ++i) {
            Cutie b{double(loc(gen)), double(loc(gen)), 0, 0};
            b.x1 = b.x0 + lat(gen);
            b.y1 = b.y0 + lat(gen);
            if (jitter) {
                const double dx = fir(gen), dy = fir(gen);
                b = {b.x0 + dx, b.y0 + dy, b.x1 + dx, b.y1 + dy};
            }
            c.push_back(b);
        }
        ASSERT_EQ(ev::intern::insule(dreptunghiuri(c)), simplu(c)) << "layout " << proba;
    }
}
