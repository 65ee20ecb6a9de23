// A corner moved to where two curves touch: the arc that ends there turns by
// what its end moved round its circle, but never by a quarter turn more or
// less, however small the circle.

#include "operatii/operatii_intern.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace {

using geometrie::Cerc;

constexpr double PI = std::numbers::pi;

// A ring of three vertices: an arc on a small circle from its bottom
// counterclockwise to `sfarsit` (degrees), a short arc on a large circle
// touching it from outside at its right, and a straight side back. The
// small arc's end stands where the chords would leave it, off the point the
// circles touch at, so the corner moves there, round the small circle.
TEST(LaIntersectii, AnArcOnASmallCircleTurnsByAtMostAQuarterTurnMoreOrLess) {
    struct Caz {
        double r, sfarsit;
        bool pastrat;
    };
    const Caz cazuri[] = {
        // The end moved round its circle by 60 degrees: the arc turns by that less.
        {0.01, 60, false},
        {0.02, 40, false},
        // By more than a quarter turn: that is no corner of the arc's chords,
        // and the arc keeps its turn.
        {0.01, 120, true},
        {0.01, 150, true},
        {0.012, 135, true},
    };
    for (const Caz& c : cazuri) {
        SCOPED_TRACE(testing::Message() << "r " << c.r << ", to " << c.sfarsit);
        const Cerc mic{0, 0, c.r};
        const Cerc mare{c.r + 1, 0, 1};
        const double a = c.sfarsit * PI / 180;
        const double intoarcere = a + PI / 2;
        geometrie::Varfuri v = {
            {0, -c.r, std::tan(intoarcere / 4)},
            {c.r * std::cos(a), c.r * std::sin(a), std::tan(-10 * PI / 180 / 4)},
            {mare.cx + std::cos(PI - 10 * PI / 180), std::sin(PI - 10 * PI / 180), 0},
        };
        std::vector<const Cerc*> cerc = {&mic, &mare, nullptr};
        std::vector<char> fixe(3, 0);
        const geometrie::Puncte pts = {{v[0].x, v[0].y}, {v[1].x, v[1].y}, {v[2].x, v[2].y}};
        const std::vector<std::size_t> idx = {0, 1, 2};
        std::vector<operatii::intern::Mutare> mutari;
        operatii::intern::la_intersectii(v, cerc, fixe, pts, idx, true, nullptr, &mutari);
        ASSERT_EQ(v.size(), 3u);
        // The corner is where the circles touch.
        EXPECT_NEAR(v[1].x, c.r, 1e-9);
        EXPECT_NEAR(v[1].y, 0, 1e-9);
        EXPECT_FALSE(mutari.empty());
        const double turn = 4 * std::atan(v[0].b);
        if (c.pastrat)
            EXPECT_NEAR(turn, intoarcere, 1e-9)
                << "the arc turned by more than a quarter turn less";
        else
            EXPECT_NEAR(turn, PI / 2, 1e-9) << "the arc did not follow its end";
    }
}

} // namespace
