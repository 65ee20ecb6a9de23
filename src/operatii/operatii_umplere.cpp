// Smart fill: the smallest zone that the edges of any shapes close around a
// point, as a paint bucket would find it.

#include "operatii/operatii_intern.h"

#include <cmath>

namespace operatii {

using namespace intern;

// Each end moves outwards by PRELUNGIRE along its own end segment, so an open line that stops just
// short of another edge can still meet it. Fewer than two points come back unchanged.
Puncte _prelungeste(const Puncte& pts) {
    Puncte out = pts;
    const std::size_t n = out.size();
    if (n < 2) return out;
    const auto duce = [](Punct2& capat, Punct2 vecin) {
        const double d = std::hypot(capat.x - vecin.x, capat.y - vecin.y);
        // Coincident points give no direction and would divide by zero, so that end stays put; the
        // negated test also turns away a NaN.
        if (!(d > 1e-12)) return;
        capat = {capat.x + (capat.x - vecin.x) / d * PRELUNGIRE,
                 capat.y + (capat.y - vecin.y) / d * PRELUNGIRE};
    };
    duce(out[0], out[1]);
    // With two points this measures from the end already moved, which leaves the direction
    // unchanged: (0,0)-(10,0) still ends at x = 10 + PRELUNGIRE.
    duce(out[n - 1], out[n - 2]);
    return out;
}

QList<model::FormaPtr> umplere_inteligenta(const QList<model::FormaPtr>& forme,
                                           const calcul::Calcul& calc, double x, double y) {
    std::vector<geos::Geometrie> linii;
    cu_geos([&] {
        for (const model::FormaPtr& f : forme) {
            if (f->tip == model::TEXT || f->tip == model::COTA) continue;
            for (InelFin& inel : inele_fine(*f, calc)) {
                // Coordinates that are not finite never reach GEOS.
                if (inel.puncte.size() < 2 || !finite(inel.puncte)) continue;
                if (inel.inchis) {
                    // The ring's closing edge exists only once its first point is repeated at the
                    // end.
                    inel.puncte.push_back(inel.puncte.front());
                    linii.push_back(geos::linie(inel.puncte));
                } else {
                    linii.push_back(geos::linie(_prelungeste(inel.puncte)));
                }
            }
        }
    });
    if (linii.empty() || !std::isfinite(x) || !std::isfinite(y)) return {};
    return cu_geos([&]() -> QList<model::FormaPtr> {
        // The union splits the lines where they cross; polygonizing joins lines only at shared
        // ends, so unsplit crossings would close no zone.
        const geos::Geometrie retea = geos::uniune_unara(geos::colectie(std::move(linii)).get());
        // Loose ends, such as what the lengthening pushed past an edge, bound no face and drop out
        // here.
        const geos::Geometrie zone = geos::poligonizeaza(retea.get());
        const geos::Geometrie p = geos::punct(x, y);
        // Borrowed from `zone`, so the result has to be built before `zone` goes out of scope.
        const GEOSGeometry* ales = nullptr;
        double arie_min = 0;
        const int n = geos::numar_membri(zone.get());
        for (int i = 0; i < n; ++i) {
            const GEOSGeometry* z = geos::membru(zone.get(), i);
            if (geos::e_gol(z)) continue;
            // The box first: most zones lie nowhere near the point.
            const geos::Anvelopa a = geos::anvelopa(z);
            if (x < a.xmin || x > a.xmax || y < a.ymin || y > a.ymax) continue;
            if (!geos::contine(z, p.get())) continue;
            const double ar = geos::arie(z);
            // On equal areas the first zone stays: 40, 12, 12 picks the second.
            if (!ales || ar < arie_min) {
                ales = z;
                arie_min = ar;
            }
        }
        if (!ales) return {};
        return forme_din_arie(ales, cercuri(forme, calc));
    });
}

} // namespace operatii
