// Outlines that turn straight back at a vertex (a spike out and back, or
// through the piece and out), at every vertex and from every start vertex,
// at scales from 0.1 to 10^4 with the coordinates the scale gives them, at
// spacings from 0 to 10 mm: no growth, footprint, no-fit polygon or place
// that GEOS cannot make ends the job. Every piece is placed, and shapely
// finds none within the spacing of another.

#include "comun/esicup.h"
#include "judecator_shapely.h"
#include "nesting/nesting_intern.h"
#include "nesting_engine/nest_engine.h"

#include <gtest/gtest.h>

#include <deque>
#include <string>

namespace {

using Inel = std::vector<Punct2>;

const Inel TRIUNGHI{{0, 0}, {208.33333333333334, 0}, {0, 208.33333333333334}};
const Inel PATRAT{{0, 0}, {100, 0}, {100, 100}, {0, 100}};
const Inel L{{0, 0}, {120, 0}, {120, 40}, {40, 40}, {40, 110}, {0, 110}};

Punct2 centru(const Inel& p) {
    Punct2 c{0, 0};
    for (const Punct2& q : p)
        c = {c.x + q.x / static_cast<double>(p.size()), c.y + q.y / static_cast<double>(p.size())};
    return c;
}

struct Spinos {
    std::string nume;
    Inel inel;
};

// The base ring with a spike at vertex k to `t`.
Inel cu_spin(const Inel& p, std::size_t k, Punct2 t) {
    Inel r(p.begin(), p.begin() + static_cast<std::ptrdiff_t>(k) + 1);
    r.push_back(t);
    r.insert(r.end(), p.begin() + static_cast<std::ptrdiff_t>(k), p.end());
    return r;
}

Inel de_la(const Inel& p, std::size_t k) {
    Inel r(p.begin() + static_cast<std::ptrdiff_t>(k), p.end());
    r.insert(r.end(), p.begin(), p.begin() + static_cast<std::ptrdiff_t>(k));
    return r;
}

std::vector<Spinos> spinoase() {
    std::vector<Spinos> r;
    // The job's own: the spike from the corner through the long side, the
    // ring written from its tip.
    r.push_back({"named",
                 {{191.19250000000002, 273.05083333333334},
                  {0, 0},
                  {208.33333333333334, 0},
                  {0, 208.33333333333334},
                  {0, 0}}});
    for (const auto& [nume, p] : {std::pair{"triangle", TRIUNGHI}, {"square", PATRAT}, {"L", L}}) {
        const Punct2 c = centru(p);
        Inel toate;
        for (std::size_t k = 0; k < p.size(); ++k) {
            const Punct2 v = p[k];
            const Punct2 afara{v.x + 0.6 * (v.x - c.x), v.y + 0.6 * (v.y - c.y)};
            const Punct2 prin{v.x + 2.6 * (c.x - v.x), v.y + 2.6 * (c.y - v.y)};
            r.push_back({std::string(nume) + " out at " + std::to_string(k), cu_spin(p, k, afara)});
            r.push_back(
                {std::string(nume) + " through at " + std::to_string(k), cu_spin(p, k, prin)});
            toate.push_back(v);
            toate.push_back(afara);
            toate.push_back(v);
        }
        // Straight back at every vertex.
        r.push_back({std::string(nume) + " spiked everywhere", toate});
    }
    return r;
}

Inel scalat(const Inel& p, double s, double dx) {
    Inel r;
    for (const Punct2& q : p)
        r.push_back({q.x * s + dx, q.y * s});
    return r;
}

} // namespace

TEST(Spini, NoSoundOutlineEndsAJob) {
    const double scari[] = {0.1, 1, 10, 1000, 1e4};
    const double spatii[] = {0, 1, 3, 5, 10};
    std::deque<geos::Geometrie> tinute;
    std::vector<judecator_shapely::Lucrare> judecate;
    const auto ocol = [](nest_engine::Ocol o) { return nest_engine::ocoluri(o); };
    using nest_engine::Ocol;
    const std::size_t rotunde0 = ocol(Ocol::crestere_rotunda), cutii0 = ocol(Ocol::crestere_cutie),
                      loc0 = ocol(Ocol::loc_neincercat);
    int lucrari = 0;
    for (const Spinos& f : spinoase())
        for (std::size_t is = 0; is < std::size(scari); ++is)
            for (const double d : spatii) {
                const double s = scari[is];
                // Far from the origin now and then: the footprint reads where it lies.
                const double dx = is % 2 ? 1e5 : 0;
                const std::string nume =
                    f.nume + " at scale " + std::to_string(s) + ", spacing " + std::to_string(d);
                SCOPED_TRACE(nume);
                std::vector<const GEOSGeometry*> piese;
                std::vector<QString> numele;
                const Inel p = scalat(f.inel, s, dx);
                for (std::size_t k = 0; k < p.size(); ++k) {
                    tinute.push_back(geos::poligon(de_la(p, k)));
                    piese.push_back(tinute.back().get());
                    numele.push_back(QStringLiteral("from %1").arg(k));
                }
                for (int k = 0; k < 4; ++k) {
                    tinute.push_back(geos::poligon(scalat(PATRAT, s, dx)));
                    piese.push_back(tinute.back().get());
                    numele.push_back(QStringLiteral("square %1").arg(k));
                }
                const double w = 400 * s * static_cast<double>(p.size() + 4) + 20 * d;
                tinute.push_back(geos::poligon(Inel{{0, 0}, {w, 0}, {w, 1000 * s}, {0, 1000 * s}}));
                const GEOSGeometry* zona = tinute.back().get();
                nesting::Rezultat r;
                try {
                    r = nesting::aseaza(piese, zona, {}, d, {0, 90, 180, 270});
                } catch (const Eroare& e) {
                    ADD_FAILURE() << e.mesaj().toStdString();
                    continue;
                }
                ++lucrari;
                EXPECT_EQ(r.asezari.size(), static_cast<qsizetype>(piese.size()));
                EXPECT_TRUE(r.afara.empty());
                judecator_shapely::Lucrare j;
                j.nume = QString::fromStdString(nume);
                j.zona = zona;
                j.distanta = d;
                j.marja = nesting::TOL;
                j.marja_distanta = 0.005;
                for (const auto& [i, pl] : r.asezari)
                    j.piese.push_back({numele[static_cast<size_t>(i)],
                                       piese[static_cast<size_t>(i)], pl.unghi, pl.dx, pl.dy});
                judecate.push_back(std::move(j));
            }
    // The mitre fails on some of them, the round growth on none: no place
    // is given up, and no piece stands by its box.
    const std::size_t rotunde = ocol(Ocol::crestere_rotunda) - rotunde0;
    std::printf("%d jobs: %zu round growths\n", lucrari, rotunde);
    EXPECT_GT(rotunde, 0u);
    EXPECT_EQ(ocol(Ocol::crestere_cutie) - cutii0, 0u);
    EXPECT_EQ(ocol(Ocol::loc_neincercat) - loc0, 0u);
    EXPECT_EQ(judecator_shapely::judeca_toate(judecate).toStdString(), "");
}

// The growth itself, on the footprints of outlines that turn straight back
// at every vertex, from every start vertex, at many scales: it never fails,
// and stands no nearer to the outline than the distance grown.
TEST(Spini, TheGrowthOfAFootprintNeverFails) {
    using nest_engine::Ocol;
    const std::size_t rotunde0 = nest_engine::ocoluri(Ocol::crestere_rotunda);
    int cazuri = 0;
    for (const Spinos& f : spinoase())
        for (const double s : {0.1, 1.0, 7.0, 100.0, 1e4})
            for (std::size_t k = 0; k < f.inel.size(); ++k) {
                const geos::Geometrie g = geos::poligon(de_la(scalat(f.inel, s, 0), k));
                const nest_engine::Amprenta a = nest_engine::amprenta(g.get());
                ASSERT_TRUE(a.poligon);
                for (const double d : {0.2, 1.0, 10.0})
                    for (const double mitra : {4.0, 5.0, 8.0}) {
                        SCOPED_TRACE(f.nume + " from " + std::to_string(k) + " at scale " +
                                     std::to_string(s) + " grown " + std::to_string(d));
                        ++cazuri;
                        geos::Geometrie c;
                        ASSERT_NO_THROW(c = nest_engine::creste(a.poligon.get(), d, mitra));
                        ASSERT_EQ(geos::tip(c.get()), GEOS_POLYGON);
                        const geos::Geometrie margine = geos::frontiera(c.get());
                        // GEOS drops input vertices within a hundredth of the
                        // distance before it offsets: a few ten-thousandths less.
                        EXPECT_GE(geos::distanta(margine.get(), a.poligon.get()), 0.999 * d);
                    }
            }
    std::printf("%d growths, %zu round\n", cazuri,
                nest_engine::ocoluri(Ocol::crestere_rotunda) - rotunde0);
    EXPECT_GT(nest_engine::ocoluri(Ocol::crestere_rotunda), rotunde0);
}

// The job that ended at 1, 3 and 5 mm: two triangles whose ring starts at
// the tip of a spike from a corner, beside 20 squares, in a strip 1000 mm
// high, on both window modes.
TEST(Spini, TheSpikedTriangleJobNestsAtEverySpacing) {
    const esicup::Instanta in =
        esicup::citeste(QStringLiteral(QUILVANE_TESTE_NESTING "/spin_exact.json"));
    const std::vector<geos::Geometrie> piese = esicup::contururi(in);
    std::vector<const GEOSGeometry*> brute;
    for (const geos::Geometrie& g : piese)
        brute.push_back(g.get());
    const geos::Geometrie zona =
        geos::poligon(Inel{{0, 0}, {3000, 0}, {3000, in.inaltime}, {0, in.inaltime}});
    std::vector<judecator_shapely::Lucrare> judecate;
    for (const double compactare : {0.0, 1.0})
        for (const double d : {0.0, 1.0, 3.0, 5.0, 10.0}) {
            const std::string nume =
                "spacing " + std::to_string(d) + ", compaction " + std::to_string(compactare);
            SCOPED_TRACE(nume);
            nesting::Optiuni o;
            o.umplere = QStringLiteral("vertical");
            o.compactare = compactare;
            nesting::Rezultat r;
            ASSERT_NO_THROW(r = nesting::aseaza(brute, zona.get(), {}, d, {0, 90, 180, 270}, o));
            EXPECT_EQ(r.asezari.size(), 22);
            judecator_shapely::Lucrare j;
            j.nume = QString::fromStdString(nume);
            j.zona = zona.get();
            j.distanta = d;
            j.marja = nesting::TOL;
            // The search's moves may take the spacing's slack; the first
            // layout keeps it whole.
            if (compactare == 0) j.marja_distanta = 0.005;
            for (const auto& [i, pl] : r.asezari)
                j.piese.push_back(
                    {QString::number(i), brute[static_cast<size_t>(i)], pl.unghi, pl.dx, pl.dy});
            judecate.push_back(std::move(j));
        }
    EXPECT_EQ(judecator_shapely::judeca_toate(judecate).toStdString(), "");
}

// The placer's last road: a location search that GEOS fails inside (here
// the search's own poll raises its error) leaves its piece out, counted,
// and the layout goes on with the others.
TEST(Spini, APlaceGeosFailsOnLeavesOutItsPieceNotTheJob) {
    std::vector<geos::Geometrie> piese;
    for (int k = 0; k < 3; ++k)
        piese.push_back(geos::poligon(PATRAT));
    const geos::Geometrie zona = geos::poligon(Inel{{0, 0}, {1000, 0}, {1000, 500}, {0, 500}});
    std::vector<const GEOSGeometry*> p;
    for (const auto& g : piese)
        p.push_back(g.get());
    nesting::_Asezator A(p, zona.get(), {}, 2, {0}, QStringLiteral("orizontal"), std::nullopt);
    int cautari = 0;
    A.intrerupe = [&](double) -> bool {
        if (cautari == 1) throw geos::EroareGeos(QStringLiteral("TopologyException"));
        return false;
    };
    const std::size_t inainte = nest_engine::ocoluri(nest_engine::Ocol::loc_neincercat);
    nesting::Asezate asezate;
    for (int i = 0; i < 3; ++i) {
        cautari = i;
        if (nesting::Loc l = A.loc(i, asezate)) asezate.seteaza(i, std::move(l));
    }
    EXPECT_EQ(asezate.chei(), (std::vector<int>{0, 2}));
    EXPECT_EQ(nest_engine::ocoluri(nest_engine::Ocol::loc_neincercat) - inainte, 1u);
}
