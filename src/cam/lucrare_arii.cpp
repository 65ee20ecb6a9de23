// The geometry an operation's shapes give the strategies: exact vertex rings,
// the region of the closed shapes and texts (kept per calculation pass), the
// exact source segments, the corners and the paths.

#include "cam/lucrare.h"
#include "cam/lucrare_intern.h"

#include "calcul/calcul.h"
#include "geometrie/geometrie.h"
#include "limbi/limbi.h"
#include "operatii/operatii.h"
#include "potrivire/arce.h"
#include "text_curbe/text_curbe.h"

#include <cmath>

namespace lucrare {

namespace {

// The shape's evaluated fields; none when the pass holds none (a shape whose
// formulas failed contributes nothing).
const ValoriEvaluate* valori(const model::Forma& f, const calcul::Calcul& calc) {
    // A missing entry and an empty pointer both give null. The pointer returned is borrowed from
    // calc.val, so it must not be kept longer than the calculation.
    auto it = calc.val.constFind(f.nume);
    if (it == calc.val.cend() || !*it) return nullptr;
    return it->get();
}

bool e_text(const model::Forma& f) {
    return f.tip == model::TEXT;
}

// One reason per text: gresit stops at the first that applies, in the order height, position,
// angle or width.
enum class Gresit { nimic, inaltime, pozitie, unghi };

bool numar(const ValoriEvaluate& v, const QString& camp) {
    auto it = v.constFind(camp);
    return it != v.cend() && std::isfinite(*it);
}

// The height a text is outlined at: never below 0.001 mm.
double inaltime(const ValoriEvaluate& v) {
    // A missing h reads as 0 and comes out as 0.001, so callers must test for its presence
    // themselves. The argument order matters: std::max returns its first argument when that is
    // NaN, so a NaN height stays NaN and gresit can see it, while swapped arguments would turn it
    // into 0.001.
    return std::max(v.value(QStringLiteral("h")), 0.001);
}

// Which of the fields a text is placed by is missing or not a finite number.
Gresit gresit(const ValoriEvaluate* v) {
    // The null test has to come first, as every later test reads through v. The contains test
    // catches the missing height that inaltime would turn into 0.001.
    if (!v || !v->contains(QStringLiteral("h")) || !std::isfinite(inaltime(*v)))
        return Gresit::inaltime;
    if (!numar(*v, QStringLiteral("x")) || !numar(*v, QStringLiteral("y"))) return Gresit::pozitie;
    // Unlike h, x and y, the field a may be absent and then counts as 0; only a value that is
    // present and not finite is refused.
    if (!std::isfinite(v->value(QStringLiteral("a"), 0.0)) ||
        !std::isfinite(geometrie::lat_text(*v)))
        return Gresit::unghi;
    return Gresit::nimic;
}

// The outline rings of a text from its fields, or none when a field it is
// placed by is missing or not finite.
std::optional<std::vector<text_curbe::Inel>> inele_text(const model::Forma& f,
                                                        const calcul::Calcul& calc) {
    const ValoriEvaluate* v = valori(f, calc);
    // gresit also answers for a null v, so past this line v can be dereferenced and h, x and y are
    // present.
    if (gresit(v) != Gresit::nimic) return std::nullopt;
    const double h = inaltime(*v);
    const double x = v->value(QStringLiteral("x")), y = v->value(QStringLiteral("y"));
    const double a = v->value(QStringLiteral("a"), 0.0);
    return text_curbe::inele_text(f.text, f.font, h, x, y, a, geometrie::lat_text(*v));
}

// An empty list passes, so poligon_inel tests the number of points separately.
bool finite(const std::vector<Punct2>& pts) {
    for (const Punct2& p : pts)
        if (!std::isfinite(p.x) || !std::isfinite(p.y)) return false;
    return true;
}

// The polygon of a closed ring densified, repaired when it crosses itself;
// none with fewer than 3 points.
trasee::Arie poligon_inel(const std::vector<Punct3>& vf) {
    const std::vector<Punct2> pts = trasee::puncte_dese(*trasee::segmente(vf, true), true);
    // Both tests come before the polygon is built: a ring needs three points, and a NaN or
    // infinite coordinate must not reach the geometry library.
    if (pts.size() < 3 || !finite(pts)) return nullptr;
    geos::Geometrie g = geos::poligon(pts);
    // A buffer of zero width rebuilds the area as valid geometry. The result may be several pieces
    // or empty, so callers join it with others instead of counting on one simple polygon.
    if (!geos::e_valid(g.get())) g = geos::tampon(g.get(), 0.0);
    return trasee::arie(std::move(g));
}

} // namespace

// Uses the same test as inele_text, so the texts named here are exactly those that inele_text
// refuses. The geometry functions drop such texts silently; these messages are how the user learns
// of it.
QStringList intern::texte_gresite(const Forme& forme, const calcul::Calcul& calc) {
    QStringList r;
    for (const model::FormaPtr& f : forme) {
        if (!e_text(*f)) continue;
        const QString n = f->nume;
        switch (gresit(valori(*f, calc))) {
        case Gresit::inaltime:
            r.append(limbi::tr(
                "The height of text {n} is missing or not a number: the text is left out.",
                {{"n", n}}));
            break;
        case Gresit::pozitie:
            r.append(limbi::tr(
                "The position of text {n} is missing or not a number: the text is left out.",
                {{"n", n}}));
            break;
        case Gresit::unghi:
            r.append(
                limbi::tr("The angle or width of text {n} is not a number: the text is left out.",
                          {{"n", n}}));
            break;
        case Gresit::nimic:
            break;
        }
    }
    return r;
}

// Gives one set of rings for each instance of the shape, already moved to its place. A shape
// without values, or one with neither exact rings nor the circle and arc fallback, gives an empty
// list, which callers simply loop over.
operatii::Inele _varfuri_exacte(const model::Forma& f, const calcul::Calcul& calc) {
    operatii::Inele r;
    const ValoriEvaluate* v = valori(f, calc);
    if (!v) return r;
    for (const Punct2& d : geometrie::instante(*v)) {
        if (std::optional<operatii::Inele> inele = operatii::inele_exacte(f, calc, d)) {
            // Bezier pieces are replaced within TOL_ARC, so the code that receives these rings
            // does not have to handle them; the closed flag is carried over unchanged.
            for (operatii::Inel& i : *inele)
                r.push_back({arce::fara_bezier(i.varfuri, i.inchis, trasee::TOL_ARC), i.inchis});
        } else if (f.tip == model::CERC || f.tip == model::ARC) {
            // Reached when inele_exacte has no answer for a circle or an arc: the curve is then
            // followed by points. inele_exacte receives the offset d itself, but _elipsa_puncte
            // does not, so d is added to each point here.
            const bool inchis = f.tip == model::CERC;
            operatii::Inel i{{}, inchis};
            for (const Punct2& p : operatii::_elipsa_puncte(*v, inchis))
                i.varfuri.push_back({p.x + d.x, p.y + d.y, 0.0});
            r.push_back(std::move(i));
        }
    }
    return r;
}

// Each outline ring becomes its own polygon before they are joined. Rings that poligon_inel
// rejects are skipped, so one bad ring does not cost the whole text.
trasee::Arie _arie_text(const model::Forma& f, const calcul::Calcul& calc) {
    std::vector<trasee::Arie> poligoane;
    if (auto inele = inele_text(f, calc))
        for (const text_curbe::Inel& i : *inele)
            if (trasee::Arie p = poligon_inel(arce::fara_bezier(i, true, trasee::TOL_ARC)))
                poligoane.push_back(std::move(p));
    return trasee::unire(poligoane);
}

// The uncached computation behind arie_forme. Open shapes are passed over, and a ring of a closed
// shape counts only if the ring itself is marked closed.
trasee::Arie _arie_forme(const Forme& forme, const calcul::Calcul& calc) {
    std::vector<trasee::Arie> parti;
    for (const model::FormaPtr& f : forme) {
        if (e_text(*f)) {
            parti.push_back(_arie_text(*f, calc));
        } else if (operatii::e_inchisa(*f)) {
            for (const operatii::Inel& i : _varfuri_exacte(*f, calc))
                if (i.inchis)
                    if (trasee::Arie p = poligon_inel(i.varfuri)) parti.push_back(std::move(p));
        }
    }
    return trasee::unire(parti);
}

// The key is the pass number plus the shape names in the order given. Names alone would not do,
// since the same name can have other values in another pass; a shape altered without a new pass
// number could be given its old region.
trasee::Arie arie_forme(const Forme& forme, const calcul::Calcul& calc) {
    QStringList chei;
    chei.reserve(forme.size());
    for (const model::FormaPtr& f : forme)
        chei.append(f->nume);
    if (trasee::Arie a = _ARII().cauta(calc.numar, chei)) return a;
    // Computed outside the lock: another thread may store an equal region first.
    return _ARII().pune(calc.numar, chei, _arie_forme(forme, calc));
}

// Supplies the exact geometry that the V-bit's wall pass is offset from, next to the region, whose
// outlines are made of dense points. Segments of all shapes land in one flat list, in shape order,
// with nothing marking where one shape ends.
std::vector<trasee::Seg> primitive_forme(const Forme& forme, const calcul::Calcul& calc) {
    std::vector<trasee::Seg> r;
    auto adauga = [&](const trasee::ListaSeg& s) { r.insert(r.end(), s->begin(), s->end()); };
    for (const model::FormaPtr& f : forme) {
        if (e_text(*f)) {
            // Text outlines go through in_arce, which fits arcs within TOL_ARC. The other shapes
            // come from _varfuri_exacte and are used as they are.
            if (auto inele = inele_text(*f, calc))
                for (const text_curbe::Inel& i : *inele)
                    adauga(trasee::segmente(arce::in_arce(i, true, trasee::TOL_ARC), true));
        } else if (operatii::e_inchisa(*f)) {
            for (const operatii::Inel& i : _varfuri_exacte(*f, calc))
                adauga(trasee::segmente(i.varfuri, i.inchis));
        }
    }
    return r;
}

// Only closed rings of closed shapes give corners; texts and open lines contribute none.
std::vector<trasee::Colt> colturi_forme(const Forme& forme, const calcul::Calcul& calc) {
    std::vector<trasee::Colt> r;
    for (const model::FormaPtr& f : forme) {
        if (e_text(*f) || !operatii::e_inchisa(*f)) continue;
        for (const operatii::Inel& i : _varfuri_exacte(*f, calc))
            if (i.inchis) {
                std::vector<trasee::Colt> c = trasee::colturi(i.varfuri, true);
                r.insert(r.end(), c.begin(), c.end());
            }
    }
    return r;
}

// The one function here that also keeps open shapes: each path carries its closed flag, so an open
// line stays open. Dimensions are left out, and texts are taken from their region, not from their
// raw outlines.
std::vector<trasee::Drum> drumuri_forme(const Forme& forme, const calcul::Calcul& calc) {
    std::vector<trasee::Drum> r;
    for (const model::FormaPtr& f : forme) {
        if (e_text(*f)) {
            // The letters' region as the pass keeps it: the same region again.
            for (const trasee::Arie& p : trasee::poligoane(arie_forme({f}, calc))) {
                // The outer ring and each hole become separate closed paths: a polygon with two
                // holes gives three paths, the outer one first.
                r.push_back({trasee::din_inel(geos::puncte(geos::exterior(p.get())), true), true});
                for (int k = 0; k < geos::numar_gauri(p.get()); ++k)
                    r.push_back({trasee::din_inel(geos::puncte(geos::gaura(p.get(), k)), true), true});
            }
        } else if (f->tip != model::COTA) {
            for (const operatii::Inel& i : _varfuri_exacte(*f, calc)) {
                trasee::ListaSeg s =
                    trasee::segmente(arce::in_arce(i.varfuri, i.inchis, trasee::TOL_ARC), i.inchis);
                // A ring that yields no segments would be a path with nothing to follow, so it is
                // dropped.
                if (!s->empty()) r.push_back({std::move(s), i.inchis});
            }
        }
    }
    return r;
}

} // namespace lucrare
