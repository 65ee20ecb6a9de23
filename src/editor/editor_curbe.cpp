// Convert to curves, combine and break apart.

#include "editor/editor.h"
#include "editor/editor_intern.h"

#include "limbi/limbi.h"
#include "operatii/operatii.h"
#include "text_curbe/text_curbe.h"

namespace editor {

using model::Forma;
using model::FormaPtr;
using namespace intern;

// Candidates are gathered before the step opens, so a selection with nothing to convert records
// nothing. Dimensions are skipped, and so is a polyline without `gen`, which is a curve already; a
// polyline with `gen` set still gets frozen.
void Editor::in_curbe() {
    QList<FormaPtr> candidati;
    for (const FormaPtr& f : forme_selectate())
        if (f->tip != model::COTA && (f->tip != POLILINIE || are(f->gen))) candidati.append(f);
    if (candidati.isEmpty()) {
        Q_EMIT mesaj(limbi::tr("The selected shapes are already curves (or are dimensions)."));
        return;
    }
    _cu_restaurare([&] {
        memoreaza();
        for (const FormaPtr& f : candidati) {
            // Freezing recalculates: the shapes after it read the new pass.
            if (are(f->gen)) {
                ingheata(f->nume);
                continue;
            }
            FormaPtr nou;
            if (f->tip == model::TEXT) {
                const calcul::ValoriPtr v = calc->val.value(f->nume);
                // Text is converted from the values its pass calculated. When the pass has none
                // for this name, the exception ends the whole step, not only this shape.
                if (!v) throw operatii::FormaLipsa(f->nume);
                nou = text_curbe::in_curbe(*f, *v);
            } else {
                nou = operatii::in_curbe(*f, *calc);
            }
            if (!nou) continue;
            // Same name, place, locks and array: the drawing goes on pointing at it.
            for (const QString& m : model::MULTIPLICARE())
                if (f->campuri.contine(m)) nou->campuri.seteaza(m, f->campuri.valoare(m));
            nou->cote = f->cote;
            nou->fixe = f->fixe;
            // A copy rule's source keeps its rule, or its copies would vanish.
            nou->regula = f->regula;
            nou->nume = f->nume;
            // The old shape is found by its pointer and replaced at the same index, which keeps
            // the stacking order.
            if (const qsizetype i = doc->forme.indexOf(f); i >= 0) doc->forme.replace(i, nou);
        }
        recalculeaza();
        Q_EMIT selectie_schimbata();
    });
}

// The combined shape is calculated before memoreaza, so an argument error or an empty result
// leaves the history untouched.
void Editor::combina() {
    const QList<FormaPtr> forme = forme_selectate();
    FormaPtr nou;
    try {
        nou = operatii::combina(forme, *calc);
    } catch (const operatii::EroareArgument& e) {
        Q_EMIT mesaj(e.mesaj());
        return;
    }
    if (!nou || forme.isEmpty()) {
        Q_EMIT mesaj(limbi::tr("Combining needs at least two closed shapes."));
        return;
    }
    // Open shapes may be part of the selection; only closed ones are replaced by the result, the
    // others stay in the drawing.
    QSet<QString> sterse;
    for (const FormaPtr& f : forme)
        if (operatii::e_inchisa(*f)) sterse.insert(f->nume);
    _cu_restaurare([&] {
        memoreaza();
        _inlocuieste(sterse, {nou}, forme.last()->nume);
    });
}

// Does two jobs in one step: unlinks shapes tied to others and splits polylines that have inner
// outlines. Either one alone is enough to go on.
void Editor::separa() {
    const QList<FormaPtr> forme = forme_selectate();
    QList<FormaPtr> combinate;
    for (const FormaPtr& f : forme)
        if (f->tip == POLILINIE && !f->inele.isEmpty()) combinate.append(f);
    QSet<QString> implicate;
    for (const FormaPtr& f : forme)
        implicate += depind_de(f->nume);
    QStringList legate;
    // Walking the drawing instead of the set gives the names in stacking order and leaves out
    // involved shapes that have no links.
    for (const FormaPtr& f : doc->forme)
        if (implicate.contains(f->nume) && !legaturi(*f).isEmpty()) legate.append(f->nume);
    if (combinate.isEmpty() && legate.isEmpty()) {
        Q_EMIT mesaj(limbi::tr("Break Apart works on a combined shape (with several outlines) or "
                               "on shapes linked to other shapes (like an outline)."));
        return;
    }
    _cu_restaurare([&] {
        // Unlinking records the step; the split then joins it.
        if (!legate.isEmpty()) dezleaga(legate);
        if (combinate.isEmpty()) {
            Q_EMIT selectie_schimbata();
            return;
        }
        if (legate.isEmpty()) memoreaza();
        QList<FormaPtr> bucati;
        // Only shapes that gave pieces are listed for removal, so sources and pieces are swapped
        // in a single _inlocuieste call.
        QSet<QString> sterse;
        for (const FormaPtr& f : combinate) {
            const QList<FormaPtr> b = operatii::separa(*f, *calc);
            // A shape that yields no pieces stays rather than vanish.
            if (b.isEmpty()) continue;
            bucati.append(b);
            sterse.insert(f->nume);
        }
        _inlocuieste(sterse, bucati, combinate.last()->nume);
    });
}

} // namespace editor
