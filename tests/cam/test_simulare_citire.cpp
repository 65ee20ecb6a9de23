// The machine-program reader: its dialect, its problems, where they belong and
// what a line they call serious runs (nothing). The rows that a controller
// would judge are those LinuxCNC's interpreter gives (test_simulare_linuxcnc.cpp
// asks it directly).

#include "ajutor_simulare.h"
#include "cam/simulare_intern.h"

#include <QRegularExpression>
#include <cstring>
#include <gtest/gtest.h>
#include <random>

using namespace simulare;

namespace {

const QString NU_PORNIT = QStringLiteral("Cutting with tool T%1 not started (no M03).");
const QString F_ILIZIBIL =
    QStringLiteral("The feed on this line cannot be read: a feed is a positive number of mm/min.");
const QString F_NEGATIV =
    QStringLiteral("F%1 is a negative feed: a feed is a positive number of mm/min.");
const QString PAUZA =
    QStringLiteral("The dwell (G4) on this line is beyond reading: is its P mistyped?");
const QString ARC_R =
    QStringLiteral("The arc is given by its radius (R), which the simulation does not read: it "
                   "is not simulated. Write it with I and J.");
const QString ARC_MARE =
    QStringLiteral("The arc's radius (%1 mm) is beyond any machine: is I or J mistyped?");
const QString FARA_F = QStringLiteral("Cutting without a feed rate (F).");
const QString S_NEGATIV =
    QStringLiteral("S%1 is a negative spindle speed: a speed is a positive number of rpm.");
const QString ILIZIBIL = QStringLiteral("%1 on this line cannot be read: is its number mistyped?");
const QString G93_F0 =
    QStringLiteral("A cut in inverse-time feed (G93) with F0 never ends: is the F mistyped?");
const QString G93_FARA_F = QStringLiteral(
    "A cut in inverse-time feed (G93) needs an F on its own line: the controller refuses it.");
const QString DE_DOUA_ORI =
    QStringLiteral("%1 is written twice on this line: the controller refuses the line.");
const QString FARA_MISCARE = QStringLiteral(
    "Coordinates on this line with no motion (G0 to G3) in effect: the controller refuses the "
    "line.");
const QString CARACTER = QStringLiteral(
    "The character “%1” on this line is no part of a program: the controller refuses the line.");
const QString GRUP = QStringLiteral(
    "%1 and %2 on this line are of one modal group: the controller refuses the line.");
const QString LUNGA = QStringLiteral(
    "This line is %1 characters long, more than the 252 a controller reads: the controller "
    "refuses it.");
const QString DESCHIS = QStringLiteral("A comment on this line is not closed: is a “)” missing?");
const QString POZITIE = QStringLiteral(
    "%1 (a move through a stored or machine position) is not read by the simulation: this line "
    "is not simulated, and the moves after it start where it began.");
const QString ARC =
    QStringLiteral("The arc does not close: the end point is not on the circle (I/J wrong).");

QString m30(int n) {
    return QStringLiteral("M30 before the end of the program: the machine stops here and the rest "
                          "(from line %1) is not run.")
        .arg(n);
}

QString rapid(const char* z) {
    return QStringLiteral("Rapid move through the material (at Z%1): the tool can break.")
        .arg(QLatin1String(z));
}

std::string comentarii(const Citire& c) {
    QStringList r;
    for (const auto& [l, t] : c.comentarii)
        r << QString::number(l) + QStringLiteral(": ") + t;
    return linii(r);
}

// One serious check on each of the lines numbered.
QStringList pe(const QString& mesaj, std::initializer_list<int> nr) {
    QStringList r;
    for (const int n : nr)
        r << QStringLiteral("grav %1: ").arg(n) + mesaj;
    return r;
}

// A program whose spindle runs and which has a feed: only what a case adds is reported.
QString pornit(const QString& corp) {
    return QStringLiteral("M3 F100\n") + corp;
}

TEST(CitireProgram, TextsWithoutMovesGiveFourEmptyLists) {
    for (const char* t : {"", "\n\n", "%\n%(never a comment)\n  \t \n()\n;\n( )\n%"}) {
        const Citire c = citeste(QString::fromUtf8(t));
        EXPECT_TRUE(c.miscari.empty() && c.probleme.empty() && c.scule.empty() &&
                    c.comentarii.empty())
            << t;
    }
}

TEST(CitireProgram, MovesOfTheDialect) {
    struct Caz {
        const char* program;
        double z_sus;
        QStringList miscari;
    };
    const Caz cazuri[] = {
        // the first move starts at (0, 0, max(Z, z_sus + 20))
        {"G0 X10 Y10", 0, {"rapid 0,0,20>10,10,20 T0 L1"}},
        {"G1 Z-3 F100 M3", 0, {"taiere 0,0,20>0,0,-3 T0 F100 in L1"}},
        {"G0 Z50", 0, {"rapid 0,0,50>0,0,50 T0 L1"}},
        {"G0 X1", 5, {"rapid 0,0,25>1,0,25 T0 L1"}},
        // coordinates with no motion in effect, and a cut with no feed, are
        // refused; a mode alone moves nothing
        {"X5 Y5\nG1\nG0 X1\nG1 F5\nX2",
         0,
         {"rapid 0,0,20>1,0,20 T0 L3", "taiere 1,0,20>2,0,20 T0 F5 L5"}},
        // modal motion, N and S read; G28 and the modes the simulation does
        // not read refuse their lines, and two of one group too
        {"G0 X1\nX2\nN30 G1 X3 F50 S1000\nG28 X4\nG90 G91 G20 Y1\nY2",
         0,
         {"rapid 0,0,20>1,0,20 T0 L1", "rapid 1,0,20>2,0,20 T0 L2",
          "taiere 2,0,20>3,0,20 T0 F50 L3", "taiere 3,0,20>3,2,20 T0 F50 L6"}},
        {"G17 G01 G0 X1 F5", 0, {}},
        {"G17 G01 X1 F5", 0, {"taiere 0,0,20>1,0,20 T0 F5 L1"}},
        // no blanks, lower case, signs and points as a controller reads them
        {"G1X10Y5F800", 0, {"taiere 0,0,20>10,5,20 T0 F800 L1"}},
        {"g1 x5 y-.5 f800", 0, {"taiere 0,0,20>5,-0.5,20 T0 F800 L1"}},
        {"G1 X+5 Y2 F+1", 0, {"taiere 0,0,20>5,2,20 T0 F1 L1"}},
        {"G1 X--5 Y-+2 F1", 0, {"taiere 0,0,20>5,-2,20 T0 F1 L1"}},
        // an exponent or a second point: no number a controller takes, and
        // the line is refused
        {"G1 X1e3 Y5. Z-.5 F1 M3", 0, {}},
        {"G1 X1.2.3 F1", 0, {}},
        // blanks go wherever they stand, inside a number too
        {"G1 X 7 Y\t8 F1", 0, {"taiere 0,0,20>7,8,20 T0 F1 L1"}},
        {"G 0 1 X1 2 . 5 F1", 0, {"taiere 0,0,20>12.5,0,20 T0 F1 L1"}},
        // an X without a number refuses the line, another X after it or not
        {"G1 X Y2 X3 F1", 0, {}},
        // arcs: I and J relative to the start, clockwise for G2; R is no centre
        {"G0 X10 Y0\nG2 X0 Y10 I-10 J0 F1\nG3 X10 Y0 I0 J-10",
         0,
         {"rapid 0,0,20>10,0,20 T0 L1", "taiere 10,0,20>0,10,20 T0 F1 A c=0,0 cw L2",
          "taiere 0,10,20>10,0,20 T0 F1 A c=0,0 ccw L3"}},
        {"G2 X0 Y0 R5 F1", 0, {}},
        // a whole circle may give only its centre; other modes need a coordinate
        // (I on a G1 line is used by nothing: refused, and G2 stays)
        {"G0 X5 Y5\nG2 I-5 J0 F1\nG1 I3\nJ2\nG3 J1",
         0,
         {"rapid 0,0,20>5,5,20 T0 L1", "taiere 5,5,20>5,5,20 T0 F1 A c=0,5 cw L2",
          "taiere 5,5,20>5,5,20 T0 F1 A c=5,7 cw L4", "taiere 5,5,20>5,5,20 T0 F1 A c=5,6 ccw L5"}},
        // G53 lines are named and move nothing, "G 53" too; G530 is no code
        {"G1 X1 F1\nG53 G0 Z0\nG 53 X9\nG530 X9\nX2",
         0,
         {"taiere 0,0,20>1,0,20 T0 F1 L1", "taiere 1,0,20>2,0,20 T0 F1 L5"}},
        // the tool of each move: M6 changes to the last T written, before it
        // on its line or on a line before
        {"T3 M6\nG0 X1\nM6 T4\nG0 X2\nT 5 M 06\nG0 X3\nT6\nG0 X4\nM6\nG0 X5",
         0,
         {"rapid 0,0,20>1,0,20 T3 L2", "rapid 1,0,20>2,0,20 T4 L4", "rapid 2,0,20>3,0,20 T5 L6",
          "rapid 3,0,20>4,0,20 T5 L8", "rapid 4,0,20>5,0,20 T6 L10"}},
        // carriage returns go, wherever they are
        {"G0 X1\r\nG1 X2\r0 F1\r\n",
         0,
         {"rapid 0,0,20>1,0,20 T0 L1", "taiere 1,0,20>20,0,20 T0 F1 L2"}},
        // characters beyond ASCII are read in comments only: a controller
        // refuses other digits and blanks
        {"G1 X\u0663 Y\u00a07 F1", 0, {}},
        {"(\u00e9tape) G1 X5 F1 \u00c9", 0, {}},
        {"(\u00e9tape) G1 X5 F1 ; \u00c9", 0, {"taiere 0,0,20>5,0,20 T0 F1 L1"}},
    };
    for (const Caz& c : cazuri) {
        const QString t = QString::fromUtf8(c.program);
        EXPECT_EQ(text(citeste(t, c.z_sus).miscari), linii(c.miscari)) << c.program;
    }
}

// A number past what the reader holds is no number: its line is refused
// (named among the problems). Past the double range, or below it, a number
// needs more digits than a controller's line holds: that line is refused for
// its length.
TEST(CitireProgram, NumbersBeyondWhatTheReaderHoldsRefuseTheirLine) {
    const QString mare = QStringLiteral("1") + QString(100, u'0');  // 1e100
    const QString incape = QStringLiteral("1") + QString(99, u'0'); // 1e99
    const QString imens = QStringLiteral("9") + QString(400, u'9'); // beyond the double range
    const QString mic = QStringLiteral("0.") + QString(400, u'0') + u'1';
    const Citire c = citeste(QStringLiteral("G1 X1 F1\nX%1 Y2\nX%2\nY%3 X3\nG99999999999 X4\n"
                                            "T99999999999 M6 X5\nY-%4\nF%1 X6\nX7")
                                 .arg(mare, incape, imens, mic));
    EXPECT_EQ(text(c.miscari),
              linii({"taiere 0,0,20>1,0,20 T0 F1 L1", "taiere 1,0,20>1e+99,0,20 T0 F1 L3",
                     "taiere 1e+99,0,20>7,0,20 T0 F1 L9"}));
    EXPECT_EQ(text(c.probleme),
              linii({"grav 2: " + ILIZIBIL.arg("X"), "grav 4: " + LUNGA.arg(405),
                     "grav 4: " + ILIZIBIL.arg("Y"), "grav 5: " + ILIZIBIL.arg("G"),
                     "grav 6: T99999999999 is not a tool number: a tool is numbered by a whole "
                     "number from 0 to 99999999.",
                     "grav 7: " + LUNGA.arg(405), "grav 8: " + F_ILIZIBIL}));
    EXPECT_TRUE(c.scule.empty());
}

TEST(CitireProgram, CommentsKeepTheirCaseAndLeaveOneBlank) {
    const Citire c = citeste(QStringLiteral("G1 X5 (ROUGH 6MM) F1\n"
                                            "G1 X6 ; finish\n"
                                            "G1 X7 () F2\n"
                                            "(a;b)G1X8\n"
                                            "G1 X9 (open ; rest\n"
                                            "(one) G1 (two)X10 ( three )\n"
                                            "(unclosed G1 X11\n"
                                            "X1(comment)2\n"));
    EXPECT_EQ(comentarii(c), linii({"1: ROUGH 6MM", "2: finish", "4: a;b", "5: rest", "6: one",
                                    "6: two", "6: three", "8: comment"}));
    // a comment left open refuses its line; a comment parts the words around
    // it, so X1(comment)2 is X1 and a lone 2, which refuses its line too
    EXPECT_EQ(text(c.miscari),
              linii({"taiere 0,0,20>5,0,20 T0 F1 L1", "taiere 5,0,20>6,0,20 T0 F1 L2",
                     "taiere 6,0,20>7,0,20 T0 F2 L3", "taiere 7,0,20>8,0,20 T0 F2 L4",
                     "taiere 8,0,20>10,0,20 T0 F2 L6"}));
    EXPECT_EQ(text(c.probleme),
              linii({"grav 5: " + DESCHIS, "grav 7: " + DESCHIS, "grav 8: " + CARACTER.arg("2")}));
}

// M6 changes to the T of its line, wherever it stands, or to the last one
// before; M66 is another code.
TEST(CitireProgram, ToolNumbersEachOnceInTheOrderOfTheirFirstChange) {
    const Citire c =
        citeste(QStringLiteral("T3 M6\nT1M06\nT3 M6\nT12 M6 M3\nM6 T7\nT8 M66\nT9 M006\nT4\nM6"));
    EXPECT_EQ(c.scule, (std::vector<int>{3, 1, 12, 7, 9, 4}));
}

TEST(CitireProgram, ProblemsAndWhereTheyBelong) {
    struct Caz {
        const char* program;
        QStringList probleme;
    };
    const Caz cazuri[] = {
        // program end: on the M30's line, once, set off only by a later G0..G3 line
        {"M3 F1\n\n\n\nM30\nG0 Z20\nG0 Z30", {"grav 5: " + m30(6)}},
        {"M30\n%\n", {}},
        {"G0 X1\nM30\nX10", {}},
        {"M30\nM30\nG1 X1 F1\nM30\nG0 X1", {"grav 2: " + m30(3), "grav 4: " + m30(5)}},
        {"M300\nG0 X1", {"grav 1: " + ILIZIBIL.arg("M")}},
        // rapids below the top with XY travel, judged by their start: the
        // machine makes them, so they are drawn
        {"M3 F1\nG1 Z-1\nG0 X20", {"grav 3: " + rapid("-1.0")}},
        {"G0 Z5\nG0 Z-1\nG0 Z-2", {}},
        // the spindle: M3, M4, M03, M33 start it; M30 does not; M5 stops it;
        // M3 and M5 on one line are refused
        {"F1\nM30\nG1 Z-1", {"grav 2: " + m30(3), "grav 3: " + NU_PORNIT.arg(0)}},
        {"F1\nM33\nG1 Z-1", {}},
        {"F1\nM04\nG1 Z-1", {}},
        {"F1\nM3 M5\nG1 Z-1", {"grav 2: " + GRUP.arg("M3", "M5"), "grav 3: " + NU_PORNIT.arg(0)}},
        {"F1\nM3\nM5\nG1 Z-1\nG1 Z-2\nM3\nM5\nG1 Z-3",
         {"grav 4: " + NU_PORNIT.arg(0), "grav 8: " + NU_PORNIT.arg(0)}},
        {"F1\nM3\nT2 M6\nG1 Z-1", {"grav 4: " + NU_PORNIT.arg(2)}},
        {"F1\nT2 M6 M3\nG1 Z-1", {}},
        {"F1\nM3\nM6 T2\nG1 Z-1", {"grav 4: " + NU_PORNIT.arg(2)}},
        // a cut with no feed, or a zero one, is refused, above the stock too
        {"M3\nG1 Z-1\nG1 Z-2\nF0\nG1 Z-3", pe(FARA_F, {2, 3, 5})},
        {"M3 F1\nG1 Z-1 F-0", {"grav 2: " + FARA_F}},
        {"G1 Z5\nG1 X5 Z0", pe(FARA_F, {1, 2})},
        {"G1 F0", {"grav 1: " + FARA_F}},
        // cuts above the stock need no spindle
        {"F1\nG1 Z5\nG1 X5 Z0", {}},
        // arcs 0.03 mm off their circle (and 0.1 % of it) are refused, 0.02 mm
        // not, nor 0.5 mm on a radius of 500 mm; an R arc is
        // named, whole circle or not, with I too; an arc with no centre does
        // not close; a radius past any machine is called so
        {"M3 F1\nG2 X10 Y0 I5.03 J0", {"grav 2: " + ARC}},
        {"M3 F1\nG2 X10 Y0 I5.015 J0", {"grav 2: " + ARC}},
        {"M3 F1\nG2 X10 Y0 I5.01 J0", {}},
        {"M3 F1\nG2 X1000.5 Y0 I500 J0", {}},
        {"M3 F1\nG2 X1000.51 Y0 I500 J0", {"grav 2: " + ARC}},
        {"M3 F1\nG2 X10 Y0 R5", {"grav 2: " + ARC_R}},
        {"M3 F1\nG2 X0 Y0 R5", {"grav 2: " + ARC_R}},
        {"M3 F1\nG2 X10 Y0 R5 I5", {"grav 2: " + ARC_R}},
        {"M3 F1\nG2 X0 Y0", {"grav 2: " + ARC}},
        {"M3 F1\nG2 X0 Y0 I1000000000000", {"grav 2: " + ARC_MARE.arg("1e+12")}},
        {"M3 F1\nG3 X0 Y0 I999999", {}},
        {"M3 F1\nG2 X2000000 Y0 I1000000 Z-1", {}},
        // feeds that are no positive number, wherever they stand, and dwells past
        // any job: their line runs nothing, its M3 and its F neither
        {"M3 F1\nG1 Z-1 Fnan", {"grav 2: " + F_ILIZIBIL}},
        {"M3 F1\nG1 Z-1 F NaN", {"grav 2: " + F_ILIZIBIL}},
        {"M3 Finf\nG1 Z-1", {"grav 1: " + F_ILIZIBIL, "grav 2: " + FARA_F}},
        {"M3 F-3000\nG1 Z-1", {"grav 1: " + F_NEGATIV.arg("-3000"), "grav 2: " + FARA_F}},
        {"M3 "
         "F1000000000000000000000000000000000000000000000000000000000000000000000000000000000000000"
         "000000000000000000000000000000000\nG1 Z-1",
         {"grav 1: " + F_ILIZIBIL, "grav 2: " + FARA_F}},
        {"M3 F100\nG1 Z-1\nG4 P1e300\nG4 P2.5\nG04 P-1\nG4 P\nG4 P36000000\nG4 P36000001",
         {"grav 3: " + PAUZA, "grav 5: " + PAUZA, "grav 6: " + PAUZA, "grav 8: " + PAUZA}},
        {"M3 F100\nG1 Z-1 P1e300", {"grav 2: " + ILIZIBIL.arg("P")}},
        // numbers no machine takes: an exponent, a size past any machine
        {"M3 F100\nG1 Z-1 F1e308\nG1 X1", {"grav 2: " + ILIZIBIL.arg("F")}},
        {"M3 F100\nG01 X1e300 Z-1", {"grav 2: " + ILIZIBIL.arg("X")}},
        {"M3 F100\nG1 Z-1\nG1 X5E-3 Y1E+2 I0.5 J2e1", {"grav 3: " + ILIZIBIL.arg("X, Y, J")}},
        {"M3 F100\nG1 Z-1 X"
         "1000000000000000000000000000000000000000000000000000000000000000000000000000000000000000"
         "0000000000000",
         {"grav 2: " + ILIZIBIL.arg("X")}},
        {"M3 F100 S1e4\nG1 Z-1", {"grav 1: " + ILIZIBIL.arg("S"), "grav 2: " + FARA_F}},
        {"M3 F100\nG1 Z-1 X5 E3 Y2.E4 Z-2.5",
         {"grav 2: " + ILIZIBIL.arg("X, Y"), "grav 2: " + DE_DOUA_ORI.arg("Z")}},
        {"M3 F100 G4 P1E2\nG1 Z-1", {"grav 1: " + PAUZA, "grav 2: " + FARA_F}},
        // a spindle turning backwards by its number
        {"M3 S-1000 F100\nG1 Z-1", {"grav 1: " + S_NEGATIV.arg("-1000"), "grav 2: " + FARA_F}},
        {"M3 S0 F100\nG1 Z-1 S18000", {}},
        // inverse time: every cut has its F, and F0 is a move that never
        // ends, above the stock too; in force until G94
        {"M3 F100\nG93 G1 Z-1 F0", {"grav 2: " + G93_F0}},
        {"M3\nG93\nF0\nG1 Z5\nG1 Z4 F2", {"grav 4: " + G93_FARA_F}},
        {"M3 F100\nG93 F0\nG94\nG1 Z-1", {"grav 4: " + FARA_F}},
        // a feed mode written anew clears the feed, as it is in force already too
        {"M3 F100\nG94\nG1 Z-1\nG94 F5\nG1 Z-2", {"grav 3: " + FARA_F}},
        {"M3 F100\nG93 F2\nG1 Z-1\nG93 G1 Z-2 F2\nG94 G1 Z-3 F0",
         {"grav 3: " + G93_FARA_F, "grav 5: " + FARA_F}},
        // within a line: the program end, then the line's own checks
        {"M30\nG2 X10 Z-1 I3", {"grav 1: " + m30(2), "grav 2: " + FARA_F, "grav 2: " + ARC}},
        {"M30\nF1\nG2 X6 Z-1 I3", {"grav 1: " + m30(3), "grav 3: " + NU_PORNIT.arg(0)}},
        // z_sus moves the top: nothing of this is in the material
        {"G0 X1 Z-5\nG1 Z-10 F1\nG0 X5", {}},
    };
    for (const Caz& c : cazuri) {
        const double z_sus = QByteArray(c.program).startsWith("G0 X1 Z-5") ? -10.0 : 0.0;
        EXPECT_EQ(text(citeste(QString::fromUtf8(c.program), z_sus).probleme), linii(c.probleme))
            << c.program;
    }
}

// A word in every address that is no number (nan, inf, -inf, 1e400, none at
// all, joined to its letter or apart from it) and a T that no tool has are
// serious checks on their line, whatever stands beside them; a controller
// refuses such a line, so nothing on it is run: no move, no tool change, no
// feed, no spindle.
TEST(CitireProgram, ALineANumberOrToolOfWhichDoesNotReadRunsNothing) {
    const QString NU_SCULA =
        QStringLiteral("T%1 is not a tool number: a tool is numbered by a whole number from 0 "
                       "to 99999999.");
    // Before the line: one cut in the material, the spindle on, a feed.
    const QString inainte = QStringLiteral("T1 M6 M3 F100\nG1 Z-1\n");
    const QString dupa = QStringLiteral("\nG1 X7");
    const QStringList miscari = {"taiere 0,0,20>0,0,-1 T1 F100 in L2",
                                 "taiere 0,0,-1>7,0,-1 T1 F100 in L4"};
    const QString rest[] = {QStringLiteral("X1"), QStringLiteral("Y1"), QStringLiteral("Z-2")};
    for (const char* litera : {"F", "X", "Y", "Z", "I", "J", "R", "S", "T", "G", "M"})
        for (const char* cuvant : {"nan", "NaN", "inf", "-inf", "1e400", "", " NaN", " -inf"})
            for (const bool intai : {true, false}) {
                const QString l = QString::fromLatin1(litera), c = QString::fromLatin1(cuvant);
                QStringList cuvinte;
                for (const QString& r : rest)
                    if (!r.startsWith(l)) cuvinte << r;
                if (intai)
                    cuvinte.prepend(l + c);
                else
                    cuvinte.append(l + c);
                const QString linie = QStringLiteral("G1 ") + cuvinte.join(u' ');
                SCOPED_TRACE(linie.toStdString());
                // A feed written with no number that reads has words of its own.
                const bool fara_f = l == u"F" && !c.contains(QStringLiteral("1e"));
                const QString mesaj = fara_f ? F_ILIZIBIL : ILIZIBIL.arg(l);
                for (const Citire& r : {citeste(inainte + linie + dupa)}) {
                    EXPECT_EQ(text(r.probleme), linii({"grav 3: " + mesaj}));
                    EXPECT_EQ(text(r.miscari), linii(miscari));
                }
            }
    struct Caz {
        const char* program;
        QStringList probleme;
        std::vector<int> scule;
        int miscari;
    };
    const Caz cazuri[] = {
        // tool numbers below 0, with a fraction, past eight digits: the tool
        // stays the one before, and its spindle with it
        {"T1 M6 M3 F100\nT-1 M6\nG1 Z-1", {"grav 2: " + NU_SCULA.arg("-1")}, {1}, 1},
        {"T1 M6 M3 F100\nT2.5 M6\nG1 Z-1", {"grav 2: " + NU_SCULA.arg("2.5")}, {1}, 1},
        {"T1 M6 M3 F100\nT1000000000 M6\nG1 Z-1",
         {"grav 2: " + NU_SCULA.arg("1000000000")},
         {1},
         1},
        {"T1 M6 M3 F100\nT99999999999 M6 G1 Z-1",
         {"grav 2: " + NU_SCULA.arg("99999999999")},
         {1},
         0},
        {"T1 M6 M3 F100\nT1e9 M6\nG1 Z-1", {"grav 2: " + ILIZIBIL.arg("T")}, {1}, 1},
        {"T1 M6 M3 F100\nT M6\nG1 Z-1", {"grav 2: " + ILIZIBIL.arg("T")}, {1}, 1},
        // a T that is no tool's, on a line that would move: neither is done
        {"T1 M6 M3 F100\nG1 Z-1 T-1\nG1 Z-2", {"grav 2: " + NU_SCULA.arg("-1")}, {1}, 1},
        // the numbers a tool has: 0, and the eighth digit
        {"T0 M6 M3 F100\nT99999999 M6 M3\nT-0 M6 M3\nG1 Z-1", {}, {0, 99999999}, 1},
        // a refused line's spindle start is not run either
        {"T1 M6 F100\nM3 Xnan\nG1 Z-1",
         {"grav 2: " + ILIZIBIL.arg("X"), "grav 3: " + NU_PORNIT.arg(1)},
         {1},
         1},
        // a machine-coordinate line is read as well
        {"G53 G0 Z-inf", {"grav 1: " + ILIZIBIL.arg("Z"), "grav 1: " + POZITIE.arg("G53")}, {}, 0},
        // the word after a letter with no number is that letter's, not letters
        {"M3 F100\nG1 Z-1 XINFINITY", {"grav 2: " + ILIZIBIL.arg("X")}, {}, 0},
        {"M3 F100\nG1 Z-1 X NaN Y2", {"grav 2: " + ILIZIBIL.arg("X")}, {}, 0},
        {"M3 F100\nG1 Z-1 Xnan Yinf I", {"grav 2: " + ILIZIBIL.arg("X, Y, I")}, {}, 0},
        // a code (G, M) with no number, a sign, a second point or an exponent:
        // the line is refused, the motion, spindle or tool change it holds too
        // a code (G, M) with no number, a minus, a second point or an
        // exponent: the line is refused, the motion, spindle or tool change it
        // holds too; a plus is a sign a controller reads
        {"T1 M6 M3 F100\nG1 Z-1\nG\nG X9\ng x9\nG+1 X8\nG-1 X9\nG2.5.1 X9 I5\nG1E3 X9\nG. X9\n"
         "G1 X1\nG1 X9 G",
         pe(ILIZIBIL.arg("G"), {3, 4, 5, 7, 8, 9, 10, 12}),
         {1},
         3},
        {"T1 M6 F100\nM\nM Y2\nM-3\nM3.5.1\nM3E1\nMnan M3\nG1 Z-1 M\nG1 Z-1\nm 3\nG1 Z-2\nM5\n"
         "M+3\nG1 Z-3",
         QStringList{pe(ILIZIBIL.arg("M"), {2, 3, 4, 5, 6, 7, 8})} + pe(NU_PORNIT.arg(1), {9}),
         {1},
         3},
        {"T1 M6 M3 F100\nT2 M6 M\nG1 Z-1", {"grav 2: " + ILIZIBIL.arg("M")}, {1}, 1},
        // the other addresses in the same shapes, and a second point in any
        // of them; a plus is a sign
        {"T1 M6 M3 F100\nt M6\nT2.5.1 M6\nS\nG1 Z-1\nS2.5.1\nG1 Z-2 F2.5.1\nG2 X1 R2.5.1\n"
         "G1 Z-3 X1.2.3\nS+1 F+1\nG1 Z-4\nT+2 M6 M3\nG1 Z-5",
         {"grav 2: " + ILIZIBIL.arg("T"), "grav 3: " + ILIZIBIL.arg("T"),
          "grav 4: " + ILIZIBIL.arg("S"), "grav 6: " + ILIZIBIL.arg("S"),
          "grav 7: " + ILIZIBIL.arg("F"), "grav 8: " + ILIZIBIL.arg("R"),
          "grav 9: " + ILIZIBIL.arg("X")},
         {1, 2},
         3},
        // codes that read: blanks, a point after the number, several on a
        // line, none between the words
        {"T1 M6 F100\nM6.\nM 03 S1000\nG 1 X1\nG01. X2\nG17 G90 G1 X4 M8\ng1x5m9\nG1 Z-1",
         {},
         {1},
         5},
        // a code the reader acts on, with a fraction that is not zero, is
        // another code: the motion, dwell, feed mode, spindle, tool change or
        // program end it would be read as is not run
        {"T1 M6 M3 F100\nG1 Z-1\nG2.5 X10 I5\nG1.5 X9\nG0.3 X9\ng01.5 x9\nG00.30 X9\nG.5 X9\n"
         "G3.001 X9 I5\nG53.5 G0 X9\nG4.1 P1\nG1.\uFF15 X9\nG64.1 G1 X9\nG1 X1",
         QStringList{pe(ILIZIBIL.arg("G"), {3, 4, 5, 6, 7, 8, 9, 10, 11})} +
             pe(CARACTER.arg(QString(QChar(0xFF15))), {12}) + pe(ILIZIBIL.arg("G"), {13}),
         {1},
         2},
        {"T1 M6 M3 F100\nG1 Z-1\nG93.5\nG1 X1 F0\nG93\nG95.1\nG1 X2 F0",
         {"grav 3: " + ILIZIBIL.arg("G"), "grav 4: " + FARA_F, "grav 6: " + ILIZIBIL.arg("G"),
          "grav 7: " + G93_F0},
         {1},
         1},
        {"T1 M6 F100\nM3.5\nG1 Z-1\nM5.2\nG1 Z-2\nM4.1\nM33.5\nm 03.5\nM30.4\nT2 M6.1\n"
         "T3 M06.10 G1 Z-3\nG1 Z-4",
         QStringList{"grav 2: " + ILIZIBIL.arg("M"), "grav 3: " + NU_PORNIT.arg(1)} +
             pe(ILIZIBIL.arg("M"), {4, 6, 7, 8, 9, 10, 11}),
         {1},
         3},
        // a fraction of zeros is the whole code; a code the reader does not
        // act on needs a number that reads too, as a code a controller has
        {"T1 M6 F100\nM3.0\nG1.0 Z-1\nG0.00 Z5\nG01.000 X2 Z-1\nG2.0 X4 I1\n"
         "G59.1 G64 G92.1 M8 G1 X5\nG64.1 G1 X5\nM100.5 G1 X5\nT2 M6.0 M03.00\nG1 X6\nM30.0\n"
         "G0 Z9",
         {"grav 8: " + ILIZIBIL.arg("G"), "grav 9: " + ILIZIBIL.arg("M"), "grav 12: " + m30(13)},
         {1, 2},
         7},
    };
    for (const Caz& c : cazuri) {
        SCOPED_TRACE(c.program);
        for (const Citire& r : {citeste(QString::fromUtf8(c.program))}) {
            EXPECT_EQ(text(r.probleme), linii(c.probleme));
            EXPECT_EQ(r.scule, c.scule);
            EXPECT_EQ(r.miscari.size(), static_cast<size_t>(c.miscari)) << text(r.miscari);
        }
    }
}

TEST(CitireProgram, FeedAndMaterialOfCuttingMoves) {
    // the feed is the last F read
    const Citire c = citeste(pornit("G1 Z5\nF250\nG1 Z-1\nG1 X3 F300\nG1 Z2"));
    ASSERT_EQ(c.miscari.size(), 4u);
    EXPECT_EQ(c.miscari[0].avans, 100.0);
    EXPECT_EQ(c.miscari[1].avans, 250.0);
    EXPECT_EQ(c.miscari[2].avans, 300.0);
    EXPECT_EQ(c.miscari[3].avans, 300.0);
    EXPECT_TRUE(c.miscari[1].in_material);
    EXPECT_TRUE(c.miscari[3].in_material); // from Z-1 up to Z2
    EXPECT_FALSE(c.miscari[0].in_material);
    // a cut with no feed is refused above the stock too: nothing moves, and
    // the position stays where it was
    const Citire d = citeste(QStringLiteral("G0 Z5\nG1 Z4\nF0\nG1 Z3\nG0 X1"));
    EXPECT_EQ(text(d.miscari), linii({"rapid 0,0,20>0,0,5 T0 L1", "rapid 0,0,5>1,0,5 T0 L5"}));
    // the limit of the material is z_sus − 1e-6
    const Citire e = citeste(pornit("G1 Z-0.0000005\nG1 Z-0.000002"));
    EXPECT_FALSE(e.miscari[0].in_material);
    EXPECT_TRUE(e.miscari[1].in_material);
}

TEST(CitireProgram, ValueAfterALetter) {
    struct Caz {
        const char* text;
        std::optional<double> x;
    };
    const Caz cazuri[] = {
        {"X5", 5.0},
        {"X 5", 5.0},
        {"X-.5", -0.5},
        {"X5.", 5.0},
        {"X.5.5", 0.5},
        {"X+5", 5.0},
        {"X--5", {}},
        {"X", {}},
        {"AX1", 1.0},
        {"X.X2", 2.0},
        {"X-X-3", -3.0},
        {"X1e9", 1.0},
        {"x5", {}},
        {"X007", 7.0},
        {"X-0", -0.0},
        {"X\u00a05", 5.0},
        {"X\u0661\u0662.\u0665", 12.5},
    };
    for (const Caz& c : cazuri)
        EXPECT_EQ(_val(u'X', QString::fromUtf8(c.text)), c.x) << c.text;
}

TEST(CitireProgram, EndlessLinesAndLongProgramsEndInTime) {
    // a line of unclosed parentheses would make a pattern engine quadratic;
    // no controller reads it
    const QString l = QString(200000, u'(') + QStringLiteral("G1 X5 F1");
    const Citire c = citeste(l);
    EXPECT_TRUE(c.miscari.empty());
    EXPECT_TRUE(c.comentarii.empty());
    EXPECT_EQ(text(c.probleme), linii({"grav 1: " + LUNGA.arg(200008), "grav 1: " + DESCHIS}));
    // the piece budget stops a program of whole circles with one error
    QString cercuri;
    const int n = static_cast<int>(MAX_BUCATI / 72) + 10;
    cercuri.reserve(n * 10);
    for (int i = 0; i < n; ++i)
        cercuri += QStringLiteral("G2 X0 I1 F1\n");
    const Citire d = citeste(cercuri);
    const int ultima = static_cast<int>(MAX_BUCATI / 72) + 1;
    ASSERT_EQ(d.miscari.size(), static_cast<size_t>(ultima - 1));
    ASSERT_EQ(d.probleme.size(), 1u);
    EXPECT_EQ(text(d.probleme.front()).toStdString(),
              QStringLiteral("grav %1: The program is too long to simulate: it stops at line %1.")
                  .arg(ultima)
                  .toStdString());
}

// Random lines of the dialect's characters, with blanks of every kind and
// the words that stand in a number's place.
QString linie_aleatoare(std::mt19937& g, bool comentarii) {
    static const char litere[] = "GMTXYZIJFNSPR0123456789-.. \t\v\f0123456789gmxzEA+4";
    static const char extra[] = "();";
    static const char* const cuvinte[] = {"NAN", "inf", "-INF", "INFINITY", "Na", "1E400"};
    std::uniform_int_distribution<int> lung(0, 24), lit(0, sizeof(litere) - 2), ex(0, 2), p(0, 9),
        cuv(0, 5);
    QString s;
    const int n = lung(g);
    for (int i = 0; i < n; ++i) {
        if (p(g) == 1) {
            s += QLatin1String(cuvinte[cuv(g)]);
            continue;
        }
        s += QChar(comentarii && p(g) == 0 ? extra[ex(g)] : litere[lit(g)]);
    }
    return s;
}

TEST(CitireProgram, CommentScanFindsThePatternsMatches) {
    static const QRegularExpression re(QStringLiteral("\\(([^)]*)\\)|;(.*)$"),
                                       QRegularExpression::UseUnicodePropertiesOption);
    std::mt19937 g(7);
    for (int k = 0; k < 20000; ++k) {
        const QString l = linie_aleatoare(g, true);
        QStringList asteptat, gasit;
        for (auto it = re.globalMatch(l); it.hasNext();) {
            const auto m = it.next();
            asteptat << QStringLiteral("%1-%2:").arg(m.capturedStart()).arg(m.capturedEnd()) +
                            (m.captured(1).isEmpty() ? m.captured(2) : m.captured(1));
        }
        intern::comentarii(l, [&](qsizetype a, qsizetype b, QStringView t) {
            gasit << QStringLiteral("%1-%2:").arg(a).arg(b) + t.toString();
        });
        ASSERT_EQ(linii(gasit), linii(asteptat)) << l.toStdString();
    }
}

// Lines of words every controller takes: codes with their numbers, each
// address with a number of the dialect, comments; in either case, with blanks
// or none. No word of them is ever judged unreadable.
TEST(CitireProgram, WordsThatReadAreNeverRefused) {
    static const char* const coduri[] = {
        "G0",    "G00",  "G1",      "G01", "G 1", "G2",   "G03",   "G17",     "G21",    "G28",
        "G38.2", "G53",  "G90",     "G91", "G94", "G01.", "M3",    "M03",     "M 4",    "M5",
        "M05",   "M8",   "M9",      "M30", "M33", "M6.",  "T2 M6", "T12 M06", "T 0 M6", "G1.0",
        "G0.00", "M3.0", "T3 M6.0", "G64", "M8",  "G+1",  "M+3",   "G38.20",  "M199",   "G59.3"};
    static const char* const numere[] = {"0",       "5",   "12.5", ".5",  "7.", "0.001",
                                         "250.125", "007", "1 2",  "5 .", "+3", "-+2"};
    static const char* const comentarii[] = {"(ROUGH 6MM)", "(T1 begin)", "()", "(G X Mnan)"};
    std::mt19937 g(130);
    std::uniform_int_distribution<int> cate(1, 6), fel(0, 9), cod(0, std::size(coduri) - 1),
        nr(0, std::size(numere) - 1), com(0, std::size(comentarii) - 1), zar(0, 9);
    for (int k = 0; k < 1000; ++k) {
        QString program;
        for (int l = 0; l < 20; ++l) {
            QStringList cuvinte;
            for (int i = cate(g); i > 0; --i) {
                const int f = fel(g);
                if (f < 3) {
                    cuvinte << QString::fromLatin1(coduri[cod(g)]);
                } else if (f == 3) {
                    cuvinte << QString::fromLatin1(comentarii[com(g)]);
                } else {
                    // a minus only where a negative number means something
                    const char litera = "XYZIJRFSN"[zar(g) % 9];
                    const bool negativ = std::strchr("XYZIJR", litera) != nullptr;
                    const char* n = numere[nr(g)];
                    if (!negativ && std::strchr(n, '-')) n = "5";
                    const bool semn = negativ && zar(g) < 3 && !std::strchr(n, '-');
                    cuvinte << QLatin1Char(litera) + (semn ? QStringLiteral("-") : QString()) +
                                   QString::fromLatin1(n);
                }
            }
            QString linie = cuvinte.join(zar(g) == 0 ? QString() : QStringLiteral(" "));
            if (zar(g) < 2) linie = linie.toLower();
            program += linie + u'\n';
        }
        for (const Citire& c : {citeste(program)})
            for (const Problema& p : c.probleme)
                ASSERT_FALSE(p.mesaj.contains(QStringLiteral("cannot be read")) ||
                             p.mesaj.contains(QStringLiteral("not a tool number")) ||
                             p.mesaj.contains(QStringLiteral("negative")))
                    << text(p).toStdString() << "\n"
                    << program.toStdString();
    }
}

TEST(CitireProgram, KindTextsAtTheEdges) {
    EXPECT_EQ(text_tip(Miscare::Tip::rapid).toStdString(), "rapid");
    EXPECT_EQ(text_tip(Miscare::Tip::taiere).toStdString(), "taiere");
    EXPECT_EQ(tip_din_text(u"taiere"), Miscare::Tip::taiere);
    EXPECT_FALSE(tip_din_text(u"Rapid"));
    EXPECT_EQ(text_gravitate(Problema::Gravitate::atentie).toStdString(), "atentie");
    EXPECT_EQ(gravitate_din_text(u"grav"), Problema::Gravitate::grav);
    EXPECT_FALSE(gravitate_din_text(u"x"));
}

} // namespace
