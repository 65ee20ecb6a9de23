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

Caz buzunar_spirala(std::vector<Varfuri> inele, double raza, double pas, bool exact) {
    Caz c;
    c.forma = "fixture";
    c.inele = std::move(inele);
    c.fel = Fel::spirala;
    c.raza = raza;
    c.pas = pas;
    c.exact = exact;
    return c;
}

// The faults found by hand before the judge: each must be seen by it.
TEST(JudecatorTrasee, CazuriCunoscute) {
    const Varfuri stea = {
        {48.525, 0, 0},        {32.207, 10.465, 0},   {25.503, 18.529, 0},   {27.045, 37.225, 0},
        {11.739, 36.128, 0},   {0, 37.407, 0},        {-10.635, 32.731, 0},  {-17.421, 23.978, 0},
        {-31.382, 22.801, 0},  {-32.927, 10.699, 0},  {-37.311, 0, 0},       {-42.132, -13.69, 0},
        {-36.635, -26.617, 0}, {-23.253, -32.005, 0}, {-11.201, -34.475, 0}, {0, -34.627, 0},
        {9.292, -28.598, 0},   {18.065, -24.865, 0},  {38.692, -28.111, 0},  {35.17, -11.427, 0}};
    const std::vector<Varfuri> placa = {{{9.866, 0, 0},
                                         {57.241, 0, 0.414},
                                         {67.108, 9.866, 0},
                                         {67.108, 135.294, 0.414},
                                         {57.241, 145.161, 0},
                                         {9.866, 145.161, 0.414},
                                         {0, 135.294, 0},
                                         {0, 9.866, 0.414}},
                                        {{24.562, 50.943, -1}, {54.399, 50.943, -1}},
                                        {{13.572, 96.157, 1}, {27.727, 96.157, 1}}};
    const Varfuri heptagon = {
        {78.273, -0.108, 0},      {60.077, 50.175, -0.29}, {14.031, 77.005, 0},
        {-38.641, 68.07, 0},      {-73.89, 25.824, 0},     {-73.422, -27.127, 0},
        {-40.52, -66.969, 0.496}, {12.057, -77.339, 0},    {61.059, -48.975, 0}};
    struct Unul {
        const char* nume;
        Caz caz;
    };
    const Unul cazuri[] = {
        {"star, exact rings", buzunar_spirala({stea}, 3.175, 2.6469, true)},
        {"plate, exact rings", buzunar_spirala(placa, 0.5, 0.2738, true)},
        {"heptagon, exact rings", buzunar_spirala({heptagon}, 1.5, 1.3137, true)},
        {"heptagon, fitted rings", buzunar_spirala({heptagon}, 1.5, 1.3137, false)},
    };
    for (const Unul& u : cazuri) {
        const Verdict v = judeca(u.caz, ruleaza(u.caz));
        EXPECT_TRUE(v.bun()) << u.nume << "\n" << v.text();
    }
}

INSTANTIATE_TEST_SUITE_P(Sharduri, JudecatorTrasee, testing::Range(0, SHARDURI));

} // namespace
