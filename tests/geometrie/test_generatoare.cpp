/*
 * Checks the polygon, star and gear generators: their parameter tables, the outlines they produce,
 * the inputs they refuse and the conversion between an outer radius and a shape's own parameters.
 * Cases build a parameter map with valori and pass it to varfuri; the returned points are compared
 * through asteapta_punct, and refusals are read as text through mesaj_refuz. Expected corners come
 * both from closed formulas and from written-out coordinates. Two kinds of error are kept apart: a
 * missing parameter is an EroareCheie, an unacceptable value a formule::EroareFormula.
 */
#include "formule/formule.h"
#include "geometrie/generatoare.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

using namespace generatoare;

namespace {

constexpr double PI = std::numbers::pi;
// Half a unit of the fifth decimal, which is the rounding error of expected values written with
// five decimals, such as 43.30127.
constexpr double TOL = 5e-6;

// A case lists only the parameters it needs; leaving one out is how the tests reach a default or
// the missing-key error.
ValoriEvaluate valori(std::initializer_list<std::pair<const char*, double>> l) {
    ValoriEvaluate v;
    for (const auto& [k, x] : l)
        v.insert(QString::fromUtf8(k), x);
    return v;
}

// b is the bulge of the segment that starts at p: the tangent of a quarter of the arc's angle, 0
// for a straight side. The checks are EXPECT, so one wrong coordinate does not hide the others.
void asteapta_punct(const Punct3& p, double x, double y, double b, const char* unde) {
    SCOPED_TRACE(unde);
    EXPECT_NEAR(p.x, x, TOL);
    EXPECT_NEAR(p.y, y, TOL);
    EXPECT_NEAR(p.b, b, TOL);
}

// Returns the refusal's message, or an empty string when varfuri accepts the input, so a
// comparison with a real message also fails if nothing was refused. Other exception types pass
// through to the test.
QString mesaj_refuz(const QString& fel, const ValoriEvaluate& p) {
    try {
        varfuri(fel, p);
    } catch (const formule::EroareFormula& e) {
        return e.mesaj();
    }
    return {};
}

} // namespace

TEST(GeneratoareTabel, OrdineCheiSiImplicite) {
    // Comparing whole lists pins the order of the keys as well as their presence.
    EXPECT_EQ(GENERATOARE().chei(), (std::vector<QString>{"poligon", "stea", "roata"}));
    EXPECT_EQ(parametri("poligon"), (QStringList{"n", "r", "rc", "rot"}));
    EXPECT_EQ(parametri("stea"), (QStringList{"n", "r", "ri", "rot"}));
    EXPECT_EQ(parametri("roata"), (QStringList{"z", "m", "ap", "gaura", "rot"}));

    const auto imp = implicite("stea");
    EXPECT_EQ(imp.chei(), (std::vector<QString>{"n", "r", "ri", "rot"}));
    // Defaults are held as field texts, not as numbers.
    EXPECT_EQ(imp.valoare("n"), "5");
    EXPECT_EQ(imp.valoare("r"), "50");
    EXPECT_EQ(imp.valoare("ri"), "20");
    EXPECT_EQ(imp.valoare("rot"), "0");
    EXPECT_EQ(implicite("roata").valoare("gaura"), "10");
    EXPECT_EQ(implicite("poligon").valoare("n"), "6");

    EXPECT_EQ(eticheta("roata"), "Gear");
    EXPECT_EQ(etichete("poligon").valoare("r"), "Radius (to corner)");
    EXPECT_EQ(etichete("roata").valoare("ap"), "Pressure angle");
}

// The table lookups throw EroareCheie for an unknown kind and are case-sensitive, so Poligon fails
// too. varfuri reports the same mistake as a formula error with a message.
TEST(GeneratoareTabel, FelNecunoscutEsteEroareDeCheie) {
    EXPECT_THROW(parametri("elipsa"), EroareCheie);
    EXPECT_THROW(implicite("elipsa"), EroareCheie);
    EXPECT_THROW(etichete(""), EroareCheie);
    EXPECT_THROW(eticheta("Poligon"), EroareCheie);
    EXPECT_EQ(mesaj_refuz("elipsa", {}), "unknown shape: elipsa");
    // A missing required parameter is a lookup error, not a formula error.
    EXPECT_THROW(varfuri("poligon", valori({{"r", 10}})), EroareCheie);
    EXPECT_THROW(varfuri("stea", valori({{"n", 5}, {"r", 10}})), EroareCheie);
    // Here m is the missing one. The angle and the hole may be left out, as the refusal cases
    // further down do.
    EXPECT_THROW(varfuri("roata", valori({{"z", 20}})), EroareCheie);
}

// The first corner lies half a step past straight down and the rest follow counterclockwise. For n
// = 6 it is at -90 + 30 = -60 degrees, which with r = 50 gives (25, -43.30127).
TEST(Poligon, ColturiInFormaInchisa) {
    struct Caz {
        int n;
        double r, rot;
    };
    for (const Caz c : {Caz{3, 10, 0}, Caz{4, 10, 0}, Caz{6, 50, 0}, Caz{7, 12.5, 0}, Caz{7, 3, 33},
                        Caz{12, 1, -90}}) {
        SCOPED_TRACE(c.n);
        const auto v = varfuri("poligon", valori({{"n", c.n}, {"r", c.r}, {"rot", c.rot}}));
        // This must be an ASSERT: the loop below indexes the points by c.n and would read past the
        // end of a shorter list.
        ASSERT_EQ(v.puncte.size(), size_t(c.n));
        EXPECT_TRUE(v.inele.empty());
        for (int i = 0; i < c.n; ++i) {
            // 180/n must be a real division: n = 7 is the case that catches it.
            const double a = (-90.0 + 180.0 / c.n + c.rot + 360.0 * i / c.n) * PI / 180;
            asteapta_punct(v.puncte[i], c.r * std::cos(a), c.r * std::sin(a), 0, "colt");
            // The modulo pairs the last corner with the first, so the closing side is measured
            // too.
            const auto& q = v.puncte[(i + 1) % c.n];
            EXPECT_NEAR(std::hypot(q.x - v.puncte[i].x, q.y - v.puncte[i].y),
                        2 * c.r * std::sin(PI / c.n), TOL);
        }
        // Without rotation the first and last corners lie at 180/n degrees on either side of
        // straight down, so their heights are equal.
        if (c.rot == 0) {
            EXPECT_NEAR(v.puncte[0].y, v.puncte[c.n - 1].y, TOL); // bottom side flat
        }
    }
}

// The hexagon passes rc and rot as 0 and the triangle leaves them out; both must come out with
// sharp corners.
TEST(Poligon, ValoriCunoscute) {
    const auto hex = varfuri("poligon", valori({{"n", 6}, {"r", 50}, {"rc", 0}, {"rot", 0}}));
    const double e[6][2] = {{25, -43.30127}, {50, 0},  {25, 43.30127},
                            {-25, 43.30127}, {-50, 0}, {-25, -43.30127}};
    ASSERT_EQ(hex.puncte.size(), 6u);
    for (int i = 0; i < 6; ++i)
        asteapta_punct(hex.puncte[i], e[i][0], e[i][1], 0, "hexagon");

    const auto tri = varfuri("poligon", valori({{"n", 3}, {"r", 10}}));
    ASSERT_EQ(tri.puncte.size(), 3u);
    asteapta_punct(tri.puncte[0], 8.66025, -5, 0, "t0");
    asteapta_punct(tri.puncte[1], 0, 10, 0, "t1");
    asteapta_punct(tri.puncte[2], -8.66025, -5, 0, "t2");
}

TEST(Poligon, ColturiRotunjite) {
    // Each fillet of a square turns 90 degrees, and a quarter of that is 22.5 degrees, or PI / 8.
    const double b = std::tan(PI / 8);
    const auto p = varfuri("poligon", valori({{"n", 4}, {"r", 10}, {"rc", 1}}));
    ASSERT_EQ(p.puncte.size(), 8u);
    // The sharp corner would be at (7.07107, -7.07107). A radius of 1 on a right angle cuts 1 off
    // each side, so the arc starts at x = 6.07107. The start point carries the bulge; the end
    // point has 0 because a straight side follows.
    asteapta_punct(p.puncte[0], 6.07107, -7.07107, b, "0");
    asteapta_punct(p.puncte[1], 7.07107, -6.07107, 0, "1");
    asteapta_punct(p.puncte[2], 7.07107, 6.07107, b, "2");
    asteapta_punct(p.puncte[3], 6.07107, 7.07107, 0, "3");

    // Too large a rounding shrinks to just under half a side.
    const auto q = varfuri("poligon", valori({{"n", 4}, {"r", 10}, {"rc", 100}}));
    ASSERT_EQ(q.puncte.size(), 8u);
    // Half a side is 7.07107 and the arc starts 0.00707 from the middle, so the cut stops at 0.999
    // of the half side and a short straight piece remains between fillets.
    asteapta_punct(q.puncte[0], 0.00707, -7.07107, b, "mare 0");
    asteapta_punct(q.puncte[1], 7.07107, -0.00707, 0, "mare 1");

    // Every fillet spans the exterior angle with the radius asked for: its
    // chord is that of a 60 degree arc of radius 3.
    const auto h = varfuri("poligon", valori({{"n", 6}, {"r", 20}, {"rc", 3}, {"rot", 10}}));
    ASSERT_EQ(h.puncte.size(), 12u);
    // Even points start an arc and odd points end it, hence the step of two.
    for (size_t i = 0; i < 12; i += 2) {
        const auto& a = h.puncte[i];
        const auto& z = h.puncte[i + 1];
        const double coarda = std::hypot(z.x - a.x, z.y - a.y);
        EXPECT_NEAR(coarda, 2 * 3 * std::sin(PI / 6), TOL);
        // The bulge depends only on the angle, here tan(15 degrees), not on size or rotation, so
        // it can be held to a much tighter tolerance than the coordinates.
        EXPECT_NEAR(a.b, std::tan(2 * PI / 6 / 4), 1e-12);
        EXPECT_EQ(z.b, 0.0);
    }
}

TEST(Poligon, RotunjireNulaSauNegativaDaColturiAscutite) {
    // Five points mean sharp corners; rounding would give ten. A tiny positive radius and NaN must
    // take the sharp path as well.
    for (double rc : {0.0, -5.0, 1e-12, std::nan("")}) {
        SCOPED_TRACE(rc);
        EXPECT_EQ(varfuri("poligon", valori({{"n", 5}, {"r", 10}, {"rc", rc}})).puncte.size(), 5u);
    }
}

// Halves go to the even neighbour: 2.5 becomes 2 and is refused, while 3.5 and 4.5 both become 4.
// The minimum applies after rounding, so 2.9 passes as 3.
TEST(Poligon, NumarRotunjitLaPar) {
    struct Caz {
        double n;
        size_t puncte; // 0: refused
    };
    for (const Caz c : {Caz{2.5, 0}, Caz{3.5, 4}, Caz{4.5, 4}, Caz{2.9, 3}, Caz{-0.5, 0}}) {
        SCOPED_TRACE(c.n);
        const auto p = valori({{"n", c.n}, {"r", 10}});
        if (c.puncte == 0)
            EXPECT_EQ(mesaj_refuz("poligon", p), "the polygon needs at least 3 sides");
        else
            EXPECT_EQ(varfuri("poligon", p).puncte.size(), c.puncte);
    }
}

TEST(GeneratoareRefuzuri, Mesaje) {
    const double nan = std::nan(""), inf = HUGE_VAL;
    struct Caz {
        const char* fel;
        ValoriEvaluate p;
        const char* mesaj;
    };
    // The first row breaks two rules and expects the message about sides, so n is checked before
    // r. A NaN count reads as too few, and for the polygon an infinite one as too many. The gear's
    // 5.49 teeth round to 5 and miss the minimum of 6. The angles 9.99 and 30.01 lie just outside
    // the accepted range.
    const Caz cazuri[] = {
        {"poligon", valori({{"n", 2}, {"r", -1}}), "the polygon needs at least 3 sides"},
        {"poligon", valori({{"n", nan}, {"r", 10}}), "the polygon needs at least 3 sides"},
        {"poligon", valori({{"n", -inf}, {"r", 10}}), "the polygon needs at least 3 sides"},
        {"poligon", valori({{"n", 5}, {"r", 0}}), "the radius must be greater than 0"},
        {"poligon", valori({{"n", 5}, {"r", nan}}), "the radius must be greater than 0"},
        {"poligon", valori({{"n", inf}, {"r", 10}}), "the polygon may have at most 100000 sides"},
        {"poligon", valori({{"n", 1e9}, {"r", 10}}), "the polygon may have at most 100000 sides"},
        {"stea", valori({{"n", 1}, {"r", 10}, {"ri", 5}}), "the star needs at least 2 points"},
        {"stea", valori({{"n", nan}, {"r", 10}, {"ri", 5}}), "the star needs at least 2 points"},
        {"stea", valori({{"n", 5}, {"r", 0}, {"ri", 5}}), "the radii must be greater than 0"},
        {"stea", valori({{"n", 5}, {"r", 10}, {"ri", -1}}), "the radii must be greater than 0"},
        {"stea", valori({{"n", 1e7}, {"r", 10}, {"ri", 5}}),
         "the star may have at most 100000 points"},
        {"roata", valori({{"z", 5.49}, {"m", 2}}), "the gear needs at least 6 teeth"},
        {"roata", valori({{"z", nan}, {"m", 2}}), "the gear needs at least 6 teeth"},
        {"roata", valori({{"z", 20}, {"m", 0}}), "the module must be greater than 0"},
        {"roata", valori({{"z", 20}, {"m", 2}, {"ap", 9.99}}),
         "the pressure angle must be between 10 and 30 degrees (usually 20)"},
        {"roata", valori({{"z", 20}, {"m", 2}, {"ap", 30.01}}),
         "the pressure angle must be between 10 and 30 degrees (usually 20)"},
        {"roata", valori({{"z", 20}, {"m", 2}, {"ap", nan}}),
         "the pressure angle must be between 10 and 30 degrees (usually 20)"},
        {"roata", valori({{"z", 415}, {"m", 2}, {"ap", 20}}),
         "the teeth come out pointed: increase the number of teeth"},
        {"roata", valori({{"z", 415}, {"m", 0.01}, {"ap", 20}}),
         "the teeth come out pointed: increase the number of teeth"},
        {"roata", valori({{"z", 200}, {"m", 2}, {"ap", 30}}),
         "the teeth come out pointed: increase the number of teeth"},
        {"roata", valori({{"z", inf}, {"m", 2}}),
         "the teeth come out pointed: increase the number of teeth"},
        {"roata", valori({{"z", 20}, {"m", 2}, {"gaura", 33.25}}),
         "the hole is larger than the gear"},
    };
    for (const auto& c : cazuri) {
        SCOPED_TRACE(c.mesaj);
        EXPECT_EQ(mesaj_refuz(c.fel, c.p), QString::fromUtf8(c.mesaj));
    }
}

// Points alternate between r and ri, starting straight up and stepping 180/n degrees. For n = 5,
// point 1 is at 126 degrees on radius 20, giving (-11.75571, 16.18034).
TEST(Stea, VarfuriInFormaInchisa) {
    const auto s = varfuri("stea", valori({{"n", 5}, {"r", 50}, {"ri", 20}}));
    ASSERT_EQ(s.puncte.size(), 10u);
    EXPECT_TRUE(s.inele.empty());
    asteapta_punct(s.puncte[0], 0, 50, 0, "0");
    asteapta_punct(s.puncte[1], -11.75571, 16.18034, 0, "1");
    asteapta_punct(s.puncte[2], -47.55283, 15.45085, 0, "2");
    for (int i = 0; i < 10; ++i) {
        const double rho = i % 2 ? 20 : 50;
        const double a = (90 + 36.0 * i) * PI / 180;
        asteapta_punct(s.puncte[i], rho * std::cos(a), rho * std::sin(a), 0, "general");
    }

    const auto d = varfuri("stea", valori({{"n", 2}, {"r", 10}, {"ri", 5}}));
    ASSERT_EQ(d.puncte.size(), 4u);
    // The smallest star, n = 2, steps by 90 degrees and becomes a rhombus with its outer points on
    // the y axis.
    const double e[4][2] = {{0, 10}, {-5, 0}, {0, -10}, {5, 0}};
    for (int i = 0; i < 4; ++i)
        asteapta_punct(d.puncte[i], e[i][0], e[i][1], 0, "n2");

    // ri > r is not checked; rot turns the whole star.
    const auto r = varfuri("stea", valori({{"n", 3}, {"r", 4}, {"ri", 9}, {"rot", 90}}));
    // The start at 90 degrees plus the rotation of 90 puts the first point at 180 degrees, on the
    // negative x axis.
    asteapta_punct(r.puncte[0], -4, 0, 0, "rotita");
    EXPECT_NEAR(std::hypot(r.puncte[1].x, r.puncte[1].y), 9, TOL);
}

TEST(GeneratoareRaza, DinRazaSiInversa) {
    // The inner radius keeps its ratio to the outer one: 20 / 50 * 30 = 12. Only the parameters
    // that change are returned.
    const auto s = din_raza("stea", valori({{"r", 50}, {"ri", 20}}), 30);
    EXPECT_EQ(s.chei(), (std::vector<QString>{"r", "ri"}));
    EXPECT_DOUBLE_EQ(s.valoare("r"), 30);
    EXPECT_DOUBLE_EQ(s.valoare("ri"), 12);
    // With r = 0 there is no ratio to keep. The expected 12 follows the default proportions, 20 to
    // 50, and not the given ri of 5.
    EXPECT_DOUBLE_EQ(din_raza("stea", valori({{"r", 0}, {"ri", 5}}), 30).valoare("ri"), 12);

    // The gear's outer radius is m * (z + 2) / 2, so a radius of 22 with 20 teeth gives m = 2. The
    // map passed in needs no m.
    const auto g = din_raza("roata", valori({{"z", 20}}), 22);
    EXPECT_EQ(g.chei(), (std::vector<QString>{"m"}));
    EXPECT_DOUBLE_EQ(g.valoare("m"), 2);

    const auto p = din_raza("poligon", valori({{"n", 6}, {"r", 1}}), 7);
    EXPECT_EQ(p.chei(), (std::vector<QString>{"r"}));
    EXPECT_DOUBLE_EQ(p.valoare("r"), 7);

    EXPECT_DOUBLE_EQ(raza_exterioara("roata", valori({{"z", 20}, {"m", 2}})), 22);
    EXPECT_DOUBLE_EQ(raza_exterioara("stea", valori({{"r", 50}, {"ri", 20}})), 50);
    // The radius from din_raza gives back the same outer radius, z unrounded.
    auto v = valori({{"z", 17.3}, {"m", 1}});
    // With z = 17.3 the module is 80 / 19.3. If only one of the two functions rounded z to 17, the
    // radius would not come back as 40.
    v["m"] = din_raza("roata", v, 40).valoare("m");
    EXPECT_DOUBLE_EQ(raza_exterioara("roata", v), 40);
}
