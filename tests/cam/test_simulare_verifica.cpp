// The extent of a program's cuts and its checks against its job.

#include "ajutor_simulare.h"

#include <cmath>
#include <gtest/gtest.h>
#include <numbers>

using namespace simulare;

namespace {

Forma v(double raza, const char* nume) {
    Forma f;
    f.tip = QStringLiteral("v");
    f.raza = raza;
    f.nume = QString::fromUtf8(nume);
    return f;
}

TEST(CutieProgram, ACutFarBeyondTheTableKeepsTheBlockToTheStock) {
    constexpr std::array<double, 2> MASA{2800, 2070};
    struct Caz {
        const char* program;
        Cutie cutie;       // raza 3, the default margin
        const char* mesaj; // the problem's start, or none
        int linie;
    };
    const Caz cazuri[] = {
        // Spreads a machine could cut, however odd, are simulated as measured.
        {"G0 Z1\nG1 Z-1 F600\nG1 X12800\n", {-13, -13, 12826, 26}, nullptr, 0},
        {"G0 Z1\nG1 Z-1 F600\nG1 X9000 Y9000\n", {-13, -13, 9026, 9026}, nullptr, 0},
        {"G0 X400000 Z1\nG1 Z-1 F600\nG1 X402440 Y1220\n", {399987, -13, 2466, 1246}, nullptr, 0},
        {"G0 Z1\nG1 Z-1 F600\nG0 X328000\nG0 X0\n", {-13, -13, 26, 26}, nullptr, 0}, // rapids
        // A mistyped end: the block is the stock's, the problem on that line.
        {"G0 Z1\nG1 Z-1 F600\nG1 X328000\n", {-13, -13, 26, 26}, "The program moves 328 m", 3},
        {"G0 Z1\nG1 Z-1 F600\nG1 X12801\n",
         {-13, -13, 1626.125, 26},
         "The program moves 11.2 m",
         3},
        // A rapid mistyped before the job: the job holds most cuts, and is the stock.
        {"G0 X328000 Z1\nG1 Z-1 F600\nG1 X0\nG1 X300 Y200\nG1 X0\nG1 Y0\n",
         {-13, -13, 326, 226},
         "The program moves 327.7 m",
         2},
        // Far out first, then back to a real job: the job is the stock.
        {"G0 X10 Y10 Z1\nG1 Z-1 F600\nG1 Y-500000\nG1 Y10\nG1 X300 Y200\n",
         {-3, -3, 316, 216},
         "The program moves 500 m",
         3},
    };
    for (const Caz& c : cazuri) {
        const Citire ci = citeste(QString::fromUtf8(c.program));
        const Incadrare r = incadreaza(ci, MASA, 3.0);
        EXPECT_EQ(r.cutie, c.cutie) << c.program;
        if (!c.mesaj) {
            EXPECT_EQ(r.cutie, cutie(ci, 0.0, 3.0)) << c.program;
            EXPECT_FALSE(r.zona) << c.program;
            EXPECT_FALSE(r.departe) << c.program;
            continue;
        }
        ASSERT_TRUE(r.departe) << c.program;
        EXPECT_EQ(r.departe->gravitate, Problema::Gravitate::grav);
        EXPECT_EQ(r.departe->linie, c.linie) << c.program;
        EXPECT_TRUE(r.departe->mesaj.startsWith(QString::fromUtf8(c.mesaj) +
                                                " beyond the stock: is a decimal point missing?"))
            << r.departe->mesaj.toStdString();
        ASSERT_TRUE(r.zona);
        EXPECT_EQ(r.zona->latime, 2 * MASA[0]);
        EXPECT_EQ(r.zona->inaltime, 2 * MASA[1]);
    }
}

TEST(CutieProgram, WhereTheProgramCutsIntoTheMaterial) {
    const double COS = std::cos(11.25 * std::numbers::pi / 180); // the samples nearest 180°
    struct Caz {
        const char* program;
        double raza, margine;
        Cutie cutie;
    };
    const Caz cazuri[] = {
        {"", 3, 10, {0, 0, 100, 100}},
        {"G0 X-50 Y-50 Z-5\nG0 X500 Y30\n", 3, 10, {0, 0, 100, 100}}, // rapids never count
        {"G1 X-50 Y-50 Z5 F100\nG1 X500 Y30 Z0\n",
         3,
         10,
         {0, 0, 100, 100}},                                           // nor cuts above the top
        {"G0 X5 Y5 Z1\nG1 Z-1 F100\n", 3, MARGINE, {-8, -8, 26, 26}}, // a plunge: its end
        {"G0 Z1\nG1 Z-1 F100\nG1 X100\n", 0, 10, {-10, -10, 120, 20}},
        // an arc by 9 points at equal lengths, not by its exact bulge
        {"G0 X10 Y0 Z1\nG1 Z-1 F100\nG3 X0 Y-10 I-10 J0\n",
         0,
         0,
         {-10 * COS, -10, 10 + 10 * COS, 10 + 10 * COS}},
    };
    for (const Caz& c : cazuri) {
        const Cutie r = cutie(citeste(QString::fromUtf8(c.program)), 0.0, c.raza, c.margine);
        EXPECT_NEAR(r.x, c.cutie.x, 1e-9) << c.program;
        EXPECT_NEAR(r.y, c.cutie.y, 1e-9) << c.program;
        EXPECT_NEAR(r.latime, c.cutie.latime, 1e-9) << c.program;
        EXPECT_NEAR(r.inaltime, c.cutie.inaltime, 1e-9) << c.program;
    }
    // z_sus only decides what the reader puts in the material
    const Citire sus = citeste(QStringLiteral("G0 X5 Y5 Z11\nG1 Z9 F100\n"), 10.0);
    EXPECT_EQ(cutie(sus, 10.0, 0, 0), (Cutie{5, 5, 0, 0}));
    EXPECT_EQ(cutie(sus, -99.0, 0, 0), (Cutie{5, 5, 0, 0}));
}

Citire taieri(std::initializer_list<std::pair<int, double>> scula_adancime) {
    Citire c;
    int linie = 0;
    for (const auto& [t, z] : scula_adancime)
        c.miscari.push_back({.de_la = {0, 0, 0},
                             .la = {1, 0, z},
                             .avans = 100.0,
                             .element = _Linie({0, 0}, {1, 0}),
                             .scula = t,
                             .linie = ++linie,
                             .tip = Miscare::Tip::taiere,
                             .in_material = true});
    return c;
}

const QString MASA = QStringLiteral(
    "atentie %1: Goes %2 mm deep, %3 mm below the material: it cuts into the table.");
const QString V_ = QStringLiteral(
    "atentie %1: %2 goes %3 mm deep, but its V is only %4 mm tall: the walls come out straight.");

TEST(VerificaProgram, CutsIntoTheTable) {
    EXPECT_EQ(text(verifica(taieri({{0, -20.0}, {0, -19}}), {}, 18.0)), "");
    EXPECT_EQ(text(verifica(taieri({{0, -19}, {0, -20.5}, {0, -25}}), {}, 18.0, 0.0, 2.0)),
              MASA.arg(2).arg("20.5", "2.5").toStdString());
    // depth from the top: z_sus shifts it
    EXPECT_EQ(text(verifica(taieri({{0, -10.5}}), {}, 18.0, 10.0)),
              MASA.arg(1).arg("20.5", "2.5").toStdString());
    // rapids never count
    Citire r = taieri({{0, -40}});
    r.miscari[0].tip = Miscare::Tip::rapid;
    EXPECT_EQ(text(verifica(r, {}, 18.0)), "");
}

TEST(VerificaProgram, VBitsAndFormToolsDeeperThanTheyCut) {
    const std::map<int, Forma> forme{
        {1, v(5, "T1 V-bit 10 mm 90°")}, {2, v(5, "T2 V-bit 10 mm 90°")}, {4, Forma{}}};
    EXPECT_EQ(text(verifica(taieri({{1, -5.005}}), forme, 18.0)), "");
    EXPECT_EQ(text(verifica(taieri({{1, -5.005}, {1, -5.5}, {1, -7}, {2, -6}, {4, -9}, {3, -9}}),
                            forme, 18.0)),
              linii({V_.arg(2).arg("T1 V-bit 10 mm 90°", "5.5", "5.0"),
                     V_.arg(4).arg("T2 V-bit 10 mm 90°", "6.0", "5.0")}));
    Forma f;
    f.tip = QStringLiteral("forma");
    f.nume = QStringLiteral("T5 Form tool 12 mm H 3");
    f.profil = {{0, 0}, {6, 3}};
    // the table warning and the profile warning of one move are independent
    EXPECT_EQ(text(verifica(taieri({{5, -21}}), {{5, f}}, 18.0)),
              linii({MASA.arg(1).arg("21.0", "3.0"),
                     QStringLiteral("atentie 1: T5 Form tool 12 mm H 3 goes 21.0 mm deep, but "
                                    "its profile is only 3.0 mm tall: above it the shank rubs "
                                    "the material.")}));
}

TEST(VerificaProgram, ConflictsAndToolsTheJobLacks) {
    Citire c = taieri({{3, -6}, {1, -1}});
    c.scule = {3, 1, 5, 2};
    const std::map<int, Forma> forme{{1, Forma{}}, {3, v(5, "T3 V-bit")}};
    const std::vector<std::pair<int, QStringList>> conflicte{
        {3, {"T3 V-bit 10 mm 90°", "T3 Flat end mill 6 mm"}}};
    const auto r = verifica(c, forme, 18.0, 0.0, 2.0, conflicte);
    // the T number in conflict gets no V warning
    EXPECT_EQ(text(r),
              linii({"grav 0: T3 is used for different tools (T3 V-bit 10 mm 90° / T3 "
                     "Flat end mill 6 mm): the machine has only one T3.",
                     "atentie 0: T2 is not in the job: it is simulated as a 6 mm cutter.",
                     "atentie 0: T5 is not in the job: it is simulated as a 6 mm cutter."}));
    // the tool 0 of a program without tool changes is never missing
    EXPECT_EQ(text(verifica(taieri({{0, -1}}), {}, 18.0)), "");
    // conflicts do not depend on the moves
    EXPECT_EQ(verifica(Citire{}, {}, 18.0, 0.0, 2.0, conflicte).size(), 1u);
}

// A tool of no width (0 mm, or a diameter that is no number) cuts nothing:
// its program is wrong, however the rest reads.
TEST(VerificaProgram, AToolOfNoWidthIsSerious) {
    for (const double raza : {0.0, -1.5, std::nan("")}) {
        Citire c = taieri({{1, -1}, {2, -1}});
        c.scule = {1, 2};
        Forma zero;
        zero.raza = raza;
        zero.nume = QStringLiteral("T2 Flat end mill 0 mm");
        const auto r = verifica(c, {{1, Forma{}}, {2, zero}}, 18.0);
        ASSERT_EQ(r.size(), 1u) << raza;
        EXPECT_EQ(r[0].gravitate, Problema::Gravitate::grav);
        EXPECT_EQ(r[0].linie, 0);
        EXPECT_TRUE(
            r[0].mesaj.startsWith(QStringLiteral("T2 (T2 Flat end mill 0 mm) has a diameter")))
            << r[0].mesaj.toStdString();
    }
}

} // namespace
