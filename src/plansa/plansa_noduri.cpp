// Node editing: the points selected on the canvas.

#include "plansa/plansa.h"

namespace plansa {

QSet<int> Plansa::noduri_alese() const {
    if (ed->selectie.isEmpty()) return {};
    return _noduri_alese.value(ed->selectie.first());
}

void Plansa::seteaza_noduri_alese(const QSet<int>& s) {
    if (!ed->selectie.isEmpty() && !s.isEmpty())
        _seteaza_noduri({{ed->selectie.first(), s}}, true);
    else
        _seteaza_noduri({}, false);
}

void Plansa::_seteaza_noduri(const QHash<QString, QSet<int>>& noi, bool pastreaza) {
    QHash<QString, QSet<int>> r = pastreaza ? _noduri_alese : QHash<QString, QSet<int>>{};
    for (auto it = noi.cbegin(); it != noi.cend(); ++it)
        r.insert(it.key(), it.value());
    for (auto it = r.begin(); it != r.end();)
        it = it->isEmpty() ? r.erase(it) : std::next(it);
    if (r == _noduri_alese) return;
    _noduri_alese = std::move(r);
    Q_EMIT noduri_schimbate();
    update();
}

// The node marks and the envelope come with node editing on the canvas.
void Plansa::_noduri_desen(QPainter&) {}
void Plansa::_anvelopa_desen(QPainter&) {}

} // namespace plansa
