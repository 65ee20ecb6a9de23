#pragma once

// Helpers shared by the source files of the operations engine.

#include "operatii/operatii.h"

#include <cmath>
#include <numbers>
#include <optional>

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

// `_polilinie` of a closed outline drawn from an area: a rectangle also
// where its corners stand on one within the chords' tolerance (and the
// 0.001 of its size a drawing's reader allows) and the areas agree.
model::FormaPtr polilinie_din_arie(const Varfuri& varfuri, const std::vector<Varfuri>& inele,
                                   const model::Forma* sablon);

// The polyline record over the box of the vertex list and its holes, never a
// rectangle record.
model::FormaPtr polilinie_pe_cutie(const Varfuri& varfuri, bool inchis,
                                   const std::vector<Varfuri>& inele, const model::Forma* sablon);

// A corner moved to where its curves cross, and by how much.
struct Mutare {
    Punct2 unde;
    double cat;
};

// How a record that is not sound is rebuilt again.
struct Reguli {
    // An arc past 270 degrees is two: the 4-decimal texts of a longer arc
    // on a short chord fix its circle only loosely (a disc of r 5.594 read
    // back as r 5.603).
    bool in_doua = false;
    // And a chord is a circle's only with both ends on the band of its own
    // chords, an arc only where it bows as its chords do, and a chord
    // turning against its run stays straight.
    bool prudent = false;
    // One flag per point: a vertex stays there, no arc runs over it and the
    // clean-up drops none.
    const std::vector<char>* fixe = nullptr;
    // One flag per segment (from the point of the same place): kept straight.
    const std::vector<char>* drepte = nullptr;
    // Where runs meet, the corner moved to where their curves cross, except
    // at the points flagged in `nemiscate` (where rings touch); each move
    // told here.
    bool la_intersectii = false;
    const std::vector<char>* nemiscate = nullptr;
    std::vector<Mutare>* mutari = nullptr;
};
// The vertices of a rebuilt ring `v`, each with the circle of the arc it
// starts (null: straight), its keep flag and the index of the point of the
// chain `pts` it stands on (none flagged in `nemiscate` moves), where an arc
// meets another arc
// or a straight side, or another arc past a short straight horn, moved to
// where they cross or touch; none by more than half a millimetre.
void la_intersectii(Varfuri& v, std::vector<const Cerc*>& cerc, std::vector<char>& fixe,
                    const Puncte& pts, const std::vector<std::size_t>& idx, bool inchis,
                    const std::vector<char>* nemiscate, std::vector<Mutare>* mutari);
Varfuri reconstruieste(const Puncte& pts, bool inchis, const IndexCercuri& cercuri_cunoscute,
                       const Reguli& reguli);

// A record's rings read back as the pass reads them: texts parsed, placed
// and stretched by its box fields; outline first.
std::vector<Varfuri> citeste_inele(const model::Forma& f);

// Whether rings make a sound record (`_inele_valide`), and where not: some
// points of the faults, when known. GEOS failing on the rings is a fault.
struct Verdict {
    bool sanatos = true;
    std::vector<Punct2> unde;
    // Sound but for straying from its area; and (`aria`) only for the
    // area standing off it, at `unde`.
    bool doar_departe = false;
    bool aria = false;
};
Verdict verifica_inele(const Puncte& contur, const std::vector<Puncte>& gauri);
// What else a record must hold beside sound rings.
struct Cerere {
    // The rings of the area it was drawn from: it stays within `abatere` of
    // them, and they of it.
    const std::vector<Puncte>* arie = nullptr;
    double abatere = TOL_CERC;
    // Its rings as rebuilt, before they became texts: read back, its vertices
    // and the middles of its arcs stay within 0.001 of them, and of what the
    // texts' rounding of bulges moves.
    const std::vector<Varfuri>* scrise = nullptr;
    // Corners moved to where their curves cross: within what each moved of
    // it, the record may stand further off the area's chords.
    const std::vector<Mutare>* mutari = nullptr;
    // Its arcs' own curves, flattened far finer, sound as well.
    bool fina = false;
};
// The same for a record read back as the pass reads it.
Verdict verifica_forma(const model::Forma& f, const Cerere& cerere = {});
// How far a record read back, along its arcs, and a polygon's outline
// stand apart at most; infinite where GEOS cannot tell.
double arie_departe(const model::Forma& f, const GEOSGeometry* arie);

// The roads a record drawn from an area takes: the first answer; the first
// answer though it strays, where nothing rebuilt again stays closer; arcs kept
// apart where rings touch; long arcs in two; the careful rules; those kept
// apart near where it failed; straight there; joined parts snapped together
// on the records' grid; joined parts apart; the area's
// own vertices; those snapped to the records' grid; a part thinner than
// that grid, which goes out as the first answer draws it; and records that
// nothing could make sound.
enum class Ocolire {
    prima,
    prima_departe,
    gauri_in,
    atinse,
    in_doua,
    prudente,
    pastrate,
    drepte,
    impreuna,
    despartite,
    brute,
    pe_grila,
    subtiri,
    nesanatoase,
    numar
};
// How many records so far took each, in every thread.
std::size_t ocoliri_facute(Ocolire o);
// Those that lost their arcs: the area's own vertices, on the grid or not.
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
