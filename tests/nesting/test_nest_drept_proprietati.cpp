// The rectangle search over seeded random jobs, judged from outside by
// Boost.Geometry, and its determinism on a fake clock.

#include "judecator_drept.h"
#include "nesting/nest_drept.h"
#include "probleme_drept.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>

using namespace nest_drept;

namespace {

Ceas ceas_fals(double pas) {
    auto t = std::make_shared<double>(0.0);
    return [t, pas] {
        const double r = *t;
        *t += pas;
        return r;
    };
}

bool egale(const Asezare& a, const Asezare& b) {
    return a.poz == b.poz && a.rest == b.rest && a.liber == b.liber && a.cost == b.cost &&
           a.s == b.s;
}

} // namespace

TEST(CautaProprietati, EveryLayoutIsValid) {
    for (uint64_t seed = 0; seed < 200; ++seed) {
        const auto d = probleme_drept::aleatoare(seed);
        const QByteArray b = probleme_drept::codeaza(d);
        ASSERT_EQ(probleme_drept::decodeaza(reinterpret_cast<const uint8_t*>(b.constData()),
                                            static_cast<size_t>(b.size())),
                  d)
            << "the byte form does not give job " << seed << " back";
        const Problema pb = d.problema();
        const auto [best, prima] = cauta(pb, 0.06, static_cast<int64_t>(seed), {}, ceas_fals(1e-3));
        EXPECT_EQ(judecator_drept::judeca(d, pb, *best), "") << "best of job " << seed;
        EXPECT_EQ(judecator_drept::judeca(d, pb, *prima), "") << "first of job " << seed;
        EXPECT_LE(best->cost, prima->cost);
        // The moves themselves, not only the layouts the search kept.
        Aleator rnd(static_cast<int64_t>(seed));
        AsezareP a = best;
        for (int k = 0; k < 5; ++k) {
            a = scoate_si_pune(pb, *a, rnd);
            EXPECT_EQ(judecator_drept::judeca(d, pb, *a), "") << "move " << k << " of " << seed;
        }
    }
}

TEST(CautaProprietati, SameSeedSameWalkAndTheBestNeverRises) {
    for (uint64_t seed : {3u, 11u, 17u, 29u, 40u}) {
        auto d = probleme_drept::aleatoare(seed);
        const Problema pb = d.problema();
        const AsezareP intai = aseaza(pb, ordini_clasice(pb).front(), Euristica::bl);
        Cheie inainte{};
        bool primul = true;
        for (double buget : {0.0, 0.01, 0.1, 1.0}) {
            const auto [b1, p1] = cauta(pb, buget, 5, {}, ceas_fals(1e-3));
            const auto [b2, p2] = cauta(pb, buget, 5, {}, ceas_fals(1e-3));
            EXPECT_TRUE(egale(*b1, *b2)) << seed << " " << buget;
            EXPECT_TRUE(egale(*p1, *intai)) << seed << " " << buget;
            if (!primul) {
                EXPECT_LE(b1->cost, inainte) << seed << " " << buget;
            }
            inainte = b1->cost;
            primul = false;
        }
        const auto [b, p] = cauta(
            pb, 1.0, 5, [] { return true; }, ceas_fals(1e-3));
        EXPECT_EQ(b, p);
    }
}

// Once every piece fits, time left goes into a shorter strip: forty random
// boxes in a 1220 mm strip end well below the best of the classic orders and
// close to what their area needs, every layout judged from outside.
TEST(CautaProprietati, AStripGetsShorterWithTime) {
    for (uint64_t seed : {1u, 2u, 3u}) {
        std::mt19937_64 g(seed);
        std::uniform_real_distribution<double> m(30.0, 400.0);
        probleme_drept::Date d;
        d.bin = {0, 0, 1220, 1e6};
        double arie = 0;
        for (int i = 0; i < 40; ++i) {
            const double w = std::round(m(g)), h = std::round(m(g));
            d.piese.push_back({w * h, {{w, h, 0, false}, {h, w, 90, false}}});
            arie += w * h;
        }
        const Problema pb = d.problema();
        Cheie clasic{1e300};
        for (const auto& o : ordini_clasice(pb))
            for (Euristica e : EURISTICI)
                clasic = std::min(clasic, aseaza(pb, o, e)->cost);
        const auto best = cauta(pb, 1.0, 0, {}, ceas_fals(1e-4)).first;
        EXPECT_EQ(judecator_drept::judeca(d, pb, *best), "") << seed;
        ASSERT_TRUE(best->rest.empty()) << seed;
        EXPECT_LT(folosit(best->cost), 0.985 * folosit(clasic)) << seed;
        EXPECT_LT(folosit(best->cost), 1.055 * arie / 1220) << seed;
    }
}

// A walk replays a move from the free lists it kept for the layout it moves
// from; what it hands back must be the list its placements leave when
// replayed from the empty sheet, in their order. Jobs that leave pieces over
// keep the best of the walk itself.
TEST(CautaProprietati, TheFreeListIsTheOneThePlacementsLeave) {
    int cu_rest = 0;
    for (uint64_t seed = 0; seed < 40; ++seed) {
        const auto d = probleme_drept::aleatoare(seed);
        const Problema pb = d.problema();
        const auto best = cauta(pb, 0.2, static_cast<int64_t>(seed), {}, ceas_fals(1e-4)).first;
        std::vector<Drept> lib = pb.liber0;
        for (const auto& [i, p] : best->poz)
            lib = _imparte(lib, {p.x, p.y, p.w, p.h});
        EXPECT_EQ(best->liber, lib) << "job " << seed;
        EXPECT_EQ(judecator_drept::judeca(d, pb, *best), "") << "job " << seed;
        cu_rest += !best->rest.empty() && !best->poz.empty();
    }
    EXPECT_GE(cu_rest, 20); // the walk over the whole zone was exercised
}
