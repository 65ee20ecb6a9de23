// Seeds of the strategies' harness: raw bytes that the region generator of
// tests/cam/judecator_trasee.h reads.

#include "cam/judecator_trasee.h"

#include <QByteArray>
#include <QDir>
#include <QFile>

#include <cstdio>
#include <random>

namespace {

void scrie(const QString& cale, const QByteArray& b) {
    QFile f(cale);
    if (!f.open(QIODevice::WriteOnly) || f.write(b) != b.size())
        std::fprintf(stderr, "cannot write %s\n", qPrintable(cale));
}

} // namespace

QByteArray octeti(uint32_t seed, int n) {
    std::mt19937 g(seed);
    QByteArray b;
    for (int j = 0; j < n; ++j)
        b.append(static_cast<char>(g() & 0xffu));
    return b;
}

void seminte_trasee(const QString& dosar) {
    const QDir dir(dosar);
    dir.mkpath(QStringLiteral("."));
    for (uint32_t k = 0; k < 24; ++k)
        scrie(dir.filePath(QStringLiteral("caz_%1.bin").arg(k, 2, 10, QChar(u'0'))), octeti(k, 64));
    // Pockets of plates with three holes or more, where the rings branch:
    // the first byte strings the generator reads as one, cut where it stops.
    int n = 0;
    for (uint32_t k = 0; n < 8 && k < 100000; ++k) {
        QByteArray b = octeti(1000 + k, 1024);
        judecator_trasee::SursaOcteti z{reinterpret_cast<const uint8_t*>(b.constData()),
                                        static_cast<std::size_t>(b.size())};
        const auto c = judecator_trasee::genereaza(z);
        if (!c || !c->buzunar() || c->forma != "plate with close holes" || c->inele.size() < 4)
            continue;
        b.truncate(static_cast<qsizetype>(z.k));
        scrie(dir.filePath(QStringLiteral("placa_%1.bin").arg(n++)), b);
    }
}
