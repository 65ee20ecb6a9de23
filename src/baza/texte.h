#pragma once

#include <QString>

namespace texte {

// Number of Unicode code points (a surrogate pair counts once).
qsizetype lungime(const QString& s);
// The first / last `n` code points (a surrogate pair is never split).
QString primele(const QString& s, qsizetype n);
QString ultimele(const QString& s, qsizetype n);

// Code-point order; QString's own operator< compares UTF-16 units, which
// differs from it for characters outside the Basic Multilingual Plane.
int compara(const QString& a, const QString& b);
inline bool mai_mic(const QString& a, const QString& b) {
    return compara(a, b) < 0;
}

// The file name of a path without its last extension ("a.b.txt" gives
// "a.b"); a name whose only point leads it is kept whole.
QString tulpina(const QString& cale);

// A JSON string literal in the plain-ASCII form of the stored settings: every
// character outside space to tilde as a \u escape (UTF-16 units, as a JSON
// reader pairs them back), the usual short escapes kept.
QString json_text(const QString& s);

} // namespace texte
