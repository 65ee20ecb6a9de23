#include "fereastra_scule/fereastra_scule.h"

#include "comenzi/comenzi.h"
#include "limbi/limbi.h"

namespace fereastra_scule {

DialogScule::DialogScule(QWidget* parinte, profiluri::Profil* profil_)
    : QDialog(parinte), profil(profil_) {
    if (!profil) profil = &_activ.emplace(profiluri::activ());
    setWindowTitle(limbi::tr("Tool Library") + QStringLiteral(" — ") + profil->nume);
    comenzi::dialog_nedisponibil(*this, limbi::tr("Tool Library"));
}

} // namespace fereastra_scule
