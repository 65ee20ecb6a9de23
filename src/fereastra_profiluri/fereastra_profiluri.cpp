#include "fereastra_profiluri/fereastra_profiluri.h"

#include "comenzi/comenzi.h"
#include "limbi/limbi.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace fereastra_profiluri {

DialogProfiluri::DialogProfiluri(QWidget* parinte, const QString&) : QDialog(parinte) {
    setModal(true);
    setWindowTitle(limbi::tr("Machine Profiles"));
    auto* lay = new QVBoxLayout(this);
    lay->addWidget(comenzi::eticheta_nedisponibila(limbi::tr("Machine Profiles")));
    auto* butoane = new QDialogButtonBox;
    butoane->addButton(limbi::tr("Close"), QDialogButtonBox::RejectRole);
    connect(butoane, &QDialogButtonBox::rejected, this, &QDialog::reject);
    lay->addWidget(butoane);
}

} // namespace fereastra_profiluri
