// DXF reading: the reader against a plain split of the same bytes into
// lines, its growth with the file, block references against the same lines
// written out, the joining of loose pieces, and the refusal of references
// that would expand without end against reading a plain file of their size.
//
// Bounds: BM_CitireLinii/200000 at most 4x BM_ImpartireLinii/200000, and
// /800000 at most 4.5x /200000; BM_BlocInserat/10000 at most 1.5x
// BM_CitireLinii/1000000; BM_Uneste/100000 at most 4.5x BM_Uneste/25000;
// BM_BombaRefuzata/0 (2.5 KB of nested blocks, 10^8 circles) at most 2.5x
// BM_BlocuriNefolosite (the same blocks, unreferenced), and /1 (one
// reference of 10^10 copies, 200 bytes) at most 3x BM_CitireLinii/16 (2.6 KB),
// as /2 (500,000 copies of a circle: more shapes than the limit, refused
// before one is made). BM_SplinaNoduri: a SPLINE of 10^5 knots (3.8 MB)
// read and imported, one of 10^6 (39 MB) refused naming the point limit:
// the read's rss_mb (the process's peak, the file's bytes included) within
// 10x the file's size, the import's beyond it only by the drawing's point
// texts, each at most BM_EzdxfSplina's time reading the same file.

#include "comun/ostil_dxf.h"
#include "comun/varf_memorie.h"
#include "schimb/dxf_io.h"

#include <QByteArray>
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <cstring>
#include <random>

namespace {

// A LINE as an R2010 writer puts it: handle, owner, markers, layer, points.
void linie(QByteArray& b, int i, double x1, double y1, double x2, double y2) {
    b += "  0\nLINE\n  5\n" + QByteArray::number(i + 0x100, 16) + "\n330\n1F\n100\nAcDbEntity\n  8\n"
         "CONTUR\n100\nAcDbLine\n 10\n" + QByteArray::number(x1, 'f', 6) + "\n 20\n" +
         QByteArray::number(y1, 'f', 6) + "\n 30\n0.0\n 11\n" + QByteArray::number(x2, 'f', 6) +
         "\n 21\n" + QByteArray::number(y2, 'f', 6) + "\n 31\n0.0\n";
}

const char* const ANTET = "  0\nSECTION\n  2\nHEADER\n  9\n$ACADVER\n  1\nAC1024\n  9\n$INSUNITS\n"
                          " 70\n4\n  0\nENDSEC\n";

QByteArray linii(int n) {
    QByteArray b = ANTET;
    b += "  0\nSECTION\n  2\nENTITIES\n";
    for (int i = 0; i < n; ++i)
        linie(b, i, i * 1.25, 1000.0 + i * 0.5, i * 1.25 + 7.5, 2000.0 - i * 0.25);
    return b + "  0\nENDSEC\n  0\nEOF\n";
}

// A block of 100 lines referenced n times in a row.
QByteArray bloc_inserat(int n) {
    QByteArray b = ANTET;
    b += "  0\nSECTION\n  2\nBLOCKS\n  0\nBLOCK\n  2\nPIESA\n 70\n0\n 10\n0.0\n 20\n0.0\n";
    for (int i = 0; i < 100; ++i)
        linie(b, i, i * 1.25, i * 0.5, i * 1.25 + 7.5, 100.0 - i * 0.25);
    b += "  0\nENDBLK\n  0\nENDSEC\n  0\nSECTION\n  2\nENTITIES\n";
    for (int i = 0; i < n; ++i)
        b += "  0\nINSERT\n  8\nCONTUR\n  2\nPIESA\n 10\n" + QByteArray::number(i * 200.0, 'f', 1) +
             "\n 20\n0.0\n 50\n15.0\n";
    return b + "  0\nENDSEC\n  0\nEOF\n";
}

void BM_ImpartireLinii(benchmark::State& st) {
    const QByteArray b = linii(static_cast<int>(st.range(0)));
    for (auto _ : st) {
        size_t n = 0;
        const char* p = b.constData();
        const char* s = p + b.size();
        while (const char* q = static_cast<const char*>(std::memchr(p, '\n', static_cast<size_t>(s - p)))) {
            ++n;
            p = q + 1;
        }
        benchmark::DoNotOptimize(n);
    }
    st.SetBytesProcessed(st.iterations() * b.size());
}
BENCHMARK(BM_ImpartireLinii)->Arg(200000)->Arg(800000)->Unit(benchmark::kMillisecond);

void BM_CitireLinii(benchmark::State& st) {
    const QByteArray b = linii(static_cast<int>(st.range(0)));
    for (auto _ : st)
        benchmark::DoNotOptimize(dxf_io::_citeste_biblioteca_date(b, QStringLiteral("b.dxf")));
    st.SetBytesProcessed(st.iterations() * b.size());
}
BENCHMARK(BM_CitireLinii)->Arg(200000)->Arg(800000)->Arg(1000000)->Unit(benchmark::kMillisecond);

void BM_BlocInserat(benchmark::State& st) {
    const QByteArray b = bloc_inserat(static_cast<int>(st.range(0)));
    for (auto _ : st)
        benchmark::DoNotOptimize(dxf_io::_citeste_biblioteca_date(b, QStringLiteral("b.dxf")));
    st.SetItemsProcessed(st.iterations() * st.range(0) * 100);
}
BENCHMARK(BM_BlocInserat)->Arg(10000)->Unit(benchmark::kMillisecond);

void BM_BombaRefuzata(benchmark::State& st) {
    const QByteArray b = st.range(0) == 0   ? ostil_dxf::cuib()
                         : st.range(0) == 1 ? ostil_dxf::grila()
                                            : ostil_dxf::grila(500000, 1);
    for (auto _ : st) {
        try {
            benchmark::DoNotOptimize(dxf_io::_citeste_biblioteca_date(b, QStringLiteral("b.dxf")));
            st.SkipWithError("the file was read");
        } catch (const model::EroareFisier&) {
        }
    }
    st.SetBytesProcessed(st.iterations() * b.size());
}
BENCHMARK(BM_BombaRefuzata)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CitireLinii)->Arg(16)->Unit(benchmark::kMicrosecond);

// The nest's blocks with no reference to them: what reading its bytes costs.
void BM_BlocuriNefolosite(benchmark::State& st) {
    const QByteArray b = ostil_dxf::cu_blocuri(ostil_dxf::blocuri_cuib(), {});
    for (auto _ : st)
        benchmark::DoNotOptimize(dxf_io::_citeste_biblioteca_date(b, QStringLiteral("b.dxf")));
    st.SetBytesProcessed(st.iterations() * b.size());
}
BENCHMARK(BM_BlocuriNefolosite)->Unit(benchmark::kMicrosecond);

// n unit squares of four loose lines each, the squares in shuffled order,
// the lines of each in shuffled order and directions, made in that order as
// a reader makes them from a file.
std::vector<dxf_io::Bucata> patrate(int n) {
    std::mt19937 g(7);
    std::vector<int> ordine(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i)
        ordine[static_cast<size_t>(i)] = i;
    std::shuffle(ordine.begin(), ordine.end(), g);
    std::vector<dxf_io::Bucata> r;
    for (const int i : ordine) {
        const double x = (i % 500) * 2.0, y = (i / 500) * 2.0;
        const Punct3 c[4] = {{x, y, 0}, {x + 1, y, 0}, {x + 1, y + 1, 0}, {x, y + 1, 0}};
        std::pair<Punct3, Punct3> linii[4];
        for (int k = 0; k < 4; ++k) {
            linii[k] = {c[k], c[(k + 1) % 4]};
            if (g() % 2) std::swap(linii[k].first, linii[k].second);
        }
        std::shuffle(std::begin(linii), std::end(linii), g);
        for (const auto& [a, b] : linii)
            r.push_back({QStringLiteral("CONTUR"), {a, b}, false});
    }
    return r;
}

void BM_Uneste(benchmark::State& st) {
    const auto b = patrate(static_cast<int>(st.range(0)));
    for (auto _ : st)
        benchmark::DoNotOptimize(dxf_io::_uneste(b));
    st.SetItemsProcessed(st.iterations() * static_cast<int64_t>(b.size()));
}
BENCHMARK(BM_Uneste)->Arg(6250)->Arg(25000)->Arg(100000)->Arg(200000)->Unit(benchmark::kMillisecond);

// ---- a spline of many knots, beside ezdxf ----

// A LINE, then a clamped cubic SPLINE of n control points on uniform knots,
// as an R2000 writer puts them (3.8 MB at 10^5, 39 MB at 10^6).
QByteArray spline_noduri(int64_t n) {
    QByteArray b =
        "0\nSECTION\n2\nHEADER\n9\n$ACADVER\n1\nAC1015\n0\nENDSEC\n0\nSECTION\n2\n"
        "ENTITIES\n0\nLINE\n5\n10\n100\nAcDbEntity\n8\nKEEP\n100\nAcDbLine\n10\n0\n20\n0\n"
        "30\n0\n11\n100\n21\n0\n31\n0\n0\nSPLINE\n5\n11\n100\nAcDbEntity\n8\n0\n100\n"
        "AcDbSpline\n70\n8\n71\n3\n72\n" +
        QByteArray::number(n + 4) + "\n73\n" + QByteArray::number(n) + "\n74\n0\n";
    b.reserve(static_cast<qsizetype>(n) * 40);
    for (int64_t i = 0; i < n + 4; ++i)
        b += "40\n" +
             QByteArray::number(static_cast<double>(std::clamp<int64_t>(i - 3, 0, n - 3)) * 1e-5,
                                'f', 6) +
             "\n";
    for (int64_t i = 0; i < n; ++i)
        b += "10\n" + QByteArray::number(static_cast<double>(i) * 1e-3, 'f', 4) + "\n20\n" +
             QByteArray::number(static_cast<double>(i % 7) * 0.01, 'f', 4) + "\n30\n0\n";
    return b + "0\nENDSEC\n0\nEOF\n";
}

// The file read (0) or imported into a drawing (1): 10^5 knots come in,
// 10^6 give more points than a read may hold and are refused naming the
// limit.
void BM_SplinaNoduri(benchmark::State& st) {
    const QByteArray b = spline_noduri(st.range(0));
    st.counters["mb"] = static_cast<double>(b.size()) / 1e6;
    double rss = 0;
    int refuzat = 0;
    for (auto _ : st) {
        bench::uita_varful();
        model::Document d(QList<model::Layer>{});
        try {
            if (st.range(1))
                benchmark::DoNotOptimize(dxf_io::citeste_date(b, QStringLiteral("s.dxf"), d));
            else
                benchmark::DoNotOptimize(
                    dxf_io::_citeste_biblioteca_date(b, QStringLiteral("s.dxf")));
        } catch (const model::EroareFisier&) {
            refuzat = 1;
        }
        rss = std::max(rss, bench::varf_mb());
    }
    st.counters["rss_mb"] = rss;
    st.counters["refused"] = refuzat;
}
BENCHMARK(BM_SplinaNoduri)
    ->ArgsProduct({{100000, 1000000}, {0, 1}})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

// The peer: ezdxf reading the same file, Debian's interpreter and all.
void BM_EzdxfSplina(benchmark::State& st) {
    QTemporaryDir d;
    const QString cale = d.filePath(QStringLiteral("s.dxf"));
    {
        QFile f(cale);
        f.open(QIODevice::WriteOnly);
        f.write(spline_noduri(st.range(0)));
    }
    bench::ruleaza_strain(st, QStringLiteral("/usr/bin/python3"),
                          {"-c", "import sys, ezdxf; ezdxf.readfile(sys.argv[1])", cale});
}
BENCHMARK(BM_EzdxfSplina)
    ->Arg(100000)
    ->Arg(1000000)
    ->Iterations(1)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

} // namespace
