#pragma once

// The optional native acceleration library. It is looked for once per run,
// by name on the library search path; every caller keeps a built-in routine
// of its own and uses it when the library or the routine is missing.

#include <QFunctionPointer>

namespace kestravon {

// The name the library is loaded by (platform prefix and suffix are added).
inline constexpr const char* NUME = "kestravon";

// True when the library was loaded. The attempt is made on the first call
// (of this or of `functie`) and its result kept for the whole run.
bool disponibila();

// The exported routine `nume`, or null when the library or the routine is missing.
QFunctionPointer functie(const char* nume);

// The same, cast to the routine's signature, e.g. `functie<int(double)>("f")`.
template <typename Semnatura> Semnatura* functie(const char* nume) {
    return reinterpret_cast<Semnatura*>(functie(nume));
}

} // namespace kestravon
