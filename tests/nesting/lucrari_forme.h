#pragma once

// Seeded random free-form nesting jobs: L shapes, stars, a gear, parts with
// holes and oversized parts, in rectangular, L-shaped and holed zones, both
// fill orders, with and without extra angles. The property run judges them
// and the fuzz harness starts from them.

#include "forme_test.h"
#include "nesting/nesting.h"

#include <cmath>
#include <random>

namespace lucrari_forme {

using namespace forme_test;
using nesting::PragRotire;

// The search's chains on test clocks, each its own, gaining `pas` at every
// read: a search that runs the same on any number of threads.
inline nesting::Lanturi lanturi_de_test(int numar = 0, double pas = 1e-3) {
    nesting::Lanturi l;
    l.numar = numar;
    l.ceas = [pas](double t) -> nest_drept::Ceas {
        auto acum = std::make_shared<double>(t);
        return [acum, pas] {
            const double r = *acum;
            *acum += pas;
            return r;
        };
    };
    return l;
}

struct Job {
    std::vector<geos::Geometrie> piese, obstacole;
    geos::Geometrie zona;
    double distanta;
    std::vector<double> rotiri;
    QString umplere;
    PragRotire prag;
    double compactare;
};

inline Job aleator(uint64_t seed) {
    std::mt19937_64 g(seed);
    const auto u = [&g](double a, double b) {
        return a + (b - a) * (static_cast<double>(g() >> 11) * 0x1.0p-53);
    };
    const auto n = [&g](int a, int b) { return a + static_cast<int>(g() % (b - a + 1)); };
    Job j;
    const int np = n(4, 16);
    bool roata_ = false, lunga = false;
    double arie = 0;
    for (int i = 0; i < np; ++i) {
        const double x = u(-500, 500), y = u(-500, 500);
        switch (n(0, 5)) {
        case 0:
        case 1:
            j.piese.push_back(forma_l(x, y, u(80, 300), u(80, 300), u(20, 60)));
            break;
        case 2:
            j.piese.push_back(stea(x, y, n(4, 7), u(40, 120), u(20, 35), u(0, 90)));
            break;
        case 3:
            if (!roata_) {
                j.piese.push_back(roata(x, y, 10, 6, 15));
                roata_ = true;
                break;
            }
            [[fallthrough]];
        case 4: {
            const double a = u(60, 200);
            j.piese.push_back(cu_gaura(x, y, a, a / 2));
            break;
        }
        default:
            if (!lunga && n(0, 3) == 0) {
                j.piese.push_back(dreptunghi(x, y, 5000, 30)); // longer than any zone
                lunga = true;
            } else {
                j.piese.push_back(dreptunghi(x, y, u(30, 250), u(30, 250)));
            }
        }
        arie += geos::arie(j.piese.back().get());
    }
    // A zone of about the pieces' own area, twice as wide as high: tight
    // enough that some pieces stay out.
    const double fractie = u(0.6, 1.4);
    const double H = std::round(std::sqrt(arie * fractie / 2)) + 150, W = 2 * H;
    switch (n(0, 2)) {
    case 0:
        j.zona = dreptunghi(0, 0, W, H);
        break;
    case 1:
        j.zona = zona_l(W, H * 1.3);
        break;
    default:
        j.zona = zona_cu_gaura(W, H, W / 3, H / 3, H / 4);
    }
    if (n(0, 2) == 0) j.obstacole.push_back(dreptunghi(u(0, W / 2), u(0, H / 2), 60, 40));
    j.distanta = n(0, 1) ? std::round(u(0, 8)) : 0.0;
    j.rotiri = n(0, 1) ? std::vector<double>{0, 90, 180, 270} : std::vector<double>{0};
    j.umplere = n(0, 1) ? "vertical" : "orizontal";
    switch (n(0, 2)) {
    case 0:
        break;
    case 1:
        j.prag = PragRotire::de(0.8);
        break;
    default:
        j.prag = PragRotire::automat();
    }
    j.compactare = n(0, 1) ? 0.08 : 0.0;
    return j;
}

} // namespace lucrari_forme
