// Undo and Redo pressed faster than the window takes a step: a key held
// down, whose repeats wait behind each step. They are taken in runs, each
// run one rebuild, and the window paints and answers between runs.

#include "app/app.h"

#include "editor/editor.h"

#include <QAction>
#include <QKeyEvent>
#include <QPointer>
#include <QWindow>

// Qt's platform entry, exported by Qt GUI; declared here as Qt declares it.
class QWindowSystemInterface {
public:
    static int windowSystemEventsQueued();
};

namespace app {

namespace {

bool e_modificator(int tasta) {
    switch (tasta) {
    case Qt::Key_Shift:
    case Qt::Key_Control:
    case Qt::Key_Meta:
    case Qt::Key_Alt:
    case Qt::Key_AltGr:
    case Qt::Key_Super_L:
    case Qt::Key_Super_R:
    case Qt::Key_Hyper_L:
    case Qt::Key_Hyper_R:
        return true;
    default:
        return false;
    }
}

} // namespace

CoadaPasi::CoadaPasi(Fereastra& f) : f_(f) {
    ceas_.setSingleShot(true);
    ceas_.setInterval(0);
    connect(&ceas_, &QTimer::timeout, this, [this] { pazeste([this] { ia(); }); });
}

CoadaPasi::~CoadaPasi() {
    if (filtru_) qApp->removeEventFilter(this);
}

void CoadaPasi::pandeste(QAction* inapoi, QAction* inainte) {
    inapoi_ = inapoi;
    inainte_ = inainte;
    inapoi->installEventFilter(this);
    inainte->installEventFilter(this);
}

void CoadaPasi::cere(bool inapoi) {
    ia();
    inapoi ? f_.ed->anuleaza() : f_.ed->reface();
}

void CoadaPasi::_tasta(bool inapoi) {
    // While the window keeps up with its input a key is a step at once; one
    // that has input waiting behind it waits with that input.
    if (runde_.empty() && QWindowSystemInterface::windowSystemEventsQueued() == 0) {
        cere(inapoi);
        return;
    }
    if (!runde_.empty() && runde_.back().first == inapoi)
        ++runde_.back().second;
    else
        runde_.emplace_back(inapoi, 1);
    if (!filtru_) {
        qApp->installEventFilter(this);
        filtru_ = true;
    }
    ceas_.start();
}

void CoadaPasi::ia() {
    ceas_.stop();
    if (filtru_) {
        qApp->removeEventFilter(this);
        filtru_ = false;
    }
    if (runde_.empty()) return;
    const auto runde = std::exchange(runde_, {});
    for (const auto& [inapoi, n] : runde)
        inapoi ? f_.ed->anuleaza(n) : f_.ed->reface(n);
}

bool CoadaPasi::_e_pas(const QKeyEvent& e) const {
    const QKeySequence k(e.keyCombination());
    for (const QAction* a : {inapoi_.data(), inainte_.data()})
        if (a && a->shortcuts().contains(k)) return true;
    return false;
}

bool CoadaPasi::eventFilter(QObject* o, QEvent* e) {
    if (e->type() == QEvent::Shortcut && (o == inapoi_ || o == inainte_)) {
        const bool inapoi = o == inapoi_;
        pazeste([this, inapoi] { _tasta(inapoi); });
        return true;
    }
    // Other input meets the drawing the steps before it leave. A window's
    // own events come before Qt picks the widget under the pointer, so the
    // widget is that of the drawing after the steps; a key goes first to
    // the widget with the keyboard, which the steps may take down.
    bool inainte = false;
    switch (e->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::Wheel:
    case QEvent::TouchBegin:
    case QEvent::Drop:
    case QEvent::Close:
        inainte = o->isWindowType();
        break;
    case QEvent::ShortcutOverride:
    case QEvent::KeyPress:
        // A modifier alone changes nothing: Ctrl+Z typed again and again
        // presses Ctrl before each Z, and ending the run there took every
        // step with a rebuild of its own.
        inainte = !_e_pas(*static_cast<QKeyEvent*>(e)) &&
                  !e_modificator(static_cast<QKeyEvent*>(e)->key());
        break;
    default:
        break;
    }
    if (!inainte) return false;
    const QPointer<QObject> tinta(o);
    pazeste([this] { ia(); });
    return !tinta;
}

} // namespace app
