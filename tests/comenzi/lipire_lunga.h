#pragma once

// A very long value pasted into every number box of a window, as a user
// pastes it (the clipboard, Ctrl+V) and ends it with Enter: the window grows
// neither wider nor past the screen, its buttons stay in it and on the
// screen, and the reason quotes the value cut to lines that wrap, a run of
// digits as a text of words.

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QPointer>
#include <QScreen>
#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>

namespace lipire_lunga {

// `n` digits and a letter: one run with no blank.
inline QString fara_spatii(int n) {
    return QString(n, u'7') + u'x';
}

// `n` characters of short words, each with its blank.
inline QString cu_spatii(int n) {
    return QStringLiteral("aaaa ").repeated(n / 5);
}

// What went wrong for `valoare`; `casete` counts the boxes walked.
inline QStringList lipeste(QWidget& w, const QString& valoare, int* casete = nullptr) {
    QStringList gresit;
    const QRect ecran = w.screen()->availableGeometry();
    // The offscreen screen may be smaller than the window as it opens.
    const int latime = w.width();
    const QRect la_inceput = w.frameGeometry();
    QList<QPointer<QAbstractSpinBox>> toate;
    for (QAbstractSpinBox* c : w.findChildren<QAbstractSpinBox*>())
        if (c->isVisible() && c->isEnabled() && !c->isReadOnly()) toate.append(c);
    for (const QPointer<QAbstractSpinBox>& c : toate) {
        if (!c || !c->isVisible()) continue;
        const QString cine = c->objectName().isEmpty() ? c->text() : c->objectName();
        c->setFocus(Qt::MouseFocusReason);
        QTest::keyClick(c, Qt::Key_A, Qt::ControlModifier);
        QApplication::clipboard()->setText(valoare);
        QTest::keyClick(c, Qt::Key_V, Qt::ControlModifier);
        QTest::keyClick(c, Qt::Key_Return);
        QCoreApplication::processEvents();
        if (casete) ++*casete;
        const QRect f = w.frameGeometry();
        if (w.width() > latime)
            gresit << QStringLiteral("%1: the window grew from %2 to %3 px wide")
                          .arg(cine)
                          .arg(latime)
                          .arg(w.width());
        if (f.height() > std::max(la_inceput.height(), ecran.height()))
            gresit << QStringLiteral("%1: the window grew to %2 px tall, past the screen")
                          .arg(cine)
                          .arg(f.height());
        if (f.bottom() > std::max(la_inceput.bottom(), ecran.bottom()))
            gresit << QStringLiteral("%1: the window's bottom went to %2, past the screen's")
                          .arg(cine)
                          .arg(f.bottom());
        for (QAbstractButton* b : w.findChildren<QAbstractButton*>()) {
            if (!b->isVisible() || b->text().isEmpty()) continue;
            const QRect r(b->mapTo(&w, QPoint(0, 0)), b->size());
            if (!w.rect().contains(r))
                gresit << cine + QStringLiteral(": ") + b->text() +
                              QStringLiteral(" is out of the window");
        }
        for (const QLabel* l : w.findChildren<QLabel*>(QStringLiteral("refuz"))) {
            if (!l->isVisible()) continue;
            qsizetype sir = 0, cel_mai_lung = 0;
            for (const QChar ch : l->text()) {
                sir = ch.isSpace() ? 0 : sir + 1;
                cel_mai_lung = std::max(cel_mai_lung, sir);
            }
            if (cel_mai_lung > 45 || l->text().size() > 400)
                gresit << cine + QStringLiteral(": the reason quotes ") +
                              QString::number(l->text().size()) +
                              QStringLiteral(" characters, a run of ") +
                              QString::number(cel_mai_lung);
        }
    }
    return gresit;
}

// The values a walk pastes: runs of 300 and 10,000 characters, words of
// 1,000 and 10,000.
inline QStringList valori() {
    return {fara_spatii(300), fara_spatii(10000), cu_spatii(1000), cu_spatii(10000)};
}

// The window moved down until its frame ends where the screen does, as one
// opened low on it, when it fits the screen; false when it does not.
inline bool la_fundul_ecranului(QWidget& w) {
    const QRect ecran = w.screen()->availableGeometry();
    const QRect f = w.frameGeometry();
    if (f.height() > ecran.height()) return false;
    w.move(f.left(), ecran.bottom() + 1 - f.height());
    QCoreApplication::processEvents();
    return w.frameGeometry().bottom() == ecran.bottom();
}

// `lipeste` with each of `valori`, judged: at least `casete` boxes walked
// each time, nothing wrong; where the window opened, then with its bottom
// at the screen's.
inline void fara_latire(QWidget& w, int casete) {
    for (const bool jos : {false, true})
        for (const QString& v : valori()) {
            if (jos) {
                ASSERT_TRUE(la_fundul_ecranului(w));
            }
            int k = 0;
            const QStringList gresit = lipeste(w, v, &k);
            EXPECT_TRUE(gresit.isEmpty()) << v.size() << (v.contains(u' ') ? " in words" : "")
                                          << (jos ? ", low" : "") << ":\n"
                                          << gresit.join(u'\n').toStdString();
            EXPECT_GE(k, casete) << v.size();
        }
}

} // namespace lipire_lunga
