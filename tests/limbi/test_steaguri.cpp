/*
 * Checks the drawn flags pixel by pixel: colours at chosen points, no gaps between stripes, a
 * faint outline, cut corners, and the results for unknown codes and empty sizes. Most tests go
 * through imagine, which renders one flag at a given size into a fixed pixel format. The icon test
 * compares the stored sizes with the same rendering, and the star outline is checked directly as
 * geometry.
 */
#include "limbi/limbi.h"

#include <QColor>
#include <QIcon>
#include <QImage>
#include <QPixmap>
#include <QPolygonF>
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <gtest/gtest.h>

namespace {

// The codes that have a design of their own. A new one also needs a row in the colour table below,
// where the counts are compared, and it then joins the opacity test as well.
const QStringList CU_DESEN = {"ro", "en", "de", "es", "pt", "it", "fr", "pl", "cs",
                              "hu", "nl", "sr", "vi", "tr", "el", "he", "zh"};

// One common format lets whole images be compared with == and gives colours that are not
// multiplied by alpha.
QImage imagine(const QString& cod, int w, int h) {
    return limbi::steag(cod, w, h).toImage().convertToFormat(QImage::Format_ARGB32);
}

// Alpha counts too, so a partly covered edge pixel fails even when its hue is right.
bool aproape(QColor a, QColor b) {
    return std::abs(a.red() - b.red()) <= 3 && std::abs(a.green() - b.green()) <= 3 &&
           std::abs(a.blue() - b.blue()) <= 3 && std::abs(a.alpha() - b.alpha()) <= 3;
}

struct Punct {
    // Both stay below 1, so that the pixel computed from them lies inside the image.
    double fx, fy; // fractions of the width and height
    const char* culoare;
    bool detaliu = false; // only at the large size, where the feature spans whole pixels
};

TEST(Steag, ColoursAtTheirPlaces) {
    // r turns a fraction of the height into one of the width, which holds because every size used
    // is 3:2. For example 0.5 * k * r at 96 wide is 3.56, half of a 7.11 px stripe. The tr row
    // uses r as well.
    const double k = 1.0 / 9, r = 1.0 / 1.5; // el: fractions of h, as fractions of w
    const std::vector<std::pair<const char*, std::vector<Punct>>> tabel = {
        {"ro", {{1. / 6, .5, "#002b7f"}, {.5, .5, "#fcd116"}, {5. / 6, .5, "#ce1126"}}},
        {"fr", {{1. / 6, .5, "#0055a4"}, {.5, .5, "#ffffff"}, {5. / 6, .5, "#ef4135"}}},
        {"it", {{1. / 6, .5, "#009246"}, {.5, .5, "#ffffff"}, {5. / 6, .5, "#ce2b37"}}},
        {"de", {{.5, 1. / 6, "#000000"}, {.5, .5, "#dd0000"}, {.5, 5. / 6, "#ffce00"}}},
        {"hu", {{.5, 1. / 6, "#cd2a3e"}, {.5, .5, "#ffffff"}, {.5, 5. / 6, "#436f4d"}}},
        {"nl", {{.5, 1. / 6, "#ae1c28"}, {.5, .5, "#ffffff"}, {.5, 5. / 6, "#21468b"}}},
        {"pl", {{.5, .25, "#ffffff"}, {.5, .75, "#dc143c"}}},
        {"es", {{.5, .1, "#aa151b"}, {.5, .5, "#f1bf00"}, {.5, .9, "#aa151b"}}},
        {"cs", {{.75, .25, "#ffffff"}, {.75, .75, "#d7141a"}, {.1, .5, "#11457e"}}},
        {"en",
         {{.5, .5, "#c8102e"},
          {.3, .1, "#012169"},
          {.1, .36, "#ffffff", true},
          {.25, .25, "#c8102e", true}}},
        {"pt",
         {{.1, .5, "#006600"},
          {.9, .5, "#ff0000"},
          {.4, .5, "#ff0000"},
          {.4, .315, "#ffcc00", true}}},
        {"sr",
         {{.8, .15, "#c6363c"}, {.8, .5, "#0c4076"}, {.8, .85, "#ffffff"}, {.32, .45, "#c6363c"}}},
        {"vi", {{.1, .2, "#da251d"}, {.5, .5, "#ffff00"}}},
        {"tr",
         {{.1, .2, "#e30a17"},
          {.41, .5, "#e30a17"},
          {.36 - .2 * r, .5, "#ffffff", true},
          {.6, .5, "#ffffff", true}}},
        {"el",
         {{.8, .5 * k, "#0d5eaf", true},
          {.8, 1.5 * k, "#ffffff", true},
          {.8, 7.5 * k, "#ffffff", true},
          {.8, 8.5 * k, "#0d5eaf", true},
          {.5 * k * r, 3.5 * k, "#0d5eaf", true},
          {.5 * k * r, 2.5 * k, "#ffffff", true},
          {2.5 * k * r, .5 * k, "#ffffff", true},
          {.5 * k * r, 5.5 * k, "#ffffff", true}}},
        {"he",
         {{.5, .175, "#0038b8"},
          {.5, .825, "#0038b8"},
          {.1, .5, "#ffffff"},
          {.5, .5, "#ffffff"},
          {.5, .05, "#ffffff", true},
          {.5, .6, "#0038b8", true}}},
        {"zh", {{.9, .8, "#de2910"}, {.17, .27, "#ffde00", true}, {.33, .1, "#ffde00", true}}},
    };
    // Compares only the number of rows, not the codes, and stops before the drawing if a flag was
    // left out.
    ASSERT_EQ(static_cast<qsizetype>(tabel.size()), CU_DESEN.size());
    for (const auto& [cod, puncte] : tabel) {
        for (const auto& [w, h] : {std::pair{24, 16}, std::pair{48, 32}, std::pair{96, 64}}) {
            const QImage img = imagine(QString::fromUtf8(cod), w, h);
            ASSERT_EQ(img.size(), QSize(w, h));
            for (const auto& p : puncte) {
                // A ninth of the height is 1.8 px at 16 high but 7.1 px at 64, so only the large
                // size has pixels wholly inside such a stripe.
                if (p.detaliu && w < 96) continue;
                const int x = static_cast<int>(p.fx * w), y = static_cast<int>(p.fy * h);
                const QColor c = img.pixelColor(x, y);
                EXPECT_TRUE(aproape(c, QColor(QLatin1String(p.culoare))))
                    << cod << " " << w << "x" << h << " at (" << x << "," << y
                    << "): " << c.name(QColor::HexArgb).toStdString() << " instead of "
                    << p.culoare;
            }
        }
    }
}

// Inside the faint outline and away from the rounded corners nothing is left
// unpainted and no seam shows between stripes. Antialiased edges that meet
// inside a pixel compose to slightly less than opaque even with the half-pixel
// overlap (at worst 1 - 0.25 * 0.25); without it a seam drops to 1 - 0.5 * 0.5.
TEST(Steag, OpaqueWithoutSeams) {
    for (const QString& cod : CU_DESEN) {
        for (const auto& [w, h] : {std::pair{24, 16}, std::pair{36, 24}, std::pair{48, 32}}) {
            const QImage img = imagine(cod, w, h);
            int minim = 255;
            for (int y = 0; y < h; ++y)
                for (int x = 0; x < w; ++x) {
                    // Leaves out a 3 by 3 block at each corner. The rest of the border is still
                    // scanned.
                    const bool colt = (x < 3 || x >= w - 3) && (y < 3 || y >= h - 3);
                    if (!colt) minim = std::min(minim, img.pixelColor(x, y).alpha());
                }
            // 1 - 0.25 * 0.25 is 0.9375, about 239 of 255, with one level left for rounding.
            // Without the overlap a seam would fall to 0.75, about 191.
            EXPECT_GE(minim, 238) << cod.toStdString() << " " << w << "x" << h;
            // The corners are cut round.
            EXPECT_LT(img.pixelColor(0, 0).alpha(), 255) << cod.toStdString();
        }
    }
}

TEST(Steag, OutlineDarkensTheEdgeFaintly) {
    // White top stripe under a black pen of alpha 60.
    const QImage pl = imagine("pl", 24, 16);
    // 255 * (1 - 60 / 255) = 195. The result stays opaque because the stripe lies under the pen.
    EXPECT_TRUE(aproape(pl.pixelColor(12, 0), QColor(195, 195, 195)))
        << pl.pixelColor(12, 0).name().toStdString();
    // Row 4 is below the rounded corner and still in the white half, which ends at row 8.
    EXPECT_TRUE(aproape(pl.pixelColor(0, 4), QColor(195, 195, 195)));
}

TEST(Steag, UnknownCodeIsAnEmptyOutline) {
    // Codes are case-sensitive, so "RO" does not find the flag of "ro".
    for (const QString& cod : {QString("xx"), QString(), QString("RO")}) {
        const QImage img = imagine(cod, 48, 32);
        EXPECT_EQ(img.pixelColor(24, 16).alpha(), 0) << cod.toStdString();
        EXPECT_EQ(img.pixelColor(5, 5).alpha(), 0);
        const QColor margine = img.pixelColor(24, 0);
        // With no paint beneath it the pen keeps its own alpha, while over a stripe the two
        // combine to opaque.
        EXPECT_NEAR(margine.alpha(), 60, 2);
        EXPECT_EQ(margine.red() + margine.green() + margine.blue(), 0);
    }
}

TEST(Steag, IconHoldsThreeFreshSizes) {
    const QIcon ic = limbi::icoana_steag("ro");
    QList<QSize> marimi = ic.availableSizes();
    // Sorted so that the check does not depend on the order in which the icon lists its sizes.
    std::sort(marimi.begin(), marimi.end(), [](QSize a, QSize b) { return a.width() < b.width(); });
    EXPECT_EQ(marimi, (QList<QSize>{{24, 16}, {36, 24}, {48, 32}}));
    for (const QSize& s : marimi) {
        const QImage din_icoana = ic.pixmap(s).toImage().convertToFormat(QImage::Format_ARGB32);
        // Exact equality shows that each size was drawn for itself and not scaled from another.
        EXPECT_EQ(din_icoana, imagine("ro", s.width(), s.height())) << s.width();
    }
    EXPECT_EQ(limbi::icoana_steag("xx").availableSizes().size(), 3);
}

TEST(Stea, PointsAlternateBetweenRadii) {
    const QPolygonF s = limbi::_stea(QPointF(10, 20), 5);
    ASSERT_EQ(s.size(), 10);
    EXPECT_NEAR(s[0].x(), 10, 1e-12); // first point straight up
    // y grows downwards, so straight up from 20 with radius 5 is 15.
    EXPECT_NEAR(s[0].y(), 15, 1e-12);
    const QPointF d1 = s[1] - QPointF(10, 20);
    EXPECT_NEAR(std::hypot(d1.x(), d1.y()), 5 * 0.382, 1e-12);
    // The third argument is the inner radius itself, not a share of the outer one: t[1] lies 1
    // from the centre, not 2. Three points give steps of 60 degrees, clockwise on screen from the
    // starting angle.
    const QPolygonF t = limbi::_stea(QPointF(0, 0), 2, 1.0, 3, 180.0);
    ASSERT_EQ(t.size(), 6);
    EXPECT_NEAR(t[0].x(), -2, 1e-12); // pointing left
    EXPECT_NEAR(t[1].x(), -0.5, 1e-12);
    EXPECT_NEAR(t[1].y(), -std::sqrt(3.0) / 2, 1e-12);
}

TEST(Steag, DegenerateSizeGivesAnEmptyPixmap) {
    // One side of zero or less is enough for a null pixmap, even when the other is valid.
    EXPECT_TRUE(limbi::steag("ro", 0, 16).isNull());
    EXPECT_TRUE(limbi::steag("ro", 24, -1).isNull());
}

} // namespace
