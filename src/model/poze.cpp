#include "model/poze.h"

#include "geometrie/geometrie.h"

#include <QBuffer>
#include <QCryptographicHash>
#include <QHash>
#include <QImageWriter>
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
    QImage img = QImage::fromData(*octeti);
    if (img.isNull()) return std::nullopt;
    std::lock_guard blocare(c.m);
    c.imagini.insert(k, img);
    return img;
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
