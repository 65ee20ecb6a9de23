// The tool form of the library window: building, filling and writing back.

#include "fereastra_scule/fereastra_scule.h"

#include "comenzi/caseta_numar.h"
#include "comenzi/dialoguri.h"
#include "icoane/icoane.h"
#include "limbi/limbi.h"

#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace fereastra_scule {

QDoubleSpinBox* _numar(double minim, double maxim, const QString& sufix, int zecimale, double pas) {
    auto* b = new comenzi::CasetaNumar;
    b->setRange(minim, maxim);
    b->setDecimals(zecimale);
    b->setSuffix(sufix);
    b->setSingleStep(pas);
    // With tracking off, typing 12 reports 12 once when the entry is finished, rather than 1 first
    // and then 12, so half-typed numbers do not reach the record.
    b->setKeyboardTracking(false);
    return b;
}

// Builds the form without loading a tool; _ales does that later. It must run once, before the
// first _umple, since the members it sets are used without null checks.
void DialogScule::_detalii(QVBoxLayout* v) {
    v->setContentsMargins(0, 0, 0, 0);

    nume = new QLineEdit;
    QFont f = nume->font();
    f.setPointSizeF(f.pointSizeF() + 3);
    f.setBold(true);
    nume->setFont(f);
    nume->setToolTip(limbi::tr("The tool name, as it shows in the lists."));
    grup = new QComboBox;
    grup->setEditable(true);
    // The list is the library's groups, refilled from the tools: typed names
    // are not added to it by the box itself.
    grup->setInsertPolicy(QComboBox::NoInsert);
    grup->setToolTip(limbi::tr(
        "The group (folder) of the tool in the library. Type a new name to make a group."));
    note = new QLineEdit;
    note->setPlaceholderText(limbi::tr("Notes (supplier, code, where it is used...)"));
    auto* cap = new QGridLayout;
    cap->addWidget(nume, 0, 0, 1, 2);
    cap->addWidget(new QLabel(limbi::tr("Group")), 1, 0);
    cap->addWidget(grup, 1, 1);
    cap->addWidget(note, 2, 0, 1, 2);
    cap->setColumnStretch(1, 1);
    v->addLayout(cap);

    auto* mij = new QHBoxLayout;
    auto* stanga = new QVBoxLayout;

    auto* g_forma = new QGroupBox(limbi::tr("Shape"));
    auto* ff = new QFormLayout(g_forma);
    tip = new QComboBox;
    // The entry shows the translated name and carries the type key as its data. _din_forma stores
    // that key and _ales searches by it, so the order and language of the entries do not matter to
    // the record.
    for (const QString& k : scule::TIPURI)
        tip->addItem(icoane::icoana(QStringLiteral("scula_") + k), scule::nume_tip(k), k);
    dia = _numar(0.1, 100, QStringLiteral(" mm"), 2, 1.0);
    r_unghi = new QLabel(limbi::tr("Tip angle"));
    unghi = _numar(10, 170, QStringLiteral("\u00b0"), 1, 5);
    dinti = new comenzi::CasetaIntreg;
    dinti->setRange(1, 8);
    dinti->setToolTip(limbi::tr("The number of cutting edges (flutes)."));
    numar = new comenzi::CasetaIntreg;
    // The upper limit is also where _numere_unice stops counting up and goes back to 1.
    numar->setRange(1, 999);
    numar->setPrefix(QStringLiteral("T"));
    numar->setToolTip(
        limbi::tr("The tool number in the machine (T). The postprocessor says which "
                  "numbers the machine takes (e.g. the spindle and a drilling unit)."));
    ff->addRow(limbi::tr("Type"), tip);
    ff->addRow(limbi::tr("Diameter"), dia);
    ff->addRow(r_unghi, unghi);
    ff->addRow(limbi::tr("Flutes"), dinti);
    ff->addRow(limbi::tr("Tool number"), numar);
    stanga->addWidget(g_forma);

    auto* gp = g_profil = new QGroupBox(limbi::tr("Profile"));
    auto* vp = new QVBoxLayout(gp);
    t_profil = new QLabel;
    t_profil->setWordWrap(true);
    // Wrapped texts keep their lines: the column grows rather than clip them.
    // A wrapped label's own minimum is one line, whatever its width.
    t_profil->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Minimum);
    // Room for two lines of text: with a line spacing of 16 pixels this is 2 * 16 + 4 = 36.
    t_profil->setMinimumHeight(2 * t_profil->fontMetrics().lineSpacing() + 4);
    vp->addWidget(t_profil);
    auto* rp = new QHBoxLayout;
    b_din_desen =
        new QPushButton(icoane::icoana(QStringLiteral("forma")), limbi::tr("From Drawing"));
    b_din_desen->setToolTip(
        limbi::tr("Takes the profile from the selected shapes: half of the cutting "
                  "edge (axis on the left, tip at the bottom) or the whole tool."));
    auto* b_dxf =
        new QPushButton(icoane::icoana(QStringLiteral("importa")), limbi::tr("From DXF..."));
    b_dxf->setToolTip(
        limbi::tr("Takes the profile from a DXF drawing (half or whole tool, in mm)."));
    auto* b_exp =
        new QPushButton(icoane::icoana(QStringLiteral("exporta")), limbi::tr("Export..."));
    b_exp->setToolTip(
        limbi::tr("The profile with dimensions, to send to the tool maker: PDF (A4 with "
                  "the points) or DXF (1:1)."));
    rp->addWidget(b_din_desen);
    rp->addWidget(b_dxf);
    rp->addWidget(b_exp);
    rp->addStretch(1);
    vp->addLayout(rp);
    stanga->addWidget(gp);
    // The same wrapping as in the constructor, needed again because that lambda is local to it.
    const auto paz = [this](auto fn) {
        return [this, fn] { comenzi::pazeste([&] { (this->*fn)(); }); };
    };
    connect(b_din_desen, &QPushButton::clicked, this, paz(&DialogScule::_profil_din_desen));
    connect(b_dxf, &QPushButton::clicked, this, paz(&DialogScule::_profil_din_dxf));
    connect(b_exp, &QPushButton::clicked, this, paz(&DialogScule::_exporta_profil));

    auto* gt = g_taiere = new QGroupBox;
    auto* vt = new QVBoxLayout(gt);
    t_mat = new QLabel;
    t_mat->setWordWrap(true);
    t_mat->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Minimum);
    vt->addWidget(t_mat);
    b_mat = new QPushButton;
    b_mat->setFlat(true);
    b_mat->setCursor(Qt::PointingHandCursor);
    b_mat->setStyleSheet(QStringLiteral("QPushButton{color:") + ALBASTRU +
                         QStringLiteral("; padding:0; text-align:left}"));
    connect(b_mat, &QPushButton::clicked, this, paz(&DialogScule::_sterge_valori_material));
    vt->addWidget(b_mat, 0, Qt::AlignLeft);
    turatie = new comenzi::CasetaIntreg;
    turatie->setRange(0, 60000);
    turatie->setSingleStep(1000);
    turatie->setSuffix(limbi::tr(" rpm"));
    f_tai = _numar(1, 60000, limbi::tr(" mm/min"), 0, 100);
    f_cob = _numar(1, 60000, limbi::tr(" mm/min"), 0, 100);
    pas_z = _numar(0.05, 100, QStringLiteral(" mm"), 2, 0.5);
    // A percentage, not a length: 40 with a 6 mm tool means passes 2.4 mm apart.
    pas_lat = _numar(5, 95, QStringLiteral(" %"), 0, 5);
    pas_lat->setToolTip(
        limbi::tr("How far apart the pocket passes are, in percent of the diameter."));
    // Three decimals because the values are small: a feed of 3000 at 18000 rpm with 2 flutes gives
    // 3000 / 36000 = 0.083 mm.
    dinte = _numar(0.001, 5, QStringLiteral(" mm"), 3, 0.01);
    dinte->setToolTip(
        limbi::tr("How thick a chip each cutting edge takes: feed / (speed × flutes). "
                  "Change it and the cutting feed follows."));
    t_dinte = new QLabel;
    t_dinte->setWordWrap(true);
    t_dinte->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Minimum);
    auto* ft = new QFormLayout;
    ft->addRow(limbi::tr("Spindle speed"), turatie);
    ft->addRow(limbi::tr("Cutting feed"), f_tai);
    ft->addRow(limbi::tr("Plunge feed"), f_cob);
    ft->addRow(limbi::tr("Depth per pass"), pas_z);
    ft->addRow(limbi::tr("Stepover (pocket)"), pas_lat);
    ft->addRow(limbi::tr("Chip load"), dinte);
    ft->addRow(QString(), t_dinte);
    vt->addLayout(ft);
    stanga->addWidget(gt);
    stanga->addStretch(1);
    mij->addLayout(stanga, 1);

    auto* cadru = new QFrame;
    cadru->setFrameShape(QFrame::StyledPanel);
    cadru->setStyleSheet(QStringLiteral("QFrame{background:#fafbfc}"));
    auto* vc = new QVBoxLayout(cadru);
    desen = new DesenScula;
    vc->addWidget(desen);
    mij->addWidget(cadru, 0, Qt::AlignTop);
    v->addLayout(mij, 1);

    // The field handlers are connected after the entries and ranges are set, so building the form
    // triggers none of them.
    const auto forma = [this] { comenzi::pazeste([this] { _din_forma(); }); };
    const auto grupul = [this] { comenzi::pazeste([this] { _grup_schimbat(); }); };
    const auto taiere = [this] { comenzi::pazeste([this] { _din_taiere(); }); };
    // Text fields report when editing ends, not on each key, so the tree row is not rewritten
    // letter by letter.
    connect(nume, &QLineEdit::editingFinished, this, forma);
    connect(note, &QLineEdit::editingFinished, this, forma);
    // The group has its own handler because a change can move the tool to another branch. Typing
    // and picking from the list are separate signals, and one edit may raise both; _grup_schimbat
    // ignores the second, as the text then equals the stored group.
    connect(grup->lineEdit(), &QLineEdit::editingFinished, this, grupul);
    connect(grup, &QComboBox::activated, this, grupul);
    connect(tip, &QComboBox::currentIndexChanged, this, forma);
    connect(dia, &QDoubleSpinBox::valueChanged, this, forma);
    connect(unghi, &QDoubleSpinBox::valueChanged, this, forma);
    connect(dinti, &QSpinBox::valueChanged, this, forma);
    connect(numar, &QSpinBox::valueChanged, this, forma);
    connect(turatie, &QSpinBox::valueChanged, this, taiere);
    for (QDoubleSpinBox* b : {f_tai, f_cob, pas_z, pas_lat})
        connect(b, &QDoubleSpinBox::valueChanged, this, taiere);
    connect(dinte, &QDoubleSpinBox::valueChanged, this,
            [this](double x) { comenzi::pazeste([&] { _din_dinte(x); }); });
}

// Makes the item's tool the current one and loads it into the form. For a header or no item
// `curenta` becomes null, the hint replaces the form, and the edit handlers return at once. The
// previous item is not used.
void DialogScule::_ales(QTreeWidgetItem* it, QTreeWidgetItem*) {
    const SculaPtr s = _scula(it);
    curenta = s;
    gol->setVisible(!s);
    detalii->setVisible(bool(s));
    if (!s) return;
    // The setters below fire the change signals. Without this flag the type box could call
    // _din_forma while the diameter still belongs to the previous tool, and that value would be
    // written into the new one.
    _incarc = true;
    nume->setText(s->nume);
    grup->setEditText(s->grup);
    // Seen when the tool has no group: the type's name stands in the empty field as a hint.
    grup->lineEdit()->setPlaceholderText(scule::nume_tip(s->tip));
    note->setText(s->note);
    // findData gives -1 for a key that is not in the list; the first entry is shown then, rather
    // than a blank box.
    tip->setCurrentIndex(std::max(0, tip->findData(s->tip)));
    dia->setValue(s->diametru);
    unghi->setValue(s->unghi);
    dinti->setValue(s->dinti);
    numar->setValue(s->numar);
    _incarc = false;
    _arata_taiere();
    _unghi_vizibil();
    desen->arata(s);
}

// Writes all the form's fields whichever one changed, except the group, which has its own handler.
// It does nothing without a current tool or while _incarc says the form is being filled.
void DialogScule::_din_forma() {
    const SculaPtr s = curenta;
    if (!s || _incarc) return;
    const QString n = nume->text().trimmed();
    // An emptied name is not stored: the tool keeps its former one.
    if (!n.isEmpty()) s->nume = n;
    s->note = note->text().trimmed();
    s->tip = tip->currentData().toString();
    s->diametru = dia->value();
    s->unghi = unghi->value();
    if (s->tip == QLatin1String("forma")) {
        // A form tool needs at least two entries in its profile. With none or one, as when the
        // type has just been switched to this, the default profile is used instead.
        s->pune_profil(s->profil.size() >= 2 ? s->profil : scule::profil_implicit());
        _incarc = true;
        // The box is read again from the record, as setting the profile can change the diameter.
        // The flag keeps this refresh from re-entering _din_forma.
        dia->setValue(s->diametru);
        _incarc = false;
    }
    s->dinti = dinti->value();
    s->numar = numar->value();
    // Set even when the values came out the same. That costs no needless question, because reject
    // compares the actual contents.
    murdar = true;
    _unghi_vizibil();
    grup->lineEdit()->setPlaceholderText(scule::nume_tip(s->tip));
    desen->arata(s);
    // Only the row is refreshed: a full _umple would reload the form after each edit.
    _actualizeaza_item();
    // Taken after the fields are stored, because the chip load depends on the flutes: a feed of
    // 3000 at 18000 rpm gives 0.083 mm with 2 flutes and 0.056 with 3.
    const scule::Scula e = s->pe_material(mat);
    _sfat_dinte(e);
    // Marks the new chip load as a refresh and not as something the user typed.
    _incarc = true;
    dinte->setValue(e.avans_dinte());
    _incarc = false;
}

void DialogScule::_grup_schimbat() {
    const SculaPtr s = curenta;
    if (!s || _incarc) return;
    const QString g = grup->currentText().trimmed();
    // Also stops the rebuild when the field is merely left without a change.
    if (g == s->grup) return;
    s->grup = g;
    murdar = true;
    // The tool may now belong under another header, or its old group may have become empty, so the
    // tree and the group list are both rebuilt, with this tool still selected.
    _umple(s);
}

} // namespace fereastra_scule
