// Long work started from the real window, as the user starts it: the longest
// the window's events wait from the command until the window is back
// ("answer_ms"; bound 500 on a quiet machine), the whole command
// ("total_ms") and the machine's load when it ran ("load", the one-minute
// average of /proc/loadavg):
// - Vectorize Image of a dense 3000 x 3000 px picture of 8 colours (dots of
//   9 px every 10 px, some 75,000 shapes), traced and its shapes put in
//   ("shapes");
// - Export of a 100 x 100 array of a text to PDF, SVG, EPS, DXF and PNG
//   (72 dpi), each under the progress line.
// Offscreen; under a display (xvfb-run -a env QT_QPA_PLATFORM=xcb ...) the
// painting of the canvas is the window system's.

#include "app/app.h"
#include "comun/raspuns.h"
#include "editor/editor.h"
#include "model/model.h"
#include "schimb/vectorizare.h"
#include "schimb/vectorizare_ajutor.h"

#include <QApplication>
#include <QDialog>
#include <QFile>
#include <QPainter>
#include <QSettings>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QWindow>
#include <benchmark/benchmark.h>

#include <memory>
#include <random>

namespace {

using bench::Ceas;
using bench::secunde;

std::unique_ptr<app::Fereastra> fereastra() {
    auto f = std::make_unique<app::Fereastra>();
    f->resize(1600, 1000);
    f->show();
    while (!f->windowHandle() || !f->windowHandle()->isExposed())
        QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    return f;
}

// `comanda` run in the window, and the window's events until it is quiet.
template <class F> void masoara(benchmark::State& st, F comanda) {
    const bench::PauzaEvenimente pauza;
    const auto a = Ceas::now();
    comanda();
    for (int i = 0; i < 3; ++i)
        QCoreApplication::processEvents();
    st.counters["total_ms"] = 1e3 * secunde(a, Ceas::now());
    st.counters["answer_ms"] = 1e3 * pauza.cea_mai_lunga();
    st.counters["load"] = bench::incarcare();
}

QImage poza_densa() {
    return vectorizare_ajutor::pictura(3000, 3000, [](QPainter& p) {
        std::mt19937 g(7);
        const QColor culori[] = {Qt::black, Qt::red,     Qt::green,  Qt::blue,
                                 Qt::cyan,  Qt::magenta, Qt::yellow, Qt::gray};
        for (int r = 0; r < 300; ++r)
            for (int k = 0; k < 300; ++k) {
                p.setBrush(culori[g() % 8]);
                p.drawEllipse(QPointF(k * 10 + 5, r * 10 + 5), 4.5, 4.5);
            }
    });
}

void BM_Vectorizeaza(benchmark::State& st) {
    QTemporaryDir dir;
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, dir.path());
    vectorizare::instaleaza();
    const QString cale = dir.filePath(QStringLiteral("dens.png"));
    poza_densa().save(cale);
    for (auto _ : st) {
        st.PauseTiming();
        auto f = fereastra();
        f->ed->adauga_imagine(cale, Punct2{0, 0});
        f->dialoguri.ruleaza = [](QDialog& d) {
            d.findChildren<QSpinBox*>().value(0)->setValue(8);
            return static_cast<int>(QDialog::Accepted);
        };
        QCoreApplication::processEvents();
        st.ResumeTiming();
        masoara(st, [&] { f->vectorizeaza(); });
        st.counters["shapes"] = static_cast<double>(f->ed->doc->forme.size());
        st.PauseTiming();
        f.reset();
        st.ResumeTiming();
    }
}
BENCHMARK(BM_Vectorizeaza)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

const char* const FORMATE[] = {"pdf", "svg", "eps", "dxf", "png"};

void BM_Exporta(benchmark::State& st) {
    QTemporaryDir dir;
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, dir.path());
    const QString ext = QString::fromLatin1(FORMATE[st.range(0)]);
    auto f = fereastra();
    f->setari.setValue(QStringLiteral("export_arata_optiuni"), QStringLiteral("false"));
    f->setari.setValue(QStringLiteral("export_dpi"), 72);
    model::DateForma d;
    d.nume = QStringLiteral("T");
    d.tip = model::TEXT;
    d.text = QStringLiteral("Quilvane");
    for (const auto& [k, v] : {std::pair{"x", "0"},
                               {"y", "0"},
                               {"h", "10"},
                               {"nx", "100"},
                               {"ny", "100"},
                               {"px", "60"},
                               {"py", "15"}})
        d.campuri.seteaza(QString::fromLatin1(k), QString::fromLatin1(v));
    f->ed->adauga_forma(std::make_shared<model::Forma>(std::move(d)));
    f->ed->selecteaza({});
    QCoreApplication::processEvents();
    const QString cale = dir.filePath(QStringLiteral("copii.") + ext);
    f->dialoguri.salvare_filtru = [&](QWidget*, const QString&, const QString&, const QString&,
                                      const QString& filtru) {
        return std::pair{cale, filtru};
    };
    for (auto _ : st) {
        QFile::remove(cale);
        masoara(st, [&] { f->exporta(); });
        if (!QFile::exists(cale)) st.SkipWithError("nothing was written");
    }
    st.SetLabel(ext.toStdString());
}
BENCHMARK(BM_Exporta)
    ->DenseRange(0, 4)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(1);

} // namespace
