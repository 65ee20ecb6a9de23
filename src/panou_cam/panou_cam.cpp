#include "panou_cam/panou_cam.h"

#include "comenzi/comenzi.h"
#include "limbi/limbi.h"

#include <QLabel>
#include <QVBoxLayout>

namespace panou_cam {

DocherCAM::DocherCAM(editor::Editor& ed_, plansa::Plansa& plansa) : ed(&ed_), pl(&plansa) {
    auto* lay = new QVBoxLayout(this);
    lay->setContentsMargins(8, 8, 8, 8);
    lay->addWidget(comenzi::eticheta_nedisponibila(limbi::tr("CAM")));
    lay->addStretch(1);
}

void DocherCAM::_simulare() {}

} // namespace panou_cam
