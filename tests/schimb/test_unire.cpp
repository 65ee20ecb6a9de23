// Joining open pieces into chains and outlines, and the two helpers.

#include "ajutor.h"

using dxf_io::_uneste;
using dxf_io::Bucata;
using geometrie::Varfuri;

namespace {

// An open piece of one straight segment: both bulges are 0.
Bucata linie(double x1, double y1, double x2, double y2, const char* layer = "A") {
    return Bucata{QString::fromLatin1(layer), {{x1, y1, 0}, {x2, y2, 0}}, false};
}

// Kept in the bulge field, +B and -B mark the control vertices between two anchors; they are not
// bulges.
constexpr double B = geometrie::BEZ;

} // namespace

TEST(Unire, Cheie) {
    struct Caz {
        Punct3 p;
        std::pair<double, double> cheie;
    };
    // The key is the point in hundredths, rounded: 10.004 gives 1000.4 and so 1000, 10.006 gives
    // 1001. With halves to even, 0.5 goes to 0 while 1.5 and 2.5 both go to 2.
    const Caz cazuri[] = {
        {{10.004, 0, 0}, {1000, 0}},  {{10.006, 0, 0}, {1001, 0}},
        {{0.005, -0.005, 0}, {0, 0}}, {{0.015, 0.025, 0}, {2, 2}}, // halves go to even
        {{-0.0001, 0, 0}, {0, 0}},    {{1e12, -1e12, 0}, {1e14, -1e14}},
    };
    for (const Caz& c : cazuri) {
        EXPECT_EQ(dxf_io::_cheie(c.p), c.cheie) << c.p.x << " " << c.p.y;
        // -0.0001 would round to -0.0, which compares equal to 0 and so passes the check above;
        // only the sign bit shows the difference.
        EXPECT_FALSE(std::signbit(dxf_io::_cheie(c.p).first));
    }
}

TEST(Unire, Intoarce) {
    struct Caz {
        Varfuri in, out;
    };
    // A bulge belongs to the segment that starts at its vertex. Reversed, that segment starts at
    // its other end, so the bulge moves there and changes sign: -0.3 on (1, 0) becomes 0.3 on (2,
    // 0). The last vertex of an open list starts no segment, so its 0.9 is dropped.
    const Caz cazuri[] = {
        {{{0, 0, 0.5}, {10, 0, 0}}, {{10, 0, -0.5}, {0, 0, 0}}},
        {{{0, 0, 0.2}, {1, 0, -0.3}, {2, 0, 0.9}}, {{2, 0, 0.3}, {1, 0, -0.2}, {0, 0, 0}}},
        // Control markers stay; the anchors at either end of a run get 0.
        {{{0, 0, 0}, {0, 10, B}, {10, 10, -B}, {10, 0, 0.4}, {20, 0, 0}},
         {{20, 0, -0.4}, {10, 0, 0}, {10, 10, -B}, {0, 10, B}, {0, 0, 0}}},
    };
    for (const Caz& c : cazuri)
        EXPECT_EQ(dxf_io::_intoarce(c.in), c.out);
    // Twice gives the list back but for the last bulge.
    const Varfuri v{{0, 0, 0.2}, {1, 0, -0.3}, {2, 0, 0.9}};
    EXPECT_EQ(dxf_io::_intoarce(dxf_io::_intoarce(v)), (Varfuri{{0, 0, 0.2}, {1, 0, -0.3}, {2, 0, 0}}));
}

TEST(Unire, Lanturi) {
    struct Caz {
        const char* nume;
        std::vector<Bucata> in;
        std::vector<Bucata> out;
    };
    // Ends join when their keys are equal, whatever the distance: 10.004 and 10.006 fall in cells
    // 1000 and 1001 and stay apart, while 10.0051 and 10.0149 share cell 1001 and join, the first
    // vertex being kept. A chain grows at its end first, then at its start, taking pieces in input
    // order. That is why the second line at the origin is put in front, reversed, and the third,
    // finding no free end there, starts its own chain. When the ends meet, the repeated last
    // vertex goes, unless only two vertices are there.
    const std::vector<Caz> cazuri = {
        {"two lines", {linie(0, 0, 10, 0), linie(10, 0, 10, 10)},
         {{"A", {{0, 0, 0}, {10, 0, 0}, {10, 10, 0}}, false}}},
        {"the second reversed", {linie(0, 0, 10, 0), linie(10, 10, 10, 0)},
         {{"A", {{0, 0, 0}, {10, 0, 0}, {10, 10, 0}}, false}}},
        {"a square in any order",
         {linie(0, 0, 10, 0), linie(0, 10, 10, 10), linie(0, 0, 0, 10), linie(10, 0, 10, 10)},
         {{"A", {{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {0, 10, 0}}, true}}},
        {"layers apart", {linie(0, 0, 10, 0, "A"), linie(10, 0, 20, 0, "B")},
         {{"A", {{0, 0, 0}, {10, 0, 0}}, false}, {"B", {{10, 0, 0}, {20, 0, 0}}, false}}},
        {"0.002 apart in two cells", {linie(0, 0, 10.004, 0), linie(10.006, 0, 20, 0)},
         {{"A", {{0, 0, 0}, {10.004, 0, 0}}, false}, {"A", {{10.006, 0, 0}, {20, 0, 0}}, false}}},
        {"0.011 apart in one cell", {linie(0, 0, 10.0051, 0), linie(10.0149, 0.0049, 20, 0)},
         {{"A", {{0, 0, 0}, {10.0051, 0, 0}, {20, 0, 0}}, false}}},
        {"three at the origin",
         {linie(0, 0, 10, 0), linie(0, 0, 0, 10), linie(0, 0, -10, 0)},
         {{"A", {{0, 10, 0}, {0, 0, 0}, {10, 0, 0}}, false}, {"A", {{0, 0, 0}, {-10, 0, 0}}, false}}},
        {"an open polyline nearly closed",
         {{"A", {{0, 0, 0}, {10, 0, 0}, {10, 10, 0.3}, {0.003, 0.004, 0}}, false}},
         {{"A", {{0, 0, 0}, {10, 0, 0}, {10, 10, 0.3}}, true}}},
        {"two vertices on one point stay open", {linie(5, 5, 5, 5)},
         {{"A", {{5, 5, 0}, {5, 5, 0}}, false}}},
        {"closed first, short ones dropped",
         {linie(0, 0, 1, 0), {"A", {{7, 7, 0}}, false}, {"A", {}, false},
          {"B", {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}}, true}},
         {{"B", {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}}, true}, {"A", {{0, 0, 0}, {1, 0, 0}}, false}}},
        {"an arc reversed keeps its arc",
         {linie(0, 0, 10, 0), {"A", {{20, 0, 0.5}, {10, 0, 0}}, false}},
         {{"A", {{0, 0, 0}, {10, 0, -0.5}, {20, 0, 0}}, false}}},
    };
    for (const Caz& c : cazuri) {
        SCOPED_TRACE(c.nume);
        const auto r = _uneste(c.in);
        ASSERT_EQ(r.size(), c.out.size());
        for (size_t i = 0; i < r.size(); ++i) {
            EXPECT_EQ(r[i].layer, c.out[i].layer);
            // The comparison is exact: keys only decide what joins, and the coordinates come out
            // as given, not rounded to the cell.
            EXPECT_EQ(r[i].vf, c.out[i].vf);
            EXPECT_EQ(r[i].inchisa, c.out[i].inchisa);
        }
    }
}

TEST(Unire, OrdineaLayerelorSiALanturilor) {
    // Layers in the order of their first open piece; chains by their seeds;
    // a chain that returns to its start stops there.
    const std::vector<Bucata> in = {linie(0, 0, 1, 0, "B"), linie(5, 5, 6, 5, "A"),
                                    linie(1, 0, 1, 1, "B"), linie(1, 1, 0, 0, "B"),
                                    linie(0, 0, -1, 0, "B"), linie(6, 5, 7, 5, "A")};
    // The first B piece runs through (1, 0) and (1, 1) back to (0, 0) and closes. The line to (-1,
    // 0) also touches that point, but the outline has no free end left, so it becomes a second B
    // chain. Both come before A, although an A piece stands second in the input.
    const auto r = _uneste(in);
    ASSERT_EQ(r.size(), 3u);
    EXPECT_EQ(r[0].layer, "B");
    EXPECT_TRUE(r[0].inchisa);
    // Three lines give three vertices, since the return to (0, 0) is not stored twice.
    EXPECT_EQ(r[0].vf.size(), 3u);
    EXPECT_EQ(r[1].layer, "B");
    EXPECT_EQ(r[1].vf, (Varfuri{{0, 0, 0}, {-1, 0, 0}}));
    EXPECT_EQ(r[2].layer, "A");
    EXPECT_EQ(r[2].vf.size(), 3u);
}
