#pragma once

// Plane transformations of the drawing: rigid affine matrices, and the
// transformation of one shape record that keeps it parametric where its kind
// allows.

#include "baza/tipuri.h"
#include "geometrie/generatoare.h"
#include "model/model.h"

#include <QString>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

namespace transformari {

// Maps (x, y) to (a x + b y + e, c x + d y + f). Not the import matrix of the
// vector readers, whose six numbers come in another order.
struct Matrice {
    double a = 1.0;
    double b = 0.0;
    double c = 0.0;
    double d = 1.0;
    double e = 0.0;
    double f = 0.0;
    bool operator==(const Matrice&) const = default;
};

inline constexpr Matrice IDENTITATE{1.0, 0.0, 0.0, 1.0, 0.0, 0.0};

// The matrix that applies q first, then p.
Matrice compune(const Matrice& p, const Matrice& q);
std::pair<double, double> aplica(const Matrice& m, double x, double y);
Matrice translatie(double dx, double dy);
// Counter-clockwise by `unghi` degrees about (cx, cy).
Matrice rotatie(double unghi, double cx, double cy);
// About the vertical line x = cx when `orizontal`, else the horizontal y = cy.
Matrice oglinda(bool orizontal, double cx, double cy);

struct Descompunere {
    bool oglindita = false;
    double unghi = 0.0;
};
// A mirrored matrix reads as x -> -x followed by a turn of `unghi` degrees,
// in [-180, 180]; the translation and any scale are ignored.
Descompunere descompune(const Matrice& m);

bool e_identitate(const Matrice& m, double tol = 1e-9);

// Whole quarter turns 0..3 of an angle in degrees, nothing when it is none.
// A non-finite angle raises `formule::EroareFormula`.
std::optional<int> multiplu_90(double unghi);

// A translated one-line description ("move 20, -20", "mirror, rotate 30 degrees").
QString descriere(const Matrice& m);

// ---------------------------------------------------------------------------
// Transforming one shape record

// The point map of a transform: (x, y) to the mapped point.
using HartaPunct = std::function<std::pair<double, double>(double, double)>;
using generatoare::Varfuri;

// A generated shape turned by `unghi` stays generated: its `rot` gains the
// angle and its box follows the mapped generator origin. False when the
// shape cannot stay generated (its generator refuses its values, or its size
// fields do not match its outline); `f` is then untouched.
bool _roteste_generata(model::Forma& f, const ValoriEvaluate& val, double unghi,
                       const HartaPunct& r);

// A new polyline record from already transformed vertices (drawing
// coordinates), its box corner as `x`, `y`; keeps the name, layer, style and
// multiplication fields of `f`.
model::FormaPtr _polilinie_din(const model::Forma& f, const Varfuri& vf, bool inchisa,
                               const std::vector<Varfuri>& inele);

// Rewrites a dimension's points, offset and orientation in place.
void _roteste_cota(model::Forma& f, const ValoriEvaluate& val, const HartaPunct& r, double unghi,
                   bool oglindita = false);

// The record `d` (file form) transformed by `m`: a record of its own that
// keeps formulas where its kind can express the transform. `puncte` and
// `inele` are the evaluated points and rings (x, y relative to the shape's
// origin), read for polylines only.
model::FormaPtr transforma_forma(const model::Json& d, const ValoriEvaluate& val,
                                 const Varfuri& puncte, const std::vector<Varfuri>& inele,
                                 const Matrice& m);

// The record turned by `unghi` degrees counter-clockwise about (cx, cy); a
// whole number of full turns gives it back unchanged, locked distances kept.
model::FormaPtr roteste_forma(const model::Json& d, const ValoriEvaluate& val,
                              const Varfuri& puncte, const std::vector<Varfuri>& inele,
                              double unghi, double cx, double cy);

} // namespace transformari
