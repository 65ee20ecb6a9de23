// The outside judge of free-form layouts, near the origin and near 2e7 mm:
// it accepts pieces that touch the zone's oblique edges, lean out within
// the slack, stand edge to edge or keep the spacing within the slack, and
// still rejects one that pokes out, covers a hole of the zone, an obstacle
// or another piece by a corner, or stands closer than the spacing allows.

#include "forme_test.h"
#include "judecator_forme.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

using namespace forme_test;

namespace {

// A zone with long oblique edges, (0, 0), (1000, 300), (800, 1200), (-200, 900)
// scaled by s and moved to (x0, y0), with a 20 mm square hole at the
// scaled (400, 500) when asked.
geos::Geometrie zona_oblica(double s, Punct2 o, bool cu_gaura) {
    const QList<Punct2> e = {{o.x, o.y},
                             {o.x + 1000 * s, o.y + 300 * s},
                             {o.x + 800 * s, o.y + 1200 * s},
                             {o.x - 200 * s, o.y + 900 * s}};
    if (!cu_gaura) return geos::poligon(e);
    const double hx = o.x + 400 * s, hy = o.y + 500 * s;
    return geos::poligon(e, {{{hx, hy}, {hx, hy + 20}, {hx + 20, hy + 20}, {hx + 20, hy}}});
}

// The first edge's angle, and its outward unit normal.
const double UNGHI = std::atan2(300.0, 1000.0) * 180 / std::numbers::pi;
const double NX = 300 / std::hypot(1000.0, 300.0), NY = -1000 / std::hypot(1000.0, 300.0);

struct Caz {
    const char* nume;
    bool gaura = false;
    bool obstacol = false;
    // Squares of 50 mm: square 0 and, when given, square 1; shifts from the
    // middle of the first edge, or (inauntru) from the hole's corner.
    bool inauntru;
    nesting::Plasare a;
    std::optional<nesting::Plasare> b;
    const char* gresit; // what the judge must say; "" for a sound layout
    double distanta = 0;
};

} // namespace

TEST(JudecatorForme, StrictNearTheOriginAndFarFromIt) {
    // Square 0 lies on the first edge, its lower side along it.
    const nesting::Plasare pe_margine{UNGHI, 0, 0};
    const auto iesit = [&](double d) { return nesting::Plasare{UNGHI, d * NX, d * NY}; };
    const Caz cazuri[] = {
        {"on the oblique edge", false, false, false, pe_margine, std::nullopt, ""},
        {"out within the slack", false, false, false, iesit(0.15), std::nullopt, ""},
        {"pokes out", false, false, false, iesit(0.5), std::nullopt, "piece 0 leaves the zone"},
        {"far outside", false, false, false, {0, 0, -500}, std::nullopt, "piece 0 leaves the zone"},
        {"over the hole",
         true,
         false,
         true,
         {0, -15, -15},
         std::nullopt,
         "piece 0 leaves the zone"},
        {"beside the hole", true, false, true, {0, 20, -15}, std::nullopt, ""},
        {"edge to edge", false, false, true, {0, 0, 0}, nesting::Plasare{0, 50, 0}, ""},
        {"overlapping",
         false,
         false,
         true,
         {0, 0, 0},
         nesting::Plasare{0, 49, 0},
         "piece 1 overlaps piece 0"},
        // 0.49 mm2 in common: less than the placer itself lets pass.
        {"a corner over another",
         false,
         false,
         true,
         {0, 0, 0},
         nesting::Plasare{0, 49.3, 49.3},
         "piece 1 overlaps piece 0"},
        {"spaced within the slack",
         false,
         false,
         true,
         {0, 0, 0},
         nesting::Plasare{0, 53.9, 0},
         "",
         4},
        {"spaced short",
         false,
         false,
         true,
         {0, 0, 0},
         nesting::Plasare{0, 53.7, 0},
         "piece 1 stands",
         4},
        // The corners 3.68 mm apart, the sides farther.
        {"spaced short at a corner",
         false,
         false,
         true,
         {0, 0, 0},
         nesting::Plasare{0, 52.6, 52.6},
         "piece 1 stands",
         4},
        {"edge to edge, spacing asked",
         false,
         false,
         true,
         {0, 0, 0},
         nesting::Plasare{0, 50, 0},
         "piece 1 stands",
         4},
        {"on the obstacle",
         false,
         true,
         true,
         {0, 0, 0},
         std::nullopt,
         "piece 0 covers obstacle 0"},
        {"beside the obstacle", false, true, true, {0, -60, 0}, std::nullopt, ""},
        {"spaced from the obstacle", false, true, true, {0, -13.9, 0}, std::nullopt, "", 4},
        {"near the obstacle", false, true, true, {0, -13.7, 0}, std::nullopt, "piece 0 stands", 4},
    };
    // Near the origin, moved far from it, and as large as a zone can be.
    struct Zona {
        double s;
        Punct2 o;
    };
    for (const Zona z : {Zona{1, {0, 0}}, Zona{1, {19516620.79, 16688346.17}},
                         Zona{3e4, {-1.5e7, -9e6}}, Zona{2e4, {1e5, -2e7}}}) {
        for (const Caz& c : cazuri) {
            const auto zona = zona_oblica(z.s, z.o, c.gaura);
            const Punct2 a = c.inauntru ? Punct2{z.o.x + 400 * z.s, z.o.y + 500 * z.s}
                                        : Punct2{z.o.x + 500 * z.s, z.o.y + 150 * z.s};
            std::vector<geos::Geometrie> piese;
            piese.push_back(dreptunghi(0, 0, 50, 50));
            nesting::Rezultat r;
            r.asezari.seteaza(0, {c.a.unghi, a.x + c.a.dx, a.y + c.a.dy});
            if (c.b) {
                piese.push_back(dreptunghi(0, 0, 50, 50));
                r.asezari.seteaza(1, {c.b->unghi, a.x + c.b->dx, a.y + c.b->dy});
            }
            std::vector<geos::Geometrie> obst;
            if (c.obstacol) obst.push_back(dreptunghi(a.x + 40, a.y + 20, 30, 30));
            const std::string s =
                judecator_forme::judeca(brute(piese), zona.get(), brute(obst), c.distanta, r);
            if (*c.gresit)
                EXPECT_NE(s.find(c.gresit), std::string::npos)
                    << c.nume << ", zone x " << z.s << " at " << z.o.x << ": " << s;
            else
                EXPECT_EQ(s, "") << c.nume << ", zone x " << z.s << " at " << z.o.x;
        }
    }
}
