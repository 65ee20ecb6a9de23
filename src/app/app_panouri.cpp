// The Layers, Objects and Variables docks and the Panels dock with the
// panel bar and its pages.

#include "app/app.h"

#include "andocari/andocari.h"
#include "comenzi/bara_panouri.h"
#include "icoane/icoane.h"
#include "limbi/limbi.h"
#include "panou_cam/panou_cam.h"
#include "panouri/panouri.h"
#include "plansa/plansa.h"

#include <QAction>
#include <QDockWidget>
#include <QGroupBox>
#include <QMenu>
#include <QPushButton>

namespace app {

// Runs after _meniuri, because it adds rows to meniu_vedere. The docks go into docuri, where
// _spune_erori finds "obiecte" and the destructor finds those it must delete before the editor
// goes.
void Fereastra::_panouri() {
    proprietati = new panouri::PanouProprietati(*ed, *plansa);
    docuri.clear();
    const struct {
        const char* cheie;
        QString titlu;
        QWidget* continut;
    } date[] = {
        {"layere", limbi::tr("Layers"), new panouri::PanouLayere(*ed)},
        {"obiecte", limbi::tr("Objects"), new panouri::PanouObiecte(*ed)},
        {"variabile", limbi::tr("Variables"), new panouri::PanouVariabile(*ed)},
    };
    // One key serves as object name, icon name and entry in docuri, so renaming it means changing
    // each lookup too.
    for (const auto& d : date) {
        const QString cheie = QString::fromLatin1(d.cheie);
        auto* dock = new QDockWidget(d.titlu, this);
        dock->setObjectName(cheie);
        // The dock shows the title; a group box would repeat it.
        if (auto* g = qobject_cast<QGroupBox*>(d.continut)) g->setTitle(QString());
        dock->setWidget(d.continut);
        dock->setFeatures(QDockWidget::DockWidgetClosable | QDockWidget::DockWidgetMovable |
                          QDockWidget::DockWidgetFloatable);
        addDockWidget(Qt::RightDockWidgetArea, dock);
        dock->setVisible(true);
        // Qt's own toggle action follows the dock, so its check mark stays right when the dock is
        // closed by its button.
        QAction* comuta = dock->toggleViewAction();
        comuta->setIcon(icoane::icoana(cheie));
        meniu_vedere->addAction(comuta);
        docuri.seteaza(cheie, dock);
    }

    panouri = new bara_panouri::BaraPanouri;
    panouri->adauga(QStringLiteral("proprietati"), limbi::tr("Properties"),
                    QStringLiteral("proprietati"), proprietati);
    meniu_vedere->addSeparator();
    for (const andocari::Docher& r : andocari::DOCHERE()) {
        // "nesting" gets "aur", "parametric_d" gets "argint", and the other pages pass a null
        // string.
        const QString metal = r.cheie == u"nesting"        ? QStringLiteral("aur")
                              : r.cheie == u"parametric_d" ? QStringLiteral("argint")
                                                           : QString();
        panouri->adauga(r.cheie, r.titlu, r.icon, r.clasa(*ed, *plansa), metal);
    }
    panouri->gata();

    auto* dock = new QDockWidget(limbi::tr("Panels"), this);
    dock->setObjectName(QStringLiteral("panouri"));
    // An empty widget in place of the title bar hides it, and the close button with it. The View
    // menu row added below is then the way to hide or show this dock.
    dock->setTitleBarWidget(new QWidget);
    dock->setWidget(panouri);
    dock->setFeatures(QDockWidget::DockWidgetClosable | QDockWidget::DockWidgetMovable);
    addDockWidget(Qt::RightDockWidgetArea, dock);
    // Layers is already in the right area; the split moves it below the Panels dock.
    splitDockWidget(dock, docuri.valoare(QStringLiteral("layere")), Qt::Vertical);
    docuri.seteaza(QStringLiteral("panouri"), dock);
    meniu_vedere->addAction(dock->toggleViewAction());

    QMenu* in_bara = meniu_vedere->addMenu(icoane::icoana(QStringLiteral("proprietati")),
                                           limbi::tr("Panels in Bar"));
    in_bara->setObjectName(QStringLiteral("fara_cautare"));
    // These are the bar's own actions, not copies, so a check mark changed in one place shows in
    // the other.
    for (const auto& [cheie, act] : panouri->actiuni)
        in_bara->addAction(act);
    QMenu* deschide = meniu_vedere->addMenu(icoane::icoana(QStringLiteral("proprietati")),
                                            limbi::tr("Open Panel"));
    for (const auto& [cheie, buton] : panouri->butoane) {
        QAction* act = deschide->addAction(buton->icon(), buton->text());
        // The key is copied into the lambda, which outlives the loop.
        connect(act, &QAction::triggered, this,
                [this, k = cheie] { pazeste([&] { _docher(k); }); });
    }

    QDockWidget* layere = docuri.valoare(QStringLiteral("layere"));
    QDockWidget* obiecte = docuri.valoare(QStringLiteral("obiecte"));
    // Chaining the two calls puts the three docks in one tab group, and raise() then brings Layers
    // to the front. The sizes come last, since they depend on this layout.
    tabifyDockWidget(layere, obiecte);
    tabifyDockWidget(obiecte, docuri.valoare(QStringLiteral("variabile")));
    layere->raise();
    resizeDocks({dock, layere}, {600, 220}, Qt::Vertical);
    resizeDocks({dock}, {420}, Qt::Horizontal);
}

// The dock is shown first, as the user may have closed it. For "potrivire" the preview is switched
// on too; if it is already on, setChecked changes nothing.
void Fereastra::_docher(const QString& cheie) {
    docuri.valoare(QStringLiteral("panouri"))->show();
    panouri->arata(cheie);
    if (cheie == u"potrivire") {
        auto* p = qobject_cast<andocari::DocherPotrivire*>(
            panouri->pagini.valoare(QStringLiteral("potrivire")));
        if (p && p->previz) p->previz->setChecked(true);
    }
}

void Fereastra::_simulare() {
    _docher(QStringLiteral("cam"));
    // With no "cam" page of this class the cast gives null, and only the switch of page happens.
    if (auto* p =
            qobject_cast<panou_cam::DocherCAM*>(panouri->pagini.valoare(QStringLiteral("cam"))))
        p->_simulare();
}

} // namespace app
