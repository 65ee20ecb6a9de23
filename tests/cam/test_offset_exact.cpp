// Exact offset rings: the measures of their parts as tables, and whole rings
// rebuilt from real GEOS buffers checked against analytic offsets.

#include "ajutor_cam.h"

#include "cam/offset_exact.h"
#include "potrivire/arce.h"
#include "text_curbe/text_curbe.h"

#include <gtest/gtest.h>

using namespace cam_test;
using offset_exact::Cheie;
using offset_exact::Curba;
using offset_exact::Primitive;
using trasee::Seg;

namespace {

Cheie S(std::size_t k) {
    return {'S', k, {}};
}
Cheie V(double x, double y) {
    return {'V', 0, {x, y}};
}

TEST(Primitive, SegmentePastrateSiIndex) {
    // The native classifier is absent here: the built-in index serves.
    EXPECT_FALSE(offset_exact::_nativ());
    const Primitive p({Seg({0, 0}, {5e-10, 0}), Seg({0, 0}, {10, 0}), Seg({10, 0}, {10, 1e-9}),
                       Seg({10, 0}, {10, 10}, 0.5)});
    ASSERT_EQ(p.segs.size(), 2u);
    EXPECT_EQ(p.segs[1].p1, (Punct2{10, 10}));
    EXPECT_TRUE(p);
    EXPECT_TRUE(p.tree);
    EXPECT_FALSE(p.rs);
    const Primitive gol({Seg({0, 0}, {1e-9, 0})});
    EXPECT_FALSE(gol);
    EXPECT_FALSE(gol.tree);
    EXPECT_FALSE(gol.rs);
}

TEST(DistParam, LiniiSiArce) {
    const Seg l({0, 0}, {10, 0});
    const Seg arc({10, 0}, {0, 10}, std::tan(PI / 8)); // ccw quarter about (0, 0)
    const Seg orar = arc.invers();
    struct Caz {
        const char* nume;
        const Seg& s;
        Punct2 q;
        double d, t;
    };
    const std::vector<Caz> cazuri{
        {"pe linie", l, {4, 3}, 3, 0.4},
        {"inainte", l, {-3, 4}, 5, 0},
        {"dupa", l, {13, 4}, 5, 1},
        {"raza de start", arc, {20, 0}, 10, 0},
        {"raza de sfarsit", arc, {0, 3}, 7, 1},
        {"mijloc", arc, {3, 3}, 10 - std::sqrt(18.0), 0.5},
        {"orar", orar, {0, 12}, 2, 0},
        {"orar sfarsit", orar, {12, 0}, 2, 1},
        {"in afara, capat apropiat", arc, {1, -5}, std::hypot(9, 5), 0},
        {"in afara, egal", arc, {-5, -5}, std::hypot(15, 5), 0},
    };
    for (const Caz& c : cazuri) {
        const auto [d, t] = offset_exact::_dist_param(c.s, c.q);
        EXPECT_NEAR(d, c.d, 1e-12) << c.nume;
        EXPECT_NEAR(t, c.t, 1e-12) << c.nume;
    }
    const auto [d0, t0] = offset_exact::_dist_param(Seg({1, 1}, {1, 1 + 1e-10}), {4, 5});
    EXPECT_EQ(t0, 0.0);
    EXPECT_NEAR(d0, 5, 1e-9);
}

TEST(Clasifica, Chei) {
    // A square 0..10 of four lines.
    const Primitive p(*trasee::segmente({{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {0, 10, 0}}, true));
    using Ch = std::vector<Cheie>;
    struct Caz {
        const char* nume;
        std::vector<Punct2> m;
        double d;
        std::optional<Ch> chei;
    };
    const std::vector<Caz> cazuri{
        {"laturi", {{5, -1}, {11, 5}, {5, 11.005}}, 1, Ch{S(0), S(1), S(2)}},
        {"colt", {{-0.6, -0.8}, {10.6, 10.8}}, 1, Ch{V(0, 0), V(10, 10)}},
        {"capatul de 1e-6", {{1e-7, -1}}, 1, Ch{V(0, 0)}},
        // 0.02 - 0.01 is exactly 0.01 in doubles.
        {"la d + 0.01", {{5, -0.02}}, 0.01, Ch{S(0)}},
        {"dincolo", {{5, -0.0201}}, 0.01, std::nullopt},
        {"inauntru", {{5, 0.98}}, 1, std::nullopt},
        {"unul singur rau", {{5, -1}, {11, 5}, {5, 5}}, 1, std::nullopt},
    };
    for (const Caz& c : cazuri) {
        const auto r = offset_exact::_clasifica(p, c.m, c.d);
        EXPECT_EQ(r.has_value(), c.chei.has_value()) << c.nume;
        if (r && c.chei) {
            EXPECT_EQ(*r, *c.chei) << c.nume;
        }
    }
    // Equal distances: the lower segment number keeps the point.
    const Primitive dublu({Seg({0, 0}, {10, 0}), Seg({0, 0}, {10, 0})});
    EXPECT_EQ(*offset_exact::_clasifica(dublu, {{1, 1}}, 1), Ch{S(0)});
    // A vertex stored as 3.0000001 at one segment's end and 3.0000002 at the
    // next one's start is one key once rounded to 6 decimals.
    const Primitive varf({Seg({0, 0}, {3.0000001, 0}), Seg({3.0000002, 0}, {6, 3})});
    const double u = std::sqrt(0.5);
    EXPECT_EQ(*offset_exact::_clasifica(varf, {{3.0000001, -1}, {3.0000002 + u, -u}}, 1),
              (Ch{V(3, 0), V(3, 0)}));
    // On a segment of 2e-6 both end zones cover the foot: start below t 0.5, end from it.
    const Primitive scurt({Seg({0, 0}, {2e-6, 0})});
    EXPECT_EQ(*offset_exact::_clasifica(scurt, {{0.5e-6, 1}}, 1), Ch{V(0, 0)});
    EXPECT_EQ(*offset_exact::_clasifica(scurt, {{1e-6, 1}}, 1), Ch{V(2e-6, 0)});
}

TEST(Curba, PotrivireaUnuiSir) {
    const Primitive p({Seg({0, 0}, {10, 0}), Seg({10, 0}, {-10, 0}, 1.0), Seg({1, 0}, {-1, 0}, 1.0),
                       Seg({10, 0}, {0, 0})});
    EXPECT_EQ(offset_exact::_curba(p, V(3, 4), {{9, 9}}, 2).fel, 'C');
    EXPECT_EQ(offset_exact::_curba(p, V(3, 4), {{9, 9}}, 2).r, 2);
    EXPECT_EQ(offset_exact::_curba(p, V(3, 4), {{9, 9}}, 2).a, (Punct2{3, 4}));
    struct Caz {
        std::size_t k;
        double masurat, d, r;
    };
    for (const Caz& c :
         std::vector<Caz>{{1, 8.0003, 2, 8}, {1, 11.99, 2, 12}, {1, 10, 2, 12}, {2, 3.0, 3, 4}}) {
        const Curba cb = offset_exact::_curba(p, S(c.k), {{0, c.masurat}, {c.masurat, 0}}, c.d);
        EXPECT_EQ(cb.fel, 'C');
        EXPECT_EQ(cb.r, c.r) << c.masurat;
    }
    const Curba l = offset_exact::_curba(p, S(0), {{0, 5}, {5, 5}, {10, 5}}, 5);
    EXPECT_EQ(l.fel, 'L');
    EXPECT_EQ(l.a, (Punct2{5, 5}));
    EXPECT_EQ(l.u, (Punct2{1, 0}));
    EXPECT_EQ(offset_exact::_curba(p, S(0), {{0, 5}, {7, 5}}, 5).a, (Punct2{7, 5}));
    EXPECT_EQ(offset_exact::_curba(p, S(0), {{0, 5}, {1, 5}, {2, 5}, {3, 5}}, 5).a, (Punct2{2, 5}));
    EXPECT_EQ(offset_exact::_curba(p, S(3), {{5, 5}}, 5).u, (Punct2{-1, 0}));

    const Curba linie{'L', {0, 5}, {1, 0}, 0}, invers{'L', {0, 5}, {-1, 0}, 0};
    const Curba cerc{'C', {0, 0}, {}, 5};
    EXPECT_EQ(offset_exact::_abatere(linie, {3, 7}), 2);
    EXPECT_EQ(offset_exact::_abatere(invers, {3, 7}), 2);
    EXPECT_EQ(offset_exact::_picior(invers, {3, 7}), (Punct2{3, 5}));
    EXPECT_EQ(offset_exact::_abatere(cerc, {0, 7}), 2);
    EXPECT_EQ(offset_exact::_abatere(cerc, {0, 3}), 2);
    EXPECT_EQ(offset_exact::_picior(cerc, {0, 10}), (Punct2{0, 5}));
    EXPECT_EQ(offset_exact::_picior(cerc, {0, 0}), (Punct2{0, 0}));
}

TEST(Intersectii, Cazuri) {
    using P = std::vector<Punct2>;
    const Curba ox{'L', {0, 0}, {1, 0}, 0};
    const Curba c5{'C', {0, 0}, {}, 5};
    struct Caz {
        const char* nume;
        Curba a, b;
        P puncte;
    };
    const std::vector<Caz> cazuri{
        {"paralele", ox, {'L', {0, 3}, {1, 0}, 0}, {}},
        {"identice", ox, {'L', {4, 0}, {-1, 0}, 0}, {}},
        {"linii", ox, {'L', {5, 3}, {0, 1}, 0}, {{5, 0}}},
        {"tangenta", {'L', {0, 5}, {1, 0}, 0}, c5, {{0, 5}, {0, 5}}},
        {"aproape tangenta", {'L', {0, 5.00001}, {1, 0}, 0}, c5, {{0, 5.00001}}},
        {"ratata", {'L', {0, 5.1}, {1, 0}, 0}, c5, {}},
        {"cerc intai", c5, {'L', {0, 3}, {1, 0}, 0}, {{4, 3}, {-4, 3}}},
        {"doua cercuri", c5, {'C', {8, 0}, {}, 5}, {{4, 3}, {4, -3}}},
        {"concentrice", c5, {'C', {0, 0}, {}, 3}, {}},
    };
    for (const Caz& c : cazuri) {
        const P r = offset_exact::_intersectii(c.a, c.b);
        ASSERT_EQ(r.size(), c.puncte.size()) << c.nume;
        for (std::size_t i = 0; i < r.size(); ++i)
            aproape(r[i], c.puncte[i], 1e-12);
    }
}

TEST(Arc, SensulPrinPunct) {
    struct Caz {
        Punct2 a, b, prin;
        double b_astept;
    };
    for (const Caz& c : std::vector<Caz>{{{1, 0}, {0, 1}, {0.7, 0.7}, 0.41421356},
                                         {{1, 0}, {0, 1}, {-0.7, -0.7}, -2.41421356},
                                         {{1, 0}, {-1, 0}, {0, 2}, 1},
                                         {{1, 0}, {-1, 0}, {0, -2}, -1}}) {
        const Seg s = offset_exact::_arc({0, 0}, c.a, c.b, c.prin);
        EXPECT_NEAR(s.b, c.b_astept, 1e-8);
        aproape(*s.centru(), {0, 0}, 1e-12);
        EXPECT_EQ(s.p0, c.a);
        EXPECT_EQ(s.p1, c.b);
    }
}

TEST(Roteste, Cazuri) {
    const auto patrat = trasee::segmente({{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {0, 10, 0}}, true);
    const std::vector<Seg>& s = *patrat;
    auto starturi = [](const trasee::ListaSeg& l) {
        std::vector<Punct2> r;
        for (const Seg& x : *l)
            r.push_back(x.p0);
        return r;
    };
    using P = std::vector<Punct2>;
    EXPECT_EQ(starturi(offset_exact::roteste(s, {10, 0})), (P{{10, 0}, {10, 10}, {0, 10}, {0, 0}}));
    const auto acelasi = offset_exact::roteste(s, {0, 0});
    EXPECT_EQ(starturi(acelasi), (P{{0, 0}, {10, 0}, {10, 10}, {0, 10}}));
    // Nearest to the end of the last piece (t >= 0.999999999): the input order.
    EXPECT_EQ(starturi(offset_exact::roteste(s, {-1e-3, 5e-9})),
              (P{{0, 0}, {10, 0}, {10, 10}, {0, 10}}));
    // Outside a convex corner: the contour restarts at that vertex, unsplit.
    EXPECT_EQ(starturi(offset_exact::roteste(s, {13, 14})),
              (P{{10, 10}, {0, 10}, {0, 0}, {10, 0}}));
    const auto mijloc = offset_exact::roteste(s, {5, -2});
    ASSERT_EQ(mijloc->size(), 5u);
    EXPECT_EQ(starturi(mijloc), (P{{5, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}}));
    EXPECT_EQ(mijloc->back().p1, (Punct2{5, 0}));
    EXPECT_EQ(mijloc->front().p1, (Punct2{10, 0}));

    const auto cerc = trasee::segmente({{0, 0, 1}, {10, 0, 1}}, true);
    // A quarter of the way along the first half circle, seen from outside it.
    const auto r =
        offset_exact::roteste(*cerc, {5 + 7 * std::cos(1.25 * PI), 7 * std::sin(1.25 * PI)});
    ASSERT_EQ(r->size(), 3u);
    const double th = (*cerc)[0]._c->th;
    EXPECT_NEAR(r->front().b, std::tan(th * 0.75 / 4), 1e-12);
    EXPECT_NEAR(r->back().b, std::tan(th * 0.25 / 4), 1e-12);
    EXPECT_EQ(r->front().p0, r->back().p1);
    // 0.0005 mm along the arc from its start a split would leave an arc that
    // a program writes as a circle: it restarts at the start; 0.002 mm is split.
    for (const auto& [pe_arc, bucati] : {std::pair{0.0005, 2u}, std::pair{0.002, 3u}}) {
        const double a = PI + pe_arc / 5;
        const auto x = offset_exact::roteste(*cerc, {5 + 7 * std::cos(a), 7 * std::sin(a)});
        EXPECT_EQ(x->size(), bucati) << pe_arc;
        if (bucati == 2u) {
            EXPECT_EQ(x->front().p0, (Punct2{0, 0}));
        }
    }
    EXPECT_FALSE(refuz([] { offset_exact::roteste({}, {0, 0}); }).isEmpty());
}

// ---- whole rings from real buffers ----

// The sources of a fixture and the region they bound.
struct Sursa {
    std::vector<Seg> segs;
    trasee::Arie arie;
};

Sursa din_contururi(const std::vector<trasee::ListaSeg>& contururi) {
    Sursa s;
    std::vector<trasee::Arie> arii;
    for (const auto& c : contururi) {
        s.segs.insert(s.segs.end(), c->begin(), c->end());
        arii.push_back(regiune(trasee::puncte_dese(*c, true)));
    }
    s.arie = trasee::unire(arii);
    return s;
}

Sursa dreptunghi_r(double w, double h, double r) {
    return din_contururi({trasee::segmente(dreptunghi_rotunjit(0, 0, w, h, r), true)});
}

Sursa cerc(double r) {
    return din_contururi({trasee::segmente({{-r, 0, 1}, {r, 0, 1}}, true)});
}

Sursa text() {
    std::vector<trasee::ListaSeg> c;
    for (const auto& inel : text_curbe::inele_text("Quilvane 8&g", {}, 20, 0, 0, 0))
        c.push_back(trasee::segmente(arce::in_arce(inel, true, trasee::TOL_ARC), true));
    return din_contururi(c);
}

// How far a point lies from the nearest offset curve of the sources at d: a
// source arc's circle at r + d or |r - d|, a circle of radius d about a source
// vertex, or a source line's parallel at d.
double abatere_offset(Punct2 p, const Sursa& s, double d) {
    double best = INFINITY;
    for (const Seg& y : s.segs) {
        if (y.centru()) {
            const double e = std::hypot(p.x - y._c->cx, p.y - y._c->cy);
            best = std::min(
                {best, std::fabs(e - (y._c->r + d)), std::fabs(e - std::fabs(y._c->r - d))});
        } else {
            const double ux = (y.p1.x - y.p0.x) / y.L, uy = (y.p1.y - y.p0.y) / y.L;
            best =
                std::min(best, std::fabs(std::fabs((p.x - y.p0.x) * uy - (p.y - y.p0.y) * ux) - d));
        }
        for (Punct2 v : {y.p0, y.p1})
            best = std::min(best, std::fabs(std::hypot(p.x - v.x, p.y - v.y) - d));
    }
    return best;
}

// Each piece of a rebuilt ring is an exact offset of the sources. With
// `centre` (clean sources) an arc has a source arc's centre and radius r +- d,
// or a source vertex as centre and radius d, and a line is parallel to a
// source line at d, all within 1e-9; otherwise the piece's ends and middle lie
// on such a curve within `tol`. The chain closes in the ring's direction and
// lies within TOL_CAPAT of the ring.
void verifica_inel(const std::vector<Seg>& rez, const trasee::Inel& inel, const Sursa& s, double d,
                   bool centre, double tol = 1e-9) {
    for (const Seg& x : rez) {
        if (!centre) {
            for (double t : {0.0, 0.5, 1.0})
                EXPECT_LE(abatere_offset(x.punct(t), s, d), tol) << x.p0.x << "," << x.p0.y;
            continue;
        }
        bool gasit = false;
        for (const Seg& y : s.segs) {
            if (x.centru()) {
                const Punct2 c = *x.centru();
                if (y.centru() && std::hypot(c.x - y._c->cx, c.y - y._c->cy) < 1e-9 &&
                    (std::fabs(x._c->r - (y._c->r + d)) < 1e-9 ||
                     std::fabs(x._c->r - std::fabs(y._c->r - d)) < 1e-9))
                    gasit = true;
                for (Punct2 v : {y.p0, y.p1})
                    if (std::hypot(c.x - v.x, c.y - v.y) < 1e-9 && std::fabs(x._c->r - d) < 1e-9)
                        gasit = true;
            } else if (!y.centru()) {
                const double ux = (y.p1.x - y.p0.x) / y.L, uy = (y.p1.y - y.p0.y) / y.L;
                const double vx = (x.p1.x - x.p0.x) / x.L, vy = (x.p1.y - x.p0.y) / x.L;
                const double d0 = (x.p0.x - y.p0.x) * uy - (x.p0.y - y.p0.y) * ux;
                const double d1 = (x.p1.x - y.p0.x) * uy - (x.p1.y - y.p0.y) * ux;
                if (std::fabs(ux * vy - uy * vx) < 1e-9 && std::fabs(std::fabs(d0) - d) < 1e-9 &&
                    std::fabs(std::fabs(d1) - d) < 1e-9)
                    gasit = true;
            }
        }
        EXPECT_TRUE(gasit) << "a piece that is no offset of a source: " << x.p0.x << "," << x.p0.y;
    }
    for (std::size_t i = 0; i < rez.size(); ++i) {
        const Seg& a = rez[i];
        const Seg& b = rez[(i + 1) % rez.size()];
        EXPECT_LT(std::hypot(a.p1.x - b.p0.x, a.p1.y - b.p0.y), 1e-9);
    }
    const auto pts = trasee::puncte_dese(rez, true);
    EXPECT_EQ(arie_semnata(pts) > 0, arie_semnata(inel) > 0);
    trasee::Inel inchis = pts;
    inchis.push_back(pts.front());
    const auto a = geos::linie(inchis), b = geos::linie(inel);
    EXPECT_LE(geos::hausdorff(a.get(), b.get()), offset_exact::TOL_CAPAT);
}

// Rebuilds every ring of the offset region and returns how many came back.
int reconstruieste(const Sursa& s, double d, double* lungime = nullptr, bool centre = true) {
    const Primitive prim(s.segs);
    const trasee::Arie o = trasee::umfla(s.arie, d);
    int bune = 0;
    for (bool dreapta : {true, false}) {
        for (const auto& inel : trasee::inele(o, dreapta)) {
            const auto r = offset_exact::inel_exact(inel, prim, std::fabs(d));
            if (!r) continue;
            ++bune;
            verifica_inel(*r, inel, s, std::fabs(d), centre, 1e-6);
            if (lungime && dreapta) *lungime += trasee::lungime(*r);
        }
    }
    return bune;
}

TEST(InelExact, DreptunghiuriRotunjiteSiCercuri) {
    const double w = 60, h = 40, r = 5;
    struct Caz {
        const char* nume;
        Sursa s;
        double d, lungime;
    };
    const std::vector<Caz> cazuri{
        {"afara", dreptunghi_r(w, h, r), 1.5, 2 * (w + h) - 8 * r + 2 * PI * (r + 1.5)},
        {"inauntru d < r", dreptunghi_r(w, h, r), -3, 2 * (w + h) - 8 * r + 2 * PI * (r - 3)},
        {"inauntru d > r", dreptunghi_r(w, h, r), -6, 2 * (w + h) - 8 * 6},
        {"afara mult", dreptunghi_r(w, h, r), 6, 2 * (w + h) - 8 * r + 2 * PI * (r + 6)},
        {"cerc afara", cerc(10), 0.5, 2 * PI * 10.5},
        {"cerc inauntru", cerc(10), -3, 2 * PI * 7},
        {"patrat afara",
         din_contururi({trasee::segmente({{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {0, 10, 0}}, true)}),
         1, 40 + 2 * PI},
        {"patrat inauntru",
         din_contururi({trasee::segmente({{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {0, 10, 0}}, true)}),
         -1, 32},
    };
    for (const Caz& c : cazuri) {
        SCOPED_TRACE(c.nume);
        double L = 0;
        EXPECT_EQ(reconstruieste(c.s, c.d, &L), 2);
        EXPECT_NEAR(L, c.lungime, 1e-6);
    }
}

// Where a text vertex keys a rounding arc it is rounded to 6 decimals, so a
// junction beside one may lie a little off the exact circle, and a very short
// arc through it takes its centre from its chord and bulge some way apart; its
// points still lie on the exact offset.
TEST(InelExact, Textul) {
    const Sursa s = text();
    for (double d : {0.5, 1.5}) {
        SCOPED_TRACE(d);
        const trasee::Arie o = trasee::umfla(s.arie, d);
        const auto toate = trasee::inele(o, true);
        // Both orientations of every ring are tried.
        EXPECT_GE(reconstruieste(s, d, nullptr, false),
                  static_cast<int>(std::ceil(0.9 * 2 * static_cast<double>(toate.size()))));
    }
}

// The outward offset of the 10 x 10 square by 1, written out: eight runs
// alternating sides and corners, so the pieces alternate 10 mm lines and
// quarter arcs.
trasee::Inel patrat_afara(int pe_sfert = 8) {
    trasee::Inel r;
    const Punct2 colturi[4] = {{10, 0}, {10, 10}, {0, 10}, {0, 0}};
    for (int c = 0; c < 4; ++c) {
        const double a0 = -PI / 2 + c * PI / 2;
        for (int k = 0; k <= pe_sfert; ++k) {
            const double a = a0 + (PI / 2) * k / pe_sfert;
            r.push_back({colturi[c].x + std::cos(a), colturi[c].y + std::sin(a)});
        }
    }
    r.push_back(r.front());
    return r;
}

TEST(InelExact, PatratulScrisDeMana) {
    const Primitive p(*trasee::segmente({{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {0, 10, 0}}, true));
    const trasee::Inel inel = patrat_afara();
    const auto r = offset_exact::inel_exact(inel, p, 1);
    ASSERT_TRUE(r);
    ASSERT_EQ(r->size(), 8u);
    // The ring begins with the corner run about (10, 0), a key change from
    // the closing edge along the bottom: the first piece is that corner's arc.
    aproape(r->front().p0, {10, -1});
    for (std::size_t i = 0; i < 8; ++i) {
        if (i % 2 == 1) {
            EXPECT_FALSE((*r)[i].centru());
            EXPECT_NEAR((*r)[i].L, 10, 1e-9);
        } else {
            EXPECT_NEAR((*r)[i].b, 0.41421356, 1e-8);
        }
    }
    // Clockwise, the arcs turn the other way.
    trasee::Inel invers(inel.rbegin(), inel.rend());
    const auto ri = offset_exact::inel_exact(invers, p, 1);
    ASSERT_TRUE(ri);
    for (const Seg& x : *ri) {
        if (x.centru()) {
            EXPECT_NEAR(x.b, -0.41421356, 1e-8);
        }
    }
    // With and without the closing point.
    trasee::Inel deschis = inel;
    deschis.pop_back();
    const auto rd = offset_exact::inel_exact(deschis, p, 1);
    ASSERT_TRUE(rd);
    ASSERT_EQ(rd->size(), r->size());
    for (std::size_t i = 0; i < r->size(); ++i) {
        EXPECT_EQ((*rd)[i].p0, (*r)[i].p0);
        EXPECT_EQ((*rd)[i].b, (*r)[i].b);
    }
    // Refusals: a wrong distance, too small or not a number, too few points.
    EXPECT_FALSE(offset_exact::inel_exact(inel, p, 1.2));
    EXPECT_FALSE(offset_exact::inel_exact(inel, p, 5e-7));
    EXPECT_FALSE(offset_exact::inel_exact(inel, p, NAN));
    EXPECT_FALSE(offset_exact::inel_exact({{11, 0}, {11, 5}, {11, 0}}, p, 1));
    EXPECT_FALSE(offset_exact::inel_exact(inel, Primitive({}), 1));

    // Inward by 1: four lines meeting at the ring's corners.
    const auto in = offset_exact::inel_exact(dreptunghi(1, 1, 9, 9), p, 1);
    ASSERT_TRUE(in);
    ASSERT_EQ(in->size(), 4u);
    for (const Seg& x : *in)
        EXPECT_NEAR(x.L, 8, 1e-12);
}

// A rebuilt chain is held against the ring it stands for: the square's
// outward offset with one fault at a time.
TEST(InelExact, LantulTinutLangaInel) {
    const Primitive p(*trasee::segmente({{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {0, 10, 0}}, true));
    trasee::Inel inel = patrat_afara();
    const auto bun = offset_exact::inel_exact(inel, p, 1);
    ASSERT_TRUE(bun);
    inel.pop_back();
    const std::vector<Seg>& b = *bun;
    auto mutat = [&](double dx) {
        std::vector<Seg> r;
        for (const Seg& s : b)
            r.emplace_back(Punct2{s.p0.x + dx, s.p0.y}, Punct2{s.p1.x + dx, s.p1.y}, s.b);
        return r;
    };
    std::vector<Seg> invers;
    for (auto it = b.rbegin(); it != b.rend(); ++it)
        invers.push_back(it->invers());
    // The first corner's quarter the long way round: a three-quarter turn.
    std::vector<Seg> lung = b;
    lung[0] = Seg(b[0].p0, b[0].p1, std::tan((PI / 2 - 2 * PI) / 4));
    // The corner split 0.0005 mm from its start, as an arc and as a line.
    const double t = 0.0005 / b[0].L;
    std::vector<Seg> scurt{b[0].bucata(0, t), b[0].bucata(t, 1)};
    scurt.insert(scurt.end(), b.begin() + 1, b.end());
    std::vector<Seg> linie_scurta = scurt;
    linie_scurta[0] = Seg(scurt[0].p0, scurt[0].p1);
    std::vector<Seg> zero = b;
    zero.insert(zero.begin() + 1, Seg(b[0].p1, b[0].p1));
    struct Caz {
        const char* nume;
        std::vector<Seg> lant;
        bool bun;
    };
    for (const Caz& c : std::vector<Caz>{{"as rebuilt", b, true},
                                         {"moved 0.04", mutat(0.04), true},
                                         {"moved 0.06", mutat(0.06), false},
                                         {"the other way round", invers, false},
                                         {"an arc the long way", lung, false},
                                         {"an arc 0.0005 long", scurt, false},
                                         {"a line 0.0005 long", linie_scurta, true},
                                         {"a piece of no length", zero, false},
                                         {"nothing", {}, false}})
        EXPECT_EQ(offset_exact::_potrivit(c.lant, inel), c.bun) << c.nume;
    // Beyond 1e9 mm the grid's cell numbers would not fit: refused.
    trasee::Inel departe = inel;
    for (Punct2& q : departe)
        q.x += 1e10;
    EXPECT_FALSE(offset_exact::_potrivit(mutat(1e10), departe));
}

TEST(InelExact, OCheieSingura) {
    // Both ends of a 4e-7 mm segment round to (0, 0): every edge of a circle
    // about it keys to that one vertex, and it comes back as two half circles
    // of radius d turning with the ring.
    const Primitive varf({Seg({0, 0}, {4e-7, 0})});
    const auto r = offset_exact::inel_exact(cerc_poligon(0, 0, 2, 120), varf, 2);
    ASSERT_TRUE(r);
    ASSERT_EQ(r->size(), 2u);
    for (const Seg& x : *r) {
        EXPECT_NEAR(x._c->r, 2, 1e-12);
        EXPECT_NEAR(x.b, 1, 1e-12);
    }
    aproape(r->front().p0, {2, 0});
    EXPECT_EQ(r->front().p1, r->back().p0);
    // All edges on the offset of one straight segment: refused.
    const Primitive linie({Seg({-100, 0}, {100, 0})});
    EXPECT_FALSE(offset_exact::inel_exact({{-5, 1}, {0, 1}, {5, 1}, {-5, 1}}, linie, 1));
}

// The inward offset, by 1, of a plate whose bottom side bends up by 2 degrees
// at x = 50. There the two offset lines meet at a shallow angle: moving the
// ring's vertex along the first of them moves it away from the junction
// without bending either run. A vertex in the middle of the bottom run, moved
// down by 2 x abatere, puts its edges' midpoints `abatere` off the line.
trasee::Inel placa(double deplasare, double abatere) {
    const double t = std::tan(2 * PI / 180), c2 = std::cos(2 * PI / 180);
    auto pe_indoit = [&](double x) { return t * (x - 50) + 1 / c2; };
    const double xb = 50 + (1 - 1 / c2) / t;
    return {
        {1, 1}, {25, 1 - 2 * abatere}, {xb - deplasare, 1}, {99, pe_indoit(99)}, {99, 29}, {1, 29},
        {1, 1}};
}

TEST(InelExact, ToleranteDeSirSiJonctiune) {
    const double t = std::tan(2 * PI / 180);
    const Primitive p(*trasee::segmente(
        {{0, 0, 0}, {50, 0, 0}, {100, 50 * t, 0}, {100, 30, 0}, {0, 30, 0}}, true));
    struct Caz {
        const char* nume;
        double deplasare, abatere;
        bool bun;
    };
    for (const Caz& c : std::vector<Caz>{{"exact", 0, 0, true},
                                         {"mijloc 0.004", 0, 0.004, true},
                                         {"mijloc 0.006", 0, 0.006, false},
                                         {"jonctiune 0.04", 0.04, 0, true},
                                         {"jonctiune 0.06", 0.06, 0, false}})
        EXPECT_EQ(offset_exact::inel_exact(placa(c.deplasare, c.abatere), p, 1).has_value(), c.bun)
            << c.nume;
}

} // namespace

// The buffer's simplification of its input can tilt a whole side of a ring by
// up to 1% of the distance. Refused as it is; with that much allowed the ring
// is rebuilt, and its side lies on the offset itself, not through the tilt.
TEST(InelExact, LaturaInclinataDeTampon) {
    const Primitive p(
        *trasee::segmente({{0, 0, 0}, {100, 0, 0}, {100, 100, 0}, {0, 100, 0}}, true));
    const std::vector<Punct2> inel{{4, 4}, {96, 4}, {96, 95.97}, {4, 96}, {4, 4}};
    EXPECT_FALSE(offset_exact::inel_exact(inel, p, 4));
    const auto r = offset_exact::inel_exact(inel, p, 4, 0.044);
    ASSERT_TRUE(r);
    ASSERT_EQ(r->size(), 4u);
    for (const Seg& s : *r) {
        EXPECT_FALSE(s.centru());
        for (const Punct2 q : {s.p0, s.p1}) {
            EXPECT_NEAR(std::min({q.x, q.y, 100 - q.x, 100 - q.y}), 4, 1e-12);
            EXPECT_NEAR(std::fabs(q.x - 50), 46, 1e-12);
            EXPECT_NEAR(std::fabs(q.y - 50), 46, 1e-12);
        }
    }
    // A side that far off is still too far for the widened points.
    EXPECT_FALSE(offset_exact::inel_exact({{4, 4}, {96, 4}, {96, 95.9}, {4, 96}}, p, 4, 0.044));
    // The line of a run keeps the source's direction, at the offset distance.
    EXPECT_EQ(offset_exact::_curba(p, S(2), {{50, 95.98}}, 4).a, (Punct2{50, 96}));
}
