// The candidates of a location search, found without uniting the no-fit
// polygons, against the vertices of the free region that GEOS builds by
// uniting them, on greedy layouts where pieces touch.

#include "comun/esicup.h"
#include "forme_test.h"
#include "nesting/nesting_intern.h"
#include "nesting_engine/nfp.h"

#include <gtest/gtest.h>

#include <limits>

using namespace nesting;
using namespace forme_test;

namespace {

// A C whose opening is narrower than its cavity: the no-fit polygon of a
// small square around it has a hole.
geos::Geometrie forma_c(double a, double t, double gura) {
    const double g1 = (a - gura) / 2, g2 = g1 + gura;
    return geos::poligon({{0, 0},
                          {a, 0},
                          {a, g1},
                          {a - t, g1},
                          {a - t, t},
                          {t, t},
                          {t, a - t},
                          {a - t, a - t},
                          {a - t, g2},
                          {a, g2},
                          {a, a},
                          {0, a}});
}

geos::Geometrie pieptene(double w, double h, int dinti, double dinte) {
    std::vector<Punct2> p{{0, 0}, {w, 0}};
    const double pas = w / dinti;
    for (int k = dinti - 1; k >= 0; --k) {
        const double x = k * pas;
        p.push_back({x + pas, h});
        p.push_back({x + pas - dinte, h});
        p.push_back({x + pas - dinte, h / 3});
        p.push_back({x, h / 3});
    }
    p.back() = {0, h};
    return geos::poligon(p);
}

struct Caz {
    const char* nume;
    std::vector<geos::Geometrie> piese;
    std::vector<geos::Geometrie> obstacole;
    geos::Geometrie zona;
    double distanta;
    std::vector<double> rotiri;
};

std::vector<Caz> cazuri() {
    std::vector<Caz> r;
    {
        Caz c{"L shapes and stars", {}, {}, dreptunghi(0, 0, 600, 300), 0, {0, 90, 180, 270}};
        for (int k = 0; k < 14; ++k)
            c.piese.push_back(forma_l(0, 0, 60 + 7 * k % 50, 40 + 11 * k % 60, 12));
        for (int k = 0; k < 5; ++k)
            c.piese.push_back(stea(0, 0, 5 + k, 30, 12));
        c.piese.push_back(forma_l(0, 0, 70, 50, 15));
        r.push_back(std::move(c));
    }
    {
        // Squares that fit inside the Cs' cavities through no opening.
        Caz c{"holes of no-fit polygons", {}, {}, dreptunghi(0, 0, 500, 260), 0, {0}};
        for (int k = 0; k < 6; ++k)
            c.piese.push_back(forma_c(100, 10, 20));
        for (int k = 0; k < 10; ++k)
            c.piese.push_back(dreptunghi(0, 0, 30, 30));
        r.push_back(std::move(c));
    }
    {
        // Combs, slivers and spacing, an obstacle and an L-shaped zone.
        Caz c{"combs, slivers, spacing", {}, {}, zona_l(800, 400), 3, {0, 180}};
        for (int k = 0; k < 6; ++k)
            c.piese.push_back(pieptene(120 + 10 * k, 50, 5, 8));
        for (int k = 0; k < 6; ++k)
            c.piese.push_back(dreptunghi(0, 0, 150, 0.8 + 0.3 * k));
        c.piese.push_back(pieptene(90, 40, 3, 9));
        c.obstacole.push_back(stea(200, 200, 6, 60, 25));
        r.push_back(std::move(c));
    }
    return r;
}

// Strictly inside a polygon by more than `tol`: a position that overlaps.
bool acoperit(const GEOSGeometry* g, Punct2 q, double tol) {
    const geos::Geometrie p = geos::punct(q.x, q.y);
    if (!geos::contine(g, p.get())) return false;
    const geos::Geometrie f = geos::frontiera(g);
    return geos::distanta(f.get(), p.get()) > tol;
}

} // namespace

TEST(Regiune, CandidatesAreTheFreeRegionsVerticesAndNoneOverlaps) {
    for (Caz& c : cazuri()) {
        SCOPED_TRACE(c.nume);
        _Asezator A(brute(c.piese), c.zona.get(), brute(c.obstacole), c.distanta, c.rotiri,
                    "orizontal", std::nullopt);
        std::vector<int> ordine;
        for (int k = 0; k + 1 < static_cast<int>(c.piese.size()); ++k)
            ordine.push_back(k);
        const Asezare as = A.asezare(ordine, {});
        ASSERT_GE(as.asezate.size(), 6u);
        const int i = static_cast<int>(c.piese.size()) - 1;
        for (double u : c.rotiri) {
            SCOPED_TRACE(u);
            const Orientata& o = A.orientata(i, u);
            constexpr double e = 1e-6;
            const geos::Anvelopa ifp{A.cadru.xmin - e, A.cadru.ymin - e,
                                     std::max(A.cadru.xmax - o.B.cutie.xmax, A.cadru.xmin) + e,
                                     std::max(A.cadru.ymax - o.B.cutie.ymax, A.cadru.ymin) + e};
            std::vector<Mutat> parti;
            std::vector<geos::Geometrie> mutate;
            if (const _NFP::Tinut& F = A._interzis_fix_tinut(i, u, o.B); F.g) {
                parti.push_back({&F.c(), 0, 0});
                mutate.push_back(geos::clona(F.g.get()));
            }
            for (const auto& [j, a] : as.asezate) {
                const _NFP::Tinut& t =
                    A.calc.tinut_sau_fa(a->cheie, a->umflat.get(), {A.forma.at(i), u}, o.B.get());
                if (!t.g) continue;
                parti.push_back({&t.c(), a->tx, a->ty});
                mutate.push_back(geos::muta(t.g.get(), a->tx, a->ty));
            }
            const std::vector<Punct2> ale_noastre =
                varfuri_libere(ifp, parti, A.scor, std::numeric_limits<std::size_t>::max());

            const geos::Geometrie cutie =
                dreptunghi(ifp.xmin, ifp.ymin, ifp.xmax - ifp.xmin, ifp.ymax - ifp.ymin);
            std::vector<const GEOSGeometry*> g;
            for (const auto& m : mutate)
                g.push_back(m.get());
            const geos::Geometrie interzis = geos::uniune(g);
            const geos::Geometrie liber = geos::diferenta(cutie.get(), interzis.get());
            const std::vector<Punct2> ale_geos = nfp::boundary_points(liber.get(), 1000000);
            ASSERT_FALSE(ale_geos.empty());

            // Every vertex GEOS finds is a candidate.
            for (const Punct2& v : ale_geos) {
                const bool gasit =
                    std::any_of(ale_noastre.begin(), ale_noastre.end(), [&v](const Punct2& q) {
                        return std::hypot(q.x - v.x, q.y - v.y) < 1e-6;
                    });
                EXPECT_TRUE(gasit) << v.x << ", " << v.y;
            }
            // No candidate overlaps a placed piece or leaves the box, and they
            // come best first.
            for (size_t k = 0; k < ale_noastre.size(); ++k) {
                const Punct2 q = ale_noastre[k];
                EXPECT_TRUE(ifp.xmin <= q.x && q.x <= ifp.xmax && ifp.ymin <= q.y &&
                            q.y <= ifp.ymax);
                for (size_t m = 0; m < mutate.size(); ++m)
                    EXPECT_FALSE(acoperit(mutate[m].get(), q, 1e-6)) << q.x << ", " << q.y;
                if (k > 0) {
                    const Punct2 p = ale_noastre[k - 1];
                    EXPECT_LE(A.scor(p.x, p.y), A.scor(q.x, q.y));
                }
            }
            // The count asked for is the best of them.
            const std::vector<Punct2> primele = varfuri_libere(ifp, parti, A.scor, 5);
            ASSERT_EQ(primele.size(), std::min<size_t>(5, ale_noastre.size()));
            for (size_t k = 0; k < primele.size(); ++k)
                EXPECT_EQ(primele[k], ale_noastre[k]);
        }
    }
}

// A piece's own place, found again through the edges of other no-fit
// polygons, comes back a rounding error away: it is no move, so sweeps of
// compaction end, as they end when places are found exactly.
TEST(Regiune, CompactionSweepsEnd) {
    // Shirts scaled to a strip 1000 high: thirds everywhere, and columns of
    // pieces each standing on the one below.
    const esicup::Instanta shirts =
        esicup::citeste(QStringLiteral(QUILVANE_TESTE_NESTING "/shirts.json"));
    std::vector<Caz> toate = cazuri();
    Caz f{"shirts", esicup::contururi(shirts, 25.0),  {}, dreptunghi(0, 0, 4500, 1000),
          0,        shirts.articole.front().orientari};
    toate.push_back(std::move(f));
    for (Caz& c : toate) {
        SCOPED_TRACE(c.nume);
        for (const char* umplere : {"orizontal", "vertical"}) {
            SCOPED_TRACE(umplere);
            _Asezator A(brute(c.piese), c.zona.get(), brute(c.obstacole), c.distanta, c.rotiri,
                        umplere, std::nullopt);
            std::vector<int> ordine(c.piese.size());
            for (size_t k = 0; k < ordine.size(); ++k)
                ordine[k] = static_cast<int>(k);
            Asezate as = A.asezare(ordine, {}).asezate;
            int sweeps = 0;
            while (A.strange(as, [] { return false; }) > 0 && sweeps < 40)
                ++sweeps;
            EXPECT_LT(sweeps, 40);
        }
    }
}
