// Nesting, CAM and the assistant; the shaping commands over the two squares;
// mirror and rotate.

#include "icoane/icoane_intern.h"

namespace icoane::desene {

// Paints one icon per function through the painter in d, at fixed coordinates between 2 and 22.
// The commands from weld to margine work on the two paths d.a and d.b instead: they combine them
// with QPainterPath's set operations and hand the result to _booleana, except margine, which
// strokes it itself. Pen and brush stay set in the painter from one shape to the next, so the
// order of calls matters: a later shape covers an earlier one and takes the brush that was set
// last.
void nesting(const Desen& d) {
    QPainter& p = d.p;
    p.setPen(_pen(NEGRU, 1.4));
    p.drawRect(QRectF(2.5, 4.5, 19, 15)); // the sheet: no brush yet, an outline
    p.setPen(_pen(NEGRU, 1.0));
    perie(p, ALBASTRU);
    p.drawRect(QRectF(4.5, 6.5, 8, 6));
    perie(p, ALBASTRU_PAL);
    p.drawRect(QRectF(14, 6.5, 5.5, 11));
    p.drawPolygon(QPolygonF{{4.5, 14}, {12, 14}, {12, 17.5}, {4.5, 17.5}});
}

void cam(const Desen& d) {
    QPainter& p = d.p;
    p.setPen(_pen(NEGRU, 1.2));
    perie(p, ALBASTRU_PAL);
    p.drawRect(QRectF(2.5, 15.5, 19, 5));
    perie(p, ALBASTRU);
    p.drawRect(QRectF(10, 2.5, 4, 5));
    fara_perie(p);
    p.drawPolyline(QPolygonF{{10.5, 7.5}, {13.5, 9.5}, {10.5, 11.5}, {13.5, 13.5}});
    p.setPen(_pen(NEGRU, 1.6));
    p.drawPolyline(QPolygonF{{4.5, 18}, {9, 18}, {12, 16.8}});
}

void ai(const Desen& d) {
    QPainter& p = d.p;
    p.setPen(_pen(NEGRU, 1.4));
    perie(p, ALBASTRU_PAL);
    QPainterPath bula;
    bula.addRoundedRect(QRectF(2.5, 3.5, 19, 13), 3.5, 3.5);
    // The tail starts and ends on the bottom edge of the box, y = 3.5 + 13 = 16.5, so the two
    // shapes meet without a gap.
    bula.moveTo(6, 16.5);
    bula.lineTo(5, 21);
    bula.lineTo(10.5, 16.5);
    p.drawPath(bula.simplified()); // bubble and tail as one outline
    p.setPen(Qt::NoPen);
    perie(p, ALBASTRU);
    // A four-pointed star around (12, 10): the tips lie 4.5 units out, the inner corners 1.2 units
    // away on both axes.
    QPainterPath scanteie(QPointF(12, 5.5));
    for (const QPointF q :
         {QPointF(13.2, 8.8), QPointF(16.5, 10), QPointF(13.2, 11.2), QPointF(12, 14.5),
          QPointF(10.8, 11.2), QPointF(7.5, 10), QPointF(10.8, 8.8)})
        scanteie.lineTo(q);
    scanteie.closeSubpath();
    p.drawPath(scanteie);
}

void uneste(const Desen& d) {
    QPainter& p = d.p;
    p.setPen(_pen(NEGRU, 1.6));
    QPainterPath st(QPointF(3, 19));
    st.quadTo(4, 6, 12, 8);
    // Both curves run along (8, 2) at the shared point (12, 8), so the join has no kink.
    QPainterPath dr(QPointF(12, 8));
    dr.quadTo(20, 10, 21, 3);
    p.drawPath(st);
    p.drawPath(dr);
    _nod(p, 12, 8, 2.6);
}

void weld(const Desen& d) {
    const QPainterPath u = d.a.united(d.b);
    _booleana(d.p, u, {.contur_a = false, .contur_b = false});
    d.p.setPen(_pen(NEGRU, 1.2));
    d.p.drawPath(u);
}

void trim(const Desen& d) {
    _booleana(d.p, d.a.subtracted(d.b));
}

void intersect(const Desen& d) {
    _booleana(d.p, d.a.intersected(d.b), {.umplere = ALBASTRU});
}

void simplify(const Desen& d) {
    // The rest of a goes down first, without a pen, so that what _booleana draws for b lies over
    // it.
    d.p.setPen(Qt::NoPen);
    perie(d.p, ALBASTRU_PAL);
    d.p.drawPath(d.a.subtracted(d.b));
    _booleana(d.p, d.b);
}

void fata(const Desen& d) {
    _booleana(d.p, d.b.subtracted(d.a), {.contur_a = false});
    d.p.setPen(_pen(GRI, 1.2, Qt::DashLine));
    d.p.drawPath(d.a);
}

void spate(const Desen& d) {
    _booleana(d.p, d.a.subtracted(d.b), {.b_sters = true});
}

void margine(const Desen& d) {
    QPainter& p = d.p;
    p.setPen(_pen(NEGRU, 0.9));
    p.drawPath(d.a);
    p.drawPath(d.b);
    // The thick blue line goes last and hides the thin black one along the union; the edges inside
    // the other shape stay thin.
    p.setPen(_pen(ALBASTRU, 2.0));
    p.drawPath(d.a.united(d.b));
}

void combina(const Desen& d) {
    QPainter& p = d.p;
    p.setPen(_pen(NEGRU, 1.2));
    perie(p, ALBASTRU);
    QPainterPath c;
    // A point in the inner square lies inside both rectangles, an even count, so it stays a hole.
    // With WindingFill the two rectangles, which run the same way, would fill solid.
    c.setFillRule(Qt::OddEvenFill);
    c.addRect(QRectF(3, 3, 18, 18));
    c.addRect(QRectF(8, 8, 8, 8));
    p.drawPath(c);
}

void separa(const Desen& d) {
    QPainter& p = d.p;
    p.setPen(_pen(NEGRU, 1.2));
    perie(p, ALBASTRU);
    p.drawRect(QRectF(2, 2, 9, 9));
    p.drawRect(QRectF(13, 13, 9, 9));
    fara_perie(p);
    _sageata(p, {12, 12}, {19, 5}, 2.6, PORTOCALIU, 1.4);
    _sageata(p, {12, 12}, {5, 19}, 2.6, PORTOCALIU, 1.4);
}

void ogl_h(const Desen& d) {
    QPainter& p = d.p;
    p.setPen(_pen(GRI, 1.0, Qt::DashLine));
    p.drawLine(QPointF(12, 2), QPointF(12, 22));
    p.setPen(_pen(NEGRU, 1.2));
    perie(p, ALBASTRU);
    p.drawPolygon(QPolygonF{{3, 19}, {10, 19}, {10, 6}});
    perie(p, ALB);
    // The first triangle mirrored about x = 12, each x becoming 24 - x: 3 gives 21 and 10 gives
    // 14.
    p.drawPolygon(QPolygonF{{21, 19}, {14, 19}, {14, 6}});
}

void ogl_v(const Desen& d) {
    QPainter& p = d.p;
    p.setPen(_pen(GRI, 1.0, Qt::DashLine));
    p.drawLine(QPointF(2, 12), QPointF(22, 12));
    p.setPen(_pen(NEGRU, 1.2));
    perie(p, ALBASTRU);
    p.drawPolygon(QPolygonF{{5, 3}, {5, 10}, {18, 10}});
    perie(p, ALB);
    p.drawPolygon(QPolygonF{{5, 21}, {5, 14}, {18, 14}});
}

void rot(const Desen& d) {
    QPainter& p = d.p;
    p.setPen(_pen(NEGRU, 1.6));
    const QRectF cerc(4, 4, 16, 16);
    QPainterPath c;
    // Without arcMoveTo the path would begin with a line from (0, 0). The arc runs
    // counterclockwise from the top to the right side, leaving the upper right quarter open.
    c.arcMoveTo(cerc, 90);
    c.arcTo(cerc, 90, 270);
    p.drawPath(c);
    _sageata(p, {9, 4.2}, {13, 4}, 3.2, NEGRU, 1.6);
    p.setPen(_pen(NEGRU, 1.6)); // the arrow leaves no pen, and the label needs one
    p.setFont(font_ui(7, true));
    p.drawText(cerc, Qt::AlignCenter, QStringLiteral("90"));
}

} // namespace icoane::desene
