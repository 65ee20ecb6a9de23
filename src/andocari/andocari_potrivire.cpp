// The fit-curves page: output, deviation and corners, remembered across
// runs, with a live preview on the canvas.

#include "andocari/andocari.h"

#include "editor/editor.h"
#include "icoane/icoane.h"
#include "limbi/limbi.h"
#include "plansa/plansa.h"
#include "potrivire/potrivire.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <algorithm>
#include <cmath>

namespace andocari {

namespace {

// Read from the value itself: a number written in this run is not text yet.
double numar_citit(const QString& cheie, double implicit) {
    bool ok = false;
    const double x = _setari()->value(cheie).toDouble(&ok);
    return ok && std::isfinite(x) ? x : implicit;
}

bool da_citit(const QString& cheie) {
    // A missing key counts as true through this default.
    const QVariant v = _setari()->value(cheie, QStringLiteral("true"));
    // A real bool is taken as it is; other values are compared with the exact text "true", so a
    // stored "1" or "True" reads as false.
    return v.userType() == QMetaType::Bool ? v.toBool() : v.toString() == u"true";
}

} // namespace

// Builds the page from top to bottom and gives the fields their stored values before the signals
// are connected at the end, so loading the settings neither writes them back nor starts a preview.
DocherPotrivire::DocherPotrivire(editor::Editor& ed_, plansa::Plansa& plansa)
    : _Docher(ed_, plansa), mod(new QButtonGroup(this)) {
    auto* g = new QGroupBox(limbi::tr("Output"));
    auto* v = new QVBoxLayout(g);
    // The rows must keep the order of potrivire::MODURI: the loop below pairs row i with
    // MODURI[i], so a swapped row would put its label on another mode.
    const QString iesiri[][2] = {
        {limbi::tr("Circular arcs"),
         limbi::tr("Arcs and lines: good for CNC (exports cleanly to G-code / DXF).")},
        {limbi::tr("Bezier curves"), limbi::tr("Smooth curves, few points: good for drawings and logos.")},
        {limbi::tr("Straight segments"), limbi::tr("Straight lines only.")},
    };
    // The mode is stored as its key, not as JSON text.
    const QString stocat = _setari()->value(QStringLiteral("potrivire/mod"), QStringLiteral("arce")).toString();
    for (int i = 0; i < 3; ++i) {
        auto* b = new QRadioButton(iesiri[i][0]);
        b->setToolTip(iesiri[i][1]);
        // The mode key travels on the button itself; the restoring loop below and _param read it
        // back from here.
        b->setProperty("cheie", potrivire::MODURI[i]);
        mod->addButton(b, i);
        v->addWidget(b);
    }
    // If the stored key matches none of the buttons, none gets checked and _param falls back to
    // MODURI[0].
    for (QAbstractButton* b : mod->buttons())
        b->setChecked(b->property("cheie").toString() == stocat);
    lay->addWidget(g);

    auto* f1 = new QFormLayout;
    tol = _numar(0.001, 100, numar_citit(QStringLiteral("potrivire/toleranta"), potrivire::TOLERANTA));
    tol->setToolTip(limbi::tr("How far the new shape may deviate from the old one. Larger = fewer points."));
    f1->addRow(limbi::tr("Deviation"), tol);
    lay->addLayout(f1);

    colturi = new QCheckBox(limbi::tr("Keep sharp corners"));
    colturi->setChecked(da_citit(QStringLiteral("potrivire/colturi")));
    colturi->setToolTip(limbi::tr("Where the outline bends more than the angle below, the corner "
                                  "stays sharp. Unchecked, everything is smoothed."));
    lay->addWidget(colturi);

    // The angle label and its field sit in a widget of their own, so one setVisible call hides or
    // shows the whole row.
    _rand_unghi = new QWidget;
    auto* f2 = new QFormLayout(_rand_unghi);
    f2->setContentsMargins(0, 0, 0, 0);
    unghi = _numar(1, 179, numar_citit(QStringLiteral("potrivire/unghi"), potrivire::UNGHI),
                   limbi::tr(" degrees"), 0);
    unghi->setToolTip(limbi::tr("Corner = the direction changes by more than this (a rectangle has 90)."));
    f2->addRow(limbi::tr("Angle"), unghi);
    lay->addWidget(_rand_unghi);
    // Done by hand this once, because toggled is connected further down and has not fired for the
    // stored value.
    _rand_unghi->setVisible(colturi->isChecked());

    inlocuieste = new QCheckBox(limbi::tr("Replace the selected shapes"));
    inlocuieste->setChecked(da_citit(QStringLiteral("potrivire/inlocuieste")));
    inlocuieste->setToolTip(limbi::tr(
        "Unchecked: the new shape is placed next to the old one (on top of it), the old one stays."));
    lay->addWidget(inlocuieste);

    rezultat = _info(QString());
    lay->addWidget(rezultat);

    auto* rand = new QHBoxLayout;
    previz = new QPushButton(icoane::icoana(QStringLiteral("ochi")), limbi::tr("Preview"));
    previz->setCheckable(true);
    previz->setToolTip(limbi::tr("Shows on the canvas (red) what comes out, without changing "
                                 "anything; it is redone when you change something here or pick "
                                 "other shapes."));
    rand->addWidget(previz);
    rand->addWidget(_aplica(limbi::tr("Apply"), [this] { aplica(); }));
    lay->addLayout(rand);
    lay->addWidget(_info(limbi::tr(
        "Works on the selected shapes (polylines, rectangles, circles...). In point mode, with at "
        "least two points chosen: only the part between the first and the last. After fitting, "
        "each point can be changed from the top bar of point mode (sharp / smooth / symmetric, "
        "straight / arc / curve).")));
    _gata();

    // A change of mode fires idToggled for the button going off and again for the one coming on.
    // _schimbat reads the whole page instead of the signal's arguments, so the repeated run does
    // not matter.
    connect(mod, &QButtonGroup::idToggled, this, [this] { _schimbat(); });
    connect(tol, &QDoubleSpinBox::valueChanged, this, [this] { _schimbat(); });
    connect(unghi, &QDoubleSpinBox::valueChanged, this, [this] { _schimbat(); });
    connect(colturi, &QCheckBox::toggled, this, [this](bool da) {
        _rand_unghi->setVisible(da);
        _schimbat();
    });
    connect(inlocuieste, &QCheckBox::toggled, this, [this] { _schimbat(); });
    connect(previz, &QPushButton::toggled, this, &DocherPotrivire::_previz);
    // Changes made outside the page redo the preview but leave the settings alone, hence _reface
    // and not _schimbat.
    connect(ed, &editor::Editor::selectie_schimbata, this, [this] { _reface(); });
    connect(ed, &editor::Editor::schimbat, this, [this] { _reface(); });
    connect(pl, &plansa::Plansa::noduri_schimbate, this, [this] { _reface(); });
}

// Gathers the fields and the chosen points into one value. Preview and apply both start from it,
// so they work from the same inputs.
DocherPotrivire::Param DocherPotrivire::_param() const {
    Param p;
    QAbstractButton* b = mod->checkedButton();
    p.mod = b ? b->property("cheie").toString() : potrivire::MODURI[0];
    p.tol = tol->value();
    // With corners unchecked the angle keeps Param's own default, which is how the fit learns that
    // no corner is to be kept.
    if (colturi->isChecked()) p.unghi = unghi->value();
    p.inlocuieste = inlocuieste->isChecked();
    // Chosen points count only while the point tool is active; with another tool the field keeps
    // its default.
    if (pl->unealta == u"noduri") {
        const QSet<int> s = pl->noduri_alese();
        std::vector<int> v(s.cbegin(), s.cend());
        // A QSet has no defined order, so the indices are sorted: a set holding 7, 2 and 5 is
        // passed on as 2, 5, 7.
        std::sort(v.begin(), v.end());
        p.noduri_alese = std::move(v);
    }
    return p;
}

void DocherPotrivire::_schimbat() {
    const auto s = _setari();
    const Param p = _param();
    s->setValue(QStringLiteral("potrivire/mod"), p.mod);
    s->setValue(QStringLiteral("potrivire/toleranta"), p.tol);
    // The angle comes from the field and not from p.unghi, which is not filled in while corners
    // are unchecked. A hidden angle of 40 is thus still remembered.
    s->setValue(QStringLiteral("potrivire/unghi"), unghi->value());
    s->setValue(QStringLiteral("potrivire/colturi"),
                colturi->isChecked() ? QStringLiteral("true") : QStringLiteral("false"));
    s->setValue(QStringLiteral("potrivire/inlocuieste"),
                p.inlocuieste ? QStringLiteral("true") : QStringLiteral("false"));
    _reface();
}

void DocherPotrivire::_reface() {
    // Every signal on the page ends up here, so this test is what keeps the fit from running while
    // the preview is off.
    if (!previz->isChecked()) return;
    const Param p = _param();
    // The last argument is true here and false in aplica; the fit is otherwise called with the
    // same values.
    const editor::Potrivire r =
        ed->potriveste_curbe(p.mod, p.tol, p.unghi, p.inlocuieste, p.noduri_alese, true);
    pl->previz_potrivire = r.contururi;
    // No contours means there was nothing to fit, so a hint replaces the counts. With 40 points
    // before and 6 after, the text reads "Of 40 points, 6 remain."
    rezultat->setText(r.contururi.empty()
                          ? limbi::tr("Select the shapes to fit.")
                          : limbi::tr("Of {inainte} points, {dupa} remain.",
                                      {{"inainte", r.inainte}, {"dupa", r.dupa}}));
    pl->update();
}

void DocherPotrivire::_previz(bool da) {
    // The button is already checked when toggled arrives, so the test at the top of _reface lets
    // this call through.
    if (da) return _reface();
    pl->previz_potrivire.clear();
    rezultat->setText(QString());
    pl->update();
}

void DocherPotrivire::aplica() {
    // The parameters are read first, because the chosen points they include are cleared below.
    const Param p = _param();
    ed->potriveste_curbe(p.mod, p.tol, p.unghi, p.inlocuieste, p.noduri_alese, false);
    pl->seteaza_noduri_alese({});
    // If the preview was on, this runs _previz(false), which clears its contours and the result
    // text; if it was off, no signal is sent.
    previz->setChecked(false);
}

// Unchecking the button goes through _previz(false), so the contours leave the canvas with the
// page, and the preview is off when the page is shown again.
void DocherPotrivire::hideEvent(QHideEvent* ev) {
    // Only a preview that is on touches the canvas, which may be going.
    if (previz->isChecked()) previz->setChecked(false);
    _Docher::hideEvent(ev);
}

} // namespace andocari
