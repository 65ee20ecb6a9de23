// The sweep behind the holder search: the rings' vertices from left to
// right, the edges under the sweep line in their order from bottom to top,
// through the meeting count's sweep, which keeps that order true where edges
// cross, touch or run along each other and says which rings meet. At each
// ring's lowest leftmost vertex it reads the first edge above and the edges
// near it along the sweep line; with a second sweep, bottom to top, and the
// vertices' neighbours in their order, it finds every ring whose lowest
// leftmost vertex lies within 2·tol of another ring's outline.

#include "geometrie/intalniri.h"
#include "schimb/import_vector_inele.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <limits>
#include <span>

namespace import_vector {

namespace {

using geometrie::Puncte;
using geometrie::Vedere;

constexpr size_t NIMIC = SIZE_MAX;
const Puncte GOL;

bool inainte(Punct2 a, Punct2 b) {
    return a.x < b.x || (a.x == b.x && a.y < b.y);
}

// Meetings past this many, on top of one a vertex, end the sweep: where
// edges cross that often, its work would grow with their square.
constexpr size_t INTALNIRI_PESTE_VARFURI = 4096;

// The vertices in the sweep's order, each ring's first marked, and the
// upright edges by x, then from the bottom.
struct Varf {
    Punct2 p;
    uint32_t inel;
    bool primul;
};
struct Vertical {
    double x, y0, y1;
    uint32_t inel;
};

// What the sweeps read at each ring's lowest leftmost vertex.
class LaPrimul : public geometrie::Ascultator {
public:
    // `prim`: per ring its lowest leftmost point, in the sweep's frame (NaN:
    // the ring is not in the sweep). `toate`: the first sweep, which also
    // finds the edge above and which rings meet.
    LaPrimul(const std::vector<Punct2>& prim, double prag, bool toate, Baleiaj& b, int64_t* pasi)
        : prim_(prim), prag_(prag), toate_(toate), b_(b), pasi_(pasi), vazut_(prim.size(), 0),
          antiorar_(prim.size(), 0) {}

    void la_eveniment(const Vedere& v) override {
        // A vertex its own two edges alone pass through cuts nothing.
        if (taieturi && (!v.la_varf() || v.prin().size() > 2)) {
            const Punct2 q = v.punct();
            for (const uint32_t e : v.prin()) {
                const Punct2 a = v.de_la(e), c = v.pana_la(e);
                if (!(a == q) && !(c == q))
                    taieturi->push_back({static_cast<uint32_t>(v.inel(e)), a, c, q});
            }
        }
        if (toate_ && v.intalniri()) {
            // Every edge through the point meets every other there.
            const std::span<const uint32_t> prin = v.prin();
            for (const uint32_t e : prin) {
                b_.atins[v.inel(e)] = 1;
                uneste(v.inel(prin.front()), v.inel(e));
            }
        }
        if (!v.la_varf()) return;
        const Punct2 q = v.punct();
        for (const uint32_t u : v.varfuri()) {
            const size_t inel = v.inel(u);
            const bool e_primul = !vazut_[inel] && prim_[inel] == q;
            if (toate_ && prag_ > 0) {
                varfuri.push_back({q, static_cast<uint32_t>(inel), e_primul});
                for (const uint32_t e : {v.inainte(u), u}) {
                    const Punct2 a = v.de_la(e), c = v.pana_la(e);
                    if (a.x == c.x && std::min(a.y, c.y) == q.y)
                        drepte.push_back(
                            {q.x, q.y, std::max(a.y, c.y), static_cast<uint32_t>(inel)});
                }
            }
            if (!e_primul) continue;
            vazut_[inel] = 1;
            if (prag_ > 0 && (aproape(v, v.deasupra(), true, q, inel) ||
                              aproape(v, v.dedesubt(), false, q, inel)))
                b_.aproape[inel] = 1;
            if (toate_) primul(v, u, q, inel);
        }
    }

    // Filled by the first sweep.
    std::vector<Varf> varfuri;
    std::vector<Vertical> drepte;
    std::vector<Baleiaj::Taietura>* taieturi = nullptr;

    size_t radacina(size_t i) {
        while (b_.grup[i] != i)
            i = b_.grup[i] = b_.grup[b_.grup[i]];
        return i;
    }

private:
    void uneste(size_t a, size_t c) {
        a = radacina(a);
        c = radacina(c);
        if (a != c) b_.grup[std::max(a, c)] = std::min(a, c);
    }

    void numara(int64_t k = 1) const {
        if (pasi_) *pasi_ += k;
    }

    // How far q is from an edge along the sweep line.
    static double distanta(const Vedere& v, uint32_t e, Punct2 q) {
        const Punct2 a = v.de_la(e), b = v.pana_la(e);
        if (a.x == b.x) return 0;
        return std::fabs(a.y + (q.x - a.x) * (b.y - a.y) / (b.x - a.x) - q.y);
    }

    // A ring's first vertex q is near another ring when an edge of one lies
    // within the threshold along the line, past any edges of q's own ring
    // (the other sweep has them).
    bool aproape(const Vedere& v, uint32_t e, bool sus, Punct2 q, size_t inel) const {
        for (int k = 0; k < 8; ++k, e = sus ? v.peste(e) : v.sub(e)) {
            if (e == Vedere::NICIUNA) return false;
            numara();
            if (distanta(v, e, q) > prag_) return false;
            if (v.inel(e) != inel) return true;
        }
        return true; // a crowd of its own edges: counted near, to be sure
    }

    // A ring's first vertex u at q: which ring the first edge above it is
    // of, and whether q is inside that ring.
    void primul(const Vedere& v, uint32_t u, Punct2 q, size_t inel) {
        b_.ordine.push_back(inel);
        antiorar_[inel] = geometrie::orientare(v.de_la(v.inainte(u)), q, v.pana_la(u)) > 0;
        b_.antiorar[inel] = antiorar_[inel];
        const uint32_t f = v.deasupra();
        if (f == Vedere::NICIUNA) return;
        const size_t t = v.inel(f);
        b_.deasupra[inel] = t;
        // Inside t when t's inside lies below f: f runs leftward round a
        // counter-clockwise ring, rightward round the other.
        b_.inauntru[inel] = antiorar_[t] == inainte(v.pana_la(f), v.de_la(f));
    }

    const std::vector<Punct2>& prim_;
    double prag_;
    bool toate_;
    Baleiaj& b_;
    int64_t* pasi_;
    std::vector<uint8_t> vazut_;
    std::vector<uint8_t> antiorar_;
};

// Each ring's first vertex near a vertex of another ring, found among the
// vertices sorted by x then y: those of its x by y, then those of x near it;
// and, when every steep edge is upright, near such an edge of another ring.
void vecini_varfuri(const std::vector<Varf>& ev, const std::vector<Vertical>& sus, double prag,
                    Baleiaj& b, int64_t* pasi) {
    const auto numara = [pasi](int64_t k = 1) {
        if (pasi) *pasi += k;
    };
    std::vector<size_t> rand_sus;
    for (size_t k = 0; k < sus.size(); ++k)
        if (k == 0 || sus[k].x != sus[k - 1].x) rand_sus.push_back(k);
    rand_sus.push_back(sus.size());
    const size_t n = ev.size();
    const auto log_n = static_cast<int64_t>(std::bit_width(n));
    const auto dupa = [&](auto inceput, auto capat, auto&& mai_mic) {
        numara(log_n);
        return std::partition_point(inceput, capat, mai_mic);
    };
    size_t sv = 0, lo = 0, hi = 0;
    for (size_t i = 0; i < n; ++i) {
        if (!ev[i].primul) continue;
        const Punct2 q = ev[i].p;
        const uint32_t inel = ev[i].inel;
        // Too many to look at one by one: near, to be sure.
        int loc = 64;
        bool lang = false;
        // The runs of one x near q's, each by y from q's y less the
        // threshold; their ends only move on, as q does.
        for (; ev[lo].p.x < q.x - prag; ++lo)
            numara();
        for (hi = std::max(hi, i); hi < n && ev[hi].p.x <= q.x + prag; ++hi)
            numara();
        auto j = ev.begin() + static_cast<std::ptrdiff_t>(lo);
        const auto capat = ev.begin() + static_cast<std::ptrdiff_t>(hi);
        for (int runde = 0; j != capat && !lang; ++runde) {
            const double x = j->p.x;
            const auto sfarsit = dupa(j, capat, [&](const Varf& e) { return e.p.x == x; });
            if (runde == 16) {
                lang = true;
                break;
            }
            for (j = dupa(j, sfarsit, [&](const Varf& e) { return e.p.y < q.y - prag; });
                 j != sfarsit && j->p.y <= q.y + prag && !lang; ++j)
                lang = j->inel != inel || --loc <= 0;
            j = sfarsit;
        }
        numara(64 - loc);
        // In each run of upright edges near q's x the intervals of rings
        // that do not meet follow each other from the bottom.
        while (sv + 1 < rand_sus.size() && sus[rand_sus[sv]].x < q.x - prag) {
            ++sv;
            numara();
        }
        for (size_t l = sv; l + 1 < rand_sus.size() && !lang; ++l) {
            if (sus[rand_sus[l]].x > q.x + prag) break;
            if (l - sv == 16) {
                lang = true;
                break;
            }
            const auto inceput = sus.begin() + static_cast<std::ptrdiff_t>(rand_sus[l]);
            auto t = std::upper_bound(
                inceput, sus.begin() + static_cast<std::ptrdiff_t>(rand_sus[l + 1]), q.y + prag,
                [](double y, const Vertical& f) { return y < f.y0; });
            numara(std::bit_width(rand_sus[l + 1] - rand_sus[l]));
            for (int c = 0; c < 8 && t != inceput && !lang; ++c) {
                --t;
                numara();
                if (t->y1 < q.y - prag) break;
                lang = t->inel != inel || c == 7;
            }
        }
        if (lang) b.aproape[inel] = 1;
    }
}

} // namespace

Baleiaj _baleiaj(const std::vector<const Puncte*>& inele, double tol, int64_t* pasi, size_t limita_,
                 bool taieturi) {
    Baleiaj b;
    const size_t n = inele.size();
    constexpr double NAN_ = std::numeric_limits<double>::quiet_NaN();
    b.aproape.assign(n, 0);
    b.atins.assign(n, 0);
    b.deasupra.assign(n, NIMIC);
    b.inauntru.assign(n, 0);
    b.antiorar.assign(n, 0);
    b.grup.resize(n);
    for (size_t i = 0; i < n; ++i)
        b.grup[i] = i;
    b.ordine.reserve(n);
    // Each ring's lowest leftmost point; the rings the sweep takes.
    std::vector<Punct2> prim(n, {NAN_, NAN_});
    std::vector<const Puncte*> luate;
    std::vector<size_t> loc;
    size_t varfuri = 0;
    for (size_t i = 0; i < n; ++i) {
        const Puncte& pl = *inele[i];
        bool finit = !pl.empty();
        Punct2 m{};
        for (const Punct2& q : pl) {
            finit = finit && std::isfinite(q.x) && std::isfinite(q.y);
            if (&q == pl.data() || inainte(q, m)) m = q;
        }
        // A ring without an inside (under three vertices, or all on one
        // line) whose box has no area holds only rings whose boxes have
        // none, which are such rings too: it stays out, and the boxes take
        // it, as they take a ring with a coordinate that is no number.
        bool drept = true;
        double x0 = m.x, x1 = m.x, y0 = m.y, y1 = m.y;
        const Punct2* alt = nullptr; // a point other than the first
        for (size_t k = 0; finit && k < pl.size(); ++k) {
            x0 = std::min(x0, pl[k].x), x1 = std::max(x1, pl[k].x);
            y0 = std::min(y0, pl[k].y), y1 = std::max(y1, pl[k].y);
            if (!alt && !(pl[k] == pl[0])) alt = &pl[k];
            drept = drept && (!alt || geometrie::orientare(pl[0], *alt, pl[k]) == 0);
        }
        if (!finit || (drept && !(x1 > x0 && y1 > y0))) {
            b.aproape[i] = 1;
            luate.push_back(&GOL);
            continue;
        }
        prim[i] = m;
        luate.push_back(&pl);
        varfuri += pl.size();
    }
    const double prag = 2 * tol;
    bool verticale = true;
    for (size_t i = 0; i < n && verticale && prag > 0; ++i) {
        if (std::isnan(prim[i].x)) continue;
        const Puncte& pl = *inele[i];
        for (size_t k = 0; k < pl.size() && verticale; ++k) {
            const Punct2 a = pl[k], c = pl[(k + 1) % pl.size()];
            verticale = a.x == c.x || std::fabs(c.y - a.y) <= std::fabs(c.x - a.x);
        }
    }
    const size_t limita = limita_ ? limita_ : varfuri + INTALNIRI_PESTE_VARFURI;
    LaPrimul prima(prim, prag, true, b, pasi);
    if (taieturi) prima.taieturi = &b.taieturi;
    const geometrie::Intalniri r = geometrie::intalniri(luate, limita, prima);
    if (pasi) *pasi += static_cast<int64_t>(r.pasi);
    b.intalniri = r.total();
    if (r.depasit) return b;
    b.separat = r.total() == 0;
    for (size_t i = 0; i < n; ++i)
        b.grup[i] = prima.radacina(i);
    if (!(prag > 0)) {
        b.complet = true;
        return b;
    }
    if (!verticale) prima.drepte.clear();
    vecini_varfuri(prima.varfuri, prima.drepte, prag, b, pasi);
    if (!verticale) {
        // Steep edges are flat in the turned frame, where their distance
        // along the sweep line is the horizontal one.
        std::vector<Puncte> intoarse(n);
        std::vector<const Puncte*> pi(n);
        std::vector<Punct2> prim_intors(n);
        for (size_t i = 0; i < n; ++i) {
            for (const Punct2& q : *luate[i])
                intoarse[i].push_back({q.y, q.x});
            pi[i] = &intoarse[i];
            prim_intors[i] = {prim[i].y, prim[i].x};
        }
        Baleiaj y;
        y.aproape.assign(n, 0);
        LaPrimul doua(prim_intors, prag, false, y, pasi);
        const geometrie::Intalniri ri = geometrie::intalniri(pi, limita, doua);
        if (pasi) *pasi += static_cast<int64_t>(ri.pasi);
        for (size_t i = 0; i < n; ++i)
            b.aproape[i] |= y.aproape[i];
    }
    b.complet = true;
    return b;
}

} // namespace import_vector
