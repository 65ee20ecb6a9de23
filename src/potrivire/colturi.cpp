/*
 * Turns ruled vertices of a path into roundings, chamfers or notches. Rules are filtered first,
 * then the straight and arc pieces become _Seg objects that answer in path lengths and tangents,
 * so the corner builders need not tell lines from arcs. For a ruled vertex the size search calls
 * its builder with different sizes and keeps a corner within the reach limits. Output is written
 * after the corners are known, because a segment may be trimmed at both ends.
 */
#include "potrivire/colturi.h"

#include "baza/numere.h"
#include "geometrie/geometrie.h"
#include "limbi/limbi.h"

#include <QHash>
#include <algorithm>
#include <cmath>
#include <numbers>

namespace colturi {

namespace {

constexpr double PI = std::numbers::pi;
constexpr double DOI_PI = 2.0 * std::numbers::pi;

double dist(Punct2 p, Punct2 q) {
    return std::hypot(q.x - p.x, q.y - p.y);
}

} // namespace

const DictOrdonat<QString, QString>& ETICHETE() {
    static const DictOrdonat<QString, QString> t{
        {QString(), limbi::tr("Sharp")},
        {QStringLiteral("rotunjire"), limbi::tr("Rounding")},
        {QStringLiteral("tesitura"), limbi::tr("Chamfer")},
        {QStringLiteral("scobitura"), limbi::tr("Notch")},
    };
    return t;
}

double _unghi(Punct2 p, Punct2 c) {
    return std::atan2(p.y - c.y, p.x - c.x);
}

// Multiplying by the sense before the modulo makes a clockwise sweep positive: from pi/2 to 0
// gives pi/2 with sens -1 and 3pi/2 with sens +1. Equal angles that differ by rounding can land
// just under a full turn, hence the fold back to 0.
double _parcurs(double de_la, double pana_la, int sens) {
    const double a = numere::mod(sens * (pana_la - de_la), DOI_PI);
    return a > DOI_PI - 1e-12 ? 0.0 : a;
}

// Solves the circle equation for p + d * t, a formula that needs d to have unit length. From (0,
// 0) along (1, 0) with centre (5, 0) and r = 3, b is -5 and disc is 9, so t is 2 and 8. A tangent
// line gives the same point twice.
std::vector<Punct2> _dreapta_cerc(Punct2 p, Punct2 d, Punct2 c, double r) {
    const double fx = p.x - c.x, fy = p.y - c.y;
    const double b = fx * d.x + fy * d.y;
    const double disc = b * b - (fx * fx + fy * fy - r * r);
    if (disc < -1e-12) return {};
    const double w = std::sqrt(std::max(disc, 0.0));
    std::vector<Punct2> rez;
    for (double t : {-b - w, -b + w})
        rez.push_back({p.x + d.x * t, p.y + d.y * t});
    return rez;
}

std::vector<Punct2> _cerc_cerc(Punct2 c1, double r1, Punct2 c2, double r2) {
    const double d = dist(c1, c2);
    // Equal centres are refused even when the radii match, since d is a divisor below. The 1e-9
    // slack lets circles that touch up to rounding still meet.
    if (d < _EPS || d > r1 + r2 + 1e-9 || d < std::fabs(r1 - r2) - 1e-9) return {};
    const double a = (r1 * r1 - r2 * r2 + d * d) / (2 * d);
    const double h = std::sqrt(std::max(r1 * r1 - a * a, 0.0));
    const double ux = (c2.x - c1.x) / d, uy = (c2.y - c1.y) / d;
    const double mx = c1.x + ux * a, my = c1.y + uy * a;
    return {{mx - uy * h, my + ux * h}, {mx + uy * h, my - ux * h}};
}

// A bulge is the tangent of a quarter of the sweep, hence theta. r keeps the sign of the bulge, so
// d puts the centre on the correct side of the chord, also for sweeps beyond a half turn. From (0,
// 0) to (2, 0) with bulge 1, theta is pi, r is 1, d is 0, the centre is (1, 0) and L is pi.
_Seg::_Seg(Punct2 a_, Punct2 b_, double bulge_) : a(a_), b(b_), bulge(bulge_) {
    arc = std::fabs(bulge) > 1e-12;
    const double coarda = dist(a, b);
    if (arc && coarda > _EPS) {
        const double theta = 4 * std::atan(bulge);
        const double r = coarda / (2 * std::sin(theta / 2));
        const double d = r * std::cos(theta / 2);
        c = {(a.x + b.x) / 2 - (b.y - a.y) / coarda * d,
             (a.y + b.y) / 2 + (b.x - a.x) / coarda * d};
        R = std::fabs(r);
        o = bulge > 0 ? 1 : -1;
        L = R * std::fabs(theta);
    } else {
        // An arc over a chord of at most _EPS has no usable centre and becomes a tiny straight
        // segment. Methods that divide by L rely on the caller to skip such segments, as aplica
        // does.
        arc = false;
        L = coarda;
    }
}

Punct2 _Seg::tangenta(Punct2 p) const {
    if (!arc) return {(b.x - a.x) / L, (b.y - a.y) / L};
    return {-(p.y - c.y) * o / R, (p.x - c.x) * o / R};
}

Punct2 _Seg::punct(double s, bool de_la_capat) const {
    if (!arc) {
        double t = s / L;
        if (de_la_capat) t = 1 - t;
        return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t};
    }
    const Punct2 start = de_la_capat ? b : a;
    const int sens = de_la_capat ? -o : o;
    const double u = _unghi(start, c) + sens * s / R;
    return {c.x + R * std::cos(u), c.y + R * std::sin(u)};
}

std::optional<double> _Seg::lungime(Punct2 p, bool de_la_capat) const {
    if (!arc) {
        const double dx = b.x - a.x, dy = b.y - a.y;
        const double t = ((p.x - a.x) * dx + (p.y - a.y) * dy) / (L * L);
        if (t < -1e-9 || t > 1.000000001) return std::nullopt;
        return de_la_capat ? (1 - t) * L : t * L;
    }
    // Sweeps follow the arc's own sense, so a point just outside the measured end gets almost a
    // full turn instead of a small negative angle, and the length test rejects it.
    const double u = de_la_capat ? _parcurs(_unghi(p, c), _unghi(b, c), o)
                                 : _parcurs(_unghi(a, c), _unghi(p, c), o);
    const double s = u * R;
    if (s <= L + 1e-9) return s;
    return std::nullopt;
}

std::optional<Purtator> _Seg::paralela(double d, int latura) const {
    if (!arc) {
        const double dx = (b.x - a.x) / L, dy = (b.y - a.y) / L;
        return Purtator{
            Purtator::Fel::L, {a.x - dy * d * latura, a.y + dx * d * latura}, {dx, dy}, 0.0};
    }
    // A counter-clockwise arc has its centre on the left, so moving to that side shrinks the
    // circle: R = 5 and d = 2 give 3 towards the centre and 7 away from it.
    const double r = latura == o ? R - d : R + d;
    if (r > _EPS) return Purtator{Purtator::Fel::C, c, {}, r};
    return std::nullopt;
}

std::optional<Punct2> _Seg::piciorul(Punct2 p) const {
    if (!arc) {
        const double dx = (b.x - a.x) / L, dy = (b.y - a.y) / L;
        const double t = (p.x - a.x) * dx + (p.y - a.y) * dy;
        return Punct2{a.x + dx * t, a.y + dy * t};
    }
    const double d = dist(p, c);
    if (d < _EPS) return std::nullopt;
    return Punct2{c.x + (p.x - c.x) * R / d, c.y + (p.y - c.y) * R / d};
}

std::vector<Punct2> _Seg::cu_cercul(Punct2 centru, double r) const {
    if (!arc) return _dreapta_cerc(a, tangenta(a), centru, r);
    return _cerc_cerc(c, R, centru, r);
}

std::vector<Punct2> _intersectii(const std::optional<Purtator>& g1,
                                 const std::optional<Purtator>& g2) {
    if (!g1 || !g2) return {};
    using F = Purtator::Fel;
    if (g1->fel == F::L && g2->fel == F::L) {
        const Punct2 p = g1->p, d = g1->d, q = g2->p, e = g2->d;
        const double cr = d.x * e.y - d.y * e.x;
        if (std::fabs(cr) < 1e-12) return {};
        const double t = ((q.x - p.x) * e.y - (q.y - p.y) * e.x) / cr;
        return {{p.x + d.x * t, p.y + d.y * t}};
    }
    if (g1->fel == F::C && g2->fel == F::C) return _cerc_cerc(g1->p, g1->r, g2->p, g2->r);
    const Purtator& linie = g1->fel == F::L ? *g1 : *g2;
    const Purtator& cerc = g1->fel == F::L ? *g2 : *g1;
    return _dreapta_cerc(linie.p, linie.d, cerc.p, cerc.r);
}

namespace {

// The centre lies at distance raza from both carriers on the side of the turn, so it is a crossing
// of the two offset carriers, and its feet on them are the tangent points. Offset circles can
// cross twice, so the crossing nearest the vertex is tried first.
std::optional<Colt> rotunjire(const _Seg& intra, const _Seg& iese, Punct2 v, double raza, int s) {
    std::vector<Punct2> centre = _intersectii(intra.paralela(raza, s), iese.paralela(raza, s));
    // Equal distances keep the order the intersection gave them.
    std::stable_sort(centre.begin(), centre.end(),
                     [v](Punct2 p, Punct2 q) { return dist(p, v) < dist(q, v); });
    for (Punct2 o : centre) {
        const auto a = intra.piciorul(o);
        const auto b = iese.piciorul(o);
        if (!a || !b) continue;
        const auto da = intra.lungime(*a, true);
        const auto db = iese.lungime(*b, false);
        if (!da || !db) continue;
        // A sweep of zero or beyond a half turn is no rounding of this corner. For a right-angle
        // left turn, u is pi/2 and the bulge is tan(pi/8), about 0.414.
        const double u = _parcurs(_unghi(*a, o), _unghi(*b, o), s);
        if (u < 1e-9 || u > PI + 1e-6) continue;
        return Colt{*a, *b, s * std::tan(u / 4), *da, *db};
    }
    return std::nullopt;
}

// Nearest point beyond the vertex where the segment meets the circle (v, raza).
std::optional<std::pair<double, Punct2>> cel_mai_aproape(const _Seg& seg, bool de_la_capat,
                                                         Punct2 v, double raza) {
    std::optional<std::pair<double, Punct2>> best;
    for (Punct2 p : seg.cu_cercul(v, raza)) {
        const auto l = seg.lungime(p, de_la_capat);
        if (!l || !(*l > 1e-9)) continue;
        const auto cheie = [](double ll, Punct2 q) { return std::tuple(ll, q.x, q.y); };
        if (!best || cheie(*l, p) < cheie(best->first, best->second)) best = {{*l, p}};
    }
    return best;
}

// A notch follows the circle around the vertex itself, swept against the turn (-s) so that it cuts
// into the inside of the corner. Travelling along +x and turning left at the origin with raza 2,
// it runs from (-2, 0) to (0, 2) with bulge about -0.414.
std::optional<Colt> scobitura(const _Seg& intra, const _Seg& iese, Punct2 v, double raza, int s) {
    const auto ca = cel_mai_aproape(intra, true, v, raza);
    const auto cb = cel_mai_aproape(iese, false, v, raza);
    if (!ca || !cb) return std::nullopt;
    const double u = _parcurs(_unghi(ca->second, v), _unghi(cb->second, v), -s);
    if (u < 1e-9) return std::nullopt;
    return Colt{ca->second, cb->second, -s * std::tan(u / 4), ca->first, cb->first};
}

} // namespace

std::optional<Colt> _colt(const _Seg& intra, const _Seg& iese, Punct2 v, const QString& fel,
                          double raza) {
    const Punct2 ti = intra.tangenta(v);
    const Punct2 te = iese.tangenta(v);
    // The sine of the turn, positive to the left. Going straight on and reversing both give zero,
    // and neither has an inner side for a corner.
    const double viraj = ti.x * te.y - ti.y * te.x;
    if (std::fabs(viraj) < 1e-9) return std::nullopt;
    const int s = viraj > 0 ? 1 : -1;
    if (fel == TESITURA) {
        if (raza > intra.L + 1e-9 || raza > iese.L + 1e-9) return std::nullopt;
        return Colt{intra.punct(raza, true), iese.punct(raza, false), 0.0, raza, raza};
    }
    if (fel == ROTUNJIRE) return rotunjire(intra, iese, v, raza, s);
    if (fel == SCOBITURA) return scobitura(intra, iese, v, raza, s);
    return std::nullopt;
}

std::pair<std::optional<Colt>, double> _colt_care_incape(const _Seg& intra, const _Seg& iese,
                                                         Punct2 v, const QString& fel, double raza,
                                                         double max_i, double max_e) {
    const auto bun = [&](double r) -> std::optional<Colt> {
        auto c = _colt(intra, iese, v, fel, r);
        if (c && c->da <= max_i + 1e-9 && c->db <= max_e + 1e-9) return c;
        return std::nullopt;
    };
    if (auto c = bun(raza)) return {c, raza};
    // jos is the largest size found to fit so far (0 at first) and sus the smallest known to fail.
    // With raza 10 and a chamfer reach of 4, the trials are 5 (fails), 2.5 and 3.75 (fit), 4.375
    // (fails), closing in on 4.
    double jos = 0.0, sus = raza;
    std::pair<std::optional<Colt>, double> cel_bun{std::nullopt, 0.0};
    // A fixed count of halvings, no early exit: the size found depends on it.
    for (int k = 0; k < 40; ++k) {
        const double m = (jos + sus) / 2;
        if (auto c = bun(m)) {
            jos = m;
            cel_bun = {c, m};
        } else {
            sus = m;
        }
    }
    return cel_bun;
}

Rezultat aplica(const std::vector<Punct3>& vf, bool inchis, const std::map<int, Regula>& colturi) {
    Rezultat rez;
    const int n = static_cast<int>(vf.size());
    std::map<int, Regula> reguli;
    for (const auto& [k, r] : colturi)
        if (FELURI.contains(r.fel) && r.raza > _EPS && k >= 0 && k < n) reguli.emplace(k, r);
    if (reguli.empty() || n < 2) {
        rez.varfuri = vf;
        return rez;
    }

    const auto seg = geometrie::segmente(vf, inchis);
    QHash<int, int> intra, iese;
    std::vector<std::optional<_Seg>> obiecte;
    obiecte.reserve(seg.size());
    for (size_t k = 0; k < seg.size(); ++k) {
        const auto& s = seg[k];
        iese[s.i] = static_cast<int>(k);
        intra[s.j] = static_cast<int>(k);
        if (s.ctrl.empty()) {
            const Punct3& a = vf[static_cast<size_t>(s.i)];
            const Punct3& b = vf[static_cast<size_t>(s.j)];
            obiecte.emplace_back(_Seg({a.x, a.y}, {b.x, b.y}, a.b));
        } else {
            obiecte.emplace_back(std::nullopt);
        }
    }

    const auto eticheta = [](const QString& fel) { return ETICHETE().valoare(fel).toLower(); };
    std::map<int, Colt> facute;
    for (const auto& [v, regula] : reguli) {
        if (!intra.contains(v) || !iese.contains(v)) continue;
        const auto& si = obiecte[static_cast<size_t>(intra[v])];
        const auto& se = obiecte[static_cast<size_t>(iese[v])];
        if (!si || !se) {
            rez.note << limbi::tr("point {i}: next to a Bezier curve it stays sharp",
                                  {{"i", v + 1}});
            continue;
        }
        if (si->L < _EPS || se->L < _EPS) continue;
        const int ant = seg[static_cast<size_t>(intra[v])].i;
        const int urm = seg[static_cast<size_t>(iese[v])].j;
        // When the neighbouring vertex has a rule too, each corner may use at most half of the
        // shared segment, so the two cannot overlap: a side of 10 leaves 5 for each. The
        // neighbour's rule counts even if its corner proves impossible.
        const double max_i = reguli.count(ant) && ant != v ? si->L / 2 : si->L;
        const double max_e = reguli.count(urm) && urm != v ? se->L / 2 : se->L;
        const Punct2 pv{vf[static_cast<size_t>(v)].x, vf[static_cast<size_t>(v)].y};
        const auto [c, r] = _colt_care_incape(*si, *se, pv, regula.fel, regula.raza, max_i, max_e);
        if (!c) {
            const Punct2 ti = si->tangenta(pv);
            const Punct2 te = se->tangenta(pv);
            if (std::fabs(ti.x * te.y - ti.y * te.x) > 1e-9)
                rez.note << limbi::tr("point {i}: {fel} does not fit",
                                      {{"i", v + 1}, {"fel", eticheta(regula.fel)}});
            continue;
        }
        if (r < regula.raza - 1e-6)
            rez.note << limbi::tr("point {i}: {fel} {raza} does not fit, made {r}",
                                  {{"i", v + 1},
                                   {"fel", eticheta(regula.fel)},
                                   {"raza", QString::fromStdString(numere::g(regula.raza, 6))},
                                   {"r", QString::fromStdString(numere::g(r, 4))}});
        facute.emplace(v, *c);
    }
    if (facute.empty()) {
        rez.varfuri = vf;
        return rez;
    }

    std::vector<Punct3>& out = rez.varfuri;
    // A segment writes its start, moved to the corner's exit if one was made there, and then the
    // corner at its end writes its entry point and bulge. That bulge runs to the next vertex
    // written, which is the same corner's exit, so this order must stay. In a closed path the last
    // one runs to the first vertex of the list.
    for (size_t k = 0; k < seg.size(); ++k) {
        const auto& s = seg[k];
        const Punct3& vi = vf[static_cast<size_t>(s.i)];
        const Punct3& vj = vf[static_cast<size_t>(s.j)];
        const auto ci = facute.find(s.i);
        const auto cj = facute.find(s.j);
        const Punct2 a = ci != facute.end() ? ci->second.b : Punct2{vi.x, vi.y};
        const Punct2 b = cj != facute.end() ? cj->second.a : Punct2{vj.x, vj.y};
        if (!s.ctrl.empty()) {
            out.push_back({a.x, a.y, vi.b});
            for (int q : s.ctrl)
                out.push_back(vf[static_cast<size_t>(q)]);
        } else {
            const _Seg& o = *obiecte[k];
            // The stored bulge is valid while neither end has moved; a trimmed arc needs a new
            // one, because bulge encodes the sweep that is left.
            double bulge = vi.b;
            if (!o.arc)
                bulge = 0.0;
            else if (ci != facute.end() || cj != facute.end())
                // The shortened arc stays on its own circle, in its own sense.
                bulge = o.o * std::tan(_parcurs(_unghi(a, o.c), _unghi(b, o.c), o.o) / 4);
            out.push_back({a.x, a.y, bulge});
        }
        if (cj != facute.end()) out.push_back({cj->second.a.x, cj->second.a.y, cj->second.bulge});
    }
    if (!inchis && !seg.empty()) {
        // The last vertex of an open path starts no segment, so the loop has not written it.
        const Punct3& u = vf[static_cast<size_t>(seg.back().j)];
        out.push_back(u);
    }
    return rez;
}

} // namespace colturi
