// Putting a simulation on the screen, above the window it was opened from.

#include "fereastra_sim/fereastra_sim.h"

#include "calcul/calcul.h"
#include "comenzi/lucru.h"
#include "limbi/limbi.h"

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

FereastraSim* deschide(QWidget* parinte, const QString& titlu,
                       const std::function<Pregatit(const Progres&)>& pregatire) {
    using Gata = std::optional<std::pair<Pregatit, Citit>>;
    const std::optional<Gata> gata = comenzi::pe_fir(
        parinte, limbi::tr("3D simulation"), limbi::tr("Preparing the simulation..."),
        [&pregatire](const comenzi::Progres& progres) -> Gata {
            Pregatit p = pregatire([&progres](double f) { return progres(0.5 * f); });
            if (!progres(0.5)) return std::nullopt;
            std::optional<Citit> c =
                citeste_programul(p, [&progres](double f) { return progres(0.5 + 0.5 * f); });
            if (!c) return std::nullopt;
            return std::pair{std::move(p), std::move(*c)};
        });
    // Cancelled: no window, the drawing as it was.
    if (!gata || !*gata) return nullptr;
    auto& [p, c] = **gata;
    auto* f = new FereastraSim(nullptr, titlu, p, std::move(c));
    deasupra(f, parinte);
    QScreen* ecran = parinte ? parinte->screen() : QGuiApplication::primaryScreen();
    const QRect r = ecran ? ecran->availableGeometry() : QRect(0, 0, 1280, 1024);
    f->resize(static_cast<int>(0.9 * r.width()), static_cast<int>(0.9 * r.height()));
    f->move(r.center() - f->rect().center());
    f->show();
    // In front and with the keys, over the window it was opened from.
    f->raise();
    f->activateWindow();
    return f;
}

FereastraSim* arata(QWidget* parinte, const QString& titlu, const model::Document& doc,
                    const calcul::Calcul& calc, const lucrare::Lucrare& luc, int fata) {
    // The worker reads a drawing and a pass of its own: the window's may be
    // replaced while it runs.
    const auto doc_propriu = std::make_shared<const model::Document>(doc.copie());
    const auto calc_propriu = std::make_shared<const calcul::Calcul>(*doc_propriu, &calc);
    const lucrare::Lucrare luc_propriu = luc;
    return deschide(parinte, titlu, [&](const Progres& progres) {
        return pregateste(*doc_propriu, *calc_propriu, luc_propriu, fata, progres);
    });
}

} // namespace fereastra_sim
