// Planar areas back to closed shapes: one per polygon, or one per group of
// touching polygons joined into a single outline.

#include "operatii/operatii_intern.h"

#include <algorithm>
#include <atomic>
#include <bit>
#include <cmath>
#include <map>
#include <set>

namespace operatii {

using namespace intern;

Puncte _inel_ccw(const GEOSGeometry* p) {
    if (geos::e_gol(p)) return {};
    Puncte inel = geos::puncte(geos::exterior(p));
    if (!inel.empty()) inel.pop_back();
    // Signed area about the first point: fewer digits lost far from the origin.
    double s = 0;
    const std::size_t n = inel.size();
    for (std::size_t i = 1; i + 1 < n; ++i) {
        const double ax = inel[i].x - inel[0].x, ay = inel[i].y - inel[0].y;
        const double bx = inel[i + 1].x - inel[0].x, by = inel[i + 1].y - inel[0].y;
        s += ax * by - bx * ay;
    }
    // Reversed, the ring keeps its first point first: the joins start there.
    if (s < 0) std::reverse(inel.begin() + 1, inel.end());
    return inel;
}

std::size_t _insereaza_la(Puncte& inel, Punct2 P) {
    for (std::size_t i = 0; i < inel.size(); ++i) {
        const double dx = inel[i].x - P.x, dy = inel[i].y - P.y;
        // The cheap test first: a coordinate apart by more is never within.
        if (std::abs(dx) > TOL_ATINS || std::abs(dy) > TOL_ATINS) continue;
        if (std::hypot(dx, dy) <= TOL_ATINS) return i;
    }
    const std::size_t n = inel.size();
    if (n == 0) {
        inel.push_back(P);
        return 0;
    }
    std::size_t best = 0;
    double bd = 0;
    for (std::size_t i = 0; i < n; ++i) {
        const double d = geometrie::dist_segment(P.x, P.y, inel[i], inel[(i + 1) % n]);
        if (i == 0 || d < bd) {
            best = i;
            bd = d;
        }
    }
    inel.insert(inel.begin() + static_cast<std::ptrdiff_t>(best + 1), P);
    return best + 1;
}

namespace {

// Which pairs of polygons have outer rings within TOL_ATINS: boxes from an
// STR tree, the exact distance for every pair whose boxes meet.
std::vector<std::vector<std::uint32_t>> vecini_atinsi(const std::vector<const GEOSGeometry*>& pol) {
    const std::size_t n = pol.size();
    std::vector<std::vector<std::uint32_t>> vecini(n);
    std::vector<geos::Anvelopa> cutii(n);
    std::vector<char> gol(n, 0);
    geos::ArboreSTR arbore;
    for (std::size_t i = 0; i < n; ++i) {
        // An empty polygon touches nothing.
        if (geos::e_gol(pol[i])) {
            gol[i] = 1;
            continue;
        }
        geos::Anvelopa a = geos::anvelopa(pol[i]);
        const double m = 2 * TOL_ATINS + 1e-9 * (std::abs(a.xmin) + std::abs(a.xmax) +
                                                 std::abs(a.ymin) + std::abs(a.ymax));
        a = {a.xmin - m, a.ymin - m, a.xmax + m, a.ymax + m};
        cutii[i] = a;
        arbore.adauga(a, i);
    }
    std::vector<std::size_t> gasite;
    for (std::size_t i = 0; i < n; ++i) {
        if (gol[i]) continue;
        gasite.clear();
        arbore.cauta(cutii[i], [&](std::size_t j) {
            if (j > i) gasite.push_back(j);
        });
        std::sort(gasite.begin(), gasite.end());
        for (std::size_t j : gasite)
            // Outer rings: a polygon that touches only a hole's ring lies
            // in the hole, and an outline joining it would cross the material.
            if (geos::la_distanta(geos::exterior(pol[i]), geos::exterior(pol[j]), TOL_ATINS)) {
                vecini[i].push_back(static_cast<std::uint32_t>(j));
                vecini[j].push_back(static_cast<std::uint32_t>(i));
            }
    }
    return vecini;
}

} // namespace

std::vector<Grup> _uneste_atinse(const std::vector<const GEOSGeometry*>& pol) {
    return cu_geos([&] {
        const std::size_t n = pol.size();
        const std::vector<std::vector<std::uint32_t>> vecini = vecini_atinsi(pol);
        // The passes over the rest of the list, replayed from the touching
        // pairs: a pass visits, in list order, every polygon left that touches
        // a member by the time the pass reaches it; one touched only behind
        // the pass waits for the next pass.
        std::vector<char> ramas(n, 1);
        std::vector<std::size_t> grup(n, SIZE_MAX), ordin(n, 0);
        std::vector<Grup> grupuri;
        for (std::size_t radacina = 0; radacina < n; ++radacina) {
            if (!ramas[radacina]) continue;
            const std::size_t g = grupuri.size();
            Grup rez;
            rez.inel = _inel_ccw(pol[radacina]);
            std::vector<std::size_t> membri{radacina};
            ramas[radacina] = 0;
            grup[radacina] = g;
            std::set<std::size_t> urmatoarea(vecini[radacina].begin(), vecini[radacina].end());
            while (!urmatoarea.empty()) {
                std::set<std::size_t> trecere;
                trecere.swap(urmatoarea);
                while (!trecere.empty()) {
                    const std::size_t q = *trecere.begin();
                    trecere.erase(trecere.begin());
                    if (!ramas[q]) continue;
                    // The first member, in joining order, that q touches.
                    std::size_t atins = SIZE_MAX;
                    for (std::uint32_t m : vecini[q])
                        if (grup[m] == g && (atins == SIZE_MAX || ordin[m] < ordin[atins]))
                            atins = m;
                    const Punct2 P =
                        geos::puncte_apropiate(geos::exterior(pol[atins]), geos::exterior(pol[q]))
                            .first;
                    const std::size_t i = _insereaza_la(rez.inel, P);
                    Puncte al_lui = _inel_ccw(pol[q]);
                    const std::size_t j = _insereaza_la(al_lui, P);
                    std::rotate(al_lui.begin(), al_lui.begin() + static_cast<std::ptrdiff_t>(j),
                                al_lui.end());
                    // Out at P, once around q, back to P, on along the ring.
                    Puncte inel;
                    inel.reserve(rez.inel.size() + al_lui.size() + 1);
                    inel.insert(inel.end(), rez.inel.begin(),
                                rez.inel.begin() + static_cast<std::ptrdiff_t>(i + 1));
                    inel.insert(inel.end(), al_lui.begin() + 1, al_lui.end());
                    inel.push_back(rez.inel[i]);
                    inel.insert(inel.end(), rez.inel.begin() + static_cast<std::ptrdiff_t>(i + 1),
                                rez.inel.end());
                    rez.inel = std::move(inel);
                    ramas[q] = 0;
                    grup[q] = g;
                    ordin[q] = membri.size();
                    membri.push_back(q);
                    for (std::uint32_t r : vecini[q])
                        if (ramas[r]) (r > q ? trecere : urmatoarea).insert(r);
                }
            }
            for (std::size_t m : membri)
                rez.membri.push_back(pol[m]);
            grupuri.push_back(std::move(rez));
        }
        return grupuri;
    });
}

namespace {

std::atomic<std::size_t> brute_facute{0};

} // namespace

std::size_t intern::refaceri_brute() {
    return brute_facute.load();
}

namespace {

// A ring's points as the area stores them, without the closing repeat.
Puncte fara_repetare(Puncte p) {
    if (p.size() >= 2 && p.front() == p.back()) p.pop_back();
    return p;
}

// The rings one record of a group is made of, without their closing repeats:
// its outline, then the holes of every member in member order.
struct IneleGrup {
    Puncte contur;
    std::vector<Puncte> gauri;
};

IneleGrup inele_grup(const Grup& g, bool doar_exterior) {
    IneleGrup r{g.inel, {}};
    if (!doar_exterior)
        for (const GEOSGeometry* m : g.membri) {
            const int n = geos::numar_gauri(m);
            for (int k = 0; k < n; ++k)
                r.gauri.push_back(fara_repetare(geos::puncte(geos::gaura(m, k))));
        }
    return r;
}

// Flags of the points where rings touch: a point that stands in two rings,
// or twice in one. The area's noding puts such a point in every ring
// through it.
std::vector<std::vector<char>> atingeri(const IneleGrup& r, bool& vreuna) {
    const auto cheie = [](Punct2 p) {
        return std::pair{std::bit_cast<std::uint64_t>(p.x + 0.0),
                         std::bit_cast<std::uint64_t>(p.y + 0.0)};
    };
    std::map<std::pair<std::uint64_t, std::uint64_t>, int> numar; // only on the rough road
    const auto numara = [&](const Puncte& inel) {
        for (const Punct2& p : inel)
            ++numar[cheie(p)];
    };
    numara(r.contur);
    for (const Puncte& g : r.gauri)
        numara(g);
    vreuna = false;
    const auto flaguri = [&](const Puncte& inel) {
        std::vector<char> f(inel.size(), 0);
        for (std::size_t i = 0; i < inel.size(); ++i)
            if (numar[cheie(inel[i])] > 1) f[i] = vreuna = true;
        return f;
    };
    std::vector<std::vector<char>> out{flaguri(r.contur)};
    for (const Puncte& g : r.gauri)
        out.push_back(flaguri(g));
    return out;
}

enum class Refacere {
    arce,        // arcs on the known circles
    arce_rupte,  // the same, kept apart where rings touch
    arce_locale, // and straight near where the record was not sound
    brute,       // the area's own vertices
};

Varfuri inel_refacut(const Puncte& inel, Refacere mod, const IndexCercuri& index,
                     const std::vector<char>& fixe, const std::vector<char>& drepte) {
    // The rebuilding is given the ring closed, as the area stores it.
    const auto inchis = [&] {
        Puncte p = inel;
        if (!p.empty()) p.push_back(p.front());
        return p;
    };
    switch (mod) {
    case Refacere::arce:
        return reconstruieste(inchis(), true, index);
    case Refacere::arce_rupte:
        return intern::reconstruieste(inchis(), true, index, fixe);
    case Refacere::arce_locale:
        return intern::reconstruieste(inchis(), true, index, fixe, drepte);
    case Refacere::brute:
        break;
    }
    Varfuri v;
    v.reserve(inel.size());
    for (const Punct2& p : inel)
        v.push_back({p.x, p.y, 0.0});
    return v;
}

// `fixe` and `drepte`, one flag list per ring, are read only to keep arcs
// apart and straight.
model::FormaPtr inregistrare(const IneleGrup& r, Refacere mod, const IndexCercuri& index,
                             const std::vector<std::vector<char>>& fixe, const model::Forma* sablon,
                             const std::vector<std::vector<char>>& drepte = {}) {
    static const std::vector<char> niciunul;
    const auto fix = [&](std::size_t k) -> const std::vector<char>& {
        return k < fixe.size() ? fixe[k] : niciunul;
    };
    const auto drept = [&](std::size_t k) -> const std::vector<char>& {
        return k < drepte.size() ? drepte[k] : niciunul;
    };
    const Varfuri ext = inel_refacut(r.contur, mod, index, fix(0), drept(0));
    if (ext.size() < 2) return nullptr;
    std::vector<Varfuri> gauri;
    for (std::size_t k = 0; k < r.gauri.size(); ++k) {
        // Holes keep the direction the area gives them.
        Varfuri h = inel_refacut(r.gauri[k], mod, index, fix(k + 1), drept(k + 1));
        if (h.size() >= 2) gauri.push_back(std::move(h));
    }
    return _polilinie(ext, true, gauri, sablon);
}

// Where a record is not sound: none when it is; else a point of its rings
// that GEOS names, or one of its outline.
std::optional<Punct2> unde_nu_e_sanatoasa(const model::Forma& f) {
    if (_forma_valida(f)) return std::nullopt;
    const std::vector<Varfuri> inele = citeste_inele(f);
    QList<QList<Punct2>> gauri;
    for (std::size_t i = 1; i < inele.size(); ++i) {
        const Puncte p = aplatizeaza(inele[i], true);
        gauri.append(QList<Punct2>(p.begin(), p.end()));
    }
    const Puncte c = aplatizeaza(inele.front(), true);
    const geos::Geometrie p = geos::poligon(QList<Punct2>(c.begin(), c.end()), gauri);
    char* motiv = nullptr;
    GEOSGeometry* loc = nullptr;
    GEOSisValidDetail_r(geos::context(), p.get(), 0, &motiv, &loc);
    const geos::Geometrie al_meu(loc);
    if (motiv) GEOSFree_r(geos::context(), motiv);
    if (loc && !geos::e_gol(loc)) return geos::puncte(loc).front();
    return c.empty() ? Punct2{} : c.front();
}

// Flags straight every segment of the group's rings within `raza` of P.
void drepte_langa(const IneleGrup& r, Punct2 P, double raza,
                  std::vector<std::vector<char>>& drepte) {
    drepte.resize(1 + r.gauri.size());
    for (std::size_t k = 0; k < drepte.size(); ++k) {
        const Puncte& inel = k == 0 ? r.contur : r.gauri[k - 1];
        drepte[k].resize(inel.size(), 0);
        for (std::size_t i = 0; i < inel.size(); ++i)
            if (geometrie::dist_segment(P.x, P.y, inel[i], inel[(i + 1) % inel.size()]) <= raza)
                drepte[k][i] = 1;
    }
}

// The area's own vertices read back with 4 decimals may run over each
// other where rings came closer than the rounding: what they read back to
// is repaired and each of its polygons made a record, checked in turn.
void bucati_sanatoase(const model::Forma& f, const model::Forma* sablon,
                      QList<model::FormaPtr>& out, int adancime = 0) {
    if (adancime >= 2 || _forma_valida(f)) {
        out.append(std::make_shared<model::Forma>(f));
        return;
    }
    const std::vector<Varfuri> inele = citeste_inele(f);
    const auto xy = [](const Varfuri& v) {
        QList<Punct2> p;
        for (const Punct3& q : v)
            p.append({q.x, q.y});
        return p;
    };
    QList<QList<Punct2>> gauri;
    for (std::size_t i = 1; i < inele.size(); ++i)
        gauri.append(xy(inele[i]));
    const geos::Geometrie citit = geos::poligon(xy(inele.front()), gauri);
    const geos::Geometrie reparat = geos::tampon(citit.get(), 0);
    for (int i = 0; i < geos::numar_membri(reparat.get()); ++i) {
        const GEOSGeometry* p = geos::membru(reparat.get(), i);
        if (geos::tip(p) != GEOS_POLYGON || !(geos::arie(p) >= 1e-6)) continue;
        const IneleGrup r = inele_grup(Grup{_inel_ccw(p), {p}}, false);
        if (const model::FormaPtr b =
                inregistrare(r, Refacere::brute, IndexCercuri({}), {}, sablon))
            bucati_sanatoase(*b, sablon, out, adancime + 1);
    }
}

} // namespace

QList<model::FormaPtr> forme_din_arie(const GEOSGeometry* geom, const Cercuri& cercuri_cunoscute,
                                      const model::Forma* sablon, OptiuniArie optiuni) {
    return cu_geos([&] {
        QList<model::FormaPtr> out;
        if (!geom || geos::e_gol(geom)) return out;
        std::vector<const GEOSGeometry*> poligoane;
        const int t = geos::tip(geom);
        if (t == GEOS_POLYGON) {
            poligoane.push_back(geom);
        } else if (t == GEOS_MULTIPOLYGON || t == GEOS_GEOMETRYCOLLECTION) {
            const int n = geos::numar_membri(geom);
            for (int i = 0; i < n; ++i) {
                const GEOSGeometry* m = geos::membru(geom, i);
                if (geos::tip(m) == GEOS_POLYGON) poligoane.push_back(m);
            }
        }
        std::erase_if(poligoane, [](const GEOSGeometry* p) { return !(geos::arie(p) >= 1e-6); });
        std::vector<Grup> grupuri;
        if (optiuni.atinse) {
            grupuri = _uneste_atinse(poligoane);
        } else {
            for (const GEOSGeometry* p : poligoane)
                grupuri.push_back({_inel_ccw(p), {p}});
        }
        const IndexCercuri index(cercuri_cunoscute);
        // Every record goes out sound: the arcs as rebuilt, else kept apart
        // where rings touch; a joined group that is still not sound falls
        // back to its members one by one, and a polygon to the area's own
        // vertices.
        const auto din_grup = [&](const Grup& g, const auto& insusi) -> void {
            const IneleGrup r = inele_grup(g, optiuni.doar_exterior);
            model::FormaPtr f = inregistrare(r, Refacere::arce, index, {}, sablon);
            // An outline that rebuilds to fewer than 2 vertices makes nothing.
            if (!f) return;
            if (_forma_valida(*f)) {
                out.append(std::move(f));
                return;
            }
            bool atinge = false;
            const std::vector<std::vector<char>> fixe = atingeri(r, atinge);
            std::vector<Refacere> moduri;
            if (atinge) moduri.push_back(Refacere::arce_rupte);
            // Straight only near where the record is not sound, wider each time.
            std::vector<std::vector<char>> drepte;
            for (double raza = 4 * TOL_CERC; raza < 6; raza *= 4) {
                model::FormaPtr f2 = f;
                for (int pas = 0; pas < 8 && f2; ++pas) {
                    const std::optional<Punct2> unde = unde_nu_e_sanatoasa(*f2);
                    if (!unde) {
                        out.append(std::move(f2));
                        return;
                    }
                    drepte_langa(r, *unde, raza, drepte);
                    f2 = inregistrare(r, Refacere::arce_locale, index, fixe, sablon, drepte);
                }
            }
            if (g.membri.size() == 1) moduri.push_back(Refacere::brute);
            for (const Refacere mod : moduri) {
                f = inregistrare(r, mod, index, fixe, sablon);
                if (!f) continue;
                if (mod == Refacere::brute) {
                    ++brute_facute;
                    bucati_sanatoase(*f, sablon, out);
                    return;
                }
                if (_forma_valida(*f)) {
                    out.append(std::move(f));
                    return;
                }
            }
            for (const GEOSGeometry* m : g.membri)
                insusi(Grup{_inel_ccw(m), {m}}, insusi);
        };
        for (const Grup& g : grupuri)
            din_grup(g, din_grup);
        return out;
    });
}

} // namespace operatii
