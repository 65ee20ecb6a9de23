// The pointer press: from the button, the modifiers, the tool and what lies
// under the pointer, one fixed order of tests picks the one thing a press
// does; and the copy a right press leaves in the middle of a move.

#include "formule/formule.h"
#include "limbi/limbi.h"
#include "plansa/plansa.h"
#include "plansa/plansa_intern.h"

#include <QMouseEvent>
#include <cmath>

namespace plansa {

using namespace intern;

namespace {

// Turns a pointer press into the start of a gesture. `_trage` names the gesture that the release
// will end, while `_apasat`, `_maner`, `_img_trasa`, `_originale` and `_stare` keep what it starts
// from. The middle and right buttons are settled first; a left press then tries envelope nodes,
// calibration, the selection tool's handles and labels, and last the handler of the tool. The
// first match returns, so the order decides which of two overlapping targets wins.
const QSet<QString>& UNELTE_APASARE() {
    static const QSet<QString> t{
        NODURI, STERGE_SEGMENT, QStringLiteral("umplere"), QStringLiteral("contur"), COTA, UNGHI};
    return t;
}

// A missing or non-numeric member reads as 0, so a picture record without "x" can still be
// dragged.
double numar(const model::Json& o, const char* cheie) {
    const auto it = o.find(cheie);
    return it != o.end() && it->is_number() ? it->get<double>() : 0.0;
}

} // namespace

void Plansa::mousePressEvent(QMouseEvent* ev) {
    setFocus();
    cu_garda(*ed, [&] {
        const QPointF pos = ev->position();
        const Qt::MouseButton buton = ev->button();
        const bool shift = ev->modifiers() & Qt::ShiftModifier;
        if (buton == Qt::MiddleButton) {
            _pan = pos;
            return;
        }
        if (buton == Qt::RightButton) {
            // The running gesture is tested before the tool: a right press while the left button
            // still drags makes a copy and must not open a menu.
            if (_trage == MUTA) {
                _muta_copie();
            } else if (_trage == ROTESTE) {
                _roteste_copie();
            } else if (unealta == POLILINIE && !_poli.empty()) {
                _termina_poli();
            } else if (unealta == NODURI) {
                _meniu_noduri(*ev);
            } else if (const std::optional<ZonaCota> zc =
                           unealta == SELECTIE ? _zona_cota(pos) : std::nullopt) {
                _meniu_cota(*ev, *zc);
            } else {
                _meniu(*ev);
            }
            return;
        }
        if (buton != Qt::LeftButton) return;
        // Taken before any handler runs, so it still holds the state from before this press once a
        // handler has changed the selection or the mode.
        _inainte_apasare = {ed->selectie, mod_rotire, _centru_rot, _noduri_alese};
        if (anvelopa)
            if (const std::optional<int> n = _nod_anvelopa_la(pos)) {
                _nod_anv = n;
                _trage = ANVELOPA;
                return;
            }
        if (_calibrare) {
            _click_calibrare(pos);
            return;
        }
        // With Shift the canvas's own controls give way to the shapes under them.
        // A distance label drawn over a handle leaves the handle to the press,
        // as the cursor there promises.
        if (!shift && unealta == SELECTIE) {
            if (_pe_centru_rotire(pos)) {
                _trage = CENTRU_ROT;
                return;
            }
            if (_maner_rotire_la(pos)) {
                _incepe_rotirea(pos);
                return;
            }
            if (const std::optional<int> colt = _maner_la(pos)) {
                _apasa_maner(pos, *colt);
                return;
            }
            if (const std::optional<ZonaCota> zc = _zona_cota(pos)) {
                _click_cota(*zc);
                return;
            }
        }
        if (UNELTE_APASARE().contains(unealta)) {
            _apasa_unealta(pos);
        } else if (unealta == SELECTIE) {
            _clic_selectie(*ev);
        } else {
            _apasa_desen(*ev);
        }
    });
}

// Records what a handle drag scales from: the whole selection, stored without a name, or one shape
// with its name and resize data. `_trage` is set last, so leaving early for want of a box starts
// no gesture.
void Plansa::_apasa_maner(const QPointF& pos, int colt) {
    const Punct2 w = la_lume(pos);
    const model::Forma* f =
        ed->selectie.size() == 1 ? ed->doc->forma(ed->selectie.first()) : nullptr;
    // Texts and free curves have no parametric resize: they scale as a whole.
    const bool toata = ed->selectie.size() > 1 || (f && (f->tip == TEXT || ed->curba_libera(*f)));
    // The test of `f` also covers a single selected name that the document has no shape for, and
    // lets the other branch use `f` freely.
    if (toata || !f) {
        const std::optional<calcul::Cutie> cut = _cutie_selectie();
        if (!cut) return;
        // Handles stand a little away from the box, so the pointer is not on the box's own point.
        // The gap is kept: with that point at x 100 and the press at 103, the stored offset is -3.
        const Punct2 a = _punct_maner(*cut, colt);
        _stare = ed->stare();
        _maner = ApasareManer{std::nullopt, colt, _orig_selectie(*_stare, *cut),
                              Punct2{a.x - w.x, a.y - w.y}};
    } else {
        const QString n = f->nume;
        editor::Editor::OriginalRedim orig = ed->original_redim(n);
        const Punct2 a = _punct_maner(orig.cutie, colt);
        _maner = ApasareManer{n, colt, std::move(orig), Punct2{a.x - w.x, a.y - w.y}};
        _stare = ed->stare();
    }
    _trage = MANER;
    _mutat = false;
}

void Plansa::_clic_selectie(const QMouseEvent& ev) {
    const QPointF pos = ev.position();
    const bool shift = ev.modifiers() & Qt::ShiftModifier;
    const bool ctrl = ev.modifiers() & Qt::ControlModifier;
    const std::optional<QString> n = forma_la(pos);
    // Pictures are tried only where no shape lies under the pointer, and never with Shift, which
    // starts a selection frame even over a picture.
    if (!n && !shift)
        if (const std::optional<qsizetype> img = _imagine_la(pos)) {
            const model::Json m = ed->doc->imagini.at(*img).membri;
            ed->selecteaza({});
            _img_trasa =
                ImagineTrasa{*img, numar(m, "x"), numar(m, "y"), la_lume(pos), ed->stare()};
            _trage = IMAGINE;
            return;
        }
    if (!n) {
        // With Shift the selection survives the press, and `_gata_chenarul` adds to it if Shift is
        // still down at the release.
        if (!shift) ed->selecteaza({});
        _trage = CHENAR;
        _apasat = {la_lume(pos), pos};
        update();
        return;
    }
    const QStringList tinta = ctrl ? QStringList{*n} : ed->grupul(*n);
    bool adauga = shift;
    // Ctrl picks one member out of a group. With exactly the group A, B, C selected, Ctrl on B
    // leaves `adauga` false and the selection narrows to B; with only D selected, B is added to
    // it.
    if (ctrl && !shift && !ed->selectie.isEmpty()) {
        const QStringList grup = ed->grupul(*n);
        adauga = QSet<QString>(ed->selectie.cbegin(), ed->selectie.cend()) !=
                 QSet<QString>(grup.cbegin(), grup.cend());
    }
    if (adauga) {
        QStringList sel = ed->selectie;
        // The pressed shape decides for the whole target: if it is selected, every name in `tinta`
        // leaves, otherwise they all join.
        if (sel.contains(*n)) {
            for (const QString& t : tinta)
                sel.removeAll(t);
        } else {
            sel = _adauga_la_selectie(sel, tinta);
        }
        ed->selecteaza(sel);
        return;
    }
    // Noted before the selection can change below, because `_gata_mutarea` switches the mode only
    // after a still click on a shape that was already selected. A plain press on such a shape
    // keeps the others selected, so they move together.
    _era_ales = ed->selectie.contains(*n);
    if (!_era_ales || (tinta.size() == 1 && ed->selectie.size() > 1 && ctrl)) ed->selecteaza(tinta);
    // The selection's signal has run by now: everything below reads it afresh.
    _trage = MUTA;
    // What the drag carries is a point of the selection itself when one lies
    // under the pointer, else the pressed point: a snap to another shape, an
    // edge's nearest point or the grid here would shift the whole move.
    const Punct2 w = la_lume(pos);
    const std::optional<Punct2> apucat =
        _punct_apucat(pos, QSet<QString>(ed->selectie.cbegin(), ed->selectie.cend()));
    _apasat = {apucat.value_or(w), pos};
    // The gap from the pointer to the carried point: a point at x 10 grabbed from 10.4 gives -0.4.
    _apucat = apucat ? Punct2{apucat->x - w.x, apucat->y - w.y} : Punct2{0.0, 0.0};
    // A set `_amanat` marks a large move whose displacement `_gata_mutarea` applies at the
    // release, so a smaller selection has to clear it.
    if (ed->selectie.size() > LIMITA_FATA)
        _amanat = std::pair{0.0, 0.0};
    else
        _amanat.reset();
    _originale = ed->originale(apucabile(*ed->calc, ed->selectie));
    _stare = ed->stare();
    update();
}

void Plansa::_apasa_desen(const QMouseEvent& ev) {
    const QPointF pos = ev.position();
    const bool poli = unealta == POLILINIE;
    std::optional<Punct2> ref;
    // The last placed point is the reference for the snap and for the Shift angle; the first point
    // has none.
    if (poli && !_poli.empty()) ref = _poli.back();
    Punct2 p = prinde(pos, {}, ref);
    if (poli) {
        if (ref && (ev.modifiers() & Qt::ShiftModifier)) p = _pe_unghi(*ref, p);
        // Closing is measured in screen pixels from the raw pointer, not from the snapped point,
        // so its reach does not depend on the zoom. The closing press adds no point of its own.
        if (_poli.size() >= 3) {
            const QPointF prim = la_ecran(_poli.front().x, _poli.front().y);
            if (std::hypot(prim.x() - pos.x(), prim.y() - pos.y()) < PRINDERE_PX) {
                _termina_poli(true);
                return;
            }
        }
        _poli.push_back(p);
        update();
        return;
    }
    if (unealta == TEXT) {
        if (const std::optional<QString> n = forma_la(pos)) {
            const model::Forma* f = ed->doc->forma(*n);
            if (f && f->tip == TEXT) {
                editeaza_text(*n);
                return;
            }
        }
        const std::optional<Legatura> leg = _legatura();
        if (leg)
            _text_nou(leg->first, leg->second, p, false);
        else
            _text_nou(formule::fmt(p.x), formule::fmt(p.y), p, true);
        return;
    }
    _trage = DESEN;
    _apasat = {p, pos};
    _curent = p;
    // Kept until the release, which passes it to `_creeaza` together with the link found at the
    // end point.
    _leg_start = _legatura();
}

// Puts the originals back, copies them there and lets the drag go on with the copies. `_copiat`
// limits this to one copy per drag.
void Plansa::_muta_copie() {
    if (_copiat || !_originale || _originale->empty()) return;
    // A deferred move still at zero has left the shapes in place; otherwise a move by 0, 0 from
    // `_originale` takes them back before they are copied.
    const bool pe_loc = _amanat && *_amanat == std::pair{0.0, 0.0};
    if (!pe_loc) (void)ed->muta(*_originale, 0, 0);
    const QStringList sursa = ed->selectie;
    // The copies become the selection inside this call.
    ed->copie_pe_loc();
    ed->porneste_repetare(ed->selectie, sursa);
    // Taken again for the copies, now selected; with the old records the rest of the drag would
    // move the sources.
    _originale = ed->originale(apucabile(*ed->calc, ed->selectie));
    _copiat = true;
    // Makes the release record an undo step even if the pointer never moves again.
    _mutat = true;
    if (_amanat) {
        _amanat = std::pair{0.0, 0.0};
        _imagine_sel.reset();
    } else {
        (void)ed->muta(*_originale, _deplasare.first, _deplasare.second);
    }
    Q_EMIT ed->mesaj(limbi::tr("Copy: the original stays in place."));
    update();
}

// Stays silent on an empty list, so callers can pass the refusals on unchecked.
void Plansa::_refuzuri(const char* prefix, const QStringList& texte, const QString& separator) {
    if (texte.isEmpty()) return;
    Q_EMIT ed->mesaj(limbi::tr(prefix) + texte.join(separator));
}

} // namespace plansa
