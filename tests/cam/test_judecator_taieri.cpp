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
    // A relief costs seconds: a few a shard, some of them roughed.
    if (!std::getenv("QUILVANE_JUDECATOR_CAZURI")) {
        EXPECT_GT(degrosate, 0);
    }
}

// Found by the V-carving judge: a flat bottom a little narrower than the end
// mill, whose inward offset the geometry library kept as a sliver on the
// bottom's edge. The pocket cut it, and the end mill went 4.6 mm into the
// V's slope.
TEST_F(JudecatorTaieri, UnFundIngustCaFrezaNuETaiat) {
    CazV c;
    c.forma = "fixture";
    c.inele = {{{24.050001687743901, 52.185088147615097, 0},
                {6.2910669993150492, 33.062576428490516, 0},
                {28.401786602661279, 12.528515259251755, 0},
                {46.160721291090127, 31.65102697837634, 0}}};
    c.diametru = 21.484858489129692;
    c.unghi = 33.852604776620865;
    c.rampa = 7.8844002699479461;
    c.pas_z = 1.5984755143290386;
    c.climb = false;
    c.freze = {9.1953302163165063};
    const std::vector<lucrare::Rezultat> r = ruleaza_v(c);
    EXPECT_TRUE(judeca_v(c, r).bun()) << judeca_v(c, r).text();
    // The strip itself, as the job hands it to the pocket: too narrow.
    const trasee::Arie zona =
        trasee::umfla(trasee::umfla(arie(c.inele), -c.rc()), gravura_v::CRESTA * c.tan_a());
    trasee::Traseu t(20);
    EXPECT_EQ(trasee::buzunar(t, zona, c.freze[0] / 2, 3, {-3}, 0, 100, 500),
              trasee::Avertizari{trasee::MICA});
    EXPECT_TRUE(t.m.empty());
}

INSTANTIATE_TEST_SUITE_P(Sharduri, JudecatorTaieri, testing::Range(0, SHARDURI));

} // namespace
