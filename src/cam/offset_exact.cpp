/*
 * Rebuilds a polygonal offset ring as true lines and arcs by finding, for each ring edge, the
 * source segment or vertex at the offset distance from its midpoint. inel_exact drives this:
 * _clasifica gives one key per edge, equal neighbours form a run, _curba turns each run into a
 * line or circle, and _intersectii supplies the junctions. _potrivit then compares chain and ring
 * in both directions, and a mismatch gives an empty result, while a native failure throws. A
 * Primitive must be built first, since _clasifica reads its native handle or its GEOS tree.
 * roteste stands outside that path and reuses _dist_param.
 */
#include "cam/offset_exact.h"

#include "baza/kestravon.h"
#include "baza/numere.h"
#include "limbi/limbi.h"
#include "operatii/operatii.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>
#include <unordered_map>

namespace offset_exact {

namespace {

constexpr double DOI_PI = 2.0 * std::numbers::pi;

// The native classifier's calling convention.
// offset_fa: n records of 11 numbers (x0, y0, x1, y1, arc flag 0/1, cx, cy, r, a0, th, L);
// returns a handle, or null on failure.
using OffsetFa = void*(const double* segmente, size_t n);
// offset_clasifica: m midpoints as (x, y) pairs and the distance d; writes m triples
// (k, vx, vy) and returns m, returns 0 when it has no answer, SIZE_MAX on failure.
using OffsetClasifica = size_t(void* h, const double* xy, size_t m, double d, double* iesire,
                               size_t capacitate);
using OffsetElibereaza = void(void* h);

struct Nativ {
    OffsetFa* fa = nullptr;
    OffsetClasifica* clasifica = nullptr;
    OffsetElibereaza* elibereaza = nullptr;
};

// Bound once for the run: all three routines or none.
const Nativ& nativ() {
    static const Nativ n = [] {
        Nativ r;
        r.fa = kestravon::functie<OffsetFa>("offset_fa");
        r.clasifica = kestravon::functie<OffsetClasifica>("offset_clasifica");
        r.elibereaza = kestravon::functie<OffsetElibereaza>("offset_elibereaza");
        // After this reset a test of fa alone tells whether all three routines exist, which is
        // what _nativ and the Primitive constructor rely on. A partial binding could create a
        // handle that nothing can release.
        if (!r.fa || !r.clasifica || !r.elibereaza) r = Nativ{};
        return r;
    }();
    return n;
}

[[noreturn]] void esec_nativ() {
    throw Eroare(limbi::tr("The native library kestravon failed."));
}

double dist(Punct2 a, Punct2 b) {
    return std::hypot(b.x - a.x, b.y - a.y);
}

Punct2 mij(Punct2 a, Punct2 b) {
    return {(a.x + b.x) / 2, (a.y + b.y) / 2};
}

bool finit(Punct2 p) {
    return std::isfinite(p.x) && std::isfinite(p.y);
}

geos::Anvelopa cutie(const std::vector<Punct2>& pts) {
    // The box grows from the first point, so pts must not be empty.
    geos::Anvelopa b{pts.front().x, pts.front().y, pts.front().x, pts.front().y};
    for (const Punct2& p : pts) {
        b.xmin = std::min(b.xmin, p.x);
        b.ymin = std::min(b.ymin, p.y);
        b.xmax = std::max(b.xmax, p.x);
        b.ymax = std::max(b.ymax, p.y);
    }
    return b;
}

} // namespace

bool _nativ() {
    return nativ().fa != nullptr;
}

Primitive::Primitive(const std::vector<Seg>& s) {
    // A length that is not finite is dropped like a zero one: it never reaches GEOS.
    for (const Seg& x : s)
        if (x.L > 1e-9 && std::isfinite(x.L)) segs.push_back(x);
    if (segs.empty()) return;
    // Exactly one of rs and tree is set for a non-empty source, and _clasifica chooses its path by
    // which one it finds.
    if (const Nativ& nv = nativ(); nv.fa) {
        std::vector<double> rec;
        rec.reserve(segs.size() * 11);
        for (const Seg& x : segs) {
            // A line has no arc data, so zeros or defaults fill its arc columns and the flag in
            // the fifth column tells the two kinds apart. The record must stay at 11 numbers in
            // this order.
            const trasee::DateArc c = x._c.value_or(trasee::DateArc{});
            rec.insert(rec.end(), {x.p0.x, x.p0.y, x.p1.x, x.p1.y, x._c ? 1.0 : 0.0, c.cx, c.cy,
                                   c.r, c.a0, c.th, x.L});
        }
        rs = nv.fa(rec.data(), segs.size());
        if (!rs) esec_nativ();
        return;
    }
    tree = std::make_unique<geos::ArboreSTR>();
    for (std::size_t i = 0; i < segs.size(); ++i)
        tree->adauga(cutie(trasee::puncte_dese({segs[i]}, false, 0.01)), i);
    // GEOS builds the tree on its first query; from then on it is only read.
    tree->cauta({0, 0, 0, 0}, [](std::size_t) {});
}

Primitive::~Primitive() {
    // A handle exists only if the binding succeeded, so the release routine is not null here.
    // Copying is deleted in the class because two owners would release the same handle twice.
    if (rs) nativ().elibereaza(rs);
}

// For a line the foot is the projection clamped to the segment. For an arc it is radial when q
// lies within the sweep, and otherwise the nearer end. The parameter grows from p0 to p1 in both
// cases, so t times the length is the distance travelled to the foot.
std::pair<double, double> _dist_param(const Seg& s, Punct2 q) {
    if (!s._c) {
        const double dx = s.p1.x - s.p0.x, dy = s.p1.y - s.p0.y;
        const double L2 = dx * dx + dy * dy;
        double t = 0.0;
        // A segment under 1e-9 long keeps t = 0 and is measured from p0, which avoids dividing by
        // a vanishing length.
        if (!(L2 < 1e-18)) {
            t = ((q.x - s.p0.x) * dx + (q.y - s.p0.y) * dy) / L2;
            t = std::max(0.0, std::min(1.0, t));
        }
        return {dist(q, {s.p0.x + dx * t, s.p0.y + dy * t}), t};
    }
    const trasee::DateArc& c = *s._c;
    const double a = std::atan2(q.y - c.cy, q.x - c.cx);
    // This is the angle from the arc's start to q, measured in the arc's own direction. With a0 =
    // 0, th = -pi/2 and q at -pi/4 it is pi/4, which is within the sweep, so t = 0.5.
    const double rel = c.th > 0 ? numere::mod(a - c.a0, DOI_PI) : numere::mod(c.a0 - a, DOI_PI);
    if (rel <= std::fabs(c.th))
        return {std::fabs(std::hypot(q.x - c.cx, q.y - c.cy) - c.r), rel / std::fabs(c.th)};
    const double d0 = dist(q, s.p0), d1 = dist(q, s.p1);
    // On a tie the start of the arc wins.
    return d0 <= d1 ? std::pair{d0, 0.0} : std::pair{d1, 1.0};
}

std::optional<std::vector<Cheie>>
_clasifica(const Primitive& prim, const std::vector<Punct2>& mijloace, double d, double toleranta) {
    std::vector<Cheie> r;
    r.reserve(mijloace.size());
    if (prim.rs) {
        std::vector<double> xy;
        xy.reserve(mijloace.size() * 2);
        for (const Punct2& m : mijloace) {
            xy.push_back(m.x);
            xy.push_back(m.y);
        }
        std::vector<double> iesire(mijloace.size() * 3);
        const size_t n = nativ().clasifica(prim.rs, xy.data(), mijloace.size(), d, iesire.data(),
                                           mijloace.size());
        // Zero means no answer and is passed on as an empty result; any other count that differs
        // from the number of midpoints is a broken reply and throws.
        if (n == 0) return std::nullopt;
        if (n != mijloace.size()) esec_nativ();
        for (size_t i = 0; i < n; ++i) {
            const double k = iesire[3 * i];
            // The comparison is negated so that NaN fails it as well as an index past the end. A
            // negative k is valid: it marks a vertex key, whose coordinates follow in the same
            // triple.
            if (!(k < static_cast<double>(prim.segs.size()))) esec_nativ();
            if (k >= 0)
                r.push_back({'S', static_cast<std::size_t>(k), {}});
            else
                r.push_back({'V', 0, {iesire[3 * i + 1], iesire[3 * i + 2]}});
        }
        return r;
    }
    if (!prim.tree) return std::nullopt;
    // The search square must reach past d + toleranta, or a segment that still qualifies could be
    // missed. With d = 3 and toleranta = 0.01 it extends 3.05 each way. The square only
    // preselects; the exact distance decides below.
    const double marja = d + std::max(0.05, toleranta);
    std::vector<std::size_t> cand;
    for (const Punct2& m : mijloace) {
        cand.clear();
        prim.tree->cauta({m.x - marja, m.y - marja, m.x + marja, m.y + marja},
                         [&](std::size_t i) { cand.push_back(i); });
        // Ascending order makes the result independent of the order in which the tree reports its
        // items. A later segment must be nearer by more than 1e-9 to win, so the lower index keeps
        // a tie.
        std::sort(cand.begin(), cand.end());
        bool are = false;
        double best_d = 0, best_t = 0;
        std::size_t best_i = 0;
        for (std::size_t i : cand) {
            const auto [di, ti] = _dist_param(prim.segs[i], m);
            if (!are || di < best_d - 1e-9) {
                are = true;
                best_d = di;
                best_i = i;
                best_t = ti;
            }
        }
        // The nearest source piece must lie at d itself. One that is nearer than d - toleranta
        // disqualifies the midpoint, even if another segment is at the right distance.
        if (!are || !(std::fabs(best_d - d) <= toleranta)) return std::nullopt;
        const Seg& s = prim.segs[best_i];
        // A foot more than 1e-6 mm from both ends belongs to the segment; otherwise the edge came
        // from rounding a vertex. For L = 10, t = 0.3 puts the foot 3 mm from the start and gives
        // 'S', while t = 0 gives 'V' at p0.
        if (best_t * s.L > 1e-6 && (1 - best_t) * s.L > 1e-6) {
            r.push_back({'S', best_i, {}});
        } else {
            const Punct2 p = best_t < 0.5 ? s.p0 : s.p1;
            // Vertex keys are compared exactly, so the coordinates are rounded to let the shared
            // end of two neighbouring segments give the same key from either one.
            r.push_back({'V', 0, {numere::rotunjeste(p.x, 6), numere::rotunjeste(p.y, 6)}});
        }
    }
    return r;
}

// The curve is computed from the source geometry and d; the ring points mainly tell which side of
// the source it lies on. pts must not be empty.
Curba _curba(const Primitive& prim, const Cheie& cls, const std::vector<Punct2>& pts, double d) {
    if (cls.fel == 'V') return {'C', cls.v, {}, d};
    const Seg& s = prim.segs[cls.k];
    if (!s._c) {
        const double dx = s.p1.x - s.p0.x, dy = s.p1.y - s.p0.y;
        const double L = std::hypot(dx, dy);
        const Punct2 u{dx / L, dy / L}, a = pts[pts.size() / 2];
        // On the offset line itself, not through the ring point: the buffer
        // that made the ring may have tilted a side by up to its tolerance.
        const double lat = u.x * (a.y - s.p0.y) - u.y * (a.x - s.p0.x);
        // A point on the source line shows no side, so the line is taken through the point itself.
        if (!(std::fabs(lat) > 1e-12)) return {'L', a, u, 0};
        const double t = (a.x - s.p0.x) * u.x + (a.y - s.p0.y) * u.y, sens = lat > 0 ? d : -d;
        return {'L', {s.p0.x + u.x * t - u.y * sens, s.p0.y + u.y * t + u.x * sens}, u, 0};
    }
    const Punct2 c{s._c->cx, s._c->cy};
    const double r = s._c->r;
    double suma = 0;
    for (const Punct2& p : pts)
        suma += dist(p, c);
    const double masurat = suma / static_cast<double>(pts.size());
    // An arc has two offsets, and the mean distance of the points from its centre picks one. With
    // r = 5, d = 2 and a mean of 3.02, the radius becomes 3, not 7. The absolute value covers d
    // larger than r.
    const double afara = r + d, inauntru = std::fabs(r - d);
    return {
        'C', c, {}, std::fabs(inauntru - masurat) < std::fabs(afara - masurat) ? inauntru : afara};
}

double _abatere(const Curba& c, Punct2 p) {
    // The cross product is a distance only because u has unit length; _picior depends on the same
    // rule.
    if (c.fel == 'L') return std::fabs((p.x - c.a.x) * c.u.y - (p.y - c.a.y) * c.u.x);
    return std::fabs(dist(p, c.a) - c.r);
}

Punct2 _picior(const Curba& c, Punct2 p) {
    if (c.fel == 'L') {
        const double t = (p.x - c.a.x) * c.u.x + (p.y - c.a.y) * c.u.y;
        return {c.a.x + c.u.x * t, c.a.y + c.u.y * t};
    }
    const double e = dist(p, c.a);
    // The centre has no direction towards the circle, so the point comes back unchanged instead of
    // dividing by zero.
    if (e < 1e-12) return p;
    return {c.a.x + (p.x - c.a.x) * c.r / e, c.a.y + (p.y - c.a.y) * c.r / e};
}

std::vector<Punct2> _intersectii(const Curba& A_, const Curba& B_) {
    const bool schimba = A_.fel == 'C' && B_.fel == 'L';
    const Curba& A = schimba ? B_ : A_;
    const Curba& B = schimba ? A_ : B_;
    if (A.fel == 'L' && B.fel == 'L') {
        const Punct2 p = A.a, u = A.u, q = B.a, v = B.u;
        const double den = u.x * v.y - u.y * v.x;
        // Parallel lines have no single meeting point. The empty result makes inel_exact fall back
        // to a foot point.
        if (std::fabs(den) < 1e-12) return {};
        const double t = ((q.x - p.x) * v.y - (q.y - p.y) * v.x) / den;
        return {{p.x + u.x * t, p.y + u.y * t}};
    }
    if (A.fel == 'L') {
        const Punct2 f = _picior(A, B.a);
        const double df = dist(f, B.a);
        const double h2 = B.r * B.r - df * df;
        if (h2 < 0) {
            if (h2 > -1e-4 * std::max(1.0, B.r)) return {f};
            return {};
        }
        const double h = std::sqrt(h2);
        return {{f.x + A.u.x * h, f.y + A.u.y * h}, {f.x - A.u.x * h, f.y - A.u.y * h}};
    }
    const Punct2 c1 = A.a, c2 = B.a;
    const double r1 = A.r, r2 = B.r;
    const double D = dist(c1, c2);
    if (D < 1e-12) return {};
    // Distance from c1, along the line of centres, to the chord joining the two meeting points.
    // For r1 = r2 = 5 and D = 6, a is 3 and the half chord h is 4.
    const double a = (r1 * r1 - r2 * r2 + D * D) / (2 * D);
    const double h2 = r1 * r1 - a * a;
    const double ux = (c2.x - c1.x) / D, uy = (c2.y - c1.y) / D;
    const Punct2 m{c1.x + ux * a, c1.y + uy * a};
    if (h2 < 0) {
        if (h2 > -1e-4 * std::max(1.0, r1)) return {m};
        return {};
    }
    const double h = std::sqrt(h2);
    return {{m.x - uy * h, m.y + ux * h}, {m.x + uy * h, m.y - ux * h}};
}

Seg _arc(Punct2 c, Punct2 a, Punct2 b, Punct2 prin) {
    const double a0 = std::atan2(a.y - c.y, a.x - c.x);
    const double a1 = std::atan2(b.y - c.y, b.x - c.x);
    const double am = std::atan2(prin.y - c.y, prin.x - c.x);
    const double ccw = numere::mod(a1 - a0, DOI_PI);
    // The counterclockwise sweep is kept if prin comes before b on it; otherwise the arc goes the
    // other way. With a at 0, b at pi/2 and prin at pi, th is -3pi/2.
    const double th = numere::mod(am - a0, DOI_PI) < ccw ? ccw : -(DOI_PI - ccw);
    return Seg(a, b, std::tan(th / 4));
}

namespace {

struct Run {
    Cheie cheie;
    std::vector<std::size_t> varfuri; // vertex indices, one more than edges
};

// An arc shorter than this is written as a line: a program gives its ends to
// a thousandth, so a controller could read it as a whole circle, and its
// sagitta is below half that.
constexpr double ARC_MIN = 0.001;

// How far the ring turns about c from its first vertex to its last.
double rotire(const std::vector<Punct2>& pts, const std::vector<std::size_t>& v, Punct2 c) {
    // Signed turns are summed edge by edge, so the total can pass pi without wrapping. Three steps
    // of 100 degrees give 300, where the end directions alone could not tell that from -60.
    double s = 0;
    for (std::size_t i = 0; i + 1 < v.size(); ++i) {
        const Punct2 a = pts[v[i]], b = pts[v[i + 1]];
        const double ax = a.x - c.x, ay = a.y - c.y, bx = b.x - c.x, by = b.y - c.y;
        s += std::atan2(ax * by - ay * bx, ax * bx + ay * by);
    }
    return s;
}

// The arc about c from a to b whose sweep is the one nearer `rot`, the turn
// of the ring along its run: a junction a hair off its place can put the
// middle point on the wrong side, never the turn of the whole run.
Seg arc_ca_inelul(Punct2 c, Punct2 a, Punct2 b, double rot) {
    const double ccw =
        numere::mod(std::atan2(b.y - c.y, b.x - c.x) - std::atan2(a.y - c.y, a.x - c.x), DOI_PI);
    // The two possible sweeps differ by a whole turn. With rot = -0.1 and ccw = 6.18, the second
    // candidate, about -0.103, is far nearer and is taken.
    const double th = std::fabs(ccw - rot) <= std::fabs(ccw - DOI_PI - rot) ? ccw : ccw - DOI_PI;
    return Seg(a, b, std::tan(th / 4));
}

// Chords by the cells of a square grid they pass, for the points within
// `tol` of them: a chord is walked at half a cell, so a point that near it
// finds it among the 3 x 3 cells about its own. Coordinates stay below 1e9 mm
// (over a cell of 0.2 mm at least), so cell numbers fit.
class Grila {
public:
    // For tol = 0.05 the cell is 0.2 and the step at most 0.1. The foot of a near point is then
    // within 0.05 of a walked sample and the point within 0.1 of it, which is less than one cell.
    explicit Grila(double tol) : tol_(tol), latura_(4 * tol) {}
    // False when a chord is too long to walk: the caller gives up.
    bool adauga(Punct2 a, Punct2 b) {
        const std::size_t id = coarde_.size();
        coarde_.push_back({a, b});
        const double L = dist(a, b);
        // The limit keeps the walk to about four million steps. By now the chord is stored but not
        // in any cell, so a grid that returned false must be dropped.
        if (L > 2e6 * latura_) return false;
        const long n = static_cast<long>(std::ceil(L / (latura_ / 2)));
        Celula ultima{INT64_MIN, INT64_MIN};
        for (long k = 0; k <= n; ++k) {
            const double t = n ? static_cast<double>(k) / static_cast<double>(n) : 0.0;
            const Celula cel = celula({a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t});
            // Consecutive samples often share a cell; skipping repeats lists the chord once there.
            // The starting value of ultima lies outside the range of real cell numbers.
            if (cel == ultima) continue;
            celule_[cel].push_back(id);
            ultima = cel;
        }
        return true;
    }
    bool aproape(Punct2 q) const {
        const Celula c = celula(q);
        for (int64_t dx = -1; dx <= 1; ++dx)
            for (int64_t dy = -1; dy <= 1; ++dy) {
                const auto it = celule_.find({c.x + dx, c.y + dy});
                if (it == celule_.end()) continue;
                for (std::size_t id : it->second)
                    if (dist_coarda(q, coarde_[id].first, coarde_[id].second) <= tol_) return true;
            }
        return false;
    }

private:
    struct Celula {
        int64_t x, y;
        bool operator==(const Celula&) const = default;
    };
    struct Dispersie {
        std::size_t operator()(const Celula& c) const {
            return std::hash<int64_t>()(c.x) * 1000003u ^ std::hash<int64_t>()(c.y);
        }
    };
    Celula celula(Punct2 p) const {
        return {static_cast<int64_t>(std::floor(p.x / latura_)),
                static_cast<int64_t>(std::floor(p.y / latura_))};
    }
    static double dist_coarda(Punct2 q, Punct2 a, Punct2 b) {
        const double dx = b.x - a.x, dy = b.y - a.y, L2 = dx * dx + dy * dy;
        const double t =
            L2 > 0 ? std::clamp(((q.x - a.x) * dx + (q.y - a.y) * dy) / L2, 0.0, 1.0) : 0.0;
        return dist(q, {a.x + dx * t, a.y + dy * t});
    }
    double tol_;
    double latura_;
    std::vector<std::pair<Punct2, Punct2>> coarde_;
    std::unordered_map<Celula, std::vector<std::size_t>, Dispersie> celule_;
};

// The unit tangent of the curve at p (either way round).
Punct2 tangenta(const Curba& c, Punct2 p) {
    if (c.fel == 'L') return c.u;
    const double e = dist(p, c.a);
    // At the centre no tangent is defined, so a fixed unit vector stands in to avoid dividing by
    // zero.
    if (!(e > 1e-12)) return {1, 0};
    return {-(p.y - c.a.y) / e, (p.x - c.a.x) / e};
}

// Twice the signed area, positive for a counterclockwise ring; _potrivit needs only its sign.
double arie_dubla(const std::vector<Punct2>& p) {
    double s = 0;
    for (std::size_t i = 0; i < p.size(); ++i) {
        const Punct2 a = p[i], b = p[(i + 1) % p.size()];
        s += a.x * b.y - a.y * b.x;
    }
    return s;
}

} // namespace

bool _potrivit(const std::vector<Seg>& rez, const std::vector<Punct2>& pts, double tol_lant,
               double tol_inel) {
    if (rez.empty() || pts.size() < 3) return false;
    for (const Seg& s : rez) {
        if (!(s.L > 1e-9) || !std::isfinite(s.L) || !finit(s.p0) || !finit(s.p1)) return false;
        if (s._c && (!(std::fabs(s._c->th) < DOI_PI - 1e-6) || dist(s.p0, s.p1) < ARC_MIN))
            return false;
    }
    // The chain's points: arcs within 0.001 mm, lines every TOL_CAPAT.
    std::vector<Punct2> lant;
    for (const Seg& s : rez) {
        if (s._c) {
            std::vector<Punct2> d = trasee::puncte_dese({s}, false, 0.001);
            // The last point is left out because the next piece starts there, and the closing
            // chord is added by the modulo when the grids are filled.
            lant.insert(lant.end(), d.begin(), d.end() - 1);
            continue;
        }
        if (s.L > 1e6) return false;
        // A line of 0.12 mm is cut in three, with points at 0, 1/3 and 2/3 of its length; its end
        // comes from the next piece.
        const long n = std::max(1L, static_cast<long>(std::ceil(s.L / TOL_CAPAT)));
        for (long k = 0; k < n; ++k)
            lant.push_back(s.punct(static_cast<double>(k) / static_cast<double>(n)));
    }
    const double a_inel = arie_dubla(pts), a_lant = arie_dubla(lant);
    // The product is positive only when both run the same way. A zero area or NaN is refused too.
    if (!(a_inel * a_lant > 0)) return false;
    const auto departe = [](const std::vector<Punct2>& l) {
        return std::any_of(l.begin(), l.end(), [](Punct2 p) {
            return !(std::fabs(p.x) < 1e9 && std::fabs(p.y) < 1e9);
        });
    };
    // This bound must come before the grids are filled, because cell numbers are made by
    // converting coordinates to integers.
    if (departe(pts) || departe(lant)) return false;
    if (!(tol_lant >= TOL_CAPAT) || !(tol_inel >= TOL_CAPAT) || !std::isfinite(tol_lant) ||
        !std::isfinite(tol_inel))
        return false;
    Grila inel(tol_lant), refacut(tol_inel);
    for (std::size_t i = 0; i < pts.size(); ++i)
        if (!inel.adauga(pts[i], pts[(i + 1) % pts.size()])) return false;
    for (std::size_t i = 0; i < lant.size(); ++i)
        if (!refacut.adauga(lant[i], lant[(i + 1) % lant.size()])) return false;
    // Both directions are needed: this one catches a chain that strays from the ring, the next one
    // a chain that cuts off part of it.
    for (const Punct2& p : lant)
        if (!inel.aproape(p)) return false;
    for (const Punct2& p : pts)
        if (!refacut.aproape(p)) return false;
    return true;
}

std::optional<std::vector<Seg>> inel_exact(const std::vector<Punct2>& coords, const Primitive& prim,
                                           double d, double abatere) {
    std::vector<Punct2> pts = coords;
    for (const Punct2& p : pts)
        if (!finit(p)) return std::nullopt;
    if (pts.size() > 1 && dist(pts.front(), pts.back()) < 1e-9) pts.pop_back();
    const std::size_t n = pts.size();
    if (n < 3 || !prim || !(d >= 1e-6) || !std::isfinite(d)) return std::nullopt;
    std::vector<Punct2> m(n);
    // Edge i runs from vertex i to the next, and its midpoint stands for it, since a vertex
    // belongs to two edges that may have different sources.
    for (std::size_t i = 0; i < n; ++i)
        m[i] = mij(pts[i], pts[(i + 1) % n]);
    if (!(abatere >= 0) || !std::isfinite(abatere)) return std::nullopt;
    const double tol_bucata = TOL_BUCATA + abatere;
    const auto cls_opt = _clasifica(prim, m, d, 0.01 + abatere);
    if (!cls_opt) return std::nullopt;
    const std::vector<Cheie>& cls = *cls_opt;

    std::optional<std::size_t> start;
    // Starting where the key changes keeps a run from being split at index 0. For keys S0, S0, V,
    // S1, S0 the start is 2 and the runs are V, S1 and one S0 run over edges 4, 0 and 1.
    for (std::size_t k = 0; k < n; ++k)
        if (!(cls[k] == cls[(k + n - 1) % n])) {
            start = k;
            break;
        }
    // One key all round can only be a full circle here, as a line cannot close. It is written as
    // two half turns, since a single arc with equal ends would not define its sweep.
    if (!start) {
        const Curba cb = _curba(prim, cls[0], pts, d);
        if (cb.fel == 'L') return std::nullopt;
        for (const Punct2& p : pts)
            if (_abatere(cb, p) > tol_bucata) return std::nullopt;
        const Punct2 c = cb.a;
        const Punct2 a = _picior(cb, pts[0]);
        const Punct2 b{2 * c.x - a.x, 2 * c.y - a.y};
        std::vector<Seg> rez{_arc(c, a, b, _picior(cb, pts[n / 4])),
                             _arc(c, b, a, _picior(cb, pts[3 * n / 4]))};
        if (!_potrivit(rez, pts, TOL_CAPAT + abatere, TOL_CAPAT + abatere)) return std::nullopt;
        return rez;
    }

    std::vector<Run> runs;
    for (std::size_t j = 0; j < n;) {
        const std::size_t e0 = (*start + j) % n;
        Run r{cls[e0], {e0}};
        std::size_t e = e0;
        // The body runs before the test, so a run has at least one edge and j always advances. The
        // count j also ends the last run once all n edges are used.
        do {
            r.varfuri.push_back((e + 1) % n);
            ++j;
            e = (e + 1) % n;
        } while (j < n && cls[e] == r.cheie);
        runs.push_back(std::move(r));
    }

    std::vector<Curba> curbe;
    curbe.reserve(runs.size());
    std::vector<Punct2> puncte;
    for (const Run& r : runs) {
        puncte.clear();
        for (std::size_t v : r.varfuri)
            puncte.push_back(pts[v]);
        // The vertex that opens an edge has the same index as the edge, so it also finds the
        // midpoint. The run's last vertex opens an edge of the next run and is left out.
        for (std::size_t i = 0; i + 1 < r.varfuri.size(); ++i)
            puncte.push_back(m[r.varfuri[i]]);
        const Curba c = _curba(prim, r.cheie, puncte, d);
        for (std::size_t i = 0; i + 1 < r.varfuri.size(); ++i)
            if (_abatere(c, m[r.varfuri[i]]) > tol_bucata) return std::nullopt;
        curbe.push_back(c);
    }

    const std::size_t nr = runs.size();
    std::vector<Punct2> capete(nr);
    // How far the chain may stray from the ring: as far as a junction moved.
    double tol_lant = TOL_CAPAT + abatere;
    for (std::size_t k = 0; k < nr; ++k) {
        // Junction k is where run k - 1 ends and run k begins, so run k later spans capete[k] to
        // capete[k + 1]. A key change was found above, so there are at least two runs.
        const Curba& A = curbe[(k + nr - 1) % nr];
        const Curba& B = curbe[k];
        const Punct2 langa = pts[runs[k].varfuri.front()];
        std::vector<Punct2> cand = _intersectii(A, B);
        // Curves that do not meet, such as parallel lines, still get a candidate on the previous
        // curve; the distance check below decides whether it is close enough to the ring.
        if (cand.empty()) cand.push_back(_picior(A, langa));
        Punct2 ales = cand.front();
        double best = dist(ales, langa);
        for (std::size_t i = 1; i < cand.size(); ++i)
            if (const double di = dist(cand[i], langa); di < best) {
                best = di;
                ales = cand[i];
            }
        // A ring off its offset by e moves the meeting point of two curves
        // that cross at an angle t by up to e / sin t along them.
        double tol_capat = TOL_CAPAT;
        if (abatere > 0) {
            const Punct2 ta = tangenta(A, ales), tb = tangenta(B, ales);
            // With abatere = 0.01, curves crossing at 30 degrees get 0.05 + 0.02 = 0.07. The floor
            // of 0.1 caps the widening at ten times abatere, so nearly tangent curves get at most
            // 0.15.
            tol_capat += abatere / std::max(0.1, std::fabs(ta.x * tb.y - ta.y * tb.x));
        }
        if (!(best <= tol_capat)) return std::nullopt;
        if (abatere > 0) tol_lant = std::max(tol_lant, best + abatere);
        capete[k] = ales;
    }

    std::vector<Seg> rez;
    rez.reserve(nr);
    for (std::size_t k = 0; k < nr; ++k) {
        const Punct2 a = capete[k], b = capete[(k + 1) % nr];
        // A run whose two junctions coincide has no length left and is dropped; its neighbours
        // already meet at that point.
        if (dist(a, b) < 1e-9) continue;
        if (curbe[k].fel == 'L' || dist(a, b) < ARC_MIN)
            rez.emplace_back(a, b);
        else
            rez.push_back(
                arc_ca_inelul(curbe[k].a, a, b, rotire(pts, runs[k].varfuri, curbe[k].a)));
    }
    if (!_potrivit(rez, pts, tol_lant, TOL_CAPAT + abatere)) return std::nullopt;
    return rez;
}

trasee::ListaSeg roteste(const std::vector<Seg>& segs, Punct2 p) {
    if (segs.empty())
        throw operatii::EroareArgument(
            limbi::tr("A contour without segments cannot be restarted at a point."));
    std::size_t i = 0;
    auto [best, t] = _dist_param(segs[0], p);
    for (std::size_t k = 1; k < segs.size(); ++k) {
        const auto [dk, tk] = _dist_param(segs[k], p);
        // The strict comparison keeps the first of equally near segments. For a shared corner that
        // is usually the end of the earlier one, and the restart then begins with the segment
        // after it.
        if (dk < best) {
            best = dk;
            t = tk;
            i = k;
        }
    }
    // An arc split a hair from its end would leave a piece that a program
    // writes as a whole circle: the contour restarts at that end instead.
    if (const Seg& s = segs[i]; s._c) {
        const Punct2 q = s.punct(t);
        if (dist(q, s.p0) < ARC_MIN)
            t = 0.0;
        else if (dist(q, s.p1) < ARC_MIN)
            t = 1.0;
    }
    std::vector<Seg> r;
    r.reserve(segs.size() + 1);
    const std::size_t n = segs.size();
    if (t <= 1e-9) {
        for (std::size_t k = 0; k < n; ++k)
            r.push_back(segs[(i + k) % n]);
    } else if (t >= 0.999999999) {
        for (std::size_t k = 1; k <= n; ++k)
            r.push_back(segs[(i + k) % n]);
    } else {
        // The split segment opens the contour with its second part and closes it with its first.
        // With four segments, i = 2 and t = 0.25, the order is the rest of 2, then 3, 0, 1 and the
        // first quarter of 2, five pieces in all.
        r.push_back(segs[i].bucata(t, 1.0));
        for (std::size_t k = 1; k < n; ++k)
            r.push_back(segs[(i + k) % n]);
        r.push_back(segs[i].bucata(0.0, t));
    }
    return trasee::lista(std::move(r));
}

} // namespace offset_exact
