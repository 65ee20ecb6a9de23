// The painted mark at its sizes, the application icon, the ICO file as
// icotool and pngcheck read it, and the splash picture's layout.

#include "ajutor/logo.h"
#include "baza/eroare.h"
#include "comenzi/ajutor.h"
#include "inregistrare.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QTemporaryDir>
#include <QtEndian>
#include <gtest/gtest.h>

namespace {

// Paints into a recording device instead of pixels, so tests can read exact geometry. The result
// keeps the painting order, which the tests rely on when they index it.
std::vector<Trasatura> mark(int m) {
    ajutor::Inregistrare d(QSize(m, m));
    QPainter p(&d);
    logo::_deseneaza(p, m);
    p.end();
    return trasaturi(d.apeluri());
}

// Runs a program; its exit code, with its output in `iesire`.
int ruleaza(const QString& program, const QStringList& arg, QByteArray* iesire = nullptr) {
    QProcess p;
    // Error output is merged in, so a tool's complaint shows up in the failure message.
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(program, arg);
    // A program that is not installed also ends here, and its -1 fails every check for 0.
    if (!p.waitForFinished(60000)) return -1;
    if (iesire) *iesire = p.readAll();
    return p.exitCode();
}

// QImage comparison looks at the format too; a pixmap's image and a loaded PNG may differ there,
// so both sides are converted first.
QImage argb(const QImage& i) {
    return i.convertToFormat(QImage::Format_ARGB32);
}

} // namespace

TEST(Logo, GrosimileSiLaturileUrmeazaMarimea) {
    // Pen widths in painting order (0 where nothing is stroked) and the side
    // of the two node squares: every width is max(floor, units * m / 256).
    const struct {
        // Two forms are covered. Up to 39 there are four primitives with a thick curve, 26 units;
        // from 40 there are thirteen with a curve of 15 units. At 40 the curve is 15 * 40 / 256 =
        // 2.34375, while 6 * 40 / 256 = 0.9375 is raised to its floor of 1.2.
        int m;
        std::vector<double> grosimi;
        double latura;
    } cazuri[] = {
        {16, {0, 1.625, 1.0, 1.0}, 3.25},
        {39, {0, 26 * 39 / 256.0, 1.0, 1.0}, 52 * 39 / 256.0},
        {40, {0, 1.0, 1.0, 0, 0, 2.34375, 1.0, 1.0, 1.2, 1.0, 1.0, 0, 0}, 4.6875},
        {64, {0, 1.0, 1.0, 0, 0, 3.75, 1.25, 1.25, 1.5, 1.0, 1.0, 0, 0}, 7.5},
        {256, {0, 4, 4, 0, 0, 15, 5, 5, 6, 4, 4, 0, 0}, 30},
    };
    for (const auto& c : cazuri) {
        const auto t = mark(c.m);
        // The loop below indexes both lists, so a wrong count has to stop the test.
        ASSERT_EQ(t.size(), c.grosimi.size()) << c.m;
        for (size_t i = 0; i < t.size(); ++i)
            EXPECT_DOUBLE_EQ(t[i].grosime, c.grosimi[i]) << c.m << " #" << i;
        EXPECT_TRUE(t[0].gradient);
        EXPECT_EQ(t[0].cutie, QRectF(0, 0, c.m, c.m));
        int patrate = 0;
        for (const auto& x : t)
            if (x.pensula == logo::PORTOCALIU && x.creion == QColor("#ffffff")) {
                // The box is the bare geometry without the pen, so the white outline does not
                // widen it.
                EXPECT_DOUBLE_EQ(x.cutie.width(), c.latura) << c.m;
                ++patrate;
            }
        EXPECT_EQ(patrate, 2) << c.m;
    }

    // The full form at 256: squares on (54, 168) and (202, 82), the dimension
    // from 54 to 202 at 226, ticks 214-238, arrows 18 long and 16.2 wide.
    const auto t = mark(256);
    // The indices are painting positions: 3 and 4 the dots, 6 and 7 the squares, 8 the dimension
    // line, 9 and 10 its ticks, 11 and 12 its arrows. Reordering the painting breaks these checks.
    EXPECT_EQ(t[6].cutie.center(), QPointF(54, 168));
    EXPECT_EQ(t[7].cutie.center(), QPointF(202, 82));
    EXPECT_EQ(t[8].creion, logo::PORTOCALIU);
    EXPECT_EQ(t[8].cutie, QRectF(QPointF(54, 226), QPointF(202, 226)));
    EXPECT_EQ(t[9].cutie, QRectF(QPointF(54, 214), QPointF(54, 238)));
    EXPECT_EQ(t[10].cutie, QRectF(QPointF(202, 214), QPointF(202, 238)));
    // The arrows lie inside the dimension: one spans 54 to 72, the other 184 to 202.
    EXPECT_DOUBLE_EQ(t[11].cutie.left(), 54);
    EXPECT_DOUBLE_EQ(t[12].cutie.right(), 202);
    for (const auto& sageata : {t[11], t[12]}) {
        EXPECT_DOUBLE_EQ(sageata.cutie.width(), 18);
        EXPECT_NEAR(sageata.cutie.height(), 16.2, 1e-9);
    }
    // The handle dots: radius 9 on the control points.
    EXPECT_EQ(t[3].cutie, QRectF(71, 43, 18, 18));
    EXPECT_EQ(t[4].cutie, QRectF(167, 197, 18, 18));
}

TEST(Logo, PixmapulTransparentInAfaraColturilorSiIcoanaCuNouaMarimi) {
    // 39 and 40 stand on either side of the change of form.
    for (const int m : {16, 39, 40, 64, 256}) {
        const QImage i = logo::pixmap(m).toImage();
        ASSERT_EQ(i.size(), QSize(m, m));
        for (const QPoint c :
             {QPoint(0, 0), QPoint(m - 1, 0), QPoint(0, m - 1), QPoint(m - 1, m - 1)})
            EXPECT_EQ(i.pixelColor(c).alpha(), 0) << m;
        // A point near the middle of the top edge, (8, 2) at size 16, must already be opaque, so
        // only the corners are cut away.
        EXPECT_EQ(i.pixelColor(m / 2, m / 8).alpha(), 255) << m;
        i.save(captura(QStringLiteral("logo_%1.png").arg(m)));
    }
    const QIcon a = logo::icoana(), b = logo::icoana();
    QList<QSize> marimi;
    for (const int m : logo::MARIMI)
        marimi << QSize(m, m);
    EXPECT_EQ(a.availableSizes(), marimi);
    // Different keys show that each call builds a new icon instead of sharing one.
    EXPECT_NE(a.cacheKey(), b.cacheKey());
}

TEST(Logo, FisierulIcoCititDeIcotoolSiPngcheck) {
    const QByteArray ico = logo::_ico();
    // 118 is the 6-byte header plus seven directory entries of 16 bytes; the raw reads below need
    // at least that much.
    ASSERT_GE(ico.size(), 118);
    EXPECT_EQ(ico.left(6), QByteArray::fromHex("000001000700"));
    // The first picture starts right after the directory, and loc then advances by each length, so
    // pictures must follow one another without gaps.
    quint32 loc = 118, total = 118;
    for (int i = 0; i < 7; ++i) {
        const char* e = ico.constData() + 6 + 16 * i;
        const int m = logo::MARIMI_ICO[i];
        // The size field is one byte, so 256 is stored as 0.
        EXPECT_EQ(static_cast<unsigned char>(e[0]), m % 256);
        EXPECT_EQ(static_cast<unsigned char>(e[1]), m % 256);
        EXPECT_EQ(qFromLittleEndian<quint16>(e + 4), 1);
        EXPECT_EQ(qFromLittleEndian<quint16>(e + 6), 32);
        const quint32 lung = qFromLittleEndian<quint32>(e + 8);
        EXPECT_EQ(qFromLittleEndian<quint32>(e + 12), loc) << m;
        EXPECT_EQ(ico.mid(loc, 8), QByteArray::fromHex("89504e470d0a1a0a")) << m;
        loc += lung;
        total += lung;
    }
    // Nothing may follow the last picture.
    EXPECT_EQ(static_cast<quint32>(ico.size()), total);

    // Missing parents are made; old files are replaced.
    QTemporaryDir dir;
    const QString folder = dir.filePath("a/b");
    QDir().mkpath(folder);
    for (const char* n : {"logo.png", "logo.ico"}) {
        QFile f(QDir(folder).filePath(n));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("old");
    }
    EXPECT_EQ(logo::scrie_fisiere(folder), QDir(folder).absolutePath());
    // Here the folder does not exist beforehand, unlike a/b, which already holds old files.
    EXPECT_EQ(logo::scrie_fisiere(dir.filePath("c/d")), QDir(dir.filePath("c/d")).absolutePath());
    QFile f(QDir(folder).filePath("logo.ico"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), ico);
    // The PNG is the 256 form of the same mark.
    EXPECT_EQ(argb(QImage(QDir(folder).filePath("logo.png"))), argb(logo::pixmap(256).toImage()));

    QByteArray lista;
    ASSERT_EQ(ruleaza("icotool", {"-l", f.fileName()}, &lista), 0) << lista.toStdString();
    const QList<QByteArray> linii = lista.trimmed().split('\n');
    ASSERT_EQ(linii.size(), 7) << lista.toStdString();
    for (int i = 0; i < 7; ++i) {
        const QByteArray m = QByteArray::number(logo::MARIMI_ICO[i]);
        EXPECT_TRUE(linii[i].contains("--width=" + m + " --height=" + m)) << linii[i].toStdString();
    }
    const QString scos = dir.filePath("scos");
    QDir().mkpath(scos);
    ASSERT_EQ(ruleaza("icotool", {"-x", "-o", scos, f.fileName()}), 0);
    const QStringList png = QDir(scos).entryList({"*.png"}, QDir::Files, QDir::Name);
    ASSERT_EQ(png.size(), 7);
    for (const QString& n : png) {
        const QImage img(QDir(scos).filePath(n));
        ASSERT_FALSE(img.isNull()) << n.toStdString();
        // The expected picture is chosen by the width of the extracted one, so the order of the
        // file names does not matter.
        EXPECT_EQ(argb(img), argb(logo::pixmap(img.width()).toImage())) << n.toStdString();
        QByteArray o;
        EXPECT_EQ(ruleaza("pngcheck", {"-q", QDir(scos).filePath(n)}, &o), 0) << o.toStdString();
    }
    QByteArray o;
    EXPECT_EQ(ruleaza("pngcheck", {"-q", QDir(folder).filePath("logo.png")}, &o), 0)
        << o.toStdString();

    // A file that cannot be written says why.
    try {
        // This lower-level writer does not create the missing parents, so the write fails and must
        // throw.
        logo::_scrie_ico(dir.filePath("nu/exista/logo.ico"));
        ADD_FAILURE();
    } catch (const Eroare& e) {
        EXPECT_TRUE(e.mesaj().startsWith("The file could not be written: ")) << e.what();
    }
}
