// Vector import: an SVG of many paths against a bare stream-reader pass over
// the same bytes, a PDF page of many painted paths against qpdf's own parse of
// it, the growth of both with the file (naming, ids and styles stay linear),
// and every hostile file on its way to its error.
//
// Bounds: BM_SvgCai/100000 at most 15x BM_XmlGol/100000, and /200000 at most
// 4.5x /50000; BM_PdfCai/100000 at most 10x BM_QpdfCai/100000, and /200000 at
// most 4.5x /50000 (200000 shapes is the import's own limit). BM_Ostil: each
// file at most 2 s, its rss_mb (the process's peak resident memory during the
// read) at most 512; "3e6 re f" and "8e6 m, one triangle" (76 KB and 70 KB
// of Flate) each under 1 s and 200 MB, beside BM_PopplerPatrate drawing the
// first of them. "1e6 subpaths in one d" (SVG, 16 MB) and "in one path"
// (PDF): refused at the shape limit each within 1 s and 300 MB (they took
// 7.6 s and 1.94 GB, and 424 MB, building the shapes first). The pages whose cost once grew without bound (operands no
// operator takes, saved states, forms kept or parsed again, paths never
// painted): each under 1 s and 200 MB, its triangle kept or a refusal
// naming its limit, beside BM_Poppler drawing the same file. BM_Flux: clips
// filled by gradients, one-token flaws, a part of the content too large to
// decode, operands past those an operator takes, each under 1 s and 200 MB
// beside BM_PopplerFlux.
// BM_Intregi: pages read at the wrong size or colours, or lost to a budget
// or one flaw, where poppler draws them: each under 1 s and 200 MB beside
// BM_PopplerIntregi.
// BM_SvgFoaieDeStil: a style sheet of 10^6 "{" before one "}" (1 MB) and one
// of 10^6 rules (22 MB), each read in one pass: at most BM_RsvgFoaieDeStil's
// time drawing the same file, rss_mb within the process's own 25 MB and 6x
// the file's size.

#include "schimb/import_vector.h"
#include "comun/ostil_obiecte.h"
#include "comun/ostil_vector.h"
#include "comun/qpdf_parcurge.h"
#include "comun/varf_memorie.h"

#include <QBuffer>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QXmlStreamReader>
#include <benchmark/benchmark.h>
#include <functional>
#include <memory>
#include <sys/resource.h>

namespace {

using namespace ostil_vector;

// n styled paths of about 150 bytes, each with an id and a class.
QByteArray svg(int n) {
    QByteArray b = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"1000mm\" height=\"1000mm\" "
                   "viewBox=\"0 0 1000 1000\"><style>.a{fill:#336699} .b{stroke:#000}</style>\n";
    for (int i = 0; i < n; ++i) {
        const QByteArray x = QByteArray::number(i % 1000), y = QByteArray::number(i / 1000 % 1000);
        b += "<path id=\"p" + QByteArray::number(i) +
             "\" class=\"a b\" style=\"stroke-width:0.5\" "
             "d=\"M" +
             x + " " + y +
             " l 0.8 0 c 0.1 0.2 0.1 0.4 0 0.6 l -0.8 0 a 0.3 0.3 0 0 1 0 -0.6 z\"/>\n";
    }
    return b + "</svg>\n";
}

QByteArray pdf_cai(int n) {
    QByteArray c;
    for (int i = 0; i < n; ++i) {
        const QByteArray x = QByteArray::number(i % 1000), y = QByteArray::number(i / 1000 % 1000);
        c += "0.2 0.4 0.6 rg " + x + " " + y + " m 0.8 0 l 0.8 0.6 0.1 0.6 0 0.3 c h f\n";
    }
    return pagina(c, "<< >>", {}, "[0 0 1000 1000]");
}

QString scrie(QTemporaryDir& d, const QString& nume, const QByteArray& b) {
    const QString cale = d.filePath(nume);
    QFile f(cale);
    f.open(QIODevice::WriteOnly);
    f.write(b);
    return cale;
}

// Dropping the drawing is the cost of closing it, not of reading it.
void importa(benchmark::State& st, const QString& cale) {
    auto doc = std::make_unique<model::Document>(QList<model::Layer>{});
    benchmark::DoNotOptimize(import_vector::citeste(cale, *doc).noi.size());
    st.PauseTiming();
    doc.reset();
    st.ResumeTiming();
}

void BM_XmlGol(benchmark::State& st) {
    QByteArray b = svg(static_cast<int>(st.range(0)));
    for (auto _ : st) {
        QBuffer buf(&b);
        buf.open(QIODevice::ReadOnly);
        QXmlStreamReader r(&buf);
        int64_t n = 0;
        while (!r.atEnd())
            if (r.readNext() == QXmlStreamReader::StartElement) n += r.attributes().size();
        benchmark::DoNotOptimize(n);
    }
    st.SetBytesProcessed(st.iterations() * b.size());
}
BENCHMARK(BM_XmlGol)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_SvgCai(benchmark::State& st) {
    QTemporaryDir d;
    const QString cale = scrie(d, QStringLiteral("cai.svg"), svg(static_cast<int>(st.range(0))));
    for (auto _ : st)
        importa(st, cale);
}
BENCHMARK(BM_SvgCai)->Arg(50000)->Arg(100000)->Arg(200000)->Unit(benchmark::kMillisecond);

void BM_QpdfCai(benchmark::State& st) {
    QTemporaryDir d;
    const QString cale =
        scrie(d, QStringLiteral("cai.pdf"), pdf_cai(static_cast<int>(st.range(0))));
    for (auto _ : st)
        benchmark::DoNotOptimize(qpdf_parcurge(cale.toStdString()));
}
BENCHMARK(BM_QpdfCai)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_PdfCai(benchmark::State& st) {
    QTemporaryDir d;
    const QString cale =
        scrie(d, QStringLiteral("cai.pdf"), pdf_cai(static_cast<int>(st.range(0))));
    for (auto _ : st)
        importa(st, cale);
}
BENCHMARK(BM_PdfCai)->Arg(50000)->Arg(100000)->Arg(200000)->Unit(benchmark::kMillisecond);

// ---- hostile files ----

using bench::uita_varful;
using bench::varf_mb;

struct Ostil {
    const char* nume;
    const char* fisier;
    std::function<QByteArray(QTemporaryDir&)> fa; // empty bytes: the setup failed
    bool eroare;                                  // else it reads without drawing anything
};

QByteArray parola(QTemporaryDir& d) {
    const QString qpdf = QStandardPaths::findExecutable(QStringLiteral("qpdf"));
    const QString sursa = scrie(d, QStringLiteral("deschis.pdf"), pagina("0 0 5 5 re f"));
    const QString inchis = d.filePath(QStringLiteral("parola.pdf"));
    if (qpdf.isEmpty() ||
        QProcess::execute(qpdf, {"--encrypt", "u", "o", "256", "--", sursa, inchis}) != 0)
        return {};
    QFile f(inchis);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

const std::vector<Ostil>& ostile() {
    static const std::vector<Ostil> o = {
        {"billion laughs", "a.svg", [](QTemporaryDir&) { return laughs(); }, true},
        {"SYSTEM entity", "a.svg",
         [](QTemporaryDir& d) {
             return entitate_sistem(scrie(d, QStringLiteral("secret.svg"),
                                          SVG + "<rect width=\"5\" height=\"5\"/></svg>")
                                        .toUtf8());
         },
         false},
        {"100000 nested g", "a.svg", [](QTemporaryDir&) { return cuib(100000); }, false},
        {"50 MB d", "a.svg", [](QTemporaryDir&) { return cale_lunga(6'250'000); }, true},
        {"2^20 use fan-out", "a.svg", [](QTemporaryDir&) { return evantai(20); }, true},
        {"self-invoking form", "a.pdf", [](QTemporaryDir&) { return forma_bucla(); }, false},
        {"fan-out forms", "a.pdf", [](QTemporaryDir&) { return forme_evantai(); }, true},
        {"Flate bomb", "a.pdf", [](QTemporaryDir&) { return bomba_flate(); }, false},
        {"password", "a.pdf", parola, true},
        {"truncated xref", "a.pdf", [](QTemporaryDir&) { return xref_trunchiat(); }, true},
        {"3e6 re f", "a.pdf", [](QTemporaryDir&) { return patrate(3'000'000); }, true},
        {"8e6 m, one triangle", "a.pdf", [](QTemporaryDir&) { return mutari(8'000'000); }, false},
        {"1e6 subpaths in one d", "a.svg", [](QTemporaryDir&) { return subcai_svg(1'000'000); },
         true},
        {"1e6 subpaths in one path", "a.pdf",
         [](QTemporaryDir&) { return subcai_pdf(1'000'000); }, true},
    };
    return o;
}

// Pages of a few dozen KB whose cost once grew with what they repeat.
const std::vector<Ostil>& nemarginite() {
    static const std::vector<Ostil> o = {
        {"33e6 zeros, one triangle", "a.pdf", [](QTemporaryDir&) { return zerouri(33'000'000); },
         false},
        {"66e6 lone /, one triangle", "a.pdf",
         [](QTemporaryDir&) { return nume_goale(66'000'000); }, false},
        {"1e7 q", "a.pdf", [](QTemporaryDir&) { return stari(10'000'000); }, true},
        {"2e7 q", "a.pdf", [](QTemporaryDir&) { return stari(20'000'000); }, true},
        {"4 forms of 1e5 ops of 150 operands", "a.pdf",
         [](QTemporaryDir&) { return forme_late(4, 100'000, 150); }, false},
        {"1e5-op form in 60 MB, 190 draws", "a.pdf",
         [](QTemporaryDir&) { return forma_umpluta(100'002, 60'000'000, 190); }, false},
        {"1.3e6 clips, one triangle", "a.pdf", [](QTemporaryDir&) { return nepictate(1'300'000); },
         false},
        {"1.3e6 paths ended by n, one triangle", "a.pdf",
         [](QTemporaryDir&) { return nepictate(1'300'000, "0 0 1 1 re n\n"); }, false},
    };
    return o;
}

void ruleaza_ostil(benchmark::State& st, const Ostil& o) {
    st.SetLabel(o.nume);
    QTemporaryDir d;
    QString cale;
    {
        const QByteArray b = o.fa(d);
        if (b.isEmpty()) {
            st.SkipWithError("the hostile file could not be made");
            return;
        }
        cale = scrie(d, QString::fromLatin1(o.fisier), b);
        st.counters["kb"] = static_cast<double>(b.size()) / 1024;
    }
    double rss = 0;
    for (auto _ : st) {
        uita_varful();
        model::Document doc(QList<model::Layer>{});
        bool eroare = false;
        try {
            import_vector::citeste(cale, doc);
        } catch (const model::EroareFisier&) {
            eroare = true;
        }
        rss = std::max(rss, varf_mb());
        if (eroare != o.eroare)
            st.SkipWithError(eroare ? "an unexpected error" : "read without its error");
        else if (eroare && !doc.forme.isEmpty())
            st.SkipWithError("a failed read added shapes");
    }
    st.counters["rss_mb"] = rss;
}

void BM_Ostil(benchmark::State& st) {
    ruleaza_ostil(st, ostile()[static_cast<size_t>(st.range(0))]);
}
BENCHMARK(BM_Ostil)
    ->DenseRange(0, static_cast<int>(ostile().size()) - 1)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

void BM_Nemarginit(benchmark::State& st) {
    ruleaza_ostil(st, nemarginite()[static_cast<size_t>(st.range(0))]);
}
BENCHMARK(BM_Nemarginit)
    ->DenseRange(0, static_cast<int>(nemarginite().size()) - 1)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

// pdftoppm drawing `cale` at 72 dpi, stopped after `limita_s` (and, given
// `limita_mb`, held to that much address space: some pages take it more
// than the machine has); its peak memory as GNU time counts it for this
// child, else as the kernel counts it for all children so far.
void poppler(benchmark::State& st, const QString& cale, int limita_s, int limita_mb = 0) {
    const QString exe = QStandardPaths::findExecutable(QStringLiteral("pdftoppm"));
    QString opreste = QStandardPaths::findExecutable(QStringLiteral("timeout"));
    if (exe.isEmpty() || opreste.isEmpty()) {
        st.SkipWithError("pdftoppm or timeout is not installed");
        return;
    }
    const QString ceas = QStandardPaths::findExecutable(QStringLiteral("time"), {"/usr/bin"});
    QTemporaryDir d;
    QStringList arg = {"-s",   "KILL", QString::number(limita_s),      exe, "-r", "72",
                       "-png", cale,   d.filePath(QStringLiteral("p"))};
    if (limita_mb > 0) {
        const QString prlimit = QStandardPaths::findExecutable(QStringLiteral("prlimit"));
        if (prlimit.isEmpty()) {
            st.SkipWithError("prlimit is not installed");
            return;
        }
        arg = QStringList{"--as=" + QString::number(qint64(limita_mb) << 20), opreste} + arg;
        opreste = prlimit;
    }
    double rss = -1;
    for (auto _ : st) {
        QProcess p;
        if (ceas.isEmpty())
            p.start(opreste, arg);
        else
            p.start(ceas, QStringList{"-f", "rss_kb=%M", opreste} + arg);
        p.waitForFinished((limita_s + 60) * 1000);
        if (p.exitCode() == 137 || p.exitCode() == 124) st.counters["stopped_after_s"] = limita_s;
        for (const QByteArray& l : p.readAllStandardError().split('\n'))
            if (l.startsWith("rss_kb=")) rss = l.mid(7).toDouble() / 1024;
    }
    if (rss < 0) {
        rusage u{};
        getrusage(RUSAGE_CHILDREN, &u);
        rss = static_cast<double>(u.ru_maxrss) / 1024;
    }
    st.counters["rss_mb"] = rss;
}

// Poppler drawing one hostile page, labelled as ours is.
void poppler(benchmark::State& st, const Ostil& o, int limita_s, int limita_mb = 0) {
    st.SetLabel(o.nume);
    QTemporaryDir d;
    poppler(st, scrie(d, QStringLiteral("a.pdf"), o.fa(d)), limita_s, limita_mb);
}

// The peer of each page of BM_Nemarginit, given at most a minute.
void BM_Poppler(benchmark::State& st) {
    poppler(st, nemarginite()[static_cast<size_t>(st.range(0))], 60);
}
BENCHMARK(BM_Poppler)
    ->DenseRange(0, static_cast<int>(nemarginite().size()) - 1)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

// ---- what a page reuses by reference and names ----

// Pages whose cost lay in the objects they reuse or name (functions that
// refer to one object per level, a million names of one object, forms that
// draw each other), and the spot inks Ghostscript writes: each under 1 s and
// 200 MB, its triangle kept or a refusal naming its limit, beside
// BM_PopplerObiecte drawing the same file. The million names cost qpdf
// itself about 500 bytes each for the dictionary that holds them.
QByteArray fixtura(const char* nume) {
    QFile f(QStringLiteral(QUILVANE_DATE_VECTOR "/") + QLatin1String(nume));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The page written again with its objects in compressed object streams.
QByteArray in_fluxuri(QTemporaryDir& d, const QByteArray& pdf) {
    const QString qpdf = QStandardPaths::findExecutable(QStringLiteral("qpdf"));
    const QString sursa = scrie(d, QStringLiteral("simplu.pdf"), pdf);
    const QString tinta = d.filePath(QStringLiteral("fluxuri.pdf"));
    if (qpdf.isEmpty() ||
        QProcess::execute(qpdf, {"--object-streams=generate", "--", sursa, tinta}) != 0)
        return {};
    QFile f(tinta);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

const std::vector<Ostil>& reutilizate() {
    namespace oo = ostil_obiecte;
    static const std::vector<Ostil> o = {
        {"function tree 32 x 4 of one object a level", "a.pdf",
         [](QTemporaryDir&) { return oo::functie_dag(32, 4, false); }, false},
        {"function tree 32 x 5 of one object a level", "a.pdf",
         [](QTemporaryDir&) { return oo::functie_dag(32, 5, false); }, false},
        {"tint transform tree 32 x 5", "a.pdf",
         [](QTemporaryDir&) { return oo::functie_dag(32, 5, true); }, false},
        {"forms drawing each other 16 x 19", "a.pdf",
         [](QTemporaryDir&) { return oo::forme_goale(16, 19); }, true},
        {"21 nested forms", "a.pdf", [](QTemporaryDir&) { return oo::lant_forme(21); }, false},
        {"Ghostscript's Tk logo", "a.pdf",
         [](QTemporaryDir&) { return fixtura("ghostscript_tk.pdf"); }, false},
        {"Ghostscript's spot background", "a.pdf",
         [](QTemporaryDir&) { return fixtura("ghostscript_pantone.pdf"); }, false},
        {"calculator tint", "a.pdf",
         [](QTemporaryDir&) { return fixtura("separare_calculator.pdf"); }, false},
        {"1e6 colour-space names of one Indexed space, object streams", "a.pdf",
         [](QTemporaryDir& d) {
             return in_fluxuri(d, oo::nume_multe(oo::Fel::SPATII, 1'000'000, 0));
         },
         false},
        {"4.8e6 colour-space names the page lacks", "a.pdf",
         [](QTemporaryDir&) { return oo::nume_multe(oo::Fel::SPATII, 0, 4'800'000); }, false},
        {"1e6 graphics-state names of one object", "a.pdf",
         [](QTemporaryDir&) { return oo::nume_multe(oo::Fel::STARI, 1'000'000, 0); }, false},
        {"1e6 XObject names of one form", "a.pdf",
         [](QTemporaryDir&) { return oo::nume_multe(oo::Fel::FORME, 1'000'000, 0); }, false},
    };
    return o;
}

// ---- clips, one-token flaws, operands ----

// Pages of a few KB whose flaw once lost the page, or whose cost grew with
// what a clip or a run of operands repeats. Each under 1 s and 200 MB, its
// shapes kept or a refusal naming its limit, beside BM_PopplerFlux drawing
// the same file.
const std::vector<Ostil>& fluxuri() {
    static const std::vector<Ostil> o = {
        {"200000-point clip, no shape, 1000 sh", "a.pdf",
         [](QTemporaryDir&) { return umbriri_fara_forma(200'000, 1000); }, false},
        {"200000-point clip, no shape, 10000 sh", "a.pdf",
         [](QTemporaryDir&) { return umbriri_fara_forma(200'000, 10'000); }, false},
        {"1e5 clips each crossing the last", "a.pdf",
         [](QTemporaryDir&) { return decupaje_incrucisate(100'000); }, true},
        {"stray ]", "a.pdf",
         [](QTemporaryDir&) { return pagina_gradient(triunghi_si_patrat("]")); }, false},
        {"stray }", "a.pdf",
         [](QTemporaryDir&) { return pagina_gradient(triunghi_si_patrat("}")); }, false},
        {"<4zz1> Tj", "a.pdf",
         [](QTemporaryDir&) {
             return pagina_gradient(triunghi_si_patrat("BT /F1 12 Tf 10 250 Td <4zz1> Tj ET"));
         },
         false},
        {"[1 2 foo] 0 d", "a.pdf",
         [](QTemporaryDir&) { return pagina_gradient(triunghi_si_patrat("[1 2 foo] 0 d")); },
         false},
        {"/Contents [1 GiB of blanks, two shapes]", "a.pdf",
         [](QTemporaryDir&) { return continut_bomba(qsizetype(1) << 30, triunghi_si_patrat("")); },
         false},
        {"an array open in 60 MB, then 5000 parts", "a.pdf",
         [](QTemporaryDir&) { return continut_deschis(60 << 20, 5000); }, false},
        {"7 150 150 100 100 re f", "a.pdf",
         [](QTemporaryDir&) {
             return pagina_gradient(triunghi_si_patrat("") + "\n7 150 150 100 100 re f");
         },
         false},
        {"1e7 zeros, one triangle", "a.pdf", [](QTemporaryDir&) { return zerouri(10'000'000); },
         false},
    };
    return o;
}

void BM_Reutilizate(benchmark::State& st) {
    ruleaza_ostil(st, reutilizate()[static_cast<size_t>(st.range(0))]);
}
BENCHMARK(BM_Reutilizate)
    ->DenseRange(0, static_cast<int>(reutilizate().size()) - 1)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

// Their peer, given a minute and 4 GB: poppler expands the function trees
// until it runs out of memory.
void BM_PopplerObiecte(benchmark::State& st) {
    poppler(st, reutilizate()[static_cast<size_t>(st.range(0))], 60, 4096);
}
BENCHMARK(BM_PopplerObiecte)
    ->DenseRange(0, static_cast<int>(reutilizate().size()) - 1)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

void BM_Flux(benchmark::State& st) {
    ruleaza_ostil(st, fluxuri()[static_cast<size_t>(st.range(0))]);
}
BENCHMARK(BM_Flux)
    ->DenseRange(0, static_cast<int>(fluxuri().size()) - 1)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

// The peer of each page of BM_Flux, given at most a minute.
void BM_PopplerFlux(benchmark::State& st) {
    poppler(st, fluxuri()[static_cast<size_t>(st.range(0))], 60);
}
BENCHMARK(BM_PopplerFlux)
    ->DenseRange(0, static_cast<int>(fluxuri().size()) - 1)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

// The peer of "3e6 re f": poppler drawing the same page at 72 dpi.
void BM_PopplerPatrate(benchmark::State& st) {
    QTemporaryDir d;
    poppler(st, scrie(d, QStringLiteral("a.pdf"), patrate(3'000'000)), 600);
}
BENCHMARK(BM_PopplerPatrate)->Iterations(1)->Unit(benchmark::kMillisecond);

// ---- pages poppler draws whole at once ----

// Pages once read at the wrong size, in the wrong colours, or lost to a
// budget or one flaw where poppler draws them at once: a page in units of
// 10 pt, our own PDF of a 120 m drawing, a tint program of 99998 steps set
// 2000 times, five tints of 4194304 samples, a transparency group's opacity,
// indexed colours over a spot ink, ten annotations sharing an appearance, a
// 100 MB comment between two shapes, an inline image without EI ending its
// part, two forms whose packed numbers collide. Each under 1 s and 200 MB,
// beside BM_PopplerIntregi drawing the same file.
const std::vector<Ostil>& intregi() {
    namespace oo = ostil_obiecte;
    static const std::vector<Ostil> o = {
        {"/UserUnit 10, a 100-unit square", "a.pdf",
         [](QTemporaryDir&) { return fixtura("unitate_10_patrat_100.pdf"); }, false},
        {"our PDF of a 120 m drawing", "a.pdf",
         [](QTemporaryDir&) { return fixtura("dreptunghi_120000_exportat.pdf"); }, false},
        {"99998-step tint, 2000 scn of one tint", "a.pdf",
         [](QTemporaryDir&) { return oo::tinta_repetata(99998, 2000); }, false},
        {"five tints of 4194304 samples", "a.pdf",
         [](QTemporaryDir&) { return oo::tinte_esantionate(5, 8); }, false},
        {"group opacity 0.2 as cairo writes it", "a.pdf",
         [](QTemporaryDir&) { return fixtura("grup_opacitate_cairo.pdf"); }, false},
        {"Indexed over Separation", "a.pdf",
         [](QTemporaryDir&) { return fixtura("indexat_peste_separare.pdf"); }, false},
        {"10 annotations of one appearance", "a.pdf",
         [](QTemporaryDir&) { return fixtura("adnotari_10_acelasi_aspect.pdf"); }, false},
        {"a 100 MB comment between two shapes", "a.pdf",
         [](QTemporaryDir&) { return fixtura("comentariu_100mb.pdf"); }, false},
        {"BI without EI in its own part", "a.pdf",
         [](QTemporaryDir&) { return fixtura("imagine_fara_ei.pdf"); }, false},
        {"forms 4 65536 and 5 0", "a.pdf",
         [](QTemporaryDir&) { return oo::forme_ciocnite("/A Do /B Do"); }, false},
    };
    return o;
}

void BM_Intregi(benchmark::State& st) {
    ruleaza_ostil(st, intregi()[static_cast<size_t>(st.range(0))]);
}
BENCHMARK(BM_Intregi)
    ->DenseRange(0, static_cast<int>(intregi().size()) - 1)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

// The peer of each page of BM_Intregi, given at most a minute.
void BM_PopplerIntregi(benchmark::State& st) {
    poppler(st, intregi()[static_cast<size_t>(st.range(0))], 60);
}
BENCHMARK(BM_PopplerIntregi)
    ->DenseRange(0, static_cast<int>(intregi().size()) - 1)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

// ---- style sheets, beside librsvg ----

// A 40 x 30 rectangle after a style sheet of 10^6 "{" before one "}" (0), or
// of 10^6 rules, one of them the rectangle's class (1).
QByteArray foaie_de_stil(int64_t caz) {
    QByteArray b = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"300mm\" height=\"300mm\" "
                   "viewBox=\"0 0 300 300\"><style>";
    if (caz == 0) {
        b += QByteArray(1'000'000, '{') + "}";
    } else {
        for (int i = 0; i < 1'000'000; ++i)
            b += ".c" + QByteArray::number(i) + "{fill:#" +
                 QByteArray::number(i, 16).rightJustified(6, '0') + "}\n";
    }
    return b + "</style><rect class=\"c5\" x=\"10\" y=\"10\" width=\"40\" height=\"30\" "
               "fill=\"#0000ff\"/></svg>\n";
}

void BM_SvgFoaieDeStil(benchmark::State& st) {
    QTemporaryDir d;
    const QByteArray b = foaie_de_stil(st.range(0));
    const QString cale = scrie(d, QStringLiteral("stil.svg"), b);
    st.counters["mb"] = static_cast<double>(b.size()) / 1e6;
    double rss = 0;
    for (auto _ : st) {
        uita_varful();
        model::Document doc(QList<model::Layer>{});
        if (import_vector::citeste(cale, doc).noi.size() != 1) st.SkipWithError("not one shape");
        rss = std::max(rss, varf_mb());
    }
    st.counters["rss_mb"] = rss;
}
BENCHMARK(BM_SvgFoaieDeStil)->Arg(0)->Arg(1)->Iterations(1)->Unit(benchmark::kMillisecond);

// The peer: rsvg-convert drawing the same file.
void BM_RsvgFoaieDeStil(benchmark::State& st) {
    QTemporaryDir d;
    const QString cale = scrie(d, QStringLiteral("stil.svg"), foaie_de_stil(st.range(0)));
    bench::ruleaza_strain(st, QStringLiteral("rsvg-convert"),
                          {"-o", d.filePath(QStringLiteral("stil.png")), cale});
}
BENCHMARK(BM_RsvgFoaieDeStil)
    ->Arg(0)
    ->Arg(1)
    ->Iterations(1)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

} // namespace
