/*
 * Cuts along shape outlines and along given paths. profil offsets the region by the tool radius
 * plus the allowance, drops rings lying too near the outline, and has ordoneaza put the rest in
 * order; pe_linie orders its paths the same way but cuts them where they are. Both then cut each
 * path at all levels and lift the tool before the next one. Values are checked for being finite
 * before the first move is made.
 */
#include "cam/trasee.h"

#include "cam/offset_exact.h"
#include "cam/trasee_intern.h"

#include <QLatin1String>
#include <cmath>

namespace trasee {

using intern::finit;

namespace intern {

void finite(const std::vector<double>& v) {
    for (double x : v)
        finit(x);
}

namespace {

// The library's buffer can keep the offset of a hole a little narrower than
// the tool turned inside out, or of a strip a little narrower than the tool:
// a small ring nearer the shapes than the offset, whose loop would cut into
// them. The vertices of a true ring lie at the offset, give or take the
// library's joins (about 2 * TOL_OFFSET).
bool prea_aproape(const GEOSPreparedGeometry* margine, const Inel& inel, double d) {
    // Measures from the ring's vertices to the outline. When d is no more than 10 * TOL_OFFSET the
    // limit is 0 or less and no ring is dropped.
    return geos::distanta(margine, geos::multipunct(inel).get()) < d - 10 * TOL_OFFSET;
}

} // namespace

// Works for offsets to either side, as the distance to the boundary has no sign. The boundary is
// prepared once for all rings.
std::vector<Inel> la_distanta(const Arie& arie, std::vector<Inel> lista, double d) {
    const geos::Geometrie margine = geos::frontiera(arie.get());
    const geos::Pregatita margine_p = geos::pregateste(margine.get());
    std::erase_if(lista, [&](const Inel& inel) { return prea_aproape(margine_p.get(), inel, d); });
    return lista;
}

Arie umfla_inauntru(const Arie& regiune, double d) {
    const Arie a0 = umfla(regiune, -d);
    if (goala(a0)) return a0;
    const geos::Geometrie margine = geos::frontiera(regiune.get());
    const geos::Pregatita margine_p = geos::pregateste(margine.get());
    const std::vector<Arie> p = poligoane(a0);
    std::vector<Arie> bune;
    // Judges a part by its outer ring alone; holes are not tested.
    for (const Arie& x : p)
        if (!prea_aproape(margine_p.get(), geos::puncte(geos::exterior(x.get())), d))
            bune.push_back(x);
    // With nothing dropped the library's own result goes back as it is, which spares a union; with
    // nothing left the result is an empty polygon, so callers can test it with goala.
    if (bune.size() == p.size()) return a0;
    if (bune.empty()) return arie(geos::poligon_gol());
    return unire(bune);
}

} // namespace intern

using intern::la_distanta;

// Rebuilds the ring from the exact primitives when it can, first strictly and then with a wider
// tolerance, and otherwise takes segments from the ring's points. The sign of d does not matter
// here.
ListaSeg inel_segs(const Inel& coords, const offset_exact::Primitive* prim, double d) {
    if (prim && *prim) {
        if (auto r = offset_exact::inel_exact(coords, *prim, std::fabs(d)); r && !r->empty())
            return lista(std::move(*r));
        // The buffer simplifies its input by 1% of the distance (a corner arc
        // smaller than that can tilt the whole side next to it); such a ring
        // still has the right pieces in the right order, all the rebuild takes.
        const double abatere = std::fabs(d) / 100 + 4 * TOL_OFFSET;
        if (auto r = offset_exact::inel_exact(coords, *prim, std::fabs(d), abatere);
            r && !r->empty())
            return lista(std::move(*r));
    }
    return din_inel(coords, true);
}

Avertizari profil(Traseu& t, const Arie& arie, double raza, const QString& parte,
                  const std::vector<double>& nivele, double rampa, double f_cob, double f_tai,
                  bool climb, const std::optional<std::vector<Colt>>& colturi_lista, double adaos,
                  const offset_exact::Primitive* prim, const std::optional<Ordine>& ordine,
                  const std::optional<std::vector<FormaRang>>& forme_rang) {
    for (double v : {raza, adaos, rampa, f_cob, f_tai})
        finit(v);
    intern::finite(nivele);
    const bool exterior = parte == QLatin1String("exterior");
    // A radius of 3 with an allowance of 0.5 keeps the tool's centre 3.5 from the outline.
    const double d = raza + adaos;
    const Arie regiune = umfla(arie, exterior ? d : -d);
    // Nothing has been added to t yet, so a region with no room for the tool leaves the toolpath
    // as it was.
    if (goala(regiune)) return {MICA};
    // The direction flag is the same for climb cutting outside and conventional cutting inside,
    // since the material lies on opposite sides of the tool's path.
    const std::vector<Inel> lista_inele = la_distanta(arie, inele(regiune, exterior == climb), d);
    if (lista_inele.empty()) return {MICA};
    const std::vector<int> adanc = _adancime_continere(lista_inele);
    const bool dogbone = colturi_lista && !colturi_lista->empty();
    geos::Pregatita arie_p;
    if (dogbone) arie_p = geos::pregateste(arie.get());
    // True for points on the side being cut: outside the shape for an exterior profile, inside it
    // otherwise. arie_p is filled only for dogbone, the one case that uses this.
    const InTaiere in_taiere = [&](Punct2 p) {
        return geos::contine(arie_p.get(), p.x, p.y) != exterior;
    };
    const Ordine o = ordine.value_or(Ordine());
    const std::optional<Ranguri> rang = o.strategie == QLatin1String("manual")
                                            ? rang_dupa_forme(lista_inele, forme_rang)
                                            : std::nullopt;
    // The order is worked out once, from the tool's position before the first cut.
    for (std::size_t i : ordoneaza(lista_inele, intern::start_din(t), adanc, o, rang)) {
        ListaSeg segs = inel_segs(lista_inele[i], prim, d);
        if (dogbone) segs = adauga_dogbone(segs, *colturi_lista, raza, in_taiere);
        // Comes after the dogbones, so the start is chosen on the final path, and uses t.poz as
        // the last ring left it.
        segs = porneste(segs, o.intrare, t.poz);
        if (!segs->empty()) t.repere.push_back(segs->front().p0);
        taie_inchis(t, *segs, nivele, rampa, f_cob, f_tai);
        t.sus();
    }
    return {};
}

Avertizari pe_linie(Traseu& t, const std::vector<Drum>& drumuri, const std::vector<double>& nivele,
                    double rampa, double f_cob, double f_tai, const std::optional<Ordine>& ordine,
                    const std::optional<std::vector<FormaRang>>& forme_rang) {
    for (double v : {rampa, f_cob, f_tai})
        finit(v);
    intern::finite(nivele);
    // Runs parallel to capete: paths without segments are left out of both, so an index from
    // ordoneaza fits either. The pointers refer to drumuri.
    std::vector<const Drum*> ramase;
    Piese capete;
    for (const Drum& d : drumuri) {
        if (!d.segs || d.segs->empty()) continue;
        ramase.push_back(&d);
        if (d.inchis) {
            Piesa c = puncte_dese(*d.segs, true, 0.05);
            // Repeating the start point makes the piece end where it begins, so the next one is
            // measured from where a closed cut finishes.
            c.push_back(d.segs->front().p0);
            capete.push_back(std::move(c));
        } else {
            capete.push_back({d.segs->front().p0, d.segs->back().p1});
        }
    }
    const Ordine o = ordine.value_or(Ordine());
    const std::optional<Ranguri> rang =
        o.strategie == QLatin1String("manual") ? rang_dupa_forme(capete, forme_rang) : std::nullopt;
    for (std::size_t i : ordoneaza(capete, intern::start_din(t), std::nullopt, o, rang)) {
        const Drum& d = *ramase[i];
        // Only a closed path may have its start moved; an open one keeps its ends.
        const ListaSeg segs = d.inchis ? porneste(d.segs, o.intrare, t.poz) : d.segs;
        t.repere.push_back(segs->front().p0);
        if (d.inchis)
            taie_inchis(t, *segs, nivele, rampa, f_cob, f_tai);
        else
            taie_deschis(t, *segs, nivele, rampa, f_cob, f_tai);
        t.sus();
    }
    return {};
}

// Tells whether a straight link from a to b stays inside the prepared region. The length limit
// comes first and spares the geometry test; points closer than 1e-9 pass without it, as there is
// no line to check.
bool _legatura_buna(const GEOSPreparedGeometry* regiune_sigura, Punct2 a, Punct2 b,
                    double max_len) {
    const double L = intern::dist(a, b);
    if (L > max_len) return false;
    if (L < 1e-9) return true;
    return geos::contine_linie(regiune_sigura, a, b);
}

} // namespace trasee
