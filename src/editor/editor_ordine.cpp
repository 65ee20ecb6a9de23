// Step repeat and stacking order.

#include "editor/editor.h"
#include "editor/editor_intern.h"

#include "limbi/limbi.h"

#include <cmath>

namespace editor {

using model::FormaPtr;
using namespace intern;

QStringList Editor::repeta(int copii, double dx, double dy) {
    if (selectie.isEmpty() || copii < 1) return {};
    if (!std::isfinite(dx) || !std::isfinite(dy)) {
        Q_EMIT mesaj(limbi::tr("The values must be finite numbers."));
        return {};
    }
    QStringList r;
    // All repetitions share one step, and if the guarded run fails the method returns an empty
    // list and selects nothing.
    const bool facut = _cu_restaurare([&] {
        auto pas = un_pas();
        // Each repetition copies the one before, so copy k stands k steps away.
        for (int k = 0; k < copii; ++k) {
            copie_pe_loc();
            (void)muta(originale(selectie), dx, dy);
            // Collected in each round because the next copy replaces the selection; the full list
            // is selected at the end.
            r.append(selectie);
        }
    });
    if (!facut) return {};
    selecteaza(r);
    return r;
}

void Editor::ordine(const QString& mod) {
    // An unknown mode or an empty selection leaves before memoreaza, so no step is recorded for
    // it.
    if (mod != u"fata" && mod != u"spate" && mod != u"inainte" && mod != u"inapoi") return;
    const QSet<QString> alese = set_din(selectie);
    if (alese.isEmpty()) return;
    memoreaza();
    QList<FormaPtr> lista = doc->forme.lista();
    if (mod == u"fata" || mod == u"spate") {
        QList<FormaPtr> selectate, altele;
        for (const FormaPtr& f : lista)
            (alese.contains(f->nume) ? selectate : altele).append(f);
        // Both groups keep their inner order: with A and C chosen from A B C D, "fata" gives B D A
        // C.
        lista = mod == u"fata" ? altele + selectate : selectate + altele;
    } else if (mod == u"inainte") {
        // Against the direction of the move, so that a run moves as a block.
        for (qsizetype i = lista.size() - 2; i >= 0; --i)
            if (alese.contains(lista[i]->nume) && !alese.contains(lista[i + 1]->nume))
                lista.swapItemsAt(i, i + 1);
    } else {
        // Scans upwards for the opposite move, so the lowest chosen shape makes room for the next.
        for (qsizetype i = 1; i < lista.size(); ++i)
            if (alese.contains(lista[i]->nume) && !alese.contains(lista[i - 1]->nume))
                lista.swapItemsAt(i, i - 1);
    }
    doc->forme.modifica() = std::move(lista);
    recalculeaza();
}

} // namespace editor
