// Vector import: an SVG of many paths against a bare stream-reader pass over
// the same bytes, its growth with the file (naming, ids and styles stay
// linear), and a PDF page of many painted paths.
//
// Bounds: BM_SvgCai/100000 at most 15x BM_XmlGol/100000, and /200000 at most
// 4.5x /50000; BM_PdfCai/200000 at most 4.5x /50000. (200000 shapes is the
// import's own limit.)

#include "schimb/import_vector.h"

#include <QBuffer>
#include <QFile>
#include <QTemporaryDir>
#include <QXmlStreamReader>
#include <benchmark/benchmark.h>
#include <memory>

namespace {

// n styled paths of about 150 bytes, each with an id and a class.
QByteArray svg(int n) {
    QByteArray b = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"1000mm\" height=\"1000mm\" "
                   "viewBox=\"0 0 1000 1000\"><style>.a{fill:#336699} .b{stroke:#000}</style>\n";
    for (int i = 0; i < n; ++i) {
        const QByteArray x = QByteArray::number(i % 1000), y = QByteArray::number(i / 1000 % 1000);
        b += "<path id=\"p" + QByteArray::number(i) + "\" class=\"a b\" style=\"stroke-width:0.5\" "
             "d=\"M" + x + " " + y + " l 0.8 0 c 0.1 0.2 0.1 0.4 0 0.6 l -0.8 0 a 0.3 0.3 0 0 1 0 -0.6 z\"/>\n";
    }
    return b + "</svg>\n";
}

QByteArray pdf_pagina(int n) {
    QByteArray c;
    for (int i = 0; i < n; ++i) {
        const QByteArray x = QByteArray::number(i % 1000), y = QByteArray::number(i / 1000 % 1000);
        c += "0.2 0.4 0.6 rg " + x + " " + y + " m 0.8 0 l 0.8 0.6 0.1 0.6 0 0.3 c h f\n";
    }
    QByteArray r = "%PDF-1.7\n";
    std::vector<qsizetype> loc;
    const QByteArray ob[] = {"<< /Type /Catalog /Pages 2 0 R >>",
                             "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
                             "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 1000 1000] /Contents 4 0 R >>",
                             "<< /Length " + QByteArray::number(c.size()) + " >>\nstream\n" + c +
                                 "\nendstream"};
    for (int i = 0; i < 4; ++i) {
        loc.push_back(r.size());
        r += QByteArray::number(i + 1) + " 0 obj\n" + ob[i] + "\nendobj\n";
    }
    const qsizetype x = r.size();
    r += "xref\n0 5\n0000000000 65535 f \n";
    for (qsizetype l : loc)
        r += QByteArray::number(l).rightJustified(10, '0') + " 00000 n \n";
    return r + "trailer\n<< /Size 5 /Root 1 0 R >>\nstartxref\n" + QByteArray::number(x) + "\n%%EOF\n";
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

void BM_PdfCai(benchmark::State& st) {
    QTemporaryDir d;
    const QString cale = scrie(d, QStringLiteral("cai.pdf"), pdf_pagina(static_cast<int>(st.range(0))));
    for (auto _ : st)
        importa(st, cale);
}
BENCHMARK(BM_PdfCai)->Arg(50000)->Arg(200000)->Unit(benchmark::kMillisecond);

} // namespace
