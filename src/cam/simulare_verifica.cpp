// The extent of a program's cuts and its checks against its job.

#include "cam/simulare.h"
#include "limbi/limbi.h"

#include <algorithm>
#include <cmath>
#include <set>

namespace simulare {

using limbi::tr;

Cutie cutie(const Citire& citire, double /*z_sus*/, double raza, double margine) {
    bool gol = true;
    double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    const auto adauga = [&](Punct2 p) {
        if (gol) {
            x0 = x1 = p.x;
            y0 = y1 = p.y;
            gol = false;
            return;
        }
        x0 = std::min(x0, p.x);
        x1 = std::max(x1, p.x);
        y0 = std::min(y0, p.y);
        y1 = std::max(y1, p.y);
    };
    for (const Miscare& m : citire.miscari) {
        if (m.tip == Miscare::Tip::rapid || !m.in_material) continue;
        const double l = lungime(m.element);
        for (int k = 0; k <= 8; ++k) {
            const auto p = l > 0.0 ? punct(m.element, l * k / 8) : std::nullopt;
            adauga(p.value_or(Punct2{m.la.x, m.la.y}));
        }
    }
    if (gol) return {0.0, 0.0, 100.0, 100.0};
    const double d = raza + margine;
    return {x0 - d, y0 - d, (x1 - x0) + 2 * d, (y1 - y0) + 2 * d};
}

std::vector<Problema> verifica(const Citire& citire, const std::map<int, Forma>& forme,
                               double grosime, double z_sus, double strapungere,
                               const std::vector<std::pair<int, QStringList>>& conflicte) {
    using G = Problema::Gravitate;
    std::vector<Problema> r;
    std::set<int> avertizate;
    for (const auto& [t, descrieri] : conflicte) {
        r.push_back({G::grav, 0,
                     tr("T{t} is used for different tools ({d}): the machine has only one T{t}.",
                        {{"t", t}, {"d", descrieri.join(QStringLiteral(" / "))}})});
        avertizate.insert(t);
    }
    const std::set<int> scule(citire.scule.begin(), citire.scule.end());
    for (int t : scule)
        if (!forme.contains(t))
            r.push_back(
                {G::atentie, 0,
                 tr("T{t} is not in the job: it is simulated as a 6 mm cutter.", {{"t", t}})});
    bool masa = false;
    for (const Miscare& m : citire.miscari) {
        if (m.tip == Miscare::Tip::rapid) continue;
        const double adanc = z_sus - m.la.z;
        if (!masa && adanc > grosime + strapungere) {
            masa = true;
            r.push_back({G::atentie, m.linie,
                         tr("Goes {a:.1f} mm deep, {s:.1f} mm below the material: it cuts into "
                            "the table.",
                            {{"a", adanc}, {"s", adanc - grosime}})});
        }
        const auto f = forme.find(m.scula);
        if (f == forme.end() || avertizate.contains(m.scula)) continue;
        const Forma& s = f->second;
        const bool v = s.tip == QLatin1String("v");
        if (!v && s.tip != QLatin1String("forma")) continue;
        const double h = s.inaltime_taiere();
        if (!(adanc > h + 0.01)) continue;
        avertizate.insert(m.scula);
        const limbi::Valori val{{"d", s.nume}, {"a", adanc}, {"h", h}};
        r.push_back({G::atentie, m.linie,
                     v ? tr("{d} goes {a:.1f} mm deep, but its V is only {h:.1f} mm tall: the "
                            "walls come out straight.",
                            val)
                       : tr("{d} goes {a:.1f} mm deep, but its profile is only {h:.1f} mm tall: "
                            "above it the shank rubs the material.",
                            val)});
    }
    return r;
}

} // namespace simulare
