/*
 * Builds toolpath segments, straight or arc, from points and bulges, and measures, flattens and
 * cuts them. A Seg derives its arc data once, when constructed, and its other methods only read
 * that data, so a changed piece is made as a new Seg. Rings pass through arc fitting before they
 * become segments. Segment lists are shared as constant vectors, and lengths along a path come
 * from summing L.
 */
#include "cam/trasee.h"

#include "cam/trasee_intern.h"
#include "limbi/limbi.h"
#include "operatii/operatii.h"
#include "potrivire/arce.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

namespace trasee {

using intern::dist;
using intern::finit;

namespace intern {

void nefinit() {
    throw operatii::EroareArgument(limbi::tr("A toolpath value is not a finite number."));
}

} // namespace intern

QString eticheta(const Alegere& a) {
    return limbi::tr(a.text);
}

// The bulge is the tangent of a quarter of the signed sweep, positive for counterclockwise. From
// (0, 0) to (2, 0) with bulge 1, th is pi, r is 1 and d is 0: the centre is (1, 0), the arc passes
// through (1, -1) and L is pi.
Seg::Seg(Punct2 a, Punct2 c, double bulge) : p0(a), p1(c), b(bulge), L(0.0) {
    finit(p0);
    finit(p1);
    finit(b);
    const double x1 = p0.x, y1 = p0.y, x2 = p1.x, y2 = p1.y;
    const double ch = std::hypot(x2 - x1, y2 - y1);
    // Both cases would divide by almost zero below. Clearing b keeps it in step with the unset _c,
    // which marks a straight segment.
    if (std::fabs(b) < 1e-12 || ch < EPS) {
        b = 0.0;
        L = ch;
        return;
    }
    const double th = 4.0 * std::atan(b);
    const double r = ch / (2.0 * std::sin(th / 2.0));
    const double d = r * std::cos(th / 2.0);
    const double cx = (x1 + x2) / 2.0 - ((y2 - y1) / ch) * d;
    const double cy = (y1 + y2) / 2.0 + ((x2 - x1) / ch) * d;
    _c = DateArc{cx, cy, std::fabs(r), std::atan2(y1 - cy, x1 - cx), th};
    L = std::fabs(th) * std::fabs(r);
}

std::optional<Punct2> Seg::centru() const {
    if (!_c) return std::nullopt;
    return Punct2{_c->cx, _c->cy};
}

Punct2 Seg::punct(double t) const {
    if (!_c) return {p0.x + (p1.x - p0.x) * t, p0.y + (p1.y - p0.y) * t};
    const double a = _c->a0 + _c->th * t;
    return {_c->cx + _c->r * std::cos(a), _c->cy + _c->r * std::sin(a)};
}

// The original ends are reused exactly, since cosine and sine would shift them by rounding and
// open gaps between pieces. The bulge is rebuilt from the part of the sweep kept: half of a
// semicircle gets tan(pi / 8) = 0.414.
Seg Seg::bucata(double t0, double t1) const {
    const Punct2 start = t0 <= 0 ? p0 : punct(t0);
    const Punct2 end = t1 >= 1 ? p1 : punct(t1);
    if (!_c) return Seg(start, end);
    return Seg(start, end, std::tan(_c->th * (t1 - t0) / 4.0));
}

Seg Seg::invers() const {
    return Seg(p1, p0, -b);
}

ListaSeg lista(std::vector<Seg> segs) {
    return std::make_shared<const std::vector<Seg>>(std::move(segs));
}

ListaSeg segmente(const std::vector<Punct3>& vf, bool inchis) {
    std::vector<Seg> r;
    const std::size_t n = vf.size();
    // A closed path has one more segment, from the last vertex to the first. The test for n keeps
    // an empty open path from wrapping below zero.
    const std::size_t m = inchis ? n : (n ? n - 1 : 0);
    r.reserve(m);
    for (std::size_t i = 0; i < m; ++i) {
        const Punct3& a = vf[i];
        const Punct3& c = vf[(i + 1) % n];
        Seg s({a.x, a.y}, {c.x, c.y}, a.b);
        if (s.L > EPS) r.push_back(s);
    }
    return lista(std::move(r));
}

ListaSeg din_inel(const std::vector<Punct2>& coords, bool inchis) {
    std::vector<Punct2> pts = coords;
    for (const Punct2& p : pts)
        finit(p);
    // The closing segment is added later, so a repeated first point would only give one of no
    // length.
    if (inchis && pts.size() >= 2 && dist(pts.front(), pts.back()) < 1e-9) pts.pop_back();
    if (pts.size() < 2) return lista({});
    std::vector<Punct3> vf;
    vf.reserve(pts.size());
    for (const Punct2& p : pts)
        vf.push_back({p.x, p.y, 0.0});
    return segmente(arce::in_arce(vf, inchis, TOL_ARC), inchis);
}

std::vector<Punct2> puncte_dese(const std::vector<Seg>& segs, bool inchis, double tol) {
    if (!std::isfinite(tol) || tol < 0) intern::nefinit();
    std::vector<Punct2> pts;
    if (segs.empty()) return pts;
    pts.push_back(segs.front().p0);
    for (const Seg& s : segs) {
        if (s._c) {
            const double r = s._c->r;
            // Each chord may stray from the arc by tol: r = 10 and tol = 0.1 give a step of 0.283,
            // so a semicircle takes 12 chords. The floor of 0.0001 bounds the count when tol is 0.
            const double pas =
                r > tol ? 2.0 * std::acos(std::max(-1.0, 1.0 - tol / r)) : std::numbers::pi / 2;
            const double n = std::max(1.0, std::ceil(std::fabs(s._c->th) / std::max(pas, 0.0001)));
            const auto k_max = static_cast<std::size_t>(n);
            for (std::size_t k = 1; k < k_max; ++k)
                pts.push_back(s.punct(static_cast<double>(k) / n));
        }
        pts.push_back(s.p1);
    }
    if (inchis && pts.size() > 1 && dist(pts.front(), pts.back()) < 1e-9) pts.pop_back();
    return pts;
}

double lungime(const std::vector<Seg>& segs) {
    double t = 0;
    for (const Seg& s : segs)
        t += s.L;
    return t;
}

double inel_minim(const Arie& a) {
    double r = std::numeric_limits<double>::infinity();
    if (goala(a)) return r;
    for (const Arie& p : poligoane(a)) {
        r = std::min(r, geos::lungime(geos::exterior(p.get())));
        for (int k = 0; k < geos::numar_gauri(p.get()); ++k)
            r = std::min(r, geos::lungime(geos::gaura(p.get(), k)));
    }
    return r;
}

// Cuts out the path between lengths d0 and d1, running round a closed path as often as needed.
// Each piece carries the length at which it starts: on a closed square of side 10, 35 to 52 gives
// pieces starting at 35, 40 and 50.
std::vector<Bucata> _bucati(const std::vector<Seg>& segs, bool inchis, double d0, double d1) {
    finit(d0);
    finit(d1);
    std::vector<Bucata> r;
    if (segs.empty() || d1 <= d0 + EPS) return r;
    const double T = lungime(segs);
    if (T < EPS) return r;
    // Starts at the lap that holds d0, also below zero: with T = 40, d0 = -10 gives -40.
    double a = inchis ? std::floor(d0 / T) * T : 0.0;
    // The steps are counted too: far from zero the lengths no longer add on.
    const double tururi = inchis ? std::ceil((d1 - a) / T) + 1.0 : 1.0;
    // Written as a negation so that NaN is refused too, and placed before the cast, which is
    // undefined for a value too large for size_t.
    if (!(tururi <= intern::TURURI_MAX))
        throw operatii::EroareArgument(
            limbi::tr("The ramp winds more than {n} times around the contours; make it shorter.",
                      {{"n", static_cast<int64_t>(intern::TURURI_MAX)}}));
    const std::size_t pasi = static_cast<std::size_t>(tururi) * segs.size();
    std::size_t i = 0;
    for (std::size_t k = 0; k < pasi && a < d1 - EPS; ++k) {
        const Seg& s = segs[i];
        const double e = a + s.L;
        if (e > d0 + EPS && s.L > EPS) {
            const double t0 = std::max(0.0, (d0 - a) / s.L);
            const double t1 = std::min(1.0, (d1 - a) / s.L);
            if (t1 > t0 + 1e-12) r.push_back({s.bucata(t0, t1), a + t0 * s.L});
        }
        a = e;
        if (++i == segs.size()) {
            if (!inchis) break;
            i = 0;
        }
    }
    return r;
}

} // namespace trasee
