#pragma once

// Scanners shared by the SVG readers of the vector import.

#include "schimb/import_vector.h"

#include <QStringView>
#include <optional>
#include <vector>

namespace import_vector::intern {

bool cifra(QChar c);
// Length of the number "[-+]?(\d+\.?\d*|\.\d+)([eE][-+]?\d+)?" at i, 0 for none.
qsizetype numar_la(QStringView t, qsizetype i);
// A whole decimal text as a double (overflow gives infinity), else nothing.
std::optional<double> float_text(QStringView t);
double numar_sigur(QStringView t);
// Every number of the text, anything else separating them.
std::vector<double> numere(QStringView t);
// "name: value; ..." -> map, later names winning.
Stil declaratii(QStringView corp);
void declaratii(QStringView corp, Stil& r); // into r, over what it holds
[[noreturn]] void nu_e_numar(QStringView t);
[[noreturn]] void prea_putine(QStringView t);

} // namespace import_vector::intern
