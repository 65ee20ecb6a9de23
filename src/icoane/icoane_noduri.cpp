// Node and segment kinds, curve fitting, command search and properties.

#include "icoane/icoane_intern.h"

#include <cmath>
#include <numbers>

namespace icoane::desene {

namespace {
// Draws curve nodes with their handles, kinds of segment, a fitted curve over noisy points, a
// magnifying glass and a set of sliders. nod and seg each serve several icons and choose the shape
// by d.nume, with the last branch taking every name not tested before it. Curves are stroked
// before the node squares, because _nod covers the line beneath it and changes the painter's pen
// and brush.
constexpr QColor LENTILA{0xe8, 0xf0, 0xfd};
} // namespace

void nod(const Desen& d) {
    QPainter& p = d.p;
    QPainterPath c(QPointF(2, 20));
    QPointF m1, m2;
    if (d.nume == u"nod_ascutit") {
        // The curve reaches (12, 12) along (3, 2) and leaves along (3, -2), which makes the
        // corner.
        c.cubicTo(5, 12, 9, 10, 12, 12);
        c.cubicTo(15, 10, 19, 12, 22, 20);
        m1 = {6, 6};
        m2 = {18, 6};
    } else {
        // Smooth: collinear handles 8 and 5 long; symmetric: both 8.
        const bool simetric = d.nume == u"nod_simetric";
        // Control points level with the node, at y = 12, keep the tangent horizontal on both
        // sides. On the right the control point lies 5 units away when symmetric, as on the left,
        // and 3 when smooth.
        c.cubicTo(4, 14, 7, 12, 12, 12);
        c.cubicTo(simetric ? 17 : 15, 12, 20, 14, 22, 20);
        m1 = {4, 12};
        m2 = {simetric ? 20.0 : 17.0, 12};
    }
    p.setPen(_pen(NEGRU, 1.6));
    p.drawPath(c);
    p.setPen(_pen(ALBASTRU, 1.0, Qt::DashLine));
    p.drawLine(m1, QPointF(12, 12));
    p.drawLine(QPointF(12, 12), m2);
    p.setPen(Qt::NoPen);
    perie(p, ALBASTRU);
    for (const QPointF& m : {m1, m2})
        p.drawEllipse(m, 1.8, 1.8);
    _nod(p, 12, 12);
}

void seg(const Desen& d) {
    QPainter& p = d.p;
    p.setPen(_pen(NEGRU, 1.8));
    if (d.nume == u"seg_drept") {
        p.drawLine(QPointF(4, 18), QPointF(20, 6));
    } else if (d.nume == u"seg_arc") {
        // 2880 / 16 = 180 degrees, the upper half of an ellipse centred on (12, 18). Both ends are
        // therefore at y = 18, which is why the right node below moves there from 6.
        p.drawArc(QRectF(4, 6, 16, 24), 0, 2880); // sixteenths of a degree
    } else {
        QPainterPath c(QPointF(4, 18));
        c.cubicTo(8, 2, 16, 26, 20, 6);
        p.drawPath(c);
    }
    _nod(p, 4, 18);
    _nod(p, 20, d.nume == u"seg_arc" ? 18 : 6);
}

void potrivire(const Desen& d) {
    QPainter& p = d.p;
    QPolygonF masurate;
    for (int i = 0; i < 10; ++i) {
        // Alternating offsets instead of random ones give the same picture at each drawing. For i
        // = 4 the point is (11, 17 - 9 - 0.8) = (11, 7.2), close to the fitted curve's peak at
        // (12, 8).
        const double zgomot = i % 2 ? 0.8 : -0.8;
        masurate << QPointF(3 + 2 * i, 17 - 9 * std::sin(i / 8.0 * std::numbers::pi) + zgomot);
    }
    p.setPen(_pen(GRI, 1.0));
    p.drawPolyline(masurate);
    p.setPen(_pen(NEGRU, 1.8));
    QPainterPath c(QPointF(3, 20));
    c.cubicTo(8, 4, 16, 4, 21, 20);
    p.drawPath(c);
    _nod(p, 3, 20);
    _nod(p, 21, 20);
}

void lupa(const Desen& d) {
    QPainter& p = d.p;
    p.setPen(_pen(NEGRU, 1.8));
    perie(p, LENTILA);
    p.drawEllipse(QPointF(10, 10), 6.5, 6.5);
    p.setPen(_pen(NEGRU, 3.0));
    p.drawLine(QPointF(15, 15), QPointF(21, 21));
}

void proprietati(const Desen& d) {
    QPainter& p = d.p;
    p.setPen(_pen(NEGRU, 1.4));
    for (double y : {6.0, 12.0, 18.0})
        p.drawLine(QPointF(3, y), QPointF(21, y));
    perie(p, ALBASTRU);
    for (const QPointF c : {QPointF(8, 6), QPointF(15, 12), QPointF(6, 18)})
        p.drawEllipse(c, 2.4, 2.4);
}

} // namespace icoane::desene
