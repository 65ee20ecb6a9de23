/*
 * Evaluates formulas and remembers what each field text turned out to be. A text first meets the
 * calling thread's Fata table, which tells numbers from formulas and holds compiled forms; a
 * formula without one there is read and compiled through memo_arbori, which all threads share
 * under locks. Compilator turns the tree into postfix steps, on doubles where the facts gathered
 * in Info allow it and on exact Valoare elsewhere, and ruleaza_dubli and ruleaza_valoare run them.
 * Folding of constants and the exact steps share aplica and aplica_functie, so both follow the
 * same rules. Compiled forms in use are counted in Fata::active, because a callback may evaluate
 * further texts on the same thread.
 */
#include "formule/formule_intern.h"

#include "baza/numere.h"
#include "limbi/limbi.h"

#include <QHash>
#include <array>
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <list>
#include <mutex>
#include <unordered_map>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace formule::intern {

// ---- exact integers -------------------------------------------------------

cpp_int la_mare(const Valoare& v) {
    // v must be an integer: a double has no mare_ptr() to read.
    if (v.e_mic()) return cpp_int(v.i());
    return v.mare_ptr()->v;
}

// The way back from big integers to Valoare. It refuses results with too many bits and returns
// whatever fits to 64 bits, so the fast paths that test e_mic() get to see it. Zero is tested
// first because msb is not defined for it.
Valoare din_mare(cpp_int v) {
    if (!v.is_zero() && boost::multiprecision::msb(boost::multiprecision::abs(v)) >= BITI_MAXIME)
        prea_mare();
    if (v >= std::numeric_limits<int64_t>::min() && v <= std::numeric_limits<int64_t>::max())
        return Valoare::intreg(v.convert_to<int64_t>());
    return Valoare::mare(std::make_shared<const IntregMare>(IntregMare{std::move(v)}));
}

// Correctly rounded (to nearest, ties to even) double of an exact integer.
std::optional<double> mare_la_double(const cpp_int& v) {
    if (v.is_zero()) return 0.0;
    cpp_int a = boost::multiprecision::abs(v);
    // The index of the highest set bit, so a has n + 1 bits.
    const unsigned n = boost::multiprecision::msb(a);
    double d;
    if (n < 64) {
        d = static_cast<double>(a.convert_to<uint64_t>());
    } else {
        // The top 64 bits with every lower bit folded into the last one round
        // exactly like the whole number.
        uint64_t t = static_cast<uint64_t>(a >> (n - 63));
        // For 2^64 + 2049 the shift drops the final 1 and leaves an exact tie, which would round
        // down to even. The folded bit keeps it above the tie, and it rounds up to 2^64 + 4096 as
        // it must.
        if (boost::multiprecision::lsb(a) < n - 63) t |= 1;
        d = std::ldexp(static_cast<double>(t), static_cast<int>(n) - 63);
    }
    // Too large for a double. The callers choose the error, since some of them name the function
    // concerned.
    if (std::isinf(d)) return std::nullopt;
    return v.sign() < 0 ? -d : d;
}

// The exact integer of an integer-valued finite double.
Valoare din_double_intreg(double r) {
    // Below 2^63 in size the cast is defined. -2^63 itself takes the long way, and din_mare brings
    // it back to 64 bits.
    if (std::fabs(r) < 9223372036854775808.0) return Valoare::intreg(static_cast<int64_t>(r));
    int e = 0;
    double m = std::frexp(std::fabs(r), &e);
    // frexp gives m from 0.5 up to 1, so m times 2^53 is a whole number without loss. Here |r| is
    // at least 2^63, hence e is at least 64 and the shift below is at least 11.
    cpp_int v(static_cast<int64_t>(std::ldexp(m, 53)));
    v <<= (e - 53);
    return din_mare(r < 0 ? cpp_int(-v) : v);
}

// Exact order of two values; nothing when either is NaN.
std::optional<int> compara(const Valoare& a, const Valoare& b) {
    // -1 when x is smaller, 1 when it is larger, 0 when they are equal; compara returns the same
    // for a against b.
    auto semn = [](auto x, auto y) { return x < y ? -1 : (y < x ? 1 : 0); };
    if (a.e_real() && b.e_real()) {
        if (std::isnan(a.d()) || std::isnan(b.d())) return std::nullopt;
        return semn(a.d(), b.d());
    }
    if (a.e_intreg() && b.e_intreg()) {
        if (a.e_mic() && b.e_mic()) return semn(a.i(), b.i());
        return semn(la_mare(a), la_mare(b));
    }
    if (a.e_real()) {
        // A double against an integer is the integer against the double with the sign turned; the
        // NaN answer passes through as nothing.
        auto c = compara(b, a);
        if (c) return -*c;
        return c;
    }
    const double d = b.d();
    if (std::isnan(d)) return std::nullopt;
    if (std::isinf(d)) return d > 0 ? -1 : 1;
    constexpr int64_t EXACT = int64_t{1} << 53;
    // Integers up to 2^53 in size convert exactly, so comparing as doubles loses nothing.
    if (a.e_mic() && a.i() >= -EXACT && a.i() <= EXACT) return semn(static_cast<double>(a.i()), d);
    // Larger integers are compared exactly with the floor of d. 2^53 + 1 against the double 2^53
    // gives 1, while a cast to double would round it down and call the two equal.
    const double f = std::floor(d);
    int c = semn(la_mare(a), la_mare(din_double_intreg(f)));
    if (c != 0) return c;
    return d > f ? -1 : 0;
}

// ---- arithmetic -----------------------------------------------------------

[[noreturn]] void impartire_la_zero() {
    throw EroareFormula(limbi::tr("division by zero"));
}
[[noreturn]] void nereal() {
    throw EroareFormula(limbi::tr("result is not a real number"));
}

// Turns the cases where std::pow would give an infinity or a NaN from finite operands into errors.
// Operands that are infinite or NaN themselves pass through to std::pow.
double putere_reala(double x, double y) {
    if (x == 0 && y < 0) impartire_la_zero();
    // A negative base takes only whole exponents: (-8) ** 0.5 is refused, (-8) ** 2.0 is 64.
    if (std::isfinite(x) && x < 0 && std::isfinite(y) && y != std::floor(y)) nereal();
    double r = std::pow(x, y);
    if (std::isinf(r) && std::isfinite(x) && std::isfinite(y)) prea_mare();
    return r;
}

// Correctly rounded quotient of two exact integers.
double impartire_intregi(const Valoare& a, const Valoare& b) {
    constexpr int64_t EXACT = int64_t{1} << 53;
    if (a.e_mic() && b.e_mic()) {
        if (b.i() == 0) impartire_la_zero();
        // Both operands are exact as doubles here, so the single division is already correctly
        // rounded.
        if (a.i() >= -EXACT && a.i() <= EXACT && b.i() >= -EXACT && b.i() <= EXACT)
            return static_cast<double>(a.i()) / static_cast<double>(b.i());
    }
    cpp_int x = la_mare(a), y = la_mare(b);
    if (y.is_zero()) impartire_la_zero();
    const bool negativ = (x.sign() < 0) != (y.sign() < 0);
    // Agrees with the fast path, where 0.0 / -5.0 is -0.0 as well.
    if (x.is_zero()) return y.sign() < 0 ? -0.0 : 0.0;
    x = boost::multiprecision::abs(x);
    y = boost::multiprecision::abs(y);
    // Scale so the quotient has 55 or 56 bits (53 kept, a rounding bit and a
    // sticky bit below them), or so that its last bit lies two places below
    // the smallest subnormal.
    const int bx = static_cast<int>(boost::multiprecision::msb(x));
    const int by = static_cast<int>(boost::multiprecision::msb(y));
    // When x is much longer than y the scale turns negative: a difference of 60 bits gives sh =
    // -4, and y is shifted up by 4 instead of x.
    int sh = std::min(56 - (bx - by), 1076);
    // Such a quotient is above 2^1099, far past the range of a double, so it is refused before the
    // shift and the long division.
    if (bx - by > 1100) prea_mare();
    cpp_int q, r;
    if (sh >= 0)
        boost::multiprecision::divide_qr(cpp_int(x << sh), y, q, r);
    else
        boost::multiprecision::divide_qr(x, cpp_int(y << -sh), q, r);
    uint64_t t = q.convert_to<uint64_t>();
    // A remainder is recorded in the last bit, so that a quotient just above a tie is not rounded
    // as the tie itself.
    if (!r.is_zero()) t |= 1;
    double d = std::ldexp(static_cast<double>(t), -sh);
    if (std::isinf(d)) prea_mare();
    return negativ ? -d : d;
}

// The result is an exact integer for exponents from 0 up and a double for negative ones: 2 ** 3 is
// 8, 2 ** -1 is 0.5.
Valoare putere_intregi(const Valoare& a, const Valoare& b) {
    if (compara(b, Valoare::intreg(0)).value_or(0) < 0)
        return Valoare::real(putere_reala(a.ca_double(), b.ca_double()));
    if (a.e_mic()) {
        // The bases 0, 1 and -1 are answered before the size of the exponent matters, since their
        // powers stay small however large it is. 0 ** 0 is 1.
        if (a.i() == 0) return Valoare::intreg(b.e_mic() && b.i() == 0 ? 1 : 0);
        if (a.i() == 1) return a;
        if (a.i() == -1) {
            const bool impar =
                b.e_mic() ? (b.i() & 1) != 0 : boost::multiprecision::bit_test(b.mare_ptr()->v, 0);
            return Valoare::intreg(impar ? -1 : 1);
        }
    }
    // Any other base is at least 2 in size, and an exponent beyond 64 bits puts its power past
    // every limit.
    if (!b.e_mic()) prea_mare();
    const int64_t e = b.i();
    if (a.e_mic()) {
        // Fast path: stays in 64 bits.
        int64_t r = 1, baza = a.i();
        int64_t k = e;
        bool depasit = false;
        // Squares the base once for each bit of the exponent. For 3 ** 5 r becomes 3, the base
        // goes 9, then 81, and r ends at 243.
        while (k > 0 && !depasit) {
            if (k & 1) depasit = __builtin_mul_overflow(r, baza, &r);
            k >>= 1;
            // The base is not squared after the last bit: that square is not needed, and its
            // overflow would throw away a result that fits.
            if (k > 0 && !depasit) depasit = __builtin_mul_overflow(baza, baza, &baza);
        }
        if (!depasit) return Valoare::intreg(r);
    }
    cpp_int x = la_mare(a);
    const auto biti = boost::multiprecision::msb(boost::multiprecision::abs(x));
    // A lower bound of the result's bits, checked before any work and in doubles so that the
    // product cannot overflow. As biti is at least 1 here, passing also bounds e by BITI_MAXIME
    // before the cast to unsigned.
    if (static_cast<double>(biti) * static_cast<double>(e) > BITI_MAXIME) prea_mare();
    return din_mare(boost::multiprecision::pow(x, static_cast<unsigned>(e)));
}

// Two integers give an exact integer, except for "/" and for negative exponents, which give a
// double. Operands in 64 bits are tried first; on overflow the inner switch is left by break and
// the same operation is done again on big integers. If either operand is a double, both are
// converted and the result is a double.
Valoare aplica(Nod::Op op, const Valoare& a, const Valoare& b) {
    if (a.e_intreg() && b.e_intreg()) {
        if (a.e_mic() && b.e_mic()) {
            const int64_t x = a.i(), y = b.i();
            int64_t r = 0;
            switch (op) {
            case Nod::Op::Plus:
                if (!__builtin_add_overflow(x, y, &r)) return Valoare::intreg(r);
                break;
            case Nod::Op::Minus:
                if (!__builtin_sub_overflow(x, y, &r)) return Valoare::intreg(r);
                break;
            case Nod::Op::Ori:
                if (!__builtin_mul_overflow(x, y, &r)) return Valoare::intreg(r);
                break;
            case Nod::Op::Impartit:
                return Valoare::real(impartire_intregi(a, b));
            case Nod::Op::ImpartitIntreg:
                if (y == 0) impartire_la_zero();
                // The one quotient that does not fit: -2^63 // -1 is 2^63, so it goes on to the
                // big integers.
                if (!(x == std::numeric_limits<int64_t>::min() && y == -1))
                    return Valoare::intreg(numere::div(x, y));
                break;
            case Nod::Op::Modulo:
                if (y == 0) impartire_la_zero();
                // Answered without dividing, because the smallest integer divided by -1 overflows
                // in 64 bits.
                if (y == -1) return Valoare::intreg(0);
                return Valoare::intreg(numere::mod(x, y));
            case Nod::Op::Putere:
                return putere_intregi(a, b);
            }
        }
        cpp_int x = la_mare(a), y = la_mare(b);
        switch (op) {
        case Nod::Op::Plus:
            return din_mare(x + y);
        case Nod::Op::Minus:
            return din_mare(x - y);
        case Nod::Op::Ori:
            // The highest bit of a product is at least the sum of the operands' highest bits, so a
            // hopeless product is refused before it is computed.
            if (!x.is_zero() && !y.is_zero() &&
                boost::multiprecision::msb(boost::multiprecision::abs(x)) +
                        boost::multiprecision::msb(boost::multiprecision::abs(y)) >
                    BITI_MAXIME)
                prea_mare();
            return din_mare(x * y);
        case Nod::Op::Impartit:
            return Valoare::real(impartire_intregi(a, b));
        case Nod::Op::ImpartitIntreg:
        case Nod::Op::Modulo: {
            if (y.is_zero()) impartire_la_zero();
            cpp_int q, r;
            boost::multiprecision::divide_qr(x, y, q, r); // truncated
            // Moves the truncated quotient down to the floor, so the remainder takes the sign of
            // the divisor. -7 and 2 give q = -3 and r = -1, corrected to q = -4 and r = 1.
            if (!r.is_zero() && ((r.sign() < 0) != (y.sign() < 0))) {
                q -= 1;
                r += y;
            }
            return din_mare(op == Nod::Op::Modulo ? r : q);
        }
        case Nod::Op::Putere:
            return putere_intregi(a, b);
        }
    }
    // An integer too large for a double throws here, before the operation.
    const double x = a.ca_double(), y = b.ca_double();
    switch (op) {
    case Nod::Op::Plus:
        return Valoare::real(x + y);
    case Nod::Op::Minus:
        return Valoare::real(x - y);
    case Nod::Op::Ori:
        return Valoare::real(x * y);
    case Nod::Op::Impartit:
        // Division by zero is an error for doubles too, not an infinity.
        if (y == 0) impartire_la_zero();
        return Valoare::real(x / y);
    case Nod::Op::ImpartitIntreg:
        if (y == 0) impartire_la_zero();
        return Valoare::real(numere::div(x, y));
    case Nod::Op::Modulo:
        if (y == 0) impartire_la_zero();
        return Valoare::real(numere::mod(x, y));
    case Nod::Op::Putere:
        return Valoare::real(putere_reala(x, y));
    }
    throw EroareFormula(limbi::tr("expression not allowed"));
}

Valoare neg(const Valoare& v) {
    if (v.e_real()) return Valoare::real(-v.d());
    if (v.e_mic() && v.i() != std::numeric_limits<int64_t>::min()) return Valoare::intreg(-v.i());
    // The smallest 64-bit integer has no 64-bit negative and becomes a big one. In the other
    // direction, negating 2^63 comes back to 64 bits through din_mare.
    return din_mare(-la_mare(v));
}

// ---- functions --------------------------------------------------------------

[[noreturn]] void esec(const QString& functie, const QString& descriere) {
    throw EroareFormula(functie + QStringLiteral(": ") + descriere);
}

void cere_argumente(const QString& f, qsizetype dat, qsizetype cerut) {
    if (dat == cerut) return;
    if (cerut == 1) esec(f, QStringLiteral("takes exactly one argument (%1 given)").arg(dat));
    esec(f, QStringLiteral("takes exactly %1 arguments (%2 given)").arg(cerut).arg(dat));
}

// Does what ca_double does, but its error names the function that was called.
double real_pentru(const QString& f, const Valoare& v) {
    if (v.e_real()) return v.d();
    if (v.e_mic()) return static_cast<double>(v.i());
    auto d = mare_la_double(v.mare_ptr()->v);
    if (!d) esec(f, QStringLiteral("number too large to convert to a double"));
    return *d;
}

// Rounds an integer to tens, hundreds and so on for a negative n, ties to even. A digit count of
// zero or more leaves it as it is.
Valoare rotunjeste_intreg(const Valoare& x, const Valoare& n) {
    if (compara(n, Valoare::intreg(0)).value_or(0) >= 0) return x;
    cpp_int v = la_mare(x);
    const cpp_int k = -la_mare(n);
    const std::string cifre = cpp_int(boost::multiprecision::abs(v)).str();
    // With more places than digits the value is under a tenth of the unit and rounds to 0, like 49
    // to thousands. Answering here also keeps the power of ten from growing with k. Equal counts
    // go on: 70 to hundreds is 100.
    if (k > static_cast<int64_t>(cifre.size())) return Valoare::intreg(0);
    const cpp_int p = boost::multiprecision::pow(cpp_int(10), k.convert_to<unsigned>());
    cpp_int q, r;
    boost::multiprecision::divide_qr(v, p, q, r);
    // Makes the remainder run from 0 up to p, so one comparison serves both signs: -25 to tens
    // starts from q = -3 and r = 5.
    if (r.sign() < 0) {
        q -= 1;
        r += p;
    }
    // Compares the remainder with half the unit. 25 to tens is a tie with q = 2, even, and stays
    // 20; 35 has q = 3, odd, and goes up to 40.
    const int c = cpp_int(r * 2).compare(p);
    if (c > 0 || (c == 0 && boost::multiprecision::bit_test(boost::multiprecision::abs(q), 0)))
        q += 1;
    return din_mare(q * p);
}

// With one argument the result is an exact integer. With two it keeps the kind of the first
// argument, so rounding a double to 0 digits still gives a double.
Valoare rotunjire(const QString& f, const Valoare* arg, qsizetype n) {
    if (n != 1 && n != 2) esec(f, QStringLiteral("takes 1 or 2 arguments (%1 given)").arg(n));
    const Valoare& x = arg[0];
    if (n == 1) {
        if (x.e_intreg()) return x;
        if (std::isnan(x.d())) esec(f, QStringLiteral("cannot convert NaN to an integer"));
        if (std::isinf(x.d())) esec(f, QStringLiteral("cannot convert an infinity to an integer"));
        return din_double_intreg(numere::rotunjeste_par(x.d()));
    }
    const Valoare& cifre = arg[1];
    if (!cifre.e_intreg()) esec(f, QStringLiteral("the number of digits must be an integer"));
    if (x.e_intreg()) return rotunjeste_intreg(x, cifre);
    const double d = x.d();
    if (!std::isfinite(d)) return x;
    // These two bounds settle extreme digit counts and so let cifre.i() be cast to int below. That
    // holds for big integers as well, whose i() is not their value.
    if (compara(cifre, Valoare::intreg(323)).value_or(0) > 0) return x;
    // Multiplying by d gives the zero the sign of d.
    if (compara(cifre, Valoare::intreg(-308)).value_or(0) < 0) return Valoare::real(0.0 * d);
    const double r = numere::rotunjeste(d, static_cast<int>(cifre.i()));
    // Rounding up can leave the range: 1.7e308 to -308 digits would be 2e308.
    if (std::isinf(r)) esec(f, QStringLiteral("rounded value too large to represent"));
    return Valoare::real(r);
}

// The number is the index of the name in FUNCTII; f serves only the error texts. Argument counts
// are checked before an argument is read.
Valoare aplica_functie(int functie, const QString& f, const Valoare* arg, qsizetype n) {
    switch (functie) {
    case 0:   // min
    case 1: { // max
        if (n < 2) esec(f, QStringLiteral("expected at least 2 arguments, got %1").arg(n));
        const Valoare* ales = &arg[0];
        for (qsizetype k = 1; k < n; ++k) {
            auto c = compara(arg[k], *ales);
            // The strict comparison keeps the first of equal values, so min(1, 1.0) is the integer
            // 1. A NaN compares as nothing: it never replaces the value chosen, and as first
            // argument it stays.
            if (c && (functie == 0 ? *c < 0 : *c > 0)) ales = &arg[k];
        }
        return *ales;
    }
    case 2: // abs
        cere_argumente(f, n, 1);
        if (arg[0].e_real()) return Valoare::real(std::fabs(arg[0].d()));
        // Goes through neg, so the smallest 64-bit integer gets its exact absolute value.
        return compara(arg[0], Valoare::intreg(0)).value_or(0) < 0 ? neg(arg[0]) : arg[0];
    case 3:
        return rotunjire(f, arg, n);
    case 4: { // sqrt
        cere_argumente(f, n, 1);
        const double x = real_pentru(f, arg[0]);
        if (x < 0) esec(f, QStringLiteral("math domain error"));
        return Valoare::real(std::sqrt(x));
    }
    case 5:
    case 6:
    case 7: { // sin, cos, tan
        cere_argumente(f, n, 1);
        const double x = real_pentru(f, arg[0]);
        if (std::isinf(x)) esec(f, QStringLiteral("math domain error"));
        // Angles are in degrees: sin(90) is 1.
        const double r = x * GRADE_LA_RADIANI;
        return Valoare::real(functie == 5 ? std::sin(r) : functie == 6 ? std::cos(r) : std::tan(r));
    }
    case 8: // atan
        cere_argumente(f, n, 1);
        return Valoare::real(std::atan(real_pentru(f, arg[0])) * RADIANI_LA_GRADE);
    case 9: // atan2
        cere_argumente(f, n, 2);
        // The first argument is y and the second x; atan2(1, 1) gives 45.
        return Valoare::real(std::atan2(real_pentru(f, arg[0]), real_pentru(f, arg[1])) *
                             RADIANI_LA_GRADE);
    default:
        break;
    }
    throw EroareFormula(limbi::tr("expression not allowed"));
}

// ---- the compiled form ------------------------------------------------------

namespace {

// Steps on doubles, in the order of the threaded runner's table.
// The constant operations on the top of the stack.
#define QV_OPERATII_K(X)                                                                           \
    X(PlusK)                                                                                       \
    X(MinusK)                                                                                      \
    X(OriK)                                                                                        \
    X(ImpartitK)                                                                                   \
    X(KPlus)                                                                                       \
    X(KMinus)                                                                                      \
    X(KOri)                                                                                        \
    X(KImpartit)                                                                                   \
    X(MinK)                                                                                        \
    X(MaxK)

// A name or an attribute and the constant operation that follows it, as one step.
#define QV_PASI_FRUNZA_K(X)                                                                        \
    X(DNumePlusK)                                                                                  \
    X(DNumeMinusK)                                                                                 \
    X(DNumeOriK)                                                                                   \
    X(DNumeImpartitK)                                                                              \
    X(DNumeKPlus)                                                                                  \
    X(DNumeKMinus)                                                                                 \
    X(DNumeKOri)                                                                                   \
    X(DNumeKImpartit)                                                                              \
    X(DNumeMinK)                                                                                   \
    X(DNumeMaxK)                                                                                   \
    X(DAtributPlusK)                                                                               \
    X(DAtributMinusK)                                                                              \
    X(DAtributOriK)                                                                                \
    X(DAtributImpartitK)                                                                           \
    X(DAtributKPlus)                                                                               \
    X(DAtributKMinus)                                                                              \
    X(DAtributKOri)                                                                                \
    X(DAtributKImpartit)                                                                           \
    X(DAtributMinK)                                                                                \
    X(DAtributMaxK)

// The single list behind the enum and both jump tables. A table is indexed by the value of Pas, so
// they must come from the same list in the same order, and each name needs a label l_ followed by
// it in both runners.
#define QV_PASI_DUBLI(X)                                                                           \
    X(DConst)                                                                                      \
    X(DNume)                                                                                       \
    X(DAtribut)                                                                                    \
    X(DNeg)                                                                                        \
    X(DPlus)                                                                                       \
    X(DMinus)                                                                                      \
    X(DOri)                                                                                        \
    X(DImpartit)                                                                                   \
    X(DImpartitIntreg)                                                                             \
    X(DModulo)                                                                                     \
    X(DPutere)                                                                                     \
    X(DPlusK)                                                                                      \
    X(DMinusK)                                                                                     \
    X(DOriK)                                                                                       \
    X(DImpartitK)                                                                                  \
    X(DKPlus)                                                                                      \
    X(DKMinus)                                                                                     \
    X(DKOri)                                                                                       \
    X(DKImpartit)                                                                                  \
    X(DMin)                                                                                        \
    X(DMax)                                                                                        \
    X(DMinK)                                                                                       \
    X(DMaxK)                                                                                       \
    X(DAbs)                                                                                        \
    X(DRound)                                                                                      \
    X(DRoundCifre)                                                                                 \
    X(DSqrt)                                                                                       \
    X(DSin)                                                                                        \
    X(DCos)                                                                                        \
    X(DTan)                                                                                        \
    X(DAtan)                                                                                       \
    X(DAtan2)                                                                                      \
    QV_PASI_FRUNZA_K(X)                                                                            \
    X(DSfarsit)

// The order carries meaning: values before DSfarsit are steps on doubles, and those after it work
// on exact values and have no place in the jump tables. pune relies on this to tell the two kinds
// apart.
enum class Pas : uint8_t {
#define QV_ENUM(n) n,
    QV_PASI_DUBLI(QV_ENUM)
#undef QV_ENUM
    // On exact values.
    VConst,
    // Moves the top of the double stack onto the exact stack.
    VDinDouble,
    VNeg,
    VOp,
    VApel,
    // Throws when it is reached, so the callbacks of the steps before it have already been made.
    VNepermis,
};

struct Instr {
    // The default makes Instr{} the step that ends a run on doubles; pune and radacina append it
    // in that form.
    Pas pas = Pas::DSfarsit;
    Nod::Op op = Nod::Op::Plus; // VOp
    int functie = -1;           // VApel
    uint32_t n = 0;             // argument count; VConst: index of the constant
    double k = 0;               // DConst: the value; DRoundCifre: the digits
    // Points at a string inside the tree, so the tree must live as long as the steps are run.
    const QString* a = nullptr; // DNume, DAtribut: the name; VApel: the function's name
    const QString* b = nullptr; // DAtribut: the attribute
};

} // namespace

// A compiled formula, not changed once built, so several threads may run it at the same time, each
// with stacks of its own.
struct Cod {
    std::vector<Instr> pasi;
    std::vector<Valoare> constante;
    // Keeps the strings alive that the steps point to. Null when compiled from a plain reference,
    // where the caller holds the tree.
    PNod arbore;
    bool doar_dublu = true; // no exact step: the result is the one double left
    // The deepest each stack gets, measured during emission. The runners size their stacks by
    // these and do not check bounds.
    size_t adancime_d = 0;
    size_t adancime_v = 0;
};

namespace {

const QString& nume_pi() {
    static const QString pi = QStringLiteral("pi");
    return pi;
}

// What a subtree can be: always a double, always an exact integer, or either.
enum class Fel : uint8_t { Real, Intreg, Oricare };

struct Info {
    // Its double can be computed on doubles alone: the same callbacks in the
    // same order, the same errors, and a conversion that cannot fail.
    bool dublu = false;
    // Oricare covers results whose kind depends on the values, such as min(a, 1), and nodes that
    // fail.
    Fel fel = Fel::Oricare;
    // Also empty when folding threw: the error is then left to the run.
    std::optional<Valoare> k; // the folded value of a subtree without names
};

// The facts of a known value. A big integer counts as dublu only if it fits a double, as its
// conversion would otherwise throw.
Info constanta(Valoare v) {
    Info i;
    i.fel = v.e_real() ? Fel::Real : Fel::Intreg;
    i.dublu = v.e_real() || v.e_mic() || mare_la_double(v.mare_ptr()->v).has_value();
    i.k = std::move(v);
    return i;
}

Fel fel_comun(const std::vector<const Info*>& arg) {
    bool real = true, intreg = true;
    for (const Info* a : arg) {
        real = real && a->fel == Fel::Real;
        intreg = intreg && a->fel == Fel::Intreg;
    }
    return real ? Fel::Real : intreg ? Fel::Intreg : Fel::Oricare;
}

// Works in two passes: analizeaza gathers the facts of each node, then emite writes the steps in
// postfix order. One object serves one Cod, since depths and facts build up in its fields.
class Compilator {
public:
    explicit Compilator(Cod& cod) : cod_(cod) {}

    // valoare asks for the exact value and its kind, so steps on doubles are then not chosen for
    // the root. Otherwise only the final double counts, and the whole formula may run on doubles.
    void radacina(const Nod& n, bool valoare) {
        analizeaza(n);
        const Info& i = info(n);
        const bool dublu = !valoare && i.dublu;
        emite(n, dublu);
        // A run of steps on doubles ends with its own step.
        if (in_dubli_) cod_.pasi.push_back(Instr{});
        cod_.doar_dublu = dublu;
    }

private:
    // Every node's facts, children before parents, from an explicit stack.
    void analizeaza(const Nod& r) {
        std::vector<std::pair<const Nod*, bool>> st{{&r, false}};
        while (!st.empty()) {
            // Each node is stacked twice: the first visit stacks it again behind its children, the
            // second finds their facts ready and computes its own.
            const auto [n, gata] = st.back();
            st.pop_back();
            if (info_.count(n)) continue;
            if (gata) {
                info_.emplace(n, calculeaza(*n));
                continue;
            }
            st.emplace_back(n, true);
            // Stacked in reverse, so the first child is taken first.
            for (auto it = n->copii.rbegin(); it != n->copii.rend(); ++it)
                if (*it && !info_.count(it->get())) st.emplace_back(it->get(), false);
        }
    }

    const Info& info(const Nod& n) {
        auto it = info_.find(&n);
        if (it != info_.end()) return it->second;
        Info i = calculeaza(n);
        // Facts already handed out stay where they are: std::unordered_map keeps references to its
        // elements on insertion, so calculeaza may hold one child's Info while it asks for
        // another's.
        return info_.emplace(&n, std::move(i)).first->second;
    }

    Info calculeaza(const Nod& n) {
        Info r;
        switch (n.tip) {
        case Nod::Tip::Numar:
            return constanta(n.numar);
        case Nod::Tip::Nume:
            // The constant is folded here, so the caller's function for names is not asked about
            // "pi".
            if (n.nume == nume_pi()) return constanta(Valoare::real(PI));
            // A name is a double by its callback's return type, even when its value is whole.
            r.fel = Fel::Real;
            r.dublu = true;
            return r;
        case Nod::Tip::Atribut:
            r.fel = Fel::Real;
            r.dublu = true;
            return r;
        case Nod::Tip::Semn: {
            // A node with the wrong number of children keeps the default facts, which send it to
            // the exact path and there to VNepermis.
            if (n.copii.size() != 1) return r;
            const Info& c = info(*n.copii[0]);
            if (n.op != Nod::Op::Minus) return c;
            if (c.k) {
                try {
                    return constanta(neg(*c.k));
                } catch (const EroareFormula&) {
                    // The error must come when the formula runs, after the callbacks that stand
                    // before it, so folding only gives up here.
                    return r;
                }
            }
            r.fel = c.fel;
            // An exact 0 negated stays 0, its double -0.0 would not.
            r.dublu = c.dublu && c.fel == Fel::Real;
            return r;
        }
        case Nod::Tip::Operatie: {
            if (n.copii.size() != 2) return r;
            const Info& a = info(*n.copii[0]);
            const Info& b = info(*n.copii[1]);
            if (a.k && b.k) {
                try {
                    return constanta(aplica(n.op, *a.k, *b.k));
                } catch (const EroareFormula&) {
                    return r;
                }
            }
            // A double operand makes the whole operation one on doubles.
            if (a.fel == Fel::Real || b.fel == Fel::Real) {
                r.fel = Fel::Real;
                // Both sides must convert without failing: a * 10 ** 400 does not qualify, and the
                // exact path reports the error.
                r.dublu = a.dublu && b.dublu;
            }
            // Two operands not known to be doubles keep dublu false, since integer arithmetic is
            // exact where doubles would round.
            return r;
        }
        case Nod::Tip::Apel:
            return apel(n);
        }
        return r;
    }

    Info apel(const Nod& n) {
        Info r;
        // An index outside FUNCTII leaves the default facts and ends in VNepermis.
        if (n.functie < 0 || n.functie >= FUNCTII.size()) return r;
        std::vector<const Info*> arg;
        arg.reserve(n.copii.size());
        bool toate_k = true, toate_dublu = true;
        for (const auto& c : n.copii) {
            arg.push_back(&info(*c));
            toate_k = toate_k && arg.back()->k.has_value();
            toate_dublu = toate_dublu && arg.back()->dublu;
        }
        if (toate_k) {
            std::vector<Valoare> v;
            v.reserve(arg.size());
            for (const Info* a : arg)
                v.push_back(*a->k);
            try {
                return constanta(
                    aplica_functie(n.functie, n.nume, v.data(), static_cast<qsizetype>(v.size())));
            } catch (const EroareFormula&) {
                return r;
            }
        }
        const size_t k = arg.size();
        switch (n.functie) {
        case 0: // min
        case 1: // max
            r.fel = fel_comun(arg);
            // With fewer than two arguments the exact path runs and reports the count. For min(a,
            // 1) the kind stays Oricare, yet the value can be computed on doubles.
            r.dublu = k >= 2 && toate_dublu;
            break;
        case 2: // abs
            if (k == 1) {
                r.fel = arg[0]->fel;
                r.dublu = arg[0]->dublu;
            }
            break;
        case 3: // round
            if (k == 1) {
                // round with one argument yields an exact integer, so round(a) / round(b) is
                // divided as integers, although round(a) alone can run on doubles.
                r.fel = Fel::Intreg;
                r.dublu = arg[0]->dublu;
            } else if (k == 2 && arg[0]->fel == Fel::Real) {
                r.fel = Fel::Real;
                // The digit count must be a known 64-bit integer, because the step carries it as a
                // constant.
                r.dublu = arg[0]->dublu && arg[1]->k && arg[1]->k->e_mic();
            }
            break;
        case 4:
        case 5:
        case 6:
        case 7:
        case 8: // sqrt, sin, cos, tan, atan
            if (k == 1) {
                r.fel = Fel::Real;
                r.dublu = arg[0]->dublu;
            }
            break;
        case 9: // atan2
            if (k == 2) {
                r.fel = Fel::Real;
                r.dublu = toate_dublu;
            }
            break;
        default:
            break;
        }
        return r;
    }

    // d and v are the net changes of the two stacks. No step adds more than one value, so the
    // depth after each step is enough to find the peak.
    void pune(Instr i, int d, int v) {
        const bool dublu = i.pas < Pas::DSfarsit;
        // Going over to exact steps closes the run on doubles with DSfarsit; without it the runner
        // would jump past the end of its table.
        if (!dublu && in_dubli_) cod_.pasi.push_back(Instr{});
        if (dublu && in_dubli_ && uneste(cod_.pasi.back(), i)) {
            // One dispatch less; the steps and their order stay the same.
        } else {
            cod_.pasi.push_back(i);
        }
        in_dubli_ = dublu;
        d_ += d;
        v_ += v;
        cod_.adancime_d = std::max(cod_.adancime_d, static_cast<size_t>(d_));
        cod_.adancime_v = std::max(cod_.adancime_v, static_cast<size_t>(v_));
    }
    // A name or an attribute followed by a constant operation becomes the
    // step that does both.
    static bool uneste(Instr& frunza, const Instr& op) {
#define QV_LISTA(n) Pas::D##n,
        // The three arrays come from one list, so the same index k means the same operation in
        // each. "a + 2" gives DNume and DPlusK, which become DNumePlusK with k = 2.
        static constexpr Pas K[] = {QV_OPERATII_K(QV_LISTA)};
#undef QV_LISTA
#define QV_LISTA(n) Pas::DNume##n,
        static constexpr Pas NUME[] = {QV_OPERATII_K(QV_LISTA)};
#undef QV_LISTA
#define QV_LISTA(n) Pas::DAtribut##n,
        static constexpr Pas ATRIBUT[] = {QV_OPERATII_K(QV_LISTA)};
#undef QV_LISTA
        // Only a leaf just emitted can take the operation in: its value is then the top of the
        // stack, which is what the operation works on. After "a + b" a constant step stays
        // separate.
        if (frunza.pas != Pas::DNume && frunza.pas != Pas::DAtribut) return false;
        for (size_t k = 0; k < std::size(K); ++k) {
            if (K[k] != op.pas) continue;
            frunza.pas = frunza.pas == Pas::DNume ? NUME[k] : ATRIBUT[k];
            frunza.k = op.k;
            return true;
        }
        return false;
    }
    void pune(Pas p, int d, int v) {
        Instr i;
        i.pas = p;
        pune(i, d, v);
    }

    // Emission in postfix order from an explicit stack: nesting costs no
    // native stack.
    void emite(const Nod& r, bool dublu) {
        lucru_.push_back({&r, dublu, false, {}, 0, 0});
        while (!lucru_.empty()) {
            // A copy, because the entry is popped at once and new ones are pushed over it.
            const Sarcina s = lucru_.back();
            lucru_.pop_back();
            if (s.pas) {
                pune(s.instr, s.d, s.v);
                continue;
            }
            // planifica leaves its answer in these two fields, so they are emptied for each node.
            copii_.clear();
            dupa_.reset();
            planifica(*s.n, s.dublu);
            // The node's own step goes under its children on the stack and so comes out after
            // them, which gives postfix order.
            if (dupa_) lucru_.push_back({nullptr, false, true, dupa_->instr, dupa_->d, dupa_->v});
            for (auto it = copii_.rbegin(); it != copii_.rend(); ++it)
                lucru_.push_back({it->first, it->second, false, {}, 0, 0});
        }
    }

    void copil(const Nod& n, bool dublu) {
        copii_.emplace_back(&n, dublu);
    }
    void dupa(Instr i, int d, int v) {
        // A node has one step at most; a second call would replace the first.
        dupa_ = Sarcina{nullptr, false, true, i, d, v};
    }
    void dupa(Pas p, int d, int v) {
        Instr i;
        i.pas = p;
        dupa(i, d, v);
    }

    // What one node emits: its children (`copil`) in order, then its step (`dupa`).
    void planifica(const Nod& n, bool dublu) {
        const Info& in = info(n);
        if (dublu) {
            planifica_dublu(n, in);
            return;
        }
        // A folded subtree becomes one constant, and its children are not visited.
        if (in.k) {
            Instr i;
            i.pas = Pas::VConst;
            i.n = static_cast<uint32_t>(cod_.constante.size());
            cod_.constante.push_back(*in.k);
            dupa(i, 0, 1);
            return;
        }
        if (in.dublu && in.fel == Fel::Real) {
            // The same node is planned again, this time on doubles; VDinDouble then carries the
            // result over to the exact stack.
            copil(n, true);
            dupa(Pas::VDinDouble, -1, 1);
            return;
        }
        switch (n.tip) {
        case Nod::Tip::Semn:
            if (n.copii.size() != 1) break;
            copil(*n.copii[0], false);
            // A unary plus needs no step: the operand is already the result.
            if (n.op == Nod::Op::Minus) dupa(Pas::VNeg, 0, 0);
            return;
        case Nod::Tip::Operatie: {
            if (n.copii.size() != 2) break;
            copil(*n.copii[0], false);
            copil(*n.copii[1], false);
            Instr i;
            i.pas = Pas::VOp;
            i.op = n.op;
            dupa(i, 0, -1);
            return;
        }
        case Nod::Tip::Apel: {
            if (n.functie < 0 || n.functie >= FUNCTII.size()) break;
            for (const auto& c : n.copii)
                copil(*c, false);
            Instr i;
            i.pas = Pas::VApel;
            i.functie = n.functie;
            i.n = static_cast<uint32_t>(n.copii.size());
            i.a = &n.nume;
            // n arguments are replaced by one result; a call without arguments adds one.
            dupa(i, 0, 1 - static_cast<int>(n.copii.size()));
            return;
        }
        default:
            break;
        }
        // Counted as one value, like the node it stands for, so the depth of the steps around it
        // stays right.
        dupa(Pas::VNepermis, 0, 1);
    }

    // Called only for nodes whose facts say dublu, so the numbers of children and the function
    // index were checked when those facts were made.
    void planifica_dublu(const Nod& n, const Info& in) {
        Instr i;
        if (in.k) {
            i.pas = Pas::DConst;
            i.k = in.k->ca_double();
            dupa(i, 1, 0);
            return;
        }
        switch (n.tip) {
        case Nod::Tip::Nume:
            i.pas = Pas::DNume;
            i.a = &n.nume;
            dupa(i, 1, 0);
            return;
        case Nod::Tip::Atribut:
            i.pas = Pas::DAtribut;
            i.a = &n.nume;
            i.b = &n.atribut;
            dupa(i, 1, 0);
            return;
        case Nod::Tip::Semn:
            copil(*n.copii[0], true);
            if (n.op == Nod::Op::Minus) dupa(Pas::DNeg, 0, 0);
            return;
        case Nod::Tip::Operatie: {
            // Both tables follow the first four values of Nod::Op; the other operators have no
            // form with a constant.
            static constexpr std::array<Pas, 4> DUPA{Pas::DPlusK, Pas::DMinusK, Pas::DOriK,
                                                     Pas::DImpartitK};
            static constexpr std::array<Pas, 4> INAINTE{Pas::DKPlus, Pas::DKMinus, Pas::DKOri,
                                                        Pas::DKImpartit};
            const auto o = static_cast<size_t>(n.op);
            if (o < DUPA.size()) {
                // A constant operand rides in the step; it has no effects to order.
                if (const Info& b = info(*n.copii[1]); b.k) {
                    copil(*n.copii[0], true);
                    i.pas = DUPA[o];
                    i.k = b.k->ca_double();
                    dupa(i, 0, 0);
                    return;
                }
                if (const Info& a = info(*n.copii[0]); a.k) {
                    copil(*n.copii[1], true);
                    // The constant is on the left, and for minus and division this matters: "10 -
                    // a" becomes DKMinus with k = 10, not DMinusK.
                    i.pas = INAINTE[o];
                    i.k = a.k->ca_double();
                    dupa(i, 0, 0);
                    return;
                }
            }
            copil(*n.copii[0], true);
            copil(*n.copii[1], true);
            static constexpr std::array<Pas, 7> OP{
                Pas::DPlus,           Pas::DMinus,  Pas::DOri,   Pas::DImpartit,
                Pas::DImpartitIntreg, Pas::DModulo, Pas::DPutere};
            dupa(OP[static_cast<size_t>(n.op)], -1, 0);
            return;
        }
        case Nod::Tip::Apel: {
            const int k = static_cast<int>(n.copii.size());
            if (n.functie == 3 && k == 2) {
                copil(*n.copii[0], true);
                // Only where digits beyond these bounds act as the bounds.
                const int64_t c = n.copii[1] ? info(*n.copii[1]).k->i() : 0;
                i.pas = Pas::DRoundCifre;
                // Rounding to 400 digits acts like 324: rotunjire leaves a double unchanged beyond
                // 323 digits and gives a zero below -308.
                i.k = static_cast<double>(std::clamp<int64_t>(c, -309, 324));
                dupa(i, 0, 0);
                return;
            }
            if (n.functie <= 1 && k == 2) {
                // Only a constant second argument rides in the step. With equal values or a NaN,
                // min and max depend on which argument comes first, so the two are not swapped.
                if (const Info& b = info(*n.copii[1]); b.k) {
                    copil(*n.copii[0], true);
                    i.pas = n.functie == 0 ? Pas::DMinK : Pas::DMaxK;
                    i.k = b.k->ca_double();
                    dupa(i, 0, 0);
                    return;
                }
            }
            for (const auto& c : n.copii)
                copil(*c, true);
            // In the order of FUNCTII, since n.functie is the index.
            static constexpr std::array<Pas, 10> F{Pas::DMin,  Pas::DMax,  Pas::DAbs, Pas::DRound,
                                                   Pas::DSqrt, Pas::DSin,  Pas::DCos, Pas::DTan,
                                                   Pas::DAtan, Pas::DAtan2};
            i.pas = F[static_cast<size_t>(n.functie)];
            i.n = static_cast<uint32_t>(k);
            dupa(i, 1 - k, 0);
            return;
        }
        case Nod::Tip::Numar:
            break;
        }
        throw EroareFormula(limbi::tr("expression not allowed"));
    }

    // Work still to do: either a node to plan, or, when pas is set, a finished step to emit with
    // its stack changes.
    struct Sarcina {
        const Nod* n;
        bool dublu;
        bool pas; // the step of a node whose children are emitted
        Instr instr;
        int d;
        int v;
    };

    Cod& cod_;
    // Keyed by address, so a subtree that occurs twice as one shared node is worked out once.
    std::unordered_map<const Nod*, Info> info_;
    std::vector<Sarcina> lucru_;
    std::vector<std::pair<const Nod*, bool>> copii_;
    std::optional<Sarcina> dupa_;
    int d_ = 0;
    int v_ = 0;
    bool in_dubli_ = false; // the last step is one on doubles
};

const QString& nume_functie(int f) {
    return FUNCTII[f];
}

// Runs steps on doubles from `p` up to the end of their run; `varf` points
// past the top of the stack, whose lowest slot is a spare one below the
// values. Each step jumps to the next through a table of its own (threaded
// code): one indirect jump a step, predicted per step. The top of the stack
// is held in a register, so a chain of steps does not wait on memory.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wpedantic"
const Instr* ruleaza_dubli(const Instr* p, double*& varf, FunctieNume& nume,
                           FunctieAtribut& atribut) {
    static const void* const SALT[] = {
#define QV_SALT(n) &&l_##n,
        QV_PASI_DUBLI(QV_SALT)
#undef QV_SALT
    };
// Advances and jumps with no check for the end; only DSfarsit stops the run, so each run must have
// one.
#define QV_URM goto* SALT[static_cast<size_t>((++p)->pas)]
    // Copies the callbacks cannot reach stay in registers across them.
    double* s = varf;
    // Takes the top of the stack out of memory. On an empty stack this is the spare slot, which
    // the first push writes back where it was.
    double v = *--s; // on an empty stack, the spare slot
    goto* SALT[static_cast<size_t>(p->pas)];
#include "formule/formule_pasi_dubli.inc"
l_DSfarsit:
    *s++ = v;
    // By now v is back in memory, so the caller finds the usual stack. The pointer returned is the
    // DSfarsit step itself, and the caller's loop moves past it.
    varf = s;
    return p;
#undef QV_URM
}
#pragma GCC diagnostic pop

constexpr size_t STIVA_LOCALA = 32;

// A stack of doubles, on the native stack while it is small, above the
// spare slot the runner reads when it starts on an empty stack.
class StivaDubla {
public:
    explicit StivaDubla(size_t n) : p_(local_) {
        // Counts the spare slot too: 31 values still fit in local_, 32 go to the heap.
        if (n + 1 > LOCAL) {
            mare_ = std::make_unique<double[]>(n + 1);
            p_ = mare_.get();
        }
        // The runner reads this slot before anything is pushed, so it must hold a value.
        p_[0] = 0;
    }
    double* date() { return p_ + 1; }

private:
    static constexpr size_t LOCAL = STIVA_LOCALA;
    double local_[LOCAL];
    std::unique_ptr<double[]> mare_;
    // May point into local_, so the object has to stay where it was built.
    double* p_;
};

} // namespace

// Compiles for a double result and takes the tree over, which makes the returned code independent
// of the caller.
PCod compileaza(PNod arbore) {
    auto c = std::make_shared<Cod>();
    Compilator(*c).radacina(*arbore, false);
    c->arbore = std::move(arbore);
    return c;
}

// Compiles for an exact result and does not hold the tree: the caller must keep it alive as long
// as the code runs.
PCod compileaza(const Nod& arbore) {
    auto c = std::make_shared<Cod>();
    Compilator(*c).radacina(arbore, true);
    return c;
}

double ruleaza(const Cod& cod, FunctieNume nume, FunctieAtribut atribut) {
    if (!cod.doar_dublu) return ruleaza_valoare(cod, nume, atribut).ca_double();
    StivaDubla st(cod.adancime_d);
    double* s = st.date();
    ruleaza_dubli(cod.pasi.data(), s, nume, atribut);
    // One value is left at the end, just below s.
    return s[-1];
}

// Walks the steps with two stacks, one of doubles and one of exact values. Each run on doubles is
// handed whole to ruleaza_dubli, and VDinDouble links the two. Callbacks may throw; the stacks are
// then freed on the way out.
Valoare ruleaza_valoare(const Cod& cod, FunctieNume nume, FunctieAtribut atribut) {
    StivaDubla sd(cod.adancime_d);
    double* s = sd.date();
    std::vector<Valoare> sv(cod.adancime_v);
    Valoare* v = sv.data();
    const Instr* const sfarsit = cod.pasi.data() + cod.pasi.size();
    for (const Instr* p = cod.pasi.data(); p != sfarsit; ++p) {
        switch (p->pas) {
        case Pas::VConst:
            *v++ = cod.constante[p->n];
            break;
        case Pas::VDinDouble:
            *v++ = Valoare::real(*--s);
            break;
        case Pas::VNeg:
            v[-1] = neg(v[-1]);
            break;
        case Pas::VOp:
            --v;
            v[-1] = aplica(p->op, v[-1], v[0]);
            break;
        case Pas::VApel: {
            // The arguments lie side by side in order, so v can be passed as an array. The result
            // is built before it is stored, because it goes over the first of them.
            v -= p->n;
            Valoare r = aplica_functie(p->functie, *p->a, v, static_cast<qsizetype>(p->n));
            *v++ = std::move(r);
            break;
        }
        case Pas::VNepermis:
            throw EroareFormula(limbi::tr("expression not allowed"));
        default:
            // Comes back at the DSfarsit of the run, and the loop's ++p goes on with the step
            // after it.
            p = ruleaza_dubli(p, s, nume, atribut);
        }
    }
    // Code made only of steps on doubles leaves nothing on the exact stack, so its result is read
    // from the other one.
    if (cod.doar_dublu) return Valoare::real(s[-1]);
    return std::move(v[-1]);
}

// ---- memo of texts ----------------------------------------------------------

// A seedless hash of the UTF-16 units, two words a step.
uint64_t hash_text(QStringView s) {
    // Multiplies to 128 bits and folds the halves together, so each input bit can reach the whole
    // word.
    auto amesteca = [](uint64_t a, uint64_t b) {
        __extension__ using U128 = unsigned __int128;
        const U128 p = static_cast<U128>(a) * b;
        return static_cast<uint64_t>(p) ^ static_cast<uint64_t>(p >> 64);
    };
    constexpr uint64_t K0 = 0xa0761d6478bd642fULL, K1 = 0xe7037ed1a0b428dbULL,
                       K2 = 0x8ebc6af09c88c6e3ULL;
    const auto* p = reinterpret_cast<const unsigned char*>(s.utf16());
    size_t n = static_cast<size_t>(s.size()) * 2;
    // The length takes part in the hash, so texts that differ only by trailing zero units start
    // apart.
    uint64_t h = K0 ^ n;
    auto cuvant = [](const unsigned char* q) {
        uint64_t w;
        std::memcpy(&w, q, 8);
        return w;
    };
    while (n >= 16) {
        h = amesteca(cuvant(p) ^ K1, cuvant(p + 8) ^ h);
        p += 16;
        n -= 16;
    }
    uint64_t a = 0, b = 0;
    // Two words that may overlap cover 8 to 15 bytes without reading past the end: with 10 bytes
    // left they are bytes 0 to 7 and 2 to 9.
    if (n >= 8) {
        a = cuvant(p);
        b = cuvant(p + n - 8);
    } else if (n > 0) {
        std::memcpy(&a, p, n);
    }
    return amesteca(a ^ K1, b ^ K2 ^ h) ^ h;
}

// Least-recently-used table shared with worker threads: the lock is held
// only around the map access, values are computed outside it.
template <class V> class MemoLRU {
public:
    explicit MemoLRU(qsizetype capacitate) : capacitate_(capacitate) {}

    // Returns a copy, because another thread may evict the entry once the lock is released.
    std::optional<V> cauta(const QString& cheie) {
        std::lock_guard lacat(mutex_);
        auto it = index_.constFind(cheie);
        if (it == index_.constEnd()) return std::nullopt;
        // splice moves the node to the front without invalidating iterators, so the one kept in
        // index_ stays good.
        ordine_.splice(ordine_.begin(), ordine_, it.value());
        return it.value()->second;
    }

    void pune(const QString& cheie, const V& valoare) {
        std::lock_guard lacat(mutex_);
        auto it = index_.constFind(cheie);
        // Another thread may have stored the same text since this one looked it up; the entry is
        // then replaced, not doubled.
        if (it != index_.constEnd()) {
            it.value()->second = valoare;
            ordine_.splice(ordine_.begin(), ordine_, it.value());
            return;
        }
        if (index_.size() >= capacitate_) {
            // The index entry goes first, since its key is read from the list node that is dropped
            // next. The capacity must be at least 1 for back() to exist.
            index_.remove(ordine_.back().first);
            ordine_.pop_back();
        }
        ordine_.emplace_front(cheie, valoare);
        index_.insert(cheie, ordine_.begin());
    }

private:
    using Lista = std::list<std::pair<QString, V>>;
    qsizetype capacitate_;
    // Guards both ordine_ and index_, which must change together: each index entry is an iterator
    // into the list.
    std::mutex mutex_;
    Lista ordine_;
    QHash<QString, typename Lista::iterator> index_;
};

// A read formula: its tree and the compiled form evaluation runs.
struct Citita {
    PNod arbore;
    PCod cod;
};

// The trees of cleaned texts, in shards so that threads seldom wait on
// each other; 20,000 in all.
class MemoArbori {
public:
    // Each shard holds 20000 / 16 = 1250 formulas and evicts on its own. A text belongs to the
    // same shard each time, as its hash chooses it.
    static constexpr size_t SHARDURI = 16;
    MemoArbori() {
        for (auto& s : shard_)
            s = std::make_unique<MemoLRU<Citita>>(20000 / SHARDURI);
    }
    MemoLRU<Citita>& shard(const QString& s) { return *shard_[hash_text(s) % SHARDURI]; }

private:
    std::array<std::unique_ptr<MemoLRU<Citita>>, SHARDURI> shard_;
};

MemoArbori& memo_arbori() {
    static MemoArbori m;
    return m;
}

// Wants the text already cleaned. Reading and compiling run without the lock, so two threads may
// both work on a new text, and the later result replaces the earlier one. A text that throws is
// not stored and is read again next time.
Citita citita(const QString& curat) {
    if (curat.isEmpty()) throw EroareFormula(limbi::tr("empty field"));
    auto& shard = memo_arbori().shard(curat);
    if (auto gasit = shard.cauta(curat)) return std::move(*gasit);
    Citita c;
    c.arbore = citeste(curat);
    c.cod = compileaza(c.arbore);
    // A key without a buffer of its own would change with its owner's memory.
    shard.pune(curat.data_ptr().isMutable() ? curat : QString(curat.constData(), curat.size()), c);
    return c;
}

// What each raw field text turned out to be, per thread and without a lock:
// a plain number, or a formula (compiled once asked for). Two ways per set,
// and in front a probe by buffer address, which spares hashing the text.
class Fata {
public:
    static constexpr size_t SETURI = 8192;
    static constexpr size_t ADRESE = 4096;

    enum Fel : uint8_t { Gol, Numar, Formula };
    struct Loc {
        QString text;
        // The full hash, compared before the text so that most mismatches end there.
        uint64_t h = 0;
        Fel fel = Gol;
        double numar = 0;
        // Null for a number, and for a formula that no one has evaluated yet.
        PCod cod;
    };

    // The slot last found for this very buffer, or null.
    Loc* dupa_adresa(const QString& text) {
        const Adresa& a = adresa(text);
        // The address and length are tested before loc is read, because an entry never used has a
        // null loc.
        if (a.p != text.constData() || a.n != text.size() || a.loc->fel == Gol) return nullptr;
        // The slot holding this very buffer keeps it alive and unchanged; a
        // text without a buffer of its own is compared.
        if (a.loc->text.constData() == a.p || acelasi(a.loc->text, text)) return a.loc;
        return nullptr;
    }

    // The slot that holds `text`, or null.
    Loc* gaseste(const QString& text, uint64_t& h) {
        // A hit by address leaves h untouched. When null is returned h has been set, and the
        // caller passes it on to pune.
        if (Loc* l = dupa_adresa(text)) return l;
        h = hash_text(text);
        // The two slots of set s lie side by side, at 2s and 2s + 1.
        Loc* set = &loc_[(h % SETURI) * 2];
        for (int k = 0; k < 2; ++k) {
            Loc& l = set[k];
            if (l.h == h && l.fel != Gol && acelasi(l.text, text)) {
                // Remembers the slot used last, so that pune overwrites the other. Hits by address
                // do not update it.
                ultim_[h % SETURI] = static_cast<uint8_t>(k);
                adresa(text) = {text.constData(), text.size(), &l};
                return &l;
            }
        }
        return nullptr;
    }

    // A slot for `text`, the older of its set, filled with it.
    Loc& pune(const QString& text, uint64_t h, std::optional<double> v) {
        const size_t s = h % SETURI;
        // The other slot of the pair: 0 when 1 was used last, and the reverse.
        const uint8_t k = ultim_[s] ^ 1;
        ultim_[s] = k;
        Loc& l = loc_[s * 2 + k];
        // The form about to be replaced may be running further up this thread's stack, when a
        // callback evaluates another text that lands in this slot.
        retrage(std::move(l.cod));
        // A text without a buffer of its own may point at memory its
        // owner frees: the table keeps a copy.
        l.text = text.data_ptr().isMutable() ? text : QString(text.constData(), text.size());
        l.h = h;
        l.fel = v ? Numar : Formula;
        l.numar = v.value_or(0.0);
        // Records the caller's buffer, which may differ from the one the slot keeps; dupa_adresa
        // therefore compares the texts when the buffers are not the same.
        adresa(text) = {text.constData(), text.size(), &l};
        return l;
    }

    // Evaluations of this thread under way: a compiled form they run is not
    // freed before the outermost one ends.
    int active = 0;
    void retrage(PCod c) {
        // With no evaluation under way the form is simply released when c goes out of scope.
        if (c && active > 0) retrase_.push_back(std::move(c));
    }
    void iesire() {
        // Only the outermost evaluation empties the list: an inner one would free forms that outer
        // ones still run.
        if (--active == 0 && !retrase_.empty()) [[unlikely]]
            goleste();
    }

private:
    struct Adresa {
        const QChar* p = nullptr;
        qsizetype n = 0;
        Loc* loc = nullptr;
    };

    Adresa& adresa(const QString& t) {
        const auto a = reinterpret_cast<uintptr_t>(t.constData());
        // Drops the low three bits, which alignment makes of little use, multiplies, and keeps the
        // top 12 bits as an index from 0 to 4095. Two buffers may share an entry; the later one
        // then takes it over.
        return adrese_[((a >> 3) * 0x9e3779b97f4a7c15ULL) >> (64 - 12)];
    }

    static bool acelasi(const QString& a, const QString& b) {
        return a.size() == b.size() &&
               (a.constData() == b.constData() || egale(a.constData(), b.constData(), a.size()));
    }

    // Field texts are short: compared sixteen bytes a step, the last step
    // overlapping the one before, without a call into the C library.
    static bool egale(const QChar* x, const QChar* y, qsizetype n) {
        const auto* a = reinterpret_cast<const unsigned char*>(x);
        const auto* b = reinterpret_cast<const unsigned char*>(y);
        const size_t m = static_cast<size_t>(n) * sizeof(QChar);
        // 8 to 15 bytes are compared as two words that may overlap: 10 bytes are read as 0 to 7
        // and 2 to 9.
        if (m < 16) {
            if (m < 8) return std::memcmp(a, b, m) == 0;
            return (cuvant(a) ^ cuvant(b)) == 0 && (cuvant(a + m - 8) ^ cuvant(b + m - 8)) == 0;
        }
        // Stops before the last block, which the final comparison covers from the end. For 20
        // bytes the loop takes 0 to 15 and the last step 4 to 19; for exactly 16 only the last
        // step runs.
        for (size_t k = 0; k + 16 < m; k += 16)
            if (!egale16(a + k, b + k)) return false;
        return egale16(a + m - 16, b + m - 16);
    }
    static uint64_t cuvant(const unsigned char* q) {
        uint64_t w;
        std::memcpy(&w, q, 8);
        return w;
    }
    static bool egale16(const unsigned char* a, const unsigned char* b) {
#if defined(__SSE2__)
        const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(a));
        const __m128i y = _mm_loadu_si128(reinterpret_cast<const __m128i*>(b));
        // One bit per byte, so 0xffff means that all sixteen are equal.
        return _mm_movemask_epi8(_mm_cmpeq_epi8(x, y)) == 0xffff;
#else
        return ((cuvant(a) ^ cuvant(b)) | (cuvant(a + 8) ^ cuvant(b + 8))) == 0;
#endif
    }

    // Sized once and not resized: the entries by address and the Loc pointers handed out point
    // into it.
    std::vector<Loc> loc_ = std::vector<Loc>(SETURI * 2);
    // Starts at 1, so the first text of a set goes into slot 0.
    std::vector<uint8_t> ultim_ = std::vector<uint8_t>(SETURI, 1);
    std::vector<Adresa> adrese_ = std::vector<Adresa>(ADRESE);
    // Replaced forms that an evaluation under way may still be running.
    std::vector<PCod> retrase_;

    [[gnu::noinline]] void goleste() {
        retrase_.clear();
    }
};
static_assert(Fata::ADRESE == size_t{1} << 12);

// A plain thread-local pointer: no guard on the hot path.
thread_local Fata* fata_rapida = nullptr;

// Builds the table on a thread's first use and publishes it through fata_rapida.
[[gnu::noinline]] Fata& fata_noua() {
    struct Detinator {
        std::unique_ptr<Fata> f = std::make_unique<Fata>();
        // Clears the fast pointer when the thread ends, before the table it points to is freed.
        ~Detinator() { fata_rapida = nullptr; }
    };
    thread_local Detinator d;
    fata_rapida = d.f.get();
    return *fata_rapida;
}

inline Fata& fata() {
    if (fata_rapida) [[likely]]
        return *fata_rapida;
    return fata_noua();
}

// Apart from the lookup, so that a text found costs the lookup no frame.
[[gnu::noinline]] double ruleaza_pe(Fata& f, const Cod& cod, FunctieNume nume,
                                    FunctieAtribut atribut) {
    struct Garda {
        Fata& f;
        // Runs when a callback throws too, so active cannot stay raised.
        ~Garda() { f.iesire(); }
    } garda{f};
    ++f.active;
    if (!cod.doar_dublu) return ruleaza_valoare(cod, nume, atribut).ca_double();
    // Strictly below the size, because the spare slot takes one place of the array.
    if (cod.adancime_d < STIVA_LOCALA) [[likely]] {
        double st[STIVA_LOCALA];
        st[0] = 0; // the spare slot
        double* s = st + 1;
        ruleaza_dubli(cod.pasi.data(), s, nume, atribut);
        return s[-1];
    }
    StivaDubla st(cod.adancime_d);
    double* s = st.date();
    ruleaza_dubli(cod.pasi.data(), s, nume, atribut);
    return s[-1];
}

// A short text of ASCII digits with at most a sign and a point, read on the
// spot: it decides as the long way would, and most coordinates are met once,
// so hashing them into the table would cost more and push the formulas out.
// False when the text is anything else.
bool numar_scurt(const QString& text, double& v) {
    // Also the size of the buffer t; the sign and the point count within it.
    constexpr qsizetype MAX = 24; // no decimal of this length leaves the double range
    const qsizetype n = text.size();
    if (n == 0 || n > MAX) return false;
    const QChar* q = text.constData();
    char t[MAX];
    qsizetype i = 0, m = 0;
    if (q[0] == u'+' || q[0] == u'-') {
        // A "+" is dropped, since std::from_chars does not take one.
        if (q[0] == u'-') t[m++] = '-';
        ++i;
    }
    bool cifre = false, punct = false;
    for (; i < n; ++i) {
        const char16_t c = q[i].unicode();
        if (c >= u'0' && c <= u'9') {
            cifre = true;
        } else if (c == u'.' && !punct) {
            punct = true;
        } else {
            return false;
        }
        t[m++] = static_cast<char>(c);
    }
    // Refuses a lone sign or point.
    if (!cifre) return false;
    const auto r = std::from_chars(t, t + m, v, std::chars_format::general);
    return r.ec == std::errc() && r.ptr == t + m;
}

[[gnu::noinline]] std::optional<double> numar_simplu_lent(const QString& text) {
    // Short numbers are answered here and take no slot in the table.
    if (double v = 0; numar_scurt(text, v)) return v;
    Fata& f = fata();
    uint64_t h = 0;
    if (const Fata::Loc* l = f.gaseste(text, h)) {
        if (l->fel == Fata::Numar) return l->numar;
        return std::nullopt;
    }
    // The slot is keyed by the raw text while the reading uses the cleaned one, so "5 mm" and " 5
    // mm" have a slot each. Both outcomes are stored, a number or a formula.
    std::optional<double> v = citeste_numar_simplu(curata(text));
    f.pune(text, h, v);
    return v;
}

[[gnu::noinline]] double evalueaza_lent(const QString& text, FunctieNume nume,
                                        FunctieAtribut atribut) {
    if (double v = 0; numar_scurt(text, v)) return v;
    Fata& f = fata();
    uint64_t h = 0;
    Fata::Loc* l = f.gaseste(text, h);
    if (l) {
        if (l->fel == Fata::Numar) return l->numar;
        // The slot's own pointer is enough here: if a callback replaces the slot, retrage keeps
        // the form until the evaluation ends.
        if (l->cod) return ruleaza_pe(f, *l->cod, nume, atribut);
    } else {
        const std::optional<double> v = citeste_numar_simplu(curata(text));
        l = &f.pune(text, h, v);
        if (v) return *v;
    }
    // If this throws, the slot stays marked as a formula without a compiled form, and the next
    // evaluation tries again.
    PCod cod = citita(curata(text)).cod;
    // Stored before running, because the callbacks may give the slot to another text, and a later
    // store would attach this form to the wrong one.
    l->cod = cod;
    return ruleaza_pe(f, *cod, nume, atribut);
}

} // namespace formule::intern

namespace formule {

using namespace intern;

// Keeps the rule that mare_ is set only for integers outside 64 bits, on which e_mic() and the
// comparisons depend.
Valoare Valoare::mare(std::shared_ptr<const IntregMare> m) {
    const cpp_int& v = m->v;
    if (v >= std::numeric_limits<int64_t>::min() && v <= std::numeric_limits<int64_t>::max())
        return intreg(v.convert_to<int64_t>());
    return Valoare(Tip::Intreg, 0, 0.0, std::move(m));
}

double Valoare::ca_double() const {
    if (tip_ == Tip::Real) return d_;
    // Integers beyond 2^53 in size are rounded to the nearest double here.
    if (!mare_) return static_cast<double>(i_);
    auto d = mare_la_double(mare_->v);
    if (!d) prea_mare();
    return *d;
}

QString Valoare::text() const {
    if (tip_ == Tip::Real) return numere::reprQ(d_);
    if (!mare_) return QString::number(i_);
    return QString::fromStdString(mare_->v.str());
}

std::optional<double> numar_simplu(const QString& text) {
    // The pointer is null until the thread's first slow lookup. The probe by address needs no
    // hash, and a slot that holds a formula answers that this is no number.
    if (Fata* f = fata_rapida) [[likely]]
        if (const Fata::Loc* l = f->dupa_adresa(text)) [[likely]] {
            if (l->fel == Fata::Numar) return l->numar;
            return std::nullopt;
        }
    return numar_simplu_lent(text);
}

std::optional<double> numar_simplu(const PunctText& p, qsizetype i) {
    // The stored number is asked first, so the text is fetched only when there is none.
    if (std::optional<double> v = p.numar(i)) return v;
    return numar_simplu(p.at(i));
}

bool e_formula(const QString& text) {
    return !numar_simplu(text).has_value();
}

std::shared_ptr<const Nod> _parseaza(const QString& s) {
    // Shares the table with evaluation, so the formula is compiled here as well. An empty text
    // throws.
    return citita(s).arbore;
}

QString unde_nu_intelege(const QString& text) {
    const QString curat = curata(text);
    if (curat.isEmpty() || !e_formula(curat)) return QString();
    std::optional<qsizetype> poz;
    try {
        (void)_parseaza(curat);
    } catch (const EroareFormula& e) {
        poz = e.pozitie;
    }
    // Nothing to point at: the formula reads, or its error carries no position.
    if (!poz) return QString();
    if (*poz >= curat.size())
        return limbi::tr("The formula ends too early: something is missing at the end.");
    // Positions count from 0 and are shown from 1, so 3 is reported as character 4. At most 16
    // units of the rest are quoted.
    return limbi::tr("It stops making sense at character {n}: {rest}",
                     {{"n", *poz + 1}, {"rest", curat.mid(*poz, 16)}});
}

Valoare _eval(const Nod& n, FunctieNume nume, FunctieAtribut atribut) {
    // Compiled anew at each call and not kept. The exact form is asked for, so the kind of the
    // result survives, and n must live until the call returns.
    return ruleaza_valoare(*compileaza(n), nume, atribut);
}

// A text found with a compiled form on doubles runs here, lookup, stack and
// steps in one frame; everything else takes the long way.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wpedantic"
double evalueaza(const QString& text, FunctieNume nume, FunctieAtribut atribut) {
    Fata* const f = fata_rapida;
    const Fata::Loc* const l = f ? f->dupa_adresa(text) : nullptr;
    if (!l) [[unlikely]]
        return evalueaza_lent(text, nume, atribut);
    if (l->fel == Fata::Numar) return l->numar;
    const Cod* const cod = l->cod.get();
    // Left to the long way: a formula not compiled yet, one with exact steps, or one too deep for
    // the local array.
    if (!cod || !cod->doar_dublu || cod->adancime_d >= STIVA_LOCALA) [[unlikely]]
        return evalueaza_lent(text, nume, atribut);
    struct Garda {
        Fata& f;
        // Lowers active on a throw from a callback as well.
        ~Garda() { f.iesire(); }
    } garda{*f};
    ++f->active;
    // The table is repeated here because the address of a label is valid only in its own function.
    static const void* const SALT[] = {
#define QV_SALT(n) &&l_##n,
        QV_PASI_DUBLI(QV_SALT)
#undef QV_SALT
    };
#define QV_URM goto* SALT[static_cast<size_t>((++p)->pas)]
    double stiva[STIVA_LOCALA];
    // Starts at the spare slot itself, since v already holds that slot's value; ruleaza_dubli gets
    // to the same state by its first read.
    double* s = stiva;
    double v = 0; // the spare slot
    const Instr* p = cod->pasi.data();
    goto* SALT[static_cast<size_t>(p->pas)];
#include "formule/formule_pasi_dubli.inc"
l_DSfarsit:
    // The top of the stack is in v, so the result needs no trip through memory.
    return v;
#undef QV_URM
}
#pragma GCC diagnostic pop

} // namespace formule
