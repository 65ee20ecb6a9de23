/*
 * Turns pictures into smoothed height arrays and reads them back at fractional positions. An image
 * becomes 16-bit grey scaled to [0, 1], is blurred by box means down the columns and, through a
 * transposed copy, along the rows, then lands in a process-wide cache under one mutex. The sampler
 * touches no shared state, so the cache may be emptied while a caller still samples an array it
 * holds.
 */
#include "cam/relief.h"

#include "baza/numere.h"

#include <QPair>
#include <algorithm>
#include <atomic>
#include <cmath>
#include <map>
#include <mutex>

namespace relief {

namespace {

using CheiePoza = std::pair<QString, double>;

struct CachePoze {
    std::mutex lacat;
    std::map<CheiePoza, ValoriPoza> intrari;
};

CachePoze& poze() {
    static CachePoze c;
    return c;
}

// Starts at 1, so the 0 of a default ValoriPoza is not handed out for a computed array.
std::atomic<uint64_t> urmatorul_numar{1};

Tablou transpune(const Tablou& a) {
    Tablou t(a.nx(), a.ny());
    for (int j = 0; j < a.ny(); ++j) {
        const float* r = a.rand(j);
        for (int i = 0; i < a.nx(); ++i)
            t(i, j) = r[i];
    }
    return t;
}

} // namespace

ValoriPoza valori_poza(const QString& cheie, const QImage& img, double raza_px) {
    // The picture's content is not part of the key: a changed image under the same `cheie` and
    // radius gets the old array. Radii 2.0 and 2.04 share an entry.
    const CheiePoza k{cheie, numere::rotunjeste(raza_px, 1)};
    {
        std::lock_guard l(poze().lacat);
        auto it = poze().intrari.find(k);
        if (it != poze().intrari.end()) return it->second;
    }
    const QImage g = img.convertToFormat(QImage::Format_Grayscale16);
    const int w = g.width(), h = g.height();
    Tablou a(h, w);
    for (int j = 0; j < h; ++j) {
        // Rows may be padded: only the first w values of each are pixels.
        const auto* rand = reinterpret_cast<const uint16_t*>(g.constScanLine(j));
        float* d = a.rand(j);
        for (int i = 0; i < w; ++i)
            d[i] = static_cast<float>(rand[i]) / 65535.0f;
    }
    // Smoothing runs with the lock released, so a large picture does not hold up other lookups.
    ValoriPoza v{std::make_shared<const Tablou>(netezeste(std::move(a), raza_px)),
                 urmatorul_numar.fetch_add(1)};
    std::lock_guard l(poze().lacat);
    if (static_cast<int>(poze().intrari.size()) >= MAX_POZE) poze().intrari.clear();
    poze().intrari[k] = v;
    return v;
}

void _goleste_poze() {
    std::lock_guard l(poze().lacat);
    poze().intrari.clear();
}

int _numar_poze() {
    std::lock_guard l(poze().lacat);
    return static_cast<int>(poze().intrari.size());
}

Tablou netezeste(Tablou a, double raza_px) {
    // A radius of 5 gives 2.94, so k = 3 and a window of 7 cells; 0.8 gives 0.47, so no smoothing.
    // The negated test also sends NaN back unchanged.
    const double kd = numere::rotunjeste_par(raza_px / 1.7);
    if (!(kd >= 1.0)) return a;
    // Beyond 2^52 the window is all edge rows to double precision anyway.
    const auto k = static_cast<int64_t>(std::min(kd, 4.5e15));
    for (int n = 0; n < 3; ++n) {
        a = _medie(a, k);
        a = transpune(_medie(transpune(a), k));
    }
    return a;
}

Tablou _medie(const Tablou& a, int64_t k) {
    const int n = a.ny(), m = a.nx();
    Tablou r(n, m);
    if (n == 0 || m == 0) return r;
    // The rows beyond the ends repeat the end rows: counted, not padded, so
    // memory stays the picture's whatever the radius.
    std::vector<double> c(static_cast<size_t>(n + 1) * m, 0.0);
    // Row j of `c` becomes the column sums of the rows before j, so a window's sum is one
    // subtraction, whatever k is.
    for (int j = 0; j < n; ++j) {
        const float* s = a.rand(j);
        const double* p = c.data() + static_cast<size_t>(j) * m;
        double* q = c.data() + static_cast<size_t>(j + 1) * m;
        for (int i = 0; i < m; ++i)
            q[i] = p[i] + s[i];
    }
    const double latime = 2.0 * static_cast<double>(k) + 1.0;
    const float* prim = a.rand(0);
    const float* ultim = a.rand(n - 1);
    for (int j = 0; j < n; ++j) {
        // With n = 5, k = 2 and j = 0 the window is -2 to 2: rows 0 to 2 come from the sums, `sub`
        // = 2 adds the first row twice more, and the divisor is 5.
        const int64_t lo = j - k, hi = j + k;
        const auto sub = static_cast<double>(std::max<int64_t>(0, -lo));
        const auto peste = static_cast<double>(std::max<int64_t>(0, hi - (n - 1)));
        const int a0 = static_cast<int>(std::max<int64_t>(lo, 0));
        const int a1 = static_cast<int>(std::min<int64_t>(hi, n - 1)) + 1;
        const double* c0 = c.data() + static_cast<size_t>(a0) * m;
        const double* c1 = c.data() + static_cast<size_t>(a1) * m;
        float* d = r.rand(j);
        for (int i = 0; i < m; ++i)
            d[i] = static_cast<float>((c1[i] - c0[i] + sub * prim[i] + peste * ultim[i]) / latime);
    }
    return r;
}

// `valori` must have at least one cell, or a clamped index becomes -1; calculeaza drops empty
// pictures beforehand.
double _esantion(const Tablou& valori, double u, double v) {
    const int h = valori.ny(), w = valori.nx();
    // Written so that NaN lands on the first pixel instead of an index.
    const double xu = u * w - 0.5, yv = v * h - 0.5;
    // Pixel centres lie at (i + 0.5) / w: with w = 4, u = 0.5 gives x = 1.5, halfway between
    // pixels 1 and 2.
    const double x = xu > 0 ? std::min(xu, static_cast<double>(w - 1)) : 0.0;
    const double y = yv > 0 ? std::min(yv, static_cast<double>(h - 1)) : 0.0;
    const auto c0 = static_cast<int>(std::floor(x)), r0 = static_cast<int>(std::floor(y));
    const int c1 = std::min(c0 + 1, w - 1), r1 = std::min(r0 + 1, h - 1);
    const double fx = x - c0, fy = y - r0;
    const double a = valori(r0, c0) * (1 - fx) + valori(r0, c1) * fx;
    const double b = valori(r1, c0) * (1 - fx) + valori(r1, c1) * fx;
    return a * (1 - fy) + b * fy;
}

} // namespace relief
