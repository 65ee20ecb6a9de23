// Every command and tool handed to the shortcut registry, where the user's
// own keys replace the built-in ones.

#include "app/app.h"

#include "comenzi/scurtaturi.h"
#include "limbi/limbi.h"
#include "plansa/plansa.h"

#include <QAction>
#include <QMenu>

namespace app {

void Fereastra::_scurtaturi() {
    scurtaturi = std::make_unique<scurtaturi::Scurtaturi>(setari, &_sfat);
    for (const auto& [cheie, act] : a) {
        // Canvas-only commands were added to the canvas when they were made.
        if (act->shortcutContext() != Qt::WidgetWithChildrenShortcut) addAction(act);
        scurtaturi->adauga(cheie, act->text(), act);
    }
    for (const auto& [cheie, act] : _unelte)
        scurtaturi->adauga(QStringLiteral("unealta_") + cheie, act->text(),
                           _taste_unelte.contine(cheie) ? _taste_unelte.valoare(cheie) : act);
    scurtaturi->aplica_salvate();
    meniu_unelte->addSeparator();
    QAction* dialog = meniu_unelte->addAction(limbi::tr("Keyboard Shortcuts..."));
    dialog->setToolTip(limbi::tr("See all shortcuts and change them; any function can get one."));
    connect(dialog, &QAction::triggered, this,
            [this] { pazeste([this] { arata_scurtaturile(); }); });
}

void Fereastra::arata_scurtaturile() {
    scurtaturi::DialogScurtaturi d(*scurtaturi, this);
    dialoguri.ruleaza(d);
}

} // namespace app
