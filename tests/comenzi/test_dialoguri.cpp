// The question box of named buttons as it is shown: the button it is told
// to make the default has the keys, and a reflexive Enter presses it.

#include "comenzi/dialoguri.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

TEST(CutieButoane, AReflexiveEnterPressesTheDefaultButton) {
    const QStringList butoane = {"Save Over It", "Save As...", "Cancel"};
    for (const int implicit : {0, 1}) {
        SCOPED_TRACE(implicit);
        QString cu_focus;
        // Enter where the keys are, once the box is up and has them; a box
        // that never takes them is closed, so that the test ends.
        QTimer ceas;
        ceas.setInterval(10);
        int batai = 0;
        QObject::connect(&ceas, &QTimer::timeout, [&] {
            auto* m = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!m || !m->isVisible()) return;
            QWidget* k = QApplication::focusWidget();
            if (!k || !m->isAncestorOf(k)) {
                if (++batai > 300) m->reject();
                return;
            }
            ceas.stop();
            if (auto* b = qobject_cast<QPushButton*>(k)) cu_focus = b->text();
            QTest::keyClick(k, Qt::Key_Return);
        });
        ceas.start();
        const int r = comenzi::Dialoguri::implicite().butoane(
            nullptr, "Save", "nou.quilv was saved by a newer version.", butoane, implicit);
        EXPECT_EQ(r, implicit);
        EXPECT_EQ(cu_focus, butoane[implicit]);
    }
}
