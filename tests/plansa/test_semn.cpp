// The snap marker, painted as the paint pipeline will paint it: glyph and
// label at the snapped point's widget position. Each kind's picture is
// saved beside the test program (semne_prindere/) to be looked at.

#include "ajutor.h"

#include <QDir>
#include <QFontMetrics>
#include <QImage>
#include <QPainter>

using namespace ajutor;
using plansa::Prins;

namespace {

const QColor NEGRU(0, 0, 0);

// In the build tree, wherever the test is run from.
QString poza(const QString& nume) {
    const QString dir = QCoreApplication::applicationDirPath() + "/semne_prindere";
    QDir().mkpath(dir);
    return dir + "/" + nume + ".png";
}

class Semn : public PlansaTest {
public:
    Semn() {
        p->z = 1;
        p->tx = 0;
        p->ty = 200; // the drawing point (100, 100) lies at widget (100, 100)
    }

    QImage pictat(const QString& fel, std::optional<plansa::Legatura> leg = std::nullopt) {
        p->_prins = Prins{100, 100, fel, std::move(leg)};
        QImage img(220, 160, QImage::Format_RGB32);
        img.fill(NEGRU);
        QPainter pictor(&img);
        p->_semn_prindere(pictor);
        pictor.end();
        return img;
    }

    // The label box: the light rectangle whose top-left corner is (110, 108).
    QRect eticheta(const QImage& img) const {
        int x = 110, y = 108;
        while (x < img.width() && QColor(img.pixel(x, y + 1)).lightness() > 150)
            ++x;
        while (y < img.height() && QColor(img.pixel(111, y)).lightness() > 150)
            ++y;
        return QRect(QPoint(110, 108), QPoint(x - 1, y - 1));
    }

    static int latime(const QString& text) {
        QFont f;
        f.setPointSize(8);
        return QFontMetrics(f).horizontalAdvance(text) + 8;
    }
};

bool e_turcoaz(const QImage& img, int x, int y) {
    const QColor c(img.pixel(x, y));
    return c.green() > 60 && c.red() < 60 && std::abs(c.green() - c.blue()) < 40;
}

} // namespace

TEST_F(Semn, FiecareFelSiPoza) {
    // Points on each glyph's outline, and a point inside each that stays dark.
    struct Caz {
        const char* fel;
        std::vector<QPoint> pe;
        QPoint inauntru;
        const char* eticheta;
    };
    const Caz cazuri[] = {
        {"nod", {{95, 100}, {105, 100}, {100, 95}, {100, 105}}, {100, 100}, "node"},
        {"mijloc", {{100, 94}, {100, 105}}, {100, 101}, "midpoint"},
        {"centru", {{95, 100}, {108, 100}, {100, 92}}, {97, 97}, "center"},
        {"quadrant", {{100, 94}, {106, 100}, {100, 106}}, {100, 100}, "quadrant"},
        {"intersectie", {{95, 95}, {105, 95}, {100, 100}}, {100, 96}, "intersection"},
        {"perpendicular", {{95, 105}, {100, 95}}, {97, 100}, "perpendicular"},
        {"tangent", {{96, 102}, {93, 96}, {107, 96}}, {100, 101}, "tangent"},
        {"pe_obiect", {{95, 95}, {95, 105}, {100, 100}}, {100, 97}, "on object"},
        {"necunoscut", {{95, 95}, {100, 100}}, {100, 97}, "necunoscut"},
    };
    // All of them side by side, three times larger, for a look at once.
    QImage foaie(5 * 120 * 3, 2 * 60 * 3, QImage::Format_RGB32);
    foaie.fill(NEGRU);
    QPainter f(&foaie);
    int i = 0;
    for (const Caz& c : cazuri) {
        const QImage img = pictat(c.fel);
        img.save(poza(c.fel));
        f.drawImage(QRect((i % 5) * 360, (i / 5) * 180, 360, 180), img, QRect(80, 80, 120, 60));
        ++i;
        for (const QPoint& q : c.pe)
            EXPECT_TRUE(e_turcoaz(img, q.x(), q.y())) << c.fel << " " << q.x() << "," << q.y();
        EXPECT_EQ(QColor(img.pixel(c.inauntru)), NEGRU) << c.fel;
        const QRect r = eticheta(img);
        EXPECT_EQ(r.topLeft(), QPoint(110, 108)) << c.fel;
        EXPECT_EQ(r.width(), latime(c.eticheta)) << c.fel;
        EXPECT_EQ(QColor(img.pixel(109, 107)), NEGRU) << c.fel;
    }
    f.end();
    foaie.save(poza("toate"));
}

TEST_F(Semn, NotaDeLegatura) {
    const plansa::Legatura leg{"R1.st", "R1.jos"};
    const std::tuple<bool, const char*, bool, const char*> cazuri[] = {
        {true, "dreptunghi", true, "node - links"},
        {true, "selectie", true, "node"},
        {false, "dreptunghi", true, "node"},
        {true, "dreptunghi", false, "node"},
    };
    for (const auto& [leaga, unealta, cu_legatura, text] : cazuri) {
        p->leaga = leaga;
        p->unealta = unealta;
        const QImage img = pictat("nod", cu_legatura ? std::optional(leg) : std::nullopt);
        EXPECT_EQ(eticheta(img).width(), latime(text)) << text << " " << unealta;
    }
    p->leaga = true;
    p->unealta = "linie";
    pictat("nod", leg).save(poza("nod_legat"));
}

TEST_F(Semn, UrmeazaVederea) {
    const QImage inainte = pictat("nod");
    p->tx = 30;
    p->ty = 240;
    p->_prins = Prins{100, 100, "nod", std::nullopt};
    QImage img(220, 160, QImage::Format_RGB32);
    img.fill(NEGRU);
    QPainter pictor(&img);
    p->_semn_prindere(pictor);
    pictor.end();
    EXPECT_TRUE(e_turcoaz(img, 125, 140)); // the square's left side, 30 right and 40 down
    EXPECT_FALSE(e_turcoaz(img, 95, 100));
    EXPECT_TRUE(e_turcoaz(inainte, 95, 100));
}
