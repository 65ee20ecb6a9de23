// The CAM toolpath overlay: tool bands, rapid, cutting and entry moves,
// direction arrows, plunge dots and cutting-order labels.

#include "geometrie/geos.h"
#include "plansa/plansa.h"
#include "plansa/plansa_desen_intern.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPen>
#include <cmath>
#include <cstdio>

namespace plansa {

using namespace desen;

namespace {

std::vector<QPolygonF> poligoane(const std::vector<trasee::Linie>& linii) {
    std::vector<QPolygonF> r;
    r.reserve(linii.size());
    for (const trasee::Linie& l : linii)
        r.push_back(poligon(l));
    return r;
}

bool acelasi(const std::weak_ptr<const trasee::Previzualizare>& a,
             const std::shared_ptr<const trasee::Previzualizare>& b) {
    return !a.expired() && !a.owner_before(b) && !b.owner_before(a);
}

} // namespace

QPainterPath _banda_cale(double d, const std::vector<trasee::Linie>& linii) {
    GEOSContextHandle_t cx = geos::context();
    std::vector<geos::Geometrie> parti;
    for (const trasee::Linie& l : linii)
        if (l.size() >= 2) parti.push_back(geos::linie(l));
    QPainterPath cale;
    if (parti.empty()) return cale;
    std::vector<GEOSGeometry*> brute;
    for (auto& g : parti)
        brute.push_back(g.get());
    GEOSGeometry* m = GEOSGeom_createCollection_r(cx, GEOS_MULTILINESTRING, brute.data(),
                                                  static_cast<unsigned>(brute.size()));
    // The collection owns its members once made, also when it is refused.
    for (auto& g : parti)
        (void)g.release();
    const geos::Geometrie multi = geos::verifica(m);
    // Four segments per quarter circle, given here: GEOS's own default is eight.
    const geos::Geometrie b = geos::tampon(multi.get(), d / 2, 4, geos::Imbinare::rotunda);
    if (geos::e_gol(b.get())) return cale;
    const auto inel = [&cale](const GEOSGeometry* r) { cale.addPolygon(poligon(geos::puncte(r))); };
    for (int i = 0; i < geos::numar_membri(b.get()); ++i) {
        const GEOSGeometry* p = geos::membru(b.get(), i);
        if (geos::tip(p) != GEOS_POLYGON || geos::e_gol(p)) continue;
        inel(geos::exterior(p));
        for (int k = 0; k < geos::numar_gauri(p); ++k)
            inel(geos::gaura(p, k));
    }
    return cale;
}

std::vector<Sageata> _sageti(const std::vector<trasee::Linie>& taieri, double pas) {
    std::vector<Sageata> r;
    if (!(pas > 0)) return r;
    for (const trasee::Linie& l : taieri) {
        double rest = pas / 2;
        for (size_t i = 0; i + 1 < l.size(); ++i) {
            const double x0 = l[i].x, y0 = l[i].y, x1 = l[i + 1].x, y1 = l[i + 1].y;
            const double lung = std::hypot(x1 - x0, y1 - y0);
            if (!(lung > 1e-12)) continue;
            const double ux = (x1 - x0) / lung, uy = (y1 - y0) / lung;
            double d = rest;
            for (; d <= lung; d += pas)
                r.push_back({x0 + ux * d, y0 + uy * d, ux, uy});
            rest = d - lung;
        }
    }
    return r;
}

void Plansa::_trasee_cam_desen(QPainter& p) {
    const std::shared_ptr<const trasee::Previzualizare> prev = trasee_cam;
    if (!prev || prev->gol()) return;
    const double zz = std::max(z, 1e-9);
    TraseeQt& c = _trasee_qt;
    if (!acelasi(c.pentru, prev)) {
        c = TraseeQt{};
        c.pentru = prev;
        for (const auto& [d, linii] : prev->benzi) {
            if (!(d > 0)) continue;
            try {
                c.benzi.push_back(_banda_cale(d, linii));
            } catch (const std::exception& e) {
                _eroare_desen(QStringLiteral("banda CAM"), e);
            }
        }
        c.rapide = poligoane(prev->rapide);
        c.taieri = poligoane(prev->taieri);
        c.intrari = poligoane(prev->intrari);
    }

    p.setPen(Qt::NoPen);
    p.setBrush(QColor(230, 126, 34, 45));
    for (const QPainterPath& b : c.benzi)
        p.drawPath(b);
    p.setPen(cosmetic(QColor(0x7f, 0x8c, 0x8d), 1, Qt::DashLine));
    for (const QPolygonF& l : c.rapide)
        p.drawPolyline(l);
    p.setPen(cosmetic(QColor(0xe6, 0x7e, 0x22), 1.4));
    for (const QPolygonF& l : c.taieri)
        p.drawPolyline(l);
    p.setPen(cosmetic(QColor(0x16, 0xa0, 0x85), 1.4));
    for (const QPolygonF& l : c.intrari)
        p.drawPolyline(l);

    const double pas = std::exp2(std::ceil(std::log2(64.0 / zz)));
    const double lung = 7.0 / zz;
    if (!c.pas || *c.pas != pas) {
        c.pas = pas;
        c.sageti = _sageti(prev->taieri, pas);
    }
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0xc0, 0x56, 0x0b));
    const QRectF vazut =
        p.transform().inverted().mapRect(QRectF(rect())).adjusted(-lung, -lung, lung, lung);
    int buget = 4000;
    const double a = 0.6 * lung, b = 0.45 * lung;
    for (const Sageata& s : c.sageti) {
        if (buget <= 0) break;
        if (!vazut.contains(QPointF(s.x, s.y))) continue;
        --buget;
        const QPointF varf(s.x + s.ux * a, s.y + s.uy * a);
        const QPointF b1(s.x - s.ux * a - s.uy * b, s.y - s.uy * a + s.ux * b);
        const QPointF b2(s.x - s.ux * a + s.uy * b, s.y - s.uy * a - s.ux * b);
        const QPointF t[3] = {varf, b1, b2};
        p.drawPolygon(t, 3);
    }
    p.setBrush(QColor(0x16, 0xa0, 0x85));
    const double r = 3.0 / zz;
    for (const Punct2& q : prev->coborari)
        p.drawEllipse(QPointF(q.x, q.y), r, r);
    p.setBrush(Qt::NoBrush);
    _ordine_cam_desen(p, prev->repere);
}

void Plansa::_ordine_cam_desen(QPainter& p, const std::vector<Punct2>& repere) {
    if (repere.empty()) return;
    const QTransform t = p.transform();
    const QRectF ecran = QRectF(rect()).adjusted(-20, -20, 20, 20);
    p.save();
    p.resetTransform();
    QFont font = this->font();
    font.setPixelSize(10);
    font.setBold(true);
    p.setFont(font);
    const QFontMetricsF fm(font);
    const size_t n = std::min<size_t>(repere.size(), 3000);
    for (size_t k = 0; k < n; ++k) {
        const QPointF q = t.map(QPointF(repere[k].x, repere[k].y));
        if (!ecran.contains(q)) continue;
        const QString text = QString::number(k + 1);
        const double w = std::max(16.0, fm.horizontalAdvance(text) + 8);
        const QRectF cutie(q.x() - w / 2, q.y() - 8, w, 16);
        p.setPen(QPen(QColor(0xff, 0xff, 0xff), 1.2));
        p.setBrush(QColor(0x2a, 0x6f, 0xdb));
        p.drawRoundedRect(cutie, 8, 8);
        p.setPen(QColor(0xff, 0xff, 0xff));
        p.drawText(cutie, Qt::AlignCenter, text);
    }
    p.restore();
}

} // namespace plansa
