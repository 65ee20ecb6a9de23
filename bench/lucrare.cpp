// The CAM job on a two-sided job of 50 operations over 300 shapes: generation
// on a new pass and again on the same pass (the regions kept), the program
// files against one generation, and the region of 200 texts.
// Bounds: fisiere at most 5x one generation; a second generation on the same
// pass at most 0.5x the first.

#include "calcul/calcul.h"
#include "cam/lucrare.h"
#include "model/model.h"

#include <benchmark/benchmark.h>
#include <memory>

namespace {

using lucrare::Lucrare;
using lucrare::Operatie;

model::FormaPtr forma(const QString& nume, const QString& tip, model::Campuri c) {
    return std::make_shared<model::Forma>(nume, tip, QStringLiteral("CONTUR"), std::move(c));
}

QString n(double v) {
    return QString::number(v, 'g', 17);
}

// 300 shapes on a grid: rectangles, circles, lines and a text in six (the
// labels of the parts); 50 operations over them, every fourth on side 2, of
// the four plain kinds.
struct Job {
    model::Document doc;
    Lucrare l;
    std::optional<post::Postprocesor> post;

    Job() {
        QStringList nume;
        for (int i = 0; i < 300; ++i) {
            const double x = (i % 20) * 60.0, y = (i / 20) * 50.0;
            const QString nm = QStringLiteral("F%1").arg(i);
            if (i % 6 == 5) {
                auto t = forma(nm, model::TEXT, {{"x", n(x)}, {"y", n(y)}, {"h", "18"}});
                t->text = QStringLiteral("P%1").arg(i);
                doc.adauga(t);
            } else if (i % 3 == 0)
                doc.adauga(forma(nm, model::DREPTUNGHI,
                                 {{"x", n(x)}, {"y", n(y)}, {"w", "40"}, {"h", "30"}, {"r", "3"}}));
            else if (i % 3 == 1)
                doc.adauga(forma(nm, model::CERC, {{"cx", n(x + 20)}, {"cy", n(y + 15)}, {"r", "6"}}));
            else
                doc.adauga(forma(nm, model::LINIE,
                                 {{"x1", n(x)}, {"y1", n(y)}, {"x2", n(x + 40)}, {"y2", n(y + 30)}}));
            nume.append(nm);
        }
        const char* tipuri[] = {"profil", "buzunar", "gaurire", "profil"};
        for (int k = 0; k < 50; ++k) {
            auto o = std::make_shared<Operatie>();
            o->tip = QString::fromLatin1(tipuri[k % 4]);
            if (k % 4 == 3) o->parte = QStringLiteral("pe_linie");
            o->forme = nume.mid((k * 6) % 300, 6);
            o->adancime = 6;
            o->fata = k % 4 == 1 ? 2 : 1;
            scule::Scula s;
            s.diametru = 4;
            s.numar = 1 + k % 3;
            s.pas_z = 3;
            o->scula = s.in_dict();
            l.operatii.push_back(o);
        }
        scule::Scula burghiu;
        burghiu.tip = QStringLiteral("burghiu");
        l.material.reper_scula = burghiu.in_dict();
        post.emplace(model::citeste_json(R"j({"format": "qvpost", "nume": "B", "comentariu": "({text})",
            "posturi": [{"nume": "S", "scule": [1, 99], "inceput": ["T[T] M06"],
                         "schimbare": ["T[T] M06"], "sfarsit": ["M30"]}]})j"));
    }
};

Job& job() {
    static Job j;
    return j;
}

void BM_GenereazaPasNou(benchmark::State& st) {
    Job& j = job();
    for (auto _ : st) {
        st.PauseTiming();
        auto calc = std::make_unique<calcul::Calcul>(j.doc);
        st.ResumeTiming();
        benchmark::DoNotOptimize(j.l.genereaza(j.doc, *calc));
        st.PauseTiming();
        calc.reset();
        st.ResumeTiming();
    }
}
BENCHMARK(BM_GenereazaPasNou)->Unit(benchmark::kMillisecond);

void BM_GenereazaAcelasiPas(benchmark::State& st) {
    Job& j = job();
    const calcul::Calcul calc(j.doc);
    (void)j.l.genereaza(j.doc, calc);
    for (auto _ : st)
        benchmark::DoNotOptimize(j.l.genereaza(j.doc, calc));
}
BENCHMARK(BM_GenereazaAcelasiPas)->Unit(benchmark::kMillisecond);

void BM_Fisiere(benchmark::State& st) {
    Job& j = job();
    const calcul::Calcul calc(j.doc);
    (void)j.l.genereaza(j.doc, calc);
    for (auto _ : st)
        benchmark::DoNotOptimize(j.l.fisiere(j.doc, calc, &*j.post));
}
BENCHMARK(BM_Fisiere)->Unit(benchmark::kMillisecond);

void BM_ArieTexte(benchmark::State& st) {
    model::Document doc;
    for (int i = 0; i < 200; ++i) {
        auto t = forma(QStringLiteral("T%1").arg(i), model::TEXT,
                       {{"x", n((i % 10) * 120.0)}, {"y", n((i / 10) * 30.0)}, {"h", "20"}});
        t->text = QStringLiteral("Usa %1").arg(i);
        doc.adauga(t);
    }
    const calcul::Calcul calc(doc);
    lucrare::Forme forme;
    for (const model::FormaPtr& f : doc.forme)
        forme.append(f);
    for (auto _ : st)
        benchmark::DoNotOptimize(lucrare::_arie_forme(forme, calc));
}
BENCHMARK(BM_ArieTexte)->Unit(benchmark::kMillisecond);

} // namespace
