// What the pointer handlers and keys hand to node editing and to the
// envelope: least forms, which those complete here.

#include "plansa/plansa.h"

#include "limbi/limbi.h"

#include <QMouseEvent>
#include <cmath>

namespace plansa {

// No envelope can be opened yet: it has no nodes to grab or move.
std::optional<int> Plansa::_nod_anvelopa_la(const QPointF&) const {
    return std::nullopt;
}
void Plansa::_muta_nod_anvelopa(double, double) {}

// Least form: the edit opens over the selection with its refusals; the
// mesh, its preview and the distortion are completed here.
bool Plansa::porneste_anvelopa(const QString& mod) {
    QStringList forme;
    QList<model::FormaPtr> sel;
    for (const model::FormaPtr& f : ed->forme_selectate())
        if (f->tip != u"cota") {
            forme << f->nume;
            sel << f;
        }
    if (forme.isEmpty()) {
        Q_EMIT ed->mesaj(limbi::tr("Select the shapes to distort."));
        return false;
    }
    const auto c = ed->_cutie_forme(sel);
    if (!c || (*c)[2] - (*c)[0] < 1e-9 || (*c)[3] - (*c)[1] < 1e-9) {
        Q_EMIT ed->mesaj(limbi::tr("Distort needs shapes with width and height."));
        return false;
    }
    if (unealta != SELECTIE) seteaza_unealta(SELECTIE);
    mod_rotire = false;
    anvelopa = Anvelopa{forme, mod};
    Q_EMIT ed->mesaj(
        limbi::tr("Distort: drag the nodes (red squares). Enter / Apply = done, Esc = cancel."));
    Q_EMIT anvelopa_schimbata();
    update();
    return true;
}

void Plansa::seteaza_mod_anvelopa(const QString& mod) {
    if (!anvelopa || anvelopa->mod == mod) return;
    anvelopa->mod = mod;
    update();
}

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
