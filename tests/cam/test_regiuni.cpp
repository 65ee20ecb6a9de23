// Region offsets, polygon parts, oriented rings, containment depths and the
// even-odd union, judged by Boost.Geometry.

#include "ajutor_cam.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>

using namespace cam_test;
using trasee::Arie;
using trasee::Inel;

namespace {

// Checks how trasee offsets regions, splits them into polygons and oriented rings, ranks rings by
// containment and combines areas by the even-odd rule. Expected values come from shapes worked out
// by hand, from a direct pairwise count of containing rings, and from Boost.Geometry for offset
// distances and union areas. Point rings go through regiune into Arie handles, and results are
// read back with trasee::inele, trasee::poligoane or the geos helpers. The tests share no state,
// and the random ones build their own generator from a fixed seed.
TEST(Quad, Valori) {
    struct Caz {
        double r;
        int q;
    };
    // The count keeps the chord's sagitta r(1 - cos(pi/(4q))) small: for r = 1, 25 segments give
    // 0.00049 but 24 would give 0.00054. 8 is the floor for tiny radii and 256 the ceiling for
    // huge ones.
    for (const Caz& c : std::vector<Caz>{{1e-7, 8},
                                         {0, 8},
                                         {0.05, 8},
                                         {0.1, 8},
                                         {0.25, 13},
                                         {0.5, 18},
                                         {1, 25},
                                         {3, 44},
                                         {10, 79},
                                         {100, 249},
                                         {106, 256},
                                         {200, 256},
                                         {1e9, 256}})
        EXPECT_EQ(trasee::_quad(c.r), c.q) << c.r;
    // The floor must end just past 0.1 and the ceiling must not be reached yet at 105, which pins
    // both ends of the range where the radius decides.
    EXPECT_GT(trasee::_quad(0.11), 8);
    EXPECT_LT(trasee::_quad(105), 256);
    EXPECT_FALSE(refuz([] { trasee::_quad(std::nan("")); }).isEmpty());
}

TEST(Umfla, DistanteMiciSiDisparitie) {
    const Arie a = regiune(dreptunghi(0, 0, 100, 15));
    // Arie compares by handle, so the very same object is expected back: a distance this close to
    // zero, of either sign, builds no new geometry.
    EXPECT_EQ(trasee::umfla(a, 5e-10), a);
    EXPECT_EQ(trasee::umfla(a, -5e-10), a);
    // The rectangle is 15 high, so an inward offset above 7.5 uses it up: 10 leaves nothing, while
    // 7 leaves a strip of 86 by 1.
    EXPECT_TRUE(trasee::goala(trasee::umfla(a, -10)));
    EXPECT_FALSE(trasee::goala(trasee::umfla(a, -7)));
    EXPECT_FALSE(refuz([&] { trasee::umfla(a, INFINITY); }).isEmpty());
    EXPECT_FALSE(refuz([&] { trasee::umfla(a, NAN); }).isEmpty());
}

// Every vertex of the offset lies at |d| from the source outline, and the
// middle of every chord no nearer than |d| - TOL_OFFSET.
TEST(Umfla, VarfurileLaDistantaD) {
    struct Caz {
        const char* nume;
        Inel sursa;
        double d;
    };
    // A negative d shrinks the region. The range of sizes matters because the error of an arc
    // grows with its radius until the segment count adapts.
    const std::vector<Caz> cazuri{
        {"patrat afara", dreptunghi(0, 0, 10, 10), 2},
        {"patrat afara mic", dreptunghi(0, 0, 10, 10), 0.3},
        {"patrat afara mare", dreptunghi(0, 0, 10, 10), 100},
        // Above about 106 mm the 256 segments per quarter circle set the chord error.
        {"patrat afara 256", dreptunghi(0, 0, 10, 10), 150},
        {"patrat inauntru", dreptunghi(0, 0, 10, 10), -2},
        {"cerc afara", cerc_poligon(5, 5, 20, 360), 3},
        {"cerc inauntru", cerc_poligon(5, 5, 20, 360), -3},
    };
    for (const Caz& c : cazuri) {
        SCOPED_TRACE(c.nume);
        const LinieB contur = linie_b(c.sursa);
        const Arie o = trasee::umfla(regiune(c.sursa), c.d);
        const auto inele = trasee::inele(o, false);
        ASSERT_EQ(inele.size(), 1u);
        const double d = std::fabs(c.d);
        double sageata_max = 0;
        // The ring is closed, its last point repeating the first, so n points give n - 1 chords.
        // Adding 1 on the left avoids the unsigned wrap that size() - 1 would have on an empty
        // ring.
        for (std::size_t i = 0; i + 1 < inele[0].size(); ++i) {
            const Punct2 a = inele[0][i], b = inele[0][i + 1];
            EXPECT_NEAR(bg::distance(pb(a), contur), d, 1e-9 * std::max(1.0, d));
            // The middle of a chord across an arc dips towards the source, so d - m is its
            // sagitta; along a straight side it is about zero.
            const double m = bg::distance(PunctB((a.x + b.x) / 2, (a.y + b.y) / 2), contur);
            sageata_max = std::max(sageata_max, d - m);
        }
        // 256 segments per quarter make 1024 per circle, so half a segment spans pi/1024; at d =
        // 150 that allows about 0.0007.
        const double limita = d > 106.2 ? d * (1 - std::cos(PI / 1024)) : trasee::TOL_OFFSET;
        EXPECT_LE(sageata_max, limita + 1e-12);
    }
}

TEST(Poligoane, DoarPoligoaneleNegoale) {
    EXPECT_TRUE(trasee::poligoane(nullptr).empty());
    EXPECT_TRUE(trasee::poligoane(trasee::arie(geos::poligon_gol())).empty());
    EXPECT_TRUE(trasee::poligoane(trasee::arie(geos::punct(1, 2))).empty());
    const Arie p = regiune(dreptunghi(0, 0, 1, 1));
    ASSERT_EQ(trasee::poligoane(p).size(), 1u);
    // A lone polygon is handed back as the same handle, not as a copy.
    EXPECT_EQ(trasee::poligoane(p)[0], p);
    std::vector<geos::Geometrie> m;
    m.push_back(geos::poligon(QList<Punct2>{{0, 0}, {4, 0}, {4, 4}}));
    m.push_back(geos::linie({{0, 0}, {5, 5}}));
    m.push_back(geos::poligon_gol());
    const Arie c = trasee::arie(geos::colectie(std::move(m)));
    const auto l = trasee::poligoane(c);
    // The line and the empty polygon are dropped, leaving the triangle of area 4 * 4 / 2 = 8.
    ASSERT_EQ(l.size(), 1u);
    EXPECT_DOUBLE_EQ(geos::arie(l[0].get()), 8);
}

TEST(Inele, OrientareSiPrimulPunct) {
    const Arie placa = regiune(dreptunghi(0, 0, 100, 100), {dreptunghi(20, 20, 80, 80)});
    const std::vector<Inel> brute = {geos::puncte(geos::exterior(placa.get())),
                                     geos::puncte(geos::gaura(placa.get(), 0))};
    for (bool dreapta : {true, false}) {
        SCOPED_TRACE(dreapta);
        const auto r = trasee::inele(placa, dreapta);
        ASSERT_EQ(r.size(), 2u);
        for (std::size_t i = 0; i < 2; ++i) {
            EXPECT_EQ(r[i].size(), 5u);
            // Reversing a closed ring swaps two equal end points, so the start stays put in either
            // direction.
            EXPECT_EQ(r[i].front(), brute[i].front());
            EXPECT_EQ(r[i].back(), brute[i].front());
        }
        // Clockwise outline and counter-clockwise hole: the material on the right.
        EXPECT_EQ(arie_semnata(r[0]) < 0, dreapta);
        EXPECT_EQ(arie_semnata(r[1]) > 0, dreapta);
        EXPECT_DOUBLE_EQ(std::fabs(arie_semnata(r[0])), 10000);
    }
    // A ring of zero area keeps its direction.
    Inel plat{{0, 0}, {5, 0}, {10, 0}, {0, 0}};
    for (bool orar : {true, false}) {
        // orienteaza changes the ring in place, so each direction starts from a fresh copy.
        Inel c = plat;
        geos::orienteaza(c, orar);
        EXPECT_EQ(c, plat);
    }
    // Two polygons come in the library's order, each outline before its holes.
    const Arie doua = trasee::unire({regiune(dreptunghi(0, 0, 10, 10), {dreptunghi(2, 2, 4, 4)}),
                                     regiune(dreptunghi(20, 0, 30, 10))});
    // The areas are disjoint, so nothing merges: two outlines and one hole.
    EXPECT_EQ(trasee::inele(doua, true).size(), 3u);
    EXPECT_TRUE(trasee::inele(nullptr, true).empty());
}

TEST(AdancimeContinere, PatrateImbricate) {
    std::vector<Inel> p{dreptunghi(0, 0, 100, 100), dreptunghi(20, 20, 80, 80),
                        dreptunghi(40, 40, 60, 60)};
    // ord[k] names the square at position k and, as the squares are listed from the outside in, is
    // also its expected depth. Starting sorted lets next_permutation visit all six orders.
    std::vector<int> ord{0, 1, 2};
    do {
        std::vector<Inel> l;
        for (int i : ord)
            l.push_back(p[i]);
        const auto d = trasee::_adancime_continere(l);
        for (std::size_t k = 0; k < 3; ++k)
            EXPECT_EQ(d[k], ord[k]);
    } while (std::next_permutation(ord.begin(), ord.end()));

    struct Caz {
        const char* nume;
        std::vector<Inel> inele;
        std::vector<int> adancimi;
    };
    // A ring's first point decides its depth and must lie strictly inside the other ring, so
    // identical rings and one starting on the edge at (10, 5) get 0. Rings without area contain
    // nothing but can be contained, as the two-point one at depth 1. An empty ring has no first
    // point and gets 0.
    const std::vector<Caz> cazuri{
        {"identice", {dreptunghi(0, 0, 10, 10), dreptunghi(0, 0, 10, 10)}, {0, 0}},
        {"doua puncte",
         {{{5, 5}, {6, 6}}, dreptunghi(0, 0, 10, 10), {{1, 1}, {2, 2}, {1, 1}}},
         {1, 0, 1}},
        {"pe margine", {dreptunghi(0, 0, 10, 10), {{10, 5}, {12, 5}, {12, 6}, {10, 5}}}, {0, 0}},
        {"arie nula",
         {{{0, 0}, {20, 0}, {10, 0}, {0, 0}}, {{5, 0}, {6, 1}, {5, 1}, {5, 0}}},
         {0, 0}},
        {"insula",
         {dreptunghi(0, 0, 100, 100), dreptunghi(10, 10, 90, 90), dreptunghi(30, 30, 70, 70),
          dreptunghi(200, 0, 210, 10)},
         {0, 1, 2, 0}},
        {"gol", {{}, dreptunghi(0, 0, 1, 1)}, {0, 0}},
    };
    for (const Caz& c : cazuri)
        EXPECT_EQ(trasee::_adancime_continere(c.inele), c.adancimi) << c.nume;
}

// The tree answers as the plain pairwise test.
TEST(AdancimeContinere, CaFormaSimpla) {
    std::mt19937 g(11);
    std::uniform_real_distribution<double> u(0, 100), r(0.5, 30);
    for (int set = 0; set < 5; ++set) {
        std::vector<Inel> l;
        for (int i = 0; i < 150; ++i) {
            const double cx = u(g), cy = u(g), rr = r(g);
            l.push_back(i % 3 ? cerc_poligon(cx, cy, rr, 3 + i % 7)
                              : dreptunghi(cx, cy, cx + rr, cy + rr));
        }
        std::vector<int> simplu;
        for (std::size_t i = 0; i < l.size(); ++i) {
            int k = 0;
            const geos::Geometrie p = geos::punct(l[i][0].x, l[i][0].y);
            for (std::size_t j = 0; j < l.size(); ++j) {
                if (j == i) continue;
                const geos::Geometrie q = geos::poligon(QList<Punct2>(l[j].begin(), l[j].end()));
                // Flat rings are skipped before the containment test, and a point on the boundary
                // does not count as contained.
                if (geos::arie(q.get()) > 1e-9 && geos::contine(q.get(), p.get())) ++k;
            }
            simplu.push_back(k);
        }
        EXPECT_EQ(trasee::_adancime_continere(l), simplu);
    }
}

TEST(Unire, ParImpar) {
    const Arie mare = regiune(dreptunghi(0, 0, 100, 100));
    const Arie mijloc = regiune(dreptunghi(40, 40, 60, 60));
    const Arie mic = regiune(dreptunghi(45, 45, 55, 55));
    const Arie u2 = trasee::unire({mare, mijloc});
    // The middle square is covered twice and drops out: 10000 - 400 = 9600.
    EXPECT_DOUBLE_EQ(geos::arie(u2.get()), 9600);
    ASSERT_EQ(trasee::poligoane(u2).size(), 1u);
    EXPECT_EQ(geos::numar_gauri(trasee::poligoane(u2)[0].get()), 1);
    const Arie u3 = trasee::unire({mare, nullptr, mijloc, trasee::arie(geos::poligon_gol()), mic});
    // The smallest square is covered three times and returns as an island: 10000 - 400 + 100 =
    // 9700. Null and empty areas do not affect the parity.
    EXPECT_DOUBLE_EQ(geos::arie(u3.get()), 9700);
    EXPECT_EQ(trasee::poligoane(u3).size(), 2u);
    EXPECT_TRUE(geos::e_valid(u3.get()));
    for (const Arie& gol :
         {trasee::unire({}), trasee::unire({nullptr, trasee::arie(geos::poligon_gol())})}) {
        EXPECT_TRUE(trasee::goala(gol));
        // With nothing to combine, the result is still an empty polygon, so its type can be read
        // without a null check.
        EXPECT_EQ(geos::tip(gol.get()), GEOS_POLYGON);
    }
    // A single area comes back as a new, normalised copy.
    const Arie unu = trasee::unire({mare});
    EXPECT_NE(unu, mare);
    EXPECT_DOUBLE_EQ(geos::arie(unu.get()), 10000);
}

// On random overlapping areas, the area covered an odd number of times, as
// Boost.Geometry counts it.
TEST(Unire, AriiCaLaBoost) {
    std::mt19937 g(3);
    std::uniform_real_distribution<double> u(0, 60), r(2, 25);
    for (int set = 0; set < 6; ++set) {
        std::vector<Arie> arii;
        MultiB judecator;
        for (int i = 0; i < 12; ++i) {
            const double cx = u(g), cy = u(g), rr = r(g);
            const Inel c =
                i % 2 ? cerc_poligon(cx, cy, rr, 40) : dreptunghi(cx, cy, cx + rr, cy + rr * 0.7);
            arii.push_back(regiune(c));
            // The judge converts the finished Arie, so both sides work from the same region.
            MultiB una = multi_b(arii.back()), rez;
            bg::sym_difference(judecator, una, rez);
            // Repeated symmetric difference toggles coverage, so after the last area only points
            // covered an odd number of times remain.
            judecator = rez;
        }
        const Arie x = trasee::unire(arii);
        EXPECT_TRUE(geos::e_valid(x.get()));
        EXPECT_NEAR(geos::arie(x.get()), bg::area(judecator), 1e-6 * bg::area(judecator));
    }
}

} // namespace
