// Width and height, proportions, library, colour, apply and cancel, up and
// down, and the move, scale and size pages.

#include "icoane/icoane_intern.h"

namespace icoane::desene {

namespace {
constexpr QColor VERDE{0x4c, 0xaf, 0x50};
constexpr QColor BIFA{0x2e, 0x9d, 0x5b};
constexpr QColor ALBASTRU_40{0x2f, 0x6f, 0xe0, 40};
} // namespace

// Draws the width marker, or the height marker when the name is inaltime. The turn stays on the
// painter after the return.
void latime(const Desen& d) {
    QPainter& p = d.p;
    if (d.nume == u"inaltime") {
        // The width marker a quarter turn on: (x, y) lands at (24 - y, x).
        p.translate(24, 0);
        // The call made last acts on the points first, so the turn must follow the shift: (3, 5)
        // rotates to (-5, 3) and then moves to (19, 3).
        p.rotate(90);
    }
    p.setPen(_pen(GRI, 1.4));
    p.drawLine(QPointF(3, 5), QPointF(3, 19));
    p.drawLine(QPointF(21, 5), QPointF(21, 19));
    // Both arrows start at the centre and join into one double-headed line from 4 to 20, one unit
    // short of each post.
    _sageata(p, {12, 12}, {4, 12}, 4.2, ALBASTRU, 1.6);
    _sageata(p, {12, 12}, {20, 12}, 4.2, ALBASTRU, 1.6);
}

void proportional(const Desen& d) {
    QPainter& p = d.p;
    const bool legat = d.nume == u"proportional";
    p.setPen(legat ? _pen(ALBASTRU, 1.8) : _pen(GRI, 1.8));
    fara_perie(p);
    if (legat) {
        // A corner radius of 3.5 is half the width, which makes the ends round. The upper link
        // reaches 13 and the lower starts at 11, so they overlap by 2 units, and with no brush
        // both outlines show.
        p.drawRoundedRect(QRectF(8.5, 2.5, 7, 10.5), 3.5, 3.5);
        p.drawRoundedRect(QRectF(8.5, 11, 7, 10.5), 3.5, 3.5);
        return;
    }
    // The links now end at 10.5 and start at 13.5; the short dashes sit at y = 12, in the middle
    // of that gap.
    p.drawRoundedRect(QRectF(8.5, 1.5, 7, 9), 3.5, 3.5);
    p.drawRoundedRect(QRectF(8.5, 13.5, 7, 9), 3.5, 3.5);
    p.setPen(_pen(GRI, 1.3));
    p.drawLine(QPointF(4, 12), QPointF(7, 12));
    p.drawLine(QPointF(17, 12), QPointF(20, 12));
}

void biblioteca(const Desen& d) {
    QPainter& p = d.p;
    p.setPen(_pen(NEGRU, 1.2));
    struct Carte {
        double x, h;
        QColor c;
    };
    for (const Carte& k :
         {Carte{3, 16, ALBASTRU}, Carte{8, 14, PORTOCALIU}, Carte{13, 17, VERDE}}) {
        perie(p, k.c);
        // The top edge is derived from the height so that all books stand on y = 21: a height of
        // 16 gives a top at 5.
        p.drawRect(QRectF(k.x, 21 - k.h, 4.5, k.h));
    }
    perie(p, GRI);
    p.drawPolygon(QPolygonF{{17.5, 6.5}, {20.5, 5.8}, {23, 20.3}, {20, 21}});
    p.setPen(_pen(NEGRU, 1.4));
    p.drawLine(QPointF(1.5, 21.5), QPointF(23, 21.5));
}

void culoare(const Desen& d) {
    QPainter& p = d.p;
    p.setPen(_pen(NEGRU, 1.2));
    perie(p, ALB);
    p.drawEllipse(QRectF(2.5, 3, 19, 17));
    for (const auto& [c, cul] :
         {std::pair{QPointF(8, 8), ROSU}, std::pair{QPointF(13, 6.5), PORTOCALIU},
          std::pair{QPointF(17, 10), ALBASTRU}, std::pair{QPointF(7.5, 13.5), VERDE}}) {
        // The paint dots have no outline, so the black pen has to be set again for the thumb hole
        // below.
        p.setPen(Qt::NoPen);
        perie(p, cul);
        p.drawEllipse(c, 2.1, 2.1);
    }
    perie(p, ALB);
    p.setPen(_pen(NEGRU, 1.2));
    p.drawEllipse(QPointF(14, 15.5), 2.4, 2.4);
}

void aplica(const Desen& d) {
    d.p.setPen(_pen(BIFA, 3.0));
    // Only the thick pen shows, as a polyline has no fill.
    d.p.drawPolyline(QPolygonF{{4.5, 12.5}, {9.5, 17.5}, {19.5, 6.5}});
}

void renunta(const Desen& d) {
    d.p.setPen(_pen(ROSU, 2.6));
    d.p.drawLine(QPointF(6, 6), QPointF(18, 18));
    d.p.drawLine(QPointF(18, 6), QPointF(6, 18));
}

void sus(const Desen& d) {
    QPainter& p = d.p;
    if (d.nume == u"jos") {
        // Mirrored top to bottom: (x, y) lands at (x, 24 - y).
        p.translate(0, 24);
        // The flip acts on the points before the shift: the tip at (12, 3) goes to (12, -3) and
        // ends at (12, 21).
        p.scale(1, -1);
    }
    p.setPen(_pen(NEGRU, 1.2));
    perie(p, ALBASTRU);
    p.drawPolygon(QPolygonF{{12, 3}, {20, 12}, {15, 12}, {15, 21}, {9, 21}, {9, 12}, {4, 12}});
}

void muta(const Desen& d) {
    QPainter& p = d.p;
    p.setPen(_pen(NEGRU, 1.6));
    p.drawLine(QPointF(12, 3), QPointF(12, 21));
    p.drawLine(QPointF(3, 12), QPointF(21, 12));
    perie(p, NEGRU);
    // The heads are filled after the lines and their tips reach 2 and 22, one unit past the line
    // ends, so they cover them.
    p.drawPolygon(QPolygonF{{12, 2}, {9, 6}, {15, 6}});
    p.drawPolygon(QPolygonF{{12, 22}, {9, 18}, {15, 18}});
    p.drawPolygon(QPolygonF{{2, 12}, {6, 9}, {6, 15}});
    p.drawPolygon(QPolygonF{{22, 12}, {18, 9}, {18, 15}});
}

void scara(const Desen& d) {
    QPainter& p = d.p;
    p.setPen(_pen(GRI, 1.2, Qt::DashLine));
    p.drawRect(QRectF(3, 11, 10, 10)); // before any brush: shows through the big square
    p.setPen(_pen(NEGRU, 1.4));
    perie(p, ALBASTRU_40);
    p.drawRect(QRectF(3, 3, 18, 18));
    // The arrow follows the diagonal x + y = 24, from the centre area of the growth towards the
    // upper right corner.
    _sageata(p, {9, 15}, {18, 6}, 3.0, ALBASTRU, 1.8);
}

void marime(const Desen& d) {
    QPainter& p = d.p;
    p.setPen(_pen(NEGRU, 1.4));
    perie(p, ALB);
    // The sheet spans 5 to 21 across and 5 to 17 down. The arrows below repeat these limits, so a
    // change of size must reach them too.
    p.drawRect(QRectF(5, 5, 16, 12));
    // Two arrows on one line give it a head at each end.
    _sageata(p, {5, 21}, {21, 21}, 2.5, ALBASTRU, 1.3);
    _sageata(p, {21, 21}, {5, 21}, 2.5, ALBASTRU, 1.3);
    _sageata(p, {2, 5}, {2, 17}, 2.5, ALBASTRU, 1.3);
    _sageata(p, {2, 17}, {2, 5}, 2.5, ALBASTRU, 1.3);
}

} // namespace icoane::desene
