// Offset contours: parametric rectangles and circles by their formula texts,
// buffered areas against analytic areas and against the circles of their arcs.

#include "ajutor.h"

#include "geometrie/geometrie.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

using namespace ajutor;
using operatii::contur;
using operatii::contur_grup;
using operatii::EroareArgument;

namespace {

const QString DESCHISE = "The outline can only be made on closed shapes.";

// The field texts of a record, in its own order, up to the array fields.
QStringList texte(const model::Forma& f) {
    QStringList out;
    for (const auto& [k, v] : f.campuri) {
        if (k == "nx") break;
        out.append(k + "=" + v);
    }
    return out;
}

// Locked to the wall W at x = 0, so that it no longer stays parametric.
model::FormaPtr blocat(model::FormaPtr f) {
    f->cote.seteaza("st", model::CotaBlocata{"W", QString("st"), QString("0")});
    return f;
}

// Every arc of the records: its circle (centre, radius).
std::vector<geometrie::Cerc> arce(const QList<model::FormaPtr>& forme) {
    std::vector<geometrie::Cerc> out;
    for (const auto& f : forme)
        for (const auto& inel : citeste(*f).inele) {
            const size_t k = inel.varfuri.size();
            for (size_t i = 0; i < k; ++i) {
                const Punct3& a = inel.varfuri[i];
                const Punct3& b = inel.varfuri[(i + 1) % k];
                if (std::abs(a.b) < 1e-12) continue;
                const auto arc = geometrie::_bulge_arc({a.x, a.y}, {b.x, b.y}, a.b);
                out.push_back({arc.cx, arc.cy, arc.r});
            }
        }
    return out;
}

TEST(Contur, TextelParametrice) {
    struct Caz {
        const char* nume;
        model::FormaPtr f;
        double distanta;
        int pasi;
        bool exterior, rotund;
        QStringList astept; // of the last step
        qsizetype numar;
    };
    const auto A = [](double r = 0) { return dreptunghi("A", 0, 0, 30, 20, r); };
    const auto colturi = [] {
        auto f = dreptunghi("A", 0, 0, 30, 20, 0);
        f->campuri.seteaza("r1", "0");
        f->campuri.seteaza("r2", "2");
        f->campuri.seteaza("r3", "0");
        f->campuri.seteaza("r4", "9");
        return f;
    };
    const std::vector<Caz> cazuri{
        {"afara rotund",
         A(),
         5,
         1,
         true,
         true,
         {"x=A.x - 5", "y=A.y - 5", "w=A.w + 10", "h=A.h + 10", "r=A.r + 5"},
         1},
        {"afara drept pe colturi ascutite",
         A(),
         5,
         1,
         true,
         false,
         {"x=A.x - 5", "y=A.y - 5", "w=A.w + 10", "h=A.h + 10", "r=0"},
         1},
        {"afara drept pe colturi rotunjite",
         A(3),
         5,
         1,
         true,
         false,
         {"x=A.x - 5", "y=A.y - 5", "w=A.w + 10", "h=A.h + 10", "r=A.r + 5"},
         1},
        {"inauntru",
         A(3),
         5,
         1,
         false,
         true,
         {"x=A.x + 5", "y=A.y + 5", "w=A.w - 10", "h=A.h - 10", "r=max(A.r - 5, 0)"},
         1},
        {"trei pasi afara",
         A(),
         0.1,
         3,
         true,
         true,
         {"x=A.x - 0.3", "y=A.y - 0.3", "w=A.w + 0.6", "h=A.h + 0.6", "r=A.r + 0.3"},
         3},
        // r4 = 9 is clamped to half the height (10): still rounded.
        {"colturi proprii, drept",
         colturi(),
         5,
         1,
         true,
         false,
         {"x=A.x - 5", "y=A.y - 5", "w=A.w + 10", "h=A.h + 10", "r=0", "r1=0", "r2=A.r2 + 5",
          "r3=0", "r4=A.r4 + 5"},
         1},
        {"colturi proprii, inauntru",
         colturi(),
         2,
         1,
         false,
         false,
         {"x=A.x + 2", "y=A.y + 2", "w=A.w - 4", "h=A.h - 4", "r=max(A.r - 2, 0)",
          "r1=max(A.r1 - 2, 0)", "r2=max(A.r2 - 2, 0)", "r3=max(A.r3 - 2, 0)",
          "r4=max(A.r4 - 2, 0)"},
         1},
        {"cerc afara",
         cerc("A", 0, 0, 10),
         4,
         1,
         true,
         true,
         {"cx=A.cx", "cy=A.cy", "r=A.r + 4"},
         1},
        {"cerc inauntru, doi pasi",
         cerc("A", 0, 0, 10),
         4,
         2,
         false,
         false,
         {"cx=A.cx", "cy=A.cy", "r=A.r - 8"},
         2},
        // Outside steps never end early.
        {"cerc afara, patru pasi",
         cerc("A", 0, 0, 1),
         5,
         4,
         true,
         true,
         {"cx=A.cx", "cy=A.cy", "r=A.r + 20"},
         4},
        {"inauntru nu incape", A(), 10, 1, false, true, {}, 0},
        {"inauntru, al doilea pas nu incape",
         A(),
         5,
         3,
         false,
         true,
         {"x=A.x + 5", "y=A.y + 5", "w=A.w - 10", "h=A.h - 10", "r=max(A.r - 5, 0)"},
         1},
        {"cerc inauntru nu incape", cerc("A", 0, 0, 10), 10, 1, false, true, {}, 0},
    };
    for (const Caz& c : cazuri) {
        SCOPED_TRACE(c.nume);
        Desen d;
        c.f->layer = "L7";
        c.f->culoare = "#123";
        d.adauga(c.f);
        const QList<model::FormaPtr> r =
            contur(*c.f, d.calc(), c.distanta, c.pasi, c.exterior, c.rotund);
        ASSERT_EQ(r.size(), c.numar);
        for (const auto& f : r) {
            EXPECT_EQ(f->tip, c.f->tip);
            EXPECT_TRUE(f->nume.isEmpty());
            EXPECT_EQ(f->layer, "L7");
            EXPECT_EQ(f->culoare, "#123");
            // The array of the source is not carried over.
            EXPECT_EQ(f->campuri.valoare("nx"), "1");
        }
        if (c.numar) {
            EXPECT_EQ(texte(*r.last()), c.astept);
        }
    }
}

TEST(Contur, UrmeazaSursa) {
    Desen d;
    auto a = d.adauga(dreptunghi("A", 0, 0, 30, 20, 2));
    auto c = d.adauga(cerc("C", 100, 0, 10));
    auto ka = contur(*a, d.calc(), 5).first();
    auto kc = contur(*c, d.calc(), 3, 1, false).first();
    ka->nume = "KA";
    kc->nume = "KC";
    d.adauga(ka);
    d.adauga(kc);
    a->campuri.seteaza("w", "50");
    c->campuri.seteaza("r", "20");
    d.c.reset();
    const auto& v = *d.calc().val["KA"];
    EXPECT_DOUBLE_EQ(v["x"], -5);
    EXPECT_DOUBLE_EQ(v["w"], 60);
    EXPECT_DOUBLE_EQ(v["h"], 30);
    EXPECT_DOUBLE_EQ(v["r"], 7);
    EXPECT_DOUBLE_EQ((*d.calc().val["KC"])["r"], 17);
}

TEST(Contur, Refuzuri) {
    Desen d;
    auto l = d.adauga(linie("L", 0, 0, 10, 0));
    auto a = d.adauga(arc("A", 0, 0, 5, 0, 90));
    auto p = d.adauga(polilinie("P", {{0, 0, 0}, {10, 0, 0}, {10, 10, 0}}, false));
    auto t = d.adauga(forma("T", "text", {{"x", "0"}, {"y", "0"}, {"h", "5"}}));
    auto r = d.adauga(dreptunghi("R", 0, 0, 10, 10));
    for (const auto& f : {l, a, p, t}) {
        SCOPED_TRACE(f->tip.toStdString());
        EXPECT_EQ(refuz([&] { contur(*f, d.calc(), 2); }), DESCHISE);
        // No steps: nothing is looked at, so nothing is refused.
        EXPECT_TRUE(contur(*f, d.calc(), 2, 0).isEmpty());
    }
    EXPECT_EQ(refuz([&] { contur_grup({l, a, p, t}, d.calc(), 2); }), DESCHISE);
    EXPECT_EQ(refuz([&] { contur_grup({l, a}, d.calc(), 2, 0); }), DESCHISE);
    EXPECT_EQ(refuz([&] { contur_grup({}, d.calc(), 2); }), DESCHISE);
    // A shape the pass does not hold is not looked at without steps either.
    EXPECT_TRUE(contur(*cerc("X", 0, 0, 1), d.calc(), 2, 0).isEmpty());
    for (double dist : {0.0, -1.0, std::nan(""), HUGE_VAL}) {
        SCOPED_TRACE(dist);
        EXPECT_EQ(refuz([&] { contur(*r, d.calc(), dist); }),
                  "The contour distance must be greater than zero.");
        EXPECT_EQ(refuz([&] { contur_grup({r}, d.calc(), dist); }),
                  "The contour distance must be greater than zero.");
    }
}

// Planar offsets checked against their analytic areas (P the perimeter).
TEST(Contur, AriiAnalitice) {
    const double w = 30, h = 20, dd = 5, r = 10;
    // A convex pentagon with whole-number corners.
    const std::vector<Punct3> penta{{0, 0, 0}, {40, 0, 0}, {50, 30, 0}, {20, 50, 0}, {-10, 30, 0}};
    double A5 = 0, P5 = 0;
    for (size_t i = 0; i < penta.size(); ++i) {
        const Punct3& a = penta[i];
        const Punct3& b = penta[(i + 1) % penta.size()];
        A5 += (a.x * b.y - b.x * a.y) / 2;
        P5 += std::hypot(b.x - a.x, b.y - a.y);
    }
    struct Caz {
        const char* nume;
        model::FormaPtr f;
        bool exterior, rotund;
        double arie;
    };
    const auto cerc_rx = [&] {
        // With an "rx" field a circle is buffered, not parametric.
        return forma("F", "cerc", {{"cx", "3"}, {"cy", "4"}, {"rx", n(r)}, {"ry", n(r)}});
    };
    const std::vector<Caz> cazuri{
        {"dreptunghi blocat rotund", blocat(dreptunghi("F", 0, 0, w, h)), true, true,
         w * h + 2 * dd * (w + h) + PI * dd * dd},
        {"dreptunghi blocat drept", blocat(dreptunghi("F", 0, 0, w, h)), true, false,
         (w + 2 * dd) * (h + 2 * dd)},
        {"dreptunghi blocat inauntru", blocat(dreptunghi("F", 0, 0, w, h)), false, false,
         (w - 2 * dd) * (h - 2 * dd)},
        {"pentagon rotund", polilinie("F", penta, true), true, true, A5 + P5 * dd + PI * dd * dd},
        {"cerc afara", cerc_rx(), true, true, PI * (r + dd) * (r + dd)},
        {"cerc inauntru", cerc_rx(), false, true, PI * (r - dd) * (r - dd)},
        {"cerc blocat", blocat(cerc("F", 30, 0, r)), true, false, PI * (r + dd) * (r + dd)},
    };
    for (const Caz& c : cazuri) {
        SCOPED_TRACE(c.nume);
        Desen d;
        d.adauga(dreptunghi("W", 0, -100, 1, 1));
        d.adauga(c.f);
        const auto rez = contur(*c.f, d.calc(), dd, 1, c.exterior, c.rotund);
        ASSERT_EQ(rez.size(), 1);
        const double p = perimetru(*rez[0]);
        EXPECT_NEAR(arie_forma(*rez[0]), c.arie, p * operatii::TOL_CORDA);
        EXPECT_TRUE(rez[0]->nume.isEmpty());
    }
}

TEST(Contur, ArceleRefacute) {
    Desen d;
    d.adauga(dreptunghi("W", 0, -100, 1, 1));
    const std::vector<Punct3> penta{{0, 0, 0}, {40, 0, 0}, {50, 30, 0}, {20, 50, 0}, {-10, 30, 0}};
    auto p = d.adauga(polilinie("P", penta, true));
    auto c = d.adauga(forma("C", "cerc", {{"cx", "3"}, {"cy", "4"}, {"rx", "10"}, {"ry", "10"}}));
    auto m = d.adauga(blocat(dreptunghi("M", 0, 0, 30, 20)));

    // Rounded corners: one arc of radius d about every source vertex.
    const auto ap = arce(contur(*p, d.calc(), 5));
    ASSERT_EQ(ap.size(), penta.size());
    for (size_t i = 0; i < ap.size(); ++i) {
        bool gasit = false;
        for (const Punct3& v : penta)
            gasit |= std::hypot(ap[i].cx - v.x, ap[i].cy - v.y) < operatii::TOL_CERC;
        EXPECT_TRUE(gasit);
        EXPECT_NEAR(ap[i].r, 5, operatii::TOL_CERC);
    }
    // Circles grow and shrink on their own centre.
    for (bool afara : {true, false}) {
        const auto ac = arce(contur(*c, d.calc(), 4, 1, afara));
        ASSERT_EQ(ac.size(), 2u);
        for (const auto& k : ac) {
            EXPECT_NEAR(k.cx, 3, operatii::TOL_CERC);
            EXPECT_NEAR(k.cy, 4, operatii::TOL_CERC);
            EXPECT_NEAR(k.r, afara ? 14 : 6, operatii::TOL_CERC);
        }
    }
    // Mitred corners from whole numbers: an exact rectangle.
    const auto dm = contur(*m, d.calc(), 5, 2, true, false);
    ASSERT_EQ(dm.size(), 2);
    EXPECT_EQ(dm[1]->tip, "dreptunghi");
    EXPECT_EQ(texte(*dm[1]), QStringList({"x=-10", "y=-10", "w=50", "h=40", "r=0"}));
}

TEST(Contur, PasiDinSursa) {
    // Every step offsets the source, so its area is the analytic one at k d.
    Desen d;
    auto p = d.adauga(polilinie("P", {{0, 0, 0}, {40, 0, 0}, {40, 10, 0}, {0, 10, 0.5}}, true));
    const auto rez = contur(*p, d.calc(), 2, 3);
    ASSERT_EQ(rez.size(), 3);
    Desen e;
    auto q = e.adauga(polilinie("P", {{0, 0, 0}, {40, 0, 0}, {40, 10, 0}, {0, 10, 0.5}}, true));
    for (int k = 1; k <= 3; ++k) {
        const auto unul = contur(*q, e.calc(), 2.0 * k);
        ASSERT_EQ(unul.size(), 1);
        EXPECT_NEAR(arie_forma(*rez[k - 1]), arie_forma(*unul[0]), 1e-9);
    }
    // Inside, steps end at the first that leaves nothing.
    const auto in = contur(*p, d.calc(), 2, 10, false);
    EXPECT_EQ(in.size(), 2);
}

TEST(Contur, CopiiDeMatriceSiGrupuri) {
    Desen d;
    // Two copies of a square: both contours have their four corner arcs.
    auto s = d.adauga(polilinie("S", {{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {0, 10, 0}}, true));
    s->campuri.seteaza("nx", "2");
    s->campuri.seteaza("px", "100");
    const auto rs = contur(*s, d.calc(), 2);
    ASSERT_EQ(rs.size(), 2);
    for (const auto& f : rs)
        EXPECT_EQ(arce({f}).size(), 4u);

    // Two overlapping circles together: one contour of true arcs of r + d.
    auto a = d.adauga(cerc("A", 0, 0, 10));
    auto b = d.adauga(cerc("B", 10, 0, 10));
    b->culoare = "#b";
    auto l = d.adauga(linie("L", 0, 0, 50, 50));
    const auto rg = contur_grup({a, l, b, l}, d.calc(), 3);
    ASSERT_EQ(rg.size(), 1);
    EXPECT_EQ(rg[0]->culoare, "#b");
    EXPECT_NEAR(arie_forma(*rg[0]), 2 * PI * 169 - lentila(13, 10),
                perimetru(*rg[0]) * operatii::TOL_CORDA);
    for (const auto& k : arce(rg))
        EXPECT_NEAR(k.r, 13, operatii::TOL_CERC);
    // Inside the union, two steps of 4 and then nothing more fits.
    // Inside the union: one shape at 4 and at 8 (the waist lies 8.66 from
    // the rim), nothing at 12.
    EXPECT_EQ(contur_grup({a, b}, d.calc(), 4, 5, false).size(), 2);
}

} // namespace

namespace {

// A ring with its arcs flattened far finer than any record's chords.
QList<Punct2> fin(const std::vector<Punct3>& v) {
    QList<Punct2> out;
    for (size_t i = 0; i < v.size(); ++i) {
        const Punct3& a = v[i];
        const Punct3& b = v[(i + 1) % v.size()];
        out.append({a.x, a.y});
        if (std::abs(a.b) < 1e-12) continue;
        const auto c = geometrie::_bulge_arc({a.x, a.y}, {b.x, b.y}, a.b);
        const double teta = 4 * std::atan(a.b), a0 = std::atan2(a.y - c.cy, a.x - c.cx);
        for (int j = 1; j < 4000; ++j)
            out.append({c.cx + c.r * std::cos(a0 + teta * j / 4000),
                        c.cy + c.r * std::sin(a0 + teta * j / 4000)});
    }
    return out;
}

TEST(Contur, GanteraSpreInauntruESanatoasa) {
    // Two near-whole circles joined by a neck 1.5 wide, 0.0837 inwards:
    // where the neck meets a circle, a record rebuilt again folded back on
    // itself by less than its chords' sagitta.
    Desen d;
    const double x0 = 6.617638777353019, x1 = 18.963275806743383, y = 0.7625036089945825;
    const double b = 17.415080397442242;
    auto p = d.adauga(polilinie("P", {{x0, -y, 0}, {x1, -y, b}, {x1, y, 0}, {x0, y, b}}, true));
    const auto rez = contur(*p, d.calc(), 0.0837, 1, false, true);
    ASSERT_EQ(rez.size(), 1);
    for (const auto& inel : citeste(*rez[0]).inele) {
        const geos::Geometrie g = geos::poligon(fin(inel.varfuri), {});
        EXPECT_TRUE(geos::e_valid(g.get()));
    }
    // Arcs all round but the neck's two sides: each corner round its own
    // vertex, radius the distance, and the circles in two arcs each. A
    // corner moved to where its tiny circle touches the big one used to
    // keep the bulge it had before, off its circle, and the record came
    // back with chords.
    const auto v = citeste(*rez[0]).inele[0].varfuri;
    ASSERT_EQ(v.size(), 10u);
    int colturi = 0;
    for (std::size_t i = 0; i < v.size(); ++i) {
        const Punct3 &a = v[i], &c = v[(i + 1) % v.size()];
        if (a.b == 0) continue;
        const double r = std::hypot(c.x - a.x, c.y - a.y) * (1 + a.b * a.b) / (4 * std::abs(a.b));
        if (r < 1) {
            ++colturi;
            EXPECT_NEAR(r, 0.0837, 2e-3) << "corner at (" << a.x << ", " << a.y << ")";
        }
    }
    EXPECT_EQ(colturi, 4);
    EXPECT_EQ(std::count_if(v.begin(), v.end(), [](const Punct3& q) { return q.b != 0; }), 8);
}

} // namespace
