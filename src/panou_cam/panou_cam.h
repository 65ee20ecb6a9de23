#pragma once

// The CAM user interface: the CAM page of the panel bar.

#include <QWidget>

namespace editor {
class Editor;
}
namespace plansa {
class Plansa;
}

namespace panou_cam {

class DocherCAM : public QWidget {
    Q_OBJECT

public:
    DocherCAM(editor::Editor& ed, plansa::Plansa& plansa);

    // Opens the 3D simulation of the job; nothing until that window exists.
    void _simulare();

    editor::Editor* ed;
    plansa::Plansa* pl;
};

} // namespace panou_cam
