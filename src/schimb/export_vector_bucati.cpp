// A layer's path cut into pieces that XML readers take: whole islands of
// subpaths for the fill, slabs clipped from an island too large for one
// piece, and overlapping runs of a stroke.

#include "schimb/export_vector_intern.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <map>
#include <numeric>
#include <queue>

namespace export_vector::intern {

namespace {

// At most a sign, ten digits, a point and four decimals, and one separator.
constexpr size_t OCTETI_NUMAR = 17;

size_t marime_comanda(const Comanda& k) {
    return k.tip == 'C' ? 1 + 6 * OCTETI_NUMAR : k.tip == 'Z' ? 1 : 1 + 2 * OCTETI_NUMAR;
}

using Comenzi = std::vector<Comanda>;

struct Sub {
    size_t b = 0, e = 0; // commands [b, e)
    double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    size_t marime = 0;
};

std::vector<Sub> subcai(const Comenzi& c) {
    std::vector<Sub> r;
    for (size_t i = 0; i < c.size(); ++i) {
        if (c[i].tip == 'M' || r.empty()) {
            Sub s;
            s.b = i;
            s.x0 = s.x1 = c[i].v[0];
            s.y0 = s.y1 = c[i].v[1];
            r.push_back(s);
        }
        Sub& s = r.back();
        s.e = i + 1;
        s.marime += marime_comanda(c[i]);
        const int n = c[i].tip == 'C' ? 3 : c[i].tip == 'Z' ? 0 : 1;
        for (int k = 0; k < n; ++k) {
            const double x = c[i].v[2 * k], y = c[i].v[2 * k + 1];
            s.x0 = std::min(s.x0, x);
            s.x1 = std::max(s.x1, x);
            s.y0 = std::min(s.y0, y);
            s.y1 = std::max(s.y1, y);
        }
    }
    return r;
}

size_t radacina(std::vector<size_t>& p, size_t i) {
    while (p[i] != i)
        i = p[i] = p[p[i]];
    return i;
}

// The boxes still open in a sweep over x, on a tree over their y edges.
// Boxes open at once that meet in y meet (each began before the other
// ended), so they already share an island: a node keeps, of the boxes
// stored on it, only the latest to end and one of them to name the island,
// and may name the island of every open box below it, which a search then
// takes without going down. A search marks every node it passes whole with
// the island it makes; a box put in unmarks the nodes above the ones it is
// stored on, so each node is gone through once per mark it lost.
class ArboreY {
public:
    ArboreY(size_t n, std::vector<size_t>& p, size_t* lucru)
        : n_(n), p_(p), lucru_(lucru), noduri_(4 * std::max<size_t>(n, 1)) {}

    // The islands of the boxes open at `x` that meet [a, b], joined to `sub`;
    // then `sub` stored there, open until `x1`.
    void pune(size_t a, size_t b, double x, size_t sub, double x1) {
        x_ = x;
        sub_ = sub;
        a_ = a;
        b_ = b;
        cauta(1, 0, n_ - 1);
        x1_ = x1;
        insereaza(1, 0, n_ - 1);
    }

private:
    struct Nod {
        double sfarsit = -std::numeric_limits<double>::infinity();     // of its own boxes
        size_t al = SIZE_MAX;                                          // one of its own boxes
        double sfarsit_sub = -std::numeric_limits<double>::infinity(); // of all below
        size_t toti = SIZE_MAX; // the island of every open box below, when one
    };
    size_t n_;
    std::vector<size_t>& p_;
    size_t* lucru_;
    std::vector<Nod> noduri_;
    double x_ = 0, x1_ = 0;
    size_t sub_ = 0, a_ = 0, b_ = 0;

    void uneste(size_t i) { p_[radacina(p_, i)] = radacina(p_, sub_); }

    void cauta(size_t v, size_t l, size_t r) {
        if (lucru_) ++*lucru_;
        Nod& d = noduri_[v];
        if (r < a_ || b_ < l || d.sfarsit_sub < x_) return;
        // An open box of its own spans the node, and so meets every open box
        // below it.
        if (d.sfarsit >= x_) {
            uneste(d.al);
            if (a_ <= l && r <= b_) d.toti = sub_;
            return;
        }
        if (a_ <= l && r <= b_ && d.toti != SIZE_MAX) {
            uneste(d.toti);
            d.toti = sub_;
            return;
        }
        const size_t m = l + (r - l) / 2;
        cauta(2 * v, l, m);
        cauta(2 * v + 1, m + 1, r);
        if (a_ <= l && r <= b_) d.toti = sub_;
    }

    void insereaza(size_t v, size_t l, size_t r) {
        if (r < a_ || b_ < l) return;
        Nod& d = noduri_[v];
        d.sfarsit_sub = std::max(d.sfarsit_sub, x1_);
        if (a_ <= l && r <= b_) {
            d.al = sub_; // any of its own still open shares the island now
            d.sfarsit = std::max(d.sfarsit, x1_);
            d.toti = sub_;
            return;
        }
        // A node above one the box is stored on may now hold another island.
        if (d.toti != SIZE_MAX && radacina(p_, d.toti) != radacina(p_, sub_)) d.toti = SIZE_MAX;
        const size_t m = l + (r - l) / 2;
        insereaza(2 * v, l, m);
        insereaza(2 * v + 1, m + 1, r);
    }
};

// Subpaths whose boxes meet (touching counts), directly or through others,
// in one island each; islands in the order of their first subpath, subpaths
// in their own order. `lucru`, when given, counts the tree's nodes visited.
std::vector<std::vector<size_t>> insule(const std::vector<Sub>& s, size_t* lucru = nullptr) {
    std::vector<size_t> ord, p(s.size());
    std::iota(p.begin(), p.end(), size_t{0});
    for (size_t i = 0; i < s.size(); ++i)
        // A box that is not a number joins nothing.
        if (std::isfinite(s[i].x0) && std::isfinite(s[i].x1) && std::isfinite(s[i].y0) &&
            std::isfinite(s[i].y1))
            ord.push_back(i);
    std::stable_sort(ord.begin(), ord.end(), [&](size_t a, size_t b) { return s[a].x0 < s[b].x0; });
    std::vector<double> ys;
    ys.reserve(2 * ord.size());
    for (const size_t i : ord) {
        ys.push_back(s[i].y0);
        ys.push_back(s[i].y1);
    }
    std::sort(ys.begin(), ys.end());
    ys.erase(std::unique(ys.begin(), ys.end()), ys.end());
    const auto loc_y = [&](double y) {
        return static_cast<size_t>(std::lower_bound(ys.begin(), ys.end(), y) - ys.begin());
    };
    ArboreY t(ys.size(), p, lucru);
    for (const size_t i : ord)
        t.pune(loc_y(s[i].y0), loc_y(s[i].y1), s[i].x0, i, s[i].x1);
    std::vector<std::vector<size_t>> r;
    std::vector<size_t> loc(s.size(), SIZE_MAX);
    for (size_t i = 0; i < s.size(); ++i) {
        const size_t k = radacina(p, i);
        if (loc[k] == SIZE_MAX) {
            loc[k] = r.size();
            r.emplace_back();
        }
        r[loc[k]].push_back(i);
    }
    return r;
}

Punct2 capat(const Comanda& k) {
    return k.tip == 'C' ? Punct2{k.v[4], k.v[5]} : Punct2{k.v[0], k.v[1]};
}

double coord(Punct2 p, int axa) {
    return axa == 0 ? p.x : p.y;
}

// The parameters in (0, 1) where the cubic with coordinates q0..q3 along
// one axis takes the value v, in order: bisection on each stretch between
// the turning points of the coordinate.
std::vector<double> radacini(double q0, double q1, double q2, double q3, double v) {
    const auto f = [&](double t) {
        const double u = 1 - t;
        return u * u * u * q0 + 3 * u * u * t * q1 + 3 * u * t * t * q2 + t * t * t * q3 - v;
    };
    // The derivative over 3: a t^2 + b t + c.
    const double A = -q0 + 3 * q1 - 3 * q2 + q3, B = 2 * (q0 - 2 * q1 + q2), C = q1 - q0;
    std::vector<double> capete{0.0};
    if (std::abs(A) > 1e-300) {
        const double D = B * B - 4 * A * C;
        if (D >= 0) {
            const double r = std::sqrt(D);
            for (const double t : {(-B - r) / (2 * A), (-B + r) / (2 * A)})
                if (t > 0 && t < 1) capete.push_back(t);
        }
    } else if (std::abs(B) > 1e-300) {
        const double t = -C / B;
        if (t > 0 && t < 1) capete.push_back(t);
    }
    capete.push_back(1.0);
    std::sort(capete.begin(), capete.end());
    std::vector<double> r;
    for (size_t i = 0; i + 1 < capete.size(); ++i) {
        double lo = capete[i], hi = capete[i + 1];
        double flo = f(lo), fhi = f(hi);
        if (flo == 0 || fhi == 0 || (flo < 0) == (fhi < 0)) continue;
        for (int k = 0; k < 80 && hi - lo > 1e-15; ++k) {
            const double mid = (lo + hi) / 2, fm = f(mid);
            if ((fm < 0) == (flo < 0)) {
                lo = mid;
                flo = fm;
            } else {
                hi = mid;
            }
        }
        r.push_back((lo + hi) / 2);
    }
    return r;
}

// The cubic p[0..3] cut at parameter t: the first piece into `a`, the rest
// into p.
void imparte_bezier(std::array<Punct2, 4>& p, double t, std::array<Punct2, 4>& a) {
    const auto l = [t](Punct2 x, Punct2 y) {
        return Punct2{x.x + t * (y.x - x.x), x.y + t * (y.y - x.y)};
    };
    const Punct2 p01 = l(p[0], p[1]), p12 = l(p[1], p[2]), p23 = l(p[2], p[3]);
    const Punct2 p012 = l(p01, p12), p123 = l(p12, p23);
    const Punct2 m = l(p012, p123);
    a = {p[0], p01, p012, m};
    p = {m, p123, p23, p[3]};
}

// The ring of every subpath (closed, as a fill closes it) kept on one side
// of the line x = v (axa 0) or y = v (axa 1): Sutherland and Hodgman's
// clipping, which keeps every winding number on that side. A curve that
// crosses the line is cut where it meets it; its pieces on the kept side
// stay curves and those beyond become the stretch of the line between their
// ends.
Comenzi decupeaza(const Comenzi& c, int axa, double v, bool peste) {
    const auto in = [&](Punct2 p) { return peste ? coord(p, axa) >= v : coord(p, axa) <= v; };
    Comenzi o;
    o.reserve(c.size() / 2 + 8);
    size_t inceput = 0; // where the ring being built starts in o
    bool gol = true;
    const auto pune = [&](char tip, Punct2 p) {
        if (gol) {
            o.push_back({'M', {p.x, p.y}});
            gol = false;
            return;
        }
        o.push_back({tip, {p.x, p.y}});
    };
    const auto taie = [&](Punct2 s, Punct2 e) {
        const double t = (v - coord(s, axa)) / (coord(e, axa) - coord(s, axa));
        Punct2 q{s.x + t * (e.x - s.x), s.y + t * (e.y - s.y)};
        (axa == 0 ? q.x : q.y) = v;
        return q;
    };
    const auto linie = [&](Punct2 s, Punct2 e) {
        const bool a = in(s), b = in(e);
        if (a && b) {
            pune('L', e);
        } else if (a) {
            pune('L', taie(s, e));
        } else if (b) {
            pune('L', taie(s, e));
            pune('L', e);
        }
    };
    const auto inchide = [&] {
        if (!gol && o.size() - inceput >= 3) {
            o.push_back({'Z'});
        } else {
            o.resize(inceput);
        }
        inceput = o.size();
        gol = true;
    };
    Punct2 start{}, pen{};
    bool are = false;
    const auto termina = [&] {
        if (!are) return;
        if (pen.x != start.x || pen.y != start.y) linie(pen, start);
        inchide();
        are = false;
    };
    for (const Comanda& k : c) {
        if (k.tip == 'M') {
            termina();
            start = pen = {k.v[0], k.v[1]};
            are = true;
            if (in(start)) pune('M', start);
            continue;
        }
        if (k.tip == 'Z') {
            termina();
            continue;
        }
        const Punct2 e = capat(k);
        if (k.tip == 'L') {
            linie(pen, e);
        } else {
            std::array<Punct2, 4> p = {pen, Punct2{k.v[0], k.v[1]}, Punct2{k.v[2], k.v[3]}, e};
            std::vector<double> t;
            const int inauntru = static_cast<int>(std::count_if(p.begin(), p.end(), in));
            if (inauntru != 0 && inauntru != 4)
                t = radacini(coord(p[0], axa), coord(p[1], axa), coord(p[2], axa), coord(p[3], axa),
                             v);
            // Each cut at the rest of the curve's own parameter.
            double facut = 0;
            for (size_t i = 0; i <= t.size(); ++i) {
                std::array<Punct2, 4> b = p;
                if (i < t.size()) {
                    imparte_bezier(p, (t[i] - facut) / (1 - facut), b);
                    facut = t[i];
                    (axa == 0 ? b[3].x : b[3].y) = v;
                    (axa == 0 ? p[0].x : p[0].y) = v;
                }
                // Between two cuts the curve stays on one side: its middle says which.
                const double x = 0.125 * (b[0].x + 3 * b[1].x + 3 * b[2].x + b[3].x);
                const double y = 0.125 * (b[0].y + 3 * b[1].y + 3 * b[2].y + b[3].y);
                if (!in(Punct2{x, y})) {
                    linie(b[0], b[3]);
                    continue;
                }
                if (gol) pune('M', b[0]);
                o.push_back({'C', {b[1].x, b[1].y, b[2].x, b[2].y, b[3].x, b[3].y}});
            }
        }
        pen = e;
    }
    termina();
    return o;
}

// Rings clipped at the line x = v or y = v joined up again along it. The
// clipping joins each ring's pieces along the line, and where two joins
// overlap (rings over rings, a ring that goes round twice), the coverage
// of an antialiased even-odd fill adds up on the line's pixels and draws a
// dark hairline there. No join along the line changes the parity anywhere
// off it, so the pieces' ends are taken in their order along the line and
// joined two by two, joins that never overlap.
Comenzi pe_linie_fara_suprapuneri(const Comenzi& c, int axa, double v) {
    struct Lant {
        Punct2 start;
        Comenzi muchii; // 'L' and 'C' from start on
    };
    std::vector<Lant> lanturi;
    Comenzi o;
    const auto pe = [&](Punct2 p) { return coord(p, axa) == v; };
    for (size_t i = 0; i < c.size();) {
        // One ring: 'M', its edges, 'Z'.
        size_t j = i + 1;
        while (j < c.size() && c[j].tip != 'Z' && c[j].tip != 'M')
            ++j;
        const Punct2 p0{c[i].v[0], c[i].v[1]};
        std::vector<Punct2> varf{p0};
        for (size_t k = i + 1; k < j; ++k)
            varf.push_back(capat(c[k]));
        // The closing edge, drawn by 'Z', as an edge of its own.
        Comenzi muchii(c.begin() + static_cast<std::ptrdiff_t>(i) + 1,
                       c.begin() + static_cast<std::ptrdiff_t>(j));
        muchii.push_back({'L', {p0.x, p0.y}});
        varf.push_back(p0);
        const auto pe_muchie = [&](size_t k) {
            return muchii[k].tip == 'L' && pe(varf[k]) && pe(varf[k + 1]);
        };
        size_t prima = muchii.size();
        for (size_t k = 0; k < muchii.size(); ++k)
            if (pe_muchie(k)) {
                prima = k;
                break;
            }
        if (prima == muchii.size()) {
            o.insert(o.end(), c.begin() + static_cast<std::ptrdiff_t>(i),
                     c.begin() + static_cast<std::ptrdiff_t>(std::min(j + 1, c.size())));
            if (j >= c.size() || c[j].tip != 'Z') o.push_back({'Z'});
        } else {
            // The chains between the edges on the line, from the first of those on.
            const size_t n = muchii.size();
            Lant cur;
            bool deschis = false;
            for (size_t s = 1; s <= n; ++s) {
                const size_t k = (prima + s) % n;
                if (pe_muchie(k)) {
                    if (deschis && !cur.muchii.empty()) lanturi.push_back(std::move(cur));
                    cur = Lant();
                    deschis = false;
                    continue;
                }
                if (!deschis) {
                    cur.start = varf[k];
                    deschis = true;
                }
                cur.muchii.push_back(muchii[k]);
            }
            if (deschis && !cur.muchii.empty()) lanturi.push_back(std::move(cur));
        }
        i = j < c.size() && c[j].tip == 'Z' ? j + 1 : j;
    }
    // Each chain's two ends, in their order along the line, paired in turn.
    struct Capat {
        double loc;
        size_t lant;
        bool sfarsit;
    };
    std::vector<Capat> capete;
    const int alta = 1 - axa;
    for (size_t k = 0; k < lanturi.size(); ++k) {
        capete.push_back({coord(lanturi[k].start, alta), k, false});
        capete.push_back({coord(capat(lanturi[k].muchii.back()), alta), k, true});
    }
    std::vector<size_t> ord(capete.size());
    std::iota(ord.begin(), ord.end(), size_t{0});
    std::stable_sort(ord.begin(), ord.end(),
                     [&](size_t a, size_t b) { return capete[a].loc < capete[b].loc; });
    std::vector<size_t> pereche(capete.size());
    for (size_t k = 0; k + 1 < ord.size(); k += 2) {
        pereche[ord[k]] = ord[k + 1];
        pereche[ord[k + 1]] = ord[k];
    }
    // End e of chain k is capete[2k + e]; loops follow chain, join, chain.
    std::vector<char> folosit(lanturi.size(), 0);
    for (size_t k0 = 0; k0 < lanturi.size(); ++k0) {
        if (folosit[k0]) continue;
        size_t k = k0;
        bool inainte = true;
        bool primul = true;
        while (!folosit[k]) {
            folosit[k] = 1;
            const Lant& l = lanturi[k];
            if (inainte) {
                if (primul)
                    o.push_back({'M', {l.start.x, l.start.y}});
                else
                    o.push_back({'L', {l.start.x, l.start.y}});
                o.insert(o.end(), l.muchii.begin(), l.muchii.end());
            } else {
                const Punct2 e = capat(l.muchii.back());
                o.push_back({primul ? 'M' : 'L', {e.x, e.y}});
                for (size_t m = l.muchii.size(); m-- > 0;) {
                    const Punct2 p = m == 0 ? l.start : capat(l.muchii[m - 1]);
                    const Comanda& x = l.muchii[m];
                    if (x.tip == 'C')
                        o.push_back({'C', {x.v[2], x.v[3], x.v[0], x.v[1], p.x, p.y}});
                    else
                        o.push_back({'L', {p.x, p.y}});
                }
            }
            primul = false;
            const size_t iesire = 2 * k + (inainte ? 1 : 0);
            const size_t urm = pereche[iesire];
            k = urm / 2;
            inainte = urm % 2 == 0;
        }
        o.push_back({'Z'});
    }
    return o;
}

size_t marime(const Comenzi& c) {
    size_t n = 0;
    for (const Comanda& k : c)
        n += marime_comanda(k);
    return n;
}

// The fill of `c` in slabs of at most `max` bytes each, cut across the
// longer side of what it holds where half its points lie on either side;
// where that cuts nothing off (half the points on one line, as in a
// serpentine between two edges), across the middle of that side, then
// across the other side the same two ways. A slab that none of these makes
// smaller keeps what it has.
void felii(Comenzi&& c, size_t max, std::vector<Comenzi>& out, int adancime = 0) {
    if (c.empty()) return;
    const size_t n = marime(c);
    if (n <= max || adancime >= 60) {
        out.push_back(std::move(c));
        return;
    }
    std::array<std::vector<double>, 2> q;
    q[0].reserve(c.size());
    q[1].reserve(c.size());
    for (const Comanda& k : c)
        if (k.tip != 'Z') {
            const Punct2 p = capat(k);
            q[0].push_back(p.x);
            q[1].push_back(p.y);
        }
    std::array<std::pair<double, double>, 2> capete;
    for (int a = 0; a < 2; ++a) {
        const auto [lo, hi] = std::minmax_element(q[a].begin(), q[a].end());
        capete[a] = {*lo, *hi};
    }
    const int lunga =
        capete[0].second - capete[0].first >= capete[1].second - capete[1].first ? 0 : 1;
    for (const int axa : {lunga, 1 - lunga})
        for (const bool mediana : {true, false}) {
            const auto [lo, hi] = capete[axa];
            double m = lo + (hi - lo) / 2;
            if (mediana) {
                std::vector<double>& v = q[axa];
                const auto mij = v.begin() + static_cast<std::ptrdiff_t>(v.size() / 2);
                std::nth_element(v.begin(), mij, v.end());
                m = *mij;
            }
            // A line at the edge of what it holds keeps it all on one side.
            if (!(m > lo && m < hi)) continue;
            Comenzi jos = pe_linie_fara_suprapuneri(decupeaza(c, axa, m, false), axa, m);
            Comenzi sus = pe_linie_fara_suprapuneri(decupeaza(c, axa, m, true), axa, m);
            if (10 * std::max(marime(jos), marime(sus)) > 9 * n) continue;
            c = Comenzi();
            felii(std::move(jos), max, out, adancime + 1);
            felii(std::move(sus), max, out, adancime + 1);
            return;
        }
    out.push_back(std::move(c));
}

// Whole subpaths packed in order, none past `max` when it fits alone.
class Pachete {
public:
    Pachete(const Comenzi& c, size_t max, std::vector<Comenzi>& out)
        : c_(c), max_(max), out_(out) {}
    void pune(const Sub& s) {
        if (!cur_.empty() && marime_ + s.marime > max_) gata();
        cur_.insert(cur_.end(), c_.begin() + static_cast<std::ptrdiff_t>(s.b),
                    c_.begin() + static_cast<std::ptrdiff_t>(s.e));
        marime_ += s.marime;
    }
    void gata() {
        if (!cur_.empty()) out_.push_back(std::move(cur_));
        cur_ = Comenzi();
        marime_ = 0;
    }

private:
    const Comenzi& c_;
    size_t max_;
    std::vector<Comenzi>& out_;
    Comenzi cur_;
    size_t marime_ = 0;
};

// A stroke too long for one piece as open runs, each starting with the
// segment the one before ends with, so that every join is drawn whole and
// no butt end shows; a closed one draws its closing segment and its first
// one again.
void runde(const Comenzi& c, const Sub& s, size_t max, std::vector<Comenzi>& out) {
    Comenzi seg(c.begin() + static_cast<std::ptrdiff_t>(s.b) + 1,
                c.begin() + static_cast<std::ptrdiff_t>(s.e));
    const Punct2 p0{c[s.b].v[0], c[s.b].v[1]};
    if (!seg.empty() && seg.back().tip == 'Z') {
        seg.pop_back();
        if (!seg.empty()) {
            const Punct2 e = capat(seg.back());
            if (e.x != p0.x || e.y != p0.y) seg.push_back({'L', {p0.x, p0.y}});
            seg.push_back(seg.front());
        }
    }
    Punct2 pen = p0;
    size_t i = 0;
    while (i < seg.size()) {
        Comenzi r{{'M', {pen.x, pen.y}}};
        size_t n = marime_comanda(r[0]);
        size_t j = i;
        while (j < seg.size() && (j == i || j == i + 1 || n + marime_comanda(seg[j]) <= max)) {
            n += marime_comanda(seg[j]);
            r.push_back(seg[j++]);
        }
        out.push_back(std::move(r));
        if (j >= seg.size()) break;
        // The next run starts on the last segment of this one.
        i = j - 1;
        pen = i == 0 ? p0 : capat(seg[i - 1]);
    }
}

} // namespace

std::vector<std::vector<size_t>> insule(const std::vector<Comanda>& c, size_t* lucru) {
    if (lucru) *lucru = 0;
    return insule(subcai(c), lucru);
}

size_t marime_maxima(const std::vector<Comanda>& c) {
    return marime(c);
}

std::vector<std::vector<Comanda>> bucati_umplere(const std::vector<Comanda>& c, size_t max) {
    std::vector<Comenzi> out;
    const std::vector<Sub> s = subcai(c);
    Pachete p(c, max, out);
    for (const std::vector<size_t>& ins : insule(s)) {
        size_t m = 0;
        for (const size_t i : ins)
            m += s[i].marime;
        if (m <= max) {
            for (const size_t i : ins)
                p.pune(s[i]);
            continue;
        }
        p.gata();
        Comenzi toate;
        for (const size_t i : ins)
            toate.insert(toate.end(), c.begin() + static_cast<std::ptrdiff_t>(s[i].b),
                         c.begin() + static_cast<std::ptrdiff_t>(s[i].e));
        felii(std::move(toate), max, out);
    }
    p.gata();
    return out;
}

std::vector<std::vector<Comanda>> bucati_contur(const std::vector<Comanda>& c, size_t max) {
    std::vector<Comenzi> out;
    Pachete p(c, max, out);
    for (const Sub& s : subcai(c)) {
        if (s.marime <= max) {
            p.pune(s);
            continue;
        }
        p.gata();
        runde(c, s, max, out);
    }
    p.gata();
    return out;
}

} // namespace export_vector::intern

namespace export_vector::intern {

std::vector<Comanda> decupeaza_latura(const std::vector<Comanda>& c, int axa, double v,
                                      bool peste) {
    return decupeaza(c, axa, v, peste);
}

} // namespace export_vector::intern
