#pragma once

// The step card of a guided example, floating over the canvas in its
// bottom-left corner: the example's title, the step and its progress, the
// instruction, a hint and "Show me" on request. It checks the step's
// condition every VERIFICARE_MS and moves on by itself TRECERE_MS after it
// holds; steps without a condition are confirmed by the user. It never
// changes the drawing.

#include "start/exemple.h"

#include <QFrame>
#include <QTimer>
#include <optional>

class QLabel;
class QProgressBar;
class QPushButton;
class QToolButton;

namespace ghid {

// The card's distance from the canvas's left and bottom edges, in pixels.
inline constexpr int MARGINE = 16;
inline constexpr int LATIME = 380;
inline constexpr int VERIFICARE_MS = 400;
inline constexpr int TRECERE_MS = 1100;

class Ghid : public QFrame {
    Q_OBJECT

public:
    // Made over the window's canvas; hidden until started.
    explicit Ghid(exemple::Gazda& app);

    // Starts guiding the example from its first step, replacing a guide
    // that runs.
    void porneste(const exemple::Exemplu& ex);
    // Stops guiding and hides the card; the drawing stays.
    void inchide();
    bool activ() const { return ex.has_value(); }

    exemple::Gazda& app;
    std::optional<exemple::Exemplu> ex;
    int pas = 0;
    bool _facut = false;
    // The poll and the pause before moving on; tests shorten them.
    int verificare_ms = VERIFICARE_MS;
    int trecere_ms = TRECERE_MS;

    QLabel* eticheta = nullptr;
    QLabel* titlu = nullptr;
    QToolButton* b_inchide = nullptr;
    QProgressBar* bara = nullptr;
    QLabel* cat = nullptr;
    QLabel* text = nullptr;
    QLabel* indiciu = nullptr;
    QLabel* facut = nullptr;
    QPushButton* b_indiciu = nullptr;
    QPushButton* b_arata = nullptr;
    QPushButton* b_inapoi = nullptr;
    QPushButton* b_inainte = nullptr;
    QPushButton* b_alte = nullptr;
    QTimer ceas;

    // Goes to step k, limited to 0 .. the number of steps (finished).
    void _du(int k);
    void _inainte();
    // One poll of the current step's condition.
    void _verifica();
    // "Show me": the panel page, the dock, the tool, then the action.
    void _arata();
    // Fits the height to the contents and sits in the canvas's corner.
    void _aseaza();

Q_SIGNALS:
    // "Other examples" was pressed; the card has closed itself.
    void alte_exemple();

protected:
    bool eventFilter(QObject* obj, QEvent* ev) override;

private:
    // The current step, or an empty record when finished.
    exemple::Json _pasul() const;
};

} // namespace ghid
