// The command search refilters the whole menu bar at every key: one change of
// the query over a window-sized menu bar (400 commands in 9 menus, nested
// submenus, accented names), and the walk that every opening makes. A key
// typed into a number box that holds a long text, beside one typed into a
// plain field, whose own cost grows with its text.

#include "comenzi/comenzi.h"
#include "comenzi/caseta_numar.h"

#include <QApplication>
#include <QDialog>
#include <QFormLayout>
#include <QKeyEvent>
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

// A key typed where the keys go, and taken back.
void tasta_si_inapoi(QWidget* w) {
    for (const auto& [tasta, text] :
         {std::pair{Qt::Key_A, QStringLiteral("a")}, std::pair{Qt::Key_Backspace, QString()}}) {
        QKeyEvent apasat(QEvent::KeyPress, tasta, Qt::NoModifier, text);
        QApplication::sendEvent(w, &apasat);
        QKeyEvent eliberat(QEvent::KeyRelease, tasta, Qt::NoModifier, text);
        QApplication::sendEvent(w, &eliberat);
    }
}

// The field's text: state.range(0) letters and a box's suffix, the cursor
// before the suffix, as words typed over a box's value leave it (the box
// drops each blank typed at the end of its value).
template <class Camp> void tasteaza(benchmark::State& state, Camp* c, QLineEdit* linie) {
    QDialog d;
    (new QFormLayout(&d))->addRow(QStringLiteral("Diameter"), c);
    d.show();
    c->setFocus();
    const QString litere(state.range(0), u'a');
    linie->setText(litere + QStringLiteral(" mm"));
    linie->setCursorPosition(static_cast<int>(litere.size()));
    for (auto _ : state)
        tasta_si_inapoi(c);
    benchmark::DoNotOptimize(linie->text().size());
}

void BM_TastaInCasetaLunga(benchmark::State& state) {
    auto* c = new comenzi::CasetaNumar;
    c->setRange(0.1, 100);
    c->setSuffix(QStringLiteral(" mm"));
    tasteaza(state, c, c->findChild<QLineEdit*>());
}
BENCHMARK(BM_TastaInCasetaLunga)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

void BM_TastaInCampLung(benchmark::State& state) {
    auto* c = new QLineEdit;
    tasteaza(state, c, c);
}
BENCHMARK(BM_TastaInCampLung)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

} // namespace
