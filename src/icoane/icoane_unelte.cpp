// Copies along a path, text, dimensions, segment deletion, fill, contour,
// corners, envelope and repetition.

#include "icoane/icoane_intern.h"

namespace icoane::desene {

void pe_cale(const Desen& d) {
    QPainter& p = d.p;
    p.setPen(_pen(GRI, 1.2, Qt::DashLine));
    // The curve is stroked before perie is called, because drawPath also fills an open path with
    // whatever brush is set.
    QPainterPath c(QPointF(2, 20));
    c.cubicTo(6, 2, 16, 26, 22, 5);
    p.drawPath(c);
    p.setPen(_pen(NEGRU, 0.9));
    perie(p, ALBASTRU);
    for (double t : {0.08, 0.37, 0.65, 0.93}) {
        // translate and rotate accumulate, so without save and restore the second square would be
        // placed relative to the first.
        p.save();
        p.translate(c.pointAtPercent(t));
        // Qt turns clockwise and measures the tangent counter-clockwise.
        p.rotate(-c.angleAtPercent(t));
        p.drawRect(QRectF(-2.6, -2.6, 5.2, 5.2));
        p.restore();
    }
    fara_perie(p);
}

void text(const Desen& d) {
    d.p.setFont(font_ui(20, true));
    d.p.setPen(NEGRU);
    d.p.drawText(QRectF(0, 0, 24, 24), Qt::AlignCenter, QStringLiteral("A"));
}

void cota(const Desen& d) {
    QPainter& p = d.p;
    p.setPen(_pen(NEGRU, 1.2));
    p.drawLine(QPointF(3, 20), QPointF(3, 8));
    p.drawLine(QPointF(21, 20), QPointF(21, 8));
    // Both arrows start in the middle and end at 3.5 and 20.5, half a unit inside the extension
    // lines at 3 and 21.
    _sageata(p, {12, 11}, {3.5, 11}, 3.2, NEGRU, 1.2);
    _sageata(p, {12, 11}, {20.5, 11}, 3.2, NEGRU, 1.2);
    p.setPen(_pen(NEGRU, 1.2));
    p.setFont(font_ui(7, false));
    p.drawText(QRectF(4, 2, 16, 7), Qt::AlignCenter, QStringLiteral("120"));
}

void unghi(const Desen& d) {
    QPainter& p = d.p;
    p.setPen(_pen(NEGRU, 1.2));
    p.drawLine(QPointF(3, 21), QPointF(21, 21));
    p.drawLine(QPointF(3, 21), QPointF(17, 5));
    // The box is centred on the corner (3, 21) with radius 10; 784 / 16 = 49 degrees ends the arc
    // at the slanted line, which rises 16 over 14, about 48.8 degrees.
    p.drawArc(QRectF(-7, 11, 20, 20), 0, 784); // sixteenths of a degree
    p.setFont(font_ui(7, false));
    p.drawText(QRectF(11, 11, 12, 8), Qt::AlignCenter, QStringLiteral("45\u00b0"));
}

void sterge_segment(const Desen& d) {
    QPainter& p = d.p;
    p.setPen(_pen(NEGRU, 1.6));
    p.drawLine(QPointF(3, 12), QPointF(8, 12));
    p.drawLine(QPointF(16, 12), QPointF(21, 12));
    p.drawLine(QPointF(8, 4), QPointF(8, 20));
    p.drawLine(QPointF(16, 4), QPointF(16, 20));
    p.setPen(_pen(ROSU, 1.6, Qt::DotLine));
    // The dotted piece spans exactly the gap from 8 to 16 that the two black halves leave.
    p.drawLine(QPointF(8, 12), QPointF(16, 12));
    p.setPen(_pen(ROSU, 1.6));
    p.drawLine(QPointF(10, 15), QPointF(14, 19));
    p.drawLine(QPointF(14, 15), QPointF(10, 19));
}

void umplere(const Desen& d) {
    QPainter& p = d.p;
    QPainterPath c1, c2;
    c1.addEllipse(QRectF(2, 4, 14, 14));
    c2.addEllipse(QRectF(8, 6, 14, 14));
    p.setPen(Qt::NoPen);
    perie(p, ALBASTRU);
    // The shared area is filled first, without a pen, so that the two full outlines lie on top of
    // its edge.
    p.drawPath(c1.intersected(c2));
    fara_perie(p);
    p.setPen(_pen(NEGRU, 1.2));
    p.drawPath(c1);
    p.drawPath(c2);
}

void contur(const Desen& d) {
    QPainter& p = d.p;
    p.setPen(_pen(NEGRU, 1.6));
    p.drawRoundedRect(QRectF(8, 8, 8, 8), 1, 1);
    p.setPen(_pen(ALBASTRU, 1.3));
    // Each outline steps out 3 units per side, 8 to 5 to 2, and its corner radius grows with it, 1
    // to 3 to 5.
    p.drawRoundedRect(QRectF(5, 5, 14, 14), 3, 3);
    p.drawRoundedRect(QRectF(2, 2, 20, 20), 5, 5);
}

void colturi(const Desen& d) {
    QPainter& p = d.p;
    p.setPen(_pen(NEGRU, 1.6));
    QPainterPath c(QPointF(3, 21));
    c.lineTo(3, 11);
    // Angles run counter-clockwise from three o'clock: 180 is (3, 11) on the circle around (11,
    // 11), and -90 sweeps clockwise to (11, 3), so the arc meets both straight lines.
    c.arcTo(QRectF(3, 3, 16, 16), 180, -90);
    c.lineTo(21, 3);
    p.drawPath(c);
    p.setPen(_pen(ALBASTRU, 1.2, Qt::DashLine));
    p.drawLine(QPointF(3, 11), QPointF(3, 3));
    p.drawLine(QPointF(3, 3), QPointF(11, 3));
    _nod(p, 3, 11);
    _nod(p, 11, 3);
}

void envelope(const Desen& d) {
    QPainter& p = d.p;
    p.setPen(_pen(PORTOCALIU, 1.0, Qt::DashLine));
    QPainterPath c(QPointF(3, 7));
    c.quadTo(12, -1, 21, 7);
    c.lineTo(21, 21);
    c.quadTo(12, 15, 3, 21);
    c.closeSubpath();
    p.drawPath(c);
    p.setPen(_pen(NEGRU, 1.6));
    p.drawLine(QPointF(8, 8), QPointF(8, 17));
    p.drawLine(QPointF(16, 8), QPointF(16, 17));
    // The last point sits on top of the upper curve: halfway along, y = 7/4 - 1/2 + 7/4 = 3 at x =
    // 12.
    for (const QPointF q :
         {QPointF(3, 7), QPointF(21, 7), QPointF(21, 21), QPointF(3, 21), QPointF(12, 3)})
        _nod(p, q.x(), q.y(), 1.8);
}

void repetare(const Desen& d) {
    QPainter& p = d.p;
    p.setPen(_pen(NEGRU, 1.2));
    int i = 0;
    for (double x : {3.0, 9.0, 15.0}) {
        perie(p, i == 0 ? ALBASTRU : ALBASTRU_PAL);
        // y falls by 5 per copy, 15, 10, 5, while x moves by the full width of 6, so the squares
        // climb to the right.
        p.drawRect(QRectF(x, 15 - 5 * i, 6, 6));
        ++i;
    }
    fara_perie(p);
    _sageata(p, {5, 22}, {21, 22}, 2.5, PORTOCALIU, 1.4);
}

} // namespace icoane::desene
