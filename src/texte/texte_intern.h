#pragma once

// Helpers shared by the text tools' source files.

#include "baza/tipuri.h"

#include <QLatin1String>
#include <cmath>

namespace texte::intern {

// The fields the text tools read and write are all finite: an overflowing
// formula leaves a text without a place to grow from or turn about.
inline bool campuri_finite(const ValoriEvaluate& v) {
    for (const char* k : {"x", "y", "h", "a", "kx"}) {
        const auto it = v.constFind(QLatin1String(k));
        if (it != v.cend() && !std::isfinite(*it)) return false;
    }
    return true;
}

} // namespace texte::intern
