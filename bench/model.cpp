// Writing, reading and snapshotting a large drawing.

#include "model/model.h"

#include <benchmark/benchmark.h>

using namespace model;

namespace {

// Builds the same drawing for a given n each time, so runs can be compared. The kinds take turns
// by i % 5: n = 10000 gives 2000 of each, and the 2000 polylines alone carry 400,000 points.
Document desen(int n) {
    Document d;
    d.variabile = {{"L", "100"}, {"H", "L/2"}};
    for (int i = 0; i < n; ++i) {
        QString k = QString::number(i);
        FormaPtr f;
        switch (i % 5) {
        case 0:
            f = std::make_shared<Forma>("D" + k, "dreptunghi", "CONTUR",
                                        Campuri{{"x", k}, {"y", "0"}, {"w", "L"}, {"h", "H"}});
            // Refers to D0 by name, as the lines do below; i = 0 makes D0, so the name exists in
            // any drawing that isn't empty.
            f->cote.seteaza("st", {"D0", QString("dr"), QString("5")});
            break;
        case 1:
            f = std::make_shared<Forma>("C" + k, "cerc", "CONTUR",
                                        Campuri{{"cx", k}, {"r", "2.5"}});
            break;
        case 2: {
            f = std::make_shared<Forma>("P" + k, "polilinie", "Piese", Campuri{{"x", k}});
            PuncteText p;
            p.reserve(200);
            // The x texts run from 0 to 99.5 and the y texts stay between 0 and 3: j = 2 gives 14
            // % 13 * 0.25 = 0.25. Every third point, starting with the first, has a third value
            // other than zero.
            for (int j = 0; j < 200; ++j)
                p.append({QString::number(j * 0.5), QString::number((j * 7) % 13 * 0.25),
                          j % 3 ? QStringLiteral("0") : QStringLiteral("0.4142")});
            f->puncte = p;
            f->inchisa = true;
            break;
        }
        case 3:
            f = std::make_shared<Forma>("T" + k, "text", "CONTUR", Campuri{{"h", "5"}});
            f->text = "Piesa " + k;
            break;
        default:
            f = std::make_shared<Forma>("L" + k, "linie", "CONTUR", Campuri{{"x2", "D0.dr"}});
            f->culoare = "#ff0000";
        }
        d.forme.append(f);
    }
    // The polylines above name this layer.
    d.asigura_layer("Piese");
    return d;
}

void BM_ScrieFisier(benchmark::State& st) {
    Document d = desen(static_cast<int>(st.range(0)));
    for (auto _ : st)
        benchmark::DoNotOptimize(text_fisier(d));
}
BENCHMARK(BM_ScrieFisier)->Arg(10000)->Unit(benchmark::kMillisecond);

// What opening a drawing does: the shapes built as they are read.
void BM_CitesteFisier(benchmark::State& st) {
    // The text is made once, before the loop, so writing it is not counted in the reading time.
    QByteArray text = text_fisier(desen(static_cast<int>(st.range(0))));
    st.counters["octeti"] = static_cast<double>(text.size());
    for (auto _ : st)
        benchmark::DoNotOptimize(citeste_text(text));
}
BENCHMARK(BM_CitesteFisier)->Arg(10000)->Unit(benchmark::kMillisecond);

// The same through a whole JSON tree, the road of hand-built data.
void BM_CitesteArbore(benchmark::State& st) {
    QByteArray text = text_fisier(desen(static_cast<int>(st.range(0))));
    // All three steps are timed, the parsing of the text included, so the result compares directly
    // with BM_CitesteFisier on the same text.
    for (auto _ : st)
        benchmark::DoNotOptimize(Document::from_dict(DateDocument::din_json(citeste_json(text))));
}
BENCHMARK(BM_CitesteArbore)->Arg(10000)->Unit(benchmark::kMillisecond);

// The editor's snapshot when nothing changed: every shape hands back its entry.
void BM_InstantaneuNeschimbat(benchmark::State& st) {
    Document d = desen(static_cast<int>(st.range(0)));
    // An untimed first snapshot makes the entries; without it the first iteration would pay for
    // them.
    d.to_dict_memo();
    for (auto _ : st)
        benchmark::DoNotOptimize(d.to_dict_memo());
}
BENCHMARK(BM_InstantaneuNeschimbat)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

// One field of one polyline changed before each snapshot.
void BM_InstantaneuOSchimbare(benchmark::State& st) {
    Document d = desen(static_cast<int>(st.range(0)));
    d.to_dict_memo();
    // Index 2 is the first polyline desen makes (2 % 5 == 2), so the drawing needs at least three
    // shapes.
    Forma& p = *d.forme[2];
    int i = 0;
    for (auto _ : st) {
        // The counter gives a text not used before in each iteration, so every snapshot meets a
        // real change; the point starts at "2.5", which no whole number repeats.
        p.puncte[5][0] = QString::number(++i);
        benchmark::DoNotOptimize(d.to_dict_memo());
    }
}
BENCHMARK(BM_InstantaneuOSchimbare)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

// The previous snapshot's shape list handed back: no shape is visited.
void BM_InstantaneuListaData(benchmark::State& st) {
    Document d = desen(static_cast<int>(st.range(0)));
    // The list stays true for the whole loop because nothing edits the drawing after this
    // snapshot.
    QList<Intrare> forme = d.to_dict_memo().forme;
    for (auto _ : st)
        benchmark::DoNotOptimize(d.to_dict_memo(forme));
}
BENCHMARK(BM_InstantaneuListaData)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

// Undo: rebuild from a snapshot, reusing every unchanged shape.
void BM_Restaurare(benchmark::State& st) {
    Document d = desen(static_cast<int>(st.range(0)));
    DateDocument s = d.to_dict_memo();
    // These are the very shapes the snapshot was taken from, unedited since, so each entry has its
    // unchanged shape to reuse.
    QList<FormaPtr> curente(d.forme.begin(), d.forme.end());
    for (auto _ : st)
        benchmark::DoNotOptimize(Document::from_dict(s, curente, true));
}
BENCHMARK(BM_Restaurare)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

void BM_Copie(benchmark::State& st) {
    Document d = desen(static_cast<int>(st.range(0)));
    // The copy is taken of a drawing that already has its snapshot entries, as after an earlier
    // snapshot in the editor.
    d.to_dict_memo();
    for (auto _ : st)
        benchmark::DoNotOptimize(d.copie());
}
BENCHMARK(BM_Copie)->Arg(10000)->Unit(benchmark::kMillisecond);

} // namespace
