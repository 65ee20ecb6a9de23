// Tracing pictures into shapes, side by side with a bitmap tracer run as a
// process on the same picture (written as PBM) with the same speck size.
// Target: BM_Vectorizare/... at most 10x BM_Potrace/... of the same picture.
// Load: a dense pattern of 1000 x 1000 px (about 4,400 shapes) and of
// 3000 x 3000 px, and a drawing of shapes and text of 1400 x 1000 px, two
// colours, the dialog's defaults (smoothing 0.4 px, specks 20 px²).
// Wall time: the peer's work is in a child process.

#include "schimb/vectorizare_ajutor.h"

#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

enum Poza { DENS_1000, DENS_3000, DESEN };

QImage poza(int64_t p) {
    switch (p) {
    case DENS_1000:
        return vectorizare_ajutor::model_dens(1000, 1000, 12);
    case DENS_3000:
        return vectorizare_ajutor::model_dens(3000, 3000, 12);
    default:
        return vectorizare_ajutor::desen_cu_text();
    }
}

void nume(benchmark::internal::Benchmark* b) {
    b->ArgNames({"poza"})->Arg(DENS_1000)->Arg(DENS_3000)->Arg(DESEN);
    b->Unit(benchmark::kMillisecond)->UseRealTime();
}

void BM_Vectorizare(benchmark::State& st) {
    const model::ImagineFundal im = vectorizare_ajutor::inregistrare(poza(st.range(0)));
    qsizetype forme = 0;
    for (auto _ : st) {
        const QList<model::FormaPtr> r = vectorizare::forme_din_imagine(im);
        forme = r.size();
        benchmark::DoNotOptimize(r);
    }
    st.counters["forme"] = static_cast<double>(forme);
}
BENCHMARK(BM_Vectorizare)->Apply(nume);

void BM_Potrace(benchmark::State& st) {
    const QString potrace = QStandardPaths::findExecutable(QStringLiteral("potrace"));
    if (potrace.isEmpty()) {
        st.SkipWithError("potrace is not installed");
        return;
    }
    QTemporaryDir dir;
    const QString in = dir.filePath(QStringLiteral("poza.pbm"));
    {
        QFile f(in);
        f.open(QIODevice::WriteOnly);
        f.write(vectorizare_ajutor::pbm(poza(st.range(0))));
    }
    const QStringList args{QStringLiteral("-b"),
                           QStringLiteral("svg"),
                           QStringLiteral("-t"),
                           QStringLiteral("20"),
                           QStringLiteral("-o"),
                           dir.filePath(QStringLiteral("poza.svg")),
                           in};
    for (auto _ : st) {
        QProcess p;
        p.start(potrace, args);
        if (!p.waitForFinished(-1) || p.exitCode() != 0) {
            st.SkipWithError("potrace failed");
            return;
        }
    }
}
BENCHMARK(BM_Potrace)->Apply(nume);

} // namespace
