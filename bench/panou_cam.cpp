// The CAM page from an edit to the drawn preview, on a job of 300 rounded
// rectangles cut by a profile and a pocket on their layer:
// - the page's part on the user-interface thread (the drawing's copy and its
//   pass) against the editor's own recalculation of the same edit (bound 1.5);
// - from the change signal, timer skipped, to the canvas's next paint with the
//   preview, against generation alone plus that paint (bound 1.25);
// - the results of 300 operations and 100,000 moves turned into rows and the
//   preview, against the preview alone (bound 1.5).
// Each part is a counter; "raport" is the figure held against its bound. The
// machine is shared: compare the minimum of the repetitions.

#include "calcul/calcul.h"
#include "cam/lucrare.h"
#include "cam/profiluri.h"
#include "cam/scule.h"
#include "cam/trasee.h"
#include "editor/editor.h"
#include "model/model.h"
#include "panou_cam/panou_cam.h"
#include "plansa/plansa.h"

#include "comun/forme.h"
#include "comun/plansa_afisata.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QPainter>
#include <QSettings>
#include <QListWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <benchmark/benchmark.h>

#include <memory>


namespace {

using bench::forma;
using bench::nr;
using model::Json;

constexpr int N = 300;

double ms(const QElapsedTimer& t) {
    return static_cast<double>(t.nsecsElapsed()) / 1e6;
}

// A settings store and a machine store of their own; left to the end of the
// process, as the shown widgets are.
struct Mediu {
    QTemporaryDir dir;
    Mediu() {
        qputenv("APPDATA", dir.path().toUtf8());
        qputenv("HOME", dir.path().toUtf8());
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, dir.path());
    }
};

Mediu& mediu() {
    static auto* m = new Mediu;
    return *m;
}

Json operatie(const char* tip, double adancime) {
    return {{"tip", tip}, {"layer", "CONTUR"}, {"adancime", adancime},
            {"scula", scule::implicite()[0].in_dict()}};
}

// 300 rounded rectangles on layer CONTUR, with the profile and the pocket.
struct Lucru {
    editor::Editor ed;
    std::unique_ptr<plansa::Plansa> pl;
    std::unique_ptr<panou_cam::DocherCAM> p;

    Lucru() {
        (void)mediu();
        ed.doc->asigura_layer(QStringLiteral("CONTUR"));
        for (int i = 0; i < N; ++i) {
            auto f = forma(QStringLiteral("D%1").arg(i), model::DREPTUNGHI,
                           {{"x", nr((i % 20) * 70.0)},
                            {"y", nr((i / 20) * 50.0)},
                            {"w", "60"},
                            {"h", "40"},
                            {"r", "6"}});
            ed.doc->forme.append(f);
        }
        ed.doc->cam = {{"material", {{"grosime", 18}}},
                       {"operatii", Json::array({operatie("profil", 18.5),
                                                 operatie("buzunar", 3)})}};
        ed.recalculeaza();
        pl = std::make_unique<plansa::Plansa>(ed);
        pl->resize(1080, 780);
        p = std::make_unique<panou_cam::DocherCAM>(ed, *pl);
        p->show();
        pl->show();
        QApplication::processEvents();
        pl->tot();
        p->asteapta();
    }
    // One edit as the user makes it: a rectangle moved, never to the same place twice.
    void muta() {
        ++mutari;
        ed.doc->forme[0]->campuri.seteaza(QStringLiteral("x"), nr(mutari * 0.01));
    }
    int mutari = 0;
    // One paint of the canvas as it is now.
    double picteaza() {
        QImage img(pl->size(), QImage::Format_ARGB32_Premultiplied);
        QElapsedTimer t;
        t.start();
        pl->render(&img);
        return ms(t);
    }
};

Lucru& lucru() {
    static auto* l = new Lucru; // outlives nothing it points to: never freed
    return *l;
}

void BM_CopieSiCalcul(benchmark::State& state) {
    Lucru& l = lucru();
    double ed_ms = 0, ui_ms = 0;
    for (auto _ : state) {
        l.muta();
        QElapsedTimer t;
        t.start();
        l.ed.recalculeaza();
        const double e = ms(t);
        l.muta();
        l.ed.recalculeaza();
        t.restart();
        auto copie = std::make_unique<model::Document>(l.ed.doc->copie());
        auto c = std::make_unique<calcul::Calcul>(*copie, l.ed.calc.get());
        const double u = ms(t);
        benchmark::DoNotOptimize(c.get());
        c.reset();
        ed_ms += e;
        ui_ms += u;
        state.SetIterationTime(u / 1e3);
    }
    l.p->asteapta();
    state.counters["recalculeaza_ms"] = ed_ms / static_cast<double>(state.iterations());
    state.counters["copie_calcul_ms"] = ui_ms / static_cast<double>(state.iterations());
    state.counters["raport"] = ui_ms / ed_ms;
}
BENCHMARK(BM_CopieSiCalcul)->UseManualTime()->Unit(benchmark::kMillisecond)->Apply(bench::repetat);

void BM_EditPanaLaPreview(benchmark::State& state) {
    Lucru& l = lucru();
    double drum_ms = 0, gen_ms = 0, pictura_ms = 0;
    for (auto _ : state) {
        // Each measure on a drawing never generated before, its own repaint
        // done first: only the page's road is timed.
        l.muta();
        l.ed.recalculeaza();
        l.p->_timer->stop();
        QApplication::processEvents();
        l.p->_timer->stop();
        QElapsedTimer t;
        t.start();
        l.p->_recalculeaza();
        l.p->asteapta();
        l.picteaza();
        const double drum = ms(t);
        if (!l.pl->trasee_cam) state.SkipWithError("no preview");

        // The baseline: the same job generated, and the same preview painted
        // afresh (a new map: the canvas keeps nothing of the last one).
        const lucrare::Lucrare luc = l.p->_lucrare();
        t.restart();
        const auto rez = luc.genereaza(*l.ed.doc, *l.ed.calc);
        const double gen = ms(t);
        benchmark::DoNotOptimize(rez.data());
        l.pl->trasee_cam = std::make_shared<trasee::Previzualizare>(*l.pl->trasee_cam);
        const double pictura = l.picteaza();

        drum_ms += drum;
        gen_ms += gen;
        pictura_ms += pictura;
        state.SetIterationTime(drum / 1e3);
    }
    const auto n = static_cast<double>(state.iterations());
    state.counters["drum_ms"] = drum_ms / n;
    state.counters["generare_ms"] = gen_ms / n;
    state.counters["pictura_ms"] = pictura_ms / n;
    state.counters["raport"] = drum_ms / (gen_ms + pictura_ms);
}
BENCHMARK(BM_EditPanaLaPreview)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Apply(bench::repetat);

// 300 operations whose results hold 100,000 moves: straight cuts and arcs,
// shared records as the worker hands them over.
struct Rezultate {
    lucrare::Lucrare luc;
    panou_cam::Rezultate rez;
    std::vector<lucrare::Miscari> liste;
    std::vector<double> diametre;
    Rezultate() {
        constexpr int MISCARI = 100'000 / N;
        for (int i = 0; i < N; ++i) {
            auto op = std::make_shared<lucrare::Operatie>(
                lucrare::Operatie::din_dict(operatie(i % 2 ? "buzunar" : "profil", 6)));
            luc.operatii.push_back(op);
            lucrare::Miscari m;
            const double x0 = (i % 20) * 70.0, y0 = (i / 20) * 50.0;
            m.push_back(trasee::Miscare::r(x0, y0, 5));
            m.push_back(trasee::Miscare::l(x0, y0, -6, 800));
            for (int k = 2; k < MISCARI; ++k) {
                const double x = x0 + (k % 60), y = y0 + (k / 60) * 0.5;
                m.push_back(k % 10 ? trasee::Miscare::l(x, y, -6, 3000)
                                   : trasee::Miscare::a(x, y, -6, x - 0.5, y, false, 3000));
            }
            liste.push_back(m);
            diametre.push_back(6.0);
            rez.push_back(std::make_shared<const lucrare::Rezultat>(
                lucrare::Rezultat{op, std::move(m), {}, 60.0, nullptr, {Punct2{x0, y0}}}));
        }
    }
};

// Arg 0: results again for the same operations; 1: the first showing of the
// job, its rows all new.
void BM_RezultateGata(benchmark::State& state) {
    Lucru& l = lucru();
    static const Rezultate r;
    double pagina_ms = 0, prev_ms = 0;
    l.p->_timer->stop();
    l.p->asteapta();
    for (auto _ : state) {
        if (state.range(0) == 1) l.p->lista->clear();
        QElapsedTimer t;
        t.start();
        l.p->_rezultate_gata(r.luc, r.rez, std::nullopt);
        const double pg = ms(t);
        if (l.p->lista->count() != N) state.SkipWithError("rows missing");
        t.restart();
        const auto prev = trasee::previzualizare(r.liste, 6.0, r.diametre);
        const double pv = ms(t);
        benchmark::DoNotOptimize(prev.taieri.data());
        pagina_ms += pg;
        prev_ms += pv;
        state.SetIterationTime(pg / 1e3);
    }
    state.counters["rezultate_gata_ms"] = pagina_ms / static_cast<double>(state.iterations());
    state.counters["previzualizare_ms"] = prev_ms / static_cast<double>(state.iterations());
    state.counters["raport"] = pagina_ms / prev_ms;
}
BENCHMARK(BM_RezultateGata)->Arg(0)->Arg(1)->UseManualTime()->Unit(benchmark::kMillisecond)->Apply(bench::repetat);

} // namespace

