// Recognising an axis-parallel rectangle, sharp or with four equal rounded
// corners, in a closed vertex list.

#include "geometrie/geometrie.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>

using geometrie::_dreptunghi;
using geometrie::Varfuri;

namespace {

const double T = std::tan(M_PI / 8);

Varfuri invers(Varfuri v) {
    // The same outline the other way round: each bulge moves to the other end
    // of its segment and changes sign.
    Varfuri r;
    const size_t n = v.size();
    for (size_t i = 0; i < n; ++i) {
        const Punct3& p = v[(n - i) % n];
        const Punct3& inainte = v[(2 * n - i - 1) % n];
        r.push_back({p.x, p.y, -inainte.b});
    }
    return r;
}

TEST(Dreptunghi, Recunoscute) {
    const Varfuri patrat{{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {0, 10, 0}};
    const Varfuri rotunjit{{2, 0, 0},  {8, 0, T},  {10, 2, 0}, {10, 8, T},
                           {8, 10, 0}, {2, 10, T}, {0, 8, 0},  {0, 2, T}};
    struct Caz {
        const char* nume;
        Varfuri vf;
        double w, h, r;
    };
    std::vector<Caz> cazuri{
        {"patrat", patrat, 10, 10, 0},
        {"colt putin mutat", {{0, 0, 0}, {10, 0, 0}, {10.005, 10, 0}, {0, 10, 0}}, 10.005, 10, 0},
        {"rotunjit", rotunjit, 10, 10, 2},
        {"rotunjit invers", invers(rotunjit), 10, 10, 2},
    };
    for (size_t k = 1; k < 4; ++k) {
        Varfuri v = patrat;
        std::rotate(v.begin(), v.begin() + static_cast<long>(k), v.end());
        cazuri.push_back({"patrat rotit", v, 10, 10, 0});
        cazuri.push_back({"patrat invers", invers(v), 10, 10, 0});
    }
    for (const Caz& c : cazuri) {
        SCOPED_TRACE(c.nume);
        const auto d = _dreptunghi(c.vf);
        ASSERT_TRUE(d.has_value());
        EXPECT_NEAR(d->x, 0, 1e-12);
        EXPECT_NEAR(d->y, 0, 1e-12);
        EXPECT_NEAR(d->w, c.w, 1e-12);
        EXPECT_NEAR(d->h, c.h, 1e-12);
        EXPECT_NEAR(d->r, c.r, 1e-9);
    }
}

TEST(Dreptunghi, Respinse) {
    Varfuri spre_interior{{2, 0, 0},  {8, 0, -T},  {10, 2, 0}, {10, 8, -T},
                          {8, 10, 0}, {2, 10, -T}, {0, 8, 0},  {0, 2, -T}};
    Varfuri trei_arce = spre_interior;
    for (auto& p : trei_arce)
        p.b = -p.b;
    trei_arce[7].b = 0;
    const double s = std::sqrt(50.0);
    struct Caz {
        const char* nume;
        Varfuri vf;
    };
    const std::vector<Caz> cazuri{
        {"arce spre interior", spre_interior},
        {"trei arce", trei_arce},
        {"colt repetat", {{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {0, 10, 0}, {0, 10, 0}}},
        // Each corner of the box, crossed: a bow tie's two triangles.
        {"ordine in cruce", {{0, 0, 0}, {10, 10, 0}, {10, 0, 0}, {0, 10, 0}}},
        {"rotit 45", {{0, 0, 0}, {s, s, 0}, {0, 2 * s, 0}, {-s, s, 0}}},
        {"plat", {{0, 0, 0}, {3, 0, 0}, {6, 0, 0}, {9, 0, 0}}},
        {"cerc", {{0, 0, 1}, {10, 0, 1}}},
        {"bezier", {{0, 0, 0}, {10, 0, geometrie::BEZ}, {10, 10, 0}, {0, 10, 0}}},
        {"latura curba", {{0, 0, 0.2}, {10, 0, 0}, {10, 10, 0}, {0, 10, 0}}},
        {"gol", {}},
    };
    for (const Caz& c : cazuri)
        EXPECT_FALSE(_dreptunghi(c.vf).has_value()) << c.nume;
}

// Four corners of a 10 x 4 box at (3, 5), in every order: a rectangle only
// when each goes to a neighbour of its own, from any start, either way
// round; every other order crosses itself. Degenerate lists never are one.
TEST(Dreptunghi, OrdineaVarfurilor) {
    const Punct3 colt[4] = {{3, 5, 0}, {13, 5, 0}, {13, 9, 0}, {3, 9, 0}};
    std::array<int, 4> p{0, 1, 2, 3};
    int dreptunghiuri = 0;
    do {
        Varfuri v;
        for (int i : p)
            v.push_back(colt[i]);
        // A neighbour differs from its vertex along one axis only.
        bool vecini = true;
        for (size_t i = 0; i < 4; ++i)
            vecini = vecini && std::abs(p[i] - p[(i + 1) % 4]) % 2 == 1;
        const auto d = _dreptunghi(v);
        EXPECT_EQ(d.has_value(), vecini) << p[0] << p[1] << p[2] << p[3];
        if (d) {
            ++dreptunghiuri;
            EXPECT_EQ(d->x, 3);
            EXPECT_EQ(d->y, 5);
            EXPECT_EQ(d->w, 10);
            EXPECT_EQ(d->h, 4);
        }
    } while (std::next_permutation(p.begin(), p.end()));
    EXPECT_EQ(dreptunghiuri, 8); // four starts, two ways round

    // Eight vertices of a rounded one, every start either way: the same
    // rectangle; two neighbours swapped: none.
    const Varfuri rotunjit{{2, 0, 0},  {8, 0, T},  {10, 2, 0}, {10, 8, T},
                           {8, 10, 0}, {2, 10, T}, {0, 8, 0},  {0, 2, T}};
    for (size_t k = 0; k < 8; ++k) {
        Varfuri v = rotunjit;
        std::rotate(v.begin(), v.begin() + static_cast<long>(k), v.end());
        EXPECT_TRUE(_dreptunghi(v)) << k;
        EXPECT_TRUE(_dreptunghi(invers(v))) << k;
        std::swap(v[2], v[3]);
        EXPECT_FALSE(_dreptunghi(v)) << k;
    }

    const std::vector<Varfuri> degenerate{
        {colt[0], colt[1], colt[2], colt[2]},
        {colt[0], colt[1], colt[1], colt[2]},
        {colt[0], colt[0], colt[2], colt[2]},
        {colt[0], colt[1], colt[0], colt[1]},
        {colt[0], colt[0], colt[0], colt[0]},
        {{3, 5, 0}, {3, 5, 0}, {3, 9, 0}, {3, 9, 0}},
        {{3, 5, 0}, {13, 5, 0}, {13, 5, 0}, {3, 5, 0}},
        {{3, 5, 0}, {13, 5, 0}, {13, 9, 0}, {3, 9, 0}, {3, 5, 0}, {13, 5, 0}, {13, 9, 0},
         {3, 9, 0}},
    };
    for (size_t i = 0; i < degenerate.size(); ++i)
        EXPECT_FALSE(_dreptunghi(degenerate[i])) << i;
}

} // namespace
