/*
 * Computes the outlines, bounding boxes, snap points and carrier circles of shapes described by a
 * type string, named numeric values and vertex lists. A vertex holds x, y and a third number that
 * is either a bulge, which bends the segment leaving it into an arc, or a mark for a Bezier
 * control point. Outlines go from vertices through Bezier flattening to bulge sampling, while
 * boxes and snap points work from exact arc geometry where they can. Flattened runs, point runs
 * and polyline boxes pass through one mutex-guarded memo store keyed by their full input. Angles
 * in the values are degrees and are turned into radians just before the trigonometry.
 */
#include "geometrie/geometrie.h"

#include "baza/numere.h"
#include "baza/texte.h"
#include "limbi/limbi.h"

#include <algorithm>
#include <atomic>
#include <bit>
#include <cmath>
#include <limits>
#include <mutex>
#include <unordered_map>
#include <variant>

namespace geometrie {

namespace {

constexpr double PI = std::numbers::pi;
constexpr double DOI_PI = 2 * std::numbers::pi;
// Tolerance below which a bulge is straight or a chord has no length.
constexpr double EPS = 1e-9;
// Samples of one arc at most: more than a hundred turns at the finest step.
constexpr double MAX_PUNCTE_ARC = 100000;

double radiani(double grade) {
    return grade * (PI / 180.0);
}
double grade(double rad) {
    return rad * (180.0 / PI);
}

} // namespace

// The index is the corner number shared by `raze_dreptunghi`, `dreptunghi_varfuri` and `COLT_LEG`:
// (x, y), (x+w, y), (x+w, y+h), (x, y+h). Another order here would move the radii to other
// corners.
const QStringList& RAZE_COLTURI() {
    static const QStringList t{QStringLiteral("r1"), QStringLiteral("r2"), QStringLiteral("r3"),
                               QStringLiteral("r4")};
    return t;
}

// The numbers are the codes `cota_geometrie` reads from field `o`: 0 measures along x, 1 along y,
// 3 an angle, and 2 falls through to the aligned case.
const DictOrdonat<QString, int>& ORIENT() {
    static const DictOrdonat<QString, int> t{{QStringLiteral("h"), 0},
                                             {QStringLiteral("v"), 1},
                                             {QStringLiteral("a"), 2},
                                             {QStringLiteral("u"), 3}};
    return t;
}

// Optional text measurer, tested before each use: while it is empty, `text_cutie` falls back on
// `estimare_text`. Its result is in units of the text height.
MasuraText MASURA_TEXT;

EroareCheie::EroareCheie(const QString& camp)
    : Eroare(limbi::tr("Missing field: {camp}", {{QStringLiteral("camp"), camp}})), camp_(camp) {}

// Required field: a missing name throws instead of reading as zero, so an incomplete shape cannot
// pass for one placed at the origin.
double camp(const ValoriEvaluate& v, const QString& nume) {
    const auto it = v.constFind(nume);
    if (it == v.cend()) throw EroareCheie(nume);
    return *it;
}

// Optional field: a missing name gives `implicit`, but a stored value is returned as it is, even
// when it is not finite.
double camp(const ValoriEvaluate& v, const QString& nume, double implicit) {
    const auto it = v.constFind(nume);
    return it == v.cend() ? implicit : *it;
}

// ---- Bezier segments ----

bool are_bezier(const Varfuri& varfuri) {
    return std::any_of(varfuri.begin(), varfuri.end(),
                       [](const Punct3& p) { return e_control(p.b); });
}

// Cuts the run at its anchors, the vertices that are not control points, and gives each segment as
// indices into `varfuri`. With anchors 0 and 3 and controls 1 and 2, an open run gives {0, [1, 2],
// 3}, and a closed one adds {3, [], 0}. A run without anchors gives no segments.
std::vector<Segment> segmente(const Varfuri& varfuri, Inchisa inchisa) {
    const int n = static_cast<int>(varfuri.size());
    std::vector<int> ancore;
    ancore.reserve(varfuri.size());
    for (int i = 0; i < n; ++i)
        if (!e_control(varfuri[static_cast<size_t>(i)].b)) ancore.push_back(i);
    // When the caller does not say, a control point at either end means closed, because it can
    // only bend a segment that wraps past the end of the list.
    const bool inchis =
        inchisa ? *inchisa : n > 0 && (e_control(varfuri.front().b) || e_control(varfuri.back().b));
    std::vector<Segment> r;
    const size_t na = ancore.size();
    r.reserve(na);
    for (size_t a = 0; a < na; ++a) {
        // The last anchor of an open run starts no segment, so control points after it, or before
        // the first anchor, belong to nothing and are left out.
        if (a + 1 == na && !inchis) break;
        Segment s{ancore[a], {}, ancore[(a + 1) % na]};
        // The walk wraps around the list, so the closing segment collects the controls at the end
        // and then those at the start. A single anchor in a closed run gives a segment from that
        // anchor back to itself.
        for (int k = (s.i + 1) % n; k != s.j; k = (k + 1) % n)
            s.ctrl.push_back(k);
        r.push_back(std::move(s));
    }
    return r;
}

// Gives the two control points of a cubic. One control is a quadratic curve raised to a cubic:
// from (0, 0) through (3, 3) to (6, 0) the result is (2, 2) and (4, 2). With more than two
// controls, the first and the last are used and those between have no effect.
std::pair<Punct2, Punct2> _controale(const Varfuri& varfuri, const std::vector<int>& ctrl,
                                     Punct2 p0, Punct2 p3) {
    const auto punct = [&](int i) -> const Punct3& {
        if (i < 0 || static_cast<size_t>(i) >= varfuri.size())
            throw EroareIndex(limbi::tr("Point index out of range"));
        return varfuri[static_cast<size_t>(i)];
    };
    // Must come before the calls to `front` and `back` below, which are undefined on an empty
    // vector.
    if (ctrl.empty()) throw EroareIndex(limbi::tr("A Bezier segment needs a control point"));
    if (ctrl.size() == 1) {
        const Punct3& q = punct(ctrl[0]);
        return {{(p0.x + 2 * q.x) / 3, (p0.y + 2 * q.y) / 3},
                {(p3.x + 2 * q.x) / 3, (p3.y + 2 * q.y) / 3}};
    }
    const Punct3& a = punct(ctrl.front());
    const Punct3& b = punct(ctrl.back());
    return {{a.x, a.y}, {b.x, b.y}};
}

// Cubic in Bernstein form: t = 0 gives p0 and t = 1 gives p3, and the curve leaves and arrives
// along the lines to c1 and c2.
Punct2 bezier(Punct2 p0, Punct2 c1, Punct2 c2, Punct2 p3, double t) {
    const double u = 1 - t;
    const double u3 = std::pow(u, 3), t3 = std::pow(t, 3);
    return {u3 * p0.x + 3 * u * u * t * c1.x + 3 * u * t * t * c2.x + t3 * p3.x,
            u3 * p0.y + 3 * u * u * t * c1.y + 3 * u * t * t * c2.y + t3 * p3.y};
}

// ---- memo store ----

namespace {

// splitmix64 finaliser: cheap and spreads every bit of a word.
std::uint64_t amesteca(std::uint64_t x) {
    x ^= x >> 30;
    x *= 0xbf58476d1ce4e5b9ULL;
    x ^= x >> 27;
    x *= 0x94d049bb133111ebULL;
    x ^= x >> 31;
    return x;
}

// Numerically equal values must be equal keys: -0.0 is 0.0, every NaN one NaN.
std::uint64_t cuvant(double x) {
    // The comparison holds for both zeros, which differ in their sign bit and would otherwise make
    // two keys.
    if (x == 0) return 0;
    if (std::isnan(x)) return 0x7ff8000000000000ULL;
    return std::bit_cast<std::uint64_t>(x);
}

// Hands out the hash the key built up as words were added, so a lookup does not walk the words
// again to hash them.
struct HashCheie {
    size_t operator()(const CheieMemo& c) const noexcept { return c.hash(); }
};

using ValoareMemo = std::variant<std::shared_ptr<const Varfuri>, std::shared_ptr<const Puncte>,
                                 std::shared_ptr<const Cutie>>;

// `mutex` guards `intrari`. The values are shared pointers to const data, so a result already
// handed out stays valid when the store is cleared by another thread.
struct Memo {
    std::mutex mutex;
    std::unordered_map<CheieMemo, ValoareMemo, HashCheie> intrari;
};

// A local static is built on first use, and the language makes that safe when several threads
// arrive at once.
Memo& MEMO() {
    static Memo m;
    return m;
}

// Switch for the whole process; the flag below it is a separate one for each thread, set by
// `FaraMemo`.
std::atomic<bool> memo_pornit{true};
thread_local bool memo_oprit_aici = false;

// Both switches must allow the store. Relaxed order is enough because no other data is published
// through the flag; the entries are guarded by the mutex.
bool memo_folosit() {
    return memo_pornit.load(std::memory_order_relaxed) && !memo_oprit_aici;
}

// Looks up, computes and stores in three steps, with the lock released while `fa` runs. That is
// required: computing a point run calls `aplatizeaza_bezier`, which may enter the store again, and
// std::mutex cannot be locked twice by one thread. Two threads may therefore compute the same key;
// each returns its own result and the later one stays stored. An exception from `fa` stores
// nothing.
template <typename T>
std::shared_ptr<const T> memo_t(const CheieMemo& cheie, const std::function<T()>& fa) {
    // With the store off, the result is computed afresh and neither read from nor written to the
    // store.
    if (!memo_folosit()) return std::make_shared<const T>(fa());
    Memo& m = MEMO();
    {
        std::lock_guard<std::mutex> l(m.mutex);
        const auto it = m.intrari.find(cheie);
        if (it != m.intrari.end()) {
            // An entry of another type under this key counts as a miss, and the assignment below
            // replaces it.
            if (const auto* p = std::get_if<std::shared_ptr<const T>>(&it->second)) return *p;
        }
        // A full store is emptied as a whole, with no record of age or use. Results that callers
        // still hold survive through their shared pointers.
        if (m.intrari.size() >= MEMO_MAX) m.intrari.clear();
    }
    auto valoare = std::make_shared<const T>(fa());
    {
        std::lock_guard<std::mutex> l(m.mutex);
        // Another thread may have filled the store meanwhile.
        if (m.intrari.size() >= MEMO_MAX) m.intrari.clear();
        // Assigns rather than inserts, so that an entry of another type or one written by another
        // thread is replaced.
        m.intrari.insert_or_assign(cheie, valoare);
    }
    return valoare;
}

} // namespace

// The tag letter is the first word and keeps apart different results of the same vertices: 'a' for
// flattening, 'd' for point runs, 'c' for boxes. The cast through unsigned char stops a negative
// char from filling the upper bits.
CheieMemo::CheieMemo(char eticheta) {
    date_.push_back(static_cast<std::uint64_t>(static_cast<unsigned char>(eticheta)));
    hash_ = static_cast<size_t>(amesteca(date_.back()));
}

// The word list and the hash must advance together. Mixing in the previous hash makes the result
// depend on order, so 1 then 2 does not hash by the same steps as 2 then 1.
CheieMemo& CheieMemo::adauga(double x) {
    date_.push_back(cuvant(x));
    hash_ = static_cast<size_t>(amesteca(static_cast<std::uint64_t>(hash_) ^ date_.back()) +
                                0x9e3779b97f4a7c15ULL);
    return *this;
}

CheieMemo& CheieMemo::adauga(const Varfuri& varfuri) {
    // The length first, so that consecutive lists cannot run into each other.
    adauga(static_cast<double>(varfuri.size()));
    // Taken after the length word was added, so the coordinates land behind it.
    const size_t start = date_.size();
    date_.resize(start + 3 * varfuri.size());
    std::uint64_t* w = date_.data() + start;
    for (const Punct3& p : varfuri) {
        *w++ = cuvant(p.x);
        *w++ = cuvant(p.y);
        *w++ = cuvant(p.b);
    }
    // Three independent lanes keep the multiplications of long lists from
    // waiting on each other; keys are hashed on every lookup.
    std::uint64_t h[3] = {hash_, hash_ ^ 0x9e3779b97f4a7c15ULL, hash_ ^ 0xc2b2ae3d27d4eb4fULL};
    // The filling loop moved `w` to the end, so it is set back for the hashing pass.
    w = date_.data() + start;
    // Each lane follows one coordinate: x in the first, y in the second, the bulge or control mark
    // in the third.
    for (size_t i = 0; i < varfuri.size(); ++i, w += 3) {
        h[0] = (h[0] ^ w[0]) * 0x100000001b3ULL;
        h[1] = (h[1] ^ w[1]) * 0x100000001b3ULL;
        h[2] = (h[2] ^ w[2]) * 0x100000001b3ULL;
    }
    // The nested mixing treats the lanes differently. A plain xor of the three would give the same
    // hash when two lanes trade values.
    hash_ = static_cast<size_t>(amesteca(h[0] ^ amesteca(h[1] ^ amesteca(h[2]))));
    return *this;
}

// Three distinct words: 0 for open, 1 for closed, 2 for not stated. Not stated needs its own
// because `_aplatizeaza` then decides from the vertices.
CheieMemo& CheieMemo::adauga(Inchisa inchisa) {
    return adauga(inchisa ? (*inchisa ? 1.0 : 0.0) : 2.0);
}

// The overloads differ in the result type of `fa`; call sites name the std::function type in full,
// which selects the one they need.
std::shared_ptr<const Varfuri> _memo(const CheieMemo& cheie, const std::function<Varfuri()>& fa) {
    return memo_t<Varfuri>(cheie, fa);
}
std::shared_ptr<const Puncte> _memo(const CheieMemo& cheie, const std::function<Puncte()>& fa) {
    return memo_t<Puncte>(cheie, fa);
}
std::shared_ptr<const Cutie> _memo(const CheieMemo& cheie, const std::function<Cutie()>& fa) {
    return memo_t<Cutie>(cheie, fa);
}

// Entries already stored are kept while the store is off and are found again once it is back on.
// Use `goleste_memo` to drop them.
void seteaza_memo(bool activ) {
    memo_pornit.store(activ);
}
bool memo_activ() {
    return memo_pornit.load();
}
// Turns the store off for the current thread for as long as the object lives, leaving other
// threads alone. Saving the earlier state lets guards nest: an inner one ending does not switch
// the store on under an outer one.
FaraMemo::FaraMemo() : inainte_(memo_oprit_aici) {
    memo_oprit_aici = true;
}
// Writes the flag of the thread that runs it, so a guard has to end on the thread that created it.
FaraMemo::~FaraMemo() {
    memo_oprit_aici = inainte_;
}
std::size_t marime_memo() {
    Memo& m = MEMO();
    std::lock_guard<std::mutex> l(m.mutex);
    return m.intrari.size();
}
void goleste_memo() {
    Memo& m = MEMO();
    std::lock_guard<std::mutex> l(m.mutex);
    m.intrari.clear();
}

// ---- flattening and arc sampling ----

Varfuri aplatizeaza_bezier(const Varfuri& varfuri, Inchisa inchisa) {
    // Without control points the run goes back unchanged, bulges included, and no key is built.
    // Arcs stay exact at this stage and are sampled later by `_din_varfuri`.
    if (!are_bezier(varfuri)) return varfuri;
    // Skips building the key, which copies and hashes the whole run, when the store would not be
    // used.
    if (!memo_folosit()) return _aplatizeaza(varfuri, inchisa);
    const auto v = _memo(CheieMemo('a').adauga(varfuri).adauga(inchisa),
                         std::function<Varfuri()>([&] { return _aplatizeaza(varfuri, inchisa); }));
    return *v;
}

// Replaces each Bezier segment by `PUNCTE_BEZIER` straight pieces. A segment writes its start and
// inner samples but not its end, which is the start of the next segment, so joints are not
// doubled.
Varfuri _aplatizeaza(const Varfuri& varfuri, Inchisa inchisa) {
    // Settled once here and passed on, because the closing step below must agree with `segmente`
    // on whether the run is closed.
    const bool inchis =
        inchisa ? *inchisa
                : !varfuri.empty() && (e_control(varfuri.front().b) || e_control(varfuri.back().b));
    const auto segs = segmente(varfuri, inchis);
    Varfuri out;
    out.reserve(varfuri.size() * 4);
    for (const Segment& s : segs) {
        const Punct3& a = varfuri[static_cast<size_t>(s.i)];
        if (s.ctrl.empty()) {
            // A segment without controls keeps its whole start vertex, so a bulge next to a curve
            // survives the flattening.
            out.push_back(a);
            continue;
        }
        const Punct3& b = varfuri[static_cast<size_t>(s.j)];
        const Punct2 p0{a.x, a.y}, p3{b.x, b.y};
        const auto [c1, c2] = _controale(varfuri, s.ctrl, p0, p3);
        // The bulge is set to zero: the anchor now starts a short chord of the curve, which an old
        // bulge would bend.
        out.push_back({a.x, a.y, 0.0});
        for (int k = 1; k < PUNCTE_BEZIER; ++k) {
            const Punct2 q = bezier(p0, c1, c2, p3, static_cast<double>(k) / PUNCTE_BEZIER);
            out.push_back({q.x, q.y, 0.0});
        }
    }
    // The end of an open run starts no segment and is added here. An open run with fewer than two
    // anchors has no segments and comes out empty, so callers must accept an empty result.
    if (!inchis && !segs.empty()) out.push_back(varfuri[static_cast<size_t>(segs.back().j)]);
    return out;
}

// Largest angle step, in radians, whose chord stays within `ABATERE_ARC` of the arc. A chord over
// angle s departs from radius r by r * (1 - cos(s / 2)), which is solved for s and held between
// `PAS_ARC_MIN` and `PAS_ARC`. Larger radii get finer steps.
double pas_arc(double r) {
    r = std::abs(r);
    // Such a small arc lies within the tolerance whatever the step. Leaving early also avoids a
    // division by zero and an acos argument below -1.
    if (r <= ABATERE_ARC) return PAS_ARC;
    return std::min(PAS_ARC, std::max(PAS_ARC_MIN, 2 * std::acos(1 - ABATERE_ARC / r)));
}

namespace {

// max(2, trunc(sweep / step) + 1), bounded; the quotient is tested before it
// becomes an integer.
int numar_pasi(double sweep, double pas) {
    const double q = std::trunc(std::abs(sweep) / pas) + 1;
    // Written as a negated comparison so that a quotient that is not a number also ends here, with
    // two steps, before the cast to int.
    if (!(q >= 2)) return 2;
    if (q > MAX_PUNCTE_ARC) return static_cast<int>(MAX_PUNCTE_ARC);
    return static_cast<int>(q);
}

} // namespace

// Brings large angles, in degrees, near zero, where adding a fraction of a turn still has an
// effect in a double. Angles below `UNGHI_MARE` keep the values given, apart from the limit of one
// turn, and values that are not finite pass through for callers to test.
UnghiuriArc unghiuri_mici(double a1, double a2) {
    // An arc draws one turn at most: a circle is what the user sees of more.
    if (std::isfinite(a1) && std::isfinite(a2) && a2 - a1 > 360.0) a2 = a1 + 360.0;
    if (!(std::max(std::abs(a1), std::abs(a2)) >= UNGHI_MARE)) return {a1, a2};
    if (!std::isfinite(a1) || !std::isfinite(a2)) return {a1, a2};
    // fmod is exact, so the start is the very angle the value names.
    const double b1 = numere::mod(a1, 360.0);
    // A rising pair keeps its own sweep: 720030 to 720120, once over the limit, becomes 30 to 120.
    // Reducing both ends apart would lose a sweep of exactly one turn.
    if (a2 > a1) return {b1, b1 + std::min(a2 - a1, 360.0)};
    // Here the end is not past the start, so the arc runs on to the next place with that angle.
    // Reduced angles 350 and 10 give s = -340, then 20, and the result is 350 to 370.
    double s = numere::mod(a2, 360.0) - b1;
    if (s <= 0) s += 360.0;
    return {b1, b1 + s};
}

// Raises a2 by whole turns of size `tura` until it lies past a1, in degrees or radians alike: 350
// and 10 with 360 give 370. Equal angles give a full turn. The result is not a number when no such
// value can be had, which callers must test for.
double peste(double a1, double a2, double tura) {
    if (!std::isfinite(a1) || !std::isfinite(a2)) return std::numeric_limits<double>::quiet_NaN();
    // Repeated addition serves ends up to 64 turns apart; a larger gap is closed in one step by
    // the product below.
    for (int i = 0; a2 <= a1 && i < 64; ++i)
        a2 += tura;
    if (a2 > a1) return a2;
    a2 += (std::floor((a1 - a2) / tura) + 1) * tura;
    // The product may round to a turn short.
    for (int i = 0; a2 <= a1 && i < 2; ++i)
        a2 += tura;
    // Near very large values one turn can vanish in rounding, leaving a2 no greater than a1. That
    // is reported as not a number instead of an arc with no sweep.
    return a2 > a1 && std::isfinite(a2) ? a2 : std::numeric_limits<double>::quiet_NaN();
}

// Samples an arc with rising angle from a1 to a2, in degrees, both ends included. Without `ry` it
// is a circle; with it, the angle is the parameter of the ellipse and not the direction seen from
// the centre. Angles that cannot be used give an empty run.
Puncte arc_puncte(double cx, double cy, double r, double a1, double a2, std::optional<double> ry) {
    const double rr = ry ? *ry : r;
    const UnghiuriArc u = unghiuri_mici(a1, a2);
    // The larger radius sets the step, so the flatter parts of an ellipse are also within
    // tolerance.
    const double pas = pas_arc(std::max(std::abs(r), std::abs(rr)));
    // Past the sample cap the samples would land anywhere on the curve: one
    // turn and the remainder give the same stroke and ends.
    a1 = radiani(u.a1);
    a2 = u.a2;
    if ((a2 - u.a1) / 360.0 > MAX_PUNCTE_ARC * pas / DOI_PI)
        a2 = u.a1 + 360.0 + std::fmod(a2 - u.a1, 360.0);
    a2 = radiani(a2);
    if (!std::isfinite(a1) || !std::isfinite(a2)) return {};
    a2 = peste(a1, a2, DOI_PI);
    if (!std::isfinite(a2)) return {};
    const int n = numar_pasi(a2 - a1, pas);
    Puncte out;
    out.reserve(static_cast<size_t>(n) + 1);
    // Runs to n inclusive, giving n + 1 points. Each angle is worked out from k, so rounding does
    // not build up along the arc.
    for (int k = 0; k <= n; ++k) {
        const double t = a1 + (a2 - a1) * k / n;
        out.push_back({cx + r * std::cos(t), cy + rr * std::sin(t)});
    }
    return out;
}

// ---- bulge arcs ----

namespace {

// `teta` is the signed sweep in radians, and `r` carries the same sign as the bulge; take its
// absolute value where a length is needed.
struct CercBulge {
    double cx, cy, r, teta;
};

// Centre, signed radius and included angle of a bulge segment, without guards.
CercBulge cerc_bulge(Punct2 p1, Punct2 p2, double b) {
    // A bulge is the tangent of a quarter of the sweep. From (1, 0) to (0, 1) with b = 0.41421,
    // teta is 90 degrees, r is 1 and d is 0.7071, which puts the centre at (0, 0). Callers must
    // exclude a zero chord and a zero bulge, since both lead to a division by zero.
    const double c = std::hypot(p2.x - p1.x, p2.y - p1.y);
    const double teta = 4 * std::atan(b);
    const double r = c / (2 * std::sin(teta / 2));
    const double d = r * std::cos(teta / 2);
    // The centre lies at distance d from the chord's middle along its left normal. A negative
    // bulge makes d negative and puts it on the right; beyond a half circle the cosine changes
    // sign and the centre crosses the chord.
    return {(p1.x + p2.x) / 2 - (p2.y - p1.y) / c * d, (p1.y + p2.y) / 2 + (p2.x - p1.x) / c * d, r,
            teta};
}

} // namespace

// Describes a bulge segment as centre, positive radius and two angles in degrees, to be run with
// rising angle. The angles come straight from atan2, so a2 may be below a1 and users such as
// `_arc_extreme` have to raise it by a turn.
ArcBulge _bulge_arc(Punct2 p1, Punct2 p2, double b) {
    const double c = std::hypot(p2.x - p1.x, p2.y - p1.y);
    if (c == 0 || std::sin(2 * std::atan(b)) == 0)
        throw EroareImpartire(limbi::tr("A straight or zero-length segment has no arc"));
    const CercBulge k = cerc_bulge(p1, p2, b);
    double a1 = grade(std::atan2(p1.y - k.cy, p1.x - k.cx));
    double a2 = grade(std::atan2(p2.y - k.cy, p2.x - k.cx));
    // A negative bulge runs clockwise. The same stroke with rising angle starts at p2, hence the
    // exchange.
    if (b < 0) std::swap(a1, a2);
    return {k.cx, k.cy, std::abs(k.r), a1, a2};
}

// Points of the arc after p1, up to and including p2. Leaving p1 out lets `_din_varfuri` append
// segment after segment without doubled points. A straight or very short segment gives just p2.
Puncte bulge_puncte(Punct2 p1, Punct2 p2, double b) {
    if (std::abs(b) < EPS) return {p2};
    if (std::hypot(p2.x - p1.x, p2.y - p1.y) < EPS) return {p2};
    const CercBulge k = cerc_bulge(p1, p2, b);
    // A bulge that is not a number has no arc to sample.
    if (!std::isfinite(k.teta)) return {p2};
    const double a1 = std::atan2(p1.y - k.cy, p1.x - k.cx);
    // Measured from p1 because the radius in `k` may be negative; it also makes the samples
    // continue from p1.
    const double raza = std::hypot(p1.x - k.cx, p1.y - k.cy);
    const int n = numar_pasi(k.teta, pas_arc(raza));
    Puncte out;
    out.reserve(static_cast<size_t>(n));
    for (int i = 1; i <= n; ++i) {
        // The sweep keeps its sign, so a negative bulge is sampled clockwise and still ends at p2.
        const double t = a1 + k.teta * i / n;
        out.push_back({k.cx + raza * std::cos(t), k.cy + raza * std::sin(t)});
    }
    return out;
}

// The two ends of an arc and the axis extremes inside its sweep. Their box is the box of the true
// arc, whereas sampled points could fall just short of an extreme.
Puncte _arc_extreme(double cx, double cy, double r, double a1, double a2,
                    std::optional<double> ry) {
    const double rr = ry ? *ry : r;
    const auto pe = [&](double a) {
        return Punct2{cx + r * std::cos(radiani(a)), cy + rr * std::sin(radiani(a))};
    };
    // The turns the outline draws (`arc_puncte`): the same reduction, the
    // same raising, a sweep of a turn or more a whole turn.
    const UnghiuriArc u = unghiuri_mici(a1, a2);
    Puncte out{pe(u.a1), pe(u.a2)};
    // The order of arguments matters: std::min returns its first argument when that is not a
    // number, so a failed `peste` reaches the test below instead of turning into 360.
    const double sweep = std::min(peste(u.a1, u.a2, 360.0) - u.a1, 360.0);
    if (!std::isfinite(sweep)) return out;
    const double start = numere::mod(u.a1, 360.0);
    // The start is below 360 and the sweep at most 360, so 720 bounds the search. An arc from 300
    // to 60 has a sweep of 120 and ends at 420, and k = 360 is its one extreme.
    for (int k = 0; k < 720; k += 90)
        if (start < k && k < start + sweep) out.push_back(pe(k));
    return out;
}

// ---- rectangles ----

Raze raze(const ValoriEvaluate& v) {
    // `r` stands in for whichever of `rx` and `ry` is missing, so a circle needs just one field.
    // Signs are dropped, and with none of the three the radii are zero.
    const double r = std::abs(camp(v, QStringLiteral("r"), 0.0));
    const auto raza = [&](const QString& k) {
        const auto it = v.constFind(k);
        return it == v.cend() ? r : std::abs(*it);
    };
    return {raza(QStringLiteral("rx")), raza(QStringLiteral("ry"))};
}

namespace {

// Holds a corner radius to half the shorter side, so neighbouring arcs cannot overlap: 8 on a 20
// by 10 rectangle becomes 5. A negative radius becomes 0.
double limiteaza(double r, double w, double h) {
    return std::max(0.0, std::min({r, w / 2, h / 2}));
}

} // namespace

// Gives the rectangle with sides that are not negative: x = 10 and w = -4 become x = 6 and w = 4,
// the same area. The radius is limited after that, since a negative side would force it to zero.
Dreptunghi dreptunghi_norm(const ValoriEvaluate& v) {
    double x = camp(v, QStringLiteral("x")), y = camp(v, QStringLiteral("y"));
    double w = camp(v, QStringLiteral("w")), h = camp(v, QStringLiteral("h"));
    if (w < 0) {
        x += w;
        w = -w;
    }
    if (h < 0) {
        y += h;
        h = -h;
    }
    return {x, y, w, h, limiteaza(camp(v, QStringLiteral("r"), 0.0), w, h)};
}

// Pairs each corner's limited radius with the field it came from, which `prinderi_dreptunghi`
// writes into its anchor formulas. A corner's own field wins over the common `r` even when it is
// zero, which allows one sharp corner on a rounded rectangle.
std::array<std::pair<QString, double>, 4> raze_dreptunghi(const ValoriEvaluate& v) {
    const Dreptunghi d = dreptunghi_norm(v);
    std::array<std::pair<QString, double>, 4> out;
    for (size_t i = 0; i < 4; ++i) {
        const QString& propriu = RAZE_COLTURI()[static_cast<qsizetype>(i)];
        const QString nume = v.contains(propriu) ? propriu : QStringLiteral("r");
        out[i] = {nume, limiteaza(camp(v, nume, 0.0), d.w, d.h)};
    }
    return out;
}

// Goes round the corners in index order. A sharp corner gives one vertex and a rounded one two,
// the first carrying the bulge of a quarter turn. `prinderi_dreptunghi` builds its anchors in step
// with this order, so change both together.
Varfuri dreptunghi_varfuri(const ValoriEvaluate& v) {
    const Dreptunghi d = dreptunghi_norm(v);
    const auto rz = raze_dreptunghi(v);
    const Punct2 colt[4] = {{d.x, d.y}, {d.x + d.w, d.y}, {d.x + d.w, d.y + d.h}, {d.x, d.y + d.h}};
    // Bulge of a 90 degree arc, tan(22.5 degrees), about 0.4142.
    const double sfert = std::tan(radiani(90.0) / 4);
    Varfuri out;
    out.reserve(8);
    for (size_t i = 0; i < 4; ++i) {
        const double r = rz[i].second;
        const Punct2 c = colt[i];
        if (r <= EPS) {
            out.push_back({c.x, c.y, 0.0});
            continue;
        }
        const Punct2 p = colt[(i + 3) % 4], u = colt[(i + 1) % 4];
        // Neither length can be zero here: a radius above `EPS` means that both sides passed the
        // limit in `limiteaza`.
        const double li = std::hypot(c.x - p.x, c.y - p.y), lo = std::hypot(u.x - c.x, u.y - c.y);
        const Punct2 din{(c.x - p.x) / li, (c.y - p.y) / li};
        const Punct2 dout{(u.x - c.x) / lo, (u.y - c.y) / lo};
        // With a 100 by 50 rectangle at the origin and r = 10, corner 0 gives (0, 10) with the
        // bulge and then (10, 0).
        out.push_back({c.x - r * din.x, c.y - r * din.y, sfert});
        out.push_back({c.x + r * dout.x, c.y + r * dout.y, 0.0});
    }
    // Moves the start of the first corner's arc to the end, so the run begins on the bottom side
    // at (10, 0) in that example and the arc becomes the closing segment.
    if (rz[0].second > EPS) std::rotate(out.begin(), out.begin() + 1, out.end());
    return out;
}

// Reads a closed vertex run back as a rectangle, plain or with four equal round corners, and gives
// nothing if it does not fit. It takes the box and radius from the run, builds the model rectangle
// from them and compares vertices and bulges, so any start vertex and either direction are
// accepted.
std::optional<Dreptunghi> _dreptunghi(const Varfuri& varfuri) {
    // The zero of bulges and sides, as the file readers count it.
    constexpr double TOL = 1e-6;
    if (are_bezier(varfuri)) return std::nullopt;
    const ValoriEvaluate origine{{QStringLiteral("x"), 0.0}, {QStringLiteral("y"), 0.0}};
    const Cutie c = cutie(QStringLiteral("polilinie"), origine, varfuri, true);
    const double w = c[2] - c[0], h = c[3] - c[1];
    // The negated tests also refuse sides that are not numbers, along with those too thin to
    // count.
    if (!(w >= TOL) || !(h >= TOL)) return std::nullopt;
    double r = 0.0;
    if (varfuri.size() == 4) {
        for (const Punct3& p : varfuri)
            if (!(std::abs(p.b) <= TOL)) return std::nullopt;
    } else if (varfuri.size() == 8) {
        // The radius from all four arcs: each chord's run and rise are
        // rounded apart, so one alone may be off by a unit of the record.
        int arce = 0;
        // A quarter arc's chord spans r in both x and y, so each arc adds 2r / 8 and four arcs add
        // up to r. With r = 10 each one adds 2.5.
        for (size_t i = 0; i < 8; ++i)
            if (std::abs(varfuri[i].b) > TOL) {
                ++arce;
                const Punct3& a = varfuri[i];
                const Punct3& b = varfuri[(i + 1) % 8];
                r += (std::abs(b.x - a.x) + std::abs(b.y - a.y)) / 8;
            }
        if (arce != 4) return std::nullopt;
    } else {
        return std::nullopt;
    }
    const ValoriEvaluate campuri{{QStringLiteral("x"), c[0]},
                                 {QStringLiteral("y"), c[1]},
                                 {QStringLiteral("w"), w},
                                 {QStringLiteral("h"), h},
                                 {QStringLiteral("r"), r}};
    // Built by the same function that draws rectangles, with no separate corner fields, so a match
    // means the rectangle would draw these vertices within the tolerance.
    const Varfuri model = dreptunghi_varfuri(campuri);
    // A record keeps 4 decimals: a corner off its box by more than one unit
    // of the last is drawn there, whatever the part's size (a tolerance that
    // grew with the part squared off a 3 m strip tapering by 2 mm). A
    // rounded corner's ends lie a radius from the box, itself read from
    // rounded numbers: one unit more.
    const double tol = (r > 0 ? 2e-4 : 1e-4) * (1 + 1e-9);
    // The model's vertices in their order, from any start, either way round:
    // the same corners taken in another order draw another outline (a bow
    // tie's two triangles hold every corner of its box).
    const size_t n = model.size();
    // A radius small enough to count as sharp gives a model of four vertices against a run of
    // eight; the index arithmetic below needs equal sizes.
    if (varfuri.size() != n) return std::nullopt;
    const auto pe_rand = [&](size_t start, bool invers) {
        for (size_t i = 0; i < n; ++i) {
            // Adding n before subtracting i keeps the unsigned index from wrapping below zero when
            // the model is read backwards.
            const Punct3& m = model[invers ? (start + n - i) % n : (start + i) % n];
            if (!(std::abs(m.x - varfuri[i].x) <= tol && std::abs(m.y - varfuri[i].y) <= tol))
                return false;
        }
        return true;
    };
    std::optional<std::pair<size_t, bool>> potrivire;
    for (size_t s = 0; s < n && !potrivire; ++s) {
        if (pe_rand(s, false))
            potrivire = {s, false};
        else if (pe_rand(s, true))
            potrivire = {s, true};
    }
    if (!potrivire) return std::nullopt;
    // Each arc a quarter turn bent outwards across one of the model's
    // corners: one bent the wrong way, flatter, or along a side leaves the
    // vertices in place.
    if (r > 0) {
        const auto [start, invers] = *potrivire;
        // The sign of a bulge depends on the direction of travel, so a run that goes round the
        // other way has negative quarter turns.
        const double sfert = (invers ? -1.0 : 1.0) * std::tan(radiani(90.0) / 4);
        for (size_t i = 0; i < n; ++i) {
            if (!(std::abs(varfuri[i].b) > TOL)) continue;
            // The model's segment that this one runs along, either way round.
            const size_t j = invers ? (start + 2 * n - i - 1) % n : (start + i) % n;
            if (!(std::abs(model[j].b) > TOL) || !(std::abs(varfuri[i].b - sfert) <= 1e-4))
                return std::nullopt;
        }
    }
    return Dreptunghi{c[0], c[1], w, h, r};
}

// ---- polylines ----

Varfuri polilinie_varfuri(const ValoriEvaluate& v, const Varfuri& puncte, bool brut) {
    const double ox = camp(v, QStringLiteral("x")), oy = camp(v, QStringLiteral("y"));
    Varfuri out;
    out.reserve(puncte.size());
    // Control points are shifted along with the anchors. The third number is copied as it is,
    // since neither a bulge nor a control mark depends on position.
    for (const Punct3& p : puncte)
        out.push_back({ox + p.x, oy + p.y, p.b});
    // The raw form keeps one output vertex for each input vertex. `prinderi_polilinie` needs that,
    // because it names vertices by their index.
    if (brut) return out;
    return aplatizeaza_bezier(out);
}

// Stored front of `_din_varfuri`. The caller gets its own copy, so changing it does not touch the
// stored run.
Puncte din_varfuri(const Varfuri& varfuri, bool inchisa) {
    if (varfuri.empty()) return {};
    if (!memo_folosit()) return _din_varfuri(varfuri, inchisa);
    const auto v = _memo(CheieMemo('d').adauga(varfuri).adauga(Inchisa(inchisa)),
                         std::function<Puncte()>([&] { return _din_varfuri(varfuri, inchisa); }));
    return *v;
}

// Turns a vertex run into plain points: curves are flattened first, then each bulge is sampled. A
// closed run ends with its first point repeated, because the closing segment also writes its end.
Puncte _din_varfuri(const Varfuri& varfuri, bool inchisa) {
    const Varfuri vf = aplatizeaza_bezier(varfuri, inchisa);
    Puncte out;
    if (vf.empty()) return out;
    const size_t n = vf.size();
    out.reserve(n + 1);
    out.push_back({vf[0].x, vf[0].y});
    // An open run has one segment fewer than it has vertices. The empty run was returned above, so
    // the unsigned subtraction cannot wrap.
    const size_t capat = inchisa ? n : n - 1;
    for (size_t i = 0; i < capat; ++i) {
        const Punct3& a = vf[i];
        const Punct3& b = vf[(i + 1) % n];
        if (std::abs(a.b) < EPS) {
            out.push_back({b.x, b.y});
            continue;
        }
        const Puncte arc = bulge_puncte({a.x, a.y}, {b.x, b.y}, a.b);
        out.insert(out.end(), arc.begin(), arc.end());
    }
    return out;
}

// ---- outlines ----

namespace {

const QString& cheie_text_zero() {
    static const QString t = QStringLiteral("0");
    return t;
}

Puncte ca_puncte(const Colturi& c) {
    return Puncte(c.begin(), c.end());
}

} // namespace

// Gives the strokes of a shape, each marked open or closed. A polyline puts its outer run first
// and its holes after it; a dimension gives its two extension lines, then the dimension line or
// arc, then the label's box. An unknown type gives an empty list.
std::vector<Contur> contururi(const QString& tip, const ValoriEvaluate& v, const Varfuri& puncte,
                              bool inchisa, const QString& text, const Inele& inele,
                              const QString& font) {
    std::vector<Contur> out;
    if (tip == u"dreptunghi") {
        out.push_back({din_varfuri(dreptunghi_varfuri(v), true), true});
    } else if (tip == u"cerc") {
        const Raze r = raze(v);
        Puncte p = arc_puncte(camp(v, QStringLiteral("cx")), camp(v, QStringLiteral("cy")), r.rx, 0,
                              360, r.ry);
        // The samples at 0 and 360 degrees are the same point, and the outline is marked closed,
        // so the last is dropped. The run is empty when the arc could not be sampled.
        if (!p.empty()) p.pop_back();
        out.push_back({std::move(p), true});
    } else if (tip == u"arc") {
        const double cx = camp(v, QStringLiteral("cx")), cy = camp(v, QStringLiteral("cy"));
        const double a1 = camp(v, QStringLiteral("a1")), a2 = camp(v, QStringLiteral("a2"));
        const Raze r = raze(v);
        out.push_back({arc_puncte(cx, cy, r.rx, a1, a2, r.ry), false});
    } else if (tip == u"linie") {
        out.push_back({{{camp(v, QStringLiteral("x1")), camp(v, QStringLiteral("y1"))},
                        {camp(v, QStringLiteral("x2")), camp(v, QStringLiteral("y2"))}},
                       false});
    } else if (tip == u"polilinie") {
        out.reserve(1 + inele.size());
        out.push_back({din_varfuri(polilinie_varfuri(v, puncte), inchisa), inchisa});
        // Holes are closed whatever `inchisa` says about the outer run.
        for (const Varfuri& inel : inele)
            out.push_back({din_varfuri(polilinie_varfuri(v, inel), true), true});
    } else if (tip == u"text") {
        out.push_back({ca_puncte(text_cutie(v, text, font)), true});
    } else if (tip == u"cota") {
        const CotaGeometrie g = cota_geometrie(v);
        out.push_back({{g.p1, g.q1}, false});
        out.push_back({{g.p2, g.q2}, false});
        // The arc is filled for angle dimensions; for the others it is empty and the dimension
        // line is the straight stroke from q1 to q2.
        out.push_back({g.arc.empty() ? Puncte{g.q1, g.q2} : g.arc, false});
        out.push_back(
            {ca_puncte(cota_text_cutie(v, text.isEmpty() ? cheie_text_zero() : text)), true});
    }
    return out;
}

// ---- boxes ----

namespace {

// Gives {min x, min y, max x, max y}. The list must not be empty, because its first point starts
// the comparison.
Cutie cutie_puncte(const Puncte& p) {
    Cutie c{p[0].x, p[0].y, p[0].x, p[0].y};
    for (const Punct2& q : p) {
        c[0] = std::min(c[0], q.x);
        c[1] = std::min(c[1], q.y);
        c[2] = std::max(c[2], q.x);
        c[3] = std::max(c[3], q.y);
    }
    return c;
}

} // namespace

// Uses the exact box where the shape allows it: sides or radii for rectangles and circles,
// extremes for arcs and bulges. Remaining types take the box of their outlines.
Cutie cutie(const QString& tip, const ValoriEvaluate& v, const Varfuri& puncte, bool inchisa,
            const QString& text, const Inele& inele, const QString& font) {
    if (tip == u"dreptunghi") {
        const Dreptunghi d = dreptunghi_norm(v);
        return {d.x, d.y, d.x + d.w, d.y + d.h};
    }
    if (tip == u"cerc") {
        const double cx = camp(v, QStringLiteral("cx")), cy = camp(v, QStringLiteral("cy"));
        const Raze r = raze(v);
        return {cx - r.rx, cy - r.ry, cx + r.rx, cy + r.ry};
    }
    if (tip == u"arc") {
        const double cx = camp(v, QStringLiteral("cx")), cy = camp(v, QStringLiteral("cy"));
        const double a1 = camp(v, QStringLiteral("a1")), a2 = camp(v, QStringLiteral("a2"));
        const Raze r = raze(v);
        return cutie_puncte(_arc_extreme(cx, cy, r.rx, a1, a2, r.ry));
    }
    if (tip == u"polilinie") {
        const double x = camp(v, QStringLiteral("x")), y = camp(v, QStringLiteral("y"));
        static const ValoriEvaluate origine{{QStringLiteral("x"), 0.0},
                                            {QStringLiteral("y"), 0.0}};
        if (!memo_folosit()) {
            // The box is worked out with the polyline at the origin and moved by x and y
            // afterwards. The position therefore stays out of the key, and dragging a polyline
            // keeps finding the same entry.
            const Cutie c = _cutie_polilinie(origine, puncte, inchisa, inele);
            return {c[0] + x, c[1] + y, c[2] + x, c[3] + y};
        }
        CheieMemo cheie('c');
        // The outer run, its closedness and the number of holes go in before the holes, each in a
        // fixed place, so different shapes do not produce the same words.
        cheie.adauga(puncte).adauga(Inchisa(inchisa)).adauga(static_cast<double>(inele.size()));
        for (const Varfuri& inel : inele)
            cheie.adauga(inel);
        const auto c = _memo(cheie, std::function<Cutie()>([&] {
                                 return _cutie_polilinie(origine, puncte, inchisa, inele);
                             }));
        return {(*c)[0] + x, (*c)[1] + y, (*c)[2] + x, (*c)[3] + y};
    }
    Puncte toate;
    for (const Contur& k : contururi(tip, v, puncte, inchisa, text, {}, font))
        toate.insert(toate.end(), k.puncte.begin(), k.puncte.end());
    // An unknown type, or outlines without points, gives a box of zero size at the origin, which
    // also keeps `cutie_puncte` from reading an empty list.
    if (toate.empty()) return {0.0, 0.0, 0.0, 0.0};
    return cutie_puncte(toate);
}

// Collects the vertices of all runs plus the extremes of their arcs, since an arc can reach beyond
// its chord's ends. Bezier segments arrive already flattened, so their box is that of the samples.
Cutie _cutie_polilinie(const ValoriEvaluate& v, const Varfuri& puncte, bool inchisa,
                       const Inele& inele) {
    Puncte colectate;
    const auto inel = [&](const Varfuri& p, bool inchis) {
        const Varfuri vf = polilinie_varfuri(v, p);
        const size_t n = vf.size();
        for (const Punct3& q : vf)
            colectate.push_back({q.x, q.y});
        const size_t capat = inchis ? n : (n > 0 ? n - 1 : 0);
        for (size_t i = 0; i < capat; ++i) {
            const Punct3& a = vf[i];
            const Punct3& b = vf[(i + 1) % n];
            // Straight and zero-length segments add nothing beyond their vertices, and
            // `_bulge_arc` throws on a segment that has no arc.
            if (!(std::abs(a.b) > EPS && std::hypot(b.x - a.x, b.y - a.y) > EPS)) continue;
            const ArcBulge k = _bulge_arc({a.x, a.y}, {b.x, b.y}, a.b);
            const Puncte e = _arc_extreme(k.cx, k.cy, k.r, k.a1, k.a2);
            colectate.insert(colectate.end(), e.begin(), e.end());
        }
    };
    inel(puncte, inchisa);
    for (const Varfuri& i : inele)
        inel(i, true);
    // A polyline without points still needs a box: it shrinks to the position of the shape.
    if (colectate.empty())
        colectate.push_back({camp(v, QStringLiteral("x")), camp(v, QStringLiteral("y"))});
    return cutie_puncte(colectate);
}

// ---- texts ----

double lat_text(const ValoriEvaluate& v) {
    // Width factor from a percentage, 100 when missing, so 50 gives 0.5. The floor of 1 percent
    // keeps a zero or negative value from collapsing or mirroring the text.
    return std::max(camp(v, QStringLiteral("kx"), 100.0), 1.0) / 100.0;
}

namespace {

// Rough box for a text of height 1: a length of 4 gives a width of 2.4. An empty text counts as
// one character, so its box still has a width.
CutieText estimare_text(const QString& text) {
    return {0.0, 0.0, 0.6 * static_cast<double>(std::max<qsizetype>(1, texte::lungime(text))), 1.0};
}

} // namespace

// Corners of the text box in the order bottom left, bottom right, top right, top left as seen
// before rotation. The box is stretched sideways, scaled by h and then turned by `a` degrees about
// (x, y).
Colturi text_cutie(const ValoriEvaluate& v, const QString& text, const QString& font) {
    const double x = camp(v, QStringLiteral("x")), y = camp(v, QStringLiteral("y"));
    const double h = camp(v, QStringLiteral("h"));
    auto [st, jos, dr, sus] = MASURA_TEXT ? MASURA_TEXT(text, font) : estimare_text(text);
    const double f = lat_text(v);
    st *= f;
    dr *= f;
    const double a = radiani(camp(v, QStringLiteral("a"), 0.0));
    const double ca = std::cos(a), sa = std::sin(a);
    const auto pune = [&](double p, double q) {
        return Punct2{x + p * ca - q * sa, y + p * sa + q * ca};
    };
    return {pune(st * h, jos * h), pune(dr * h, jos * h), pune(dr * h, sus * h),
            pune(st * h, sus * h)};
}

// ---- dimensions ----

namespace {

// Folds a label angle into (-90, 90.0001] so that labels never read upside down.
double pliaza(double ung) {
    // The upper limit sits slightly over 90 so that a vertical label does not flip through
    // rounding. 135 becomes -45 and -90 becomes 90. One correction is enough for input between
    // -180 and 180, which both callers supply.
    if (ung > 90.0001) return ung - 180;
    if (ung <= -90) return ung + 180;
    return ung;
}

} // namespace

// Lays out a dimension: p1 and p2 are the measured points, q1 and q2 the ends of the dimension
// line, `val` the measured value, `ung` the label's angle in degrees and `n` the unit normal
// towards the label's side.
CotaGeometrie cota_geometrie(const ValoriEvaluate& v) {
    const double x1 = camp(v, QStringLiteral("x1")), y1 = camp(v, QStringLiteral("y1"));
    const double x2 = camp(v, QStringLiteral("x2")), y2 = camp(v, QStringLiteral("y2"));
    const double d = camp(v, QStringLiteral("d"));
    // Compared as a number: a code that is not finite has no integer part and
    // counts as aligned.
    const double o = std::trunc(camp(v, QStringLiteral("o"), 0.0));
    if (o == 3) return cota_unghi(v);
    CotaGeometrie g;
    g.p1 = {x1, y1};
    g.p2 = {x2, y2};
    if (o == 0) {
        // The line is placed beyond the farther point on the side chosen by the sign of d. With y1
        // = 0 and y2 = 20, d = 10 puts it at 30 and d = -10 at -10.
        const double yl = (d >= 0 ? std::max(y1, y2) : std::min(y1, y2)) + d;
        g.q1 = {x1, yl};
        g.q2 = {x2, yl};
        g.val = std::abs(x2 - x1);
        g.ung = 0.0;
        g.n = d >= 0 ? Punct2{0.0, 1.0} : Punct2{0.0, -1.0};
        return g;
    }
    if (o == 1) {
        const double xl = (d >= 0 ? std::max(x1, x2) : std::min(x1, x2)) + d;
        g.q1 = {xl, y1};
        g.q2 = {xl, y2};
        g.val = std::abs(y2 - y1);
        g.ung = 90.0;
        g.n = d >= 0 ? Punct2{1.0, 0.0} : Punct2{-1.0, 0.0};
        return g;
    }
    const double lung = std::sqrt((x2 - x1) * (x2 - x1) + (y2 - y1) * (y2 - y1));
    // Coinciding points would divide by zero. The tiny length makes the direction (0, 0), so the
    // line falls on the points, while `val` still reports the true length 0.
    const double l = lung == 0 ? 1e-9 : lung;
    const Punct2 u{(x2 - x1) / l, (y2 - y1) / l};
    // The left normal of the direction from point 1 to point 2; a positive d moves the line to
    // that side.
    const Punct2 m{-u.y, u.x};
    g.q1 = {x1 + m.x * d, y1 + m.y * d};
    g.q2 = {x2 + m.x * d, y2 + m.y * d};
    g.val = lung;
    g.ung = pliaza(grade(std::atan2(u.y, u.x)));
    g.n = d >= 0 ? m : Punct2{-m.x, -m.y};
    return g;
}

// Measures an angle at V from the ray through p1 to the ray through p2, with rising angle. The
// size of d is the arc's radius and its sign picks which of the two angles is meant.
CotaGeometrie cota_unghi(const ValoriEvaluate& v) {
    const Punct2 V{camp(v, QStringLiteral("x1")), camp(v, QStringLiteral("y1"))};
    Punct2 p1{camp(v, QStringLiteral("x2")), camp(v, QStringLiteral("y2"))};
    Punct2 p2{camp(v, QStringLiteral("x3")), camp(v, QStringLiteral("y3"))};
    const double d = camp(v, QStringLiteral("d"));
    // Exchanging the rays measures the rest of the turn: with rays at 0 and 90 degrees, d = 5
    // gives 90 and d = -5 gives 270.
    if (d < 0) std::swap(p1, p2);
    const double r = std::max(std::abs(d), 1e-9);
    const double a1 = std::atan2(p1.y - V.y, p1.x - V.x);
    const double a2 = std::atan2(p2.y - V.y, p2.x - V.x);
    const double sweep = numere::mod(a2 - a1, DOI_PI);
    CotaGeometrie g;
    g.p1 = p1;
    g.p2 = p2;
    g.arc = arc_puncte(V.x, V.y, r, grade(a1), grade(a1 + sweep));
    if (!g.arc.empty()) {
        g.q1 = g.arc.front();
        g.q2 = g.arc.back();
    }
    const double am = a1 + sweep / 2;
    g.mid = Punct2{V.x + r * std::cos(am), V.y + r * std::sin(am)};
    // The label runs across the bisector, hence the 90 degrees taken off. The remainder brings the
    // angle between -180 and 180 as `pliaza` needs: a bisector at 45 gives 135 - 180 = -45.
    g.ung = pliaza(numere::mod(grade(am) - 90 + 180, 360.0) - 180);
    g.val = grade(sweep);
    g.n = {std::cos(am), std::sin(am)};
    g.varf = V;
    // Unit tangents at the two ends, both pointing into the arc: t1 follows the rising angle and
    // t2 the falling one.
    g.t1 = Punct2{-std::sin(a1), std::cos(a1)};
    g.t2 = Punct2{std::sin(a1 + sweep), -std::cos(a1 + sweep)};
    return g;
}

// Turns a point (cx, cy) into the signed distance `cota_unghi` takes as d. With rays at 0 and 90
// degrees, a point 5 away at 45 degrees gives 5, and one at 200 degrees gives -5, so the dimension
// appears on the side of the point.
double unghi_cota(double x1, double y1, double x2, double y2, double x3, double y3, double cx,
                  double cy) {
    const double a2 = std::atan2(y2 - y1, x2 - x1);
    const double a3 = std::atan2(y3 - y1, x3 - x1);
    const double am = std::atan2(cy - y1, cx - x1);
    const double sweep = numere::mod(a3 - a2, DOI_PI);
    const double r = std::hypot(cx - x1, cy - y1);
    return numere::mod(am - a2, DOI_PI) <= sweep ? r : -r;
}

// Box of a dimension label, centred on the middle of the line or arc and turned to the label's
// angle. The text height has a floor, so the box does not vanish.
Colturi cota_text_cutie(const ValoriEvaluate& v, const QString& text) {
    const CotaGeometrie g = cota_geometrie(v);
    const double ht = std::max(camp(v, QStringLiteral("ht"), 10.0), 0.001);
    const double w = 0.6 * ht * static_cast<double>(std::max<qsizetype>(1, texte::lungime(text)));
    const Punct2 M = g.mid ? *g.mid : Punct2{(g.q1.x + g.q2.x) / 2, (g.q1.y + g.q2.y) / 2};
    const double u = radiani(g.ung);
    const Punct2 e{std::cos(u), std::sin(u)};
    const Punct2 s{-std::sin(u), std::cos(u)};
    // Keeps a gap of 0.35 heights on the side of `n`. If the text's up direction agrees with `n`,
    // a height of 10 fills 3.5 to 13.5; otherwise it fills -13.5 to -3.5, because the box grows
    // upwards from its base.
    const double k = s.x * g.n.x + s.y * g.n.y >= 0 ? 0.35 * ht : -1.35 * ht;
    const Punct2 B{M.x + k * s.x, M.y + k * s.y};
    const auto pune = [&](double p, double q) {
        return Punct2{B.x + p * e.x + q * s.x, B.y + p * e.y + q * s.y};
    };
    return {pune(-w / 2, 0), pune(w / 2, 0), pune(w / 2, ht), pune(-w / 2, ht)};
}

// ---- snap points, intersections, polygon helpers ----

namespace {

double lungime_(double dx, double dy) {
    return std::sqrt(dx * dx + dy * dy);
}

} // namespace

// Picks a point of the box by fractions of its size: (0, 0) is the lower corner, (0.5, 0.5) the
// centre and (1, 1) the upper corner.
Punct2 ancora(const Cutie& cut, double fx, double fy) {
    return {cut[0] + (cut[2] - cut[0]) * fx, cut[1] + (cut[3] - cut[1]) * fy};
}

// Foot of the perpendicular on the endless line through a and b. `t` is not limited: 0 is a, 1 is
// b, and values outside lie beyond the segment. When a and b coincide the result is a with t = 0.
Proiectie proiectie(double px, double py, Punct2 a, Punct2 b) {
    const double dx = b.x - a.x, dy = b.y - a.y;
    const double l2 = dx * dx + dy * dy;
    const double t = l2 < 1e-12 ? 0.0 : ((px - a.x) * dx + (py - a.y) * dy) / l2;
    return {a.x + t * dx, a.y + t * dy, t};
}

// Unlike `proiectie`, holds t between 0 and 1, so a point past an end is measured to that end.
double dist_segment(double px, double py, Punct2 a, Punct2 b) {
    const double dx = b.x - a.x, dy = b.y - a.y;
    const double l2 = dx * dx + dy * dy;
    const double t =
        l2 < 1e-12 ? 0.0 : std::max(0.0, std::min(1.0, ((px - a.x) * dx + (py - a.y) * dy) / l2));
    const double qx = a.x + t * dx, qy = a.y + t * dy;
    return lungime_(px - qx, py - qy);
}

std::optional<Punct2> intersectie(Punct2 a, Punct2 b, Punct2 c, Punct2 d) {
    const double x1 = a.x, y1 = a.y, x2 = b.x, y2 = b.y;
    const double x3 = c.x, y3 = c.y, x4 = d.x, y4 = d.y;
    const double den = (x1 - x2) * (y3 - y4) - (y1 - y2) * (x3 - x4);
    // Parallel segments have no single crossing, so they give nothing even when they overlap.
    if (std::abs(den) < 1e-12) return std::nullopt;
    const double t = ((x1 - x3) * (y3 - y4) - (y1 - y3) * (x3 - x4)) / den;
    const double u = -((x1 - x2) * (y1 - y3) - (y1 - y2) * (x1 - x3)) / den;
    // The small slack lets segments that just touch at an end count as crossing despite rounding.
    if (!(-1e-9 <= t && t <= 1.000000001 && -1e-9 <= u && u <= 1.000000001)) return std::nullopt;
    return Punct2{x1 + t * (x2 - x1), y1 + t * (y2 - y1)};
}

// Touching points of the two tangents from a point to a circle. The angle at the centre between
// the point and a touching point has cosine r / d, so d = 10 and r = 5 give 60 degrees to each
// side. A point inside or on the circle gives none.
std::vector<Punct2> tangente(double px, double py, double cx, double cy, double r) {
    const double d = lungime_(px - cx, py - cy);
    if (d <= r + 1e-9) return {};
    const double a = std::atan2(py - cy, px - cx);
    const double b = std::acos(r / d);
    return {{cx + r * std::cos(a + b), cy + r * std::sin(a + b)},
            {cx + r * std::cos(a - b), cy + r * std::sin(a - b)}};
}

// Gives the full circles behind a shape's arcs, for exact intersections. Polylines come flattened,
// so a Bezier segment contributes none, and a rounded rectangle gives one circle for each rounded
// corner.
std::vector<Cerc> cercuri_forma(const QString& tip, const ValoriEvaluate& v, const Varfuri& puncte,
                                bool inchisa) {
    if (tip == u"cerc" || tip == u"arc") {
        const auto [rx, ry] = raze(v);
        // An ellipse has no circle; an arc gives its whole circle.
        if (std::abs(rx - ry) >= 1e-9) return {};
        return {Cerc{camp(v, QStringLiteral("cx")), camp(v, QStringLiteral("cy")), rx}};
    }
    Varfuri vf;
    bool inchis = inchisa;
    if (tip == u"dreptunghi") {
        vf = dreptunghi_varfuri(v);
        inchis = true;
    } else if (tip == u"polilinie") {
        vf = polilinie_varfuri(v, puncte);
    } else {
        return {};
    }
    std::vector<Cerc> r;
    const size_t n = vf.size();
    const size_t capat = inchis ? n : (n > 0 ? n - 1 : 0);
    for (size_t i = 0; i < capat; ++i) {
        const Punct3& a = vf[i];
        const Punct3& b = vf[(i + 1) % n];
        if (std::abs(a.b) > 1e-9 && lungime_(b.x - a.x, b.y - a.y) > 1e-9) {
            const auto [cx, cy, raza, u1, u2] = _bulge_arc({a.x, a.y}, {b.x, b.y}, a.b);
            (void)u1;
            (void)u2;
            r.push_back({cx, cy, raza});
        }
    }
    return r;
}

// Meets a circle with the endless line through a and b; the results may lie beyond the segment.
// When there is a result there are two points, which coincide for a tangent.
std::vector<Punct2> _linie_cerc(Punct2 a, Punct2 b, const Cerc& c) {
    const double x1 = a.x, y1 = a.y;
    const double dx = b.x - x1, dy = b.y - y1;
    const double A = dx * dx + dy * dy;
    if (A < 1e-12) return {};
    const double B = 2 * (dx * (x1 - c.cx) + dy * (y1 - c.cy));
    const double C = (x1 - c.cx) * (x1 - c.cx) + (y1 - c.cy) * (y1 - c.cy) - c.r * c.r;
    double D = B * B - 4 * A * C;
    if (D < 0) {
        // D equals 4A * (r² - h²), where h is the line's distance from the centre. Scaling the
        // limit by A makes the tolerance independent of the segment's length: a near miss with h²
        // - r² under 2.5e-7 counts as tangent.
        if (D > -1e-6 * A)
            D = 0;
        else
            return {};
    }
    const double s = std::sqrt(D);
    const double t1 = (-B + s) / (2 * A), t2 = (-B - s) / (2 * A);
    return {{x1 + t1 * dx, y1 + t1 * dy}, {x1 + t2 * dx, y1 + t2 * dy}};
}

// `a` is the distance from the first centre to the common chord and `h` half that chord. Two
// circles of radius 5 with centres 8 apart along x give a = 4 and h = 3, so the points are (4, -3)
// and (4, 3) from the first centre.
std::vector<Punct2> _cerc_cerc(const Cerc& c1, const Cerc& c2) {
    const double x1 = c1.cx, y1 = c1.cy, r1 = c1.r;
    const double x2 = c2.cx, y2 = c2.cy, r2 = c2.r;
    const double d = lungime_(x2 - x1, y2 - y1);
    // Refuses a shared centre, circles too far apart and one inside the other. The slack lets
    // touching circles through, and the zero floor on the next square root absorbs what it admits.
    if (d < 1e-12 || d > r1 + r2 + 1e-9 || d < std::abs(r1 - r2) - 1e-9) return {};
    const double a = (r1 * r1 - r2 * r2 + d * d) / (2 * d);
    const double h = std::sqrt(std::max(r1 * r1 - a * a, 0.0));
    const double mx = x1 + a * (x2 - x1) / d, my = y1 + a * (y2 - y1) / d;
    return {{mx + h * (y2 - y1) / d, my - h * (x2 - x1) / d},
            {mx - h * (y2 - y1) / d, my + h * (x2 - x1) / d}};
}

// Replaces an approximate crossing, found between straight pieces, by the exact one nearest to it.
// A side with a circle is taken as that circle, and a side without one as its line. Without
// circles or without a solution, p comes back unchanged.
Punct2 rafineaza_intersectie(Punct2 p, const SegmentDrept& s1, const std::optional<Cerc>& c1,
                             const SegmentDrept& s2, const std::optional<Cerc>& c2) {
    std::vector<Punct2> sol;
    if (c1 && c2)
        sol = _cerc_cerc(*c1, *c2);
    else if (c1)
        sol = _linie_cerc(s2.first, s2.second, *c1);
    else if (c2)
        sol = _linie_cerc(s1.first, s1.second, *c2);
    else
        return p;
    const Punct2* best = nullptr;
    double bd = 0;
    for (const Punct2& q : sol) {
        const double d = lungime_(q.x - p.x, q.y - p.y);
        if (!best || d < bd) {
            best = &q;
            bd = d;
        }
    }
    return best ? *best : p;
}

std::pair<int, int> numar_instante(const ValoriEvaluate& v) {
    // Asked of every shape on every paint: no key built per call.
    static const QString NX = QStringLiteral("nx"), NY = QStringLiteral("ny");
    auto numar = [&](const QString& cheie) {
        const double n = v.value(cheie, 1.0);
        // A count that is not finite has no nearest integer: one copy.
        if (!std::isfinite(n)) return 1;
        // The limit is applied while the number is still a double, because casting an out of range
        // value to int is undefined. A count of 0 gives 1 and 5000 gives 1000.
        return static_cast<int>(std::clamp(numere::rotunjeste_par(n), 1.0, 1000.0));
    };
    return {numar(NX), numar(NY)};
}

// Offsets of the copies in a grid, row by row, the first being (0, 0) for the shape itself. With
// nx = ny = 2, px = 10 and py = 5 they are (0, 0), (10, 0), (0, 5), (10, 5). The limits in
// `numar_instante` bound the list at a million.
std::vector<Punct2> instante(const ValoriEvaluate& v) {
    const auto [nx, ny] = numar_instante(v);
    const double px = v.value(QStringLiteral("px"), 0.0), py = v.value(QStringLiteral("py"), 0.0);
    std::vector<Punct2> r;
    r.reserve(static_cast<size_t>(nx) * static_cast<size_t>(ny));
    for (int j = 0; j < ny; ++j)
        for (int i = 0; i < nx; ++i)
            r.push_back({i * px, j * py});
    return r;
}

// Counts the edges crossed by a ray towards growing x; an odd count means inside. Treating one end
// of an edge as above and the other as not counts a shared vertex once and skips level edges,
// which would divide by zero.
bool in_poligon(double px, double py, const std::vector<Punct2>& pts) {
    bool in = false;
    const size_t n = pts.size();
    for (size_t i = 0; i < n; ++i) {
        const Punct2 p1 = pts[i], p2 = pts[(i + 1) % n];
        if ((p1.y > py) != (p2.y > py) && px < p1.x + (py - p1.y) * (p2.x - p1.x) / (p2.y - p1.y))
            in = !in;
    }
    return in;
}

namespace {

// Neumaier's compensated sum of the shoelace terms.
template <typename P> double arie_(const std::vector<P>& pts) {
    const size_t n = pts.size();
    double s = 0, comp = 0;
    for (size_t i = 0; i < n; ++i) {
        const P& a = pts[i];
        const P& b = pts[(i + 1) % n];
        const double termen = a.x * b.y - b.x * a.y;
        const double t = s + termen;
        // The rounding error is recovered from the larger of the two operands, since the smaller
        // one lost its low digits in the addition. This matters for small outlines far from the
        // origin, whose terms are large and nearly cancel.
        if (std::abs(s) >= std::abs(termen))
            comp += (s - t) + termen;
        else
            comp += (termen - t) + s;
        s = t;
    }
    // The absolute value makes the area the same for both directions of travel.
    return std::abs(s + comp) / 2;
}

} // namespace

double arie(const std::vector<Punct2>& pts) {
    return arie_(pts);
}
// Uses x and y alone, so bulges are ignored and the result is the area of the straight-sided
// polygon through the vertices.
double arie(const Varfuri& pts) {
    return arie_(pts);
}

double intinde_coord(double c, double st, double dr, double S, double D) {
    const double mid = (st + dr) / 2;
    const double tol = 1e-07 * (1 + std::abs(dr - st));
    if (c < mid - tol) return c + (S - st);
    if (c > mid + tol) return c + (D - dr);
    return c + ((S - st) + (D - dr)) / 2;
}

namespace {

// Vertex names count from 1, while the indices in the code count from 0.
QString numar_punct(qsizetype i) {
    return QString::number(i + 1);
}

PunctPrindere cu_ancora(const QString& fel, double x, double y, const char* ax, const char* ay) {
    return {fel, x, y, Ancora{QString::fromLatin1(ax), QString::fromLatin1(ay)}};
}

// The sides each rectangle corner's anchors are written from, in corner order.
struct ColtLeg {
    const char* x;
    const char* y;
    // Tells whether a round corner's radius is added to or taken from the side to move inwards:
    // added at `st` and `jos`, taken off at `dr` and `sus`.
    bool x_plus;
    bool y_plus;
};
constexpr ColtLeg COLT_LEG[4] = {{"{n}.st", "{n}.jos", true, true},
                                 {"{n}.dr", "{n}.jos", false, true},
                                 {"{n}.dr", "{n}.sus", false, false},
                                 {"{n}.st", "{n}.sus", true, false}};

// Pairs each outline vertex with a formula that gives the same point, then adds side middles and
// the centre. The formulas are built in parallel with `dreptunghi_varfuri`, so corner order,
// sharpness limit and final rotation must stay the same in both.
void prinderi_dreptunghi(const ValoriEvaluate& v, std::vector<PunctPrindere>& out) {
    const auto [x, y, w, h, r] = dreptunghi_norm(v);
    const auto vf = dreptunghi_varfuri(v);
    const auto raze_c = raze_dreptunghi(v);
    std::vector<Ancora> leg;
    leg.reserve(8);
    for (size_t i = 0; i < 4; ++i) {
        const auto& [camp, raza] = raze_c[i];
        const ColtLeg& c = COLT_LEG[i];
        const QString sx = QString::fromLatin1(c.x), sy = QString::fromLatin1(c.y);
        if (raza <= 1e-9) {
            leg.emplace_back(sx, sy);
            continue;
        }
        // Corner 1 with its own radius field gives "{n}.dr - {n}.r2"; without one, the common
        // field is named and the text ends in "{n}.r".
        const QString xt = sx + QLatin1String(c.x_plus ? " + {n}." : " - {n}.") + camp;
        const QString yt = sy + QLatin1String(c.y_plus ? " + {n}." : " - {n}.") + camp;
        // The outline reaches corners 0 and 2 along a vertical side and corners 1 and 3 along a
        // horizontal one, so the order of the two arc ends alternates.
        if (i % 2 == 0) {
            leg.emplace_back(sx, yt);
            leg.emplace_back(xt, sy);
        } else {
            leg.emplace_back(xt, sy);
            leg.emplace_back(sx, yt);
        }
    }
    // The outline then starts on the bottom side, after the bottom-left arc.
    if (raze_c[0].second > 1e-9) std::rotate(leg.begin(), leg.begin() + 1, leg.end());
    const size_t n = std::min(static_cast<size_t>(vf.size()), leg.size());
    for (size_t k = 0; k < n; ++k)
        out.push_back({NOD, vf[k].x, vf[k].y, leg[k]});
    out.push_back(cu_ancora(MIJLOC, x + w / 2, y, "{n}.mx", "{n}.jos"));
    out.push_back(cu_ancora(MIJLOC, x + w / 2, y + h, "{n}.mx", "{n}.sus"));
    out.push_back(cu_ancora(MIJLOC, x, y + h / 2, "{n}.st", "{n}.my"));
    out.push_back(cu_ancora(MIJLOC, x + w, y + h / 2, "{n}.dr", "{n}.my"));
    out.push_back(cu_ancora(CENTRU, x + w / 2, y + h / 2, "{n}.mx", "{n}.my"));
    if (r > 1e-9) {
        auto m = _mijloace_bulge(vf, true);
        out.insert(out.end(), m.begin(), m.end());
    }
}

// The extremes are the middles of the box's sides, so the anchors name box sides and need no
// radius, for circles and ellipses alike.
void prinderi_cerc(const ValoriEvaluate& v, std::vector<PunctPrindere>& out) {
    const double cx = camp(v, QStringLiteral("cx")), cy = camp(v, QStringLiteral("cy"));
    const auto [rx, ry] = raze(v);
    out.push_back(cu_ancora(CENTRU, cx, cy, "{n}.mx", "{n}.my"));
    out.push_back(cu_ancora(QUADRANT, cx + rx, cy, "{n}.dr", "{n}.my"));
    out.push_back(cu_ancora(QUADRANT, cx - rx, cy, "{n}.st", "{n}.my"));
    out.push_back(cu_ancora(QUADRANT, cx, cy + ry, "{n}.mx", "{n}.sus"));
    out.push_back(cu_ancora(QUADRANT, cx, cy - ry, "{n}.mx", "{n}.jos"));
}

// Gives the centre, both ends, the middle and the axis extremes of an arc. The coordinates are
// computed here and the anchors restate them as formulas, so the two have to describe the same
// point.
void prinderi_arc(const ValoriEvaluate& v, std::vector<PunctPrindere>& out) {
    const double cx = camp(v, QStringLiteral("cx")), cy = camp(v, QStringLiteral("cy"));
    const UnghiuriArc u =
        unghiuri_mici(camp(v, QStringLiteral("a1")), camp(v, QStringLiteral("a2")));
    const double a1 = u.a1, a2 = u.a2;
    // Plain names: clang 14 refuses structured bindings captured by a lambda.
    const Raze raze_arc = raze(v);
    const double rx = raze_arc.rx, ry = raze_arc.ry;
    double sweep = numere::mod(a2 - a1, 360.0);
    if (sweep == 0) sweep = 360; // equal ends: a full turn
    auto pe = [&](double unghi) {
        return Punct2{cx + rx * std::cos(radiani(unghi)), cy + ry * std::sin(radiani(unghi))};
    };
    out.push_back(cu_ancora(CENTRU, cx, cy, "{n}.cx", "{n}.cy"));
    const Punct2 s = pe(a1), e = pe(a1 + sweep);
    out.push_back(
        cu_ancora(NOD, s.x, s.y, "{n}.cx + {n}.rx*cos({n}.a1)", "{n}.cy + {n}.ry*sin({n}.a1)"));
    // The end and the middle as the outline draws them, whatever the angles
    // become: an end more than a turn past the start closes the circle there,
    // and equal ends (mod 360) make a whole turn with its middle opposite.
    out.push_back(cu_ancora(NOD, e.x, e.y, "{n}.cx + {n}.rx*cos(min({n}.a2, {n}.a1 + 360))",
                            "{n}.cy + {n}.ry*sin(min({n}.a2, {n}.a1 + 360))"));
    const Punct2 m = pe(a1 + sweep / 2);
    // The difference is taken from start to end and subtracted from 180 so that equal ends give
    // the opposite point. For 0 to 90 it is (-90 % 360) / 2 = 135 and the middle is 45; for equal
    // ends it is 0 and the middle is a1 + 180. This relies on a remainder that is not negative.
    out.push_back(cu_ancora(
        MIJLOC, m.x, m.y,
        "{n}.cx + {n}.rx*cos({n}.a1 + 180 - (({n}.a1 - min({n}.a2, {n}.a1 + 360)) % 360)/2)",
        "{n}.cy + {n}.ry*sin({n}.a1 + 180 - (({n}.a1 - min({n}.a2, {n}.a1 + 360)) % 360)/2)"));
    // Indexed by quarter turns, so the order has to be 0, 90, 180 and 270 degrees.
    static constexpr std::pair<const char*, const char*> CARDINALE[4] = {
        {"{n}.cx + {n}.rx", "{n}.cy"},
        {"{n}.cx", "{n}.cy + {n}.ry"},
        {"{n}.cx - {n}.rx", "{n}.cy"},
        {"{n}.cx", "{n}.cy - {n}.ry"}};
    const double start = numere::mod(a1, 360.0);
    // The same search as in `_arc_extreme`: two turns cover any end, and extremes that fall on an
    // end are left out, as the end is already a snap point.
    for (int k = 0; k < 720; k += 90) {
        if (!(start < k && k < start + sweep)) continue;
        const Punct2 q = pe(k);
        const auto& [ax, ay] = CARDINALE[(k % 360) / 90];
        out.push_back(cu_ancora(QUADRANT, q.x, q.y, ax, ay));
    }
}

void prinderi_linie(const ValoriEvaluate& v, std::vector<PunctPrindere>& out) {
    const double x1 = camp(v, QStringLiteral("x1")), y1 = camp(v, QStringLiteral("y1"));
    const double x2 = camp(v, QStringLiteral("x2")), y2 = camp(v, QStringLiteral("y2"));
    out.push_back(cu_ancora(NOD, x1, y1, "{n}.x1", "{n}.y1"));
    out.push_back(cu_ancora(NOD, x2, y2, "{n}.x2", "{n}.y2"));
    out.push_back(cu_ancora(MIJLOC, (x1 + x2) / 2, (y1 + y2) / 2, "({n}.x1 + {n}.x2)/2",
                            "({n}.y1 + {n}.y2)/2"));
}

Ancora ancora_varf(qsizetype i) {
    return {QStringLiteral("{n}.vx") + numar_punct(i), QStringLiteral("{n}.vy") + numar_punct(i)};
}

void adauga_toate(std::vector<PunctPrindere>& out, std::vector<PunctPrindere>&& m) {
    out.insert(out.end(), std::make_move_iterator(m.begin()), std::make_move_iterator(m.end()));
}

void prinderi_polilinie(const ValoriEvaluate& v, const Varfuri& puncte, bool inchisa,
                        const Inele& inele, std::vector<PunctPrindere>& out) {
    if (are_bezier(puncte)) {
        // Raw vertices are needed so that index i still names the stored vertex in the anchor;
        // after flattening it would count curve samples.
        const auto vf = polilinie_varfuri(v, puncte, true);
        for (qsizetype i = 0; i < static_cast<qsizetype>(vf.size()); ++i)
            if (!e_control(vf[i].b)) out.push_back({NOD, vf[i].x, vf[i].y, ancora_varf(i)});
        for (const auto& s : segmente(vf)) {
            const auto& a = vf[s.i];
            const auto& b = vf[s.j];
            if (!s.ctrl.empty()) {
                const auto [c1, c2] = _controale(vf, s.ctrl, a, b);
                // The point at half the curve's parameter, which need not be half its length. It
                // carries no anchor formula.
                const Punct2 m = bezier(a, c1, c2, b, 0.5);
                out.push_back({MIJLOC, m.x, m.y, std::nullopt});
            } else if (std::abs(a.b) < 1e-9) {
                out.push_back({MIJLOC, (a.x + b.x) / 2, (a.y + b.y) / 2, std::nullopt});
            } else {
                adauga_toate(out, _mijloace_bulge({a, b}, false));
            }
        }
        for (const auto& inel : inele)
            for (const auto& p : polilinie_varfuri(v, inel))
                out.push_back({NOD, p.x, p.y, std::nullopt});
        return;
    }
    const auto vf = polilinie_varfuri(v, puncte);
    const qsizetype n = static_cast<qsizetype>(vf.size());
    for (qsizetype i = 0; i < n; ++i)
        out.push_back({NOD, vf[i].x, vf[i].y, ancora_varf(i)});
    // The count is signed on purpose: an empty open run gives -1 and the loop does not start.
    const qsizetype capat = inchisa ? n : n - 1;
    for (qsizetype i = 0; i < capat; ++i) {
        const qsizetype j = (i + 1) % n;
        const auto& a = vf[i];
        const auto& b = vf[j];
        // Arcs get their middle and centre from `_mijloace_bulge` below; the middle of their chord
        // is not on the outline.
        if (std::abs(a.b) >= 1e-9) continue;
        // The first side gives "({n}.vx1 + {n}.vx2)/2". For the closing side j wraps to 0, so the
        // formula pairs the last vertex with vertex 1.
        out.push_back(
            {MIJLOC, (a.x + b.x) / 2, (a.y + b.y) / 2,
             Ancora{QStringLiteral("({n}.vx") + numar_punct(i) + QStringLiteral(" + {n}.vx") +
                        numar_punct(j) + QStringLiteral(")/2"),
                    QStringLiteral("({n}.vy") + numar_punct(i) + QStringLiteral(" + {n}.vy") +
                        numar_punct(j) + QStringLiteral(")/2")}});
    }
    adauga_toate(out, _mijloace_bulge(vf, inchisa));
    for (const auto& inel : inele) {
        const auto iv = polilinie_varfuri(v, inel);
        for (const auto& p : iv)
            out.push_back({NOD, p.x, p.y, std::nullopt});
        adauga_toate(out, _mijloace_bulge(iv, true));
    }
}

} // namespace

// Adds the middle and the centre of each arc in a run, without anchors. The middle lies one radius
// from the centre, in the direction given by the chord's middle. From (1, 0) to (0, 1) around the
// origin, the chord's middle (0.5, 0.5) gives (0.7071, 0.7071).
std::vector<PunctPrindere> _mijloace_bulge(const Varfuri& vf, bool inchisa) {
    std::vector<PunctPrindere> out;
    const size_t n = vf.size();
    const size_t capat = inchisa ? n : (n > 0 ? n - 1 : 0);
    for (size_t i = 0; i < capat; ++i) {
        const Punct3& a = vf[i];
        const Punct3& b = vf[(i + 1) % n];
        if (!(std::abs(a.b) > 1e-9 && std::hypot(b.x - a.x, b.y - a.y) > 1e-9)) continue;
        const auto [cx, cy, r, u1, u2] = _bulge_arc({a.x, a.y}, {b.x, b.y}, a.b);
        (void)u1;
        (void)u2;
        const auto pts = bulge_puncte({a.x, a.y}, {b.x, b.y}, a.b);
        const double mx = (a.x + b.x) / 2, my = (a.y + b.y) / 2;
        const double d = std::hypot(mx - cx, my - cy);
        // In a half circle the centre falls on the chord's middle and gives no direction, so a
        // sample from half way along the list is used instead.
        if (d > 1e-9) {
            // Toward the chord for a minor arc, away from it for a major one.
            const double semn = std::abs(a.b) < 1 ? 1.0 : -1.0;
            const double ux = (mx - cx) / d * semn, uy = (my - cy) / d * semn;
            out.push_back({MIJLOC, cx + ux * r, cy + uy * r, std::nullopt});
        } else if (!pts.empty()) {
            const auto& p = pts[pts.size() / 2];
            out.push_back({MIJLOC, p.x, p.y, std::nullopt});
        }
        out.push_back({CENTRU, cx, cy, std::nullopt});
    }
    return out;
}

// Collects the snap points of a shape by type, an unknown type giving none. Points with an anchor
// can be written as a formula of the shape's fields; those without have just their coordinates.
std::vector<PunctPrindere> puncte_prindere(const QString& tip, const ValoriEvaluate& v,
                                           const Varfuri& puncte, bool inchisa, const QString& text,
                                           const Inele& inele) {
    (void)text;
    std::vector<PunctPrindere> out;
    if (tip == u"dreptunghi") {
        prinderi_dreptunghi(v, out);
    } else if (tip == u"cerc") {
        prinderi_cerc(v, out);
    } else if (tip == u"arc") {
        prinderi_arc(v, out);
    } else if (tip == u"linie") {
        prinderi_linie(v, out);
    } else if (tip == u"polilinie") {
        prinderi_polilinie(v, puncte, inchisa, inele, out);
    } else if (tip == u"text") {
        out.push_back(cu_ancora(NOD, camp(v, QStringLiteral("x")), camp(v, QStringLiteral("y")),
                                "{n}.x", "{n}.y"));
    } else if (tip == u"cota") {
        const auto g = cota_geometrie(v);
        out.push_back({NOD, g.q1.x, g.q1.y, std::nullopt});
        out.push_back({NOD, g.q2.x, g.q2.y, std::nullopt});
    }
    return out;
}

} // namespace geometrie
