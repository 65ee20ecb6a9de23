// Sheet nesting by no-fit polygons: the cache, the placement at the best
// vertex, budgets, the sheet limit and the native paths through a fake.

#include "nesting_engine/limbi.h"
#include "nesting_engine/nest_nfp.h"
#include "nesting_engine/nfp.h"
#include "piese.h"
#include "placi_false.h"

#include <gtest/gtest.h>

#include <limits>
#include <numbers>

using namespace nest_nfp;
using nest_engine::_rotations_for;
using piese::drept;
using piese::setari;

namespace {

std::vector<double> doar(const Piece&, const NestSettings&) {
    return {0.0};
}

geos::Anvelopa cutie(const Poligon& p) {
    return geos::anvelopa(p.get());
}

} // namespace

// --- the cache ---

TEST(Cache, EqualOutlinesShareEntries) {
    NFPCache c(0);
    auto a = drept(100, 100), b = drept(100.00001, 100),
         alt = piese::piesa({{100, 0}, {100, 100}, {0, 100}, {0, 0}});
    EXPECT_EQ(c.forma(*a), c.forma(*b));
    EXPECT_NE(c.forma(*a), c.forma(*alt)); // another start vertex
    const auto p1 = c.get(*a, 0, *a, 0);
    const auto p2 = c.get(*b, 0, *b, 0);
    EXPECT_EQ(c.misses, 1);
    EXPECT_EQ(c.hits, 1);
    EXPECT_EQ(p1.first, p2.first); // the same stored polygon
    c.get(*a, 0, *alt, 90);
    c.get(*alt, 90, *a, 0);
    EXPECT_EQ(c.misses, 3);
    // 90 and 90.0004 are one rotation; the shape is the first call's.
    const Poligon s = c.shape(*a, 90.0);
    EXPECT_EQ(c.shape(*a, 90.0004), s);
}

TEST(Cache, SquaresGrownByTheSpacing) {
    NFPCache c5(5), c0(1e-9);
    auto a = drept(100, 100);
    const auto [n5, b5] = c5.get(*a, 0, *a, 0);
    ASSERT_TRUE(b5);
    EXPECT_NEAR(b5->xmin, -105, 1e-9);
    EXPECT_NEAR(b5->ymin, -105, 1e-9);
    EXPECT_NEAR(b5->xmax, 105, 1e-9);
    EXPECT_NEAR(b5->ymax, 105, 1e-9);
    const auto [n0, b0] = c0.get(*a, 0, *a, 0);
    EXPECT_NEAR(b0->xmin, -100, 1e-9);
    EXPECT_NEAR(b0->xmax, 100, 1e-9);
}

TEST(Cache, OutlinesKeepTheirFirstKey) {
    NFPCache c(0);
    auto a = drept(10, 10);
    const CheieForma k = c.forma(*a);
    (*a->outline)[1].x = 50;
    EXPECT_EQ(c.forma(*a), k);
    auto b = drept(10, 10);
    b->outline = piese::contur(*a->outline);
    EXPECT_NE(c.forma(*b), k);
    // A pair that gives no polygon is stored too.
    auto linie = piese::piesa({{0, 0}, {10, 0}, {20, 0}});
    const auto p = c.get(*linie, 0, *linie, 0);
    EXPECT_FALSE(p.first);
    EXPECT_FALSE(p.second);
    c.get(*linie, 0, *linie, 0);
    EXPECT_EQ(c.hits, 1);
    EXPECT_THROW(c.shape(*piese::piesa({{0, 0}, {1, 1}}), 0), geos::EroareGeos);
    EXPECT_THROW(c.shape(*a, std::numeric_limits<double>::quiet_NaN()), Eroare);
    EXPECT_THROW(
        c.forma(*piese::piesa({{0, 0}, {std::numeric_limits<double>::infinity(), 0}, {1, 1}})),
        Eroare);
}

// A finely flattened outline (a C of two arcs, 2,000 chords) is simplified
// outward before its no-fit polygons: the polygon holds every position the
// exact one forbids, forbids little more (within the spacing's slack), and
// is built from far fewer vertices. Judged also by GEOS's distances: no
// position outside it brings the square within the spacing of the C.
TEST(Cache, LongOutlinesAreSimplifiedOutwardFirst) {
    std::vector<Punct2> c;
    const double a0 = std::numbers::pi / 6, a1 = 2 * std::numbers::pi - a0;
    for (int k = 0; k < 1000; ++k)
        c.push_back(
            {100 * std::cos(a0 + (a1 - a0) * k / 999), 100 * std::sin(a0 + (a1 - a0) * k / 999)});
    for (int k = 1000; k-- > 0;)
        c.push_back(
            {80 * std::cos(a0 + (a1 - a0) * k / 999), 80 * std::sin(a0 + (a1 - a0) * k / 999)});
    const double d = 3;
    NFPCache cache(d);
    const auto C = piese::piesa(c), S = drept(3, 3);
    const Poligon n = cache.get(*C, 0, *S, 0).first;
    ASSERT_TRUE(n);
    // The C grown by the spacing, not simplified: round, as far as the
    // spacing reaches, is what the polygon must hold; mitred, as the cache
    // grows it, within the slack of what it may forbid.
    const geos::Geometrie rotund =
        geos::tampon(cache.shape(*C, 0).get(), d, 16, geos::Imbinare::rotunda);
    const geos::Geometrie umflat =
        geos::tampon(cache.shape(*C, 0).get(), d, 16, geos::Imbinare::ascutita, 8.0);
    const geos::Geometrie minim = nfp::nfp(rotund.get(), cache.shape(*S, 0).get());
    const geos::Geometrie exact = nfp::nfp(umflat.get(), cache.shape(*S, 0).get());
    ASSERT_TRUE(minim && exact);
    EXPECT_LE(geos::arie(geos::diferenta(minim.get(), n.get()).get()),
              1e-9 * geos::arie(exact.get()));
    // The spacing's slack, 0.2 mm.
    const geos::Geometrie larg = geos::tampon(exact.get(), 0.2, 16);
    EXPECT_LE(geos::arie(geos::diferenta(n.get(), larg.get()).get()),
              1e-9 * geos::arie(exact.get()));
    EXPECT_LT(geos::numar_puncte(geos::exterior(n.get())),
              geos::numar_puncte(geos::exterior(exact.get())) / 4);
    // C's own frame is the shape's: its box starts at (0, 0).
    const geos::Geometrie inel =
        geos::poligon(geos::puncte(geos::exterior(cache.shape(*C, 0).get())));
    const geos::Geometrie patrat =
        geos::poligon(std::vector<Punct2>{{0, 0}, {3, 0}, {3, 3}, {0, 3}});
    const geos::Pregatita pn = geos::pregateste(n.get());
    const geos::Anvelopa b = geos::anvelopa(n.get());
    int cerute = 0;
    for (int i = 0; i <= 80; ++i)
        for (int j = 0; j <= 80; ++j) {
            const Punct2 t{b.xmin - 1 + (b.xmax - b.xmin + 2) * i / 80.3,
                           b.ymin - 1 + (b.ymax - b.ymin + 2) * j / 80.3};
            const geos::Geometrie pt = geos::punct(t.x, t.y);
            if (geos::intersecteaza(pn.get(), pt.get())) continue;
            ++cerute;
            const geos::Geometrie m = geos::muta(patrat.get(), t.x, t.y);
            EXPECT_GE(geos::distanta(inel.get(), m.get()), d - 1e-6) << t.x << ", " << t.y;
        }
    EXPECT_GT(cerute, 1000);
}

// A fine comb (5,000 coordinates, teeth and gaps of 0.05 mm) among small
// squares at 3 mm spacing, on a sheet that takes a few of them: each shape
// and rotation that stands fixed is grown once, from its simplification
// outward, however many pairs it stands in (grown as it is, the comb took
// a minute a growth). The grown comb holds the comb and keeps the spacing
// from it.
TEST(Cache, EachShapeIsGrownOnceFromItsSimplification) {
    const std::vector<Punct2> c = piese::pieptene_fin();
    ASSERT_EQ(c.size(), 5002u);
    const double d = 3;
    NestSettings s = setari(400, 120, 5, d);
    std::vector<PieceP> v{piese::piesa(c, QStringLiteral("comb"))};
    for (int k = 0; k < 12; ++k)
        v.push_back(drept(30, 30, QStringLiteral("S%1").arg(k)));
    NFPCache cache(d);
    nest_nfp::Optiuni o;
    o.cache = &cache;
    const Rezultat r = nest_nfp::nest_nfp(
        v, s,
        [](const Piece&, const NestSettings&) {
            return std::vector<double>{0.0, 90.0};
        },
        o);
    EXPECT_TRUE(r.unplaced.empty());
    // Two shapes at two rotations at most, in more pairs.
    EXPECT_LE(cache.cresteri, 4);
    EXPECT_LT(cache.cresteri, cache.misses);
    const Poligon u = cache.umflata(*v[0], 0);
    EXPECT_LT(geos::numar_puncte(geos::exterior(u.get())), 300);
    const geos::Geometrie inel =
        geos::linie(geos::puncte(geos::exterior(cache.shape(*v[0], 0).get())));
    EXPECT_TRUE(geos::acopera(geos::pregateste(u.get()).get(), inel.get()));
    const geos::Geometrie margine = geos::linie(geos::puncte(geos::exterior(u.get())));
    EXPECT_GE(geos::distanta(inel.get(), margine.get()), d - 1e-6);
}

// --- the placement ---

TEST(NestNfp, FirstPiecesAndTies) {
    const NestSettings s = setari(1000, 500, 10);
    EXPECT_TRUE(nest_nfp::nest_nfp({}, s, doar).plates.empty());
    auto p = drept(100, 100);
    const Rezultat r = nest_nfp::nest_nfp({p}, s, [](const Piece&, const NestSettings&) {
        return std::vector<double>{0.0, 90.0};
    });
    ASSERT_EQ(r.plates.size(), 1u);
    EXPECT_EQ(r.plates[0].placements[0].x, 10);
    EXPECT_EQ(r.plates[0].placements[0].y, 10);
    EXPECT_EQ(*p->rot, 0.0);
    EXPECT_EQ(*p->plate_idx, 0);
    // A piece as large as the usable area fits on its single point.
    EXPECT_EQ(nest_nfp::nest_nfp({drept(980, 480)}, s, doar).plates.size(), 1u);
    // The second piece rests beside the first at the spacing.
    const NestSettings s5 = setari(1000, 500, 10, 5);
    const Rezultat d = nest_nfp::nest_nfp({drept(100, 100), drept(100, 100)}, s5, doar);
    ASSERT_EQ(d.plates[0].placements.size(), 2u);
    EXPECT_NEAR(cutie(d.plates[0].placements[1].poly).xmin, 115, 1e-9);
    EXPECT_NEAR(cutie(d.plates[0].placements[1].poly).ymin, 10, 1e-9);
    // Columns first with the vertical score.
    Optiuni o;
    o.scor = &scor_vertical;
    const Rezultat v = nest_nfp::nest_nfp({drept(100, 100), drept(100, 100)}, s5, doar, o);
    EXPECT_NEAR(v.plates[0].placements[1].x, 10, 1e-9);
    EXPECT_NEAR(v.plates[0].placements[1].y, 115, 1e-9);
}

TEST(NestNfp, OrdersAndCallbacks) {
    NestSettings s = setari(1000, 500, 0);
    s.grain_continuous = true;
    auto mic = drept(10, 10, "a"), mare = drept(50, 50, "b");
    mic->cabinet = QStringLiteral("A");
    mare->cabinet = QStringLiteral("B");
    Optiuni o;
    o.keep_order = true;
    std::vector<std::pair<int, int>> prog, puse;
    o.progress = [&](int k, int, int foaie) { prog.push_back({k, foaie}); };
    o.on_place = [&](const Placement& p, int foaie) {
        puse.push_back({static_cast<int>(p.x), foaie});
        throw std::runtime_error("ignored");
    };
    const Rezultat r = nest_nfp::nest_nfp({mare, mic}, s, doar, o);
    EXPECT_EQ(r.plates[0].placements[0].piece, mare); // kept, not by cabinet
    EXPECT_EQ(r.plates[0].placements.size(), 2u);
    EXPECT_EQ(prog, (std::vector<std::pair<int, int>>{{1, 1}, {2, 1}}));
    EXPECT_EQ(puse.size(), 2u);
    EXPECT_EQ(puse[0].second, 0);
    o.keep_order = false;
    EXPECT_EQ(nest_nfp::nest_nfp({mare, mic}, s, doar, o).plates[0].placements[0].piece, mic);
}

TEST(NestNfp, WarningsSheetsAndBudget) {
    const NestSettings s = setari(2800, 2070, 10);
    const Rezultat mare = nest_nfp::nest_nfp({drept(3000, 10)}, s, doar);
    EXPECT_EQ(mare.warnings,
              QStringList{"1 piese nu incap pe o placa de 2800x2070mm (cu margine 10mm)."});
    EXPECT_EQ(mare.unplaced.size(), 1u);

    const NestSettings m = setari(100, 100, 0);
    const Rezultat r = nest_nfp::nest_nfp(piese::copii(201, 100, 100), m, doar);
    EXPECT_EQ(r.plates.size(), 200u);
    EXPECT_EQ(r.unplaced.size(), 1u);
    EXPECT_EQ(r.warnings, QStringList{"Stopped at 200 sheets."});

    // One read a second: the budget runs out after the second piece.
    double t = 0;
    Optiuni o;
    o.ceas = [&t] { return t++; };
    o.time_budget = 2.5;
    const Rezultat b = nest_nfp::nest_nfp(piese::copii(5, 10, 10), s, doar, o);
    ASSERT_EQ(b.plates.size(), 1u);
    EXPECT_EQ(b.plates[0].placements.size(), 2u);
    EXPECT_EQ(b.unplaced.size(), 3u);
    EXPECT_TRUE(b.warnings[0].startsWith("3 piese nu incap"));
    o.time_budget = 0; // no limit
    EXPECT_EQ(nest_nfp::nest_nfp(piese::copii(5, 10, 10), s, doar, o).plates[0].placements.size(),
              5u);
}

TEST(NestNfp, ACachePassedAgainOnlyHits) {
    const NestSettings s = setari(1000, 500, 10, 2);
    NFPCache c(2);
    Optiuni o;
    o.cache = &c;
    const auto job = [] {
        return std::vector<PieceP>{drept(100, 50), piese::el(80, 80, 20), drept(100, 50),
                                   piese::el(80, 80, 20)};
    };
    const Rezultat a = nest_nfp::nest_nfp(job(), s, _rotations_for, o);
    const int misses = c.misses;
    const int hits = c.hits;
    const Rezultat b = nest_nfp::nest_nfp(job(), s, _rotations_for, o);
    EXPECT_EQ(c.misses, misses);
    EXPECT_GT(c.hits, hits);
    ASSERT_EQ(a.plates[0].placements.size(), b.plates[0].placements.size());
    for (size_t i = 0; i < a.plates[0].placements.size(); ++i) {
        EXPECT_EQ(a.plates[0].placements[i].x, b.plates[0].placements[i].x);
        EXPECT_EQ(a.plates[0].placements[i].y, b.plates[0].placements[i].y);
    }
}

// --- the native paths ---

TEST(Nativ, AbsentWithoutTheLibrary) {
    EXPECT_FALSE(motor_rapid_nfp_exista());
    NFPCache c(0);
    EXPECT_THROW(c.rs(), Eroare);
    EXPECT_EQ(QString(morvalet::VERSIUNE), QStringLiteral("1.49.1"));
    EXPECT_EQ(morvalet::tr("{Name} stays"), QStringLiteral("{Name} stays"));
    EXPECT_EQ(morvalet::tr("{n} of", {{"n", 3}}), QStringLiteral("3 of"));
}

TEST(Nativ, EqualShapesShareAnIdAndSheetsAppearWhenUsed) {
    placi_false::Instalat fals;
    EXPECT_TRUE(motor_rapid_nfp_exista());
    auto& st = placi_false::stare();
    st.raspuns = [](const placi_false::Apel&) {
        placi_false::Raspuns r;
        r.puse = {1, 0, 1, 5, 5, 0, 1, 0, 20, 30, 2, 0, 0, 100, 5};
        r.rest = {};
        return r;
    };
    NestSettings s = setari(1000, 500, 10, 3);
    auto a = drept(100, 50, "a"), b = drept(100, 50, "b"), c = drept(20, 20, "c");
    const auto rot = [](const Piece&, const NestSettings&) {
        return std::vector<double>{0.0, 90.0};
    };
    std::vector<std::pair<int, int>> prog;
    Optiuni o;
    o.keep_order = true;
    o.time_budget = 2;
    o.progress = [&](int k, int, int foaie) { prog.push_back({k, foaie}); };
    o.on_place = [](const Placement&, int) { throw std::runtime_error("always"); };
    const Rezultat r = nest_nfp::nest_nfp({a, b, c}, s, rot, o);
    // a and b share both orientations: four registrations for three pieces.
    EXPECT_EQ(st.orientari.size(), 4u);
    ASSERT_EQ(st.apeluri.size(), 1u);
    EXPECT_EQ(st.apeluri[0].ids[0], st.apeluri[0].ids[1]);
    EXPECT_EQ(st.apeluri[0].timp, 2.0);
    EXPECT_FALSE(st.apeluri[0].vertical);
    EXPECT_EQ(st.orientari[0].w, 100);
    EXPECT_EQ(st.orientari[0].inel.size(), 8u);
    EXPECT_NEAR(st.orientari[0].umflat[0], -3, 1e-9);
    // Sheet 1 appears at its first placement; a later one of sheet 0 joins sheet 0.
    ASSERT_EQ(r.plates.size(), 2u);
    EXPECT_EQ(r.plates[1].idx, 1);
    EXPECT_EQ(r.plates[0].placements.size(), 2u);
    EXPECT_EQ(r.plates[1].placements.size(), 1u);
    EXPECT_EQ(r.plates[0].placements[0].piece, b);
    EXPECT_EQ(r.plates[0].placements[1].piece, c);
    EXPECT_EQ(*b->rot, 90.0);
    EXPECT_EQ(*a->plate_idx, 1);
    EXPECT_EQ(r.plates[1].placements[0].x, 20);
    EXPECT_EQ(r.plates[1].placements[0].y, 30);
    EXPECT_EQ(prog, (std::vector<std::pair<int, int>>{{1, 1}, {2, 2}, {3, 1}}));
    EXPECT_TRUE(r.warnings.isEmpty());
    // The engine answers; a score of our own keeps the built-in path.
    o.scor = [](double x, double y) { return x + y; };
    nest_nfp::nest_nfp({drept(10, 10)}, s, rot, o);
    EXPECT_EQ(st.apeluri.size(), 1u);
    s.nfp_builtin = true;
    o.scor = nullptr;
    nest_nfp::nest_nfp({drept(10, 10)}, s, rot, o);
    EXPECT_EQ(st.apeluri.size(), 1u);
}

// An outline round no area is refused by name on the native roads too,
// before the engine is called, and a placed outline that crosses itself is
// the piece's own ring over the footprint it takes.
TEST(Nativ, OutlinesAreReadAsOnTheBuiltInRoads) {
    placi_false::Instalat fals;
    auto& st = placi_false::stare();
    st.raspuns = [](const placi_false::Apel&) {
        placi_false::Raspuns r;
        r.puse = {0, 0, 0, 5, 5, 1, 0, 0, 100, 5};
        return r;
    };
    NestSettings s = setari(1000, 500, 10, 0);
    const auto linie = piese::piesa({{0, 0}, {80, 0}, {40, 0}}, QStringLiteral("L"));
    for (const bool nfp : {false, true}) {
        SCOPED_TRACE(nfp);
        try {
            if (nfp)
                nest_nfp::nest_nfp({drept(10, 10), linie}, s, doar);
            else
                nest_engine::nest({drept(10, 10), linie}, s);
            ADD_FAILURE() << "accepted";
        } catch (const Eroare& e) {
            EXPECT_EQ(e.mesaj().toStdString(), "The outline of L encloses no area.");
        }
    }
    EXPECT_TRUE(st.apeluri.empty());
    const auto funda = piese::piesa({{0, 0}, {60, 40}, {60, 0}, {0, 40}}, QStringLiteral("B"));
    const Rezultat r = nest_nfp::nest_nfp({funda, drept(10, 10)}, s, doar);
    ASSERT_EQ(r.plates.size(), 1u);
    const Placement& q = r.plates[0].placements[0];
    ASSERT_EQ(q.piece, funda);
    ASSERT_TRUE(q.amprenta);
    EXPECT_TRUE(geos::e_valid(q.amprenta.get()));
    EXPECT_FALSE(geos::e_valid(q.poly.get()));
    const geos::Anvelopa b = cutie(q.poly);
    EXPECT_EQ(b.xmin, q.x);
    EXPECT_EQ(*funda->pos, (Punct2{q.x, q.y}));
    EXPECT_NEAR(geos::arie(q.amprenta.get()), 2 * 600, 10.0);
}

TEST(Nativ, WarningsOfBothPaths) {
    placi_false::Instalat fals;
    auto& st = placi_false::stare();
    st.raspuns = [](const placi_false::Apel&) {
        placi_false::Raspuns r;
        r.rest = {0};
        r.nu_incap = 3;
        r.peste_200 = true;
        return r;
    };
    NestSettings s = setari(2800, 2070, 10, 4);
    auto p = drept(10, 10);
    const Rezultat n = nest_nfp::nest_nfp({p}, s, doar);
    EXPECT_EQ(n.unplaced, std::vector<PieceP>{p});
    EXPECT_EQ(n.warnings,
              (QStringList{"3 piese nu incap pe o placa de 2800x2070mm (cu margine 10mm).",
                           "Stopped at 200 sheets."}));
    const Rezultat d = nest_engine::nest({p}, s);
    EXPECT_EQ(
        d.warnings,
        (QStringList{"3 piese nu incap pe o placa de 2800x2070mm (cu margine 10mm) -- verifica "
                     "dimensiunea placii sau rotatiile permise.",
                     "Stopped at 200 sheets -- it looks like an unwanted loop."}));
    ASSERT_EQ(st.apeluri.size(), 2u);
    EXPECT_TRUE(st.apeluri[1].simplu);
    EXPECT_EQ(st.apeluri[1].spacing, 4);
    EXPECT_EQ(st.apeluri[1].step, 20);
    EXPECT_EQ(st.apeluri[0].timp, std::nullopt);
    // A piece with no rotation goes with no ids; an engine that reports
    // nothing odd gives no warning, whatever it left out.
    st.raspuns = [](const placi_false::Apel&) {
        placi_false::Raspuns r;
        r.rest = {0, 1};
        return r;
    };
    const Rezultat f = nest_nfp::nest_nfp(
        {drept(10, 10), drept(20, 20)}, s, [](const Piece& q, const NestSettings&) {
            return q.outline->at(1).x == 10 ? std::vector<double>{} : std::vector<double>{0.0};
        });
    EXPECT_EQ(st.apeluri.back().ids[1].size(), 0u); // larger first: the 10 x 10 is second
    EXPECT_EQ(st.apeluri.back().ids[0].size(), 1u);
    EXPECT_EQ(f.unplaced.size(), 2u);
    EXPECT_TRUE(f.warnings.isEmpty());
    // No pieces: the engine is still asked, with an empty table.
    st.raspuns = [](const placi_false::Apel&) { return placi_false::Raspuns{}; };
    const Rezultat g = nest_nfp::nest_nfp({}, s, doar);
    EXPECT_TRUE(g.plates.empty() && g.unplaced.empty() && g.warnings.isEmpty());
    EXPECT_EQ(st.apeluri.size(), 4u);
    EXPECT_TRUE(st.apeluri.back().ids.empty());
    // The built-in path when asked for.
    s.nfp_builtin = true;
    EXPECT_EQ(nest_engine::nest({drept(10, 10)}, s).plates.size(), 1u);
    EXPECT_EQ(st.apeluri.size(), 4u);
}

TEST(Nativ, MalformedResultsTouchNothing) {
    placi_false::Instalat fals;
    auto& st = placi_false::stare();
    const NestSettings s = setari(1000, 500, 10);
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const std::vector<std::pair<const char*, placi_false::Raspuns>> rele = {
        {"four parts", {{}, {}, 0, false, 4}},
        {"piece out of range", {{2, 0, 0, 0, 0}, {}}},
        {"rotation out of range", {{0, 0, 1, 0, 0}, {}}},
        {"a sheet skipped", {{0, 1, 0, 0, 0}, {}}},
        {"a NaN", {{0, 0, 0, nan, 0}, {}}},
        {"a six-number placement", {{0, 0, 0, 0, 0, 0}, {}}},
        {"rest out of range", {{}, {5}}},
        {"an engine failure", {{}, {}, 0, false, 5, 1}},
        {"two results", {{}, {}, 0, false, 5, 0, 2}},
        {"none", {{}, {}, 0, false, 5, 0, 0}},
    };
    for (const auto& [nume, r] : rele) {
        st.raspuns = [r](const placi_false::Apel&) { return r; };
        auto a = drept(10, 10), b = drept(20, 10);
        EXPECT_THROW(nest_nfp::nest_nfp({a, b}, s, doar), Eroare) << nume;
        EXPECT_FALSE(a->placed || b->placed) << nume;
    }
    // What progress raises reaches the caller.
    st.raspuns = [](const placi_false::Apel&) {
        placi_false::Raspuns r;
        r.puse = {0, 0, 0, 10, 10};
        return r;
    };
    Optiuni o;
    o.progress = [](int, int, int) { throw std::runtime_error("progress"); };
    EXPECT_THROW(nest_nfp::nest_nfp({drept(10, 10)}, s, doar, o), std::runtime_error);
}

TEST(Nativ, OrientationsRegisterOncePerKey) {
    placi_false::Instalat fals;
    NFPCache c(0);
    auto a = drept(10, 10);
    EXPECT_EQ(c.rs_id(*a, 90), c.rs_id(*a, 90.0001));
    EXPECT_EQ(placi_false::stare().orientari.size(), 1u);
    // Without spacing the grown ring is the ring.
    EXPECT_EQ(placi_false::stare().orientari[0].inel, placi_false::stare().orientari[0].umflat);
    EXPECT_EQ(placi_false::stare().instante, 1);
}

// The time asked is heard inside a piece's search: the clock is read each
// time the no-fit work since the last read reaches MUNCA_CEAS, and once it
// says the budget is past no more polygons are built.
TEST(NestNfp, TheTimeIsAskedWithinAPiecesNoFitWork) {
    // Sixteen wavy rings of 120 points, every 45 degrees: each piece meets
    // every placed one at eight angles.
    const auto lot = [] {
        std::vector<PieceP> v;
        for (int k = 0; k < 16; ++k) {
            std::vector<Punct2> p;
            for (int i = 0; i < 119; ++i) {
                const double a = 2 * std::numbers::pi * i / 119;
                const double r = 30 + 4 * std::cos(7 * a + k);
                p.push_back({r * std::cos(a), r * std::sin(a)});
            }
            v.push_back(piese::piesa(p, QStringLiteral("G%1").arg(k)));
        }
        return v;
    };
    NestSettings s = setari(400, 300, 5, 2);
    s.allow_rot_90 = true;
    s.allow_rot_180 = true;
    s.free_rotation = true;
    s.free_step = 45.0;
    // Once with time to spare, once with the clock past the budget as soon
    // as the work passes three reads' worth.
    for (const bool tarziu : {false, true}) {
        SCOPED_TRACE(tarziu);
        NFPCache cache(2);
        // The work done at each read of the clock.
        std::vector<std::size_t> citiri;
        Optiuni o;
        o.cache = &cache;
        o.time_budget = 100;
        o.ceas = [&] {
            citiri.push_back(cache.munca);
            return tarziu && cache.munca > 3 * MUNCA_CEAS ? 1000.0 : 0.0;
        };
        const Rezultat r = nest_nfp::nest_nfp(lot(), s, &_rotations_for, o);
        ASSERT_GE(citiri.size(), 4u);
        std::size_t gol = 0;
        for (size_t k = 1; k < citiri.size(); ++k)
            gol = std::max(gol, citiri[k] - citiri[k - 1]);
        // A read a slice of work, overrun by at most one polygon and the
        // regions of one placed piece.
        EXPECT_LE(gol, MUNCA_CEAS + 240 * 240 + 400);
        if (tarziu) {
            // Nothing built after the read that saw the budget past.
            EXPECT_EQ(cache.munca, citiri.back());
            EXPECT_FALSE(r.unplaced.empty());
        } else {
            EXPECT_TRUE(r.unplaced.empty());
        }
    }
}
