#include "anvelopa/anvelopa.h"

#include "geometrie/geos.h"
#include "limbi/limbi.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace anvelopa {

namespace {

// The mode read once per call: the mapping evaluates four sides per point.
enum class Mod { drept, arc, dublu, liber };

Mod mod_din(const QString& mod) {
    if (mod == u"arc") return Mod::arc;
    if (mod == u"dublu") return Mod::dublu;
    if (mod == u"liber") return Mod::liber;
    return Mod::drept;
}

double t_nod(Mod m) {
    return m == Mod::dublu ? 0.25 : 0.5;
}

double profil(Mod m, double t) {
    switch (m) {
    case Mod::arc:
        return 4.0 * t * (1.0 - t);
    case Mod::dublu:
        return std::sin(2.0 * std::numbers::pi * t);
    default:
        return 0.0;
    }
}

Punct2 coarda(Punct2 a, Punct2 b, double t) {
    return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t};
}

Punct2 bezier(Punct2 p0, Punct2 c1, Punct2 c2, Punct2 p3, double t) {
    const double u = 1.0 - t;
    const double k0 = u * u * u, k1 = 3.0 * u * u * t, k2 = 3.0 * u * t * t, k3 = t * t * t;
    return {k0 * p0.x + k1 * c1.x + k2 * c2.x + k3 * p3.x,
            k0 * p0.y + k1 * c1.y + k2 * c2.y + k3 * p3.y};
}

// Side k of LATURI at t.
Punct2 punct(Mod m, const Noduri& n, int k, double t) {
    const Latura& l = LATURI[static_cast<size_t>(k)];
    const Punct2 A = n[static_cast<size_t>(l[0])];
    const Punct2 M = n[static_cast<size_t>(l[1])];
    const Punct2 B = n[static_cast<size_t>(l[2])];
    switch (m) {
    case Mod::liber: {
        const size_t h = static_cast<size_t>(8 + 4 * k);
        if (t <= 0.5) return bezier(A, n[h], n[h + 1], M, 2.0 * t);
        return bezier(M, n[h + 2], n[h + 3], B, 2.0 * t - 1.0);
    }
    case Mod::drept:
        return coarda(A, B, t);
    default: {
        const Punct2 c = coarda(A, B, t_nod(m));
        const Punct2 d{M.x - c.x, M.y - c.y};
        const Punct2 p = coarda(A, B, t);
        const double f = profil(m, t);
        return {p.x + d.x * f, p.y + d.y * f};
    }
    }
}

Punct2 mapat(Mod m, const Noduri& n, const Cutie& cutie, double x, double y) {
    const auto [st, jos, dr, sus] = cutie;
    const double W = dr - st == 0.0 ? 1.0 : dr - st;
    const double H = sus - jos == 0.0 ? 1.0 : sus - jos;
    const double u = (x - st) / W;
    const double v = (y - jos) / H;
    const Punct2 bt = punct(m, n, 0, u);
    const Punct2 tp = punct(m, n, 2, u);
    const Punct2 lf = punct(m, n, 3, v);
    const Punct2 rt = punct(m, n, 1, v);
    const Punct2 k0 = n[0], k2 = n[2], k4 = n[4], k6 = n[6];
    const double a = (1 - u) * (1 - v), b = u * (1 - v), c = (1 - u) * v, d = u * v;
    return {(1 - v) * bt.x + v * tp.x + (1 - u) * lf.x + u * rt.x -
                (a * k0.x + b * k2.x + c * k6.x + d * k4.x),
            (1 - v) * bt.y + v * tp.y + (1 - u) * lf.y + u * rt.y -
                (a * k0.y + b * k2.y + c * k6.y + d * k4.y)};
}

int numar_latura(const Latura& l) {
    for (size_t k = 0; k < LATURI.size(); ++k)
        if (LATURI[k] == l) return static_cast<int>(k);
    return 0;
}

} // namespace

const DictOrdonat<QString, QString>& MODURI() {
    static const DictOrdonat<QString, QString> t{
        {QStringLiteral("drept"), limbi::tr("Straight line")},
        {QStringLiteral("arc"), limbi::tr("Single arc")},
        {QStringLiteral("dublu"), limbi::tr("Double arc")},
        {QStringLiteral("liber"), limbi::tr("Free (Bezier)")}};
    return t;
}

int numar_noduri(const QString& mod) {
    return mod == u"liber" ? 24 : 8;
}

double _t_nod(const QString& mod) {
    return t_nod(mod_din(mod));
}

double _forma(const QString& mod, double t) {
    return profil(mod_din(mod), t);
}

Punct2 pozitie_nod_mijloc(const QString& mod, Punct2 a, Punct2 b, Punct2 d) {
    const Punct2 c = coarda(a, b, _t_nod(mod));
    return {c.x + d.x, c.y + d.y};
}

Punct2 deplasare(const QString& mod, Punct2 a, Punct2 b, Punct2 nod) {
    const Punct2 c = coarda(a, b, _t_nod(mod));
    return {nod.x - c.x, nod.y - c.y};
}

Punct2 _bezier(Punct2 p0, Punct2 c1, Punct2 c2, Punct2 p3, double t) {
    return bezier(p0, c1, c2, p3, t);
}

Punct2 punct_latura(const QString& mod, const Noduri& noduri, const Latura& latura, double t) {
    return punct(mod_din(mod), noduri, numar_latura(latura), t);
}

Punct2 mapeaza(const QString& mod, const Noduri& noduri, const Cutie& cutie, double x, double y) {
    return mapat(mod_din(mod), noduri, cutie, x, y);
}

std::vector<Punct2> _densifica(const std::vector<Punct2>& pts, bool inchis, double pas) {
    const size_t n = pts.size();
    if (n < 2) return pts;
    std::vector<Punct2> r;
    r.reserve(n);
    const size_t segmente = inchis ? n : n - 1;
    for (size_t i = 0; i < segmente; ++i) {
        const Punct2 a = pts[i];
        const Punct2 b = pts[(i + 1) % n];
        const double q = std::max(1.0, std::ceil(std::hypot(b.x - a.x, b.y - a.y) / pas));
        const auto parti = static_cast<size_t>(q);
        for (size_t j = 0; j < parti; ++j) {
            const double k = static_cast<double>(j);
            r.push_back({a.x + (b.x - a.x) * k / q, a.y + (b.y - a.y) * k / q});
        }
    }
    if (!inchis) r.push_back(pts.back());
    return r;
}

std::vector<Inel> deformeaza(const std::vector<Inel>& inele, const QString& mod,
                             const Noduri& noduri, const Cutie& cutie) {
    const Mod m = mod_din(mod);
    const auto [st, jos, dr, sus] = cutie;
    const double pas = std::max({dr - st, sus - jos, 1e-06}) / 300.0;
    std::vector<Inel> r;
    r.reserve(inele.size());
    for (const Inel& inel : inele) {
        std::vector<Punct2> pts = _densifica(inel.puncte, inel.inchis, pas);
        for (Punct2& p : pts)
            p = mapat(m, noduri, cutie, p.x, p.y);
        if (pts.size() >= 3) {
            const geos::Geometrie g = inel.inchis ? geos::inel_liniar(pts) : geos::linie(pts);
            const geos::Geometrie s = geos::simplifica(g.get(), TOL_SIMPLIFICARE);
            // A collapsed ring comes back as whatever GEOS made of it.
            const QList<Punct2> c = geos::coordonate(s.get());
            pts.assign(c.cbegin(), c.cend());
            if (inel.inchis && pts.size() > 1 &&
                std::hypot(pts.back().x - pts.front().x, pts.back().y - pts.front().y) < 1e-09)
                pts.pop_back();
        }
        r.push_back({std::move(pts), inel.inchis});
    }
    return r;
}

} // namespace anvelopa
