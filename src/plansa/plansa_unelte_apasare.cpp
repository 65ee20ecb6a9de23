// The drawing tools' own work: the press of the tools that act at once,
// shapes made from a drag, preset shapes and the polyline being clicked.

#include "formule/formule.h"
#include "geometrie/generatoare.h"
#include "limbi/limbi.h"
#include "plansa/plansa.h"
#include "plansa/plansa_intern.h"

#include <QMouseEvent>
#include <cmath>
#include <numbers>

namespace plansa {

using namespace intern;

namespace {

// The preset kind -> its count parameter.
QString parametru_numar(const QString& fel) {
    return fel == u"roata" ? QStringLiteral("z") : QStringLiteral("n");
}

// One end of a rectangle's axis: its value, its text, whether it is a link.
struct Capat {
    // One end of the drag along one axis. v is the value now and decides which end comes first; t
    // is the text written into the shape, either that number or the link's formula.
    double v = 0;
    QString t;
    bool legat = false;
};

// The position and size texts of one axis of a dragged rectangle.
std::pair<QString, QString> axa_dreptunghi(Capat a, Capat b) {
    // Stable: the press end stays first when the values tie (they never do here).
    if (b.v < a.v) std::swap(a, b);
    const QString lat = formule::fmt(b.v - a.v);
    // A link is kept on whichever end has one. With ends at 10 and 30, a link on the lower end
    // gives position = link and size 20; a link on the upper end gives position "link - 20", so
    // the far edge follows it. With both linked the size becomes a difference of formulas, and the
    // brackets keep a sum such as "a + 2" whole when it is subtracted.
    if (a.legat && b.legat) return {a.t, b.t + QStringLiteral(" - (") + a.t + QStringLiteral(")")};
    if (a.legat) return {a.t, lat};
    if (b.legat) return {b.t + QStringLiteral(" - ") + lat, lat};
    return {formule::fmt(a.v), lat};
}

} // namespace

// Projects p onto the line through ref at the nearest multiple of 45 degrees. From (0, 0), the
// point (10, 8) lies at about 38.7 degrees, which rounds to 45, and its projection is (9, 9).
Punct2 _pe_unghi(Punct2 ref, Punct2 p) {
    const double dx = p.x - ref.x, dy = p.y - ref.y;
    // Coincident points have no direction to round, so p comes back unchanged.
    if (std::abs(dx) < 1e-12 && std::abs(dy) < 1e-12) return p;
    constexpr double OPTIME = std::numbers::pi / 4;
    const double a = std::nearbyint(std::atan2(dy, dx) / OPTIME) * OPTIME;
    const double d = dx * std::cos(a) + dy * std::sin(a);
    return {ref.x + d * std::cos(a), ref.y + d * std::sin(a)};
}

// The ellipse inscribed in the box between the press point and the pointer. Ctrl is read at the
// moment of the call, so the preview and the finished shape agree while the key is held through
// the release.
Elipsa _elipsa_trasa(double x1, double y1, double x2, double y2) {
    double rx = std::abs(x2 - x1) / 2, ry = std::abs(y2 - y1) / 2;
    if (_taste_tinute() & Qt::ControlModifier) {
        const double r = std::max(rx, ry);
        // The press corner stays fixed and the other corner moves out on its own side, using the
        // larger half size. A drag from (0, 0) to (10, -4) with Ctrl gives r = 5, centre (5, -5).
        x2 = x1 + (x2 - x1 < 0 ? -2 * r : 2 * r);
        y2 = y1 + (y2 - y1 < 0 ? -2 * r : 2 * r);
        rx = ry = r;
    }
    return {(x1 + x2) / 2, (y1 + y2) / 2, rx, ry};
}

void Plansa::_apasa_unealta(const QPointF& pos) {
    const QString u = unealta;
    const Punct2 w = la_lume(pos);
    if (u == NODURI) {
        // A press that _apasa_noduri reports as handled leaves without the repaint request below.
        if (_apasa_noduri(pos)) return;
    } else if (u == STERGE_SEGMENT) {
        if (const std::optional<QString> n = forma_la(pos)) {
            ed->sterge_segment(*n, w.x, w.y);
            _de_sters.reset();
        }
    } else if (u == u"umplere") {
        ed->umple(w.x, w.y);
    } else if (u == u"contur") {
        if (const std::optional<QString> n = forma_la(pos)) {
            // contur() is given no shape name, so the shape under the pointer is made the
            // selection before the call.
            ed->selecteaza({*n});
            ed->contur(contur_distanta, contur_pasi, contur_exterior, contur_rotund,
                       contur_layer.isEmpty() ? std::nullopt : std::optional(contur_layer));
        }
    } else if (u == COTA || u == UNGHI) {
        _apasa_cota(pos);
        return;
    }
    update();
}

// Turns the clicked points into a polyline. The list is emptied first, so the clicks are gone even
// when too few remain to make a shape, and a second call finds nothing to add.
void Plansa::_termina_poli(bool inchisa) {
    const std::vector<Punct2> puncte = std::exchange(_poli, {});
    std::vector<Punct2> pastrate;
    // Drops a point within 1e-9 of the one kept before it, as two clicks on one spot would give.
    // Neighbours alone are compared, so the path may come back to an earlier point.
    for (const Punct2& q : puncte)
        if (pastrate.empty() || std::hypot(q.x - pastrate.back().x, q.y - pastrate.back().y) > 1e-9)
            pastrate.push_back(q);
    if (pastrate.size() < 2) {
        update();
        return;
    }
    // The shape's position is the lowest x and lowest y of the points, and the vertices are stored
    // relative to it. Clicks at (10, 20) and (30, 5) give x = 10, y = 5 and the vertices (0, 15)
    // and (20, 0).
    double ox = pastrate.front().x, oy = pastrate.front().y;
    for (const Punct2& q : pastrate) {
        ox = std::min(ox, q.x);
        oy = std::min(oy, q.y);
    }
    model::DateForma d;
    d.tip = POLILINIE;
    d.layer = ed->layer_curent;
    d.campuri.seteaza(QStringLiteral("x"), formule::fmt(ox));
    d.campuri.seteaza(QStringLiteral("y"), formule::fmt(oy));
    for (const Punct2& q : pastrate)
        d.puncte.append({formule::fmt(q.x - ox), formule::fmt(q.y - oy), QStringLiteral("0")});
    d.inchisa = inchisa;
    ed->adauga_forma(std::make_shared<model::Forma>(std::move(d)));
}

// The link offered by the current snap, if linking is on. A pair whose two texts are both empty
// counts as no link.
std::optional<Legatura> Plansa::_legatura() const {
    if (!leaga || !_prins || !_prins->legatura) return std::nullopt;
    if (_prins->legatura->first.isEmpty() && _prins->legatura->second.isEmpty())
        return std::nullopt;
    return _prins->legatura;
}

DictOrdonat<QString, double> Plansa::_forma_numar() const {
    DictOrdonat<QString, double> r;
    r.seteaza(parametru_numar(forma_fel), forma_numar.value(forma_fel));
    return r;
}

// Builds the outline around the origin and then shifts it to (cx, cy). The values go in by layers,
// each replacing entries of the same name: defaults, the chosen count, then what din_raza derives
// from the radius. din_raza reads p, so the count must be in place before it runs.
std::vector<Punct2> Plansa::_forma_previzualizata(double cx, double cy, double r) const {
    try {
        ValoriEvaluate p;
        for (const auto& [k, v] : generatoare::implicite(forma_fel))
            p.insert(k, formule::numar_simplu(v).value_or(0.0));
        for (const auto& [k, v] : _forma_numar())
            p.insert(k, v);
        for (const auto& [k, v] : generatoare::din_raza(forma_fel, p, r))
            p.insert(k, v);
        const generatoare::Contur c = generatoare::varfuri(forma_fel, p);
        std::vector<Punct2> pts = geometrie::din_varfuri(c.puncte, true);
        for (Punct2& q : pts)
            q = {q.x + cx, q.y + cy};
        return pts;
    } catch (const std::exception&) {
        // A count the generator refuses shows no preview; the status line
        // tells why when the shape is made.
        return {};
    }
}

// Makes the shape for a finished drag from a to b, with la and lb as the optional links of the two
// ends. A missing end or a drag shorter than 1e-6 makes nothing.
void Plansa::_creeaza(Punct2 a, const std::optional<Punct2>& b, const std::optional<Legatura>& la,
                      const std::optional<Legatura>& lb) {
    if (!b) return;
    const auto [x1, y1] = a;
    const auto [x2, y2] = *b;
    const double dist = std::hypot(x2 - x1, y2 - y1);
    if (dist < 1e-6) return;
    const QString L = ed->layer_curent;
    const QString u = unealta;
    // Each coordinate exists as a number, for measuring, and as a text, for storing. The text is
    // the link's formula when that end is linked.
    const QString X1 = la ? la->first : formule::fmt(x1), Y1 = la ? la->second : formule::fmt(y1);
    const QString X2 = lb ? lb->first : formule::fmt(x2), Y2 = lb ? lb->second : formule::fmt(y2);
    model::Campuri c;
    QString tip = u;
    // Records whether a link's text really went into the fields, which decides the message at the
    // end. A circle drawn by its box stores plain numbers even when an end was linked.
    bool din_legatura = false;
    const auto pune = [&c](const char* k, const QString& v) {
        c.seteaza(QString::fromLatin1(k), v);
    };
    if (u == DREPTUNGHI) {
        if (std::abs(x2 - x1) < 1e-6 || std::abs(y2 - y1) < 1e-6) return;
        pune("r", QStringLiteral("0"));
        const auto [x, w] = axa_dreptunghi({x1, X1, la.has_value()}, {x2, X2, lb.has_value()});
        pune("x", x);
        pune("w", w);
        const auto [y, h] = axa_dreptunghi({y1, Y1, la.has_value()}, {y2, Y2, lb.has_value()});
        pune("y", y);
        pune("h", h);
        din_legatura = la || lb;
    } else if (u == CERC && _din_centru()) {
        pune("cx", X1);
        pune("cy", Y1);
        // With a linked rim point the radius is the distance written as a formula, so it follows
        // that point; otherwise it is the measured number.
        pune("r", lb ? QStringLiteral("sqrt((") + X2 + QStringLiteral(" - (") + X1 +
                           QStringLiteral("))**2 + (") + Y2 + QStringLiteral(" - (") + Y1 +
                           QStringLiteral("))**2)")
                     : formule::fmt(dist));
        din_legatura = la || lb;
    } else if (u == CERC) {
        const Elipsa e = _elipsa_trasa(x1, y1, x2, y2);
        if (e.rx < 1e-6 || e.ry < 1e-6) return;
        pune("cx", formule::fmt(e.cx));
        pune("cy", formule::fmt(e.cy));
        pune("r", formule::fmt(e.rx));
        // rx and ry are added when the two radii differ. A box of 20 by 10 stores r = 10, rx = 10,
        // ry = 5, while a true circle stores r alone.
        if (std::abs(e.rx - e.ry) > 1e-9) {
            pune("rx", formule::fmt(e.rx));
            pune("ry", formule::fmt(e.ry));
        }
    } else if (u == ARC) {
        const double a1 = std::atan2(y2 - y1, x2 - x1) * 180.0 / std::numbers::pi;
        pune("cx", X1);
        pune("cy", Y1);
        pune("r", formule::fmt(dist));
        pune("a1", formule::fmt(a1));
        // The arc is a quarter turn starting at the pointer's direction: centre (0, 0) and pointer
        // (0, 5) give r = 5 from 90 to 180 degrees. Radius and angles are numbers, so a link
        // counts at the centre alone. The preview uses the same 90 degrees and must change with
        // this.
        pune("a2", formule::fmt(a1 + 90));
        din_legatura = la.has_value();
    } else if (u == LINIE) {
        pune("x1", X1);
        pune("y1", Y1);
        pune("x2", X2);
        pune("y2", Y2);
        din_legatura = la || lb;
    } else if (u == FORMA) {
        ed->adauga_generata(forma_fel, x1, y1, dist, _forma_numar());
        return;
    } else {
        return;
    }
    const bool legat = la || lb;
    const model::FormaPtr nou =
        ed->adauga_forma(std::make_shared<model::Forma>(QString(), tip, L, c), !legat);
    if (din_legatura && nou)
        Q_EMIT ed->mesaj(limbi::tr("{name} is linked to the snapped points (the blue formulas on "
                                   "the right). Right-click > Unlink = it stays where it is, "
                                   "without the link.",
                                   {{"name", nou->nume}}));
}

} // namespace plansa
