// The pointer release ends the gesture under way, records its one undo step
// when it changed the drawing, and notes a move or turn for Duplicate; the
// double click finishes, resets, edits or enters node editing.

#include "limbi/limbi.h"
#include "plansa/plansa.h"
#include "plansa/plansa_intern.h"
#include "transformari/transformari.h"

#include <QMouseEvent>
#include <algorithm>
#include <cmath>

namespace plansa {

using namespace intern;

// Finishes what the press began. The release takes `_trage` out before anything can fail and
// branches on the taken value; a gesture that changed the drawing hands the state saved at its
// start to `memoreaza`, so a whole drag is undone at once. `_gata_mutarea` and `_gata_chenarul`
// hold the longer endings, and the flags and records of the gesture are cleared for the next
// press.
void Plansa::mouseReleaseEvent(QMouseEvent* ev) {
    cu_garda(*ed, [&] {
        if (ev->button() == Qt::MiddleButton) {
            _pan.reset();
            return;
        }
        if (ev->button() != Qt::LeftButton) return;
        // The gesture is over whatever happens next.
        const std::optional<QString> trage = std::exchange(_trage, std::nullopt);
        if (trage == ANVELOPA) {
            _nod_anv.reset();
            return;
        }
        if ((unealta == COTA || unealta == UNGHI) && _cota_apasat) {
            _cota_lasata(ev->position());
            return;
        }
        if (trage == IMAGINE) {
            // Recorded also when the picture did not move.
            if (_img_trasa) ed->memoreaza(_img_trasa->stare);
            _img_trasa.reset();
            return;
        }
        if (trage == NOD || trage == ARC) {
            if (_mutat && _stare) ed->memoreaza(*_stare);
            _mutat = false;
            _nod.reset();
            _arc.reset();
        } else if (trage == CHENAR_NODURI) {
            _chenar_noduri(*ev);
        } else if (trage == MANER) {
            // A handle pressed and let go without a change leaves `_mutat` false and so adds no
            // undo step.
            if (_mutat && _stare) ed->memoreaza(*_stare);
            _mutat = false;
            _maner.reset();
            _lipit_axa.reset();
        } else if (trage == CENTRU_ROT) {
            _prins.reset();
            if (_centru_rot)
                Q_EMIT ed->mesaj(
                    limbi::tr("Rotation center moved. Double-click it = back to the middle."));
        } else if (trage == ROTESTE) {
            if (_mutat && _rot) {
                ed->memoreaza(_rot->stare);
                ed->noteaza(ed->selectie, transformari::rotatie(_rot_unghi, _rot->cx, _rot->cy));
            }
            _mutat = false;
            _copiat = false;
            _rot.reset();
        } else if (trage == MUTA) {
            _gata_mutarea();
        } else if (trage == CHENAR && _curent) {
            _gata_chenarul(*ev);
        } else if (trage == DESEN) {
            if (_apasat) _creeaza(_apasat->first, _curent, _leg_start, _legatura());
            _leg_start.reset();
        }
        // Cleared only after the branches, since the frame and `_creeaza` read it as their end
        // point.
        _curent.reset();
        update();
    });
}

// Applies a deferred displacement, records the undo state and only then notes the shift; without
// any movement the gesture counts as a click.
void Plansa::_gata_mutarea() {
    const auto [dx, dy] = _deplasare;
    // A deferred selection gets its displacement here in one call, and the names that `muta`
    // returns are reported as refused.
    if (_amanat) {
        _amanat.reset();
        _imagine_sel.reset();
        if (_mutat && _originale) {
            const QStringList r = ed->muta(*_originale, dx, dy, true);
            _refuzuri("Not moved (they are formulas): ", r, QStringLiteral(", "));
        }
    }
    if (_mutat) {
        // The drawing at the press, copies not yet made, is the one step.
        if (_stare) ed->memoreaza(*_stare);
        // A copy dropped in place is still recorded above, but a shift this close to zero is not
        // noted as a translation.
        if (std::abs(dx) > 1e-12 || std::abs(dy) > 1e-12) {
            ed->noteaza(ed->selectie, transformari::translatie(dx, dy));
            // The rotation center travels with the shapes: (50, 20) shifted by 10 and -5 becomes
            // (60, 15). After a copy it is left alone.
            if (_centru_rot && !_copiat)
                _centru_rot = Punct2{_centru_rot->x + dx, _centru_rot->y + dy};
        }
    } else if (_era_ales && !_copiat) {
        // A still click on a shape selected before it: the other mode.
        mod_rotire = !mod_rotire;
        Q_EMIT ed->mesaj(
            mod_rotire
                ? limbi::tr("Rotate: drag a corner arrow (Ctrl = in 15 degree steps, right-click "
                            "while rotating = rotate a copy). The center (the circle in the "
                            "middle) can be dragged anywhere and snaps to any point; double-click "
                            "it = back to the middle. Another click on the shape = back to size.")
                : limbi::tr("Move / size: drag the shape or a corner."));
    }
    _mutat = false;
    _originale.reset();
    _deplasare = {0.0, 0.0};
    _copiat = false;
}

void Plansa::_gata_chenarul(const QMouseEvent& ev) {
    if (!_apasat || !_curent) return;
    QStringList noi = forme_in_chenar(_apasat->first, *_curent);
    // The order of names matters later: the node tool's double click works on the first selected
    // one.
    std::reverse(noi.begin(), noi.end());
    if (ev.modifiers() & Qt::ShiftModifier) noi = _adauga_la_selectie(ed->selectie, noi);
    ed->selecteaza(noi);
}

void Plansa::mouseDoubleClickEvent(QMouseEvent* ev) {
    cu_garda(*ed, [&] {
        const QPointF pos = ev->position();
        if (unealta == POLILINIE) {
            // Qt delivers the second press of the pair as this event, so it adds no point to the
            // polyline.
            _termina_poli();
            return;
        }
        if (unealta == SELECTIE && ev->button() == Qt::LeftButton) {
            // Tested before the shapes, which may lie under the center. One that was never moved
            // has nothing to reset, and the double click goes on to the shape.
            if (_centru_rot && _pe_centru_rotire(pos)) {
                _trage.reset();
                _centru_rot.reset();
                Q_EMIT ed->mesaj(limbi::tr("The rotation center is back in the middle."));
                update();
                return;
            }
            const std::optional<QString> n = forma_la(pos);
            if (!n) return;
            const model::Forma* f = ed->doc->forma(*n);
            if (f && f->tip == TEXT) {
                _trage.reset();
                editeaza_text(*n);
                return;
            }
            _trage.reset();
            // The first click of the pair may have switched this mode through `_gata_mutarea`.
            mod_rotire = false;
            ed->selecteaza({*n});
            seteaza_unealta(NODURI);
            return;
        }
        if (unealta == NODURI && !ed->selectie.isEmpty()) {
            const QString n = ed->selectie.first();
            // A node under the pointer is deleted; one is added only where the topmost hit is the
            // selected shape itself.
            if (const std::optional<int> i = _nod_la(pos)) {
                ed->sterge_nod(n, *i);
            } else if (forma_la(pos) == n) {
                const Punct2 w = la_lume(pos);
                ed->adauga_nod(n, w.x, w.y);
            }
        }
    });
}

} // namespace plansa
