#pragma once

// The start screen: an overlay over the canvas with New, Open and Import,
// the guided examples and the recent drawings. It only reports the user's
// choice; the main window acts on it.

#include "start/exemple.h"

#include <QImage>
#include <QPixmap>
#include <QSize>
#include <QString>
#include <QWidget>
#include <optional>

class QCheckBox;
class QLabel;
class QListWidget;
class QListWidgetItem;

namespace ecran_start {

// Picture size of an example card.
inline constexpr QSize MINI_EXEMPLU{180, 120};
inline const QString CHEIE_ARATA = QStringLiteral("start/arata");

// Whether the start screen shows at start-up ("true" unless set otherwise).
bool arata_la_pornire();

// The picture of an example card: `img` scaled over it and the progress mark.
QPixmap _cartela(const exemple::Exemplu& ex, const std::optional<QImage>& img = std::nullopt);
// The placeholder of a recent drawing: its suffix on white.
QPixmap _gol(const QString& cale);

class EcranStart : public QWidget {
    Q_OBJECT

public:
    explicit EcranStart(QWidget* parent);

    // Refills the lists, covers the parent, shows itself and takes the focus.
    void arata();
    void reface();
    void _exemple();
    void _ales(QListWidgetItem* it);
    bool eventFilter(QObject* obj, QEvent* ev) override;

    QCheckBox* la_pornire = nullptr;
    QListWidget* ex = nullptr;
    QListWidget* zona = nullptr;
    QLabel* gol = nullptr;

Q_SIGNALS:
    void nou();
    void deschide();
    void importa();
    void deschide_cale(const QString& cale);
    void exemplu(const QString& id);

protected:
    void keyPressEvent(QKeyEvent* ev) override;
};

// The style sheet of the overlay.
QString _stil();

} // namespace ecran_start
