// Finished paths become shapes: one closed outline a rectangle or polyline,
// several closed ones one polyline with holes, open ones lines and polylines.

#include "formule/formule.h"
#include "schimb/dxf_io.h"
#include "schimb/import_vector.h"
#include "schimb/import_vector_inele.h"

#include <QColor>
#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <optional>
#include <vector>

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

// Which ring holds which, for the rings a count just grouped: the PDF page
// counts each path's shapes as it is painted and makes them once the page
// is read whole, and a path of many rings is not grouped twice. Kept by
// value and compared whole, so another path never takes its place.
struct Amintire {
    std::vector<Varfuri> inele;
    std::vector<int> adancime;
    std::vector<std::optional<size_t>> parinte;
    std::vector<double> arie_cutie;
};

thread_local std::optional<Amintire> amintire;

// Below this many vertices grouping again costs less than keeping a copy.
constexpr size_t DE_AMINTIT = 20000;

size_t varfuri(const std::vector<const Varfuri*>& inchise) {
    size_t n = 0;
    for (const Varfuri* v : inchise)
        n += v->size();
    return n;
}

void aminteste(const std::vector<const Varfuri*>& inchise, const Cuib& c) {
    if (varfuri(inchise) < DE_AMINTIT) return;
    Amintire a;
    a.inele.reserve(inchise.size());
    for (const Varfuri* v : inchise)
        a.inele.push_back(*v);
    a.adancime = c.adancime;
    a.parinte = c.parinte;
    for (const Inel& i : c.inele)
        a.arie_cutie.push_back(i.arie_cutie);
    amintire = std::move(a);
}

bool e_amintirea(const std::vector<const Varfuri*>& inchise) {
    if (!amintire || amintire->inele.size() != inchise.size()) return false;
    for (size_t i = 0; i < inchise.size(); ++i)
        if (amintire->inele[i] != *inchise[i]) return false;
    return true;
}

// The shapes of the closed subpaths: each one that no other holds, and each
// island inside a hole, is a shape; each one right inside a shape is its hole.
QList<model::FormaPtr> din_inchise(const std::vector<const Varfuri*>& inchise,
                                   const QString& layer) {
    if (inchise.size() == 1) return {dxf_io::_din_varfuri(*inchise.front(), true, layer)};
    std::vector<int> adancime;
    std::vector<std::optional<size_t>> parinte;
    std::vector<double> arie_cutie;
    if (e_amintirea(inchise)) {
        adancime = std::move(amintire->adancime);
        parinte = std::move(amintire->parinte);
        arie_cutie = std::move(amintire->arie_cutie);
        amintire.reset();
    } else {
        Cuib c = _cuib(inchise);
        adancime = std::move(c.adancime);
        parinte = std::move(c.parinte);
        for (const Inel& i : c.inele)
            arie_cutie.push_back(i.arie_cutie);
    }
    // Holes in the order of their boxes, largest first, as one outline had them.
    std::vector<size_t> dupa_cutie(inchise.size());
    for (size_t i = 0; i < dupa_cutie.size(); ++i)
        dupa_cutie[i] = i;
    std::stable_sort(dupa_cutie.begin(), dupa_cutie.end(),
                     [&](size_t p, size_t q) { return arie_cutie[p] > arie_cutie[q]; });
    std::vector<std::vector<const Varfuri*>> gauri(inchise.size());
    for (const size_t g : dupa_cutie)
        if (adancime[g] % 2) gauri[*parinte[g]].push_back(inchise[g]);
    QList<model::FormaPtr> r;
    for (size_t i = 0; i < inchise.size(); ++i) {
        if (adancime[i] % 2) continue;
        r.append(gauri[i].empty() ? dxf_io::_din_varfuri(*inchise[i], true, layer)
                                  : cu_gauri(*inchise[i], gauri[i], layer));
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

namespace {

// A max tree over slots, each empty (-inf) or holding a number.
class ArboreMax {
public:
    explicit ArboreMax(size_t n) {
        while (m_ < n)
            m_ *= 2;
        v_.assign(2 * m_, -std::numeric_limits<float>::infinity());
    }
    void pune(size_t i, float x) {
        i += m_;
        v_[i] = x;
        for (i /= 2; i >= 1; i /= 2) {
            const float y = std::max(v_[2 * i], v_[2 * i + 1]);
            if (v_[i] == y) break;
            v_[i] = y;
        }
    }
    // A slot below `n` holding at least `a`, if any.
    std::optional<size_t> gaseste(size_t n, float a) const {
        if (n == 0) return std::nullopt;
        // Down from the root, leftmost first, through nodes that start below n.
        size_t nod = 1, st = 0, lat = m_;
        std::array<std::array<size_t, 3>, 64> stiva;
        size_t sus = 0;
        while (true) {
            if (st < n && v_[nod] >= a) {
                if (lat == 1) return st;
                lat /= 2;
                stiva[sus++] = {2 * nod + 1, st + lat, lat};
                nod = 2 * nod;
                continue;
            }
            if (sus == 0) return std::nullopt;
            const auto [u, s, l] = stiva[--sus];
            nod = u;
            st = s;
            lat = l;
        }
    }

private:
    size_t m_ = 1;
    std::vector<float> v_;
};

// A box in floats, never smaller than the one it stands for.
struct CutieF {
    float x0, y0, x1, y1;
};

float jos_f(double v) {
    const float f = static_cast<float>(v);
    return static_cast<double>(f) > v ? std::nextafter(f, -std::numeric_limits<float>::infinity())
                                      : f;
}
float sus_f(double v) {
    const float f = static_cast<float>(v);
    return static_cast<double>(f) < v ? std::nextafter(f, std::numeric_limits<float>::infinity())
                                      : f;
}

} // namespace

// Each ring's box, never smaller than the one it stands for: control
// points hold their curve, an arc may bulge past its ends.
std::vector<CutieF> cutii_f(const std::vector<const Varfuri*>& inchise) {
    const size_t n = inchise.size();
    std::vector<CutieF> c(n);
    for (size_t i = 0; i < n; ++i) {
        const Varfuri& v = *inchise[i];
        const bool drept = std::all_of(v.begin(), v.end(), [](const Punct3& p) {
            return p.b == 0 || geometrie::e_control(p.b);
        });
        // Control points hold their curve; an arc may bulge past its ends.
        geometrie::Cutie b{v[0].x, v[0].y, v[0].x, v[0].y};
        if (drept)
            for (const Punct3& p : v)
                b = {std::min(b[0], p.x), std::min(b[1], p.y), std::max(b[2], p.x),
                     std::max(b[3], p.y)};
        else
            b = geometrie::cutie(model::POLILINIE, origine(), v, true);
        c[i] = {jos_f(b[0]), jos_f(b[1]), sus_f(b[2]), sus_f(b[3])};
    }
    return c;
}

// How many rings have a box that lies inside no other ring's box, within
// dxf_io::TOL: nothing can hold them, so each is a shape. Counted loosely,
// so as to count no ring that might be held: another box that reaches as
// far left, right and up takes it; the count may stop once past `pana_la`.
int64_t necuprinse(const std::vector<CutieF>& c, int64_t pana_la) {
    const size_t n = c.size();
    const auto tol = static_cast<float>(dxf_io::TOL);
    // By left edge, the widest and tallest first, so that of equal boxes
    // the first holds the others.
    std::vector<uint32_t> o(n);
    for (uint32_t i = 0; i < n; ++i)
        o[i] = i;
    std::sort(o.begin(), o.end(), [&](uint32_t a, uint32_t b) {
        const CutieF &x = c[a], &y = c[b];
        if (x.x0 != y.x0) return x.x0 < y.x0;
        if (x.x1 != y.x1) return x.x1 > y.x1;
        if (x.y1 != y.y1) return x.y1 > y.y1;
        return x.y0 < y.y0;
    });
    // The rightward edges, largest first: a box placed is found by those
    // whose right edges do not pass its own, the highest top among them.
    std::vector<float> dreapta(n);
    for (size_t i = 0; i < n; ++i)
        dreapta[i] = c[i].x1;
    std::sort(dreapta.begin(), dreapta.end(), std::greater<>());
    std::vector<float> sus(n + 1, -std::numeric_limits<float>::infinity()); // Fenwick, max
    const auto pune = [&](size_t k, float v) {
        for (++k; k <= n; k += k & (~k + 1))
            sus[k] = std::max(sus[k], v);
    };
    const auto cel_mai_sus = [&](size_t k) { // over ranks below k
        float m = -std::numeric_limits<float>::infinity();
        for (; k > 0; k -= k & (~k + 1))
            m = std::max(m, sus[k]);
        return m;
    };
    int64_t r = 0;
    size_t pus = 0; // boxes placed, in the order
    for (size_t k = 0; k < n; ++k) {
        const CutieF& b = c[o[k]];
        // Those far enough left may hold it, the ties placed before it.
        for (; pus < k && c[o[pus]].x0 - tol <= b.x0; ++pus) {
            const CutieF& a = c[o[pus]];
            const auto rang = static_cast<size_t>(
                std::lower_bound(dreapta.begin(), dreapta.end(), a.x1, std::greater<>()) -
                dreapta.begin());
            pune(rang, a.y1);
        }
        // Ranks whose right edges reach b's, within the tolerance.
        const auto pana = static_cast<size_t>(
            std::upper_bound(dreapta.begin(), dreapta.end(), b.x1 - tol, std::greater<>()) -
            dreapta.begin());
        if (!(cel_mai_sus(pana) >= b.y1 - tol) && ++r > pana_la) return r;
    }
    return r;
}

int64_t _departe_de_toate(const std::vector<const Varfuri*>& inchise, int64_t pana_la) {
    const size_t n = inchise.size();
    const std::vector<CutieF> c = cutii_f(inchise);
    // A sweep along x, boxes ordered by their bottoms: a box meets an open
    // one whose bottom is at most its top and whose top at least its
    // bottom. Boxes that touch count as meeting.
    using Cheie = std::pair<float, uint32_t>;
    const auto ordine = [&](auto cheie) {
        std::vector<Cheie> o(n);
        for (size_t i = 0; i < n; ++i)
            o[i] = {cheie(c[i]), static_cast<uint32_t>(i)};
        std::sort(o.begin(), o.end());
        return o;
    };
    const std::vector<Cheie> dupa_jos = ordine([](const CutieF& b) { return b.y0; });
    const std::vector<Cheie> dupa_st = ordine([](const CutieF& b) { return b.x0; });
    const std::vector<Cheie> dupa_dr = ordine([](const CutieF& b) { return b.x1; });
    std::vector<uint32_t> loc(n);
    for (size_t k = 0; k < n; ++k)
        loc[dupa_jos[k].second] = static_cast<uint32_t>(k);
    ArboreMax deschise(n), singure(n);
    std::vector<char> atinsa(n, 0);
    const float gol = -std::numeric_limits<float>::infinity();
    const auto are_arie = [&](uint32_t i) { return c[i].x1 > c[i].x0 && c[i].y1 > c[i].y0; };
    // A box the sweep has passed untouched stays so: the count can stop.
    int64_t trecute = 0;
    size_t inchis = 0;
    for (const auto& [x0, i] : dupa_st) {
        for (; inchis < n && dupa_dr[inchis].first < x0; ++inchis) {
            const uint32_t j = dupa_dr[inchis].second;
            deschise.pune(loc[j], gol);
            if (atinsa[j]) continue;
            singure.pune(loc[j], gol);
            trecute += are_arie(j);
        }
        if (trecute > pana_la) return trecute;
        const CutieF& b = c[i];
        const size_t sub = static_cast<size_t>(
            std::upper_bound(dupa_jos.begin(), dupa_jos.end(),
                             Cheie{b.y1, std::numeric_limits<uint32_t>::max()}) -
            dupa_jos.begin());
        if (deschise.gaseste(sub, b.y0)) {
            atinsa[i] = 1;
            // Each box is found alone at most once: the sweep stays n log n.
            while (const auto k = singure.gaseste(sub, b.y0)) {
                atinsa[dupa_jos[*k].second] = 1;
                singure.pune(*k, gol);
            }
        }
        deschise.pune(loc[i], b.y1);
        if (!atinsa[i]) singure.pune(loc[i], b.y1);
    }
    for (; inchis < n; ++inchis)
        trecute += !atinsa[dupa_dr[inchis].second] && are_arie(dupa_dr[inchis].second);
    return trecute;
}

int _numar_forme(Cale& cale, bool umplere, bool contur, int* dincolo, int64_t limita) {
    if (!umplere && !contur) return 0;
    std::vector<const Varfuri*> inchise, deschise;
    const int departe = clasifica(cale, contur, inchise, deschise);
    if (dincolo) *dincolo += departe;
    int n = contur ? static_cast<int>(deschise.size()) : 0;
    // Past the limit by rings nothing can hold, whatever holds the others:
    // the count stops there, before any ring is grouped.
    // And by rings whose boxes lie in no other's: a path of many rings side
    // by side, or each across the next, is refused before it is grouped.
    if (static_cast<int64_t>(inchise.size()) + n > limita && inchise.size() > 1) {
        const int64_t singure = _departe_de_toate(inchise, limita - n);
        if (singure + n > limita) return static_cast<int>(singure + n);
        const int64_t afara = necuprinse(cutii_f(inchise), limita - n);
        if (afara + n > limita) return static_cast<int>(afara + n);
    }
    if (inchise.size() == 1) {
        ++n;
    } else if (!inchise.empty()) {
        const Cuib c = _cuib(inchise);
        for (const int a : c.adancime)
            n += a % 2 == 0;
        // A count past the limit refuses the path: nothing to keep for it.
        if (n <= limita) aminteste(inchise, c);
    }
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
