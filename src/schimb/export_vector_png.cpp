// The PNG of a drawing painted and encoded a band of rows at a time: each
// band paints only the subpaths that reach it, its rows go straight into
// the compressed stream, and the work can say how far it has got and stop.
// The whole image is never held: a picture of tens of thousands of rows
// took a minute in one piece, with no way to see it go or to stop it.

#include "schimb/export_vector_intern.h"

#include <QImage>
#include <QPainter>
#include <QtEndian>
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <optional>
#include <zlib.h>

namespace export_vector::intern {

namespace {

// Pixels a band holds: a twentieth of a second of painting and compressing,
// about, so that a stop is heard at once. Its rows are bounded too: the
// painter pays for a path's elements on every row it fills, so a narrow,
// tall picture in tall bands costs far more than its pixels.
constexpr int64_t PIXELI_BANDA = 1 << 19;
constexpr int64_t RANDURI_BANDA = 256;
// Rows of the slabs a small fill reaching past its band is painted in.
constexpr double FELIE = 32;

// One subpath of a layer: its commands and its rows on the image, grown by
// what its stroke reaches past them.
struct Sub {
    size_t de_la, pana;
    double y0, y1;
};

// A layer's commands are held only while its subpaths are being painted:
// 200,000 layers of a few commands each held 100 MB for the whole picture.
struct StratBenzi {
    std::vector<Comanda> c; // empty outside the bands the layer reaches
    std::vector<Sub> sub;   // by y0
};

StratBenzi imparte(const Strat& s, const QTransform& t, double margine) {
    StratBenzi r;
    r.c = _elemente(s.cale);
    const auto inchide = [&r, &t, margine](size_t de_la, size_t pana) {
        if (de_la == pana) return;
        double y0 = std::numeric_limits<double>::infinity(), y1 = -y0;
        for (size_t i = de_la; i < pana; ++i) {
            const Comanda& k = r.c[i];
            const int n = k.tip == 'C' ? 3 : k.tip == 'Z' ? 0 : 1;
            for (int j = 0; j < n; ++j) {
                const double y = t.map(QPointF(k.v[2 * j], k.v[2 * j + 1])).y();
                y0 = std::min(y0, y);
                y1 = std::max(y1, y);
            }
        }
        if (y0 <= y1) r.sub.push_back({de_la, pana, y0 - margine, y1 + margine});
    };
    size_t start = 0;
    for (size_t i = 0; i < r.c.size(); ++i)
        if (r.c[i].tip == 'M' && i > start) {
            inchide(start, i);
            start = i;
        }
    inchide(start, r.c.size());
    std::stable_sort(r.sub.begin(), r.sub.end(),
                     [](const Sub& a, const Sub& b) { return a.y0 < b.y0; });
    std::vector<Comanda>().swap(r.c);
    return r;
}

std::vector<Comanda> mapeaza(std::vector<Comanda> c, const QTransform& t) {
    for (Comanda& x : c) {
        const int n = x.tip == 'C' ? 3 : x.tip == 'Z' ? 0 : 1;
        for (int j = 0; j < n; ++j) {
            const QPointF q = t.map(QPointF(x.v[2 * j], x.v[2 * j + 1]));
            x.v[2 * j] = q.x();
            x.v[2 * j + 1] = q.y();
        }
    }
    return c;
}

void bucata(QByteArray& o, const char* tip, const QByteArray& date) {
    uchar n[4];
    qToBigEndian(static_cast<quint32>(date.size()), n);
    o.append(reinterpret_cast<const char*>(n), 4);
    const qsizetype start = o.size();
    o.append(tip, 4);
    o.append(date);
    const uLong crc = crc32(0, reinterpret_cast<const Bytef*>(o.constData() + start),
                            static_cast<uInt>(o.size() - start));
    qToBigEndian(static_cast<quint32>(crc), n);
    o.append(reinterpret_cast<const char*>(n), 4);
}

QByteArray intregi(std::initializer_list<quint32> v) {
    QByteArray r;
    for (const quint32 x : v) {
        uchar n[4];
        qToBigEndian(x, n);
        r.append(reinterpret_cast<const char*>(n), 4);
    }
    return r;
}

// The row filtered as its bytes compress best: none, against the pixel to
// the left, or against the row above, whichever leaves the least to say.
void filtreaza(const uchar* rand, const uchar* sus, int n, std::vector<uchar>& o) {
    o.resize(static_cast<size_t>(n) + 1);
    long suma[3] = {0, 0, 0};
    for (int i = 0; i < n; ++i) {
        const int stanga = i >= 4 ? rand[i - 4] : 0;
        suma[0] += std::abs(static_cast<signed char>(rand[i]));
        suma[1] += std::abs(static_cast<signed char>(rand[i] - stanga));
        suma[2] += std::abs(static_cast<signed char>(rand[i] - (sus ? sus[i] : 0)));
    }
    const int f = suma[1] < suma[0] ? (suma[2] < suma[1] ? 2 : 1) : (suma[2] < suma[0] ? 2 : 0);
    o[0] = static_cast<uchar>(f);
    for (int i = 0; i < n; ++i) {
        const int stanga = i >= 4 ? rand[i - 4] : 0;
        const int ref = f == 0 ? 0 : f == 1 ? stanga : (sus ? sus[i] : 0);
        o[static_cast<size_t>(i) + 1] = static_cast<uchar>(rand[i] - ref);
    }
}

} // namespace

std::optional<QByteArray> png_pe_benzi(const Straturi& straturi_, const QTransform& t, int w, int h,
                                       int dpm, bool transparent, const Progres& progres) {
    std::vector<StratBenzi> benzi;
    benzi.reserve(straturi_.size());
    const double k = std::sqrt(std::abs(t.determinant()));
    for (const Strat& s : straturi_) {
        // A mitred stroke reaches twice its width past its corners; the edge
        // pixels antialiasing touches, one more.
        const double margine =
            (are_culoare(s.contur) ? 2 * std::max(s.grosime, 0.0) * k : 0.0) + 2.0;
        benzi.push_back(imparte(s, t, margine));
    }
    const int randuri = static_cast<int>(std::min<int64_t>(
        h, std::clamp<int64_t>(PIXELI_BANDA / std::max(w, 1), 16, RANDURI_BANDA)));
    const int n_benzi = (h + randuri - 1) / randuri;

    z_stream z{};
    if (deflateInit(&z, Z_BEST_SPEED) != Z_OK) return QByteArray();
    struct Inchide {
        z_stream& z;
        ~Inchide() { deflateEnd(&z); }
    } inchide{z};
    QByteArray o("\x89PNG\r\n\x1a\n", 8);
    QByteArray antet = intregi({static_cast<quint32>(w), static_cast<quint32>(h)});
    antet.append("\x08\x06\x00\x00\x00", 5); // 8 bits, RGBA, deflate, no interlace
    bucata(o, "IHDR", antet);
    QByteArray fizic = intregi({static_cast<quint32>(dpm), static_cast<quint32>(dpm)});
    fizic.append('\x01'); // per metre
    bucata(o, "pHYs", fizic);
    QByteArray comprimat(1 << 16, Qt::Uninitialized);
    QByteArray idat;
    const auto scoate = [&](int flush) {
        do {
            z.next_out = reinterpret_cast<Bytef*>(comprimat.data());
            z.avail_out = static_cast<uInt>(comprimat.size());
            deflate(&z, flush);
            idat.append(comprimat.constData(), comprimat.size() - z.avail_out);
        } while (z.avail_out == 0);
        if (idat.size() >= (1 << 20) || flush == Z_FINISH) {
            bucata(o, "IDAT", idat);
            idat.clear();
        }
    };

    std::vector<size_t> urm(benzi.size(), 0);
    std::vector<std::vector<const Sub*>> active(benzi.size());
    std::vector<uchar> sus, filtrat;
    for (int b = 0; b < n_benzi; ++b) {
        const int y0 = b * randuri, y1 = std::min(h, y0 + randuri);
        const QTransform in_banda = t * QTransform::fromTranslate(0, -y0);
        // Each layer's fill cut to the band's rows, in the band's pixels, and
        // painted in millimetres as before: the painter pays for every row a
        // fill spans, also those off the band (a sliver reaching across the
        // picture cost each band the picture's height).
        const QTransform in_mm = in_banda.inverted();
        QImage banda(w, y1 - y0, QImage::Format_ARGB32_Premultiplied);
        if (banda.isNull()) return QByteArray();
        banda.fill(transparent ? Qt::transparent : Qt::white);
        std::optional<QPainter> p(&banda);
        p->setRenderHint(QPainter::Antialiasing);
        p->setTransform(in_banda);
        // Painted a few at a time: each path the painter takes keeps a copy
        // of its own, 10^5 of them some hundreds of MB.
        Straturi aici;
        const auto picteaza = [&] {
            _deseneaza(*p, aici);
            aici.clear();
        };
        for (size_t i = 0; i < benzi.size(); ++i) {
            StratBenzi& sb = benzi[i];
            std::vector<const Sub*>& a = active[i];
            a.erase(std::remove_if(a.begin(), a.end(), [y0](const Sub* s) { return s->y1 < y0; }),
                    a.end());
            while (urm[i] < sb.sub.size() && sb.sub[urm[i]].y0 < y1)
                if (const Sub& s = sb.sub[urm[i]++]; s.y1 >= y0) a.push_back(&s);
            if (a.empty()) continue;
            const Strat& sursa = straturi_[i];
            if (sb.c.empty()) sb.c = _elemente(sursa.cale);
            std::vector<Comanda> c;
            bool peste_banda = false;
            for (const Sub* s : a) {
                c.insert(c.end(), sb.c.begin() + static_cast<std::ptrdiff_t>(s->de_la),
                         sb.c.begin() + static_cast<std::ptrdiff_t>(s->pana));
                peste_banda = peste_banda || s->y0 < y0 || s->y1 > y1;
            }
            // Past its last band the layer's commands go.
            if (urm[i] == sb.sub.size() &&
                std::all_of(a.begin(), a.end(), [y1](const Sub* x) { return x->y1 < y1; }))
                std::vector<Comanda>().swap(sb.c);
            const Qt::FillRule regula = sursa.cale.fillRule();
            // A picture is clipped to its whole path.
            if (!peste_banda || sursa.poza) {
                Strat x = sursa;
                x.cale = din_comenzi(c, regula);
                aici.push_back(std::move(x));
                if (aici.size() >= 256) picteaza();
                continue;
            }
            const std::vector<Comanda> px = mapeaza(c, in_banda);
            if (are_culoare(sursa.umplere)) {
                const auto umple = [&](const std::vector<Comanda>& bucata) {
                    Strat x;
                    x.umplere = sursa.umplere;
                    x.contur.reset();
                    x.opacitate = sursa.opacitate;
                    x.cale = din_comenzi(mapeaza(bucata, in_mm), regula);
                    if (randuri_pictate) {
                        const QRectF r = in_banda.map(x.cale).boundingRect();
                        randuri_pictate->push_back({r.top(), r.bottom(), y1 - y0});
                    }
                    aici.push_back(std::move(x));
                };
                std::vector<Comanda> rest =
                    decupeaza_latura(decupeaza_latura(px, 1, -2.0, true), 1, y1 - y0 + 2.0, false);
                // A few elements are filled in slabs of whole rows, apart: the
                // painter's cost grows with a fill's height times its width,
                // which for a slanted sliver grows with its height.
                if (c.size() <= 64) {
                    double lo = std::numeric_limits<double>::infinity(), hi = -lo;
                    for (const Comanda& x : rest)
                        for (int j = 0; j < (x.tip == 'C' ? 3 : x.tip == 'Z' ? 0 : 1); ++j) {
                            lo = std::min(lo, x.v[2 * j + 1]);
                            hi = std::max(hi, x.v[2 * j + 1]);
                        }
                    for (double v = std::floor(lo) + FELIE; v < hi; v += FELIE) {
                        umple(decupeaza_latura(rest, 1, v, false));
                        rest = decupeaza_latura(rest, 1, v, true);
                    }
                }
                umple(rest);
            }
            if (are_culoare(sursa.contur)) {
                // The outline whole: cut, its caps and overlaps would show.
                Strat x;
                x.contur = sursa.contur;
                x.grosime = sursa.grosime;
                x.cale = din_comenzi(c, regula);
                aici.push_back(std::move(x));
            }
            if (aici.size() >= 256) picteaza();
        }
        picteaza();
        p.reset();
        const QImage rgba = banda.convertToFormat(QImage::Format_RGBA8888);
        for (int y = 0; y < rgba.height(); ++y) {
            const uchar* rand = rgba.constScanLine(y);
            filtreaza(rand, sus.empty() ? nullptr : sus.data(), 4 * w, filtrat);
            sus.assign(rand, rand + 4 * static_cast<size_t>(w));
            z.next_in = filtrat.data();
            z.avail_in = static_cast<uInt>(filtrat.size());
            scoate(Z_NO_FLUSH);
        }
        if (progres && !progres(static_cast<double>(b + 1) / n_benzi)) return std::nullopt;
    }
    scoate(Z_FINISH);
    bucata(o, "IEND", {});
    return o;
}

} // namespace export_vector::intern
