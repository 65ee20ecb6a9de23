// The program reader judged by LinuxCNC's interpreter (rs274): every legal
// form of a line reads to the interpreter's moves, every line it refuses is a
// serious check on that line that runs nothing, what the simulation does not
// read is named on its line, and random legal programs agree move for move.

#include "judecator_gcode.h"

#include <QStringList>
#include <cmath>
#include <gtest/gtest.h>
#include <random>

using namespace simulare;

namespace {

// A program around the lines of a case: the units, a tool, the spindle and a
// first position with Z (the interpreter starts at Z0, the reader higher),
// then the lines, then the end.
const QString INCEPUT = QStringLiteral("G21 G90 G17\nT1 M6\nS10000 M3\nG0 X1 Y1 Z5\n");
constexpr int LINII_INCEPUT = 4;

QString program(const QString& corp) {
    return INCEPUT + corp + QStringLiteral("\nG0 Z5\nM2\n");
}

// The serious checks of a line, and whether a move came from it.
QStringList grave(const Citire& c, int linie) {
    QStringList r;
    for (const Problema& p : c.probleme)
        if (p.linie == linie && p.gravitate == Problema::Gravitate::grav) r << p.mesaj;
    return r;
}

bool misca(const Citire& c, int linie) {
    return std::any_of(c.miscari.begin(), c.miscari.end(),
                       [&](const Miscare& m) { return m.linie == linie; });
}

TEST(CitireLinuxCnc, LegalLinesReadAsTheInterpreterReadsThem) {
    SARI_FARA_RS274();
    const std::string cazuri[] = {
        // signs
        "G1 X+5 Y-2 Z-1 F100",
        "F+200\nG1 X-+3 Y--4 Z+-1",
        "G1 X+.5 Y-.5 Z-1. F+100",
        // leading and trailing points, leading zeros
        "G1 X.5 Y5. Z-.25 F100\nG0 Z5.\nX10. Y.0",
        "G01 X007 Y0.50 Z-001.250 F0100\nG00 Z05",
        // lower case
        "g1 x5 y-2 z-1 f100\nt2 m6\ns1000 m3\ng0 z2\ng0 x1 y1",
        // blanks after the letter, none between the words, blanks inside a number
        "G1 X 5 Y\t-2 Z -1 F 100",
        "G1X5Y-2Z-1F100\nG0Z5\nX1Y1",
        "G1 X1 2.5 Y 3 . 75 Z-1 F100\nG 1 X5",
        // comments, and a line of one that is as long as a controller reads
        "G1 X5 (cut) Y2 Z-1 F100\n(start)G0 Z5\nG1 X5 Y5 F100 ; finish\nG0 X2 ( a ; b ) Y3\n"
        "G1 X5 () Z-1\n(" +
            std::string(250, 'a') + ")",
        // N words, block delete
        "N10 G0 X1 Y1\nN20 G1 Z-1 F100\nN0030 X5\n/N40 G0 Z5\nN1.5 G0 X2",
        // modal motion
        "G1 X1 Y1 Z-1 F100\nX2\nY3\nZ-2\nG0 Z5\nX0 Y0",
        // arcs by I and J, whole circles by their centre alone, a helix
        "G0 X10 Y0\nG1 Z-1 F100\nG2 X0 Y10 I-10 J0\nG3 X10 Y0 I0 J-10\n"
        "G2 X10 Y0 I-5 J0 (a whole circle)\nG3 I5 J0\nG2 X0 Y10 Z-3 I-10 J0",
        "G0 X0 Y0\nG1 Z-1 F100\ng02x10y0i5j0\nG03 X0 Y0 I-5 J0 F200",
        // codes as a controller writes them: fractions of zeros, a point, a plus
        "G0.0 X1\nG01.0 X2 Z-1 F100\nG+1 X3\nM03.0\nT2 M6.\nM3\nG1 X4",
        "G17 G21 G90 G40 G49 G54 G64 G80 G94 G1 X4 Z-1 F100\nM8\nM9\nM7\nM9",
        // a dwell, a tool named before its change, a change before its T
        "G4 P0.5\nT3\nM6\nM3\nG1 X2 Z-1 F100\nM6 T2\nM3\nG1 X3",
        // words that codes use: a tool length, a path tolerance
        "G43 H1\nG64 P0.01 Q0.01\nG1 X2 Z-1 F100\nG49",
    };
    for (const std::string& c : cazuri) {
        const QString p = program(QString::fromStdString(c));
        SCOPED_TRACE(p.toStdString());
        const Citire r = citeste(p);
        EXPECT_EQ(text(r.probleme), "");
        judecator::compara(p, 1e-3);
    }
}

// Lines LinuxCNC refuses: each is a serious check on its line, whatever else
// the line holds, and nothing of it runs; the moves before it agree.
TEST(CitireLinuxCnc, LinesTheInterpreterRefusesAreSeriousOnTheirLine) {
    SARI_FARA_RS274();
    const QString lunga = QStringLiteral("(") + QString(251, u'a') + u')';
    const QString cazuri[] = {
        // numbers that do not read
        "G1 X1.2.3 F100",
        "G1 X5 Y1.2.3 Z-1 F100",
        "S2.5.1",
        "G1 X5 F2.5.1",
        "G1 Xnan F100",
        "G1 X NaN F100",
        "G1 X1e400 F100",
        "G1 X1e3 F100",
        "G1 X F100",
        "G1 X. F100",
        "G1 X- F100",
        "G0 X1 A",
        // codes no controller has, or written with no whole number
        "G2.5 X1",
        "G64.1 G1 X5 F100",
        "M100.5 G1 X5 F100",
        "M3.5",
        "G1.01 X1",
        "G100 X1",
        "G-1 X1",
        "M-3",
        "M300",
        "G1.5 X1 F100",
        // values no machine runs
        "T-1 M6",
        "T2.5 M6",
        "S-1000 G1 X5 F100",
        "G1 X5 F-1",
        "G1 X5 F0",
        "G1 X5 F-0",
        "G4 P-1",
        "G4",
        // words twice, codes of one group, a line number not first
        "G1 X5 X6 F100",
        "G1 X5 F100 F200",
        "G0 G1 X5",
        "M3 M5",
        "M7 M9",
        "G90 G91 X1",
        "G0 N10 X5",
        "N-1 G0 X5",
        // characters, comments
        // words no code of the line, nor the motion in force, uses
        "G1 X5 F100 J5",
        "G0 X5 R2",
        "G0 X5 L2",
        "G0 X5 H1",
        "G0 X5 D1",
        "G0 X5 Q1",
        "G0 X5 E1",
        "G1 X5 F100 P1",
        "G2 X11 Y1 I5 K0 F100",
        "G0 X5 ,",
        "G0 X5 \u00e9",
        "G0 X5 (open",
        "G0 X5 (a (b))",
        "G0 X5 )",
        "G1 X1(c)2 F100",
        lunga,
        // arcs with no centre or one that does not fit their end; coordinates
        // with no motion
        "G2 X5 Y1 F100",
        "G2 X12 Y1 I5 F100",
        "G80 X5",
    };
    for (const QString& linie : cazuri) {
        const QString p = program(linie);
        SCOPED_TRACE(p.toStdString());
        const Citire c = citeste(p);
        const int nr = LINII_INCEPUT + 1;
        EXPECT_FALSE(grave(c, nr).isEmpty()) << text(c.probleme);
        EXPECT_FALSE(misca(c, nr));
        const judecator::Rezultat r = judecator::ruleaza(p, c.scule);
        ASSERT_NE(r.cod, 0) << r.iesire.toStdString();
        ASSERT_FALSE(r.spuse.isEmpty());
        EXPECT_EQ(r.spuse.back().trimmed(), linie.trimmed()) << r.iesire.toStdString();
        // the move before the line: the first position
        judecator::compara_mutari(c, r, 1e-3, 1);
    }
}

// What LinuxCNC runs but the simulation does not read is named on its line,
// which runs nothing: the picture drawn without it says so.
TEST(CitireLinuxCnc, WhatTheSimulationDoesNotReadIsNamedOnItsLine) {
    SARI_FARA_RS274();
    struct Caz {
        const char* linie;
        const char* spune; // a piece of the check
    };
    const Caz cazuri[] = {
        {"G91", "G91 (incremental distances)"},
        {"G91 G1 X1 F100", "G91 (incremental distances)"},
        {"G20", "G20 (inches)"},
        {"G18", "G18 (an arc plane"},
        {"G19 G2 Y1 Z6 J0 K0.5 F100", "G19 (an arc plane"},
        {"G17.1", "G17.1 (an arc plane"},
        {"G81 X1 Y1 Z-1 R2 F100", "G81 (a canned cycle"},
        {"G83 X1 Y1 Z-3 R2 Q1 F100", "G83 (a canned cycle"},
        {"G38.2 Z-5 F100", "G38.2 (a canned cycle"},
        {"G28", "G28 (a move through"},
        {"G30", "G30 (a move through"},
        {"G53 G0 Z5", "G53 (a move through"},
        {"G92 X0 Y0", "G92 (a coordinate offset"},
        {"G52 X1", "G52 (a coordinate offset"},
        {"G10 L20 P1 X0", "G10 (a coordinate offset"},
        {"G90.1", "G90.1 (absolute arc centres"},
        {"G41 D1", "G41 (cutter radius compensation"},
        {"G95", "G95 (feed per revolution"},
        {"G7", "G7 (lathe diameter mode"},
        {"#1=5", "Parameters (#)"},
        {"G1 X#1 F100", "Parameters (#)"},
        {"G1 X[1+2] F100", "Expressions in brackets"},
        {"G1 X ABS[-2] F100", "Expressions in brackets"},
        {"G2 X3 Y1 R1 F100", "given by its radius (R)"},
        {"G2 X1 Y1 I1 P2 F100", "its number of turns"},
    };
    for (const Caz& k : cazuri) {
        const QString linie = QString::fromLatin1(k.linie);
        const QString p = program(linie + QStringLiteral("\nG80 G40 G90 G21 G17 G94 G8"));
        SCOPED_TRACE(p.toStdString());
        const Citire c = citeste(p);
        const int nr = LINII_INCEPUT + 1;
        const QStringList g = grave(c, nr);
        ASSERT_EQ(g.size(), 1) << text(c.probleme);
        EXPECT_TRUE(g.front().contains(QLatin1String(k.spune))) << g.front().toStdString();
        EXPECT_FALSE(misca(c, nr));
        const judecator::Rezultat r = judecator::ruleaza(p, c.scule);
        EXPECT_EQ(r.cod, 0) << r.iesire.toStdString();
    }
    // a cycle's lines after it are its own: drawn as no other motion
    const Citire c = citeste(program(QStringLiteral("G81 X1 Y1 Z-1 R2 F100\nX5 Y5\nG80\nG0 X7")));
    EXPECT_FALSE(misca(c, LINII_INCEPUT + 2));
    EXPECT_TRUE(misca(c, LINII_INCEPUT + 4));
    EXPECT_EQ(grave(c, LINII_INCEPUT + 2), QStringList());
}

// ---- random legal programs ----

// A number as programs write it: 0 to 4 decimals, and now and then a plus,
// no zero before the point, a point with nothing after it, zeros before.
// `v` becomes the number written.
QString numar(std::mt19937& g, double& v) {
    std::uniform_int_distribution<int> zar(0, 9), zec(0, 4);
    QString s = QString::number(v, 'f', zec(g));
    if (s.contains(u'.') && zar(g) == 0) {
        while (s.endsWith(u'0'))
            s.chop(1);
    } else if (!s.contains(u'.') && zar(g) == 0) {
        s += u'.';
    }
    const bool minus = s.startsWith(u'-');
    if (minus) s.remove(0, 1);
    if (s.startsWith(QLatin1String("0.")) && s.size() > 2 && zar(g) < 3) s.remove(0, 1);
    if (zar(g) == 0) s.prepend(QStringLiteral("00"));
    if (minus)
        s.prepend(u'-');
    else if (zar(g) == 0)
        s.prepend(u'+');
    v = QString(s).remove(u'+').toDouble();
    return s;
}

QString numar(std::mt19937& g, double&& v) {
    return numar(g, v);
}

// One program of rapids, cuts, arcs by I and J (their ends on their
// circles to the decimals written), whole circles, helices, tool changes,
// dwells, comments, line numbers and the codes a post writes, in every
// legal spelling: case, blanks or none, modal codes left out.
QString program_aleator(std::mt19937& g) {
    std::uniform_int_distribution<int> zar(0, 9), fel(0, 5), scula(1, 4);
    std::uniform_real_distribution<double> xy(-80, 80), adanc(-6, -0.1), sus(1, 20), ung(0, 6.28),
        raza(0.5, 30), avans(50, 3000);
    QStringList linii;
    double x = 1, y = 1, z = 5;
    int mod = 0, n = 10;
    bool spatii = true;
    const auto cuvant = [&](char l, const QString& v) {
        return (zar(g) == 0 ? QString(QLatin1Char(l)).toLower() : QString(QLatin1Char(l))) +
               (zar(g) == 0 ? QStringLiteral(" ") : QString()) + v;
    };
    const auto cod = [&](int m) {
        const QString c = m < 10 && zar(g) < 5 ? QStringLiteral("0%1").arg(m) : QString::number(m);
        return cuvant('G', c);
    };
    const auto scrie = [&](QStringList cuvinte, int m) {
        // the motion code only when it changes, or now and then again
        if (m >= 0 && (m != mod || zar(g) < 3)) cuvinte.prepend(cod(m));
        if (m >= 0) mod = m;
        if (zar(g) == 0) cuvinte << QStringLiteral("(c%1)").arg(zar(g));
        if (zar(g) < 2) cuvinte.prepend(QStringLiteral("N%1").arg(n += 10));
        QString l = cuvinte.join(spatii ? QStringLiteral(" ") : QString());
        if (zar(g) == 0) l += QStringLiteral(" ; done");
        linii << l;
    };
    for (int k = 0, cate = 20 + zar(g) * 4; k < cate; ++k) {
        spatii = zar(g) != 0;
        switch (fel(g)) {
        case 0: { // a rapid: up first when in the material
            if (z < 0) {
                scrie({cuvant('Z', numar(g, 5))}, 0);
                z = 5;
            }
            x = std::round(xy(g) * 100) / 100;
            y = std::round(xy(g) * 100) / 100;
            scrie({cuvant('X', numar(g, x)), cuvant('Y', numar(g, y))}, 0);
            break;
        }
        case 1: { // a plunge or a ramp
            QStringList w;
            if (zar(g) < 5) {
                x = std::round(xy(g) * 1000) / 1000;
                w << cuvant('X', numar(g, x));
            }
            z = std::round(adanc(g) * 1000) / 1000;
            w << cuvant('Z', numar(g, z)) << cuvant('F', numar(g, std::round(avans(g))));
            scrie(w, 1);
            break;
        }
        case 2: { // a cut, one coordinate or two
            QStringList w;
            if (zar(g) < 7) {
                x = std::round(xy(g) * 1000) / 1000;
                w << cuvant('X', numar(g, x));
            }
            if (w.isEmpty() || zar(g) < 5) {
                y = std::round(xy(g) * 1000) / 1000;
                w << cuvant('Y', numar(g, y));
            }
            if (zar(g) < 2) w << cuvant('F', numar(g, std::round(avans(g))));
            scrie(w, 1);
            break;
        }
        case 3: { // an arc, a whole circle or a helix, by I and J
            const double r = std::round(raza(g) * 100) / 100, a0 = ung(g), a1 = ung(g);
            const double cx = x - r * std::cos(a0), cy = y - r * std::sin(a0);
            const double i = std::round((cx - x) * 10000) / 10000,
                         j = std::round((cy - y) * 10000) / 10000;
            const double rr = std::hypot(i, j);
            const int m = zar(g) < 5 ? 2 : 3;
            QStringList w;
            if (zar(g) < 2) {
                w << cuvant('I', QString::number(i, 'f', 4))
                  << cuvant('J', QString::number(j, 'f', 4)); // whole
            } else {
                const double ex = std::round((x + i + rr * std::cos(a1)) * 10000) / 10000;
                const double ey = std::round((y + j + rr * std::sin(a1)) * 10000) / 10000;
                w << cuvant('X', QString::number(ex, 'f', 4))
                  << cuvant('Y', QString::number(ey, 'f', 4));
                if (zar(g) < 3) {
                    z = std::round(adanc(g) * 1000) / 1000;
                    w << cuvant('Z', numar(g, z));
                }
                w << cuvant('I', QString::number(i, 'f', 4))
                  << cuvant('J', QString::number(j, 'f', 4));
                x = ex;
                y = ey;
            }
            scrie(w, m);
            break;
        }
        case 4: { // a tool change and the spindle again
            const int t = scula(g);
            if (z < 0) {
                scrie({cuvant('Z', numar(g, 5))}, 0);
                z = 5;
            }
            scrie({cuvant('T', QString::number(t)),
                   cuvant('M', zar(g) < 5 ? QStringLiteral("6") : QStringLiteral("06"))},
                  -1);
            scrie({cuvant('S', QString::number(1000 * t)),
                   cuvant('M', zar(g) < 5 ? QStringLiteral("3") : QStringLiteral("03"))},
                  -1);
            break;
        }
        default: { // what a post writes between moves
            static const char* const coduri[] = {"G17", "G21", "G90", "G94", "G54",
                                                 "G64", "G40", "G49", "M8",  "M9"};
            if (zar(g) < 3) {
                scrie({QStringLiteral("G4"), cuvant('P', numar(g, 0.25))}, -1);
            } else if (zar(g) < 5) {
                scrie({QStringLiteral("(a comment, with words G1 X5)")}, -1);
            } else if (const QString c = QString::fromLatin1(coduri[zar(g)]); c == u"G94") {
                // a feed mode written anew clears the feed
                scrie({c, cuvant('F', numar(g, std::round(avans(g))))}, -1);
            } else {
                scrie({c}, -1);
            }
            break;
        }
        }
    }
    return INCEPUT + QStringLiteral("F500\n") + linii.join(u'\n') + QStringLiteral("\nG0 Z") +
           numar(g, sus(g) + 5) + QStringLiteral("\nM5\nM2\n");
}

TEST(CitireLinuxCnc, RandomLegalProgramsAgreeMoveForMove) {
    SARI_FARA_RS274();
    int mutari = 0;
    for (int s = 0; s < 150; ++s) {
        std::mt19937 g(7000 + s);
        const QString p = program_aleator(g);
        SCOPED_TRACE(p.toStdString());
        const Citire c = citeste(p);
        ASSERT_EQ(text(c.probleme), "");
        ASSERT_NO_FATAL_FAILURE(judecator::compara(p, 1e-3));
        mutari += static_cast<int>(c.miscari.size());
    }
    EXPECT_GT(mutari, 2000); // the programs move, they are not all refused
}

} // namespace
