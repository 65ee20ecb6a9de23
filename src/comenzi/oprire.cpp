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
        // A popup or a box the work itself opened over its dialog keeps it,
        // and a modal box the window opened meanwhile (the question of a close).
        if (w->transientParent() == dialog_->windowHandle() || w->type() == Qt::Popup ||
            (w->modality() != Qt::NonModal && (!fereastra() || w != fereastra()->windowHandle())))
            return;
        dialog_->activateWindow();
    });
}

const QWidget* OprireCuEsc::fereastra() const {
    return dialog_ && dialog_->parentWidget() ? dialog_->parentWidget()->window() : nullptr;
}

OprireCuEsc::~OprireCuEsc() {
    qApp->removeEventFilter(this);
}

bool OprireCuEsc::eventFilter(QObject*, QEvent* ev) {
    // Qt asks before shortcuts, then delivers the key: a blocked window gets
    // the question only, a widget both. A box opened over the work (the
    // question of a close) takes its own Esc.
    if ((ev->type() == QEvent::KeyPress || ev->type() == QEvent::ShortcutOverride) &&
        static_cast<const QKeyEvent*>(ev)->key() == Qt::Key_Escape && opreste_) {
        // The work's own dialog, or the modal dialog it runs from.
        const QWidget* m = QApplication::activeModalWidget();
        if (!m || m == dialog_ || m == fereastra()) opreste_();
    }
    return false;
}

} // namespace comenzi
