// Exact rings of every shape kind, ellipses as cached circular arcs, and
// lengths memoised per calculation pass.

#include "operatii/operatii_intern.h"

#include "baza/numere.h"
#include "limbi/limbi.h"
#include "potrivire/arce.h"

#include <algorithm>
#include <cmath>
#include <mutex>
#include <unordered_map>

namespace operatii {

using namespace intern;

// Turns evaluated shapes into rings of vertices with bulges, the common form from which other code
// gets outlines and lengths. inele_brute builds the rings by kind, and inele_exacte shifts them to
// the place of one array copy. Ellipses pass through elipsa_arce, which fits arcs to sampled
// points and keeps the results in a cache shared by the whole process behind a mutex. Lengths are
// summed segment by segment and remembered by shape name in the calculation.
FormaLipsa::FormaLipsa(const QString& nume)
    : Eroare(limbi::tr("shape {n} does not exist", {{QStringLiteral("n"), nume}})) {}

// Kinds that are closed by nature; a polyline is closed by its own flag, which e_inchisa checks.
const QSet<QString>& INCHISE() {
    static const QSet<QString> t{model::DREPTUNGHI, model::CERC};
    return t;
}

// The order is part of the contract: colturi_varfuri picks its formulas by position, 0 for the
// fillet, 1 for the cove and 2 for the chamfer.
const QStringList& FELURI_COLT() {
    static const QStringList t{QStringLiteral("rotunjire"), QStringLiteral("scobitura"),
                               QStringLiteral("tesitura")};
    return t;
}

namespace intern {

// The reference points into calc.val, so it must not outlive that entry. Missing and null entries
// both throw.
const ValoriEvaluate& valori(const calcul::Calcul& calc, const QString& nume) {
    const auto it = calc.val.constFind(nume);
    if (it == calc.val.cend() || !*it) throw FormaLipsa(nume);
    return **it;
}

// Equal angles mean a full turn, not an empty arc: 10 to 100 sweeps 90, while 30 to 390 reduces to
// 0 and is returned as 360.
double baleiaj(double a1, double a2) {
    const double s = numere::mod(a2 - a1, 360.0);
    return s == 0 ? 360.0 : s;
}

bool finite(const Puncte& pts) {
    return std::all_of(pts.begin(), pts.end(), [](const Punct2& p) { return finit(p); });
}

} // namespace intern

bool e_inchisa(const model::Forma& f) {
    if (INCHISE().contains(f.tip)) return true;
    return f.tip == model::POLILINIE && f.inchisa;
}

double _pas(double r) {
    if (r <= TOL_CORDA) return PI / 2;
    // The largest step whose chord strays from the arc by at most TOL_CORDA, from r * (1 -
    // cos(step / 2)). At r = 50 * TOL_CORDA this is 2 * acos(0.98), about 0.4 radians, unless
    // PAS_MINIM is larger.
    return std::max(2 * std::acos(std::max(-1.0, 1 - TOL_CORDA / r)), PAS_MINIM);
}

namespace {

using model::ARC;
using model::CERC;

double camp(const ValoriEvaluate& v, const char* nume) {
    return geometrie::camp(v, QLatin1String(nume));
}

// A circular arc from "a1" counter-clockwise by the reduced sweep; it ends at
// P(a1 + sweep), which is P(a2) only up to rounding.
Varfuri arc_circular(const ValoriEvaluate& v, double r) {
    const double cx = camp(v, "cx"), cy = camp(v, "cy");
    const geometrie::UnghiuriArc u = geometrie::unghiuri_mici(camp(v, "a1"), camp(v, "a2"));
    const double a1 = u.a1, s = baleiaj(a1, u.a2);
    const auto P = [&](double a) {
        return Punct2{cx + r * std::cos(radiani(a)), cy + r * std::sin(radiani(a))};
    };
    const Punct2 p0 = P(a1), p1 = P(a1 + s);
    // Split in the middle so that no bulge goes above 1 and a full turn does not end up as a chord
    // of zero length. A sweep of 270 gives two arcs of 135 with bulge tan(33.75 degrees), about
    // 0.668.
    if (s > 180) {
        const Punct2 m = P(a1 + s / 2);
        const double b = std::tan(radiani(s / 2) / 4);
        return {{p0.x, p0.y, b}, {m.x, m.y, b}, {p1.x, p1.y, 0.0}};
    }
    return {{p0.x, p0.y, std::tan(radiani(s) / 4)}, {p1.x, p1.y, 0.0}};
}

// The rings before the array offset is added.
std::optional<Inele> inele_brute(const model::Forma& f, const calcul::Calcul& calc,
                                 const ValoriEvaluate& v) {
    const QString& tip = f.tip;
    if (tip == model::DREPTUNGHI) return Inele{{geometrie::dreptunghi_varfuri(v), true}};
    if (tip == CERC || tip == ARC) {
        const geometrie::Raze r = geometrie::raze(v);
        const bool cerc = tip == CERC;
        if (std::abs(r.rx - r.ry) > 1e-09) return Inele{{elipsa_arce(v, cerc), cerc}};
        if (!cerc) return Inele{{arc_circular(v, r.rx), false}};
        const double cx = camp(v, "cx"), cy = camp(v, "cy");
        // A full circle is two half turns, each with bulge tan(45 degrees) = 1.
        return Inele{{{{cx + r.rx, cy, 1.0}, {cx - r.rx, cy, 1.0}}, true}};
    }
    if (tip == model::LINIE)
        return Inele{
            {{{camp(v, "x1"), camp(v, "y1"), 0.0}, {camp(v, "x2"), camp(v, "y2"), 0.0}}, false}};
    if (tip == model::POLILINIE) {
        const auto p = calc.puncte.constFind(f.nume);
        // A polyline without points in the calculation is an error, unlike a kind that has no
        // rings, which ends in nullopt.
        if (p == calc.puncte.cend() || !*p) throw FormaLipsa(f.nume);
        Inele out{{geometrie::polilinie_varfuri(v, **p), f.inchisa}};
        const auto g = calc.inele.constFind(f.nume);
        // Further rings are always closed; only the first follows the shape's own flag.
        if (g != calc.inele.cend() && *g)
            for (const Varfuri& inel : **g)
                out.push_back({geometrie::polilinie_varfuri(v, inel), true});
        return out;
    }
    return std::nullopt;
}

void muta(Inele& inele, Punct2 d) {
    // Only positions move. Bulges depend on the angle of the arc, so they stay valid.
    for (Inel& inel : inele)
        for (Punct3& p : inel.varfuri) {
            p.x += d.x;
            p.y += d.y;
        }
}

} // namespace

std::optional<Inele> inele_exacte(const model::Forma& f, const calcul::Calcul& calc,
                                  Punct2 instanta) {
    const ValoriEvaluate& v = valori(calc, f.nume);
    std::optional<Inele> r = inele_brute(f, calc, v);
    if (r) muta(*r, instanta);
    return r;
}

// ---- ellipse cache ----

namespace {

struct HashElipsa {
    std::size_t operator()(const geometrie::CheieMemo& k) const noexcept { return k.hash(); }
};

// lacat must be held for every access to intrari.
struct Elipse {
    std::mutex lacat;
    std::unordered_map<geometrie::CheieMemo, Varfuri, HashElipsa> intrari;
};

Elipse& elipse() {
    static Elipse e;
    return e;
}

} // namespace

// Approximates an ellipse or elliptical arc by circular arcs within TOL_ELIPSA, and returns an
// empty list if a number is not finite. The caller gets its own copy, never a reference into the
// cache.
Varfuri elipsa_arce(const ValoriEvaluate& v, bool inchis) {
    const geometrie::Raze r = geometrie::raze(v);
    const double cx = camp(v, "cx"), cy = camp(v, "cy");
    double a1 = 0.0, a2 = 360.0;
    if (!inchis) {
        const geometrie::UnghiuriArc u = geometrie::unghiuri_mici(camp(v, "a1"), camp(v, "a2"));
        a1 = u.a1;
        a2 = a1 + baleiaj(a1, u.a2);
    }
    // Nothing is sampled on an ellipse that has no finite size or place.
    for (double x : {cx, cy, r.rx, r.ry, a1, a2})
        if (!std::isfinite(x)) return {};
    // Compared bit for bit once -0.0 is read as 0.0.
    geometrie::CheieMemo cheie('e');
    for (double x : {cx, cy, r.rx, r.ry, a1, a2})
        cheie.adauga(x);
    // An open arc over a full turn can have the same six numbers as a closed ellipse, yet its
    // vertex list differs.
    cheie.adauga(geometrie::Inchisa(inchis));
    Elipse& e = elipse();
    {
        std::lock_guard l(e.lacat);
        const auto it = e.intrari.find(cheie);
        if (it != e.intrari.end()) return it->second;
    }
    // Sampled at a quarter of the tolerance, which leaves the arc fitting most of the allowed
    // error. The lock is not held meanwhile, so two threads may compute the same ellipse.
    std::vector<Punct2> pts = arce::elipsa_puncte(cx, cy, r.rx, r.ry, a1, a2, TOL_ELIPSA / 4);
    // A full turn ends on its first point, which a closed ring must not hold twice.
    if (inchis && !pts.empty()) pts.pop_back();
    Varfuri vf;
    vf.reserve(pts.size());
    for (const Punct2& p : pts)
        vf.push_back({p.x, p.y, 0.0});
    Varfuri rez = arce::in_arce(vf, inchis, TOL_ELIPSA);
    std::lock_guard l(e.lacat);
    // Looked up again because another thread may have stored it in the meantime. A cache that has
    // grown past ELIPSE_MAX is emptied as a whole before the insertion.
    if (!e.intrari.contains(cheie)) {
        if (e.intrari.size() > ELIPSE_MAX) e.intrari.clear();
        e.intrari.emplace(cheie, rez);
    }
    return rez;
}

std::size_t _marime_elipse() {
    Elipse& e = elipse();
    std::lock_guard l(e.lacat);
    return e.intrari.size();
}

void _goleste_elipse() {
    Elipse& e = elipse();
    std::lock_guard l(e.lacat);
    e.intrari.clear();
}

// ---- lengths ----

std::pair<double, bool> _segment_lungime(const Punct3& a, const Punct3& b) {
    const double c = std::hypot(b.x - a.x, b.y - a.y);
    // A straight segment, or one whose ends coincide, counts by its chord and not as an arc.
    if (std::abs(a.b) < 1e-12 || c < 1e-12) return {c, false};
    const double teta = 4 * std::atan(std::abs(a.b));
    // Radius times sweep, the radius coming from the chord. A chord of 2 with bulge 1 sweeps PI on
    // radius 1, so its length is PI.
    return {c / (2 * std::sin(teta / 2)) * teta, true};
}

calcul::Lungimi _lungimi(const model::Forma& f, const calcul::Calcul& calc) {
    const auto it = calc.val.constFind(f.nume);
    // A shape without values has no lengths and gives an empty result, where valori would throw.
    if (it == calc.val.cend() || !*it || f.tip == model::TEXT || f.tip == model::COTA) return {};
    const ValoriEvaluate& v = **it;
    // The total covers all array copies, while the list of arcs describes a single one.
    const double copii = static_cast<double>(geometrie::instante(v).size());
    if (f.tip == CERC) {
        const geometrie::Raze r = geometrie::raze(v);
        if (std::abs(r.rx - r.ry) < 1e-09) return {2 * PI * r.rx * copii, {2 * PI * r.rx}};
    }
    calcul::Lungimi l;
    if (const auto inele = inele_brute(f, calc, v))
        for (const Inel& inel : *inele) {
            const std::size_t n = inel.varfuri.size();
            // A closed ring has one more segment, from the last vertex back to the first. The test
            // for zero keeps the unsigned n - 1 from wrapping around on an empty ring.
            const std::size_t k = inel.inchis ? n : (n > 0 ? n - 1 : 0);
            for (std::size_t i = 0; i < k; ++i) {
                const auto [lung, arc] =
                    _segment_lungime(inel.varfuri[i], inel.varfuri[(i + 1) % n]);
                l.total += lung;
                if (arc) l.arce.push_back(lung);
            }
        }
    // An ellipse or arc may consist of several fitted arcs but is reported as one. This must come
    // before the total is multiplied by the copies.
    if (f.tip == CERC || f.tip == ARC) l.arce = {l.total};
    l.total *= copii;
    return l;
}

calcul::LungimiPtr lungimi(const model::Forma& f, calcul::Calcul& calc) {
    if (auto m = calc.lungime(f.nume)) return *m;
    auto l = std::make_shared<const calcul::Lungimi>(_lungimi(f, calc));
    // Stored only for names that have an entry in calc.val; for others the result is worked out
    // again on each call.
    if (calc.val.contains(f.nume)) calc.pune_lungime(f.nume, l);
    return l;
}

} // namespace operatii
