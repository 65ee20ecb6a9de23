// The drawing export's text writers, its EPS pictures and the packing of
// the carried drawing, each beside the work it may not exceed by much:
//   scrie_svg / scrie_eps of 10,000 layers  <= 2 x BM_ElementeSiNumere/10000,
//   the same at 40,000 layers               <= 4.5 x their time at 10,000,
//   BM_PozaEps                              <= 3 x BM_PozaHex,
//   BM_Impacheteaza/10000                   <= 1.5 x BM_JsonSiZlib/10000,
//   BM_Vector<Svg|Eps>/<drawing>            <= 1.5 x BM_Vector<Pdf>/<drawing>:
//     the same drawing's layers, carrying the drawing, through each writer;
//     drawing 0 is one closed polyline of 10^6 vertices, stroked, 1 the same
//     filled as well, 2 a 19-letter text in 1000 x 2 copies, 3 one text of
//     100,000 letters, 4 a 54-letter text of height 8 in 1000 copies in a
//     column, 10 mm apart (a plate of serial numbers);
//   BM_VectorPng/4 (96 dpi)                 <= 2 x BM_VectorPdf/4 (drawing 3 is
//     wider than a PNG may be).
//   BM_VectorSvg/5                          <= 2 x BM_VectorPdf/5: a filled
//     100 x 0.5 mm rectangle in 1000 x 1000 copies 0.01 mm apart in x and
//     1 mm in y, every copy over every other in x, grouped into islands.

#include "schimb/export_vector.h"
#include "calcul/calcul.h"
#include "model/model.h"

#include <QFileInfo>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cmath>
#include <map>
#include <memory>
#include <zlib.h>

namespace ev = export_vector;

namespace {

// Mixed layers of a drawing: rounded rectangles, circles, bulge outlines
// with a hole, Bezier curves, and now and then a text.
ev::Straturi straturi(int n) {
    // Shapes stand in rows of 100 at steps of 13.7 and 11.3, which gives the writers coordinates
    // with decimals: layer 257 starts at x = 57 * 13.7 = 780.9, y = 2 * 11.3 = 22.6.
    ev::Straturi s;
    s.reserve(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) {
        const double x = (i % 100) * 13.7, y = (i / 100) * 11.3;
        ev::Strat a;
        // With the odd-even rule an inner subpath cuts a hole whichever way it runs; the outline
        // with a circle inside it, in case 2, relies on this.
        a.cale.setFillRule(Qt::OddEvenFill);
        switch (i % 5) {
        case 0:
            // A vertex's bulge shapes the side that starts there, and is the tangent of a quarter
            // of the arc's angle. 0.41421356 is tan(22.5°), a quarter circle, so the two right
            // corners are rounded with radius 1. The closing side runs straight from (x, y + 8) to
            // (x + 1, y).
            ev::_adauga_varfuri(a.cale,
                                {{x + 1, y, 0},
                                 {x + 9, y, 0.41421356},
                                 {x + 10, y + 1, 0},
                                 {x + 10, y + 7, 0.41421356},
                                 {x + 9, y + 8, 0},
                                 {x, y + 8, 0}},
                                true);
            a.umplere = "#1f5fbf";
            a.opacitate = 0.5;
            break;
        case 1:
            a.cale.addEllipse(QRectF(x, y, 6.25, 6.25));
            a.contur = "#c0392b";
            break;
        case 2:
            ev::_adauga_varfuri(a.cale, {{x, y, 0}, {x + 8, y, 0.3}, {x + 8, y + 9, 0}, {x, y + 9, -0.2}},
                                true);
            // Two vertices with bulge 1 make two half circles, together a full circle of radius 1
            // around (x + 4, y + 3), inside the outline above.
            ev::_adauga_varfuri(a.cale, {{x + 3, y + 3, 1}, {x + 5, y + 3, 1}}, true);
            a.umplere = "#27884a";
            a.contur = "#000000";
            break;
        case 3:
            // Vertices marked BEZ are control points between the ends of a curve: two of them in
            // the first curve, from (x, y) to (x + 9, y + 4), and one in the second, which goes on
            // to (x + 12, y + 2).
            ev::_adauga_varfuri(a.cale,
                                {{x, y, 0},
                                 {x + 3, y + 9, geometrie::BEZ},
                                 {x + 6, y - 3, geometrie::BEZ},
                                 {x + 9, y + 4, 0},
                                 {x + 11, y + 9, geometrie::BEZ},
                                 {x + 12, y + 2, 0}},
                                false);
            a.contur = "#80555555";
            a.grosime = 0.35;
            break;
        default:
            // This case gets i = 4, 9, 14 and so on, and every tenth of those is a text: 200 texts
            // and 1,800 plain rectangles in 10,000 layers.
            if (i % 50 == 4)
                a.cale = ev::_cale_text(QStringLiteral("P%1").arg(i), QString(), x, y, 5, 0);
            else
                a.cale.addRect(QRectF(x, y, 9.5, 4.25));
            a.umplere = "#000000";
        }
        s.push_back(std::move(a));
    }
    return s;
}

// Builds the layers once for each count. The benchmarks below share them, so the 10,000 layers
// whose numbers are counted are the very ones written as SVG and EPS. References stay valid when
// another count is added to the map.
const ev::Straturi& gata(int n) {
    static std::map<int, ev::Straturi> m;
    auto it = m.find(n);
    if (it == m.end()) it = m.emplace(n, straturi(n)).first;
    return it->second;
}

// What a text writer cannot do without: the commands and every number's text.
void BM_ElementeSiNumere(benchmark::State& st) {
    const ev::Straturi& s = gata(static_cast<int>(st.range(0)));
    for (auto _ : st) {
        qsizetype lung = 0;
        for (const ev::Strat& a : s)
            for (const ev::Comanda& c : ev::_elemente(a.cale)) {
                // How many coordinates a command carries: three points for a curve, none for a
                // close, one point for the rest. A move, three lines, a curve and a close make 2 +
                // 6 + 6 + 0 = 14 numbers.
                const int n = c.tip == 'C' ? 6 : c.tip == 'Z' ? 0 : 2;
                for (int i = 0; i < n; ++i)
                    lung += ev::_n(c.v[static_cast<size_t>(i)]).size();
            }
        // The summed length is the one result of all the formatting; handing it over keeps the
        // compiler from dropping the work.
        benchmark::DoNotOptimize(lung);
    }
}
BENCHMARK(BM_ElementeSiNumere)->Arg(10000)->Unit(benchmark::kMillisecond);

// Only the path and the layers are passed, so no drawing is carried here. The time includes
// writing the file, which each iteration replaces.
void BM_ScrieSvg(benchmark::State& st) {
    const ev::Straturi& s = gata(static_cast<int>(st.range(0)));
    QTemporaryDir d;
    for (auto _ : st)
        ev::scrie_svg(d.filePath(QStringLiteral("b.svg")), s);
}
BENCHMARK(BM_ScrieSvg)->Arg(10000)->Arg(40000)->Unit(benchmark::kMillisecond);

void BM_ScrieEps(benchmark::State& st) {
    const ev::Straturi& s = gata(static_cast<int>(st.range(0)));
    QTemporaryDir d;
    for (auto _ : st)
        ev::scrie_eps(d.filePath(QStringLiteral("b.eps")), s);
}
// The same layers as for SVG; the two sizes give the growth that the 4.5 x bound is about.
BENCHMARK(BM_ScrieEps)->Arg(10000)->Arg(40000)->Unit(benchmark::kMillisecond);

// A 2000 x 2000 photo-like picture with an alpha channel.
QImage poza() {
    QImage img(2000, 2000, QImage::Format_ARGB32);
    for (int y = 0; y < img.height(); ++y) {
        // A row can be addressed as QRgb because ARGB32 keeps one 32-bit value per pixel.
        QRgb* l = reinterpret_cast<QRgb*>(img.scanLine(y));
        for (int x = 0; x < img.width(); ++x)
            l[x] = qRgba((x * 7) & 255, (y * 3) & 255, (x ^ y) & 255, x < 1000 ? 255 : 128);
    }
    return img;
}

void BM_PozaHex(benchmark::State& st) {
    // The conversion drops alpha and stays outside the timing. A row takes 2000 * 3 = 6000 bytes,
    // a multiple of 4, so Qt adds no padding and the buffer is exactly 12,000,000 bytes of pixels.
    // A width that needs padding would have those bytes counted as well.
    const QImage img = poza().convertToFormat(QImage::Format_RGB888);
    const QByteArray pixeli(reinterpret_cast<const char*>(img.constBits()), img.sizeInBytes());
    for (auto _ : st)
        benchmark::DoNotOptimize(pixeli.toHex());
}
BENCHMARK(BM_PozaHex)->Unit(benchmark::kMillisecond);

void BM_PozaEps(benchmark::State& st) {
    const QImage img = poza();
    // The picture goes in as ARGB, so whatever the function does to its pixels is timed, unlike
    // the conversion in BM_PozaHex. The list holds one identity transform.
    for (auto _ : st)
        benchmark::DoNotOptimize(ev::_poza_eps("newpath 0 0 m 1 0 l 1 1 l h", img, {QTransform()}));
}
BENCHMARK(BM_PozaEps)->Unit(benchmark::kMillisecond);

// Rectangles, circles and polylines in turn, named D0, C1, P2, D3 and so on. Many fields are
// formulas: H is L/2, which is 50, and every circle takes its height from D0. Shape 0 is always a
// rectangle, so that reference has a target in any drawing that has circles.
model::Document desen(int n) {
    model::Document d;
    d.variabile = {{"L", "100"}, {"H", "L/2"}};
    for (int i = 0; i < n; ++i) {
        const QString k = QString::number(i);
        model::FormaPtr f;
        if (i % 3 == 0) {
            f = std::make_shared<model::Forma>("D" + k, model::DREPTUNGHI, "CONTUR",
                                               model::Campuri{{"x", k}, {"y", "0"}, {"w", "L"}, {"h", "H"}});
        } else if (i % 3 == 1) {
            f = std::make_shared<model::Forma>("C" + k, model::CERC, "CONTUR",
                                               model::Campuri{{"cx", k}, {"cy", "D0.sus"}, {"r", "2.5"}});
        } else {
            f = std::make_shared<model::Forma>("P" + k, model::POLILINIE, "Piese", model::Campuri{{"x", k}});
            PuncteText p;
            for (int j = 0; j < 12; ++j)
                p.append({QString::number(j * 0.5), QString::number((j * 7) % 13 * 0.25),
                          j % 3 ? QStringLiteral("0") : QStringLiteral("0.4142")});
            f->puncte = p;
            f->inchisa = true;
        }
        d.forme.append(f);
    }
    d.asigura_layer("Piese");
    return d;
}

// The drawing file's JSON compressed, without the packing's layout or base64.
void BM_JsonSiZlib(benchmark::State& st) {
    const model::Document d = desen(static_cast<int>(st.range(0)));
    for (auto _ : st) {
        // Turning the drawing into JSON is inside the loop, so the yardstick is both steps, text
        // and compression, from the same kind of document that BM_Impacheteaza starts from.
        const QByteArray j = model::scrie_json(d.to_dict());
        // `n` goes into compress2 as the room in the buffer and comes out as the compressed size,
        // so it has to be set afresh in each iteration. compressBound gives the worst case, which
        // means the output always fits.
        uLongf n = compressBound(static_cast<uLong>(j.size()));
        QByteArray o(static_cast<qsizetype>(n), Qt::Uninitialized);
        compress2(reinterpret_cast<Bytef*>(o.data()), &n, reinterpret_cast<const Bytef*>(j.constData()),
                  static_cast<uLong>(j.size()), 9);
        benchmark::DoNotOptimize(n);
    }
}
BENCHMARK(BM_JsonSiZlib)->Arg(10000)->Unit(benchmark::kMillisecond);

void BM_Impacheteaza(benchmark::State& st) {
    // Built by the same function and with the same count as in BM_JsonSiZlib, outside the loop.
    const model::Document d = desen(static_cast<int>(st.range(0)));
    for (auto _ : st)
        benchmark::DoNotOptimize(ev::_impacheteaza(d));
}
BENCHMARK(BM_Impacheteaza)->Arg(10000)->Unit(benchmark::kMillisecond);

// The drawings of the vector writers' comparison, built once each.
struct DesenVector {
    // Kept beside the layers because the writers are given both: the layers to draw and the
    // document to carry.
    model::Document doc;
    ev::Straturi s;
};

// Builds drawing `fel` on first use and keeps it for the run, so every writer gets the same
// layers. The first call with a number pays for the building; `vector` and BM_VectorPng make that
// call before their timed loops. A number above 5 would end in the last branch and give the long
// text of drawing 3.
const DesenVector& desen_vector(int fel) {
    static std::map<int, std::unique_ptr<DesenVector>> m;
    std::unique_ptr<DesenVector>& d = m[fel];
    if (d) return *d;
    d = std::make_unique<DesenVector>();
    model::FormaPtr f;
    if (fel == 5) {
        // The last copy in a row starts at 999 * 0.01 = 9.99 mm, well within the first one's 100
        // mm, hence the overlap in x. In y a step of 1 against a height of 0.5 leaves the rows
        // apart.
        f = std::make_shared<model::Forma>("D", model::DREPTUNGHI, "CONTUR",
                                           model::Campuri{{"x", "0"},
                                                          {"y", "0"},
                                                          {"w", "100"},
                                                          {"h", "0.5"},
                                                          {"nx", "1000"},
                                                          {"ny", "1000"},
                                                          {"px", "0.01"},
                                                          {"py", "1"},
                                                          {"r", "0"}});
        f->umplere = QStringLiteral("#00ff00");
    } else if (fel <= 1) {
        // A star-like ring, so that no two neighbouring numbers repeat.
        PuncteText p;
        constexpr int N = 1'000'000;
        p.reserve(N);
        for (int i = 0; i < N; ++i) {
            // The radius swings between 362.7 and 437.3, once in about 10 vertices (6.283 / 0.61).
            // The angle stops one step short of the full turn, so the first vertex isn't repeated;
            // `inchisa` closes the ring.
            const double t = 6.283185307179586 * i / N, r = 400 + 37.3 * std::sin(i * 0.61);
            p.append({QString::number(500 + r * std::cos(t), 'f', 4),
                      QString::number(500 + r * std::sin(t), 'f', 4), QStringLiteral("0")});
        }
        f = std::make_shared<model::Forma>("P", model::POLILINIE, "CONTUR", model::Campuri{});
        f->puncte = std::move(p);
        f->inchisa = true;
        if (fel == 1) f->umplere = QStringLiteral("#3050a0");
    } else if (fel == 4) {
        // One column: a step of 10 for letters of height 8, and no `nx`.
        f = std::make_shared<model::Forma>(
            "T", model::TEXT, "CONTUR",
            model::Campuri{{"x", "0"}, {"y", "0"}, {"h", "8"}, {"ny", "1000"}, {"py", "10"}});
        f->text = QStringLiteral("QV-2026 serial plate 000417 / batch 12 / oak, 18 mm ok");
    } else {
        f = std::make_shared<model::Forma>(
            "T", model::TEXT, "CONTUR",
            fel == 2 ? model::Campuri{{"x", "0"},
                                      {"y", "0"},
                                      {"h", "5"},
                                      {"nx", "1000"},
                                      {"ny", "2"},
                                      {"px", "60"},
                                      {"py", "8"}}
                     : model::Campuri{{"x", "0"}, {"y", "0"}, {"h", "5"}});
        // The repeated phrase has 16 characters with its final space, and 16 * 6250 = 100,000.
        f->text = fel == 2 ? QStringLiteral("Quilvane cut list 7")
                           : QStringLiteral("Sixteen letters ").repeated(6250);
    }
    d->doc.forme.append(f);
    // The pass is local and ends with this function; what stays in the map is the document and its
    // layers.
    const calcul::Calcul c(d->doc);
    d->s = ev::straturi(d->doc, &c);
    return *d;
}

// The writer is a template argument, so all three must have exactly this signature. A call through
// a function pointer can't use default arguments, which is why the document and the last text are
// passed explicitly.
template <void (*scrie)(const QString&, const ev::Straturi&, const model::Document*,
                        const QString&)>
void vector(benchmark::State& st, const char* ext) {
    const DesenVector& d = desen_vector(static_cast<int>(st.range(0)));
    QTemporaryDir dir;
    const QString cale = dir.filePath(QStringLiteral("b.") + QLatin1String(ext));
    for (auto _ : st)
        scrie(cale, d.s, &d.doc, QString());
    // Read after the loop, when the last file is complete, and before `dir` removes it.
    st.counters["MB"] = static_cast<double>(QFileInfo(cale).size()) / 1e6;
}

void BM_VectorPdf(benchmark::State& st) {
    vector<ev::scrie_pdf>(st, "pdf");
}
void BM_VectorSvg(benchmark::State& st) {
    vector<ev::scrie_svg>(st, "svg");
}
void BM_VectorEps(benchmark::State& st) {
    vector<ev::scrie_eps>(st, "eps");
}
// DenseRange includes both ends, so this is drawings 0 to 4. The fixed two iterations keep the
// library from repeating these long exports until its minimum time is reached.
BENCHMARK(BM_VectorPdf)->DenseRange(0, 4)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_VectorSvg)->DenseRange(0, 4)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_VectorEps)->DenseRange(0, 4)->Unit(benchmark::kMillisecond)->Iterations(2);
// Drawing 5 is registered for PDF and SVG alone, the two sides of its bound.
BENCHMARK(BM_VectorPdf)->Arg(5)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_VectorSvg)->Arg(5)->Unit(benchmark::kMillisecond)->Iterations(2);

// The PNG writer at 96 dpi on the same drawings, beside the PDF writer.
void BM_VectorPng(benchmark::State& st) {
    const DesenVector& d = desen_vector(static_cast<int>(st.range(0)));
    QTemporaryDir dir;
    const QString cale = dir.filePath(QStringLiteral("b.png"));
    for (auto _ : st)
        ev::scrie_png(cale, d.s, 96, false);
    st.counters["MB"] = static_cast<double>(QFileInfo(cale).size()) / 1e6;
}
// Listed one by one because a range from 0 to 4 would take in drawing 3.
BENCHMARK(BM_VectorPng)
    ->Arg(0)
    ->Arg(1)
    ->Arg(2)
    ->Arg(4)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(2);

} // namespace
