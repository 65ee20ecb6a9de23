// Recognising an axis-parallel rectangle, sharp or with four equal rounded
// corners, in a closed vertex list.

#include "geometrie/geometrie.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <random>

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
        {"colt la nivel de rotunjire", {{0, 0, 0}, {10, 0, 0}, {10.00004, 10, 0}, {0, 10, 0}},
         10.00004, 10, 0},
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

// Random rectangles from a hundredth of a millimetre to 100 m, sharp and
// rounded, any start, either way round, with noise at the level of the 4
// decimals a record keeps: each is its box. One vertex moved off by a few
// units of the last decimal, or one arc flatter, whatever the size, and the
// list is no rectangle: a tolerance that grew with the part took a 3 m strip
// tapering by 2 mm for its box.
TEST(Dreptunghi, LaOriceMarime) {
    std::mt19937 g(127);
    std::uniform_real_distribution<double> u(0, 1);
    const auto lung = [&] { return std::pow(10.0, -2 + 7 * u(g)); };
    const auto zgomot = [&] { return (2 * u(g) - 1) * 4e-5; };
    for (int k = 0; k < 4000; ++k) {
        const double w = lung(), h = std::max(lung() / 10, 0.01);
        const double x = (u(g) - 0.5) * 2e4, y = (u(g) - 0.5) * 2e4;
        const double r = k % 2 ? std::min(w, h) * (0.05 + 0.4 * u(g)) : 0.0;
        Varfuri v = geometrie::dreptunghi_varfuri(
            {{"x", x}, {"y", y}, {"w", w}, {"h", h}, {"r", r}});
        std::rotate(v.begin(), v.begin() + static_cast<long>(g() % v.size()), v.end());
        if (g() % 2) v = invers(v);
        // Noise, or the numbers as a record keeps them.
        const auto patru = [](double a) { return std::nearbyint(a * 1e4) / 1e4; };
        for (Punct3& p : v) {
            p.x = k % 4 < 2 ? p.x + zgomot() : patru(p.x);
            p.y = k % 4 < 2 ? p.y + zgomot() : patru(p.y);
            if (k % 4 >= 2) p.b = patru(p.b);
        }
        SCOPED_TRACE(testing::Message() << k << ": " << w << " x " << h << " r " << r);
        const auto d = _dreptunghi(v);
        ASSERT_TRUE(d.has_value());
        EXPECT_NEAR(d->x, x, 1e-4);
        EXPECT_NEAR(d->y, y, 1e-4);
        EXPECT_NEAR(d->w, w, 2e-4);
        EXPECT_NEAR(d->h, h, 2e-4);
        EXPECT_NEAR(d->r, r, 2e-4);

        // Off by 5e-4 up to a hundredth of the part, along either axis.
        Varfuri mutat = v;
        Punct3& p = mutat[g() % mutat.size()];
        const double d_ = (g() % 2 ? 1 : -1) * (5e-4 + u(g) * std::max(w, h) / 100);
        (g() % 2 ? p.x : p.y) += d_;
        EXPECT_FALSE(_dreptunghi(mutat)) << "moved by " << d_;
        if (r > 0) {
            Varfuri plat = v;
            for (Punct3& q : plat)
                if (std::abs(q.b) > 1e-6) {
                    q.b *= 0.85;
                    break;
                }
            EXPECT_FALSE(_dreptunghi(plat)) << "one arc flatter";
        }
    }
}

} // namespace
