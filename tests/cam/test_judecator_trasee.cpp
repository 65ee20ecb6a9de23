// The profile and pocket strategies judged from outside the engine on seeded
// regions (judecator_trasee.h): plates with holes, plates 100-200 mm across
// with close holes, stars, bulged polygons, slots and L shapes, every tool and
// stepover, both pocket modes, exact rings on and off. The cases are split
// into shards that ctest runs side by side, small enough that a sanitized
// shard stays well inside the test timeout.
//
// Other counts: QUILVANE_JUDECATOR_CAZURI=50000 ctest -R JudecatorTrasee
// (the total over all shards).

#include "judecator_trasee.h"

#include <gtest/gtest.h>

#include <cstdlib>

using namespace judecator_trasee;

namespace {

constexpr int SHARDURI = 80;

int cazuri_total() {
    if (const char* e = std::getenv("QUILVANE_JUDECATOR_CAZURI"))
        if (const int n = std::atoi(e); n > 0) return n;
    return 10000;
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

// Spiral pockets of plates whose rings branch between close holes: a deep
// level lost a branch the level before still held, and the material in it
// stayed. The first three are one plate (30.6, 29.6 and 15.2 mm² left); the
// last is one of the generator's, with a ramp and two levels.
TEST(JudecatorTrasee, PlaciCuGauriApropiate) {
    const double b = 0.414;
    const std::vector<Varfuri> placa{{{4.556, 0, 0},
                                      {174.985, 0, b},
                                      {179.542, 4.556, 0},
                                      {179.542, 142.827, b},
                                      {174.985, 147.383, 0},
                                      {4.556, 147.383, b},
                                      {0, 142.827, 0},
                                      {0, 4.556, b}},
                                     {{71.471, 25.272, 1}, {97.405, 25.272, 1}},
                                     {{46.779, 126.564, -1}, {76.103, 126.564, -1}},
                                     {{123.682, 85.609, -1}, {143.153, 85.609, -1}},
                                     {{57.651, 44.215, 0},
                                      {94.959, 44.215, b},
                                      {98.748, 48.003, 0},
                                      {98.748, 69.903, b},
                                      {94.959, 73.691, 0},
                                      {57.651, 73.691, b},
                                      {53.862, 69.903, 0},
                                      {53.862, 48.003, b}}};
    const std::vector<Varfuri> trei_cercuri{
        {{8.9338783727282447, -4.3944082528503703, -0.41421356237309503},
         {8.3967875994892882, -6.9172075397080031, 0},
         {-146.38843621489499, -107.36471731098818, -0.41421356237309503},
         {-148.91123550175266, -106.82762653774923, 0},
         {-220.13232256355406, 2.9209568394430505, -0.41421356237309503},
         {-219.59523179031507, 5.44375612630067, 0},
         {-64.810007975930787, 105.89126589758085, -0.41421356237309503},
         {-62.287208689073154, 105.35417512434191, 0}},
        {{-92.206446632316158, -9.2903946010664882, 1},
         {-98.5192391005925, 0.43734277461200577, 1}},
        {{-88.959347864121284, -33.505912591733576, 1},
         {-99.143954303587293, -17.811879053384018, 1}},
        {{-85.440979315081236, -61.87327320416599, 1},
         {-97.824965162976625, -42.790092092505205, 1}}};
    struct Rand {
        const std::vector<Varfuri>* inele;
        double raza, pas;
        bool exact;
        double rampa;
        std::vector<double> nivele;
    };
    const Rand randuri[] = {{&placa, 3.175, 1.7562, false, 0, {-3}},
                            {&placa, 3.175, 0.45 * 6.35, true, 0, {-3}},
                            {&placa, 3.175, 0.46 * 6.35, true, 0, {-3}},
                            {&trei_cercuri,
                             3.4522692683967762,
                             1.8505482090425804,
                             true,
                             26.898115105228499,
                             {-1.5, -3}}};
    for (const Rand& r : randuri) {
        Caz c;
        c.forma = "plate";
        c.inele = *r.inele;
        c.fel = Fel::spirala;
        c.raza = r.raza;
        c.pas = r.pas;
        c.unghi = 30;
        c.exact = r.exact;
        c.rampa = r.rampa;
        c.nivele = r.nivele;
        const Verdict v = judeca(c, ruleaza(c));
        EXPECT_TRUE(v.bun()) << c.text() << "\n" << v.text();
    }
}

// Plates whose corner arcs (0.034 and 0.046 mm) are smaller than 1% of the
// offset: the library's buffer dropped them from its input and tilted the
// sides next to them, up to 0.03 mm off the wall, and the exact rebuild
// refused those rings (in the second plate also a sliver whose curves meet at
// a shallow angle, where the tilt moves their junction far along them).
// Exact rings reach the wall within 0.01 mm again; fitted ones keep the
// buffer's tilt, within their own tolerance.
TEST(JudecatorTrasee, ColturiMaiMiciDecatTamponul) {
    struct Placa {
        std::vector<Varfuri> inele;
        double raza, pas;
        std::vector<Fel> feluri;
    };
    const std::vector<Placa> placi{
        {{{{42.545131403057361, 47.581140476632541, -0.41421356237309503},
           {42.511795914378339, 47.588196531905318, 0},
           {20.620034171041727, 81.23587998721095, -0.41421356237309503},
           {20.627090226314504, 81.269215475889965, 0},
           {119.64425483240379, 145.69148629689795, -0.41421356237309503},
           {119.6775903210828, 145.68443024162519, 0},
           {141.56935206441943, 112.03674678631958, -0.41421356237309503},
           {141.56229600914665, 112.00341129764054, 0}},
          {{101.39857346470441, 98.821181263358113, -1},
           {114.45251440876352, 107.31429982643908, -1}},
          {{59.255555931326143, 69.387430760048304, 1},
           {65.863987585997052, 73.686990088503862, 1}},
          {{127.61763663881025, 114.1928525820688, -1},
           {132.26997374860787, 117.21974314624858, -1}}},
         4.0233883130596944,
         3.3899918175004271,
         {Fel::spirala, Fel::zigzag, Fel::interior}},
        {{{{33.356859280675458, -38.278248852118246, 0},
           {59.757075963008575, -154.05872439112389, 0.41421356237309503},
           {59.796339026997359, -154.08340666526391, 0},
           {126.00651086608723, -138.98619036010538, 0.41421356237309503},
           {126.03119314022724, -138.9469272961166, 0},
           {99.630976457894121, -23.166451757110956, 0.41421356237309503},
           {99.591713393905337, -23.141769482970943, 0},
           {33.381541554815463, -38.238985788129462, 0.41421356237309503}},
          {{83.648221778353232, -127.73410387926985, -1},
           {85.76743134333536, -137.02808408226704, -1}},
          {{73.296058733036645, -37.148293989399981, 0},
           {91.493523972062349, -32.998915407709376, 0},
           {95.642902553752947, -51.196380646735072, 0},
           {77.445437314727258, -55.345759228425678, 0}}},
         5.0922734282910822,
         3.8167336603004172,
         {Fel::interior, Fel::spirala}},
    };
    for (const Placa& p : placi) {
        Caz c;
        c.forma = "plate with hairline corners";
        c.inele = p.inele;
        c.raza = p.raza;
        c.pas = p.pas;
        c.climb = false;
        c.nivele = {-1.5, -3};
        for (const Fel f : p.feluri)
            for (const bool exact : {true, false}) {
                c.fel = f;
                c.unghi = f == Fel::zigzag ? 51.1 : 0;
                c.exact = exact;
                const Verdict v = judeca(c, ruleaza(c));
                EXPECT_TRUE(v.bun()) << c.text() << "\n" << v.text();
                EXPECT_LE(v.perete, exact ? 1e-3 : tol_margine(c.raza)) << c.text();
            }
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
