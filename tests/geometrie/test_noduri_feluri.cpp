#include "geometrie/noduri.h"

#include <cmath>
#include <gtest/gtest.h>

using noduri::Varf;
using noduri::Varfuri;

namespace {

constexpr double SFERT = 0.41421356237309503;

PunctText P(std::initializer_list<const char*> items) {
    PunctText p;
    for (const char* s : items)
        p.append(QString::fromUtf8(s));
    return p;
}

void expect_punct(const std::optional<Punct2>& p, Punct2 q, double tol = 1e-12) {
    ASSERT_TRUE(p.has_value());
    EXPECT_NEAR(p->x, q.x, tol);
    EXPECT_NEAR(p->y, q.y, tol);
}

TEST(NoduriBulge, Prin) {
    struct Caz {
        Punct2 a, m, b;
        double bulge;
    };
    const Caz cazuri[] = {
        {{1, 0}, {0, 1}, {-1, 0}, 1},
        {{1, 0}, {0, -1}, {-1, 0}, -1},
        {{1, 0}, {0, 1}, {0, -1}, 2.414213562373095},
        {{0, 0}, {5, 0}, {10, 0}, 0},          // collinear
        {{0, 0}, {15, 0}, {10, 0}, 0},         // beyond an end
        {{0, 0}, {1e-13, 0}, {10, 5}, 0},      // m on a
        {{0, 0}, {10, 5 + 1e-13}, {10, 5}, 0}, // m on b
        {{3, 3}, {5, 7}, {3, 3}, 0},           // a equal to b
    };
    for (const Caz& c : cazuri)
        EXPECT_NEAR(noduri::bulge_prin(c.a, c.m, c.b), c.bulge, 1e-15) << c.m.x << "," << c.m.y;
}

TEST(NoduriBulge, DinSageataSiMijloc) {
    EXPECT_EQ(noduri::bulge_din_sageata({1, 0}, {0, 1}, {-1, 0}), 1.0);
    EXPECT_DOUBLE_EQ(noduri::bulge_din_sageata({0, 0}, {3, 2}, {10, 0}), -0.4);
    EXPECT_EQ(noduri::bulge_din_sageata({0, 0}, {30, 0}, {10, 0}), 0.0);
    EXPECT_EQ(noduri::bulge_din_sageata({2, 2}, {30, 7}, {2, 2}), 0.0);

    EXPECT_EQ(noduri::mijloc_arc({1, 0}, {-1, 0}, 1), (Punct2{0, 1}));
    EXPECT_EQ(noduri::mijloc_arc({1, 0}, {-1, 0}, -1), (Punct2{0, -1}));
    EXPECT_EQ(noduri::mijloc_arc({1, 0}, {-1, 0}, 0), (Punct2{0, 0}));
    const Punct2 m = noduri::mijloc_arc({0, 0}, {10, 0}, SFERT);
    EXPECT_DOUBLE_EQ(m.x, 5);
    EXPECT_DOUBLE_EQ(m.y, -2.071067811865475);
    EXPECT_NEAR(noduri::bulge_prin({0, 0}, m, {10, 0}), SFERT, 1e-15);
    // The dragged middle of any arc gives its bulge back.
    for (double b : {-5.0, -1.0, -0.2, 0.3, 1.0, 3.0}) {
        const Punct2 mm = noduri::mijloc_arc({1, 2}, {4, -6}, b);
        EXPECT_NEAR(noduri::bulge_din_sageata({1, 2}, mm, {4, -6}), b, 1e-12);
        EXPECT_NEAR(noduri::bulge_prin({1, 2}, mm, {4, -6}), b, 1e-9 * std::max(1.0, b * b));
    }
}

Varfuri patrat() {
    return {Varf{0, 0}, Varf{1, 0}, Varf{1, 1}, Varf{0, 1}};
}

TEST(NoduriSens, Orientare) {
    Varfuri p = patrat();
    EXPECT_EQ(noduri::_sens(p), 1);
    std::reverse(p.begin(), p.end());
    EXPECT_EQ(noduri::_sens(p), -1);
    EXPECT_EQ(noduri::_sens({}), 1);
    EXPECT_EQ(noduri::_sens({Varf{2, 2}, Varf{2, 2}}), 1);
}

TEST(NoduriSegment, DreptInArc) {
    struct Caz {
        Varfuri v;
        bool inchisa;
        double bulge;
    };
    Varfuri invers = patrat();
    std::reverse(invers.begin(), invers.end());
    const Caz cazuri[] = {{patrat(), false, SFERT},
                          {patrat(), true, SFERT},
                          {invers, true, -SFERT},
                          {invers, false, SFERT}};
    for (Caz c : cazuri) {
        EXPECT_EQ(noduri::seteaza_segment(c.v, {0}, "arc", c.inchisa), 1);
        EXPECT_EQ(c.v[0].bulge, c.bulge);
        EXPECT_EQ(c.v[0].seg(), "arc");
    }
}

TEST(NoduriSegment, NimicDeSchimbat) {
    Varfuri v = patrat();
    v[1].bulge = 0.5;
    const Varfuri inainte = v;
    // The last vertex of an open list starts no segment.
    EXPECT_EQ(noduri::seteaza_segment(v, {3}, "arc", false), 0);
    EXPECT_EQ(noduri::seteaza_segment(v, {0, 2}, "drept", false), 0);
    EXPECT_EQ(noduri::seteaza_segment(v, {1}, "arc", false), 0);
    for (size_t k = 0; k < v.size(); ++k)
        EXPECT_EQ(v[k].bulge, inainte[k].bulge);
    // The closing segment exists on a closed list.
    EXPECT_EQ(noduri::seteaza_segment(v, {3, 1}, "drept", true), 1);
    EXPECT_EQ(v[1].bulge, 0.0);
}

TEST(NoduriSegment, CubicaInArcSiInapoi) {
    Varfuri v{Varf{0, 0}, Varf{10, 0}};
    v[0].c1 = Punct2{0, 8};
    v[0].c2 = Punct2{10, 8};
    ASSERT_EQ(noduri::seteaza_segment(v, {0}, "arc", false), 1);
    EXPECT_FALSE(v[0].c1 || v[0].c2);
    // Through (0,0), the curve's middle (5, 6) and (10,0).
    EXPECT_NEAR(v[0].bulge, noduri::bulge_prin({0, 0}, {5, 6}, {10, 0}), 1e-15);
    EXPECT_LT(v[0].bulge, 0);

    // Middles on the chord: a straight-looking cubic and an S curve.
    for (auto [c1, c2] : {std::pair{Punct2{10.0 / 3, 0}, Punct2{20.0 / 3, 0}},
                          std::pair{Punct2{3, 4}, Punct2{7, -4}}}) {
        Varfuri w{Varf{0, 0}, Varf{10, 0}};
        w[0].c1 = c1;
        w[0].c2 = c2;
        noduri::seteaza_segment(w, {0}, "arc", false);
        EXPECT_EQ(w[0].bulge, SFERT);
    }

    for (const char* fel : {"arc", "bezier"}) {
        Varfuri w{Varf{0, 0, {}, 0.7}, Varf{10, 0}};
        if (QString(fel) == "bezier") noduri::seteaza_segment(w, {0}, "bezier", false);
        EXPECT_EQ(noduri::seteaza_segment(w, {0}, "drept", false), 1);
        EXPECT_EQ(w[0].bulge, 0.0);
        EXPECT_FALSE(w[0].c1 || w[0].c2);
    }

    Varfuri d{Varf{0, 0}, Varf{9, 3}};
    EXPECT_EQ(noduri::seteaza_segment(d, {0}, "bezier", false), 1);
    expect_punct(d[0].c1, {3, 1});
    expect_punct(d[0].c2, {6, 2});
}

TEST(NoduriFel, AscutitSchimbaDoarExtra) {
    Varfuri v{Varf{0, 0, P({"2", "rotunjire", "neted"}), 0.3}, Varf{5, 0}, Varf{5, 5}};
    EXPECT_EQ(noduri::seteaza_fel(v, {0, 2}, "", false), 2);
    EXPECT_EQ(v[0].extra, P({"2", "rotunjire"}));
    EXPECT_EQ(v[0].bulge, 0.3);
    EXPECT_FALSE(v[0].c1);
    EXPECT_TRUE(v[2].extra.isEmpty());
}

TEST(NoduriFel, NetedIntreDouaDrepte) {
    Varfuri v{Varf{0, 0}, Varf{6, 0}, Varf{6, 9}};
    EXPECT_EQ(noduri::seteaza_fel(v, {1}, "neted", false), 1);
    EXPECT_EQ(v[1].extra, P({"", "", "neted"}));
    EXPECT_EQ(v[1].fel(), "neted");
    // Handles at a third of each chord, then laid along the line from the
    // incoming tip (4, 0) to the outgoing tip (6, 3), each keeping its length.
    const double L = std::hypot(2.0, 3.0);
    const Punct2 u{2 / L, 3 / L};
    expect_punct(v[0].c2, {6 - 2 * u.x, 0 - 2 * u.y});
    expect_punct(v[1].c1, {6 + 3 * u.x, 0 + 3 * u.y});
    expect_punct(v[0].c1, {2, 0});
    expect_punct(v[1].c2, {6, 6});
    EXPECT_FALSE(v[2].c1); // the last vertex of an open list starts nothing

    // The first vertex of an open list: only its outgoing segment, no alignment.
    Varfuri w{Varf{0, 0}, Varf{6, 0}};
    noduri::seteaza_fel(w, {0}, "simetric", false);
    expect_punct(w[0].c1, {2, 0});
    expect_punct(w[0].c2, {4, 0});
}

TEST(NoduriFel, SimetricPeListaInchisaDeUnVarf) {
    Varfuri v{Varf{1, 1, {}, 0.5}};
    EXPECT_EQ(noduri::seteaza_fel(v, {0}, "simetric", true), 1);
    expect_punct(v[0].c1, {1, 1});
    expect_punct(v[0].c2, {1, 1});
    EXPECT_EQ(v[0].extra, P({"", "", "simetric"}));
}

TEST(NoduriAliniaza, Cazuri) {
    auto lista = [](Punct2 hi, Punct2 ho, const char* fel) {
        Varfuri v{Varf{-10, 0}, Varf{0, 0, P({"", "", fel})}, Varf{10, 0}};
        v[0].c1 = Punct2{-7, 0};
        v[0].c2 = hi;
        v[1].c1 = ho;
        v[1].c2 = Punct2{7, 0};
        return v;
    };
    // Coincident tips: nothing moves.
    Varfuri v = lista({0, 0}, {0, 0}, "neted");
    noduri::aliniaza(v, 1, false);
    expect_punct(v[0].c2, {0, 0});
    expect_punct(v[1].c1, {0, 0});

    // One handle of length zero: a smooth node keeps both where they were.
    v = lista({0, 0}, {3, 4}, "neted");
    noduri::aliniaza(v, 1, false);
    expect_punct(v[0].c2, {0, 0});
    expect_punct(v[1].c1, {3, 4}, 1e-12);
    // A symmetric one gives both half the other's length, opposite.
    v = lista({0, 0}, {3, 4}, "simetric");
    noduri::aliniaza(v, 1, false);
    expect_punct(v[0].c2, {-1.5, -2});
    expect_punct(v[1].c1, {1.5, 2});

    // A sharp node, or a straight neighbour: no change.
    v = lista({-2, 1}, {3, 4}, "");
    noduri::aliniaza(v, 1, false);
    expect_punct(v[0].c2, {-2, 1});
    v = lista({-2, 1}, {3, 4}, "neted");
    v[0].c1.reset();
    v[0].c2.reset();
    noduri::aliniaza(v, 1, false);
    expect_punct(v[1].c1, {3, 4});

    // A smooth node keeps lengths on the common tangent.
    v = lista({-4, 0}, {0, 3}, "neted");
    noduri::aliniaza(v, 1, false);
    const double L = 5;
    expect_punct(v[0].c2, {-4 * 4 / L, -4 * 3 / L});
    expect_punct(v[1].c1, {3 * 4 / L, 3 * 3 / L});
}

// a0 c1 c2 a3 c4 c5 a6 c7 c8: three cubic segments, the last closing.
PuncteText trei_cubice() {
    return {P({"0", "0", "0"}), P({"1", "0", "1000000"}),  P({"2", "1", "1000000"}),
            P({"3", "1", "0"}), P({"4", "1", "1000000"}),  P({"5", "0", "-1000000"}),
            P({"6", "0", "0"}), P({"4", "-2", "1000000"}), P({"1", "-2", "1000000"})};
}

TEST(NoduriManerOpus, Cazuri) {
    using R = std::optional<noduri::ManerOpus>;
    const PuncteText p = trei_cubice();
    struct Caz {
        bool inchisa;
        int k;
        R asteptat;
    };
    const Caz cazuri[] = {
        {true, 0, std::nullopt},
        {true, 3, std::nullopt},
        {true, 99, std::nullopt},
        {true, -1, std::nullopt},
        {true, 1, noduri::ManerOpus{0, 8}},
        {true, 2, noduri::ManerOpus{3, 4}},
        {true, 4, noduri::ManerOpus{3, 2}},
        {true, 5, noduri::ManerOpus{6, 7}},
        {true, 8, noduri::ManerOpus{0, 1}},
        {false, 1, noduri::ManerOpus{0, std::nullopt}},
        {false, 5, noduri::ManerOpus{6, std::nullopt}},
        {false, 8, std::nullopt}, // trailing controls of an open list
    };
    for (const Caz& c : cazuri)
        EXPECT_EQ(noduri::maner_opus(p, c.inchisa, c.k), c.asteptat) << c.inchisa << " " << c.k;

    // A straight neighbour has no opposite control; one control is no cubic.
    const PuncteText q{P({"0", "0", "0"}), P({"1", "1", "1000000"}), P({"2", "1", "1000000"}),
                       P({"3", "0", "0"}), P({"4", "1", "1000000"}), P({"5", "0", "0"})};
    EXPECT_EQ(noduri::maner_opus(q, false, 2), (R{noduri::ManerOpus{3, std::nullopt}}));
    EXPECT_EQ(noduri::maner_opus(q, false, 4), R{});
}

TEST(NoduriManerOpus, FormulaOriundeEsteEroare) {
    PuncteText p = trei_cubice();
    p[6][0] = "w/2";
    EXPECT_THROW(noduri::maner_opus(p, true, 1), noduri::EroareConversie);
    p = trei_cubice();
    p[7][1] = "-2,5";
    EXPECT_THROW(noduri::maner_opus(p, true, 1), noduri::EroareConversie);
}

} // namespace
