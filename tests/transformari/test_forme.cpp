/*
 * Applies matrices to drawing records and compares the field texts written back, not just their
 * numeric values. The helpers build a record from texts, derive its evaluated values and points,
 * and hand both to transforma_forma; values of formula fields are supplied by hand because nothing
 * here evaluates formulas. The tests follow the decision taken per kind of shape: stay parametric
 * with rewritten fields, or turn into a polilinie. Generated shapes need one step more, since
 * their evaluated size must agree with the outline of their generator.
 */
#include "formule/formule.h"
#include "geometrie/generatoare.h"
#include "geometrie/geometrie.h"
#include "model/model.h"
#include "transformari/transformari.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

using namespace transformari;
using model::Forma;
using model::FormaPtr;

namespace {

constexpr double PI = std::numbers::pi;

model::Campuri campuri(std::initializer_list<std::pair<const char*, const char*>> l) {
    model::Campuri c;
    for (const auto& [k, v] : l)
        c.seteaza(QString::fromUtf8(k), QString::fromUtf8(v));
    return c;
}

// The evaluated values of a record whose fields are plain numbers; a formula
// field takes its value from `formule_val`.
ValoriEvaluate evaluat(const Forma& f, const ValoriEvaluate& formule_val = {}) {
    // Starting from formula_val gives the supplied values priority over the parsed texts. With x =
    // "a + 1" and {x: 4} the result holds 4; a formula without a supplied value has no entry at
    // all.
    ValoriEvaluate v = formule_val;
    for (const auto& [k, t] : f.campuri) {
        bool ok = false;
        const double x = t.toDouble(&ok);
        if (ok && !v.contains(k)) v.insert(k, x);
    }
    // A dimension's orientation is not among its fields, so it is added under "o" as a number: h =
    // 0, v = 1, a = 2, anything else 3.
    if (f.tip == QLatin1String("cota")) {
        const QString o = f.orient;
        v.insert(QStringLiteral("o"), o == "h" ? 0 : o == "v" ? 1 : o == "a" ? 2 : 3);
    }
    return v;
}

// A shape's evaluated points: its stored point texts as numbers.
Varfuri puncte_din(const PuncteText& p) {
    Varfuri r;
    // A point needs at least three texts: x, y and bulge. Further entries such as a corner radius
    // are not read, and a text that is not a number becomes 0.
    for (const auto& t : p)
        r.push_back({t.at(0).toDouble(), t.at(1).toDouble(), t.at(2).toDouble()});
    return r;
}

std::vector<Varfuri> inele_din(const Forma& f) {
    std::vector<Varfuri> r;
    for (const auto& i : f.inele)
        r.push_back(puncte_din(i));
    return r;
}

// Runs the whole path on a record: fields as a dict, evaluated values, then outline and rings read
// from the stored texts. The source record stays unchanged, so a test can compare it with the
// result.
FormaPtr transforma(const Forma& f, const Matrice& m, const ValoriEvaluate& formule_val = {}) {
    return transforma_forma(f.to_dict(), evaluat(f, formule_val), puncte_din(f.puncte),
                            inele_din(f), m);
}

// Returns the stored text, so an expectation such as "8.6603" also pins down how numbers are
// rounded and printed.
QString camp(const FormaPtr& f, const char* k) {
    return f->campuri.valoare(QString::fromUtf8(k));
}

Forma dreptunghi(std::initializer_list<std::pair<const char*, const char*>> l) {
    return Forma(QStringLiteral("D1"), QStringLiteral("dreptunghi"), QStringLiteral("CONTUR"),
                 campuri(l));
}

// Keeps a record together with values that cannot be derived from its texts alone, because the
// size comes from the outline.
struct Generata {
    Forma f;
    ValoriEvaluate val;
};

// A generated shape as the editor adds it (size fields "0"), with the values
// the calculation pass gives it: its size taken from its outline's box.
Generata generata(const QString& fel,
                  std::initializer_list<std::pair<const char*, const char*>> l) {
    Forma f(QStringLiteral("P1"), QStringLiteral("polilinie"), QStringLiteral("CONTUR"), campuri(l),
            fel);
    f.inchisa = true;
    ValoriEvaluate v = evaluat(f);
    const auto c = generatoare::varfuri(fel, v);
    // The extreme start values are replaced by the first vertex. An outline without vertices would
    // leave a width of -2e300, so callers must pass parameters the generator accepts.
    double st = 1e300, jos = 1e300, dr = -1e300, sus = -1e300;
    for (const auto& q : c.puncte) {
        st = std::min(st, q.x);
        dr = std::max(dr, q.x);
        jos = std::min(jos, q.y);
        sus = std::max(sus, q.y);
    }
    // The size goes into the values alone; the record's own w and h texts are left as they were.
    // Tests that change rot or n must therefore adjust the values, not the fields.
    v[QStringLiteral("w")] = dr - st;
    v[QStringLiteral("h")] = sus - jos;
    return {f, v};
}

} // namespace

TEST(TransformaForma, IdentitateaPastreazaTotRestulPierdeCotele) {
    Forma f = dreptunghi({{"x", "a + 1"}, {"y", "0"}, {"w", "10"}, {"h", "5"}});
    // A linked dimension and a fixed field are set so that their survival under the identity, and
    // their loss under a real move, can be seen.
    f.cote.seteaza(QStringLiteral("st"),
                   {QStringLiteral("D2"), QStringLiteral("dr"), QStringLiteral("3")});
    f.fixe = QStringList{QStringLiteral("x")};
    const ValoriEvaluate formula{{QStringLiteral("x"), 4.0}};

    const auto id = transforma(f, IDENTITATE, formula);
    // The cast limits the comparison to the DateForma part. The formula "a + 1" must come back as
    // text; a 4 in its place would fail here.
    EXPECT_TRUE(static_cast<const model::DateForma&>(*id) == f);
    EXPECT_TRUE(
        static_cast<const model::DateForma&>(*transforma(f, translatie(1e-10, 0), formula)) == f);

    // The limit for "no move" lies between 1e-10, accepted above, and 1e-9, which already counts
    // as a move. The negative shift checks that the size of the step matters and not its sign.
    for (const Matrice& m : {translatie(1e-9, 0), translatie(0, -1e-9)}) {
        const auto t = transforma(f, m, formula);
        EXPECT_TRUE(t->cote.empty());
        EXPECT_TRUE(t->fixe.isEmpty());
    }

    // A whole number of turns gives the record back whatever the centre.
    for (double u : {0.0, 360.0, -720.0}) {
        // A rectangle has no stored points or rings, so empty lists are enough here.
        const auto r = roteste_forma(f.to_dict(), evaluat(f, formula), {}, {}, u, 7, 9);
        EXPECT_TRUE(static_cast<const model::DateForma&>(*r) == f) << u;
    }
    const auto r90 = roteste_forma(f.to_dict(), evaluat(f, formula), {}, {}, 90, 0, 0);
    EXPECT_TRUE(r90->cote.empty());
    EXPECT_TRUE(r90->fixe.isEmpty());
}

TEST(TransformaForma, TranslatiaScrieNumerePastreazaRestulFormulelor) {
    const Forma d = dreptunghi({{"x", "a"}, {"y", "2"}, {"w", "b * 2"}, {"h", "5"}, {"r", "q"}});
    const auto t = transforma(
        d, translatie(10, -1),
        {{QStringLiteral("x"), 1.0}, {QStringLiteral("w"), 6.0}, {QStringLiteral("r"), 1.0}});
    // The evaluated 1 plus the shift of 10 replaces the formula "a".
    EXPECT_EQ(camp(t, "x"), "11");
    EXPECT_EQ(camp(t, "y"), "1");
    // The width is written as a number even though a shift does not change it. The radius, in
    // contrast, keeps its formula "q".
    EXPECT_EQ(camp(t, "w"), "6");
    EXPECT_EQ(camp(t, "h"), "5");
    EXPECT_EQ(camp(t, "r"), "q");
    EXPECT_EQ(t->tip, "dreptunghi");

    Forma c(QStringLiteral("C1"), QStringLiteral("cerc"), QStringLiteral("CONTUR"),
            campuri({{"cx", "k"}, {"cy", "3"}, {"r", "raza + 1"}, {"nx", "n"}}));
    // For a circle just the centre is rewritten: 2 + 0.5 and 3 + 0.25. The radius keeps its
    // formula although a value was supplied, and nx passes through without having one.
    const auto tc = transforma(c, translatie(0.5, 0.25),
                               {{QStringLiteral("cx"), 2.0}, {QStringLiteral("r"), 4.0}});
    EXPECT_EQ(camp(tc, "cx"), "2.5");
    EXPECT_EQ(camp(tc, "cy"), "3.25");
    EXPECT_EQ(camp(tc, "r"), "raza + 1");
    EXPECT_EQ(camp(tc, "nx"), "n");
}

TEST(TransformaForma, DreptunghiLaSferturiMutaRazeleColturilor) {
    const Forma d = dreptunghi({{"x", "0"},
                                {"y", "0"},
                                {"w", "100"},
                                {"h", "40"},
                                {"r1", "1"},
                                {"r2", "2"},
                                {"r3", "3"},
                                {"r4", "4"}});
    const auto t = transforma(d, rotatie(90, 0, 0));
    EXPECT_EQ(t->tip, "dreptunghi");
    // The turn sends (x, y) to (-y, x), so the 100 x 40 box covers x from -40 to 0 and y from 0 to
    // 100. Its lower left corner gives the new x and y, and the two sizes trade places.
    EXPECT_EQ(camp(t, "x"), "-40");
    EXPECT_EQ(camp(t, "y"), "0");
    EXPECT_EQ(camp(t, "w"), "40");
    EXPECT_EQ(camp(t, "h"), "100");
    // Corners are numbered counterclockwise, so a quarter turn passes each radius on to the next
    // number: old r4 becomes r1, old r1 becomes r2.
    EXPECT_EQ(camp(t, "r1"), "4");
    EXPECT_EQ(camp(t, "r2"), "1");
    EXPECT_EQ(camp(t, "r3"), "2");
    EXPECT_EQ(camp(t, "r4"), "3");

    // The axis x = 50 runs through the middle of the box, so position and size stay and just the
    // radii swap, 1 with 2 and 3 with 4.
    const auto o = transforma(d, oglinda(true, 50, 0));
    EXPECT_EQ(camp(o, "x"), "0");
    EXPECT_EQ(camp(o, "w"), "100");
    EXPECT_EQ(camp(o, "r1"), "2");
    EXPECT_EQ(camp(o, "r2"), "1");
    EXPECT_EQ(camp(o, "r3"), "4");
    EXPECT_EQ(camp(o, "r4"), "3");

    // A missing per-corner field took the common radius and is written out.
    const Forma p =
        dreptunghi({{"x", "0"}, {"y", "0"}, {"w", "10"}, {"h", "10"}, {"r", "2"}, {"r3", "1"}});
    // The effective radii are 2, 2, 1, 2. Half a turn moves them on by two corners, which brings
    // the 1 from r3 to r1.
    const auto tp = transforma(p, rotatie(180, 5, 5));
    EXPECT_EQ(camp(tp, "r1"), "1");
    EXPECT_EQ(camp(tp, "r2"), "2");
    EXPECT_EQ(camp(tp, "r3"), "2");
    EXPECT_EQ(camp(tp, "r4"), "2");
    EXPECT_EQ(camp(tp, "r"), "2");

    // Only the common radius: it stays, no per-corner fields appear.
    const Forma c = dreptunghi({{"x", "0"}, {"y", "0"}, {"w", "10"}, {"h", "4"}, {"r", "raza"}});
    const auto tc = transforma(c, rotatie(-90, 0, 0), {{QStringLiteral("r"), 1.0}});
    EXPECT_EQ(camp(tc, "r"), "raza");
    for (const char* k : {"r1", "r2", "r3", "r4"})
        EXPECT_FALSE(tc->campuri.contine(k)) << k;
    // This turn sends (x, y) to (y, -x): the 10 x 4 box then covers x from 0 to 4 and y from -10
    // to 0.
    EXPECT_EQ(camp(tc, "x"), "0");
    EXPECT_EQ(camp(tc, "y"), "-10");
    EXPECT_EQ(camp(tc, "w"), "4");
}

TEST(TransformaForma, DreptunghiLaAltUnghiDevinePolilinie) {
    // A bulge is the tangent of a quarter of the arc's angle. A rounded right-angled corner is a
    // 90 degree arc, hence tan(22.5 degrees), about 0.4142.
    const double b = std::tan(PI / 8);
    struct Caz {
        const char* nume;
        Forma d;
        Matrice m;
        size_t varfuri;
        double bulge;
    };
    // A sharp rectangle gives 4 vertices and each rounded corner adds one, because its arc needs a
    // start and an end: 4 + 4 = 8, or 4 + 1 = 5 for a single corner. A mirror reverses the sense
    // of the arcs, so the expected bulge changes sign.
    const Caz cazuri[] = {
        {"ascutit", dreptunghi({{"x", "0"}, {"y", "0"}, {"w", "20"}, {"h", "10"}}),
         rotatie(30, 0, 0), 4, 0},
        {"rotunjit", dreptunghi({{"x", "0"}, {"y", "0"}, {"w", "20"}, {"h", "10"}, {"r", "2"}}),
         rotatie(30, 0, 0), 8, b},
        {"rotunjit oglindit",
         dreptunghi({{"x", "0"}, {"y", "0"}, {"w", "20"}, {"h", "10"}, {"r", "2"}}),
         compune(rotatie(30, 0, 0), oglinda(true, 0, 0)), 8, -b},
        {"un colt", dreptunghi({{"x", "0"}, {"y", "0"}, {"w", "20"}, {"h", "10"}, {"r2", "3"}}),
         rotatie(10, 0, 0), 5, b},
    };
    for (const auto& c : cazuri) {
        SCOPED_TRACE(c.nume);
        Forma d = c.d;
        // The link is there to show that it does not survive the change into a polyline.
        d.cote.seteaza(QStringLiteral("st"), {QStringLiteral("X"), {}, {}});
        const auto p = transforma(d, c.m);
        EXPECT_EQ(p->tip, "polilinie");
        EXPECT_TRUE(p->inchisa);
        EXPECT_TRUE(p->cote.empty());
        ASSERT_EQ(size_t(p->puncte.size()), c.varfuri);
        int arce = 0;
        for (const auto& q : p->puncte)
            if (q.at(2) != "0") {
                ++arce;
                EXPECT_NEAR(q.at(2).toDouble(), c.bulge, 1e-4);
            }
        // Subtracting the four corners from the vertex count leaves one arc per rounded corner: 8
        // - 4 = 4, 5 - 4 = 1.
        EXPECT_EQ(arce, c.bulge == 0 ? 0 : int(c.varfuri) - 4);
    }
}

TEST(TransformaForma, PozaSeRotunjesteLaSferturi) {
    struct Caz {
        double unghi;
        int img_rot;
    };
    // A rectangle with an image stays a rectangle, so the angle is rounded to quarter turns and
    // kept modulo 4. Ties go to the even count: 45 / 90 = 0.5 gives 0 and 135 / 90 = 1.5 gives 2.
    // A turn of -90 is stored as 3.
    for (const Caz c :
         {Caz{30, 0}, Caz{45, 0}, Caz{135, 2}, Caz{-135, 2}, Caz{90, 1}, Caz{-90, 3}}) {
        SCOPED_TRACE(c.unghi);
        Forma d = dreptunghi({{"x", "0"}, {"y", "0"}, {"w", "20"}, {"h", "10"}});
        d.imagine = QStringLiteral("I1");
        const auto p = transforma(d, rotatie(c.unghi, 0, 0));
        EXPECT_EQ(p->tip, "dreptunghi");
        EXPECT_EQ(p->imagine, "I1");
        EXPECT_EQ(p->img_rot, c.img_rot);
        EXPECT_FALSE(p->img_ogl);
        // The centre follows the full rotation; the sizes follow the snapped quarter turns.
        const double t = c.unghi * PI / 180;
        // The unrotated centre is (10, 5). At 30 degrees it moves to about (6.1603, 9.3301), and
        // with the size still 20 x 10 the corner lands at (-3.8397, 4.3301).
        const double mx = 10 * std::cos(t) - 5 * std::sin(t),
                     my = 10 * std::sin(t) + 5 * std::cos(t);
        // An odd number of quarter turns lays the box on its side, so width and height trade
        // places.
        const bool culcat = c.img_rot % 2 == 1;
        const double w = culcat ? 10 : 20, h = culcat ? 20 : 10;
        EXPECT_NEAR(camp(p, "x").toDouble(), mx - w / 2, 1e-4);
        EXPECT_NEAR(camp(p, "y").toDouble(), my - h / 2, 1e-4);
        EXPECT_EQ(camp(p, "w").toDouble(), w);
        EXPECT_EQ(camp(p, "h").toDouble(), h);
    }
    Forma d = dreptunghi({{"x", "0"}, {"y", "0"}, {"w", "20"}, {"h", "10"}});
    d.imagine = QStringLiteral("I1");
    d.img_rot = 1;
    const auto o = transforma(d, oglinda(true, 0, 0));
    // A mirror reverses the sense of the stored turn: 1 becomes -1, which is 3 modulo 4.
    EXPECT_EQ(o->img_rot, 3);
    EXPECT_TRUE(o->img_ogl);
}

TEST(TransformaForma, ArcCercSiLinie) {
    Forma a(QStringLiteral("A1"), QStringLiteral("arc"), QStringLiteral("CONTUR"),
            campuri({{"cx", "10"}, {"cy", "0"}, {"r", "5"}, {"a1", "0"}, {"a2", "90"}}));
    // Mirroring left to right sends an angle t to 180 - t, which reverses the sweep. The ends are
    // therefore exchanged: a1 = 180 - 90 = 90 and a2 = 180 - 0 = 180. Without the exchange the arc
    // would cover the other 270 degrees.
    const auto o = transforma(a, oglinda(true, 0, 0));
    EXPECT_EQ(camp(o, "cx"), "-10");
    EXPECT_EQ(camp(o, "a1"), "90");
    EXPECT_EQ(camp(o, "a2"), "180");
    // A matrix for 300 degrees equals the one for -60, and the turn is added in that form: 0 - 60
    // = -60, 90 - 60 = 30.
    const auto r = transforma(a, rotatie(300, 0, 0));
    EXPECT_EQ(camp(r, "a1"), "-60"); // never reduced to a range
    EXPECT_EQ(camp(r, "a2"), "30");

    Forma l(QStringLiteral("L1"), QStringLiteral("linie"), QStringLiteral("CONTUR"),
            campuri({{"x1", "1"}, {"y1", "2"}, {"x2", "u"}, {"y2", "4"}}));
    // Both ends go through (x, y) to (-y, x): (1, 2) to (-2, 1) and (3, 4) to (-4, 3). The formula
    // "u" gives way to a number because its coordinate moved.
    const auto tl = transforma(l, rotatie(90, 0, 0), {{QStringLiteral("x2"), 3.0}});
    EXPECT_EQ(camp(tl, "x1"), "-2");
    EXPECT_EQ(camp(tl, "y1"), "1");
    EXPECT_EQ(camp(tl, "x2"), "-4");
    EXPECT_EQ(camp(tl, "y2"), "3");
}

TEST(TransformaForma, TextFaraOglindaAdunaUnghiul) {
    Forma t(QStringLiteral("T1"), QStringLiteral("text"), QStringLiteral("CONTUR"),
            campuri({{"x", "1"}, {"y", "0"}, {"h", "5"}, {"a", "350"}}));
    t.text = QStringLiteral("abc");
    const auto r = transforma(t, rotatie(20, 0, 0));
    // The sum 350 + 20 is kept as 370 and not wrapped to 10.
    EXPECT_EQ(camp(r, "a"), "370");
    EXPECT_EQ(camp(r, "h"), "5");
    EXPECT_EQ(r->text, "abc");
}

TEST(TransformaForma, TextOglinditCitesteTotDeLaStangaLaDreapta) {
    struct Caz {
        const char* nume;
        const char* a;
        Matrice m;
        const char* a_nou;
    };
    // The letters are not mirrored, so the angle takes up the rotation part of the matrix: 30 + 40
    // = 70. A text that would read from right to left gets half a turn more, as 170 + 180 = 350,
    // while 90 stays as it is.
    const Caz cazuri[] = {
        {"0 stanga-dreapta", "0", oglinda(true, 0, 0), "0"},
        {"170 stanga-dreapta", "170", oglinda(true, 0, 0), "350"},
        {"0 sus-jos", "0", oglinda(false, 0, 0), "0"},
        {"90 stanga-dreapta", "90", oglinda(true, 3, 0), "90"},
        {"30 oglinda si rotatie", "30", compune(rotatie(40, 0, 0), oglinda(true, 0, 0)), "70"},
    };
    for (const auto& c : cazuri) {
        SCOPED_TRACE(c.nume);
        Forma t(QStringLiteral("T1"), QStringLiteral("text"), QStringLiteral("CONTUR"),
                campuri({{"x", "10"}, {"y", "5"}, {"h", "4"}, {"a", c.a}}));
        t.text = QStringLiteral("Quilvane");
        const auto o = transforma(t, c.m);
        EXPECT_EQ(camp(o, "a"), c.a_nou);
        EXPECT_EQ(o->text, "Quilvane");
        EXPECT_EQ(camp(o, "h"), "4");
        // The new box centre is the mirrored old one.
        auto centru = [](const Forma& f) {
            // The mean of the four corners is the centre at any text angle. The anchor x, y would
            // not do for this check, because it has to shift when the reading direction is kept.
            const auto k = geometrie::text_cutie(evaluat(f), f.text, f.font);
            return std::pair{(k[0].x + k[1].x + k[2].x + k[3].x) / 4,
                             (k[0].y + k[1].y + k[2].y + k[3].y) / 4};
        };
        const auto [mx, my] = centru(t);
        // The old centre goes through the full matrix, mirror included. The small tolerance below
        // leaves room for the rounding of the written fields.
        const auto [ex, ey] = aplica(c.m, mx, my);
        const auto [nx, ny] = centru(*o);
        EXPECT_NEAR(nx, ex, 1e-3);
        EXPECT_NEAR(ny, ey, 1e-3);
    }
}

TEST(TransformaForma, PolilinieOglinditaSiDatelColturilor) {
    Forma p(QStringLiteral("P1"), QStringLiteral("polilinie"), QStringLiteral("CONTUR"),
            campuri({{"x", "10"}, {"y", "20"}, {"w", "0"}, {"h", "0"}, {"nx", "n"}}));
    p.inchisa = true;
    // A point's texts are x, y, bulge, corner radius, corner kind and node kind, with the trailing
    // ones optional. The four points differ in length so that each variant is covered.
    p.puncte = {{"0", "0", "0.5", "2", "rotunjire"},
                {"10", "0", "1000000"},
                {"10", "5", "-1000000"},
                {"0", "5", "0", "", "", "neted"}};
    // The ring checks that inner outlines go through the same change of bulge sign as the outer
    // one.
    p.inele = {{{"2", "1", "1"}, {"4", "1", "1"}}};
    const auto o = transforma(p, oglinda(true, 0, 0));
    EXPECT_EQ(o->tip, "polilinie");
    ASSERT_EQ(o->puncte.size(), 4);
    // Bulges change sign, Bezier markers included; corner radius and kind
    // follow their point, the node kind does not.
    const QStringList bulge = {"-0.5", "-1000000", "1000000", "0"};
    // The last point keeps two empty texts for radius and kind; just its sixth entry is dropped.
    const PuncteText extra = {{"2", "rotunjire"}, {}, {}, {"", ""}};
    // Points are stored relative to x, y, and a mirror may move that origin to another vertex.
    // Adding the two makes the comparison independent of the chosen origin.
    const double x0 = camp(o, "x").toDouble(), y0 = camp(o, "y").toDouble();
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        const auto& q = o->puncte[i];
        EXPECT_EQ(q.at(2), bulge[i]);
        EXPECT_EQ(q.mid(3), extra[i]);
        // Drawing coordinates of the point: mirrored about x = 0.
        EXPECT_NEAR(x0 + q.at(0).toDouble(), -(10 + p.puncte[i].at(0).toDouble()), 1e-4);
        EXPECT_NEAR(y0 + q.at(1).toDouble(), 20 + p.puncte[i].at(1).toDouble(), 1e-4);
    }
    EXPECT_EQ(camp(o, "nx"), "n");
    ASSERT_EQ(o->inele.size(), 1);
    EXPECT_EQ(o->inele[0][0].at(2), "-1");

    // Evaluated points that no longer match the stored ones drop the corner data.
    Varfuri trei = {{0, 0, 0}, {10, 0, 0}, {10, 5, 0}};
    // Three evaluated points against four stored ones cannot be paired by index, so a radius could
    // end up on the wrong corner.
    const auto t = transforma_forma(p.to_dict(), evaluat(p), trei, {}, translatie(1, 1));
    ASSERT_EQ(t->puncte.size(), 3);
    for (const auto& q : t->puncte)
        EXPECT_EQ(q.size(), 3);
}

TEST(PoliliniaDin, CampuriDinCutieSiPuncteRelative) {
    Forma f(QStringLiteral("D9"), QStringLiteral("dreptunghi"), QStringLiteral("L2"),
            campuri({{"x", "0"}, {"nx", "a"}, {"ny", "2"}, {"px", "b + 1"}, {"py", "5"}}));
    f.culoare = QStringLiteral("#ff0000");
    f.grup = QStringLiteral("G1");
    f.opacitate = 0.5;
    f.cote.seteaza(QStringLiteral("st"), {QStringLiteral("X"), {}, {}});
    // The points span x from 10 to 30 and y from 20 to 25, which gives the origin (10, 20) and the
    // size 20 x 5. The points are then stored relative to that origin, so (30, 25) becomes (20,
    // 5). The old x = "0" is overwritten.
    const auto p = _polilinie_din(f, {{10, 20, 0}, {30, 20, 0}, {30, 25, 0}}, false, {});
    EXPECT_EQ(p->nume, "D9");
    EXPECT_EQ(p->tip, "polilinie");
    EXPECT_EQ(p->layer, "L2");
    EXPECT_FALSE(p->inchisa);
    EXPECT_EQ(camp(p, "x"), "10");
    EXPECT_EQ(camp(p, "y"), "20");
    EXPECT_EQ(camp(p, "w"), "20");
    EXPECT_EQ(camp(p, "h"), "5");
    EXPECT_EQ(p->puncte, (PuncteText{{"0", "0", "0"}, {"20", "0", "0"}, {"20", "5", "0"}}));
    // These four fields are copied as texts, formulas included, since the box does not determine
    // them.
    EXPECT_EQ(camp(p, "nx"), "a");
    EXPECT_EQ(camp(p, "ny"), "2");
    EXPECT_EQ(camp(p, "px"), "b + 1");
    EXPECT_EQ(camp(p, "py"), "5");
    EXPECT_EQ(p->culoare, "#ff0000");
    EXPECT_EQ(p->grup, "G1");
    EXPECT_EQ(p->opacitate, 0.5);
    // Style, layer and group are carried over, but the linked dimensions are not.
    EXPECT_TRUE(p->cote.empty());
}

TEST(RotesteGenerata, UnghiulSeAdaugaLaRot) {
    struct Caz {
        const char* rot;
        double unghi;
        const char* asteptat;
    };
    // A plain number is added up and rounded to four decimals, even for an angle of 0. A formula
    // cannot be added up, so the angle is appended as text with its sign, which gives "a + -30".
    const Caz cazuri[] = {
        {"30", 45, "75"},           {"a", 45, "a + 45"}, {"a", -30, "a + -30"},
        {"12.34567", 0, "12.3457"}, {"a", 0, "a + 0"},
    };
    for (const auto& c : cazuri) {
        SCOPED_TRACE(c.asteptat);
        auto [f, v] =
            generata(QStringLiteral("poligon"), {{"n", "6"}, {"r", "10"}, {"rot", c.rot}});
        v[QStringLiteral("rot")] = 30; // the formula's value; the outline box is the same
        auto g = generata(QStringLiteral("poligon"), {{"n", "6"}, {"r", "10"}, {"rot", "30"}});
        // The size has to belong to rot = 30, the value set above. With a size taken at another
        // angle the comparison with the generator's outline could fail and the call would refuse
        // the shape.
        v[QStringLiteral("w")] = g.val.value("w");
        v[QStringLiteral("h")] = g.val.value("h");
        const Matrice m = rotatie(c.unghi, 0, 0);
        // The record is edited in place, and the return value tells whether that was possible. The
        // angle and the point mapping are separate arguments and have to describe the same move.
        ASSERT_TRUE(
            _roteste_generata(f, v, c.unghi, [&](double x, double y) { return aplica(m, x, y); }));
        EXPECT_EQ(f.campuri.valoare("rot"), c.asteptat);
    }

    // Without a rot entry the angle itself is written.
    auto [f, v] = generata(QStringLiteral("stea"), {{"n", "5"}});
    // The entry is removed from the texts and from the values, so there is nothing to add to and
    // the result is "15", not a sum.
    f.campuri.sterge(QStringLiteral("rot"));
    v.remove(QStringLiteral("rot"));
    ASSERT_TRUE(_roteste_generata(f, v, 15, [](double x, double y) { return std::pair{x, y}; }));
    EXPECT_EQ(f.campuri.valoare("rot"), "15");
}

TEST(RotesteGenerata, MarimeaTrebuieSaSePotriveasca) {
    auto [f, v] =
        generata(QStringLiteral("poligon"), {{"n", "5"}, {"r", "10"}, {"x", "3"}, {"y", "4"}});
    // With the identity as mapping, acceptance depends on the size and the generator, not on where
    // the shape goes.
    const auto id = [](double x, double y) { return std::pair{x, y}; };
    {
        Forma g = f;
        ValoriEvaluate u = v;
        // exactly at the tolerance still passes
        const double w = u.value("w");
        // The sum w + 1e-6 is rounded to a double, so taking w away again can give slightly more
        // than 1e-6. The loop steps down one representable value at a time until the difference is
        // within the limit.
        double la_limita = w + 1e-6;
        while (la_limita - w > 1e-6)
            la_limita = std::nextafter(la_limita, 0.0);
        u[QStringLiteral("w")] = la_limita;
        EXPECT_TRUE(_roteste_generata(g, u, 0, id));
    }
    for (const char* k : {"w", "h"}) {
        Forma g = f;
        ValoriEvaluate u = v;
        // Twice the tolerance on a single side must be enough for a refusal, so width and height
        // are tried separately.
        u[QString::fromUtf8(k)] += 2e-6;
        EXPECT_FALSE(_roteste_generata(g, u, 10, id)) << k;
        // A refusal must leave the record untouched, because the caller still needs the original
        // to build the polyline.
        EXPECT_TRUE(static_cast<const model::DateForma&>(g) == f);
    }
    // A generator that refuses its values leaves the shape for the polyline path.
    Forma g = f;
    ValoriEvaluate u = v;
    u[QStringLiteral("n")] = 2;
    EXPECT_FALSE(_roteste_generata(g, u, 10, id));

    // Under a pure translation x and y move with it.
    Forma t = f;
    const Matrice m = translatie(5, -2);
    ASSERT_TRUE(_roteste_generata(t, v, 0, [&](double x, double y) { return aplica(m, x, y); }));
    // The origin moves by the matrix: 3 + 5 = 8 and 4 - 2 = 2. The size text stays "0" although
    // the evaluated width is larger, since the size follows from the generator.
    EXPECT_EQ(t.campuri.valoare("x"), "8");
    EXPECT_EQ(t.campuri.valoare("y"), "2");
    EXPECT_EQ(t.campuri.valoare("w"), "0");
}

TEST(TransformaForma, GenerataOglinditaDevinePolilinie) {
    auto [f, v] = generata(QStringLiteral("stea"), {{"n", "3"}, {"r", "10"}, {"ri", "4"}});
    const auto c = generatoare::varfuri(QStringLiteral("stea"), v);
    Varfuri placat; // the calculation pass places the outline at (x, y)
    double st = 1e300, jos = 1e300;
    // The lowest x and y are found first and then subtracted, which puts the corner of the
    // outline's box at (0, 0). Bulges do not depend on position and are copied.
    for (const auto& q : c.puncte)
        st = std::min(st, q.x), jos = std::min(jos, q.y);
    for (const auto& q : c.puncte)
        placat.push_back({q.x - st, q.y - jos, q.b});
    const auto o = transforma_forma(f.to_dict(), v, placat, {}, oglinda(true, 0, 0));
    // The mirrored star loses its generator together with the parameter ri. What remains is the
    // plain outline, with an outer and an inner vertex per point of the star: 2 * 3 = 6.
    EXPECT_EQ(o->tip, "polilinie");
    EXPECT_FALSE(o->gen.has_value());
    EXPECT_FALSE(o->campuri.contine("ri"));
    ASSERT_EQ(o->puncte.size(), 6);
    // The same input under a plain rotation stays generated, and the turn shows up in rot.
    const auto r = transforma_forma(f.to_dict(), v, placat, {}, rotatie(90, 0, 0));
    EXPECT_EQ(r->gen, "stea");
    EXPECT_EQ(r->campuri.valoare("rot"), "90");
}

TEST(RotesteCota, OrizontalaSiAliniata) {
    struct Caz {
        const char* nume;
        const char* orient;
        Matrice m;
        const char* x2;
        const char* y2;
        const char* d;
        const char* orient_nou;
    };
    // For h the offset d runs along y, for v along x. The first line lies at y = 5: a quarter turn
    // takes it to x = -5, hence v with -5, and half a turn to y = -5. At 30 degrees it fits
    // neither axis and becomes aligned, with d measured at right angles to the measured line.
    const Caz cazuri[] = {
        {"90", "h", rotatie(90, 0, 0), "0", "10", "-5", "v"},
        {"180", "h", rotatie(180, 0, 0), "-10", "0", "-5", "h"},
        {"30", "h", rotatie(30, 0, 0), "8.6603", "5", "5", "a"},
        {"sus-jos", "h", oglinda(false, 0, 0), "10", "0", "-5", "h"},
        {"stanga-dreapta", "h", oglinda(true, 0, 0), "-10", "0", "5", "h"},
        {"vertical 90", "v", rotatie(90, 0, 0), "0", "10", "5", "h"},
    };
    for (const auto& c : cazuri) {
        SCOPED_TRACE(c.nume);
        Forma f(QStringLiteral("Q1"), QStringLiteral("cota"), QStringLiteral("CONTUR"),
                campuri({{"x1", "0"}, {"y1", "0"}, {"x2", "10"}, {"y2", "0"}, {"d", "5"}}));
        f.orient = QString::fromUtf8(c.orient);
        const auto t = transforma(f, c.m);
        EXPECT_EQ(camp(t, "x1"), "0");
        EXPECT_EQ(camp(t, "y1"), "0");
        EXPECT_EQ(camp(t, "x2"), c.x2);
        EXPECT_EQ(camp(t, "y2"), c.y2);
        EXPECT_EQ(camp(t, "d"), c.d);
        EXPECT_EQ(t->orient, c.orient_nou);
    }
    Forma a(QStringLiteral("Q2"), QStringLiteral("cota"), QStringLiteral("CONTUR"),
            campuri({{"x1", "0"}, {"y1", "0"}, {"x2", "10"}, {"y2", "10"}, {"d", "2"}}));
    a.orient = QStringLiteral("a");
    // For an aligned dimension the sign of d gives the side of the line from point 1 to point 2. A
    // mirror exchanges the sides, so 2 becomes -2.
    const auto t = transforma(a, oglinda(true, 0, 0));
    EXPECT_EQ(t->orient, "a");
    EXPECT_EQ(camp(t, "d"), "-2");
}

TEST(RotesteCota, UnghiularaSchimbaPunctele2Si3LaOglindire) {
    Forma u(QStringLiteral("Q3"), QStringLiteral("cota"), QStringLiteral("CONTUR"),
            campuri({{"x1", "0"},
                     {"y1", "0"},
                     {"x2", "10"},
                     {"y2", "0"},
                     {"x3", "0"},
                     {"y3", "10"},
                     {"d", "7"}}));
    u.orient = QStringLiteral("u");
    // The mirror sends (10, 0) to (-10, 0) and leaves (0, 10) in place. Exchanging points 2 and 3
    // keeps the angle running counterclockwise, from 90 to 180 degrees. The distance d is not
    // signed by side here and stays 7.
    const auto o = transforma(u, oglinda(true, 0, 0));
    EXPECT_EQ(camp(o, "x2"), "0");
    EXPECT_EQ(camp(o, "y2"), "10");
    EXPECT_EQ(camp(o, "x3"), "-10");
    EXPECT_EQ(camp(o, "y3"), "0");
    EXPECT_EQ(camp(o, "d"), "7");
    EXPECT_EQ(o->orient, "u");
    // The rotation reaches the same coordinates without an exchange, because it keeps the sense of
    // the angle.
    const auto r = transforma(u, rotatie(90, 0, 0));
    EXPECT_EQ(camp(r, "x2"), "0");
    EXPECT_EQ(camp(r, "y2"), "10");
    EXPECT_EQ(camp(r, "x3"), "-10");
    EXPECT_EQ(camp(r, "y3"), "0");
}

// Quarter turns and mirrors undone give the record back where the kind stays parametric.
TEST(TransformaForma, DusIntorsLaSferturiDaOriginalul) {
    Forma text(QStringLiteral("T1"), QStringLiteral("text"), QStringLiteral("CONTUR"),
               campuri({{"x", "3"}, {"y", "4"}, {"h", "5"}, {"a", "30"}}));
    text.text = QStringLiteral("xy");
    Forma cota(QStringLiteral("Q1"), QStringLiteral("cota"), QStringLiteral("CONTUR"),
               campuri({{"x1", "1"}, {"y1", "2"}, {"x2", "11"}, {"y2", "2"}, {"d", "5"}}));
    Forma poza = dreptunghi({{"x", "1"}, {"y", "2"}, {"w", "30"}, {"h", "10"}});
    poza.imagine = QStringLiteral("I1");
    poza.img_rot = 1;
    // The four different corner radii would reveal a wrong order after the way back, and r = "k" a
    // formula that was replaced by its value.
    const Forma forme[] = {
        dreptunghi({{"x", "1"},
                    {"y", "2"},
                    {"w", "30"},
                    {"h", "10"},
                    {"r1", "1"},
                    {"r2", "2"},
                    {"r3", "3"},
                    {"r4", "4"},
                    {"r", "k"}}),
        poza,
        Forma(QStringLiteral("C1"), QStringLiteral("cerc"), QStringLiteral("CONTUR"),
              campuri({{"cx", "5"}, {"cy", "-2"}, {"r", "3"}})),
        Forma(QStringLiteral("A1"), QStringLiteral("arc"), QStringLiteral("CONTUR"),
              campuri({{"cx", "5"}, {"cy", "-2"}, {"r", "3"}, {"a1", "10"}, {"a2", "120"}})),
        Forma(QStringLiteral("L1"), QStringLiteral("linie"), QStringLiteral("CONTUR"),
              campuri({{"x1", "1"}, {"y1", "2"}, {"x2", "7"}, {"y2", "-3"}})),
        text,
        cota,
    };
    struct Dus {
        const char* nume;
        Matrice dus, intors;
    };
    // A mirror is its own inverse. The turn of 270 is undone by 90 and not by -270, which works
    // because it is added as -90: a text at 30 goes to -60 and back to 30.
    const Dus drumuri[] = {
        {"90", rotatie(90, 2, 3), rotatie(-90, 2, 3)},
        {"180", rotatie(180, 0, 0), rotatie(-180, 0, 0)},
        {"270", rotatie(270, -4, 1), rotatie(90, -4, 1)},
        {"oglinda", oglinda(true, 6, 0), oglinda(true, 6, 0)},
        {"oglinda sus-jos", oglinda(false, 0, 2), oglinda(false, 0, 2)},
    };
    // This value also takes precedence over the r = "3" of the circle and the arc. The records
    // still come back equal because their radius text is not rewritten.
    const ValoriEvaluate k{{QStringLiteral("r"), 5.0}};
    for (const auto& f : forme)
        for (const auto& d : drumuri) {
            SCOPED_TRACE(testing::Message() << f.tip.toStdString() << " " << d.nume);
            const auto a = transforma(f, d.dus, k);
            // The second step starts from the written texts of the first, so a loss in rounding or
            // printing would show up as a difference.
            const auto b = transforma(*a, d.intors, k);
            const Forma& asteptat = f;
            EXPECT_TRUE(static_cast<const model::DateForma&>(*b) == asteptat)
                << b->to_dict().dump() << "\n"
                << asteptat.to_dict().dump();
        }

    // A generated shape stays generated through quarter turns and back.
    auto [g, v] =
        generata(QStringLiteral("poligon"), {{"n", "6"}, {"r", "10"}, {"x", "3"}, {"y", "4"}});
    // No outline is passed: a generated shape gets it from its parameters, and the values in v
    // already hold the matching size.
    const auto a = transforma_forma(g.to_dict(), v, {}, {}, rotatie(90, 1, 1));
    EXPECT_EQ(a->gen, "poligon");
    ValoriEvaluate va = evaluat(*a);
    auto g2 = generata(QStringLiteral("poligon"), {{"n", "6"}, {"r", "10"}, {"rot", "90"}});
    // A quarter turn exchanges the hexagon's width and height. The size is therefore taken from a
    // fresh hexagon at rot = 90, standing in for the calculation pass; without it the way back
    // would end in a polyline.
    va[QStringLiteral("w")] = g2.val.value("w");
    va[QStringLiteral("h")] = g2.val.value("h");
    const auto b = transforma_forma(a->to_dict(), va, {}, {}, rotatie(-90, 1, 1));
    // Equality with the start covers the position as well as rot: 90 - 90 must be written exactly
    // as the initial angle was.
    EXPECT_TRUE(static_cast<const model::DateForma&>(*b) == g) << b->to_dict().dump();
}
