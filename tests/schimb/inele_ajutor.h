#pragma once

// Paths of many closed rings, one family each, for the holder search's tests
// and benchmark: rings side by side, rings around each other, and the
// arrangements whose boxes nest while their outlines do not.

#include "geometrie/geometrie.h"

#include <QByteArray>
#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

namespace inele_ajutor {

using Inel = geometrie::Varfuri;
using Inele = std::vector<Inel>;

inline Inel poligon(std::initializer_list<std::array<double, 2>> p) {
    Inel r;
    for (const auto& [x, y] : p)
        r.push_back({x, y, 0.0});
    return r;
}

inline Inel dreptunghi(double x, double y, double w, double h) {
    return poligon({{x, y}, {x + w, y}, {x + w, y + h}, {x, y + h}});
}

// 1 × 2 rectangles in rows of 400.
inline Inele grila(int n) {
    Inele r;
    for (int i = 0; i < n; ++i)
        r.push_back(dreptunghi((i % 400) * 1.4, (i / 400) * 2.2, 1, 2));
    return r;
}

// Squares round one centre, 0.002 apart.
inline Inele concentrice(int n) {
    const double s = n * 0.004 + 1, d = 0.002;
    Inele r;
    for (int k = 0; k < n; ++k)
        r.push_back(dreptunghi(k * d, k * d, s - 2 * k * d, s - 2 * k * d));
    return r;
}

// L shapes 0.001 wide, each in the notch of the one before.
inline Inele l_imbricate(int n) {
    const double s = n * 0.004 + 1, d = 0.002, w = 0.001;
    Inele r;
    for (int k = 0; k < n; ++k) {
        const double a = k * d, b = s - k * d;
        r.push_back(poligon({{a, a}, {b, a}, {b, a + w}, {a + w, a + w}, {a + w, b}, {a, b}}));
    }
    return r;
}

// C profiles open to the right, each in the mouth of the one before.
inline Inele profile_c(int n) {
    const double s = n * 0.004 + 1, d = 0.002, w = 0.001;
    Inele r;
    for (int k = 0; k < n; ++k) {
        const double a = k * d, b = s - k * d, c = 2 * s - k * d;
        r.push_back(poligon({{a, a},
                             {c, a},
                             {c, a + w},
                             {a + w, a + w},
                             {a + w, b - w},
                             {c, b - w},
                             {c, b},
                             {a, b}}));
    }
    return r;
}

// Thin triangles across the page, 0.01 apart, their boxes nearly the
// page's, and as many 1 × 1 squares beside them inside every such box.
inline Inele triunghiuri_si_patrate(int n) {
    const int nt = n / 2, np = n - nt;
    const double h = 0.01;
    double w = 100;
    const auto coloane = [&] { return static_cast<int>((w / 4 - 2) / 2); };
    const auto randuri = [&] { return static_cast<int>((w * 3 / 4 - nt * h - h - 2) / 2); };
    while (coloane() < 1 || randuri() < 1 || coloane() * randuri() < np)
        w *= 1.25;
    w = std::ceil(w);
    Inele r;
    for (int i = 0; i < nt; ++i)
        r.push_back(poligon({{0, i * h}, {w, w + i * h}, {w, w + i * h + h / 2}}));
    const double y0 = std::ceil(nt * h + w / 4 + h + 1);
    for (int i = 0; i < np; ++i)
        r.push_back(dreptunghi(0.5 + (i % coloane()) * 2, y0 + (i / coloane()) * 2, 1, 1));
    return r;
}

// Cells of rings in each other, L shapes with squares in and beside their
// notch, triangles and islands in holes, in a shuffled order.
inline Inele aleatoare(int n, unsigned samanta) {
    std::mt19937 g(samanta);
    const auto u = [&](int a, int b) { return std::uniform_int_distribution<int>(a, b)(g); };
    Inele r;
    for (int c = 0; r.size() < static_cast<size_t>(n); ++c) {
        const double x = (c % 300) * 40.0, y = (c / 300) * 40.0;
        switch (u(0, 4)) {
        case 0: // squares round each other, some off centre
            for (int k = 0, m = u(1, 6); k < m; ++k)
                r.push_back(dreptunghi(x + k * 2.5 + u(0, 1) * 0.5, y + k * 2.5, 34 - k * 5.5,
                                       34 - k * 5.5));
            break;
        case 1: // an L, a square in its notch and one in its corner
            r.push_back(poligon({{x, y},
                                 {x + 30, y},
                                 {x + 30, y + 10},
                                 {x + 10, y + 10},
                                 {x + 10, y + 30},
                                 {x, y + 30}}));
            r.push_back(dreptunghi(x + 15, y + 15, 10, 10));
            r.push_back(dreptunghi(x + 2, y + 2, 6, 6));
            break;
        case 2: // a triangle in a frame, an island in the triangle
            r.push_back(dreptunghi(x, y, 34, 34));
            r.push_back(dreptunghi(x + 1, y + 1, 32, 32));
            r.push_back(poligon({{x + 3, y + 3}, {x + 31, y + 5}, {x + 12, y + 30}}));
            r.push_back(dreptunghi(x + 12, y + 10, 3, 3));
            break;
        case 3: // bars side by side
            for (int k = 0, m = u(1, 8); k < m; ++k)
                r.push_back(dreptunghi(x + k * 4, y, 3, 30 - k));
            break;
        default: // a star with a ring of holes inside
            r.push_back(poligon({{x + 17, y},
                                 {x + 21, y + 13},
                                 {x + 34, y + 17},
                                 {x + 21, y + 21},
                                 {x + 17, y + 34},
                                 {x + 13, y + 21},
                                 {x, y + 17},
                                 {x + 13, y + 13}}));
            for (int k = 0, m = u(1, 4); k < m; ++k)
                r.push_back(dreptunghi(x + 14 + k * 1.5, y + 16, 1, 2));
        }
    }
    r.resize(n);
    std::shuffle(r.begin(), r.end(), g);
    return r;
}

// Thin wedges one above another, all sharing one far vertex: each wedge's
// box holds the boxes of those below it, no outline holds another, and every
// one touches all the others at that vertex.
inline Inele felii(int n) {
    const double w = 0.5, pas = 1, lung = 4.0 * n;
    Inele r;
    for (int k = 0; k < n; ++k)
        r.push_back(poligon({{0, 1 + k * pas}, {lung, 0}, {0, 1 + k * pas + w}}));
    return r;
}

// Thin slivers each inside the next, all sharing one far vertex: every ring
// holds the one before it, and all meet at that vertex, where the gaps
// between them close to nothing.
inline Inele felii_imbricate(int n) {
    const double lung = 4.0 * n, pas = 0.5;
    Inele r;
    for (int k = 0; k < n; ++k) {
        const double x = -k * pas, h = 0.002 * (1 + static_cast<double>(k) / n) * (lung - x);
        r.push_back(poligon({{x, -h}, {lung, 0}, {x, h}}));
    }
    return r;
}

// Nested L shapes, and as many thin bars across them, each crossing every
// L whose upright arm it passes: hundreds of crossings a ring, nothing
// holding anything.
inline Inele l_si_bare(int n) {
    const int m = n / 2;
    Inele r = l_imbricate(m);
    const double s = m * 0.004 + 1;
    for (int k = 0; k < n - m; ++k)
        r.push_back(dreptunghi(-1, (k + 0.5) * s / (n - m), s + 2, s / (4.0 * (n - m))));
    return r;
}

// Left of a box: two squares sharing a side, a bow tie and a square with a
// spike that runs out and back along itself.
inline Inele atinse(const std::array<double, 4>& cutie) {
    const double x = cutie[0] - 10, y = cutie[1];
    return {dreptunghi(x - 4, y, 2, 2), dreptunghi(x - 2, y, 2, 2),
            poligon({{x - 4, y + 4}, {x - 2, y + 6}, {x - 2, y + 4}, {x - 4, y + 6}}),
            poligon({{x - 4, y + 8},
                     {x - 2, y + 8},
                     {x - 2, y + 9},
                     {x - 1, y + 9},
                     {x - 2, y + 9},
                     {x - 2, y + 10},
                     {x - 4, y + 10}})};
}

struct Familie {
    const char* nume;
    Inele (*fa)(int);
};

inline Inele aleatoare_1(int n) {
    return aleatoare(n, 1);
}

inline const std::vector<Familie>& familii() {
    static const std::vector<Familie> f = {{"grid", grila},
                                           {"concentric", concentrice},
                                           {"nested L", l_imbricate},
                                           {"C profiles", profile_c},
                                           {"triangles and squares", triunghiuri_si_patrate},
                                           {"random", aleatoare_1}};
    return f;
}

// The box of every ring, for the page that shows them.
inline std::array<double, 4> cutie(const Inele& inele) {
    std::array<double, 4> b{1e300, 1e300, -1e300, -1e300};
    for (const Inel& i : inele)
        for (const Punct3& p : i)
            b = {std::min(b[0], p.x), std::min(b[1], p.y), std::max(b[2], p.x),
                 std::max(b[3], p.y)};
    return b;
}

inline QByteArray numar(double v) {
    QByteArray t = QByteArray::number(v, 'f', 3);
    while (t.contains('.') && (t.endsWith('0') || t.endsWith('.')))
        t.chop(1);
    return t;
}

// One filled path of all the rings, as PDF content and as SVG path data.
inline QByteArray continut_pdf(const Inele& inele) {
    QByteArray c;
    for (const Inel& i : inele) {
        for (size_t k = 0; k < i.size(); ++k)
            c += numar(i[k].x) + ' ' + numar(i[k].y) + (k ? " l\n" : " m\n");
        c += "h\n";
    }
    return c + "f*\n";
}

inline QByteArray date_svg(const Inele& inele) {
    QByteArray d;
    for (const Inel& i : inele) {
        for (size_t k = 0; k < i.size(); ++k)
            d += (k ? 'L' : 'M') + numar(i[k].x) + ' ' + numar(i[k].y);
        d += 'z';
    }
    return d;
}

} // namespace inele_ajutor
