// What a gesture would make, drawn before anything is committed: the
// outline of the shape being dragged, the polyline and dimension being
// clicked, the size readout beside them and the hint at the cursor.

#include "formule/formule.h"
#include "geometrie/geometrie.h"
#include "limbi/limbi.h"
#include "plansa/plansa.h"
#include "plansa/plansa_desen_intern.h"
#include "plansa/plansa_intern.h"

#include <QFontMetricsF>
#include <algorithm>

#include <QPainter>
#include <cmath>
#include <numbers>

namespace plansa {

using namespace intern;

namespace {

// Direction in degrees, from -180 to 180. The arguments are in atan2 order, dy before dx.
double grade(double dy, double dx) {
    return std::atan2(dy, dx) * 180.0 / std::numbers::pi;
}

// Closed outlines are drawn as polygons, which adds the closing edge and also fills with the
// painter's current brush.
void contururi(QPainter& p, const std::vector<geometrie::Contur>& cc) {
    for (const geometrie::Contur& c : cc)
        if (c.inchisa)
            p.drawPolygon(desen::poligon(c.puncte));
        else
            p.drawPolyline(desen::poligon(c.puncte));
}

} // namespace

// Draws in world coordinates: points reach the painter unconverted, so it must already carry the
// view transform. This differs from _cote, which converts with la_ecran.
void Plansa::_previzualizare(QPainter& p) {
    if (!_fantome.empty()) {
        p.setPen(desen::cosmetic(QColor(0x9a, 0x9a, 0x9a), 1, Qt::DashLine));
        p.setBrush(Qt::NoBrush);
        for (const auto& [nume, fantoma] : _fantome)
            contururi(p, fantoma.contururi);
    }
    if (!previz_potrivire.empty()) {
        p.setPen(desen::cosmetic(QColor(0xd0, 0x00, 0x6f), 2));
        contururi(p, previz_potrivire);
    }
    const QColor gri(0x55, 0x55, 0x55);
    // Set again here because either block above may have left its own pen on the painter.
    p.setPen(desen::cosmetic(gri, 1, Qt::DashLine));
    const std::optional<Punct2> c = _curent;
    const auto pt = [](Punct2 q) { return QPointF(q.x, q.y); };

    if ((_trage == CHENAR || _trage == CHENAR_NODURI) && c && _apasat) {
        p.drawRect(QRectF(pt(_apasat->first), pt(*c)));
    } else if (_trage == DESEN && c && _apasat) {
        const auto [x1, y1] = _apasat->first;
        const auto [x2, y2] = *c;
        const double r = std::hypot(x2 - x1, y2 - y1);
        if (unealta == DREPTUNGHI) {
            p.drawRect(QRectF(QPointF(x1, y1), QPointF(x2, y2)));
        } else if (unealta == CERC && _din_centru()) {
            p.drawEllipse(QPointF(x1, y1), r, r);
        } else if (unealta == CERC) {
            // The same helper as in _creeaza, so Ctrl shapes the preview and the result alike.
            const Elipsa e = _elipsa_trasa(x1, y1, x2, y2);
            p.drawEllipse(QPointF(e.cx, e.cy), e.rx, e.ry);
        } else if (unealta == ARC) {
            const double a1 = grade(y2 - y1, x2 - x1);
            // The quarter turn has to match the a1 and a1 + 90 that _creeaza stores; the line
            // after it shows the radius to the pointer.
            p.drawPolyline(desen::poligon(geometrie::arc_puncte(x1, y1, r, a1, a1 + 90)));
            p.drawLine(QPointF(x1, y1), QPointF(x2, y2));
        } else if (unealta == LINIE) {
            p.drawLine(QPointF(x1, y1), QPointF(x2, y2));
        } else if (unealta == FORMA && r > 1e-9) {
            const std::vector<Punct2> pts = _forma_previzualizata(x1, y1, r);
            // An empty list means the generator refused the values, so nothing is drawn for this
            // frame.
            if (!pts.empty()) p.drawPolygon(desen::poligon(pts));
        }
    }
    // The polyline is clicked, not dragged, so this does not depend on _trage. The pointer is
    // added to a copy as a loose last point, and _poli stays as clicked.
    if (!_poli.empty()) {
        QPolygonF linie = desen::poligon(_poli);
        if (c) linie << pt(*c);
        p.drawPolyline(linie);
    }
    if ((unealta == COTA || unealta == UNGHI) && !_cota_puncte.empty() && c) {
        const size_t n = _cota_puncte.size();
        const QPointF prim(_cota_puncte.front().x, _cota_puncte.front().y);
        // An angle needs three clicks before its geometry can be shown. Until then a ray runs from
        // the first click to each later one and to the pointer: after two clicks there are two
        // rays, after three the real dimension is drawn.
        if (_mod_cota() == u"u" && n < 3) {
            for (size_t i = 1; i < n; ++i)
                p.drawLine(prim, QPointF(_cota_puncte[i].x, _cota_puncte[i].y));
            p.drawLine(prim, pt(*c));
        } else if (n == 1) {
            p.drawLine(prim, pt(*c));
        } else {
            // From the second click on, or the third for an angle, the pointer stands in for the
            // point still to come and the dimension is drawn with its value.
            const ValoriEvaluate v = _cota_valori(*c).first;
            _cota_vazuta(p, v, gri, geometrie::cota_geometrie(v).val);
        }
    }
}

// Writes the size beside the drag or above the selection, in screen pixels. A drag in progress
// takes precedence and returns before the selection is looked at.
void Plansa::_cote(QPainter& p) {
    const QStringList& sel = ed->selectie;
    p.setPen(QColor(0x33, 0x33, 0x33));
    QFont font;
    font.setPointSize(9);
    p.setFont(font);
    const auto x = [](double a, double b) {
        return formule::fmt(a) + QStringLiteral(" x ") + formule::fmt(b);
    };
    if (_trage == DESEN && _curent && _apasat) {
        const auto [x1, y1] = _apasat->first;
        const auto [x2, y2] = *_curent;
        const QString r = formule::fmt(std::hypot(x2 - x1, y2 - y1));
        QString text;
        if (unealta == CERC && !_din_centru()) {
            const Elipsa e = _elipsa_trasa(x1, y1, x2, y2);
            // Taken from the ellipse, not from the raw drag, so the text shows the size after Ctrl
            // has evened the radii.
            text = x(2 * e.rx, 2 * e.ry);
        } else if (unealta == CERC || unealta == ARC || unealta == FORMA) {
            text = QStringLiteral("R ") + r;
        } else if (unealta == LINIE) {
            text = QStringLiteral("L ") + r;
        } else {
            text = x(std::abs(x2 - x1), std::abs(y2 - y1));
        }
        p.drawText(la_ecran(x2, y2) + QPointF(12, -8), text);
        return;
    }
    // No selection readout during a move, with the dimension tools or while anvelopa is set. The
    // empty selection must leave here too, since all_of below would be true for it.
    if (sel.isEmpty() || _trage == MUTA || unealta == COTA || unealta == UNGHI || anvelopa) return;
    // Asked at every paint: a selection of a whole import is tens of
    // thousands, and its first shape that is no dimension settles it.
    const bool doar_cote = std::all_of(sel.cbegin(), sel.cend(), [this](const QString& n) {
        const model::Forma* f = ed->doc->forma(n);
        return f && f->tip == COTA;
    });
    if (doar_cote) return;
    // Every paint, every slice of one: the box of the pass and selection kept.
    const std::optional<calcul::Cutie> c = _cutie_selectie();
    if (!c) return;
    // The box comes as left, bottom, right, top in world units, so (st, sus) becomes the upper
    // left corner on screen.
    const auto [st, jos, dr, sus] = *c;
    const QPointF a = la_ecran(st, sus), b = la_ecran(dr, jos);
    const QString text = x(dr - st, sus - jos);
    // Sits 2 px above the box, and at least 120 px wide so that a narrow shape still has room for
    // its text.
    QRectF loc(a.x(), a.y() - 20, std::max(b.x() - a.x(), 120.0), 18);
    // The handles are painted after the readout, and over it: the text
    // stands clear above every handle its width reaches, pens included.
    const double lat = QFontMetricsF(font).horizontalAdvance(text);
    double jos_text = loc.bottom();
    // Lifts the text until it ends 2 px above a handle it would touch. With the text's bottom at
    // 98, a handle whose top is at 95 moves the bottom to 93. Taking the minimum makes the order
    // of the handles irrelevant.
    for (const QRectF& m : _locuri_manere())
        if (m.right() >= loc.left() && m.left() <= loc.left() + lat && m.top() < jos_text + 2)
            jos_text = std::min(jos_text, m.top() - 2);
    loc.moveBottom(jos_text);
    p.drawText(loc, Qt::AlignLeft | Qt::AlignBottom, text);
}

// The screen rectangles covered by the handles, pen widths included, which _cote uses to keep its
// text clear. Rotation handles replace the corner ones, so the two kinds are never listed
// together.
std::vector<QRectF> Plansa::_locuri_manere() {
    std::vector<QRectF> r;
    if (const std::vector<QPointF> rot = _manere_rotire(); !rot.empty()) {
        // The white pen under the arc is 4 px wide, its end dots 2.2 px round.
        for (const QPointF& q : rot)
            r.push_back(intern::arc_rotire(q).adjusted(-2.5, -2.5, 2.5, 2.5));
        return r;
    }
    if (anvelopa) return r;
    const std::vector<std::optional<QPointF>> m = _colturi();
    // A missing handle leaves a gap in the list instead of shifting it, because patrat_maner is
    // given the index as the handle's number.
    for (size_t i = 0; i < m.size(); ++i)
        if (m[i]) r.push_back(intern::patrat_maner(*m[i], i).adjusted(-0.5, -0.5, 0.5, 0.5));
    return r;
}

// Picks the hint text for the current state, or nothing. The running drag is tested first, then
// the handle, then the polyline, and the tool's starting hint comes last.
std::optional<QString> Plansa::_indiciu() {
    if (!arata_indicii || !_mouse_ecran || _calibrare) return std::nullopt;
    const QString& u = unealta;
    // Length and angle of a step: dx = 3, dy = 4 gives 5 and about 53.1 degrees before formatting.
    // Note that grade takes dy first.
    const auto lungime = [](double dx, double dy, const char* sablon) {
        return limbi::tr(sablon, {{"l", _z(std::hypot(dx, dy))}, {"a", _z(grade(dy, dx))}});
    };
    if (_trage == DESEN && _apasat && _curent) {
        const auto [x0, y0] = _apasat->first;
        const auto [x1, y1] = *_curent;
        const double dx = x1 - x0, dy = y1 - y0;
        if (u == DREPTUNGHI)
            return limbi::tr("W {w}   H {h}", {{"w", _z(std::abs(dx))}, {"h", _z(std::abs(dy))}});
        if (u == CERC && !_din_centru()) {
            const Elipsa e = _elipsa_trasa(x0, y0, x1, y1);
            return limbi::tr("W {w}   H {h}", {{"w", _z(2 * e.rx)}, {"h", _z(2 * e.ry)}});
        }
        if (u == CERC || u == ARC || u == FORMA)
            return limbi::tr("R {r}", {{"r", _z(std::hypot(dx, dy))}});
        if (u == LINIE || u == COTA) return lungime(dx, dy, "L {l}   {a}°");
        return std::nullopt;
    }
    if (_trage == MANER && _maner && _mutat)
        if (const std::optional<calcul::Cutie> c = _cutie_selectie()) {
            // The box held by _maner is the reference, and *c is the selection's box now.
            const auto [st, jos, dr, sus] = _maner->cutie();
            const double w = (*c)[2] - (*c)[0], h = (*c)[3] - (*c)[1];
            const auto schimbare = [](double d) {
                // The plus is added by hand, while a negative number brings its own sign. A width
                // going from 40 to 55 shows +15 in the brackets.
                return QStringLiteral("   (") + (d >= 0 ? QStringLiteral("+") : QString()) + _z(d) +
                       QStringLiteral(")");
            };
            const int colt = _maner->colt;
            // Handles 5 and 7 report the width alone, 4 and 6 the height alone, each with its
            // change; the others report both sizes without it.
            if (colt == 5 || colt == 7)
                return limbi::tr("W {w}", {{"w", _z(w)}}) + schimbare(w - (dr - st));
            if (colt == 4 || colt == 6)
                return limbi::tr("H {h}", {{"h", _z(h)}}) + schimbare(h - (sus - jos));
            return limbi::tr("W {w}   H {h}", {{"w", _z(w)}, {"h", _z(h)}});
        }
    if (u == POLILINIE && !_poli.empty() && _curent)
        return lungime(_curent->x - _poli.back().x, _curent->y - _poli.back().y,
                       "L {l}   {a}°   (Enter = done)");
    if (!_trage)
        if (const QString* t = INDICII_START().gaseste(u)) return *t;
    return std::nullopt;
}

void Plansa::_indiciu_desen(QPainter& p) {
    const std::optional<QString> text = _indiciu();
    if (!text || text->isEmpty()) return;
    QFont f = font();
    f.setPointSizeF(8.5);
    p.setFont(f);
    const QFontMetrics fm = p.fontMetrics();
    const int w = fm.horizontalAdvance(*text) + 14, h = fm.height() + 8;
    // _indiciu returns no text while _mouse_ecran is empty, so the value is present here.
    const QPointF m = *_mouse_ecran;
    double x = m.x() + 18, y = m.y() + 22;
    // Each axis flips on its own when the box would pass the edge less 4 px. In a canvas 800 wide,
    // a box of 100 with the pointer at 760 would end at 878, so it starts at 650 instead, 10 px
    // clear of the pointer.
    if (x + w > width() - 4) x = m.x() - w - 10;
    if (y + h > height() - 4) y = m.y() - h - 12;
    const QRectF r(x, y, w, h);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(0xcf, 0xd6, 0xde), 1));
    p.setBrush(QColor(255, 255, 255, 235));
    p.drawRoundedRect(r, 5, 5);
    p.setPen(QColor(0x1f, 0x2a, 0x37));
    p.drawText(r, Qt::AlignCenter, *text);
}

// Forgetting the pointer makes _indiciu return nothing, and the repaint then removes the hint left
// on the canvas.
void Plansa::leaveEvent(QEvent* ev) {
    _mouse_ecran.reset();
    update();
    QWidget::leaveEvent(ev);
}

} // namespace plansa
