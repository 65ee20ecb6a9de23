// The command search refilters the whole menu bar at every key: one change of
// the query over a window-sized menu bar (400 commands in 9 menus, nested
// submenus, accented names), and the walk that every opening makes.

#include "comenzi/comenzi.h"

#include <QLineEdit>
#include <QListWidget>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <benchmark/benchmark.h>
#include <memory>

namespace {

constexpr int MENIURI = 9;
constexpr int COMENZI = 400;

std::unique_ptr<QMainWindow> fereastra() {
    auto w = std::make_unique<QMainWindow>();
    const QStringList cuvinte = {u"Aliniază"_qs, "Rotate",       u"Oglindă"_qs, "Weld", "Export",
                                 "Shape",        u"Ștergere"_qs, "Contour",     "Node", "Text"};
    QList<QMenu*> meniuri;
    for (int m = 0; m < MENIURI; ++m)
        meniuri << w->menuBar()->addMenu(QStringLiteral("&Menu %1").arg(m));
    for (int i = 0; i < COMENZI; ++i) {
        QMenu* m = meniuri[i % MENIURI];
        if (i % 40 == 39) m = m->addMenu(QStringLiteral("Sub&menu %1").arg(i));
        QAction* a = m->addAction(
            QStringLiteral("%1 &%2 %3").arg(cuvinte[i % 10], cuvinte[(i / 10) % 10]).arg(i));
        a->setStatusTip(QStringLiteral("Does %1 with the selected shapes.").arg(cuvinte[i % 10]));
        if (i % 7 == 0) a->setShortcut(QKeySequence(QStringLiteral("Ctrl+Shift+%1").arg(i % 10)));
    }
    return w;
}

void BM_FiltreazaOTasta(benchmark::State& state) {
    auto w = fereastra();
    comenzi::CautareComenzi c(w.get());
    c.toate = comenzi::actiuni_din(w->menuBar());
    const QString interogari[] = {"r", "ro", "rot", "rota", "rotat", "al", "ali", "s w"};
    size_t i = 0;
    for (auto _ : state) {
        c.filtreaza(interogari[i++ % std::size(interogari)]);
        benchmark::DoNotOptimize(c.l->count());
    }
}
BENCHMARK(BM_FiltreazaOTasta)->Unit(benchmark::kMicrosecond);

void BM_FiltreazaGol(benchmark::State& state) {
    auto w = fereastra();
    comenzi::CautareComenzi c(w.get());
    c.toate = comenzi::actiuni_din(w->menuBar());
    for (auto _ : state) {
        c.filtreaza(QString());
        benchmark::DoNotOptimize(c.l->count());
    }
}
BENCHMARK(BM_FiltreazaGol)->Unit(benchmark::kMicrosecond);

void BM_ActiuniDin(benchmark::State& state) {
    auto w = fereastra();
    for (auto _ : state)
        benchmark::DoNotOptimize(comenzi::actiuni_din(w->menuBar()).size());
}
BENCHMARK(BM_ActiuniDin)->Unit(benchmark::kMicrosecond);

} // namespace
