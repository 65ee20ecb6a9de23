#pragma once

// Plane transformations of the drawing: rigid affine matrices, and the
// transformation of one shape record that keeps it parametric where its kind
// allows.

#include <QString>
#include <optional>
#include <utility>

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

} // namespace transformari
