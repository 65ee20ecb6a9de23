// Hostile formula texts: random token runs, long chains and huge numbers
// must end in a value or an EroareFormula, in bounded time and memory.

#include "formule/formule.h"

#include <QStringList>
#include <gtest/gtest.h>
#include <random>
#include <string>

using namespace formule;

namespace {

// True when the text evaluated; anything but an EroareFormula fails the test.
bool evalueaza_ostil(const QString& text) {
    // The value itself is dropped; what counts is whether the call returns or what it throws. Both
    // lookups below refuse with EroareFormula, so an unknown name ends as an ordinary refusal and
    // not as a test failure.
    try {
        evalueaza(
            text,
            [](const QString& n) {
                if (n == QLatin1String("a")) return 2.0;
                throw EroareFormula(QStringLiteral("unknown"));
            },
            [](const QString&, const QString& a) {
                // The object name is ignored, so X.lat and a.lat both give 1e308. A double ends
                // near 1.8e308, so the case X.lat * X.lat overflows.
                if (a == QLatin1String("lat")) return 1e308;
                throw EroareFormula(QStringLiteral("unknown"));
            });
        return true;
    } catch (const EroareFormula&) {
    } catch (const std::exception& e) {
        // The text is cut to 200 characters because the longest case has 200001, which would bury
        // the exception's type and message.
        ADD_FAILURE() << text.left(200).toStdString() << ": " << typeid(e).name() << " "
                      << e.what();
    }
    // Reached after an expected refusal and after a reported failure alike, so false alone does
    // not mean that the test failed.
    return false;
}

} // namespace

TEST(Robustete, LanturiLungiSiNumereUriase) {
    const QStringList texte = {
        QString(100000, '-') + "1",
        QString(100000, '+') + "1",
        QString(100000, '(') + "1" + QString(100000, ')'),
        QString("2**").repeated(50000) + "2",
        QString("9**").repeated(3) + "9",
        "10**10**10",
        "(-7)**(10**18)",
        "2**8193",
        "2**8192 - 2**8192",
        "(2**8000) * (2**8000)",
        "(2**8000) ** 2",
        "(2**8000) // (-3) % (2**7999)",
        "(2**8000) / 3 + 0.5",
        "(2**8000) * 1.0",
        "-(2**63) // -1",
        "-(2**63) % -1",
        "9223372036854775807 + 1",
        QString(100000, '9'),
        QString(100000, '9') + ".5",
        "1" + QString(10000, '0') + "e-10000",
        "1e" + QString(1000, '9'),
        "0." + QString(100000, '0') + "1",
        "round(1e308, 400)",
        "round(2**8000, -9999999999)",
        "round(1.5, 10**30)",
        "round(a, -400)",
        "atan2(0, 0) + sqrt(-0.0)",
        "min() + max()",
        "min(" + QString("1,").repeated(50000) + "1)",
        "max(" + QString("a,").repeated(50000) + "a)",
        "X.lat * X.lat",
        "1 % 0.0",
        "0.0 // 0",
        "0 ** -1",
        "(-8) ** (1/3)",
        "1e308 ** 2",
        "(-1e308) ** 3",
        "a.a.a.a",
        "a..lat",
        "1__0",
        "0x10 + 0b11 + 0o7",
        "1_000_000 + 1e1_0",
        QString::fromUtf8("\xd9\xa3 + \xef\xbc\x91"),
        QString(QChar(0xD800)) + "1",
        QStringLiteral("1\u00002"),
        "a if a else a",
        "lambda: 1",
        "__import__('os')",
        "[1, 2][0]",
        "a(1)(2)",
        "abs(*a)",
        "sin(a=1)",
    };
    for (const QString& t : texte)
        evalueaza_ostil(t);
}

TEST(Robustete, SiruriDeAtomiLaIntamplare) {
    // Pieces such as 2** and min( leave an expression open, so what follows decides whether it
    // parses. They are joined without separators and can merge: 1 followed by 0 reads as 10.
    const QStringList atomi = {"1",      "0",    "2**",    "**",    "-",
                               "+",      "*",    "/",      "//",    "%",
                               "(",      ")",    ",",      ".",     "a",
                               "X.lat",  "1e3",  "1e999",  "0.5",   "min(",
                               "max(",   "abs(", "round(", "sqrt(", "sin(",
                               "atan2(", "pi",   " ",      "=",     "9999999999999999999999",
                               "1_0",    "e",    "_",      "\t",    ";",
                               "[",      "'",    "x"};
    // mt19937 gives a fixed sequence for a given seed, and the plain modulo below involves no
    // library-dependent distribution, so a failing text comes up again on the next run.
    std::mt19937 rng(55);
    int reusite = 0;
    for (int i = 0; i < 20000; ++i) {
        QString t;
        // n is drawn once, before the first pass, and gives 1 to 12 pieces.
        for (int k = 0, n = 1 + static_cast<int>(rng() % 12); k < n; ++k)
            t += atomi[static_cast<qsizetype>(rng() % atomi.size())];
        if (evalueaza_ostil(t)) ++reusite;
        // The rename and the negation take any text too.
        redenumeste(t, QStringLiteral("a"), QStringLiteral("b"));
        // Both results are dropped; an exception escaping from either call fails the test.
        neaga(t);
    }
    // Without this floor the test would also pass if evaluation refused all 20000 texts.
    EXPECT_GT(reusite, 100);
}
