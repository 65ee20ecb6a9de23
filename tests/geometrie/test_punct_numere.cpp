// A point's numbers read without their texts: the pass's numeric reads give
// for every item what reading its text gives, to the bit.

#include "baza/numere.h"
#include "baza/tipuri.h"
#include "formule/formule.h"
#include "geometrie/noduri.h"

#include <bit>
#include <cmath>
#include <cstdint>
#include <gtest/gtest.h>
#include <optional>
#include <random>

namespace {

// Comparing bits tells -0 from 0 and lets a NaN equal itself, which == on doubles would not. An
// empty optional gets a fixed pattern of its own, so it is not mistaken for a zero.
uint64_t biti(std::optional<double> v) {
    return v ? std::bit_cast<uint64_t>(*v) : 0x7ff8dead00000000ULL;
}

// Puts the same text in all three places of a point and requires each place to read as the text
// alone does, both by numar_simplu and by zecimal.
void aceleasi_citiri(const QString& t) {
    const PunctText p{t, t, t};
    for (qsizetype i = 0; i < 3; ++i) {
        EXPECT_EQ(biti(formule::numar_simplu(p, i)), biti(formule::numar_simplu(t)))
            << qPrintable(t);
        EXPECT_EQ(biti(noduri::zecimal(p[i])), biti(noduri::zecimal(t))) << qPrintable(t);
    }
    // Whether zecimal accepts the text decides which behaviour is required of numeric: three
    // identical values, or an exception.
    const std::optional<double> z = noduri::zecimal(t);
    if (z) {
        const Punct3 n = noduri::numeric(p);
        for (double v : {n.x, n.y, n.b})
            EXPECT_EQ(std::bit_cast<uint64_t>(v), std::bit_cast<uint64_t>(*z)) << qPrintable(t);
    } else {
        EXPECT_THROW(noduri::numeric(p), noduri::EroareConversie) << qPrintable(t);
    }
}

// The fixed texts cover signed zeros, different spellings of one value, the limits of the double
// range, and texts that are no plain number, such as an expression or a decimal comma.
TEST(PunctNumere, HeldNumbersReadAsTheirTexts) {
    for (const char* t : {"0",
                          "-0",
                          "0.0",
                          "-0.0",
                          "2",
                          "2.0",
                          "-1.5",
                          "0.1",
                          "1e-05",
                          "1e+16",
                          "0.00001",
                          "5e-324",
                          "2.2250738585072014e-308",
                          "1.50",
                          "1e3",
                          "+1",
                          " 1",
                          "1e400",
                          "1e-400",
                          "inf",
                          "nan",
                          "",
                          "w/2",
                          "0,5"})
        aceleasi_citiri(QString::fromUtf8(t));
    std::mt19937_64 g(51);
    std::uniform_real_distribution<double> u(-1e5, 1e5);
    for (int n = 0; n < 5000; ++n) {
        // Odd steps take ordinary sizes, even ones any 64-bit pattern, which reaches very small
        // and very large exponents. Patterns that are infinite or NaN are skipped.
        const double x = n % 2 ? u(g) : std::bit_cast<double>(g());
        if (!std::isfinite(x)) continue;
        // As the readers write (four decimals) and as the core writes.
        aceleasi_citiri(formule::fmt(x));
        // x is also tried in its repr form, a different text from the rounded one above, so both
        // ways of writing a number are covered.
        aceleasi_citiri(numere::reprQ(x));
    }
}

} // namespace
