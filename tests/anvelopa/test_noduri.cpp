// The envelope's node model: new frames, mode changes, node moves, the
// frame outline, and what it refuses.

#include "anvelopa/anvelopa.h"
#include "geometrie/geometrie.h"

#include <cmath>
#include <functional>
#include <gtest/gtest.h>

using namespace anvelopa;

namespace {

// Checks the frame's nodes as plain vectors: corners at the even indices 0 to 6, side middles at
// the odd ones, and in free mode sixteen handles from index 8 on. Tests build a frame on this box,
// change its mode or move a node, and compare the result node by node or by sampling the sides
// with `punct_latura`. The last two tests fix the refusals: `EroareCheie` for a mode, index or
// node count that does not fit, `EroarePrea` for too many points.
const Cutie CUTIE{0, 0, 100, 50};

// A tolerance of 0 asks for exactly equal coordinates.
void aproape(Punct2 p, Punct2 q, double tol = 1e-9) {
    EXPECT_NEAR(p.x, q.x, tol);
    EXPECT_NEAR(p.y, q.y, tol);
}

void aceleasi(const Noduri& a, const Noduri& b, double tol = 1e-9) {
    // Stops only this helper, before it could read past the shorter vector; the calling test goes
    // on.
    ASSERT_EQ(a.size(), b.size());
    for (size_t i = 0; i < a.size(); ++i) {
        SCOPED_TRACE(i);
        aproape(a[i], b[i], tol);
    }
}

// An arc frame with every side bulged its own way.
Noduri umflat() {
    Noduri n = noduri_initiale(CUTIE, "arc");
    n[1] = {40, -12};
    n[3] = {115, 30};
    n[5] = {55, 61};
    n[7] = {-8, 20};
    return n;
}

} // namespace

TEST(NoduriAnvelopa, CadreNoiPeCutie) {
    const Noduri drept = {{0, 0}, {50, 0}, {100, 0}, {100, 25}, {100, 50}, {50, 50}, {0, 50}, {0, 25}};
    aceleasi(noduri_initiale(CUTIE), drept);
    aceleasi(noduri_initiale(CUTIE, "drept"), drept);
    // The node sits at a quarter of its side, and the sides do not run round the frame: top and
    // left also start at their left or bottom end, hence (25, 50) and (0, 12.5).
    Noduri dublu = drept;
    dublu[1] = {25, 0};
    dublu[3] = {100, 12.5};
    dublu[5] = {25, 50};
    dublu[7] = {0, 12.5};
    aceleasi(noduri_initiale(CUTIE, "dublu"), dublu);

    const Noduri liber = noduri_initiale(CUTIE, "liber");
    // Handles lie at 1, 2, 4 and 5 sixths of a side; the third sixth is the middle node itself.
    const double a = 100.0 / 6, b = 50.0 / 6;
    Noduri asteptat = drept;
    for (const Punct2 p : {Punct2{a, 0}, {2 * a, 0}, {4 * a, 0}, {5 * a, 0},          // bottom
                           Punct2{100, b}, {100, 2 * b}, {100, 4 * b}, {100, 5 * b},  // right
                           Punct2{a, 50}, {2 * a, 50}, {4 * a, 50}, {5 * a, 50},      // top
                           Punct2{0, b}, {0, 2 * b}, {0, 4 * b}, {0, 5 * b}})         // left
        asteptat.push_back(p);
    aceleasi(liber, asteptat);
}

TEST(NoduriAnvelopa, ManereleSiNodurileLor) {
    // Entry 0 is handle 8, four handles to a side. The top is stored left to right, so handle 16
    // belongs to corner 6 and handle 19 to corner 4.
    const int proprietar[16] = {0, 1, 1, 2, 2, 3, 3, 4, 6, 5, 5, 4, 0, 7, 7, 6};
    for (int i = 8; i < 24; ++i)
        EXPECT_EQ(nod_maner(i), proprietar[i - 8]) << i;
    // The inverse of the table above: a corner has one handle on each of its two sides (0 has 8
    // and 20), a middle node has both on its own side (1 has 9 and 10).
    const std::array<int, 2> manere[8] = {{8, 20},  {9, 10},  {11, 12}, {13, 14},
                                          {15, 19}, {17, 18}, {16, 23}, {21, 22}};
    for (int n = 0; n < 8; ++n)
        EXPECT_EQ(manere_nod(n), manere[n]) << n;
}

TEST(NoduriAnvelopa, SchimbareaModuluiPastreazaConturul) {
    // Arc to free: a single arc is quadratic, so the fitted cubics are exact.
    const Noduri arc = umflat();
    const Noduri liber = schimba_mod(arc, "arc", "liber");
    ASSERT_EQ(liber.size(), 24u);
    for (const Latura& l : LATURI)
        for (int k = 0; k <= 40; ++k)
            aproape(punct_latura("liber", liber, l, k / 40.0), punct_latura("arc", arc, l, k / 40.0),
                    1e-9);
    // Free to free refits the same curves.
    aceleasi(schimba_mod(liber, "liber", "liber"), liber, 1e-9);

    // Double arc to free: exact at the sixths only.
    Noduri dublu = noduri_initiale(CUTIE, "dublu");
    dublu[1] = {25, -9};
    dublu[3] = {108, 12.5};
    const Noduri din_dublu = schimba_mod(dublu, "dublu", "liber");
    double abatere = 0;
    for (const Latura& l : LATURI) {
        for (int k = 0; k <= 6; ++k)
            aproape(punct_latura("liber", din_dublu, l, k / 6.0),
                    punct_latura("dublu", dublu, l, k / 6.0), 1e-9);
        const Punct2 p = punct_latura("liber", din_dublu, l, 0.1);
        const Punct2 q = punct_latura("dublu", dublu, l, 0.1);
        // The largest over the sides, because top and left are still straight here and deviate by
        // nothing.
        abatere = std::max(abatere, std::hypot(p.x - q.x, p.y - q.y));
    }
    EXPECT_GT(abatere, 1e-6) << "between the sixths the sine is only approximated";

    // Arc to double and back keeps the middle nodes.
    aceleasi(schimba_mod(schimba_mod(arc, "arc", "dublu"), "dublu", "arc"), arc, 1e-12);
    // Straight drops the bulge for good: back in arc the sides are chords.
    aceleasi(schimba_mod(schimba_mod(arc, "arc", "drept"), "drept", "arc"), _cu_mijloace(arc));

    // Free to arc keeps the middle nodes; free to double takes the free side at 0.25.
    Noduri f = liber;
    // Handle 10 bends only the second half of the bottom side. Arc mode has no place for it, so
    // the result is just the first eight nodes.
    f[10] = {70, -20};
    aceleasi(schimba_mod(f, "liber", "arc"), Noduri(f.begin(), f.begin() + 8));
    const Noduri d = schimba_mod(f, "liber", "dublu");
    ASSERT_EQ(d.size(), 8u);
    for (const Latura& l : LATURI)
        aproape(d[static_cast<size_t>(l[1])], punct_latura("liber", f, l, 0.25), 1e-12);
    aceleasi(schimba_mod(f, "liber", "drept"), _cu_mijloace(Noduri(f.begin(), f.begin() + 8)));
}

TEST(NoduriAnvelopa, MutareaNodurilor) {
    // `la` is the absolute target, while `mutate` holds relative moves: corner 2 sent to (108, 4)
    // has moved by (8, 4).
    struct Caz {
        const char* mod;
        int i;
        Punct2 la;
        // The points that move, with their moves; every other stays.
        std::vector<std::pair<int, Punct2>> mutate;
    };
    // A corner takes the middle nodes of its two sides along in proportion to their place on the
    // side, which keeps the bulges. In arc mode that is half of (8, 4), so (4, 2). In double arc
    // the node lies at a quarter: it gets three quarters, (6, 3), when the side starts at the
    // moved corner and one quarter, (2, 1), when it ends there. In free mode a node instead
    // carries its own handles by the full move.
    const Caz cazuri[] = {
        {"arc", 0, {8, 4}, {{0, {8, 4}}, {1, {4, 2}}, {7, {4, 2}}}},
        {"drept", 0, {8, 4}, {{0, {8, 4}}, {1, {4, 2}}, {7, {4, 2}}}},
        {"dublu", 0, {8, 4}, {{0, {8, 4}}, {1, {6, 3}}, {7, {6, 3}}}},
        {"dublu", 2, {108, 4}, {{2, {8, 4}}, {1, {2, 1}}, {3, {6, 3}}}},
        {"dublu", 4, {108, 54}, {{4, {8, 4}}, {3, {2, 1}}, {5, {2, 1}}}},
        {"dublu", 6, {8, 54}, {{6, {8, 4}}, {5, {6, 3}}, {7, {2, 1}}}},
        {"arc", 5, {50, 70}, {{5, {0, 20}}}},
        {"dublu", 3, {90, 12.5}, {{3, {-10, 0}}}},
        {"liber", 0, {5, 5}, {{0, {5, 5}}, {8, {5, 5}}, {20, {5, 5}}}},
        {"liber", 1, {50, -10}, {{1, {0, -10}}, {9, {0, -10}}, {10, {0, -10}}}},
        {"liber", 8, {10, 10}, {{8, {10 - 100.0 / 6, 10}}}},
    };
    for (const Caz& c : cazuri) {
        SCOPED_TRACE(std::string(c.mod) + " " + std::to_string(c.i));
        const Noduri n = noduri_initiale(CUTIE, c.mod);
        const Noduri copie = n;
        const Noduri r = muta_nod(c.mod, n, c.i, c.la.x, c.la.y);
        EXPECT_EQ(n, copie);
        Noduri asteptat = n;
        for (const auto& [k, d] : c.mutate)
            asteptat[static_cast<size_t>(k)] = {n[static_cast<size_t>(k)].x + d.x,
                                                n[static_cast<size_t>(k)].y + d.y};
        aceleasi(r, asteptat, 1e-12);
    }
}

TEST(NoduriAnvelopa, ManerulUnuiNodDeMijlocRamaneNeted) {
    const Noduri n = noduri_initiale(CUTIE, "liber");
    const Noduri r = muta_nod("liber", n, 10, 60, 10);
    aproape(r[10], {60, 10}, 0);
    // The opposite handle turns to stay in line through node (50, 0) but keeps its own length of
    // 100/6. The dragged one points along (1, 1), so this one lies 16.667 x 0.7071 = 11.785 back
    // on both axes.
    aproape(r[9], {38.215, -11.785}, 1e-3);
    EXPECT_NEAR(std::hypot(r[9].x - 50, r[9].y), 100.0 / 6, 1e-9);
    for (size_t i = 0; i < 24; ++i)
        if (i != 9 && i != 10) {
            EXPECT_EQ(r[i], n[i]) << i;
        }
    // Dropped onto its node it has no direction: the other handle stays.
    const Noduri pe_nod = muta_nod("liber", n, 10, 50, 0);
    EXPECT_EQ(pe_nod[9], n[9]);
    // muta_colt hands a free frame to muta_nod.
    EXPECT_EQ(muta_colt("liber", n, 0, 5, 5), muta_nod("liber", n, 0, 5, 5));
}

TEST(NoduriAnvelopa, ConturulCadrului) {
    const Noduri n = umflat();
    const std::vector<Punct2> c = contur("arc", n);
    // Four sides of 400 steps plus the repeated first point. Corners therefore fall at multiples
    // of 400 and the arc's middle nodes halfway between, such as node 1 at 200.
    ASSERT_EQ(c.size(), 1601u);
    EXPECT_EQ(c.front(), n[0]);
    EXPECT_EQ(c.back(), n[0]);
    aproape(c[400], n[2], 0);
    aproape(c[800], n[4], 0);
    aproape(c[1200], n[6], 0);
    aproape(c[200], n[1], 1e-12);
    aproape(c[1000], n[5], 1e-12);
    const std::vector<Punct2> l = latura_puncte("arc", n, JOS, 4);
    ASSERT_EQ(l.size(), 5u);
    for (int k = 0; k <= 4; ++k)
        aproape(l[static_cast<size_t>(k)], punct_latura("arc", n, JOS, k / 4.0), 0);
}

TEST(NoduriAnvelopa, IntrariInAfaraContractului) {
    const Noduri opt = noduri_initiale(CUTIE);
    const Noduri liber = noduri_initiale(CUTIE, "liber");
    // The lambdas delay each call until `EXPECT_THROW` runs it. The indices tried sit just outside
    // the valid ranges (handles are 8 to 23), and node 3 is a middle node, so `muta_colt` refuses
    // it. `deformeaza` must check the frame even when there is no ring to deform.
    const std::vector<std::function<void()>> refuzate = {
        [&] { noduri_initiale(CUTIE, "oval"); },
        [&] { schimba_mod(opt, "arc", "oval"); },
        [&] { schimba_mod(opt, "liber", "arc"); },
        [&] { muta_nod("arc", opt, 8, 0, 0); },
        [&] { muta_nod("liber", liber, 24, 0, 0); },
        [&] { muta_nod("liber", liber, -1, 0, 0); },
        [&] { muta_colt("arc", opt, 3, 0, 0); },
        [&] { nod_maner(7); },
        [&] { nod_maner(24); },
        [&] { manere_nod(8); },
        [&] { punct_latura("arc", opt, Latura{0, 1, 4}, 0.5); },
        [&] { mapeaza("liber", opt, CUTIE, 1, 1); },
        [&] { contur("dublu", liber); },
        [&] { latura_puncte("arc", opt, JOS, 0); },
        [&] { deformeaza({}, "arc", liber, CUTIE); },
        [&] { _cu_mijloace({{0, 0}}); },
    };
    // The printed number is the position in the list, counted from 0: 6 means the `muta_colt`
    // call.
    for (size_t k = 0; k < refuzate.size(); ++k)
        EXPECT_THROW(refuzate[k](), geometrie::EroareCheie) << k;
}

TEST(NoduriAnvelopa, DeformareaRefuzaPreaMultePuncte) {
    // A shape ten thousand times the box: 12 million points at 1/300 of the box.
    const Cutie mica{0, 0, 10, 10};
    const std::vector<Inel> mare = {{{{0, 0}, {1e5, 0}, {1e5, 1e5}, {0, 1e5}}, true}};
    EXPECT_THROW(deformeaza(mare, "arc", noduri_initiale(mica), mica), EroarePrea);
    // An infinite segment has no finite point count and must end in the same refusal.
    const std::vector<Inel> infinit = {{{{0, 0}, {INFINITY, 0}}, false}};
    EXPECT_THROW(deformeaza(infinit, "arc", noduri_initiale(mica), mica), EroarePrea);
    // The same shape on its own box is fine.
    const Cutie potrivita{0, 0, 1e5, 1e5};
    // The step grows with the box: 1e5 / 300 is about 333, so the outline of 4e5 needs only some
    // 1200 points.
    EXPECT_EQ(deformeaza(mare, "arc", noduri_initiale(potrivita), potrivita).size(), 1u);
}
