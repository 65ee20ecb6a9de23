// The rectangle packer's parts, case by case: the problem and its axes, the
// free-rectangle split, contact and location, the greedy pass, the cost key,
// the classic orders, the moves and the timed search.

#include "nesting/nest_drept.h"

#include "baza/eroare.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <set>

using namespace nest_drept;

namespace {

using Lista = std::vector<Drept>;

// The maps are filled in the order of `piese`, and the tests on chei() and on ties depend on that
// order. The area comes from the first option alone, so further options of a piece do not change
// it.
Problema problema(Colturi bin, std::vector<std::pair<int, std::vector<Optiune>>> piese,
                  Lista ocupat = {}, bool vertical = false) {
    Optiuni opt;
    Arii arie;
    for (const auto& [i, o] : piese) {
        opt.seteaza(i, o);
        // front() on an empty vector is undefined, so a piece without options gets the area 0.
        // PieceWithoutOptionsIsLeftOver builds such a piece.
        arie.seteaza(i, o.empty() ? 0.0 : o.front().w * o.front().h);
    }
    return Problema(bin, std::move(ocupat), std::move(opt), std::move(arie), vertical);
}

// A single option at angle 0 whose flag is false, so it counts as a regular orientation and not as
// an extra rotation.
std::vector<Optiune> una(double w, double h) {
    return {{w, h, 0, false}};
}

// A fake clock that gains `pas` seconds at every read.
Ceas ceas_fals(double pas) {
    // The time sits behind a shared pointer, so copies of the clock advance one common time. The
    // first read gives 0 and the second `pas`, which ties elapsed time to the number of reads and
    // not to the speed of the machine.
    auto t = std::make_shared<double>(0.0);
    return [t, pas] {
        const double r = *t;
        *t += pas;
        return r;
    };
}

// Doubles are compared exactly, without EPS, so two layouts that differ in the last bit count as
// different. Use it where the same computation is repeated, not where results are merely close.
bool egale(const Asezare& a, const Asezare& b) {
    return a.poz == b.poz && a.rest == b.rest && a.liber == b.liber && a.cost == b.cost &&
           a.s == b.s;
}

} // namespace

// --- the problem ---

TEST(Problema, FreeRectanglesOfTheEmptySheet) {
    const Colturi bin{0, 0, 100, 50};
    struct Caz {
        Lista ocupat, liber0;
    };
    // Occupied rectangles may reach outside the sheet. The last one spans -5 to 195 both ways and
    // leaves nothing of 100 x 50; the one that starts at x = 100 shares an edge but no area, so
    // the sheet stays whole.
    const Caz cazuri[] = {
        {{}, {{0, 0, 100, 50}}},
        {{{0, 0, 30, 50}}, {{30, 0, 70, 50}}},
        {{{100, 0, 10, 50}}, {{0, 0, 100, 50}}}, // touches the right edge only
        {{{-5, -5, 200, 200}}, {}},              // covers the sheet
    };
    for (const auto& c : cazuri)
        EXPECT_EQ(problema(bin, {}, c.ocupat).liber0, c.liber0);
}

TEST(Problema, VerticalExchangesTheAxesOnceAndBack) {
    const Problema pb =
        problema({0, 0, 100, 50}, {{7, {{30, 10, 90, true}, {10, 30, 0, false}}}, {3, una(5, 6)}},
                 {{5, 0, 10, 20}}, true);
    EXPECT_EQ(pb.bin, (Colturi{0, 0, 50, 100}));
    // Both the corner and the size are exchanged: x 5, y 0, w 10, h 20 becomes x 0, y 5, w 20, h
    // 10. The angle and the rotation flag of an option stay as they were.
    EXPECT_EQ(pb.ocupat, (Lista{{0, 5, 20, 10}}));
    EXPECT_EQ(pb.optiuni.chei(), (std::vector<int>{7, 3}));
    EXPECT_EQ(*pb.optiuni.gaseste(7),
              (std::vector<Optiune>{{10, 30, 90, true}, {30, 10, 0, false}}));
    // The area is the same on either axis, 30 x 10 = 10 x 30, so it must come through the exchange
    // unchanged.
    EXPECT_EQ(pb.arie_de(7), 300.0);
    EXPECT_EQ(problema({0, 0, 100, 50}, {}, {}, true).liber0, (Lista{{0, 0, 50, 100}}));

    Pozitii poz;
    poz.seteaza(9, {5, 7, 10, 30, 90, true});
    poz.seteaza(2, {0, 0, 1, 2, 0, false});
    const Asezare a(poz, {}, {}, {{}, 0.0});
    // rezultat() takes placements from the exchanged axes back to the caller's: (5, 7, 10, 30)
    // returns as (7, 5, 30, 10), with the keys still in insertion order, 9 before 2.
    const Pozitii r = pb.rezultat(a);
    EXPECT_EQ(r.chei(), (std::vector<int>{9, 2}));
    EXPECT_EQ(*r.gaseste(9), (Pozitie{7, 5, 30, 10, 90, true}));

    // Without the exchange the caller gets an equal map of its own.
    const Problema drept = problema({0, 0, 100, 50}, {});
    Pozitii r2 = drept.rezultat(a);
    EXPECT_EQ(r2, a.poz);
    // Overwriting an entry of the returned map must not reach the layout it came from, since the
    // search can go on using that layout.
    r2.seteaza(9, {});
    EXPECT_EQ(*a.poz.gaseste(9), (Pozitie{5, 7, 10, 30, 90, true}));
}

TEST(Problema, MissingDataIsAnError) {
    const Problema pb = problema({0, 0, 100, 50}, {{1, una(5, 5)}});
    EXPECT_THROW(pb.optiuni_de(2), Eroare);
    EXPECT_THROW(pb.arie_de(2), Eroare);
    // Piece 1 is known and would fit; the unknown id 2 alone makes the pass fail. An id without
    // data is an error, unlike a piece with an empty option list, which becomes a left-over.
    EXPECT_THROW(aseaza(pb, {1, 2}, Euristica::bl), Eroare);
    Optiuni opt;
    opt.seteaza(1, una(5, 5));
    // The options are present but the area map is empty. The orders need every piece's area and
    // the cost needs the areas of the left-overs, so both must throw and not count a missing area
    // as 0.
    const Problema fara_arie({0, 0, 100, 50}, {}, opt, {});
    EXPECT_THROW(ordini_clasice(fara_arie), Eroare);
    EXPECT_THROW(cost(fara_arie, {}, {1}, {}), Eroare);
}

// --- the split ---

TEST(Imparte, MaximalFreeRectanglesInTheirOrder) {
    struct Caz {
        Lista liber;
        Drept r;
        Lista rez;
    };
    // Pieces come out in the order left, right, below, above, and they overlap at the corners.
    // Cutting 30 x 20 from the origin of 100 x 50 gives the right strip from x = 30 at full height
    // and the upper strip from y = 20 at full width. An overlap of 5e-7 counts as a touch and cuts
    // nothing, while a rectangle of zero width inside the sheet still splits it.
    const Caz cazuri[] = {
        {{{0, 0, 100, 50}}, {0, 0, 30, 20}, {{30, 0, 70, 50}, {0, 20, 100, 30}}},
        {{{0, 0, 100, 100}},
         {40, 40, 20, 20},
         {{0, 0, 40, 100}, {60, 0, 40, 100}, {0, 0, 100, 40}, {0, 60, 100, 40}}},
        {{{0, 0, 100, 50}}, {100, 0, 10, 10}, {{0, 0, 100, 50}}},
        {{{0, 0, 100, 50}}, {99.9999995, 0, 10, 10}, {{0, 0, 100, 50}}},
        {{{0, 0, 100, 50}}, {0, 0, 100, 50}, {}},
        {{{0, 0, 100, 50}}, {-1, -1, 102, 52}, {}},
        // A new piece inside another rectangle's piece is dropped.
        {{{0, 0, 100, 50}, {0, 0, 60, 100}}, {50, 0, 50, 50}, {{0, 0, 50, 100}, {0, 50, 60, 50}}},
        // Of equal new pieces the first survives; one equal to an old one goes.
        {{{0, 0, 100, 50}, {0, 0, 100, 50}}, {0, 0, 30, 50}, {{30, 0, 70, 50}}},
        {{{30, 0, 70, 50}, {0, 0, 100, 50}}, {0, 0, 30, 50}, {{30, 0, 70, 50}}},
        // Rectangles that pass unchanged are never tested.
        {{{0, 0, 10, 10}, {0, 0, 100, 50}}, {50, 0, 50, 50}, {{0, 0, 10, 10}, {0, 0, 50, 50}}},
        {{{0, 0, 100, 50}},
         {50, 10, 0, 20},
         {{0, 0, 50, 50}, {50, 0, 50, 50}, {0, 0, 100, 10}, {0, 30, 100, 20}}},
    };
    for (const auto& c : cazuri) {
        // The split returns a new list; the one passed in must stay as it was, because callers
        // keep it for the layout it belongs to.
        const Lista inainte = c.liber;
        EXPECT_EQ(_imparte(c.liber, c.r), c.rez) << c.r.x << "," << c.r.y;
        EXPECT_EQ(c.liber, inainte);
    }
}

// The split written the plain way, each new piece against every rectangle.
Lista imparte_simplu(const Lista& liber, const Drept& r) {
    const double rx = r.x, ry = r.y, rx2 = r.x + r.w, ry2 = r.y + r.h;
    Lista rez, noi;
    for (const Drept& f : liber) {
        const double fx2 = f.x + f.w, fy2 = f.y + f.h;
        // Overlap of at most EPS on either axis is treated as contact. Such a rectangle passes
        // through unchanged and goes ahead of all new pieces in the result.
        if (rx >= fx2 - EPS || rx2 <= f.x + EPS || ry >= fy2 - EPS || ry2 <= f.y + EPS) {
            rez.push_back(f);
            continue;
        }
        // Up to four strips, each spanning the full other dimension of f. A strip no thicker than
        // EPS is not produced, so slivers from rounding do not pile up in the list.
        if (rx > f.x + EPS) noi.push_back({f.x, f.y, rx - f.x, f.h});
        if (rx2 < fx2 - EPS) noi.push_back({rx2, f.y, fx2 - rx2, f.h});
        if (ry > f.y + EPS) noi.push_back({f.x, f.y, f.w, ry - f.y});
        if (ry2 < fy2 - EPS) noi.push_back({f.x, ry2, f.w, fy2 - ry2});
    }
    Lista toate = rez;
    toate.insert(toate.end(), noi.begin(), noi.end());
    // Taken before the loop below, because `rez` grows as new pieces are accepted. Index k in
    // `toate` must keep pointing at noi[kk], or a piece would be compared with itself and dropped.
    const size_t n_vechi = rez.size();
    for (size_t kk = 0; kk < noi.size(); ++kk) {
        const size_t k = n_vechi + kk;
        const Drept& f = noi[kk];
        bool inclus = false;
        for (size_t j = 0; j < toate.size() && !inclus; ++j) {
            const Drept& g = toate[j];
            if (j == k) continue;
            if (g.x <= f.x + EPS && g.y <= f.y + EPS && g.x + g.w >= f.x + f.w - EPS &&
                g.y + g.h >= f.y + f.h - EPS) {
                // A container of the same size is a duplicate. A later duplicate does not remove
                // f, but an earlier one does, so the first of several equal pieces stays. Without
                // the j > k test two equal pieces would remove each other and the free space would
                // be lost.
                if (std::fabs(g.w - f.w) < EPS && std::fabs(g.h - f.h) < EPS && j > k) continue;
                inclus = true;
            }
        }
        if (!inclus) rez.push_back(f);
    }
    return rez;
}

TEST(Imparte, SameListAsThePlainSplit) {
    // Coarse grids make equal and nested pieces common; the jitter below the
    // tolerance tests its edges; long lists cross the blocks of the scan.
    std::mt19937_64 g(11);
    for (const double pas : {1.0, 5.0, 25.0}) {
        for (int runda = 0; runda < 60; ++runda) {
            std::uniform_int_distribution<int> poz(0, static_cast<int>(1000 / pas));
            std::uniform_int_distribution<int> mar(1, static_cast<int>(200 / pas) + 1);
            // Offsets reach twice the tolerance either way, so some edges fall within EPS of each
            // other and some just beyond. Even rounds use no offset and keep exact grid
            // coordinates.
            std::uniform_real_distribution<double> tremur(-2 * EPS, 2 * EPS);
            Lista liber{{0, 0, 1000, 1000}};
            // Unpruned lists too: duplicates and nested rectangles on entry.
            if (runda % 3 == 0) liber.push_back({0, 0, 1000, 1000});
            if (runda % 3 == 1) liber.push_back({100, 100, 300, 300});
            for (int pus = 0; pus < 120 && !liber.empty(); ++pus) {
                const double j = runda % 2 ? tremur(g) : 0.0;
                // Braced initialisation evaluates its elements from left to right, so the draws
                // happen in a fixed order and a failing case can be repeated. Rectangles may start
                // on the far edge or stick out of the sheet.
                const Drept r{poz(g) * pas + j, poz(g) * pas - j, mar(g) * pas, mar(g) * pas + j};
                const Lista asteptat = imparte_simplu(liber, r);
                ASSERT_EQ(_imparte(liber, r), asteptat) << pas << " " << runda << " " << pus;
                // The output list starts with an unrelated rectangle: _imparte_in must replace
                // what it finds there, not append to it.
                Lista in = {{1, 2, 3, 4}};
                _imparte_in(liber, r, in);
                ASSERT_EQ(in, asteptat);
                // The next cut works on this result, so the list develops as it would during a
                // real packing. The loop ends early if nothing free is left.
                liber = asteptat;
            }
        }
    }
}

// --- contact and location ---

TEST(Muchii, KeysAndContactLengths) {
    struct K {
        double v, k;
    };
    // Keys have three decimals, rounded by the exact stored value with true halves going to the
    // even digit: 0.0625 is exact and gives 0.062, 0.1875 gives 0.188. The double for 0.0005 lies
    // slightly above the half, so it goes up to 0.001.
    for (const K& c : {K{10.0002, 10.0}, K{9.9998, 10.0}, K{10.0004, 10.0}, K{10.0006, 10.001},
                       K{-0.0001, 0.0}, K{0.0625, 0.062}, K{0.1875, 0.188}, K{0.0005, 0.001}})
        EXPECT_EQ(_k(c.v), c.k) << c.v;
    // The table cannot catch a negative zero, since -0.0 == 0.0 holds; the sign bit has to be read
    // separately.
    EXPECT_FALSE(std::signbit(_k(-0.0001)));

    const Colturi bin{0, 0, 100, 50};
    _Muchii gol(bin);
    // The sheet's own edges count as contact: 20 on the left plus 30 at the bottom is 50. At the
    // full width of 100 both sides touch, so 20 + 20 + 100 = 140.
    EXPECT_EQ(gol.contact(0, 0, 30, 20), 50.0);
    EXPECT_EQ(gol.contact(0, 0, 100, 20), 140.0);

    Pozitii poz;
    poz.seteaza(0, {0, 0, 30, 20, 0, false});
    _Muchii m(bin, &poz);
    // The left side shares 20 with the placed piece and the bottom 10 with the sheet, which makes
    // 30.
    EXPECT_EQ(m.contact(30, 0, 10, 20), 30.0);
    EXPECT_EQ(m.contact(30, 20, 10, 10), 0.0);      // corner to corner
    // Edges meet by equal rounded key, not by distance. 30.0004 and 30.0006 are almost the same
    // place, yet they round to 30.0 and 30.001, and the second finds no edge.
    EXPECT_EQ(m.contact(30.0004, 5, 10, 10), 10.0); // filed under 30.0
    EXPECT_EQ(m.contact(30.0006, 5, 10, 10), 0.0);  // under 30.001
    m.adauga(30, 0, 10, 20);
    EXPECT_EQ(m.contact(40, 0, 10, 20), 30.0);
}

TEST(Loc, RulesToleranceAndTies) {
    const Colturi bin{0, 0, 1000, 1000};
    const Problema pb = problema(bin, {{0, una(10, 10)}});
    // Fits within EPS; the narrower rectangle wins by its leftover.
    const Lista doua{{0, 0, 10, 10}, {100, 0, 9.9999995, 10}};
    // The second rectangle is 5e-7 too narrow but within tolerance. Its leftover is slightly
    // negative and therefore the smallest, so under these three rules it beats the exact fit at x
    // = 0.
    for (Euristica e : {Euristica::bssf, Euristica::blsf, Euristica::baf}) {
        const auto l = _loc(pb, 0, doua, nullptr, e);
        ASSERT_TRUE(l);
        EXPECT_EQ(l->x, 100.0) << nume(e);
    }
    // Here the shortfall is 2e-6, more than the tolerance accepts. No fit is an empty result, not
    // an error, and so are a piece without options and one too large for every rectangle.
    EXPECT_FALSE(_loc(pb, 0, {{0, 0, 9.999998, 10}}, nullptr, Euristica::bl));
    EXPECT_FALSE(_loc(problema(bin, {{0, {}}}), 0, doua, nullptr, Euristica::bl));
    EXPECT_FALSE(_loc(problema(bin, {{0, una(20, 20)}}), 0, doua, nullptr, Euristica::bl));

    // Lowest top edge first under "bl".
    const auto bl = _loc(pb, 0, {{0, 40, 50, 50}, {60, 0, 50, 50}}, nullptr, Euristica::bl);
    ASSERT_TRUE(bl);
    // The piece is 10 high, so its top would be at 50 in the first rectangle and at 10 in the
    // second; the lower top wins over the smaller x.
    EXPECT_EQ(bl->x, 60.0);
    EXPECT_EQ(bl->y, 0.0);

    // Equal scores: the first option, then the first free rectangle.
    const Problema doua_opt = problema(bin, {{0, {{10, 10, 0, false}, {10, 10, 90, false}}}});
    const auto t = _loc(doua_opt, 0, {{0, 0, 50, 50}, {0, 0, 50, 50}}, nullptr, Euristica::baf);
    ASSERT_TRUE(t);
    EXPECT_EQ(t->u, 0.0);

    // An extra rotation only where no regular orientation fits at all.
    const Problema rot = problema(bin, {{0, {{30, 10, 0, false}, {10, 30, 90, true}}}});
    // The regular 30 x 10 is too wide for 12, so the flagged 10 x 30 is used.
    const auto r1 = _loc(rot, 0, {{0, 0, 12, 40}}, nullptr, Euristica::bl);
    ASSERT_TRUE(r1);
    EXPECT_TRUE(r1->rot);
    // With a 30 x 10 hole added, the regular orientation fits there. It wins although its top edge
    // is at 510 and the extra rotation's would be at 30: the rotation is a fallback and does not
    // compete on score.
    const auto r2 = _loc(rot, 0, {{0, 0, 12, 40}, {500, 500, 30, 10}}, nullptr, Euristica::bl);
    ASSERT_TRUE(r2);
    EXPECT_FALSE(r2->rot);
    EXPECT_EQ(r2->x, 500.0);

    // The contact rule prefers the longest touch.
    _Muchii m(bin);
    const auto cp = _loc(pb, 0, {{500, 500, 20, 20}, {0, 300, 20, 20}}, &m, Euristica::cp);
    ASSERT_TRUE(cp);
    EXPECT_EQ(cp->x, 0.0);
    // Lower scores win, so the contact is stored negated: 10 along the left edge of the sheet
    // becomes -10. The other rectangle touches nothing.
    EXPECT_EQ(cp->s[1], -10.0);
}

// --- the greedy pass ---

TEST(Aseaza, GreedyPass) {
    const Colturi bin{0, 0, 100, 50};
    const Problema pb =
        problema(bin, {{0, una(60, 20)}, {1, una(60, 20)}, {2, una(40, 50)}, {3, una(200, 5)}});
    // Piece 0 goes to the corner and piece 3, 200 wide, fits nowhere. Piece 1 is too wide for the
    // 40 beside piece 0 and goes above it at y = 20. Piece 2 fills the column at x = 60, which
    // leaves 60 x 10 from y = 40. A piece that does not fit never stops the pass.
    const AsezareP a = aseaza(pb, {0, 3, 1, 2}, Euristica::bl);
    EXPECT_EQ(a->poz.chei(), (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(*a->poz.gaseste(0), (Pozitie{0, 0, 60, 20, 0, false}));
    EXPECT_EQ(*a->poz.gaseste(1), (Pozitie{0, 20, 60, 20, 0, false}));
    EXPECT_EQ(*a->poz.gaseste(2), (Pozitie{60, 0, 40, 50, 0, false}));
    EXPECT_EQ(a->rest, (std::vector<int>{3}));
    EXPECT_EQ(a->liber, (Lista{{0, 40, 60, 10}}));
    // The cost and scalar stored in the layout must equal a fresh computation from its own parts,
    // bit for bit.
    const auto [c, s] = cost(pb, a->poz, a->rest, a->liber);
    EXPECT_EQ(a->cost, c);
    EXPECT_EQ(a->s, s);
    EXPECT_TRUE(egale(*a, *aseaza(pb, {0, 3, 1, 2}, Euristica::bl)));

    // An empty order gives back the start, with its cost.
    const AsezareP gol = aseaza(pb, {}, Euristica::cp);
    EXPECT_TRUE(gol->poz.empty());
    EXPECT_EQ(gol->liber, pb.liber0);
    EXPECT_EQ(gol->cost, cost(pb, {}, {}, pb.liber0).first);

    // From a partial layout: its entries first, the inputs untouched, and the
    // contact rule counts the start pieces' sides.
    Pozitii start;
    start.seteaza(2, {60, 0, 40, 50, 0, false});
    // A start layout and its free list belong together: the list has to be what remains after the
    // start pieces are cut out, so it is made here by the same split.
    const Lista liber = _imparte(pb.liber0, {60, 0, 40, 50});
    const Pozitii start0 = start;
    const Lista liber_0 = liber;
    const AsezareP b = aseaza(pb, {0}, Euristica::cp, &start, &liber);
    EXPECT_EQ(b->poz.chei(), (std::vector<int>{2, 0}));
    EXPECT_EQ(*b->poz.gaseste(0), (Pozitie{0, 0, 60, 20, 0, false}));
    EXPECT_EQ(start, start0);
    EXPECT_EQ(liber, liber_0);
}

TEST(Aseaza, PieceWithoutOptionsIsLeftOver) {
    // An empty option list is valid input. The piece has no orientation to try, so both the greedy
    // pass and the search must report it as left over.
    const Problema pb = problema({0, 0, 100, 50}, {{0, {}}, {1, una(10, 10)}});
    const AsezareP a = aseaza(pb, {0, 1}, Euristica::baf);
    EXPECT_EQ(a->rest, (std::vector<int>{0}));
    EXPECT_TRUE(a->poz.contine(1));
    const auto [best, prima] = cauta(pb, 0.0, 0, {}, ceas_fals(1e-3));
    EXPECT_EQ(best->rest, (std::vector<int>{0}));
}

// --- cost ---

TEST(Cost, KeysAndScalars) {
    const Colturi bin{0, 0, 1000, 2000};
    Optiuni opt;
    Arii arie;
    for (int i : {0, 1, 2}) {
        opt.seteaza(i, una(300, 200));
        arie.seteaza(i, 60000.0);
    }
    const Problema pb(bin, {}, opt, arie);

    const auto [c0, s0] = cost(pb, {}, {}, pb.liber0);
    EXPECT_EQ(c0, (Cheie{0, 0, 0, 0, -200, 0}));
    EXPECT_EQ(s0, 0.0);

    Pozitii una_rotita;
    una_rotita.seteaza(0, {0, 0, 980, 750, 90, true});
    // With nothing left over, the used height comes fourth and the free area fifth. 1000 x 1250 is
    // 125 units of 10000, negated so that more free area sorts lower; the third place counts the
    // one extra rotation.
    const auto [c1, s1] = cost(pb, una_rotita, {}, {{0, 750, 1000, 1250}});
    EXPECT_EQ(c1, (Cheie{0, 0, 1, 750.0, -125, 980.0}));
    EXPECT_EQ(s1, 227000.0);
    EXPECT_EQ(folosit(c1), 750.0);

    Pozitii lunga;
    lunga.seteaza(0, {0, 0, 1000, 1990.46, 0, false});
    const auto [c2, s2] = cost(pb, lunga, {1, 2}, {{0, 0, 250, 400}});
    // Left-overs swap the fourth and fifth places, so free area now counts before height. Two
    // pieces of 60000 give 120000, 250 x 400 gives -10, and 1990.46 rounds to 1990.5.
    EXPECT_EQ(c2, (Cheie{120000.0, 2, 0, -10, 1990.5, 1000.0}));
    EXPECT_EQ(s2, 290000.0);
    EXPECT_EQ(folosit(c2), 1990.5);

    // Whole units of 10000 mm2, exact halves to the even number, never -0.
    struct M {
        double arie, mare;
    };
    for (const M& m : {M{25000, -2}, M{35000, -4}, M{5000, 0}, M{15000, -2}, M{0, 0}}) {
        // Place 4 holds the free area here because the left-over count passed is 0. 25000 is 2.5
        // units and goes to 2, 35000 is 3.5 and goes to 4.
        const double v = cheie_cost(0, 0, 0, 0, 0, m.arie)[4];
        EXPECT_EQ(v, m.mare) << m.arie;
        EXPECT_FALSE(v == 0 && std::signbit(v));
    }
    // One decimal by the exact value: 1.15 is stored just below.
    EXPECT_EQ(cost(pb, lunga, {}, {}).first[3], 1990.5);
    Pozitii mic;
    mic.seteaza(0, {0, 0, 0.25, 1.15, 0, false});
    const Cheie cm = cost(pb, mic, {}, {}).first;
    EXPECT_EQ(cm[3], 1.1);
    // 0.25 is exact in binary, so this is a true half and goes to the even digit, 0.2.
    EXPECT_EQ(cm[5], 0.2);

    // Key and scalar may disagree.
    const Cheie a{400.0, 2, 0, 0, 900.0, 1000.0}, b{500.0, 1, 0, 0, 900.0, 1000.0};
    // The key is decided at its first place, 400 against 500 of left-over area. The scalar weighs
    // the number of left-overs more heavily, 2 against 1, and ranks the same two the other way
    // round.
    EXPECT_LT(a, b);
    EXPECT_EQ(scalar(a, 1000), 200400.0);
    EXPECT_EQ(scalar(b, 1000), 100500.0);

    // The list given to liber_mare is what is occupied, not what is free: an empty list yields the
    // whole 1000 x 2000, and a filled strip of height 500 leaves 1000 x 1500.
    EXPECT_EQ(liber_mare(bin, {}), 2000000.0);
    EXPECT_EQ(liber_mare(bin, {{0, 0, 1000, 2000}}), 0.0);
    EXPECT_EQ(liber_mare(bin, {{0, 0, 1000, 500}}), 1500000.0);
}

// --- orders ---

TEST(OrdiniClasice, SixStableOrders) {
    Optiuni opt;
    Arii arie;
    opt.seteaza(0, una(100, 50));
    arie.seteaza(0, 5000);
    opt.seteaza(1, una(50, 100));
    arie.seteaza(1, 5000);
    opt.seteaza(2, {{80, 80, 0, false}, {1000, 1000, 0, true}}); // only the first option counts
    arie.seteaza(2, 6400);
    const auto o = ordini_clasice(Problema({0, 0, 1, 1}, {}, opt, arie));
    // Areas 6400, 5000, 5000 put piece 2 first and keep 0 before 1. The third order follows the
    // heights 100, 80, 50 and the fourth the widths 100, 80, 50.
    const std::vector<std::vector<int>> asteptat{{2, 0, 1}, {0, 1, 2}, {1, 2, 0},
                                                 {0, 2, 1}, {2, 0, 1}, {2, 0, 1}};
    EXPECT_EQ(o, asteptat);
    EXPECT_EQ(ordini_clasice(problema({0, 0, 1, 1}, {})), std::vector<std::vector<int>>(6));
    // Two identical pieces, inserted as 4 then 1. Ties must keep insertion order and not fall back
    // on the smaller id.
    const auto egale_ = ordini_clasice(problema({0, 0, 1, 1}, {{4, una(5, 5)}, {1, una(5, 5)}}));
    for (const auto& x : egale_)
        EXPECT_EQ(x, (std::vector<int>{4, 1}));
}

// --- draws ---

TEST(Aleator, DrawsOverTheTwister) {
    Aleator a(42), b(42);
    std::set<int64_t> vazute;
    for (int k = 0; k < 2000; ++k) {
        const double r = a.real();
        EXPECT_TRUE(r >= 0.0 && r < 1.0);
        EXPECT_EQ(r, b.real());
        const int64_t i = a.intreg(-2, 3);
        EXPECT_EQ(i, b.intreg(-2, 3));
        EXPECT_TRUE(i >= -2 && i <= 3);
        vazute.insert(i);
    }
    EXPECT_EQ(vazute.size(), 6u);
    // A single value draws nothing.
    Aleator c = a;
    EXPECT_EQ(a.intreg(5, 5), 5);
    // The copy was taken before the call, so equal next draws prove that intreg(5, 5) left the
    // generator's state alone.
    EXPECT_EQ(a.real(), c.real());

    const std::vector<int> v{10, 20, 30, 40, 50};
    const auto e = a.esantion(v, 3);
    EXPECT_EQ(e.size(), 3u);
    EXPECT_EQ(std::set<int>(e.begin(), e.end()).size(), 3u);
    // Asking for more than there is returns all five and is not an error.
    EXPECT_EQ(a.esantion(v, 9).size(), 5u);
    std::vector<int> m = v;
    a.amesteca(m);
    EXPECT_EQ(std::multiset<int>(m.begin(), m.end()), std::multiset<int>(v.begin(), v.end()));
}

// --- moves ---

TEST(ScoateSiPune, EmptyAndSinglePieceLayouts) {
    const Problema pb = problema({0, 0, 100, 100}, {{0, una(30, 30)}, {1, una(40, 40)}});
    // Nothing placed: one draw (the rule), then a pass over the left-overs.
    const Asezare goala({}, {1, 0}, pb.liber0, cost(pb, {}, {1, 0}, pb.liber0));
    Aleator r(3), martor(3);
    const AsezareP a = scoate_si_pune(pb, goala, r);
    // `martor` has the same seed as `r` and replays the one draw that picks the rule. The equal
    // draws further down show that the move consumed exactly that one number.
    const Euristica e = EURISTICI[static_cast<size_t>(martor.intreg(0, 4))];
    EXPECT_TRUE(egale(*a, *aseaza(pb, {1, 0}, e)));
    EXPECT_EQ(r.real(), martor.real());

    // One placed piece: it is taken out whatever the strategy, and the free
    // list starts again from the empty sheet.
    Pozitii p;
    p.seteaza(0, {70, 70, 30, 30, 0, false});
    const Lista lib = _imparte(pb.liber0, {70, 70, 30, 30});
    const Asezare una_(p, {}, lib, cost(pb, p, {}, lib));
    for (int seed = 0; seed < 20; ++seed) {
        Aleator rr(seed);
        const AsezareP b = scoate_si_pune(pb, una_, rr);
        ASSERT_TRUE(b->poz.contine(0));
        // With its only piece removed the sheet is empty again, so the piece lands elsewhere than
        // (70, 70). A pass that kept the old free list could not use the space the piece had held.
        EXPECT_NE(*b->poz.gaseste(0), *una_.poz.gaseste(0)) << seed; // placed from the corner
        EXPECT_EQ(una_.poz, p);
        EXPECT_EQ(una_.liber, lib);
    }
}

TEST(ScoateSiPune, NeighboursAndFreeRectangleChoice) {
    const Problema pb = problema({0, 0, 100, 100}, {});
    Pozitii p;
    p.seteaza(5, {0, 0, 10, 10, 0, false});
    p.seteaza(6, {10, 0, 10, 10, 0, false});
    p.seteaza(7, {80, 80, 10, 10, 0, false});
    const Asezare a(p, {}, {}, {{}, 0.0});
    // At most k pieces: all of them, without a draw.
    Aleator r(1), m(1);
    EXPECT_EQ(_vecine(a, r, 3), (std::vector<int>{5, 6, 7}));
    // Equal next draws from two generators of the same seed show that taking all pieces used no
    // randomness, which keeps later moves reproducible.
    EXPECT_EQ(r.real(), m.real());
    // Without free rectangles the choice is the neighbours'.
    for (int s = 0; s < 10; ++s) {
        Aleator x(s), y(s);
        // Separate generators with one seed: the fallback must make the same draws as _vecine, not
        // merely return a plausible pair.
        EXPECT_EQ(_langa_liber(a, x, 2), _vecine(a, y, 2));
    }
    // Two free rectangles of equal area are each chosen by some seed.
    const Asezare b(p, {}, {{0, 50, 10, 10}, {90, 90, 10, 10}}, {{}, 0.0});
    std::set<int> primele;
    for (int s = 0; s < 40; ++s) {
        Aleator x(s);
        primele.insert(_langa_liber(b, x, 1).front());
    }
    // The free rectangle at (0, 50) leads to piece 5 and the one at (90, 90) to piece 7. Piece 6
    // is nearest to neither, so it must not come first for any seed.
    EXPECT_EQ(primele, (std::set<int>{5, 7}));
}

// --- the search ---

TEST(Cauta, NoTimeOrAStopLeavesTheFirstCombination) {
    const Problema pb =
        problema({0, 0, 300, 200}, {{0, una(100, 150)},
                                    {1, una(200, 40)},
                                    {2, {{120, 60, 0, false}, {60, 120, 90, false}}},
                                    {3, una(50, 50)}});
    const AsezareP intai = aseaza(pb, ordini_clasice(pb).front(), Euristica::bl);
    int apeluri = 0;
    const auto da = [&apeluri] {
        ++apeluri;
        return true;
    };
    const auto [b1, p1] = cauta(pb, 0.0, 0, {}, ceas_fals(1e-3));
    // A large time budget, but the callback asks to stop at once. The result has to match the run
    // with no time at all.
    const auto [b2, p2] = cauta(pb, 100.0, 0, da, ceas_fals(1e-3));
    for (const auto& [b, p] : {std::pair{b1, p1}, std::pair{b2, p2}}) {
        // The handles themselves are compared here, so best and first must be the same layout
        // object; the contents are compared in the next check.
        EXPECT_EQ(b, p);
        EXPECT_TRUE(egale(*p, *intai));
    }
    EXPECT_EQ(apeluri, 7); // once per order after the first placement, once before a move

    // No pieces: empty orders, no move.
    const auto [b3, p3] = cauta(problema({0, 0, 10, 10}, {}), 1.0, 0, {}, ceas_fals(1e-3));
    EXPECT_TRUE(b3->poz.empty() && b3->rest.empty());
}
