#include "geometrie/geos.h"

#include <gtest/gtest.h>
#include <thread>

namespace {

const QList<Punct2> PATRAT{{0, 0}, {10, 0}, {10, 10}, {0, 10}};
const QList<Punct2> GAURA{{4, 4}, {6, 4}, {6, 6}, {4, 6}};

TEST(Geos, PoligonCuGauraArieSiContinere) {
    geos::Geometrie p = geos::poligon(PATRAT, {GAURA});
    EXPECT_DOUBLE_EQ(geos::arie(p.get()), 96.0);
    geos::Pregatita pr = geos::pregateste(p.get());
    EXPECT_TRUE(geos::contine(pr.get(), 1, 1));
    EXPECT_FALSE(geos::contine(pr.get(), 5, 5));  // in the hole
    EXPECT_FALSE(geos::contine(pr.get(), 10, 5)); // on the boundary
    EXPECT_FALSE(geos::contine(pr.get(), 11, 5));
}

TEST(Geos, IntersectieDeLinii) {
    geos::Geometrie a = geos::linie({{0, 0}, {10, 10}});
    geos::Geometrie b = geos::linie({{0, 10}, {10, 0}});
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

TEST(Geos, FiecareFirAreContextulLui) {
    GEOSContextHandle_t aici = geos::context();
    GEOSContextHandle_t acolo = nullptr;
    double arie_acolo = 0;
    std::thread t([&] {
        acolo = geos::context();
        arie_acolo = geos::arie(geos::poligon(PATRAT).get());
    });
    t.join();
    EXPECT_NE(aici, acolo);
    EXPECT_DOUBLE_EQ(arie_acolo, 100.0);
}

} // namespace
