#pragma once

// The properties panel: the selected shape or shapes edited field by field,
// every value a number or a formula. The page is rebuilt only when what it
// shows changes in structure; every other recalculation writes the values
// into the widgets already there, so a field being typed in keeps its text
// and its focus. Every change goes through an editor command.

#include "model/model.h"

#include <QCheckBox>
#include <QLabel>
#include <QList>
#include <QPair>
#include <QPointer>
#include <QScrollArea>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QTableWidget>
#include <QWidget>
#include <functional>
#include <optional>
#include <tuple>

class QCheckBox;
class QComboBox;
class QFormLayout;
class QGroupBox;
class QLabel;
class QLineEdit;
class QTableWidget;
class QTableWidgetItem;
class QVBoxLayout;

namespace editor {
class Editor;
}
namespace calcul {
class Calcul;
}
namespace plansa {
class Plansa;
}

namespace panouri {

// ---------------------------------------------------------------------------
// The number-or-formula input: a line edit and the grey computed value.
// It never changes the drawing itself: the apply callback does, and returns
// the refusal text, if any.

class CampFormula : public QWidget {
    Q_OBJECT

public:
    using Aplica = std::function<std::optional<QString>(const QString&)>;

    explicit CampFormula(Aplica aplica, QWidget* parent = nullptr);

    Aplica _aplica;
    QLineEdit* edit;
    QLabel* valoare;
    // What the drawing holds for this value, as last given by `seteaza`.
    QString _text;

    void seteaza(const QString& text, std::optional<double> valoare = std::nullopt,
                 bool eroare = false);
    void _gata();

private:
    // A refusal box takes the focus, and Qt may finish the edit once more.
    bool _in_gata = false;
};

// Not empty and not a plain number: the panel's own sense of "formula"
// (the formula module counts an empty text as one).
bool e_formula_panou(const QString& text);

// The current distance of a locked side, or none when a box is missing.
std::optional<double> _dist(const calcul::Calcul& calc, const QString& nume,
                            const model::CotaBlocata& cota, const QString& latura);

// ---------------------------------------------------------------------------
// The panel

class PanouProprietati : public QScrollArea {
    Q_OBJECT

public:
    PanouProprietati(editor::Editor& editor, plansa::Plansa& plansa);
    ~PanouProprietati() override;

    editor::Editor* ed;
    plansa::Plansa* plansa;

    // What decides between rebuilding the page and refreshing its values.
    struct ElementCheie {
        QString tip;
        std::optional<QString> gen;
        std::optional<QString> fel;
        std::optional<QString> ref;
        qsizetype puncte = 0;
        QString layer;
        bool inchisa = false;
        QList<std::tuple<QString, QString, QString>> cote;
        QStringList fixe;
        // The page shows other radius fields for an ellipse.
        bool elipsa = false;
        bool operator==(const ElementCheie&) const = default;
    };
    // What the style rows show of the shapes they edit.
    struct Stil {
        bool cu_linie = false;
        bool cu_umplere = false;
        // The first shape's.
        std::optional<double> grosime;
        double opacitate = 1.0;
        QStringList grupuri; // sorted
        bool operator==(const Stil&) const = default;
    };
    // What the several-shapes page shows, gathered without copying any
    // shape's fields beyond these.
    struct Multe {
        QStringList nume;
        QStringList layere; // each once, in the order met
        bool colturi = false;
        bool doar_dreptunghiuri = true;
        QSet<QString> raze;
        Stil stil;
        // The rule of the first, when all share its id.
        std::optional<model::Json> regula;
        bool operator==(const Multe&) const = default;
    };
    struct Cheie {
        QStringList nume;
        QList<ElementCheie> forme;
        // In place of the two above for several shapes.
        std::optional<Multe> multe;
        QStringList layere;
        bool operator==(const Cheie&) const = default;
    };

    struct RandCota {
        QPointer<QCheckBox> bifa;
        QPointer<CampFormula> camp;
        QPointer<QLabel> eticheta;
    };
    // ("c", field) or ("r", rule parameter).
    using CheieCamp = QPair<QString, QString>;

    std::optional<Cheie> _structura;
    QList<QPair<CheieCamp, QPointer<CampFormula>>> _campuri;
    QList<QPair<QString, RandCota>> _cote_ui;
    QPointer<QLabel> _eroare;
    QPointer<QTableWidget> _tab_puncte;
    QPointer<QLabel> _lungime;
    bool _din_tabel = false;
    bool _umplu_puncte = false;
    // The widget that last took the keys with its move complete, and the
    // one a rebuild gave them to while the move went on.
    QPointer<QWidget> _focus_stabil;
    QPointer<QWidget> _focus_dat;

    // ---- frame ----
    void construieste();
    void _dupa_recalcul();
    Cheie _cheie() const;
    QLabel* _info(const QString& text) const;
    // The registered field of a value, or null.
    CampFormula* camp(const QString& fel, const QString& cheie) const;

    // ---- single-shape page ----
    void _o_forma(QVBoxLayout* lay, const model::FormaPtr& f);
    void redenumeste(QLineEdit* nume, const QString& vechi);
    QComboBox* _combo_layer(const QStringList& nume, const QString& curent);
    void _randuri_stil(QFormLayout* form, const QList<model::FormaPtr>& forme);
    void _randuri_stil(QFormLayout* form, const QStringList& nume, const Stil& stil);
    static Stil _stil(const QList<model::FormaPtr>& forme);
    static bool cu_linie(const model::Forma& f);
    static bool cu_umplere(const model::Forma& f);
    QGroupBox* _generator(const model::FormaPtr& f);
    QGroupBox* _multiplicare(const model::FormaPtr& f);

    // ---- locked distances ----
    QGroupBox* _cote(const model::FormaPtr& f);
    void _comuta(const QString& nume, const QString& latura, bool blocata);

    // ---- value refresh ----
    void reimprospateaza();
    void _arata_lungimea(const QList<model::FormaPtr>& sel);

    // ---- points table ----
    QGroupBox* _puncte(const model::FormaPtr& f);
    void _randuri_alese();
    void _rand_tabel();
    void _celula_schimbata(QTableWidgetItem* item, const QString& nume);
    // Takes `text` typed into cell (r, c) of the points table of `nume`; the
    // editor's refusal, if any.
    std::optional<QString> _seteaza_celula(const QString& nume, int r, int c, const QString& text);
    void _colt_rand(QTableWidget* tab, const model::Forma& f, int i, const QStringList& p,
                    bool maner);
    void _umple_puncte(const model::Forma& f);

    // ---- copy rule ----
    QGroupBox* _regula(const model::FormaPtr& f);
    void _regula_scrisa(const QString& nume, const QString& cheie, const QString& text);

    // ---- several shapes ----
    void _mai_multe(QVBoxLayout* lay, const QList<model::FormaPtr>& sel, const Multe& m);
    static Multe _multe(const QList<model::FormaPtr>& sel);

private:
    // A new formula field that edits one value through `aplica`, registered.
    CampFormula* _camp_nou(const QString& fel, const QString& cheie, CampFormula::Aplica aplica);
};

} // namespace panouri
