#pragma once

// What the guided examples use of the main window, which lies above this
// library: its editor and canvas, its docks and panel bar, its actions and
// the command that shows a panel page.

#include <QString>

class QAction;
class QDockWidget;

namespace bara_panouri {
class BaraPanouri;
}
namespace editor {
class Editor;
}
namespace plansa {
class Plansa;
}

namespace exemple {

class Gazda {
public:
    virtual ~Gazda() = default;
    virtual editor::Editor& editor_ghid() = 0;
    virtual plansa::Plansa* plansa_ghid() = 0;
    // The dock of that key ("layere", "obiecte", "variabile", "panouri"),
    // nullptr when the window has none.
    virtual QDockWidget* doc_ghid(const QString& cheie) = 0;
    virtual bara_panouri::BaraPanouri* panouri_ghid() = 0;
    // The action of that key of the registry, nullptr when it has none.
    virtual QAction* actiune_ghid(const QString& cheie) = 0;
    // Shows the Panels dock and the panel page of that key.
    virtual void docher_ghid(const QString& cheie) = 0;
};

} // namespace exemple
