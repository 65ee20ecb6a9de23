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

model::FormaPtr cu_gauri(std::vector<const Varfuri*> inchise, const QString& layer) {
    std::vector<std::pair<double, const Varfuri*>> dupa_arie;
    dupa_arie.reserve(inchise.size());
    for (const Varfuri* v : inchise)
        dupa_arie.emplace_back(_arie_cutie(*v), v);
    std::stable_sort(dupa_arie.begin(), dupa_arie.end(),
                     [](const auto& p, const auto& q) { return p.first > q.first; });
    geometrie::Inele inele;
    for (size_t i = 1; i < dupa_arie.size(); ++i)
        inele.push_back(*dupa_arie[i].second);
    const Varfuri& contur = *dupa_arie.front().second;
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

} // namespace

double _arie_cutie(const Varfuri& vf) {
    const geometrie::Cutie b = geometrie::cutie(model::POLILINIE, origine(), vf, true);
    return (b[2] - b[0]) * (b[3] - b[1]);
}

std::optional<QString> _culoare(const std::optional<QString>& c) {
    if (!c) return std::nullopt;
    return QColor::fromString(*c).name();
}

QList<model::FormaPtr> _forme_din_cale(Cale& cale, const std::optional<QString>& umplere,
                                       const std::optional<QString>& contur,
                                       const QString& layer, std::optional<double> grosime,
                                       double opacitate) {
    QList<model::FormaPtr> r;
    if (!umplere && !contur) return r;
    std::vector<const Varfuri*> inchise, deschise;
    for (Subcale& s : cale.subcai) {
        if (!s.inchis && s.pts.size() > 3 &&
            std::hypot(s.pts.back().x - s.pts.front().x, s.pts.back().y - s.pts.front().y) <
                1e-6) {
            s.pts.pop_back();
            s.inchis = true;
        }
        if (s.pts.size() < 2) continue;
        (s.inchis ? inchise : deschise).push_back(&s.pts);
    }
    if (inchise.size() == 1)
        r.append(dxf_io::_din_varfuri(*inchise.front(), true, layer));
    else if (inchise.size() > 1)
        r.append(cu_gauri(std::move(inchise), layer));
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
    return r;
}

} // namespace import_vector
