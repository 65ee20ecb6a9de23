// The property bars of the tools: dimension options, the preset shape and
// its count, the contour settings, and the node bar with Select All. The
// options live on the canvas; every widget is filled before it listens, so
// building a bar writes nothing back.

#include "app/app.h"

#include "andocari/andocari.h"
#include "comenzi/caseta_numar.h"
#include "editor/editor.h"
#include "geometrie/generatoare.h"
#include "geometrie/noduri.h"
#include "icoane/icoane.h"
#include "limbi/limbi.h"
#include "model/model.h"
#include "plansa/plansa.h"

#include <QAction>
#include <QActionGroup>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QToolBar>
#include <algorithm>
#include <memory>

namespace app {

namespace {

// A QSet iterates in no fixed order, so the indices are sorted before they go to the editor: {5,
// 0, 2} becomes 0, 2, 5. An empty set gives an empty list.
std::vector<int> sortate(const QSet<int>& s) {
    std::vector<int> r(s.cbegin(), s.cend());
    std::sort(r.begin(), r.end());
    return r;
}

// The way back from the editor's list to the canvas selection; order is lost and repeated indices
// fall together.
QSet<int> multime(const std::vector<int>& v) {
    return QSet<int>(v.cbegin(), v.cend());
}

} // namespace

// Each handler here captures what it needs by value, because it outlives this call. The inner
// `[&]` lambdas refer to the handler's own parameters, so they are valid only while `pazeste` is
// running.
void Fereastra::_bara_cota() {
    auto* grup = new QActionGroup(_bara_gen);
    grup->setExclusive(true);
    // The angle tool has no measuring mode: for it the group stays empty and the bar holds just
    // text size and decimals.
    if (plansa->unealta != u"unghi") {
        const std::pair<const char*, QString> moduri[] = {{"auto", limbi::tr("Auto")},
                                                          {"h", limbi::tr("Horizontal Dimension")},
                                                          {"v", limbi::tr("Vertical Dimension")},
                                                          {"a", limbi::tr("Parallel")}};
        // Matched to `moduri` by index. A new mode needs an entry in both arrays and a higher loop
        // bound below.
        const QString desc[] = {
            limbi::tr("Horizontal or vertical, depending on where you move the mouse."),
            limbi::tr("Measures only on X."), limbi::tr("Measures only on Y."),
            limbi::tr("Measures the distance between the points, parallel to them.")};
        for (int i = 0; i < 4; ++i) {
            const QString mod = QString::fromLatin1(moduri[i].first);
            auto* act = new QAction(moduri[i].second, _bara_gen);
            act->setCheckable(true);
            act->setChecked(plansa->cota_mod == mod);
            act->setToolTip(_sfat(moduri[i].second, std::nullopt, desc[i]));
            connect(act, &QAction::triggered, this,
                    [this, mod] { pazeste([&] { plansa->seteaza_cota_mod(mod); }); });
            grup->addAction(act);
            bp->addAction(act);
        }
    }
    bp->addSeparator();

    auto* ht = new comenzi::CasetaNumar;
    // The range comes before the value, so a stored height outside it is shown clamped, 0.2 as
    // 0.5. The canvas keeps its own number until the user edits the box.
    ht->setRange(0.5, 500);
    ht->setValue(plansa->cota_ht);
    ht->setSuffix(QStringLiteral(" mm"));
    ht->setPrefix(limbi::tr("text "));
    ht->setToolTip(_sfat(limbi::tr("Dimension Text Size"), std::nullopt,
                         limbi::tr("Height of the digits of new dimensions.")));
    connect(ht, &QDoubleSpinBox::valueChanged, this,
            [this](double v) { pazeste([&] { plansa->cota_ht = v; }); });
    bp->addWidget(ht);

    auto* zec = new QComboBox;
    // "auto" stays untranslated because the handler below compares the item text with that
    // literal. On the canvas it is stored as an empty string, and the other entries as their
    // digits.
    zec->addItems({QStringLiteral("auto"), QStringLiteral("0"), QStringLiteral("1"),
                   QStringLiteral("2"), QStringLiteral("3")});
    zec->setCurrentText(plansa->cota_zec.isEmpty() ? QStringLiteral("auto") : plansa->cota_zec);
    zec->setToolTip(_sfat(limbi::tr("Decimals"), std::nullopt,
                          limbi::tr("How many decimals the dimension shows (auto = as needed, max "
                                    "2).")));
    connect(zec, &QComboBox::currentTextChanged, this, [this](const QString& t) {
        pazeste([&] { plansa->cota_zec = t == u"auto" ? QString() : t; });
    });
    bp->addWidget(new QLabel(limbi::tr(" decimals ")));
    bp->addWidget(zec);
}

// One count box serves all the kinds. The canvas remembers a count per kind, and `alege` switches
// the box's prefix, minimum and value whenever the kind changes.
void Fereastra::_bara_forma() {
    struct Fel {
        // The key is at once the value stored in `forma_fel`, the icon name and the argument for
        // the label, so it must be the same in all three places.
        QString cheie;
        QString descriere;
        QString prefix;
        // Both the lowest count allowed and the count shown while the canvas has none stored for
        // this kind.
        int minim;
    };
    const std::vector<Fel> feluri = {
        {QStringLiteral("poligon"), limbi::tr("Regular polygon: sides, radius, corner rounding."),
         limbi::tr("sides "), 3},
        {QStringLiteral("stea"), limbi::tr("Star: points, outer and inner radius."),
         limbi::tr("points "), 2},
        {QStringLiteral("roata"),
         limbi::tr("Gear with involute teeth: teeth, module, pressure angle, hole. The radius "
                   "dragged with the mouse gives the module."),
         limbi::tr("teeth "), 6}};
    auto* grup = new QActionGroup(_bara_gen);
    grup->setExclusive(true);
    // Created ahead of the actions because `alege` captures the pointer; it joins the bar only
    // after them, which puts it to their right.
    auto* numar = new comenzi::CasetaIntreg;
    // The list is captured by copy: the click handlers keep this lambda after the function has
    // returned, when the local list is gone.
    const auto alege = [this, numar, feluri](const QString& fel) {
        // Set before anything else, since the count handler files its number under the current
        // kind. An unknown kind is stored too, but leaves the box as it was.
        plansa->forma_fel = fel;
        const auto it = std::find_if(feluri.cbegin(), feluri.cend(),
                                     [&](const Fel& x) { return x.cheie == fel; });
        if (it == feluri.cend()) return;
        // A raised minimum must not store the clamped count.
        const QSignalBlocker blocat(numar);
        numar->setPrefix(it->prefix);
        // Going from a star of 5 to a gear remembered at 24, the minimum of 6 lifts the shown 5 to
        // 6. Unblocked, that 6 would be filed under "roata" before the next line could read the
        // 24.
        numar->setMinimum(it->minim);
        numar->setValue(plansa->forma_numar.value(fel, it->minim));
    };
    for (const Fel& fel : feluri) {
        const QString eticheta = generatoare::eticheta(fel.cheie);
        auto* act = new QAction(icoane::icoana(fel.cheie), eticheta, _bara_gen);
        act->setCheckable(true);
        act->setChecked(plansa->forma_fel == fel.cheie);
        act->setToolTip(_sfat(eticheta, std::nullopt, fel.descriere));
        connect(act, &QAction::triggered, this,
                [this, alege, k = fel.cheie] { pazeste([&] { alege(k); }); });
        grup->addAction(act);
        bp->addAction(act);
    }
    bp->addSeparator();
    // The 2 is the lowest minimum in the list and only a start: `alege` puts the kind's own in its
    // place. The 500 holds for every kind, as `alege` leaves the maximum alone.
    numar->setRange(2, 500);
    numar->setToolTip(_sfat(limbi::tr("How many"), std::nullopt,
                            limbi::tr("Sides (polygon), points (star) or teeth (gear) for the next "
                                      "shape. After drawing it is changed in Properties.")));
    // The kind is read when the number changes, not when the bar is built, so one connection
    // serves all kinds.
    connect(numar, &QSpinBox::valueChanged, this,
            [this](int v) { pazeste([&] { plansa->forma_numar.insert(plansa->forma_fel, v); }); });
    bp->addWidget(numar);
    // Gives the box its first prefix, minimum and count. The handler is already connected, but the
    // blocker inside `alege` keeps it quiet.
    alege(plansa->forma_fel);
}

// An edit runs through `schimba`: the value goes to the canvas, then `contur_schimbat` is emitted,
// and `arata` refreshes the widgets from the canvas. The layer combo stands outside this circle.
void Fereastra::_bara_contur() {
    // Widgets appear in the bar in the order of these calls.
    const auto pune = [this](QWidget* w, const QString& titlu, const QString& text) {
        w->setToolTip(_sfat(titlu, std::nullopt, text));
        bp->addWidget(w);
    };
    auto* dir = new QComboBox;
    // Index 0 must stay "Outside": `arata` and the handler both translate between the index and
    // `contur_exterior` by position. The corners combo works the same way, with 0 for round.
    dir->addItems({limbi::tr("Outside"), limbi::tr("Inside")});
    pune(dir, limbi::tr("Outline Direction"),
         limbi::tr("The outline is made around the shape or inside it."));

    auto* dist = new comenzi::CasetaNumar;
    dist->setRange(0.01, 10000);
    dist->setDecimals(2);
    dist->setSuffix(QStringLiteral(" mm"));
    pune(dist, limbi::tr("Distance"),
         limbi::tr("Distance between the shape and the outline (and between steps)."));

    auto* pasi = new comenzi::CasetaIntreg;
    pasi->setRange(1, 100);
    pasi->setPrefix(limbi::tr("steps "));
    pune(pasi, limbi::tr("Steps"), limbi::tr("How many outlines, one after another."));

    auto* colturi = new QComboBox;
    colturi->addItems({limbi::tr("Round corners"), limbi::tr("Square corners")});
    pune(colturi, limbi::tr("Outline Corners"),
         limbi::tr("How the corners of the outline come out on the outside."));

    // The contour page edits the same values: both show them alike.
    const auto arata = [this, dir, dist, pasi, colturi] {
        // Without the blockers, setting a changed value here would run its handler, which emits
        // `contur_schimbat` and calls this lambda again.
        const QSignalBlocker b1(dir), b2(dist), b3(pasi), b4(colturi);
        dir->setCurrentIndex(plansa->contur_exterior ? 0 : 1);
        // The signal also comes back after the box's own edit. A box with the keyboard is left
        // alone, so that the text being typed is not rewritten under the cursor.
        if (!dist->hasFocus()) dist->setValue(plansa->contur_distanta);
        if (!pasi->hasFocus()) pasi->setValue(plansa->contur_pasi);
        colturi->setCurrentIndex(plansa->contur_rotund ? 0 : 1);
    };
    arata();
    // `dir` is the context object, so the connection ends when the combo is destroyed. With the
    // window as context, `arata` could still run on deleted widgets.
    connect(plansa, &plansa::Plansa::contur_schimbat, dir, arata);
    // The value is written before the signal goes out, because listeners such as `arata` read it
    // from the canvas.
    const auto schimba = [this](auto&& f) {
        pazeste([&] {
            f();
            Q_EMIT plansa->contur_schimbat();
        });
    };
    connect(dir, &QComboBox::currentIndexChanged, this,
            [this, schimba](int i) { schimba([&] { plansa->contur_exterior = i == 0; }); });
    connect(dist, &QDoubleSpinBox::valueChanged, this,
            [this, schimba](double v) { schimba([&] { plansa->contur_distanta = v; }); });
    connect(pasi, &QSpinBox::valueChanged, this,
            [this, schimba](int v) { schimba([&] { plansa->contur_pasi = v; }); });
    connect(colturi, &QComboBox::currentIndexChanged, this,
            [this, schimba](int i) { schimba([&] { plansa->contur_rotund = i == 0; }); });

    // Finds the first free name. With OFFSET and OFFSET2 already in the drawing, the loop stops at
    // OFFSET3. The name is only offered here; no layer is made yet.
    QString nou = QStringLiteral("OFFSET");
    for (int k = 2; ed->doc->layer(nou); ++k)
        nou = QStringLiteral("OFFSET") + QString::number(k);
    auto* layer = new QComboBox;
    // Each entry carries the bare layer name as data, apart from its translated label. An empty
    // name stands for the shape's own layer.
    layer->addItem(limbi::tr("On the shape's layer"), QString());
    for (const model::Layer& l : ed->doc->layere)
        layer->addItem(limbi::tr("On layer {name}", {{QStringLiteral("name"), l.nume}}), l.nume);
    layer->addItem(limbi::tr("On a new layer ({name})", {{QStringLiteral("name"), nou}}), nou);
    // An empty stored name matches the first entry. A name that no entry carries gives -1, which
    // the next line turns into index 0.
    const int i = layer->findData(plansa->contur_layer);
    layer->setCurrentIndex(std::max(i, 0));
    // Apply sends what the combo shows: a layer name no entry carries any
    // more is dropped rather than recreated behind the user's back.
    if (i < 0) plansa->contur_layer.clear();
    connect(layer, &QComboBox::currentIndexChanged, this, [this, layer](int j) {
        pazeste([&] { plansa->contur_layer = layer->itemData(j).toString(); });
    });
    pune(layer, limbi::tr("Result Layer"),
         limbi::tr("Where the outlines go. A separate layer = you can hide it, lock it or give it "
                   "its own CAM operation."));

    // Counted while the bar is built: label and enabled state hold only as long as the bar is
    // rebuilt when the selection changes.
    const qsizetype n = ed->selectie.size();
    auto* aplica =
        new QPushButton(icoane::icoana(QStringLiteral("contur")),
                        n > 0 ? limbi::tr("Apply to Selection ({n})", {{QStringLiteral("n"), n}})
                              : limbi::tr("Apply to Selection"));
    aplica->setEnabled(n > 0);
    connect(aplica, &QPushButton::clicked, this, [this] {
        pazeste([this] {
            const QString& l = plansa->contur_layer;
            // The settings are read from the canvas at the click, so changes made on the contour
            // page count as well. An empty layer name is passed as no layer.
            ed->contur(plansa->contur_distanta, plansa->contur_pasi, plansa->contur_exterior,
                       plansa->contur_rotund,
                       l.isEmpty() ? std::nullopt : std::optional<QString>(l));
        });
    });
    pune(
        aplica, limbi::tr("Apply"),
        limbi::tr("Makes the outline of the selected shapes (or click on a shape). All shapes of a "
                  "layer: right-click the layer > Select its shapes."));
}

void Fereastra::_bara_noduri(const model::FormaPtr& f) {
    const QSet<int> alese = plansa->noduri_alese();
    auto* et = new QLabel(alese.isEmpty()      ? limbi::tr("  No point selected  ")
                          : alese.size() == 1 ? limbi::tr("  1 point selected  ")
                                              : limbi::tr("  {n} points selected  ",
                                                          {{QStringLiteral("n"), alese.size()}}));
    et->setStyleSheet(QStringLiteral("color:#555"));
    et->setToolTip(_sfat(limbi::tr("Selected points"), std::nullopt,
                         limbi::tr("Click on a point; Shift+click adds / removes; drag a marquee "
                                   "around them; Ctrl+A = all. Double-click on the outline = new "
                                   "point.")));
    bp->addWidget(et);
    // Emptied before the new actions are made, so that `_stari_noduri` cannot reach actions left
    // from an earlier bar.
    _act_nod.clear();

    // Keys are a four-character prefix plus the kind. The corner point has an empty kind, so its
    // key is just "nod/".
    const DictOrdonat<QString, QString> descrieri = {
        {QStringLiteral("nod/"), limbi::tr("Bezier handles move each on its own (corner).")},
        {QStringLiteral("nod/neted"),
         limbi::tr("Handles stay in line: the curve passes smoothly through the point (different "
                   "lengths).")},
        {QStringLiteral("nod/simetric"), limbi::tr("Handles in line and of equal length.")},
        {QStringLiteral("seg/drept"),
         limbi::tr("The segment after the point becomes a straight line.")},
        {QStringLiteral("seg/arc"),
         limbi::tr("The segment after the point becomes a circular arc (bend it by dragging the "
                   "orange little circle in the middle).")},
        {QStringLiteral("seg/bezier"),
         limbi::tr("The segment after the point becomes a Bezier curve (drag the handles).")}};
    // The handlers keep the name, not the shape: `f` is a reference that need not outlive this
    // call.
    const QString nume = f->nume;
    const auto schimba = [this, nume](bool nod, const QString& fel) {
        const std::vector<int> noi =
            nod ? ed->seteaza_fel_nod(nume, sortate(plansa->noduri_alese()), fel)
                : ed->seteaza_segment(nume, sortate(plansa->noduri_alese()), fel);
        // The editor returns the indices to have selected after the change. They go to the canvas
        // first, because `_stari_noduri` reads the selection from there.
        plansa->seteaza_noduri_alese(multime(noi));
        // A click has already flipped the action's own mark. Recomputing puts it right, for
        // instance when the kind clicked was the one already in force.
        _stari_noduri();
    };
    for (const bool nod : {true, false}) {
        const auto& tabel = nod ? noduri::FELURI_NOD() : noduri::FELURI_SEGMENT();
        for (const auto& [fel, text] : tabel) {
            const QString cheie = (nod ? QStringLiteral("nod/") : QStringLiteral("seg/")) + fel;
            // The empty kind needs an icon name of its own, "nod_ascutit"; the others are built,
            // as "arc" gives "seg_arc".
            const QString icoana =
                nod ? (fel.isEmpty() ? QStringLiteral("nod_ascutit") : QStringLiteral("nod_") + fel)
                    : QStringLiteral("seg_") + fel;
            const QString titlu =
                nod ? limbi::tr("{fel} point", {{QStringLiteral("fel"), text.toLower()}})
                    : limbi::tr("Segment: {fel}", {{QStringLiteral("fel"), text.toLower()}});
            // These actions are in no exclusive group: points of mixed kinds must be able to leave
            // every mark off.
            auto* act = new QAction(icoane::icoana(icoana), text, _bara_gen);
            act->setCheckable(true);
            act->setToolTip(_sfat(titlu, std::nullopt, descrieri.valoare(cheie)));
            // Marks are set by `setChecked`; only a click runs the change.
            connect(act, &QAction::triggered, this,
                    [schimba, nod, k = fel] { pazeste([&] { schimba(nod, k); }); });
            bp->addAction(act);
            _act_nod.seteaza(cheie, act);
        }
        bp->addSeparator();
    }

    auto* regula = new andocari::RegulaColt(true);
    // Its lists would take every free pixel of the bar.
    regula->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    bp->addWidget(regula);
    auto* colt =
        new QPushButton(icoane::icoana(QStringLiteral("colturi")), limbi::tr("Apply Corner"));
    colt->setToolTip(_sfat(limbi::tr("Apply Corner"), std::nullopt,
                           limbi::tr("Corner rule on the selected points (no points selected: on "
                                     "all). The rule stays chosen next time; + saves it to the "
                                     "list.")));
    connect(colt, &QPushButton::clicked, this, [this, regula] {
        pazeste([&] {
            const auto [fel, raza] = regula->regula();
            regula->tine_minte();
            // Read at the click, so points chosen after the bar was built count. An empty
            // selection is passed as nullopt, not as an empty set, and means all points.
            const QSet<int> alese_acum = plansa->noduri_alese();
            ed->colturi(fel, raza, {true, true, true, true},
                        alese_acum.isEmpty() ? std::nullopt : std::optional<QSet<int>>(alese_acum));
        });
    });
    bp->addWidget(colt);
    bp->addSeparator();
    // Added only if the window has registered this action.
    if (QAction* pot = a.valoare(QStringLiteral("potrivire_d"))) bp->addAction(pot);
    // Must come after the loop, since it marks the actions collected in `_act_nod`.
    _stari_noduri();
}

// Sets the marks from the first selected shape and its chosen points. The guards cover a node bar
// not yet built, another tool in use, and an empty selection, where `first()` would have nothing
// to return.
void Fereastra::_stari_noduri() {
    if (_act_nod.size() == 0 || plansa->unealta != plansa::NODURI || ed->selectie.isEmpty()) return;
    const auto [nod, seg] = ed->fel_noduri(ed->selectie.first(), sortate(plansa->noduri_alese()));
    for (const auto& [cheie, act] : _act_nod) {
        const bool e_nod = cheie.startsWith(u"nod/");
        // Both prefixes are four characters long: "seg/arc" gives "arc" and "nod/" gives an empty
        // string.
        const QString fel = cheie.mid(4);
        const std::optional<QString>& comun = e_nod ? nod : seg;
        // No common kind and the empty kind are different things: nullopt clears every mark of its
        // group, while an empty string marks the corner point.
        act->setChecked(comun && *comun == fel);
    }
}

// In the node tool with a shape selected this takes all its points. With nothing selected it falls
// through and selects shapes, as in the other tools.
void Fereastra::_alege_tot() {
    if (plansa->unealta == plansa::NODURI && !ed->selectie.isEmpty()) {
        plansa->alege_toate_nodurile();
        return;
    }
    QStringList nume;
    for (const model::FormaPtr& f : plansa->forme_alegibile())
        nume << f->nume;
    // Replaces the selection by name with the shapes the canvas offers as selectable; if there are
    // none, the list passed is empty.
    ed->selecteaza(nume);
}

} // namespace app
