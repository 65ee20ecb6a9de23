/*
 * Exercises the geos wrapper: building lines, rings, polygons and collections, then overlay,
 * distance, containment, simplification and repair on them. Owning geos::Geometrie values lend raw
 * pointers through get(), so an owner has to outlive the use of its pointer. Members and outer
 * rings are likewise read through pointers into their parent. Failures are expected as EroareGeos,
 * while an operation that finds nothing gives an empty geometry.
 */
#include "geometrie/geos.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <thread>

namespace {

const QList<Punct2> PATRAT{{0, 0}, {10, 0}, {10, 10}, {0, 10}};
const QList<Punct2> GAURA{{4, 4}, {6, 4}, {6, 6}, {4, 6}};

TEST(Geos, PoligonCuGauraArieSiContinere) {
    geos::Geometrie p = geos::poligon(PATRAT, {GAURA});
    EXPECT_DOUBLE_EQ(geos::arie(p.get()), 96.0);
    // A prepared GEOS geometry refers to the one it was made from, so p has to outlive pr;
    // declaring p first ensures that.
    geos::Pregatita pr = geos::pregateste(p.get());
    EXPECT_TRUE(geos::contine(pr.get(), 1, 1));
    EXPECT_FALSE(geos::contine(pr.get(), 5, 5));  // in the hole
    EXPECT_FALSE(geos::contine(pr.get(), 10, 5)); // on the boundary
    EXPECT_FALSE(geos::contine(pr.get(), 11, 5));
}

TEST(Geos, IntersectieDeLinii) {
    geos::Geometrie a = geos::linie({{0, 0}, {10, 10}});
    geos::Geometrie b = geos::linie({{0, 10}, {10, 0}});
    // The intersection is a temporary that lives until the end of this statement, long enough for
    // its coordinates to be copied into the list.
    QList<Punct2> c = geos::coordonate(geos::intersectie(a.get(), b.get()).get());
    ASSERT_EQ(c.size(), 1);
    EXPECT_DOUBLE_EQ(c[0].x, 5.0);
    EXPECT_DOUBLE_EQ(c[0].y, 5.0);
    geos::Geometrie d = geos::linie({{20, 0}, {30, 0}});
    EXPECT_TRUE(geos::coordonate(geos::intersectie(a.get(), d.get()).get()).isEmpty());
}

TEST(Geos, EsecurileDevinEroare) {
    EXPECT_THROW(geos::poligon({{0, 0}}), geos::EroareGeos);
    // A bow-tie is not a valid polygon: overlay refuses it.
    geos::Geometrie fluture = geos::poligon({{0, 0}, {1, 1}, {1, 0}, {0, 1}});
    geos::Geometrie patrat = geos::poligon(PATRAT);
    try {
        geos::intersectie(fluture.get(), patrat.get());
        ADD_FAILURE() << "no error";
    } catch (const geos::EroareGeos& e) {
        EXPECT_TRUE(e.mesaj().contains("Self-intersection")) << e.what();
    }
}

TEST(Geos, RelatieSiPuncteApropiate) {
    geos::Geometrie a = geos::linie({{0, 0}, {10, 0}});
    geos::Geometrie b = geos::linie({{5, -5}, {5, 5}});
    // The pattern lists how interior, boundary and exterior of b meet those of a. The leading 0
    // says that the interiors cross in a point, the third character, 1, that a line's worth of b
    // lies outside a.
    EXPECT_EQ(geos::relatie(b.get(), a.get()), "0F1FF0102");
    geos::Geometrie p = geos::poligon(PATRAT);
    geos::Geometrie q = geos::poligon({{12, 3}, {15, 3}, {15, 6}});
    const auto [pe_p, pe_q] = geos::puncte_apropiate(p.get(), q.get());
    // The nearest point of p lies inside an edge, not on a corner, and the pair comes in the order
    // of the arguments.
    EXPECT_EQ(pe_p, (Punct2{10, 3}));
    EXPECT_EQ(pe_q, (Punct2{12, 3}));
    EXPECT_DOUBLE_EQ(geos::distanta(p.get(), q.get()), 2);
    // The limit itself counts as within the distance.
    EXPECT_TRUE(geos::la_distanta(p.get(), q.get(), 2));
    EXPECT_FALSE(geos::la_distanta(p.get(), q.get(), 1.999));
}

TEST(Geos, InelLiniarSiSimplificare) {
    // Three points close a ring of four coordinates.
    geos::Geometrie t = geos::inel_liniar({{0, 0}, {10, 0}, {10, 10}});
    EXPECT_EQ(geos::tip(t.get()), GEOS_LINEARRING);
    EXPECT_EQ(geos::puncte(t.get()).size(), 4u);
    // Douglas-Peucker drops the points within the tolerance, even where the
    // result crosses itself; what it leaves of a ring is read whatever its type.
    geos::Geometrie l = geos::linie({{0, 0}, {5, 0.004}, {10, 0}, {10, 10}});
    EXPECT_EQ(geos::coordonate(geos::simplifica(l.get(), 0.01).get()),
              (QList<Punct2>{{0, 0}, {10, 0}, {10, 10}}));
    geos::Geometrie turtit = geos::inel_liniar({{0, 0}, {5, 0.004}, {10, 0}});
    // What remains has fewer than the four coordinates a ring needs, so reading it must not assume
    // a ring.
    EXPECT_LT(geos::coordonate(geos::simplifica(turtit.get(), 0.01).get()).size(), 4);
}

TEST(Geos, PoligonizareProiectieSiContinere) {
    // A square with a diagonal and a ring inside one half: three zones, the
    // half around the ring with a hole.
    std::vector<geos::Geometrie> l;
    l.push_back(geos::linie({{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}}));
    l.push_back(geos::linie({{0, 0}, {10, 10}}));
    l.push_back(geos::linie({{6, 1}, {8, 1}, {8, 3}, {6, 1}}));
    // Polygonizing needs lines that are split where they meet, which the unary union provides. The
    // collection takes over the lines, so l is spent after the move.
    geos::Geometrie retea = geos::uniune_unara(geos::colectie(std::move(l)).get());
    geos::Geometrie zone = geos::poligonizeaza(retea.get());
    ASSERT_EQ(geos::numar_membri(zone.get()), 3);
    std::vector<double> arii;
    int gauri = 0;
    for (int i = 0; i < 3; ++i) {
        arii.push_back(geos::arie(geos::membru(zone.get(), i)));
        gauri += geos::numar_gauri(geos::membru(zone.get(), i));
    }
    // Sorted because the order of the zones is not part of the check. The diagonal cuts the square
    // into 50 and 50, and the triangle of area 2 leaves 48 of one half.
    std::sort(arii.begin(), arii.end());
    EXPECT_EQ(arii, (std::vector<double>{2, 48, 50}));
    EXPECT_EQ(gauri, 1);

    geos::Geometrie p = geos::poligon(PATRAT, {GAURA});
    EXPECT_TRUE(geos::contine(p.get(), geos::punct(1, 1).get()));
    EXPECT_FALSE(geos::contine(p.get(), geos::punct(5, 5).get()));
    EXPECT_FALSE(geos::contine(p.get(), geos::punct(10, 5).get()));

    geos::Geometrie u = geos::linie({{0, 0}, {10, 0}, {10, 10}});
    EXPECT_DOUBLE_EQ(geos::proiecteaza(u.get(), 4, -3), 4);
    // The nearest point on the line is (10, 7), at 10 along the first edge plus 7 up the second. A
    // point before the start is held to 0.
    EXPECT_DOUBLE_EQ(geos::proiecteaza(u.get(), 12, 7), 17);
    EXPECT_DOUBLE_EQ(geos::proiecteaza(u.get(), -5, 0), 0);
    EXPECT_THROW(geos::proiecteaza(p.get(), 1, 1), geos::EroareGeos);
}

TEST(Geos, ColectiiSiUniuni) {
    geos::Geometrie gol = geos::colectie({});
    EXPECT_TRUE(geos::e_gol(gol.get()));
    EXPECT_TRUE(geos::e_gol(geos::uniune({}).get()));
    geos::Geometrie a = geos::poligon(PATRAT);
    geos::Geometrie b = geos::poligon({{5, 0}, {15, 0}, {15, 10}, {5, 10}});
    // The union only borrows a and b, which are used again below. The squares of 100 share 5 * 10
    // = 50, so the union is 150 and the symmetric difference 100.
    geos::Geometrie u = geos::uniune({a.get(), b.get()});
    EXPECT_EQ(geos::tip(u.get()), GEOS_POLYGON);
    EXPECT_DOUBLE_EQ(geos::arie(u.get()), 150);
    EXPECT_DOUBLE_EQ(geos::arie(geos::diferenta_simetrica(a.get(), b.get()).get()), 100);
    // The chain shell always gets its first point again.
    geos::Geometrie z = geos::poligon(std::vector<Punct2>{{0, 0}, {1, 0}, {0, 0}});
    EXPECT_EQ(geos::puncte(geos::exterior(z.get())).size(), 4u);
}

TEST(Geos, ArboreSTR) {
    geos::ArboreSTR t;
    for (std::size_t i = 0; i < 100; ++i) {
        const double x = static_cast<double>(i % 10) * 10, y = static_cast<double>(i / 10) * 10;
        t.adauga({x, y, x + 5, y}, i); // flat boxes too
    }
    std::vector<std::size_t> g;
    // The window touches only the row at y 0, where x 12 to 21 meets the boxes 10 to 15 and 20 to
    // 25, numbers 1 and 2. Boxes go in before the search, as a packed tree is built once.
    t.cauta({12, -1, 21, 1}, [&](std::size_t i) { g.push_back(i); });
    std::sort(g.begin(), g.end());
    EXPECT_EQ(g, (std::vector<std::size_t>{1, 2}));
}

TEST(Geos, FiecareFirAreContextulLui) {
    GEOSContextHandle_t aici = geos::context();
    GEOSContextHandle_t acolo = nullptr;
    double arie_acolo = 0;
    std::thread t([&] {
        acolo = geos::context();
        arie_acolo = geos::arie(geos::poligon(PATRAT).get());
    });
    // The join must come before the two results are read, or the threads would race on them. The
    // other thread's handle is only compared, not used.
    t.join();
    EXPECT_NE(aici, acolo);
    EXPECT_DOUBLE_EQ(arie_acolo, 100.0);
}

} // namespace

TEST(Geos, RotationSnapsQuarterTurnsAndMovesAreExact) {
    const auto g = geos::poligon({{1, 0}, {3, 0}, {3, 1}, {1, 1}});
    struct Caz {
        double grade;
        Punct2 primul;
    };
    // The cosine of 90 degrees does not come out as exactly 0 in floating point, so the exact
    // comparison below holds only if quarter turns are snapped.
    for (const Caz& c : {Caz{90, {0, 1}}, Caz{180, {-1, 0}}, Caz{270, {0, -1}}, Caz{-90, {0, -1}},
                         Caz{0, {1, 0}}}) {
        const auto r = geos::roteste(g.get(), c.grade, {0, 0});
        const auto p = geos::puncte(geos::exterior(r.get()));
        EXPECT_EQ(p.front(), c.primul) << c.grade;
        // -0.0 equals 0.0, so the comparison above cannot tell them apart; the sign bit can.
        EXPECT_FALSE(std::signbit(p.front().x) && p.front().x == 0) << c.grade;
    }
    const auto r45 = geos::roteste(g.get(), 45, {0, 0});
    EXPECT_NEAR(geos::puncte(geos::exterior(r45.get())).front().x, std::sqrt(0.5), 1e-15);
    const auto m = geos::muta(g.get(), 0.5, -2);
    EXPECT_EQ(geos::puncte(geos::exterior(m.get()))[2], (Punct2{3.5, -1}));

    const auto l = geos::poligon({{0, 0}, {4, 0}, {4, 1}, {1, 1}, {1, 4}, {0, 4}});
    // The hull cuts the corner from (4, 1) to (1, 4) off the 4 by 4 square: 16 - 3 * 3 / 2 = 11.5.
    EXPECT_EQ(geos::arie(geos::invelitoare_convexa(l.get()).get()), 11.5);
    EXPECT_TRUE(geos::intersecteaza(l.get(), g.get()));
    const auto alaturi = geos::poligon({{4, 0}, {5, 0}, {5, 1}, {4, 1}});
    EXPECT_TRUE(geos::atinge(l.get(), alaturi.get()));
    EXPECT_FALSE(geos::atinge(l.get(), g.get()));
    // The polygon passed in is gone after this statement, so the result must not depend on it. Its
    // 5 points include the repeated first one.
    const auto fara = geos::doar_exterior(
        geos::poligon({{0, 0}, {9, 0}, {9, 9}, {0, 9}}, {{{1, 1}, {1, 2}, {2, 2}, {2, 1}}}).get());
    EXPECT_EQ(geos::numar_gauri(fara.get()), 0);
    EXPECT_EQ(geos::numar_puncte(geos::exterior(fara.get())), 5);
    const auto pr = geos::pregateste(l.get());
    EXPECT_TRUE(geos::contine(pr.get(), geos::poligon({{0.2, 0.2}, {0.8, 0.2}, {0.5, 3}}).get()));
    EXPECT_FALSE(geos::contine(pr.get(), alaturi.get()));
}

TEST(Geos, TopologyKeepingSimplificationKeepsRings) {
    std::vector<Punct2> cerc;
    // 400 steps of 2 * pi / 400 go round once without repeating the first point; building the
    // polygon closes the ring.
    for (int k = 0; k < 400; ++k)
        cerc.push_back({10 * std::cos(k * 0.0157079632679), 10 * std::sin(k * 0.0157079632679)});
    const auto g = geos::poligon(cerc);
    const auto s = geos::simplifica_topologic(g.get(), 0.5);
    EXPECT_EQ(geos::tip(s.get()), GEOS_POLYGON);
    EXPECT_LT(geos::numar_puncte(geos::exterior(s.get())), 40);
}

namespace {

// The repair runs only within the limit on what the rings' edges meet,
// holes and every polygon of a collection counted, and refuses past it.
TEST(Geos, ReparareaInLimitaIntalnirilor) {
    const geos::Geometrie fluture = geos::poligon({{0, 0}, {2, 2}, {2, 0}, {0, 2}});
    geometrie::Intalniri gasite;
    // The edges of the bow-tie cross once, at (1, 1). A limit of 0 is therefore exceeded and
    // nothing is returned, while a limit of 1 is just enough.
    EXPECT_FALSE(geos::valid_in_limita(fluture.get(), 0, &gasite));
    EXPECT_TRUE(gasite.depasit);
    const auto v = geos::valid_in_limita(fluture.get(), 1, &gasite);
    ASSERT_TRUE(v);
    EXPECT_EQ(gasite.incrucisari, 1u);
    EXPECT_TRUE(geos::e_valid(v->get()));
    EXPECT_DOUBLE_EQ(geos::arie(v->get()), 2.0); // both lobes kept
    // A hole whose corner lies on the shell, and a second square crossing it.
    const geos::Geometrie cu_gaura = geos::poligon(PATRAT, {{{0, 5}, {4, 4}, {4, 6}}});
    const geos::Geometrie alt = geos::poligon({{8, 8}, {12, 8}, {12, 12}, {8, 12}});
    std::vector<geos::Geometrie> doua;
    // The collection takes over its members, so it gets clones and the originals keep their
    // owners.
    doua.push_back(geos::clona(cu_gaura.get()));
    doua.push_back(geos::clona(alt.get()));
    const geometrie::Intalniri i = geos::intalniri(geos::colectie(std::move(doua)).get(), 100);
    // The second square crosses the first at (10, 8) and (8, 10). The two touches fit the two
    // edges of the hole that meet at (0, 5) on the shell.
    EXPECT_EQ(i.incrucisari, 2u);
    EXPECT_EQ(i.atingeri, 2u);
    EXPECT_FALSE(i.depasit);
}

} // namespace
