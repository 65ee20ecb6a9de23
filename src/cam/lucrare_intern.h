#pragma once

// What the operation drivers of the job share.

#include "baza/numere.h"
#include "cam/lucrare.h"

namespace lucrare::intern {

// A number in titles and warnings: six significant digits, no trailing zeros.
inline QString g(double x) {
    return QString::fromStdString(numere::g(x, 6));
}

inline Rezultat fara_miscari(const OperatieC& op, QStringList avertismente) {
    return Rezultat{op, {}, std::move(avertismente), 0.0, nullptr, {}};
}

} // namespace lucrare::intern
