// The node overlay: the first selected shape's points with their kinds,
// Bezier handles and arc handles; the other selected polylines and lines
// show their anchors only.

#include "geometrie/noduri.h"
#include "plansa/plansa.h"
#include "plansa/plansa_intern.h"

#include <QPainter>

namespace plansa {

using namespace intern;

namespace {

const QColor ALBASTRU{0x1d, 0x3f, 0x93};
const QColor MANER_CULOARE{0x7a, 0x8c, 0xc0};
const QColor ARC_MANER{0xe0, 0x70, 0x00};

// The other selected shapes drawn light, at most: a large selection stays cheap.
constexpr qsizetype MAX_USOARE = 199;

void patrat(QPainter& p, const QPointF& q) {
    p.drawRect(QRectF(q.x() - 4, q.y() - 4, 8, 8));
}

void romb(QPainter& p, const QPointF& q) {
    const QPointF v[4] = {{q.x(), q.y() - 5.5}, {q.x() + 5.5, q.y()}, {q.x(), q.y() + 5.5},
                          {q.x() - 5.5, q.y()}};
    p.drawPolygon(v, 4);
}

} // namespace

void Plansa::_noduri_desen(QPainter& p) {
    if (unealta != NODURI || ed->selectie.isEmpty()) return;
    const QString prim = ed->selectie.first();
    const std::vector<Punct2> noduri = ed->noduri(prim);
    const std::vector<bool> control = ed->tipuri_noduri(prim);
    const size_t n = std::min(noduri.size(), control.size());
    std::vector<QPointF> ecran;
    ecran.reserve(n);
    for (size_t i = 0; i < n; ++i)
        ecran.push_back(la_ecran(noduri[i].x, noduri[i].y));

    QPen linie(MANER_CULOARE, 1, Qt::DashLine);
    p.setPen(linie);
    p.setBrush(Qt::NoBrush);
    for (size_t i = 0; i < n; ++i) {
        if (!control[i]) continue;
        for (const long s : {-1L, 1L}) {
            const size_t k = static_cast<size_t>((static_cast<long>(i) + s + static_cast<long>(n)) %
                                                 static_cast<long>(n));
            if (!control[k]) p.drawLine(ecran[i], ecran[k]);
        }
    }

    p.setPen(QPen(ALBASTRU, 1));
    const QSet<int> alese = noduri_alese();
    const model::Forma* f = ed->doc->forma(prim);
    const bool poli = f && f->tip == POLILINIE;
    for (size_t i = 0; i < n; ++i) {
        if (control[i]) {
            p.setBrush(ALBASTRU);
            p.drawEllipse(ecran[i], 3.5, 3.5);
            continue;
        }
        p.setBrush(alese.contains(static_cast<int>(i)) ? ALBASTRU : QColor(Qt::white));
        const bool cu_fel = poli && static_cast<qsizetype>(i) < f->puncte.size() &&
                            !::noduri::fel_nod(f->puncte[static_cast<qsizetype>(i)]).isEmpty();
        if (cu_fel)
            romb(p, ecran[i]);
        else
            patrat(p, ecran[i]);
    }

    p.setPen(QPen(ARC_MANER, 1.5));
    p.setBrush(Qt::white);
    for (const editor::ManerArc& a : ed->arce_noduri(prim))
        p.drawEllipse(la_ecran(a.mijloc.x, a.mijloc.y), 4.0, 4.0);

    // The first polyline or line is left out even behind a primary shape of
    // another kind: it is not offered to the press either.
    p.setPen(QPen(ALBASTRU, 1));
    const QStringList forme = _forme_cu_noduri();
    for (qsizetype k = 1; k < forme.size() && k <= MAX_USOARE; ++k) {
        const QSet<int> ale_ei = _noduri_alese.value(forme[k]);
        const std::vector<Punct2> pts = ed->noduri(forme[k]);
        const std::vector<bool> ctrl = ed->tipuri_noduri(forme[k]);
        for (size_t i = 0; i < pts.size(); ++i) {
            if (i < ctrl.size() && ctrl[i]) continue;
            p.setBrush(ale_ei.contains(static_cast<int>(i)) ? ALBASTRU : QColor(Qt::white));
            patrat(p, la_ecran(pts[i].x, pts[i].y));
        }
    }
    p.setBrush(Qt::NoBrush);
}

} // namespace plansa
