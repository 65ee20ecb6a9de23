#pragma once

// A drawing on a shown canvas, for the canvas benchmarks. The canvases go
// before the application does: a shown widget must not outlive it.

#include "comun/forme.h"
#include "editor/editor.h"
#include "plansa/plansa.h"

#include <QApplication>
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

namespace bench {

struct Desen {
    editor::Editor ed;
    std::unique_ptr<plansa::Plansa> p;
};

inline std::vector<Desen*>& desene() {
    static std::vector<Desen*> v;
    return v;
}

// `umple` fills the drawing before its first pass, `inainte` runs after the
// pass and before the canvas exists, `vedere` sets the canvas before it shows.
inline Desen* desen_nou(const std::function<void(editor::Editor&)>& umple,
                        const std::function<void(editor::Editor&)>& inainte = {},
                        const std::function<void(plansa::Plansa&)>& vedere = {}) {
    auto* d = new Desen();
    if (desene().empty())
        qAddPostRoutine([] {
            for (Desen* x : desene())
                delete x;
            desene().clear();
        });
    desene().push_back(d);
    umple(d->ed);
    d->ed.doc->asigura_layer(QStringLiteral("CONTUR"));
    d->ed.recalculeaza();
    if (inainte) inainte(d->ed);
    d->p = std::make_unique<plansa::Plansa>(d->ed);
    d->p->resize(1080, 780);
    if (vedere) vedere(*d->p);
    d->p->show();
    QApplication::processEvents();
    return d;
}

// `latura` × `latura` rectangles of 8 × 5 mm, `pas` mm apart, named by `nume`.
inline void grila_dreptunghiuri(editor::Editor& ed, int latura, double pas,
                                const std::function<QString(int)>& nume) {
    for (int i = 0; i < latura * latura; ++i)
        ed.doc->forme.append(forma(nume(i), "dreptunghi",
                                   {{"x", nr((i % latura) * pas)},
                                    {"y", nr((i / latura) * pas)},
                                    {"w", "8"},
                                    {"h", "5"}}));
}

// The machine is shared: the canvas benchmarks compare the minimum of five.
inline double minim(const std::vector<double>& v) {
    return *std::min_element(v.begin(), v.end());
}

inline void repetat(benchmark::internal::Benchmark* b) {
    b->Repetitions(5)->ComputeStatistics("min", minim)->DisplayAggregatesOnly(true);
}

} // namespace bench
