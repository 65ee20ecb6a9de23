// Finished paths become shapes: one closed outline a rectangle or polyline,
// several closed ones one polyline with holes, open ones lines and polylines.

#include "formule/formule.h"
#include "schimb/dxf_io.h"
#include "schimb/import_vector.h"
#include "schimb/import_vector_inele.h"

#include <QColor>
#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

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

// Which ring holds which, for the rings a count just grouped: the PDF page
// counts each path's shapes as it is painted and makes them once the page
// is read whole, and a path of many rings is not grouped twice. Kept by
// value and compared whole, so another path never takes its place.
struct Amintire {
    std::vector<Varfuri> inele;
    std::vector<int> adancime;
    std::vector<std::optional<size_t>> parinte;
    std::vector<double> arie_cutie;
};

thread_local std::optional<Amintire> amintire;

// Below this many vertices grouping again costs less than keeping a copy.
constexpr size_t DE_AMINTIT = 20000;

size_t varfuri(const std::vector<const Varfuri*>& inchise) {
    size_t n = 0;
    for (const Varfuri* v : inchise)
        n += v->size();
    return n;
}

void aminteste(const std::vector<const Varfuri*>& inchise, const Cuib& c) {
    if (varfuri(inchise) < DE_AMINTIT) return;
    Amintire a;
    a.inele.reserve(inchise.size());
    for (const Varfuri* v : inchise)
        a.inele.push_back(*v);
    a.adancime = c.adancime;
    a.parinte = c.parinte;
    for (const Inel& i : c.inele)
        a.arie_cutie.push_back(i.arie_cutie);
    amintire = std::move(a);
}

bool e_amintirea(const std::vector<const Varfuri*>& inchise) {
    if (!amintire || amintire->inele.size() != inchise.size()) return false;
    for (size_t i = 0; i < inchise.size(); ++i)
        if (amintire->inele[i] != *inchise[i]) return false;
    return true;
}

// The shapes of the closed subpaths: each one that no other holds, and each
// island inside a hole, is a shape; each one right inside a shape is its hole.
QList<model::FormaPtr> din_inchise(const std::vector<const Varfuri*>& inchise,
                                   const QString& layer) {
    if (inchise.size() == 1) return {dxf_io::_din_varfuri(*inchise.front(), true, layer)};
    std::vector<int> adancime;
    std::vector<std::optional<size_t>> parinte;
    std::vector<double> arie_cutie;
    if (e_amintirea(inchise)) {
        adancime = std::move(amintire->adancime);
        parinte = std::move(amintire->parinte);
        arie_cutie = std::move(amintire->arie_cutie);
        amintire.reset();
    } else {
        Cuib c = _cuib(inchise);
        adancime = std::move(c.adancime);
        parinte = std::move(c.parinte);
        for (const Inel& i : c.inele)
            arie_cutie.push_back(i.arie_cutie);
    }
    // Holes in the order of their boxes, largest first, as one outline had them.
    std::vector<size_t> dupa_cutie(inchise.size());
    for (size_t i = 0; i < dupa_cutie.size(); ++i)
        dupa_cutie[i] = i;
    std::stable_sort(dupa_cutie.begin(), dupa_cutie.end(),
                     [&](size_t p, size_t q) { return arie_cutie[p] > arie_cutie[q]; });
    std::vector<std::vector<const Varfuri*>> gauri(inchise.size());
    for (const size_t g : dupa_cutie)
        if (adancime[g] % 2) gauri[*parinte[g]].push_back(inchise[g]);
    QList<model::FormaPtr> r;
    for (size_t i = 0; i < inchise.size(); ++i) {
        if (adancime[i] % 2) continue;
        r.append(gauri[i].empty() ? dxf_io::_din_varfuri(*inchise[i], true, layer)
                                  : cu_gauri(*inchise[i], gauri[i], layer));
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
    if (inchise.size() == 1) {
        ++n;
    } else if (!inchise.empty()) {
        const Cuib c = _cuib(inchise);
        for (const int a : c.adancime)
            n += a % 2 == 0;
        aminteste(inchise, c);
    }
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
