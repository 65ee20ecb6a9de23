// The wheel zooms about the pointer, faster while it turns quickly one way;
// the canvas's own keys back out, finish, and nudge the selection.

#include "plansa/plansa.h"
#include "plansa/plansa_intern.h"

#include <QKeyEvent>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>

namespace plansa {

void Plansa::wheelEvent(QWheelEvent* ev) {
    const QPointF pos = ev->position();
    const Punct2 w = la_lume(pos);
    const double acum = timp_monoton();
    const int sens = ev->angleDelta().y() > 0 ? 1 : -1;
    const int pasi =
        acum - _rotita.timp < 0.09 && sens == _rotita.sens ? std::min(_rotita.pasi + 1, 6) : 0;
    _rotita = {acum, sens, pasi};
    double pas = std::pow(1.2, 1 + pasi * 0.5);
    if (ev->modifiers() & Qt::ControlModifier) pas = std::max(pas, std::pow(1.2, 3));
    z = std::clamp(z * (sens > 0 ? pas : 1 / pas), 0.0001, 500.0);
    // The world point under the pointer stays there, also at a limit.
    tx = pos.x() - w.x * z;
    ty = pos.y() + w.y * z;
    update();
}

void Plansa::keyPressEvent(QKeyEvent* ev) {
    // Finishing a polyline or an envelope and nudging are editor commands.
    intern::cu_garda(*ed, [&] {
        const int k = ev->key();
        const bool enter = k == Qt::Key_Return || k == Qt::Key_Enter;
        if (anvelopa && k == Qt::Key_Escape) {
            renunta_anvelopa();
            return;
        }
        if (anvelopa && enter) {
            aplica_anvelopa();
            return;
        }
        if (k == Qt::Key_Escape) {
            // One level at a time, the innermost first.
            if (_calibrare) {
                _calibrare.reset();
                _curent.reset();
            } else if (!_poli.empty()) {
                _poli.clear();
            } else if (!_cota_puncte.empty()) {
                _cota_puncte.clear();
                _curent.reset();
            } else if (unealta != SELECTIE) {
                seteaza_unealta(SELECTIE);
            } else {
                ed->selecteaza({});
            }
            setCursor(unealta == SELECTIE ? Qt::ArrowCursor : Qt::CrossCursor);
            update();
            return;
        }
        if (enter && !_poli.empty()) {
            _termina_poli();
            return;
        }
        if (k == Qt::Key_Backspace && !_poli.empty()) {
            _poli.pop_back();
            update();
            return;
        }
        const double pas = ev->modifiers() & Qt::ShiftModifier ? 10.0 : 1.0;
        switch (k) {
        case Qt::Key_Left:
            ed->muta_cu(-pas, 0);
            return;
        case Qt::Key_Right:
            ed->muta_cu(pas, 0);
            return;
        case Qt::Key_Up:
            ed->muta_cu(0, pas);
            return;
        case Qt::Key_Down:
            ed->muta_cu(0, -pas);
            return;
        default:
            // The window's shortcuts see every other key.
            QWidget::keyPressEvent(ev);
        }
    });
}

} // namespace plansa
