// Shaping of drawings a user met in the window, drawn at the origin, turned
// by 17 degrees and turned far from the origin: the plate whose round hole
// holds a disc touching it, discs in a chain and in a pair touching each
// other. A true circle is flattened from its rightmost point however the
// drawing is turned, so turned, where it touches falls between the vertices
// of its chords, and two flattened discs that touch stand a sagitta apart.

#include "judecator.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace ajutor;
using namespace judecator;

namespace {

struct Loc {
    const char* nume;
    double grade;
    Punct2 deplasare;
    Punct2 operator()(double x, double y) const {
        const double a = grade * PI / 180, c = std::cos(a), s = std::sin(a);
        return {deplasare.x + c * x - s * y, deplasare.y + s * x + c * y};
    }
};

const Loc LOCURI[] = {{"at the origin", 0, {0, 0}},
                      {"turned by 17 degrees", 17, {0, 0}},
                      {"turned by 17 degrees at x = 1e6", 17, {1e6, 0}}};

// The plate 100 x 80 with a hole of radius 25, drawn as a polyline whose
// hole is two half circles from the point the disc of radius 10 touches,
// turned with the plate, or (`de_la_dreapta`) from the hole's rightmost
// point as a circle is drawn; `plin`: the disc of radius 25 fills the hole.
QList<model::FormaPtr> placa_si_disc(Desen& d, const Loc& l, bool de_la_dreapta = false,
                                     bool plin = false) {
    std::vector<Punct3> contur;
    for (const Punct2 p : {Punct2{0, 0}, {100, 0}, {100, 80}, {0, 80}}) {
        const Punct2 q = l(p.x, p.y);
        contur.push_back({q.x, q.y, 0});
    }
    const Punct2 m = l(50, 40), c = plin ? m : l(65, 40);
    const Punct2 t = de_la_dreapta ? Punct2{m.x + 25, m.y} : l(75, 40);
    const Punct2 u{2 * m.x - t.x, 2 * m.y - t.y};
    return d.adauga({polilinie("P", contur, true, {{{t.x, t.y, 1}, {u.x, u.y, 1}}}),
                     cerc("D", c.x, c.y, plin ? 25 : 10)});
}

// Discs of radius 10 in a row along the turned x axis, `pas` apart.
QList<model::FormaPtr> discuri(Desen& d, const Loc& l, int cate, double pas) {
    std::vector<model::FormaPtr> f;
    for (int k = 0; k < cate; ++k) {
        const Punct2 c = l(k * pas, 0);
        f.push_back(cerc(QString("C%1").arg(k), c.x, c.y, 10));
    }
    return d.adauga(f);
}

qsizetype arce(const QList<model::FormaPtr>& noi) {
    qsizetype n = 0;
    for (const auto& f : noi)
        for (const auto& inel : citeste(*f).inele)
            for (const Punct3& v : inel.varfuri)
                n += std::abs(v.b) > 1e-9;
    return n;
}

TEST(Rotite, SudareaPlaciiCuDiscul) {
    // Sound records covering GEOS's union, the hole and the disc as arcs:
    // turned, the disc's chords cut into the plate's and GEOS makes one
    // plate whose hole wraps the disc, its horns some tenths apart.
    for (const bool de_la_dreapta : {false, true})
        for (const Loc& l : LOCURI) {
            SCOPED_TRACE(std::string(l.nume) + (de_la_dreapta ? ", hole from its right" : ""));
            Desen d;
            const auto sel = placa_si_disc(d, l, de_la_dreapta);
            const auto noi = operatii::booleana("weld", sel, d.calc()).noi;
            EXPECT_EQ(judeca(noi, asteptat("weld", sel, d.calc()).get()), "");
            EXPECT_GE(arce(noi), 4);
        }
}

TEST(Rotite, MargineaPlaciiCuDiscul) {
    // The outer boundary is the plate's outline alone: the disc touching its
    // hole joins it, inside it.
    for (const Loc& l : LOCURI) {
        SCOPED_TRACE(l.nume);
        Desen d;
        const auto sel = placa_si_disc(d, l, true);
        const auto noi = operatii::booleana("margine", sel, d.calc()).noi;
        ASSERT_EQ(noi.size(), 1);
        EXPECT_NEAR(arie_forma(*noi[0]), 8000, 0.02); // corners turned keep 4 decimals
        EXPECT_FALSE(noi[0]->umplere.has_value());
    }
}

TEST(Rotite, GauraPlinaSeSudeaza) {
    // A disc that fills the plate's round hole welds into the whole plate:
    // turned, its chords and the hole's stand apart in crumbs, no holes.
    for (const bool de_la_dreapta : {false, true})
        for (const Loc& l : LOCURI) {
            SCOPED_TRACE(std::string(l.nume) + (de_la_dreapta ? ", hole from its right" : ""));
            Desen d;
            const auto sel = placa_si_disc(d, l, de_la_dreapta, true);
            const auto noi = operatii::booleana("weld", sel, d.calc()).noi;
            ASSERT_EQ(noi.size(), 1);
            EXPECT_TRUE(noi[0]->inele.isEmpty());
            EXPECT_NEAR(arie_forma(*noi[0]), 8000, 0.02);
        }
}

TEST(Rotite, DiscuriCareSeAtingSeSudeaza) {
    // Twelve discs whose neighbours overlap by 1.4e-7 mm, and two that touch:
    // one record each, sound, wherever they are drawn.
    struct Caz {
        const char* nume;
        int cate;
        double pas;
    };
    for (const Caz& c : {Caz{"a chain of 12", 12, 20 - 1.4e-7}, Caz{"two touching", 2, 20}})
        for (const Loc& l : LOCURI) {
            SCOPED_TRACE(std::string(c.nume) + ", " + l.nume);
            Desen d;
            const auto sel = discuri(d, l, c.cate, c.pas);
            const auto noi = operatii::booleana("weld", sel, d.calc()).noi;
            ASSERT_EQ(noi.size(), 1);
            EXPECT_EQ(judeca(noi, asteptat("weld", sel, d.calc()).get()), "");
            EXPECT_NEAR(arie_forma(*noi[0]), c.cate * PI * 100, 0.05 * c.cate);
            EXPECT_GE(arce(noi), 2 * c.cate);
        }
}

} // namespace
