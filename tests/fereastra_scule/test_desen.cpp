// The side view of each kind of tool at its preferred size, probed where the
// drawing puts the shank, the body and the diameter's dimension line.

#include "ajutor_scule.h"

#include <QCoreApplication>
#include <QDir>
#include <QImage>

using scule::Scula;

namespace {

QString dosar() {
    const QString d = QCoreApplication::applicationDirPath() + QStringLiteral("/desen");
    QDir().mkpath(d);
    return d;
}

bool gri(QColor c) {
    return c.alpha() > 200 && std::abs(c.red() - c.blue()) < 25 && c.red() > 120;
}
bool albastru(QColor c) {
    return c.alpha() > 200 && c.blue() > c.red() + 40;
}
bool portocaliu(QColor c) {
    return c.alpha() > 200 && c.red() > c.blue() + 60;
}
// The dark dimension line crosses column x near row y (antialiased over two rows).
bool linie_cota(const QImage& img, int x, double y) {
    for (int r = int(y) - 1; r <= int(y) + 1; ++r) {
        const QColor c = img.pixelColor(x, r);
        if (c.alpha() > 90 && c.red() < 110 && c.green() < 110) return true;
    }
    return false;
}

TEST(DesenScula, EachKindAtItsPreferredSize) {
    fereastra_scule::DesenScula w;
    w.resize(w.sizeHint());
    EXPECT_EQ(w.size(), QSize(210, 250));
    // Nothing shown: nothing painted, not even a background.
    EXPECT_EQ(pictura(w), [] {
        QImage g(210, 250, QImage::Format_ARGB32);
        g.fill(Qt::transparent);
        return g;
    }());

    struct Caz {
        const char* tip;
        double d, unghi;
        QPoint coada, corp;
        double y_c;
    };
    // Flat 6 mm: k = 11.54, shank from 14 to 83.2, body to 194, dimension at 216.
    // V-bit 12 mm 90°: cutting length 19.2, k = 6.25, shank 14..89, point at 209.
    const Caz cazuri[] = {
        {"cilindrica", 6, 90, {105, 50}, {90, 150}, 216},
        {"v", 12, 90, {105, 50}, {105, 120}, 216},
        {"sferica", 6, 90, {105, 50}, {90, 150}, 216},
        {"burghiu", 5, 90, {105, 40}, {95, 140}, 216},
    };
    for (const Caz& c : cazuri) {
        SCOPED_TRACE(c.tip);
        auto s = std::make_shared<Scula>();
        s->tip = QString::fromLatin1(c.tip);
        s->diametru = c.d;
        s->unghi = c.unghi;
        w.arata(s);
        const QImage img = pictura(w);
        img.save(dosar() + "/scula_" + c.tip + ".png");
        EXPECT_TRUE(gri(img.pixelColor(c.coada))) << img.pixelColor(c.coada).name().toStdString();
        const QColor corp = img.pixelColor(c.corp);
        EXPECT_TRUE(s->tip == "burghiu" ? portocaliu(corp) : albastru(corp))
            << corp.name().toStdString();
        EXPECT_TRUE(linie_cota(img, 105, c.y_c));
        // Below the texts the widget stays empty.
        EXPECT_EQ(img.pixelColor(105, 248).alpha(), 0);
    }
}

TEST(DesenScula, AFormToolIsDrawnFromItsProfile) {
    fereastra_scule::DesenScula w;
    w.resize(210, 250);
    auto s = std::make_shared<Scula>();
    s->tip = QStringLiteral("forma");
    s->pune_profil({{0, 0}, {3, 0}, {9, 6}, {9, 12}});
    w.arata(s);
    QImage img = pictura(w);
    img.save(dosar() + "/scula_forma.png");
    // k = 130 / 18: the shank spans x 49.1..140.9 and y 14..71.8, the cutting
    // part x 30..160 down to 158.4, the dimension line at 180.4.
    EXPECT_TRUE(gri(img.pixelColor(60, 40)));
    EXPECT_TRUE(albastru(img.pixelColor(80, 115)));
    EXPECT_TRUE(albastru(img.pixelColor(150, 80)));
    EXPECT_EQ(img.pixelColor(35, 150).alpha(), 0); // outside the concave flank
    EXPECT_TRUE(linie_cota(img, 95, 180.44));
    // The height dimension runs at x = 178 from 71.8 to 158.4.
    EXPECT_TRUE(img.pixelColor(178, 115).alpha() > 90 || img.pixelColor(177, 115).alpha() > 90);
    // The preview follows edits of the shared record.
    s->pune_profil({{0, 0}, {2, 25}});
    const QImage dupa = pictura(w);
    EXPECT_NE(dupa, img);

    // A profile on the axis has no scale: nothing is painted.
    s->profil = {{0, 0}, {0, 10}};
    QImage gol(210, 250, QImage::Format_ARGB32);
    gol.fill(Qt::transparent);
    EXPECT_EQ(pictura(w), gol);
}

} // namespace
