#include "comenzi/oprire.h"

#include <QApplication>
#include <QKeyEvent>
#include <QWindow>

namespace comenzi {

OprireCuEsc::OprireCuEsc(QWidget* dialog, std::function<void()> opreste)
    : dialog_(dialog), opreste_(std::move(opreste)) {
    qApp->installEventFilter(this);
    connect(qApp, &QGuiApplication::focusWindowChanged, this, [this](QWindow* w) {
        if (!w || !dialog_ || !dialog_->isVisible() || w == dialog_->windowHandle()) return;
        // A popup or a box the work itself opened over its dialog keeps it.
        if (w->transientParent() == dialog_->windowHandle() || w->type() == Qt::Popup) return;
        dialog_->activateWindow();
    });
}

OprireCuEsc::~OprireCuEsc() {
    qApp->removeEventFilter(this);
}

bool OprireCuEsc::eventFilter(QObject*, QEvent* ev) {
    // Qt asks before shortcuts, then delivers the key: a blocked window gets
    // the question only, a widget both.
    if ((ev->type() == QEvent::KeyPress || ev->type() == QEvent::ShortcutOverride) &&
        static_cast<const QKeyEvent*>(ev)->key() == Qt::Key_Escape && opreste_)
        opreste_();
    return false;
}

} // namespace comenzi
