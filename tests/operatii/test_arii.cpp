// Areas back to shapes: counter-clockwise outlines, holes as stored, and
// touching polygons joined into one outline.

#include "ajutor.h"

#include <gtest/gtest.h>

#include <random>

using namespace ajutor;
using geometrie::Puncte;
using operatii::forme_din_arie;

namespace {

geos::Geometrie patrat(double x, double y, double l = 1) {
    return geos::poligon(std::vector<Punct2>{{x, y}, {x + l, y}, {x + l, y + l}, {x, y + l}});
}

std::vector<geos::Geometrie> doua(geos::Geometrie a, geos::Geometrie b) {
    std::vector<geos::Geometrie> v;
    v.push_back(std::move(a));
    v.push_back(std::move(b));
    return v;
}

TEST(InelCcw, SensulSiPrimulPunct) {
    const auto ccw = operatii::_inel_ccw(patrat(0, 0).get());
    EXPECT_EQ(ccw, (Puncte{{0, 0}, {1, 0}, {1, 1}, {0, 1}}));
    const auto cw = geos::poligon(std::vector<Punct2>{{0, 0}, {0, 1}, {1, 1}, {1, 0}});
    EXPECT_EQ(operatii::_inel_ccw(cw.get()), (Puncte{{0, 0}, {1, 0}, {1, 1}, {0, 1}}));
    EXPECT_TRUE(operatii::_inel_ccw(geos::colectie({}).get()).empty());
}

TEST(InsereazaLa, VarfGasitSauInserat) {
    struct Caz {
        const char* nume;
        Punct2 P;
        size_t index;
        Puncte dupa;
    };
    const Puncte inel{{0, 0}, {10, 0}, {10, 10}, {0, 10}};
    const std::vector<Caz> cazuri{
        {"varf existent", {10, 0.00009}, 1, inel},
        {"primul din ordine", {0, 0}, 0, inel},
        {"pe latura", {10, 4}, 2, {{0, 0}, {10, 0}, {10, 4}, {10, 10}, {0, 10}}},
        // The point itself goes in, not its foot on the side.
        {"langa latura", {10.5, 4}, 2, {{0, 0}, {10, 0}, {10.5, 4}, {10, 10}, {0, 10}}},
        {"latura de inchidere", {0, 3}, 4, {{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 3}}},
        // Equally near two sides: the first wins.
        {"egal de aproape", {5, 5}, 1, {{0, 0}, {5, 5}, {10, 0}, {10, 10}, {0, 10}}},
    };
    for (const Caz& c : cazuri) {
        SCOPED_TRACE(c.nume);
        Puncte r = inel;
        EXPECT_EQ(operatii::_insereaza_la(r, c.P), c.index);
        EXPECT_EQ(r, c.dupa);
    }
    Puncte gol;
    EXPECT_EQ(operatii::_insereaza_la(gol, {1, 2}), 0u);
    EXPECT_EQ(gol, (Puncte{{1, 2}}));
}

TEST(FormeDinArie, NimicDeFacut) {
    const auto linie = geos::linie({{0, 0}, {1, 1}});
    const auto punct = geos::punct(1, 1);
    const auto gol = geos::colectie({});
    EXPECT_TRUE(forme_din_arie(nullptr, {}).isEmpty());
    EXPECT_TRUE(forme_din_arie(gol.get(), {}).isEmpty());
    EXPECT_TRUE(forme_din_arie(linie.get(), {}).isEmpty());
    EXPECT_TRUE(forme_din_arie(punct.get(), {}).isEmpty());
}

TEST(FormeDinArie, PragulDeArie) {
    // Areas of 1e-6 mm2 and above are kept.
    const auto pe_prag = geos::poligon(std::vector<Punct2>{{0, 0}, {1, 0}, {1, 1e-6}, {0, 1e-6}});
    ASSERT_EQ(geos::arie(pe_prag.get()), 1e-6);
    EXPECT_EQ(forme_din_arie(pe_prag.get(), {}).size(), 1);
    const auto sub = geos::poligon(std::vector<Punct2>{{0, 0}, {1, 0}, {1, 0.99e-6}, {0, 0.99e-6}});
    EXPECT_TRUE(forme_din_arie(sub.get(), {}).isEmpty());
    // A polygon beside a line in a collection: the polygon alone.
    std::vector<geos::Geometrie> m = doua(patrat(0, 0, 5), geos::linie({{7, 7}, {9, 9}}));
    const auto c = geos::colectie(std::move(m));
    EXPECT_EQ(forme_din_arie(c.get(), {}).size(), 1);
}

TEST(FormeDinArie, GauriSiExterior) {
    const auto cu_gaura =
        geos::poligon({{0, 0}, {10, 0}, {10, 10}, {0, 10}}, {{{4, 4}, {4, 6}, {6, 6}, {6, 4}}});
    const auto simplu = forme_din_arie(patrat(2, 3, 4).get(), {});
    ASSERT_EQ(simplu.size(), 1);
    EXPECT_EQ(simplu[0]->tip, "dreptunghi");
    const auto g = forme_din_arie(cu_gaura.get(), {});
    ASSERT_EQ(g.size(), 1);
    EXPECT_EQ(g[0]->tip, "polilinie");
    ASSERT_EQ(g[0]->inele.size(), 1);
    // The hole keeps the direction the area stores it in (here clockwise).
    EXPECT_LT(arie_bulge(citeste(*g[0]).inele[1].varfuri), 0);
    EXPECT_EQ(arie_forma(*g[0]), 96);
    const auto e = forme_din_arie(cu_gaura.get(), {}, nullptr, {.doar_exterior = true});
    ASSERT_EQ(e.size(), 1);
    EXPECT_EQ(e[0]->tip, "dreptunghi");
}

TEST(FormeDinArie, DiscCuArce) {
    const auto pts = operatii::aplatizeaza({{13, 2, 1}, {-7, 2, 1}}, true);
    const auto disc = geos::poligon(pts);
    const auto f = forme_din_arie(disc.get(), {{3, 2, 10}});
    ASSERT_EQ(f.size(), 1);
    const auto c = citeste(*f[0]);
    ASSERT_EQ(c.inele[0].varfuri.size(), 2u);
    for (const Punct3& v : c.inele[0].varfuri)
        EXPECT_NEAR(v.b, 1.0, 1e-3);
    EXPECT_NEAR(arie_forma(*f[0]), PI * 100, 2 * PI * 10 * operatii::TOL_CORDA);
}

TEST(FormeDinArie, PatrateAtinseLaColt) {
    const auto m = geos::colectie(doua(patrat(0, 0), patrat(1, 1)));
    EXPECT_EQ(forme_din_arie(m.get(), {}).size(), 2);
    const auto u = forme_din_arie(m.get(), {}, nullptr, {.atinse = true});
    ASSERT_EQ(u.size(), 1);
    EXPECT_EQ(u[0]->tip, "polilinie");
    const std::vector<Punct3> astept{{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {2, 1, 0},
                                     {2, 2, 0}, {1, 2, 0}, {1, 1, 0}, {0, 1, 0}};
    EXPECT_EQ(citeste(*u[0]).inele[0].varfuri, astept);
}

TEST(UnesteAtinse, PrinMembruUlteriorSiLaMijloculLaturii) {
    // A triangle B touches C at the middle of C's left side with one corner
    // and A at the middle of A's top side with another; A touches only B, D
    // touches nothing. C comes first, so A joins on a later pass, through B.
    std::vector<geos::Geometrie> p;
    p.push_back(patrat(10, 4, 2));                                            // C
    p.push_back(patrat(0, 0, 4));                                             // A
    p.push_back(patrat(30, 0));                                               // D
    p.push_back(geos::poligon(std::vector<Punct2>{{2, 4}, {10, 5}, {3, 7}})); // B
    std::vector<const GEOSGeometry*> g;
    for (const auto& x : p)
        g.push_back(x.get());
    const auto grupuri = operatii::_uneste_atinse(g);
    ASSERT_EQ(grupuri.size(), 2u);
    EXPECT_EQ(grupuri[0].membri, (std::vector<const GEOSGeometry*>{g[0], g[3], g[1]}));
    EXPECT_EQ(grupuri[1].membri, (std::vector<const GEOSGeometry*>{g[2]}));
    // Each touching point stands twice in the joined ring: the sides of C
    // and of A gained a vertex there.
    const auto de_cate_ori = [&](Punct2 q) {
        return std::count(grupuri[0].inel.begin(), grupuri[0].inel.end(), q);
    };
    EXPECT_EQ(de_cate_ori({10, 5}), 2);
    EXPECT_EQ(de_cate_ori({2, 4}), 2);
    EXPECT_EQ(grupuri[0].inel.size(), 4u + 1 + 2 + 1 + 4 + 1);
}

TEST(UnesteAtinse, NumaiPrinInelulExterior) {
    // B lies in A's hole touching its edge, C touches A from outside, D lies
    // in the hole touching B. An outline from A to B would cross A's
    // material: A joins C, and B joins D.
    std::vector<geos::Geometrie> p;
    p.push_back(
        geos::poligon({{0, 0}, {10, 0}, {10, 10}, {0, 10}}, {{{2, 2}, {2, 8}, {8, 8}, {8, 2}}}));
    p.push_back(patrat(6, 4, 2));  // B, on the hole's right side
    p.push_back(patrat(10, 3, 2)); // C
    p.push_back(patrat(3, 4, 3));  // D, touching B's left side
    std::vector<const GEOSGeometry*> g;
    for (const auto& x : p)
        g.push_back(x.get());
    const auto grupuri = operatii::_uneste_atinse(g);
    ASSERT_EQ(grupuri.size(), 2u);
    EXPECT_EQ(grupuri[0].membri, (std::vector<const GEOSGeometry*>{g[0], g[2]}));
    EXPECT_EQ(grupuri[1].membri, (std::vector<const GEOSGeometry*>{g[1], g[3]}));
}

TEST(FormeDinArie, GauriDinToateMembrele) {
    std::vector<geos::Geometrie> p;
    p.push_back(
        geos::poligon({{0, 0}, {4, 0}, {4, 4}, {0, 4}}, {{{1, 1}, {1, 2}, {2, 2}, {2, 1}}}));
    p.push_back(
        geos::poligon({{4, 4}, {8, 4}, {8, 8}, {4, 8}}, {{{5, 5}, {5, 7}, {7, 7}, {7, 5}}}));
    const auto m = geos::colectie(std::move(p));
    const auto u = forme_din_arie(m.get(), {}, nullptr, {.atinse = true});
    ASSERT_EQ(u.size(), 1);
    ASSERT_EQ(u[0]->inele.size(), 2);
    EXPECT_NEAR(arie_forma(*u[0]), 32 - 1 - 4, 1e-12);
    const auto e = forme_din_arie(m.get(), {}, nullptr, {.doar_exterior = true, .atinse = true});
    ASSERT_EQ(e.size(), 1);
    EXPECT_TRUE(e[0]->inele.isEmpty());
}

// The joining as first described: every pass compares every polygon left
// with every member, by the distance of their outer rings.
std::vector<operatii::Grup> uneste_direct(const std::vector<const GEOSGeometry*>& poligoane) {
    std::vector<const GEOSGeometry*> rest = poligoane;
    std::vector<operatii::Grup> grupuri;
    while (!rest.empty()) {
        const GEOSGeometry* radacina = rest.front();
        rest.erase(rest.begin());
        operatii::Grup g{operatii::_inel_ccw(radacina), {radacina}};
        bool schimbat = true;
        while (schimbat) {
            schimbat = false;
            const auto instantaneu = rest;
            for (const GEOSGeometry* q : instantaneu) {
                const GEOSGeometry* atins = nullptr;
                for (const GEOSGeometry* m : g.membri)
                    if (geos::distanta(geos::exterior(m), geos::exterior(q)) <=
                        operatii::TOL_ATINS) {
                        atins = m;
                        break;
                    }
                if (!atins) continue;
                const Punct2 P =
                    geos::puncte_apropiate(geos::exterior(atins), geos::exterior(q)).first;
                const size_t i = operatii::_insereaza_la(g.inel, P);
                Puncte al_lui = operatii::_inel_ccw(q);
                const size_t j = operatii::_insereaza_la(al_lui, P);
                std::rotate(al_lui.begin(), al_lui.begin() + static_cast<long>(j), al_lui.end());
                Puncte inel(g.inel.begin(), g.inel.begin() + static_cast<long>(i + 1));
                inel.insert(inel.end(), al_lui.begin() + 1, al_lui.end());
                inel.push_back(g.inel[i]);
                inel.insert(inel.end(), g.inel.begin() + static_cast<long>(i + 1), g.inel.end());
                g.inel = inel;
                g.membri.push_back(q);
                rest.erase(std::find(rest.begin(), rest.end(), q));
                schimbat = true;
            }
        }
        grupuri.push_back(g);
    }
    return grupuri;
}

TEST(UnesteAtinse, LaFelCaTrecerileComplete) {
    // Squares and triangles on a coarse grid, shuffled: corners and sides
    // meet in every way, and many polygons touch only through others.
    std::mt19937 rng(5);
    for (int runda = 0; runda < 8; ++runda) {
        std::vector<geos::Geometrie> p;
        std::uniform_int_distribution<int> celula(0, 7), fel(0, 3);
        for (int k = 0; k < 40; ++k) {
            const double x = celula(rng), y = celula(rng);
            switch (fel(rng)) {
            case 0:
                p.push_back(patrat(x, y));
                break;
            case 1:
                p.push_back(geos::poligon(std::vector<Punct2>{{x, y}, {x + 1, y}, {x, y + 1}}));
                break;
            case 2:
                p.push_back(
                    geos::poligon(std::vector<Punct2>{{x + 1, y}, {x + 1, y + 1}, {x, y + 1}}));
                break;
            default:
                p.push_back(patrat(x + 0.5, y, 0.5));
            }
        }
        std::vector<const GEOSGeometry*> g;
        for (const auto& x : p)
            g.push_back(x.get());
        const auto a = operatii::_uneste_atinse(g);
        const auto b = uneste_direct(g);
        ASSERT_EQ(a.size(), b.size()) << runda;
        for (size_t i = 0; i < a.size(); ++i) {
            EXPECT_EQ(a[i].membri, b[i].membri) << runda << " " << i;
            EXPECT_EQ(a[i].inel, b[i].inel) << runda << " " << i;
        }
    }
}

} // namespace
