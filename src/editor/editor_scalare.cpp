// Free scaling: every kind keeps its kind, free curves are rewritten point by
// point, texts stretch by height and width factor, holes and texts stay rigid.

#include "editor/editor.h"
#include "editor/editor_intern.h"

#include "baza/numere.h"
#include "limbi/limbi.h"
#include "operatii/operatii.h"

#include <cmath>
#include <numbers>

namespace editor {

using model::Forma;
using model::FormaPtr;
using namespace intern;

namespace {

using model::ARC;
using model::CERC;
using model::COTA;
using model::LINIE;
using model::TEXT;
const QString ZERO = QStringLiteral("0");

// The two factor tests leave a gap: at a difference of exactly 1e-12 the
// factors are neither equal nor different.
bool egali(double sx, double sy) {
    return std::abs(sx - sy) < 1e-12;
}
bool diferiti(double sx, double sy) {
    return std::abs(sx - sy) > 1e-12;
}

bool e_arc(double b) {
    return std::abs(b) > 1e-12 && !geometrie::e_control(b);
}

bool numere_puncte(const PuncteText& puncte) {
    for (const PunctText& p : puncte)
        for (qsizetype k = 0; k < 3; ++k)
            if (!formule::numar_simplu(k < p.size() ? p[k] : ZERO)) return false;
    return true;
}

} // namespace

bool Editor::curba_libera(const Forma& f) const {
    if (f.tip != POLILINIE) return false;
    if (are(f.gen) || !f.cote.empty()) return false;
    const calcul::VarfuriPtr vf = calc->noduri.value(f.nume);
    if (!vf) return false;
    for (const char* c : {"x", "y", "w", "h"})
        if (!formule::numar_simplu(f.campuri.valoare(QString::fromLatin1(c), ZERO))) return false;
    if (!numere_puncte(f.puncte)) return false;
    for (const PuncteText& inel : f.inele)
        if (!numere_puncte(inel)) return false;
    auto curb = [](const geometrie::Varfuri& v) {
        return std::any_of(v.begin(), v.end(),
                           [](const Punct3& p) { return std::abs(p.b) > 1e-12; });
    };
    if (curb(*vf)) return true;
    if (const calcul::InelePtr in = calc->inele.value(f.nume))
        for (const geometrie::Varfuri& v : *in)
            if (curb(v)) return true;
    return false;
}

namespace {

// The steps of the scaling helpers between their passes: each writes the
// shape from the pass it is given and recalculates nothing, so that a
// scaling of many shapes can share passes.

// The arcs of the computed outline and holes replaced by chords; false when
// there was no arc (nothing written).
bool arce_in_segmente(Forma& f, const calcul::Calcul& calc) {
    const calcul::VarfuriPtr vf = calc.noduri.value(f.nume);
    const calcul::InelePtr in = calc.inele.value(f.nume);
    const geometrie::Varfuri nimic;
    const geometrie::Varfuri& varfuri = vf ? *vf : nimic;
    auto cu_arc = [](const geometrie::Varfuri& v) {
        return std::any_of(v.begin(), v.end(), [](const Punct3& p) { return e_arc(p.b); });
    };
    bool are_arce = cu_arc(varfuri);
    if (in)
        for (const geometrie::Varfuri& v : *in)
            are_arce = are_arce || cu_arc(v);
    if (!are_arce) return false;
    const calcul::ColturiPtr col = calc.colturi.value(f.nume);

    auto aplatizat = [&](const geometrie::Varfuri& v, bool inch, bool cu_colturi) {
        PuncteText r;
        const size_t n = v.size();
        for (size_t i = 0; i < n; ++i) {
            const Punct3& p = v[i];
            PunctText t{formule::fmt(p.x), formule::fmt(p.y),
                        e_arc(p.b) ? ZERO : formule::fmt(p.b)};
            if (cu_colturi && col)
                if (auto it = col->find(static_cast<int>(i)); it != col->end())
                    t << formule::fmt(it->second.raza) << it->second.fel;
            r.append(t);
            if (!e_arc(p.b) || (!inch && i + 1 >= n)) continue;
            // The arc alone, as an open list: its own points at the engine's step.
            const geometrie::Puncte arc = operatii::aplatizeaza({p, v[(i + 1) % n]}, false);
            for (size_t k = 1; k + 1 < arc.size(); ++k)
                r.append({formule::fmt(arc[k].x), formule::fmt(arc[k].y), ZERO});
        }
        return r;
    };
    f.puncte = aplatizat(varfuri, f.inchisa, true);
    QList<PuncteText> inele;
    if (in)
        for (const geometrie::Varfuri& v : *in)
            inele.append(aplatizat(v, true, false));
    f.inele = std::move(inele);
    return true;
}

void scaleaza_puncte(Forma& f, const calcul::Calcul& calc, double sx, double sy, double cx,
                     double cy) {
    const QString& n = f.nume;
    const calcul::ValoriPtr v = calc.val.value(n);
    const calcul::VarfuriPtr vf = calc.noduri.value(n);
    if (!v || !vf) return;
    const calcul::Cutie c = calc.cutii.value(n);
    const calcul::ColturiPtr col = calc.colturi.value(n);
    const calcul::InelePtr in = calc.inele.value(n);
    // True exactly when the arcs were left as arcs.
    const bool uniform = std::abs(sx - sy) <= 1e-12;

    auto scalat = [&](const geometrie::Varfuri& varfuri, bool cu_colturi) {
        PuncteText r;
        r.reserve(static_cast<qsizetype>(varfuri.size()));
        for (size_t i = 0; i < varfuri.size(); ++i) {
            const Punct3& p = varfuri[i];
            PunctText t{formule::fmt(p.x * sx), formule::fmt(p.y * sy), formule::fmt(p.b)};
            if (cu_colturi && col)
                if (auto it = col->find(static_cast<int>(i)); it != col->end())
                    t << formule::fmt(uniform ? it->second.raza * sx : it->second.raza)
                      << it->second.fel;
            r.append(t);
        }
        return r;
    };
    f.puncte = scalat(*vf, true);
    QList<PuncteText> inele;
    if (in)
        for (const geometrie::Varfuri& inel : *in)
            inele.append(scalat(inel, false));
    f.inele = std::move(inele);
    f.campuri.seteaza(QStringLiteral("x"), formule::fmt(cx + (c[0] - cx) * sx));
    f.campuri.seteaza(QStringLiteral("y"), formule::fmt(cy + (c[1] - cy) * sy));
    f.campuri.seteaza(QStringLiteral("w"), formule::fmt(v->value(QStringLiteral("w")) * sx));
    f.campuri.seteaza(QStringLiteral("h"), formule::fmt(v->value(QStringLiteral("h")) * sy));
}

// Height and width factor of a stretched text, from its values before.
void intinde_marimea(Forma& f, const ValoriEvaluate& v, double sx, double sy) {
    const double t = v.value(QStringLiteral("a")) * std::numbers::pi / 180.0;
    const double co = std::cos(t), si = std::sin(t);
    const double de_lung = std::hypot(sx * co, sy * si);
    const double peste = std::hypot(sx * si, sy * co);
    f.campuri.seteaza(QStringLiteral("h"), formule::fmt(v.value(QStringLiteral("h")) * peste));
    // From the exact value, ties to even: a third is 33.33.
    const double kx = numere::rotunjeste(geometrie::lat_text(v) * 100 * de_lung / peste, 2);
    if (std::abs(kx - 100) < 1e-6)
        f.campuri.sterge(QStringLiteral("kx"));
    else
        f.campuri.seteaza(QStringLiteral("kx"), formule::fmt(kx));
}

// Its place, once the pass gave the box `c2` of the new size: it grows from
// the edge of its box `c` that faces the centre; on an axis that is not
// scaled the middle stays.
void intinde_locul(Forma& f, const ValoriEvaluate& v, double sx, double sy, Punct2 centru,
                   const calcul::Cutie& c, const calcul::Cutie& c2) {
    auto deplasare = [](double s, double c0, double lo, double hi, double lo2, double hi2) {
        if (std::abs(s - 1) < 1e-12) return (lo + hi - lo2 - hi2) / 2;
        return c0 <= (lo + hi) / 2 ? lo - lo2 : hi - hi2;
    };
    const double dx = deplasare(sx, centru.x, c[0], c[2], c2[0], c2[2]);
    const double dy = deplasare(sy, centru.y, c[1], c[3], c2[1], c2[3]);
    f.campuri.seteaza(QStringLiteral("x"), formule::fmt(v.value(QStringLiteral("x")) + dx));
    f.campuri.seteaza(QStringLiteral("y"), formule::fmt(v.value(QStringLiteral("y")) + dy));
}

} // namespace

void Editor::_de_la_pasul(std::shared_ptr<calcul::Calcul> pas) {
    calc = std::move(pas);
    // Derived from the pass that is left.
    _libere.clear();
    _inv = {nullptr, {}};
}

void Editor::_arce_in_segmente(Forma& f) {
    if (arce_in_segmente(f, *calc)) recalculeaza();
}

void Editor::_scaleaza_puncte(Forma& f, double sx, double sy, double cx, double cy) {
    if (diferiti(sx, sy)) _arce_in_segmente(f);
    scaleaza_puncte(f, *calc, sx, sy, cx, cy);
    recalculeaza();
}

void Editor::_intinde_text(Forma& f, const ValoriEvaluate& v, double sx, double sy, Punct2 centru) {
    const calcul::Cutie c = calc->cutii.value(f.nume);
    intinde_marimea(f, v, sx, sy);
    recalculeaza();
    intinde_locul(f, v, sx, sy, centru, c, calc->cutii.value(f.nume));
}

QSet<QString> Editor::_rigide(const QList<FormaPtr>& forme) const {
    bool are_piese = false;
    std::vector<calcul::Cutie> piese;
    for (const FormaPtr& f : forme) {
        if (RIGIDE().contains(f->tip)) continue;
        are_piese = true;
        if (auto it = calc->cutii.constFind(f->nume); it != calc->cutii.cend())
            piese.push_back(*it);
    }
    if (!are_piese) return {};
    // Boxes alone decide: inside a piece's box, edges touching, at most half its size.
    auto gaura = [&](const calcul::Cutie& c) {
        return std::any_of(piese.begin(), piese.end(), [&](const calcul::Cutie& p) {
            return p[0] <= c[0] && c[2] <= p[2] && p[1] <= c[1] && c[3] <= p[3] &&
                   c[2] - c[0] <= (p[2] - p[0]) / 2 && c[3] - c[1] <= (p[3] - p[1]) / 2;
        });
    };
    QSet<QString> r;
    for (const FormaPtr& f : forme) {
        if (f->tip == TEXT) {
            r.insert(f->nume);
            continue;
        }
        if (!RIGIDE().contains(f->tip)) continue;
        if (auto it = calc->cutii.constFind(f->nume); it != calc->cutii.cend() && gaura(*it))
            r.insert(f->nume);
    }
    return r;
}

QStringList Editor::scaleaza(double sx, double sy, const std::optional<Punct2>& centru, bool memo) {
    if (selectie.isEmpty() || !(sx > 0) || !(sy > 0)) return {};
    // A value that is not finite would be written as "0".
    if (!std::isfinite(sx) || !std::isfinite(sy) ||
        (centru && (!std::isfinite(centru->x) || !std::isfinite(centru->y)))) {
        Q_EMIT mesaj(limbi::tr("The values must be finite numbers."));
        return {};
    }
    const QList<FormaPtr> forme = forme_selectate();
    if (forme.isEmpty()) return {};
    double cx, cy;
    if (centru) {
        cx = centru->x;
        cy = centru->y;
    } else {
        std::tie(cx, cy) = _centru_selectie(forme);
    }
    if (!std::isfinite(cx) || !std::isfinite(cy)) return {};

    auto semnal = un_schimbat();
    if (memo) memoreaza();
    const QSet<QString> rigide = diferiti(sx, sy) ? _rigide(forme) : QSet<QString>();
    const bool egale = egali(sx, sy);
    auto X = [&](double x) { return formule::fmt(cx + (x - cx) * sx); };
    auto Y = [&](double y) { return formule::fmt(cy + (y - cy) * sy); };
    QStringList sarite;

    // Each shape is read from a pass that holds every shape scaled before it.
    // A shape of plain numbers depends on nothing, so its own values stand in
    // any pass since its last change: passes wait until a shape with formulas
    // (or locks, or rules) that reads a change is read, or a helper needs its
    // own result, and then cover every change at once. Texts and flattened curves of plain
    // numbers finish after the next pass, whenever it comes.
    QSet<QString> amanate;
    bool complet = false;
    struct Text {
        FormaPtr f;
        ValoriEvaluate v;
        calcul::Cutie c;
    };
    std::vector<Text> texte;
    QList<FormaPtr> curbe;
    auto treci = [&] {
        if (complet)
            recalculeaza();
        else
            _recalculeaza_doar(amanate);
        amanate.clear();
        complet = false;
        for (const Text& t : texte) {
            intinde_locul(*t.f, t.v, sx, sy, {cx, cy}, t.c, calc->cutii.value(t.f->nume));
            amanate.insert(t.f->nume);
        }
        for (const FormaPtr& f : curbe) {
            scaleaza_puncte(*f, *calc, sx, sy, cx, cy);
            amanate.insert(f->nume);
        }
        texte.clear();
        curbe.clear();
    };

    // A shape with formulas waits for a pass only when it reads, directly or
    // through others, a change still waiting for one.
    auto citeste_amanate = [&](const QString& n) {
        if (complet) return true;
        for (const QString& a : amanate)
            if (depind_de(a).contains(n)) return true;
        return false;
    };

    for (const FormaPtr& fp : forme) {
        Forma& f = *fp;
        const QString n = f.nume;
        const calcul::StampilaPtr* st = calc->_stampile.gaseste(n);
        const bool simpla = st && *st;
        if (!simpla)
            while (citeste_amanate(n))
                treci();
        const calcul::ValoriPtr vp = calc->val.value(n);
        if (!vp || !calc->cutii.contains(n)) continue;
        const ValoriEvaluate v = *vp;
        const calcul::Cutie c = calc->cutii.value(n);
        auto val = [&](const QString& k) { return v.value(k); };
        auto seteaza = [&](const QString& k, const QString& t) { f.campuri.seteaza(k, t); };
        bool schimbata = true;
        // A shape with formulas takes its own pass before the next is read.
        bool asteapta = false;

        if (rigide.contains(n)) {
            const double mx = (c[0] + c[2]) / 2, my = (c[1] + c[3]) / 2;
            const double dx = cx + (mx - cx) * sx - mx;
            const double dy = cy + (my - cy) * sy - my;
            const QString kx = f.tip == TEXT ? QStringLiteral("x") : QStringLiteral("cx");
            const QString ky = f.tip == TEXT ? QStringLiteral("y") : QStringLiteral("cy");
            seteaza(kx, formule::fmt(val(kx) + dx));
            seteaza(ky, formule::fmt(val(ky) + dy));
        } else if (curba_libera(f)) {
            if (diferiti(sx, sy) && arce_in_segmente(f, *calc)) {
                curbe.append(fp);
                asteapta = !simpla;
            } else {
                scaleaza_puncte(f, *calc, sx, sy, cx, cy);
            }
        } else if ((f.tip == DREPTUNGHI || f.tip == POLILINIE) && !are(f.gen)) {
            const calcul::Cutie noua{cx + (c[0] - cx) * sx, cy + (c[1] - cy) * sy,
                                     cx + (c[2] - cx) * sx, cy + (c[3] - cy) * sy};
            if (f.tip == DREPTUNGHI && egale)
                for (const QString& r : QStringList{QStringLiteral("r")} + model::RAZE_COLTURI())
                    if (f.campuri.contine(r)) seteaza(r, formule::fmt(val(r) * sx));
            const QList<model::Variabila> variabile = doc->variabile;
            (void)_redimensioneaza(f, {f.campuri, doc->variabile, c}, noua);
            // A rewritten variable may move any shape that has formulas.
            if (doc->variabile != variabile) complet = true;
        } else if (f.tip == LINIE) {
            seteaza(QStringLiteral("x1"), X(val(QStringLiteral("x1"))));
            seteaza(QStringLiteral("y1"), Y(val(QStringLiteral("y1"))));
            seteaza(QStringLiteral("x2"), X(val(QStringLiteral("x2"))));
            seteaza(QStringLiteral("y2"), Y(val(QStringLiteral("y2"))));
        } else if ((f.tip == CERC || f.tip == ARC) && egale &&
                   !f.campuri.contine(QStringLiteral("rx"))) {
            seteaza(QStringLiteral("cx"), X(val(QStringLiteral("cx"))));
            seteaza(QStringLiteral("cy"), Y(val(QStringLiteral("cy"))));
            seteaza(QStringLiteral("r"), formule::fmt(val(QStringLiteral("r")) * sx));
        } else if (f.tip == CERC || f.tip == ARC) {
            const geometrie::Raze r = geometrie::raze(v);
            seteaza(QStringLiteral("cx"), X(val(QStringLiteral("cx"))));
            seteaza(QStringLiteral("cy"), Y(val(QStringLiteral("cy"))));
            const QString rx = formule::fmt(r.rx * sx);
            seteaza(QStringLiteral("rx"), rx);
            seteaza(QStringLiteral("ry"), formule::fmt(r.ry * sy));
            seteaza(QStringLiteral("r"), rx);
        } else if (f.tip == TEXT && egale) {
            seteaza(QStringLiteral("x"), X(val(QStringLiteral("x"))));
            seteaza(QStringLiteral("y"), Y(val(QStringLiteral("y"))));
            seteaza(QStringLiteral("h"), formule::fmt(val(QStringLiteral("h")) * sy));
        } else if (f.tip == TEXT) {
            intinde_marimea(f, v, sx, sy);
            texte.push_back({fp, v, c});
            asteapta = !simpla;
        } else if (f.tip == COTA) {
            for (const auto& [kx, ky] : {std::pair{"x1", "y1"}, {"x2", "y2"}, {"x3", "y3"}}) {
                const QString a = QString::fromLatin1(kx), b = QString::fromLatin1(ky);
                if (!v.contains(a)) continue;
                seteaza(a, X(val(a)));
                seteaza(b, Y(val(b)));
            }
        } else {
            sarite.append(n);
            schimbata = false;
        }
        if (schimbata) amanate.insert(n);
        if (asteapta) treci();
    }
    // The last pass, also when every shape was skipped.
    do
        treci();
    while (!amanate.isEmpty() || complet);
    if (!sarite.isEmpty())
        Q_EMIT mesaj(
            limbi::tr("They cannot be stretched differently on X and Y (convert to curves, "
                      "Ctrl+Q): ") +
            sarite.join(QStringLiteral(", ")));
    return sarite;
}

} // namespace editor
