// Exact arithmetic behind the turns and crossing points of the meeting
// count, and the turn of three points that the rest of the program uses.

#include "geometrie/intalniri.h"
#include "geometrie/intalniri_intern.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <limits>

namespace geometrie {

namespace intern {

namespace {

// Finds the exact sign of a cross product of doubles, trying the cheapest arithmetic first. cruce
// tests the rounded determinant against its error bound, and when that is inconclusive
// cruce_exacta repeats the formula through decide, in Fix integers if the coordinates fit one
// scale and in Exact numbers otherwise. orientare_exacta sums twelve doubles as an expansion
// instead, and hands coordinates too large or too small for that to cruce. Both number types take
// doubles apart with desface; the words of Exact live in a per-thread arena, emptied when the
// outermost Decizie ends.
__extension__ typedef unsigned __int128 u128;

// d = m · 2^e with m odd (d not zero).
void desface(double d, uint64_t& m, int& e) {
    // The sign bit is dropped here, so callers take the sign from d itself. For 6.0 the fields
    // give m = 3·2^51 and e = -50; shifting out the 51 trailing zeros leaves m = 3, e = 1.
    const auto b = std::bit_cast<uint64_t>(d);
    const auto ef = static_cast<int>((b >> 52) & 0x7ff);
    m = b & ((uint64_t{1} << 52) - 1);
    // Subnormal numbers have no implicit leading bit and share one fixed exponent.
    if (ef == 0) {
        e = -1074;
    } else {
        m |= uint64_t{1} << 52;
        e = ef - 1075;
    }
    const int z = std::countr_zero(m);
    // For m = 0 the count would be 64, and a shift by the full width is undefined, hence the rule
    // that d is not zero.
    m >>= z;
    e += z;
}

// Restores what the other operations rely on: a nonzero top word, and a zero that is not negative.
// compara_mag compares word counts first, so a leading zero word would make a small number look
// large.
void curata(Fix& r) {
    while (r.n > 0 && r.w[static_cast<size_t>(r.n - 1)] == 0)
        --r.n;
    if (r.n == 0) r.neg = false;
}

int compara_mag(const Fix& a, const Fix& b) {
    if (a.n != b.n) return a.n < b.n ? -1 : 1;
    for (auto i = static_cast<size_t>(a.n); i-- > 0;)
        if (a.w[i] != b.w[i]) return a.w[i] < b.w[i] ? -1 : 1;
    return 0;
}

// |a| + |b|, or |a| − |b| for |a| >= |b|.
Fix suma_mag(const Fix& a, const Fix& b, bool neg) {
    const Fix& x = a.n >= b.n ? a : b;
    const Fix& y = a.n >= b.n ? b : a;
    Fix r;
    r.neg = neg;
    uint64_t transport = 0;
    for (size_t i = 0; i < static_cast<size_t>(x.n); ++i) {
        const u128 t =
            static_cast<u128>(x.w[i]) + (i < static_cast<size_t>(y.n) ? y.w[i] : 0) + transport;
        r.w[i] = static_cast<uint64_t>(t);
        transport = static_cast<uint64_t>(t >> 64);
    }
    r.n = x.n;
    // A carry out of the top word lengthens the number by one word.
    if (transport) r.w[static_cast<size_t>(r.n++)] = transport;
    return r;
}
// A borrow left after the top word is dropped, so a smaller |a| would wrap around; operator+
// orders the pair with compara_mag before calling.
Fix diferenta_mag(const Fix& a, const Fix& b, bool neg) {
    Fix r;
    r.neg = neg;
    uint64_t imprumut = 0;
    for (size_t i = 0; i < static_cast<size_t>(a.n); ++i) {
        const uint64_t s = i < static_cast<size_t>(b.n) ? b.w[i] : 0;
        const uint64_t v = a.w[i];
        r.w[i] = v - s - imprumut;
        // With equal words an incoming borrow still has to be passed on: 5 - 5 - 1 wraps to 2^64 -
        // 1 and borrows again.
        imprumut = (v < s || (v == s && imprumut)) ? 1 : 0;
    }
    r.n = a.n;
    curata(r);
    return r;
}

Fix cu_semn(const Fix& a, bool neg) {
    Fix r = a;
    r.neg = a.n && neg;
    return r;
}

} // namespace

Fix operator+(const Fix& a, const Fix& b) {
    if (a.n == 0) return b;
    if (b.n == 0) return a;
    if (a.neg == b.neg) return suma_mag(a, b, a.neg);
    const int c = compara_mag(a, b);
    if (c == 0) return Fix{};
    // The smaller magnitude is taken from the larger, and the result has the sign of the larger: 3
    // + (-5) becomes -(5 - 3).
    return c > 0 ? diferenta_mag(a, b, a.neg) : diferenta_mag(b, a, b.neg);
}

Fix operator-(const Fix& a, const Fix& b) {
    return a + cu_semn(b, !b.neg);
}

// The sizes the scale allows keep every product within the words.
Fix operator*(const Fix& a, const Fix& b) {
    Fix r;
    if (a.n == 0 || b.n == 0) return r;
    // Scaled coordinates have at most 189 bits, so a difference has at most 190, three words, and
    // five differences multiplied need fifteen of the twenty words.
    r.n = a.n + b.n;
    r.neg = a.neg != b.neg;
    // The array of a new Fix is not initialised, and the loop below adds to what the words already
    // hold.
    std::fill_n(r.w.begin(), r.n, 0);
    for (size_t i = 0; i < static_cast<size_t>(a.n); ++i) {
        uint64_t transport = 0;
        for (size_t j = 0; j < static_cast<size_t>(b.n); ++j) {
            // The sum cannot overflow: (2^64 - 1)^2 plus two more words of 2^64 - 1 is exactly
            // 2^128 - 1.
            const u128 t = static_cast<u128>(a.w[i]) * b.w[j] + r.w[i + j] + transport;
            r.w[i + j] = static_cast<uint64_t>(t);
            transport = static_cast<uint64_t>(t >> 64);
        }
        r.w[i + static_cast<size_t>(b.n)] = transport;
    }
    curata(r);
    return r;
}

// Tracks the lowest set bit and the position just past the highest one over all nonzero values.
// For {6, 0.5}, lo is -1 and hi is 3, a span of 4 bits, and din then turns 6 into 12 and 0.5 into
// 1.
bool ScaraFix::potriveste(const double* v, size_t n) {
    int lo = std::numeric_limits<int>::max(), hi = std::numeric_limits<int>::min();
    for (size_t i = 0; i < n; ++i) {
        if (v[i] == 0) continue;
        uint64_t m = 0;
        int e = 0;
        desface(v[i], m, e);
        lo = std::min(lo, e);
        hi = std::max(hi, e + static_cast<int>(std::bit_width(m)));
    }
    e0_ = lo;
    // With nothing but zeros lo stays above hi; testing that first avoids an overflowing hi - lo,
    // and din never reads e0_ for a zero.
    return lo > hi || hi - lo <= BITI;
}

// Valid for values that were in the set potriveste accepted: that keeps k from being negative and
// the result within four words.
Fix ScaraFix::din(double d) const {
    Fix r;
    if (d == 0) return r;
    uint64_t m = 0;
    int e = 0;
    desface(d, m, e);
    const int k = e - e0_;
    const auto cuv = static_cast<size_t>(k / 64);
    const int biti = k % 64;
    std::fill_n(r.w.begin(), cuv, 0);
    r.w[cuv] = m << biti;
    // When the shift falls on a word boundary nothing spills over, and a shift by 64 would be
    // undefined.
    r.w[cuv + 1] = biti ? m >> (64 - biti) : 0;
    r.n = static_cast<int>(cuv) + 2;
    r.neg = d < 0;
    curata(r);
    return r;
}

// ---- numbers of any size ----

namespace {

// The first 64 KiB come from the thread's own buffer; larger needs go to the heap until release
// gives them back.
std::pmr::monotonic_buffer_resource& arena() {
    thread_local std::array<std::byte, 1 << 16> tampon;
    thread_local std::pmr::monotonic_buffer_resource r(tampon.data(), tampon.size(),
                                                       std::pmr::new_delete_resource());
    return r;
}
int& decizii() {
    thread_local int n = 0;
    return n;
}

using Cuvinte = std::pmr::vector<uint64_t>;

// Zero words at the top are cut, those at the bottom move into the exponent: words {0, 5} with exp
// 3 become {5} with exp 67. A number left without words becomes the plain zero with semn 0, which
// the operators test for.
void curata(Exact& r) {
    while (!r.mag.empty() && r.mag.back() == 0)
        r.mag.pop_back();
    size_t z = 0;
    while (z < r.mag.size() && r.mag[z] == 0)
        ++z;
    if (z) {
        r.mag.erase(r.mag.begin(), r.mag.begin() + static_cast<std::ptrdiff_t>(z));
        r.exp += 64 * static_cast<int>(z);
    }
    if (r.mag.empty()) r = Exact{};
}

Exact neg(Exact a) {
    a.semn = -a.semn;
    return a;
}

// m · 2^k for k >= 0: whole words of zeros first, then the remaining bits. A shift by 70 gives one
// zero word and a shift by 6.
Cuvinte deplasat(const Cuvinte& m, int k) {
    const auto cuvinte = static_cast<size_t>(k / 64);
    const int biti = k % 64;
    Cuvinte r(cuvinte, 0, groapa());
    r.reserve(cuvinte + m.size() + 1);
    uint64_t transport = 0;
    for (const uint64_t v : m) {
        r.push_back(biti ? (v << biti) | transport : v);
        transport = biti ? v >> (64 - biti) : 0;
    }
    if (transport) r.push_back(transport);
    return r;
}

int compara(const Cuvinte& a, const Cuvinte& b) {
    if (a.size() != b.size()) return a.size() < b.size() ? -1 : 1;
    for (size_t i = a.size(); i-- > 0;)
        if (a[i] != b[i]) return a[i] < b[i] ? -1 : 1;
    return 0;
}

} // namespace

std::pmr::memory_resource* groapa() {
    return &arena();
}

Decizie::Decizie() {
    ++decizii();
}
Decizie::~Decizie() {
    // Releasing the arena invalidates the words of any Exact still alive, so none may outlive the
    // outermost Decizie; an inner one leaves the arena as it is.
    if (--decizii() == 0) arena().release();
}

Exact ScaraExacta::din(double d) const {
    Exact r;
    if (d == 0) return r;
    uint64_t m = 0;
    int e = 0;
    desface(d, m, e);
    r.semn = d < 0 ? -1 : 1;
    r.mag.push_back(m);
    r.exp = e;
    return r;
}

Exact operator*(const Exact& a, const Exact& b) {
    Exact r;
    if (!a.semn || !b.semn) return r;
    r.semn = a.semn * b.semn;
    r.exp = a.exp + b.exp;
    r.mag.assign(a.mag.size() + b.mag.size(), 0);
    for (size_t i = 0; i < a.mag.size(); ++i) {
        uint64_t transport = 0;
        for (size_t j = 0; j < b.mag.size(); ++j) {
            const u128 t = static_cast<u128>(a.mag[i]) * b.mag[j] + r.mag[i + j] + transport;
            r.mag[i + j] = static_cast<uint64_t>(t);
            transport = static_cast<uint64_t>(t >> 64);
        }
        r.mag[i + b.mag.size()] = transport;
    }
    curata(r);
    return r;
}

Exact operator+(const Exact& a, const Exact& b) {
    if (!a.semn) return b;
    if (!b.semn) return a;
    // Both numbers are brought to the lower exponent by shifting the other one up, so no bit is
    // lost; the gap between exponents sets how many words this takes.
    const int e = std::min(a.exp, b.exp);
    Cuvinte x = deplasat(a.mag, a.exp - e), y = deplasat(b.mag, b.exp - e);
    while (!x.empty() && x.back() == 0)
        x.pop_back();
    while (!y.empty() && y.back() == 0)
        y.pop_back();
    Exact r;
    r.exp = e;
    if (a.semn == b.semn) {
        if (x.size() < y.size()) std::swap(x, y);
        r.semn = a.semn;
        r.mag = std::move(x);
        uint64_t transport = 0;
        for (size_t i = 0; i < r.mag.size(); ++i) {
            const u128 t = static_cast<u128>(r.mag[i]) + (i < y.size() ? y[i] : 0) + transport;
            r.mag[i] = static_cast<uint64_t>(t);
            transport = static_cast<uint64_t>(t >> 64);
        }
        if (transport) r.mag.push_back(transport);
    } else {
        const int c = compara(x, y);
        if (c == 0) return Exact{};
        if (c < 0) std::swap(x, y);
        // c was taken before the swap, so it still tells which operand was larger and gives the
        // sign.
        r.semn = c > 0 ? a.semn : b.semn;
        r.mag = std::move(x);
        uint64_t imprumut = 0;
        for (size_t i = 0; i < r.mag.size(); ++i) {
            const uint64_t s = i < y.size() ? y[i] : 0;
            const uint64_t v = r.mag[i];
            r.mag[i] = v - s - imprumut;
            imprumut = (v < s || (v == s && imprumut)) ? 1 : 0;
        }
    }
    curata(r);
    return r;
}

Exact operator-(const Exact& a, const Exact& b) {
    return a + neg(b);
}

// ---- turns ----

namespace {

// The sign of a sum of doubles, exactly: an expansion of non-overlapping
// parts in rising order, its largest part gives the sign.
int semn_suma(const double* t, int n) {
    // Each term lengthens the expansion by at most one part, so n must not exceed 16.
    std::array<double, 16> e{};
    int m = 0;
    for (int i = 0; i < n; ++i) {
        double q = t[i];
        int k = 0;
        for (int j = 0; j < m; ++j) {
            // s is the rounded sum and h exactly what rounding lost: q = 1 and e[j] = 2^-60 give s
            // = 1 and h = 2^-60. The order of these operations matters; algebraic simplification
            // would turn h into 0.
            const double s = q + e[j];
            const double bv = s - q;
            const double av = s - bv;
            const double h = (q - av) + (e[j] - bv);
            q = s;
            // Writing in place is possible because k never passes j. Dropping zeros keeps the last
            // part nonzero, which the sign at the end relies on.
            if (h != 0) e[static_cast<size_t>(k++)] = h;
        }
        if (q != 0) e[static_cast<size_t>(k++)] = q;
        m = k;
    }
    return m == 0 ? 0 : (e[static_cast<size_t>(m - 1)] > 0 ? 1 : -1);
}

// a·b as a pair whose sum is exact.
void produs(double a, double b, double* t) {
    t[0] = a * b;
    // The fused operation rounds once, so it returns the exact error of the rounded product above.
    t[1] = std::fma(a, b, -t[0]);
}

// Coordinates whose products keep every bit in a double pair: none so
// small that a product of two of them could lose bits, nor so large that
// it could overflow.
bool in_domeniu(double c) {
    return c == 0 || (std::fabs(c) >= 1e-100 && std::fabs(c) <= 1e100);
}

// Shewchuk's bound on the rounding of a difference of two products of
// differences; the smallest normal number covers products that underflow.
constexpr double MARJA = 3.3306690738754716e-16;
constexpr double SUB = std::numeric_limits<double>::min();

[[gnu::noinline]] int cruce_exacta(Punct2 a, Punct2 b, Punct2 c, Punct2 d) {
    // Coordinates are converted before the first subtraction, since a difference of doubles may
    // already be rounded.
    return decide(std::array{a.x, a.y, b.x, b.y, c.x, c.y, d.x, d.y}, [&](const auto& s) {
        return semn((s.din(b.x) - s.din(a.x)) * (s.din(d.y) - s.din(c.y)) -
                    (s.din(b.y) - s.din(a.y)) * (s.din(d.x) - s.din(c.x)));
    });
}

} // namespace

int cruce(Punct2 a, Punct2 b, Punct2 c, Punct2 d) {
    const double st = (b.x - a.x) * (d.y - c.y);
    const double dr = (b.y - a.y) * (d.x - c.x);
    const double det = st - dr;
    const double marja = MARJA * (std::fabs(st) + std::fabs(dr)) + SUB;
    // A determinant of zero fails both tests because marja is at least SUB. So does an overflow,
    // which makes marja infinite or NaN; both go to the exact path.
    if (det > marja) return 1;
    if (-det > marja) return -1;
    return cruce_exacta(a, b, c, d);
}

// From the six products of coordinates it sums.
int orientare_exacta(Punct2 a, Punct2 b, Punct2 c) {
    if (in_domeniu(a.x) && in_domeniu(a.y) && in_domeniu(b.x) && in_domeniu(b.y) &&
        in_domeniu(c.x) && in_domeniu(c.y)) {
        // ax·by − ax·cy − cx·by − ay·bx + ay·cx + cy·bx
        double t[12];
        // Expanding (a - c) × (b - c) cancels the cx·cy terms and leaves these six products, two
        // doubles each.
        produs(a.x, b.y, t);
        produs(-a.x, c.y, t + 2);
        produs(-c.x, b.y, t + 4);
        produs(-a.y, b.x, t + 6);
        produs(a.y, c.x, t + 8);
        produs(c.y, b.x, t + 10);
        return semn_suma(t, 12);
    }
    // Same cross product written as two directions from c, with the integer or any-size path
    // behind it.
    return cruce(c, a, c, b);
}

} // namespace intern

} // namespace geometrie
