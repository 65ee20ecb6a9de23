/*
 * Shows the document's variables as an editable table and turns edits into editor commands. Typed
 * text arrives through the cell delegate, text the program sets on a cell through _schimbat, and
 * both pass through _aplica to the editor. In the other direction reimprospateaza copies the
 * document into the table whenever the editor signals a change, with _umplu raised so that its own
 * writes are not taken for edits. Row i of the table stands for variable i of the document, and
 * editing and deleting both rely on that.
 */
#include "panouri/panouri.h"

#include "comenzi/celule.h"
#include "editor/editor.h"
#include "formule/formule.h"
#include "icoane/icoane.h"
#include "limbi/limbi.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace panouri {

PanouVariabile::PanouVariabile(editor::Editor& editor)
    : QGroupBox(limbi::tr("Variables")), ed(&editor) {
    setToolTip(limbi::tr("Variables can be used in any field: type their name in a formula.\n"
                         "Change the value here -> the whole drawing is rebuilt."));
    auto* lay = new QVBoxLayout(this);
    tab = new QTableWidget(0, 3);
    tab->setHorizontalHeaderLabels(
        {limbi::tr("Name"), limbi::tr("Value / formula"), QStringLiteral("=")});
    QHeaderView* h = tab->horizontalHeader();
    h->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    h->setSectionResizeMode(1, QHeaderView::Stretch);
    h->setSectionResizeMode(2, QHeaderView::ResizeToContents);
    tab->verticalHeader()->hide();
    tab->setSelectionBehavior(QAbstractItemView::SelectRows);
    // The lambda flattens the answer of _aplica to plain text: nullopt, nothing refused, becomes
    // an empty string, while a refusal keeps its words.
    tab->setItemDelegate(
        new comenzi::DelegatCelule(tab, [this](const QModelIndex& i, const QVariant& v) {
            return _aplica(i.row(), i.column(), v.toString()).value_or(QString());
        }));
    lay->addWidget(tab);

    auto* rand = new QHBoxLayout;
    auto* adauga = new QPushButton(icoane::icoana(QStringLiteral("plus")), limbi::tr("Variable"));
    adauga->setToolTip(limbi::tr(
        "New variable: give it a name (e.g. L) and a value, then use the name in any field."));
    auto* sterge = new QPushButton(icoane::icoana(QStringLiteral("sterge")), limbi::tr("Delete"));
    rand->addWidget(adauga);
    rand->addWidget(sterge);
    rand->addStretch(1);
    lay->addLayout(rand);

    _umplu = false;
    connect(adauga, &QPushButton::clicked, this, [this] { _adauga(); });
    connect(sterge, &QPushButton::clicked, this, [this] { _sterge(); });
    connect(tab, &QTableWidget::itemChanged, this, &PanouVariabile::_schimbat);
    // The constructor does not fill the table: it has no rows until this signal arrives or
    // reimprospateaza is called directly.
    connect(ed, &editor::Editor::schimbat, this, &PanouVariabile::reimprospateaza);
}

void PanouVariabile::reimprospateaza() {
    // Writing texts, backgrounds and items below makes the table emit itemChanged. Without the
    // flag each write would come back through _schimbat as an edit of a half-filled table.
    _umplu = true;
    // The computed column is put in anew every time.
    MarimiAmanate marimi(tab->horizontalHeader());
    marimi.opreste();
    const QList<model::Variabila>& variabile = ed->doc->variabile;
    const calcul::Calcul& c = *ed->calc;
    // Shrinking deletes the items of the dropped rows; growing leaves null cells, which is why the
    // loop below checks for them.
    tab->setRowCount(static_cast<int>(variabile.size()));
    const QColor albastru(FUNDAL_FORMULA);
    const QColor transparent(0, 0, 0, 0);
    for (int i = 0; i < variabile.size(); ++i) {
        const model::Variabila& v = variabile[i];
        // The user's cells stay the same objects: an edit in progress and the
        // current cell survive, and an unchanged text is not written again.
        const QString texte[2] = {v.nume, v.formula};
        for (int col = 0; col < 2; ++col) {
            QTableWidgetItem* it = tab->item(i, col);
            if (!it) {
                it = new QTableWidgetItem;
                tab->setItem(i, col, it);
            }
            if (it->text() != texte[col]) it->setText(texte[col]);
            const bool formula =
                col == 1 && !texte[col].isEmpty() && formule::e_formula(texte[col]);
            // The item is reused between refreshes, so the plain background has to be set too, or
            // a cell that once held a formula would stay blue.
            it->setBackground(formula ? albastru : transparent);
        }
        // Errors and values are looked up by name, not by row. A name with neither is shown as the
        // number 0.
        const auto eroare = c.var_erori.constFind(v.nume);
        const bool are_eroare = eroare != c.var_erori.cend();
        auto* val = new QTableWidgetItem(are_eroare ? limbi::tr("error")
                                                    : formule::fmt(c.var.value(v.nume, 0.0)));
        val->setFlags(Qt::ItemIsEnabled);
        val->setToolTip(are_eroare ? *eroare : limbi::tr("calculated value (not editable here)"));
        if (are_eroare) val->setForeground(QColor(TEXT_EROARE));
        // The table owns the new item and deletes the one it replaces, so no pointer to a column 2
        // item may be kept across a refresh. A new item also starts with the default ink, so an
        // old error colour needs no clearing.
        tab->setItem(i, 2, val);
    }
    _umplu = false;
}

void PanouVariabile::_schimbat(QTableWidgetItem* item) {
    if (_umplu || item->column() == 2) return;
    // A text the program itself wrote into the cell.
    const QModelIndex celula = tab->model()->index(item->row(), item->column());
    if (auto refuz = _aplica(item->row(), item->column(), item->text())) {
        // The refused text still stands in the cell. The refill puts the stored text back first,
        // then the message is shown at the index taken before the call.
        reimprospateaza();
        comenzi::spune_sub_celula(tab, celula, *refuz);
    }
}

// The editor takes name and formula together, so the cell that was not edited supplies the other
// half: "300" typed into column 1 of the row named L sends L and "300". A missing item counts as
// empty text, and an empty refusal is treated as acceptance.
std::optional<QString> PanouVariabile::_aplica(int i, int coloana, const QString& text) {
    if (coloana < 0 || coloana > 1) return std::nullopt;
    const QTableWidgetItem* nume = tab->item(i, 0);
    const QTableWidgetItem* formula = tab->item(i, 1);
    const QString n = coloana == 0 ? text : nume ? nume->text() : QString();
    const QString f = coloana == 1 ? text : formula ? formula->text() : QString();
    // The editor's refresh may run inside this call; nothing of the items is
    // read after it.
    if (auto refuz = ed->seteaza_variabila(i, n, f); refuz && !refuz->isEmpty()) return refuz;
    // Accepted without a change ("2,5" over "2.5"): no recalculation came,
    // so the row is put back to what is stored.
    if (i < ed->doc->variabile.size()) {
        const model::Variabila& v = ed->doc->variabile[i];
        if (tab->item(i, 0)->text() != v.nume || tab->item(i, 1)->text() != v.formula)
            reimprospateaza();
    }
    return std::nullopt;
}

void PanouVariabile::_adauga() {
    ed->adauga_variabila();
    // Counts on the table having been refilled by the time the command returns, so that its last
    // row is the new variable.
    const int r = tab->rowCount() - 1;
    if (r < 0) return;
    tab->setCurrentCell(r, 0);
    tab->editItem(tab->item(r, 0));
}

void PanouVariabile::_sterge() {
    const int r = tab->currentRow();
    if (r < 0) return;
    // The row number is passed on as the variable's position, which holds because the table is
    // never reordered here.
    ed->sterge_variabila(r);
}

} // namespace panouri
