/*
 * Rewrites outlines of lines, arcs and Bezier segments as lines and arcs within a tolerance.
 * in_arce first flattens the Beziers through fara_bezier, then cuts the outline where arcs begin
 * or end and passes each straight run to _potriveste_sir to be refitted. Vertices are (x, y,
 * bulge) triples, the bulge belonging to the segment that leaves the vertex. Flattening and
 * refitting use the native library when it can be bound, and the C++ routines here otherwise; the
 * choice is made once and shared. elipsa_puncte stands apart and samples an elliptical arc into
 * points.
 */
#include "potrivire/arce.h"

#include "baza/kestravon.h"
#include "baza/numere.h"
#include "geometrie/geometrie.h"
#include "limbi/limbi.h"

#include <cmath>
#include <cstddef>
#include <limits>
#include <numbers>

namespace arce {

namespace {

constexpr double PI = std::numbers::pi;
constexpr double DOI_PI = 2.0 * std::numbers::pi;

// The native routines' calling convention. Each writes at most `capacitate`
// items into `iesire` and returns how many the full result holds (so the
// caller can grow its buffer and call again), or SIZE_MAX on failure.
// arce_bezier: p0, c1, c2, p3 as 8 numbers; items are (x, y) pairs.
using ArceBezier = size_t(const double* puncte, double tol, double* iesire, size_t capacitate);
// arce_potriveste: n (x, y) pairs; items are (x, y, bulge) triples.
using ArcePotriveste = size_t(const double* xy, size_t n, double tol, double* iesire,
                              size_t capacitate);

struct Nativ {
    ArceBezier* bezier = nullptr;
    ArcePotriveste* potriveste = nullptr;
};

// Bound once for the run: both routines or neither.
const Nativ& nativ() {
    static const Nativ n = [] {
        Nativ r;
        r.bezier = kestravon::functie<ArceBezier>("arce_bezier");
        r.potriveste = kestravon::functie<ArcePotriveste>("arce_potriveste");
        // One missing routine clears both pointers, which is why _nativ can answer by testing
        // bezier alone.
        if (!r.bezier || !r.potriveste) r = Nativ{};
        return r;
    }();
    return n;
}

// Calls a native routine with a buffer that grows once to the size it asks for.
template <typename Apel> std::vector<double> cheama(Apel&& apel, size_t latime, size_t estimare) {
    std::vector<double> buf(estimare * latime);
    size_t n = apel(buf.data(), estimare);
    // The failure value is the largest size_t, so it must be excluded before it is taken for a
    // size. With an estimate of 64 pairs and an answer of 100, the buffer grows from 128 to 200
    // numbers and the routine runs again.
    if (n != std::numeric_limits<size_t>::max() && n > estimare) {
        buf.assign(n * latime, 0.0);
        n = apel(buf.data(), n);
    }
    // Also catches a second answer larger than the buffer it was given, so the resize below can
    // only trim.
    if (n == std::numeric_limits<size_t>::max() || n * latime > buf.size())
        throw Eroare(limbi::tr("The native library kestravon failed."));
    buf.resize(n * latime);
    return buf;
}

Punct2 mij(Punct2 a, Punct2 b) {
    return {(a.x + b.x) / 2, (a.y + b.y) / 2};
}

double dist(Punct2 a, Punct2 b) {
    return std::hypot(b.x - a.x, b.y - a.y);
}

// Bezier control marks are large bulges and would pass as arcs here, so in_arce removes them
// before it asks.
bool e_arc(double bulge) {
    return std::fabs(bulge) > 1e-12;
}

} // namespace

EroareDomeniu::EroareDomeniu() : Eroare(limbi::tr("math domain error")) {}

bool _nativ() {
    return nativ().bezier != nullptr;
}

double _acos(double x) {
    // Written as a negated range test so that NaN is refused too; std::acos would hand it on as a
    // result.
    if (!(x >= -1.0 && x <= 1.0)) throw EroareDomeniu();
    return std::acos(x);
}

// Splits the curve in halves until each piece is flat enough, and returns the end point of each
// piece. p0 is not in the list and p3 is its last point.
std::vector<Punct2> _bezier_puncte(Punct2 p0, Punct2 c1, Punct2 c2, Punct2 p3, double tol,
                                   int adancime) {
    struct Bucata {
        Punct2 p0, c1, c2, p3;
        int adancime;
    };
    std::vector<Punct2> rez;
    // Depth first, left half first: the same order as the recursive halving.
    std::vector<Bucata> stiva{{p0, c1, c2, p3, adancime}};
    while (!stiva.empty()) {
        const Bucata b = stiva.back();
        stiva.pop_back();
        const double dx = b.p3.x - b.p0.x, dy = b.p3.y - b.p0.y;
        const double lung = std::hypot(dx, dy);
        double d1, d2;
        if (lung > 1e-12) {
            // Distance of each control point from the chord. When the chord has no length, as in a
            // loop back to the start, the distance to p0 is used and avoids dividing by zero.
            d1 = std::fabs((b.c1.x - b.p0.x) * dy - (b.c1.y - b.p0.y) * dx) / lung;
            d2 = std::fabs((b.c2.x - b.p0.x) * dy - (b.c2.y - b.p0.y) * dx) / lung;
        } else {
            d1 = dist(b.c1, b.p0);
            d2 = dist(b.c2, b.p0);
        }
        // A cubic strays from its chord by at most 3/4 of the larger control distance: with both
        // controls 4 away the bound is 3. The depth limit stops the halving when the tolerance
        // cannot be met.
        if (b.adancime >= 16 || 0.75 * std::max(d1, d2) <= tol) {
            rez.push_back(b.p3);
            continue;
        }
        // De Casteljau's construction at the middle: f lies on the curve and is the end of the
        // left half and the start of the right.
        const Punct2 a = mij(b.p0, b.c1), m = mij(b.c1, b.c2), c = mij(b.c2, b.p3);
        const Punct2 d = mij(a, m), e = mij(m, c), f = mij(d, e);
        // The right half goes on the stack first, so the left one is taken next and the points
        // come out in order along the curve.
        stiva.push_back({f, e, c, b.p3, b.adancime + 1});
        stiva.push_back({b.p0, a, d, f, b.adancime + 1});
    }
    return rez;
}

// Replaces each Bezier segment with short lines and keeps lines and arcs as they are. Only segment
// starts and sampled points are written, so the control vertices drop out. An outline without
// Beziers is returned unchanged.
std::vector<Punct3> fara_bezier(const std::vector<Punct3>& vf, bool inchis, double tol) {
    if (!geometrie::are_bezier(vf)) return vf;
    const auto seg = geometrie::segmente(vf, inchis);
    std::vector<Punct3> rez;
    for (const auto& s : seg) {
        const Punct3& p0 = vf[static_cast<size_t>(s.i)];
        const Punct3& p3 = vf[static_cast<size_t>(s.j)];
        if (s.ctrl.empty()) {
            rez.push_back(p0);
            continue;
        }
        const auto [c1, c2] = geometrie::_controale(vf, s.ctrl, p0, p3);
        rez.push_back({p0.x, p0.y, 0.0});
        const Punct2 a{p0.x, p0.y}, b{p3.x, p3.y};
        if (const Nativ& nv = nativ(); nv.bezier) {
            const double pts[8] = {a.x, a.y, c1.x, c1.y, c2.x, c2.y, b.x, b.y};
            const auto xy = cheama(
                [&](double* iesire, size_t cap) { return nv.bezier(pts, tol / 4, iesire, cap); }, 2,
                64);
            // Leaves out the last pair, the segment's end, because the next segment writes it as
            // its own start. Three pairs make six numbers, and k takes the values 0 and 2.
            for (size_t k = 0; k + 2 < xy.size(); k += 2)
                rez.push_back({xy[k], xy[k + 1], 0.0});
        } else {
            const auto pts = _bezier_puncte(a, c1, c2, b, tol / 4);
            for (size_t k = 0; k + 1 < pts.size(); ++k)
                rez.push_back({pts[k].x, pts[k].y, 0.0});
        }
    }
    // In an open outline the final vertex starts no segment, so it is added here.
    if (!seg.empty() && !inchis) rez.push_back(vf[static_cast<size_t>(seg.back().j)]);
    return rez;
}

// Samples the arc from a1 to a2, given in degrees, with both ends included: n steps give n + 1
// points.
std::vector<Punct2> elipsa_puncte(double cx, double cy, double rx, double ry, double a1, double a2,
                                  double tol) {
    const geometrie::UnghiuriArc u = geometrie::unghiuri_mici(a1, a2);
    const double r = std::max({rx, ry, 1e-9});
    // The step whose chord lies tol / 4 inside a circle of the larger radius. With r = 100 and tol
    // = 0.4 it is 2 * acos(0.999), about 0.0894 rad, so a full turn takes 71 steps. The lower
    // bound of -1 keeps the argument valid when the tolerance is large against the radius.
    const double pas = 2 * _acos(std::max(-1.0, 1 - tol / 4 / r));
    // A million points are more turns than anyone draws; past them only the
    // stroke of one turn and the remainder is written.
    a1 = u.a1 * (PI / 180.0);
    a2 = u.a2;
    // True when turns times steps per turn passes a million. a1 is already in radians here and a2
    // still in degrees, so the comparison has to use u.a1.
    if ((a2 - u.a1) / 360.0 > 1e6 * std::max(pas, 0.0001) / DOI_PI)
        a2 = u.a1 + 360.0 + std::fmod(a2 - u.a1, 360.0);
    a2 = geometrie::peste(a1, a2 * (PI / 180.0), DOI_PI);
    if (!std::isfinite(a1) || !std::isfinite(a2)) throw EroareDomeniu();
    const double pasi = std::ceil((a2 - a1) / std::max(pas, 0.0001));
    // Guards the allocation against an absurd span (or radius read as NaN).
    if (!(pasi <= 1e8)) throw EroareDomeniu();
    const int n = std::max(8, static_cast<int>(pasi));
    std::vector<Punct2> rez;
    rez.reserve(static_cast<size_t>(n) + 1);
    for (int k = 0; k <= n; ++k) {
        // Computed from k instead of adding up steps, so rounding does not build up along the arc.
        const double t = a1 + (a2 - a1) * k / n;
        rez.push_back({cx + rx * std::cos(t), cy + ry * std::sin(t)});
    }
    return rez;
}

std::vector<Punct3> in_arce(const std::vector<Punct3>& vf0, bool inchis, double tol) {
    std::vector<Punct3> vf = fara_bezier(vf0, inchis, tol);
    const int n = static_cast<int>(vf.size());
    // Fewer than three vertices leave nothing to merge; the flattened list is returned as it is.
    if (n < 3) return vf;
    const auto bulge = [&vf](int k) { return vf[static_cast<size_t>(k)].b; };
    // Breaks: every vertex that starts or ends an arc; vertex 0 also when the
    // closing arc ends there, and both ends of an open list.
    std::vector<int> rupturi;
    if (e_arc(bulge(0)) || (inchis && e_arc(bulge(n - 1))) || !inchis) rupturi.push_back(0);
    for (int k = 1; k < n; ++k)
        if (e_arc(bulge(k)) || e_arc(bulge(k - 1))) rupturi.push_back(k);
    // A closed outline without arcs gets a single break, and its one run goes from vertex 0 all
    // the way round to vertex 0.
    if (rupturi.empty()) rupturi.push_back(0);
    if (!inchis && rupturi.back() != n - 1) rupturi.push_back(n - 1);
    std::vector<Punct3> rez;
    const size_t m = rupturi.size();
    std::vector<Punct2> pts;
    for (size_t a = 0; a < m; ++a) {
        const int k = rupturi[a];
        if (!inchis && a == m - 1) {
            rez.push_back(vf[static_cast<size_t>(k)]);
            break;
        }
        const int urm = rupturi[(a + 1) % m];
        // An existing arc passes through with its bulge untouched. Its end vertex is the next
        // break and is written by the next round.
        if (e_arc(bulge(k))) {
            rez.push_back(vf[static_cast<size_t>(k)]);
            continue;
        }
        pts.clear();
        pts.push_back({vf[static_cast<size_t>(k)].x, vf[static_cast<size_t>(k)].y});
        int ultim = k;
        while (true) {
            // Steps before testing, because urm equals k when there is one break. A closed square
            // then collects 0, 1, 2, 3, 0. The size test bounds the walk in any case.
            ultim = (ultim + 1) % n;
            pts.push_back({vf[static_cast<size_t>(ultim)].x, vf[static_cast<size_t>(ultim)].y});
            if (ultim == urm || static_cast<int>(pts.size()) > n) break;
        }
        const auto bucati = _potriveste_sir(pts, tol);
        rez.insert(rez.end(), bucati.begin(), bucati.end());
    }
    return rez;
}

std::vector<Punct3> _potriveste_sir(const std::vector<Punct2>& q, double tol) {
    const Nativ& nv = nativ();
    if (!nv.potriveste) return _potriveste_sir_intern(q, tol);
    std::vector<double> xy;
    xy.reserve(q.size() * 2);
    for (const Punct2& p : q) {
        xy.push_back(p.x);
        xy.push_back(p.y);
    }
    const auto t =
        cheama([&](double* iesire,
                   size_t cap) { return nv.potriveste(xy.data(), q.size(), tol, iesire, cap); },
               3, q.size());
    std::vector<Punct3> rez;
    rez.reserve(t.size() / 3);
    for (size_t k = 0; k + 2 < t.size(); k += 3)
        rez.push_back({t[k], t[k + 1], t[k + 2]});
    return rez;
}

// Greedy fit: from point i it looks for the farthest end a line can reach and the farthest an arc
// can reach, writes one vertex and jumps to that end. The last point of q is not written, so runs
// can be joined without doubling it. A list of fewer than two points gives an empty result.
std::vector<Punct3> _potriveste_sir_intern(const std::vector<Punct2>& q, double tol) {
    std::vector<Punct3> rez;
    const int n = static_cast<int>(q.size()) - 1;
    int i = 0;
    while (i < n) {
        const auto linie = [&](int j) { return _linie_merge(q, i, j, tol); };
        // Falling back to i + 1 guarantees progress even when no line is accepted, for example
        // between coincident points.
        const int j_lin = _cel_mai_lung(linie, i, n).value_or(i + 1);
        std::optional<int> j_arc;
        // Anchored at i + 1: the first probe is i + 2, the shortest span with a middle.
        if (n - i >= 2)
            j_arc = _cel_mai_lung([&](int j) { return _arc_merge(q, i, j, tol).has_value(); },
                                  i + 1, n);
        const Punct2 p = q[static_cast<size_t>(i)];
        // An arc has to reach strictly farther; on a tie the line is kept.
        if (j_arc && *j_arc > j_lin) {
            rez.push_back({p.x, p.y, *_arc_merge(q, i, *j_arc, tol)});
            i = *j_arc;
        } else {
            rez.push_back({p.x, p.y, 0.0});
            i = j_lin;
        }
    }
    return rez;
}

// Tells whether the points between i and j can be replaced by the chord. Each must lie within tol
// of it and advance along it, with steps back of up to tol allowed. On a chord from (0, 0) to (10,
// 0) with tol 0.1, (5, 0.05) passes and (12, 0) fails. Ends that coincide give no chord and are
// refused.
bool _linie_merge(const std::vector<Punct2>& q, int i, int j, double tol) {
    const Punct2 p1 = q[static_cast<size_t>(i)], p2 = q[static_cast<size_t>(j)];
    const double dx = p2.x - p1.x, dy = p2.y - p1.y;
    const double L = std::hypot(dx, dy);
    if (L < 1e-12) return false;
    double t_ant = 0.0;
    for (int k = i + 1; k < j; ++k) {
        const double px = q[static_cast<size_t>(k)].x - p1.x;
        const double py = q[static_cast<size_t>(k)].y - p1.y;
        const double t = (px * dx + py * dy) / L;
        if (std::fabs(px * dy - py * dx) / L > tol || t < t_ant - tol || t > L + tol) return false;
        t_ant = t;
    }
    return true;
}

// Fits a circle through the first, middle and last point and returns the arc's bulge if the whole
// run follows it, or nothing.
std::optional<double> _arc_merge(const std::vector<Punct2>& q, int i, int j, double tol) {
    if (j - i < 2) return std::nullopt;
    const int h = (i + j) / 2;
    const Punct2 p0 = q[static_cast<size_t>(i)], p1 = q[static_cast<size_t>(h)],
                 p2 = q[static_cast<size_t>(j)];
    const auto c = _cerc(p0, p1, p2);
    if (!c || c->r > RAZA_MAX) return std::nullopt;
    const double cx = c->cx, cy = c->cy, r = c->r;
    // The cross product gives the turning direction: 1 for counterclockwise, -1 for clockwise.
    const double sens =
        (p1.x - p0.x) * (p2.y - p0.y) - (p1.y - p0.y) * (p2.x - p0.x) > 0 ? 1.0 : -1.0;
    Punct2 ant = p0;
    // The angle of each point is taken once and reused as the next step's start.
    double u_ant = std::atan2(ant.y - cy, ant.x - cx);
    double total = 0.0;
    for (int k = i + 1; k <= j; ++k) {
        const Punct2 p = q[static_cast<size_t>(k)];
        if (std::fabs(std::hypot(p.x - cx, p.y - cy) - r) > tol) return std::nullopt;
        // The middle of each chord is tested as well as the points, since points can sit exactly
        // on a circle while the straight line between them cuts far inside it.
        const Punct2 m = mij(ant, p);
        if (std::fabs(std::hypot(m.x - cx, m.y - cy) - r) > tol) return std::nullopt;
        const double u = std::atan2(p.y - cy, p.x - cx);
        // The step in the turning direction, wrapped to between -180 and 180 degrees.
        // Counterclockwise from 170 to -170 degrees counts as 20, not -340. A negative step means
        // the run doubles back, which no single arc can follow.
        const double d = numere::mod((u - u_ant) * sens + PI, DOI_PI) - PI;
        if (d < -1e-9) return std::nullopt;
        total += d;
        ant = p;
        u_ant = u;
    }
    // A full turn has its ends together, so a bulge cannot describe it, and a sweep near zero is
    // no arc.
    if (total >= DOI_PI - 1e-6 || total < 1e-9) return std::nullopt;
    // The bulge is the tangent of a quarter of the sweep, signed by direction: a counterclockwise
    // quarter circle gives tan(22.5 degrees), about 0.414, and a half circle gives 1.
    const double bulge = sens * std::tan(total / 4);
    // A bulge this large would read back as a Bezier control mark: keep lines instead.
    if (geometrie::e_control(bulge)) return std::nullopt;
    return bulge;
}

std::optional<Cerc> _cerc(Punct2 a, Punct2 b, Punct2 c) {
    const double ax = a.x, ay = a.y, bx = b.x, by = b.y, cx = c.x, cy = c.y;
    // Four times the signed area of the triangle. Near zero the points are in line or coincide and
    // no circle is returned. For (1, 0), (0, 1), (-1, 0) it is 4, and the result is centre (0, 0)
    // with radius 1.
    const double d = 2 * (ax * (by - cy) + bx * (cy - ay) + cx * (ay - by));
    if (std::fabs(d) < 1e-12) return std::nullopt;
    const double a2 = ax * ax + ay * ay, b2 = bx * bx + by * by, c2 = cx * cx + cy * cy;
    const double ux = (a2 * (by - cy) + b2 * (cy - ay) + c2 * (ay - by)) / d;
    const double uy = (a2 * (cx - bx) + b2 * (ax - cx) + c2 * (bx - ax)) / d;
    return Cerc{ux, uy, std::hypot(ax - ux, ay - uy)};
}

} // namespace arce
