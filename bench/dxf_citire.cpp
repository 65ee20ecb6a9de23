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
// before one is made).

#include "comun/ostil_dxf.h"
#include "schimb/dxf_io.h"

#include <QByteArray>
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

} // namespace
