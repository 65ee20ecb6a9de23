#include "transformari/transformari.h"

#include "baza/numere.h"
#include "formule/formule.h"
#include "limbi/limbi.h"

#include <cmath>
#include <numbers>

namespace transformari {

namespace {

constexpr double PI = std::numbers::pi;

double radiani(double grade) {
    return grade * (PI / 180.0);
}
double grade(double radiani) {
    return radiani * (180.0 / PI);
}

} // namespace

Matrice compune(const Matrice& p, const Matrice& q) {
    return {p.a * q.a + p.b * q.c, p.a * q.b + p.b * q.d,       p.c * q.a + p.d * q.c,
            p.c * q.b + p.d * q.d, p.a * q.e + p.b * q.f + p.e, p.c * q.e + p.d * q.f + p.f};
}

std::pair<double, double> aplica(const Matrice& m, double x, double y) {
    return {m.a * x + m.b * y + m.e, m.c * x + m.d * y + m.f};
}

Matrice translatie(double dx, double dy) {
    return {1.0, 0.0, 0.0, 1.0, dx, dy};
}

Matrice rotatie(double unghi, double cx, double cy) {
    const double t = radiani(unghi);
    const double co = std::cos(t), si = std::sin(t);
    return {co, -si, si, co, (cx - co * cx) + si * cy, (cy - si * cx) - co * cy};
}

Matrice oglinda(bool orizontal, double cx, double cy) {
    if (orizontal) return {-1.0, 0.0, 0.0, 1.0, 2 * cx, 0.0};
    return {1.0, 0.0, 0.0, -1.0, 0.0, 2 * cy};
}

Descompunere descompune(const Matrice& m) {
    double a = m.a, c = m.c;
    const bool oglindita = m.a * m.d - m.b * m.c < 0;
    if (oglindita) {
        // Unary minus keeps the sign of zero: the top-bottom mirror must read
        // as a half turn of -180, not +180.
        a = -a;
        c = -c;
    }
    return {oglindita, grade(std::atan2(c, a))};
}

bool e_identitate(const Matrice& m, double tol) {
    const double v[6] = {m.a, m.b, m.c, m.d, m.e, m.f};
    const double id[6] = {1.0, 0.0, 0.0, 1.0, 0.0, 0.0};
    for (int i = 0; i < 6; ++i)
        if (!(std::abs(v[i] - id[i]) < tol)) return false;
    return true;
}

std::optional<int> multiplu_90(double unghi) {
    if (!std::isfinite(unghi))
        throw formule::EroareFormula(limbi::tr("the angle must be a finite number"));
    const double k = unghi / 90.0;
    const double n = numere::rotunjeste_par(k);
    if (!(std::abs(k - n) < 1e-9)) return std::nullopt;
    return static_cast<int>(numere::mod(n, 4.0));
}

QString descriere(const Matrice& m) {
    const auto [oglindita, unghi] = descompune(m);
    QStringList parti;
    if (!oglindita && std::abs(unghi) < 1e-9)
        parti << limbi::tr("move {x}, {y}", {{"x", formule::fmt(m.e)}, {"y", formule::fmt(m.f)}});
    if (oglindita) parti << limbi::tr("mirror");
    if (std::abs(unghi) > 1e-9)
        parti << limbi::tr("rotate {a} degrees", {{"a", formule::fmt(unghi)}});
    const QString text = parti.join(QStringLiteral(", "));
    return text.isEmpty() ? limbi::tr("in place") : text;
}

} // namespace transformari
