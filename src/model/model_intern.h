#pragma once

// Helpers that the record code and the file code of the model share.

#include "model/model.h"

#include <QString>
#include <charconv>
#include <cmath>
#include <cstdint>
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
// Else an empty view.
inline std::string_view cifre_punct(const PunctText& pt, qsizetype k, char (&b)[64]) {
    const std::optional<double> v = pt.numar(k);
    if (!v) return {};
    const double a = std::fabs(*v);
    if (*v == std::trunc(*v)) {
        // Whole numbers from 1e16 on are written with an exponent by the repr.
        if (a >= 1e15) return {};
        char* p = b;
        if (std::signbit(*v)) *p++ = '-';
        p = std::to_chars(p, b + sizeof b, static_cast<int64_t>(a)).ptr;
        if (pt.fel_numar(k) == 2) {
            *p++ = '.';
            *p++ = '0';
        }
        return std::string_view(b, static_cast<size_t>(p - b));
    }
    if (a < 1e-4 || a >= 1e16) return {};
    // Most are a few decimals: the shortest text with k of them is the one
    // whose quotient by 10^k is the number (a division rounds as a read
    // does), found without the general shortest-digits search. Below 1e9
    // two texts of four decimals never read as one number.
    static constexpr double P10[] = {1, 10, 100, 1000, 10000};
    if (a < 1e9)
        for (int z = 1; z <= 4; ++z) {
            const double m = std::nearbyint(a * P10[z]);
            if (m / P10[z] != a) continue;
            char c[24];
            const auto e = std::to_chars(c, c + sizeof c, static_cast<int64_t>(m));
            const int n = static_cast<int>(e.ptr - c);
            char* p = b;
            if (*v < 0) *p++ = '-';
            if (n <= z) {
                *p++ = '0';
                *p++ = '.';
                for (int i = n; i < z; ++i)
                    *p++ = '0';
                for (int i = 0; i < n; ++i)
                    *p++ = c[i];
            } else {
                for (int i = 0; i < n - z; ++i)
                    *p++ = c[i];
                *p++ = '.';
                for (int i = n - z; i < n; ++i)
                    *p++ = c[i];
            }
            return std::string_view(b, static_cast<size_t>(p - b));
        }
    const auto r = std::to_chars(b, b + sizeof b, *v, std::chars_format::fixed);
    return std::string_view(b, static_cast<size_t>(r.ptr - b));
}

// The text limit, as every reader of the model applies it.
using model::verifica_text;

// A quarter-turn count reduced into 0..3.
int rot4(int r);

// The two hold the very same buffers and equal numbers and rules: what
// `Forma::instantaneu` keeps its copy for.
bool aceleasi_buffere(const DateForma& a, const DateForma& b);

} // namespace intern
} // namespace model
