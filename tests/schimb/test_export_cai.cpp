// Painter paths: arcs as cubic pieces, bulge segments, vertex lists with
// Bezier runs, and text outlines placed, turned and stretched.

#include "comun/font_fixat.h"
#include "schimb/export_vector.h"

#include <cmath>
#include <gtest/gtest.h>
#include <numbers>

namespace ev = export_vector;
using geometrie::BEZ;

namespace {

constexpr double PI = std::numbers::pi;

// The kinds of the elements, curves as one 'C' for their three elements. A
// close adds a line of its own when an arc ends a rounding error away from
// the start: that invisible line is left out.
std::string tipuri(const QPainterPath& p) {
    std::string s;
    for (int i = 0; i < p.elementCount(); ++i) switch (p.elementAt(i).type) {
        case QPainterPath::MoveToElement:
            s += 'M';
            break;
        case QPainterPath::LineToElement:
            s += 'L';
            break;
        case QPainterPath::CurveToElement:
            s += 'C';
            break;
        default:
            break;
        }
    const int n = p.elementCount();
    if (n >= 2 && s.back() == 'L' &&
        QLineF(p.elementAt(n - 2).x, p.elementAt(n - 2).y, p.elementAt(n - 1).x,
               p.elementAt(n - 1).y)
                .length() < 1e-9)
        s.pop_back();
    return s;
}

QPainterPath din(const geometrie::Varfuri& vf, bool inchis) {
    QPainterPath p;
    ev::_adauga_varfuri(p, vf, inchis);
    return p;
}

} // namespace

TEST(CaiExport, ArcInBucatiDeUnSfert) {
    const struct {
        double sweep;
        int bucati;
    } cazuri[] = {{2 * PI, 4}, {PI / 2, 1}, {PI / 2 + 1e-6, 2}, {-PI, 2}, {3 * PI, 6}};
    for (const auto& c : cazuri) {
        QPainterPath p;
        p.moveTo(1, 0);
        ev::_arc(p, 0, 0, 1, 1, 0, c.sweep);
        std::string asteptat(static_cast<size_t>(c.bucati) + 1, 'C');
        asteptat[0] = 'M';
        EXPECT_EQ(tipuri(p), asteptat) << c.sweep;
        const QPointF capat = p.currentPosition();
        EXPECT_NEAR(capat.x(), std::cos(c.sweep), 1e-12);
        EXPECT_NEAR(capat.y(), std::sin(c.sweep), 1e-12);
    }
    // The quarter circle's handles: k = 4/3 tan(pi/8).
    QPainterPath p;
    p.moveTo(1, 0);
    ev::_arc(p, 0, 0, 1, 1, 0, PI / 2);
    EXPECT_NEAR(p.elementAt(1).x, 1, 1e-15);
    EXPECT_NEAR(p.elementAt(1).y, 0.5522847498307933, 1e-15);
    EXPECT_NEAR(p.elementAt(2).x, 0.5522847498307933, 1e-15);
    EXPECT_NEAR(p.elementAt(2).y, 1, 1e-15);
    // Clockwise: the handles turn the other way; an ellipse scales each axis.
    QPainterPath q;
    q.moveTo(3, 0);
    ev::_arc(q, 0, 0, 3, 2, 0, -PI / 2);
    EXPECT_NEAR(q.elementAt(1).y, -2 * 0.5522847498307933, 1e-14);
    EXPECT_NEAR(q.currentPosition().y(), -2, 1e-14);
    // A sweep of nothing is one curve on the start point, which Qt drops.
    QPainterPath z;
    z.moveTo(1, 0);
    ev::_arc(z, 0, 0, 1, 1, 0, 0);
    EXPECT_EQ(z.currentPosition(), QPointF(1, 0));
    EXPECT_EQ(z.boundingRect(), QRectF(1, 0, 0, 0));
}

TEST(CaiExport, SegmentCuBulge) {
    for (const auto& [p1, p2, b] : {std::tuple{Punct3{0, 0}, Punct3{2, 0}, 0.0},
                                    std::tuple{Punct3{0, 0}, Punct3{2, 0}, 1e-13},
                                    std::tuple{Punct3{1, 1}, Punct3{1, 1}, 1.0}}) {
        QPainterPath p;
        p.moveTo(p1.x, p1.y);
        ev::_arc_bulge(p, p1, p2, b);
        // (A line to the point the path stands on adds no element.)
        EXPECT_EQ(tipuri(p), p1 == p2 ? "M" : "ML");
        EXPECT_EQ(p.currentPosition(), QPointF(p2.x, p2.y));
    }
    // A half circle in two pieces: counter-clockwise about (1, 0) runs
    // through (1, -1); bulge -1 through (1, 1).
    for (const auto& [b, y] : {std::pair{1.0, -1.0}, std::pair{-1.0, 1.0}}) {
        QPainterPath p;
        p.moveTo(0, 0);
        ev::_arc_bulge(p, {0, 0}, {2, 0}, b);
        ASSERT_EQ(tipuri(p), "MCC");
        EXPECT_NEAR(p.elementAt(3).x, 1, 1e-12);
        EXPECT_NEAR(p.elementAt(3).y, y, 1e-12);
        EXPECT_NEAR(p.currentPosition().x(), 2, 1e-12);
        EXPECT_NEAR(p.currentPosition().y(), 0, 1e-12);
    }
}

TEST(CaiExport, ListeDeVarfuri) {
    // A closed triangle: move, three lines (the third back), closed.
    const QPainterPath t = din({{0, 0, 0}, {4, 0, 0}, {0, 3, 0}}, true);
    EXPECT_EQ(tipuri(t), "MLLL");
    EXPECT_EQ(t.currentPosition(), QPointF(0, 0));
    EXPECT_EQ(t.elementAt(3).x, 0);
    // The closing segment of a closed list takes the last vertex's bulge.
    EXPECT_EQ(tipuri(din({{0, 0, 0}, {4, 0, 0}, {4, 4, 1}}, true)), "MLLCC");
    // Open: no closing segment.
    EXPECT_EQ(tipuri(din({{0, 0, 0}, {4, 0, 0}, {4, 4, 1}}, false)), "MLL");
    EXPECT_TRUE(din({}, true).isEmpty());

    // A Bezier list whose first vertex is a control point.
    const geometrie::Varfuri b = {{5, 5, BEZ}, {0, 0, 0}, {10, 0, 0}, {12, 6, BEZ}, {10, 10, 0}};
    const QPainterPath deschis = din(b, false);
    EXPECT_EQ(tipuri(deschis), "MLC");
    EXPECT_EQ(deschis.elementAt(0).x, 0);
    // One control point is a quadratic raised to a cubic: (p0 + 2q) / 3.
    EXPECT_DOUBLE_EQ(deschis.elementAt(2).x, (10 + 2 * 12) / 3.0);
    EXPECT_DOUBLE_EQ(deschis.elementAt(2).y, (0 + 2 * 6) / 3.0);
    EXPECT_DOUBLE_EQ(deschis.elementAt(3).x, (10 + 2 * 12) / 3.0);
    EXPECT_DOUBLE_EQ(deschis.elementAt(3).y, (10 + 2 * 6) / 3.0);
    // Closed, the leading control shapes the closing segment back to the start.
    const QPainterPath inchis = din(b, true);
    EXPECT_EQ(tipuri(inchis), "MLCC");
    EXPECT_DOUBLE_EQ(inchis.elementAt(5).x, (10 + 2 * 5) / 3.0);
    EXPECT_EQ(inchis.currentPosition(), QPointF(0, 0));
    // An open list with one anchor has no segment: nothing at all.
    EXPECT_EQ(din({{0, 0, 0}, {3, 3, BEZ}}, false).elementCount(), 0);
}

TEST(CaiExport, TextAsezatIntorsSiIntins) {
    const QRectF drept = ev::_cale_text("MM", "", 10, 20, 10, 0).boundingRect();
    // Upright above the baseline from (10, 20), about as high as asked.
    EXPECT_NEAR(drept.left(), 10, 1.5);
    EXPECT_GT(drept.bottom(), 25);
    EXPECT_NEAR(drept.top(), 20, 0.2);
    // Turned by 90 degrees the baseline runs upward from (10, 20) and the
    // glyphs stand to its left.
    const QRectF sus = ev::_cale_text("MM", "", 10, 20, 10, 90).boundingRect();
    EXPECT_NEAR(sus.top(), 20, 1.5);
    EXPECT_NEAR(sus.height(), drept.width(), 1e-6);
    EXPECT_LT(sus.left(), 5);
    EXPECT_NEAR(sus.right(), 10, 0.2);
    // Half as wide at the same height.
    const QRectF ingust = ev::_cale_text("MM", "", 10, 20, 10, 0, 0.5).boundingRect();
    EXPECT_NEAR(ingust.width(), drept.width() / 2, 1e-6);
    EXPECT_NEAR(ingust.height(), drept.height(), 1e-9);
    // No family is Arial.
    EXPECT_EQ(ev::_cale_text("MM", "", 0, 0, 5, 0), ev::_cale_text("MM", "Arial", 0, 0, 5, 0));
    EXPECT_TRUE(ev::_cale_text("", "", 0, 0, 5, 0).isEmpty());
}
