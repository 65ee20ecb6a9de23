// The dimension tools: picking the points, placing the dimension, and
// drawing one dimension (extension lines, the dimension line or arc, the
// arrowheads and the label) in world millimetres.

#include "formule/formule.h"
#include "plansa/plansa.h"
#include "plansa/plansa_desen_intern.h"
#include "plansa/plansa_intern.h"
#include "text_curbe/text_curbe.h"

#include <QPainter>
#include <QPen>
#include <cmath>

namespace plansa {

namespace {

// Gathers the points a dimension measures from presses or a drag, then turns the cursor position
// into its offset and orientation, and paints the result. Presses fill _cota_puncte until the mode
// has enough points; the next press builds the shape from them and empties the list. _cota_valori
// does the arithmetic for a placement, and _cota_vazuta draws from a set of such values.
const QString COTE = QStringLiteral("COTE");

} // namespace

PunctCota Plansa::_punct_cota(const QPointF& pos) {
    std::optional<Punct2> ref;
    // The first point serves as the reference only while it is the sole one held; with none or two
    // held, prinde gets no reference.
    if (_cota_puncte.size() == 1) ref = Punct2{_cota_puncte.front().x, _cota_puncte.front().y};
    const Punct2 p = prinde(pos, {}, ref);
    // Dimensions follow what they measure whatever the linking switch says.
    std::optional<Legatura> leg;
    if (_prins && _prins->legatura) leg = _prins->legatura;
    return PunctCota{p, leg};
}

void Plansa::_apasa_cota(const QPointF& pos) {
    const PunctCota p = _punct_cota(pos);
    // Mode "u" measures an angle and needs three points, the others two. The press after those
    // only places the dimension and is not stored as a point.
    const size_t nevoie = _mod_cota() == u"u" ? 3 : 2;
    if (_cota_puncte.size() < nevoie) {
        _cota_puncte.push_back(p);
        _curent = Punct2{p.x, p.y};
        // Remembered so that _cota_lasata can tell a drag from a click.
        _cota_apasat = Punct2{pos.x(), pos.y()};
        return;
    }
    const auto [v, m] = _cota_valori(p);
    model::Campuri c;
    c.seteaza(QStringLiteral("d"), formule::fmt(v.value(QStringLiteral("d"))));
    c.seteaza(QStringLiteral("ht"), formule::fmt(cota_ht));
    for (size_t i = 0; i < _cota_puncte.size() && i < 3; ++i) {
        const PunctCota& q = _cota_puncte[i];
        const QString k = QString::number(i + 1);
        // A linked point stores the two texts of its link instead of numbers, so the dimension
        // moves with what it measures.
        c.seteaza(QStringLiteral("x") + k, q.legatura ? q.legatura->first : formule::fmt(q.x));
        c.seteaza(QStringLiteral("y") + k, q.legatura ? q.legatura->second : formule::fmt(q.y));
    }
    auto f = std::make_shared<model::Forma>(QString(), intern::COTA, COTE, c);
    // For a dimension this field carries the cota_zec number setting, not a label.
    f->text = cota_zec;
    // The resolved orientation is stored, never "auto": later changes to the points do not choose
    // it again.
    f->orient = m;
    _cota_puncte.clear();
    _curent.reset();
    ed->doc->asigura_layer(COTE);
    ed->adauga_forma(f, false);
    update();
}

void Plansa::_cota_lasata(const QPointF& pos) {
    // Taking the press also clears it, so one press serves one release.
    const std::optional<Punct2> start = std::exchange(_cota_apasat, std::nullopt);
    // The two offsets are added: 3 across and 2 down is 5, still a click, while 4 and 2 make 6, a
    // drag that takes another point.
    if (!start || std::abs(pos.x() - start->x) + std::abs(pos.y() - start->y) < 6) return;
    const size_t nevoie = _mod_cota() == u"u" ? 3 : 2;
    // With all points taken a drag adds nothing; only a press places the dimension.
    if (_cota_puncte.size() >= nevoie) return;
    const PunctCota p = _punct_cota(pos);
    _cota_puncte.push_back(p);
    _curent = Punct2{p.x, p.y};
    update();
}

std::pair<ValoriEvaluate, QString> Plansa::_cota_valori(Punct2 c) const {
    const auto punct = [this](size_t i) {
        return i < _cota_puncte.size() ? Punct2{_cota_puncte[i].x, _cota_puncte[i].y} : Punct2{};
    };
    const Punct2 a = punct(0), b = punct(1);
    ValoriEvaluate v{{QStringLiteral("x1"), a.x},
                     {QStringLiteral("y1"), a.y},
                     {QStringLiteral("x2"), b.x},
                     {QStringLiteral("y2"), b.y},
                     {QStringLiteral("ht"), cota_ht}};
    QString m = _mod_cota();
    if (m == u"u") {
        const Punct2 t = punct(2);
        v.insert(QStringLiteral("x3"), t.x);
        v.insert(QStringLiteral("y3"), t.y);
        v.insert(QStringLiteral("d"),
                 geometrie::unghi_cota(a.x, a.y, b.x, b.y, t.x, t.y, c.x, c.y));
        // The code "o" stands for the orientation: 0 horizontal, 1 vertical, 2 aligned, 3 angle.
        v.insert(QStringLiteral("o"), 3);
        return {v, m};
    }
    if (m == u"auto") {
        const bool in_x = std::min(a.x, b.x) <= c.x && c.x <= std::max(a.x, b.x);
        const bool in_y = std::min(a.y, b.y) <= c.y && c.y <= std::max(a.y, b.y);
        // With a at (0, 0) and b at (100, 40), a cursor at (130, 20) is beside the points and
        // gives "v"; at (50, 60) it is above them and gives "h".
        m = in_y && !in_x ? QStringLiteral("v") : QStringLiteral("h");
        // Inside both spans or outside both, the larger offset from the middle decides: (120, 70)
        // is 70 across and 50 up, so "v". A tie gives "h".
        if (in_x == in_y)
            m = std::abs(c.y - (a.y + b.y) / 2) >= std::abs(c.x - (a.x + b.x) / 2)
                    ? QStringLiteral("h")
                    : QStringLiteral("v");
    }
    double d = 0;
    int o = 2;
    if (m == u"h") {
        const double sus = std::max(a.y, b.y);
        // Signed offset from the upper point when above both, otherwise from the lower: for
        // heights 0 and 40, a cursor at 55 gives 15, at 30 gives 30, at -10 gives -10.
        d = c.y >= sus ? c.y - sus : c.y - std::min(a.y, b.y);
        o = 0;
    } else if (m == u"v") {
        const double dr = std::max(a.x, b.x);
        d = c.x >= dr ? c.x - dr : c.x - std::min(a.x, b.x);
        o = 1;
    } else {
        double L = std::hypot(b.x - a.x, b.y - a.y);
        // Coinciding points would divide by zero; with this length d comes out 0.
        if (L == 0) L = 1e-09;
        // Signed distance from the line a-b, positive on the left going from a to b: (0, 0), (10,
        // 0) and a cursor at (4, 3) give 3.
        d = ((c.x - a.x) * -(b.y - a.y) + (c.y - a.y) * (b.x - a.x)) / L;
        m = QStringLiteral("a");
    }
    v.insert(QStringLiteral("d"), d);
    v.insert(QStringLiteral("o"), o);
    return {v, m};
}

QString _cota_text(double val, const QString& zec) {
    return calcul::numar_cota(val, zec);
}

void Plansa::_cota(QPainter& p, const model::Forma& f, const QColor& culoare, const QString& text) {
    const calcul::ValoriPtr v = ed->calc->val.value(f.nume);
    if (!v) return;
    // The given text replaces the measured number, even when it is empty.
    _cota_vazuta(p, *v, culoare, std::nullopt, text);
}

void Plansa::_cota_vazuta(QPainter& p, const ValoriEvaluate& v, const QColor& culoare,
                          std::optional<double> valoare, std::optional<QString> text) {
    const geometrie::CotaGeometrie g = geometrie::cota_geometrie(v);
    // The lower bound keeps the label's scale from collapsing to zero.
    const double ht = std::max(v.value(QStringLiteral("ht"), 10.0), 0.001);
    // One device pixel whatever the shape's stroke.
    p.setPen(desen::cosmetic(culoare, 1));
    const auto pt = [](Punct2 a) { return QPointF(a.x, a.y); };

    for (const auto& [a, b] : {std::pair(g.p1, g.q1), std::pair(g.p2, g.q2)}) {
        const double nx = b.x - a.x, ny = b.y - a.y, l = std::hypot(nx, ny);
        // Extension lines run 0.3 of the text height past the dimension line, 3 mm at height 10.
        // Those without length have no direction and are skipped.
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
        // Each direction runs from the tip back into the dimension, along the arc's tangent where
        // one is given.
        const Punct2 d1 = g.t1 ? *g.t1 : u;
        const Punct2 d2 = g.t2 ? *g.t2 : Punct2{-u.x, -u.y};
        const double s = 0.7 * ht;
        p.setBrush(culoare);
        for (const auto& [varf, d] : {std::pair(g.q1, d1), std::pair(g.q2, d2)}) {
            const QPointF baza(varf.x + d.x * s, varf.y + d.y * s);
            // Half the base width: at height 10 the head is 7 long and 4.2 wide.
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
    // The font is set at size 100 and scaled to the text height; the negative factor turns the
    // letters upright where y grows upwards.
    p.scale(ht / 100, -ht / 100);
    p.setFont(text_curbe::font_qt(QString(), 100));
    p.setPen(culoare);
    p.drawText(QPointF(0, 0), eticheta);
    p.restore();
}

} // namespace plansa
