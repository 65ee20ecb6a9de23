#pragma once

// The panels of the main window: properties of the selection, layers, the
// list of shapes and the variables. Each keeps itself in step with the
// editor; the window only places them.

#include <QGroupBox>
#include <QScrollArea>
#include <QWidget>

namespace editor {
class Editor;
}
namespace plansa {
class Plansa;
}

namespace panouri {

// The first page of the panel bar.
class PanouProprietati : public QScrollArea {
    Q_OBJECT

public:
    PanouProprietati(editor::Editor& ed, plansa::Plansa& plansa);

    editor::Editor* ed;
    plansa::Plansa* pl;
};

// The layers table. A group box whose own title the window clears, since
// its dock carries the title.
class PanouLayere : public QGroupBox {
    Q_OBJECT

public:
    explicit PanouLayere(editor::Editor& ed);

    editor::Editor* ed;
};

// The list of shapes, kept in step with the selection.
class PanouObiecte : public QWidget {
    Q_OBJECT

public:
    explicit PanouObiecte(editor::Editor& ed);

    editor::Editor* ed;
};

// The variables table; a group box as the layers panel.
class PanouVariabile : public QGroupBox {
    Q_OBJECT

public:
    explicit PanouVariabile(editor::Editor& ed);

    editor::Editor* ed;
};

} // namespace panouri
