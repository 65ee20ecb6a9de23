// PDF pages whose clips cross themselves or each other, read by our import
// beside poppler's drawing of them: a star that crosses itself some 125,000
// and 2,000,000 times then a circle, as the two shared files draw them (a
// flat fill in the clips) and with a gradient filled in them, and two combs
// of 1,000 teeth across each other (1,000,000 overlaps) with a gradient;
// a circle then 300 or 1,000 squares sharing a corner, 1,000 or 2,000
// concentric circles, or a spiral of 100,000 points that crosses itself;
// and the pages of a translucent group, a soft mask and two large tints.
//
// Argument: the page's index in PAGINI. Bound: every import under 1 s and
// 200 MB; the peer is BM_DecupajJudecator (pdftoppm at its default
// resolution). rss_mb: this process's peak resident memory.

#include "comun/inele_incrucisate.h"
#include "comun/ostil_vector.h"
#include "schimb/import_vector.h"

#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <sys/resource.h>

namespace {

QByteArray stea(int n) {
    std::vector<Punct2> p = inele_incrucisate::stea(n, n / 2);
    for (Punct2& q : p)
        q = {150 + q.x, 150 + q.y};
    return inele_incrucisate::cale_pdf(p);
}

const QByteArray CERC = "230 160 m 230 193.1371 203.1371 220 170 220 c 136.8629 220 110 "
                        "193.1371 110 160 c 110 126.8629 136.8629 100 170 100 c 203.1371 100 "
                        "230 126.8629 230 160 c h";

QByteArray gradient(const QByteArray& a, const QByteArray& b) {
    return ostil_vector::pagina_gradient("q " + a + " W n " + b + " W n /S0 sh Q" +
                                         ostil_vector::TRIUNGHI);
}

struct Pagina {
    const char* nume;
    QByteArray (*fa)(); // empty: the shared file of that name
};

const Pagina PAGINI[] = {
    {"files-t9/p6_clip_star_501_then_circle_clip.pdf", nullptr},
    {"files-t9/p6_clip_star_2001_then_circle_clip.pdf", nullptr},
    {"star {501/250} then a circle, a gradient in them", [] { return gradient(stea(501), CERC); }},
    {"star {2001/1000} then a circle, a gradient in them",
     [] { return gradient(stea(2001), CERC); }},
    {"files-t10/cornersq_300_circle_then_clip.pdf", nullptr},
    {"files-t10/cornersq_1000_circle_then_clip.pdf", nullptr},
    {"files-t10/cc_1000.pdf", nullptr},
    {"files-t10/cc_2000.pdf", nullptr},
    {"files-t10/wobble_100000_circle_then_clip.pdf", nullptr},
    {"files-t10/g_group_CA_0.5_ca_0.3.pdf", nullptr},
    {"files-t10/g_group_smask_only_0.5.pdf", nullptr},
    {"files-t10/t0_4194304.pdf", nullptr},
    {"files-t10/t0_4194560.pdf", nullptr},
    {"two combs of 1,000 teeth across, a gradient in them",
     [] {
         return gradient(
             inele_incrucisate::cale_pdf(inele_incrucisate::pieptene_drept(1000, false)),
             inele_incrucisate::cale_pdf(inele_incrucisate::pieptene_drept(1000, true)));
     }},
};
constexpr int NUMAR = static_cast<int>(std::size(PAGINI));

QString cale(benchmark::State& st, QTemporaryDir& d) {
    const Pagina& p = PAGINI[st.range(0)];
    st.SetLabel(p.nume);
    if (!p.fa) {
        const QString c = QStringLiteral(QUILVANE_DATE_COMUNE "/") + p.nume;
        if (!QFile::exists(c)) st.SkipWithError("the file is missing");
        return c;
    }
    const QString c = d.filePath(QStringLiteral("p.pdf"));
    QFile f(c);
    f.open(QIODevice::WriteOnly);
    f.write(p.fa());
    return c;
}

void BM_DecupajImport(benchmark::State& st) {
    QTemporaryDir d;
    const QString c = cale(st, d);
    qsizetype forme = 0;
    for (auto _ : st) {
        model::Document doc(QList<model::Layer>{});
        forme = import_vector::citeste(c, doc).noi.size();
    }
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    st.counters["forme"] = static_cast<double>(forme);
    st.counters["rss_mb"] = static_cast<double>(u.ru_maxrss) / 1024;
}
BENCHMARK(BM_DecupajImport)->DenseRange(0, NUMAR - 1)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_DecupajJudecator(benchmark::State& st) {
    QTemporaryDir d;
    const QString c = cale(st, d);
    const QString exe = QStandardPaths::findExecutable(QStringLiteral("pdftoppm"));
    for (auto _ : st)
        if (exe.isEmpty() ||
            QProcess::execute(exe, {"-png", c, d.filePath(QStringLiteral("p"))}) != 0)
            st.SkipWithError("the peer failed");
}
BENCHMARK(BM_DecupajJudecator)
    ->DenseRange(0, NUMAR - 1)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

} // namespace
