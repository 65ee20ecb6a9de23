/*
 * Builds the right-click menu of the layers table. `_meniu` first settles which rows are chosen;
 * `_fa_meniu` then reads names, counts and states once, uses them to enable and label the entries,
 * and ties each entry to an editor call or a panel method. Most commands carry layer names
 * captured when the menu was built, so they act on the layers the user saw chosen.
 */
#include "panouri/panouri.h"

#include "baza/dict.h"
#include "editor/editor.h"
#include "icoane/icoane.h"
#include "limbi/limbi.h"

#include <QAction>
#include <QItemSelection>
#include <QMenu>
#include <QTableWidget>

namespace panouri {

void PanouLayere::_meniu(const QPoint& pos) {
    const int rand = tab->rowAt(pos.y());
    // Below the last row `rowAt` gives -1, and no menu opens.
    if (rand < 0 || rand >= ed->doc->layere.size()) return;
    // A right-click inside a multiple selection keeps it, so the commands apply to all its rows;
    // outside it, the clicked row becomes the only one chosen.
    if (!alese().contains(ed->doc->layere[rand].nume)) {
        // Not `selectRow`: under a held Ctrl it would toggle the row instead
        // of choosing it alone.
        QAbstractItemModel* m = tab->model();
        QItemSelectionModel* sm = tab->selectionModel();
        sm->select(QItemSelection(m->index(rand, 0), m->index(rand, C_NUME)),
                   QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        // Changing the current row also makes this the drawing layer, through `_rand_ales`.
        sm->setCurrentIndex(m->index(rand, C_NUME), QItemSelectionModel::NoUpdate);
    }
    QMenu meniu(this);
    _fa_meniu(meniu, rand);
    arata_meniu(meniu, tab->viewport()->mapToGlobal(pos));
}

void PanouLayere::_fa_meniu(QMenu& m, int rand) {
    const model::Document& doc = *ed->doc;
    const QList<model::Layer> layere = doc.layere;
    const QStringList alese_l = alese();
    const QSet<QString> alese_s(alese_l.begin(), alese_l.end());
    QStringList altele;
    for (const model::Layer& l : layere)
        if (!alese_s.contains(l.nume)) altele.append(l.nume);
    // False for an empty selection too, so `first()` below is reached only with exactly one name.
    const bool unul = alese_l.size() == 1;
    const qsizetype n_forme = ed->forme_pe_layere(alese_l).size();
    const qsizetype n_selectie = ed->selectie.size();
    QSet<QString> folosite;
    for (const model::FormaPtr& f : doc.forme)
        folosite.insert(f->layer);
    int goale = 0;
    bool ascuns = false;
    bool blocat = false;
    for (const model::Layer& l : layere) {
        // Counts layers no shape refers to: with A, B, C and shapes only on A, `goale` is 2.
        goale += folosite.contains(l.nume) ? 0 : 1;
        ascuns = ascuns || !l.vizibil;
        blocat = blocat || l.blocat;
    }
    QStringList toate;
    for (const model::Layer& l : layere)
        toate.append(l.nume);

    // Captures by reference because it is used only while the menu is being built. The commands
    // passed to it run after this method has returned, so they must capture their names by value.
    auto intrare = [&](const char* icoana, const QString& text, bool activ, auto comanda) {
        QAction* a = m.addAction(icoane::icoana(QString::fromLatin1(icoana)), text);
        a->setEnabled(activ);
        QObject::connect(a, &QAction::triggered, this, comanda);
        return a;
    };
    // Gathers the states of all the names into one editor call. It holds only `this`, so the
    // commands can keep copies of it.
    auto vizibile = [this](const QStringList& nume, auto vizibil) {
        DictOrdonat<QString, bool> h;
        for (const QString& n : nume)
            h.seteaza(n, vizibil(n));
        ed->seteaza_layere_vizibile(h);
    };

    intrare("tot",
            unul ? limbi::tr("Select the shapes on {name} ({n})",
                             {{"name", alese_l.first()}, {"n", n_forme}})
                 : limbi::tr("Select their shapes ({n})", {{"n", n_forme}}),
            n_forme > 0, [this, alese_l] { _alege_formele(alese_l); });
    if (unul) {
        const QString ales = alese_l.first();
        // Moving makes sense only if some selected shape is on another layer; with all of them
        // already here the entry is grayed out. The count in its label is still the whole
        // selection.
        bool alt_layer = false;
        for (const QString& n : ed->selectie)
            if (const model::Forma* f = doc.forma(n); f && f->layer != ales) {
                alt_layer = true;
                break;
            }
        intrare("layere", limbi::tr("Move the selected shapes here ({n})", {{"n", n_selectie}}),
                n_selectie > 0 && alt_layer,
                [this, ales] { ed->seteaza_layer(ed->selectie, ales); });
    }
    if (n_forme > 0 && !altele.isEmpty()) {
        QMenu* sub = m.addMenu(icoane::icoana(QStringLiteral("layere")),
                               limbi::tr("Move their shapes to layer"));
        for (const QString& l : altele)
            QObject::connect(sub->addAction(l), &QAction::triggered, this, [this, alese_l, l] {
                // The shapes are looked up when the entry is chosen, not when the menu is built.
                ed->seteaza_layer(ed->forme_pe_layere(alese_l), l);
            });
    }
    m.addSeparator();
    intrare("ochi_inchis", limbi::tr("Hide"), true,
            [vizibile, alese_l] { vizibile(alese_l, [](const QString&) { return false; }); });
    intrare("ochi", limbi::tr("Show"), true,
            [vizibile, alese_l] { vizibile(alese_l, [](const QString&) { return true; }); });
    intrare("ochi", unul ? limbi::tr("Show only this one") : limbi::tr("Show only these"),
            !altele.isEmpty(), [vizibile, toate, alese_s] {
                // Each layer gets an explicit state: with B chosen of A, B, C, B is shown while A
                // and C are hidden.
                vizibile(toate, [&](const QString& n) { return alese_s.contains(n); });
            });
    intrare("ochi", limbi::tr("Show all layers"), ascuns,
            [vizibile, toate] { vizibile(toate, [](const QString&) { return true; }); });
    m.addSeparator();
    intrare("lacat", limbi::tr("Lock"), true,
            [this, alese_l] { ed->seteaza_layere_blocate(alese_l, true); });
    intrare("lacat_deschis", limbi::tr("Unlock"), true,
            [this, alese_l] { ed->seteaza_layere_blocate(alese_l, false); });
    intrare("lacat", limbi::tr("Lock all the others"), !altele.isEmpty(), [this, altele, alese_l] {
        // The second call matters when a chosen layer was locked before: it ends up unlocked while
        // the others are locked.
        ed->seteaza_layere_blocate(altele, true);
        ed->seteaza_layere_blocate(alese_l, false);
    });
    intrare("lacat_deschis", limbi::tr("Unlock all layers"), blocat,
            [this, toate] { ed->seteaza_layere_blocate(toate, false); });
    m.addSeparator();
    intrare("culoare", limbi::tr("Color..."), true, [this, alese_l] { _culoare(alese_l); });
    if (unul)
        intrare("editeaza", limbi::tr("Rename"), true, [this, rand] {
            // Carries the row, not the name, so the item is fetched at click time and may be null.
            // The typed name then goes through the table's delegate.
            if (QTableWidgetItem* it = tab->item(rand, C_NUME)) tab->editItem(it);
        });
    m.addSeparator();
    intrare("plus", limbi::tr("New Layer"), true, [this] { ed->adauga_layer(); });
    intrare("sterge", limbi::tr("Delete"), true, [this] { _sterge(); });
    intrare("sterge", limbi::tr("Delete empty layers ({n})", {{"n", goale}}),
            goale > 0 && goale < layere.size(), [this] { _sterge_goale(); });
}

void PanouLayere::_alege_formele(const QStringList& nume) {
    const QSet<QString> alese_s(nume.begin(), nume.end());
    QStringList ascunse;
    // Collects chosen layers that are hidden or locked. They are shown and unlocked before the
    // selection is made, so it does not fall on shapes the user cannot see or pick.
    for (const model::Layer& l : ed->doc->layere)
        if (alese_s.contains(l.nume) && (!l.vizibil || l.blocat)) ascunse.append(l.nume);
    if (!ascunse.isEmpty()) {
        DictOrdonat<QString, bool> h;
        for (const QString& n : ascunse)
            h.seteaza(n, true);
        ed->seteaza_layere_vizibile(h);
        ed->seteaza_layere_blocate(ascunse, false);
    }
    ed->selecteaza(ed->forme_pe_layere(nume));
}

} // namespace panouri
