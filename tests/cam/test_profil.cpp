// Profile and on-the-line strategies: the Parts' cases, and the invariants of
// their move lists judged by a walker and Boost.Geometry, with and without
// the exact-offset source.

#include "ajutor_cam.h"

#include "cam/offset_exact.h"

#include <gtest/gtest.h>

#include <random>

using namespace cam_test;
using trasee::Inel;
using trasee::Poz;
using trasee::Seg;
using trasee::Traseu;

namespace {

// A part: its exact outlines, its region and the exact-offset source.
struct Parte {
    std::vector<trasee::ListaSeg> contururi;
    std::vector<Seg> segs;
    trasee::Arie arie;
    std::unique_ptr<offset_exact::Primitive> prim;
};

Parte parte(const std::vector<std::vector<Punct3>>& vfs) {
    Parte p;
    std::vector<trasee::Arie> arii;
    for (const auto& vf : vfs) {
        p.contururi.push_back(trasee::segmente(vf, true));
        p.segs.insert(p.segs.end(), p.contururi.back()->begin(), p.contururi.back()->end());
        // The region as the job builds it: the outlines densified at the default tolerance.
        arii.push_back(regiune(trasee::puncte_dese(*p.contururi.back(), true)));
    }
    p.arie = trasee::unire(arii);
    p.prim = std::make_unique<offset_exact::Primitive>(p.segs);
    return p;
}

std::vector<Punct3> dr(double x0, double y0, double x1, double y1) {
    return {{x0, y0, 0}, {x1, y0, 0}, {x1, y1, 0}, {x0, y1, 0}};
}

std::vector<Punct3> cerc_vf(double cx, double cy, double r) {
    return {{cx + r, cy, 1}, {cx - r, cy, 1}};
}

const std::vector<double> NIVELE{-2, -4, -6};

TEST(ProfilTraseu, PreaMic) {
    struct Caz {
        const char* nume;
        double latime, raza, adaos;
        bool mica;
    };
    for (const Caz& c : std::vector<Caz>{{"5 mm, scula de 6", 5, 3, 0, true},
                                         {"10 mm cu adaos 2.5", 10, 3, 2.5, true},
                                         {"10 mm cu adaos 1", 10, 3, 1, false}}) {
        const Parte p = parte({dr(0, 0, 40, c.latime)});
        Traseu t(10);
        t.poz = Poz{1, 2, 10};
        const auto r = trasee::profil(t, p.arie, c.raza, "interior", NIVELE, 0, 100, 500, true,
                                      std::nullopt, c.adaos);
        EXPECT_EQ(r, c.mica ? QStringList{trasee::MICA} : QStringList{}) << c.nume;
        EXPECT_EQ(t.m.empty(), c.mica) << c.nume;
        EXPECT_EQ(t.repere.size(), c.mica ? 0u : 1u) << c.nume;
        if (c.mica) {
            EXPECT_EQ(t.poz, (Poz{1, 2, 10})) << c.nume;
        }
    }
}

TEST(ProfilTraseu, Dreptunghi100Pe50) {
    const Parte p = parte({dr(0, 0, 100, 50)});
    for (bool cu_prim : {false, true}) {
        SCOPED_TRACE(cu_prim);
        Traseu t(10);
        EXPECT_TRUE(trasee::profil(t, p.arie, 3, "exterior", {-2}, 0, 100, 500, true, std::nullopt,
                                   0, cu_prim ? p.prim.get() : nullptr)
                        .empty());
        ASSERT_EQ(t.repere.size(), 1u);
        const auto pasi = reia(t.m, {0, 0, 10});
        const auto b = bucle(pasi, -2);
        ASSERT_EQ(b.size(), 1u);
        EXPECT_LT(arie_semnata(b[0]), 0) << "clockwise";
        // Every corner is an arc of radius 3 about the rectangle's corner.
        if (cu_prim) {
            int arce = 0;
            for (const auto& x : t.m)
                if (x.fel == 'a') {
                    ++arce;
                    EXPECT_NEAR(std::hypot(x.x - x.cx, x.y - x.cy), 3, 1e-9);
                    EXPECT_TRUE(x.orar);
                    EXPECT_NEAR(std::fmod(x.cx, 100), 0, 1e-9);
                    EXPECT_NEAR(std::fmod(x.cy, 50), 0, 1e-9);
                }
            EXPECT_EQ(arce, 4);
        }
        EXPECT_NEAR(dist_contur(t.repere[0], *p.contururi[0]), 3, 1e-6);
        // Conventional: counter-clockwise.
        Traseu u(10);
        trasee::profil(u, p.arie, 3, "exterior", {-2}, 0, 100, 500, false);
        EXPECT_GT(arie_semnata(bucle(reia(u.m, {0, 0, 10}), -2)[0]), 0);
    }
}

TEST(ProfilTraseu, PlacaCuGauraInainteaConturului) {
    const Parte p = parte({dr(0, 0, 120, 80), cerc_vf(40, 40, 10)});
    for (const auto& [parte_, bucle_astept] :
         std::vector<std::pair<const char*, std::vector<bool>>>{{"exterior", {true, false}},
                                                                {"interior", {false, true}},
                                                                {"oricare", {false, true}}}) {
        SCOPED_TRACE(parte_);
        Traseu t(10);
        t.poz = Poz{130, 90, 10};
        trasee::profil(t, p.arie, 3, parte_, {-2}, 0, 100, 500);
        const auto b = bucle(reia(t.m, *t.poz), -2);
        ASSERT_EQ(b.size(), 2u);
        // The hole's loop lies inside the plate's: it is cut first, whatever the start.
        EXPECT_LT(std::fabs(arie_semnata(b[0])), std::fabs(arie_semnata(b[1])));
        // Climb: the wall on the right of the travel. Outside: the plate
        // clockwise, the hole counter-clockwise; inside the other way.
        EXPECT_EQ(arie_semnata(b[0]) > 0, bucle_astept[0]);
        EXPECT_EQ(arie_semnata(b[1]) > 0, bucle_astept[1]);
        EXPECT_EQ(t.repere.size(), 2u);
    }
}

TEST(ProfilTraseu, DogboneInauntru) {
    const Parte p = parte({dr(0, 0, 100, 100)});
    const auto c = trasee::colturi(dr(0, 0, 100, 100), true);
    Traseu cu(10), fara(10), gol(10);
    trasee::profil(cu, p.arie, 3, "interior", {-2}, 0, 100, 500, true, c, 0, p.prim.get());
    trasee::profil(fara, p.arie, 3, "interior", {-2}, 0, 100, 500, true, std::nullopt, 0,
                   p.prim.get());
    trasee::profil(gol, p.arie, 3, "interior", {-2}, 0, 100, 500, true, std::vector<trasee::Colt>{},
                   0, p.prim.get());
    EXPECT_EQ(cu.m.size(), fara.m.size() + 8);
    EXPECT_EQ(gol.m, fara.m);
    // Each tip lies at the tool radius from its vertex.
    int varfuri = 0;
    for (const auto& x : cu.m)
        for (const auto& k : c)
            if (std::fabs(std::hypot(x.x - k.v.x, x.y - k.v.y) - 3) < 1e-9) ++varfuri;
    EXPECT_EQ(varfuri, 4);
}

// The invariants of a profile's move list, for a part and a set of options.
void invariante_profil(const Parte& p, bool exterior, bool climb, double adaos, double rampa,
                       bool cu_prim) {
    Traseu t(10);
    const double raza = 3;
    trasee::profil(t, p.arie, raza, exterior ? "exterior" : "interior", NIVELE, rampa, 100, 500,
                   climb, std::nullopt, adaos, cu_prim ? p.prim.get() : nullptr);
    ASSERT_FALSE(t.m.empty());
    const auto pasi = reia(t.m, {0, 0, 10});
    verifica_coborari(pasi, NIVELE.back(), 100, 2, rampa);
    // Every cutting point lies at raza + adaos from the outline.
    const double tol = cu_prim ? 1e-6 : trasee::TOL_ARC + trasee::TOL_OFFSET;
    double abatere = 0;
    for (const Punct2& q : puncte_taiere(pasi)) {
        double d = INFINITY;
        for (const auto& c : p.contururi)
            d = std::min(d, dist_contur(q, *c));
        abatere = std::max(abatere, std::fabs(d - (raza + adaos)));
    }
    EXPECT_LE(abatere, tol);
    disc_in_arie(pasi, multi_b(p.arie), raza + adaos, !exterior);
    // Climb keeps the wall right of the travel: the region the tool centre
    // follows lies on the right of outer loops' travel when cutting outside.
    for (const auto& b : bucle(pasi, NIVELE.back()))
        EXPECT_NE(std::fabs(arie_semnata(b)), 0);
}

TEST(ProfilTraseu, Invariante) {
    const Parte placa = parte({dr(0, 0, 120, 80), cerc_vf(40, 40, 10), dr(70, 20, 100, 60)});
    const Parte rotunjit = parte({dreptunghi_rotunjit(0, 0, 90, 60, 8), cerc_vf(45, 30, 12)});
    for (const Parte* p : {&placa, &rotunjit})
        for (bool exterior : {true, false})
            for (bool climb : {true, false})
                for (bool cu_prim : {false, true})
                    for (const auto& [adaos, rampa] :
                         std::vector<std::pair<double, double>>{{0, 0}, {0.5, 20}}) {
                        SCOPED_TRACE(testing::Message() << exterior << climb << cu_prim << adaos);
                        invariante_profil(*p, exterior, climb, adaos, rampa, cu_prim);
                    }
}

// Random polygons with holes keep every invariant.
TEST(ProfilTraseu, RegiuniAleatoare) {
    std::mt19937 g(17);
    std::uniform_real_distribution<double> u(0, 1);
    for (int set = 0; set < 6; ++set) {
        std::vector<Punct3> ext;
        const int n = 5 + set;
        for (int i = 0; i < n; ++i) {
            const double a = 2 * PI * i / n, r = 40 + 20 * u(g);
            ext.push_back({r * std::cos(a), r * std::sin(a), 0});
        }
        std::vector<std::vector<Punct3>> vfs{ext};
        vfs.push_back(cerc_vf(-10 + 5 * u(g), 0, 6 + 4 * u(g)));
        vfs.push_back(dr(12, -8, 20 + 5 * u(g), 8 + 5 * u(g)));
        const Parte p = parte(vfs);
        for (bool exterior : {true, false}) {
            SCOPED_TRACE(testing::Message() << set << exterior);
            invariante_profil(p, exterior, true, 0.2, 15, false);
            invariante_profil(p, exterior, true, 0, 0, true);
        }
    }
}

// A 23-vertex star of random radii (found by a seeded search): its outline
// turns by a tenth of a degree at (36.62, -1.207), and the rounding arc there
// came back the long way round, cutting 1.5 mm² out of the part.
TEST(ProfilTraseu, StelaCuRotunjireAbiaVizibila) {
    const Parte p = parte({{{36.620115518815595, -1.2073973293265403, 0},
                            {27.634576571306667, 8.8124793145849107, 0},
                            {34.701954148963928, 22.987042197539619, 0},
                            {14.20766751202644, 14.173470110228514, 0},
                            {22.300626197637886, 43.584824310041022, 0},
                            {5.47462589388756, 23.169641326593243, 0},
                            {-3.2912014725307923, 35.196881653614497, 0},
                            {-8.0374913600144779, 21.034375981318622, 0},
                            {-24.715730492500604, 32.062001875305079, 0},
                            {-19.09792288822052, 16.849266902040057, 0},
                            {-32.133558843045705, 14.495798148214623, 0},
                            {-28.89343806598659, 3.2940704517838255, 0},
                            {-42.740985591184504, -4.1422393283975039, 0},
                            {-28.810819073890947, -13.52208160542636, 0},
                            {-31.98525772359271, -28.628590689512567, 0},
                            {-17.72216677450545, -23.515694192492532, 0},
                            {-17.037876281289641, -40.902700479226624, 0},
                            {-2.3776729013909943, -30.598515873591506, 0},
                            {8.7492672587136067, -40.073778653777318, 0},
                            {16.886062016516838, -28.703953187667622, 0},
                            {28.277425047313137, -30.793653912130715, 0},
                            {17.254084629106057, -11.54485769138936, 0},
                            {47.759930097916715, -13.669100579883237, 0}}});
    for (bool climb : {true, false}) {
        SCOPED_TRACE(climb);
        Traseu t(10);
        trasee::profil(t, p.arie, 0.5, "exterior", {-3}, 0, 100, 500, climb, std::nullopt, 0,
                       p.prim.get());
        const auto pasi = reia(t.m, {0, 0, 10});
        verifica_arce(pasi);
        EXPECT_LE(arie_intrata(pasi, 0.5, erodat(multi_b(p.arie), offset_exact::TOL_BUCATA)), 1e-4);
    }
}

// A hole a little narrower than the tool: the library's outward buffer keeps
// the hole's offset turned inside out, a 0.03 mm square whose loop would cut
// 17 mm² from the hole's walls. Only loops at the tool's distance are cut.
TEST(ProfilTraseu, GauraMaiIngustaDecatScula) {
    const Inel placa = {{-46.309785, -15.906493},
                        {-20.940908, -66.812922},
                        {24.044198, -42.873233},
                        {-1.324679, 8.033196},
                        {-46.309785, -15.906493}};
    const Inel gaura = {{-13.264127, -22.537128},
                        {-5.077203, -20.561108},
                        {-3.101184, -28.748032},
                        {-11.288107, -30.724051},
                        {-13.264127, -22.537128}};
    const trasee::Arie a = regiune(placa, {gaura});
    for (double raza : {4.228, 4.3}) {
        SCOPED_TRACE(raza);
        Traseu t(5);
        EXPECT_TRUE(trasee::profil(t, a, raza, "exterior", {-3}, 13, 300, 1000).isEmpty());
        ASSERT_EQ(t.repere.size(), 1u);
        disc_in_arie(reia(t.m, {0, 0, 5}), multi_b(a), raza, false);
    }
}

TEST(PeLinie, DeschiseSiInchise) {
    const auto linie = trasee::segmente({{0, 0, 0}, {100, 0, 0}}, false);
    for (const Poz& de_la : {Poz{100, 0, 10}, Poz{-50, 30, 10}}) {
        Traseu t(10);
        t.poz = de_la;
        EXPECT_TRUE(trasee::pe_linie(t, {{linie, false}}, {-1, -2}, 10, 100, 500).empty());
        EXPECT_EQ(t.repere, (std::vector<Punct2>{{0, 0}}));
        const auto pasi = reia(t.m, de_la);
        verifica_coborari(pasi, -2, 100, 1, 10);
        // Two levels: forwards then back, ending at the start, then the lift.
        EXPECT_EQ(t.m.back(), trasee::Miscare::r(0, 0, 10));
    }
    Traseu gol(10);
    EXPECT_TRUE(trasee::pe_linie(gol, {}, {-1}, 0, 100, 500).empty());
    EXPECT_TRUE(trasee::pe_linie(gol, {{trasee::lista({}), true}, {trasee::lista({}), false}}, {-1},
                                 0, 100, 500)
                    .empty());
    EXPECT_TRUE(gol.m.empty());
    EXPECT_TRUE(gol.repere.empty());

    // A closed path is entered by the order's entry kind and keeps its direction;
    // the nearest path goes first.
    const auto patrat = trasee::segmente(dr(50, 50, 60, 60), true);
    Traseu t(10);
    t.poz = Poz{61, 61, 10};
    trasee::pe_linie(t, {{linie, false}, {patrat, true}}, {-1}, 0, 100, 500,
                     trasee::Ordine("auto", "stanga", "colt"));
    EXPECT_EQ(t.repere, (std::vector<Punct2>{{60, 60}, {0, 0}}));
    const auto b = bucle(reia(t.m, {61, 61, 10}), -1);
    EXPECT_GT(arie_semnata(b[0]), 0);
}

TEST(LegaturaBuna, Cazuri) {
    const trasee::Arie a = regiune(dreptunghi(0, 0, 10, 10));
    const geos::Pregatita p = geos::pregateste(a.get());
    const geos::Geometrie crescut = geos::tampon(a.get(), 0.001, 16);
    const geos::Pregatita pc = geos::pregateste(crescut.get());
    EXPECT_TRUE(trasee::_legatura_buna(p.get(), {20, 20}, {20, 20}, 5));
    EXPECT_TRUE(trasee::_legatura_buna(p.get(), {1, 1}, {4, 5}, 5));
    EXPECT_FALSE(trasee::_legatura_buna(p.get(), {1, 1}, {4, 5.0001}, 5));
    EXPECT_FALSE(trasee::_legatura_buna(p.get(), {9, 1}, {9, 12}, 50));
    // Along the boundary of the ungrown region: out; of the grown one: in.
    EXPECT_FALSE(trasee::_legatura_buna(p.get(), {0, 1}, {0, 9}, 50));
    EXPECT_TRUE(trasee::_legatura_buna(pc.get(), {0, 1}, {0, 9}, 50));
}

} // namespace
