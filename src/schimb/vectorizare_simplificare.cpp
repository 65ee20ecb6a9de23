// Contact tests and the topology-preserving simplification of traced rings,
// on flat arrays with a grid of edges: the general engine spends most of its
// time building an index object per edge.

#include "schimb/vectorizare_intern.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace vectorizare::intern {

namespace {

// The side of q from the line p1 -> p2: 1 left, -1 right, 0 on it. The fast
// answer where the rounding error cannot reach the sign, the engine's exact
// one otherwise: the same answer the engine's own tests give.
int orientare(Punct2 p1, Punct2 p2, Punct2 q) {
    const double st = (p1.x - q.x) * (p2.y - q.y);
    const double dr = (p1.y - q.y) * (p2.x - q.x);
    const double det = st - dr;
    double suma;
    if (st > 0.0) {
        if (dr <= 0.0) return (det > 0) - (det < 0);
        suma = st + dr;
    } else if (st < 0.0) {
        if (dr >= 0.0) return (det > 0) - (det < 0);
        suma = -st - dr;
    } else {
        return (det > 0) - (det < 0);
    }
    const double marja = 1e-15 * suma;
    if (det >= marja || -det >= marja) return (det > 0) - (det < 0);
    // Corner-cut pixel outlines are sixteenths well inside 2^21: their
    // differences and products are exact, and so is the sign.
    const auto saisprezecimi = [](double v) {
        const double s = v * 16.0;
        return std::abs(v) < 2097152.0 && s == std::trunc(s);
    };
    if (saisprezecimi(p1.x) && saisprezecimi(p1.y) && saisprezecimi(p2.x) && saisprezecimi(p2.y) &&
        saisprezecimi(q.x) && saisprezecimi(q.y))
        return (det > 0) - (det < 0);
    const int o = GEOSOrientationIndex_r(geos::context(), p1.x, p1.y, p2.x, p2.y, q.x, q.y);
    if (o == 2) throw geos::EroareGeos(QStringLiteral("orientation"));
    return o;
}

struct Cutie {
    double x0, y0, x1, y1;
};

Cutie cutie(Punct2 a, Punct2 b) {
    return {std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
}

bool se_suprapun(const Cutie& a, const Cutie& b) {
    return a.x0 <= b.x1 && b.x0 <= a.x1 && a.y0 <= b.y1 && b.y0 <= a.y1;
}

bool in_cutie(Punct2 a, Punct2 b, Punct2 q) {
    return q.x >= std::min(a.x, b.x) && q.x <= std::max(a.x, b.x) && q.y >= std::min(a.y, b.y) &&
           q.y <= std::max(a.y, b.y);
}

bool capat(Punct2 q, Punct2 a, Punct2 b) {
    return q == a || q == b;
}

// Whether p1-p2 and q1-q2 meet at a point that is not an end of both, as the
// engine's line intersector decides it (identical edges do not count).
bool interioara(Punct2 p1, Punct2 p2, Punct2 q1, Punct2 q2) {
    if (!se_suprapun(cutie(p1, p2), cutie(q1, q2))) return false;
    const int pq1 = orientare(p1, p2, q1), pq2 = orientare(p1, p2, q2);
    if ((pq1 > 0 && pq2 > 0) || (pq1 < 0 && pq2 < 0)) return false;
    const int qp1 = orientare(q1, q2, p1), qp2 = orientare(q1, q2, p2);
    if ((qp1 > 0 && qp2 > 0) || (qp1 < 0 && qp2 < 0)) return false;
    const auto interior = [&](std::initializer_list<Punct2> puncte) {
        for (const Punct2 i : puncte)
            if (!capat(i, p1, p2) || !capat(i, q1, q2)) return true;
        return false;
    };
    if (pq1 == 0 && pq2 == 0 && qp1 == 0 && qp2 == 0) {
        const bool q1p = in_cutie(p1, p2, q1), q2p = in_cutie(p1, p2, q2);
        const bool p1q = in_cutie(q1, q2, p1), p2q = in_cutie(q1, q2, p2);
        if (q1p && q2p) return interior({q1, q2});
        if (p1q && p2q) return interior({p1, p2});
        if (q1p && p1q) return interior({q1, p1});
        if (q1p && p2q) return interior({q1, p2});
        if (q2p && p1q) return interior({q2, p1});
        if (q2p && p2q) return interior({q2, p2});
        return false;
    }
    if (pq1 == 0 || pq2 == 0 || qp1 == 0 || qp2 == 0) {
        Punct2 i;
        if (p1 == q1 || p1 == q2)
            i = p1;
        else if (p2 == q1 || p2 == q2)
            i = p2;
        else if (pq1 == 0)
            i = q1;
        else if (pq2 == 0)
            i = q2;
        else if (qp1 == 0)
            i = p1;
        else
            i = p2;
        return interior({i});
    }
    return true;
}

// Whether two closed edges share any point.
bool ating(Punct2 p1, Punct2 p2, Punct2 q1, Punct2 q2) {
    if (!se_suprapun(cutie(p1, p2), cutie(q1, q2))) return false;
    const int pq1 = orientare(p1, p2, q1), pq2 = orientare(p1, p2, q2);
    if ((pq1 > 0 && pq2 > 0) || (pq1 < 0 && pq2 < 0)) return false;
    const int qp1 = orientare(q1, q2, p1), qp2 = orientare(q1, q2, p2);
    if ((qp1 > 0 && qp2 > 0) || (qp1 < 0 && qp2 < 0)) return false;
    // Collinear edges whose boxes meet overlap; otherwise the signs cross.
    return true;
}

// Neighbouring edges of one ring meet at their shared vertex; they are in
// contact only when the later one folds back along the earlier.
bool se_intorc(Punct2 a, Punct2 v, Punct2 b) {
    return orientare(a, v, b) == 0 && (a.x - v.x) * (b.x - v.x) + (a.y - v.y) * (b.y - v.y) > 0;
}

struct Muchie {
    Punct2 a, b;
    uint32_t inel, k; // its ring and its index in that ring
    uint32_t n;       // the ring's edge count
};

// A grid of edges over their box: each edge listed in every cell its box
// covers, built once.
class Grila {
public:
    explicit Grila(const std::vector<Muchie>& m) {
        c_ = {INFINITY, INFINITY, -INFINITY, -INFINITY};
        for (const Muchie& e : m) {
            c_.x0 = std::min({c_.x0, e.a.x, e.b.x});
            c_.y0 = std::min({c_.y0, e.a.y, e.b.y});
            c_.x1 = std::max({c_.x1, e.a.x, e.b.x});
            c_.y1 = std::max({c_.y1, e.a.y, e.b.y});
        }
        const double w = std::max(c_.x1 - c_.x0, 1e-9), h = std::max(c_.y1 - c_.y0, 1e-9);
        latura_ = std::max(std::sqrt(w * h / static_cast<double>(std::max<size_t>(m.size(), 1))),
                           std::max(w, h) / 1024.0);
        nx_ = static_cast<int>(w / latura_) + 1;
        ny_ = static_cast<int>(h / latura_) + 1;
        start_.assign(static_cast<size_t>(nx_) * ny_ + 1, 0);
        for (const Muchie& e : m)
            pentru_celule(cutie(e.a, e.b), [&](size_t k) {
                ++start_[k + 1];
                return false;
            });
        for (size_t k = 1; k < start_.size(); ++k)
            start_[k] += start_[k - 1];
        id_.resize(start_.back());
        std::vector<uint32_t> pus(start_.begin(), start_.end() - 1);
        for (uint32_t i = 0; i < m.size(); ++i)
            pentru_celule(cutie(m[i].a, m[i].b), [&](size_t k) {
                id_[pus[k]++] = i;
                return false;
            });
    }

    // Calls f with every cell the box covers until f returns true.
    template <typename F> void pentru_celule(const Cutie& b, F&& f) const {
        const int i0 = indice(b.x0, c_.x0, nx_), i1 = indice(b.x1, c_.x0, nx_);
        const int j0 = indice(b.y0, c_.y0, ny_), j1 = indice(b.y1, c_.y0, ny_);
        for (int j = j0; j <= j1; ++j)
            for (int i = i0; i <= i1; ++i)
                if (f(static_cast<size_t>(j) * nx_ + i)) return;
    }

    size_t celule() const { return start_.size() - 1; }
    const uint32_t* inceput(size_t k) const { return id_.data() + start_[k]; }
    const uint32_t* sfarsit(size_t k) const { return id_.data() + start_[k + 1]; }
    // The cell holding a point: a pair of edges is tested in one cell only.
    size_t al(double x, double y) const {
        return static_cast<size_t>(indice(y, c_.y0, ny_)) * nx_ + indice(x, c_.x0, nx_);
    }

private:
    int indice(double v, double o, int n) const {
        return std::clamp(static_cast<int>((v - o) / latura_), 0, n - 1);
    }

    Cutie c_{};
    double latura_ = 1;
    int nx_ = 1, ny_ = 1;
    std::vector<uint32_t> start_, id_;
};

} // namespace

namespace {

// The edges of every ring of some polygons, with a grid over them.
class Muchii {
public:
    explicit Muchii(const std::vector<Poligon>& poligoane) {
        uint32_t r = 0;
        const auto adauga = [&](const Inel& in) {
            const auto n = static_cast<uint32_t>(in.size());
            inceput_.push_back(static_cast<uint32_t>(m_.size()));
            for (uint32_t k = 0; k < n; ++k)
                m_.push_back({in[k], in[(k + 1) % n], r, k, n});
            ++r;
        };
        for (const Poligon& p : poligoane) {
            adauga(p.ext);
            for (const Inel& g : p.gauri)
                adauga(g);
        }
        inceput_.push_back(static_cast<uint32_t>(m_.size()));
        if (!m_.empty()) g_.emplace(m_);
    }

    const std::vector<Muchie>& toate() const { return m_; }
    const Grila& grila() const { return *g_; }
    // The first edge of ring r in toate().
    uint32_t inceput(uint32_t r) const { return inceput_[r]; }

    bool se_ating() const {
        if (m_.size() < 2) return false;
        const Grila& g = *g_;
        for (size_t k = 0; k < g.celule(); ++k)
            for (const uint32_t* u = g.inceput(k); u != g.sfarsit(k); ++u)
                for (const uint32_t* v = u + 1; v != g.sfarsit(k); ++v) {
                    const Muchie &e = m_[*u], &f = m_[*v];
                    const Cutie a = cutie(e.a, e.b), b = cutie(f.a, f.b);
                    if (!se_suprapun(a, b)) continue;
                    // Each pair once: in the cell of its boxes' common corner.
                    if (g.al(std::max(a.x0, b.x0), std::max(a.y0, b.y0)) != k) continue;
                    if (e.inel == f.inel && f.k == (e.k + 1) % e.n) {
                        if (se_intorc(e.a, e.b, f.b)) return true;
                    } else if (e.inel == f.inel && e.k == (f.k + 1) % f.n) {
                        if (se_intorc(f.a, f.b, e.b)) return true;
                    } else if (ating(e.a, e.b, f.a, f.b)) {
                        return true;
                    }
                }
        return false;
    }

private:
    std::vector<Muchie> m_;
    std::vector<uint32_t> inceput_;
    std::optional<Grila> g_;
};

} // namespace

bool se_ating(const std::vector<Poligon>& poligoane) {
    return Muchii(poligoane).se_ating();
}

namespace {

// The distance from p to the edge a-b, computed as the engine does.
double la_muchie(Punct2 p, Punct2 a, Punct2 b) {
    const auto dist = [](Punct2 u, Punct2 v) {
        const double dx = u.x - v.x, dy = u.y - v.y;
        return std::sqrt(dx * dx + dy * dy);
    };
    if (a == b) return dist(p, a);
    const double len2 = (b.x - a.x) * (b.x - a.x) + (b.y - a.y) * (b.y - a.y);
    const double r = ((p.x - a.x) * (b.x - a.x) + (p.y - a.y) * (b.y - a.y)) / len2;
    if (r <= 0.0) return dist(p, a);
    if (r >= 1.0) return dist(p, b);
    const double s = ((a.y - p.y) * (b.x - a.x) - (a.x - p.x) * (b.y - a.y)) / len2;
    return std::fabs(s) * std::sqrt(len2);
}

class Simplificare {
public:
    Simplificare(std::vector<Poligon>& grup, const Muchii& m, double tol)
        : tol_(tol), m_(m), scoasa_(m.toate().size(), 0), vazuta_(m.toate().size(), 0) {
        for (Poligon& p : grup) {
            inele_.push_back(&p.ext);
            for (Inel& g : p.gauri)
                inele_.push_back(&g);
        }
        if (!m.toate().empty()) iesire_celule_.resize(m.grila().celule());
    }

    void ruleaza() {
        for (uint32_t r = 0; r < inele_.size(); ++r) {
            Inel& in = *inele_[r];
            if (in.size() < 2) continue;
            in.push_back(in.front());
            rezultat_.clear();
            sectiune(r, in);
            // The kept points, without the ring's closing repeat.
            Inel nou;
            nou.reserve(rezultat_.size());
            for (const auto& [a, b] : rezultat_)
                nou.push_back(a);
            in = std::move(nou);
        }
    }

private:
    struct Cadru {
        uint32_t i, j, adancime;
    };

    double tol_;
    const Muchii& m_;
    std::vector<Inel*> inele_;
    std::vector<uint8_t> scoasa_;
    std::vector<uint32_t> vazuta_, vazuta_iesire_;
    uint32_t interogare_ = 0;
    std::vector<std::pair<Punct2, Punct2>> iesire_;
    std::vector<std::vector<uint32_t>> iesire_celule_;
    std::vector<std::pair<Punct2, Punct2>> rezultat_;

    size_t marime_rezultat() const { return rezultat_.empty() ? 0 : rezultat_.size() + 1; }

    // Douglas-Peucker from the first point to the closing one, depth first,
    // the near half first; a ring keeps at least four coordinates.
    void sectiune(uint32_t r, const Inel& pts) {
        std::vector<Cadru> stiva{{0, static_cast<uint32_t>(pts.size() - 1), 0}};
        constexpr size_t MINIM = 4;
        while (!stiva.empty()) {
            const Cadru c = stiva.back();
            stiva.pop_back();
            const uint32_t adancime = c.adancime + 1;
            if (c.i + 1 == c.j) {
                rezultat_.push_back({pts[c.i], pts[c.j]});
                continue;
            }
            bool se_poate = true;
            if (marime_rezultat() < MINIM && adancime + 1 < MINIM) se_poate = false;
            double dmax = -1.0;
            uint32_t kmax = c.i;
            for (uint32_t k = c.i + 1; k < c.j; ++k) {
                const double d = la_muchie(pts[k], pts[c.i], pts[c.j]);
                if (d > dmax) {
                    dmax = d;
                    kmax = k;
                }
            }
            if (dmax > tol_) se_poate = false;
            if (se_poate && !intersectie_rea(r, c.i, c.j, pts[c.i], pts[c.j])) {
                for (uint32_t k = c.i; k < c.j; ++k)
                    scoasa_[m_.inceput(r) + k] = 1;
                const auto id = static_cast<uint32_t>(iesire_.size());
                iesire_.push_back({pts[c.i], pts[c.j]});
                vazuta_iesire_.push_back(0);
                m_.grila().pentru_celule(cutie(pts[c.i], pts[c.j]), [&](size_t k) {
                    iesire_celule_[k].push_back(id);
                    return false;
                });
                rezultat_.push_back({pts[c.i], pts[c.j]});
                continue;
            }
            stiva.push_back({kmax, c.j, adancime});
            stiva.push_back({c.i, kmax, adancime});
        }
    }

    // The shortcut i-j of ring r may not meet the inside of a kept edge, nor
    // of an edge still in place outside the section it replaces.
    bool intersectie_rea(uint32_t r, uint32_t i, uint32_t j, Punct2 a, Punct2 b) {
        ++interogare_;
        bool rea = false;
        const std::vector<Muchie>& m = m_.toate();
        m_.grila().pentru_celule(cutie(a, b), [&](size_t k) {
            for (const uint32_t id : iesire_celule_[k]) {
                if (vazuta_iesire_[id] == interogare_) continue;
                vazuta_iesire_[id] = interogare_;
                if (interioara(iesire_[id].first, iesire_[id].second, a, b)) return rea = true;
            }
            for (const uint32_t* it = m_.grila().inceput(k); it != m_.grila().sfarsit(k); ++it) {
                const uint32_t id = *it;
                if (scoasa_[id] || vazuta_[id] == interogare_) continue;
                vazuta_[id] = interogare_;
                const Muchie& e = m[id];
                if (!interioara(e.a, e.b, a, b)) continue;
                if (e.inel == r && e.k >= i && e.k < j) continue;
                return rea = true;
            }
            return false;
        });
        return rea;
    }
};

} // namespace

void simplifica(std::vector<Poligon>& grup, double tol) {
    const Muchii m(grup);
    Simplificare(grup, m, tol).ruleaza();
}

bool simplifica_separate(std::vector<Poligon>& grup, double tol) {
    const Muchii m(grup);
    if (m.se_ating()) return false;
    Simplificare(grup, m, tol).ruleaza();
    return true;
}

} // namespace vectorizare::intern
