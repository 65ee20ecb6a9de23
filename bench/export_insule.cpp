// A filled path of many overlapping subpaths through the SVG writer, which
// groups them into islands, beside the PDF writer, which writes the path
// whole: a 100 x 0.5 mm rectangle in n x 1000 copies 0.01 mm apart in x and
// 1 mm in y, so that every copy overlaps every other in x.
//   BM_InsuleSvg/<n>  <= 2 x BM_InsulePdf/<n>, for n up to 1000.

#include "calcul/calcul.h"
#include "model/model.h"
#include "schimb/export_vector.h"

#include <QFileInfo>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <map>
#include <memory>

namespace ev = export_vector;

namespace {

struct Desen {
    model::Document doc;
    ev::Straturi s;
};

const Desen& desen(int nx) {
    static std::map<int, std::unique_ptr<Desen>> m;
    std::unique_ptr<Desen>& d = m[nx];
    if (d) return *d;
    d = std::make_unique<Desen>();
    auto f = std::make_shared<model::Forma>("D1", model::DREPTUNGHI, "CONTUR",
                                            model::Campuri{{"x", "0"},
                                                           {"y", "0"},
                                                           {"w", "100"},
                                                           {"h", "0.5"},
                                                           {"nx", QString::number(nx)},
                                                           {"ny", "1000"},
                                                           {"px", "0.01"},
                                                           {"py", "1"},
                                                           {"r", "0"}});
    f->umplere = QStringLiteral("#00ff00");
    d->doc.forme.append(f);
    const calcul::Calcul c(d->doc);
    d->s = ev::straturi(d->doc, &c);
    return *d;
}

template <void (*scrie)(const QString&, const ev::Straturi&, const model::Document*,
                        const QString&)>
void scrie_desen(benchmark::State& st, const char* ext) {
    const Desen& d = desen(static_cast<int>(st.range(0)));
    QTemporaryDir dir;
    const QString cale = dir.filePath(QStringLiteral("b.") + QLatin1String(ext));
    for (auto _ : st)
        scrie(cale, d.s, &d.doc, QString());
    st.counters["MB"] = static_cast<double>(QFileInfo(cale).size()) / 1e6;
}

void BM_InsulePdf(benchmark::State& st) {
    scrie_desen<ev::scrie_pdf>(st, "pdf");
}
void BM_InsuleSvg(benchmark::State& st) {
    scrie_desen<ev::scrie_svg>(st, "svg");
}
BENCHMARK(BM_InsulePdf)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_InsuleSvg)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond)->Iterations(2);

} // namespace
