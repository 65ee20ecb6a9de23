// Pages that cost a reader more than poppler: a cairo text of 2,800 italic
// glyphs filled with a gradient, cairo's 1,000 concentric gradient circles,
// 10,000 squares apart beside one bow tie in one clip, 5,000 nested circle
// clips, a form with a crossing clip drawn at 1,000 places and one with a
// 19,899-crossing star at four, a ring lying on the outer clip among 2,000,
// a nonzero pentagram and 10^5 zero-area rings in a clip; each beside a blue
// triangle that must come in with it.
//
// BM_FamilieImport: the same pages' families at other sizes (squares apart
// beside a bow tie, 10,000 to 40,000; concentric circles, 1,000 to 6,000),
// whose time grows as their edges do; the peer is BM_FamilieJudecator.
//
// BM_SubcaiImport: a million squares in one path, each across the next or
// nested, filled by either rule (refused at the shape limit) or set as a
// clip for the gradient (read, the gradient left out by name); the peer is
// BM_SubcaiJudecator. mb is the most the allocator holds during the import
// alone, the page's text made before it left out.
//
// Argument: the page's index in PAGINI, FAMILII or SUBCAI. Bound: every
// import under 1 s and 300 MB with its triangle; the peers are pdftoppm at
// its default resolution. For a page's own peak memory run one argument per
// process (--benchmark_filter='PaginaImport/3/' under /usr/bin/time -v);
// rss_mb is this process's peak so far.

#include "comun/varf_alocat.h"
#include "schimb/import_vector.h"

#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cmath>
#include <sys/resource.h>
#include <zlib.h>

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

// This process's peak so far.
void rss(benchmark::State& st) {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    st.counters["rss_mb"] = static_cast<double>(u.ru_maxrss) / 1024;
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
    st.counters["forme"] = static_cast<double>(forme);
    st.counters["triunghi"] = triunghi;
    st.counters["sarite"] = sarite;
    rss(st);
}
BENCHMARK(BM_PaginaImport)->DenseRange(0, NUMAR - 1)->Iterations(1)->Unit(benchmark::kMillisecond);

// pdftoppm at its default resolution, the peer of every page. A million
// nested squares take poppler past 20 GB, more than the machine can spare
// beside other work: its address space is capped, and a peer stopped there
// is reported as such.
void pdftoppm(benchmark::State& st, const QString& c, QTemporaryDir& d) {
    const QString exe = QStandardPaths::findExecutable(QStringLiteral("pdftoppm"));
    if (exe.isEmpty()) {
        st.SkipWithError("pdftoppm is not installed");
        return;
    }
    for (auto _ : st) {
        QProcess p;
        p.setChildProcessModifier([] {
            const rlimit l{4ul << 30, 4ul << 30};
            setrlimit(RLIMIT_AS, &l);
        });
        p.start(exe, {"-png", c, d.filePath(QStringLiteral("p"))});
        if (!p.waitForFinished(-1) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
            st.SkipWithError("the peer failed or passed 4 GB");
    }
}

void BM_PaginaJudecator(benchmark::State& st) {
    QTemporaryDir d;
    pdftoppm(st, cale(st), d);
}
BENCHMARK(BM_PaginaJudecator)
    ->DenseRange(0, NUMAR - 1)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

struct Subcai {
    const char* nume;
    bool cuib;
    const char* pictura; // the operator after the path, or its clip
};
const Subcai SUBCAI[] = {
    {"1,000,000 squares each across the next, f", false, "f"},
    {"1,000,000 squares each across the next, f*", false, "f*"},
    {"1,000,000 squares each across the next, a clip", false, "W n /S0 sh"},
    {"1,000,000 nested squares, f", true, "f"},
    {"1,000,000 nested squares, f*", true, "f*"},
    {"1,000,000 nested squares, a clip", true, "W n /S0 sh"},
};
constexpr int NUMAR_SUBCAI = static_cast<int>(std::size(SUBCAI));

// `continut` as a one-page PDF of one gradient resource, through Flate.
QString pagina(const QByteArray& continut, QTemporaryDir& d) {
    uLongf n = compressBound(static_cast<uLong>(continut.size()));
    QByteArray z(static_cast<qsizetype>(n), Qt::Uninitialized);
    compress(reinterpret_cast<Bytef*>(z.data()), &n,
             reinterpret_cast<const Bytef*>(continut.constData()),
             static_cast<uLong>(continut.size()));
    z.truncate(static_cast<qsizetype>(n));
    QByteArray pdf = "%PDF-1.7\n";
    std::vector<qsizetype> loc;
    const QByteArray ob[] = {
        "<< /Type /Catalog /Pages 2 0 R >>", "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
        "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 300 300] /Resources << /Shading << /S0 << "
        "/ShadingType 2 /ColorSpace /DeviceRGB /Coords [0 0 300 300] /Function << /FunctionType 2 "
        "/Domain [0 1] /C0 [1 0 0] /C1 [0 0 1] /N 1 >> >> >> >> /Contents 4 0 R >>",
        "<< /Length " + QByteArray::number(z.size()) + " /Filter /FlateDecode >>\nstream\n" + z +
            "\nendstream"};
    for (size_t i = 0; i < std::size(ob); ++i) {
        loc.push_back(pdf.size());
        pdf += QByteArray::number(i + 1) + " 0 obj\n" + ob[i] + "\nendobj\n";
    }
    const qsizetype xref = pdf.size();
    pdf += "xref\n0 5\n0000000000 65535 f \n";
    for (const qsizetype l : loc)
        pdf += QByteArray::number(l).rightJustified(10, '0') + " 00000 n \n";
    pdf +=
        "trailer\n<< /Size 5 /Root 1 0 R >>\nstartxref\n" + QByteArray::number(xref) + "\n%%EOF\n";
    const QString cale = d.filePath(QStringLiteral("s.pdf"));
    QFile f(cale);
    f.open(QIODevice::WriteOnly);
    f.write(pdf);
    return cale;
}

QString subcai(benchmark::State& st, QTemporaryDir& d) {
    const Subcai& s = SUBCAI[st.range(0)];
    st.SetLabel(s.nume);
    QByteArray c = "q 0 0 1 rg 20 20 m 120 20 l 70 110 l f 0 0.5 0 rg\n";
    for (int i = 0; i < 1'000'000; ++i) {
        const double k = s.cuib ? 140.0 * (i + 1) / 1'000'000 : 0;
        c += s.cuib
                 ? QByteArray::number(150 - k, 'f', 6) + ' ' + QByteArray::number(150 - k, 'f', 6) +
                       ' ' + QByteArray::number(2 * k, 'f', 6) + ' ' +
                       QByteArray::number(2 * k, 'f', 6) + " re\n"
                 : QByteArray::number(10 + 0.00025 * i, 'f', 5) + ' ' +
                       QByteArray::number(10 + 0.00027 * i, 'f', 5) + " 10 10 re\n";
    }
    c += QByteArray(s.pictura) + " Q\n";
    return pagina(c, d);
}

// Members of the named pages' families at other sizes: squares apart in a
// grid beside one bow tie in one clip, and concentric circles of four
// curves in one even-odd clip, each then the gradient.
struct Membru {
    const char* nume;
    bool cercuri;
    int n;
};
const Membru FAMILII[] = {
    {"10,000 squares apart and a bow tie", false, 10'000},
    {"20,000 squares apart and a bow tie", false, 20'000},
    {"40,000 squares apart and a bow tie", false, 40'000},
    {"1,000 concentric circles, W*", true, 1'000},
    {"3,000 concentric circles, W*", true, 3'000},
    {"6,000 concentric circles, W*", true, 6'000},
};
constexpr int NUMAR_FAMILII = static_cast<int>(std::size(FAMILII));

QString membru(benchmark::State& st, QTemporaryDir& d) {
    const Membru& m = FAMILII[st.range(0)];
    st.SetLabel(m.nume);
    const auto nr = [](double v) { return QByteArray::number(v, 'f', 4); };
    QByteArray c = "0 0 1 rg 20 20 m 120 20 l 70 110 l f\nq\n";
    if (m.cercuri) {
        constexpr double K = 0.5523, X = 210, Y = 150;
        for (int i = 1; i <= m.n; ++i) {
            const double r = 80.0 * i / m.n, k = K * r;
            c += nr(X + r) + ' ' + nr(Y) + " m " + nr(X + r) + ' ' + nr(Y + k) + ' ' + nr(X + k) +
                 ' ' + nr(Y + r) + ' ' + nr(X) + ' ' + nr(Y + r) + " c " + nr(X - k) + ' ' +
                 nr(Y + r) + ' ' + nr(X - r) + ' ' + nr(Y + k) + ' ' + nr(X - r) + ' ' + nr(Y) +
                 " c " + nr(X - r) + ' ' + nr(Y - k) + ' ' + nr(X - k) + ' ' + nr(Y - r) + ' ' +
                 nr(X) + ' ' + nr(Y - r) + " c " + nr(X + k) + ' ' + nr(Y - r) + ' ' + nr(X + r) +
                 ' ' + nr(Y - k) + ' ' + nr(X + r) + ' ' + nr(Y) + " c\n";
        }
        c += "W* n /S0 sh Q\n";
    } else {
        const int lat = static_cast<int>(std::ceil(std::sqrt(m.n)));
        const double pas = 160.0 / lat;
        for (int i = 0; i < m.n; ++i)
            c += nr(130 + pas * (i % lat)) + ' ' + nr(130 + pas * (i / lat)) + ' ' + nr(0.6 * pas) +
                 ' ' + nr(0.6 * pas) + " re\n";
        c += "20 150 m 60 190 l 60 150 l 20 190 l h\nW n /S0 sh Q\n";
    }
    return pagina(c, d);
}

void BM_FamilieImport(benchmark::State& st) {
    QTemporaryDir d;
    const QString c = membru(st, d);
    for (auto _ : st) {
        model::Document doc(QList<model::Layer>{});
        try {
            import_vector::citeste(c, doc);
        } catch (const model::EroareFisier& e) {
            st.SkipWithError(e.mesaj().toStdString().c_str());
            return;
        }
        st.counters["triunghi"] = are_triunghi(doc);
    }
    rss(st);
}
BENCHMARK(BM_FamilieImport)
    ->DenseRange(0, NUMAR_FAMILII - 1)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

void BM_FamilieJudecator(benchmark::State& st) {
    QTemporaryDir d;
    pdftoppm(st, membru(st, d), d);
}
BENCHMARK(BM_FamilieJudecator)
    ->DenseRange(0, NUMAR_FAMILII - 1)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

void BM_SubcaiImport(benchmark::State& st) {
    QTemporaryDir d;
    const QString c = subcai(st, d);
    QString ce;
    size_t varf = 0;
    for (auto _ : st) {
        model::Document doc(QList<model::Layer>{});
        varf = varf_alocat::peste([&] {
            try {
                for (const auto& [k, n] : import_vector::citeste(c, doc).sarite)
                    ce += QStringLiteral("; %1: %2").arg(k).arg(n);
            } catch (const model::EroareFisier& e) {
                ce = QStringLiteral("; ") + e.mesaj();
            }
        });
    }
    st.counters["mb"] = static_cast<double>(varf) / (1 << 20);
    rss(st);
    st.SetLabel(SUBCAI[st.range(0)].nume + ce.toStdString());
}
BENCHMARK(BM_SubcaiImport)
    ->DenseRange(0, NUMAR_SUBCAI - 1)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

void BM_SubcaiJudecator(benchmark::State& st) {
    QTemporaryDir d;
    pdftoppm(st, subcai(st, d), d);
}
BENCHMARK(BM_SubcaiJudecator)
    ->DenseRange(0, NUMAR_SUBCAI - 1)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

} // namespace
