#pragma once

// Outlines as any user can draw them or get them from a DXF that are no
// valid polygon: a figure eight, a bow tie, a pentagram, rings that fold
// back (a spike out, an edge gone over twice), a ring touching itself at a
// corner, a rectangle gone round twice; and ordinary pieces to nest them
// among. Rings as point lists, their lower-left box corner at (0, 0).

#include "baza/tipuri.h"

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

namespace forme_incrucisate {

using Inel = std::vector<Punct2>;

struct Forma {
    std::string nume;
    Inel inel;
};

inline Inel la_origine(Inel p) {
    double x = INFINITY, y = INFINITY;
    for (const Punct2& q : p) {
        x = std::min(x, q.x);
        y = std::min(y, q.y);
    }
    for (Punct2& q : p)
        q = {q.x - x, q.y - y};
    return p;
}

// One curve through its own middle: two lobes that cross there.
inline Inel opt(double a, int n = 200) {
    Inel p;
    for (int k = 0; k < n; ++k) {
        const double t = 2 * std::numbers::pi * k / n;
        p.push_back({a * std::sin(t), a * std::sin(t) * std::cos(t)});
    }
    return la_origine(p);
}

inline Inel funda(double w, double h) {
    return {{0, 0}, {w, h}, {w, 0}, {0, h}};
}

// Every second point of five: the middle is gone round twice.
inline Inel pentagrama(double r) {
    Inel p;
    for (int k = 0; k < 5; ++k) {
        const double u = std::numbers::pi / 2 + 2 * std::numbers::pi * (2 * k) / 5;
        p.push_back({r * std::cos(u), r * std::sin(u)});
    }
    return la_origine(p);
}

// A rectangle with a spike out of its top: the cutter goes up and back.
inline Inel spic(double w, double h, double s) {
    return {{0, 0}, {w, 0}, {w, h}, {w / 2, h}, {w / 2, h + s}, {w / 2, h}, {0, h}};
}

// A rectangle whose last edge goes back over its first.
inline Inel muchie_dubla(double w, double h) {
    return {{0, 0}, {w, 0}, {w, h}, {0, h}, {0, 0}, {w / 2, 0}};
}

// Two squares of side a, one ring touching itself at their common corner.
inline Inel colt_atins(double a) {
    return {{0, 0}, {a, 0}, {a, a}, {2 * a, a}, {2 * a, 2 * a}, {a, 2 * a}, {a, a}, {0, a}};
}

inline Inel de_doua_ori(double w, double h) {
    return {{0, 0}, {w, 0}, {w, h}, {0, h}, {0, 0}, {w, 0}, {w, h}, {0, h}};
}

inline Inel dreptunghi(double w, double h) {
    return {{0, 0}, {w, 0}, {w, h}, {0, h}};
}

inline Inel forma_l(double a, double b, double t) {
    return {{0, 0}, {a, 0}, {a, t}, {t, t}, {t, b}, {0, b}};
}

// A comb of n teeth of width and gap g, height h on a base of height 0.2 h.
inline Inel pieptene(int n, double g, double h) {
    Inel p{{0, 0}, {2 * n * g, 0}};
    for (int k = n; k-- > 0;) {
        p.push_back({2 * k * g + 2 * g, h});
        p.push_back({2 * k * g + g, h});
        p.push_back({2 * k * g + g, 0.2 * h});
        if (k > 0) p.push_back({2 * k * g, 0.2 * h});
    }
    p.push_back({0, h});
    return p;
}

// Each kind that is no valid polygon once, at a size near the ordinary pieces'.
inline std::vector<Forma> incrucisate() {
    return {{"figure eight", opt(60)},
            {"bow tie", funda(60, 40)},
            {"pentagram", pentagrama(35)},
            {"spike out", spic(50, 30, 25)},
            {"edge gone over twice", muchie_dubla(40, 30)},
            {"touching at a corner", colt_atins(25)},
            {"round twice", de_doua_ori(45, 20)}};
}

} // namespace forme_incrucisate
