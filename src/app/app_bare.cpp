// The standard toolbar, switchboard of the canvas's snapping and grid
// settings, and the tools toolbar with the tool keys.

#include "app/app.h"

#include "comenzi/caseta_numar.h"
#include "comenzi/comenzi.h"
#include "editor/editor.h"
#include "icoane/icoane.h"
#include "limbi/limbi.h"
#include "limbi/tema.h"
#include "model/model.h"
#include "plansa/plansa.h"

#include <QAction>
#include <QActionGroup>
#include <QDoubleSpinBox>
#include <QMenu>
#include <QToolBar>
#include <QToolButton>
#include <algorithm>

namespace app {

// Builds the two toolbars on top of the command registry and ties their switches to the canvas,
// the editor and the stored settings. Each switch of the standard bar that is kept in the settings
// is restored first, copied into the canvas, and only then connected, so starting up writes
// nothing back. The tools bar makes one action per canvas tool and lets some tool keys align
// instead, through _tasta_unealta. The registry and the View and Tools menus have to exist before
// these methods run.
void Fereastra::_bara_standard() {
    QToolBar* bara = addToolBar(limbi::tr("Standard"));
    bara->setObjectName(QStringLiteral("standard"));
    bara->setMovable(false);
    for (const char* k : {"nou", "deschide", "salveaza", "", "importa", "exporta_ales", "",
                          "anuleaza", "reface", "", "tot"}) {
        // An empty string in the list stands for a separator; the others are registry keys.
        if (*k)
            bara->addAction(a.valoare(QString::fromLatin1(k)));
        else
            bara->addSeparator();
    }
    bara->addSeparator();

    // The drawing's parametric mode: the document holds the flag, the toggle
    // follows it after every change and calls the editor only on a real change.
    auto* parametric =
        new QAction(icoane::icoana(QStringLiteral("variabile")), limbi::tr("Parametric"), this);
    parametric->setCheckable(true);
    parametric->setToolTip(_sfat(
        limbi::tr("Parametric"), std::nullopt,
        limbi::tr("On: the drawing has L x H, and new / imported shapes attach themselves to the "
                  "shape around them (they follow it when you change it). Off: you draw freely. "
                  "Drawings made with formulas open with it on.")));
    // Both directions compare before they act, and that ends the loop: a click sets the document's
    // flag, and when schimbat arrives the button already matches it. ed->doc is read anew each
    // time, so the slots follow whichever document is current.
    connect(parametric, &QAction::toggled, this, [this](bool x) {
        pazeste([&] {
            if (x != ed->doc->parametric) ed->seteaza_parametric(x);
        });
    });
    connect(ed.get(), &editor::Editor::schimbat, this, [this, parametric] {
        pazeste([&] {
            if (parametric->isChecked() != ed->doc->parametric)
                parametric->setChecked(ed->doc->parametric);
        });
    });
    a.seteaza(QStringLiteral("parametric"), parametric);
    bara->addAction(parametric);
    // widgetForAction finds the button that the toolbar made for the action, so it has to come
    // after addAction.
    if (auto* b = qobject_cast<QToolButton*>(bara->widgetForAction(parametric))) {
        b->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        b->setStyleSheet(tema::stil_metal_buton(QStringLiteral("argint")));
    }
    bara->addSeparator();

    // Snapping: the button switches it, its menu chooses the kinds.
    auto* prindere = new QToolButton;
    prindere->setIcon(icoane::icoana(QStringLiteral("prindere")));
    prindere->setText(limbi::tr("Snap"));
    prindere->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    prindere->setCheckable(true);
    prindere->setPopupMode(QToolButton::MenuButtonPopup);
    prindere->setToolTip(
        _sfat(limbi::tr("Snap"), std::nullopt,
              limbi::tr("The mouse snaps to the shapes' points. Arrow = you choose "
                        "which points and whether what you draw stays attached "
                        "to them.")));
    auto* meniu = new QMenu(prindere);
    meniu->setToolTipsVisible(true);
    const QVariant stocate = setari.value(QStringLiteral("prinderi"));
    QSet<QString> dorite;
    // The setting is a comma-separated list of kinds. If it is missing, empty or not a string, all
    // kinds are switched on.
    if (stocate.typeId() == QMetaType::QString && !stocate.toString().isEmpty()) {
        for (const QString& k : stocate.toString().split(u','))
            dorite.insert(k);
    } else {
        for (const auto& [k, eticheta] : plansa::PRINDERI())
            dorite.insert(k);
    }
    // Going through PRINDERI rather than the stored names drops any name that is not a known kind.
    plansa->prinderi.clear();
    for (const auto& [k, eticheta] : plansa::PRINDERI())
        if (dorite.contains(k)) plansa->prinderi.insert(k);
    _prinderi.clear();
    // One slot serves all the kinds: it rebuilds the whole set from the menu instead of adding or
    // removing a single entry, so the canvas and the setting come from the same pass.
    const auto schimba = [this] {
        pazeste([this] {
            QStringList active;
            plansa->prinderi.clear();
            for (const auto& [k, act] : _prinderi)
                if (act->isChecked()) {
                    plansa->prinderi.insert(k);
                    active << k;
                }
            // Sorted, so the stored text does not depend on the order of the menu.
            active.sort();
            setari.setValue(QStringLiteral("prinderi"), active.join(u','));
        });
    };
    for (const auto& [k, eticheta] : plansa::PRINDERI()) {
        QAction* act = meniu->addAction(eticheta);
        act->setCheckable(true);
        // Set before connecting: a toggle now would run schimba while _prinderi is only partly
        // filled, and the shortened list would be stored.
        act->setChecked(plansa->prinderi.contains(k));
        connect(act, &QAction::toggled, this, schimba);
        _prinderi.seteaza(k, act);
    }
    meniu->addSeparator();
    QAction* leaga = meniu->addAction(limbi::tr("Attach to Snapped Point"));
    leaga->setCheckable(true);
    leaga->setToolTip(limbi::tr("Checked: what you draw on a point of another shape stays attached "
                                "to it (formulas) and follows it when the shape changes."));
    leaga->setChecked(setari.value(QStringLiteral("leaga"), QStringLiteral("0")).toString() ==
                      u"1");
    // Copied by hand, because the slot below is not connected yet when the box gets its state.
    plansa->leaga = leaga->isChecked();
    connect(leaga, &QAction::toggled, this, [this](bool x) {
        pazeste([&] {
            plansa->leaga = x;
            setari.setValue(QStringLiteral("leaga"), x ? QStringLiteral("1") : QStringLiteral("0"));
        });
    });
    prindere->setMenu(meniu);
    // Snapping shows as on at each start, as this switch is not stored. It is connected
    // afterwards, so plansa->prindere keeps its own initial value until the first click.
    prindere->setChecked(true);
    connect(prindere, &QToolButton::toggled, this,
            [this](bool x) { pazeste([&] { plansa->prindere = x; }); });
    bara->addWidget(prindere);

    // The grid: a fixed F9 that is no command of the registry.
    _grila = new QAction(icoane::icoana(QStringLiteral("grila")), limbi::tr("Show Grid"), this);
    _grila->setCheckable(true);
    _grila->setShortcut(QKeySequence(QStringLiteral("F9")));
    _grila->setToolTip(_sfat(limbi::tr("Show Grid"), QStringLiteral("F9"),
                             limbi::tr("Hide / show the grid lines. Grid snapping follows the step "
                                       "next to it (0 = none).")));
    _grila->setChecked(
        setari.value(QStringLiteral("arata_grila"), QStringLiteral("1")).toString() == u"1");
    plansa->arata_grila = _grila->isChecked();
    connect(_grila, &QAction::toggled, this, [this](bool x) {
        pazeste([&] {
            plansa->arata_grila = x;
            setari.setValue(QStringLiteral("arata_grila"),
                            x ? QStringLiteral("1") : QStringLiteral("0"));
            // Setting the member alone does not redraw the canvas.
            plansa->update();
        });
    });
    bara->addAction(_grila);
    meniu_vedere->addAction(_grila);

    auto* pas = new comenzi::CasetaNumar;
    // The range goes in before the value, because setValue clamps to the range in force: under
    // Qt's default maximum of 99.99 a step of 250 would be cut.
    pas->setRange(0, 1000);
    pas->setDecimals(1);
    pas->setSuffix(QStringLiteral(" mm"));
    pas->setPrefix(limbi::tr("grid "));
    // 0 turns the grid off: the box says so rather than "0.0 mm".
    pas->setSpecialValueText(limbi::tr("no grid"));
    bool ok = false;
    // Read through text, so a stored number and a stored string both work. Text that is no number
    // leaves ok false and the canvas keeps its own step.
    const double stocat =
        setari.value(QStringLiteral("grila"), plansa->grila).toString().toDouble(&ok);
    if (ok) plansa->grila = stocat;
    pas->setValue(plansa->grila);
    pas->setToolTip(
        _sfat(limbi::tr("Grid"), std::nullopt, limbi::tr("Grid snapping step (0 = no grid).")));
    connect(pas, &QDoubleSpinBox::valueChanged, this, [this](double v) {
        pazeste([&] {
            plansa->grila = v;
            setari.setValue(QStringLiteral("grila"), v);
        });
    });
    bara->addWidget(pas);
}

void Fereastra::_bara_unelte() {
    QToolBar* bara = new QToolBar(limbi::tr("Tools"), this);
    bara->setObjectName(QStringLiteral("unelte"));
    bara->setMovable(false);
    bara->setOrientation(Qt::Vertical);
    bara->setIconSize(QSize(26, 26));
    addToolBar(Qt::LeftToolBarArea, bara);
    // An action group is exclusive by default, so checking one tool unchecks the previous one.
    auto* grup = new QActionGroup(this);
    _unelte.clear();
    _taste_unelte.clear();
    for (const auto& [cheie, u] : plansa::UNELTE()) {
        QAction* act = _a(
            cheie, u.eticheta, plansa::AJUTOR_UNELTE().valoare(cheie),
            [this, k = cheie] {
                plansa->seteaza_unealta(k);
                // A tool button takes no focus: the keys come back from a field.
                plansa->setFocus(Qt::OtherFocusReason);
            },
            u.scurtatura, true);
        act->setCheckable(true);
        grup->addAction(act);
        bara->addAction(act);
        meniu_unelte->addAction(act);
        _unelte.seteaza(cheie, act);
        // The shortcut has to leave the button's action first: with the same key on two actions in
        // the canvas, Qt would report it as ambiguous and trigger neither.
        if (ALINIERE_PE_UNEALTA.contine(cheie)) {
            // The key may align instead of choosing the tool: it moves to a
            // hidden action of its own, and the button keeps choosing the tool.
            // The menu and the search show that action's key.
            act->setShortcut(QKeySequence());
            auto* tasta = new QAction(this);
            comenzi::tasta_in(act, tasta);
            tasta->setShortcut(QKeySequence(u.scurtatura));
            tasta->setShortcutContext(Qt::WidgetWithChildrenShortcut);
            connect(tasta, &QAction::triggered, this,
                    [this, k = cheie] { pazeste([&] { _tasta_unealta(k); }); });
            plansa->addAction(tasta);
            _taste_unelte.seteaza(cheie, tasta);
            // The alignment the key performs shows it too, in the Arrange menu
            // as in the search.
            if (QAction* al = a.valoare(QStringLiteral("al_") + ALINIERE_PE_UNEALTA.valoare(cheie)))
                comenzi::tasta_in(al, tasta);
        }
        if (cheie == u"noduri" || cheie == u"text" || cheie == u"unghi") bara->addSeparator();
    }
    // setChecked emits toggled but not triggered, so this only marks the button and does not call
    // seteaza_unealta.
    _unelte.valoare(plansa::SELECTIE)->setChecked(true);
    // These two rows have no key in the registry, so their tooltips were built without one. L and
    // C are added here, with the description taken back from the status tip; the other four
    // alignments carry their own keys.
    for (const auto& [cod, tasta] : {std::pair{QStringLiteral("al_st"), QStringLiteral("L")},
                                     {QStringLiteral("al_cx"), QStringLiteral("C")}}) {
        QAction* act = a.valoare(cod);
        act->setToolTip(_sfat(act->text(), tasta, act->statusTip()));
    }
    // Keeps the buttons right when the tool changes by other means than a click. Marking the
    // action does not trigger it, so the signal does not loop back, and a tool without a button is
    // ignored.
    connect(plansa, &plansa::Plansa::unealta_schimbata, this, [this](const QString& k) {
        pazeste([&] {
            if (QAction* act = _unelte.valoare(k)) act->setChecked(true);
        });
    });
}

void Fereastra::_tasta_unealta(const QString& cod) {
    // Aligning needs a shape to align and one to align to, hence at least two. With the selection
    // tool and two shapes selected, a tool mapped to "st" triggers "al_st"; with one shape, the
    // same key chooses the tool.
    if (plansa->unealta == plansa::SELECTIE && ed->selectie.size() >= 2) {
        // The same command as the registry's alignment entry of that mode.
        a.valoare(QStringLiteral("al_") + ALINIERE_PE_UNEALTA.valoare(cod))->trigger();
        return;
    }
    // No setFocus here, unlike the button's handler: this key fires only when the focus is already
    // in the canvas.
    plansa->seteaza_unealta(cod);
}

} // namespace app
