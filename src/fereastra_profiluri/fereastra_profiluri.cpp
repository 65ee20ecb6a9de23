/*
 * Builds the dialog that lists machine profiles and edits the selected one in place. `_umple`
 * reads the stores into `_lista` and `_posturi`, then leads to `_ales`, which points `profil` at
 * the chosen record and loads it into the fields. Edits travel back through `_schimbat` and
 * `_redenumeste`, which write into `profil` and save it through `_salveaza`. `_incarc` keeps the
 * two directions apart: while it is true, signals from the fields are not taken as edits. The
 * constructor has to create the widgets before it calls `_umple`, because loading a record touches
 * nearly all of them.
 */
#include "fereastra_profiluri/fereastra_profiluri.h"

#include "baza/obiecte.h"
#include "cam/lucrare.h"
#include "comenzi/caseta_numar.h"
#include "comenzi/dialoguri.h"
#include "fereastra_post/fereastra_post_intern.h"
#include "icoane/icoane.h"
#include "limbi/limbi.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>
#include <algorithm>

namespace fereastra_profiluri {

using comenzi::dialoguri;
using comenzi::pazit;
using fereastra_post::intern::alege_date;
using fereastra_post::intern::buton;
using fereastra_post::intern::real;
using fereastra_post::intern::text;
using model::Json;
using profiluri::Profil;

namespace {

QLabel* gri(const QString& text) {
    auto* l = new QLabel(text);
    l->setWordWrap(true);
    l->setStyleSheet(QStringLiteral("color:") + GRI);
    return l;
}

// A row whose summary, taken when the list is filled, is written out only
// when its tooltip is first asked for: writing fifty summaries would cost a
// fill more than reading the profiles.
class RandProfil : public QListWidgetItem {
public:
    RandProfil(const QString& text, Profil::Rezumat r)
        : QListWidgetItem(text), _rezumat(std::move(r)) {}

    // A tooltip set explicitly wins over the summary taken at fill time. `_schimbat` relies on
    // this: after a save it calls `setToolTip` with a fresh text, and the stored summary is then
    // out of date.
    QVariant data(int rol) const override {
        if (rol != Qt::ToolTipRole) return QListWidgetItem::data(rol);
        QVariant v = QListWidgetItem::data(rol);
        if (v.isValid()) return v;
        if (!_text) _text = _rezumat.text();
        return *_text;
    }

private:
    Profil::Rezumat _rezumat;
    // Empty until the tooltip is first asked for; mutable because Qt asks through the const
    // `data`.
    mutable std::optional<QString> _text;
};

} // namespace

QDoubleSpinBox* _numar(double minim, double maxim, const QString& sufix, int zecimale) {
    auto* s = new comenzi::CasetaNumar;
    s->setRange(minim, maxim);
    s->setDecimals(zecimale);
    s->setSuffix(sufix);
    // With tracking on, typing 1250 could signal 12 and 125 on the way, and `_schimbat` would save
    // the profile for each of them.
    s->setKeyboardTracking(false);
    return s;
}

// The body runs while the members are still alive and before the QWidget base deletes its child
// widgets.
DialogProfiluri::~DialogProfiluri() {
    obiecte::desprinde_copiii(this);
}

DialogProfiluri::DialogProfiluri(QWidget* parinte, const QString& alege) : QDialog(parinte) {
    setWindowTitle(limbi::tr("Machine Profiles"));
    resize(820, 560);

    auto* lay = new QVBoxLayout(this);
    lay->addWidget(gri(limbi::tr("A profile is a machine (or a client): its postprocessor, its "
                                 "tools, its table and its templates. The CAM panel uses the "
                                 "profile you choose there.")));
    auto* rand = new QHBoxLayout;
    lay->addLayout(rand, 1);

    auto* st = new QVBoxLayout;
    lista = new QListWidget;
    lista->setMinimumWidth(220);
    // The row number is passed on to `_ales`, which ignores -1, the value Qt uses for no current
    // row.
    connect(lista, &QListWidget::currentRowChanged, this,
            [this](int k) { comenzi::pazeste([&] { _ales(k); }); });
    st->addWidget(lista, 1);
    auto* r1 = new QHBoxLayout;
    b_nou = buton(limbi::tr("New"), limbi::tr("A new profile, with the starting tools."));
    b_copie = buton(limbi::tr("Copy"), limbi::tr("A copy of the selected profile."));
    b_sterge = buton(limbi::tr("Delete"), limbi::tr("Delete the selected profile."));
    connect(b_nou, &QPushButton::clicked, this, pazit([this] { _nou(); }));
    connect(b_copie, &QPushButton::clicked, this, pazit([this] { _copie(); }));
    connect(b_sterge, &QPushButton::clicked, this, pazit([this] { _sterge(); }));
    r1->addWidget(b_nou);
    r1->addWidget(b_copie);
    r1->addWidget(b_sterge);
    st->addLayout(r1);
    auto* r2 = new QHBoxLayout;
    b_importa =
        buton(limbi::tr("Import..."), limbi::tr("A profile from a file (from another computer)."));
    b_exporta = buton(limbi::tr("Export..."),
                      limbi::tr("The profile in a file, with its postprocessor and tools: for "
                                "another computer or a client."));
    connect(b_importa, &QPushButton::clicked, this, pazit([this] { _importa(); }));
    connect(b_exporta, &QPushButton::clicked, this, pazit([this] { _exporta(); }));
    r2->addWidget(b_importa);
    r2->addWidget(b_exporta);
    st->addLayout(r2);
    rand->addLayout(st, 0);

    auto* dr = new QVBoxLayout;
    auto* f = new QFormLayout;
    nume = new QLineEdit;
    // Fires on Enter and also when the field merely loses focus, so `_redenumeste` has to accept
    // an unchanged name quietly.
    connect(nume, &QLineEdit::editingFinished, this, pazit([this] { _redenumeste(); }));
    f->addRow(limbi::tr("Name"), nume);
    auto* r_post = new QHBoxLayout;
    post = new QComboBox;
    connect(post, &QComboBox::currentIndexChanged, this, pazit([this] { _schimbat(); }));
    r_post->addWidget(post, 1);
    b_post = new QPushButton(icoane::icoana(QStringLiteral("editeaza")), limbi::tr("Edit..."));
    b_post->setToolTip(limbi::tr("Change postprocessors or make your own."));
    connect(b_post, &QPushButton::clicked, this, pazit([this] { _editeaza_post(); }));
    r_post->addWidget(b_post);
    f->addRow(limbi::tr("Postprocessor"), r_post);
    desc_post = gri(QString());
    f->addRow(QString(), desc_post);
    auto* r_masa = new QHBoxLayout;
    masa_l = _numar(10, 100000);
    masa_l->setPrefix(QStringLiteral("X  "));
    masa_h = _numar(10, 100000);
    masa_h->setPrefix(QStringLiteral("Y  "));
    r_masa->addWidget(masa_l);
    r_masa->addWidget(new QLabel(QStringLiteral("×")));
    r_masa->addWidget(masa_h);
    r_masa->addStretch(1);
    f->addRow(limbi::tr("Machine table"), r_masa);
    dr->addLayout(f);

    auto* g_mat = new QGroupBox(limbi::tr("Material for new drawings"));
    // Kept as a member because `_martir_vizibil` later hides and shows one of its rows.
    fm = new QFormLayout(g_mat);
    c_mat = new QComboBox;
    fm->addRow(limbi::tr("Material type"), c_mat);
    grosime = _numar(0.1, 500, QStringLiteral(" mm"), 2);
    fm->addRow(limbi::tr("Thickness"), grosime);
    z0 = new QComboBox;
    // The item's data is the value stored in the profile and its text is only the label, so saving
    // and loading go by the data.
    for (const auto& [v, t] : lucrare::alegeri_z0(false))
        z0->addItem(t, v);
    fm->addRow(limbi::tr("Z zero"), z0);
    martir = _numar(0, 200, QStringLiteral(" mm"), 2);
    martir->setToolTip(
        limbi::tr("The thickness of the spoilboard between the material and the machine table."));
    fm->addRow(limbi::tr("Spoilboard"), martir);
    origine = new QComboBox;
    for (const auto& [v, t] : lucrare::alegeri_origine())
        origine->addItem(t, v);
    fm->addRow(limbi::tr("X0 Y0"), origine);
    safe = _numar(1, 500, QStringLiteral(" mm"), 2);
    fm->addRow(limbi::tr("Safe height"), safe);
    dr->addWidget(g_mat);

    auto* g_sc = new QGroupBox(limbi::tr("Tools and templates"));
    auto* fs = new QFormLayout(g_sc);
    auto* r_sc = new QHBoxLayout;
    t_scule = new QLabel;
    r_sc->addWidget(t_scule, 1);
    b_scule =
        new QPushButton(icoane::icoana(QStringLiteral("biblioteca")), limbi::tr("Tool Library..."));
    connect(b_scule, &QPushButton::clicked, this, pazit([this] { _scule(); }));
    r_sc->addWidget(b_scule);
    fs->addRow(limbi::tr("Tools"), r_sc);
    t_sabloane = new QLabel;
    t_sabloane->setWordWrap(true);
    fs->addRow(limbi::tr("Templates"), t_sabloane);
    dr->addWidget(g_sc);
    dr->addStretch(1);
    rand->addLayout(dr, 1);

    // Connected only after the boxes have their ranges and first items, since `setRange` or the
    // first `addItem` can itself signal a change. One handler serves them all because it copies
    // every field, whichever one moved.
    const auto s = pazit([this] { _schimbat(); });
    for (QDoubleSpinBox* b : {masa_l, masa_h, grosime, safe, martir})
        connect(b, &QDoubleSpinBox::valueChanged, this, s);
    for (QComboBox* c : {z0, origine, c_mat})
        connect(c, &QComboBox::currentIndexChanged, this, s);

    auto* bb = new QDialogButtonBox;
    b_foloseste = bb->addButton(limbi::tr("Use this machine"), QDialogButtonBox::AcceptRole);
    b_foloseste->setToolTip(limbi::tr("The CAM panel works with this profile."));
    connect(b_foloseste, &QPushButton::clicked, this, pazit([this] { _foloseste(); }));
    b_inchide = bb->addButton(limbi::tr("Close"), QDialogButtonBox::RejectRole);
    connect(b_inchide, &QPushButton::clicked, this, &QDialog::reject);
    lay->addWidget(bb);

    ales.reset();
    // This call also sets `profil` for the first time, by way of `_ales`; until then the handlers
    // find it null and return.
    _umple(alege.isEmpty() ? profiluri::activ().nume : alege);
}

// Rebuilds everything from the stores and selects `alege`. `_lista` and the rows are filled in the
// same order, so a row number is also an index into `_lista`. The commands use it after they
// change the store, instead of patching the list by hand.
void DialogProfiluri::_umple(const QString& alege) {
    // Each store is read once per fill: the list, the active name and the
    // posts that every row's summary, the post choice and its description name.
    std::vector<Profil> toate = profiluri::toate();
    const QString activ = profiluri::activ(toate).nume;
    _posturi = post::disponibile();
    _lista.clear();
    for (Profil& p : toate)
        _lista.push_back(std::make_shared<Profil>(std::move(p)));
    {
        // Keeps `_ales` from running while the rows are being replaced. The block has to end
        // before `setCurrentRow` below, whose signal is what loads the record.
        const QSignalBlocker b(lista);
        lista->clear();
        for (const auto& p : _lista) {
            const bool e_activ = p->nume == activ;
            auto* it = new RandProfil((e_activ ? QStringLiteral("✓  ") : QStringLiteral("     ")) +
                                          p->nume,
                                      p->rezumat_date(_posturi));
            if (e_activ) fereastra_post::intern::ingroasa(it);
            lista->addItem(it);
        }
    }
    const int k = fereastra_post::intern::rand_nume(_lista, alege);
    // A change of row loads it already; the direct call covers the same row.
    const bool alt_rand = lista->currentRow() != k;
    lista->setCurrentRow(k);
    if (!alt_rand) _ales(k);
}

// Shows the record at index k. `profil` shares ownership with `_lista`, so edits reach the listed
// record directly, and the record shown stays alive when a refill clears the list.
void DialogProfiluri::_ales(int k) {
    if (k < 0 || k >= static_cast<int>(_lista.size())) return;
    profil = _lista[static_cast<size_t>(k)];
    // Each `setValue` below signals `_schimbat`. Without the flag, going from profile A to B
    // would, at the table's first number, copy A's thickness and other fields still on screen into
    // B and save them.
    _incarc = true;
    nume->setText(profil->nume);
    _arata_posturi(profil->post);
    masa_l->setValue(profil->masa[0]);
    masa_h->setValue(profil->masa[1]);
    const Json& m = profil->material;
    // The last argument is what shows when the record lacks the value, such as a thickness of 18.
    // Nothing is written at this point, but the next edit saves all the fields, these defaults
    // included.
    grosime->setValue(real(m, "grosime", 18));
    alege_date(z0, text(m, "z0", QStringLiteral("fata")));
    alege_date(origine, text(m, "origine", QStringLiteral("desen")));
    safe->setValue(real(m, "safe_z", 20));
    martir->setValue(real(m, "martir", 0));
    _umple_materiale();
    _incarc = false;
    // `_schimbat` normally refreshes these two, but it was held back by the flag, so they are
    // called here.
    _martir_vizibil();
    _arata_rest();
    // The last profile cannot be deleted; `_sterge` checks the same limit.
    b_sterge->setEnabled(_lista.size() > 1);
}

// The spoilboard matters only when Z zero is on the machine table. Hiding the row leaves its value
// in the box, so `_schimbat` still saves it and it is there again when the row returns.
void DialogProfiluri::_martir_vizibil() {
    fm->setRowVisible(martir, z0->currentData().toString() == QStringLiteral("masina"));
}

// Called when a record is loaded and again after the tool library closes, as that may have changed
// the record's materials. The second call comes without `_incarc`, so the signal blocker is what
// prevents a save.
void DialogProfiluri::_umple_materiale() {
    if (!profil) return;
    const QString tip = text(profil->material, "tip", QString());
    const QSignalBlocker b(c_mat);
    c_mat->clear();
    // Its data is the empty string, the same value `tip` gets when the profile names no material.
    c_mat->addItem(limbi::tr("Any (base values)"), QString());
    for (const QString& n : profil->materiale)
        c_mat->addItem(n, n);
    alege_date(c_mat, tip);
}

// For use after the post editor, when the stored posts may have changed. `_ales` goes straight to
// `_arata_posturi` and spares the extra read.
void DialogProfiluri::_umple_post(const QString& n) {
    _posturi = post::disponibile();
    _arata_posturi(n);
}

void DialogProfiluri::_arata_posturi(const QString& n) {
    // Clearing and refilling move the current index; unblocked, that could store the first post of
    // the list in the profile.
    const QSignalBlocker b(post);
    post->clear();
    for (const post::Postprocesor& p : _posturi)
        post->addItem(p.nume, p.nume);
    // Selects by the name of the post that was found, because that is what the items hold. Without
    // a match the first item stays current, as Qt makes it when items enter an empty box.
    if (const auto g = post::gaseste(_posturi, n)) alege_date(post, g->nume);
}

// Refreshes the parts that are only displayed: the post's description, the tool count and the
// template names. The post is taken from the choice on screen, so the description matches what the
// user sees.
void DialogProfiluri::_arata_rest() {
    if (!profil) return;
    const auto g = post::gaseste(
        _posturi, post->currentIndex() >= 0 ? post->currentData().toString() : QString());
    desc_post->setText(g ? g->descriere() : QString());
    // An empty list reads as the starting tools, one entry as "1 tool", and twelve as "12 tools".
    t_scule->setText(
        profil->scule.empty() ? limbi::tr("the starting tools")
        : profil->scule.size() == 1
            ? limbi::tr("1 tool")
            : limbi::tr("{n} tools", {{"n", static_cast<qsizetype>(profil->scule.size())}}));
    QStringList s;
    if (profil->sabloane.is_object())
        for (const auto& [k, v] : profil->sabloane.items())
            s << QString::fromStdString(k);
    std::sort(s.begin(), s.end());
    if (s.isEmpty()) {
        t_sabloane->setText(limbi::tr("none yet (CAM panel > Templates > Save as template...)"));
        // The grey belongs to the hint only. The label is reused for every profile, so the other
        // branch has to clear the style.
        t_sabloane->setStyleSheet(QStringLiteral("color:") + GRI);
    } else {
        t_sabloane->setText(s.join(QStringLiteral(", ")));
        t_sabloane->setStyleSheet(QString());
    }
}

// On failure `p` is left as edited; a caller that needs the old value back, like `_redenumeste`,
// restores it itself.
bool DialogProfiluri::_salveaza(Profil& p, const QString& titlu) {
    // Mend: the record in memory keeps the edit, and the next save that
    // succeeds writes it all.
    return fereastra_post::intern::scrie(this, titlu, [&] { profiluri::salveaza(p); });
}

void DialogProfiluri::_schimbat() {
    if (_incarc || !profil) return;
    Profil& p = *profil;
    p.post = post->currentIndex() >= 0 ? post->currentData().toString() : QString();
    p.masa = {masa_l->value(), masa_h->value()};
    // A material that is not an object is replaced by an empty one before the keys are written. An
    // existing object keeps any other keys it has.
    if (!p.material.is_object()) p.material = Json::object();
    p.material["grosime"] = grosime->value();
    p.material["z0"] = z0->currentData().toString().toStdString();
    p.material["origine"] = origine->currentData().toString().toStdString();
    p.material["safe_z"] = safe->value();
    p.material["martir"] = martir->value();
    p.material["tip"] =
        (c_mat->currentIndex() >= 0 ? c_mat->currentData().toString() : QString()).toStdString();
    // Done before the save, so the row follows the Z zero choice even when writing fails.
    _martir_vizibil();
    if (!_salveaza(p, limbi::tr("Machine Profiles"))) return;
    _arata_rest();
    if (QListWidgetItem* it = lista->currentItem()) it->setToolTip(p.rezumat(_posturi));
}

// Renames the shown profile, or puts the old name back in the field. The text is trimmed first, so
// " Router " typed over "Router" counts as unchanged and the field loses its spaces.
void DialogProfiluri::_redenumeste() {
    const QString nou = nume->text().trimmed();
    if (!profil || nou.isEmpty() || nou == profil->nume) {
        nume->setText(profil ? profil->nume : QString());
        return;
    }
    // Names that differ only in case count as the same, so "router" is refused beside "Router".
    // The profile itself is skipped by pointer, which lets it change the case of its own name.
    for (const auto& p : _lista)
        if (p != profil && p->nume.toLower() == nou.toLower()) {
            dialoguri().avertisment(
                this, limbi::tr("Machine Profiles"),
                limbi::tr("There is already a profile named {p}.", {{"p", nou}}));
            nume->setText(profil->nume);
            return;
        }
    const QString vechi = profil->nume;
    // Has to be asked before the rename is saved, while the store still knows the profile by its
    // old name.
    const bool era_activ = profiluri::activ().nume == vechi;
    profil->nume = nou;
    // Two names can share one file name: the store then refuses, and the
    // other profile's file stays as it was.
    if (!_salveaza(*profil, limbi::tr("Machine Profiles"))) {
        profil->nume = vechi;
        nume->setText(vechi);
        return;
    }
    // The active machine is chosen by name, so the choice has to follow the rename. If that write
    // fails the user is told, but the rename stands.
    if (era_activ) {
        fereastra_post::intern::scrie(this, limbi::tr("Machine Profiles"),
                                      [&] { profiluri::alege(nou); });
    }
    _umple(nou);
}

// Makes the shown profile the active one and closes. `ales` is set only after the choice is
// written; if writing fails, the dialog stays open and `ales` is left as it was.
void DialogProfiluri::_foloseste() {
    if (profil) {
        if (!fereastra_post::intern::scrie(this, limbi::tr("Machine Profiles"),
                                           [&] { profiluri::alege(profil->nume); }))
            return;
        ales = profil->nume;
    }
    accept();
}

} // namespace fereastra_profiluri
