// Which closed subpath of one path holds which. The holder of a ring is the
// latest ring before it, in the order of larger boxes first, that `_tine`
// takes as holding it. Searched through boxes alone that costs, for boxes
// that nest around outlines that do not (brackets in each other's notch,
// thin triangles across the page), one exact test per earlier box: so the
// sweep of import_vector_baleiaj.cpp decides first, from the edge straight
// above each ring, and the boxes decide only for rings near or meeting
// another ring, as far as a bound on their work lets them.

#include "schimb/import_vector_inele.h"

#include "schimb/dxf_io.h"
#include "schimb/import_vector.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <numeric>

namespace import_vector {

using geometrie::Varfuri;

namespace {

// The weights of the Bezier points a curve is sampled at.
struct Ponderi {
    std::array<std::array<double, 4>, geometrie::PUNCTE_BEZIER> w;
    Ponderi() {
        for (int k = 0; k < geometrie::PUNCTE_BEZIER; ++k) {
            const double t = static_cast<double>(k) / geometrie::PUNCTE_BEZIER, u = 1 - t;
            w[static_cast<size_t>(k)] = {u * u * u, 3 * u * u * t, 3 * u * t * t, t * t * t};
        }
    }
};

} // namespace

geometrie::Puncte _curbe_aplatizate(const Varfuri& v) {
    static const Ponderi P;
    geometrie::Puncte r;
    r.reserve(v.size() * 12);
    for (const geometrie::Segment& g : geometrie::segmente(v, true)) {
        const Punct3& a = v[static_cast<size_t>(g.i)];
        r.push_back({a.x, a.y});
        if (g.ctrl.empty()) continue;
        const Punct3& b = v[static_cast<size_t>(g.j)];
        const Punct2 p0{a.x, a.y}, p3{b.x, b.y};
        const auto [c1, c2] = geometrie::_controale(v, g.ctrl, p0, p3);
        for (size_t k = 1; k < P.w.size(); ++k) {
            const auto& w = P.w[k];
            r.push_back({w[0] * p0.x + w[1] * c1.x + w[2] * c2.x + w[3] * p3.x,
                         w[0] * p0.y + w[1] * c1.y + w[2] * c2.y + w[3] * p3.y});
        }
    }
    return r;
}

Inel _inel(const Varfuri* vf) {
    // Straight sides, the common case, need neither arcs nor the geometry's
    // cache: the vertices are the outline and their box is the box.
    const bool drept =
        std::all_of(vf->begin(), vf->end(), [](const Punct3& p) { return p.b == 0.0; });
    Inel r{vf, 0.0, 0.0, {}, {}};
    if (!drept) {
        const bool arce = std::any_of(vf->begin(), vf->end(), [](const Punct3& p) {
            return p.b != 0 && !geometrie::e_control(p.b);
        });
        if (arce)
            r.plat = geometrie::din_varfuri(*vf, true);
        else {
            r.plat = _curbe_aplatizate(*vf);
            r.plat.push_back(r.plat.front());
        }
    }
    r.arie = drept ? geometrie::arie(*vf) : geometrie::arie(r.plat);
    const Punct2 p0 = r.punct(0);
    r.cutie = {p0.x, p0.y, p0.x, p0.y};
    for (size_t i = 0; i < r.numar(); ++i) {
        const Punct2 a = r.punct(i);
        r.cutie = {std::min(r.cutie[0], a.x), std::min(r.cutie[1], a.y), std::max(r.cutie[2], a.x),
                   std::max(r.cutie[3], a.y)};
    }
    r.arie_cutie = drept ? (r.cutie[2] - r.cutie[0]) * (r.cutie[3] - r.cutie[1]) : _arie_cutie(*vf);
    return r;
}

namespace {

double la_segment(Punct2 p, Punct2 a, Punct2 b) {
    const double dx = b.x - a.x, dy = b.y - a.y, l2 = dx * dx + dy * dy;
    const double t =
        l2 > 0 ? std::clamp(((p.x - a.x) * dx + (p.y - a.y) * dy) / l2, 0.0, 1.0) : 0.0;
    return std::hypot(p.x - a.x - t * dx, p.y - a.y - t * dy);
}

} // namespace

bool _tine(const Inel& a, const Inel& b, int64_t* laturi) {
    constexpr double tol = dxf_io::TOL;
    if (b.cutie[0] < a.cutie[0] - tol || b.cutie[1] < a.cutie[1] - tol ||
        b.cutie[2] > a.cutie[2] + tol || b.cutie[3] > a.cutie[3] + tol)
        return false;
    const size_t n = a.numar();
    // From the edge the last point lay on: a ring that runs along a's
    // outline finds each point's edge in a step or two.
    size_t la = 0;
    for (size_t j = 0; j < b.numar(); ++j) {
        const Punct2 p = b.punct(j);
        bool pe_contur = false;
        size_t k = 0;
        for (; k < n && !pe_contur; ++k) {
            const size_t i = (la + k) % n;
            pe_contur = la_segment(p, a.punct(i), a.punct((i + 1) % n)) <= tol;
            if (pe_contur) la = i;
        }
        if (laturi) *laturi += static_cast<int64_t>(k);
        if (!pe_contur) {
            if (laturi) *laturi += static_cast<int64_t>(n);
            // The crossing rule of geometrie::in_poligon.
            bool in = false;
            for (size_t i = 0; i < n; ++i) {
                const Punct2 p1 = a.punct(i), p2 = a.punct((i + 1) % n);
                if ((p1.y > p.y) != (p2.y > p.y) &&
                    p.x < p1.x + (p.y - p1.y) * (p2.x - p1.x) / (p2.y - p1.y))
                    in = !in;
            }
            return in;
        }
    }
    return true;
}

namespace {

// The rings that may hold a ring, found through their boxes: a tree of
// boxes packed by their place on the page (sort-tile-recursive), each node
// knowing its rings' box and the latest of them, in the holder order, that
// has been placed. A search goes down only into nodes whose box holds the
// one looked for, latest first, so it stops at the nearest holder: a path of
// many side-by-side rings costs a few nodes a ring, not every earlier ring.
class Titulari {
public:
    // The ring at place p of the holder order is inele[ordine[p]]; its box
    // is read from there, not copied: a million rings would hold 32 MB more.
    Titulari(const std::vector<Inel>& inele, const std::vector<size_t>& ordine, int64_t* pasi)
        : inele_(inele), ordine_(ordine), pasi_(pasi) {
        const size_t n = ordine_.size();
        if (n == 0) return;
        intrari_.resize(n);
        std::iota(intrari_.begin(), intrari_.end(), size_t{0});
        pe_dale(intrari_, 0, n, [&](size_t p) -> const geometrie::Cutie& { return cutie(p); });
        for (size_t i = 0; i < n; i += LATIME) {
            Nod x{cutie(intrari_[i]), i, std::min(i + LATIME, n), true};
            for (size_t j = x.b; j < x.e; ++j)
                x.cutie = uniune(x.cutie, cutie(intrari_[j]));
            noduri_.push_back(x);
        }
        // Each level over the one below, packed the same way, up to one root.
        for (size_t lo = 0, hi = noduri_.size(); hi - lo > 1; lo = hi, hi = noduri_.size()) {
            pe_dale(noduri_, lo, hi,
                    [](const Nod& x) -> const geometrie::Cutie& { return x.cutie; });
            for (size_t i = lo; i < hi; i += LATIME) {
                Nod x{noduri_[i].cutie, i, std::min(i + LATIME, hi), false};
                for (size_t j = x.b; j < x.e; ++j)
                    x.cutie = uniune(x.cutie, noduri_[j].cutie);
                noduri_.push_back(x);
            }
        }
        frunza_.resize(n);
        for (size_t k = 0; k < noduri_.size(); ++k)
            for (size_t j = noduri_[k].b; j < noduri_[k].e; ++j)
                (noduri_[k].frunza ? frunza_[intrari_[j]] : noduri_[j].sus) = k;
    }

    // The ring at place p is placed; places come in order, from 0.
    void aseaza(size_t p) {
        asezate_ = p + 1;
        for (size_t k = frunza_[p]; k != SIZE_MAX; k = noduri_[k].sus)
            noduri_[k].ultim = static_cast<int64_t>(p);
    }

    // The latest placed ring whose box holds `b`, within `tol` on every
    // side, and that `tine` takes as its holder; nothing as soon as `ajunge`
    // says so.
    template <class F, class G>
    std::optional<size_t> cauta(const geometrie::Cutie& b, double tol, F&& tine, G&& ajunge) {
        if (noduri_.empty()) return std::nullopt;
        const auto tine_cutia = [&](const geometrie::Cutie& a) {
            return a[0] <= b[0] + tol && a[1] <= b[1] + tol && a[2] >= b[2] - tol &&
                   a[3] >= b[3] - tol;
        };
        // One queue for every search: a million searches make no million
        // allocations.
        std::vector<Pas>& coada = coada_;
        coada.clear();
        const auto pune = [&](Pas x) {
            coada.push_back(x);
            std::push_heap(coada.begin(), coada.end());
        };
        const auto nod = [&](size_t k) {
            if (noduri_[k].ultim >= 0 && tine_cutia(noduri_[k].cutie)) pune({noduri_[k].ultim, k});
        };
        nod(noduri_.size() - 1);
        while (!coada.empty() && !ajunge()) {
            std::pop_heap(coada.begin(), coada.end());
            const Pas x = coada.back();
            coada.pop_back();
            if (pasi_) ++*pasi_;
            if (x.nod == SIZE_MAX) {
                if (tine(static_cast<size_t>(x.cheie))) return static_cast<size_t>(x.cheie);
                continue;
            }
            const Nod& n = noduri_[x.nod];
            for (size_t j = n.b; j < n.e; ++j) {
                if (!n.frunza) {
                    nod(j);
                    continue;
                }
                const size_t p = intrari_[j];
                if (p < asezate_ && tine_cutia(cutie(p))) pune({static_cast<int64_t>(p), SIZE_MAX});
            }
            if (pasi_) *pasi_ += static_cast<int64_t>(n.e - n.b);
        }
        return std::nullopt;
    }

private:
    static constexpr size_t LATIME = 8;
    struct Pas {
        int64_t cheie;
        size_t nod; // SIZE_MAX: the ring at place `cheie` itself
        bool operator<(const Pas& o) const { return cheie < o.cheie; }
    };
    const geometrie::Cutie& cutie(size_t p) const { return inele_[ordine_[p]].cutie; }
    struct Nod {
        geometrie::Cutie cutie;
        size_t b = 0, e = 0; // its rings in intrari_ (a leaf) or its nodes
        bool frunza = false;
        size_t sus = SIZE_MAX;
        int64_t ultim = -1;
    };

    static geometrie::Cutie uniune(const geometrie::Cutie& a, const geometrie::Cutie& b) {
        return {std::min(a[0], b[0]), std::min(a[1], b[1]), std::max(a[2], b[2]),
                std::max(a[3], b[3])};
    }

    // [lo, hi) in vertical strips by the middles of their boxes, each strip
    // in rows, so that neighbours on the page become neighbours in the list.
    template <class T, class Cutia>
    static void pe_dale(std::vector<T>& v, size_t lo, size_t hi, Cutia&& cutia) {
        const auto mijloc = [&](const T& x, int axa) {
            const geometrie::Cutie& c = cutia(x);
            return c[axa] + c[axa + 2];
        };
        const auto in = [&](size_t i) { return v.begin() + static_cast<std::ptrdiff_t>(i); };
        std::sort(in(lo), in(hi),
                  [&](const T& a, const T& b) { return mijloc(a, 0) < mijloc(b, 0); });
        const size_t frunze = (hi - lo + LATIME - 1) / LATIME;
        const auto fasii = static_cast<size_t>(std::ceil(std::sqrt(static_cast<double>(frunze))));
        const size_t fasie = fasii * LATIME;
        for (size_t i = lo; i < hi; i += fasie)
            std::sort(in(i), in(std::min(i + fasie, hi)),
                      [&](const T& a, const T& b) { return mijloc(a, 1) < mijloc(b, 1); });
    }

    const std::vector<Inel>& inele_;
    const std::vector<size_t>& ordine_;
    int64_t* pasi_;
    std::vector<Pas> coada_;
    std::vector<size_t> intrari_; // places, leaf after leaf
    std::vector<Nod> noduri_;     // leaves first, the root last
    std::vector<size_t> frunza_;  // place -> its leaf
    size_t asezate_ = 0;
};

// The holders, through the boxes, of the rings `cauta` marks (all when it is
// empty); the others keep what `parinte` holds, and `decise`, when given,
// marks those found. With `masurat`, false, and not all found, once the work
// outgrows what a path whose boxes hold only holders costs: a few nodes of
// the tree and one exact test a ring, a failed test in eight rings at most.
bool prin_cutii(const std::vector<Inel>& inele, const std::vector<size_t>& ordine,
                const std::vector<uint8_t>& cauta, std::vector<std::optional<size_t>>& parinte,
                LucruCuib& l, bool masurat = false, std::vector<uint8_t>* decise = nullptr,
                int64_t rezerva = 4096) {
    const int64_t inceput = l.pasi + l.laturi, cautate = l.cautate;
    const auto nivele = static_cast<int64_t>(std::bit_width(ordine.size()));
    int64_t esuate = 0, varfuri = 0;
    const auto ajunge = [&] {
        const int64_t inele_ = l.cautate - cautate;
        return masurat &&
               (l.pasi + l.laturi - inceput > 16 * nivele * inele_ + 2 * varfuri + rezerva ||
                esuate > inele_ / 8 + 64);
    };
    Titulari t(inele, ordine, &l.pasi);
    for (size_t k = 0; k < ordine.size(); ++k) {
        const size_t i = ordine[k];
        if (cauta.empty() || cauta[i]) {
            ++l.cautate;
            varfuri += static_cast<int64_t>(inele[i].numar());
            // The nearest holder is the last one before it in that order.
            const std::optional<size_t> j = t.cauta(
                inele[i].cutie, dxf_io::TOL,
                [&](size_t p) {
                    ++l.teste;
                    const bool da = _tine(inele[ordine[p]], inele[i], &l.laturi);
                    esuate += !da;
                    return da;
                },
                ajunge);
            if (ajunge()) return false;
            parinte[i] = j ? std::optional<size_t>(ordine[*j]) : std::nullopt;
            if (decise) (*decise)[i] = 1;
        }
        t.aseaza(k);
    }
    return true;
}

// The holders the sweep gives, or false where it cannot decide them all.
// A ring whose lowest leftmost vertex lies over 2·TOL from every other
// ring's outline, and that meets no ring, lies inside exactly the rings that
// hold the face that vertex is in, and no ring runs along its outline; that
// face lies under the first edge above the vertex. Inside that edge's ring,
// the ring is its holder; outside it, it has that ring's holder: the same
// rings hold both, and each comes before both when the edge's ring has the
// box its vertices give (no arc reaches past them), which orders every ring
// that holds it before it. Otherwise (a ring near another, or meeting one,
// or under a ring that meets one) the boxes decide, within a bound on their
// work; past it, one exact test against the ring of the edge above decides
// whether it is the holder or its holder is, so that rings that touch,
// cross or run back along themselves cost no more than the others.
bool prin_baleiaj(const std::vector<Inel>& inele, const std::vector<size_t>& ordine,
                  std::vector<std::optional<size_t>>& parinte, LucruCuib& l) {
    const size_t n = inele.size();
    // The sweep takes outlines as points: straight rings are copied for it.
    std::vector<geometrie::Puncte> drepte(n);
    std::vector<const geometrie::Puncte*> plate(n);
    for (size_t i = 0; i < n; ++i) {
        if (inele[i].plat.empty()) {
            drepte[i].reserve(inele[i].numar());
            for (size_t k = 0; k < inele[i].numar(); ++k)
                drepte[i].push_back(inele[i].punct(k));
        }
        plate[i] = inele[i].plat.empty() ? &drepte[i] : &inele[i].plat;
    }
    const Baleiaj b = _baleiaj(plate, dxf_io::TOL, &l.pasi);
    if (!b.complet) return false;
    const auto arcuri = [&](size_t i) {
        const geometrie::Cutie& c = inele[i].cutie;
        return inele[i].arie_cutie != (c[2] - c[0]) * (c[3] - c[1]);
    };
    std::vector<uint8_t> cauta(n, 0), decise(n, 0);
    bool vreunul = false;
    for (size_t i = 0; i < n; ++i) {
        const size_t s = b.deasupra[i];
        cauta[i] = b.aproape[i] || b.atins[i] ||
                   (s != SIZE_MAX && (arcuri(s) || b.atins[s] || (!b.inauntru[i] && b.aproape[s])));
        vreunul = vreunul || cauta[i];
    }
    // The boxes may spend on the rings left to them as much as the sweep
    // spent on all.
    int64_t varfuri = 0;
    for (const Inel& i : inele)
        varfuri += static_cast<int64_t>(i.numar());
    const int64_t rezerva = 2 * varfuri * std::bit_width(static_cast<uint64_t>(varfuri)) + 4096;
    if (vreunul) prin_cutii(inele, ordine, cauta, parinte, l, true, &decise, rezerva);
    for (const size_t i : b.ordine) {
        if (decise[i]) continue;
        const size_t s = b.deasupra[i];
        if (s == SIZE_MAX) {
            parinte[i] = std::nullopt;
            continue;
        }
        bool in = b.inauntru[i];
        if (cauta[i]) {
            ++l.teste;
            in = _tine(inele[s], inele[i], &l.laturi);
        }
        parinte[i] = in ? std::optional<size_t>(s) : parinte[s];
    }
    // A holder comes before what it holds, as the boxes' search has it; any
    // other answer means the sweep's premise failed somewhere.
    std::vector<size_t> loc(n);
    for (size_t k = 0; k < n; ++k)
        loc[ordine[k]] = k;
    for (size_t i = 0; i < n; ++i)
        if (parinte[i] && loc[*parinte[i]] >= loc[i]) return false;
    return true;
}

} // namespace

Cuib _cuib(const std::vector<const Varfuri*>& inchise, LucruCuib* lucru, Cautare cum) {
    LucruCuib propriu;
    LucruCuib& l = lucru ? *lucru : propriu;
    Cuib c;
    std::vector<Inel>& inele = c.inele;
    inele.reserve(inchise.size());
    for (const Varfuri* v : inchise)
        inele.push_back(_inel(v));
    // Whatever holds a ring comes before it: a larger box, or the same box
    // and a larger area (a square around the circle it touches).
    std::vector<size_t> ordine(inele.size());
    std::iota(ordine.begin(), ordine.end(), size_t{0});
    std::stable_sort(ordine.begin(), ordine.end(), [&](size_t p, size_t q) {
        if (inele[p].arie_cutie != inele[q].arie_cutie)
            return inele[p].arie_cutie > inele[q].arie_cutie;
        return inele[p].arie > inele[q].arie;
    });
    c.parinte.assign(inele.size(), std::nullopt);
    // The boxes alone find most paths' holders in a few steps a ring; past
    // a bound on that work the sweep takes over, whose cost does not depend
    // on how the boxes nest. Where the sweep cannot decide (edges crossing
    // past a few times a vertex, or an answer out of order), the boxes go
    // on within their bound, and a ring past it is held by none.
    const bool gata = cum != Cautare::Baleiaj &&
                      prin_cutii(inele, ordine, {}, c.parinte, l, cum == Cautare::Potrivita);
    if (!gata) {
        l.baleiaj = prin_baleiaj(inele, ordine, c.parinte, l);
        if (!l.baleiaj) {
            c.parinte.assign(inele.size(), std::nullopt);
            prin_cutii(inele, ordine, {}, c.parinte, l, true);
        }
    }
    c.adancime.assign(inele.size(), 0);
    for (const size_t i : ordine)
        if (c.parinte[i]) c.adancime[i] = c.adancime[*c.parinte[i]] + 1;
    return c;
}

} // namespace import_vector
