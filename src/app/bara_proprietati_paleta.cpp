// The palette toolbar at the right edge and the status-bar readouts of the
// selection: how many things are selected, and the colours of one shape.

#include "app/app.h"

#include "editor/editor.h"
#include "limbi/limbi.h"
#include "model/model.h"
#include "panouri/paleta.h"

#include <QLabel>
#include <QScrollArea>
#include <QSet>
#include <QToolBar>

namespace app {

// Links the palette and two status-bar labels to the selection, in opposite directions. A click on
// the palette reaches the editor through a Qt signal and sets a fill or an outline colour, while
// the labels are filled from the selected shapes. The colour label is refreshed at the end of
// _dupa_schimbare(), so it follows the drawing along with the property bar.
void Fereastra::_bara_paleta() {
    auto* bara = new QToolBar(limbi::tr("Palette"), this);
    bara->setObjectName(QStringLiteral("paleta"));
    bara->setMovable(false);
    bara->setOrientation(Qt::Vertical);
    addToolBar(Qt::RightToolBarArea, bara);
    const auto [zona, p] = paleta::paleta_cu_scroll();
    bara->addWidget(zona);
    // The colours pass as they are: the empty text is "no outline", none
    // the layer's colour.
    connect(p, &paleta::Paleta::umplere, this,
            [this](const std::optional<QString>& c) { pazeste([&] { ed->seteaza_umplere(c); }); });
    connect(p, &paleta::Paleta::contur, this, [this](const std::optional<QString>& c) {
        pazeste([&] { ed->seteaza_culoare_contur(c); });
    });
}

void Fereastra::_arata_culori(const QList<model::FormaPtr>& sel) {
    if (sel.size() != 1) {
        culori->clear();
        return;
    }
    const model::Forma& f = *sel.first();
    const model::Layer* l = ed->doc->layer(f.layer);
    const QString niciuna = limbi::tr("none");
    // A missing fill and an empty one both read as none, unlike the outline, where they differ.
    const QString umplere = f.umplere && !f.umplere->isEmpty() ? *f.umplere : niciuna;
    // The layer lookup may give null; a shape without its own colour then shows #000.
    const QString contur = !f.culoare             ? (l ? l->culoare : QStringLiteral("#000"))
                           : f.culoare->isEmpty() ? niciuna
                                                  : *f.culoare;
    culori->setText(
        limbi::tr("fill: {umplere}   outline: {contur}",
                  {{QStringLiteral("umplere"), umplere}, {QStringLiteral("contur"), contur}}));
    culori->setToolTip(limbi::tr(
        "Change from the palette on the right: left click = fill, right click = outline."));
}

void Fereastra::_numara_alese() {
    const QList<model::FormaPtr> forme = ed->forme_selectate();
    QSet<QString> grupuri;
    qsizetype fara = 0;
    for (const model::FormaPtr& f : forme) {
        if (f->grup && !f->grup->isEmpty())
            grupuri.insert(*f->grup);
        else
            ++fara;
    }
    // A group counts as one thing, however many of its shapes are selected: two groups of three
    // shapes and one loose shape give 3 selected (7 shapes).
    const qsizetype n = grupuri.size() + fara;
    if (forme.isEmpty())
        n_ales->clear();
    else if (!grupuri.isEmpty())
        n_ales->setText(limbi::tr("{n} selected ({k} shapes)",
                                  {{QStringLiteral("n"), n}, {QStringLiteral("k"), forme.size()}}));
    else
        n_ales->setText(limbi::tr("{n} selected", {{QStringLiteral("n"), n}}));
}

} // namespace app
