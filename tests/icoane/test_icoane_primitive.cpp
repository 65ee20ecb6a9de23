/*
 * Checks the basic strokes of the icons by drawing them on a transparent image and sampling single
 * points, given in the icons' own 24-unit coordinates. Sample points sit just inside or just
 * outside a computed edge, so a small change of size or line width makes a test fail. The pen and
 * brush left on the painter are checked too, because code that draws next inherits them. The last
 * test measures a finished icon at several pixel sizes instead.
 */
#include "ajutor.h"

#include <gtest/gtest.h>

using namespace icoane;
using ajutor::aproape;
using ajutor::la;

TEST(Primitive, PenDefaultsAndFields) {
    const QPen implicit = _pen();
    EXPECT_EQ(implicit.color(), QColor("#2b2f3a"));
    EXPECT_DOUBLE_EQ(implicit.widthF(), 1.6);
    EXPECT_EQ(implicit.style(), Qt::SolidLine);
    EXPECT_EQ(implicit.capStyle(), Qt::RoundCap);
    EXPECT_EQ(implicit.joinStyle(), Qt::RoundJoin);
    // A cosmetic pen would keep its width in device pixels and ignore the painter's scale.
    EXPECT_FALSE(implicit.isCosmetic());
    const QPen punctat = _pen(ROSU, 0.8, Qt::DotLine);
    EXPECT_EQ(punctat.color(), QColor("#d0021b"));
    EXPECT_DOUBLE_EQ(punctat.widthF(), 0.8);
    EXPECT_EQ(punctat.style(), Qt::DotLine);
    EXPECT_EQ(punctat.capStyle(), Qt::RoundCap);
}

TEST(Primitive, InksAreTheirColourTexts) {
    const std::pair<QColor, const char*> tabel[] = {
        {NEGRU, "#2b2f3a"},        {GRI, "#8a8f99"},        {ALBASTRU, "#2f6fe0"},
        {ALBASTRU_PAL, "#9dbcf3"}, {PORTOCALIU, "#ff8a1f"}, {ROSU, "#d0021b"}};
    for (const auto& [c, t] : tabel) {
        EXPECT_EQ(c, QColor(t)) << t;
        EXPECT_EQ(c.alpha(), 255) << t;
    }
}

TEST(Primitive, NodeSquareAndWhatItLeaves) {
    QPen pen_ramas;
    // Starts as the opposite of the expected value, so the check below passes only if the lambda
    // has stored the painter's brush.
    Qt::BrushStyle perie_ramasa = Qt::SolidPattern;
    const QImage im = ajutor::pe_imagine([&](QPainter& p) {
        _nod(p, 3, 19);
        pen_ramas = p.pen();
        perie_ramasa = p.brush().style();
    });
    EXPECT_EQ(pen_ramas.color(), NEGRU);
    EXPECT_DOUBLE_EQ(pen_ramas.widthF(), 0.8);
    EXPECT_EQ(perie_ramasa, Qt::NoBrush);
    // The square (0.8, 16.8, 4.4, 4.4): orange inside, outlined on its edge,
    // nothing beyond the outline's half width.
    EXPECT_TRUE(aproape(la(im, 3, 19), PORTOCALIU));
    // The 0.8 outline reaches 0.4 inwards, so the fill starts at (1.2, 17.2), just before this
    // point.
    EXPECT_TRUE(aproape(la(im, 1.3, 17.3), PORTOCALIU));
    EXPECT_TRUE(aproape(la(im, 0.8, 19), NEGRU));
    EXPECT_TRUE(aproape(la(im, 5.2, 19), NEGRU));
    EXPECT_EQ(la(im, 3, 16.2).alpha(), 0);
    EXPECT_EQ(la(im, 5.8, 19).alpha(), 0);
    // Half-side and fill are arguments.
    const QImage mic = ajutor::pe_imagine([](QPainter& p) { _nod(p, 12, 12, 1.8, ALBASTRU); });
    EXPECT_TRUE(aproape(la(mic, 12, 12), ALBASTRU));
    EXPECT_TRUE(aproape(la(mic, 10.2, 12), NEGRU));
    // The left edge is 12 - 1.8 = 10.2 and the outline ends at 9.8.
    EXPECT_EQ(la(mic, 9.6, 12).alpha(), 0);
}

TEST(Primitive, ArrowHeadAtTheEndAndWhatItLeaves) {
    QPen pen_ramas;
    Qt::BrushStyle perie_ramasa = Qt::SolidPattern;
    const QImage im = ajutor::pe_imagine([&](QPainter& p) {
        _sageata(p, {20.5, 21}, {20.5, 3}, 3, PORTOCALIU, 1.6);
        pen_ramas = p.pen();
        perie_ramasa = p.brush().style();
    });
    // A caller that strokes after an arrow must set its pen again.
    EXPECT_EQ(pen_ramas.style(), Qt::NoPen);
    EXPECT_EQ(perie_ramasa, Qt::NoBrush);
    // The head (20.5, 3), (22.15, 6), (18.85, 6): its base is wider than the shaft.
    EXPECT_TRUE(aproape(la(im, 21.6, 5.6), PORTOCALIU));
    // At y 5.6 the head spans about 1.43 each side of the axis and the shaft only 0.8, so points
    // 1.1 away can only be head. At y 8 the same offset must be empty.
    EXPECT_TRUE(aproape(la(im, 19.4, 5.6), PORTOCALIU));
    EXPECT_EQ(la(im, 21.6, 8).alpha(), 0);
    EXPECT_EQ(la(im, 22.5, 5.6).alpha(), 0);
    EXPECT_TRUE(aproape(la(im, 20.5, 14), PORTOCALIU));
    // The shaft's round cap shows past the apex, by half the shaft width.
    EXPECT_GT(la(im, 20.5, 2.5).alpha(), 200);
    EXPECT_EQ(la(im, 20.5, 1.9).alpha(), 0);
}

TEST(Primitive, ZeroLengthArrowDrawsOnlyTheCapDot) {
    QPen pen_ramas;
    const QImage im = ajutor::pe_imagine([&](QPainter& p) {
        _sageata(p, {12, 12}, {12, 12}, 3, NEGRU, 1.6);
        pen_ramas = p.pen();
    });
    EXPECT_EQ(pen_ramas.style(), Qt::NoPen);
    // The head collapses onto the point: nothing reaches a head's length away.
    for (const QPointF q : {QPointF(12, 10), QPointF(14, 12), QPointF(10, 12), QPointF(12, 14)})
        EXPECT_EQ(la(im, q.x(), q.y()).alpha(), 0) << q.x() << " " << q.y();
    // The image has ten pixels to a unit, so (12, 12) is pixel 120. The cap's radius of 0.8 is 8
    // px, and the limit of 10 leaves room for soft edges.
    for (int y = 0; y < im.height(); ++y)
        for (int x = 0; x < im.width(); ++x)
            ASSERT_TRUE(im.pixelColor(x, y).alpha() == 0 ||
                        std::hypot(x + 0.5 - 120, y + 0.5 - 120) < 10);
}

TEST(Primitive, PenWidthsScaleWithTheIcon) {
    // Across the left piece of `sterge_segment`'s line (1.6 units), at x = 5.
    const QIcon ic = icoana("sterge_segment");
    for (const auto& [m, latime] : {std::pair{48, 3.2}, std::pair{32, 1.6 * 32 / 24},
                                    std::pair{24, 1.6}, std::pair{16, 1.6 * 16 / 24}}) {
        const QImage im = ajutor::drept(ic.pixmap(QSize(m, m)).toImage());
        const int x = static_cast<int>(5 * m / 24.0);
        double s = 0;
        // Summed coverage down one column gives the line's thickness even where its edges fall
        // between pixels: 1.6 units at 32 px should add up to about 2.13.
        for (int y = 0; y < m; ++y)
            s += im.pixelColor(x, y).alphaF();
        EXPECT_NEAR(s, latime, 0.08) << m;
    }
}
