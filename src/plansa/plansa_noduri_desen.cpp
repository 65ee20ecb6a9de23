// The node overlay: the first selected shape's points with their kinds,
// Bezier handles and arc handles; the other selected polylines and lines
// show their anchors only.

#include "geometrie/noduri.h"
#include "plansa/plansa.h"
#include "plansa/plansa_intern.h"

#include <QImage>
#include <QPainter>
#include <cmath>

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

// Up to 20,000 squares (a 1 px outline, white or filled inside), in order, later
// ones over earlier ones: written pixel by pixel into one picture, which a
// painter call per square could not do within a frame.
void patrate_usoare(QPainter& p, const std::vector<std::pair<QPoint, bool>>& patrate,
                    const QRect& zona) {
    if (patrate.empty()) return;
    QImage img(zona.size(), QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    const QRgb albastru = ALBASTRU.rgba(), alb = qRgba(255, 255, 255, 255);
    for (const auto& [c, plin] : patrate) {
        const int x0 = c.x() - 4 - zona.left(), y0 = c.y() - 4 - zona.top();
        for (int dy = 0; dy < 9; ++dy) {
            auto* rand = reinterpret_cast<QRgb*>(img.scanLine(y0 + dy)) + x0;
            const bool margine = dy == 0 || dy == 8;
            rand[0] = rand[8] = albastru;
            const QRgb mijloc = plin || margine ? albastru : alb;
            for (int dx = 1; dx < 8; ++dx)
                rand[dx] = mijloc;
        }
    }
    p.drawImage(zona.topLeft(), img);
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
    const QStringList forme = _forme_cu_noduri();
    std::vector<std::pair<QPoint, bool>> patrate;
    QRect zona;
    const QRect vazut = rect().adjusted(-5, -5, 5, 5);
    for (qsizetype k = 1; k < forme.size() && k <= MAX_USOARE; ++k) {
        const QSet<int> ale_ei = _noduri_alese.value(forme[k]);
        const std::vector<Punct2> pts = ed->noduri(forme[k]);
        const std::vector<bool> ctrl = ed->tipuri_noduri(forme[k]);
        for (size_t i = 0; i < pts.size(); ++i) {
            if (i < ctrl.size() && ctrl[i]) continue;
            const QPointF q = la_ecran(pts[i].x, pts[i].y);
            if (!vazut.contains(q.toPoint())) continue;
            const QPoint c(static_cast<int>(std::lround(q.x())), static_cast<int>(std::lround(q.y())));
            patrate.emplace_back(c, ale_ei.contains(static_cast<int>(i)));
            zona |= QRect(c.x() - 4, c.y() - 4, 9, 9);
        }
    }
    patrate_usoare(p, patrate, zona);
    p.setPen(QPen(ALBASTRU, 1));
    p.setBrush(Qt::NoBrush);
}

} // namespace plansa
