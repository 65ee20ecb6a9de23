#include "editor/editor.h"
#include "editor/editor_intern.h"

#include "editor/reguli.h"
#include "operatii/operatii.h"

namespace editor {

using model::FormaPtr;
using namespace intern;

namespace {

// What a command may change, as it stood before the command.
struct Inainte {
    std::shared_ptr<model::Document> doc;
    std::shared_ptr<calcul::Calcul> calc;
    Stare stare;
    QStringList selectie;
    QList<Stare> undo;
    QList<Stare> redo;
    bool modificat = false;
};

} // namespace

bool Editor::_cu_restaurare(const std::function<void()>& comanda) {
    // The history is set aside rather than copied: a step recorded inside
    // would otherwise copy every older snapshot. The command must not open
    // another drawing (that starts a history of its own).
    Inainte a{doc, calc, stare(), selectie, std::move(_undo), _redo, modificat};
    _undo.clear();
    auto pune_inapoi = [&] {
        if (doc != a.doc) doc = a.doc;
        bool refacut = false;
        if (alt_desen(a.stare)) {
            // In place, keeping every shape whose entry still describes it:
            // the last pass may still be the one of this very drawing.
            QList<FormaPtr> candidati;
            for (const FormaPtr& f : doc->forme)
                if (!e_copie(*f)) candidati.append(f);
            *doc = model::Document::from_dict(a.stare, candidati, true);
            refacut = true;
        }
        _undo = std::move(a.undo);
        _redo = std::move(a.redo);
        modificat = a.modificat;
        if (calc != a.calc || (refacut && reguli::are_reguli(*doc))) recalculeaza();
        if (refacut) _stare_forme = CacheStare{_gen, doc, doc->forme.size(), a.stare.forme};
        QStringList sel;
        for (const QString& n : a.selectie)
            if (doc->forma(n)) sel.append(n);
        if (sel != selectie) {
            selectie = sel;
            Q_EMIT selectie_schimbata();
        }
    };
    try {
        comanda();
    } catch (const operatii::EroareArgument& e) {
        pune_inapoi();
        Q_EMIT mesaj(e.mesaj());
        return false;
    } catch (...) {
        pune_inapoi();
        throw;
    }
    a.undo.append(std::move(_undo));
    if (a.undo.size() > MAX_UNDO) a.undo.remove(0, a.undo.size() - MAX_UNDO);
    _undo = std::move(a.undo);
    return true;
}

} // namespace editor
