/*
 * Builds the variants dialog and keeps its table and the drawing in step. An edited cell raises
 * itemChanged, which runs _schimbat: the table is written to the drawing at once through
 * _salveaza, while the check in _verifica waits for a short timer. Adding, duplicating and
 * importing insert rows with the table's signals blocked and call _schimbat once at the end, so
 * each counts as a single change. The name item of a row carries the index of its stored row;
 * _salveaza needs it to find values the table doesn't show, and renumbers it after every save.
 * When the drawing has nothing to vary, only a message page is built and the table pointer stays
 * null.
 */
#include "fereastra_variante/fereastra_variante.h"

#include "baza/numere.h"
#include "baza/obiecte.h"
#include "editor/editor.h"
#include "limbi/limbi.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>

namespace fereastra_variante {

namespace {

// The stored row a table row stands for, kept on its name item.
constexpr int LEGATURA = Qt::UserRole + 1;

// A missing item reads as an empty cell, and so does one holding just spaces.
QString text_celula(const QTableWidget* t, int r, int c) {
    const QTableWidgetItem* it = t->item(r, c);
    return it ? it->text().trimmed() : QString();
}

} // namespace

std::unique_ptr<QSettings> _setari() {
    return std::make_unique<QSettings>(QStringLiteral("Quilvane"), QStringLiteral("Quilvane"));
}

// The rounding comes first and the limit of six digits after it, so 1234.56 gives 1234.6, while
// 123456.7 has no digit left for its decimal and gives 123457.
QString _mm_text(double x) {
    return QString::fromStdString(numere::g(numere::rotunjeste(x, 1), 6));
}

// ---------------------------------------------------------------------------
// The grey drawing values

_Implicit::_Implicit(QHash<int, QString> implicite_, QAbstractItemView* parinte, Aplica aplica)
    : comenzi::DelegatCelule(parinte, std::move(aplica)), implicite(std::move(implicite_)) {}

void _Implicit::paint(QPainter* p, const QStyleOptionViewItem& opt, const QModelIndex& idx) const {
    // The base class paints background and selection first; the grey value is then drawn on top
    // and only where the cell shows no text.
    QStyledItemDelegate::paint(p, opt, idx);
    if (!idx.data(Qt::DisplayRole).toString().isEmpty()) return;
    auto it = implicite.constFind(idx.column());
    // Name, Pieces and Check have no entry in the map, so they get no grey text when empty.
    if (it == implicite.cend()) return;
    // The same painter goes on to other cells, so the pen and the italic font must not outlast
    // this one.
    p->save();
    p->setPen(QColor(GRI));
    QFont f = opt.font;
    f.setItalic(true);
    p->setFont(f);
    p->drawText(opt.rect.adjusted(6, 0, -4, 0), Qt::AlignLeft | Qt::AlignVCenter, *it);
    p->restore();
}

// ---------------------------------------------------------------------------
// Construction

DialogVariante::DialogVariante(Gazda& app_, QWidget* parinte)
    : QDialog(parinte), app(app_), ed(app_.ed()) {
    setWindowTitle(limbi::tr("Variants from a Table"));
    resize(1100, 640);
    // Read once, this list fixes the layout for the dialog's whole life: cols[j] is table column j
    // + 2, in the constructor and in every method that reads or fills rows.
    cols = variante::coloane(*ed.doc);

    auto* v = new QVBoxLayout(this);
    auto* indiciu = new QLabel(limbi::tr(
        "Each row is a variant of this drawing: the columns are its variables and the {Name} "
        "fields written in its texts. An empty cell keeps the value from the drawing (in grey). "
        "A cell can also hold a formula: H/2, or L+100 = 100 more than in the drawing."));
    indiciu->setWordWrap(true);
    indiciu->setStyleSheet(QStringLiteral("color:#555"));
    v->addWidget(indiciu);
    // Leaving here means tabel and _timer are never created, so code that can run on the message
    // page has to test cols first, as done does.
    if (cols.isEmpty()) {
        _gol(v);
        return;
    }

    auto* corp = new QHBoxLayout;
    auto* stanga = new QVBoxLayout;
    auto* dreapta = new QVBoxLayout;

    const int n = static_cast<int>(cols.size());
    // Three columns besides the drawing's own: with L and H the order is 0 Name, 1 Pieces, 2 L, 3
    // H, 4 Check.
    tabel = new QTableWidget(0, n + 3, this);
    QStringList antet = {limbi::tr("Name"), limbi::tr("Pieces")};
    antet += cols;
    antet.append(limbi::tr("Check"));
    tabel->setHorizontalHeaderLabels(antet);
    QHash<int, QString> implicite;
    for (int j = 0; j < n; ++j) {
        // An empty result marks a text field, which has no value of its own to show; a variable
        // gives the text painted in grey.
        const QString e = variante::implicit(*ed.doc, cols[j]);
        tabel->horizontalHeaderItem(j + 2)->setToolTip(
            e.isEmpty()
                ? limbi::tr("Text field {{{v}}}: replaced in the texts of the drawing",
                            {{"v", cols[j]}})
                : limbi::tr("Variable {v}; in the drawing: {e}", {{"v", cols[j]}, {"e", e}}));
        implicite.insert(j + 2, e);
    }
    // A piece count no output can make is refused in its cell; every other
    // cell takes what is typed.
    tabel->setItemDelegate(new _Implicit(
        implicite, tabel, [this](const QModelIndex& i, const QVariant& scris) -> QString {
            // A non-empty return is the reason for refusing the input, and the cell's data is then
            // left as it was.
            if (i.column() == COL_BUC)
                if (QString r = variante::buc_refuzat(scris.toString()); !r.isEmpty()) return r;
            // Writing through the model makes the table emit itemChanged, so a typed value is
            // saved and checked like any other change.
            tabel->model()->setData(i, scris, Qt::EditRole);
            return {};
        }));
    // Enter in the table edits its cell, not the dialog's last clicked button.
    comenzi::enter_in_vedere(tabel);
    tabel->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    tabel->horizontalHeader()->setStretchLastSection(true);
    tabel->setColumnWidth(COL_NUME, 160);
    tabel->setColumnWidth(COL_BUC, 64);
    for (int j = 0; j < n; ++j)
        tabel->setColumnWidth(j + 2, 90);
    tabel->setWordWrap(false);
    tabel->setStyleSheet(
        QStringLiteral("QTableWidget::item:selected { background:#dce8fb; color:#1a1a1a; }"));
    tabel->setSelectionBehavior(QAbstractItemView::SelectRows);
    tabel->verticalHeader()->setDefaultSectionSize(26);
    stanga->addWidget(tabel, 1);

    auto* butoane = new QHBoxLayout;
    struct Buton {
        QString text, sfat;
        void (DialogVariante::*fa)();
    };
    const Buton lista[] = {
        {limbi::tr("Add row"), limbi::tr("A new variant, with the values from the drawing."),
         &DialogVariante::_adauga},
        {limbi::tr("Duplicate"), limbi::tr("A copy of the selected row."),
         &DialogVariante::_duplica},
        {limbi::tr("Delete"), limbi::tr("Delete the selected rows."), &DialogVariante::_sterge},
        {limbi::tr("Import table..."),
         limbi::tr("Rows from an Excel table (.xlsx) or a .csv file: the first row has the column "
                   "names (as above; also Name and Pieces)."),
         &DialogVariante::_importa},
    };
    for (const Buton& b : lista) {
        auto* w = new QPushButton(b.text, this);
        w->setToolTip(b.sfat);
        // The member pointer is copied into the lambda because lista is a local array, gone by the
        // time a button is clicked.
        connect(w, &QPushButton::clicked, this, [this, fa = b.fa] { (this->*fa)(); });
        butoane->addWidget(w);
    }
    butoane->addStretch();
    rezumat = new QLabel(this);
    rezumat->setStyleSheet(QStringLiteral("color:") + GRI);
    butoane->addWidget(rezumat);
    stanga->addLayout(butoane);
    corp->addLayout(stanga, 1);

    previz = new QLabel(this);
    previz->setFixedSize(PREVIZ);
    previz->setAlignment(Qt::AlignCenter);
    previz->setStyleSheet(
        QStringLiteral("background:#ffffff; border:1px solid #d0d0d0; border-radius:4px"));
    dreapta->addWidget(previz);
    detalii = new QLabel(this);
    detalii->setWordWrap(true);
    detalii->setFixedWidth(PREVIZ.width());
    dreapta->addWidget(detalii);
    dreapta->addStretch();
    corp->addLayout(dreapta);
    v->addLayout(corp, 1);

    v->addWidget(_grup_iesire());
    auto* jos = new QHBoxLayout;
    jos->addStretch();
    auto* inchide = new QPushButton(limbi::tr("Close"), this);
    connect(inchide, &QPushButton::clicked, this, &QDialog::reject);
    jos->addWidget(inchide);
    v->addLayout(jos);

    _timer = new QTimer(this);
    // Each start() begins the wait again, so a quick series of edits leads to one check, 300 ms
    // after the last of them.
    _timer->setSingleShot(true);
    _timer->setInterval(300);
    connect(_timer, &QTimer::timeout, this, [this] { _verifica(); });

    // The order matters: the stored rows go in before itemChanged is connected, so opening the
    // dialog saves nothing, and the first cell is made current after currentCellChanged is
    // connected, so its preview is requested. The closing call to _verifica does the first check
    // without the timer's delay.
    _umple(variante::randuri(*ed.doc));
    connect(tabel, &QTableWidget::itemChanged, this, [this] { _schimbat(); });
    connect(tabel, &QTableWidget::currentCellChanged, this, [this] { _arata(); });
    if (tabel->rowCount() > 0) tabel->setCurrentCell(0, COL_NUME);
    _verifica();
}

DialogVariante::~DialogVariante() {
    obiecte::desprinde_copiii(this);
}

comenzi::Dialoguri& DialogVariante::dlg() {
    return app.dialoguri();
}

void DialogVariante::_gol(QVBoxLayout* v) {
    auto* l = new QLabel(limbi::tr("This drawing has no variables yet.") + QStringLiteral("\n\n") +
                             limbi::tr("Add variables (e.g. L and H) in the Variables panel and "
                                       "use them in the sizes, or write {Name} in a text; then "
                                       "each row of the table gives a variant."),
                         this);
    l->setWordWrap(true);
    l->setAlignment(Qt::AlignCenter);
    l->setStyleSheet(QStringLiteral("color:") + GRI +
                     QStringLiteral("; font-size:11pt; padding:40px"));
    v->addWidget(l, 1);
    auto* inchide = new QPushButton(limbi::tr("Close"), this);
    connect(inchide, &QPushButton::clicked, this, &QDialog::reject);
    v->addWidget(inchide, 0, Qt::AlignRight);
    // Replaces the large size set by the constructor, which is meant for the table.
    resize(560, 300);
}

// ---------------------------------------------------------------------------
// Rows

void DialogVariante::_rand_nou(const variante::Rand& r, int unde, int legatura) {
    if (unde < 0) unde = tabel->rowCount();
    tabel->insertRow(unde);
    auto* nume = new QTableWidgetItem(r.nume);
    // Without a link the item has no data under LEGATURA, and _salveaza then treats the row as
    // new.
    if (legatura >= 0) nume->setData(LEGATURA, legatura);
    tabel->setItem(unde, COL_NUME, nume);
    // The count as it was written wins over the number, so the user's own text comes back into the
    // cell.
    auto* buc = new QTableWidgetItem(r.buc_scris.isEmpty() ? QString::number(r.buc) : r.buc_scris);
    buc->setTextAlignment(Qt::AlignCenter);
    tabel->setItem(unde, COL_BUC, buc);
    for (int j = 0; j < cols.size(); ++j)
        tabel->setItem(unde, j + 2, new QTableWidgetItem(r.val.valoare(cols[j])));
    auto* verif = new QTableWidgetItem(QString());
    // The check cell shows a result, so the user can't type in it.
    verif->setFlags(verif->flags() & ~Qt::ItemIsEditable);
    tabel->setItem(unde, static_cast<int>(cols.size()) + 2, verif);
}

void DialogVariante::_umple(const std::vector<variante::Rand>& randuri_) {
    // Blocking silences just the signals of the table widget; its model still tells the view about
    // the new rows.
    const QSignalBlocker b(tabel);
    tabel->setRowCount(0);
    for (size_t i = 0; i < randuri_.size(); ++i)
        _rand_nou(randuri_[i], -1, static_cast<int>(i));
}

variante::Rand DialogVariante::_rand(int i) const {
    variante::Rand r;
    r.nume = text_celula(tabel, i, COL_NUME);
    variante::seteaza_buc(r, text_celula(tabel, i, COL_BUC));
    for (int j = 0; j < cols.size(); ++j) {
        const QString t = text_celula(tabel, i, j + 2);
        // An empty cell is left out rather than stored as empty text, which is how the variant
        // keeps following the drawing's value.
        if (!t.isEmpty()) r.val.seteaza(cols[j], t);
    }
    return r;
}

// Element i is table row i; _salveaza relies on this to match rows with their name items.
std::vector<variante::Rand> DialogVariante::randuri() const {
    std::vector<variante::Rand> r;
    for (int i = 0; i < tabel->rowCount(); ++i)
        r.push_back(_rand(i));
    return r;
}

void DialogVariante::_schimbat() {
    _salveaza();
    _timer->start();
}

void DialogVariante::_salveaza() {
    // Taken before the drawing is changed, because the links of the rows are indexes into this
    // list.
    const std::vector<variante::Rand> stocate = variante::randuri(*ed.doc);
    std::vector<variante::Rand> rs = randuri();
    const QSet<QString> ale_tabelului(cols.begin(), cols.end());
    for (int i = 0; i < static_cast<int>(rs.size()); ++i) {
        const QTableWidgetItem* it = tabel->item(i, COL_NUME);
        bool ok = false;
        const int k = it ? it->data(LEGATURA).toInt(&ok) : -1;
        // Rows with no link or one outside the stored list are new, and keep exactly what the
        // table gives.
        if (!ok || k < 0 || k >= static_cast<int>(stocate.size())) continue;
        // Values of columns the drawing no longer has stay with their variant.
        DictOrdonat<QString, QString> val;
        // Only columns missing from the table are carried over. If the stored row has L=500 and
        // W=30 and W is no longer a column, a cell changed to L=600 gives W=30, L=600. Clearing
        // the L cell gives W=30 alone, since the old L is not copied.
        for (const auto& [c, t] : stocate[static_cast<size_t>(k)].val)
            if (!ale_tabelului.contains(c)) val.seteaza(c, t);
        for (const auto& [c, t] : rs[static_cast<size_t>(i)].val)
            val.seteaza(c, t);
        rs[static_cast<size_t>(i)].val = std::move(val);
    }
    const model::Json nou = variante::sectiune(rs);
    // This refers to the document's own data, so the comparison has to be finished before the
    // assignment below overwrites it.
    const model::Json& vechi = ed.doc->variante;
    const bool la_fel = model::egal(nou, vechi.is_object() ? vechi : model::Json::object());
    // With no difference there is no undo step and no modified mark, so closing an untouched
    // dialog leaves the drawing as it was.
    if (!la_fel) {
        {
            auto pas = ed.un_pas();
            ed.doc->variante = nou;
        }
        ed.modificat = true;
        app.titlu();
    }
    // The stored rows now stand in table order.
    const QSignalBlocker b(tabel);
    for (int i = 0; i < tabel->rowCount(); ++i)
        if (QTableWidgetItem* it = tabel->item(i, COL_NUME)) it->setData(LEGATURA, i);
}

// Gives row numbers in ascending order without repeats, falling back to the current row when
// nothing is selected; _duplica and _sterge depend on that order.
QList<int> DialogVariante::_alese() const {
    QList<int> r;
    for (const QModelIndex& i : tabel->selectionModel()->selectedRows())
        r.append(i.row());
    std::sort(r.begin(), r.end());
    r.erase(std::unique(r.begin(), r.end()), r.end());
    if (r.isEmpty() && tabel->currentRow() >= 0) r.append(tabel->currentRow());
    return r;
}

void DialogVariante::_adauga() {
    const int i = tabel->rowCount();
    {
        const QSignalBlocker b(tabel);
        variante::Rand r;
        r.nume = limbi::tr("Variant {k}", {{"k", i + 1}});
        _rand_nou(r);
    }
    // Done after the blocker is gone, so that currentCellChanged reaches _arata and the new row is
    // previewed.
    tabel->setCurrentCell(i, COL_NUME);
    _schimbat();
}

void DialogVariante::_duplica() {
    const QList<int> alese = _alese();
    if (alese.isEmpty()) return;
    // The rows are read before anything is inserted. With rows 1 and 3 selected, the copies go in
    // together as rows 4 and 5, right after the last selected one.
    std::vector<variante::Rand> copii;
    for (const int i : alese)
        copii.push_back(_rand(i));
    const int unde = alese.last() + 1;
    {
        const QSignalBlocker b(tabel);
        for (size_t n = 0; n < copii.size(); ++n)
            _rand_nou(copii[n], unde + static_cast<int>(n));
    }
    tabel->setCurrentCell(unde, COL_NUME);
    _schimbat();
}

void DialogVariante::_sterge() {
    const QList<int> alese = _alese();
    // Going from the bottom up keeps the remaining numbers valid: removing row 1 before row 3
    // would move the latter to 2.
    for (auto it = alese.crbegin(); it != alese.crend(); ++it)
        tabel->removeRow(*it);
    // Removing rows emits no itemChanged, so the save has to be asked for here.
    _schimbat();
}

// Both accept and reject end up here, so the table is saved however the dialog is closed. The test
// on cols guards the message page, where there is no table to read.
void DialogVariante::done(int r) {
    if (!cols.isEmpty()) _salveaza();
    QDialog::done(r);
}

} // namespace fereastra_variante
