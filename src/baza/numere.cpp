/*
 * Turns numbers into text and back without the locale, and rounds and divides them with floor and
 * half-to-even rules. Shortest digits and fixed or exponent layouts are built on `std::to_chars`,
 * and text is read with `std::from_chars` after a strict scan of its own. The three `formateaza`
 * overloads share one path: `citeste_sablon` parses the template, the overload checks which
 * options suit its type and builds an unsigned body, and sign, grouping and padding go on last. No
 * state is kept between calls; the optional results are empty when the text or template is
 * refused.
 */
#include "baza/numere.h"

#include <QList>
#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <system_error>
#include <vector>

namespace numere {

namespace {

// Locale-free reads: the C library's strtod/atoi follow LC_NUMERIC, which Qt
// sets from the environment.
double citeste_double(const std::string& s) {
    double v = 0;
    // Callers pass text built here, digits with at most a leading minus, so the end of the parse
    // is not checked.
    auto r = std::from_chars(s.data(), s.data() + s.size(), v);
    // Only magnitudes beyond the range reach here (digits of a rounded value).
    if (r.ec == std::errc::result_out_of_range) return std::numeric_limits<double>::infinity();
    return v;
}

int citeste_int(const char* p) {
    int v = 0;
    // `from_chars` refuses a leading plus, yet `to_chars` writes one in exponents such as "e+05".
    if (*p == '+') ++p;
    std::from_chars(p, p + std::char_traits<char>::length(p), v);
    return v;
}

// Shortest round-trip digits of |x| (finite, non-zero) and the decimal
// exponent of the first digit: x = 0.d1d2d3... * 10^(exp+1).
struct Cifre {
    std::string cifre;
    int exp = 0;
};

// Prints in scientific form and splits at the 'e': 1500 gives "1.5e+03", hence digits "15" and
// exponent 3. `x` must be finite and non-zero, which `repr_prag` ensures before calling.
Cifre cifre_scurte(double x) {
    char buf[64];
    auto r = std::to_chars(buf, buf + sizeof buf, std::fabs(x), std::chars_format::scientific);
    std::string s(buf, r.ptr);
    Cifre c;
    auto e = s.find('e');
    std::string mant = s.substr(0, e);
    c.exp = citeste_int(s.c_str() + e + 1);
    for (char ch : mant)
        if (ch != '.') c.cifre.push_back(ch);
    while (c.cifre.size() > 1 && c.cifre.back() == '0')
        c.cifre.pop_back();
    return c;
}

std::string exponent(int e) {
    std::string s = e < 0 ? "e-" : "e+";
    int a = e < 0 ? -e : e;
    // At least two exponent digits, the same shape `to_chars` gives: 5 becomes "e+05".
    if (a < 10) s += '0';
    s += std::to_string(a);
    return s;
}

// The point appears only when a second digit exists: "15" with exponent 20 gives "1.5e+20", "1"
// with 16 gives "1e+16".
std::string cu_exponent(const Cifre& c) {
    std::string s(1, c.cifre[0]);
    if (c.cifre.size() > 1) {
        s += '.';
        s.append(c.cifre, 1);
    }
    s += exponent(c.exp);
    return s;
}

std::string fix_cifre(const Cifre& c) {
    // -4 <= exp: lay the digits out around the point.
    std::string s;
    int n = static_cast<int>(c.cifre.size());
    if (c.exp < 0) {
        s = "0.";
        // Digits "15" with exponent -3 need two zeros after the point: 0.0015.
        s.append(static_cast<size_t>(-c.exp - 1), '0');
        s += c.cifre;
    } else if (c.exp + 1 >= n) {
        // The digits end before the units place, so zeros fill the gap: "15" with exponent 3 gives
        // "1500.0". The ".0" keeps the text recognisable as a real number.
        s = c.cifre + std::string(static_cast<size_t>(c.exp + 1 - n), '0') + ".0";
    } else {
        // The point falls inside the digits: "12345" with exponent 1 gives "12.345".
        s = c.cifre.substr(0, static_cast<size_t>(c.exp + 1)) + "." +
            c.cifre.substr(static_cast<size_t>(c.exp + 1));
    }
    return s;
}

} // namespace

// `prag` is the first decimal exponent written in exponent form. With 16, 1e15 gives
// "1000000000000000.0" and 1e16 gives "1e+16". Zero is answered early because it has no first
// significant digit, and its sign is kept.
std::string repr_prag(double x, int prag) {
    if (std::isnan(x)) return "nan";
    if (std::isinf(x)) return x < 0 ? "-inf" : "inf";
    if (x == 0) return std::signbit(x) ? "-0.0" : "0.0";
    Cifre c = cifre_scurte(x);
    std::string s = (c.exp < -4 || c.exp >= prag) ? cu_exponent(c) : fix_cifre(c);
    if (x < 0) s.insert(s.begin(), '-');
    return s;
}

std::string repr(double x) {
    return repr_prag(x, 16);
}

QString reprQ(double x) {
    return QString::fromStdString(repr(x));
}

namespace {

// `to_chars` with a precision into a buffer that holds any double: on the
// stack for the usual precisions, which vector writers ask for per number.
std::string cu_precizie(double x, std::chars_format fel, int precizie) {
    // The largest double has 309 integer digits, so 400 beyond the precision leaves room for sign,
    // point and exponent. Precisions up to 112 stay on the stack.
    const size_t n = static_cast<size_t>(precizie) + 400;
    if (n <= 512) {
        std::array<char, 512> buf;
        auto r = std::to_chars(buf.data(), buf.data() + n, x, fel, precizie);
        return std::string(buf.data(), r.ptr);
    }
    std::vector<char> buf(n);
    auto r = std::to_chars(buf.data(), buf.data() + buf.size(), x, fel, precizie);
    return std::string(buf.data(), r.ptr);
}

} // namespace

// Rounds the exact binary value, not its short decimal text: 2.675 is stored slightly below that,
// so two decimals give "2.67". A negative count of decimals is taken as 0.
std::string fix(double x, int zecimale) {
    if (std::isnan(x)) return "nan";
    if (std::isinf(x)) return x < 0 ? "-inf" : "inf";
    if (zecimale < 0) zecimale = 0;
    return cu_precizie(x, std::chars_format::fixed, zecimale);
}

// `precizie` counts significant digits, at least 1. With 6, 100000 stays "100000" while 1000000
// becomes "1e+06".
std::string g(double x, int precizie) {
    if (std::isnan(x)) return "nan";
    if (std::isinf(x)) return x < 0 ? "-inf" : "inf";
    if (precizie < 1) precizie = 1;
    return cu_precizie(x, std::chars_format::general, precizie);
}

// Floored remainder, with the sign of `b`, whereas `fmod` follows the sign of `a`: for -7 and 3,
// `fmod` gives -1 and adding 3 gives 2. A zero result takes the sign of `b` too.
double mod(double a, double b) {
    double r = std::fmod(a, b);
    if (r != 0) {
        if ((r < 0) != (b < 0)) r += b;
    } else {
        r = std::copysign(0.0, b);
    }
    return r;
}

// Floored quotient. Taking the remainder off first makes the division come out at or next to a
// whole number: for -7 and 3, (-7 + 1) / 3 is -2, and the differing signs lower it to -3.
double div(double a, double b) {
    double m = std::fmod(a, b);
    double d = (a - m) / b;
    if (m != 0 && ((m < 0) != (b < 0))) d -= 1.0;
    if (d != 0) {
        double f = std::floor(d);
        // A quotient that rounding left just under a whole number would be floored one too low; a
        // fraction above one half reveals that and is undone.
        if (d - f > 0.5) f += 1.0;
        return f;
    }
    // A zero quotient still carries the sign of the true ratio, so -0.0 over 3 gives -0.0.
    return std::copysign(0.0, a / b);
}

// C++ truncates towards zero, so an inexact quotient of differing signs is lowered by one: -7 by 2
// goes from -3 to -4. `b` must not be zero. Together with the integer `mod`, a == div * b + mod
// holds.
int64_t div(int64_t a, int64_t b) {
    int64_t q = a / b;
    if ((a % b != 0) && ((a < 0) != (b < 0))) --q;
    return q;
}

int64_t mod(int64_t a, int64_t b) {
    int64_t r = a % b;
    if (r != 0 && ((r < 0) != (b < 0))) r += b;
    return r;
}

namespace {

// ASCII digits only; `QChar::isDigit` would also let through digits of other scripts, which cannot
// be narrowed to `char` below.
bool cifra(QChar c) {
    return c >= u'0' && c <= u'9';
}

} // namespace

// Copies the text to an ASCII string while checking its grammar, then converts that string. ".5"
// and "5." pass, since one digit on either side of the point is enough; "inf", "nan" and empty
// text hold no digit and are refused.
std::optional<double> real_din_text(QStringView t) {
    t = t.trimmed();
    const qsizetype n = t.size();
    qsizetype i = 0;
    std::string s;
    s.reserve(static_cast<size_t>(n));
    if (i < n && (t[i] == u'+' || t[i] == u'-')) {
        // A plus is dropped, as `from_chars` would not accept it.
        if (t[i] == u'-') s.push_back('-');
        ++i;
    }
    // The decimal order of the first non-zero digit tells an overflow from
    // an underflow when the value leaves the double range.
    long long ordin = 0;
    bool nenul = false;
    qsizetype cifre = 0, intregi = 0;
    for (; i < n && cifra(t[i]); ++i, ++cifre, ++intregi) {
        if (!nenul && t[i] != u'0') nenul = true;
        // Counts from the first non-zero digit on; one is taken off after the loop, so "250" ends
        // with order 2.
        if (nenul) ++ordin;
        s.push_back(static_cast<char>(t[i].unicode()));
    }
    if (nenul) --ordin;
    if (i < n && t[i] == u'.') {
        s.push_back('.');
        for (++i; i < n && cifra(t[i]); ++i, ++cifre) {
            if (!nenul) {
                // Each fractional place up to and including the first non-zero digit lowers the
                // order: "0.004" ends with -3.
                --ordin;
                nenul = t[i] != u'0';
            }
            s.push_back(static_cast<char>(t[i].unicode()));
        }
    }
    if (cifre == 0) return std::nullopt;
    if (i < n && (t[i] == u'e' || t[i] == u'E')) {
        s.push_back('e');
        bool minus = false;
        if (++i < n && (t[i] == u'+' || t[i] == u'-')) {
            minus = t[i] == u'-';
            s.push_back(static_cast<char>(t[i++].unicode()));
        }
        const qsizetype inceput = i;
        long long exp = 0;
        for (; i < n && cifra(t[i]); ++i) {
            s.push_back(static_cast<char>(t[i].unicode()));
            // The exponent stops growing once it reaches 1e9, so a very long one cannot overflow
            // `exp`; it is already far outside the double range.
            if (exp < 1000000000) exp = exp * 10 + (t[i].unicode() - u'0');
        }
        // An 'e' must be followed by at least one digit, so "1e" and "1e+" are refused.
        if (i == inceput) return std::nullopt;
        ordin += minus ? -exp : exp;
    }
    if (i != n) return std::nullopt;
    double v = 0;
    const auto r = std::from_chars(s.data(), s.data() + s.size(), v);
    // Tested before the error code, because on an out-of-range value `from_chars` still reports
    // where the number ended, while `v` stays unset by it.
    if (r.ptr != s.data() + s.size()) return std::nullopt;
    if (r.ec == std::errc::result_out_of_range) {
        // "1e400" has order 400 and is refused; "0.004e-400" has order -403 and reads as zero with
        // its sign kept.
        if (ordin >= 0) return std::nullopt; // beyond the largest double
        return s[0] == '-' ? -0.0
                           : 0.0; // below the smallest: zero, as the dynamic language reads it
    }
    if (r.ec != std::errc() || !std::isfinite(v)) return std::nullopt;
    return v;
}

// Accepts an optional sign and ASCII digits, with blanks around them; empty text, a lone sign, any
// other character or a value outside 64 bits gives nothing.
std::optional<int64_t> intreg_din_text(QStringView t) {
    t = t.trimmed();
    qsizetype i = 0;
    const qsizetype n = t.size();
    bool negativ = false;
    if (i < n && (t[i] == u'+' || t[i] == u'-')) negativ = t[i++] == u'-';
    if (i == n) return std::nullopt;
    // Accumulated as a negative number, whose range holds INT64_MIN.
    int64_t v = 0;
    for (; i < n; ++i) {
        if (!cifra(t[i])) return std::nullopt;
        const int c = t[i].unicode() - u'0';
        // Checks that v * 10 - c still fits before computing it. The quotient truncates towards
        // zero, so at v = -922337203685477580 a digit 8 passes and reaches INT64_MIN exactly,
        // while 9 is refused.
        if (v < (std::numeric_limits<int64_t>::min() + c) / 10) return std::nullopt;
        v = v * 10 - c;
    }
    if (!negativ) {
        // INT64_MIN has no positive counterpart, so 9223372036854775808 is accepted only with a
        // minus.
        if (v == std::numeric_limits<int64_t>::min()) return std::nullopt;
        v = -v;
    }
    return v;
}

// Relies on the default floating-point rounding mode, in which ties go to even: 2.5 gives 2 and
// 3.5 gives 4.
double rotunjeste_par(double x) {
    return std::nearbyint(x);
}

namespace {

// Indexed by the number of decimals; `rotunjeste_repede` bounds `n` by 15 to match the last entry.
constexpr double PUTERI10[] = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                               1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};

// The rounding without the decimal text, where the product's fraction is far
// enough from one half that its rounding error cannot change the direction.
// Nothing when the text is needed (a tie or near one, or a large product).
std::optional<double> rotunjeste_repede(double x, int n) {
    if (n < 0 || n > 15) return std::nullopt;
    const double p = PUTERI10[n];
    const double y = x * p;
    // Below 2^52 doubles are at most one half apart, so the floor and the floor plus one are exact
    // and the fraction is still visible.
    if (!(std::fabs(y) < 4.0e15)) return std::nullopt;
    const double f = std::floor(y);
    const double d = y - f;
    // The product is off by at most 2^-53 of itself: 1e-15 of it leaves
    // room to spare.
    if (std::fabs(d - 0.5) <= 1e-15 * std::max(std::fabs(y), 1.0)) return std::nullopt;
    // Both are exact in a double, so the quotient is the double nearest the decimal.
    const double r = (d < 0.5 ? f : f + 1.0) / p;
    // Keeps the sign of a value rounded to nothing: -0.2 at 0 decimals gives -0.0.
    return r == 0 ? std::copysign(0.0, x) : r;
}

} // namespace

// Tries the arithmetic shortcut first and falls back to exact decimal text. Zero, infinities and
// NaN come back unchanged.
double rotunjeste(double x, int n) {
    if (!std::isfinite(x) || x == 0) return x;
    if (const auto r = rotunjeste_repede(x, n)) return *r;
    if (n >= 0) {
        // Beyond the last fractional digit a double can hold, nothing changes.
        if (n > 1100) return x;
        // The text holds the exact value rounded once, and reading it back gives the nearest
        // double. So 2.675 at 2 decimals, too near a tie for the shortcut, becomes 2.67.
        std::string s = fix(x, n);
        return citeste_double(s);
    }
    // Negative n: round the exact integer part at 10^k, the fraction only
    // breaking exact ties.
    const int k = -n;
    double ip = std::trunc(x);
    double frac = x - ip;
    // All integer digits, exact. They are split into `q`, which is kept, and `rest`, the last k
    // digits: 1250 with k = 2 gives "12" and "50".
    std::string d = fix(std::fabs(ip), 0);
    bool negativ = std::signbit(x);
    if (d == "0") d.clear();
    std::string q, rest;
    if (static_cast<int>(d.size()) > k) {
        q = d.substr(0, d.size() - static_cast<size_t>(k));
        rest = d.substr(d.size() - static_cast<size_t>(k));
    } else {
        // With no more than k digits nothing is kept, and `rest` is padded to k places: 7 with k =
        // 3 gives "007".
        rest = std::string(static_cast<size_t>(k) - d.size(), '0') + d;
    }
    std::string jumatate(static_cast<size_t>(k), '0');
    // k is at least 1 here, so the first character exists.
    jumatate[0] = '5';
    // Both strings have k digits, so comparing them as text orders them as numbers.
    int cmp = rest.compare(jumatate);
    bool sus = false;
    if (cmp > 0)
        sus = true;
    else if (cmp == 0)
        sus = frac != 0 || (!q.empty() && ((q.back() - '0') % 2 == 1));
    if (q.empty()) q.assign(1, '0');
    if (sus) {
        // Carries through trailing nines: "199" becomes "200", and "99" becomes "00" and then
        // "100".
        int i = static_cast<int>(q.size()) - 1;
        while (i >= 0 && q[static_cast<size_t>(i)] == '9')
            q[static_cast<size_t>(i--)] = '0';
        if (i < 0)
            q.insert(q.begin(), '1');
        else
            ++q[static_cast<size_t>(i)];
    }
    std::string s = q + "e" + std::to_string(k);
    // Rounding up can leave the double range: the largest double at k = 308 becomes "2e308", which
    // reads as infinity.
    double v = citeste_double(s);
    return negativ ? -v : v;
}

// ---- format texts ----------------------------------------------------------

namespace {

// One parsed template, its fields in the order they are written, fill and alignment first and type
// last. -1 marks a width or precision that was not given, which differs from an explicit 0.
struct Sablon {
    char32_t umplere = U' ';
    char32_t aliniere = 0; // '<', '>', '=', '^' or 0
    char32_t semn = 0;     // '+', '-', ' ' or 0
    bool z = false;
    bool alternativ = false;
    bool zero = false;
    int latime = -1;
    char32_t grupare = 0; // ',' '_' or 0
    int precizie = -1;
    char32_t tip = 0;
};

bool e_aliniere(char32_t c) {
    return c == U'<' || c == U'>' || c == U'=' || c == U'^';
}

// Reads each optional part once, in fixed order, so a part out of place ends up as leftover text
// and the template is refused. Whether the options fit the value is left to the `formateaza`
// overloads.
std::optional<Sablon> citeste_sablon(std::u32string_view s) {
    Sablon sp;
    size_t i = 0;
    // The second character is looked at first, so that an alignment sign can itself be the fill:
    // "<<5" fills with '<'.
    if (s.size() >= 2 && e_aliniere(s[1])) {
        sp.umplere = s[0];
        sp.aliniere = s[1];
        i = 2;
    } else if (!s.empty() && e_aliniere(s[0])) {
        sp.aliniere = s[0];
        i = 1;
    }
    if (i < s.size() && (s[i] == U'+' || s[i] == U'-' || s[i] == U' ')) sp.semn = s[i++];
    if (i < s.size() && s[i] == U'z') {
        sp.z = true;
        ++i;
    }
    if (i < s.size() && s[i] == U'#') {
        sp.alternativ = true;
        ++i;
    }
    if (i < s.size() && s[i] == U'0') {
        sp.zero = true;
        ++i;
    }
    // Reads a run of digits for width or precision; with none, the target keeps its -1. Above
    // 100000 it fails, which bounds both the `int` conversion and the size of the padding.
    auto cifre = [&](int& tinta) {
        size_t start = i;
        long long v = 0;
        while (i < s.size() && s[i] >= U'0' && s[i] <= U'9') {
            v = v * 10 + (s[i] - U'0');
            if (v > 100000) return false;
            ++i;
        }
        if (i > start) tinta = static_cast<int>(v);
        return true;
    };
    if (!cifre(sp.latime)) return std::nullopt;
    if (i < s.size() && (s[i] == U',' || s[i] == U'_')) sp.grupare = s[i++];
    if (i < s.size() && s[i] == U'.') {
        ++i;
        size_t start = i;
        if (!cifre(sp.precizie)) return std::nullopt;
        // A point without digits after it is refused.
        if (i == start) return std::nullopt;
    }
    if (i < s.size()) sp.tip = s[i++];
    if (i != s.size()) return std::nullopt;
    return sp;
}

// Widens byte by byte, which is right only for ASCII, as signs and number bodies here are.
std::u32string la_u32(const std::string& s) {
    return std::u32string(s.begin(), s.end());
}

std::string grupeaza(const std::string& cifre, char sep, size_t grup) {
    std::string out;
    size_t n = cifre.size();
    for (size_t i = 0; i < n; ++i) {
        // A separator goes where the digits still to come are a multiple of the group: "1234567"
        // by 3 gets one before the 2 and one before the 5.
        if (i > 0 && (n - i) % grup == 0) out += sep;
        out += cifre[i];
    }
    return out;
}

// Lays out sign, body and padding for a number.
std::optional<QString> aseaza_numar(const Sablon& sp, bool negativ, std::string corp) {
    if (sp.grupare) {
        // Group the leading run of digits (the integer part).
        size_t fin = 0;
        while (fin < corp.size() && corp[fin] >= '0' && corp[fin] <= '9')
            ++fin;
        char sep = static_cast<char>(sp.grupare);
        size_t marime = 3;
        if (sp.tip == U'b' || sp.tip == U'o' || sp.tip == U'x' || sp.tip == U'X') marime = 4;
        corp = grupeaza(corp.substr(0, fin), sep, marime) + corp.substr(fin);
    }
    std::string semn;
    if (negativ)
        semn = "-";
    else if (sp.semn == U'+')
        semn = "+";
    else if (sp.semn == U' ')
        semn = " ";
    char32_t aliniere = sp.aliniere;
    char32_t umplere = sp.umplere;
    // The zero flag means '=' alignment with '0' as fill, unless an alignment was written: "08"
    // turns -3.5 into "-00003.5", with the zeros after the sign.
    if (sp.zero && !aliniere) {
        aliniere = U'=';
        umplere = U'0';
    }
    if (!aliniere) aliniere = U'>';
    std::u32string s = la_u32(semn), c = la_u32(corp);
    std::u32string out;
    int lung = static_cast<int>(s.size() + c.size());
    int lipsa = sp.latime > lung ? sp.latime - lung : 0;
    std::u32string pad(static_cast<size_t>(lipsa), umplere);
    switch (aliniere) {
    case U'<':
        out = s + c + pad;
        break;
    case U'=':
        out = s + pad + c;
        break;
    case U'^': {
        // When the padding is odd the extra character goes to the right: 3 gives 1 and 2.
        size_t st = static_cast<size_t>(lipsa / 2);
        out = std::u32string(st, umplere) + s + c +
              std::u32string(static_cast<size_t>(lipsa) - st, umplere);
        break;
    }
    default:
        out = pad + s + c;
        break;
    }
    return QString::fromUcs4(out.data(), static_cast<qsizetype>(out.size()));
}

// Trims zeros only after a point and ahead of an exponent: "1.500e+10" gives "1.5e+10", "2.000"
// gives "2", and "100" stays whole.
std::string fara_zerouri(std::string s) {
    auto e = s.find_first_of("eE");
    std::string coada = e == std::string::npos ? "" : s.substr(e);
    std::string cap = e == std::string::npos ? s : s.substr(0, e);
    if (cap.find('.') != std::string::npos) {
        while (!cap.empty() && cap.back() == '0')
            cap.pop_back();
        if (!cap.empty() && cap.back() == '.') cap.pop_back();
    }
    return cap + coada;
}

// `p` counts digits after the point, so the result has p + 1 significant digits.
std::string stiintific(double a, int p, bool mare) {
    std::vector<char> buf(static_cast<size_t>(p) + 64);
    auto r =
        std::to_chars(buf.data(), buf.data() + buf.size(), a, std::chars_format::scientific, p);
    std::string s(buf.data(), r.ptr);
    if (mare)
        for (auto& ch : s)
            if (ch == 'e') ch = 'E';
    return s;
}

// Decimal exponent of |a| after rounding it to p significant digits.
int exponent_rotunjit(double a, int p) {
    // Rounding comes first because it can raise the exponent: 9.9996 to 4 digits is "1.000e+01",
    // so the answer is 1, not 0.
    std::string s = stiintific(a, p - 1, false);
    return citeste_int(s.c_str() + s.find('e') + 1);
}

// Chooses between fixed and exponent notation for p significant digits, with 0 taken as 1. At p =
// 3, a typeless 12 prints "12.0" and 123 prints "1.23e+02", while "g" prints "123".
std::string general(double a, int p, bool alternativ, bool mare, bool fara_tip) {
    if (p == 0) p = 1;
    int e = exponent_rotunjit(a, p);
    // "g" stays in fixed notation while exp < p; a typeless format
    // with a precision switches one step earlier and keeps a fraction digit.
    int prag = fara_tip ? p - 1 : p;
    std::string s;
    if (e >= -4 && e < prag) {
        // p significant digits leave p - 1 - e decimals, which cannot be negative since e is below
        // `prag`: 1234.5 at p = 6 has e = 3 and two decimals, "1234.50", trimmed to "1234.5".
        s = fix(a, p - 1 - e);
        if (!alternativ) s = fara_zerouri(s);
        if (fara_tip && s.find('.') == std::string::npos) s += ".0";
        if (alternativ && s.find('.') == std::string::npos) s += ".";
    } else {
        s = stiintific(a, p - 1, mare);
        if (!alternativ) s = fara_zerouri(s);
    }
    return s;
}

} // namespace

std::optional<QString> formateaza(double x, std::u32string_view sablon) {
    auto o = citeste_sablon(sablon);
    if (!o) return std::nullopt;
    Sablon sp = *o;
    char32_t t = sp.tip;
    if (!(t == 0 || t == U'e' || t == U'E' || t == U'f' || t == U'F' || t == U'g' || t == U'G' ||
          t == U'%' || t == U'n'))
        return std::nullopt;
    if (sp.grupare && t == U'n') return std::nullopt;
    // The sign is set apart and the body built from the magnitude, so that padding can go between
    // them. NaN is treated as unsigned.
    bool negativ = std::signbit(x) && !std::isnan(x);
    double a = std::fabs(x);
    std::string corp;
    if (std::isnan(x) || std::isinf(x)) {
        bool mare = t == U'E' || t == U'F' || t == U'G';
        corp = std::isnan(x) ? (mare ? "NAN" : "nan") : (mare ? "INF" : "inf");
        if (t == U'%') corp += "%";
        return aseaza_numar(sp, negativ, corp);
    }
    int p = sp.precizie;
    switch (t) {
    case U'f':
    case U'F':
        corp = fix(a, p < 0 ? 6 : p);
        if (sp.alternativ && corp.find('.') == std::string::npos) corp += ".";
        break;
    case U'%':
        corp = fix(a * 100.0, p < 0 ? 6 : p) + "%";
        break;
    case U'e':
    case U'E':
        corp = stiintific(a, p < 0 ? 6 : p, t == U'E');
        break;
    case U'g':
    case U'G':
    case U'n':
        corp = general(a, p < 0 ? 6 : p, sp.alternativ, t == U'G', false);
        break;
    default:
        // Without type or precision the shortest round-trip text is used.
        if (p < 0)
            corp = repr(a);
        else
            corp = general(a, p, sp.alternativ, false, true);
        break;
    }
    if (sp.z && negativ) {
        // "z" turns a negative zero after rounding into a positive one.
        bool zero = true;
        for (char ch : corp) {
            // Only the digits before the exponent tell whether the number shows as zero: -0.001
            // with "z.1f" has body "0.0" and loses its minus.
            if (ch == 'e' || ch == 'E') break;
            if (ch >= '1' && ch <= '9') zero = false;
        }
        if (zero) negativ = false;
    }
    return aseaza_numar(sp, negativ, corp);
}

std::optional<QString> formateaza(int64_t x, std::u32string_view sablon) {
    auto o = citeste_sablon(sablon);
    if (!o) return std::nullopt;
    Sablon sp = *o;
    char32_t t = sp.tip;
    // Real-number types go to the double overload, which parses the template again; integers
    // beyond 2^53 may be rounded by the conversion. This comes before the precision test, which
    // would otherwise refuse ".2f".
    if (t == U'e' || t == U'E' || t == U'f' || t == U'F' || t == U'g' || t == U'G' || t == U'%')
        return formateaza(static_cast<double>(x), sablon);
    if (sp.precizie >= 0) return std::nullopt;
    if (sp.z) return std::nullopt;
    bool negativ = x < 0;
    // Magnitude without overflow for INT64_MIN.
    uint64_t a = negativ ? (~static_cast<uint64_t>(x) + 1u) : static_cast<uint64_t>(x);
    std::string corp;
    // Base 2 needs the most room, 64 digits; prefixes are added outside the buffer.
    char buf[80];
    auto scrie = [&](int baza) {
        auto r = std::to_chars(buf, buf + sizeof buf, a, baza);
        return std::string(buf, r.ptr);
    };
    switch (t) {
    case 0:
    case U'd':
    case U'n':
        corp = scrie(10);
        break;
    case U'b':
        corp = (sp.alternativ ? "0b" : "") + scrie(2);
        break;
    case U'o':
        corp = (sp.alternativ ? "0o" : "") + scrie(8);
        break;
    case U'x':
        corp = (sp.alternativ ? "0x" : "") + scrie(16);
        break;
    case U'X': {
        std::string h = scrie(16);
        for (auto& ch : h)
            if (ch >= 'a' && ch <= 'f') ch = static_cast<char>(ch - 'a' + 'A');
        corp = (sp.alternativ ? "0X" : "") + h;
        break;
    }
    default:
        return std::nullopt;
    }
    // Commas are for decimal digits only; the other bases accept just the underscore.
    if (sp.grupare == U',' && (t == U'b' || t == U'o' || t == U'x' || t == U'X'))
        return std::nullopt;
    if (sp.grupare && t == U'n') return std::nullopt;
    if (sp.alternativ && (t == U'b' || t == U'o' || t == U'x' || t == U'X') && sp.grupare) {
        // Group the digits after the base prefix.
        std::string pref = corp.substr(0, 2);
        Sablon fara = sp;
        // Cleared so that `aseaza_numar` does not group again: the prefix's own 0 would be taken
        // for the leading digits. 0x1234567 with "#_x" gives "0x123_4567".
        fara.grupare = 0;
        std::string cif = corp.substr(2);
        return aseaza_numar(fara, negativ, pref + grupeaza(cif, static_cast<char>(sp.grupare), 4));
    }
    return aseaza_numar(sp, negativ, corp);
}

// Width and precision count code points rather than UTF-16 units, so a character outside the basic
// plane counts once and is not cut in half.
std::optional<QString> formateaza(const QString& s, std::u32string_view sablon) {
    auto o = citeste_sablon(sablon);
    if (!o) return std::nullopt;
    const Sablon& sp = *o;
    if (sp.tip != 0 && sp.tip != U's') return std::nullopt;
    // Sign, '#', grouping, '=' and 'z' make sense only for numbers, so they are refused rather
    // than ignored.
    if (sp.semn || sp.alternativ || sp.grupare || sp.aliniere == U'=' || sp.z) return std::nullopt;
    if (sp.zero && !sp.aliniere) return std::nullopt;
    std::u32string c;
    for (char32_t ch : s.toUcs4())
        c.push_back(ch);
    // Cut before padding is worked out: "abcdef" with "5.3" gives "abc" and two blanks.
    if (sp.precizie >= 0 && static_cast<int>(c.size()) > sp.precizie)
        c.resize(static_cast<size_t>(sp.precizie));
    char32_t umplere = sp.zero && !sp.aliniere ? U'0' : sp.umplere;
    // Text leans left by default, while numbers lean right.
    char32_t aliniere = sp.aliniere ? sp.aliniere : U'<';
    int lipsa = sp.latime > static_cast<int>(c.size()) ? sp.latime - static_cast<int>(c.size()) : 0;
    std::u32string out;
    switch (aliniere) {
    case U'>':
        out = std::u32string(static_cast<size_t>(lipsa), umplere) + c;
        break;
    case U'^': {
        size_t st = static_cast<size_t>(lipsa / 2);
        out = std::u32string(st, umplere) + c +
              std::u32string(static_cast<size_t>(lipsa) - st, umplere);
        break;
    }
    default:
        out = c + std::u32string(static_cast<size_t>(lipsa), umplere);
        break;
    }
    return QString::fromUcs4(out.data(), static_cast<qsizetype>(out.size()));
}

} // namespace numere
