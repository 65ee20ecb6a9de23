// Shape operations against GEOS alone: welds of overlapping circles and of
// disjoint rounded rectangles, the boundary of a checkerboard whose squares
// touch at their corners, and areas, flattened rings and lengths of a large
// mixed drawing. Each operation has a twin that times GEOS's unary union of
// the same prepared polygons; compare the two within one run. Then offsets
// of a large polyline against the GEOS buffer alone, smart fill against
// noding and polygonising alone, segment trimming in a large drawing and
// chain joining of many shuffled pieces.

#include "operatii/operatii.h"
#include "calcul/calcul.h"
#include "model/model.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <random>

namespace {

QString nr(double v) {
    return QString::number(v, 'g', 17);
}

model::FormaPtr forma(const QString& nume, const QString& tip,
                      std::vector<std::pair<QString, QString>> campuri) {
    model::DateForma d;
    d.nume = nume;
    d.tip = tip;
    for (const auto& [k, v] : campuri)
        d.campuri.seteaza(k, v);
    return std::make_shared<model::Forma>(std::move(d));
}

struct Lucrare {
    model::Document doc;
    std::unique_ptr<calcul::Calcul> calc;
    QList<model::FormaPtr> forme;
    geos::Geometrie colectie; // the shapes' areas, for the union alone

    void gata() {
        forme = doc.forme.lista();
        calc = std::make_unique<calcul::Calcul>(doc);
        std::vector<geos::Geometrie> arii;
        for (const auto& f : forme)
            if (auto a = operatii::poligon(*f, *calc)) arii.push_back(std::move(a));
        colectie = geos::colectie(std::move(arii));
    }
};

// Circles of radius 10 on a 15 mm grid: every neighbour overlaps.
std::unique_ptr<Lucrare> cercuri(int n) {
    auto l = std::make_unique<Lucrare>();
    const int coloane = n >= 4000 ? 80 : 40;
    for (int i = 0; i < n; ++i)
        l->doc.forme.append(forma(
            QStringLiteral("C%1").arg(i), "cerc",
            {{"cx", nr(15.0 * (i % coloane))}, {"cy", nr(15.0 * (i / coloane))}, {"r", "10"}}));
    l->gata();
    return l;
}

// Rounded rectangles that touch nothing.
std::unique_ptr<Lucrare> dreptunghiuri(int n) {
    auto l = std::make_unique<Lucrare>();
    const int coloane = n >= 4000 ? 80 : 40;
    for (int i = 0; i < n; ++i)
        l->doc.forme.append(forma(QStringLiteral("D%1").arg(i), "dreptunghi",
                                  {{"x", nr(30.0 * (i % coloane))},
                                   {"y", nr(20.0 * (i / coloane))},
                                   {"w", "22"},
                                   {"h", "12"},
                                   {"r", "3"}}));
    l->gata();
    return l;
}

// The dark squares of a 64 x 64 board: 2,048 squares meeting at corners.
std::unique_ptr<Lucrare> tabla() {
    auto l = std::make_unique<Lucrare>();
    for (int i = 0; i < 64; ++i)
        for (int j = 0; j < 64; ++j)
            if ((i + j) % 2 == 0)
                l->doc.forme.append(
                    forma(QStringLiteral("T%1_%2").arg(i).arg(j), "dreptunghi",
                          {{"x", nr(10.0 * i)}, {"y", nr(10.0 * j)}, {"w", "10"}, {"h", "10"}}));
    l->gata();
    return l;
}

// A comb of 32,000 vertices (8,000 teeth 0.5 mm wide and 10 mm tall) and a
// square touching its first tooth's corner: welded, the joined outline
// touches itself there and the soundness check looks at its faces.
std::unique_ptr<Lucrare> pieptene() {
    auto l = std::make_unique<Lucrare>();
    auto f = forma("P", "polilinie", {{"x", "0"}, {"y", "0"}});
    const int dinti = 8000;
    f->puncte.append({"0", "0", "0"});
    f->puncte.append({nr(dinti * 1.0), "0", "0"});
    for (int i = dinti - 1; i >= 0; --i) {
        const double x = i * 1.0;
        f->puncte.append({nr(x + 0.5), "10", "0"});
        f->puncte.append({nr(x), "10", "0"});
        if (i > 0) {
            f->puncte.append({nr(x), "1", "0"});
            f->puncte.append({nr(x - 0.5), "1", "0"});
        }
    }
    f->inchisa = true;
    l->doc.forme.append(f);
    l->doc.forme.append(
        forma("S", "dreptunghi", {{"x", "-20"}, {"y", "-20"}, {"w", "20"}, {"h", "20"}}));
    l->gata();
    return l;
}

void operatie(benchmark::State& st, Lucrare& l, const char* op) {
    for (auto _ : st) {
        operatii::Rezultat r = operatii::booleana(op, l.forme, *l.calc);
        benchmark::DoNotOptimize(r.noi.size());
    }
    st.counters["forme"] = static_cast<double>(l.forme.size());
}

void uniune(benchmark::State& st, Lucrare& l) {
    for (auto _ : st) {
        geos::Geometrie u = geos::uniune_unara(l.colectie.get());
        benchmark::DoNotOptimize(u.get());
    }
}

void BM_SudareCercuri(benchmark::State& st) {
    auto l = cercuri(static_cast<int>(st.range(0)));
    operatie(st, *l, "weld");
}
BENCHMARK(BM_SudareCercuri)->Arg(1000)->Arg(4000)->Unit(benchmark::kMillisecond);

void BM_UniuneCercuri(benchmark::State& st) {
    auto l = cercuri(static_cast<int>(st.range(0)));
    uniune(st, *l);
}
BENCHMARK(BM_UniuneCercuri)->Arg(1000)->Arg(4000)->Unit(benchmark::kMillisecond);

void BM_SudareDreptunghiuri(benchmark::State& st) {
    auto l = dreptunghiuri(static_cast<int>(st.range(0)));
    operatie(st, *l, "weld");
}
BENCHMARK(BM_SudareDreptunghiuri)->Arg(1000)->Arg(4000)->Unit(benchmark::kMillisecond);

void BM_UniuneDreptunghiuri(benchmark::State& st) {
    auto l = dreptunghiuri(static_cast<int>(st.range(0)));
    uniune(st, *l);
}
BENCHMARK(BM_UniuneDreptunghiuri)->Arg(1000)->Arg(4000)->Unit(benchmark::kMillisecond);

void BM_SudarePieptene(benchmark::State& st) {
    auto l = pieptene();
    operatie(st, *l, "weld");
}
BENCHMARK(BM_SudarePieptene)->Unit(benchmark::kMillisecond);

void BM_UniunePieptene(benchmark::State& st) {
    auto l = pieptene();
    uniune(st, *l);
}
BENCHMARK(BM_UniunePieptene)->Unit(benchmark::kMillisecond);

void BM_MargineTabla(benchmark::State& st) {
    auto l = tabla();
    operatie(st, *l, "margine");
}
BENCHMARK(BM_MargineTabla)->Unit(benchmark::kMillisecond);

void BM_UniuneTabla(benchmark::State& st) {
    auto l = tabla();
    uniune(st, *l);
}
BENCHMARK(BM_UniuneTabla)->Unit(benchmark::kMillisecond);

// 10,000 shapes of every kind with arcs: circles, ellipses, arcs, rounded
// rectangles, lines and bulged polylines with a hole. Without ellipses, those
// places hold circles: 1,667 distinct ellipses outrun the ellipse cache, so
// each one is refitted on every pass.
std::unique_ptr<Lucrare> amestec(bool cu_elipse) {
    auto l = std::make_unique<Lucrare>();
    for (int i = 0; i < 10000; ++i) {
        const QString nume = QStringLiteral("F%1").arg(i);
        const QString x = nr(40.0 * (i % 100)), y = nr(40.0 * (i / 100));
        model::FormaPtr f;
        switch (i % 6) {
        case 0:
            f = forma(nume, "cerc", {{"cx", x}, {"cy", y}, {"r", "12"}});
            break;
        case 1:
            f = forma(nume, "cerc",
                      {{"cx", x}, {"cy", y}, {"rx", "15"}, {"ry", cu_elipse ? "8" : "15"}});
            break;
        case 2:
            f = forma(nume, "arc",
                      {{"cx", x}, {"cy", y}, {"r", "14"}, {"a1", "20"}, {"a2", "250"}});
            break;
        case 3:
            f = forma(nume, "dreptunghi",
                      {{"x", x}, {"y", y}, {"w", "30"}, {"h", "18"}, {"r", "4"}});
            break;
        case 4:
            f = forma(nume, "linie",
                      {{"x1", x},
                       {"y1", y},
                       {"x2", nr(40.0 * (i % 100) + 25)},
                       {"y2", nr(40.0 * (i / 100) + 9)}});
            break;
        default:
            f = forma(nume, "polilinie", {{"x", x}, {"y", y}});
            f->puncte = {
                {"0", "0", "0"}, {"30", "0", "0.4"}, {"30", "20", "0"}, {"0", "20", "-0.3"}};
            f->inele = {{{"10", "5", "0"}, {"20", "5", "0"}, {"15", "15", "0"}}};
            f->inchisa = true;
        }
        l->doc.forme.append(f);
    }
    l->gata();
    return l;
}

void BM_Poligon(benchmark::State& st) {
    auto l = amestec(st.range(0) != 0);
    for (auto _ : st)
        for (const auto& f : l->forme)
            benchmark::DoNotOptimize(operatii::poligon(*f, *l->calc).get());
}
BENCHMARK(BM_Poligon)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

void BM_IneleFine(benchmark::State& st) {
    auto l = amestec(st.range(0) != 0);
    for (auto _ : st)
        for (const auto& f : l->forme)
            benchmark::DoNotOptimize(operatii::inele_fine(*f, *l->calc).size());
}
BENCHMARK(BM_IneleFine)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

// Each iteration on a fresh pass, made and dropped outside the timing: the
// memo of a pass fills once.
void BM_Lungimi(benchmark::State& st) {
    auto l = amestec(st.range(0) != 0);
    for (auto _ : st) {
        st.PauseTiming();
        auto c = std::make_unique<calcul::Calcul>(l->doc);
        st.ResumeTiming();
        for (const auto& f : l->forme)
            benchmark::DoNotOptimize(operatii::lungimi(*f, *c)->total);
        st.PauseTiming();
        c.reset();
        st.ResumeTiming();
    }
}
BENCHMARK(BM_Lungimi)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

// ---- offsets, fill, trimming, chains ----

// A closed polyline of 10,000 vertices, one in five starting an arc: a ring
// 2 m across whose rim waves in and out by 20 mm a hundred times.
std::unique_ptr<Lucrare> roata() {
    auto l = std::make_unique<Lucrare>();
    auto f = forma("P", "polilinie", {{"x", "0"}, {"y", "0"}});
    const int n = 10000;
    const double pi = 3.141592653589793;
    for (int i = 0; i < n; ++i) {
        const double a = 2 * pi * i / n;
        const double r = 1000 + 20 * std::sin(2 * pi * i / 100);
        f->puncte.append({nr(1000 + r * std::cos(a)), nr(1000 + r * std::sin(a)),
                          i % 5 == 0 ? QStringLiteral("0.05") : QStringLiteral("0")});
    }
    f->inchisa = true;
    l->doc.forme.append(f);
    l->gata();
    return l;
}

void BM_Contur(benchmark::State& st) {
    auto l = roata();
    const int pasi = static_cast<int>(st.range(0));
    for (auto _ : st) {
        auto r = operatii::contur(*l->forme[0], *l->calc, 5, pasi);
        benchmark::DoNotOptimize(r.size());
    }
}
BENCHMARK(BM_Contur)->Arg(1)->Arg(10)->Unit(benchmark::kMillisecond);

// The GEOS buffer alone at the same distances, with the quadrant segments
// the contour uses at each.
void BM_TamponGeos(benchmark::State& st) {
    auto l = roata();
    const geos::Geometrie arie = operatii::poligon(*l->forme[0], *l->calc);
    const int pasi = static_cast<int>(st.range(0));
    for (auto _ : st)
        for (int k = 1; k <= pasi; ++k) {
            const double d = 5.0 * k;
            const int segmente = std::max(
                8, static_cast<int>(std::ceil((3.141592653589793 / 2) / operatii::_pas(d))));
            geos::Geometrie t = geos::tampon(arie.get(), d, segmente, geos::Imbinare::rotunda,
                                             operatii::MITRE_CONTUR);
            benchmark::DoNotOptimize(t.get());
        }
}
BENCHMARK(BM_TamponGeos)->Arg(1)->Arg(10)->Unit(benchmark::kMillisecond);

void BM_ConturGrupCercuri(benchmark::State& st) {
    auto l = cercuri(1000);
    for (auto _ : st) {
        auto r = operatii::contur_grup(l->forme, *l->calc, 3);
        benchmark::DoNotOptimize(r.size());
    }
}
BENCHMARK(BM_ConturGrupCercuri)->Unit(benchmark::kMillisecond);

// 100 horizontal and 100 vertical lines 10 mm apart and 200 circles among
// them: about 10,000 cells.
std::unique_ptr<Lucrare> diez() {
    auto l = std::make_unique<Lucrare>();
    for (int i = 0; i < 100; ++i) {
        const QString c = nr(10.0 * i);
        l->doc.forme.append(forma(QStringLiteral("H%1").arg(i), "linie",
                                  {{"x1", "-5"}, {"y1", c}, {"x2", "995"}, {"y2", c}}));
        l->doc.forme.append(forma(QStringLiteral("V%1").arg(i), "linie",
                                  {{"x1", c}, {"y1", "-5"}, {"x2", c}, {"y2", "995"}}));
    }
    for (int i = 0; i < 200; ++i)
        l->doc.forme.append(forma(
            QStringLiteral("C%1").arg(i), "cerc",
            {{"cx", nr(23.0 + 70 * (i % 14))}, {"cy", nr(27.0 + 68 * (i / 14))}, {"r", "6"}}));
    l->gata();
    return l;
}

void BM_Umplere(benchmark::State& st) {
    auto l = diez();
    for (auto _ : st) {
        auto r = operatii::umplere_inteligenta(l->forme, *l->calc, 495, 495);
        benchmark::DoNotOptimize(r.size());
    }
}
BENCHMARK(BM_Umplere)->Unit(benchmark::kMillisecond);

// Noding and polygonising the same edges, made once outside the timing.
void BM_PoligonizareGeos(benchmark::State& st) {
    auto l = diez();
    std::vector<geos::Geometrie> linii;
    for (const auto& f : l->forme)
        for (auto& inel : operatii::inele_fine(*f, *l->calc)) {
            if (inel.inchis) inel.puncte.push_back(inel.puncte.front());
            linii.push_back(geos::linie(inel.puncte));
        }
    const geos::Geometrie toate = geos::colectie(std::move(linii));
    for (auto _ : st) {
        geos::Geometrie retea = geos::uniune_unara(toate.get());
        geos::Geometrie zone = geos::poligonizeaza(retea.get());
        benchmark::DoNotOptimize(zone.get());
    }
}
BENCHMARK(BM_PoligonizareGeos)->Unit(benchmark::kMillisecond);

// 5,000 rounded rectangles and circles; a long line through ten of them.
void BM_BucatiSegment(benchmark::State& st) {
    auto l = std::make_unique<Lucrare>();
    for (int i = 0; i < 5000; ++i) {
        const QString x = nr(40.0 * (i % 100)), y = nr(40.0 * (i / 100));
        l->doc.forme.append(
            i % 2 ? forma(QStringLiteral("F%1").arg(i), "cerc", {{"cx", x}, {"cy", y}, {"r", "12"}})
                  : forma(QStringLiteral("F%1").arg(i), "dreptunghi",
                          {{"x", x}, {"y", y}, {"w", "25"}, {"h", "15"}, {"r", "3"}}));
    }
    l->doc.forme.append(
        forma("L", "linie", {{"x1", "-10"}, {"y1", "805"}, {"x2", "390"}, {"y2", "805"}}));
    l->gata();
    const model::FormaPtr ales = l->forme.last();
    for (auto _ : st) {
        auto r = operatii::bucati_segment(*ales, *l->calc, l->forme, 195, 806);
        benchmark::DoNotOptimize(r->forme.size());
    }
}
BENCHMARK(BM_BucatiSegment)->Unit(benchmark::kMillisecond);

// 1,000 closed loops of ten sides each, pieces shuffled in order and direction.
void BM_UnesteLanturi(benchmark::State& st) {
    std::vector<operatii::Varfuri> bucati;
    for (int k = 0; k < 1000; ++k) {
        const double cx = 50.0 * (k % 40), cy = 50.0 * (k / 40);
        for (int s = 0; s < 10; ++s) {
            const double a0 = 2 * 3.141592653589793 * s / 10;
            const double a1 = 2 * 3.141592653589793 * (s + 1) / 10;
            operatii::Varfuri p{{cx + 20 * std::cos(a0), cy + 20 * std::sin(a0), 0},
                                {cx + 20 * std::cos(a1), cy + 20 * std::sin(a1), 0}};
            if ((k + s) % 3 == 0) p = operatii::inverseaza(p);
            bucati.push_back(p);
        }
    }
    std::mt19937 gen(3);
    std::shuffle(bucati.begin(), bucati.end(), gen);
    for (auto _ : st) {
        auto r = operatii::uneste_lanturi(bucati, 0.01);
        benchmark::DoNotOptimize(r.size());
    }
    st.counters["lanturi"] = static_cast<double>(operatii::uneste_lanturi(bucati, 0.01).size());
}
BENCHMARK(BM_UnesteLanturi)->Unit(benchmark::kMillisecond);

} // namespace
