// Exact rings of every kind, ellipses as cached arcs, and lengths against
// their analytic values.

#include "ajutor.h"

#include <gtest/gtest.h>

#include <thread>

using namespace ajutor;
using operatii::Inel;
using operatii::Inele;
using operatii::inele_exacte;

namespace {

// Compares vertex by vertex, so the starting vertex and the direction count, not just the shape of
// the ring. The size check must come first, as the loop indexes both lists by the length of a. A
// failed ASSERT leaves this helper only; the calling test goes on.
void vf_aproape(const std::vector<Punct3>& a, const std::vector<Punct3>& b, double tol = 1e-12) {
    ASSERT_EQ(a.size(), b.size());
    for (size_t i = 0; i < a.size(); ++i) {
        EXPECT_NEAR(a[i].x, b[i].x, tol) << i;
        EXPECT_NEAR(a[i].y, b[i].y, tol) << i;
        EXPECT_NEAR(a[i].b, b[i].b, tol) << i;
    }
}

// The point at angle a, in degrees, on the circle around (cx, cy), with b passed through as its
// bulge. Angles beyond 360 are fine: 390 gives the point at 30.
Punct3 P(double cx, double cy, double r, double a, double b) {
    return {cx + r * std::cos(a * PI / 180), cy + r * std::sin(a * PI / 180), b};
}

// Apart from the two polylines the shapes are in no drawing: the answer comes from the kind and
// the flag, without a pass. Among these kinds the flag decides only for polylines.
TEST(Inchisa, DupaTipSiSteag) {
    Desen d;
    auto p = d.adauga(polilinie("P", {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}}, true));
    auto q = d.adauga(polilinie("Q", {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}}, false));
    EXPECT_TRUE(operatii::e_inchisa(*dreptunghi("D", 0, 0, 1, 1)));
    EXPECT_TRUE(operatii::e_inchisa(*cerc("C", 0, 0, 1)));
    EXPECT_TRUE(operatii::e_inchisa(*p));
    EXPECT_FALSE(operatii::e_inchisa(*q));
    for (const char* t : {"linie", "arc", "text", "cota"})
        EXPECT_FALSE(operatii::e_inchisa(*forma("X", t))) << t;
}

TEST(Pas, ValoriDeReferinta) {
    struct Caz {
        double r, pas;
    };
    // The step follows from r * (1 - cos(step / 2)) = 0.005. A radius of 0.01 gives cos = 0.5 and
    // so 2 PI / 3. At 0.005 or less the tolerance is as large as the radius and the step is fixed
    // at PI / 2. That is not an upper limit, as 0.01 already yields more. For 3000 the lower limit
    // applies.
    for (const Caz& c : std::vector<Caz>{{0.005, PI / 2},
                                         {0.001, PI / 2},
                                         {0.01, 2 * PI / 3},
                                         {10, 0.06324818873125523},
                                         {3000, 0.004363323129985824}}) {
        SCOPED_TRACE(c.r);
        EXPECT_NEAR(operatii::_pas(c.r), c.pas, 1e-15);
    }
    // The floor takes over near 2101 mm; below it the chord sagitta is the tolerance.
    EXPECT_GT(operatii::_pas(2000), operatii::PAS_MINIM);
    // Exact equality, because the limit itself is returned and nothing is computed from the
    // radius.
    EXPECT_EQ(operatii::_pas(2200), operatii::PAS_MINIM);
    const double r = 50, s = operatii::_pas(r);
    EXPECT_NEAR(r * (1 - std::cos(s / 2)), operatii::TOL_CORDA, 1e-12);
}

TEST(IneleExacte, FiecareTip) {
    // The arc from 350 to 10 sweeps 20 degrees, and its bulge is the tangent of a quarter of that.
    const double t5 = std::tan(5 * PI / 180);
    struct Caz {
        const char* nume;
        model::FormaPtr f;
        // Offset added to every vertex; bulges do not change with it.
        Punct2 d;
        Inele astept;
    };
    // Arcs run counter-clockwise from a1, and the end angle is a1 plus the sweep: 350 to 10 ends
    // at 370, and 90 to -90 ends at 270. Equal angles mean a full turn. The 270 degree sweep is
    // split into two of 135, each with bulge tan(33.75°), while 180 still fits in one segment with
    // bulge 1. Radii that differ by 1e-10 count as a circle. An open polyline keeps the bulge of
    // its last vertex although no segment follows it.
    const std::vector<Caz> cazuri{
        {"cerc", cerc("A", 0, 0, 5), {0, 0}, {{{{5, 0, 1}, {-5, 0, 1}}, true}}},
        {"cerc mutat", cerc("A", 0, 0, 5), {10, 20}, {{{{15, 20, 1}, {5, 20, 1}}, true}}},
        {"cerc cu raze egale",
         forma("A", "cerc", {{"cx", "0"}, {"cy", "0"}, {"rx", "5"}, {"ry", "5.0000000001"}}),
         {0, 0},
         {{{{5, 0, 1}, {-5, 0, 1}}, true}}},
        {"arc intreg",
         arc("A", 0, 0, 2, 30, 30),
         {0, 0},
         {{{P(0, 0, 2, 30, 1), P(0, 0, 2, 210, 1), P(0, 0, 2, 390, 0)}, false}}},
        {"arc peste zero",
         arc("A", 1, 1, 2, 350, 10),
         {0, 0},
         {{{P(1, 1, 2, 350, t5), P(1, 1, 2, 370, 0)}, false}}},
        {"semicerc",
         arc("A", 0, 0, 2, 90, -90),
         {0, 0},
         {{{P(0, 0, 2, 90, 1), P(0, 0, 2, 270, 0)}, false}}},
        {"trei sferturi",
         arc("A", 0, 0, 2, 0, 270),
         {0, 0},
         {{{P(0, 0, 2, 0, std::tan(33.75 * PI / 180)), P(0, 0, 2, 135, std::tan(33.75 * PI / 180)),
            P(0, 0, 2, 270, 0)},
           false}}},
        {"linie", linie("A", 1, 2, 3, 4), {1, 1}, {{{{2, 3, 0}, {4, 5, 0}}, false}}},
        {"dreptunghi rotunjit",
         dreptunghi("A", 0, 0, 10, 6, 1),
         {0, 0},
         {{geometrie::dreptunghi_varfuri({{"x", 0}, {"y", 0}, {"w", 10}, {"h", 6}, {"r", 1}}),
           true}}},
        {"polilinie cu gaura",
         polilinie("A", {{0, 0, 0}, {10, 0, 0.5}, {10, 10, 0}}, true,
                   {{{2, 2, 0}, {3, 2, 0}, {3, 3, 0}}}),
         {1, 0},
         {{{{1, 0, 0}, {11, 0, 0.5}, {11, 10, 0}}, true},
          {{{3, 2, 0}, {4, 2, 0}, {4, 3, 0}}, true}}},
        {"polilinie deschisa",
         polilinie("A", {{0, 0, 0}, {10, 0, 0.5}}, false),
         {0, 0},
         {{{{0, 0, 0}, {10, 0, 0.5}}, false}}},
    };
    for (const Caz& c : cazuri) {
        SCOPED_TRACE(c.nume);
        Desen d;
        d.adauga(c.f);
        const auto r = inele_exacte(*c.f, d.calc(), c.d);
        ASSERT_TRUE(r.has_value());
        ASSERT_EQ(r->size(), c.astept.size());
        for (size_t i = 0; i < r->size(); ++i) {
            EXPECT_EQ((*r)[i].inchis, c.astept[i].inchis);
            vf_aproape((*r)[i].varfuri, c.astept[i].varfuri);
        }
    }
}

TEST(IneleExacte, ArculSeTerminaInPunctulBaleiajului) {
    // a2 = 10 + 360 * 3 reduces to a sweep of 0, so a full turn from a1.
    Desen d;
    auto a = d.adauga(arc("A", 0, 0, 1, 10, 1090));
    const auto r = inele_exacte(*a, d.calc());
    ASSERT_EQ(r->front().varfuri.size(), 3u);
    // Compared without a tolerance, so the end has to be computed from 370 degrees with the same
    // grouping. Multiplying by PI before dividing by 180 could change the last bit.
    EXPECT_EQ(r->front().varfuri[2].x, std::cos(370 * (PI / 180)));
}

TEST(IneleExacte, TexteSiLipsuri) {
    Desen d;
    auto t = d.adauga(forma("T", "text", {{"h", "5"}}));
    auto k = d.adauga(forma("K", "cota", {{"x2", "10"}}));
    // Kinds without rings give an empty optional; that is a normal answer, unlike the exceptions
    // below.
    EXPECT_FALSE(inele_exacte(*t, d.calc()).has_value());
    EXPECT_FALSE(inele_exacte(*k, d.calc()).has_value());
    // A shape the pass does not hold is the caller's fault, also a text.
    EXPECT_THROW(inele_exacte(*forma("X", "text"), d.calc()), operatii::FormaLipsa);
    EXPECT_THROW(inele_exacte(*cerc("Y", 0, 0, 1), d.calc()), operatii::FormaLipsa);
    // A field missing from the evaluated values.
    calcul::Calcul& c = d.calc();
    auto f = cerc("Z", 0, 0, 1);
    // Puts an entry for Z into the pass by hand, without "cx". The shape then counts as held, and
    // the lookup of the field is what fails.
    c.val.insert("Z", std::make_shared<const ValoriEvaluate>(ValoriEvaluate{{"cy", 0}, {"r", 1}}));
    EXPECT_THROW(inele_exacte(*f, c), geometrie::EroareCheie);
}

TEST(Elipsa, ArceInToleranta) {
    const ValoriEvaluate v{{"cx", 3}, {"cy", -2}, {"rx", 40}, {"ry", 15}, {"a1", 30}, {"a2", 200}};
    for (bool inchis : {true, false}) {
        SCOPED_TRACE(inchis);
        const auto vf = operatii::elipsa_arce(v, inchis);
        ASSERT_GT(vf.size(), 4u);
        EXPECT_FALSE(geometrie::are_bezier(vf));
        // Every point of the fitted outline lies within TOL_ELIPSA of the ellipse.
        for (const Punct2& p : operatii::aplatizeaza(vf, inchis)) {
            // Scaling both axes to a unit circle gives the exact parameter for a point on the
            // ellipse, and so a close start for one that lies near it.
            const double t = std::atan2((p.y + 2) / 15, (p.x - 3) / 40);
            // Distance to the ellipse, approximated at its nearest parameter by a few Newton steps.
            double u = t;
            for (int i = 0; i < 20; ++i) {
                const double ex = 3 + 40 * std::cos(u), ey = -2 + 15 * std::sin(u);
                const double dx = -40 * std::sin(u), dy = 15 * std::cos(u);
                // f1 is half the derivative of the squared distance to p, and f2 is the derivative
                // of f1. The distance is smallest where f1 is zero.
                const double f1 = (ex - p.x) * dx + (ey - p.y) * dy;
                const double f2 = dx * dx + dy * dy + (ex - p.x) * (-40 * std::cos(u)) +
                                  (ey - p.y) * (-15 * std::sin(u));
                u -= f1 / f2;
            }
            // Two errors add up: the fitted arcs may leave the ellipse by TOL_ELIPSA, and
            // flattening them to chords adds up to TOL_CORDA.
            EXPECT_LT(std::hypot(3 + 40 * std::cos(u) - p.x, -2 + 15 * std::sin(u) - p.y),
                      operatii::TOL_ELIPSA + operatii::TOL_CORDA);
        }
        // The open run has to start at a1 = 30 degrees and end at a2 = 200 degrees, so
        // neighbouring geometry still meets its ends.
        if (!inchis) {
            EXPECT_NEAR(vf.front().x, 3 + 40 * std::cos(PI / 6), 1e-9);
            EXPECT_NEAR(vf.back().y, -2 + 15 * std::sin(200 * PI / 180), 1e-9);
        }
    }
}

TEST(Elipsa, CacheulSeGolesteDupa500) {
    // The cache is shared by the whole process, so entries left by other tests would spoil the
    // counts below.
    operatii::_goleste_elipse();
    const auto elipsa = [](int i) {
        return ValoriEvaluate{
            {"cx", static_cast<double>(i)}, {"cy", 0}, {"rx", 2}, {"ry", 1}, {"a1", 0}, {"a2", 90}};
    };
    for (int i = 0; i < 501; ++i)
        operatii::elipsa_arce(elipsa(i), true);
    // The limit is tested before a new entry is stored: the 501st key still finds 500 entries and
    // is added to them.
    EXPECT_EQ(operatii::_marime_elipse(), 501u);
    // A key already held changes nothing.
    operatii::elipsa_arce(elipsa(7), true);
    EXPECT_EQ(operatii::_marime_elipse(), 501u);
    // -0.0 is the same key as 0.0.
    ValoriEvaluate z = elipsa(0);
    // The two zeros compare equal but differ in their bits, so a key built from raw bits would add
    // a second entry here.
    z["cy"] = -0.0;
    EXPECT_EQ(operatii::elipsa_arce(z, true), operatii::elipsa_arce(elipsa(0), true));
    EXPECT_EQ(operatii::_marime_elipse(), 501u);
    // This new key finds 501 entries, so the cache is emptied first and then holds just this one.
    operatii::elipsa_arce(elipsa(501), true);
    EXPECT_EQ(operatii::_marime_elipse(), 1u);
    // Open and closed are two keys.
    operatii::elipsa_arce(elipsa(501), false);
    EXPECT_EQ(operatii::_marime_elipse(), 2u);
}

TEST(Elipsa, CaldSiReceDauAcelasiRezultat) {
    const ValoriEvaluate v{{"cx", 1}, {"cy", 2}, {"rx", 7}, {"ry", 3}, {"a1", -45}, {"a2", 100}};
    operatii::_goleste_elipse();
    // The first call after emptying computes the arcs and the second finds them in the cache; both
    // must agree exactly.
    const auto rece = operatii::elipsa_arce(v, false);
    auto cald = operatii::elipsa_arce(v, false);
    EXPECT_EQ(rece, cald);
    // The caller owns its copy.
    cald[0].x = 1e9;
    EXPECT_EQ(operatii::elipsa_arce(v, false), rece);
}

TEST(Elipsa, NeFinitaNuSeEsantioneaza) {
    const double inf = std::numeric_limits<double>::infinity();
    for (const char* k : {"cx", "rx", "a1"}) {
        ValoriEvaluate v{{"cx", 0}, {"cy", 0}, {"rx", 3}, {"ry", 2}, {"a1", 0}, {"a2", 90}};
        // Angles get NaN and lengths infinity. The answer is an empty list, so a caller must not
        // take front() of it unchecked.
        v[k] = k[0] == 'a' ? std::nan("") : inf;
        EXPECT_TRUE(operatii::elipsa_arce(v, false).empty()) << k;
    }
}

TEST(Elipsa, FireleImpartCacheul) {
    operatii::_goleste_elipse();
    Desen d;
    // The remainders by 7 and 5 repeat together after 35 shapes, so 5 of the 40 ellipses share a
    // key with an earlier one. The radius 9 never equals ry, which stays between 2 and 6, so none
    // of them is treated as a circle.
    for (int i = 0; i < 40; ++i)
        d.adauga(forma(QString("E%1").arg(i), "cerc",
                       {{"cx", n(i % 7)}, {"cy", "0"}, {"rx", "9"}, {"ry", n(2 + i % 5)}}));
    const calcul::Calcul& c = d.calc();
    // One list per thread, sized before the threads start, so that writing results needs no lock.
    std::vector<std::vector<Inele>> rez(4);
    std::vector<std::thread> fire;
    for (size_t t = 0; t < rez.size(); ++t)
        fire.emplace_back([&, t] {
            for (int k = 0; k < 30; ++k) {
                // One thread empties the cache while the others read and fill it; results already
                // handed out must stay valid.
                if (t == 0 && k % 5 == 0) operatii::_goleste_elipse();
                for (const auto& f : d.doc.forme)
                    if (k == 29)
                        rez[t].push_back(*inele_exacte(*f, c));
                    else
                        (void)inele_exacte(*f, c);
            }
        });
    // All threads must be finished before their lists are read.
    for (auto& f : fire)
        f.join();
    for (size_t t = 1; t < rez.size(); ++t)
        EXPECT_EQ(rez[t], rez[0]);
}

TEST(Lungimi, Segmente) {
    struct Caz {
        Punct3 a, b;
        double l;
        bool arc;
    };
    // A bulge of 1e-13 counts as straight, and equal ends give length 0 and no arc whatever the
    // bulge. With chord 10, a bulge of 1 or -1 is a half circle of radius 5, so the sign does not
    // affect the length. tan(PI / 8) is a quarter turn of radius 10 / sqrt(2), about 11.11 long.
    for (const Caz& c : std::vector<Caz>{
             {{0, 0, 1e-13}, {3, 4, 0}, 5, false},
             {{1, 1, 0.5}, {1, 1, 0}, 0, false},
             {{0, 0, 1.0}, {10, 0, 0}, 5 * PI, true},
             {{0, 0, -1.0}, {10, 0, 0}, 5 * PI, true},
             {{0, 0, std::tan(PI / 8)}, {10, 0, 0}, 10 / std::sqrt(2.0) * PI / 2, true}}) {
        const auto [l, arc] = operatii::_segment_lungime(c.a, c.b);
        EXPECT_NEAR(l, c.l, 1e-12);
        EXPECT_EQ(arc, c.arc);
    }
}

TEST(Lungimi, Analitic) {
    const double r = 7, w = 40, h = 25, rr = 4;
    const double teta = 130;
    // Ramanujan's second approximation of an ellipse's perimeter.
    const double a = 30, b = 12, hh = (a - b) * (a - b) / ((a + b) * (a + b));
    const double ramanujan = PI * (a + b) * (1 + 3 * hh / (10 + std::sqrt(4 - 3 * hh)));
    struct Caz {
        const char* nume;
        model::FormaPtr f;
        double total;
        // One length per whole arc, not per stored segment: the circle and the 350 degree arc are
        // drawn in two segments but are listed once.
        std::vector<double> arce;
        double tol;
    };
    // The rounded rectangle loses 2 * rr on each of its four sides and gains one full circle. In
    // the polyline with a hole, the half circle over a chord of 10 is 5 PI long, and the hole adds
    // 2 + 2 + sqrt(8), closing side included. In the open polyline the last bulge belongs to no
    // segment. The ellipse gets a wider tolerance because its fitted arcs are measured.
    const std::vector<Caz> cazuri{
        {"cerc", cerc("F", 0, 0, r), 2 * PI * r, {2 * PI * r}, 1e-12},
        {"arc", arc("F", 0, 0, r, 10, 140), r * teta * PI / 180, {r * teta * PI / 180}, 1e-12},
        {"arc mare", arc("F", 0, 0, r, 10, 0), r * 350 * PI / 180, {r * 350 * PI / 180}, 1e-12},
        {"dreptunghi rotunjit", dreptunghi("F", 0, 0, w, h, rr), 2 * (w + h) - 8 * rr + 2 * PI * rr,
         std::vector<double>(4, PI * rr / 2), 1e-12},
        {"linie", linie("F", 0, 0, 3, 4), 5, {}, 1e-12},
        {"elipsa",
         forma("F", "cerc", {{"cx", "0"}, {"cy", "0"}, {"rx", n(a)}, {"ry", n(b)}}),
         ramanujan,
         {ramanujan},
         1e-3},
        {"polilinie cu gaura",
         polilinie("F", {{0, 0, 0}, {10, 0, 1}, {10, 10, 0}, {0, 10, 0}}, true,
                   {{{2, 2, 0}, {4, 2, 0}, {4, 4, 0}}}),
         10 + 5 * PI + 10 + 10 + 4 + std::sqrt(8.0),
         {5 * PI},
         1e-12},
        {"polilinie deschisa", polilinie("F", {{0, 0, 0}, {10, 0, 1}}, false), 10, {}, 1e-12},
        {"polilinie de un punct", polilinie("F", {{3, 3, 0.5}}, true), 0, {}, 0},
        {"polilinie goala", polilinie("F", {}, true), 0, {}, 0},
        {"text", forma("F", "text", {{"h", "5"}}), 0, {}, 0},
    };
    for (const Caz& c : cazuri) {
        SCOPED_TRACE(c.nume);
        Desen d;
        d.adauga(c.f);
        const calcul::Lungimi l = operatii::_lungimi(*c.f, d.calc());
        EXPECT_NEAR(l.total, c.total, c.tol);
        ASSERT_EQ(l.arce.size(), c.arce.size());
        for (size_t i = 0; i < l.arce.size(); ++i)
            EXPECT_NEAR(l.arce[i], c.arce[i], c.tol);
    }
}

TEST(Lungimi, CopiileInmultescTotalul) {
    Desen d;
    auto f = d.adauga(forma("F", "dreptunghi",
                            {{"w", "10"},
                             {"h", "5"},
                             {"r", "1"},
                             {"nx", "3"},
                             {"ny", "2"},
                             {"px", "20"},
                             {"py", "20"}}));
    auto c = d.adauga(forma("C", "cerc", {{"r", "2"}, {"nx", "4"}, {"px", "5"}}));
    const auto l = operatii::_lungimi(*f, d.calc());
    const double unu = 2 * (10 + 5) - 8 + 2 * PI;
    // The total covers all 3 * 2 copies, while the arc list describes one copy: four corners, not
    // 24.
    EXPECT_NEAR(l.total, 6 * unu, 1e-12);
    EXPECT_EQ(l.arce.size(), 4u);
    const auto lc = operatii::_lungimi(*c, d.calc());
    EXPECT_NEAR(lc.total, 4 * 4 * PI, 1e-12);
    EXPECT_EQ(lc.arce, std::vector<double>{4 * PI});
}

TEST(Lungimi, MemoPerTrecere) {
    Desen d;
    auto f = d.adauga(cerc("C", 0, 0, 2));
    calcul::Calcul& c = d.calc();
    const calcul::LungimiPtr l = operatii::lungimi(*f, c);
    // Compares pointers, not values: the second call has to return the stored object itself.
    EXPECT_EQ(operatii::lungimi(*f, c), l);
    ASSERT_TRUE(c.lungime("C").has_value());
    EXPECT_EQ(*c.lungime("C"), l);
    // A shape the pass lacks measures nothing and leaves no entry.
    auto x = cerc("X", 0, 0, 5);
    // Returns a valid pointer to zero lengths, whereas inele_exacte throws FormaLipsa for such a
    // shape.
    const auto lx = operatii::lungimi(*x, c);
    EXPECT_EQ(lx->total, 0.0);
    EXPECT_TRUE(lx->arce.empty());
    EXPECT_FALSE(c.lungime("X").has_value());
    // A new pass measures afresh.
    calcul::Calcul nou(d.doc);
    // The first result is still held by l, so a new object cannot have the same address by chance.
    EXPECT_NE(operatii::lungimi(*f, nou), l);
}

} // namespace
