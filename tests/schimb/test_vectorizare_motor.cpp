// The tracing's own steps held against the geometry engine's general ones on
// the same input: the walked pixel outlines against the union of the row
// boxes, the simplification against the engine's topology-preserving one,
// and the contact test against the engine's validity.

#include "schimb/vectorizare_intern.h"
#include "vectorizare_ajutor.h"

#include <gtest/gtest.h>
#include <random>
#include <string>

using namespace vectorizare;
using vectorizare_ajutor::masca;
using namespace vectorizare::intern;

namespace {

// Random masks: noise of several densities, and blobs that leave holes,
// corner contacts and thin necks, raw and through the majority filter.
std::vector<Masca> masti_aleatoare() {
    std::vector<Masca> r;
    // The seed is fixed, so every call gives the same masks within one build and a failing index
    // can be replayed. The order of the draws matters: adding or dropping a g() call changes every
    // mask after it.
    std::mt19937 g(17);
    for (int i = 0; i < 60; ++i) {
        const int w = 5 + static_cast<int>(g() % 60), h = 5 + static_cast<int>(g() % 40);
        Masca m{w, h, std::vector<uint8_t>(static_cast<size_t>(w) * h)};
        // Runs from 0.2 to 0.8 in steps of 0.1, so i = 3 gives 0.5. Only the even, noisy masks use
        // it.
        const double p = 0.2 + 0.6 * (i % 7) / 6.0;
        if (i % 2 == 0) {
            std::bernoulli_distribution b(p);
            for (uint8_t& v : m.v)
                v = b(g);
        } else {
            // The number of discs grows with the area: a 5 by 5 mask gets 1, a 64 by 44 one gets 1
            // + 2816 / 60 = 47.
            for (int k = 0; k < 1 + w * h / 60; ++k) {
                const int cx = static_cast<int>(g() % w), cy = static_cast<int>(g() % h);
                const int rr = 1 + static_cast<int>(g() % 6);
                // About one disc in four clears pixels instead of setting them, which cuts holes
                // and necks into the discs drawn before it.
                const bool pune = g() % 4 != 0;
                for (int y = std::max(0, cy - rr); y < std::min(h, cy + rr + 1); ++y)
                    for (int x = std::max(0, cx - rr); x < std::min(w, cx + rr + 1); ++x)
                        if ((x - cx) * (x - cx) + (y - cy) * (y - cy) <= rr * rr)
                            m.v[static_cast<size_t>(y) * w + x] = pune;
            }
        }
        // A step of three against the alternation of two sends both noise and blobs through the
        // filter: 0 and 6 are noise, 3 and 9 are blobs.
        r.push_back(i % 3 == 0 ? _netezeste_masca(m) : m);
    }
    return r;
}

// The area as the union of the row boxes, computed by the engine.
geos::Geometrie uniunea_cutiilor(const Masca& m) {
    std::vector<geos::Geometrie> cutii;
    for (int y = 0; y < m.h; ++y)
        for (int x = 0; x < m.w;) {
            if (!m.la(x, y)) {
                ++x;
                continue;
            }
            // The run is half open, from s up to but not including x. A row "##.#" gives the boxes
            // 0 to 2 and 3 to 4, so boxes of one row never touch and only the rows need joining.
            const int s = x;
            while (x < m.w && m.la(x, y))
                ++x;
            cutii.push_back(
                geos::verifica(GEOSGeom_createRectangle_r(geos::context(), s, y, x, y + 1.0)));
        }
    // An empty mask gives null, which the outline test expects of _arie_masca as well.
    if (cutii.empty()) return nullptr;
    const geos::Geometrie c = geos::colectie(std::move(cutii));
    return geos::uniune_unara(c.get());
}

std::string normalizat(const GEOSGeometry* g) {
    // Normalizing changes the geometry in place, so it is done on a copy. Afterwards the bytes no
    // longer depend on the start point, the ring direction or the order of parts, but the
    // coordinates must still match exactly.
    geos::Geometrie c = geos::clona(g);
    geos::normalizeaza(c.get());
    return geos::wkb(c.get());
}

// Each ring is smoothed on its own, so rings of one polygon may end up touching. The tests that
// need them apart ask se_ating first.
std::vector<Poligon> netezite(const Masca& m) {
    std::vector<Poligon> r;
    for (const Poligon& p : contururi_masca(m)) {
        Poligon q{_chaikin(p.ext), {}};
        for (const Inel& g : p.gauri)
            q.gauri.push_back(_chaikin(g));
        r.push_back(std::move(q));
    }
    return r;
}

} // namespace

TEST(VectorizareMotor, ConturulPixelilorCaUniuneaCutiilor) {
    std::vector<Masca> masti = masti_aleatoare();
    // Corner contacts: two blocks apart; a hole that reaches the outside at
    // a corner; two holes meeting at a corner; an island touching its hole's
    // rim at two corners.
    for (const std::vector<std::string>& m : std::vector<std::vector<std::string>>{
             {"##..", "##..", "..##", "..##"},
             {"#####", "#..##", "#.#.#", "##..#", "#####"},
             {"#####", "#.###", "##.##", "###.#", "#####"},
             {".......", ".#####.", ".#...#.", ".#.#.#.", ".#...#.", ".#####.", "......."},
             {"#######", "#.....#", "#..#..#", "#.#.#.#", "#..#..#", "#.....#", "#######"},
             {"######", "#....#", "#.##.#", "##..##", "#....#", "######"},
         })
        masti.push_back(masca(m));
    // The printed index tells the source: 0 to 59 are the random masks, 60 and up the drawn ones
    // in their order above.
    for (size_t i = 0; i < masti.size(); ++i) {
        const geos::Geometrie a = _arie_masca(masti[i]);
        const geos::Geometrie b = uniunea_cutiilor(masti[i]);
        // Must stop the test on a mismatch, since both pointers are used below once a is known not
        // to be null.
        ASSERT_EQ(a == nullptr, b == nullptr) << i;
        if (!a) continue;
        EXPECT_EQ(geos::tip(a.get()), geos::tip(b.get())) << i;
        EXPECT_EQ(normalizat(a.get()), normalizat(b.get())) << i;
    }
}

TEST(VectorizareMotor, SimplificareaCaAMotorului) {
    int comparate = 0;
    for (const Masca& m : masti_aleatoare())
        for (const Poligon& p : netezite(m)) {
            const std::vector<Poligon> grup{p};
            if (se_ating(grup)) continue;
            for (const double tol : {0.05, 0.2, 0.6, 2.5}) {
                // simplifica works in place, so it gets a copy and the engine starts from the same
                // unsimplified rings.
                std::vector<Poligon> al_nostru = grup;
                simplifica(al_nostru, tol);
                const geos::Geometrie g = ca_geos(grup);
                const geos::Geometrie s =
                    geos::verifica(GEOSTopologyPreserveSimplify_r(geos::context(), g.get(), tol));
                const std::vector<Poligon> al_motorului = din_geos(s.get());
                ASSERT_EQ(al_motorului.size(), 1u);
                // The rings are compared as they come, without normalizing: the start point and
                // the direction have to agree too, not just the shape.
                EXPECT_EQ(al_nostru[0].ext, al_motorului[0].ext) << tol;
                EXPECT_EQ(al_nostru[0].gauri, al_motorului[0].gauri) << tol;
                ++comparate;
            }
        }
    // Guards against a test that passes because nearly everything was skipped. Each polygon counts
    // four times, so at least 51 untouched ones are needed.
    EXPECT_GT(comparate, 200);
}

TEST(VectorizareMotor, AtingerileSiValiditatea) {
    // Rings are written open, the last point joining the first. This one runs the opposite way
    // round from those made by p, and p serves for holes and outer rings alike, so the cases mix
    // directions.
    const Inel patrat{{0, 0}, {0, 10}, {10, 10}, {10, 0}};
    const auto p = [](double x, double y, double l) {
        return Inel{{x, y}, {x + l, y}, {x + l, y + l}, {x, y + l}};
    };
    // Contact is stricter than invalidity: a hole meeting the rim at one point, or two squares
    // sharing a corner, is valid for the engine yet must be reported. A ring meeting itself counts
    // too, as in the figure eight, whose diagonals cross at (2, 2).
    const struct {
        const char* caz;
        std::vector<Poligon> poligoane;
        bool ating;
    } cazuri[] = {
        {"one square", {{patrat, {}}}, false},
        {"a hole inside", {{patrat, {p(3, 3, 2)}}}, false},
        {"an island in the hole", {{patrat, {p(2, 2, 6)}}, {p(4, 4, 2), {}}}, false},
        {"apart", {{patrat, {}}, {p(11, 0, 3), {}}}, false},
        {"a figure eight", {{{{0, 0}, {4, 4}, {4, 0}, {0, 4}}, {}}}, true},
        {"a hole across the rim", {{patrat, {p(8, 3, 4)}}}, true},
        {"a hole touching the rim at a corner", {{patrat, {{{10, 5}, {8, 6}, {8, 4}}}}}, true},
        {"a side shared", {{patrat, {}}, {p(10, 0, 3), {}}}, true},
        {"a corner shared", {{patrat, {}}, {p(10, 10, 3), {}}}, true},
        {"a spike back along a side", {{{{0, 0}, {5, 0}, {2, 0}, {2, 3}}, {}}}, true},
        {"a ring through one vertex twice",
         {{{{0, 0}, {4, 0}, {2, 2}, {4, 4}, {0, 4}, {2, 2}}, {}}},
         true},
    };
    for (const auto& c : cazuri)
        EXPECT_EQ(se_ating(c.poligoane), c.ating) << c.caz;

    // Untouched smoothed rings are sound as they are: the engine's repair
    // would change nothing.
    for (const Masca& m : masti_aleatoare())
        for (const Poligon& q : netezite(m)) {
            const std::vector<Poligon> grup{q};
            // The claim goes one way only: no contact means valid. Nothing is asserted about rings
            // that touch.
            if (se_ating(grup)) continue;
            const geos::Geometrie g = ca_geos(grup);
            ASSERT_TRUE(geos::e_valid(g.get()));
        }
}

namespace {

// The smoothing step by step through the engine, as the steps are defined:
// the reference for the one that skips the engine where it would change
// nothing.
geos::Geometrie neted_prin_motor(const GEOSGeometry* geom, double tol, double pete) {
    std::vector<geos::Geometrie> gata;
    for (int i = 0; i < geos::numar_membri(geom); ++i) {
        const GEOSGeometry* parte = geos::membru(geom, i);
        // The engine's area leaves out the holes, so a wide but thin frame can fall below pete. A
        // part of exactly pete stays.
        if (geos::tip(parte) != GEOS_POLYGON || geos::arie(parte) < pete) continue;
        const auto fara_inchidere = [](const GEOSGeometry* r) {
            std::vector<Punct2> p = geos::puncte(r);
            // The engine closes a ring by repeating its first point, while _chaikin is given open
            // rings here, as from contururi_masca. Left in, the repeat would add an edge of no
            // length.
            p.pop_back();
            return p;
        };
        const std::vector<Punct2> ext = _chaikin(fara_inchidere(geos::exterior(parte)));
        QList<QList<Punct2>> gauri;
        for (int g = 0; g < geos::numar_gauri(parte); ++g) {
            const std::vector<Punct2> h = fara_inchidere(geos::gaura(parte, g));
            // Holes are measured before smoothing, and the sign depends only on direction. A 3 by
            // 3 hole gives 18 or -18, hence 9: kept when pete is 4, filled when it is 10.
            if (std::abs(geos::arie_dubla_semnata(h)) / 2 >= pete) {
                const std::vector<Punct2> c = _chaikin(h);
                gauri.append(QList<Punct2>(c.begin(), c.end()));
            }
        }
        const geos::Geometrie p = geos::poligon(QList<Punct2>(ext.begin(), ext.end()), gauri);
        // A buffer of zero rebuilds the polygon, which resolves rings that cross themselves before
        // the simplification sees them.
        const geos::Geometrie reparat = geos::tampon(p.get(), 0.0);
        geos::Geometrie s = geos::simplifica_topologic(reparat.get(), tol / 4);
        if (!geos::e_gol(s.get())) gata.push_back(std::move(s));
    }
    if (gata.empty()) return nullptr;
    const geos::Geometrie c = geos::colectie(std::move(gata));
    // Parts are smoothed and simplified separately, so overlaps between them are only dissolved
    // here.
    return geos::uniune_unara(c.get());
}

geos::Geometrie multi(std::vector<std::vector<Punct2>> exterioare) {
    std::vector<geos::Geometrie> m;
    for (const auto& e : exterioare)
        m.push_back(geos::poligon(e));
    return geos::colectie(std::move(m));
}

} // namespace

TEST(VectorizareMotor, NetezireaCaPasiiMotorului) {
    std::vector<geos::Geometrie> arii;
    for (const Masca& m : masti_aleatoare())
        if (geos::Geometrie a = _arie_masca(m)) arii.push_back(std::move(a));
    // Parts that overlap once smoothed, and a ring that crosses itself:
    // joined and repaired by the engine.
    arii.push_back(
        multi({{{0, 0}, {10, 0}, {10, 10}, {0, 10}}, {{8, 8}, {20, 8}, {20, 20}, {8, 20}}}));
    // The two lobes cancel in the signed sum, so the engine measures an area of 0. The reference
    // therefore drops this ring when pete is 4 or 10, and only the pair with pete 0 reaches the
    // repair.
    arii.push_back(multi({{{0, 0}, {10, 10}, {10, 0}, {0, 10}}}));
    // Two parts half a unit apart, with areas 16 and 14, so both pass even the largest pete.
    arii.push_back(multi({{{0, 0}, {4, 0}, {4, 4}, {0, 4}}, {{4.5, 0}, {8, 0}, {8, 4}, {4.5, 4}}}));
    int comparate = 0;
    for (const geos::Geometrie& a : arii)
        for (const auto& [tol, pete] : {std::pair{0.4, 4.0}, {2.0, 0.0}, {6.0, 10.0}}) {
            const geos::Geometrie noi = _neted(a.get(), tol, pete);
            const geos::Geometrie motor = neted_prin_motor(a.get(), tol, pete);
            ASSERT_EQ(noi == nullptr, motor == nullptr);
            if (!noi) continue;
            ++comparate;
            // Both simplify the same smoothed rings within tol / 4, from
            // their own first points.
            EXPECT_EQ(geos::numar_membri(noi.get()), geos::numar_membri(motor.get())) << tol;
            // Two results each within tol / 4 of the same rings may differ by twice that: 0.2 for
            // a tol of 0.4.
            EXPECT_LE(geos::hausdorff(noi.get(), motor.get()), tol / 2) << tol;
            // The distance bounds the worst point; this bounds the total, as a band tol / 2 wide
            // along the whole outline.
            const geos::Geometrie dif = geos::diferenta_simetrica(noi.get(), motor.get());
            EXPECT_LE(geos::arie(dif.get()), tol / 2 * geos::lungime(motor.get())) << tol;
            EXPECT_TRUE(geos::e_valid(noi.get())) << tol;
        }
    // There are at most 63 areas with three settings each, 189 in all, and pairs where both sides
    // are null do not count.
    EXPECT_GT(comparate, 100);
}
