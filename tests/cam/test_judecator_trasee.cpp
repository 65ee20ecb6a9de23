// The profile and pocket strategies judged from outside the engine on seeded
// regions (judecator_trasee.h): plates with holes, stars, bulged polygons,
// slots and L shapes, every tool and stepover, both pocket modes, exact rings
// on and off. The cases are split into shards that ctest runs side by side.
//
// More cases: QUILVANE_JUDECATOR_CAZURI=10000 ctest -R JudecatorTrasee
// (the total over all shards; the default keeps the suite quick).

#include "judecator_trasee.h"

#include <gtest/gtest.h>

#include <cstdlib>

using namespace judecator_trasee;

namespace {

constexpr int SHARDURI = 8;

int cazuri_total() {
    if (const char* e = std::getenv("QUILVANE_JUDECATOR_CAZURI"))
        if (const int n = std::atoi(e); n > 0) return n;
    return 2400;
}

class JudecatorTrasee : public testing::TestWithParam<int> {};

TEST_P(JudecatorTrasee, CazuriAleatoare) {
    const int n = cazuri_total();
    const int k = GetParam();
    for (int i = k * n / SHARDURI; i < (k + 1) * n / SHARDURI; ++i) {
        const auto seed = static_cast<uint32_t>(i);
        SursaSeed z(seed);
        const std::optional<Caz> caz = genereaza(z);
        ASSERT_TRUE(caz) << "seed " << seed;
        const Verdict v = judeca(*caz, ruleaza(*caz));
        EXPECT_TRUE(v.bun()) << "seed " << seed << ": " << caz->text() << "\n" << v.text();
    }
}

// Faults planted in sound move lists, each seen by the property it breaks.
TEST(JudecatorTrasee, VedeGreseliPlantate) {
    Caz placa;
    placa.forma = "fixture";
    placa.inele = {{{5, 0, 0},
                    {35, 0, 0.41421356},
                    {40, 5, 0},
                    {40, 25, 0.41421356},
                    {35, 30, 0},
                    {5, 30, 0.41421356},
                    {0, 25, 0},
                    {0, 5, 0.41421356}},
                   {{14, 15, 1}, {22, 15, 1}}};
    placa.raza = 3;
    placa.pas = 2.4;
    Caz buzunar = placa;
    buzunar.fel = Fel::spirala;
    const Rulare profil_bun = ruleaza(placa), buzunar_bun = ruleaza(buzunar);
    ASSERT_TRUE(judeca(placa, profil_bun).bun()) << judeca(placa, profil_bun).text();
    ASSERT_TRUE(judeca(buzunar, buzunar_bun).bun()) << judeca(buzunar, buzunar_bun).text();

    auto prima_taiere = [](const trasee::Miscari& m, char fel) {
        for (std::size_t i = 1; i < m.size(); ++i)
            if (m[i].fel == fel && m[i].z < 0 && m[i - 1].z < 0) return i;
        return m.size();
    };
    struct Planta {
        const char* nume;
        const Caz* caz;
        Rulare r;
        const char* vazut;
    };
    std::vector<Planta> plante;
    {
        // The whole profile moved 0.05 mm: one side cut into, the other not reached.
        Rulare r = profil_bun;
        for (trasee::Miscare& m : r.m) {
            m.x += 0.05;
            m.cx += 0.05;
        }
        plante.push_back({"moved", &placa, r, "of what must stay"});
        plante.push_back({"moved", &placa, r, "not reached"});
    }
    {
        Rulare r = profil_bun;
        const std::size_t i = prima_taiere(r.m, 'l');
        ASSERT_LT(i, r.m.size());
        r.m.insert(r.m.begin() + static_cast<long>(i) + 1,
                   trasee::Miscare::r(r.m[i].x, r.m[i].y + 1, r.m[i].z));
        plante.push_back({"rapid at depth", &placa, r, "travels at depth"});
    }
    {
        // A corner arc of the outline written from its start to its start
        // (the hole's own circle may be a whole turn).
        Rulare r = profil_bun;
        std::size_t i = r.m.size();
        for (std::size_t k = 1; k < r.m.size(); ++k)
            if (r.m[k].fel == 'a' && r.m[k].z < 0 && std::hypot(r.m[k].cx - 18, r.m[k].cy - 15) > 1)
                i = k;
        ASSERT_LT(i, r.m.size());
        r.m[i].x = r.m[i - 1].x;
        r.m[i].y = r.m[i - 1].y;
        plante.push_back({"whole turn", &placa, r, "whole turn"});
    }
    {
        // Half the pocket's moves: the outer rings and the wall are missing.
        Rulare r = buzunar_bun;
        r.m.resize(r.m.size() / 2);
        plante.push_back({"half a pocket", &buzunar, r, "leaves material"});
    }
    for (const Planta& p : plante) {
        const Verdict v = judeca(*p.caz, p.r);
        EXPECT_NE(v.text().find(p.vazut), std::string::npos) << p.nume << ": " << v.text();
    }
}

INSTANTIATE_TEST_SUITE_P(Sharduri, JudecatorTrasee, testing::Range(0, SHARDURI));

} // namespace
