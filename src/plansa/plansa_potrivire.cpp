// The fit-curves preview: what fitting would make, over the drawing.

#include "plansa/plansa.h"
#include "plansa/plansa_desen_intern.h"

#include <QPainter>

namespace plansa {

void Plansa::_previz_potrivire(QPainter& p) {
    if (previz_potrivire.empty()) return;
    p.save();
    p.setPen(desen::cosmetic(QColor(0xd0, 0x00, 0x6f), 2));
    p.setBrush(Qt::NoBrush);
    for (const geometrie::Contur& c : previz_potrivire)
        if (c.inchisa)
            p.drawPolygon(desen::poligon(c.puncte));
        else
            p.drawPolyline(desen::poligon(c.puncte));
    p.restore();
}

} // namespace plansa
