#pragma once

// The byte form of free-form nesting jobs and rings for the fuzz harnesses:
// coordinates as 32-bit integers of 1/100 mm (or, for rings, raw doubles so
// that NaN, infinities and exact repeats get in). Reads past the end give
// zeros; counts are capped so that one input stays quick.

#include "lucrari_forme.h"
#include "probleme_drept.h"

#include <QByteArray>
#include <cmath>
#include <cstdint>
#include <vector>

namespace forme_octeti {

using probleme_drept::Cititor;
using probleme_drept::Scriitor;

inline int32_t i32(Cititor& c) {
    uint32_t v = 0;
    for (int k = 0; k < 4; ++k)
        v |= static_cast<uint32_t>(c.octet()) << (8 * k);
    return static_cast<int32_t>(v);
}
inline void i32(Scriitor& s, int32_t x) {
    const auto v = static_cast<uint32_t>(x);
    for (int k = 0; k < 4; ++k)
        s.octet(static_cast<uint8_t>(v >> (8 * k)));
}

// A geometry: rings of (x, y) in 1/100 mm, the first the exterior.
using Inele = std::vector<std::vector<Punct2>>;

inline Inele inele(const GEOSGeometry* g) {
    Inele r;
    if (!g || geos::e_gol(g) || geos::tip(g) != GEOS_POLYGON) return r;
    r.push_back(geos::puncte(geos::exterior(g)));
    for (int h = 0, n = geos::numar_gauri(g); h < n; ++h)
        r.push_back(geos::puncte(geos::gaura(g, h)));
    return r;
}

inline void scrie(Scriitor& s, const Inele& g) {
    s.octet(static_cast<uint8_t>(g.size()));
    for (const auto& r : g) {
        s.u16(static_cast<uint16_t>(r.size()));
        for (const Punct2& p : r) {
            i32(s, static_cast<int32_t>(std::lround(p.x * 100)));
            i32(s, static_cast<int32_t>(std::lround(p.y * 100)));
        }
    }
}

// None for a geometry of no usable ring.
inline geos::Geometrie citeste(Cititor& c) {
    const int n = c.octet() % 4;
    QList<QList<Punct2>> r;
    for (int k = 0; k < n; ++k) {
        const int m = c.u16() % 400;
        QList<Punct2> inel;
        for (int j = 0; j < m; ++j) {
            const double x = i32(c) / 100.0, y = i32(c) / 100.0;
            inel.append({x, y});
        }
        if (inel.size() >= 3) r.append(inel);
    }
    if (r.isEmpty()) return nullptr;
    const QList<Punct2> ext = r.takeFirst();
    return geos::poligon(ext, r);
}

struct Lucrare {
    std::vector<geos::Geometrie> piese, obstacole;
    geos::Geometrie zona;
    double distanta = 0;
    bool patru = false, vertical = false, compactare = false;
    int prag = 0; // none, 0.8, auto
};

inline QByteArray codeaza(const lucrari_forme::Job& j) {
    Scriitor s;
    const int prag = j.prag.fel == nesting::PragRotire::Fel::niciunul  ? 0
                     : j.prag.fel == nesting::PragRotire::Fel::fractie ? 1
                                                                       : 2;
    s.octet(static_cast<uint8_t>((j.umplere == "vertical" ? 1 : 0) | (prag << 1) |
                                 (j.compactare > 0 ? 8 : 0) | (j.rotiri.size() == 4 ? 16 : 0)));
    s.octet(static_cast<uint8_t>(std::lround(j.distanta * 10)));
    s.octet(static_cast<uint8_t>(j.piese.size()));
    s.octet(static_cast<uint8_t>(j.obstacole.size()));
    scrie(s, inele(j.zona.get()));
    for (const auto& p : j.piese)
        scrie(s, inele(p.get()));
    for (const auto& o : j.obstacole)
        scrie(s, inele(o.get()));
    return s.octeti();
}

inline Lucrare decodeaza(const uint8_t* b, size_t n) {
    Cititor c(b, n);
    Lucrare l;
    const uint8_t f = c.octet();
    l.vertical = f & 1;
    l.prag = (f >> 1) % 3;
    l.compactare = f & 8;
    l.patru = f & 16;
    l.distanta = c.octet() / 10.0;
    const int np = c.octet() % 17, no = c.octet() % 5;
    l.zona = citeste(c);
    for (int k = 0; k < np; ++k)
        l.piese.push_back(citeste(c));
    for (int k = 0; k < no; ++k)
        if (auto o = citeste(c)) l.obstacole.push_back(std::move(o));
    return l;
}

// Rings for the primitives: up to 6000 raw (x, y) doubles, NaN and
// infinities included.
inline std::vector<Punct2> inel_brut(const uint8_t* b, size_t n) {
    Cititor c(b, n);
    const size_t m = std::min<size_t>(c.u16(), 6000);
    std::vector<Punct2> r;
    for (size_t k = 0; k < m; ++k) {
        uint64_t v[2] = {0, 0};
        for (uint64_t& x : v)
            for (int j = 0; j < 8; ++j)
                x |= static_cast<uint64_t>(c.octet()) << (8 * j);
        double xy[2];
        std::memcpy(xy, v, sizeof xy);
        r.push_back({xy[0], xy[1]});
    }
    return r;
}

inline QByteArray inel_octeti(const std::vector<Punct2>& r) {
    Scriitor s;
    s.u16(static_cast<uint16_t>(r.size()));
    for (const Punct2& p : r) {
        s.f64(p.x);
        s.f64(p.y);
    }
    return s.octeti();
}

} // namespace forme_octeti
