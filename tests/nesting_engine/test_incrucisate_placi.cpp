// The sheet roads (the bottom-left slide and the no-fit polygons) with
// outlines that cross or touch themselves among ordinary pieces, judged by
// shapely: each piece is everything its own outline goes round, placed by
// the turn and the corner the result gives.

#include "nesting/forme_incrucisate.h"
#include "nesting/judecator_shapely.h"
#include "nesting_engine/nest_nfp.h"
#include "piese.h"

#include <gtest/gtest.h>

using namespace nest_engine;
using namespace forme_incrucisate;

namespace {

std::vector<PieceP> lot() {
    std::vector<PieceP> v;
    int k = 0;
    const auto pune = [&](const Inel& p, int cate) {
        for (int i = 0; i < cate; ++i)
            v.push_back(piese::piesa(p, QStringLiteral("P%1").arg(k++)));
    };
    for (const Forma& f : incrucisate())
        pune(f.inel, 2);
    pune(pieptene(6, 5, 40), 2);
    pune(dreptunghi(30, 30), 8);
    pune(forma_l(50, 40, 12), 3);
    return v;
}

// The placed outline is the piece's own ring turned by `rot` and moved so
// that its box starts at the placement's corner, as the result says.
QString judeca(const Rezultat& r, const NestSettings& s, double marja) {
    std::vector<geos::Geometrie> inele;
    judecator_shapely::Lucrare j;
    j.distanta = *s.spacing;
    j.marja = marja;
    std::vector<geos::Geometrie> zone;
    for (const Plate& pl : r.plates) {
        zone.push_back(pl.usable());
        for (const Placement& q : pl.placements) {
            inele.push_back(geos::poligon(*q.piece->outline));
            const geos::Geometrie f = geos::roteste(inele.back().get(), q.rot, {0, 0});
            const geos::Anvelopa b = geos::anvelopa(f.get());
            // Sheets side by side, 10 m apart, so that one judge sees them all.
            j.piese.push_back({*q.piece->ref, inele.back().get(), q.rot,
                               q.x - b.xmin + 10000.0 * pl.idx, q.y - b.ymin});
        }
    }
    std::vector<geos::Geometrie> mutate;
    for (size_t k = 0; k < zone.size(); ++k)
        mutate.push_back(geos::muta(zone[k].get(), 10000.0 * static_cast<double>(k), 0));
    const geos::Geometrie z = geos::colectie(std::move(mutate));
    const geos::Geometrie zu = geos::uniune_unara(z.get());
    j.zona = zu.get();
    return judecator_shapely::judeca(j);
}

} // namespace

TEST(PlaciIncrucisate, BothRoadsNeverOverlap) {
    for (const double d : {0.0, 3.0}) {
        SCOPED_TRACE(d);
        NestSettings s = piese::setari(260, 200, 5, d);
        s.allow_rot_90 = true;
        s.allow_rot_180 = true;
        s.step = 4.0;
        const std::vector<PieceP> a = lot();
        const Rezultat r = nest(a, s);
        EXPECT_TRUE(r.unplaced.empty());
        EXPECT_EQ(judeca(r, s, 1e-6).toStdString(), "");
        const std::vector<PieceP> b = lot();
        NestSettings sn = s;
        sn.nfp_builtin = true;
        const Rezultat rn = nest_nfp::nest_nfp(b, sn, &_rotations_for);
        EXPECT_TRUE(rn.unplaced.empty());
        EXPECT_EQ(judeca(rn, sn, 1e-6).toStdString(), "");
    }
}

// Two squares joined by a line drawn there and back (no width): at every
// 45 degrees the piece is as tight as at 0, so it goes beside a plate on
// the first sheet on both roads, and its no-fit polygons turn with it.
TEST(PlaciIncrucisate, TwoSquaresJoinedByALineAreAsTightTurned) {
    const Inel gantera{{0, 0},    {40, 0},   {40, 20},  {100, 20}, {100, 0}, {140, 0},
                       {140, 40}, {100, 40}, {100, 20}, {40, 20},  {40, 40}, {0, 40}};
    for (const double d : {0.0, 3.0}) {
        SCOPED_TRACE(d);
        NestSettings s = piese::setari(400, 200, 5, d);
        s.allow_rot_90 = true;
        s.allow_rot_180 = true;
        s.free_rotation = true;
        s.free_step = 45.0;
        s.step = 4.0;
        for (const bool nfp : {false, true}) {
            SCOPED_TRACE(nfp);
            const std::vector<PieceP> v{piese::drept(230, 190, QStringLiteral("plate")),
                                        piese::piesa(gantera, QStringLiteral("J"))};
            NestSettings sn = s;
            sn.nfp_builtin = true;
            const Rezultat r = nfp ? nest_nfp::nest_nfp(v, sn, &_rotations_for) : nest(v, s);
            EXPECT_EQ(r.plates.size(), 1u);
            EXPECT_TRUE(r.unplaced.empty());
            EXPECT_EQ(judeca(r, s, 1e-6).toStdString(), "");
        }
        nest_nfp::NFPCache c(d);
        const PieceP j = piese::piesa(gantera), q = piese::drept(30, 30);
        const double a0 = geos::arie(c.get(*j, 0, *q, 0).first.get());
        for (int u = 45; u < 360; u += 45) {
            EXPECT_NEAR(geos::arie(c.get(*j, u, *q, u).first.get()), a0, 1e-6 * a0) << u;
            EXPECT_NEAR(geos::arie(c.get(*q, u, *j, u).first.get()),
                        geos::arie(c.get(*q, 0, *j, 0).first.get()), 1e-6 * a0)
                << u;
        }
    }
}
