// The background grid: minor and major lines at steps the zoom alone
// decides, and the two lines through the origin.

#include "baza/numere.h"
#include "plansa/plansa.h"

#include <QPainter>
#include <QPainterPath>
#include <QPen>
#include <cmath>

namespace plansa {

namespace {

// 1, 10, 100... go up by five, 5, 50, 500... by two.
bool incepe_cu_1(double pas) {
    const std::string t = numere::fix(std::floor(pas), 0);
    return !t.empty() && t.front() == '1';
}

// The positions from `de_la` up to `pana_la` every `pas`, by repeated
// addition. Far from the origin an addition may stop changing the value:
// the lines end there instead of never.
template <class F> void linii(double de_la, double pana_la, double pas, F&& f) {
    if (!std::isfinite(de_la) || !std::isfinite(pana_la)) return;
    for (double x = std::floor(de_la / pas) * pas; x <= pana_la;) {
        f(x);
        const double urm = x + pas;
        if (!(urm > x)) break;
        x = urm;
    }
}

} // namespace

void Plansa::_grila(QPainter& p) {
    double pas = 1.0;
    while (pas * z < 12 && std::isfinite(pas))
        pas *= incepe_cu_1(pas) ? 5 : 2;
    if (!std::isfinite(pas)) return;
    const double mare = pas * (incepe_cu_1(pas) ? 5 : 2);
    const std::array<double, 4> zona =
        _zona ? *_zona : std::array<double, 4>{0.0, 0.0, 1.0 * width(), 1.0 * height()};
    // Plain names: clang 14 refuses structured bindings captured by a lambda.
    const double x0 = zona[0], y0 = zona[1], x1 = zona[2], y1 = zona[3];
    const Punct2 stsus = la_lume(QPointF(x0, y0));
    const Punct2 drjos = la_lume(QPointF(x1, y1));
    const auto e_mare = [mare](double v) {
        const double k = v / mare;
        return std::abs(k - std::nearbyint(k)) < 1e-6;
    };

    QPainterPath mici, mari;
    linii(stsus.x, drjos.x, pas, [&](double x) {
        const double q = la_ecran(x, 0).x();
        QPainterPath& c = e_mare(x) ? mari : mici;
        c.moveTo(q, y0);
        c.lineTo(q, y1);
    });
    linii(drjos.y, stsus.y, pas, [&](double y) {
        const double o = la_ecran(0, y).y();
        QPainterPath& c = e_mare(y) ? mari : mici;
        c.moveTo(x0, o);
        c.lineTo(x1, o);
    });
    p.strokePath(mici, QPen(QColor(0xec, 0xec, 0xe6), 1));
    p.strokePath(mari, QPen(QColor(0xd8, 0xd8, 0xd0), 1));

    const QPointF o = la_ecran(0, 0);
    p.setPen(QPen(QColor(0xc9, 0xa0, 0xa0), 1));
    p.drawLine(QPointF(o.x(), y0), QPointF(o.x(), y1));
    p.setPen(QPen(QColor(0xa0, 0xc9, 0xa0), 1));
    p.drawLine(QPointF(x0, o.y()), QPointF(x1, o.y()));
}

} // namespace plansa
