// What a fill of closed rings covers, by its rule, in time that grows with
// their edges and what those meet: rings that meet nothing are nested by
// one sweep, and rings that meet are noded once and their faces told apart
// by the winding each edge adds on its way from one face to the next, from
// one face of each group whose winding is counted whole.

#include "schimb/import_vector_decupaj_fete.h"

#include "geometrie/intalniri.h"
#include "schimb/import_vector_inele.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <deque>
#include <limits>
#include <unordered_map>

namespace import_vector {

namespace {

using geometrie::Puncte;

bool acoperit(long w, bool nenul) {
    return nenul ? w != 0 : (w & 1) != 0;
}

int sens(const Puncte& r) {
    const double a = geos::arie_dubla_semnata(std::vector<Punct2>(r.begin(), r.end()));
    return a > 0 ? 1 : (a < 0 ? -1 : 0);
}

// GEOS owns what it is given: a ring from points, the first repeated.
GEOSGeometry* inel_brut(const Puncte& p) {
    return geos::inel_liniar(std::vector<Punct2>(p.begin(), p.end())).release();
}

GEOSGeometry* poligon_brut(GEOSGeometry* exterior, std::vector<GEOSGeometry*>& gauri) {
    GEOSGeometry* p = GEOSGeom_createPolygon_r(geos::context(), exterior, gauri.data(),
                                               static_cast<unsigned>(gauri.size()));
    gauri.clear();
    return p;
}

geos::Geometrie multipoligon(std::vector<GEOSGeometry*> p) {
    if (p.empty()) return geos::poligon_gol();
    return geos::verifica(GEOSGeom_createCollection_r(geos::context(), GEOS_MULTIPOLYGON, p.data(),
                                                      static_cast<unsigned>(p.size())));
}

// ---- rings that meet nothing ----

RegiuneInele separate(const std::vector<Puncte>& inele, bool nenul) {
    const size_t n = inele.size();
    std::vector<const Puncte*> p;
    for (const Puncte& r : inele)
        p.push_back(&r);
    const Baleiaj b = _baleiaj(p, 0.0);
    // Each ring's holder: the ring above its lowest vertex when that vertex
    // is inside it, else that ring's own holder; `ordine` gives a ring's
    // holder first.
    std::vector<size_t> tine(n, SIZE_MAX);
    std::vector<long> w(n, 0); // the winding just inside each ring
    std::vector<uint8_t> margine(n, 0);
    std::vector<size_t> sus(n, SIZE_MAX); // the nearest holder that is an edge of the region
    RegiuneInele r;
    r.la_fel = true;
    for (const size_t i : b.ordine) {
        const size_t d = b.deasupra[i];
        if (d != SIZE_MAX) tine[i] = b.inauntru[i] ? d : tine[d];
        const long afara = tine[i] == SIZE_MAX ? 0 : w[tine[i]];
        const int s = sens(inele[i]);
        w[i] = afara + s;
        // A ring without an inside is no edge of anything, by either rule.
        margine[i] = s == 0 ? 2 : acoperit(w[i], nenul) != acoperit(afara, nenul);
        if (tine[i] != SIZE_MAX) sus[i] = margine[tine[i]] == 1 ? tine[i] : sus[tine[i]];
        if (!margine[i]) r.la_fel = false;
    }
    std::vector<std::vector<size_t>> gauri(n);
    for (size_t i = 0; i < n; ++i)
        if (margine[i] == 1 && !acoperit(w[i], nenul) && sus[i] != SIZE_MAX)
            gauri[sus[i]].push_back(i);
    std::vector<GEOSGeometry*> poligoane, g;
    for (size_t i = 0; i < n; ++i) {
        if (margine[i] == 1) r.margini.push_back(i);
        if (margine[i] != 1 || !acoperit(w[i], nenul)) continue;
        for (const size_t h : gauri[i])
            g.push_back(inel_brut(inele[h]));
        poligoane.push_back(poligon_brut(inel_brut(inele[i]), g));
    }
    r.g = multipoligon(std::move(poligoane));
    return r;
}

// ---- rings that meet ----

// The winding of the rings round p, exactly: what a ray to the right of it
// crosses, by the way each edge goes.
long infasurare(const std::vector<Puncte>& inele, Punct2 p) {
    long w = 0;
    for (const Puncte& r : inele)
        for (size_t i = 0; i < r.size(); ++i) {
            const Punct2 a = r[i], b = r[(i + 1) % r.size()];
            if (a.y <= p.y) {
                if (b.y > p.y && geometrie::orientare(a, b, p) > 0) ++w;
            } else if (b.y <= p.y && geometrie::orientare(a, b, p) < 0)
                --w;
        }
    return w;
}

// A piece of the noded outline, from its lower end (by x, then y) up.
using Cheie = std::array<double, 4>;
struct DispersieCheie {
    size_t operator()(const Cheie& k) const {
        uint64_t h = 0x9E3779B97F4A7C15ull;
        for (const double v : k) {
            h ^= std::bit_cast<uint64_t>(v + 0.0) + 0x9E3779B97F4A7C15ull + (h << 6) + (h >> 2);
        }
        return static_cast<size_t>(h);
    }
};

bool inainte(Punct2 a, Punct2 b) {
    return a.x < b.x || (a.x == b.x && a.y < b.y);
}

struct Bucata {
    uint32_t fata[2];
    bool stanga[2]; // the face lies left of the piece's way up
    int n = 0;
    long urcare = 0; // winding left of it less winding right of it
    // Shorter than the noding's own error (nodes of three edges through one
    // point made twice): what it adds is not told, so no winding crosses it.
    bool fragila = false;
};

// The pieces of the faces' rings, each with the faces on its two sides.
struct Fete {
    std::vector<Bucata> bucati;
    std::vector<Cheie> chei;
    std::vector<std::vector<uint32_t>> ale; // per face, its pieces
    size_t numar = 0;

    explicit Fete(const GEOSGeometry* fete) {
        numar = static_cast<size_t>(geos::numar_membri(fete));
        ale.resize(numar);
        std::unordered_map<Cheie, uint32_t, DispersieCheie> loc;
        for (size_t f = 0; f < numar; ++f) {
            const GEOSGeometry* p = geos::membru(fete, static_cast<int>(f));
            if (geos::tip(p) != GEOS_POLYGON || geos::e_gol(p)) continue;
            const int h = geos::numar_gauri(p);
            for (int k = -1; k < h; ++k) {
                const std::vector<Punct2> v =
                    geos::puncte(k < 0 ? geos::exterior(p) : geos::gaura(p, k));
                // The face lies left of a shell going round counter-clockwise
                // and of a hole going round clockwise.
                const bool trig = geos::arie_dubla_semnata(v) > 0;
                const bool stanga = (k < 0) == trig;
                for (size_t i = 0; i + 1 < v.size(); ++i) {
                    Punct2 a = v[i], b = v[i + 1];
                    if (a == b) continue;
                    bool s = stanga;
                    if (!inainte(a, b)) {
                        std::swap(a, b);
                        s = !s;
                    }
                    const Cheie c{a.x + 0.0, a.y + 0.0, b.x + 0.0, b.y + 0.0};
                    auto [it, nou] = loc.try_emplace(c, static_cast<uint32_t>(bucati.size()));
                    if (nou) {
                        bucati.emplace_back();
                        chei.push_back(c);
                    }
                    Bucata& x = bucati[it->second];
                    if (x.n < 2) {
                        x.fata[x.n] = static_cast<uint32_t>(f);
                        x.stanga[x.n] = s;
                        ++x.n;
                        ale[f].push_back(it->second);
                    }
                }
            }
        }
    }

    // Each face's winding: in one face of each group of faces that meet,
    // `la` of a point inside it, and across a piece what it adds.
    // Up to `max_intreg` faces each take their winding whole; past that a
    // group whose pieces disagree on what they add (a node GEOS moved) does,
    // within the same bound.
    template <class F>
    std::vector<long> infasurari(const GEOSGeometry* fete, F&& la, size_t max_intreg) const {
        std::vector<long> w(numar, 0);
        std::vector<uint8_t> vazut(numar, 0);
        std::deque<uint32_t> coada;
        std::vector<uint32_t> grup;
        const auto intreg = [&](uint32_t f) {
            const geos::Geometrie p = geos::verifica(
                GEOSPointOnSurface_r(geos::context(), geos::membru(fete, static_cast<int>(f))));
            const std::vector<Punct2> q = geos::puncte(p.get());
            if (q.empty()) return false;
            w[f] = la(q.front());
            return true;
        };
        // Few enough faces are each taken whole: exact, whatever GEOS did.
        if (numar <= max_intreg) {
            for (uint32_t f = 0; f < numar; ++f)
                if (!ale[f].empty()) intreg(f);
            return w;
        }
        for (uint32_t s = 0; s < numar; ++s) {
            if (vazut[s] || ale[s].empty()) continue;
            if (!intreg(s)) continue;
            vazut[s] = 1;
            grup.assign(1, s);
            coada.push_back(s);
            while (!coada.empty()) {
                const uint32_t f = coada.front();
                coada.pop_front();
                for (const uint32_t i : ale[f]) {
                    const Bucata& b = bucati[i];
                    if (b.n != 2 || b.fragila) continue;
                    const int eu = b.fata[0] == f ? 0 : 1;
                    const uint32_t alta = b.fata[1 - eu];
                    if (vazut[alta] || b.stanga[eu] == b.stanga[1 - eu]) continue;
                    vazut[alta] = 1;
                    w[alta] = b.stanga[eu] ? w[f] - b.urcare : w[f] + b.urcare;
                    coada.push_back(alta);
                    grup.push_back(alta);
                }
            }
            bool acord = true;
            for (const uint32_t f : grup)
                for (const uint32_t i : ale[f]) {
                    const Bucata& b = bucati[i];
                    if (b.n != 2 || b.fragila || b.stanga[0] == b.stanga[1]) continue;
                    const long st = w[b.fata[b.stanga[0] ? 0 : 1]],
                               dr = w[b.fata[b.stanga[0] ? 1 : 0]];
                    acord = acord && st - dr == b.urcare;
                }
            if (!acord && grup.size() <= max_intreg) {
                max_intreg -= grup.size();
                for (const uint32_t f : grup)
                    intreg(f);
            }
        }
        return w;
    }
};

// The edges of the rings by the cells of a grid they pass through: each
// piece of the noded outline finds the edges it lies on among those of
// the cells round its middle.
class Grila {
public:
    explicit Grila(const std::vector<Puncte>& inele) {
        x0_ = y0_ = INFINITY;
        double x1 = -INFINITY, y1 = -INFINITY;
        for (const Puncte& r : inele)
            for (size_t i = 0; i < r.size(); ++i) {
                const Punct2 a = r[i], b = r[(i + 1) % r.size()];
                x0_ = std::min(x0_, a.x), y0_ = std::min(y0_, a.y);
                x1 = std::max(x1, a.x), y1 = std::max(y1, a.y);
                if (!(a == b)) laturi_.push_back({a, b});
            }
        const auto n = static_cast<double>(std::max<size_t>(laturi_.size(), 1));
        l_ = static_cast<int>(std::clamp(std::ceil(std::sqrt(n)), 1.0, 4096.0));
        pas_x_ = (x1 - x0_) / l_;
        pas_y_ = (y1 - y0_) / l_;
        if (!(pas_x_ > 0)) pas_x_ = 1;
        if (!(pas_y_ > 0)) pas_y_ = 1;
        tol_ = 1e-9 * std::max({x1 - x0_, y1 - y0_, std::fabs(x0_), std::fabs(y0_), 1e-300});
        celule_.resize(static_cast<size_t>(l_) * static_cast<size_t>(l_));
        // Points along an edge half a cell apart: every point of it lies in
        // a cell next to one of theirs.
        for (uint32_t e = 0; e < laturi_.size(); ++e) {
            const auto [a, b] = laturi_[e];
            const double pasi = std::ceil(
                2 * std::max(std::fabs(b.x - a.x) / pas_x_, std::fabs(b.y - a.y) / pas_y_));
            const auto k = static_cast<size_t>(std::min(pasi, 1e7));
            size_t ultima = SIZE_MAX;
            for (size_t i = 0; i <= k; ++i) {
                const double t = k ? static_cast<double>(i) / static_cast<double>(k) : 0;
                const size_t c = celula(a.x + t * (b.x - a.x), a.y + t * (b.y - a.y));
                if (c != ultima) celule_[c].push_back(e);
                ultima = c;
            }
        }
        vazut_.assign(laturi_.size(), UINT32_MAX);
    }

    // The winding left of a piece from a up to b less that right of it:
    // one for each edge it lies on that runs its way, less one for each
    // that runs the other.
    long urcare(Punct2 a, Punct2 b) {
        ++cerere_;
        long s = 0;
        const int cx = coloana(0.5 * (a.x + b.x)), cy = rand(0.5 * (a.y + b.y));
        for (int i = std::max(cx - 1, 0); i <= std::min(cx + 1, l_ - 1); ++i)
            for (int j = std::max(cy - 1, 0); j <= std::min(cy + 1, l_ - 1); ++j)
                for (const uint32_t e : celule_[static_cast<size_t>(i) * l_ + j]) {
                    if (vazut_[e] == cerere_) continue;
                    vazut_[e] = cerere_;
                    const auto [p, q] = laturi_[e];
                    if (pe(p, q, a) && pe(p, q, b))
                        s += (q.x - p.x) * (b.x - a.x) + (q.y - p.y) * (b.y - a.y) > 0 ? 1 : -1;
                }
        return s;
    }

    double toleranta() const { return tol_; }
    size_t laturi() const { return laturi_.size(); }

private:
    bool pe(Punct2 p, Punct2 q, Punct2 c) const {
        const double dx = q.x - p.x, dy = q.y - p.y;
        const double l = std::hypot(dx, dy);
        if (!(l > 0)) return false;
        const double cruce = (c.x - p.x) * dy - (c.y - p.y) * dx;
        if (std::fabs(cruce) > tol_ * l) return false;
        const double t = ((c.x - p.x) * dx + (c.y - p.y) * dy) / l;
        return t >= -tol_ && t <= l + tol_;
    }
    int coloana(double x) const {
        return static_cast<int>(std::clamp(std::floor((x - x0_) / pas_x_), 0.0, l_ - 1.0));
    }
    int rand(double y) const {
        return static_cast<int>(std::clamp(std::floor((y - y0_) / pas_y_), 0.0, l_ - 1.0));
    }
    size_t celula(double x, double y) const {
        return static_cast<size_t>(coloana(x)) * l_ + static_cast<size_t>(rand(y));
    }

    std::vector<std::pair<Punct2, Punct2>> laturi_;
    std::vector<std::vector<uint32_t>> celule_;
    std::vector<uint32_t> vazut_;
    uint32_t cerere_ = 0;
    double x0_, y0_, pas_x_ = 1, pas_y_ = 1, tol_ = 0;
    int l_ = 1;
};

// The faces of noded pieces, those of odd winding kept: pieces that all
// part a covered face from one that is not give back the region.
geos::Geometrie impare(const Fete& f, const GEOSGeometry* fete, const std::vector<long>& w) {
    std::vector<GEOSGeometry*> alese;
    for (size_t i = 0; i < f.numar; ++i)
        if (w[i] & 1)
            alese.push_back(geos::clona(geos::membru(fete, static_cast<int>(i))).release());
    return multipoligon(std::move(alese));
}

// Tests of a point against an edge spent on faces taken whole: a few
// tenths of a second.
constexpr size_t MAX_TESTE_INTREGI = 50'000'000;

RegiuneInele incrucisate(const std::vector<Puncte>& inele, bool nenul) {
    std::vector<geos::Geometrie> linii;
    for (const Puncte& r : inele) {
        std::vector<Punct2> l(r.begin(), r.end());
        l.push_back(r.front());
        linii.push_back(geos::linie(l));
    }
    const geos::Geometrie nodate = geos::uniune_unara(geos::multilinie(std::move(linii)).get());
    const geos::Geometrie fete = geos::poligonizeaza(nodate.get());
    Fete f(fete.get());
    Grila grila(inele);
    for (size_t i = 0; i < f.bucati.size(); ++i) {
        const Cheie& c = f.chei[i];
        f.bucati[i].urcare = grila.urcare({c[0], c[1]}, {c[2], c[3]});
        f.bucati[i].fragila = std::hypot(c[2] - c[0], c[3] - c[1]) <= 100 * grila.toleranta();
    }
    const auto exact = [&](Punct2 q) { return infasurare(inele, q); };
    const size_t intregi = MAX_TESTE_INTREGI / std::max<size_t>(grila.laturi(), 1);
    const std::vector<long> w = f.infasurari(fete.get(), exact, intregi);
    RegiuneInele r;
    r.la_fel = true;
    for (size_t i = 0; i < f.numar; ++i)
        if (acoperit(w[i], nenul) != acoperit(w[i], false)) r.la_fel = false;
    // The edge of the region: the pieces between a covered face and one that
    // is not, made into faces again; across each the cover changes.
    std::vector<geos::Geometrie> margine;
    std::unordered_map<Cheie, long, DispersieCheie> urcari; // 1: covered to its left
    for (size_t i = 0; i < f.bucati.size(); ++i) {
        const Bucata& b = f.bucati[i];
        const bool a = acoperit(w[b.fata[0]], nenul);
        const bool c = b.n == 2 && acoperit(w[b.fata[1]], nenul);
        if (a == c) continue;
        const Cheie& k = f.chei[i];
        urcari.emplace(k, a == b.stanga[0] ? 1 : -1);
        margine.push_back(geos::linie(std::vector<Punct2>{{k[0], k[1]}, {k[2], k[3]}}));
    }
    if (margine.empty()) {
        r.g = geos::poligon_gol();
        return r;
    }
    const geos::Geometrie fete2 = geos::poligonizeaza(geos::multilinie(std::move(margine)).get());
    Fete f2(fete2.get());
    for (size_t i = 0; i < f2.bucati.size(); ++i) {
        const auto it = urcari.find(f2.chei[i]);
        f2.bucati[i].urcare = it == urcari.end() ? 1 : it->second;
    }
    r.g = impare(f2, fete2.get(),
                 f2.infasurari(
                     fete2.get(),
                     [&](Punct2 q) -> long { return acoperit(exact(q), nenul) ? 1 : 0; }, intregi));
    return r;
}

} // namespace

RegiuneInele regiune_inele(const std::vector<Puncte>& inele, size_t intalniri, bool nenul) {
    if (inele.empty()) {
        RegiuneInele r;
        r.la_fel = true;
        r.g = geos::poligon_gol();
        return r;
    }
    return intalniri == 0 ? separate(inele, nenul) : incrucisate(inele, nenul);
}

} // namespace import_vector
