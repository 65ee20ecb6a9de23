/*
 * Replays a toolpath's move list and measures the result with plain geometry and Boost.Geometry,
 * independently of the code that planned the path. The path starts at reia, which gives each move
 * its start point and planar length; the checks take that list as input. Curves become points in
 * esantioane, which puncte_taiere, bucle and the area measures build on. Regions arrive as GEOS
 * geometry and pass through multi_b before Boost can judge them. Some judges report through gtest
 * expectations and others return a number or points for the test to compare; none keeps state
 * between calls.
 */
#include "ajutor_cam.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace cam_test {

namespace {

// Points are copied in the order GEOS holds them; direction and closing are settled later, by
// bg::correct in multi_b.
void adauga_inel(const GEOSGeometry* r, bg::model::ring<PunctB, false, true>& out) {
    for (const Punct2& p : geos::puncte(r))
        out.push_back(pb(p));
}

} // namespace

void aproape(Punct2 a, Punct2 b, double tol) {
    EXPECT_NEAR(a.x, b.x, tol);
    EXPECT_NEAR(a.y, b.y, tol);
}

MultiB multi_b(const trasee::Arie& a) {
    MultiB m;
    for (const trasee::Arie& p : trasee::poligoane(a)) {
        PoligonB q;
        adauga_inel(geos::exterior(p.get()), q.outer());
        for (int i = 0; i < geos::numar_gauri(p.get()); ++i) {
            // The hole is added empty first and then filled in place through back(), so no ring is
            // copied.
            q.inners().emplace_back();
            adauga_inel(geos::gaura(p.get(), i), q.inners().back());
        }
        // Boost expects counter-clockwise closed outer rings and clockwise holes for this type.
        // Without the correction, areas could come out negative and within() could answer wrongly.
        bg::correct(q);
        m.push_back(q);
    }
    return m;
}

trasee::Arie regiune(const trasee::Inel& ext, const std::vector<trasee::Inel>& gauri) {
    QList<QList<Punct2>> g;
    for (const auto& h : gauri)
        g.append(QList<Punct2>(h.begin(), h.end()));
    return trasee::arie(geos::poligon(QList<Punct2>(ext.begin(), ext.end()), g));
}

// The corners lie on the circle, so the polygon is inscribed: its edges come as near to the centre
// as r * cos(PI / n). With r 10 and n 4 the edge midpoints are only about 7.07 away, so a test
// with a tight tolerance needs a large n. n must be at least 1, as the first point is read back.
trasee::Inel cerc_poligon(double cx, double cy, double r, int n) {
    trasee::Inel c;
    for (int i = 0; i < n; ++i) {
        const double a = 2 * PI * i / n;
        c.push_back({cx + r * std::cos(a), cy + r * std::sin(a)});
    }
    // Copying the first point closes the ring exactly; computing the angle 2 * PI would leave a
    // rounding gap.
    c.push_back(c.front());
    return c;
}

std::vector<Punct3> dreptunghi_rotunjit(double x0, double y0, double w, double h, double r) {
    // A bulge is the tangent of a quarter of the arc's sweep: for a 90 degree corner, tan(22.5
    // degrees), about 0.4142.
    const double b = std::tan(PI / 8);
    const double x1 = x0 + w, y1 = y0 + h;
    if (r <= 0) return {{x0, y0, 0}, {x1, y0, 0}, {x1, y1, 0}, {x0, y1, 0}};
    // The bulge sits on the vertex where its arc starts, so vertices alternate between the start
    // of a straight side (0) and the start of a corner (b). r may be at most half the shorter
    // side, or the straight sides would run backwards.
    return {{x0 + r, y0, 0}, {x1 - r, y0, b}, {x1, y0 + r, 0}, {x1, y1 - r, b},
            {x1 - r, y1, 0}, {x0 + r, y1, b}, {x0, y1 - r, 0}, {x0, y0 + r, b}};
}

// Only EroareArgument is caught; another exception goes on to the test. An error with an empty
// text cannot be told from a run without error.
QString refuz(const std::function<void()>& f) {
    try {
        f();
    } catch (const operatii::EroareArgument& e) {
        return e.mesaj();
    }
    return {};
}

std::vector<Pas> reia(const trasee::Miscari& m, const trasee::Poz& start) {
    std::vector<Pas> r;
    trasee::Poz p = start;
    for (const trasee::Miscare& x : m) {
        Pas pas{x, p, 0};
        if (x.fel == 'a') {
            // Both radii are measured from the arc's own centre, so a wrong start point or a wrong
            // centre shows up as a difference between them.
            const double r0 = std::hypot(p.x - x.cx, p.y - x.cy);
            const double r1 = std::hypot(x.x - x.cx, x.y - x.cy);
            EXPECT_NEAR(r0, r1, 1e-9) << "arc " << r.size() << " does not start on its circle";
            double a0 = std::atan2(p.y - x.cy, p.x - x.cx), a1 = std::atan2(x.y - x.cy, x.x - x.cx);
            double d = x.orar ? a0 - a1 : a1 - a0;
            // fmod keeps the sign of its argument, so a turn is added and the remainder taken
            // again to land in [0, 2 PI). Counter-clockwise from 170 to -170 degrees, d is -340
            // and becomes 20.
            d = std::fmod(std::fmod(d, 2 * PI) + 2 * PI, 2 * PI);
            // An arc that ends where it starts gives 0 here and counts as a whole turn.
            // verifica_arce relies on this to see such arcs.
            if (d < 1e-12) d = 2 * PI;
            pas.lungime_xy = r1 * d;
        } else {
            pas.lungime_xy = std::hypot(x.x - p.x, x.y - p.y);
        }
        r.push_back(pas);
        p = {x.x, x.y, x.z};
    }
    return r;
}

// The range must lie within the list. Each move is judged by its end: with planar lengths 10 and
// 30 and Z going from 0 to -4, the expected heights are -1 and then -4.
void z_liniar(const std::vector<Pas>& pasi, std::size_t i0, std::size_t i1, double z0, double z1,
              double tol) {
    double tot = 0;
    for (std::size_t i = i0; i < i1; ++i)
        tot += pasi[i].lungime_xy;
    // Stops an empty range, or one of pure plunges, before the division by tot and the read of
    // pasi[i0]. ASSERT leaves only this function; the calling test runs on.
    ASSERT_GT(tot, 0);
    EXPECT_NEAR(pasi[i0].de_la.z, z0, tol);
    double s = 0;
    for (std::size_t i = i0; i < i1; ++i) {
        s += pasi[i].lungime_xy;
        EXPECT_NEAR(pasi[i].m.z, z0 + (z1 - z0) * s / tot, tol) << "move " << i;
    }
}

// The start of a move is not among its points, so that consecutive moves do not repeat it. Callers
// that need it add de_la themselves.
std::vector<Punct3D> esantioane(const std::vector<Pas>& pasi, double pas_grade) {
    std::vector<Punct3D> r;
    for (const Pas& p : pasi) {
        const trasee::Miscare& m = p.m;
        if (m.fel != 'a') {
            r.push_back({m.x, m.y, m.z});
            continue;
        }
        const double rr = std::hypot(m.x - m.cx, m.y - m.cy);
        const double a0 = std::atan2(p.de_la.y - m.cy, p.de_la.x - m.cx);
        // Taken back from the length rather than from the end angles, which would turn a whole
        // circle into 0.
        const double sweep = p.lungime_xy / rr;
        // Rounded up, so no chord spans more than pas_grade: a sweep of 1 degree at 0.3 gives 4
        // chords of 0.25 degrees.
        const int n = std::max(1, static_cast<int>(std::ceil(sweep * 180 / PI / pas_grade)));
        for (int i = 1; i <= n; ++i) {
            const double t = static_cast<double>(i) / n;
            // The sweep is unsigned, so the direction comes from orar. Z follows the same fraction
            // t, which makes a descending arc a helix.
            const double a = a0 + (m.orar ? -1 : 1) * sweep * t;
            r.push_back({m.cx + rr * std::cos(a), m.cy + rr * std::sin(a),
                         p.de_la.z + (m.z - p.de_la.z) * t});
        }
    }
    return r;
}

double dist_contur(Punct2 p, const std::vector<trasee::Seg>& segs) {
    // Stays infinite for an empty outline, so a test for a minimum distance would pass on one.
    double best = INFINITY;
    for (const trasee::Seg& s : segs) {
        if (!s.centru()) {
            const double dx = s.p1.x - s.p0.x, dy = s.p1.y - s.p0.y;
            double t = ((p.x - s.p0.x) * dx + (p.y - s.p0.y) * dy) / (dx * dx + dy * dy);
            // Clamping keeps the foot of the perpendicular on the segment; beyond either end, the
            // distance is to that end.
            t = std::clamp(t, 0.0, 1.0);
            best = std::min(best, std::hypot(p.x - s.p0.x - dx * t, p.y - s.p0.y - dy * t));
            continue;
        }
        // On an arc: the radial distance when p's direction lies within the sweep.
        const Punct2 c = *s.centru();
        const double r = std::hypot(s.p0.x - c.x, s.p0.y - c.y);
        // The inverse of the bulge rule, with its sign: a bulge of 1 is a half circle
        // counter-clockwise, -1 the same clockwise.
        const double sweep = 4 * std::atan(s.b);
        const double a0 = std::atan2(s.p0.y - c.y, s.p0.x - c.x);
        double rel = std::atan2(p.y - c.y, p.x - c.x) - a0;
        // On a clockwise arc the angle from the start is mirrored, so both directions compare with
        // the absolute sweep.
        if (sweep < 0) rel = -rel;
        rel = std::fmod(std::fmod(rel, 2 * PI) + 2 * PI, 2 * PI);
        if (rel <= std::fabs(sweep))
            best = std::min(best, std::fabs(std::hypot(p.x - c.x, p.y - c.y) - r));
        // Outside the sweep the nearest point of the arc is one of its ends. Inside it the ends
        // are never nearer than the radial distance, so they can be included without a condition.
        best = std::min(
            {best, std::hypot(p.x - s.p0.x, p.y - s.p0.y), std::hypot(p.x - s.p1.x, p.y - s.p1.y)});
    }
    return best;
}

void verifica_coborari(const std::vector<Pas>& pasi, double z_min, double f_cob, double pas_nivel,
                       double rampa) {
    for (std::size_t i = 0; i < pasi.size(); ++i) {
        const Pas& p = pasi[i];
        // Tested before the rapids are set apart, so it holds for every kind of move.
        EXPECT_GE(p.m.z, z_min - 1e-12) << "move " << i << " goes below the deepest level";
        if (p.m.fel == 'r') {
            EXPECT_GE(p.m.z, -1e-12) << "rapid " << i << " ends in the material";
            continue;
        }
        if (p.de_la.z - p.m.z > 1e-12) {
            // Compared exactly: the feed must be the value given, not one recomputed with
            // rounding.
            EXPECT_EQ(p.m.f, f_cob) << "descending move " << i;
        }
    }
    if (rampa <= trasee::EPS) return;
    // Ramps: runs of descending moves that start in the material.
    for (std::size_t i = 0; i < pasi.size();) {
        // True for a feed or arc that goes down from Z 0 or below. The bounds test comes first, so
        // it can be asked one past the end of the list.
        auto coboara = [&](std::size_t k) {
            return k < pasi.size() && pasi[k].m.fel != 'r' && pasi[k].de_la.z <= 1e-12 &&
                   pasi[k].de_la.z - pasi[k].m.z > 1e-12;
        };
        if (!coboara(i)) {
            ++i;
            continue;
        }
        std::size_t j = i;
        double S = 0;
        while (coboara(j))
            S += pasi[j++].lungime_xy;
        // The slope is judged over the run's own length when that is shorter than the ramp. With
        // pas_nivel 2 and rampa 20, a move of 4 mm may fall 0.4 in a run of 40 mm, but 1 in a run
        // of 8 mm.
        const double lung = std::min(rampa, S);
        for (std::size_t k = i; k < j; ++k) {
            const double cade = pasi[k].de_la.z - pasi[k].m.z;
            // The whole run has no planar length, so it is a straight plunge and the division
            // below has no meaning.
            if (lung <= 1e-12) {
                ADD_FAILURE() << "plunge " << k << " where a ramp was asked for";
                continue;
            }
            EXPECT_LE(cade, pas_nivel * pasi[k].lungime_xy / lung + 1e-9)
                << "ramp " << k << " too steep";
        }
        // j is past i here because coboara(i) held, so the loop moves on.
        i = j;
    }
}

std::vector<Punct2> puncte_taiere(const std::vector<Pas>& pasi) {
    std::vector<Punct2> r;
    for (const Pas& p : pasi) {
        // The depth test looks at the end of the move only: a ramp from Z 0 counts, a feed that
        // rises to Z 0 does not. Pure plunges drop out by their length.
        if (p.m.fel == 'r' || p.m.z >= 0 || p.lungime_xy <= 1e-9) continue;
        const std::vector<Pas> unul{p};
        // Zero marks a line; otherwise this is the flattening step of the arc in degrees.
        const double pas = p.m.fel == 'a' ? 0.1 : 0;
        if (pas == 0) {
            // A line of 1.2 mm is cut into 3 pieces of 0.4 mm. Both ends are included, so points
            // where moves meet appear twice.
            const int n = std::max(1, static_cast<int>(std::ceil(p.lungime_xy / 0.5)));
            for (int i = 0; i <= n; ++i) {
                const double t = static_cast<double>(i) / n;
                r.push_back(
                    {p.de_la.x + (p.m.x - p.de_la.x) * t, p.de_la.y + (p.m.y - p.de_la.y) * t});
            }
            continue;
        }
        r.push_back({p.de_la.x, p.de_la.y});
        for (const Punct3D& q : esantioane(unul, pas))
            r.push_back({q.x, q.y});
    }
    return r;
}

void disc_in_arie(const std::vector<Pas>& pasi, const MultiB& arie, double raza, bool inauntru) {
    using SegmentB = bg::model::segment<PunctB>;
    namespace bgi = bg::index;
    bgi::rtree<SegmentB, bgi::quadratic<16>> margine;
    auto adauga = [&](const InelB& r) {
        // Rings are closed, so the pairs of neighbours include the closing edge.
        for (std::size_t i = 0; i + 1 < r.size(); ++i)
            margine.insert(SegmentB(r[i], r[i + 1]));
    };
    for (const PoligonB& p : arie) {
        adauga(p.outer());
        for (const auto& h : p.inners())
            adauga(h);
    }
    const std::vector<Punct2> puncte = puncte_taiere(pasi);
    for (std::size_t i = 0; i < puncte.size(); ++i) {
        const PunctB b = pb(puncte[i]);
        // Points 0.5 mm apart at least raza - 0.004 from the boundary cannot
        // cross it between them: the side is checked now and then.
        if (i % 50 == 0) {
            EXPECT_EQ(bg::within(b, arie), inauntru) << puncte[i].x << "," << puncte[i].y;
        }
        std::vector<SegmentB> cel;
        margine.query(bgi::nearest(b, 1), std::back_inserter(cel));
        ASSERT_FALSE(cel.empty());
        // The distance to an edge has no sign and is the same on both sides, which is why the side
        // needs the separate check above.
        EXPECT_GE(bg::distance(b, cel.front()), raza - 0.004) << puncte[i].x << "," << puncte[i].y;
    }
}

double neacoperit(const std::vector<Pas>& pasi, double z, double raza, const MultiB& tinta,
                  double pas) {
    using SegmentB = bg::model::segment<PunctB>;
    namespace bgi = bg::index;
    bgi::rtree<SegmentB, bgi::quadratic<16>> drum;
    for (const Pas& p : pasi) {
        // Both ends must be at z, so ramps and lifts that only touch the depth do not count as
        // having cleared it.
        if (p.m.fel == 'r' || std::fabs(p.m.z - z) > 1e-9 || std::fabs(p.de_la.z - z) > 1e-9 ||
            p.lungime_xy <= 1e-9)
            continue;
        PunctB a = pb({p.de_la.x, p.de_la.y});
        for (const Punct3D& q : esantioane({p}, 0.5)) {
            const PunctB b = pb({q.x, q.y});
            drum.insert(SegmentB(a, b));
            a = b;
        }
    }
    bg::model::box<PunctB> cutie;
    bg::envelope(tinta, cutie);
    double ramas = 0;
    // Sampling starts half a step in, at the cell centres. Each uncovered centre counts as a whole
    // cell, 0.04 for a step of 0.2, so the result is an estimate that gets finer with pas.
    for (double x = cutie.min_corner().x() + pas / 2; x < cutie.max_corner().x(); x += pas)
        for (double y = cutie.min_corner().y() + pas / 2; y < cutie.max_corner().y(); y += pas) {
            const PunctB c(x, y);
            std::vector<SegmentB> cel;
            drum.query(bgi::nearest(c, 1), std::back_inserter(cel));
            // The tree is asked first, which saves the point-in-region test for covered cells.
            // With no moves at this depth the tree is empty and the whole target counts as uncut.
            if (!cel.empty() && bg::distance(c, cel.front()) <= raza) continue;
            if (bg::within(c, tinta)) ramas += pas * pas;
        }
    return ramas;
}

MultiB deschis(const MultiB& arie, double raza, double adaos) {
    namespace st = bg::strategy::buffer;
    MultiB in, r;
    // With raza 3 and adaos 0.5, a square of side 20 shrinks to 13 and grows back to 19 with
    // corners rounded at 3. Passages narrower than 7 vanish in this step and do not return.
    bg::buffer(arie, in, st::distance_symmetric<double>(-(raza + adaos)), st::side_straight(),
               st::join_round(720), st::end_round(720), st::point_circle(720));
    bg::buffer(in, r, st::distance_symmetric<double>(raza), st::side_straight(),
               st::join_round(720), st::end_round(720), st::point_circle(720));
    return r;
}

std::vector<std::vector<Punct2>> bucle(const std::vector<Pas>& pasi, double z) {
    std::vector<std::vector<Punct2>> r;
    bool nou = true;
    for (const Pas& p : pasi) {
        // Only a rapid that ends above Z 0 separates loops; feeds at other depths in between do
        // not.
        if (p.m.fel == 'r' && p.m.z > 0) {
            nou = true;
            continue;
        }
        if (p.m.fel == 'r' || std::fabs(p.m.z - z) > 1e-9 || std::fabs(p.de_la.z - z) > 1e-9)
            continue;
        // The loop is opened at its first move at depth z, not at the lift, so lifts without such
        // a move leave no empty loops. As nou starts true, back() below has a loop to write to.
        if (nou) r.push_back({{p.de_la.x, p.de_la.y}});
        nou = false;
        for (const Punct3D& q : esantioane({p}, 1))
            r.back().push_back({q.x, q.y});
    }
    return r;
}

PiesaCam piesa_cam(const std::vector<std::vector<Punct3>>& inele) {
    PiesaCam r;
    std::vector<trasee::Arie> arii;
    for (const auto& vf : inele) {
        const trasee::ListaSeg s = trasee::segmente(vf, true);
        // The exact segments are kept beside the region, whose arcs are flattened, so distances
        // can be measured without the flattening error.
        r.segs.insert(r.segs.end(), s->begin(), s->end());
        geos::Geometrie g = geos::poligon(trasee::puncte_dese(*s, true));
        // A ring that touches or crosses itself is not a valid polygon; a buffer of zero width
        // rebuilds it as one.
        if (!geos::e_valid(g.get())) g = geos::tampon(g.get(), 0.0);
        arii.push_back(trasee::arie(std::move(g)));
    }
    r.arie = trasee::unire(arii);
    return r;
}

void verifica_arce(const std::vector<Pas>& pasi) {
    for (std::size_t i = 0; i < pasi.size(); ++i) {
        const Pas& p = pasi[i];
        if (p.m.fel != 'a') continue;
        const double r = std::hypot(p.m.x - p.m.cx, p.m.y - p.m.cy);
        const double coarda = std::hypot(p.m.x - p.de_la.x, p.m.y - p.de_la.y);
        // The two checks see different arcs. At radius 10000, an arc 5e-7 radians short of a turn
        // has ends 0.005 apart and fails only here; an arc 0.0005 long has a tiny sweep and fails
        // only the chord check.
        EXPECT_LT(p.lungime_xy / r, 2 * PI - 1e-6)
            << "arc " << i << " of a whole turn about (" << p.m.cx << ", " << p.m.cy << ")";
        EXPECT_GE(coarda, 0.001) << "arc " << i << " ends where it starts, at (" << p.m.x << ", "
                                 << p.m.y << ")";
    }
}

MultiB erodat(const MultiB& a, double d) {
    namespace st = bg::strategy::buffer;
    MultiB r;
    // The negative distance moves the boundary inward, so parts narrower than 2 * d disappear and
    // the result can be empty.
    bg::buffer(a, r, st::distance_symmetric<double>(-d), st::side_straight(), st::join_round(720),
               st::end_round(720), st::point_circle(720));
    return r;
}

// Each move is intersected on its own and the areas are added, so ground swept by several moves
// counts several times. The sum suits a comparison with nearly zero, not a measure of the region
// touched.
double arie_intrata(const std::vector<Pas>& pasi, double raza, const MultiB& interzis) {
    using SegmentB = bg::model::segment<PunctB>;
    namespace bgi = bg::index;
    namespace st = bg::strategy::buffer;
    bgi::rtree<SegmentB, bgi::quadratic<16>> margine;
    for (const PoligonB& p : interzis) {
        for (std::size_t i = 0; i + 1 < p.outer().size(); ++i)
            margine.insert(SegmentB(p.outer()[i], p.outer()[i + 1]));
        for (const auto& h : p.inners())
            for (std::size_t i = 0; i + 1 < h.size(); ++i)
                margine.insert(SegmentB(h[i], h[i + 1]));
    }
    double tot = 0;
    for (const Pas& p : pasi) {
        if (p.m.fel == 'r' || p.m.z >= 0 || p.lungime_xy <= 1e-12) continue;
        LinieB l{pb({p.de_la.x, p.de_la.y})};
        // Chords within 1e-4 mm of the arc: a flat arc of a large radius
        // would otherwise be judged by its chord.
        double pas_grade = 0.5;
        if (p.m.fel == 'a') {
            const double R = std::hypot(p.m.x - p.m.cx, p.m.y - p.m.cy);
            // A chord of angle w leaves the arc by R * (1 - cos(w / 2)); solving for 1e-4 gives
            // this step. At R 1000 it is about 0.051 degrees, while at R 1 it would be 1.6 and the
            // 0.5 limit holds. The guard on R keeps the argument of acos in range.
            if (R > 1e-4) pas_grade = std::min(pas_grade, 2 * std::acos(1 - 1e-4 / R) * 180 / PI);
        }
        for (const Punct3D& q : esantioane({p}, pas_grade))
            l.push_back(pb({q.x, q.y}));
        // Only a move that comes within raza of the forbidden region can enter
        // it: its points 0.25 mm apart are asked first.
        bool aproape = bg::covered_by(l.front(), interzis);
        for (std::size_t i = 0; i + 1 < l.size() && !aproape; ++i) {
            const double L = bg::distance(l[i], l[i + 1]);
            const int n = std::max(1, static_cast<int>(std::ceil(L / 0.25)));
            for (int k = 0; k <= n && !aproape; ++k) {
                const double t = static_cast<double>(k) / n;
                const PunctB q(l[i].x() + (l[i + 1].x() - l[i].x()) * t,
                               l[i].y() + (l[i + 1].y() - l[i].y()) * t);
                std::vector<SegmentB> cel;
                margine.query(bgi::nearest(q, 1), std::back_inserter(cel));
                // Any point of the move is at most 0.125 from a sample, so the margin of 0.2
                // cannot miss an entry. Being deep inside, far from every edge, is covered by the
                // test of the first point: to get there from outside, the move must cross an edge.
                aproape = !cel.empty() && bg::distance(q, cel.front()) < raza + 0.2;
            }
        }
        if (!aproape) continue;
        MultiB disc, in;
        // A move too short to have a direction is reduced to its first point and buffered as a
        // disc.
        if (l.size() == 2 && bg::distance(l[0], l[1]) < 1e-9) l.pop_back();
        if (l.size() == 1) {
            bg::buffer(l.front(), disc, st::distance_symmetric<double>(raza), st::side_straight(),
                       st::join_round(720), st::end_round(720), st::point_circle(720));
        } else {
            bg::buffer(l, disc, st::distance_symmetric<double>(raza), st::side_straight(),
                       st::join_round(720), st::end_round(720), st::point_circle(720));
        }
        bg::intersection(disc, interzis, in);
        tot += bg::area(in);
    }
    return tot;
}

} // namespace cam_test
