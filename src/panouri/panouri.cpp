/*
 * Builds panels that carry only a notice: each constructor keeps its editor and lets nedisponibil
 * put a label under the panel's title into a widget.
 */
#include "panouri/panouri.h"

#include "comenzi/comenzi.h"
#include "limbi/limbi.h"

#include <QLabel>
#include <QVBoxLayout>

namespace panouri {

namespace {

// The widget must not have a layout yet, as Qt does not install a second one.
void nedisponibil(QWidget* w, const QString& titlu) {
    auto* lay = new QVBoxLayout(w);
    lay->setContentsMargins(8, 8, 8, 8);
    lay->addWidget(comenzi::eticheta_nedisponibila(titlu));
    lay->addStretch(1);
}

} // namespace

PanouProprietati::PanouProprietati(editor::Editor& ed_, plansa::Plansa& plansa)
    : ed(&ed_), pl(&plansa) {
    setWidgetResizable(true);
    setFrameShape(QFrame::NoFrame);
    // A scroll area shows one inner widget, which it then owns, so the notice goes into that.
    auto* interior = new QWidget;
    nedisponibil(interior, limbi::tr("Properties"));
    setWidget(interior);
}

PanouLayere::PanouLayere(editor::Editor& ed_) : QGroupBox(limbi::tr("Layers")), ed(&ed_) {
    nedisponibil(this, limbi::tr("Layers"));
}

PanouObiecte::PanouObiecte(editor::Editor& ed_) : ed(&ed_) {
    nedisponibil(this, limbi::tr("Objects"));
}

PanouVariabile::PanouVariabile(editor::Editor& ed_) : QGroupBox(limbi::tr("Variables")), ed(&ed_) {
    nedisponibil(this, limbi::tr("Variables"));
}

} // namespace panouri
