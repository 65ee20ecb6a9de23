// Pen, node square and arrow: the strokes most icons are made of.

#include "icoane/icoane_intern.h"

#include <cmath>

namespace icoane {

QPen _pen(QColor culoare, double gros, Qt::PenStyle stil) {
    QPen pen(culoare, gros, stil);
    pen.setCapStyle(Qt::RoundCap);
    pen.setJoinStyle(Qt::RoundJoin);
    return pen;
}

void _nod(QPainter& p, double x, double y, double r, QColor culoare) {
    p.setPen(_pen(NEGRU, 0.8));
    perie(p, culoare);
    p.drawRect(QRectF(x - r, y - r, 2 * r, 2 * r));
    fara_perie(p);
}

void _sageata(QPainter& p, QPointF a, QPointF b, double cap, QColor culoare, double gros) {
    p.setPen(_pen(culoare, gros));
    p.drawLine(a, b);
    const QPointF d = b - a;
    double l = std::hypot(d.x(), d.y());
    // A zero-length arrow still gets its (degenerate) head, without dividing by zero.
    if (l == 0) l = 1;
    const QPointF u = d / l;
    const QPointF n(-u.y(), u.x());
    p.setPen(Qt::NoPen);
    perie(p, culoare);
    p.drawPolygon(QPolygonF{b, b - u * cap + n * cap * 0.55, b - u * cap - n * cap * 0.55});
    fara_perie(p);
}

} // namespace icoane
