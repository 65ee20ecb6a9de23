/*
 * Checks the plane transforms by building matrices, composing them, applying them to points,
 * splitting them back into a mirror and an angle, and wording them as text. Most tests walk a
 * table of cases in a loop, and SCOPED_TRACE puts the failing case into the message. Results that
 * pass through sine and cosine are compared within a tolerance, while moves, mirrors and texts are
 * compared exactly.
 */
#include "formule/formule.h"
#include "transformari/transformari.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace transformari;

namespace {

// Compares the six coefficients one by one, so a failure tells which of them drifted. The
// tolerance is absolute, not relative to the size of the coefficient.
void asteapta_aproape(const Matrice& m, const Matrice& e, double tol = 1e-12) {
    EXPECT_NEAR(m.a, e.a, tol);
    EXPECT_NEAR(m.b, e.b, tol);
    EXPECT_NEAR(m.c, e.c, tol);
    EXPECT_NEAR(m.d, e.d, tol);
    EXPECT_NEAR(m.e, e.e, tol);
    EXPECT_NEAR(m.f, e.f, tol);
}

} // namespace

TEST(Matrice, AplicaPeConstructori) {
    struct Caz {
        const char* nume;
        Matrice m;
        double x, y, ex, ey;
    };
    // The centre row by hand: (4, 4) lies at (1, 0) from the centre (3, 4), a quarter turn makes
    // that (0, 1), and the point lands on (3, 5). The left-right mirror about x = 5 takes 7 to 2 *
    // 5 - 7 = 3.
    const Caz cazuri[] = {
        // q acts first: the rotation, then the move.
        {"compusa", compune(translatie(10, 0), rotatie(90, 0, 0)), 1, 0, 10, 1},
        {"rotatie in jurul unui centru", rotatie(90, 3, 4), 4, 4, 3, 5},
        {"rotatie negativa", rotatie(-90, 0, 0), 0, 1, 1, 0},
        {"oglinda stanga-dreapta", oglinda(true, 5, 0), 7, 3, 3, 3},
        {"oglinda sus-jos", oglinda(false, 0, 5), 7, 3, 7, 7},
        {"translatie", translatie(20, -20), 1, 2, 21, -18},
    };
    for (const auto& c : cazuri) {
        SCOPED_TRACE(c.nume);
        const auto [x, y] = aplica(c.m, c.x, c.y);
        EXPECT_NEAR(x, c.ex, 1e-12);
        EXPECT_NEAR(y, c.ey, 1e-12);
    }
    // No sine or cosine is involved here, so equality is exact. A mirror about 1.5 moves by 2 *
    // 1.5 = 3, and the coordinate along the axis, 9, leaves no trace in the matrix.
    EXPECT_EQ(translatie(20.0, -20.0), (Matrice{1, 0, 0, 1, 20, -20}));
    EXPECT_EQ(oglinda(true, 1.5, 9), (Matrice{-1, 0, 0, 1, 3, 0}));
    EXPECT_EQ(oglinda(false, 9, 1.5), (Matrice{1, 0, 0, -1, 0, 3}));
    // No exact values are put in for quarter turns.
    EXPECT_NE(rotatie(90, 0, 0).a, 0.0);
    // The cosine of the double nearest to a right angle is this small residue, which is why code
    // using quarter turns needs a tolerance.
    EXPECT_NEAR(rotatie(90, 0, 0).a, 6.1e-17, 1e-18);
}

TEST(Matrice, CompunereCuIdentitateaSiCuInversa) {
    const Matrice m = compune(translatie(3.5, -7), compune(rotatie(37, 2, 1), oglinda(true, 4, 0)));
    EXPECT_EQ(compune(m, IDENTITATE), m);
    EXPECT_EQ(compune(IDENTITATE, m), m);
    // Composition applies right to left.
    const Matrice n = rotatie(-12, 5, 5);
    // Applying the product must equal applying n and then m. The two paths round differently,
    // hence a comparison within a few units in the last place.
    const auto [x1, y1] = aplica(compune(m, n), 2, 3);
    const auto [qx, qy] = aplica(n, 2, 3);
    const auto [x2, y2] = aplica(m, qx, qy);
    EXPECT_DOUBLE_EQ(x1, x2);
    EXPECT_DOUBLE_EQ(y1, y2);

    struct Caz {
        const char* nume;
        Matrice m, inversa;
    };
    // The inverse of a product is the product of the inverses in reverse order, as the two
    // composed rows show. A mirror is its own inverse.
    const Caz cazuri[] = {
        {"rotatie", rotatie(37, 2, 1), rotatie(-37, 2, 1)},
        {"translatie", translatie(3, -4), translatie(-3, 4)},
        {"oglinda verticala", oglinda(true, 4, 0), oglinda(true, 4, 0)},
        {"oglinda orizontala", oglinda(false, 0, -2), oglinda(false, 0, -2)},
        {"compusa", compune(translatie(5, 1), rotatie(123, -1, 2)),
         compune(rotatie(-123, -1, 2), translatie(-5, -1))},
        {"cu oglinda", compune(rotatie(30, 0, 0), oglinda(true, 1, 0)),
         compune(oglinda(true, 1, 0), rotatie(-30, 0, 0))},
    };
    for (const auto& c : cazuri) {
        SCOPED_TRACE(c.nume);
        EXPECT_TRUE(e_identitate(compune(c.m, c.inversa)));
        EXPECT_TRUE(e_identitate(compune(c.inversa, c.m)));
        // Tighter than the default tolerance of e_identitate, which lets a move of 1e-10 through.
        asteapta_aproape(compune(c.m, c.inversa), IDENTITATE);
    }
    // Four quarter turns come back to the identity within the tolerance.
    Matrice p = IDENTITATE;
    for (int i = 0; i < 4; ++i)
        p = compune(rotatie(90, 3, 3), p);
    EXPECT_TRUE(e_identitate(p));
}

TEST(Matrice, Descompune) {
    struct Caz {
        const char* nume;
        Matrice m;
        bool oglindita;
        double unghi;
    };
    // The angle is that of the turn made after a left-right mirror. A top-bottom mirror is
    // therefore a left-right one followed by a half turn. 270 comes back as -90, but 180 and -180
    // both keep their sign. Scale is not reported, and the zero matrix gives angle 0.
    const Caz cazuri[] = {
        {"-90", rotatie(-90, 0, 0), false, -90},
        {"270", rotatie(270, 0, 0), false, -90},
        {"180", rotatie(180, 0, 0), false, 180},
        {"-180", rotatie(-180, 0, 0), false, -180},
        {"oglinda apoi 30", compune(rotatie(30, 0, 0), oglinda(true, 0, 0)), true, 30},
        {"scara", Matrice{2, 0, 0, 2, 0, 0}, false, 0},
        {"zero", Matrice{0, 0, 0, 0, 0, 0}, false, 0},
        {"sus-jos", oglinda(false, 3, 4), true, -180},
        {"stanga-dreapta", oglinda(true, 3, 4), true, 0},
        {"translatia nu conteaza", compune(translatie(9, 9), rotatie(45, 1, 1)), false, 45},
    };
    for (const auto& c : cazuri) {
        SCOPED_TRACE(c.nume);
        const auto d = descompune(c.m);
        EXPECT_EQ(d.oglindita, c.oglindita);
        EXPECT_NEAR(d.unghi, c.unghi, 1e-12);
    }
    // The sign of zero survives the negation: the top-bottom mirror is exactly
    // -180, the left-right one a negative zero.
    EXPECT_EQ(descompune(oglinda(false, 0, 0)).unghi, -180.0);
    // Negative zero compares equal to zero, so only the sign bit can tell them apart.
    EXPECT_TRUE(std::signbit(descompune(oglinda(true, 0, 0)).unghi));
    EXPECT_EQ(descompune(rotatie(180, 0, 0)).unghi, 180.0);
}

TEST(Matrice, EIdentitate) {
    EXPECT_TRUE(e_identitate(IDENTITATE));
    EXPECT_TRUE(e_identitate(translatie(1e-10, 0)));
    EXPECT_FALSE(e_identitate(translatie(1e-9, 0)));
    EXPECT_FALSE(e_identitate(translatie(0, -1e-9)));
    // Every ordered comparison with NaN is false, so a test that only looks for a difference above
    // the tolerance would accept this matrix.
    EXPECT_FALSE(e_identitate(Matrice{1, 0, 0, 1, std::nan(""), 0}));
    EXPECT_FALSE(e_identitate(oglinda(true, 0, 0)));
    EXPECT_TRUE(e_identitate(translatie(0.05, 0), 0.1));
}

TEST(Matrice, Multiplu90) {
    struct Caz {
        double unghi;
        std::optional<int> sfert;
    };
    // The result is the number of quarter turns from 0 to 3, so -90 gives 3 and 450 gives 1. A
    // deviation of 8e-8 degrees is still accepted, one of 1e-7 is not, and an angle that is no
    // multiple gives an empty optional.
    const Caz cazuri[] = {
        {0, 0},    {-0.0, 0},        {360, 0},   {90, 1},   {-90, 3},
        {-180, 2}, {450, 1},         {270, 3},   {8e-8, 0}, {90 + 8e-8, 1},
        {45, {}},  {89.9999999, {}}, {1e-7, {}}, {135, {}}, {-720, 0},
    };
    for (const auto& c : cazuri) {
        SCOPED_TRACE(c.unghi);
        EXPECT_EQ(multiplu_90(c.unghi), c.sfert);
    }
    EXPECT_EQ(multiplu_90(descompune(rotatie(270, 0, 0)).unghi), 3);
    // Angles that are not finite throw instead of giving the empty optional, so callers have two
    // outcomes to handle.
    for (double rau : {std::nan(""), HUGE_VAL, -HUGE_VAL})
        EXPECT_THROW(multiplu_90(rau), formule::EroareFormula);
}

TEST(Matrice, Descriere) {
    struct Caz {
        const char* nume;
        Matrice m;
        const char* text;
    };
    // A move is worded only when there is neither mirror nor turn, so the turn about (5, 5) shows
    // no move. Numbers keep four decimals at most, and -0.00004 becomes 0 without a minus sign.
    const Caz cazuri[] = {
        {"identitate", IDENTITATE, "move 0, 0"},
        {"translatie", translatie(20.0, -20.0), "move 20, -20"},
        {"rotatie", rotatie(90, 5, 5), "rotate 90 degrees"},
        {"rotatie cu mutare", compune(translatie(5, 0), rotatie(45, 0, 0)), "rotate 45 degrees"},
        {"oglinda", oglinda(true, 1, 2), "mirror"},
        {"oglinda sus-jos", oglinda(false, 1, 2), "mirror, rotate -180 degrees"},
        {"oglinda si rotatie", compune(rotatie(30, 0, 0), oglinda(true, 0, 0)),
         "mirror, rotate 30 degrees"},
        {"zecimale", translatie(1.23456, -0.00004), "move 1.2346, 0"},
    };
    for (const auto& c : cazuri) {
        SCOPED_TRACE(c.nume);
        EXPECT_EQ(descriere(c.m), QString::fromUtf8(c.text));
    }
}
