// The CAM toolpath overlay: tool bands, rapid, cutting and entry moves,
// direction arrows, plunge dots and cutting-order labels.

#include "plansa/plansa.h"
#include "plansa/plansa_desen_intern.h"

#include "limbi/limbi.h"

#include <QFontMetricsF>
#include <QImage>
#include <QPainter>
#include <QPainterPathStroker>
#include <QPen>
#include <cmath>
#include <cstdio>
#include <numbers>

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

namespace {

// Where the path turns by more than this it is split, and the round ends of
// the two parts make the round corner; below it a mitre corner lies within
// 0.006 of the radius of a round one, and costs a fraction of its outline.
const double COT_ASCUTIT = std::cos(12.0 * std::numbers::pi / 180.0);

// The centre line in runs that turn gently at every vertex.
void adauga_axe(QPainterPath& axe, const trasee::Linie& l, double d) {
    const QPolygonF q = poligon(l);
    const QRectF cutie = q.boundingRect();
    // A pass that stays on one spot (a retract) still cuts a round hole; the
    // stroker drops a path without length.
    if (std::max(cutie.width(), cutie.height()) < d * 1e-4) {
        axe.moveTo(q.first());
        axe.lineTo(q.first() + QPointF(d * 1e-4, 0));
        return;
    }
    const double scurt = d * 1e-6;
    axe.moveTo(q.first());
    QPointF ultim = q.first();
    QPointF dir;
    bool are_dir = false;
    for (qsizetype i = 1; i < q.size(); ++i) {
        const QPointF v = q[i] - ultim;
        const double lung = std::hypot(v.x(), v.y());
        if (!(lung > scurt)) continue;
        const QPointF u = v / lung;
        if (are_dir && u.x() * dir.x() + u.y() * dir.y() < COT_ASCUTIT) axe.moveTo(ultim);
        axe.lineTo(q[i]);
        ultim = q[i];
        dir = u;
        are_dir = true;
    }
}

} // namespace

// A round-ended stroke's outline, filled by winding, is the band of its
// centre line; the union of passes is left to the painting, which fills them
// all into one mask: GEOS took seconds for the union of a large job.
std::vector<QPainterPath> _banda_cale(double d, const std::vector<trasee::Linie>& linii) {
    std::vector<QPainterPath> r;
    if (!(d > 0)) return r;
    QPainterPathStroker creion;
    creion.setWidth(d);
    creion.setCapStyle(Qt::RoundCap);
    creion.setJoinStyle(Qt::MiterJoin);
    for (const trasee::Linie& l : linii) {
        if (l.size() < 2) continue;
        QPainterPath axe;
        adauga_axe(axe, l, d);
        QPainterPath cale = creion.createStroke(axe);
        cale.setFillRule(Qt::WindingFill);
        r.push_back(std::move(cale));
    }
    return r;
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

void Plansa::_benzi_cam_desen(QPainter& p, const std::vector<std::vector<QPainterPath>>& benzi) {
    const QTransform t = p.transform();
    const QRectF vazut = t.inverted().mapRect(QRectF(rect()));
    const double dpr = p.device() ? p.device()->devicePixelRatioF() : 1.0;
    const QTransform la_pixeli = t * QTransform::fromScale(dpr, dpr);
    const QRect toata(QPoint(0, 0), (QSizeF(rect().size()) * dpr).toSize());
    // Each operation's passes opaque into a mask, then tinted once: where its
    // passes overlap the tint is no deeper, while two operations still show
    // one over the other; and many small fills are far cheaper for the
    // rasteriser than one outline of the whole band.
    QImage masca;
    std::vector<const QPainterPath*> vazute;
    for (const std::vector<QPainterPath>& banda : benzi) {
        vazute.clear();
        QRectF zona;
        for (const QPainterPath& b : banda) {
            const QRectF c = b.controlPointRect();
            if (!c.intersects(vazut)) continue;
            vazute.push_back(&b);
            zona = zona.united(c);
        }
        const QRect r =
            la_pixeli.mapRect(zona).toAlignedRect().adjusted(-1, -1, 1, 1).intersected(toata);
        if (vazute.empty() || r.isEmpty()) continue;
        if (masca.isNull()) masca = QImage(toata.size(), QImage::Format_ARGB32_Premultiplied);
        {
            QPainter m(&masca);
            m.setCompositionMode(QPainter::CompositionMode_Source);
            m.fillRect(r, Qt::transparent);
            m.setCompositionMode(QPainter::CompositionMode_SourceOver);
            m.setRenderHint(QPainter::Antialiasing, p.testRenderHint(QPainter::Antialiasing));
            m.setTransform(la_pixeli);
            m.setPen(Qt::NoPen);
            m.setBrush(QColor(230, 126, 34));
            for (const QPainterPath* b : vazute)
                m.drawPath(*b);
        }
        p.save();
        p.resetTransform();
        p.setOpacity(p.opacity() * 45.0 / 255.0);
        p.drawImage(QRectF(r.x() / dpr, r.y() / dpr, r.width() / dpr, r.height() / dpr), masca,
                    QRectF(r));
        p.restore();
    }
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
                _eroare_desen(limbi::tr("The toolpath preview"), e);
            }
        }
        c.rapide = poligoane(prev->rapide);
        c.taieri = poligoane(prev->taieri);
        c.intrari = poligoane(prev->intrari);
    }

    _benzi_cam_desen(p, c.benzi);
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
