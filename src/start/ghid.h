#pragma once

// The step card of a guided example, floating over the canvas.

#include "start/exemple.h"

#include <QFrame>
#include <optional>

class QLabel;
class QMainWindow;

namespace ghid {

class Ghid : public QFrame {
    Q_OBJECT

public:
    // Made with the main window, over its canvas; hidden until started.
    explicit Ghid(QMainWindow* f);

    // Starts guiding the example: its title on the card, the card shown.
    void porneste(const exemple::Exemplu& ex);

    QMainWindow* f;
    std::optional<exemple::Exemplu> ex;
    QLabel* titlu = nullptr;

Q_SIGNALS:
    // The user asked for other examples.
    void alte_exemple();
};

} // namespace ghid
