#include "ai/panou_ai.h"

#include "comenzi/comenzi.h"
#include "limbi/limbi.h"

#include <QLabel>
#include <QVBoxLayout>

namespace panou_ai {

DocherAI::DocherAI(editor::Editor& ed_, plansa::Plansa& plansa) : ed(&ed_), pl(&plansa) {
    auto* lay = new QVBoxLayout(this);
    lay->setContentsMargins(8, 8, 8, 8);
    lay->addWidget(comenzi::eticheta_nedisponibila(limbi::tr("AI Assistant")));
    lay->addStretch(1);
}

} // namespace panou_ai
