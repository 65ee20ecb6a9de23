// The extent of a program's cuts and its checks against its job.

#include "cam/simulare.h"
#include "limbi/limbi.h"

#include <algorithm>
#include <cmath>
#include <set>

namespace simulare {

using limbi::tr;

namespace {

// The points `cutie` measures, in order, each with its move: 9 along every
// cutting move in the material.
template <class F> void puncte_taiere(const Citire& citire, F&& f) {
    for (const Miscare& m : citire.miscari) {
        if (m.tip == Miscare::Tip::rapid || !m.in_material) continue;
        const double l = lungime(m.element);
        for (int k = 0; k <= 8; ++k) {
            // An element of no length, or one that yields no point, gives the move's end nine
            // times, so a move always counts nine points.
            const auto p = l > 0.0 ? punct(m.element, l * k / 8) : std::nullopt;
            f(p.value_or(Punct2{m.la.x, m.la.y}), m);
        }
    }
}

struct Cadru {
    bool gol = true;
    double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    void adauga(Punct2 p) {
        // The first point sets both corners; growing from the initial zeros would wrongly pull the
        // origin into the box.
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
    }
    // Points on the edge count as inside.
    bool contine(Punct2 p) const { return p.x >= x0 && p.x <= x1 && p.y >= y0 && p.y <= y1; }
    // How far p lies outside, along the farther axis; 0 inside.
    double departe(Punct2 p) const {
        return std::max({x0 - p.x, p.x - x1, y0 - p.y, p.y - y1, 0.0});
    }
    // As corner and size, grown by d on every side: x from 10 to 50 with d = 5 gives 5 and a width
    // of 50.
    Cutie cutie(double d) const { return {x0 - d, y0 - d, (x1 - x0) + 2 * d, (y1 - y0) + 2 * d}; }
};

} // namespace

// The points lie on the tool's path, so the radius is added to cover the width it cuts. Without
// any cut the box is 100 by 100 at the origin.
Cutie cutie(const Citire& citire, double /*z_sus*/, double raza, double margine) {
    Cadru c;
    puncte_taiere(citire, [&](Punct2 p, const Miscare&) { c.adauga(p); });
    if (c.gol) return {0.0, 0.0, 100.0, 100.0};
    return c.cutie(raza + margine);
}

// Cuts that fit the table, give or take DEPARTE, keep the plain box. Otherwise a reachable zone is
// chosen, the stock is drawn around the cuts inside it, and the first line outside is reported.
// The points are visited again for each step rather than stored, which works because every visit
// gives the same order.
Incadrare incadreaza(const Citire& citire, std::array<double, 2> masa, double raza,
                     double margine) {
    Cadru tot;
    std::optional<Punct2> primul;
    size_t n = 0;
    puncte_taiere(citire, [&](Punct2 p, const Miscare&) {
        if (!primul) primul = p;
        tot.adauga(p);
        ++n;
    });
    if (tot.gol) return {cutie(citire, 0.0, raza, margine), std::nullopt, std::nullopt};
    // The box `cutie` gives, from the same points.
    Incadrare r{tot.cutie(raza + margine), std::nullopt, std::nullopt};
    const double w = masa[0], h = masa[1];
    if (tot.x1 - tot.x0 <= w + DEPARTE && tot.y1 - tot.y0 <= h + DEPARTE) return r;
    // Wherever the stock lies on the table, the table holds it together with
    // its cuts: a cut beyond that reach is none the machine can make. The
    // reach is taken about the first cut or about the middle of all of them
    // (a typo before the job), whichever holds more of the cuts.
    const auto zona_in = [&](Punct2 c) { return Cadru{false, c.x - w, c.y - h, c.x + w, c.y + h}; };
    const auto cate = [&](const Cadru& z) {
        size_t k = 0;
        puncte_taiere(citire, [&](Punct2 p, const Miscare&) { k += z.contine(p) ? 1 : 0; });
        return k;
    };
    // The middle from a million points at most, however long the program.
    std::vector<double> xs, ys;
    // Takes every rar-th point: 2,500,000 points give a step of 3 and 833,334 samples.
    const size_t rar = n / 1'000'000 + 1;
    xs.reserve(n / rar + 1);
    ys.reserve(n / rar + 1);
    size_t i = 0;
    puncte_taiere(citire, [&](Punct2 p, const Miscare&) {
        if (i++ % rar != 0) return;
        xs.push_back(p.x);
        ys.push_back(p.y);
    });
    const auto mediana = [](std::vector<double>& v) {
        // Only the middle element has to be in place, so a full sort is not needed. The vector is
        // reordered and must not be empty, which holds because an empty box returned earlier.
        std::nth_element(v.begin(), v.begin() + static_cast<std::ptrdiff_t>(v.size() / 2), v.end());
        return v[v.size() / 2];
    };
    // Taken for each axis alone, so it need not be a point of the path. Unlike a mean, it is
    // hardly moved by a few distant points.
    const Punct2 mijloc{mediana(xs), mediana(ys)};
    // Each zone reaches one table size to either side of its centre: a 600 × 400 table around
    // (100, 100) gives x from -500 to 700 and y from -300 to 500.
    const Cadru intai = zona_in(*primul), la_mijloc = zona_in(mijloc);
    // A tie goes to the zone around the first cut.
    const Cadru zona = cate(la_mijloc) > cate(intai) ? la_mijloc : intai;
    Cadru stoc;
    std::optional<int> linie;
    puncte_taiere(citire, [&](Punct2 p, const Miscare& m) {
        if (zona.contine(p))
            stoc.adauga(p);
        else if (!linie)
            linie = m.linie;
    });
    // The cuts may span more than the table and still all lie in the zone; the full box is then
    // kept without a warning.
    if (!linie) return r;
    double d = 0;
    // Measured from the final stock box, so it needs a pass of its own after the box is complete.
    puncte_taiere(citire, [&](Punct2 p, const Miscare&) { d = std::max(d, stoc.departe(p)); });
    r.cutie = stoc.cutie(raza + margine);
    r.zona = zona.cutie(0.0);
    // The distance is rounded to a tenth of a metre: 12,340 mm becomes 123.4, then 123, then 12.3
    // m.
    r.departe = Problema{
        Problema::Gravitate::grav, *linie,
        tr("The program moves {m:g} m beyond the stock: is a decimal point missing? Only the "
           "stock is simulated.",
           {{"m", std::nearbyint(d / 100.0) / 10.0}})};
    return r;
}

std::optional<Problema> verifica_timp(const Program& p) {
    // Zero means that the clock never crossed the limit.
    if (p.linie_ceas == 0) return std::nullopt;
    return Problema{
        Problema::Gravitate::grav, p.linie_ceas,
        tr("From here on the machine time runs past {h:,} hours and is beyond reading: is a "
           "feed or a coordinate mistyped? The cuts are still simulated.",
           {{"h", static_cast<long long>(TIMP_CITIT / 3600)}})};
}

std::vector<Problema> verifica(const Citire& citire, const std::map<int, Forma>& forme,
                               double grosime, double z_sus, double strapungere,
                               const std::vector<std::pair<int, QStringList>>& conflicte) {
    using G = Problema::Gravitate;
    std::vector<Problema> r;
    // Tools that need no further depth warning. Those in conflict enter at once, as one number
    // stands for several shapes and a profile check could use the wrong one.
    std::set<int> avertizate;
    for (const auto& [t, descrieri] : conflicte) {
        r.push_back({G::grav, 0,
                     tr("T{t} is used for different tools ({d}): the machine has only one T{t}.",
                        {{"t", t}, {"d", descrieri.join(QStringLiteral(" / "))}})});
        avertizate.insert(t);
    }
    // The set names each tool once, in rising order, however often the program calls it.
    const std::set<int> scule(citire.scule.begin(), citire.scule.end());
    for (int t : scule) {
        const auto f = forme.find(t);
        if (f == forme.end()) {
            r.push_back(
                {G::atentie, 0,
                 tr("T{t} is not in the job: it is simulated as a 6 mm cutter.", {{"t", t}})});
        } else if (!(f->second.raza > 0.0)) {
            // A tool of no width cuts nothing: its paths were made for no cutter.
            r.push_back({G::grav, 0,
                         tr("T{t} ({d}) has a diameter of {r:g} mm: it cuts nothing, and the "
                            "toolpaths made for it are wrong. Set its diameter.",
                            {{"t", t}, {"d", f->second.nume}, {"r", 2.0 * f->second.raza}})});
        }
    }
    bool masa = false;
    for (const Miscare& m : citire.miscari) {
        if (m.tip == Miscare::Tip::rapid) continue;
        const double adanc = z_sus - m.la.z;
        // Only the first such move is reported. With the top at 0, an end at -20, a thickness of
        // 18 and an allowance of 0.5, 20 exceeds 18.5 and the message says 2 mm below.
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
        // Only these two kinds have their cutting height compared with the depth.
        if (!v && s.tip != QLatin1String("forma")) continue;
        const double h = s.inaltime_taiere();
        // The 0.01 mm slack keeps rounding from raising a warning at exactly full height.
        if (!(adanc > h + 0.01)) continue;
        // One warning per tool, at the first move that goes too deep; the depth shown is that
        // move's, not the deepest.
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
