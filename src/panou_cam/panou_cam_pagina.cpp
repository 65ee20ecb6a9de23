// The CAM page built: its sections top to bottom, their connections, the
// debounce timer, and showing and hiding.

#include "panou_cam/panou_cam.h"

#include "comenzi/dialoguri.h"
#include "editor/editor.h"
#include "icoane/icoane.h"
#include "limbi/limbi.h"
#include "plansa/plansa.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHideEvent>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QShowEvent>
#include <QStringList>
#include <QTimer>
#include <QVBoxLayout>
#include <tuple>

namespace panou_cam {


namespace {

// Every handler the page's widgets call runs guarded: an error reaches the
// program's error hook and goes no further up through Qt.
template <class F> auto pazit(F f) {
    // Wraps a handler so that it accepts and drops any arguments a signal sends. Handlers that
    // need the argument, such as a check state or a list item, are written out with their own call
    // to pazeste.
    return [f = std::move(f)](auto&&...) { comenzi::pazeste(f); };
}

// The button has no parent yet; it gets one when it is put into a layout of the page. An empty
// hint sets no tooltip.
QPushButton* buton(const QString& icoana, const QString& text, const QString& sfat = QString()) {
    auto* b = new QPushButton(icoane::icoana(icoana), text);
    if (!sfat.isEmpty()) b->setToolTip(sfat);
    return b;
}

// The preview's legend: colour, sign and label of each kind of move, then
// the badge of the cutting order.
QString text_legenda() {
    // Built on each call, not kept as a constant, so the labels are translated when the page is
    // made.
    const std::tuple<const char*, const char*, QString> intrari[] = {
        {"#e67e22", "━", limbi::tr("cut")},
        {"#16a085", "━", limbi::tr("entry / ramp")},
        {"#7f8c8d", "╍", limbi::tr("rapid")},
        {"#16a085", "●", limbi::tr("plunge")},
    };
    QStringList r;
    // The first entry becomes a span coloured #e67e22 around its sign, followed by the word for
    // cut. The three values are filled in at once, so a percent sign in a label is not taken for a
    // place marker.
    for (const auto& [culoare, semn, eticheta] : intrari)
        r << QStringLiteral("<span style='color:%1'>%2</span> %3")
                 .arg(QString::fromUtf8(culoare), QString::fromUtf8(semn), eticheta);
    return r.join(QStringLiteral(" &nbsp; ")) +
           QStringLiteral(" &nbsp; <span style='background:#2a6fdb; "
                          "color:white'>&nbsp;1&nbsp;</span> ") +
           limbi::tr("order");
}

} // namespace

// Builds the page in a fixed order: the fields from the job, then their connections, then the
// operations part and the timer, and at the end a first calculation. After that, a change in a
// field is written into the job, the editor signals it, and the timer starts the recalculation
// that brings the page in step.
DocherCAM::DocherCAM(editor::Editor& ed_, plansa::Plansa& plansa) : ed(&ed_), pl(&plansa) {
    // The tool library finds the drawing's editor through its ancestors.
    setProperty("editor", QVariant::fromValue<QObject*>(ed));
    // Results come back as a signal and are handed on by reference, which holds because the
    // guarded call is finished before the handler returns.
    connect(this, &DocherCAM::_calculat, this,
            [this](const lucrare::Lucrare& luc, const Rezultate& rez,
                   const std::optional<QString>& eroare) {
                comenzi::pazeste([&] { _rezultate_gata(luc, rez, eroare); });
            });

    // The page is taller than many screens: it scrolls instead of making the
    // panel stack, and so the window, taller than the screen.
    auto* exterior = new QVBoxLayout(this);
    exterior->setContentsMargins(0, 0, 0, 0);
    auto* zona = new QScrollArea;
    // Lets the content take the width of the panel, so only its height needs scrolling.
    zona->setWidgetResizable(true);
    zona->setFrameShape(QFrame::NoFrame);
    zona->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* interior = new QWidget;
    // Each section method adds its widgets to this layout, so it must exist before the first of
    // them is called.
    lay = new QVBoxLayout(interior);
    lay->setContentsMargins(8, 8, 8, 8);
    lay->addWidget(_info(limbi::tr("Select shapes on the drawing, then choose an operation. The "
                            "toolpaths follow the drawing: change it and they are redone. Ctrl+Z "
                            "undoes. With nothing selected, the operation takes the whole current "
                            "layer.")));

    // The job is kept in a local variable because m refers into it for the rest of the building.
    const lucrare::Lucrare luc = _lucrare();
    const lucrare::Material& m = luc.material;
    _sectiune_material(m);
    _grup_fata2(m);
    _umple_materiale(m);
    // Needs both the form rows and the lists filled, so it follows the sections; it also writes
    // the circumference, whose label starts empty.
    _martir_vizibil();

    // Only now that every field holds the job's values: building writes nothing.
    for (QDoubleSpinBox* s : {grosime, safe, martir, diametru})
        connect(s, &QDoubleSpinBox::valueChanged, this, pazit([this] { _material_schimbat(); }));
    // The shape has its own handler: its change must first swap the Z zero list, which the plain
    // material handler would read too early.
    connect(forma_mat, &QComboBox::currentIndexChanged, this,
            pazit([this] { _forma_schimbata(); }));
    for (QComboBox* c : {z0, origine, post, c_mat})
        connect(c, &QComboBox::currentIndexChanged, this, pazit([this] { _material_schimbat(); }));

    _sectiune_operatii();
    zona->setWidget(interior);
    // Sideways scrolling is switched off, so the content's least width plus the vertical bar has
    // to fit or the right edge would be cut off. Measured after the sections are in place, since
    // they determine that width.
    zona->setMinimumWidth(interior->minimumSizeHint().width() +
                          zona->verticalScrollBar()->sizeHint().width());
    exterior->addWidget(zona);

    _timer = new QTimer(this);
    // One shot, started again by each change, so a burst is calculated once: changes at 0, 100 and
    // 200 ms lead to one recalculation at 450 ms.
    _timer->setSingleShot(true);
    _timer->setInterval(250);
    connect(_timer, &QTimer::timeout, this, pazit([this] { _recalculeaza(); }));
    // Any change of the drawing restarts the wait, whether it came from this page or from
    // elsewhere in the editor. The overload without arguments keeps the interval set above.
    connect(ed, &editor::Editor::schimbat, _timer, qOverload<>(&QTimer::start));

    // The first calculation does not wait for the timer, since no change has been signalled yet.
    _recalculeaza();
}

DocherCAM::~DocherCAM() = default;

// Creates the machine and material fields with the job's values and lays them out as form rows. It
// connects only its buttons; the constructor connects the fields once they are all filled.
void DocherCAM::_sectiune_material(const lucrare::Material& m) {
    auto* g = new QGroupBox(limbi::tr("Material"));
    f_mat = new QFormLayout(g);

    grosime = _numar(0.1, 500, m.grosime);
    // The entries carry false and true, which are read back directly as the job's rotary flag.
    forma_mat = _combo({{QVariant(false), limbi::tr("Flat sheet")},
                        {QVariant(true), limbi::tr("Cylinder on the rotary axis (A)")}},
                       QVariant(m.rotativ));
    forma_mat->setToolTip(
        limbi::tr("Cylinder: the drawing wraps around it. X stays along the axis, Y goes around (it "
           "becomes the A angle); depths are measured from the surface."));
    diametru = _numar(1, 1000, m.diametru);
    diametru->setToolTip(limbi::tr("The cylinder diameter. Its circumference (π × diameter) is the "
                            "height of the drawing that goes once around."));
    // Left empty here; _martir_vizibil writes the circumference and shows the row only for a
    // cylinder.
    circ = _info(QString());
    circ->setWordWrap(false);
    // The choices depend on the shape, so they start from the job's and are replaced by _umple_z0
    // when the shape changes.
    z0 = _combo(perechi(lucrare::alegeri_z0(m.rotativ)), QVariant(m.z0));
    z0->setToolTip(limbi::tr("Where the machine has Z0: on top of the material, on the spoilboard under "
                      "the material, or on the machine table under the spoilboard."));
    martir = _numar(0, 200, m.martir);
    martir->setToolTip(
        limbi::tr("The thickness of the spoilboard between the material and the machine table."));
    // Created empty: its entries depend on the machine and come from _umple_post, which calls
    // _umple_materiale.
    c_mat = new QComboBox;
    c_mat->setToolTip(limbi::tr("The material being cut: the tools take their speeds and feeds for it "
                         "(Tool Library)."));
    origine = _combo(perechi(lucrare::alegeri_origine()), QVariant(m.origine));
    origine->setToolTip(limbi::tr("Where X0 Y0 is in the program."));
    safe = _numar(1, 500, m.safe_z);
    safe->setToolTip(limbi::tr("The height above the material at which the tool moves between cuts."));
    post = new QComboBox;
    post->setToolTip(limbi::tr("The machine profile: its postprocessor, tools, table and templates."));
    t_profil = _info(QString());
    t_profil->setWordWrap(false);
    // Must come after post, t_profil and c_mat are created, since it fills all three. Nothing
    // listens to them yet.
    _umple_post(m);

    auto* b_masini = buton(QStringLiteral("masina"), limbi::tr("Machines..."),
                           limbi::tr("Machine profiles: postprocessor, tools, table, templates; your own "
                              "postprocessors."));
    connect(b_masini, &QPushButton::clicked, this, pazit([this] { _profiluri(); }));
    auto* r_masina = new QHBoxLayout;
    r_masina->addWidget(post, 1);
    r_masina->addWidget(b_masini);

    // The machine row holds a layout, the list with its button. Rows that are hidden later hold
    // the field itself, because _martir_vizibil finds them by widget.
    f_mat->addRow(limbi::tr("Machine"), r_masina);
    f_mat->addRow(QString(), t_profil);
    f_mat->addRow(limbi::tr("Material type"), c_mat);
    f_mat->addRow(limbi::tr("Shape"), forma_mat);
    f_mat->addRow(limbi::tr("Thickness"), grosime);
    f_mat->addRow(limbi::tr("Diameter"), diametru);
    f_mat->addRow(QString(), circ);
    f_mat->addRow(limbi::tr("Z zero"), z0);
    f_mat->addRow(limbi::tr("Spoilboard"), martir);
    f_mat->addRow(limbi::tr("X0 Y0"), origine);
    f_mat->addRow(limbi::tr("Safe height"), safe);

    auto* r_impl = new QHBoxLayout;
    r_impl->addStretch(1);
    const std::pair<QString, QString> legaturi[] = {
        {limbi::tr("Keep as default"), limbi::tr("New drawings for this machine start with this material.")},
        {limbi::tr("Back to default"), limbi::tr("The material this machine starts with.")}};
    // The order matters: the buttons are reached by index, and _material_implicit changes the text
    // of number 0 for a moment after saving.
    for (const auto& [text, sfat] : legaturi) {
        auto* b = new QPushButton(text);
        b->setFlat(true);
        b->setStyleSheet(QStringLiteral("QPushButton{color:#2a6fdb; padding:2px 6px}"));
        b->setCursor(Qt::PointingHandCursor);
        b->setToolTip(sfat);
        r_impl->addWidget(b);
        b_impl << b;
    }
    connect(b_impl[0], &QPushButton::clicked, this, pazit([this] { _material_implicit(); }));
    connect(b_impl[1], &QPushButton::clicked, this, pazit([this] { _material_din_profil(); }));
    f_mat->addRow(r_impl);

    lay->addWidget(g);
}

// Builds the operations part below the material: new-operation buttons, the list with its
// commands, warnings, display options, and the tool, template and save buttons.
void DocherCAM::_sectiune_operatii() {
    auto* r_noi = new QHBoxLayout;
    for (const QString& tip : lucrare::TIPURI) {
        auto* b = buton(QStringLiteral("op_") + tip, lucrare::nume_tip(tip),
                        limbi::tr("A new operation on the selected shapes (nothing selected: on the "
                           "current layer)."));
        // The type is captured by copy, since the handler runs long after the loop has ended. The
        // icon name follows the type too, for example op_profil.
        connect(b, &QPushButton::clicked, this, pazit([this, tip] { _noua(tip); }));
        r_noi->addWidget(b);
    }
    lay->addLayout(r_noi);

    lista = new QListWidget;
    lista->setMinimumHeight(140);
    // The stretch of 1 lets the list take the spare height, with 140 pixels as its least.
    lay->addWidget(lista, 1);
    connect(lista, &QListWidget::itemDoubleClicked, this, pazit([this] { _editeaza(); }));
    // Sent for ticking a box but also for other changes to an item, also those made by code; _bifa
    // compares the state with the job and ignores what is no real change.
    connect(lista, &QListWidget::itemChanged, this, [this](QListWidgetItem* item) {
        comenzi::pazeste([this, item] { _bifa(item); });
    });
    // The warnings follow the selected row, so they are shown anew when it changes.
    connect(lista, &QListWidget::currentRowChanged, this,
            pazit([this] { _arata_avertismente(); }));

    // One row of the button table below: icon, text, hint and the command to run. The commands
    // capture only the page, so they stay usable after the table is gone.
    struct ButonLista {
        QString icoana, text, sfat;
        std::function<void()> fa;
    };
    const ButonLista butoane[] = {
        {QStringLiteral("editeaza"), limbi::tr("Edit"),
         limbi::tr("Change the selected operation (or double-click it)."), [this] { _editeaza(); }},
        {QStringLiteral("sterge"), limbi::tr("Delete"), limbi::tr("Delete the selected operation."),
         [this] { _sterge(); }},
        {QStringLiteral("sus"), QString(), limbi::tr("Earlier in the program"), [this] { _muta(-1); }},
        {QStringLiteral("jos"), QString(), limbi::tr("Later in the program"), [this] { _muta(1); }},
        {QStringLiteral("selectie"), limbi::tr("Select"),
         limbi::tr("Select the shapes of this operation on the drawing."), [this] { _alege_forme(); }},
    };
    auto* r_lista = new QHBoxLayout;
    for (const ButonLista& d : butoane) {
        auto* b = buton(d.icoana, d.text, d.sfat);
        // The two arrows have no text and get a narrow fixed width.
        if (d.text.isEmpty()) b->setFixedWidth(34);
        // The command is copied into the handler, because the table is a local array that ends
        // with this method.
        connect(b, &QPushButton::clicked, this, pazit(d.fa));
        r_lista->addWidget(b);
    }
    lay->addLayout(r_lista);

    avert = new QLabel;
    avert->setWordWrap(true);
    avert->setStyleSheet(QStringLiteral("color:") + ROSU);
    // Warnings are shown letter for letter, so a sign such as < in them is not read as markup.
    avert->setTextFormat(Qt::PlainText);
    lay->addWidget(avert);
    rezumat = new QLabel;
    rezumat->setWordWrap(true);
    lay->addWidget(rezumat);

    // Each box takes its stored state before it is connected: reading a
    // setting writes nothing back.
    const auto s = _setari();
    arata = new QCheckBox(limbi::tr("Show the toolpaths on the drawing"));
    // Each of the three display options counts as on until a setting says otherwise.
    arata->setChecked(s->value(QStringLiteral("cam/arata"), true).toBool());
    latime = new QCheckBox(limbi::tr("Tool width"));
    latime->setToolTip(limbi::tr("Shows how wide each cut is (the tool diameter at the depth of the "
                          "operation), so you see what is removed."));
    latime->setChecked(s->value(QStringLiteral("cam/latime"), true).toBool());
    numere = new QCheckBox(limbi::tr("Cutting order"));
    numere->setToolTip(limbi::tr("A number where each part or hole starts: the order in which they are "
                          "cut, over the whole program. Change it in the operation (Cutting "
                          "order)."));
    numere->setChecked(s->value(QStringLiteral("cam/numere"), true).toBool());
    // Written out instead of using pazit, because the new state of the box has to reach the
    // method.
    connect(arata, &QCheckBox::toggled, this, [this](bool da) {
        comenzi::pazeste([this, da] { _arata_schimbat(da); });
    });
    connect(latime, &QCheckBox::toggled, this, [this](bool da) {
        comenzi::pazeste([this, da] { _latime_schimbata(da); });
    });
    connect(numere, &QCheckBox::toggled, this, [this](bool da) {
        comenzi::pazeste([this, da] { _numere_schimbate(da); });
    });
    auto* r_arata = new QHBoxLayout;
    r_arata->addWidget(arata);
    r_arata->addWidget(latime);
    r_arata->addWidget(numere);
    r_arata->addStretch(1);
    lay->addLayout(r_arata);

    legenda = new QLabel(text_legenda());
    legenda->setStyleSheet(QStringLiteral("color:#666"));
    lay->addWidget(legenda);

    auto* r_unelte = new QHBoxLayout;
    auto* b_bib = buton(QStringLiteral("biblioteca"), limbi::tr("Tool Library..."));
    connect(b_bib, &QPushButton::clicked, this, pazit([this] { _biblioteca(); }));
    r_unelte->addWidget(b_bib);
    b_sabloane = buton(QStringLiteral("sabloane"), limbi::tr("Templates"),
                       limbi::tr("The operations (on layers) and the material, saved under a name: "
                          "another drawing gets all its CAM in one click."));
    // The menu belongs to its button and is deleted with it.
    m_sabloane = new QMenu(b_sabloane);
    b_sabloane->setMenu(m_sabloane);
    // The entries are made each time the menu is about to open, so they follow templates saved or
    // deleted since the last time.
    connect(m_sabloane, &QMenu::aboutToShow, this, pazit([this] { _meniu_sabloane(); }));
    r_unelte->addWidget(b_sabloane);
    b_sim = buton(QStringLiteral("sim_3d"), limbi::tr("3D simulation"),
                  limbi::tr("Shows how the machine cuts the material, step by step, and checks the "
                     "program."));
    connect(b_sim, &QPushButton::clicked, this, pazit([this] { _simulare(); }));
    r_unelte->addWidget(b_sim);
    lay->addLayout(r_unelte);

    auto* r_salveaza = new QHBoxLayout;
    b_salveaza = buton(QStringLiteral("salveaza"), limbi::tr("Save the program..."),
                       limbi::tr("Writes the program for the machine chosen above."));
    // The button's own font is copied and made bold, so its family and size stay as they are.
    QFont gros = b_salveaza->font();
    gros.setBold(true);
    b_salveaza->setFont(gros);
    connect(b_salveaza, &QPushButton::clicked, this, pazit([this] { _salveaza(); }));
    r_salveaza->addWidget(b_salveaza);
    lay->addLayout(r_salveaza);

    // Starts with no results and no simulation, before the constructor asks for the first
    // calculation.
    _rezultate.clear();
    _rez_op.clear();
    _sim = nullptr;
}

// Hiding the page drops the toolpaths from the drawing, so showing it calculates them again.
// Guarded like the other handlers, since Qt calls this directly.
void DocherCAM::showEvent(QShowEvent* ev) {
    QWidget::showEvent(ev);
    comenzi::pazeste([this] { _recalculeaza(); });
}

void DocherCAM::hideEvent(QHideEvent* ev) {
    // The toolpaths belong to this page and leave the drawing with it. The repaint is requested
    // after the reset, otherwise the old paths would stay on the screen until something else
    // redrew it.
    pl->trasee_cam.reset();
    pl->update();
    QWidget::hideEvent(ev);
}

} // namespace panou_cam
