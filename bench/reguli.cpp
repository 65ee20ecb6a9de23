// Copy rules and the transforms of a selection against one full calculation
// pass of the same drawing. Each benchmark times its command and, in the
// same program run, the full pass it is measured against; both are the
// minimum over the runs (the machine is shared), and "raport" is their ratio.
//
// - recalculating 2,000 shapes with 20 repeat rules of 50 copies and one path
//   rule of 500 pieces (3,500 shapes in all), against a pass over the same
//   3,500 shapes as ordinary ones; and moving one source;
// - mirroring and turning 1,000 selected shapes, 200 of them generated, in a
//   drawing of 5,000, against a pass over that drawing.

#include "editor/reguli.h"
#include "editor/editor.h"

#include <QString>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <functional>
#include <limits>
#include <memory>

namespace {

using Ceas = std::chrono::steady_clock;

double secunde(const std::function<void()>& f) {
    const auto t0 = Ceas::now();
    f();
    return std::chrono::duration<double>(Ceas::now() - t0).count();
}

double minim(int ori, const std::function<void()>& f) {
    double m = std::numeric_limits<double>::infinity();
    for (int i = 0; i < ori; ++i)
        m = std::min(m, secunde(f));
    return m;
}

model::FormaPtr dreptunghi(const QString& nume, double x, double y, double w, double h) {
    model::Campuri c;
    c.seteaza(QStringLiteral("x"), formule::fmt(x));
    c.seteaza(QStringLiteral("y"), formule::fmt(y));
    c.seteaza(QStringLiteral("w"), formule::fmt(w));
    c.seteaza(QStringLiteral("h"), formule::fmt(h));
    return std::make_shared<model::Forma>(nume, QStringLiteral("dreptunghi"),
                                          QStringLiteral("CONTUR"), c);
}

// 1,978 plain rectangles, 20 repeat sources of 50 copies, one piece on a
// 5 m path with 500 places.
std::unique_ptr<editor::Editor> cu_reguli() {
    auto ed = std::make_unique<editor::Editor>();
    auto& forme = ed->doc->forme;
    for (int i = 0; i < 20; ++i) {
        auto s = dreptunghi(QStringLiteral("S%1").arg(i + 1), 0, -100.0 - 30 * i, 10, 10);
        model::Json v = model::Json::object();
        v["n"] = "50";
        v["dx"] = "15";
        v["dy"] = "0";
        v["u"] = "3";
        s->regula =
            reguli::regula_noua(QStringLiteral("repeta"), QStringLiteral("R%1").arg(i + 1), v);
        forme.append(s);
    }
    model::Campuri c;
    c.seteaza(QStringLiteral("x1"), QStringLiteral("0"));
    c.seteaza(QStringLiteral("y1"), QStringLiteral("-1000"));
    c.seteaza(QStringLiteral("x2"), QStringLiteral("5000"));
    c.seteaza(QStringLiteral("y2"), QStringLiteral("-1200"));
    forme.append(std::make_shared<model::Forma>(QStringLiteral("Drum"), QStringLiteral("linie"),
                                                QStringLiteral("CONTUR"), c));
    auto p = dreptunghi(QStringLiteral("Piesa"), -3, -1003, 6, 6);
    model::Json v = model::Json::object();
    v["ref"] = "Drum";
    v["pas"] = "10";
    v["n"] = "500";
    p->regula = reguli::regula_noua(QStringLiteral("cale"), QStringLiteral("R21"), v);
    forme.append(p);
    for (int i = 0; i < 1978; ++i)
        forme.append(
            dreptunghi(QStringLiteral("D%1").arg(i + 1), (i % 50) * 20, (i / 50) * 20, 10, 10));
    ed->recalculeaza();
    return ed;
}

// The same drawing with the copies as ordinary shapes and no rules.
std::unique_ptr<model::Document> fara_reguli(const model::Document& d) {
    auto doc = std::make_unique<model::Document>();
    for (const auto& f : d.forme) {
        auto g = model::Forma::from_dict(f->to_dict());
        g->nume = f->nume;
        g->regula.reset();
        doc->forme.append(g);
    }
    return doc;
}

// Times `comanda` per iteration and the full pass over `desen` before and
// after the runs; `dupa` (untimed) puts the drawing back where needed.
void fata_de_pas(benchmark::State& state, const model::Document& desen,
                 const std::function<void()>& comanda, const std::function<void()>& dupa = {}) {
    double pas = minim(5, [&] { calcul::Calcul c(desen); });
    double m = std::numeric_limits<double>::infinity();
    for (auto _ : state) {
        const double t = secunde(comanda);
        state.SetIterationTime(t);
        m = std::min(m, t);
        if (dupa) dupa();
    }
    pas = std::min(pas, minim(3, [&] { calcul::Calcul c(desen); }));
    state.counters["min_ms"] = m * 1e3;
    state.counters["pas_ms"] = pas * 1e3;
    state.counters["raport"] = m / pas;
}

void BM_RecalculareCuReguli(benchmark::State& state) {
    auto ed = cu_reguli();
    if (ed->doc->forme.size() != 3500) state.SkipWithError("the drawing is not 3,500 shapes");
    fata_de_pas(state, *fara_reguli(*ed->doc), [&] { ed->recalculeaza(); });
}
BENCHMARK(BM_RecalculareCuReguli)->UseManualTime()->Iterations(10)->Unit(benchmark::kMillisecond);

void BM_MutaOSursa(benchmark::State& state) {
    auto ed = cu_reguli();
    double dx = 5.0;
    fata_de_pas(state, *fara_reguli(*ed->doc), [&] {
        (void)ed->muta(ed->originale({QStringLiteral("S7")}), dx, 0.0);
        dx = -dx;
    });
}
BENCHMARK(BM_MutaOSursa)->UseManualTime()->Iterations(10)->Unit(benchmark::kMillisecond);

// 5,000 shapes: rectangles, circles, polylines, lines and 200 generated
// shapes; the first 1,000 of them, the generated ones among them, selected.
std::unique_ptr<editor::Editor> de_transformat() {
    auto ed = std::make_unique<editor::Editor>();
    auto& forme = ed->doc->forme;
    QStringList sel;
    const char* generatoare[] = {"poligon", "stea", "roata"};
    for (int i = 0; i < 5000; ++i) {
        const double x = (i % 100) * 30, y = (i / 100) * 30;
        const QString n = QStringLiteral("F%1").arg(i + 1);
        model::FormaPtr f;
        if (i < 1000 && i % 5 == 0) {
            model::Campuri c;
            c.seteaza(QStringLiteral("x"), formule::fmt(x));
            c.seteaza(QStringLiteral("y"), formule::fmt(y));
            f = std::make_shared<model::Forma>(n, QStringLiteral("polilinie"),
                                               QStringLiteral("CONTUR"), c,
                                               QString::fromLatin1(generatoare[i / 5 % 3]));
            f->inchisa = true;
        } else if (i % 4 == 1) {
            model::Campuri c;
            c.seteaza(QStringLiteral("cx"), formule::fmt(x + 5));
            c.seteaza(QStringLiteral("cy"), formule::fmt(y + 5));
            c.seteaza(QStringLiteral("r"), QStringLiteral("5"));
            f = std::make_shared<model::Forma>(n, QStringLiteral("cerc"), QStringLiteral("CONTUR"),
                                               c);
        } else if (i % 4 == 2) {
            model::Campuri c;
            c.seteaza(QStringLiteral("x"), formule::fmt(x));
            c.seteaza(QStringLiteral("y"), formule::fmt(y));
            f = std::make_shared<model::Forma>(n, QStringLiteral("polilinie"),
                                               QStringLiteral("CONTUR"), c);
            f->puncte = {{QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("0")},
                         {QStringLiteral("20"), QStringLiteral("0"), QStringLiteral("0.4")},
                         {QStringLiteral("20"), QStringLiteral("15"), QStringLiteral("0")}};
            f->inchisa = true;
        } else {
            f = dreptunghi(n, x, y, 20, 12);
        }
        forme.append(f);
        if (i < 1000) sel << n;
    }
    ed->recalculeaza();
    ed->selecteaza(sel);
    (void)ed->stare();
    return ed;
}

void transforma(benchmark::State& state, const std::function<void(editor::Editor&)>& comanda) {
    auto ed = de_transformat();
    auto inainte = ed->doc;
    fata_de_pas(
        state, *inainte, [&] { comanda(*ed); },
        [&] {
            // Back to the drawing with its generated shapes.
            ed->anuleaza();
            ed->_redo.clear();
            (void)ed->stare();
        });
}

void BM_Oglindeste(benchmark::State& state) {
    transforma(state, [](editor::Editor& ed) { ed.oglindeste(true); });
}
BENCHMARK(BM_Oglindeste)->UseManualTime()->Iterations(8)->Unit(benchmark::kMillisecond);

void BM_Roteste90(benchmark::State& state) {
    transforma(state, [](editor::Editor& ed) { ed.roteste90(); });
}
BENCHMARK(BM_Roteste90)->UseManualTime()->Iterations(8)->Unit(benchmark::kMillisecond);

} // namespace
