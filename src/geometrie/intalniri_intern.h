#pragma once

// Exact signs of polynomials in double coordinates, for the sweep that
// counts meetings: integers of a fixed size when the coordinates of one
// decision lie within a few hundred bits of each other, which is nearly
// always, and numbers of any size otherwise.

#include "baza/tipuri.h"

#include <array>
#include <cstdint>
#include <memory_resource>
#include <vector>

namespace geometrie::intern {

// ---- integers of one decision ----

// An integer of up to CUVINTE words, its sign apart.
struct Fix {
    static constexpr int CUVINTE = 20;
    int n = 0; // words in use, the top one not zero
    bool neg = false;
    std::array<uint64_t, CUVINTE> w;
};
Fix operator+(const Fix& a, const Fix& b);
Fix operator-(const Fix& a, const Fix& b);
Fix operator*(const Fix& a, const Fix& b);
inline int semn(const Fix& a) {
    return a.n == 0 ? 0 : (a.neg ? -1 : 1);
}

// The coordinates of one decision as integers: each a multiple of one power
// of two, the lowest bit any of them has. Taken when none needs more than
// BITI bits above it, so that a product of five differences fits a Fix.
class ScaraFix {
public:
    using Numar = Fix;
    static constexpr int BITI = 189;
    // False when the coordinates lie too far apart in size.
    template <size_t K> bool potriveste(const std::array<double, K>& v) {
        return potriveste(v.data(), K);
    }
    Fix din(double d) const;

private:
    bool potriveste(const double* v, size_t n);
    int e0_ = 0;
};

// ---- numbers of any size ----

// The words of the exact numbers of one decision come from one arena of
// the thread, given back whole when the decision is made.
std::pmr::memory_resource* groapa();
// Held while exact numbers live: the outermost one empties the arena.
struct Decizie {
    Decizie();
    ~Decizie();
    Decizie(const Decizie&) = delete;
    Decizie& operator=(const Decizie&) = delete;
};

// semn · mag · 2^exp: sums, differences and products of doubles exactly,
// whatever their exponents.
struct Exact {
    int semn = 0;
    int exp = 0;
    std::pmr::vector<uint64_t> mag{groapa()}; // least significant word first, the top one not zero
};
Exact operator+(const Exact& a, const Exact& b);
Exact operator-(const Exact& a, const Exact& b);
Exact operator*(const Exact& a, const Exact& b);
inline int semn(const Exact& a) {
    return a.semn;
}

struct ScaraExacta {
    using Numar = Exact;
    Exact din(double d) const;
};

// f(scale) in integers of a fixed size when the coordinates `c` allow it,
// else in numbers of any size.
template <size_t K, class F> int decide(const std::array<double, K>& c, F&& f) {
    ScaraFix s;
    if (s.potriveste(c)) return f(s);
    const Decizie d;
    return f(ScaraExacta{});
}

// ---- turns ----

// The sign of (b − a) × (d − c), exactly.
int cruce(Punct2 a, Punct2 b, Punct2 c, Punct2 d);

} // namespace geometrie::intern
