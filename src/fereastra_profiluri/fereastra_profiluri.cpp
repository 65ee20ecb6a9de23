#include "fereastra_profiluri/fereastra_profiluri.h"

#include "comenzi/comenzi.h"
#include "limbi/limbi.h"

namespace fereastra_profiluri {

DialogProfiluri::DialogProfiluri(QWidget* parinte, const QString&) : QDialog(parinte) {
    setWindowTitle(limbi::tr("Machine Profiles"));
    comenzi::dialog_nedisponibil(*this, limbi::tr("Machine Profiles"));
}

} // namespace fereastra_profiluri
