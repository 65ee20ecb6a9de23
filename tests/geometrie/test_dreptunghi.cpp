// Recognising an axis-parallel rectangle, sharp or with four equal rounded
// corners, in a closed vertex list.

#include "geometrie/geometrie.h"

#include <gtest/gtest.h>

#include <algorithm>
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
        {"ordine in cruce", {{0, 0, 0}, {10, 10, 0}, {10, 0, 0}, {0, 10, 0}}, 10, 10, 0},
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

} // namespace
