// The formula language: cleaning, plain numbers, reading and evaluation.

#include "afisare.h"
#include "baza/numere.h"
#include "formule/formule.h"

#include <QHash>
#include <QStringList>
#include <QThread>
#include <atomic>
#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <optional>
#include <ostream>
#include <vector>

using namespace formule;

namespace {

const double INF = std::numeric_limits<double>::infinity();

// Variables a, b, L; attributes A.lat, A.sus, B.sus. Every question asked is recorded.
struct Lume {
    // Tests change these tables directly to add a name or alter a value between evaluations.
    QHash<QString, double> nume{{"a", 2.0}, {"b", 3.0}, {"L", 10.0}, {"x", 1.5}};
    QHash<QString, double> atribute{{"A.lat", 6.0}, {"A.sus", 4.0}, {"B.sus", 7.0}};
    // The list grows across evaluations; a test that checks it a second time has to clear it
    // first.
    QStringList intrebari;

    double eval(const QString& text) {
        return evalueaza(
            text,
            [&](const QString& n) {
                // Recording comes before the check, so a name that fails is still the last entry
                // of the list.
                intrebari << n;
                if (!nume.contains(n)) throw EroareFormula("unknown " + n);
                return nume.value(n);
            },
            [&](const QString& n, const QString& a) {
                intrebari << n + "." + a;
                auto k = n + "." + a;
                if (!atribute.contains(k)) throw EroareFormula("unknown " + k);
                return atribute.value(k);
            });
    }

    // The exact value before it becomes a double: "3" for an integer, "3.0" for a double.
    QString exact(const QString& text) {
        // This goes straight to the reader and the tree evaluation, because eval returns a double
        // and would lose the digits of 2**100 and the difference between 1 and 1.0. A missing name
        // gives 0.0 here, the default of QHash::value, and no error; questions are not recorded.
        auto nod = _parseaza(curata(text));
        return _eval(
                   *nod, [&](const QString& n) { return nume.value(n); },
                   [&](const QString& n, const QString& a) { return atribute.value(n + "." + a); })
            .text();
    }

    // The message of the failure, or "" when the text evaluates.
    QString eroare(const QString& text) {
        // Only EroareFormula is turned into a message. Another kind of exception passes through
        // and makes the test fail.
        try {
            eval(text);
        } catch (const EroareFormula& e) {
            return e.mesaj();
        }
        return {};
    }
};

// Comparing the printed forms lets an expected NaN match a computed one, which == on doubles
// cannot do, and makes a failure readable.
std::string repr(double v) {
    return numere::repr(v);
}

// The message of reading a cleaned text, or "read".
QString citire(const QString& s) {
    // The text is neither cleaned nor evaluated here, so a leading space reaches the reader and
    // the message quotes the text exactly as given.
    try {
        _parseaza(s);
    } catch (const EroareFormula& e) {
        return e.mesaj();
    }
    return "read";
}

// A comma turns into a point only in an optional minus, digits, comma, digits: -1,5 changes, while
// +1,5 and 1,5e3 stay as typed. Just one leading = is dropped, so ==1 keeps the second. The space
// around the text goes too, including the no-break and ideographic ones.
TEST(Curata, CasesOfTheTypedText) {
    const std::vector<std::pair<QString, QString>> cazuri = {
        {"  =1,5 ", "1.5"},
        {"12,345", "12.345"},
        {"-1,5", "-1.5"},
        {"= 2*a", "2*a"},
        {"==1", "=1"},
        {"+1,5", "+1,5"},
        {",5", ",5"},
        {"1,", "1,"},
        {"1,5e3", "1,5e3"},
        {"1.000,5", "1.000,5"},
        {"\t a \n", "a"},
        {QString(), ""},
        {"=", ""},
        {"1,5*2", "1,5*2"},
        {"\u00a0 7 \u3000", "7"},
    };
    for (const auto& [in, out] : cazuri)
        EXPECT_EQ(curata(in), out) << in.toStdString();
}

// The rows with nullopt are texts that must be treated as formulas, even where they come close to
// a number: 1__0, 1_.5 or 0x10. Overflow and underflow are no refusal: 1e400 gives infinity and
// 1e-400 gives 0.0.
TEST(NumarSimplu, AcceptsExactlyThePlainNumberForms) {
    const double NaN = std::numeric_limits<double>::quiet_NaN();
    const std::vector<std::pair<QString, std::optional<double>>> cazuri = {
        {"1", 1.0},
        {"+1", 1.0},
        {"-2.5", -2.5},
        {"  =1,5 ", 1.5},
        {"12,345", 12.345},
        {"007", 7.0},
        {"1_000", 1000.0},
        {"1_000.5", 1000.5},
        {"1e1_0", 1e10},
        {".5", 0.5},
        {"1.", 1.0},
        {"-.5e-3", -0.0005},
        {"1E3", 1000.0},
        // Short digit runs take a way of their own: the same answers.
        {"-.5", -0.5},
        {"+.5", 0.5},
        {"-7.", -7.0},
        {"97.123", 97.123},
        {"123456789012345678901234", 123456789012345678901234.0},
        {"0.1000000000000000055511151231257827", 0.1},
        {"1.2.3", std::nullopt},
        {"-", std::nullopt},
        {"+", std::nullopt},
        {"-.", std::nullopt},
        {"1-2", std::nullopt},
        {"+-1", std::nullopt},
        {"inf", INF},
        {"-Infinity", -INF},
        {"+INF", INF},
        {"nan", NaN},
        {"-NaN", NaN},
        {"1e400", INF},
        {"-1e400", -INF},
        {"1e-400", 0.0},
        {"5e-324", 5e-324},
        {"0.1", 0.1},
        {"1e99999999999999999999", INF},
        {"0e999999", 0.0},
        {"", std::nullopt},
        {"   ", std::nullopt},
        {"=", std::nullopt},
        {"0x10", std::nullopt},
        {"1e", std::nullopt},
        {".", std::nullopt},
        {"1__0", std::nullopt},
        {"_1", std::nullopt},
        {"1_", std::nullopt},
        {"1_.5", std::nullopt},
        {"1._5", std::nullopt},
        {"+1,5", std::nullopt},
        {"1,5e3", std::nullopt},
        {"infinit", std::nullopt},
        {"nan(1)", std::nullopt},
        {"--1", std::nullopt},
        {"1 2", std::nullopt},
        {"a", std::nullopt},
        {"1e+", std::nullopt},
        {"e5", std::nullopt},
    };
    for (const auto& [text, asteptat] : cazuri) {
        auto v = numar_simplu(text);
        // This one is an ASSERT because the lines below read *asteptat whenever v holds a value.
        ASSERT_EQ(v.has_value(), asteptat.has_value()) << text.toStdString();
        if (v) {
            EXPECT_EQ(repr(*v), repr(*asteptat)) << text.toStdString();
        }
        // The two functions must complement each other: a text is a formula exactly when it is no
        // plain number, the empty text included.
        EXPECT_EQ(e_formula(text), !asteptat.has_value()) << text.toStdString();
        // The memo answers the same the second time.
        EXPECT_EQ(numar_simplu(text).has_value(), asteptat.has_value());
    }
    // The sign bit is checked by itself because -0.0 == 0.0 holds. In the second case the value
    // underflows to zero and must still keep its minus.
    EXPECT_TRUE(std::signbit(*numar_simplu("-0")));
    EXPECT_TRUE(std::signbit(*numar_simplu("-1e-400")));
    EXPECT_TRUE(e_formula(QString()));
}

TEST(Evalueaza, ValuesOfTheArithmetic) {
    Lume l;
    // Floor division rounds down and the remainder takes the divisor's sign: -7//2 is -4, so -7%2
    // is -7 + 8 = 1. Powers group from the right and bind tighter than a minus before them:
    // 2**-2**2 is 2**-4 = 0.0625. Ties in round go to the even neighbour: 2.5 to 2, 3.5 to 4.
    // Angles are in degrees.
    const std::vector<std::pair<QString, double>> cazuri = {
        {"2*3 # note", 6},
        {"(a+\n1)", 3},
        {"(a+ # comment\n1)", 3},
        {"a+\\\n1", 3},
        {"True*5", 5},
        {"False+1", 1},
        {"0x10", 16},
        {"0o17+0b101", 20},
        {"0x_ff", 255},
        {"1_000*2", 2000},
        {"007.5", 7.5},
        {"007e1", 70},
        {"00+1", 1},
        {"-2**2", -4},
        {"2**-1", 0.5},
        {"2**3**2", 512},
        {"2**-2**2", 0.0625},
        {"(-2)**2", 4},
        {"-7//2", -4},
        {"-7%2", 1},
        {"7%-2", -1},
        {"7.5%-2", -0.5},
        {"-7.5%2", 0.5},
        {"-7.5//2", -4},
        {"7//-2.0", -4},
        {"1/3", 1.0 / 3},
        {"-1/3", -1.0 / 3},
        {"1e308*10", INF},
        {"1e999", INF},
        {"-1e999", -INF},
        {"0**0", 1},
        {"0.0**0", 1},
        {"(-8)**(1/1)", -8},
        {"(-8.0)**3", -512},
        {"(-2)**-1", -0.5},
        {"1**1e999", 1},
        {"2**0.5", std::sqrt(2.0)},
        {"10**400//10**399", 10},
        {"10**400/10**399", 10},
        {"(2**64+1)/2", 9223372036854775808.0},
        {"2**53+1.0", 9007199254740992.0},
        {"(2**63-1)*1.0", 9223372036854775807.0},
        {"9007199254740993/1", 9007199254740992.0},
        {"-9223372036854775808//-1", 9223372036854775808.0},
        {"(-9223372036854775807-1)%-1", 0},
        {"2**1023*2-2**1024+1", 1},
        {"pi", 3.141592653589793},
        {"2*pi", 6.283185307179586},
        {"A.lat/3 + a", 4},
        {"(A).lat", 6},
        {"A . lat", 6},
        {"((A)).sus", 4},
        {"2*L + A.lat/3 - max(B.sus, 5)", 15},
        {"min(1, 2,)", 1},
        {"(min)(3, 2)", 2},
        {"max(1, 2.5, 2)", 2.5},
        {"abs(-3)", 3},
        {"abs(-2.5)", 2.5},
        {"round(2.5)", 2},
        {"round(3.5)", 4},
        {"round(-2.5)", -2},
        {"round(-0.5)", 0},
        {"round(2.675, 2)", 2.67},
        {"round(0.125, 2)", 0.12},
        {"round(1234.5, -2)", 1200},
        {"round(1250, -2)", 1200},
        {"round(1350, -2)", 1400},
        {"round(-1350, -2)", -1400},
        {"round(5, -1)", 0},
        {"round(15, -1)", 20},
        {"round(7, -5)", 0},
        {"round(7, 3)", 7},
        {"round(2.5, True)", 2.5},
        {"round(1.5, 400)", 1.5},
        {"round(1.5, -400)", 0},
        {"round(1e300)", 1e300},
        {"round(1e999, 2)", INF},
        {"sqrt(16)", 4},
        {"sqrt(2)", 1.4142135623730951},
        {"sin(30)", 0.49999999999999994},
        {"sin(180)", 1.2246467991473532e-16},
        {"cos(90)", 6.123233995736766e-17},
        {"tan(45)", 0.9999999999999999},
        {"tan(90)", 1.633123935319537e16},
        {"atan(1)", 45},
        {"atan2(1, -1)", 135},
        {"atan2(0, -1)", 180},
        {"atan2(0, 0)", 0},
        {"atan2(-1, -1)", -135},
        {"sin + 1", 1},
        {"x*2", 3},
        {"--+-1", -1},
    };
    // Needed by the row sin + 1: a function name that is not called is asked for like any
    // variable, so it needs a value before the loop starts.
    l.nume["sin"] = 0;
    for (const auto& [text, asteptat] : cazuri) {
        // The try sits inside the loop so that a row that throws is reported with its text and the
        // remaining rows still run.
        try {
            EXPECT_EQ(repr(l.eval(text)), repr(asteptat)) << text.toStdString();
        } catch (const EroareFormula& e) {
            ADD_FAILURE() << text.toStdString() << ": " << e.mesaj().toStdString();
        }
    }
    EXPECT_TRUE(std::isnan(l.eval("nan")));
    EXPECT_TRUE(std::isnan(l.eval("1e999-1e999")));
    EXPECT_EQ(l.eval("-inf"), -INF);
    EXPECT_TRUE(std::signbit(l.eval("-0.0")));
    // The quotient of two integers is a double, and zero over a negative number carries the minus.
    EXPECT_TRUE(std::signbit(l.eval("0/-5")));
    // With a digits argument round returns a double and keeps the sign of zero; without one, as in
    // round(-0.5) above, it returns an integer, which has none.
    EXPECT_TRUE(std::signbit(l.eval("round(-0.4, 0)")));
    // A zero remainder takes the sign of the divisor as well, hence -0.0.
    EXPECT_TRUE(std::signbit(l.eval("-7.0%-7")));
}

// The expected texts show the kind as well as the value. A division with / gives a double even
// when it comes out even (7/7 is 1.0). On a tie min and max keep the earlier argument, so min(1,
// 1.0) is 1 and min(1.0, 1) is 1.0. An integer is compared with a double exactly: 9007199254740993
// beats 9007199254740992.0, although it would round to the same double.
TEST(Evalueaza, IntegersAreExactAndKeepTheirKind) {
    Lume l;
    // Many rows step just past 64 bits, where results must go on as larger integers instead of
    // wrapping. Signs follow the floor rule there too: 10**30 leaves 1 when divided by 7, so the
    // remainder by -7 is 1 - 7 = -6.
    const std::vector<std::pair<QString, QString>> cazuri = {
        {"2**100", "1267650600228229401496703205376"},
        {"2**63", "9223372036854775808"},
        {"-(-9223372036854775807-1)", "9223372036854775808"},
        {"abs(-9223372036854775807-1)", "9223372036854775808"},
        {"9223372036854775807+1", "9223372036854775808"},
        {"3037000500*3037000500", "9223372037000250000"},
        {"2**64-2**64+1", "1"},
        {"(10**30+7)%10**15", "7"},
        {"-(10**30)//7", "-142857142857142857142857142858"},
        {"(10**30)%-7", "-6"},
        {"123456789012345678901234567890", "123456789012345678901234567890"},
        {"0xffffffffffffffffff", "4722366482869645213695"},
        {"round(10**20+50, -2)", "100000000000000000000"},
        {"round(10**20+150, -2)", "100000000000000000200"},
        {"round(1e20)", "100000000000000000000"},
        {"round(2.5)", "2"},
        {"round(2.675, 2)", "2.67"},
        {"min(1, 1.0)", "1"},
        {"min(1.0, 1)", "1.0"},
        {"max(2, 2.0, 1)", "2"},
        {"max(9007199254740993, 9007199254740992.0)", "9007199254740993"},
        {"min(9007199254740993, 9007199254740992.0)", "9007199254740992.0"},
        {"True*5", "5"},
        {"True", "1"},
        {"7//2", "3"},
        {"7/7", "1.0"},
        {"2**-1", "0.5"},
        {"abs(-3)", "3"},
        {"+True", "1"},
        {"1.5//1", "1.0"},
    };
    for (const auto& [text, asteptat] : cazuri) {
        try {
            EXPECT_EQ(l.exact(text), asteptat) << text.toStdString();
        } catch (const EroareFormula& e) {
            ADD_FAILURE() << text.toStdString() << ": " << e.mesaj().toStdString();
        }
    }
}

TEST(Evalueaza, FailuresCarryTheirMessage) {
    Lume l;
    // Messages quote the cleaned text, without the leading =. A text that is both malformed and of
    // a refused form counts as malformed: a < b + cannot be understood. Among evaluation errors
    // the leftmost wins, as the two orders of nope and b/0 inside min show.
    const std::vector<std::pair<QString, QString>> cazuri = {
        {"", "empty field"},
        {"   ", "empty field"},
        {"=", "empty field"},
        {" = ", "empty field"},
        {"+1,5", "not allowed in a formula: +1,5"},
        {"1,5*2", "not allowed in a formula: 1,5*2"},
        {"007+1", "cannot understand: 007+1"},
        {"a+\n1", "cannot understand: a+\n1"},
        {"None", "not allowed in a formula: None"},
        {"not x", "not allowed in a formula: not x"},
        {"if", "cannot understand: if"},
        {"lambda", "cannot understand: lambda"},
        {"= a < b +", "cannot understand: a < b +"},
        {"5/0", "division by zero"},
        {"5.0%0", "division by zero"},
        {"5//0.0", "division by zero"},
        {"0**-1", "division by zero"},
        {"0.0**-1.5", "division by zero"},
        {"5%0", "division by zero"},
        {"1/(a-2)", "division by zero"},
        {"10**400/0", "division by zero"},
        {"nope", "unknown nope"},
        {"A.nope", "unknown A.nope"},
        {"min(a, b/0)", "division by zero"},
        {"min(nope, b/0)", "unknown nope"},
        {"min(b/0, nope)", "division by zero"},
        {"nope1 + nope2", "unknown nope1"},
        {"atan2(Z.y, nope)", "unknown Z.y"},
        {"sqrt(nope)", "unknown nope"},
    };
    for (const auto& [text, mesaj] : cazuri)
        EXPECT_EQ(l.eroare(text), mesaj) << text.toStdString();
}

// Only the start of the message is fixed here, the function name and a colon; the wording after it
// is free. Note round(x, a): a is 2.0, and a double is refused as the number of digits even when
// it is whole.
TEST(Evalueaza, FunctionFailuresNameTheFunction) {
    Lume l;
    const QStringList cazuri = {
        "min(1)",
        "min()",
        "max(3)",
        "abs()",
        "abs(1, 2)",
        "round()",
        "round(1, 2, 3)",
        "round(x, 2.0)",
        "round(2.5, 2.0)",
        "round(x, a)",
        "round(1e999)",
        "round(-1e999)",
        "round(1e999-1e999)",
        "round(1.7976931348623157e308, -308)",
        "sqrt(-1)",
        "sqrt()",
        "sqrt(10**400)",
        "sin(1, 2)",
        "sin(1e999)",
        "cos(-1e999)",
        "tan()",
        "atan()",
        "atan2(1)",
        "atan2(1, 2, 3)",
        "sin(10**400)",
    };
    for (const auto& text : cazuri) {
        // The function is the text before the first bracket, so each row must begin with the call
        // under test.
        const QString f = text.left(text.indexOf('('));
        const QString m = l.eroare(text);
        // The size condition demands at least one character after the colon and space, so a bare
        // prefix does not pass.
        EXPECT_TRUE(m.startsWith(f + ": ") && m.size() > f.size() + 2)
            << text.toStdString() << " -> " << m.toStdString();
    }
}

TEST(Evalueaza, TooLargeOrNotRealIsAFormulaError) {
    Lume l;
    for (const QString text :
         {"2**1024", "10**400", "10**400*1.0", "(-8)**(1/3)", "(-8.0)**0.5", "10.0**400",
          "2.0**1e10", "1e308**2", "(2**1024)**-1", "-(10**400)", "1/2**20000", "2**20000/3"}) {
        // These rows ask only for some message, since the reasons differ: an integer too large for
        // a double, a double power that overflows, or a root that is not real.
        const QString m = l.eroare(text);
        EXPECT_FALSE(m.isEmpty()) << text.toStdString();
    }
    // Values beyond the double range may still be intermediate results.
    EXPECT_EQ(l.eval("2**1024//2**1000"), 16777216.0);
    // Here 10**-10 is already a double, so the division is one of doubles and overflows to
    // infinity without an error.
    EXPECT_EQ(l.eval("10**300/10**-10"), INF);
    EXPECT_EQ(l.eval("1/10**400"), 0.0);
    // 2**-1074 is the smallest positive double. The next two rows fall halfway between neighbours
    // and go to the even one: 3/2**1075 is one and a half steps and becomes two, 1/2**1075 is half
    // a step and becomes zero.
    EXPECT_EQ(repr(l.eval("1/2**1074")), "5e-324");
    EXPECT_EQ(repr(l.eval("3/2**1075")), "1e-323");
    EXPECT_EQ(repr(l.eval("1/2**1075")), "0.0");
}

// These texts are well formed, but use constructs the language does not admit, and the reader must
// recognise them as such. That is why it has to know far more grammar than it evaluates:
// comparisons, slices, lambdas, comprehensions. Texts broken in themselves belong to the next
// test, which expects the other message.
TEST(Parseaza, RefusedFormsAreRecognised) {
    const QStringList refuzate = {
        "a < b",
        "a <= b",
        "a > b",
        "a >= b",
        "a == b",
        "a != b",
        "a in b",
        "a not in b",
        "a is b",
        "a is not b",
        "a < b < c",
        "a and b",
        "a or b",
        "not a",
        "not not a",
        "a if b else c",
        "a | b",
        "a ^ b",
        "a & b",
        "a << b",
        "a >> b",
        "a @ b",
        "~a",
        "a[0]",
        "a[1:2]",
        "a[::2]",
        "a[1, 2]",
        "a, b",
        "1,5*2",
        "()",
        "(1,)",
        "1,",
        "[1]",
        "[]",
        "{1}",
        "{}",
        "{1: 2}",
        "{**a}",
        "'x'",
        "\"x\"",
        "b'x'",
        "'a' 'b'",
        "'''x'''",
        "r'x'",
        "f'{a}'",
        "None",
        "...",
        "1j",
        "2.5J",
        "1e3j",
        "foo(1)",
        "a.b(1)",
        "2(3)",
        "pi(1)",
        "min(1)(2)",
        "round(x, ndigits=2)",
        "min(*a)",
        "min(**a)",
        "min(1, *a)",
        "A.b.c",
        "(1).real",
        "1 .x",
        "True.x",
        "(A.b).c",
        "(a+b).c",
        "lambda: 1",
        "lambda x, y=2: x",
        "[x for x in y]",
        "(x for x in y)",
        "{x for x in y}",
        "{x: 1 for x in y}",
        "min(x for x in y)",
        "(a := 1)",
        "await a",
        "(yield)",
        "(yield a)",
        "a.b[0]",
        "-(a < b)",
        "a + (b, c)",
        "min(a, (b, c))",
        "(*a, b)",
        "[*a]",
        "1 + None",
        "a if b else c if d else e",
    };
    for (const auto& s : refuzate)
        EXPECT_EQ(citire(s), "not allowed in a formula: " + s);
}

TEST(Parseaza, MalformedTextsAreNotUnderstood) {
    // Some rows differ from a refused one by very little: 1 .x is an attribute of a number and
    // refused, while 1.x is the number 1. run into a name. The row with a leading space fails
    // because citire does not clean the text first.
    const QStringList malformate = {
        "007",
        "0_7",
        "007+1",
        "2x",
        "1.x",
        "1_",
        "1__0",
        "1_.5",
        "1._5",
        "0x",
        "0xg",
        "0b2",
        "0o8",
        "0x__f",
        "0xf_",
        "1e",
        "1e+",
        "1.e",
        "a b",
        "a+",
        "+",
        "(",
        ")",
        "(a",
        "a)",
        "[1",
        "a +\n1",
        "1\n2",
        "1 \\ 2",
        "1 \\",
        "if",
        "lambda",
        "lambda x",
        "a if b",
        "a < b +",
        "1 +* 2",
        "a.",
        "a.1",
        "a.if",
        ".",
        "..",
        "a..b",
        "min(,)",
        "min(1,,2)",
        "min(a=1, 2)",
        "min(**a, 1)",
        "min(**a, *b)",
        "(*a)",
        "a = 1",
        "a := 1",
        "a; b",
        "'abc",
        "'a\nb'",
        "$",
        "a ! b",
        "?",
        "`a`",
        "a -> b",
        "a += 1",
        "not",
        "a not b",
        "a == not b",
        "- not a",
        "yield",
        "yield a",
        "(yield from)",
        "1if 1 else 2",
        "1or 2",
        "a[]",
        "[a for]",
        "[a for b]",
        "{a: }",
        "{a: b, c}",
        "\u20ac",
        "2\u00b2",
        "x\u00a0+1",
        "# only a comment",
        " 1",
        "min(x for x in y, 1)",
        "1 2",
        "A.b.",
        "a**",
        "**a",
        "a//",
        "a %",
        "True False",
    };
    for (const auto& s : malformate)
        EXPECT_EQ(citire(s), "cannot understand: " + s);
}

// Where a text stops making sense: the token the reader stood on, the end
// for a text cut short, characters counted as the user sees them.
TEST(Parseaza, AMalformedTextKnowsWhereItStops) {
    // The position is an index into the cleaned text, in UTF-16 units. For = 1 + the text read is
    // 1 +, so its end is 3. The letter in the row before it takes two units, which puts the digit
    // at 3 and not at 2.
    const struct {
        QString text;
        std::optional<qsizetype> pozitie;
    } cazuri[] = {
        {"(L/2+", 5},  {"L/2+", 4},         {"2 3", 2},   {"L*/2", 2},           {"L)", 1},
        {"a + 1x", 5}, {"\U0001D465 3", 3}, {"= 1 +", 3}, {"L/2", std::nullopt},
    };
    for (const auto& c : cazuri) {
        // Declared inside the loop so that it starts out empty for each text and stays empty when
        // the reading succeeds.
        std::optional<qsizetype> p;
        try {
            (void)_parseaza(curata(c.text));
        } catch (const EroareFormula& e) {
            p = e.pozitie;
        }
        EXPECT_EQ(p, c.pozitie) << c.text.toStdString();
    }
    EXPECT_EQ(unde_nu_intelege("(L/2+"),
              "The formula ends too early: something is missing at the end.");
    // The message counts from 1, so position 2 is told as character 3, followed by the rest of the
    // text from there.
    EXPECT_EQ(unde_nu_intelege("L*/2"), "It stops making sense at character 3: /2");
    // A text that reads, formula or plain number, gives an empty answer.
    EXPECT_EQ(unde_nu_intelege("L/2"), "");
    EXPECT_EQ(unde_nu_intelege("12"), "");
}

TEST(Parseaza, NamesOfAnyScriptAndTheTree) {
    Lume l;
    l.nume["lățime"] = 4;
    l.nume["δ"] = 0.5;
    l.nume["_x2"] = 1;
    l.nume["名前"] = 3;
    // 4 * 0.5 + 1 + 3 = 6.
    EXPECT_EQ(l.eval("lățime*δ + _x2 + 名前"), 6.0);

    // Sums group from the left, so the root is the subtraction, its first child the addition and
    // its second the call. The pointer t keeps the tree alive until the last check, which compares
    // addresses.
    auto t = _parseaza("2*a + A.lat - min(b, 1)");
    ASSERT_EQ(t->tip, Nod::Tip::Operatie);
    EXPECT_EQ(t->op, Nod::Op::Minus);
    const auto& plus = *t->copii[0];
    EXPECT_EQ(plus.op, Nod::Op::Plus);
    EXPECT_EQ(plus.copii[1]->tip, Nod::Tip::Atribut);
    EXPECT_EQ(plus.copii[1]->nume, "A");
    EXPECT_EQ(plus.copii[1]->atribut, "lat");
    const auto& apel = *t->copii[1];
    EXPECT_EQ(apel.tip, Nod::Tip::Apel);
    EXPECT_EQ(apel.nume, "min");
    EXPECT_EQ(apel.copii.size(), 2u);
    // The same text gives the very same tree.
    EXPECT_EQ(_parseaza("2*a + A.lat - min(b, 1)").get(), t.get());
}

TEST(Evalueaza, CallbacksAreAskedLeftToRightAndOnlyWhenNeeded) {
    Lume l;
    // The constant pi raises no question, and the brackets around B leave no trace in the key.
    l.eval("pi + A.lat + a*b + (B).sus");
    EXPECT_EQ(l.intrebari, QStringList({"A.lat", "a", "b", "B.sus"}));

    l.intrebari.clear();
    // A constant or function name followed by a dot is an ordinary attribute, so the callback is
    // asked for it.
    l.atribute["pi.x"] = 1;
    l.atribute["min.y"] = 2;
    EXPECT_EQ(l.eval("pi.x + min.y"), 3.0);
    EXPECT_EQ(l.intrebari, QStringList({"pi.x", "min.y"}));

    l.intrebari.clear();
    EXPECT_EQ(l.eroare("min(nope, b/0)"), "unknown nope");
    // The failure of the first argument ends the evaluation, so b is not asked for.
    EXPECT_EQ(l.intrebari, QStringList({"nope"}));

    l.intrebari.clear();
    // Plain numbers are answered without the callbacks, inf included, although it looks like a
    // name.
    EXPECT_EQ(l.eval("12.5"), 12.5);
    EXPECT_EQ(l.eval("inf"), INF);
    EXPECT_TRUE(l.intrebari.isEmpty());
}

TEST(Parseaza, FailuresAreNotRemembered) {
    Lume l;
    // The rounds after the first meet texts that have already failed once; each must fail again
    // with the same message.
    for (int k = 0; k < 3; ++k) {
        EXPECT_EQ(l.eroare("a +"), "cannot understand: a +");
        EXPECT_EQ(l.eroare("a < b"), "not allowed in a formula: a < b");
        EXPECT_EQ(l.eroare("nope*2"), "unknown nope");
    }
    // An evaluation is never remembered: the callbacks are asked again.
    EXPECT_EQ(l.eval("a*2"), 4.0);
    // The same text with a changed value must give the new result, 10 instead of 4: a reading may
    // be reused, a value may not.
    l.nume["a"] = 5;
    EXPECT_EQ(l.eval("a*2"), 10.0);
}

TEST(Parseaza, NestingIsBoundedButAdmitsTwoHundredLevels) {
    Lume l;
    auto repeta = [](const QString& s, int n) { return s.repeated(n); };
    EXPECT_EQ(l.eval(repeta("(", 200) + "1" + repeta(")", 200)), 1.0);
    // An even number of minus signs cancels out, so the result is 1; the same holds for the
    // hundred signs further down.
    EXPECT_EQ(l.eval(repeta("-", 200) + "1"), 1.0);
    EXPECT_EQ(l.eval(repeta("1+", 199) + "1"), 200.0);
    EXPECT_EQ(l.eval(repeta("1**", 199) + "1"), 1.0);
    EXPECT_EQ(l.eval(repeta("abs(", 200) + "-1" + repeta(")", 200)), 1.0);
    EXPECT_EQ(l.eval(repeta("(-", 100) + "1" + repeta(")", 100)), 1.0);
}

// A text past the bound is no text that fails to read: the message names
// the limit and what to do, and quotes only the text's start.
TEST(Parseaza, BeyondTheBoundTheLimitIsTold) {
    Lume l;
    // Builds the whole expected message around the quoted start, so each check also fixes the two
    // limits named in it.
    const auto limita = [](const QString& inceput) {
        return "too long: a formula holds at most 500 terms in a row and 499 brackets or signs "
               "one inside another; split it over variables: " +
               inceput;
    };
    // The quote is cut to 60 characters and closed with an ellipsis, so a text of 400001
    // characters does not end up in the message.
    const QString suma = QString("1+").repeated(200000) + "1";
    EXPECT_EQ(l.eroare(suma), limita(suma.left(60) + u'\u2026'));
    // 499 times 1+ and a final 1 make 500 terms, the most allowed; one more pair, in the next
    // check, goes over the limit.
    EXPECT_EQ(l.eval(QString("1+").repeated(499) + "1"), 500.0);
    EXPECT_EQ(l.eroare(QString("1+").repeated(500) + "1"),
              limita(QString("1+").repeated(30) + u'\u2026'));
    // The bound as the message gives it: 499 brackets or signs read, 500 do not.
    EXPECT_EQ(l.eval(QString("(").repeated(499) + "1" + QString(")").repeated(499)), 1.0);
    // An odd number of signs, hence -1.
    EXPECT_EQ(l.eval(QString("-").repeated(499) + "1"), -1.0);
    EXPECT_EQ(l.eroare(QString("-").repeated(500) + "1"),
              limita(QString("-").repeated(60) + u'\u2026'));
    const QString paranteze = QString("(").repeated(600) + "1" + QString(")").repeated(600);
    EXPECT_EQ(l.eroare(paranteze), limita(QString("(").repeated(60) + u'\u2026'));
    EXPECT_EQ(l.eroare(QString("-").repeated(600) + "1"),
              limita(QString("-").repeated(60) + u'\u2026'));
    // Cut where a letter of two halves would split: the pair stays whole or goes.
    const QString litera = QString("a").repeated(59) + QString::fromUtf8("\xF0\xA0\x80\x80");
    EXPECT_EQ(l.eroare(litera + QString("+1").repeated(600)),
              limita(QString("a").repeated(59) + u'\u2026'));
    // Text that does not read stays "cannot understand", short or long.
    EXPECT_EQ(l.eroare("1+"), "cannot understand: 1+");
    // 201 characters, yet quoted in full: the shortening belongs to the limit message alone.
    EXPECT_EQ(l.eroare(QString("1+").repeated(100) + "*"),
              "cannot understand: " + QString("1+").repeated(100) + "*");
}

TEST(Parseaza, HostileTextsFailQuickly) {
    Lume l;
    const int N = 100000;
    // The texts attack nesting, length, literal size and the size of powers. In 9**9**9*0 the zero
    // does not help, because the power is computed before the product.
    const QStringList ostile = {
        QString("(").repeated(N),
        QString("(").repeated(N) + "1" + QString(")").repeated(N),
        QString("-").repeated(N) + "1",
        QString("1+").repeated(N) + "1",
        QString("2**").repeated(N) + "2",
        QString("not ").repeated(N) + "x",
        QString("[").repeated(N),
        QString("a[").repeated(N) + "0" + QString("]").repeated(N),
        QString("min(").repeated(N) + "1" + QString(")").repeated(N),
        QString("{a:").repeated(N),
        QString("lambda:").repeated(N) + "1",
        QString("a if b else ").repeated(N) + "c",
        QString("1").repeated(N) + "+1",
        QString("1").repeated(N) + ".5e",
        "0x" + QString("f").repeated(N),
        "9**9**9",
        "10**10**10",
        "2**2**2**2**2**2",
        "(10**1000)**(10**1000)",
        "(-3)**10**10",
        "2**99999",
        "9**9**9*0",
        QString("10**2000*").repeated(10) + "1",
        QString("2**8000*").repeated(5) + "1",
        QString("A.").repeated(N) + "b",
        QString("'").repeated(N),
    };
    for (const auto& s : ostile) {
        try {
            // Getting a value here is the failure. Only the first 40 characters are printed, since
            // many of these texts have 100000 or more.
            double v = l.eval(s);
            ADD_FAILURE() << s.left(40).toStdString() << " gave " << v;
        } catch (const EroareFormula& e) {
            EXPECT_FALSE(e.mesaj().isEmpty());
        }
    }
    // Huge literals that still make a double are read.
    EXPECT_EQ(l.eval("1" + QString("0").repeated(300) + ".0"), 1e300);
    // A long literal is no error in itself: this one is so small that it underflows to 0.0.
    EXPECT_EQ(l.eval("0." + QString("0").repeated(N) + "1"), 0.0);
    // The bases -1, 1 and 0 stay small under any exponent, so a huge one must be accepted. For -1
    // its parity decides: 10**100 is even and gives 1, one more gives -1.
    EXPECT_EQ(l.eval("(-1)**(10**100)"), 1.0);
    EXPECT_EQ(l.eval("(-1)**(10**100+1)"), -1.0);
    EXPECT_EQ(l.eval("1**(10**100)"), 1.0);
    EXPECT_EQ(l.eval("0**(10**100)"), 0.0);
}

TEST(Parseaza, DeepestFormulasFitASmallThreadStack) {
    // The first four stay just under the limit of 499 levels and must be read and evaluated. The
    // last three are both too deep and never closed, and must be reported as not understood
    // instead of as too long.
    const QStringList adanci = {
        QString("(").repeated(490) + "1" + QString(")").repeated(490),
        QString("-").repeated(490) + "1",
        QString("min(1, ").repeated(490) + "1" + QString(")").repeated(490),
        QString("1**").repeated(490) + "1",
        QString("(").repeated(2000),
        QString("[").repeated(2000),
        QString("-(").repeated(2000),
    };
    QStringList rezultate;
    QThread* fir = QThread::create([&] {
        // Exceptions are caught inside the thread, since one leaving the thread function would end
        // the whole program.
        for (const auto& s : adanci) {
            try {
                auto n = _parseaza(s);
                _eval(
                    *n, [](const QString&) { return 0.0; },
                    [](const QString&, const QString&) { return 0.0; });
                rezultate << "read";
            } catch (const EroareFormula& e) {
                // 17 characters are exactly the length of "cannot understand", which drops the
                // quoted text.
                rezultate << e.mesaj().left(17);
            }
        }
    });
    // The size is applied when the thread starts, so it has to be set before start().
    fir->setStackSize(1024 * 1024);
    fir->start();
    // Waiting comes before the delete, because a QThread must not be destroyed while running. It
    // also makes the list written by the thread readable here without a lock.
    fir->wait();
    delete fir;
    const QString nu = "cannot understand";
    EXPECT_EQ(rezultate, QStringList({"read", "read", "read", "read", nu, nu, nu}));
}

TEST(Memo, SharedWithWorkerThreads) {
    // Atomic because all four threads may count a mistake at the same moment; the check itself is
    // made once, after they have ended.
    std::atomic<int> gresite{0};
    std::vector<QThread*> fire;
    for (int t = 0; t < 4; ++t) {
        // The thread number is captured by value, since the loop changes t while the threads run.
        fire.push_back(QThread::create([&, t] {
            for (int k = 0; k < 3000; ++k) {
                // Each thread goes through its 500 texts six times, so new and repeated texts mix.
                // Example: t = 3 and k = 501 give 1*a + 3, which is 5 with a = 2.
                const QString text = QString("%1*a + %2").arg(k % 500).arg(t);
                const double v = evalueaza(
                    text, [](const QString&) { return 2.0; },
                    [](const QString&, const QString&) { return 0.0; });
                if (v != (k % 500) * 2.0 + t) ++gresite;
                const QString plain = QString::number(k * 7 + t);
                // An empty optional is unequal to any number, so a refused text counts as a
                // mistake too.
                if (numar_simplu(plain) != static_cast<double>(k * 7 + t)) ++gresite;
            }
        }));
        fire.back()->start();
    }
    // All threads must have ended before the function returns, as they use the counter on its
    // stack.
    for (auto* f : fire) {
        f->wait();
        delete f;
    }
    EXPECT_EQ(gresite.load(), 0);
}

// A text over a caller's buffer is remembered by address too: the same
// buffer written over must be read again, whatever the length and wherever
// the change falls.
TEST(Memo, ABufferWrittenOverIsReadAgain) {
    auto zero = [](const QString&) { return 0.0; };
    auto zero2 = [](const QString&, const QString&) { return 0.0; };
    std::vector<char16_t> buf(64);
    // Odd lengths make the text begin and end with a digit: n = 5 gives 0+0+0. The even positions
    // hold the digits, which is why k moves in steps of two.
    for (qsizetype n = 1; n <= 41; n += 2) {
        for (qsizetype i = 0; i < n; ++i)
            buf[i] = i % 2 ? u'+' : u'0';
        for (qsizetype k = 0; k < n; k += 2) {
            // fromRawData does not copy, so both strings look at the same memory with the same
            // address and length, and only the content tells them apart.
            const QString gol = QString::fromRawData(reinterpret_cast<QChar*>(buf.data()), n);
            ASSERT_EQ(evalueaza(gol, zero, zero2), 0.0) << n << " " << k;
            buf[k] = u'1';
            const QString unu = QString::fromRawData(reinterpret_cast<QChar*>(buf.data()), n);
            ASSERT_EQ(evalueaza(unu, zero, zero2), 1.0) << n << " " << k;
            // With length 1 the text is the plain number 1; any longer one contains a + and is a
            // formula.
            ASSERT_EQ(numar_simplu(unu), n == 1 ? std::optional<double>(1.0) : std::nullopt);
            // Puts the zero back, so the next round starts again from a text whose value is 0.
            buf[k] = u'0';
        }
    }
}

TEST(Tabele, FunctionsAndConstants) {
    // The comparison covers the order of the names as well as their presence.
    EXPECT_EQ(FUNCTII, QStringList({"min", "max", "abs", "round", "sqrt", "sin", "cos", "tan",
                                    "atan", "atan2"}));
    // An ASSERT, because the lines below index the first element.
    ASSERT_EQ(CONSTANTE.size(), 1u);
    EXPECT_EQ(CONSTANTE[0].nume, "pi");
    EXPECT_EQ(CONSTANTE[0].valoare, 3.141592653589793);
}

} // namespace
