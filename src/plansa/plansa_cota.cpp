// Drawing one dimension: extension lines, the dimension line or arc, the
// arrowheads and the label, in world millimetres.

#include "plansa/plansa.h"
#include "plansa/plansa_desen_intern.h"
#include "text_curbe/text_curbe.h"

#include <QPainter>
#include <QPen>
#include <cmath>

namespace plansa {

QString _cota_text(double val, const QString& zec) {
    return calcul::numar_cota(val, zec);
}

void Plansa::_cota(QPainter& p, const model::Forma& f, const QColor& culoare, const QString& text) {
    const calcul::ValoriPtr v = ed->calc->val.value(f.nume);
    if (!v) return;
    _cota_vazuta(p, *v, culoare, std::nullopt, text);
}

void Plansa::_cota_vazuta(QPainter& p, const ValoriEvaluate& v, const QColor& culoare,
                          std::optional<double> valoare, std::optional<QString> text) {
    const geometrie::CotaGeometrie g = geometrie::cota_geometrie(v);
    const double ht = std::max(v.value(QStringLiteral("ht"), 10.0), 0.001);
    // One device pixel whatever the shape's stroke.
    p.setPen(desen::cosmetic(culoare, 1));
    const auto pt = [](Punct2 a) { return QPointF(a.x, a.y); };

    for (const auto& [a, b] : {std::pair(g.p1, g.q1), std::pair(g.p2, g.q2)}) {
        const double nx = b.x - a.x, ny = b.y - a.y, l = std::hypot(nx, ny);
        if (l > 1e-09) p.drawLine(pt(a), QPointF(b.x + nx / l * 0.3 * ht, b.y + ny / l * 0.3 * ht));
    }
    if (!g.arc.empty()) {
        p.drawPolyline(desen::poligon(g.arc));
    } else {
        p.drawLine(pt(g.q1), pt(g.q2));
    }
    const double L = std::hypot(g.q2.x - g.q1.x, g.q2.y - g.q1.y);
    if (L > 1e-09) {
        const Punct2 u{(g.q2.x - g.q1.x) / L, (g.q2.y - g.q1.y) / L};
        const Punct2 d1 = g.t1 ? *g.t1 : u;
        const Punct2 d2 = g.t2 ? *g.t2 : Punct2{-u.x, -u.y};
        const double s = 0.7 * ht;
        p.setBrush(culoare);
        for (const auto& [varf, d] : {std::pair(g.q1, d1), std::pair(g.q2, d2)}) {
            const QPointF baza(varf.x + d.x * s, varf.y + d.y * s);
            const QPointF w(-d.y * s * 0.3, d.x * s * 0.3);
            const QPointF t[3] = {pt(varf), baza + w, baza - w};
            p.drawPolygon(t, 3);
        }
        p.setBrush(Qt::NoBrush);
    }
    const QString eticheta = text ? *text : _cota_text(valoare ? *valoare : g.val, cota_zec);
    const geometrie::Colturi cutie = geometrie::cota_text_cutie(v, eticheta);
    p.save();
    p.translate(pt(cutie[0]));
    p.rotate(g.ung);
    p.scale(ht / 100, -ht / 100);
    p.setFont(text_curbe::font_qt(QString(), 100));
    p.setPen(culoare);
    p.drawText(QPointF(0, 0), eticheta);
    p.restore();
}

} // namespace plansa
