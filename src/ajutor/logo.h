#pragma once

// The product's identity, its application icon and the splash window that
// greets at start-up and serves as the About window.

#include "baza/produs.h"

#include <QColor>
#include <QIcon>
#include <QLabel>
#include <QPixmap>
#include <QString>
#include <QStringList>
#include <array>

class QMouseEvent;

namespace logo {

using produs::AUTOR;
using produs::NUME;
using produs::VERSIUNE;
// The explicit taskbar identity of the process on Windows.
inline const QString ID_WINDOWS = QStringLiteral("Quilvane.Quilvane");
// Pixel sizes of the application icon, ascending.
inline constexpr std::array<int, 9> MARIMI{16, 20, 24, 32, 40, 48, 64, 128, 256};
inline constexpr QColor FOND_1{0x1a, 0x24, 0x66};
inline constexpr QColor FOND_2{0x2f, 0x6f, 0xe0};
inline constexpr QColor PORTOCALIU{0xff, 0x9a, 0x3c};

// Translated when first asked for, after the language is settled.
const QString& SUBTITLU();
const QStringList& ROLURI();

// Sets the process's taskbar identity; nothing off Windows, and a failure
// of the platform call is ignored.
void pregateste_windows();

// The application icon; empty until the logo is drawn.
QIcon icoana();

// The splash picture, opaque.
QPixmap splash_pixmap(int latime = 780, int inaltime = 430);

// The splash window: the picture with one message line at its bottom
// right; a click closes it.
class Ecran : public QLabel {
    Q_OBJECT

public:
    Ecran();

    // Replaces the message line and shows it at once, also while the
    // caller keeps the event loop busy.
    void mesaj(const QString& text);

    QPixmap _fond;

protected:
    void mousePressEvent(QMouseEvent* ev) override;
};

// A new splash window, built but not shown, with `mesaj_jos` as its line.
Ecran* ecran_pornire(const QString& mesaj_jos = QString());

} // namespace logo
