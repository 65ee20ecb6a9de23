/*
 * Shows the document's layers as table rows and turns clicks, check marks and renames into editor
 * calls. The editor's `schimbat` signal leads to `reimprospateaza`, which compares fresh cells
 * with those shown and replaces the ones that differ. While it works, `_umplu` is up, and the
 * slots for changed items, current row and selection return at once, so the program's own writes
 * are not taken for the user's. The selection is remembered by layer name in `_alese_nume`, as row
 * numbers may shift when layers come and go.
 */
#include "panouri/panouri.h"

#include "comenzi/celule.h"
#include "editor/editor.h"
#include "icoane/icoane.h"
#include "limbi/limbi.h"

#include <QHBoxLayout>
#include <QHash>
#include <QHeaderView>
#include <QItemSelection>
#include <QPainter>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <QVBoxLayout>
#include <set>
#include <utility>

namespace panouri {

namespace {

// The drawing layer's row is always selected, and a selected row's highlight
// covers the cell background: the swatch is painted again inside it.
class DelegatCuloare : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter* p, const QStyleOptionViewItem& opt, const QModelIndex& i) const override {
        QStyledItemDelegate::paint(p, opt, i);
        const QVariant fundal = i.data(Qt::BackgroundRole);
        // An unselected cell already shows its background from the base call. In a selected one
        // the 3 pixel inset leaves the highlight visible as a frame around the swatch.
        if (!(opt.state & QStyle::State_Selected) || !fundal.canConvert<QBrush>()) return;
        p->fillRect(opt.rect.adjusted(3, 3, -3, -3), fundal.value<QBrush>());
    }
};

// The cell already shows what `nou` holds: flags, texts, check state, icon
// and colours.
bool la_fel(const QTableWidgetItem* vechi, const QTableWidgetItem& nou) {
    // A newly added row has no item yet, and a null one counts as different.
    if (!vechi || vechi->flags() != nou.flags()) return false;
    for (int rol : {Qt::DisplayRole, Qt::CheckStateRole, Qt::ToolTipRole, Qt::BackgroundRole,
                    Qt::ForegroundRole})
        if (vechi->data(rol) != nou.data(rol)) return false;
    // Icons compare by cache key, not by pixels: two built separately from the same picture
    // differ, which costs only a needless replacement.
    return vechi->icon().cacheKey() == nou.icon().cacheKey();
}

} // namespace

PanouLayere::PanouLayere(editor::Editor& editor) : QGroupBox(limbi::tr("Layers")), ed(&editor) {
    setToolTip(
        limbi::tr("Checkbox = visible. Lock = you see it, but cannot select its shapes.\n"
                  "Selected row = the layer you draw on. Ctrl / Shift + click = several layers,\n"
                  "right-click = what you can do with them. Double-click a name = rename.\n"
                  "In DXF each shape goes out on its own layer."));
    auto* lay = new QVBoxLayout(this);
    tab = new QTableWidget(0, 4);
    tab->setHorizontalHeaderLabels(
        {QString(), QString(), QString(), limbi::tr("Name (you draw on the selected one)")});
    QHeaderView* h = tab->horizontalHeader();
    for (int c : {C_VIZ, C_LACAT, C_CUL})
        h->setSectionResizeMode(c, QHeaderView::ResizeToContents);
    h->setSectionResizeMode(C_NUME, QHeaderView::Stretch);
    // A long title in a narrow dock is cut at its end, not at both.
    h->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    tab->verticalHeader()->hide();
    // Names typed in a cell are checked through this callback: it returns the refusal, or an empty
    // text when `_redenumeste` has none.
    tab->setItemDelegate(
        new comenzi::DelegatCelule(tab, [this](const QModelIndex& i, const QVariant& v) {
            return _redenumeste(i.row(), v.toString()).value_or(QString());
        }));
    // A column's delegate takes precedence over the table's, so the colour column alone uses this
    // one.
    tab->setItemDelegateForColumn(C_CUL, new DelegatCuloare(tab));
    tab->setSelectionBehavior(QAbstractItemView::SelectRows);
    tab->setSelectionMode(QAbstractItemView::ExtendedSelection);
    tab->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(tab, &QWidget::customContextMenuRequested, this, &PanouLayere::_meniu);
    lay->addWidget(tab);

    auto* rand = new QHBoxLayout;
    auto* adauga = new QPushButton(icoane::icoana(QStringLiteral("plus")), limbi::tr("Layer"));
    adauga->setToolTip(limbi::tr("New layer (you draw on it from now on)."));
    auto* sterge = new QPushButton(icoane::icoana(QStringLiteral("sterge")), limbi::tr("Delete"));
    sterge->setToolTip(limbi::tr("Deletes the selected layers (only the empty ones)."));
    connect(adauga, &QPushButton::clicked, this, [this] { ed->adauga_layer(); });
    connect(sterge, &QPushButton::clicked, this, [this] { _sterge(); });
    rand->addWidget(adauga);
    rand->addWidget(sterge);
    rand->addStretch(1);
    lay->addLayout(rand);

    // The table's signals are connected last, so no slot runs while the panel is being built. The
    // rows are not filled here: they appear at the first `reimprospateaza`.
    _umplu = false;
    _alese_nume.clear();
    connect(tab, &QTableWidget::itemChanged, this, &PanouLayere::_schimbat);
    connect(tab, &QTableWidget::cellClicked, this, &PanouLayere::_click);
    connect(tab, &QTableWidget::currentCellChanged, this,
            [this](int r, int c, int, int) { _rand_ales(r, c); });
    connect(tab, &QTableWidget::itemSelectionChanged, this, &PanouLayere::_tine_minte_alese);
    connect(ed, &editor::Editor::schimbat, this, &PanouLayere::reimprospateaza);
}

void PanouLayere::reimprospateaza() {
    // Raised before the first write to the table: a changed cell, row count or selection each
    // emits a signal that would otherwise reach the editor.
    _umplu = true;
    MarimiAmanate marimi(tab->horizontalHeader());
    const QList<model::Layer>& layere = ed->doc->layere;
    // Shapes come in long runs on one layer: the last name answers most of
    // them without hashing.
    QHash<QString, int> numar;
    const QString* ultim = nullptr;
    int* n_ultim = nullptr;
    for (const model::FormaPtr& f : ed->doc->forme) {
        // Sharing the same string data is tested first, as it needs no text comparison. Layers A,
        // A, B, A make three lookups and end with A = 3, B = 1. An insertion may move the values
        // of a QHash, but `n_ultim` is taken anew at each lookup, so it is never used after one.
        if (!ultim || (!f->layer.isSharedWith(*ultim) && f->layer != *ultim)) {
            n_ultim = &numar[f->layer];
            ultim = &f->layer;
        }
        ++*n_ultim;
    }
    // Remembered names whose layer is gone drop out, and the drawing layer is always added, so the
    // selection is not empty while that layer exists.
    QSet<QString> de_ales;
    for (const QString& n : std::as_const(_alese_nume))
        if (ed->doc->layer(n)) de_ales.insert(n);
    de_ales.insert(ed->layer_curent);

    if (tab->rowCount() != layere.size()) {
        // Called before a change to the rows or cells, here and in the loop below; a refresh that
        // finds nothing different never reaches it.
        marimi.opreste();
        tab->setRowCount(static_cast<int>(layere.size()));
    }
    const QIcon inchis = icoane::icoana(QStringLiteral("lacat"));
    const QIcon deschis = icoane::icoana(QStringLiteral("lacat_deschis"));
    const QColor stins(TEXT_STINS);
    QItemSelection sel;
    QAbstractItemModel* m = tab->model();
    for (int i = 0; i < layere.size(); ++i) {
        const model::Layer& l = layere[i];
        const Qt::ItemFlags fara_editare = Qt::ItemIsEnabled | Qt::ItemIsSelectable;

        auto* viz = new QTableWidgetItem;
        // Checkable but not editable: a toggle arrives in `_schimbat` as a changed item, while the
        // lock and the colour are handled by `_click`.
        viz->setFlags(fara_editare | Qt::ItemIsUserCheckable);
        viz->setCheckState(l.vizibil ? Qt::Checked : Qt::Unchecked);
        viz->setToolTip(limbi::tr("visible / hidden"));

        auto* lacat = new QTableWidgetItem(QString());
        lacat->setFlags(fara_editare);
        lacat->setIcon(l.blocat ? inchis : deschis);
        lacat->setToolTip(
            l.blocat
                ? limbi::tr("Locked: you see it, but cannot select its shapes. Click = unlock.")
                : limbi::tr("Click = lock (you see it, but cannot select its shapes)."));

        auto* cul = new QTableWidgetItem(QStringLiteral("   "));
        cul->setFlags(fara_editare);
        cul->setBackground(QColor(l.culoare));
        cul->setToolTip(limbi::tr("click = change color"));

        auto* nume = new QTableWidgetItem(l.nume);
        // The name is dimmed when the layer's shapes cannot be picked, either hidden or locked.
        if (!l.vizibil || l.blocat) nume->setForeground(stins);
        // A layer without shapes has no entry in the hash and reads as 0.
        const int n = numar.value(l.nume, 0);
        nume->setToolTip(n == 1 ? limbi::tr("1 shape") : limbi::tr("{n} shapes", {{"n", n}}));

        // A cell equal to the one shown stays: a drag emits `schimbat` at
        // every step, and replacing an unchanged table repaints it each time.
        const std::pair<int, QTableWidgetItem*> celule[] = {
            {C_VIZ, viz}, {C_LACAT, lacat}, {C_CUL, cul}, {C_NUME, nume}};
        for (const auto& [c, item] : celule) {
            if (la_fel(tab->item(i, c), *item)) {
                // The table never took this item, so it is freed here. In the other branch
                // `setItem` takes ownership and deletes the cell it replaces.
                delete item;
            } else {
                marimi.opreste();
                tab->setItem(i, c, item);
            }
        }
        if (de_ales.contains(l.nume)) sel.select(m->index(i, 0), m->index(i, C_NUME));
    }
    QItemSelectionModel* sm = tab->selectionModel();
    // One call replaces the whole selection, instead of a signal for each row.
    sm->select(sel, QItemSelectionModel::ClearAndSelect);
    for (int i = 0; i < layere.size(); ++i)
        if (layere[i].nume == ed->layer_curent) {
            // `NoUpdate` moves the current cell alone; a plain move would reduce the selection
            // just restored to a single row.
            sm->setCurrentIndex(m->index(i, C_NUME), QItemSelectionModel::NoUpdate);
            break;
        }
    // The flag has to come down before the next call, which does nothing while it is up.
    _umplu = false;
    _tine_minte_alese();
}

// The chosen names in table order, whatever order they were clicked in: rows 3 then 1 give the
// name of row 1 first. Rows past the end of the document's list are skipped, since the table can
// lag behind it until the next refresh.
QStringList PanouLayere::alese() const {
    std::set<int> randuri;
    for (const QModelIndex& i : tab->selectionModel()->selectedRows())
        randuri.insert(i.row());
    const QList<model::Layer>& layere = ed->doc->layere;
    QStringList r;
    for (int i : randuri)
        if (i < layere.size()) r.append(layere[i].nume);
    return r;
}

void PanouLayere::_tine_minte_alese() {
    // During a refill the selection passes through states the user did not choose; storing one
    // would lose the real choice.
    if (_umplu) return;
    const QStringList a = alese();
    _alese_nume = QSet<QString>(a.begin(), a.end());
}

void PanouLayere::_rand_ales(int rand, int) {
    // The row is -1 when the table has no current cell.
    if (_umplu || rand < 0 || rand >= ed->doc->layere.size()) return;
    ed->layer_curent = ed->doc->layere[rand].nume;
}

void PanouLayere::_schimbat(QTableWidgetItem* item) {
    if (_umplu) return;
    const int rand = item->row();
    if (rand < 0 || rand >= ed->doc->layere.size()) return;
    // A copy, since the editor call below may change the list it comes from.
    const QString layer = ed->doc->layere[rand].nume;
    // The editor's `schimbat` rebuilds the table, which deletes `item`:
    // everything needed of it is read first.
    switch (item->column()) {
    case C_VIZ:
        ed->seteaza_layer_vizibil(layer, item->checkState() == Qt::Checked);
        break;
    case C_NUME:
        // A name the program itself wrote into the cell.
        if (auto refuz = _redenumeste(rand, item->text())) {
            // The refresh puts the old name back first. The message is then placed by row and
            // column, because the refresh has replaced the edited item.
            reimprospateaza();
            comenzi::spune_sub_celula(tab, tab->model()->index(rand, C_NUME), *refuz);
        }
        break;
    default:
        break;
    }
}

// Returns the editor's refusal, or nothing when the name was accepted or the row no longer exists.
// On refusal the cell is left as it is and the caller decides what to show.
std::optional<QString> PanouLayere::_redenumeste(int rand, const QString& nume) {
    if (rand < 0 || rand >= ed->doc->layere.size()) return std::nullopt;
    const QString layer = ed->doc->layere[rand].nume;
    if (auto refuz = ed->redenumeste_layer(layer, nume)) return refuz;
    // The same name with blanks around: nothing changed, nothing refreshed,
    // so the cell is put back.
    if (const QTableWidgetItem* acum = tab->item(rand, C_NUME);
        acum && rand < ed->doc->layere.size() && acum->text() != ed->doc->layere[rand].nume)
        reimprospateaza();
    return std::nullopt;
}

void PanouLayere::_click(int rand, int coloana) {
    if (rand < 0 || rand >= ed->doc->layere.size()) return;
    const model::Layer& l = ed->doc->layere[rand];
    // Acts on the clicked row alone, even when several are selected; the context menu is the way
    // to change them together. The name and the new lock state are copied into the arguments
    // before the editor runs, so `l` is not needed afterwards.
    if (coloana == C_CUL)
        _culoare({l.nume});
    else if (coloana == C_LACAT)
        ed->seteaza_layere_blocate({l.nume}, !l.blocat);
}

void PanouLayere::_culoare(const QStringList& nume) {
    if (nume.isEmpty()) return;
    // The dialog starts from the first layer's colour, and the choice goes to all the names given.
    const model::Layer* l = ed->doc->layer(nume.first());
    if (!l) return;
    const QString titlu = nume.size() == 1 ? limbi::tr("Color of layer {nume}", {{"nume", l->nume}})
                                           : limbi::tr("Color of {n} layers", {{"n", nume.size()}});
    const QColor c = alege_culoare(QColor(l->culoare), this, titlu);
    // A cancelled dialog gives an invalid colour, and the layers keep theirs.
    if (c.isValid()) ed->seteaza_layer_culoare(nume, c.name(QColor::HexRgb).toLower());
}

void PanouLayere::_sterge() {
    // Each deletion refreshes the table before the next: the names are taken once.
    const QStringList nume = alese();
    // Refusals are gathered into a single message; a refused layer does not stop the others from
    // being deleted.
    QStringList refuzuri;
    for (const QString& n : nume)
        if (auto r = ed->sterge_layer(n); r && !r->isEmpty()) refuzuri.append(*r);
    if (!refuzuri.isEmpty())
        arata_mesaj(this, FelMesaj::Informatie, limbi::tr("Layer"),
                    refuzuri.join(QLatin1Char('\n')));
}

void PanouLayere::_sterge_goale() {
    const int n = ed->sterge_layere_goale();
    Q_EMIT ed->mesaj(n == 1 ? limbi::tr("Deleted 1 empty layer.")
                            : limbi::tr("Deleted {n} empty layers.", {{"n", n}}));
}

} // namespace panouri
