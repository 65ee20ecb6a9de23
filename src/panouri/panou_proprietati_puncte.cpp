// The points table of a polyline: cells edited one by one, the corner
// column, Closed, add and delete, and the rows kept in step with the
// canvas's chosen nodes both ways.

#include "comenzi/celule.h"
#include "editor/editor.h"
#include "formule/formule.h"
#include "geometrie/geometrie.h"
#include "icoane/icoane.h"
#include "limbi/limbi.h"
#include "model/model.h"
#include "panouri/panouri.h"
#include "plansa/plansa.h"
#include "potrivire/colturi.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTableWidget>
#include <QVBoxLayout>
#include <algorithm>

namespace panouri {

namespace {

// Background of a cell without a formula. It is written explicitly, so a cell whose formula was
// replaced by a number loses its tint.
const QColor TRANSPARENT(0, 0, 0, 0);

// Resets a flag on every way out.
struct Steag {
    // The destructor writes false, not the earlier value, so a flag can have only one guard at a
    // time: an inner one would clear it too early.
    bool& b;
    explicit Steag(bool& s) : b(s) { b = true; }
    ~Steag() { b = false; }
    // A copy would clear the flag when it is destroyed, while the original still needs it set.
    Steag(const Steag&) = delete;
    Steag& operator=(const Steag&) = delete;
};

// A table cell has no item until one is set. The item made here belongs to the table after
// setItem, so callers must not delete it.
QTableWidgetItem* item_la(QTableWidget* tab, int r, int c) {
    QTableWidgetItem* it = tab->item(r, c);
    if (!it) {
        it = new QTableWidgetItem;
        tab->setItem(r, c, it);
    }
    return it;
}

void pune_text(QTableWidgetItem* it, const QString& t) {
    if (it->text() != t) it->setText(t);
}

// Touches only the editable bit. setFlags reports a change to the table, hence the comparison
// first.
void pune_editabil(QTableWidgetItem* it, bool da) {
    const Qt::ItemFlags fl =
        da ? it->flags() | Qt::ItemIsEditable : it->flags() & ~Qt::ItemIsEditable;
    if (fl != it->flags()) it->setFlags(fl);
}

// A new item has no background data, so it is written once whatever color its default brush
// reports; after that only a real change is written.
void pune_fundal(QTableWidgetItem* it, bool formula) {
    const QColor c = formula ? QColor(FUNDAL_FORMULA) : TRANSPARENT;
    const QVariant v = it->data(Qt::BackgroundRole);
    if (!v.isValid() || it->background().color() != c) it->setBackground(c);
}

void pune_sfat(QTableWidgetItem* it, const QString& t) {
    if (it->toolTip() != t) it->setToolTip(t);
}

} // namespace

// Builds the widgets but leaves the cells empty: reimprospateaza fills them through _umple_puncte
// once _tab_puncte is set. The handlers keep the shape's name, not the shape, and pass it to the
// editor with each change.
QGroupBox* PanouProprietati::_puncte(const model::FormaPtr& f) {
    const QString nume = f->nume;
    auto* g = new QGroupBox(limbi::tr("Points"));
    auto* lay = new QVBoxLayout(g);

    const int n = static_cast<int>(f->puncte.size());
    auto* tab = new QTableWidget(n, 5);
    tab->setHorizontalHeaderLabels({QStringLiteral("X"), QStringLiteral("Y"), limbi::tr("Arc"),
                                    limbi::tr("Corner"), limbi::tr("Radius")});
    for (int c = 0; c < 5; ++c)
        tab->horizontalHeader()->setSectionResizeMode(c, c == 3 ? QHeaderView::ResizeToContents
                                                                : QHeaderView::Stretch);
    tab->setToolTip(limbi::tr(
        "The shape's points at its natural size (relative to the bottom-left corner).\n"
        "Each cell can be a number or a formula.\n"
        "Arc (bulge): 0 = straight segment to the next point, 1 = semicircle, 0.414 = quarter "
        "circle, negative = the other way.\n"
        "Corner: fillet / chamfer / scallop on that point, with a radius (number or formula); for "
        "a chamfer the radius = how much is cut from each side."));
    // About 26 pixels a row plus 40, capped at 240: 3 points give 118, while 8 would give 248 and
    // get 240.
    tab->setMinimumHeight(std::min(240, 26 * n + 40));
    _tab_puncte = tab;
    // A new table starts outside any fill; a flag left true would make _celula_schimbata ignore
    // its edits.
    _umplu_puncte = false;
    // The delegate gets an empty string when the value is accepted and the error text otherwise.
    tab->setItemDelegate(
        new comenzi::DelegatCelule(tab, [this, nume](const QModelIndex& i, const QVariant& v) {
            return _seteaza_celula(nume, i.row(), i.column(), v.toString()).value_or(QString());
        }));
    connect(tab, &QTableWidget::itemChanged, this,
            [this, nume](QTableWidgetItem* it) { _celula_schimbata(it, nume); });
    connect(tab, &QTableWidget::itemSelectionChanged, this, &PanouProprietati::_rand_tabel);
    lay->addWidget(tab);
    // Nodes may already be chosen on the canvas when the page is built, so their rows are selected
    // at once.
    _randuri_alese();

    auto* rand = new QHBoxLayout;
    auto* inchisa = new QCheckBox(limbi::tr("Closed"));
    // Set before the connection, so that showing the current state does not send an edit.
    inchisa->setChecked(f->inchisa);
    connect(inchisa, &QCheckBox::toggled, this,
            [this, nume](bool da) { ed->seteaza_inchisa(nume, da); });
    rand->addWidget(inchisa);
    rand->addStretch(1);
    auto* adauga = new QPushButton(icoane::icoana(QStringLiteral("plus")), limbi::tr("Point"));
    connect(adauga, &QPushButton::clicked, this, [this, nume] { ed->adauga_punct(nume); });
    auto* sterge =
        new QPushButton(icoane::icoana(QStringLiteral("sterge")), limbi::tr("Delete point"));
    connect(sterge, &QPushButton::clicked, this, [this, tab, nume] {
        // The current row is -1 when no cell is current, and then nothing is deleted.
        const int r = tab->currentRow();
        if (r >= 0) ed->sterge_punct(nume, r);
    });
    rand->addWidget(adauga);
    rand->addWidget(sterge);
    lay->addLayout(rand);
    return g;
}

// Handles item changes made outside a fill. A refused value is replaced by the stored one through
// reimprospateaza, and only then is the error shown under the cell.
void PanouProprietati::_celula_schimbata(QTableWidgetItem* it, const QString& nume) {
    if (_umplu_puncte) return;
    // A value the program itself wrote into the cell.
    QPointer<QTableWidget> tab = _tab_puncte;
    // Read before the editor is called: the edit or the refresh may replace the table and its
    // items, which is also why the table is held by a QPointer and tested again.
    const int r = it->row(), c = it->column();
    if (auto err = _seteaza_celula(nume, r, c, it->text())) {
        reimprospateaza();
        if (tab) comenzi::spune_sub_celula(tab, tab->model()->index(r, c), *err);
    }
}

// Columns 0 to 2 are the point's own values and column 4 is the radius, sent without a corner
// kind. Column 3 does nothing here, as its combo box calls the editor itself. An empty error text
// is turned into no error.
std::optional<QString> PanouProprietati::_seteaza_celula(const QString& nume, int r, int c,
                                                         const QString& text) {
    std::optional<QString> err;
    if (c == 4)
        err = ed->seteaza_colt(nume, r, std::nullopt, text);
    else if (c <= 2)
        err = ed->seteaza_punct(nume, r, c, text);
    if (err && err->isEmpty()) err.reset();
    return err;
}

// Brings the existing table in line with the shape, reusing items and combo boxes. The flag is
// held throughout, so the writes below do not come back as user edits.
void PanouProprietati::_umple_puncte(const model::Forma& f) {
    QTableWidget* tab = _tab_puncte;
    const Steag umplu(_umplu_puncte);
    // Removing rows can change the selection; without the block _rand_tabel would pass that on to
    // the canvas as a choice of nodes.
    const QSignalBlocker blocat(tab->selectionModel());
    MarimiAmanate marimi(tab->horizontalHeader());
    const int n = static_cast<int>(f.puncte.size());
    if (tab->rowCount() != n) {
        marimi.opreste();
        tab->setRowCount(n);
    }
    const QString maner_text = limbi::tr("Bezier handle");
    for (int i = 0; i < n; ++i) {
        // Writing a row can run other handlers. If the member no longer holds a table, the local
        // pointer must not be used either.
        if (!_tab_puncte) return;
        const QStringList& p = f.puncte[i];
        const QString b = p.value(2);
        // An arc text that yields no plain number is tested as 0.0.
        const bool maner = geometrie::e_control(formule::numar_simplu(b).value_or(0.0));
        for (int c = 0; c < 3; ++c) {
            if (!tab->item(i, c)) marimi.opreste();
            QTableWidgetItem* it = item_la(tab, i, c);
            // The arc value of a Bezier handle marks it as one, so the cell shows a label instead
            // and takes no typing that could overwrite the mark.
            const bool ascuns = c == 2 && maner;
            pune_text(it, ascuns ? maner_text : p.value(c));
            pune_editabil(it, !ascuns);
            pune_fundal(it, e_formula_panou(p.value(c)) && !ascuns);
        }
        _colt_rand(tab, f, i, p, maner);
    }
}

void PanouProprietati::_colt_rand(QTableWidget* tab, const model::Forma& f, int i,
                                  const QStringList& p, bool maner) {
    const int n = static_cast<int>(f.puncte.size());
    // An open line has no corner at its ends: with 4 points only rows 1 and 2 allow one, while a
    // closed line allows all four, handles excepted.
    const bool permis = !maner && (f.inchisa || (i > 0 && i < n - 1));
    // The stored order is radius at 3 and kind at 4, the reverse of the table columns. A point
    // with fewer than five texts has no corner.
    const QString fel = p.size() >= 5 ? p[4] : QString();
    const QString raza = p.size() >= 5 ? p[3] : QString();

    // The corner cell itself never takes typing: the combo box edits it.
    QTableWidgetItem* gol = item_la(tab, i, 3);
    pune_editabil(gol, false);

    auto* combo = qobject_cast<QComboBox*>(tab->cellWidget(i, 3));
    if (permis) {
        // The combo box is made once per row and kept. Its handler can hold the row number because
        // setRowCount adds and removes rows at the end, so existing rows do not shift.
        if (!combo) {
            combo = new QComboBox;
            for (const auto& [k, eticheta] : colturi::ETICHETE())
                combo->addItem(eticheta, k);
            const QString nume = f.nume;
            connect(combo, &QComboBox::currentIndexChanged, this, [this, combo, nume, i](int) {
                // The index is also set during a fill, after this connection exists; the flag
                // keeps that from reaching the editor.
                if (_umplu_puncte) return;
                ed->seteaza_colt(nume, i, combo->currentData().toString());
            });
            tab->setCellWidget(i, 3, combo);
        }
        if (combo->currentData().toString() != fel) {
            const int j = combo->findData(fel);
            // A kind not in the list selects the first entry.
            combo->setCurrentIndex(j < 0 ? 0 : j);
        }
    } else if (tab->cellWidget(i, 3)) {
        // After points are added, removed or opened up, this row may hold an end or a handle, so
        // the combo box of the earlier point has to go.
        tab->removeCellWidget(i, 3);
    }

    QTableWidgetItem* it = item_la(tab, i, 4);
    pune_text(it, raza);
    // The radius can be typed only once a corner kind is set.
    pune_editabil(it, permis && !fel.isEmpty());
    pune_fundal(it, e_formula_panou(raza));
    pune_sfat(it,
              permis ? QString() : limbi::tr("Open line ends and Bezier handles have no corner."));
}

// Copies the canvas's chosen nodes to the table rows. It does nothing while _rand_tabel is sending
// the opposite way, which would otherwise reset the selection the user is making.
void PanouProprietati::_randuri_alese() {
    QTableWidget* tab = _tab_puncte;
    if (!tab || _din_tabel) return;
    // Without the block, clearSelection would report an empty selection and _rand_tabel would
    // clear the nodes on the canvas.
    const QSignalBlocker blocat(tab);
    QList<int> alese = plansa->noduri_alese().values();
    // A set has no fixed order; sorting makes the scroll go to the lowest chosen row.
    std::sort(alese.begin(), alese.end());
    tab->clearSelection();
    QItemSelectionModel* m = tab->selectionModel();
    // The canvas may name nodes that the table has no row for, so each number is checked.
    for (int r : alese)
        if (r >= 0 && r < tab->rowCount())
            m->select(tab->model()->index(r, 0),
                      QItemSelectionModel::Select | QItemSelectionModel::Rows);
    if (!alese.isEmpty())
        if (QTableWidgetItem* it = tab->item(alese.first(), 0)) tab->scrollToItem(it);
}

// Sends the selected rows to the canvas as nodes. Several cells of a row count once: three cells
// in row 2 and one in row 5 give 2 and 5. The flag stays set during the call, so _randuri_alese
// leaves the table alone.
void PanouProprietati::_rand_tabel() {
    QTableWidget* tab = _tab_puncte;
    if (!tab) return;
    const Steag din(_din_tabel);
    QSet<int> randuri;
    for (const QModelIndex& i : tab->selectionModel()->selectedIndexes())
        randuri.insert(i.row());
    plansa->seteaza_noduri_alese(randuri);
}

} // namespace panouri
