// The operation dialog at work: which rows each kind shows, the section
// picture, the clearing tools, the shapes and their manual order, reading the
// form back, the automatic V-carving choice, and the remembered choices.

#include "comenzi/cursor.h"
#include "panou_cam/dialog_operatie.h"

#include "cam/scule.h"
#include "comenzi/dialoguri.h"
#include "icoane/icoane.h"
#include "limbi/limbi.h"
#include "operatii/operatii.h"
#include "panou_cam/panou_cam.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <algorithm>
#include <array>

namespace panou_cam {

using model::Json;

namespace {

// When a row shows, per operation kind.
enum class Cand {
    Nu,
    Da,
    NuPeLinie,    // a profile not on the line
    Zigzag,       // the pattern is the raster
    CuPlata,      // a roughing tool is chosen
    NuCon,        // the shape profile is not the cone
    OrdineCapat,  // the cutting order starts from one end
    OrdineManual, // the cutting order is the user's own
};

// One row of the form and its condition for each kind. A condition is picked by the kind's
// position in `lucrare::TIPURI`, so the columns must keep that order; a new kind needs a new
// column in every line.
struct Vizibil {
    const char* rand;
    // "profil", "buzunar", "gaurire", "gravura_v", "relief"
    std::array<Cand, 5> cand;
};

using enum Cand;
// The keyed rows first, in the order they are placed, then the rows the
// dialog holds by field.
constexpr std::array<Vizibil, 21> VIZIBILE{{
    {"fata", {Da, Da, Da, Da, Da}},
    {"start", {Nu, Nu, Nu, Da, Nu}},
    {"parte", {Da, Nu, Nu, Nu, Nu}},
    {"mod", {Nu, Da, Nu, Nu, Nu}},
    {"unghi", {Nu, Zigzag, Nu, Nu, Da}},
    {"sens", {NuPeLinie, Da, Nu, Nu, Nu}},
    {"rampa", {Da, Da, Nu, Nu, Nu}},
    {"adaos", {NuPeLinie, Da, Nu, Nu, CuPlata}},
    {"ciocanire", {Nu, Nu, Da, Nu, Nu}},
    {"plata", {Nu, Nu, Nu, Nu, Da}},
    {"degajare", {Nu, Nu, Nu, Da, Nu}},
    {"profil_relief", {Nu, Nu, Nu, Nu, Da}},
    {"panta", {Nu, Nu, Nu, Nu, NuCon}},
    {"netezire", {Nu, Nu, Nu, Nu, Da}},
    {"pas_fin", {Nu, Nu, Nu, Nu, Da}},
    {"capat", {OrdineCapat, Nu, OrdineCapat, Nu, Nu}},
    {"intrare", {Da, Nu, Nu, Nu, Nu}},
    {"dogbone", {NuPeLinie, Da, Nu, Nu, Nu}},
    {"r_relief", {Nu, Nu, Nu, Nu, Da}},
    {"ordine", {Da, Nu, Da, Nu, Nu}},
    {"manual", {OrdineManual, Nu, OrdineManual, Nu, Nu}},
}};

// True for null, for anything that is not an object and for `{}`: the ways in which a record can
// mean "no tool".
bool gol(const Json& d) {
    return !d.is_object() || d.empty();
}

// The way back from item data to a record. A list with no current entry gives an invalid variant,
// which becomes a null `Json`, and `gol` counts that as empty.
Json date(const QVariant& v) {
    return v.isValid() ? v.value<Json>() : Json();
}

using comenzi::CursorAsteptare;

} // namespace

void _tine_minte(const lucrare::Operatie& op) {
    // All keys share the prefix "cam/", and the tool has one per kind: a profile's goes under
    // "cam/scula_profil", so choosing a drill for holes does not change the tool of the next
    // profile.
    auto scrie = [](const QString& cheie, const QString& valoare) {
        _setari()->setValue(QStringLiteral("cam/") + cheie, valoare);
    };
    auto json = [](const Json& j) { return QString::fromUtf8(model::scrie_json_linie(j)); };
    scrie(QStringLiteral("scula_") + op.tip, json(op.scula));
    if (op.tip == u"profil") {
        scrie(QStringLiteral("parte"), op.parte);
        scrie(QStringLiteral("intrare"), op.intrare);
    }
    if (op.tip == u"relief") scrie(QStringLiteral("plata_relief"), json(op.scula_plata));
    // The same two kinds for which `VIZIBILE` shows the cutting order. Saving it for the others
    // would overwrite the user's choice with one never seen on the form.
    if (op.tip == u"profil" || op.tip == u"gaurire") {
        scrie(QStringLiteral("ordine"), op.ordine);
        scrie(QStringLiteral("capat"), op.capat);
    }
}

void DialogOperatie::_vizibile() {
    // The kind's column in `VIZIBILE`. An unknown kind gives -1, and the lambda below then hides
    // each row of the table instead of indexing with it.
    const int k = static_cast<int>(lucrare::TIPURI.indexOf(op.tip));
    // `parte` holds a value for the other kinds too, where its row is hidden, so the kind is
    // tested first.
    const bool pe_linie = op.tip == u"profil" && parte->currentData().toString() == u"pe_linie";
    auto vizibil = [&](const Vizibil& v) {
        if (k < 0) return false;
        // For a "buzunar" with the pattern "spirala", the row "unghi" gives `Zigzag`, the pattern
        // does not match and the row is hidden; choosing "zigzag" brings it back through the
        // signal of `mod`.
        switch (v.cand[static_cast<size_t>(k)]) {
        case Nu:
            return false;
        case Da:
            return true;
        case NuPeLinie:
            return !pe_linie;
        case Zigzag:
            return mod->currentData().toString() == u"zigzag";
        case CuPlata:
            return !gol(date(plata->currentData()));
        case NuCon:
            return profil_relief->currentData().toString() != u"con";
        case OrdineCapat:
            return ordine->currentData().toString() == u"capat";
        case OrdineManual:
            return ordine->currentData().toString() == u"manual";
        }
        return false;
    };
    for (const Vizibil& v : VIZIBILE) {
        const QString cheie = QString::fromUtf8(v.rand);
        const bool da = vizibil(v);
        // Keyed rows hide their label together with the control. The rest are matched by name to a
        // field below; a table line that matches neither has no effect.
        if (const Rand* r = rand(cheie)) {
            r->eticheta->setVisible(da);
            r->camp->setVisible(da);
        } else if (cheie == u"dogbone") {
            dogbone->setVisible(da);
        } else if (cheie == u"r_relief") {
            r_relief->setVisible(da);
            if (op.tip == u"relief") {
                // `unghi` and `adaos` were given the hints of pockets and profiles when they were
                // made; in a relief they mean something else.
                unghi->setToolTip(
                    limbi::tr("The direction of the passes: 0° = along X, 90° = along Y, "
                              "45° = diagonal."));
                adaos->setToolTip(limbi::tr(
                    "Material the roughing leaves on the relief, for the finishing tool."));
            }
        } else if (cheie == u"ordine") {
            l_ordine->setVisible(da);
            ordine->setVisible(da);
        } else if (cheie == u"manual") {
            manual->setVisible(da);
        }
    }
    // The hints are stored untranslated, so the translation happens here, again at each change of
    // order.
    ordine->setToolTip(limbi::tr(sfat_ordine(ordine->currentData().toString())));
    adjustSize();
    // Empty data means the chosen shapes. With a layer chosen, the list of shapes plays no part
    // and its row goes away.
    const bool pe_forme = sursa->currentData().toString().isEmpty();
    // The container of `forme` is in the list as well: hiding only its contents would leave an
    // empty row in the form.
    for (QWidget* w : {static_cast<QWidget*>(l_forme), static_cast<QWidget*>(forme),
                       static_cast<QWidget*>(b_forme), forme->parentWidget()})
        w->setVisible(pe_forme);
}

void DialogOperatie::_poza_v() {
    Json d = date(scula->currentData());
    // There may be no current tool, with an empty library or while `_umple_scule` has just cleared
    // the list. The picture is then drawn for a V-bit of 12 mm, so the code below always has a
    // record to read.
    if (gol(d)) d = Json{{"nume", "?"}, {"tip", "v"}, {"diametru", 12.0}};
    const scule::Scula s = scule::Scula::din_dict(d);
    // Taken from the palette at each drawing, so the writing in the picture matches the text of
    // the dialog.
    const QString text = palette().color(foregroundRole()).name();
    if (op.tip == u"gravura_v") {
        std::vector<double> freze;
        for (const Json& f : _scule_deg)
            freze.push_back(scule::Scula::din_dict(f).diametru);
        // Any tool can be chosen in the list until `_ok` refuses it. One that is not a V-bit is
        // drawn here with an angle of 90 degrees instead of its own.
        poza_v->setPixmap(icoane::poza_gravura_v({.unghi = s.tip == u"v" ? s.unghi : 90.0,
                                                  .diam_v = s.diametru,
                                                  .adancime = adancime->value(),
                                                  .start = start->value(),
                                                  .freze = freze,
                                                  .culoare_text = text}));
        return;
    }
    const Json p = date(plata->currentData());
    // The hidden controls are passed as well; the kind goes along as the first argument. A
    // roughing diameter of 0 stands for no roughing tool.
    poza_v->setPixmap(icoane::poza_operatie(
        op.tip, {.grosime = grosime_mat,
                 .tip_scula = s.tip,
                 .diam = s.diametru,
                 .unghi = s.unghi,
                 .pas_z = s.pas_z,
                 .adancime = adancime->value(),
                 .parte = parte->currentData().toString(),
                 .adaos = adaos->value(),
                 .ciocanire = ciocanire->value(),
                 .diam_plata = gol(p) ? 0.0 : scule::Scula::din_dict(p).diametru,
                 .profil_relief = profil_relief->currentData().toString(),
                 .panta = panta->value(),
                 .inversat = inversat->isChecked(),
                 .culoare_text = text}));
}

// Puts `_scule_deg` in order and rebuilds the visible list from it. Afterwards row i of the list
// is element i of the vector, which `_scoate_degajare` relies on, and the largest tool is first,
// which `_citeste` relies on.
void DialogOperatie::_umple_degajare() {
    std::vector<std::pair<double, Json>> dupa_diametru;
    for (const Json& d : _scule_deg)
        dupa_diametru.emplace_back(scule::Scula::din_dict(d).diametru, d);
    // Largest first, and equal diameters keep the order in which they were added: 6, 12, 6 becomes
    // 12, 6, 6 with the two 6 mm tools not swapped.
    std::stable_sort(dupa_diametru.begin(), dupa_diametru.end(),
                     [](const auto& a, const auto& b) { return a.first > b.first; });
    _scule_deg.clear();
    for (auto& [diametru, d] : dupa_diametru)
        _scule_deg.push_back(std::move(d));

    l_degajare->clear();
    for (const Json& d : _scule_deg) {
        const scule::Scula s = scule::Scula::din_dict(d);
        l_degajare->addItem(new QListWidgetItem(icoane::icoana(QStringLiteral("scula_cilindrica")),
                                                text_scula(s.numar, s.nume)));
    }
    if (_scule_deg.empty()) {
        // This line is only a text, with no flags, so it cannot be selected. The list then has one
        // row while the vector has none; code that counts tools must ask `_scule_deg`.
        auto* nimic = new QListWidgetItem(limbi::tr("None (the tip of the V-bit)"));
        nimic->setFlags(Qt::NoItemFlags);
        l_degajare->addItem(nimic);
    }
    b_scoate_deg->setEnabled(!_scule_deg.empty());
    // The constructor fills this list before the picture label exists.
    if (poza_v) _poza_v();
}

void DialogOperatie::_adauga_degajare(const Json& d) {
    // Tools are the same by "id" alone; two records without one are the same.
    const auto id = id_scula(d);
    if (std::any_of(_scule_deg.begin(), _scule_deg.end(),
                    [&](const Json& e) { return id_scula(e) == id; }))
        return;
    // Added at the end; the refill moves it to its place by diameter.
    _scule_deg.push_back(d);
    _umple_degajare();
}

void DialogOperatie::_scoate_degajare() {
    if (_scule_deg.empty()) return;
    const int r = l_degajare->currentRow();
    const auto n = static_cast<int>(_scule_deg.size());
    // With no row chosen the last tool goes, which is the smallest: from 12, 8 and 4 mm, the 4.
    _scule_deg.erase(_scule_deg.begin() + (r >= 0 && r < n ? r : n - 1));
    _umple_degajare();
}

void DialogOperatie::_umple_manual(const QStringList& nume_forme) {
    l_manual->clear();
    for (int k = 0; k < nume_forme.size(); ++k) {
        // The number is only for the eye and is made anew at each fill. It is inserted before the
        // name, so a percent sign in a name is not taken for a marker.
        auto* it = new QListWidgetItem(QStringLiteral("%1.  %2").arg(k + 1).arg(nume_forme[k]));
        // The bare name is kept beside the numbered text; `_nume_manual` reads this, so the
        // numbers never reach the operation.
        it->setData(Qt::UserRole, nume_forme[k]);
        l_manual->addItem(it);
    }
}

QStringList DialogOperatie::_nume_manual() const {
    QStringList r;
    for (int i = 0; i < l_manual->count(); ++i)
        r << l_manual->item(i)->data(Qt::UserRole).toString();
    return r;
}

void DialogOperatie::_muta_manual(int d) {
    // With no current row `i` is -1, and at either end `j` falls outside the list; the test below
    // then leaves the order alone. From a, b, c with row 2 and a step of -1, rows 2 and 1 change
    // places: a, c, b.
    const int i = l_manual->currentRow(), j = i + d;
    QStringList n = _nume_manual();
    if (i < 0 || i >= n.size() || j < 0 || j >= n.size()) return;
    n.swapItemsAt(i, j);
    _umple_manual(n);
    // The refill lost the current row. Setting it on the moved part lets repeated clicks carry the
    // same part further.
    l_manual->setCurrentRow(j);
}

void DialogOperatie::_manual_din_selectie() {
    // Changes the list only, not the operation's shapes; `_citeste` carries the order over later.
    _umple_manual(selectie);
}

void DialogOperatie::_ia_selectia() {
    // Written into the working copy at once, not at OK, because no control holds the shapes for
    // `_citeste` to read. Cancel still undoes it, since the caller takes nothing then.
    op.forme = selectie;
    // The old order names the shapes just replaced, so it must go with them.
    op.ordine_forme.clear();
    _text_forme();
    _umple_manual(op.forme);
}

void DialogOperatie::_text_forme() {
    const auto n = op.forme.size();
    forme->setText(n == 1 ? limbi::tr("1 shape")
                          : limbi::tr("{n} shapes", {{QStringLiteral("n"), n}}));
}

void DialogOperatie::_nume_automat() {
    // A separate copy, so that reading the form for a title does not touch `op`.
    lucrare::Operatie c = lucrare::Operatie::din_dict(op.in_dict());
    _citeste(c);
    // Cleared after the reading, which put the typed name there; otherwise the title would not be
    // the automatic one.
    c.nume.clear();
    nume->setPlaceholderText(limbi::tr("automatic: {t}", {{QStringLiteral("t"), c.titlu()}}));
}

// Reads the controls into `o`, the hidden ones too, so a value keeps its place even when its row
// does not apply. What has no control here, such as `forme`, stays as it was in `o`; callers
// therefore start from a copy of the operation.
void DialogOperatie::_citeste(lucrare::Operatie& o) const {
    auto cheie = [](const QComboBox* c) { return c->currentData().toString(); };
    o.nume = nume->text().trimmed();
    // With no current tool the operation keeps the one it had.
    if (const Json d = date(scula->currentData()); !gol(d)) o.scula = d;
    o.adancime = adancime->value();
    o.parte = cheie(parte);
    o.mod = cheie(mod);
    o.unghi = unghi->value();
    o.climb = sens->currentData().toBool();
    o.rampa = rampa->value();
    o.adaos = adaos->value();
    o.dogbone = dogbone->isChecked();
    o.ciocanire = ciocanire->value();
    const Json p = date(plata->currentData());
    o.scula_plata = gol(p) ? Json::object() : p;
    o.fata = fata->currentData().toInt();
    if (o.tip == u"gravura_v") {
        // Replaces what was just read from the roughing list, which is hidden for this kind. The
        // largest clearing tool goes in `scula_plata` and the others in `scule_rest`: 12, 6, 3
        // gives 12 and then 6, 3.
        o.scula_plata = _scule_deg.empty() ? Json::object() : _scule_deg.front();
        // With one tool or none the range is empty. The size test also avoids stepping past the
        // end of an empty vector.
        o.scule_rest.assign(_scule_deg.size() > 1 ? _scule_deg.begin() + 1 : _scule_deg.end(),
                            _scule_deg.end());
    }
    o.start = start->value();
    o.profil_relief = cheie(profil_relief);
    o.panta = panta->value();
    o.inversat = inversat->isChecked();
    o.netezire = netezire->value();
    o.pas_fin = pas_fin->value();
    o.layer = cheie(sursa);
    o.ordine = cheie(ordine);
    o.capat = cheie(capat);
    o.intrare = cheie(intrare);
    const QStringList manuala = _nume_manual();
    // An order equal to that of the shapes is stored as none.
    o.ordine_forme = manuala == o.forme ? QStringList() : manuala;
}

void DialogOperatie::_vezi_3d() {
    lucrare::Operatie c = lucrare::Operatie::din_dict(op.in_dict());
    _citeste(c);
    if (relief_3d) relief_3d(c);
}

void DialogOperatie::_alege_automat() {
    lucrare::Operatie c = lucrare::Operatie::din_dict(op.in_dict());
    _citeste(c);
    // Looks at the copy just read, so a layer chosen in the form counts before OK is pressed.
    if (c.layer.isEmpty() && c.forme.isEmpty()) {
        comenzi::dialoguri().avertisment(
            this, windowTitle(), limbi::tr("Select the shapes on the drawing, or choose a layer."));
        return;
    }
    if (!automat) return;
    std::pair<Json, QStringList> ales;
    try {
        // Lives only inside the `try`. If the choice is refused, it is destroyed before the
        // handler runs and shows its message.
        const CursorAsteptare asteapta;
        ales = automat(c);
    } catch (const operatii::EroareArgument& e) {
        // Already in the user's language.
        comenzi::dialoguri().informatie(this, windowTitle(), e.mesaj());
        return;
    }
    const Json& r = ales.first;
    const Json v = r.is_object() ? r.value("scula", Json::object()) : Json::object();
    const auto id = id_scula(v);
    int gasit = -1;
    for (int i = 0; i < scula->count() && gasit < 0; ++i)
        if (id_scula(date(scula->itemData(i))) == id) gasit = i;
    // The chosen tool is added when no entry has its id, so the list can show it as current.
    if (gasit < 0) {
        const scule::Scula s = scule::Scula::din_dict(v);
        scula->addItem(text_scula(s.numar, s.nume), QVariant::fromValue(v));
        gasit = scula->count() - 1;
    }
    scula->setCurrentIndex(gasit);
    // The depth is optional in the answer; without a number the field keeps its value. Going
    // through the control lets its signals refresh the picture and the automatic name.
    if (r.is_object() && r.contains("adancime") && r["adancime"].is_number())
        adancime->setValue(r["adancime"].get<double>());
    // The automatic choice replaces the clearing tools, it does not add to them. The order of
    // insertion is free, because `_umple_degajare` sorts them.
    _scule_deg.clear();
    if (r.is_object()) {
        if (const Json pl = r.value("scula_plata", Json::object()); !gol(pl))
            _scule_deg.push_back(pl);
        if (const Json rest = r.value("scule_rest", Json::array()); rest.is_array())
            for (const Json& d : rest)
                if (!gol(d)) _scule_deg.push_back(d);
    }
    _umple_degajare();
    QStringList linii;
    for (const QString& l : ales.second)
        linii << QStringLiteral("• ") + l;
    l_auto->setText(linii.join(u'\n'));
    l_auto->show();
    adjustSize();
}

void DialogOperatie::_ok() {
    // Fills `op` before the checks, which then look at the final values. After a refusal the
    // dialog stays open and the next OK reads the form again.
    _citeste(op);
    QString problema;
    // Only the first problem found is told. The order counts: the test for an empty tool comes
    // before the one that looks up "tip", since that lookup throws on anything but an object.
    if (op.layer.isEmpty() && op.forme.isEmpty()) {
        problema = limbi::tr("Select the shapes on the drawing, or choose a layer.");
    } else if (gol(op.scula)) {
        problema = limbi::tr("Choose a tool.");
    } else if (op.tip == u"gravura_v" && op.scula.value("tip", Json()) != Json("v")) {
        problema = limbi::tr("V engraving needs a V-bit.");
    }
    if (!problema.isEmpty()) {
        comenzi::dialoguri().avertisment(this, windowTitle(), problema);
        return;
    }
    accept();
}

} // namespace panou_cam
