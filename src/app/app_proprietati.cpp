// The context property bar and the colour palette: the frame that the
// property-bar work fills, the palette, and the enabled states that follow
// the selection.

#include "app/app.h"

#include "editor/editor.h"
#include "limbi/limbi.h"
#include "model/model.h"
#include "panouri/paleta.h"

#include <QAction>
#include <QLabel>
#include <QScrollArea>
#include <QSet>
#include <QToolBar>

namespace app {

void Fereastra::_bara_proprietati() {
    bp = addToolBar(limbi::tr("Properties"));
    bp->setObjectName(QStringLiteral("bara_proprietati"));
    bp->setMovable(false);
    _campuri_bp.clear();
}

void Fereastra::_bara_paleta() {
    auto* bara = new QToolBar(limbi::tr("Palette"), this);
    bara->setObjectName(QStringLiteral("paleta"));
    bara->setMovable(false);
    bara->setOrientation(Qt::Vertical);
    addToolBar(Qt::RightToolBarArea, bara);
    const auto [zona, p] = paleta::paleta_cu_scroll();
    bara->addWidget(zona);
    connect(p, &paleta::Paleta::umplere, this,
            [this](const std::optional<QString>& c) { pazeste([&] { ed->seteaza_umplere(c); }); });
    connect(p, &paleta::Paleta::contur, this, [this](const std::optional<QString>& c) {
        pazeste([&] { ed->seteaza_culoare_contur(c); });
    });
}

void Fereastra::_reface_bara() {
    bp->clear();
    _campuri_bp.clear();
    _act_nod.clear();
    _dupa_schimbare();
}

void Fereastra::_dupa_schimbare() {
    const qsizetype n = ed->selectie.size();
    for (const char* k : {"weld", "trim", "intersect", "simplify", "fata", "spate", "combina",
                          "pe_cale", "al_st", "al_cx", "al_dr", "al_sus", "al_cy", "al_jos"})
        if (QAction* act = a.valoare(QString::fromLatin1(k))) act->setEnabled(n >= 2);
    for (const char* k : {"margine", "ogl_h", "ogl_v", "rot", "ord_fata", "ord_inainte",
                          "ord_inapoi", "ord_spate", "curbe", "lacat", "lacat_deschis", "separa"})
        if (QAction* act = a.valoare(QString::fromLatin1(k))) act->setEnabled(n >= 1);
    bool cu_regula = false;
    for (const model::FormaPtr& f : ed->forme_selectate())
        cu_regula = cu_regula || f->regula.has_value();
    if (QAction* act = a.valoare(QStringLiteral("separa_copii"))) act->setEnabled(cu_regula);
}

void Fereastra::_numara_alese() {
    const QList<model::FormaPtr> forme = ed->forme_selectate();
    QSet<QString> grupuri;
    int n = 0;
    for (const model::FormaPtr& f : forme) {
        if (f->grup) {
            if (!grupuri.contains(*f->grup)) {
                grupuri.insert(*f->grup);
                ++n;
            }
        } else {
            ++n;
        }
    }
    if (forme.isEmpty())
        n_ales->clear();
    else if (!grupuri.isEmpty())
        n_ales->setText(limbi::tr("{n} selected ({k} shapes)",
                                  {{QStringLiteral("n"), n}, {QStringLiteral("k"), forme.size()}}));
    else
        n_ales->setText(limbi::tr("{n} selected", {{QStringLiteral("n"), n}}));
}

} // namespace app
