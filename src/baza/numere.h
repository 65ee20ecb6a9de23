#pragma once

// The locale-free numeric core. File formats and the formula language fix
// their arithmetic and their number texts to the bit; every such text and
// every floored or tie-to-even operation goes through here.

#include <QString>
#include <QStringView>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace numere {

// Shortest text that reads back to the same double, with a point or an
// exponent always present; exponent form when the decimal exponent is below
// -4 or at least 16 ("1e-05", "1e+16", "2.0", "-0.0", "inf", "nan").
std::string repr(double x);
QString reprQ(double x);

// The same digits as `repr` laid out with exponent "e+XX" only when the
// decimal exponent is below -4 or at least `prag` (repr uses 16).
std::string repr_prag(double x, int prag);

// Fixed notation with exactly `zecimale` (>= 0) digits, rounded from the
// exact binary value, exact ties to the even digit. Never an exponent.
std::string fix(double x, int zecimale);

// A decimal number written as text, blanks around it allowed: an optional
// sign, digits with an optional point (or a point and digits), an optional
// exponent. Nothing for any other text, for "nan" and "inf", for digit
// separators and for a value beyond the double range (an underflow is 0).
std::optional<double> real_din_text(QStringView t);
// A whole decimal number with an optional sign, blanks around it allowed;
// nothing for any other text and for a value that does not fit 64 bits.
std::optional<int64_t> intreg_din_text(QStringView t);

// printf-style "%.{p}g".
std::string g(double x, int precizie = 6);

// Floored remainder and quotient of doubles: the remainder takes the sign of
// the divisor (-7.5 % 2 == 0.5, 7.5 % -2 == -0.5). The divisor must not be 0.
double mod(double a, double b);
double div(double a, double b);

// Floored integer quotient and remainder; b != 0 and not (a == INT64_MIN && b == -1).
int64_t div(int64_t a, int64_t b);
int64_t mod(int64_t a, int64_t b);

// Round half to even to an integer-valued double.
double rotunjeste_par(double x);

// Round a double to `n` decimal places (n may be negative), correctly from its
// exact value, ties to even; the result is the nearest double. Infinite and
// NaN inputs come back unchanged.
double rotunjeste(double x, int n);

// Python-style format text ([[fill]align][sign][z][#][0][width]
// [grouping][.precision][type]) applied to a number or a text. Nothing when
// the format is malformed or does not suit the kind of value.
std::optional<QString> formateaza(double x, std::u32string_view sablon);
std::optional<QString> formateaza(int64_t x, std::u32string_view sablon);
std::optional<QString> formateaza(const QString& s, std::u32string_view sablon);

} // namespace numere
