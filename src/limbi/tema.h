#pragma once

// The one light look of the program: theme colours, the gold and silver
// "metal" button looks and the application style sheet.

#include "baza/dict.h"

#include <QString>

namespace tema {

// Inline so that tables built while modules load already see them.
inline const QString ACCENT = QStringLiteral("#2f6fd6");
inline const QString ACCENT_DESCHIS = QStringLiteral("#e3edfc");
inline const QString TEXT = QStringLiteral("#1f2a37");
inline const QString TEXT_STERS = QStringLiteral("#5b6573");
inline const QString MARGINE = QStringLiteral("#dde2e8");
inline const QString FUNDAL_BARE = QStringLiteral("#f4f6f8");
inline const QString SUB_MOUSE = QStringLiteral("#e9edf2");

// The colours of one metal look; `romb` and `romb2` are the dark and light
// shades of the diamond mark, `romb` also edges the button under the mouse.
struct Metal {
    QString fundal;
    QString contur;
    QString text;
    QString romb;
    QString romb2;
};

inline const DictOrdonat<QString, Metal> METALE = {
    {QStringLiteral("aur"),
     {QStringLiteral("#fdf9ef"), QStringLiteral("#d9c48e"), QStringLiteral("#6b5212"),
      QStringLiteral("#c9a227"), QStringLiteral("#f3e2a6")}},
    {QStringLiteral("argint"),
     {QStringLiteral("#f6f8fa"), QStringLiteral("#c3c9d0"), QStringLiteral("#3d4651"),
      QStringLiteral("#8f99a5"), QStringLiteral("#e4e8ec")}},
};

QString _compune_qss();

// The application style sheet, composed from the colours above.
inline const QString QSS = _compune_qss();

// The style sheet of a highlighted button in the look `metal` ("aur" or
// "argint"); throws Eroare for any other name.
QString stil_metal_buton(const QString& metal,
                         const QString& selector = QStringLiteral("QToolButton"));

} // namespace tema
