/*
 * Refits a path as straight lines, lines and arcs, or cubic Beziers within a tolerance. The input
 * is first sampled into dense points, which are then split at sharp corners so that no fitted
 * curve smooths them over, and the pieces are fitted one by one in path order. Neighbouring pieces
 * share their break point. Fitted segments are written by their start point, plus the controls for
 * a Bezier, so the end comes from whatever follows, and an open path needs its last point added at
 * the end.
 */
#include "potrivire/potrivire.h"

#include "geometrie/geometrie.h"
#include "potrivire/arce.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace potrivire {

namespace {

double dist(Punct2 a, Punct2 b) {
    return std::hypot(b.x - a.x, b.y - a.y);
}

Punct2 minus(Punct2 v) {
    return {-v.x, -v.y};
}

bool zero(Punct2 v) {
    return v.x == 0.0 && v.y == 0.0;
}

} // namespace

// --- Preparation ---

Puncte _pe_arc(Punct2 p1, Punct2 p2, double b, int m) {
    // Needs a non-zero chord and bulge, since both end up in divisors. For (0, 0) to (2, 0) with b
    // = 1 and m = 2, the centre is (1, 0), the start angle is pi and the sweep is pi, so the
    // middle point is (1, -1). The end is pushed as p2 itself to keep rounding out of the joints.
    const double c = std::hypot(p2.x - p1.x, p2.y - p1.y);
    const double theta = 4 * std::atan(b);
    const double r = c / (2 * std::sin(theta / 2));
    const double d = r * std::cos(theta / 2);
    const double cx = (p1.x + p2.x) / 2 + d * (-(p2.y - p1.y) / c);
    const double cy = (p1.y + p2.y) / 2 + d * ((p2.x - p1.x) / c);
    const double a1 = std::atan2(p1.y - cy, p1.x - cx);
    const double raza = std::hypot(p1.x - cx, p1.y - cy);
    Puncte rez;
    rez.reserve(static_cast<size_t>(std::max(m, 1)));
    for (int k = 1; k < m; ++k) {
        const double u = a1 + theta * k / m;
        rez.push_back({cx + raza * std::cos(u), cy + raza * std::sin(u)});
    }
    rez.push_back(p2);
    return rez;
}

Puncte puncte_dese(const std::vector<Punct3>& vf0, bool inchis, double tol) {
    const std::vector<Punct3> vf = arce::fara_bezier(vf0, inchis, tol);
    const size_t n = vf.size();
    if (n == 0) return {};
    Puncte rez{{vf[0].x, vf[0].y}};
    const size_t bucati = inchis ? n : n - 1;
    Puncte cand;
    for (size_t k = 0; k < bucati; ++k) {
        const Punct3& a = vf[k];
        const Punct3& b = vf[(k + 1) % n];
        const Punct2 pa{a.x, a.y}, pb{b.x, b.y};
        const double c = dist(pa, pb);
        cand.clear();
        // An arc over a zero chord has no centre: it is read as the point it is.
        // A bulge that is no number bends nothing: the segment stays straight.
        if (std::fabs(a.b) <= 1e-12 || !(c > 0.0) || std::isnan(a.b)) {
            cand.push_back(pb);
        } else {
            const double theta = std::fabs(4 * std::atan(a.b));
            const double r = theta > 1e-9 ? c / (2 * std::sin(theta / 2)) : 0.0;
            // A chord spanning the angle pas strays r * (1 - cos(pas / 2)) from the arc, and
            // setting that to tol / 4 gives this step. With r = 10 and tol = 0.01 it is about
            // 0.0447 rad, so a half circle takes 71 steps. The guard on r keeps the argument
            // inside the domain of _acos; a smaller arc gets the minimum of two steps.
            const double pas = r > tol / 4 ? 2 * arce::_acos(1 - (tol / 4) / r) : theta;
            const int m = std::max(2, static_cast<int>(std::ceil(theta / std::max(pas, 0.0001))));
            cand = _pe_arc(pa, pb, a.b, m);
        }
        for (Punct2 p : cand)
            if (dist(p, rez.back()) > 1e-9) rez.push_back(p);
    }
    if (inchis && rez.size() > 1 && dist(rez.front(), rez.back()) < 1e-9) rez.pop_back();
    return _deseste(rez, inchis, tol);
}

Puncte _deseste(const Puncte& q, bool inchis, double tol) {
    if (q.size() < 2) return q;
    const size_t n = q.size();
    double per = 0.0;
    for (size_t k = 0; k + 1 < n; ++k)
        per += dist(q[k], q[k + 1]);
    // The perimeter term keeps long paths from growing into huge point lists. Original points are
    // all kept, and an edge gets enough new ones to make its pieces shorter than pas: length 1
    // with pas 0.3 gives m = 3 and four pieces of 0.25.
    const double pas = std::max({5 * tol, per / 3000, 0.001});
    Puncte rez;
    const size_t bucati = inchis ? n : n - 1;
    for (size_t k = 0; k < bucati; ++k) {
        const Punct2 a = q[k], b = q[(k + 1) % n];
        rez.push_back(a);
        // Infinite coordinates give no number of steps: none are added.
        const double pasi = dist(a, b) / pas;
        const auto m = pasi > 0 ? static_cast<long long>(pasi) : 0LL;
        for (long long t = 1; t <= m; ++t)
            rez.push_back({a.x + (b.x - a.x) * t / (m + 1), a.y + (b.y - a.y) * t / (m + 1)});
    }
    if (!inchis) rez.push_back(q.back());
    return rez;
}

double _dist_coarda(Punct2 p, Punct2 a, Punct2 b) {
    const double dx = b.x - a.x, dy = b.y - a.y;
    const double L2 = dx * dx + dy * dy;
    // The ends of a closed run coincide, leaving no direction to project on, so the distance to
    // that point is used.
    if (L2 < 1e-24) return dist(p, a);
    const double t = std::clamp(((p.x - a.x) * dx + (p.y - a.y) * dy) / L2, 0.0, 1.0);
    return std::hypot(p.x - a.x - t * dx, p.y - a.y - t * dy);
}

// Douglas-Peucker simplification with an explicit stack, so long runs cannot exhaust the call
// stack. The order of the halves does not matter because points are only flagged; the final scan
// returns their indices ascending, with i and j included. A point exactly at tol is dropped.
std::vector<int> _dp(const Puncte& q, int i, int j, double tol) {
    std::vector<char> tine(static_cast<size_t>(j - i + 1), 0);
    tine.front() = tine.back() = 1;
    std::vector<std::pair<int, int>> stiva{{i, j}};
    while (!stiva.empty()) {
        const auto [a, b] = stiva.back();
        stiva.pop_back();
        double best = -1.0;
        int k_best = -1;
        const Punct2 pa = q[static_cast<size_t>(a)], pb = q[static_cast<size_t>(b)];
        for (int k = a + 1; k < b; ++k) {
            const double d = _dist_coarda(q[static_cast<size_t>(k)], pa, pb);
            if (d > best) {
                best = d;
                k_best = k;
            }
        }
        if (k_best >= 0 && best > tol) {
            tine[static_cast<size_t>(k_best - i)] = 1;
            stiva.push_back({a, k_best});
            stiva.push_back({k_best, b});
        }
    }
    std::vector<int> rez;
    for (int k = i; k <= j; ++k)
        if (tine[static_cast<size_t>(k - i)]) rez.push_back(k);
    return rez;
}

double _intoarcere(Punct2 a, Punct2 b, Punct2 c) {
    const Punct2 u = _sub(b, a), v = _sub(c, b);
    const double lu = std::hypot(u.x, u.y), lv = std::hypot(v.x, v.y);
    if (lu < 1e-12 || lv < 1e-12) return 0.0;
    const double cosinus = std::clamp((u.x * v.x + u.y * v.y) / (lu * lv), -1.0, 1.0);
    return std::acos(cosinus) * (180.0 / std::numbers::pi);
}

std::vector<int> colturi_ascutite(const Puncte& q, bool inchis, double tol, double unghi) {
    const int n = static_cast<int>(q.size());
    if (n < 3) return {};
    std::vector<int> idx;
    if (!inchis) {
        idx = _dp(q, 0, n - 1, tol);
    } else {
        // A ring has no ends to simplify between, so it is cut at point 0 and at the point
        // furthest from it. ext repeats point 0 at index n to let the second half close. Both
        // halves report far and the second reports n, so one copy of far and the index n are
        // removed before joining.
        int far = 0;
        double d_far = 0.0;
        for (int k = 1; k < n; ++k) {
            const double d = dist(q[static_cast<size_t>(k)], q[0]);
            if (d > d_far) {
                d_far = d;
                far = k;
            }
        }
        Puncte ext = q;
        ext.push_back(q[0]);
        idx = _dp(ext, 0, far, tol);
        idx.pop_back();
        const auto doi = _dp(ext, far, n, tol);
        idx.insert(idx.end(), doi.begin(), doi.end() - 1);
    }
    const int m = static_cast<int>(idx.size());
    std::vector<int> rez;
    for (int t = 0; t < m; ++t) {
        // The ends of an open path have no turn, and _bucati adds them as piece limits anyway.
        if (!inchis && (t == 0 || t == m - 1)) continue;
        const Punct2 a = q[static_cast<size_t>(idx[static_cast<size_t>((t - 1 + m) % m)])];
        const Punct2 b = q[static_cast<size_t>(idx[static_cast<size_t>(t)])];
        const Punct2 c = q[static_cast<size_t>(idx[static_cast<size_t>((t + 1) % m)])];
        if (_intoarcere(a, b, c) > unghi) rez.push_back(idx[static_cast<size_t>(t)]);
    }
    return rez;
}

// --- Single cubic fit ---

Punct2 _sub(Punct2 a, Punct2 b) {
    return {a.x - b.x, a.y - b.y};
}

Punct2 _norm(Punct2 v) {
    const double L = std::hypot(v.x, v.y);
    if (L > 1e-12) return {v.x / L, v.y / L};
    return {0.0, 0.0};
}

// Looks from point i in the direction of pas (+1 or -1) to the first point at least L away, so
// that tiny steps between samples do not set the direction. If the run ends sooner, its last point
// in that direction is used.
Punct2 _tangenta(const Puncte& q, int i, int pas, double L) {
    const int n = static_cast<int>(q.size());
    const Punct2 pi = q[static_cast<size_t>(i)];
    int k = i + pas;
    while (k + pas >= 0 && k + pas <= n - 1 && dist(pi, q[static_cast<size_t>(k)]) < L)
        k += pas;
    k = std::max(0, std::min(n - 1, k));
    return _norm(_sub(q[static_cast<size_t>(k)], pi));
}

Punct2 _bez(const Control& c, double t) {
    return geometrie::bezier(c[0], c[1], c[2], c[3], t);
}

Punct2 _bez_d(const Control& c, double t) {
    const double s = 1 - t;
    const auto f = [&](double c0, double c1, double c2, double c3) {
        return 3 * s * s * (c1 - c0) + 6 * s * t * (c2 - c1) + 3 * t * t * (c3 - c2);
    };
    return {f(c[0].x, c[1].x, c[2].x, c[3].x), f(c[0].y, c[1].y, c[2].y, c[3].y)};
}

Punct2 _bez_dd(const Control& c, double t) {
    const auto f = [&](double c0, double c1, double c2, double c3) {
        return 6 * (1 - t) * (c2 - 2 * c1 + c0) + 6 * t * (c3 - 2 * c2 + c1);
    };
    return {f(c[0].x, c[1].x, c[2].x, c[3].x), f(c[0].y, c[1].y, c[2].y, c[3].y)};
}

std::vector<double> _parametri(const Puncte& q, int a, int b) {
    std::vector<double> u{0.0};
    u.reserve(static_cast<size_t>(b - a + 1));
    for (int k = a + 1; k <= b; ++k)
        u.push_back(u.back() + dist(q[static_cast<size_t>(k)], q[static_cast<size_t>(k - 1)]));
    double tot = u.back();
    // Coinciding points have no length to share out; dividing by 1 leaves their parameters at 0
    // instead of NaN.
    if (tot == 0.0) tot = 1.0;
    for (double& x : u)
        x /= tot;
    return u;
}

// Least-squares fit of the two handle lengths al and ar, with the end points and tangent
// directions held fixed. t1 and t2 both point into the run, so t2 runs against the travel. c00,
// c01, c11 and x0, x1 form the 2 x 2 normal equations, solved by Cramer's rule.
Control _genereaza(const Puncte& q, int a, int b, const std::vector<double>& u, Punct2 t1,
                   Punct2 t2) {
    const Punct2 p0 = q[static_cast<size_t>(a)], p3 = q[static_cast<size_t>(b)];
    double c00 = 0.0, c01 = 0.0, c11 = 0.0, x0 = 0.0, x1 = 0.0;
    for (size_t k = 0; k < u.size(); ++k) {
        const double t = u[k];
        const double s = 1 - t;
        const double b0 = s * s * s, b1 = 3 * s * s * t, b2 = 3 * s * t * t, b3 = t * t * t;
        const Punct2 a1{t1.x * b1, t1.y * b1}, a2{t2.x * b2, t2.y * b2};
        c00 += a1.x * a1.x + a1.y * a1.y;
        c01 += a1.x * a2.x + a1.y * a2.y;
        c11 += a2.x * a2.x + a2.y * a2.y;
        const Punct2 p = q[static_cast<size_t>(a) + k];
        const Punct2 tmp{p.x - (p0.x * (b0 + b1) + p3.x * (b2 + b3)),
                         p.y - (p0.y * (b0 + b1) + p3.y * (b2 + b3))};
        x0 += a1.x * tmp.x + a1.y * tmp.y;
        x1 += a2.x * tmp.x + a2.y * tmp.y;
    }
    const double det = c00 * c11 - c01 * c01;
    const double lung = dist(p0, p3);
    double al = 0.0, ar = 0.0;
    if (std::fabs(det) > 1e-12) {
        al = (x0 * c11 - x1 * c01) / det;
        ar = (c00 * x1 - c01 * x0) / det;
    }
    // A negative or vanishing handle would fold the curve back or flatten its end, so both fall
    // back to a third of the chord: 3 each for a chord of 9.
    if (al < 1e-06 * lung || ar < 1e-06 * lung) al = ar = lung / 3;
    return {p0, Punct2{p0.x + t1.x * al, p0.y + t1.y * al},
            Punct2{p3.x + t2.x * ar, p3.y + t2.y * ar}, p3};
}

std::pair<double, int> _eroare(const Puncte& q, int a, int b, const Control& c,
                               const std::vector<double>& u) {
    double best = 0.0;
    int k_best = (a + b) / 2;
    for (size_t k = 0; k < u.size(); ++k) {
        // Measured at the point's own parameter, not at the nearest spot of the curve, so the
        // error can be overstated but not understated at the samples.
        const double d = dist(_bez(c, u[k]), q[static_cast<size_t>(a) + k]);
        if (d > best) {
            best = d;
            k_best = a + static_cast<int>(k);
        }
    }
    return {best, k_best};
}

// One Newton step per point towards the parameter where the curve is closest to it, that is where
// the offset is perpendicular to the tangent. num is that dot product and den its derivative; when
// den is near zero the old parameter stays.
std::vector<double> _reparametrizeaza(const Puncte& q, int a, const Control& c,
                                      const std::vector<double>& u) {
    std::vector<double> rez;
    rez.reserve(u.size());
    for (size_t k = 0; k < u.size(); ++k) {
        const double t = u[k];
        const Punct2 p = _bez(c, t), d1 = _bez_d(c, t), d2 = _bez_dd(c, t);
        const Punct2 pk = q[static_cast<size_t>(a) + k];
        const double dx = p.x - pk.x, dy = p.y - pk.y;
        const double num = dx * d1.x + dy * d1.y;
        const double den = d1.x * d1.x + d1.y * d1.y + dx * d2.x + dy * d2.y;
        rez.push_back(std::fabs(den) > 1e-12 ? std::min(1.0, std::max(0.0, t - num / den)) : t);
    }
    return rez;
}

// --- Bezier runs ---

bool _drept(const Puncte& q, int a, int b, double tol) {
    const Punct2 pa = q[static_cast<size_t>(a)], pb = q[static_cast<size_t>(b)];
    for (int k = a + 1; k < b; ++k)
        if (_dist_coarda(q[static_cast<size_t>(k)], pa, pb) > tol) return false;
    return true;
}

std::vector<Segment> bezier_sir(const Puncte& q, double tol, std::optional<Punct2> t_start,
                                std::optional<Punct2> t_end) {
    const int n = static_cast<int>(q.size());
    if (n < 2) return {};
    const double L = 2 * tol;
    const Punct2 t1 = t_start ? *t_start : _tangenta(q, 0, +1, L);
    const Punct2 t2 = t_end ? *t_end : _tangenta(q, n - 1, -1, L);
    struct Lucru {
        int a, b;
        Punct2 t1, t2;
    };
    std::vector<Lucru> stiva{{0, n - 1, t1, t2}};
    std::vector<std::pair<int, Segment>> rez;
    while (!stiva.empty()) {
        const Lucru w = stiva.back();
        stiva.pop_back();
        const Punct2 pa = q[static_cast<size_t>(w.a)], pb = q[static_cast<size_t>(w.b)];
        if (_drept(q, w.a, w.b, tol)) {
            rez.push_back({w.a, Segment{pa, std::nullopt, std::nullopt, pb}});
            continue;
        }
        std::vector<double> u = _parametri(q, w.a, w.b);
        Control c = _genereaza(q, w.a, w.b, u, w.t1, w.t2);
        auto [err, k] = _eroare(q, w.a, w.b, c, u);
        // A near miss may come from poor parameters alone, so up to eight rounds of adjusting and
        // refitting are tried. At four times the tolerance or more the run is split at once.
        if (err > tol && err < 4 * tol) {
            for (int pas = 0; pas < 8 && err > tol; ++pas) {
                u = _reparametrizeaza(q, w.a, c, u);
                c = _genereaza(q, w.a, w.b, u, w.t1, w.t2);
                std::tie(err, k) = _eroare(q, w.a, w.b, c, u);
            }
        }
        if (err <= tol) {
            rez.push_back({w.a, Segment{c[0], c[1], c[2], c[3]}});
            continue;
        }
        // Both halves must be shorter than the run for the splitting to end. An inner point exists
        // here, because a run of two points has already passed as straight.
        k = std::max(w.a + 1, std::min(w.b - 1, k));
        // Backward direction minus forward direction gives a common tangent pointing back along
        // the path: (-1, 0) minus (1, 0) normalises to (-1, 0). The left half ends with it and the
        // right half starts with its opposite, so the two curves join smoothly.
        Punct2 tc = _norm(_sub(_tangenta(q, k, -1, L), _tangenta(q, k, +1, L)));
        // At a sharp reversal the two directions cancel out, so the line between the neighbouring
        // points is used.
        if (zero(tc))
            tc = _norm(_sub(q[static_cast<size_t>(k - 1)], q[static_cast<size_t>(k + 1)]));
        stiva.push_back({k, w.b, minus(tc), w.t2});
        stiva.push_back({w.a, k, w.t1, tc});
    }
    std::stable_sort(rez.begin(), rez.end(),
                     [](const auto& x, const auto& y) { return x.first < y.first; });
    std::vector<Segment> seg;
    seg.reserve(rez.size());
    for (auto& [a, s] : rez)
        seg.push_back(s);
    return seg;
}

// --- Fit Curves ---

Bucati _bucati(int n, bool inchis, const std::vector<int>& rupturi) {
    Bucati rez;
    if (!inchis) {
        std::vector<int> r = rupturi;
        // With the ends added as breaks, n = 6 and a break at 3 give the pieces 0..3 and 3..5.
        r.push_back(0);
        r.push_back(n - 1);
        std::sort(r.begin(), r.end());
        r.erase(std::unique(r.begin(), r.end()), r.end());
        for (size_t k = 0; k + 1 < r.size(); ++k) {
            std::vector<int> b;
            for (int t = r[k]; t <= r[k + 1]; ++t)
                b.push_back(t);
            rez.bucati.push_back(std::move(b));
        }
        return rez;
    }
    if (rupturi.empty()) {
        std::vector<int> b;
        for (int t = 0; t < n; ++t)
            b.push_back(t);
        b.push_back(0);
        rez.bucati.push_back(std::move(b));
        rez.ciclic = true;
        return rez;
    }
    for (size_t k = 0; k < rupturi.size(); ++k) {
        const int r = rupturi[k];
        const int urm = rupturi[(k + 1) % rupturi.size()];
        // With a single break urm equals r, and the size test lets the walk leave it and go all
        // the way round: n = 5 and a break at 2 give 2, 3, 4, 0, 1, 2.
        std::vector<int> b{r};
        // The size bound ends the walk when the next break is no index of the list.
        while ((b.back() != urm || b.size() == 1) && static_cast<int>(b.size()) <= n + 1)
            b.push_back((b.back() + 1) % n);
        rez.bucati.push_back(std::move(b));
    }
    return rez;
}

std::vector<Punct3> potriveste(const std::vector<Punct3>& vf, bool inchis, const QString& mod,
                               double tol, std::optional<double> unghi) {
    tol = std::max(tol, 0.0001);
    const Puncte q = puncte_dese(vf, inchis, tol);
    const int n = static_cast<int>(q.size());
    if (n < 2) return vf;
    std::vector<Punct3> rez;
    if (n < 3 && inchis) {
        for (Punct2 p : q)
            rez.push_back({p.x, p.y, 0.0});
        return rez;
    }
    const std::vector<int> rupturi =
        unghi ? colturi_ascutite(q, inchis, tol, *unghi) : std::vector<int>{};
    const Bucati b = _bucati(n, inchis, rupturi);
    Puncte pts;
    for (const auto& bucata : b.bucati) {
        pts.clear();
        for (int k : bucata)
            pts.push_back(q[static_cast<size_t>(k)]);
        const int m = static_cast<int>(pts.size());
        if (mod == DREPTE) {
            const auto K = _dp(pts, 0, m - 1, tol);
            for (size_t t = 0; t + 1 < K.size(); ++t) {
                const Punct2 p = pts[static_cast<size_t>(K[t])];
                rez.push_back({p.x, p.y, 0.0});
            }
        } else if (mod == ARCE) {
            const auto s = arce::_potriveste_sir(pts, tol);
            rez.insert(rez.end(), s.begin(), s.end());
        } else {
            std::optional<Punct2> t;
            // A ring without breaks starts and ends at an arbitrary point of a smooth curve. One
            // tangent taken from both sides of that seam, used forwards at the start and reversed
            // at the end, keeps it from showing as a corner.
            if (b.ciclic) {
                const double L = 2 * tol;
                const Punct2 v =
                    _norm(_sub(_tangenta(pts, 0, +1, L), _tangenta(pts, m - 1, -1, L)));
                if (!zero(v)) t = v;
            }
            const auto segs = t ? bezier_sir(pts, tol, t, minus(*t)) : bezier_sir(pts, tol);
            for (const Segment& s : segs) {
                rez.push_back({s.p0.x, s.p0.y, 0.0});
                if (s.c1) {
                    rez.push_back({s.c1->x, s.c1->y, geometrie::BEZ});
                    rez.push_back({s.c2->x, s.c2->y, geometrie::BEZ});
                }
            }
        }
    }
    // For a closed path the first vertex already serves as the end of the last segment.
    if (!inchis) rez.push_back({q.back().x, q.back().y, 0.0});
    return rez;
}

int varfuri(const std::vector<Punct3>& vf) {
    return static_cast<int>(std::count_if(
        vf.begin(), vf.end(), [](const Punct3& p) { return !geometrie::e_control(p.b); }));
}

} // namespace potrivire
