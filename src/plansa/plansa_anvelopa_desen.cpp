// The open envelope over the drawing: the distorted outlines, the dashed
// frame and its nodes, in widget pixels at every zoom.

#include "anvelopa/anvelopa.h"
#include "plansa/plansa.h"

#include <QPainter>

namespace plansa {

namespace {

const QColor PREVIZ{0x1f, 0x5f, 0xbf};
const QColor MANER_CULOARE{0x7a, 0x8c, 0xc0};

} // namespace

void Plansa::_anvelopa_desen(QPainter& p) {
    if (!anvelopa) return;
    const auto poligon = [this](const std::vector<Punct2>& pts) {
        QPolygonF r;
        r.reserve(static_cast<qsizetype>(pts.size()));
        for (const Punct2& q : pts)
            r.append(la_ecran(q.x, q.y));
        return r;
    };
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(PREVIZ, 1.4));
    // A ring the simplification collapsed is drawn as whatever came back.
    for (const anvelopa::Inel& i : anvelopa->previz) {
        if (i.inchis)
            p.drawPolygon(poligon(i.puncte));
        else
            p.drawPolyline(poligon(i.puncte));
    }
    p.setPen(QPen(CULOARE_EROARE, 1, Qt::DashLine));
    p.drawPolygon(poligon(anvelopa::contur(anvelopa->mod, anvelopa->noduri)));

    const QPen plin(CULOARE_EROARE, 1);
    p.setPen(plin);
    for (const int i : _noduri_anvelopa_vazute()) {
        const Punct2 w = anvelopa->noduri[static_cast<size_t>(i)];
        const QPointF q = la_ecran(w.x, w.y);
        if (i >= 8) {
            const Punct2 nod = anvelopa->noduri[static_cast<size_t>(anvelopa::nod_maner(i))];
            p.setPen(QPen(MANER_CULOARE, 1, Qt::DashLine));
            p.drawLine(q, la_ecran(nod.x, nod.y));
            p.setPen(plin);
            p.setBrush(MANER_CULOARE);
            p.drawEllipse(q, MANER_PX - 1.0, MANER_PX - 1.0);
            continue;
        }
        p.setBrush(i % 2 ? QColor(Qt::white) : CULOARE_EROARE);
        p.drawRect(QRectF(q.x() - MANER_PX, q.y() - MANER_PX, 2 * MANER_PX, 2 * MANER_PX));
    }
    p.setBrush(Qt::NoBrush);
}

} // namespace plansa
