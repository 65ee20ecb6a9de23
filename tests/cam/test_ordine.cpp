// Cutting-order settings, piece summaries, the ordering rules and the
// ordering of all pieces, with the faster forms pinned to plain ones.

#include "ajutor_cam.h"

#include "baza/numere.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>

using namespace cam_test;
using trasee::Indici;
using trasee::Info;
using trasee::Ordine;
using trasee::Piesa;
using trasee::Piese;
using trasee::Rang;
using trasee::Ranguri;

namespace {

// A square of side a whose piece starts and ends at its lower left corner.
Piesa patrat(double x, double y, double a = 10) {
    return dreptunghi(x, y, x + a, y + a);
}

// Summaries share the pieces' indices, because the rules look up a piece and its summary with the
// same number.
std::vector<Info> info(const Piese& l) {
    std::vector<Info> r;
    for (const Piesa& p : l)
        r.push_back(trasee::_info(p));
    return r;
}

// Indices in ascending order. They pass the whole list as one group, and they are also what a
// sorted permutation must equal.
Indici toate(const Piese& l) {
    Indici g(l.size());
    for (std::size_t i = 0; i < l.size(); ++i)
        g[i] = i;
    return g;
}

TEST(Ordine, ImpliciteSiInlocuiri) {
    const Ordine o;
    EXPECT_EQ(o.strategie, "auto");
    EXPECT_EQ(o.capat, "stanga");
    EXPECT_EQ(o.intrare, "auto");
    EXPECT_EQ(o.latime, 6.0);
    // Unknown words fall back to the defaults instead of being refused. A negative width becomes
    // 0, not the default 6.
    const Ordine rau("zigzag", "middle", "x", -3);
    EXPECT_EQ(rau.strategie, "auto");
    EXPECT_EQ(rau.capat, "stanga");
    EXPECT_EQ(rau.intrare, "auto");
    EXPECT_EQ(rau.latime, 0.0);
    EXPECT_EQ(Ordine("Auto").strategie, "auto");
    // NaN is taken as width 0, while the infinite width tried below is refused.
    EXPECT_EQ(Ordine("auto", "stanga", "auto", NAN).latime, 0.0);
    // Walks the tables themselves, so an entry added there that the constructor does not accept
    // shows up here as a fallback to the default.
    for (const auto& a : trasee::STRATEGII)
        EXPECT_EQ(Ordine(a.cheie).strategie, a.cheie);
    for (const auto& a : trasee::CAPETE)
        EXPECT_EQ(Ordine("auto", a.cheie).capat, a.cheie);
    for (const auto& a : trasee::INTRARI)
        EXPECT_EQ(Ordine("auto", "stanga", a.cheie).intrare, a.cheie);
    EXPECT_EQ(Ordine("capat", "sus", "mijloc", 12.5).latime, 12.5);
    EXPECT_FALSE(refuz([] { Ordine("auto", "stanga", "auto", INFINITY); }).isEmpty());
    // Pins the label to its position in the table; an entry inserted ahead of index 1 breaks this.
    EXPECT_EQ(trasee::eticheta(trasee::STRATEGII[1]), "Small parts first");
}

TEST(Info, CutieCentruArie) {
    struct Caz {
        Piesa c;
        Punct2 centru;
        double arie;
        geos::Anvelopa cutie;
    };
    // The centre is that of the box, not the centroid: the triangle gives (2, 1.5) from its 4 x 3
    // box, with area 4 * 3 / 2 = 6. An outline left open has the same area as the closed one, 8 in
    // the first two rows.
    const std::vector<Caz> cazuri{
        {{{0, 0}, {4, 0}, {4, 2}, {0, 2}}, {2, 1}, 8, {0, 0, 4, 2}},
        {{{0, 0}, {4, 0}, {4, 2}, {0, 2}, {0, 0}}, {2, 1}, 8, {0, 0, 4, 2}},
        {{{3, 4}}, {3, 4}, 0, {3, 4, 3, 4}},
        {{{5, 5}, {5, 5}}, {5, 5}, 0, {5, 5, 5, 5}},
        {{{0, 0}, {4, 0}, {4, 3}}, {2, 1.5}, 6, {0, 0, 4, 3}},
        // Three points that close on themselves make no polygon.
        {{{0, 0}, {4, 0}, {0, 0}}, {2, 0}, 0, {0, 0, 4, 0}},
        // Clockwise counts the same.
        {{{0, 0}, {0, 2}, {4, 2}, {4, 0}}, {2, 1}, 8, {0, 0, 4, 2}},
    };
    for (const Caz& c : cazuri) {
        const Info i = trasee::_info(c.c);
        EXPECT_EQ(i.centru, c.centru);
        EXPECT_DOUBLE_EQ(i.arie, c.arie);
        EXPECT_EQ(i.cutie.xmin, c.cutie.xmin);
        EXPECT_EQ(i.cutie.ymin, c.cutie.ymin);
        EXPECT_EQ(i.cutie.xmax, c.cutie.xmax);
        EXPECT_EQ(i.cutie.ymax, c.cutie.ymax);
    }
}

TEST(Reguli, CelMaiAproapeSiLacom) {
    // All three points lie 10 from the origin, so there the order of the group decides: 0 wins in
    // {0, 1, 2} and 2 in {2, 1, 0}. From (0, 9) piece 1 is 1 away and wins outright.
    const Piese l{{{10, 0}}, {{0, 10}}, {{-10, 0}}};
    EXPECT_EQ(trasee::_cel_mai_aproape(l, {0, 1, 2}, {0, 0}), 0u);
    EXPECT_EQ(trasee::_cel_mai_aproape(l, {2, 1, 0}, {0, 0}), 2u);
    EXPECT_EQ(trasee::_cel_mai_aproape(l, {0, 1, 2}, {0, 9}), 1u);

    // Left edges 0.0, 0.8 and 5.0 with a band of 1.0, from next to the 0.8 piece.
    const Piese b{patrat(0, 0, 2), patrat(0.8, 20, 2), patrat(5, 40, 2)};
    // A key maps a piece's index to the number that is kept low; here it is the left edge.
    const trasee::Cheie st = [&](std::size_t i) { return trasee::_info(b[i]).cutie.xmin; };
    // Keys 0 and 0.8 are within 1.0 of the lowest, so both compete, and piece 1 starts only 1 mm
    // from (0.8, 21). Once it is gone, 5 is beyond 0 + 1.0, so piece 0 must precede piece 2.
    EXPECT_EQ(trasee::_lacom(b, {0, 1, 2}, {0.8, 21}, st, 1.0), (Indici{1, 0, 2}));
    // Band 0: only the extreme key competes.
    EXPECT_EQ(trasee::_lacom(b, {0, 1, 2}, {0.8, 21}, st), (Indici{0, 1, 2}));
    // Without a key this is a plain nearest chain, each step measured from the end of the piece
    // before.
    EXPECT_EQ(trasee::_lacom(b, {0, 1, 2}, {100, 100}), (Indici{2, 1, 0}));
    EXPECT_TRUE(trasee::_lacom(b, {}, {0, 0}).empty());
}

TEST(Reguli, MiciPeClaseDeMarime) {
    // Areas 1, 10, 14 and 16, the 10 piece far away.
    const Piese l{patrat(0, 0, 1), dreptunghi(100, 0, 110, 1), dreptunghi(5, 0, 19, 1),
                  patrat(2, 0, 4)};
    const auto i = info(l);
    // Area 1 is a class of its own. Then 10 and 14 share a class and the nearer 14 goes first,
    // while 16 waits although it starts at x = 2. This holds only while the class factor is at
    // least 1.4 and below 1.6.
    EXPECT_EQ(trasee::_mici(l, i, toate(l), {0, 0}), (Indici{0, 2, 1, 3}));
    // Drill holes only: the nearest-first chain; zero areas before any contour.
    const Piese g{{{30, 0}, {30, 0}}, {{10, 0}, {10, 0}}, {{20, 0}, {20, 0}}};
    EXPECT_EQ(trasee::_mici(g, info(g), {0, 1, 2}, {0, 0}), (Indici{1, 2, 0}));
    const Piese m{patrat(0, 0, 1), {{50, 0}, {50, 0}}, {{60, 0}, {70, 0}}};
    // The open path has area 0 like the drill hole, so both precede the square, even though the
    // square starts right at the given position.
    EXPECT_EQ(trasee::_mici(m, info(m), {0, 1, 2}, {0, 0}), (Indici{1, 2, 0}));
}

TEST(Reguli, RanduriDusIntors) {
    const Piese l{patrat(5, 5), patrat(25, 5), patrat(5, 25), patrat(25, 25)};
    const auto i = info(l);
    EXPECT_EQ(trasee::_randuri_piese(l, i, toate(l), {0, 0}, 0), (Indici{0, 1, 3, 2}));
    // From the far corner both directions flip: the upper row first, right to left, then the lower
    // row left to right.
    EXPECT_EQ(trasee::_randuri_piese(l, i, toate(l), {40, 40}, 0), (Indici{3, 2, 0, 1}));
    // The last argument selects the axis. With 1 the pieces are grouped in columns, the left one
    // walked upwards and the right one downwards.
    EXPECT_EQ(trasee::_randuri_piese(l, i, toate(l), {0, 0}, 1), (Indici{0, 2, 3, 1}));
    // Ties keep the ascending rows and a forward first row.
    EXPECT_EQ(trasee::_randuri_piese(l, i, toate(l), {20, 20}, 0), (Indici{0, 1, 3, 2}));

    // A centre exactly on the first piece's upper edge joins the row; 0.001 higher opens one.
    for (double dy : {0.0, 0.001}) {
        // The middle piece's centre is at y = 10 + dy, against the first piece's upper edge at 10.
        // At dy = 0.001 it forms a second row, so piece 2 is cut before it.
        const Piese r{patrat(0, 0), dreptunghi(20, 0, 30, 20 + 2 * dy), patrat(40, 0)};
        const Indici o = trasee::_randuri_piese(r, info(r), {0, 1, 2}, {0, 0}, 0);
        EXPECT_EQ(o, dy == 0 ? (Indici{0, 1, 2}) : (Indici{0, 2, 1})) << dy;
    }
}

TEST(Reguli, CuMaterialOcolesteTaieturile) {
    const Piese l{patrat(0, 0), patrat(20, 0), patrat(40, 0)};
    // Width 6 makes a zone of 2 * 6 + 2 = 14 mm around what is cut. After piece 0 it reaches x =
    // 24 and covers part of piece 1 but none of piece 2, so piece 2 goes first despite being
    // farther.
    EXPECT_EQ(trasee::_cu_material(l, info(l), {0, 1, 2}, {0, 0}, 6), (Indici{0, 2, 1}));
    // With a narrow zone nothing is near: the plain nearest chain.
    EXPECT_EQ(trasee::_cu_material(l, info(l), {0, 1, 2}, {0, 0}, 0), (Indici{0, 1, 2}));
    const Piese g{{{5, 5}, {5, 5}}, {{6, 5}, {6, 5}}, {{3, 4}}};
    // Drill holes and single points have no length to lie inside the zone, so distance alone
    // orders them.
    EXPECT_EQ(trasee::_cu_material(g, info(g), {0, 1, 2}, {6, 5}, 6), (Indici{1, 0, 2}));
}

// The score the Part gives for the middle square after the left one: 0.45.
TEST(Reguli, CuMaterialScorul) {
    const Piese l{patrat(0, 0), patrat(20, 0)};
    const geos::Geometrie z = geos::tampon(geos::linie(l[0]).get(), 14, 16);
    const geos::Geometrie m = geos::linie(l[1]);
    const geos::Geometrie in = geos::intersectie(m.get(), z.get());
    // The zone ends at x = 24, so it holds the left side of 10 and 4 mm of both the top and the
    // bottom: 18 of 40 mm, or 0.45. Rounding to 3 decimals absorbs the buffer's tiny errors and
    // allows an exact comparison.
    EXPECT_EQ(numere::rotunjeste(geos::lungime(in.get()) / 40, 3), 0.45);
}

Piesa primul_punct(Punct2 p) {
    // The triangle closes at p, so cutting it leaves the position at p and the distances between
    // pieces are simply those between their points.
    return {p, {p.x + 1, p.y}, {p.x + 1, p.y + 1}, p};
}

TEST(Ordoneaza, CazuriDeMargine) {
    EXPECT_TRUE(trasee::ordoneaza({}).empty());
    EXPECT_EQ(trasee::ordoneaza({patrat(3, 3)}), (Indici{0}));
    // An enclosed ring goes first even when the outer one starts nearer.
    const Piese placa{dreptunghi(0, 0, 100, 100), dreptunghi(40, 40, 60, 60)};
    // The numbers are depths, and deeper groups are cut first; with {0, 2, 1} below, the order is
    // depth 2, 1, 0.
    EXPECT_EQ(trasee::ordoneaza(placa, {0, 0}, std::vector<int>{0, 1}), (Indici{1, 0}));
    const Piese trei{patrat(0, 0), patrat(20, 0), patrat(40, 0)};
    EXPECT_EQ(trasee::ordoneaza(trei, {0, 0}, std::vector<int>{0, 2, 1}), (Indici{1, 2, 0}));
    // The next group starts from where the last piece ended, not from de_la.
    const Piese l{{{50, 0}, {90, 0}}, {{0, 0}, {1, 0}}, {{100, 0}, {101, 0}}};
    // Piece 0 is the deeper one and ends at (90, 0). From there piece 2 is 10 away and piece 1 is
    // 90 away; measured from (0, 0), piece 1 would have come first.
    EXPECT_EQ(trasee::ordoneaza(l, {0, 0}, std::vector<int>{1, 0, 0}), (Indici{0, 2, 1}));

    const Piese m{primul_punct({0, 0}), primul_punct({50, 0}), primul_punct({10, 0}),
                  primul_punct({15, 0})};
    const Ordine manual("manual");
    // Rank 0 puts piece 2 first. Pieces 0 and 3 share rank 2, and from x = 10 piece 3 at 15 is
    // nearer than piece 0 at 0. The piece without a rank comes last.
    EXPECT_EQ(trasee::ordoneaza(m, {0, 0}, std::nullopt, manual, Ranguri{2, std::nullopt, 0, 2}),
              (Indici{2, 3, 0, 1}));
    EXPECT_EQ(trasee::ordoneaza(m, {0, 0}, std::nullopt, manual),
              trasee::ordoneaza(m, {0, 0}, std::nullopt, Ordine()));
    // An empty rank list counts as none given and yields the default order. A non-empty list of
    // the wrong length is refused, as is a depth list that does not match the pieces.
    EXPECT_EQ(trasee::ordoneaza(m, {0, 0}, std::nullopt, manual, Ranguri{}), trasee::ordoneaza(m));
    EXPECT_FALSE(refuz([&] { trasee::ordoneaza(m, {0, 0}, std::vector<int>{0}); }).isEmpty());
    EXPECT_FALSE(refuz([&] {
                     trasee::ordoneaza(m, {0, 0}, std::nullopt, manual, Ranguri{1});
                 }).isEmpty());
}

// Each strategy on a layout whose order follows from the Parts by hand.
TEST(Ordoneaza, OptStrategii) {
    const Piese rand{patrat(0, 0), patrat(20, 0), patrat(40, 0), patrat(60, 0), patrat(80, 0)};
    const Piese mici{patrat(0, 0, 1), dreptunghi(100, 0, 110, 1), dreptunghi(5, 0, 19, 1),
                     patrat(2, 0, 4)};
    const Piese grila{patrat(5, 5), patrat(25, 5), patrat(5, 25), patrat(25, 25)};
    // Two columns of three, the columns 30 mm apart, band 5.
    const Piese coloane{patrat(0, 0),  patrat(0, 20),  patrat(0, 40),
                        patrat(40, 0), patrat(40, 20), patrat(40, 40)};
    struct Caz {
        const char* strategie;
        const char* capat;
        Piese l;
        Punct2 de_la;
        std::optional<Ranguri> rang;
        Indici ordine;
    };
    // In the "mijloc" row, piece 2 is central, then 1 and 3 tie and the earlier wins. Pieces 0 and
    // 4 tie next, and 4 is nearer to piece 3, just cut. In the "manual" row, ranks 0 give 1 then
    // 3, ranks 1 give 4 then 0 because 4 is nearer to 3, and the unranked piece 2 ends the order.
    const std::vector<Caz> cazuri{
        // From piece 2 the pieces 1 and 3 are equally near: the earlier wins.
        {"auto", "stanga", rand, {45, 0}, {}, {2, 1, 0, 3, 4}},
        {"mici", "stanga", mici, {0, 0}, {}, {0, 2, 1, 3}},
        {"mici_material",
         "stanga",
         {patrat(0, 0), patrat(20, 0), patrat(40, 0)},
         {0, 0},
         {},
         {0, 2, 1}},
        {"mijloc", "stanga", rand, {0, 0}, {}, {2, 1, 3, 4, 0}},
        {"capat", "stanga", coloane, {50, 50}, {}, {2, 1, 0, 3, 4, 5}},
        {"capat", "dreapta", coloane, {0, 0}, {}, {3, 4, 5, 2, 1, 0}},
        {"capat", "jos", coloane, {50, 50}, {}, {3, 0, 1, 4, 5, 2}},
        {"capat", "sus", coloane, {0, 0}, {}, {2, 5, 4, 1, 0, 3}},
        {"lungime", "stanga", grila, {0, 0}, {}, {0, 1, 3, 2}},
        {"latime", "stanga", grila, {0, 0}, {}, {0, 2, 3, 1}},
        {"manual", "stanga", rand, {0, 0}, Ranguri{1, 0, std::nullopt, 0, 1}, {1, 3, 4, 0, 2}},
    };
    for (const Caz& c : cazuri) {
        EXPECT_EQ(
            trasee::ordoneaza(c.l, c.de_la, std::nullopt, Ordine(c.strategie, c.capat), c.rang),
            c.ordine)
            << c.strategie << " " << c.capat;
    }
}

// The band of the banded orders is half the upper middle smaller box side, at
// least 1: a piece whose left edge lies just inside it competes with the
// leftmost one and, nearer, goes first; just outside it waits.
TEST(Ordoneaza, LatimeaBenzii) {
    struct Caz {
        std::vector<double> laturi; // smaller box sides; the second piece is the probe
        double banda;
    };
    // Sorted sides 4, 10, 30 give 10 / 2 = 5. With four sides the upper middle is 30, giving 15.
    // In the last row the middle side is 1, and its half, 0.5, is raised to 1.
    for (const Caz& c :
         std::vector<Caz>{{{4, 10, 30}, 5.0}, {{4, 10, 30, 50}, 15.0}, {{1, 1.5, 1}, 1.0}}) {
        for (double dx : {-0.1, 0.1}) {
            const double x = c.banda + dx;
            // The leftmost piece has its edge at 0, so the probe's edge at x is exactly its
            // distance in key, 0.1 inside or outside the band.
            Piese l{patrat(0, 0, c.laturi[0]), patrat(x, 100, c.laturi[1])};
            // The remaining pieces start at x = 1000 or more, far outside the band; they are there
            // only to set the middle side.
            for (std::size_t k = 2; k < c.laturi.size(); ++k)
                l.push_back(patrat(500.0 * k, 0, c.laturi[k]));
            // Starting on the probe's own corner makes it the nearest piece, so only the band can
            // hold it back.
            const Indici o = trasee::ordoneaza(l, {x, 100}, std::nullopt, Ordine("capat"));
            EXPECT_EQ(o.front(), dx < 0 ? 1u : 0u) << c.banda << " " << dx;
        }
    }
}

// Random sets of contours, holes, drill points and open paths, at random
// depths: every strategy returns every index once.
TEST(Ordoneaza, PermutariPeSeturiAleatoare) {
    // The fixed seed makes a failure repeatable with the same standard library; the distributions
    // may draw other values with another one.
    std::mt19937 g(5);
    std::uniform_real_distribution<double> u(0, 200), r(0.5, 20);
    std::uniform_int_distribution<int> fel(0, 3), adanc(0, 2), rang(-1, 4);
    for (int set = 0; set < 8; ++set) {
        Piese l;
        std::vector<int> a;
        Ranguri rg;
        // Sizes run from a single piece to 64.
        const int n = 1 + set * 9;
        for (int i = 0; i < n; ++i) {
            const double x = u(g), y = u(g), s = r(g);
            switch (fel(g)) {
            case 0:
                l.push_back(patrat(x, y, s));
                break;
            case 1:
                l.push_back(cerc_poligon(x, y, s, 12));
                break;
            case 2:
                l.push_back({{x, y}, {x, y}});
                break;
            default:
                l.push_back({{x, y}, {x + s, y - s}});
                break;
            }
            a.push_back(adanc(g));
            const int k = rang(g);
            // A draw of -1 leaves the piece without a rank, so ranked and unranked pieces mix
            // under "manual".
            rg.push_back(k < 0 ? Rang{} : Rang{k});
        }
        for (const auto& s : trasee::STRATEGII) {
            for (const auto& c : trasee::CAPETE) {
                Indici o = trasee::ordoneaza(l, {u(g), u(g)}, a, Ordine(s.cheie, c.cheie), rg);
                // Sorting and comparing with the full index list catches a lost, repeated or
                // out-of-range index at once.
                std::sort(o.begin(), o.end());
                EXPECT_EQ(o, toate(l)) << s.cheie << " " << c.cheie;
            }
        }
    }
}

TEST(RangDupaForme, CelMaiApropiatContur) {
    const Piese l{patrat(0, 0), patrat(100, 0), {{52, 5}}, {{48, 5}, {200, 5}}, {}};
    using F = trasee::FormaRang;
    const std::vector<F> forme{F{Rang{7}, regiune(dreptunghi(0, 0, 10, 10))},
                               F{Rang{}, regiune(dreptunghi(100, 0, 110, 10))},
                               F{Rang{3}, trasee::arie(geos::linie({{50, 0}, {50, 10}}))}};
    // For the long piece, seven samples at (48, 5) are 2 mm from the line and one at (200, 5) is
    // 150 mm away, 164 in all. The two squares total over 450, so rank 3 wins.
    const auto r = trasee::rang_dupa_forme(l, forme);
    ASSERT_TRUE(r);
    // On its outline; the nearest shape has no rank; as near to two, the first;
    // a two-point piece is sampled seven times at its first point; an empty piece.
    EXPECT_EQ(*r, (Ranguri{7, std::nullopt, 3, 3, std::nullopt}));
    // A piece inside a closed shape is scored by the outline: the line wins here.
    const Piese in{{{9, 5}, {9, 5}}};
    const std::vector<F> doua{F{Rang{1}, regiune(dreptunghi(0, 0, 40, 10))},
                              F{Rang{2}, trasee::arie(geos::linie({{12, 0}, {12, 10}}))}};
    EXPECT_EQ(*trasee::rang_dupa_forme(in, doua), (Ranguri{2}));
    const Piese egal{{{5, 5}}};
    const std::vector<F> gemene{F{Rang{4}, regiune(dreptunghi(0, 0, 10, 10))},
                                F{Rang{5}, regiune(dreptunghi(0, 0, 10, 10))}};
    EXPECT_EQ(*trasee::rang_dupa_forme(egal, gemene), (Ranguri{4}));
    // With no shapes, or none that has a rank, there is no list at all, which differs from a list
    // of empty ranks.
    EXPECT_FALSE(trasee::rang_dupa_forme(l, std::nullopt));
    EXPECT_FALSE(trasee::rang_dupa_forme(l, std::vector<F>{}));
    EXPECT_FALSE(trasee::rang_dupa_forme(l, std::vector<F>{F{Rang{}, regiune(patrat(0, 0))}}));
}

// ---- the faster forms against plain ones ----

Indici cu_material_simplu(const Piese& lista, const std::vector<Info>& info, const Indici& grup,
                          Punct2 poz, double latime) {
    // The plain form redoes everything each round: it takes the smallest size class of what is
    // left, scores each candidate by the share of its length inside the zone already cut, and
    // picks the nearest among the lowest scores. The faster rule must give the same order.
    const double prag = 2 * latime + 2;
    std::vector<geos::Geometrie> linii(lista.size());
    for (std::size_t i : grup)
        if (lista[i].size() >= 2) linii[i] = geos::linie(lista[i]);
    // Stays null until a piece with a line is cut, so in the first round all scores are 0 and
    // distance decides.
    geos::Geometrie zona;
    Indici rest = grup, r;
    while (!rest.empty()) {
        // The smallest area is sought again each round, so the class moves up as the small pieces
        // run out.
        double amin = INFINITY;
        for (std::size_t i : rest)
            amin = std::min(amin, info[i].arie);
        Indici cand;
        std::vector<double> scor;
        for (std::size_t i : rest)
            if (info[i].arie <= amin * trasee::CLASA_MICI + 0.000001) {
                cand.push_back(i);
                double s = 0;
                // A drill hole's two equal points give a line of no length; the EPS test keeps it
                // from being divided by.
                if (zona && linii[i] && geos::lungime(linii[i].get()) >= trasee::EPS) {
                    const geos::Geometrie in = geos::intersectie(linii[i].get(), zona.get());
                    s = numere::rotunjeste(geos::lungime(in.get()) / geos::lungime(linii[i].get()),
                                           3);
                }
                scor.push_back(s);
            }
        // The piece with the smallest area is itself a candidate, so there is at least one score
        // to take the minimum of.
        const double smin = *std::min_element(scor.begin(), scor.end());
        Indici ok;
        for (std::size_t k = 0; k < cand.size(); ++k)
            if (scor[k] <= smin + 0.001) ok.push_back(cand[k]);
        const std::size_t ales = trasee::_cel_mai_aproape(lista, ok, poz);
        // Erasing keeps the others in group order, which matters because equal distances go to the
        // earlier index in the list.
        rest.erase(std::find(rest.begin(), rest.end(), ales));
        r.push_back(ales);
        poz = lista[ales].back();
        // A single-point piece has no line and leaves the zone as it was.
        if (linii[ales]) {
            geos::Geometrie b = geos::tampon(linii[ales].get(), prag, 16);
            zona = zona ? geos::uniune(zona.get(), b.get()) : std::move(b);
        }
    }
    return r;
}

Piese piese_aleatoare(std::mt19937& g, int n) {
    std::uniform_real_distribution<double> u(0, 150), r(1, 12);
    std::uniform_int_distribution<int> fel(0, 4);
    Piese l;
    for (int i = 0; i < n; ++i) {
        const double x = u(g), y = u(g), s = r(g);
        switch (fel(g)) {
        case 0:
            l.push_back({{x, y}, {x, y}});
            break;
        case 1:
            l.push_back({{x, y}, {x + s, y + s / 2}});
            break;
        case 2:
            l.push_back(cerc_poligon(x, y, s, 10));
            break;
        default:
            // Whole-number sides make equal areas common, so size classes hold several pieces and
            // ties get tested.
            l.push_back(patrat(x, y, std::round(s)));
            break;
        }
    }
    return l;
}

TEST(FormeRapide, CuMaterialCaFormaSimpla) {
    std::mt19937 g(21);
    for (int set = 0; set < 6; ++set) {
        const Piese l = piese_aleatoare(g, 40 + 10 * set);
        const auto i = info(l);
        // These widths give zones of 2, 8, 14 and 42 mm, from hardly touching a neighbour to
        // covering much of the 150 mm field.
        for (double latime : {0.0, 3.0, 6.0, 20.0})
            EXPECT_EQ(trasee::_cu_material(l, i, toate(l), {0, 0}, latime),
                      cu_material_simplu(l, i, toate(l), {0, 0}, latime))
                << set << " " << latime;
    }
}

TEST(FormeRapide, RangCaFormaSimpla) {
    std::mt19937 g(9);
    std::uniform_real_distribution<double> u(0, 150), r(1, 12);
    for (int set = 0; set < 4; ++set) {
        const Piese l = piese_aleatoare(g, 60);
        std::vector<trasee::FormaRang> forme;
        for (int k = 0; k < 15; ++k) {
            const double x = u(g), y = u(g), s = r(g);
            trasee::Arie a = k % 3 == 0 ? trasee::arie(geos::linie({{x, y}, {x + s, y}}))
                                        : regiune(cerc_poligon(x, y, s, 9));
            // A rank equals the shape's index, so a mismatch names the shape that was chosen.
            // Every fourth shape has no rank, and it can still be the nearest.
            forme.push_back({k % 4 == 0 ? Rang{} : Rang{k}, a});
        }
        Ranguri simplu;
        for (const Piesa& p : l) {
            double best = INFINITY;
            Rang ales;
            for (const auto& [rang, geom] : forme) {
                const int t = geos::tip(geom.get());
                // Declared outside the branch because c may point into it; the boundary must live
                // until the sampling below is done.
                geos::Geometrie fr;
                const GEOSGeometry* c = geom.get();
                if (t == GEOS_POLYGON || t == GEOS_MULTIPOLYGON) {
                    fr = geos::frontiera(geom.get());
                    c = fr.get();
                }
                double s = 0;
                for (int k = 0; k < 8; ++k) {
                    // Eight samples spread over the points, with the index cut down to a whole
                    // number: five points give 0, 0, 1, 1, 2, 2, 3, 4. Multiplying before dividing
                    // lands k = 7 exactly on the last point.
                    const Punct2 q =
                        p[static_cast<std::size_t>(k * (static_cast<double>(p.size()) - 1) / 7)];
                    s += geos::distanta(geos::punct(q.x, q.y).get(), c);
                }
                // The strict comparison keeps the first of equally near shapes. An unranked winner
                // leaves the piece without a rank instead of passing it to the next nearest.
                if (s < best) {
                    best = s;
                    ales = rang;
                }
            }
            simplu.push_back(ales);
        }
        EXPECT_EQ(*trasee::rang_dupa_forme(l, forme), simplu) << set;
    }
}

} // namespace
