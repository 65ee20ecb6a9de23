// The machine, operation templates, the five CAM operations and the file
// commands new, open and save.

#include "icoane/icoane_intern.h"

namespace icoane::desene {

namespace {
constexpr QColor PAT{0xdf, 0xe4, 0xea};
constexpr QColor FOAIE_MIJLOC{0xc8, 0xd6, 0xef};
constexpr QColor DOSAR{0xf3, 0xc3, 0x5c};
constexpr QColor DOSAR_FATA{0xf7, 0xd6, 0x84};
// An alpha of 70 out of 255 lets about 27 percent of the blue through, so the black line drawn
// before the fill still shows in op_gravura_v and op_relief.
constexpr QColor ALBASTRU_70{0x2f, 0x6f, 0xe0, 70};
} // namespace

void masina(const Desen& d) {
    QPainter& p = d.p;
    p.setPen(_pen(NEGRU, 1.3));
    perie(p, PAT);
    p.drawRect(QRectF(2, 17, 20, 4));
    perie(p, GRI);
    p.drawRect(QRectF(4, 5, 2.5, 12));
    p.drawRect(QRectF(17.5, 5, 2.5, 12));
    perie(p, ALBASTRU);
    p.drawRect(QRectF(3, 3, 18, 3.5));
    perie(p, PORTOCALIU);
    // The block hangs from the beam, whose lower edge is 3 + 3.5 = 6.5. It ends at 12.5, where the
    // tool line starts, and the tool stops at 16, one unit above the bed at 17.
    p.drawRect(QRectF(10, 6.5, 4, 6));
    p.setPen(_pen(NEGRU, 1.4));
    p.drawLine(QPointF(12, 12.5), QPointF(12, 16));
}

void sabloane(const Desen& d) {
    QPainter& p = d.p;
    p.setPen(_pen(NEGRU, 1.2));
    const QColor foi[] = {PAT, FOAIE_MIJLOC, ALB};
    for (int i = 0; i < 3; ++i) {
        perie(p, foi[i]);
        // Later sheets cover earlier ones, each shifted by 2.5 both ways. The last, i = 2, spans 8
        // to 22, so the text lines from x = 11 to 18 lie inside it.
        p.drawRoundedRect(QRectF(3 + 2.5 * i, 3 + 2.5 * i, 14, 14), 1.5, 1.5);
    }
    p.setPen(_pen(ALBASTRU, 1.4));
    for (double y : {12.5, 15.5})
        p.drawLine(QPointF(11, y), QPointF(18, y));
}

void op_profil(const Desen& d) {
    QPainter& p = d.p;
    p.setPen(_pen(NEGRU, 1.4));
    // No brush is set here, so both rectangles stay hollow. The dashed path keeps 3 units outside
    // the part on every side.
    p.drawRoundedRect(QRectF(6, 6, 12, 12), 1, 1);
    p.setPen(_pen(ALBASTRU, 1.6, Qt::DashLine));
    p.drawRoundedRect(QRectF(3, 3, 18, 18), 3, 3);
}

void op_buzunar(const Desen& d) {
    QPainter& p = d.p;
    p.setPen(_pen(NEGRU, 1.4));
    perie(p, ALB);
    p.drawRoundedRect(QRectF(3, 4, 18, 16), 2, 2);
    p.setPen(_pen(ALBASTRU, 1.3));
    // The white brush is still set, but drawPolyline never fills, so the inward spiral stays a
    // bare line.
    p.drawPolyline(
        QPolygonF{{6, 7}, {18, 7}, {18, 17}, {6, 17}, {6, 10}, {15, 10}, {15, 14}, {9, 14}});
}

void op_gaurire(const Desen& d) {
    QPainter& p = d.p;
    constexpr QPointF GAURI[] = {{7, 7}, {17, 7}, {7, 17}, {17, 17}};
    p.setPen(_pen(NEGRU, 1.3));
    perie(p, ALB);
    for (const QPointF& c : GAURI)
        p.drawEllipse(c, 3.3, 3.3);
    p.setPen(_pen(ALBASTRU, 1.2));
    for (const QPointF& c : GAURI) {
        // The arms reach 1.6 from the centre, well inside the radius of 3.3, so the cross does not
        // touch the rim.
        p.drawLine(c - QPointF(1.6, 0), c + QPointF(1.6, 0));
        p.drawLine(c - QPointF(0, 1.6), c + QPointF(0, 1.6));
    }
}

void op_gravura_v(const Desen& d) {
    QPainter& p = d.p;
    p.setPen(_pen(NEGRU, 1.4));
    p.drawLine(QPointF(2, 8), QPointF(22, 8));
    // The fill comes after the surface line at y = 8, which is also the top edge of the groove.
    perie(p, ALBASTRU_70);
    p.setPen(_pen(ALBASTRU, 1.6));
    p.drawPolygon(QPolygonF{{6, 8}, {18, 8}, {12, 20}});
}

void op_relief(const Desen& d) {
    QPainter& p = d.p;
    p.setPen(_pen(NEGRU, 1.4));
    p.drawLine(QPointF(2, 19), QPointF(22, 19));
    perie(p, ALBASTRU_70);
    p.setPen(_pen(ALBASTRU, 1.6));
    // Left open: the fill closes it along the base line.
    QPainterPath c(QPointF(3, 19));
    // The two halves mirror each other about x = 12 (3 and 21, 6 and 18, 7 and 17). The control
    // points beside the top share its y = 6, which keeps the crest smooth.
    c.cubicTo(6, 19, 7, 6, 12, 6);
    c.cubicTo(17, 6, 18, 19, 21, 19);
    p.drawPath(c);
}

void nou(const Desen& d) {
    QPainter& p = d.p;
    p.setPen(_pen(NEGRU, 1.4));
    perie(p, ALB);
    p.drawPolygon(QPolygonF{{5, 2}, {14, 2}, {19, 7}, {19, 22}, {5, 22}});
    p.drawPolyline(QPolygonF{{14, 2}, {14, 7}, {19, 7}});
}

void deschide(const Desen& d) {
    QPainter& p = d.p;
    p.setPen(_pen(NEGRU, 1.3));
    perie(p, DOSAR);
    p.drawPolygon(QPolygonF{{2, 6}, {9, 6}, {11, 8}, {20, 8}, {20, 19}, {2, 19}});
    // The front flap shares the bottom corners (2, 19) and (20, 19) with the back and must be
    // drawn after it to cover it.
    perie(p, DOSAR_FATA);
    p.drawPolygon(QPolygonF{{2, 19}, {6, 11}, {23, 11}, {20, 19}});
}

void salveaza(const Desen& d) {
    QPainter& p = d.p;
    p.setPen(_pen(NEGRU, 1.3));
    perie(p, ALBASTRU);
    p.drawPolygon(QPolygonF{{3, 3}, {18, 3}, {21, 6}, {21, 21}, {3, 21}});
    perie(p, ALB);
    // Both white panels go on top of the blue body; the lower one ends at 13 + 8 = 21, on the
    // body's bottom edge.
    p.drawRect(QRectF(7, 3, 9, 6));
    p.drawRect(QRectF(6, 13, 12, 8));
}

} // namespace icoane::desene
