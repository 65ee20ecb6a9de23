// The simulation window's peak memory beside its grid, each case in a process
// of its own (this program again, with QV_MEMORIE_CAZ set): the window built
// offscreen on the program, played in 300 ticks from the start, then sent to
// 40 instants back and forth. Its VmHWM, the whole process's, is the peak.
// - X328000 typed for X328.000, 1, 3, 10 and 50 runs out and back of 328 m:
//   bound 200 MB and 2 × the grid + 100 MB;
// - a 2,440 × 1,220 mm sheet of 32 pocketed parts at the automatic detail and
//   at the finest one it accepts (0.25 mm, 49 M cells): bound 2 × the grid +
//   100 MB;
// - a ball-end raster whose heights differ in every cell, at 0.1 mm, on
//   600 × 600 mm and on 770 × 770 mm (the largest grid the stock allows): the
//   snapshots cannot be packed, so the budget holds few of them; "jump_max_ms"
//   is the slowest of the jumps back, the worst case that budget allows,
//   beside "play_ms", the whole program played from the start.
// Counters: "peak_MB", "grid_MB", "base_MB" (the process before the window),
// "bound_MB", "peak/bound" (below 1 meets the bound), "snapshots_MB", and
// the snapshots kept, their interval and the pieces of the program.

#include "fereastra_sim/fereastra_sim.h"
#include "comenzi/dialoguri.h"
#include "fereastra_sim/programe_sim.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <random>

using namespace fereastra_sim;

namespace {

// kB of one line of /proc/self/status ("VmHWM", "VmRSS").
double stare_kb(const char* cheie) {
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly)) return 0;
    for (const QByteArray& l : f.readAll().split('\n'))
        if (l.startsWith(cheie)) return l.mid(static_cast<int>(qstrlen(cheie)) + 1).trimmed().split(' ')[0].toDouble();
    return 0;
}

// Rows 1 mm apart over a square of `l` mm, each in pieces of 10 mm on a wave in Z.
QString program_relief(int l) {
    QString t = QStringLiteral("G21 G90\nT1 M06\nM03 S18000\nG0 X0 Y0 Z5\nG1 Z-2 F6000\n");
    for (int r = 0; r < l; ++r)
        for (int k = 0; k <= l / 10; ++k) {
            const double x = r % 2 ? l - 10.0 * k : 10.0 * k;
            const double z = -2 - 1.5 * std::sin(x / 37.0 + r / 11.0);
            t += QStringLiteral("G1 X%1 Y%2 Z%3\n").arg(x).arg(r).arg(z, 0, 'f', 4);
        }
    return t + QStringLiteral("G0 Z5\nM30\n");
}

struct Caz {
    const char* nume;
    QString (*program)();
    double pas; // 0: automatic
    double limita_mb; // a bound of its own besides 2 × the grid + 100 MB; 0 for none
    bool sferica;
};

const Caz CAZURI[] = {
    {"typo_1", [] { return sim_test::program_greseala(1); }, 0, 200, false},
    {"typo_3", [] { return sim_test::program_greseala(3); }, 0, 200, false},
    {"typo_10", [] { return sim_test::program_greseala(10); }, 0, 200, false},
    {"typo_50", [] { return sim_test::program_greseala(50); }, 0, 200, false},
    {"sheet_auto", [] { return sim_test::program_foaie(true); }, 0, 0, false},
    {"sheet_0.25mm", [] { return sim_test::program_foaie(true); }, 0.25, 0, false},
    {"relief_0.1mm", [] { return program_relief(600); }, 0.1, 0, true},
    // The largest grid the stock allows: 7960 × 7960 cells, 253 MB.
    {"relief_63M_cells", [] { return program_relief(770); }, 0.1, 0, true},
};

// In the child: the case itself; writes "peak grid base snapshots jump play
// count interval pieces" (kB, kB, kB, kB, ms, ms, then counts).
void in_copil(const Caz& c, const QString& iesire) {
    const double baza = stare_kb("VmHWM:");
    comenzi::dialoguri().avertisment = [](QWidget*, const QString&, const QString&) {};
    Pregatit p;
    p.text = c.program();
    p.grosime = 18;
    simulare::Forma f;
    f.raza = 3;
    if (c.sferica) f.tip = QStringLiteral("sferica");
    p.forme.emplace(1, f);
    using Ceas = std::chrono::steady_clock;
    double salt_max = 0, tot = 0;
    {
        FereastraSim w(nullptr, QStringLiteral("bench"), p);
        if (c.pas > 0) {
            w.pas = c.pas;
            w._reface(false);
        }
        const double total = w.prog->total;
        const auto t0 = Ceas::now();
        w._du_la(0);
        for (int i = 1; i <= 300; ++i)
            w._du_la(total * i / 300);
        tot = std::chrono::duration<double, std::milli>(Ceas::now() - t0).count();
        // Jumps back, the worst of them to just before a snapshot: everything
        // from the one before it is cut again.
        std::vector<double> tinte;
        for (const auto& [k, copie] : w.prog->_copii)
            if (k >= 2) tinte.push_back(w.prog->segmente[static_cast<size_t>(k - 2)].t1);
        std::mt19937 g(7);
        std::uniform_real_distribution<double> u(0, total);
        while (tinte.size() < 40)
            tinte.push_back(u(g));
        for (double t : tinte) {
            w._du_la(total);
            const auto a = Ceas::now();
            w._du_la(t);
            salt_max = std::max(salt_max, std::chrono::duration<double, std::milli>(Ceas::now() - a).count());
        }
        QFile o(iesire);
        if (o.open(QIODevice::WriteOnly))
            o.write(QStringLiteral("%1 %2 %3 %4 %5 %6 %7 %8 %9")
                        .arg(stare_kb("VmHWM:"))
                        .arg(static_cast<double>(w.mat->z.marime() * sizeof(float)) / 1024.0)
                        .arg(baza)
                        .arg(static_cast<double>(w.prog->_folosit) / 1024.0)
                        .arg(salt_max)
                        .arg(tot)
                        .arg(w.prog->_copii.size())
                        .arg(w.prog->_pas_copie)
                        .arg(w.prog->segmente.size())
                        .toUtf8());
    }
}

void BM_Memorie(benchmark::State& st) {
    const Caz& c = CAZURI[st.range(0)];
    st.SetLabel(c.nume);
    const QByteArray copil = qgetenv("QV_MEMORIE_CAZ");
    if (!copil.isEmpty()) {
        for (auto _ : st)
            in_copil(c, QString::fromUtf8(copil));
        return;
    }
    QTemporaryDir dir;
    const QString iesire = dir.filePath(QStringLiteral("peak"));
    QList<double> v;
    for (auto _ : st) {
        QProcess pr;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QV_MEMORIE_CAZ"), iesire);
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        pr.setProcessEnvironment(env);
        pr.start(QCoreApplication::applicationFilePath(),
                 {QStringLiteral("--benchmark_filter=^BM_Memorie/%1/").arg(st.range(0))});
        if (!pr.waitForFinished(-1) || pr.exitCode() != 0) {
            st.SkipWithError("the child failed");
            return;
        }
        QFile f(iesire);
        if (!f.open(QIODevice::ReadOnly)) {
            st.SkipWithError("the child wrote nothing");
            return;
        }
        v.clear();
        for (const QByteArray& b : f.readAll().split(' '))
            v << b.toDouble();
    }
    if (v.size() != 9) return;
    // kB of 1024 bytes into MB of 10^6.
    const auto mb = [](double kb) { return kb * 1024 / 1e6; };
    const double peak = mb(v[0]), grila = mb(v[1]);
    const double limita = c.limita_mb > 0 ? std::min(c.limita_mb, 2 * grila + 100) : 2 * grila + 100;
    st.counters["peak_MB"] = peak;
    st.counters["grid_MB"] = grila;
    st.counters["base_MB"] = mb(v[2]);
    st.counters["snapshots_MB"] = mb(v[3]);
    st.counters["bound_MB"] = limita;
    st.counters["peak/bound"] = peak / limita;
    st.counters["jump_max_ms"] = v[4];
    st.counters["play_ms"] = v[5];
    st.counters["snapshots"] = v[6];
    st.counters["interval"] = v[7];
    st.counters["pieces"] = v[8];
}
BENCHMARK(BM_Memorie)->DenseRange(0, 7)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace
