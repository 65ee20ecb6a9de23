#include "schimb/import_vector_decupaj.h"

#include "geometrie/geos.h"
#include "geometrie/intalniri.h"
#include "limbi/limbi.h"
#include "operatii/operatii.h"
#include "schimb/import_vector_decupaj_fete.h"

#include <algorithm>
#include <optional>
#include <vector>

namespace import_vector {

using Cutie = std::array<double, 4>;

// The rings of a region touch only where the edges of the clip it was made
// of meet, at most four times for each such meeting.
constexpr size_t MAX_PROPRII = 4 * Decupaj::MAX_INTALNIRI + 4096;

// The region as GEOS overlays it: the closed parts flattened, covered by
// the path's rule.
struct Decupaj::Regiune {
    geos::Geometrie g;
    geos::Pregatita pregatita;
    int64_t puncte = 0;            // counted against the budget while held
    size_t intalniri = 0;          // of its parts' edges, counted before GEOS saw them
    bool prea_incrucisata = false; // past MAX_INTALNIRI: not made
    bool la_fel = true;            // the even-odd fill of the path covers the same
    bool intre_parti = false;      // parts meet one another, not only themselves
    // Parts that meet nothing: those that edge the region, by their place in
    // the path; none when parts meet.
    std::optional<std::vector<size_t>> margini;
    // Where the rings GEOS made of it touch one another, counted once it is
    // overlaid, up to just past the limit: what an overlay meets is what
    // lies beyond those.
    mutable std::optional<size_t> proprii;
    size_t atingeri_proprii() const {
        if (!proprii) proprii = geos::intalniri(g.get(), MAX_PROPRII + 1).total();
        return *proprii;
    }
};

namespace {

// What the overlays cost, in operations of the page that take about as long:
// a point of an outline made into a region, an overlay besides its points,
// and a meeting of edges the repair or the overlay nodes.
constexpr int64_t COST_PUNCT = 16;
constexpr int64_t COST_SUPRAPUNERE = 1000;
constexpr int64_t COST_INTALNIRE = 64;

bool disjuncte(const Cutie& a, const Cutie& b) {
    return a[2] <= b[0] || b[2] <= a[0] || a[3] <= b[1] || b[3] <= a[1];
}
bool inauntru(const Cutie& a, const Cutie& in) {
    return a[0] >= in[0] && a[1] >= in[1] && a[2] <= in[2] && a[3] <= in[3];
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

std::vector<const GEOSGeometry*> parti(const GEOSGeometry* g) {
    std::vector<const GEOSGeometry*> r;
    if (geos::tip(g) == GEOS_POLYGON) {
        if (!geos::e_gol(g)) r.push_back(g);
        return r;
    }
    for (int i = 0; i < geos::numar_membri(g); ++i)
        if (const GEOSGeometry* p = geos::membru(g, i); !geos::e_gol(p)) r.push_back(p);
    return r;
}

Cutie cutie_de(const GEOSGeometry* g) {
    const geos::Anvelopa e = geos::anvelopa(g);
    return {e.xmin, e.ymin, e.xmax, e.ymax};
}

// The overlap of two regions, each made of parts apart from one another:
// part by part of the one of more parts against the other, so that rings
// nested in rings (whose boxes all overlap) are never noded all together.
geos::Geometrie suprapunere(const GEOSGeometry* a, const GEOSPreparedGeometry& pa,
                            const GEOSGeometry* b, const GEOSPreparedGeometry& pb) {
    std::vector<const GEOSGeometry*> pa_ = parti(a), pb_ = parti(b);
    const GEOSPreparedGeometry* unul = &pa;
    if (pa_.size() > pb_.size()) {
        std::swap(pa_, pb_);
        unul = &pb;
    }
    std::vector<Cutie> cutii;
    for (const GEOSGeometry* p : pa_)
        cutii.push_back(cutie_de(p));
    std::vector<GEOSGeometry*> r;
    const auto adauga = [&](geos::Geometrie g) {
        for (const GEOSGeometry* p : parti(g.get()))
            if (geos::tip(p) == GEOS_POLYGON) r.push_back(geos::clona(p).release());
    };
    for (const GEOSGeometry* q : pb_) {
        if (geos::acopera(unul, q)) {
            adauga(geos::clona(q));
            continue;
        }
        const Cutie c = cutie_de(q);
        for (size_t i = 0; i < pa_.size(); ++i)
            if (!disjuncte(c, cutii[i])) adauga(geos::intersectie(pa_[i], q));
    }
    if (r.empty()) return geos::poligon_gol();
    return geos::verifica(GEOSGeom_createCollection_r(geos::context(), GEOS_MULTIPOLYGON, r.data(),
                                                      static_cast<unsigned>(r.size())));
}

void adauga_inel(const GEOSGeometry* inel, Cale& c, int64_t& n) {
    std::vector<Punct2> p = geos::puncte(inel);
    if (p.size() > 1) p.pop_back(); // GEOS repeats the first
    if (p.size() < 3) return;
    Subcale s;
    s.inchis = true;
    for (const Punct2& q : p)
        s.pts.push_back({q.x, q.y, 0.0});
    n += static_cast<int64_t>(s.pts.size());
    c.subcai.push_back(std::move(s));
}

} // namespace

Decupaj::Decupaj(Cale cale, Buget& buget, bool nenul) : Decupaj(std::move(cale), buget, 0, nenul) {
    numarate_ = cale_.numarate();
}

Decupaj::Decupaj(Cale cale, Buget& buget, int64_t numarate, bool nenul)
    : cale_(std::move(cale)), buget_(buget), numarate_(numarate), nenul_(nenul) {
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

// Held before it is made, so that its points go back with the region even
// when GEOS fails on the way; a region GEOS could not make has none. What
// its parts' edges meet is counted first, up to MAX_INTALNIRI: the region
// then costs by its edges and what they meet.
const Decupaj::Regiune& Decupaj::regiune() const {
    if (regiune_) return *regiune_;
    regiune_ = std::make_unique<Regiune>();
    Regiune& r = *regiune_;
    std::vector<geometrie::Puncte> plate;
    std::vector<size_t> parte; // of each flattened part, its place in the path
    for (size_t i = 0; i < cale_.subcai.size(); ++i) {
        const Subcale& s = cale_.subcai[i];
        if (!s.inchis || s.pts.size() < 3) continue;
        geometrie::Puncte p = operatii::aplatizeaza(geometrie::_aplatizeaza(s.pts, true), true);
        if (p.size() < 3) continue;
        buget_.varfuri(static_cast<int64_t>(p.size()));
        r.puncte += static_cast<int64_t>(p.size());
        plate.push_back(std::move(p));
        parte.push_back(i);
    }
    const geometrie::Intalniri toate = geometrie::intalniri(plate, MAX_INTALNIRI + 1);
    r.intalniri = toate.total();
    if (r.intalniri > MAX_INTALNIRI) {
        r.prea_incrucisata = true;
        return r;
    }
    if (r.intalniri > 0) {
        size_t singure = 0;
        for (const geometrie::Puncte& p : plate)
            singure +=
                geometrie::intalniri(std::vector<const geometrie::Puncte*>{&p}, MAX_INTALNIRI + 1)
                    .total();
        r.intre_parti = r.intalniri > singure;
    }
    RegiuneInele ri = regiune_inele(plate, r.intalniri, nenul_);
    r.la_fel = ri.la_fel;
    if (r.intalniri == 0) {
        r.margini.emplace();
        for (const size_t i : ri.margini)
            r.margini->push_back(parte[i]);
    }
    r.pregatita = geos::pregateste(ri.g.get());
    r.g = std::move(ri.g);
    return r;
}

void Decupaj::dupa_regula(int64_t* lucru) const {
    if (dupa_regula_ || prea_incrucisat_ || gol_ || cale_._nefinit) return;
    dupa_regula_ = true;
    const bool facuta = regiune_ != nullptr;
    const Regiune& r = regiune();
    if (lucru && !facuta)
        *lucru += COST_PUNCT * r.puncte + COST_INTALNIRE * static_cast<int64_t>(r.intalniri);
    // Past the limit a nonzero fill cannot be made, and is left out by name;
    // an even-odd one is the path's own fill, as before.
    if (r.prea_incrucisata) {
        if (nenul_) prea_incrucisat_ = true;
        return;
    }
    // Parts that meet nothing but themselves fill as the path does (a bow
    // tie stays one outline), unless a nonzero fill covers more.
    if (!r.intre_parti && (!nenul_ || r.la_fel)) return;
    Cale c(cale_.m);
    int64_t n = 0;
    if (r.margini) {
        // Its own parts, curves and all.
        for (const size_t i : *r.margini) {
            n += static_cast<int64_t>(cale_.subcai[i].pts.size());
            c.subcai.push_back(cale_.subcai[i]);
        }
    } else
        for (int i = 0; i < geos::numar_membri(r.g.get()); ++i) {
            const GEOSGeometry* p = geos::membru(r.g.get(), i);
            if (geos::tip(p) != GEOS_POLYGON) continue;
            adauga_inel(geos::exterior(p), c, n);
            for (int j = 0; j < geos::numar_gauri(p); ++j)
                adauga_inel(geos::gaura(p, j), c, n);
        }
    buget_.varfuri(n);
    numarate_ += n;
    puncte_ = n;
    cale_ = std::move(c);
}

std::shared_ptr<const Decupaj> Decupaj::intersecteaza(std::shared_ptr<const Decupaj> in, Cale cale,
                                                      Buget& buget, int64_t& lucru, bool nenul) {
    auto nou = std::make_shared<const Decupaj>(std::move(cale), buget, nenul);
    if (!in) return nou;
    if (in->gol_) return in;
    if (nou->gol_ || in->cale_._nefinit || nou->cale_._nefinit) return nou;
    auto fara_nimic = [&] {
        return std::shared_ptr<const Decupaj>(new Decupaj(Cale(nou->cale_.m), buget, int64_t{0}));
    };
    if (disjuncte(nou->cutie_, in->cutie_)) return fara_nimic();
    // Too many meetings to make, in the part of the page both boxes share.
    auto prea_incrucisat = [&] {
        auto r = std::shared_ptr<Decupaj>(new Decupaj(Cale(nou->cale_.m), buget, int64_t{0}));
        r->gol_ = false;
        r->prea_incrucisat_ = true;
        const Cutie &a = in->cutie_, &b = nou->cutie_;
        r->cutie_ = {std::max(a[0], b[0]), std::max(a[1], b[1]), std::min(a[2], b[2]),
                     std::min(a[3], b[3])};
        return std::shared_ptr<const Decupaj>(std::move(r));
    };
    if (in->prea_incrucisat_) return prea_incrucisat();
    if (in->dreptunghi_ && inauntru(nou->cutie_, *in->dreptunghi_)) return nou;
    if (nou->dreptunghi_ && inauntru(in->cutie_, *nou->dreptunghi_)) return in;
    if (in->dreptunghi_ && nou->dreptunghi_) {
        const Cutie& a = *in->dreptunghi_;
        const Cutie& b = *nou->dreptunghi_;
        const double x0 = std::max(a[0], b[0]), y0 = std::max(a[1], b[1]);
        const double x1 = std::min(a[2], b[2]), y1 = std::min(a[3], b[3]);
        Cale r(nou->cale_.m);
        r.subcai.push_back({{{x0, y0, 0.0}, {x1, y0, 0.0}, {x1, y1, 0.0}, {x0, y1, 0.0}}, true});
        buget.varfuri(4);
        return std::shared_ptr<const Decupaj>(new Decupaj(std::move(r), buget, int64_t{4}));
    }
    try {
        const bool facuta = in->regiune_ != nullptr;
        const Regiune& a = in->regiune();
        if (!facuta)
            lucru += COST_PUNCT * a.puncte + COST_INTALNIRE * static_cast<int64_t>(a.intalniri);
        if (a.prea_incrucisata) return prea_incrucisat();
        if (!a.g) return nou;
        if (geos::e_gol(a.g.get())) return in;
        // Inside the outer region whole, by its box alone: it stays as it is.
        const Cutie& c = nou->cutie_;
        lucru += COST_PUNCT * 4;
        if (geos::acopera(
                a.pregatita.get(),
                geos::poligon({{c[0], c[1]}, {c[2], c[1]}, {c[2], c[3]}, {c[0], c[3]}}).get()))
            return nou;
        const Regiune& b = nou->regiune();
        lucru += COST_SUPRAPUNERE + COST_PUNCT * (a.puncte + b.puncte) +
                 COST_INTALNIRE * static_cast<int64_t>(b.intalniri);
        if (b.prea_incrucisata) return prea_incrucisat();
        if (!b.g) return nou;
        if (geos::e_gol(b.g.get())) return nou;
        // What the two outlines meet is what the overlay, and the tests of
        // one inside the other, cost: the meetings of both together less
        // those of each alone.
        // Counting them costs about what a point does.
        const size_t pa = a.atingeri_proprii(), pb = b.atingeri_proprii();
        lucru += COST_PUNCT * static_cast<int64_t>(pa + pb);
        if (pa > MAX_PROPRII || pb > MAX_PROPRII) return prea_incrucisat();
        const size_t proprii = pa + pb;
        std::vector<geos::Geometrie> ambele;
        ambele.push_back(geos::clona(a.g.get()));
        ambele.push_back(geos::clona(b.g.get()));
        const geometrie::Intalniri m =
            geos::intalniri(geos::colectie(std::move(ambele)).get(), proprii + MAX_INTALNIRI + 1);
        const size_t intre = m.total() - std::min(m.total(), proprii);
        lucru += COST_INTALNIRE * static_cast<int64_t>(intre);
        if (intre > MAX_INTALNIRI) return prea_incrucisat();
        // One inside the other: its curves stay as they are.
        if (geos::acopera(a.pregatita.get(), b.g.get())) return nou;
        if (geos::acopera(b.pregatita.get(), a.g.get())) return in;
        const geos::Geometrie x = suprapunere(a.g.get(), *a.pregatita, b.g.get(), *b.pregatita);
        Cale r(nou->cale_.m);
        int64_t n = 0;
        for (int i = 0; i < geos::numar_membri(x.get()); ++i) {
            const GEOSGeometry* p = geos::membru(x.get(), i);
            if (geos::tip(p) != GEOS_POLYGON) continue;
            adauga_inel(geos::exterior(p), r, n);
            for (int j = 0; j < geos::numar_gauri(p); ++j)
                adauga_inel(geos::gaura(p, j), r, n);
        }
        buget.varfuri(n);
        // Polygons GEOS made: filled as they stand, nothing to sort out again.
        auto d = std::shared_ptr<Decupaj>(new Decupaj(std::move(r), buget, n));
        d->dupa_regula_ = true;
        return d;
    } catch (const geos::EroareGeos&) {
        // Outlines GEOS cannot overlay: the inner one, as it is.
        return nou;
    }
}

QString Decupaj::text_prea_incrucisat() {
    return limbi::tr("shading fills in clips whose edges meet more than {n} times",
                     {{"n", QString::number(MAX_INTALNIRI)}});
}

const Decupaj::Grupare& Decupaj::grupare(int64_t* lucru) const {
    if (!grupare_) {
        dupa_regula(lucru);
        Grupare g;
        if (prea_incrucisat_)
            g.prea_incrucisat = true;
        else if (cale_._nefinit)
            g.dincolo = 1; // beyond any limit: one path beyond it
        else
            g.forme = _numar_forme(cale_, true, false, &g.dincolo);
        buget_.masura.grupate += puncte_;
        grupare_ = g;
    }
    return *grupare_;
}

QList<model::FormaPtr> Decupaj::forme(const QString& umplere, double opacitate) const {
    dupa_regula(nullptr);
    if (prea_incrucisat_) return {};
    if (!facute_) {
        facute_ = true;
        forme_ = _forme_din_cale(cale_, umplere, std::nullopt, LAYER, std::nullopt, opacitate);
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
