// Drawing tools: choosing the current tool.

#include "plansa/plansa.h"

namespace plansa {

// Least form until the drawing tools exist: there is no polyline being drawn
// yet to finish; the tools add that step here, before the ghosts go.
void Plansa::seteaza_unealta(const QString& u) {
    if (u != NODURI) _scoate_fantome();
    unealta = u;
    _curent.reset();
    _cota_puncte.clear();
    _de_sters.reset();
    setCursor(u == SELECTIE || u == NODURI ? Qt::ArrowCursor : Qt::CrossCursor);
    Q_EMIT unealta_schimbata(u);
    Q_EMIT ed->mesaj(AJUTOR_UNELTE().valoare(u));
    update();
}

} // namespace plansa
