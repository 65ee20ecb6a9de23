/*
 * Converts between regions and rings, and grows, combines and nests them through the geos wrapper.
 * A region travels as an Arie, a shared handle, so a part or an unchanged result shares its owner
 * instead of being copied; a null handle counts as empty. The ring builder flattens a region into
 * polygons first, and the nesting count builds its own polygons from bare rings.
 */
#include "cam/trasee.h"

#include "cam/trasee_intern.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace trasee {

Arie arie(geos::Geometrie g) {
    return Arie(std::move(g));
}

bool goala(const Arie& a) {
    return !a || geos::e_gol(a.get());
}

// Gives the segments per quarter circle whose chords stray from the arc by TOL_OFFSET, before the
// clamp. Half a chord's angle is pas, so a quarter takes pi / (4 pas) chords: with TOL_OFFSET / r
// = 0.0001, pas is 0.01414 and q = ceil(55.5) = 56. The bound of -1 keeps acos defined for a tiny
// r.
int _quad(double r) {
    intern::finit(r);
    if (r < 1e-6) return 8;
    const double pas = std::acos(std::max(-1.0, 1.0 - TOL_OFFSET / r));
    const double q = std::ceil(std::numbers::pi / (4.0 * std::max(pas, 1e-6)));
    return static_cast<int>(std::clamp(q, 8.0, 256.0));
}

Arie umfla(const Arie& a, double d) {
    intern::finit(d);
    if (std::fabs(d) < EPS || !a) return a;
    return arie(geos::tampon(a.get(), d, _quad(std::fabs(d)), geos::Imbinare::rotunda));
}

std::vector<Arie> poligoane(const Arie& g) {
    std::vector<Arie> r;
    if (goala(g)) return r;
    if (geos::tip(g.get()) == GEOS_POLYGON) {
        r.push_back(g);
        return r;
    }
    const int n = geos::numar_membri(g.get());
    for (int i = 0; i < n; ++i) {
        const GEOSGeometry* m = geos::membru(g.get(), i);
        // A member lives as long as its collection: share the owner.
        if (m != g.get() && geos::tip(m) == GEOS_POLYGON && !geos::e_gol(m))
            r.push_back(Arie(g, m));
    }
    return r;
}

std::vector<Inel> inele(const Arie& regiune, bool material_la_dreapta) {
    std::vector<Inel> r;
    for (const Arie& p : poligoane(regiune)) {
        Inel ext = geos::puncte(geos::exterior(p.get()));
        geos::orienteaza(ext, material_la_dreapta);
        r.push_back(std::move(ext));
        const int n = geos::numar_gauri(p.get());
        for (int i = 0; i < n; ++i) {
            Inel g = geos::puncte(geos::gaura(p.get(), i));
            // The material lies outside a hole, so the hole takes the opposite flag to keep it on
            // the same side.
            geos::orienteaza(g, !material_la_dreapta);
            r.push_back(std::move(g));
        }
    }
    return r;
}

namespace intern {

geos::Geometrie poligon_inel(const std::vector<Punct2>& c) {
    if (c.empty()) return nullptr;
    const std::size_t n = c.size() + (c.front() == c.back() ? 0 : 1);
    if (n < 4) return nullptr;
    return geos::poligon(QList<Punct2>(c.begin(), c.end()));
}

} // namespace intern

// Counts the other rings that hold each ring's first point: three nested squares give 0, 1, 2. A
// ring of area 1e-9 or less holds nothing, yet still gets its own depth.
std::vector<int> _adancime_continere(const std::vector<Inel>& lista) {
    const std::size_t n = lista.size();
    std::vector<geos::Geometrie> poli(n);
    // A prepared geometry refers to its polygon, so poli is declared first and destroyed last.
    std::vector<geos::Pregatita> prep(n);
    geos::ArboreSTR arbore;
    bool are = false;
    for (std::size_t j = 0; j < n; ++j) {
        for (const Punct2& p : lista[j])
            intern::finit(p);
        poli[j] = intern::poligon_inel(lista[j]);
        if (poli[j] && geos::arie(poli[j].get()) > 1e-9) {
            prep[j] = geos::pregateste(poli[j].get());
            arbore.adauga(geos::anvelopa(poli[j].get()), j);
            are = true;
        }
    }
    std::vector<int> r(n, 0);
    if (!are) return r;
    for (std::size_t i = 0; i < n; ++i) {
        if (lista[i].empty()) continue;
        const Punct2 p = lista[i].front();
        int k = 0;
        arbore.cauta({p.x, p.y, p.x, p.y}, [&](std::size_t j) {
            if (j != i && geos::contine(prep[j].get(), p.x, p.y)) ++k;
        });
        r[i] = k;
    }
    return r;
}

// Combines by symmetric difference: ground covered by an odd number of inputs stays, by an even
// number drops out. Rounds of pairs keep the operands similar in size, 5 areas becoming 3, 2, then
// 1. Without input the result is an empty polygon, not null.
Arie unire(const std::vector<Arie>& arii) {
    std::vector<Arie> l;
    for (const Arie& a : arii)
        if (!goala(a)) l.push_back(a);
    if (l.empty()) return arie(geos::poligon_gol());
    while (l.size() > 1) {
        std::vector<Arie> urm;
        urm.reserve((l.size() + 1) / 2);
        for (std::size_t i = 0; i + 1 < l.size(); i += 2)
            urm.push_back(arie(geos::diferenta_simetrica(l[i].get(), l[i + 1].get())));
        if (l.size() % 2) urm.push_back(l.back());
        l = std::move(urm);
    }
    geos::Geometrie g = geos::simplifica_topologic(l.front().get(), 0.0);
    geos::normalizeaza(g.get());
    if (!geos::e_valid(g.get())) g = geos::tampon(g.get(), 0.0);
    return arie(std::move(g));
}

} // namespace trasee
