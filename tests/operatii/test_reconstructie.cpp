// Chains of chords rebuilt with arcs on known circles; vertex lists made into
// rectangle and polyline records.

#include "ajutor.h"
#include "operatii/operatii_intern.h"

#include <gtest/gtest.h>

#include <random>

using namespace ajutor;
using operatii::Cercuri;
using operatii::reconstruieste;
using Puncte = geometrie::Puncte;

namespace {

Puncte cerc_puncte(double cx, double cy, double r, bool ccw = true) {
    auto pts = operatii::aplatizeaza({{cx + r, cy, 1}, {cx - r, cy, 1}}, true);
    if (!ccw) std::reverse(pts.begin() + 1, pts.end());
    return pts;
}

TEST(Puncte, PeCercSiColiniar) {
    const geometrie::Cerc c{0, 0, 10};
    EXPECT_TRUE(operatii::_pe_cerc({10.0199, 0}, c));
    EXPECT_FALSE(operatii::_pe_cerc({10.0201, 0}, c));
    EXPECT_FALSE(operatii::_pe_cerc({0, 0}, c));
    EXPECT_TRUE(operatii::_coliniar({0, 0}, {5, 0.00009}, {10, 0}));
    EXPECT_FALSE(operatii::_coliniar({0, 0}, {5, 0.0001}, {10, 0}));
    // Beyond the ends counts too: the path doubling back.
    EXPECT_TRUE(operatii::_coliniar({0, 0}, {-7, 0}, {10, 0}));
    EXPECT_TRUE(operatii::_coliniar({1, 1}, {50, -3}, {1, 1 + 1e-10}));
}

TEST(Reconstructie, CercInchisInDouaJumatati) {
    for (bool ccw : {true, false}) {
        SCOPED_TRACE(ccw);
        const Puncte pts = cerc_puncte(3, 4, 10, ccw);
        const auto vf = reconstruieste(pts, true, {{3, 4, 10}});
        ASSERT_EQ(vf.size(), 2u);
        EXPECT_EQ((Punct2{vf[0].x, vf[0].y}), pts[0]);
        EXPECT_EQ((Punct2{vf[1].x, vf[1].y}), pts[pts.size() / 2]);
        for (const auto& v : vf)
            EXPECT_NEAR(v.b, ccw ? 1.0 : -1.0, 1e-9);
        // The chain given with its closing repeat comes out the same.
        Puncte repetat = pts;
        repetat.push_back(pts.front());
        EXPECT_EQ(reconstruieste(repetat, true, {{3, 4, 10}}), vf);
    }
}

TEST(Reconstructie, ArcDeschis) {
    const double b = std::tan(100.0 * PI / 180 / 4);
    const Puncte pts = operatii::aplatizeaza({{0, 0, b}, {10, 0, 0}}, false);
    const auto arc = geometrie::_bulge_arc({0, 0}, {10, 0}, b);
    const auto vf = reconstruieste(pts, false, {{arc.cx, arc.cy, arc.r}});
    ASSERT_EQ(vf.size(), 2u);
    EXPECT_NEAR(vf[0].b, b, 1e-12);
    EXPECT_EQ(vf[1], (Punct3{10, 0, 0}));
    // Without the circle the chords stay chords.
    EXPECT_EQ(reconstruieste(pts, false, {}).size(), pts.size());
}

TEST(Reconstructie, CazuriMarunte) {
    const double c45 = 10 / std::sqrt(2.0);
    struct Caz {
        const char* nume;
        Puncte pts;
        bool inchis;
        Cercuri cercuri;
        std::vector<Punct3> astept;
    };
    const double u = 2 * std::asin(0.25 / 10); // turn of a chord of 0.5 on radius 10
    const double y = std::sqrt(100 - 0.0625);
    const std::vector<Caz> cazuri{
        {"gol", {}, true, {}, {}},
        {"un punct", {{1, 1}}, false, {}, {}},
        {"doua puncte egale inchise", {{1, 1}, {1, 1}}, true, {}, {}},
        {"coarda singura pe cerc",
         {{-5, -3}, {-0.25, y}, {0.25, y}, {5, -3}},
         false,
         {{0, 0, 10}},
         {{-5, -3, 0}, {-0.25, y, std::tan(-u / 4)}, {0.25, y, 0}, {5, -3, 0}}},
        {"patrat cu colturi pe cerc",
         {{c45, c45}, {-c45, c45}, {-c45, -c45}, {c45, -c45}},
         true,
         {{0, 0, 10}},
         {{c45, c45, 0}, {-c45, c45, 0}, {-c45, -c45, 0}, {c45, -c45, 0}}},
        {"varf coliniar",
         {{0, 0}, {5, 0.00005}, {10, 0}, {10, 10}},
         false,
         {},
         {{0, 0, 0}, {10, 0, 0}, {10, 10, 0}}},
        {"intoarcere pe loc", {{0, 0}, {10, 0}, {4, 0}}, false, {}, {{0, 0, 0}, {4, 0, 0}}},
        {"primul varf coliniar",
         {{5, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}},
         true,
         {},
         {{10, 0, 0}, {10, 10, 0}, {0, 10, 0}, {0, 0, 0}}},
    };
    for (const Caz& c : cazuri) {
        SCOPED_TRACE(c.nume);
        const auto vf = reconstruieste(c.pts, c.inchis, c.cercuri);
        ASSERT_EQ(vf.size(), c.astept.size());
        for (size_t i = 0; i < vf.size(); ++i) {
            EXPECT_NEAR(vf[i].x, c.astept[i].x, 1e-12) << i;
            EXPECT_NEAR(vf[i].y, c.astept[i].y, 1e-12) << i;
            EXPECT_NEAR(vf[i].b, c.astept[i].b, 1e-12) << i;
        }
    }
}

TEST(Reconstructie, PatratMicDevineCerc) {
    // Under about 0.03 mm a side is shorter than the bound on chords: the
    // four sides are one run of a whole turn.
    const double r = 0.02, s = r / std::sqrt(2.0);
    const auto vf = reconstruieste({{s, s}, {-s, s}, {-s, -s}, {s, -s}}, true, {{0, 0, r}});
    ASSERT_EQ(vf.size(), 2u);
    EXPECT_NEAR(vf[0].b, 1, 1e-12);
    EXPECT_NEAR(vf[1].b, 1, 1e-12);
}

TEST(Reconstructie, ArculDeLaCusaturaRamaneIntreg) {
    // A rounded-corner outline whose chain begins in the middle of an arc.
    Puncte arc = operatii::aplatizeaza({{10, 0, std::tan(PI / 8)}, {0, 10, 0}}, false);
    Puncte pts(arc.begin() + static_cast<long>(arc.size() / 2), arc.end());
    pts.push_back({-10, 10});
    pts.push_back({-10, -10});
    pts.push_back({10, -10});
    pts.insert(pts.end(), arc.begin(), arc.begin() + static_cast<long>(arc.size() / 2));
    const auto vf = reconstruieste(pts, true, {{0, 0, 10}});
    ASSERT_EQ(vf.size(), 5u);
    EXPECT_EQ(vf[0], (Punct3{0, 10, 0}));
    EXPECT_EQ(vf[3], (Punct3{10, -10, 0}));
    // The arc's two parts, at the end and at the start of the chain, are one.
    EXPECT_EQ((Punct2{vf[4].x, vf[4].y}), (Punct2{10, 0}));
    EXPECT_NEAR(vf[4].b, std::tan(PI / 8), 1e-12);
}

TEST(Reconstructie, PrimulCercDinListaCastiga) {
    const Puncte pts = cerc_puncte(0, 0, 5);
    for (const Cercuri& lista :
         {Cercuri{{0, 0, 5.001}, {0, 0, 5}}, Cercuri{{0, 0, 5}, {0, 0, 5.001}}}) {
        const auto vf = reconstruieste(pts, true, lista);
        ASSERT_EQ(vf.size(), 2u);
        const auto arc = geometrie::_bulge_arc({vf[0].x, vf[0].y}, {vf[1].x, vf[1].y}, vf[0].b);
        EXPECT_NEAR(arc.r, 5, 1e-9);
    }
}

TEST(Reconstructie, PrimulVarfRamaneLangaUnArc) {
    // (0, 0), (5, 0) and (10, 0) are collinear, but the vertex before last
    // starts an arc: the first vertex stays. With that side straight it goes.
    const Puncte inceput{{5, 0}, {10, 0}, {10, 5}};
    Puncte cu_arc = inceput;
    for (const Punct2& p : operatii::aplatizeaza({{5, 5, std::tan(PI / 8)}, {0, 0, 0}}, false))
        cu_arc.push_back(p);
    const auto vf = reconstruieste(cu_arc, true, {{5, 0, 5}});
    ASSERT_EQ(vf.size(), 5u);
    EXPECT_EQ(vf[0], (Punct3{5, 0, 0}));
    EXPECT_NEAR(vf[3].b, std::tan(PI / 8), 1e-12);
    Puncte drept = inceput;
    drept.push_back({5, 5});
    drept.push_back({0, 0});
    const auto vd = reconstruieste(drept, true, {});
    ASSERT_EQ(vd.size(), 4u);
    EXPECT_EQ(vd[0], (Punct3{10, 0, 0}));
}

TEST(Reconstructie, ArcNumaiCandUrmeazaCoardele) {
    // Near (10, 0) chords of other curves lie within TOL_CERC of the circle
    // of radius 10: where two parts nearly touch, an arc on it would leave
    // the chain by up to 0.02 mm, bow the wrong way or run back on itself.
    // The careful rules, which a record that is not sound is rebuilt by,
    // keep such chords; the plain rules take them.
    const Cercuri cerc{{0, 0, 10}};
    const auto pe_cerc = [](double r, std::vector<double> grade) {
        Puncte p;
        for (double g : grade)
            p.push_back({r * std::cos(g * PI / 180), r * std::sin(g * PI / 180)});
        return p;
    };
    Puncte aproape_drept; // a circle of radius 1000 touching it from outside
    for (double y : {-0.6, -0.3, 0.0, 0.3, 0.6})
        aproape_drept.push_back({1010 - std::sqrt(1000.0 * 1000.0 - y * y), y});
    Puncte inapoi = pe_cerc(10, {0, 2, 4});
    for (const Punct2& q : pe_cerc(9.99, {3, 1}))
        inapoi.push_back(q);
    struct Caz {
        const char* nume;
        Puncte pts;
        bool arc;
    };
    const std::vector<Caz> cazuri{
        {"on the circle", pe_cerc(10, {-3.4, -1.7, 0, 1.7, 3.4}), true},
        {"bowing the other way", aproape_drept, false},
        // The way forward is an arc, the way back off the circle's chords.
        {"turning back", inapoi, true},
    };
    for (const Caz& c : cazuri) {
        SCOPED_TRACE(c.nume);
        const auto arce = [](const geometrie::Varfuri& v) {
            return std::count_if(v.begin(), v.end(),
                                 [](const Punct3& p) { return std::abs(p.b) > 1e-12; });
        };
        EXPECT_EQ(arce(reconstruieste(c.pts, false, cerc)), 1);
        const auto vf = operatii::intern::reconstruieste(c.pts, false, operatii::IndexCercuri(cerc),
                                                         {.prudent = true});
        EXPECT_EQ(arce(vf) > 0, c.arc);
        // Whatever it makes stays on the chain.
        const auto inapoi_pe_lant = operatii::aplatizeaza(vf, false);
        const auto lant = geos::linie(c.pts);
        for (const Punct2& q : inapoi_pe_lant)
            EXPECT_LT(geos::distanta(lant.get(), geos::punct(q.x, q.y).get()),
                      2 * operatii::TOL_CORDA);
    }
}

TEST(Reconstructie, ArcLungInDoua) {
    // Beyond 359 degrees an open run comes out as two arcs that meet at its
    // middle point; rebuilt again, beyond three quarters of a turn.
    struct Caz {
        double grade;
        size_t arce, arce_in_doua;
    };
    for (const Caz& c : std::vector<Caz>{{260, 1, 1}, {280, 1, 2}, {355, 1, 2}, {359.5, 2, 2}}) {
        SCOPED_TRACE(c.grade);
        const double b = std::tan(c.grade * PI / 180 / 4);
        const Punct2 a{10, 0},
            z{10 * std::cos(c.grade * PI / 180), 10 * std::sin(c.grade * PI / 180)};
        const auto pts = operatii::aplatizeaza({{a.x, a.y, b}, {z.x, z.y, 0}}, false);
        for (const bool in_doua : {false, true}) {
            const size_t arce = in_doua ? c.arce_in_doua : c.arce;
            const auto vf = operatii::intern::reconstruieste(
                pts, false, operatii::IndexCercuri({{0, 0, 10}}), {.in_doua = in_doua});
            ASSERT_EQ(vf.size(), arce + 1);
            if (!in_doua) {
                EXPECT_EQ(vf, reconstruieste(pts, false, {{0, 0, 10}}));
            }
            double total = 0;
            for (size_t i = 0; i < arce; ++i)
                total += 4 * std::atan(vf[i].b);
            EXPECT_NEAR(total, c.grade * PI / 180, 1e-9);
            if (arce == 2) {
                EXPECT_EQ(vf[1], (Punct3{pts[(pts.size() - 1) / 2].x, pts[(pts.size() - 1) / 2].y,
                                         vf[1].b}));
            }
        }
    }
}

// The circle a plain scan gives a chord: the first in list order; with
// `banda`, of those whose chords' band holds both ends.
std::optional<size_t> scanare(const Cercuri& c, Punct2 a, Punct2 b, bool banda = false) {
    for (size_t i = 0; i < c.size(); ++i)
        if (c[i].r >= 1e-6 && operatii::_pe_cerc(a, c[i]) && operatii::_pe_cerc(b, c[i]) &&
            (!banda ||
             (operatii::intern::pe_coarde(a, c[i]) && operatii::intern::pe_coarde(b, c[i]))) &&
            std::hypot(a.x - b.x, a.y - b.y) <=
                2.5 * c[i].r * std::sin(operatii::_pas(c[i].r) / 2) + 1e-6)
            return i;
    return std::nullopt;
}

TEST(IndexCercuri, AcelasiCercCaScanarea) {
    std::mt19937 rng(11);
    std::uniform_real_distribution<double> poz(-200, 200), unghi(0, 2 * PI), mic(-0.03, 0.03);
    std::uniform_int_distribution<int> fel(0, 9);
    for (int runda = 0; runda < 6; ++runda) {
        Cercuri cercuri;
        for (int i = 0; i < 300; ++i) {
            const int f = fel(rng);
            double r = f < 5 ? 10 : f < 7 ? 0.5 + std::abs(poz(rng)) / 10 : f < 8 ? 3000 : 1e-7;
            if (runda == 5) r = 10;
            cercuri.push_back({std::round(poz(rng) / 10) * 5, std::round(poz(rng) / 10) * 5, r});
        }
        cercuri.push_back(cercuri[17]); // a duplicate
        cercuri.push_back({std::nan(""), 0, 10});
        cercuri.push_back({1e300, 0, 10});
        const operatii::IndexCercuri index(cercuri);
        std::uniform_int_distribution<size_t> care(0, cercuri.size() - 1);
        int potriviri = 0;
        for (int k = 0; k < 4000; ++k) {
            const geometrie::Cerc& c = cercuri[care(rng)];
            const double t = unghi(rng), d = (fel(rng) < 5 ? 1 : 30) * operatii::_pas(c.r);
            // Within TOL_CERC, and on the band of the circle's chords.
            const auto abatere = [&] { return fel(rng) < 2 ? mic(rng) : -std::abs(mic(rng)) / 6; };
            const double r1 = c.r + abatere(), r2 = c.r + abatere();
            const Punct2 a{c.cx + r1 * std::cos(t), c.cy + r1 * std::sin(t)};
            const Punct2 b{c.cx + r2 * std::cos(t + d), c.cy + r2 * std::sin(t + d)};
            const auto asteptat = scanare(cercuri, a, b);
            ASSERT_EQ(index.cerc_segment(a, b), asteptat) << runda << " " << k;
            ASSERT_EQ(index.cerc_segment(a, b, true), scanare(cercuri, a, b, true))
                << runda << " " << k;
            potriviri += asteptat.has_value();
        }
        EXPECT_GT(potriviri, 500);
    }
}

// Far from the origin the rounding margin is much wider than small circles:
// each would have filled a disc of some 30,000 cells, gigabytes for a few
// thousand circles (the rounded corners of one large offset outline).
TEST(IndexCercuri, CercuriMiciDeparteDeOrigine) {
    std::mt19937 rng(5);
    std::uniform_real_distribution<double> poz(-1, 1), unghi(0, 2 * PI);
    for (const double departe : {1e7, 1.5e8}) {
        Cercuri cercuri;
        for (int i = 0; i < 3000; ++i)
            cercuri.push_back({departe + 1000 * poz(rng), departe + 1000 * poz(rng), 0.05});
        const operatii::IndexCercuri index(cercuri);
        for (int k = 0; k < 300; ++k) {
            const geometrie::Cerc& c = cercuri[static_cast<size_t>(k) * 7];
            const double t = unghi(rng), d = operatii::_pas(c.r);
            const Punct2 a{c.cx + c.r * std::cos(t), c.cy + c.r * std::sin(t)};
            const Punct2 b{c.cx + c.r * std::cos(t + d), c.cy + c.r * std::sin(t + d)};
            ASSERT_EQ(index.cerc_segment(a, b), scanare(cercuri, a, b)) << departe << " " << k;
        }
    }
}

TEST(Polilinie, DreptunghiSauPolilinie) {
    const std::vector<Punct3> patrat{{1, 2, 0}, {11, 2, 0}, {11, 7, 0}, {1, 7, 0}};
    const auto d = operatii::_polilinie(patrat, true);
    EXPECT_EQ(d->tip, "dreptunghi");
    EXPECT_EQ(d->nume, "");
    EXPECT_EQ(d->layer, "CONTUR");
    EXPECT_EQ(d->campuri.valoare("x"), "1");
    EXPECT_EQ(d->campuri.valoare("y"), "2");
    EXPECT_EQ(d->campuri.valoare("w"), "10");
    EXPECT_EQ(d->campuri.valoare("h"), "5");
    EXPECT_EQ(d->campuri.valoare("r"), "0");
    // With a hole, or open, it stays a polyline.
    const auto g = operatii::_polilinie(patrat, true, {{{3, 3, 0}, {4, 3, 0}, {4, 4, 0}}});
    EXPECT_EQ(g->tip, "polilinie");
    EXPECT_TRUE(g->inchisa);
    ASSERT_EQ(g->inele.size(), 1);
    EXPECT_EQ(g->inele[0][0], (PunctText{"2", "1", "0"}));
    EXPECT_EQ(g->puncte[2], (PunctText{"10", "5", "0"}));
    const auto o = operatii::_polilinie(patrat, false);
    EXPECT_EQ(o->tip, "polilinie");
    EXPECT_FALSE(o->inchisa);
}

TEST(Polilinie, CutiaCuArceSiNumereScurte) {
    // A counter-clockwise half circle from left to right runs below the
    // chord: the box reaches the arc's lowest point.
    const auto f = operatii::_polilinie({{0, 0, 1}, {10, 0, 0}, {13.14159265, 4, 0}}, false);
    EXPECT_EQ(f->campuri.valoare("x"), "0");
    EXPECT_EQ(f->campuri.valoare("y"), "-5");
    EXPECT_EQ(f->campuri.valoare("w"), "13.1416");
    EXPECT_EQ(f->campuri.valoare("h"), "9");
    EXPECT_EQ(f->puncte[0], (PunctText{"0", "5", "1"}));
    EXPECT_EQ(f->puncte[2], (PunctText{"13.1416", "9", "0"}));
    const auto z = operatii::_polilinie({{-0.00001, 0, 0.00001}, {1, 1, 0}}, false);
    EXPECT_EQ(z->puncte[0], (PunctText{"0", "0", "0"}));
}

TEST(Polilinie, StilulSablonului) {
    model::Forma sablon("S", "cerc", "GAURI");
    sablon.umplere = "#ff0000";
    sablon.culoare = "#00ff00";
    sablon.grosime = 0.7;
    sablon.opacitate = 0.4;
    sablon.grup = "G1";
    const std::vector<Punct3> tri{{0, 0, 0}, {5, 0, 0}, {0, 5, 0}};
    for (const auto& f :
         {operatii::_polilinie(tri, true, {}, &sablon),
          operatii::_polilinie({{0, 0, 0}, {5, 0, 0}, {5, 5, 0}, {0, 5, 0}}, true, {}, &sablon)}) {
        EXPECT_EQ(f->layer, "GAURI");
        EXPECT_EQ(f->umplere, sablon.umplere);
        EXPECT_EQ(f->culoare, sablon.culoare);
        EXPECT_EQ(f->grosime, sablon.grosime);
        EXPECT_EQ(f->opacitate, sablon.opacitate);
        EXPECT_EQ(f->grup, sablon.grup);
        EXPECT_TRUE(f->cote.empty());
    }
    const auto fara = operatii::_polilinie(tri, true);
    EXPECT_FALSE(fara->umplere.has_value());
    EXPECT_FALSE(fara->grup.has_value());
    EXPECT_EQ(fara->opacitate, 1.0);
    // _culori leaves the layer alone.
    model::Forma f("", "linie", "ALT");
    EXPECT_EQ(&operatii::_culori(f, &sablon), &f);
    EXPECT_EQ(f.layer, "ALT");
    EXPECT_EQ(f.grup, sablon.grup);
}

} // namespace
