// V-carving a 10-character text 40 mm high with a 60° 6 mm V-bit and a 3 mm
// end mill: the operation cold (both memos emptied) against a memo hit, and
// the medial axis of a 3000-point ring against GEOS's Delaunay triangulation
// of the same points alone.
// Bounds: a memo hit at most 1 % of a cold run; the medial axis at most 3x
// the triangulation.

#include "cam/gravura_v.h"
#include "calcul/calcul.h"
#include "cam/lucrare.h"
#include "model/model.h"

#include <benchmark/benchmark.h>
#include <cmath>
#include <memory>
#include <numbers>

namespace {

struct Text {
    model::Document doc;
    std::unique_ptr<calcul::Calcul> calc;
    lucrare::OperatieC op;
    lucrare::Material mat;

    Text() {
        auto t = std::make_shared<model::Forma>(
            QStringLiteral("T1"), model::TEXT, QStringLiteral("CONTUR"),
            model::Campuri{{"x", "0"}, {"y", "0"}, {"h", "40"}});
        t->text = QStringLiteral("QUILVANE 8");
        doc.adauga(t);
        calc = std::make_unique<calcul::Calcul>(doc);
        scule::Scula v;
        v.tip = QStringLiteral("v");
        v.diametru = 6;
        v.unghi = 60;
        v.pas_z = 2;
        scule::Scula f;
        f.diametru = 3;
        auto o = std::make_shared<lucrare::Operatie>();
        o->tip = QStringLiteral("gravura_v");
        o->forme = {QStringLiteral("T1")};
        o->scula = v.in_dict();
        o->scula_plata = f.in_dict();
        o->adancime = 2;
        op = o;
    }
    std::vector<lucrare::Rezultat> gen() const {
        return lucrare::genereaza_gravura(op, doc, *calc, mat, std::nullopt);
    }
};

void BM_GravuraRece(benchmark::State& st) {
    const Text t;
    for (auto _ : st) {
        lucrare::_MEMORIE_GRAVURA().goleste();
        gravura_v::_MEMORIE().goleste();
        benchmark::DoNotOptimize(t.gen());
    }
}
BENCHMARK(BM_GravuraRece)->Unit(benchmark::kMillisecond);

void BM_GravuraDinMemorie(benchmark::State& st) {
    const Text t;
    t.gen();
    for (auto _ : st)
        benchmark::DoNotOptimize(t.gen());
}
BENCHMARK(BM_GravuraDinMemorie)->Unit(benchmark::kMillisecond);

// A letter-like stroke, 300 mm long and 10 mm wide with round ends, sampled
// at the step that gives it 3000 points (as the centre lines sample a long
// outline). A near-circle would measure GEOS's distance queries instead:
// from its middle every facet is about equally near.
geos::Geometrie inel_3000() {
    return geos::tampon(geos::linie({{0, 0}, {290, 0}}).get(), 5, 64);
}
double pas_3000(const GEOSGeometry* g) {
    return geos::lungime(geos::exterior(g)) / gravura_v::PUNCTE_MAX;
}

void BM_AxaPoligon3000(benchmark::State& st) {
    const geos::Geometrie g = inel_3000();
    for (auto _ : st)
        benchmark::DoNotOptimize(gravura_v::_axa_poligon(g.get(), pas_3000(g.get())));
}
BENCHMARK(BM_AxaPoligon3000)->Unit(benchmark::kMillisecond);

void BM_DelaunayAlone3000(benchmark::State& st) {
    const geos::Geometrie g = inel_3000();
    const gravura_v::Esantion e = gravura_v::_puncte_contur(g.get(), pas_3000(g.get()));
    st.counters["puncte"] = static_cast<double>(e.pts.size());
    for (auto _ : st) {
        geos::Geometrie mp = geos::multipunct(e.pts);
        benchmark::DoNotOptimize(geos::triangulare_delaunay(mp.get()));
    }
}
BENCHMARK(BM_DelaunayAlone3000)->Unit(benchmark::kMillisecond);

} // namespace
