#include "nesting_engine/nfp.h"

#include "baza/numere.h"
#include "geometrie/intalniri.h"
#include "nesting_engine/nest_engine.h"

#include <algorithm>
#include <cmath>
#include <compare>
#include <map>
#include <numbers>
#include <optional>

namespace nfp {

double _area2(Punct2 a, Punct2 b, Punct2 c) {
    return (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
}

bool _point_in_tri(Punct2 p, Punct2 a, Punct2 b, Punct2 c) {
    const double d1 = _area2(p, a, b), d2 = _area2(p, b, c), d3 = _area2(p, c, a);
    const bool negativ = d1 < 0 || d2 < 0 || d3 < 0;
    const bool pozitiv = d1 > 0 || d2 > 0 || d3 > 0;
    return !(negativ && pozitiv);
}

namespace {

// The ring as ear clipping sees it: closing repeat dropped, counter-clockwise.
std::vector<Punct2> inel_antiorar(std::span<const Punct2> coords) {
    std::vector<Punct2> pts(coords.begin(), coords.end());
    if (pts.size() > 1 && std::fabs(pts.back().x - pts.front().x) < 1e-9 &&
        std::fabs(pts.back().y - pts.front().y) < 1e-9)
        pts.pop_back();
    if (pts.size() < 3) return pts;
    double s = 0;
    for (size_t i = 0, n = pts.size(); i < n; ++i) {
        const Punct2& a = pts[i];
        const Punct2& b = pts[(i + 1) % n];
        s += a.x * b.y - b.x * a.y;
    }
    if (s < 0) std::reverse(pts.begin(), pts.end());
    return pts;
}

using TriunghiIdx = std::array<size_t, 3>;

struct Urechi {
    std::vector<TriunghiIdx> t;
    // False once a corner had to be cut with another vertex in its triangle
    // (a ring crossing or touching itself): the triangles still cover the
    // ring, but may reach past it and overlap one another.
    bool curate = true;
};

// The ring's vertices still to clip, by cell of a grid over its box: a
// corner's test reads only the cells its triangle's box meets, not the whole
// ring. Small or degenerate rings go without.
class Grila {
public:
    explicit Grila(const std::vector<Punct2>& pts) {
        const size_t n = pts.size();
        if (n < 64) return;
        x0_ = y0_ = INFINITY;
        double x1 = -INFINITY, y1 = -INFINITY;
        for (const Punct2& p : pts) {
            x0_ = std::min(x0_, p.x);
            y0_ = std::min(y0_, p.y);
            x1 = std::max(x1, p.x);
            y1 = std::max(y1, p.y);
        }
        // A box wider than a double holds is no grid.
        if (!std::isfinite((x1 - x0_) + (y1 - y0_)) || !(x1 > x0_) || !(y1 > y0_)) return;
        const double latura = std::sqrt(static_cast<double>(n));
        const double r = (x1 - x0_) / (y1 - y0_);
        nx_ = std::max(1, intreg(latura * std::sqrt(r), 1024));
        ny_ = std::max(1, intreg(latura / std::sqrt(r), 1024));
        dx_ = (x1 - x0_) / nx_;
        dy_ = (y1 - y0_) / ny_;
        celule_.resize(static_cast<size_t>(nx_) * static_cast<size_t>(ny_));
        loc_.resize(n);
        cel_.assign(n, NICIUNA);
        // A vertex that is not finite lies in no cell: no box holds it.
        for (size_t i = 0; i < n; ++i) {
            if (!std::isfinite(pts[i].x) || !std::isfinite(pts[i].y)) continue;
            cel_[i] = celula(pts[i].x, pts[i].y);
            loc_[i] = celule_[cel_[i]].size();
            celule_[cel_[i]].push_back(i);
        }
        activa_ = true;
    }
    bool activa() const { return activa_; }
    void scoate(size_t i) {
        if (!activa_ || cel_[i] == NICIUNA) return;
        std::vector<size_t>& c = celule_[cel_[i]];
        const size_t ultim = c.back();
        c[loc_[i]] = ultim;
        loc_[ultim] = loc_[i];
        c.pop_back();
    }
    // Whether `da` holds for a vertex still in the ring within the box of
    // the triangle (a little more, for rounding).
    template <class F> bool oricare(Punct2 a, Punct2 b, Punct2 c, const F& da) const {
        const double xa = std::min({a.x, b.x, c.x}), xb = std::max({a.x, b.x, c.x});
        const double ya = std::min({a.y, b.y, c.y}), yb = std::max({a.y, b.y, c.y});
        const double ex = 1e-9 * (xb - xa) + 1e-12, ey = 1e-9 * (yb - ya) + 1e-12;
        const int i0 = coloana(xa - ex), i1 = coloana(xb + ex);
        const int j0 = rand_(ya - ey), j1 = rand_(yb + ey);
        for (int j = j0; j <= j1; ++j)
            for (int i = i0; i <= i1; ++i)
                for (size_t v : celule_[static_cast<size_t>(j) * static_cast<size_t>(nx_) +
                                        static_cast<size_t>(i)])
                    if (da(v)) return true;
        return false;
    }

private:
    static constexpr size_t NICIUNA = static_cast<size_t>(-1);
    // floor(v) within [0, max], clamped as a double: a cast of what an int
    // cannot hold (or of NaN) is undefined.
    static int intreg(double v, int max) {
        if (!(v > 0)) return 0;
        if (v >= max) return max;
        return static_cast<int>(v);
    }
    int coloana(double x) const { return intreg((x - x0_) / dx_, nx_ - 1); }
    int rand_(double y) const { return intreg((y - y0_) / dy_, ny_ - 1); }
    size_t celula(double x, double y) const {
        return static_cast<size_t>(rand_(y)) * static_cast<size_t>(nx_) +
               static_cast<size_t>(coloana(x));
    }
    bool activa_ = false;
    double x0_ = 0, y0_ = 0, dx_ = 1, dy_ = 1;
    int nx_ = 1, ny_ = 1;
    std::vector<std::vector<size_t>> celule_;
    std::vector<size_t> loc_, cel_;
};

// The ears by vertex index into `pts` (already counter-clockwise), always
// n - 2 of them: cutting any corner takes its triangle's signed area off the
// ring, so the triangles' winding adds up to the ring's and every point
// inside lies in one of them. Each scan goes on from the vertex before the
// last ear cut, the only place an ear's removal makes new ears most often.
// A corner's verdict is kept until a neighbour is cut: in a simple ring the
// other cuts never change it, so the work stays quadratic. A whole turn
// without an ear (a ring that touches or crosses itself) looks again afresh,
// then cuts a flat corner, else a convex one with vertices only on its
// border, while a budget of tests lasts; past it, or when none is, the first
// convex corner, else the one it stands on.
Urechi urechi(const std::vector<Punct2>& pts) {
    const size_t n = pts.size();
    Urechi r;
    if (n < 3) return r;
    if (n == 3) {
        r.t.push_back({0, 1, 2});
        return r;
    }
    std::vector<size_t> idx(n);
    for (size_t i = 0; i < n; ++i)
        idx[i] = i;
    enum Stare : char { NECUNOSCUT, NU, DA };
    std::vector<Stare> stare(n, NECUNOSCUT);
    const auto colt = [&](size_t k) {
        const size_t m = idx.size();
        return TriunghiIdx{idx[(k + m - 1) % m], idx[k], idx[(k + 1) % m]};
    };
    Grila grila(pts);
    // `strict`: only a vertex inside the triangle, not on its border, refuses it.
    const auto ureche = [&](size_t k, bool strict = false) {
        // Named, not bound: clang 14 refuses a structured binding captured
        // by a lambda.
        const TriunghiIdx t = colt(k);
        const size_t i0 = t[0], i1 = t[1], i2 = t[2];
        const Punct2 &a = pts[i0], &b = pts[i1], &c = pts[i2];
        if (_area2(a, b, c) <= 1e-12) return false;
        const auto inauntru = [&](size_t j) {
            if (j == i0 || j == i1 || j == i2) return false;
            const Punct2& p = pts[j];
            return strict ? _area2(a, b, p) > 0 && _area2(b, c, p) > 0 && _area2(c, a, p) > 0
                          : _point_in_tri(p, a, b, c);
        };
        if (grila.activa()) return !grila.oricare(a, b, c, inauntru);
        for (size_t j : idx)
            if (inauntru(j)) return false;
        return true;
    };
    // Ear tests, each a pass over the ring: a simple ring needs about 3n.
    size_t teste = 0, taiate_de_atunci = 0;
    const size_t buget = 6 * n;
    size_t k = 0;
    while (idx.size() > 3) {
        const size_t m = idx.size();
        bool gasit = false;
        for (size_t pas = 0; pas < m; ++pas, k = (k + 1) % m) {
            if (stare[k] == NECUNOSCUT) {
                stare[k] = ureche(k) ? DA : NU;
                ++teste;
            }
            if (stare[k] == DA) {
                gasit = true;
                break;
            }
        }
        if (!gasit && taiate_de_atunci > 0 && teste + m <= buget) {
            std::fill(stare.begin(), stare.end(), NECUNOSCUT);
            taiate_de_atunci = 0;
            continue;
        }
        if (!gasit) {
            const auto arie = [&](size_t q) {
                const auto [i0, i1, i2] = colt(q);
                return _area2(pts[i0], pts[i1], pts[i2]);
            };
            const auto primul = [&](auto&& bun) {
                for (size_t pas = 0; pas < m; ++pas)
                    if (bun(arie((k + pas) % m))) return std::optional((k + pas) % m);
                return std::optional<size_t>();
            };
            std::optional<size_t> q;
            // A flat corner takes no area with it.
            q = primul([](double a) { return std::fabs(a) <= 1e-12; });
            if (!q && teste + m <= buget) {
                teste += m;
                for (size_t pas = 0; pas < m && !q; ++pas)
                    if (ureche((k + pas) % m, true)) q = (k + pas) % m;
            }
            if (!q) {
                r.curate = false;
                q = primul([](double a) { return a > 0; });
            }
            k = q.value_or(k);
        }
        r.t.push_back(colt(k));
        grila.scoate(idx[k]);
        idx.erase(idx.begin() + static_cast<std::ptrdiff_t>(k));
        stare.erase(stare.begin() + static_cast<std::ptrdiff_t>(k));
        k = (k + m - 2) % (m - 1);
        stare[k] = stare[(k + 1) % (m - 1)] = NECUNOSCUT;
        ++taiate_de_atunci;
    }
    r.t.push_back({idx[0], idx[1], idx[2]});
    return r;
}

} // namespace

std::vector<Triunghi> triangulate(std::span<const Punct2> coords) {
    const std::vector<Punct2> pts = inel_antiorar(coords);
    if (pts.size() == 3 && coords.size() >= 3) {
        // Three points are returned as given, whatever their turn.
        std::vector<Punct2> p(coords.begin(), coords.begin() + 3);
        return {{p[0], p[1], p[2]}};
    }
    const auto taiere = urechi(pts);
    std::vector<Triunghi> r;
    r.reserve(taiere.t.size());
    for (const TriunghiIdx& t : taiere.t)
        r.push_back({pts[t[0]], pts[t[1]], pts[t[2]]});
    return r;
}

namespace {

std::vector<std::vector<Punct2>> parti_din(const std::vector<Punct2>& pts,
                                           const std::vector<TriunghiIdx>& tris) {
    // Hertel-Mehlhorn: drop every diagonal whose two ends stay convex. The
    // parts still tile exactly what the triangles tiled.
    std::vector<std::vector<size_t>> parti;
    parti.reserve(tris.size());
    for (const TriunghiIdx& t : tris)
        parti.push_back({t[0], t[1], t[2]});
    std::map<std::pair<size_t, size_t>, size_t> muchii; // directed edge -> part
    for (size_t p = 0; p < parti.size(); ++p)
        for (size_t k = 0, m = parti[p].size(); k < m; ++k)
            muchii[{parti[p][k], parti[p][(k + 1) % m]}] = p;
    std::vector<bool> viu(parti.size(), true);
    // A flat or turned last triangle keeps its own hull: merged, its region
    // would change.
    std::vector<bool> lipibil(parti.size());
    for (size_t p = 0; p < parti.size(); ++p)
        lipibil[p] = _area2(pts[tris[p][0]], pts[tris[p][1]], pts[tris[p][2]]) > 0;
    // Every turn left or straight on, repeated points skipped, and one turn
    // round in all: a convex ring.
    const auto convex = [&pts](const std::vector<size_t>& inel) {
        std::vector<Punct2> q;
        for (size_t i : inel)
            if (q.empty() || !(pts[i] == q.back())) q.push_back(pts[i]);
        while (q.size() > 1 && q.back() == q.front())
            q.pop_back();
        const size_t m = q.size();
        if (m < 3) return false;
        double intoarcere = 0;
        for (size_t k = 0; k < m; ++k) {
            const Punct2 &a = q[(k + m - 1) % m], &b = q[k], &c = q[(k + 1) % m];
            const double t = _area2(a, b, c);
            const double d = (b.x - a.x) * (c.x - b.x) + (b.y - a.y) * (c.y - b.y);
            if (t < 0 || (t == 0 && d <= 0)) return false;
            intoarcere += std::atan2(t, d);
        }
        return std::fabs(intoarcere - 2 * std::numbers::pi) < 1e-6;
    };
    // A turn of the merged ring at a join: left, or straight on.
    const auto viraj = [&pts](size_t a, size_t b, size_t c) {
        const double t = _area2(pts[a], pts[b], pts[c]);
        const double d = (pts[b].x - pts[a].x) * (pts[c].x - pts[b].x) +
                         (pts[b].y - pts[a].y) * (pts[c].y - pts[b].y);
        return !(t < 0 || (t == 0 && d <= 0));
    };
    for (size_t p = 0; p < parti.size(); ++p) {
        if (!viu[p] || !lipibil[p]) continue;
        // Edges of P already refused stay refused: a merge only widens P's
        // corners and changes no other part. So each scan skips them, and a
        // ring of thousands of triangles merges in far less than cubic time.
        std::vector<char> refuzat(parti[p].size(), 0);
        bool unit = true;
        while (unit) {
            unit = false;
            std::vector<size_t>& P = parti[p];
            const size_t m = P.size();
            for (size_t k = 0; k < m; ++k) {
                if (refuzat[k]) continue;
                const size_t u = P[k], v = P[(k + 1) % m];
                const auto it = muchii.find({v, u});
                if (it == muchii.end() || it->second == p || !viu[it->second] ||
                    !lipibil[it->second]) {
                    refuzat[k] = 1;
                    continue;
                }
                const size_t q = it->second;
                const std::vector<size_t>& Q = parti[q];
                const size_t mq = Q.size();
                size_t kq = 0; // Q[kq] = v, Q[kq + 1] = u
                while (!(Q[kq] == v && Q[(kq + 1) % mq] == u))
                    ++kq;
                // Two convex parts on either side of their edge merge into a
                // convex one only if both joins turn left: the whole ring's
                // test runs only then.
                if (!viraj(P[(k + m - 1) % m], u, Q[(kq + 2) % mq]) ||
                    !viraj(Q[(kq + mq - 1) % mq], v, P[(k + 2) % m])) {
                    refuzat[k] = 1;
                    continue;
                }
                // P from v round to u, then Q from after u round to before v.
                std::vector<size_t> nou;
                nou.reserve(m + mq - 2);
                for (size_t s = 0; s < m; ++s)
                    nou.push_back(P[(k + 1 + s) % m]);
                for (size_t s = 2; s < mq; ++s)
                    nou.push_back(Q[(kq + s) % mq]);
                if (!convex(nou)) {
                    refuzat[k] = 1;
                    continue;
                }
                std::vector<char> r2;
                r2.reserve(nou.size());
                for (size_t s = 0; s + 1 < m; ++s)
                    r2.push_back(refuzat[(k + 1 + s) % m]);
                r2.resize(nou.size(), 0);
                muchii.erase({u, v});
                muchii.erase({v, u});
                for (size_t s = 0; s < mq; ++s)
                    if (auto e = muchii.find({Q[s], Q[(s + 1) % mq]});
                        e != muchii.end() && e->second == q)
                        e->second = p;
                viu[q] = false;
                parti[q].clear();
                P = std::move(nou);
                refuzat = std::move(r2);
                unit = true;
                break;
            }
        }
    }
    std::vector<std::vector<Punct2>> r;
    for (size_t p = 0; p < parti.size(); ++p) {
        if (!viu[p]) continue;
        std::vector<Punct2> x;
        x.reserve(parti[p].size());
        for (size_t i : parti[p])
            x.push_back(pts[i]);
        r.push_back(std::move(x));
    }
    return r;
}

} // namespace

std::vector<std::vector<Punct2>> parti_convexe(std::span<const Punct2> coords) {
    const std::vector<Punct2> pts = inel_antiorar(coords);
    return parti_din(pts, urechi(pts).t);
}

std::vector<Punct2> _convex_hull(std::span<const Punct2> points) {
    std::vector<Punct2> p;
    p.reserve(points.size());
    for (const Punct2& q : points)
        p.push_back({numere::rotunjeste(q.x, 9), numere::rotunjeste(q.y, 9)});
    // A total order, so that a NaN cannot break the sort.
    const auto mai_mic = [](const Punct2& a, const Punct2& b) {
        const auto c = std::strong_order(a.x + 0.0, b.x + 0.0);
        return c < 0 || (c == 0 && std::strong_order(a.y + 0.0, b.y + 0.0) < 0);
    };
    std::sort(p.begin(), p.end(), mai_mic);
    p.erase(std::unique(p.begin(), p.end()), p.end());
    if (p.size() <= 2) return p;
    const auto lant = [](auto inceput, auto sfarsit) {
        std::vector<Punct2> out;
        for (auto it = inceput; it != sfarsit; ++it) {
            while (out.size() >= 2 && _area2(out[out.size() - 2], out.back(), *it) <= 0)
                out.pop_back();
            out.push_back(*it);
        }
        return out;
    };
    std::vector<Punct2> jos = lant(p.begin(), p.end());
    const std::vector<Punct2> sus = lant(p.rbegin(), p.rend());
    jos.pop_back();
    jos.insert(jos.end(), sus.begin(), sus.end() - 1);
    return jos;
}

std::vector<Punct2> minkowski_convex(std::span<const Punct2> A, std::span<const Punct2> B) {
    std::vector<Punct2> sume;
    sume.reserve(A.size() * B.size());
    for (const Punct2& a : A)
        for (const Punct2& b : B)
            sume.push_back({a.x + b.x, a.y + b.y});
    return _convex_hull(sume);
}

namespace {

void intreaba(const Oprire& oprire) {
    if (oprire && oprire()) throw Oprita();
}

// Pairs summed between two questions of a costly union.
constexpr std::size_t PERECHI_INTRE_INTREBARI = 256;

geos::Geometrie uniune_sume(const std::vector<std::vector<Punct2>>& A,
                            const std::vector<std::vector<Punct2>>& B, const Oprire& oprire) {
    std::vector<geos::Geometrie> parti;
    parti.reserve(A.size() * B.size());
    const bool scumpa = A.size() * B.size() > PERECHI_INTRE_INTREBARI;
    std::size_t facute = 0;
    for (const auto& x : A)
        for (const auto& y : B) {
            if (scumpa && ++facute % PERECHI_INTRE_INTREBARI == 0) intreaba(oprire);
            const std::vector<Punct2> h = minkowski_convex(x, y);
            if (h.size() < 3) continue;
            geos::Geometrie g = geos::poligon(h);
            if (geos::e_valid(g.get()) && geos::arie(g.get()) > 1e-9) parti.push_back(std::move(g));
        }
    if (parti.empty()) return nullptr;
    if (scumpa) intreaba(oprire);
    const geos::Geometrie c = geos::colectie(std::move(parti));
    geos::Geometrie u;
    try {
        u = geos::uniune_unara(c.get());
    } catch (const geos::EroareGeos&) {
        // Slivers of a ring crossing itself can leave the floating overlay
        // a ring it cannot close; snapped to a nanometre grid it can.
        u = geos::verifica(GEOSUnaryUnionPrec_r(geos::context(), c.get(), 1e-9));
    }
    if (geos::e_gol(u.get())) return nullptr;
    return u;
}

// The pair sums within MAX_PERECHI_SUMA pairs: past it the side with more
// parts by its hull, and past it again both sides. A hull holds its parts,
// so the sum holds the exact one.
geos::Geometrie sume_marginite(const std::vector<std::vector<Punct2>>& A,
                               const std::vector<std::vector<Punct2>>& B, const Oprire& oprire,
                               MuncaSuma* munca) {
    const auto invelitoare = [](const std::vector<std::vector<Punct2>>& p) {
        std::vector<Punct2> toate;
        for (const auto& x : p)
            toate.insert(toate.end(), x.begin(), x.end());
        return std::vector<std::vector<Punct2>>{_convex_hull(toate)};
    };
    const auto cu = [&](const std::vector<std::vector<Punct2>>& a,
                        const std::vector<std::vector<Punct2>>& b) {
        if (munca) munca->perechi = a.size() * b.size();
        return uniune_sume(a, b, oprire);
    };
    if (A.size() * B.size() <= MAX_PERECHI_SUMA) return cu(A, B);
    if (munca) munca->invelitori = true;
    if (std::min(A.size(), B.size()) <= MAX_PERECHI_SUMA)
        return A.size() >= B.size() ? cu(invelitoare(A), B) : cu(A, invelitoare(B));
    return cu(invelitoare(A), invelitoare(B));
}

} // namespace

geos::Geometrie uniune_sume(const std::vector<std::vector<Punct2>>& A,
                            const std::vector<std::vector<Punct2>>& B) {
    return uniune_sume(A, B, {});
}

namespace {

std::vector<Punct2> inel_reflectat(const GEOSGeometry* g) {
    std::vector<Punct2> b = geos::puncte(geos::exterior(g));
    for (Punct2& p : b)
        p = {-p.x, -p.y};
    return b;
}

double arie_inel(const std::vector<Punct2>& p) {
    double s = 0;
    for (size_t i = 0, n = p.size(); i < n; ++i)
        s += p[i].x * p[(i + 1) % n].y - p[(i + 1) % n].x * p[i].y;
    return s / 2;
}

struct Cutie {
    double x1, y1, x2, y2;
};

Cutie cutie_de(const std::vector<Punct2>& p) {
    Cutie c{p[0].x, p[0].y, p[0].x, p[0].y};
    for (const Punct2& q : p) {
        c.x1 = std::min(c.x1, q.x);
        c.y1 = std::min(c.y1, q.y);
        c.x2 = std::max(c.x2, q.x);
        c.y2 = std::max(c.y2, q.y);
    }
    return c;
}

// A ring without repeated neighbours, its edge directions (unit) and which
// vertices do not turn right. Null when a vertex turns straight back.
struct InelConvolutie {
    std::vector<Punct2> p;
    std::vector<Punct2> d; // d[i]: from p[i] to p[i + 1]
    std::vector<bool> convex;
};

std::optional<InelConvolutie> pregateste_inel(const std::vector<Punct2>& inel) {
    InelConvolutie r;
    for (const Punct2& q : inel)
        if (r.p.empty() || !(q == r.p.back())) r.p.push_back(q);
    while (r.p.size() > 1 && r.p.back() == r.p.front())
        r.p.pop_back();
    const size_t n = r.p.size();
    if (n < 3) return std::nullopt;
    for (size_t i = 0; i < n; ++i) {
        const Punct2 e{r.p[(i + 1) % n].x - r.p[i].x, r.p[(i + 1) % n].y - r.p[i].y};
        const double l = std::hypot(e.x, e.y);
        if (!(l > 0) || !std::isfinite(l)) return std::nullopt;
        r.d.push_back({e.x / l, e.y / l});
    }
    r.convex.resize(n);
    for (size_t i = 0; i < n; ++i) {
        const Punct2 &u = r.d[(i + n - 1) % n], &v = r.d[i];
        const double x = u.x * v.y - u.y * v.x, dot = u.x * v.x + u.y * v.y;
        if (std::fabs(x) < 1e-12 && dot < 0) return std::nullopt;
        // Nearly straight counts as convex: a segment too many only splits a face.
        r.convex[i] = x > -1e-9;
    }
    return r;
}

// Whether direction w lies in the turn of vertex i (from the edge before it
// to the edge after it), with a little slack.
bool in_viraj(const InelConvolutie& r, size_t i, const Punct2& w) {
    const size_t n = r.p.size();
    const Punct2 &u = r.d[(i + n - 1) % n], &v = r.d[i];
    return u.x * w.y - u.y * w.x > -1e-9 && w.x * v.y - w.y * v.x > -1e-9 &&
           w.x * (u.x + v.x) + w.y * (u.y + v.y) > 0;
}

// The reduced convolution of two counter-clockwise rings: every edge of one
// moved to each convex vertex of the other whose turn holds the edge's
// direction. The boundary of the Minkowski sum lies on these segments.
// Edges that follow one another at one vertex go as one line: the noder
// meets far fewer lines, and the same segments.
std::vector<std::vector<Punct2>> convolutie(const InelConvolutie& a, const InelConvolutie& b) {
    std::vector<std::vector<Punct2>> linii;
    std::vector<Punct2> sir;
    const auto inchide = [&] {
        if (sir.size() >= 2) linii.push_back(std::move(sir));
        sir.clear();
    };
    // The edges of `m` at each convex vertex of `v` whose turn holds them.
    const auto muchii_la = [&](const InelConvolutie& m, const InelConvolutie& v) {
        const size_t nm = m.p.size(), nv = v.p.size();
        for (size_t j = 0; j < nv; ++j) {
            if (!v.convex[j]) continue;
            const Punct2 o = v.p[j];
            for (size_t i = 0; i < nm; ++i) {
                if (!in_viraj(v, j, m.d[i])) {
                    inchide();
                    continue;
                }
                if (sir.empty()) sir.push_back({m.p[i].x + o.x, m.p[i].y + o.y});
                sir.push_back({m.p[(i + 1) % nm].x + o.x, m.p[(i + 1) % nm].y + o.y});
            }
            inchide();
        }
    };
    muchii_la(a, b);
    muchii_la(b, a);
    return linii;
}

// Whether (x, y) lies in a counter-clockwise convex ring or within 1e-9 of it.
bool in_convex(const std::vector<Punct2>& h, double x, double y) {
    for (size_t k = 0, n = h.size(); k < n; ++k) {
        const Punct2 &p = h[k], &q = h[(k + 1) % n];
        const double ex = q.x - p.x, ey = q.y - p.y;
        if (ex * (y - p.y) - ey * (x - p.x) < -1e-9 * std::hypot(ex, ey)) return false;
    }
    return true;
}

// The sum of two convex rings as _convex_hull leaves them (counter-clockwise
// from the least (x, y), no point twice, none on an edge): their edges
// merged by direction, linear where the hull of every pair of points is
// quadratic. Rings of fewer than three points go through the hull.
std::vector<Punct2> suma_invelitori(const std::vector<Punct2>& P, const std::vector<Punct2>& Q) {
    const size_t n = P.size(), m = Q.size();
    if (n < 3 || m < 3) return minkowski_convex(P, Q);
    // Both start at their least (x, y): the edges turn from straight down,
    // exclusive, round to straight down, inclusive, in both.
    std::vector<Punct2> r;
    r.reserve(n + m);
    size_t i = 0, j = 0;
    while (i < n || j < m) {
        const Punct2 &p = P[i % n], &q = Q[j % m];
        r.push_back({p.x + q.x, p.y + q.y});
        if (i == n) {
            ++j;
            continue;
        }
        if (j == m) {
            ++i;
            continue;
        }
        const Punct2 &p2 = P[(i + 1) % n], &q2 = Q[(j + 1) % m];
        const double c = (p2.x - p.x) * (q2.y - q.y) - (p2.y - p.y) * (q2.x - q.x);
        if (c > 0)
            ++i;
        else if (c < 0)
            ++j;
        else {
            ++i;
            ++j;
        }
    }
    return r;
}

// The convolution's segments, each a ring of its two ends, counted up to
// MAX_INTALNIRI_SUMA meetings beyond what its segments' shared ends make.
geometrie::Intalniri intalniri_convolutie(const std::vector<std::vector<Punct2>>& siruri) {
    std::vector<geometrie::Puncte> inele;
    for (const auto& s : siruri)
        for (size_t i = 0; i + 1 < s.size(); ++i)
            inele.push_back({s[i], s[i + 1]});
    // A segment is one meeting of its own, and its ends shared with its
    // neighbours four each.
    return geometrie::intalniri(inele, MAX_INTALNIRI_SUMA + 5 * inele.size());
}

// A convolution of more segments than this is a costly sum.
constexpr std::size_t SEGMENTE_SCUMPE = 5000;

// Faces tested between two questions of a costly sum.
constexpr int FETE_INTRE_INTREBARI = 64;

// None when the convolution meets itself too often (`munca->intalniri`).
std::optional<geos::Geometrie> din_convolutie(const Descompunere& A, const Descompunere& B,
                                              const InelConvolutie& ra, const InelConvolutie& rb,
                                              const Oprire& oprire, MuncaSuma* munca) {
    // Node the convolution and keep each face whose inner point some pair of
    // parts covers: the faces never cross the sum's boundary. Noding costs
    // what the segments meet, and far more: counted first.
    std::vector<std::vector<Punct2>> siruri = convolutie(ra, rb);
    // The count itself costs as its segments do: a long one asks first.
    std::size_t segmente = 0;
    for (const auto& x : siruri)
        segmente += x.size() - 1;
    if (segmente > SEGMENTE_SCUMPE) intreaba(oprire);
    const geometrie::Intalniri k = intalniri_convolutie(siruri);
    if (munca) {
        munca->intalniri = k.total();
        munca->segmente = segmente;
    }
    const bool scumpa = segmente > SEGMENTE_SCUMPE || k.total() > 2000;
    if (scumpa) intreaba(oprire);
    if (k.depasit) return std::nullopt;
    if (munca) munca->convolutie = true;
    // Once more before the noder, the one step that cannot be stopped.
    if (scumpa) intreaba(oprire);
    std::vector<geos::Geometrie> l;
    l.reserve(siruri.size());
    for (const auto& x : siruri)
        l.push_back(geos::linie(x));
    siruri.clear();
    const geos::Geometrie linii = geos::multilinie(std::move(l));
    const geos::Geometrie nodate = geos::uniune_unara(linii.get());
    if (scumpa) intreaba(oprire);
    const geos::Geometrie fete = geos::poligonizeaza(nodate.get());
    if (scumpa) intreaba(oprire);

    std::vector<Cutie> ca, cb;
    std::vector<std::vector<Punct2>> ha, hb;
    for (const auto& x : A.parti) {
        ca.push_back(cutie_de(x));
        ha.push_back(_convex_hull(x));
    }
    for (const auto& y : B.parti) {
        cb.push_back(cutie_de(y));
        hb.push_back(_convex_hull(y));
    }
    const Cutie tb = cutie_de(rb.p);
    const size_t nb = B.parti.size();
    std::vector<std::optional<std::vector<Punct2>>> sume(A.parti.size() * nb);
    const auto acoperit = [&](double x, double y) {
        for (size_t i = 0; i < A.parti.size(); ++i) {
            if (x < ca[i].x1 + tb.x1 - 1e-9 || x > ca[i].x2 + tb.x2 + 1e-9 ||
                y < ca[i].y1 + tb.y1 - 1e-9 || y > ca[i].y2 + tb.y2 + 1e-9)
                continue;
            for (size_t j = 0; j < nb; ++j) {
                if (x < ca[i].x1 + cb[j].x1 - 1e-9 || x > ca[i].x2 + cb[j].x2 + 1e-9 ||
                    y < ca[i].y1 + cb[j].y1 - 1e-9 || y > ca[i].y2 + cb[j].y2 + 1e-9)
                    continue;
                auto& h = sume[i * nb + j];
                if (!h) h = suma_invelitori(ha[i], hb[j]);
                if (h->size() >= 3 && in_convex(*h, x, y)) return true;
            }
        }
        return false;
    };

    GEOSContextHandle_t cx = geos::context();
    std::vector<geos::Geometrie> pastrate;
    for (int i = 0, n = geos::numar_membri(fete.get()); i < n; ++i) {
        if (scumpa && i % FETE_INTRE_INTREBARI == FETE_INTRE_INTREBARI - 1) intreaba(oprire);
        const GEOSGeometry* f = geos::membru(fete.get(), i);
        if (geos::arie(f) <= 0) continue;
        const geos::Geometrie pt = geos::verifica(GEOSPointOnSurface_r(cx, f));
        if (geos::e_gol(pt.get())) continue;
        double x = 0, y = 0;
        GEOSGeomGetX_r(cx, pt.get(), &x);
        GEOSGeomGetY_r(cx, pt.get(), &y);
        if (acoperit(x, y)) pastrate.push_back(geos::clona(f));
    }
    if (pastrate.empty()) return geos::Geometrie(nullptr);
    if (scumpa) intreaba(oprire);
    const geos::Geometrie c = geos::colectie(std::move(pastrate));
    GEOSGeometry* u = GEOSCoverageUnion_r(cx, c.get());
    geos::Geometrie r = u ? geos::Geometrie(u) : geos::uniune_unara(c.get());
    if (geos::e_gol(r.get())) return geos::Geometrie(nullptr);
    return r;
}

} // namespace

namespace {

geos::Geometrie suma_pe_drum(const Descompunere& A, const Descompunere& B, const Oprire& oprire,
                             MuncaSuma* munca) {
    if (A.parti.size() * B.parti.size() <= 4)
        return sume_marginite(A.parti, B.parti, oprire, munca);
    const auto ra = pregateste_inel(A.inel), rb = pregateste_inel(B.inel);
    if (!ra || !rb) return sume_marginite(A.parti, B.parti, oprire, munca);
    try {
        if (std::optional<geos::Geometrie> g = din_convolutie(A, B, *ra, *rb, oprire, munca);
            g && *g)
            return std::move(*g);
    } catch (const geos::EroareGeos&) {
        // Line work that GEOS cannot node: the pair sums still can be united.
    }
    // Line work GEOS noded into no face at all (a vertex 1e-200 from a
    // corner): no polygon would read as "no overlap anywhere", while the
    // pair sums still hold what the pieces cover. Line work that meets
    // itself too often for the noder: the same.
    if (munca) munca->convolutie = false;
    return sume_marginite(A.parti, B.parti, oprire, munca);
}

} // namespace

geos::Geometrie suma(const Descompunere& A, const Descompunere& B, const Oprire& oprire,
                     MuncaSuma* munca) {
    if (munca) *munca = {};
    if (A.parti.empty() || B.parti.empty()) return nullptr;
    try {
        return suma_pe_drum(A, B, oprire, munca);
    } catch (const geos::EroareGeos&) {
    }
    // Parts GEOS cannot unite even on a grid: the sum of the hulls holds
    // every pair's sum, and is built without GEOS's overlay.
    nest_engine::numara(nest_engine::Ocol::suma_invelitori);
    if (munca) {
        munca->convolutie = false;
        munca->invelitori = true;
    }
    const auto invelitoare = [](const std::vector<std::vector<Punct2>>& p) {
        std::vector<Punct2> toate;
        for (const auto& x : p)
            toate.insert(toate.end(), x.begin(), x.end());
        return _convex_hull(toate);
    };
    const std::vector<Punct2> h = suma_invelitori(invelitoare(A.parti), invelitoare(B.parti));
    if (h.size() < 3) return nullptr;
    return geos::poligon(h);
}

namespace {

// Whether the ring (its closing repeat dropped) neither crosses nor touches
// itself once repeated neighbours count as one point. A bow tie or a star
// finds an ear at every cut, so a clean ear clipping does not tell.
bool inel_simplu(const std::vector<Punct2>& inel) {
    std::vector<Punct2> p;
    for (const Punct2& q : inel)
        if (p.empty() || !(q == p.back())) p.push_back(q);
    while (p.size() > 1 && p.back() == p.front())
        p.pop_back();
    if (p.size() < 3) return false;
    p.push_back(p.front());
    const geos::Geometrie l = geos::linie(p);
    // 2 is GEOS's "cannot tell": not simple, to be safe.
    return GEOSisSimple_r(geos::context(), l.get()) == 1;
}

} // namespace

Descompunere descompune(std::span<const Punct2> coords) {
    Descompunere d;
    d.inel = inel_antiorar(coords);
    const Urechi u = urechi(d.inel);
    d.parti = parti_din(d.inel, u.t);
    // The ring stands for the parts only when they tile it and it is simple;
    // else the pair sums alone are the answer: the convolution's segments
    // hold the boundary of a sum only for rings that cross nothing, and a
    // corner cut with a vertex inside may reach past the ring, though the
    // areas still add up.
    double s = 0;
    for (const auto& x : d.parti)
        s += arie_inel(x);
    const double a = d.inel.size() >= 3 ? arie_inel(d.inel) : 0;
    if (!u.curate || !(std::fabs(s - a) <= 1e-9 * std::max(std::fabs(a), 1.0)) ||
        !inel_simplu(d.inel))
        d.inel.clear();
    return d;
}

Descompunere convexa(std::span<const Punct2> coords) {
    Descompunere d;
    std::vector<Punct2> h = _convex_hull(coords);
    if (h.empty()) return d;
    d.inel = h;
    d.parti.push_back(std::move(h));
    return d;
}

geos::Geometrie nfp(const GEOSGeometry* poly_a, const GEOSGeometry* poly_b, const Oprire& oprire,
                    MuncaSuma* munca) {
    return suma(descompune(geos::puncte(geos::exterior(poly_a))),
                descompune(inel_reflectat(poly_b)), oprire, munca);
}

geos::Geometrie nfp_din_triunghiuri(const GEOSGeometry* poly_a, const GEOSGeometry* poly_b) {
    const auto in_parti = [](const std::vector<Triunghi>& t) {
        std::vector<std::vector<Punct2>> r;
        for (const Triunghi& x : t)
            r.emplace_back(x.begin(), x.end());
        return r;
    };
    return uniune_sume(in_parti(triangulate(geos::puncte(geos::exterior(poly_a)))),
                       in_parti(triangulate(inel_reflectat(poly_b))));
}

geos::Geometrie inner_fit_rect(double plate_w, double plate_h, double margin,
                               const GEOSGeometry* poly_b) {
    const geos::Anvelopa b = geos::anvelopa(poly_b);
    const double x1 = margin - b.xmin, y1 = margin - b.ymin;
    const double x2 = plate_w - margin - b.xmax, y2 = plate_h - margin - b.ymax;
    if (x2 < x1 - 1e-9 || y2 < y1 - 1e-9) return nullptr;
    return geos::poligon(std::vector<Punct2>{{x1, y1}, {x2, y1}, {x2, y2}, {x1, y2}});
}

std::vector<Punct2> boundary_points(const GEOSGeometry* geom, std::size_t max_pts) {
    std::vector<Punct2> out;
    if (!geom || geos::e_gol(geom)) return out;
    std::vector<const GEOSGeometry*> poligoane;
    if (geos::tip(geom) == GEOS_POLYGON) {
        poligoane.push_back(geom);
    } else if (geos::tip(geom) == GEOS_MULTIPOLYGON || geos::tip(geom) == GEOS_GEOMETRYCOLLECTION) {
        for (int i = 0, n = geos::numar_membri(geom); i < n; ++i) {
            const GEOSGeometry* m = geos::membru(geom, i);
            if (geos::tip(m) == GEOS_POLYGON) poligoane.push_back(m);
        }
    }
    const auto inel = [&out](const GEOSGeometry* r) {
        const std::vector<Punct2> p = geos::puncte(r);
        if (!p.empty()) out.insert(out.end(), p.begin(), p.end() - 1);
    };
    for (const GEOSGeometry* p : poligoane) {
        if (geos::e_gol(p)) continue;
        inel(geos::exterior(p));
        for (int h = 0, n = geos::numar_gauri(p); h < n; ++h)
            inel(geos::gaura(p, h));
        if (out.size() > max_pts) break;
    }
    if (out.size() > max_pts) out.resize(max_pts);
    return out;
}

} // namespace nfp
