// Where the arcs of a rebuilt ring meet another arc or a straight side, the
// corner GEOS gives is where their chords cross: off the curves by up to a
// sagitta over the angle they cross at, a tenth of a millimetre where they
// are nearly tangent, and a crescent's horn ends short of where its circles
// touch. A ring rebuilt again has that corner moved to where the curves
// themselves cross.

#include "operatii/operatii_intern.h"

#include <cmath>
#include <functional>

namespace operatii::intern {

namespace {

// Farthest a corner moves: a horn between circles that touch inside ends
// some tenths of a millimetre short of where they touch.
constexpr double MUTARE_MAX = 0.5;

// How far the corner GEOS gives may stand from where two curves cross at
// `unghi`: the chords lie a sagitta inside their arcs, so their crossing
// slides along the curves by about that over the sine of half the angle.
// Below UNGHI_MIN the two flattened curves part only after a horn.
constexpr double UNGHI_MIN = 10 * PI / 180;
double cat_poate(double unghi) {
    return std::min(MUTARE_MAX, 4 * TOL_CORDA / std::sin(std::abs(unghi) / 2));
}

// How far from where two curves touch their flattened horn may end: where
// they part by the two chords' sagittas, on curvatures k1 and k2 that bend
// apart by their difference (inside) or sum (outside); a straight side has
// none.
double corn(double k1, double k2) {
    const double k = std::min(std::abs(k1 - k2), k1 + k2);
    return k > 0 ? std::min(10 * MUTARE_MAX, 1.5 * std::sqrt(4 * TOL_CORDA / k)) : 10 * MUTARE_MAX;
}

// The angle two curves cross at, from their directions there, whichever
// way each runs.
double intre(Punct2 d1, Punct2 d2) {
    return std::atan2(std::abs(d1.x * d2.y - d1.y * d2.x), std::abs(d1.x * d2.x + d1.y * d2.y));
}

Punct2 tangenta(const Cerc& c, Punct2 p) {
    return {-(p.y - c.cy), p.x - c.cx};
}

std::vector<Punct2> cerc_cerc(const Cerc& a, const Cerc& b) {
    const double dx = b.cx - a.cx, dy = b.cy - a.cy, d = std::hypot(dx, dy);
    if (!(d > 1e-12)) return {};
    const double x = (a.r * a.r - b.r * b.r + d * d) / (2 * d);
    double h2 = a.r * a.r - x * x;
    if (h2 < 0) {
        // Circles that touch, give or take what the tolerance calls touching.
        if (std::abs(d - (a.r + b.r)) > TOL_ATINS && std::abs(d - std::abs(a.r - b.r)) > TOL_ATINS)
            return {};
        h2 = 0;
    }
    const double ux = dx / d, uy = dy / d, h = std::sqrt(h2);
    const Punct2 m{a.cx + x * ux, a.cy + x * uy};
    // Crossings closer than TOL_ATINS are one touching point.
    if (2 * h <= TOL_ATINS) return {m};
    return {{m.x - h * uy, m.y + h * ux}, {m.x + h * uy, m.y - h * ux}};
}

std::vector<Punct2> cerc_dreapta(const Cerc& c, Punct2 p, Punct2 q) {
    const double lx = q.x - p.x, ly = q.y - p.y, l = std::hypot(lx, ly);
    if (!(l > 1e-12)) return {};
    const double ux = lx / l, uy = ly / l;
    const double t0 = (c.cx - p.x) * ux + (c.cy - p.y) * uy;
    const Punct2 m{p.x + t0 * ux, p.y + t0 * uy};
    const double d2 = c.r * c.r - ((c.cx - m.x) * (c.cx - m.x) + (c.cy - m.y) * (c.cy - m.y));
    if (d2 < -2 * c.r * TOL_ATINS) return {};
    const double h = std::sqrt(std::max(d2, 0.0));
    if (2 * h <= TOL_ATINS) return {m}; // a side that touches the circle
    return {{m.x - h * ux, m.y - h * uy}, {m.x + h * ux, m.y + h * uy}};
}

std::optional<Punct2> cel_mai_aproape(const std::vector<Punct2>& x, Punct2 p) {
    std::optional<Punct2> r;
    for (const Punct2& q : x)
        if (!r || std::hypot(q.x - p.x, q.y - p.y) < std::hypot(r->x - p.x, r->y - p.y)) r = q;
    return r;
}

double unghi(Punct2 p, const Cerc& c) {
    return std::atan2(p.y - c.cy, p.x - c.cx);
}

double redus(double a) {
    return std::remainder(a, 2 * PI);
}

} // namespace

void la_intersectii(Varfuri& v, std::vector<const Cerc*>& cerc, std::vector<char>& fixe,
                    const Puncte& pts, const std::vector<std::size_t>& idx, bool inchis,
                    const std::vector<char>* nemiscate, std::vector<Mutare>* mutari) {
    const auto nemiscat = [&](std::size_t i) {
        return nemiscate && idx[i] < nemiscate->size() && (*nemiscate)[idx[i]];
    };
    const std::size_t n = v.size();
    if (n < 3 || cerc.size() != n || fixe.size() != n || idx.size() != n) return;
    const std::size_t np = pts.size();
    // X keeps to the chord a-b of c (b the corner) as the circle bends from
    // it: a circle the run took that is not the curve's own crosses elsewhere.
    const auto pe_coarda = [&](Punct2 X, Punct2 a, Punct2 b, const Cerc* c) {
        const double l = std::hypot(b.x - a.x, b.y - a.y);
        if (!(l > 1e-12)) return true;
        const double d = std::abs((b.x - a.x) * (X.y - a.y) - (b.y - a.y) * (X.x - a.x)) / l;
        const double L = std::hypot(X.x - b.x, X.y - b.y);
        return d <= 1.5 * TOL_CORDA + (c ? 1.5 * L * L / (2 * c->r) : 0.0);
    };
    const auto inainte_de = [&](std::size_t i) { return i > 0 ? i - 1 : (inchis ? np - 1 : i); };
    const auto dupa = [&](std::size_t i) { return i + 1 < np ? i + 1 : (inchis ? 0 : i); };
    const auto xy = [](const Punct3& p) { return Punct2{p.x, p.y}; };
    const auto dist = [](Punct2 a, Punct2 b) { return std::hypot(a.x - b.x, a.y - b.y); };
    const std::size_t nseg = inchis ? n : n - 1;
    // The corners to move: from vertex j0 on, `pasi` straight pieces folded
    // into X, the corner then starting what starts at vertex q.
    struct Colt {
        std::size_t j0, q;
        int pasi;
        Punct2 X;
        double cat;
    };
    std::vector<Colt> colturi;
    std::vector<char> luat(n, 0), sarit(n, 0);
    for (std::size_t k = 0; k < nseg; ++k) {
        const std::size_t j0 = (k + 1) % n;
        if (!inchis && j0 + 1 >= n) break;
        const Cerc* c1 = cerc[k];
        std::size_t q = j0;
        int pasi = 0;
        double lung = 0;
        while (!cerc[q] && pasi < 8 && (inchis || q + 1 < n)) {
            lung += dist(xy(v[q]), xy(v[(q + 1) % n]));
            if (lung > MUTARE_MAX) break;
            q = (q + 1) % n;
            ++pasi;
        }
        std::vector<Punct2> x;
        // The directions of the two curves at a point, for the angle there.
        std::function<double(Punct2)> unghi_la;
        if (c1 && cerc[q] && lung <= MUTARE_MAX && !(cerc[q] == c1 && pasi == 0) &&
            (inchis || q + 1 < n)) {
            const Cerc* c2 = cerc[q];
            x = cerc_cerc(*c1, *c2);
            unghi_la = [=](Punct2 p) { return intre(tangenta(*c1, p), tangenta(*c2, p)); };
        } else if (c1 && !cerc[j0]) {
            // An arc into a straight side: where its circle crosses the side.
            q = j0;
            pasi = 0;
            const Punct2 a = xy(v[j0]), b = xy(v[(j0 + 1) % n]);
            x = cerc_dreapta(*c1, a, b);
            unghi_la = [=](Punct2 p) { return intre(tangenta(*c1, p), {b.x - a.x, b.y - a.y}); };
        } else if (!c1 && cerc[j0]) {
            q = j0;
            pasi = 0;
            const Cerc* c2 = cerc[j0];
            const Punct2 a = xy(v[k]), b = xy(v[j0]);
            x = cerc_dreapta(*c2, a, b);
            unghi_la = [=](Punct2 p) { return intre(tangenta(*c2, p), {b.x - a.x, b.y - a.y}); };
        }
        if (x.empty()) continue;
        Punct2 mijloc{0, 0};
        for (int s = 0; s <= pasi; ++s) {
            const Punct2 p = xy(v[(j0 + static_cast<std::size_t>(s)) % n]);
            mijloc = {mijloc.x + p.x / (pasi + 1), mijloc.y + p.y / (pasi + 1)};
        }
        const std::optional<Punct2> X = cel_mai_aproape(x, mijloc);
        bool merge = X.has_value();
        double cat = 0;
        // Curves that touch, or cross at a small angle, meet past a horn;
        // crossing more steeply, the chords' corner is near the crossing.
        const double k1 = c1 ? 1 / c1->r : 0, k2 = cerc[q] ? 1 / cerc[q]->r : 0;
        const double poate = !merge                                      ? 0
                             : x.size() == 1 || unghi_la(*X) < UNGHI_MIN ? corn(k1, k2)
                                                                         : cat_poate(unghi_la(*X));
        for (int s = 0; s <= pasi && merge; ++s) {
            const std::size_t i = (j0 + static_cast<std::size_t>(s)) % n;
            cat = std::max(cat, dist(*X, xy(v[i])));
            merge = !nemiscat(i) && !luat[i] && cat <= poate;
        }
        // Onto a neighbour, the move would fold a segment away.
        if (!merge || cat == 0 || dist(*X, xy(v[k])) < 1e-6 || dist(*X, xy(v[(q + 1) % n])) < 1e-6)
            continue;
        // Both curves reach X from their own last chords; where two circles
        // touch, the horn's last chords are GEOS's and say nothing.
        const std::size_t a = idx[j0], b = idx[q];
        if (x.size() > 1 && (!pe_coarda(*X, pts[inainte_de(a)], pts[a], c1) ||
                             !pe_coarda(*X, pts[dupa(b)], pts[b], cerc[q])))
            continue;
        for (int s = 0; s <= pasi; ++s)
            luat[(j0 + static_cast<std::size_t>(s)) % n] = 1;
        for (int s = 1; s <= pasi; ++s)
            sarit[(j0 + static_cast<std::size_t>(s)) % n] = 1;
        colturi.push_back({j0, q, pasi, *X, cat});
    }
    if (colturi.empty()) return;
    // The new ring: each corner at X starting what its last vertex started;
    // the old vertex each new one stands for.
    std::vector<const Colt*> colt_la(n, nullptr);
    for (const Colt& c : colturi)
        colt_la[c.j0] = &c;
    Varfuri nou;
    std::vector<const Cerc*> cerc_nou;
    std::vector<char> fixe_noi;
    std::vector<std::size_t> de_unde, idx_nou;
    for (std::size_t i = 0; i < n; ++i) {
        if (sarit[i]) continue;
        Punct3 p = v[i];
        std::size_t u = i;
        if (const Colt* c = colt_la[i]) {
            u = c->q;
            p = {c->X.x, c->X.y, v[u].b};
            if (mutari) mutari->push_back({c->X, c->cat});
        }
        nou.push_back(p);
        cerc_nou.push_back(cerc[u]);
        fixe_noi.push_back(fixe[u]);
        de_unde.push_back(u);
        idx_nou.push_back(idx[u]);
    }
    // Each arc turns by what it turned, and by how far its ends moved round
    // its circle.
    const std::size_t m = nou.size();
    for (std::size_t k = 0; k < (inchis ? m : m - 1); ++k) {
        if (!cerc_nou[k] || std::abs(nou[k].b) < 1e-12) continue;
        const Cerc& c = *cerc_nou[k];
        const Punct2 s0 = xy(v[de_unde[k]]), e0 = xy(v[(de_unde[k] + 1) % n]);
        const double teta = 4 * std::atan(nou[k].b) +
                            redus(unghi(xy(nou[(k + 1) % m]), c) - unghi(e0, c)) -
                            redus(unghi(xy(nou[k]), c) - unghi(s0, c));
        // A move that would turn the arc round, or by much more than its
        // ends moved round its circle, is none: keep its bulge. On a small
        // circle a short move turns an arc by much.
        const double capete = dist(xy(nou[k]), s0) + dist(xy(nou[(k + 1) % m]), e0);
        if (teta * nou[k].b <= 0 || std::abs(teta) >= 2 * PI ||
            std::abs(teta - 4 * std::atan(nou[k].b)) >
                std::max(PI / 6, std::min(PI / 2, 2 * capete / c.r)))
            continue;
        nou[k].b = std::tan(teta / 4);
    }
    v = std::move(nou);
    cerc = std::move(cerc_nou);
    fixe = std::move(fixe_noi);
}

} // namespace operatii::intern
