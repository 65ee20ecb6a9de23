// The cutter drawn over the stock: frustums of revolution for the cutting
// part of each kind, the shank and the holder, rebuilt at every paint.

#include "fereastra_sim/fereastra_sim.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace fereastra_sim {

namespace {

// Builds the cutter as a list of coloured triangles, three vertices each, in the stock's
// coordinates. _scula_3d picks the shape by the tool's kind and stacks frustums upwards from the
// tip at z: cutting part, shank, holder. Each frustum comes from _trunchi, which makes the side
// wall out of _quad panels and can close the ends with discs. Nothing is kept between calls.
Varf varf(const Vec3& p, const Vec3& n, const Culoare& c) {
    return {static_cast<float>(p[0]),
            static_cast<float>(p[1]),
            static_cast<float>(p[2]),
            static_cast<float>(n[0]),
            static_cast<float>(n[1]),
            static_cast<float>(n[2]),
            c[0],
            c[1],
            c[2]};
}

void adauga(Varfuri& la, const Varfuri& din) {
    la.insert(la.end(), din.begin(), din.end());
}

} // namespace

Varfuri _quad(const Vec3& a, const Vec3& b, const Vec3& c, const Vec3& d, const Vec3& n,
              const Culoare& culoare) {
    // The triangles share the diagonal a-c, so the corners must come in order round the outline; a
    // crossed order would fold the panel.
    return {varf(a, n, culoare), varf(b, n, culoare), varf(c, n, culoare),
            varf(a, n, culoare), varf(c, n, culoare), varf(d, n, culoare)};
}

Varfuri _trunchi(double x, double y, double z0, double r0, double z1, double r1,
                 const Culoare& culoare, int laturi, bool capete) {
    // The floor keeps a flat ring's normal vertical instead of infinite.
    const double panta = (r0 - r1) / std::max(z1 - z0, 1e-9);
    Varfuri v;
    // Twelve vertices a side: six for the wall and three for each end. The max keeps a negative
    // count from turning into a huge size; with no sides the list stays empty.
    v.reserve(static_cast<std::size_t>(std::max(laturi, 0)) * 12);
    for (int k = 0; k < laturi; ++k) {
        const double a0 = 2 * std::numbers::pi * k / laturi;
        const double a1 = 2 * std::numbers::pi * (k + 1) / laturi;
        const double c0 = std::cos(a0), s0 = std::sin(a0), c1 = std::cos(a1), s1 = std::sin(a1);
        const double am = (a0 + a1) / 2;
        // Perpendicular to the wall at the panel's middle angle. A cone opening from 0 to 3 over a
        // height of 3 has panta -1, so its normal leans down by 45 degrees; the length is 1 only
        // on a straight wall.
        const Vec3 n{std::cos(am), std::sin(am), panta};
        adauga(v,
               _quad({x + r0 * c0, y + r0 * s0, z0}, {x + r0 * c1, y + r0 * s1, z0},
                     {x + r1 * c1, y + r1 * s1, z1}, {x + r1 * c0, y + r1 * s0, z1}, n, culoare));
        if (capete)
            for (const auto& [zc, rc, nz] : {std::array{z0, r0, -1.0}, std::array{z1, r1, 1.0}})
                if (rc > 1e-6) {
                    const Vec3 nc{0.0, 0.0, nz};
                    v.push_back(varf({x, y, zc}, nc, culoare));
                    v.push_back(varf({x + rc * c0, y + rc * s0, zc}, nc, culoare));
                    v.push_back(varf({x + rc * c1, y + rc * s1, zc}, nc, culoare));
                }
    }
    return v;
}

Varfuri _scula_3d(double x, double y, double z, const simulare::Forma& forma) {
    double r = std::max(forma.raza, 0.3);
    double taiere = std::max(12.0, 3.0 * r);
    const Culoare& culoare = forma.tip == QLatin1String("burghiu") ? C_BURGHIU : C_TAIS;
    Varfuri v;
    const bool e_forma = forma.tip == QLatin1String("forma") && !forma.profil.empty();
    if (forma.tip == QLatin1String("v")) {
        const double H = forma.inaltime_taiere();
        const double h = std::min(H, taiere);
        // The cut cone keeps its angle: with H 20, r 3 and taiere 12 it stops at radius 3 * 12 /
        // 20 = 1.8.
        adauga(v, _trunchi(x, y, z, 0.0, z + h, r * h / std::max(H, 1e-9), culoare));
        adauga(v, _trunchi(x, y, z + h, r, z + taiere, r, C_FREZA));
    } else if (forma.tip == QLatin1String("sferica")) {
        constexpr int felii = 8;
        for (int k = 0; k < felii; ++k) {
            const double a0 = std::numbers::pi / 2 * k / felii;
            const double a1 = std::numbers::pi / 2 * (k + 1) / felii;
            // The angle runs from the tip to the equator: at 45 degrees a ball of radius 3 is 0.88
            // up and 2.12 wide. The bands stay open because their neighbours cover the ends.
            adauga(v, _trunchi(x, y, z + r - r * std::cos(a0), r * std::sin(a0),
                               z + r - r * std::cos(a1), r * std::sin(a1), culoare, 28, false));
        }
        adauga(v, _trunchi(x, y, z + r, r, z + taiere, r, culoare));
    } else if (e_forma) {
        const auto& pr = forma.profil;
        double rmax = pr.front().first, hmax = pr.front().second;
        for (std::size_t i = 0; i < pr.size(); ++i) {
            rmax = std::max(rmax, pr[i].first);
            hmax = std::max(hmax, pr[i].second);
            if (i == 0) continue;
            const auto [ra, ha] = pr[i - 1];
            const auto [rb, hb] = pr[i];
            if (hb - ha > 1e-6 || std::abs(rb - ra) > 1e-6)
                adauga(v, _trunchi(x, y, z + ha, ra, z + hb, rb, culoare, 28, false));
        }
        // The shank and holder below are placed from these two, so they must clear the profile's
        // highest point.
        r = rmax;
        taiere = hmax + 1.5;
        adauga(v, _trunchi(x, y, z + pr.back().second, pr.back().first, z + taiere, r, culoare));
    } else if (forma.tip == QLatin1String("burghiu")) {
        // Flanks rising at 31 degrees make a 118-degree point; radius 3 gives a tip 1.8 high.
        const double h = r * std::tan(31.0 * std::numbers::pi / 180.0);
        adauga(v, _trunchi(x, y, z, 0.0, z + h, r, culoare));
        adauga(v, _trunchi(x, y, z + h, r, z + taiere, r, culoare));
    } else {
        adauga(v, _trunchi(x, y, z, r, z + taiere, r, culoare));
    }
    // A profile cutter of radius 10 gets a shank of radius 4.
    const double coada = e_forma ? std::min(std::max(0.4 * r, 3.0), 6.35) : std::max(r, 3.0);
    adauga(v, _trunchi(x, y, z + taiere, coada, z + taiere + 25.0, coada, C_FREZA));
    const double mandrina = std::max(1.7 * coada, 8.0);
    adauga(v, _trunchi(x, y, z + taiere + 25.0, mandrina, z + taiere + 55.0, mandrina, C_MANDRINA));
    return v;
}

} // namespace fereastra_sim
