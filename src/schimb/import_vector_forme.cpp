// Finished paths become shapes: one closed outline a rectangle or polyline,
// several closed ones one polyline with holes, open ones lines and polylines.

#include "formule/formule.h"
#include "schimb/dxf_io.h"
#include "schimb/import_vector.h"

#include <QColor>
#include <algorithm>
#include <cmath>

namespace import_vector {

using geometrie::Varfuri;

namespace {

const ValoriEvaluate& origine() {
    static const ValoriEvaluate v{{QStringLiteral("x"), 0.0}, {QStringLiteral("y"), 0.0}};
    return v;
}

PuncteText relative(const Varfuri& vf, double x0, double y0) {
    PuncteText r;
    r.reserve(static_cast<qsizetype>(vf.size()));
    for (const Punct3& p : vf)
        r.append({formule::fmt(p.x - x0), formule::fmt(p.y - y0), formule::fmt(p.b)});
    return r;
}

model::FormaPtr cu_gauri(const Varfuri& contur, const std::vector<const Varfuri*>& gauri,
                         const QString& layer) {
    geometrie::Inele inele;
    inele.reserve(gauri.size());
    for (const Varfuri* g : gauri)
        inele.push_back(*g);
    const geometrie::Cutie b =
        geometrie::cutie(model::POLILINIE, origine(), contur, true, {}, inele);
    model::Campuri c;
    c.seteaza(QStringLiteral("x"), formule::fmt(b[0]));
    c.seteaza(QStringLiteral("y"), formule::fmt(b[1]));
    auto f = std::make_shared<model::Forma>(QString(), model::POLILINIE, layer, std::move(c));
    f->puncte = relative(contur, b[0], b[1]);
    f->inchisa = true;
    for (const Varfuri& r : inele)
        f->inele.append(relative(r, b[0], b[1]));
    return f;
}

// One closed subpath, flattened, for the test of which one holds which.
struct Inel {
    const Varfuri* vf;
    double arie_cutie;
    double arie;
    geometrie::Puncte plat;
    geometrie::Cutie cutie;
};

Inel inel(const Varfuri* vf) {
    Inel r{vf, _arie_cutie(*vf), 0.0, geometrie::din_varfuri(*vf, true), {}};
    r.arie = geometrie::arie(r.plat);
    r.cutie = {r.plat[0].x, r.plat[0].y, r.plat[0].x, r.plat[0].y};
    for (const Punct2& p : r.plat)
        r.cutie = {std::min(r.cutie[0], p.x), std::min(r.cutie[1], p.y), std::max(r.cutie[2], p.x),
                   std::max(r.cutie[3], p.y)};
    return r;
}

double la_segment(Punct2 p, Punct2 a, Punct2 b) {
    const double dx = b.x - a.x, dy = b.y - a.y, l2 = dx * dx + dy * dy;
    const double t =
        l2 > 0 ? std::clamp(((p.x - a.x) * dx + (p.y - a.y) * dy) / l2, 0.0, 1.0) : 0.0;
    return std::hypot(p.x - a.x - t * dx, p.y - a.y - t * dy);
}

// Whether `b` lies inside `a`: the first point of b off a's outline decides;
// a ring that runs along a's outline throughout counts as inside.
bool tine(const Inel& a, const Inel& b) {
    constexpr double tol = dxf_io::TOL;
    if (b.cutie[0] < a.cutie[0] - tol || b.cutie[1] < a.cutie[1] - tol ||
        b.cutie[2] > a.cutie[2] + tol || b.cutie[3] > a.cutie[3] + tol)
        return false;
    const size_t n = a.plat.size();
    for (const Punct2& p : b.plat) {
        bool pe_contur = false;
        for (size_t i = 0; i < n && !pe_contur; ++i)
            pe_contur = la_segment(p, a.plat[i], a.plat[(i + 1) % n]) <= tol;
        if (!pe_contur) return geometrie::in_poligon(p.x, p.y, a.plat);
    }
    return true;
}

// Which closed subpath holds which: its depth (even: a shape, odd: a hole)
// and its nearest holder.
struct Cuib {
    std::vector<Inel> inele;
    std::vector<int> adancime;
    std::vector<std::optional<size_t>> parinte;
};

Cuib cuib(const std::vector<const Varfuri*>& inchise) {
    Cuib c;
    std::vector<Inel>& inele = c.inele;
    inele.reserve(inchise.size());
    for (const Varfuri* v : inchise)
        inele.push_back(inel(v));
    // Whatever holds a ring comes before it: a larger box, or the same box
    // and a larger area (a square around the circle it touches).
    std::vector<size_t> ordine(inele.size());
    for (size_t i = 0; i < ordine.size(); ++i)
        ordine[i] = i;
    std::stable_sort(ordine.begin(), ordine.end(), [&](size_t p, size_t q) {
        if (inele[p].arie_cutie != inele[q].arie_cutie)
            return inele[p].arie_cutie > inele[q].arie_cutie;
        return inele[p].arie > inele[q].arie;
    });
    c.adancime.assign(inele.size(), 0);
    c.parinte.resize(inele.size());
    for (size_t k = 1; k < ordine.size(); ++k) {
        const size_t i = ordine[k];
        // The nearest holder is the last one before it in that order.
        for (size_t j = k; j-- > 0;)
            if (tine(inele[ordine[j]], inele[i])) {
                c.parinte[i] = ordine[j];
                c.adancime[i] = c.adancime[ordine[j]] + 1;
                break;
            }
    }
    return c;
}

// The shapes of the closed subpaths: each one that no other holds, and each
// island inside a hole, is a shape; each one right inside a shape is its hole.
QList<model::FormaPtr> din_inchise(const std::vector<const Varfuri*>& inchise,
                                   const QString& layer) {
    if (inchise.size() == 1) return {dxf_io::_din_varfuri(*inchise.front(), true, layer)};
    const Cuib c = cuib(inchise);
    const std::vector<Inel>& inele = c.inele;
    const std::vector<int>& adancime = c.adancime;
    const std::vector<std::optional<size_t>>& parinte = c.parinte;
    // Holes in the order of their boxes, largest first, as one outline had them.
    std::vector<size_t> dupa_cutie(inele.size());
    for (size_t i = 0; i < dupa_cutie.size(); ++i)
        dupa_cutie[i] = i;
    std::stable_sort(dupa_cutie.begin(), dupa_cutie.end(),
                     [&](size_t p, size_t q) { return inele[p].arie_cutie > inele[q].arie_cutie; });
    QList<model::FormaPtr> r;
    for (size_t i = 0; i < inele.size(); ++i) {
        if (adancime[i] % 2) continue;
        std::vector<const Varfuri*> gauri;
        for (const size_t g : dupa_cutie)
            if (adancime[g] % 2 && parinte[g] == i) gauri.push_back(inele[g].vf);
        r.append(gauri.empty() ? dxf_io::_din_varfuri(*inele[i].vf, true, layer)
                               : cu_gauri(*inele[i].vf, gauri, layer));
    }
    return r;
}

} // namespace

double _arie_cutie(const Varfuri& vf) {
    const geometrie::Cutie b = geometrie::cutie(model::POLILINIE, origine(), vf, true);
    return (b[2] - b[0]) * (b[3] - b[1]);
}

std::optional<QString> _culoare(const std::optional<QString>& c) {
    if (!c) return std::nullopt;
    return QColor::fromString(*c).name();
}

namespace {

// The subpaths that make shapes, closed and open; open ones that come back
// to their start are closed in place first. Returns how many are left out
// beyond the limit.
int clasifica(Cale& cale, bool contur, std::vector<const Varfuri*>& inchise,
              std::vector<const Varfuri*>& deschise) {
    int departe = 0;
    for (Subcale& s : cale.subcai) {
        if (!s.inchis && s.pts.size() > 3 &&
            std::hypot(s.pts.back().x - s.pts.front().x, s.pts.back().y - s.pts.front().y) < 1e-6) {
            s.pts.pop_back();
            s.inchis = true;
        }
        if (s.pts.size() < 2) continue;
        // Beyond what a typed value may give: left out before any geometry.
        if (!dxf_io::_in_limita(s.pts, s.inchis)) {
            if (s.inchis || contur) ++departe;
            continue;
        }
        (s.inchis ? inchise : deschise).push_back(&s.pts);
    }
    return departe;
}

} // namespace

int _numar_forme(Cale& cale, bool umplere, bool contur, int* dincolo) {
    if (!umplere && !contur) return 0;
    std::vector<const Varfuri*> inchise, deschise;
    const int departe = clasifica(cale, contur, inchise, deschise);
    if (dincolo) *dincolo += departe;
    int n = contur ? static_cast<int>(deschise.size()) : 0;
    if (inchise.size() == 1)
        ++n;
    else if (!inchise.empty())
        for (const int a : cuib(inchise).adancime)
            n += a % 2 == 0;
    return n;
}

QList<model::FormaPtr> _forme_din_cale(Cale& cale, const std::optional<QString>& umplere,
                                       const std::optional<QString>& contur, const QString& layer,
                                       std::optional<double> grosime, double opacitate,
                                       int* dincolo) {
    QList<model::FormaPtr> r;
    if (!umplere && !contur) return r;
    std::vector<const Varfuri*> inchise, deschise;
    const int departe = clasifica(cale, contur.has_value(), inchise, deschise);
    if (!inchise.empty()) r.append(din_inchise(inchise, layer));
    if (contur)
        for (const Varfuri* v : deschise)
            r.append(dxf_io::_din_varfuri(*v, false, layer));
    for (const model::FormaPtr& f : r) {
        const bool inchisa =
            f->tip == model::DREPTUNGHI || (f->tip == model::POLILINIE && f->inchisa);
        f->umplere = inchisa ? _culoare(umplere) : std::nullopt;
        if (contur)
            f->culoare = _culoare(contur);
        else if (f->umplere)
            f->culoare = QString();
        if (contur && grosime && *grosime > GROSIME_SUBTIRE)
            f->grosime = std::nearbyint(*grosime * 1000) / 1000;
        if (f->umplere) f->opacitate = std::clamp(opacitate, 0.0, 1.0);
        if (f->tip == model::POLILINIE) {
            f->campuri.seteaza(QStringLiteral("w"), QStringLiteral("0"));
            f->campuri.seteaza(QStringLiteral("h"), QStringLiteral("0"));
        }
    }
    if (dincolo) *dincolo += departe;
    return r;
}

} // namespace import_vector
