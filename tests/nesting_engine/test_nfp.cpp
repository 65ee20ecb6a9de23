// The engine package's primitives: ear clipping, hulls, Minkowski sums,
// no-fit polygons, inner-fit rectangles, candidate points, the scores and
// the module registry.

#include "nesting_engine/nest_nfp.h"
#include "nesting_engine/nfp.h"
#include "nesting_engine/registru.h"

#include <gtest/gtest.h>

#pragma GCC diagnostic push
#if !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif
#include <boost/geometry.hpp>
#include <boost/geometry/geometries/point_xy.hpp>
#include <boost/geometry/geometries/polygon.hpp>
#pragma GCC diagnostic pop

#include <cmath>
#include <numbers>
#include <random>

using nfp::Triunghi;
using Puncte = std::vector<Punct2>;

namespace {

geos::Geometrie patrat(double x, double y, double a) {
    return geos::poligon({{x, y}, {x + a, y}, {x + a, y + a}, {x, y + a}});
}

geos::Anvelopa cutie(const geos::Geometrie& g) {
    return geos::anvelopa(g.get());
}

bool aceeasi_cutie(const geos::Anvelopa& a, const geos::Anvelopa& b) {
    return a.xmin == b.xmin && a.ymin == b.ymin && a.xmax == b.xmax && a.ymax == b.ymax;
}

// A convex ring of n points on a circle, counter-clockwise.
Puncte cerc(int n, double r) {
    Puncte p;
    for (int k = 0; k < n; ++k) {
        const double u = 2 * std::numbers::pi * k / n;
        p.push_back({r * std::cos(u), r * std::sin(u)});
    }
    return p;
}

} // namespace

TEST(Primitive, AreaAndPointInTriangle) {
    EXPECT_EQ(nfp::_area2({0, 0}, {1, 0}, {0, 1}), 1.0);
    EXPECT_EQ(nfp::_area2({0, 0}, {0, 1}, {1, 0}), -1.0);
    EXPECT_EQ(nfp::_area2({0, 0}, {1, 1}, {2, 2}), 0.0);
    struct Caz {
        Punct2 p, a, b, c;
        bool in;
    };
    const Caz cazuri[] = {
        {{0, 0}, {0, 0}, {1, 0}, {0, 1}, true},     // a corner
        {{0.5, 0}, {0, 0}, {1, 0}, {0, 1}, true},   // an edge
        {{0.2, 0.2}, {0, 0}, {0, 1}, {1, 0}, true}, // clockwise, inside
        {{1, 1}, {0, 0}, {1, 0}, {0, 1}, false},
        {{5, 0}, {0, 0}, {1, 0}, {2, 0}, true}, // a flat triangle holds its whole line
        {{0.5, 1}, {0, 0}, {1, 0}, {2, 0}, false},
    };
    for (const auto& c : cazuri)
        EXPECT_EQ(nfp::_point_in_tri(c.p, c.a, c.b, c.c), c.in) << c.p.x << "," << c.p.y;
}

TEST(Primitive, EarClipping) {
    struct Caz {
        const char* ce;
        Puncte inel;
        std::vector<Triunghi> rez;
    };
    const Caz cazuri[] = {
        {"two points", {{0, 0}, {1, 1}}, {}},
        {"a closing repeat dropped", {{0, 0}, {1, 1}, {0, 0}}, {}},
        {"three points as given", {{0, 0}, {0, 1}, {1, 0}}, {{{{0, 0}, {0, 1}, {1, 0}}}}},
        {"three on a line", {{0, 0}, {1, 0}, {2, 0}}, {{{{0, 0}, {1, 0}, {2, 0}}}}},
        {"counter-clockwise square",
         {{0, 0}, {1, 0}, {1, 1}, {0, 1}},
         {{{{0, 1}, {0, 0}, {1, 0}}}, {{{1, 0}, {1, 1}, {0, 1}}}}},
        {"clockwise square, reversed first",
         {{0, 0}, {0, 1}, {1, 1}, {1, 0}},
         {{{{0, 0}, {1, 0}, {1, 1}}}, {{{1, 1}, {0, 1}, {0, 0}}}}},
        {"closed square",
         {{0, 0}, {1, 0}, {1, 1}, {0, 1}, {0, 0}},
         {{{{0, 1}, {0, 0}, {1, 0}}}, {{{1, 0}, {1, 1}, {0, 1}}}}},
        {"four on a line",
         {{0, 0}, {1, 0}, {2, 0}, {3, 0}},
         {{{{3, 0}, {0, 0}, {1, 0}}}, {{{1, 0}, {2, 0}, {3, 0}}}}},
    };
    for (const auto& c : cazuri)
        EXPECT_EQ(nfp::triangulate(c.inel), c.rez) << c.ce;

    // A last point 1e-9 away stays a vertex, and so does a second repeat; a
    // vertex at the place of an ear's corner refuses that ear, and once no
    // corner is an ear the flat one at the repeat goes, taking no area.
    EXPECT_EQ(nfp::triangulate(Puncte{{0, 0}, {1, 0}, {1, 1}, {0, 1}, {1e-9, 0}}).size(), 3u);
    EXPECT_EQ(nfp::triangulate(Puncte{{0, 0}, {1, 0}, {1, 1}, {0, 1}, {0, 0}, {0, 0}}),
              (std::vector<Triunghi>{{{{1, 0}, {1, 1}, {0, 1}}},
                                     {{{0, 1}, {0, 0}, {0, 0}}},
                                     {{{0, 0}, {1, 0}, {0, 1}}}}));

    // An ear is refused while another vertex lies on one of its edges: (1, 1)
    // lies on the diagonals of the first two corners, so the third is clipped first.
    const auto t = nfp::triangulate(Puncte{{0, 0}, {2, 0}, {2, 2}, {1, 1}, {0, 2}});
    ASSERT_FALSE(t.empty());
    EXPECT_EQ(t.front(), (Triunghi{{{2, 0}, {2, 2}, {1, 1}}}));
}

// However long the ring, and whatever it does, the triangles come to n - 2
// and cover it: their signed areas add up to the ring's, and on a simple
// ring they neither overlap (their plain areas add up too) nor leave a
// gap (their union is the ring). A ring that crosses itself still gets
// n - 2 triangles, covering every point it winds round.
TEST(Primitive, EarClippingFinishesAnyRing) {
    std::mt19937_64 g(5);
    std::uniform_real_distribution<double> u(0, 1);
    const auto arie_cu_semn = [](const Puncte& p) {
        double s = 0;
        for (size_t i = 0, n = p.size(); i < n; ++i)
            s += p[i].x * p[(i + 1) % n].y - p[(i + 1) % n].x * p[i].y;
        return s / 2;
    };
    // Random radii round a centre; a half ring 0.1 um wide; a comb whose
    // teeth end in repeated points.
    Puncte raze, semiinel, pieptene;
    for (int k = 0; k < 6000; ++k) {
        const double a = 2 * std::numbers::pi * k / 6000, r = 50 + 50 * u(g);
        raze.push_back({r * std::cos(a), r * std::sin(a)});
    }
    for (int k = 0; k < 3500; ++k) {
        const double a = std::numbers::pi * k / 3499;
        semiinel.push_back({1000 * std::cos(a), 1000 * std::sin(a)});
    }
    for (int k = 3499; k >= 0; --k) {
        const double a = std::numbers::pi * k / 3499;
        semiinel.push_back({(1000 - 1e-4) * std::cos(a), (1000 - 1e-4) * std::sin(a)});
    }
    pieptene = {{0, 0}, {6000, 0}};
    for (int k = 1000; k-- > 0;) {
        pieptene.push_back({6.0 * k + 4, 10});
        pieptene.push_back({6.0 * k + 4, 10});
        pieptene.push_back({6.0 * k + 2, 10});
        pieptene.push_back({6.0 * k + 2, 1});
        pieptene.push_back({6.0 * k, 1});
    }
    struct Caz {
        const char* ce;
        Puncte inel;
    } cazuri[] = {{"random radii", raze}, {"thin half ring", semiinel}, {"comb", pieptene}};
    for (auto& c : cazuri) {
        SCOPED_TRACE(c.ce);
        const auto poli = geos::poligon(c.inel);
        ASSERT_TRUE(geos::e_valid(poli.get()));
        const double a = geos::arie(poli.get());
        const auto t = nfp::triangulate(c.inel);
        EXPECT_EQ(t.size(), c.inel.size() - 2);
        double cu_semn = 0, simpla = 0;
        std::vector<geos::Geometrie> triunghiuri;
        for (const Triunghi& x : t) {
            const double s = nfp::_area2(x[0], x[1], x[2]) / 2;
            cu_semn += s;
            simpla += std::fabs(s);
            if (std::fabs(s) > 1e-12) triunghiuri.push_back(geos::poligon({x[0], x[1], x[2]}));
        }
        EXPECT_NEAR(cu_semn, a, 1e-9 * a);
        EXPECT_NEAR(simpla, a, 1e-9 * a);
        const auto acoperit = geos::uniune_unara(geos::colectie(std::move(triunghiuri)).get());
        EXPECT_NEAR(geos::arie(acoperit.get()), a, 1e-6 * a);
        EXPECT_NEAR(geos::arie(geos::diferenta(poli.get(), acoperit.get()).get()), 0, 1e-6 * a);
    }
    // Random points: a ring crossing itself everywhere.
    Puncte rau;
    for (int k = 0; k < 3000; ++k)
        rau.push_back({100 * u(g), 100 * u(g)});
    const auto t = nfp::triangulate(rau);
    EXPECT_EQ(t.size(), rau.size() - 2);
    double cu_semn = 0;
    for (const Triunghi& x : t)
        cu_semn += nfp::_area2(x[0], x[1], x[2]) / 2;
    EXPECT_NEAR(std::fabs(cu_semn), std::fabs(arie_cu_semn(rau)), 1e-6);
    // Its triangles overlap, though their areas add up: the ring does not
    // stand for its parts.
    EXPECT_TRUE(nfp::descompune(rau).inel.empty());
    EXPECT_FALSE(nfp::descompune(raze).inel.empty());
}

TEST(Primitive, ConvexHullAndMinkowskiSums) {
    EXPECT_TRUE(nfp::_convex_hull(Puncte{}).empty());
    EXPECT_EQ(nfp::_convex_hull(Puncte{{2, 3}}), (Puncte{{2, 3}}));
    EXPECT_EQ(nfp::_convex_hull(Puncte{{5, 0}, {1, 1}}), (Puncte{{1, 1}, {5, 0}}));
    const Puncte sq{{1, 1}, {0, 0}, {0.5, 0}, {0, 1}, {1, 0}, {1, 1}, {0, 0}};
    EXPECT_EQ(nfp::_convex_hull(sq), (Puncte{{0, 0}, {1, 0}, {1, 1}, {0, 1}}));
    EXPECT_EQ(nfp::_convex_hull(Puncte{{3, 3}, {1, 1}, {0, 0}, {2, 2}}), (Puncte{{0, 0}, {3, 3}}));
    // Equal after rounding to 9 decimals counts once.
    EXPECT_EQ(nfp::_convex_hull(Puncte{{0, 0}, {1e-10, 0}, {4e-10, 0}}).size(), 1u);
    EXPECT_EQ(nfp::_convex_hull(Puncte{{0.1234567891234, 0}, {1, 1}, {0, 1}}).front(),
              (Punct2{0, 1}));

    const Puncte a{{0, 0}, {1, 0}, {0, 1}}, b{{0, 0}, {2, 0}, {0, 2}};
    EXPECT_EQ(nfp::minkowski_convex(a, b), (Puncte{{0, 0}, {3, 0}, {0, 3}}));
    EXPECT_EQ(nfp::minkowski_convex(Puncte{{0, 0}, {1, 0}}, Puncte{{0, 0}, {2, 0}}),
              (Puncte{{0, 0}, {3, 0}}));
    EXPECT_EQ(nfp::minkowski_convex(Puncte{{1, 2}}, Puncte{{3, 4}}), (Puncte{{4, 6}}));
}

TEST(NoFit, SquaresHolesAndFlatRings) {
    const auto unit = patrat(0, 0, 1);
    const auto n1 = nfp::nfp(unit.get(), unit.get());
    ASSERT_TRUE(n1);
    EXPECT_EQ(geos::arie(n1.get()), 4.0);
    EXPECT_TRUE(aceeasi_cutie(cutie(n1), {-1, -1, 1, 1}));

    const auto mare = patrat(0, 0, 10), mic = patrat(0, 0, 2);
    const auto n2 = nfp::nfp(mare.get(), mic.get());
    EXPECT_TRUE(aceeasi_cutie(cutie(n2), {-2, -2, 10, 10}));
    EXPECT_EQ(geos::arie(n2.get()), 144.0);

    // Holes take no part.
    const auto cu_gaura =
        geos::poligon({{0, 0}, {10, 0}, {10, 10}, {0, 10}}, {{{2, 2}, {2, 8}, {8, 8}, {8, 2}}});
    const auto n3 = nfp::nfp(cu_gaura.get(), mic.get());
    EXPECT_EQ(geos::arie(n3.get()), 144.0);

    // A moving ring of points on one line gives flat triangles, three
    // points or four alike: the result sweeps A along the segment.
    for (const double capat : {2.0, 3.0}) {
        std::vector<Punct2> pe_linie;
        for (double x = 0; x <= capat; ++x)
            pe_linie.push_back({x, 0});
        const auto n4 = nfp::nfp(mare.get(), geos::poligon(pe_linie).get());
        ASSERT_TRUE(n4) << capat;
        EXPECT_TRUE(aceeasi_cutie(cutie(n4), {-capat, 0, 10, 10})) << capat;
    }
}

TEST(NoFit, InnerFitRectangle) {
    struct Caz {
        geos::Anvelopa b;
        bool exista;
        geos::Anvelopa rez;
    };
    const Caz cazuri[] = {
        {{0, 0, 100, 50}, true, {10, 10, 890, 440}},
        {{-20, 5, 80, 55}, true, {30, 5, 910, 435}},
        {{0, 0, 980, 50}, true, {10, 10, 10, 440}},
        {{0, 0, 980.000001, 50}, false, {}},
    };
    for (const auto& c : cazuri) {
        const auto b = geos::poligon({{c.b.xmin, c.b.ymin},
                                      {c.b.xmax, c.b.ymin},
                                      {c.b.xmax, c.b.ymax},
                                      {c.b.xmin, c.b.ymax}});
        const auto r = nfp::inner_fit_rect(1000, 500, 10, b.get());
        ASSERT_EQ(static_cast<bool>(r), c.exista) << c.b.xmax;
        if (!r) continue;
        const auto p = geos::puncte(geos::exterior(r.get()));
        EXPECT_EQ(p.front(), (Punct2{c.rez.xmin, c.rez.ymin}));
        EXPECT_EQ(p[1], (Punct2{c.rez.xmax, c.rez.ymin}));
        EXPECT_EQ(p[2], (Punct2{c.rez.xmax, c.rez.ymax}));
    }
}

TEST(NoFit, BoundaryPointsInRingOrder) {
    EXPECT_TRUE(nfp::boundary_points(nullptr).empty());
    const auto gol = geos::verifica(GEOSGeom_createEmptyPolygon_r(geos::context()));
    EXPECT_TRUE(nfp::boundary_points(gol.get()).empty());
    const auto unit = patrat(0, 0, 1);
    EXPECT_EQ(nfp::boundary_points(unit.get()), (Puncte{{0, 0}, {1, 0}, {1, 1}, {0, 1}}));
    const auto gaura =
        geos::poligon({{0, 0}, {10, 0}, {10, 10}, {0, 10}}, {{{2, 2}, {2, 8}, {8, 8}, {8, 2}}});
    EXPECT_EQ(nfp::boundary_points(gaura.get()),
              (Puncte{{0, 0}, {10, 0}, {10, 10}, {0, 10}, {2, 2}, {2, 8}, {8, 8}, {8, 2}}));
    std::vector<geos::Geometrie> doua;
    doua.push_back(patrat(0, 0, 1));
    doua.push_back(patrat(5, 5, 1));
    const auto multi = geos::uniune_unara(geos::colectie(std::move(doua)).get());
    const auto b5 = nfp::boundary_points(multi.get(), 5);
    ASSERT_EQ(b5.size(), 5u);
    std::vector<geos::Geometrie> amestec;
    amestec.push_back(geos::linie({{0, 0}, {50, 50}}));
    amestec.push_back(patrat(3, 3, 1));
    const auto col = geos::colectie(std::move(amestec));
    EXPECT_EQ(nfp::boundary_points(col.get()), (Puncte{{3, 3}, {4, 3}, {4, 4}, {3, 4}}));
    const auto multe = geos::poligon(cerc(5000, 100));
    const auto b = nfp::boundary_points(multe.get());
    ASSERT_EQ(b.size(), 4000u);
    EXPECT_EQ(b[3999], cerc(5000, 100)[3999]);
}

TEST(Scoruri, RowsAndColumns) {
    EXPECT_EQ(nest_nfp::scor_orizontal(10, 2), 2010.0);
    EXPECT_EQ(nest_nfp::scor_vertical(10, 2), 10002.0);
    EXPECT_EQ(nest_nfp::scor_orizontal(0, 0), 0.0);
    EXPECT_LT(nest_nfp::scor_orizontal(0, 0.4), nest_nfp::scor_orizontal(500, 0));
    EXPECT_EQ(nest_nfp::scor_orizontal(1000, 0), nest_nfp::scor_orizontal(0, 1));
    EXPECT_EQ(nest_nfp::scor_orizontal(-10, 0), -10.0);
}

TEST(Registru, ModulesByNameHiddenOrFailing) {
    EXPECT_TRUE(
        std::holds_alternative<const registru::ModulNfp*>(registru::incarca(registru::NFP)));
    EXPECT_TRUE(std::holds_alternative<const registru::ModulNestNfp*>(
        registru::incarca(registru::NEST_NFP)));
    EXPECT_THROW(registru::incarca("morvalet.motor.altul"), registru::ModulLipsa);
    registru::_seteaza(registru::NFP, registru::Stare::ascuns);
    EXPECT_THROW(registru::incarca(registru::NFP), registru::ModulLipsa);
    registru::_seteaza(registru::NFP, registru::Stare::esueaza);
    EXPECT_THROW(registru::incarca(registru::NFP), registru::ModulLipsa);
    registru::_seteaza(registru::NFP, registru::Stare::prezent);
    EXPECT_NO_THROW(registru::incarca(registru::NFP));
}

// For a ring GEOS finds valid, the clipped triangles cover no more than the
// ring: their areas add up to at most its area.
TEST(Primitive, TrianglesNeverCoverMoreThanTheRing) {
    std::mt19937_64 g(3);
    std::uniform_real_distribution<double> u(0, 1);
    int valide = 0;
    for (int k = 0; k < 400; ++k) {
        const int n = 3 + static_cast<int>(g() % 40);
        Puncte p;
        for (int j = 0; j < n; ++j) {
            const double a = 2 * std::numbers::pi * j / n, r = 10 + 90 * u(g);
            p.push_back({r * std::cos(a), r * std::sin(a)});
        }
        if (k % 2) std::reverse(p.begin(), p.end());
        const auto poli = geos::poligon(p);
        if (!geos::e_valid(poli.get())) continue;
        ++valide;
        double suma = 0;
        for (const Triunghi& t : nfp::triangulate(p))
            suma += std::fabs(nfp::_area2(t[0], t[1], t[2])) / 2;
        const double a = geos::arie(poli.get());
        EXPECT_LE(suma, a * (1 + 1e-9)) << k;
        EXPECT_NEAR(suma, a, a * 1e-9) << k; // star-shaped rings clip completely
    }
    EXPECT_GT(valide, 300);
}

namespace {

// Outlines of the kinds nesting meets: star-shaped with deep notches,
// grid-aligned with parallel and collinear edges, thin slivers, holes,
// grown outlines with mitred corners, and both turn directions.
std::vector<geos::Geometrie> contururi_aleatoare(std::mt19937_64& g, int cate) {
    std::uniform_real_distribution<double> u(0, 1);
    std::vector<geos::Geometrie> r;
    while (static_cast<int>(r.size()) < cate) {
        const int fel = static_cast<int>(r.size() % 6);
        Puncte p;
        if (fel == 0 || fel == 1) {
            const int n = 5 + static_cast<int>(g() % (fel == 0 ? 30 : 110));
            for (int j = 0; j < n; ++j) {
                const double a = 2 * std::numbers::pi * (j + 0.3 * u(g)) / n;
                const double raza = j % 2 ? 15 + 85 * u(g) : 60 + 40 * u(g);
                p.push_back({raza * std::cos(a), raza * std::sin(a)});
            }
        } else if (fel == 2) {
            // A comb on an integer grid: parallel edges everywhere.
            const int dinti = 2 + static_cast<int>(g() % 5);
            const double w = 10 + std::floor(10 * u(g)), h = 20 + std::floor(30 * u(g));
            p.push_back({0, 0});
            p.push_back({dinti * 2 * w, 0});
            for (int k = dinti; k-- > 0;) {
                p.push_back({(2 * k + 1) * w + w, h});
                p.push_back({(2 * k + 1) * w, h});
                p.push_back({(2 * k + 1) * w, 10});
                // A collinear point, or on odd combs a repeated one (whose
                // flat corner the ear clipping cuts once no ear is left).
                p.push_back({2 * k * w + (dinti % 2 ? w : w / 2), 10});
                if (k > 0) p.push_back({2 * k * w, 10});
            }
            p.push_back({0, h});
        } else if (fel == 3) {
            // A sliver: a long needle with a notch.
            const double L = 50 + 150 * u(g), t = 0.01 + 0.5 * u(g);
            p = {{0, 0}, {L, 0}, {L, t}, {L / 2, t / 3}, {0, t}};
        } else if (fel == 4) {
            // An L grown with mitred corners, as the placer inflates outlines.
            const double a = 20 + 80 * u(g), b = 20 + 80 * u(g), t = 5 + 10 * u(g);
            const auto l = geos::poligon({{0, 0}, {a, 0}, {a, t}, {t, t}, {t, b}, {0, b}});
            r.push_back(geos::tampon(l.get(), 1 + 4 * u(g), 16, geos::Imbinare::ascutita, 8.0));
            continue;
        } else {
            // A holed square with a slot: the hole takes no part.
            const double a = 30 + 50 * u(g);
            r.push_back(geos::poligon({{0, 0},
                                       {a, 0},
                                       {a, a / 3},
                                       {a / 2, a / 3},
                                       {a / 2, a / 2},
                                       {a, a / 2},
                                       {a, a},
                                       {0, a}},
                                      {{{a / 10, a / 10}, {a / 5, a / 10}, {a / 5, a / 5}}}));
            continue;
        }
        if (g() % 2) std::reverse(p.begin(), p.end());
        auto poli = geos::poligon(p);
        if (geos::e_valid(poli.get())) r.push_back(std::move(poli));
    }
    return r;
}

} // namespace

// The convex parts tile exactly what the ear-clipping triangles tile, and
// each part is convex and counter-clockwise.
TEST(NoFit, ConvexPartsTileTheTriangles) {
    std::mt19937_64 g(11);
    for (const auto& c : contururi_aleatoare(g, 60)) {
        const Puncte inel = geos::puncte(geos::exterior(c.get()));
        const auto tri = nfp::triangulate(inel);
        const auto parti = nfp::parti_convexe(inel);
        EXPECT_LE(parti.size(), tri.size());
        double st = 0, sp = 0;
        for (const Triunghi& t : tri)
            st += nfp::_area2(t[0], t[1], t[2]) / 2;
        for (const Puncte& p : parti) {
            for (size_t k = 0; k < p.size(); ++k)
                EXPECT_GE(nfp::_area2(p[k], p[(k + 1) % p.size()], p[(k + 2) % p.size()]), 0);
            const auto h = nfp::_convex_hull(p);
            const auto hp = geos::poligon(h), pp = geos::poligon(p);
            sp += geos::arie(pp.get());
            // The hull rounds to 9 decimals: each vertex moves up to 0.7e-9,
            // the area by as much times the perimeter.
            EXPECT_NEAR(geos::arie(hp.get()), geos::arie(pp.get()),
                        1e-9 * geos::lungime(pp.get()) + 1e-12);
        }
        EXPECT_NEAR(sp, st, 1e-9 * st);
    }
    // An L needs two parts, a convex ring one.
    EXPECT_EQ(nfp::parti_convexe(Puncte{{0, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 2}, {0, 2}}).size(),
              2u);
    EXPECT_EQ(nfp::parti_convexe(cerc(50, 10)).size(), 1u);
}

namespace {

namespace bg = boost::geometry;
using PunctB = bg::model::d2::point_xy<double>;
using PoligonB = bg::model::polygon<PunctB>;

PoligonB exterior_boost(const GEOSGeometry* g, double dx, double dy) {
    PoligonB p;
    for (const Punct2& q : geos::puncte(geos::exterior(g)))
        p.outer().push_back(PunctB(q.x + dx, q.y + dy));
    bg::correct(p);
    return p;
}

// Boost's own answer: does B moved by t overlap A's exterior?
bool se_suprapun(const GEOSGeometry* A, const GEOSGeometry* B, Punct2 t) {
    std::vector<PoligonB> in;
    bg::intersection(exterior_boost(A, 0, 0), exterior_boost(B, t.x, t.y), in);
    double a = 0;
    for (const PoligonB& x : in)
        a += bg::area(x);
    return a > 1e-9;
}

// Where the two constructions differ by more than 1e-6 of the area, the
// positions at each differing part are asked of Boost; what the new one
// gets wrong is returned. The triangle sums are the reference, but GEOS's
// union of thousands of them can drop a region now and then.
std::string judeca_nfp(const GEOSGeometry* A, const GEOSGeometry* B, const GEOSGeometry* ref,
                       const GEOSGeometry* nou, int& referinta_gresita) {
    const auto dif = geos::diferenta_simetrica(ref, nou);
    if (geos::arie(dif.get()) <= 1e-6 * geos::arie(ref)) return "";
    const geos::Pregatita pn = geos::pregateste(nou);
    for (int k = 0, n = geos::numar_membri(dif.get()); k < n; ++k) {
        const GEOSGeometry* parte = geos::membru(dif.get(), k);
        if (geos::arie(parte) <= 1e-7 * geos::arie(ref)) continue;
        // Well inside the part: its own boundary runs along one of the two.
        const auto miez = geos::tampon(parte, -1e-3 * std::sqrt(geos::arie(parte)));
        if (geos::e_gol(miez.get())) continue;
        const auto pt = geos::verifica(GEOSPointOnSurface_r(geos::context(), miez.get()));
        const Punct2 q = geos::puncte(pt.get()).front();
        const bool in_nou = geos::contine(pn.get(), q.x, q.y);
        if (in_nou != se_suprapun(A, B, q))
            return "wrong at " + std::to_string(q.x) + ", " + std::to_string(q.y);
        ++referinta_gresita;
    }
    return "";
}

} // namespace

// The no-fit polygon from convex parts covers the very positions the
// triangle sums cover.
TEST(NoFit, ConvexPartsGiveTheTriangleSums) {
    std::mt19937_64 g(5);
    const auto forme = contururi_aleatoare(g, 36);
    std::uniform_real_distribution<double> u(-50, 50);
    int perechi = 0, referinta_gresita = 0;
    for (size_t i = 0; i < forme.size(); ++i)
        for (size_t j = 0; j < forme.size(); j += 5) {
            // A where it lies, B in its own frame somewhere else.
            const auto A = geos::muta(forme[i].get(), u(g), u(g));
            const auto& B = forme[(i + j) % forme.size()];
            const auto ref = nfp::nfp_din_triunghiuri(A.get(), B.get());
            const auto nou = nfp::nfp(A.get(), B.get());
            ASSERT_EQ(static_cast<bool>(ref), static_cast<bool>(nou)) << i << " " << j;
            if (!ref) continue;
            ++perechi;
            EXPECT_TRUE(geos::e_valid(nou.get())) << i << " " << j;
            EXPECT_EQ(judeca_nfp(A.get(), B.get(), ref.get(), nou.get(), referinta_gresita), "")
                << i << " " << j;
        }
    EXPECT_GT(perechi, 200);
    RecordProperty("reference_wrong", referinta_gresita);

    // Rings whose triangles leave part of them out (a repeated closing
    // point) keep exactly the triangles' positions.
    const auto dublu = geos::poligon({{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}, {0, 0}});
    for (const auto& B : forme) {
        const auto ref = nfp::nfp_din_triunghiuri(dublu.get(), B.get());
        const auto nou = nfp::nfp(dublu.get(), B.get());
        ASSERT_TRUE(ref && nou);
        const auto dif = geos::diferenta_simetrica(ref.get(), nou.get());
        EXPECT_LE(geos::arie(dif.get()), 1e-6 * geos::arie(ref.get()));
    }
}

// An L against a comb, where GEOS's union of the triangle sums leaves out
// some 650 mm2 of overlapping positions. On a grid over the
// whole box, Boost's overlap answers what the no-fit polygon holds.
TEST(NoFit, EveryPositionOfAnLAgainstAComb) {
    const double x0 = -23.76354086444113989, y0 = 40.19742497359793276;
    const double x1 = -5.63616335262428336, y1 = 58.32480248541479284;
    const auto A = geos::poligon({{x0, y0},
                                  {x0, 143.32628080571390683},
                                  {x1, 143.32628080571390683},
                                  {x1, y1},
                                  {79.98014815759434271, y1},
                                  {79.98014815759434271, y0}});
    Puncte pieptene{{0, 0}, {88, 0}};
    for (double x = 77; x > 0; x -= 22) {
        pieptene.push_back({x + 11, 34});
        pieptene.push_back({x, 34});
        pieptene.push_back({x, 10});
        pieptene.push_back({x - 5.5, 10});
        if (x > 11) pieptene.push_back({x - 11, 10});
    }
    pieptene.push_back({0, 34});
    const auto B = geos::poligon(pieptene);
    ASSERT_TRUE(geos::e_valid(B.get()));
    const auto n = nfp::nfp(A.get(), B.get());
    ASSERT_TRUE(n);
    const geos::Pregatita pn = geos::pregateste(n.get());
    const auto margine = geos::frontiera(n.get());
    const geos::Anvelopa c = geos::anvelopa(n.get());
    int gresite = 0;
    for (int i = 0; i <= 80; ++i)
        for (int j = 0; j <= 80; ++j) {
            const Punct2 t{c.xmin - 1 + (c.xmax - c.xmin + 2) * i / 80.3,
                           c.ymin - 1 + (c.ymax - c.ymin + 2) * j / 80.3};
            const auto pt = geos::punct(t.x, t.y);
            if (geos::distanta(margine.get(), pt.get()) < 1e-6) continue;
            if (geos::contine(pn.get(), t.x, t.y) != se_suprapun(A.get(), B.get(), t)) ++gresite;
        }
    EXPECT_EQ(gresite, 0);
}

namespace {

// What a ring goes round as GEOS's MakeValid reads it, by its areas (the
// lines it leaves of a spike have none): the outside judge of overlaps
// between outlines that cross, touch or fold back on themselves.
std::vector<geos::Geometrie> valid(const Puncte& p) {
    const geos::Geometrie g = geos::poligon(p);
    const geos::Geometrie v = geos::verifica(GEOSMakeValid_r(geos::context(), g.get()));
    std::vector<geos::Geometrie> arii;
    const auto aduna = [&](auto&& self, const GEOSGeometry* x) -> void {
        if (geos::tip(x) == GEOS_POLYGON) {
            if (!geos::e_gol(x)) arii.push_back(geos::clona(x));
        } else if (geos::tip(x) == GEOS_MULTIPOLYGON || geos::tip(x) == GEOS_GEOMETRYCOLLECTION) {
            for (int i = 0, n = geos::numar_membri(x); i < n; ++i)
                self(self, geos::membru(x, i));
        }
    };
    aduna(aduna, v.get());
    return arii;
}

double arie(const std::vector<geos::Geometrie>& v) {
    double a = 0;
    for (const auto& x : v)
        a += geos::arie(x.get());
    return a;
}

// The area A and B moved by t share, by GEOS's own intersection, part by
// part (MakeValid's parts do not overlap), each part of A cut first to the
// box of B: a comb of thousands of teeth meets B in a few.
double comun(const std::vector<geos::Geometrie>& A, const std::vector<geos::Geometrie>& B,
             Punct2 t) {
    double s = 0;
    for (const auto& b0 : B) {
        const geos::Geometrie b = geos::muta(b0.get(), t.x, t.y);
        const geos::Anvelopa c = geos::anvelopa(b.get());
        for (const auto& a0 : A) {
            const geos::Anvelopa ca = geos::anvelopa(a0.get());
            if (ca.xmin >= c.xmax || c.xmin >= ca.xmax || ca.ymin >= c.ymax || c.ymin >= ca.ymax)
                continue;
            const geos::Geometrie a = geos::verifica(GEOSClipByRect_r(
                geos::context(), a0.get(), c.xmin - 1, c.ymin - 1, c.xmax + 1, c.ymax + 1));
            if (geos::e_gol(a.get())) continue;
            try {
                s += geos::arie(geos::intersectie(a.get(), b.get()).get());
            } catch (const geos::EroareGeos&) {
                // A clipped ring GEOS cannot overlay: the whole part then.
                s += geos::arie(geos::intersectie(a0.get(), b.get()).get());
            }
        }
    }
    return s;
}

// Rings as users draw them and files bring them: crossing, touching and
// folding back on themselves, with repeated points and collinear runs; and
// plain ones beside them.
std::vector<std::pair<std::string, Puncte>> inele_adverse(std::mt19937_64& g) {
    std::uniform_real_distribution<double> u(0, 1);
    std::vector<std::pair<std::string, Puncte>> r;
    for (int k = 0; k < 2; ++k) {
        const double w = 4 + 20 * u(g), h = 4 + 20 * u(g);
        r.push_back({"bow tie", {{0, 0}, {w, h}, {w, 0}, {0, h}}});
    }
    for (const auto& [n, pas] : {std::pair{5, 2}, std::pair{7, 3}}) {
        Puncte p;
        const double raza = 8 + 10 * u(g);
        for (int k = 0; k < n; ++k) {
            const double a = 2 * std::numbers::pi * pas * k / n;
            p.push_back({raza * std::cos(a), raza * std::sin(a)});
        }
        r.push_back({"star " + std::to_string(n), p});
    }
    {
        Puncte p;
        const double a = 10 + 10 * u(g);
        for (int k = 0; k < 40; ++k) {
            const double t = 2 * std::numbers::pi * k / 40;
            p.push_back({a * std::sin(t), a * std::sin(t) * std::cos(t)});
        }
        r.push_back({"figure eight", p});
    }
    r.push_back({"corners touching",
                 {{0, 0}, {10, 0}, {10, 10}, {20, 10}, {20, 20}, {10, 20}, {10, 10}, {0, 10}}});
    r.push_back({"a vertex on an edge", {{0, 0}, {20, 0}, {20, 12}, {10, 0}, {10, 12}, {0, 12}}});
    r.push_back(
        {"repeated points",
         {{0, 0}, {0, 0}, {15, 0}, {15, 0}, {15, 0}, {15, 9}, {7, 9}, {7, 4}, {7, 4}, {0, 4}}});
    r.push_back({"collinear runs and a spike back along an edge",
                 {{0, 0}, {4, 0}, {8, 0}, {12, 0}, {12, 6}, {12, 14}, {12, 6}, {6, 6}, {0, 6}}});
    r.push_back({"an edge gone over twice", {{0, 0}, {14, 0}, {14, 8}, {0, 8}, {0, 0}, {7, 0}}});
    r.push_back({"round twice", {{0, 0}, {9, 0}, {9, 7}, {0, 7}, {0, 0}, {9, 0}, {9, 7}, {0, 7}}});
    r.push_back({"a vertex 1e-200 from a corner it repeats",
                 {{0, 0}, {10, 0}, {10, 10}, {1e-200, 10}, {0, 10}, {0, 0}}});
    {
        Puncte p;
        for (int k = 0; k < 9; ++k)
            p.push_back({20 * u(g), 20 * u(g)});
        r.push_back({"random crossings", p});
    }
    {
        // A small comb whose teeth end in repeated points.
        Puncte p{{0, 0}, {30, 0}};
        for (int k = 5; k-- > 0;) {
            p.push_back({6.0 * k + 4, 10});
            p.push_back({6.0 * k + 4, 10});
            p.push_back({6.0 * k + 2, 10});
            p.push_back({6.0 * k + 2, 1});
            p.push_back({6.0 * k, 1});
        }
        r.push_back({"small comb", p});
    }
    r.push_back({"an L", {{0, 0}, {16, 0}, {16, 5}, {5, 5}, {5, 14}, {0, 14}}});
    r.push_back({"a square", {{0, 0}, {6, 0}, {6, 6}, {0, 6}}});
    return r;
}

// The translations to ask: where a vertex of B meets one of A (the no-fit
// polygon's corners lie among them), each also nudged, and a grid over the
// box of every sum. Only those strictly outside `n` are kept.
std::vector<Punct2> afara_din(const GEOSGeometry* n, const Puncte& A, const Puncte& B,
                              std::mt19937_64& g, size_t cate_varfuri) {
    std::uniform_real_distribution<double> u(-0.3, 0.3);
    std::vector<Punct2> t;
    geos::Anvelopa ca{INFINITY, INFINITY, -INFINITY, -INFINITY}, cb = ca;
    for (const Punct2& p : A)
        ca = {std::min(ca.xmin, p.x), std::min(ca.ymin, p.y), std::max(ca.xmax, p.x),
              std::max(ca.ymax, p.y)};
    for (const Punct2& p : B)
        cb = {std::min(cb.xmin, p.x), std::min(cb.ymin, p.y), std::max(cb.xmax, p.x),
              std::max(cb.ymax, p.y)};
    const size_t pas = std::max<size_t>(1, A.size() * B.size() / cate_varfuri);
    for (size_t k = 0; k < A.size() * B.size(); k += pas) {
        const Punct2 a = A[k / B.size()], b = B[k % B.size()];
        t.push_back({a.x - b.x, a.y - b.y});
        t.push_back({a.x - b.x + u(g), a.y - b.y + u(g)});
    }
    const double x0 = ca.xmin - cb.xmax - 1, x1 = ca.xmax - cb.xmin + 1;
    const double y0 = ca.ymin - cb.ymax - 1, y1 = ca.ymax - cb.ymin + 1;
    for (int i = 0; i <= 30; ++i)
        for (int j = 0; j <= 30; ++j)
            t.push_back({x0 + (x1 - x0) * i / 30.17, y0 + (y1 - y0) * j / 30.17});
    if (!n) return t;
    const geos::Pregatita pn = geos::pregateste(n);
    std::vector<Punct2> r;
    for (const Punct2& q : t) {
        const geos::Geometrie pt = geos::punct(q.x, q.y);
        if (!geos::intersecteaza(pn.get(), pt.get()) && geos::distanta(pn.get(), pt.get()) > 1e-6)
            r.push_back(q);
    }
    return r;
}

// The first translation strictly outside the no-fit polygon at which the
// pieces share area, or "".
std::string judeca_din_afara(const Puncte& A, const Puncte& B, std::mt19937_64& g,
                             size_t cate_varfuri = 600) {
    const geos::Geometrie a = geos::poligon(A), b = geos::poligon(B);
    const geos::Geometrie n = nfp::nfp(a.get(), b.get());
    const auto va = valid(A), vb = valid(B);
    const double prag = 1e-6 * std::min(arie(va), arie(vb));
    for (const Punct2& t : afara_din(n.get(), A, B, g, cate_varfuri))
        if (const double c = comun(va, vb, t); c > prag)
            return "at (" + std::to_string(t.x) + ", " + std::to_string(t.y) + ") they share " +
                   std::to_string(c) + " mm2" + (n ? "" : " (no polygon at all)");
    return "";
}

} // namespace

// A no-fit polygon is judged from outside: at any translation strictly
// outside it, the two pieces (each what its ring goes round, by MakeValid)
// share no area by GEOS's own intersection. Rings that cross, touch or fold
// back on themselves take the sums of every pair of parts; the convolution
// holds only for rings that cross nothing.
TEST(NoFit, OutsideThePolygonNoAdversarialPairOverlaps) {
    std::mt19937_64 g(17);
    const auto inele = inele_adverse(g);
    // The case as found: no polygon at all, while at (2, 2) the pieces
    // overlap by 18 mm2.
    const Puncte colturi{{0, 0},   {10, 0},  {10, 10}, {20, 10},
                         {20, 20}, {10, 20}, {10, 10}, {0, 10}};
    const Puncte funda{{0, 0}, {6, 6}, {6, 0}, {0, 6}};
    const auto n = nfp::nfp(geos::poligon(colturi).get(), geos::poligon(funda).get());
    EXPECT_TRUE(n && geos::contine(geos::pregateste(n.get()).get(), 2, 2));
    // A valid ring whose edges GEOS nodes into no face at all: a polygon
    // still, never "no overlap anywhere".
    const Puncte aproape{{0, 0}, {10, 0}, {10, 10}, {1e-200, 10}, {0, 10}, {0, 0}};
    const geos::Geometrie pa = geos::poligon(aproape);
    ASSERT_TRUE(geos::e_valid(pa.get()));
    const auto na = nfp::nfp(pa.get(), pa.get());
    EXPECT_TRUE(na && geos::contine(geos::pregateste(na.get()).get(), 1, 1));
    int perechi = 0;
    for (size_t i = 0; i < inele.size(); ++i)
        for (size_t j = 0; j < inele.size(); ++j) {
            // B turned a little and moved, so that no two rings line up by chance.
            Puncte B = inele[j].second;
            const double u = 0.3 * static_cast<double>(i + j), c = std::cos(u), s = std::sin(u);
            for (Punct2& p : B)
                p = {c * p.x - s * p.y + 1.5, s * p.x + c * p.y - 0.5};
            ++perechi;
            EXPECT_EQ(judeca_din_afara(inele[i].second, B, g), "")
                << inele[i].first << " against " << inele[j].first;
        }
    EXPECT_GE(perechi, 200);
}

// A comb of 5,000 vertices, its teeth ending in repeated points, against a
// square and rings that cross themselves, in both roles.
TEST(NoFit, OutsideThePolygonALongCombOverlapsNothing) {
    std::mt19937_64 g(23);
    Puncte pieptene{{0, 0}, {6000, 0}};
    for (int k = 1000; k-- > 0;) {
        pieptene.push_back({6.0 * k + 4, 10});
        pieptene.push_back({6.0 * k + 4, 10});
        pieptene.push_back({6.0 * k + 2, 10});
        pieptene.push_back({6.0 * k + 2, 1});
        pieptene.push_back({6.0 * k, 1});
    }
    ASSERT_EQ(pieptene.size(), 5002u);
    const Puncte patrat{{0, 0}, {3, 0}, {3, 3}, {0, 3}};
    const Puncte funda{{0, 0}, {3, 5}, {3, 0}, {0, 5}};
    for (const Puncte& mic : {patrat, funda}) {
        EXPECT_EQ(judeca_din_afara(pieptene, mic, g, 3000), "");
        EXPECT_EQ(judeca_din_afara(mic, pieptene, g, 3000), "");
    }
}
