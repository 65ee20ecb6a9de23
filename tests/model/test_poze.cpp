#include "comun/png_mare.h"
#include "model/poze.h"

#include <QBuffer>
#include <QImageReader>
#include <QImageWriter>
#include <QPainter>
#include <QRegularExpression>
#include <QtEndian>
#include <gtest/gtest.h>
#include <thread>

using namespace model;

namespace {
QByteArray png_mic(QRgb culoare) {
    QImage img(2, 1, QImage::Format_ARGB32);
    img.fill(culoare);
    return poze::png(img);
}

// The headers of a 24-bit BMP without its pixels.
QByteArray bmp_antet(int w, int h) {
    QByteArray b(54, '\0');
    b[0] = 'B';
    b[1] = 'M';
    qToLittleEndian<quint32>(54, b.data() + 10);
    qToLittleEndian<quint32>(40, b.data() + 14);
    qToLittleEndian<qint32>(w, b.data() + 18);
    qToLittleEndian<qint32>(h, b.data() + 22);
    qToLittleEndian<quint16>(1, b.data() + 26);
    qToLittleEndian<quint16>(24, b.data() + 28);
    return b;
}

ValoriEvaluate dreptunghi(double x, double y, double w, double h) {
    return {{"x", x}, {"y", y}, {"w", w}, {"h", h}, {"r", 0}};
}

QPointF pe(const QTransform& t, double u, double v) {
    return t.map(QPointF(u, v));
}
} // namespace

TEST(Poze, PuneDupaContinut) {
    Document d;
    QByteArray a = png_mic(qRgb(255, 0, 0));
    ASSERT_FALSE(a.isEmpty());
    QString k = poze::pune(d, a);
    EXPECT_TRUE(QRegularExpression("^[0-9a-f]{16}$").match(k).hasMatch());
    EXPECT_EQ(k, poze::cheie(a));
    EXPECT_EQ(d.poze.valoare(k), a.toBase64());
    d.poze.seteaza(k, "pastrat");
    EXPECT_EQ(poze::pune(d, a), k);
    EXPECT_EQ(d.poze.size(), 1);
    EXPECT_EQ(d.poze.valoare(k), "pastrat");
    EXPECT_EQ(poze::cheie(""), "da39a3ee5e6b4b0d");
    EXPECT_TRUE(poze::png(QImage()).isEmpty());
}

TEST(Poze, DecodareaOSinguraData) {
    Document d;
    QString k = poze::pune(d, png_mic(qRgb(0, 255, 0)));
    EXPECT_FALSE(poze::qimage(d, "lipsa00000000000"));
    auto img = poze::qimage(d, k);
    ASSERT_TRUE(img);
    EXPECT_EQ(img->size(), QSize(2, 1));
    EXPECT_EQ(img->pixel(0, 0), qRgb(0, 255, 0));
    // Cached by key: another document without the picture still gets it.
    EXPECT_TRUE(poze::qimage(Document(), k));

    Document rau;
    rau.poze.seteaza("0000000000000001", QByteArray("nu e o poza").toBase64());
    rau.poze.seteaza("0000000000000002", "%%% nu e base64");
    EXPECT_FALSE(poze::qimage(rau, "0000000000000001"));
    EXPECT_FALSE(poze::qimage(rau, "0000000000000001"));
    EXPECT_FALSE(poze::qimage(rau, "0000000000000002"));
    // Nothing was cached for a failure: the bytes can still become a picture.
    rau.poze.seteaza("0000000000000001", png_mic(qRgb(1, 2, 3)).toBase64());
    EXPECT_TRUE(poze::qimage(rau, "0000000000000001"));
}

TEST(Poze, CacheDinMaiMulteFire) {
    Document d;
    QList<QString> chei;
    for (int i = 0; i < 16; ++i)
        chei.append(poze::pune(d, png_mic(qRgb(i, 0, 0))));
    std::vector<std::thread> fire;
    std::atomic<int> bune{0};
    for (int t = 0; t < 4; ++t)
        fire.emplace_back([&] {
            for (const QString& k : chei)
                if (auto img = poze::qimage(d, k); img && !img->isNull()) ++bune;
        });
    for (auto& f : fire)
        f.join();
    EXPECT_EQ(bune, 64);
}

TEST(Poze, Matrice) {
    Forma f("D1", "dreptunghi");
    f.imagine = "k";
    auto v = dreptunghi(10, 20, 4, 2);
    const double L = 10, R = 14, B = 20, T = 22;
    struct Caz {
        int rot;
        bool ogl;
        QPointF colt; // where the picture's top-left corner lands
        QPointF u1;   // where (1, 0) lands
    };
    const Caz cazuri[] = {
        {0, false, {L, T}, {R, T}},  {0, true, {R, T}, {L, T}},  {1, false, {L, B}, {L, T}},
        {1, true, {L, T}, {L, B}},   {2, false, {R, B}, {L, B}}, {2, true, {L, B}, {R, B}},
        {3, false, {R, T}, {R, B}},  {3, true, {R, B}, {R, T}},  {5, false, {L, B}, {L, T}},
        {-1, false, {R, T}, {R, B}},
    };
    for (const Caz& c : cazuri) {
        f.img_rot = c.rot;
        f.img_ogl = c.ogl;
        QTransform t = poze::matrice(f, v);
        EXPECT_EQ(pe(t, 0, 0), c.colt) << c.rot << c.ogl;
        EXPECT_EQ(pe(t, 1, 0), c.u1) << c.rot << c.ogl;
        EXPECT_EQ(pe(t, 0.5, 0.5), QPointF(12, 21)) << c.rot << c.ogl;
    }
    f.img_rot = 0;
    f.img_ogl = false;
    QTransform t = poze::matrice(f, v);
    EXPECT_EQ(pe(t, 1, 1), QPointF(14, 20));
    f.img_rot = 1;
    t = poze::matrice(f, v);
    EXPECT_EQ(pe(t, 0, 1), QPointF(14, 20));
    EXPECT_EQ(poze::matrice(f, v, 5, -1).map(QPointF(0, 0)), QPointF(15, 19));
    EXPECT_EQ(poze::matrice(f, dreptunghi(14, 20, -4, 2)), poze::matrice(f, v));
}

TEST(Poze, Orienteaza) {
    struct Caz {
        int rot;
        bool ogl;
        bool oglindita;
        int sfert;
        int rot_dupa;
        bool ogl_dupa;
    };
    const Caz cazuri[] = {
        {2, false, false, 3, 1, false}, {1, false, true, 0, 3, true},
        {3, true, true, 0, 1, false},   {0, false, true, 1, 1, true},
        {7, false, false, 0, 3, false}, {-5, true, false, 1, 0, true},
    };
    for (const Caz& c : cazuri) {
        Forma f("D1", "dreptunghi");
        f.img_rot = c.rot;
        f.img_ogl = c.ogl;
        poze::orienteaza(f, c.oglindita, c.sfert);
        EXPECT_EQ(f.img_rot, c.rot_dupa) << c.rot << c.oglindita << c.sfert;
        EXPECT_EQ(f.img_ogl, c.ogl_dupa) << c.rot << c.oglindita << c.sfert;
    }
}

// 6000 x 6000 RGB pixels take 144 MB decoded, over Qt's 128 MB, and were no
// picture at all. Read scaled down to the budget, the picture keeps its
// proportions and stands for its stored size and resolution; one past what
// can be read is refused with how large it may be, before any pixel is
// decoded.
TEST(Poze, OPozaPesteBugetSeCitesteMicsorata) {
    const int implicit = QImage(1, 1, QImage::Format_RGB32).dotsPerMeterX();
    for (const int dpm : {11811, 0}) {
        const std::optional<poze::Citita> c = poze::citeste(comun::png_mare(6000, 6000, dpm));
        ASSERT_TRUE(c) << dpm;
        EXPECT_EQ(c->marime, QSize(6000, 6000));
        EXPECT_EQ(c->dpm, dpm ? dpm : implicit);
        const QImage& i = c->imagine;
        EXPECT_LE(qint64{i.bytesPerLine()} * i.height(), poze::OCTETI_DECODATI);
        EXPECT_GT(qint64{i.width()} * i.height(), poze::OCTETI_DECODATI / 4 * 99 / 100);
        EXPECT_EQ(i.width(), i.height());
        EXPECT_EQ(qGray(i.pixel(i.width() / 2, i.height() / 2)), 0);
        EXPECT_EQ(qGray(i.pixel(10, i.height() / 2)), 255);
    }
    // Within the budget: the picture as stored.
    const std::optional<poze::Citita> mica = poze::citeste(comun::png_mare(300, 200, 5000));
    ASSERT_TRUE(mica);
    EXPECT_EQ(mica->imagine.size(), QSize(300, 200));
    EXPECT_EQ(mica->marime, QSize(300, 200));
    EXPECT_EQ(mica->dpm, 5000);

    struct Caz {
        QByteArray octeti;
        const char* mesaj;
    };
    const Caz refuzate[] = {
        {comun::png_mare(20000, 20000, 0, false),
         "the picture is too large: 20000 x 20000 pixels; at most 268 million pixels can be read."},
    };
    for (const Caz& c : refuzate) {
        try {
            (void)poze::citeste(c.octeti);
            ADD_FAILURE() << c.mesaj;
        } catch (const poze::EroarePoza& e) {
            EXPECT_EQ(e.mesaj().toStdString(), c.mesaj);
        }
    }
    EXPECT_FALSE(poze::citeste("not a picture"));
    // Drawn from the store: too large is none, as for bytes that are no picture.
    Document d;
    const QString k = poze::pune(d, refuzate[0].octeti);
    EXPECT_FALSE(poze::qimage(d, k));
}

// Every format Qt reads here, with a picture over the budget: it comes in
// brought down to the budget, standing for its stored size, or is refused as
// too large; never "no picture". Qt scales while it reads only 32-bit
// pixels: grey, indexed and 1-bit pictures and the formats read whole came
// back as no picture, and a BMP past Qt's own size gave no size at all.
TEST(Poze, OPozaPreaMareInOriceFormatEsteMicsorataSauRefuzata) {
    const auto umple = [](QImage i) {
        // Dark left half, light right half.
        QPainter p(&i);
        p.fillRect(0, 0, i.width() / 2, i.height(), Qt::black);
        p.fillRect(i.width() / 2, 0, i.width() - i.width() / 2, i.height(), Qt::white);
        return i;
    };
    const QImage gri = umple(QImage(6000, 6000, QImage::Format_Grayscale8));
    struct Caz {
        QByteArray format;
        QImage imagine;
    };
    std::vector<Caz> cazuri;
    const QList<QByteArray> citite = QImageReader::supportedImageFormats();
    for (const QByteArray& f : QImageWriter::supportedImageFormats())
        if (citite.contains(f)) cazuri.push_back({f, gri});
    for (const QImage::Format x : {QImage::Format_Indexed8, QImage::Format_Mono})
        cazuri.push_back({"png", gri.convertToFormat(x)});
    ASSERT_GT(cazuri.size(), 8u);
    int incercate = 0;
    for (const Caz& c : cazuri) {
        SCOPED_TRACE(c.format.toStdString() + " " + std::to_string(c.imagine.format()));
        QByteArray b;
        QBuffer buf(&b);
        buf.open(QIODevice::WriteOnly);
        if (!QImageWriter(&buf, c.format).write(c.imagine)) continue;
        // A format that cannot hold this size (icons) is not the case.
        QBuffer citire(&b);
        citire.open(QIODevice::ReadOnly);
        QImageReader cititor(&citire);
        QSize s = cititor.size();
        if (!s.isValid()) s = cititor.read().size();
        if (s != c.imagine.size()) continue;
        ++incercate;
        try {
            const std::optional<poze::Citita> r = poze::citeste(b);
            ASSERT_TRUE(r) << "no picture";
            EXPECT_EQ(r->marime, QSize(6000, 6000));
            const QImage& i = r->imagine;
            EXPECT_LE(qint64{i.width()} * i.height() * 4, poze::OCTETI_DECODATI);
            EXPECT_NEAR(double(i.width()) / i.height(), 1.0, 0.01);
            EXPECT_LT(qGray(i.pixel(i.width() / 4, i.height() / 2)), 64);
            EXPECT_GT(qGray(i.pixel(i.width() * 3 / 4, i.height() / 2)), 192);
        } catch (const poze::EroarePoza& e) {
            EXPECT_TRUE(e.mesaj().startsWith("the picture is too large"))
                << e.mesaj().toStdString();
        }
    }
    EXPECT_GT(incercate, 8);
    // Grey, indexed and 1-bit PNGs whose whole decoding passes Qt's own
    // 128 MB: brought down too.
    const struct { int w, tip, biti; } canale[] = {{12000, 0, 8}, {12000, 3, 8}, {16000, 0, 1}};
    for (const auto& c : canale) {
        SCOPED_TRACE(std::to_string(c.tip) + "/" + std::to_string(c.biti));
        const std::optional<poze::Citita> r =
            poze::citeste(comun::png_mare_canal(c.w, c.w, c.tip, c.biti));
        ASSERT_TRUE(r) << "no picture";
        EXPECT_EQ(r->marime, QSize(c.w, c.w));
        const QImage& i = r->imagine;
        EXPECT_LE(qint64{i.width()} * i.height() * 4, poze::OCTETI_DECODATI);
        EXPECT_LT(qGray(i.pixel(i.width() / 4, i.height() / 2)), 64);
        EXPECT_GT(qGray(i.pixel(i.width() * 3 / 4, i.height() / 2)), 192);
    }
    // Past what can be read, told by the header before any decoding.
    for (const QByteArray& b : {bmp_antet(20000, 20000), comun::png_mare(20000, 20000, 0, false)}) {
        try {
            (void)poze::citeste(b);
            ADD_FAILURE() << "read";
        } catch (const poze::EroarePoza& e) {
            EXPECT_EQ(e.mesaj(), "the picture is too large: 20000 x 20000 pixels; at most 268 "
                                 "million pixels can be read.");
        }
    }
}

// A BMP whose pixel rows end past the end of its file is refused as damaged,
// whether its rows start past the end or stop short of their last ones;
// whole, or with only its last row's padding left out, it reads.
TEST(Poze, ABmpCutShortIsRefusedAsDamaged) {
    QImage img(3, 40, QImage::Format_RGB888);
    img.fill(Qt::darkGreen);
    QByteArray bmp;
    {
        QBuffer buf(&bmp);
        buf.open(QIODevice::WriteOnly);
        ASSERT_TRUE(QImageWriter(&buf, "bmp").write(img));
    }
    const quint32 start = qFromLittleEndian<quint32>(bmp.constData() + 10);
    ASSERT_EQ(bmp.size(), start + 40 * 12); // 9 bytes a row, padded to 12
    QByteArray departe = bmp;
    qToLittleEndian<quint32>(static_cast<quint32>(bmp.size() + 1000), departe.data() + 10);
    for (const QByteArray& b : {departe, bmp.left(bmp.size() / 2), bmp.left(start + 10)}) {
        SCOPED_TRACE(b.size());
        try {
            (void)poze::citeste(b);
            ADD_FAILURE() << "read";
        } catch (const poze::EroarePoza& e) {
            EXPECT_EQ(e.mesaj(),
                      "the picture file is damaged: its pixels end past the end of the file.");
        }
    }
    for (const QByteArray& b : {bmp, bmp.left(bmp.size() - 3)}) {
        SCOPED_TRACE(b.size());
        const std::optional<poze::Citita> r = poze::citeste(b);
        ASSERT_TRUE(r);
        EXPECT_EQ(r->marime, QSize(3, 40));
    }
}
