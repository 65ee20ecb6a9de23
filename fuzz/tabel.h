#pragma once

// What the table harnesses share: whatever the bytes, only an Eroare leaves
// the reader, no row is empty and every cell is trimmed.

#include "comun.h"
#include "variante/variante.h"

#include <cstdint>

inline int verifica_tabel(const uint8_t* date, size_t n, const QString& extensie) {
    const QByteArray b = intrare(date, n, size_t(4) << 20);
    variante::Tabel t;
    try {
        t = variante::citeste_tabel(b, extensie);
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
