// The properties panel over a closed polyline of 2,000 points with corners:
// the page build (one combo box per corner row), and the refresh after one
// point edit, which must build no widget and write only the changed cell.

#include "editor/editor.h"
#include "model/model.h"
#include "panouri/panouri.h"
#include "plansa/plansa.h"

#include <QCoreApplication>
#include <benchmark/benchmark.h>
#include <memory>

namespace {

constexpr int PUNCTE = 2000;

struct Desen {
    editor::Editor ed;
    std::unique_ptr<plansa::Plansa> pl;
    std::unique_ptr<panouri::PanouProprietati> p;

    Desen() {
        qputenv("QUILVANE_FARA_GL", "1");
        model::DateForma d;
        d.nume = QStringLiteral("P1");
        d.tip = QStringLiteral("polilinie");
        d.inchisa = true;
        for (int i = 0; i < PUNCTE; ++i) {
            // A saw-tooth band: every second point carries a rounded corner.
            const QString x = QString::number(i * 5);
            const QString y = QString::number(i % 2 ? 10 : 0);
            if (i % 2)
                d.puncte.append({x, y, QStringLiteral("0"), QStringLiteral("1"),
                                 QStringLiteral("rotunjire")});
            else
                d.puncte.append({x, y, QStringLiteral("0")});
        }
        d.puncte.append({QString::number(PUNCTE * 5), QStringLiteral("-50"), QStringLiteral("0")});
        d.puncte.append({QStringLiteral("0"), QStringLiteral("-50"), QStringLiteral("0")});
        ed.doc->adauga(std::make_shared<model::Forma>(std::move(d)));
        ed.recalculeaza();
        pl = std::make_unique<plansa::Plansa>(ed);
        p = std::make_unique<panouri::PanouProprietati>(ed, *pl);
        p->resize(380, 900);
        p->show();
        ed.selecteaza({QStringLiteral("P1")});
        QCoreApplication::processEvents();
    }
};

Desen& desen() {
    static Desen d;
    return d;
}

void BM_ConstruiestePagina(benchmark::State& st) {
    Desen& d = desen();
    for (auto _ : st) {
        d.p->construieste();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}
BENCHMARK(BM_ConstruiestePagina)->Unit(benchmark::kMillisecond);

void BM_ReimprospatareDupaUnPunct(benchmark::State& st) {
    Desen& d = desen();
    // The refresh is timed alone: the panel no longer follows the editor.
    QObject::disconnect(&d.ed, &editor::Editor::schimbat, d.p.get(), nullptr);
    int i = 0;
    for (auto _ : st) {
        st.PauseTiming();
        d.ed.seteaza_punct(QStringLiteral("P1"), 100, 1, QString::number(20 + (i++ % 2)));
        st.ResumeTiming();
        d.p->reimprospateaza();
    }
}
BENCHMARK(BM_ReimprospatareDupaUnPunct)->Unit(benchmark::kMillisecond);

} // namespace
