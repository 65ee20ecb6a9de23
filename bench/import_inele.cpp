// One path of 150,000 (or 20,000) closed rings, filled once, of each family of
// tests/schimb/inele_ajutor.h: rectangles in rows (a barcode, a slotted
// panel), squares round one centre, L shapes each in the notch of the one
// before, C profiles each in the mouth of the one before, thin triangles
// across the page with squares beside them, and random cells of rings in
// rings. A PDF page and an SVG file of each, read by our import and drawn by
// poppler and librsvg beside it.
//
// Arguments: the family (0 grid, 1 concentric, 2 nested L, 3 C profiles,
// 4 triangles and squares, 5 random), the file (0 PDF, 1 SVG) and the load:
// 0 the family alone, 1 with, beside it, two squares sharing a side, a bow
// tie and a spike that runs back along itself, 2 the same with 20,000 rings
// of the family.
// Bounds: every BM_IneleImport under 1.5 s; the peers are BM_IneleJudecator
// (pdftoppm, rsvg-convert), each drawing the page 3000 pixels across.
// BM_IneleCuib: which ring holds which alone, for the same rings. rss_mb:
// this process's peak resident memory.

#include "comun/ostil_vector.h"
#include "schimb/import_vector.h"
#include "schimb/inele_ajutor.h"

#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <memory>
#include <sys/resource.h>

namespace {

constexpr int INELE = 150'000;
constexpr double PIXELI = 3000;

const inele_ajutor::Inele& inele(int familie, int64_t sarcina = 0) {
    static std::vector<inele_ajutor::Inele> cache(3 * inele_ajutor::familii().size());
    auto& r = cache[static_cast<size_t>(3 * familie + sarcina)];
    if (r.empty()) {
        r = inele_ajutor::familii()[static_cast<size_t>(familie)].fa(sarcina == 2 ? 20'000 : INELE);
        if (sarcina) {
            const inele_ajutor::Inele a = inele_ajutor::atinse(inele_ajutor::cutie(r));
            r.insert(r.end(), a.begin(), a.end());
        }
    }
    return r;
}

// The page or the picture holds the rings' box and a margin of 1.
std::array<double, 4> pagina(int familie, int64_t sarcina) {
    const auto b = inele_ajutor::cutie(inele(familie, sarcina));
    return {b[0] - 1, b[1] - 1, b[2] + 1, b[3] + 1};
}

QByteArray pdf(int familie, int64_t sarcina) {
    const auto b = pagina(familie, sarcina);
    const QByteArray media = "[" + inele_ajutor::numar(b[0]) + ' ' + inele_ajutor::numar(b[1]) +
                             ' ' + inele_ajutor::numar(b[2]) + ' ' + inele_ajutor::numar(b[3]) +
                             ']';
    return ostil_vector::pdf(
        {{"<< /Type /Catalog /Pages 2 0 R >>", {}},
         {"<< /Type /Pages /Kids [3 0 R] /Count 1 >>", {}},
         {"<< /Type /Page /Parent 2 0 R /MediaBox " + media + " /Contents 4 0 R >>", {}},
         {"<< /Filter /FlateDecode >>",
          ostil_vector::flate(inele_ajutor::continut_pdf(inele(familie, sarcina)))}});
}

QByteArray svg(int familie, int64_t sarcina) {
    const auto b = pagina(familie, sarcina);
    const QByteArray w = inele_ajutor::numar(b[2] - b[0]), h = inele_ajutor::numar(b[3] - b[1]);
    return "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + w + "mm\" height=\"" + h +
           "mm\" viewBox=\"" + inele_ajutor::numar(b[0]) + ' ' + inele_ajutor::numar(b[1]) + ' ' +
           w + ' ' + h + "\"><path fill=\"#000\" fill-rule=\"evenodd\" d=\"" +
           inele_ajutor::date_svg(inele(familie, sarcina)) + "\"/></svg>\n";
}

QString scrie(QTemporaryDir& d, int familie, bool e_pdf, int64_t sarcina) {
    const QString cale = d.filePath(e_pdf ? QStringLiteral("a.pdf") : QStringLiteral("a.svg"));
    QFile f(cale);
    f.open(QIODevice::WriteOnly);
    f.write(e_pdf ? pdf(familie, sarcina) : svg(familie, sarcina));
    return cale;
}

void nume(benchmark::State& st) {
    st.SetLabel(std::string(inele_ajutor::familii()[static_cast<size_t>(st.range(0))].nume) +
                (st.range(1) == 0 ? ", PDF" : ", SVG") +
                (st.range(2) == 1   ? ", with rings that meet"
                 : st.range(2) == 2 ? ", 20,000 rings, with rings that meet"
                                    : ""));
}

void BM_IneleImport(benchmark::State& st) {
    nume(st);
    QTemporaryDir d;
    const QString cale = scrie(d, static_cast<int>(st.range(0)), st.range(1) == 0, st.range(2));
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
BENCHMARK(BM_IneleImport)
    ->ArgsProduct({benchmark::CreateDenseRange(0, 5, 1), {0, 1}, {0, 1, 2}})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

// The grouping alone: which ring holds which.
void BM_IneleCuib(benchmark::State& st) {
    st.SetLabel(inele_ajutor::familii()[static_cast<size_t>(st.range(0))].nume);
    import_vector::Cale c(import_vector::ID);
    for (const auto& i : inele(static_cast<int>(st.range(0)))) {
        c.muta(i[0].x, i[0].y);
        for (size_t k = 1; k < i.size(); ++k)
            c.linie(i[k].x, i[k].y);
        c.inchide();
    }
    int forme = 0;
    for (auto _ : st)
        benchmark::DoNotOptimize(forme = import_vector::_numar_forme(c, true, false));
    st.counters["forme"] = forme;
}
BENCHMARK(BM_IneleCuib)->DenseRange(0, 5)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_IneleJudecator(benchmark::State& st) {
    nume(st);
    const bool e_pdf = st.range(1) == 0;
    const QString exe = QStandardPaths::findExecutable(e_pdf ? QStringLiteral("pdftoppm")
                                                             : QStringLiteral("rsvg-convert"));
    if (exe.isEmpty()) {
        st.SkipWithError("the peer is not installed");
        return;
    }
    const int familie = static_cast<int>(st.range(0));
    QTemporaryDir d;
    const QString cale = scrie(d, familie, e_pdf, st.range(2));
    const auto b = pagina(familie, st.range(2));
    // PDF units are points, the SVG's millimetres.
    const double latura = std::max(b[2] - b[0], b[3] - b[1]);
    const QString dpi = QString::number(PIXELI / latura * (e_pdf ? 72 : 25.4), 'f', 3);
    const QStringList argumente =
        e_pdf ? QStringList{"-r", dpi, "-png", cale, d.filePath(QStringLiteral("p"))}
              : QStringList{"-d", dpi, "-p", dpi, "-o", d.filePath(QStringLiteral("p.png")), cale};
    // No memory figure: a child's peak counts this process's pages from before its exec.
    for (auto _ : st)
        if (QProcess::execute(exe, argumente) != 0) st.SkipWithError("the peer failed");
}
BENCHMARK(BM_IneleJudecator)
    ->ArgsProduct({benchmark::CreateDenseRange(0, 5, 1), {0, 1}, {0, 1, 2}})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

// The files of nested L shapes that took minutes (6.0 s and 110 s as PDF,
// 3.7 s and 56 s as SVG), and 5,000 of them beside two squares sharing a side
// (1.7 s), from the folder of the shared inputs (QUILVANE_FISIERE_INELE, when
// set, names another).
const char* const FISIERE[] = {"files-t8/p5_nested_L_5k.pdf", "files-t8/p5_nested_L_20k.pdf",
                               "files-t8/s5_nested_L_5k.svg", "files-t8/s5_nested_L_20k.svg",
                               "files-t9/p6_nestedL_5k_plus_touching_pair.pdf"};
constexpr int NUMAR_FISIERE = 5;

QString fisier(benchmark::State& st) {
    QString dosar = qEnvironmentVariable("QUILVANE_FISIERE_INELE");
    if (dosar.isEmpty()) dosar = QStringLiteral(QUILVANE_DATE_COMUNE);
    const QString cale = dosar + '/' + FISIERE[st.range(0)];
    st.SetLabel(FISIERE[st.range(0)]);
    if (!QFile::exists(cale)) st.SkipWithError("the file is missing");
    return cale;
}

void BM_IneleFisier(benchmark::State& st) {
    const QString cale = fisier(st);
    qsizetype forme = 0;
    for (auto _ : st) {
        model::Document doc(QList<model::Layer>{});
        forme = import_vector::citeste(cale, doc).noi.size();
    }
    st.counters["forme"] = static_cast<double>(forme);
}
BENCHMARK(BM_IneleFisier)
    ->DenseRange(0, NUMAR_FISIERE - 1)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

// The peers on those files, at their own default resolution.
void BM_IneleFisierJudecator(benchmark::State& st) {
    const QString cale = fisier(st);
    const bool e_pdf = cale.endsWith(QLatin1String(".pdf"));
    const QString exe = QStandardPaths::findExecutable(e_pdf ? QStringLiteral("pdftoppm")
                                                             : QStringLiteral("rsvg-convert"));
    QTemporaryDir d;
    const QStringList argumente =
        e_pdf ? QStringList{"-png", cale, d.filePath(QStringLiteral("p"))}
              : QStringList{"-o", d.filePath(QStringLiteral("p.png")), cale};
    for (auto _ : st)
        if (exe.isEmpty() || QProcess::execute(exe, argumente) != 0)
            st.SkipWithError("the peer failed");
}
BENCHMARK(BM_IneleFisierJudecator)
    ->DenseRange(0, NUMAR_FISIERE - 1)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

} // namespace
