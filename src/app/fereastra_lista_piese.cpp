// Import Part List: a cutting list from a table file becomes named
// rectangles on a layer named after the file, with their texts.

#include "app/app.h"

#include "baza/eroare.h"
#include "editor/editor.h"
#include "limbi/limbi.h"
#include "plansa/plansa.h"
#include "start/ecran_start.h"
#include "variante/lista_piese.h"

#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QFileInfo>
#include <QStatusBar>

namespace app {

namespace {

// Either name is taken once a layer of that name holds a shape; an empty
// layer is reused as it is.
bool luat(const model::Document& d, const QString& nume) {
    if (!d.layer(nume)) return false;
    for (const model::FormaPtr& f : d.forme)
        if (f->layer == nume) return true;
    return false;
}

} // namespace

void Fereastra::lista_piese() {
    start->hide();
    const QString titlu = limbi::tr("Import Part List");
    const QString dosar = setari.value(QStringLiteral("lista_piese/dosar"), _dir()).toString();
    QStringList ext;
    for (const QString& e : variante::TABEL)
        ext.append(u'*' + e);
    const QString cale = dialoguri.deschidere(
        this, titlu, dosar, limbi::tr("Tables") + QStringLiteral(" (") + ext.join(u' ') + u')');
    if (cale.isEmpty()) return;
    setari.setValue(QStringLiteral("lista_piese/dosar"), QFileInfo(cale).absolutePath());
    variante::Tabel tabel;
    try {
        tabel = variante::citeste_tabel(cale);
    } catch (const std::exception& e) {
        dialoguri.critic(this, titlu,
                         limbi::tr("Cannot read {cale}:\n{e}", {{"cale", cale}, {"e", text_eroare(e)}}));
        return;
    }
    if (tabel.isEmpty()) {
        dialoguri.informatie(this, titlu, limbi::tr("The table is empty."));
        return;
    }
    // The name without its last extension (a leading point starts none).
    const QString fisier = QFileInfo(cale).fileName();
    const qsizetype punct = fisier.lastIndexOf(u'.');
    QString baza = (punct > 0 ? fisier.left(punct) : fisier).trimmed();
    if (baza.isEmpty()) baza = limbi::tr("Parts");
    QString layer = baza;
    for (int k = 2; luat(*ed->doc, layer) || luat(*ed->doc, layer + QStringLiteral("_text")); ++k)
        layer = baza + u' ' + QString::number(k);
    const QString layer_text = layer + QStringLiteral("_text");
    ::lista_piese::DialogListaPiese d(tabel, QFileInfo(cale).fileName(), this, layer_text);
    if (dialoguri.ruleaza(d) != QDialog::Accepted) return;
    QStringList noi;
    try {
        noi = ::lista_piese::adauga(
            *ed, d.lista, layer, d.distanta->value(), d.are_text() ? layer_text : QString(),
            d.scrie_nume->isChecked(), d.h_text->value(), d.lipit(), d.fel_asezare());
    } catch (const Eroare& e) {
        dialoguri.avertisment(this, titlu, e.mesaj());
        return;
    }
    plansa->tot();
    statusBar()->showMessage(
        noi.size() == 1
            ? limbi::tr("1 part added on layer {l}: select a sheet and start the nesting.",
                        {{"l", layer}})
            : limbi::tr("{n} parts added on layer {l}: select a sheet and start the nesting.",
                        {{"n", noi.size()}, {"l", layer}}),
        8000);
}

} // namespace app
