// Thumbnails of recent drawings: painted from the drawing's layers, centred
// with a white border, cached by path and repainted when the file changed.

#include "calcul/calcul.h"
#include "comenzi/ajutor.h"
#include "comun/judecatori.h"
#include "comun/varf_alocat.h"
#include "model/model.h"
#include "schimb/export_vector.h"
#include "start/recente.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

model::Document plan(double w, double h) {
    model::Document d;
    d.forme.append(std::make_shared<model::Forma>(
        "D1", model::DREPTUNGHI, "CONTUR",
        model::Campuri{
            {"x", "0"}, {"y", "0"}, {"w", QString::number(w)}, {"h", QString::number(h)}}));
    return d;
}

// The box of the pixels that are not white.
QRect cerneala(const QImage& img) {
    QRect r;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            if (img.pixel(x, y) != qRgb(255, 255, 255)) r |= QRect(x, y, 1, 1);
    return r;
}

model::FormaPtr forma(const char* nume, const QString& tip, model::Campuri c) {
    return std::make_shared<model::Forma>(nume, tip, "CONTUR", std::move(c));
}

// A plate with the usual outlines, outlines wider than the least one, a
// translucent one, and a row of holes smaller than a pixel.
model::Document placa() {
    model::Document d = plan(1000, 500);
    d.forme.first()->campuri.seteaza("r", "40");
    d.forme.append(forma("C1", model::CERC, {{"cx", "200"}, {"cy", "250"}, {"r", "120"}}));
    d.forme.append(
        forma("C2", model::CERC, {{"cx", "500"}, {"cy", "250"}, {"rx", "90"}, {"ry", "40"}}));
    d.forme.append(
        forma("A1", model::ARC,
              {{"cx", "750"}, {"cy", "300"}, {"r", "100"}, {"a1", "300"}, {"a2", "120"}}));
    auto p = forma("P1", model::POLILINIE, {{"x", "600"}, {"y", "40"}});
    p->puncte = {{"0", "0", "0"}, {"300", "0", "0.4"}, {"300", "120", "0"}, {"0", "60", "-0.3"}};
    p->inchisa = true;
    p->grosime = 6.0;
    d.forme.append(p);
    auto l = forma("L1", model::LINIE, {{"x1", "50"}, {"y1", "450"}, {"x2", "950"}, {"y2", "420"}});
    l->culoare = QStringLiteral("#80ff0000");
    l->grosime = 10.0;
    d.forme.append(l);
    auto t = forma("T1", model::TEXT, {{"x", "380"}, {"y", "380"}, {"h", "40"}});
    t->text = QStringLiteral("Plan 42");
    d.forme.append(t);
    d.forme.append(forma("G1", model::CERC,
                         {{"cx", "60"}, {"cy", "60"}, {"r", "1"}, {"nx", "60"}, {"px", "6"}}));
    return d;
}

// The layers painted the long way, through the stroker, as the thumbnail places them.
QImage pictata_intreg(const model::Document& d) {
    const export_vector::Straturi st = export_vector::straturi(d);
    const QRectF r = export_vector::cutie(st);
    const double k = std::min(224 / r.width(), 144 / r.height());
    QImage img(recente::MINIATURA, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::white);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setWorldTransform(QTransform(k, 0, 0, -k, (240 - r.width() * k) / 2 - r.left() * k,
                                   (160 + r.height() * k) / 2 + r.top() * k));
    export_vector::_deseneaza(p, st, 1.2 / k);
    return img;
}

class Miniaturi : public ::testing::Test {
protected:
    SetariTemporare setari;
    QTemporaryDir dir;

    QString scrie(const QString& nume, const model::Document& d) {
        const QString c = dir.filePath(nume);
        model::scrie_fisier(d, c);
        return c;
    }
    static void vechi(const QString& cale, int secunde) {
        QFile f(cale);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        ASSERT_TRUE(f.setFileTime(QDateTime::currentDateTime().addSecs(-secunde),
                                  QFileDevice::FileModificationTime));
    }
};

} // namespace

TEST_F(Miniaturi, TheDrawingIsCentredWithAWhiteBorder) {
    struct Caz {
        double w, h;
        QRect cerneala; // within a pixel of antialiasing
    } cazuri[] = {
        // k = 0.224 px/mm (the box grows by the 0.1 mm stroke): 224 x 112 px.
        {999.9, 499.9, QRect(8, 24, 224, 112)},
        {100, 1e-9, QRect(8, 79, 224, 2)},
    };
    for (const Caz& c : cazuri) {
        const std::optional<QImage> img = recente::deseneaza(plan(c.w, c.h));
        ASSERT_TRUE(img);
        EXPECT_EQ(img->size(), recente::MINIATURA);
        const QRect r = cerneala(*img);
        EXPECT_NEAR(r.left(), c.cerneala.left(), 1) << c.w;
        EXPECT_NEAR(r.right(), c.cerneala.right(), 1) << c.w;
        EXPECT_NEAR(r.top(), c.cerneala.top(), 1) << c.w;
        EXPECT_NEAR(r.bottom(), c.cerneala.bottom(), 1) << c.w;
    }
    // Nothing visible: no picture at all.
    model::Document gol = plan(10, 10);
    gol.layere.first().vizibil = false;
    EXPECT_FALSE(recente::deseneaza(gol));
}

TEST_F(Miniaturi, PaintedSmallItLooksLikeThePaintingThroughTheStroker) {
    const model::Document d = placa();
    const std::optional<QImage> mic = recente::deseneaza(d);
    ASSERT_TRUE(mic);
    const QImage a = mic->convertToFormat(QImage::Format_RGB32);
    const QImage b = pictata_intreg(d).convertToFormat(QImage::Format_RGB32);
    EXPECT_TRUE(judecatori::aceeasi_cerneala(a, b));
    // Pixel by pixel, not only where the ink lies: a stroke a pixel off or a
    // pixel thinner shows here.
    double suma = 0;
    int departe = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QRgb u = a.pixel(x, y), v = b.pixel(x, y);
            const int dif = std::max({std::abs(qRed(u) - qRed(v)), std::abs(qGreen(u) - qGreen(v)),
                                      std::abs(qBlue(u) - qBlue(v))});
            suma += dif;
            departe += dif > 64;
        }
    const int n = a.width() * a.height();
    EXPECT_LT(suma / n, 1.5);
    EXPECT_LT(departe, 50);
}

TEST_F(Miniaturi, TheCacheIsKeptWhileFresh) {
    const QString c = scrie("Plan.QUILV", plan(100, 50));
    const QString m = recente::_cale_miniatura(c);
    EXPECT_TRUE(m.startsWith(QDir(recente::_folder()).path()));
    EXPECT_EQ(QFileInfo(m).fileName().size(), 24);
    // Another letter case of the path shares the picture.
    EXPECT_EQ(recente::_cale_miniatura(dir.filePath("plan.quilv")), m);
    // Painted from the file when there is none; a capital suffix counts.
    ASSERT_TRUE(recente::miniatura(c));
    ASSERT_TRUE(QFile::exists(m));
    // A cache file that changed within a second before the drawing stays in use.
    QImage rosu(recente::MINIATURA, QImage::Format_RGB32);
    rosu.fill(Qt::red);
    rosu.save(m);
    vechi(m, 0);
    EXPECT_EQ(recente::miniatura(c)->pixel(0, 0), qRgb(255, 0, 0));
    // One older than that is painted anew.
    vechi(m, 5);
    EXPECT_EQ(recente::miniatura(c)->pixel(0, 0), qRgb(255, 255, 255));
    // A cache file that is no image counts as missing.
    QFile f(m);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("nu");
    f.close();
    EXPECT_TRUE(recente::miniatura(c));
}

TEST_F(Miniaturi, OnlyDrawingFilesArePaintedAnew) {
    const QString dxf = dir.filePath("a.dxf");
    QFile(dxf).open(QIODevice::WriteOnly);
    EXPECT_FALSE(recente::miniatura(dxf));
    // Its picture from the Open stays while fresh.
    const model::Document d = plan(10, 10);
    recente::adauga(dxf, &d);
    EXPECT_TRUE(recente::miniatura(dxf));
    vechi(recente::_cale_miniatura(dxf), 5);
    EXPECT_FALSE(recente::miniatura(dxf));
    // A damaged drawing gives none, and no error.
    const QString rau = dir.filePath("rau.quilv");
    QFile r(rau);
    r.open(QIODevice::WriteOnly);
    r.write("{\"forme\": [");
    r.close();
    EXPECT_FALSE(recente::miniatura(rau));
}

// A drawing open in the window is painted from its shapes' kept copies, on
// a thread of its own while it is edited: the picture of the drawing as it
// was when the copies were taken, whatever changes after.
TEST_F(Miniaturi, FromItsKeptCopiesTheDrawingIsPaintedAsItWas) {
    model::Document d = placa();
    auto calc = std::make_shared<const calcul::Calcul>(d);
    const std::optional<QImage> inainte = recente::deseneaza(d, calc.get());
    ASSERT_TRUE(inainte);
    const recente::SursaPtr s = recente::sursa(d, calc);
    d.forme.first()->campuri.seteaza("w", "300");
    d.forme[1]->culoare = QStringLiteral("#00ff00");
    d.forme.removeAt(2);
    d.layere.first().vizibil = false;
    const std::optional<QImage> din_copii = recente::deseneaza(*s);
    ASSERT_TRUE(din_copii);
    EXPECT_EQ(*din_copii, *inainte);
    // The changes above show once the drawing is taken again.
    d.layere.first().vizibil = true;
    const auto calc2 = std::make_shared<const calcul::Calcul>(d);
    EXPECT_NE(*recente::deseneaza(*recente::sursa(d, calc2)), *inainte);
    // Nothing visible: no picture, as from the drawing itself.
    d.layere.first().vizibil = false;
    EXPECT_FALSE(recente::deseneaza(*recente::sursa(d, calc2)));
}

// What the thumbnail of a large drawing holds, beside its peers: a copy of
// the drawing, and every shape's painter layers at once.
TEST_F(Miniaturi, ALargeDrawingIsPaintedWithoutACopyOfItsShapesOrAllTheirPaths) {
    if (!varf_alocat::masurabil) GTEST_SKIP() << "the allocator reports nothing here";
    model::Document d;
    constexpr int N = 40000;
    for (int i = 0; i < N; ++i)
        d.forme.append(std::make_shared<model::Forma>(
            QStringLiteral("D%1").arg(i), model::DREPTUNGHI, "CONTUR",
            model::Campuri{{"x", QString::number(i % 200 * 3)},
                           {"y", QString::number(i / 200 * 3)},
                           {"w", "1.5"},
                           {"h", "1.5"}}));
    auto calc = std::make_shared<const calcul::Calcul>(d);
    for (const model::FormaPtr& f : d.forme)
        f->instantaneu(); // the pass's stamps hold them in the window
    recente::SursaPtr s;
    const size_t sursa = varf_alocat::peste([&] { s = recente::sursa(d, calc); });
    std::optional<model::Document> copie;
    const size_t cu_copie = varf_alocat::peste([&] { copie.emplace(d.copie(false)); });
    copie.reset();
    EXPECT_LT(sursa * 8, cu_copie) << sursa << " bytes against a copy's " << cu_copie;

    std::optional<QImage> img;
    const size_t pictat = varf_alocat::peste([&] { img = recente::deseneaza(*s); });
    ASSERT_TRUE(img);
    const size_t toate = varf_alocat::peste([&] { (void)export_vector::straturi(d, calc.get()); });
    EXPECT_LT(pictat * 4, toate) << pictat << " bytes against all the layers' " << toate;
    EXPECT_EQ(*img, *recente::deseneaza(d, calc.get()));
}
