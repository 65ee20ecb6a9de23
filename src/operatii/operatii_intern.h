#pragma once

// Helpers shared by the source files of the operations engine.

#include "operatii/operatii.h"

#include <cmath>
#include <numbers>

namespace operatii::intern {

inline constexpr double PI = std::numbers::pi;

inline double radiani(double grade) {
    return grade * (PI / 180.0);
}

// The evaluated fields of a shape of the pass; FormaLipsa when it has none.
const ValoriEvaluate& valori(const calcul::Calcul& calc, const QString& nume);

// A sweep in degrees reduced into (0, 360]: equal angles make a full turn.
double baleiaj(double a1, double a2);

inline bool finit(Punct2 p) {
    return std::isfinite(p.x) && std::isfinite(p.y);
}
bool finite(const Puncte& pts);

// p lies on the chords that flatten c: on the circle or inside it by at
// most their sagitta, TOL_CORDA, give or take rounding.
bool pe_coarde(Punct2 p, const Cerc& c);

// The polyline record over the box of the vertex list and its holes, never a
// rectangle record.
model::FormaPtr polilinie_pe_cutie(const Varfuri& varfuri, bool inchis,
                                   const std::vector<Varfuri>& inele, const model::Forma* sablon);

// `reconstruieste` keeping a vertex at every point whose flag in `fixe` (one
// per point) is set: no arc runs over it and the clean-up drops none; and
// the segments flagged in `drepte` (from the point of the same place) kept
// straight.
Varfuri reconstruieste(const Puncte& pts, bool inchis, const IndexCercuri& cercuri_cunoscute,
                       const std::vector<char>& fixe, const std::vector<char>& drepte = {});

// A record's rings read back as the pass reads them: texts parsed, placed
// and stretched by its box fields; outline first.
std::vector<Varfuri> citeste_inele(const model::Forma& f);

// How many records so far fell back to the area's own vertices, in every
// thread: the last resort, which loses the arcs.
std::size_t refaceri_brute();

// The grid of a record's 4-decimal texts.
inline constexpr double GRILA = 1e-4;

// GEOS's overlays; where GEOS cannot node the inputs, the same on a grid
// far finer than the records' texts, then coarser up to theirs.
geos::Geometrie uniune_sigura(const std::vector<const GEOSGeometry*>& g);
geos::Geometrie diferenta_sigura(const GEOSGeometry* a, const GEOSGeometry* b);
geos::Geometrie intersectie_sigura(const GEOSGeometry* a, const GEOSGeometry* b);
geos::Geometrie diferenta_simetrica_sigura(const GEOSGeometry* a, const GEOSGeometry* b);

// Runs `f`; a failed GEOS call becomes the engine's refusal with GEOS's text.
template <typename F> auto cu_geos(F&& f) -> decltype(f()) {
    try {
        return f();
    } catch (const geos::EroareGeos& e) {
        throw EroareArgument(e.mesaj());
    }
}

} // namespace operatii::intern
