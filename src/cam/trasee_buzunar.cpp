#include "cam/trasee.h"

#include "baza/numere.h"
#include "cam/offset_exact.h"
#include "cam/trasee_intern.h"
#include "limbi/limbi.h"
#include "operatii/operatii.h"

#include <QLatin1String>
#include <algorithm>
#include <cmath>

namespace trasee {

using intern::finit;

std::vector<std::vector<Punct2>> _randuri(const Arie& regiune, double pas, double unghi) {
    std::vector<std::vector<Punct2>> r;
    if (goala(regiune)) return r;
    finit(pas);
    finit(unghi);
    const Punct2 c = geos::centroid(regiune.get());
    const Arie rot = arie(geos::roteste(regiune.get(), -unghi, c));
    const geos::Anvelopa b = geos::anvelopa(rot.get());
    // A row meets only the polygons whose box spans its height: it is cut with
    // each of those, in the region's order, instead of with the whole region.
    const std::vector<Arie> poli = poligoane(rot);
    geos::ArboreSTR arbore;
    for (std::size_t i = 0; i < poli.size(); ++i)
        arbore.adauga(geos::anvelopa(poli[i].get()), i);
    struct Parte {
        std::vector<Punct2> pts;
        double cheie;
    };
    std::vector<Parte> parti;
    std::vector<std::size_t> cand;
    for (long k = 0;; ++k) {
        const double y = b.ymin + static_cast<double>(2 * k + 1) * pas / 2;
        if (!(y < b.ymax)) break;
        const geos::Geometrie l = geos::linie({{b.xmin - 1, y}, {b.xmax + 1, y}});
        cand.clear();
        arbore.cauta({b.xmin - 1, y, b.xmax + 1, y}, [&](std::size_t i) { cand.push_back(i); });
        std::sort(cand.begin(), cand.end());
        parti.clear();
        for (std::size_t j : cand) {
            const geos::Geometrie in = geos::intersectie(l.get(), poli[j].get());
            const int t = geos::tip(in.get());
            const bool multi = t == GEOS_MULTILINESTRING || t == GEOS_GEOMETRYCOLLECTION;
            const int n = multi ? geos::numar_membri(in.get()) : 1;
            for (int i = 0; i < n; ++i) {
                const GEOSGeometry* m = multi ? geos::membru(in.get(), i) : in.get();
                if (geos::tip(m) != GEOS_LINESTRING || geos::e_gol(m) || !(geos::lungime(m) > 1e-6))
                    continue;
                std::vector<Punct2> pts = geos::puncte(m);
                parti.push_back({pts, std::min(pts.front().x, pts.back().x)});
            }
        }
        const bool inainte = k % 2 == 0;
        // Descending is the reversed comparison, so equal keys keep the library's order.
        std::stable_sort(parti.begin(), parti.end(), [&](const Parte& a, const Parte& z) {
            return inainte ? a.cheie < z.cheie : z.cheie < a.cheie;
        });
        for (Parte& p : parti) {
            std::stable_sort(p.pts.begin(), p.pts.end(),
                             [&](Punct2 a, Punct2 z) { return inainte ? a.x < z.x : z.x < a.x; });
            const geos::Geometrie inapoi = geos::roteste(geos::linie(p.pts).get(), unghi, c);
            r.push_back(geos::puncte(inapoi.get()));
        }
    }
    return r;
}

namespace {

// Level k of the spiral, a0 shrunk by k x pas. A deep inward buffer can drop
// a whole branch of the region, a part bounded by rings of its own that the
// level before still holds, and that branch would stay uncut. The level
// before shrunk by pas, a short buffer, is in theory the same area: a part of
// it that the deep buffer misses, or holds less of than their chords can
// differ by, is taken from it instead.
Arie _nivel(const Arie& a0, const Arie& prec, long k, double pas) {
    const Arie g = umfla(a0, -static_cast<double>(k) * pas);
    const Arie h = umfla(prec, -pas);
    const std::vector<Arie> pg = poligoane(g), ph = poligoane(h);
    if (ph.empty()) return g;
    geos::ArboreSTR arbore;
    for (std::size_t i = 0; i < pg.size(); ++i)
        arbore.adauga(geos::anvelopa(pg[i].get()), i);
    // The parts of g that each part of h meets, and how many parts of h each meets.
    std::vector<std::vector<std::size_t>> atinse(ph.size());
    std::vector<int> numar(pg.size(), 0);
    for (std::size_t j = 0; j < ph.size(); ++j) {
        const geos::Pregatita p = geos::pregateste(ph[j].get());
        arbore.cauta(geos::anvelopa(ph[j].get()), [&](std::size_t i) {
            if (geos::intersecteaza(p.get(), pg[i].get())) {
                atinse[j].push_back(i);
                ++numar[i];
            }
        });
    }
    std::vector<bool> inlocuita(pg.size(), false);
    std::vector<std::size_t> luate;
    for (std::size_t j = 0; j < ph.size(); ++j) {
        double a = 0;
        bool doar_ea = true;
        for (std::size_t i : atinse[j]) {
            a += geos::arie(pg[i].get());
            doar_ea = doar_ea && numar[i] == 1;
        }
        const double coarde = 4 * TOL_OFFSET * geos::lungime(ph[j].get());
        if (!doar_ea || !(a < geos::arie(ph[j].get()) - coarde)) continue;
        luate.push_back(j);
        for (std::size_t i : atinse[j])
            inlocuita[i] = true;
    }
    if (luate.empty()) return g;
    std::vector<geos::Geometrie> parti;
    for (std::size_t i = 0; i < pg.size(); ++i)
        if (!inlocuita[i]) parti.push_back(geos::clona(pg[i].get()));
    for (std::size_t j : luate)
        parti.push_back(geos::clona(ph[j].get()));
    return arie(geos::colectie(std::move(parti)));
}

} // namespace

Avertizari buzunar(Traseu& t, const Arie& arie, double raza, double pas,
                   const std::vector<double>& nivele, double rampa, double f_cob, double f_tai,
                   const QString& mod, double unghi, bool climb,
                   const std::optional<std::vector<Colt>>& colturi_lista, double adaos,
                   const offset_exact::Primitive* prim, double z_sus0) {
    for (double v : {raza, rampa, f_cob, f_tai, unghi, adaos, z_sus0})
        finit(v);
    intern::finite(nivele);
    // With a step of 0 every offset would be the region itself, 10001 times over.
    if (!std::isfinite(pas) || !(pas > 0))
        throw operatii::EroareArgument(limbi::tr("The stepover must be greater than 0."));
    const double d0 = raza + adaos;
    const Arie a0 = intern::umfla_inauntru(arie, d0);
    if (goala(a0)) return {MICA};
    const geos::Geometrie sigur = geos::tampon(a0.get(), 0.001, 16);
    const geos::Pregatita sigur_p = geos::pregateste(sigur.get());

    struct Element {
        ListaSeg segs;
        bool inchis;
    };
    std::vector<Element> elemente;
    // The rings of one set, each restarted at its point nearest where the plan stands.
    auto inele_in_plan = [&](const std::vector<Inel>& rings, double d, Punct2& poz) {
        for (std::size_t i : ordoneaza(rings, poz)) {
            const ListaSeg s = inel_segs(rings[i], prim, d);
            if (s->empty()) continue;
            const ListaSeg r = offset_exact::roteste(*s, poz);
            elemente.push_back({r, true});
            poz = r->front().p0;
        }
    };
    if (mod == QLatin1String("zigzag")) {
        for (const auto& rand : _randuri(a0, pas, unghi))
            if (ListaSeg s = din_inel(rand, false); !s->empty()) elemente.push_back({s, false});
        Punct2 poz = elemente.empty() ? Punct2{0.0, 0.0} : elemente.back().segs->back().p1;
        inele_in_plan(inele(a0, !climb), d0, poz);
    } else {
        std::vector<std::pair<std::vector<Inel>, double>> nivel;
        Arie prec = a0;
        for (long k = 0; k <= 10000; ++k) {
            const Arie g = k == 0 ? a0 : _nivel(a0, prec, k, pas);
            if (goala(g)) break;
            nivel.emplace_back(inele(g, !climb), d0 + static_cast<double>(k) * pas);
            prec = g;
        }
        Punct2 poz = intern::start_din(t);
        for (auto it = nivel.rbegin(); it != nivel.rend(); ++it)
            inele_in_plan(it->first, it->second, poz);
    }

    if (colturi_lista && !colturi_lista->empty()) {
        const geos::Pregatita arie_p = geos::pregateste(arie.get());
        const InTaiere in_arie = [&](Punct2 p) { return geos::contine(arie_p.get(), p.x, p.y); };
        for (Element& e : elemente)
            if (e.inchis) e.segs = adauga_dogbone(e.segs, *colturi_lista, raza, in_arie);
    }

    struct Intrare {
        ListaSeg segs;
        bool inchis;
        bool legat;
    };
    std::vector<Intrare> plan;
    std::optional<Punct2> prec;
    const double max_len = 2.5 * pas + 2 * raza;
    for (const Element& e : elemente) {
        if (e.segs->empty()) continue;
        const Punct2 start = e.segs->front().p0;
        const bool legat = prec && _legatura_buna(sigur_p.get(), *prec, start, max_len);
        plan.push_back({e.segs, e.inchis, legat});
        prec = e.inchis ? start : e.segs->back().p1;
    }

    double z_prec = z_sus0;
    for (double z : nivele) {
        for (std::size_t k = 0; k < plan.size(); ++k) {
            const Intrare& e = plan[k];
            const std::vector<Seg>& segs = *e.segs;
            const double T = lungime(segs);
            if (k > 0 && e.legat && t.poz && std::fabs(t.poz->z - z) < 1e-9) {
                t.linie(segs.front().p0.x, segs.front().p0.y, z, f_tai);
                t.pe_drum(segs, e.inchis, 0.0, T, z, z, f_tai);
            } else if (e.inchis) {
                taie_inchis(t, segs, {z}, rampa, f_cob, f_tai, z_prec);
                if (rampa > EPS)
                    t.pe_drum(segs, true, T > EPS ? numere::mod(rampa, T) : 0.0, T, z, z, f_tai);
            } else {
                taie_deschis(t, segs, {z}, rampa, f_cob, f_tai, z_prec);
            }
        }
        t.sus();
        z_prec = z;
    }
    return {};
}

} // namespace trasee
