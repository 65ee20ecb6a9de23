// Import and export, undo and redo, zoom to all, snapping, tables, variables,
// and the layers, grid and objects panels.

#include "icoane/icoane_intern.h"

namespace icoane::desene {

namespace {
constexpr QColor LINII_GRILA{0x9a, 0xa3, 0xad};
} // namespace

void importa(const Desen& d) {
    QPainter& p = d.p;
    p.setPen(_pen(NEGRU, 1.5));
    p.drawPolyline(QPolygonF{{3, 14}, {3, 21}, {21, 21}, {21, 14}});
    // Any other name gets the outward arrow: the same shaft with its ends swapped, in orange.
    if (d.nume == u"importa") {
        _sageata(p, {12, 2}, {12, 17}, 4, ALBASTRU, 2);
    } else {
        _sageata(p, {12, 17}, {12, 2}, 4, PORTOCALIU, 2);
    }
}

void anuleaza(const Desen& d) {
    QPainter& p = d.p;
    // The save and restore pair keeps the mirroring for reface, and the pen, from reaching later
    // drawing on this painter.
    p.save();
    if (d.nume == u"reface") {
        // Mirrored left to right: (x, y) lands at (24 - x, y).
        p.translate(24, 0);
        p.scale(-1, 1);
    }
    p.setPen(_pen(NEGRU, 1.8));
    QPainterPath c(QPointF(6, 9));
    c.cubicTo(14, 4, 22, 9, 19, 19);
    p.drawPath(c);
    // The arrow ends near the curve's start at (6, 9), so its head sits on the tail of the curve
    // and has to move with it.
    _sageata(p, {10, 7.2}, {5, 9.5}, 4, NEGRU, 1.8);
    p.restore();
}

void tot(const Desen& d) {
    QPainter& p = d.p;
    p.setPen(_pen(NEGRU, 1.8));
    p.drawEllipse(QRectF(3, 3, 13, 13));
    // The lens has its centre at (9.5, 9.5) and a radius of 6.5, so its rim crosses the diagonal
    // at about 14.1. The handle starts just beyond it.
    p.drawLine(QPointF(14.5, 14.5), QPointF(21, 21));
    p.setPen(_pen(ALBASTRU, 1.2));
    p.drawRect(QRectF(6.5, 6.5, 6, 6));
}

void prindere(const Desen& d) {
    QPainter& p = d.p;
    p.setPen(_pen(ROSU, 4.0));
    // drawPath would fill even this open path if a brush were set.
    fara_perie(p);
    QPainterPath c(QPointF(6, 4));
    c.lineTo(6, 12);
    // Qt counts angles counter-clockwise, so the sweep starts at (6, 12), passes the bottom at
    // (12, 18) and ends at (18, 12), where the right leg begins.
    c.arcTo(QRectF(6, 6, 12, 12), 180, 180);
    c.lineTo(18, 4);
    p.drawPath(c);
    p.setPen(_pen(OTEL, 4.0, Qt::SolidLine));
    // The poles use the same width of 4 and run to y = 5, past the red ends at 4, so they must be
    // drawn last to cover the tips.
    p.drawLine(QPointF(6, 2.5), QPointF(6, 5));
    p.drawLine(QPointF(18, 2.5), QPointF(18, 5));
}

void tabel(const Desen& d) {
    QPainter& p = d.p;
    p.setPen(Qt::NoPen);
    perie(p, ALBASTRU);
    p.drawRect(QRectF(3, 4, 18, 4.5));
    perie(p, ALB);
    p.drawRect(QRectF(3, 8.5, 18, 11.5));
    p.setPen(_pen(NEGRU, 1.1));
    // With the white brush still set, the frame below would paint over the blue header.
    fara_perie(p);
    p.drawRect(QRectF(3, 4, 18, 16));
    // The first line lies on the seam between header and body at 8.5; the others split the body
    // into nearly equal rows.
    for (double y : {8.5, 12.3, 16.1})
        p.drawLine(QPointF(3, y), QPointF(21, y));
    p.drawLine(QPointF(9, 4), QPointF(9, 20));
    p.drawLine(QPointF(15, 4), QPointF(15, 20));
}

void variabile(const Desen& d) {
    // The pixel size is in the painter's own units, so the text scales with the 24 unit square it
    // is centred in.
    d.p.setFont(font_eticheta(QStringLiteral("Cambria"), 15, false, true));
    d.p.setPen(NEGRU);
    d.p.drawText(QRectF(0, 0, 24, 24), Qt::AlignCenter, QStringLiteral("x="));
}

void layere(const Desen& d) {
    QPainter& p = d.p;
    // Bottom up, each covering the one below.
    const QColor culori[] = {ALBASTRU_PAL, ALBASTRU, ALB};
    for (int i = 0; i < 3; ++i) {
        // The tops are at 12, 8 and 4, and each plate is 10 high, so neighbours overlap and the
        // order of drawing shows.
        const double y = 12 - 4 * i;
        p.setPen(_pen(NEGRU, 1.1));
        perie(p, culori[i]);
        p.drawPolygon(QPolygonF{{12, y}, {22, y + 5}, {12, y + 10}, {2, y + 5}});
    }
}

void grila(const Desen& d) {
    QPainter& p = d.p;
    p.setPen(_pen(LINII_GRILA, 1.0));
    for (double v : {6.0, 12.0, 18.0}) {
        p.drawLine(QPointF(v, 2), QPointF(v, 22));
        p.drawLine(QPointF(2, v), QPointF(22, v));
    }
    p.setPen(Qt::NoPen);
    perie(p, ALBASTRU);
    // The dot covers the middle crossing of the grid, so it comes after the lines.
    p.drawEllipse(QPointF(12, 12), 2.4, 2.4);
}

void obiecte(const Desen& d) {
    QPainter& p = d.p;
    int i = 0;
    for (double y : {4.0, 10.5, 17.0}) {
        // Only the second row, y = 10.5, is selected. Its band runs from 9 to 15 and is drawn
        // first, to stay behind the box and the line.
        if (i == 1) {
            p.setPen(Qt::NoPen);
            perie(p, ALBASTRU_PAL);
            p.drawRect(QRectF(1.5, y - 1.5, 21, 6)); // the selected row's band
        }
        // Set in every row because the band leaves the painter without a pen.
        p.setPen(_pen(NEGRU, 1.1));
        perie(p, i == 1 ? ALBASTRU : ALB);
        p.drawRect(QRectF(3, y, 3.5, 3.5));
        p.setPen(_pen(NEGRU, 1.4));
        p.drawLine(QPointF(9, y + 1.75), QPointF(21, y + 1.75));
        ++i;
    }
}

} // namespace icoane::desene
