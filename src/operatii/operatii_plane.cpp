// Flattened rings, the known circles of shapes and their planar areas.

#include "operatii/operatii_intern.h"

#include <algorithm>
#include <cmath>

namespace operatii {

using namespace intern;

// Each segment adds its end point, and an arc adds samples before it, so the ring grows from
// vertex 0 without repeating shared corners. The bulge belongs to the vertex a segment starts
// from; in an open run the last vertex's bulge is never read.
Puncte aplatizeaza(const Varfuri& varfuri, bool inchis) {
    Puncte pts;
    if (varfuri.empty()) return pts;
    const std::size_t n = varfuri.size();
    pts.push_back({varfuri[0].x, varfuri[0].y});
    const std::size_t k = inchis ? n : n - 1;
    for (std::size_t i = 0; i < k; ++i) {
        const Punct3& a = varfuri[i];
        const Punct3& b = varfuri[(i + 1) % n];
        const Punct2 pa{a.x, a.y}, pb{b.x, b.y};
        // No circle can be fitted through coincident ends or a flat bulge. The end point still
        // goes in, so repeated vertices stay repeated in the result.
        if (std::abs(a.b) < 1e-12 || std::hypot(b.x - a.x, b.y - a.y) < 1e-12) {
            pts.push_back(pb);
            continue;
        }
        // A bulge is the tangent of a quarter of the arc's angle, its sign giving the direction: 1
        // yields 4 * atan(1) = PI, a half turn.
        const double teta = 4 * std::atan(a.b);
        const geometrie::ArcBulge arc = geometrie::_bulge_arc(pa, pb, a.b);
        const double pas = _pas(arc.r);
        // A bulge or vertex that is not a finite number has no arc to sample.
        if (!std::isfinite(teta) || !std::isfinite(arc.cx) || !std::isfinite(arc.cy) ||
            !std::isfinite(arc.r)) {
            pts.push_back(pb);
            continue;
        }
        // At least two steps, so a shallow arc still keeps a middle point off its chord. With teta
        // = PI and a step of 0.1, 31.4 rounds up to 32 chords, none wider than the step.
        const int m = std::max(2, static_cast<int>(std::ceil(std::abs(teta) / pas)));
        const double a0 = std::atan2(a.y - arc.cy, a.x - arc.cx);
        for (int j = 1; j <= m; ++j) {
            const double t = a0 + teta * j / m;
            pts.push_back({arc.cx + arc.r * std::cos(t), arc.cy + arc.r * std::sin(t)});
        }
        // The last sample carries rounding from the cosine and sine; the exact vertex replaces it,
        // so the next segment starts precisely where this one ends.
        pts.back() = pb;
    }
    // The closing segment came back to vertex 0. The ring is closed implicitly, so that repeat
    // goes, while a lone point is kept.
    if (inchis && pts.size() > 1 &&
        std::hypot(pts.back().x - pts.front().x, pts.back().y - pts.front().y) < 1e-9)
        pts.pop_back();
    return pts;
}

// Samples the ellipse at equal steps of its parameter, not of its length. A closed one ignores a1
// and a2 and runs the full 0 to 360.
Puncte _elipsa_puncte(const ValoriEvaluate& v, bool inchis) {
    const geometrie::Raze r = geometrie::raze(v);
    const double cx = geometrie::camp(v, QStringLiteral("cx"));
    const double cy = geometrie::camp(v, QStringLiteral("cy"));
    double a1 = 0.0, a2 = 360.0;
    if (!inchis) {
        const geometrie::UnghiuriArc u = geometrie::unghiuri_mici(
            geometrie::camp(v, QStringLiteral("a1")), geometrie::camp(v, QStringLiteral("a2")));
        a1 = u.a1;
        a2 = u.a2;
    }
    const double s = baleiaj(a1, a2);
    // The step comes from the larger radius and serves the whole curve. The finite test has to
    // precede the cast to int below, which is undefined for NaN or infinity.
    const double pasi = std::ceil(radiani(s) / _pas(std::max(r.rx, r.ry)));
    // An angle that is not finite has no points.
    if (!std::isfinite(pasi) || !std::isfinite(a1)) return {};
    const int k = std::max(8, static_cast<int>(pasi));
    Puncte pts;
    pts.reserve(static_cast<std::size_t>(k) + 1);
    for (int i = 0; i <= k; ++i) {
        const double t = radiani(a1 + s * i / k);
        pts.push_back({cx + r.rx * std::cos(t), cy + r.ry * std::sin(t)});
    }
    // Over a full turn the sample at i = k falls on the first one again; an open arc needs both
    // its ends.
    if (inchis) pts.pop_back();
    return pts;
}

std::vector<InelFin> inele_fine(const model::Forma& f, const calcul::Calcul& calc) {
    const ValoriEvaluate& v = valori(calc, f.nume);
    std::vector<InelFin> out;
    const std::optional<Inele> baza = inele_exacte(f, calc);
    if (!baza) return out;
    for (const Punct2& d : geometrie::instante(v))
        for (const Inel& inel : *baza) {
            // Shifting the exact vertices first keeps every copy equal to
            // the rings of that copy computed on their own.
            Varfuri vf = inel.varfuri;
            // Moving a ring leaves its bulges as they are, so only x and y change.
            if (d.x != 0 || d.y != 0)
                for (Punct3& p : vf) {
                    p.x += d.x;
                    p.y += d.y;
                }
            out.push_back({aplatizeaza(vf, inel.inchis), inel.inchis});
        }
    return out;
}

namespace {

// Appends to `out` without clearing it or removing duplicates, so several shapes can gather in one
// list. A shape with no computed points throws FormaLipsa.
void adauga_cercuri(const model::Forma& f, const calcul::Calcul& calc, Cercuri& out) {
    const ValoriEvaluate& v = valori(calc, f.nume);
    const auto p = calc.puncte.constFind(f.nume);
    if (p == calc.puncte.cend() || !*p) throw FormaLipsa(f.nume);
    Cercuri baza = geometrie::cercuri_forma(f.tip, v, **p, f.inchisa);
    const bool cerc = f.tip == model::CERC;
    if ((cerc || f.tip == model::ARC) && baza.empty()) {
        // An ellipse has the circles of the arcs that replace it.
        const ValoriEvaluate origine{{QStringLiteral("x"), 0.0}, {QStringLiteral("y"), 0.0}};
        baza = geometrie::cercuri_forma(model::POLILINIE, origine, elipsa_arce(v, cerc), cerc);
    }
    const auto g = calc.inele.constFind(f.nume);
    if (g != calc.inele.cend() && *g)
        for (const Varfuri& inel : **g) {
            // Holes are read as closed polylines whatever the shape's own type, with the shape's
            // own fields rather than the zero origin used for ellipse arcs.
            const Cercuri c = geometrie::cercuri_forma(model::POLILINIE, v, inel, true);
            baza.insert(baza.end(), c.begin(), c.end());
        }
    for (const Punct2& d : geometrie::instante(v))
        for (const Cerc& c : baza)
            out.push_back({c.cx + d.x, c.cy + d.y, c.r});
}

} // namespace

Cercuri cercuri(const QList<model::FormaPtr>& forme, const calcul::Calcul& calc) {
    Cercuri out;
    for (const model::FormaPtr& f : forme)
        adauga_cercuri(*f, calc, out);
    return out;
}

Cercuri cercuri(const model::Forma& f, const calcul::Calcul& calc) {
    Cercuri out;
    adauga_cercuri(f, calc, out);
    return out;
}

geos::Geometrie poligon(const model::Forma& f, const calcul::Calcul& calc) {
    return poligon(f, calc, [](const GEOSGeometry* p) { return geos::tampon(p, 0.0); });
}

// Null means an open shape or one with no usable ring, so callers must test the result. `repara`
// sees only rings GEOS finds invalid, and may return null to drop one.
geos::Geometrie poligon(const model::Forma& f, const calcul::Calcul& calc, const Reparare& repara) {
    if (!e_inchisa(f)) return nullptr;
    const std::vector<InelFin> inele = inele_fine(f, calc);
    return cu_geos([&]() -> geos::Geometrie {
        std::vector<geos::Geometrie> pastrate;
        for (const InelFin& inel : inele) {
            // Coordinates that are not finite never reach GEOS.
            if (!inel.inchis || inel.puncte.size() < 3 || !finite(inel.puncte)) continue;
            geos::Geometrie p = geos::poligon(inel.puncte);
            if (!geos::e_valid(p.get())) p = repara(p.get());
            if (p) pastrate.push_back(std::move(p));
        }
        if (pastrate.empty()) return nullptr;
        if (f.tip == model::POLILINIE && !f.inele.isEmpty()) {
            // Holes by the even-odd rule: every ring toggles what it covers.
            geos::Geometrie r = std::move(pastrate.front());
            // A 10 x 10 outline with a 4 x 4 hole leaves 100 - 16 = 84; a 2 x 2 ring inside that
            // hole toggles back on, giving 88.
            for (std::size_t i = 1; i < pastrate.size(); ++i)
                r = diferenta_simetrica_sigura(r.get(), pastrate[i].get());
            return r;
        }
        // These pointers are only borrowed: `pastrate` owns the polygons and must outlive the
        // union. Overlapping copies merge here instead of cancelling out.
        std::vector<const GEOSGeometry*> toate;
        for (const geos::Geometrie& p : pastrate)
            toate.push_back(p.get());
        return uniune_sigura(toate);
    });
}

} // namespace operatii
