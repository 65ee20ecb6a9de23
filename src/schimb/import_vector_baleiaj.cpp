// The sweep behind the holder search: the rings' vertices from left to
// right, the edges under the sweep line kept in their order from bottom to
// top. The order holds only while no two edges meet, so each pair that
// becomes neighbours is tested (every first meeting shows between
// neighbours), and exact orientation tests keep the order true to the bit.
// With a second sweep, bottom to top over the steep edges, and the vertices'
// neighbours in their order, it finds every ring whose lowest leftmost
// vertex lies within 2·tol of another ring's outline.

#include "schimb/import_vector_inele.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <memory_resource>
#include <set>

namespace import_vector {

namespace {

using geometrie::Puncte;

constexpr size_t NIMIC = SIZE_MAX;

// The sign of a sum of doubles, exactly: an expansion of non-overlapping
// parts in rising order, its largest part gives the sign.
int semn_suma(const double* t, int n) {
    std::array<double, 16> e{};
    int m = 0;
    for (int i = 0; i < n; ++i) {
        double q = t[i];
        int k = 0;
        for (int j = 0; j < m; ++j) {
            const double s = q + e[j];
            const double bv = s - q;
            const double av = s - bv;
            const double h = (q - av) + (e[j] - bv);
            q = s;
            if (h != 0) e[k++] = h;
        }
        if (q != 0) e[k++] = q;
        m = k;
    }
    return m == 0 ? 0 : (e[m - 1] > 0 ? 1 : -1);
}

// a·b as a pair whose sum is exact.
void produs(double a, double b, double* t) {
    t[0] = a * b;
    t[1] = std::fma(a, b, -t[0]);
}

// The sign of (a − c) × (b − c) from the six products of coordinates it
// sums, exactly.
[[gnu::noinline]] int orientare_exacta(Punct2 a, Punct2 b, Punct2 c) {
    // ax·by − ax·cy − cx·by − ay·bx + ay·cx + cy·bx
    double t[12];
    produs(a.x, b.y, t);
    produs(-a.x, c.y, t + 2);
    produs(-c.x, b.y, t + 4);
    produs(-a.y, b.x, t + 6);
    produs(a.y, c.x, t + 8);
    produs(c.y, b.x, t + 10);
    return semn_suma(t, 12);
}

// `_orientare`: the rounded determinant decides when it is clear of its
// error bound.
inline int orientare(Punct2 a, Punct2 b, Punct2 c) {
    const double st = (a.x - c.x) * (b.y - c.y);
    const double dr = (a.y - c.y) * (b.x - c.x);
    const double det = st - dr;
    const double marja = 3.3306690738754716e-16 * (std::fabs(st) + std::fabs(dr));
    if (det > marja) return 1;
    if (-det > marja) return -1;
    if ((a.x == c.x || b.y == c.y) && (a.y == c.y || b.x == c.x)) return 0;
    return orientare_exacta(a, b, c);
}

bool inainte(Punct2 a, Punct2 b) {
    return a.x < b.x || (a.x == b.x && a.y < b.y);
}

// c on the segment ab, c already on its line.
bool intre(Punct2 a, Punct2 b, Punct2 c) {
    return std::min(a.x, b.x) <= c.x && c.x <= std::max(a.x, b.x) && std::min(a.y, b.y) <= c.y &&
           c.y <= std::max(a.y, b.y);
}

bool se_intersecteaza(Punct2 a, Punct2 b, Punct2 c, Punct2 d) {
    const int o1 = orientare(a, b, c), o2 = orientare(a, b, d);
    const int o3 = orientare(c, d, a), o4 = orientare(c, d, b);
    if (o1 * o2 < 0 && o3 * o4 < 0) return true;
    return (o1 == 0 && intre(a, b, c)) || (o2 == 0 && intre(a, b, d)) ||
           (o3 == 0 && intre(c, d, a)) || (o4 == 0 && intre(c, d, b));
}

// The rings as one list of vertices, ring after ring; edge v runs from
// vertex v to the next one of its ring.
struct Retea {
    std::vector<Punct2> p;
    std::vector<uint32_t> inel;  // vertex -> ring
    std::vector<uint32_t> start; // ring -> its first vertex; one more at the end

    uint32_t urm(uint32_t v) const { return v + 1 == start[inel[v] + 1] ? start[inel[v]] : v + 1; }
    uint32_t prec(uint32_t v) const { return v == start[inel[v]] ? start[inel[v] + 1] - 1 : v - 1; }
};

struct Eveniment {
    Punct2 p;
    uint32_t v;
    // The upright edge v is the lower end of (NIMIC32: none); the ring's
    // first vertex is marked in the highest bit.
    uint32_t sus;
};

// By x then y: first into buckets of x, which keep the order of x, then
// each bucket on its own, in the cache.
void sorteaza(std::vector<Eveniment>& ev) {
    const size_t n = ev.size();
    if (n < 4096) {
        std::sort(ev.begin(), ev.end(),
                  [](const Eveniment& a, const Eveniment& b) { return inainte(a.p, b.p); });
        return;
    }
    double lo = ev[0].p.x, hi = lo;
    for (const Eveniment& e : ev) {
        lo = std::min(lo, e.p.x);
        hi = std::max(hi, e.p.x);
    }
    const size_t galeti = n / 4;
    const double scara = hi > lo ? static_cast<double>(galeti) / (hi - lo) : 0;
    const auto galeata = [&](double x) {
        return std::min(static_cast<size_t>((x - lo) * scara), galeti - 1);
    };
    std::vector<uint32_t> inceput(galeti + 1, 0);
    for (const Eveniment& e : ev)
        ++inceput[galeata(e.p.x) + 1];
    for (size_t g = 0; g < galeti; ++g)
        inceput[g + 1] += inceput[g];
    std::vector<Eveniment> r(n);
    {
        std::vector<uint32_t> loc(inceput.begin(), inceput.end() - 1);
        for (const Eveniment& e : ev)
            r[loc[galeata(e.p.x)]++] = e;
    }
    for (size_t g = 0; g < galeti; ++g)
        if (inceput[g + 1] - inceput[g] > 1)
            std::sort(r.begin() + inceput[g], r.begin() + inceput[g + 1],
                      [](const Eveniment& a, const Eveniment& b) { return inainte(a.p, b.p); });
    ev = std::move(r);
}

constexpr uint32_t NIMIC32 = UINT32_MAX >> 1;
constexpr uint32_t PRIMUL = ~NIMIC32;

class Baleiere {
public:
    // `toate`: every edge goes under the sweep line, meetings end the sweep
    // and the first edge above each ring is looked for; otherwise only the
    // steep edges go, for the distances alone. `p`: the vertices in the
    // sweep's frame. `minim`: each ring's lowest leftmost vertex, in the
    // first sweep's frame, whose distances are measured. `verticale`: every
    // steep edge is upright, and the first sweep measures the distances to
    // them too.
    Baleiere(const Retea& r, const std::vector<Punct2>& p, const std::vector<uint32_t>& minim,
             bool toate, bool verticale, double prag, Baleiaj& b, int64_t* pasi)
        : r_(r), p_(p), minim_(minim), toate_(toate), verticale_(verticale), prag_(prag), b_(b),
          pasi_(pasi), ordine_(Ordine{this}, &noduri_) {
        const auto n = static_cast<uint32_t>(p_.size());
        ev_.reserve(n);
        for (uint32_t v = 0; v < n; ++v) {
            const uint32_t in = r_.prec(v);
            const bool primul = minim_[r_.inel[v]] == v;
            if (!intra(v) && !intra(in) && !primul) continue;
            uint32_t sus = NIMIC32;
            for (const uint32_t e : {in, v})
                if (p_[e].x == p_[r_.urm(e)].x && stanga(e) == v) sus = e;
            ev_.push_back({p_[v], v, sus | (primul ? PRIMUL : 0)});
        }
        poz_.resize(n);
        if (toate_) antiorar_.assign(minim_.size(), 0);
    }

    // False when two outlines meet.
    bool ruleaza() {
        sorteaza(ev_);
        if (toate_) {
            for (size_t i = 1; i < ev_.size(); ++i)
                if (ev_[i].p == ev_[i - 1].p) return false;
            vecini_varfuri();
        }
        for (const Eveniment& e : ev_)
            if (!pas(e.v, e.p)) return false;
        return true;
    }

private:
    // An edge under the sweep line. Its node keeps its ends, so that a
    // search reads the tree alone, and an edge that takes another's place
    // in the order takes its node.
    struct Nod {
        mutable Punct2 a, b; // left and right end
        mutable uint32_t e;
    };
    struct Ordine {
        const Baleiere* b;
        using is_transparent = void;
        bool operator()(const Nod& x, const Nod& y) const { return b->sub(x, y); }
        bool operator()(const Nod& x, Punct2 q) const {
            return b->orientare_(x, q) > 0; // q above x
        }
        bool operator()(Punct2 q, const Nod& x) const { return b->orientare_(x, q) < 0; }
    };
    using Stare = std::pmr::set<Nod, Ordine>;

    // Edge e's left vertex: e or the next one.
    uint32_t stanga(uint32_t e) const {
        const uint32_t u = r_.urm(e);
        return inainte(p_[e], p_[u]) ? e : u;
    }
    Nod nod(uint32_t e) const {
        const uint32_t u = r_.urm(e);
        return inainte(p_[e], p_[u]) ? Nod{p_[e], p_[u], e} : Nod{p_[u], p_[e], e};
    }
    // Goes under the sweep line; steep in the caller's frame is flat in this one.
    bool intra(uint32_t e) const {
        const Punct2 a = p_[e], b = p_[r_.urm(e)];
        return toate_ || std::fabs(b.x - a.x) > std::fabs(b.y - a.y);
    }

    void numara(int64_t k = 1) const {
        if (pasi_) *pasi_ += k;
    }

    int orientare_(const Nod& x, Punct2 q) const {
        numara();
        return orientare(x.a, x.b, q);
    }

    // Edge x below edge y where both cross the sweep line. The later of the
    // two to come is placed against the other's line by its left end, or by
    // its right end when both start at one vertex.
    bool sub(const Nod& x, const Nod& y) const {
        if (x.e == y.e) return false;
        int o = 0;
        if (x.a == y.a) {
            o = orientare_(y, x.b);
            if (o != 0) return o < 0;
        } else if (inainte(y.a, x.a)) {
            o = orientare_(y, x.a);
            if (o == 0) o = orientare_(y, x.b);
            if (o != 0) return o < 0;
        } else {
            o = orientare_(x, y.a);
            if (o == 0) o = orientare_(x, y.b);
            if (o != 0) return o > 0;
        }
        return x.e < y.e; // they meet: the caller ends the sweep
    }

    // Edges x and y meet nowhere but at the vertex two neighbours of one
    // ring share, and there without running back along each other.
    bool separate(const Nod& x, const Nod& y) const {
        numara();
        if (std::max(x.a.x, y.a.x) > std::min(x.b.x, y.b.x) ||
            std::max(std::min(x.a.y, x.b.y), std::min(y.a.y, y.b.y)) >
                std::min(std::max(x.a.y, x.b.y), std::max(y.a.y, y.b.y)))
            return true; // boxes apart
        if (r_.inel[x.e] == r_.inel[y.e]) {
            uint32_t a = x.e, b = y.e;
            if (r_.urm(b) == a) std::swap(a, b);
            if (r_.urm(a) == b) {
                // a runs into b's first vertex w: back along itself when
                // both ends lie on one side of w, on one line.
                const Punct2 u = p_[a], w = p_[b], z = p_[r_.urm(b)];
                const bool inapoi = orientare(u, w, z) == 0 &&
                                    (u.x - w.x) * (z.x - w.x) + (u.y - w.y) * (z.y - w.y) > 0;
                return !inapoi;
            }
        }
        return !se_intersecteaza(x.a, x.b, y.a, y.b);
    }

    // How far q is from an edge along the sweep line.
    static double distanta(const Nod& x, Punct2 q) {
        if (x.a.x == x.b.x) return 0;
        return std::fabs(x.a.y + (q.x - x.a.x) * (x.b.y - x.a.y) / (x.b.x - x.a.x) - q.y);
    }

    // A ring's first vertex q is near another ring when an edge of one lies
    // within the threshold along the line, past any edges of q's own ring
    // (the second sweep has them).
    template <class It> bool aproape(It it, It capat, Punct2 q, uint32_t inel) const {
        for (int k = 0; k < 8; ++k, ++it) {
            if (it == capat) return false;
            numara();
            if (distanta(*it, q) > prag_) return false;
            if (r_.inel[it->e] != inel) return true;
        }
        return true; // a crowd of its own edges: counted near, to be sure
    }

    // Vertex v, at q, comes: the edges it ends leave the order, those it
    // starts enter it. One edge in and one out take the same place, and two
    // that end leave a gap there, so only a vertex that starts both, or
    // that is looked at alone, looks for its place.
    bool pas(uint32_t v, Punct2 q) {
        const uint32_t in = r_.prec(v); // the edge into v; v's own edge leaves it
        const uint32_t inel = r_.inel[v];
        uint32_t pleaca[2], vin[2];
        int np = 0, nv = 0;
        if (intra(in)) (inainte(p_[in], q) ? pleaca[np++] : vin[nv++]) = in;
        if (intra(v)) (inainte(p_[r_.urm(v)], q) ? pleaca[np++] : vin[nv++]) = v;
        if (np == 1 && nv == 1) {
            const auto it = poz_[pleaca[0]];
            const Nod x = nod(vin[0]);
            it->a = x.a;
            it->b = x.b;
            it->e = vin[0];
            poz_[vin[0]] = it;
            const auto sus = std::next(it);
            if (toate_) {
                if (sus != ordine_.end() && !separate(*it, *sus)) return false;
                if (it != ordine_.begin() && !separate(*std::prev(it), *it)) return false;
            } else if (minim_[inel] == v &&
                       (aproape(sus, ordine_.end(), q, inel) ||
                        aproape(std::make_reverse_iterator(it), ordine_.rend(), q, inel))) {
                b_.aproape[inel] = 1;
            }
            return true;
        }
        auto loc = ordine_.end(); // the first edge above q
        for (int k = 0; k < np; ++k) {
            const auto it = poz_[pleaca[k]];
            loc = std::next(it);
            const bool are_jos = it != ordine_.begin();
            const auto jos = are_jos ? std::prev(it) : ordine_.end();
            ordine_.erase(it);
            if (toate_ && are_jos && loc != ordine_.end() && !separate(*jos, *loc)) return false;
        }
        if (np == 0) {
            loc = ordine_.lower_bound(q);
            if (toate_ && loc != ordine_.end() && orientare_(*loc, q) == 0) return false;
        }
        if (minim_[inel] == v) {
            if (aproape(loc, ordine_.end(), q, inel) ||
                aproape(std::make_reverse_iterator(loc), ordine_.rend(), q, inel))
                b_.aproape[inel] = 1;
            if (toate_) primul(v, q, loc);
        }
        // The upper one first, just below the first edge above q, then the
        // lower one just below it.
        if (nv == 2 && sub(nod(vin[0]), nod(vin[1]))) std::swap(vin[0], vin[1]);
        for (int k = 0; k < nv; ++k) {
            const auto it = ordine_.insert(loc, nod(vin[k]));
            if (it->e != vin[k]) return false;
            poz_[vin[k]] = it;
            loc = it;
        }
        if (toate_)
            for (int k = 0; k < nv; ++k) {
                const auto it = poz_[vin[k]];
                if (std::next(it) != ordine_.end() && !separate(*it, *std::next(it))) return false;
                if (it != ordine_.begin() && !separate(*std::prev(it), *it)) return false;
            }
        return true;
    }

    // A ring's first vertex, with `sus` the first edge above it: which ring
    // that edge's is, and whether the vertex is inside it.
    void primul(uint32_t v, Punct2 q, Stare::iterator sus) {
        const uint32_t inel = r_.inel[v];
        b_.ordine.push_back(inel);
        antiorar_[inel] = orientare(p_[r_.prec(v)], q, p_[r_.urm(v)]) > 0;
        if (sus == ordine_.end()) return;
        const uint32_t f = sus->e;
        const uint32_t t = r_.inel[f];
        b_.deasupra[inel] = t;
        // Inside t when t's inside lies below f: f runs leftward round a
        // counter-clockwise ring, rightward round the other.
        b_.inauntru[inel] = antiorar_[t] == (stanga(f) != f);
    }

    // Each ring's first vertex near a vertex of another ring, found among
    // the vertices sorted by x then y: those of its x by y, then those of
    // x near it; and, when every steep edge is upright, near such an edge
    // of another ring.
    void vecini_varfuri() {
        const size_t n = ev_.size();
        // The upright edges by x, then from the bottom, which the vertices'
        // order already sorts, and where their runs of one x start.
        struct Vertical {
            double x, y0, y1;
            uint32_t inel;
        };
        std::vector<Vertical> sus;
        std::vector<size_t> rand_sus;
        if (verticale_)
            for (const Eveniment& e : ev_) {
                const uint32_t f = e.sus & NIMIC32;
                if (f == NIMIC32) continue;
                if (sus.empty() || sus.back().x != e.p.x) rand_sus.push_back(sus.size());
                sus.push_back({e.p.x, e.p.y, nod(f).b.y, r_.inel[f]});
            }
        rand_sus.push_back(sus.size());
        const auto log_n = static_cast<int64_t>(std::bit_width(n));
        const auto dupa = [&](auto inceput, auto capat, auto&& mai_mic) {
            numara(log_n);
            return std::partition_point(inceput, capat, mai_mic);
        };
        size_t sv = 0, lo = 0, hi = 0;
        for (size_t i = 0; i < n; ++i) {
            if (!(ev_[i].sus & PRIMUL)) continue;
            const Punct2 q = ev_[i].p;
            const uint32_t inel = r_.inel[ev_[i].v];
            // Too many to look at one by one: near, to be sure.
            int loc = 64;
            bool lang = false;
            // The runs of one x near q's, each by y from q's y less the
            // threshold; their ends only move on, as q does.
            for (; ev_[lo].p.x < q.x - prag_; ++lo)
                numara();
            for (hi = std::max(hi, i); hi < n && ev_[hi].p.x <= q.x + prag_; ++hi)
                numara();
            auto j = ev_.begin() + static_cast<std::ptrdiff_t>(lo);
            const auto capat = ev_.begin() + static_cast<std::ptrdiff_t>(hi);
            for (int runde = 0; j != capat && !lang; ++runde) {
                const double x = j->p.x;
                const auto sfarsit = dupa(j, capat, [&](const Eveniment& e) { return e.p.x == x; });
                if (runde == 16) {
                    lang = true;
                    break;
                }
                for (j = dupa(j, sfarsit, [&](const Eveniment& e) { return e.p.y < q.y - prag_; });
                     j != sfarsit && j->p.y <= q.y + prag_ && !lang; ++j)
                    lang = r_.inel[j->v] != inel || --loc <= 0;
                j = sfarsit;
            }
            numara(64 - loc);
            // In each run of upright edges near q's x the intervals of
            // rings that do not meet follow each other from the bottom.
            while (sv + 1 < rand_sus.size() && sus[rand_sus[sv]].x < q.x - prag_) {
                ++sv;
                numara();
            }
            for (size_t l = sv; l + 1 < rand_sus.size() && !lang; ++l) {
                if (sus[rand_sus[l]].x > q.x + prag_) break;
                if (l - sv == 16) {
                    lang = true;
                    break;
                }
                const auto inceput = sus.begin() + static_cast<std::ptrdiff_t>(rand_sus[l]);
                auto t = std::upper_bound(
                    inceput, sus.begin() + static_cast<std::ptrdiff_t>(rand_sus[l + 1]),
                    q.y + prag_, [](double y, const Vertical& f) { return y < f.y0; });
                numara(std::bit_width(rand_sus[l + 1] - rand_sus[l]));
                for (int c = 0; c < 8 && t != inceput && !lang; ++c) {
                    --t;
                    numara();
                    if (t->y1 < q.y - prag_) break;
                    lang = t->inel != inel || c == 7;
                }
            }
            if (lang) b_.aproape[inel] = 1;
        }
    }

    const Retea& r_;
    const std::vector<Punct2>& p_;
    const std::vector<uint32_t>& minim_; // ring -> its lowest leftmost vertex
    bool toate_, verticale_;
    double prag_;
    Baleiaj& b_;
    int64_t* pasi_;
    std::vector<Eveniment> ev_;
    std::pmr::unsynchronized_pool_resource noduri_;
    Stare ordine_;
    std::vector<Stare::iterator> poz_;
    std::vector<uint8_t> antiorar_; // per ring
};

// Coordinates the exact test holds for: finite, and none so small that a
// product of two of them could lose bits.
bool in_domeniu(double c) {
    return std::isfinite(c) && (c == 0 || std::fabs(c) >= 1e-100) && std::fabs(c) <= 1e100;
}

} // namespace

int _orientare(Punct2 a, Punct2 b, Punct2 c) {
    return orientare(a, b, c);
}

Baleiaj _baleiaj(const std::vector<const Puncte*>& inele, double tol, int64_t* pasi) {
    Baleiaj b;
    const size_t n = inele.size();
    Retea r;
    r.start.reserve(n + 1);
    size_t toate = 0;
    for (const Puncte* pl : inele)
        toate += pl->size();
    r.p.reserve(toate);
    r.inel.reserve(toate);
    std::vector<uint32_t> minim(n, NIMIC32);
    // A ring without an inside (under three vertices, or all on one line)
    // whose box has no area holds only rings whose boxes have none, which
    // are such rings too: it stays out, and the boxes take it. One on a
    // slanted line still holds what runs along it: the boxes take all.
    std::vector<uint8_t> fara(n, 0);
    for (size_t i = 0; i < n; ++i) {
        r.start.push_back(static_cast<uint32_t>(r.p.size()));
        const Puncte& pl = *inele[i];
        const size_t inceput = r.p.size();
        double x0 = 1e300, y0 = 1e300, x1 = -1e300, y1 = -1e300;
        for (const Punct2& q : pl) {
            if (!in_domeniu(q.x) || !in_domeniu(q.y)) return b;
            x0 = std::min(x0, q.x), y0 = std::min(y0, q.y);
            x1 = std::max(x1, q.x), y1 = std::max(y1, q.y);
            if (r.p.size() > inceput && r.p.back() == q) continue;
            r.p.push_back(q);
        }
        while (r.p.size() > inceput + 1 && r.p.back() == r.p[inceput])
            r.p.pop_back();
        bool drept = true;
        for (size_t v = inceput + 2; v < r.p.size() && drept; ++v)
            drept = orientare(r.p[inceput], r.p[inceput + 1], r.p[v]) == 0;
        if (drept) {
            if (x1 > x0 && y1 > y0) return b;
            r.p.resize(inceput);
            fara[i] = 1;
            continue;
        }
        if (r.p.size() >= NIMIC32) return b;
        r.inel.resize(r.p.size(), static_cast<uint32_t>(i));
        minim[i] = static_cast<uint32_t>(inceput);
        for (size_t v = inceput + 1; v < r.p.size(); ++v)
            if (inainte(r.p[v], r.p[minim[i]])) minim[i] = static_cast<uint32_t>(v);
    }
    r.start.push_back(static_cast<uint32_t>(r.p.size()));
    b.aproape = std::move(fara);
    b.deasupra.assign(n, NIMIC);
    b.inauntru.assign(n, 0);
    b.ordine.reserve(n);
    const double prag = 2 * tol;
    bool verticale = true;
    for (uint32_t v = 0; v < r.p.size() && verticale; ++v) {
        const Punct2 a = r.p[v], c = r.p[r.urm(v)];
        verticale = a.x == c.x || std::fabs(c.y - a.y) <= std::fabs(c.x - a.x);
    }
    if (!Baleiere(r, r.p, minim, true, verticale, prag, b, pasi).ruleaza()) return b;
    if (!verticale) {
        std::vector<Punct2> intors(r.p.size());
        for (size_t v = 0; v < r.p.size(); ++v)
            intors[v] = {r.p[v].y, r.p[v].x};
        Baleiaj y;
        y.aproape.assign(n, 0);
        Baleiere(r, intors, minim, false, false, prag, y, pasi).ruleaza();
        for (size_t i = 0; i < n; ++i)
            b.aproape[i] |= y.aproape[i];
    }
    b.separat = true;
    return b;
}

} // namespace import_vector
