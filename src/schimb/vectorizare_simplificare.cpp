// Contact tests and the topology-preserving simplification of traced rings,
// on flat arrays with a grid of edges: the general engine spends most of its
// time building an index object per edge.

#include "schimb/vectorizare_intern.h"

#include "limbi/limbi.h"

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
    if (o == 2)
        throw geos::EroareGeos(limbi::tr(
            "Geometry error: {mesaj}", {{QStringLiteral("mesaj"), QStringLiteral("orientation")}}));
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

// The sides of each edge's ends from the other edge's line: pq the ends of
// q from p, qp the ends of p from q. None when the edges cannot meet.
struct Laturi {
    int pq1, pq2, qp1, qp2;
};

std::optional<Laturi> laturi(Punct2 p1, Punct2 p2, Punct2 q1, Punct2 q2) {
    if (!se_suprapun(cutie(p1, p2), cutie(q1, q2))) return std::nullopt;
    const int pq1 = orientare(p1, p2, q1), pq2 = orientare(p1, p2, q2);
    if ((pq1 > 0 && pq2 > 0) || (pq1 < 0 && pq2 < 0)) return std::nullopt;
    const int qp1 = orientare(q1, q2, p1), qp2 = orientare(q1, q2, p2);
    if ((qp1 > 0 && qp2 > 0) || (qp1 < 0 && qp2 < 0)) return std::nullopt;
    return Laturi{pq1, pq2, qp1, qp2};
}

// Whether p1-p2 and q1-q2 meet at a point that is not an end of both, as the
// engine's line intersector decides it (identical edges do not count).
bool interioara(Punct2 p1, Punct2 p2, Punct2 q1, Punct2 q2) {
    const std::optional<Laturi> l = laturi(p1, p2, q1, q2);
    if (!l) return false;
    const auto [pq1, pq2, qp1, qp2] = *l;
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

// Whether two closed edges share any point: collinear edges whose boxes
// meet overlap; otherwise the sides cross.
bool ating(Punct2 p1, Punct2 p2, Punct2 q1, Punct2 q2) {
    return laturi(p1, p2, q1, q2).has_value();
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
// covers. Rebuilt for every group on the buffers of the last one.
class Grila {
public:
    void construieste(const std::vector<Muchie>& m) {
        c_ = {INFINITY, INFINITY, -INFINITY, -INFINITY};
        for (const Muchie& e : m) {
            c_.x0 = std::min(c_.x0, std::min(e.a.x, e.b.x));
            c_.y0 = std::min(c_.y0, std::min(e.a.y, e.b.y));
            c_.x1 = std::max(c_.x1, std::max(e.a.x, e.b.x));
            c_.y1 = std::max(c_.y1, std::max(e.a.y, e.b.y));
        }
        const double w = std::max(c_.x1 - c_.x0, 1e-9), h = std::max(c_.y1 - c_.y0, 1e-9);
        latura_ = std::max(std::sqrt(w * h / static_cast<double>(std::max<size_t>(m.size(), 1))),
                           std::max(w, h) / 1024.0);
        nx_ = static_cast<int>(w / latura_) + 1;
        ny_ = static_cast<int>(h / latura_) + 1;
        start_.assign(static_cast<size_t>(nx_) * ny_ + 1, 0);
        domenii_.clear();
        for (const Muchie& e : m) {
            domenii_.push_back(domeniu(cutie(e.a, e.b)));
            const Domeniu& d = domenii_.back();
            for (int j = d.j0; j <= d.j1; ++j)
                for (int i = d.i0; i <= d.i1; ++i)
                    ++start_[static_cast<size_t>(j) * nx_ + i + 1];
        }
        for (size_t k = 1; k < start_.size(); ++k)
            start_[k] += start_[k - 1];
        id_.resize(start_.back());
        pus_.assign(start_.begin(), start_.end() - 1);
        for (uint32_t e = 0; e < m.size(); ++e) {
            const Domeniu& d = domenii_[e];
            for (int j = d.j0; j <= d.j1; ++j)
                for (int i = d.i0; i <= d.i1; ++i)
                    id_[pus_[static_cast<size_t>(j) * nx_ + i]++] = e;
        }
    }

    // Calls f with every cell the box covers until f returns true.
    template <typename F> void pentru_celule(const Cutie& b, F&& f) const {
        const Domeniu d = domeniu(b);
        for (int j = d.j0; j <= d.j1; ++j)
            for (int i = d.i0; i <= d.i1; ++i)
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
    struct Domeniu {
        int i0, i1, j0, j1;
    };
    int indice(double v, double o, int n) const {
        return std::clamp(static_cast<int>((v - o) / latura_), 0, n - 1);
    }
    Domeniu domeniu(const Cutie& b) const {
        return {indice(b.x0, c_.x0, nx_), indice(b.x1, c_.x0, nx_), indice(b.y0, c_.y0, ny_),
                indice(b.y1, c_.y0, ny_)};
    }

    Cutie c_{};
    double latura_ = 1;
    int nx_ = 1, ny_ = 1;
    std::vector<uint32_t> start_, id_, pus_;
    std::vector<Domeniu> domenii_;
};

double distanta(Punct2 u, Punct2 v) {
    const double dx = u.x - v.x, dy = u.y - v.y;
    return std::sqrt(dx * dx + dy * dy);
}

// Distances to the edge a-b, to the bit as the engine computes them, with
// the divisions it needs only where its tests are close.
class Coarda {
public:
    Coarda(Punct2 a, Punct2 b)
        : a_(a), b_(b), dx_(b.x - a.x), dy_(b.y - a.y), len2_(dx_ * dx_ + dy_ * dy_),
          rad_(std::sqrt(len2_)), aproape_(len2_ * 0.9999999) {}

    double la(Punct2 p) const {
        if (a_ == b_) return distanta(p, a_);
        const double n = (p.x - a_.x) * dx_ + (p.y - a_.y) * dy_;
        // n / len2 <= 0 and >= 1 read off n where the quotient cannot round
        // across them.
        if (n <= 0.0) return distanta(p, a_);
        if (n >= len2_) return distanta(p, b_);
        if (n < 1e-290 || n > aproape_) {
            const double r = n / len2_;
            if (r <= 0.0) return distanta(p, a_);
            if (r >= 1.0) return distanta(p, b_);
        }
        const double s = ((a_.y - p.y) * dx_ - (a_.x - p.x) * dy_) / len2_;
        return std::fabs(s) * rad_;
    }

private:
    Punct2 a_, b_;
    double dx_, dy_, len2_, rad_, aproape_;
};

} // namespace

struct Simplificator::Date {
    // The edges of the group's rings and the grid over them.
    std::vector<Muchie> m;
    std::vector<uint32_t> inceput; // the first edge of each ring
    Grila gr;

    std::vector<uint32_t> poligon; // of each ring

    void incarca(const std::vector<Poligon>& poligoane) {
        m.clear();
        inceput.clear();
        poligon.clear();
        uint32_t r = 0;
        const auto adauga = [&](const Inel& in, size_t p) {
            const auto n = static_cast<uint32_t>(in.size());
            inceput.push_back(static_cast<uint32_t>(m.size()));
            poligon.push_back(static_cast<uint32_t>(p));
            for (uint32_t k = 0; k < n; ++k)
                m.push_back({in[k], in[(k + 1) % n], r, k, n});
            ++r;
        };
        for (size_t p = 0; p < poligoane.size(); ++p) {
            adauga(poligoane[p].ext, p);
            for (const Inel& g : poligoane[p].gauri)
                adauga(g, p);
        }
        inceput.push_back(static_cast<uint32_t>(m.size()));
        if (!m.empty()) gr.construieste(m);
    }

    // Calls f with the polygons of every two edges in contact, until f
    // returns true.
    template <typename F> void contacte(F&& f) const {
        if (m.size() < 2) return;
        for (size_t k = 0; k < gr.celule(); ++k)
            for (const uint32_t* u = gr.inceput(k); u != gr.sfarsit(k); ++u)
                for (const uint32_t* v = u + 1; v != gr.sfarsit(k); ++v) {
                    const Muchie &e = m[*u], &h = m[*v];
                    const Cutie a = cutie(e.a, e.b), b = cutie(h.a, h.b);
                    if (!se_suprapun(a, b)) continue;
                    // Each pair once: in the cell of its boxes' common corner.
                    if (gr.al(std::max(a.x0, b.x0), std::max(a.y0, b.y0)) != k) continue;
                    bool atinse;
                    if (e.inel == h.inel && h.k == (e.k + 1) % e.n)
                        atinse = se_intorc(e.a, e.b, h.b);
                    else if (e.inel == h.inel && e.k == (h.k + 1) % h.n)
                        atinse = se_intorc(h.a, h.b, e.b);
                    else
                        atinse = ating(e.a, e.b, h.a, h.b);
                    if (atinse && f(poligon[e.inel], poligon[h.inel])) return;
                }
    }

    bool se_ating() const {
        bool da = false;
        contacte([&](uint32_t, uint32_t) { return da = true; });
        return da;
    }

    // The simplification's state: input edges taken out, the edges kept so
    // far (listed per cell), the stamps of one query.
    double tol = 0;
    std::vector<uint8_t> scoasa;
    std::vector<uint32_t> vazuta, vazuta_iesire;
    uint32_t interogare = 0;
    std::vector<std::pair<Punct2, Punct2>> iesire;
    // Kept edges listed per cell: the cell's last entry, and per entry its
    // edge and the cell's entry before it.
    struct Intrare {
        int32_t muchie, inainte;
    };
    std::vector<int32_t> cap;
    std::vector<Intrare> intrari;
    std::vector<Punct2> rezultat;
    struct Cadru {
        uint32_t i, j, adancime;
    };
    std::vector<Cadru> stiva;

    void simplifica(std::vector<Poligon>& grup, double t) {
        tol = t;
        scoasa.assign(m.size(), 0);
        vazuta.assign(m.size(), 0);
        interogare = 0;
        iesire.clear();
        vazuta_iesire.clear();
        intrari.clear();
        if (!m.empty()) cap.assign(gr.celule(), -1);
        uint32_t r = 0;
        const auto inel = [&](Inel& in) {
            if (in.size() >= 2) {
                in.push_back(in.front());
                rezultat.clear();
                sectiune(r, in);
                // The kept points, without the ring's closing repeat.
                in.assign(rezultat.begin(), rezultat.end());
            }
            ++r;
        };
        for (Poligon& p : grup) {
            inel(p.ext);
            for (Inel& h : p.gauri)
                inel(h);
        }
    }

    // Douglas-Peucker from the first point to the closing one, depth first,
    // the near half first; a ring keeps at least four coordinates.
    void sectiune(uint32_t r, const Inel& pts) {
        constexpr size_t MINIM = 4;
        size_t pastrate = 0; // the result's edges
        stiva.assign(1, {0, static_cast<uint32_t>(pts.size() - 1), 0});
        while (!stiva.empty()) {
            const Cadru c = stiva.back();
            stiva.pop_back();
            const uint32_t adancime = c.adancime + 1;
            if (c.i + 1 == c.j) {
                rezultat.push_back(pts[c.i]);
                ++pastrate;
                continue;
            }
            bool se_poate = true;
            const size_t marime = pastrate == 0 ? 0 : pastrate + 1;
            if (marime < MINIM && adancime + 1 < MINIM) se_poate = false;
            double dmax = -1.0;
            uint32_t kmax = c.i;
            const Coarda coarda(pts[c.i], pts[c.j]);
            for (uint32_t k = c.i + 1; k < c.j; ++k) {
                const double d = coarda.la(pts[k]);
                if (d > dmax) {
                    dmax = d;
                    kmax = k;
                }
            }
            if (dmax > tol) se_poate = false;
            if (se_poate && !intersectie_rea(r, c.i, c.j, pts[c.i], pts[c.j])) {
                for (uint32_t k = c.i; k < c.j; ++k)
                    scoasa[inceput[r] + k] = 1;
                const auto id = static_cast<int32_t>(iesire.size());
                iesire.push_back({pts[c.i], pts[c.j]});
                vazuta_iesire.push_back(0);
                gr.pentru_celule(cutie(pts[c.i], pts[c.j]), [&](size_t k) {
                    intrari.push_back({id, cap[k]});
                    cap[k] = static_cast<int32_t>(intrari.size() - 1);
                    return false;
                });
                rezultat.push_back(pts[c.i]);
                ++pastrate;
                continue;
            }
            stiva.push_back({kmax, c.j, adancime});
            stiva.push_back({c.i, kmax, adancime});
        }
    }

    // The shortcut i-j of ring r may not meet the inside of a kept edge, nor
    // of an edge still in place outside the section it replaces.
    bool intersectie_rea(uint32_t r, uint32_t i, uint32_t j, Punct2 a, Punct2 b) {
        ++interogare;
        bool rea = false;
        gr.pentru_celule(cutie(a, b), [&](size_t k) {
            for (int32_t n = cap[k]; n >= 0; n = intrari[static_cast<size_t>(n)].inainte) {
                const auto id = static_cast<size_t>(intrari[static_cast<size_t>(n)].muchie);
                if (vazuta_iesire[id] == interogare) continue;
                vazuta_iesire[id] = interogare;
                if (interioara(iesire[id].first, iesire[id].second, a, b)) return rea = true;
            }
            for (const uint32_t* it = gr.inceput(k); it != gr.sfarsit(k); ++it) {
                const uint32_t id = *it;
                if (scoasa[id] || vazuta[id] == interogare) continue;
                vazuta[id] = interogare;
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

Simplificator::Simplificator() : d_(std::make_unique<Date>()) {}
Simplificator::~Simplificator() = default;

bool Simplificator::se_ating(const std::vector<Poligon>& poligoane) {
    d_->incarca(poligoane);
    return d_->se_ating();
}

void Simplificator::simplifica(std::vector<Poligon>& grup, double tol) {
    d_->incarca(grup);
    d_->simplifica(grup, tol);
}

std::vector<std::pair<uint32_t, uint32_t>>
Simplificator::contacte(const std::vector<Poligon>& poligoane) {
    d_->incarca(poligoane);
    std::vector<std::pair<uint32_t, uint32_t>> r;
    d_->contacte([&](uint32_t a, uint32_t b) {
        r.emplace_back(a, b);
        return false;
    });
    return r;
}

bool Simplificator::simplifica_separate(std::vector<Poligon>& grup, double tol) {
    d_->incarca(grup);
    if (d_->se_ating()) return false;
    d_->simplifica(grup, tol);
    return true;
}

bool se_ating(const std::vector<Poligon>& poligoane) {
    return Simplificator().se_ating(poligoane);
}

void simplifica(std::vector<Poligon>& grup, double tol) {
    Simplificator().simplifica(grup, tol);
}

} // namespace vectorizare::intern
