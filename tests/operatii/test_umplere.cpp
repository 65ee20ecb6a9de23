// Smart fill: the zone that any edges close around a point, with exact areas
// for straight cells and true arcs where circles bound the zone.

#include "ajutor.h"

#include <gtest/gtest.h>

using namespace ajutor;
using operatii::_prelungeste;
using operatii::Puncte;
using operatii::umplere_inteligenta;

namespace {

TEST(Prelungeste, Capete) {
    struct Caz {
        const char* nume;
        Puncte intrare, astept;
    };
    const double p = operatii::PRELUNGIRE;
    const std::vector<Caz> cazuri{
        {"doua puncte", {{0, 0}, {10, 0}}, {{-p, 0}, {10 + p, 0}}},
        {"trei puncte", {{0, 0}, {0, 5}, {3, 9}}, {{0, -p}, {0, 5}, {3 + 0.6 * p, 9 + 0.8 * p}}},
        {"capat de lungime zero", {{0, 0}, {0, 0}, {5, 0}}, {{0, 0}, {0, 0}, {5 + p, 0}}},
    };
    for (const Caz& c : cazuri) {
        SCOPED_TRACE(c.nume);
        const Puncte r = _prelungeste(c.intrare);
        ASSERT_EQ(r.size(), c.astept.size());
        for (size_t i = 0; i < r.size(); ++i) {
            EXPECT_NEAR(r[i].x, c.astept[i].x, 1e-15);
            EXPECT_NEAR(r[i].y, c.astept[i].y, 1e-15);
        }
    }
}

// Four lines of a hash at uneven spacings, crossing one another.
std::vector<model::FormaPtr> diez() {
    return {linie("H1", -10, 0, 40, 0), linie("H2", -10, 7, 40, 7), linie("V1", 0, -10, 0, 30),
            linie("V2", 13, -10, 13, 30)};
}

TEST(Umplere, CeluleExacte) {
    struct Caz {
        const char* nume;
        std::vector<model::FormaPtr> forme;
        double x, y;
        QString tip; // empty: no zone
        double arie;
    };
    const auto R = [] { return dreptunghi("R", 0, 0, 40, 30); };
    const auto cu_text = [&] {
        auto f = diez();
        f.push_back(forma("T", "text", {{"x", "5"}, {"y", "3"}, {"h", "2"}}));
        f.push_back(
            forma("K", "cota", {{"x1", "1"}, {"y1", "1"}, {"x2", "12"}, {"y2", "6"}, {"d", "0"}}));
        return f;
    };
    const std::vector<Caz> cazuri{
        {"dreptunghi singur", {R()}, 5, 5, "dreptunghi", 1200},
        {"mijlocul diezului", diez(), 5, 3, "dreptunghi", 13 * 7},
        {"texte si cote nu schimba nimic", cu_text(), 5, 3, "dreptunghi", 13 * 7},
        {"in afara diezului", diez(), 30, 20, "", 0},
        {"pe o muchie", diez(), 5, 7, "", 0},
        {"fara forme", {}, 5, 3, "", 0},
        // The closed polyline crosses the rectangle: only the overlap.
        {"suprapunere",
         {R(), polilinie("P", {{30, 10, 0}, {50, 10, 0}, {50, 20, 0}, {30, 20, 0}}, true)},
         35,
         15,
         "dreptunghi",
         100},
        {"parte din afara",
         {R(), polilinie("P", {{30, 10, 0}, {50, 10, 0}, {50, 20, 0}, {30, 20, 0}}, true)},
         45,
         15,
         "dreptunghi",
         100},
    };
    for (const Caz& c : cazuri) {
        SCOPED_TRACE(c.nume);
        Desen d;
        const QList<model::FormaPtr> l = d.adauga(c.forme);
        const QList<model::FormaPtr> r = umplere_inteligenta(l, d.calc(), c.x, c.y);
        if (c.tip.isEmpty()) {
            EXPECT_TRUE(r.isEmpty());
            continue;
        }
        ASSERT_EQ(r.size(), 1);
        EXPECT_EQ(r[0]->tip, c.tip);
        EXPECT_NEAR(arie_forma(*r[0]), c.arie, 1e-9);
        // No template: the caller styles and places it.
        EXPECT_TRUE(r[0]->nume.isEmpty());
        EXPECT_EQ(r[0]->layer, "CONTUR");
        EXPECT_FALSE(r[0]->umplere.has_value());
    }
}

TEST(Umplere, CercInDreptunghi) {
    Desen d;
    const QList<model::FormaPtr> l =
        d.adauga({dreptunghi("R", 0, 0, 40, 30), cerc("C", 20, 15, 10)});
    // Inside the circle: its zone, as two half circles on the circle.
    const QList<model::FormaPtr> c = umplere_inteligenta(l, d.calc(), 22, 14);
    ASSERT_EQ(c.size(), 1);
    const Citit k = citeste(*c[0]);
    ASSERT_EQ(k.inele.size(), 1u);
    ASSERT_EQ(k.inele[0].varfuri.size(), 2u);
    for (const Punct3& v : k.inele[0].varfuri) {
        EXPECT_NEAR(v.b, 1.0, 1e-3);
        EXPECT_NEAR(std::hypot(v.x - 20, v.y - 15), 10, operatii::TOL_CERC);
    }
    EXPECT_NEAR(arie_forma(*c[0]), PI * 100, perimetru(*c[0]) * operatii::TOL_CORDA);
    // Between them: the rectangle with the circle as a hole.
    const QList<model::FormaPtr> r = umplere_inteligenta(l, d.calc(), 2, 2);
    ASSERT_EQ(r.size(), 1);
    EXPECT_EQ(r[0]->tip, "polilinie");
    EXPECT_EQ(r[0]->inele.size(), 1);
    EXPECT_NEAR(arie_forma(*r[0]), 1200 - PI * 100, perimetru(*r[0]) * operatii::TOL_CORDA);
}

TEST(Umplere, CapeteLibere) {
    // Three sides of a square and a fourth line stopping short of the first.
    for (const auto& [scurt, zona] :
         std::vector<std::pair<double, bool>>{{0.005, true}, {0.05, false}}) {
        SCOPED_TRACE(scurt);
        Desen d;
        const QList<model::FormaPtr> l =
            d.adauga({linie("A", 0, 0, 10, 0), linie("B", 10, 0, 10, 10), linie("C", 10, 10, 0, 10),
                      linie("D", 0, 10, 0, scurt)});
        const QList<model::FormaPtr> r = umplere_inteligenta(l, d.calc(), 5, 5);
        ASSERT_EQ(r.size(), zona ? 1 : 0);
        if (zona) {
            EXPECT_NEAR(arie_forma(*r[0]), 100, 1e-6);
        }
    }
}

TEST(Umplere, ArceleSurselor) {
    // A half disc closed by its diameter: the arc comes back as an arc.
    Desen d;
    const QList<model::FormaPtr> l =
        d.adauga({arc("A", 0, 0, 10, 0, 180), linie("L", -10, 0, 10, 0)});
    const QList<model::FormaPtr> r = umplere_inteligenta(l, d.calc(), 0, 5);
    ASSERT_EQ(r.size(), 1);
    EXPECT_NEAR(arie_forma(*r[0]), PI * 50, perimetru(*r[0]) * operatii::TOL_CORDA);
    int arce = 0;
    const Citit k = citeste(*r[0]);
    for (const Punct3& v : k.inele[0].varfuri)
        arce += std::abs(v.b) > 1e-12;
    EXPECT_EQ(arce, 1);
}

} // namespace
