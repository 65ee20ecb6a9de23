// The shape context menu: the window's own actions that fit the selection,
// with the layer and distance entries built here.

#include "limbi/limbi.h"
#include "plansa/plansa.h"

#include <QAction>
#include <QMenu>
#include <QMouseEvent>
#include <initializer_list>

namespace plansa {

// Opens the menu for a right press that no gesture or other tool has claimed. A press on an
// unselected shape first selects its whole group, so the entries that `_umple_meniu` then adds fit
// what lies under the pointer; a press on a selected shape or on empty canvas leaves the selection
// alone. Registry entries are looked up by key, while the layer and distance entries are made in
// the local menu and call the editor.
void Plansa::_meniu(const QMouseEvent& ev) {
    if (const std::optional<QString> n = forma_la(ev.position()); n && !ed->selectie.contains(*n))
        ed->selecteaza(ed->grupul(*n));
    QMenu m(this);
    _umple_meniu(m);
    arata_meniu(m, ev.globalPosition().toPoint());
}

void Plansa::_umple_meniu(QMenu& m) {
    // A run of registry keys; null is a separator. A key the registry lacks
    // is left out, and the menu itself collapses the separators left over.
    const auto puse = [this](QMenu& meniu, std::initializer_list<const char*> chei) {
        for (const char* k : chei) {
            if (!k) {
                meniu.addSeparator();
                continue;
            }
            if (!actiuni) continue;
            if (QAction* const* a = actiuni->gaseste(QString::fromLatin1(k))) meniu.addAction(*a);
        }
    };
    const QList<model::FormaPtr> forme = ed->forme_selectate();
    // With nothing selected the menu ends here, so all entries further down can count on at least
    // one shape.
    if (forme.isEmpty()) {
        puse(m, {"insereaza", "tot_ales", nullptr});
        connect(m.addAction(limbi::tr("Zoom to fit")), &QAction::triggered, this,
                [this] { tot(); });
        return;
    }
    const bool mai_multe = forme.size() >= 2;
    // One shape is enough to raise a flag: with three selected and one of them grouped,
    // `degrupeaza` is offered. A `grup` that is absent and one that is empty both count as
    // ungrouped.
    bool grupat = false, blocate = false, legate = false;
    for (const model::FormaPtr& f : forme) {
        grupat = grupat || (f->grup && !f->grup->isEmpty());
        blocate = blocate || !f->cote.empty();
        legate = legate || !ed->legaturi(*f).isEmpty();
    }

    if (mai_multe) puse(m, {"grupeaza"});
    if (grupat) puse(m, {"degrupeaza"});
    if (mai_multe || grupat) m.addSeparator();
    puse(m, {"copiaza", "insereaza", "duplica", "sterge", nullptr});
    if (mai_multe) {
        puse(*m.addMenu(limbi::tr("Align")),
             {"al_st", "al_cx", "al_dr", nullptr, "al_sus", "al_cy", "al_jos"});
        puse(*m.addMenu(limbi::tr("Shaping")), {"weld", "trim", "intersect", "simplify", "fata",
                                                "spate", "margine", nullptr, "combina"});
    }
    puse(*m.addMenu(limbi::tr("Order")), {"ord_fata", "ord_inainte", "ord_inapoi", "ord_spate"});
    puse(m, {"ogl_h", "ogl_v", "rot", "curbe", "separa", nullptr});

    QMenu* layere = m.addMenu(limbi::tr("Move to layer"));
    for (const model::Layer& l : ed->doc->layere) {
        // Copied for the lambda, which must not hold the loop's reference. It keeps the raw name:
        // a layer "A&B" is labelled through "A&&B" but passed on as "A&B".
        const QString nume = l.nume;
        // A single "&" would mark a shortcut letter and vanish from the text.
        QAction* a = layere->addAction(QString(nume).replace(u'&', QStringLiteral("&&")));
        connect(a, &QAction::triggered, this,
                [this, nume] { ed->seteaza_layer(ed->selectie, nume); });
    }
    QMenu* distante = m.addMenu(limbi::tr("Distances"));
    connect(distante->addAction(limbi::tr("Lock distances to the surrounding shape")),
            &QAction::triggered, this, [this] { ed->blocheaza_auto(ed->selectie); });
    if (blocate)
        connect(distante->addAction(limbi::tr("Unlock all distances")), &QAction::triggered, this,
                [this] { ed->deblocheaza(ed->selectie); });
    if (legate)
        connect(distante->addAction(limbi::tr("Unlink from other shapes (stays where it is)")),
                &QAction::triggered, this, [this] { ed->dezleaga(ed->selectie); });
    m.addSeparator();
    puse(m, {"pe_cale", "nesting", "separa_copii", "exporta_ales"});
}

} // namespace plansa
