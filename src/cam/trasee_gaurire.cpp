/*
 * Drills a hole at each centre, from Z 0 down to the given depth, in one plunge or in pecks. All
 * checks come before the first move, so a rejected call leaves the path untouched.
 */
#include "cam/trasee.h"

#include "cam/trasee_intern.h"
#include "limbi/limbi.h"
#include "operatii/operatii.h"

#include <algorithm>
#include <cmath>

namespace trasee {

Avertizari gaurire(Traseu& t, const std::vector<Punct2>& centre, double adancime, double ciocanire,
                   double f_cob, const std::optional<Ordine>& ordine,
                   const std::optional<Ranguri>& rang) {
    for (double v : {adancime, ciocanire, f_cob})
        intern::finit(v);
    for (const Punct2& c : centre)
        intern::finit(c);
    const double ad = std::max(0.0, adancime);
    if (ad < EPS) return {};
    // The 1e-9 keeps rounding in an exact division from counting one level too many.
    if (ciocanire > EPS && std::ceil(ad / ciocanire - 1e-9) > intern::NIVELURI_MAX)
        throw operatii::EroareArgument(limbi::tr("The depth needs too many levels."));
    Piese lista;
    lista.reserve(centre.size());
    // A hole is entered and left at the same point.
    for (const Punct2& c : centre)
        lista.push_back({c, c});
    for (std::size_t i : ordoneaza(lista, intern::start_din(t), std::nullopt, ordine, rang)) {
        const Punct2 c = centre[i];
        t.repere.push_back(c);
        t.sus();
        t.rapid(c.x, c.y, t.safe_z);
        t.rapid(std::nullopt, std::nullopt, std::min(t.safe_z, t.gap));
        if (ciocanire <= EPS) {
            t.linie(c.x, c.y, -ad, f_cob);
        } else {
            double z = 0.0;
            while (z > -ad + EPS) {
                const double z_nou = std::max(z - ciocanire, -ad);
                // Rapid back down to 0.5 above the depth already drilled, then feed. Depth 10 with
                // pecks of 4 feeds to -4, -8 and -10, re-entering at -3.5 and -7.5.
                if (z < 0) t.rapid(std::nullopt, std::nullopt, z + 0.5);
                t.linie(c.x, c.y, z_nou, f_cob);
                z = z_nou;
                if (z > -ad + EPS) t.rapid(std::nullopt, std::nullopt, t.gap);
            }
        }
        t.rapid(std::nullopt, std::nullopt, t.gap);
    }
    t.sus();
    return {};
}

} // namespace trasee
