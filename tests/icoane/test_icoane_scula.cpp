#include "ajutor.h"

#include <gtest/gtest.h>

using namespace icoane;
using ajutor::aproape;
using ajutor::la;

namespace {

constexpr QColor ALB{255, 255, 255};
constexpr QColor OTEL{0xc9, 0xce, 0xd6};

QImage scula(const QString& tip, const OptiuniScula& o = {}) {
    return ajutor::pe_imagine([&](QPainter& p) { _scula(p, tip, o); });
}

} // namespace

TEST(Scula, BodiesByKind) {
    struct Caz {
        const char* tip;
        std::vector<QPointF> plin, gol; // inside the body, clear of the tool
    };
    const Caz cazuri[] = {
        // flat end mill: a rectangle down to the tip
        {"cilindrica", {{9, 13.75}, {15, 20}}, {{7, 15}, {12, 22}}},
        {"", {{9, 13.75}, {15, 20}}, {{7, 15}, {12, 22}}},
        {"lemn", {{9, 13.75}, {15, 20}}, {{7, 15}, {12, 22}}},
        // ball nose: straight sides to y 17, then the half circle
        {"sferica", {{9, 13.75}, {12, 20}}, {{8.5, 20}, {15.5, 20}, {12, 22}}},
        // form tool: 1.5 wider, flanks in to a flat tip 3 wide
        {"forma", {{7.6, 9.5}, {12, 19.8}}, {{5.5, 9.5}, {8.5, 20}, {15.5, 20}}},
        // drill: 0.8 of the radius, short point
        {"burghiu", {{12, 13.75}, {12, 19.5}}, {{7.8, 13}, {16.2, 13}, {9, 20.5}}},
    };
    for (const Caz& c : cazuri) {
        const QImage im = scula(c.tip);
        for (const QPointF& q : c.plin)
            EXPECT_TRUE(aproape(la(im, q.x(), q.y()), ALBASTRU))
                << c.tip << " " << q.x() << ", " << q.y() << ": "
                << ajutor::text(la(im, q.x(), q.y())).toStdString();
        for (const QPointF& q : c.gol)
            EXPECT_EQ(la(im, q.x(), q.y()).alpha(), 0) << c.tip << " " << q.x() << ", " << q.y();
        // The shank, whatever the kind: 1.4 r wide from y 2.5 to 8.5, steel grey.
        EXPECT_TRUE(aproape(la(im, 12, 5), OTEL)) << c.tip;
        EXPECT_TRUE(aproape(la(im, 9.9, 5), OTEL)) << c.tip;
        EXPECT_EQ(la(im, 8.5, 5).alpha(), 0) << c.tip;
        EXPECT_EQ(la(im, 12, 1.5).alpha(), 0) << c.tip;
    }
}

TEST(Scula, VBitConeFromItsAngle) {
    // At x = 9 (3 from the axis) the cone's edge crosses y = 21 - 0.75 con.
    struct Caz {
        std::optional<double> unghi;
        double con;
    };
    for (const Caz& c : {Caz{std::nullopt, 9.5}, Caz{0.0, 9.5}, Caz{90.0, 4.0}, Caz{60.0, 6.92820},
                         Caz{30.0, 11.5}}) {
        const QImage im = scula("v", {.unghi = c.unghi});
        const double y = 21 - 0.75 * c.con;
        const double u = c.unghi.value_or(-1);
        EXPECT_TRUE(aproape(la(im, 9, y - 2.5), ALBASTRU)) << u;
        EXPECT_EQ(la(im, 9, y + 2.5).alpha(), 0) << u;
        EXPECT_TRUE(aproape(la(im, 12, 18), ALBASTRU)) << u; // towards the point
        // No flute marks on a V-bit.
        EXPECT_TRUE(aproape(la(im, 12, 11.75), ALBASTRU)) << u;
    }
    // A steep angle never lifts the cone onto the shank: the body keeps its
    // straight top from 8.5 to 9.5.
    const QImage steep = scula("v", {.unghi = 10.0});
    EXPECT_TRUE(aproape(la(steep, 8.6, 9.2), ALBASTRU));
}

TEST(Scula, FluteMarksByTip) {
    // The marks cross the axis at y 11.75 and 15.75; each is drawn only while
    // its row is more than 3 above the tip.
    struct Caz {
        const char* tip;
        double varf;
        bool prima, a_doua;
    };
    for (const Caz& c : {Caz{"cilindrica", 21, true, true}, Caz{"cilindrica", 18, true, false},
                         Caz{"cilindrica", 14.5, false, false}, Caz{"sferica", 21, true, true},
                         Caz{"burghiu", 21, true, true}, Caz{"forma", 21, false, false}}) {
        const QImage im = scula(c.tip, {.varf = c.varf});
        EXPECT_EQ(aproape(la(im, 12, 11.75), ALB), c.prima) << c.tip << " " << c.varf;
        if (c.varf > 16.5) {
            EXPECT_EQ(aproape(la(im, 12, 15.75), ALB), c.a_doua) << c.tip << " " << c.varf;
        }
    }
    // The drill's marks are narrower: they stop 0.6 inside its 0.8 r body.
    const QImage burghiu = scula("burghiu");
    EXPECT_TRUE(aproape(la(burghiu, 9.7, 12.8), ALB));
    EXPECT_FALSE(aproape(la(scula("burghiu"), 8.95, 13.0), ALB));
}

TEST(Scula, ArgumentsMoveAndColourTheTool) {
    const QImage im = scula("cilindrica", {.x = 6, .raza = 2, .culoare = ROSU, .contur = 2});
    EXPECT_TRUE(aproape(la(im, 6, 19), ROSU));
    EXPECT_TRUE(aproape(la(im, 6, 5), OTEL));
    EXPECT_TRUE(aproape(la(im, 3.8, 15), NEGRU)); // the wider outline: 1 each side of x 4
    EXPECT_EQ(la(im, 12, 15).alpha(), 0);
}

TEST(PozaScula, SizeScaleColourAndCaption) {
    const QImage implicit = ajutor::drept(poza_scula("cilindrica").toImage());
    ASSERT_EQ(implicit.size(), QSize(110, 130));
    // k = 126 / 24 = 5.25: the tool stands centred on x 55, 2 px from the top.
    const double k = 5.25;
    auto px = [&](const QImage& im, double gx, double gy, double kk) {
        return im.pixelColor(static_cast<int>((110 - 24 * kk) / 2 + gx * kk),
                             static_cast<int>(2 + gy * kk));
    };
    EXPECT_TRUE(aproape(px(implicit, 12, 13.75, k), ALBASTRU));
    EXPECT_TRUE(aproape(px(implicit, 12, 5, k), OTEL));
    int stanga = 110, dreapta = -1;
    for (int x = 0; x < 110; ++x)
        if (implicit.pixelColor(x, 90).alpha() > 0) {
            stanga = std::min(stanga, x);
            dreapta = std::max(dreapta, x);
        }
    EXPECT_NEAR((stanga + dreapta + 1) / 2.0, 55, 0.6);
    // The outline is 1.6 px wide whatever the scale.
    double s = 0;
    for (int x = stanga; x < stanga + 4; ++x)
        s +=
            implicit.pixelColor(x, 90).alphaF() * (implicit.pixelColor(x, 90).blue() < 120 ? 1 : 0);
    EXPECT_NEAR(s, 1.6, 0.5);
    EXPECT_EQ(implicit.pixelColor(55, 129).alpha(), 0);

    const QImage burghiu = ajutor::drept(poza_scula("burghiu").toImage());
    EXPECT_TRUE(aproape(px(burghiu, 12, 14, k), PORTOCALIU));

    // A caption takes the bottom 20 px; the tool shrinks to k = 108 / 24.
    const QImage cu_text = ajutor::drept(poza_scula("v", 110, 130, "V 90", 90.0).toImage());
    const double kt = 4.5;
    EXPECT_TRUE(aproape(px(cu_text, 12, 13, kt), ALBASTRU));
    int negre_jos = 0, sub_scula = 0;
    for (int y = 0; y < 130; ++y)
        for (int x = 0; x < 110; ++x) {
            const QColor c = cu_text.pixelColor(x, y);
            if (y >= 110 && c.alpha() > 200) ++negre_jos;
            if (y >= 100 && y < 110 && c.alpha() > 0) ++sub_scula;
        }
    EXPECT_GT(negre_jos, 20);
    EXPECT_EQ(sub_scula, 0);
}

TEST(PozaScula, TooShortForTheToolStaysTransparent) {
    for (const auto& [inaltime, text] :
         {std::pair{4, ""}, std::pair{3, ""}, std::pair{22, "x"}, std::pair{10, "x"}}) {
        const QImage im = ajutor::drept(poza_scula("v", 50, inaltime, text).toImage());
        ASSERT_EQ(im.size(), QSize(50, inaltime));
        for (int y = 0; y < im.height(); ++y)
            for (int x = 0; x < im.width(); ++x)
                ASSERT_EQ(im.pixelColor(x, y).alpha(), 0);
    }
    EXPECT_TRUE(poza_scula("v", 0, 100).isNull());
}

TEST(PozaScula, ALongCaptionIsCutAtTheEdgesNotWrapped) {
    const QImage im = ajutor::drept(
        poza_scula("cilindrica", 60, 130, "A caption far wider than the picture").toImage());
    // One line, running off both edges: ink at the first and last columns,
    // all of it inside the 20 px caption box.
    int sus = 130, jos = -1;
    bool stanga = false, dreapta = false;
    for (int y = 110; y < 130; ++y)
        for (int x = 0; x < 60; ++x)
            if (im.pixelColor(x, y).alpha() > 100) {
                sus = std::min(sus, y);
                jos = std::max(jos, y);
                stanga |= x <= 3;
                dreapta |= x >= 56;
            }
    EXPECT_TRUE(stanga && dreapta);
    EXPECT_LT(jos - sus, 14);
    for (int x = 0; x < 60; ++x)
        EXPECT_EQ(im.pixelColor(x, 109).alpha(), 0) << x;
}
