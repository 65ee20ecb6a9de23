// What the pointer handlers hand to the drawing tools: the press of the
// tools that act at once, finishing a polyline, shape creation, texts and
// the distance labels. The tools complete the least forms here.

#include "formule/formule.h"
#include "plansa/plansa.h"
#include "plansa/plansa_intern.h"

#include <QMouseEvent>
#include <cmath>
#include <numbers>

namespace plansa {

using namespace intern;

Punct2 _pe_unghi(Punct2 ref, Punct2 p) {
    const double dx = p.x - ref.x, dy = p.y - ref.y;
    if (std::abs(dx) < 1e-12 && std::abs(dy) < 1e-12) return p;
    constexpr double OPTIME = std::numbers::pi / 4;
    const double a = std::nearbyint(std::atan2(dy, dx) / OPTIME) * OPTIME;
    const double d = dx * std::cos(a) + dy * std::sin(a);
    return {ref.x + d * std::cos(a), ref.y + d * std::sin(a)};
}

std::optional<Plansa::ZonaCota> Plansa::_zona_cota(const QPointF& pos) const {
    for (const ZonaCota& zona : _zone_cote)
        if (zona.zona.contains(pos)) return zona;
    return std::nullopt;
}

// Least forms: no label is drawn yet, so none is ever clicked.
void Plansa::_click_cota(const ZonaCota&) {}
void Plansa::_meniu_cota(const QMouseEvent&, const ZonaCota&) {}

const model::Forma* Plansa::_o_selectata() const {
    if (ed->selectie.size() != 1 || _trage == CHENAR) return nullptr;
    const model::Forma* f = ed->doc->forma(ed->selectie.first());
    if (!f || f->tip == COTA || !ed->calc->cutii.contains(f->nume)) return nullptr;
    return f;
}

// Least form: the tools' own presses come with them; the dispatch is here.
void Plansa::_apasa_unealta(const QPointF& pos) {
    if (unealta == NODURI && _apasa_noduri(pos)) return;
    update();
}

void Plansa::_termina_poli(bool inchisa) {
    const std::vector<Punct2> puncte = std::exchange(_poli, {});
    std::vector<Punct2> pastrate;
    for (const Punct2& q : puncte)
        if (pastrate.empty() || std::hypot(q.x - pastrate.back().x, q.y - pastrate.back().y) > 1e-9)
            pastrate.push_back(q);
    if (pastrate.size() < 2) {
        update();
        return;
    }
    double ox = pastrate.front().x, oy = pastrate.front().y;
    for (const Punct2& q : pastrate) {
        ox = std::min(ox, q.x);
        oy = std::min(oy, q.y);
    }
    model::DateForma d;
    d.tip = POLILINIE;
    d.campuri.seteaza(QStringLiteral("x"), formule::fmt(ox));
    d.campuri.seteaza(QStringLiteral("y"), formule::fmt(oy));
    for (const Punct2& q : pastrate)
        d.puncte.append({formule::fmt(q.x - ox), formule::fmt(q.y - oy), QStringLiteral("0")});
    d.inchisa = inchisa;
    ed->adauga_forma(std::make_shared<model::Forma>(std::move(d)));
}

std::optional<Legatura> Plansa::_legatura() const {
    if (!leaga || !_prins || !_prins->legatura) return std::nullopt;
    return _prins->legatura;
}

// Least forms until the drawing tools build shapes, dimensions and texts.
void Plansa::_creeaza(Punct2, const std::optional<Punct2>&, const std::optional<Legatura>&,
                      const std::optional<Legatura>&) {}
void Plansa::_cota_lasata(const QPointF&) {
    _cota_apasat.reset();
}
void Plansa::editeaza_text(const QString&) {}
void Plansa::_text_nou(const QString&, const QString&, Punct2, bool) {}

} // namespace plansa
