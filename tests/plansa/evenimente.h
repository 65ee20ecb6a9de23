#pragma once

// The user's hands on a shown canvas: presses and releases through QTest
// (which also sets the application's modifier state), moves, double clicks
// and wheel turns built by hand, as Qt 6.4 delivers them to a widget; a
// settable clock; and a fixture with a power-of-two zoom, so that
// tolerances in pixels are exact in millimetres.

#include "ajutor.h"

#include <QApplication>
#include <QMouseEvent>
#include <QSignalSpy>
#include <QTest>
#include <QWheelEvent>

namespace evenimente {

inline void apasa(QWidget* w, QPointF pos, Qt::MouseButton b = Qt::LeftButton,
                  Qt::KeyboardModifiers m = {}) {
    QTest::mousePress(w, b, m, pos.toPoint());
}

inline void elibereaza(QWidget* w, QPointF pos, Qt::MouseButton b = Qt::LeftButton,
                       Qt::KeyboardModifiers m = {}) {
    QTest::mouseRelease(w, b, m, pos.toPoint());
}

// A move with the given buttons held; QTest's own has no modifiers.
inline void muta(QWidget* w, QPointF pos, Qt::MouseButtons tinute = Qt::LeftButton,
                 Qt::KeyboardModifiers m = {}) {
    QMouseEvent e(QEvent::MouseMove, pos, w->mapToGlobal(pos), Qt::NoButton, tinute, m);
    QApplication::sendEvent(w, &e);
}

inline void trage(QWidget* w, QPointF de, QPointF la, Qt::KeyboardModifiers m = {}) {
    apasa(w, de, Qt::LeftButton, m);
    muta(w, la, Qt::LeftButton, m);
    elibereaza(w, la, Qt::LeftButton, m);
}

inline void clic(QWidget* w, QPointF pos, Qt::KeyboardModifiers m = {}) {
    apasa(w, pos, Qt::LeftButton, m);
    elibereaza(w, pos, Qt::LeftButton, m);
}

// What a double click delivers: press, release, double click, release.
inline void dublu_clic(QWidget* w, QPointF pos, Qt::MouseButton b = Qt::LeftButton) {
    apasa(w, pos, b);
    elibereaza(w, pos, b);
    QMouseEvent e(QEvent::MouseButtonDblClick, pos, w->mapToGlobal(pos), b, b, {});
    QApplication::sendEvent(w, &e);
    elibereaza(w, pos, b);
}

inline void rotita(QWidget* w, QPointF pos, QPoint unghi, Qt::KeyboardModifiers m = {}) {
    QWheelEvent e(pos, w->mapToGlobal(pos), QPoint(), unghi, Qt::NoButton, m, Qt::NoScrollPhase,
                  false);
    QApplication::sendEvent(w, &e);
}

// The canvas at 2 px/mm with the origin at (100, 700): the world point
// (x, y) lies at (100 + 2x, 700 - 2y), 1 mm is 2 px, 6 px are 3 mm.
class Gest : public ajutor::PlansaTest {
public:
    double timp = 1000.0;
    QStringList mesaje;

    Gest() {
        p->z = 2;
        p->tx = 100;
        p->ty = 700;
        p->timp_monoton = [this] { return timp; };
        QObject::connect(&ed, &editor::Editor::mesaj, [this](const QString& t) { mesaje << t; });
        p->activateWindow();
        p->setFocus();
    }

    QPointF la(double x, double y) const { return p->la_ecran(x, y); }
    QStringList sel() const { return ed.selectie; }
    QString camp(const QString& forma, const QString& c) const {
        return ed.doc->forma(forma)->campuri.valoare(c);
    }
    calcul::Cutie cutie(const QString& n) const { return ed.calc->cutii.value(n); }
};

} // namespace evenimente
