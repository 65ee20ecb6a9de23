// Pages that cost a reader more than poppler: a cairo text of 2,800 italic
// glyphs filled with a gradient, cairo's 1,000 concentric gradient circles,
// 10,000 squares apart beside one bow tie in one clip, 5,000 nested circle
// clips, a form with a crossing clip drawn at 1,000 places and one with a
// 19,899-crossing star at four, a ring lying on the outer clip among 2,000,
// a nonzero pentagram and 10^5 zero-area rings in a clip; each beside a blue
// triangle that must come in with it.
//
// Argument: the page's index in PAGINI. Bound: every import under 1 s and
// 300 MB with its triangle; the peer is BM_PaginaJudecator (pdftoppm at its
// default resolution). For each page's own peak memory run one argument per
// process (--benchmark_filter='Import/3$' under /usr/bin/time -v); rss_mb is
// this process's peak so far.

#include "schimb/import_vector.h"

#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <sys/resource.h>

namespace {

const char* const PAGINI[] = {
    "cairo_text_40_lines_DejaVu_Serif_Italic_gradient.pdf",
    "cairo_cc_1000_eo.pdf",
    "apart_10000_plus_bowtie.pdf",
    "b_nestclip_circles_5000.pdf",
    "h_form_star501_1000_places.pdf",
    "c_form_star19899_places_x4.pdf",
    "k_coincident_circle_in_2000_rings_eo.pdf",
    "e_pentagram_nz_fill.pdf",
    "h_zero_area_rings_1e5_clip_circ.pdf",
};
constexpr int NUMAR = static_cast<int>(std::size(PAGINI));

QString cale(benchmark::State& st) {
    const char* nume = PAGINI[st.range(0)];
    st.SetLabel(nume);
    const QString c = QStringLiteral(QUILVANE_DATE_COMUNE "/files-t11/") + nume;
    if (!QFile::exists(c)) st.SkipWithError("the file is missing");
    return c;
}

// The blue triangle every page draws first, wherever its matrix puts it.
bool are_triunghi(const model::Document& doc) {
    for (const model::FormaPtr& f : doc.forme)
        if (f->umplere == QStringLiteral("#0000ff") && f->puncte.size() == 3) return true;
    return false;
}

void BM_PaginaImport(benchmark::State& st) {
    const QString c = cale(st);
    qsizetype forme = 0;
    bool triunghi = false;
    int sarite = 0;
    QString ce; // what the page left out, by name
    for (auto _ : st) {
        model::Document doc(QList<model::Layer>{});
        import_vector::Rezultat r;
        try {
            r = import_vector::citeste(c, doc);
        } catch (const model::EroareFisier& e) {
            st.SkipWithError(e.mesaj().toStdString().c_str());
            return;
        }
        forme = r.noi.size();
        triunghi = are_triunghi(doc);
        sarite = 0;
        ce.clear();
        for (const auto& [k, n] : r.sarite) {
            sarite += n;
            ce += QStringLiteral("; %1: %2").arg(k).arg(n);
        }
    }
    st.SetLabel(PAGINI[st.range(0)] + ce.toStdString());
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    st.counters["forme"] = static_cast<double>(forme);
    st.counters["triunghi"] = triunghi;
    st.counters["sarite"] = sarite;
    st.counters["rss_mb"] = static_cast<double>(u.ru_maxrss) / 1024;
}
BENCHMARK(BM_PaginaImport)->DenseRange(0, NUMAR - 1)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_PaginaJudecator(benchmark::State& st) {
    QTemporaryDir d;
    const QString c = cale(st);
    const QString exe = QStandardPaths::findExecutable(QStringLiteral("pdftoppm"));
    for (auto _ : st)
        if (exe.isEmpty() ||
            QProcess::execute(exe, {"-png", c, d.filePath(QStringLiteral("p"))}) != 0)
            st.SkipWithError("the peer failed");
}
BENCHMARK(BM_PaginaJudecator)
    ->DenseRange(0, NUMAR - 1)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

} // namespace
