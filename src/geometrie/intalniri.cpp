// A sweep from left to right (x, then y) over the edges of closed rings,
// with the crossing points of neighbouring edges as further events: each
// event finds every edge through its point among the edges under the sweep
// line, counts the pairs of them that meet there, and puts them back in
// their order just after it. Nothing is decided by a tolerance: turns and
// the places of crossing points are filtered in doubles and, where that
// leaves the sign open, settled in exact binary arithmetic.

#include "geometrie/intalniri.h"

#include "geometrie/intalniri_intern.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <deque>
#include <limits>
#include <memory>
#include <memory_resource>

namespace geometrie {

using namespace intern;

namespace {

// ---- crossing points ----

// Bounds that hold the true value: every step rounded outwards.
struct Interval {
    double lo, hi;
};
constexpr double INF = std::numeric_limits<double>::infinity();
constexpr Interval TOT{-INF, INF};

// The next double down: a step of the last place, which a rounding to
// nearest never exceeds.
double jos(double v) {
    if (v == 0) return -std::numeric_limits<double>::denorm_min();
    if (v == -INF) return v;
    const auto b = std::bit_cast<uint64_t>(v);
    return std::bit_cast<double>(v > 0 ? b - 1 : b + 1);
}
Interval larg(double lo, double hi) {
    if (std::isnan(lo) || std::isnan(hi)) return TOT;
    return {jos(lo), -jos(-hi)};
}
Interval punct(double v) {
    return {v, v};
}
Interval operator+(Interval a, Interval b) {
    return larg(a.lo + b.lo, a.hi + b.hi);
}
Interval operator-(Interval a, Interval b) {
    return larg(a.lo - b.hi, a.hi - b.lo);
}
Interval operator*(Interval a, Interval b) {
    const double p[4] = {a.lo * b.lo, a.lo * b.hi, a.hi * b.lo, a.hi * b.hi};
    for (const double v : p)
        if (std::isnan(v)) return TOT;
    return larg(std::min({p[0], p[1], p[2], p[3]}), std::max({p[0], p[1], p[2], p[3]}));
}
// b not holding 0.
Interval operator/(Interval a, Interval b) {
    const double p[4] = {a.lo / b.lo, a.lo / b.hi, a.hi / b.lo, a.hi / b.hi};
    for (const double v : p)
        if (std::isnan(v)) return TOT;
    return larg(std::min({p[0], p[1], p[2], p[3]}), std::max({p[0], p[1], p[2], p[3]}));
}
Interval taiat(Interval a, double lo, double hi) {
    return {std::max(a.lo, lo), std::min(a.hi, hi)};
}

// An edge from its lower end (by x, then y) to its upper one.
struct Latura {
    Punct2 a, b;
};

// Where two edges that cross meet: X / D, Y / D with D > 0.
template <class N> struct PunctExact { N x, y, d; };

template <class S>
PunctExact<typename S::Numar> punct_exact(const S& sc, const Latura& s, const Latura& t) {
    using N = typename S::Numar;
    const N ax = sc.din(s.a.x), ay = sc.din(s.a.y);
    const N dx1 = sc.din(s.b.x) - ax, dy1 = sc.din(s.b.y) - ay;
    const N dx2 = sc.din(t.b.x) - sc.din(t.a.x), dy2 = sc.din(t.b.y) - sc.din(t.a.y);
    PunctExact<N> p;
    p.d = dx1 * dy2 - dy1 * dx2;
    const N n = (sc.din(t.a.x) - ax) * dy2 - (sc.din(t.a.y) - ay) * dx2;
    p.x = ax * p.d + n * dx1;
    p.y = ay * p.d + n * dy1;
    if (semn(p.d) < 0) {
        const N zero{};
        p.d = zero - p.d;
        p.x = zero - p.x;
        p.y = zero - p.y;
    }
    return p;
}

// The crossing point of two edges: bounds of its place, and the exact
// place made the first time the bounds leave a comparison open.
struct Incrucisare {
    uint32_t s, t;
    Interval x, y;
};

Incrucisare incrucisare(uint32_t s, uint32_t t, const Latura& u, const Latura& v) {
    Incrucisare r{s, t, TOT, TOT};
    // Where the rounded point lies on both lines it is the point: a
    // crossing on a grid, or of edges along the axes, is then a plain one.
    const double d0 = (u.b.x - u.a.x) * (v.b.y - v.a.y) - (u.b.y - u.a.y) * (v.b.x - v.a.x);
    const double k0 = ((v.a.x - u.a.x) * (v.b.y - v.a.y) - (v.a.y - u.a.y) * (v.b.x - v.a.x)) / d0;
    const Punct2 p{u.a.x + k0 * (u.b.x - u.a.x), u.a.y + k0 * (u.b.y - u.a.y)};
    if (std::isfinite(p.x) && std::isfinite(p.y) && orientare(u.a, u.b, p) == 0 &&
        orientare(v.a, v.b, p) == 0) {
        r.x = punct(p.x);
        r.y = punct(p.y);
        return r;
    }
    const Interval dx1 = punct(u.b.x) - punct(u.a.x), dy1 = punct(u.b.y) - punct(u.a.y);
    const Interval dx2 = punct(v.b.x) - punct(v.a.x), dy2 = punct(v.b.y) - punct(v.a.y);
    const Interval d = dx1 * dy2 - dy1 * dx2;
    const Interval n = (punct(v.a.x) - punct(u.a.x)) * dy2 - (punct(v.a.y) - punct(u.a.y)) * dx2;
    Interval k{0, 1};
    if (d.lo > 0 || d.hi < 0) k = taiat(n / d, 0, 1);
    // Inside both edges' boxes, whatever the rounding made of the rest.
    r.x = taiat(punct(u.a.x) + k * dx1, std::max(u.a.x, v.a.x), std::min(u.b.x, v.b.x));
    r.y = taiat(punct(u.a.y) + k * dy1, std::max(std::min(u.a.y, u.b.y), std::min(v.a.y, v.b.y)),
                std::min(std::max(u.a.y, u.b.y), std::max(v.a.y, v.b.y)));
    return r;
}

int semn_interval(Interval v) {
    if (v.lo > 0) return 1;
    if (v.hi < 0) return -1;
    if (v.lo == 0 && v.hi == 0) return 0;
    return 2; // open
}

constexpr uint32_t NIMIC = UINT32_MAX;

// The edges under the sweep line, bottom to top: a treap whose order is
// given by where a node is put, never by a comparison, so an order that
// changes at crossings needs no comparison that holds for all times. Nodes
// are the edges themselves.
class Stare {
public:
    explicit Stare(std::vector<Latura> laturi) : n_(laturi.size()) {
        uint64_t z = 0x9E3779B97F4A7C15ull;
        for (size_t e = 0; e < laturi.size(); ++e) {
            // splitmix64: a fixed sequence, so the work counted is the same every run
            z += 0x9E3779B97F4A7C15ull;
            uint64_t v = z;
            v = (v ^ (v >> 30)) * 0xBF58476D1CE4E5B9ull;
            v = (v ^ (v >> 27)) * 0x94D049BB133111EBull;
            n_[e].prio = static_cast<uint32_t>(v ^ (v >> 31));
            n_[e].l = laturi[e];
        }
    }

    const Latura& latura(uint32_t e) const { return n_[e].l; }
    uint32_t prec(uint32_t x) const { return n_[x].prec; }
    uint32_t urm(uint32_t x) const { return n_[x].urm; }
    uint32_t ultim() const { return coada_; }

    // The first node in order for which `sub` of its edge is false, where
    // `sub` holds for a prefix of the order.
    template <class F> uint32_t primul_nu(F&& sub, size_t& pasi) const {
        uint32_t x = rad_, r = NIMIC;
        while (x != NIMIC) {
            ++pasi;
            const Nod& n = n_[x];
            if (sub(n.l)) {
                x = n.dr;
            } else {
                r = x;
                x = n.st;
            }
        }
        return r;
    }

    // z goes just before a (NIMIC: at the end).
    void insereaza(uint32_t z, uint32_t a, size_t& pasi) {
        Nod& nz = n_[z];
        nz.st = nz.dr = nz.sus = NIMIC;
        if (rad_ == NIMIC) {
            rad_ = cap_ = coada_ = z;
            nz.prec = nz.urm = NIMIC;
            return;
        }
        if (a == NIMIC) {
            n_[coada_].dr = z;
            nz.sus = coada_;
            nz.prec = coada_;
            nz.urm = NIMIC;
            n_[coada_].urm = z;
            coada_ = z;
        } else {
            const uint32_t p = n_[a].prec;
            if (n_[a].st == NIMIC) {
                n_[a].st = z;
                nz.sus = a;
            } else {
                n_[p].dr = z; // the largest of a's left subtree
                nz.sus = p;
            }
            nz.prec = p;
            nz.urm = a;
            n_[a].prec = z;
            (p == NIMIC ? cap_ : n_[p].urm) = z;
        }
        while (n_[z].sus != NIMIC && n_[z].prio < n_[n_[z].sus].prio) {
            ++pasi;
            ridica(z);
        }
    }

    void sterge(uint32_t z, size_t& pasi) {
        while (n_[z].st != NIMIC || n_[z].dr != NIMIC) {
            ++pasi;
            const Nod& nz = n_[z];
            const uint32_t c = nz.st == NIMIC                    ? nz.dr
                               : nz.dr == NIMIC                  ? nz.st
                               : n_[nz.st].prio < n_[nz.dr].prio ? nz.st
                                                                 : nz.dr;
            ridica(c);
        }
        Nod& nz = n_[z];
        const uint32_t p = nz.sus;
        if (p == NIMIC)
            rad_ = NIMIC;
        else
            (n_[p].st == z ? n_[p].st : n_[p].dr) = NIMIC;
        const uint32_t a = nz.prec, b = nz.urm;
        (a == NIMIC ? cap_ : n_[a].urm) = b;
        (b == NIMIC ? coada_ : n_[b].prec) = a;
        nz.sus = nz.prec = nz.urm = NIMIC;
    }

private:
    // A node keeps its edge's ends, so that a search reads the tree alone.
    struct Nod {
        uint32_t st = NIMIC, dr = NIMIC, sus = NIMIC, prec = NIMIC, urm = NIMIC, prio = 0;
        Latura l;
    };

    // z over its parent, the order kept.
    void ridica(uint32_t z) {
        Nod& nz = n_[z];
        const uint32_t y = nz.sus;
        Nod& ny = n_[y];
        if (ny.st == z) {
            ny.st = nz.dr;
            if (nz.dr != NIMIC) n_[nz.dr].sus = y;
            nz.dr = y;
        } else {
            ny.dr = nz.st;
            if (nz.st != NIMIC) n_[nz.st].sus = y;
            nz.st = y;
        }
        const uint32_t g = ny.sus;
        nz.sus = g;
        ny.sus = z;
        if (g == NIMIC)
            rad_ = z;
        else
            (n_[g].st == y ? n_[g].st : n_[g].dr) = z;
    }

    std::vector<Nod> n_;
    uint32_t rad_ = NIMIC, cap_ = NIMIC, coada_ = NIMIC;
};

} // namespace

namespace intern {

class BaleiereIntalniri {
public:
    BaleiereIntalniri(const std::vector<const Puncte*>& inele, size_t limita, Ascultator* asc)
        : limita_(limita), asc_(asc) {
        size_t toate = 0;
        for (const Puncte* pl : inele)
            toate += pl->size();
        if (toate >= NIMIC / 2) {
            r_.depasit = true;
            return;
        }
        p_.reserve(toate);
        inceput_.reserve(toate);
        for (size_t k = 0; k < inele.size(); ++k) {
            const Puncte* pl = inele[k];
            const auto i0 = static_cast<uint32_t>(p_.size());
            for (const Punct2& q : *pl) {
                if (!std::isfinite(q.x) || !std::isfinite(q.y)) {
                    r_.depasit = true;
                    return;
                }
                if (p_.size() > i0 && p_.back() == q) continue;
                p_.push_back(q);
            }
            while (p_.size() > i0 + 1 && p_.back() == p_[i0])
                p_.pop_back();
            if (p_.size() < i0 + 2) {
                p_.resize(i0); // a point: no edge
                continue;
            }
            inceput_.resize(p_.size(), i0);
            sfarsit_.resize(p_.size(), static_cast<uint32_t>(p_.size()));
            inel_.resize(p_.size(), k);
        }
        const size_t n = p_.size();
        lat_.resize(n);
        for (uint32_t v = 0; v < n; ++v) {
            const Punct2 a = p_[v], b = p_[urm(v)];
            lat_[v] = inainte(a, b) ? Latura{a, b} : Latura{b, a};
        }
        sorteaza();
    }

    Intalniri ruleaza() {
        if (r_.depasit) return r_;
        Stare stare(std::move(lat_));
        stare_ = &stare;
        size_t iv = 0;
        const size_t n = ordine_.size();
        while (iv < n || !coada_.empty()) {
            if (r_.total() >= limita_) {
                r_.depasit = true;
                break;
            }
            ++r_.pasi;
            int c = -1;
            if (iv == n)
                c = 1;
            else if (!coada_.empty())
                c = compara(p_[ordine_[iv]], ev_[coada_.front()]);
            if (c <= 0) {
                const Punct2 q = p_[ordine_[iv]];
                size_t jv = iv;
                while (jv < n && p_[ordine_[jv]] == q)
                    ++jv;
                // Crossings at a vertex are the vertex's event.
                while (!coada_.empty() && compara(q, ev_[coada_.front()]) == 0)
                    scoate();
                curent_ = Curent{q, NIMIC};
                la_varf(q, iv, jv);
                iv = jv;
            } else {
                const uint32_t e = scoate();
                while (!coada_.empty() && compara(ev_[e], ev_[coada_.front()]) == 0)
                    scoate();
                curent_ = Curent{{}, e};
                la_incrucisare(e);
            }
        }
        stare_ = nullptr;
        // Many edges through one point meet past the limit in one event:
        // the count says the limit was passed, never by how much, so that
        // what is charged by it stays within what the limit allows.
        if (r_.total() > limita_) {
            const size_t peste = r_.total() - limita_;
            const size_t a = std::min(peste, r_.atingeri);
            r_.atingeri -= a;
            r_.incrucisari -= peste - a;
            r_.depasit = true;
        }
        return r_;
    }

private:
    friend class geometrie::Vedere;
    static bool inainte(Punct2 a, Punct2 b) { return a.x < b.x || (a.x == b.x && a.y < b.y); }
    const Latura& lat(uint32_t e) const { return stare_->latura(e); }
    uint32_t urm(uint32_t v) const { return v + 1 == sfarsit_[v] ? inceput_[v] : v + 1; }

    // The vertices by x then y: first into buckets of x, which keep the
    // order of x, then each bucket on its own, in the cache.
    void sorteaza() {
        const size_t n = p_.size();
        const auto mai_mic = [&](uint32_t u, uint32_t v) { return inainte(p_[u], p_[v]); };
        ordine_.resize(n);
        if (n < 4096) {
            for (uint32_t v = 0; v < n; ++v)
                ordine_[v] = v;
            std::sort(ordine_.begin(), ordine_.end(), mai_mic);
            return;
        }
        double lo = p_[0].x, hi = lo;
        for (const Punct2& q : p_) {
            lo = std::min(lo, q.x);
            hi = std::max(hi, q.x);
        }
        const size_t galeti = n / 4;
        const double scara = hi - lo > 0 ? static_cast<double>(galeti) / (hi - lo) : 0;
        const auto galeata = [&](double x) {
            // Finite, so a span beyond the doubles' range is a scale of 0.
            return std::min(static_cast<size_t>(std::max(0.0, (x - lo) * scara)), galeti - 1);
        };
        std::vector<uint32_t> inceput(galeti + 1, 0);
        for (const Punct2& q : p_)
            ++inceput[galeata(q.x) + 1];
        for (size_t g = 0; g < galeti; ++g)
            inceput[g + 1] += inceput[g];
        {
            std::vector<uint32_t> loc(inceput.begin(), inceput.end() - 1);
            for (uint32_t v = 0; v < n; ++v)
                ordine_[loc[galeata(p_[v].x)]++] = v;
        }
        for (size_t g = 0; g < galeti; ++g)
            if (inceput[g + 1] - inceput[g] > 1)
                std::sort(ordine_.begin() + inceput[g], ordine_.begin() + inceput[g + 1], mai_mic);
    }
    uint32_t prec(uint32_t v) const { return v == inceput_[v] ? sfarsit_[v] - 1 : v - 1; }

    // The crossings ahead, the earliest first.
    bool dupa(uint32_t a, uint32_t b) const { return compara(ev_[a], ev_[b]) > 0; }
    void pune(uint32_t e) {
        coada_.push_back(e);
        std::push_heap(coada_.begin(), coada_.end(),
                       [this](uint32_t a, uint32_t b) { return dupa(a, b); });
    }
    uint32_t scoate() {
        ++r_.pasi;
        std::pop_heap(coada_.begin(), coada_.end(),
                      [this](uint32_t a, uint32_t b) { return dupa(a, b); });
        const uint32_t e = coada_.back();
        coada_.pop_back();
        return e;
    }

    template <class S> auto exact_de(const S& sc, const Incrucisare& e) const {
        return punct_exact(sc, lat(e.s), lat(e.t));
    }

    // The coordinates that decide where e lies.
    void coordonate(const Incrucisare& e, double* c) const {
        for (const uint32_t m : {e.s, e.t}) {
            const Latura& l = lat(m);
            *c++ = l.a.x, *c++ = l.a.y, *c++ = l.b.x, *c++ = l.b.y;
        }
    }

    // q against a crossing point, by x then y.
    int compara(Punct2 q, const Incrucisare& e) const {
        const auto axa = [&](double v, Interval c, auto&& num) {
            if (v < c.lo) return -1;
            if (v > c.hi) return 1;
            if (c.lo == c.hi) return 0;
            std::array<double, 10> k{q.x, q.y};
            coordonate(e, k.data() + 2);
            return decide(k, [&](const auto& sc) {
                const auto p = exact_de(sc, e);
                return semn(sc.din(v) * p.d - num(p));
            });
        };
        const int c = axa(
            q.x, e.x, [](const auto& p) -> const auto& { return p.x; });
        return c != 0 ? c
                      : axa(
                            q.y, e.y, [](const auto& p) -> const auto& { return p.y; });
    }

    int compara(const Incrucisare& a, const Incrucisare& b) const {
        if ((a.s == b.s && a.t == b.t) || (a.s == b.t && a.t == b.s)) return 0; // one pair
        const auto axa = [&](Interval u, Interval v, auto&& num) {
            if (u.hi < v.lo) return -1;
            if (u.lo > v.hi) return 1;
            if (u.lo == u.hi && v.lo == v.hi) return 0;
            std::array<double, 16> k;
            coordonate(a, k.data());
            coordonate(b, k.data() + 8);
            return decide(k, [&](const auto& sc) {
                const auto x = exact_de(sc, a), y = exact_de(sc, b);
                return semn(num(x) * y.d - num(y) * x.d);
            });
        };
        const int c = axa(
            a.x, b.x, [](const auto& p) -> const auto& { return p.x; });
        return c != 0 ? c
                      : axa(
                            a.y, b.y, [](const auto& p) -> const auto& { return p.y; });
    }

    // The turn of edge m to the crossing point e.
    int orientare_la(uint32_t m, const Incrucisare& e) const {
        if (m == e.s || m == e.t) return 0;
        const Latura& l = lat(m);
        if (e.x.lo == e.x.hi && e.y.lo == e.y.hi) return orientare(l.a, l.b, {e.x.lo, e.y.lo});
        const Interval dx = punct(l.b.x) - punct(l.a.x), dy = punct(l.b.y) - punct(l.a.y);
        const int s = semn_interval(dx * (e.y - punct(l.a.y)) - dy * (e.x - punct(l.a.x)));
        if (s != 2) return s;
        std::array<double, 12> k{l.a.x, l.a.y, l.b.x, l.b.y};
        coordonate(e, k.data() + 4);
        return decide(k, [&](const auto& sc) {
            const auto p = exact_de(sc, e);
            return semn((sc.din(l.b.x) - sc.din(l.a.x)) * (p.y - sc.din(l.a.y) * p.d) -
                        (sc.din(l.b.y) - sc.din(l.a.y)) * (p.x - sc.din(l.a.x) * p.d));
        });
    }

    // Edges s and t cross at a point inside both.
    bool se_incruciseaza(const Latura& s, const Latura& t) const {
        if (std::max(std::min(s.a.y, s.b.y), std::min(t.a.y, t.b.y)) >
            std::min(std::max(s.a.y, s.b.y), std::max(t.a.y, t.b.y)))
            return false;
        const int o1 = orientare(s.a, s.b, t.a), o2 = orientare(s.a, s.b, t.b);
        if (o1 == 0 || o2 == 0 || o1 == o2) return false;
        const int o3 = orientare(t.a, t.b, s.a), o4 = orientare(t.a, t.b, s.b);
        return o3 != 0 && o4 != 0 && o3 != o4;
    }

    // Neighbours x below y: their crossing, when it lies ahead, is an event.
    void vecini(uint32_t x, uint32_t y) {
        if (x == NIMIC || y == NIMIC) return;
        ++r_.pasi;
        if (!se_incruciseaza(lat(x), lat(y))) return;
        ev_.push_back(incrucisare(x, y, lat(x), lat(y)));
        const auto e = static_cast<uint32_t>(ev_.size() - 1);
        const int c =
            curent_.e == NIMIC ? compara(curent_.q, ev_[e]) : compara(ev_[curent_.e], ev_[e]);
        if (c < 0)
            pune(e);
        else
            ev_.pop_back();
    }

    // The vertices at q are ordine_[iv, jv).
    void la_varf(Punct2 q, size_t iv, size_t jv) {
        size_t& pasi = r_.pasi;
        // Every edge through q: around an edge that ends there, else from
        // the first edge q is not above.
        uint32_t x = NIMIC;
        for (size_t k = iv; k < jv && x == NIMIC; ++k) {
            const uint32_t v = ordine_[k];
            for (const uint32_t e : {prec(v), v})
                if (lat(e).b == q) x = e;
        }
        const auto prin = [&](uint32_t e) {
            ++pasi;
            return orientare(lat(e).a, lat(e).b, q) == 0;
        };
        if (x != NIMIC) {
            while (stare_->prec(x) != NIMIC && prin(stare_->prec(x)))
                x = stare_->prec(x);
        } else {
            x = stare_->primul_nu([&](const Latura& l) { return orientare(l.a, l.b, q) > 0; },
                                  pasi);
        }
        const uint32_t jos = x == NIMIC ? stare_->ultim() : stare_->prec(x);
        pe_loc_.clear();
        for (; x != NIMIC && prin(x); x = stare_->urm(x))
            pe_loc_.push_back(x);
        const uint32_t sus = x;
        incep_.clear();
        for (size_t k = iv; k < jv; ++k) {
            const uint32_t v = ordine_[k];
            for (const uint32_t e : {prec(v), v})
                if (lat(e).a == q) incep_.push_back(e);
        }
        const size_t gasite = numara(q, jv - iv, iv);
        if (asc_) {
            iv_ = iv;
            jv_ = jv;
            spune(q, true, gasite, jos, sus);
        }
        for (const uint32_t e : pe_loc_)
            stare_->sterge(e, pasi);
        // What goes on past q: the edges through it and those it starts.
        dupa_.clear();
        for (const uint32_t e : pe_loc_)
            if (!(lat(e).b == q)) dupa_.push_back(e);
        dupa_.insert(dupa_.end(), incep_.begin(), incep_.end());
        reaseaza(jos, sus);
    }

    void la_incrucisare(uint32_t ev) {
        size_t& pasi = r_.pasi;
        const Incrucisare& e = ev_[ev];
        uint32_t lo = e.s, hi = e.s;
        for (uint32_t y = stare_->prec(lo); y != NIMIC && orientare_la(y, e) == 0;
             y = stare_->prec(lo)) {
            ++pasi;
            lo = y;
        }
        for (uint32_t y = stare_->urm(hi); y != NIMIC && orientare_la(y, e) == 0;
             y = stare_->urm(hi)) {
            ++pasi;
            hi = y;
        }
        pe_loc_.clear();
        for (uint32_t y = lo;; y = stare_->urm(y)) {
            pe_loc_.push_back(y);
            if (y == hi) break;
        }
        const uint32_t jos = stare_->prec(lo), sus = stare_->urm(hi);
        incep_.clear();
        const size_t gasite = numara({}, 0, 0);
        if (asc_ && gasite) {
            iv_ = jv_ = 0;
            spune({e.x.lo, e.y.lo}, false, gasite, jos, sus);
        }
        for (const uint32_t y : pe_loc_)
            stare_->sterge(y, pasi);
        dupa_ = pe_loc_;
        reaseaza(jos, sus);
    }

    // dupa_ back under the sweep line between jos and sus, in their order
    // just past the event, and the new neighbours tried.
    void reaseaza(uint32_t jos, uint32_t sus) {
        size_t& pasi = r_.pasi;
        std::sort(dupa_.begin(), dupa_.end(), [&](uint32_t u, uint32_t v) {
            ++pasi;
            const int c = cruce(lat(u).a, lat(u).b, lat(v).a, lat(v).b);
            return c > 0 || (c == 0 && u < v);
        });
        for (const uint32_t e : dupa_)
            stare_->insereaza(e, sus, pasi);
        if (dupa_.empty()) {
            vecini(jos, sus);
        } else {
            vecini(jos, dupa_.front());
            vecini(dupa_.back(), sus);
        }
    }

    // Pairs among `v` in runs of one direction, sorted by it: all pairs
    // within a run, and those of one run both of whose edges `ambele` takes.
    template <class Dir, class F>
    std::pair<int64_t, int64_t> grupuri(std::vector<uint32_t>& v, Dir&& dir, F&& ambele) {
        size_t& pasi = r_.pasi;
        const auto c = [&](uint32_t u, uint32_t w) {
            ++pasi;
            const auto [a, b] = dir(u);
            const auto [c0, d] = dir(w);
            return cruce(a, b, c0, d);
        };
        std::sort(v.begin(), v.end(), [&](uint32_t u, uint32_t w) { return c(u, w) > 0; });
        int64_t toate = 0, duble = 0;
        for (size_t i = 0; i < v.size();) {
            size_t j = i + 1;
            int64_t k = ambele(v[i]) ? 1 : 0;
            for (; j < v.size() && c(v[i], v[j]) == 0; ++j)
                k += ambele(v[j]) ? 1 : 0;
            const auto g = static_cast<int64_t>(j - i);
            toate += g * (g - 1) / 2;
            duble += k * (k - 1) / 2;
            i = j;
        }
        return {toate, duble};
    }

    // The pairs of edges through the event's point that meet there and
    // have not been counted: pe_loc_ holds those under the sweep line
    // (through it or ending at it), incep_ those starting at it, and the
    // `nv` vertices at it are ordine_[iv, iv + nv) (none: a crossing).
    size_t numara(Punct2 q, size_t nv, size_t iv) {
        // The common vertex: its two edges alone, meeting only if they run
        // back along each other, which counts where their overlap begins.
        if (nv == 1 && incep_.size() + pe_loc_.size() == 2) {
            const uint32_t v = ordine_[iv], in = prec(v);
            const bool dr_in = lat(in).a == q, dr_v = lat(v).a == q;
            if (dr_in != dr_v || cruce(lat(in).a, lat(in).b, lat(v).a, lat(v).b) != 0) return 0;
            if (!dr_in) return 0;
            ++r_.atingeri;
            return 1;
        }
        const auto prin = [&](uint32_t e) { return nv == 0 || !(lat(e).a == q || lat(e).b == q); };
        dreapta_.assign(incep_.begin(), incep_.end());
        int64_t c = 0;
        for (const uint32_t e : pe_loc_)
            if (prin(e)) {
                ++c;
                dreapta_.push_back(e);
            }
        stanga_.assign(pe_loc_.begin(), pe_loc_.end());
        // Pairs that run on together past q overlap from here on unless both
        // came through q, those that ran together up to q were counted where
        // their overlap began, and the rest meet at q alone.
        const auto [dreapta, impreuna] = grupuri(
            dreapta_,
            [&](uint32_t e) {
                return std::pair{lat(e).a, lat(e).b};
            },
            prin);
        const auto [stanga, nimic] = grupuri(
            stanga_,
            [&](uint32_t e) {
                return std::pair{lat(e).b, lat(e).a};
            },
            [](uint32_t) { return false; });
        (void)nimic;
        const auto m = static_cast<int64_t>(incep_.size() + pe_loc_.size());
        int64_t in_punct = m * (m - 1) / 2 - (stanga + dreapta - impreuna);
        for (size_t k = iv; k < iv + nv; ++k) {
            const uint32_t v = ordine_[k], in = prec(v);
            const bool suprapuse = (lat(in).a == q) == (lat(v).a == q) &&
                                   cruce(lat(in).a, lat(in).b, lat(v).a, lat(v).b) == 0;
            in_punct -= suprapuse ? 0 : 1;
        }
        const int64_t incruc = c * (c - 1) / 2 - impreuna;
        r_.incrucisari += static_cast<size_t>(incruc);
        r_.atingeri += static_cast<size_t>(in_punct - incruc + dreapta - impreuna);
        return static_cast<size_t>(in_punct + dreapta - impreuna);
    }

    void spune(Punct2 q, bool varf, size_t gasite, uint32_t jos, uint32_t sus) {
        prin_.assign(pe_loc_.begin(), pe_loc_.end());
        prin_.insert(prin_.end(), incep_.begin(), incep_.end());
        Vedere v;
        v.b_ = this;
        v.q_ = q;
        v.varf_ = varf;
        v.intalniri_ = gasite;
        v.sus_ = sus;
        v.jos_ = jos;
        asc_->la_eveniment(v);
    }

    struct Curent {
        Punct2 q;
        uint32_t e; // NIMIC: the vertex q
    };

    size_t limita_;
    Ascultator* asc_;
    Intalniri r_;
    std::vector<Punct2> p_;
    std::vector<uint32_t> inceput_, sfarsit_; // per vertex: its ring's first and one past its last
    std::vector<size_t> inel_;                // per vertex: its ring among those given
    std::vector<Latura> lat_;                 // edge v: from vertex v to the next of its ring
    std::vector<uint32_t> ordine_;            // vertices by x, then y
    std::deque<Incrucisare> ev_; // kept in place: events are referred to while others come
    std::vector<uint32_t> coada_;
    Stare* stare_ = nullptr;
    Curent curent_{};
    std::vector<uint32_t> pe_loc_, incep_, dupa_, dreapta_, stanga_, prin_;
    size_t iv_ = 0, jv_ = 0; // the vertices of the event told
};

} // namespace intern

std::span<const uint32_t> Vedere::varfuri() const {
    return {b_->ordine_.data() + b_->iv_, b_->jv_ - b_->iv_};
}
std::span<const uint32_t> Vedere::prin() const {
    return b_->prin_;
}
uint32_t Vedere::peste(uint32_t e) const {
    return b_->stare_->urm(e);
}
uint32_t Vedere::sub(uint32_t e) const {
    return b_->stare_->prec(e);
}
std::size_t Vedere::inel(uint32_t e) const {
    return b_->inel_[e];
}
Punct2 Vedere::de_la(uint32_t e) const {
    return b_->p_[e];
}
Punct2 Vedere::pana_la(uint32_t e) const {
    return b_->p_[b_->urm(e)];
}
uint32_t Vedere::inainte(uint32_t e) const {
    return b_->prec(e);
}

Intalniri intalniri(const std::vector<const Puncte*>& inele, std::size_t limita) {
    return intern::BaleiereIntalniri(inele, limita, nullptr).ruleaza();
}

Intalniri intalniri(const std::vector<const Puncte*>& inele, std::size_t limita, Ascultator& a) {
    return intern::BaleiereIntalniri(inele, limita, &a).ruleaza();
}

Intalniri intalniri(const std::vector<Puncte>& inele, std::size_t limita) {
    std::vector<const Puncte*> p;
    p.reserve(inele.size());
    for (const Puncte& i : inele)
        p.push_back(&i);
    return intalniri(p, limita);
}

} // namespace geometrie
