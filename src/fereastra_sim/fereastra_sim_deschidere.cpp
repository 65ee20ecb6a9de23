// Putting a simulation on the screen, above the window it was opened from.

#include "fereastra_sim/fereastra_sim.h"

#include <QApplication>
#include <QScreen>
#include <QWindow>

namespace fereastra_sim {

QWidget* deasupra(QWidget* w, QWidget* parinte) {
    w->setAttribute(Qt::WA_QuitOnClose, false);
    w->winId();
    QWidget* stapan = QApplication::activeModalWidget();
    if (!stapan && parinte) stapan = parinte->window();
    if (stapan && stapan->windowHandle() && w->windowHandle())
        w->windowHandle()->setTransientParent(stapan->windowHandle());
    return w;
}

FereastraSim* arata(QWidget* parinte, const QString& titlu, const model::Document& doc,
                    const calcul::Calcul& calc, const lucrare::Lucrare& luc, int fata) {
    const Pregatit p = pregateste(doc, calc, luc, fata);
    auto* f = new FereastraSim(nullptr, titlu, p);
    deasupra(f, parinte);
    QScreen* ecran = parinte ? parinte->screen() : QGuiApplication::primaryScreen();
    const QRect r = ecran ? ecran->availableGeometry() : QRect(0, 0, 1280, 1024);
    f->resize(static_cast<int>(0.9 * r.width()), static_cast<int>(0.9 * r.height()));
    f->move(r.center() - f->rect().center());
    f->show();
    return f;
}

} // namespace fereastra_sim
