// The line and arc elements of read moves.

#include "baza/numere.h"
#include "cam/simulare.h"

#include <cmath>
#include <numbers>

namespace simulare {

namespace {

// Turns a distance travelled along a line or arc into a point. An arc is reduced once, in its
// constructor, to a centre, radius, start angle and sweep, which later calls rely on. The free
// functions pick the alternative an Element holds and forward to it.
constexpr double DOI_PI = 2.0 * std::numbers::pi;

// The reader keeps every coordinate below 1e100, so the squares stay finite.
double dist(double dx, double dy) {
    return std::sqrt(dx * dx + dy * dy);
}
} // namespace

double _Linie::lungime() const {
    return dist(b.x - a.x, b.y - a.y);
}

Punct2 _Linie::punct(double d) const {
    const double l = lungime();
    // Too short to divide by; any distance then gives the start.
    if (l < 1e-12) return a;
    return {a.x + (b.x - a.x) * d / l, a.y + (b.y - a.y) * d / l};
}

_Arc::_Arc(Punct2 a, Punct2 b, Punct2 c_, bool orar_)
    : c(c_), raza(dist(a.x - c_.x, a.y - c_.y)), a0(std::atan2(a.y - c_.y, a.x - c_.x)),
      orar(orar_) {
    // Only the direction of b counts; the radius comes from a.
    const double a1 = std::atan2(b.y - c.y, b.x - c.x);
    double d = orar ? a0 - a1 : a1 - a0;
    d = numere::mod(d, DOI_PI);
    // Coinciding ends mean a full circle, not an empty arc.
    unghi = d > 1e-9 ? d : DOI_PI;
}

Punct2 _Arc::punct(double d) const {
    const double s = orar ? -1.0 : 1.0;
    // Arc length over radius is the angle: 5π at radius 10 turns a quarter.
    const double u = a0 + s * d / std::max(raza, 1e-12);
    return {c.x + raza * std::cos(u), c.y + raza * std::sin(u)};
}

char tip_element(const Element& e) {
    return std::holds_alternative<_Arc>(e) ? _Arc::tip : _Linie::tip;
}

double lungime(const Element& e) {
    if (const auto* l = std::get_if<_Linie>(&e)) return l->lungime();
    if (const auto* a = std::get_if<_Arc>(&e)) return a->lungime();
    return 0.0;
}

std::optional<Punct2> punct(const Element& e, double d) {
    if (const auto* l = std::get_if<_Linie>(&e)) return l->punct(d);
    if (const auto* a = std::get_if<_Arc>(&e)) return a->punct(d);
    // Neither line nor arc: no point, while lungime gives 0.
    return std::nullopt;
}

} // namespace simulare
