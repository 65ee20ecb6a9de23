// The outer boundary of the arrangement a ring's edges make: the cheap road
// of a footprint whose ring meets itself too often for GEOS's repair.

#include "nesting_engine/nest_engine.h"

#include "geometrie/intalniri.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <unordered_map>
#include <utility>

namespace nest_engine {

namespace {

struct Segment {
    Punct2 a, b;
};

double cross(Punct2 u, Punct2 v) {
    return u.x * v.y - u.y * v.x;
}

Punct2 minus(Punct2 p, Punct2 q) {
    return {p.x - q.x, p.y - q.y};
}

double lungime(Punct2 u) {
    return std::hypot(u.x, u.y);
}

// Distance from p to the segment s.
double distanta(Punct2 p, const Segment& s) {
    const Punct2 d = minus(s.b, s.a);
    const double l2 = d.x * d.x + d.y * d.y;
    double t = l2 > 0 ? ((p.x - s.a.x) * d.x + (p.y - s.a.y) * d.y) / l2 : 0.0;
    t = std::clamp(t, 0.0, 1.0);
    return lungime({p.x - (s.a.x + t * d.x), p.y - (s.a.y + t * d.y)});
}

// Where w lies turning counter-clockwise from u, both from q: 0 within the
// first half turn, 1 straight on, 2 within the second, 3 straight back.
int sfert(Punct2 q, Punct2 u, Punct2 w) {
    const int o = geometrie::orientare(u, w, q);
    if (o > 0) return 0;
    if (o < 0) return 2;
    return (u.x - q.x) * (w.x - q.x) + (u.y - q.y) * (w.y - q.y) < 0 ? 1 : 3;
}

// Whether the way from q to a turns less counter-clockwise from the way back
// to u than the way to b: decided by exact orientations, so the order stays
// one order however close the ways lie.
bool intoarce_mai_putin(Punct2 q, Punct2 u, Punct2 a, Punct2 b) {
    const int sa = sfert(q, u, a), sb = sfert(q, u, b);
    if (sa != sb) return sa < sb;
    return (sa == 0 || sa == 2) && geometrie::orientare(a, b, q) > 0;
}

// Where the walk goes on from: along segment `s`, towards `spre`.
struct Iesire {
    std::size_t s;
    Punct2 spre;
};

class Plimbare {
public:
    Plimbare(std::vector<Segment> seg, double eps)
        : seg_(std::move(seg)), eps_(eps), vazut_(seg_.size(), 0) {
        for (std::size_t i = 0; i < seg_.size(); ++i)
            arbore_.adauga(cutie(seg_[i].a, seg_[i].b), i);
    }

    std::size_t munca = 0;

    Punct2 capat_b(std::size_t s) const { return seg_[s].b; }

    // Every way on from q, and the one that turns least counter-clockwise
    // from the way back to `inapoi` (the outside stays on the right). The
    // edge just walked, along segment `venit` or any segment lying along it,
    // is told by what it is and taken last: by its angle, rounding makes it
    // now the first way and now the last.
    std::optional<Iesire> urmatoarea(Punct2 q, Punct2 inapoi, std::size_t venit) {
        std::optional<Iesire> bun;
        bool bun_inapoi = false;
        const bool pe_loc = venit >= seg_.size();
        const auto ia = [&](std::size_t s, Punct2 spre) {
            if (lungime(minus(spre, q)) <= eps_) return;
            const bool e_inapoi =
                !pe_loc && (s == venit || distanta(inapoi, seg_[s]) <= eps_) &&
                (spre.x - q.x) * (inapoi.x - q.x) + (spre.y - q.y) * (inapoi.y - q.y) > 0;
            if (bun && (e_inapoi > bun_inapoi || (e_inapoi == bun_inapoi &&
                                                  !intoarce_mai_putin(q, inapoi, spre, bun->spre))))
                return;
            bun = Iesire{s, spre};
            bun_inapoi = e_inapoi;
        };
        cauta(q, q, [&](std::size_t i) {
            const Segment& e = seg_[i];
            if (lungime(minus(q, e.a)) <= eps_)
                ia(i, e.b);
            else if (lungime(minus(q, e.b)) <= eps_)
                ia(i, e.a);
            else if (distanta(q, e) <= eps_) {
                ia(i, e.a);
                ia(i, e.b);
            }
        });
        return bun;
    }

    // The first point past p on its way to t where another segment meets
    // the one it runs along: t when none does before.
    Punct2 pana_la(Punct2 p, Punct2 t, std::size_t s) {
        const Punct2 d = minus(t, p);
        const double l = lungime(d);
        const double du = eps_ / l;
        double u_min = 1.0;
        cauta(p, t, [&](std::size_t i) {
            if (i == s) return;
            const Segment& e = seg_[i];
            const Punct2 f = minus(e.b, e.a);
            const double den = cross(d, f);
            const auto propune = [&](double u) {
                if (u > du && u < u_min) u_min = u;
            };
            const double lf = lungime(f);
            if (std::fabs(den) > 1e-12 * l * lf) {
                const Punct2 w = minus(e.a, p);
                const double u = cross(w, f) / den, v = cross(w, d) / den;
                const double dv = eps_ / lf;
                if (v >= -dv && v <= 1 + dv && u <= 1 + du) propune(std::min(u, 1.0));
            }
            // An end of the other segment on this one, also when they lie on one line.
            for (const Punct2& c : {e.a, e.b})
                if (distanta(c, {p, t}) <= eps_)
                    propune(((c.x - p.x) * d.x + (c.y - p.y) * d.y) / (l * l));
        });
        if (u_min >= 1.0 - du) return t;
        return {p.x + u_min * d.x, p.y + u_min * d.y};
    }

private:
    geos::Anvelopa cutie(Punct2 p, Punct2 q) const {
        return {std::min(p.x, q.x) - eps_, std::min(p.y, q.y) - eps_, std::max(p.x, q.x) + eps_,
                std::max(p.y, q.y) + eps_};
    }
    template <class F> void cauta(Punct2 p, Punct2 q, const F& f) {
        ++runda_;
        arbore_.cauta(cutie(p, q), [&](std::size_t i) {
            if (vazut_[i] == runda_) return;
            vazut_[i] = runda_;
            ++munca;
            f(i);
        });
    }

    std::vector<Segment> seg_;
    double eps_;
    geos::ArboreSTR arbore_;
    std::vector<std::size_t> vazut_;
    std::size_t runda_ = 0;
};

// The boundary's points that are one point within eps take one point's
// coordinates, and repeats in a row go: a spike walked out and back from
// two points a few ulps apart is a spike GEOS's offset keeps, not a sliver
// whose band it drops.
void una_cate_una(std::vector<Punct2>& r, double eps) {
    std::vector<std::size_t> ord(r.size());
    for (std::size_t i = 0; i < r.size(); ++i)
        ord[i] = i;
    std::sort(ord.begin(), ord.end(), [&r](std::size_t a, std::size_t b) {
        return r[a].x < r[b].x || (r[a].x == r[b].x && r[a].y < r[b].y);
    });
    for (std::size_t i = 0; i < ord.size(); ++i)
        for (std::size_t j = i + 1; j < ord.size() && r[ord[j]].x - r[ord[i]].x <= eps; ++j)
            if (!(r[ord[j]] == r[ord[i]]) && lungime(minus(r[ord[j]], r[ord[i]])) <= eps)
                r[ord[j]] = r[ord[i]];
    std::vector<Punct2> u;
    for (const Punct2& q : r)
        if (u.empty() || !(q == u.back())) u.push_back(q);
    while (u.size() > 1 && u.back() == u.front())
        u.pop_back();
    r = std::move(u);
}

} // namespace

namespace {

// The walk itself at one tolerance, within `munca` edge tests (`facuta`
// adds what it made).
std::optional<std::vector<Punct2>> plimba(const std::vector<Punct2>& p, std::size_t start,
                                          double intindere, double eps, std::size_t munca,
                                          std::size_t& facuta) {
    std::vector<Segment> seg;
    for (std::size_t i = 0; i < p.size(); ++i)
        seg.push_back({p[i], p[(i + 1) % p.size()]});
    Plimbare w(std::move(seg), eps);
    struct Socoteste {
        Plimbare& w;
        std::size_t& facuta;
        ~Socoteste() { facuta += w.munca; }
    } socoteste{w, facuta};
    const Punct2 v0 = p[start];
    // Nothing lies left of the start, nor below it on its own vertical.
    const std::optional<Iesire> prima =
        w.urmatoarea(v0, {v0.x, v0.y + intindere}, std::numeric_limits<std::size_t>::max());
    if (!prima) return std::nullopt;
    std::vector<Punct2> r{v0};
    // Where each exit was taken from, and when: an exit taken again from the
    // same point closes the boundary. The start's own exit need not come
    // round again: the walk may come back and leave along a segment lying
    // over the first one, and go round after it.
    std::unordered_map<std::size_t, std::vector<std::pair<Punct2, std::size_t>>> luate;
    const auto cheie = [&w](const Iesire& x) { return 2 * x.s + (x.spre == w.capat_b(x.s)); };
    luate[cheie(*prima)].push_back({v0, 0});
    Punct2 q = v0;
    Iesire e = *prima;
    for (;;) {
        if (w.munca > munca) return std::nullopt;
        const Punct2 inapoi = q;
        q = w.pana_la(q, e.spre, e.s);
        const std::optional<Iesire> n = w.urmatoarea(q, inapoi, e.s);
        if (!n) return std::nullopt;
        auto& de_aici = luate[cheie(*n)];
        const auto it = std::find_if(de_aici.begin(), de_aici.end(), [&](const auto& x) {
            return lungime(minus(q, x.first)) <= eps;
        });
        if (it != de_aici.end()) {
            r.erase(r.begin(), r.begin() + static_cast<std::ptrdiff_t>(it->second));
            // The outer boundary passes the start: a loop that does not went
            // round some face inside.
            if (std::none_of(r.begin(), r.end(),
                             [&](const Punct2& x) { return lungime(minus(x, v0)) <= eps; }))
                return std::nullopt;
            // Nor does one that goes round clockwise, the outside on its
            // left: a walk lost between segments within the tolerance of each
            // other, which took a face's inside way round.
            double a2 = 0;
            for (std::size_t i = 0, m = r.size(); i < m; ++i)
                a2 += cross(r[i], r[(i + 1) % m]);
            if (a2 < -1e-12 * intindere * intindere) return std::nullopt;
            break;
        }
        de_aici.push_back({q, r.size()});
        r.push_back(q);
        e = *n;
    }
    una_cate_una(r, eps);
    return r;
}

} // namespace

std::optional<std::vector<Punct2>> granita_exterioara(const std::vector<Punct2>& inel,
                                                      std::size_t munca, std::size_t* facuta) {
    if (facuta) *facuta = 0;
    std::vector<Punct2> p;
    for (const Punct2& q : inel) {
        if (!std::isfinite(q.x) || !std::isfinite(q.y)) return std::nullopt;
        if (p.empty() || !(q == p.back())) p.push_back(q);
    }
    while (p.size() > 1 && p.back() == p.front())
        p.pop_back();
    if (p.size() < 3) return std::nullopt;
    double x0 = INFINITY, y0 = INFINITY, x1 = -INFINITY, y1 = -INFINITY;
    std::size_t start = 0;
    for (std::size_t i = 0; i < p.size(); ++i) {
        x0 = std::min(x0, p[i].x);
        y0 = std::min(y0, p[i].y);
        x1 = std::max(x1, p[i].x);
        y1 = std::max(y1, p[i].y);
        if (p[i].x < p[start].x || (p[i].x == p[start].x && p[i].y < p[start].y)) start = i;
    }
    const double intindere = std::max(x1 - x0, y1 - y0);
    if (!(intindere > 0) || !std::isfinite(intindere)) return std::nullopt;
    // Points closer than this are one point: a billionth of the part, far
    // below anything a cutter tells apart, and never below the rounding of
    // the meetings where the part lies. A billionth of where it lies would
    // be a micrometre at 10^6 mm, and fold a part's fine steps away.
    const double departe = std::max({std::fabs(x0), std::fabs(y0), std::fabs(x1), std::fabs(y1)});
    const double fin =
        std::max(1e-9 * intindere, 64 * std::numeric_limits<double>::epsilon() * departe);
    std::size_t f = 0;
    std::optional<std::vector<Punct2>> r = plimba(p, start, intindere, fin, munca, f);
    // Far out, segments that lie within the fine tolerance of each other
    // over a long stretch (nearly on one line) can leave the walk going
    // round a face inside: the walk at a billionth of where the ring lies,
    // within what work is left.
    const double grosier = 1e-9 * std::max(intindere, departe);
    if (!r && grosier > fin && f <= munca) r = plimba(p, start, intindere, grosier, munca - f, f);
    if (facuta) *facuta = f;
    return r;
}

} // namespace nest_engine
