// V-carving: the medial axis against analytic cases, the chains and their
// simplification, the passes by depth, the automatic choice and the job's
// operation with its end mills, start depth, memos and written program.

#include "ajutor_cam.h"
#include "ajutor_lucrare.h"

#include "cam/gravura_v.h"
#include "cam/lucrare.h"
#include "limbi/limbi.h"

#include <QFile>
#include <gtest/gtest.h>
#include <thread>

using namespace cam_test;
using namespace gravura_v;
using trasee::Arie;

namespace {

Arie regiune_dr(double x, double y, double w, double h) {
    return trasee::arie(geos::poligon({{x, y}, {x + w, y}, {x + w, y + h}, {x, y + h}}));
}

Arie cu_gaura(std::vector<Punct2> ext, std::vector<Punct2> gaura) {
    QList<Punct2> e(ext.begin(), ext.end());
    QList<Punct2> g(gaura.begin(), gaura.end());
    return trasee::arie(geos::poligon(e, {g}));
}

double jos(const Linii& l) {
    double z = 0;
    for (const Lant& c : l)
        for (const P3& p : c)
            z = std::min(z, p[2]);
    return z;
}

} // namespace

TEST(GravuraV, BitGeometry) {
    struct Caz {
        double u, tan;
    } tan_[] = {{90, 1.0}, {60, 0.5773503}, {0, 0.0087269}, {1, 0.0087269}, {180, 114.5887}};
    for (const Caz& c : tan_)
        EXPECT_NEAR(tan_jumatate(c.u), c.tan, 1e-4 * std::max(1.0, c.tan)) << c.u;
    EXPECT_NEAR(raza_maxima(3, 90, 0), 3.0, 1e-12);
    EXPECT_NEAR(raza_maxima(3, 90, 1), 1.0, 1e-12);
    EXPECT_NEAR(raza_maxima(3, 60, 10), 3.0, 1e-12);
    EXPECT_NEAR(pas_varf(90), 0.1, 1e-12);
    EXPECT_NEAR(pas_varf(120), 0.17321, 1e-5);
    EXPECT_EQ(pas_varf(30), 0.05);
}

TEST(GravuraV, OutlineSample) {
    const Arie a = regiune_dr(0, 0, 8, 8);
    const Esantion e = _puncte_contur(a.get(), 0.5);
    ASSERT_EQ(e.pts.size(), 64u);
    EXPECT_EQ(e.n_inel, std::vector<int64_t>{64});
    for (std::size_t i = 0; i < 64; ++i) {
        EXPECT_EQ(e.inel[i], 0);
        EXPECT_EQ(e.poz[i], static_cast<int64_t>(i));
    }
}

TEST(GravuraV, DegenerateSamples) {
    // The four corners lie on one circle: one zero-length piece at the centre.
    const Axa p = _axa_poligon(regiune_dr(0, 0, 4, 4).get(), 10);
    ASSERT_EQ(p.size(), 1u);
    EXPECT_EQ(p.A[0], p.B[0]);
    aproape(p.A[0], {2, 2}, 1e-12);
    EXPECT_NEAR(p.dA[0], 2, 1e-12);
    EXPECT_NEAR(p.dB[0], 2, 1e-12);
    // One triangle has no shared edge.
    const Arie tri = trasee::arie(geos::poligon({{0, 0}, {10, 0}, {0, 10}}));
    EXPECT_EQ(_axa_poligon(tri.get(), 100).size(), 0u);
    // All on one line: no triangle at all.
    const Arie plat = trasee::arie(geos::poligon({{0, 0}, {10, 0}, {20, 0}}));
    EXPECT_EQ(_axa_poligon(plat.get(), 100).size(), 0u);
}

TEST(GravuraV, AxisOfAnalyticShapes) {
    // A 20 x 4 rectangle: the middle runs on y = 2 at distance 2, nothing farther.
    const Axa r = _axa_poligon(regiune_dr(0, 0, 20, 4).get(), 0.5);
    ASSERT_GT(r.size(), 0u);
    int mijloc = 0;
    for (std::size_t i = 0; i < r.size(); ++i) {
        EXPECT_LE(r.dA[i], 2 + 1e-9);
        EXPECT_LE(r.dB[i], 2 + 1e-9);
        for (auto [p, d] : {std::pair{r.A[i], r.dA[i]}, std::pair{r.B[i], r.dB[i]}})
            if (p.x > 5 && p.x < 15) {
                ++mijloc;
                EXPECT_NEAR(p.y, 2, 1e-9);
                EXPECT_NEAR(d, 2, 1e-9);
            }
    }
    EXPECT_GT(mijloc, 10);

    // A 10 x 10 frame round a 4 x 4 hole: no end in the hole or on a boundary,
    // and the middle of each side at distance 1.5.
    const Arie rama =
        cu_gaura({{0, 0}, {10, 0}, {10, 10}, {0, 10}}, {{3, 3}, {7, 3}, {7, 7}, {3, 7}});
    const Axa f = _axa_poligon(rama.get(), 0.5);
    ASSERT_GT(f.size(), 0u);
    int jos_ = 0;
    for (std::size_t i = 0; i < f.size(); ++i)
        for (auto [p, d] : {std::pair{f.A[i], f.dA[i]}, std::pair{f.B[i], f.dB[i]}}) {
            EXPECT_FALSE(p.x >= 3 && p.x <= 7 && p.y >= 3 && p.y <= 7) << p.x << "," << p.y;
            EXPECT_GT(d, 0);
            if (p.x > 4 && p.x < 6 && p.y < 3) {
                ++jos_;
                EXPECT_NEAR(p.y, 1.5, 1e-9);
                EXPECT_NEAR(d, 1.5, 1e-9);
            }
        }
    EXPECT_GT(jos_, 0);
}

TEST(GravuraV, ClippingAtTheReach) {
    Axa a;
    auto bucata = [&](Punct2 p, Punct2 q, double dp, double dq) {
        a.A.push_back(p);
        a.B.push_back(q);
        a.dA.push_back(dp);
        a.dB.push_back(dq);
    };
    bucata({0, 0}, {1, 0}, 3, 1);          // cut, reversed
    bucata({5, 5}, {6, 5}, 2, 2);          // whole (equal to rc)
    bucata({7, 7}, {8, 8}, 4, 5);          // beyond
    bucata({9, 9}, {9, 10}, 3, 3 + 1e-13); // both beyond
    bucata({1, 1}, {2, 1}, 1, 3);          // cut forwards
    const Axa r = _taie_la(a, 2);
    ASSERT_EQ(r.size(), 3u);
    EXPECT_EQ(r.A[0], (Punct2{5, 5}));
    EXPECT_EQ(r.A[1], (Punct2{1, 0}));
    aproape(r.B[1], {0.5, 0});
    EXPECT_EQ(r.dA[1], 1);
    EXPECT_EQ(r.dB[1], 2);
    EXPECT_EQ(r.A[2], (Punct2{1, 1}));
    aproape(r.B[2], {1.5, 1});
}

TEST(GravuraV, PiecesFollowTheTrueDistance) {
    // Between two outline points (0, ±5) the axis is the X axis, where the
    // distance is √(25 + x²), far below the line between a piece's ends.
    const geos::Geometrie marg = geos::multipunct({{0, 5}, {0, -5}});
    auto d = [](double x) { return std::hypot(5.0, x); };
    Axa a;
    auto bucata = [&](double x0, double x1) {
        a.A.push_back({x0, 0});
        a.B.push_back({x1, 0});
        a.dA.push_back(d(x0));
        a.dB.push_back(d(x1));
    };
    bucata(0, 20);   // leaves the reach: cut at x = √75, not 6.4
    bucata(-20, 20); // both ends beyond the reach, its middle within
    bucata(40, 41);  // never within the reach: left as it is
    const Axa r = _rafineaza(a, marg.get(), 10, TOL_DISTANTA);
    // The parts follow each other from each piece's start to its end, and
    // the midpoint of every part that comes within the reach lies within the
    // tolerance of its chord.
    ASSERT_GT(r.size(), 3u);
    EXPECT_EQ(r.A.front(), (Punct2{0, 0}));
    EXPECT_EQ(r.B.back(), (Punct2{41, 0}));
    EXPECT_EQ(r.A.back(), (Punct2{40, 0}));
    for (std::size_t k = 0; k < r.size(); ++k) {
        EXPECT_NEAR(r.dA[k], d(r.A[k].x), 1e-12);
        EXPECT_NEAR(r.dB[k], d(r.B[k].x), 1e-12);
        if (std::min(r.dA[k], r.dB[k]) <= 10) {
            EXPECT_LE((r.dA[k] + r.dB[k]) / 2 - d((r.A[k].x + r.B[k].x) / 2), TOL_DISTANTA) << k;
        }
        if (k + 1 < r.size() && r.B[k] != Punct2{20, 0}) {
            EXPECT_EQ(r.B[k], r.A[k + 1]) << k;
        }
    }
    const Axa t = _taie_la(r, 10);
    double x_max = 0, x_min = 0;
    for (std::size_t k = 0; k < t.size(); ++k)
        for (Punct2 p : {t.A[k], t.B[k]}) {
            EXPECT_LE(std::hypot(5.0, p.x), 10 + 2 * TOL_DISTANTA) << p.x;
            x_max = std::max(x_max, p.x);
            x_min = std::min(x_min, p.x);
        }
    EXPECT_NEAR(x_max, std::sqrt(75.0), 0.01);
    EXPECT_NEAR(x_min, -std::sqrt(75.0), 0.01);
}

TEST(GravuraV, Chains) {
    auto din = [](std::vector<std::pair<Punct2, Punct2>> b) {
        Axa a;
        for (auto [p, q] : b) {
            a.A.push_back(p);
            a.B.push_back(q);
            a.dA.push_back(1);
            a.dB.push_back(1);
        }
        return a;
    };
    // One piece: one chain.
    auto l = _lanturi(din({{{0, 0}, {1, 0}}}));
    ASSERT_EQ(l.size(), 1u);
    EXPECT_EQ(l[0].size(), 2u);
    // Three branches at one point: three chains, each with the junction at an end.
    l = _lanturi(din({{{0, 0}, {1, 0}}, {{1, 0}, {2, 0}}, {{2, 0}, {3, 0}}, {{2, 0}, {2, 1}}}));
    ASSERT_EQ(l.size(), 3u);
    for (const Lant& c : l)
        EXPECT_TRUE((c.front()[0] == 2 && c.front()[1] == 0) ||
                    (c.back()[0] == 2 && c.back()[1] == 0));
    // A ring comes back to its first node.
    l = _lanturi(din({{{0, 0}, {1, 0}}, {{1, 0}, {1, 1}}, {{1, 1}, {0, 0}}}));
    ASSERT_EQ(l.size(), 1u);
    EXPECT_EQ(l[0].size(), 4u);
    EXPECT_EQ(l[0].front(), l[0].back());
    // Ends equal after rounding to 6 decimals join, and keep the first point met.
    l = _lanturi(din({{{0, 0}, {1, 0}}, {{1.0000000004, 0}, {2, 0}}}));
    ASSERT_EQ(l.size(), 1u);
    EXPECT_EQ(l[0].size(), 3u);
    EXPECT_EQ(l[0][1][0], 1.0);
    l = _lanturi(din({{{0, 0}, {1, 0}}, {{1.000002, 0}, {2, 0}}}));
    EXPECT_EQ(l.size(), 2u);
    // A piece whose ends share a key adds nothing.
    EXPECT_TRUE(_lanturi(din({{{0, 0}, {0, 1e-8}}})).empty());
}

TEST(GravuraV, Simplification) {
    const Lant doi{{0, 0, 0}, {1, 1, 1}};
    EXPECT_EQ(_simplifica(doi, 0.01), doi);
    const Lant drept{{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {3, 0, 0}};
    EXPECT_EQ(_simplifica(drept, 0.01), (Lant{{0, 0, 0}, {3, 0, 0}}));
    // Exactly at the tolerance the point goes; depth counts as much as x and y.
    EXPECT_EQ(_simplifica(Lant{{0, 0, 0}, {1, 0, -0.5}, {2, 0, 0}}, 0.5).size(), 2u);
    EXPECT_EQ(_simplifica(Lant{{0, 0, 0}, {1, 0, -0.51}, {2, 0, 0}}, 0.5).size(), 3u);
    // Beyond the chord's end the distance is to that end.
    EXPECT_EQ(_simplifica(Lant{{0, 0, 0}, {3, 0, 0}, {2, 0, 0}}, 0.9).size(), 3u);
    // A closed line keeps the point farthest from its start.
    const Lant inchis{{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {0, 0, 0}};
    const Lant s = _simplifica(inchis, 0.01);
    EXPECT_NE(std::find(s.begin(), s.end(), P3{1, 1, 0}), s.end());
}

TEST(GravuraV, CentreLineDepths) {
    _MEMORIE().goleste();
    const Arie r = regiune_dr(0, 0, 20, 4);
    for (auto [unghi, z] : {std::pair{90.0, -2.0}, std::pair{60.0, -3.4641016}}) {
        const Linii l = axe(r, tan_jumatate(unghi), 3.0);
        ASSERT_FALSE(l.empty());
        EXPECT_NEAR(jos(l), z, 1e-6);
        for (const Lant& c : l)
            for (const P3& p : c) {
                if (p[0] > 5 && p[0] < 15) {
                    EXPECT_NEAR(p[2], z, 1e-6);
                }
            }
    }
    // A circle of radius 10 (a fine polygon): every depth is the distance to
    // the outline, and the deepest point is the centre at the apothem's depth.
    const Arie c = trasee::arie(geos::tampon(geos::punct(0, 0).get(), 10, 64));
    geos::Geometrie marg = geos::frontiera(c.get());
    const Linii l = axe(c, 1.0, 12.0);
    ASSERT_FALSE(l.empty());
    P3 adanc{0, 0, 0};
    for (const Lant& ln : l)
        for (const P3& p : ln) {
            const double d = geos::distante_indexate({{p[0], p[1]}}, marg.get())[0];
            EXPECT_NEAR(p[2], -d, 0.01) << p[0] << "," << p[1];
            if (p[2] < adanc[2]) adanc = p;
        }
    EXPECT_LT(std::hypot(adanc[0], adanc[1]), 0.05);
    EXPECT_NEAR(adanc[2], -10 * std::cos(PI / 256), 0.01);
    // Limited to a 1 mm depth with a 90° bit: nothing below -1, and the flat
    // bottom of a 30 x 20 rectangle is 28 x 18.
    const Arie d = regiune_dr(0, 0, 30, 20);
    const double rc = raza_maxima(3, 90, 1);
    EXPECT_GE(jos(axe(d, 1.0, rc)), -1 - 1e-9);
    EXPECT_NEAR(geos::arie(arie_plata(d, rc).get()), 28 * 18, 1e-6);
    EXPECT_EQ(arie_plata(d, 0).get(), d.get());
    EXPECT_TRUE(trasee::goala(arie_plata(d, 11)));
    // A line ending near a sharp corner runs on into it at the surface.
    bool colt = false;
    for (const Lant& ln : axe(d, 1.0, rc))
        for (const P3& p : {ln.front(), ln.back()})
            colt |= (p[0] == 0 && p[1] == 0 && p[2] == 0);
    EXPECT_TRUE(colt);
}

TEST(GravuraV, CentreLineMemo) {
    _MEMORIE().goleste();
    const Arie r = regiune_dr(0, 0, 20, 4);
    Linii a = axe(r, 1.0, 3.0);
    const Linii b = axe(r, 1.0 + 1e-11, 3.0); // the same after rounding to 9 decimals
    EXPECT_EQ(a, b);
    EXPECT_EQ(_MEMORIE().marime(), 1u);
    a[0][0][2] = 99; // the caller's copy
    EXPECT_EQ(axe(r, 1.0, 3.0), b);
    EXPECT_TRUE(axe(trasee::arie(geos::poligon_gol()), 1.0, 3.0).empty());
    _MEMORIE().goleste();
    for (int i = 0; i < 33; ++i)
        axe(r, 1.0, 1.0 + i);
    EXPECT_EQ(_MEMORIE().marime(), 33u);
    axe(r, 1.0, 100.0);
    EXPECT_EQ(_MEMORIE().marime(), 1u);
}

TEST(GravuraV, TwoThreadsAgree) {
    _MEMORIE().goleste();
    const Arie r =
        cu_gaura({{0, 0}, {40, 0}, {40, 25}, {0, 25}}, {{10, 8}, {30, 8}, {30, 16}, {10, 16}});
    Linii a, b;
    std::thread t1([&] { a = _axe(r, 0.57735, 2.0, PAS_AXA); });
    std::thread t2([&] { b = axe(r, 0.57735, 2.0); });
    t1.join();
    t2.join();
    EXPECT_EQ(a, b);
    EXPECT_FALSE(a.empty());
}

TEST(GravuraV, PassesByLevel) {
    // One line down to -5, step-down 2: levels -5/3, -10/3 and -5.
    trasee::Traseu t(20, 5);
    taie_axe(t, {{{0, 0, 0}, {10, 0, -5}}}, 2.0, 100, 500);
    std::vector<double> fund;
    for (const trasee::Miscare& m : t.m)
        if (m.fel == 'l' && m.x == 10) fund.push_back(m.z);
    ASSERT_EQ(fund.size(), 3u);
    EXPECT_NEAR(fund[0], -5.0 / 3, 1e-12);
    EXPECT_NEAR(fund[1], -10.0 / 3, 1e-12);
    EXPECT_EQ(fund[2], -5.0);
    // The second level starts where the first ended: cut back the other way
    // without leaving the plane of the line.
    std::size_t rapide_sus = 0;
    for (const trasee::Miscare& m : t.m)
        rapide_sus += m.fel == 'r' && m.z == 20;
    EXPECT_GE(rapide_sus, 3u);

    trasee::Traseu g(20, 5);
    taie_axe(g, {}, 2, 100, 500);
    EXPECT_TRUE(g.m.empty());
    trasee::Traseu s(20, 5);
    taie_axe(s, {{{0, 0, 0}, {1, 0, 0}}}, 2, 100, 500);
    EXPECT_EQ(taieri(s.m), 0u);
}

TEST(GravuraV, AutomaticChoice) {
    scule::Scula v = scula(40, 1, "v");
    v.unghi = 90;
    v.nume = QStringLiteral("V90");
    // 20 mm of material and a 60 mm square: depth 10 from half the material.
    auto a = alege_automat(regiune_dr(0, 0, 60, 60), {v}, 20, 0);
    ASSERT_TRUE(a);
    EXPECT_NEAR(a->r_max, 30, 0.02);
    EXPECT_EQ(a->limita, 10.0);
    EXPECT_EQ(a->adancime, 10.0);
    EXPECT_FALSE(a->de_scula);
    EXPECT_FALSE(a->plin);
    EXPECT_TRUE(alege_automat(regiune_dr(0, 0, 60, 60), {scula(6)}, 20, 0) == std::nullopt);

    // Both fit the whole V: the smaller angle, then the larger diameter.
    scule::Scula v60 = scula(6, 2, "v"), v60b = scula(12, 3, "v"), v90 = scula(12, 4, "v");
    v60.unghi = v60b.unghi = 60;
    v90.unghi = 90;
    a = alege_automat(regiune_dr(0, 0, 2, 2), {v90, v60, v60b}, 20, 0);
    ASSERT_TRUE(a && a->plin);
    EXPECT_EQ(a->v.id, v60b.id);

    // Flat bottom 100 x 100 at depth 10: a 60 mm mill is taken, and one that
    // adds 500 mm² (5 %) is left out; of a 100 x 300 bottom, 1500 mm² is taken.
    const double r2 = std::sqrt(900 - 500 / (4 - PI));
    const double r3 = std::sqrt(2025 - 1500 / (4 - PI));
    scule::Scula m60 = scula(60, 5), m2 = scula(2 * r2, 6), m90 = scula(90, 7),
                 m3 = scula(2 * r3, 8);
    a = alege_automat(regiune_dr(0, 0, 120, 120), {v, m2, m60}, 20, 0);
    ASSERT_TRUE(a);
    EXPECT_NEAR(a->arie_plata, 10000, 1e-6);
    ASSERT_EQ(a->degajare.size(), 1u);
    EXPECT_EQ(a->degajare[0].first.id, m60.id);
    ASSERT_EQ(a->lasate.size(), 1u);
    EXPECT_NEAR(a->lasate[0].second, 0.05, 0.002);
    a = alege_automat(regiune_dr(0, 0, 120, 320), {v, m3, m90}, 20, 0);
    ASSERT_TRUE(a);
    ASSERT_EQ(a->degajare.size(), 2u);
    EXPECT_NEAR(a->degajare[1].second, 0.05, 0.002);
    EXPECT_LT(a->rest, 0.01);
}

class GravuraLucrare : public MediuCam {
protected:
    Desen d;
    lucrare::Material mat;

    void SetUp() override {
        MediuCam::SetUp();
        lucrare::_MEMORIE_GRAVURA().goleste();
        _MEMORIE().goleste();
        lucrare::_ARII().goleste();
    }

    static scule::Scula bit(double diametru = 6, double unghi = 90) {
        scule::Scula v = scula(diametru, 1, "v");
        v.unghi = unghi;
        v.nume = QStringLiteral("V");
        v.pas_z = 2;
        return v;
    }
    lucrare::OperatiePtr op(const QStringList& forme, double adancime = 0,
                            const scule::Scula& s = bit()) {
        return operatie("gravura_v", forme, adancime, s);
    }
    std::vector<lucrare::Rezultat> gen(const lucrare::OperatiePtr& o) {
        return lucrare::genereaza_gravura(o, d.doc, d.c(), mat, std::nullopt);
    }
};

TEST_F(GravuraLucrare, EarlyStops) {
    d.dreptunghi("D1", 0, 0, 30, 20);
    d.polilinie("P1", {{0, 0}, {10, 5}}, false);
    auto r = gen(op({"D1"}, 0, scula(6)));
    ASSERT_EQ(r.size(), 1u);
    EXPECT_TRUE(r[0].miscari.empty());
    EXPECT_EQ(r[0].timp, 0);
    EXPECT_EQ(r[0].avertismente, QStringList{QStringLiteral("V engraving needs a V-bit.")});
    r = gen(op({"P1"}));
    EXPECT_EQ(r.back().avertismente,
              QStringList{QStringLiteral("V engraving works on closed shapes and text.")});
    r = gen(op({"X9"}));
    ASSERT_EQ(r.back().avertismente.size(), 2);
    EXPECT_EQ(r.back().avertismente[1], QStringLiteral("No shapes."));
    auto pe_layer = op({});
    pe_layer->layer = QStringLiteral("GOL");
    d.doc.asigura_layer(QStringLiteral("GOL"));
    EXPECT_EQ(gen(pe_layer).back().avertismente,
              QStringList{QStringLiteral("Layer GOL has no shapes.")});
}

TEST_F(GravuraLucrare, EndMillThenVBit) {
    d.dreptunghi("D1", 0, 0, 60, 40);
    auto o = op({"D1"}, 2);
    o->scula_plata = scula(6, 2).in_dict();
    o->start = 0;
    const auto r = gen(o);
    ASSERT_EQ(r.size(), 2u);
    EXPECT_EQ(r[0].op->tip, QStringLiteral("buzunar"));
    EXPECT_EQ(r[0].parinte, o);
    EXPECT_TRUE(r[0].op->nume.endsWith(QStringLiteral(" · flat bottom Ø6")))
        << r[0].op->nume.toStdString();
    EXPECT_EQ(r[0].op->adancime, 2.0);
    EXPECT_FALSE(r[0].miscari.empty());
    EXPECT_GT(r[0].timp, 0);
    EXPECT_EQ(r[1].op, o);
    EXPECT_FALSE(r[1].miscari.empty());
    for (const auto& x : r)
        for (const trasee::Miscare& m : x.miscari)
            EXPECT_GE(m.z, -2 - 1e-9);
    // The V-bit leaves from where the end mill ended, across at the safe height.
    EXPECT_EQ(r[1].miscari.front().fel, 'r');
    EXPECT_EQ(r[1].miscari.front().z, mat.safe_z);

    // Equal inputs: computed once, results equal but never shared.
    const auto r2 = gen(o);
    EXPECT_EQ(lucrare::_MEMORIE_GRAVURA().marime(), 1u);
    EXPECT_EQ(r2[1].miscari, r[1].miscari);
    EXPECT_NE(r2[1].miscari.data(), r[1].miscari.data());
}

TEST_F(GravuraLucrare, ARampPastTheBoundLeavesTheOperationUncut) {
    // The end mill's and the border's rings are 100 mm or so: a ramp of
    // 10¹² mm winds round them billions of times. Without an end mill only
    // the tip clears the flat bottom, which takes no ramp. A ramp that is not
    // finite never reaches the strategies.
    d.dreptunghi("D1", 0, 0, 60, 40);
    const QString rampa = QStringLiteral(
        "The ramp winds more than 10000 times around the contours; make it shorter.");
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const struct {
        bool freza;
        double rampa;
        bool refuzat;
    } cazuri[] = {{true, 1e12, true},
                  {true, nan, true},
                  {true, std::numeric_limits<double>::infinity(), true},
                  {false, 1e12, false},
                  {false, nan, true}};
    for (const auto& c : cazuri) {
        auto o = op({"D1"}, 2);
        if (c.freza) o->scula_plata = scula(6, 2).in_dict();
        o->rampa = c.rampa;
        lucrare::_MEMORIE_GRAVURA().goleste();
        std::vector<lucrare::Rezultat> rez;
        ASSERT_NO_THROW(rez = gen(o)) << c.rampa;
        ASSERT_EQ(rez.size(), 1u) << c.rampa;
        EXPECT_EQ(rez[0].miscari.empty(), c.refuzat) << c.freza << " " << c.rampa;
        EXPECT_EQ(rez[0].avertismente.contains(rampa), c.refuzat)
            << c.freza << " " << c.rampa << ": " << rez[0].avertismente.join(" | ").toStdString();
    }
}

TEST_F(GravuraLucrare, TipClearsANarrowOrMissingBottom) {
    d.dreptunghi("D1", 0, 0, 60, 40);
    auto o = op({"D1"}, 1);
    o->scula_plata = scula(50, 2).in_dict(); // fits nowhere in 56 x 36
    const auto r = gen(o);
    ASSERT_EQ(r.size(), 1u);
    const QStringList& av = r[0].avertismente;
    EXPECT_TRUE(av.contains(
        QStringLiteral("The flat bottom is narrower than the 50 mm tool: the V-bit clears it.")));
    EXPECT_TRUE(av.contains(QStringLiteral(
        "The flat bottom (22 cm²) is cleared with the tip of the V-bit, in dense rows: choose a "
        "flat end mill for it, it is much faster.")));

    // No depth given: the full V, flat where wider.
    auto plin = op({"D1"}, 0);
    EXPECT_TRUE(gen(plin).back().avertismente.contains(
        QStringLiteral("Where the shape is wider than the V-bit, the bottom is flat at 3 mm.")));
}

TEST_F(GravuraLucrare, StartDepthLowersOnlyMovesInTheMaterial) {
    d.dreptunghi("D1", 0, 0, 20, 4);
    auto o = op({"D1"}, 0);
    const auto a = gen(o);
    auto o2 = op({"D1"}, 0);
    o2->start = 2;
    const auto b = gen(o2);
    ASSERT_EQ(a.back().miscari.size(), b.back().miscari.size());
    for (std::size_t i = 0; i < a.back().miscari.size(); ++i) {
        const trasee::Miscare &x = a.back().miscari[i], &y = b.back().miscari[i];
        EXPECT_EQ(y.z, x.z <= 1e-9 ? x.z - 2 : x.z);
    }
    EXPECT_EQ(lucrare::_coborat(a.back().miscari, -1), a.back().miscari);
}

TEST_F(GravuraLucrare, AutomaticChoiceLines) {
    d.dreptunghi("D1", 0, 0, 60, 60);
    scule::Scula v = bit(40);
    v.nume = QStringLiteral("V90");
    mat.grosime = 20;
    auto [campuri, motive] = lucrare::alege_gravura(*op({"D1"}), d.doc, d.c(), mat, {v});
    ASSERT_GE(motive.size(), 1);
    EXPECT_EQ(motive[0], QStringLiteral("V90: the widest part is 60.0 mm; the V goes at most 10 mm "
                                        "deep (half of the material, at most 12 mm)."));
    EXPECT_EQ(campuri["adancime"].get<double>(), 10.0);
    EXPECT_EQ(campuri["scula"]["id"], v.id.toStdString());
    EXPECT_TRUE(campuri["scula_plata"].empty());
    EXPECT_EQ(motive.back(),
              QStringLiteral(
                  "No flat end mill in the library fits: the tip of the V-bit clears it (slow)."));

    auto mesaj = [&](const lucrare::Operatie& o, std::vector<scule::Scula> s) {
        try {
            lucrare::alege_gravura(o, d.doc, d.c(), mat, s);
        } catch (const operatii::EroareArgument& e) {
            return e.mesaj();
        }
        return QString();
    };
    EXPECT_EQ(mesaj(*op({"D1"}), {scula(6)}), QStringLiteral("The tool library has no V-bit."));
    EXPECT_EQ(mesaj(*op({"X"}), {v}),
              QStringLiteral("V engraving works on closed shapes and text."));
    auto adanc = op({"D1"});
    adanc->start = 19.9;
    EXPECT_EQ(mesaj(*adanc, {v}), QStringLiteral("No material left to engrave in (start depth)."));
}

TEST_F(GravuraLucrare, WrittenProgramStaysWithinTheV) {
    QFile::copy(QStringLiteral(QUILVANE_TESTE_CAM "/../../resurse/post/iso.qvpost"),
                kit.filePath(QStringLiteral("iso.qvpost")));
    d.text("T1", QStringLiteral("AB"), 0, 0, 30);
    d.dreptunghi("D1", 50, 0, 60, 30);
    auto o = op({"T1", "D1"}, 0, bit(6, 60));
    o->scula_plata = scula(6, 2).in_dict();
    o->start = 0.5;
    lucrare::Lucrare l(mat, {o});
    const auto rez = l.genereaza(d.doc, d.c());
    const double fund = 3 / tan_jumatate(60) + 0.5;
    ASSERT_EQ(rez.size(), 2u);
    for (const auto& r : rez)
        for (const trasee::Miscare& m : r.miscari)
            EXPECT_GE(m.z, -fund - 1e-9);
    // Rapids below the safe height never move sideways.
    for (const auto& r : rez) {
        std::optional<trasee::Miscare> prec;
        for (const trasee::Miscare& m : r.miscari) {
            if (prec && m.fel == 'r' && m.z < mat.safe_z - 1e-9) {
                EXPECT_TRUE(std::abs(m.x - prec->x) < 1e-9 && std::abs(m.y - prec->y) < 1e-9);
            }
            prec = m;
        }
    }
    const auto [text, r2] = l.program(d.doc, d.c());
    QTemporaryDir dir;
    const QString cale = dir.filePath(QStringLiteral("v.tap"));
    QFile f(cale);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(text.toLatin1());
    f.close();
    const auto [cod, iesire] =
        python({QStringLiteral(QUILVANE_TESTE_CAM "/verifica_gcode.py"), cale});
    EXPECT_EQ(cod, 0) << iesire.toStdString();
}
