// The profile store keeps nothing in memory: finding the active profile
// reads and parses every file. Against parsing the same files alone.

#include "cam/profiluri.h"
#include "cam/scule.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

struct Magazie {
    QTemporaryDir appdata;
    std::vector<QByteArray> octeti;

    Magazie() {
        // Both variables must point at the temporary directory before the first profiluri call
        // below, so that a folder derived from them lands there.
        qputenv("APPDATA", appdata.path().toUtf8());
        qputenv("HOME", appdata.path().toUtf8());
        for (int i = 0; i < 50; ++i) {
            profiluri::Profil p;
            p.nume = QStringLiteral("Router %1").arg(i);
            for (int k = 0; k < 200; ++k) {
                scule::Scula s = scule::implicite()[static_cast<size_t>(k % 7)];
                // The seven default tools repeat, but the numbers run from 1 to 200 and stay
                // unique within a profile.
                s.numar = k + 1;
                s.date = model::Json{{"MDF", {{"turatie", 16000}, {"f_taiere", 4500.5}}}};
                p.scule.push_back(s.in_dict());
            }
            profiluri::salveaza(p);
        }
        profiluri::alege(QStringLiteral("Router 49"));
        // The files are read back only after all the saves, so the parse-only benchmark gets the
        // bytes as stored on disk.
        for (const QString& n : QDir(profiluri::folder()).entryList({"*.qvprofil"}, QDir::Files)) {
            QFile f(QDir(profiluri::folder()).filePath(n));
            if (f.open(QIODevice::ReadOnly)) octeti.push_back(f.readAll());
        }
    }
};

Magazie& magazie() {
    // Built on the first call and shared by both benchmarks; the temporary directory lives until
    // the program exits.
    static Magazie m;
    return m;
}

void BM_Activ(benchmark::State& st) {
    // Called before the loop so that writing the 50 profiles is not timed.
    magazie();
    for (auto _ : st)
        benchmark::DoNotOptimize(profiluri::activ());
}
BENCHMARK(BM_Activ)->Unit(benchmark::kMillisecond);

void BM_CitesteJsonAceleasiFisiere(benchmark::State& st) {
    const auto& m = magazie();
    for (auto _ : st)
        for (const QByteArray& b : m.octeti)
            benchmark::DoNotOptimize(model::citeste_json(b));
}
BENCHMARK(BM_CitesteJsonAceleasiFisiere)->Unit(benchmark::kMillisecond);

} // namespace
