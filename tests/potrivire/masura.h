/*
 * Gives the tests a distance to hold fitted paths against. abatere cuts a vertex list into pieces,
 * short chords for a Bezier and one piece for a line or arc, finds the nearest piece for each
 * point and returns the largest of those distances. la_arc measures one piece and hands a flat or
 * zero-length one to la_segment. Nothing is kept between calls.
 */
#pragma once

// Measures how far points lie from a fitted vertex list (lines, bulge arcs,
// cubic Beziers marked by their control bulges), independently of the fitters.

#include "baza/tipuri.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>
#include <vector>

namespace masura {

inline double dist(Punct2 a, Punct2 b) {
    return std::hypot(b.x - a.x, b.y - a.y);
}

inline double la_segment(Punct2 p, Punct2 a, Punct2 b) {
    const double dx = b.x - a.x, dy = b.y - a.y, l2 = dx * dx + dy * dy;
    if (l2 == 0) return dist(p, a);
    const double t = std::clamp(((p.x - a.x) * dx + (p.y - a.y) * dy) / l2, 0.0, 1.0);
    return dist(p, {a.x + t * dx, a.y + t * dy});
}

// Distance from p to the arc a-b of the given bulge.
inline double la_arc(Punct2 p, Punct2 a, Punct2 b, double bulge) {
    const double c = dist(a, b);
    if (std::fabs(bulge) < 1e-12 || c == 0) return la_segment(p, a, b);
    // The bulge is tan(theta/4), so a bulge of 1 is half a turn: with c = 10, r is 5 and d is 0,
    // which puts the centre on the chord's midpoint. A negative bulge makes theta and r negative,
    // and an arc beyond half a turn flips the sign of d, so the centre changes side without a
    // separate case.
    const double theta = 4 * std::atan(bulge);
    const double r = c / (2 * std::sin(theta / 2));
    const double d = r * std::cos(theta / 2);
    const Punct2 o{(a.x + b.x) / 2 - (b.y - a.y) / c * d, (a.y + b.y) / 2 + (b.x - a.x) / c * d};
    const double doi_pi = 2 * std::numbers::pi;
    auto sweep = [&](Punct2 q) {
        double s = (std::atan2(q.y - o.y, q.x - o.x) - std::atan2(a.y - o.y, a.x - o.x)) *
                   (theta > 0 ? 1 : -1);
        // The difference of two atan2 angles can be negative; it is brought into one turn, counted
        // from a in the arc's own direction, to be comparable with theta.
        s = std::fmod(s, doi_pi);
        return s < 0 ? s + doi_pi : s;
    };
    if (sweep(p) <= std::fabs(theta)) return std::fabs(dist(p, o) - std::fabs(r));
    return std::min(dist(p, a), dist(p, b));
}

inline Punct2 cubica(Punct2 p0, Punct2 c1, Punct2 c2, Punct2 p3, double t) {
    const double s = 1 - t;
    return {s * s * s * p0.x + 3 * s * s * t * c1.x + 3 * s * t * t * c2.x + t * t * t * p3.x,
            s * s * s * p0.y + 3 * s * s * t * c1.y + 3 * s * t * t * c2.y + t * t * t * p3.y};
}

inline bool control(double b) {
    return std::fabs(b) >= 100000.0;
}

// Largest distance of any of `puncte` to the path of `vf`.
inline double abatere(const std::vector<Punct2>& puncte, const std::vector<Punct3>& vf,
                      bool inchis) {
    // Flatten Beziers finely; keep arcs exact.
    struct Bucata {
        Punct2 a, b;
        double bulge;
    };
    std::vector<Bucata> bucati;
    std::vector<int> ancore;
    for (int k = 0; k < static_cast<int>(vf.size()); ++k)
        if (!control(vf[static_cast<size_t>(k)].b)) ancore.push_back(k);
    const int m = static_cast<int>(ancore.size());
    const int n = static_cast<int>(vf.size());
    for (int s = 0; s < (inchis ? m : m - 1); ++s) {
        const Punct3 A = vf[static_cast<size_t>(ancore[static_cast<size_t>(s)])];
        const int jb = ancore[static_cast<size_t>((s + 1) % m)];
        const Punct3 B = vf[static_cast<size_t>(jb)];
        std::vector<Punct2> ctrl;
        // Indices wrap, so in a closed list with a single anchor this walks round to that same
        // anchor and collects its controls.
        for (int k = (ancore[static_cast<size_t>(s)] + 1) % n; k != jb; k = (k + 1) % n)
            ctrl.push_back({vf[static_cast<size_t>(k)].x, vf[static_cast<size_t>(k)].y});
        if (ctrl.empty()) {
            bucati.push_back({{A.x, A.y}, {B.x, B.y}, A.b});
            continue;
        }
        Punct2 ant{A.x, A.y};
        for (int k = 1; k <= 2000; ++k) {
            const Punct2 p = cubica({A.x, A.y}, ctrl.front(), ctrl.back(), {B.x, B.y}, k / 2000.0);
            bucati.push_back({ant, p, 0.0});
            ant = p;
        }
    }
    double worst = 0;
    for (Punct2 p : puncte) {
        double best = std::numeric_limits<double>::infinity();
        for (const auto& b : bucati)
            best = std::min(best, la_arc(p, b.a, b.b, b.bulge));
        // Without a piece, as for an open list with one anchor, the first vertex stands for the
        // path. An empty list leaves the distance infinite.
        if (bucati.empty() && !vf.empty()) best = dist(p, {vf[0].x, vf[0].y});
        worst = std::max(worst, best);
    }
    return worst;
}

} // namespace masura
