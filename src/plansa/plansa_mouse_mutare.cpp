// The pointer move: panning, the gesture under way (always the whole change
// since the press, never an increment), the hover state of the tools, and
// the snapped position for the status bar.

#include "baza/numere.h"
#include "limbi/limbi.h"
#include "plansa/plansa.h"
#include "plansa/plansa_intern.h"

#include <QMouseEvent>
#include <algorithm>
#include <cmath>

namespace plansa {

using namespace intern;

// Handles one pointer move as a chain of cases. The early ones (pan, rotation, its centre,
// envelope, image, calibration) return before any status position is sent. The rest share one
// point p, snapped and perhaps turned to an angle, and pass through two separate if chains: the
// first edits arcs and nodes or updates hover state, the second drags shapes, handles and boxes.
void Plansa::mouseMoveEvent(QMouseEvent* ev) {
    cu_garda(*ed, [&] {
        const QPointF pos = ev->position();
        const Qt::KeyboardModifiers mod = ev->modifiers();
        const bool shift = mod & Qt::ShiftModifier;
        _mouse_ecran = pos;
        // Panning adds only the step since the last move, which is why _pan is overwritten with
        // the current position each time.
        if (_pan) {
            tx += pos.x() - _pan->x();
            ty += pos.y() - _pan->y();
            _pan = pos;
            update();
            return;
        }
        if (_trage == ROTESTE) {
            _roteste_cu_mouse(pos, mod & Qt::ControlModifier);
            return;
        }
        if (_trage == CENTRU_ROT) {
            _centru_rot = prinde(pos);
            update();
            return;
        }
        if (_trage == ANVELOPA) {
            const Punct2 w = la_lume(pos);
            _muta_nod_anvelopa(w.x, w.y);
            return;
        }
        if (_trage == IMAGINE) {
            if (_img_trasa) {
                const Punct2 w = la_lume(pos);
                const ImagineTrasa& t = *_img_trasa;
                // The pointer's travel since the press is added to the image's position at the
                // press: with x0 = 10, start.x = 3 and w.x = 5, the new x is 12.
                ed->seteaza_imagine(
                    t.i, {{"x", t.x0 + w.x - t.start.x}, {"y", t.y0 + w.y - t.start.y}}, false);
            }
            return;
        }
        if (_calibrare) {
            _curent = prinde(pos);
            update();
            return;
        }
        if (!_trage && unealta == SELECTIE) _cursor_dupa_loc(pos);

        const bool cu_selectia = _trage == MUTA || _trage == MANER;
        // While the selection itself is moved or resized, its shapes are handed to the snap as
        // ones to leave out, so that they do not catch on themselves.
        const QSet<QString> exclude =
            cu_selectia ? QSet<QString>(ed->selectie.cbegin(), ed->selectie.cend())
                        : QSet<QString>{};
        const bool linii = unealta == LINIE || unealta == POLILINIE;
        std::optional<Punct2> ref;
        if (_trage == DESEN && linii && _apasat)
            ref = _apasat->first;
        else if (unealta == POLILINIE && !_poli.empty())
            ref = _poli.back();
        // A reference exists here only while exactly one point is placed. It goes to the snap
        // alone: linii is false for these tools, so Shift does not turn the point.
        if ((unealta == COTA || unealta == UNGHI) && _cota_puncte.size() == 1)
            ref = _cota_puncte.front();
        Punct2 p = prinde(pos, exclude, ref);
        // The angle is applied after the snap, so with Shift held the direction wins over the
        // snapped target.
        if (shift && ref && linii) p = _pe_unghi(*ref, p);
        Q_EMIT cursor_mutat(p.x, p.y);

        if (_trage == ARC) {
            if (_arc) {
                // The bend follows the raw pointer, not p, and starts from the points saved at the
                // press, so successive moves do not add up.
                const Punct2 w = la_lume(pos);
                const std::optional<QString> r =
                    ed->indoaie_arc(_arc->nume, _arc->i, w.x, w.y, _arc->puncte);
                _mutat = true;
                if (r && !r->isEmpty())
                    Q_EMIT ed->mesaj(limbi::tr("The arc is not changed: {err}", {{"err", *r}}));
            }
        } else if (_trage == NOD) {
            if (_nod) {
                Punct2 q = p;
                // The Shift step above covers only the line tools, so a node drag applies its own,
                // measured from where the node stood at the press.
                if (shift) q = _pe_unghi(_nod->start, q);
                // The offset is the whole one, applied to the saved start: from x = 10, moves to
                // 14 and then 17 pass 4 and then 7, not 4 and then 3.
                const QStringList r = ed->muta_noduri(_nod->alese, _nod->orig, q.x - _nod->start.x,
                                                      q.y - _nod->start.y);
                _mutat = true;
                _refuzuri("Not moved: ", r, QStringLiteral("; "));
            }
        } else if (unealta == STERGE_SEGMENT && !_trage) {
            const std::optional<QString> n = forma_la(pos);
            const Punct2 w = la_lume(pos);
            // Off any shape the mark is cleared, so no segment stays highlighted after the pointer
            // leaves.
            _de_sters = n ? ed->segment_de_sters(*n, w.x, w.y) : std::nullopt;
        } else if ((unealta == COTA || unealta == UNGHI) && !_cota_puncte.empty()) {
            _curent = p;
        }

        if (_trage == MUTA) {
            // False means the press may still turn out to be a click, so not even a repaint is
            // due.
            if (!_muta_selectia(*ev)) return;
        } else if (_trage == MANER) {
            if (_maner) _trage_maner(pos, exclude, ref);
        } else if (_trage == CHENAR || _trage == CHENAR_NODURI) {
            // The box corner is the raw pointer position, since a selection box has no reason to
            // snap.
            _curent = la_lume(pos);
        } else if (_trage == DESEN || unealta == POLILINIE) {
            if (_trage == DESEN && unealta == DREPTUNGHI && _apasat &&
                (shift || (mod & Qt::ControlModifier))) {
                // A square from the press point, each side taking the sign of the drag.
                const Punct2 a = _apasat->first;
                const double d = std::max(std::abs(p.x - a.x), std::abs(p.y - a.y));
                // The longer side sets the size: from (0, 0) to (5, -3), d is 5 and the corner
                // becomes (5, -5). A zero difference counts as positive.
                p = {a.x + (p.x - a.x < 0 ? -d : d), a.y + (p.y - a.y < 0 ? -d : d)};
            }
            _curent = p;
        }
        update();
    });
}

// Moves the selection by the whole offset since the press. Once _mutat is set the 3 px threshold
// no longer applies, so a shape can be dragged right back to where it started.
bool Plansa::_muta_selectia(const QMouseEvent& ev) {
    if (!_apasat || !_originale) return true;
    const QPointF d = ev.position() - _apasat->second;
    // The jitter of a plain click does no editor work.
    if (std::abs(d.x()) + std::abs(d.y()) < 3 && !_mutat) return false;
    // The held point is carried with the pointer and snapped where it lands:
    // onto another shape, or by whole grid steps from where it was, so that
    // a shape on the grid stays on it and an axis the hand kept still stays.
    const Punct2 start = _apasat->first;
    const Punct2 w = la_lume(ev.position());
    Punct2 p{w.x + _apucat.x, w.y + _apucat.y};
    // Called for its side effect: the returned point is dropped and _prins, read just below, tells
    // whether something was caught. The held point goes back to screen units because prinde takes
    // a screen position.
    prinde(la_ecran(p.x, p.y), QSet<QString>(ed->selectie.cbegin(), ed->selectie.cend()));
    if (_prins) {
        p = {_prins->x, _prins->y};
    } else if (_pe_grila()) {
        // Steps are counted from the start, not from the grid's origin: with a grid of 10, a start
        // at 3 and the pointer at 17, 1.4 rounds to 1 and the point lands on 13.
        p = {start.x + numere::rotunjeste_par((p.x - start.x) / grila) * grila,
             start.y + numere::rotunjeste_par((p.y - start.y) / grila) * grila};
    }
    if (ev.modifiers() & Qt::ShiftModifier) p = _pe_unghi(start, p);
    const double dx = p.x - start.x, dy = p.y - start.y;
    _deplasare = {dx, dy};
    _mutat = true;
    // Once _amanat is set the editor is no longer called from here; _deplasare above still records
    // the latest offset on every move.
    if (!_amanat) {
        const double t0 = timp_monoton();
        const QStringList r = ed->muta(*_originale, dx, dy, true);
        const double durata = timp_monoton() - t0;
        _refuzuri("Not moved (they are formulas): ", r, QStringLiteral(", "));
        // One slow step and the rest of the drag moves only a picture.
        if (durata > MUTARE_LENTA) _amanat = std::pair{dx, dy};
    }
    return true;
}

// Resizes from the box saved at the press. Handles 0 to 3 are corners and keep the opposite corner
// fixed; from 4 up they are sides and keep the opposite side.
void Plansa::_trage_maner(const QPointF& pos, const QSet<QString>& exclude,
                          const std::optional<Punct2>& ref) {
    const ApasareManer& m = *_maner;
    // The handle's own anchor follows the pointer and is what snaps.
    const Punct2 p =
        prinde(QPointF(pos.x() + m.decalaj.x * z, pos.y() - m.decalaj.y * z), exclude, ref);
    const auto [st, jos, dr, sus] = m.cutie();
    // Cleared first, so a guide from the previous move does not outlive its alignment.
    _lipit_axa.reset();
    QStringList r;
    if (m.colt >= 4) {
        const QString axa = m.colt == 5 || m.colt == 7 ? QStringLiteral("x") : QStringLiteral("y");
        const bool pe_x = axa == u"x";
        double v = pe_x ? p.x : p.y;
        // A caught point takes precedence; alignment along one axis is tried only when there is
        // none and snapping is on.
        if (!_prins && prindere) {
            const auto [aliniat, q] = _prinde_pe_axa(v, axa, exclude);
            v = aliniat;
            if (q) _lipit_axa = LipitAxa{axa, v, *q};
        } else if (_prins) {
            _lipit_axa = LipitAxa{axa, v, Punct2{_prins->x, _prins->y}};
        }
        // The side that stays put, by handle: 4 keeps the top, 5 the left, 6 the bottom and 7 the
        // right.
        const std::array<double, 4> fixe{sus, st, jos, dr};
        const double fix = fixe[static_cast<size_t>(m.colt - 4)];
        // Sorting the two values keeps the box ordered when the handle is dragged past the fixed
        // side: fixed 10 and v = 4 give 4 to 10.
        const calcul::Cutie noua = pe_x
                                       ? calcul::Cutie{std::min(fix, v), jos, std::max(fix, v), sus}
                                       : calcul::Cutie{st, std::min(fix, v), dr, std::max(fix, v)};
        // No name means the handle belongs to the whole selection. m.orig must then hold
        // OrigSelectie, and OriginalRedim otherwise, or std::get throws.
        if (!m.nume)
            r = _intinde_selectia(std::get<OrigSelectie>(m.orig), axa, fix, v);
        else
            r = ed->redimensioneaza(*m.nume, std::get<editor::Editor::OriginalRedim>(m.orig), noua);
    } else {
        // The corner opposite the dragged one: handle 0 moves the lower left and keeps (dr, sus),
        // while handle 2 moves the upper right and keeps (st, jos).
        const double fx = m.colt == 0 || m.colt == 3 ? dr : st;
        const double fy = m.colt == 0 || m.colt == 1 ? sus : jos;
        const calcul::Cutie noua{std::min(fx, p.x), std::min(fy, p.y), std::max(fx, p.x),
                                 std::max(fy, p.y)};
        if (!m.nume)
            r = _scaleaza_selectia(std::get<OrigSelectie>(m.orig), Punct2{fx, fy}, p);
        else
            r = ed->redimensioneaza(*m.nume, std::get<editor::Editor::OriginalRedim>(m.orig), noua);
    }
    _mutat = true;
    _refuzuri("Not changed (formulas / locked distances): ", r, QStringLiteral(", "));
}

} // namespace plansa
