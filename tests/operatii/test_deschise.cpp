// Open paths cut by closed areas and by each other, and welded together.

#include "ajutor.h"

#include <gtest/gtest.h>

using namespace ajutor;
using operatii::booleana;
using operatii::EroareArgument;
using operatii::Rezultat;

namespace {

// Sets the colour alone, in place. That is enough for the tables below to show which source shape
// a result took its style from.
model::FormaPtr stil(model::FormaPtr f, const QString& culoare) {
    f->culoare = culoare;
    return f;
}

// Compared as a whole with the refusal, so any change of wording has to be made here as well.
const QString TAIATE =
    "Lines are cut by closed shapes (rectangle, circle, closed polyline): select the lines and "
    "the shape.";

struct Caz {
    const char* nume;
    QString op;
    std::vector<model::FormaPtr> forme; // selection and drawing order
    QStringList tipuri;                 // kinds of the new shapes, in order
    // Names of the source shapes to remove. A cutter that survives the operation is absent from
    // it.
    QSet<QString> sterse;
    QStringList stiluri; // outline colours of the new shapes
    double lungime;      // of all new open pieces together, -1 unchecked
};

TEST(Deschise, Cazuri) {
    // R covers 0 to 10 and S covers 5 to 15 on both axes. L runs along y = 5 and M along x = 5,
    // both from -5 to 15, so they are 20 long and have 10 inside R.
    const auto R = [] { return stil(dreptunghi("R", 0, 0, 10, 10), "#r"); };
    const auto S = [] { return stil(dreptunghi("S", 5, 5, 10, 10), "#s"); };
    const auto L = [] { return stil(linie("L", -5, 5, 15, 5), "#l"); };
    const auto M = [] { return stil(linie("M", 5, -5, 5, 15), "#m"); };
    // Trimming L by R leaves 5 + 5 outside, intersecting leaves the 10 inside, and welding keeps R
    // and the outer 10. R and S together cover x from 0 to 15 at y = 7, so a line from -5 to 20
    // keeps 5 + 5. Among lines alone, trim cuts the last one selected; a closed shape cuts from
    // any place in the selection. Touching is enough to cut: T ends on L and splits it into 10 +
    // 10. Welded lines take the style of the last one.
    const std::vector<Caz> cazuri{
        {"taie linia", "trim", {R(), L()}, {"linie", "linie"}, {"L"}, {"#l", "#l"}, 10},
        {"intersecteaza linia", "intersect", {L(), R()}, {"linie"}, {"L"}, {"#l"}, 10},
        {"linia departe",
         "intersect",
         {R(), stil(linie("L", 20, 0, 30, 0), "#l")},
         {},
         {"L"},
         {},
         0},
        {"linii in colt",
         "weld",
         {linie("A", 0, 0, 10, 0), stil(linie("B", 10, 0, 10, 7), "#b")},
         {"polilinie"},
         {"A", "B"},
         {"#b"},
         17},
        {"linii in cruce",
         "weld",
         {L(), M()},
         {"linie", "linie", "linie", "linie"},
         {"L", "M"},
         {"#m", "#m", "#m", "#m"},
         40},
        {"patrat din linii",
         "weld",
         {linie("A", 0, 0, 10, 0), linie("B", 10, 10, 10, 0), linie("C", 0, 10, 10, 10),
          stil(linie("D", 0, 10, 0, 0), "#d")},
         {"dreptunghi"},
         {"A", "B", "C", "D"},
         {"#d"},
         -1},
        {"dreptunghi si linie", "weld", {R(), L()}, {"linie", "linie"}, {"L"}, {"#l", "#l"}, 10},
        {"doua dreptunghiuri si linie",
         "weld",
         {R(), S(), stil(linie("L", -5, 7, 20, 7), "#l")},
         {"polilinie", "linie", "linie"},
         {"R", "S", "L"},
         {"#s", "#l", "#l"},
         10},
        {"linii taiate de linii", "trim", {M(), L()}, {"linie", "linie"}, {"L"}, {"#l", "#l"}, 20},
        {"in T",
         "trim",
         {linie("T", 5, 5, 5, 20), L()},
         {"linie", "linie"},
         {"L"},
         {"#l", "#l"},
         20},
        {"taietor de lungime zero", "trim", {linie("Z", 3, 3, 3, 3), L()}, {}, {}, {}, 0},
    };
    for (const Caz& c : cazuri) {
        SCOPED_TRACE(c.nume);
        Desen d;
        const QList<model::FormaPtr> l = d.adauga(c.forme);
        const Rezultat rez = booleana(c.op, l, d.calc());
        QStringList tipuri, stiluri;
        double lungime = 0;
        for (const auto& f : rez.noi) {
            tipuri.append(f->tip);
            // The colour is optional; a shape without one is listed as an empty text.
            stiluri.append(f->culoare.value_or(""));
            EXPECT_TRUE(f->nume.isEmpty());
            // Leaves out closed polylines, such as the union of R and S, whose outline would swamp
            // the open pieces. A closed result of another kind is still added, which is why the
            // square made of lines has -1 as its length.
            if (f->tip != "polilinie" || !f->inchisa) lungime += perimetru(*f);
        }
        EXPECT_EQ(tipuri, c.tipuri);
        EXPECT_EQ(rez.sterse, c.sterse);
        EXPECT_EQ(stiluri, c.stiluri);
        if (c.lungime >= 0) {
            EXPECT_NEAR(lungime, c.lungime, 1e-9);
        }
    }
}

TEST(Deschise, ArcTaiatRamaneArc) {
    // The pieces of an arc cut by a circle keep bulges on the arc's circle.
    Desen d;
    auto c = d.adauga(cerc("C", 10, 0, 4));
    auto a = d.adauga(arc("A", 0, 0, 10, -60, 60));
    const Rezultat rez = booleana("trim", {c, a}, d.calc());
    ASSERT_EQ(rez.noi.size(), 2);
    // The circle only cuts, so it stays in the drawing.
    EXPECT_EQ(rez.sterse, QSet<QString>{"A"});
    double total = 0;
    for (const auto& f : rez.noi) {
        ASSERT_EQ(f->tip, "polilinie");
        const auto vf = citeste(*f).inele[0].varfuri;
        // Two vertices mean that the piece is one single arc, not a chain of short chords.
        ASSERT_EQ(vf.size(), 2u);
        // Recovers centre and radius from the two ends and the bulge, to compare them with the
        // source arc: centre (0, 0), radius 10.
        const auto k = geometrie::_bulge_arc({vf[0].x, vf[0].y}, {vf[1].x, vf[1].y}, vf[0].b);
        EXPECT_NEAR(k.cx, 0, operatii::TOL_CERC);
        EXPECT_NEAR(k.cy, 0, operatii::TOL_CERC);
        EXPECT_NEAR(k.r, 10, operatii::TOL_CERC);
        total += perimetru(*f);
    }
    // The circle takes the arc between the two points 4 mm from (10, 0): each
    // seen from the arc's centre at 2 asin(4 / 20) from the x axis.
    const double inauntru = 10 * 2 * (2 * std::asin(4.0 / 20));
    EXPECT_NEAR(total, 10 * 120 * PI / 180 - inauntru, 0.01);
}

TEST(Deschise, Refuzuri) {
    Desen d;
    auto a = d.adauga(linie("A", 0, 0, 10, 0));
    auto b = d.adauga(linie("B", 5, 0, 20, 0));
    auto c = d.adauga(linie("C", 0, 5, 10, 5));
    auto t = d.adauga(forma("T", "text", {{"h", "3"}}));
    calcul::Calcul& calc = d.calc();
    // Three selections without a usable cutter: a line alone, a line with a text, and two lines
    // under "intersect", which needs a closed shape, whereas "trim" accepts a line as cutter.
    EXPECT_EQ(refuz([&] { booleana("trim", {a}, calc); }), TAIATE);
    EXPECT_EQ(refuz([&] { booleana("trim", {a, t}, calc); }), TAIATE);
    EXPECT_EQ(refuz([&] { booleana("intersect", {a, c}, calc); }), TAIATE);
    // A cutter running along the target.
    EXPECT_EQ(refuz([&] {
                  booleana("trim", {a, b}, calc);
              }),
              "Input geometry segment overlaps with the splitter.");
    // A closed shape that encloses nothing counts as none.
    auto z = d.adauga(polilinie("Z", {{0, 5, 0}, {5, 5, 0}, {20, 5, 0}}, true));
    EXPECT_EQ(refuz([&] { booleana("intersect", {z, a}, d.calc()); }), TAIATE);
    // Z is passed over instead of refused: it is not among the removed shapes and cuts nothing,
    // even though it lies along C. A and C do not touch, so both come back as separate pieces.
    const Rezultat w = booleana("weld", {z, a, c}, d.calc());
    EXPECT_EQ(w.sterse, (QSet<QString>{"A", "C"}));
    EXPECT_EQ(w.noi.size(), 2);
}

TEST(Deschise, EsecGeosDevineRefuz) {
    // Cutters GEOS cannot work with: the refusal carries GEOS's own text.
    const auto fluture = geos::poligon({{0, 0}, {10, 10}, {10, 0}, {0, 10}});
    const auto linie = geos::linie({{-5, 0}, {0, 0}, {-5, 10}});
    try {
        operatii::_desparte(linie.get(), fluture.get());
        // Reached only if nothing was thrown. An exception of another type would leave the try
        // block and fail the test too.
        ADD_FAILURE() << "not refused";
    } catch (const EroareArgument& e) {
        EXPECT_TRUE(e.mesaj().contains("Self-intersection")) << e.what();
    }
}

TEST(Deschise, Bucati) {
    // The pieces take their layer from this template.
    const model::Forma sablon("", "linie", "STRAT");
    // Points and polygons of a mixed result are dropped; a piece whose ends
    // meet but that has only 3 points stays open.
    std::vector<geos::Geometrie> m;
    m.push_back(geos::punct(1, 1));
    m.push_back(geos::poligon({{0, 0}, {1, 0}, {1, 1}}));
    // Goes out to (25, 0) and back, so its ends meet without enclosing an area.
    m.push_back(geos::linie({{20, 0}, {25, 0}, {20, 0}}));
    const auto c = geos::colectie(std::move(m));
    const auto f = operatii::_bucati_forme(c.get(), {}, sablon);
    ASSERT_EQ(f.size(), 1);
    EXPECT_EQ(f[0]->layer, "STRAT");
    EXPECT_TRUE(operatii::_bucati_forme(nullptr, {}, sablon).isEmpty());
    // A piece only 1e-7 long is dropped instead of becoming a shape.
    const auto scurt = geos::linie({{0, 0}, {1e-7, 0}});
    EXPECT_TRUE(operatii::_bucati_forme(scurt.get(), {}, sablon).isEmpty());
    // Lines that meet end to end are merged.
    std::vector<geos::Geometrie> l;
    l.push_back(geos::linie({{0, 0}, {5, 0}}));
    l.push_back(geos::linie({{5, 0}, {5, 5}}));
    // The union leaves the two lines as separate parts that share (5, 0). Joining them into one
    // polyline is left to _bucati_forme.
    const auto ml = geos::uniune_unara(geos::colectie(std::move(l)).get());
    const auto u = operatii::_bucati_forme(ml.get(), {}, sablon);
    ASSERT_EQ(u.size(), 1);
    EXPECT_EQ(u[0]->tip, "polilinie");
    EXPECT_FALSE(u[0]->inchisa);
}

TEST(Deschise, LiniiDeCale) {
    Desen d;
    auto r =
        d.adauga(forma("R", "dreptunghi", {{"w", "4"}, {"h", "2"}, {"nx", "2"}, {"px", "10"}}));
    auto t = d.adauga(forma("T", "text", {{"h", "3"}}));
    const auto l = operatii::_linii(*r, d.calc());
    // One closed line for each array copy.
    ASSERT_EQ(l.size(), 2u);
    const auto p = geos::puncte(l[1].get());
    // The four corners and the first one repeated, as a closed line requires. The second copy
    // starts at px = 10.
    ASSERT_EQ(p.size(), 5u);
    EXPECT_EQ(p.front(), p.back());
    EXPECT_EQ(p.front(), (Punct2{10, 0}));
    EXPECT_TRUE(operatii::_linii(*t, d.calc()).empty());
}

} // namespace
