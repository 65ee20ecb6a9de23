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

} // namespace

namespace {

// How far a vertex or an arc's middle may move from its rebuilt place as the
// texts read back: a few units of their last decimal.
constexpr double CITIRE = 1e-3;
// The places of a fault told, at most.
constexpr std::size_t LOCURI = 256;

Punct2 un_punct(const GEOSGeometry* g) {
    const geos::Geometrie p = geos::verifica(GEOSPointOnSurface_r(geos::context(), g));
    return geos::puncte(p.get()).front();
}

// The first point of every line of g, if any.
void puncte_de_inceput(const GEOSGeometry* g, std::vector<Punct2>& out) {
    if (!g || geos::e_gol(g)) return;
    for (int i = 0; i < geos::numar_membri(g) && out.size() < LOCURI; ++i) {
        const std::vector<Punct2> p = geos::puncte(geos::membru(g, i));
        if (!p.empty()) out.push_back(p.front());
    }
}

Verdict verifica(const Puncte& contur, const std::vector<Puncte>& gauri) {
    const auto rau = [](const Puncte& r) {
        return Verdict{false, r.empty() || !finit(r.front()) ? std::vector<Punct2>{}
                                                             : std::vector<Punct2>{r.front()}};
    };
    if (contur.size() < 3 || !finite(contur) || !(arie_dubla(contur) > 0)) return rau(contur);
    for (const Puncte& g : gauri)
        if (g.size() < 3 || !finite(g)) return rau(g);
    {
        // A valid polygon is sound; only rings that touch themselves or
        // each other need the faces.
        QList<QList<Punct2>> qg;
        for (const Puncte& g : gauri)
            qg.append(QList<Punct2>(g.begin(), g.end()));
        const geos::Geometrie p = geos::poligon(QList<Punct2>(contur.begin(), contur.end()), qg);
        if (geos::e_valid(p.get())) return {};
    }
    GEOSContextHandle_t h = geos::context();
    std::vector<geos::Geometrie> linii;
    linii.push_back(linie_inchisa(contur));
    for (const Puncte& g : gauri)
        linii.push_back(linie_inchisa(g));
    const geos::Geometrie toate = geos::multilinie(std::move(linii));
    const geos::Geometrie nodate = geos::verifica(GEOSNode_r(h, toate.get()));

    // Which ring each noded edge runs along: an STR tree of the rings' edges.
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
            muchii.adauga(
                {std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)},
                care.size());
            care.push_back({static_cast<std::uint32_t>(k), static_cast<std::uint32_t>(j)});
        }
    }
    // Calls f(noded edge p-q, its middle, the ring edge nearest that middle
    // and how many ring edges pass through it, give or take rounding).
    const auto pe_muchii = [&](auto&& f) {
        for (int i = 0; i < geos::numar_membri(nodate.get()); ++i) {
            const std::vector<Punct2> bucata = geos::puncte(geos::membru(nodate.get(), i));
            for (std::size_t j = 0; j + 1 < bucata.size(); ++j) {
                const Punct2 p = bucata[j], q = bucata[j + 1];
                const Punct2 m{(p.x + q.x) / 2, (p.y + q.y) / 2};
                const double e = 1e-9 * (1 + std::abs(m.x) + std::abs(m.y));
                // Two flattenings of one curve differ by rounding alone.
                const double lipit = 1e-13 * (1 + std::abs(m.x) + std::abs(m.y));
                double cea_mai = std::numeric_limits<double>::infinity();
                std::size_t gasita = SIZE_MAX;
                int prin = 0;
                muchii.cauta({m.x - e, m.y - e, m.x + e, m.y + e}, [&](std::size_t c) {
                    const Puncte& r = *inele[care[c].first];
                    const Punct2 a = r[care[c].second], b = r[(care[c].second + 1) % r.size()];
                    const double d = geometrie::dist_segment(m.x, m.y, a, b);
                    prin += d <= lipit;
                    if (d < cea_mai) {
                        cea_mai = d;
                        gasita = c;
                    }
                });
                if (!f(p, q, m, gasita, prin)) return;
            }
        }
    };
    // The noding keeps once what runs over itself: rings running along
    // each other, or one along itself, for more than a touch.
    if (geos::lungime(toate.get()) - geos::lungime(nodate.get()) > 2 * TOL_ATINS) {
        Verdict v{false, {}};
        pe_muchii([&](Punct2, Punct2, Punct2 m, std::size_t, int prin) {
            if (prin > 1) v.unde.push_back(m);
            return v.unde.size() < LOCURI;
        });
        return v;
    }
    GEOSGeometry *taieturi = nullptr, *capete = nullptr, *rele = nullptr;
    const geos::Geometrie fete =
        geos::verifica(GEOSPolygonize_full_r(h, nodate.get(), &taieturi, &capete, &rele));
    const geos::Geometrie g_taieturi(taieturi), g_capete(capete), g_rele(rele);
    // An edge with the same face on both sides is a cut into the cover.
    double taiat = 0;
    for (const GEOSGeometry* g : {taieturi, capete, rele})
        if (g) taiat += geos::lungime(g);
    if (taiat > TOL_ATINS) {
        Verdict v{false, {}};
        for (const GEOSGeometry* g : {taieturi, capete, rele})
            puncte_de_inceput(g, v.unde);
        return v;
    }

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
    // Rings flattened apart may run along each other a hair apart, where
    // the noding keeps both: as much a fault as when it keeps one.
    double lungul = 0;
    std::vector<Punct2> alaturi;
    pe_muchii([&](Punct2 p, Punct2 q, Punct2 m, std::size_t gasita, int prin) {
        if (prin > 1) {
            lungul += std::hypot(q.x - p.x, q.y - p.y);
            if (alaturi.size() < LOCURI) alaturi.push_back(m);
        }
        bool inainte = false;
        const auto it = laturi.find(cheie(p, q, inainte));
        if (it == laturi.end() || gasita == SIZE_MAX) return true;
        const std::size_t k = care[gasita].first;
        const Puncte& r = *inele[k];
        const Punct2 a = r[care[gasita].second], b = r[(care[gasita].second + 1) % r.size()];
        const int pas =
            ((q.x - p.x) * (b.x - a.x) + (q.y - p.y) * (b.y - a.y) > 0) == inainte ? 1 : -1;
        if (k == 0)
            it->second.contur += pas;
        else
            it->second.gauri += pas * sens[k];
        return true;
    });
    if (lungul > 2 * TOL_ATINS) return {false, std::move(alaturi)};
    // From the outside (node n) across every edge.
    struct Vecin {
        int fata, contur, gauri;
    };
    std::vector<std::vector<Vecin>> vecini(static_cast<std::size_t>(n) + 1);
    const auto nod = [&](int f) { return static_cast<std::size_t>(f < 0 ? n : f); };
    for (const auto& [k, l] : laturi) {
        if (l.stanga == l.dreapta) continue;
        vecini[nod(l.stanga)].push_back({static_cast<int>(nod(l.dreapta)), -l.contur, -l.gauri});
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
    // Every face wound wrongly is a fault, however thin: a sliver where a
    // hole pokes out of its outline is one.
    Verdict v;
    for (int i = 0; i < n && v.unde.size() < LOCURI; ++i) {
        const GEOSGeometry* fata = geos::membru(fete.get(), i);
        if (geos::e_gol(fata)) continue;
        const auto f = static_cast<std::size_t>(i);
        const auto [wc, wg] = w[f];
        if (!vazut[f] || rea[f] || (wc != 0 && wc != 1) || (wg != 0 && wg != 1) ||
            (wg == 1 && wc != 1)) {
            v.sanatos = false;
            v.unde.push_back(un_punct(fata));
        }
    }
    return v;
}

} // namespace

Verdict intern::verifica_inele(const Puncte& contur, const std::vector<Puncte>& gauri) {
    try {
        return verifica(contur, gauri);
    } catch (const geos::EroareGeos&) {
        // Rings GEOS cannot node are not sound; the record takes another road.
        return {false, {}};
    }
}

bool _inele_valide(const Puncte& contur, const std::vector<Puncte>& gauri) {
    return intern::verifica_inele(contur, gauri).sanatos;
}

// The record read back as the pass reads it: texts parsed, placed and
// stretched by its box fields.
namespace {

// A record's number text, written as a plain short number: read without a
// copy on the heap, longer or other texts by the general reader.
double nr(const QString& t) {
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
}

ValoriEvaluate campuri_numere(const model::Forma& f, std::initializer_list<const char*> nume) {
    ValoriEvaluate v;
    for (const char* c : nume)
        v.insert(QString::fromLatin1(c), nr(f.campuri.valoare(QString::fromLatin1(c))));
    return v;
}

ValoriEvaluate valori_dreptunghi(const model::Forma& f) {
    return campuri_numere(f, {"x", "y", "w", "h", "r"});
}

} // namespace

std::vector<Varfuri> intern::citeste_inele(const model::Forma& f) {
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
    calcul::Geo g(model::POLILINIE, campuri_numere(f, {"x", "y", "w", "h"}), {}, f.inchisa);
    g.aseaza(inel(f.puncte), gauri);
    std::vector<Varfuri> inele{std::move(g.varfuri)};
    for (Varfuri& v : g.inele)
        inele.push_back(std::move(v));
    return inele;
}

namespace {

// The points of `pe` farther than `tol` from every ring of `fata_de`, into v;
// near a moved corner, by more than it moved. The rings' segments in an STR
// tree: each point meets the few whose boxes come within `tol` of it.
void departe_de(const std::vector<Puncte>& pe, const std::vector<Puncte>& fata_de, double tol,
                Verdict& v, const std::vector<Mutare>* mutari) {
    const auto scutit = [&](Punct2 q) {
        if (mutari)
            for (const Mutare& m : *mutari)
                if (std::hypot(q.x - m.unde.x, q.y - m.unde.y) <= m.cat + tol) return true;
        return false;
    };
    std::vector<std::pair<Punct2, Punct2>> laturi;
    for (const Puncte& r : fata_de)
        for (std::size_t i = 0; r.size() >= 2 && i < r.size(); ++i)
            laturi.push_back({r[i], r[(i + 1) % r.size()]});
    if (laturi.empty()) return;
    geos::ArboreSTR arbore;
    for (std::size_t i = 0; i < laturi.size(); ++i) {
        const auto [a, b] = laturi[i];
        arbore.adauga(
            {std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)}, i);
    }
    for (const Puncte& r : pe)
        for (const Punct2& q : r) {
            bool aproape = false;
            arbore.cauta({q.x - tol, q.y - tol, q.x + tol, q.y + tol}, [&](std::size_t i) {
                aproape = aproape || geometrie::dist_segment(q.x, q.y, laturi[i].first,
                                                             laturi[i].second) <= tol;
            });
            if (aproape || scutit(q)) continue;
            v.sanatos = false;
            v.unde.push_back(q);
            if (v.unde.size() >= LOCURI) return;
        }
}

// The points of a closed vertex list along its arcs, twice as close as the
// flattening's: where the chords stand off the arc, these do not.
Puncte pe_arce(const Varfuri& v, bool inchis = true) {
    Puncte out;
    for (std::size_t i = 0; i < v.size(); ++i) {
        const Punct3& a = v[i];
        out.push_back({a.x, a.y});
        if (!inchis && i + 1 == v.size()) break;
        const Punct3& b = v[(i + 1) % v.size()];
        if (std::abs(a.b) < 1e-12 || std::hypot(b.x - a.x, b.y - a.y) < 1e-12) continue;
        const geometrie::ArcBulge c = geometrie::_bulge_arc({a.x, a.y}, {b.x, b.y}, a.b);
        const double teta = 4 * std::atan(a.b), a0 = std::atan2(a.y - c.cy, a.x - c.cx);
        const auto k = static_cast<int>(2 * std::max(2.0, std::ceil(std::abs(teta) / _pas(c.r))));
        for (int j = 1; j < k; ++j)
            out.push_back({c.cx + c.r * std::cos(a0 + teta * j / k),
                           c.cy + c.r * std::sin(a0 + teta * j / k)});
    }
    return out;
}

// A closed vertex list with its arcs flattened to a sagitta of FINA: where
// rings come closer than the flattening's chords, what the curves do.
constexpr double FINA = 1e-4;
Puncte fin(const Varfuri& v) {
    Puncte out;
    for (std::size_t i = 0; i < v.size(); ++i) {
        const Punct3& a = v[i];
        out.push_back({a.x, a.y});
        const Punct3& b = v[(i + 1) % v.size()];
        if (std::abs(a.b) < 1e-12 || std::hypot(b.x - a.x, b.y - a.y) < 1e-12) continue;
        const geometrie::ArcBulge c = geometrie::_bulge_arc({a.x, a.y}, {b.x, b.y}, a.b);
        const double teta = 4 * std::atan(a.b), a0 = std::atan2(a.y - c.cy, a.x - c.cx);
        const double pas = 2 * std::acos(std::max(0.0, 1 - FINA / std::max(c.r, FINA)));
        const auto k = static_cast<int>(std::min(1e5, std::ceil(std::abs(teta) / pas)));
        for (int j = 1; j < k; ++j)
            out.push_back({c.cx + c.r * std::cos(a0 + teta * j / k),
                           c.cy + c.r * std::sin(a0 + teta * j / k)});
    }
    return out;
}

// The middle of the bulge arc from a to b (of the chord when straight).
Punct2 mijloc(const Punct3& a, const Punct3& b) {
    const double dx = b.x - a.x, dy = b.y - a.y;
    return {(a.x + b.x) / 2 + dy * a.b / 2, (a.y + b.y) / 2 - dx * a.b / 2};
}

// The vertices and arc middles of `citite` farther from the same ones of
// `scrise` than CITIRE and what 4-decimal bulges move (half a unit of the
// last on the longest chord's sagitta, and the pass's stretch to the box
// that moves), into v; every ring must keep its vertices.
void citite_altfel(const std::vector<Varfuri>& citite, const std::vector<Varfuri>& scrise,
                   Verdict& v) {
    if (citite.size() != scrise.size()) {
        v.sanatos = false;
        return;
    }
    double coarda = 0;
    for (const Varfuri& s : scrise)
        for (std::size_t i = 0; i < s.size(); ++i)
            if (s[i].b != 0) {
                const Punct3& b = s[(i + 1) % s.size()];
                coarda = std::max(coarda, std::hypot(b.x - s[i].x, b.y - s[i].y));
            }
    const double tol = CITIRE + 1e-4 * coarda;
    for (std::size_t k = 0; k < citite.size(); ++k) {
        const Varfuri &c = citite[k], &s = scrise[k];
        if (c.size() != s.size()) {
            v.sanatos = false;
            continue;
        }
        for (std::size_t i = 0; i < c.size() && v.unde.size() < LOCURI; ++i) {
            const std::size_t j = (i + 1) % c.size();
            const Punct2 pc = mijloc(c[i], c[j]), ps = mijloc(s[i], s[j]);
            const bool varf = std::hypot(c[i].x - s[i].x, c[i].y - s[i].y) <= tol;
            // An arc's middle stands |bulge| half-chords off its chord, so
            // what moves its ends moves it that many times over.
            const double tol_mijloc = tol + std::abs(s[i].b) * CITIRE;
            if (varf && std::hypot(pc.x - ps.x, pc.y - ps.y) <= tol_mijloc) continue;
            v.sanatos = false;
            v.unde.push_back(varf ? pc : Punct2{c[i].x, c[i].y});
        }
    }
}

} // namespace

Verdict intern::verifica_forma(const model::Forma& f, const Cerere& cerere) {
    // A rectangle record draws a rectangle, whatever rings it came from.
    if (f.tip != model::POLILINIE && !cerere.arie) return {};
    try {
        std::vector<Puncte> inele, lungi, dese;
        if (f.tip == model::POLILINIE) {
            const std::vector<Varfuri> citite = citeste_inele(f);
            // An arc of more than three quarters of a turn between two close
            // ends moves its far side by many times what moves its ends: it
            // follows its chords within their sagitta, or it is no arc of
            // theirs.
            if (cerere.arie)
                for (const Varfuri& v : citite)
                    for (std::size_t i = 0; i < v.size(); ++i)
                        if (std::abs(v[i].b) > std::tan(radiani(270) / 4))
                            lungi.push_back(pe_arce({v[i], v[(i + 1) % v.size()]}, false));
            // The texts hold the rings as they were rebuilt.
            Verdict v;
            if (cerere.scrise) citite_altfel(citite, *cerere.scrise, v);
            if (!v.sanatos) return v;
            for (std::size_t i = 0; i < citite.size(); ++i)
                inele.push_back(aplatizeaza(citite[i], i > 0 || f.inchisa));
            v = verifica_inele(inele.front(), std::vector<Puncte>(inele.begin() + 1, inele.end()));
            if (v.sanatos && cerere.fina) {
                std::vector<Puncte> fine;
                for (const Varfuri& c : citite)
                    fine.push_back(fin(c));
                v = verifica_inele(fine.front(), std::vector<Puncte>(fine.begin() + 1, fine.end()));
            }
            if (!v.sanatos || !cerere.arie) return v;
            for (const Varfuri& c : citite)
                dese.push_back(pe_arce(c));
        } else {
            dese.push_back(pe_arce(geometrie::dreptunghi_varfuri(valori_dreptunghi(f))));
        }
        // The record stays with its area: a run of chords may end TOL_CERC
        // off its circle, and its arc stand that far off the chords; an arc
        // that strays further took up what is not its circle's. A long arc
        // off its chords runs round the wrong circle: no stray but a fault.
        Verdict v;
        departe_de(lungi, *cerere.arie, 2 * TOL_CORDA, v, cerere.mutari);
        if (!v.sanatos) return v;
        departe_de(dese, *cerere.arie, cerere.abatere, v, cerere.mutari);
        v.doar_departe = !v.sanatos;
        if (!v.sanatos) return v;
        departe_de(*cerere.arie, dese, cerere.abatere, v, cerere.mutari);
        v.doar_departe = v.aria = !v.sanatos;
        return v;
    } catch (const geos::EroareGeos&) {
        return {false, {}};
    }
}

double intern::arie_departe(const model::Forma& f, const GEOSGeometry* arie) {
    try {
        std::vector<Puncte> inele;
        if (f.tip == model::POLILINIE) {
            for (const Varfuri& v : citeste_inele(f))
                inele.push_back(pe_arce(v));
        } else {
            inele.push_back(pe_arce(geometrie::dreptunghi_varfuri(valori_dreptunghi(f))));
        }
        QList<QList<Punct2>> gauri;
        for (std::size_t i = 1; i < inele.size(); ++i)
            gauri.append(QList<Punct2>(inele[i].begin(), inele[i].end()));
        const geos::Geometrie p =
            geos::poligon(QList<Punct2>(inele.front().begin(), inele.front().end()), gauri);
        // The farthest either outline stands from the other, their vertices
        // measured against the other's edges.
        return geos::hausdorff(geos::frontiera(p.get()).get(), geos::frontiera(arie).get());
    } catch (const geos::EroareGeos&) {
        return std::numeric_limits<double>::infinity();
    } catch (const EroareArgument&) {
        return std::numeric_limits<double>::infinity();
    }
}

bool _forma_valida(const model::Forma& f) {
    return intern::verifica_forma(f).sanatos;
}

} // namespace operatii
