// Rotation mode: arrows outside the corners of the selection, a centre that
// can be moved, a rotation that always starts again from the shapes at the
// press, and a copy that goes on turning in their place.

#include "baza/numere.h"
#include "formule/formule.h"
#include "limbi/limbi.h"
#include "plansa/plansa.h"
#include "plansa/plansa_intern.h"

#include <QFont>
#include <QFontMetrics>
#include <QPainter>
#include <QPixmap>
#include <array>
#include <cmath>
#include <numbers>

namespace plansa {

using namespace intern;

namespace {

// Finds, hits, turns and draws the rotation handles of the selection. Both hit tests go through
// _manere_rotire, so a handle that isn't shown can't be hit. A press runs _incepe_rotirea, which
// freezes the centre, the press angle, the prepared shapes and the editor's state in _rot; pointer
// moves then run _roteste_cu_mouse, and _roteste_copie swaps the turning shapes for copies in
// mid-gesture. Without _rot those two do nothing. _desen_rotire reads the same state, plus
// _rot_unghi and _rot_pos for the angle label.
constexpr double GRADE = 180.0 / std::numbers::pi;
constexpr double RADIANI = std::numbers::pi / 180.0;
// Half the side of the square that hits an arrow or the centre.
constexpr double TOLERANTA_ROTIRE = 9;

bool in_patrat(const QPointF& a, const QPointF& b, double tol) {
    return std::abs(a.x() - b.x()) <= tol && std::abs(a.y() - b.y()) <= tol;
}

} // namespace

// Wraps an angle difference into one turn around zero: 190 gives 370 mod 360 = 10, hence -170.
// Snapping comes last, so that a snapped result is a whole multiple of PAS_ROTIRE.
double _unghi_rotire(double a, bool pas) {
    a = numere::mod(a + 180, 360) - 180;
    if (pas) a = std::nearbyint(a / PAS_ROTIRE) * PAS_ROTIRE;
    return a;
}

QString _text_unghi(double a) {
    return formule::fmt(numere::rotunjeste(a, 2)) + QStringLiteral("°");
}

// The order (bottom left, bottom right, top right, top left) must stay: _desen_rotire works out
// each arrow's direction from its index, and _maner_rotire_la returns that index. Empty when the
// mode is off, another tool is active, a box is being dragged or the selection has no box.
std::vector<QPointF> Plansa::_manere_rotire() {
    if (!mod_rotire || unealta != SELECTIE || _trage == CHENAR) return {};
    const std::optional<calcul::Cutie> c = _cutie_selectie();
    if (!c) return {};
    const auto [st, jos, dr, sus] = *c;
    struct Colt {
        double x, y;
        int sx, sy;
    };
    const std::array<Colt, 4> colturi{
        {{st, jos, -1, 1}, {dr, jos, 1, 1}, {dr, sus, 1, -1}, {st, sus, -1, -1}}};
    std::vector<QPointF> r;
    r.reserve(4);
    // The offset is added after la_ecran, so the arrows keep their pixel distance at any zoom.
    // Screen y grows downwards, hence sy = 1 at the bottom.
    for (const Colt& k : colturi)
        r.push_back(la_ecran(k.x, k.y) + QPointF(k.sx * ROTIRE_PX, k.sy * ROTIRE_PX));
    return r;
}

std::optional<Punct2> Plansa::_centru_rotire() {
    if (_centru_rot) return _centru_rot;
    const std::optional<calcul::Cutie> c = _cutie_selectie();
    if (!c) return std::nullopt;
    return Punct2{((*c)[0] + (*c)[2]) / 2, ((*c)[1] + (*c)[3]) / 2};
}

bool Plansa::_pe_centru_rotire(const QPointF& pos) {
    if (_manere_rotire().empty()) return false;
    const std::optional<Punct2> c = _centru_rotire();
    return c && in_patrat(la_ecran(c->x, c->y), pos, TOLERANTA_ROTIRE);
}

std::optional<int> Plansa::_maner_rotire_la(const QPointF& pos) {
    const std::vector<QPointF> m = _manere_rotire();
    for (size_t i = 0; i < m.size(); ++i)
        if (in_patrat(m[i], pos, TOLERANTA_ROTIRE)) return static_cast<int>(i);
    return std::nullopt;
}

void Plansa::_incepe_rotirea(const QPointF& pos) {
    const std::optional<Punct2> c = _centru_rotire();
    if (!c) return;
    const Punct2 w = la_lume(pos);
    Rotire r;
    r.prep = ed->pregateste_rotire(ed->selectie);
    // Copied for the whole gesture, because the middle of the selection's box can shift while the
    // shapes turn.
    r.cx = c->x;
    r.cy = c->y;
    r.a0 = std::atan2(w.y - c->y, w.x - c->x) * GRADE;
    // _renunta_gestul restores this state on cancel, so it has to be taken before the first turn.
    r.stare = ed->stare();
    _rot = std::move(r);
    _rot_unghi = 0.0;
    _rot_pos = pos;
    _trage = ROTESTE;
    _mutat = false;
    _copiat = false;
}

void Plansa::_roteste_cu_mouse(const QPointF& pos, bool pas) {
    if (!_rot) return;
    const Punct2 w = la_lume(pos);
    // Measured from the press, not from the last move, so rounding doesn't add up. A press at -170
    // with the pointer now at 170 differs by 340, which wraps to -20.
    const double a =
        _unghi_rotire(std::atan2(w.y - _rot->cy, w.x - _rot->cx) * GRADE - _rot->a0, pas);
    _rot_unghi = a;
    _rot_pos = pos;
    ed->roteste_la(_rot->prep, a, _rot->cx, _rot->cy);
    _mutat = true;
    update();
}

void Plansa::_roteste_copie() {
    if (_copiat || !_rot || _rot->prep.empty()) return;
    // Back to angle 0 first, so that the originals stay where the press found them and the copies
    // start from there.
    ed->roteste_la(_rot->prep, 0, _rot->cx, _rot->cy);
    const QStringList sursa = ed->selectie;
    // The copies become the selection inside this call, which turns rotation
    // mode off and forgets a placed centre; the copies keep both, so that
    // the next turn goes on from where this one ends.
    const bool mod = mod_rotire;
    const std::optional<Punct2> centru = _centru_rot;
    ed->copie_pe_loc();
    ed->porneste_repetare(ed->selectie, sursa);
    mod_rotire = mod;
    _centru_rot = centru;
    _sel_mod = QSet<QString>(ed->selectie.cbegin(), ed->selectie.cend());
    if (!_rot) return;
    // The copies start unturned, so data prepared from them still fits the old centre and press
    // angle, and the turn resumes at _rot_unghi.
    _rot->prep = ed->pregateste_rotire(ed->selectie);
    _copiat = true;
    _mutat = true;
    ed->roteste_la(_rot->prep, _rot_unghi, _rot->cx, _rot->cy);
    Q_EMIT ed->mesaj(limbi::tr("Copy: the original stays in place."));
}

const QCursor& Plansa::_cursor_rot() {
    if (!_cursor_rotire) {
        QPixmap img(24, 24);
        img.fill(Qt::transparent);
        {
            QPainter p(&img);
            p.setRenderHint(QPainter::Antialiasing);
            // The white pass is a halo under the black drawing.
            for (const auto& [culoare, latime] :
                 {std::pair{QColor(0xff, 0xff, 0xff), 4.0}, std::pair{QColor(0, 0, 0), 1.6}}) {
                p.setPen(QPen(culoare, latime));
                p.setBrush(Qt::NoBrush);
                // Qt counts arcs in sixteenths of a degree, counter-clockwise from three o'clock:
                // 480 starts at 30 degrees and 3840 spans 240.
                p.drawArc(QRectF(4, 4, 16, 16), 480, 3840);
                p.setBrush(culoare);
                p.drawPolygon(QPolygonF({QPointF(17, 2), QPointF(22, 8), QPointF(15, 9)}));
            }
        }
        _cursor_rotire = QCursor(img, 12, 12);
    }
    return *_cursor_rotire;
}

void Plansa::_desen_rotire(QPainter& p, const std::vector<QPointF>& manere) {
    for (size_t i = 0; i < manere.size(); ++i) {
        const QPointF& q = manere[i];
        // The direction pointing away from the selection: i = 0 (bottom left) gives 225, i = 2
        // (top right) gives 45. The arc spans 180 degrees centred on it.
        const int d = (180 + 90 * static_cast<int>(i)) % 360 + 45;
        const QRectF cutie = intern::arc_rotire(q);
        for (const auto& [culoare, latime] :
             {std::pair{QColor(0xff, 0xff, 0xff), 4.0}, std::pair{CULOARE_SELECTIE, 2.0}}) {
            p.setPen(QPen(culoare, latime));
            p.drawArc(cutie, (d - 90) * 16, 2880);
        }
        p.setBrush(CULOARE_SELECTIE);
        for (const int capat : {d - 90, d + 90}) {
            const double t = capat * RADIANI;
            p.drawEllipse(QPointF(q.x() + 7 * std::cos(t), q.y() - 7 * std::sin(t)), 2.2, 2.2);
        }
        p.setBrush(Qt::NoBrush);
    }

    QPointF c;
    if (_rot) {
        c = la_ecran(_rot->cx, _rot->cy);
    } else if (const std::optional<Punct2> centru = _centru_rotire()) {
        c = la_ecran(centru->x, centru->y);
    } else {
        return;
    }
    p.setPen(QPen(QColor(0xff, 0xff, 0xff), 4));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(c, 5, 5);
    p.setPen(QPen(CULOARE_SELECTIE, 1.5));
    if (_centru_rot)
        p.setBrush(
            QColor(CULOARE_SELECTIE.red(), CULOARE_SELECTIE.green(), CULOARE_SELECTIE.blue(), 90));
    p.drawEllipse(c, 5, 5);
    p.setBrush(Qt::NoBrush);
    p.drawLine(QPointF(c.x() - 8, c.y()), QPointF(c.x() + 8, c.y()));
    p.drawLine(QPointF(c.x(), c.y() - 8), QPointF(c.x(), c.y() + 8));

    if (!(_trage == ROTESTE && _mutat)) return;
    QFont font;
    font.setPointSize(10);
    font.setBold(true);
    p.setFont(font);
    const QString text = _text_unghi(_rot_unghi);
    const QRectF eticheta(_rot_pos.x() + 14, _rot_pos.y() + 10,
                          QFontMetrics(font).horizontalAdvance(text) + 10, 20);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 255, 255, 230));
    p.drawRect(eticheta);
    p.setPen(CULOARE_SELECTIE);
    p.drawText(eticheta, Qt::AlignCenter, text);
    p.setBrush(Qt::NoBrush);
}

} // namespace plansa
