// The cuts beside profiles and pockets judged from outside the engine on
// seeded cases (judecator_taieri.h): dogbones, allowances, on-the-line
// profiles, drilling, V-carving and the relief's roughing, each in shards
// that ctest runs side by side.
//
// More cases: QUILVANE_JUDECATOR_CAZURI=10000 ctest -R JudecatorTaieri
// (per kind of cut, over all its shards; the defaults keep the suite quick).

#include "judecator_taieri.h"

#include "ajutor.h"
#include "cam/gravura_v.h"

#include <gtest/gtest.h>

#include <cstdlib>

using namespace judecator_taieri;

namespace {

constexpr int SHARDURI = 8;

int cazuri(int implicit) {
    if (const char* e = std::getenv("QUILVANE_JUDECATOR_CAZURI"))
        if (const int n = std::atoi(e); n > 0) return n;
    return implicit;
}

// The seeds of shard k of n cases; each kind of cut draws from its own range.
template <class F> void pe_shard(int k, int n, uint32_t baza, F&& f) {
    for (int i = k * n / SHARDURI; i < (k + 1) * n / SHARDURI; ++i)
        f(baza + static_cast<uint32_t>(i));
}

class JudecatorTaieri : public MediuCam, public testing::WithParamInterface<int> {
protected:
    void SetUp() override {
        MediuCam::SetUp();
        lucrare::_MEMORIE_GRAVURA().goleste();
        gravura_v::_MEMORIE().goleste();
        lucrare::_ARII().goleste();
        lucrare::_MEMORIE_RELIEF().goleste();
    }
};

TEST_P(JudecatorTaieri, Dogbone) {
    int de_curatat = 0;
    pe_shard(GetParam(), cazuri(1600), 1000000, [&](uint32_t seed) {
        jt::SursaSeed z(seed);
        const std::optional<Caz> c = jt::genereaza(z);
        ASSERT_TRUE(c) << "seed " << seed;
        const Verdict v = judeca_dogbone(*c, ruleaza_cu(*c, 0.0, true));
        EXPECT_TRUE(v.bun()) << "seed " << seed << ": " << c->text() << ", dogbones\n" << v.text();
        for (const ColtTaiat& k : colturi_taiate(Contur(c->inele), *c))
            de_curatat += k.de_curatat;
    });
    // Corners the tool must clear come up in every shard, hundreds of them.
    if (!std::getenv("QUILVANE_JUDECATOR_CAZURI")) {
        EXPECT_GT(de_curatat, 100);
    }
}

TEST_P(JudecatorTaieri, Adaos) {
    pe_shard(GetParam(), cazuri(1600), 2000000, [](uint32_t seed) {
        jt::SursaSeed z(seed);
        const std::optional<Caz> c = jt::genereaza(z);
        ASSERT_TRUE(c) << "seed " << seed;
        const double adaos = z.u(0.02, 0.4) * c->raza;
        const Verdict v = judeca_adaos(*c, adaos, ruleaza_cu(*c, adaos, false));
        EXPECT_TRUE(v.bun()) << "seed " << seed << ": " << c->text() << ", allowance " << adaos
                             << "\n"
                             << v.text();
    });
}

TEST_P(JudecatorTaieri, PeLinie) {
    pe_shard(GetParam(), cazuri(2000), 3000000, [](uint32_t seed) {
        jt::SursaSeed z(seed);
        const CazLinie c = genereaza_linie(z);
        const Verdict v = judeca_linie(c, ruleaza_linie(c));
        EXPECT_TRUE(v.bun()) << "seed " << seed << ": " << c.text() << "\n" << v.text();
    });
}

TEST_P(JudecatorTaieri, Gaurire) {
    pe_shard(GetParam(), cazuri(4000), 4000000, [](uint32_t seed) {
        jt::SursaSeed z(seed);
        const CazGauri c = genereaza_gauri(z);
        const Verdict v = judeca_gauri(c, ruleaza_gauri(c));
        EXPECT_TRUE(v.bun()) << "seed " << seed << ": " << c.text() << "\n" << v.text();
    });
}

TEST_P(JudecatorTaieri, GravuraV) {
    int acoperite = 0, freze = 0;
    pe_shard(GetParam(), cazuri(1600), 5000000, [&](uint32_t seed) {
        jt::SursaSeed z(seed);
        const std::optional<CazV> c = genereaza_v(z);
        ASSERT_TRUE(c) << "seed " << seed;
        VazutV vazut;
        const Verdict v = judeca_v(*c, ruleaza_v(*c), &vazut);
        EXPECT_TRUE(v.bun()) << "seed " << seed << ": " << c->text() << "\n" << v.text();
        acoperite += vazut.acoperire;
        freze += vazut.freze;
    });
    // Both the cover without a flat bottom and the end mills are judged in
    // every shard.
    if (!std::getenv("QUILVANE_JUDECATOR_CAZURI")) {
        EXPECT_GT(acoperite, 5);
        EXPECT_GT(freze, 5);
    }
}

TEST_P(JudecatorTaieri, Relief) {
    int degrosate = 0;
    pe_shard(GetParam(), cazuri(24), 6000000, [&](uint32_t seed) {
        jt::SursaSeed z(seed);
        const std::optional<CazRelief> c = genereaza_relief(z);
        ASSERT_TRUE(c) << "seed " << seed;
        lucrare::_MEMORIE_RELIEF().goleste();
        const RulareRelief r = ruleaza_relief(*c);
        const Verdict v = judeca_relief(*c, r);
        EXPECT_TRUE(v.bun()) << "seed " << seed << ": " << c->text() << "\n" << v.text();
        degrosate += r.rez.size() == 2 && !r.rez[0].miscari.empty();
    });
    if (!std::getenv("QUILVANE_JUDECATOR_CAZURI")) {
        EXPECT_GT(degrosate, 5);
    }
}

INSTANTIATE_TEST_SUITE_P(Sharduri, JudecatorTaieri, testing::Range(0, SHARDURI));

} // namespace
