// DXF writing: polylines with arcs in mode "arce" against the arc fitting
// alone on the same outlines, and mixed drawings in mode "spline" as they
// grow.
//
// Bounds: BM_ScriereArce/10000 at most 1.3x BM_InArce/10000;
// BM_ScriereSpline/40000 at most 4.5x BM_ScriereSpline/10000.

#include "calcul/calcul.h"
#include "potrivire/arce.h"
#include "schimb/dxf_io.h"

#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cmath>

namespace {

// n closed polylines of four cubic Bezier segments and one bulge: the arc
// fitting flattens the curves and fits arcs to them.
model::Document poliliniii(int n) {
    // Outlines stand 100 to a row on a pitch of 120: i = 250 lands at x = 50 * 120 = 6000, y = 2 *
    // 120 = 240, under the name P251. The names must stay unique, since BM_InArce looks up
    // computed values by name.
    model::Document d;
    for (int i = 0; i < n; ++i) {
        auto f = std::make_shared<model::Forma>(QStringLiteral("P%1").arg(i + 1), model::POLILINIE,
                                                QStringLiteral("CONTUR"),
                                                model::Campuri{{"x", QString::number((i % 100) * 120)},
                                                               {"y", QString::number((i / 100) * 120)}});
        const QString b = QStringLiteral("1000000");
        // The list ends on two b rows, not on a plain point, so the last curve gets its end point
        // only because inchisa below leads back to 0,0.
        f->puncte = {{"0", "0", "0"},   {"30", "-15", b}, {"70", "15", b},  {"100", "0", "0"},
                     {"115", "30", b},  {"85", "70", b},  {"100", "100", "0.3"},
                     {"0", "100", "0"}, {"-15", "70", b}, {"15", "30", b}};
        f->inchisa = true;
        d.forme.append(f);
    }
    return d;
}

// Six kinds in turn on a grid 200 wide with a pitch of 50, so a larger n adds rows and keeps
// nearly the same mix. For i = 1003, 1003 % 6 = 1 gives a circle at 150,250 named F1004.
model::Document amestec(int n) {
    model::Document d;
    for (int i = 0; i < n; ++i) {
        const QString x = QString::number((i % 200) * 50), y = QString::number((i / 200) * 50);
        const QString nume = QStringLiteral("F%1").arg(i + 1);
        model::FormaPtr f;
        switch (i % 6) {
        case 0:
            f = std::make_shared<model::Forma>(nume, model::DREPTUNGHI, "CONTUR",
                                               model::Campuri{{"x", x}, {"y", y}, {"w", "30"}, {"h", "20"}, {"r", "3"}});
            break;
        case 1:
            f = std::make_shared<model::Forma>(nume, model::CERC, "CONTUR",
                                               model::Campuri{{"cx", x}, {"cy", y}, {"r", "9"}});
            break;
        case 2:
            // Same type as case 1, but with rx and ry in place of r, so the drawing holds ellipses
            // beside true circles.
            f = std::make_shared<model::Forma>(nume, model::CERC, "CONTUR",
                                               model::Campuri{{"cx", x}, {"cy", y}, {"rx", "12"}, {"ry", "7"}});
            break;
        case 3:
            f = std::make_shared<model::Forma>(nume, model::POLILINIE, "CONTUR", model::Campuri{{"x", x}, {"y", y}});
            f->puncte = {{"0", "0", "0"}, {"10", "20", "1000000"}, {"30", "20", "1000000"},
                         {"40", "0", "0.3"}, {"20", "-10", "0"}};
            f->inchisa = true;
            break;
        case 4:
            f = std::make_shared<model::Forma>(nume, model::LINIE, "CONTUR",
                                               model::Campuri{{"x1", x}, {"y1", y}, {"x2", "0"}, {"y2", "0"}});
            break;
        default:
            f = std::make_shared<model::Forma>(nume, model::TEXT, "CONTUR",
                                               model::Campuri{{"x", x}, {"y", y}, {"h", "5"}});
            f->text = QStringLiteral("Piesa %1").arg(i);
            break;
        }
        d.forme.append(f);
    }
    return d;
}

void BM_InArce(benchmark::State& st) {
    const model::Document d = poliliniii(static_cast<int>(st.range(0)));
    const calcul::Calcul c(d);
    std::vector<geometrie::Varfuri> contururi;
    // The vertices are built before the timed loop, so only the arc fitting is measured. Both
    // lookups are dereferenced unchecked: each shape needs an entry under its name in c.
    for (const model::FormaPtr& f : d.forme)
        contururi.push_back(geometrie::polilinie_varfuri(*c.val.value(f->nume), *c.puncte.value(f->nume), true));
    for (auto _ : st)
        for (const auto& v : contururi)
            benchmark::DoNotOptimize(arce::in_arce(v, true, arce::TOLERANTA));
    st.SetItemsProcessed(st.iterations() * st.range(0));
}
BENCHMARK(BM_InArce)->Arg(10000)->Unit(benchmark::kMillisecond);

void BM_ScriereArce(benchmark::State& st) {
    const model::Document d = poliliniii(static_cast<int>(st.range(0)));
    QTemporaryDir dir;
    // The curve settings are global, so they are put back to their defaults first; a mode left by
    // other code would change what is timed.
    dxf_io::CURBE = dxf_io::Curbe{};
    for (auto _ : st)
        benchmark::DoNotOptimize(dxf_io::scrie(d, dir.filePath("a.dxf")));
    st.SetItemsProcessed(st.iterations() * st.range(0));
}
BENCHMARK(BM_ScriereArce)->Arg(10000)->Unit(benchmark::kMillisecond);

void BM_ScriereSpline(benchmark::State& st) {
    const model::Document d = amestec(static_cast<int>(st.range(0)));
    QTemporaryDir dir;
    // Only the mode changes here, the other settings keep their present values. The reset after
    // the loop keeps this mode from reaching benchmarks that run later.
    dxf_io::CURBE.mod = dxf_io::SPLINE;
    for (auto _ : st)
        benchmark::DoNotOptimize(dxf_io::scrie(d, dir.filePath("a.dxf")));
    dxf_io::CURBE = dxf_io::Curbe{};
    st.SetItemsProcessed(st.iterations() * st.range(0));
}
// The second size has 4 times the shapes, so the 4.5x bound allows about 12% more time per shape;
// a quadratic step would tend towards 16x.
BENCHMARK(BM_ScriereSpline)->Arg(10000)->Arg(40000)->Unit(benchmark::kMillisecond);

} // namespace

