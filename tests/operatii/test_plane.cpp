// Flattening, flattened rings of array copies, known circles and planar areas.

#include "ajutor.h"

#include <gtest/gtest.h>

using namespace ajutor;
using operatii::aplatizeaza;
using operatii::poligon;

namespace {

TEST(Aplatizare, NumarDePuncteSiCapete) {
    // A bulge is the tangent of a quarter of the arc's turn, so a turn of 90 degrees has tan(22.5
    // degrees).
    const double sfert = std::tan(PI / 8);
    struct Caz {
        const char* nume;
        std::vector<Punct3> vf;
        bool inchis;
        // A closed ring doesn't repeat its first point: the circle of radius 10 has 50 chords on
        // each half, so 100 points. An open chain keeps both ends, so the quarter arc's 22 points
        // make 21 chords. Equal neighbouring vertices aren't merged.
        size_t puncte;
    };
    const std::vector<Caz> cazuri{
        {"gol", {}, true, 0},
        {"un varf inchis", {{1, 2, 0.5}}, true, 1},
        {"un varf deschis", {{1, 2, 0.5}}, false, 1},
        {"patrat inchis", {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}}, true, 4},
        {"patrat deschis", {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}}, false, 4},
        {"cerc r 10", {{10, 0, 1}, {-10, 0, 1}}, true, 100},
        {"cerc r 1", {{1, 0, 1}, {-1, 0, 1}}, true, 32},
        {"cerc r 0.004", {{0.004, 0, 1}, {-0.004, 0, 1}}, true, 4},
        {"sfert de coarda 10", {{0, 0, sfert}, {10, 0, 0}}, false, 22},
        {"bulge aproape zero", {{0, 0, 1e-13}, {10, 0, 0}}, false, 2},
        {"varfuri egale", {{0, 0, 0.7}, {0, 0, 0}, {5, 0, 0}}, false, 3},
        {"deschis inapoi la start", {{0, 0, 0}, {5, 0, 0}, {0, 0, 0}}, false, 3},
        {"inchis cu ultimul pe primul", {{0, 0, 0}, {5, 0, 0}, {5, 5, 0}, {0, 0, 0}}, true, 4},
    };
    for (const Caz& c : cazuri) {
        SCOPED_TRACE(c.nume);
        const auto pts = aplatizeaza(c.vf, c.inchis);
        ASSERT_EQ(pts.size(), c.puncte);
        // front() and back() on an empty vector are undefined, so the empty case ends with its
        // count.
        if (c.vf.empty()) continue;
        // The chain starts on the first vertex and ends exactly on the last.
        EXPECT_EQ(pts.front(), (Punct2{c.vf[0].x, c.vf[0].y}));
        // A closed chain may end inside its closing arc instead of on the last vertex. For the
        // circle of radius 10, the points of the second half still follow (-10, 0).
        if (!c.inchis) {
            EXPECT_EQ(pts.back(), (Punct2{c.vf.back().x, c.vf.back().y}));
        }
    }
}

TEST(Aplatizare, CoardeleRamanInToleranta) {
    // Every chord's middle lies within TOL_CORDA of its arc, for radii across
    // the range where the step changes rule; above about 2101 mm the 0.25
    // degree floor of the step lets the gap grow past it.
    for (double r : {0.006, 0.05, 1.0, 37.0, 2000.0, 2500.0}) {
        // The gap between a chord and its arc, for a chord spanning one full step. With the floor
        // of 0.25 degrees, a radius of 2500 gives 2500 * (1 - cos(0.125 degrees)), about 0.00595.
        const double sageata = r * (1 - std::cos(operatii::_pas(r) / 2));
        if (r <= 2000) {
            EXPECT_NEAR(sageata, operatii::TOL_CORDA, 1e-12);
        }
        for (double b : {0.2, 1.0, -0.6, 3.0}) {
            SCOPED_TRACE(r);
            const double teta = 4 * std::atan(b);
            // The chord is sized so that the bulge gives back the radius r. A bulge of 1 is a half
            // turn with chord 2r; a bulge of 3 turns about 286 degrees and its chord is 1.2r.
            const double c = 2 * r * std::sin(std::abs(teta) / 2);
            const Punct3 a{5, 7, b}, z{5 + c, 7, 0};
            const auto pts = aplatizeaza({a, z}, false);
            const auto arc = geometrie::_bulge_arc({a.x, a.y}, {z.x, z.y}, b);
            EXPECT_NEAR(arc.r, r, 1e-9 * r);
            for (size_t i = 0; i + 1 < pts.size(); ++i) {
                EXPECT_NEAR(std::hypot(pts[i].x - arc.cx, pts[i].y - arc.cy), r, 1e-9 * (1 + r));
                const Punct2 m{(pts[i].x + pts[i + 1].x) / 2, (pts[i].y + pts[i + 1].y) / 2};
                // The distance from the chord's middle to the circle is its largest gap. The
                // larger of the two limits is needed for radius 2500, where the step's own gap
                // exceeds TOL_CORDA.
                EXPECT_LE(r - std::hypot(m.x - arc.cx, m.y - arc.cy),
                          std::max(sageata, operatii::TOL_CORDA) + 1e-9);
            }
        }
    }
}

TEST(Aplatizare, BulgeNeFinitRamaneDrept) {
    const auto pts = aplatizeaza({{0, 0, std::nan("")}, {4, 0, 0}}, false);
    // NaN compares unequal to everything, so a NaN reaching either point would fail here.
    EXPECT_EQ(pts, (geometrie::Puncte{{0, 0}, {4, 0}}));
}

TEST(ElipsaPuncte, CapeteSiNumar) {
    const ValoriEvaluate v{{"cx", 1}, {"cy", 2}, {"rx", 6}, {"ry", 2}, {"a1", 90}, {"a2", 0}};
    const auto arc = operatii::_elipsa_puncte(v, false);
    // Angles run counterclockwise from a1 to a2, so 90 to 0 passes through 180 and 270 and sweeps
    // 270 degrees. It starts at the top, (1, 2 + 2), and ends at the right, x = 1 + 6.
    const double s = 3 * PI / 2;
    // The step comes from the larger half-axis, 6, and the count is rounded up so that no step
    // exceeds it. The open arc has one point more than steps; the full ellipse below has as many
    // points as steps.
    const size_t k = static_cast<size_t>(std::ceil(s / operatii::_pas(6)));
    ASSERT_EQ(arc.size(), k + 1);
    EXPECT_NEAR(arc.front().x, 1, 1e-12);
    EXPECT_NEAR(arc.front().y, 4, 1e-12);
    EXPECT_NEAR(arc.back().x, 7, 1e-12);
    const auto intreg = operatii::_elipsa_puncte(v, true);
    EXPECT_EQ(intreg.size(), static_cast<size_t>(std::ceil(2 * PI / operatii::_pas(6))));
    // A tiny ellipse still gets 8 steps.
    EXPECT_EQ(
        operatii::_elipsa_puncte({{"cx", 0}, {"cy", 0}, {"rx", 0.001}, {"ry", 0.002}}, true).size(),
        8u);
}

TEST(IneleFine, CopiiSiGauri) {
    Desen d;
    auto t = d.adauga(forma("T", "text", {{"h", "5"}}));
    auto k = d.adauga(forma("K", "cota", {{"x2", "10"}}));
    auto c = d.adauga(forma("C", "cerc", {{"r", "1"}, {"nx", "2"}, {"px", "5"}}));
    auto p =
        d.adauga(polilinie("P", {{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {0, 10, 0}}, true,
                           {{{1, 1, 0}, {2, 1, 0}, {2, 2, 0}}, {{5, 5, 0}, {6, 5, 0}, {6, 6, 0}}}));
    // Two rows 20 apart double the three rings of the polyline to six. They come copy by copy, the
    // outline before its holes, so index 3 is the second copy's outline and index 5 its second
    // hole.
    p->campuri.seteaza("ny", "2");
    p->campuri.seteaza("py", "20");
    const calcul::Calcul& calc = d.calc();
    EXPECT_TRUE(operatii::inele_fine(*t, calc).empty());
    EXPECT_TRUE(operatii::inele_fine(*k, calc).empty());
    const auto ic = operatii::inele_fine(*c, calc);
    ASSERT_EQ(ic.size(), 2u);
    ASSERT_EQ(ic[0].puncte.size(), ic[1].puncte.size());
    for (size_t i = 0; i < ic[0].puncte.size(); ++i) {
        // Compared exactly: the copy has to be the first ring's points plus 5, because flattening
        // a circle anew about another centre could round differently.
        EXPECT_EQ(ic[1].puncte[i].x, ic[0].puncte[i].x + 5);
        EXPECT_EQ(ic[1].puncte[i].y, ic[0].puncte[i].y);
    }
    const auto ip = operatii::inele_fine(*p, calc);
    ASSERT_EQ(ip.size(), 6u);
    EXPECT_EQ(ip[0].puncte.size(), 4u);
    EXPECT_EQ(ip[1].puncte.front(), (Punct2{1, 1}));
    EXPECT_EQ(ip[2].puncte.front(), (Punct2{5, 5}));
    EXPECT_EQ(ip[3].puncte.front(), (Punct2{0, 20}));
    EXPECT_EQ(ip[5].puncte.front(), (Punct2{5, 25}));
    for (const auto& i : ip)
        EXPECT_TRUE(i.inchis);
    // Each copy is what the exact rings of that copy flatten to.
    const auto a = operatii::inele_exacte(*p, calc, {0, 20});
    // Ring 1 of a single copy is the first hole; in the full list the second copy's first hole
    // stands at 3 + 1 = 4.
    EXPECT_EQ(ip[4].puncte, aplatizeaza((*a)[1].varfuri, true));
}

TEST(Cercuri, DupaTip) {
    Desen d;
    auto dr = d.adauga(dreptunghi("D", 0, 0, 10, 6, 1));
    auto ds = d.adauga(dreptunghi("S", 0, 0, 10, 6));
    auto l = d.adauga(linie("L", 0, 0, 1, 1));
    auto c = d.adauga(forma("C", "cerc",
                            {{"cx", "1"},
                             {"cy", "2"},
                             {"r", "3"},
                             {"nx", "2"},
                             {"ny", "2"},
                             {"px", "10"},
                             {"py", "20"}}));
    auto e = d.adauga(forma("E", "cerc", {{"cx", "0"}, {"cy", "0"}, {"rx", "8"}, {"ry", "3"}}));
    auto ea = d.adauga(
        forma("EA", "arc",
              {{"cx", "0"}, {"cy", "0"}, {"rx", "8"}, {"ry", "3"}, {"a1", "0"}, {"a2", "120"}}));
    auto p = d.adauga(polilinie("P", {{0, 0, 0}, {10, 0, 1}, {10, 10, 0}}, true,
                                {{{2, 2, -1}, {3, 2, 0}, {3, 3, 0}}}));
    const calcul::Calcul& calc = d.calc();
    const auto cc = [&](const model::FormaPtr& f) { return operatii::cercuri({f}, calc); };
    // One circle for each rounded corner, with the corner's radius. The sharp rectangle and the
    // line below have no arcs and give none.
    EXPECT_EQ(cc(dr).size(), 4u);
    for (const auto& k : cc(dr))
        EXPECT_NEAR(k.r, 1, 1e-12);
    EXPECT_TRUE(cc(ds).empty());
    EXPECT_TRUE(cc(l).empty());
    // The column runs fastest: both x positions at y = 2 come before those at y = 22.
    EXPECT_EQ(cc(c), (operatii::Cercuri{{1, 2, 3}, {11, 2, 3}, {1, 22, 3}, {11, 22, 3}}));
    // An ellipse brings the circles of the arcs that replace it.
    const auto arce = operatii::elipsa_arce(*calc.val["E"], true);
    EXPECT_EQ(cc(e), geometrie::cercuri_forma("polilinie", {{"x", 0}, {"y", 0}}, arce, true));
    EXPECT_GT(cc(e).size(), 3u);
    EXPECT_EQ(cc(ea),
              geometrie::cercuri_forma("polilinie", {{"x", 0}, {"y", 0}},
                                       operatii::elipsa_arce(*calc.val["EA"], false), false));
    const auto cp = cc(p);
    // One arc in the outline and one in the hole; straight sides bring nothing. The outline's half
    // circle from (10, 0) to (10, 10) is centred at (10, 5), and the hole's spans a chord of 1, so
    // its radius is 0.5.
    ASSERT_EQ(cp.size(), 2u);
    EXPECT_NEAR(cp[0].cx, 10, 1e-12);
    EXPECT_NEAR(cp[0].cy, 5, 1e-12);
    EXPECT_NEAR(cp[1].r, 0.5, 1e-12);
    // Shape by shape, in the order given.
    const auto toate = operatii::cercuri({p, dr}, calc);
    ASSERT_EQ(toate.size(), 6u);
    EXPECT_EQ(toate[0], cp[0]);
}

double arie(const geos::Geometrie& g) {
    return geos::arie(g.get());
}

// Open shapes, texts, dimensions and a closed outline of two straight vertices give a null
// pointer, unlike a closed outline of three collinear vertices, which gives an empty geometry.
TEST(Poligon, FaraArie) {
    Desen d;
    std::vector<model::FormaPtr> fara{
        d.adauga(linie("L", 0, 0, 1, 1)),
        d.adauga(arc("A", 0, 0, 1, 0, 90)),
        d.adauga(polilinie("O", {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}}, false)),
        d.adauga(forma("T", "text", {{"h", "5"}})),
        d.adauga(forma("K", "cota", {{"x2", "10"}})),
        d.adauga(polilinie("Doi", {{0, 0, 0}, {1, 0, 0}}, true)),
    };
    for (const auto& f : fara)
        EXPECT_EQ(poligon(*f, d.calc()), nullptr) << f->nume.toStdString();
}

TEST(Poligon, AriiAnalitice) {
    const double r = 3, w = 40, h = 20;
    Desen d;
    auto dr = d.adauga(dreptunghi("D", 1, 2, w, h, r));
    auto inel =
        d.adauga(polilinie("I", {{10, 0, 1}, {-10, 0, 1}}, true, {{{4, 0, 1}, {-4, 0, 1}}}));
    auto gaura = d.adauga(polilinie("G", {{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {0, 10, 0}}, true,
                                    {{{4, 4, 0}, {6, 4, 0}, {6, 6, 0}, {4, 6, 0}}}));
    const calcul::Calcul& calc = d.calc();
    // The perimeter of the rounded rectangle. Times TOL_CORDA it bounds the area that chords can
    // cut from the arcs, so it serves as the allowed error. Each corner loses r * r * (1 - PI / 4)
    // to its rounding, hence (4 - PI) * r * r in all.
    const double p = 2 * (w + h) - 8 * r + 2 * PI * r;
    EXPECT_NEAR(arie(poligon(*dr, calc)), w * h - (4 - PI) * r * r, p * operatii::TOL_CORDA);
    // An annulus: the hole's ring taken out by the even-odd rule.
    EXPECT_NEAR(arie(poligon(*inel, calc)), PI * (100 - 16), 2 * PI * 14 * operatii::TOL_CORDA);
    const auto g = poligon(*gaura, calc);
    // Straight sides on whole coordinates need no error margin: 100 less the 2 by 2 hole is
    // exactly 96.
    EXPECT_EQ(arie(g), 96);
    EXPECT_EQ(geos::tip(g.get()), GEOS_POLYGON);
    EXPECT_EQ(geos::numar_gauri(g.get()), 1);
}

TEST(Poligon, Elipsa) {
    const double a = 30, b = 12, hh = (a - b) * (a - b) / ((a + b) * (a + b));
    // Ramanujan's approximation of an ellipse's perimeter. It sets the allowed error and not the
    // expected area, which is PI * a * b.
    const double p = PI * (a + b) * (1 + 3 * hh / (10 + std::sqrt(4 - 3 * hh)));
    Desen d;
    auto e = d.adauga(forma("E", "cerc", {{"cx", "5"}, {"cy", "-3"}, {"rx", n(a)}, {"ry", n(b)}}));
    EXPECT_NEAR(arie(poligon(*e, d.calc())), PI * a * b, p * operatii::TOL_CORDA);
}

TEST(Poligon, PariImpare) {
    // Two overlapping holes leave their overlap filled; a hole reaching out
    // of the outline adds area.
    Desen d;
    auto f = d.adauga(polilinie("F", {{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {0, 10, 0}}, true,
                                {{{1, 1, 0}, {5, 1, 0}, {5, 5, 0}, {1, 5, 0}},
                                 {{3, 3, 0}, {7, 3, 0}, {7, 7, 0}, {3, 7, 0}},
                                 {{8, 8, 0}, {12, 8, 0}, {12, 9, 0}, {8, 9, 0}}}));
    // The first two holes take 16 each and overlap in a 2 by 2 square. That square was subtracted
    // twice and ends up filled, so it is added back twice. The third hole is 4 by 1: its half
    // inside the outline removes 2, the half outside adds 2, and the total is 76.
    EXPECT_EQ(arie(poligon(*f, d.calc())), 100 - 16 - 16 + 2 * 4 - 2 + 2);
}

TEST(Poligon, CopiiUniteSauSeparate) {
    Desen d;
    auto lipite = d.adauga(forma("A", "cerc", {{"r", "5"}, {"nx", "3"}, {"px", "8"}}));
    auto departe =
        d.adauga(forma("B", "dreptunghi", {{"w", "2"}, {"h", "2"}, {"nx", "3"}, {"px", "5"}}));
    const auto a = poligon(*lipite, d.calc());
    // Circles of radius 5 set 8 apart overlap and merge into one polygon. The squares below are 2
    // wide and 5 apart, so they stay three separate members with 3 * 4 = 12 of area.
    EXPECT_EQ(geos::tip(a.get()), GEOS_POLYGON);
    const auto b = poligon(*departe, d.calc());
    EXPECT_EQ(geos::tip(b.get()), GEOS_MULTIPOLYGON);
    EXPECT_EQ(geos::numar_membri(b.get()), 3);
    EXPECT_EQ(arie(b), 12);
}

TEST(Poligon, OptulPastreazaUnLob) {
    // A figure-eight outline is repaired by the zero-width buffer, which
    // keeps one of its two lobes.
    Desen d;
    auto f = d.adauga(polilinie("F", {{0, 0, 0}, {10, 10, 0}, {10, 0, 0}, {0, 10, 0}}, true));
    const auto p = poligon(*f, d.calc());
    ASSERT_NE(p, nullptr);
    EXPECT_TRUE(geos::e_valid(p.get()));
    // The sides cross at (5, 5), leaving two triangles of base 10 and height 5. Each has an area
    // of 25, so this value holds whichever lobe is kept.
    EXPECT_EQ(arie(p), 25);
    // A closed outline of no area is an empty area, not none.
    auto z = d.adauga(polilinie("Z", {{0, 0, 0}, {5, 0, 0}, {10, 0, 0}}, true));
    const auto pz = poligon(*z, d.calc());
    // A result that isn't null may still be empty, so the two have to be tested separately.
    ASSERT_NE(pz, nullptr);
    EXPECT_TRUE(geos::e_gol(pz.get()));
}

TEST(Poligon, CoordonateNeFiniteNuAjungLaGeos) {
    Desen d;
    auto f = d.adauga(forma("F", "dreptunghi",
                            {{"w", "1e308 * 10"}, {"h", "5"}, {"nx", "2"}, {"px", "1e308*10"}}));
    auto c = d.adauga(forma("C", "cerc", {{"r", "1e308 * 10"}}));
    // The product overflows a double to infinity, and the result is null instead of a geometry
    // with infinite coordinates. The rectangle's finite height doesn't change that.
    EXPECT_EQ(poligon(*f, d.calc()), nullptr);
    EXPECT_EQ(poligon(*c, d.calc()), nullptr);
}

} // namespace
