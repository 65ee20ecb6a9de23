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
// A whole decimal text as a finite double; else EroareSvg, or EroareNefinit
// past a double's range.
double finit(QStringView t);
// The white space of SVG's grammar.
bool spatiu(QChar c);
// "name: value; ..." -> map, later names winning.
Stil declaratii(QStringView corp);
void declaratii(QStringView corp, Stil& r); // into r, over what it holds
[[noreturn]] void nu_e_numar(QStringView t);
[[noreturn]] void prea_putine(QStringView t);
[[noreturn]] void nefinit(QStringView t);

} // namespace import_vector::intern
