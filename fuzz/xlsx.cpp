// The workbook reader of variant tables and part lists. Whatever the
// bytes: only an Eroare leaves it, no row is empty, every cell is trimmed.

#include "comun.h"
#include "variante/variante.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* date, size_t n) {
    const QByteArray b = intrare(date, n, size_t(4) << 20);
    variante::Tabel t;
    try {
        t = variante::citeste_tabel(b, QStringLiteral(".xlsx"));
    } catch (const Eroare&) {
        return 0;
    }
    for (const QStringList& rand : t) {
        bool gol = true;
        for (const QString& c : rand) {
            QV_CERE(c == c.trimmed());
            if (!c.isEmpty()) gol = false;
        }
        QV_CERE(!gol);
    }
    return 0;
}
