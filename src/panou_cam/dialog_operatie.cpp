// The operation dialog's form: every row of every kind, its lists and its
// wiring; and the tool list with the library behind it.

#include "panou_cam/dialog_operatie.h"

#include "baza/numere.h"
#include "baza/obiecte.h"
#include "cam/scule.h"
#include "comenzi/dialoguri.h"
#include "fereastra_scule/fereastra_scule.h"
#include "icoane/icoane.h"
#include "limbi/limbi.h"
#include "panou_cam/panou_cam.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPixmap>
#include <QPushButton>
#include <QVBoxLayout>

namespace panou_cam {

using model::Json;

namespace {

// Wraps a record as combo box item data. The lists carry whole tool records this way, and
// `value<Json>()` takes them out again, so reading the form needs no second lookup in the library.
QVariant date(const Json& j) {
    return QVariant::fromValue(j);
}

QString text(const scule::Scula& s) {
    return text_scula(s.numar, s.nume);
}

// The working copy goes through its stored text, so it shares nothing with the
// caller's operation and comes back as the reader normalises it.
lucrare::Operatie copie_normalizata(const lucrare::Operatie& op) {
    // The `false` turns exceptions off: text that cannot be parsed gives a discarded value, and
    // the line below then falls back to the dictionary itself.
    const Json citit =
        Json::parse(model::scrie_json_linie(op.in_dict()).toStdString(), nullptr, false);
    return lucrare::Operatie::din_dict(citit.is_discarded() ? op.in_dict() : citit);
}

// Wraps a layout in a plain widget, so a whole group can be shown or hidden as one. The widget
// starts without a parent; the form that receives it becomes responsible for it. Zero margins keep
// the group in line with the single controls of the other rows.
QWidget* fara_margini(QLayout* l) {
    auto* w = new QWidget;
    l->setContentsMargins(0, 0, 0, 0);
    w->setLayout(l);
    return w;
}

// The widgets that take the focus by Tab under a form item, in layout order.
void focusabile(QLayoutItem* it, QList<QWidget*>& r) {
    // A form row without a field gives a null item, which ends the walk here. Spacers have neither
    // widget nor layout and fall through to the end without adding anything.
    if (!it) return;
    QLayout* l = it->layout();
    if (QWidget* w = it->widget()) {
        // A widget without a layout is a leaf and counts only if Tab may reach it, so labels drop
        // out. One with a layout is a container: it is not added itself, its contents are walked
        // instead.
        if (!w->layout()) {
            if (w->focusPolicy() & Qt::TabFocus) r << w;
            return;
        }
        l = w->layout();
    }
    if (l)
        for (int i = 0; i < l->count(); ++i)
            focusabile(l->itemAt(i), r);
}

// Tab in the order the user reads the form, not the order the rows were made
// in: two of them are inserted near the top last.
void ordine_tab(QFormLayout* f, QDialogButtonBox* butoane) {
    QList<QWidget*> w;
    // Only the field column is walked; the labels on the left take no part in the Tab order.
    for (int r = 0; r < f->rowCount(); ++r)
        focusabile(f->itemAt(r, QFormLayout::FieldRole), w);
    for (QAbstractButton* b : butoane->buttons())
        w << b;
    // Each call places the second widget right after the first, so the pairs must be linked from
    // front to back: for A, B, C that is (A, B), then (B, C). Both widgets of a pair must already
    // belong to the same window.
    for (int i = 1; i < w.size(); ++i)
        QWidget::setTabOrder(w[i - 1], w[i]);
}

// The tool kind a new operation of a kind starts with, where it has one.
QString tip_preferat(const QString& tip_operatie) {
    // These are values of a tool record's "tip", compared as they stand in `_umple_scule`. An
    // empty result means no preference, and the list then stays on its first tool.
    if (tip_operatie == u"gaurire") return QStringLiteral("burghiu");
    if (tip_operatie == u"gravura_v") return QStringLiteral("v");
    if (tip_operatie == u"relief") return QStringLiteral("sferica");
    return {};
}

} // namespace

// Built anew at each call, so the labels follow the language in use at that moment. The keys are
// what the operation stores; "capat" and "manual" also decide in `_vizibile` whether the rows for
// the starting end and for the manual list appear.
lucrare::Alegeri nume_ordini() {
    return {
        {QStringLiteral("auto"), limbi::tr("Nearest next (automatic)")},
        {QStringLiteral("mici"), limbi::tr("Small parts first")},
        {QStringLiteral("mici_material"), limbi::tr("Small parts first, keeping material around")},
        {QStringLiteral("mijloc"), limbi::tr("From the centre outwards")},
        {QStringLiteral("capat"), limbi::tr("From one end")},
        {QStringLiteral("lungime"), limbi::tr("Rows along the length (X)")},
        {QStringLiteral("latime"), limbi::tr("Rows along the width (Y)")},
        {QStringLiteral("manual"), limbi::tr("In the order I choose")}};
}

// Filled during static initialisation, before any language can be chosen, hence the plain English
// text; `_vizibile` translates a hint at the moment it puts it on the list.
const std::vector<std::pair<QString, QString>> SFAT_ORDINE = {
    {QStringLiteral("auto"), QStringLiteral("Always the nearest part next: the shortest travel.")},
    {QStringLiteral("mici"),
     QStringLiteral("The small parts are cut while the sheet around them is still whole, so the "
                    "vacuum holds them; the big ones last.")},
    {QStringLiteral("mici_material"),
     QStringLiteral("Small parts first, and each one as far as possible from the cuts already "
                    "made: the part being cut still has material around it and its neighbours "
                    "are not weakened.")},
    {QStringLiteral("mijloc"),
     QStringLiteral("Starts in the middle of the sheet and goes out towards the edges.")},
    {QStringLiteral("capat"),
     QStringLiteral("Starts at the chosen end and moves across to the other one.")},
    {QStringLiteral("lungime"), QStringLiteral("Row by row along X, there and back.")},
    {QStringLiteral("latime"), QStringLiteral("Column by column along Y, there and back.")},
    {QStringLiteral("manual"),
     QStringLiteral("The parts in the order you clicked them (Shift+click one after the other), "
                    "or as you arrange them in the list.")}};

QString sfat_ordine(const QString& cheie) {
    for (const auto& [k, sfat] : SFAT_ORDINE)
        if (k == cheie) return sfat;
    return {};
}

QIcon _patrat(const QString& culoare) {
    QPixmap pm(12, 12);
    // Text that is not a valid colour gives a transparent square. The entry still has an icon of
    // the same size, so the layer names stay aligned.
    pm.fill(QColor::isValidColorName(culoare) ? QColor::fromString(culoare)
                                              : QColor(Qt::transparent));
    return QIcon(pm);
}

// Returns a pointer into `randuri`, valid only until another row is added; the constructor adds
// them all before the first lookup. Null is a normal answer: `_vizibile` then tries the rows held
// by field, such as "dogbone".
const DialogOperatie::Rand* DialogOperatie::rand(const QString& cheie) const {
    for (const Rand& r : randuri)
        if (r.cheie == cheie) return &r;
    return nullptr;
}

// The body runs while `op` and the other members still exist. Qt deletes child widgets later, in
// the base class destructor, when those members are already gone and a late signal could reach a
// lambda that uses them.
DialogOperatie::~DialogOperatie() {
    obiecte::desprinde_copiii(this);
}

// Builds the form in a fixed sequence: controls are created with the operation's values, then
// connected, then placed under the dialog, and only at the end do `_vizibile`, `_text_forme` and
// `_nume_automat` run. A slot that ran earlier could meet controls that are still null.
DialogOperatie::DialogOperatie(const lucrare::Operatie& op_, const lucrare::Material& material,
                               const QStringList& selectie_, const Layere& layere, QWidget* parinte,
                               Relief3D relief_3d_, Automat automat_)
    : QDialog(parinte), relief_3d(std::move(relief_3d_)), automat(std::move(automat_)),
      grosime_mat(material.efectiv().grosime), op(copie_normalizata(op_)), selectie(selectie_) {
    // The title is also the caption of the messages shown by `_ok` and `_alege_automat`.
    setWindowTitle(lucrare::nume_tip(op.tip));
    const QString& tip = op.tip;
    auto* vertical = new QVBoxLayout(this);
    auto* f = new QFormLayout;
    const std::vector<scule::Scula> bib = scule::biblioteca();
    // Holds pointers into `bib`, so `bib` must outlive it and must not change meanwhile. Anything
    // kept after the constructor, such as the menu actions below, has to copy the record instead.
    // The same flat end mills feed both the roughing list and the clearing menu.
    std::vector<const scule::Scula*> plate;
    for (const scule::Scula& s : bib)
        if (s.tip == u"cilindrica") plate.push_back(&s);

    nume = new QLineEdit(op.nume);
    f->addRow(limbi::tr("Name"), nume);

    scula = new QComboBox;
    // Runs before `scula` is connected to the section picture, because `poza_v` does not exist yet
    // at this point.
    _umple_scule();
    b_biblioteca =
        new QPushButton(icoane::icoana(QStringLiteral("biblioteca")), limbi::tr("Library..."));
    connect(b_biblioteca, &QPushButton::clicked, this, [this] { _biblioteca(); });
    auto* r_scula = new QHBoxLayout;
    r_scula->addWidget(scula, 1);
    r_scula->addWidget(b_biblioteca);
    f->addRow(limbi::tr("Tool"), r_scula);

    // Given the dialog as parent at once, like `l_auto` below, because for kinds other than
    // "gravura_v" neither is placed in a layout. Without a parent nothing would delete them with
    // the dialog.
    b_auto = new QPushButton(icoane::icoana(QStringLiteral("bec")),
                             limbi::tr("Choose automatically"), this);
    b_auto->setToolTip(
        limbi::tr("Measures the shapes and picks from the library the V-bit, the max depth "
                  "and the clearing tools that are worth it. You can change everything "
                  "afterwards."));
    // An empty function means the caller offers no automatic choice; the button then stays visible
    // but disabled.
    b_auto->setEnabled(static_cast<bool>(automat));
    connect(b_auto, &QPushButton::clicked, this, [this] { _alege_automat(); });
    l_auto = _info(QString());
    l_auto->setParent(this);
    // An explicit hide lasts when the dialog itself is shown. The label appears only after
    // `_alege_automat` has explanation lines to put in it.
    l_auto->hide();
    if (tip == u"gravura_v") {
        auto* v = new QVBoxLayout;
        v->addWidget(b_auto, 0, Qt::AlignLeft);
        v->addWidget(l_auto);
        f->addRow(QString(), v);
    } else {
        b_auto->hide();
    }

    l_adancime = new QLabel(limbi::tr("Depth"));
    adancime = _numar(0.01, 500, op.adancime);
    if (tip == u"gravura_v") {
        l_adancime->setText(limbi::tr("Max depth"));
        // A spin box shows its special text when the value equals the minimum, so the minimum has
        // to be exactly 0 for "No limit" to stand for a stored 0. The other kinds keep 0.01 as the
        // smallest depth.
        adancime->setMinimum(0);
        adancime->setSpecialValueText(limbi::tr("No limit"));
        adancime->setValue(op.adancime); // a stored 0 was lifted to the old minimum
        adancime->setToolTip(limbi::tr(
            "Where the shape is wider than the V cuts at this depth, the bottom is flat. No "
            "limit: the V goes as deep as the width asks (at most the height of the V)."));
    } else if (tip == u"relief") {
        l_adancime->setText(limbi::tr("Relief height"));
        adancime->setToolTip(
            limbi::tr("From the highest point (the top of the material) to the lowest one."));
    } else {
        adancime->setToolTip(limbi::tr(
            "Material thickness: {g} mm. For a through cut, a little more (e.g. +0.5 mm).",
            {{QStringLiteral("g"), QString::fromStdString(numere::g(material.grosime))}}));
    }
    f->addRow(l_adancime, adancime);

    plata = new QComboBox;
    // The first entry carries an empty object, not a missing value. `_citeste` and `_poza_v` both
    // treat an empty record as no roughing tool.
    plata->addItem(limbi::tr("None (the finishing tool goes down in steps)"), date(Json::object()));
    for (const scule::Scula* s : plate)
        plata->addItem(text(*s), date(s->in_dict()));
    // Finds the operation's roughing tool in three steps: by id, then by equal content, and last
    // by adding it to the list. The searches start at 1 because entry 0 is "None"; with no stored
    // tool that entry stays current.
    if (op.scula_plata.is_object() && !op.scula_plata.empty()) {
        int gasit = -1;
        for (int i = 1; i < plata->count() && gasit < 0; ++i)
            if (id_scula(plata->itemData(i).value<Json>()) == id_scula(op.scula_plata)) gasit = i;
        // The built-in tools get new ids at every reading of the library: the
        // same record under another id is that entry, not a second one.
        auto fara_id = [](Json j) {
            // The record is taken by value, so the id is erased from a copy and the list entry
            // keeps its own.
            j.erase("id");
            return j;
        };
        // The stored record passes through `Scula` first, as the list entries did. Both sides are
        // then written by the same `in_dict`, and a plain comparison of the two objects is
        // meaningful.
        const Json al_op = fara_id(scule::Scula::din_dict(op.scula_plata).in_dict());
        for (int i = 1; i < plata->count() && gasit < 0; ++i)
            if (fara_id(plata->itemData(i).value<Json>()) == al_op) gasit = i;
        // A tool that is no longer in the library is added at the end, so opening the dialog and
        // pressing OK does not change the operation's roughing tool.
        if (gasit < 0) {
            const scule::Scula s = scule::Scula::din_dict(op.scula_plata);
            plata->addItem(text(s), date(s.in_dict()));
            gasit = plata->count() - 1;
        }
        plata->setCurrentIndex(gasit);
    }
    plata->setToolTip(limbi::tr("A flat end mill clears most of the material in steps, leaving the "
                                "allowance; the ball nose then only finishes the surface."));

    // Creates `b_adauga_deg`, which the menu below needs as its parent and its place.
    _grup_degajare();
    // The menu holds each record as it was now: a later library edit does not reach it.
    auto* meniu = new QMenu(b_adauga_deg);
    for (const scule::Scula* s : plate) {
        QAction* a = meniu->addAction(text(*s));
        connect(a, &QAction::triggered, this, [this, d = s->in_dict()] { _adauga_degajare(d); });
    }
    b_adauga_deg->setMenu(meniu);
    b_adauga_deg->setEnabled(!meniu->actions().isEmpty());
    // Loaded only for "gravura_v", the one kind for which `_citeste` writes this list back. For
    // the others it stays empty and the row is hidden.
    if (tip == u"gravura_v") _scule_deg = op.scule_degajare();
    // Sorts the tools and fills the list. `poza_v` is still null here, so the call draws no
    // picture.
    _umple_degajare();

    profil_relief = _combo({{QStringLiteral("rotund"), limbi::tr("Rounded (pillow)")},
                            {QStringLiteral("con"), limbi::tr("Straight slope (cone)")},
                            {QStringLiteral("tesit"), limbi::tr("Flat top, chamfered edge")}},
                           op.profil_relief);
    profil_relief->setToolTip(
        limbi::tr("For closed shapes: how the height rises from the edge towards "
                  "the middle. Pictures use their own grey levels."));
    // 0 is the minimum and shows as "To the middle": a slope with no width limit, not a slope of
    // no width.
    panta = _numar(0, 1000, op.panta);
    panta->setSpecialValueText(limbi::tr("To the middle"));
    panta->setToolTip(
        limbi::tr("How wide the slope is, from the edge inwards; further in, the top is flat."));
    netezire = _numar(0, 50, op.netezire);
    netezire->setSpecialValueText(limbi::tr("None"));
    netezire->setToolTip(
        limbi::tr("Smooths the picture before cutting: noise and pixel steps disappear."));
    // A whole percentage from 1 to 50, unlike the lengths around it; the last two arguments give
    // the unit and the number of decimals.
    pas_fin = _numar(1, 50, op.pas_fin, QStringLiteral(" %"), 0);
    pas_fin->setToolTip(
        limbi::tr("Distance between the finishing passes, as % of the tool diameter. "
                  "Smaller = smoother surface, longer time (8-12 % is usual)."));
    Perechi parti;
    // The stored keys come from `lucrare::PARTI` and only the labels are translated. `_vizibile`
    // compares the key "pe_linie", so it must never see a label.
    for (const QString& p : lucrare::PARTI)
        parti.emplace_back(p, lucrare::nume_parte(p));
    parte = _combo(parti, op.parte);
    parte->setToolTip(
        limbi::tr("Outside: the part stays inside the line. Inside: a cut-out. On the "
                  "line: the tool centre follows the line (engraving, grooves)."));
    mod = _combo({{QStringLiteral("spirala"), limbi::tr("Offset (spiral)")},
                  {QStringLiteral("zigzag"), limbi::tr("Zig-zag (raster)")}},
                 op.mod);
    // One field with two uses: the raster direction of a pocket and the direction of the passes of
    // a relief. `_vizibile` replaces the hint for the latter.
    unghi = _numar(-180, 180, op.unghi, QStringLiteral("°"), 1);
    unghi->setToolTip(limbi::tr("The direction of the zig-zag rows."));
    // The entries carry true and false as their data, and `_citeste` reads them back with `toBool`
    // into `climb`.
    sens = _combo({{true, limbi::tr("Climb")}, {false, limbi::tr("Conventional")}}, op.climb);
    sens->setToolTip(limbi::tr(
        "Climb: the cleaner edge in chipboard and MDF with the spindle turning clockwise (M03)."));
    rampa = _numar(0, 500, op.rampa);
    rampa->setToolTip(
        limbi::tr("The tool goes down at an angle over this length instead of plunging "
                  "straight (0 = straight down)."));
    // Also used twice: stock on the edge for profiles and pockets, and for a relief what the
    // roughing tool leaves to the finishing one. In a relief it shows only while a roughing tool
    // is chosen.
    adaos = _numar(0, 20, op.adaos);
    adaos->setToolTip(limbi::tr("Material left on the edge, for a finishing pass afterwards."));
    dogbone = new QCheckBox(limbi::tr("Dogbones in the sharp corners"));
    dogbone->setChecked(op.dogbone);
    dogbone->setToolTip(
        limbi::tr("In the corners the round tool cannot reach, it goes in along the "
                  "bisector until it touches the corner: a square tenon fits."));
    ciocanire = _numar(0, 100, op.ciocanire);
    ciocanire->setToolTip(limbi::tr(
        "The drill comes out of the hole after each step, to clear the chips (0 = in one go)."));
    start = _numar(0, 500, op.start);
    start->setToolTip(
        limbi::tr("The V engraving starts this deep: the whole engraving goes lower (e.g. "
                  "on the floor of a pocket already cut). 0 = from the top of the "
                  "material."));
    // The data are the numbers 1 and 2, read back with `toInt`, not texts as in most of the other
    // lists.
    fata = _combo({{1, limbi::tr("Side 1 (on top now)")},
                   {2, limbi::tr("Side 2 (after turning the sheet over)")}},
                  op.fata);
    fata->setToolTip(
        limbi::tr("Side 2 is cut after the sheet is turned over: draw it as seen from side "
                  "1; the program mirrors it. Settings: the Side 2 box in the CAM panel."));
    inversat =
        new QCheckBox(limbi::tr("Inverted (sunken instead of raised; for pictures: black = high)"));
    inversat->setChecked(op.inversat);
    Perechi ordini;
    for (const auto& [k, eticheta] : nume_ordini())
        ordini.emplace_back(k, eticheta);
    ordine = _combo(ordini, op.ordine);
    // Not to be confused with the cutting order of the same key: this list says which end, and it
    // is shown only while `ordine` holds "capat".
    capat = _combo({{QStringLiteral("stanga"), limbi::tr("Left")},
                    {QStringLiteral("dreapta"), limbi::tr("Right")},
                    {QStringLiteral("jos"), limbi::tr("Bottom")},
                    {QStringLiteral("sus"), limbi::tr("Top")}},
                   op.capat);
    capat->setToolTip(limbi::tr("The end of the sheet where the cutting starts."));
    // "auto" and "mijloc" are keys of the cutting order too, but the two lists are independent and
    // are stored in separate fields.
    intrare = _combo({{QStringLiteral("auto"), limbi::tr("Automatic")},
                      {QStringLiteral("colt"), limbi::tr("At a corner (end of a side)")},
                      {QStringLiteral("mijloc"), limbi::tr("In the middle of the longest side")}},
                     op.intrare);
    intrare->setToolTip(
        limbi::tr("Where the tool goes into the contour. In the middle of a side the "
                  "ramp has room and the corners stay clean."));

    // Adds a row and records its label and control under a key. The key must be spelled as in the
    // table `VIZIBILE`: `_vizibile` goes through that table, so a row it does not list would never
    // be hidden.
    auto rand_cu_cheie = [&](const char* cheie, const QString& eticheta, QWidget* camp) {
        auto* l = new QLabel(eticheta);
        f->addRow(l, camp);
        randuri.push_back({QString::fromUtf8(cheie), l, camp});
    };
    // Two fields named "Side" read as one: each says which side it means.
    rand_cu_cheie("fata", limbi::tr("Sheet side"), fata);
    rand_cu_cheie("start", limbi::tr("Start depth"), start);
    rand_cu_cheie("parte", limbi::tr("Side of the line"), parte);
    rand_cu_cheie("mod", limbi::tr("Pattern"), mod);
    rand_cu_cheie("unghi", limbi::tr("Angle"), unghi);
    rand_cu_cheie("sens", limbi::tr("Direction"), sens);
    rand_cu_cheie("rampa", limbi::tr("Ramp"), rampa);
    rand_cu_cheie("adaos", limbi::tr("Allowance"), adaos);
    rand_cu_cheie("ciocanire", limbi::tr("Peck step"), ciocanire);
    rand_cu_cheie("plata", limbi::tr("Roughing"), plata);
    rand_cu_cheie("degajare", limbi::tr("Clearing tools"), degajare);
    rand_cu_cheie("profil_relief", limbi::tr("Shape profile"), profil_relief);
    rand_cu_cheie("panta", limbi::tr("Slope width"), panta);
    rand_cu_cheie("netezire", limbi::tr("Smoothing"), netezire);
    rand_cu_cheie("pas_fin", limbi::tr("Stepover"), pas_fin);

    // This row has an empty label, its text being in the check box, so it is not recorded in
    // `randuri`; `_vizibile` reaches it through its field.
    f->addRow(QString(), dogbone);
    b_relief_3d = new QPushButton(icoane::icoana(QStringLiteral("sim_3d")),
                                  limbi::tr("See the relief in 3D"));
    b_relief_3d->setToolTip(
        limbi::tr("The surface that will be cut, before generating the program."));
    // Disabled when the caller gave no way to show a relief.
    b_relief_3d->setEnabled(static_cast<bool>(relief_3d));
    connect(b_relief_3d, &QPushButton::clicked, this, [this] { _vezi_3d(); });
    // The check box and the button share one container, so hiding `r_relief` removes both and
    // their row.
    auto* v_relief = new QVBoxLayout;
    v_relief->addWidget(inversat);
    v_relief->addWidget(b_relief_3d, 0, Qt::AlignLeft);
    r_relief = fara_margini(v_relief);
    f->addRow(QString(), r_relief);
    l_ordine = new QLabel(limbi::tr("Cutting order"));
    f->addRow(l_ordine, ordine);
    rand_cu_cheie("capat", limbi::tr("Start from"), capat);
    rand_cu_cheie("intrare", limbi::tr("Entry point"), intrare);
    // The group must exist before it can be placed, and its list must exist before `_umple_manual`
    // fills it.
    _grup_manual();
    f->addRow(QString(), manual);
    _umple_manual(op.ordine_manuala());
    // Connected after the stored value was set, so building the form does not trigger it. A change
    // of order shows or hides the rows for the end and the manual list, and changes the hint.
    connect(ordine, &QComboBox::currentIndexChanged, this, [this] { _vizibile(); });

    poza_v = new QLabel;
    poza_v->setToolTip(
        tip == u"gravura_v"
            ? limbi::tr(
                  "Narrow lines: the V goes as deep as the width asks. Wide areas: sloped walls "
                  "and a flat bottom at the max depth.")
            : limbi::tr("Section through the cut, to scale, with the values chosen above."));
    f->addRow(QString(), poza_v);
    // These three groups of connections cover the controls whose values `_poza_v` draws. The
    // clearing tools are missing here because `_umple_degajare` redraws the picture itself. A new
    // control used in the picture needs a connection too.
    for (QDoubleSpinBox* s : {adancime, start, adaos, ciocanire, panta})
        connect(s, &QDoubleSpinBox::valueChanged, this, [this] { _poza_v(); });
    for (QComboBox* c : {scula, parte, plata, profil_relief})
        connect(c, &QComboBox::currentIndexChanged, this, [this] { _poza_v(); });
    connect(inversat, &QCheckBox::toggled, this, [this] { _poza_v(); });
    // No signal has come from the values set so far, so the first picture is drawn by hand.
    _poza_v();

    sursa = new QComboBox;
    // An entry's data is the layer name, and empty data means the chosen shapes. `_vizibile`
    // relies on this to show the shapes row, and `_citeste` copies it into `layer`.
    sursa->addItem(limbi::tr("The chosen shapes"), QString());
    for (const auto& [layer, culoare] : layere)
        sursa->addItem(_patrat(culoare),
                       limbi::tr("Everything on layer {l}", {{QStringLiteral("l"), layer}}), layer);
    // The operation may name a layer this drawing does not have, for instance when it comes from a
    // template. It gets an entry without a colour square, so the choice is kept instead of turning
    // into "The chosen shapes".
    if (!op.layer.isEmpty() && sursa->findData(op.layer) < 0)
        sursa->addItem(limbi::tr("Everything on layer {l}", {{QStringLiteral("l"), op.layer}}),
                       op.layer);
    // `findData` gives -1 when nothing matches; the lower bound turns that into entry 0, the
    // chosen shapes.
    sursa->setCurrentIndex(std::max(0, sursa->findData(op.layer)));
    sursa->setToolTip(
        limbi::tr("A layer: every shape on it, also the ones drawn later. Saved as a "
                  "template, the operation finds its shapes by itself in other drawings "
                  "and variants."));
    // Goes right under the name, and the shapes row follows at 2, which pushes the tool down to
    // row 3. Both were created after the rows below them, so `ordine_tab` is needed to correct the
    // Tab order.
    f->insertRow(1, limbi::tr("Cuts"), sursa);
    l_forme = new QLabel(limbi::tr("Shapes"));
    forme = new QLabel;
    b_forme = new QPushButton(icoane::icoana(QStringLiteral("selectie")),
                              limbi::tr("Use the selected shapes"));
    b_forme->setToolTip(
        limbi::tr("The operation works on the shapes selected on the drawing now."));
    b_forme->setEnabled(!selectie.isEmpty());
    connect(b_forme, &QPushButton::clicked, this, [this] { _ia_selectia(); });
    // Once wrapped below, this layout's container becomes the parent of `forme`; `_vizibile` finds
    // it through `parentWidget()`.
    auto* r_forme = new QHBoxLayout;
    r_forme->addWidget(forme, 1);
    r_forme->addWidget(b_forme);
    // In a container of its own, so that the hidden row leaves no gap.
    f->insertRow(2, l_forme, fara_margini(r_forme));

    // Makes the dialog the parent of the widgets placed in the form. This has to come before
    // `ordine_tab`, which needs them in one window, and before `_vizibile`, since showing a widget
    // without a parent would open it as a window of its own.
    vertical->addLayout(f);
    auto* butoane = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    butoane->button(QDialogButtonBox::Ok)->setText(limbi::tr("OK"));
    butoane->button(QDialogButtonBox::Cancel)->setText(limbi::tr("Cancel"));
    // OK goes through `_ok`, not straight to `accept`, so a form with a problem can be refused and
    // stay open. Cancel needs no check.
    connect(butoane, &QDialogButtonBox::accepted, this, [this] { _ok(); });
    connect(butoane, &QDialogButtonBox::rejected, this, &QDialog::reject);
    vertical->addWidget(butoane);
    ordine_tab(f, butoane);

    // The lists that the conditions in `VIZIBILE` read, plus `sursa` for the shapes row; `ordine`
    // was connected earlier.
    for (QComboBox* c : {parte, mod, plata, profil_relief, sursa})
        connect(c, &QComboBox::currentIndexChanged, this, [this] { _vizibile(); });
    _vizibile();
    _text_forme();
    // The automatic name tells what the form holds now: Inside after Outside.
    for (QDoubleSpinBox* s : {adancime, start})
        connect(s, &QDoubleSpinBox::valueChanged, this, [this] { _nume_automat(); });
    connect(parte, &QComboBox::currentIndexChanged, this, [this] { _nume_automat(); });
    _nume_automat();
}

// Builds the clearing tools' list and buttons and leaves them in `degajare`. The constructor then
// adds the menu, fills the list and places the group.
void DialogOperatie::_grup_degajare() {
    l_degajare = new QListWidget;
    // Room for about eight lines of text plus the frame above and below: with a line spacing of 17
    // and a frame of 1 pixel, 8 * 17 + 2 * 1 = 138 pixels. It follows the font in use.
    l_degajare->setMaximumHeight(8 * fontMetrics().lineSpacing() + 2 * l_degajare->frameWidth());
    l_degajare->setToolTip(limbi::tr(
        "Flat end mills that clear the flat bottom, from the largest to the smallest: each one "
        "only cuts where the ones before could not reach (corners, narrow places). The V-bit "
        "then cuts the slopes and what is left."));
    b_adauga_deg = new QPushButton(icoane::icoana(QStringLiteral("plus")), limbi::tr("Add tool"));
    b_scoate_deg = new QPushButton(icoane::icoana(QStringLiteral("sterge")), limbi::tr("Remove"));
    connect(b_scoate_deg, &QPushButton::clicked, this, [this] { _scoate_degajare(); });
    auto* butoane = new QHBoxLayout;
    butoane->addWidget(b_adauga_deg);
    butoane->addWidget(b_scoate_deg);
    butoane->addStretch();
    auto* v = new QVBoxLayout;
    v->addWidget(l_degajare);
    v->addLayout(butoane);
    degajare = fara_margini(v);
}

// Builds the group for the user's own order and leaves it in `manual`, still empty and not yet
// placed.
void DialogOperatie::_grup_manual() {
    l_manual = new QListWidget;
    l_manual->setMaximumHeight(130);
    // The two arrow buttons differ only in icon, hint and step. The step is captured by value,
    // since the lambda outlives this call: -1 moves a part earlier, +1 later.
    auto buton = [this](const char* icoana, const QString& sfat, int d) {
        auto* b = new QPushButton(icoane::icoana(QString::fromUtf8(icoana)), QString());
        b->setFixedWidth(34);
        b->setToolTip(sfat);
        connect(b, &QPushButton::clicked, this, [this, d] { _muta_manual(d); });
        return b;
    };
    b_mai_devreme = buton("sus", limbi::tr("Earlier"), -1);
    b_mai_tarziu = buton("jos", limbi::tr("Later"), +1);
    auto* muta = new QVBoxLayout;
    muta->addWidget(b_mai_devreme);
    muta->addWidget(b_mai_tarziu);
    muta->addStretch();
    auto* lista = new QHBoxLayout;
    lista->addWidget(l_manual, 1);
    lista->addLayout(muta);
    b_manual = new QPushButton(icoane::icoana(QStringLiteral("selectie")),
                               limbi::tr("Take the order from the selection"));
    b_manual->setToolTip(limbi::tr("The order in which the shapes selected now were clicked."));
    b_manual->setEnabled(!selectie.isEmpty());
    connect(b_manual, &QPushButton::clicked, this, [this] { _manual_din_selectie(); });
    auto* v = new QVBoxLayout;
    v->addWidget(
        _info(limbi::tr("Select the parts on the drawing one after the other with Shift+click, "
                        "then press the button. Holes are always cut before the part around "
                        "them.")));
    v->addLayout(lista);
    v->addWidget(b_manual);
    manual = fara_margini(v);
}

// Called without an id when the form is built and with one after the library window. The
// difference shows when the tool is not found: the first call puts the operation's own tool back
// at the top, the second accepts that it is gone from the library.
void DialogOperatie::_umple_scule(const std::optional<QString>& alege_id) {
    scula->clear();
    const std::vector<scule::Scula> bib = scule::biblioteca();
    std::optional<scule::Scula> a_op;
    // Read from `op`, which still holds the tool from when the dialog opened or from the last OK,
    // not the one now chosen in the list.
    if (op.scula.is_object() && !op.scula.empty()) a_op = op.unealta();
    for (const scule::Scula& s : bib)
        scula->addItem(text(s), date(s.in_dict()));
    if (a_op) {
        // An id given by the caller wins over the operation's own: with "a" stored and "b" chosen
        // in the form before the library was opened, "b" is looked for.
        const QString dorit = alege_id && !alege_id->isEmpty() ? *alege_id : a_op->id;
        int gasit = -1;
        // An entry without an id has an empty optional, which never equals the wanted value, so it
        // cannot match by accident.
        for (int i = 0; i < scula->count() && gasit < 0; ++i)
            if (id_scula(scula->itemData(i).value<Json>()) == Json(dorit.toStdString())) gasit = i;
        if (gasit >= 0) {
            scula->setCurrentIndex(gasit);
        } else if (!alege_id) {
            scula->insertItem(0, text(*a_op), date(a_op->in_dict()));
            scula->setCurrentIndex(0);
        }
    }
    const QString preferat = tip_preferat(op.tip);
    // Only an operation without a tool gets the preferred kind; a stored choice is not overruled.
    // The first match in library order is taken: a new "relief" starts on the first "sferica"
    // tool, or stays on the first entry if there is none.
    if (!preferat.isEmpty() && !(op.scula.is_object() && !op.scula.empty())) {
        for (int i = 0; i < scula->count(); ++i) {
            const Json d = scula->itemData(i).value<Json>();
            if (d.is_object() && d.value("tip", std::string()) == preferat.toStdString()) {
                scula->setCurrentIndex(i);
                break;
            }
        }
    }
}

void DialogOperatie::_biblioteca() {
    // Read before the window opens, because the refill clears the list and its current entry with
    // it.
    const Json ales = scula->currentData().value<Json>();
    const std::optional<Json> id = id_scula(ales);
    fereastra_scule::DialogScule d(this);
    // Any end other than accepted leaves the list and its current tool untouched.
    if (comenzi::dialoguri().ruleaza(d) != QDialog::Accepted) return;
    std::optional<QString> alege;
    // Only an id stored as text can be searched for. Without one the refill runs as at the start
    // and returns to the operation's own tool. Just the tool list is refilled; the roughing list
    // keeps the records read when the dialog was built.
    if (id && id->is_string()) alege = QString::fromStdString(id->get<std::string>());
    _umple_scule(alege);
}

} // namespace panou_cam
