// Pictures traced into shapes: the work picture and its scale, transparency,
// the colour classes, hostile pictures and records, and painted pictures
// traced back to their shapes, colours and place.

#include "vectorizare_ajutor.h"

#include "comun/png_mare.h"

#include <QPainterPath>
#include <QSet>
#include <QtEndian>
#include <gtest/gtest.h>
#include <random>

using namespace vectorizare;
using namespace vectorizare_ajutor;

namespace {

std::string eroare(const model::ImagineFundal& im, double netezire = 0.4) {
    try {
        forme_din_imagine(im, 2, netezire);
    } catch (const Eroare& e) {
        return e.mesaj().toStdString();
    }
    return "(no error)";
}

Pixeli pixeli(int w, int h, std::array<float, 3> c) {
    Pixeli p;
    p.w = w;
    p.h = h;
    for (int i = 0; i < w * h; ++i)
        p.rgb.insert(p.rgb.end(), c.begin(), c.end());
    return p;
}

void pune(Pixeli& p, int i, std::array<float, 3> c) {
    std::copy(c.begin(), c.end(), p.rgb.begin() + 3 * i);
}

std::vector<float> centru(const Clase& c, int j) {
    return {c.centre[3 * j], c.centre[3 * j + 1], c.centre[3 * j + 2]};
}

// A bitmap header that declares 100000 x 100000 pixels, and no pixels.
QByteArray bmp_urias() {
    QByteArray b(54, '\0');
    b[0] = 'B';
    b[1] = 'M';
    const auto pune32 = [&](int poz, uint32_t v) { qToLittleEndian<uint32_t>(v, b.data() + poz); };
    pune32(2, 54 + 16);
    pune32(10, 54);
    pune32(14, 40);
    pune32(18, 100000);
    pune32(22, 100000);
    b[26] = 1;
    b[28] = 24;
    return b + QByteArray(16, '\x7f');
}

} // namespace

TEST(Vectorizare, ImagineaDeLucru) {
    const struct {
        int w, h;
        QSize lucru;
        double scara;
    } cazuri[] = {
        {1400, 700, {1400, 700}, 1.0},         {1350, 20, {1350, 20}, 1.0},
        {30, 1450, {30, 1450}, 1.0},           {1451, 20, {1400, 19}, 1400.0 / 1451},
        {20, 1349, {20, 1400}, 1400.0 / 1349}, {100, 50, {1400, 700}, 14.0},
    };
    for (const auto& c : cazuri) {
        QImage img(c.w, c.h, QImage::Format_RGB32);
        img.fill(Qt::red);
        const Pixeli p = _pixeli(inregistrare(img));
        EXPECT_EQ(QSize(p.w, p.h), c.lucru) << c.w << " x " << c.h;
        EXPECT_EQ(p.scara, c.scara) << c.w << " x " << c.h;
        EXPECT_EQ(p.rgb.size(), size_t(3) * p.w * p.h);
    }
    // Every format of the Place Background Image chooser that Qt can write.
    QImage rosu(1400, 10, QImage::Format_RGB32);
    rosu.fill(QColor(200, 0, 0));
    for (const char* format : {"PNG", "JPEG", "BMP", "WEBP", "TIFF"}) {
        QByteArray b;
        QBuffer buf(&b);
        buf.open(QIODevice::WriteOnly);
        ASSERT_TRUE(rosu.save(&buf, format)) << format;
        const Pixeli p = _pixeli(inregistrare(b));
        EXPECT_EQ(QSize(p.w, p.h), QSize(1400, 10)) << format;
        EXPECT_NEAR(p.rgb[0], 200, 8) << format;
    }
    // Laid over white: transparent is white, half-transparent black grey.
    QImage t(1400, 2, QImage::Format_ARGB32);
    t.fill(QColor(0, 0, 0, 0));
    t.setPixelColor(1, 0, QColor(0, 0, 0, 128));
    t.setPixelColor(2, 0, QColor(10, 200, 30, 255));
    const Pixeli p = _pixeli(inregistrare(t));
    const float asteptat[9] = {255, 255, 255, 127, 127, 127, 10, 200, 30};
    for (int i = 0; i < 9; ++i)
        EXPECT_NEAR(p.rgb[i], asteptat[i], 1e-4) << i;
}

TEST(Vectorizare, ClaseleDeCulori) {
    // One colour: the second class is a duplicate of it; every pixel is class 0.
    const Clase u = _kmeans(pixeli(200, 200, {30, 60, 90}), 2);
    EXPECT_EQ(centru(u, 0), (std::vector<float>{30, 60, 90}));
    EXPECT_EQ(centru(u, 1), (std::vector<float>{30, 60, 90}));
    EXPECT_TRUE(std::all_of(u.et.begin(), u.et.end(), [](int32_t e) { return e == 0; }));

    // Colours 40 apart share no class from the bins; the farthest sample
    // brings the second one.
    Pixeli doua = pixeli(300, 200, {100, 100, 100});
    for (int i = 0; i < 300 * 200; i += 3)
        pune(doua, i, {140, 100, 100});
    const Clase d = _kmeans(doua, 2);
    EXPECT_EQ(centru(d, 0), (std::vector<float>{100, 100, 100}));
    EXPECT_EQ(centru(d, 1), (std::vector<float>{140, 100, 100}));
    for (int i = 0; i < 300 * 200; ++i)
        ASSERT_EQ(d.et[i], i % 3 == 0 ? 1 : 0);

    // Under 30000 pixels every pixel is sampled: one odd pixel gets a class.
    Pixeli unul = pixeli(150, 100, {255, 255, 255});
    pune(unul, 777, {0, 0, 0});
    const Clase o = _kmeans(unul, 2);
    EXPECT_EQ(centru(o, 1), (std::vector<float>{0, 0, 0}));
    EXPECT_EQ(std::count(o.et.begin(), o.et.end(), 1), 1);

    // The same picture gives the same classes, to the bit.
    Pixeli zgomot = pixeli(400, 300, {0, 0, 0});
    std::mt19937 g(3);
    for (float& c : zgomot.rgb)
        c = static_cast<float>(g() % 256);
    const Clase a = _kmeans(zgomot, 7), b = _kmeans(zgomot, 7);
    EXPECT_EQ(a.centre, b.centre);
    EXPECT_EQ(a.et, b.et);
}

TEST(Vectorizare, ImaginiSiInregistrariOstile) {
    const QImage bun = pictura(100, 80, [](QPainter& p) { p.drawRect(20, 20, 40, 30); });
    const auto cu = [&](const char* cheie, const model::Json& v, const char* cheie2 = nullptr,
                        const model::Json& v2 = {}) {
        model::ImagineFundal im = inregistrare(bun);
        im.membri[cheie] = v;
        if (cheie2) im.membri[cheie2] = v2;
        return im;
    };
    const auto fara = [&](const char* cheie) {
        model::ImagineFundal im = inregistrare(bun);
        im.membri.erase(cheie);
        return im;
    };
    model::ImagineFundal fara_date = inregistrare(bun);
    fara_date.date.reset();
    model::ImagineFundal base64 = inregistrare(bun);
    base64.date = "iVBORw0KGgo*AAAA";

    const std::string necitibil = "the image cannot be read";
    const std::string lipsa = "The picture record has no valid \"{}\" number.";
    const auto lipsa_ = [&](const char* c) {
        std::string s = lipsa;
        return s.replace(s.find("{}"), 2, c);
    };
    const std::string marimi = "The picture's width and proportions must be positive numbers.";
    const std::string stricat = "The picture record is damaged: its size is not a finite number.";
    const struct {
        const char* caz;
        model::ImagineFundal im;
        std::string mesaj;
    } cazuri[] = {
        {"bad base64", base64, "the picture data is not valid base64"},
        {"bytes that are no picture", inregistrare(QByteArray("GIF89a, or so it says")), necitibil},
        // Called what it is, though Qt's own reader gives it no size.
        {"a huge declared size", inregistrare(bmp_urias()),
         "the picture is too large: 100000 x 100000 pixels; at most 268 million pixels can be "
         "read."},
        {"no data", fara_date, "The picture record holds no image data."},
        {"no x", fara("x"), lipsa_("x")},
        {"y not a number", cu("y", "12"), lipsa_("y")},
        {"no w", fara("w"), lipsa_("w")},
        {"w zero", cu("w", 0), marimi},
        {"w negative", cu("w", -5), marimi},
        {"raport zero", cu("raport", 0), marimi},
        {"raport not a number", cu("raport", "wide"), marimi},
        // A mend: a size past every number said so, not "No contour was found".
        {"w x raport overflows", cu("w", 1e300, "raport", 1e10), stricat},
        {"x + w overflows", cu("w", 1e308, "x", 1.7e308), stricat},
    };
    for (const auto& c : cazuri)
        EXPECT_EQ(eroare(c.im), c.mesaj) << c.caz;
    EXPECT_EQ(eroare(inregistrare(bun), std::nan("")),
              "The smoothing and the speck size must be numbers of at least 0.");
    // A record without "raport" is fine: the picture's proportions hold.
    EXPECT_EQ(eroare(fara("raport")), "(no error)");
}

// A strip of 1 x 100000 pixels, white with a black band over rows 30000 to
// 60000, keeps one work pixel across: the band is traced where it lies,
// with or without the record's proportions.
TEST(Vectorizare, AStripOnePixelWideIsTraced) {
    QImage lunga(1, 100000, QImage::Format_RGB32);
    lunga.fill(Qt::white);
    for (int r = 30000; r < 60000; ++r)
        lunga.setPixel(0, r, qRgb(0, 0, 0));
    // 0.01 mm per pixel: 1000 mm long, from y = 20 up to y = 1020.
    for (const bool cu_raport : {true, false}) {
        SCOPED_TRACE(cu_raport);
        const model::ImagineFundal im = inregistrare(png(lunga), 10, 20, 0.01, {}, cu_raport);
        const QList<model::FormaPtr> forme = forme_din_imagine(im, 2, 0.4, 0, "Trasat");
        ASSERT_EQ(forme.size(), 1);
        EXPECT_EQ(forme[0]->umplere, "#000000");
        const geos::Anvelopa c = cutie(forme);
        // The top row is at the top: rows 30000 ... 60000 are 420 ... 720 mm
        // below the top edge at 1020.
        EXPECT_NEAR(c.ymax, 1020 - 300, 2);
        EXPECT_NEAR(c.ymin, 1020 - 600, 2);
        EXPECT_GE(c.xmin, 10 - 1e-9);
        EXPECT_LE(c.xmax, 10.01 + 1e-9);
    }
}

TEST(Vectorizare, FormeNegrePeAlb) {
    // 1400 x 1000 px laid on 140 x 100 mm at (10, 20): 0.1 mm per pixel.
    const QImage img = pictura(1400, 1000, [](QPainter& p) {
        p.drawRect(100, 100, 300, 200);
        p.drawEllipse(QPoint(900, 300), 180, 180);
        p.drawPolygon(QPolygon({QPoint(200, 900), QPoint(600, 500), QPoint(700, 900)}));
        QPainterPath inel;
        inel.addEllipse(QPoint(1100, 750), 200, 200);
        inel.addRect(1030, 680, 140, 140);
        p.drawPath(inel);
    });
    long negre = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            negre += img.pixelColor(x, y) == Qt::black;
    const model::ImagineFundal im = inregistrare(img);

    const QList<model::FormaPtr> forme = forme_din_imagine(im, 2, 0.4, 20, "Trasat");
    ASSERT_EQ(forme.size(), 4);
    double a = 0;
    for (const model::FormaPtr& f : forme) {
        EXPECT_EQ(f->umplere, "#000000");
        EXPECT_EQ(f->culoare, std::nullopt);
        EXPECT_EQ(f->layer, "Trasat");
        EXPECT_TRUE(f->nume.isEmpty());
        a += arie(*f);
    }
    EXPECT_NEAR(a, negre * 0.01, negre * 0.01 * 0.01);
    // The ring keeps its square hole.
    EXPECT_EQ(std::count_if(forme.begin(), forme.end(),
                            [](const model::FormaPtr& f) { return f->inele.size() == 1; }),
              1);
    // Laid over the record's rectangle, the top row at the top: the shapes
    // span columns 100 ... 1300 and rows 100 ... 950.
    const geos::Anvelopa c = cutie(forme);
    EXPECT_NEAR(c.xmin, 20, 0.2);
    EXPECT_NEAR(c.xmax, 140, 0.2);
    EXPECT_NEAR(c.ymax, 110, 0.2);
    EXPECT_NEAR(c.ymin, 25, 0.2);

    // Unfilled, the same shapes.
    const QList<model::FormaPtr> goale = forme_din_imagine(im, 2, 0.4, 20, "Trasat", false);
    ASSERT_EQ(goale.size(), forme.size());
    for (qsizetype i = 0; i < goale.size(); ++i) {
        EXPECT_EQ(goale[i]->umplere, std::nullopt);
        EXPECT_EQ(goale[i]->puncte, forme[i]->puncte);
    }
}

TEST(Vectorizare, NumarulDeCulori) {
    // White around red, green and blue patches of falling size.
    const QImage img = pictura(1400, 1000, [](QPainter& p) {
        p.fillRect(100, 100, 500, 500, QColor(220, 20, 20));
        p.fillRect(700, 100, 400, 400, QColor(20, 200, 20));
        p.fillRect(700, 600, 200, 200, QColor(20, 20, 220));
    });
    const model::ImagineFundal im = inregistrare(img);
    const auto umpleri = [&](double culori) {
        QStringList u;
        for (const model::FormaPtr& f : forme_din_imagine(im, culori))
            if (!u.contains(*f->umplere)) u << *f->umplere;
        return u;
    };
    EXPECT_EQ(umpleri(1).size(), 1);
    // Three classes: blue joins the nearer of red and green.
    const QStringList trei = umpleri(3.9);
    ASSERT_EQ(trei.size(), 2);
    EXPECT_EQ(trei[0], "#dc1414");
    EXPECT_EQ(umpleri(100), QStringList({"#dc1414", "#14c814", "#1414dc"}));
}

TEST(Vectorizare, FundalCadruSiTransparenta) {
    // A dark frame makes black the background: the white inside comes out,
    // with the black disc in it as a hole.
    const QImage cadru = pictura(1400, 1000, [](QPainter& p) {
        p.fillRect(0, 0, 1400, 1000, Qt::black);
        p.fillRect(60, 60, 1280, 880, Qt::white);
        p.drawEllipse(QPoint(700, 500), 200, 200);
    });
    const QList<model::FormaPtr> f = forme_din_imagine(inregistrare(cadru));
    ASSERT_EQ(f.size(), 1);
    EXPECT_EQ(f[0]->umplere, "#ffffff");
    EXPECT_EQ(f[0]->inele.size(), 1);

    // One colour: nothing to trace.
    QImage plin(700, 500, QImage::Format_RGB32);
    plin.fill(QColor(90, 120, 30));
    EXPECT_TRUE(forme_din_imagine(inregistrare(plin), 5).isEmpty());

    // A transparent ground reads as white.
    const QImage transparent = pictura(
        1400, 1000, [](QPainter& p) { p.drawRect(300, 300, 400, 200); }, Qt::transparent);
    const QList<model::FormaPtr> t = forme_din_imagine(inregistrare(transparent));
    ASSERT_EQ(t.size(), 1);
    EXPECT_EQ(t[0]->umplere, "#000000");
    EXPECT_NEAR(arie(*t[0]), 400 * 200 * 0.01, 400 * 200 * 0.01 * 0.01);

    // Without "raport", the height follows the work picture: 140 x 100 mm.
    model::ImagineFundal sus =
        inregistrare(png(pictura(1400, 1000, [](QPainter& p) { p.drawRect(100, 0, 200, 100); })),
                     10, 20, 140, {}, false);
    const geos::Anvelopa c = cutie(forme_din_imagine(sus));
    EXPECT_NEAR(c.ymax, 120, 0.1);
    // With it, the record's height: 140 x 50 mm.
    sus.membri["raport"] = 0.5;
    EXPECT_NEAR(cutie(forme_din_imagine(sus)).ymax, 90, 0.1);
}

TEST(Vectorizare, PeteleLaScaraImaginii) {
    // The speck size is in pixels of the picture as stored. 700 x 500 px are
    // traced at twice their size: a 3 x 3 speck is under 20 px², 7 x 7 above.
    const QImage mica = pictura(700, 500, [](QPainter& p) {
        p.drawRect(100, 100, 3, 3);
        p.drawRect(300, 300, 7, 7);
    });
    const QList<model::FormaPtr> m = forme_din_imagine(inregistrare(mica));
    ASSERT_EQ(m.size(), 1);
    EXPECT_GT(cutie(m).xmin, 10 + 300 * 0.2 - 0.2);
    // 2800 x 2000 px at half their size: an 8 x 8 speck, 64 px², stays.
    const QImage mare = pictura(2800, 2000, [](QPainter& p) { p.drawRect(1000, 1000, 8, 8); });
    EXPECT_EQ(forme_din_imagine(inregistrare(mare)).size(), 1);
}

// The tracing tells how far it is and stops when told to: the shares rise
// to 1, a stop at any report raises Oprita, and being watched changes no
// shape.
TEST(Vectorizare, ProgresulSiOprirea) {
    const QImage img = pictura(700, 500, [](QPainter& p) {
        for (int i = 0; i < 12; ++i)
            p.drawEllipse(QPoint(40 + 55 * i, 250), 20, 30 + 10 * i);
    });
    const model::ImagineFundal im = inregistrare(img);
    const QList<model::FormaPtr> simplu = forme_din_imagine(im, 3);
    ASSERT_FALSE(simplu.isEmpty());

    std::vector<double> parti;
    const QList<model::FormaPtr> urmarit =
        forme_din_imagine(im, 3, 0.4, 20, "CONTUR", true, [&](double f) {
            parti.push_back(f);
            return true;
        });
    ASSERT_EQ(urmarit.size(), simplu.size());
    for (qsizetype i = 0; i < simplu.size(); ++i)
        EXPECT_EQ(urmarit[i]->to_dict(), simplu[i]->to_dict()) << i;
    ASSERT_GT(parti.size(), 10u);
    EXPECT_EQ(parti.front(), 0.0);
    EXPECT_EQ(parti.back(), 1.0);
    EXPECT_TRUE(std::is_sorted(parti.begin(), parti.end()));

    for (const size_t la : {size_t{0}, parti.size() / 2, parti.size() - 1}) {
        size_t n = 0;
        EXPECT_THROW(
            forme_din_imagine(im, 3, 0.4, 20, "CONTUR", true, [&](double) { return n++ < la; }),
            Oprita)
            << la;
        EXPECT_EQ(n, la + 1);
    }
}

// A picture over the memory budget (6000 x 6000 RGB, 144 MB decoded) was
// "the image cannot be read". Read scaled down, it is traced at its work
// size with the settings in its stored pixels: its black square comes
// out over the middle of the record.
TEST(Vectorizare, OPozaPesteBugetSeVectorizeaza) {
    const model::ImagineFundal im = inregistrare(comun::png_mare(6000, 6000), 0, 0, 600, 1.0);
    const Pixeli px = _pixeli(im);
    EXPECT_EQ(px.w, PIXELI_LUCRU);
    EXPECT_EQ(px.h, PIXELI_LUCRU);
    EXPECT_EQ(px.w0, 6000);
    EXPECT_EQ(px.h0, 6000);
    EXPECT_DOUBLE_EQ(px.scara, PIXELI_LUCRU / 6000.0);
    const QList<model::FormaPtr> forme = forme_din_imagine(im);
    ASSERT_EQ(forme.size(), 1);
    const geos::Anvelopa c = cutie(forme);
    EXPECT_NEAR(c.xmin, 150, 0.5);
    EXPECT_NEAR(c.xmax, 450, 0.5);
    EXPECT_NEAR(c.ymin, 150, 0.5);
    EXPECT_NEAR(c.ymax, 450, 0.5);
}
