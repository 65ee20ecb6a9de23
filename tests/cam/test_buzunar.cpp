// The pocket strategy: the Parts' cases with their exact points, and the
// coverage, containment and descent invariants judged by Boost.Geometry.

#include "ajutor_cam.h"

#include "cam/offset_exact.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>

using namespace cam_test;
using trasee::Miscare;
using trasee::Poz;
using trasee::Traseu;

namespace {

trasee::Arie u_forma() {
    // A U: two arms 20 wide, 60 high, joined by a 20 mm base, 30 mm apart.
    return regiune(
        {{0, 0}, {70, 0}, {70, 60}, {50, 60}, {50, 20}, {20, 20}, {20, 60}, {0, 60}, {0, 0}});
}

// How many times the tool came down afresh: feeds from above the material into it.
std::size_t intrari_proaspete(const trasee::Miscari& m) {
    std::size_t n = 0;
    for (std::size_t i = 1; i < m.size(); ++i)
        if (m[i].fel == 'l' && m[i - 1].z > 0 && m[i].z <= 0) ++n;
    return n;
}

TEST(Buzunar, PreaMicSiRefuzuri) {
    const trasee::Arie slot = regiune(dreptunghi(0, 0, 40, 5));
    struct Caz {
        double raza, adaos;
        bool mica;
    };
    for (const Caz& c : std::vector<Caz>{{3, 0, true}, {2, 0, false}, {2, 0.5, true}}) {
        Traseu t(10);
        const auto r = trasee::buzunar(t, slot, c.raza, 1, {-1}, 0, 100, 500, "spirala", 0, true,
                                       std::nullopt, c.adaos);
        EXPECT_EQ(r, c.mica ? QStringList{trasee::MICA} : QStringList{});
        EXPECT_EQ(t.m.empty(), c.mica);
    }
    Traseu t(10);
    EXPECT_EQ(trasee::buzunar(t, trasee::arie(geos::poligon_gol()), 1, 1, {-1}, 0, 100, 500),
              QStringList{trasee::MICA});
    EXPECT_EQ(trasee::buzunar(t, nullptr, 1, 1, {-1}, 0, 100, 500), QStringList{trasee::MICA});
    for (double pas : std::vector<double>{0.0, -1.0, NAN, INFINITY})
        EXPECT_FALSE(refuz([&] { trasee::buzunar(t, slot, 1, pas, {-1}, 0, 100, 500); }).isEmpty());
    EXPECT_TRUE(t.m.empty());
    // No levels: not even a lift.
    EXPECT_TRUE(trasee::buzunar(t, slot, 1, 1, {}, 0, 100, 500).empty());
    EXPECT_TRUE(t.m.empty());
}

TEST(Buzunar, Spirala20Pe20) {
    Traseu t(10);
    trasee::buzunar(t, regiune(dreptunghi(0, 0, 20, 20)), 3, 2.4, {-2}, 0, 100, 500);
    // Entered once, at the 4.4 square's corner nearest (0, 0); the 9.2 and the
    // 14 squares reached by 2.4 mm links at depth, each restarted at its point
    // nearest the previous start; all counter-clockwise; then the lift.
    auto L = [](double x, double y) { return Miscare::l(x, y, -2, 500); };
    const trasee::Miscari astept{Miscare::r(7.8, 7.8, 10),
                                 Miscare::r(7.8, 7.8, 3),
                                 Miscare::l(7.8, 7.8, 0, 100),
                                 Miscare::l(7.8, 7.8, -2, 100),
                                 L(12.2, 7.8),
                                 L(12.2, 12.2),
                                 L(7.8, 12.2),
                                 L(7.8, 7.8),
                                 L(7.8, 5.4),
                                 L(14.6, 5.4),
                                 L(14.6, 14.6),
                                 L(5.4, 14.6),
                                 L(5.4, 5.4),
                                 L(7.8, 5.4),
                                 L(7.8, 3),
                                 L(17, 3),
                                 L(17, 17),
                                 L(3, 17),
                                 L(3, 3),
                                 L(7.8, 3),
                                 Miscare::r(7.8, 3, 10)};
    ASSERT_EQ(t.m.size(), astept.size());
    for (std::size_t i = 0; i < astept.size(); ++i) {
        EXPECT_EQ(t.m[i].fel, astept[i].fel) << i;
        EXPECT_NEAR(t.m[i].x, astept[i].x, 1e-9) << i;
        EXPECT_NEAR(t.m[i].y, astept[i].y, 1e-9) << i;
        EXPECT_EQ(t.m[i].z, astept[i].z) << i;
        EXPECT_EQ(t.m[i].f, astept[i].f) << i;
    }
    EXPECT_TRUE(t.repere.empty());
}

TEST(Buzunar, ZigZag100Pe50) {
    const trasee::Arie a = regiune(dreptunghi(0, 0, 100, 50));
    const auto a0 = trasee::umfla(a, -3);
    const auto r = trasee::_randuri(a0, 5, 0);
    ASSERT_EQ(r.size(), 9u);
    for (std::size_t k = 0; k < 9; ++k) {
        const double y = 5.5 + 5.0 * static_cast<double>(k);
        ASSERT_EQ(r[k].size(), 2u);
        EXPECT_EQ(r[k].front(), (Punct2{k % 2 ? 97.0 : 3.0, y}));
        EXPECT_EQ(r[k].back(), (Punct2{k % 2 ? 3.0 : 97.0, y}));
    }
    Traseu t(10);
    trasee::buzunar(t, a, 3, 5, {-2}, 0, 100, 500, "zigzag");
    // Entered once: every row link runs along the edge of the tool-centre
    // region, and the wall starts where the last row ended.
    EXPECT_EQ(intrari_proaspete(t.m), 1u);
    const auto la_capat = std::find_if(t.m.begin(), t.m.end(),
                                       [](const Miscare& m) { return m.x == 97 && m.y == 45.5; });
    // The end of the last row, and a move after it.
    ASSERT_LT(la_capat - t.m.begin() + 1, static_cast<std::ptrdiff_t>(t.m.size()));
    const std::size_t i = static_cast<std::size_t>(la_capat - t.m.begin());
    EXPECT_EQ(t.m[i + 1].f, 500);
    EXPECT_EQ(t.m[i + 1].z, -2);

    // At 90 degrees the rows run along Y, the first pas / 2 inside +X, upwards.
    const auto v = trasee::_randuri(a0, 5, 90);
    ASSERT_FALSE(v.empty());
    EXPECT_NEAR(v[0].front().x, 97 - 2.5, 1e-9);
    EXPECT_NEAR(v[0].front().y, 3, 1e-9);
    EXPECT_NEAR(v[0].back().y, 47, 1e-9);
    EXPECT_NEAR(v[1].front().x, 97 - 7.5, 1e-9);
    EXPECT_GT(v[1].front().y, v[1].back().y);
    // Not more than pas / 2 across the rows: no row, only the wall.
    EXPECT_TRUE(
        trasee::_randuri(trasee::umfla(regiune(dreptunghi(0, 0, 100, 8.5)), -3), 5, 0).empty());
    Traseu ingust(10);
    trasee::buzunar(ingust, regiune(dreptunghi(0, 0, 100, 8.5)), 3, 5, {-2}, 0, 100, 500, "zigzag");
    EXPECT_EQ(intrari_proaspete(ingust.m), 1u);
}

TEST(Buzunar, UCuBratePeRand) {
    Traseu t(10);
    trasee::buzunar(t, u_forma(), 3, 4, {-2}, 0, 100, 500, "zigzag");
    // Rows across both arms split in two: each second part, 36 mm away, is
    // entered afresh; consecutive rows and parts that touch are linked at depth.
    const auto r = trasee::_randuri(trasee::umfla(u_forma(), -3), 4, 0);
    std::size_t despartite = 0;
    for (std::size_t k = 1; k < r.size(); ++k)
        if (std::fabs(r[k].front().y - r[k - 1].front().y) < 1e-9 &&
            std::hypot(r[k].front().x - r[k - 1].back().x, 0) > 2.5 * 4 + 2 * 3)
            ++despartite;
    EXPECT_EQ(despartite, 9u);
    EXPECT_EQ(intrari_proaspete(t.m), 1 + despartite);
    verifica_coborari(reia(t.m, {0, 0, 10}), -2, 100, 2, 0);
}

TEST(Buzunar, NiveleRampaSiZSus) {
    const trasee::Arie a = regiune(dreptunghi(0, 0, 31, 31));
    // One ring of 100 mm (25 x 25) after the offset by 3.
    const auto lungime_inel = [&](double rampa, std::vector<double> nivele, double z_sus0) {
        Traseu t(10);
        trasee::buzunar(t, a, 3, 40, nivele, rampa, 100, 500, "spirala", 0, true, std::nullopt, 0,
                        nullptr, z_sus0);
        return t;
    };
    const Traseu r30 = lungime_inel(30, {-2}, 0);
    const auto p = reia(r30.m, {0, 0, 10});
    double la_adancime = 0;
    for (const Pas& x : p)
        if (x.m.z == -2 && x.de_la.z == -2) la_adancime += x.lungime_xy;
    // Loop from 30 to 130, then the stretch from 30 back to the start.
    EXPECT_NEAR(la_adancime, 100 + 70, 1e-9);
    EXPECT_EQ(p.back().de_la.x, 3);
    EXPECT_EQ(p.back().de_la.y, 3);
    const Traseu r0 = lungime_inel(0, {-2}, 0);
    double d0 = 0;
    for (const Pas& x : reia(r0.m, {0, 0, 10}))
        if (x.m.z == -2 && x.de_la.z == -2) d0 += x.lungime_xy;
    EXPECT_NEAR(d0, 100, 1e-9);
    const Traseu r100 = lungime_inel(100, {-2}, 0);
    double d100 = 0;
    for (const Pas& x : reia(r100.m, {0, 0, 10}))
        if (x.m.z == -2 && x.de_la.z == -2) d100 += x.lungime_xy;
    EXPECT_NEAR(d100, 200, 1e-9);

    // Two levels: a lift after each; the second entered from the first's depth.
    const Traseu doua = lungime_inel(0, {-2, -4}, 0);
    EXPECT_EQ(intrari_proaspete(doua.m), 2u);
    bool intrat = false;
    for (std::size_t i = 1; i < doua.m.size(); ++i)
        if (doua.m[i] == Miscare::l(3, 3, -2, 100) && doua.m[i - 1] == Miscare::r(3, 3, 3))
            intrat = true;
    EXPECT_TRUE(intrat);
    // z_sus0: pieces entered afresh come down to it first.
    const Traseu jos = lungime_inel(0, {-6}, -4);
    EXPECT_EQ(jos.m[2], Miscare::l(3, 3, -4, 100));
    EXPECT_EQ(jos.m[3], Miscare::l(3, 3, -6, 100));
    // Any mode but "zigzag" is the spiral.
    Traseu s1(10), s2(10);
    trasee::buzunar(s1, a, 3, 5, {-2}, 0, 100, 500, "spiral");
    trasee::buzunar(s2, a, 3, 5, {-2}, 0, 100, 500);
    EXPECT_EQ(s1.m, s2.m);
}

TEST(Buzunar, DogboneDoarPeInele) {
    const trasee::Arie a = regiune(dreptunghi(0, 0, 40, 30));
    const auto c = trasee::colturi({{0, 0, 0}, {40, 0, 0}, {40, 30, 0}, {0, 30, 0}}, true);
    for (const char* mod : {"spirala", "zigzag"}) {
        Traseu cu(10), fara(10);
        trasee::buzunar(cu, a, 3, 2.5, {-2}, 0, 100, 500, mod, 0, true, c);
        trasee::buzunar(fara, a, 3, 2.5, {-2}, 0, 100, 500, mod);
        // Only the wall ring reaches the corners: four out-and-back pairs.
        EXPECT_EQ(cu.m.size(), fara.m.size() + 8) << mod;
        int varfuri = 0;
        for (const auto& x : cu.m)
            for (const auto& k : c)
                if (std::fabs(std::hypot(x.x - k.v.x, x.y - k.v.y) - 3) < 1e-9) ++varfuri;
        EXPECT_EQ(varfuri, 4) << mod;
    }
}

// Coverage, containment and descents for one pocket.
void invariante_buzunar(const trasee::Arie& a, double raza, double pas, const char* mod,
                        double unghi, double adaos, double rampa,
                        const offset_exact::Primitive* prim = nullptr) {
    Traseu t(10);
    ASSERT_TRUE(trasee::buzunar(t, a, raza, pas, {-2}, rampa, 100, 500, mod, unghi, true,
                                std::nullopt, adaos, prim)
                    .empty());
    const auto pasi = reia(t.m, {0, 0, 10});
    verifica_coborari(pasi, -2, 100, 2, rampa);
    const MultiB arie = multi_b(a);
    disc_in_arie(pasi, arie, raza + adaos, true);
    const MultiB tinta = deschis(arie, raza, adaos);
    EXPECT_LT(neacoperit(pasi, -2, raza, tinta), 0.01 * bg::perimeter(tinta));
}

TEST(Buzunar, AcoperireSiLimite) {
    const trasee::Arie insula = regiune(dreptunghi(0, 0, 90, 60),
                                        {cerc_poligon(30, 30, 8, 64), dreptunghi(55, 20, 70, 45)});
    for (const auto* nume : {"insule", "U"}) {
        const trasee::Arie a = std::string(nume) == "U" ? u_forma() : insula;
        for (const char* mod : {"spirala", "zigzag"})
            for (double unghi : {0.0, 30.0, 90.0})
                for (double f : {0.2, 0.35, 0.5}) {
                    if (std::string(mod) == "spirala" && unghi != 0) continue;
                    SCOPED_TRACE(testing::Message()
                                 << nume << " " << mod << " " << unghi << " " << f);
                    invariante_buzunar(a, 3, f * 6, mod, unghi, f == 0.35 ? 0.3 : 0,
                                       f == 0.2 ? 0 : 15);
                }
    }
    // With the exact-offset source of the U's lines, its rings come back exact.
    std::vector<Punct3> vf;
    for (const Punct2& p : geos::puncte(geos::exterior(u_forma().get())))
        vf.push_back({p.x, p.y, 0});
    vf.pop_back();
    const offset_exact::Primitive prim(*trasee::segmente(vf, true));
    for (const char* mod : {"spirala", "zigzag"}) {
        SCOPED_TRACE(mod);
        invariante_buzunar(u_forma(), 3, 2.5, mod, 0, 0.2, 15, &prim);
    }
}

TEST(Buzunar, RegiuniAleatoare) {
    std::mt19937 g(23);
    std::uniform_real_distribution<double> u(0, 1);
    for (int set = 0; set < 5; ++set) {
        trasee::Inel ext;
        const int n = 6 + set;
        for (int i = 0; i < n; ++i) {
            const double a = 2 * PI * i / n, r = 35 + 15 * u(g);
            ext.push_back({r * std::cos(a), r * std::sin(a)});
        }
        ext.push_back(ext.front());
        const trasee::Arie a =
            regiune(ext, {cerc_poligon(-8 + 6 * u(g), 5 * u(g), 5 + 3 * u(g), 40)});
        SCOPED_TRACE(set);
        invariante_buzunar(a, 2.5, 2.5, set % 2 ? "zigzag" : "spirala", 47 * set, 0.1, 10);
    }
}

// The pocket of a part as the job cuts it, one level at -3, judged from its
// moves alone: no arc a controller reads as a circle, nothing of the walls
// cut (by area, the region outside shrunk by the fitting tolerance), and
// nothing the tool can reach left after a 0.05 mm erosion.
void judeca_buzunar(const PiesaCam& p, double raza, double pas, bool exact, bool climb = true) {
    const offset_exact::Primitive prim(p.segs);
    Traseu t(10);
    ASSERT_TRUE(trasee::buzunar(t, p.arie, raza, pas, {-3}, 0, 100, 500, "spirala", 0, climb,
                                std::nullopt, 0, exact ? &prim : nullptr)
                    .empty());
    const auto pasi = reia(t.m, {0, 0, 10});
    verifica_arce(pasi);
    const MultiB arie = multi_b(p.arie);
    bg::model::box<PunctB> b;
    bg::envelope(arie, b);
    PoligonB cadru;
    bg::convert(bg::return_buffer<bg::model::box<PunctB>>(b, raza + 2), cadru);
    MultiB afara;
    bg::difference(cadru, arie, afara);
    EXPECT_LE(arie_intrata(pasi, raza, erodat(afara, offset_exact::TOL_BUCATA)), 1e-4);
    EXPECT_EQ(neacoperit(pasi, -3, raza, erodat(deschis(arie, raza, 0), 0.05)), 0);
}

// A star whose rounding arc about the reflex vertex (-17.421, 23.978) at
// offset 29.64 came back as 345 degrees instead of 15.
TEST(Buzunar, StelaCuArcInvers) {
    const PiesaCam p =
        piesa_cam({{{48.525, 0, 0},        {32.207, 10.465, 0},   {25.503, 18.529, 0},
                    {27.045, 37.225, 0},   {11.739, 36.128, 0},   {0, 37.407, 0},
                    {-10.635, 32.731, 0},  {-17.421, 23.978, 0},  {-31.382, 22.801, 0},
                    {-32.927, 10.699, 0},  {-37.311, 0, 0},       {-42.132, -13.69, 0},
                    {-36.635, -26.617, 0}, {-23.253, -32.005, 0}, {-11.201, -34.475, 0},
                    {0, -34.627, 0},       {9.292, -28.598, 0},   {18.065, -24.865, 0},
                    {38.692, -28.111, 0},  {35.17, -11.427, 0}}});
    judeca_buzunar(p, 3.175, 2.6469, true);
}

// A rounded plate with two round holes: corner pieces came back with start =
// end about a wrong centre, full circles through the plate's edge.
TEST(Buzunar, PlacaCuDouaGauri) {
    const PiesaCam p = piesa_cam({{{9.866, 0, 0},
                                   {57.241, 0, 0.414},
                                   {67.108, 9.866, 0},
                                   {67.108, 135.294, 0.414},
                                   {57.241, 145.161, 0},
                                   {9.866, 145.161, 0.414},
                                   {0, 135.294, 0},
                                   {0, 9.866, 0.414}},
                                  {{24.562, 50.943, -1}, {54.399, 50.943, -1}},
                                  {{13.572, 96.157, 1}, {27.727, 96.157, 1}}});
    judeca_buzunar(p, 0.5, 0.2738, true);
}

// A bulged heptagon whose deep offsets lost a 15 x 30 mm area around (15, 8).
TEST(Buzunar, HeptagonFaraGoluri) {
    const PiesaCam p = piesa_cam({{{78.273, -0.108, 0},
                                   {60.077, 50.175, -0.29},
                                   {14.031, 77.005, 0},
                                   {-38.641, 68.07, 0},
                                   {-73.89, 25.824, 0},
                                   {-73.422, -27.127, 0},
                                   {-40.52, -66.969, 0.496},
                                   {12.057, -77.339, 0},
                                   {61.059, -48.975, 0}}});
    for (bool exact : {false, true}) {
        SCOPED_TRACE(exact);
        judeca_buzunar(p, 1.5, 1.3137, exact);
    }
}

// Parts of the outside judge's seeded cases: a deep hole ring rebuilt as a
// half circle about the island through the wall, and levels that lost area.
TEST(Buzunar, CazurileJudecatorului) {
    struct Caz {
        const char* nume;
        std::vector<std::vector<Punct3>> inele;
        double raza, pas;
        bool climb;
    };
    const std::vector<Caz> cazuri{
        {"star with an island",
         {{{-33.610329085997485, 38.9749839821827, 0},
           {-32.916814143350173, 40.855958269755838, 0},
           {-33.379563699981858, 42.892061217104683, 0},
           {-36.446536171828079, 44.235583899089299, 0},
           {-36.921046094822046, 46.421502123602259, 0},
           {-39.563650286660192, 42.476364331272933, 0},
           {-42.407913384560409, 46.018155780450186, 0},
           {-41.662477238772198, 42.372479886258809, 0},
           {-46.775081335770572, 44.816409382281208, 0},
           {-45.655622249694034, 41.124237760124764, 0},
           {-45.812128082231567, 37.937253372320207, 0},
           {-41.067336660235277, 39.459166695045788, 0},
           {-43.004266330838391, 35.08832355154528, 0},
           {-40.472122618952042, 34.373902193285844, 0},
           {-38.01041464574292, 33.156846341026871, 0},
           {-36.993486444136153, 35.804371617701278, 0},
           {-33.683158463532337, 35.273761160330672, 0}},
          {{-40.338631290127644, 40.637935646229529, 1},
           {-38.748644302482596, 40.233022957689023, 1}}},
         0.87687442181631914,
         0.64513382242317463,
         false},
        {"bulged decagon",
         {{{54.393094280893692, -23.921414996256132, 0.30091171797830613},
           {44.098426579192555, 8.2758102631718415, 0},
           {25.874042023543122, 23.943230281479835, 0},
           {-11.636760414717914, 28.434716118144571, -0.24032275476492942},
           {-39.186233725259136, 11.425186493868111, 0},
           {-51.912754077150765, -25.940551256079772, 0.28027155110612517},
           {-43.590150292451007, -51.86238785337153, 0.073444565967656639},
           {-21.991918540003304, -71.048288849602557, 0.40941413375549024},
           {12.515968209646633, -75.157774631055645, 0.1431820227764547},
           {41.665801368934041, -57.713659682536239, -0.036046169651672233}}},
         5.4226734930998646,
         4.9834601708113473,
         false},
        {"bulged octagon",
         {{{-28.462585345813281, 81.89073223623366, -0.12456740923225879},
           {-51.483717369115183, 78.150730233355745, 0},
           {-72.691112381934573, 45.481480027643471, 0},
           {-65.160702816878, 20.631198443385586, 0},
           {-39.926868510124343, 5.3934151166694519, -0.39493022225797175},
           {-17.033816513947208, 8.8950403897630608, 0.22456722683273261},
           {3.8444475708874393, 35.933980169368098, 0},
           {-2.0985057146594066, 65.4005394063132, 0.25474110301584002}}},
         2.7309283243142999,
         1.4136747686405946,
         true},
        {"bulged decagon, climb",
         {{{9.0455792802007515, -31.328785568973693, 0},
           {-18.298748306048033, -28.602915273910163, 0.21648057599086315},
           {-49.884712115484717, 2.0997392506886214, 0},
           {-53.356450559080642, 29.573922068802673, 0},
           {-35.74654527397778, 62.945573743261548, 0},
           {-9.4303998539421983, 75.927277737195936, 0.23723159374203534},
           {21.179416418477619, 72.816963657935986, 0},
           {49.128691337143394, 47.06519902824693, 0.18581820835825058},
           {54.718398635487574, 16.705071524253242, 0.12426753072068097},
           {42.804786871535477, -11.922582479017557, 0}}},
         3.787886111298576,
         2.4039261449595397,
         true},
    };
    for (const Caz& c : cazuri)
        for (bool exact : {false, true}) {
            SCOPED_TRACE(testing::Message() << c.nume << (exact ? ", exact" : ", fitted"));
            judeca_buzunar(piesa_cam(c.inele), c.raza, c.pas, exact, c.climb);
        }
}

// Rings restarted a hair from the end of an arc left arcs 0.0001 mm long,
// which a program writes as whole circles.
TEST(Buzunar, RepornireLaCapatDeArc) {
    const PiesaCam p = piesa_cam({{{59.394796742091714, 3.1731762348515447, 0.03065636265842675},
                                   {68.109995959288653, 40.284858117315686, 0},
                                   {28.188730933173911, 56.372006269857749, 0},
                                   {-12.772167695220642, 77.222775811262196, 0.10923742660899802},
                                   {-40.826487182794018, 50.100314806592529, -0.14203092581405349},
                                   {-69.75148528477348, 23.455805962368395, 0},
                                   {-51.623386074810206, -17.944906952678224, 0.30086101497052886},
                                   {-37.913399915905551, -40.405684444354655, 0.27146480068718537},
                                   {-11.113615048901901, -52.175352529677987, 0.093827569546331341},
                                   {23.899393791203529, -59.750219813721898, 0},
                                   {55.628365537624553, -38.900987051520701, 0.2550215429210918}}});
    judeca_buzunar(p, 0.63637438351134468, 0.29940009871515783, true);
}

} // namespace

namespace {

// The rows as the Part cuts them: every row line with the whole rotated region.
std::vector<std::vector<Punct2>> randuri_simplu(const trasee::Arie& regiune, double pas,
                                                double unghi) {
    std::vector<std::vector<Punct2>> r;
    const Punct2 c = geos::centroid(regiune.get());
    const geos::Geometrie rot = geos::roteste(regiune.get(), -unghi, c);
    const geos::Anvelopa b = geos::anvelopa(rot.get());
    for (long k = 0;; ++k) {
        const double y = b.ymin + static_cast<double>(2 * k + 1) * pas / 2;
        if (!(y < b.ymax)) break;
        const geos::Geometrie in =
            geos::intersectie(geos::linie({{b.xmin - 1, y}, {b.xmax + 1, y}}).get(), rot.get());
        std::vector<std::pair<std::vector<Punct2>, double>> parti;
        const int n = geos::numar_membri(in.get());
        for (int i = 0; i < n; ++i) {
            const GEOSGeometry* m = geos::membru(in.get(), i);
            if (geos::tip(m) != GEOS_LINESTRING || !(geos::lungime(m) > 1e-6)) continue;
            auto pts = geos::puncte(m);
            parti.emplace_back(pts, std::min(pts.front().x, pts.back().x));
        }
        const bool inainte = k % 2 == 0;
        std::stable_sort(parti.begin(), parti.end(), [&](const auto& a, const auto& z) {
            return inainte ? a.second < z.second : z.second < a.second;
        });
        for (auto& [pts, cheie] : parti) {
            std::stable_sort(pts.begin(), pts.end(),
                             [&](Punct2 a, Punct2 z) { return inainte ? a.x < z.x : z.x < a.x; });
            r.push_back(geos::puncte(geos::roteste(geos::linie(pts).get(), unghi, c).get()));
        }
    }
    return r;
}

TEST(Randuri, CaFormaSimpla) {
    std::mt19937 g(31);
    std::uniform_real_distribution<double> u(0, 1);
    for (int set = 0; set < 6; ++set) {
        std::vector<trasee::Arie> arii;
        for (int i = 0; i < 12; ++i) {
            const double x = 90 * u(g), y = 60 * u(g);
            arii.push_back(i % 3 ? regiune(dreptunghi(x, y, x + 5 + 20 * u(g), y + 5 + 15 * u(g)))
                                 : regiune(cerc_poligon(x, y, 3 + 8 * u(g), 30)));
        }
        const trasee::Arie a = trasee::umfla(trasee::unire(arii), -1.5);
        for (double unghi : {0.0, 30.0, 90.0, 137.0})
            EXPECT_EQ(trasee::_randuri(a, 1.7, unghi), randuri_simplu(a, 1.7, unghi))
                << set << " " << unghi;
    }
}

} // namespace
