// The wheel's rule for value controls, as one filter on the application.

#include "comenzi/rotita.h"

#include <QAbstractScrollArea>
#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QPointer>
#include <QScrollBar>
#include <QWheelEvent>

namespace comenzi {

namespace {

bool e_control(const QWidget* w) {
    return qobject_cast<const QAbstractSpinBox*>(w) || qobject_cast<const QComboBox*>(w) ||
           (qobject_cast<const QAbstractSlider*>(w) && !qobject_cast<const QScrollBar*>(w));
}

// The scrolling areas around `w` in its window, nearest first.
QList<QAbstractScrollArea*> zone_in_jur(QWidget* w) {
    QList<QAbstractScrollArea*> r;
    for (QWidget* p = w; p && !p->isWindow();) {
        p = p->parentWidget();
        if (auto* z = qobject_cast<QAbstractScrollArea*>(p)) r.append(z);
    }
    return r;
}

// The control that `w` belongs to: itself or an ancestor in its window.
QWidget* control_cu_rotita(QWidget* w) {
    for (QWidget* p = w; p; p = p->isWindow() ? nullptr : p->parentWidget())
        if (e_control(p)) return p;
    return nullptr;
}

bool are_focusul(const QWidget* c) {
    const QWidget* f = QApplication::focusWidget();
    return f && (f == c || c->isAncestorOf(f));
}

class FiltruRotita : public QObject {
public:
    using QObject::QObject;

    bool eventFilter(QObject* obj, QEvent* ev) override {
        if (!obj->isWidgetType()) return false;
        auto* w = static_cast<QWidget*>(obj);
        if (ev->type() == QEvent::Polish) {
            // The wheel would otherwise give such a control the focus before
            // anything sees the turn, and the next notch would change it.
            if (e_control(w) && (w->focusPolicy() & Qt::WheelFocus) == Qt::WheelFocus)
                w->setFocusPolicy(Qt::StrongFocus);
            return false;
        }
        if (ev->type() != QEvent::Wheel) return false;
        QWidget* c = control_cu_rotita(w);
        if (!c || are_focusul(c)) return false;
        // Outside a scrolling page (a toolbar's box) there is nothing to
        // scroll: the turn is simply not the control's.
        const QList<QAbstractScrollArea*> zone = zone_in_jur(c);
        const auto* r = static_cast<QWheelEvent*>(ev);
        for (QAbstractScrollArea* z : zone) {
            QWidget* v = z->viewport();
            QWheelEvent copie(v->mapFromGlobal(r->globalPosition()), r->globalPosition(),
                              r->pixelDelta(), r->angleDelta(), r->buttons(), r->modifiers(),
                              r->phase(), r->inverted(), r->source(), r->pointingDevice());
            copie.setAccepted(false);
            QApplication::sendEvent(v, &copie);
            if (copie.isAccepted()) break;
        }
        ev->accept();
        return true;
    }
};

} // namespace

void rotita_doar_cu_focus() {
    static QPointer<FiltruRotita> filtru;
    if (filtru || !qApp) return;
    filtru = new FiltruRotita(qApp);
    qApp->installEventFilter(filtru);
}

} // namespace comenzi
