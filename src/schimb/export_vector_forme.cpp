// The outline of one calculated shape as a painter path: curves stay exact
// (ellipses and cubic pieces), so every writer and reader flattens them at
// its own precision.

#include "schimb/export_vector.h"

#include "calcul/calcul.h"
#include "operatii/operatii.h"

#include <cmath>
#include <numbers>

namespace export_vector {

std::optional<QPainterPath> _cale_forma(const model::Forma& f, const calcul::Calcul& calc) {
    const calcul::ValoriPtr pv = calc.val.value(f.nume);
    if (!pv) throw operatii::FormaLipsa(f.nume);
    const ValoriEvaluate& v = *pv;
    QPainterPath cale;
    cale.setFillRule(Qt::OddEvenFill);
    if (f.tip == model::DREPTUNGHI) {
        _adauga_varfuri(cale, geometrie::dreptunghi_varfuri(v), true);
    } else if (f.tip == model::CERC) {
        const geometrie::Raze r = geometrie::raze(v);
        const double cx = v.value(QStringLiteral("cx")), cy = v.value(QStringLiteral("cy"));
        cale.addEllipse(QRectF(cx - r.rx, cy - r.ry, 2 * r.rx, 2 * r.ry));
    } else if (f.tip == model::ARC) {
        const geometrie::Raze r = geometrie::raze(v);
        const double cx = v.value(QStringLiteral("cx")), cy = v.value(QStringLiteral("cy"));
        const double a1 = v.value(QStringLiteral("a1"));
        double a2 = v.value(QStringLiteral("a2"));
        // Raised by whole turns at once: adding 360 in a loop never ends where
        // the angles are too large for 360 to change them.
        if (std::isfinite(a1) && std::isfinite(a2) && a2 <= a1) {
            a2 += 360.0 * (std::floor((a1 - a2) / 360.0) + 1);
            if (a2 <= a1) a2 = a1 + 360.0;
        }
        const double t1 = a1 * std::numbers::pi / 180, t2 = a2 * std::numbers::pi / 180;
        cale.moveTo(cx + r.rx * std::cos(t1), cy + r.ry * std::sin(t1));
        _arc(cale, cx, cy, r.rx, r.ry, t1, t2 - t1);
    } else if (f.tip == model::LINIE) {
        cale.moveTo(v.value(QStringLiteral("x1")), v.value(QStringLiteral("y1")));
        cale.lineTo(v.value(QStringLiteral("x2")), v.value(QStringLiteral("y2")));
    } else if (f.tip == model::POLILINIE) {
        const calcul::VarfuriPtr p = calc.puncte.value(f.nume);
        if (p && !p->empty())
            _adauga_varfuri(cale, geometrie::polilinie_varfuri(v, *p, true), f.inchisa);
        if (const calcul::InelePtr inele = calc.inele.value(f.nume))
            for (const geometrie::Varfuri& inel : *inele)
                _adauga_varfuri(cale, geometrie::polilinie_varfuri(v, inel, true), true);
    } else {
        return std::nullopt;
    }
    return cale;
}

} // namespace export_vector
