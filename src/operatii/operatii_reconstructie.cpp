// Chains of chords rebuilt as vertex lists whose arcs lie on the known
// circles, and vertex lists turned into rectangle or polyline records.

#include "operatii/operatii_intern.h"

#include "baza/numere.h"
#include "formule/formule.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace operatii {

using namespace intern;

bool _pe_cerc(Punct2 p, const Cerc& c) {
    return std::abs(std::hypot(p.x - c.cx, p.y - c.cy) - c.r) < TOL_CERC;
}

bool _coliniar(Punct2 a, Punct2 b, Punct2 c) {
    const double lung = std::hypot(c.x - a.x, c.y - a.y);
    if (lung < 1e-9) return true;
    return std::abs((b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x)) / lung < 0.0001;
}

// ---- circle index ----

namespace {

// Below this many circles a scan is cheaper than the cells.
constexpr std::size_t PUTINE = 16;
// A circle whose box spans more columns of cells than this is scanned
// instead of being put in cells.
constexpr double COLOANE_MAX = 65536;
// A circle that would fill more cells than this is scanned instead: far from
// the origin the rounding margin widens its band until it covers a disc.
constexpr double CELULE_MAX = 16384;
// Cell coordinates stay well inside 32 bits.
constexpr double COORD_MAX = 1e9;

bool utilizabil(const Cerc& c) {
    return c.r >= 1e-6 && std::isfinite(c.cx) && std::isfinite(c.cy) && std::isfinite(c.r);
}

std::uint64_t cheie(std::int64_t i, std::int64_t j) {
    return (static_cast<std::uint64_t>(static_cast<std::uint32_t>(i)) << 32) |
           static_cast<std::uint32_t>(j);
}

} // namespace

std::optional<std::uint64_t> IndexCercuri::celula(Punct2 p) const {
    const double i = std::floor(p.x / latura_), j = std::floor(p.y / latura_);
    if (!(std::abs(i) < COORD_MAX) || !(std::abs(j) < COORD_MAX)) return std::nullopt;
    return cheie(static_cast<std::int64_t>(i), static_cast<std::int64_t>(j));
}

IndexCercuri::IndexCercuri(const Cercuri& cercuri) : cercuri_(cercuri) {
    std::vector<std::uint32_t> bune;
    for (std::size_t i = 0; i < cercuri_.size(); ++i)
        if (utilizabil(cercuri_[i])) bune.push_back(static_cast<std::uint32_t>(i));
    if (bune.size() <= PUTINE) {
        mari_ = std::move(bune);
        return;
    }
    // Cells about as wide as a typical circle: each rim crosses a few cells
    // and each cell is crossed by a few rims.
    std::vector<double> diametre;
    diametre.reserve(bune.size());
    for (std::uint32_t i : bune)
        diametre.push_back(2 * cercuri_[i].r);
    std::nth_element(diametre.begin(), diametre.begin() + diametre.size() / 2, diametre.end());
    latura_ = std::max(diametre[diametre.size() / 2], 8 * TOL_CERC);
    for (std::uint32_t i : bune) {
        const Cerc& c = cercuri_[i];
        // Generous margins: a cell too many costs a test, a cell missed a match.
        const double m = 2 * TOL_CERC + 1e-7 * (std::abs(c.cx) + std::abs(c.cy) + c.r);
        const double R = c.r + m, rho = c.r - m;
        const double e = latura_ * 1e-6 + 1e-6 * R;
        const double i0 = std::floor((c.cx - R) / latura_), i1 = std::floor((c.cx + R) / latura_);
        const double j0 = std::floor((c.cy - R) / latura_), j1 = std::floor((c.cy + R) / latura_);
        if (!(std::max({std::abs(i0), std::abs(i1), std::abs(j0), std::abs(j1)}) < COORD_MAX) ||
            i1 - i0 + 1 > COLOANE_MAX) {
            mari_.push_back(i);
            continue;
        }
        // Column by column, the cells that the band around the rim crosses:
        // below and above the centre, or one run where the band has no hole.
        // The first walk only counts them.
        double numar = 0;
        const auto coloane = [&](auto&& pune) {
            for (double ci = i0; ci <= i1; ++ci) {
                const double x0 = ci * latura_, x1 = (ci + 1) * latura_;
                const double dmin = std::max({x0 - c.cx, 0.0, c.cx - x1});
                const double dmax = std::max(std::abs(c.cx - x0), std::abs(c.cx - x1));
                if (dmin > R + e) continue;
                const double sus = std::sqrt(std::max(0.0, R * R - dmin * dmin)) + e;
                const double jos = dmax < rho ? std::sqrt(rho * rho - dmax * dmax) - e : -1.0;
                double ultima = -std::numeric_limits<double>::infinity();
                const auto rand = [&](double ya, double yb) {
                    const double cj0 = std::max(std::floor(ya / latura_), ultima + 1);
                    const double cj1 = std::floor(yb / latura_);
                    if (cj1 < cj0) return;
                    pune(ci, cj0, cj1);
                    ultima = cj1;
                };
                if (jos > 0) {
                    rand(c.cy - sus, c.cy - jos);
                    rand(c.cy + jos, c.cy + sus);
                } else {
                    rand(c.cy - sus, c.cy + sus);
                }
            }
        };
        coloane([&](double, double cj0, double cj1) { numar += cj1 - cj0 + 1; });
        if (numar > CELULE_MAX) {
            mari_.push_back(i);
            continue;
        }
        coloane([&](double ci, double cj0, double cj1) {
            for (double cj = cj0; cj <= cj1; ++cj)
                celule_[cheie(static_cast<std::int64_t>(ci), static_cast<std::int64_t>(cj))]
                    .push_back(i);
        });
    }
}

namespace {

// Far from the rim by more than rounding can explain: decided without the
// exact test, which most candidates of a crowded cell fail.
bool departe_de_cerc(Punct2 p, const Cerc& c) {
    const double dx = p.x - c.cx, dy = p.y - c.cy;
    const double d2 = dx * dx + dy * dy;
    const double afara = c.r + TOL_CERC, inauntru = c.r - TOL_CERC;
    return d2 > afara * afara * (1 + 1e-9) ||
           (inauntru > 0 && d2 < inauntru * inauntru * (1 - 1e-9));
}

} // namespace

// Near a crossing or a touching point the chords of another circle, and a
// side tangent to c, come within TOL_CERC of c; their points off the band of
// c's own chords are not c's, and an arc on c over them would leave c.
bool intern::pe_coarde(Punct2 p, const Cerc& c) {
    const double e = 1e-7 + 1e-12 * (std::abs(c.cx) + std::abs(c.cy) + c.r);
    const double d = std::hypot(p.x - c.cx, p.y - c.cy) - c.r;
    return d <= e && d >= -(TOL_CORDA + e);
}

std::optional<std::size_t> IndexCercuri::cerc_segment(Punct2 a, Punct2 b, bool pe_banda) const {
    const double coarda = std::hypot(a.x - b.x, a.y - b.y);
    std::optional<std::size_t> gasit;
    candidati(a, [&](std::size_t i) {
        const Cerc& c = cercuri_[i];
        if (departe_de_cerc(a, c)) return false;
        if (_pe_cerc(a, c) && _pe_cerc(b, c) &&
            coarda <= 2.5 * c.r * std::sin(_pas(c.r) / 2) + 1e-6 &&
            (!pe_banda || (pe_coarde(a, c) && pe_coarde(b, c)))) {
            gasit = i;
            return true;
        }
        return false;
    });
    return gasit;
}

// ---- reconstruction ----

namespace {

bool acelasi(const Cerc* a, const Cerc* b) {
    return a && b && std::abs(a->cx - b->cx) < 1e-6 && std::abs(a->cy - b->cy) < 1e-6 &&
           std::abs(a->r - b->r) < 1e-6;
}

double intoarcere(Punct2 p, Punct2 q, const Cerc& c) {
    const double t1 = std::atan2(p.y - c.cy, p.x - c.cx);
    const double t2 = std::atan2(q.y - c.cy, q.x - c.cx);
    return numere::mod(t2 - t1 + PI, 2 * PI) - PI;
}

bool drept(const Punct3& v) {
    return std::abs(v.b) < 1e-12;
}

Punct2 xy(const Punct3& v) {
    return {v.x, v.y};
}

} // namespace

namespace {

Varfuri reface(const Puncte& intrare, bool inchis, const IndexCercuri& index,
               const intern::Reguli& reguli) {
    Puncte pts = intrare;
    if (inchis && pts.size() >= 2 &&
        std::hypot(pts.front().x - pts.back().x, pts.front().y - pts.back().y) < 1e-9)
        pts.pop_back();
    const std::size_t n = pts.size();
    if (n < 2) return {};
    const bool prudent = reguli.prudent;
    const auto flag = [](const std::vector<char>* f, std::size_t i) {
        return f && i < f->size() && (*f)[i];
    };
    const auto fix = [&](std::size_t i) { return flag(reguli.fixe, i); };
    const std::size_t nseg = inchis ? n : n - 1;
    const Cercuri& cercuri = index.cercuri();
    std::vector<const Cerc*> pe(nseg, nullptr);
    for (std::size_t i = 0; i < nseg; ++i)
        if (!flag(reguli.drepte, i))
            if (const auto c = index.cerc_segment(pts[i], pts[(i + 1) % n], prudent))
                pe[i] = &cercuri[*c];

    // A closed chain starts where an arc starts, so that no arc is cut at the seam.
    std::size_t start = 0;
    if (inchis)
        for (std::size_t k = 0; k < nseg; ++k)
            if (!acelasi(pe[(k + nseg - 1) % nseg], pe[k]) || fix(k)) {
                start = k;
                break;
            }
    const auto ordine = [&](std::size_t k) { return (start + k) % nseg; };
    // The turn of each segment of the run being rebuilt about its circle,
    // from the run's first segment on.
    std::vector<double> intoarceri;
    const auto unghi = [&](std::size_t de_la, std::size_t pana_la, std::size_t k) {
        double u = 0;
        for (std::size_t m = de_la; m <= pana_la; ++m)
            u += intoarceri[m - k];
        return u;
    };
    // Whether the chain from the start of segment `de_la` to the end of
    // `pana_la` bows to the side of the arc that turns by u. Every point of
    // the run lies on the circle's chords, so the arc stays on the circle.
    const auto urmeaza = [&](std::size_t de_la, std::size_t pana_la, double u) {
        const Punct2 a = pts[ordine(de_la)];
        double arie = 0;
        for (std::size_t m = de_la; m <= pana_la; ++m) {
            const std::size_t s = ordine(m);
            const Punct2 p = pts[s], q = pts[(s + 1) % n];
            arie += (p.x - a.x) * (q.y - a.y) - (q.x - a.x) * (p.y - a.y);
        }
        return arie * u >= 0;
    };

    Varfuri rez;
    std::vector<char> rez_fix;
    std::vector<const Cerc*> rez_cerc;
    std::vector<std::size_t> rez_idx;
    const auto pune = [&](Punct3 v, std::size_t i, const Cerc* c = nullptr) {
        rez.push_back(v);
        rez_fix.push_back(fix(i) ? 1 : 0);
        rez_cerc.push_back(c);
        rez_idx.push_back(i);
    };
    const auto drepte = [&](std::size_t de_la, std::size_t pana_la) {
        for (std::size_t m = de_la; m <= pana_la; ++m)
            pune({pts[ordine(m)].x, pts[ordine(m)].y, 0.0}, ordine(m));
    };
    // The arc, or two, on c of the segments de_la … pana_la of the run from k.
    const auto arce = [&](std::size_t de_la, std::size_t pana_la, std::size_t k, const Cerc* c) {
        const double u = unghi(de_la, pana_la, k);
        const bool doua = std::abs(u) > radiani(prudent || reguli.in_doua ? 270 : 359);
        const std::size_t mij = (de_la + pana_la + 1) / 2;
        const double u1 = doua ? unghi(de_la, mij - 1, k) : u;
        const double u2 = doua ? unghi(mij, pana_la, k) : 0;
        const Punct2 a = pts[ordine(de_la)];
        if (prudent && !(doua ? urmeaza(de_la, mij - 1, u1) && urmeaza(mij, pana_la, u2)
                              : urmeaza(de_la, pana_la, u))) {
            drepte(de_la, pana_la);
        } else if (doua) {
            const Punct2 b = pts[ordine(mij)];
            pune({a.x, a.y, std::tan(u1 / 4)}, ordine(de_la), c);
            pune({b.x, b.y, std::tan(u2 / 4)}, ordine(mij), c);
        } else {
            pune({a.x, a.y, std::tan(u / 4)}, ordine(de_la), c);
        }
    };
    for (std::size_t k = 0; k < nseg;) {
        const std::size_t i = ordine(k);
        const Punct2 a = pts[i];
        const Cerc* c = pe[i];
        if (!c) {
            pune({a.x, a.y, 0.0}, i);
            ++k;
            continue;
        }
        std::size_t j = k;
        while (j + 1 < nseg && acelasi(pe[ordine(j + 1)], c) && !fix(ordine(j + 1)))
            ++j;
        intoarceri.clear();
        for (std::size_t m = k; m <= j; ++m) {
            const std::size_t s = ordine(m);
            intoarceri.push_back(intoarcere(pts[s], pts[(s + 1) % n], *c));
        }
        const double u = unghi(k, j, k);
        std::size_t de_la = k;
        // Careful: a chord that turns against the run (the chain doubling
        // back at a notch or a spike) stays straight, and the arcs on either
        // side of it keep their own vertices.
        if (prudent)
            for (std::size_t m = k; m <= j; ++m)
                if (intoarceri[m - k] * u < 0) {
                    if (m > de_la) arce(de_la, m - 1, k, c);
                    drepte(m, m);
                    de_la = m + 1;
                }
        if (de_la <= j) arce(de_la, j, k, c);
        k = j + 1;
    }
    if (!inchis) pune({pts.back().x, pts.back().y, 0.0}, n - 1);
    if (reguli.la_intersectii)
        la_intersectii(rez, rez_cerc, rez_fix, pts, rez_idx, inchis, reguli.nemiscate,
                       reguli.mutari);

    Varfuri curat;
    std::vector<char> curat_fix;
    curat.reserve(rez.size());
    for (std::size_t i = 0; i < rez.size(); ++i) {
        const Punct3& v = rez[i];
        const std::size_t m = curat.size();
        if (m >= 2 && !curat_fix.back() && drept(curat[m - 1]) && drept(curat[m - 2]) &&
            _coliniar(xy(curat[m - 2]), xy(curat[m - 1]), xy(v))) {
            curat.back() = v;
            curat_fix.back() = rez_fix[i];
        } else {
            curat.push_back(v);
            curat_fix.push_back(rez_fix[i]);
        }
    }
    const std::size_t m = curat.size();
    if (inchis && m >= 3 && !curat_fix.front() && drept(curat[m - 1]) && drept(curat[0]) &&
        drept(curat[m - 2]) && _coliniar(xy(curat[m - 1]), xy(curat[0]), xy(curat[1])))
        curat.erase(curat.begin());
    return curat;
}

} // namespace

Varfuri reconstruieste(const Puncte& pts, bool inchis, const Cercuri& cercuri_cunoscute) {
    return reconstruieste(pts, inchis, IndexCercuri(cercuri_cunoscute));
}

Varfuri reconstruieste(const Puncte& pts, bool inchis, const IndexCercuri& index) {
    return reface(pts, inchis, index, {});
}

namespace intern {

Varfuri reconstruieste(const Puncte& pts, bool inchis, const IndexCercuri& index,
                       const Reguli& reguli) {
    return reface(pts, inchis, index, reguli);
}

} // namespace intern

// ---- records ----

model::Forma& _culori(model::Forma& f, const model::Forma* sablon) {
    if (!sablon) return f;
    f.umplere = sablon->umplere;
    f.culoare = sablon->culoare;
    f.grosime = sablon->grosime;
    f.opacitate = sablon->opacitate;
    f.grup = sablon->grup;
    return f;
}

namespace {

PuncteText puncte_text(const Varfuri& vf, double st, double jos) {
    PuncteText out;
    out.reserve(static_cast<qsizetype>(vf.size()));
    for (const Punct3& p : vf)
        out.append({formule::fmt(p.x - st), formule::fmt(p.y - jos), formule::fmt(p.b)});
    return out;
}

} // namespace

namespace {

model::FormaPtr dreptunghi_record(const geometrie::Dreptunghi& d, const model::Forma* sablon) {
    using formule::fmt;
    model::Campuri c;
    c.seteaza(QStringLiteral("x"), fmt(d.x));
    c.seteaza(QStringLiteral("y"), fmt(d.y));
    c.seteaza(QStringLiteral("w"), fmt(d.w));
    c.seteaza(QStringLiteral("h"), fmt(d.h));
    c.seteaza(QStringLiteral("r"), fmt(d.r));
    auto f = std::make_shared<model::Forma>(QString(), model::DREPTUNGHI,
                                            sablon ? sablon->layer : QStringLiteral("CONTUR"),
                                            std::move(c));
    _culori(*f, sablon);
    return f;
}

// Twice the signed area of a closed vertex list, its arcs included.
double arie_dubla_arce(const Varfuri& v) {
    double s = 0;
    for (std::size_t i = 0; i < v.size(); ++i) {
        const Punct3& a = v[i];
        const Punct3& b = v[(i + 1) % v.size()];
        s += (a.x - v[0].x) * (b.y - v[0].y) - (b.x - v[0].x) * (a.y - v[0].y);
        const double c = std::hypot(b.x - a.x, b.y - a.y);
        if (std::abs(a.b) < 1e-12 || c < 1e-12) continue;
        const double teta = 4 * std::atan(a.b), r = c / (2 * std::sin(teta / 2));
        s += r * r * (teta - std::sin(teta));
    }
    return s;
}

} // namespace

model::FormaPtr _polilinie(const Varfuri& varfuri, bool inchis, const std::vector<Varfuri>& inele,
                           const model::Forma* sablon) {
    if (inchis && inele.empty())
        if (const auto d = geometrie::_dreptunghi(varfuri)) return dreptunghi_record(*d, sablon);
    return intern::polilinie_pe_cutie(varfuri, inchis, inele, sablon);
}

namespace intern {

model::FormaPtr polilinie_din_arie(const Varfuri& varfuri, const std::vector<Varfuri>& inele,
                                   const model::Forma* sablon) {
    if (inele.empty() && (varfuri.size() == 4 || varfuri.size() == 8) &&
        !geometrie::_dreptunghi(varfuri)) {
        // The rectangle the corners stand on within the chords' tolerance
        // (and the 0.001 of its size a drawing's reader allows), in their
        // order, covering the same area: an area's rounded corner rebuilt
        // from a run that took a piece of the side turns a little over a
        // quarter.
        const ValoriEvaluate origine{{QStringLiteral("x"), 0.0}, {QStringLiteral("y"), 0.0}};
        const geometrie::Cutie c = geometrie::cutie(model::POLILINIE, origine, varfuri, true);
        const double w = c[2] - c[0], h = c[3] - c[1];
        int arce = 0;
        double r = 0;
        for (std::size_t i = 0; i < varfuri.size(); ++i)
            if (std::abs(varfuri[i].b) > 1e-6) {
                ++arce;
                const Punct3& b = varfuri[(i + 1) % varfuri.size()];
                r += (std::abs(b.x - varfuri[i].x) + std::abs(b.y - varfuri[i].y)) / 8;
            }
        const bool bun = w >= 1e-6 && h >= 1e-6 && (varfuri.size() == 4 ? arce == 0 : arce == 4);
        const double tol = std::min(0.001 * (1 + std::max(w, h)), TOL_CORDA);
        const Varfuri model = bun ? geometrie::dreptunghi_varfuri({{QStringLiteral("x"), c[0]},
                                                                   {QStringLiteral("y"), c[1]},
                                                                   {QStringLiteral("w"), w},
                                                                   {QStringLiteral("h"), h},
                                                                   {QStringLiteral("r"), r}})
                                  : Varfuri{};
        const std::size_t n = model.size();
        const auto pe_rand = [&](std::size_t start, bool invers) {
            for (std::size_t i = 0; i < n; ++i) {
                const Punct3& m = model[invers ? (start + n - i) % n : (start + i) % n];
                if (!(std::abs(m.x - varfuri[i].x) <= tol && std::abs(m.y - varfuri[i].y) <= tol))
                    return false;
            }
            return true;
        };
        bool gasit = false;
        for (std::size_t s0 = 0; s0 < n && n == varfuri.size() && !gasit; ++s0)
            gasit = pe_rand(s0, false) || pe_rand(s0, true);
        if (gasit && std::abs(std::abs(arie_dubla_arce(varfuri)) -
                              std::abs(arie_dubla_arce(model))) <= 2 * tol * (w + h))
            return dreptunghi_record({c[0], c[1], w, h, r}, sablon);
    }
    return _polilinie(varfuri, true, inele, sablon);
}

} // namespace intern

namespace intern {

model::FormaPtr polilinie_pe_cutie(const Varfuri& varfuri, bool inchis,
                                   const std::vector<Varfuri>& inele, const model::Forma* sablon) {
    using formule::fmt;
    const QString layer = sablon ? sablon->layer : QStringLiteral("CONTUR");
    const ValoriEvaluate origine{{QStringLiteral("x"), 0.0}, {QStringLiteral("y"), 0.0}};
    const geometrie::Cutie b =
        geometrie::cutie(model::POLILINIE, origine, varfuri, inchis, {}, inele);
    model::Campuri c;
    c.seteaza(QStringLiteral("x"), fmt(b[0]));
    c.seteaza(QStringLiteral("y"), fmt(b[1]));
    c.seteaza(QStringLiteral("w"), fmt(b[2] - b[0]));
    c.seteaza(QStringLiteral("h"), fmt(b[3] - b[1]));
    auto f = std::make_shared<model::Forma>(QString(), model::POLILINIE, layer, std::move(c));
    f->puncte = puncte_text(varfuri, b[0], b[1]);
    f->inchisa = inchis;
    for (const Varfuri& inel : inele)
        f->inele.append(puncte_text(inel, b[0], b[1]));
    _culori(*f, sablon);
    return f;
}

} // namespace intern

} // namespace operatii
