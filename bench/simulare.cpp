// The program reader and the simulation, each beside the least work it
// cannot avoid:
// - reading a program of 1,000,000 lines (one in ten an arc) against a pass
//   that only splits the lines and converts the same numbers with from_chars
//   (bound: 4×); counters lines/s and bytes per move;
// - cutting pieces of 1 to 200 mm with cutters of radius 0.5 to 6 into
//   2000 × 2000 cells against a loop that only does the min-store over the
//   same candidate boxes (bound: 3× per candidate cell); counter cells/s;
// - the median jump to a random instant of 10,000 pieces on 1,000,000 cells
//   against playing the whole program from a fresh stock (bound: 0.15×).
// With --benchmark_repetitions=N each reports its fastest run as "_min" too.

#include "cam/simulare.h"

#include <benchmark/benchmark.h>

#include <QString>
#include <algorithm>
#include <charconv>
#include <chrono>
#include <cmath>
#include <random>
#include <vector>

using namespace simulare;

namespace {

// The fastest of repeated runs: the figure least disturbed by other work on the machine.
double cel_mai_mic(const std::vector<double>& v) {
    return *std::min_element(v.begin(), v.end());
}

const QString& program_mare() {
    static const QString t = [] {
        // A relief-like finish: short feed moves, every tenth an arc that closes.
        std::mt19937 g(1);
        std::uniform_real_distribution<double> pas(-2, 2), z(-12, -0.5), u(0, 6.283185307179586),
            r(1, 20);
        QString s;
        s.reserve(40'000'000);
        s += QStringLiteral("G21 G90\nT1 M6\nM3 S18000\nG0 Z5\nG1 Z-1 F1200\n");
        double x = 300, y = 300;
        for (int i = 5; i < 1'000'000; ++i) {
            if (i % 10 == 0) {
                // an arc about a centre r away, to a point on its circle
                const double a = u(g), raza = r(g), b = u(g);
                const double cx = x + raza * std::cos(a), cy = y + raza * std::sin(a);
                const double ex = std::round((cx + raza * std::cos(b)) * 1000) / 1000;
                const double ey = std::round((cy + raza * std::sin(b)) * 1000) / 1000;
                s += QStringLiteral("G2 X%1 Y%2 I%3 J%4\n")
                         .arg(ex, 0, 'f', 3)
                         .arg(ey, 0, 'f', 3)
                         .arg(cx - x, 0, 'f', 3)
                         .arg(cy - y, 0, 'f', 3);
                x = ex;
                y = ey;
            } else {
                x = std::clamp(x + pas(g), 0.0, 600.0);
                y = std::clamp(y + pas(g), 0.0, 600.0);
                s += QStringLiteral("G1 X%1 Y%2 Z%3\n")
                         .arg(x, 0, 'f', 3)
                         .arg(y, 0, 'f', 3)
                         .arg(z(g), 0, 'f', 3);
            }
        }
        return s;
    }();
    return t;
}

void BM_Citeste(benchmark::State& st) {
    const QString& t = program_mare();
    size_t miscari = 0, octeti = 0;
    for (auto _ : st) {
        const Citire c = citeste(t);
        if (!c.probleme.empty()) st.SkipWithError("the program should read without problems");
        miscari = c.miscari.size();
        octeti = c.miscari.capacity() * sizeof(Miscare);
        benchmark::DoNotOptimize(c.miscari.data());
    }
    st.counters["lines/s"] = benchmark::Counter(1e6, benchmark::Counter::kIsIterationInvariantRate);
    st.counters["bytes/move"] = static_cast<double>(octeti) / static_cast<double>(miscari);
}
BENCHMARK(BM_Citeste)->Unit(benchmark::kMillisecond)->ComputeStatistics("min", cel_mai_mic);

// Lines split at line feeds, and every number after a letter converted.
void BM_CitesteMinim(benchmark::State& st) {
    const QString& t = program_mare();
    for (auto _ : st) {
        double suma = 0;
        const QChar* d = t.constData();
        const qsizetype n = t.size();
        char b[64];
        for (qsizetype s = 0; s < n;) {
            qsizetype e = t.indexOf(u'\n', s);
            if (e < 0) e = n;
            for (qsizetype i = s; i < e; ++i) {
                if (d[i].unicode() < u'A' || d[i].unicode() > u'Z') continue;
                int k = 0;
                while (i + 1 < e && k < 63) {
                    const char16_t c = d[i + 1].unicode();
                    if (!((c >= u'0' && c <= u'9') || c == u'-' || c == u'.')) break;
                    b[k++] = static_cast<char>(c);
                    ++i;
                }
                double v = 0;
                std::from_chars(b, b + k, v);
                suma += v;
            }
            s = e + 1;
        }
        benchmark::DoNotOptimize(suma);
    }
    st.counters["lines/s"] = benchmark::Counter(1e6, benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_CitesteMinim)->Unit(benchmark::kMillisecond)->ComputeStatistics("min", cel_mai_mic);

struct Bucata {
    Poz p0, p1;
    double raza;
};

// 1000 pieces of 1 to 200 mm in every direction over a 1000 mm square.
const std::vector<Bucata>& bucati() {
    static const std::vector<Bucata> b = [] {
        std::mt19937 g(2);
        std::uniform_real_distribution<double> xy(0, 1000), l(1, 200), u(0, 6.283185307179586),
            z(-15, -0.1), r(0.5, 6);
        std::vector<Bucata> v;
        for (int i = 0; i < 1000; ++i) {
            const Poz a{xy(g), xy(g), z(g)};
            const double lung = l(g), unghi = u(g);
            v.push_back(
                {a, {a.x + lung * std::cos(unghi), a.y + lung * std::sin(unghi), z(g)}, r(g)});
        }
        return v;
    }();
    return b;
}

// The candidate box of a piece, as the cut computes it.
std::array<int, 4> cutie_bucata(const Material& m, const Bucata& b) {
    const double r = std::max(b.raza, 0.71 * m.pas);
    const auto cl = [](double v, int hi) { return static_cast<int>(std::clamp(v, 0.0, 1.0 * hi)); };
    const double ax = b.p0.x - m.x0, bx = b.p1.x - m.x0, ay = b.p0.y - m.y0, by = b.p1.y - m.y0;
    return {cl(std::floor((std::min(ax, bx) - r) / m.pas), m.nx),
            cl(std::ceil((std::max(ax, bx) + r) / m.pas) + 1, m.nx),
            cl(std::floor((std::min(ay, by) - r) / m.pas), m.ny),
            cl(std::ceil((std::max(ay, by) + r) / m.pas) + 1, m.ny)};
}

double celule_candidate(const Material& m) {
    double n = 0;
    for (const Bucata& b : bucati()) {
        const auto c = cutie_bucata(m, b);
        n += static_cast<double>(c[1] - c[0]) * (c[3] - c[2]);
    }
    return n;
}

void BM_Taie(benchmark::State& st) {
    Material m(0, 0, 1000, 1000, 18, 0.5); // 2000 × 2000 cells
    Forma f;
    if (st.range(0) == 1) f.tip = QStringLiteral("sferica");
    for (auto _ : st)
        for (const Bucata& b : bucati()) {
            f.raza = b.raza;
            m.taie(b.p0, b.p1, f);
        }
    st.counters["cells/s"] =
        benchmark::Counter(celule_candidate(m), benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_Taie)
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->ComputeStatistics("min", cel_mai_mic);

void BM_TaieMinim(benchmark::State& st) {
    Material m(0, 0, 1000, 1000, 18, 0.5);
    for (auto _ : st)
        for (const Bucata& b : bucati()) {
            const auto c = cutie_bucata(m, b);
            const float zz = static_cast<float>(std::min(b.p0.z, b.p1.z));
            for (int j = c[2]; j < c[3]; ++j) {
                float* r = m.z.rand(j);
                for (int i = c[0]; i < c[1]; ++i)
                    r[i] = std::min(r[i], zz);
            }
            benchmark::ClobberMemory();
        }
    st.counters["cells/s"] =
        benchmark::Counter(celule_candidate(m), benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_TaieMinim)->Unit(benchmark::kMillisecond)->ComputeStatistics("min", cel_mai_mic);

// 10,000 straight cuts over 500 × 500 mm.
const Citire& program_salturi() {
    static const Citire c = [] {
        std::mt19937 g(3);
        std::uniform_real_distribution<double> xy(5, 495), z(-10, -1);
        QString t = QStringLiteral("M3 F3000\nG0 X250 Y250 Z5\n");
        for (int i = 0; i < 10'000; ++i)
            t += QStringLiteral("G1 X%1 Y%2 Z%3\n").arg(xy(g)).arg(xy(g)).arg(z(g));
        return citeste(t);
    }();
    return c;
}

double mediana(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

void BM_SaltInapoi(benchmark::State& st) {
    using Ceas = std::chrono::steady_clock;
    const Citire& c = program_salturi();
    Forma f;
    double ratio = 0, salt = 0, tot = 0;
    for (auto _ : st) {
        std::vector<double> intreg, salturi;
        for (int k = 0; k < 3; ++k) {
            Material m(0, 0, 500, 500, 18, 0.5); // 1000 × 1000 cells
            Program p(c, {}, f, m);
            const auto t0 = Ceas::now();
            p.du_la(p.total);
            intreg.push_back(std::chrono::duration<double>(Ceas::now() - t0).count());
        }
        Material m(0, 0, 500, 500, 18, 0.5);
        Program p(c, {}, f, m);
        p.du_la(p.total);
        std::mt19937 g(4);
        std::uniform_real_distribution<double> t(0, p.total);
        for (int k = 0; k < 100; ++k) {
            const double tinta = t(g);
            const auto t0 = Ceas::now();
            p.du_la(tinta);
            salturi.push_back(std::chrono::duration<double>(Ceas::now() - t0).count());
        }
        tot = mediana(intreg);
        salt = mediana(salturi);
        ratio = salt / tot;
    }
    st.counters["pieces"] = static_cast<double>(c.miscari.size());
    st.counters["full_ms"] = tot * 1e3;
    st.counters["jump_ms"] = salt * 1e3;
    st.counters["jump/full"] = ratio;
}
BENCHMARK(BM_SaltInapoi)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace
