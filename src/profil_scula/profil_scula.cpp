// Profile lines from shapes and DXF files, the silhouette and its key points.

#include "profil_scula/profil_scula.h"

#include "calcul/calcul.h"
#include "schimb/dxf_io.h"
#include "schimb/export_vector.h"

#include <QTransform>

namespace profil_scula {

namespace {

// Qt flattens curves to about 0.2 path units: under a hundredfold scale that
// is 0.002 mm instead of a visible 0.2 mm on a small circle.
constexpr double SCARA_APLATIZARE = 100.0;

} // namespace

std::vector<Polilinie> linii_din_forme(const QList<model::FormaPtr>& forme,
                                       const calcul::Calcul& calc) {
    std::vector<Polilinie> r;
    const QTransform t = QTransform::fromScale(SCARA_APLATIZARE, SCARA_APLATIZARE);
    for (const model::FormaPtr& f : forme) {
        const std::optional<QPainterPath> cale = export_vector::_cale_forma(*f, calc);
        if (!cale) continue;
        for (const QPolygonF& poligon : cale->toSubpathPolygons(t)) {
            if (poligon.size() < 2) continue;
            Polilinie l;
            l.reserve(static_cast<size_t>(poligon.size()));
            for (const QPointF& p : poligon)
                l.push_back({p.x() / SCARA_APLATIZARE, p.y() / SCARA_APLATIZARE});
            r.push_back(std::move(l));
        }
    }
    return r;
}

std::vector<Polilinie> linii_din_dxf(const QString& cale) {
    const dxf_io::RezultatNou citit = dxf_io::citeste(cale);
    const calcul::Calcul calc(citit.doc);
    QList<model::FormaPtr> forme;
    for (const auto& f : citit.doc.forme)
        forme.push_back(f);
    return linii_din_forme(forme, calc);
}

Polilinie silueta(const std::vector<PunctProfil>& profil) {
    if (profil.size() < 2) return {};
    Polilinie r;
    for (auto it = profil.rbegin(); it != profil.rend(); ++it)
        if (it->first > 1e-9) r.push_back({-it->first, it->second});
    for (const auto& [x, h] : profil)
        r.push_back({x, h});
    return r;
}

std::vector<PunctProfil> puncte_cheie(const std::vector<PunctProfil>& profil) {
    return scule::_simplifica(profil, 0.05);
}

} // namespace profil_scula
