// A small round hole touching its outline from inside, cut from a square:
// the first answer is refused, and the record that comes out has the
// square's outline and the circle's hole. The mend that draws such a hole a
// few grid units smaller leaves circles this small alone: on them it would
// let the refused answer's outline out (0.003 mm off, with an arc on a
// side), or draw the hole off its circle, a point, or turned through its
// centre.

#include "ajutor.h"
#include "operatii/operatii.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace ajutor;

namespace {

TEST(GauriMici, ASmallRoundHoleTouchingItsOutlineKeepsOutlineAndCircle) {
    enum Fel { STANGA, COLT, PATRAT_MIC };
    struct Caz {
        double r;
        Fel fel;
        double o;
    };
    const Caz cazuri[] = {
        {0.03, STANGA, 0},
        {0.03, COLT, 0},
        {0.03, PATRAT_MIC, 0},
        {0.03, STANGA, 1000},
        {0.03, COLT, 1000},
        // Under the grid units the hole would be drawn smaller by: made
        // smaller it would be a point, or turned through its centre.
        {0.00015, STANGA, 0},
        {0.0003, COLT, 0},
    };
    for (const Caz& c : cazuri) {
        SCOPED_TRACE(testing::Message() << "r " << c.r << ", kind " << c.fel << ", at " << c.o);
        const double cx = c.o + 0.5 + c.r, cy = c.o + 0.5 + c.r;
        // The square: x0, y0 and its side; the circle touches its left side,
        // also its bottom, or every side of one twice its diameter.
        const double x0 = cx - c.r;
        const double y0 = c.fel == STANGA ? cy - 1 : c.fel == COLT ? cy - c.r : cy - 2 * c.r;
        const double l = c.fel == PATRAT_MIC ? 4 * c.r : 2;
        Desen d;
        const auto sel = d.adauga({dreptunghi("A", x0, y0, l, l), cerc("B", cx, cy, c.r)});
        const QList<model::FormaPtr> noi = operatii::booleana("spate", sel, d.calc()).noi;
        ASSERT_EQ(noi.size(), 1);
        const Citit r = citeste(*noi[0]);
        ASSERT_EQ(r.inele.size(), 2u);
        for (const Punct3& p : r.inele[0].varfuri) {
            const double pe_latura = std::min({std::abs(p.x - x0), std::abs(p.x - (x0 + l)),
                                               std::abs(p.y - y0), std::abs(p.y - (y0 + l))});
            EXPECT_LE(pe_latura, 1e-4) << "outline vertex off the square at " << p.x << ", " << p.y;
            EXPECT_EQ(p.b, 0) << "an arc on the outline at " << p.x << ", " << p.y;
        }
        for (const Punct3& p : r.inele[1].varfuri)
            EXPECT_NEAR(std::hypot(p.x - cx, p.y - cy), c.r, 1e-4)
                << "hole vertex off the circle at " << p.x << ", " << p.y;
        EXPECT_NEAR(arie_forma(*noi[0]), l * l - M_PI * c.r * c.r, 1e-4);
    }
}

} // namespace
