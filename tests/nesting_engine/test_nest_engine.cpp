// Sheet nesting by the bottom-left slide: the records, the rotations a piece
// may take, the slide, the driver's sheets and warnings, the check of a
// result, common cuts and the cut plan.

#include "nesting_engine/nest_engine.h"
#include "piese.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace nest_engine;
using piese::drept;
using piese::setari;

namespace {

Poligon poligon(std::vector<Punct2> p) {
    return comun(geos::poligon(p));
}

Poligon dreptunghi(double x1, double y1, double x2, double y2) {
    return poligon({{x1, y1}, {x2, y1}, {x2, y2}, {x1, y2}});
}

// A sheet holding the given outlines, each on a piece of its own.
Plate placa(const std::vector<Poligon>& p) {
    Plate r(0, 1000, 1000, 0);
    for (const Poligon& q : p) {
        const geos::Anvelopa b = geos::anvelopa(q.get());
        r.placements.push_back({drept(1, 1), b.xmin, b.ymin, 0, q});
    }
    return r;
}

geos::Anvelopa cutie(const Placement& p) {
    return geos::anvelopa(p.poly.get());
}

// The piece's outline turned by rot about (0, 0), its box moved to start at pos.
std::vector<Punct2> asezat(const Piece& p, double rot, Punct2 pos) {
    const geos::Geometrie g = geos::roteste(poligon_piesa(p).get(), rot, {0, 0});
    const geos::Anvelopa b = geos::anvelopa(g.get());
    std::vector<Punct2> r = geos::puncte(geos::exterior(g.get()));
    for (Punct2& q : r)
        q = {q.x - b.xmin + pos.x, q.y - b.ymin + pos.y};
    return r;
}

// How far apart the points of the ring and those of the polygon's exterior
// are, one by one; infinite when they are not as many.
double departe(const std::vector<Punct2>& a, const GEOSGeometry* g) {
    const std::vector<Punct2> b = geos::puncte(geos::exterior(g));
    if (a.size() != b.size()) return INFINITY;
    double d = 0;
    for (size_t i = 0; i < a.size(); ++i)
        d = std::max({d, std::fabs(a[i].x - b[i].x), std::fabs(a[i].y - b[i].y)});
    return d;
}

} // namespace

// --- records ---

TEST(Inregistrari, APlateStartsEmptyAndMeasuresItself) {
    Plate a(0, 100, 50, 0), b(1, 100, 50, 5);
    a.common_cuts.push_back({{0, 0}, {1, 1}});
    EXPECT_TRUE(b.common_cuts.empty() && b.cut_plan.empty() && b.placements.empty() &&
                b.remnants.empty() && b.losses.empty());
    EXPECT_EQ(a.used_area(), 0);
    EXPECT_EQ(Plate(0, 0, 50, 0).efficiency(), 0.0);
    const geos::Anvelopa u = geos::anvelopa(a.usable().get());
    EXPECT_EQ(u.xmin, 0);
    EXPECT_EQ(u.xmax, 100);
    EXPECT_EQ(u.ymax, 50);
    const geos::Anvelopa v = geos::anvelopa(b.usable().get());
    EXPECT_EQ(v.xmin, 5);
    EXPECT_EQ(v.ymax, 45);
    b.placements.push_back({drept(1, 1), 5, 5, 0, dreptunghi(5, 5, 55, 25)});
    EXPECT_EQ(b.used_area(), 1000);
    EXPECT_EQ(b.efficiency(), 20.0);
}

// Attributes are read only where a path needs them.
TEST(Inregistrari, APieceWithOnlyItsOutlineAndQuarterTurnsNests) {
    auto p = std::make_shared<Piece>();
    p->outline = piese::contur({{0, 0}, {100, 0}, {100, 50}, {0, 50}});
    p->allow_rot_90 = true;
    const Rezultat r = nest({p}, setari());
    ASSERT_EQ(r.plates.size(), 1u);
    EXPECT_TRUE(*p->placed);
    NestSettings s = setari();
    s.grain_continuous = true;
    EXPECT_THROW(nest({p}, s), EroareAtribut);
    NestSettings fara = setari();
    fara.usable_w.reset();
    EXPECT_THROW(nest({p}, fara), EroareAtribut);
    EXPECT_TRUE(nest({}, NestSettings{}).plates.empty());
}

TEST(Inregistrari, OutlinesThatGiveNoPolygonAreRefused) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    EXPECT_THROW(nest({piese::piesa({{0, 0}, {10, 0}})}, setari()), geos::EroareGeos);
    for (const auto& p : {piese::piesa({{0, 0}, {nan, 0}, {10, 10}}),
                          piese::piesa({{0, 0}, {inf, 0}, {10, 10}})}) {
        try {
            nest({p}, setari());
            ADD_FAILURE() << "accepted";
        } catch (const geos::EroareGeos&) {
            ADD_FAILURE() << "reached GEOS";
        } catch (const Eroare&) {
        }
    }
    NestSettings s = setari();
    s.step = nan;
    EXPECT_THROW(nest({drept(10, 10)}, s), Eroare);
    auto fara = std::make_shared<Piece>();
    EXPECT_THROW(nest({fara}, setari()), EroareAtribut);
}

// Outlines are read before the first placement as everything they go
// round: a valid polygon as it is; a ring that doubles back into itself as
// the area it encloses; one that crosses or touches itself, or sends a
// spike out, as one piece over all its lobes and its whole line, grown by
// no more than the band. One round no area stops the job with its name,
// and nothing is placed.
TEST(Inregistrari, OutlinesAreWhatTheyGoRoundOrRefusedByName) {
    struct Caz {
        const char* nume;
        std::vector<Punct2> inel;
        double arie; // of the parts GEOS's MakeValid finds; 0: refused
    };
    const Caz cazuri[] = {
        {"repeated points",
         {{0, 0}, {0, 0}, {0, 0}, {100, 0}, {100, 50}, {100, 50}, {0, 50}, {0, 0}},
         5000},
        {"a spike into itself",
         {{0, 0}, {100, 0}, {100, 50}, {50, 50}, {50, 25}, {50, 50}, {0, 50}},
         5000},
        {"touching itself at a point",
         {{0, 0}, {100, 0}, {100, 50}, {50, 0}, {50, 50}, {0, 50}},
         2500 + 1250},
        {"a bow tie", {{0, 0}, {10, 10}, {10, 0}, {0, 10}}, 50},
        {"a spike outwards",
         {{0, 0}, {100, 0}, {100, 20}, {150, 20}, {100, 20}, {100, 50}, {0, 50}},
         5000},
        {"points on one line", {{0, 0}, {10, 0}, {20, 0}}, 0},
    };
    for (const Caz& c : cazuri) {
        SCOPED_TRACE(c.nume);
        const PieceP mic = drept(10, 10, "A");
        const PieceP p = piese::piesa(c.inel, QStringLiteral("B"));
        if (c.arie == 0) {
            try {
                nest({mic, p}, setari());
                ADD_FAILURE() << "accepted";
            } catch (const Eroare& e) {
                EXPECT_EQ(e.mesaj().toStdString(), "The outline of B encloses no area.");
            }
            EXPECT_FALSE(mic->placed.has_value());
            continue;
        }
        const geos::Geometrie f = contur_valid(*p);
        EXPECT_EQ(geos::tip(f.get()), GEOS_POLYGON);
        EXPECT_TRUE(geos::e_valid(f.get()));
        const geos::Geometrie inel = geos::linie(c.inel);
        EXPECT_TRUE(geos::acopera(geos::pregateste(f.get()).get(), inel.get()));
        const double lung = geos::lungime(inel.get());
        EXPECT_GE(geos::arie(f.get()), c.arie - 1e-9);
        EXPECT_LE(geos::arie(f.get()), c.arie + 4 * BANDA * lung);
        const Rezultat r = nest({mic, p}, setari());
        ASSERT_EQ(r.plates.size(), 1u);
        ASSERT_EQ(r.plates[0].placements.size(), 2u);
        // Each placement is the piece's own outline, turned and moved so
        // that its box starts at (x, y), over the footprint it takes there.
        for (const Placement& q : r.plates[0].placements) {
            EXPECT_LE(departe(asezat(*q.piece, q.rot, {q.x, q.y}), q.poly.get()), 1e-9);
            EXPECT_TRUE(geos::e_valid(q.ocupat()));
            const geos::Geometrie l = geos::linie(geos::puncte(geos::exterior(q.poly.get())));
            EXPECT_TRUE(geos::acopera(geos::pregateste(q.ocupat()).get(), l.get()));
        }
        EXPECT_DOUBLE_EQ(r.plates[0].used_area(), 100 + geos::arie(f.get()));
        EXPECT_TRUE(*p->placed);
    }
}

// --- rotations and grain ---

TEST(Rotatii, TheTableOfCases) {
    struct Caz {
        const char* nume;
        std::optional<QString> grain; // a grained piece when set
        bool respect, rot_h, r90_piesa, r90, r180, continuu, liber;
        std::optional<bool> r270;
        double pas;
        std::vector<double> asteptat;
    };
    const std::vector<Caz> cazuri = {
        {"H", QString(" h "), true, true, true, true, false, false, false, true, 15, {90}},
        {"H half turn", QString("H"), true, true, true, true, true, false, false, true, 15, {90, 270}},
        {"H not turned", QString("H"), true, false, true, true, true, false, false, true, 15, {0, 180}},
        {"H with continuous grain", QString("H"), true, true, true, true, true, true, false, true, 15,
         {90, 270}},
        {"V ignores quarter turns", QString("V"), true, true, true, true, false, false, true, true, 15,
         {0}},
        {"empty grain as V", QString(""), true, true, true, true, true, false, false, true, 15, {0, 180}},
        {"other grain as V", QString("X"), true, true, true, true, false, false, false, true, 15, {0}},
        {"grain not respected", QString("H"), false, true, true, true, false, false, false, true, 15,
         {0, 90, 270}},
        {"continuous", std::nullopt, false, true, true, true, true, true, false, true, 15, {0}},
        {"piece without quarter turns", std::nullopt, false, true, false, true, true, false, false, true,
         15, {0, 180}},
        {"quarter turns", std::nullopt, false, true, true, true, true, false, false, true, 15,
         {0, 90, 180, 270}},
        {"270 without 90", std::nullopt, false, true, true, false, false, false, false, std::nullopt, 15,
         {0, 270}},
        {"none", std::nullopt, false, true, true, false, false, false, false, false, 15, {0}},
        {"free 100", std::nullopt, false, true, true, true, false, false, true, true, 100,
         {0, 100, 200, 300}},
        {"free 100 half turn", std::nullopt, false, true, true, true, true, false, true, true, 100,
         {0, 100, 180, 200, 300}},
        {"free 400", std::nullopt, false, true, true, true, true, false, true, true, 400, {0, 180}},
    };
    for (const Caz& c : cazuri) {
        auto p = drept(10, 5);
        if (c.grain) {
            p->has_grain = true;
            p->grain = *c.grain;
        }
        p->allow_rot_90 = c.r90_piesa;
        NestSettings s = setari();
        s.respect_grain = c.respect;
        s.rot_fibra_h = c.rot_h;
        s.allow_rot_90 = c.r90;
        s.allow_rot_180 = c.r180;
        s.allow_rot_270 = c.r270;
        s.grain_continuous = c.continuu;
        s.free_rotation = c.liber;
        s.free_step = c.pas;
        EXPECT_EQ(_rotations_for(*p, s), c.asteptat) << c.nume;
    }
}

TEST(Rotatii, FreeStepsAddUpAndRound) {
    auto p = drept(10, 5);
    NestSettings s = setari();
    s.free_rotation = true;
    s.free_step = 15;
    EXPECT_EQ(_rotations_for(*p, s).size(), 24u);
    s.free_step = 7;
    s.allow_rot_180 = true;
    const auto r7 = _rotations_for(*p, s);
    EXPECT_EQ(r7.size(), 53u);
    EXPECT_EQ(r7.back(), 357.0);
    // Repeated addition drifts; the rounding to 3 decimals takes it back.
    s.free_step = 0.1 + 1.2;
    const auto r13 = _rotations_for(*p, s);
    for (double a : r13)
        EXPECT_EQ(a, std::round(a * 1000) / 1000);
    for (double pas : {0.0, -5.0, 0.5, std::numeric_limits<double>::quiet_NaN()}) {
        s.free_step = pas;
        const auto r = _rotations_for(*p, s);
        EXPECT_EQ(r.size(), 360u) << pas;
        EXPECT_EQ(r.back(), 359.0);
    }
    NestSettings fara = setari();
    fara.respect_grain.reset();
    EXPECT_THROW(_rotations_for(*p, fara), EroareAtribut);
    EXPECT_EQ(unghi_fibra(*p, s), std::nullopt);
    p->has_grain = true;
    p->grain = QStringLiteral("h");
    EXPECT_EQ(unghi_fibra(*p, s), 90.0);
    EXPECT_EQ(orientare_fibra(*p, s), std::nullopt); // grain not respected
}

// --- the slide ---

TEST(Alunecare, CollisionsNeedArea) {
    Asezate a;
    a.poligoane = {dreptunghi(0, 0, 10, 10)};
    a.arbore = std::make_unique<geos::ArboreSTR>();
    a.arbore->adauga(geos::anvelopa(a.poligoane[0].get()), 0);
    EXPECT_FALSE(_collides(dreptunghi(10, 0, 20, 10).get(), a, 0));      // an edge shared
    EXPECT_FALSE(_collides(dreptunghi(10 - 1e-11, 0, 20, 10).get(), a, 0)); // 1e-10 mm2
    EXPECT_TRUE(_collides(dreptunghi(9.9, 0, 20, 10).get(), a, 0));
    EXPECT_TRUE(_collides(dreptunghi(14, 0, 20, 10).get(), a, 5));
    EXPECT_FALSE(_collides(dreptunghi(15, 0, 20, 10).get(), a, 5));
}

TEST(Alunecare, PiecesRestBottomLeftAtTheSpacing) {
    NestSettings s = setari(1000, 500, 10, 5);
    s.step = 2.0;
    const Rezultat r = nest({drept(200, 100, "A"), drept(150, 100, "B")}, s);
    ASSERT_EQ(r.plates.size(), 1u);
    const auto& pl = r.plates[0].placements;
    ASSERT_EQ(pl.size(), 2u);
    EXPECT_EQ(pl[0].x, 10);
    EXPECT_EQ(pl[0].y, 10);
    // The second rests beside the first, the gap within one last step.
    const double gap = cutie(pl[1]).xmin - cutie(pl[0]).xmax;
    EXPECT_GE(gap, 5 - 1e-6);
    EXPECT_LT(gap, 5 + 0.0625);
    EXPECT_EQ(cutie(pl[1]).ymin, 10);
    EXPECT_EQ(pl[1].piece->pos->x, pl[1].x);
}

TEST(Alunecare, ExactFitsTouchTheUsableEdge) {
    // Just wider than the usable width by 1e-6 is still tried; it touches
    // both edges and fits.
    NestSettings s = setari(100, 100, 10, 0);
    const Rezultat r = nest({drept(80, 80)}, s);
    EXPECT_EQ(r.plates.size(), 1u);
    s.usable_w = 80 - 1e-6;
    EXPECT_EQ(nest({drept(80, 80)}, s).plates.size(), 1u);
    s.usable_w = 80 - 1e-5;
    EXPECT_TRUE(nest({drept(80, 80)}, s).plates.empty());
}

TEST(Alunecare, TheNewestFourHundredAnchors) {
    Plate p(0, 100000, 100000, 5);
    StarePlaca st(p, 5);
    for (int i = 0; i < 133; ++i)
        st.inregistreaza(dreptunghi(i * 20.0 + 5, 5, i * 20.0 + 15, 15), 0);
    ASSERT_EQ(st.ancore().size(), 400u);
    EXPECT_EQ(st.ancore().front().x, 5);
    EXPECT_EQ(st.ancore().front().y, 5);
    st.inregistreaza(dreptunghi(133 * 20.0 + 5, 5, 133 * 20.0 + 15, 15), 0);
    ASSERT_EQ(st.ancore().size(), 400u);
    // The three oldest are gone: the first anchor and two of the first
    // placement's.
    EXPECT_EQ(st.ancore().front().x, 15);
    EXPECT_EQ(st.ancore().front().y, 15);
}

// A wall with a ledge 0.5 mm deep from y = 10: lying flat the piece rests
// at x = 5, standing at x = 5.5 against both, with about 25 mm2 more contact.
TEST(Alunecare, ContactOutweighsHalfAMillimetre) {
    for (const bool grupeaza : {false, true}) {
        NestSettings s = setari(1000, 1000, 0, 0);
        s.step = 2.0;
        s.allow_rot_90 = true;
        s.group_pieces = grupeaza;
        Plate p(0, 1000, 1000, 0);
        StarePlaca st(p, 0);
        st.inregistreaza(dreptunghi(0, 0, 5, 100), 0);
        st.inregistreaza(dreptunghi(5, 10, 5.5, 100), 0);
        const auto c = st.cea_mai_buna(*drept(40, 10), s);
        ASSERT_TRUE(c);
        const geos::Anvelopa b = geos::anvelopa(c->first.get());
        EXPECT_EQ(c->second, grupeaza ? 90.0 : 0.0);
        EXPECT_EQ(b.xmin, grupeaza ? 5.5 : 5.0);
        EXPECT_EQ(b.ymin, 0);
    }
}

// --- the driver ---

TEST(Driver, PiecesThatFitNowhere) {
    NestSettings s = setari(600, 400, 10);
    const Rezultat r = nest({drept(700, 10), drept(800, 10), drept(900, 10)}, s);
    EXPECT_TRUE(r.plates.empty());
    EXPECT_EQ(r.unplaced.size(), 3u);
    EXPECT_EQ(r.warnings, QStringList{"3 piese nu incap pe o placa de 600x400mm (cu margine 10mm) -- "
                                      "verifica dimensiunea placii sau rotatiile permise."});
    // Two that fit and one too large: one sheet, then an empty one ends it.
    const auto mare = drept(1000, 10, "M");
    const Rezultat d = nest({drept(50, 50), mare, drept(50, 50)}, s);
    ASSERT_EQ(d.plates.size(), 1u);
    EXPECT_EQ(d.plates[0].idx, 0);
    EXPECT_EQ(d.plates[0].placements.size(), 2u);
    EXPECT_EQ(d.unplaced, std::vector<PieceP>{mare});
    EXPECT_TRUE(d.warnings[0].startsWith("1 piese"));
    EXPECT_FALSE(mare->placed.has_value());
    // Sizes are whole numbers, halves to even.
    NestSettings h = setari(2800, 1220.5, 10.5);
    EXPECT_TRUE(nest({drept(3000, 10)}, h).warnings[0].contains("2800x1220mm (cu margine 10mm)"));
}

TEST(Driver, StopsAtTwoHundredSheets) {
    NestSettings s = setari(100, 100, 0);
    for (int n : {200, 201}) {
        const Rezultat r = nest(piese::copii(n, 100, 100), s);
        EXPECT_EQ(r.plates.size(), 200u);
        EXPECT_EQ(r.plates.back().idx, 199);
        EXPECT_EQ(r.unplaced.size(), static_cast<size_t>(n - 200));
        EXPECT_EQ(r.warnings,
                  QStringList{"Stopped at 200 sheets -- it looks like an unwanted loop."});
    }
}

TEST(Driver, OrderAndProgress) {
    NestSettings s = setari(1000, 100, 0);
    s.grain_continuous = true;
    auto b = drept(10, 10, "1"), a = drept(20, 10, "2"), gol = drept(5, 5, "3");
    b->cabinet = QStringLiteral("B");
    a->cabinet = QStringLiteral("A");
    gol->cabinet = QString();
    std::vector<int> foi, puse;
    const Rezultat r = nest({b, a, gol}, s, [&](int k, int total, int foaie) {
        EXPECT_EQ(total, 3);
        puse.push_back(k);
        foi.push_back(foaie);
    });
    ASSERT_EQ(r.plates[0].placements.size(), 3u);
    EXPECT_EQ(r.plates[0].placements[0].piece, gol);
    EXPECT_EQ(r.plates[0].placements[1].piece, a);
    EXPECT_EQ(r.plates[0].placements[2].piece, b);
    EXPECT_EQ(puse, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(foi, (std::vector<int>{1, 1, 1}));
    // Equal areas keep their order; larger first.
    const auto x = drept(10, 20, "x"), y = drept(20, 10, "y"), z = drept(30, 30, "z");
    EXPECT_EQ(ordoneaza({x, y, z}, setari()), (std::vector<PieceP>{z, x, y}));
}

// The clock is read within a piece's search, so that a budget stops the
// slide where it is: one read a step, and the first piece alone takes more
// than ten. None or 0 is no limit and reads nothing.
TEST(Driver, ABudgetStopsTheSearchWhereItIs) {
    const NestSettings s = setari(1000, 500, 10, 2);
    double t = 0;
    Termen termen;
    termen.ceas = [&t] { return t++; };
    for (const std::optional<double> b : {std::optional<double>{}, std::optional<double>{0.0}}) {
        termen.time_budget = b;
        EXPECT_EQ(nest(piese::copii(3, 10, 10), s, {}, termen).plates[0].placements.size(), 3u);
        EXPECT_EQ(t, 0);
    }
    termen.time_budget = 1e9;
    EXPECT_EQ(nest(piese::copii(3, 10, 10), s, {}, termen).plates[0].placements.size(), 3u);
    const double lectiri = t;
    for (const double b : {10.0, lectiri / 2}) {
        SCOPED_TRACE(b);
        t = 0;
        termen.time_budget = b;
        const std::vector<PieceP> job = piese::copii(3, 10, 10);
        const Rezultat r = nest(job, s, {}, termen);
        // Past the budget: the read that saw it, then one for each piece left.
        EXPECT_LE(t, b + 2 + 3);
        const std::size_t puse = r.plates.empty() ? 0 : r.plates[0].placements.size();
        EXPECT_LT(puse, 3u);
        EXPECT_EQ(puse + r.unplaced.size(), 3u);
        const auto [nepuse, w] = reconciliaza(job, r.plates, r.unplaced);
        EXPECT_TRUE(w.isEmpty());
        EXPECT_EQ(nepuse.size(), r.unplaced.size());
    }
    // A clock that throws ends the call with its error, as a cancel.
    termen.time_budget = 1e9;
    termen.ceas = [&t] {
        if (++t > 5) throw Eroare(QStringLiteral("cancelled"));
        return t;
    };
    t = 0;
    EXPECT_THROW(nest(piese::copii(3, 10, 10), s, {}, termen), Eroare);
}

// --- reconciliation ---

TEST(Reconciliere, TheCases) {
    auto a = drept(1, 1, "A"), b = drept(1, 1, "B"), c = drept(1, 1, "A"), d = drept(1, 1);
    d->ref.reset();
    Plate p0(0, 10, 10, 0), p1(1, 10, 10, 0);
    p0.placements.push_back({a, 0, 0, 0, dreptunghi(0, 0, 1, 1)});
    // A consistent result: silent, and its unplaced pieces are marked.
    {
        b->placed = true;
        const auto [u, w] = reconciliaza({a, b}, {p0}, std::vector<PieceP>{b});
        EXPECT_EQ(u, std::vector<PieceP>{b});
        EXPECT_TRUE(w.isEmpty());
        EXPECT_FALSE(*b->placed);
        EXPECT_EQ(*b->plate_idx, -1);
    }
    // No unplaced list: every piece off the sheets is missing; a piece both on
    // a sheet and unplaced is dropped silently.
    {
        const auto [u, w] = reconciliaza({a, b, c, d}, {p0});
        EXPECT_EQ(u, (std::vector<PieceP>{b, c, d}));
        ASSERT_EQ(w.size(), 1);
        EXPECT_TRUE(w[0].startsWith("3 pieces were neither placed nor reported as unplaced by the "
                                    "nesting engine: ?, A, B. I moved them to unplaced."));
        const auto [u2, w2] = reconciliaza({a}, {p0}, std::vector<PieceP>{a});
        EXPECT_TRUE(u2.empty() && w2.isEmpty());
    }
    // Duplicates, on one sheet and across two.
    {
        Plate q0 = p0;
        q0.placements.push_back(q0.placements[0]);
        p1.placements.push_back(q0.placements[0]);
        const auto [u, w] = reconciliaza({a}, {q0, p1});
        EXPECT_TRUE(u.empty());
        EXPECT_EQ(w, QStringList{"2 pieces appear more than once on the sheets: A. They would come "
                                 "off the machine in more copies than ordered."});
        const auto [u2, w2] = reconciliaza({a, c, b}, {q0}, std::vector<PieceP>{});
        EXPECT_EQ(u2, (std::vector<PieceP>{c, b}));
        ASSERT_EQ(w2.size(), 2);
        EXPECT_TRUE(w2[0].startsWith("2 pieces were neither")); // A and B
        EXPECT_TRUE(w2[0].contains(": A, B."));
        EXPECT_EQ(w2[1], "1 piece appears more than once on the sheets: A. It would come off the "
                         "machine in more copies than ordered.");
    }
    // Two missing pieces sharing a reference name it once.
    const auto [u, w] = reconciliaza({a, c}, {});
    EXPECT_TRUE(w[0].startsWith("2 pieces") && w[0].contains(": A. I moved"));
}

// --- common cuts ---

TEST(TaieturiComune, TheGapBetweenFacingEdges) {
    struct Caz {
        const char* nume;
        std::vector<Poligon> poligoane;
        std::vector<Taietura> asteptat;
    };
    const std::vector<Caz> cazuri = {
        {"one", {dreptunghi(0, 0, 100, 50)}, {}},
        {"4 apart", {dreptunghi(0, 0, 100, 50), dreptunghi(104, 0, 204, 50)}, {{{102, 0}, {102, 50}}}},
        {"4.5 apart", {dreptunghi(0, 0, 100, 50), dreptunghi(104.5, 0, 204.5, 50)}, {}},
        {"up 20", {dreptunghi(0, 0, 100, 50), dreptunghi(104, 20, 204, 70)}, {{{102, 20}, {102, 50}}}},
        {"up 25", {dreptunghi(0, 0, 100, 50), dreptunghi(104, 25, 204, 75)}, {}},
        {"split side",
         {poligon({{0, 0}, {100, 0}, {100, 25}, {100, 50}, {0, 50}}), dreptunghi(104, 0, 204, 50)},
         {}},
        {"tilted",
         {dreptunghi(0, 0, 100, 50), poligon({{104, 0}, {204, 0}, {204, 50}, {105.5, 50}})},
         {}},
        {"twice the same beside a third",
         {dreptunghi(0, 0, 100, 50), dreptunghi(0, 0, 100, 50), dreptunghi(104, 0, 204, 50)},
         {{{102, 0}, {102, 50}}}},
    };
    for (const Caz& c : cazuri) {
        Plate p = placa(c.poligoane);
        p.common_cuts = {{{1, 1}, {2, 2}}};
        const auto r = find_common_cuts(p, 4);
        ASSERT_EQ(r.size(), c.asteptat.size()) << c.nume;
        for (size_t i = 0; i < r.size(); ++i) {
            EXPECT_NEAR(r[i].first.x, c.asteptat[i].first.x, 1e-9) << c.nume;
            EXPECT_NEAR(r[i].first.y, c.asteptat[i].first.y, 1e-9) << c.nume;
            EXPECT_NEAR(r[i].second.x, c.asteptat[i].second.x, 1e-9) << c.nume;
            EXPECT_NEAR(r[i].second.y, c.asteptat[i].second.y, 1e-9) << c.nume;
        }
        EXPECT_EQ(p.common_cuts.size(), r.size()) << c.nume;
    }
    Plate p = placa({dreptunghi(0, 0, 100, 50), dreptunghi(104, 0, 204, 50)});
    find_common_cuts(p, 4);
    EXPECT_EQ(find_common_cuts(p, 4).size(), 1u);
    EXPECT_NEAR(common_cut_savings(p), 50, 1e-9);
    EXPECT_EQ(common_cut_savings(Plate(0, 1, 1, 0)), 0);
}

TEST(TaieturiComune, HolesNeverTakePart) {
    // A piece nested in another's hole at exactly the spacing.
    const Poligon rama = comun(geos::poligon({{0, 0}, {200, 0}, {200, 200}, {0, 200}},
                                             {{{50, 50}, {150, 50}, {150, 150}, {50, 150}}}));
    Plate p = placa({rama, dreptunghi(54, 54, 146, 146)});
    EXPECT_TRUE(find_common_cuts(p, 4).empty());
    EXPECT_EQ(_seg_dir({1, 1}, {1, 1 + 1e-10}).L, 0);
    EXPECT_EQ(_edges(dreptunghi(0, 0, 1, 1).get()).size(), 4u);
}

// --- cut plan ---

TEST(PlanTaiere, SharedStretchesOnce) {
    Plate doua = placa({dreptunghi(0, 0, 100, 50), dreptunghi(106, 0, 206, 50)});
    const auto plan = build_cut_plan(doua, 6);
    EXPECT_EQ(plan.size(), 3u);
    EXPECT_NEAR(cut_plan_length(doua), 592, 1e-9);
    EXPECT_NEAR(raw_outline_length(doua), 600, 1e-9);

    Plate gaura = placa({comun(geos::poligon({{0, 0}, {100, 0}, {100, 100}, {0, 100}},
                                              {{{30, 30}, {70, 30}, {70, 70}, {30, 70}}}))});
    EXPECT_EQ(build_cut_plan(gaura, 6).size(), 2u);
    EXPECT_NEAR(cut_plan_length(gaura), 560, 1e-9);
    EXPECT_NEAR(raw_outline_length(gaura), 400, 1e-9);

    Plate una = placa({dreptunghi(0, 0, 100, 50)});
    EXPECT_EQ(build_cut_plan(una, 0).size(), 1u);
    EXPECT_NEAR(cut_plan_length(una), raw_outline_length(una), 1e-9);
    // A tool that wipes the outline out leaves the old plan.
    EXPECT_TRUE(build_cut_plan(una, -200).empty());
    EXPECT_EQ(una.cut_plan.size(), 1u);

    Plate goala(0, 10, 10, 0);
    goala.cut_plan = {{{0, 0}}};
    EXPECT_TRUE(build_cut_plan(goala, 6).empty());
    EXPECT_EQ(goala.cut_plan.size(), 1u);
    EXPECT_EQ(cut_plan_length(goala), 0);
    EXPECT_THROW(build_cut_plan(una, std::numeric_limits<double>::quiet_NaN()), Eroare);
}
