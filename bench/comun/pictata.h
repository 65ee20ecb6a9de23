#pragma once

// Set once a widget has painted: the paint runs inside the filter, so the
// flag means a finished paint, and `ns` is read off `ceas` as it ends (idle
// work the window queues behind the paint is not counted). While `inca` says
// so, paints are not yet the one waited for.

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QPointer>
#include <QWidget>
#include <functional>

namespace bench {

struct PictataOData : QObject {
    PictataOData(QWidget* w, const QElapsedTimer& ceas, std::function<bool()> inca = {})
        : w_(w), ceas_(ceas), inca_(std::move(inca)) {
        w->installEventFilter(this);
    }
    ~PictataOData() override {
        if (w_) w_->removeEventFilter(this);
    }
    bool eventFilter(QObject* o, QEvent* e) override {
        if (o != w_ || e->type() != QEvent::Paint || gata || (inca_ && inca_())) return false;
        w_->removeEventFilter(this);
        QCoreApplication::sendEvent(w_, e);
        ns = ceas_.nsecsElapsed();
        gata = true;
        return true;
    }
    QPointer<QWidget> w_;
    const QElapsedTimer& ceas_;
    std::function<bool()> inca_;
    bool gata = false;
    qint64 ns = 0;
};

} // namespace bench
