#include "fereastra_scule/fereastra_scule.h"

#include "comenzi/comenzi.h"
#include "limbi/limbi.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace fereastra_scule {

DialogScule::DialogScule(QWidget* parinte, profiluri::Profil* profil_)
    : QDialog(parinte), profil(profil_) {
    if (!profil) profil = &_activ.emplace(profiluri::activ());
    setModal(true);
    setWindowTitle(limbi::tr("Tool Library") + QStringLiteral(" — ") + profil->nume);
    auto* lay = new QVBoxLayout(this);
    lay->addWidget(comenzi::eticheta_nedisponibila(limbi::tr("Tool Library")));
    auto* butoane = new QDialogButtonBox;
    butoane->addButton(limbi::tr("Close"), QDialogButtonBox::RejectRole);
    connect(butoane, &QDialogButtonBox::rejected, this, &QDialog::reject);
    lay->addWidget(butoane);
}

} // namespace fereastra_scule
