// The operation list's commands: each reads the job from the drawing,
// changes its operations and writes it back whole as one undo step; the list
// follows when the next results arrive.

#include "panou_cam/dialog_operatie.h"
#include "panou_cam/panou_cam.h"

#include "cam/profiluri.h"
#include "cam/scule.h"
#include "comenzi/dialoguri.h"
#include "editor/editor.h"
#include "limbi/limbi.h"
#include "operatii/operatii.h"
#include "plansa/plansa.h"

#include <QListWidget>
#include <algorithm>

namespace panou_cam {

using lucrare::Lucrare;
using lucrare::Operatie;

namespace {

// The depth a new operation starts with, from the thickness g. Through cuts go 0.5 past the sheet,
// so an 18 sheet gives 18.5; relief takes at most 6 and the remaining types at most 3, both held
// to g, so a 2 sheet gives 2.
double adancime_implicita(const QString& tip, double g) {
    if (tip == QStringLiteral("profil") || tip == QStringLiteral("gaurire")) return g + 0.5;
    if (tip == QStringLiteral("gravura_v")) return 0.0;
    if (tip == QStringLiteral("relief")) return std::min(6.0, g);
    return std::min(3.0, g);
}

// A remembered tool; invalid JSON counts as never remembered.
std::optional<model::Json> scula_tinuta(const QString& text) {
    // An empty setting means nothing was stored, so the parser is not run on it.
    if (text.isEmpty()) return std::nullopt;
    try {
        return model::citeste_json(text.toUtf8());
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

// Guards each row number taken from the list. Qt gives -1 when no row is current, and the list is
// refreshed later than the drawing, so a row is checked against the job just read and not against
// the list.
bool valid(int i, const Lucrare& luc) {
    return i >= 0 && i < static_cast<int>(luc.operatii.size());
}

} // namespace

// Runs the operation dialog on op and gives back the edited operation, or nothing when the user
// cancels. The two callbacks let the dialog reach the 3D relief and the automatic engraving choice
// with its own draft, before anything is in the job.
std::optional<Operatie> DocherCAM::_dialog(const Operatie& op, const lucrare::Material& m) {
    DialogOperatie d(
        op, m, ed->selectie, _layere(), this, [this](const Operatie& o) { _relief_3d(o); },
        [this](const Operatie& o) { return _gravura_automat(o); });
    if (comenzi::dialoguri().ruleaza(d) != QDialog::Accepted) return std::nullopt;
    // Only an accepted operation is remembered; a cancelled dialog returns before this.
    _tine_minte(d.op);
    return d.op;
}

// Builds an operation of the given type from the selection and the stored settings, lets the user
// edit it, then appends it. The drawing is untouched until the dialog is accepted.
void DocherCAM::_noua(const QString& tip, std::optional<double> adancime) {
    Lucrare luc = _lucrare();
    const auto s = _setari();
    Operatie op;
    op.tip = tip;
    op.forme = ed->selectie;
    // An operation follows either named shapes or a layer: the layer is filled in only when
    // nothing is selected, and _alege_forme later tells the two kinds apart by whether it is
    // empty.
    op.layer = ed->selectie.isEmpty() ? ed->layer_curent : QString();
    op.adancime = adancime.value_or(adancime_implicita(tip, luc.material.grosime));
    op.parte = s->value(QStringLiteral("cam/parte"), QStringLiteral("exterior")).toString();
    op.intrare = s->value(QStringLiteral("cam/intrare"), QStringLiteral("auto")).toString();
    op.ordine = s->value(QStringLiteral("cam/ordine"), QStringLiteral("auto")).toString();
    op.capat = s->value(QStringLiteral("cam/capat"), QStringLiteral("stanga")).toString();
    // The operation is rebuilt from its own dictionary form first; the tool and the relief values
    // below are then set on the rebuilt one.
    op = Operatie::din_dict(op.in_dict());
    // Each type remembers its own tool, for example under "cam/scula_profil". With no readable
    // tool stored, the operation keeps the one it has.
    if (const auto sc = scula_tinuta(s->value(QStringLiteral("cam/scula_") + tip).toString()))
        op.scula = *sc;
    if (tip == QStringLiteral("relief")) {
        op.adaos = 0.5;
        const QString cheie = QStringLiteral("cam/plata_relief");
        // Asks whether the key exists, not whether its text is usable: a stored but empty or
        // unreadable value leaves the flat tool as it is and does not fall back to the library.
        if (!s->contains(cheie)) {
            // The library as the user sees it: the built-in tools when the
            // profile keeps none, every stored record read tolerantly.
            const std::vector<scule::Scula> bib = scule::biblioteca();
            const auto it = std::find_if(bib.begin(), bib.end(), [](const scule::Scula& t) {
                return t.tip == QLatin1String("cilindrica");
            });
            // Without a cylindrical tool in the library the relief gets an empty object.
            op.scula_plata = it == bib.end() ? model::Json::object() : it->in_dict();
        } else if (const auto sc = scula_tinuta(s->value(cheie).toString())) {
            op.scula_plata = *sc;
        }
    }

    const auto rez = _dialog(op, luc.material);
    if (!rez) return;
    luc.operatii.push_back(std::make_shared<Operatie>(*rez));
    // The new operation is last, so its row is the new size less one. The wanted row is set before
    // _scrie, whose signal starts the refresh of the page.
    _rand_dorit = static_cast<int>(luc.operatii.size()) - 1;
    _scrie(luc);
}

void DocherCAM::_editeaza() {
    const int i = lista->currentRow();
    Lucrare luc = _lucrare();
    if (!valid(i, luc)) return;
    const auto rez = _dialog(*luc.operatii[i], luc.material);
    if (!rez) return;
    // The accepted copy replaces the pointer at the same place, so the cutting position of the
    // operation does not change.
    luc.operatii[i] = std::make_shared<Operatie>(*rez);
    _rand_dorit = i;
    _scrie(luc);
}

void DocherCAM::_sterge() {
    const int i = lista->currentRow();
    Lucrare luc = _lucrare();
    if (!valid(i, luc)) return;
    luc.operatii.erase(luc.operatii.begin() + i);
    // Keeps the selection at the same place, or on the new last row. Deleting row 2 of 3 rows (0
    // to 2) gives min(2, 1) = 1; deleting the only row gives -1, no row.
    _rand_dorit = std::min(i, static_cast<int>(luc.operatii.size()) - 1);
    _scrie(luc);
}

// Swaps the current operation with the one d places away; the page calls it with -1 and 1. At
// either end the neighbour fails the check and nothing is written, so there is no wrapping round.
void DocherCAM::_muta(int d) {
    const int i = lista->currentRow();
    const int j = i + d;
    Lucrare luc = _lucrare();
    if (!valid(i, luc) || !valid(j, luc)) return;
    std::swap(luc.operatii[i], luc.operatii[j]);
    _rand_dorit = j;
    _scrie(luc);
}

void DocherCAM::_bifa(QListWidgetItem* item) {
    // The row comes from the item, since a box can be ticked on a row that is not the current one.
    const int i = lista->row(item);
    Lucrare luc = _lucrare();
    if (!valid(i, luc)) return;
    const bool activa = item->checkState() == Qt::Checked;
    // Qt sends itemChanged for other changes to an item too, not just the tick. Without this test
    // such a change would write the job and add an undo step.
    if (activa == luc.operatii[i]->activa) return;
    luc.operatii[i]->activa = activa;
    // The row that was current stays wanted, not the row that was ticked.
    _rand_dorit = lista->currentRow();
    _scrie(luc);
}

// Selects on the drawing the shapes the operation works on. It changes only the selection, never
// the job, so it makes no undo step through _scrie.
void DocherCAM::_alege_forme() {
    const int i = lista->currentRow();
    const Lucrare luc = _lucrare();
    if (!valid(i, luc)) return;
    const Operatie& op = *luc.operatii[i];
    QStringList nume;
    if (!op.layer.isEmpty()) {
        // A layer operation is resolved to its shapes now; those marked as a copy of another shape
        // are left out of the selection.
        for (const auto& f : lucrare::forme_op(op, *ed->doc).forme)
            if (!f->copie_de) nume << f->nume;
    } else {
        // Names are stored in the operation and may outlive their shapes, so a name the drawing no
        // longer has is skipped.
        for (const QString& n : op.forme)
            if (ed->doc->forma(n)) nume << n;
    }
    ed->selecteaza(nume);
    pl->update();
}

// Called from the dialog with its unsaved draft. The material is read from the drawing and the
// tools from the library at the moment of the call.
std::pair<model::Json, QStringList> DocherCAM::_gravura_automat(const Operatie& op) {
    return lucrare::alege_gravura(op, *ed->doc, *ed->calc, _lucrare().material,
                                  scule::biblioteca());
}

} // namespace panou_cam
