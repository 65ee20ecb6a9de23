// The shaping operations on closed shapes, checked against analytic areas
// and against the arcs of the sources.

#include "ajutor.h"
#include "judecator.h"

#include "geometrie/geometrie.h"

#include <gtest/gtest.h>

using namespace ajutor;
using operatii::booleana;
using operatii::EroareArgument;
using operatii::Rezultat;

namespace {

// Runs booleana on small drawings and compares the records it returns with areas known from
// formulas, with the circles of the source arcs, and with the names and colours expected. A test
// first fills a Desen, then takes d.calc() from it and passes both that and the selection, because
// the selection order and the drawing order decide different things. The answer has two halves:
// the new records in noi, and in sterse the names of the sources they replace. The later tests
// cover refusals, shapes of no area, cache independence and an overlay on which GEOS itself fails.
QList<model::FormaPtr> lista(Desen& d, const QStringList& nume) {
    QList<model::FormaPtr> l;
    for (const QString& n : nume)
        l.append(d[n]);
    return l;
}

// Every arc of every record lies on one of the circles, every vertex of an
// arc on it within TOL_CERC.
void arce_pe_cercuri(const QList<model::FormaPtr>& forme, const operatii::Cercuri& cercuri) {
    for (const auto& f : forme)
        for (const auto& inel : citeste(*f).inele) {
            const size_t k = inel.varfuri.size();
            // A closed ring has k edges, an open one k - 1. The bound adds to i instead of
            // subtracting from k, since k is unsigned and k - 1 would wrap round for an empty
            // ring.
            for (size_t i = 0; i + (inel.inchis ? 0 : 1) < k; ++i) {
                const Punct3& a = inel.varfuri[i];
                const Punct3& b = inel.varfuri[(i + 1) % k];
                // A bulge of zero is a straight edge, which has no circle to compare; such edges
                // pass unseen here, so a caller that wants arcs must test the bulges itself.
                if (std::abs(a.b) < 1e-12) continue;
                const auto arc = geometrie::_bulge_arc({a.x, a.y}, {b.x, b.y}, a.b);
                bool gasit = false;
                // One and the same circle has to match in centre and radius and carry both ends of
                // the arc; matches spread over different circles do not count.
                for (const auto& c : cercuri)
                    gasit |= std::hypot(arc.cx - c.cx, arc.cy - c.cy) < operatii::TOL_CERC &&
                             std::abs(arc.r - c.r) < operatii::TOL_CERC &&
                             operatii::_pe_cerc({a.x, a.y}, c) && operatii::_pe_cerc({b.x, b.y}, c);
                EXPECT_TRUE(gasit) << "arc off the circles at " << a.x << ", " << a.y;
            }
        }
}

TEST(Booleana, DiscuriAnalitic) {
    const double r = 10, dist = 10;
    const double l = lentila(r, dist);
    // The lens formula is checked first against a known number, as all the areas below are built
    // from it: 200 * PI / 3 - 5 * sqrt(300) = 209.440 - 86.603 = 122.837.
    ASSERT_NEAR(l, 122.837, 1e-3);
    struct Caz {
        const char* op;
        double arie;
        qsizetype noi;
        QSet<QString> sterse;
    };
    // A is drawn first and B lies in front. One disc is 314.159, so the union is 628.319 - 122.837
    // = 505.481 and a disc without the lens 191.322. Trim replaces the last selected shape,
    // simplify the one behind, while intersect and margine add a shape and replace nothing.
    const std::vector<Caz> cazuri{
        {"weld", 2 * PI * r * r - l, 1, {"A", "B"}}, {"intersect", l, 1, {}},
        {"trim", PI * r * r - l, 1, {"B"}},          {"fata", PI * r * r - l, 1, {"A", "B"}},
        {"spate", PI * r * r - l, 1, {"A", "B"}},    {"simplify", PI * r * r - l, 1, {"A"}},
        {"margine", 2 * PI * r * r - l, 1, {}},
    };
    for (const Caz& c : cazuri) {
        SCOPED_TRACE(c.op);
        Desen d;
        d.adauga(cerc("A", 0, 0, r));
        d.adauga(cerc("B", dist, 0, r));
        const Rezultat rez = booleana(c.op, lista(d, {"A", "B"}), d.calc());
        // This has to stop the test on a mismatch, because noi[0] is dereferenced further down.
        ASSERT_EQ(rez.noi.size(), c.noi);
        EXPECT_EQ(rez.sterse, c.sterse);
        const double p = perimetru(*rez.noi[0]);
        // An outline that strays by up to TOL_CORDA along its whole length changes the area by
        // about the perimeter times that, so the tolerance grows with the shape.
        EXPECT_NEAR(arie_forma(*rez.noi[0]), c.arie, p * operatii::TOL_CORDA);
        // The outline is made of arcs only, on the two circles.
        arce_pe_cercuri(rez.noi, operatii::cercuri(lista(d, {"A", "B"}), d.calc()));
        // The circle check skips straight edges, so an outline made of chords would pass it. A
        // bulge is the tangent of a quarter of the sweep, so 0.1 asks for arcs of more than about
        // 23 degrees; the lens has arcs of 120 degrees, bulge 0.577.
        for (const auto& inel : citeste(*rez.noi[0]).inele)
            for (const Punct3& v : inel.varfuri)
                EXPECT_GT(std::abs(v.b), 0.1);
        EXPECT_EQ(rez.noi[0]->nume, "");
        EXPECT_EQ(rez.noi[0]->umplere.has_value(), false);
    }
}

// Changes the given record itself and hands the same pointer back, so it can wrap a constructor
// call. Setting the fill as well as the outline lets a test see whether an operation carries the
// fill over.
model::FormaPtr stil(model::FormaPtr f, const QString& culoare) {
    f->culoare = culoare;
    f->umplere = culoare;
    return f;
}

TEST(Booleana, AlteCazuriAnalitice) {
    struct Caz {
        const char* nume;
        std::vector<model::FormaPtr> forme;
        QString op;
        QString tip;
        double arie;
    };
    // A rounded corner loses (1 - PI / 4) r^2, so four of radius 6 lose (4 - PI) * 36, about 30.9
    // of 1000. In the second row the small disc is drawn in front and cuts a hole in the large
    // one. In the third the squares overlap over x 3..10 and y 4..10, 7 * 6 = 42, which leaves 58.
    const std::vector<Caz> cazuri{
        {"dreptunghi rotunjit",
         {dreptunghi("A", 0, 0, 40, 25, 6)},
         "margine",
         "dreptunghi",
         40 * 25 - (4 - PI) * 36},
        {"inel", {cerc("A", 1, 1, 10), cerc("B", 1, 1, 4)}, "spate", "polilinie", PI * (100 - 16)},
        {"dreptunghiuri intregi",
         {dreptunghi("A", 0, 0, 10, 10), dreptunghi("B", 3, 4, 10, 10)},
         "trim",
         "polilinie",
         100 - 7 * 6},
    };
    for (const Caz& c : cazuri) {
        SCOPED_TRACE(c.nume);
        Desen d;
        const QList<model::FormaPtr> l = d.adauga(c.forme);
        const Rezultat rez = booleana(c.op, l, d.calc());
        ASSERT_EQ(rez.noi.size(), 1);
        // The type is part of the result: a rounded outline that is still a plain rectangle comes
        // back as one, while a ring or a notched square has to become a polyline.
        EXPECT_EQ(rez.noi[0]->tip, c.tip);
        EXPECT_NEAR(arie_forma(*rez.noi[0]), c.arie, perimetru(*rez.noi[0]) * operatii::TOL_CORDA);
        arce_pe_cercuri(rez.noi, operatii::cercuri(l, d.calc()));
    }
}

TEST(Booleana, DreptunghiRotunjitRamaneDreptunghi) {
    Desen d;
    auto a = d.adauga(dreptunghi("A", 2, 3, 40, 25, 6));
    auto b = d.adauga(dreptunghi("B", 100, 0, 5, 5));
    const Rezultat rez = booleana("weld", {a, b}, d.calc());
    ASSERT_EQ(rez.noi.size(), 2);
    // The order of the two records is not relied on. If the first is not the rounded rectangle the
    // second is taken, and the field checks below then fail if that one is wrong too.
    const auto& f = rez.noi[0]->tip == "dreptunghi" && rez.noi[0]->campuri.valoare("r") == "6"
                        ? rez.noi[0]
                        : rez.noi[1];
    // Fields are compared as texts, so a value that is merely close, such as 2.0000001, fails.
    EXPECT_EQ(f->campuri.valoare("x"), "2");
    EXPECT_EQ(f->campuri.valoare("y"), "3");
    EXPECT_EQ(f->campuri.valoare("w"), "40");
    EXPECT_EQ(f->campuri.valoare("h"), "25");
    EXPECT_EQ(f->campuri.valoare("r"), "6");
}

TEST(Booleana, VarfuriExacteDinNumereIntregi) {
    Desen d;
    auto a = d.adauga(dreptunghi("A", 0, 0, 10, 10));
    auto b = d.adauga(polilinie("B", {{5, -5, 0}, {15, 5, 0}, {5, 15, 0}}, true));
    const Rezultat rez = booleana("weld", {a, b}, d.calc());
    ASSERT_EQ(rez.noi.size(), 1);
    const auto vf = citeste(*rez.noi[0]).inele[0].varfuri;
    // The corners (10, 0) and (10, 10) of the square lie exactly on the slanted sides of the
    // triangle, so they must vanish from the union; seven vertices remain, listed
    // counter-clockwise from the origin.
    const std::vector<Punct2> astept{{0, 0}, {5, 0}, {5, -5}, {15, 5}, {5, 15}, {5, 10}, {0, 10}};
    ASSERT_EQ(vf.size(), astept.size());
    // The same vertices up to where the outline starts.
    size_t k = 0;
    while (k < vf.size() && !(std::abs(vf[k].x) < 1e-9 && std::abs(vf[k].y) < 1e-9))
        ++k;
    // Without the origin in the outline k would equal the size, and the wrapped comparison below
    // would report misleading differences.
    ASSERT_LT(k, vf.size());
    for (size_t i = 0; i < vf.size(); ++i) {
        // Both lists are walked forwards, so an outline with the right points in the opposite
        // direction fails as well.
        EXPECT_NEAR(vf[(k + i) % vf.size()].x, astept[i].x, 1e-9);
        EXPECT_NEAR(vf[(k + i) % vf.size()].y, astept[i].y, 1e-9);
        EXPECT_EQ(vf[i].b, 0);
    }
    EXPECT_GT(arie_bulge(vf), 0); // counter-clockwise
    // The triangle has base 20 and height 10, area 100, and shares x 5..10, y 0..10 with the
    // square, which is 50.
    EXPECT_NEAR(arie_forma(*rez.noi[0]), 100 + 100 - 50, 1e-9);
}

TEST(Booleana, CineRamaneSiStilul) {
    struct Caz {
        const char* nume;
        QString op;
        std::vector<model::FormaPtr> forme; // in selection order
        QStringList ordine_desen;           // back to front
        qsizetype noi;
        QSet<QString> sterse;
        QString stil; // outline colour of the new shapes
    };
    // These are functions rather than shapes so that each row of the table gets records of its
    // own, since a FormaPtr shared between rows would put one record into several drawings.
    const auto A = [] { return stil(dreptunghi("A", 0, 0, 10, 10), "#a"); };
    const auto B = [] { return stil(dreptunghi("B", 5, 5, 10, 10), "#b"); };
    const auto C = [] { return stil(dreptunghi("C", 50, 0, 10, 10), "#c"); };
    const auto M = [] { return stil(dreptunghi("M", 2, 2, 2, 2), "#m"); };
    // Trim cuts the last selected shape and keeps its style. For fata and spate the drawing order
    // decides: with B selected first but drawn in front, fata still gives the colour of B and
    // spate that of A. A covered shape leaves no new record yet is still listed in sterse, whereas
    // an empty intersection replaces nothing. In the simplify row C is far away and B is in front,
    // so just A is replaced.
    const std::vector<Caz> cazuri{
        {"sudura suprapuse", "weld", {A(), B()}, {"A", "B"}, 1, {"A", "B"}, "#b"},
        {"sudura departe", "weld", {A(), C()}, {"A", "C"}, 2, {"A", "C"}, "#c"},
        {"taiere", "trim", {A(), B()}, {"A", "B"}, 1, {"B"}, "#b"},
        {"taiere acoperita", "trim", {A(), M()}, {"A", "M"}, 0, {"M"}, ""},
        {"intersectie departe", "intersect", {A(), C()}, {"A", "C"}, 0, {}, ""},
        {"fata dupa desen", "fata", {B(), A()}, {"A", "B"}, 1, {"A", "B"}, "#b"},
        {"spate dupa desen", "spate", {B(), A()}, {"A", "B"}, 1, {"A", "B"}, "#a"},
        {"spate inversat", "spate", {A(), B()}, {"B", "A"}, 1, {"A", "B"}, "#b"},
        {"fata acoperita", "fata", {M(), A()}, {"A", "M"}, 0, {"A", "M"}, ""},
        {"simplificare", "simplify", {A(), B(), C()}, {"A", "C", "B"}, 1, {"A"}, "#a"},
        {"margine", "margine", {A(), B()}, {"A", "B"}, 1, {}, "#b"},
        {"margine una", "margine", {M()}, {"M"}, 1, {}, "#m"},
    };
    for (const Caz& c : cazuri) {
        SCOPED_TRACE(c.nume);
        Desen d;
        // The drawing is filled in the order of ordine_desen while c.forme keeps the selection
        // order; adding c.forme directly would make the two orders equal and hide which one an
        // operation follows.
        for (const QString& n : c.ordine_desen)
            for (const auto& f : c.forme)
                if (f->nume == n) d.adauga(f);
        const Rezultat rez =
            booleana(c.op, QList<model::FormaPtr>(c.forme.begin(), c.forme.end()), d.calc());
        EXPECT_EQ(rez.noi.size(), c.noi);
        // The names are a request to the caller: booleana does not take the shapes out of the
        // drawing, as the count at the end of the loop shows.
        EXPECT_EQ(rez.sterse, c.sterse);
        for (const auto& f : rez.noi) {
            EXPECT_EQ(f->culoare, c.stil);
            // The sources all have a fill, so its absence after margine is the doing of the
            // operation.
            EXPECT_EQ(f->umplere.has_value(), c.op != "margine");
            EXPECT_TRUE(f->nume.isEmpty());
        }
        // The drawing is left as it was.
        EXPECT_EQ(d.doc.forme.size(), c.ordine_desen.size());
    }
}

TEST(Booleana, SimplificareInStiva) {
    // Front C over B over A: the front shape never changes; A is cut by both.
    Desen d;
    auto a = d.adauga(dreptunghi("A", 0, 0, 10, 10));
    auto b = d.adauga(dreptunghi("B", 5, 0, 10, 10));
    auto c = d.adauga(dreptunghi("C", 12, 0, 10, 10));
    auto z = d.adauga(dreptunghi("Z", 100, 0, 1, 1));
    // The selection is shuffled on purpose: the stacking comes from the order of drawing, A, B, C,
    // Z from back to front. Z touches nothing and stays out of the result.
    const Rezultat rez = booleana("simplify", {c, z, a, b}, d.calc());
    EXPECT_EQ(rez.sterse, (QSet<QString>{"A", "B"}));
    ASSERT_EQ(rez.noi.size(), 2);
    // A spans x 0..10 and B begins at 5, which leaves 5 * 10 = 50.
    EXPECT_NEAR(arie_forma(*rez.noi[0]), 50, 1e-9);
    // B spans x 5..15 and C begins at 12, which leaves 7 * 10 = 70; A lies behind B and takes
    // nothing from it.
    EXPECT_NEAR(arie_forma(*rez.noi[1]), 70, 1e-9);
}

TEST(Booleana, SchimbareaMinimaInSimplificare) {
    // Only a change of more than 1e-6 mm2 replaces a shape.
    for (const auto& [dx, schimbat] :
         std::vector<std::pair<double, bool>>{{1e-7, false}, {2e-7, true}}) {
        Desen d;
        auto a = d.adauga(dreptunghi("A", 0, 0, 10, 10));
        // The overlap is dx wide and 10 high: 1e-7 gives 1e-6 mm2, right at the limit and so no
        // change, and 2e-7 gives 2e-6, which counts.
        auto b = d.adauga(dreptunghi("B", 10 - dx, 0, 10, 10));
        const Rezultat rez = booleana("simplify", {a, b}, d.calc());
        EXPECT_EQ(rez.sterse.contains("A"), schimbat) << dx;
    }
}

TEST(Booleana, Refuzuri) {
    const QString doua =
        "At least two closed shapes are needed (rectangle, circle, closed polyline).";
    struct Caz {
        const char* nume;
        QString op;
        std::vector<model::FormaPtr> forme;
        QString mesaj;
    };
    // Texts and lines do not count as closed shapes, so these rows fall short even with two
    // records selected. The shape count is tested before the operation name: an unknown name with
    // one shape gets the count message, and with two shapes the message is the name itself.
    // Margine gets by with a single closed shape but refuses none, with the same text.
    const std::vector<Caz> cazuri{
        {"una si un text",
         "weld",
         {dreptunghi("A", 0, 0, 1, 1), forma("T", "text", {{"h", "3"}})},
         doua},
        {"margine fara forme", "margine", {forma("T", "text", {{"h", "3"}})}, doua},
        {"operatie necunoscuta",
         "topeste",
         {dreptunghi("A", 0, 0, 1, 1), dreptunghi("B", 0, 0, 2, 2)},
         "topeste"},
        {"necunoscuta cu una", "topeste", {dreptunghi("A", 0, 0, 1, 1)}, doua},
        {"simplificare cu linii",
         "simplify",
         {dreptunghi("A", 0, 0, 1, 1), linie("L", 0, 0, 5, 5)},
         doua},
    };
    for (const Caz& c : cazuri) {
        SCOPED_TRACE(c.nume);
        Desen d;
        const QList<model::FormaPtr> l = d.adauga(c.forme);
        // The exception is caught by hand because its message has to be compared; ADD_FAILURE
        // marks the case where nothing was thrown.
        try {
            booleana(c.op, l, d.calc());
            ADD_FAILURE() << "not refused";
        } catch (const EroareArgument& e) {
            EXPECT_EQ(e.mesaj(), c.mesaj);
        }
    }
}

TEST(Booleana, LiniileNuConteazaLaSimplificare) {
    Desen d;
    auto a = d.adauga(dreptunghi("A", 0, 0, 10, 10));
    auto b = d.adauga(dreptunghi("B", 5, 0, 10, 10));
    auto l = d.adauga(linie("L", -5, 5, 30, 5));
    // The line is drawn last, so it lies in front of both squares and crosses them, and it sits
    // between them in the selection. It must neither cut them nor cause a refusal.
    const Rezultat rez = booleana("simplify", {a, l, b}, d.calc());
    EXPECT_EQ(rez.sterse, QSet<QString>{"A"});
}

TEST(Booleana, FormaFaraArieEGoala) {
    // A closed outline of no area: cut, it leaves nothing; cutting with it
    // changes nothing.
    Desen d;
    auto a = d.adauga(dreptunghi("A", 0, 0, 10, 10));
    // The three points lie on y = 5, so the ring encloses nothing, although it reaches beyond the
    // square to x = 20.
    auto z = d.adauga(polilinie("Z", {{0, 5, 0}, {5, 5, 0}, {20, 5, 0}}, true));
    // The last selected shape is the one cut, here Z. It counts as replaced although no new record
    // takes its place.
    const Rezultat t = booleana("trim", {a, z}, d.calc());
    EXPECT_TRUE(t.noi.isEmpty());
    EXPECT_EQ(t.sterse, QSet<QString>{"Z"});
    const Rezultat i = booleana("intersect", {a, z}, d.calc());
    EXPECT_TRUE(i.noi.isEmpty());
    EXPECT_TRUE(i.sterse.isEmpty());
    // With the order turned round the square is cut by the empty shape and keeps its full area of
    // 100.
    const Rezultat t2 = booleana("trim", {z, a}, d.calc());
    ASSERT_EQ(t2.noi.size(), 1);
    EXPECT_NEAR(arie_forma(*t2.noi[0]), 100, 1e-9);
    const Rezultat w = booleana("weld", {a, z}, d.calc());
    ASSERT_EQ(w.noi.size(), 1);
    // Z adds no outline of its own to the weld, yet it is used up together with A.
    EXPECT_EQ(w.sterse, (QSet<QString>{"A", "Z"}));
}

TEST(Booleana, CacheuriReciSiCalde) {
    // The same drawing with cold and warm caches gives the same records.
    const auto deseneaza = [](Desen& d) {
        // The drawing mixes an ellipse, a rounded rectangle, a polyline with bulges of both signs
        // and a circle repeated as an array, so that different kinds of geometry pass through the
        // caches.
        d.adauga(forma("E", "cerc", {{"cx", "0"}, {"cy", "0"}, {"rx", "12"}, {"ry", "7"}}));
        d.adauga(dreptunghi("D", 3, -4, 20, 9, 2.5));
        d.adauga(polilinie("P", {{-5, -9, 0.3}, {6, -9, 0}, {6, 2, -0.2}, {-5, 2, 0}}, true));
        d.adauga(
            forma("A", "cerc", {{"cx", "9"}, {"cy", "6"}, {"r", "5"}, {"nx", "2"}, {"px", "7"}}));
    };
    // Whole records are turned into text, so a difference in a single digit or field shows, with
    // no tolerance.
    const auto texte = [](const Rezultat& r) {
        std::vector<std::string> t;
        for (const auto& f : r.noi)
            t.push_back(f->to_dict().dump());
        return t;
    };
    std::vector<std::vector<std::string>> rezultate;
    // Both caches are emptied at the start of each round. Rounds 0 and 2 run with the memo on and
    // round 1 with it off, so the results must not depend on it either way.
    for (int runda = 0; runda < 3; ++runda) {
        operatii::_goleste_elipse();
        geometrie::goleste_memo();
        geometrie::seteaza_memo(runda != 1);
        for (int k = 0; k < 2; ++k) { // cold, then warm
            // A new drawing is built for each pass, so what the second pass finds warm can come
            // only from caches kept outside the drawing.
            Desen d;
            deseneaza(d);
            for (const char* op :
                 {"weld", "trim", "intersect", "simplify", "fata", "spate", "margine"})
                rezultate.push_back(texte(booleana(op, d.doc.forme.lista(), d.calc())));
        }
    }
    // The switch is global state, so it is set back for the tests that run later in the same
    // process.
    geometrie::seteaza_memo(true);
    // The three rounds of two passes give 42 results, seven operations at a time. The first seven
    // are the reference, and i % 7 finds the same operation in them.
    for (size_t i = 7; i < rezultate.size(); ++i)
        EXPECT_EQ(rezultate[i], rezultate[i % 7]) << i;
}

} // namespace

namespace {

TEST(Booleana, SuprapunereaPeCareGEOSNuONodeaza) {
    // A plate with two holes in 4 x 3 copies 5 mm apart, whose rings GEOS's
    // overlay gives up on when it combines them ("Directed Edge visited
    // twice during ring-building"): the area is made on a fine grid, and the
    // trim of a bulged star by it is sound and covers what the same overlay
    // on that grid gives.
    Desen d;
    auto placa = polilinie("A",
                           {{4.351466078389157, -0.5427472852372075, 0},
                            {-15.015700958601993, 8.179907758774338, 0},
                            {-18.007778616886707, -7.374922357356607, 0},
                            {-17.162945760767442, -11.243974365651049, 0},
                            {-12.116346545477278, -15.407962598327838, 0},
                            {-10.344982606581869, -16.58163447051286, 0},
                            {0.3369204969269326, -17.448556687258773, 0.34971416271336875}},
                           true,
                           {{{-7.464883556415792, -6.549242487515265, 0},
                             {-6.559828069738554, -2.984821072873065, 0},
                             {-9.194179821273345, -0.4188093222549867, 0},
                             {-12.73358705948538, -1.4172189862791096, 0.2},
                             {-13.638642546162618, -4.981640400921313, 0},
                             {-11.004290794627828, -7.547652151539388, 0}},
                            {{-3.0463093678639908, -9.659724919319931, -1},
                             {-7.7052877775551565, -9.659724919319931, -1}}});
    // The array fields are added after the record is built. They turn the one plate with its two
    // holes into twelve copies, which is what makes the overlay hard.
    for (const auto& [k, v] : Perechi{{"nx", "4"}, {"ny", "3"}, {"px", "5"}, {"py", "0"}})
        placa->campuri.seteaza(k, v);
    const auto stea = polilinie("B",
                                {{17.305381561510906, 20.522182080843038, 0.1466826953898534},
                                 {14.913208318392472, 23.553832565986916, 0},
                                 {11.978186659024761, 22.206691058101594, 0.1335738711623483},
                                 {7.254170984463417, 18.74614165955706, -0.18457104799192642},
                                 {0.8167485231903733, 9.262347410959334, -0.0431360512038787},
                                 {-5.385243945954297, 2.5740765696935597, -0.30165961555754395},
                                 {6.326721694692826, -8.273202148655141, -0.3213027699505262},
                                 {10.581869627130985, 0.5365604401628445, 0.04585824199674399},
                                 {19.4116412430546, -2.7989700429386986, -0.024230161010216744},
                                 {24.665704549060266, 0.8026817341361916, -0.30646340190051435},
                                 {27.878320277616275, 6.654933461806565, -0.290279211670353}},
                                true);
    const auto sel = d.adauga({placa, stea});
    // The plate's rings by the even-odd rule, as GEOS alone makes them.
    const auto par_impar = [&] {
        std::vector<geos::Geometrie> p;
        for (const auto& inel : operatii::inele_fine(*sel[0], d.calc())) {
            geos::Geometrie g = geos::poligon(inel.puncte);
            // A ring that GEOS finds invalid is rebuilt by a buffer of width zero, so that the
            // failure expected below comes from combining the rings and not from a bad one.
            if (!geos::e_valid(g.get())) g = geos::tampon(g.get(), 0);
            p.push_back(std::move(g));
        }
        geos::Geometrie r = std::move(p[0]);
        // Chained symmetric differences keep the points that lie in an odd number of rings, which
        // makes holes out of inner rings without marking them as such.
        for (size_t i = 1; i < p.size(); ++i)
            r = geos::diferenta_simetrica(r.get(), p[i].get());
        return r;
    };
    // This pins the premise of the test: if plain GEOS managed these rings, the rest would no
    // longer exercise the fine grid.
    EXPECT_THROW(par_impar(), geos::EroareGeos);
    const auto a = operatii::poligon(*sel[0], d.calc()), b = operatii::poligon(*sel[1], d.calc());
    const auto noi = operatii::booleana("trim", sel, d.calc()).noi;
    ASSERT_FALSE(noi.empty());
    // The star comes first because it is the last selected and so the one that trim cuts. The raw
    // result of the C call passes through verifica and is then held by the Geometrie.
    const geos::Geometrie asteptat(
        geos::verifica(GEOSDifferencePrec_r(geos::context(), b.get(), a.get(), 1e-8)));
    // The judge answers with a text, and an empty one means it has nothing to object to.
    EXPECT_EQ(judecator::judeca(noi, asteptat.get()), "");
}

} // namespace
