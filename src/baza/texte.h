#pragma once

#include <QString>

namespace texte {

// Number of Unicode code points (a surrogate pair counts once).
qsizetype lungime(const QString& s);

// Code-point order; QString's own operator< compares UTF-16 units, which
// differs from it for characters outside the Basic Multilingual Plane.
int compara(const QString& a, const QString& b);
inline bool mai_mic(const QString& a, const QString& b) { return compara(a, b) < 0; }

} // namespace texte
