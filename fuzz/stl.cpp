// STL models. Whatever the bytes: only the module's error leaves the reader
// and the height map, every coordinate read is finite, and a grid that is
// made is w x h values with both sides between 2 and max_px + 1, whose PNG
// reads back at that size.

#include "comun.h"
#include "schimb/import_stl.h"

#include <QImage>
#include <algorithm>
#include <cmath>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* date, size_t n) {
    const QByteArray b = intrare(date, n, 1 << 20);
    import_stl::Triunghiuri t;
    try {
        t = import_stl::citeste_date(b);
    } catch (const import_stl::EroareStl&) {
        return 0;
    }
    for (const import_stl::Triunghi& x : t)
        for (const import_stl::Varf& v : x)
            QV_CERE(std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z));
    // A small grid keeps a run short; the side and the up side come from the
    // first byte, which a binary file ignores.
    const int c = n ? date[0] : 0;
    const int max_px = 8 + c % 57;
    const QString sus = import_stl::AXE()[c % 6];
    try {
        const import_stl::Harta h = import_stl::harta(t, sus, max_px);
        QV_CERE(h.w >= 2 && h.h >= 2 && std::max(h.w, h.h) <= max_px + 1);
        QV_CERE(h.valori.size() == static_cast<size_t>(h.w) * static_cast<size_t>(h.h));
        QV_CERE(std::isfinite(h.px_mm) && h.px_mm > 0 && h.lat > 0 && h.lung > 0 && h.inalt >= 0);
        const QImage img = QImage::fromData(import_stl::png16(h.valori, h.w, h.h, h.px_mm));
        QV_CERE(img.width() == h.w && img.height() == h.h);
    } catch (const import_stl::EroareStl&) {
    }
    return 0;
}
