// The free-form nesting over seeded random jobs, judged from outside by
// Boost.Geometry: L shapes, stars, a gear, parts with holes and oversized
// parts, in rectangular, L-shaped and holed zones, both fill orders, with
// and without extra angles, on a fake clock.

#include "judecator_forme.h"
#include "lucrari_forme.h"
#include "nesting/nesting.h"

#include <gtest/gtest.h>

#include <random>

using namespace nesting;
using namespace forme_test;
using namespace lucrari_forme;

TEST(NestingProprietati, EveryPlacementPassesTheOutsideJudge) {
    for (uint64_t seed = 0; seed < 24; ++seed) {
        Job j = aleator(seed);
        double t = 0;
        const nest_drept::Ceas ceas = [&t] {
            const double r = t;
            t += 1e-3;
            return r;
        };
        const auto contururi = brute(j.piese);
        const auto obst = brute(j.obstacole);
        const Rezultat r = aseaza(contururi, j.zona.get(), obst, j.distanta, j.rotiri,
                                  {.umplere = j.umplere,
                                   .compactare = j.compactare,
                                   .seed = static_cast<int64_t>(seed),
                                   .prag_rotire = j.prag,
                                   .ceas = ceas,
                                   .lanturi = lanturi_de_test(3)});
        EXPECT_EQ(judecator_forme::judeca(contururi, j.zona.get(), obst, j.distanta, r), "")
            << "job " << seed;
        const auto& cost = std::get<nest_drept::Cheie>(*r.info.gaseste("cost"));
        const auto& start = std::get<nest_drept::Cheie>(*r.info.gaseste("cost_start"));
        EXPECT_LE(cost, start) << "job " << seed;
        EXPECT_EQ(cost[1], static_cast<double>(r.afara.size())) << "job " << seed;
    }
}
