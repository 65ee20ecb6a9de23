#pragma once

// The CAM user interface: the CAM page of the panel bar and the helpers it
// shares with the operation dialog. The page keeps no job of its own: every
// handler reads the job from the drawing and writes it back whole, one undo
// step per committed value; the widgets are brought in step from the stored
// job, with their signals blocked, so an update is never written back.

#include "cam/lucrare.h"
#include "model/model.h"

#include <QList>
#include <QMetaType>
#include <QPointer>
#include <QSettings>
#include <QString>
#include <QVariant>
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QFormLayout;
class QGroupBox;
class QHideEvent;
class QLabel;
class QListWidget;
class QListWidgetItem;
class QMenu;
class QPushButton;
class QShowEvent;
class QThread;
class QTimer;
class QVBoxLayout;

namespace calcul {
class Calcul;
}
namespace editor {
class Editor;
}
namespace plansa {
class Plansa;
}
namespace profiluri {
struct Profil;
}
namespace simulare {
class Material;
}

// Tool records travel as item data of the CAM lists.
Q_DECLARE_METATYPE(model::Json)

namespace panou_cam {

// The red of the page's warnings (the icon set's red is another one).
inline const QString ROSU = QStringLiteral("#c0392b");

// A fresh handle on the program's settings store on every call.
std::unique_ptr<QSettings> _setari();

// A length box: range, then decimals, then the value (so it is clamped and
// rounded), then the suffix, then keyboard tracking off: typing reports once,
// on Enter or leaving the field; the arrows, the wheel and the step buttons
// at once.
QDoubleSpinBox* _numar(double minim, double maxim, double val,
                       const QString& sufix = QStringLiteral(" mm"), int zecimale = 2);

// Lengths closer than this are the same length.
inline constexpr double TOL_LUNGIME = 1e-9;
// Shows `v` in the box, its signals blocked, unless it already shows it.
void _pune_valoare(QDoubleSpinBox* s, double v);

// (item data, label) pairs of a fixed-choice list.
using Perechi = std::vector<std::pair<QVariant, QString>>;
Perechi perechi(const lucrare::Alegeri& alegeri);
// A list of the pairs in order, the first entry whose data is `curent`
// selected, else the first entry; nothing selected when there is none.
QComboBox* _combo(const Perechi& perechi, const QVariant& curent);
// The first entry whose item data is `v` (compared as stored), or -1.
int _index_date(const QComboBox& c, const QVariant& v);

// A grey word-wrapped hint showing `text` as given.
QLabel* _info(const QString& text);

// The material a drawing without a job starts with on that machine.
lucrare::Material material_nou(const profiluri::Profil& profil);

// The "id" of a tool record; none for an empty record or one without it.
std::optional<model::Json> id_scula(const model::Json& scula);
// The entries from index 1 on whose tool record has the "id" of the
// material's hole tool, in list order (entry 0 is the automatic choice).
QList<int> intrari_reper(const QComboBox& lista, const lucrare::Material& m);
// The background calculations still running, over all pages.
int fire_active();

// "T5 · Drill 8": how every CAM list names a tool.
QString text_scula(int numar, const QString& nume);

// The templates of the active machine, name to job record, in stored order.
model::Json sabloane();
// Makes `d` the active machine's templates and saves the machine.
void _scrie_sabloane(const model::Json& d);
// The names as the Templates menu lists them: by lower case, ties as stored.
QStringList nume_sabloane(const model::Json& d);

// Results travel and stay shared, never copied: the record a row shows is
// the very one the generation made.
using RezultatC = std::shared_ptr<const lucrare::Rezultat>;
using Rezultate = std::vector<RezultatC>;

class DocherCAM : public QWidget {
    Q_OBJECT

public:
    DocherCAM(editor::Editor& ed, plansa::Plansa& plansa);
    ~DocherCAM() override;

    editor::Editor* ed;
    plansa::Plansa* pl;
    QThread* _fir = nullptr;
    bool _iar = false;
    QVBoxLayout* lay = nullptr;

    // ---- material section ----
    QDoubleSpinBox* grosime = nullptr;
    QComboBox* forma_mat = nullptr;
    QDoubleSpinBox* diametru = nullptr;
    QLabel* circ = nullptr;
    QComboBox* z0 = nullptr;
    QDoubleSpinBox* martir = nullptr;
    QComboBox* c_mat = nullptr;
    QComboBox* origine = nullptr;
    QDoubleSpinBox* safe = nullptr;
    QComboBox* post = nullptr; // machine profiles, not post-processors
    QLabel* t_profil = nullptr;
    QFormLayout* f_mat = nullptr;
    QList<QPushButton*> b_impl; // "Keep as default", "Back to default"

    // ---- side 2 ----
    QGroupBox* g_fata2 = nullptr;
    QFormLayout* f_fata2 = nullptr;
    QComboBox* intoarcere = nullptr;
    QDoubleSpinBox* dx2 = nullptr;
    QDoubleSpinBox* dy2 = nullptr;
    QCheckBox* reper = nullptr;
    QComboBox* reper_scula = nullptr;
    QDoubleSpinBox* reper_dist = nullptr;
    QDoubleSpinBox* reper_adanc = nullptr;
    QList<QWidget*> r_reper; // the fields of the hole rows, in row order

    // ---- operations, results, display, tools ----
    QListWidget* lista = nullptr;
    QLabel* avert = nullptr;
    QLabel* rezumat = nullptr;
    QCheckBox* arata = nullptr;
    QCheckBox* latime = nullptr;
    QCheckBox* numere = nullptr;
    QLabel* legenda = nullptr;
    QPushButton* b_sabloane = nullptr;
    QMenu* m_sabloane = nullptr;
    QPushButton* b_sim = nullptr;
    QPushButton* b_salveaza = nullptr;
    Rezultate _rezultate;
    Rezultate _rez_op; // per operation; none where it has no result
    QPointer<QWidget> _sim;
    QTimer* _timer = nullptr;
    // The row the next refill makes current, as the last command asked.
    std::optional<int> _rand_dorit;

    // The background generation; a test may hold it open.
    using Generare = std::function<std::vector<lucrare::Rezultat>(
        const lucrare::Lucrare&, const model::Document&, const calcul::Calcul&)>;
    Generare generare;

    // A 3D view of a block, child of `parinte`, and its standard views.
    struct Vedere {
        QWidget* widget = nullptr;
        std::function<void(const QString&)> vedere;
    };
    using FabricaVedere =
        std::function<Vedere(QWidget* parinte, std::shared_ptr<simulare::Material> bloc)>;
    // The relief preview's view; none: the 3D view where OpenGL can be had,
    // else the block seen from above.
    FabricaVedere fabrica_vedere;
    static Vedere vedere_3d(QWidget* parinte, std::shared_ptr<simulare::Material> bloc);
    static Vedere vedere_plana(QWidget* parinte, std::shared_ptr<simulare::Material> bloc);
    // The newest relief preview; earlier ones stay open until closed.
    QPointer<QWidget> _relief_vedere;

    // ---- the job in the drawing ----

    // A new job read from the drawing; without a job (an empty section), the
    // active machine's material, afresh on every call. Writes nothing.
    lucrare::Lucrare _lucrare() const;
    // The job as one undo step (none when it is unchanged), the drawing
    // marked modified and `schimbat` emitted once; no recalculation.
    void _scrie(const lucrare::Lucrare& luc);

    // Brings the page in step with the job while it is shown.
    void _recalculeaza();
    // The material fields as `m` has them, without running a change handler.
    void _sincronizeaza_material(const lucrare::Material& m);

    // ---- machine and material ----
    void _umple_post(const lucrare::Material& m);
    void _umple_materiale(const lucrare::Material& m);
    void _umple_z0(bool rotativ, const QString& z0);
    void _martir_vizibil();
    void _text_profil(const lucrare::Material& m);
    std::optional<profiluri::Profil> _profil_desen() const;
    void _forma_schimbata();
    void _material_schimbat();
    void _material_implicit();
    void _material_din_profil();
    void _profiluri();
    void _biblioteca();
    // (name, colour) per layer, in the drawing's order.
    std::vector<std::pair<QString, QString>> _layere() const;

    // ---- side 2 ----
    void _grup_fata2(const lucrare::Material& m);
    void _umple_reper_scula(const lucrare::Material& m);
    void _reper_vizibil();
    void _fata2_schimbat();
    void _sincronizeaza_fata2(const lucrare::Lucrare& luc);

    // ---- the operation list, the calculation and the outputs ----
    // The worker's body: never touches a widget, the editor or the live drawing.
    void _calculeaza(const lucrare::Lucrare& luc, const model::Document& doc,
                     const calcul::Calcul& calc);
    // Returns once no calculation runs and the last results were handled.
    void asteapta();
    // The summary's red notice, lines joined by line feeds: the T numbers the
    // tools share, then the machine-table check; empty when all is well.
    QString _peste_masa(const lucrare::Lucrare& luc) const;
    // The machine-table check alone.
    QString _verifica_masa(const lucrare::Lucrare& luc) const;
    std::pair<model::Json, QStringList> _gravura_automat(const lucrare::Operatie& op);
    // The dialog on `op`, run through the injected runner; the result on OK.
    std::optional<lucrare::Operatie> _dialog(const lucrare::Operatie& op,
                                             const lucrare::Material& m);
    void _rezultate_gata(const lucrare::Lucrare& luc, const Rezultate& rez,
                         const std::optional<QString>& eroare);
    void _noua(const QString& tip, std::optional<double> adancime = std::nullopt);
    void _editeaza();
    void _sterge();
    void _muta(int d);
    void _bifa(QListWidgetItem* item);
    void _alege_forme();
    void _arata_avertismente();
    void _arata_schimbat(bool da, bool salveaza = true);
    void _latime_schimbata(bool da);
    void _numere_schimbate(bool da);
    void _meniu_sabloane();
    void _salveaza_sablon();
    void _aplica_sablon(const QString& nume);
    void _sterge_sablon(const QString& nume);
    void _simulare();
    void _salveaza();
    void _relief_3d(const lucrare::Operatie& op);

Q_SIGNALS:
    // The job calculated, its results, and the calculation's error or none;
    // emitted once per background calculation, from its thread.
    void _calculat(const lucrare::Lucrare& luc, const Rezultate& rez,
                   const std::optional<QString>& eroare);

protected:
    void showEvent(QShowEvent* ev) override;
    void hideEvent(QHideEvent* ev) override;

private:
    void _sectiune_material(const lucrare::Material& m);
    void _sectiune_operatii();
};

} // namespace panou_cam
