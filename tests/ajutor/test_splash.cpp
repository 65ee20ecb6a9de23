// The splash picture's layout at several sizes, its year, and the splash
// window's message line.

#include "ajutor/logo.h"
#include "comenzi/ajutor.h"
#include "inregistrare.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// The recorded primitives of one splash picture, with helpers that pick them out by kind or by
// colour.
struct Splash {
    std::vector<Trasatura> t;
    // Texts stay in painting order: name, subtitle, four features, credit, author, version. The
    // tests address them by that index.
    std::vector<Trasatura> texte() const {
        std::vector<Trasatura> r;
        for (const auto& x : t)
            if (x.fel == Trasatura::Text) r.push_back(x);
        return r;
    }
    // Grid lines are known by their faint white, alpha 14. A vertical line has a box of zero
    // width, a horizontal one a box of zero height.
    int linii_grila(bool verticale) const {
        int n = 0;
        for (const auto& x : t)
            if (x.creion == QColor(255, 255, 255, 14) &&
                (verticale ? x.cutie.width() == 0 : x.cutie.height() == 0))
                ++n;
        return n;
    }
};

// It calls the painter directly with any size, so layouts can be checked without a window.
Splash splash(int w, int h) {
    ajutor::Inregistrare d(QSize(w, h));
    QPainter p(&d);
    logo::_picteaza_splash(p, w, h);
    p.end();
    return {trasaturi(d.apeluri())};
}

class TestSplash : public ::testing::Test {
protected:
    // The original clock is saved when the fixture is built, before SetUp replaces it. The clock
    // is a global shared with the other tests.
    std::function<QDate()> azi_vechi = logo::azi;
    void SetUp() override {
        // A fixed date keeps the year in the version line from changing with the day of the run.
        logo::azi = [] { return QDate(2031, 1, 1); };
    }
    void TearDown() override { logo::azi = azi_vechi; }
};

} // namespace

TEST_F(TestSplash, TexteleSiSemneleLaMarimeaImplicita) {
    const Splash s = splash(780, 430);
    EXPECT_EQ(s.linii_grila(true), 33);
    EXPECT_EQ(s.linii_grila(false), 18);
    const auto t = s.texte();
    // Eight texts are compared in the table and the ninth, the version line, separately, because
    // its start depends on the font.
    ASSERT_EQ(t.size(), 9u);
    // Text, baseline start, pixel size, bold.
    const struct {
        QString text;
        QPointF start;
        int px;
        bool aldin;
    } asteptat[] = {
        {"Quilvane", {310, 118}, 64, true},
        {"PARAMETRIC GRAPHIC EDITOR", {310, 152}, 15, false},
        {"Shapes with dimensions and formulas", {328, 222}, 17, false},
        {"Locked distances: the model adapts", {328, 249}, 17, false},
        {"Point snapping: nodes, midpoints, centers", {328, 276}, 17, false},
        {"DXF with layers, on import and export", {328, 303}, 17, false},
        {"designed and built by", {46, 382}, 13, false},
        {logo::AUTOR, {46, 408}, 22, true},
    };
    for (size_t i = 0; i < std::size(asteptat); ++i) {
        EXPECT_EQ(t[i].text, asteptat[i].text) << i;
        EXPECT_EQ(t[i].start, asteptat[i].start) << i;
        EXPECT_EQ(t[i].font.pixelSize(), asteptat[i].px) << i;
        EXPECT_EQ(t[i].font.bold(), asteptat[i].aldin) << i;
    }
    EXPECT_EQ(t[1].font.letterSpacingType(), QFont::AbsoluteSpacing);
    EXPECT_DOUBLE_EQ(t[1].font.letterSpacing(), 3.0);
    // The version line ends 30 px from the right edge, its year from the clock.
    const Trasatura& v = t[8];
    EXPECT_EQ(v.text, "Version 1.66.1   © 2031 Halvorin. All rights reserved.");
    EXPECT_EQ(v.font.pixelSize(), 13);
    EXPECT_DOUBLE_EQ(v.start.y(), 36);
    // The text's width varies with the installed font, so the end is measured: start plus advance
    // must reach 780 - 30 = 750.
    EXPECT_NEAR(v.start.x() + QFontMetricsF(v.font).horizontalAdvance(v.text), 750, 1e-6);

    // The marks: feature squares, the dimension line, its arrows, the separator.
    std::vector<QRectF> patrate;
    for (const auto& x : s.t)
        if (x.pensula == logo::PORTOCALIU && x.grosime == 0 && x.cutie.width() == 7)
            patrate.push_back(x.cutie);
    ASSERT_EQ(patrate.size(), 4u);
    // The squares follow the feature lines in steps of 27. The first is centred at y 216, 6 above
    // its baseline of 222.
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(patrate[i], QRectF(311.5, 212.5 + 27 * i, 7, 7));
    int linii_cota = 0;
    for (const auto& x : s.t)
        if (x.creion == logo::PORTOCALIU && x.grosime == 3) ++linii_cota;
    EXPECT_EQ(linii_cota, 3);
    bool separator = false;
    // The separator keeps the same margin on both sides: 46 on the left and 780 - 46 = 734 on the
    // right.
    for (const auto& x : s.t)
        separator |= x.creion == QColor(255, 255, 255, 50) &&
                     x.cutie == QRectF(QPointF(46, 356), QPointF(734, 356));
    EXPECT_TRUE(separator);
    // The logo's background square at (46, 70), 220 wide.
    bool sigla = false;
    for (const auto& x : s.t)
        sigla |= x.gradient && x.cutie == QRectF(46, 70, 220, 220);
    EXPECT_TRUE(sigla);

    // The saved pictures are for looking at; nothing here checks them.
    logo::splash_pixmap().save(captura("splash_780.png"));
    logo::splash_pixmap(1560, 860).save(captura("splash_1560.png"));
}

TEST_F(TestSplash, MarimileSeScaleazaCuInaltimea) {
    // Pixel sizes of the name, the subtitle, a feature line, the credit, the
    // author and the version; the dimension pen; the logo square.
    const struct {
        // The scale is h / 430, and width only moves what hangs on the right edge: 1560 by 430
        // keeps the fonts of the default size, but its separator ends at 1560 - 46 = 1514.
        int w, h;
        // Halves round to the even number. At half scale 15 gives 7.5 and becomes 8, 17 gives 8.5
        // and also becomes 8, 13 gives 6.5 and becomes 6. Nothing drops below 1, as the 10 by 2
        // row shows.
        std::vector<int> px;
        // The pen scales as well but stops at 1.5, so 390 by 215 and everything smaller share that
        // width.
        double pen;
        double logo;
        double separator_capat, versiune_capat;
    } cazuri[] = {
        {1560, 860, {128, 30, 34, 26, 44, 26}, 6, 440, 1468, 1500},
        {1560, 430, {64, 15, 17, 13, 22, 13}, 3, 220, 1514, 1530},
        {390, 215, {32, 8, 8, 6, 11, 6}, 1.5, 110, 367, 375},
        {78, 43, {6, 2, 2, 1, 2, 1}, 1.5, 22, 73.4, 75},
        {10, 2, {1, 1, 1, 1, 1, 1}, 1.5, 1, 9.786, 9.8605},
    };
    for (const auto& c : cazuri) {
        const Splash s = splash(c.w, c.h);
        const auto t = s.texte();
        ASSERT_EQ(t.size(), 9u);
        const int px[] = {t[0].font.pixelSize(), t[1].font.pixelSize(), t[2].font.pixelSize(),
                          t[6].font.pixelSize(), t[7].font.pixelSize(), t[8].font.pixelSize()};
        for (size_t i = 0; i < 6; ++i)
            if (c.px[i] > 0) {
                EXPECT_EQ(px[i], c.px[i]) << c.w << "x" << c.h << " #" << i;
            }
        bool pen = false, logo = false, sep = false;
        for (const auto& x : s.t) {
            pen |= x.creion == logo::PORTOCALIU && x.grosime == c.pen;
            // The condition on the top edge keeps out any gradient shape that starts at the very
            // top of the picture.
            logo |= x.gradient && std::abs(x.cutie.width() - c.logo) < 1e-9 && x.cutie.top() > 0;
            sep |= x.creion == QColor(255, 255, 255, 50) &&
                   std::abs(x.cutie.right() - c.separator_capat) < 1e-3;
        }
        EXPECT_TRUE(pen) << c.w << "x" << c.h;
        EXPECT_TRUE(logo) << c.w << "x" << c.h;
        EXPECT_TRUE(sep) << c.w << "x" << c.h;
        if (c.px[5] > 0) {
            // At height 2 the exact end is 10 - 30 * 2 / 430 = 9.860465..., and the table holds it
            // rounded, so the tight tolerance would fail there.
            EXPECT_NEAR(t[8].start.x() + QFontMetricsF(t[8].font).horizontalAdvance(t[8].text),
                        c.versiune_capat, c.h < 43 ? 0.02 : 1e-6);
        }
    }
}

// Each message must replace the one before it instead of being painted over it.
TEST_F(TestSplash, MesajulNuSeAduna) {
    std::unique_ptr<logo::Ecran> e(logo::ecran_pornire("Starting..."));
    EXPECT_EQ(e->size(), QSize(780, 430));
    EXPECT_FALSE(e->isVisible());
    EXPECT_EQ(e->cursor().shape(), Qt::PointingHandCursor);
    EXPECT_EQ(e->toolTip(), "Click to close");
    // The picture without any message, used as the reference for the comparisons below.
    const QImage fond = e->_fond.toImage();
    const QImage pornire = e->pixmap().toImage();
    EXPECT_NE(pornire, fond);
    e->mesaj("Ready");
    const QImage gata = e->pixmap().toImage();
    // A second window that has shown nothing but "Ready" is the yardstick: any trace of
    // "Starting..." in the first would make the images differ.
    std::unique_ptr<logo::Ecran> doar(logo::ecran_pornire("Ready"));
    EXPECT_EQ(gata, doar->pixmap().toImage());
    e->mesaj("");
    // An empty message brings back the bare picture, pixel for pixel.
    EXPECT_EQ(e->pixmap().toImage(), fond);
    // A press of any button closes it.
    e->show();
    QTest::mouseClick(e.get(), Qt::RightButton);
    EXPECT_FALSE(e->isVisible());
}
