// The tool library window with 2,000 tools: the search (bound: half of a
// rebuild of the tree) against the rebuild itself.

#include "fereastra_scule/fereastra_scule.h"
#include "cam/profiluri.h"

#include <QTemporaryDir>
#include <QTreeWidget>
#include <benchmark/benchmark.h>

namespace {

fereastra_scule::DialogScule& fereastra() {
    static QTemporaryDir dir;
    // Made once and kept to the end: a window must not outlive the application.
    static fereastra_scule::DialogScule* d = [] {
        qputenv("APPDATA", dir.path().toUtf8());
        profiluri::Profil p;
        p.nume = QStringLiteral("Bench");
        const char* tipuri[] = {"cilindrica", "v", "sferica", "burghiu"};
        for (int i = 0; i < 2000; ++i) {
            scule::Scula s;
            s.nume = QStringLiteral("Tool %1").arg(i);
            s.tip = QString::fromLatin1(tipuri[i % 4]);
            s.diametru = 1 + i % 40;
            s.numar = i + 1;
            s.grup = QStringLiteral("Group %1").arg(i % 40);
            s.date["MDF"] = {{"f_taiere", 2000}};
            p.scule.push_back(s.in_dict());
        }
        static profiluri::Profil pr = p;
        return new fereastra_scule::DialogScule(nullptr, &pr);
    }();
    return *d;
}

void BM_Umple(benchmark::State& st) {
    auto& d = fereastra();
    for (auto _ : st)
        d._umple();
}
BENCHMARK(BM_Umple)->Unit(benchmark::kMillisecond);

void BM_Filtreaza(benchmark::State& st) {
    auto& d = fereastra();
    int i = 0;
    for (auto _ : st)
        d._filtreaza(i++ % 2 ? QStringLiteral("v-bit 12") : QStringLiteral("group 7"));
}
BENCHMARK(BM_Filtreaza)->Unit(benchmark::kMillisecond);

} // namespace
