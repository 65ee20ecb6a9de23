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
            // One level at a time, the innermost first: a gesture with the
            // button still held is the innermost of all.
            if (_renunta_gestul()) {
            } else if (_calibrare) {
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

bool Plansa::_renunta_gestul() {
    using namespace intern;
    // The pressed point of a dimension counts as a gesture until release.
    if (!_trage && !_cota_apasat) return false;
    const std::optional<QString> trage = std::exchange(_trage, std::nullopt);
    if (trage == ANVELOPA) {
        // The envelope's own Esc takes it back as a whole.
        _trage = trage;
        return false;
    }
    if (_cota_apasat) {
        _cota_apasat.reset();
        if (!_cota_puncte.empty()) _cota_puncte.pop_back();
        _curent.reset();
        if (!_cota_puncte.empty()) _curent = Punct2{_cota_puncte.back().x, _cota_puncte.back().y};
    }
    if (trage == IMAGINE && _img_trasa) {
        const ImagineTrasa& t = *_img_trasa;
        ed->seteaza_imagine(t.i, {{"x", t.x0}, {"y", t.y0}}, false);
    }
    const editor::Stare* s = nullptr;
    if (trage == ROTESTE && _rot)
        s = &_rot->stare;
    else if ((trage == MUTA || trage == MANER || trage == NOD || trage == ARC) && _stare)
        s = &*_stare;
    // The drawing as the press found it, copies made on the way gone; the
    // modified mark was not touched by the drag.
    if (s && (_mutat || _copiat)) _din_stare(*s);
    _img_trasa.reset();
    _maner.reset();
    _lipit_axa.reset();
    _nod.reset();
    _arc.reset();
    _rot.reset();
    _originale.reset();
    _amanat.reset();
    _imagine_sel.reset();
    _deplasare = {0.0, 0.0};
    _mutat = false;
    _copiat = false;
    _prins.reset();
    _leg_start.reset();
    if (trage) {
        _apasat.reset();
        _curent.reset();
    }
    const InainteDeApasare inainte = _inainte_apasare;
    if (ed->selectie != inainte.selectie) ed->selecteaza(inainte.selectie);
    // The press chose the points it dragged: backing out gives back the
    // points chosen before it.
    if (!(_noduri_alese == inainte.noduri)) _seteaza_noduri(inainte.noduri);
    mod_rotire = inainte.mod_rotire;
    _centru_rot = inainte.centru_rot;
    return true;
}

} // namespace plansa
