// Building the main window, which start-up does behind the splash: the
// splash stays 2 s at least, and the window should be ready well before.

#include "app/app.h"
#include "baza/numere.h"
#include "editor/editor.h"
#include "formule/formule.h"
#include "model/model.h"
#include "plansa/plansa.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <QPointer>
#include <QThread>
#include <QWindow>
#include <cmath>
#include <numbers>

#include <QSettings>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

void BM_Fereastra(benchmark::State& state) {
    // A settings store of its own, as on a first start.
    QTemporaryDir dir;
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, dir.path());
    for (auto _ : state) {
        app::Fereastra f;
        benchmark::DoNotOptimize(f.a.size());
    }
}
BENCHMARK(BM_Fereastra)->Unit(benchmark::kMillisecond);

// Set once the canvas has painted: the paint runs inside the filter, so the
// flag means a finished paint, and `ns` is read off `ceas` as it ends (idle
// work the window queues behind the paint is not counted).
struct PictataOData : QObject {
    PictataOData(QWidget* w, const QElapsedTimer& ceas) : w_(w), ceas_(ceas) {
        w->installEventFilter(this);
    }
    ~PictataOData() override {
        if (w_) w_->removeEventFilter(this);
    }
    bool eventFilter(QObject* o, QEvent* e) override {
        if (o != w_ || e->type() != QEvent::Paint || gata) return false;
        w_->removeEventFilter(this);
        QCoreApplication::sendEvent(w_, e);
        ns = ceas_.nsecsElapsed();
        gata = true;
        return true;
    }
    QPointer<QWidget> w_;
    const QElapsedTimer& ceas_;
    bool gata = false;
    qint64 ns = 0;
};

// ---------------------------------------------------------------------------
// Opening a drawing in the shown window, from the open command to the first
// painted canvas: a drawing of n shapes in the proportions of a real job
// (a fifth polylines of 200 points, a fifth texts, the rest rectangles with
// formulas and locked distances), against the same window opening 100.

// The drawing file of `n` shapes, written once per size.
QString desen(int n, const QString& dosar) {
    const QString cale = dosar + QStringLiteral("/desen_%1.quilv").arg(n);
    if (QFileInfo::exists(cale)) return cale;
    editor::Editor e;
    model::Document& d = *e.doc;
    d.variabile = {{QStringLiteral("L"), QStringLiteral("2000")},
                   {QStringLiteral("H"), QStringLiteral("1000")},
                   {QStringLiteral("gr"), QStringLiteral("18")}};
    const int poli = n / 5, texte = n / 5, dreptunghiuri = n - poli - texte;
    const auto nr = [](double v) { return formule::fmt(v); };
    // Names are distinct already: appended without the editor's name check.
    const auto pune = [&](model::DateForma f) {
        d.asigura_layer(f.layer);
        d.forme.append(std::make_shared<model::Forma>(std::move(f)));
    };
    for (int i = 0; i < poli; ++i) {
        model::DateForma f;
        f.nume = QStringLiteral("P%1").arg(i + 1);
        f.tip = model::POLILINIE;
        f.inchisa = true;
        f.campuri.seteaza(QStringLiteral("x"), nr((i % 50) * 120.0));
        f.campuri.seteaza(QStringLiteral("y"), nr((i / 50) * 120.0));
        for (int k = 0; k < 200; ++k) {
            const double a = 2 * std::numbers::pi * k / 200;
            const double r = 50 + 8 * std::sin(7 * a + i);
            f.puncte.append({nr(numere::rotunjeste(50 + r * std::cos(a), 3)),
                             nr(numere::rotunjeste(50 + r * std::sin(a), 3)), QStringLiteral("0")});
        }
        pune(std::move(f));
    }
    for (int i = 0; i < texte; ++i) {
        model::DateForma f;
        f.nume = QStringLiteral("T%1").arg(i + 1);
        f.tip = model::TEXT;
        f.text = QStringLiteral("Piece %1").arg(i + 1);
        f.campuri.seteaza(QStringLiteral("x"), nr((i % 50) * 120.0 + 10));
        f.campuri.seteaza(QStringLiteral("y"), nr(-200 - (i / 50) * 40.0));
        f.campuri.seteaza(QStringLiteral("h"), QStringLiteral("10"));
        f.campuri.seteaza(QStringLiteral("a"), QStringLiteral("0"));
        pune(std::move(f));
    }
    // Boxes in pairs: a plain one, and one inside it whose left and bottom
    // sides are locked to it and whose size is a formula.
    for (int i = 0; i < dreptunghiuri; ++i) {
        model::DateForma f;
        f.tip = model::DREPTUNGHI;
        const int j = i / 2;
        const double x = (j % 60) * 110.0, y = 6000 + (j / 60) * 60.0;
        if (i % 2 == 0) {
            f.nume = QStringLiteral("D%1").arg(i + 1);
            f.campuri.seteaza(QStringLiteral("x"), nr(x));
            f.campuri.seteaza(QStringLiteral("y"), nr(y));
            f.campuri.seteaza(QStringLiteral("w"), QStringLiteral("L/20"));
            f.campuri.seteaza(QStringLiteral("h"), QStringLiteral("H/20"));
            f.campuri.seteaza(QStringLiteral("r"), QStringLiteral("0"));
        } else {
            const QString cadru = QStringLiteral("D%1").arg(i);
            f.nume = QStringLiteral("D%1").arg(i + 1);
            f.campuri.seteaza(QStringLiteral("x"), nr(x + 18));
            f.campuri.seteaza(QStringLiteral("y"), nr(y + 18));
            f.campuri.seteaza(QStringLiteral("w"), cadru + QStringLiteral(".w - 2*gr"));
            f.campuri.seteaza(QStringLiteral("h"), QStringLiteral("gr"));
            f.campuri.seteaza(QStringLiteral("r"), QStringLiteral("2"));
            f.cote.seteaza(QStringLiteral("st"), {cadru, QStringLiteral("st"), QStringLiteral("gr")});
            f.cote.seteaza(QStringLiteral("jos"),
                           {cadru, QStringLiteral("jos"), QStringLiteral("gr")});
        }
        pune(std::move(f));
    }
    e.salveaza(cale);
    return cale;
}

// One open of the file in a shown window, the time until its canvas has
// painted the drawing.
void BM_Deschide(benchmark::State& state) {
    QTemporaryDir dir;
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, dir.path());
    const QString cale = desen(static_cast<int>(state.range(0)), dir.path());
    // The writer's drawing and each closed window are freed on a thread of
    // their own: a program started on a file has nothing to free meanwhile.
    QThread::msleep(1500);
    for (auto _ : state) {
        auto f = std::make_unique<app::Fereastra>();
        f->resize(1600, 1000);
        f->show();
        while (!f->windowHandle() || !f->windowHandle()->isExposed())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        QCoreApplication::processEvents();
        QElapsedTimer ceas;
        PictataOData pictata(f->plansa, ceas);
        ceas.start();
        f->deschide(cale);
        while (!pictata.gata)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        state.SetIterationTime(static_cast<double>(pictata.ns) * 1e-9);
        benchmark::DoNotOptimize(f->ed->doc->forme.size());
        f->ed->modificat = false;
        f.reset();
        QThread::msleep(1500);
    }
}
BENCHMARK(BM_Deschide)->Arg(100)->Arg(10000)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);

} // namespace
