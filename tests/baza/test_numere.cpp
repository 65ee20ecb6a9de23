/*
 * Checks the number helpers against fixed tables of inputs and exact results, and the containers
 * against simple models that are changed in step with them. The ordered map is walked at random
 * beside a list of pairs, the value table beside a QHash, so an error shows at the step that made
 * it. Two further map tests run one shared list of changes on a map whose storage may be shared,
 * on its partner and on a map built apart, then compare all three. Keys count as shared between
 * separately built maps only after `strange`, so those tests call it before asking.
 */
#include "baza/dict.h"
#include "baza/numere.h"
#include "baza/texte.h"
#include "baza/tipuri.h"

#include <QHash>
#include <QSet>
#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <limits>
#include <optional>
#include <random>
#include <thread>
#include <vector>

namespace {

const double INF = std::numeric_limits<double>::infinity();
// The trailing underscore keeps the name apart from the NAN macro of <cmath>.
const double NAN_ = std::numeric_limits<double>::quiet_NaN();

// Both switches to an exponent are pinned from each side: 0.0001 stays plain while 1e-05 does not,
// and 1e15 stays plain while 1e16 does not. The sum 0.1 + 0.2 needs seventeen digits to be read
// back as the same double.
TEST(Numere, ReprIsShortestWithPointOrExponent) {
    struct Caz {
        double x;
        const char* asteptat;
    };
    const Caz cazuri[] = {
        {2.0, "2.0"},       {0.1, "0.1"},           {1e-05, "1e-05"},
        {0.0001, "0.0001"}, {1e16, "1e+16"},        {1e15, "1000000000000000.0"},
        {-0.0, "-0.0"},     {0.1 + 0.2, "0.30000000000000004"},
        {INF, "inf"},       {-INF, "-inf"},         {NAN_, "nan"},
        {1.5e300, "1.5e+300"}, {123456789.125, "123456789.125"}, {5e-324, "5e-324"},
    };
    for (const auto& c : cazuri) EXPECT_EQ(numere::repr(c.x), c.asteptat) << c.asteptat;
}

TEST(Numere, FixRoundsTheExactBinaryValueTiesToEven) {
    EXPECT_EQ(numere::fix(0.00005, 4), "0.0001"); // the double lies just above the half
    EXPECT_EQ(numere::fix(0.00015, 4), "0.0001"); // just below
    // 1/32 is exact in binary, so this is a true tie between 0.0312 and 0.0313, and the even last
    // digit wins; 3/32 below goes up to 0.0938 by the same rule.
    EXPECT_EQ(numere::fix(0.03125, 4), "0.0312");
    EXPECT_EQ(numere::fix(0.09375, 4), "0.0938");
    // The stored double is slightly under 2.675, so there is no tie to break and it goes down.
    EXPECT_EQ(numere::fix(2.675, 2), "2.67");
    // The value is far beyond the range of a 64-bit integer, so the digits cannot be made by
    // scaling into one.
    EXPECT_EQ(numere::fix(1e21, 4), "1000000000000000000000.0000");
    EXPECT_EQ(numere::fix(2.5, 0), "2");
    EXPECT_EQ(numere::fix(3.5, 0), "4");
}

TEST(Numere, FlooredModAndDiv) {
    // The remainder takes the divisor's sign: 7.5 / -2 floors to -4, and 7.5 - (-4 * -2) leaves
    // -0.5, where std::fmod would give 1.5.
    EXPECT_EQ(numere::mod(7.5, -2.0), -0.5);
    EXPECT_EQ(numere::mod(-7.5, 2.0), 0.5);
    // An exact division still leaves a zero with the divisor's sign. Since -0.0 == 0.0, only the
    // sign bit can show it.
    EXPECT_TRUE(std::signbit(numere::mod(4.0, -2.0)));
    EXPECT_EQ(numere::div(-7.5, 2.0), -4.0);
    EXPECT_EQ(numere::div(7.0, 2.0), 3.0);
    EXPECT_TRUE(std::signbit(numere::div(-0.5, 2.0)));
    // The built-in integer operators truncate, giving -3 and -1 for -7 and 2. Floored, the pair is
    // -4 and 1, and -4 * 2 + 1 is -7 again.
    EXPECT_EQ(numere::div(int64_t{-7}, int64_t{2}), -4);
    EXPECT_EQ(numere::mod(int64_t{-7}, int64_t{2}), 1);
    EXPECT_EQ(numere::mod(int64_t{7}, int64_t{-2}), -1);
    EXPECT_EQ(numere::mod(-90.0, 360.0), 270.0);
}

TEST(Numere, RoundToDecimalPlaces) {
    struct Caz {
        double x;
        int n;
        double asteptat;
    };
    // A negative count rounds to the left of the point, with ties going to the even digit there:
    // at -2, 1250 is a tie and becomes 1200, 1350 becomes 1400, but 1250.4 is past the half and
    // becomes 1300. For the same reason 50 gives 0 and 150 gives 200.
    const Caz cazuri[] = {
        {2.675, 2, 2.67},      {0.125, 2, 0.12},     {1234.5, -2, 1200.0},
        {1250.0, -2, 1200.0},  {1350.0, -2, 1400.0}, {1250.4, -2, 1300.0},
        {1249.5, -2, 1200.0},  {-1250.0, -2, -1200.0}, {49.0, -2, 0.0},
        {50.0, -2, 0.0},       {51.0, -2, 100.0},    {150.0, -2, 200.0},
        {999.0, -3, 1000.0},   {2.5, 0, 2.0},        {3.5, 0, 4.0},
    };
    for (const auto& c : cazuri)
        EXPECT_EQ(numere::rotunjeste(c.x, c.n), c.asteptat) << c.x << " " << c.n;
    EXPECT_EQ(numere::rotunjeste_par(-2.5), -2.0);
    EXPECT_EQ(numere::rotunjeste_par(0.5), 0.0);
}

// The shortcut that skips the decimal text must give the text's answer bit
// for bit: ties, near-ties, signs and every magnitude it takes.
TEST(Numere, RoundingShortcutAgreesWithTheDecimalText) {
    // The slow reference: write the value with n decimals, then read that text back as the nearest
    // double.
    const auto din_text = [](double x, int n) {
        return std::strtod(numere::fix(x, n).c_str(), nullptr);
    };
    // A fixed seed repeats the same cases on each run, so a failure can be reproduced.
    std::mt19937_64 gen(7);
    std::uniform_real_distribution<double> mant(-1.0, 1.0);
    std::uniform_int_distribution<int> exp(-12, 16), zec(0, 15), k(-100000, 100000);
    // Picked by hand: -0.0001 at three places must come out as -0.0, and 0.25 and 0.75 are exact
    // ties that go to 0.2 and 0.8.
    std::vector<std::pair<double, int>> cazuri{{1.15, 1}, {2.675, 2}, {0.25, 1}, {0.75, 1},
                                                {-0.25, 1}, {-0.0001, 3}, {1e-300, 9}};
    for (int i = 0; i < 200000; ++i) {
        const int n = zec(gen);
        cazuri.emplace_back(mant(gen) * std::pow(10.0, exp(gen)), n);
        // Exact and nearly exact halves at the digit being rounded.
        const double jum = (k(gen) + 0.5) / std::pow(2.0, zec(gen) % 6);
        // With a divisor of 1 above, k = 2 and one decimal this gives 0.25, an exact tie; k = 1
        // gives 0.15, which binary can only approximate. Larger powers of two move the value off
        // the half.
        const double t = jum / std::pow(10.0, n % 4);
        cazuri.emplace_back(t, n % 4);
        // The neighbouring doubles on both sides are the hardest inputs, since a product rounded
        // in floating point can land on the half although the value does not.
        cazuri.emplace_back(std::nextafter(t, 1e300), n % 4);
        cazuri.emplace_back(std::nextafter(t, -1e300), n % 4);
        // Large products: coordinates of metres kept to six to nine
        // decimals, next to the halves of their last digit.
        const int m = 6 + zec(gen) % 4;
        double u = (k(gen) * 1000.0 + 0.5) / std::pow(10.0, m);
        // Takes the computed half and the next two doubles above it.
        for (int s = 0; s < 3; ++s, u = std::nextafter(u, 1e300))
            cazuri.emplace_back(u, m);
    }
    for (const auto& [x, n] : cazuri) {
        const double a = numere::rotunjeste(x, n), b = din_text(x, n);
        // Compares bytes, because == would accept 0.0 where the text gives -0.0.
        ASSERT_TRUE(std::memcmp(&a, &b, sizeof a) == 0) << numere::repr(x) << " " << n;
    }
}

TEST(Numere, FormatTexts) {
    struct Caz {
        double x;
        const char32_t* sablon;
        const char* asteptat;
    };
    // An empty format gives the shortest text, while "g" keeps six significant digits, so
    // 123456789 becomes 1.23457e+08. A bare ".3" keeps a decimal after the point: 12.0 fits in
    // three digits, but 123.0 does not and takes an exponent. "z" drops the minus of a result that
    // rounds to zero, and the width in "+08.2f" counts the sign.
    const Caz cazuri[] = {
        {3.0, U"", "3.0"},          {1234.5, U"g", "1234.5"},  {1e6, U"g", "1e+06"},
        {0.0001, U"g", "0.0001"},   {0.00001, U"g", "1e-05"},  {123456789.0, U"g", "1.23457e+08"},
        {2.5, U".0f", "2"},         {0.25, U".1f", "0.2"},     {0.35, U".1f", "0.3"},
        {12.0, U".3", "12.0"},      {123.0, U".3", "1.23e+02"}, {1234.5, U",", "1,234.5"},
        {1234567.891, U",.2f", "1,234,567.89"}, {3.14159, U".4g", "3.142"},
        {-0.04, U"z.1f", "0.0"},    {-0.04, U".1f", "-0.0"},   {5.0, U"+08.2f", "+0005.00"},
        {0.5, U"%", "50.000000%"},  {INF, U"g", "inf"},        {2.0, U">6.1f", "   2.0"},
    };
    for (const auto& c : cazuri) {
        auto r = numere::formateaza(c.x, c.sablon);
        // Must stop the test here, as the next line reads the optional.
        ASSERT_TRUE(r.has_value()) << c.asteptat;
        EXPECT_EQ(r->toStdString(), c.asteptat);
    }
    EXPECT_EQ(numere::formateaza(int64_t{1234567}, U",")->toStdString(), "1,234,567");
    // The zeros go between the sign and the digits, and the width of 3 includes the sign.
    EXPECT_EQ(numere::formateaza(int64_t{-5}, U"03")->toStdString(), "-05");
    EXPECT_EQ(numere::formateaza(int64_t{3}, U".1f")->toStdString(), "3.0");
    EXPECT_EQ(numere::formateaza(int64_t{255}, U"#x")->toStdString(), "0xff");
    EXPECT_EQ(numere::formateaza(QStringLiteral("ab"), U"^6")->toStdString(), "  ab  ");
    // Formats that do not suit the value.
    EXPECT_FALSE(numere::formateaza(2.5, U"d"));
    // A precision without a type is refused for an integer, though ".1f" above is accepted and
    // formats it as a real.
    EXPECT_FALSE(numere::formateaza(int64_t{2}, U".2"));
    EXPECT_FALSE(numere::formateaza(QStringLiteral("x"), U"g"));
    EXPECT_FALSE(numere::formateaza(QStringLiteral("x"), U","));
    EXPECT_FALSE(numere::formateaza(2.5, U"q"));
    EXPECT_FALSE(numere::formateaza(2.5, U".f"));
}

TEST(Numere, NumbersReadFromTexts) {
    // Outer spaces are allowed, but digit separators, hexadecimal, a decimal comma and the words
    // nan and inf are not. Too small a number becomes a zero that keeps its sign, whereas too
    // large a one gives no value instead of infinity.
    const std::pair<const char*, std::optional<double>> reale[] = {
        {"12", 12.0},     {" -1.5e3 ", -1500.0}, {"+.5", 0.5},      {"5.", 5.0},
        {"1E-2", 0.01},   {"1e-400", 0.0},       {"-1e-400", -0.0}, {"0.000e999", 0.0},
        {"1e999", {}},    {"1e308", 1e308},      {"nan", {}},       {"inf", {}},
        {"1_000", {}},    {"12,5", {}},          {".", {}},         {"e5", {}},
        {"1e", {}},       {"1e+", {}},           {"--1", {}},       {"", {}},
        {"0x10", {}},     {"1 2", {}},
    };
    for (const auto& [t, v] : reale) {
        const auto r = numere::real_din_text(QString::fromUtf8(t));
        EXPECT_EQ(r.has_value(), v.has_value()) << t;
        if (r && v) {
            EXPECT_EQ(*r, *v) << t;
            // Needed for "-1e-400", whose -0.0 equals 0.0 in the comparison above.
            EXPECT_EQ(std::signbit(*r), std::signbit(*v)) << t;
        }
    }
    // Both ends of the 64-bit range are read, and one past the upper end gives no value; it is
    // neither clamped nor wrapped.
    const std::pair<const char*, std::optional<int64_t>> intregi[] = {
        {"12", 12},
        {" -7 ", -7},
        {"+3", 3},
        {"9223372036854775807", INT64_MAX},
        {"-9223372036854775808", INT64_MIN},
        {"9223372036854775808", {}},
        {"12.0", {}},
        {"1_0", {}},
        {"", {}},
        {"-", {}},
    };
    // Comparing optionals checks presence and value at once.
    for (const auto& [t, v] : intregi)
        EXPECT_EQ(numere::intreg_din_text(QString::fromUtf8(t)), v) << t;
}

TEST(Dict, KeepsInsertionOrderAndLooksUp) {
    DictOrdonat<QString, int> d;
    d.seteaza(QStringLiteral("z"), 1);
    d.seteaza(QStringLiteral("a"), 2);
    d.seteaza(QStringLiteral("m"), 3);
    d.seteaza(QStringLiteral("z"), 9); // keeps its place
    ASSERT_EQ(d.chei(), (std::vector<QString>{"z", "a", "m"}));
    EXPECT_EQ(*d.gaseste(QStringLiteral("z")), 9);
    EXPECT_TRUE(d.sterge(QStringLiteral("a")));
    // Removing a missing key is no error and reports false.
    EXPECT_FALSE(d.sterge(QStringLiteral("a")));
    EXPECT_EQ(d.chei(), (std::vector<QString>{"z", "m"}));
    EXPECT_EQ(*d.gaseste(QStringLiteral("m")), 3); // index follows the shift
    // Writing through [] with a new key adds it at the end.
    d[QStringLiteral("q")] = 4;
    EXPECT_EQ(d.chei().back(), QStringLiteral("q"));
}

// A map searched in order while small and hashed past its threshold: a
// random walk of sets, deletes and reads across the threshold, both ways,
// against a plain list.
TEST(Dict, LooksUpAlikeBelowAndPastItsIndexThreshold) {
    DictOrdonat<QString, int> d;
    // The model: pairs in insertion order, searched one by one, so the map's order is checked
    // along with its contents.
    std::vector<std::pair<QString, int>> ref;
    unsigned s = 12345;
    // The low bits of such a generator repeat after short periods, so they are shifted away before
    // the remainders are taken. Unsigned overflow wraps by definition.
    const auto urm = [&s] { return (s = s * 1103515245u + 12345u) >> 8; };
    for (int pas = 0; pas < 20000; ++pas) {
        // Keys from a pool larger than the threshold, deletes less often
        // than sets so the size swings around it.
        const QString k = QString::number(urm() % 40);
        const auto it =
            std::find_if(ref.begin(), ref.end(), [&](const auto& p) { return p.first == k; });
        const unsigned op = urm() % 5;
        // Up to 24 entries one operation in five deletes; above that two in five do, because 1
        // joins 0 here instead of falling through to the write. This pulls a grown map back down.
        if (op == 0 || (op == 1 && ref.size() > 24)) {
            // The results are compared before the model erases its pair, which would invalidate
            // `it`.
            ASSERT_EQ(d.sterge(k), it != ref.end()) << pas;
            if (it != ref.end()) ref.erase(it);
        } else if (op == 2) {
            const int* v = d.gaseste(k);
            ASSERT_EQ(v != nullptr, it != ref.end()) << pas;
            if (v) {
                ASSERT_EQ(*v, it->second) << pas;
            }
        } else {
            d.seteaza(k, pas);
            // Rewriting a present key must leave it in its place, so the model changes the value
            // where it stands.
            if (it != ref.end())
                it->second = pas;
            else
                ref.emplace_back(k, pas);
        }
        ASSERT_EQ(static_cast<size_t>(d.size()), ref.size()) << pas;
    }
    // Equality of the two lists covers order as well as contents.
    std::vector<std::pair<QString, int>> tot(d.begin(), d.end());
    EXPECT_EQ(tot, ref);
    for (const auto& [k, v] : ref)
        EXPECT_EQ(d.valoare(k), v);
    d.clear();
    EXPECT_FALSE(d.contine(ref.front().first));
}

using DictTexte = DictOrdonat<QString, QString>;
using PerechiTexte = std::vector<std::pair<QString, QString>>;

// Every door a map of texts is changed through.
const std::vector<std::pair<const char*, std::function<void(DictTexte&)>>>& usi_dict() {
    using D = DictTexte;
    // Built on the first call and shared by the tests that loop over it. A map passed to these
    // must already hold k0: the found write dereferences the lookup result without testing it.
    static const std::vector<std::pair<const char*, std::function<void(D&)>>> usi = {
        {"set existing", [](D& d) { d.seteaza("k1", "nou"); }},
        {"set new", [](D& d) { d.seteaza("zz", "nou"); }},
        {"index write", [](D& d) { d["k1"] = "nou"; }},
        {"index new", [](D& d) { d["zz"] = "nou"; }},
        {"found write", [](D& d) { *d.gaseste("k0") = "nou"; }},
        {"iterated write",
         [](D& d) {
             // The binding refers to the stored value, so a map that shares its pairs must have
             // separated before iteration hands them out for writing.
             for (auto&& [k, v] : d)
                 v += "!";
         }},
        {"removed", [](D& d) { d.sterge("k0"); }},
        {"removed last", [](D& d) { d.sterge(d.cheie(d.size() - 1)); }},
        {"cleared", [](D& d) { d.clear(); }},
        {"reserved and squeezed",
         [](D& d) {
             // Storage is changed here but not contents, so both maps are expected to stay equal
             // to what they were.
             d.rezerva(64);
             d.strange();
         }},
    };
    return usi;
}

// Copies share their pairs until one changes: a change through every door,
// of the copy or of the original, small and past the index threshold, shows
// in that map alone, and lookups of both still answer from their own keys.
TEST(Dict, ACopyChangesAloneThroughEveryDoor) {
    using D = DictTexte;
    using Perechi = PerechiTexte;
    const auto& usi = usi_dict();
    for (const int n : {3, 20}) {
        D d0;
        for (int i = 0; i < n; ++i)
            d0.seteaza(QStringLiteral("k%1").arg(i), QString::number(i));
        const Perechi inainte(d0.begin(), d0.end());
        for (const auto& [nume, usa] : usi) {
            for (const bool copia : {true, false}) {
                // Fresh copies for each change leave d0 as it was for the next round. All three
                // share storage at this point.
                D a = d0;
                D b = a;
                D& schimbat = copia ? b : a;
                const D& neschimbat = copia ? a : b;
                D asteptat;
                for (const auto& [k, v] : inainte)
                    asteptat.seteaza(k, v); // built apart, shares nothing
                // The same change runs on a map that shares nothing, which gives the expected
                // result without spelling it out for each entry of the list.
                usa(asteptat);
                usa(schimbat);
                const std::string caz =
                    std::string(nume) + " n=" + std::to_string(n) + (copia ? " copy" : " original");
                EXPECT_EQ(Perechi(neschimbat.begin(), neschimbat.end()), inainte) << caz;
                EXPECT_TRUE(schimbat == asteptat) << caz;
                for (const auto& [k, v] : inainte) {
                    EXPECT_EQ(neschimbat.valoare(k), v) << caz;
                    // The fallback "-" is not among the stored values, so a removed key must be
                    // missing from both maps to compare equal.
                    EXPECT_EQ(schimbat.valoare(k, "-"), asteptat.valoare(k, "-")) << caz;
                }
                EXPECT_EQ(schimbat.contine("zz"), asteptat.contine("zz")) << caz;
                EXPECT_FALSE(neschimbat.contine("zz")) << caz;
            }
        }
    }
}

// Maps of texts built apart with the same keys in the same order hold their
// keys once when kept, on whichever thread each was built; another order is
// another key set. A change of one, through every door, shows in that map
// alone, and both still find what they hold.
TEST(Dict, TextMapsOfTheSameKeysHoldThemOnce) {
    using D = DictTexte;
    // Key i gets the value din + i, so two calls can have equal keys and different values.
    // `invers` changes only the order of insertion.
    const auto facut = [](int n, int din, bool invers = false) {
        D d;
        for (int j = 0; j < n; ++j) {
            const int i = invers ? n - 1 - j : j;
            d.seteaza(QStringLiteral("k%1").arg(i), QString::number(din + i));
        }
        d.strange();
        return d;
    };
    for (const int n : {3, 16, 20}) {
        const D a = facut(n, 0);
        // Values play no part: these two maps hold 0 and up against 100 and up.
        EXPECT_TRUE(a.aceleasi_chei(facut(n, 100))) << n;
        EXPECT_FALSE(a.aceleasi_chei(facut(n, 0, true))) << n;
        EXPECT_FALSE(a == facut(n, 0, true)) << n; // order is data here
        // Having all the keys of the other in the same order is not enough when one map has one
        // more.
        EXPECT_FALSE(a.aceleasi_chei(facut(n + 1, 0))) << n;
        // Two empty maps answer false, so the result cannot stand in for equality of keys when
        // there are none.
        EXPECT_FALSE(D().aceleasi_chei(D()));

        const PerechiTexte inainte(a.begin(), a.end());
        for (const auto& [nume, usa] : usi_dict()) {
            const std::string caz = std::string(nume) + " n=" + std::to_string(n);
            D b = facut(n, 0);
            const D martor = facut(n, 0);
            // Without shared keys the rest of this round would prove nothing about separating
            // them.
            ASSERT_TRUE(b.aceleasi_chei(martor)) << caz;
            D asteptat;
            for (const auto& [k, v] : inainte)
                asteptat.seteaza(k, v); // never kept: shares nothing
            usa(asteptat);
            usa(b);
            EXPECT_TRUE(b == asteptat) << caz;
            EXPECT_EQ(PerechiTexte(martor.begin(), martor.end()), inainte) << caz;
            for (const auto& [k, v] : inainte) {
                EXPECT_EQ(martor.valoare(k), v) << caz;
                EXPECT_EQ(b.valoare(k, "-"), asteptat.valoare(k, "-")) << caz;
                // Positions must follow a removal: once k0 is gone, k1 moves from 1 to 0 in the
                // changed map while `martor` keeps its own numbering.
                EXPECT_EQ(b.pozitie(k), asteptat.pozitie(k)) << caz;
            }
            EXPECT_FALSE(martor.contine("zz")) << caz;
            EXPECT_EQ(b.contine("zz"), asteptat.contine("zz")) << caz;
        }
    }

    // Sized before the threads start, so the vector does not move under them. Each thread writes
    // its own 200 elements, and no lock is needed.
    std::vector<D> facute(8 * 200);
    std::vector<std::thread> fire;
    for (size_t f = 0; f < 8; ++f)
        fire.emplace_back([&, f] {
            for (size_t i = f * 200; i < (f + 1) * 200; ++i)
                facute[i] = facut(i % 2 ? 20 : 3, static_cast<int>(i));
        });
    // The joins come before the reads below, which would otherwise race with the writers.
    for (auto& f : fire)
        f.join();
    // These are built on the main thread, so the comparisons below cross from one thread to
    // another.
    const D mic = facut(3, 0);
    const D mare = facut(20, 0);
    for (size_t i = 0; i < facute.size(); ++i) {
        EXPECT_TRUE(facute[i].aceleasi_chei(i % 2 ? mare : mic)) << i;
        // Sharing keys must not mix up values: element i was filled from i upwards, so its k2
        // holds i + 2.
        EXPECT_EQ(facute[i].valoare("k2"), QString::number(static_cast<int>(i) + 2)) << i;
    }
}

// A map filled in the order of a set this thread pooled follows it without
// copying its names, and answers only for the keys it holds: fewer keys,
// keys that leave the order, small and past the index threshold, then kept.
TEST(Dict, AMapFollowingAPooledSetHoldsOnlyItsOwnKeys) {
    using D = DictTexte;
    const auto k = [](int i) { return QStringLiteral("k%1").arg(i); };
    D martor;
    for (int i = 0; i < 20; ++i)
        martor.seteaza(k(i), QString::number(i));
    // Must come before the maps below are filled, since it is what gives them an order to follow.
    martor.strange();
    const PerechiTexte tot(martor.begin(), martor.end());
    struct Caz {
        const char* nume;
        std::vector<QString> chei;
    };
    // Some lists stop early, some go on with a name outside the set, and some jump to a name that
    // is in the set but at a later position, such as k5 straight after k1.
    const std::vector<Caz> cazuri = {
        {"first three", {k(0), k(1), k(2)}},
        {"first seventeen", {k(0), k(1), k(2), k(3), k(4), k(5), k(6), k(7), k(8), k(9), k(10),
                             k(11), k(12), k(13), k(14), k(15), k(16)}},
        {"two then another", {k(0), k(1), "zz"}},
        {"two then a later one", {k(0), k(1), k(5)}},
        {"seventeen then a later one",
         {k(0), k(1), k(2), k(3), k(4), k(5), k(6), k(7), k(8), k(9), k(10), k(11), k(12), k(13),
          k(14), k(15), k(16), k(19)}},
        {"all twenty and one more",
         {k(0), k(1), k(2), k(3), k(4), k(5), k(6), k(7), k(8), k(9), k(10), k(11), k(12), k(13),
          k(14), k(15), k(16), k(17), k(18), k(19), "zz"}},
        {"another first", {k(1), k(0)}},
    };
    for (const Caz& c : cazuri) {
        // Each list is checked both as filled and after `strange`, as the lookups must agree in
        // both states.
        for (const bool pastrat : {false, true}) {
            const std::string caz = std::string(c.nume) + (pastrat ? ", kept" : "");
            D d;
            for (size_t i = 0; i < c.chei.size(); ++i)
                d.seteaza(c.chei[i], "v" + c.chei[i]);
            if (pastrat) d.strange();
            EXPECT_EQ(d.chei(), c.chei) << caz;
            EXPECT_EQ(d.size(), static_cast<qsizetype>(c.chei.size())) << caz;
            // Asks for k0 to k20 and then "zz". With only the first three keys held, k3 must give
            // -1 although `martor` has it at position 3; k20 is in none of the lists.
            for (int i = 0; i < 22; ++i) {
                const QString n = i == 21 ? QStringLiteral("zz") : k(i);
                const auto it = std::find(c.chei.begin(), c.chei.end(), n);
                const qsizetype asteptat =
                    it == c.chei.end() ? -1 : static_cast<qsizetype>(it - c.chei.begin());
                EXPECT_EQ(d.pozitie(n), asteptat) << caz << " " << n.toStdString();
                EXPECT_EQ(d.valoare(n, "-"), asteptat < 0 ? "-" : "v" + n) << caz;
            }
            // No list matches the twenty keys of `martor`, so following its order for a while must
            // not pass for holding the same set.
            EXPECT_EQ(d.aceleasi_chei(martor), c.chei.size() == 20) << caz;
            D asteptat;
            for (const QString& n : c.chei)
                asteptat.seteaza(n, "v" + n);
            EXPECT_TRUE(d == asteptat) << caz;
            // Removing the first key shifts all the later ones, which is the change most likely to
            // disturb names shared with `martor`; its contents are compared again below.
            d.sterge(c.chei.front());
            EXPECT_FALSE(d.contine(c.chei.front())) << caz;
            EXPECT_EQ(d.size(), static_cast<qsizetype>(c.chei.size()) - 1) << caz;
            EXPECT_EQ(PerechiTexte(martor.begin(), martor.end()), tot) << caz;
        }
    }
}

// A shape's value table answers as the hash it replaced: a random walk of
// writes through each door (insert, [], emplace), removals, takes and reads
// across its index threshold, against a QHash; then iteration, keys and
// equality, which ignores order as a hash's does.
TEST(ValoriEvaluate, AnswersAsAHashDoes) {
    ValoriEvaluate v;
    QHash<QString, double> h;
    unsigned s = 777;
    const auto urm = [&s] { return (s = s * 1103515245u + 12345u) >> 8; };
    for (int pas = 0; pas < 20000; ++pas) {
        const QString k = QString::number(urm() % 40);
        const double x = pas * 0.5;
        // Three of the eight outcomes fall to the plain insert and two remove, so the table grows
        // and shrinks across the walk.
        switch (urm() % 8) {
        case 0:
            ASSERT_EQ(v.remove(k), h.remove(k)) << pas;
            break;
        case 1:
            // Taking a missing key returns 0.0 and leaves the table alone.
            ASSERT_EQ(v.take(k), h.take(k)) << pas;
            break;
        case 2:
            // A missing key is created as 0.0 first, so the sum starts from x.
            v[k] += x;
            h[k] += x;
            break;
        case 3:
            // QHash overwrites the value of a present key here, unlike std::map, and the table has
            // to do the same.
            v.emplace(k, x);
            h.emplace(k, x);
            break;
        case 4:
            ASSERT_EQ(v.contains(k), h.contains(k)) << pas;
            ASSERT_EQ(v.value(k), h.value(k)) << pas;
            ASSERT_EQ(v.value(k, -1), h.value(k, -1)) << pas;
            // The const [] returns a default for a missing key without adding it; an insertion
            // would show in the size check after the switch.
            ASSERT_EQ(std::as_const(v)[k], std::as_const(h)[k]) << pas;
            // Iterators of different containers cannot be compared, so only found or not found is.
            ASSERT_EQ(v.find(k) == v.end(), h.find(k) == h.end()) << pas;
            if (v.find(k) != v.end()) {
                ASSERT_EQ(v.find(k).key(), k);
                ASSERT_EQ(*v.constFind(k), h.value(k));
            }
            break;
        default:
            v.insert(k, x);
            h.insert(k, x);
        }
        ASSERT_EQ(v.size(), h.size()) << pas;
        // Shrinks the storage in mid-walk, so that later writes and lookups also run on a squeezed
        // table.
        if (pas % 997 == 0) v.squeeze();
    }
    QHash<QString, double> tot;
    for (auto it = v.cbegin(); it != v.cend(); ++it)
        tot.insert(it.key(), it.value());
    EXPECT_EQ(tot, h);
    // Compared as sets because a QHash lists its keys in no fixed order.
    const QList<QString> kv = v.keys(), kh = h.keys();
    EXPECT_EQ(QSet<QString>(kv.begin(), kv.end()), QSet<QString>(kh.begin(), kh.end()));

    const ValoriEvaluate a{{"x", 1}, {"y", 2}}, b{{"y", 2}, {"x", 1}};
    EXPECT_EQ(a, b);
    EXPECT_NE(a, (ValoriEvaluate{{"x", 1}, {"y", 3}}));
    EXPECT_NE(a, (ValoriEvaluate{{"x", 1}}));
    // A NaN differs from itself, so tables holding one are unequal, which rules out comparing
    // values by their bytes.
    EXPECT_NE((ValoriEvaluate{{"x", std::nan("")}}), (ValoriEvaluate{{"x", std::nan("")}}));
    ValoriEvaluate c = a;
    // Inserting a whole table overwrites common keys and keeps the others: x becomes 5, y stays 2
    // and z is new.
    c.insert(ValoriEvaluate{{"z", 3}, {"x", 5}});
    EXPECT_EQ(c, (ValoriEvaluate{{"x", 5}, {"y", 2}, {"z", 3}}));
    EXPECT_EQ(a.value("x"), 1); // a copy is another table
    for (double& d : c)
        d *= 2;
    // Unlike a hash, the table has a definite order: x kept its first place when overwritten, so
    // the doubled values read 10, 4, 6.
    EXPECT_EQ(c.values(), (QList<double>{10, 4, 6}));
    c.erase(c.constFind("y"));
    EXPECT_EQ(c.keys(), (QList<QString>{"x", "z"}));
}

TEST(Texte, CodePointsNotUtf16Units) {
    const QString astral = QString::fromUcs4(U"\U0001F600");
    // The first character takes two UTF-16 units, so the string has a size of 4 but a length of 3.
    EXPECT_EQ(texte::lungime(astral + QStringLiteral("ab")), 3);
    // U+FF5E sorts before U+1F600 by code point, after it by UTF-16 unit.
    const QString bmp = QString::fromUcs4(U"\uFF5E");
    EXPECT_TRUE(texte::mai_mic(bmp, astral));
    // QString compares units, and the leading surrogate 0xD83D is below 0xFF5E, the reverse of the
    // code point order.
    EXPECT_FALSE(bmp < astral);
    // A proper prefix sorts first.
    EXPECT_EQ(texte::compara(QStringLiteral("ab"), QStringLiteral("abc")), -1);
    EXPECT_EQ(texte::compara(QStringLiteral("b"), QStringLiteral("b")), 0);
    // Cuts never split a surrogate pair.
    const QString t = QStringLiteral("a") + astral + QStringLiteral("b") + astral;
    // Two code points here are three UTF-16 units; cutting after two units would leave half a
    // pair.
    EXPECT_EQ(texte::primele(t, 2), QStringLiteral("a") + astral);
    EXPECT_EQ(texte::ultimele(t, 1), astral);
    EXPECT_EQ(texte::ultimele(t, 3), astral + QStringLiteral("b") + astral);
    // Asking for more than there is returns the whole text, and asking for none returns an empty
    // one.
    EXPECT_EQ(texte::primele(t, 10), t);
    EXPECT_EQ(texte::ultimele(t, 0), QString());
}

TEST(Texte, StemDropsTheLastExtension) {
    // A leading dot does not begin an extension, so ".qvpost" stays whole. The directory is
    // removed first, which keeps the dot in "d.x/y" from being taken for one.
    const std::pair<const char*, const char*> cazuri[] = {
        {"/a/router-3.qvpost", "router-3"}, {"a.b.txt", "a.b"}, {".qvpost", ".qvpost"},
        {"fara", "fara"},                   {"d.x/y", "y"},
    };
    for (const auto& [cale, t] : cazuri)
        EXPECT_EQ(texte::tulpina(QString::fromUtf8(cale)), t) << cale;
}

} // namespace
