// The property bar after every change of the drawing (the refresh) and at
// every change of selection (the rebuild), with large selections.

#include "app/app.h"
#include "editor/editor.h"
#include "model/model.h"

#include <QCoreApplication>
#include <QEvent>
#include <QSettings>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

// A window whose drawing holds n rectangles, all of them selected.
struct Fereastra {
    // Declared before the window, so it is destroyed after it: the settings folder exists for as
    // long as the window does.
    QTemporaryDir dir;
    std::unique_ptr<app::Fereastra> f;

    explicit Fereastra(int n) {
        // Must precede the window: setPath does not affect QSettings objects that already exist.
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, dir.path());
        f = std::make_unique<app::Fereastra>();
        QStringList nume;
        for (int i = 0; i < n; ++i) {
            model::DateForma d;
            d.nume = QStringLiteral("D%1").arg(i + 1);
            d.tip = QStringLiteral("dreptunghi");
            // A hundred rectangles to a row at a pitch of 30; being 20 x 10, they never overlap.
            // Shape 101 starts the second row at x = 0, y = 30.
            d.campuri.seteaza(QStringLiteral("x"), QString::number(i % 100 * 30));
            d.campuri.seteaza(QStringLiteral("y"), QString::number(i / 100 * 30));
            d.campuri.seteaza(QStringLiteral("w"), QStringLiteral("20"));
            d.campuri.seteaza(QStringLiteral("h"), QStringLiteral("10"));
            f->ed->doc->adauga(std::make_shared<model::Forma>(std::move(d)));
            nume << QStringLiteral("D%1").arg(i + 1);
        }
        f->ed->recalculeaza();
        // Selects by name, so the list must match the names given to the shapes above, D1 to Dn.
        f->ed->selecteaza(nume);
    }
};

void BM_Reimprospatare(benchmark::State& state) {
    Fereastra w(static_cast<int>(state.range(0)));
    for (auto _ : state)
        w.f->_dupa_schimbare();
}
BENCHMARK(BM_Reimprospatare)->Arg(10)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

void BM_Reconstruire(benchmark::State& state) {
    Fereastra w(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        w.f->_reface_bara();
        // Objects released with deleteLater wait for the event loop, which does not run between
        // rounds. Sending their deletions here keeps them from piling up and counts the cost of
        // freeing them.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}
BENCHMARK(BM_Reconstruire)->Arg(10)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

} // namespace
