// Field texts as texts: names, renames, written numbers, shifts and negation.

#include "afisare.h"
#include "formule/formule.h"

#include <QHash>
#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <optional>
#include <ostream>
#include <vector>

using namespace formule;

namespace {

// Reserved names are matched by case: pi is refused, Pi and SIN are accepted. A non-ASCII letter
// may stand inside a name, as in lățime, but not at its start, as in ălt or δ.
TEST(NumeValid, Cases) {
    const std::vector<std::pair<QString, bool>> cazuri = {
        {"L1", true},   {"_x", true},       {"_x2", true},      {"lățime", true}, {"Pi", true},
        {"SIN", true},  {"x٣", true},       {"a²", true},       {"None", true},   {"if", true},
        {"", false},    {QString(), false}, {"1a", false},      {"ălt", false},   {"a-b", false},
        {"a b", false}, {"pi", false},      {"atan2", false},   {"min", false},   {"round", false},
        {"a.b", false}, {"a\n", false},     {"x\u0306", false}, {"δ", false},
    };
    for (const auto& [n, bun] : cazuri)
        EXPECT_EQ(nume_valid(n), bun) << n.toStdString();
    // Looping over the table itself means that a function added to FUNCTII is checked here without
    // a new row.
    for (const auto& f : FUNCTII)
        EXPECT_FALSE(nume_valid(f)) << f.toStdString();
}

// The new text goes in literally: it gets no brackets beyond its own, and a\1 is not read as a
// back-reference. Digits and accented letters belong to the word, so 1A and lățimeA stay whole,
// and an empty old name changes nothing.
TEST(Redenumeste, OnlyWholeIdentifiersNotAfterAPoint) {
    struct Caz {
        QString text, vechi, nou, asteptat;
    };
    const std::vector<Caz> cazuri = {
        {"A.lat+AB+B.A+A2+(A)", "A", "X", "X.lat+AB+B.A+A2+(X)"},
        {"D1.w/2+D10.w", "D1", "D7", "D7.w/2+D10.w"},
        {"", "A", "X", ""},
        {"AB+1", "A", "X", "AB+1"},
        {"2*A", "A", "(3+w)", "2*(3+w)"},
        {"A", "A", "B", "B"},
        {"A+A*A", "A", "Bb", "Bb+Bb*Bb"},
        {"_A+A_", "A", "X", "_A+A_"},
        {"lățimeA+A", "A", "X", "lățimeA+X"},
        {"ăA + A", "A", "X", "ăA + X"},
        {"1A+A1+2*A", "A", "X", "1A+A1+2*X"},
        {"AA", "A", "X", "AA"},
        {"A.A", "A", "X", "X.A"},
        {"lățime*2", "lățime", "w", "w*2"},
        {"x+y", "", "z", "x+y"},
        {"a+b", "a", "a\\1", "a\\1+b"},
    };
    for (const auto& c : cazuri)
        EXPECT_EQ(redenumeste(c.text, c.vechi, c.nou), c.asteptat) << c.text.toStdString();
}

// Swapping a and b shows why one pass matters: replacing one name after the other would turn a+b
// into b+b and then a+a, where b+a is expected.
TEST(RedenumesteMult, OnePassOverTheText) {
    const QHash<QString, QString> schimb = {{"a", "b"}, {"b", "a"}};
    struct Caz {
        QString text;
        QHash<QString, QString> harta;
        QString asteptat;
    };
    // A text that is just a number, with or without a minus, stays as it is even when its digits
    // are keys. In other texts a run of digits is replaced like a name unless it follows a point:
    // 1.5*x becomes a.5*x.
    const std::vector<Caz> cazuri = {
        {"a+b*a.b", schimb, "b+a*b.b"},
        {"12", {{"12", "x"}}, "12"},
        {"-3.5", {{"3", "x"}, {"5", "y"}}, "-3.5"},
        {".5", {{"5", "x"}}, ".5"},
        {"x*2", {{"2", "y"}}, "x*y"},
        {"1.5*x", {{"1", "a"}, {"5", "b"}}, "a.5*x"},
        {"+1", {{"1", "z"}}, "+z"},
        {"", schimb, ""},
        {"a+b", {}, "a+b"},
        {"A.lat+B.A", {{"A", "X"}}, "X.lat+B.A"},
        {"lățime+l", {{"lățime", "w"}, {"l", "m"}}, "w+m"},
        {"a_b+a", {{"a", "(c+d)"}}, "a_b+(c+d)"},
        {"-a", {{"a", "b"}}, "-b"},
        {"(a)", {{"a", "\\1$0"}}, "(\\1$0)"},
    };
    for (const auto& c : cazuri)
        EXPECT_EQ(redenumeste_mult(c.text, c.harta), c.asteptat) << c.text.toStdString();
}

TEST(Fmt, FourDecimalsTiesToEven) {
    const double NaN = std::numeric_limits<double>::quiet_NaN();
    const double INF = std::numeric_limits<double>::infinity();
    const std::vector<std::pair<double, QString>> cazuri = {
        {2.5, "2.5"},
        {100, "100"},
        {-1.23456, "-1.2346"},
        {0.1 + 0.2, "0.3"},
        {0.00005, "0.0001"},
        {0.00015, "0.0001"},
        {0.03125, "0.0312"},
        {0.09375, "0.0938"},
        {-0.00004, "0"},
        {-0.0, "0"},
        {0.0, "0"},
        {-0.00005, "-0.0001"},
        {1e21, "1000000000000000000000"},
        {1000000000000000.25, "1000000000000000.25"},
        {NaN, "0"},
        {INF, "0"},
        {-INF, "0"},
        {-12.5, "-12.5"},
        {1e-5, "0"},
        {123.45675, "123.4567"},
    };
    for (const auto& [v, text] : cazuri)
        EXPECT_EQ(fmt(v), text) << v;
    EXPECT_EQ(fmt(int64_t{100}), "100");
    EXPECT_EQ(fmt(-7), "-7");
    // 2^53 + 1 has no double of its own, so the expected last digit, 2 instead of 3, shows that
    // integers are written by way of a double.
    EXPECT_EQ(fmt(int64_t{9007199254740993}), "9007199254740992");
}

// nullopt means that the text is not a plain number, as with a+1 or an empty field. A leading =, a
// decimal comma, outer spaces and digit underscores are accepted: =1,5 shifted by 1 gives 2.5. The
// text inf does count as a number, and its sum is written as 0.
TEST(Adauga, OnlyPlainNumbersShift) {
    const std::vector<std::tuple<QString, double, std::optional<QString>>> cazuri = {
        {"10", 2.5, "12.5"},   {"=1,5", 1, "2.5"}, {"a+1", 2, std::nullopt}, {"inf", 1, "0"},
        {"", 1, std::nullopt}, {"-3", 3, "0"},     {"1_000", 0.5, "1000.5"}, {" 0.1 ", 0.2, "0.3"},
    };
    for (const auto& [text, delta, asteptat] : cazuri)
        EXPECT_EQ(adauga(text, delta), asteptat) << text.toStdString();
}

// Numbers are negated and rewritten, so -2,5 becomes 2.5 and zero never shows a minus. Anything
// else is wrapped without simplifying, which is why -(x) gains a second minus; a leading = is
// dropped first.
TEST(Neaga, NumbersOrAWrappedFormula) {
    const std::vector<std::pair<QString, QString>> cazuri = {
        {"5", "-5"},       {"0", "0"},          {"-2,5", "2.5"},
        {"a+b", "-(a+b)"}, {"=2*w", "-(2*w)"},  {"-(x)", "-(-(x))"},
        {"", "-()"},       {" -0.00001 ", "0"}, {"inf", "0"},
    };
    for (const auto& [text, asteptat] : cazuri)
        EXPECT_EQ(neaga(text), asteptat) << text.toStdString();
}

} // namespace
