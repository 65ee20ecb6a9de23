#pragma once

// The editing pages of the panel bar (dockers) and the table from which the
// main window builds them, in bar order. Every page is a small form over the
// window's editor and canvas: one click is one editor command, one undo step.

#include "geometrie/geos.h"
#include "nesting/nesting.h"

#include <QByteArray>
#include <QList>
#include <QSettings>
#include <QString>
#include <QWidget>
#include <array>
#include <atomic>
#include <functional>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <utility>
#include <vector>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QLabel;
class QLineEdit;
class QProgressDialog;
class QPushButton;
class QRadioButton;
class QShowEvent;
class QHideEvent;
class QTimer;
class QTreeWidget;
class QSpinBox;
class QStackedWidget;
class QVBoxLayout;

namespace model {
class DateIntrare;
}

namespace editor {
class Editor;
}
namespace plansa {
class Plansa;
}

namespace andocari {

// ---- form helpers ----

// A millimetre box: range, decimals, value, suffix, then keyboard tracking
// off, so typing reports once, on Enter or leaving the field.
QDoubleSpinBox* _numar(double minim = -100000.0, double maxim = 100000.0, double val = 0.0,
                       const QString& sufix = QStringLiteral(" mm"), int zecimale = 3);
// A grey hint that wraps.
QLabel* _info(const QString& text);
QPushButton* _buton_icoana(const QString& nume, const QString& sfat, std::function<void()> fn);

// ---- settings ----

using Json = nlohmann::ordered_json;

std::unique_ptr<QSettings> _setari();
// The JSON stored under `cheie`; missing, empty, unparsable, non-text or
// null gives `implicit`.
Json _citeste(const QString& cheie, const Json& implicit);
// A list index: numbers cut toward zero, texts holding an integer; anything
// else, or outside 0..n-1, gives 0.
int _index(const Json& v, int n);
// A stored value as a tick: false, 0, null and empty values are false.
bool _adevarat(const Json& v);
// How a corner rule reads in the saved list.
QString nume_regula(const QString& fel, const QString& raza);

// ---- the page base ----

// The base of every editing page: the editor and canvas it works on and
// the layout into which the page stacks its controls from the top.
class _Docher : public QWidget {
    Q_OBJECT

public:
    _Docher(editor::Editor& ed, plansa::Plansa& plansa);

    // The action button, not placed: an explicit icon wins, else "Apply"
    // and "Cancel" (as translated now) bring their own.
    QPushButton* _aplica(const QString& text, std::function<void()> fn,
                         const QString& ic = QString());
    // The closing stretch, which keeps the controls packed at the top.
    void _gata();

    editor::Editor* ed;
    plansa::Plansa* pl;
    QVBoxLayout* lay;

protected:
    // The grey line of a page whose work is not part of the program yet.
    void _nedisponibil(const QString& titlu);
};

// ---- corner rules ----

// A corner kind and radius, the last one used shared by every live editor
// and across runs, with a list of saved rules.
class RegulaColt : public QWidget {
    Q_OBJECT

public:
    explicit RegulaColt(bool compact = false, QWidget* parent = nullptr);
    ~RegulaColt() override;

    // Kind key -> label, in list order; built on first use.
    static const std::vector<std::pair<QString, QString>>& FELURI();

    // (kind key, trimmed radius text; empty reads "0").
    std::pair<QString, QString> regula() const;
    // Stores the rule as the last one and reloads the other live editors.
    void tine_minte();

    void _incarca_ultima();
    void _raza_vizibila();
    void _schimbat();
    void _umple();
    void _din_lista(int i);
    void _salveaza();
    void _sterge();

    QComboBox* salvate;
    QComboBox* fel;
    QLineEdit* raza;
    QLabel* _et_raza;

    // Every live rule editor; walk a copy.
    static std::vector<RegulaColt*>& _toate();

private:
    void _alege_fel(const QString& cheie);
};

// ---- the pages ----

class DocherTransformare : public _Docher {
    Q_OBJECT

public:
    DocherTransformare(editor::Editor& ed, plansa::Plansa& plansa);

    // Sub-page (title, hint), in button order; built on first use.
    static const std::vector<std::pair<QString, QString>>& PAGINI();

    using Cutie = std::array<double, 4>;
    std::optional<Cutie> _cutie() const;
    void _din_selectie();
    void _pozitie_absoluta();
    // With the selection's box already measured.
    void _pozitie_absoluta(const std::optional<Cutie>& c);
    void _lat_prop(double v);
    void _repeta(const std::function<void()>& fn);
    void aplica();

    QButtonGroup* grup;
    QStackedWidget* stiva;
    QDoubleSpinBox* px;
    QDoubleSpinBox* py;
    QCheckBox* relativ;
    QDoubleSpinBox* unghi;
    QDoubleSpinBox* sx;
    QDoubleSpinBox* sy;
    QCheckBox* prop_s;
    QDoubleSpinBox* lat;
    QDoubleSpinBox* inalt;
    QCheckBox* prop_m;
    QSpinBox* copii;
    std::optional<double> _raport;

private:
    // Set while a copy run lasts: the fields keep the values shown at Apply.
    bool _in_rulare = false;
};

class DocherAliniere : public _Docher {
    Q_OBJECT

public:
    DocherAliniere(editor::Editor& ed, plansa::Plansa& plansa);

    // Align reference (key, label), in list order; built on first use.
    static const std::vector<std::pair<QString, QString>>& FATA();

    void _aliniaza(const QString& mod);
    void _distribuie(const QString& mod);

    QComboBox* fata;
    QCheckBox* cu_spatiu;
    QDoubleSpinBox* spatiu;
};

class DocherRepetare : public _Docher {
    Q_OBJECT

public:
    DocherRepetare(editor::Editor& ed, plansa::Plansa& plansa);

    struct Axa {
        QComboBox* tip;
        QDoubleSpinBox* distanta;
        QComboBox* directie;
    };
    // Step from one copy to the next, [dx, dy].
    std::array<double, 2> pas() const;
    void aplica();

    std::map<QString, Axa> campuri;
    QSpinBox* copii;
};

class DocherShaping : public _Docher {
    Q_OBJECT

public:
    DocherShaping(editor::Editor& ed, plansa::Plansa& plansa);

    // Operation (key, label), in list order; built on first use.
    static const std::vector<std::pair<QString, QString>>& OPERATII();

    void aplica();

    QComboBox* op;
    QCheckBox* sursa;
    QCheckBox* tinta;
};

class DocherColturi : public _Docher {
    Q_OBJECT

public:
    DocherColturi(editor::Editor& ed, plansa::Plansa& plansa);

    void aplica();

    RegulaColt* regula;
    // Corner index (bottom-left, bottom-right, top-right, top-left) -> box.
    std::map<int, QCheckBox*> colt;
};

class DocherPotrivire : public _Docher {
    Q_OBJECT

public:
    DocherPotrivire(editor::Editor& ed, plansa::Plansa& plansa);

    struct Param {
        QString mod;
        double tol = 0;
        std::optional<double> unghi;
        bool inlocuieste = true;
        std::optional<std::vector<int>> noduri_alese;
    };
    Param _param() const;
    void _schimbat();
    void _reface();
    void _previz(bool da);
    void aplica();

    QButtonGroup* mod;
    QDoubleSpinBox* tol;
    QCheckBox* colturi;
    QDoubleSpinBox* unghi;
    QCheckBox* inlocuieste;
    QLabel* rezultat;
    // The live preview switch; the window checks it when it opens the page.
    QPushButton* previz = nullptr;

protected:
    void hideEvent(QHideEvent* ev) override;

private:
    QWidget* _rand_unghi;
};

class DocherContur : public _Docher {
    Q_OBJECT

public:
    DocherContur(editor::Editor& ed, plansa::Plansa& plansa);
    // Shows the canvas's contour values.
    void _arata();

    QComboBox* sens;
    QDoubleSpinBox* dist;
    QSpinBox* pasi;
    QComboBox* colt;
};

class DocherEnvelope : public _Docher {
    Q_OBJECT

public:
    DocherEnvelope(editor::Editor& ed, plansa::Plansa& plansa);

    QString _mod() const;
    void _porneste();
    void _stare();

    QPushButton* nou;
    QButtonGroup* mod;
    QPushButton* bun;
    QPushButton* renunta;
    bool activ = false;
};

class DocherUnire : public _Docher {
    Q_OBJECT

public:
    DocherUnire(editor::Editor& ed, plansa::Plansa& plansa);

    QDoubleSpinBox* tol;
};

// The nesting page: the selection's state, the options of a run (kept in the
// settings store) and Nest. The search runs on a worker; the page waits for
// it under a progress dialog with Stop.
class DocherNesting : public _Docher {
    Q_OBJECT

public:
    DocherNesting(editor::Editor& ed, plansa::Plansa& plansa);
    ~DocherNesting() override;

    static const QStringList& DISTANTE();
    static const QStringList& MARGINI();

    // An editable list of choices with `curent` as its text.
    static QComboBox* _lista(const QStringList& valori, const QString& curent, const QString& sfat);
    void _rot_plus_activ();
    // The extra-rotation threshold typed; raises an Eroare with the message.
    nesting::PragRotire _prag_rotire() const;
    // The millimetres typed in `combo`; raises an Eroare naming the box.
    static double _mm(const QComboBox* combo, const QString& nume);
    void _din_selectie();
    // The run of the Nest button.
    void aseaza();

    // What one sheet's search is handed: copies of the outlines, the zone and
    // the obstacles, and the options.
    struct Cerere {
        std::vector<geos::Geometrie> contururi; // null: no outline
        geos::Geometrie zona;
        std::vector<geos::Geometrie> obstacole;
        double distanta = 0;
        std::vector<double> rotiri;
        QString umplere;
        double compactare = 0;
        nesting::PragRotire prag;
        bool rapid = false;
    };
    // The search, run on the worker; tests put another in its place.
    std::function<nesting::Rezultat(const Cerere&, const nesting::Progres&)> cautare;
    // The real search on the real clock.
    static nesting::Rezultat cautare_reala(const Cerere& c, const nesting::Progres& progres);

    QLabel* stare;
    QComboBox* distanta;
    QComboBox* margine;
    QComboBox* rotiri;
    QComboBox* rot_plus;
    QComboBox* umplere;
    QComboBox* mod;
    QComboBox* timp;
    QCheckBox* copii;
    QCheckBox* citibile;
    QComboBox* dist_placi;
    QPushButton* buton;
    QLabel* rezultat;
    // The dialog of the run under way, for tests; null between runs.
    QProgressDialog* dialog = nullptr;

protected:
    void showEvent(QShowEvent* ev) override;
    void hideEvent(QHideEvent* ev) override;

private:
    // The worker's search for one sheet, waited for in a local event loop.
    nesting::Rezultat _cauta_pe_fir(Cerere c, const std::shared_ptr<std::atomic<bool>>& oprit);
    // `forme`: the shapes / groups the `total` pieces were made of.
    // `mutate` of the `ramase` left over were moved off the sheets they lay on.
    QString _raport(int asezate, size_t total, size_t forme, size_t placi, size_t ramase,
                    size_t mutate, const nesting::Info& info, const QStringList& blocate) const;
    // Moves the units left over that lie on a sheet below everything drawn;
    // how many it moved.
    size_t _scoate_de_pe_placi(const std::vector<QStringList>& piese,
                               const std::vector<size_t>& ramase,
                               const std::vector<QStringList>& placi, double dist,
                               QStringList& blocate);
    // Whether the undo step of the run the report tells of is still there.
    bool _pas_raportat() const;
    bool ruleaza_ = false;
    // The selection a run leaves names no target: the page offers nothing to
    // place until the user selects again.
    bool dupa_rulare_ = false;
    // The shape entries of the undo step the report tells of: undone, it goes.
    std::optional<QList<std::shared_ptr<const model::DateIntrare>>> pas_raport_;
};

// The parametric page: how each selected shape follows the closed shape it
// sits in, how new shapes are tied, and every linked shape of the drawing.
class DocherParametric : public _Docher {
    Q_OBJECT

public:
    DocherParametric(editor::Editor& ed, plansa::Plansa& plansa);

    // Axis key -> (mode value, shown text) of its edge choice, in list order.
    static const std::map<QString, std::vector<std::pair<QString, QString>>>& MODURI();
    static QString text_mod(const QString& mx, const QString& my);

    void _reface();
    void _ales_mod(int i);
    void _noi(bool da);
    void _din_lista();

    QWidget* oprit;
    QLabel* ales;
    QButtonGroup* grup;
    QRadioButton* r_intinde;
    QRadioButton* r_muta;
    QRadioButton* r_liber;
    std::map<QString, QComboBox*> cb;
    QRadioButton* noi_intinde;
    QRadioButton* noi_pastreaza;
    QTreeWidget* lista;
    QTimer* _timer;

protected:
    void showEvent(QShowEvent* ev) override;
};

// ---- the table ----

// One page of the table: key, translated title, icon name and how the page
// is made from the window's editor and canvas.
struct Docher {
    QString cheie;
    QString titlu;
    QString icon;
    QWidget* (*clasa)(editor::Editor&, plansa::Plansa&);
};

// The rows, in bar order; `nesting` only when the engine can be loaded,
// `ai` only when `ai` (the value of QUILVANE_AI) is exactly "1".
std::vector<Docher> _fa_dochere(bool cu_nesting, const QByteArray& ai);
// The table of this run, built on first use: the engine and the
// environment variable QUILVANE_AI are consulted then, once.
const std::vector<Docher>& DOCHERE();

} // namespace andocari
