// Speeds and feeds per material, the chip-load hint and the materials list.

#include "fereastra_scule/fereastra_scule.h"

#include "baza/numere.h"
#include "baza/obiecte.h"
#include "comenzi/dialoguri.h"
#include "limbi/limbi.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace fereastra_scule {

using model::Json;

namespace {

// Material names are stored as UTF-8 keys of a tool's date; _materiale turns them back with
// QString::fromStdString.
std::string u8(const QString& s) {
    return s.toStdString();
}

} // namespace

void DialogScule::_umple_materiale() {
    // Clearing and refilling the box changes its current row. Without the flag _material_ales
    // would overwrite mat before the loop below has looked for it.
    _incarc = true;
    c_mat->clear();
    c_mat->addItem(limbi::tr("All materials (base values)"), QString());
    for (const QString& m : materiale)
        c_mat->addItem(m, m);
    // Row 0 holds the base values and an empty name, so the search starts at 1. A material no
    // longer listed leaves i at 0, and mat then becomes empty to match the row shown.
    int i = 0;
    for (int k = 1; k < c_mat->count(); ++k)
        if (c_mat->itemData(k).toString() == mat) {
            i = k;
            break;
        }
    c_mat->setCurrentIndex(i);
    mat = c_mat->itemData(i).toString();
    _incarc = false;
}

void DialogScule::_material_ales(int) {
    if (_incarc) return;
    mat = c_mat->currentData().toString();
    _arata_taiere();
}

void DialogScule::_arata_taiere() {
    if (!curenta) return;
    const scule::Scula e = curenta->pe_material(mat);
    // While the boxes are filled, _din_taiere and _din_dinte must do nothing: the first would
    // store a mix of old and new values into the tool, the second would compute a feed from a
    // half-filled form.
    _incarc = true;
    turatie->setValue(e.turatie);
    f_tai->setValue(e.f_taiere);
    f_cob->setValue(e.f_coborare);
    pas_z->setValue(e.pas_z);
    pas_lat->setValue(e.pas_lateral);
    dinte->setValue(e.avans_dinte());
    _incarc = false;
    const limbi::Valori m{{QStringLiteral("m"), mat}};
    if (mat.isEmpty()) {
        g_taiere->setTitle(limbi::tr("Speeds and feeds"));
        t_mat->setText(
            limbi::tr("Base values: used for every material that has no values of its own."));
        b_mat->hide();
    } else {
        g_taiere->setTitle(limbi::tr("Speeds and feeds — {m}", m));
        if (curenta->date.contains(u8(mat))) {
            t_mat->setText(limbi::tr("Values of its own for {m}.", m));
            b_mat->setText(limbi::tr("Use the base values for {m}", m));
            b_mat->show();
        } else {
            t_mat->setText(limbi::tr(
                "{m} uses the base values. Change a value and {m} gets values of its own.", m));
            b_mat->hide();
        }
    }
    _sfat_dinte(e);
}

// Compares the feed per tooth with the usual range a to b, with a margin of 0.1 % so that a value
// rounded at the limit is not reported. For a range of 0.10 to 0.20 the warnings start below
// 0.0999 and above 0.2002. At zero or less there is no advice, and the label is left empty.
void DialogScule::_sfat_dinte(const scule::Scula& e) {
    const auto [a, b] = e.avans_dinte_bun();
    const double v = e.avans_dinte();
    const QString i = QString::fromStdString(numere::fix(a, 2)) + QStringLiteral("\u2013") +
                      QString::fromStdString(numere::fix(b, 2)) + QStringLiteral(" mm");
    const limbi::Valori vi{{QStringLiteral("i"), i}};
    QString text, culoare;
    if (v <= 0) {
        culoare = QStringLiteral("#666");
    } else if (v < a * 0.999) {
        text = limbi::tr("Low: the tool rubs and heats up (usual for wood and boards: {i}).", vi);
        culoare = PORTOCALIU;
    } else if (v > b * 1.001) {
        text = limbi::tr(
            "High: the tool may break or leave a rough edge (usual for wood and boards: {i}).", vi);
        culoare = PORTOCALIU;
    } else {
        text = limbi::tr("\u2713 Usual for wood and boards ({i}).", vi);
        culoare = VERDE;
    }
    t_dinte->setText(text);
    t_dinte->setStyleSheet(QStringLiteral("color:") + culoare);
}

// Stores all five boxes together, whichever one was edited. The first change under a material
// therefore copies the other four shown values into its own set, and a later edit of the base
// values does not alter that set.
void DialogScule::_din_taiere() {
    if (!curenta || _incarc) return;
    Json d = Json::object();
    d["turatie"] = turatie->value();
    d["f_taiere"] = f_tai->value();
    d["f_coborare"] = f_cob->value();
    d["pas_z"] = pas_z->value();
    d["pas_lateral"] = pas_lat->value();
    if (!mat.isEmpty()) {
        // Indexing by name needs an object, so any other kind of Json value is replaced by an
        // empty one first.
        if (!curenta->date.is_object()) curenta->date = Json::object();
        curenta->date[u8(mat)] = d;
    } else {
        curenta->turatie = turatie->value();
        curenta->f_taiere = f_tai->value();
        curenta->f_coborare = f_cob->value();
        curenta->pas_z = pas_z->value();
        curenta->pas_lateral = pas_lat->value();
    }
    murdar = true;
    _actualizeaza_item();
    // Shown again because the edit may have given the material its first own values, which changes
    // the text and the button, and because the feed per tooth depends on what was edited.
    _arata_taiere();
}

void DialogScule::_din_dinte(double v) {
    if (!curenta || _incarc) return;
    // Feed is feed per tooth × spindle speed × teeth: 0.1 × 18000 × 2 = 3600. This sets the box
    // alone; the tool's own value is written by _din_taiere.
    f_tai->setValue(numere::rotunjeste_par(v * turatie->value() * dinti->value()));
}

void DialogScule::_sterge_valori_material() {
    if (!curenta || !curenta->date.is_object() || !curenta->date.contains(u8(mat))) return;
    curenta->date.erase(u8(mat));
    murdar = true;
    _actualizeaza_item();
    _arata_taiere();
}

// ---------------------------------------------------------------------------
// The materials list

DialogMateriale::~DialogMateriale() {
    obiecte::desprinde_copiii(this);
}

// Edits touch the list shown here and the records redenumiri and sterse. _materiale applies them
// to the tools after OK, so Cancel drops them all.
DialogMateriale::DialogMateriale(QWidget* parinte, const QStringList& nume) : QDialog(parinte) {
    setWindowTitle(limbi::tr("Materials"));
    resize(340, 360);
    auto* v = new QVBoxLayout(this);
    v->addWidget(
        new QLabel(limbi::tr("Each tool can have its own speeds and feeds for each material.")));
    lista = new QListWidget;
    lista->addItems(nume);
    v->addWidget(lista);
    auto* r = new QHBoxLayout;
    auto* a = new QPushButton(limbi::tr("Add..."));
    auto* re = new QPushButton(limbi::tr("Rename..."));
    auto* s = new QPushButton(limbi::tr("Delete"));
    r->addWidget(a);
    r->addWidget(re);
    r->addWidget(s);
    r->addStretch(1);
    v->addLayout(r);
    auto* bb = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    v->addWidget(bb);
    connect(a, &QPushButton::clicked, this, [this] { comenzi::pazeste([this] { _adauga(); }); });
    connect(re, &QPushButton::clicked, this,
            [this] { comenzi::pazeste([this] { _redenumeste(); }); });
    connect(s, &QPushButton::clicked, this, [this] { comenzi::pazeste([this] { _sterge(); }); });
    connect(bb, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(bb, &QDialogButtonBox::rejected, this, &QDialog::reject);
}

QStringList DialogMateriale::materiale() const {
    QStringList r;
    for (int i = 0; i < lista->count(); ++i)
        r << lista->item(i)->text();
    return r;
}

// Gives none on cancel, on a blank name and on one already listed, where letter case does not
// count. An unchanged name skips the duplicate test, which would otherwise find its own row.
std::optional<QString> DialogMateriale::_nume(const QString& titlu, const QString& start) {
    const auto r = comenzi::dialoguri().text(this, titlu, limbi::tr("Material name:"), start);
    if (!r) return std::nullopt;
    const QString n = r->trimmed();
    if (n.isEmpty()) return std::nullopt;
    if (n != start) {
        const QString mic = n.toLower();
        for (const QString& m : materiale())
            if (m.toLower() == mic) {
                comenzi::dialoguri().informatie(this, titlu,
                                                limbi::tr("There is already a material named {n}.",
                                                          {{QStringLiteral("n"), n}}));
                return std::nullopt;
            }
    }
    return n;
}

void DialogMateriale::_adauga() {
    const auto n = _nume(limbi::tr("New material"));
    if (!n) return;
    lista->addItem(*n);
    lista->setCurrentRow(lista->count() - 1);
}

void DialogMateriale::_redenumeste() {
    QListWidgetItem* it = lista->currentItem();
    if (!it) return;
    const QString vechi = it->text();
    const auto n = _nume(limbi::tr("Rename material"), vechi);
    if (!n || *n == vechi) return;
    it->setText(*n);
    // Each pair goes from the name the tools know to the latest one. Pine renamed to Oak and then
    // to Ash stays one pair, Pine to Ash, since a second pair, Oak to Ash, would match no key in
    // the tools.
    for (auto& [cheie, valoare] : redenumiri)
        if (valoare == vechi) {
            valoare = *n;
            return;
        }
    redenumiri.emplace_back(vechi, *n);
}

void DialogMateriale::_sterge() {
    QListWidgetItem* it = lista->currentItem();
    if (!it) return;
    const QString n = it->text();
    if (comenzi::dialoguri().intrebare(
            this, limbi::tr("Materials"),
            limbi::tr("Delete {n}? The speeds and feeds the tools have for it are deleted too.",
                      {{QStringLiteral("n"), n}}),
            QMessageBox::Yes | QMessageBox::No, QMessageBox::NoButton) != QMessageBox::Yes)
        return;
    auto v = std::find_if(redenumiri.begin(), redenumiri.end(),
                          [&](const auto& p) { return p.second == n; });
    const bool cheie = std::any_of(redenumiri.begin(), redenumiri.end(),
                                   [&](const auto& p) { return p.first == n; });
    // The tools still hold the values under the old name, so that is the one recorded: after Pine
    // became Oak, deleting Oak records Pine. The insertion comes first because erasing the pair
    // invalidates v.
    if (v != redenumiri.end()) {
        sterse.insert(v->first);
        redenumiri.erase(v);
    } else if (!cheie) {
        sterse.insert(n);
    }
    // takeItem hands the item over to the caller, which has to delete it.
    delete lista->takeItem(lista->row(it));
}

void DialogScule::_materiale() {
    DialogMateriale d(this, materiale);
    if (comenzi::dialoguri().ruleaza(d) != QDialog::Accepted) return;
    const auto nou = [&](const QString& m) {
        for (const auto& [k, val] : d.redenumiri)
            if (k == m) return val;
        return m;
    };
    for (const SculaPtr& s : scule) {
        if (!s->date.is_object()) continue;
        // Old keys are read from one object and new ones written to another, so each key is
        // renamed once even when one material takes a name another has just given up.
        Json date = Json::object();
        for (const auto& [k, val] : s->date.items()) {
            const QString m = QString::fromStdString(k);
            // Tested on the old name, before renaming. If Oak was deleted and Pine then renamed to
            // Oak, the old Oak values go and Pine's arrive under Oak.
            if (d.sterse.count(m)) continue;
            date[u8(nou(m))] = val;
        }
        s->date = std::move(date);
    }
    // The chosen material follows its rename; if it is not in the new list, the choice falls back
    // to the base values. _umple_materiale reads both mat and materiale, so it comes after them.
    mat = nou(mat);
    materiale = d.materiale();
    if (!materiale.contains(mat)) mat.clear();
    murdar = true;
    _umple_materiale();
    _umple();
}

} // namespace fereastra_scule
