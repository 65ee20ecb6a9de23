#pragma once

// What the user does to a window as the window system hands it over: a close
// from the title bar (or Alt+F4), and clicks and held keys that wait in its
// queue until the program's events are next handled. They come in through Qt's platform
// entry, which drops a close or a click for a window that a modal one
// blocks; QWidget::close() and QTest's events never meet that.

#include <QEvent>
#include <QPointF>
#include <QString>
#include <optional>

class QWindow;

// Qt's platform entry, exported by Qt GUI; declared here as Qt declares it.
class QWindowSystemInterface {
public:
    struct SynchronousDelivery;
    struct AsynchronousDelivery;
    template <typename Delivery> static bool handleCloseEvent(QWindow* window);
    template <typename Delivery>
    static bool handleMouseEvent(QWindow* window, const QPointF& local, const QPointF& global,
                                 Qt::MouseButtons state, Qt::MouseButton button, QEvent::Type type,
                                 Qt::KeyboardModifiers mods, Qt::MouseEventSource source);
    template <typename Delivery>
    static bool handleKeyEvent(QWindow* window, QEvent::Type t, int k, Qt::KeyboardModifiers mods,
                               const QString& text, bool autorep, ushort count);
};

namespace comun {

// The close of the title bar, handled at once; true when the window took it.
inline bool inchide_din_bara(QWindow* w) {
    return QWindowSystemInterface::handleCloseEvent<QWindowSystemInterface::SynchronousDelivery>(w);
}

// A left click at `unde` (the window's own coordinates), queued.
inline void clic_in_coada(QWindow* w, QPointF unde, QPointF global) {
    using S = QWindowSystemInterface;
    S::handleMouseEvent<S::AsynchronousDelivery>(w, unde, global, Qt::LeftButton, Qt::LeftButton,
                                                 QEvent::MouseButtonPress, Qt::NoModifier,
                                                 Qt::MouseEventNotSynthesized);
    S::handleMouseEvent<S::AsynchronousDelivery>(w, unde, global, Qt::NoButton, Qt::LeftButton,
                                                 QEvent::MouseButtonRelease, Qt::NoModifier,
                                                 Qt::MouseEventNotSynthesized);
}

// A key held down as the window system repeats it: `n` presses and
// releases, all queued, the first one pressed and the rest repeats.
inline void tasta_tinuta_in_coada(QWindow* w, Qt::Key k, Qt::KeyboardModifiers m, int n) {
    using S = QWindowSystemInterface;
    for (int i = 0; i < n; ++i) {
        S::handleKeyEvent<S::AsynchronousDelivery>(w, QEvent::KeyPress, k, m, QString(), i > 0, 1);
        S::handleKeyEvent<S::AsynchronousDelivery>(w, QEvent::KeyRelease, k, m, QString(),
                                                   i + 1 < n, 1);
    }
}

// `n` presses of `k` with Ctrl queued at once, each as a keyboard types
// it: Ctrl down, the key down and up, Ctrl up. With `alta`, that modifier
// key too is pressed and let go around each, Ctrl held.
inline void tasta_cu_ctrl_in_coada(QWindow* w, Qt::Key k, int n,
                                   std::optional<Qt::Key> alta = std::nullopt) {
    using S = QWindowSystemInterface;
    const auto tasta = [w](QEvent::Type t, Qt::Key c, Qt::KeyboardModifiers m) {
        S::handleKeyEvent<S::AsynchronousDelivery>(w, t, c, m, QString(), false, 1);
    };
    for (int i = 0; i < n; ++i) {
        tasta(QEvent::KeyPress, Qt::Key_Control, Qt::ControlModifier);
        if (alta) tasta(QEvent::KeyPress, *alta, Qt::ControlModifier);
        tasta(QEvent::KeyPress, k, Qt::ControlModifier);
        tasta(QEvent::KeyRelease, k, Qt::ControlModifier);
        if (alta) tasta(QEvent::KeyRelease, *alta, Qt::ControlModifier);
        tasta(QEvent::KeyRelease, Qt::Key_Control, Qt::NoModifier);
    }
}

} // namespace comun
