// The properties page; it stands in for the panel until that is built.

#include "comenzi/comenzi.h"
#include "limbi/limbi.h"
#include "panouri/panouri.h"

#include <QLabel>
#include <QVBoxLayout>

namespace panouri {

PanouProprietati::PanouProprietati(editor::Editor& editor, plansa::Plansa& plansa)
    : ed(&editor), pl(&plansa) {
    setWidgetResizable(true);
    setFrameShape(QFrame::NoFrame);
    auto* interior = new QWidget;
    auto* lay = new QVBoxLayout(interior);
    lay->setContentsMargins(8, 8, 8, 8);
    lay->addWidget(comenzi::eticheta_nedisponibila(limbi::tr("Properties")));
    lay->addStretch(1);
    setWidget(interior);
}

} // namespace panouri
