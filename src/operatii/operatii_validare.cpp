// Whether a record made from an area is a sound outline: its flattened
// outline goes once round what it covers without crossing itself, and its
// holes lie inside that cover, apart from each other. Rings may touch.

#include "operatii/operatii_intern.h"

#include "baza/numere.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <unordered_map>

namespace operatii {

using namespace intern;

namespace {

// Crossings no wider than twice this count as touching: a record keeps 4
// decimals, so rings that touch may read back a hair across each other.
constexpr double LATIME_ATINGERE = TOL_ATINS / 2;

// Twice the signed area, about the first point: fewer digits lost far from
// the origin.
double arie_dubla(const Puncte& r) {
    double s = 0;
    for (std::size_t i = 1; i + 1 < r.size(); ++i)
        s += (r[i].x - r[0].x) * (r[i + 1].y - r[0].y) - (r[i + 1].x - r[0].x) * (r[i].y - r[0].y);
    return s;
}

// A segment by its two ends in a fixed order, compared exactly: the noded
// edges and the faces' rings share their coordinates.
struct Cheie {
    std::uint64_t x0, y0, x1, y1;
    bool operator==(const Cheie&) const = default;
};

struct DispersieCheie {
    std::size_t operator()(const Cheie& k) const {
        std::uint64_t h = 0x9e3779b97f4a7c15ull;
        for (const std::uint64_t v : {k.x0, k.y0, k.x1, k.y1})
            h = (h ^ v) * 0x100000001b3ull + (h >> 29);
        return static_cast<std::size_t>(h);
    }
};

// The key of p-q, and whether p-q runs in the key's direction.
Cheie cheie(Punct2 p, Punct2 q, bool& inainte) {
    inainte = p.x < q.x || (p.x == q.x && p.y < q.y);
    const Punct2 a = inainte ? p : q, b = inainte ? q : p;
    return {std::bit_cast<std::uint64_t>(a.x + 0.0), std::bit_cast<std::uint64_t>(a.y + 0.0),
            std::bit_cast<std::uint64_t>(b.x + 0.0), std::bit_cast<std::uint64_t>(b.y + 0.0)};
}

// One noded edge: the faces on its left and right in the key's direction
// (-1: none, the outside), and how the outline's winding and the count of
// holes about a point step from its right to its left.
struct Latura {
    int stanga = -1, dreapta = -1;
    int contur = 0, gauri = 0;
};

geos::Geometrie linie_inchisa(const Puncte& r) {
    Puncte v = r;
    v.push_back(r.front());
    return geos::linie(v);
}

double lungime_sau_0(GEOSGeometry* g) {
    const geos::Geometrie al_meu(g);
    return g ? geos::lungime(g) : 0.0;
}

} // namespace

bool _inele_valide(const Puncte& contur, const std::vector<Puncte>& gauri) {
    if (contur.size() < 3 || !finite(contur) || !(arie_dubla(contur) > 0)) return false;
    for (const Puncte& g : gauri)
        if (g.size() < 3 || !finite(g)) return false;
    return cu_geos([&] {
        {
            // A valid polygon is sound; only rings that touch themselves or
            // cross by a hair need the faces.
            QList<QList<Punct2>> qg;
            for (const Puncte& g : gauri)
                qg.append(QList<Punct2>(g.begin(), g.end()));
            const geos::Geometrie p =
                geos::poligon(QList<Punct2>(contur.begin(), contur.end()), qg);
            if (geos::e_valid(p.get())) return true;
        }
        GEOSContextHandle_t h = geos::context();
        std::vector<geos::Geometrie> linii;
        linii.push_back(linie_inchisa(contur));
        for (const Puncte& g : gauri)
            linii.push_back(linie_inchisa(g));
        const geos::Geometrie toate = geos::multilinie(std::move(linii));
        const geos::Geometrie nodate = geos::verifica(GEOSNode_r(h, toate.get()));
        // The noding keeps once what runs over itself: rings running along
        // each other, or one along itself, for more than a touch.
        if (geos::lungime(toate.get()) - geos::lungime(nodate.get()) > 2 * TOL_ATINS) return false;
        GEOSGeometry *taieturi = nullptr, *capete = nullptr, *rele = nullptr;
        const geos::Geometrie fete =
            geos::verifica(GEOSPolygonize_full_r(h, nodate.get(), &taieturi, &capete, &rele));
        // An edge with the same face on both sides is a cut into the cover.
        if (lungime_sau_0(taieturi) + lungime_sau_0(capete) + lungime_sau_0(rele) > TOL_ATINS)
            return false;

        // The faces' windings read across the noded edges from 0 outside:
        // no ray is cast, every edge is met a few times.
        const int n = geos::numar_membri(fete.get());
        std::unordered_map<Cheie, Latura, DispersieCheie> laturi;
        for (int i = 0; i < n; ++i) {
            const GEOSGeometry* fata = geos::membru(fete.get(), i);
            if (geos::e_gol(fata)) continue;
            for (int k = -1; k < geos::numar_gauri(fata); ++k) {
                const std::vector<Punct2> r =
                    geos::puncte(k < 0 ? geos::exterior(fata) : geos::gaura(fata, k));
                if (r.size() < 4) continue;
                // The face lies left of its shell run counter-clockwise and
                // of its holes run clockwise.
                const bool la_stanga = (k < 0) == (arie_dubla(r) > 0);
                for (std::size_t j = 0; j + 1 < r.size(); ++j) {
                    bool inainte = false;
                    Latura& l = laturi[cheie(r[j], r[j + 1], inainte)];
                    (la_stanga == inainte ? l.stanga : l.dreapta) = i;
                }
            }
        }
        // Which ring each noded edge runs along, and which way.
        std::vector<const Puncte*> inele{&contur};
        std::vector<int> sens{1};
        for (const Puncte& g : gauri) {
            inele.push_back(&g);
            sens.push_back(arie_dubla(g) > 0 ? 1 : -1);
        }
        geos::ArboreSTR muchii;
        std::vector<std::pair<std::uint32_t, std::uint32_t>> care;
        for (std::size_t k = 0; k < inele.size(); ++k) {
            const Puncte& r = *inele[k];
            for (std::size_t j = 0; j < r.size(); ++j) {
                const Punct2 a = r[j], b = r[(j + 1) % r.size()];
                muchii.adauga({std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x),
                               std::max(a.y, b.y)},
                              care.size());
                care.push_back({static_cast<std::uint32_t>(k), static_cast<std::uint32_t>(j)});
            }
        }
        for (int i = 0; i < geos::numar_membri(nodate.get()); ++i) {
            const std::vector<Punct2> bucata = geos::puncte(geos::membru(nodate.get(), i));
            for (std::size_t j = 0; j + 1 < bucata.size(); ++j) {
                const Punct2 p = bucata[j], q = bucata[j + 1];
                bool inainte = false;
                const auto it = laturi.find(cheie(p, q, inainte));
                if (it == laturi.end()) continue;
                const Punct2 m{(p.x + q.x) / 2, (p.y + q.y) / 2};
                const double e = 1e-9 * (1 + std::abs(m.x) + std::abs(m.y));
                double cea_mai = std::numeric_limits<double>::infinity();
                std::size_t gasita = SIZE_MAX;
                muchii.cauta({m.x - e, m.y - e, m.x + e, m.y + e}, [&](std::size_t c) {
                    const Puncte& r = *inele[care[c].first];
                    const Punct2 a = r[care[c].second], b = r[(care[c].second + 1) % r.size()];
                    const double d = geometrie::dist_segment(m.x, m.y, a, b);
                    if (d < cea_mai) {
                        cea_mai = d;
                        gasita = c;
                    }
                });
                if (gasita == SIZE_MAX) continue;
                const std::size_t k = care[gasita].first;
                const Puncte& r = *inele[k];
                const Punct2 a = r[care[gasita].second],
                             b = r[(care[gasita].second + 1) % r.size()];
                const int pas =
                    ((q.x - p.x) * (b.x - a.x) + (q.y - p.y) * (b.y - a.y) > 0) == inainte ? 1 : -1;
                if (k == 0)
                    it->second.contur += pas;
                else
                    it->second.gauri += pas * sens[k];
            }
        }
        // From the outside (node n) across every edge.
        struct Vecin {
            int fata, contur, gauri;
        };
        std::vector<std::vector<Vecin>> vecini(static_cast<std::size_t>(n) + 1);
        const auto nod = [&](int f) { return static_cast<std::size_t>(f < 0 ? n : f); };
        for (const auto& [k, l] : laturi) {
            if (l.stanga == l.dreapta) continue;
            vecini[nod(l.stanga)].push_back(
                {static_cast<int>(nod(l.dreapta)), -l.contur, -l.gauri});
            vecini[nod(l.dreapta)].push_back({static_cast<int>(nod(l.stanga)), l.contur, l.gauri});
        }
        std::vector<std::pair<int, int>> w(static_cast<std::size_t>(n) + 1);
        std::vector<char> vazut(static_cast<std::size_t>(n) + 1, 0),
            rea(static_cast<std::size_t>(n), 0);
        std::vector<std::size_t> coada{static_cast<std::size_t>(n)};
        vazut[static_cast<std::size_t>(n)] = 1;
        for (std::size_t c = 0; c < coada.size(); ++c) {
            const std::size_t f = coada[c];
            for (const Vecin& v : vecini[f]) {
                const std::pair<int, int> x{w[f].first + v.contur, w[f].second + v.gauri};
                const auto g = static_cast<std::size_t>(v.fata);
                if (!vazut[g]) {
                    vazut[g] = 1;
                    w[g] = x;
                    coada.push_back(g);
                } else if (w[g] != x && g < static_cast<std::size_t>(n)) {
                    rea[g] = 1; // two windings: rings crossing by a hair
                }
            }
        }
        std::vector<geos::Geometrie> rele_fete;
        for (int i = 0; i < n; ++i) {
            const GEOSGeometry* fata = geos::membru(fete.get(), i);
            if (geos::e_gol(fata)) continue;
            const auto f = static_cast<std::size_t>(i);
            const auto [wc, wg] = w[f];
            if (!vazut[f] || rea[f] || (wc != 0 && wc != 1) || (wg != 0 && wg != 1) ||
                (wg == 1 && wc != 1))
                rele_fete.push_back(geos::clona(fata));
        }
        if (rele_fete.empty()) return true;
        // Faces wound wrongly but thinner than the tolerance are rounding.
        std::vector<const GEOSGeometry*> r;
        for (const geos::Geometrie& f : rele_fete)
            r.push_back(f.get());
        const geos::Geometrie u = geos::uniune(r);
        return geos::e_gol(geos::tampon(u.get(), -LATIME_ATINGERE, 4).get());
    });
}

// The record read back as the pass reads it: texts parsed, placed and
// stretched by its box fields.
std::vector<Varfuri> intern::citeste_inele(const model::Forma& f) {
    const auto nr = [](const QString& t) {
        // The texts are written as plain short numbers: read without a copy
        // on the heap, longer or other texts by the general reader.
        char buf[32];
        if (t.size() < static_cast<qsizetype>(sizeof buf)) {
            const qsizetype n = t.size();
            for (qsizetype i = 0; i < n; ++i)
                buf[i] = static_cast<char>(t[i].unicode() < 128 ? t[i].unicode() : 0);
            double v = 0;
            const auto r = std::from_chars(buf, buf + n, v, std::chars_format::general);
            if (r.ec == std::errc() && r.ptr == buf + n) return v;
        }
        return numere::real_din_text(t).value_or(std::numeric_limits<double>::quiet_NaN());
    };
    const auto inel = [&](const PuncteText& p) {
        Varfuri v;
        v.reserve(static_cast<std::size_t>(p.size()));
        for (const PunctText& q : p)
            v.push_back({nr(q.value(0)), nr(q.value(1)), nr(q.value(2))});
        return v;
    };
    geometrie::Inele gauri;
    for (const PuncteText& g : f.inele)
        gauri.push_back(inel(g));
    ValoriEvaluate campuri;
    for (const char* c : {"x", "y", "w", "h"})
        campuri.insert(QString::fromLatin1(c), nr(f.campuri.valoare(QString::fromLatin1(c))));
    calcul::Geo g(model::POLILINIE, std::move(campuri), {}, f.inchisa);
    g.aseaza(inel(f.puncte), gauri);
    std::vector<Varfuri> inele{std::move(g.varfuri)};
    for (Varfuri& v : g.inele)
        inele.push_back(std::move(v));
    return inele;
}

bool _forma_valida(const model::Forma& f) {
    // A rectangle record draws a rectangle, whatever rings it came from.
    if (f.tip != model::POLILINIE) return true;
    const std::vector<Varfuri> inele = citeste_inele(f);
    std::vector<Puncte> gauri;
    for (std::size_t i = 1; i < inele.size(); ++i)
        gauri.push_back(aplatizeaza(inele[i], true));
    return _inele_valide(aplatizeaza(inele.front(), f.inchisa), gauri);
}

} // namespace operatii
