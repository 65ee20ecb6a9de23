// Corners of rectangles and polylines: live corner rules in the points of a
// plain polyline, radius fields of a rectangle, or an outline rebuilt with
// the corners cut in.

#include "editor/editor.h"
#include "editor/editor_intern.h"

#include "formule/formule.h"
#include "geometrie/geometrie.h"
#include "geometrie/noduri.h"
#include "limbi/limbi.h"
#include "operatii/operatii.h"

#include <cmath>

namespace editor {

using model::Forma;
using model::FormaPtr;
using namespace intern;

namespace {

const QString ROTUNJIRE = QStringLiteral("rotunjire");

// A shape without computed values throws instead of yielding an empty set, which ends the whole
// corner operation inside _cu_restaurare().
ValoriEvaluate valori(const calcul::Calcul& calc, const QString& nume) {
    const calcul::ValoriPtr v = calc.val.value(nume);
    if (!v) throw operatii::FormaLipsa(nume);
    return *v;
}

// Returns a copy, so callers can go on using the vertices while the document changes.
geometrie::Varfuri varfuri(const calcul::Calcul::Tabel<calcul::VarfuriPtr>& t,
                           const QString& nume) {
    const calcul::VarfuriPtr v = t.value(nume);
    if (!v) throw operatii::FormaLipsa(nume);
    return *v;
}

// Indices 0 to n - 1, for when every vertex is to be cut.
QSet<int> toti(const geometrie::Varfuri& v) {
    QSet<int> r;
    for (int i = 0; i < static_cast<int>(v.size()); ++i)
        r.insert(i);
    return r;
}

} // namespace

int Editor::colturi(const QString& fel, double raza, const std::array<bool, 4>& colturi_drept,
                    const std::optional<QSet<int>>& noduri) {
    // `fmt` would write a number that is not finite as 0: pass it on as a
    // text that the check below refuses.
    return colturi(fel, std::isfinite(raza) ? formule::fmt(raza) : QStringLiteral("nan"),
                   colturi_drept, noduri);
}

// Puts corners of one kind on the selected rectangles and polylines and returns how many were
// changed, or 0 when refused or failed. Plain polylines store a rule, plain rectangles being
// rounded store radius fields, and the rest are replaced by a rebuilt outline. colturi_drept
// applies to rectangles, noduri to polylines. An empty fel removes the rules of plain polylines
// and leaves other shapes alone.
int Editor::colturi(const QString& fel, const QString& raza,
                    const std::array<bool, 4>& colturi_drept,
                    const std::optional<QSet<int>>& noduri) {
    QList<FormaPtr> candidati;
    for (const FormaPtr& f : forme_selectate())
        if (f->tip == DREPTUNGHI || f->tip == POLILINIE) candidati.append(f);
    if (candidati.isEmpty()) {
        Q_EMIT mesaj(limbi::tr(
            "Corners can be made on rectangles and polylines (Ctrl+Q converts to curves)."));
        return 0;
    }
    // The rebuild would refuse it half-way; refused before anything is recorded.
    if (!fel.isEmpty() && !operatii::FELURI_COLT().contains(fel)) {
        Q_EMIT mesaj(limbi::tr("Unknown corner kind: {name}.", {{"name", fel}}));
        return 0;
    }
    // Returns 0 so that each refusal can report and leave in one statement, before memoreaza() has
    // run.
    auto refuza_raza = [this](const QString& e) {
        Q_EMIT mesaj(limbi::tr("Radius: {err}", {{"err", e}}));
        return 0;
    };
    const QString ne_finit = limbi::tr("not a finite number");
    if (auto v = formule::numar_simplu(raza); v && !std::isfinite(*v)) return refuza_raza(ne_finit);
    const QString text = _normal(raza);
    if (auto e = verifica(text)) return refuza_raza(*e);
    double r = 0;
    try {
        // The radius is evaluated once, up front. Rectangles and rebuilt outlines use this number,
        // while plain polylines keep the text.
        r = calc->evalueaza(text);
    } catch (const Eroare& e) {
        return refuza_raza(e.mesaj());
    }
    // A formula can be valid and still give no finite value, which the test on the plain number
    // above cannot see.
    if (!std::isfinite(r)) return refuza_raza(ne_finit);

    // A missing set and an empty one both mean all nodes.
    const bool toate_noduri = !noduri || noduri->isEmpty();
    int total = 0;
    // The snapshot and all changes run inside the guard, since the helpers can throw after some
    // shapes were already altered.
    const bool facut = _cu_restaurare([&] {
        memoreaza();
        for (const FormaPtr& f : candidati) {
            const bool generata = are(f->gen);
            if (f->tip == POLILINIE && !generata && f->inele.isEmpty()) {
                // Plain polyline: the corner becomes a rule in the stored
                // points, so a radius formula stays live.
                const geometrie::Varfuri nd = varfuri(calc->noduri, f->nume);
                // Stored points and computed nodes are walked by the same index, so the loop stops
                // at the shorter list.
                const int n = static_cast<int>(std::min<qsizetype>(nd.size(), f->puncte.size()));
                for (int i = 0; i < n; ++i) {
                    // Tested on the computed bulge, because the stored one may be a formula.
                    if (geometrie::e_control(nd[static_cast<size_t>(i)].b)) continue;
                    // The ends of an open polyline join no two segments: with 5 nodes only 1, 2
                    // and 3 can take a corner.
                    if (!f->inchisa && (i == 0 || i == static_cast<int>(nd.size()) - 1)) continue;
                    if (!toate_noduri && !noduri->contains(i)) continue;
                    PunctText& p = f->puncte[i];
                    // Read before the point is cut to three items and put back after the rule, or
                    // the node kind would be lost.
                    const QString fel_nod = noduri::fel_nod(p);
                    p = p.mid(0, 3);
                    if (!fel.isEmpty()) {
                        while (p.size() < 3)
                            p.append(QStringLiteral("0"));
                        p << text << fel;
                    }
                    p = noduri::cu_fel_nod(p, fel_nod);
                    ++total;
                }
                continue;
            }
            // From here on there is no stored rule to take away, so removing corners skips the
            // shape.
            if (fel.isEmpty()) continue;
            if (f->tip == DREPTUNGHI && !generata && fel == ROTUNJIRE) {
                model::Campuri& c = f->campuri;
                const bool toate = std::all_of(colturi_drept.begin(), colturi_drept.end(),
                                               [](bool b) { return b; });
                // Rectangles get the evaluated number: a radius typed as 2*3 is stored as 6.
                const QString numar = formule::fmt(r);
                if (toate) {
                    c.seteaza(QStringLiteral("r"), numar);
                    // With all corners equal, r alone holds the radius; leftover per-corner fields
                    // would still mark them as different.
                    for (const QString& k : geometrie::RAZE_COLTURI())
                        c.sterge(k);
                    total += 4;
                    continue;
                }
                // The corners left alone keep the common radius, formula and all.
                const QString comun = c.valoare(QStringLiteral("r"), QStringLiteral("0"));
                // Fills in only missing fields and comes before the chosen corners are written.
                // With r = 4 and radius 10 on the first corner alone, the result is 10, 4, 4, 4.
                for (const QString& k : geometrie::RAZE_COLTURI())
                    if (!c.contine(k)) c.seteaza(k, comun);
                for (int k = 0; k < 4; ++k)
                    if (colturi_drept[static_cast<size_t>(k)]) {
                        c.seteaza(geometrie::RAZE_COLTURI()[k], numar);
                        ++total;
                    }
                continue;
            }
            // Rebuilt: the computed outline with the corners cut in.
            const ValoriEvaluate v = valori(*calc, f->nume);
            geometrie::Varfuri contur;
            std::vector<geometrie::Varfuri> inele;
            bool inchisa = true;
            QSet<int> alese;
            if (f->tip == DREPTUNGHI) {
                contur = geometrie::dreptunghi_varfuri(v);
                const geometrie::Dreptunghi d = geometrie::dreptunghi_norm(v);
                // Same order as colturi_drept. A box at (0, 0) of 100 by 50 gives (0,0), (100,0),
                // (100,50), (0,50).
                const Punct2 colt[4] = {
                    {d.x, d.y}, {d.x + d.w, d.y}, {d.x + d.w, d.y + d.h}, {d.x, d.y + d.h}};
                for (int i = 0; i < static_cast<int>(contur.size()); ++i)
                    for (int k = 0; k < 4; ++k) {
                        const Punct3& p = contur[static_cast<size_t>(i)];
                        // A rounded corner has no vertex on the box corner.
                        if (colturi_drept[static_cast<size_t>(k)] &&
                            std::hypot(p.x - colt[k].x, p.y - colt[k].y) < 1e-9)
                            alese.insert(i);
                    }
            } else {
                contur = geometrie::polilinie_varfuri(v, varfuri(calc->puncte, f->nume), true);
                if (const calcul::InelePtr in = calc->inele.value(f->nume))
                    for (const geometrie::Varfuri& inel : *in)
                        inele.push_back(geometrie::polilinie_varfuri(v, inel, true));
                inchisa = f->inchisa;
                // Chosen indices refer to the outer outline, which is why the inner rings below
                // are cut only when all nodes are meant.
                alese = toate_noduri ? toti(contur) : *noduri;
            }
            auto [nou, k] = operatii::colturi_varfuri(contur, inchisa, alese, fel, r);
            if (toate_noduri)
                for (geometrie::Varfuri& inel : inele) {
                    auto [inel_nou, ki] = operatii::colturi_varfuri(inel, true, toti(inel), fel, r);
                    inel = std::move(inel_nou);
                    k += ki;
                }
            // Nothing was cut, so the shape stays as it is and is not turned into a polyline.
            if (k == 0) continue;
            total += k;
            FormaPtr g = operatii::_polilinie(nou, inchisa, inele, f.get());
            // The repeat fields are copied as text, so formulas in them carry over to the new
            // shape.
            for (const QString& m : model::MULTIPLICARE())
                if (f->campuri.contine(m)) g->campuri.seteaza(m, f->campuri.valoare(m));
            // Same name and same place in the list, so references by name and the drawing order
            // hold. The loop runs over candidati, so replacing items in doc does not disturb it.
            g->nume = f->nume;
            if (const qsizetype i = doc->forme.indexOf(f); i >= 0) doc->forme.replace(i, g);
        }
        recalculeaza();
        Q_EMIT selectie_schimbata();
        if (total == 0) Q_EMIT mesaj(limbi::tr("No corner to make here."));
    });
    // A failed run reports 0 even if some corners had been counted before the exception.
    return facut ? total : 0;
}

} // namespace editor
