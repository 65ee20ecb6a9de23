#include "schimb/import_vector_decupaj.h"

#include "formule/formule.h"
#include "geometrie/geos.h"
#include "geometrie/intalniri.h"
#include "limbi/limbi.h"
#include "operatii/operatii.h"
#include "schimb/import_vector_decupaj_fete.h"
#include "schimb/import_vector_inele.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <optional>
#include <vector>

namespace import_vector {

using Cutie = std::array<double, 4>;
using geometrie::Puncte;

// One path a region is made of: its closed parts that have an inside,
// flattened and as the path has them, with its fill rule.
struct Decupaj::Sursa {
    Buget& buget;
    std::vector<Puncte> plate;
    std::vector<Subcale> subcai;
    std::vector<Cutie> cutii;
    bool nenul = false;
    int64_t puncte = 0; // counted against the budget while held
    // What its own edges meet, up to just past the limit, once counted.
    mutable std::optional<size_t> intalniri;
    std::optional<Puncte> convex; // its one ring, when that is convex
    bool prea_mare = false;       // past MAX_PUNCTE_REGIUNE: not flattened

    explicit Sursa(Buget& b) : buget(b) {}
    ~Sursa() { buget.elibereaza(puncte); }
    Sursa(const Sursa&) = delete;
    Sursa& operator=(const Sursa&) = delete;
    void termina();
    size_t proprii() const {
        if (!intalniri) {
            std::vector<const Puncte*> p;
            for (const Puncte& r : plate)
                p.push_back(&r);
            intalniri = geometrie::intalniri(p, MAX_INTALNIRI + 1).total();
        }
        return *intalniri;
    }
};

// The region as rings that never cross one another (they may touch at
// points), filled even-odd: each flattened, and as a path, with the curves
// the clip had where its rings meet nothing.
struct Decupaj::Regiune {
    std::vector<Puncte> plate;
    std::vector<Subcale> subcai;
    int64_t puncte = 0;            // counted against the budget while held
    bool prea_incrucisata = false; // past MAX_INTALNIRI: not made
    bool prea_scumpa = false;      // past what the page could afford: not made
    // Of the path it was made of: parts meet one another, a nonzero fill
    // covers what the even-odd one does, and every part edges the region
    // or crosses only itself.
    bool intre_parti = false;
    bool la_fel = true;
    bool toate = true;
    std::optional<Puncte> convex;
};

namespace {

// What the regions cost, in operations of the page that take about as long:
// a point of an outline swept or noded, an overlay besides its points, and
// a meeting of edges the noding makes.
constexpr int64_t COST_PUNCT = 8;
constexpr int64_t COST_SUPRAPUNERE = 1000;
constexpr int64_t COST_INTALNIRE = 64;
constexpr int64_t COST_APLATIZARE = 2; // a point of a flattened outline

// The flattened points of one region made at once: past them the sweep and
// its pieces would hold some 150 bytes each, and the region is left out.
constexpr int64_t MAX_PUNCTE_REGIUNE = 1'500'000;

// The points a part flattens to, as `aplatizat` makes them.
int64_t de_aplatizat(const Subcale& s) {
    int64_t n = 0;
    for (const Punct3& p : s.pts)
        n += p.b == 0 ? 1 : (geometrie::e_control(p.b) ? geometrie::PUNCTE_BEZIER / 2 : 64);
    return n;
}

bool disjuncte(const Cutie& a, const Cutie& b) {
    return a[2] <= b[0] || b[2] <= a[0] || a[3] <= b[1] || b[3] <= a[1];
}
bool inauntru(const Cutie& a, const Cutie& in) {
    return a[0] >= in[0] && a[1] >= in[1] && a[2] <= in[2] && a[3] <= in[3];
}

Cutie cutie_de(const Puncte& p) {
    Cutie c{p[0].x, p[0].y, p[0].x, p[0].y};
    for (const Punct2& q : p)
        c = {std::min(c[0], q.x), std::min(c[1], q.y), std::max(c[2], q.x), std::max(c[3], q.y)};
    return c;
}

// The box of a path that is one axis-aligned rectangle.
std::optional<Cutie> dreptunghi(const Cale& c) {
    if (c.subcai.size() != 1 || !c.subcai[0].inchis) return std::nullopt;
    const geometrie::Varfuri& p = c.subcai[0].pts;
    if (p.size() != 4 && (p.size() != 5 || p[4].x != p[0].x || p[4].y != p[0].y))
        return std::nullopt;
    for (const Punct3& v : p)
        if (v.b != 0) return std::nullopt;
    const bool orizontal =
        p[0].y == p[1].y && p[1].x == p[2].x && p[2].y == p[3].y && p[3].x == p[0].x;
    const bool vertical =
        p[0].x == p[1].x && p[1].y == p[2].y && p[2].x == p[3].x && p[3].y == p[0].y;
    if (!orizontal && !vertical) return std::nullopt;
    return Cutie{std::min(p[0].x, p[2].x), std::min(p[0].y, p[2].y), std::max(p[0].x, p[2].x),
                 std::max(p[0].y, p[2].y)};
}

// The ring, counter-clockwise, when it turns the same way at every vertex
// and goes round once: then a point lies inside it when it lies left of
// every edge.
std::optional<Puncte> convex(Puncte p) {
    while (p.size() > 1 && p.back() == p.front())
        p.pop_back();
    p.erase(std::unique(p.begin(), p.end()), p.end());
    const size_t n = p.size();
    if (n < 3) return std::nullopt;
    int sens = 0;
    double unghi = 0;
    for (size_t i = 0; i < n; ++i) {
        const Punct2 a = p[i], b = p[(i + 1) % n], c = p[(i + 2) % n];
        const int o = geometrie::orientare(a, b, c);
        if (o == 0 || (sens && o != sens)) return std::nullopt;
        sens = o;
        unghi += std::atan2((b.x - a.x) * (c.y - b.y) - (b.y - a.y) * (c.x - b.x),
                            (b.x - a.x) * (c.x - b.x) + (b.y - a.y) * (c.y - b.y));
    }
    // Turning the same way, once round is a turn of 2π, twice round 4π.
    if (std::fabs(std::fabs(unghi) - 2 * std::numbers::pi) > 1) return std::nullopt;
    if (sens < 0) std::reverse(p.begin(), p.end());
    return p;
}

// Inside a counter-clockwise convex ring, off its edges: by the wedge round
// its first vertex that holds q.
bool in_convex(const Puncte& p, Punct2 q) {
    const size_t n = p.size();
    if (geometrie::orientare(p[0], p[1], q) <= 0 || geometrie::orientare(p[n - 1], p[0], q) <= 0)
        return false;
    size_t lo = 1, hi = n - 1; // q lies in the wedge of p[lo], p[hi]
    while (hi - lo > 1) {
        const size_t m = (lo + hi) / 2;
        (geometrie::orientare(p[0], p[m], q) > 0 ? lo : hi) = m;
    }
    return geometrie::orientare(p[lo], p[hi], q) > 0;
}

bool toate_in_convex(const Puncte& c, const std::vector<Puncte>& inele) {
    for (const Puncte& r : inele)
        for (const Punct2& q : r)
            if (!in_convex(c, q)) return false;
    return true;
}

// A closed part flattened: each curve sampled at PUNCTE_BEZIER points, as
// the geometry flattens it, and arcs as the shaping engine samples them.
Puncte aplatizat(const Subcale& s) {
    const geometrie::Varfuri& v = s.pts;
    bool arce = false, curbe = false;
    for (const Punct3& p : v) {
        curbe = curbe || geometrie::e_control(p.b);
        arce = arce || (p.b != 0 && !geometrie::e_control(p.b));
    }
    Puncte r;
    if (arce) return operatii::aplatizeaza(geometrie::_aplatizeaza(v, true), true);
    if (!curbe) {
        r.reserve(v.size());
        for (const Punct3& p : v)
            r.push_back({p.x, p.y});
        return r;
    }
    return _curbe_aplatizate(v);
}

void muta(std::vector<Puncte>& v, Punct2 d) {
    for (Puncte& p : v)
        for (Punct2& q : p)
            q = {q.x + d.x, q.y + d.y};
}

void muta(std::vector<Subcale>& v, Punct2 d) {
    for (Subcale& s : v)
        for (Punct3& q : s.pts)
            q = {q.x + d.x, q.y + d.y, q.b};
}

Subcale drept(const Puncte& p) {
    Subcale s;
    s.inchis = true;
    s.pts.reserve(p.size());
    for (const Punct2& q : p)
        s.pts.push_back({q.x, q.y, 0.0});
    return s;
}

int64_t numar(const std::vector<Subcale>& s) {
    int64_t n = 0;
    for (const Subcale& x : s)
        n += static_cast<int64_t>(x.pts.size());
    return n;
}

int64_t numar(const std::vector<Puncte>& s) {
    int64_t n = 0;
    for (const Puncte& x : s)
        n += static_cast<int64_t>(x.size());
    return n;
}

} // namespace

void Decupaj::Sursa::termina() {
    cutii.clear();
    for (const Puncte& p : plate)
        cutii.push_back(cutie_de(p));
    if (plate.size() == 1) convex = import_vector::convex(plate[0]);
}

Decupaj::Decupaj(Buget& buget, BugetDecupaje* pret) : cale_(ID), buget_(buget), pret_(pret) {}

Decupaj::Decupaj(Cale cale, Buget& buget, bool nenul, BugetDecupaje* pret)
    : cale_(std::move(cale)), buget_(buget), pret_(pret), nenul_(nenul) {
    numarate_ = cale_.numarate();
    cutie_ = {0, 0, 0, 0};
    bool prim = true;
    for (Subcale& s : cale_.subcai) {
        // What a fill of the path covers: every part of three points closed.
        if (!s.inchis && s.pts.size() > 2) s.inchis = true;
        if (s.inchis && s.pts.size() > 2) gol_ = false;
        puncte_ += static_cast<int64_t>(s.pts.size());
        for (const Punct3& p : s.pts) {
            if (prim) cutie_ = {p.x, p.y, p.x, p.y};
            prim = false;
            cutie_ = {std::min(cutie_[0], p.x), std::min(cutie_[1], p.y), std::max(cutie_[2], p.x),
                      std::max(cutie_[3], p.y)};
        }
    }
    dreptunghi_ = dreptunghi(cale_);
}

Decupaj::~Decupaj() {
    buget_.elibereaza(numarate_ + (regiune_ ? regiune_->puncte : 0));
}

bool Decupaj::plateste(int64_t n, int64_t* lucru) const {
    if (pret_ && n > pret_->ramas) return false;
    cheltuie(n, lucru);
    return true;
}

void Decupaj::cheltuie(int64_t n, int64_t* lucru) const {
    if (pret_) pret_->ramas = std::max<int64_t>(pret_->ramas - n, 0);
    if (lucru) *lucru += n;
}

const Decupaj::Surse& Decupaj::surse(int64_t* lucru) const {
    if (surse_) return *surse_;
    surse_.emplace();
    if (baza_) {
        // The base's, moved.
        const Punct2 d = deplasare_;
        for (const std::shared_ptr<const Sursa>& b : baza_->surse(lucru)) {
            auto x = std::make_shared<Sursa>(buget_);
            x->nenul = b->nenul;
            x->intalniri = b->intalniri;
            x->plate = b->plate;
            muta(x->plate, d);
            x->subcai = b->subcai;
            muta(x->subcai, d);
            x->puncte = numar(x->plate) + numar(x->subcai);
            buget_.varfuri(x->puncte);
            x->termina();
            surse_->push_back(std::move(x));
        }
        return *surse_;
    }
    if (gol_ || cale_._nefinit) return *surse_;
    auto x = std::make_shared<Sursa>(buget_);
    x->nenul = nenul_;
    int64_t de_facut = 0;
    for (const Subcale& s : cale_.subcai)
        de_facut += de_aplatizat(s);
    if (de_facut > MAX_PUNCTE_REGIUNE) {
        x->prea_mare = true;
        surse_->push_back(std::move(x));
        return *surse_;
    }
    for (const Subcale& s : cale_.subcai) {
        Puncte p;
        if (s.inchis && s.pts.size() >= 3) p = aplatizat(s);
        // A part of no inside covers nothing, by either rule.
        if (!_are_interior(p)) continue;
        const auto n = static_cast<int64_t>(p.size() + s.pts.size());
        buget_.varfuri(n);
        x->puncte += n;
        x->plate.push_back(std::move(p));
        x->subcai.push_back(s);
    }
    cheltuie(COST_APLATIZARE * numar(x->plate), lucru);
    x->termina();
    surse_->push_back(std::move(x));
    return *surse_;
}

const std::optional<Puncte>& Decupaj::convex(int64_t* lucru) const {
    static const std::optional<Puncte> nu;
    if (regiune_) return regiune_->convex;
    const Surse& s = surse(lucru);
    return s.size() == 1 ? s[0]->convex : nu;
}

// One sweep counts what the parts' edges meet, up to MAX_INTALNIRI, and
// only parts that meet are noded: the region costs by its edges and what
// they meet.
const Decupaj::Regiune& Decupaj::regiune(int64_t* lucru) const {
    if (regiune_) return *regiune_;
    if (baza_) {
        // The base's, moved.
        const Regiune& b = baza_->regiune(lucru);
        auto r = std::make_unique<Regiune>();
        const Punct2 d = deplasare_;
        r->prea_incrucisata = b.prea_incrucisata;
        r->prea_scumpa = b.prea_scumpa;
        r->intre_parti = b.intre_parti;
        r->la_fel = b.la_fel;
        r->toate = b.toate;
        r->plate = b.plate;
        muta(r->plate, d);
        r->subcai = b.subcai;
        muta(r->subcai, d);
        r->puncte = numar(r->plate) + numar(r->subcai);
        buget_.varfuri(r->puncte);
        if (r->plate.size() == 1) r->convex = import_vector::convex(r->plate[0]);
        regiune_ = std::move(r);
        return *regiune_;
    }
    const Surse& surse_proprii = surse(lucru);
    auto r = std::make_unique<Regiune>();
    if (surse_proprii.empty()) {
        r->toate = gol_;
        regiune_ = std::move(r);
        return *regiune_;
    }
    const Sursa& x = *surse_proprii[0];
    r->toate = x.plate.size() == cale_.subcai.size();
    if (x.prea_mare) {
        r->prea_scumpa = true;
        regiune_ = std::move(r);
        return *regiune_;
    }
    // The sweep costs by the points, charged before.
    if (!plateste(COST_PUNCT * numar(x.plate), lucru)) {
        r->prea_scumpa = true;
        regiune_ = std::move(r);
        return *regiune_;
    }
    RegiuneInele ri = regiune_inele(x.plate, MAX_INTALNIRI + 1, nenul_);
    cheltuie(COST_INTALNIRE * static_cast<int64_t>(ri.intalniri) + COST_PUNCT * ri.noduri, lucru);
    x.intalniri = ri.intalniri;
    if (!ri.complet) {
        r->prea_incrucisata = true;
        regiune_ = std::move(r);
        return *regiune_;
    }
    r->intre_parti = ri.intre_parti;
    r->la_fel = ri.la_fel;
    // The margins as they stand, curves and all, then the pieces.
    for (const size_t i : ri.margini) {
        r->plate.push_back(x.plate[i]);
        r->subcai.push_back(x.subcai[i]);
    }
    for (Puncte& p : ri.piese) {
        r->subcai.push_back(drept(p));
        r->plate.push_back(std::move(p));
    }
    r->puncte = numar(r->plate) + numar(r->subcai);
    buget_.varfuri(r->puncte);
    if (r->plate.size() == 1) r->convex = import_vector::convex(r->plate[0]);
    regiune_ = std::move(r);
    return *regiune_;
}

void Decupaj::dupa_regula(int64_t* lucru) const {
    if (dupa_regula_ || prea_incrucisat_ || prea_scump_ || gol_ || cale_._nefinit) return;
    dupa_regula_ = true;
    const Regiune& r = regiune(lucru);
    if (r.prea_scumpa) {
        prea_scump_ = true;
        return;
    }
    // Past the limit a nonzero fill cannot be made, and is left out by name;
    // an even-odd one is the path's own fill, as before.
    if (r.prea_incrucisata) {
        if (nenul_) prea_incrucisat_ = true;
        return;
    }
    // Parts that meet nothing but themselves fill as the path does (a bow
    // tie stays one outline), unless a nonzero fill covers more or a part
    // covers nothing.
    if (!r.intre_parti && (!nenul_ || r.la_fel) && r.toate) return;
    umplere_.emplace(cale_.m);
    umplere_->subcai = r.subcai;
    const int64_t n = numar(umplere_->subcai);
    buget_.varfuri(n);
    numarate_ += n;
    puncte_ = n;
}

std::shared_ptr<const Decupaj> Decupaj::mutat(std::shared_ptr<const Decupaj> r, Punct2 d) {
    if (!r || (d.x == 0 && d.y == 0)) return r;
    auto m = std::shared_ptr<Decupaj>(new Decupaj(r->buget_, r->pret_));
    m->baza_ = r->baza();
    m->deplasare_ = {r->deplasare_.x + d.x, r->deplasare_.y + d.y};
    m->nenul_ = r->nenul_;
    m->gol_ = r->gol_;
    m->prea_incrucisat_ = r->prea_incrucisat_;
    m->prea_scump_ = r->prea_scump_;
    m->puncte_ = r->puncte_;
    const Cutie& c = r->cutie_;
    m->cutie_ = {c[0] + d.x, c[1] + d.y, c[2] + d.x, c[3] + d.y};
    if (r->dreptunghi_) {
        const Cutie& b = *r->dreptunghi_;
        m->dreptunghi_ = Cutie{b[0] + d.x, b[1] + d.y, b[2] + d.x, b[3] + d.y};
    }
    m->cale_._nefinit = r->cale_._nefinit;
    return m;
}

std::optional<Punct2> Decupaj::acelasi_mutat(const Cale& c, bool nenul) const {
    if (baza_ || nenul != nenul_ || c.subcai.size() != cale_.subcai.size() || cale_.subcai.empty())
        return std::nullopt;
    const Punct3& a0 = cale_.subcai[0].pts[0];
    const Punct3& b0 = c.subcai[0].pts[0];
    double mare = 1;
    for (const Subcale& s : cale_.subcai)
        for (const Punct3& p : s.pts)
            mare = std::max({mare, std::fabs(p.x), std::fabs(p.y)});
    for (const Subcale& s : c.subcai)
        for (const Punct3& p : s.pts)
            mare = std::max({mare, std::fabs(p.x), std::fabs(p.y)});
    // The points of a path moved are its points plus the move only to
    // within rounding: within a few units in the ninth digit of their size.
    const double tol = 1e-9 * mare;
    for (size_t i = 0; i < c.subcai.size(); ++i) {
        const Subcale &x = cale_.subcai[i], &y = c.subcai[i];
        // A fill closes every part of three points (the region's own are).
        const auto inchis = [](const Subcale& z) { return z.inchis || z.pts.size() > 2; };
        if (x.pts.size() != y.pts.size() || inchis(x) != inchis(y)) return std::nullopt;
        for (size_t k = 0; k < x.pts.size(); ++k) {
            const Punct3 &p = x.pts[k], &q = y.pts[k];
            if (p.b != q.b || std::fabs((p.x - a0.x) - (q.x - b0.x)) > tol ||
                std::fabs((p.y - a0.y) - (q.y - b0.y)) > tol)
                return std::nullopt;
        }
    }
    return Punct2{b0.x - a0.x, b0.y - a0.y};
}

int64_t Decupaj::puncte() const {
    return baza_ ? baza_->puncte() : puncte_;
}

// A region of rings that do not cross, filled as they stand, made of `surse`.
std::shared_ptr<const Decupaj> Decupaj::din_inele(const Decupaj& model, std::vector<Puncte> plate,
                                                  std::vector<Subcale> subcai, Surse surse) {
    auto d = std::shared_ptr<Decupaj>(new Decupaj(model.buget_, model.pret_));
    d->cale_ = Cale(model.cale_.m);
    d->cale_.subcai = std::move(subcai);
    d->numarate_ = numar(d->cale_.subcai);
    model.buget_.varfuri(d->numarate_);
    d->puncte_ = d->numarate_;
    d->dupa_regula_ = true;
    d->gol_ = d->cale_.subcai.empty();
    bool prim = true;
    for (const Subcale& s : d->cale_.subcai)
        for (const Punct3& p : s.pts) {
            if (prim) d->cutie_ = {p.x, p.y, p.x, p.y};
            prim = false;
            d->cutie_ = {std::min(d->cutie_[0], p.x), std::min(d->cutie_[1], p.y),
                         std::max(d->cutie_[2], p.x), std::max(d->cutie_[3], p.y)};
        }
    d->dreptunghi_ = dreptunghi(d->cale_);
    auto r = std::make_unique<Regiune>();
    r->puncte = numar(plate);
    model.buget_.varfuri(r->puncte);
    r->subcai = d->cale_.subcai;
    r->puncte += numar(r->subcai);
    model.buget_.varfuri(numar(r->subcai));
    r->plate = std::move(plate);
    if (r->plate.size() == 1) r->convex = import_vector::convex(r->plate[0]);
    d->regiune_ = std::move(r);
    d->surse_ = std::move(surse);
    return d;
}

std::shared_ptr<const Decupaj> Decupaj::nefacut(const Decupaj& alt, bool scump) const {
    auto r = std::shared_ptr<Decupaj>(new Decupaj(buget_, pret_));
    r->gol_ = false;
    (scump ? r->prea_scump_ : r->prea_incrucisat_) = true;
    const Cutie &a = cutie_, &b = alt.cutie_;
    r->cutie_ = {std::max(a[0], b[0]), std::max(a[1], b[1]), std::min(a[2], b[2]),
                 std::min(a[3], b[3])};
    return r;
}

std::shared_ptr<const Decupaj> Decupaj::intersecteaza(std::shared_ptr<const Decupaj> in, Cale cale,
                                                      Buget& buget, int64_t& lucru, bool nenul) {
    return intersecteaza(std::move(in),
                         std::make_shared<const Decupaj>(std::move(cale), buget, nenul), lucru);
}

std::shared_ptr<const Decupaj> Decupaj::intersecteaza(std::shared_ptr<const Decupaj> in,
                                                      std::shared_ptr<const Decupaj> nou,
                                                      int64_t& lucru) {
    if (!in) return nou;
    if (in->gol_) return in;
    if (nou->gol_ || in->cale_._nefinit || nou->cale_._nefinit) return nou;
    if (disjuncte(nou->cutie_, in->cutie_))
        return std::shared_ptr<const Decupaj>(new Decupaj(nou->buget_, nou->pret_));
    if (in->prea_incrucisat_ || in->prea_scump_) return in->nefacut(*nou, in->prea_scump_);
    if (in->dreptunghi_ && inauntru(nou->cutie_, *in->dreptunghi_)) return nou;
    if (nou->dreptunghi_ && inauntru(in->cutie_, *nou->dreptunghi_)) return in;
    if (in->dreptunghi_ && nou->dreptunghi_) {
        const Cutie& a = *in->dreptunghi_;
        const Cutie& b = *nou->dreptunghi_;
        const double x0 = std::max(a[0], b[0]), y0 = std::max(a[1], b[1]);
        const double x1 = std::min(a[2], b[2]), y1 = std::min(a[3], b[3]);
        const Puncte p{{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
        auto x = std::make_shared<Sursa>(nou->buget_);
        x->plate = {p};
        x->subcai = {drept(p)};
        x->puncte = 8;
        x->intalniri = 0;
        nou->buget_.varfuri(x->puncte);
        x->termina();
        return din_inele(*nou, {p}, {drept(p)}, {std::move(x)});
    }
    try {
        const Surse& sa = in->surse(&lucru);
        const Surse& sb = nou->surse(&lucru);
        if (sa.empty()) return in;
        if (sb.empty()) return nou;
        for (const Surse* s : {&sa, &sb})
            for (const std::shared_ptr<const Sursa>& x : *s)
                if (x->prea_mare) return in->nefacut(*nou, true);
        // Inside a convex region whole, by its points alone.
        if (const auto& c = in->convex(&lucru); c && toate_in_convex(*c, sb[0]->plate)) return nou;
        if (const auto& c = nou->convex(&lucru))
            for (const std::shared_ptr<const Sursa>& x : sa)
                if (toate_in_convex(*c, x->plate)) return in;
        // Past as many sets as the overlay takes, the outer region counts as
        // one, its own rings.
        Surse a = sa;
        if (a.size() + sb.size() > static_cast<size_t>(MAX_SETURI)) {
            const Regiune& ra = in->regiune(&lucru);
            if (ra.prea_incrucisata || ra.prea_scumpa) return in->nefacut(*nou, ra.prea_scumpa);
            auto x = std::make_shared<Sursa>(in->buget_);
            x->plate = ra.plate;
            x->subcai = ra.subcai;
            x->puncte = numar(x->plate) + numar(x->subcai);
            in->buget_.varfuri(x->puncte);
            x->termina();
            a = {std::move(x)};
        }
        size_t proprii = 0;
        for (const Surse* s : {static_cast<const Surse*>(&a), &sb})
            for (const std::shared_ptr<const Sursa>& x : *s) {
                const size_t p = x->proprii();
                if (p > MAX_INTALNIRI) return in->nefacut(*nou, false);
                proprii += p;
            }
        // Of the outer region, only rings whose boxes reach the inner one's
        // can cover any of it: the others wind round none of its points.
        Cutie cb = sb[0]->cutii[0];
        for (const std::shared_ptr<const Sursa>& x : sb)
            for (const Cutie& c : x->cutii)
                cb = {std::min(cb[0], c[0]), std::min(cb[1], c[1]), std::max(cb[2], c[2]),
                      std::max(cb[3], c[3])};
        std::vector<const Puncte*> inele;
        std::vector<uint8_t> set;
        std::vector<bool> nenul;
        std::vector<std::pair<const Sursa*, size_t>> loc;
        int64_t puncte = 0;
        bool toata_a = true;
        for (const Surse* s : {static_cast<const Surse*>(&a), &sb})
            for (const std::shared_ptr<const Sursa>& x : *s) {
                for (size_t i = 0; i < x->plate.size(); ++i) {
                    if (s == &a && disjuncte(x->cutii[i], cb)) {
                        toata_a = false;
                        continue;
                    }
                    inele.push_back(&x->plate[i]);
                    set.push_back(static_cast<uint8_t>(nenul.size()));
                    loc.emplace_back(x.get(), i);
                    puncte += static_cast<int64_t>(x->plate[i].size());
                }
                nenul.push_back(x->nenul);
            }
        if (!in->plateste(COST_SUPRAPUNERE + COST_PUNCT * puncte, &lucru))
            return in->nefacut(*nou, true);
        const RegiuneInele ri = intersectie_inele(inele, set, nenul, static_cast<int>(a.size()),
                                                  proprii + MAX_INTALNIRI + 1);
        // What the outlines meet beyond those each has of its own.
        const size_t intre = ri.intalniri - std::min(ri.intalniri, proprii);
        in->cheltuie(COST_INTALNIRE * static_cast<int64_t>(intre) + COST_PUNCT * ri.noduri, &lucru);
        if (!ri.complet || intre > MAX_INTALNIRI) return in->nefacut(*nou, false);
        // One inside the other: its curves stay as they are.
        if (ri.ca_setul[1]) return nou;
        if (ri.ca_setul[0] && toata_a) return in;
        std::vector<Puncte> plate;
        std::vector<Subcale> subcai;
        for (const size_t i : ri.margini) {
            const auto [x, k] = loc[i];
            plate.push_back(x->plate[k]);
            subcai.push_back(x->subcai[k]);
        }
        for (const Puncte& p : ri.piese) {
            subcai.push_back(drept(p));
            plate.push_back(p);
        }
        Surse toate = a;
        toate.insert(toate.end(), sb.begin(), sb.end());
        return din_inele(*nou, std::move(plate), std::move(subcai), std::move(toate));
    } catch (const geos::EroareGeos&) {
        // Outlines GEOS cannot node: the inner one, as it is.
        return nou;
    }
}

std::optional<Cale> Decupaj::umplere(const Cale& cale, bool nenul, Buget& buget,
                                     BugetDecupaje* pret, bool& nefacuta) {
    size_t inchise = 0;
    int64_t de_facut = 0;
    for (const Subcale& s : cale.subcai) {
        inchise += s.inchis && s.pts.size() > 2;
        de_facut += de_aplatizat(s);
    }
    if (inchise == 0) return std::nullopt;
    // One part whose points, control points too, turn one way once round:
    // its curves turn so as well, and nothing is covered twice.
    if (cale.subcai.size() == 1) {
        const geometrie::Varfuri& v = cale.subcai[0].pts;
        if (v.size() <= 3) return std::nullopt;
        Puncte p;
        bool arce = false;
        for (const Punct3& q : v) {
            p.push_back({q.x, q.y});
            arce = arce || (q.b != 0 && !geometrie::e_control(q.b));
        }
        if (!arce && import_vector::convex(std::move(p))) return std::nullopt;
    }
    if (de_facut > MAX_PUNCTE_REGIUNE) {
        nefacuta = true;
        return std::nullopt;
    }
    // The region is made and gone: what it holds on the way is counted
    // apart, and past the import's limits the path is filled as it is.
    Buget ciorna(buget.nume());
    try {
        const Decupaj d(cale, ciorna, nenul, pret);
        const Regiune& r = d.regiune(nullptr);
        if (r.prea_incrucisata || r.prea_scumpa) {
            nefacuta = true;
            return std::nullopt;
        }
        if (!r.intre_parti && (!nenul || r.la_fel) && r.toate) return std::nullopt;
        Cale c(cale.m);
        c.subcai = r.subcai;
        return c;
    } catch (const model::EroareFisier&) {
        nefacuta = true;
        return std::nullopt;
    }
}

QString Decupaj::text_nenula_nefacuta() {
    return limbi::tr("fills by the nonzero rule past the import's limits (filled even-odd)");
}

QString Decupaj::text_prea_incrucisat() {
    return limbi::tr("shading fills in clips whose edges meet more than {n} times",
                     {{"n", QString::number(MAX_INTALNIRI)}});
}

QString Decupaj::text_prea_scump() {
    return limbi::tr("shading fills in clips past the work the page can afford");
}

const Decupaj::Grupare& Decupaj::grupare(int64_t* lucru) const {
    if (!grupare_) {
        if (baza_) {
            grupare_ = baza_->grupare(lucru);
            return *grupare_;
        }
        dupa_regula(lucru);
        Grupare g;
        if (prea_scump_)
            g.prea_scump = true;
        else if (prea_incrucisat_)
            g.prea_incrucisat = true;
        else if (gol_)
            g.forme = 0;
        else if (cale_._nefinit)
            g.dincolo = 1; // beyond any limit: one path beyond it
        else
            g.forme = _numar_forme(umplere_ ? *umplere_ : cale_, true, false, &g.dincolo);
        buget_.masura.grupate += puncte_;
        grupare_ = g;
    }
    return *grupare_;
}

QList<model::FormaPtr> Decupaj::forme(const QString& umplere, double opacitate) const {
    if (baza_) {
        // The base's shapes, moved.
        QList<model::FormaPtr> r = baza_->forme(umplere, opacitate);
        for (const model::FormaPtr& f : r)
            for (const auto& [camp, axa] : model::pozitionale(f->tip)) {
                const double d = axa == model::X ? deplasare_.x : deplasare_.y;
                f->campuri.seteaza(camp, formule::fmt(f->campuri.valoare(camp).toDouble() + d));
            }
        return r;
    }
    dupa_regula(nullptr);
    if (prea_incrucisat_ || prea_scump_ || gol_) return {};
    if (!facute_) {
        facute_ = true;
        forme_ = _forme_din_cale(umplere_ ? *umplere_ : cale_, umplere, std::nullopt, LAYER,
                                 std::nullopt, opacitate);
    }
    // Copies, so that no two fills share a shape, nor the one kept here.
    QList<model::FormaPtr> r;
    for (const model::FormaPtr& f : forme_) {
        auto c = std::make_shared<model::Forma>(*f);
        if (c->umplere) {
            c->umplere = _culoare(umplere);
            c->opacitate = std::clamp(opacitate, 0.0, 1.0);
        }
        r.append(std::move(c));
    }
    return r;
}

} // namespace import_vector
