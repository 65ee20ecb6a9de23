#pragma once

// What the operation drivers of the job share.

#include "baza/numere.h"
#include "cam/lucrare.h"

namespace lucrare::intern {

// A number in titles and warnings: six significant digits, no trailing zeros.
inline QString g(double x) {
    return QString::fromStdString(numere::g(x, 6));
}

// One warning per chosen text whose height, position, angle or width is
// missing or not a number (such a text adds nothing to the region).
QStringList texte_gresite(const Forme& forme, const calcul::Calcul& calc);

inline Rezultat fara_miscari(const OperatieC& op, QStringList avertismente) {
    return Rezultat{op, {}, std::move(avertismente), 0.0, nullptr, {}};
}

} // namespace lucrare::intern
