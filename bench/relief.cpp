// Relief heights and toolpaths:
// - the grid of a 300 × 200 mm picture (1.5 M cells) and of 20 rounded discs;
// - the drop cutter, a 6 mm ball nose on a 0.2 mm grid, beside the same
//   per-offset gather-and-max passes without the lift, a flat mill's
//   (bound: 1.5×);
// - a whole relief: grid, roughing with a 10 mm mill, finishing with a 6 mm
//   ball nose (bound: 20 s), and the same operation answered by the memo
//   (bound: 1 % of it).

#include "cam/relief.h"
#include "calcul/calcul.h"
#include "cam/lucrare.h"
#include "cam/simulare.h"
#include "geometrie/geos.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <random>

using namespace relief;

namespace {

Arie dreptunghi(double x0, double y0, double x1, double y1) {
    return trasee::arie(geos::poligon({{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}}));
}

Poza poza_mare() {
    Tablou t(400, 600);
    for (int j = 0; j < 400; ++j)
        for (int i = 0; i < 600; ++i)
            t(j, i) = static_cast<float>(0.5 + 0.5 * std::sin(i * 0.03) * std::cos(j * 0.05));
    return Poza{{std::make_shared<const Tablou>(std::move(t)), 1},
                {1 / 300.0, 0, 0, -1 / 200.0, 0, 1},
                dreptunghi(0, 0, 300, 200)};
}

std::vector<Sursa> discuri() {
    std::vector<Sursa> s;
    for (int k = 0; k < 20; ++k)
        s.push_back(Contur{trasee::arie(
            geos::tampon(geos::punct(30 + 50 * (k % 5), 30 + 50 * (k / 5)).get(), 20))});
    return s;
}

simulare::Forma cutit(const char* tip, double raza) {
    simulare::Forma f;
    f.tip = tip;
    f.raza = raza;
    return f;
}

void BM_grila_poza(benchmark::State& st) {
    const Poza p = poza_mare();
    for (auto _ : st)
        benchmark::DoNotOptimize(calculeaza({p}, 5));
}
BENCHMARK(BM_grila_poza)->Unit(benchmark::kMillisecond);

void BM_grila_discuri(benchmark::State& st) {
    const auto s = discuri();
    for (auto _ : st)
        benchmark::DoNotOptimize(calculeaza(s, 5));
}
BENCHMARK(BM_grila_discuri)->Unit(benchmark::kMillisecond);

// arg 1: the ball nose; arg 0: the same passes without the lift.
void BM_varf(benchmark::State& st) {
    const Grila g = *calculeaza({poza_mare()}, 5, false, "rotund", 0, 0.2);
    std::mt19937 gen(5);
    std::uniform_real_distribution<double> x(0, 300), y(0, 200);
    std::vector<double> px(200'000), py(200'000);
    for (size_t k = 0; k < px.size(); ++k) {
        px[k] = x(gen);
        py[k] = y(gen);
    }
    const simulare::Forma f = cutit(st.range(0) ? "sferica" : "cilindrica", 3);
    for (auto _ : st)
        benchmark::DoNotOptimize(varf(g, f, px, py));
    st.SetItemsProcessed(static_cast<int64_t>(st.iterations() * px.size()));
}
BENCHMARK(BM_varf)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_relief_intreg(benchmark::State& st) {
    const Poza p = poza_mare();
    for (auto _ : st) {
        const Grila g = *calculeaza({p}, 8, false, "rotund", 0, std::nullopt, 6.5);
        trasee::Traseu d(20, 5);
        degrosare(d, g, 5, 4, 3, 0.5, 0, 1000, 3000);
        trasee::Traseu t(20, 5);
        finisare(t, g, cutit("sferica", 3), 0.6, 0, {std::nullopt}, 1000, 3000);
        benchmark::DoNotOptimize(t.m.size());
    }
}
BENCHMARK(BM_relief_intreg)->Unit(benchmark::kMillisecond)->Iterations(1);

// The driver on a drawing of one 100 mm disc, cold (the memo emptied) and
// from the memo.
void BM_relief_driver(benchmark::State& st) {
    model::Document doc;
    model::DateForma d;
    d.nume = QStringLiteral("C");
    d.tip = model::CERC;
    d.layer = QStringLiteral("CONTUR");
    d.campuri.seteaza(QStringLiteral("cx"), QStringLiteral("60"));
    d.campuri.seteaza(QStringLiteral("cy"), QStringLiteral("60"));
    d.campuri.seteaza(QStringLiteral("r"), QStringLiteral("50"));
    doc.adauga(std::make_shared<model::Forma>(std::move(d)));
    const calcul::Calcul calc(doc);
    auto op = std::make_shared<lucrare::Operatie>();
    op->tip = QStringLiteral("relief");
    op->forme = {QStringLiteral("C")};
    op->adancime = 8;
    scule::Scula s;
    s.tip = QStringLiteral("sferica");
    s.diametru = 6;
    op->scula = s.in_dict();
    s.tip = QStringLiteral("cilindrica");
    s.diametru = 10;
    op->scula_plata = s.in_dict();
    const bool rece = st.range(0) == 0;
    lucrare::genereaza_relief(op, doc, calc, {}, std::nullopt);
    for (auto _ : st) {
        if (rece) lucrare::_MEMORIE_RELIEF().goleste();
        benchmark::DoNotOptimize(lucrare::genereaza_relief(op, doc, calc, {}, std::nullopt));
    }
}
BENCHMARK(BM_relief_driver)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

} // namespace
