// The parametric page: how each selected shape follows the closed shape it
// sits in, how new shapes are tied, and the list of linked shapes.

#include "andocari/andocari.h"

#include "editor/editor.h"
#include "limbi/limbi.h"
#include "model/model.h"
#include "plansa/plansa.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QShowEvent>
#include <QTimer>
#include <QTreeWidget>
#include <set>

namespace andocari {

namespace {

// The behaviour class of a mode pair: 0 stretches, 1 only moves, 2 unlinked.
int fel(const std::pair<QString, QString>& m) {
    // The result doubles as a button id: _reface compares it with the ids given to the three radio
    // buttons, so the numbers here and in the addButton calls must stay in step. A pair is
    // unlinked only when both axes are "liber", while one "intinde" is enough for 0: ("intinde",
    // "st") gives 0, ("st", "sus") gives 1.
    if (m.first == u"liber" && m.second == u"liber") return 2;
    if (m.first == u"intinde" || m.second == u"intinde") return 0;
    return 1;
}

} // namespace

// Edge choices for each axis, as pairs of stored value and shown text. "intinde" and "liber" are
// left out because the radio buttons set those on both axes at once. The table is built on the
// first call, so the texts keep the translation in force at that moment. "aproape" stands first on
// both axes, and _reface falls back to index 0 for values it can't find.
const std::map<QString, std::vector<std::pair<QString, QString>>>& DocherParametric::MODURI() {
    static const std::map<QString, std::vector<std::pair<QString, QString>>> t{
        {QStringLiteral("x"),
         {{QStringLiteral("aproape"), limbi::tr("nearest edge")},
          {QStringLiteral("st"), limbi::tr("left")},
          {QStringLiteral("dr"), limbi::tr("right")},
          {QStringLiteral("centru"), limbi::tr("centered")}}},
        {QStringLiteral("y"),
         {{QStringLiteral("aproape"), limbi::tr("nearest edge")},
          {QStringLiteral("jos"), limbi::tr("bottom")},
          {QStringLiteral("sus"), limbi::tr("top")},
          {QStringLiteral("centru"), limbi::tr("centered")}}},
    };
    return t;
}

// Pairs that match on both axes get one short phrase; the rest are put together from a width part
// and a height part. ("intinde", "jos") gives "width stretches, from the bottom", and ("st",
// "sus") gives "only moves: from the left, from the top".
QString DocherParametric::text_mod(const QString& mx, const QString& my) {
    if (mx == u"liber" && my == u"liber") return limbi::tr("unlinked");
    if (mx == u"intinde" && my == u"intinde") return limbi::tr("stretches");
    if (mx == u"centru" && my == u"centru") return limbi::tr("only moves: centered");
    const auto latime = [](const QString& m) {
        if (m == u"intinde") return limbi::tr("width stretches");
        if (m == u"st") return limbi::tr("from the left");
        if (m == u"dr") return limbi::tr("from the right");
        if (m == u"centru") return limbi::tr("centered on width");
        return limbi::tr("unlinked on width");
    };
    const auto inaltime = [](const QString& m) {
        if (m == u"intinde") return limbi::tr("height stretches");
        if (m == u"jos") return limbi::tr("from the bottom");
        if (m == u"sus") return limbi::tr("from the top");
        if (m == u"centru") return limbi::tr("centered on height");
        return limbi::tr("unlinked on height");
    };
    const QString r = latime(mx) + QStringLiteral(", ") + inaltime(my);
    // The prefix is true only if neither axis stretches, so one "intinde" is enough to drop it.
    if (mx != u"intinde" && my != u"intinde") return limbi::tr("only moves: ") + r;
    return r;
}

DocherParametric::DocherParametric(editor::Editor& ed_, plansa::Plansa& plansa)
    : _Docher(ed_, plansa), _timer(new QTimer(this)) {
    // Read before the radio buttons for new shapes are built, since their starting state is taken
    // from this flag.
    ed->forme_noi_pastreaza = _adevarat(_citeste(QStringLiteral("param_noi_pastreaza"), false));

    oprit = new QWidget;
    auto* lo = new QVBoxLayout(oprit);
    lo->setContentsMargins(0, 0, 0, 0);
    lo->addWidget(
        _info(limbi::tr("Parametric mode is off: shapes are not tied to the shape they sit in.")));
    lo->addWidget(
        _aplica(limbi::tr("Turn on parametric mode"), [this] { ed->seteaza_parametric(true); }));
    lay->addWidget(oprit);
    lay->addWidget(_info(limbi::tr(
        "When you change the shape they sit in (e.g. a wider / taller door), each linked shape "
        "either stretches with it or keeps its shape and only moves.")));

    auto* sel = new QGroupBox(limbi::tr("Selected shapes"));
    auto* ls = new QVBoxLayout(sel);
    ales = new QLabel;
    ales->setWordWrap(true);
    ls->addWidget(ales);
    grup = new QButtonGroup(this);
    // An exclusive group would not let its checked button be cleared, and _reface must be able to
    // show all three unchecked for an empty or mixed selection. The price is that a click does not
    // uncheck the other buttons; the _reface at the end of _ales_mod puts the marks right.
    grup->setExclusive(false);
    r_intinde = new QRadioButton(limbi::tr("Stretches with the shape it sits in"));
    r_intinde->setToolTip(
        limbi::tr("E.g. the door's milled panel: keeps the distances to all edges."));
    r_muta = new QRadioButton(limbi::tr("Keeps its shape, only moves"));
    r_muta->setToolTip(
        limbi::tr("E.g. hinge holes, the handle, the key: the size stays, it keeps "
                  "the distance to\nthe edge chosen below (or sits in the middle)."));
    r_liber = new QRadioButton(limbi::tr("Unlinked, stays in place"));
    r_liber->setToolTip(limbi::tr("Does not follow the shape it sits in."));
    grup->addButton(r_intinde, 0);
    grup->addButton(r_muta, 1);
    grup->addButton(r_liber, 2);
    for (QRadioButton* r : {r_intinde, r_muta, r_liber})
        ls->addWidget(r);
    auto* form = new QFormLayout;
    form->setContentsMargins(22, 0, 0, 0);
    for (const auto& [axa, eticheta] :
         {std::pair{QStringLiteral("x"), limbi::tr("Along width, from")},
          std::pair{QStringLiteral("y"), limbi::tr("Along height, from")}}) {
        auto* c = new QComboBox;
        for (const auto& [valoare, text] : MODURI().at(axa))
            c->addItem(text, valoare);
        c->setToolTip(limbi::tr("The distance to this edge stays the same. Nearest edge = it picks "
                                "one itself, for each shape (centered if it sits in the middle)."));
        // activated comes only from a user's choice, so the setCurrentIndex calls in _reface do
        // not write modes back. Passing 1 means that picking an edge also turns a stretched or
        // unlinked shape into one that only moves.
        connect(c, &QComboBox::activated, this, [this] { _ales_mod(1); });
        cb[axa] = c;
        form->addRow(eticheta, c);
    }
    ls->addLayout(form);
    lay->addWidget(sel);

    auto* noi = new QGroupBox(limbi::tr("New / imported shapes"));
    auto* ln = new QVBoxLayout(noi);
    noi_intinde = new QRadioButton(limbi::tr("Stretch with the shape they sit in"));
    noi_pastreaza = new QRadioButton(limbi::tr("Keeps its shape, only moves"));
    noi_pastreaza->setToolTip(
        limbi::tr("They keep the distance to the nearest edge (or sit in the middle)."));
    ln->addWidget(noi_intinde);
    ln->addWidget(noi_pastreaza);
    (ed->forme_noi_pastreaza ? noi_pastreaza : noi_intinde)->setChecked(true);
    lay->addWidget(noi);

    lay->addWidget(new QLabel(limbi::tr("Linked shapes (click = select):")));
    lista = new QTreeWidget;
    lista->setHeaderLabels({limbi::tr("Shape"), limbi::tr("Behavior")});
    lista->setRootIsDecorated(false);
    lista->setSelectionMode(QAbstractItemView::ExtendedSelection);
    lay->addWidget(lista, 1);

    // idClicked is likewise not sent by setChecked, so _reface can update the marks without
    // starting an edit.
    connect(grup, &QButtonGroup::idClicked, this, [this](int i) { _ales_mod(i); });
    // Connected after the starting setChecked, so opening the page does not write the setting
    // again. One button is enough: its toggled signal fires both when it is checked and when it is
    // cleared.
    connect(noi_pastreaza, &QRadioButton::toggled, this, [this](bool da) { _noi(da); });
    connect(lista, &QTreeWidget::itemSelectionChanged, this, [this] { _din_lista(); });
    // Each start restarts the single-shot timer, so a burst of signals ends in one rebuild. Three
    // changes within 100 ms give one _reface, 150 ms after the last. The newest call also sets the
    // delay, which is shorter for a selection change.
    _timer->setSingleShot(true);
    connect(_timer, &QTimer::timeout, this, [this] { _reface(); });
    connect(ed, &editor::Editor::schimbat, this, [this] { _timer->start(150); });
    connect(ed, &editor::Editor::selectie_schimbata, this, [this] { _timer->start(50); });
    _reface();
}

// _reface does nothing while the page is hidden, so changes made in that time are picked up here.
// Qt already reports the widget as visible when this event arrives.
void DocherParametric::showEvent(QShowEvent* ev) {
    _Docher::showEvent(ev);
    _reface();
}

// Rebuilds the page from the editor's state and changes nothing in the document. _ales_mod calls
// it directly; editor signals reach it through the timer.
void DocherParametric::_reface() {
    if (!isVisible()) return;
    oprit->setVisible(!ed->doc->parametric);
    QStringList alese;
    // Names in the selection that the document can't find are dropped, so the modes below are
    // asked only for shapes that exist.
    for (const QString& n : ed->selectie)
        if (ed->doc->forma(n)) alese.append(n);
    std::vector<std::pair<QString, QString>> moduri;
    std::set<int> feluri;
    for (const QString& n : alese) {
        moduri.push_back(ed->mod_parametric(n));
        feluri.insert(fel(moduri.back()));
    }
    for (QAbstractButton* b : grup->buttons()) {
        b->setEnabled(!alese.isEmpty());
        // A button is checked only when all selected shapes share one class. One stretched and one
        // moving shape give {0, 1}, so none is checked. The size test comes first because an empty
        // set has no first element to read.
        b->setChecked(feluri.size() == 1 && grup->id(b) == *feluri.begin());
    }
    for (const auto& [axa, c] : cb) {
        std::set<QString> m;
        for (const auto& p : moduri)
            m.insert(axa == u"x" ? p.first : p.second);
        // An axis on which the shapes differ shows "aproape", as does an empty selection.
        const QString v = m.size() == 1 ? *m.begin() : QStringLiteral("aproape");
        // findData returns -1 for "intinde" and "liber", which have no entry, and the box then
        // shows index 0. "sus" on the y axis gives index 2.
        const int i = c->findData(v);
        c->setCurrentIndex(i < 0 ? 0 : i);
        c->setEnabled(!alese.isEmpty());
    }
    if (alese.isEmpty()) {
        ales->setText(limbi::tr("Select one or more shapes in the drawing or in the list below."));
    } else if (alese.size() == 1) {
        ales->setText(
            limbi::tr("{nume}: {mod}.", {{"nume", alese.front()},
                                         {"mod", text_mod(moduri[0].first, moduri[0].second)}}));
    } else {
        // Shapes with the same description are counted together: two stretched and one unlinked
        // give the parts "2 stretches" and "1 unlinked".
        DictOrdonat<QString, int> numar;
        for (const auto& p : moduri)
            ++numar[text_mod(p.first, p.second)];
        QStringList parti;
        for (const auto& [text, n] : numar)
            parti.append(QString::number(n) + u' ' + text);
        ales->setText(
            limbi::tr("{n} shapes: {lista}.", {{"n", static_cast<long long>(alese.size())},
                                               {"lista", parti.join(QStringLiteral("; "))}}));
    }
    const QSet<QString> in_sel(alese.begin(), alese.end());
    // Clearing and reselecting rows would otherwise emit itemSelectionChanged, and _din_lista
    // would push a half-built selection into the editor. The block lasts until the function
    // returns.
    const QSignalBlocker blocat(lista);
    lista->clear();
    for (const model::FormaPtr& f : ed->doc->forme) {
        // A shape with empty cote gets no row, though it still counts in the summary above when
        // selected.
        if (f->cote.empty()) continue;
        const auto [mx, my] = ed->mod_parametric(f->nume);
        // The tree owns the item through its parent argument. Column 0 must hold the plain name,
        // because _din_lista reads it back to select the shape.
        auto* r = new QTreeWidgetItem(lista, {f->nume, text_mod(mx, my)});
        r->setSelected(in_sel.contains(f->nume));
    }
    lista->resizeColumnToContents(0);
}

// Takes the same ids as the radio buttons. For 1, both boxes are read, so changing one axis writes
// the value shown for the other axis too, to the whole selection.
void DocherParametric::_ales_mod(int i) {
    const QStringList sel = ed->selectie;
    if (sel.isEmpty()) return;
    std::pair<QString, QString> m;
    if (i == 0)
        m = {QStringLiteral("intinde"), QStringLiteral("intinde")};
    else if (i == 1)
        m = {cb.at(QStringLiteral("x"))->currentData().toString(),
             cb.at(QStringLiteral("y"))->currentData().toString()};
    else
        m = {QStringLiteral("liber"), QStringLiteral("liber")};
    // The text returned by the editor is passed on through its own mesaj signal.
    Q_EMIT ed->mesaj(ed->seteaza_mod_parametric(sel, m.first, m.second));
    pl->update();
    _reface();
}

void DocherParametric::_noi(bool da) {
    ed->forme_noi_pastreaza = da;
    // Stored as text; the constructor turns it back into a flag with _adevarat.
    _setari()->setValue(QStringLiteral("param_noi_pastreaza"), da ? "true" : "false");
}

void DocherParametric::_din_lista() {
    QStringList nume;
    for (const QTreeWidgetItem* r : lista->selectedItems())
        nume.append(r->text(0));
    // Clearing the list's selection leaves the editor's selection as it was.
    if (nume.isEmpty()) return;
    ed->selecteaza(nume);
    pl->update();
}

} // namespace andocari
