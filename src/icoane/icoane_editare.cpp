// Convert to curves, locks, add, delete, edit, visibility, message, bulb and
// guided examples.

#include "icoane/icoane_intern.h"

namespace icoane::desene {

namespace {
constexpr QColor CREION{0xf3, 0xc3, 0x5c};
constexpr QColor STICLA{0xff, 0xd5, 0x4f};
constexpr QColor BIFA{0x2e, 0x7d, 0x32};
} // namespace

void curbe(const Desen& d) {
    QPainter& p = d.p;
    p.setPen(_pen(GRI, 1.2, Qt::DashLine));
    p.drawRect(QRectF(3, 3, 12, 12));
    p.setPen(_pen(NEGRU, 1.6));
    QPainterPath c(QPointF(6, 21));
    // The curve starts at (6, 21) and ends at (21, 9); the two node marks repeat these points and
    // must move with them.
    c.cubicTo(10, 8, 16, 22, 21, 9);
    p.drawPath(c);
    _nod(p, 6, 21);
    _nod(p, 21, 9);
}

void lacat(const Desen& d) {
    QPainter& p = d.p;
    // Any name other than lacat draws the open lock.
    const bool inchis = d.nume == u"lacat";
    p.setPen(_pen(NEGRU, 1.8));
    QPainterPath toarta(QPointF(8, 11));
    if (inchis) {
        toarta.lineTo(8, 7.5);
        // The box has its centre at (12, 7.5). A negative sweep runs clockwise from (8, 7.5),
        // where the left leg ends, over the top at (12, 3) to (16, 7.5).
        toarta.arcTo(QRectF(8, 3, 8, 9), 180, -180);
        toarta.lineTo(16, 11);
    } else {
        // Raised by one unit and open on the right: no right leg.
        toarta.lineTo(8, 6.5);
        // Stopping 30 degrees short leaves the end at about (15.5, 4.25), clear of the body.
        toarta.arcTo(QRectF(8, 2, 8, 9), 180, -150);
    }
    p.drawPath(toarta);
    p.setPen(_pen(NEGRU, 1.2));
    perie(p, inchis ? ALBASTRU : ALB);
    // The body comes last so that it covers the feet of the shackle at y = 11.
    p.drawRoundedRect(QRectF(5, 11, 14, 10), 2, 2);
}

void plus(const Desen& d) {
    d.p.setPen(_pen(ALBASTRU, 2.6));
    d.p.drawLine(QPointF(12, 5), QPointF(12, 19));
    d.p.drawLine(QPointF(5, 12), QPointF(19, 12));
}

void sterge(const Desen& d) {
    QPainter& p = d.p;
    p.setPen(_pen(NEGRU, 1.4));
    p.drawLine(QPointF(4, 6), QPointF(20, 6));
    // The lid and its handle are drawn before any brush is set; the white bin then goes over the
    // lower half of the lid line.
    p.drawPolyline(QPolygonF{{9, 6}, {9.5, 3.5}, {14.5, 3.5}, {15, 6}});
    perie(p, ALB);
    p.drawPolygon(QPolygonF{{6, 6}, {18, 6}, {17, 21}, {7, 21}});
    p.setPen(_pen(ROSU, 1.4));
    for (double x : {10.0, 14.0})
        p.drawLine(QPointF(x, 9.5), QPointF(x, 18));
}

void editeaza(const Desen& d) {
    QPainter& p = d.p;
    p.setPen(_pen(NEGRU, 1.2));
    perie(p, CREION);
    // The three parts of the pencil share whole edges: (15.5, 5.5) to (18.5, 8.5) with the blue
    // end and (5, 16) to (8, 19) with the tip. Moving one corner means changing it in both
    // polygons.
    p.drawPolygon(QPolygonF{{5, 16}, {15.5, 5.5}, {18.5, 8.5}, {8, 19}});
    perie(p, ALBASTRU);
    p.drawPolygon(QPolygonF{{15.5, 5.5}, {17, 4}, {20, 7}, {18.5, 8.5}});
    perie(p, NEGRU);
    p.drawPolygon(QPolygonF{{5, 16}, {8, 19}, {4, 20}});
}

void ochi(const Desen& d) {
    QPainter& p = d.p;
    const bool deschis = d.nume == u"ochi";
    p.setPen(_pen(NEGRU, 1.4));
    perie(p, ALB);
    QPainterPath c(QPointF(2, 12));
    // A quadratic curve gets only halfway to its control point, so the lids peak at y = 7 and y =
    // 17. The iris, from 8.4 to 15.6, fits between them.
    c.quadTo(12, 2, 22, 12);
    c.quadTo(12, 22, 2, 12);
    p.drawPath(c);
    perie(p, deschis ? ALBASTRU : GRI);
    p.drawEllipse(QPointF(12, 12), 3.6, 3.6);
    if (!deschis) {
        p.setPen(_pen(ROSU, 2.0));
        // The slash is drawn last so that it crosses both the lids and the grey iris.
        p.drawLine(QPointF(4, 20), QPointF(20, 4));
    }
}

void plic(const Desen& d) {
    QPainter& p = d.p;
    p.setPen(_pen(NEGRU, 1.4));
    perie(p, ALB);
    p.drawRoundedRect(QRectF(2.5, 5, 19, 14), 1.5, 1.5);
    p.setPen(_pen(ALBASTRU, 1.6));
    // The flap is an open line one unit inside the envelope's sides; it takes no fill from the
    // white brush.
    p.drawPolyline(QPolygonF{{3.5, 6.5}, {12, 13}, {20.5, 6.5}});
}

void bec(const Desen& d) {
    QPainter& p = d.p;
    p.setPen(_pen(NEGRU, 1.3));
    perie(p, STICLA);
    QPainterPath c(QPointF(9, 15.5));
    // The two sides mirror each other about x = 12 and meet at the top with level tangents, so the
    // glass has no kink there.
    c.cubicTo(3, 11, 6, 2.5, 12, 2.5);
    c.cubicTo(18, 2.5, 21, 11, 15, 15.5);
    // Closing adds the stroke along the base from (15, 15.5) to (9, 15.5); a fill alone would
    // leave that edge without an outline.
    c.closeSubpath();
    p.drawPath(c);
    perie(p, GRI);
    p.drawRoundedRect(QRectF(9, 16, 6, 4), 1, 1);
    p.drawLine(QPointF(10.5, 21.5), QPointF(13.5, 21.5));
}

void exemplu(const Desen& d) {
    QPainter& p = d.p;
    p.setPen(_pen(NEGRU, 1.2));
    perie(p, ALB); // also fills the open row's circle
    p.drawRoundedRect(QRectF(4, 2.5, 16, 19), 2, 2);
    // Each row has its mark between x = 6.5 and 10.5 and its line from 12 on. The last row is
    // still open, so it gets a circle and grey instead of a tick and colour.
    for (const auto& [y, bifat] :
         {std::pair{7.5, true}, std::pair{12.5, true}, std::pair{17.5, false}}) {
        p.setPen(bifat ? _pen(BIFA, 1.6) : _pen(GRI, 1.6));
        if (bifat) {
            p.drawPolyline(QPolygonF{{6.5, y}, {8, y + 1.5}, {10.5, y - 1.5}});
        } else {
            p.drawEllipse(QPointF(8.3, y), 1.4, 1.4);
        }
        p.setPen(bifat ? _pen(ALBASTRU, 1.4) : _pen(GRI, 1.4));
        p.drawLine(QPointF(12, y), QPointF(17.5, y));
    }
}

} // namespace icoane::desene
