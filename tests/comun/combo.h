#pragma once

#include <QComboBox>
#include <QTest>
#include <QVariant>
#include <gtest/gtest.h>

namespace comun {

// The item with this data reached with the arrow keys, as a user does; a key
// that moves nothing fails instead of looping.
inline void alege_cu_sagetile(QComboBox* c, const QVariant& date) {
    const int tinta = c->findData(date);
    ASSERT_GE(tinta, 0) << date.toString().toStdString();
    c->setFocus(Qt::TabFocusReason);
    while (c->currentIndex() != tinta) {
        const int inainte = c->currentIndex();
        QTest::keyClick(c, inainte < tinta ? Qt::Key_Down : Qt::Key_Up);
        ASSERT_NE(c->currentIndex(), inainte);
    }
}

} // namespace comun
