// Segment trimming: the piece of an outline between the two cuts by other
// shapes nearest to a picked point, and what remains of the shape without it.

#include "operatii/operatii_intern.h"

#include "baza/numere.h"

#include <algorithm>
#include <cmath>

namespace operatii {

using namespace intern;

namespace {

// Distances along a line from its first point, one per vertex.
std::vector<double> cumulate(const Puncte& pts) {
    std::vector<double> s(pts.size(), 0.0);
    for (std::size_t i = 1; i < pts.size(); ++i)
        s[i] = s[i - 1] + std::hypot(pts[i].x - pts[i - 1].x, pts[i].y - pts[i - 1].y);
    return s;
}

Punct2 la_distanta(const Puncte& pts, const std::vector<double>& s, double t) {
    if (t <= 0) return pts.front();
    if (t >= s.back()) return pts.back();
    const std::size_t j =
        static_cast<std::size_t>(std::upper_bound(s.begin(), s.end(), t) - s.begin());
    const double lung = s[j] - s[j - 1];
    const double f = lung > 0 ? (t - s[j - 1]) / lung : 0.0;
    return {pts[j - 1].x + f * (pts[j].x - pts[j - 1].x),
            pts[j - 1].y + f * (pts[j].y - pts[j - 1].y)};
}

// A cut is rounded to 9 decimals: a vertex closer to it than that is the
// cut itself and would only add a point on top of it.
constexpr double LANGA = 1e-9;

// The part from a to b (a <= b): the point at a, the vertices strictly
// between, the point at b; a single point when a equals b.
Puncte parte(const Puncte& pts, const std::vector<double>& s, double a, double b) {
    Puncte out{la_distanta(pts, s, a)};
    if (a == b) return out;
    for (std::size_t i = 0; i < pts.size(); ++i)
        if (s[i] > a + LANGA && s[i] < b - LANGA) out.push_back(pts[i]);
    out.push_back(la_distanta(pts, s, b));
    return out;
}

bool cutii_se_ating(const geos::Anvelopa& a, const geos::Anvelopa& b) {
    return a.xmin <= b.xmax && b.xmin <= a.xmax && a.ymin <= b.ymax && b.ymin <= a.ymax;
}

// A shape whose array counts are written "1" has one copy, whatever its
// steps. The counts are read from the record, where they are its last fields,
// because looking every shape up in the pass's values costs more than the
// rest of the trimming in a large drawing.
bool un_exemplar(const model::Forma& g) {
    static const QString UNU = QStringLiteral("1");
    int gasite = 0;
    for (qsizetype i = g.campuri.size(); i-- > 0 && gasite < 2;) {
        const QString& k = g.campuri.cheie(i);
        if (k.size() != 2 || k.at(0) != u'n' || (k.at(1) != u'x' && k.at(1) != u'y')) continue;
        if (g.campuri.valoare_la(i) != UNU) return false;
        ++gasite;
    }
    return gasite == 2;
}

// Whether a shape of the pass may reach the box: its own box from the pass,
// widened over its array copies. True when the pass has no finite box for
// it, so that it is flattened and tested exactly.
bool poate_atinge(const model::Forma& g, const calcul::Calcul& calc, const geos::Anvelopa& cutie) {
    const auto c = calc.cutii.constFind(g.nume);
    if (c == calc.cutii.cend()) return true;
    const geos::Anvelopa b{(*c)[0], (*c)[1], (*c)[2], (*c)[3]};
    if (!std::isfinite(b.xmin + b.ymin + b.xmax + b.ymax) || cutii_se_ating(b, cutie)) return true;
    if (un_exemplar(g)) return false;
    const auto v = calc.val.constFind(g.nume);
    if (v == calc.val.cend() || !*v) return true;
    const auto [nx, ny] = geometrie::numar_instante(**v);
    const double dx = (nx - 1) * geometrie::camp(**v, QStringLiteral("px"), 0.0);
    const double dy = (ny - 1) * geometrie::camp(**v, QStringLiteral("py"), 0.0);
    const geos::Anvelopa toate{b.xmin + std::min(dx, 0.0), b.ymin + std::min(dy, 0.0),
                               b.xmax + std::max(dx, 0.0), b.ymax + std::max(dy, 0.0)};
    return !std::isfinite(toate.xmin + toate.ymin + toate.xmax + toate.ymax) ||
           cutii_se_ating(toate, cutie);
}

} // namespace

Puncte _sub(const GEOSGeometry* linie, double t0, double t1, bool inchis) {
    const Puncte pts = cu_geos([&] { return geos::puncte(linie); });
    if (pts.empty()) return {};
    const std::vector<double> s = cumulate(pts);
    const double L = cu_geos([&] { return geos::lungime(linie); });
    if (inchis && t1 <= t0) {
        Puncte out = parte(pts, s, t0, L);
        const Puncte rest = parte(pts, s, 0.0, t1);
        out.insert(out.end(), rest.begin() + 1, rest.end());
        return out;
    }
    Puncte out = parte(pts, s, t0, t1);
    if (out.size() < 2) out.clear();
    return out;
}

std::optional<BucatiSegment> bucati_segment(const model::Forma& f, const calcul::Calcul& calc,
                                            const QList<model::FormaPtr>& altele, double x,
                                            double y) {
    if (f.tip == model::TEXT || f.tip == model::COTA) return std::nullopt;
    if (!std::isfinite(x) || !std::isfinite(y)) return std::nullopt;
    const std::vector<InelFin> inele = inele_fine(f, calc);
    if (inele.empty()) return std::nullopt;
    return cu_geos([&]() -> std::optional<BucatiSegment> {
        // The picked ring: the nearest to the point, the first on ties.
        const geos::Geometrie p = geos::punct(x, y);
        std::size_t ales = SIZE_MAX;
        geos::Geometrie linie;
        double dmin = 0;
        for (std::size_t i = 0; i < inele.size(); ++i) {
            const InelFin& inel = inele[i];
            if (inel.puncte.size() < 2 || !finite(inel.puncte)) continue;
            Puncte pts = inel.puncte;
            if (inel.inchis) pts.push_back(pts.front());
            geos::Geometrie l = geos::linie(pts);
            const double d = geos::distanta(l.get(), p.get());
            if (ales == SIZE_MAX || d < dmin) {
                ales = i;
                dmin = d;
                linie = std::move(l);
            }
        }
        if (ales == SIZE_MAX) return std::nullopt;
        const bool inchis = inele[ales].inchis;

        // Only cutters whose boxes meet the picked ring's can cross it; the
        // margin covers arcs that replace ellipses, which may stand a little
        // outside the ellipse's own box.
        geos::Anvelopa cutie = geos::anvelopa(linie.get());
        const double m = 5 * TOL_ELIPSA + 1e-9 * (std::abs(cutie.xmin) + std::abs(cutie.xmax) +
                                                  std::abs(cutie.ymin) + std::abs(cutie.ymax));
        const geos::Anvelopa larga{cutie.xmin - m, cutie.ymin - m, cutie.xmax + m, cutie.ymax + m};
        std::vector<geos::Geometrie> taietori;
        for (const model::FormaPtr& g : altele) {
            if (g->nume == f.nume || g->tip == model::TEXT || g->tip == model::COTA) continue;
            if (!poate_atinge(*g, calc, larga)) continue;
            for (InelFin& inel : inele_fine(*g, calc)) {
                if (inel.puncte.size() < 2 || !finite(inel.puncte)) continue;
                if (inel.inchis) inel.puncte.push_back(inel.puncte.front());
                geos::Geometrie l = geos::linie(inel.puncte);
                if (cutii_se_ating(geos::anvelopa(l.get()), larga))
                    taietori.push_back(std::move(l));
            }
        }

        const double L = geos::lungime(linie.get());
        std::vector<double> taieturi;
        if (!taietori.empty()) {
            const geos::Geometrie retea =
                geos::uniune_unara(geos::colectie(std::move(taietori)).get());
            const geos::Geometrie x_ = geos::intersectie(linie.get(), retea.get());
            const auto proiectie = [&](Punct2 q) {
                const double t = geos::proiecteaza(linie.get(), q.x, q.y);
                const bool pastrat = (t > 1e-6 && t < L - 1e-6) || (inchis && t >= 0 && t <= L);
                if (pastrat) taieturi.push_back(numere::rotunjeste(t, 9));
            };
            const int n = geos::numar_membri(x_.get());
            for (int i = 0; i < n; ++i) {
                const GEOSGeometry* parte = geos::membru(x_.get(), i);
                if (geos::e_gol(parte)) continue;
                const int t = geos::tip(parte);
                if (t == GEOS_POINT || t == GEOS_LINESTRING)
                    for (const Punct2& q : geos::puncte(parte))
                        proiectie(q);
            }
            std::sort(taieturi.begin(), taieturi.end());
            taieturi.erase(std::unique(taieturi.begin(), taieturi.end()), taieturi.end());
        }

        BucatiSegment rez;
        if (taieturi.empty()) {
            rez.sters = geos::puncte(linie.get());
            return rez;
        }
        const double t = geos::proiecteaza(linie.get(), x, y);
        std::vector<Puncte> resturi;
        if (!inchis) {
            std::vector<double> rupturi{0.0};
            rupturi.insert(rupturi.end(), taieturi.begin(), taieturi.end());
            rupturi.push_back(L);
            std::size_t i = 0;
            for (std::size_t k = 0; k + 1 < rupturi.size(); ++k)
                if (rupturi[k] <= t) i = k;
            const double t0 = rupturi[i], t1 = rupturi[i + 1];
            rez.sters = _sub(linie.get(), t0, t1, false);
            resturi.push_back(_sub(linie.get(), 0.0, t0, false));
            resturi.push_back(_sub(linie.get(), t1, L, false));
        } else {
            const auto dupa = std::lower_bound(taieturi.begin(), taieturi.end(), t);
            const double t0 = dupa == taieturi.begin() ? taieturi.back() : *(dupa - 1);
            const double t1 = dupa == taieturi.end() ? taieturi.front() : *dupa;
            rez.sters = _sub(linie.get(), t0, t1, true);
            if (taieturi.size() >= 2) resturi.push_back(_sub(linie.get(), t1, t0, true));
        }

        const IndexCercuri cerc(cercuri(f, calc));
        for (const Puncte& r : resturi) {
            if (r.size() < 2 || geos::lungime(geos::linie(r).get()) <= 1e-6) continue;
            const Varfuri vf = reconstruieste(r, false, cerc);
            if (vf.size() >= 2) rez.forme.append(_polilinie(vf, false, {}, &f));
        }
        // The other rings (holes, array copies) are no longer one shape with it.
        for (std::size_t i = 0; i < inele.size(); ++i) {
            if (i == ales) continue;
            const Varfuri vf = reconstruieste(inele[i].puncte, inele[i].inchis, cerc);
            if (vf.size() >= 2) rez.forme.append(_polilinie(vf, inele[i].inchis, {}, &f));
        }
        return rez;
    });
}

} // namespace operatii
