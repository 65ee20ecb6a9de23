// The snap marker: a glyph telling the kind of the snapped point and a label
// naming it, in widget pixels whatever the zoom.

#include "limbi/limbi.h"
#include "plansa/plansa.h"

#include <QFont>
#include <QFontMetrics>
#include <QPainter>
#include <QPen>
#include <QPolygonF>

namespace plansa {

// Draws the marker of the current snap in two steps, the glyph chosen by its kind and then a label
// on a pale box beside it; without a snap it draws nothing. The point is converted to widget
// pixels once, and the glyph helpers take offsets from it with y pointing down, so a negative y is
// above the point. The brush is left empty at the end, while the pen and the font stay changed.
void Plansa::_semn_prindere(QPainter& p) {
    if (!_prins) return;
    const Prins& s = *_prins;
    const QPointF q = la_ecran(s.x, s.y);
    const double r = 5;
    p.setPen(QPen(CULOARE_PRINDERE, 1.6));
    p.setBrush(Qt::NoBrush);
    const auto linie = [&](double x1, double y1, double x2, double y2) {
        p.drawLine(q + QPointF(x1, y1), q + QPointF(x2, y2));
    };
    const auto poligon = [&](std::initializer_list<QPointF> v) {
        QPolygonF pol;
        for (const QPointF& o : v)
            pol << q + o;
        p.drawPolygon(pol);
    };
    if (s.fel == u"nod") {
        p.drawRect(QRectF(q.x() - r, q.y() - r, 2 * r, 2 * r));
    } else if (s.fel == u"mijloc") {
        poligon({{0, -(r + 1)}, {r + 1, r}, {-(r + 1), r}});
    } else if (s.fel == u"centru") {
        p.drawEllipse(q, r, r);
        linie(-(r + 3), 0, r + 3, 0);
        linie(0, -(r + 3), 0, r + 3);
    } else if (s.fel == u"quadrant") {
        poligon({{0, -(r + 1)}, {r + 1, 0}, {0, r + 1}, {-(r + 1), 0}});
    } else if (s.fel == u"intersectie") {
        linie(-r, -r, r, r);
        linie(-r, r, r, -r);
    } else if (s.fel == u"perpendicular") {
        linie(-r, r, r, r);
        linie(0, r, 0, -r);
    } else if (s.fel == u"tangent") {
        p.drawEllipse(q + QPointF(0, 2), r - 1, r - 1);
        linie(-(r + 2), -(r - 1), r + 2, -(r - 1));
    } else {
        // Kinds without a glyph of their own, such as "pe_obiect" and "grila", end here as an
        // hourglass: two bars joined by the diagonals.
        linie(-r, -r, r, -r);
        linie(-r, r, r, r);
        linie(-r, -r, r, r);
        linie(-r, r, r, -r);
    }

    QString text = PRINDERI().valoare(s.fel, s.fel).toLower();
    // The suffix needs all three: linking switched on, a point that can be linked to, and a tool
    // other than selection.
    if (leaga && s.legatura && unealta != SELECTIE) text += limbi::tr(" - links");
    QFont font;
    font.setPointSize(8);
    p.setFont(font);
    const QFontMetrics fm = p.fontMetrics();
    const QRectF cutie(q.x() + 10, q.y() + 8, fm.horizontalAdvance(text) + 8, fm.height() + 2);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 255, 255, 220));
    p.drawRect(cutie);
    p.setPen(CULOARE_PRINDERE);
    p.drawText(cutie, Qt::AlignCenter, text);
    p.setBrush(Qt::NoBrush);
}

} // namespace plansa
