// Planar areas back to closed shapes: one per polygon, or one per group of
// touching polygons joined into a single outline.

#include "operatii/operatii_intern.h"

#include <algorithm>
#include <array>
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

// Where two discs touch exactly, their flattened rings stand apart by the
// chords' sagittas: up to twice TOL_CORDA, far more than TOL_ATINS. Two
// rings that come that close at points on the chords of two known circles
// that touch from outside touch where those circles do.
std::optional<Punct2> atingere_exacta(const GEOSGeometry* a, const GEOSGeometry* b,
                                      const IndexCercuri& index) {
    const auto [pa, pb] = geos::puncte_apropiate(a, b);
    const auto cercuri_la = [&](Punct2 p) {
        std::vector<const Cerc*> c;
        index.candidati(p, [&](std::size_t i) {
            const Cerc& x = index.cercuri()[i];
            if (pe_coarde(p, x)) c.push_back(&x);
            return c.size() >= 8;
        });
        return c;
    };
    for (const Cerc* c1 : cercuri_la(pa))
        for (const Cerc* c2 : cercuri_la(pb)) {
            const double dx = c2->cx - c1->cx, dy = c2->cy - c1->cy, d = std::hypot(dx, dy);
            if (!(d > 0) || std::abs(d - (c1->r + c2->r)) > TOL_ATINS) continue;
            const Punct2 T{c1->cx + dx * c1->r / d, c1->cy + dy * c1->r / d};
            const geos::Geometrie t = geos::punct(T.x, T.y);
            const double e = TOL_CORDA + 1e-6;
            if (geos::la_distanta(a, t.get(), e) && geos::la_distanta(b, t.get(), e)) return T;
        }
    return std::nullopt;
}

// Which pairs of polygons have outer rings within TOL_ATINS, or touch where
// their known circles touch (`exacte`, the point for each such pair, the
// smaller index first): boxes from an STR tree, the exact distance for every
// pair whose boxes meet.
std::vector<std::vector<std::uint32_t>>
vecini_atinsi(const std::vector<const GEOSGeometry*>& pol, const IndexCercuri* index,
              std::map<std::pair<std::size_t, std::size_t>, Punct2>& exacte) {
    const std::size_t n = pol.size();
    std::vector<std::vector<std::uint32_t>> vecini(n);
    std::vector<geos::Anvelopa> cutii(n);
    std::vector<char> gol(n, 0);
    geos::ArboreSTR arbore;
    const double departe = index ? 3 * TOL_CORDA : TOL_ATINS;
    for (std::size_t i = 0; i < n; ++i) {
        // An empty polygon touches nothing.
        if (geos::e_gol(pol[i])) {
            gol[i] = 1;
            continue;
        }
        geos::Anvelopa a = geos::anvelopa(pol[i]);
        const double m = 2 * departe + 1e-9 * (std::abs(a.xmin) + std::abs(a.xmax) +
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
        for (std::size_t j : gasite) {
            // Outer rings: a polygon that touches only a hole's ring lies
            // in the hole, and an outline joining it would cross the material.
            const GEOSGeometry *ei = geos::exterior(pol[i]), *ej = geos::exterior(pol[j]);
            bool ating = geos::la_distanta(ei, ej, TOL_ATINS);
            if (!ating && index && geos::la_distanta(ei, ej, departe))
                if (const std::optional<Punct2> T = atingere_exacta(ei, ej, *index)) {
                    exacte[{i, j}] = *T;
                    ating = true;
                }
            if (ating) {
                vecini[i].push_back(static_cast<std::uint32_t>(j));
                vecini[j].push_back(static_cast<std::uint32_t>(i));
            }
        }
    }
    return vecini;
}

std::vector<Grup> uneste(const std::vector<const GEOSGeometry*>& pol, const IndexCercuri* index) {
    return cu_geos([&] {
        const std::size_t n = pol.size();
        std::map<std::pair<std::size_t, std::size_t>, Punct2> exacte;
        const std::vector<std::vector<std::uint32_t>> vecini = vecini_atinsi(pol, index, exacte);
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
                    const auto exact = exacte.find({std::min(atins, q), std::max(atins, q)});
                    const Punct2 P = exact != exacte.end()
                                         ? exact->second
                                         : geos::puncte_apropiate(geos::exterior(pol[atins]),
                                                                  geos::exterior(pol[q]))
                                               .first;
                    if (exact != exacte.end()) rez.tangente.push_back(P);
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

} // namespace

std::vector<Grup> _uneste_atinse(const std::vector<const GEOSGeometry*>& pol) {
    return uneste(pol, nullptr);
}

namespace {

// How often each road was taken, in every thread.
std::array<std::atomic<std::size_t>, static_cast<std::size_t>(Ocolire::numar)> ocoliri{};

// A record counted under one road and sent out by another is taken back.
void numara(Ocolire o, int pas = 1) {
    if (pas > 0)
        ++ocoliri[static_cast<std::size_t>(o)];
    else
        --ocoliri[static_cast<std::size_t>(o)];
}

} // namespace

std::size_t intern::ocoliri_facute(Ocolire o) {
    return ocoliri[static_cast<std::size_t>(o)].load();
}

std::size_t intern::refaceri_brute() {
    return ocoliri_facute(Ocolire::brute) + ocoliri_facute(Ocolire::pe_grila);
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
    std::size_t numar() const { return 1 + gauri.size(); }
    const Puncte& inel(std::size_t k) const { return k == 0 ? contur : gauri[k - 1]; }
    std::vector<Puncte> toate() const {
        std::vector<Puncte> t{contur};
        t.insert(t.end(), gauri.begin(), gauri.end());
        return t;
    }
};

// A sliver: twice its area over its length, its mean width, under the
// chords' sagitta and under a fortieth of that length (a tiny round hole is
// as wide as it is long).
bool aschie(const Puncte& r) {
    double a = 0, l = 0;
    for (std::size_t i = 0; i < r.size(); ++i) {
        const Punct2 p = r[i], q = r[(i + 1) % r.size()];
        a += (p.x - r[0].x) * (q.y - r[0].y) - (q.x - r[0].x) * (p.y - r[0].y);
        l += std::hypot(q.x - p.x, q.y - p.y);
    }
    const double latime = l > 0 ? std::abs(a) / l : 0;
    return latime < TOL_CORDA && 40 * latime < l;
}

// Every point of the ring on the chords of one known circle.
bool pe_un_cerc(const Puncte& r, const IndexCercuri& index) {
    if (r.empty()) return false;
    bool gasit = false;
    index.candidati(r.front(), [&](std::size_t i) {
        const Cerc& c = index.cercuri()[i];
        gasit = std::all_of(r.begin(), r.end(), [&](Punct2 p) { return pe_coarde(p, c); });
        return gasit;
    });
    return gasit;
}

IneleGrup inele_grup(const Grup& g, bool doar_exterior, const IndexCercuri* index = nullptr) {
    IneleGrup r{g.inel, {}};
    if (!doar_exterior)
        for (const GEOSGeometry* m : g.membri) {
            const int n = geos::numar_gauri(m);
            for (int k = 0; k < n; ++k) {
                Puncte h = fara_repetare(geos::puncte(geos::gaura(m, k)));
                // A crumb between two flattenings of one circle, as where a
                // disc fills a round hole: no hole a record could draw.
                if (index && aschie(h) && pe_un_cerc(h, *index)) continue;
                r.gauri.push_back(std::move(h));
            }
        }
    return r;
}

// One flag per point of every ring.
using Flaguri = std::vector<std::vector<char>>;

Flaguri niciun_flag(const IneleGrup& r) {
    Flaguri f;
    for (std::size_t k = 0; k < r.numar(); ++k)
        f.emplace_back(r.inel(k).size(), 0);
    return f;
}

// Flags of the points where rings touch: a point that stands in two rings,
// or twice in one. The area's noding puts such a point in every ring
// through it.
Flaguri atingeri(const IneleGrup& r, bool& vreuna) {
    const auto cheie = [](Punct2 p) {
        return std::pair{std::bit_cast<std::uint64_t>(p.x + 0.0),
                         std::bit_cast<std::uint64_t>(p.y + 0.0)};
    };
    std::map<std::pair<std::uint64_t, std::uint64_t>, int> numar; // only on the rough road
    for (std::size_t k = 0; k < r.numar(); ++k)
        for (const Punct2& p : r.inel(k))
            ++numar[cheie(p)];
    vreuna = false;
    Flaguri out = niciun_flag(r);
    for (std::size_t k = 0; k < r.numar(); ++k)
        for (std::size_t i = 0; i < out[k].size(); ++i)
            if (numar[cheie(r.inel(k)[i])] > 1) out[k][i] = vreuna = true;
    return out;
}

// Flags of the points of the rings at any of `puncte`.
Flaguri la_tangente(const IneleGrup& r, const std::vector<Punct2>& puncte, bool& vreunul) {
    Flaguri out = niciun_flag(r);
    vreunul = false;
    for (std::size_t k = 0; k < r.numar() && !puncte.empty(); ++k)
        for (std::size_t i = 0; i < out[k].size(); ++i)
            if (std::find(puncte.begin(), puncte.end(), r.inel(k)[i]) != puncte.end())
                out[k][i] = vreunul = true;
    return out;
}

// Flags every point (`puncte`) or every segment from a point (else) of the
// group's rings within `raza` of P.
void langa(const IneleGrup& r, Punct2 P, double raza, bool puncte, Flaguri& f) {
    for (std::size_t k = 0; k < r.numar(); ++k) {
        const Puncte& inel = r.inel(k);
        for (std::size_t i = 0; i < inel.size(); ++i) {
            const Punct2 a = inel[i], b = inel[(i + 1) % inel.size()];
            const double d =
                puncte ? std::hypot(a.x - P.x, a.y - P.y) : geometrie::dist_segment(P.x, P.y, a, b);
            if (d <= raza) f[k][i] = 1;
        }
    }
}

// A record and its rings as rebuilt, before they became texts, with the
// corners moved to where their curves cross.
struct Facuta {
    model::FormaPtr f;
    std::vector<Varfuri> inele;
    std::vector<Mutare> mutari;
};

// The record of a group's rings rebuilt by `reguli`, with a ring's own
// vertex flags; or, without an index, of the area's own vertices. No record
// when the outline rebuilds to fewer than 2 vertices.
Facuta inregistrare(const IneleGrup& r, const IndexCercuri* index, const Reguli& reguli,
                    const Flaguri* fixe, const Flaguri* drepte, const model::Forma* sablon,
                    const Flaguri* nemiscate = nullptr) {
    std::vector<Mutare> mutari;
    const auto inel = [&](std::size_t k) {
        const Puncte& p = r.inel(k);
        if (!index) {
            Varfuri v;
            v.reserve(p.size());
            for (const Punct2& q : p)
                v.push_back({q.x, q.y, 0.0});
            return v;
        }
        // The rebuilding is given the ring closed, as the area stores it.
        Puncte inchis = p;
        if (!inchis.empty()) inchis.push_back(inchis.front());
        Reguli rg = reguli;
        rg.fixe = fixe ? &(*fixe)[k] : nullptr;
        rg.drepte = drepte ? &(*drepte)[k] : nullptr;
        rg.nemiscate = nemiscate ? &(*nemiscate)[k] : nullptr;
        rg.mutari = &mutari;
        return intern::reconstruieste(inchis, true, *index, rg);
    };
    Facuta out;
    out.inele.push_back(inel(0));
    if (out.inele.front().size() < 2) return {};
    for (std::size_t k = 1; k < r.numar(); ++k) {
        // Holes keep the direction the area gives them.
        Varfuri h = inel(k);
        if (h.size() >= 2) out.inele.push_back(std::move(h));
    }
    out.f = polilinie_din_arie(out.inele.front(), {out.inele.begin() + 1, out.inele.end()}, sablon);
    out.mutari = std::move(mutari);
    return out;
}

// How far a record rebuilt again may stray from its area: its arcs end on
// their circles' chords, and bow off them by a sagitta at most. The first
// answer may stray as far as a run of chords may end off its circle, and
// its arc that far off them again.
constexpr double ABATERE_OCOLIRE = 2 * TOL_CORDA;
constexpr double ABATERE_PRIMA = TOL_CERC + 2 * TOL_CORDA;

// The records of one group of an area. The plain rebuilding is the first
// answer and goes out as it is wherever it is sound; only a record the check
// refuses takes the road below, and only that record.
class Drum {
public:
    Drum(const IndexCercuri& index, const model::Forma* sablon, bool doar_exterior,
         QList<model::FormaPtr>& out)
        : index_(index), sablon_(sablon), doar_exterior_(doar_exterior), out_(out) {}

    void grup(const Grup& g) {
        const IneleGrup r = inele_grup(g, doar_exterior_, &index_);
        arie_ = r.toate();
        Facuta prima;
        Verdict v{false, {}};
        try {
            // Parts joined where their circles touch keep a vertex there,
            // where that is sound: near a tangent point a run of either's chords
            // lies on both, and one arc would take up the other's as far as
            // they stay that close.
            bool atinge = false;
            const Flaguri fixe = la_tangente(r, g.tangente, atinge);
            if (atinge) try {
                    prima = inregistrare(r, &index_, {}, &fixe, nullptr, sablon_);
                    if (prima.f) v = verifica(prima, ABATERE_PRIMA);
                } catch (const geos::EroareGeos&) {
                }
            if (!v.sanatos) {
                prima = inregistrare(r, &index_, {}, nullptr, nullptr, sablon_);
                // An outline that rebuilds to fewer than 2 vertices makes
                // nothing.
                if (!prima.f) return;
                v = verifica(prima, ABATERE_PRIMA);
            }
            prima_ = prima.inele;
        } catch (const geos::EroareGeos&) {
        }
        if (v.sanatos) {
            numara(Ocolire::prima);
            out_.append(prima.f);
            return;
        }
        // Sound, and only the area standing off it: off every known circle
        // that is the flattening's crumb, and on them a thin tip or a
        // corner of chords the rebuilding folded into its arcs, as it does.
        // Not at a neck where two known circles touch from outside: there
        // the area is right, and the arcs run on past the point they share.
        if (v.aria && g.membri.size() == 1 && !la_atingere(v.unde)) {
            numara(Ocolire::prima_departe);
            out_.append(prima.f);
            return;
        }
        if (prima.f && gauri_in(prima)) return;
        const qsizetype inainte = out_.size();
        if (prima.f && arce(r, v.unde)) {
            // Sound but straying: what it strays from may be the area's own
            // sliver or spike. Of the first answer and the rebuilding again,
            // the one that stands nearer the area's outline.
            if (v.doar_departe && g.membri.size() == 1 && out_.size() == inainte + 1 &&
                mai_aproape(g.membri.front(), *prima.f, *out_.back())) {
                numara(ultimul_, -1);
                numara(Ocolire::prima_departe);
                out_.back() = prima.f;
            }
            return;
        }
        // Sound but straying, and nothing rebuilt again sound: the first
        // answer.
        if (v.doar_departe) {
            numara(Ocolire::prima_departe);
            out_.append(prima.f);
            return;
        }
        // Joined parts that no rebuilding makes sound: closer than the
        // records' grid, they are one area on it (the outer boundary goes
        // round each part it joins, holes and all); else they go out apart.
        if (g.membri.size() > 1) {
            if (!doar_exterior_ && pe_grila_impreuna(g)) return;
            numara(Ocolire::despartite);
            for (const GEOSGeometry* m : g.membri)
                grup(Grup{_inel_ccw(m), {m}});
            return;
        }
        brute(g, prima.f);
    }

private:
    // Whether the first answer's rings hold an arc past 270 degrees.
    bool arc_lung() const {
        for (const Varfuri& v : prima_)
            for (const Punct3& p : v)
                if (std::abs(p.b) > std::tan(radiani(270) / 4)) return true;
        return false;
    }

    // Whether a point lies on the rims, give or take the chords that
    // flatten them, of two known circles that touch from outside.
    bool la_atingere(const std::vector<Punct2>& puncte) const {
        for (const Punct2& p : puncte) {
            if (varf_ascutit(p)) continue;
            std::vector<const Cerc*> pe;
            index_.candidati(p, [&](std::size_t i) {
                const Cerc& c = index_.cercuri()[i];
                if (std::abs(std::hypot(p.x - c.cx, p.y - c.cy) - c.r) <= 2 * TOL_CORDA)
                    pe.push_back(&c);
                return pe.size() >= 8;
            });
            for (std::size_t i = 0; i < pe.size(); ++i)
                for (std::size_t j = i + 1; j < pe.size(); ++j) {
                    const Cerc &a = *pe[i], &b = *pe[j];
                    const double d = std::hypot(b.cx - a.cx, b.cy - a.cy);
                    if (std::abs(d - (a.r + b.r)) <= TOL_CERC) return true;
                }
        }
        return false;
    }

    // Whether p is a vertex of the area where its ring turns back by more
    // than 150 degrees: the tip of a cusp between two arcs that touch,
    // which the rebuilding folds into them, and no neck.
    bool varf_ascutit(Punct2 p) const {
        for (const Puncte& r : arie_)
            for (std::size_t i = 0; i < r.size(); ++i) {
                if (!(r[i] == p)) continue;
                const Punct2 a = r[(i + r.size() - 1) % r.size()], b = r[(i + 1) % r.size()];
                const double ux = a.x - p.x, uy = a.y - p.y, vx = b.x - p.x, vy = b.y - p.y;
                const double n = std::hypot(ux, uy) * std::hypot(vx, vy);
                if (n > 0 && ux * vx + uy * vy > std::cos(radiani(30)) * n) return true;
            }
        return false;
    }

    // A record rebuilt again has its curves' own rings sound too: where it
    // was refused, its rings came that close.
    Verdict verifica(const Facuta& x, double abatere, bool fina = false) const {
        return verifica_forma(*x.f, {.arie = &arie_,
                                     .abatere = abatere,
                                     .scrise = &x.inele,
                                     .mutari = &x.mutari,
                                     .fina = fina});
    }

    // Whether `prima` stands no farther from the outline of the polygon p
    // (its outer ring alone for the outer boundary) than `alta`.
    bool mai_aproape(const GEOSGeometry* p, const model::Forma& prima,
                     const model::Forma& alta) const {
        try {
            geos::Geometrie exterior_doar;
            if (doar_exterior_) {
                exterior_doar = geos::doar_exterior(p);
                p = exterior_doar.get();
            }
            const double a = arie_departe(prima, p);
            return std::isfinite(a) && a <= arie_departe(alta, p);
        } catch (const geos::EroareGeos&) {
            return false;
        }
    }

    // A hole that is one known circle whole, as a disc cut from inside a
    // rim it touches: its texts rounded to the grid put it a few units of
    // their last decimal through that rim. Drawn a little smaller about its
    // circle's centre, with the same bulges, it stays inside.
    bool gauri_in(const Facuta& prima) {
        Facuta x{nullptr, prima.inele, prima.mutari};
        bool vreuna = false;
        for (std::size_t k = 1; k < x.inele.size(); ++k) {
            Varfuri& h = x.inele[k];
            if (!std::all_of(h.begin(), h.end(), [](const Punct3& p) { return p.b != 0; }))
                continue;
            const Cerc* c = nullptr;
            index_.candidati({h.front().x, h.front().y}, [&](std::size_t i) {
                const Cerc& q = index_.cercuri()[i];
                if (std::all_of(h.begin(), h.end(), [&](const Punct3& p) {
                        return std::abs(std::hypot(p.x - q.cx, p.y - q.cy) - q.r) <= TOL_ATINS;
                    }))
                    c = &q;
                return c != nullptr;
            });
            if (!c || !(c->r > 100 * STRANS)) continue;
            const double f = (c->r - STRANS) / c->r;
            for (Punct3& p : h) {
                p.x = c->cx + (p.x - c->cx) * f;
                p.y = c->cy + (p.y - c->cy) * f;
            }
            vreuna = true;
        }
        if (!vreuna) return false;
        x.f = polilinie_din_arie(x.inele.front(), {x.inele.begin() + 1, x.inele.end()}, sablon_);
        try {
            return !iese(x, ABATERE_OCOLIRE, Ocolire::gauri_in);
        } catch (const geos::EroareGeos&) {
            return false;
        }
    }
    // How much smaller: past the texts' rounding and the pass's stretch to
    // the record's box, each under a grid unit.
    static constexpr double STRANS = 3 * GRILA;

    // The record out when it passes, counted under `o`; else where it fails.
    std::optional<Verdict> iese(const Facuta& x, double abatere, Ocolire o) {
        if (!x.f) return std::nullopt;
        const Verdict v = verifica(x, abatere, true);
        if (!v.sanatos) return v;
        numara(o);
        ultimul_ = o;
        out_.append(x.f);
        return std::nullopt;
    }

    // The plain arcs kept apart where rings touch, long arcs in two, and
    // apart near where the record fails, wider each time; then the careful
    // rules, kept apart near where it fails, then straight there.
    bool arce(const IneleGrup& r, std::vector<Punct2> unde) {
        try {
            bool atinge = false;
            const Flaguri fixe0 = atingeri(r, atinge);
            // One rebuilding: out when it passes, else where it fails.
            const auto incearca = [&](const Reguli& rg, const Flaguri& fixe, const Flaguri* drepte,
                                      Ocolire o) -> std::optional<std::vector<Punct2>> {
                const Facuta x = inregistrare(r, &index_, rg, &fixe, drepte, sablon_, &fixe0);
                if (!x.f) return std::vector<Punct2>{};
                const std::optional<Verdict> v = iese(x, ABATERE_OCOLIRE, o);
                if (!v) return std::nullopt;
                return v->unde;
            };
            // Kept apart, or straight, near every place it fails, from `unde`.
            const auto local = [&](const Reguli& rg, bool drept, std::vector<Punct2> aici) {
                Flaguri fixe = fixe0, drepte = niciun_flag(r);
                for (double raza = 4 * TOL_CERC; raza < 6 && !aici.empty(); raza *= 4)
                    for (int pas = 0; pas < 8 && !aici.empty(); ++pas) {
                        for (const Punct2& p : aici)
                            langa(r, p, raza, !drept, drept ? drepte : fixe);
                        const auto v = incearca(rg, fixe, &drepte,
                                                drept ? Ocolire::drepte : Ocolire::pastrate);
                        if (!v) return true;
                        aici = *v;
                    }
                return false;
            };
            const Reguli parti{.in_doua = true, .la_intersectii = true};
            if (atinge || arc_lung()) {
                const auto v =
                    incearca(parti, fixe0, nullptr, atinge ? Ocolire::atinse : Ocolire::in_doua);
                if (!v) return true;
                if (!v->empty()) unde = *v;
            }
            if (local(parti, false, unde)) return true;
            const Reguli prudent{.in_doua = true, .prudent = true, .la_intersectii = true};
            const auto v = incearca(prudent, fixe0, nullptr, Ocolire::prudente);
            if (!v) return true;
            if (!v->empty()) unde = *v;
            return local(prudent, false, unde) || local(prudent, true, unde);
        } catch (const geos::EroareGeos&) {
        }
        return false;
    }

    // Parts of a group snapped together to the records' grid, when that
    // makes fewer polygons of them: a gap their texts cannot hold closes,
    // and what is left goes the whole road again, polygon by polygon.
    bool pe_grila_impreuna(const Grup& g) {
        try {
            const geos::Geometrie u = uniune_sigura(g.membri);
            const geos::Geometrie pe_grila(
                geos::verifica(GEOSGeom_setPrecision_r(geos::context(), u.get(), GRILA, 0)));
            std::vector<const GEOSGeometry*> parti;
            for (int i = 0; i < geos::numar_membri(pe_grila.get()); ++i) {
                const GEOSGeometry* m = geos::membru(pe_grila.get(), i);
                if (geos::tip(m) == GEOS_POLYGON && geos::arie(m) >= 1e-6) parti.push_back(m);
            }
            if (parti.empty() || parti.size() >= g.membri.size()) return false;
            numara(Ocolire::impreuna);
            for (const GEOSGeometry* m : parti)
                grup(Grup{_inel_ccw(m), {m}});
            return true;
        } catch (const geos::EroareGeos&) {
            return false;
        }
    }

    // The area's own vertices; where they read back unsound with 4
    // decimals, the polygon snapped to the records' grid, which GEOS keeps
    // valid, each of its polygons a record. A part thinner than the grid
    // keeps the first answer: a record can draw nothing narrower.
    void brute(const Grup& g, const model::FormaPtr& prima) {
        const IneleGrup r = inele_grup(g, doar_exterior_, &index_);
        const Facuta x = inregistrare(r, nullptr, {}, nullptr, nullptr, sablon_);
        try {
            if (x.f && !iese(x, TOL_CERC, Ocolire::brute)) return;
            QList<model::FormaPtr> bucati;
            bool toate = true;
            const GEOSGeometry* p = g.membri.front();
            geos::Geometrie exterior_doar;
            if (doar_exterior_) {
                exterior_doar = geos::doar_exterior(p);
                p = exterior_doar.get();
            }
            // Narrower on the whole than the grid (twice its area over its
            // rings' length): snapped, it falls apart into crumbs.
            if (prima && 2 * geos::arie(p) < GRILA * geos::lungime(p)) {
                numara(Ocolire::subtiri);
                out_.append(prima);
                return;
            }
            const geos::Geometrie pe_grila(
                geos::verifica(GEOSGeom_setPrecision_r(geos::context(), p, GRILA, 0)));
            for (int i = 0; i < geos::numar_membri(pe_grila.get()); ++i) {
                const GEOSGeometry* m = geos::membru(pe_grila.get(), i);
                if (geos::tip(m) != GEOS_POLYGON || !(geos::arie(m) >= 1e-6)) continue;
                const Facuta b = inregistrare(inele_grup(Grup{_inel_ccw(m), {m}}, false), nullptr,
                                              {}, nullptr, nullptr, sablon_);
                if (!b.f) continue;
                toate = toate && verifica_forma(*b.f).sanatos;
                bucati.append(b.f);
            }
            if (!bucati.isEmpty()) {
                numara(toate ? Ocolire::pe_grila : Ocolire::nesanatoase);
                out_.append(bucati);
                return;
            }
        } catch (const geos::EroareGeos&) {
        }
        // Thinner than a record's last decimal, or nothing GEOS can snap: the
        // first answer, or the area's own vertices.
        numara(Ocolire::subtiri);
        if (prima)
            out_.append(prima);
        else if (x.f)
            out_.append(x.f);
    }

    const IndexCercuri& index_;
    const model::Forma* sablon_;
    bool doar_exterior_;
    QList<model::FormaPtr>& out_;
    std::vector<Puncte> arie_;         // the rings of the group on the road
    std::vector<Varfuri> prima_;       // and their first answer
    Ocolire ultimul_ = Ocolire::prima; // the road of the last record out
};

// The outer boundary goes round a polygon that lies in a hole of another
// and touches it: joined into that outline it adds nothing, so it is left
// out, and so is what touches it in turn.
void absoarbe(std::vector<const GEOSGeometry*>& pol) {
    const std::size_t n = pol.size();
    std::vector<char> afara(n, 0);
    std::vector<geos::Anvelopa> cutii(n);
    for (std::size_t i = 0; i < n; ++i)
        if (!geos::e_gol(pol[i])) cutii[i] = geos::anvelopa(pol[i]);
    const auto in = [](const geos::Anvelopa& a, const geos::Anvelopa& b) {
        return a.xmin >= b.xmin && a.ymin >= b.ymin && a.xmax <= b.xmax && a.ymax <= b.ymax;
    };
    for (bool schimbat = true; schimbat;) {
        schimbat = false;
        for (std::size_t q = 0; q < n; ++q) {
            if (afara[q] || geos::e_gol(pol[q])) continue;
            for (std::size_t p = 0; p < n && !afara[q]; ++p) {
                if (p == q || geos::e_gol(pol[p]) || !in(cutii[q], cutii[p])) continue;
                const bool in_gaura =
                    geos::numar_gauri(pol[p]) > 0 && geos::la_distanta(pol[p], pol[q], TOL_ATINS) &&
                    !geos::la_distanta(geos::exterior(pol[p]), geos::exterior(pol[q]), TOL_ATINS);
                // Or touching one already left out, inside the same outline.
                bool prin = false;
                for (std::size_t r = 0; r < n && !in_gaura && !prin; ++r)
                    prin = afara[r] && in(cutii[r], cutii[p]) &&
                           geos::la_distanta(pol[r], pol[q], TOL_ATINS);
                if (in_gaura || prin) afara[q] = schimbat = true;
            }
        }
    }
    std::vector<const GEOSGeometry*> ramase;
    for (std::size_t i = 0; i < n; ++i)
        if (!afara[i]) ramase.push_back(pol[i]);
    pol = std::move(ramase);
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
        const IndexCercuri index(cercuri_cunoscute);
        std::vector<Grup> grupuri;
        if (optiuni.atinse) {
            try {
                if (optiuni.doar_exterior) absoarbe(poligoane);
                grupuri = uneste(poligoane, &index);
            } catch (const EroareArgument&) {
                // GEOS could not measure how they touch: each goes out alone.
                grupuri.clear();
            } catch (const geos::EroareGeos&) {
                grupuri.clear();
            }
        }
        if (grupuri.empty())
            for (const GEOSGeometry* p : poligoane)
                grupuri.push_back({_inel_ccw(p), {p}});
        Drum drum(index, sablon, optiuni.doar_exterior, out);
        for (const Grup& g : grupuri)
            drum.grup(g);
        return out;
    });
}

} // namespace operatii
