// The side view of a cutting tool, for the tool icons and the CAM tool picture.

#include "icoane/icoane_intern.h"

#include <cmath>
#include <numbers>

namespace icoane {

void _scula(QPainter& p, const QString& tip, const OptiuniScula& o) {
    const double x = o.x, varf = o.varf, r = o.raza;
    const double sus = varf - 8.5; // the body's height below the shank
    p.setPen(_pen(NEGRU, o.contur));
    perie(p, OTEL);
    p.drawRect(QRectF(x - 0.7 * r, 2.5, 1.4 * r, 6));
    perie(p, o.culoare);

    QPainterPath corp;
    if (tip == u"v") {
        // No angle (or 0): a fixed cone; an angle never lifts the cone onto the shank.
        const bool cu_unghi = o.unghi && *o.unghi != 0;
        const double con =
            cu_unghi ? std::min(sus - 1, r / std::tan(*o.unghi / 2 * std::numbers::pi / 180))
                     : sus - 3;
        corp.moveTo(x - r, 8.5);
        corp.lineTo(x + r, 8.5);
        corp.lineTo(x + r, varf - con);
        corp.lineTo(x, varf);
        corp.lineTo(x - r, varf - con);
    } else if (tip == u"sferica") {
        corp.moveTo(x - r, 8.5);
        corp.lineTo(x + r, 8.5);
        corp.lineTo(x + r, varf - r);
        corp.arcTo(QRectF(x - r, varf - 2 * r, 2 * r, 2 * r), 0, -180);
    } else if (tip == u"forma") {
        const double l = r + 1.5;
        corp.moveTo(x - l, 8.5);
        corp.lineTo(x + l, 8.5);
        corp.lineTo(x + l, 11.0);
        corp.cubicTo(x + l, varf - 4, x + 1.5, varf - 5, x + 1.5, varf);
        corp.lineTo(x - 1.5, varf);
        corp.cubicTo(x - 1.5, varf - 5, x - l, varf - 4, x - l, 11.0);
    } else if (tip == u"burghiu") {
        corp.moveTo(x - 0.8 * r, 8.5);
        corp.lineTo(x + 0.8 * r, 8.5);
        corp.lineTo(x + 0.8 * r, varf - 2.5);
        corp.lineTo(x, varf);
        corp.lineTo(x - 0.8 * r, varf - 2.5);
    } else {
        corp.addRect(QRectF(x - r, 8.5, 2 * r, sus));
    }
    corp.closeSubpath();
    p.drawPath(corp);

    if (tip == u"v" || tip == u"forma") return;
    p.setPen(_pen(ALB, 0.8 * o.contur));
    const double lat = tip == u"burghiu" ? 0.8 * r : r;
    for (double y : {11.5, 15.5})
        if (y < varf - 3)
            p.drawLine(QPointF(x - lat + 0.6, y + 1.5), QPointF(x + lat - 0.6, y - 1.0));
}

QPixmap poza_scula(const QString& tip, int latime, int inaltime, const QString& text,
                   std::optional<double> unghi) {
    QPixmap pm(std::max(latime, 0), std::max(inaltime, 0));
    if (pm.isNull()) return pm;
    pm.fill(Qt::transparent);
    const double k = (text.isEmpty() ? inaltime - 4 : inaltime - 22) / 24.0;
    // Too short for the tool: the outline width 1.6 / k has no meaning, so the
    // picture stays empty rather than drawn with an infinite or negative pen.
    if (k <= 0) return pm;
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.save();
    p.translate((latime - 24 * k) / 2, 2);
    p.scale(k, k);
    _scula(
        p, tip,
        {.culoare = tip == u"burghiu" ? PORTOCALIU : ALBASTRU, .contur = 1.6 / k, .unghi = unghi});
    p.restore();
    if (!text.isEmpty()) {
        p.setPen(_pen(NEGRU));
        QFont f;
        f.setPixelSize(13);
        p.setFont(f);
        p.drawText(QRectF(0, inaltime - 20, latime, 20), Qt::AlignCenter, text);
    }
    return pm;
}

} // namespace icoane
