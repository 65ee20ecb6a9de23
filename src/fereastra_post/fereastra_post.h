#pragma once

// The post-processor editor: the built-in definitions (read-only) and the
// user's own, one shown in two tabs with a sample program remade on every
// change; new, copied and imported definitions, deletion and saving, with
// the machine profiles that name a post kept in step.

#include "cam/post.h"
#include "model/model.h"

#include <QDialog>
#include <QString>
#include <QStringList>
#include <array>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QSpinBox;
class QTabWidget;
class QWidget;

namespace fereastra_post {

inline const QString GRI = QStringLiteral("#666");
inline const QString ROSU = QStringLiteral("#c0392b");
// (stored value, label), labels shown as they are.
inline const std::vector<std::pair<QString, QString>> CAPETE = {
    {QStringLiteral("\r\n"), QStringLiteral("CR LF (Windows)")},
    {QStringLiteral("\n"), QStringLiteral("LF (Linux)")}};
// (template, label); the empty template is shown as "Not written".
inline const std::vector<std::pair<QString, QString>> COMENTARII = {
    {QStringLiteral("({text})"), QStringLiteral("(text)")},
    {QStringLiteral("; {text}"), QStringLiteral("; text")},
    {QString(), QString()}};

// A fixed-pitch, non-wrapping text area.
QPlainTextEdit* _zona(int inaltime = 90);
// The non-blank lines of an area, trailing blanks cut.
QStringList _text_linii(const QPlainTextEdit& zona);
// What New starts from: the default post's definition without "implicit",
// or a one-block template when there is no post at all.
model::Json _nou_gol();

class DialogPost : public QDialog {
    Q_OBJECT

public:
    explicit DialogPost(QWidget* parinte = nullptr, const QString& alege = QString());
    ~DialogPost() override;

    // The working copy; never the listed record's own mapping.
    std::optional<model::Json> date;
    // The listed entry being edited, compared by pointer; none for an unsaved one.
    std::shared_ptr<post::Postprocesor> sursa;
    bool murdar = false;
    bool _incarc = false;

    QListWidget* lista = nullptr;
    QPushButton* b_nou = nullptr;
    QPushButton* b_copie = nullptr;
    QPushButton* b_sterge = nullptr;
    QPushButton* b_importa = nullptr;
    QWidget* banda = nullptr;
    QLabel* t_banda = nullptr;
    QPushButton* b_banda = nullptr;
    QTabWidget* taburi = nullptr;
    QComboBox* fisier_proba = nullptr;
    QPlainTextEdit* proba = nullptr;
    QLabel* eroare = nullptr;
    QPushButton* b_salveaza = nullptr;
    QPushButton* b_inchide = nullptr;
    std::vector<std::shared_ptr<post::Postprocesor>> _lista;

    // General tab
    QLineEdit* nume = nullptr;
    QLineEdit* descriere = nullptr;
    QComboBox* extensie = nullptr;
    QComboBox* capat = nullptr;
    QCheckBox* spatiu = nullptr;
    QComboBox* comentariu = nullptr;
    QSpinBox* z_coord = nullptr;
    QSpinBox* z_avans = nullptr;
    // rapid, avans, arc_orar, arc_trig
    std::vector<std::pair<std::string, QLineEdit*>> coduri;
    QCheckBox* arce = nullptr;
    QCheckBox* pe_scula = nullptr;
    QCheckBox* numere = nullptr;
    QLineEdit* num_fmt = nullptr;
    QSpinBox* num_start = nullptr;
    QSpinBox* num_pas = nullptr;
    QCheckBox* rot = nullptr;
    QComboBox* rot_litera = nullptr;
    QComboBox* rot_unitate = nullptr;
    QComboBox* rot_avans = nullptr;
    QPlainTextEdit* antet = nullptr;
    QLineEdit* scoate = nullptr;

    // Tool change blocks tab
    QComboBox* blocuri = nullptr;
    QPushButton* b_bloc_nou = nullptr;
    QPushButton* b_bloc_sterge = nullptr;
    QLineEdit* b_nume = nullptr;
    QSpinBox* t_min = nullptr;
    QSpinBox* t_max = nullptr;
    std::array<QDoubleSpinBox*, 3> home{};
    QPlainTextEdit* z_inceput = nullptr;
    QPlainTextEdit* z_schimbare = nullptr;
    QPlainTextEdit* z_sfarsit = nullptr;

    // The sample files: (file name, program text).
    std::vector<std::pair<QString, QString>> _fisiere;

    // the window, the list and the edit states
    void _umple(const QString& alege = QString());
    void _ales(int k);
    bool _poate_pleca();
    bool _de_kit() const;
    void _stare();
    void _titlu();
    void _actiune_banda();
    void _murdar();
    void reject() override;

    // the General tab
    QWidget* _tab_general();
    void _activ_campuri();
    // Never raises: a value of the wrong type shows the default.
    void _in_campuri();
    // Stores every general key from the controls.
    void _schimbat();

    // the blocks
    QWidget* _tab_blocuri();
    static QString _titlu_bloc(const model::Json& bloc);
    void _bloc_in_campuri(int k);
    void _bloc_ales(int k);
    void _schimbat_bloc();
    void _bloc_nou();
    void _bloc_sterge();

    // checks and the sample
    QString _probleme() const;
    void _reface_proba();
    void _arata_proba(int k);

    // commands
    void _nou();
    void _copie();
    void _importa_pp();
    void _incepe_nou(model::Json d);
    void _sterge();
    bool _salveaza();

private:
    // The general keys, in the order a full store writes them.
    enum class Camp {
        Nume,
        Descriere,
        Extensie,
        Capat,
        Spatiu,
        Comentariu,
        ZCoord,
        ZAvans,
        Coduri,
        Arce,
        PeScula,
        Rotativ,
        Numerotare,
        Antet,
        Scoate,
        Numar
    };
    // Once a change has stored every general key, each key holds what its
    // control shows, so the next change stores only its own.
    bool _toate_scrise = false;
    void _schimbat_camp(Camp c);
    void _scrie(Camp c, model::Json& d);

    QString _aratat; // the text `proba` shows
    // The blocks the last sample was made with, and the list they came from.
    std::optional<std::pair<model::Json, std::vector<post::Bloc>>> _blocuri_proba;
    void _fara_post();
    model::Json* _posturi();
    const model::Json* _posturi() const;
    // Sets `post` to `nou` in every profile that names `vechi`; a profile
    // that cannot be written is named in a warning and the others go on.
    void _profiluri_urmeaza(const QString& vechi, const QString& nou, const QString& titlu);
};

} // namespace fereastra_post
