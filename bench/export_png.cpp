// The PNG export of a circle in 150 x 700 copies (4424 x 20664 px at
// 150 dpi, filled and stroked): the writer, a band of rows at a time,
// beside the peer, the whole picture painted at once and compressed by
// Qt's encoder (bound 1.1x, counter "ratio"); and the export as the window
// runs it, on a worker under its progress line: the longest the window's
// events wait ("answer_ms", bound 500) and the longest between two reports
// of progress, which is how long Cancel can take ("step_ms").
// BM_PngMulte beside BM_RsvgMulte in one run, 10^5 shapes at 96 dpi: slivers
// from one point across the picture (each once cost every band the
// picture's rows: 37 s and 1.24 GB where rsvg took 5.5 s), and squares apart;
// "writer_mb" is what the writing adds to the drawing already resident.

#include "calcul/calcul.h"
#include "comenzi/lucru.h"
#include "comun/raspuns.h"
#include "comun/varf_memorie.h"
#include "model/model.h"
#include "schimb/export_vector.h"

#include <QBuffer>
#include <QElapsedTimer>
#include <QPainter>
#include <QTemporaryDir>
#include <QTimer>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <map>
#include <memory>

namespace ev = export_vector;

namespace {

using bench::Ceas;
using bench::secunde;

struct Desen {
    model::Document doc;
    std::unique_ptr<calcul::Calcul> calc;
    ev::Straturi straturi;
};

Desen& copii() {
    static Desen* d = [] {
        auto* r = new Desen;
        r->doc.layere = {model::Layer{QStringLiteral("CONTUR"), QStringLiteral("#1f5fbf"), true}};
        auto c = std::make_shared<model::Forma>("C", model::CERC, "CONTUR",
                                                model::Campuri{{"cx", "0"},
                                                               {"cy", "0"},
                                                               {"r", "2"},
                                                               {"nx", "150"},
                                                               {"ny", "700"},
                                                               {"px", "5"},
                                                               {"py", "5"}});
        c->umplere = QStringLiteral("#00ff00");
        r->doc.forme.append(c);
        r->calc = std::make_unique<calcul::Calcul>(r->doc);
        r->straturi = ev::straturi(r->doc, r->calc.get(), std::nullopt);
        return r;
    }();
    return *d;
}

// The writer before: one picture, Qt's encoder at its fastest level.
QByteArray intreg(const ev::Straturi& s, int dpi) {
    const QRectF r = ev::cutie(s);
    const double k = dpi / 25.4;
    QImage img(static_cast<int>(std::ceil(r.width() * k)),
               static_cast<int>(std::ceil(r.height() * k)), QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    {
        QPainter p(&img);
        p.setRenderHint(QPainter::Antialiasing);
        p.setTransform(QTransform(k, 0, 0, -k, -r.left() * k, r.bottom() * k));
        ev::_deseneaza(p, s);
    }
    QBuffer b;
    b.open(QIODevice::WriteOnly);
    img.save(&b, "PNG", 80);
    return b.data();
}

void BM_PngCopii(benchmark::State& st) {
    Desen& d = copii();
    QTemporaryDir dir;
    const QString cale = dir.filePath(QStringLiteral("copii.png"));
    double cel_nou = 1e300, cel_vechi = 1e300, pas = 0;
    bool intai = true;
    for (auto _ : st) {
        double tn = 0, tv = 0;
        const auto nou = [&] {
            auto a = Ceas::now(), ultim = a;
            double cel_mai_lung = 0;
            ev::scrie_png(cale, d.straturi, 150, true, [&](double) {
                const auto acum = Ceas::now();
                cel_mai_lung = std::max(cel_mai_lung, secunde(ultim, acum));
                ultim = acum;
                return true;
            });
            tn = secunde(a, Ceas::now());
            pas = std::max(pas, cel_mai_lung);
        };
        const auto vechi = [&] {
            const auto a = Ceas::now();
            benchmark::DoNotOptimize(intreg(d.straturi, 150));
            tv = secunde(a, Ceas::now());
        };
        bench::pe_rand(intai, nou, vechi);
        cel_nou = std::min(cel_nou, tn);
        cel_vechi = std::min(cel_vechi, tv);
        st.SetIterationTime(tn);
    }
    st.counters["ratio"] = cel_nou / cel_vechi;
    st.counters["peer_ms"] = cel_vechi * 1e3;
    st.counters["step_ms"] = pas * 1e3;
}
BENCHMARK(BM_PngCopii)->UseManualTime()->Iterations(2)->Unit(benchmark::kMillisecond);

void BM_PngCopiiFereastra(benchmark::State& st) {
    Desen& d = copii();
    QTemporaryDir dir;
    const QString cale = dir.filePath(QStringLiteral("copii.png"));
    QWidget fereastra;
    fereastra.resize(800, 600);
    fereastra.show();
    double cel = 1e300;
    for (auto _ : st) {
        const bench::PauzaEvenimente pauza;
        const auto gata = comenzi::pe_fir(
            &fereastra, QStringLiteral("Export"), cale, [&](const comenzi::Progres& p) {
                return ev::exporta(cale, d.doc, d.calc.get(), std::nullopt, 150, true, std::nullopt,
                                   "incape", "auto", p);
            });
        benchmark::DoNotOptimize(gata);
        const double cel_mai_lung = pauza.cea_mai_lunga();
        cel = std::min(cel, cel_mai_lung);
        st.SetIterationTime(cel_mai_lung);
    }
    st.counters["answer_ms"] = cel * 1e3;
}
BENCHMARK(BM_PngCopiiFereastra)->UseManualTime()->Iterations(2)->Unit(benchmark::kMillisecond);

// 10^5 shapes two ways: long slivers from one point out to a circle
// (every band of rows meets most of them), and squares apart on a grid. A
// document of them, its pass and layers built once.
Desen& multe(int fel) {
    static std::map<int, Desen*> m;
    Desen*& r = m[fel];
    if (r) return *r;
    r = new Desen;
    r->doc.layere = {model::Layer{QStringLiteral("CONTUR"), QStringLiteral("#1f5fbf"), true}};
    constexpr int N = 100000;
    for (int i = 0; i < N; ++i) {
        model::FormaPtr f;
        if (fel == 0) {
            const double a = 6.283185307179586 * i / N, b = a + 2e-5;
            const auto t = [](double v) { return QString::number(v, 'f', 4); };
            f = std::make_shared<model::Forma>(
                "P" + QString::number(i), model::POLILINIE, "CONTUR",
                model::Campuri{{"x", "0"}, {"y", "0"}, {"w", "0"}, {"h", "0"}});
            f->puncte = {{"500", "500", "0"},
                         {t(500 + 490 * std::cos(a)), t(500 + 490 * std::sin(a)), "0"},
                         {t(500 + 490 * std::cos(b)), t(500 + 490 * std::sin(b)), "0"}};
            f->inchisa = true;
        } else {
            f = std::make_shared<model::Forma>(
                "D" + QString::number(i), model::DREPTUNGHI, "CONTUR",
                model::Campuri{{"x", QString::number(i % 400 * 2.5)},
                               {"y", QString::number(i / 400 * 2.5)},
                               {"w", "2"},
                               {"h", "2"},
                               {"r", "0"}});
        }
        f->umplere = QStringLiteral("#3050a0");
        r->doc.forme.append(f);
    }
    r->calc = std::make_unique<calcul::Calcul>(r->doc);
    r->straturi = ev::straturi(r->doc, r->calc.get(), std::nullopt);
    return *r;
}

// The writer on them at 96 dpi: time and the peak resident memory of the
// writing alone (the drawing is built before); then rsvg-convert drawing
// the same drawing from its SVG at the same size, its time and peak.
void BM_PngMulte(benchmark::State& st) {
    Desen& d = multe(static_cast<int>(st.range(0)));
    st.SetLabel(st.range(0) == 0 ? "1e5 slivers to one point" : "1e5 squares apart");
    QTemporaryDir dir;
    const QString png = dir.filePath(QStringLiteral("m.png"));
    double rss = 0, baza = 0;
    for (auto _ : st) {
        bench::uita_varful();
        baza = bench::varf_mb();
        ev::scrie_png(png, d.straturi, 96, false);
        rss = std::max(rss, bench::varf_mb());
    }
    // The drawing is resident before: what the writer adds is the rest.
    st.counters["rss_mb"] = rss;
    st.counters["writer_mb"] = rss - baza;
}
BENCHMARK(BM_PngMulte)->Arg(0)->Arg(1)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_RsvgMulte(benchmark::State& st) {
    Desen& d = multe(static_cast<int>(st.range(0)));
    st.SetLabel(st.range(0) == 0 ? "1e5 slivers to one point" : "1e5 squares apart");
    QTemporaryDir dir;
    const QString svg = dir.filePath(QStringLiteral("m.svg"));
    ev::exporta(svg, d.doc, d.calc.get());
    bench::ruleaza_strain(st, QStringLiteral("rsvg-convert"),
                          {"-d", "96", "-p", "96", "-b", "white", "-o",
                           dir.filePath(QStringLiteral("r.png")), svg});
}
BENCHMARK(BM_RsvgMulte)->Arg(0)->Arg(1)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace
