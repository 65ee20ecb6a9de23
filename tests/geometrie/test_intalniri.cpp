// The meetings of rings' edges: every count equals a plain test of every
// pair of edges, on grids small enough that touchings, overlaps and many
// edges through one point are the rule; the same rings scaled far up, far
// down and moved by a power of two count the same; the work grows with what
// is met, never with the pairs of edges whose boxes overlap, and the limit
// ends it.

#include "comun/inele_incrucisate.h"
#include "geometrie/intalniri.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <optional>
#include <random>
#include <sstream>

using geometrie::Intalniri;
using geometrie::intalniri;
using geometrie::Puncte;

namespace {

using Inele = std::vector<Puncte>;

// ---- the plain test of every pair ----

// The rings as the count takes them: consecutive repeats one vertex, a
// last point equal to the first dropped, under two vertices no edge.
struct Muchie {
    Punct2 a, b;
    size_t inel, i, n;
};

std::vector<Muchie> muchii(const Inele& inele) {
    std::vector<Muchie> r;
    for (size_t k = 0; k < inele.size(); ++k) {
        Puncte p;
        for (const Punct2& q : inele[k])
            if (p.empty() || !(p.back() == q)) p.push_back(q);
        while (p.size() > 1 && p.back() == p.front())
            p.pop_back();
        if (p.size() < 2) continue;
        for (size_t i = 0; i < p.size(); ++i)
            r.push_back({p[i], p[(i + 1) % p.size()], k, i, p.size()});
    }
    return r;
}

// Every pair of edges: how they meet, by the turns `orient` gives.
template <class O> std::pair<size_t, size_t> perechi(const Inele& inele, O&& orient) {
    const std::vector<Muchie> m = muchii(inele);
    size_t x = 0, t = 0;
    for (size_t i = 0; i < m.size(); ++i)
        for (size_t j = i + 1; j < m.size(); ++j) {
            const Muchie &e = m[i], &f = m[j];
            const bool vecini =
                e.inel == f.inel && (f.i == (e.i + 1) % e.n || e.i == (f.i + 1) % f.n);
            const int o1 = orient(e.a, e.b, f.a), o2 = orient(e.a, e.b, f.b);
            const int o3 = orient(f.a, f.b, e.a), o4 = orient(f.a, f.b, e.b);
            if (o1 == 0 && o2 == 0) {
                // On one line: by their spans along its longer axis.
                const bool dupa_x = e.a.x != e.b.x;
                const auto lo = [&](const Muchie& u) {
                    return dupa_x ? std::min(u.a.x, u.b.x) : std::min(u.a.y, u.b.y);
                };
                const auto hi = [&](const Muchie& u) {
                    return dupa_x ? std::max(u.a.x, u.b.x) : std::max(u.a.y, u.b.y);
                };
                const double a = std::max(lo(e), lo(f)), b = std::min(hi(e), hi(f));
                if (a < b || (a == b && !vecini)) ++t;
                continue;
            }
            if (o1 * o2 > 0 || o3 * o4 > 0) continue;
            if (o1 * o2 < 0 && o3 * o4 < 0)
                ++x;
            else if (!vecini)
                ++t;
        }
    return {x, t};
}

int orient_intreg(Punct2 a, Punct2 b, Punct2 c) {
    // Integer coordinates below 2^20: every product exact in a double.
    const double d = (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
    return (d > 0) - (d < 0);
}

void ca_perechile(const Inele& inele, const Intalniri& r, const std::pair<size_t, size_t>& asteptat,
                  const std::string& cum) {
    if (!r.depasit && r.incrucisari == asteptat.first && r.atingeri == asteptat.second) return;
    std::ostringstream s;
    s.precision(17);
    s << cum << ": " << r.incrucisari << " crossings, " << r.atingeri << " touchings"
      << (r.depasit ? ", stopped" : "") << "; the pairs: " << asteptat.first << ", "
      << asteptat.second << "; rings ";
    for (const Puncte& p : inele) {
        s << '[';
        for (const Punct2& q : p)
            s << '(' << q.x << ',' << q.y << ')';
        s << "] ";
    }
    ADD_FAILURE() << s.str();
}

Inele transformat(const Inele& inele, double scara, double dx, double dy) {
    Inele r = inele;
    for (Puncte& p : r)
        for (Punct2& q : p)
            q = {q.x * scara + dx, q.y * scara + dy};
    return r;
}

// ---- cases ----

TEST(Intalniri, CazuriCuNumarulLor) {
    const double t = std::ldexp(1.0, -1000), T = std::ldexp(1.0, 1000);
    struct Caz {
        const char* nume;
        Inele inele;
        size_t incrucisari, atingeri;
    };
    // Many edges through (1/3, 2/3), which no double holds: each from an
    // integer point q to 3·p − 2·q, run there and back.
    Inele prin_treime;
    for (const Punct2 q : {Punct2{0, 0}, {1, 0}, {2, 1}, {0, 3}, {-2, 2}, {3, 3}})
        prin_treime.push_back({q, {1 - 2 * q.x, 2 - 2 * q.y}});
    const Caz cazuri[] = {
        {"square", {{{0, 0}, {4, 0}, {4, 4}, {0, 4}}}, 0, 0},
        {"square closed again, repeats", {{{0, 0}, {4, 0}, {4, 0}, {4, 4}, {0, 4}, {0, 0}}}, 0, 0},
        {"bow tie", {{{0, 0}, {4, 4}, {4, 0}, {0, 4}}}, 1, 0},
        {"star {5/2}", {inele_incrucisate::stea(5, 2)}, 5, 0},
        // Across the shared side, both ends meet the other square's two edges.
        {"squares sharing a side",
         {{{0, 0}, {1, 0}, {1, 1}, {0, 1}}, {{1, 0}, {2, 0}, {2, 1}, {1, 1}}},
         0,
         7},
        {"a corner on a side", {{{0, 0}, {4, 0}, {4, 4}, {0, 4}}, {{2, 4}, {3, 6}, {1, 6}}}, 0, 2},
        {"a spike out and back along itself",
         {{{0, 0}, {4, 0}, {4, 2}, {7, 2}, {4, 2}, {4, 4}, {0, 4}}},
         0,
         4},
        {"a spike back along its own edge", {{{0, 0}, {6, 0}, {3, 0}, {3, 3}}}, 0, 2},
        {"a ring of two vertices", {{{0, 0}, {5, 5}}}, 0, 1},
        {"one point, and nothing", {{{1, 1}, {1, 1}}, {}}, 0, 0},
        {"overlapping sides",
         {{{0, 0}, {4, 0}, {4, 1}, {0, 1}}, {{2, 0}, {6, 0}, {6, -1}, {2, -1}}},
         0,
         3},
        {"a vertex shared by two triangles",
         {{{0, 0}, {2, 1}, {2, -1}}, {{0, 0}, {-2, 1}, {-2, -1}}},
         0,
         4},
        {"a vertex of a ring met twice by itself",
         {{{0, 0}, {2, 1}, {2, -1}, {0, 0}, {-2, 1}, {-2, -1}}},
         0,
         4},
        {"upright edges crossed",
         {{{0, 0}, {1, 0}, {1, 3}, {0, 3}}, {{-1, 1}, {2, 1}, {2, 2}, {-1, 2}}},
         4,
         0},
        {"six edges through a point no double holds", prin_treime, 4 * 15, 6},
        {"huge and tiny: a tiny square over a huge corner",
         {{{0, 0}, {T, 0}, {0, T}}, {{-t, -t}, {t, -t}, {t, t}, {-t, t}}},
         2,
         0},
        {"huge: a vertex on the long side",
         {{{0, 0}, {T, 0}, {0, T}}, {{T / 2, T / 2}, {T, T}, {T / 2, T}}},
         0,
         2},
        {"huge and tiny: a tiny vertex on a huge side",
         {{{0, 0}, {T, 1}, {0, T}},
          {{std::ldexp(1.0, -74), std::ldexp(1.0, -1074)}, {1, -1}, {2, -1}}},
         0,
         2},
    };
    for (const Caz& c : cazuri) {
        const Intalniri r = intalniri(c.inele, SIZE_MAX);
        EXPECT_FALSE(r.depasit) << c.nume;
        EXPECT_EQ(r.incrucisari, c.incrucisari) << c.nume;
        EXPECT_EQ(r.atingeri, c.atingeri) << c.nume;
    }
}

TEST(Intalniri, CeNuEFinitDepaseste) {
    for (const double v :
         {std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity()}) {
        const Intalniri r =
            intalniri(Inele{{{0, 0}, {4, 0}, {4, 4}}, {{1, 1}, {v, 2}, {2, 2}}}, 10);
        EXPECT_TRUE(r.depasit);
    }
}

// Random rings on small grids, where points repeat, edges overlap and many
// pass through one point: the count is the plain test's, and stays it when
// the rings are scaled by powers of two (down into subnormal numbers, up
// near the largest), moved by one, or both, which keeps every meeting.
TEST(Intalniri, GrileLaFelCaPerechile) {
    std::mt19937 gen(20240611);
    const double mutari[][3] = {
        {1, 0, 0},
        {std::ldexp(1.0, -1060), 0, 0},
        {std::ldexp(1.0, 1000), 0, 0},
        {1, std::ldexp(1.0, 40), -std::ldexp(1.0, 40)},
        {std::ldexp(1.0, -30), 1, 3},
        // Every bit of the mantissa in use, x across a power
        // of two, y far smaller.
        {std::ldexp(1.0, -30),
         std::ldexp(1.0, 20) - std::ldexp(1.0, -28) + 5 * std::ldexp(1.0, -32), 0.1},
        {std::ldexp(1.0, -40), -0.3, -1234.567891011},
        {-1, 0, 0}};
    for (int proba = 0; proba < 1500; ++proba) {
        // Now and then many rings on a wider grid, for a deep sweep.
        const bool mare = proba % 100 == 0;
        const int g = mare ? 24 : 2 + proba % 7;
        std::uniform_int_distribution<int> coord(0, g), lung(1, mare ? 12 : 7),
            cate(1, mare ? 30 : 4);
        Inele inele(static_cast<size_t>(cate(gen)));
        for (Puncte& p : inele) {
            const int n = lung(gen);
            for (int i = 0; i < n; ++i)
                p.push_back({static_cast<double>(coord(gen)), static_cast<double>(coord(gen))});
        }
        const auto asteptat = perechi(inele, orient_intreg);
        for (const auto& m : mutari) {
            const Inele t = transformat(inele, m[0], m[1], m[2]);
            ca_perechile(t, intalniri(t, SIZE_MAX), asteptat, "proba " + std::to_string(proba));
        }
        if (HasFailure()) return;
    }
}

// Random points anywhere: crossings at points no double holds, close to one
// another; the plain test with the exact turn.
TEST(Intalniri, PuncteOarecareLaFelCaPerechile) {
    std::mt19937 gen(7);
    std::uniform_real_distribution<double> u(-1, 1);
    for (int proba = 0; proba < 200; ++proba) {
        Inele inele(3);
        for (Puncte& p : inele)
            for (int i = 0; i < 12; ++i)
                p.push_back({u(gen), u(gen)});
        ca_perechile(inele, intalniri(inele, SIZE_MAX), perechi(inele, geometrie::orientare),
                     "proba " + std::to_string(proba));
        if (HasFailure()) return;
    }
    // Stars: every crossing a point of its own, n·(m − 1) of them.
    for (const auto& [n, m] : {std::pair{7, 3}, {100, 49}, {201, 100}}) {
        const Inele s{inele_incrucisate::stea(n, m)};
        const Intalniri r = intalniri(s, SIZE_MAX);
        EXPECT_EQ(r.incrucisari, static_cast<size_t>(n * (m - 1))) << n;
        EXPECT_EQ(r.atingeri, 0u) << n;
        EXPECT_EQ(perechi(s, geometrie::orientare), (std::pair<size_t, size_t>(r.incrucisari, 0)));
    }
}

// At every vertex the sweep's first edges above and below the point, not
// through it, are those a look at every edge finds, however the edges cross:
// the lowest above at the point's x and the highest below, two at one
// height ordered as they lie just past that height's point if the sweep has
// passed it, just before it if not.
TEST(Intalniri, VedereaAreMuchiileDeLangaPunct) {
    struct Muchii : geometrie::Ascultator {
        const Inele* inele;
        int varfuri = 0, gresite = 0;
        std::string prima;
        void la_eveniment(const geometrie::Vedere& v) override {
            if (!v.la_varf()) return;
            ++varfuri;
            const Punct2 q = v.punct();
            // Edges under the sweep line at q, not through it, by height at
            // q's x, then by slope; +1 above q, −1 below.
            struct Loc {
                double num, den, panta; // height num/den, den > 0
                int parte;
            };
            const auto loc = [&](Punct2 a, Punct2 b) -> std::optional<Loc> {
                if (b.x < a.x || (b.x == a.x && b.y < a.y)) std::swap(a, b);
                const auto inainte = [](Punct2 u, Punct2 w) {
                    return u.x < w.x || (u.x == w.x && u.y < w.y);
                };
                if (!inainte(a, q) || !inainte(q, b)) return std::nullopt;
                const int o = orient_intreg(a, b, q);
                if (o == 0) return std::nullopt;
                const double den = b.x - a.x;
                return Loc{a.y * den + (q.x - a.x) * (b.y - a.y), den, (b.y - a.y) / den,
                           o < 0 ? 1 : -1};
            };
            // a lower than b where the sweep stands: at one height at q's
            // x, by the order just right of there below q (passed already),
            // just left of it above.
            const auto sub = [&](const Loc& a, const Loc& b) {
                const double x = a.num * b.den, y = b.num * a.den;
                if (x != y) return x < y;
                return a.num < q.y * a.den ? a.panta < b.panta : a.panta > b.panta;
            };
            std::optional<Loc> sus, jos;
            for (const Muchie& m : muchii(*inele))
                if (const auto l = loc(m.a, m.b)) {
                    if (l->parte > 0 && (!sus || sub(*l, *sus))) sus = l;
                    if (l->parte < 0 && (!jos || sub(*jos, *l))) jos = l;
                }
            const auto la_fel = [&](uint32_t e, const std::optional<Loc>& asteptat) {
                if (e == geometrie::Vedere::NICIUNA) return !asteptat;
                const auto l = loc(v.de_la(e), v.pana_la(e));
                return asteptat && l && !sub(*l, *asteptat) && !sub(*asteptat, *l);
            };
            if (!la_fel(v.deasupra(), sus) || !la_fel(v.dedesubt(), jos)) {
                if (!gresite++) {
                    std::ostringstream s;
                    s << '(' << q.x << ',' << q.y << ')';
                    prima = s.str();
                }
            }
        }
    };
    std::mt19937 gen(116);
    for (int proba = 0; proba < 400; ++proba) {
        std::uniform_int_distribution<int> coord(0, 3 + proba % 9), lung(2, 9), cate(1, 5);
        Inele inele(static_cast<size_t>(cate(gen)));
        for (Puncte& p : inele)
            for (int i = lung(gen); i > 0; --i)
                p.push_back({static_cast<double>(coord(gen)), static_cast<double>(coord(gen))});
        Muchii m;
        m.inele = &inele;
        std::vector<const Puncte*> pp;
        for (const Puncte& p : inele)
            pp.push_back(&p);
        geometrie::intalniri(pp, SIZE_MAX, m);
        ASSERT_EQ(m.gresite, 0) << "proba " << proba << " at " << m.prima;
        ASSERT_GT(m.varfuri, 0);
    }
}

// A comb whose teeth's boxes all overlap costs n log n: doubling it about
// doubles the work. A star costs by its crossings, and the limit stops it
// after about that many.
TEST(Intalniri, LucrulCresteCuCeIntalneste) {
    const auto pasi = [](int n) {
        const Intalniri r = intalniri(Inele{inele_incrucisate::pieptene(n)}, SIZE_MAX);
        EXPECT_EQ(r.total(), 0u) << n;
        return static_cast<double>(r.pasi);
    };
    const double p1 = pasi(25000), p2 = pasi(50000), p4 = pasi(100000);
    EXPECT_LT(p2 / p1, 2.4);
    EXPECT_LT(p4 / p2, 2.4);
    EXPECT_LT(p4, 100.0 * 4 * 100000); // a few dozen steps an edge

    const Inele stea{inele_incrucisate::stea(1000, 499)};
    const Intalniri toata = intalniri(stea, SIZE_MAX);
    EXPECT_EQ(toata.incrucisari, 1000u * 498);
    EXPECT_FALSE(toata.depasit);
    const Intalniri oprita = intalniri(stea, 1000);
    EXPECT_TRUE(oprita.depasit);
    EXPECT_GE(oprita.total(), 1000u);
    EXPECT_LT(oprita.total(), 1100u);
    // The first thousand crossings, and the sweep up to them: a small part
    // of the whole.
    EXPECT_LT(oprita.pasi * 50, toata.pasi);
    const Intalniri nimic = intalniri(stea, 0);
    EXPECT_TRUE(nimic.depasit);
    EXPECT_EQ(nimic.total(), 0u);
}

// The turn is exact for points a few units of the last place off a line,
// and where products of the coordinates lie beyond what a double holds.
TEST(Intalniri, OrientareaEsteExacta) {
    using geometrie::orientare;
    const double u = std::ldexp(1.0, -53);
    int gresite_rotunjit = 0;
    for (int i = 0; i < 64; ++i)
        for (int j = 0; j < 64; ++j) {
            const Punct2 p{0.5 + i * u, 0.5 + j * u}, q{12, 12}, r{24, 24};
            const int asteptat = (j > i) - (j < i);
            ASSERT_EQ(orientare(p, q, r), asteptat) << i << ' ' << j;
            ASSERT_EQ(orientare(q, r, p), asteptat) << i << ' ' << j;
            const double d = (q.x - p.x) * (r.y - p.y) - (q.y - p.y) * (r.x - p.x);
            gresite_rotunjit += (d > 0) - (d < 0) != asteptat;
        }
    EXPECT_GT(gresite_rotunjit, 100); // the case is one where it matters
    const double T = std::ldexp(1.0, 1000), t = std::ldexp(1.0, -1000);
    const double sub = std::ldexp(1.0, -1074);
    struct Caz {
        Punct2 a, b, c;
        int semn;
    };
    const Caz cazuri[] = {
        {{0, 0}, {1e100, 1}, {1e-100, 0}, -1},
        {{0, 0}, {1, 0}, {-3, 0}, 0},
        {{1, 1}, {1, 1}, {5, 7}, 0},
        // b·2 + a bit of y: T·(2t + bit) − t·2T = T·bit
        {{0, 0}, {T, t}, {2 * T, 2 * t}, 0},
        {{0, 0}, {T, t}, {2 * T, 2 * t + std::ldexp(t, -50)}, 1},
        {{0, 0}, {T, t}, {2 * T, 2 * t - std::ldexp(t, -50)}, -1},
        // Subnormal steps from a line through the origin.
        {{0, 0}, {3 * sub, 5 * sub}, {6 * sub, 10 * sub}, 0},
        {{0, 0}, {3 * sub, 5 * sub}, {6 * sub, 11 * sub}, 1},
        // Near the largest double, where differences overflow.
        {{-1.5e308, -1.5e308}, {1.5e308, 1.5e308}, {0, 1}, 1},
        {{-1.5e308, -1.5e308}, {1.5e308, 1.5e308}, {1e-300, 1e-300}, 0},
    };
    for (const Caz& c : cazuri) {
        EXPECT_EQ(orientare(c.a, c.b, c.c), c.semn) << c.c.x << ' ' << c.c.y;
        EXPECT_EQ(orientare(c.b, c.c, c.a), c.semn) << c.c.x << ' ' << c.c.y;
        EXPECT_EQ(orientare(c.b, c.a, c.c), -c.semn) << c.c.x << ' ' << c.c.y;
    }
}

} // namespace
