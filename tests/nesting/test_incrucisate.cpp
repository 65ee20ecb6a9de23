// Outlines that cross or touch themselves among ordinary pieces, nested by
// the free-form search with compaction and by the rectangle road, judged by
// shapely: each piece is everything its outline goes round, and no two
// share area, none leaves the zone, none stands closer than the spacing
// less the slack.

#include "forme_incrucisate.h"
#include "judecator_shapely.h"
#include "nesting/nesting_intern.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>

using namespace forme_incrucisate;

namespace {

struct Lot {
    std::vector<std::string> nume;
    std::vector<geos::Geometrie> g;
    void pune(const std::string& n, const Inel& p, int cate = 1) {
        for (int k = 0; k < cate; ++k) {
            nume.push_back(n + " " + std::to_string(k));
            g.push_back(geos::poligon(p));
        }
    }
    std::vector<const GEOSGeometry*> brute() const {
        std::vector<const GEOSGeometry*> r;
        for (const auto& x : g)
            r.push_back(x.get());
        return r;
    }
};

// The library's own hard case (bow ties, combs, pentagrams and squares)
// with every other kind that is no valid polygon, and some ordinary parts.
Lot amestec() {
    Lot l;
    l.pune("bow tie", funda(60, 40), 4);
    l.pune("pentagram", pentagrama(35), 4);
    l.pune("comb", pieptene(6, 5, 40), 4);
    for (const Forma& f : incrucisate())
        if (f.nume != "bow tie" && f.nume != "pentagram") l.pune(f.nume, f.inel, 2);
    l.pune("square", dreptunghi(30, 30), 10);
    l.pune("rectangle", dreptunghi(70, 25), 4);
    l.pune("L", forma_l(50, 40, 12), 4);
    return l;
}

QString judeca(const Lot& l, const GEOSGeometry* zona, double distanta,
               const nesting::Rezultat& r) {
    judecator_shapely::Lucrare j;
    j.zona = zona;
    j.distanta = distanta;
    j.marja = nesting::TOL;
    for (const auto& [i, pl] : r.asezari)
        j.piese.push_back({QString::fromStdString(l.nume[static_cast<size_t>(i)]),
                           l.g[static_cast<size_t>(i)].get(), pl.unghi, pl.dx, pl.dy});
    return judecator_shapely::judeca(j);
}

struct Caz {
    double distanta, compactare;
    // Stop pressed this many seconds in; 0: never.
    double oprire = 0;
};

class Incrucisate : public ::testing::TestWithParam<Caz> {};

} // namespace

TEST_P(Incrucisate, NeverOverlapTheirNeighbours) {
    const Caz c = GetParam();
    const Lot l = amestec();
    const geos::Geometrie zona =
        geos::poligon(std::vector<Punct2>{{0, 0}, {420, 0}, {420, 3000}, {0, 3000}});
    nesting::Optiuni o;
    o.compactare = c.compactare;
    const auto t0 = std::chrono::steady_clock::now();
    if (c.oprire > 0)
        o.progres = [&](double, double, const QString&) {
            return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count() <
                   c.oprire;
        };
    const nesting::Rezultat r =
        nesting::aseaza(l.brute(), zona.get(), {}, c.distanta, {0, 90, 180, 270}, o);
    // A stop may come before the first layout is whole.
    if (c.oprire == 0) {
        EXPECT_TRUE(r.afara.empty());
    }
    EXPECT_EQ(judeca(l, zona.get(), c.distanta, r).toStdString(), "");
}

INSTANTIATE_TEST_SUITE_P(SpacingAndCompaction, Incrucisate,
                         ::testing::Values(Caz{0, 2}, Caz{3, 2}, Caz{0, 5}, Caz{3, 5},
                                           Caz{3, 5, 1.5}),
                         [](const auto& i) {
                             return "spacing" + std::to_string(static_cast<int>(i.param.distanta)) +
                                    "_for" + std::to_string(static_cast<int>(i.param.compactare)) +
                                    "s" + (i.param.oprire > 0 ? "_stopped" : "");
                         });

// Without compaction, into a zone where the pieces do not all fit: the
// first layout alone, against the zone's edge.
TEST(Incrucisate, TheFirstLayoutKeepsToTheZone) {
    const Lot l = amestec();
    const geos::Geometrie zona =
        geos::poligon(std::vector<Punct2>{{0, 0}, {300, 0}, {300, 180}, {0, 180}});
    for (const double d : {0.0, 3.0}) {
        SCOPED_TRACE(d);
        const nesting::Rezultat r = nesting::aseaza(l.brute(), zona.get(), {}, d, {0, 90});
        EXPECT_FALSE(r.asezari.empty());
        EXPECT_EQ(judeca(l, zona.get(), d, r).toStdString(), "");
    }
}

// An obstacle drawn as a bow tie keeps both its lobes free.
TEST(Incrucisate, AnObstacleIsWhatItGoesRound) {
    Lot l;
    l.pune("square", dreptunghi(20, 20), 30);
    const geos::Geometrie zona =
        geos::poligon(std::vector<Punct2>{{0, 0}, {200, 0}, {200, 200}, {0, 200}});
    const geos::Geometrie o = geos::muta(geos::poligon(funda(160, 120)).get(), 20, 40);
    const nesting::Rezultat r = nesting::aseaza(l.brute(), zona.get(), {o.get()}, 2, {0});
    judecator_shapely::Lucrare j;
    j.zona = zona.get();
    j.obstacole = {o.get()};
    j.distanta = 2;
    j.marja = nesting::TOL;
    for (const auto& [i, pl] : r.asezari)
        j.piese.push_back(
            {QString::number(i), l.g[static_cast<size_t>(i)].get(), pl.unghi, pl.dx, pl.dy});
    EXPECT_FALSE(r.asezari.empty());
    EXPECT_EQ(judecator_shapely::judeca(j).toStdString(), "");
}

// Rectangles and a rectangle gone round twice take the rectangle road; the
// coverage it reports counts that piece once.
TEST(Incrucisate, TheRectangleRoadCountsWhatIsGoneRoundOnce) {
    Lot l;
    l.pune("round twice", de_doua_ori(45, 20));
    l.pune("rectangle", dreptunghi(30, 20), 6);
    const geos::Geometrie zona =
        geos::poligon(std::vector<Punct2>{{0, 0}, {200, 0}, {200, 100}, {0, 100}});
    const nesting::Rezultat r = nesting::aseaza(l.brute(), zona.get(), {}, 0, {0, 90});
    ASSERT_EQ(r.asezari.size(), 7u);
    EXPECT_EQ(judeca(l, zona.get(), 0, r).toStdString(), "");
    const double umplere = std::get<double>(*r.info.gaseste(QStringLiteral("umplere")));
    EXPECT_DOUBLE_EQ(umplere, 100 * (45.0 * 20 + 6 * 30.0 * 20) / 20000);
}
