// What the pointer handlers and keys hand to node editing and to the
// envelope: least forms, which those complete here.

#include "plansa/plansa.h"

#include <QMouseEvent>
#include <cmath>

namespace plansa {

// No envelope can be opened yet: it has no nodes to grab or move.
std::optional<int> Plansa::_nod_anvelopa_la(const QPointF&) const {
    return std::nullopt;
}
void Plansa::_muta_nod_anvelopa(double, double) {}

void Plansa::aplica_anvelopa() {
    renunta_anvelopa();
}

void Plansa::renunta_anvelopa() {
    anvelopa.reset();
    _nod_anv.reset();
    Q_EMIT anvelopa_schimbata();
    update();
}

std::optional<int> Plansa::_nod_la(const QPointF& pos) const {
    if (unealta != NODURI || ed->selectie.isEmpty()) return std::nullopt;
    const std::vector<Punct2> noduri = ed->noduri(ed->selectie.first());
    for (size_t i = 0; i < noduri.size(); ++i) {
        const QPointF q = la_ecran(noduri[i].x, noduri[i].y);
        if (std::abs(q.x() - pos.x()) <= 6 && std::abs(q.y() - pos.y()) <= 6)
            return static_cast<int>(i);
    }
    return std::nullopt;
}

// Least forms until the node mode's box and menu exist.
void Plansa::_chenar_noduri(const QMouseEvent&) {}
void Plansa::_meniu_noduri(const QMouseEvent&) {}

} // namespace plansa
