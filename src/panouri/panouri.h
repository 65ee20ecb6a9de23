#pragma once

// The data panels of the main window: variables, layers and the list of
// shapes, with the formula help and field styles that every formula input
// shares, and the one hook through which panels open message boxes, the
// colour dialog and context menus (tests replace it). Each panel holds the
// editor alone and reads its `doc` and `calc` at every use, so New and Open
// need no rewiring; every change goes through an editor command.

#include <QAbstractListModel>
#include <QColor>
#include <QGroupBox>
#include <QHash>
#include <QList>
#include <QModelIndex>
#include <QPoint>
#include <QScrollArea>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QWidget>
#include <functional>
#include <optional>
#include <vector>

class QAction;
class QHeaderView;
class QListView;
class QMenu;
class QTableWidget;
class QTableWidgetItem;

namespace editor {
class Editor;
}
namespace plansa {
class Plansa;
}

namespace panouri {

// ---------------------------------------------------------------------------
// Formula fields

// The tooltip of every formula field: built on first use, in the language of
// the run, and kept.
const QString& AJUTOR_FORMULE();
// The same text built afresh from the current table.
QString _ajutor_formule();

inline const QString STIL_FORMULA =
    QStringLiteral("QLineEdit { background: #e6f0ff; color: #0b3d91; }");
inline const QString STIL_EROARE = QStringLiteral("QLineEdit { background: #ffe5e5; }");

// Backgrounds and inks of table cells: a formula, an error, a layer one
// cannot see or pick.
inline const QString FUNDAL_FORMULA = QStringLiteral("#e6f0ff");
inline const QString TEXT_EROARE = QStringLiteral("#d0021b");
inline const QString TEXT_STINS = QStringLiteral("#8a8f99");

// ---------------------------------------------------------------------------
// Modal dialogs of the panels. Installed once per process (tests install
// their own); every panel asks through these and never opens a box itself.

enum class FelMesaj { Informatie, Avertisment };

struct Dialoguri {
    // A message box with one OK button.
    std::function<void(QWidget* parinte, FelMesaj fel, const QString& titlu, const QString& text)>
        mesaj;
    // The standard colour dialog; an invalid colour when cancelled.
    std::function<QColor(const QColor& initiala, QWidget* parinte, const QString& titlu)> culoare;
    // Runs a built menu at a screen position; the chosen entry or none.
    std::function<QAction*(QMenu& meniu, const QPoint& unde)> meniu;
};

// The installed hooks; the defaults are QMessageBox, QColorDialog::getColor
// and QMenu::exec.
Dialoguri& dialoguri();
Dialoguri dialoguri_implicite();

void arata_mesaj(QWidget* parinte, FelMesaj fel, const QString& titlu, const QString& text);
QColor alege_culoare(const QColor& initiala, QWidget* parinte, const QString& titlu);
QAction* arata_meniu(QMenu& meniu, const QPoint& unde);

// ---------------------------------------------------------------------------
// A shown table measures every row again for its content-sized columns at
// each cell put into it. From `opreste` until its end this keeps those
// columns at their sizes; they are measured once, on the next turn of the
// event loop, and only when something was put in.
class MarimiAmanate {
public:
    explicit MarimiAmanate(QHeaderView* h) : h_(h) {}
    ~MarimiAmanate();
    MarimiAmanate(const MarimiAmanate&) = delete;
    MarimiAmanate& operator=(const MarimiAmanate&) = delete;

    // Before the first cell is written; again is harmless.
    void opreste();

private:
    QHeaderView* h_;
    bool oprit_ = false;
    QList<int> sectiuni_;
};

// ---------------------------------------------------------------------------
// Variables: name, formula, computed value.

class PanouVariabile : public QGroupBox {
    Q_OBJECT

public:
    explicit PanouVariabile(editor::Editor& editor);

    editor::Editor* ed;
    QTableWidget* tab;
    bool _umplu = false;

    void reimprospateaza();
    void _schimbat(QTableWidgetItem* item);
    // Takes `text` typed into cell (i, coloana); the editor's refusal, if any.
    std::optional<QString> _aplica(int i, int coloana, const QString& text);
    void _adauga();
    void _sterge();
};

// ---------------------------------------------------------------------------
// Layers: visibility, lock, colour and name per row; the current row is the
// drawing layer, the selected rows the chosen layers.

class PanouLayere : public QGroupBox {
    Q_OBJECT

public:
    static constexpr int C_VIZ = 0;
    static constexpr int C_LACAT = 1;
    static constexpr int C_CUL = 2;
    static constexpr int C_NUME = 3;

    explicit PanouLayere(editor::Editor& editor);

    editor::Editor* ed;
    QTableWidget* tab;
    bool _umplu = false;
    QSet<QString> _alese_nume;

    void reimprospateaza();
    // Names of the fully selected rows, top to bottom.
    QStringList alese() const;
    void _tine_minte_alese();
    void _schimbat(QTableWidgetItem* item);
    // Renames the layer of row `rand`; the editor's refusal, if any.
    std::optional<QString> _redenumeste(int rand, const QString& nume);
    void _click(int rand, int coloana);
    void _culoare(const QStringList& nume);
    void _rand_ales(int rand, int coloana);
    void _sterge();
    void _sterge_goale();

    // The context menu of a right click at `pos` (viewport coordinates).
    void _meniu(const QPoint& pos);
    // Fills `m` with the layer commands for the chosen layers, as they are
    // now, around the clicked row.
    void _fa_meniu(QMenu& m, int rand);
    void _alege_formele(const QStringList& nume);
};

// ---------------------------------------------------------------------------
// Shapes, topmost first, in step with the editor's selection both ways.

struct RandObiect {
    QString nume;
    QString layer;
    QString tip;
    bool operator==(const RandObiect&) const = default;
};
using RanduriObiecte = QList<RandObiect>;

class _ModelObiecte : public QAbstractListModel {
    Q_OBJECT

public:
    _ModelObiecte() = default;

    RanduriObiecte randuri;
    // Shape name to its error: such rows are red and tell the error.
    QHash<QString, QString> erori;

    void pune(RanduriObiecte r);
    // Repaints the rows whose error came or went.
    void pune_erori(QHash<QString, QString> e);
    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
};

class PanouObiecte : public QWidget {
    Q_OBJECT

public:
    // The canvas is accepted and not used.
    explicit PanouObiecte(editor::Editor& editor, plansa::Plansa* plansa = nullptr);

    editor::Editor* ed;
    QListView* lista;
    _ModelObiecte* model;
    RanduriObiecte _nume;
    // The selection last shown over the present `_nume`; none once the rows
    // changed, so the pair (selection, rows) of the last showing is implied.
    std::optional<QStringList> _aratata;
    bool _umplu = false;

    void reimprospateaza();
    void _arata_selectia();
    // By row: whether the row's shape is chosen.
    std::vector<char> _randuri_alese() const;
    void _alese();
};

} // namespace panouri

#include "panouri/panou_proprietati.h"
