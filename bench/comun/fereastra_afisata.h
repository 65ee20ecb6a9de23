#pragma once

// The main window shown at a fixed size, and the longest its events wait
// while something comes into it until the canvas has painted.

#include "app/app.h"
#include "comun/pictata.h"
#include "comun/raspuns.h"
#include "plansa/plansa.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QWindow>
#include <functional>
#include <memory>

namespace bench {

inline std::unique_ptr<app::Fereastra> fereastra_afisata() {
    auto f = std::make_unique<app::Fereastra>();
    f->resize(1600, 1000);
    f->show();
    while (!f->windowHandle() || !f->windowHandle()->isExposed())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    QCoreApplication::processEvents();
    return f;
}

// `fa` runs in the shown window `f`; the longest wait of its events until
// the canvas painted (not a paint while `inca` holds) all its picture, and
// for `dupa_ms` after, where the paint queues work of its own.
template <class F>
double asteptare(app::Fereastra& f, F fa, std::function<bool()> inca = {}, int dupa_ms = 0) {
    QElapsedTimer ceas;
    ceas.start();
    const PauzaEvenimente pauza;
    PictataOData pictata(f.plansa, ceas, std::move(inca));
    fa();
    f.plansa->update();
    while (!pictata.gata)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    // A picture painted a slice at a time is there once its last slice is.
    while (f.plansa->desen_partial())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    QElapsedTimer dupa;
    dupa.start();
    while (dupa.elapsed() < dupa_ms)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    return pauza.cea_mai_lunga();
}

} // namespace bench
