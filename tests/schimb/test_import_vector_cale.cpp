// The import's matrices, its path builder and the step from paths to shapes:
// matrix order against QTransform, arcs that stay arcs only under a
// similarity, the three closing tolerances, and how paint lands on shapes.

#include "geometrie/geometrie.h"
#include "schimb/import_vector.h"

#include <QTransform>
#include <cmath>
#include <gtest/gtest.h>
#include <numbers>
#include <random>

using namespace import_vector;
using geometrie::BEZ;
using std::numbers::pi;

namespace {

// The one tolerance covers x, y and b alike, so b is compared by nearness even when it holds the
// marker BEZ. The checks are EXPECTs, so a wrong point is reported and the test goes on.
void aproape(const Punct3& p, double x, double y, double b, double tol = 1e-12) {
    EXPECT_NEAR(p.x, x, tol);
    EXPECT_NEAR(p.y, y, tol);
    EXPECT_NEAR(p.b, b, tol);
}

// A matrix maps x to a*x + c*y + e and y to b*x + d*y + f. Here (2, 5) gives 3 + 10 + 7 = 20 and
// -1 + 15 - 4 = 10, and QTransform built from the six numbers in the same order must agree.
TEST(MatriceImport, OrdineaEsteCeaDinSvgSiQTransform) {
    const Matrice m{1.5, -0.5, 2.0, 3.0, 7.0, -4.0};
    const QTransform q(m.a, m.b, m.c, m.d, m.e, m.f);
    const Punct2 p = aplica(m, 2.0, 5.0);
    const QPointF r = q.map(QPointF(2.0, 5.0));
    EXPECT_DOUBLE_EQ(p.x, r.x());
    EXPECT_DOUBLE_EQ(p.y, r.y());

    // compune(m, n) applies n first and m second, so it has to equal aplica(m, ...) of what
    // aplica(n, ...) gives. The tolerance allows for the different order of the roundings.
    const Matrice n{0.3, 1.1, -2.0, 0.7, 1.0, 2.0};
    const Punct2 doua = aplica(m, aplica(n, 2.0, 5.0).x, aplica(n, 2.0, 5.0).y);
    const Punct2 compusa = aplica(compune(m, n), 2.0, 5.0);
    EXPECT_NEAR(compusa.x, doua.x, 1e-12);
    EXPECT_NEAR(compusa.y, doua.y, 1e-12);
    EXPECT_EQ(compune(ID, m), m);
    EXPECT_EQ(compune(m, ID), m);

    // Here the order shows in whole numbers: scaling first and then moving takes 1 to 2 and then
    // 12, while moving first takes it to 11 and then 22.
    const Matrice mutare{1, 0, 0, 1, 10, 0}, scara{2, 0, 0, 2, 0, 0};
    EXPECT_EQ(aplica(compune(mutare, scara), 1, 0).x, 12.0);
    EXPECT_EQ(aplica(compune(scara, mutare), 1, 0).x, 22.0);
    // A quarter turn takes the x axis onto the y axis; swapped b and c would give -1 here.
    const Punct2 sfert = aplica({0, 1, -1, 0, 0, 0}, 1, 0);
    EXPECT_EQ(sfert.x, 0.0);
    EXPECT_EQ(sfert.y, 1.0);
}

TEST(MatriceImport, Similaritati) {
    const double s = 0.26458333333333334, u = 30 * pi / 180, k = 3.7;
    struct Caz {
        Matrice m;
        bool similara;
    };
    // In order: a scale with a mirrored y, a 30 degree turn scaled by 3.7, a stretch along one
    // axis, a shear, and a matrix that collapses the plane to one point. A mirror still counts as
    // a similarity, and so does the collapse.
    const Caz cazuri[] = {
        {{s, 0, 0, -s, 0, 0}, true},
        {{k * std::cos(u), k * std::sin(u), -k * std::sin(u), k * std::cos(u), 5, 5}, true},
        {{2, 0, 0, 1, 0, 0}, false},
        {{1, 0, 0.5, 1, 0, 0}, false},
        {{0, 0, 0, 0, 3, 4}, true},
    };
    for (const Caz& c : cazuri)
        EXPECT_EQ(_similara(c.m), c.similara) << c.m.a << " " << c.m.c;
    // The mirrored matrix is a similarity with a negative determinant, so the sign of _det tells a
    // mirror apart where _similara does not.
    EXPECT_LT(_det({s, 0, 0, -s, 0, 0}), 0);
    EXPECT_EQ(_det({0, 0, 0, 0, 3, 4}), 0);
}

TEST(CaleImport, LiniiMutariSiInchideri) {
    // A line drawn before any move starts its subpath at the origin.
    Cale c(ID);
    c.linie(10, 0);
    ASSERT_EQ(c.subcai.size(), 1u);
    aproape(c.subcai[0].pts[0], 0, 0, 0);
    aproape(c.subcai[0].pts[1], 10, 0, 0);
    // A repeat of the last point adds nothing, but a step of 1e-8 is still a point of its own,
    // which makes three with the origin and (10, 0).
    c.linie(10, 0);
    c.linie(10 + 1e-8, 0);
    EXPECT_EQ(c.subcai[0].pts.size(), 3u);

    // The distance is taken after the matrix.
    Cale mica({1e-3, 0, 0, 1e-3, 0, 0});
    // The step of 1e-7 shrinks to 1e-10 under the matrix and is dropped. Measured before the
    // matrix it would be longer than the 1e-8 step kept above.
    mica.muta(0, 0);
    mica.linie(1e-7, 0);
    EXPECT_EQ(mica.subcai[0].pts.size(), 1u);

    Cale d(ID);
    // Each move opens a subpath, even when the one before it holds a single point.
    d.muta(1, 1);
    d.muta(2, 2);
    EXPECT_EQ(d.subcai.size(), 2u);
    d.linie(5, 2);
    // The last point lies 5e-8 from the start, so closing drops it and two points remain. This
    // tolerance is wider than the one for consecutive points, which keeps a step of 1e-8.
    d.linie(2 + 5e-8, 2);
    d.inchide();
    EXPECT_TRUE(d.subcai[1].inchis);
    EXPECT_EQ(d.subcai[1].pts.size(), 2u);
    // Closing a second time adds no subpath: the line that follows makes the third, not the
    // fourth.
    d.inchide();
    // After a close, drawing starts again at the closed subpath's start.
    d.linie(20, 0);
    ASSERT_EQ(d.subcai.size(), 3u);
    aproape(d.subcai[2].pts[0], 2, 2, 0);
    aproape(d.subcai[2].pts[1], 20, 0, 0);

    Cale e(ID);
    // Closing a path with no subpath leaves it empty.
    e.inchide();
    EXPECT_TRUE(e.subcai.empty());
    e.muta(0, 0);
    e.linie(3, 0);
    // A gap of 2e-7 is too wide for the closing step, so the point stays and the count is three.
    e.linie(2e-7, 0);
    e.inchide();
    EXPECT_EQ(e.subcai[0].pts.size(), 3u);
}

TEST(CaleImport, CerculRamaneArcDoarSubOSimilaritate) {
    // The full turn is split into two half turns, each with a bulge of tan(180° / 4), which
    // floating point gives as 0.9999999999999999. The end point falls back on the start and goes
    // when the path closes, leaving two points. Mirroring y reverses the direction, so the bulge
    // changes sign.
    for (const double sy : {1.0, -1.0}) {
        Cale c({1, 0, 0, sy, 0, 0});
        c.muta(10, 0);
        c.arc(0, 0, 10, 0, 2 * pi);
        c.inchide();
        ASSERT_EQ(c.subcai[0].pts.size(), 2u);
        aproape(c.subcai[0].pts[0], 10, 0, sy * 0.9999999999999999, 1e-15);
        EXPECT_NEAR(c.subcai[0].pts[1].x, -10, 1e-12);
        EXPECT_EQ(c.subcai[0].pts[1].b, sy * 0.9999999999999999);
    }
    // A stretched circle is no arc, so it becomes four cubic quarters. Each quarter adds two
    // handles and an end point; closing drops the last end, so 1 + 4 * 3 - 1 = 12 points remain.
    Cale lat({2, 0, 0, 1, 0, 0});
    lat.muta(10, 0);
    lat.arc(0, 0, 10, 0, 2 * pi);
    lat.inchide();
    const auto& v = lat.subcai[0].pts;
    ASSERT_EQ(v.size(), 12u);
    // Every third point lies on the curve, here an ellipse with half axes 20 and 10. The two
    // between are handles, marked by BEZ in place of a bulge.
    for (size_t i = 0; i < v.size(); ++i)
        if (i % 3 == 0)
            EXPECT_NEAR(std::pow(v[i].x / 20, 2) + std::pow(v[i].y / 10, 2), 1, 1e-12);
        else
            EXPECT_EQ(v[i].b, BEZ);

    // Three quarters of a turn are split into two arcs of 135 degrees, each with the bulge
    // tan(33.75°) = 0.668. Under the shear below, the same sweep takes three cubics instead, 1 + 3
    // * 3 = 10 points.
    Cale trei(ID);
    trei.muta(1, 0);
    trei.arc(0, 0, 1, 0, 1.5 * pi);
    ASSERT_EQ(trei.subcai[0].pts.size(), 3u);
    EXPECT_NEAR(trei.subcai[0].pts[0].b, 0.6681786379192989, 1e-15);
    Cale trei_bez({1, 0, 0.2, 1, 0, 0});
    trei_bez.muta(1, 0);
    trei_bez.arc(0, 0, 1, 0, 1.5 * pi);
    EXPECT_EQ(trei_bez.subcai[0].pts.size(), 10u);
    Cale sfert(ID);
    sfert.muta(1, 0);
    sfert.arc(0, 0, 1, 0, pi / 2);
    EXPECT_EQ(sfert.subcai[0].pts.size(), 2u);
}

TEST(CaleImport, ElipsaSiMaturareNula) {
    Cale c(ID);
    c.muta(20, 0);
    // An ellipse is written as cubics even under the identity. The handles stand at 0.5523 of each
    // half axis: 10 * 0.5523 = 5.523 up from the start and 20 * 0.5523 = 11.046 along from the
    // end.
    c.elipsa(0, 0, 20, 10, 0, 0, pi / 2);
    const auto& v = c.subcai[0].pts;
    ASSERT_EQ(v.size(), 4u);
    aproape(v[1], 20, 5.522847498307933, BEZ, 1e-12);
    aproape(v[2], 11.045694996615868, 10, BEZ, 1e-12);
    aproape(v[3], 0, 10, 0, 1e-12);

    // A sweep of zero still adds its piece: one point for the arc and three for the ellipse,
    // although they fall on the point before. The dropping of repeated points seen with lines does
    // not apply here.
    Cale z(ID);
    z.muta(5, 0);
    z.arc(0, 0, 5, 0, 0);
    EXPECT_EQ(z.subcai[0].pts.size(), 2u);
    z.elipsa(0, 0, 5, 5, 0, 0, 0);
    EXPECT_EQ(z.subcai[0].pts.size(), 5u);
}

TEST(CaleImport, BugetulOpresteMaturarileUriaseSiPuncteleNefinite) {
    Buget b(QStringLiteral("rau.svg"));
    Cale c(ID, &b);
    c.muta(1, 0);
    // The number of pieces grows with the sweep, so a huge one has to be refused instead of being
    // drawn piece by piece.
    EXPECT_THROW(c.arc(0, 0, 1, 0, 1e300), model::EroareFisier);
    // 1e308 * 10 overflows to infinity. The point is refused after the matrix, although the
    // numbers passed in were finite.
    Cale inf({1e308, 0, 0, 1e308, 0, 0}, &b);
    EXPECT_THROW(inf.muta(10, 10), model::EroareFisier);
    try {
        inf.muta(10, 10);
    } catch (const model::EroareFisier& e) {
        // The error names the file given to the budget, which is how a path that knows no file can
        // report one.
        EXPECT_TRUE(e.mesaj().contains(QStringLiteral("rau.svg")));
    }
}

// ---- paths to shapes ----

Cale patrat(double x, double y, double l, bool inchis = true) {
    // The corners run from (x, y) along x first, so the first point is the corner with the
    // smallest coordinates. The tests below rely on that when they read a shape's x and y.
    Cale c(ID);
    c.muta(x, y);
    c.linie(x + l, y);
    c.linie(x + l, y + l);
    c.linie(x, y + l);
    if (inchis) c.inchide();
    return c;
}

TEST(FormeDinCale, FaraVopseaNimicSiMutareSinguraNimic) {
    // The arguments after the path are the fill and then the stroke. A path with neither gives no
    // shape, and a lone move gives none even with both.
    Cale c = patrat(0, 0, 5);
    EXPECT_TRUE(_forme_din_cale(c, std::nullopt, std::nullopt).isEmpty());
    Cale m(ID);
    m.muta(3, 3);
    EXPECT_TRUE(_forme_din_cale(m, QStringLiteral("red"), QStringLiteral("blue")).isEmpty());
}

TEST(FormeDinCale, DreptunghiTriunghiInchisSiLinii) {
    Cale c = patrat(1, 2, 5);
    auto f = _forme_din_cale(c, QStringLiteral("#FF0000"), std::nullopt);
    ASSERT_EQ(f.size(), 1);
    EXPECT_EQ(f[0]->tip, model::DREPTUNGHI);
    EXPECT_EQ(f[0]->layer, LAYER);
    EXPECT_EQ(*f[0]->campuri.gaseste(QStringLiteral("w")), QStringLiteral("5"));
    // The colour comes out in lower case, and a stroke that was not given leaves culoare empty.
    EXPECT_EQ(f[0]->umplere, QStringLiteral("#ff0000"));
    EXPECT_EQ(f[0]->culoare, QString());

    // Four points back at the start close; three stay open.
    Cale t(ID);
    t.muta(0, 0);
    t.linie(4, 0);
    t.linie(0, 3);
    // No close is asked for here, but an end within 5e-7 of the start closes the outline at this
    // step, although the path builder itself keeps a gap of 2e-7. The returning point is dropped,
    // so three corners remain.
    t.linie(5e-7, 0);
    auto ft = _forme_din_cale(t, QStringLiteral("#00ff00"), QStringLiteral("#000000"));
    ASSERT_EQ(ft.size(), 1);
    EXPECT_EQ(ft[0]->tip, model::POLILINIE);
    EXPECT_TRUE(ft[0]->inchisa);
    EXPECT_EQ(ft[0]->puncte.size(), 3);
    EXPECT_EQ(ft[0]->umplere, QStringLiteral("#00ff00"));
    EXPECT_EQ(*ft[0]->campuri.gaseste(QStringLiteral("w")), QStringLiteral("0"));
    Cale v(ID);
    v.muta(0, 0);
    v.linie(4, 0);
    // Out and back along one line encloses nothing, so three points stay open even though the last
    // is exactly the first.
    v.linie(0, 0);
    auto fv = _forme_din_cale(v, std::nullopt, QStringLiteral("#000000"));
    ASSERT_EQ(fv.size(), 1);
    EXPECT_FALSE(fv[0]->inchisa);
    EXPECT_FALSE(fv[0]->umplere);

    Cale l(ID);
    l.muta(0, 0);
    l.linie(4, 0);
    auto fl = _forme_din_cale(l, std::nullopt, QStringLiteral("#000000"));
    EXPECT_EQ(fl[0]->tip, model::LINIE);
    // Two points make a line only while the segment is straight; with a bulge the same subpath has
    // to become a polyline to keep its curve.
    l.subcai[0].pts[0].b = 0.5;
    EXPECT_EQ(_forme_din_cale(l, std::nullopt, QStringLiteral("#000000"))[0]->tip,
              model::POLILINIE);
}

TEST(FormeDinCale, UmplereFaraConturLasaDeschiseleSiGauriDupaArie) {
    Cale c = patrat(0, 0, 10);
    // The second subpath is left open and there is no stroke to draw it, so only the closed square
    // comes out.
    c.muta(20, 20);
    c.linie(25, 30);
    c.linie(30, 20);
    auto f = _forme_din_cale(c, QStringLiteral("#123456"), std::nullopt);
    ASSERT_EQ(f.size(), 1);
    EXPECT_EQ(f[0]->tip, model::DREPTUNGHI);

    // The larger box is the outline wherever it comes.
    for (const bool mare_intai : {false, true}) {
        // Both turns build the same two squares, 100 to 120 and 105 to 109 in x, and swap only
        // which comes first.
        Cale g = mare_intai ? patrat(100, 0, 20) : patrat(105, 5, 4);
        Cale h = mare_intai ? patrat(105, 5, 4) : patrat(100, 0, 20);
        g.subcai.push_back(h.subcai[0]);
        auto r = _forme_din_cale(g, QStringLiteral("#123456"), QStringLiteral("#000000"), LAYER,
                                 0.12345, 1.7);
        ASSERT_EQ(r.size(), 1);
        EXPECT_EQ(r[0]->tip, model::POLILINIE);
        EXPECT_EQ(*r[0]->campuri.gaseste(QStringLiteral("x")), QStringLiteral("100"));
        ASSERT_EQ(r[0]->inele.size(), 1);
        // Points are kept relative to the shape's own x and y, those of the hole included: its
        // corner at 105, 5 reads as 5, 5 from the outline's 100, 0. A square with a hole is a
        // polyline, not a rectangle.
        EXPECT_EQ(r[0]->puncte[0], (PunctText{"0", "0", "0"}));
        EXPECT_EQ(r[0]->inele[0][0], (PunctText{"5", "5", "0"}));
        // The width is rounded to three decimals and the opacity of 1.7 is held to 1.
        EXPECT_EQ(r[0]->grosime, 0.123);
        EXPECT_EQ(r[0]->opacitate, 1.0);
    }
}

// A mend: a closed subpath is a hole only of the one that holds it; one
// outside every other is a shape of its own, never a hole outside its shell.
TEST(FormeDinCale, PartileSeparateSuntFormeProprii) {
    auto patrate = [](std::initializer_list<std::array<double, 3>> p) {
        Cale c(ID);
        for (const auto& [x, y, l] : p)
            c.subcai.push_back(patrat(x, y, l).subcai[0]);
        return c;
    };
    auto x_y = [](const model::FormaPtr& f) {
        return f->campuri.valoare("x") + " " + f->campuri.valoare("y") + " " + f->tip + " " +
               QString::number(f->inele.size());
    };
    struct Caz {
        const char* ce;
        Cale cale;
        QStringList forme; // x, y, kind and holes of each shape, in order
    };
    // Depth decides the role: a ring inside none is an outline, one inside that is its hole, and
    // one inside the hole is an outline again. In the nested case the squares of side 100, 80 and
    // 60 are shape, hole and shape. Shapes come out largest box first, so the square of side 10 at
    // 200 follows the one of side 60.
    const Caz cazuri[] = {
        {"M0 0h10v10h-10z M20 0h5v5h-5z",
         patrate({{0, 0, 10}, {20, 0, 5}}),
         {"0 0 dreptunghi 0", "20 0 dreptunghi 0"}},
        // Equal boxes keep their order.
        {"two alike", patrate({{0, 0, 4}, {50, 0, 4}}), {"0 0 dreptunghi 0", "50 0 dreptunghi 0"}},
        // A frame, an island in its hole, and a square with a hole of its own
        // given before it.
        {"nested",
         patrate({{0, 0, 100}, {10, 10, 80}, {20, 20, 60}, {205, 5, 2}, {200, 0, 10}}),
         {"0 0 polilinie 1", "20 20 dreptunghi 0", "200 0 polilinie 1"}},
        // Holes given first, of one outline: as before, the largest box is the outline.
        {"holes first", patrate({{2, 2, 2}, {6, 6, 3}, {0, 0, 10}}), {"0 0 polilinie 2"}},
    };
    for (const Caz& c : cazuri) {
        Cale cale = c.cale;
        const auto r = _forme_din_cale(cale, QStringLiteral("#123456"), std::nullopt);
        QStringList got;
        for (const auto& f : r) {
            got << x_y(f);
            EXPECT_EQ(f->umplere, QStringLiteral("#123456")) << c.ce;
            EXPECT_EQ(f->culoare, QString()) << c.ce;
        }
        EXPECT_EQ(got, c.forme) << c.ce;
    }
    // The holes of one outline keep the order of their boxes, largest first.
    Cale g = patrate({{2, 2, 2}, {6, 6, 3}, {0, 0, 10}});
    const auto r = _forme_din_cale(g, QStringLiteral("#123456"), std::nullopt);
    ASSERT_EQ(r.size(), 1);
    EXPECT_EQ(r[0]->inele[0][0], (PunctText{"6", "6", "0"}));
    EXPECT_EQ(r[0]->inele[1][0], (PunctText{"2", "2", "0"}));

    // A circle drawn inside a square of the same box, the circle first: the
    // square holds it, it does not hold the square.
    Cale o(ID);
    // The circle's box is 0 to 10 both ways, the same as the square's, so box size cannot tell
    // which holds the other. The square must come out as the outline with four points and the
    // circle as its hole with two.
    o.muta(10, 5);
    o.arc(5, 5, 5, 0, 2 * pi);
    o.inchide();
    o.subcai.push_back(patrat(0, 0, 10).subcai[0]);
    const auto cu_cerc = _forme_din_cale(o, QStringLiteral("#123456"), std::nullopt);
    ASSERT_EQ(cu_cerc.size(), 1);
    EXPECT_EQ(cu_cerc[0]->puncte.size(), 4);
    ASSERT_EQ(cu_cerc[0]->inele.size(), 1);
    EXPECT_EQ(cu_cerc[0]->inele[0].size(), 2);
}

// Many rings in one path, in a shuffled order: each cell's shapes and holes
// come out as the cell alone gives them. The cells put the nearest holder
// search through its turns: a box that holds a ring whose outline does not
// (a square in an L's notch), the holder further out than such a box, rings
// five deep, twins, and rings side by side with nothing around them.
TEST(FormeDinCale, MulteInelePastreazaCuibul) {
    using Inel = std::vector<std::array<double, 2>>;
    const auto patrat_ = [](double x, double y, double l) {
        return Inel{{x, y}, {x + l, y}, {x + l, y + l}, {x, y + l}};
    };
    // The L has arms 8 wide in a box of 20 by 20. A square at 12, 12 lies in the box but outside
    // the outline, while one at 1, 1 lies in the material.
    const auto l_ = [](double x, double y) {
        return Inel{{x, y},         {x + 20, y},     {x + 20, y + 8},
                    {x + 8, y + 8}, {x + 8, y + 20}, {x, y + 20}};
    };
    struct Celula {
        std::vector<Inel> inele;
        QStringList forme; // "dx dy kind holes" of each shape, from the cell's corner
    };
    // In the last cell the square in the notch skips the L and belongs to the outer square, which
    // so has two holes. Of the five nested squares those at 0, 4 and 8 are shapes and those at 2
    // and 6 are holes. Of twins, one becomes the hole of the other.
    const std::vector<Celula> fel = {
        {{{{0, 0}, {3, 0}, {3, 20}, {0, 20}}}, {"0 0 dreptunghi 0"}},
        {{patrat_(0, 0, 20), patrat_(5, 5, 10)}, {"0 0 polilinie 1"}},
        {{patrat_(0, 0, 20), patrat_(3, 3, 14), patrat_(6, 6, 8)},
         {"0 0 polilinie 1", "6 6 dreptunghi 0"}},
        {{patrat_(0, 0, 20), patrat_(0, 0, 20)}, {"0 0 polilinie 1"}},
        {{l_(0, 0), patrat_(12, 12, 5), patrat_(1, 1, 5)},
         {"0 0 polilinie 1", "12 12 dreptunghi 0"}},
        {{patrat_(0, 0, 20), patrat_(2, 2, 16), patrat_(4, 4, 12), patrat_(6, 6, 8),
          patrat_(8, 8, 4)},
         {"0 0 polilinie 1", "4 4 polilinie 1", "8 8 dreptunghi 0"}},
        {{patrat_(-2, -2, 24), l_(0, 0), patrat_(12, 12, 5)}, {"-2 -2 polilinie 2"}},
    };
    struct Pus {
        double x, y;
        const Inel* inel;
    };
    std::vector<Pus> toate;
    QStringList asteptat;
    std::mt19937 gen(109);
    for (int k = 0; k < 3000; ++k) {
        const Celula& c = fel[gen() % fel.size()];
        // Cells stand 30 apart, 60 to a row. The widest ring reaches from -2 to 22, so a gap of at
        // least 6 remains and no ring can hold one from another cell.
        const double x = (k % 60) * 30.0, y = (k / 60) * 30.0;
        for (const Inel& i : c.inele)
            toate.push_back({x, y, &i});
        for (const QString& f : c.forme) {
            const QStringList p = f.split(' ');
            asteptat << QString::number(x + p[0].toDouble()) + ' ' +
                            QString::number(y + p[1].toDouble()) + ' ' + p[2] + ' ' + p[3];
        }
    }
    // The expected list is complete before the shuffle, and the rings keep their own cell's
    // offset, so the order changes nothing in what is expected.
    std::shuffle(toate.begin(), toate.end(), gen);
    Cale cale(ID);
    for (const Pus& p : toate) {
        cale.muta(p.x + (*p.inel)[0][0], p.y + (*p.inel)[0][1]);
        for (size_t i = 1; i < p.inel->size(); ++i)
            cale.linie(p.x + (*p.inel)[i][0], p.y + (*p.inel)[i][1]);
        cale.inchide();
    }
    const auto r = _forme_din_cale(cale, QStringLiteral("#123456"), std::nullopt);
    QStringList got;
    for (const auto& f : r)
        got << f->campuri.valoare("x") + ' ' + f->campuri.valoare("y") + ' ' + f->tip + ' ' +
                   QString::number(f->inele.size());
    // The count, taken without building shapes here, must match the number of shapes the same path
    // gives.
    EXPECT_EQ(_numar_forme(cale, true, false), asteptat.size());
    // Both lists are sorted as text because the shapes' order depends on box sizes and on the
    // shuffle. Repeated entries still count, so a lost or doubled shape shows.
    got.sort();
    asteptat.sort();
    EXPECT_EQ(got, asteptat);
}

TEST(FormeDinCale, GrosimeSiOpacitate) {
    struct Caz {
        std::optional<double> grosime;
        std::optional<double> asteptat;
    };
    // A width of 0.1 comes out unset, just as when none is given, while 0.35 is kept and 0.12345
    // is rounded to 0.123.
    for (const Caz& k : {Caz{0.1, std::nullopt}, Caz{0.35, 0.35}, Caz{0.12345, 0.123},
                         Caz{std::nullopt, std::nullopt}}) {
        Cale c = patrat(0, 0, 1);
        EXPECT_EQ(_forme_din_cale(c, std::nullopt, QStringLiteral("#000000"), LAYER, k.grosime)[0]
                      ->grosime,
                  k.asteptat);
    }
    // A negative opacity is held at 0 on a filled square.
    Cale c = patrat(0, 0, 1);
    EXPECT_EQ(
        _forme_din_cale(c, QStringLiteral("#ff0000"), std::nullopt, LAYER, {}, -0.2)[0]->opacitate,
        0.0);
    // An open line keeps an opacity of 1 although a fill colour and 0.3 are passed.
    Cale l(ID);
    l.muta(0, 0);
    l.linie(1, 0);
    EXPECT_EQ(
        _forme_din_cale(l, QStringLiteral("#ff0000"), QStringLiteral("#000000"), LAYER, {}, 0.3)[0]
            ->opacitate,
        1.0);
}

} // namespace
