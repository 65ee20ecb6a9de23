// Joining curves: open polylines, lines and arcs whose ends meet become chains.

#include "editor/editor.h"
#include "editor/editor_intern.h"

#include "limbi/limbi.h"
#include "operatii/operatii.h"

#include <cmath>

namespace editor {

using model::FormaPtr;
using namespace intern;

// Replaces the selected curves whose ends meet with the chains built from them and returns the
// number of new shapes. The result is 0, and the drawing stays as it is, when nothing joins.
int Editor::uneste_curbe(double toleranta) {
    if (!std::isfinite(toleranta)) {
        Q_EMIT mesaj(limbi::tr("The values must be finite numbers."));
        return 0;
    }
    // The two lists grow together: surse[k] is the shape that bucati[k] was taken from, and the
    // chain indices below rely on that.
    QList<FormaPtr> surse;
    std::vector<geometrie::Varfuri> bucati;
    for (const FormaPtr& f : forme_selectate()) {
        geometrie::Varfuri v;
        if (f->tip == POLILINIE) {
            // Closed shapes, shapes with rings and generated ones are passed over silently; the
            // rest of the selection still goes on.
            if (f->inchisa || !f->inele.isEmpty() || are(f->gen)) continue;
            const calcul::ValoriPtr val = calc->val.value(f->nume);
            const calcul::VarfuriPtr puncte = calc->puncte.value(f->nume);
            if (!val || !puncte) continue;
            // As drawn: corner rules applied, Bezier controls kept as vertices.
            v = geometrie::polilinie_varfuri(*val, *puncte, true);
        } else if (f->tip == model::LINIE || f->tip == model::ARC) {
            const std::optional<operatii::Inele> inele = operatii::inele_exacte(*f, *calc);
            if (!inele || inele->empty()) continue;
            v = inele->front().varfuri;
        } else {
            continue;
        }
        if (v.size() < 2) continue;
        surse.append(f);
        bucati.push_back(std::move(v));
    }

    QList<FormaPtr> noi;
    QSet<QString> sterse;
    for (const operatii::Lant& l : operatii::uneste_lanturi(bucati, toleranta)) {
        // A piece that meets nothing stays as it was.
        if (l.indici.size() < 2 && !l.inchis) continue;
        // The chain's first piece is handed over as the model for the new shape.
        const FormaPtr& prima = surse[l.indici.front()];
        noi.append(operatii::_polilinie(l.varfuri, l.inchis, {}, prima.get()));
        for (int i : l.indici)
            sterse.insert(surse[i]->nume);
    }
    if (noi.isEmpty()) {
        Q_EMIT mesaj(limbi::tr("Nothing to join: the ends are more than {d} mm apart.",
                               {{"d", formule::fmt(toleranta)}}));
        return 0;
    }
    // The place for the new shapes is given by the first piece gathered, which need not be one of
    // the joined ones.
    const QString langa = surse.front()->nume;
    const bool facut = _cu_restaurare([&] {
        memoreaza();
        _inlocuieste(sterse, noi, langa);
    });
    return facut ? static_cast<int>(noi.size()) : 0;
}

} // namespace editor
