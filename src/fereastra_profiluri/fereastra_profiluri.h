#pragma once

// The machine-profiles window. For now it says that it is not available yet
// and closes rejected, choosing no machine.

#include <QDialog>
#include <QString>
#include <optional>

namespace fereastra_profiluri {

class DialogProfiluri : public QDialog {
    Q_OBJECT

public:
    // `alege`: the profile to select first; empty: the active one.
    explicit DialogProfiluri(QWidget* parinte = nullptr, const QString& alege = QString());

    // The profile chosen with "Use this machine", already made the active
    // one; none otherwise.
    std::optional<QString> ales;
};

} // namespace fereastra_profiluri
