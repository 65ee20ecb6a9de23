#pragma once

// Helpers that the record code and the file code of the model share.

#include "model/model.h"

#include <QString>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>

namespace model {

namespace intern {

// Set and not empty.
inline bool setat(const std::optional<QString>& s) {
    return s && !s->isEmpty();
}
inline bool setat(const TextOptional& s) {
    return s && !s->isEmpty();
}

// A dimension keeps the decimals of its label in `text`: written too when
// set, or a saved dimension would lose them.
inline bool scrie_text(const DateForma& f) {
    return f.tip == QLatin1String("text") || (f.tip == QLatin1String("cota") && !f.text.isEmpty());
}

// Drawings are mostly ASCII: copied straight, without the byte array that
// the general conversion makes first.
inline std::string u8(const QString& s) {
    const qsizetype n = s.size();
    const QChar* c = s.constData();
    std::string o(static_cast<size_t>(n), '\0');
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t u = c[i].unicode();
        if (u >= 0x80) return s.toStdString();
        o[static_cast<size_t>(i)] = static_cast<char>(u);
    }
    return o;
}

// Item `k` of a point as its digits, without making its text, when it is
// a held number that needs no exponent: a whole one in the layout it was
// given in ("2" or "2.0"), any other in the one text both layouts share.
// Written at `b`, which has room for 64 bytes; their count, or 0.
inline size_t pune_cifre_punct(const PunctText& pt, qsizetype k, char* b) {
    const std::optional<double> v = pt.numar(k);
    if (!v) return 0;
    const double a = std::fabs(*v);
    char* p = b;
    if (a < 1e15) {
        const auto i = static_cast<int64_t>(a);
        if (static_cast<double>(i) == a) {
            // Whole numbers from 1e16 on are written with an exponent by the
            // repr; those from 1e15 go the general way.
            if (std::signbit(*v)) *p++ = '-';
            p = std::to_chars(p, b + 64, i).ptr;
            if (pt.fel_numar(k) == 2) {
                *p++ = '.';
                *p++ = '0';
            }
            return static_cast<size_t>(p - b);
        }
    } else if (a == std::trunc(a)) {
        return 0;
    }
    if (a < 1e-4 || a >= 1e16) return 0;
    // Most are a few decimals. Below 1e9 two texts of four decimals never
    // read as one number, and a times 10^4 lies within 0.01 of the one that
    // does (a division rounds as a read does): its trailing zeros dropped,
    // it is the shortest text of at most four decimals.
    if (a < 1e9) {
        // Rounds half to even as the read does; exact below 2^52.
        constexpr double R = 4503599627370496.0;
        constexpr int64_t P10Z[] = {1, 10, 100, 1000, 10000};
        const double m4 = (a * 1e4 + R) - R;
        if (m4 / 1e4 == a) {
            auto m = static_cast<int64_t>(m4);
            int z = 4;
            while (m % 10 == 0) {
                m /= 10;
                --z;
            }
            if (*v < 0) *p++ = '-';
            if (m < 10000 && m < P10Z[z]) {
                const int n = m < 10 ? 1 : m < 100 ? 2 : m < 1000 ? 3 : 4;
                // Fixed-size copies: no call for a few bytes.
                std::memcpy(p, "0.000", 5);
                p += 2 + (z - n);
                return static_cast<size_t>(std::to_chars(p, b + 64, m).ptr - b);
            }
            const int n = static_cast<int>(std::to_chars(p, b + 64, m).ptr - p);
            char f[4];
            std::memcpy(f, p + (n - z), 4);
            p[n - z] = '.';
            std::memcpy(p + (n - z) + 1, f, 4);
            return static_cast<size_t>(p + n + 1 - b);
        }
    }
    const auto r = std::to_chars(b, b + 64, *v, std::chars_format::fixed);
    return static_cast<size_t>(r.ptr - b);
}

inline std::string_view cifre_punct(const PunctText& pt, qsizetype k, char (&b)[64]) {
    return std::string_view(b, pune_cifre_punct(pt, k, b));
}

// The text limit, as every reader of the model applies it.
using model::verifica_text;

// A quarter-turn count reduced into 0..3.
int rot4(int r);

// The two hold the very same buffers and equal numbers and rules: what
// `Forma::instantaneu` keeps its copy for.
bool aceleasi_buffere(const InstantaneuForma& a, const DateForma& b);
// All fields equal, as `operator==` of two records tells.
bool egale(const VedereForma& a, const VedereForma& b);

// A new record, whose buffers a kept copy or a snapshot's record that leaves
// a field out stands for. Never destroyed: a copy may outlive the statics.
const DateForma& forma_noua();
// The same handle: the same buffer, seen at the same place and length.
inline bool identic(const QString& a, const QString& b) {
    return a.data_ptr() == b.data_ptr();
}
template <class T> bool identic(const QList<T>& a, const QList<T>& b) {
    return a.isSharedWith(b);
}
inline bool identic(const TextOptional& a, const TextOptional& b) {
    return a.has_value() == b.has_value() && (!a || identic(*a, *b));
}
// Read only for their entries, never as buffers.
inline bool identic(const Cote& a, const Cote& b) {
    return a.empty() && b.empty();
}
inline bool identic(const std::optional<Json>& a, const std::optional<Json>& b) {
    return !a && !b;
}

} // namespace intern
} // namespace model
