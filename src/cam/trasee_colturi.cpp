/*
 * Finds sharp corners in toolpaths and uses them in two ways: to choose where a closed loop
 * starts, and to add relief moves where a round tool can't reach into an inside corner. Corners
 * are measured on the drawn outline as a vertex with unit directions in and out, then matched by
 * position to segment ends of the offset loop. Segment lists are shared, so a change builds a new
 * list and an unchanged input is handed back as it came.
 */
#include "cam/trasee.h"

#include "cam/offset_exact.h"
#include "cam/trasee_intern.h"

#include <QLatin1String>
#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <numbers>

namespace trasee {

using intern::dist;

namespace {

double grade(double cos_t) {
    // Rounding can push the dot product of two unit vectors just past 1, where acos gives NaN; the
    // clamp prevents that.
    return std::acos(std::clamp(cos_t, -1.0, 1.0)) * 180.0 / std::numbers::pi;
}

double punct_scalar(Punct2 a, Punct2 b) {
    return a.x * b.x + a.y * b.y;
}

} // namespace

Punct2 _directie(Punct2 a, Punct2 b) {
    const double d = dist(a, b);
    if (d > EPS) return {(b.x - a.x) / d, (b.y - a.y) / d};
    // Coincident points have no direction; the zero vector marks this, and colturi skips such
    // vertices.
    return {0.0, 0.0};
}

Punct2 _dir(Punct2 a, Punct2 b) {
    return _directie(a, b);
}

Punct2 _rot(Punct2 v, double a) {
    const double c = std::cos(a), s = std::sin(a);
    return {v.x * c - v.y * s, v.x * s + v.y * c};
}

// The list is treated as a closed loop, since the first segment's predecessor is the last one.
// Except for the "auto" and "mijloc" modes, the start moves to the corner nearest poz.
ListaSeg porneste(const ListaSeg& segs, const QString& intrare, const std::optional<Poz>& poz) {
    const std::vector<Seg>& s = *segs;
    const std::size_t n = s.size();
    if (intrare == QLatin1String("auto") || n < 2 || !poz) return segs;
    if (intrare == QLatin1String("mijloc")) {
        // The longest straight segment wins; arcs compete only when the loop has no straight one.
        const bool are_linii = std::any_of(s.begin(), s.end(), [](const Seg& x) { return !x._c; });
        const Seg* ales = nullptr;
        for (const Seg& x : s)
            if ((!are_linii || !x._c) && (!ales || x.L > ales->L)) ales = &x;
        return offset_exact::roteste(s, ales->punct(0.5));
    }
    std::vector<std::size_t> cand;
    for (std::size_t k = 0; k < n; ++k) {
        const Seg& prec = s[(k + n - 1) % n];
        // Directions come from a tiny stretch at each end of the segments, so arcs and lines are
        // handled alike.
        const Punct2 d_in = _directie(prec.punct(0.9999), prec.p1);
        const Punct2 d_out = _directie(s[k].p0, s[k].punct(0.0001));
        if (grade(punct_scalar(d_in, d_out)) > UNGHI_COLT) cand.push_back(k);
    }
    // A smooth loop such as a circle has no corners, so each segment start becomes a candidate.
    if (cand.empty())
        for (std::size_t k = 0; k < n; ++k)
            cand.push_back(k);
    const Punct2 p{poz->x, poz->y};
    std::size_t ales = cand.front();
    double best = dist(s[ales].p0, p);
    for (std::size_t k : cand)
        if (const double d = dist(s[k].p0, p); d < best) {
            best = d;
            ales = k;
        }
    if (ales == 0) return segs;
    std::vector<Seg> r;
    r.reserve(n);
    r.insert(r.end(), s.begin() + static_cast<std::ptrdiff_t>(ales), s.end());
    r.insert(r.end(), s.begin(), s.begin() + static_cast<std::ptrdiff_t>(ales));
    return lista(std::move(r));
}

std::vector<Colt> colturi(const std::vector<Punct3>& vf, bool inchis) {
    std::vector<Colt> r;
    const std::size_t n = vf.size();
    if (n < 2) return r;
    // An open path has no corner at its two ends, so only inner vertices are examined.
    const std::size_t i0 = inchis ? 0 : 1, i1 = inchis ? n : n - 1;
    for (std::size_t i = i0; i < i1; ++i) {
        const Punct3& a = vf[(i + n - 1) % n];
        const Punct3& v = vf[i];
        const Punct3& c = vf[(i + 1) % n];
        intern::finit({v.x, v.y});
        // The bulge b is the tangent of a quarter of the arc's angle, and the tangent at either
        // end is the chord turned by half that angle. With b = 1 the angle is 180 degrees, so a
        // chord along +x arrives heading +y and leaves heading -y.
        const double th_in = 4.0 * std::atan(a.b), th_out = 4.0 * std::atan(v.b);
        const Punct2 d_in = _rot(_dir({a.x, a.y}, {v.x, v.y}), th_in / 2);
        const Punct2 d_out = _rot(_dir({v.x, v.y}, {c.x, c.y}), -th_out / 2);
        if (d_in == Punct2{0.0, 0.0} || d_out == Punct2{0.0, 0.0}) continue;
        if (grade(punct_scalar(d_in, d_out)) > UNGHI_COLT) r.push_back({{v.x, v.y}, d_in, d_out});
    }
    return r;
}

ListaSeg adauga_dogbone(const ListaSeg& segs, const std::vector<Colt>& colturi_lista, double raza,
                        const InTaiere& in_taiere) {
    const std::vector<Seg>& s = *segs;
    if (s.empty()) return segs;
    const double tol = std::max(0.02, 0.05 * raza);
    // A loop corner outside the ends' box grown by the tolerance matches no end.
    geos::Anvelopa cutie{s.front().p1.x, s.front().p1.y, s.front().p1.x, s.front().p1.y};
    for (const Seg& x : s) {
        cutie.xmin = std::min(cutie.xmin, x.p1.x);
        cutie.ymin = std::min(cutie.ymin, x.p1.y);
        cutie.xmax = std::max(cutie.xmax, x.p1.x);
        cutie.ymax = std::max(cutie.ymax, x.p1.y);
    }
    std::map<std::size_t, Punct2> insertii;
    for (const Colt& c : colturi_lista) {
        const Punct2 u{-c.d_in.x, -c.d_in.y};
        Punct2 bis{u.x + c.d_out.x, u.y + c.d_out.y};
        const double lb = std::hypot(bis.x, bis.y);
        if (lb < 1e-6) continue;
        bis = {bis.x / lb, bis.y / lb};
        // Every skip is pure, so the probe, the one call out, comes last.
        const double alfa = std::acos(std::clamp(punct_scalar(u, c.d_out), -1.0, 1.0));
        if (alfa < 0.001) continue;
        // Distance from the corner to the centre of a tool touching both edges: for a right angle
        // and raza 3, 3 / sin 45° = 4.243. The offset loop should have a segment end there.
        const double l = raza / std::sin(alfa / 2);
        const Punct2 p{c.v.x + bis.x * l, c.v.y + bis.y * l};
        if (p.x < cutie.xmin - tol || p.x > cutie.xmax + tol || p.y < cutie.ymin - tol ||
            p.y > cutie.ymax + tol)
            continue;
        std::size_t k = 0;
        double best = std::numeric_limits<double>::infinity();
        for (std::size_t i = 0; i < s.size(); ++i)
            if (const double d = dist(s[i].p1, p); d < best) {
                best = d;
                k = i;
            }
        if (best > tol) continue;
        // The probe just off the corner along the bisector rejects corners whose bisector points
        // away from the cut area.
        if (!in_taiere({c.v.x + 0.001 * bis.x, c.v.y + 0.001 * bis.y})) continue;
        // At raza from the corner the tool's edge just reaches it. Keyed by segment, so a later
        // corner matching the same end replaces the earlier one.
        insertii[k] = {c.v.x + bis.x * raza, c.v.y + bis.y * raza};
    }
    if (insertii.empty()) return segs;
    std::vector<Seg> r;
    r.reserve(s.size() + 2 * insertii.size());
    for (std::size_t i = 0; i < s.size(); ++i) {
        r.push_back(s[i]);
        if (const auto it = insertii.find(i); it != insertii.end()) {
            // Going out and back to the same point keeps the chain continuous for the next
            // segment.
            r.emplace_back(s[i].p1, it->second);
            r.emplace_back(it->second, s[i].p1);
        }
    }
    return lista(std::move(r));
}

} // namespace trasee
