// What a fill of closed rings covers, by its rule, in time that grows with
// their edges and what those meet. One sweep counts the meetings, groups the
// rings that meet through them, and finds above each ring's lowest leftmost
// vertex the edge that tells what holds it. Rings that meet nothing are
// nested by that edge alone; each group of rings that meet is noded by
// itself, and its faces told apart by the winding each edge adds on its way
// from one face to the next, from one face of each group whose winding is
// counted whole. A group or a ring takes, from the rings round it, the
// winding just outside it; where the cover changes across it, it edges the
// region.

#include "schimb/import_vector_decupaj_fete.h"

#include "geometrie/geos.h"
#include "geometrie/intalniri.h"
#include "schimb/dxf_io.h"
#include "schimb/import_vector_inele.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <deque>
#include <limits>
#include <memory>
#include <unordered_map>

namespace import_vector {

namespace {

using geometrie::Puncte;
using Infasurare = std::array<long, MAX_SETURI>;

geos::Geometrie multipoligon(std::vector<GEOSGeometry*> p) {
    if (p.empty()) return geos::poligon_gol();
    return geos::verifica(GEOSGeom_createCollection_r(geos::context(), GEOS_MULTIPOLYGON, p.data(),
                                                      static_cast<unsigned>(p.size())));
}

// ---- rings that meet ----

// The winding of the rings round p, exactly: what a ray to the right of it
// crosses, by the way each edge goes.
long infasurare(const Puncte& r, Punct2 p) {
    long w = 0;
    for (size_t i = 0; i < r.size(); ++i) {
        const Punct2 a = r[i], b = r[(i + 1) % r.size()];
        if (a.y <= p.y) {
            if (b.y > p.y && geometrie::orientare(a, b, p) > 0) ++w;
        } else if (b.y <= p.y && geometrie::orientare(a, b, p) < 0)
            --w;
    }
    return w;
}

long infasurare(const std::vector<Puncte>& inele, Punct2 p) {
    long w = 0;
    for (const Puncte& r : inele)
        w += infasurare(r, p);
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
        const double l2 = dx * dx + dy * dy;
        if (!(l2 > 0)) return false;
        const double cruce = (c.x - p.x) * dy - (c.y - p.y) * dx;
        // Most edges are far from the piece: no root for them.
        if (cruce * cruce > tol_ * tol_ * l2) return false;
        const double l = std::sqrt(l2);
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

// Rings along pieces that each have the region on their left, taken so
// that no two cross: at each vertex a ring goes on along the first piece
// clockwise from the one it came by, as the region's edge turns there.
// Empty when a vertex has not as many pieces in as out, or two leave it the
// same way: the pieces are no region's edge.
std::vector<Puncte> inele_pe_margine(const std::vector<std::pair<Punct2, Punct2>>& laturi) {
    struct DispersiePunct {
        size_t operator()(Punct2 p) const {
            return std::hash<uint64_t>()(std::bit_cast<uint64_t>(p.x + 0.0) * 31 +
                                         std::bit_cast<uint64_t>(p.y + 0.0));
        }
    };
    std::unordered_map<Punct2, uint32_t, DispersiePunct> loc;
    std::vector<Punct2> varfuri;
    const auto varf = [&](Punct2 p) {
        const auto [it, nou] = loc.try_emplace(p, static_cast<uint32_t>(varfuri.size()));
        if (nou) varfuri.push_back(p);
        return it->second;
    };
    std::vector<std::pair<uint32_t, uint32_t>> e;
    e.reserve(laturi.size());
    for (const auto& [a, b] : laturi)
        e.emplace_back(varf(a), varf(b));
    // Each vertex's pieces out, counter-clockwise from the direction (1, 0).
    std::vector<std::vector<uint32_t>> ies(varfuri.size());
    std::vector<int> bilant(varfuri.size(), 0);
    for (uint32_t i = 0; i < e.size(); ++i) {
        ies[e[i].first].push_back(i);
        ++bilant[e[i].first];
        --bilant[e[i].second];
    }
    if (std::any_of(bilant.begin(), bilant.end(), [](int b) { return b != 0; })) return {};
    const auto sus = [](Punct2 d) { return d.y > 0 || (d.y == 0 && d.x > 0); };
    // Whether direction a comes before b, counter-clockwise from (1, 0).
    const auto inainte = [&](Punct2 a, Punct2 b) {
        const bool sa = sus(a), sb = sus(b);
        if (sa != sb) return sa;
        return geometrie::orientare({0, 0}, a, b) > 0;
    };
    const auto directie = [&](uint32_t i) {
        const Punct2 a = varfuri[e[i].first], b = varfuri[e[i].second];
        return Punct2{b.x - a.x, b.y - a.y};
    };
    for (std::vector<uint32_t>& v : ies) {
        std::sort(v.begin(), v.end(),
                  [&](uint32_t a, uint32_t b) { return inainte(directie(a), directie(b)); });
        for (size_t k = 1; k < v.size(); ++k)
            if (!inainte(directie(v[k - 1]), directie(v[k]))) return {};
    }
    std::vector<uint8_t> luat(e.size(), 0);
    std::vector<Puncte> r;
    for (uint32_t s = 0; s < e.size(); ++s) {
        if (luat[s]) continue;
        Puncte inel;
        for (uint32_t i = s; !luat[i];) {
            luat[i] = 1;
            inel.push_back(varfuri[e[i].first]);
            const uint32_t v = e[i].second;
            const Punct2 a = varfuri[e[i].first], b = varfuri[v];
            const Punct2 inapoi{a.x - b.x, a.y - b.y};
            // The last piece out before the way back, counter-clockwise.
            const std::vector<uint32_t>& o = ies[v];
            const auto dupa =
                std::lower_bound(o.begin(), o.end(), inapoi,
                                 [&](uint32_t k, Punct2 d) { return inainte(directie(k), d); });
            i = dupa == o.begin() ? o.back() : *std::prev(dupa);
        }
        if (inel.size() >= 3) r.push_back(std::move(inel));
    }
    return r;
}

// Tests of a point against an edge spent on faces taken whole: a few
// tenths of a second.
constexpr size_t MAX_TESTE_INTREGI = 50'000'000;

// The rule of the region: where every set's fill covers by its rule. The
// sets below `prag` make one side, the others the other.
struct Reguli {
    int seturi = 1, prag = 1;
    std::array<bool, MAX_SETURI> nenul{};
    bool set(int s, const Infasurare& w) const { return nenul[s] ? w[s] != 0 : (w[s] & 1) != 0; }
    bool intre(int de_la, int pana_la, const Infasurare& w) const {
        for (int s = de_la; s < pana_la; ++s)
            if (!set(s, w)) return false;
        return true;
    }
    bool regiune(const Infasurare& w) const { return intre(0, seturi, w); }
};

Infasurare plus(Infasurare a, const Infasurare& b) {
    for (int s = 0; s < MAX_SETURI; ++s)
        a[s] += b[s];
    return a;
}

// One group of rings that meet: the faces its edges bound, each with the
// winding of each set's rings round it, and the rings of the faces whose
// cover differs from that just outside the group, `afara` added to their
// windings.
class Noduri {
public:
    virtual ~Noduri() = default;
    virtual size_t numar_fete() const = 0;
    virtual bool are(size_t f) const = 0;
    virtual const std::vector<Infasurare>& infasurari() const = 0;
    // The windings of the group's own rings round a point off its edges.
    virtual Infasurare la(Punct2 q) const = 0;
    virtual std::vector<Puncte> margine(const Infasurare& afara) const = 0;
};

// Noded by GEOS.
class Grup : public Noduri {
public:
    Grup(const std::vector<const Puncte*>& inele, const std::vector<uint8_t>& set,
         const Reguli& reguli)
        : reguli_(reguli) {
        std::vector<geos::Geometrie> linii;
        size_t laturi = 0;
        for (size_t i = 0; i < inele.size(); ++i) {
            const Puncte& r = *inele[i];
            std::vector<Punct2> l(r.begin(), r.end());
            l.push_back(r.front());
            linii.push_back(geos::linie(l));
            straturi_[set[i]].push_back(r);
            laturi += r.size();
        }
        const geos::Geometrie nodate = geos::uniune_unara(geos::multilinie(std::move(linii)).get());
        fete_ = geos::poligonizeaza(nodate.get());
        f_ = std::make_unique<Fete>(fete_.get());
        intregi_ = MAX_TESTE_INTREGI / std::max<size_t>(laturi, 1);
        w_.assign(f_->numar, Infasurare{});
        for (int s = 0; s < reguli.seturi; ++s) {
            if (straturi_[s].empty()) continue;
            Grila grila(straturi_[s]);
            for (size_t i = 0; i < f_->bucati.size(); ++i) {
                const Cheie& c = f_->chei[i];
                f_->bucati[i].urcare = grila.urcare({c[0], c[1]}, {c[2], c[3]});
                f_->bucati[i].fragila =
                    std::hypot(c[2] - c[0], c[3] - c[1]) <= 100 * grila.toleranta();
            }
            const std::vector<long> w = f_->infasurari(
                fete_.get(), [&](Punct2 q) { return infasurare(straturi_[s], q); }, intregi_);
            for (size_t i = 0; i < f_->numar; ++i)
                w_[i][s] = w[i];
        }
    }

    Infasurare la(Punct2 q) const override {
        Infasurare w{};
        for (int s = 0; s < reguli_.seturi; ++s)
            if (!straturi_[s].empty()) w[s] = infasurare(straturi_[s], q);
        return w;
    }

    const std::vector<Infasurare>& infasurari() const override { return w_; }
    size_t numar_fete() const override { return f_->numar; }
    bool are(size_t f) const override { return !f_->ale[f].empty(); }

    std::vector<Puncte> margine(const Infasurare& afara) const override {
        const bool in_afara = reguli_.regiune(afara);
        const auto schimba = [&](const Infasurare& w) {
            return reguli_.regiune(plus(afara, w)) != in_afara;
        };
        std::vector<geos::Geometrie> linii;
        std::unordered_map<Cheie, long, DispersieCheie> urcari; // 1: changed to its left
        for (size_t i = 0; i < f_->bucati.size(); ++i) {
            const Bucata& b = f_->bucati[i];
            const bool a = schimba(w_[b.fata[0]]);
            const bool c = b.n == 2 && schimba(w_[b.fata[1]]);
            if (a == c) continue;
            const Cheie& k = f_->chei[i];
            urcari.emplace(k, a == b.stanga[0] ? 1 : -1);
            linii.push_back(geos::linie(std::vector<Punct2>{{k[0], k[1]}, {k[2], k[3]}}));
        }
        std::vector<Puncte> r;
        if (linii.empty()) return r;
        // Most often the pieces are an edge already: traced as they run.
        {
            std::vector<std::pair<Punct2, Punct2>> laturi;
            laturi.reserve(urcari.size());
            for (const auto& [k, u] : urcari)
                laturi.push_back(u > 0 ? std::pair{Punct2{k[0], k[1]}, Punct2{k[2], k[3]}}
                                       : std::pair{Punct2{k[2], k[3]}, Punct2{k[0], k[1]}});
            r = inele_pe_margine(laturi);
            if (!r.empty()) return r;
        }
        const geos::Geometrie fete2 = geos::poligonizeaza(geos::multilinie(std::move(linii)).get());
        Fete f2(fete2.get());
        for (size_t i = 0; i < f2.bucati.size(); ++i) {
            const auto it = urcari.find(f2.chei[i]);
            f2.bucati[i].urcare = it == urcari.end() ? 1 : it->second;
        }
        const geos::Geometrie g = impare(
            f2, fete2.get(),
            f2.infasurari(
                fete2.get(), [&](Punct2 q) -> long { return schimba(la(q)) ? 1 : 0; }, intregi_));
        const auto adauga = [&](const GEOSGeometry* inel) {
            std::vector<Punct2> p = geos::puncte(inel);
            if (p.size() > 1) p.pop_back(); // GEOS repeats the first
            if (p.size() >= 3) r.emplace_back(p.begin(), p.end());
        };
        for (int i = 0; i < geos::numar_membri(g.get()); ++i) {
            const GEOSGeometry* p = geos::membru(g.get(), i);
            if (geos::tip(p) != GEOS_POLYGON || geos::e_gol(p)) continue;
            adauga(geos::exterior(p));
            for (int j = 0; j < geos::numar_gauri(p); ++j)
                adauga(geos::gaura(p, j));
        }
        return r;
    }

private:
    const Reguli& reguli_;
    geos::Geometrie fete_;
    std::unique_ptr<Fete> f_;
    std::array<std::vector<Puncte>, MAX_SETURI> straturi_;
    std::vector<Infasurare> w_;
    size_t intregi_ = 0;
};

// The same group cut at every point the sweep found its edges meeting, as
// pieces between nodes: the faces the pieces bound, each traced with the
// face on its left and the first piece clockwise at each node, and each
// set's winding round every face, from the outside face (winding 0) across
// piece after piece by what the edges on it add. No tolerance decides: the
// pieces are the edges cut where they meet. False when the windings found
// across two pieces disagree (a crossing rounded so that pieces cross
// again): then GEOS nodes the group.
class Taiate : public Noduri {
public:
    // The ring's place and the edge's two ends.
    using CheieLatura = std::array<double, 5>;
    struct DispersieLatura {
        size_t operator()(const CheieLatura& k) const {
            uint64_t h = 0x9E3779B97F4A7C15ull;
            for (const double v : k)
                h ^= std::bit_cast<uint64_t>(v + 0.0) + 0x9E3779B97F4A7C15ull + (h << 6) + (h >> 2);
            return static_cast<size_t>(h);
        }
    };
    using Taieturi = std::unordered_map<CheieLatura, std::vector<Punct2>, DispersieLatura>;
    static CheieLatura cheie(uint32_t inel, Punct2 a, Punct2 b) {
        return {static_cast<double>(inel), a.x + 0.0, a.y + 0.0, b.x + 0.0, b.y + 0.0};
    }

    // `loc[r]`: the place of ring r among those the sweep took.
    Taiate(const std::vector<const Puncte*>& inele, const std::vector<uint8_t>& set,
           const Taieturi& taieturi, const std::vector<uint32_t>& loc, const Reguli& reguli)
        : reguli_(reguli), seturi_(reguli.seturi) {
        // A few units in the last place of the largest coordinate.
        double mare = std::numeric_limits<double>::min();
        for (const Puncte* r : inele)
            for (const Punct2& q : *r)
                mare = std::max({mare, std::fabs(q.x), std::fabs(q.y)});
        lipire_ = std::ldexp(mare, -48);
        for (size_t r = 0; r < inele.size(); ++r) {
            const Puncte& p = *inele[r];
            straturi_[set[r]].push_back(&p);
            for (size_t i = 0; i < p.size(); ++i) {
                const Punct2 a = p[i], b = p[(i + 1) % p.size()];
                if (a == b) continue;
                std::vector<Punct2> t;
                if (const auto it = taieturi.find(cheie(loc[r], a, b)); it != taieturi.end())
                    t = it->second;
                Infasurare u{};
                u[set[r]] = 1;
                taie(a, b, std::move(t), u);
            }
        }
        bun_ = nodeaza();
        if (bun_) fete();
    }

    bool bun() const { return bun_; }
    size_t numar_fete() const override { return w_.size(); }
    bool are(size_t) const override { return true; }
    const std::vector<Infasurare>& infasurari() const override { return w_; }

    Infasurare la(Punct2 q) const override {
        Infasurare w{};
        for (int s = 0; s < seturi_; ++s)
            for (const Puncte* r : straturi_[s])
                w[s] += infasurare(*r, q);
        return w;
    }

    std::vector<Puncte> margine(const Infasurare& afara) const override {
        const Reguli& reguli = reguli_;
        const bool in_afara = reguli.regiune(afara);
        std::vector<uint8_t> schimba(w_.size());
        for (size_t f = 0; f < w_.size(); ++f)
            schimba[f] = reguli.regiune(plus(afara, w_[f])) != in_afara;
        std::vector<std::pair<Punct2, Punct2>> laturi;
        for (size_t i = 0; i < laturi_.size(); ++i) {
            const bool st = schimba[fata_[2 * i]], dr = schimba[fata_[2 * i + 1]];
            if (st == dr) continue;
            const Punct2 a = varfuri_[laturi_[i].a], b = varfuri_[laturi_[i].b];
            laturi.push_back(st ? std::pair{a, b} : std::pair{b, a});
        }
        return inele_pe_margine(laturi);
    }

private:
    struct Latura {
        uint32_t a, b; // a before b by x, then y
        Infasurare urcare{};
    };

    // The node at p: one already within `lipire_` of it, or a new one.
    // Crossings rounded apart by a unit in the last place or two are one
    // node, so that cutting again ends.
    uint32_t varf(Punct2 p) {
        const auto celula = [&](double v) { return static_cast<int64_t>(std::floor(v / lipire_)); };
        const int64_t cx = celula(p.x), cy = celula(p.y);
        for (int64_t i = cx - 1; i <= cx + 1; ++i)
            for (int64_t j = cy - 1; j <= cy + 1; ++j) {
                const auto [b, e] = celule_.equal_range({i, j});
                for (auto it = b; it != e; ++it) {
                    const Punct2 q = varfuri_[it->second];
                    if (std::fabs(q.x - p.x) <= lipire_ && std::fabs(q.y - p.y) <= lipire_)
                        return it->second;
                }
            }
        const auto v = static_cast<uint32_t>(varfuri_.size());
        varfuri_.push_back(p);
        celule_.emplace(std::pair{cx, cy}, v);
        return v;
    }

    // The edge from a to b, adding `u`, in pieces between the points `t`
    // cuts it at.
    void taie(Punct2 a, Punct2 b, std::vector<Punct2> t, const Infasurare& u) {
        const double dx = b.x - a.x, dy = b.y - a.y;
        std::sort(t.begin(), t.end(), [&](Punct2 p, Punct2 q) {
            return (p.x - a.x) * dx + (p.y - a.y) * dy < (q.x - a.x) * dx + (q.y - a.y) * dy;
        });
        Punct2 de = a;
        for (const Punct2& q : t) {
            bucata(de, q, u);
            de = q;
        }
        bucata(de, b, u);
    }
    // `u`: what the piece adds going from a to b.
    void bucata(Punct2 a, Punct2 b, const Infasurare& u) {
        uint32_t x = varf(a), y = varf(b);
        if (x == y) return;
        long sens = 1;
        if (!inainte(varfuri_[x], varfuri_[y])) {
            std::swap(x, y);
            sens = -1;
        }
        const auto [it, nou] = dupa_capete_.try_emplace((static_cast<uint64_t>(x) << 32) | y,
                                                        static_cast<uint32_t>(laturi_.size()));
        if (nou) laturi_.push_back({x, y});
        // The winding left of the piece going up, less right of it.
        for (int s = 0; s < MAX_SETURI; ++s)
            laturi_[it->second].urcare[s] += sens * u[s];
    }

    // A crossing rounded to doubles moves its pieces off their edges' lines
    // by as much: a piece may then pass a node or cross another piece. The
    // pieces are cut again where the sweep finds them meeting inside, until
    // none does; false past a few rounds.
    bool nodeaza() {
        class Taieri : public geometrie::Ascultator {
        public:
            void la_eveniment(const geometrie::Vedere& v) override {
                if (v.la_varf() && v.prin().size() <= 2) return;
                const Punct2 q = v.punct();
                for (const uint32_t e : v.prin())
                    if (!(v.de_la(e) == q) && !(v.pana_la(e) == q))
                        t.emplace_back(static_cast<uint32_t>(v.inel(e)), q);
            }
            std::vector<std::pair<uint32_t, Punct2>> t;
        };
        for (int runda = 0; runda < 8; ++runda) {
            std::vector<Puncte> doua(laturi_.size());
            std::vector<const Puncte*> p(laturi_.size());
            for (size_t i = 0; i < laturi_.size(); ++i) {
                doua[i] = {varfuri_[laturi_[i].a], varfuri_[laturi_[i].b]};
                p[i] = &doua[i];
            }
            Taieri c;
            geometrie::intalniri(p, SIZE_MAX, c);
            if (c.t.empty()) return true;
            std::vector<std::vector<Punct2>> t(laturi_.size());
            for (const auto& [i, q] : c.t)
                t[i].push_back(q);
            std::vector<Latura> vechi = std::move(laturi_);
            laturi_.clear();
            dupa_capete_.clear();
            for (size_t i = 0; i < vechi.size(); ++i)
                taie(varfuri_[vechi[i].a], varfuri_[vechi[i].b], std::move(t[i]), vechi[i].urcare);
        }
        return false;
    }

    // Half piece 2i runs up piece i, 2i + 1 down it.
    uint32_t de_la(uint32_t h) const { return h & 1 ? laturi_[h / 2].b : laturi_[h / 2].a; }
    uint32_t pana_la(uint32_t h) const { return h & 1 ? laturi_[h / 2].a : laturi_[h / 2].b; }

    void fete() {
        const size_t n = varfuri_.size(), m = 2 * laturi_.size();
        if (m == 0) return;
        std::vector<std::vector<uint32_t>> ies(n);
        for (uint32_t h = 0; h < m; ++h)
            ies[de_la(h)].push_back(h);
        // Counter-clockwise from the direction (1, 0).
        const auto sus = [&](uint32_t h) {
            const Punct2 a = varfuri_[de_la(h)], b = varfuri_[pana_la(h)];
            return b.y > a.y || (b.y == a.y && b.x > a.x);
        };
        std::vector<uint32_t> pozitie(m);
        for (std::vector<uint32_t>& v : ies) {
            std::sort(v.begin(), v.end(), [&](uint32_t g, uint32_t h) {
                const bool sg = sus(g), sh = sus(h);
                if (sg != sh) return sg;
                const Punct2 o = varfuri_[de_la(g)];
                return geometrie::orientare(o, varfuri_[pana_la(g)], varfuri_[pana_la(h)]) > 0;
            });
            for (uint32_t k = 0; k < v.size(); ++k)
                pozitie[v[k]] = k;
        }
        // The face left of each half piece: at each node, on along the
        // first piece clockwise from the way back.
        fata_.assign(m, UINT32_MAX);
        std::vector<std::vector<uint32_t>> ale;
        for (uint32_t s = 0; s < m; ++s) {
            if (fata_[s] != UINT32_MAX) continue;
            const auto f = static_cast<uint32_t>(ale.size());
            ale.emplace_back();
            for (uint32_t h = s; fata_[h] == UINT32_MAX;) {
                fata_[h] = f;
                ale.back().push_back(h);
                const std::vector<uint32_t>& o = ies[pana_la(h)];
                const uint32_t k = pozitie[h ^ 1];
                h = o[k == 0 ? o.size() - 1 : k - 1];
            }
        }
        // The outside face: left of the last piece turning up from the
        // lowest leftmost node, where the way left lies.
        uint32_t v0 = 0;
        for (uint32_t v = 1; v < n; ++v)
            if (inainte(varfuri_[v], varfuri_[v0])) v0 = v;
        const std::vector<uint32_t>& o = ies[v0];
        uint32_t h0 = o.back();
        for (const uint32_t h : o)
            if (sus(h)) h0 = h;
        w_.assign(ale.size(), Infasurare{});
        std::vector<uint8_t> vazut(ale.size(), 0);
        std::vector<uint32_t> coada{fata_[h0]};
        vazut[fata_[h0]] = 1;
        for (size_t k = 0; k < coada.size(); ++k) {
            const uint32_t f = coada[k];
            for (const uint32_t h : ale[f]) {
                const uint32_t g = fata_[h ^ 1];
                Infasurare w = w_[f];
                const Infasurare& u = laturi_[h / 2].urcare;
                for (int s = 0; s < seturi_; ++s)
                    w[s] -= h & 1 ? -u[s] : u[s];
                if (!vazut[g]) {
                    vazut[g] = 1;
                    w_[g] = w;
                    coada.push_back(g);
                } else if (w_[g] != w)
                    bun_ = false;
            }
        }
        // Every face is reached from the outside one, which winds round
        // nothing.
        if (coada.size() != ale.size()) bun_ = false;
        for (int s = 0; s < seturi_; ++s)
            if (w_[fata_[h0]][s] != 0) bun_ = false;
    }

    static bool inainte(Punct2 a, Punct2 b) { return a.x < b.x || (a.x == b.x && a.y < b.y); }

    const Reguli& reguli_;
    int seturi_;
    std::array<std::vector<const Puncte*>, MAX_SETURI> straturi_;
    struct DispersieCelula {
        size_t operator()(std::pair<int64_t, int64_t> c) const {
            return std::hash<uint64_t>()(static_cast<uint64_t>(c.first) * 0x9E3779B97F4A7C15ull ^
                                         static_cast<uint64_t>(c.second));
        }
    };
    std::unordered_multimap<std::pair<int64_t, int64_t>, uint32_t, DispersieCelula> celule_;
    double lipire_ = 0;
    std::vector<Punct2> varfuri_;
    std::unordered_map<uint64_t, uint32_t> dupa_capete_;
    std::vector<Latura> laturi_;
    std::vector<uint32_t> fata_;
    std::vector<Infasurare> w_;
    bool bun_ = true;
};

const Puncte GOL;

RegiuneInele construieste(const std::vector<const Puncte*>& intrare,
                          const std::vector<uint8_t>& set, const Reguli& reguli, size_t limita,
                          bool doar_geos) {
    const size_t n = intrare.size();
    RegiuneInele r;
    // Rings of no inside cover nothing, by either rule, and meet as nothing.
    std::vector<const Puncte*> inele(n, &GOL);
    for (size_t i = 0; i < n; ++i)
        if (_are_interior(*intrare[i])) inele[i] = intrare[i];
    Baleiaj b = _baleiaj(inele, 0.0, nullptr, limita, true);
    r.intalniri = b.intalniri;
    if (!b.complet) {
        r.complet = false;
        return r;
    }
    Taiate::Taieturi taieturi;
    for (const Baleiaj::Taietura& t : b.taieturi)
        taieturi[Taiate::cheie(t.inel, t.a, t.b)].push_back(t.p);
    b.taieturi = {};
    // The groups, each by its lowest ring, taken in the order of their
    // lowest leftmost vertices (`prim`: the ring that has it): what holds a
    // group comes before it.
    std::vector<std::vector<size_t>> membri(n);
    std::vector<size_t> prim(n, SIZE_MAX), grupuri;
    for (const size_t i : b.ordine) {
        const size_t g = b.grup[i];
        if (prim[g] == SIZE_MAX) {
            prim[g] = i;
            grupuri.push_back(g);
        }
        membri[g].push_back(i);
    }
    const auto incrucisat = [&](size_t g) { return b.atins[membri[g].front()] != 0; };
    // Each group's noded faces, made once it is met.
    std::vector<std::unique_ptr<Noduri>> noduri(n);
    const auto grup = [&](size_t g) -> const Noduri& {
        if (!noduri[g]) {
            std::vector<const Puncte*> p;
            std::vector<uint8_t> s;
            std::vector<uint32_t> loc;
            for (const size_t i : membri[g]) {
                p.push_back(inele[i]);
                s.push_back(set[i]);
                loc.push_back(static_cast<uint32_t>(i));
                r.noduri += static_cast<int64_t>(inele[i]->size());
            }
            auto t = doar_geos ? nullptr : std::make_unique<Taiate>(p, s, taieturi, loc, reguli);
            if (t && t->bun())
                noduri[g] = std::move(t);
            else {
                r.prin_geos += !doar_geos;
                noduri[g] = std::make_unique<Grup>(p, s, reguli);
            }
        }
        return *noduri[g];
    };
    // The winding just outside each group, and just inside each ring that
    // meets nothing (a group of its own).
    std::vector<Infasurare> afara(n, Infasurare{}), inauntru(n, Infasurare{});
    const auto verifica = [&](const Infasurare& w) {
        const bool c = reguli.regiune(w);
        if (reguli.seturi == 1 && reguli.nenul[0]) r.la_fel = r.la_fel && c == ((w[0] & 1) != 0);
        r.ca_setul[0] = r.ca_setul[0] && c == reguli.intre(0, reguli.prag, w);
        r.ca_setul[1] = r.ca_setul[1] && c == reguli.intre(reguli.prag, reguli.seturi, w);
    };
    for (const size_t g : grupuri) {
        // No edge of the group passes over its lowest leftmost vertex: the
        // first edge above it is of another group's ring.
        const size_t p = prim[g], t = b.deasupra[p];
        if (t != SIZE_MAX) {
            const size_t gt = b.grup[t];
            if (!incrucisat(gt))
                afara[g] = b.inauntru[p] ? inauntru[gt] : afara[gt];
            else {
                Punct2 q = (*inele[p])[0];
                for (const Punct2& v : *inele[p])
                    if (v.x < q.x || (v.x == q.x && v.y < q.y)) q = v;
                afara[g] = plus(afara[gt], grup(gt).la(q));
            }
        }
        if (!incrucisat(g)) {
            inauntru[g] = afara[g];
            inauntru[g][set[g]] += b.antiorar[g] ? 1 : -1;
            verifica(inauntru[g]);
            if (reguli.regiune(inauntru[g]) != reguli.regiune(afara[g])) r.margini.push_back(g);
            continue;
        }
        r.intre_parti = r.intre_parti || membri[g].size() > 1;
        const Noduri& x = grup(g);
        for (size_t f = 0; f < x.numar_fete(); ++f)
            if (x.are(f)) verifica(plus(afara[g], x.infasurari()[f]));
        for (Puncte& v : x.margine(afara[g]))
            r.piese.push_back(std::move(v));
    }
    std::sort(r.margini.begin(), r.margini.end());
    return r;
}

} // namespace

bool _are_interior(const Puncte& r) {
    if (r.size() < 3) return false;
    for (const Punct2& p : r)
        if (!std::isfinite(p.x) || !std::isfinite(p.y)) return false;
    // The line through the point farthest from the first and the point
    // farthest from that: a ring whose points all lie within dxf_io::TOL of
    // it (one drawn along a line, rounded off it by its matrix) is none.
    const auto departe = [&](Punct2 a) {
        Punct2 b = a;
        double d = -1;
        for (const Punct2& p : r)
            if (const double e = (p.x - a.x) * (p.x - a.x) + (p.y - a.y) * (p.y - a.y); e > d) {
                d = e;
                b = p;
            }
        return b;
    };
    const Punct2 a = departe(r[0]), b = departe(a);
    const double l2 = (b.x - a.x) * (b.x - a.x) + (b.y - a.y) * (b.y - a.y);
    if (!(l2 > 0)) return false;
    const double prag = dxf_io::TOL * dxf_io::TOL * l2;
    for (const Punct2& p : r) {
        const double c = (p.x - a.x) * (b.y - a.y) - (p.y - a.y) * (b.x - a.x);
        if (c * c > prag) return true;
    }
    return false;
}

RegiuneInele regiune_inele(const std::vector<Puncte>& inele, size_t limita, bool nenul,
                           bool doar_geos) {
    std::vector<const Puncte*> p;
    for (const Puncte& r : inele)
        p.push_back(&r);
    Reguli reguli;
    reguli.nenul[0] = nenul;
    return construieste(p, std::vector<uint8_t>(p.size(), 0), reguli, limita, doar_geos);
}

RegiuneInele intersectie_inele(const std::vector<const Puncte*>& inele,
                               const std::vector<uint8_t>& set, const std::vector<bool>& nenul,
                               int prag, size_t limita) {
    Reguli reguli;
    reguli.seturi = static_cast<int>(nenul.size());
    reguli.prag = prag;
    for (size_t s = 0; s < nenul.size(); ++s)
        reguli.nenul[s] = nenul[s];
    return construieste(inele, set, reguli, limita, false);
}

} // namespace import_vector
