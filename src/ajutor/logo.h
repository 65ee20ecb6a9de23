#pragma once

// The product's identity, its mark painted in code (no picture files), the
// application icon and the logo files made from it, and the splash window
// that greets at start-up and serves as the About window.

#include "baza/produs.h"

#include <QColor>
#include <QDate>
#include <QIcon>
#include <QLabel>
#include <QPixmap>
#include <QString>
#include <QStringList>
#include <array>
#include <functional>

class QMouseEvent;
class QPainter;

namespace logo {

using produs::AUTOR;
using produs::NUME;
using produs::VERSIUNE;
// The explicit taskbar identity of the process on Windows.
inline const QString ID_WINDOWS = QStringLiteral("Quilvane.Quilvane");
// Pixel sizes of the application icon, ascending.
inline constexpr std::array<int, 9> MARIMI{16, 20, 24, 32, 40, 48, 64, 128, 256};
// The sizes an ICO file carries: those of MARIMI that icon files know.
inline constexpr std::array<int, 7> MARIMI_ICO{16, 24, 32, 48, 64, 128, 256};
inline constexpr QColor FOND_1{0x1a, 0x24, 0x66};
inline constexpr QColor FOND_2{0x2f, 0x6f, 0xe0};
inline constexpr QColor PORTOCALIU{0xff, 0x9a, 0x3c};
// Below this many pixels the mark drops its handles and dimension.
inline constexpr int MIC_SUB = 40;

// Translated when first asked for, after the language is settled.
const QString& SUBTITLU();
const QStringList& ROLURI();

// Sets the process's taskbar identity; nothing off Windows, and a failure
// of the platform call is ignored.
void pregateste_windows();

// Paints the mark into the square (0, 0)-(m, m) of the painter's current
// coordinates. Turns antialiasing on and leaves its last pen and brush set:
// a caller that draws on wraps it in save and restore.
void _deseneaza(QPainter& p, int m);
// The mark on a transparent m x m pixmap.
QPixmap pixmap(int m);
// A new application icon: one pixmap for every size of MARIMI.
QIcon icoana();
// Writes "logo.png" (256 px) and "logo.ico" into `folder`, made with its
// parents when missing; returns the folder. Throws Eroare when the folder
// cannot be made or the ICO cannot be written.
QString scrie_fisiere(const QString& folder);
// The ICO file of the MARIMI_ICO sizes, each a PNG image; written in one
// piece, replacing an old file. Throws Eroare when it cannot be written.
void _scrie_ico(const QString& cale);
// The bytes `_scrie_ico` writes.
QByteArray _ico();

// The local date the splash's ownership notice takes its year from; tests
// replace it.
extern std::function<QDate()> azi;

// The splash picture, opaque; every position scales with `inaltime` / 430.
QPixmap splash_pixmap(int latime = 780, int inaltime = 430);
// What `splash_pixmap` paints, on any painter.
void _picteaza_splash(QPainter& p, int latime, int inaltime);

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
