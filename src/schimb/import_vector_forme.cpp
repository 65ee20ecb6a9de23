// Finished paths become shapes: one closed outline a rectangle or polyline,
// several closed ones one polyline with holes, open ones lines and polylines.

#include "formule/formule.h"
#include "schimb/dxf_io.h"
#include "schimb/import_vector.h"

#include <QColor>
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <numeric>
#include <queue>

namespace import_vector {

using geometrie::Varfuri;

namespace {

const ValoriEvaluate& origine() {
    static const ValoriEvaluate v{{QStringLiteral("x"), 0.0}, {QStringLiteral("y"), 0.0}};
    return v;
}

PuncteText relative(const Varfuri& vf, double x0, double y0) {
    PuncteText r;
    r.reserve(static_cast<qsizetype>(vf.size()));
    for (const Punct3& p : vf)
        r.append({formule::fmt(p.x - x0), formule::fmt(p.y - y0), formule::fmt(p.b)});
    return r;
}

model::FormaPtr cu_gauri(const Varfuri& contur, const std::vector<const Varfuri*>& gauri,
                         const QString& layer) {
    geometrie::Inele inele;
    inele.reserve(gauri.size());
    for (const Varfuri* g : gauri)
        inele.push_back(*g);
    const geometrie::Cutie b =
        geometrie::cutie(model::POLILINIE, origine(), contur, true, {}, inele);
    model::Campuri c;
    c.seteaza(QStringLiteral("x"), formule::fmt(b[0]));
    c.seteaza(QStringLiteral("y"), formule::fmt(b[1]));
    auto f = std::make_shared<model::Forma>(QString(), model::POLILINIE, layer, std::move(c));
    f->puncte = relative(contur, b[0], b[1]);
    f->inchisa = true;
    for (const Varfuri& r : inele)
        f->inele.append(relative(r, b[0], b[1]));
    return f;
}

// One closed subpath, flattened, for the test of which one holds which.
struct Inel {
    const Varfuri* vf;
    double arie_cutie;
    double arie;
    geometrie::Puncte plat;
    geometrie::Cutie cutie;
};

Inel inel(const Varfuri* vf) {
    // Straight sides, the common case, need neither arcs nor the geometry's
    // cache: the vertices are the outline and their box is the box.
    const bool drept =
        std::all_of(vf->begin(), vf->end(), [](const Punct3& p) { return p.b == 0.0; });
    Inel r{vf, 0.0, 0.0, {}, {}};
    if (drept) {
        r.plat.reserve(vf->size() + 1);
        for (const Punct3& p : *vf)
            r.plat.push_back({p.x, p.y});
        r.plat.push_back(r.plat.front());
    } else {
        r.plat = geometrie::din_varfuri(*vf, true);
    }
    r.arie = geometrie::arie(r.plat);
    r.cutie = {r.plat[0].x, r.plat[0].y, r.plat[0].x, r.plat[0].y};
    for (const Punct2& p : r.plat)
        r.cutie = {std::min(r.cutie[0], p.x), std::min(r.cutie[1], p.y), std::max(r.cutie[2], p.x),
                   std::max(r.cutie[3], p.y)};
    r.arie_cutie = drept ? (r.cutie[2] - r.cutie[0]) * (r.cutie[3] - r.cutie[1]) : _arie_cutie(*vf);
    return r;
}

double la_segment(Punct2 p, Punct2 a, Punct2 b) {
    const double dx = b.x - a.x, dy = b.y - a.y, l2 = dx * dx + dy * dy;
    const double t =
        l2 > 0 ? std::clamp(((p.x - a.x) * dx + (p.y - a.y) * dy) / l2, 0.0, 1.0) : 0.0;
    return std::hypot(p.x - a.x - t * dx, p.y - a.y - t * dy);
}

// Whether `b` lies inside `a`: the first point of b off a's outline decides;
// a ring that runs along a's outline throughout counts as inside.
bool tine(const Inel& a, const Inel& b) {
    constexpr double tol = dxf_io::TOL;
    if (b.cutie[0] < a.cutie[0] - tol || b.cutie[1] < a.cutie[1] - tol ||
        b.cutie[2] > a.cutie[2] + tol || b.cutie[3] > a.cutie[3] + tol)
        return false;
    const size_t n = a.plat.size();
    for (const Punct2& p : b.plat) {
        bool pe_contur = false;
        for (size_t i = 0; i < n && !pe_contur; ++i)
            pe_contur = la_segment(p, a.plat[i], a.plat[(i + 1) % n]) <= tol;
        if (!pe_contur) return geometrie::in_poligon(p.x, p.y, a.plat);
    }
    return true;
}

// The rings that may hold a ring, found through their boxes: a tree of
// boxes packed by their place on the page (sort-tile-recursive), each node
// knowing its rings' box and the latest of them, in the holder order, that
// has been placed. A search goes down only into nodes whose box holds the
// one looked for, latest first, so it stops at the nearest holder: a path of
// many side-by-side rings costs a few nodes a ring, not every earlier ring.
class Titulari {
public:
    // `cutii[p]`: the box of the ring at place p of the holder order.
    explicit Titulari(std::vector<geometrie::Cutie> cutii) : cutii_(std::move(cutii)) {
        const size_t n = cutii_.size();
        if (n == 0) return;
        intrari_.resize(n);
        std::iota(intrari_.begin(), intrari_.end(), size_t{0});
        pe_dale(intrari_, 0, n, [&](size_t p) -> const geometrie::Cutie& { return cutii_[p]; });
        for (size_t i = 0; i < n; i += LATIME) {
            Nod x{cutii_[intrari_[i]], i, std::min(i + LATIME, n), true};
            for (size_t j = x.b; j < x.e; ++j)
                x.cutie = uniune(x.cutie, cutii_[intrari_[j]]);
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
    // side, and that `tine` takes as its holder.
    template <class F>
    std::optional<size_t> cauta(const geometrie::Cutie& b, double tol, F&& tine) const {
        if (noduri_.empty()) return std::nullopt;
        const auto tine_cutia = [&](const geometrie::Cutie& a) {
            return a[0] <= b[0] + tol && a[1] <= b[1] + tol && a[2] >= b[2] - tol &&
                   a[3] >= b[3] - tol;
        };
        struct Pas {
            int64_t cheie;
            size_t nod; // SIZE_MAX: the ring at place `cheie` itself
            bool operator<(const Pas& o) const { return cheie < o.cheie; }
        };
        std::priority_queue<Pas> coada;
        const auto nod = [&](size_t k) {
            if (noduri_[k].ultim >= 0 && tine_cutia(noduri_[k].cutie))
                coada.push({noduri_[k].ultim, k});
        };
        nod(noduri_.size() - 1);
        while (!coada.empty()) {
            const Pas x = coada.top();
            coada.pop();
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
                if (p < asezate_ && tine_cutia(cutii_[p]))
                    coada.push({static_cast<int64_t>(p), SIZE_MAX});
            }
        }
        return std::nullopt;
    }

private:
    static constexpr size_t LATIME = 8;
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

    std::vector<geometrie::Cutie> cutii_;
    std::vector<size_t> intrari_; // places, leaf after leaf
    std::vector<Nod> noduri_;     // leaves first, the root last
    std::vector<size_t> frunza_;  // place -> its leaf
    size_t asezate_ = 0;
};

// Which closed subpath holds which: its depth (even: a shape, odd: a hole)
// and its nearest holder.
struct Cuib {
    std::vector<Inel> inele;
    std::vector<int> adancime;
    std::vector<std::optional<size_t>> parinte;
};

Cuib cuib(const std::vector<const Varfuri*>& inchise) {
    Cuib c;
    std::vector<Inel>& inele = c.inele;
    inele.reserve(inchise.size());
    for (const Varfuri* v : inchise)
        inele.push_back(inel(v));
    // Whatever holds a ring comes before it: a larger box, or the same box
    // and a larger area (a square around the circle it touches).
    std::vector<size_t> ordine(inele.size());
    for (size_t i = 0; i < ordine.size(); ++i)
        ordine[i] = i;
    std::stable_sort(ordine.begin(), ordine.end(), [&](size_t p, size_t q) {
        if (inele[p].arie_cutie != inele[q].arie_cutie)
            return inele[p].arie_cutie > inele[q].arie_cutie;
        return inele[p].arie > inele[q].arie;
    });
    c.adancime.assign(inele.size(), 0);
    c.parinte.resize(inele.size());
    std::vector<geometrie::Cutie> cutii(ordine.size());
    for (size_t k = 0; k < ordine.size(); ++k)
        cutii[k] = inele[ordine[k]].cutie;
    Titulari t(std::move(cutii));
    for (size_t k = 0; k < ordine.size(); ++k) {
        const size_t i = ordine[k];
        // The nearest holder is the last one before it in that order.
        const std::optional<size_t> j = t.cauta(inele[i].cutie, dxf_io::TOL, [&](size_t p) {
            return tine(inele[ordine[p]], inele[i]);
        });
        if (j) {
            c.parinte[i] = ordine[*j];
            c.adancime[i] = c.adancime[ordine[*j]] + 1;
        }
        t.aseaza(k);
    }
    return c;
}

// The shapes of the closed subpaths: each one that no other holds, and each
// island inside a hole, is a shape; each one right inside a shape is its hole.
QList<model::FormaPtr> din_inchise(const std::vector<const Varfuri*>& inchise,
                                   const QString& layer) {
    if (inchise.size() == 1) return {dxf_io::_din_varfuri(*inchise.front(), true, layer)};
    const Cuib c = cuib(inchise);
    const std::vector<Inel>& inele = c.inele;
    const std::vector<int>& adancime = c.adancime;
    const std::vector<std::optional<size_t>>& parinte = c.parinte;
    // Holes in the order of their boxes, largest first, as one outline had them.
    std::vector<size_t> dupa_cutie(inele.size());
    for (size_t i = 0; i < dupa_cutie.size(); ++i)
        dupa_cutie[i] = i;
    std::stable_sort(dupa_cutie.begin(), dupa_cutie.end(),
                     [&](size_t p, size_t q) { return inele[p].arie_cutie > inele[q].arie_cutie; });
    std::vector<std::vector<const Varfuri*>> gauri(inele.size());
    for (const size_t g : dupa_cutie)
        if (adancime[g] % 2) gauri[*parinte[g]].push_back(inele[g].vf);
    QList<model::FormaPtr> r;
    for (size_t i = 0; i < inele.size(); ++i) {
        if (adancime[i] % 2) continue;
        r.append(gauri[i].empty() ? dxf_io::_din_varfuri(*inele[i].vf, true, layer)
                                  : cu_gauri(*inele[i].vf, gauri[i], layer));
    }
    return r;
}

} // namespace

double _arie_cutie(const Varfuri& vf) {
    const geometrie::Cutie b = geometrie::cutie(model::POLILINIE, origine(), vf, true);
    return (b[2] - b[0]) * (b[3] - b[1]);
}

std::optional<QString> _culoare(const std::optional<QString>& c) {
    if (!c) return std::nullopt;
    return QColor::fromString(*c).name();
}

namespace {

// The subpaths that make shapes, closed and open; open ones that come back
// to their start are closed in place first. Returns how many are left out
// beyond the limit.
int clasifica(Cale& cale, bool contur, std::vector<const Varfuri*>& inchise,
              std::vector<const Varfuri*>& deschise) {
    int departe = 0;
    for (Subcale& s : cale.subcai) {
        if (!s.inchis && s.pts.size() > 3 &&
            std::hypot(s.pts.back().x - s.pts.front().x, s.pts.back().y - s.pts.front().y) < 1e-6) {
            s.pts.pop_back();
            s.inchis = true;
        }
        if (s.pts.size() < 2) continue;
        // Beyond what a typed value may give: left out before any geometry.
        if (!dxf_io::_in_limita(s.pts, s.inchis)) {
            if (s.inchis || contur) ++departe;
            continue;
        }
        (s.inchis ? inchise : deschise).push_back(&s.pts);
    }
    return departe;
}

} // namespace

int _numar_forme(Cale& cale, bool umplere, bool contur, int* dincolo) {
    if (!umplere && !contur) return 0;
    std::vector<const Varfuri*> inchise, deschise;
    const int departe = clasifica(cale, contur, inchise, deschise);
    if (dincolo) *dincolo += departe;
    int n = contur ? static_cast<int>(deschise.size()) : 0;
    if (inchise.size() == 1)
        ++n;
    else if (!inchise.empty())
        for (const int a : cuib(inchise).adancime)
            n += a % 2 == 0;
    return n;
}

QList<model::FormaPtr> _forme_din_cale(Cale& cale, const std::optional<QString>& umplere,
                                       const std::optional<QString>& contur, const QString& layer,
                                       std::optional<double> grosime, double opacitate,
                                       int* dincolo) {
    QList<model::FormaPtr> r;
    if (!umplere && !contur) return r;
    std::vector<const Varfuri*> inchise, deschise;
    const int departe = clasifica(cale, contur.has_value(), inchise, deschise);
    if (!inchise.empty()) r.append(din_inchise(inchise, layer));
    if (contur)
        for (const Varfuri* v : deschise)
            r.append(dxf_io::_din_varfuri(*v, false, layer));
    for (const model::FormaPtr& f : r) {
        const bool inchisa =
            f->tip == model::DREPTUNGHI || (f->tip == model::POLILINIE && f->inchisa);
        f->umplere = inchisa ? _culoare(umplere) : std::nullopt;
        if (contur)
            f->culoare = _culoare(contur);
        else if (f->umplere)
            f->culoare = QString();
        if (contur && grosime && *grosime > GROSIME_SUBTIRE)
            f->grosime = std::nearbyint(*grosime * 1000) / 1000;
        if (f->umplere) f->opacitate = std::clamp(opacitate, 0.0, 1.0);
        if (f->tip == model::POLILINIE) {
            f->campuri.seteaza(QStringLiteral("w"), QStringLiteral("0"));
            f->campuri.seteaza(QStringLiteral("h"), QStringLiteral("0"));
        }
    }
    if (dincolo) *dincolo += departe;
    return r;
}

} // namespace import_vector
