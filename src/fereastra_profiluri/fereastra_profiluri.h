#pragma once

// The machine profiles window: the profiles with the active one marked, the
// shown one edited in place and saved at every change, the commands that
// make, copy, delete, import and export profiles, and the choice of the
// machine the CAM page works with.

#include "cam/post.h"
#include "cam/profiluri.h"

#include <QDialog>
#include <QString>
#include <memory>
#include <optional>
#include <vector>

class QComboBox;
class QDoubleSpinBox;
class QFormLayout;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QSettings;

namespace fereastra_profiluri {

inline const QString GRI = QStringLiteral("#666");

// A number field that reports a typed value only when editing finishes.
QDoubleSpinBox* _numar(double minim, double maxim, const QString& sufix = QStringLiteral(" mm"),
                       int zecimale = 1);

class DialogProfiluri : public QDialog {
    Q_OBJECT

public:
    // `alege`: the profile to select first; empty: the active one.
    explicit DialogProfiluri(QWidget* parinte = nullptr, const QString& alege = QString());
    ~DialogProfiluri() override;

    // The record shown; the tool library writes into this very record.
    std::shared_ptr<profiluri::Profil> profil;
    bool _incarc = false;
    QListWidget* lista = nullptr;
    QPushButton* b_nou = nullptr;
    QPushButton* b_copie = nullptr;
    QPushButton* b_sterge = nullptr;
    QPushButton* b_importa = nullptr;
    QPushButton* b_exporta = nullptr;
    QLineEdit* nume = nullptr;
    QComboBox* post = nullptr;
    QPushButton* b_post = nullptr;
    QLabel* desc_post = nullptr;
    QDoubleSpinBox* masa_l = nullptr;
    QDoubleSpinBox* masa_h = nullptr;
    QDoubleSpinBox* grosime = nullptr;
    QComboBox* z0 = nullptr;
    QDoubleSpinBox* martir = nullptr;
    QComboBox* c_mat = nullptr;
    QComboBox* origine = nullptr;
    QDoubleSpinBox* safe = nullptr;
    QFormLayout* fm = nullptr;
    QLabel* t_scule = nullptr;
    QPushButton* b_scule = nullptr;
    QLabel* t_sabloane = nullptr;
    QPushButton* b_foloseste = nullptr;
    QPushButton* b_inchide = nullptr;
    // The profile chosen with "Use this machine", already made the active
    // one; none otherwise.
    std::optional<QString> ales;
    std::vector<std::shared_ptr<profiluri::Profil>> _lista;

    void _umple(const QString& alege = QString());
    void _ales(int k);
    void _umple_materiale();
    void _umple_post(const QString& nume);
    void _arata_rest();
    void _schimbat();
    void _redenumeste();
    void _foloseste();

    void _editeaza_post();
    void _scule();
    void _nou();
    void _copie();
    void _sterge();
    void _importa();
    void _exporta();
    std::unique_ptr<QSettings> _setari() const;

private:
    // The posts as last read: the post choice's items. Only this dialog's
    // own commands change them, and each reads them again.
    std::vector<post::Postprocesor> _posturi;
    // The post choice from `_posturi`, on the post `nume` resolves to.
    void _arata_posturi(const QString& nume);
    void _martir_vizibil();
    // Saves, saying in a box why it could not; false then.
    bool _salveaza(profiluri::Profil& p, const QString& titlu);
    QString _folder_start() const;
};

} // namespace fereastra_profiluri
