// The islands a filled path is cut into for the SVG writer: subpaths whose
// boxes meet, directly or through others, stay together, and the grouping
// keeps no more open than the path has apart in y.

#include "schimb/export_vector.h"
#include "schimb/export_vector_intern.h"

#include <gtest/gtest.h>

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

// 100 x 1000 copies of one thin rectangle, each overlapping every other in
// x: a thousand islands of a hundred, and no more than a thousand groups
// open at once, where every subpath kept open made the grouping quadratic.
TEST(Insule, OverlappingCopiesKeepOneOpenGroupPerRow) {
    std::vector<Cutie> c;
    for (int j = 0; j < 1000; ++j)
        for (int i = 0; i < 100; ++i)
            c.push_back({i * 0.01, j * 1.0, i * 0.01 + 100, j * 1.0 + 0.5});
    size_t deschise = 0;
    const Insule r = ev::intern::insule(dreptunghiuri(c), &deschise);
    ASSERT_EQ(r.size(), 1000u);
    for (size_t j = 0; j < r.size(); ++j) {
        ASSERT_EQ(r[j].size(), 100u);
        EXPECT_EQ(r[j].front(), 100 * j);
        EXPECT_EQ(r[j].back(), 100 * j + 99);
    }
    EXPECT_LE(deschise, 1000u);
    // A staircase of copies each shifted in both x and y: one island, and
    // the copies it swallows stay no longer open.
    c.clear();
    for (int i = 0; i < 20000; ++i)
        c.push_back({i * 0.001, i * 0.001, i * 0.001 + 50, i * 0.001 + 50});
    const Insule s = ev::intern::insule(dreptunghiuri(c), &deschise);
    ASSERT_EQ(s.size(), 1u);
    EXPECT_EQ(s[0].size(), 20000u);
    EXPECT_EQ(deschise, 1u);
}
