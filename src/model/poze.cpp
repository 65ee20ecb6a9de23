#include "model/poze.h"

#include "geometrie/geometrie.h"
#include "limbi/limbi.h"

#include <QBuffer>
#include <QCryptographicHash>
#include <QHash>
#include <QImageReader>
#include <QImageWriter>
#include <QtEndian>
#include <algorithm>
#include <cmath>
#include <mutex>
#include <vector>

namespace poze {

namespace {
int sfert4(int64_t r) {
    return static_cast<int>(((r % 4) + 4) % 4);
}

// Decoded pictures by key for the whole run: keys are digests of the bytes,
// so an entry is right for every document. The CAM worker reads it too.
struct Cache {
    std::mutex m;
    QHash<QString, QImage> imagini;
};
Cache& cache() {
    static Cache c;
    return c;
}

// The across resolution of a PNG's "pHYs" chunk, in dots per metre, as Qt
// takes it unscaled: its scaled read scales it with the pixels.
std::optional<int> dpm_png(const QByteArray& b) {
    const auto* d = reinterpret_cast<const uchar*>(b.constData());
    for (qsizetype i = 8; i + 12 <= b.size();) {
        const quint32 n = qFromBigEndian<quint32>(d + i);
        const QByteArrayView tip(b.constData() + i + 4, 4);
        if (tip == "IDAT" || n > static_cast<quint32>(b.size() - i - 12)) break;
        if (tip == "pHYs" && n == 9) {
            const quint32 x = qFromBigEndian<quint32>(d + i + 8);
            if (d[i + 16] != 1 || x == 0 || x > static_cast<quint32>(INT32_MAX)) break;
            return static_cast<int>(x);
        }
        i += 12 + static_cast<qsizetype>(n);
    }
    return std::nullopt;
}

QString prea_mare(QSize s, qint64 maxim) {
    return limbi::tr("the picture is too large: {w} x {h} pixels; at most {n} million pixels "
                     "can be read.",
                     {{QStringLiteral("w"), s.width()},
                      {QStringLiteral("h"), s.height()},
                      {QStringLiteral("n"), static_cast<long long>(maxim / 1000000)}});
}

// The size a BMP's header gives, whatever Qt makes of it.
std::optional<QSize> marime_bmp(const QByteArray& b) {
    if (b.size() < 26 || !b.startsWith("BM")) return std::nullopt;
    const auto* d = reinterpret_cast<const uchar*>(b.constData());
    const quint32 antet = qFromLittleEndian<quint32>(d + 14);
    if (antet == 12)
        return QSize(qFromLittleEndian<quint16>(d + 18), qFromLittleEndian<quint16>(d + 20));
    if (antet < 40) return std::nullopt;
    const qint64 w = qFromLittleEndian<qint32>(d + 18), h = qFromLittleEndian<qint32>(d + 22);
    if (w <= 0 || h == 0 || h == INT32_MIN) return std::nullopt;
    return QSize(static_cast<int>(w), static_cast<int>(std::abs(h)));
}

// A BMP whose pixel rows, as its header places and sizes them, end past the
// end of the file: Qt reads what it finds and makes up the rest. Compressed
// rows have no size to check but their start.
bool bmp_taiat(const QByteArray& b) {
    if (b.size() < 26 || !b.startsWith("BM")) return false;
    const auto* d = reinterpret_cast<const uchar*>(b.constData());
    const qint64 start = qFromLittleEndian<quint32>(d + 10);
    const quint32 antet = qFromLittleEndian<quint32>(d + 14);
    if (start >= b.size()) return true;
    qint64 w = 0, h = 0, biti = 0, compresie = 0;
    if (antet == 12) {
        w = qFromLittleEndian<quint16>(d + 18);
        h = qFromLittleEndian<quint16>(d + 20);
        biti = qFromLittleEndian<quint16>(d + 24);
    } else if (antet >= 40 && b.size() >= 34) {
        w = qFromLittleEndian<qint32>(d + 18);
        h = std::abs(qint64{qFromLittleEndian<qint32>(d + 22)});
        biti = qFromLittleEndian<quint16>(d + 28);
        compresie = qFromLittleEndian<quint32>(d + 30);
    } else {
        return false;
    }
    // Plain rows (BI_RGB, BI_BITFIELDS, BI_ALPHABITFIELDS) have a size.
    if ((compresie != 0 && compresie != 3 && compresie != 6) || w <= 0 || h <= 0 || biti <= 0)
        return false;
    const qint64 rand = (w * biti + 31) / 32 * 4;
    // The last row's padding left out is no loss of pixels.
    const qint64 sfarsit = start + rand * (h - 1) + (w * biti + 7) / 8;
    return sfarsit > b.size();
}

// Qt brings a picture down while it reads only where its reader writes
// 32-bit pixels (PNG in colour, JPEG): other formats are decoded whole first,
// and refused past the allocation limit.
bool se_micsoreaza_la_citire(const QImageReader& r, QImage::Format nativ) {
    if (!r.supportsOption(QImageIOHandler::ScaledSize)) return false;
    return nativ == QImage::Format_RGB32 || nativ == QImage::Format_ARGB32 ||
           nativ == QImage::Format_ARGB32_Premultiplied;
}

// `s` brought to at most `maxim` pixels, keeping its proportions.
QSize marime_in_buget(QSize s, qint64 maxim) {
    const double k = std::sqrt(static_cast<double>(maxim) / (double(s.width()) * s.height()));
    int w = std::max(1, static_cast<int>(s.width() * k));
    int h = std::max(1, static_cast<int>(s.height() * k));
    // A side kept at one pixel leaves the other what is left.
    if (qint64{w} * h > maxim) {
        if (w == 1)
            h = static_cast<int>(maxim);
        else
            w = static_cast<int>(maxim / h);
    }
    return QSize(w, h);
}

// The picture brought to at most `maxim` pixels: each pixel the mean of a
// block of f x f, premultiplied, the picture converted a tile at a time so
// that nothing of its size is made again.
QImage micsoreaza(const QImage& src, qint64 maxim) {
    const int W = src.width(), H = src.height();
    int f = std::max(2, static_cast<int>(std::ceil(std::sqrt(double(W) * H / double(maxim)))));
    while (qint64{(W + f - 1) / f} * ((H + f - 1) / f) > maxim)
        ++f;
    const int w = (W + f - 1) / f, h = (H + f - 1) / f;
    const bool alfa = src.hasAlphaChannel();
    QImage out(w, h, alfa ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32);
    if (out.isNull()) return out;
    // Tiles of f rows and whole blocks across, about 4 M pixels each.
    const int blocuri = std::max(1, static_cast<int>((qint64{4} << 20) / (qint64{f} * f)));
    std::vector<quint64> suma(4 * static_cast<size_t>(std::min(w, blocuri)));
    for (int by = 0; by < h; ++by) {
        const int y0 = by * f, rh = std::min(f, H - y0);
        for (int bx0 = 0; bx0 < w; bx0 += blocuri) {
            const int nb = std::min(blocuri, w - bx0);
            const int x0 = bx0 * f, cw = std::min(nb * f, W - x0);
            const QImage t =
                src.copy(x0, y0, cw, rh).convertToFormat(QImage::Format_ARGB32_Premultiplied);
            std::fill(suma.begin(), suma.end(), 0);
            for (int y = 0; y < rh; ++y) {
                const QRgb* l = reinterpret_cast<const QRgb*>(t.constScanLine(y));
                for (int x = 0; x < cw; ++x) {
                    quint64* u = &suma[4 * static_cast<size_t>(x / f)];
                    u[0] += qRed(l[x]);
                    u[1] += qGreen(l[x]);
                    u[2] += qBlue(l[x]);
                    u[3] += qAlpha(l[x]);
                }
            }
            QRgb* o = reinterpret_cast<QRgb*>(out.scanLine(by)) + bx0;
            for (int i = 0; i < nb; ++i) {
                const quint64 n = quint64(std::min(f, cw - i * f)) * rh;
                const quint64* u = &suma[4 * static_cast<size_t>(i)];
                const auto m = [&](int k) { return static_cast<int>((u[k] + n / 2) / n); };
                o[i] = qRgba(m(0), m(1), m(2), alfa ? m(3) : 255);
            }
        }
    }
    return out;
}

} // namespace

QString cheie(const QByteArray& octeti) {
    return QString::fromLatin1(
        QCryptographicHash::hash(octeti, QCryptographicHash::Sha1).toHex().left(16));
}

QString pune(model::Document& doc, const QByteArray& octeti) {
    QString k = cheie(octeti);
    if (!doc.poze.contine(k)) doc.poze.seteaza(k, octeti.toBase64());
    return k;
}

namespace {

// The picture last read ahead, by the size and key of its bytes.
struct CititaInainte {
    std::mutex m;
    qsizetype marime = -1;
    QString cheie;
    std::optional<Citita> citita;
};
CititaInainte& inainte() {
    static CititaInainte c;
    return c;
}

std::optional<Citita> _citeste(const QByteArray& octeti);

} // namespace

std::optional<Citita> citeste(const QByteArray& octeti) {
    CititaInainte& c = inainte();
    bool poate = false;
    {
        std::lock_guard blocare(c.m);
        poate = c.citita && c.marime == octeti.size();
    }
    // The digest only for bytes of the size read ahead: the others decode.
    if (poate) {
        const QString k = cheie(octeti);
        std::lock_guard blocare(c.m);
        if (c.citita && c.marime == octeti.size() && c.cheie == k) return c.citita;
    }
    return _citeste(octeti);
}

void citeste_inainte(const QByteArray& octeti) {
    std::optional<Citita> r = _citeste(octeti);
    const QString k = cheie(octeti);
    CititaInainte& c = inainte();
    std::lock_guard blocare(c.m);
    c.marime = octeti.size();
    c.cheie = k;
    c.citita = std::move(r);
}

namespace {

std::optional<Citita> _citeste(const QByteArray& octeti) {
    // Qt's allocation limit (one for the whole process) would refuse the
    // whole decoding of a picture that the checks below let through: some of
    // its readers count four bytes a pixel whatever they decode to. Set
    // once, before any reader here runs; the checks below bound the memory.
    static std::once_flag limita;
    std::call_once(limita, [] {
        QImageReader::setAllocationLimit(static_cast<int>(((PIXELI_CITITI * 4) >> 20) + 16));
    });
    QBuffer buf;
    buf.setData(octeti);
    if (!buf.open(QIODevice::ReadOnly)) return std::nullopt;
    QImageReader r(&buf);
    QSize s = r.size();
    // Qt's BMP reader refuses the header of a picture it would not hold,
    // and the size with it: the size is read here, to be called too large.
    if (!s.isValid()) s = marime_bmp(octeti).value_or(s);
    // Known only before the read.
    const bool e_png = r.format() == "png";
    const QImage::Format nativ = r.imageFormat();
    const int biti = nativ == QImage::Format_Invalid
                         ? 32
                         : std::max(1, int{QImage::toPixelFormat(nativ).bitsPerPixel()});
    const qint64 maxim = OCTETI_DECODATI / std::max(4, (biti + 7) / 8);
    bool scalata = false, de_micsorat = false;
    if (s.isValid() && !s.isEmpty()) {
        const qint64 pixeli = qint64{s.width()} * s.height();
        if (pixeli > PIXELI_CITITI) throw EroarePoza(prea_mare(s, PIXELI_CITITI));
        if (pixeli > maxim && se_micsoreaza_la_citire(r, nativ)) {
            r.setScaledSize(marime_in_buget(s, maxim));
            scalata = true;
        } else if (pixeli > maxim) {
            // Decoded whole in its own format, then brought down here: the
            // whole picture must fit in memory as it is stored.
            const qint64 nativi = (pixeli * biti + 7) / 8;
            if (nativi > OCTETI_NATIVI) throw EroarePoza(prea_mare(s, OCTETI_NATIVI * 8 / biti));
            de_micsorat = true;
        }
    }
    if (bmp_taiat(octeti))
        throw EroarePoza(limbi::tr("the picture file is damaged: its pixels end past the end of "
                                   "the file."));
    Citita c;
    c.imagine = r.read();
    if (c.imagine.isNull()) return std::nullopt;
    c.marime = scalata ? s : c.imagine.size();
    c.dpm = c.imagine.dotsPerMeterX();
    if (scalata && e_png) c.dpm = dpm_png(octeti).value_or(c.dpm);
    // A reader that gives no size in advance is judged on what it read.
    const qint64 citit = qint64{c.imagine.width()} * c.imagine.height();
    if (!scalata && citit > PIXELI_CITITI)
        throw EroarePoza(prea_mare(c.imagine.size(), PIXELI_CITITI));
    // `marime` and `dpm` keep the stored picture's size and resolution.
    if (de_micsorat || (!scalata && citit > maxim)) c.imagine = micsoreaza(c.imagine, maxim);
    if (c.imagine.isNull()) return std::nullopt;
    return c;
}

} // namespace

void refuza_dupa_antet(QIODevice& fisier) {
    const QByteArray inceput = fisier.peek(qint64{1} << 16);
    QBuffer buf;
    buf.setData(inceput);
    if (!buf.open(QIODevice::ReadOnly)) return;
    QImageReader r(&buf);
    QSize s = r.size();
    if (!s.isValid()) s = marime_bmp(inceput).value_or(s);
    if (s.isValid() && qint64{s.width()} * s.height() > PIXELI_CITITI)
        throw EroarePoza(prea_mare(s, PIXELI_CITITI));
}

QByteArray png(const QImage& imagine) {
    QByteArray r;
    QBuffer buf(&r);
    buf.open(QIODevice::WriteOnly);
    QImageWriter w(&buf, "PNG");
    if (imagine.isNull() || !w.write(imagine)) return {};
    return r;
}

std::optional<QImage> qimage(const model::Document& doc, const QString& k) {
    Cache& c = cache();
    {
        std::lock_guard blocare(c.m);
        auto it = c.imagini.constFind(k);
        if (it != c.imagini.cend()) return *it;
    }
    const QByteArray* text = doc.poze.gaseste(k);
    if (!text) return std::nullopt;
    auto octeti = QByteArray::fromBase64Encoding(*text, QByteArray::AbortOnBase64DecodingErrors);
    if (!octeti) return std::nullopt;
    std::optional<Citita> citita;
    try {
        citita = citeste(*octeti);
    } catch (const EroarePoza&) {
        return std::nullopt;
    }
    if (!citita) return std::nullopt;
    std::lock_guard blocare(c.m);
    c.imagini.insert(k, citita->imagine);
    return citita->imagine;
}

QTransform matrice(const model::Forma& f, const ValoriEvaluate& val, double dx, double dy) {
    const auto n = geometrie::dreptunghi_norm(val);
    const double mx = n.x + n.w / 2 + dx;
    const double my = n.y + n.h / 2 + dy;
    const int r = sfert4(f.img_rot);
    const double w0 = r % 2 ? n.h : n.w;
    const double h0 = r % 2 ? n.w : n.h;
    static constexpr double COS[] = {1, 0, -1, 0};
    static constexpr double SIN[] = {0, 1, 0, -1};
    const double c = COS[r], s = SIN[r];
    const double sx = f.img_ogl ? -1.0 : 1.0;
    const double m11 = c * sx * w0, m12 = s * sx * w0, m21 = s * h0, m22 = -c * h0;
    return QTransform(m11, m12, m21, m22, mx - m11 / 2 - m21 / 2, my - m12 / 2 - m22 / 2);
}

void orienteaza(model::Forma& f, bool oglindita, int sfert) {
    if (oglindita) {
        f.img_rot = sfert4(int64_t{sfert} - f.img_rot);
        f.img_ogl = !f.img_ogl;
    } else {
        f.img_rot = sfert4(int64_t{f.img_rot} + sfert);
    }
}

} // namespace poze
