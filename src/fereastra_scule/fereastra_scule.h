#pragma once

// The tool library window of a machine profile: the tool tree by group with a
// search, the tool form with its side view, speeds and feeds per material,
// the materials list, form-tool profiles and the import of another CAM
// program's tool database. It edits copies; only Save reaches the profile.

#include "cam/profiluri.h"
#include "cam/scule.h"

#include <QDialog>
#include <QStringList>
#include <QWidget>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <vector>

class QComboBox;
class QDoubleSpinBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPainter;
class QPointF;
class QPushButton;
class QSpinBox;
class QTreeWidget;
class QTreeWidgetItem;
class QVBoxLayout;

namespace editor {
class Editor;
}

namespace fereastra_scule {

// Accent blue of the form and the previews; green and orange of the chip-load hint.
inline const QString ALBASTRU = QStringLiteral("#2a6fdb");
inline const QString VERDE = QStringLiteral("#2e8b57");
inline const QString PORTOCALIU = QStringLiteral("#c77700");

using SculaPtr = std::shared_ptr<scule::Scula>;

// A number box that reports only finished edits; it sets no value, so it
// starts at its minimum.
QDoubleSpinBox* _numar(double minim, double maxim, const QString& sufix = QStringLiteral(" mm"),
                       int zecimale = 2, double pas = 1.0);

// The tool seen from the side, to scale. Shares the record with the form, so
// a repaint shows every edit.
class DesenScula : public QWidget {
    Q_OBJECT

public:
    DesenScula();
    void arata(SculaPtr s);
    QSize sizeHint() const override;
    // A horizontal dimension line from `a` to `b` with open heads.
    static void _sageata(QPainter& p, const QPointF& a, const QPointF& b);

    SculaPtr scula;

protected:
    void paintEvent(QPaintEvent* e) override;

private:
    void _forma(QPainter& p, const scule::Scula& s);
};

class DialogMateriale : public QDialog {
    Q_OBJECT

public:
    DialogMateriale(QWidget* parinte, const QStringList& nume);
    ~DialogMateriale() override;
    QStringList materiale() const;

    QListWidget* lista;
    // First name of a renamed entry -> its present name, in order of renaming.
    std::vector<std::pair<QString, QString>> redenumiri;
    std::set<QString> sterse;

    std::optional<QString> _nume(const QString& titlu, const QString& start = {});
    void _adauga();
    void _redenumeste();
    void _sterge();
};

class DialogPotrivire : public QDialog {
    Q_OBJECT

public:
    DialogPotrivire(QWidget* parinte, const QStringList& straine, const QStringList& ale_mele);
    ~DialogPotrivire() override;
    // Foreign name -> the name its data go to, in the order of the foreign names.
    std::vector<std::pair<QString, QString>> potrivire() const;

    std::vector<std::pair<QString, QComboBox*>> combo;
};

class DialogScule : public QDialog {
    Q_OBJECT

public:
    // `profil` is the caller's record, changed on Save; none: the active profile.
    explicit DialogScule(QWidget* parinte = nullptr, profiluri::Profil* profil = nullptr);
    ~DialogScule() override;

    profiluri::Profil* profil;
    std::vector<SculaPtr> scule;
    QStringList materiale;
    QString mat;
    SculaPtr curenta;
    bool murdar = false;
    bool _incarc = false;

    QLineEdit* cauta;
    QComboBox* c_mat;
    QTreeWidget* arbore;
    QLabel* gol;
    QWidget* detalii;

    QLineEdit* nume;
    QComboBox* grup;
    QLineEdit* note;
    QComboBox* tip;
    QDoubleSpinBox* dia;
    QLabel* r_unghi;
    QDoubleSpinBox* unghi;
    QSpinBox* dinti;
    QSpinBox* numar;
    QGroupBox* g_profil;
    QLabel* t_profil;
    QPushButton* b_din_desen;
    QGroupBox* g_taiere;
    QLabel* t_mat;
    QPushButton* b_mat;
    QSpinBox* turatie;
    QDoubleSpinBox* f_tai;
    QDoubleSpinBox* f_cob;
    QDoubleSpinBox* pas_z;
    QDoubleSpinBox* pas_lat;
    QDoubleSpinBox* dinte;
    QLabel* t_dinte;
    DesenScula* desen;

    // The window frame.
    void _umple(SculaPtr alege = {});
    static QString _text(const scule::Scula& s);
    void _grupuri_in_combo();
    void _filtreaza(const QString& text);
    SculaPtr _scula(QTreeWidgetItem* it) const;
    QTreeWidgetItem* _item_curent() const;
    void _actualizeaza_item();
    void _nou();
    void _copie();
    void _sterge();
    void _ok();
    void reject() override;

    // The tool form.
    void _detalii(QVBoxLayout* v);
    void _ales(QTreeWidgetItem* it, QTreeWidgetItem* _vechi = nullptr);
    void _din_forma();
    void _grup_schimbat();

    // Speeds and feeds per material, and the materials list.
    void _umple_materiale();
    void _material_ales(int);
    void _arata_taiere();
    void _sfat_dinte(const scule::Scula& e);
    void _din_taiere();
    void _din_dinte(double v);
    void _sterge_valori_material();
    void _materiale();

    // Form-tool profiles.
    void _unghi_vizibil();
    editor::Editor* _editor() const;
    void _pune_profil(const std::vector<scule::Polilinie>& linii, const QString& sursa);
    void _profil_din_desen();
    void _profil_din_dxf();
    void _exporta_profil();

    // The tool-database import.
    void _importa();

protected:
    void keyPressEvent(QKeyEvent* e) override;

private:
    std::optional<profiluri::Profil> _activ;
};

} // namespace fereastra_scule
