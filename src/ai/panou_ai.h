#pragma once

// The drawing assistant's page of the panel bar.

#include <QWidget>

namespace editor {
class Editor;
}
namespace plansa {
class Plansa;
}

namespace panou_ai {

class DocherAI : public QWidget {
    Q_OBJECT

public:
    DocherAI(editor::Editor& ed, plansa::Plansa& plansa);

    editor::Editor* ed;
    plansa::Plansa* pl;
};

} // namespace panou_ai
