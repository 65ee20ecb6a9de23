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

std::optional<Citita> citeste(const QByteArray& octeti) {
    QBuffer buf;
    buf.setData(octeti);
    if (!buf.open(QIODevice::ReadOnly)) return std::nullopt;
    QImageReader r(&buf);
    const QSize s = r.size();
    // Known only before the read.
    const bool e_png = r.format() == "png";
    bool scalata = false;
    if (s.isValid() && !s.isEmpty()) {
        const qint64 pixeli = qint64{s.width()} * s.height();
        const int octeti_pixel =
            std::max(4, (QImage::toPixelFormat(r.imageFormat()).bitsPerPixel() + 7) / 8);
        const qint64 maxim = OCTETI_DECODATI / octeti_pixel;
        if (pixeli > PIXELI_CITITI) throw EroarePoza(prea_mare(s, PIXELI_CITITI));
        // A reader that cannot scale while it reads decodes the whole
        // picture first.
        if (pixeli > maxim && !r.supportsOption(QImageIOHandler::ScaledSize))
            throw EroarePoza(prea_mare(s, maxim));
        if (pixeli > maxim) {
            const double k = std::sqrt(static_cast<double>(maxim) / static_cast<double>(pixeli));
            int w = std::max(1, static_cast<int>(s.width() * k));
            int h = std::max(1, static_cast<int>(s.height() * k));
            // A side kept at one pixel leaves the other what is left.
            if (qint64{w} * h > maxim) {
                if (w == 1)
                    h = static_cast<int>(maxim);
                else
                    w = static_cast<int>(maxim / h);
            }
            r.setScaledSize(QSize(w, h));
            scalata = true;
        }
    }
    Citita c;
    c.imagine = r.read();
    if (c.imagine.isNull()) return std::nullopt;
    c.marime = scalata ? s : c.imagine.size();
    c.dpm = c.imagine.dotsPerMeterX();
    if (scalata && e_png) c.dpm = dpm_png(octeti).value_or(c.dpm);
    return c;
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
