// Relief toolpaths: the drop cutter against brute force, roughing levels and
// masks, finishing rows, links, entries and the stock they leave.

#include "cam/relief.h"
#include "cam/simulare.h"
#include "geometrie/geos.h"

#include <cmath>
#include <gtest/gtest.h>
#include <random>
#include <set>

using namespace relief;

namespace {

Arie dreptunghi(double x0, double y0, double x1, double y1) {
    return trasee::arie(geos::poligon({{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}}));
}

simulare::Forma cutit(const char* tip, double raza) {
    simulare::Forma f;
    f.tip = tip;
    f.raza = raza;
    f.unghi = 60;
    if (f.tip == QLatin1String("forma")) f.profil = {{0, 0}, {raza / 2, 0.4}, {raza, 2.5}};
    return f;
}

Grila plana(double x1, double y1, float z, double pas) {
    const int nx = static_cast<int>(std::ceil(x1 / pas)),
              ny = static_cast<int>(std::ceil(y1 / pas));
    return Grila{0, 0, pas, Tablou(ny, nx, z), dreptunghi(0, 0, x1, y1)};
}

// The exact drop over every cell centre within r, cells beyond the grid at 0.
double cadere(const Grila& g, const simulare::Forma& f, double x, double y) {
    const Tablou pl = g.plina();
    const double r = std::max(static_cast<double>(static_cast<float>(f.raza)), 0.5 * g.pas);
    const int c = static_cast<int>(std::floor((x - g.x0) / g.pas));
    const int l = static_cast<int>(std::floor((y - g.y0) / g.pas));
    const int k = static_cast<int>(std::ceil(r / g.pas)) + 1;
    double z = -INFINITY;
    for (int j = l - k; j <= l + k; ++j)
        for (int i = c - k; i <= c + k; ++i) {
            const double d = std::hypot(g.x0 + (i + 0.5) * g.pas - x, g.y0 + (j + 0.5) * g.pas - y);
            if (d > r) continue;
            const double h = (j >= 0 && j < pl.ny() && i >= 0 && i < pl.nx()) ? pl(j, i) : 0.0;
            const double lift =
                f.tip == QLatin1String("cilindrica") ? 0.0 : f.ridicare(std::min(d, f.raza));
            z = std::max(z, h - lift);
        }
    return std::min(z, 0.0);
}

struct Mutare {
    char fel;
    double x, y, z, f;
};

} // namespace

TEST(ReliefVarf, CifreleAmprentei) {
    const _Amprenta a = _amprenta(3.0, 0.1);
    EXPECT_EQ(a.m, 3);
    EXPECT_EQ(a.n, 34);
    EXPECT_NEAR(a.jum, 0.2831, 1e-4);
    EXPECT_EQ(a.k, 11);
    EXPECT_EQ(a.offseturi, 373);
    const _Amprenta b = _amprenta(0.25, 0.2);
    EXPECT_EQ(b.m, 1);
    EXPECT_EQ(b.n, 4);
    EXPECT_EQ(b.k, 3);
    EXPECT_EQ(b.offseturi, 21);
}

TEST(ReliefVarf, MaximBloc) {
    Tablou a(3, 4);
    for (int j = 0; j < 3; ++j)
        for (int i = 0; i < 4; ++i)
            a(j, i) = static_cast<float>(-(j * 4 + i));
    a(2, 0) = 5;
    const Tablou b = _maxim_bloc(a, 2);
    const float asteptat[3][4] = {{0, -1, -2, -3}, {5, -5, -6, -7}, {5, -9, -10, -11}};
    for (int j = 0; j < 3; ++j)
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(b(j, i), asteptat[j][i]) << j << i;
    EXPECT_TRUE(_maxim_bloc(a, 1).identic(a));
}

TEST(ReliefVarf, NiciodataSubCadereaExacta) {
    std::mt19937 gen(11);
    std::uniform_real_distribution<double> u(0, 1);
    for (const char* tip : {"cilindrica", "v", "sferica", "burghiu", "forma"})
        for (double raza : {0.05, 0.4, 1.5, 3.0}) {
            SCOPED_TRACE(std::string(tip) + " " + std::to_string(raza));
            Grila g{-1.3, 2.1, 0.1, Tablou(40, 50), dreptunghi(-1.3, 2.1, 3.7, 6.1)};
            for (float& z : g.z.celule())
                z = u(gen) < 0.1 ? NAN : static_cast<float>(-3 * u(gen));
            std::vector<double> px, py;
            for (int k = 0; k < 150; ++k) {
                px.push_back(-2.5 + 7.5 * u(gen));
                py.push_back(1 + 6.5 * u(gen));
            }
            const std::vector<float> z = varf(g, cutit(tip, raza), px, py);
            for (size_t k = 0; k < px.size(); ++k) {
                EXPECT_GE(z[k], cadere(g, cutit(tip, raza), px[k], py[k]) - 1e-5)
                    << px[k] << " " << py[k];
                EXPECT_LE(z[k], 0.0f);
            }
        }
    EXPECT_TRUE(varf(plana(1, 1, -1, 0.1), cutit("v", 1), {}, {}).empty());
}

TEST(ReliefVarf, SferaPePlan) {
    // A ball nose whose footprint stays on the plane rests on it; a flat mill
    // reaching past the region rises to the material top.
    const Grila g = plana(40, 40, -2, 0.2);
    const std::vector<double> x{20, 10, 30.3}, y{20, 12.7, 25};
    for (float z : varf(g, cutit("sferica", 3), x, y))
        EXPECT_FLOAT_EQ(z, -2.0f);
    const std::vector<double> x2{1.0, 20}, y2{20, 20};
    const std::vector<float> z = varf(g, cutit("cilindrica", 3), x2, y2);
    EXPECT_EQ(z[0], 0.0f);
    EXPECT_EQ(z[1], -2.0f);
    // A hostile tool size still answers, at the material top.
    EXPECT_EQ(varf(g, cutit("cilindrica", 1e12), x2, y2)[1], 0.0f);
}

TEST(ReliefDegrosare, GrilaGrosiera) {
    const struct {
        int ny, nx, cy, cx;
    } cazuri[] = {
        {500, 500, 500, 500}, {500, 501, 250, 251}, {701, 1001, 351, 501}, {1200, 1250, 400, 417}};
    for (const auto& c : cazuri) {
        Tablou t(c.ny, c.nx, -1.0f);
        t(c.ny - 1, c.nx - 1) = -0.5f;
        const Tablou g = _grosier(t);
        EXPECT_EQ(g.ny(), c.cy);
        EXPECT_EQ(g.nx(), c.cx);
        EXPECT_EQ(g(c.cy - 1, c.cx - 1), -0.5f);
        EXPECT_EQ(g(0, 0), -1.0f);
    }
}

TEST(ReliefDegrosare, MascaInDreptunghiuri) {
    const std::vector<uint8_t> m{0, 1, 1, 0, 1, //
                                 0, 1, 1, 0, 1};
    const Arie a = _arie_masca(m, 2, 5, 10, 0, 2);
    EXPECT_DOUBLE_EQ(geos::arie(a.get()), 24.0);
    EXPECT_EQ(trasee::poligoane(a).size(), 2u);
    const geos::Anvelopa b = geos::anvelopa(a.get());
    EXPECT_EQ(b.xmin, 12);
    EXPECT_EQ(b.xmax, 20);
    EXPECT_TRUE(trasee::goala(_arie_masca(std::vector<uint8_t>(10, 0), 2, 5, 0, 0, 1)));
}

TEST(ReliefDegrosare, Niveluri) {
    const struct {
        double pas_z;
        size_t n;
    } cazuri[] = {{6, 5}, {1.5, 7}, {0.05, 95}};
    for (const auto& c : cazuri) {
        Grila g = plana(30, 30, -10, 0.5);
        trasee::Traseu t(5.0);
        EXPECT_TRUE(degrosare(t, g, 3, 4, c.pas_z, 0.5, 0, 300, 1000));
        std::set<double> z;
        for (const auto& m : t.m)
            if (m.fel == 'l' && m.z < -1e-9) z.insert(std::round(m.z * 1e6) / 1e6);
        ASSERT_EQ(z.size(), c.n);
        EXPECT_NEAR(*z.begin(), -9.5, 1e-6);
        if (c.n == 5) {
            EXPECT_NEAR(*z.rbegin(), -1.9, 1e-6);
        }
        EXPECT_EQ(t.m.back().z, 5.0);
    }
    // No deeper than the allowance, or with cells only outside the domain: nothing.
    Grila g = plana(30, 30, -0.4, 0.5);
    trasee::Traseu t(5.0);
    EXPECT_FALSE(degrosare(t, g, 3, 4, 2, 0.5, 0, 300, 1000));
    EXPECT_TRUE(t.m.empty());
    g.z.umple(NAN);
    g.z(10, 10) = -8;
    EXPECT_FALSE(degrosare(t, g, 3, 4, 2, 0.5, 0, 300, 1000));
}

TEST(ReliefFinisare, RanduriInZigZag) {
    // Rows half a stepover in, alternating; a row with no piece still counts.
    const auto r = _randuri(dreptunghi(0, 0, 10, 4), 1, 0, 0.5);
    ASSERT_EQ(r.size(), 4u);
    EXPECT_EQ(r[0].front().y, 0.5);
    EXPECT_LT(r[0].front().x, r[0].back().x);
    EXPECT_GT(r[1].front().x, r[1].back().x);
    EXPECT_EQ(r[0].size(), 21u);
    const auto v = _randuri(dreptunghi(0, 0, 4, 10), 1, 90, 0.5);
    ASSERT_EQ(v.size(), 4u);
    EXPECT_NEAR(v[0].front().x, v[0].back().x, 1e-9);
    EXPECT_TRUE(_randuri(dreptunghi(0, 0, 10, 0.5), 1, 0, 0.5).empty());
    // A U: on an even row the left piece first, on an odd row the right one.
    const Arie u = trasee::arie(
        geos::poligon({{0, 0}, {10, 0}, {10, 10}, {7, 10}, {7, 3}, {3, 3}, {3, 10}, {0, 10}}));
    const auto ru = _randuri(u, 1, 0, 0.5);
    // Rows 3.5 (k = 3, odd) and 4.5 (k = 4, even) each have two pieces.
    size_t i = 0;
    while (ru[i].front().y < 3.4)
        ++i;
    EXPECT_GT(ru[i].front().x, 5);
    EXPECT_GT(ru[i + 2].front().x, ru[i + 2].back().x - 5);
    EXPECT_LT(ru[i + 2].front().x, 5);
}

TEST(ReliefFinisare, Simplifica) {
    const std::vector<trasee::Poz> drept{{0, 0, 0}, {1, 0, 0}, {2, 0, 0.001}, {3, 0, 0}, {4, 0, 0}};
    EXPECT_EQ(_simplifica(drept).size(), 2u);
    const std::vector<trasee::Poz> doua{{0, 0, 0}, {0, 0, 0}};
    EXPECT_EQ(_simplifica(doua), doua);
    // A bend of 0.1 mm stays; a point within 0.005 mm of its chord goes.
    const std::vector<trasee::Poz> cot{{0, 0, 0},    {1, 0, 0},        {2, 0, -0.1},
                                       {3, 0, -0.1}, {3.5, 0, -0.104}, {4, 0, -0.1}};
    const auto s = _simplifica(cot);
    EXPECT_EQ(s.size(), 4u);
    EXPECT_EQ(s[1], (trasee::Poz{1, 0, 0}));
}

TEST(ReliefFinisare, LanturiIntrariSiNiveluri) {
    Grila g = plana(10, 4, -1, 0.1);
    const simulare::Forma f = cutit("sferica", 0.5);
    trasee::Traseu t(5.0, 2.0);
    finisare(t, g, f, 1, 0, {std::nullopt}, 200, 900);
    // One chain: the rows are 1 mm apart and joined along the region.
    int rapide = 0;
    for (const auto& m : t.m)
        rapide += m.fel == 'r';
    ASSERT_GE(t.m.size(), 4u);
    EXPECT_EQ(t.m[0].fel, 'r');
    EXPECT_EQ(t.m[0].z, 5.0);
    EXPECT_EQ(t.m[1].z, 2.0);
    EXPECT_EQ(t.m[2].fel, 'l');
    EXPECT_EQ(t.m[2].f, 200);
    EXPECT_EQ(t.m[3].f, 900);
    EXPECT_EQ(rapide, 3);
    EXPECT_EQ(t.m.back().z, 5.0);
    // Two squares farther apart than 2.5 stepovers: two chains.
    g.domeniu =
        trasee::arie(geos::uniune(dreptunghi(0, 0, 3, 4).get(), dreptunghi(7, 0, 10, 4).get()));
    trasee::Traseu t2(5.0, 2.0);
    finisare(t2, g, f, 1, 90, {std::nullopt}, 200, 900);
    int coborari = 0;
    for (const auto& m : t2.m)
        coborari += m.fel == 'l' && m.f == 200;
    EXPECT_EQ(coborari, 2);
    // At a level above the whole relief every chain is skipped.
    trasee::Traseu t3(5.0, 2.0);
    finisare(t3, plana(10, 4, 0, 0.1), f, 1, 0, {-0.5}, 200, 900);
    EXPECT_LE(t3.m.size(), 1u);
    // Too many points: nothing at all, and the count says why.
    trasee::Traseu t4(5.0);
    Grila mare = plana(10, 4, -1, 0.1);
    mare.domeniu = dreptunghi(0, 0, 1000, 200);
    EXPECT_GT(finisare(t4, mare, f, 0.05, 0, {std::nullopt}, 200, 900), MAX_PUNCTE_FINISARE);
    EXPECT_TRUE(t4.m.empty());
    // A few hundred points are too many once 50,000 levels visit them all.
    trasee::Traseu t5(5.0);
    const std::vector<std::optional<double>> nivele(50000, -0.5);
    EXPECT_GT(finisare(t5, plana(10, 4, -1, 0.1), f, 1, 0, nivele, 200, 900), MAX_PUNCTE_FINISARE);
    EXPECT_TRUE(t5.m.empty());
}

TEST(ReliefFinisare, FaraScobituriInMaterial) {
    // A rounded disc finished with a ball nose, cut into the stock on the
    // grid's own cells: nowhere more than 0.01 mm below the relief.
    const Arie disc = trasee::arie(geos::tampon(geos::punct(15, 15).get(), 10));
    const auto g = calculeaza({Contur{disc}}, 4, false, "rotund", 0, 0.1, 3.5);
    ASSERT_TRUE(g);
    const simulare::Forma f = cutit("sferica", 1.5);
    trasee::Traseu t(5.0);
    finisare(t, *g, f, 0.6, 0, {std::nullopt}, 200, 900);
    simulare::Material mat(g->x0, g->y0, g->z.nx() * g->pas, g->z.ny() * g->pas, 10, g->pas);
    ASSERT_EQ(mat.nx, g->z.nx());
    ASSERT_EQ(mat.ny, g->z.ny());
    trasee::Poz p{t.m.front().x, t.m.front().y, 5};
    for (const auto& m : t.m) {
        const trasee::Poz q{m.x, m.y, m.z};
        mat.taie(p, q, f);
        p = q;
    }
    const Tablou pl = g->plina();
    double cel_mai_rau = 0, adanc = 0;
    for (int j = 0; j < pl.ny(); ++j)
        for (int i = 0; i < pl.nx(); ++i) {
            cel_mai_rau = std::max(cel_mai_rau, static_cast<double>(pl(j, i) - mat.z(j, i)));
            adanc = std::min(adanc, static_cast<double>(mat.z(j, i)));
        }
    EXPECT_LE(cel_mai_rau, 0.01);
    EXPECT_LT(adanc, -3.5);
}
