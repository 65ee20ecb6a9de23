// The free-form nesting: the standard strip-packing instances against their
// best published strip lengths, two synthetic sheets (parts with holes, and
// rectangles), sheets of real outlines of 100 to 280 vertices, strips of
// real outlines of 60 to 400 vertices with a lot of free space, and the
// speed of its no-fit polygons, caches and location search, and a job of a
// comb of 5,002 vertices with 50 small pieces asked for 5 s. Quality runs use
// the real clock; they take about 30 minutes. Every layout is judged from
// outside by Boost.Geometry.

#include "comun/esicup.h"
#include "comun/pieptene.h"
#include "nesting/judecator_forme.h"
#include "nesting/nesting_intern.h"
#include "nesting/nesting_paralel.h"
#include "nesting_engine/nest_engine.h"
#include "nesting_engine/nest_nfp.h"
#include "nesting_engine/nfp.h"
#include "text_curbe/text_curbe.h"

#include <benchmark/benchmark.h>

#include <QDir>
#include <chrono>
#include <cmath>
#include <ctime>
#include <numbers>
#include <random>

using namespace nesting;

namespace {

// Best published strip lengths (the instances' README).
struct Record {
    const char* nume;
    double lungime;
};
constexpr Record RECORDURI[] = {
    {"albano", 9692.056},  {"blaz1", 25.049},   {"dagli", 56.087},  {"fu", 30.843},
    {"jakobs1", 10.980},   {"jakobs2", 22.000}, {"mao", 1696.802},  {"marques", 75.176},
    {"shapes0", 57.012},   {"shapes1", 52.002}, {"shirts", 59.393}, {"swim", 5541.653},
    {"trousers", 235.172},
};

QString dosar_esicup() {
    const QByteArray d = qgetenv("QUILVANE_ESICUP");
    return d.isEmpty() ? QStringLiteral(QUILVANE_ESICUP) : QString::fromLocal8Bit(d);
}

std::vector<const GEOSGeometry*> brute(const std::vector<geos::Geometrie>& v) {
    std::vector<const GEOSGeometry*> r;
    for (const auto& g : v)
        r.push_back(g.get());
    return r;
}

double folosit(const Rezultat& r) {
    return std::get<double>(*r.info.gaseste(QStringLiteral("folosit")));
}

// The chains of a run: 0 for one per thread, or one alone.
Lanturi lanturi(int64_t n) {
    Lanturi l;
    l.numar = static_cast<int>(n);
    return l;
}

// The process's CPU seconds, every thread counted.
double cpu() {
    return static_cast<double>(std::clock()) / CLOCKS_PER_SEC;
}

// A run's wall time and how many cores it kept busy (CPU time over wall).
struct Masura {
    std::chrono::steady_clock::time_point t0 = std::chrono::steady_clock::now();
    double c0 = cpu();
    void scrie(benchmark::State& st) const {
        const double perete =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        st.counters["perete_s"] = perete;
        st.counters["nuclee"] = (cpu() - c0) / std::max(perete, 1e-9);
    }
};

void scrie_pasi(benchmark::State& st, const Rezultat& r) {
    if (const auto* o = r.info.gaseste(QStringLiteral("ordini")))
        st.counters["ordini"] = std::get<double>(*o);
    // What the search spent its time on.
    const Pasi& p = r.pasi;
    st.counters["lanturi"] = static_cast<double>(p.lanturi);
    st.counters["preluari"] = static_cast<double>(p.preluari);
    st.counters["n_ord"] = static_cast<double>(p.ordini);
    st.counters["n_rr"] = static_cast<double>(p.rr);
    st.counters["n_str"] = static_cast<double>(p.strangeri);
    st.counters["str_ok"] = static_cast<double>(p.strangeri_castigate);
    st.counters["n_sep"] = static_cast<double>(p.separari);
    // The overlap squeeze's attempts: begun, cut by a stretch's end, resumed,
    // finished, won, and dropped while cut.
    st.counters["sep_inc"] = static_cast<double>(p.separari_incepute);
    st.counters["sep_cut"] = static_cast<double>(p.separari_taiate);
    st.counters["sep_rel"] = static_cast<double>(p.separari_reluate);
    st.counters["sep_fin"] = static_cast<double>(p.separari_terminate);
    st.counters["sep_ok"] = static_cast<double>(p.separari_castigate);
    st.counters["sep_aband"] = static_cast<double>(p.separari_abandonate);
    st.counters["t_sep"] = p.t_separari;
    st.counters["n_rep"] = static_cast<double>(p.reporniri);
    st.counters["n_cmp"] = static_cast<double>(p.compactari);
    st.counters["t_ord"] = p.t_ordini;
    st.counters["t_rr"] = p.t_rr;
    st.counters["t_str"] = p.t_strangeri;
    st.counters["t_cmp"] = p.t_compactari;
    st.counters["t_astept"] = p.t_asteptare;
    st.counters["t_prima"] = p.t_prima;
}

// The outside judge; a layout it finds wrong fails the benchmark.
// Its time is not the nesting's.
bool judecat(benchmark::State& st, const std::vector<const GEOSGeometry*>& piese,
             const GEOSGeometry* zona, double distanta, const Rezultat& r) {
    st.PauseTiming();
    const std::string gresit = judecator_forme::judeca(piese, zona, {}, distanta, r);
    st.ResumeTiming();
    if (!gresit.empty()) st.SkipWithError(("the judge: " + gresit).c_str());
    return gresit.empty();
}

// One instance in a strip of its height, three times its record long, filled
// by columns from the left so that the used length runs along the strip.
// Small instances are scaled to about 1000 mm of height first: the
// tolerances are absolute millimetres. The third argument is the number of
// chains: 0 for one per thread, 1 for the search on one core.
void BM_esicup(benchmark::State& st) {
    const Record& rec = RECORDURI[st.range(0)];
    const double timp = static_cast<double>(st.range(1)) / 1000.0;
    const QString cale = QDir(dosar_esicup()).filePath(QString::fromLatin1(rec.nume) + ".json");
    if (!QFile::exists(cale)) {
        st.SkipWithError("instance not found: set QUILVANE_ESICUP");
        return;
    }
    const esicup::Instanta in = esicup::citeste(cale);
    const double scara = in.inaltime < 500 ? 1000.0 / in.inaltime : 1.0;
    const auto piese = esicup::contururi(in, scara);
    const auto zona =
        geos::poligon(std::vector<Punct2>{{0, 0},
                                          {3 * rec.lungime * scara, 0},
                                          {3 * rec.lungime * scara, in.inaltime * scara},
                                          {0, in.inaltime * scara}});
    for (auto _ : st) {
        const Masura m;
        const Rezultat r =
            aseaza(brute(piese), zona.get(), {}, 0, in.articole.front().orientari,
                   {.umplere = "vertical", .compactare = timp, .lanturi = lanturi(st.range(2))});
        m.scrie(st);
        if (!judecat(st, brute(piese), zona.get(), 0, r)) return;
        st.counters["lung_pe_record"] = folosit(r) / scara / rec.lungime;
        st.counters["ramase"] = static_cast<double>(r.afara.size());
        scrie_pasi(st, r);
    }
    st.SetLabel(rec.nume);
}

void instante(benchmark::internal::Benchmark* b) {
    for (int64_t i = 0; i < static_cast<int64_t>(std::size(RECORDURI)); ++i)
        for (int64_t ms : {500, 5000, 15000, 60000})
            for (int64_t n : {0, 1})
                b->Args({i, ms, n});
}
BENCHMARK(BM_esicup)->Apply(instante)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

esicup::Instanta sintetica(const char* nume) {
    return esicup::citeste(QStringLiteral(QUILVANE_BENCH_DATE "/") + QString::fromLatin1(nume) +
                           ".json");
}

// A committed sheet: coverage and used length.
void BM_foaie(benchmark::State& st) {
    const char* nume = st.range(0) == 0 ? "piese_cu_gauri" : "dreptunghiuri_200";
    const double timp = static_cast<double>(st.range(1)) / 1000.0;
    const esicup::Instanta in = sintetica(nume);
    const auto piese = esicup::contururi(in);
    const double L = *in.lungime, H = in.inaltime;
    const auto zona = geos::poligon(std::vector<Punct2>{{0, 0}, {L, 0}, {L, H}, {0, H}});
    for (auto _ : st) {
        const Rezultat r = aseaza(brute(piese), zona.get(), {}, in.distanta,
                                  in.articole.front().orientari, {.compactare = timp});
        if (!judecat(st, brute(piese), zona.get(), in.distanta, r)) return;
        st.counters["acoperire"] = std::get<double>(*r.info.gaseste(QStringLiteral("umplere")));
        st.counters["folosit"] = folosit(r);
        st.counters["ramase"] = static_cast<double>(r.afara.size());
    }
    st.SetLabel(nume);
}
BENCHMARK(BM_foaie)
    ->ArgsProduct({{0, 1}, {500, 5000, 15000, 60000}})
    ->Iterations(1)
    ->Unit(benchmark::kSecond);

// --- speed ---

// A concave outline of 120 vertices: a wobbly flower.
geos::Geometrie floare(double faza) {
    std::vector<Punct2> p;
    for (int k = 0; k < 119; ++k) {
        const double a = 2 * std::numbers::pi * k / 119;
        const double r = 100 + 35 * std::sin(7 * a + faza);
        p.push_back({r * std::cos(a), r * std::sin(a)});
    }
    return geos::poligon(p);
}

// --- real outlines ---

// An edge turned into an arc of `n` chords whose middle stands `sageata` x
// its length off the chord (positive to the right of a -> b).
void arc(std::vector<Punct2>& out, Punct2 a, Punct2 b, double sageata, int n) {
    const double dx = b.x - a.x, dy = b.y - a.y;
    for (int k = 0; k < n; ++k) {
        const double t = static_cast<double>(k) / n;
        const double h = 4 * sageata * t * (1 - t);
        out.push_back({a.x + dx * t + dy * h, a.y + dy * t - dx * h});
    }
}

// A shared instance's outline with its long edges bent into shallow arcs,
// outwards and inwards in turn, until it has about `varfuri` vertices.
geos::Geometrie cu_arce(const std::vector<Punct2>& inel, int varfuri) {
    double perimetru = 0;
    for (size_t k = 0; k < inel.size(); ++k) {
        const Punct2 a = inel[k], b = inel[(k + 1) % inel.size()];
        perimetru += std::hypot(b.x - a.x, b.y - a.y);
    }
    for (double s = 0.08; s > 0.005; s /= 2) {
        std::vector<Punct2> p;
        for (size_t k = 0; k < inel.size(); ++k) {
            const Punct2 a = inel[k], b = inel[(k + 1) % inel.size()];
            const int n = std::max(1, static_cast<int>(std::lround(
                                          varfuri * std::hypot(b.x - a.x, b.y - a.y) / perimetru)));
            arc(p, a, b, n > 2 ? (k % 2 ? s : -s) : 0.0, n);
        }
        geos::Geometrie g = geos::poligon(p);
        if (geos::e_valid(g.get())) return g;
    }
    return geos::poligon(inel);
}

geos::Geometrie cerc(double r) {
    std::vector<Punct2> p;
    for (int k = 0; k < 256; ++k) {
        const double a = 2 * std::numbers::pi * k / 256;
        p.push_back({r * std::cos(a), r * std::sin(a)});
    }
    return geos::poligon(p);
}

// The largest polygon of a glyph's filled area.
geos::Geometrie litera(const QString& c, double h) {
    const geos::Geometrie a = text_curbe::arie_text(c, {}, h, 0, 0, 0);
    if (!a) return nullptr;
    if (geos::tip(a.get()) == GEOS_POLYGON) return geos::clona(a.get());
    const GEOSGeometry* mare = nullptr;
    for (int i = 0, n = geos::numar_membri(a.get()); i < n; ++i) {
        const GEOSGeometry* m = geos::membru(a.get(), i);
        if (!mare || geos::arie(m) > geos::arie(mare)) mare = m;
    }
    return mare ? geos::clona(mare) : nullptr;
}

size_t varfuri(const GEOSGeometry* g) {
    return geos::puncte(geos::exterior(g)).size() - 1;
}

// `n` pieces of 100 to 280 vertices, four kinds in turn: pieces of the
// shared instances with arcs on their edges (scaled to about 150 mm),
// glyphs, the flower and 256-gon circles; and a sheet 1220 mm high that
// they fill to about a third: room for their boxes too.
struct Reale {
    std::vector<geos::Geometrie> piese;
    geos::Geometrie zona;
    Reale(int n) {
        std::vector<geos::Geometrie> arce;
        for (const char* nume : {"swim", "trousers", "shapes0", "marques", "jakobs1"}) {
            const QString cale = QDir(dosar_esicup()).filePath(QString::fromLatin1(nume) + ".json");
            if (!QFile::exists(cale)) continue;
            const esicup::Instanta in = esicup::citeste(cale);
            for (const esicup::Articol& a : in.articole) {
                geos::Geometrie g = geos::poligon(a.exterior);
                const geos::Anvelopa b = geos::anvelopa(g.get());
                const double k = 150.0 / std::max(b.xmax - b.xmin, b.ymax - b.ymin);
                std::vector<Punct2> p;
                for (const Punct2& q : a.exterior)
                    p.push_back({q.x * k, q.y * k});
                arce.push_back(cu_arce(p, 160 + 20 * static_cast<int>(arce.size() % 6)));
            }
        }
        std::vector<geos::Geometrie> litere;
        for (const char* c : {"G", "S", "&", "Q", "@", "R", "B", "8", "%", "g"}) {
            geos::Geometrie g = litera(QString::fromLatin1(c), 180);
            if (g && varfuri(g.get()) >= 100) litere.push_back(std::move(g));
        }
        for (int k = 0; k < n; ++k) {
            switch (k % 4) {
            case 0:
                if (!arce.empty()) {
                    piese.push_back(geos::clona(arce[(k / 4) % arce.size()].get()));
                    break;
                }
                [[fallthrough]];
            case 1:
                if (!litere.empty()) {
                    piese.push_back(geos::clona(litere[(k / 4) % litere.size()].get()));
                    break;
                }
                [[fallthrough]];
            case 2: {
                // The flower at four sizes.
                const double s = 0.5 + 0.15 * ((k / 4) % 4);
                const auto f = floare(k);
                std::vector<Punct2> p;
                for (const Punct2& q : geos::puncte(geos::exterior(f.get())))
                    p.push_back({q.x * s, q.y * s});
                p.pop_back();
                piese.push_back(geos::poligon(p));
                break;
            }
            default:
                piese.push_back(cerc(40 + 10 * ((k / 4) % 5)));
            }
        }
        double arie = 0;
        for (const auto& g : piese)
            arie += geos::arie(g.get());
        const double L = 3 * arie / 1220;
        zona = geos::poligon(std::vector<Punct2>{{0, 0}, {L, 0}, {L, 1220}, {0, 1220}});
    }
};

// What a run of real outlines left out, covered and used, and its steps.
void scrie_folosit(benchmark::State& st, const Rezultat& r) {
    st.counters["ramase"] = static_cast<double>(r.afara.size());
    st.counters["acoperire"] = std::get<double>(*r.info.gaseste(QStringLiteral("umplere")));
    st.counters["folosit"] = folosit(r);
    st.counters["folosit_start"] =
        std::get<double>(*r.info.gaseste(QStringLiteral("folosit_start")));
    scrie_pasi(st, r);
}

// Real outlines, 4 angles, 3 mm apart: the time to the first complete
// layout (no compaction) or the wall time and used length of a run asked
// for 5, 15 or 60 s, with a chain per thread (0) or one chain (1).
void BM_reale(benchmark::State& st) {
    const Reale f(static_cast<int>(st.range(0)));
    const double timp = static_cast<double>(st.range(1));
    size_t vmin = 1000, vmax = 0;
    for (const auto& g : f.piese) {
        vmin = std::min(vmin, varfuri(g.get()));
        vmax = std::max(vmax, varfuri(g.get()));
    }
    for (auto _ : st) {
        const Masura m;
        const Rezultat r = aseaza(brute(f.piese), f.zona.get(), {}, 3, {0, 90, 180, 270},
                                  {.compactare = timp, .lanturi = lanturi(st.range(2))});
        m.scrie(st);
        if (!judecat(st, brute(f.piese), f.zona.get(), 3, r)) return;
        scrie_folosit(st, r);
    }
    st.SetLabel(std::to_string(f.piese.size()) + " pieces of " + std::to_string(vmin) + "-" +
                std::to_string(vmax) + " vertices");
}
BENCHMARK(BM_reale)
    ->ArgsProduct({{50, 200}, {0}, {0}})
    ->ArgsProduct({{50, 200}, {5, 15, 60}, {0, 1}})
    ->Iterations(1)
    ->Unit(benchmark::kSecond)
    ->UseRealTime();

// Real outlines that leave a lot of free space: the pieces of a shared
// instance whose layouts fill about 70 % of their strip, each edge bent into
// arcs until the piece has 60 to 400 vertices, four angles, 3 mm apart, in a
// strip 1000 mm high and three times its record long, filled by columns
// from the left. The time is in
// seconds; a chain per thread.
struct Rare {
    std::vector<geos::Geometrie> piese;
    geos::Geometrie zona;
    size_t vmin = 1000, vmax = 0;
    explicit Rare(const Record& rec) {
        const QString cale = QDir(dosar_esicup()).filePath(QString::fromLatin1(rec.nume) + ".json");
        if (!QFile::exists(cale)) return;
        const esicup::Instanta in = esicup::citeste(cale);
        const double scara = 1000.0 / in.inaltime;
        int k = 0;
        for (const esicup::Articol& a : in.articole)
            for (int c = 0; c < a.cerere; ++c, ++k) {
                std::vector<Punct2> p;
                for (const Punct2& q : a.exterior)
                    p.push_back({q.x * scara, q.y * scara});
                // Vertices spread over 60-400, a piece's copies apart.
                piese.push_back(cu_arce(p, 60 + (k * 97) % 341));
                vmin = std::min(vmin, varfuri(piese.back().get()));
                vmax = std::max(vmax, varfuri(piese.back().get()));
            }
        const double L = 3 * rec.lungime * scara;
        zona = geos::poligon(std::vector<Punct2>{{0, 0}, {L, 0}, {L, 1000}, {0, 1000}});
    }
};

// The instances: shapes0, swim and jakobs2.
constexpr int RARE[] = {8, 11, 5};

void BM_reale_rare(benchmark::State& st) {
    const Record& rec = RECORDURI[RARE[st.range(0)]];
    const Rare f(rec);
    if (f.piese.empty()) {
        st.SkipWithError("instance not found: set QUILVANE_ESICUP");
        return;
    }
    const double timp = static_cast<double>(st.range(1));
    for (auto _ : st) {
        const Masura m;
        const Rezultat r = aseaza(brute(f.piese), f.zona.get(), {}, 3, {0, 90, 180, 270},
                                  {.umplere = "vertical", .compactare = timp});
        m.scrie(st);
        if (!judecat(st, brute(f.piese), f.zona.get(), 3, r)) return;
        scrie_folosit(st, r);
    }
    st.SetLabel(std::string(rec.nume) + ": " + std::to_string(f.piese.size()) + " pieces of " +
                std::to_string(f.vmin) + "-" + std::to_string(f.vmax) + " vertices");
}
BENCHMARK(BM_reale_rare)
    ->ArgsProduct({{0, 1, 2}, {15, 60}})
    ->Iterations(1)
    ->Unit(benchmark::kSecond)
    ->UseRealTime();

struct PerechiNfp {
    std::vector<nfp::Triunghi> a, b;
    PerechiNfp() {
        const auto fa = floare(0), fb = floare(1);
        a = nfp::triangulate(geos::puncte(geos::exterior(fa.get())));
        auto pb = geos::puncte(geos::exterior(fb.get()));
        for (Punct2& q : pb)
            q = {-q.x, -q.y};
        b = nfp::triangulate(pb);
    }
    std::vector<geos::Geometrie> parti() const {
        std::vector<geos::Geometrie> r;
        for (const auto& x : a)
            for (const auto& y : b) {
                const auto h = nfp::minkowski_convex(x, y);
                if (h.size() >= 3) r.push_back(geos::poligon(h));
            }
        return r;
    }
};

void BM_nfp_invelitori(benchmark::State& st) {
    const PerechiNfp p;
    for (auto _ : st)
        for (const auto& x : p.a)
            for (const auto& y : p.b)
                benchmark::DoNotOptimize(nfp::minkowski_convex(x, y));
    st.SetLabel(std::to_string(p.a.size() * p.b.size()) + " hulls");
}
BENCHMARK(BM_nfp_invelitori)->Unit(benchmark::kMillisecond);

void BM_nfp_uniune(benchmark::State& st) {
    const PerechiNfp p;
    for (auto _ : st) {
        st.PauseTiming();
        auto c = geos::colectie(p.parti());
        st.ResumeTiming();
        benchmark::DoNotOptimize(geos::uniune_unara(c.get()));
    }
}
BENCHMARK(BM_nfp_uniune)->Unit(benchmark::kMillisecond);

// The no-fit polygon of two 120-coordinate concave outlines: from convex
// parts against the triangle sums it replaces.
void BM_nfp_parti_convexe(benchmark::State& st) {
    const auto a = floare(0), b = floare(1);
    for (auto _ : st)
        benchmark::DoNotOptimize(nfp::nfp(a.get(), b.get()));
    const auto pb = geos::puncte(geos::exterior(b.get()));
    st.SetLabel(std::to_string(nfp::parti_convexe(geos::puncte(geos::exterior(a.get()))).size()) +
                " x " + std::to_string(nfp::parti_convexe(pb).size()) + " parts");
}
BENCHMARK(BM_nfp_parti_convexe)->Unit(benchmark::kMillisecond);

void BM_nfp_triunghiuri(benchmark::State& st) {
    const auto a = floare(0), b = floare(1);
    for (auto _ : st)
        benchmark::DoNotOptimize(nfp::nfp_din_triunghiuri(a.get(), b.get()));
}
BENCHMARK(BM_nfp_triunghiuri)->Unit(benchmark::kMillisecond);

// Sixteen such pairs, on one thread or shared out to all of them.
void BM_nfp_16_perechi(benchmark::State& st) {
    seteaza_paralel(st.range(0) != 0);
    std::vector<geos::Geometrie> a, b;
    for (int k = 0; k < 16; ++k) {
        a.push_back(floare(0.1 * k));
        b.push_back(floare(1 + 0.2 * k));
    }
    std::vector<std::pair<std::vector<Punct2>, std::vector<Punct2>>> inele;
    for (int k = 0; k < 16; ++k) {
        auto pb = geos::puncte(geos::exterior(b[k].get()));
        for (Punct2& q : pb)
            q = {-q.x, -q.y};
        inele.emplace_back(geos::puncte(geos::exterior(a[k].get())), std::move(pb));
    }
    for (auto _ : st)
        pe_fire(16, [&](size_t k) {
            benchmark::DoNotOptimize(
                nfp::suma(nfp::descompune(inele[k].first), nfp::descompune(inele[k].second)));
        });
    seteaza_paralel(true);
    st.SetLabel(st.range(0) ? "all threads" : "one thread");
}
BENCHMARK(BM_nfp_16_perechi)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

// The no-fit polygons of 40 pairs of the real outlines above, one thread:
// each placed outline grown 3 mm with mitred corners, as the placer grows
// it, against the next outline at 0 and 90 degrees.
void BM_nfp_reale(benchmark::State& st) {
    const Reale f(41);
    std::vector<std::pair<std::vector<Punct2>, std::vector<Punct2>>> inele;
    for (size_t k = 0; k + 1 < f.piese.size(); ++k) {
        const geos::Geometrie a =
            geos::tampon(f.piese[k].get(), 3, 16, geos::Imbinare::ascutita, 8.0);
        const geos::Geometrie b = k % 2 ? geos::roteste(f.piese[k + 1].get(), 90, {0, 0})
                                        : geos::clona(f.piese[k + 1].get());
        auto pb = geos::puncte(geos::exterior(b.get()));
        for (Punct2& q : pb)
            q = {-q.x, -q.y};
        inele.emplace_back(geos::puncte(geos::exterior(a.get())), std::move(pb));
    }
    for (auto _ : st)
        for (const auto& [a, b] : inele)
            benchmark::DoNotOptimize(nfp::suma(nfp::descompune(a), nfp::descompune(b)));
    st.SetLabel(std::to_string(inele.size()) + " pairs");
}
BENCHMARK(BM_nfp_reale)->Unit(benchmark::kMillisecond);

// The {101/50} star's footprint against itself, grown by 0 and 3 mm as the
// sheet road grows it: a convolution that meets itself far past the limit,
// so the count and the bounded road. Beside it, the same pair of the
// star's hull, a convex outline of as many corners.
void BM_nfp_stea_101(benchmark::State& st) {
    const double spatiu = static_cast<double>(st.range(0));
    std::vector<Punct2> p;
    for (int k = 0; k < 101; ++k) {
        const double a = 2 * std::numbers::pi * k * 50 / 101;
        p.push_back({90 * std::cos(a), 90 * std::sin(a)});
    }
    if (st.range(1)) p = nfp::_convex_hull(p);
    nest_nfp::NFPCache cache(spatiu);
    auto piesa = std::make_shared<nest_engine::Piece>();
    piesa->outline = std::make_shared<std::vector<Punct2>>(p);
    const nest_engine::Poligon A = cache.umflata(*piesa, 0), B = cache.de_nfp(*piesa, 0);
    nfp::MuncaSuma m;
    for (auto _ : st)
        benchmark::DoNotOptimize(nfp::nfp(A.get(), B.get(), {}, &m));
    st.counters["meetings"] = static_cast<double>(m.intalniri);
    st.counters["pairs"] = static_cast<double>(m.perechi);
    st.SetLabel(std::string(st.range(1) ? "hull" : "star") + (m.convolutie   ? ", convolution"
                                                              : m.invelitori ? ", a hull's sums"
                                                                             : ", pair sums"));
}
BENCHMARK(BM_nfp_stea_101)
    ->Args({0, 0})
    ->Args({3, 0})
    ->Args({0, 1})
    ->Args({3, 1})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// The job a mitred growth once ended: two triangles whose ring starts at
// the tip of a spike from a corner and 20 squares of 100 mm, in a strip
// 1000 mm high, at spacings of 0 to 10 mm; beside it the same points
// rounded to 4 decimals, which GEOS always grew.
void BM_spin_exact(benchmark::State& st) {
    const double spatii[] = {0, 1, 3, 5, 10};
    const double d = spatii[st.range(0)];
    std::vector<Punct2> t{{191.19250000000002, 273.05083333333334},
                          {0, 0},
                          {208.33333333333334, 0},
                          {0, 208.33333333333334},
                          {0, 0}};
    if (st.range(1))
        for (Punct2& q : t)
            q = {std::round(q.x * 1e4) / 1e4, std::round(q.y * 1e4) / 1e4};
    std::vector<geos::Geometrie> piese;
    for (int k = 0; k < 2; ++k)
        piese.push_back(geos::poligon(t));
    for (int k = 0; k < 20; ++k)
        piese.push_back(geos::poligon(std::vector<Punct2>{{0, 0}, {100, 0}, {100, 100}, {0, 100}}));
    const geos::Geometrie zona =
        geos::poligon(std::vector<Punct2>{{0, 0}, {3000, 0}, {3000, 1000}, {0, 1000}});
    const std::size_t rotunde0 = nest_engine::ocoluri(nest_engine::Ocol::crestere_rotunda);
    Optiuni o;
    o.umplere = QStringLiteral("vertical");
    Rezultat r;
    for (auto _ : st) {
        r = aseaza(brute(piese), zona.get(), {}, d, {0, 90, 180, 270}, o);
        if (!judecat(st, brute(piese), zona.get(), d, r)) return;
    }
    st.counters["puse"] = static_cast<double>(r.asezari.size());
    st.counters["rotunde"] =
        static_cast<double>(nest_engine::ocoluri(nest_engine::Ocol::crestere_rotunda) - rotunde0);
    st.SetLabel(st.range(1) ? "rounded to 4 decimals" : "exact");
}
BENCHMARK(BM_spin_exact)
    ->ArgsProduct({{0, 1, 2, 3, 4}, {0, 1}})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3)
    ->UseRealTime();

// Two {67/33} stars of radius 90 on a 1000 x 1000 sheet at 6 mm, the
// window's first layout; beside them the same job of their hulls.
void BM_stele_67(benchmark::State& st) {
    std::vector<Punct2> p;
    for (int k = 0; k < 67; ++k) {
        const double a = 2 * std::numbers::pi * k * 33 / 67;
        p.push_back({90 * std::cos(a), 90 * std::sin(a)});
    }
    if (st.range(0)) p = nfp::_convex_hull(p);
    std::vector<geos::Geometrie> piese;
    piese.push_back(geos::poligon(p));
    piese.push_back(geos::poligon(p));
    const geos::Geometrie zona =
        geos::poligon(std::vector<Punct2>{{0, 0}, {1000, 0}, {1000, 1000}, {0, 1000}});
    Rezultat r;
    for (auto _ : st) {
        r = aseaza(brute(piese), zona.get(), {}, 6, {0, 90, 180, 270});
        if (!judecat(st, brute(piese), zona.get(), 6, r)) return;
    }
    st.counters["puse"] = static_cast<double>(r.asezari.size());
    st.SetLabel(st.range(0) ? "their hulls" : "stars");
}
BENCHMARK(BM_stele_67)
    ->DenseRange(0, 1)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3)
    ->UseRealTime();

struct Piese60 {
    esicup::Instanta in = sintetica("piese_cu_gauri");
    std::vector<geos::Geometrie> piese = esicup::contururi(in);
    geos::Geometrie zona =
        geos::poligon(std::vector<Punct2>{{0, 0}, {2440, 0}, {2440, 1220}, {0, 1220}});
    _Asezator placer() const {
        return _Asezator(brute(piese), zona.get(), {}, in.distanta, in.articole.front().orientari,
                         "orizontal", std::nullopt);
    }
};

// A greedy pass from cold caches, on one thread or on all.
void BM_lacom_rece(benchmark::State& st) {
    seteaza_paralel(st.range(0) != 0);
    const Piese60 p;
    for (auto _ : st) {
        _Asezator A = p.placer();
        benchmark::DoNotOptimize(A.asezare(A.ordini_clasice().front(), {}));
    }
    seteaza_paralel(true);
}
BENCHMARK(BM_lacom_rece)
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(2)
    ->UseRealTime();

void BM_lacom_cald(benchmark::State& st) {
    const Piese60 p;
    _Asezator A = p.placer();
    const auto ordine = A.ordini_clasice().front();
    A.asezare(ordine, {});
    for (auto _ : st)
        benchmark::DoNotOptimize(A.asezare(ordine, {}));
}
BENCHMARK(BM_lacom_cald)->Unit(benchmark::kMillisecond);

// 200 small parts placed greedily on a long sheet; then one more located.
struct Loc200 {
    std::vector<geos::Geometrie> piese;
    geos::Geometrie zona =
        geos::poligon(std::vector<Punct2>{{0, 0}, {3000, 0}, {3000, 1500}, {0, 1500}});
    std::unique_ptr<_Asezator> A;
    Asezate asezate;
    Loc200() {
        std::mt19937_64 g(3);
        std::uniform_real_distribution<double> m(40, 140);
        for (int k = 0; k < 201; ++k) {
            const double a = m(g), b = m(g), t = std::min(a, b) / 3;
            piese.push_back(k % 2 ? geos::poligon({{0, 0}, {a, 0}, {a, t}, {t, t}, {t, b}, {0, b}})
                                  : geos::poligon({{0, 0}, {a, 0}, {a, b}, {0, b}}));
        }
        A = std::make_unique<_Asezator>(brute(piese), zona.get(),
                                        std::vector<const GEOSGeometry*>{}, 3.0,
                                        std::vector<double>{0}, "orizontal", std::nullopt);
        for (int k = 0; k < 200; ++k)
            if (Loc l = A->loc(k, asezate)) asezate.seteaza(k, std::move(l));
        A->loc(200, asezate); // fill the caches
    }
};

void BM_loc_200(benchmark::State& st) {
    const Loc200 f;
    seteaza_paralel(st.range(0) != 0);
    for (auto _ : st)
        benchmark::DoNotOptimize(f.A->loc(200, f.asezate));
    seteaza_paralel(true);
    st.counters["asezate"] = static_cast<double>(f.asezate.size());
}
BENCHMARK(BM_loc_200)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

// What the location search spends in geometry overlay: the union of the
// moved no-fit polygons and its difference from the inner-fit box.
void BM_loc_200_uniune_diferenta(benchmark::State& st) {
    Loc200 f;
    _Asezator& A = *f.A;
    const Orientata& o = A.orientata(200, 0);
    std::vector<geos::Geometrie> parti;
    for (const auto& [j, a] : f.asezate) {
        const Geo& v =
            A.calc.intre_piese(a->cheie, a->umflat.get(), {A.forma.at(200), 0.0}, o.B.get());
        if (v) parti.push_back(geos::muta(v.get(), a->tx, a->ty));
    }
    const auto c = geos::colectie(std::move(parti));
    const auto ifp =
        geos::poligon(std::vector<Punct2>{{3000 - o.B.cutie.xmax, 0},
                                          {3000 - o.B.cutie.xmax, 1500 - o.B.cutie.ymax},
                                          {0, 1500 - o.B.cutie.ymax},
                                          {0, 0}});
    for (auto _ : st) {
        const auto u = geos::uniune_unara(c.get());
        benchmark::DoNotOptimize(geos::diferenta(ifp.get(), u.get()));
    }
}
BENCHMARK(BM_loc_200_uniune_diferenta)->Unit(benchmark::kMillisecond);

// A comb of 5,002 vertices (1,000 teeth ending in repeated points) with 50
// small pieces of 10 shapes in a 6100 x 200 strip at 3 mm, asked for 5 s of
// compaction: `perete_s` is when the call answered, judged from outside.
void BM_pieptene_5s(benchmark::State& st) {
    const std::vector<Punct2> p = bench::pieptene_lung();
    std::vector<geos::Geometrie> g;
    g.push_back(geos::poligon(p));
    for (int i = 0; i < 50; ++i) {
        const double a = 4 + (i % 10);
        g.push_back(i % 2 ? geos::poligon(std::vector<Punct2>{{0, 0}, {a, 0}, {a, a}, {0, a}})
                          : geos::poligon(std::vector<Punct2>{
                                {0, 0}, {2 * a, 0}, {2 * a, 3}, {3, 3}, {3, a}, {0, a}}));
    }
    const auto zona = geos::poligon(std::vector<Punct2>{{0, 0}, {6100, 0}, {6100, 200}, {0, 200}});
    for (auto _ : st) {
        Optiuni o;
        o.compactare = 5;
        const Masura m;
        const Rezultat r = aseaza(brute(g), zona.get(), {}, 3, {0, 90, 180, 270}, o);
        m.scrie(st);
        st.counters["puse"] = static_cast<double>(r.asezari.size());
        const std::string e = judecator_forme::judeca(brute(g), zona.get(), {}, 3, r);
        if (!e.empty()) st.SkipWithError(e.c_str());
    }
}
BENCHMARK(BM_pieptene_5s)->Unit(benchmark::kSecond)->Iterations(1)->Repetitions(2)->UseRealTime();

} // namespace
