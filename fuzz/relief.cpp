// Picture bytes as a drawing's picture store may hold them, turned into
// relief heights. Whatever the bytes: only an Eroare leaves, picture values
// lie in [0, 1], grid heights in [-H, 0] or NaN, and the drop cutter stays
// at or below the material top.

#include "cam/relief.h"
#include "cam/simulare.h"
#include "comun.h"
#include "geometrie/geos.h"

#include <QImage>
#include <atomic>
#include <cmath>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* date, size_t n) {
    if (n < 1) return 0;
    const QByteArray b = intrare(date + 1, n - 1, 1 << 18);
    const QImage img = QImage::fromData(b);
    // A picture too large to smooth quickly says nothing more.
    if (img.isNull() || static_cast<int64_t>(img.width()) * img.height() > 1 << 20) return 0;
    static std::atomic<int> numar{0};
    constexpr float H = 3.0f;
    try {
        const relief::ValoriPoza v =
            relief::valori_poza(QString::number(numar++), img, date[0] % 8);
        for (float x : v.valori->celule())
            QV_CERE(x >= 0.0f && x <= 1.0f);
        const double w = 20, h = 12;
        const relief::Poza p{v,
                             {1 / w, 0, 0, -1 / h, 0, 1},
                             trasee::arie(geos::poligon({{0, 0}, {w, 0}, {w, h}, {0, h}}))};
        const auto g = relief::calculeaza(
            {p, relief::Contur{trasee::arie(geos::poligon({{5, 3}, {9, 3}, {9, 8}, {5, 8}}))}}, H,
            date[0] & 8, "rotund", 0, std::nullopt, 2.5);
        QV_CERE(g.has_value());
        for (float z : g->z.celule())
            QV_CERE(std::isnan(z) || (z >= -H && z <= 0.0f));
        simulare::Forma f;
        f.tip = QStringLiteral("sferica");
        f.raza = 1.5;
        const std::vector<double> px{-3, 0, 7.5, 19.9, 25}, py{6, 0, 5, 11.9, -2};
        for (float z : relief::varf(*g, f, px, py))
            QV_CERE(z >= -H - 1e-6f && z <= 0.0f);
    } catch (const Eroare&) {
    }
    return 0;
}
