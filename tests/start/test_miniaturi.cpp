// Thumbnails of recent drawings: painted from the drawing's layers, centred
// with a white border, cached by path and repainted when the file changed.

#include "comenzi/ajutor.h"
#include "model/model.h"
#include "start/recente.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QImage>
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
