// Whether a record made from an area is a sound outline: its flattened
// outline goes once round what it covers without crossing itself, and its
// holes lie inside that cover, apart from each other. Rings may touch.

#include "operatii/operatii_intern.h"

#include "baza/numere.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>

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

// The edge a-b's share of the winding number about p.
int trecere(Punct2 a, Punct2 b, Punct2 p) {
    const double stanga = (b.x - a.x) * (p.y - a.y) - (p.x - a.x) * (b.y - a.y);
    if (a.y <= p.y) return b.y > p.y && stanga > 0 ? 1 : 0;
    return b.y <= p.y && stanga < 0 ? -1 : 0;
}

// The edges of a ring in a segment tree over horizontal bands: an edge sits
// in the few nodes that cover the bands it spans, and the winding number
// about a point reads only the nodes above its band's leaf. An edge tall
// across many bands costs a few entries, not one per band.
class Benzi {
public:
    explicit Benzi(const Puncte& r) : r_(r) {
        const auto [jos, sus] = std::minmax_element(
            r.begin(), r.end(), [](const Punct2& a, const Punct2& b) { return a.y < b.y; });
        y0_ = jos->y;
        y1_ = sus->y;
        frunze_ = 1;
        while (frunze_ < std::max<std::size_t>(1, r.size() / 4))
            frunze_ *= 2;
        h_ = (y1_ - y0_) / static_cast<double>(frunze_);
        noduri_.resize(2 * frunze_);
        for (std::size_t i = 0; i < r.size(); ++i) {
            const Punct2 a = r[i], b = r[(i + 1) % r.size()];
            std::size_t k0 = banda(std::min(a.y, b.y)) + frunze_;
            std::size_t k1 = banda(std::max(a.y, b.y)) + frunze_ + 1;
            for (; k0 < k1; k0 /= 2, k1 /= 2) {
                if (k0 & 1) noduri_[k0++].push_back(static_cast<std::uint32_t>(i));
                if (k1 & 1) noduri_[--k1].push_back(static_cast<std::uint32_t>(i));
            }
        }
    }
    int infasurare(Punct2 p) const {
        if (!(p.y >= y0_ && p.y <= y1_)) return 0;
        int w = 0;
        for (std::size_t k = banda(p.y) + frunze_; k >= 1; k /= 2)
            for (std::uint32_t i : noduri_[k])
                w += trecere(r_[i], r_[(i + 1) % r_.size()], p);
        return w;
    }

private:
    const Puncte& r_;
    double y0_ = 0, y1_ = 0, h_ = 0;
    std::size_t frunze_ = 1;
    std::vector<std::vector<std::uint32_t>> noduri_;
    std::size_t banda(double y) const {
        if (!(h_ > 0)) return 0;
        const double k = std::floor((y - y0_) / h_);
        return static_cast<std::size_t>(std::clamp(k, 0.0, static_cast<double>(frunze_ - 1)));
    }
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

        const Benzi benzi(contur);
        geos::ArboreSTR arbore;
        for (std::size_t k = 0; k < gauri.size(); ++k) {
            geos::Anvelopa a{gauri[k][0].x, gauri[k][0].y, gauri[k][0].x, gauri[k][0].y};
            for (const Punct2& q : gauri[k])
                a = {std::min(a.xmin, q.x), std::min(a.ymin, q.y), std::max(a.xmax, q.x),
                     std::max(a.ymax, q.y)};
            arbore.adauga(a, k);
        }
        std::vector<std::unique_ptr<Benzi>> benzi_gauri(gauri.size());
        std::vector<geos::Geometrie> rele_fete;
        const int n = geos::numar_membri(fete.get());
        for (int i = 0; i < n; ++i) {
            const GEOSGeometry* fata = geos::membru(fete.get(), i);
            if (geos::e_gol(fata)) continue;
            const geos::Geometrie punct = geos::verifica(GEOSPointOnSurface_r(h, fata));
            if (geos::e_gol(punct.get())) continue;
            const std::vector<Punct2> pp = geos::puncte(punct.get());
            const Punct2 p = pp.front();
            const int w = benzi.infasurare(p);
            bool rea = w != 0 && w != 1;
            int in_gauri = 0;
            if (!gauri.empty())
                arbore.cauta({p.x, p.y, p.x, p.y}, [&](std::size_t k) {
                    if (!benzi_gauri[k]) benzi_gauri[k] = std::make_unique<Benzi>(gauri[k]);
                    const int wg = benzi_gauri[k]->infasurare(p);
                    if (wg != 0) ++in_gauri;
                    if (wg > 1 || wg < -1) rea = true;
                });
            if (in_gauri > 1 || (in_gauri == 1 && w != 1)) rea = true;
            if (rea) rele_fete.push_back(geos::clona(fata));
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

// The record read back as the pass reads it: texts parsed, the box corner of
// its points put at ("x", "y").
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
    std::vector<Varfuri> inele{inel(f.puncte)};
    for (const PuncteText& g : f.inele)
        inele.push_back(inel(g));
    const ValoriEvaluate origine{{QStringLiteral("x"), 0.0}, {QStringLiteral("y"), 0.0}};
    const std::vector<Varfuri> gauri(inele.begin() + 1, inele.end());
    const geometrie::Cutie b =
        geometrie::cutie(model::POLILINIE, origine, inele.front(), f.inchisa, {}, gauri);
    const double dx = nr(f.campuri.valoare(QStringLiteral("x"))) - b[0];
    const double dy = nr(f.campuri.valoare(QStringLiteral("y"))) - b[1];
    for (Varfuri& v : inele)
        for (Punct3& p : v) {
            p.x += dx;
            p.y += dy;
        }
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
