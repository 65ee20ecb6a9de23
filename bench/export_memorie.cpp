// What each writer holds while it exports 199,000 rectangles (a 446 x 446
// grid of 10 mm squares, 12 mm apart), beyond the drawing and its pass:
// PNG at 72 dpi, one-page PDF, PDF on 150 A4 sheets at 1:2, SVG, EPS. The
// peer is the drawing's own file text (BM_MemorieTextFisier), which every
// vector writer carries. Counters: mb, the allocator's peak in use during
// the export beyond what was in use before it (none under AddressSanitizer);
// rss_mb, this process's peak, drawing and pass included.
//
// Argument: the writer's index in SCRIITORI.

#include "calcul/calcul.h"
#include "comun/varf_alocat.h"
#include "model/model.h"
#include "schimb/export_vector.h"

#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <memory>
#include <sys/resource.h>

namespace {

struct Desen {
    model::Document doc;
    std::unique_ptr<calcul::Calcul> calc;
};

const Desen& desen() {
    static const Desen d = [] {
        Desen r;
        r.doc.asigura_layer(QStringLiteral("CONTUR"));
        for (int i = 0; i < 199'000; ++i) {
            model::Campuri c;
            c.seteaza(QStringLiteral("x"), QString::number(12 * (i / 446)));
            c.seteaza(QStringLiteral("y"), QString::number(12 * (i % 446)));
            c.seteaza(QStringLiteral("w"), QStringLiteral("10"));
            c.seteaza(QStringLiteral("h"), QStringLiteral("10"));
            r.doc.forme.append(
                std::make_shared<model::Forma>(QStringLiteral("D%1").arg(i + 1), model::DREPTUNGHI,
                                               QStringLiteral("CONTUR"), std::move(c)));
        }
        r.calc = std::make_unique<calcul::Calcul>(r.doc);
        return r;
    }();
    return d;
}

struct Scriitor {
    const char* nume;
    const char* extensie;
    const char* foaie; // tiled PDF on sheets of this size, at 1:2
};
const Scriitor SCRIITORI[] = {
    {"PNG", "png", nullptr}, {"PDF", "pdf", nullptr}, {"PDF on sheets", "pdf", "A4"},
    {"SVG", "svg", nullptr}, {"EPS", "eps", nullptr},
};
constexpr int NUMAR = static_cast<int>(std::size(SCRIITORI));

void contoare(benchmark::State& st, size_t peste) {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    st.counters["mb"] = static_cast<double>(peste) / (1 << 20);
    st.counters["rss_mb"] = static_cast<double>(u.ru_maxrss) / 1024;
}

void BM_MemorieExport(benchmark::State& st) {
    const Desen& d = desen();
    const Scriitor& s = SCRIITORI[st.range(0)];
    st.SetLabel(s.nume);
    QTemporaryDir dir;
    const QString cale = dir.filePath(QStringLiteral("d.") + QString::fromLatin1(s.extensie));
    size_t peste = 0;
    for (auto _ : st)
        peste = varf_alocat::peste([&] {
            if (s.foaie)
                export_vector::exporta(cale, d.doc, d.calc.get(), std::nullopt, 72, true,
                                       QString::fromLatin1(s.foaie), QStringLiteral("0.5"));
            else
                export_vector::exporta(cale, d.doc, d.calc.get(), std::nullopt, 72);
        });
    contoare(st, peste);
}
BENCHMARK(BM_MemorieExport)->DenseRange(0, NUMAR - 1)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_MemorieTextFisier(benchmark::State& st) {
    const Desen& d = desen();
    size_t peste = 0;
    for (auto _ : st)
        peste = varf_alocat::peste([&] { benchmark::DoNotOptimize(model::text_fisier(d.doc)); });
    contoare(st, peste);
}
BENCHMARK(BM_MemorieTextFisier)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace
