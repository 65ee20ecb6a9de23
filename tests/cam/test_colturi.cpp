// Entry points of closed contours, corners and dogbones.

#include "ajutor_cam.h"

#include <gtest/gtest.h>

using namespace cam_test;
using trasee::Colt;
using trasee::ListaSeg;
using trasee::Poz;
using trasee::Seg;

namespace {

std::vector<Punct2> starturi(const ListaSeg& l) {
    std::vector<Punct2> r;
    for (const Seg& x : *l)
        r.push_back(x.p0);
    return r;
}

ListaSeg dreptunghi_segs(double x0, double y0, double x1, double y1) {
    return trasee::segmente({{x0, y0, 0}, {x1, y0, 0}, {x1, y1, 0}, {x0, y1, 0}}, true);
}

TEST(Porneste, AutoSiFaraPozitie) {
    const ListaSeg d = dreptunghi_segs(0, 0, 100, 20);
    for (const char* i : {"auto", "colt", "mijloc"})
        EXPECT_EQ(trasee::porneste(d, i, std::nullopt), d) << i;
    EXPECT_EQ(trasee::porneste(d, "auto", Poz{100, 20, 0}), d);
    const ListaSeg unu = trasee::lista({Seg({0, 0}, {10, 0}, 0.5)});
    EXPECT_EQ(trasee::porneste(unu, "colt", Poz{9, 9, 0}), unu);
}

TEST(Porneste, Colt) {
    const ListaSeg d = dreptunghi_segs(0, 0, 100, 20);
    using P = std::vector<Punct2>;
    EXPECT_EQ(starturi(trasee::porneste(d, "colt", Poz{98, 25, 0})),
              (P{{100, 20}, {0, 20}, {0, 0}, {100, 0}}));
    // Equally far from two corners: the one met first in the contour.
    EXPECT_EQ(starturi(trasee::porneste(d, "colt", Poz{50, 30, 0})),
              (P{{100, 20}, {0, 20}, {0, 0}, {100, 0}}));
    // An entry outside the table counts as a corner entry.
    EXPECT_EQ(starturi(trasee::porneste(d, "oriunde", Poz{-3, 25, 0})),
              (P{{0, 20}, {0, 0}, {100, 0}, {100, 20}}));
    // Nearest the first corner: the list itself.
    EXPECT_EQ(trasee::porneste(d, "colt", Poz{0, 0, 0}), d);

    // A circle of arcs and a slot whose arcs meet its sides tangentially have no
    // corner: the nearest segment start wins.
    const ListaSeg cerc =
        trasee::segmente({{0, 0, 0.5}, {10, 0, 0.5}, {10, 10, 0.5}, {0, 10, 0.5}}, true);
    EXPECT_EQ(trasee::porneste(cerc, "colt", Poz{11, 11, 0})->front().p0, (Punct2{10, 10}));
    const ListaSeg slot = trasee::segmente({{0, 0, 0}, {40, 0, 1}, {40, 10, 0}, {0, 10, 1}}, true);
    EXPECT_EQ(trasee::porneste(slot, "colt", Poz{-5, 9, 0})->front().p0, (Punct2{0, 10}));

    // A join turning by 9.5 degrees is no corner, by 10.5 degrees it is.
    for (double grade : {9.5, 10.5}) {
        const double a = grade * PI / 180;
        const ListaSeg l = trasee::lista({Seg({0, 0}, {50, 0}),
                                          Seg({50, 0}, {50 + 50 * std::cos(a), 50 * std::sin(a)}),
                                          Seg({50 + 50 * std::cos(a), 50 * std::sin(a)}, {0, 0})});
        // The two real corners are far; the tool stands at the join.
        EXPECT_EQ(trasee::porneste(l, "colt", Poz{50, 0, 0})->front().p0,
                  grade > 10 ? (Punct2{50, 0}) : (Punct2{50 + 50 * std::cos(a), 50 * std::sin(a)}))
            << grade;
    }
    // A segment too short for a direction turns 90 degrees at both ends.
    const ListaSeg scurt =
        trasee::lista({Seg({0, 0}, {50, 0}), Seg({50, 0}, {50 + 5e-6, 0}),
                       Seg({50 + 5e-6, 0}, {100, 0}), Seg({100, 0}, {0, 0}, 1.0)});
    EXPECT_EQ(trasee::porneste(scurt, "colt", Poz{50.1, 0, 0})->front().p0, (Punct2{50 + 5e-6, 0}));
    EXPECT_EQ(trasee::_directie({1, 1}, {1 + 5e-10, 1}), (Punct2{0, 0}));
    EXPECT_EQ(trasee::_directie({1, 1}, {1, 4}), (Punct2{0, 1}));
}

TEST(Porneste, Mijloc) {
    const ListaSeg d = dreptunghi_segs(0, 0, 100, 20);
    const ListaSeg r = trasee::porneste(d, "mijloc", Poz{0, 0, 0});
    ASSERT_EQ(r->size(), 5u);
    EXPECT_EQ(r->front().p0, (Punct2{50, 0}));
    EXPECT_NEAR(r->front().L, 50, 1e-12);
    EXPECT_NEAR(r->back().L, 50, 1e-12);
    EXPECT_EQ(r->back().p1, (Punct2{50, 0}));
    // The tool's position plays no part.
    EXPECT_EQ(starturi(trasee::porneste(d, "mijloc", Poz{100, 20, 0})), starturi(r));
    // Arcs only: the longest arc is split at its middle.
    const ListaSeg arce = trasee::segmente({{0, 0, 1}, {10, 0, 0.3}}, true);
    const ListaSeg m = trasee::porneste(arce, "mijloc", Poz{0, 0, 0});
    ASSERT_EQ(m->size(), 3u);
    EXPECT_NEAR(m->front().p0.x, 5, 1e-9);
    EXPECT_NEAR(m->front().p0.y, -5, 1e-9);
}

TEST(Colturi, DinVarfuri) {
    const std::vector<Punct3> patrat{{0, 0, 0}, {100, 0, 0}, {100, 100, 0}, {0, 100, 0}};
    const auto c = trasee::colturi(patrat, true);
    ASSERT_EQ(c.size(), 4u);
    EXPECT_EQ(c[1].v, (Punct2{100, 0}));
    EXPECT_EQ(c[1].d_in, (Punct2{1, 0}));
    EXPECT_EQ(c[1].d_out, (Punct2{0, 1}));
    // Rounded corners tangent to the sides: none.
    EXPECT_TRUE(trasee::colturi(dreptunghi_rotunjit(0, 0, 50, 30, 5), true).empty());
    // 10 degrees exactly is no corner.
    const double a = 10 * PI / 180;
    EXPECT_TRUE(trasee::colturi(
                    {{0, 0, 0}, {10, 0, 0}, {10 + 10 * std::cos(a), 10 * std::sin(a), 0}}, false)
                    .empty());
    // A closed two-vertex list turns 180 degrees at both.
    EXPECT_EQ(trasee::colturi({{0, 0, 0}, {10, 0, 0}}, true).size(), 2u);
    // Open: the ends never count; two vertices give nothing.
    EXPECT_EQ(trasee::colturi({{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {0, 10, 0}}, false).size(), 2u);
    EXPECT_TRUE(trasee::colturi({{0, 0, 0}, {10, 0, 0}}, false).empty());
    EXPECT_TRUE(trasee::colturi({{0, 0, 0}}, true).empty());
    // Next to a zero-length segment: skipped.
    EXPECT_EQ(trasee::colturi({{0, 0, 0}, {10, 0, 0}, {10, 0, 0}, {10, 10, 0}}, false).size(), 0u);
    // A line running on into a tangent arc makes no corner, whatever the radius.
    for (double b : {0.05, 0.2, 0.9}) {
        const double cc = 2 * std::atan(b);
        const std::vector<Punct3> vf{
            {0, 0, 0}, {10, 0, b}, {10 + 5 * std::cos(cc), 5 * std::sin(cc), 0}};
        EXPECT_TRUE(trasee::colturi(vf, false).empty()) << b;
    }
    EXPECT_EQ(trasee::_rot({1, 0}, PI / 2).y, 1);
}

TEST(Dogbone, PatratInauntruSiAfara) {
    const std::vector<Punct3> patrat{{0, 0, 0}, {100, 0, 0}, {100, 100, 0}, {0, 100, 0}};
    const auto c = trasee::colturi(patrat, true);
    const trasee::Arie a = regiune(dreptunghi(0, 0, 100, 100));
    const geos::Pregatita ap = geos::pregateste(a.get());
    const auto in = [&](Punct2 p) { return geos::contine(ap.get(), p.x, p.y); };
    const auto afara = [&](Punct2 p) { return !geos::contine(ap.get(), p.x, p.y); };
    const ListaSeg bucla = dreptunghi_segs(3, 3, 97, 97);
    const ListaSeg r = trasee::adauga_dogbone(bucla, c, 3, in);
    ASSERT_EQ(r->size(), 12u);
    for (std::size_t i = 0; i < 4; ++i) {
        const Seg& dus = (*r)[3 * i + 1];
        const Seg& intors = (*r)[3 * i + 2];
        EXPECT_NEAR(dus.L, 3 * (std::sqrt(2.0) - 1), 1e-12);
        EXPECT_EQ(intors.p1, dus.p0);
        // The tip lies at the tool radius from its vertex.
        double best = INFINITY;
        for (const Colt& k : c)
            best = std::min(best, std::hypot(dus.p1.x - k.v.x, dus.p1.y - k.v.y));
        EXPECT_NEAR(best, 3, 1e-9);
    }
    // A corner at the loop's start and end point: its pair ends the list.
    EXPECT_EQ(r->back().p1, (Punct2{3, 3}));
    // Outside: every probe lands in the part that stays; the same list object.
    const ListaSeg b2 = dreptunghi_segs(-3, -3, 103, 103);
    EXPECT_EQ(trasee::adauga_dogbone(b2, c, 3, afara), b2);
    EXPECT_EQ(trasee::adauga_dogbone(bucla, {}, 3, in), bucla);
    const ListaSeg gol = trasee::lista({});
    EXPECT_EQ(trasee::adauga_dogbone(gol, c, 3, in), gol);
}

TEST(Dogbone, AdaosSiToleranta) {
    // Tool radius 3 at a 90 degree corner: an allowance of 0.1 keeps the
    // dogbone (0.141 mm off, tolerance 0.15), 0.2 loses it (0.283 mm).
    const auto c = trasee::colturi({{0, 0, 0}, {100, 0, 0}, {100, 100, 0}, {0, 100, 0}}, true);
    const auto in = [](Punct2 p) { return p.x > 0 && p.y > 0 && p.x < 100 && p.y < 100; };
    for (const auto& [adaos, cate] :
         std::vector<std::pair<double, std::size_t>>{{0.1, 12}, {0.2, 4}}) {
        const double o = 3 + adaos;
        EXPECT_EQ(trasee::adauga_dogbone(dreptunghi_segs(o, o, 100 - o, 100 - o), c, 3, in)->size(),
                  cate)
            << adaos;
    }
    // Tool radius 0.2: the tolerance is 0.02, not 0.01.
    const double o = 0.2 + 0.014;
    EXPECT_EQ(trasee::adauga_dogbone(dreptunghi_segs(o, o, 100 - o, 100 - o), c, 0.2, in)->size(),
              12u);
    // Two vertices turning back on themselves: alfa 0, skipped.
    const auto intors = trasee::colturi({{0, 0, 0}, {10, 0, 0}}, true);
    const ListaSeg l = trasee::segmente({{0, 0, 0}, {10, 0, 0}}, true);
    EXPECT_EQ(trasee::adauga_dogbone(l, intors, 1, [](Punct2) { return true; }), l);
}

TEST(Dogbone, LDoarColtulIntrand) {
    // An L-shaped part, outside profile: only its reflex vertex gets a dogbone.
    const std::vector<Punct3> l{{0, 0, 0},   {60, 0, 0},  {60, 20, 0},
                                {20, 20, 0}, {20, 50, 0}, {0, 50, 0}};
    const auto c = trasee::colturi(l, true);
    ASSERT_EQ(c.size(), 6u);
    std::vector<Punct2> pts;
    for (const auto& v : l)
        pts.push_back({v.x, v.y});
    pts.push_back(pts.front());
    const trasee::Arie a = regiune(pts);
    const auto inel = trasee::inele(trasee::umfla(a, 3), true).front();
    const ListaSeg bucla = trasee::din_inel(inel);
    const geos::Pregatita ap = geos::pregateste(a.get());
    const ListaSeg r = trasee::adauga_dogbone(
        bucla, c, 3, [&](Punct2 p) { return !geos::contine(ap.get(), p.x, p.y); });
    ASSERT_EQ(r->size(), bucla->size() + 2);
    int varfuri = 0;
    for (std::size_t i = 0; i + 1 < r->size(); ++i) {
        if ((*r)[i].p1 == (*r)[i + 1].p0 && (*r)[i + 1].p1 == (*r)[i].p0 && !(*r)[i].centru()) {
            EXPECT_NEAR(std::hypot((*r)[i].p1.x - 20, (*r)[i].p1.y - 20), 3, 1e-9);
            ++varfuri;
        }
    }
    EXPECT_EQ(varfuri, 1);
}

} // namespace
