// The overlap squeeze: how deep a point lies in a shape, and layouts pushed
// into shorter frames that must come out whole, clear and inside the zone.

#include "forme_test.h"
#include "judecator_forme.h"
#include "nesting/nesting_intern.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <random>

using namespace nesting;
using namespace forme_test;

namespace {

// The layout `cel` as the judge reads it.
Rezultat rezultat(const Notata& n) {
    Rezultat r;
    for (const auto& [i, l] : n.asezate)
        r.asezari.seteaza(i, {l->unghi, l->dx, l->dy});
    r.afara = n.rest;
    return r;
}

// Piece i where (tx, ty) puts its outline's reference point.
Loc la(_Asezator& A, int i, double tx, double ty) {
    return A.loc_la(i, 0, tx, ty, A.scor(tx, ty));
}

// n squares of 100 mm, then n L shapes 120 x 90 mm.
std::vector<geos::Geometrie> patrate_si_l(int n) {
    std::vector<geos::Geometrie> p;
    for (int k = 0; k < n; ++k)
        p.push_back(dreptunghi(0, 0, 100, 100));
    for (int k = 0; k < n; ++k)
        p.push_back(forma_l(0, 0, 120, 90, 30));
    return p;
}

nest_drept::Ceas ceas_oprit() {
    return [] { return 0.0; };
}

} // namespace

TEST(Separare, DepthIsTheDistanceToTheNearestEdgeInsideOnly) {
    const auto plin = dreptunghi(0, 0, 10, 10);
    const auto gaurit = cu_gaura(0, 0, 10, 2); // hole 4..6
    const Contur a = contur_din(plin.get()), b = contur_din(gaurit.get());
    struct Caz {
        const Contur* c;
        Punct2 q;
        double dx, adanc;
    } cazuri[] = {
        {&a, {5, 5}, 0, 5},  {&a, {1, 5}, 0, 1},         {&a, {0, 5}, 0, 0},
        {&a, {-1, 5}, 0, 0}, {&a, {5, 10 - 1e-9}, 0, 0}, {&a, {25, 3}, 20, 3},
        {&b, {3, 5}, 0, 1},  {&b, {5, 5}, 0, 0},         {&b, {1, 1}, 0, 1},
    };
    for (const Caz& k : cazuri)
        EXPECT_NEAR(adancime({k.c, k.dx, 0}, k.q, 1e-7), k.adanc, 1e-12) << k.q.x << ", " << k.q.y;
}

// Inside and depth are read cell by cell: on a ring of thousands of
// vertices with a hole, on a star of long slanted edges, on a comb of
// whole-millimetre edges, and on a saw whose notches end on the lines of the
// cell centres, at points all over them, just beside their edges, and on
// the line from a cell's centre through a vertex beyond it (where both edges
// at the vertex must read it on one side), they must find what a scan of
// every edge finds, to the bit. A depth asked only up to a bound is exact
// below it and at least the bound above.
TEST(Separare, DepthIsTheNearestOfAllEdgesOnAnyOutline) {
    std::vector<Punct2> afara, gaura, stea, pieptene;
    for (int k = 0; k < 3000; ++k) {
        const double a = 2 * std::numbers::pi * k / 3000;
        const double r = 400 + 120 * std::sin(17 * a) + 30 * std::sin(101 * a);
        afara.push_back({r * std::cos(a), 0.4 * r * std::sin(a)});
    }
    for (int k = 0; k < 500; ++k) {
        const double a = -2 * std::numbers::pi * k / 500;
        const double r = 60 + 20 * std::sin(9 * a);
        gaura.push_back({30 + r * std::cos(a), r * std::sin(a)});
    }
    for (int k = 0; k < 18; ++k) {
        const double a = 2 * std::numbers::pi * k / 18 + 0.1;
        const double r = k % 2 ? 120 : 560;
        stea.push_back({r * std::cos(a), 0.4 * r * std::sin(a)});
    }
    // Teeth 10 wide and 10 apart, 200 high, on a 40-high back.
    pieptene.push_back({-500, -200});
    pieptene.push_back({500, -200});
    for (int x = 500; x > -500; x -= 20) {
        pieptene.push_back({static_cast<double>(x), 200});
        pieptene.push_back({static_cast<double>(x - 10), 200});
        pieptene.push_back({static_cast<double>(x - 10), -160});
        pieptene.push_back({static_cast<double>(x - 20), -160});
    }
    pieptene.back() = {-500, 200};
    // 40 teeth 10 wide on a 400 x 21 box: its 83 vertices make cells 10 x 7,
    // and each notch ends at y 12 on the line of its cell's centre.
    std::vector<Punct2> fierastrau{{0, 0}, {400, 0}};
    for (int j = 0; j <= 80; ++j)
        fierastrau.push_back({400 - 5.0 * j, j % 2 ? 12.0 : 21.0});
    const geos::Geometrie inel = geos::poligon(QList<Punct2>(afara.begin(), afara.end()),
                                               {QList<Punct2>(gaura.begin(), gaura.end())});
    const geos::Geometrie colturi = geos::poligon(stea);
    const geos::Geometrie dinti = geos::poligon(pieptene);
    const geos::Geometrie zimti = geos::poligon(fierastrau);
    for (const GEOSGeometry* g : {inel.get(), colturi.get(), dinti.get(), zimti.get()}) {
        ASSERT_TRUE(geos::e_valid(g));
        const Contur c = contur_din(g);
        std::mt19937_64 gen(11);
        const double w = c.cutie.xmax - c.cutie.xmin, h = c.cutie.ymax - c.cutie.ymin;
        std::uniform_real_distribution<double> x(c.cutie.xmin - 0.02 * w, c.cutie.xmax + 0.02 * w),
            y(c.cutie.ymin - 0.05 * h, c.cutie.ymax + 0.05 * h), u(0, 1), aproape(-2, 2);
        std::uniform_int_distribution<size_t> latura(0, c.p.size() - 1);
        // Points beyond a vertex on the line from its cell's centre, where
        // the centre tells its side: the segment between them meets the
        // vertex itself.
        std::vector<Punct2> prin_varf;
        const auto celula = [&c](Punct2 q) {
            const auto i = static_cast<int64_t>(std::floor((q.x - c.cutie.xmin) / c.cw));
            const auto j = static_cast<int64_t>(std::floor((q.y - c.cutie.ymin) / c.ch));
            return i >= 0 && j >= 0 && i < c.gx && j < c.gy ? j * c.gx + i : int64_t{-1};
        };
        for (const Punct2& v : c.p) {
            const int64_t k = celula(v);
            if (k < 0 || !c.centru_celule[static_cast<size_t>(k)]) continue;
            const Punct2 m{c.cutie.xmin + (static_cast<double>(k % c.gx) + 0.5) * c.cw,
                           c.cutie.ymin + (static_cast<double>(k / c.gx) + 0.5) * c.ch};
            if (v.x != m.x && v.y != m.y) continue;
            for (const double t : {0.05, 0.3, 0.6, 0.95}) {
                const Punct2 q{v.x + (v.x - m.x) * t, v.y + (v.y - m.y) * t};
                if (celula(q) == k) prin_varf.push_back(q);
            }
        }
        if (g == zimti.get()) {
            ASSERT_GE(prin_varf.size(), 80u);
        }
        int inauntru_ei = 0;
        const int mostre = 40000 + static_cast<int>(prin_varf.size());
        for (int s = 0; s < mostre; ++s) {
            Punct2 q{x(gen), y(gen)};
            if (s >= 40000) {
                q = prin_varf[static_cast<size_t>(s - 40000)];
            } else if (s % 2) {
                // Beside an edge, or on the line of an axis-parallel one.
                const Punct2 a = c.p[latura(gen)], b = c.p[c.urm[latura(gen) % c.p.size()]];
                const double t = u(gen);
                q = {a.x + t * (b.x - a.x) + (s % 4 == 1 ? aproape(gen) : 0.0),
                     a.y + t * (b.y - a.y) + aproape(gen)};
            }
            double d2 = std::numeric_limits<double>::infinity();
            bool in = false;
            for (size_t k = 0; k < c.p.size(); ++k) {
                const Punct2 a = c.p[k], b = c.p[c.urm[k]];
                if ((a.y > q.y) != (b.y > q.y) &&
                    q.x < a.x + (q.y - a.y) * (b.x - a.x) / (b.y - a.y))
                    in = !in;
                const double vx = b.x - a.x, vy = b.y - a.y, wx = q.x - a.x, wy = q.y - a.y;
                const double l2 = vx * vx + vy * vy;
                const double t = std::clamp(l2 > 0 ? (wx * vx + wy * vy) / l2 : 0.0, 0.0, 1.0);
                const double ex = wx - t * vx, ey = wy - t * vy;
                d2 = std::min(d2, ex * ex + ey * ey);
            }
            in = in && d2 > 1e-14;
            ASSERT_EQ(inauntru({&c, 0, 0}, q, 1e-7), in) << q.x << ", " << q.y;
            const double toate = in ? std::sqrt(d2) : 0.0;
            ASSERT_EQ(adancime({&c, 0, 0}, q, 1e-7), toate) << q.x << ", " << q.y;
            for (const double limita : {0.5, 3.0, 40.0}) {
                const double d = adancime({&c, 0, 0}, q, 1e-7, limita);
                if (toate < limita)
                    ASSERT_EQ(d, toate) << q.x << ", " << q.y << " below " << limita;
                else
                    ASSERT_TRUE(d >= limita && d <= toate) << q.x << ", " << q.y << ": " << d;
            }
            inauntru_ei += toate > 0;
        }
        EXPECT_GT(inauntru_ei, 4000);
    }
}

// Pieces stacked one above the other, 20 mm apart: the squeeze brings them
// down side by side, every piece placed, the spacing kept, the frame the
// placer's own again.
TEST(Separare, ALooseLayoutComesOutShorterAndWhole) {
    const auto zona = dreptunghi(0, 0, 1000, 800);
    const std::vector<geos::Geometrie> p = patrate_si_l(3);
    const double spatiu = 10;
    _Asezator A(brute(p), zona.get(), {}, spatiu, {0, 90, 180, 270}, "orizontal", std::nullopt);
    Asezate as;
    for (int k = 0; k < 6; ++k)
        as.seteaza(k, la(A, k, 0, 130.0 * k));
    _Sesiune S({}, 100, A, ceas_oprit());
    Notata cel{A.cost(as, {}), as, {}};
    const double inainte = nest_drept::folosit(cel.cheie);
    ASSERT_GT(inainte, 700);
    nest_drept::Aleator rnd(3);
    EXPECT_TRUE(_separa_fasia(A, S, cel, rnd, 0.01, 100));
    EXPECT_GT(S.pasi.separari_castigate, 0);
    EXPECT_LT(nest_drept::folosit(cel.cheie), 0.5 * inainte);
    EXPECT_TRUE(cel.rest.empty());
    EXPECT_EQ(cel.asezate.size(), 6);
    EXPECT_EQ(A.cadru.ymax, 800.0);
    EXPECT_EQ(cel.cheie, A.cost(cel.asezate, {}));
    EXPECT_EQ(judecator_forme::judeca(brute(p), zona.get(), {}, spatiu, rezultat(cel)), "");
    const std::vector<int> chei = cel.asezate.chei();
    for (size_t a = 0; a < chei.size(); ++a)
        for (size_t b = a + 1; b < chei.size(); ++b)
            EXPECT_GE(geos::distanta((*cel.asezate.gaseste(chei[a]))->p.get(),
                                     (*cel.asezate.gaseste(chei[b]))->p.get()),
                      spatiu - TOL)
                << chei[a] << " " << chei[b];
}

// A hole in the zone: the squeeze works the pieces round it, never into it.
TEST(Separare, PiecesStayOutOfTheZonesHoles) {
    const auto zona = zona_cu_gaura(300, 1000, 100, 60, 100);
    std::vector<geos::Geometrie> p;
    for (int k = 0; k < 6; ++k)
        p.push_back(dreptunghi(0, 0, 90, 90));
    _Asezator A(brute(p), zona.get(), {}, 0, {0}, "orizontal", std::nullopt);
    Asezate as;
    for (int k = 0; k < 6; ++k)
        as.seteaza(k, la(A, k, 200, 200.0 + 100 * k));
    _Sesiune S({}, 100, A, ceas_oprit());
    Notata cel{A.cost(as, {}), as, {}};
    const double inainte = nest_drept::folosit(cel.cheie);
    nest_drept::Aleator rnd(1);
    EXPECT_TRUE(_separa_fasia(A, S, cel, rnd, 0.01, 100));
    EXPECT_LT(nest_drept::folosit(cel.cheie), inainte);
    EXPECT_TRUE(cel.rest.empty());
    EXPECT_EQ(judecator_forme::judeca(brute(p), zona.get(), {}, 0, rezultat(cel)), "");
}

// Nothing shorter exists, or the time is up: the layout is left as it was.
TEST(Separare, NoShorterLayoutOrNoTimeLeavesTheLayout) {
    const auto zona = dreptunghi(0, 0, 300, 500);
    std::vector<geos::Geometrie> p;
    for (int k = 0; k < 3; ++k)
        p.push_back(dreptunghi(0, 0, 100, 100));
    _Asezator A(brute(p), zona.get(), {}, 0, {0}, "orizontal", std::nullopt);
    Asezate rand, stiva;
    for (int k = 0; k < 3; ++k) {
        rand.seteaza(k, la(A, k, 100.0 * k, 0));
        stiva.seteaza(k, la(A, k, 0, 150.0 * k));
    }
    {
        _Sesiune S({}, 100, A, ceas_oprit());
        Notata cel{A.cost(rand, {}), rand, {}};
        nest_drept::Aleator rnd(0);
        EXPECT_FALSE(_separa_fasia(A, S, cel, rnd, 0.01, 20));
        EXPECT_EQ(nest_drept::folosit(cel.cheie), 100.0);
        EXPECT_EQ(cel.cheie, A.cost(rand, {}));
        EXPECT_EQ(A.cadru.ymax, 500.0);
    }
    {
        double t = 0;
        _Sesiune S({}, 1, A, [&t] { return t; });
        t = 2;
        Notata cel{A.cost(stiva, {}), stiva, {}};
        nest_drept::Aleator rnd(0);
        EXPECT_FALSE(_separa_fasia(A, S, cel, rnd, 0.01, 20));
        EXPECT_EQ(cel.cheie, A.cost(stiva, {}));
        EXPECT_EQ(S.pasi.separari, 0);
    }
}

// A squeeze cut again and again by the ends of short stretches goes on each
// time where it stopped: it ends on the very layout of one run uncut, and
// every cut is resumed.
TEST(Separare, ACutSqueezeGoesOnWhereItStopped) {
    const auto zona = dreptunghi(0, 0, 1000, 800);
    const std::vector<geos::Geometrie> p = patrate_si_l(4);
    _Asezator A(brute(p), zona.get(), {}, 10, {0, 90, 180, 270}, "orizontal", std::nullopt);
    Asezate as;
    for (int k = 0; k < 8; ++k)
        as.seteaza(k, la(A, k, 0, 95.0 * k));
    const Notata start{A.cost(as, {}), as, {}};
    const auto ruleaza = [&](double etapa, Pasi& pasi) {
        double t = 0;
        _Sesiune S({}, 1e9, A, [&t] { return t += 1e-3; });
        S.t_etapa = etapa > 0 ? S.ceas() + etapa : INFINITY;
        nest_drept::Aleator rnd(5);
        _Separare sep(start, 0.02, 60);
        while (!sep.ruleaza(A, S, rnd))
            S.t_etapa += etapa;
        pasi = S.pasi;
        return sep.cel();
    };
    Pasi intreg, taiat;
    const Notata a = ruleaza(0, intreg), b = ruleaza(0.05, taiat);
    EXPECT_EQ(intreg.separari_taiate, 0);
    EXPECT_GT(taiat.separari_taiate, 10);
    EXPECT_EQ(taiat.separari_reluate, taiat.separari_taiate);
    EXPECT_EQ(taiat.separari_incepute, intreg.separari_incepute);
    EXPECT_EQ(taiat.separari, intreg.separari);
    EXPECT_GT(intreg.separari_castigate, 0);
    EXPECT_LT(nest_drept::folosit(a.cheie), nest_drept::folosit(start.cheie));
    EXPECT_EQ(a.cheie, b.cheie);
    ASSERT_EQ(a.asezate.chei(), b.asezate.chei());
    for (const auto& [i, l] : a.asezate) {
        const Loc& m = *b.asezate.gaseste(i);
        EXPECT_EQ(std::tuple(l->unghi, l->tx, l->ty), std::tuple(m->unghi, m->tx, m->ty)) << i;
    }
    EXPECT_EQ(judecator_forme::judeca(brute(p), zona.get(), {}, 10, rezultat(b)), "");
}

// Pieces whose outlines agree to three decimals share one shape, and the
// no-fit polygons are built from its first piece: in a strip one piece wide,
// B stands 0.4 um taller than A and C. Pushed into a frame 1 nm longer than
// three of A, the squeeze finds them clear by those polygons, and the
// placer's own test, with its tolerance, would put C back right on B's top,
// 0.4 um into it, for a layout a tenth shorter: such a layout is never
// taken. The next, longer frame leaves room for all three.
TEST(Separare, ALayoutLeftOverlappingIsNeverTaken) {
    const auto zona = dreptunghi(0, 0, 5, 1000);
    std::vector<geos::Geometrie> p;
    p.push_back(dreptunghi(0, 0, 5, 10));
    p.push_back(dreptunghi(0, 0, 5, 10.0004));
    p.push_back(dreptunghi(0, 0, 5, 10));
    _Asezator A(brute(p), zona.get(), {}, 0, {0}, "orizontal", std::nullopt);
    ASSERT_EQ(A.forma.at(1), A.forma.at(0));
    ASSERT_EQ(A.forma.at(2), A.forma.at(0));
    Asezate stiva;
    stiva.seteaza(0, la(A, 0, 0, 0));
    stiva.seteaza(1, la(A, 1, 0, 10));
    stiva.seteaza(2, la(A, 2, 0, 20.1));
    Notata cel{A.cost(stiva, {}), stiva, {}};
    ASSERT_EQ(judecator_forme::judeca(brute(p), zona.get(), {}, 0, rezultat(cel)), "");
    // Lengths count to a tenth: the first frame ends at 30.000001.
    const double L = nest_drept::folosit(cel.cheie);
    ASSERT_EQ(L, 30.1);
    _Sesiune S({}, 100, A, ceas_oprit());
    nest_drept::Aleator rnd(0);
    _separa_fasia(A, S, cel, rnd, (0.1 - 1e-6) / L, 20);
    EXPECT_GE(S.pasi.separari_terminate, 2);
    EXPECT_EQ(cel.cheie, A.cost(cel.asezate, {}));
    EXPECT_EQ(judecator_forme::judeca(brute(p), zona.get(), {}, 0, rezultat(cel)), "");
}
