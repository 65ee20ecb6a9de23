// SVG files with one flawed number, and DXF files with a bow tie or a drawing
// unit that is no number: each read to its shapes and counts (or its
// refusal), beside rsvg-convert drawing the same SVG; and 100000 elements
// each with a flaw, beside the same elements whole.
//
// Bounds: BM_Stricat, each file under 1 s, its rss_mb (the process's peak
// resident memory during the read) under 200. BM_Stricate/1 (every element
// flawed) at most 2x BM_Stricate/0 (none).

#include "comun/varf_memorie.h"
#include "schimb/dxf_io.h"
#include "schimb/import_vector.h"

#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

using namespace bench;

const char* const SVG[] = {
    "cerc_r_1e400.svg",     "dreptunghi_latime_1e400.svg", "svg_interior_viewbox_1e400.svg",
    "cale_M_1e400.svg",     "grup_scale_1e400.svg",        "polilinie_zz.svg",
    "poligon_1.2.3.svg",    "dreptunghi_latime_10zz.svg",  "dreptunghi_x_1.2.3.svg",
    "cale_steag_arc_2.svg",
};

QString fixtura(int i) {
    return QStringLiteral(QUILVANE_DATE_VECTOR "/") + QString::fromLatin1(SVG[i]);
}

// An LWPOLYLINE bow tie (0, 0) (60, 60) (60, 0) (0, 60), closed, with the
// unit `unitate`.
QByteArray papion(const char* unitate) {
    return QByteArray("0\nSECTION\n2\nHEADER\n9\n$ACADVER\n1\nAC1024\n9\n$INSUNITS\n70\n") +
           unitate +
           "\n0\nENDSEC\n0\nSECTION\n2\nENTITIES\n0\nLWPOLYLINE\n100\nAcDbEntity\n8\n0\n100\n"
           "AcDbPolyline\n90\n4\n70\n1\n10\n0\n20\n0\n10\n60\n20\n60\n10\n60\n20\n0\n10\n0\n20\n"
           "60\n0\nENDSEC\n0\nEOF\n";
}

void BM_Stricat(benchmark::State& st) {
    const int i = static_cast<int>(st.range(0));
    QTemporaryDir d;
    QString cale;
    bool dxf = false;
    if (i < static_cast<int>(std::size(SVG))) {
        cale = fixtura(i);
        st.SetLabel(SVG[i]);
    } else {
        dxf = true;
        const bool bun = i == static_cast<int>(std::size(SVG));
        cale = d.filePath(bun ? QStringLiteral("papion.dxf") : QStringLiteral("unitate_1x.dxf"));
        QFile f(cale);
        f.open(QIODevice::WriteOnly);
        f.write(papion(bun ? "4" : "1x"));
        st.SetLabel(bun ? "papion.dxf" : "unitate_1x.dxf");
    }
    double rss = 0;
    for (auto _ : st) {
        uita_varful();
        model::Document doc(QList<model::Layer>{});
        try {
            if (dxf)
                dxf_io::citeste(cale, doc);
            else
                import_vector::citeste(cale, doc);
        } catch (const model::EroareFisier&) {
        }
        benchmark::DoNotOptimize(doc.forme.size());
        rss = std::max(rss, varf_mb());
    }
    st.counters["rss_mb"] = rss;
}
BENCHMARK(BM_Stricat)
    ->DenseRange(0, static_cast<int>(std::size(SVG)) + 1)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

// The peer: librsvg drawing the same file.
void BM_RsvgStricat(benchmark::State& st) {
    const int i = static_cast<int>(st.range(0));
    st.SetLabel(SVG[i]);
    QTemporaryDir d;
    ruleaza_strain(st, QStringLiteral("rsvg-convert"),
                   {"-o", d.filePath(QStringLiteral("s.png")), fixtura(i)});
}
BENCHMARK(BM_RsvgStricat)
    ->DenseRange(0, static_cast<int>(std::size(SVG)) - 1)
    ->Iterations(1)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

// 100000 rectangles, circles, polygons, paths and groups; with 1, each holds
// one flaw (a width, radius, point list, path data or transform that
// cannot be read, or a number past a double's range).
QByteArray elemente(bool stricate) {
    QByteArray b = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"1000mm\" height=\"1000mm\" "
                   "viewBox=\"0 0 1000 1000\">\n";
    const char* v = stricate ? "1.2.3" : "0.8";
    const char* mare = stricate ? "1e400" : "0.4";
    for (int i = 0; i < 20000; ++i) {
        const QByteArray x = QByteArray::number(i % 1000), y = QByteArray::number(i / 1000 % 1000);
        b += "<rect x=\"" + x + "\" y=\"" + y + "\" width=\"" + v + "\" height=\"0.6\"/>";
        b += "<circle cx=\"" + x + "\" cy=\"" + y + "\" r=\"" + mare + "\"/>";
        b += "<polygon points=\"" + x + "," + y + " " + x + ".5," + y + " " + x + "," + y + "." +
             (stricate ? "5.5" : "5") + "\"/>";
        b += "<path d=\"M" + x + " " + y + " l 0.5 0 l 0 " + (stricate ? "0.5x" : "0.5") +
             " l -0.5 0 z\"/>";
        b += "<g transform=\"translate(" + (stricate ? QByteArray("1px") : QByteArray("1")) +
             ")\"><rect x=\"" + x + "\" y=\"" + y + "\" width=\"0.3\" height=\"0.3\"/></g>\n";
    }
    return b + "</svg>\n";
}

void BM_Stricate(benchmark::State& st) {
    QTemporaryDir d;
    const QString cale = d.filePath(QStringLiteral("e.svg"));
    {
        QFile f(cale);
        f.open(QIODevice::WriteOnly);
        f.write(elemente(st.range(0) != 0));
    }
    double rss = 0;
    for (auto _ : st) {
        uita_varful();
        auto doc = std::make_unique<model::Document>(QList<model::Layer>{});
        benchmark::DoNotOptimize(import_vector::citeste(cale, *doc).noi.size());
        rss = std::max(rss, varf_mb());
        st.PauseTiming();
        doc.reset();
        st.ResumeTiming();
    }
    st.counters["rss_mb"] = rss;
}
BENCHMARK(BM_Stricate)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

} // namespace
