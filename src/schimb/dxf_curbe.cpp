// ELLIPSE and SPLINE entities as Bezier pieces in the point-list form, and
// the flattening for the curves that no Bezier piece draws exactly.
//
// A B-spline of degree 1 to 3 without weights is cut at its knots: the
// Bezier points of each knot span are the blossoms of its control points
// (de Boor's recursion with the span's ends as arguments), which holds for
// clamped, unclamped and periodic knot vectors alike.

#include "limbi/limbi.h"
#include "schimb/dxf_intern.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace dxf_io::intern {

namespace {

constexpr double PI = std::numbers::pi;
constexpr double BEZ = geometrie::BEZ;
// The highest degree the fallback evaluates.
constexpr size_t GRAD_MAX = 25;

struct P2 {
    double x = 0, y = 0;
};

P2 operator+(P2 a, P2 b) {
    return {a.x + b.x, a.y + b.y};
}
P2 operator-(P2 a, P2 b) {
    return {a.x - b.x, a.y - b.y};
}
P2 operator*(double k, P2 a) {
    return {k * a.x, k * a.y};
}
double lung(P2 a) {
    return std::hypot(a.x, a.y);
}

[[noreturn]] void nu_se_poate() {
    throw Eroare(limbi::tr("the curve cannot be converted"));
}

P2 pune(const Matrice& m, P2 p) {
    return {m.a * p.x + m.b * p.y + m.e, m.c * p.x + m.d * p.y + m.f};
}

// The ellipse's frame: the unit circle (cos t, sin t) to the plan.
Matrice cadru_elipsa(const Entitate& e) {
    const V3 c = e.p10, maj = e.p11;
    const double l = std::sqrt(e.extr.x * e.extr.x + e.extr.y * e.extr.y + e.extr.z * e.extr.z);
    const V3 n = l > 0 ? V3{e.extr.x / l, e.extr.y / l, e.extr.z / l} : V3{0, 0, 1};
    const double k = e.nr(N40, 1.0);
    // Minor axis: ratio times N x major.
    const V3 mic{k * (n.y * maj.z - n.z * maj.y), k * (n.z * maj.x - n.x * maj.z),
                 k * (n.x * maj.y - n.y * maj.x)};
    return Matrice{maj.x, mic.x, maj.y, mic.y, c.x, c.y};
}

// Parameter range of an ELLIPSE, radians: start and sweep in (0, 2 pi].
std::pair<double, double> parametri_elipsa(const Entitate& e) {
    const double t1 = e.nr(N41, 0.0), t2 = e.nr(N42, 2 * PI);
    double s = std::fmod(t2 - t1, 2 * PI);
    if (s < 0) s += 2 * PI;
    if (s <= 1e-12) s = 2 * PI;
    return {t1, s};
}

// ---- B-splines ----

struct Curba {
    int p = 3;
    std::vector<double> u;
    std::vector<P2> d;
    std::vector<double> w; // empty: not rational
};

// The knots, control points and weights of a SPLINE, checked; a periodic
// spline stored with one knot more than control points gets its wrap.
Curba curba_spline(const Spline& s) {
    Curba c;
    c.p = s.grad;
    if (c.p < 1) nu_se_poate();
    c.d.reserve(s.control.size() + static_cast<size_t>(std::min(c.p, 3)));
    for (const V3& v : s.control)
        c.d.push_back({v.x, v.y});
    c.u = s.noduri;
    const size_t n = c.d.size(), p = static_cast<size_t>(c.p);
    if (n < p + 1) nu_se_poate();
    if (c.u.size() == n + 1 && (s.flag & 2) && n >= p) {
        // Compact periodic form: wrap p control points and continue the knots.
        const double per = c.u[n] - c.u[0];
        for (size_t i = 0; i < p; ++i)
            c.d.push_back(c.d[i]);
        for (size_t i = 1; i <= 2 * p; ++i)
            c.u.push_back(c.u[i] + per);
        if (s.ponderi.size() == n) {
            c.w = s.ponderi;
            for (size_t i = 0; i < p; ++i)
                c.w.push_back(c.w[i]);
        }
    } else if (s.ponderi.size() == n) {
        c.w = s.ponderi;
    }
    if (c.u.size() != c.d.size() + p + 1) nu_se_poate();
    for (size_t i = 1; i < c.u.size(); ++i)
        if (!(c.u[i] >= c.u[i - 1])) nu_se_poate();
    if (!(c.u[c.d.size()] > c.u[p])) nu_se_poate();
    if (!c.w.empty()) {
        for (double x : c.w)
            if (!(x > 0)) nu_se_poate();
        const bool egale = std::all_of(c.w.begin(), c.w.end(), [&](double x) {
            return std::fabs(x - c.w[0]) <= 1e-12 * std::fabs(c.w[0]);
        });
        if (egale) c.w.clear();
    }
    return c;
}

// The blossom of the curve's span k at the arguments t[0..p-1].
P2 floare(const Curba& c, size_t k, const double* t) {
    const size_t p = static_cast<size_t>(c.p);
    P2 d[4];
    for (size_t j = 0; j <= p; ++j)
        d[j] = c.d[k - p + j];
    for (size_t r = 1; r <= p; ++r)
        for (size_t j = p; j >= r; --j) {
            const size_t i = k - p + j;
            const double a = (t[r - 1] - c.u[i]) / (c.u[i + p + 1 - r] - c.u[i]);
            d[j] = (1 - a) * d[j - 1] + a * d[j];
        }
    return d[p];
}

std::vector<Varfuri> bezier_spline(const Curba& c, const Matrice& m, Context* ctx) {
    if (c.p > 3 || !c.w.empty()) nu_se_poate();
    const size_t p = static_cast<size_t>(c.p), n = c.d.size();
    // Known before one is built: p vertices per span of the curve, each span
    // drawn with as many points as a Bezier piece.
    int64_t varfuri = 1, puncte = 1;
    for (size_t k = p; k < n; ++k)
        if (c.u[k + 1] > c.u[k]) {
            varfuri += static_cast<int64_t>(p);
            puncte += p == 1 ? 1 : geometrie::PUNCTE_BEZIER;
        }
    if (ctx && puncte > MAX_VARFURI - ctx->varfuri) throw EroarePreaMare::varfuri(ctx->nume);
    std::vector<Varfuri> liste;
    Varfuri cur;
    cur.reserve(static_cast<size_t>(varfuri));
    for (size_t k = p; k < n; ++k) {
        const double a = c.u[k], b = c.u[k + 1];
        if (!(b > a)) continue;
        P2 q[4];
        for (size_t j = 0; j <= p; ++j) {
            double t[3];
            for (size_t i = 0; i < p; ++i)
                t[i] = i < p - j ? a : b;
            q[j] = pune(m, floare(c, k, t));
        }
        // A knot of full multiplicity breaks the curve: a new run starts.
        if (!cur.empty() && lung(q[0] - P2{cur.back().x, cur.back().y}) > 1e-9) {
            if (cur.size() > 1) liste.push_back(std::move(cur));
            cur.clear();
        }
        if (cur.empty()) cur.push_back({q[0].x, q[0].y, 0.0});
        for (size_t j = 1; j < p; ++j)
            cur.push_back({q[j].x, q[j].y, BEZ});
        cur.push_back({q[p].x, q[p].y, 0.0});
    }
    if (cur.size() > 1) liste.push_back(std::move(cur));
    return liste;
}

// The point of the curve at t by de Boor's algorithm, weights included.
P2 punct_spline(const Curba& c, double t) {
    const size_t p = static_cast<size_t>(c.p), n = c.d.size();
    size_t k = static_cast<size_t>(std::upper_bound(c.u.begin() + p, c.u.begin() + n, t) -
                                   c.u.begin()) - 1;
    k = std::clamp(k, p, n - 1);
    double x[GRAD_MAX + 1], y[GRAD_MAX + 1], w[GRAD_MAX + 1];
    for (size_t j = 0; j <= p; ++j) {
        const double wj = c.w.empty() ? 1.0 : c.w[k - p + j];
        x[j] = c.d[k - p + j].x * wj;
        y[j] = c.d[k - p + j].y * wj;
        w[j] = wj;
    }
    for (size_t r = 1; r <= p; ++r)
        for (size_t j = p; j >= r; --j) {
            const size_t i = k - p + j;
            const double den = c.u[i + p + 1 - r] - c.u[i];
            const double a = den > 0 ? (t - c.u[i]) / den : 0.0;
            x[j] = (1 - a) * x[j - 1] + a * x[j];
            y[j] = (1 - a) * y[j - 1] + a * y[j];
            w[j] = (1 - a) * w[j - 1] + a * w[j];
        }
    if (!(w[p] != 0)) nu_se_poate();
    return {x[p] / w[p], y[p] / w[p]};
}

// Adaptive flattening of a parametric curve: a piece is split while its
// middle or quarter points stray from the chord by more than `tol`.
template <typename F> void aplatizeaza(const F& punct, double t0, double t1, double tol,
                                       Context* ctx, Varfuri& out) {
    struct Bucata {
        double a, b;
        P2 pa, pb;
        int adancime;
    };
    const int INCEPUT = 8;
    std::vector<Bucata> stiva;
    P2 prec = punct(t0);
    if (out.empty()) out.push_back({prec.x, prec.y, 0.0});
    for (int i = 0; i < INCEPUT; ++i) {
        const double a = t0 + (t1 - t0) * i / INCEPUT, b = t0 + (t1 - t0) * (i + 1) / INCEPUT;
        stiva.push_back({a, b, prec, punct(b), 0});
        while (!stiva.empty()) {
            const Bucata x = stiva.back();
            stiva.pop_back();
            const double m = (x.a + x.b) / 2;
            const P2 pm = punct(m);
            const P2 q1 = punct((x.a + m) / 2), q3 = punct((m + x.b) / 2);
            const P2 ab = x.pb - x.pa;
            const double l = lung(ab);
            auto abatere = [&](P2 q) {
                return l > 0 ? std::fabs((q.x - x.pa.x) * ab.y - (q.y - x.pa.y) * ab.x) / l
                             : lung(q - x.pa);
            };
            if (x.adancime >= 10 ||
                std::max({abatere(pm), abatere(q1), abatere(q3)}) <= tol) {
                out.push_back({x.pb.x, x.pb.y, 0.0});
                if (static_cast<int64_t>(out.size()) > MAX_VARFURI) {
                    if (ctx) throw EroarePreaMare::varfuri(ctx->nume);
                    nu_se_poate();
                }
                continue;
            }
            stiva.push_back({m, x.b, pm, x.pb, x.adancime + 1});
            stiva.push_back({x.a, m, x.pa, pm, x.adancime + 1});
        }
        prec = punct(b);
    }
}

// ---- fit points ----

// The cubic through the fit points, as CAD programs make it: chord-length
// parameters as knots, and the end tangents given or estimated from five
// points, each as long as the whole polygon of fit points.
Curba curba_potrivire(const Spline& s) {
    std::vector<P2> q;
    for (const V3& v : s.potrivire) {
        const P2 x{v.x, v.y};
        if (q.empty() || lung(x - q.back()) > 1e-12) q.push_back(x);
    }
    if (q.size() < 2) nu_se_poate();
    Curba c;
    c.p = 3;
    const size_t n = q.size() - 1;
    if (n == 1) {
        c.p = 1;
        c.d = q;
        c.u = {0, 0, 1, 1};
        return c;
    }
    std::vector<double> t(n + 1, 0.0);
    for (size_t i = 1; i <= n; ++i)
        t[i] = t[i - 1] + lung(q[i] - q[i - 1]);
    const double total = t[n];
    for (double& x : t)
        x /= total;
    t[n] = 1.0;
    // Five-point tangents at both ends, from the chords extended beyond them.
    auto tangenta = [&](bool la_inceput) {
        std::vector<P2> d; // chords q[k] - q[k-1], in the order of travel
        if (la_inceput)
            for (size_t i = 1; i <= std::min<size_t>(n, 2); ++i)
                d.push_back(q[i] - q[i - 1]);
        else
            for (size_t i = n; i >= 1 && d.size() < 2; --i)
                d.push_back(q[i - 1] - q[i]);
        if (d.size() < 2) d.push_back(d[0]);
        const P2 q1 = d[0], q2 = d[1];
        const P2 q0 = 2.0 * q1 - q2, qm = 2.0 * q0 - q1;
        auto vect = [](P2 a, P2 b) { return std::fabs(a.x * b.y - a.y * b.x); };
        const double s1 = vect(qm, q0), s2 = vect(q1, q2);
        const double al = s1 + s2 > 0 ? s1 / (s1 + s2) : 0.5;
        P2 v = (1 - al) * q0 + al * q1;
        if (!la_inceput) v = -1.0 * v;
        const double l = lung(v);
        return l > 0 ? (1.0 / l) * v : P2{};
    };
    auto data = [&](const std::optional<V3>& x, bool la_inceput) {
        if (x && std::hypot(x->x, x->y) > 1e-12) {
            const double l = std::hypot(x->x, x->y);
            return P2{x->x / l, x->y / l};
        }
        return tangenta(la_inceput);
    };
    const P2 t0 = data(s.tangenta_start, true), tn = data(s.tangenta_sfarsit, false);
    const P2 D0 = total * t0, Dn = total * tn;
    c.u.assign(4, 0.0);
    for (size_t i = 1; i < n; ++i)
        c.u.push_back(t[i]);
    c.u.insert(c.u.end(), 4, 1.0);
    // Control points P0..P(n+2): the ends and their neighbours are known,
    // the rest solve C(t_k) = q_k, a tridiagonal system.
    c.d.assign(n + 3, P2{});
    c.d[0] = q[0];
    c.d[1] = q[0] + (t[1] / 3) * D0;
    c.d[n + 2] = q[n];
    c.d[n + 1] = q[n] - ((1 - t[n - 1]) / 3) * Dn;
    const size_t m = n - 1; // unknowns P2..Pn
    std::vector<double> sub(m), dia(m), sup(m);
    std::vector<P2> dr(m);
    for (size_t k = 1; k <= m; ++k) {
        // Basis functions N_k, N_k+1, N_k+2 at the simple knot t_k = u[k+3].
        const size_t j = k + 3;
        const double x = c.u[j];
        double N[4] = {1, 0, 0, 0}, left[4], right[4];
        for (size_t r = 1; r <= 3; ++r) {
            left[r] = x - c.u[j + 1 - r];
            right[r] = c.u[j + r] - x;
            double sv = 0;
            for (size_t i = 0; i < r; ++i) {
                const double den = right[i + 1] + left[r - i];
                const double tmp = den != 0 ? N[i] / den : 0;
                N[i] = sv + right[i + 1] * tmp;
                sv = left[r - i] * tmp;
            }
            N[r] = sv;
        }
        // N[0..3] belong to N_{j-3}..N_j; N_j(u_j) is 0.
        P2 rhs = q[k];
        const size_t r = k - 1;
        if (k == 1)
            rhs = rhs - N[0] * c.d[1];
        else
            sub[r] = N[0];
        dia[r] = N[1];
        if (k == m)
            rhs = rhs - N[2] * c.d[n + 1];
        else
            sup[r] = N[2];
        dr[r] = rhs;
    }
    for (size_t i = 1; i < m; ++i) {
        if (!(std::fabs(dia[i - 1]) > 1e-300)) nu_se_poate();
        const double f = sub[i] / dia[i - 1];
        dia[i] -= f * sup[i - 1];
        dr[i] = dr[i] - f * dr[i - 1];
    }
    if (!(std::fabs(dia[m - 1]) > 1e-300)) nu_se_poate();
    std::vector<P2> x(m);
    x[m - 1] = (1.0 / dia[m - 1]) * dr[m - 1];
    for (size_t i = m - 1; i-- > 0;)
        x[i] = (1.0 / dia[i]) * (dr[i] - sup[i] * x[i + 1]);
    for (size_t i = 0; i < m; ++i)
        c.d[i + 2] = x[i];
    return c;
}

Curba curba(const Spline& s) {
    if (s.control.empty() && s.potrivire.size() >= 2) return curba_potrivire(s);
    return curba_spline(s);
}

} // namespace

std::vector<Varfuri> _curbe_bezier(const Entitate& e, const Matrice& m, Context* ctx) {
    if (e.fel == Fel::ELLIPSE) {
        const auto [t1, s] = parametri_elipsa(e);
        Varfuri vf = arc_bezier(0, 0, 1, t1 * 180.0 / PI, s * 180.0 / PI,
                                transformari::compune(m, cadru_elipsa(e)));
        return {std::move(vf)};
    }
    if (e.fel != Fel::SPLINE || !e.spline) nu_se_poate();
    return bezier_spline(curba(*e.spline), m, ctx);
}

Varfuri _aplatizeaza_curba(const Entitate& e, const Matrice& m, double tol, Context* ctx) {
    Varfuri out;
    if (e.fel == Fel::ELLIPSE) {
        const Matrice cadru = transformari::compune(m, cadru_elipsa(e));
        const auto [t1, s] = parametri_elipsa(e);
        aplatizeaza([&](double t) { return pune(cadru, {std::cos(t), std::sin(t)}); }, t1, t1 + s,
                    tol, ctx, out);
        return out;
    }
    if (e.fel != Fel::SPLINE || !e.spline) nu_se_poate();
    const Curba c = curba(*e.spline);
    if (c.p > static_cast<int>(GRAD_MAX)) nu_se_poate();
    const size_t p = static_cast<size_t>(c.p), n = c.d.size();
    for (size_t k = p; k < n; ++k) {
        if (!(c.u[k + 1] > c.u[k])) continue;
        aplatizeaza([&](double t) { return pune(m, punct_spline(c, t)); }, c.u[k], c.u[k + 1], tol,
                    ctx, out);
    }
    return out;
}

} // namespace dxf_io::intern
