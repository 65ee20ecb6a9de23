// STL models to height maps and pictures to shapes.
//
// Bounds: BM_StlBinar/1000000 (read, rasterise, encode) under 2 s, and
// /4000000 at most 4.5x /1000000; BM_StlAscii at least 100 MB/s. The
// tracing's bound, against a bitmap tracer, is in vectorizare.cpp; the class
// areas alone (BM_UniuniClase/k) are now a small part of BM_Vectorizare/k.

#include "schimb/import_stl.h"
#include "schimb/vectorizare.h"

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <QtEndian>
#include <benchmark/benchmark.h>
#include <algorithm>
#include <cmath>
#include <random>

namespace {

// A relief of n triangles over 100 x 50 mm on a base plate of 250 x 250 mm:
// at 6.4 px per mm nearly every triangle spans less than a pixel.
QByteArray model_binar(int64_t n) {
    const int64_t nx = static_cast<int64_t>(std::sqrt(n)), ny = n / (2 * nx) - 1;
    const int64_t total = 2 * nx * ny + 2;
    QByteArray b(84 + 50 * total, '\0');
    qToLittleEndian<uint32_t>(static_cast<uint32_t>(total), b.data() + 80);
    char* p = b.data() + 84;
    const auto triunghi = [&p](std::initializer_list<float> v) {
        p += 12;
        for (float c : v) {
            qToLittleEndian<float>(c, p);
            p += 4;
        }
        p += 2;
    };
    const auto z = [](double x, double y) {
        return static_cast<float>(5 + 2 * std::sin(x * 0.3) * std::cos(y * 0.2));
    };
    const double dx = 100.0 / nx, dy = 50.0 / ny;
    for (int64_t j = 0; j < ny; ++j)
        for (int64_t i = 0; i < nx; ++i) {
            const float x0 = float(75 + i * dx), x1 = float(75 + (i + 1) * dx);
            const float y0 = float(100 + j * dy), y1 = float(100 + (j + 1) * dy);
            triunghi({x0, y0, z(x0, y0), x1, y0, z(x1, y0), x1, y1, z(x1, y1)});
            triunghi({x0, y0, z(x0, y0), x1, y1, z(x1, y1), x0, y1, z(x0, y1)});
        }
    triunghi({0, 0, 0, 250, 0, 0, 250, 250, 0});
    triunghi({0, 0, 0, 250, 250, 0, 0, 250, 0});
    return b;
}

void BM_StlBinar(benchmark::State& st) {
    QTemporaryDir d;
    const QString cale = d.filePath("model.stl");
    {
        QFile f(cale);
        f.open(QIODevice::WriteOnly);
        f.write(model_binar(st.range(0)));
    }
    for (auto _ : st) {
        const import_stl::Harta h = import_stl::harta(import_stl::citeste(cale));
        benchmark::DoNotOptimize(import_stl::png16(h.valori, h.w, h.h, h.px_mm));
    }
}
BENCHMARK(BM_StlBinar)->Arg(1000000)->Arg(4000000)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_StlAscii(benchmark::State& st) {
    QByteArray text = "solid model\n";
    std::mt19937 g(5);
    std::uniform_real_distribution<double> u(-500, 500);
    while (text.size() < 50'000'000) {
        text += "facet normal 0 0 1\n  outer loop\n";
        for (int k = 0; k < 3; ++k)
            text += "    vertex " + QByteArray::number(u(g), 'e', 6) + ' ' +
                    QByteArray::number(u(g), 'f', 6) + ' ' + QByteArray::number(u(g), 'g', 9) +
                    '\n';
        text += "  endloop\nendfacet\n";
    }
    for (auto _ : st)
        benchmark::DoNotOptimize(import_stl::citeste_date(text));
    st.SetBytesProcessed(st.iterations() * text.size());
}
BENCHMARK(BM_StlAscii)->Unit(benchmark::kMillisecond);

// A logo of many colours, 1400 x 1000 px, anti-aliased edges.
model::ImagineFundal logo() {
    QImage img(1400, 1000, QImage::Format_RGB32);
    img.fill(Qt::white);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    std::mt19937 g(11);
    for (int i = 0; i < 60; ++i) {
        p.setBrush(QColor::fromHsv(int(g() % 360), 150 + int(g() % 100), 100 + int(g() % 150)));
        const QRect r(int(g() % 1300), int(g() % 900), 40 + int(g() % 250), 40 + int(g() % 200));
        if (i % 3 == 0)
            p.drawEllipse(r);
        else if (i % 3 == 1)
            p.drawRoundedRect(r, 20, 20);
        else
            p.drawPolygon(QPolygon({r.topLeft(), r.bottomRight(), r.bottomLeft()}));
    }
    p.end();
    QByteArray b;
    QBuffer buf(&b);
    buf.open(QIODevice::WriteOnly);
    img.save(&buf, "PNG");
    model::ImagineFundal im;
    im.date = b.toBase64();
    im.membri = {{"nume", "logo.png"}, {"date", nullptr}, {"x", 0.0}, {"y", 0.0}, {"w", 140.0},
                 {"raport", 1000.0 / 1400}};
    return im;
}

// The unary unions of the class areas alone: the filtered masks are ready.
void BM_UniuniClase(benchmark::State& st) {
    const model::ImagineFundal im = logo();
    const vectorizare::Pixeli px = vectorizare::_pixeli(im);
    const vectorizare::Clase cl = vectorizare::_kmeans(px, static_cast<int>(st.range(0)));
    // The background, the class of most border pixels, is not traced.
    std::vector<int> margine(static_cast<size_t>(cl.k));
    for (int c = 0; c < px.w; ++c) {
        ++margine[cl.et[c]];
        ++margine[cl.et[static_cast<size_t>(px.h - 1) * px.w + c]];
    }
    for (int r = 0; r < px.h; ++r) {
        ++margine[cl.et[static_cast<size_t>(r) * px.w]];
        ++margine[cl.et[static_cast<size_t>(r) * px.w + px.w - 1]];
    }
    const auto fundal = std::max_element(margine.begin(), margine.end()) - margine.begin();
    std::vector<vectorizare::Masca> masti;
    for (int j = 0; j < cl.k; ++j) {
        if (j == fundal) continue;
        vectorizare::Masca m{px.w, px.h, std::vector<uint8_t>(cl.et.size())};
        for (size_t i = 0; i < cl.et.size(); ++i)
            m.v[i] = cl.et[i] == j;
        masti.push_back(vectorizare::_netezeste_masca(m));
    }
    for (auto _ : st)
        for (const vectorizare::Masca& m : masti)
            benchmark::DoNotOptimize(vectorizare::_arie_masca(m));
}
BENCHMARK(BM_UniuniClase)->Arg(6)->Arg(16)->Unit(benchmark::kMillisecond);

void BM_Vectorizare(benchmark::State& st) {
    const model::ImagineFundal im = logo();
    for (auto _ : st)
        benchmark::DoNotOptimize(vectorizare::forme_din_imagine(im, static_cast<double>(st.range(0))));
}
BENCHMARK(BM_Vectorizare)->Arg(6)->Arg(16)->Unit(benchmark::kMillisecond);

} // namespace
