// The replacement step that puts computed shapes into the drawing, and the
// shaping operations that end with it.

#include "editor/editor.h"
#include "editor/editor_intern.h"

#include "limbi/limbi.h"
#include "operatii/operatii.h"

#include <unordered_set>

namespace editor {

using model::Forma;
using model::FormaPtr;
using namespace intern;

void Editor::_inlocuieste(const QSet<QString>& sterse, const QList<FormaPtr>& noi,
                          const std::optional<QString>& langa) {
    // The place is taken before anything moves: new shapes placed after a
    // shape that goes away take its place in the stacking order.
    qsizetype poz = doc->forme.size();
    if (langa)
        if (const FormaPtr v = doc->forma_ptr(*langa)) poz = doc->forme.indexOf(v) + 1;

    model::MultimeNume folosite = doc->nume_folosite();
    QStringList nume;
    nume.reserve(noi.size());
    for (const FormaPtr& f : noi) {
        f->nume = model::Document::nume_nou(model::TIPURI().gaseste(f->tip)->litera, folosite);
        folosite.insert(f->nume);
        nume.append(f->nume);
        doc->asigura_layer(f->layer);
    }
    if (!noi.isEmpty()) {
        // One pass over the list, however many shapes go in.
        QList<FormaPtr>& lista = doc->forme.modifica();
        QList<FormaPtr> cu_noi;
        cu_noi.reserve(lista.size() + noi.size());
        cu_noi.append(lista.mid(0, poz));
        cu_noi.append(noi);
        cu_noi.append(lista.mid(poz));
        lista = std::move(cu_noi);
    }

    if (!sterse.isEmpty()) {
        std::unordered_set<const Forma*> inserate;
        for (const FormaPtr& f : noi)
            inserate.insert(f.get());
        for (const FormaPtr& f : doc->forme) {
            if (sterse.contains(f->nume)) continue;
            const QStringList laturi = laturi_spre(*f, sterse);
            if (laturi.isEmpty()) continue;
            if (inserate.count(f.get())) {
                // The pass has not seen this shape yet: its values would read as 0.
                for (const QString& l : laturi)
                    f->cote.sterge(l);
            } else {
                _scoate_cote(*f, laturi);
            }
        }
        doc->sterge(sterse);
    }
    recalculeaza();
    selecteaza(nume);
}

QString Editor::_grup_nou() const {
    QSet<QString> folosite;
    for (const FormaPtr& f : doc->forme)
        if (are(f->grup)) folosite.insert(*f->grup);
    int n = 1;
    while (folosite.contains(QStringLiteral("G%1").arg(n)))
        ++n;
    return QStringLiteral("G%1").arg(n);
}

// ---------------------------------------------------------------------------
// Shaping

void Editor::operatie(const QString& op, bool pastreaza_sursa, bool pastreaza_tinta) {
    const QList<FormaPtr> forme = forme_selectate();
    operatii::Rezultat r;
    try {
        r = operatii::booleana(op, forme, *calc);
    } catch (const operatii::EroareArgument& e) {
        Q_EMIT mesaj(e.mesaj());
        return;
    }
    // The engine refuses an empty selection; the target is the shape selected last.
    if (forme.isEmpty()) return;
    const QString tinta = forme.last()->nume;
    QSet<QString> sterse = r.sterse;
    if (pastreaza_tinta) sterse.remove(tinta);
    if (pastreaza_sursa) sterse = sterse.contains(tinta) ? QSet<QString>{tinta} : QSet<QString>{};

    _cu_restaurare([&] {
        memoreaza();
        _inlocuieste(sterse, r.noi, tinta);
        if (r.noi.isEmpty()) {
            Q_EMIT mesaj(limbi::tr("Nothing left (the shapes do not overlap)."));
            return;
        }
        // Pieces of lines and what cut them stay together as one group.
        if (op != u"weld" && op != u"trim" && op != u"intersect") return;
        const bool cu_linii = std::any_of(forme.begin(), forme.end(), [](const FormaPtr& f) {
            return !operatii::e_inchisa(*f) && f->tip != model::TEXT && f->tip != model::COTA;
        });
        if (!cu_linii) return;
        QStringList membri;
        for (const FormaPtr& f : r.noi)
            membri.append(f->nume);
        if (op == u"weld")
            for (const FormaPtr& f : forme)
                if (operatii::e_inchisa(*f) && doc->forma(f->nume) == f.get())
                    membri.append(f->nume);
        if (membri.size() < 2) return;
        const QString grup = _grup_nou();
        for (const QString& n : membri)
            doc->forma(n)->grup = grup;
        recalculeaza();
        selecteaza(membri);
    });
}

} // namespace editor
