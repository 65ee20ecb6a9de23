// Reading a picture at work size and grouping its colours into classes.

#include "schimb/vectorizare.h"

#include "limbi/limbi.h"
#include "model/poze.h"

#include <QByteArray>
#include <QImage>
#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <numeric>
#include <random>

namespace vectorizare {

namespace {

[[noreturn]] void nu_se_citeste() {
    throw EroareImagine(limbi::tr("the image cannot be read"));
}

float distanta2(const float* a, const float* b) {
    const float d0 = a[0] - b[0], d1 = a[1] - b[1], d2 = a[2] - b[2];
    return d0 * d0 + d1 * d1 + d2 * d2;
}

// The nearest colour, the lowest index on equal distances.
int cea_mai_apropiata(const float* c, const std::vector<float>& centre, int k) {
    int best = 0;
    float dmin = distanta2(c, &centre[0]);
    for (int j = 1; j < k; ++j) {
        const float d = distanta2(c, &centre[3 * static_cast<size_t>(j)]);
        if (d < dmin) {
            dmin = d;
            best = j;
        }
    }
    return best;
}

// Uniform in [0, n) from a generator whose sequence every library shares
// (uniform_int_distribution does not).
uint64_t uniform(std::mt19937_64& g, uint64_t n) {
    const uint64_t prag = (0 - n) % n;
    uint64_t x;
    do {
        x = g();
    } while (x < prag);
    return x % n;
}

} // namespace

Pixeli _pixeli(const model::ImagineFundal& im) {
    if (!im.date) throw EroareImagine(limbi::tr("The picture record holds no image data."));
    const auto octeti =
        QByteArray::fromBase64Encoding(*im.date, QByteArray::AbortOnBase64DecodingErrors);
    if (!octeti) throw EroareImagine(limbi::tr("the picture data is not valid base64"));
    // A picture over the memory budget comes scaled down; the settings stay
    // in pixels of the picture as stored.
    std::optional<poze::Citita> citita = poze::citeste(*octeti);
    if (!citita) nu_se_citeste();
    QImage img = std::move(citita->imagine);
    const int w0 = citita->marime.width(), h0 = citita->marime.height();
    const int latura = std::max(w0, h0);
    if (std::abs(latura - PIXELI_LUCRU) > 50) {
        // A side that would scale to nothing keeps one pixel: a 1 x 100000
        // strip is traced as a strip, its colours averaged along it.
        // The short side as Qt scales it keeping the proportions (rounded down).
        const auto latura_lucru = [latura](int l) {
            return std::max(1, static_cast<int>(int64_t{l} * PIXELI_LUCRU / latura));
        };
        const QSize m(latura_lucru(w0), latura_lucru(h0));
        img = img.scaled(m, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    }
    if (img.isNull() || img.width() < 1 || img.height() < 1) nu_se_citeste();
    img = img.convertToFormat(QImage::Format_RGBA8888);
    if (img.isNull()) nu_se_citeste();

    Pixeli p;
    p.w = img.width();
    p.h = img.height();
    p.rgb.resize(static_cast<size_t>(p.w) * p.h * 3);
    float* o = p.rgb.data();
    for (int r = 0; r < p.h; ++r) {
        const uchar* s = img.constScanLine(r);
        for (int c = 0; c < p.w; ++c, s += 4) {
            const float a = static_cast<float>(s[3]) / 255.0f;
            for (int k = 0; k < 3; ++k)
                *o++ = static_cast<float>(s[k]) * a + 255.0f * (1.0f - a);
        }
    }
    p.scara = static_cast<double>(std::max(p.w, p.h)) / latura;
    p.w0 = w0;
    p.h0 = h0;
    return p;
}

Clase _kmeans(const Pixeli& px, int k) {
    const size_t n = static_cast<size_t>(px.w) * static_cast<size_t>(px.h);
    if (n == 0 || px.rgb.size() != 3 * n) nu_se_citeste();
    k = std::max(k, 1);
    const size_t m = std::min<size_t>(ESANTION, n);
    const float* plat = px.rgb.data();

    // Distinct positions without replacement, in the order drawn: the first m
    // steps of a Fisher-Yates shuffle.
    std::vector<uint32_t> poz(n);
    std::iota(poz.begin(), poz.end(), 0u);
    std::mt19937_64 g(1);
    for (size_t i = 0; i < m; ++i)
        std::swap(poz[i], poz[i + uniform(g, n - i)]);
    std::vector<float> es(3 * m);
    for (size_t i = 0; i < m; ++i)
        std::copy_n(plat + 3 * static_cast<size_t>(poz[i]), 3, &es[3 * i]);
    poz = {};

    // Bins of 16 levels per channel; the most frequent first, equal counts in
    // code order.
    std::vector<int> numar(4096, 0);
    std::vector<std::array<double, 3>> suma(4096, {0, 0, 0});
    for (size_t i = 0; i < m; ++i) {
        const float* c = &es[3 * i];
        const int cod = 256 * static_cast<int>(c[0] / 16) + 16 * static_cast<int>(c[1] / 16) +
                        static_cast<int>(c[2] / 16);
        ++numar[cod];
        for (int a = 0; a < 3; ++a)
            suma[cod][a] += c[a];
    }
    std::vector<int> coduri;
    for (int c = 0; c < 4096; ++c)
        if (numar[c] > 0) coduri.push_back(c);
    std::stable_sort(coduri.begin(), coduri.end(),
                     [&](int a, int b) { return numar[a] > numar[b]; });

    Clase r;
    r.k = k;
    std::vector<float>& centre = r.centre;
    int acceptate = 0;
    for (int cod : coduri) {
        float cand[3];
        for (int a = 0; a < 3; ++a)
            cand[a] = static_cast<float>(suma[cod][a] / numar[cod]);
        bool departe = true;
        for (int j = 0; j < acceptate && departe; ++j)
            departe = distanta2(cand, &centre[3 * static_cast<size_t>(j)]) > 2025.0f;
        if (departe) {
            centre.insert(centre.end(), cand, cand + 3);
            if (++acceptate == k) break;
        }
    }
    // Too few distinct bins: the sample farthest from every colour so far
    // (the first of equals), duplicates when the picture has fewer colours.
    while (acceptate < k) {
        size_t ales = 0;
        float dmax = -1.0f;
        for (size_t i = 0; i < m; ++i) {
            const float* c = &es[3 * i];
            float dmin = distanta2(c, &centre[0]);
            for (int j = 1; j < acceptate; ++j)
                dmin = std::min(dmin, distanta2(c, &centre[3 * static_cast<size_t>(j)]));
            if (dmin > dmax) {
                dmax = dmin;
                ales = i;
            }
        }
        centre.insert(centre.end(), &es[3 * ales], &es[3 * ales] + 3);
        ++acceptate;
    }

    std::vector<std::array<double, 3>> sume(static_cast<size_t>(k));
    std::vector<size_t> membri(static_cast<size_t>(k));
    for (int it = 0; it < ITERATII; ++it) {
        std::fill(sume.begin(), sume.end(), std::array<double, 3>{0, 0, 0});
        std::fill(membri.begin(), membri.end(), 0);
        for (size_t i = 0; i < m; ++i) {
            const float* c = &es[3 * i];
            const auto j = static_cast<size_t>(cea_mai_apropiata(c, centre, k));
            ++membri[j];
            for (int a = 0; a < 3; ++a)
                sume[j][a] += c[a];
        }
        for (size_t j = 0; j < static_cast<size_t>(k); ++j)
            if (membri[j] > 0)
                for (int a = 0; a < 3; ++a)
                    centre[3 * j + a] =
                        static_cast<float>(sume[j][a] / static_cast<double>(membri[j]));
    }

    r.et.resize(n);
    for (size_t i = 0; i < n; ++i)
        r.et[i] = cea_mai_apropiata(plat + 3 * i, centre, k);
    return r;
}

} // namespace vectorizare
