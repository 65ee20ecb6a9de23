#include "anvelopa/anvelopa.h"

#include <cmath>
#include <gtest/gtest.h>

using namespace anvelopa;

namespace {

const Cutie CUTIE{0, 0, 100, 50};

// A new frame on the box, its middle nodes at the mode's node fraction and,
// free, its handles at the sixths of every side.
Noduri cadru(const QString& mod, const Cutie& c = CUTIE) {
    const auto [st, jos, dr, sus] = c;
    Noduri n(static_cast<size_t>(numar_noduri(mod)));
    n[0] = {st, jos};
    n[2] = {dr, jos};
    n[4] = {dr, sus};
    n[6] = {st, sus};
    const double f = _t_nod(mod);
    for (size_t k = 0; k < LATURI.size(); ++k) {
        const Latura& l = LATURI[k];
        const Punct2 a = n[static_cast<size_t>(l[0])], b = n[static_cast<size_t>(l[2])];
        auto pe = [&](double t) { return Punct2{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t}; };
        n[static_cast<size_t>(l[1])] = pe(f);
        if (mod == "liber")
            for (int i = 0; i < 4; ++i)
                n[8 + 4 * k + static_cast<size_t>(i)] = pe((i + 1) / 6.0 + (i >= 2 ? 1 / 6.0 : 0));
    }
    return n;
}

void aproape(Punct2 p, Punct2 q, double tol = 1e-9) {
    EXPECT_NEAR(p.x, q.x, tol);
    EXPECT_NEAR(p.y, q.y, tol);
}

// A side along the bottom with the corners (0, 0) and (10, 0).
Noduri jos(const QString& mod, Punct2 mijloc) {
    Noduri n = cadru(mod, {0, 0, 10, 10});
    n[1] = mijloc;
    return n;
}

} // namespace

TEST(Anvelopa, ModurileInOrdine) {
    const std::vector<QString> chei = MODURI().chei();
    EXPECT_EQ(chei, (std::vector<QString>{"drept", "arc", "dublu", "liber"}));
    for (const QString& m : chei)
        EXPECT_EQ(numar_noduri(m), m == "liber" ? 24 : 8);
    EXPECT_EQ(_t_nod("dublu"), 0.25);
    EXPECT_EQ(_t_nod("arc"), 0.5);
    EXPECT_EQ(_t_nod("zz"), 0.5);
}

TEST(Anvelopa, CadrulNedeformatEsteIdentitatea) {
    for (const QString& m : MODURI().chei()) {
        SCOPED_TRACE(m.toStdString());
        const Noduri n = cadru(m);
        // Inside, on the edges and outside the box.
        for (const Punct2 p : {Punct2{0, 0}, Punct2{100, 50}, Punct2{37.5, 12.25}, Punct2{100, 0},
                               Punct2{50, 50}, Punct2{-20, 80}, Punct2{130, -7}})
            aproape(mapeaza(m, n, CUTIE, p.x, p.y), p);
    }
}

TEST(Anvelopa, PuncteDeLatura) {
    struct Caz {
        QString mod;
        Punct2 mijloc;
        double t;
        Punct2 punct;
    };
    const Caz cazuri[] = {
        {"arc", {5, 2}, 0.5, {5, 2}},
        {"arc", {5, 2}, 0.25, {2.5, 1.5}},
        {"arc", {5, 2}, 0.0, {0, 0}},
        {"arc", {5, 2}, 1.0, {10, 0}},
        // Moved along the chord: the displacement is not projected.
        {"arc", {7, 0}, 0.5, {7, 0}},
        {"arc", {7, 0}, 0.25, {4, 0}},
        {"dublu", {2.5, 1}, 0.25, {2.5, 1}},
        {"dublu", {2.5, 1}, 0.5, {5, 0}},
        {"dublu", {2.5, 1}, 0.75, {7.5, -1}},
        {"drept", {5, 9}, 0.3, {3, 0}},
        // Not clamped: the profile goes on past the corners.
        {"arc", {5, 2}, -0.5, {-5, -6}},
    };
    for (const Caz& c : cazuri) {
        SCOPED_TRACE(c.mod.toStdString() + " " + std::to_string(c.t));
        aproape(punct_latura(c.mod, jos(c.mod, c.mijloc), JOS, c.t), c.punct, 1e-12);
    }
    // Free: two Bezier pieces through the middle node.
    Noduri n = cadru("liber");
    n[1] = {40, -5};
    n[9] = {35, -8};
    aproape(punct_latura("liber", n, JOS, 0.5), {40, -5}, 0);
    aproape(punct_latura("liber", n, JOS, 0), {0, 0}, 0);
    aproape(punct_latura("liber", n, JOS, 1), {100, 0}, 0);
    aproape(punct_latura("liber", n, DREAPTA, 0.5), {100, 25}, 1e-12);
    // The right side's handles, not the bottom's.
    n[13] = {120, 10};
    EXPECT_GT(punct_latura("liber", n, DREAPTA, 0.2).x, 100);
    aproape(_bezier({0, 0}, {0, 1}, {1, 1}, {1, 0}, 0.5), {0.5, 0.75}, 1e-15);
}

TEST(Anvelopa, DeplasareaSiInversa) {
    for (const QString& m : {QString("arc"), QString("dublu"), QString("drept")}) {
        const Punct2 a{1, 2}, b{11, 6};
        const Punct2 d = deplasare(m, a, b, {4, 9});
        aproape(pozitie_nod_mijloc(m, a, b, d), {4, 9}, 1e-12);
    }
    aproape(deplasare("dublu", {0, 0}, {8, 0}, {2, 3}), {0, 3}, 0);
    aproape(deplasare("arc", {0, 0}, {8, 0}, {2, 3}), {-2, 3}, 0);
    EXPECT_NEAR(_forma("dublu", 0.75), -1, 1e-15);
    EXPECT_EQ(_forma("arc", 0.5), 1);
    EXPECT_EQ(_forma("liber", 0.5), 0);
}

TEST(Anvelopa, MapareaPeCadruDeformat) {
    // The box's edges land on the side curves and its corners on the frame's.
    Noduri n = cadru("arc");
    n[1] = {50, -10};
    n[4] = {110, 60};
    n[3] = {105, 27.5};
    n[5] = {55, 55};
    aproape(mapeaza("arc", n, CUTIE, 50, 0), {50, -10});
    aproape(mapeaza("arc", n, CUTIE, 25, 0), punct_latura("arc", n, JOS, 0.25));
    aproape(mapeaza("arc", n, CUTIE, 100, 25), punct_latura("arc", n, DREAPTA, 0.5));
    aproape(mapeaza("arc", n, CUTIE, 100, 50), {110, 60});
    aproape(mapeaza("arc", n, CUTIE, 30, 50), punct_latura("arc", n, SUS, 0.3));
    // A box of zero width divides by 1: u = x - st.
    const Cutie plata{10, 0, 10, 50};
    Noduri p = cadru("drept", plata);
    p[2] = {20, 0};
    p[4] = {20, 50};
    aproape(mapeaza("drept", p, plata, 10.5, 25), {15, 25});
}

TEST(Anvelopa, Densificare) {
    using P = std::vector<Punct2>;
    const P ab{{0, 0}, {1, 0}};
    EXPECT_EQ(_densifica(ab, false, 0.3), (P{{0, 0}, {0.25, 0}, {0.5, 0}, {0.75, 0}, {1, 0}}));
    EXPECT_EQ(_densifica(ab, true, 0.3),
              (P{{0, 0}, {0.25, 0}, {0.5, 0}, {0.75, 0}, {1, 0}, {0.75, 0}, {0.5, 0}, {0.25, 0}}));
    EXPECT_EQ(_densifica({{2, 3}}, true, 0.3), (P{{2, 3}}));
    EXPECT_EQ(_densifica({}, false, 0.3), P{});
    // A segment of length 0 gives its start once.
    EXPECT_EQ(_densifica({{0, 0}, {0, 0}, {0, 1}}, false, 2), (P{{0, 0}, {0, 0}, {0, 1}}));
    EXPECT_EQ(_densifica({{0, 0}, {0, 2}}, false, 2), (P{{0, 0}, {0, 2}}));
}

TEST(Anvelopa, DeformareaPasulSiSimplificarea) {
    const Cutie c{0, 0, 300, 100};
    // A bottom side bent so sharply that a middle point never lies within
    // the simplification tolerance of its chord: the step shows as points.
    Noduri n = cadru("arc", c);
    n[1] = {150, -3000};
    auto puncte = [&](double lungime) {
        const Inel in{{{149, 0}, {149 + lungime, 0}}, false};
        return deformeaza({in}, "arc", n, c).front().puncte.size();
    };
    EXPECT_EQ(puncte(1.0), 2u) << "one step of 1 mm: neither cut nor simplified";
    EXPECT_EQ(puncte(1.0001), 3u);

    // On the plain frame straight runs simplify to their corners; a closed
    // result drops its closing repeat, an open one keeps both ends, and every
    // ring keeps its flag and its place.
    const Noduri drept = cadru("drept", c);
    const std::vector<Inel> inele = {
        {{{10, 10}, {50, 10}, {50, 40}, {10, 40}}, true},
        {{{0, 0}, {200, 0}}, false},
        {{{5, 5}}, true},
        {{{60, 60}, {60.5, 60}}, false},
    };
    const std::vector<Inel> r = deformeaza(inele, "drept", drept, c);
    ASSERT_EQ(r.size(), 4u);
    EXPECT_EQ(r[0].puncte.size(), 4u);
    EXPECT_TRUE(r[0].inchis);
    aproape(r[0].puncte.front(), {10, 10});
    EXPECT_EQ(r[1].puncte.size(), 2u);
    aproape(r[1].puncte.back(), {200, 0});
    EXPECT_FALSE(r[1].inchis);
    for (size_t i : {2u, 3u}) {
        ASSERT_EQ(r[i].puncte.size(), inele[i].puncte.size());
        EXPECT_EQ(r[i].inchis, inele[i].inchis);
        for (size_t k = 0; k < r[i].puncte.size(); ++k)
            aproape(r[i].puncte[k], inele[i].puncte[k]);
    }
    // A ring that the simplification collapses comes back short, flag kept.
    const std::vector<Inel> turtit =
        deformeaza({{{{0, 0}, {50, 0.001}, {100, 0}}, true}}, "drept", drept, c);
    ASSERT_EQ(turtit.size(), 1u);
    EXPECT_TRUE(turtit[0].inchis);
    EXPECT_LT(turtit[0].puncte.size(), 3u);
}

TEST(Anvelopa, ArgumenteleNuSeSchimba) {
    Noduri n = cadru("liber");
    n[1] = {40, -5};
    const Noduri copie = n;
    const std::vector<Inel> inele = {{{{10, 10}, {90, 10}, {90, 40}}, true}};
    const std::vector<Inel> r = deformeaza(inele, "liber", n, CUTIE);
    EXPECT_EQ(n, copie);
    ASSERT_EQ(r.size(), 1u);
    // The bottom bulges down, so the ring's bottom edge does too.
    double jos_min = 1e9;
    for (const Punct2& p : r[0].puncte)
        jos_min = std::min(jos_min, p.y);
    EXPECT_LT(jos_min, 10);
}
