// What a large drawing holds once open: read, its first pass made and its
// first undo snapshot taken, as the window's open does it off the window.
// Counters: varf_mb, the allocator's peak in use while it opens beyond what
// was in use before; tinut_mb and octeti_forma, what stays in use after, in
// all and per shape; raport, the peak over the file's size. The peer is the
// file itself (fisier_mb).
//
// Argument: the file's index in fisiere_mari::MARI.
//
// BM_MemorieRestaurare: the same of a drawing rebuilt from its snapshot.
// BM_MemorieUndo: the peak of an undo step that keeps every unchanged shape.
// BM_MemorieInstantaneu: the same of a whole undo snapshot of an open
// drawing, as the first one after an edit takes it.
// BM_MemoriePasDupaAdaugare: what the drawing and its pass hold once one
// shape came and the pass before it is gone.

#include "calcul/calcul.h"
#include "comun/fisier_mare.h"
#include "comun/varf_alocat.h"
#include "editor/editor.h"
#include "model/model.h"

#include <QFileInfo>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <iterator>
#include <memory>
#include <optional>

#include "app/fisiere_mari.h"

namespace {

using fisiere_mari::MARI;

void BM_MemorieDeschidere(benchmark::State& state) {
    QTemporaryDir dir;
    const QString cale = comun::scrie_mare(dir, state);
    const qint64 marime = QFileInfo(cale).size();
    size_t varf = 0, tinut = 0;
    qsizetype forme = 0;
    for (auto _ : state) {
        auto ed = std::make_unique<editor::Editor>();
        const size_t inainte = varf_alocat::asezat();
        varf = varf_alocat::peste([&] {
            std::optional<editor::Editor::Deschis> d =
                editor::Editor::citeste(cale, QStringLiteral("mm"), [](double) { return true; });
            ed->deschide_citit(cale, std::move(*d));
        });
        const size_t dupa = varf_alocat::asezat();
        tinut = dupa > inainte ? dupa - inainte : 0;
        forme = ed->doc->forme.size();
        ed->modificat = false;
    }
    const double mb = 1 << 20;
    state.counters["forme"] = static_cast<double>(forme);
    state.counters["fisier_mb"] = static_cast<double>(marime) / mb;
    state.counters["varf_mb"] = static_cast<double>(varf) / mb;
    state.counters["tinut_mb"] = static_cast<double>(tinut) / mb;
    state.counters["octeti_forma"] = forme ? static_cast<double>(tinut) / forme : 0;
    state.counters["raport"] = marime ? static_cast<double>(varf) / marime : 0;
}
BENCHMARK(BM_MemorieDeschidere)
    ->DenseRange(0, static_cast<int>(std::size(MARI)) - 1)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

// What a drawing rebuilt from its snapshot holds: an undo step that takes
// back a change of every shape builds each of them from its entry.
// Counters as above, over the rebuilt drawing. Arguments: the drawings of
// fisiere_mari::MARI.
void BM_MemorieRestaurare(benchmark::State& state) {
    QTemporaryDir dir;
    const QString cale = comun::scrie_mare(dir, state);
    model::Document doc = model::citeste_fisier(cale);
    const model::DateDocument pas = doc.to_dict_memo();
    size_t varf = 0, tinut = 0;
    for (auto _ : state) {
        std::optional<model::Document> refacut;
        const size_t inainte = varf_alocat::asezat();
        varf = varf_alocat::peste([&] { refacut = model::Document::from_dict(pas); });
        const size_t dupa = varf_alocat::asezat();
        tinut = dupa > inainte ? dupa - inainte : 0;
    }
    const double mb = 1 << 20;
    state.counters["forme"] = static_cast<double>(doc.forme.size());
    state.counters["varf_mb"] = static_cast<double>(varf) / mb;
    state.counters["tinut_mb"] = static_cast<double>(tinut) / mb;
    state.counters["octeti_forma"] =
        doc.forme.empty() ? 0 : static_cast<double>(tinut) / static_cast<double>(doc.forme.size());
}
BENCHMARK(BM_MemorieRestaurare)->Arg(0)->Arg(4)->Unit(benchmark::kMillisecond)->Iterations(1);

// An undo step that takes back a change of one shape: every other shape is
// taken from the drawing as it is, found by its entry.
void BM_MemorieUndo(benchmark::State& state) {
    QTemporaryDir dir;
    const QString cale = comun::scrie_mare(dir, state);
    model::Document doc = model::citeste_fisier(cale);
    const model::DateDocument pas = doc.to_dict_memo();
    doc.forme[0]->campuri.seteaza(QStringLiteral("x"), QStringLiteral("7"));
    const QList<model::FormaPtr> curente = doc.forme.lista();
    size_t varf = 0;
    for (auto _ : state) {
        std::optional<model::Document> refacut;
        varf =
            varf_alocat::peste([&] { refacut = model::Document::from_dict(pas, curente, true); });
    }
    state.counters["forme"] = static_cast<double>(doc.forme.size());
    state.counters["varf_mb"] = static_cast<double>(varf) / (1 << 20);
}
BENCHMARK(BM_MemorieUndo)->Arg(0)->Arg(4)->Unit(benchmark::kMillisecond)->Iterations(1);

// The snapshot keeps, beside each shape's entry, what tells an unchanged
// shape at the next one: that record is what a whole snapshot adds once
// every entry is made.
void BM_MemorieInstantaneu(benchmark::State& state) {
    QTemporaryDir dir;
    const QString cale = comun::scrie_mare(dir, state);
    size_t varf = 0, tinut = 0;
    qsizetype forme = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto doc = std::make_unique<model::Document>(model::citeste_fisier(cale));
        // The entries as the open makes them: what the snapshot adds is its own.
        for (const model::FormaPtr& f : doc->forme)
            f->to_dict_memo();
        forme = doc->forme.size();
        state.ResumeTiming();
        std::optional<model::DateDocument> pas;
        const size_t inainte = varf_alocat::asezat();
        varf = varf_alocat::peste([&] { pas = doc->to_dict_memo(); });
        const size_t dupa = varf_alocat::asezat();
        tinut = dupa > inainte ? dupa - inainte : 0;
    }
    const double mb = 1 << 20;
    state.counters["forme"] = static_cast<double>(forme);
    state.counters["varf_mb"] = static_cast<double>(varf) / mb;
    state.counters["tinut_mb"] = static_cast<double>(tinut) / mb;
    state.counters["octeti_forma"] = forme ? static_cast<double>(tinut) / forme : 0;
}
BENCHMARK(BM_MemorieInstantaneu)->Arg(0)->Arg(4)->Unit(benchmark::kMillisecond)->Iterations(1);

// The pass after a new shape builds its name lookups anew over tables the
// pass before it made. Counters: tinut_mb, all the drawing and the new pass
// hold, the pass before it freed; varf_mb, the peak while that pass is made.
void BM_MemoriePasDupaAdaugare(benchmark::State& state) {
    QTemporaryDir dir;
    const QString cale = comun::scrie_mare(dir, state);
    size_t varf = 0, tinut = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const size_t gol = varf_alocat::asezat();
        auto doc = std::make_unique<model::Document>(model::citeste_fisier(cale));
        auto pas = std::make_unique<calcul::Calcul>(*doc);
        state.ResumeTiming();
        varf = varf_alocat::peste([&] {
            doc->forme.append(
                std::make_shared<model::Forma>(QStringLiteral("NOU1"), model::DREPTUNGHI));
            auto urm = std::make_unique<calcul::Calcul>(*doc, pas.get(),
                                                        QSet<QString>{QStringLiteral("NOU1")});
            pas = std::move(urm);
        });
        const size_t dupa = varf_alocat::asezat();
        tinut = dupa > gol ? dupa - gol : 0;
    }
    const double mb = 1 << 20;
    state.counters["varf_mb"] = static_cast<double>(varf) / mb;
    state.counters["tinut_mb"] = static_cast<double>(tinut) / mb;
}
BENCHMARK(BM_MemoriePasDupaAdaugare)->Arg(0)->Arg(4)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace
