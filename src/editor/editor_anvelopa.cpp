// Applying an envelope: shapes replaced in place by their deformed outlines.

#include "editor/editor.h"
#include "editor/editor_intern.h"

#include "anvelopa/anvelopa.h"
#include "limbi/limbi.h"
#include "operatii/operatii.h"
#include "text_curbe/text_curbe.h"

#include <cmath>

namespace editor {

using model::Forma;
using model::FormaPtr;
using namespace intern;

namespace {

// Replaces the named shapes with polylines traced from their outlines after an envelope has
// deformed them. The frame and the coordinates are checked first, so a rejected call changes
// nothing. The rest runs inside _cu_restaurare: memoreaza comes before any replacement, then each
// shape goes through rings, deformation and new polylines. The first result takes over the
// source's name and place, and after the loop one recalculation precedes the selection of the
// results.
bool finite(const calcul::Cutie& c) {
    return std::all_of(c.begin(), c.end(), [](double v) { return std::isfinite(v); });
}

} // namespace

void Editor::aplica_anvelopa(const QStringList& nume, const QString& mod,
                             const std::vector<Punct2>& noduri, const calcul::Cutie& cutie) {
    // The frame is read by index: a list that does not fit its mode goes no further.
    if (!anvelopa::MODURI().contine(mod) ||
        static_cast<int>(noduri.size()) != anvelopa::numar_noduri(mod))
        return;
    const bool noduri_finite = std::all_of(noduri.begin(), noduri.end(), [](const Punct2& p) {
        return std::isfinite(p.x) && std::isfinite(p.y);
    });
    if (!finite(cutie) || !noduri_finite) {
        Q_EMIT mesaj(limbi::tr("The values must be finite numbers."));
        return;
    }
    QList<FormaPtr> forme;
    // Unknown names and shapes of type COTA are dropped silently; if nothing is left, the call
    // ends before memoreaza.
    for (const QString& n : nume)
        if (FormaPtr f = doc->forma_ptr(n); f && f->tip != model::COTA) forme.append(f);
    if (forme.isEmpty()) return;

    auto semnal = un_schimbat();
    _cu_restaurare([&] {
        memoreaza();
        QStringList alese;
        // The pointer is taken by copy because a text shape is swapped for its curves further down
        // and the loop body goes on with those.
        for (FormaPtr f : forme) {
            // Converted earlier in this loop, or not in the drawing any more.
            if (doc->forma_ptr(f->nume) != f) continue;
            if (f->tip == model::TEXT) {
                const calcul::ValoriPtr v = calc->val.value(f->nume);
                if (!v) throw operatii::FormaLipsa(f->nume);
                FormaPtr curbe = text_curbe::in_curbe(*f, *v);
                if (!curbe) continue;
                curbe->nume = f->nume;
                doc->forme.replace(doc->forme.indexOf(f), curbe);
                // The rings below are read through calc, which must first know the curves now
                // standing under the text's name.
                recalculeaza();
                f = curbe;
            }
            std::vector<anvelopa::Inel> inele;
            for (operatii::InelFin& i : operatii::inele_fine(*f, *calc))
                inele.push_back({std::move(i.puncte), i.inchis});
            std::vector<anvelopa::Inel> deformate;
            // Both kinds of failure leave as EroareArgument, carrying their own message.
            try {
                deformate = anvelopa::deformeaza(inele, mod, noduri, cutie);
            } catch (const geos::EroareGeos& e) {
                throw operatii::EroareArgument(e.mesaj());
            } catch (const anvelopa::EroarePrea& e) {
                throw operatii::EroareArgument(e.mesaj());
            }

            auto varfuri = [](const std::vector<Punct2>& pts) {
                geometrie::Varfuri v;
                v.reserve(pts.size());
                for (const Punct2& p : pts)
                    v.push_back({p.x, p.y, 0.0});
                return v;
            };
            std::vector<geometrie::Varfuri> inchise;
            QList<FormaPtr> rezultate;
            for (const anvelopa::Inel& i : deformate)
                if (i.inchis && i.puncte.size() >= 3) inchise.push_back(varfuri(i.puncte));
            if (!inchise.empty()) {
                // The first closed ring becomes the contour and the remaining ones go into the
                // same _polilinie call, so closed rings together give one result. It is moved out
                // before the erase, which would destroy it.
                const geometrie::Varfuri contur = std::move(inchise.front());
                inchise.erase(inchise.begin());
                rezultate.append(operatii::_polilinie(contur, true, inchise, f.get()));
            }
            // Each open ring gives a result of its own: three closed and two open rings make three
            // results. Rings with too few points are left out.
            for (const anvelopa::Inel& i : deformate)
                if (!i.inchis && i.puncte.size() >= 2)
                    rezultate.append(operatii::_polilinie(varfuri(i.puncte), false, {}, f.get()));
            // With no usable ring the shape stays in the drawing and is not added to the new
            // selection.
            if (rezultate.isEmpty()) continue;

            // The first result stands for the source: what named it reads it now.
            const qsizetype loc = doc->forme.indexOf(f);
            rezultate.front()->nume = f->nume;
            doc->forme.replace(loc, rezultate.front());
            // Gathered after the replacement and extended with every new name, so that two pieces
            // of the same type cannot receive the same one.
            model::MultimeNume folosite = doc->nume_folosite();
            for (qsizetype k = 1; k < rezultate.size(); ++k) {
                const FormaPtr& r = rezultate[k];
                r->nume =
                    model::Document::nume_nou(model::TIPURI().gaseste(r->tip)->litera, folosite);
                folosite.insert(r->nume);
                // Extra pieces follow the first directly, keeping the source's place in the order:
                // with loc = 4, three results sit at 4, 5 and 6.
                doc->forme.insert(loc + k, r);
            }
            for (const FormaPtr& r : rezultate)
                alese.append(r->nume);
        }
        recalculeaza();
        selecteaza(alese);
    });
}

} // namespace editor
