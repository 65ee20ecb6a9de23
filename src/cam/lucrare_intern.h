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

// "The ramp winds more than {n} times around the contours; make it shorter."
QString text_rampa();
// Whether the ramp over `nivele` levels winds more than PASI_MAX times around
// the shortest ring the tool's centre follows: the region offset by `d`
// (outwards when `afara`) and, with `pas` above 0 (a spiral pocket), every
// further step of `pas` inwards. A ramp that is not finite always does.
bool rampa_prea_lunga(double rampa, std::size_t nivele, const trasee::Arie& arie, double d,
                      bool afara, double pas);

// "The holes need more than {n} moves; check the depth and the peck step."
QString text_gauri();
// Whether drilling that many holes to that depth in pecks of `ciocanire`
// would take more than MISCARI_MAX moves: known before any move is made.
bool prea_multe_gauri(std::size_t gauri, double adancime, double ciocanire);

inline Rezultat fara_miscari(const OperatieC& op, QStringList avertismente) {
    return Rezultat{op, {}, std::move(avertismente), 0.0, nullptr, {}};
}

} // namespace lucrare::intern
