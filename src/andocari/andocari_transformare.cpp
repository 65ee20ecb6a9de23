// The transform page: move, rotate, scale and resize by typed values, and
// mirror, each optionally as a chain of copies, one undo step per click.

#include "andocari/andocari.h"

#include "calcul/calcul.h"
#include "comenzi/caseta_numar.h"
#include "editor/editor.h"
#include "icoane/icoane.h"
#include "limbi/limbi.h"
#include "plansa/plansa.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QStackedWidget>
#include <algorithm>

namespace andocari {

// The row number is the page number: the constructor uses it as the button id and the index into
// the icons, and aplica() branches on it.
const std::vector<std::pair<QString, QString>>& DocherTransformare::PAGINI() {
    static const std::vector<std::pair<QString, QString>> t = {
        {limbi::tr("Position"),
         limbi::tr("Moves the selected shapes: relative = by how much, otherwise = where the "
                   "center ends up.")},
        {limbi::tr("Rotation"),
         limbi::tr("Rotates around the center of the selection (degrees, counter-clockwise).")},
        {limbi::tr("Scale"), limbi::tr("Enlarges / shrinks in percent; mirrors flip the shape.")},
        {limbi::tr("Size"), limbi::tr("Width and height of the selection, in mm.")},
    };
    return t;
}

DocherTransformare::DocherTransformare(editor::Editor& ed_, plansa::Plansa& plansa)
    : _Docher(ed_, plansa), grup(new QButtonGroup(this)), stiva(new QStackedWidget) {
    static const char* const ICOANE[] = {"muta", "rot", "scara", "marime"};
    auto* butoane = new QHBoxLayout;
    for (int i = 0; i < 4; ++i) {
        const auto& [titlu, sfat] = PAGINI()[static_cast<size_t>(i)];
        auto* b = new QPushButton(icoane::icoana(QString::fromLatin1(ICOANE[i])), titlu);
        b->setToolTip(sfat);
        b->setCheckable(true);
        // The button id equals the index of the page in stiva, so idClicked can drive
        // setCurrentIndex directly. The pages below must be added in this same order.
        grup->addButton(b, i);
        butoane->addWidget(b);
    }
    grup->button(0)->setChecked(true);
    lay->addLayout(butoane);

    // Adds an empty page to the stack and returns its form, so the order of the calls fixes the
    // page indexes.
    auto pagina = [this] {
        auto* w = new QWidget;
        auto* f = new QFormLayout(w);
        stiva->addWidget(w);
        return f;
    };

    QFormLayout* f = pagina();
    px = _numar();
    py = _numar();
    relativ = new QCheckBox(limbi::tr("Relative (by how much it moves)"));
    relativ->setChecked(true);
    f->addRow(QStringLiteral("X"), px);
    f->addRow(QStringLiteral("Y"), py);
    f->addRow(QString(), relativ);

    f = pagina();
    unghi = _numar(-360, 360, 90, QStringLiteral(" °"));
    f->addRow(limbi::tr("Angle"), unghi);

    f = pagina();
    sx = _numar(0.1, 100000, 100, QStringLiteral(" %"));
    sy = _numar(0.1, 100000, 100, QStringLiteral(" %"));
    prop_s = new QCheckBox(limbi::tr("Proportional"));
    prop_s->setChecked(true);
    f->addRow(limbi::tr("Width"), sx);
    f->addRow(limbi::tr("Height"), sy);
    f->addRow(QString(), prop_s);
    auto* oglinzi = new QHBoxLayout;
    auto* ogl_h = new QPushButton(icoane::icoana(QStringLiteral("ogl_h")), limbi::tr("Mirror ↔"));
    auto* ogl_v = new QPushButton(icoane::icoana(QStringLiteral("ogl_v")), limbi::tr("Mirror ↕"));
    oglinzi->addWidget(ogl_h);
    oglinzi->addWidget(ogl_v);
    f->addRow(oglinzi);

    f = pagina();
    lat = _numar(0.001, 100000, 100);
    inalt = _numar(0.001, 100000, 100);
    prop_m = new QCheckBox(limbi::tr("Proportional"));
    f->addRow(limbi::tr("Width"), lat);
    f->addRow(limbi::tr("Height"), inalt);
    f->addRow(QString(), prop_m);
    lay->addWidget(stiva);

    auto* fc = new QFormLayout;
    copii = new comenzi::CasetaIntreg;
    copii->setRange(0, 1000);
    copii->setValue(0);
    copii->setToolTip(limbi::tr(
        "0 = the selected shapes are transformed; N = N copies, each transformed relative "
        "to the previous one."));
    fc->addRow(limbi::tr("Copies"), copii);
    lay->addLayout(fc);

    connect(grup, &QButtonGroup::idClicked, stiva, &QStackedWidget::setCurrentIndex);
    // Unticking the box fills X and Y with the current center, so that an absolute move starts
    // from where the shapes are; ticking it leaves the numbers as they stand.
    connect(relativ, &QCheckBox::toggled, this, [this] { _pozitie_absoluta(); });
    // The link runs one way: a new width is copied to the height, while a height typed afterwards
    // stays and gives an uneven scale.
    connect(sx, &QDoubleSpinBox::valueChanged, this, [this](double v) {
        if (prop_s->isChecked()) sy->setValue(v);
    });
    connect(ogl_h, &QPushButton::clicked, this,
            [this] { _repeta([this] { ed->oglindeste(true); }); });
    connect(ogl_v, &QPushButton::clicked, this,
            [this] { _repeta([this] { ed->oglindeste(false); }); });
    connect(lat, &QDoubleSpinBox::valueChanged, this, &DocherTransformare::_lat_prop);
    lay->addWidget(_aplica(limbi::tr("Apply"), [this] { aplica(); }));
    _gata();
    // Connected once the fields exist, since the slot writes into them; the direct call after it
    // fills them for a selection made before the page was built.
    connect(ed, &editor::Editor::selectie_schimbata, this, &DocherTransformare::_din_selectie);
    _din_selectie();
}

// The box as (xmin, ymin, xmax, ymax), or nothing when there is no calculation or no selected
// shape has a box.
std::optional<DocherTransformare::Cutie> DocherTransformare::_cutie() const {
    std::optional<Cutie> c;
    if (!ed->calc) return c;
    // With no shape past the limit the canvas's box of the selection is this
    // one, and it is kept for the pass: a whole import is not walked again.
    if (ed->calc->peste_limita.isEmpty()) {
        if (const std::optional<calcul::Cutie> b = pl->_cutie_selectie())
            c = Cutie{(*b)[0], (*b)[1], (*b)[2], (*b)[3]};
        return c;
    }
    // The slow path unites the boxes one by one: (0, 0, 10, 10) and (5, -5, 20, 8) give (0, -5,
    // 20, 10). Shapes without a stored box are skipped.
    for (const QString& n : ed->selectie) {
        const auto it = ed->calc->cutii.constFind(n);
        if (it == ed->calc->cutii.constEnd()) continue;
        const auto& b = *it;
        if (!c)
            c = Cutie{b[0], b[1], b[2], b[3]};
        else
            *c = {std::min((*c)[0], b[0]), std::min((*c)[1], b[1]), std::max((*c)[2], b[2]),
                  std::max((*c)[3], b[3])};
    }
    return c;
}

// Shows the size of the selection in the fields. During a run it does nothing, because each pass
// reads the typed values again, and a refill between two copies would replace the size the user
// asked for.
void DocherTransformare::_din_selectie() {
    if (_in_rulare) return;
    const auto c = _cutie();
    if (!c) return;
    const auto [x0, y0, x1, y1] = *c;
    for (auto [box, v] : {std::pair{lat, x1 - x0}, std::pair{inalt, y1 - y0}}) {
        // Without the blocker, writing the width would run _lat_prop with the ratio of the
        // previous selection.
        const QSignalBlocker b(box);
        // A horizontal or vertical line has an extent of 0, below the field's minimum, so it is
        // shown as 0.001.
        box->setValue(std::max(v, 0.001));
    }
    // Height per unit of width, taken from the box and not from the rounded fields: 40 by 10 gives
    // 0.25, and a typed width of 80 then gives a height of 20. A box with no width uses 1.
    _raport = x1 > x0 ? (y1 - y0) / (x1 - x0) : 1.0;
    _pozitie_absoluta(c);
}

// The checkbox is tested before _cutie() is called, so relative mode does not measure the
// selection for nothing.
void DocherTransformare::_pozitie_absoluta() {
    if (!relativ->isChecked()) _pozitie_absoluta(_cutie());
}

// Takes a box that is already measured, which spares _din_selectie a second measurement.
void DocherTransformare::_pozitie_absoluta(const std::optional<Cutie>& c) {
    if (relativ->isChecked() || !c) return;
    px->setValue(((*c)[0] + (*c)[2]) / 2);
    py->setValue(((*c)[1] + (*c)[3]) / 2);
}

// Editing the height does not come back through here, so the width stays. The ratio is still unset
// until a selection has been measured, hence the fallback of 1.
void DocherTransformare::_lat_prop(double v) {
    if (!prop_m->isChecked()) return;
    const QSignalBlocker b(inalt);
    inalt->setValue(v * _raport.value_or(1.0));
}

// Runs one transformation in place, or once per copy. The copy is made before fn, so three copies
// at 90 degrees end at 90, 180 and 270, each starting from the one before.
void DocherTransformare::_repeta(const std::function<void()>& fn) {
    if (ed->selectie.isEmpty()) {
        Q_EMIT ed->mesaj(limbi::tr("Select the shapes first."));
        return;
    }
    {
        _in_rulare = true;
        // Resets the flag when the block is left, also by an exception; a flag left set would stop
        // _din_selectie for good.
        struct Gata {
            bool& f;
            ~Gata() { f = false; }
        } gata{_in_rulare};
        // Held to the end of the block so that all passes belong to one undo step. Being declared
        // after gata, it is destroyed first, while the flag still holds back refills.
        auto pas = ed->un_pas();
        const int n = copii->value();
        if (n == 0)
            fn();
        else
            for (int i = 0; i < n; ++i) {
                ed->copie_pe_loc();
                fn();
            }
    }
    // Runs after the flag is reset, otherwise it would return at once and the fields would keep
    // the old size.
    _din_selectie();
}

// Picks the step for the visible page and hands it to _repeta. The lambdas read the fields and the
// box when they run, once per pass, not when they are chosen here.
void DocherTransformare::aplica() {
    const int i = stiva->currentIndex();
    // Where a step needs the box, it measures the shapes it is about to change.
    const auto fara_cutie = [this] {
        Q_EMIT ed->mesaj(limbi::tr("The selected shapes have no size to measure."));
    };
    std::function<void()> fn;
    if (i == 0)
        fn = [this, fara_cutie] {
            double dx = px->value(), dy = py->value();
            // An absolute target becomes a shift from the current center: center (30, 20) and
            // target (100, 50) move the shapes by (70, 30).
            if (!relativ->isChecked()) {
                const auto c = _cutie();
                if (!c) return fara_cutie();
                dx -= ((*c)[0] + (*c)[2]) / 2;
                dy -= ((*c)[1] + (*c)[3]) / 2;
            }
            ed->muta_cu(dx, dy);
        };
    else if (i == 1)
        fn = [this] { ed->roteste(unghi->value()); };
    else if (i == 2)
        fn = [this] { ed->scaleaza(sx->value() / 100, sy->value() / 100); };
    else
        fn = [this, fara_cutie] {
            // The factors come from the box at this pass: 50 by 20 resized to 100 by 40 scales by
            // 2 and 2. The proportional box plays no part here, as it has already acted on the
            // fields.
            const auto c = _cutie();
            if (!c) return fara_cutie();
            const double w = (*c)[2] - (*c)[0], h = (*c)[3] - (*c)[1];
            // An extent of practically zero cannot be scaled to a size, so that axis keeps the
            // factor 1 and the division by zero is avoided.
            ed->scaleaza(w > 1e-9 ? lat->value() / w : 1.0, h > 1e-9 ? inalt->value() / h : 1.0);
        };
    _repeta(fn);
}

} // namespace andocari
