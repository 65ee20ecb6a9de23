#pragma once

// The window's own number dialogs played by the user: the next modal dialog
// taken over when it shows, texts typed over its focused box and ended with
// Return, and what it then says under the box.

#include "comun/asteapta.h"

#include <QApplication>
#include <QLabel>
#include <QTest>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>

namespace ajutor {

// Runs `joc` in the next modal dialog once it is shown and active. Whatever
// the play leaves open closes, as a user's click on its cross would: an
// open dialog would wait for a user forever.
inline void in_dialogul_urmator(std::function<void(QWidget&)> joc) {
    QTimer::singleShot(0, [joc = std::move(joc)] {
        const auto joaca = [&] {
            ASTEAPTA(QApplication::activeModalWidget() != nullptr);
            QWidget* d = QApplication::activeModalWidget();
            // Opened from a press on the canvas, the offscreen platform
            // leaves the window active under the dialog; a window manager
            // would not.
            d->activateWindow();
            if (QApplication::activeWindow() != d) QApplication::setActiveWindow(d);
            ASTEAPTA_EGAL(QApplication::activeWindow(), d);
            ASTEAPTA(QApplication::focusWidget() && QApplication::focusWidget()->window() == d);
            joc(*d);
        };
        joaca();
        if (QWidget* d = QApplication::activeModalWidget(); d && d->isVisible()) {
            ADD_FAILURE() << "the dialog stayed open";
            d->close();
        }
    });
}

// `text` typed over the focused box of dialog `d`, ended with Return: the
// refusal shown under the box, "closed" when the dialog took the value.
inline QString scrie_si_enter(QWidget& d, const QString& text) {
    QWidget* w = QApplication::focusWidget();
    QTest::keyClick(w, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(w, text);
    QTest::keyClick(w, Qt::Key_Return);
    if (!d.isVisible()) return QStringLiteral("closed");
    const auto* e = d.findChild<QLabel*>(QStringLiteral("refuz"));
    return e && e->isVisible() ? e->text() : QStringLiteral("open, with no word");
}

} // namespace ajutor
