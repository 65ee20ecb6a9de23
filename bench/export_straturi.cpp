// Painter layers of a drawing and what is built on them, each against the
// work it may not exceed by much:
//   BM_Straturi/40000                     <= 4.5 x BM_Straturi/10000,
//   BM_ExportaSvg/10000, BM_ExportaEps     <= 3 x BM_Straturi/10000,
// (the /1 forms export the drawing as the window's editor holds it, its
// shapes carrying the entries of the undo snapshot; /0 a drawing never
// written before),
//   BM_Miniatura/10000                     <= 1.5 x BM_Straturi/10000.
// The drawings mix rectangles, circles, arcs, lines and bulge polylines,
// one shape in ten an array of 2 x 2, with 200 texts and 200 dimensions.

#include "calcul/calcul.h"
#include "model/model.h"
#include "schimb/export_vector.h"
#include "start/recente.h"

#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <map>
#include <memory>

namespace ev = export_vector;

namespace {

// Qt's default of six significant digits loses nothing here: the largest coordinate, at 40,000
// shapes, is 4795.
QString n(double x) {
    return QString::number(x);
}

// Lays the shapes out in rows of 100, in cells of 15 by 12 mm: shape 257 starts at x = 57 * 15 =
// 855, y = 2 * 12 = 24. The same count gives the same drawing, so times taken at one size are
// comparable.
std::unique_ptr<model::Document> desen(int numar) {
    auto d = std::make_unique<model::Document>();
    for (int i = 0; i < numar; ++i) {
        const double x = (i % 100) * 15.0, y = (i / 100) * 12.0;
        const QString nume = QStringLiteral("F%1").arg(i);
        model::FormaPtr f;
        // One shape in 50 is a text and one in 50 a dimension, 200 of each at 10,000 shapes. They
        // take the place of some arcs (7 % 5 = 2) and polylines (9 % 5 = 4), which leaves 1,800 of
        // each of those.
        if (i % 50 == 7) {
            f = std::make_shared<model::Forma>(
                nume, model::TEXT, "CONTUR", model::Campuri{{"x", n(x)}, {"y", n(y)}, {"h", "4"}});
            f->text = QStringLiteral("P%1").arg(i);
        } else if (i % 50 == 9) {
            f = std::make_shared<model::Forma>(nume, model::COTA, "CONTUR",
                                               model::Campuri{{"x1", n(x)},
                                                              {"y1", n(y)},
                                                              {"x2", n(x + 10)},
                                                              {"y2", n(y)},
                                                              {"d", "3"},
                                                              {"ht", "2"}});
        } else {
            switch (i % 5) {
            case 0:
                f = std::make_shared<model::Forma>(
                    nume, model::DREPTUNGHI, "CONTUR",
                    model::Campuri{{"x", n(x)}, {"y", n(y)}, {"w", "10"}, {"h", "8"}, {"r", "1"}});
                break;
            case 1:
                f = std::make_shared<model::Forma>(
                    nume, model::CERC, "CONTUR",
                    model::Campuri{{"cx", n(x + 4)}, {"cy", n(y + 4)}, {"r", "3"}});
                break;
            case 2:
                f = std::make_shared<model::Forma>(nume, model::ARC, "CONTUR",
                                                   model::Campuri{{"cx", n(x + 4)},
                                                                  {"cy", n(y + 4)},
                                                                  {"r", "3"},
                                                                  {"a1", "10"},
                                                                  {"a2", "250"}});
                break;
            case 3:
                f = std::make_shared<model::Forma>(
                    nume, model::LINIE, "CONTUR",
                    model::Campuri{{"x1", n(x)}, {"y1", n(y)}, {"x2", n(x + 9)}, {"y2", n(y + 7)}});
                break;
            default:
                f = std::make_shared<model::Forma>(nume, model::POLILINIE, "CONTUR",
                                                   model::Campuri{{"x", n(x)}, {"y", n(y)}});
                // The third text of a vertex is its bulge: 0.3 curves one side, -0.2 curves
                // another the opposite way, and 0 leaves a side straight.
                f->puncte = {
                    {"0", "0", "0"}, {"8", "0", "0.3"}, {"8", "9", "0"}, {"0", "9", "-0.2"}};
                f->inchisa = true;
            }
            // A multiple of 10 is also a multiple of 5, so the arrays are always rectangles, and
            // half of the rectangles are arrays. With a step of 0.5 the four copies overlap and
            // cover 10.5 x 8.5 mm, still inside the cell.
            if (i % 10 == 0) {
                f->campuri.seteaza("nx", "2");
                f->campuri.seteaza("ny", "2");
                f->campuri.seteaza("px", "0.5");
                f->campuri.seteaza("py", "0.5");
            }
        }
        d->forme.append(f);
    }
    return d;
}

struct Gata {
    // Held by pointer, so the document stays at the address `calc` was built from when a Gata is
    // moved into the map. Declared before `calc`, it is also destroyed after it.
    std::unique_ptr<model::Document> doc;
    std::unique_ptr<calcul::Calcul> calc;
};

// Builds each drawing on first use and keeps it for the whole run. References into a std::map
// survive later insertions, so callers may hold the result while other sizes are added.
const Gata& gata(int numar, bool in_editor = false) {
    static std::map<std::pair<int, bool>, Gata> m;
    auto it = m.find({numar, in_editor});
    if (it == m.end()) {
        Gata g;
        g.doc = desen(numar);
        g.calc = std::make_unique<calcul::Calcul>(*g.doc);
        // Called for what it leaves on the shapes; the result is dropped. The flag is part of the
        // key, so this never touches the drawing that the /0 forms use.
        if (in_editor) (void)g.doc->to_dict_memo();
        it = m.emplace(std::pair(numar, in_editor), std::move(g)).first;
    }
    return it->second;
}

// The document and its pass are ready before the loop, so only building the layers and measuring
// their box is timed.
void BM_Straturi(benchmark::State& s) {
    const Gata& g = gata(static_cast<int>(s.range(0)));
    for (auto _ : s) {
        const ev::Straturi st = ev::straturi(*g.doc, g.calc.get());
        benchmark::DoNotOptimize(ev::cutie(st));
    }
}
BENCHMARK(BM_Straturi)->Arg(10000)->Arg(40000)->Unit(benchmark::kMillisecond);

// The path's extension is all that tells SVG from EPS here. Each iteration writes over the same
// file, and the directory goes away with `d`.
void exporta(benchmark::State& s, const char* ext) {
    const Gata& g = gata(static_cast<int>(s.range(0)), s.range(1) != 0);
    QTemporaryDir d;
    const QString cale = d.filePath(QStringLiteral("b.") + QString::fromLatin1(ext));
    for (auto _ : s)
        benchmark::DoNotOptimize(ev::exporta(cale, *g.doc, g.calc.get()));
}
void BM_ExportaSvg(benchmark::State& s) {
    exporta(s, "svg");
}
void BM_ExportaEps(benchmark::State& s) {
    exporta(s, "eps");
}
// The second argument is the `in_editor` flag that `exporta` hands to `gata`.
BENCHMARK(BM_ExportaSvg)->Args({10000, 0})->Args({10000, 1})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ExportaEps)->Args({10000, 0})->Args({10000, 1})->Unit(benchmark::kMillisecond);

// Uses the same cached drawing and pass as BM_Straturi/10000, which keeps the bound between the
// two a comparison of equal work.
void BM_Miniatura(benchmark::State& s) {
    const Gata& g = gata(static_cast<int>(s.range(0)));
    for (auto _ : s)
        benchmark::DoNotOptimize(recente::deseneaza(*g.doc, g.calc.get()));
}
BENCHMARK(BM_Miniatura)->Arg(10000)->Unit(benchmark::kMillisecond);

} // namespace
