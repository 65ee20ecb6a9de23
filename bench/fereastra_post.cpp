// One keystroke in the post editor against writing its sample alone, one
// change in the profiles dialog against saving the profile alone, and the
// profiles list filled against reading the store alone.

#include "fereastra_post/fereastra_post.h"
#include "cam/post.h"
#include "cam/profiluri.h"
#include "fereastra_profiluri/fereastra_profiluri.h"

#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <memory>

namespace {

using model::Json;

// Settings, profiles and own posts in a folder of the run's own.
struct Mediu {
    QTemporaryDir appdata;
    Mediu() {
        qputenv("APPDATA", appdata.path().toUtf8());
        post::folder_kit_fortat = QStringLiteral(QUILVANE_RESURSE "/post");
    }
};
Mediu& mediu() {
    static Mediu m;
    return m;
}

// The largest built-in definition, by file size.
// A prefix and a number; `"..." + std::to_string` trips GCC's -Wrestrict.
std::string numit(const char* prefix, int n) {
    std::string s(prefix);
    s += std::to_string(n);
    return s;
}

Json cel_mai_mare() {
    mediu();
    const QDir kit(post::FOLDER_KIT());
    const QString f = kit.entryList({QStringLiteral("*.qvpost")}, QDir::Files, QDir::Size).first();
    return *post::_citeste(kit.filePath(f)).date;
}

// Four blocks, one file per tool.
Json patru_blocuri() {
    Json d = {{"format", "qvpost"},
              {"nume", "Four heads"},
              {"fisier_pe_scula", true},
              {"spatiu", " "},
              {"numerotare", {{"format", "N{n}"}, {"start", 10}, {"pas", 10}}}};
    d["posturi"] = Json::array();
    for (int b = 0; b < 4; ++b)
        d["posturi"].push_back({{"nume", numit("Head ", b + 1)},
                                {"scule", {b * 25 + 1, b * 25 + 25}},
                                {"inceput", {"G17 G21 G90", "T[T] M6", "[S] M3"}},
                                {"schimbare", {"M5", "T[T] M6", "[S] M3"}},
                                {"sfarsit", {"M5", "G00 [ZH]", "G00 [XH] [YH]", "M30"}}});
    return d;
}

Json definitie(int k) {
    return k == 0 ? cel_mai_mare() : patru_blocuri();
}

void BM_ProgramProba(benchmark::State& st) {
    const post::Postprocesor p(definitie(static_cast<int>(st.range(0))));
    for (auto _ : st)
        benchmark::DoNotOptimize(post::program_proba(p));
}
BENCHMARK(BM_ProgramProba)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// A keystroke in the name field, through the signal the field sends; the
// field's own layout of the typed letter is Qt's, so the text stays as it
// is. The first change after a load stores every key, so it is made before
// the timing starts.
void BM_TastaGeneral(benchmark::State& st) {
    fereastra_post::DialogPost d;
    d.date = definitie(static_cast<int>(st.range(0)));
    d._in_campuri();
    const auto tasta = [&] { Q_EMIT d.nume->textEdited(d.nume->text()); };
    tasta();
    for (auto _ : st)
        tasta();
    if (!d._probleme().isEmpty() || d._fisiere.empty()) st.SkipWithError("no sample");
}
BENCHMARK(BM_TastaGeneral)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// A profile of 200 tools, saved in the store.
profiluri::Profil profil_mare() {
    mediu();
    profiluri::Profil p;
    p.nume = QStringLiteral("Big library");
    for (int i = 0; i < 200; ++i)
        p.scule.push_back({{"id", numit("t", i)},
                           {"nume", numit("Tool ", i)},
                           {"tip", "cilindrica"},
                           {"numar", i + 1},
                           {"diametru", 3.0 + i % 10},
                           {"turatie", 18000},
                           {"f_taiere", 3000.0},
                           {"f_coborare", 1000.0},
                           {"pas_z", 3.0},
                           {"date", {{"MDF", {{"f_taiere", 4000.0}, {"turatie", 20000}}}}}});
    profiluri::salveaza(p);
    profiluri::alege(p.nume);
    return p;
}

void BM_SalveazaProfil(benchmark::State& st) {
    profiluri::Profil p = profil_mare();
    for (auto _ : st)
        profiluri::salveaza(p);
}
BENCHMARK(BM_SalveazaProfil)->Unit(benchmark::kMicrosecond);

void BM_SchimbatProfil(benchmark::State& st) {
    profil_mare();
    fereastra_profiluri::DialogProfiluri d(nullptr, QStringLiteral("Big library"));
    for (auto _ : st)
        d._schimbat();
}
BENCHMARK(BM_SchimbatProfil)->Unit(benchmark::kMicrosecond);

// Fifty small profiles in a store of their own.
struct Cincizeci {
    QTemporaryDir dir;
    Cincizeci() {
        qputenv("APPDATA", dir.path().toUtf8());
        for (int i = 0; i < 50; ++i) {
            profiluri::Profil p;
            p.nume = QStringLiteral("Machine %1").arg(i);
            profiluri::salveaza(p);
        }
    }
};

void BM_Toate(benchmark::State& st) {
    mediu();
    Cincizeci c;
    for (auto _ : st)
        benchmark::DoNotOptimize(profiluri::toate());
    qputenv("APPDATA", mediu().appdata.path().toUtf8());
}
BENCHMARK(BM_Toate)->Unit(benchmark::kMicrosecond);

void BM_UmpleProfiluri(benchmark::State& st) {
    mediu();
    Cincizeci c;
    fereastra_profiluri::DialogProfiluri d;
    for (auto _ : st)
        d._umple();
    qputenv("APPDATA", mediu().appdata.path().toUtf8());
}
BENCHMARK(BM_UmpleProfiluri)->Unit(benchmark::kMicrosecond);

} // namespace
