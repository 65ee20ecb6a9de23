// The geometry an operation's shapes give the strategies: exact vertex rings,
// the region of the closed shapes and texts (kept per calculation pass), the
// exact source segments, the corners and the paths.

#include "cam/lucrare.h"

#include "calcul/calcul.h"
#include "geometrie/geometrie.h"
#include "operatii/operatii.h"
#include "potrivire/arce.h"
#include "text_curbe/text_curbe.h"

#include <cmath>

namespace lucrare {

namespace {

// The shape's evaluated fields; none when the pass holds none (a shape whose
// formulas failed contributes nothing).
const ValoriEvaluate* valori(const model::Forma& f, const calcul::Calcul& calc) {
    auto it = calc.val.constFind(f.nume);
    if (it == calc.val.cend() || !*it) return nullptr;
    return it->get();
}

bool e_text(const model::Forma& f) {
    return f.tip == model::TEXT;
}

// The outline rings of a text from its fields, or none when a field it is
// placed by is missing or not finite.
std::optional<std::vector<text_curbe::Inel>> inele_text(const model::Forma& f,
                                                        const calcul::Calcul& calc) {
    const ValoriEvaluate* v = valori(f, calc);
    if (!v || !v->contains(QStringLiteral("h")) || !v->contains(QStringLiteral("x")) ||
        !v->contains(QStringLiteral("y")))
        return std::nullopt;
    const double h = std::max(v->value(QStringLiteral("h")), 0.001);
    const double x = v->value(QStringLiteral("x")), y = v->value(QStringLiteral("y"));
    const double a = v->value(QStringLiteral("a"), 0.0);
    const double kx = geometrie::lat_text(*v);
    for (double n : {h, x, y, a, kx})
        if (!std::isfinite(n)) return std::nullopt;
    return text_curbe::inele_text(f.text, f.font, h, x, y, a, kx);
}

bool finite(const std::vector<Punct2>& pts) {
    for (const Punct2& p : pts)
        if (!std::isfinite(p.x) || !std::isfinite(p.y)) return false;
    return true;
}

// The polygon of a closed ring densified, repaired when it crosses itself;
// none with fewer than 3 points.
trasee::Arie poligon_inel(const std::vector<Punct3>& vf) {
    const std::vector<Punct2> pts = trasee::puncte_dese(*trasee::segmente(vf, true), true);
    if (pts.size() < 3 || !finite(pts)) return nullptr;
    geos::Geometrie g = geos::poligon(pts);
    if (!geos::e_valid(g.get())) g = geos::tampon(g.get(), 0.0);
    return trasee::arie(std::move(g));
}

} // namespace

operatii::Inele _varfuri_exacte(const model::Forma& f, const calcul::Calcul& calc) {
    operatii::Inele r;
    const ValoriEvaluate* v = valori(f, calc);
    if (!v) return r;
    for (const Punct2& d : geometrie::instante(*v)) {
        if (std::optional<operatii::Inele> inele = operatii::inele_exacte(f, calc, d)) {
            for (operatii::Inel& i : *inele)
                r.push_back({arce::fara_bezier(i.varfuri, i.inchis, trasee::TOL_ARC), i.inchis});
        } else if (f.tip == model::CERC || f.tip == model::ARC) {
            const bool inchis = f.tip == model::CERC;
            operatii::Inel i{{}, inchis};
            for (const Punct2& p : operatii::_elipsa_puncte(*v, inchis))
                i.varfuri.push_back({p.x + d.x, p.y + d.y, 0.0});
            r.push_back(std::move(i));
        }
    }
    return r;
}

trasee::Arie _arie_text(const model::Forma& f, const calcul::Calcul& calc) {
    std::vector<trasee::Arie> poligoane;
    if (auto inele = inele_text(f, calc))
        for (const text_curbe::Inel& i : *inele)
            if (trasee::Arie p = poligon_inel(arce::fara_bezier(i, true, trasee::TOL_ARC)))
                poligoane.push_back(std::move(p));
    return trasee::unire(poligoane);
}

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

trasee::Arie arie_forme(const Forme& forme, const calcul::Calcul& calc) {
    QStringList chei;
    chei.reserve(forme.size());
    for (const model::FormaPtr& f : forme)
        chei.append(f->nume);
    if (trasee::Arie a = _ARII().cauta(calc.numar, chei)) return a;
    // Computed outside the lock: another thread may store an equal region first.
    return _ARII().pune(calc.numar, chei, _arie_forme(forme, calc));
}

std::vector<trasee::Seg> primitive_forme(const Forme& forme, const calcul::Calcul& calc) {
    std::vector<trasee::Seg> r;
    auto adauga = [&](const trasee::ListaSeg& s) { r.insert(r.end(), s->begin(), s->end()); };
    for (const model::FormaPtr& f : forme) {
        if (e_text(*f)) {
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

std::vector<trasee::Drum> drumuri_forme(const Forme& forme, const calcul::Calcul& calc) {
    std::vector<trasee::Drum> r;
    for (const model::FormaPtr& f : forme) {
        if (e_text(*f)) {
            // The letters' region as the pass keeps it: the same region again.
            for (const trasee::Arie& p : trasee::poligoane(arie_forme({f}, calc))) {
                r.push_back({trasee::din_inel(geos::puncte(geos::exterior(p.get())), true), true});
                for (int k = 0; k < geos::numar_gauri(p.get()); ++k)
                    r.push_back({trasee::din_inel(geos::puncte(geos::gaura(p.get(), k)), true), true});
            }
        } else if (f->tip != model::COTA) {
            for (const operatii::Inel& i : _varfuri_exacte(*f, calc)) {
                trasee::ListaSeg s =
                    trasee::segmente(arce::in_arce(i.varfuri, i.inchis, trasee::TOL_ARC), i.inchis);
                if (!s->empty()) r.push_back({std::move(s), i.inchis});
            }
        }
    }
    return r;
}

} // namespace lucrare
