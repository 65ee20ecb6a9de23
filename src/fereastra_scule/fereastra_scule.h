#pragma once

// The tool-library window of a machine profile. For now it says that it is
// not available yet and closes rejected, saving nothing.

#include "cam/profiluri.h"

#include <QDialog>
#include <optional>

namespace fereastra_scule {

class DialogScule : public QDialog {
    Q_OBJECT

public:
    // `profil` is edited in place; none: the active machine profile.
    explicit DialogScule(QWidget* parinte = nullptr, profiluri::Profil* profil = nullptr);

    profiluri::Profil* profil;

private:
    std::optional<profiluri::Profil> _activ;
};

} // namespace fereastra_scule
