// The selection, node and basic shape tools; the generated shapes are drawn by
// the shape generator itself, so the icons follow it.

#include "geometrie/generatoare.h"
#include "geometrie/geometrie.h"
#include "icoane/icoane_intern.h"

namespace icoane::desene {

void selectie(const Desen& d) {
    d.p.setPen(_pen(NEGRU, 1.2));
    perie(d.p, NEGRU);
    d.p.drawPolygon(
        QPolygonF{{6, 3}, {6, 19}, {10, 15}, {13, 21}, {15.5, 20}, {12.5, 14}, {18, 14}});
}

void noduri(const Desen& d) {
    d.p.setPen(_pen(NEGRU, 1.6));
    QPainterPath c(QPointF(3, 19));
    c.cubicTo(6, 5, 16, 22, 21, 6);
    d.p.drawPath(c);
    _nod(d.p, 3, 19);
    _nod(d.p, 21, 6);
    // The blue node sits close to the curve's halfway point, which works out at (11.25, 13.25).
    // Its place is written by hand and does not follow a change to the curve.
    _nod(d.p, 11.5, 13.5, 2.4, ALBASTRU);
}

void dreptunghi(const Desen& d) {
    d.p.setPen(_pen(NEGRU, 1.8));
    d.p.drawRect(QRectF(3.5, 6, 17, 12));
}

void cerc(const Desen& d) {
    d.p.setPen(_pen(NEGRU, 1.8));
    d.p.drawEllipse(QRectF(3, 5, 18, 14));
}

void arc(const Desen& d) {
    d.p.setPen(_pen(NEGRU, 1.8));
    QPainterPath c(QPointF(4, 19));
    // The box is centred at (12, 19) with radii 8 and 14, so only its upper half is used: from (4,
    // 19) clockwise over (12, 5) to (20, 19), where the end nodes stand.
    c.arcTo(QRectF(4, 5, 16, 28), 180, -180);
    d.p.drawPath(c);
    _nod(d.p, 4, 19);
    _nod(d.p, 20, 19);
}

void linie(const Desen& d) {
    d.p.setPen(_pen(NEGRU, 1.8));
    d.p.drawLine(QPointF(4, 19), QPointF(20, 5));
    _nod(d.p, 4, 19);
    _nod(d.p, 20, 5);
}

void polilinie(const Desen& d) {
    // The line and its nodes read the same list, so a changed corner moves both.
    const QPolygonF varfuri{{3, 18}, {8, 6}, {15, 16}, {21, 5}};
    d.p.setPen(_pen(NEGRU, 1.6));
    d.p.drawPolyline(varfuri);
    for (const QPointF& q : varfuri)
        _nod(d.p, q.x(), q.y(), 1.8);
}

void generata(const Desen& d) {
    // The star, the polygon and the gear as the generator makes them; `forma`
    // is the star again, in orange.
    QString fel;
    ValoriEvaluate v;
    // The name picks both the shape and its values. Every name but poligon and roata falls through
    // to the star.
    if (d.nume == u"poligon") {
        fel = QStringLiteral("poligon");
        v = {{"n", 6}, {"r", 10}, {"rc", 0}, {"rot", 0}};
    } else if (d.nume == u"roata") {
        fel = QStringLiteral("roata");
        v = {{"z", 10}, {"m", 1.7}, {"ap", 20}, {"gaura", 5}, {"rot", 0}};
    } else {
        fel = QStringLiteral("stea");
        v = {{"n", 5}, {"r", 10}, {"ri", 4.2}, {"rot", 0}};
    }
    const generatoare::Contur contur = generatoare::varfuri(fel, v);
    QPainterPath cale;
    cale.setFillRule(Qt::OddEvenFill); // the gear's bore stays open
    auto adauga = [&](const generatoare::Varfuri& inel) {
        QPolygonF poli;
        // The shape is centred at (12, 12.5) and y is flipped, since Qt's y grows downwards: (0,
        // 10) lands at (12, 2.5).
        for (const Punct2& q : geometrie::din_varfuri(inel, true))
            poli << QPointF(12 + q.x, 12.5 - q.y);
        cale.addPolygon(poli);
        // addPolygon leaves the ring open, and closing it also ends the subpath before the next
        // ring is added.
        cale.closeSubpath();
    };
    // The outline and the inner rings go into one path, because the odd-even rule can cut holes
    // only within a single drawPath call.
    adauga(contur.puncte);
    for (const auto& inel : contur.inele)
        adauga(inel);
    d.p.setPen(_pen(NEGRU, 1.3));
    perie(d.p, d.nume == u"forma" ? PORTOCALIU : ALBASTRU_PAL);
    d.p.drawPath(cale);
    fara_perie(d.p);
}

} // namespace icoane::desene
