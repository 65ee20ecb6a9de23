// One path of many closed rings (a barcode, a grille, a slotted panel): the
// import finds each ring's holder through the rings' boxes. A PDF page and
// an SVG file of one such path each, read by our import and drawn by
// poppler and librsvg beside it.
//
// Bounds: BM_IneleImport/0 (PDF, 150,000 rectangles in one path) and
// BM_IneleImport/1 (SVG, 150,000 bars in one path) each under 1.5 s; the
// peers are BM_IneleJudecator/0 (pdftoppm at 72 dpi) and /1 (rsvg-convert
// at 96 dpi). rss_mb: this process's peak resident memory.

#include "comun/ostil_vector.h"
#include "schimb/import_vector.h"

#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <memory>
#include <sys/resource.h>

namespace {

constexpr int INELE = 150'000;

// Small rectangles in rows across an A4 page, all in one path, filled once.
QByteArray pdf_inele() {
    QByteArray c;
    c.reserve(INELE * 20);
    for (int i = 0; i < INELE; ++i)
        c += QByteArray::number((i % 400) * 1.4, 'f', 1) + ' ' +
             QByteArray::number((i / 400) * 2.2, 'f', 1) + " 1 2 re\n";
    return ostil_vector::pagina_flate(c + "f\n");
}

// Bars side by side in rows, one path.
QByteArray svg_inele() {
    QByteArray b = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"400mm\" height=\"750mm\" "
                   "viewBox=\"0 0 400 750\"><path fill=\"#000\" d=\"";
    for (int i = 0; i < INELE; ++i)
        b += 'M' + QByteArray::number(i % 500 * 0.8, 'f', 1) + ' ' +
             QByteArray::number(i / 500 * 2.5, 'f', 1) + "h0.5v2h-0.5z";
    return b + "\"/></svg>\n";
}

QString scrie(QTemporaryDir& d, int fel) {
    const QString cale = d.filePath(fel == 0 ? QStringLiteral("a.pdf") : QStringLiteral("a.svg"));
    QFile f(cale);
    f.open(QIODevice::WriteOnly);
    f.write(fel == 0 ? pdf_inele() : svg_inele());
    return cale;
}

void BM_IneleImport(benchmark::State& st) {
    QTemporaryDir d;
    const QString cale = scrie(d, static_cast<int>(st.range(0)));
    qsizetype forme = 0;
    for (auto _ : st) {
        auto doc = std::make_unique<model::Document>(QList<model::Layer>{});
        forme = import_vector::citeste(cale, *doc).noi.size();
        st.PauseTiming();
        doc.reset();
        st.ResumeTiming();
    }
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    st.counters["forme"] = static_cast<double>(forme);
    st.counters["rss_mb"] = static_cast<double>(u.ru_maxrss) / 1024;
}
BENCHMARK(BM_IneleImport)->DenseRange(0, 1)->Iterations(1)->Unit(benchmark::kMillisecond);

// The grouping alone: which ring holds which, for the same rectangles.
void BM_IneleCuib(benchmark::State& st) {
    import_vector::Cale c(import_vector::ID);
    for (int i = 0; i < INELE; ++i) {
        const double x = (i % 400) * 1.4, y = (i / 400) * 2.2;
        c.muta(x, y);
        c.linie(x + 1, y);
        c.linie(x + 1, y + 2);
        c.linie(x, y + 2);
        c.inchide();
    }
    for (auto _ : st)
        benchmark::DoNotOptimize(import_vector::_numar_forme(c, true, false));
}
BENCHMARK(BM_IneleCuib)->Iterations(3)->Unit(benchmark::kMillisecond);

void BM_IneleJudecator(benchmark::State& st) {
    const bool pdf = st.range(0) == 0;
    const QString exe = QStandardPaths::findExecutable(pdf ? QStringLiteral("pdftoppm")
                                                           : QStringLiteral("rsvg-convert"));
    if (exe.isEmpty()) {
        st.SkipWithError("the peer is not installed");
        return;
    }
    QTemporaryDir d;
    const QString cale = scrie(d, pdf ? 0 : 1);
    const QStringList argumente =
        pdf ? QStringList{"-r", "72", "-png", cale, d.filePath(QStringLiteral("p"))}
            : QStringList{"-d", "96", "-p", "96", "-o", d.filePath(QStringLiteral("p.png")), cale};
    // No memory figure: a child's peak counts this process's pages from before its exec.
    for (auto _ : st)
        if (QProcess::execute(exe, argumente) != 0) st.SkipWithError("the peer failed");
}
BENCHMARK(BM_IneleJudecator)->DenseRange(0, 1)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace
