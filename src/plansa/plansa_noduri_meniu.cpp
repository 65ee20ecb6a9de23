// The point menu of node mode: on a point, its node kind, the kind of the
// segment after it and deleting it; on the outline between points, the
// segment there made a curve or straight, or a new point.

#include "geometrie/noduri.h"
#include "limbi/limbi.h"
#include "plansa/plansa.h"
#include "plansa/plansa_intern.h"

#include <QAction>
#include <QMenu>
#include <QMouseEvent>
#include <algorithm>

namespace plansa {

using namespace intern;

namespace {

QSet<int> multime(const std::vector<int>& v) {
    return QSet<int>(v.cbegin(), v.cend());
}

} // namespace

void Plansa::_meniu_noduri(const QMouseEvent& ev) {
    const QPointF pos = ev.position();
    const model::Forma* f = ed->selectie.isEmpty() ? nullptr : ed->doc->forma(ed->selectie.first());
    if (!f || f->tip != POLILINIE || forma_la(pos) != f->nume) {
        _meniu(ev);
        return;
    }
    QMenu m(this);
    _umple_meniu_noduri(m, pos);
    arata_meniu(m, ev.globalPosition().toPoint());
}

void Plansa::_umple_meniu_noduri(QMenu& m, const QPointF& pos) {
    const QString n = ed->selectie.first();
    const Punct2 w = la_lume(pos);
    // Every entry acts on what was under the press when the menu opened.
    const auto intrare = [&](const QString& text, std::function<void()> fn) {
        connect(m.addAction(text), &QAction::triggered, this, [this, fn = std::move(fn)] {
            cu_garda(*ed, fn);
        });
    };
    const std::optional<int> i = _nod_la(pos);
    if (!i) {
        intrare(limbi::tr("Convert to curve (Bezier)"), [this, n, w] { ed->fa_curba(n, w.x, w.y); });
        intrare(limbi::tr("Convert to straight segment"),
                [this, n, w] { ed->fa_dreapta(n, w.x, w.y); });
        intrare(limbi::tr("Add point here"), [this, n, w] { ed->adauga_nod(n, w.x, w.y); });
        return;
    }
    if (!noduri_alese().contains(*i)) seteaza_noduri_alese({*i});
    // Indices past the shape's points (left by an undo) are not handed on.
    const int are = static_cast<int>(ed->noduri(n).size());
    std::vector<int> alese;
    for (const int k : noduri_alese())
        if (k < are) alese.push_back(k);
    std::sort(alese.begin(), alese.end());

    for (const auto& [cheie, eticheta] : ::noduri::FELURI_NOD())
        intrare(limbi::tr("Point: {kind}", {{"kind", eticheta.toLower()}}),
                [this, n, alese, cheie = cheie] {
                    seteaza_noduri_alese(multime(ed->seteaza_fel_nod(n, alese, cheie)));
                });
    m.addSeparator();
    for (const auto& [cheie, eticheta] : ::noduri::FELURI_SEGMENT())
        intrare(limbi::tr("Next segment: {kind}", {{"kind", eticheta.toLower()}}),
                [this, n, alese, cheie = cheie] {
                    seteaza_noduri_alese(multime(ed->seteaza_segment(n, alese, cheie)));
                });
    m.addSeparator();
    intrare(limbi::tr("Delete point"), [this, n, k = *i] { ed->sterge_nod(n, k); });
}

} // namespace plansa
