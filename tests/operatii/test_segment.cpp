// Segment trimming: the piece between the nearest cuts around a pick, what
// remains of the shape, and the sub-line between two distances.

#include "ajutor.h"

#include <gtest/gtest.h>

using namespace ajutor;
using operatii::_sub;
using operatii::bucati_segment;
using operatii::BucatiSegment;
using operatii::Puncte;

namespace {

double lungime(const Puncte& p) {
    double l = 0;
    for (size_t i = 1; i < p.size(); ++i)
        l += std::hypot(p[i].x - p[i - 1].x, p[i].y - p[i - 1].y);
    return l;
}

std::string text(const Puncte& p) {
    QString s;
    for (const Punct2& q : p)
        s += QString("(%1,%2)").arg(q.x).arg(q.y);
    return s.toStdString();
}

TEST(Sub, Parti) {
    struct Caz {
        const char* nume;
        Puncte linie;
        double t0, t1;
        bool inchis;
        std::string astept;
    };
    const Puncte L{{0, 0}, {10, 0}, {10, 10}};
    const Puncte P{{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}};
    const std::vector<Caz> cazuri{
        {"pe o latura", L, 2, 5, false, "(2,0)(5,0)"},
        {"peste un varf", L, 2, 15, false, "(2,0)(10,0)(10,5)"},
        {"de la un varf", L, 10, 15, false, "(10,0)(10,5)"},
        {"tot", L, 0, 20, false, "(0,0)(10,0)(10,10)"},
        {"un singur punct", L, 5, 5, false, ""},
        {"inel fara ocol", P, 5, 25, true, "(5,0)(10,0)(10,10)(5,10)"},
        {"inel peste inceput", P, 35, 5, true, "(0,5)(0,0)(5,0)"},
        {"inel pana la inceput", P, 35, 0, true, "(0,5)(0,0)"},
        {"inel intreg", P, 15, 15, true, "(10,5)(10,10)(0,10)(0,0)(10,0)(10,5)"},
    };
    for (const Caz& c : cazuri) {
        SCOPED_TRACE(c.nume);
        const geos::Geometrie l = geos::linie(c.linie);
        EXPECT_EQ(text(_sub(l.get(), c.t0, c.t1, c.inchis)), c.astept);
    }
}

struct Caz {
    const char* nume;
    std::vector<model::FormaPtr> forme; // the first is picked, all are passed as the others
    double x, y;
    std::string sters;
    QStringList ramase;    // kind and closed flag of the remaining shapes
    double lungime_ramase; // of the open remaining ones together
};

QStringList descrie(const QList<model::FormaPtr>& forme) {
    QStringList out;
    for (const auto& f : forme)
        out.append(f->tip + (f->inchisa ? " inchisa" : ""));
    return out;
}

TEST(BucatiSegment, Cazuri) {
    const auto R = [] { return dreptunghi("R", 0, 0, 20, 10); };
    const std::vector<Caz> cazuri{
        {"linie taiata la mijloc",
         {linie("L", 0, 0, 20, 0), linie("M", 10, -5, 10, 5)},
         4,
         1,
         "(0,0)(10,0)",
         {"polilinie"},
         10},
        {"linie netaiata", {linie("L", 0, 0, 20, 0)}, 4, 1, "(0,0)(20,0)", {}, 0},
        {"taietura la capat nu conteaza",
         {linie("L", 0, 0, 20, 0), linie("M", 20 - 5e-7, -5, 20 - 5e-7, 5)},
         4,
         1,
         "(0,0)(20,0)",
         {},
         0},
        {"alegere pe taietura: bucata care incepe acolo",
         {linie("L", 0, 0, 20, 0), linie("M", 10, -5, 10, 5)},
         10,
         1,
         "(10,0)(20,0)",
         {"polilinie"},
         10},
        // The ring runs (0,0) (20,0) (20,10) (0,10); the line cuts it at 5 and 45.
        {"inel taiat de doua ori",
         {R(), linie("M", 5, -5, 5, 15)},
         12,
         -1,
         "(5,0)(20,0)(20,10)(5,10)",
         {"polilinie"},
         20},
        {"inel, bucata peste inceput",
         {R(), linie("M", 5, -5, 5, 15)},
         -1,
         5,
         "(5,10)(0,10)(0,0)(5,0)",
         {"polilinie"},
         40},
        {"alegere pe taietura inchisa: bucata care se termina acolo",
         {R(), linie("M", 5, -5, 5, 15)},
         5,
         -1,
         "(5,10)(0,10)(0,0)(5,0)",
         {"polilinie"},
         40},
        {"inel atins o data",
         {R(), linie("M", 10, 10, 10, 15)},
         3,
         -1,
         "(10,10)(0,10)(0,0)(20,0)(20,10)(10,10)",
         {},
         0},
        {"taiat chiar in inceput",
         {R(), linie("M", -5, -5, 15, 15)},
         12,
         -1,
         "(0,0)(20,0)(20,10)(10,10)",
         {"polilinie"},
         20},
        {"suprapunere pe o portiune",
         {linie("L", 0, 0, 30, 0), polilinie("P", {{10, 0, 0}, {20, 0, 0}, {15, 5, 0}}, false)},
         15,
         -1,
         "(10,0)(20,0)",
         {"polilinie", "polilinie"},
         20},
        {"textele, cotele si numele propriu nu taie",
         {linie("L", 0, 0, 20, 0), forma("T", "text", {{"x", "10"}, {"y", "0"}, {"h", "5"}}),
          forma("K", "cota", {{"x1", "10"}, {"y1", "-5"}, {"x2", "10"}, {"y2", "5"}, {"d", "0"}}),
          linie("L", 10, -5, 10, 5)},
         4,
         1,
         "(0,0)(20,0)",
         {},
         0},
    };
    for (const Caz& c : cazuri) {
        SCOPED_TRACE(c.nume);
        Desen d;
        // A cutter named like the picked shape is passed, not drawn.
        for (const auto& f : c.forme)
            if (!d.doc.forma(f->nume)) d.doc.forme.append(f);
        const QList<model::FormaPtr> toate(c.forme.begin(), c.forme.end());
        const std::optional<BucatiSegment> r =
            bucati_segment(*c.forme[0], d.calc(), toate, c.x, c.y);
        ASSERT_TRUE(r);
        EXPECT_EQ(text(r->sters), c.sters);
        EXPECT_EQ(descrie(r->forme), c.ramase);
        double l = 0;
        for (const auto& f : r->forme) {
            EXPECT_TRUE(f->nume.isEmpty());
            EXPECT_EQ(f->layer, c.forme[0]->layer);
            if (!f->inchisa) l += perimetru(*f);
        }
        EXPECT_NEAR(l, c.lungime_ramase, 1e-9);
    }
}

TEST(BucatiSegment, InelTaiatSiRestulPesteInceput) {
    // The remainder of a closed ring runs from t1 forward over the start to t0.
    Desen d;
    auto r = d.adauga(dreptunghi("R", 0, 0, 20, 10));
    auto m = d.adauga(linie("M", 5, -5, 5, 15));
    const auto b = bucati_segment(*r, d.calc(), {r, m}, 12, -1);
    ASSERT_TRUE(b);
    ASSERT_EQ(b->forme.size(), 1);
    const Citit k = citeste(*b->forme[0]);
    ASSERT_EQ(k.inele[0].varfuri.size(), 4u);
    const std::vector<Punct3> astept{{5, 10, 0}, {0, 10, 0}, {0, 0, 0}, {5, 0, 0}};
    EXPECT_EQ(k.inele[0].varfuri, astept);
}

TEST(BucatiSegment, ArceSiLungimiAnalitice) {
    Desen d;
    auto c = d.adauga(cerc("C", 0, 0, 10));
    auto a = d.adauga(arc("A", 50, 0, 10, 0, 180));
    auto l1 = d.adauga(linie("L1", -20, 0, 20, 0));
    auto l2 = d.adauga(linie("L2", 20, -5, 80, -5));
    auto v = d.adauga(linie("V", 50, -20, 50, 20));
    c->culoare = "#c";
    const QList<model::FormaPtr> toate{c, a, l1, l2, v};
    // Chords fall short of their arc by about TOL_CORDA / (3 r) of its length.
    const double scurt = 2e-4;

    // The circle cut along its diameter: the upper half goes, the lower half
    // stays as one arc on the circle.
    const auto bc = bucati_segment(*c, d.calc(), toate, 1, 9);
    ASSERT_TRUE(bc);
    EXPECT_NEAR(lungime(bc->sters), 10 * PI, 10 * PI * scurt);
    ASSERT_EQ(bc->forme.size(), 1);
    EXPECT_EQ(bc->forme[0]->culoare, "#c");
    EXPECT_NEAR(perimetru(*bc->forme[0]), 10 * PI, 1e-3);
    const Citit kc = citeste(*bc->forme[0]);
    ASSERT_EQ(kc.inele[0].varfuri.size(), 2u);
    EXPECT_NEAR(kc.inele[0].varfuri[0].b, 1, 1e-3);

    // The half arc cut at its top: a quarter goes, a quarter stays as an arc.
    const auto ba = bucati_segment(*a, d.calc(), toate, 58, 5);
    ASSERT_TRUE(ba);
    EXPECT_NEAR(lungime(ba->sters), 5 * PI, 5 * PI * scurt);
    ASSERT_EQ(ba->forme.size(), 1);
    EXPECT_NEAR(perimetru(*ba->forme[0]), 5 * PI, 1e-3);
    EXPECT_EQ(ba->forme[0]->puncte[0][2], "0.4142");

    // A line cut once: straight pieces.
    const auto bl = bucati_segment(*l2, d.calc(), toate, 30, -5);
    ASSERT_TRUE(bl);
    EXPECT_EQ(text(bl->sters), "(20,-5)(50,-5)");
    ASSERT_EQ(bl->forme.size(), 1);
    EXPECT_NEAR(perimetru(*bl->forme[0]), 30, 1e-9);
}

TEST(BucatiSegment, InelePropriiSiResturiMici) {
    Desen d;
    // A square with a hole, cut on its outline: the hole becomes its own shape.
    auto p = d.adauga(polilinie("P", {{0, 0, 0}, {40, 0, 0}, {40, 40, 0}, {0, 40, 0}}, true,
                                {{{10, 10, 0}, {10, 30, 0}, {30, 30, 0}, {30, 10, 0}}}));
    auto m = d.adauga(linie("M", 20, -5, 20, 5));
    auto n = d.adauga(linie("N", 35, -5, 35, 5));
    auto b = bucati_segment(*p, d.calc(), {p, m, n}, 25, 0.5);
    ASSERT_TRUE(b);
    EXPECT_EQ(text(b->sters), "(20,0)(35,0)");
    EXPECT_EQ(descrie(b->forme), QStringList({"polilinie", "dreptunghi"}));
    // Picked on the hole, which nothing cuts: the whole shape goes.
    b = bucati_segment(*p, d.calc(), {p, m, n}, 12, 20);
    ASSERT_TRUE(b);
    EXPECT_EQ(lungime(b->sters), 80);
    EXPECT_TRUE(b->forme.isEmpty());

    // Two cuts 2.5e-7 apart: the remainder between them is too short to keep.
    Desen e;
    auto r = e.adauga(dreptunghi("R", 0, 0, 20, 10));
    auto z = e.adauga(polilinie("Z", {{5, -1, 0}, {5.00000025, 1, 0}, {5.0000005, -1, 0}}, false));
    b = bucati_segment(*r, e.calc(), {r, z}, 15, 11);
    ASSERT_TRUE(b);
    EXPECT_NEAR(lungime(b->sters), 60, 1e-6);
    EXPECT_TRUE(b->forme.isEmpty());
}

TEST(BucatiSegment, FaraRezultat) {
    Desen d;
    auto t = d.adauga(forma("T", "text", {{"x", "0"}, {"y", "0"}, {"h", "5"}}));
    auto p = d.adauga(polilinie("P", {{3, 3, 0}}, false));
    auto l = d.adauga(linie("L", 0, 0, 10, 0));
    for (const auto& f : {t, p})
        EXPECT_FALSE(bucati_segment(*f, d.calc(), {t, p, l}, 1, 1)) << f->tip.toStdString();
}

TEST(BucatiSegment, DoarTaietoriiDinPreajma) {
    // Far shapes are passed too; the cuts are those of the near ones, among
    // them a later array copy of a shape whose first copy lies far away and
    // an ellipse, replaced by arcs.
    Desen d;
    auto l = d.adauga(linie("L", 0, 0, 100, 0));
    QList<model::FormaPtr> altele{l};
    for (int i = 0; i < 200; ++i)
        altele.append(d.adauga(cerc(QString("C%1").arg(i), 1000 + 30.0 * i, 500, 10)));
    auto e = d.adauga(forma("E", "cerc", {{"cx", "50"}, {"cy", "2"}, {"rx", "20"}, {"ry", "3"}}));
    auto s = d.adauga(cerc("S", -970, 0, 1));
    s->campuri.seteaza("nx", "3");
    s->campuri.seteaza("px", "1000");
    d.c.reset();
    altele.append(e);
    altele.append(s);
    const auto b = bucati_segment(*l, d.calc(), altele, 33, 0.5);
    ASSERT_TRUE(b);
    ASSERT_EQ(b->sters.size(), 2u);
    EXPECT_NEAR(b->sters[0].x, 31, 1e-9);
    // The ellipse crosses at a shallow angle: its arcs' small gap grows along x.
    EXPECT_NEAR(b->sters[1].x, 50 - 20 * std::sqrt(5.0 / 9), 0.1);
    EXPECT_EQ(b->forme.size(), 2);
}

} // namespace
