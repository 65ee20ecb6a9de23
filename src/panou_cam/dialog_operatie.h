#pragma once

// The operation dialog: one form for every kind of CAM operation, showing the
// rows the kind and the current choices use, with the machine's tools, the
// cutting orders and a section picture of the cut. It edits a copy; the
// caller takes `op` only when the dialog ends accepted.

#include "cam/lucrare.h"
#include "model/model.h"

#include <QDialog>
#include <QIcon>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

class QComboBox;
class QDoubleSpinBox;
class QCheckBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QWidget;

namespace panou_cam {

// The automatic V-carving choice: {"scula", "adancime", "scula_plata",
// "scule_rest"} and its explanation lines. It refuses with
// operatii::EroareArgument, its message already translated.
using Automat = std::function<std::pair<model::Json, QStringList>(const lucrare::Operatie&)>;
// Shows the relief an operation would cut.
using Relief3D = std::function<void(const lucrare::Operatie&)>;
// (layer name, colour text) in drawing order.
using Layere = std::vector<std::pair<QString, QString>>;

// The eight cutting orders, (key, label in the current language), "auto" first.
lucrare::Alegeri nume_ordini();
// Cutting-order key -> its hint, untranslated; exactly the keys of `nume_ordini`.
extern const std::vector<std::pair<QString, QString>> SFAT_ORDINE;
// The hint of a key, untranslated; empty for a key without one.
QString sfat_ordine(const QString& cheie);

// A 12 x 12 square of one colour, made afresh on every call.
QIcon _patrat(const QString& culoare);

// Remembers what the next new operation of the same kind starts from.
void _tine_minte(const lucrare::Operatie& op);

class DialogOperatie : public QDialog {
    Q_OBJECT

public:
    DialogOperatie(const lucrare::Operatie& op, const lucrare::Material& material,
                   const QStringList& selectie, const Layere& layere = {},
                   QWidget* parinte = nullptr, Relief3D relief_3d = {}, Automat automat = {});
    ~DialogOperatie() override;

    Relief3D relief_3d;
    Automat automat;
    double grosime_mat = 0.0;
    lucrare::Operatie op; // the working copy, the dialog's result
    QStringList selectie;

    QLineEdit* nume = nullptr;
    QComboBox* scula = nullptr;
    QPushButton* b_auto = nullptr;
    QLabel* l_auto = nullptr;
    QDoubleSpinBox* adancime = nullptr;
    QLabel* l_adancime = nullptr;
    QComboBox* plata = nullptr;
    QWidget* degajare = nullptr;
    QListWidget* l_degajare = nullptr;
    QPushButton* b_adauga_deg = nullptr;
    QPushButton* b_scoate_deg = nullptr;
    std::vector<model::Json> _scule_deg;
    QComboBox* profil_relief = nullptr;
    QDoubleSpinBox* panta = nullptr;
    QCheckBox* inversat = nullptr;
    QDoubleSpinBox* netezire = nullptr;
    QDoubleSpinBox* pas_fin = nullptr;
    QComboBox* parte = nullptr;
    QComboBox* mod = nullptr;
    QDoubleSpinBox* unghi = nullptr;
    QComboBox* sens = nullptr;
    QDoubleSpinBox* rampa = nullptr;
    QDoubleSpinBox* adaos = nullptr;
    QCheckBox* dogbone = nullptr;
    QDoubleSpinBox* ciocanire = nullptr;
    QDoubleSpinBox* start = nullptr;
    QComboBox* fata = nullptr;
    QWidget* r_relief = nullptr;
    QPushButton* b_relief_3d = nullptr;
    QComboBox* ordine = nullptr;
    QLabel* l_ordine = nullptr;
    QComboBox* capat = nullptr;
    QComboBox* intrare = nullptr;
    QWidget* manual = nullptr;
    QListWidget* l_manual = nullptr;
    QPushButton* b_manual = nullptr;
    QPushButton* b_mai_devreme = nullptr;
    QPushButton* b_mai_tarziu = nullptr;
    QLabel* poza_v = nullptr;
    QComboBox* sursa = nullptr;
    QLabel* forme = nullptr;
    QPushButton* b_forme = nullptr;
    QLabel* l_forme = nullptr;
    QPushButton* b_biblioteca = nullptr;

    // A row shown or hidden by key: its own label and its control.
    struct Rand {
        QString cheie;
        QLabel* eticheta;
        QWidget* camp;
    };
    // The 17 keyed rows in the order they are placed.
    std::vector<Rand> randuri;
    const Rand* rand(const QString& cheie) const;

    // ---- the tool list ----
    // Refills it from the library; `alege_id` is the tool to keep current.
    void _umple_scule(const std::optional<QString>& alege_id = std::nullopt);
    void _biblioteca();

    // ---- rows, picture, lists ----
    void _vizibile();
    void _poza_v();
    void _umple_degajare();
    void _adauga_degajare(const model::Json& d);
    void _scoate_degajare();
    void _umple_manual(const QStringList& nume);
    QStringList _nume_manual() const;
    void _muta_manual(int d);
    void _manual_din_selectie();
    void _ia_selectia();
    void _text_forme();
    // The name field's placeholder: the title the operation gets without a name.
    void _nume_automat();

    // ---- reading, callbacks, OK ----
    void _citeste(lucrare::Operatie& o) const;
    void _vezi_3d();
    void _alege_automat();
    void _ok();

private:
    void _rand_plata();
    void _grup_degajare();
    void _grup_manual();
};

} // namespace panou_cam
