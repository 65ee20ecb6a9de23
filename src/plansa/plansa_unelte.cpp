// Drawing tools: choosing the current tool.

#include "plansa/plansa.h"
#include "plansa/plansa_desen_intern.h"

#include <QPainter>
#include <QPen>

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

// Least form: the outlines of the ghosts kept for snapping. The previews of
// the drawing tools join them here.
void Plansa::_previzualizare(QPainter& p) {
    _previz_potrivire(p);
    if (_fantome.empty()) return;
    p.setPen(desen::cosmetic(QColor(0x9a, 0x9a, 0x9a), 1, Qt::DashLine));
    p.setBrush(Qt::NoBrush);
    for (const auto& [nume, fantoma] : _fantome)
        for (const geometrie::Contur& c : fantoma.contururi)
            if (c.inchisa)
                p.drawPolygon(desen::poligon(c.puncte));
            else
                p.drawPolyline(desen::poligon(c.puncte));
}

// The size readout, the distance annotations and the cursor hint come with
// the drawing tools.
void Plansa::_cote(QPainter&, const QSet<QString>&) {}
void Plansa::_distante(QPainter&) {}
void Plansa::_indiciu_desen(QPainter&) {}

} // namespace plansa
