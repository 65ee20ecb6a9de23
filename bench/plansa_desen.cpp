// Painting the canvas on large drawings in an 800 x 600 widget: the full
// background render by the GL renderer (upload unchanged) against the
// painter alone, the first upload against the rebuild after one shape
// moved, a pan within the margin and one frame of a deferred move of 5,000
// selected shapes; and the drawing whose triangles cost minutes, a filled
// rectangle in 100 x 1000 copies that overlap, painted whole as a first
// paint (its upload, within the budget, and the painter's fill) beside
// the painter alone.
//
// Needs a display for GL: run it under xvfb-run with LIBGL_ALWAYS_SOFTWARE=1.
// The machine is shared: compare the minimum of the repetitions, and ratios
// within one run of this program.

#include "editor/editor.h"
#include "model/model.h"
#include "plansa/plansa.h"

#include "comun/forme.h"

#include <QCoreApplication>
#include <QImage>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>

namespace {

// Upload keys never used before in this run.
QVariantList cheie_noua() {
    static qint64 n = 0;
    return {QVariant::fromValue<qint64>(--n)};
}

using bench::forma;
using bench::nr;

constexpr double PAS = 12; // grid pitch of the drawing, millimetres

struct Desen {
    editor::Editor ed;
    std::unique_ptr<plansa::Plansa> gl;     // with its renderer
    std::unique_ptr<plansa::Plansa> pictor; // the painter alone
    QImage tinta{800, 600, QImage::Format_ARGB32_Premultiplied};
};

std::unique_ptr<plansa::Plansa> plansa_noua(editor::Editor& ed, bool cu_gl) {
    if (!cu_gl) qputenv("QUILVANE_FARA_GL", "1");
    auto p = std::make_unique<plansa::Plansa>(ed);
    p->resize(800, 600);
    p->_dupa_recalcul();
    p->tot();
    p->_asigura_gl();
    qunsetenv("QUILVANE_FARA_GL");
    return p;
}

// n shapes on a grid: filled rectangles and polylines, circles and lines,
// all of them in view.
Desen& desen(int n) {
    // Left to the end of the process: the canvases must not outlive the
    // application object in static destruction.
    static auto* gata = new std::map<int, std::unique_ptr<Desen>>;
    auto& d = (*gata)[n];
    if (d) return *d;
    d = std::make_unique<Desen>();
    const int coloane = static_cast<int>(std::ceil(std::sqrt(n)));
    for (int i = 0; i < n; ++i) {
        const QString nume = QStringLiteral("F%1").arg(i);
        const double x = (i % coloane) * PAS, y = (i / coloane) * PAS;
        model::FormaPtr f;
        switch (i % 4) {
        case 0:
            f = forma(nume, "dreptunghi", {{"x", nr(x)}, {"y", nr(y)}, {"w", "8"}, {"h", "5"}});
            f->umplere = QStringLiteral("#3080c0");
            break;
        case 1:
            f = forma(nume, "cerc", {{"cx", nr(x + 4)}, {"cy", nr(y + 4)}, {"r", "4"}});
            break;
        case 2:
            f = forma(nume, "polilinie", {{"x", nr(x)}, {"y", nr(y)}, {"w", "9"}, {"h", "8"}},
                      {{"0", "0", "0"},
                       {"9", "0", "0"},
                       {"9", "6", "0"},
                       {"3", "8", "0"},
                       {"0", "5", "0"}});
            f->umplere = QStringLiteral("#80f0c000");
            break;
        default:
            f = forma(nume, "linie",
                      {{"x1", nr(x)}, {"y1", nr(y)}, {"x2", nr(x + 9)}, {"y2", nr(y + 9)}});
        }
        d->ed.doc->forme.append(f);
    }
    d->ed.doc->asigura_layer(QStringLiteral("CONTUR"));
    d->ed.recalculeaza();
    d->gl = plansa_noua(d->ed, true);
    d->pictor = plansa_noua(d->ed, false);
    return *d;
}

double minim(const std::vector<double>& v) {
    return *std::min_element(v.begin(), v.end());
}

void repetat(benchmark::internal::Benchmark* b) {
    b->Repetitions(3)->ComputeStatistics("min", minim)->DisplayAggregatesOnly(true);
}

// One paint of the widget as the screen gets it.
void picteaza(Desen& d, plansa::Plansa& p) {
    p.render(&d.tinta);
}

plansa::Plansa& cu_gl(benchmark::State& state, Desen& d) {
    if (!d.gl->_gl) state.SkipWithError("no GL renderer: run under xvfb-run");
    return *d.gl;
}

void BM_FundalGL(benchmark::State& state) {
    Desen& d = desen(static_cast<int>(state.range(0)));
    plansa::Plansa& p = cu_gl(state, d);
    picteaza(d, p); // the upload, once
    for (auto _ : state) {
        p._fundal.reset();
        picteaza(d, p);
    }
    if (p._gl) state.counters["octeti"] = static_cast<double>(p._gl->octeti);
}
BENCHMARK(BM_FundalGL)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Apply(repetat);

void BM_FundalPictor(benchmark::State& state) {
    Desen& d = desen(static_cast<int>(state.range(0)));
    plansa::Plansa& p = *d.pictor;
    for (auto _ : state) {
        p._fundal.reset();
        picteaza(d, p);
    }
}
BENCHMARK(BM_FundalPictor)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Apply(repetat);

// Every shape's segments and triangles made and uploaded.
void BM_PrimaIncarcare(benchmark::State& state) {
    Desen& d = desen(static_cast<int>(state.range(0)));
    plansa::Plansa& p = cu_gl(state, d);
    for (auto _ : state) {
        p._geom_gl.clear();
        p._pune_gl(cheie_noua(), p._pas_gl());
    }
    if (p._gl) state.counters["octeti"] = static_cast<double>(p._gl->octeti);
}
BENCHMARK(BM_PrimaIncarcare)
    ->Arg(10000)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond)
    ->Apply(repetat);

// One shape outside the selection moved: the rest reused, that one shifted.
void BM_IncarcareDupaMutare(benchmark::State& state) {
    Desen& d = desen(static_cast<int>(state.range(0)));
    plansa::Plansa& p = cu_gl(state, d);
    picteaza(d, p);
    int64_t k = 0;
    for (auto _ : state) {
        state.PauseTiming();
        d.ed.seteaza_camp(QStringLiteral("F0"), QStringLiteral("x"), nr(k % 2));
        ++k;
        state.ResumeTiming();
        p._pune_gl(cheie_noua(), p._pas_gl());
    }
}
BENCHMARK(BM_IncarcareDupaMutare)
    ->Arg(10000)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond)
    ->Apply(repetat);

// A pan within the margin: the background picture drawn shifted.
void BM_Panoramare(benchmark::State& state) {
    Desen& d = desen(static_cast<int>(state.range(0)));
    plansa::Plansa& p = *d.gl;
    p._fundal.reset();
    picteaza(d, p);
    const double tx0 = p.tx;
    int k = 0;
    for (auto _ : state) {
        p.tx = tx0 + (k++ % 100);
        picteaza(d, p);
    }
    p.tx = tx0;
}
BENCHMARK(BM_Panoramare)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Apply(repetat);

// One frame of a deferred move of 5,000 selected shapes, its picture made.
void BM_MutareAmanata(benchmark::State& state) {
    Desen& d = desen(static_cast<int>(state.range(0)));
    plansa::Plansa& p = *d.gl;
    QStringList alese;
    for (int i = 0; i < 5000; ++i)
        alese << QStringLiteral("F%1").arg(i);
    d.ed.selecteaza(alese);
    p._amanat = std::pair{0.0, 0.0};
    p._deplasare = {0.0, 0.0};
    picteaza(d, p);
    int k = 0;
    for (auto _ : state) {
        p._deplasare = {(k % 50) / p.z, -(k % 30) / p.z};
        ++k;
        picteaza(d, p);
    }
    p._amanat.reset();
    p._imagine_sel.reset();
    d.ed.selecteaza({});
}
BENCHMARK(BM_MutareAmanata)->Arg(100000)->Unit(benchmark::kMillisecond)->Apply(repetat);

// The filled rectangle in 100 x 1000 copies, 0.01 mm apart across: one
// shape of 100,000 overlapping contours, and a filled square beside it.
Desen& copii_suprapuse() {
    static Desen* d = [] {
        auto* r = new Desen;
        auto f = forma(QStringLiteral("D1"), "dreptunghi",
                       {{"x", "0"},
                        {"y", "0"},
                        {"w", "100"},
                        {"h", "0.5"},
                        {"nx", "100"},
                        {"ny", "1000"},
                        {"px", "0.01"},
                        {"py", "1"}});
        f->umplere = QStringLiteral("#00ff00");
        r->ed.doc->forme.append(f);
        auto a = forma(QStringLiteral("A"), "dreptunghi",
                       {{"x", "120"}, {"y", "0"}, {"w", "30"}, {"h", "30"}});
        a->umplere = QStringLiteral("#20a040");
        r->ed.doc->forme.append(a);
        r->ed.doc->asigura_layer(QStringLiteral("CONTUR"));
        r->ed.recalculeaza();
        r->gl = plansa_noua(r->ed, true);
        r->pictor = plansa_noua(r->ed, false);
        return r;
    }();
    return *d;
}

// The first paint of the drawing: the upload made anew, then the picture.
void BM_CopiiSuprapuseGL(benchmark::State& state) {
    Desen& d = copii_suprapuse();
    plansa::Plansa& p = cu_gl(state, d);
    for (auto _ : state) {
        p._geom_gl.clear();
        p._gl_scumpe.clear();
        p._gl->cheie.reset();
        p._fundal.reset();
        picteaza(d, p);
    }
    state.counters["lucru"] = static_cast<double>(p._gl_lucru);
    state.counters["pictor"] = static_cast<double>(p._gl_rest.size());
}
BENCHMARK(BM_CopiiSuprapuseGL)->Unit(benchmark::kMillisecond)->Apply(repetat);

void BM_CopiiSuprapusePictor(benchmark::State& state) {
    Desen& d = copii_suprapuse();
    plansa::Plansa& p = *d.pictor;
    for (auto _ : state) {
        p._fundal.reset();
        picteaza(d, p);
    }
}
BENCHMARK(BM_CopiiSuprapusePictor)->Unit(benchmark::kMillisecond)->Apply(repetat);

} // namespace
