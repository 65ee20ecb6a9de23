// The Import Part List dialog: the table's columns mapped to the roles of a
// part, the header, prefix, spacing, placing and text options, a live
// preview of the parts and the piece limit; its choices remembered.

#include "variante/lista_piese.h"

#include "baza/numere.h"
#include "baza/obiecte.h"
#include "comenzi/caseta_numar.h"
#include "comenzi/celule.h"
#include "formule/formule.h"
#include "limbi/limbi.h"
#include "model/model.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>
#include <QTableWidget>
#include <QVBoxLayout>
#include <limits>

namespace lista_piese {

namespace {

const QString ROSU = QStringLiteral("#c0392b");

// A remembered map: not JSON, or not an object, counts as empty.
model::Json citeste_harta(const QString& cheie) {
    try {
        // A missing key reads as "{}", so a first run gives an empty map without going through the
        // catch below.
        model::Json j =
            model::citeste_json(_setari()->value(cheie, QStringLiteral("{}")).toString().toUtf8());
        // Valid JSON of another kind, such as a list or a number, is replaced too: the callers
        // walk the result by key.
        return j.is_object() ? j : model::Json::object();
    } catch (const Eroare&) {
        return model::Json::object();
    }
}

// A stored index into `n` items: floored modulo, the default when unreadable.
int index_setare(const QString& cheie, int n) {
    bool ok = false;
    const int v = _setari()->value(cheie, 0).toInt(&ok);
    // The result is in 0..n-1 and fits setCurrentIndex directly: with n = 3, a stored 7 gives 1
    // and a stored -1 gives 2. `n` must match the number of entries in the combo box.
    return ok ? static_cast<int>(numere::mod(int64_t(v), int64_t(n))) : 0;
}

} // namespace

// A fresh object over the same store, owned by the caller. The uses here are temporaries that end
// with their statement, so no settings object is kept between calls.
std::unique_ptr<QSettings> _setari() {
    return std::make_unique<QSettings>(QStringLiteral("Quilvane"), QStringLiteral("Quilvane"));
}

// Column letters are base 26 without a zero digit, which is why 1 is taken off before each
// division. For i = 27: n = 28 gives rest 1, "B", and n = 1; then rest 0, "A", and n = 0, so "AB".
// An index of -1 gives an empty string.
QString _litera(int i) {
    QString r;
    for (int n = i + 1; n != 0;) {
        const int rest = (n - 1) % 26;
        n = (n - 1) / 26;
        r.prepend(QChar(u'A' + rest));
    }
    return r;
}

// The call runs while the members are still alive; the base class deletes the remaining child
// widgets only later, after `c`, `_h` and `lista` are gone.
DialogListaPiese::~DialogListaPiese() {
    obiecte::desprinde_copiii(this);
}

// The order matters: the remembered maps feed the guess, the guess sets the combo boxes and the
// header box, and only then are the signals connected and the first refresh made. The widgets are
// owned by the dialog, so the member pointers are plain references to them.
DialogListaPiese::DialogListaPiese(variante::Tabel tabel_, const QString& nume_fisier,
                                   QWidget* parinte, const QString& layer_text_)
    : QDialog(parinte), tabel(std::move(tabel_)), layer_text(layer_text_) {
    setWindowTitle(limbi::tr("Import Part List"));
    setMinimumWidth(620);
    auto* v = new QVBoxLayout(this);
    // A file's name is the user's text, not mark-up.
    v->addWidget(
        new QLabel(limbi::tr("File: <b>{f}</b>", {{"f", nume_fisier.toHtmlEscaped()}}), this));

    DictOrdonat<QString, QString> tinut;
    DictOrdonat<QString, int> coloane;
    // Two memories are kept per role: the header text, which can find a column that has moved, and
    // the bare column number, which also serves tables without a header. Entries of the wrong type
    // are skipped one by one and the rest still count.
    const model::Json h = citeste_harta(QStringLiteral("lista_piese/harta"));
    for (auto it = h.begin(); it != h.end(); ++it)
        if (it->is_string())
            tinut.seteaza(QString::fromStdString(it.key()),
                          QString::fromStdString(it->get<std::string>()));
    const model::Json k = citeste_harta(QStringLiteral("lista_piese/coloane"));
    for (auto it = k.begin(); it != k.end(); ++it)
        if (it->is_number_integer() && it->get<int64_t>() >= 0 && it->get<int64_t>() < (1 << 30))
            coloane.seteaza(QString::fromStdString(it.key()), static_cast<int>(it->get<int64_t>()));
    const QStringList primul = tabel.isEmpty() ? QStringList() : tabel.first();
    // Rows may differ in length, so the widest one sets how many columns can be chosen; a column
    // past the end of the first row is still offered, by its letter alone.
    int n_col = 0;
    for (const QStringList& r : tabel)
        n_col = std::max(n_col, static_cast<int>(r.size()));
    const Harta ghicita = ghiceste(primul, tinut, coloane, n_col);

    auto* form = new QFormLayout;
    // One form row: the key in `c`, the label, the text of the "no column" entry and an optional
    // tooltip.
    struct Rand {
        QString rol, eticheta, gol, sfat;
    };
    // "latime" is the size along Y and "lungime" the size along X, and the height is listed first.
    // The role strings are the keys that harta() hands on, so they must stay the same as those
    // looked up elsewhere.
    const Rand randuri[] = {
        {QStringLiteral("nume"), limbi::tr("Name"), limbi::tr("(none)"), QString()},
        {QStringLiteral("latime"), limbi::tr("Height (Y)"), limbi::tr("(choose a column)"),
         QString()},
        {QStringLiteral("lungime"), limbi::tr("Width (X)"), limbi::tr("(choose a column)"),
         QString()},
        {QStringLiteral("buc"), limbi::tr("Quantity"), limbi::tr("(none)"), QString()},
        {QStringLiteral("text"), limbi::tr("Text in the part"), limbi::tr("(none)"),
         limbi::tr("A column with what has to be done on the part (e.g. edge banding, holes): it "
                   "is written inside the part, under its name.")},
    };
    for (const Rand& r : randuri) {
        auto* cb = new QComboBox(this);
        // This entry carries no data, and that is how harta() knows that the role has no column.
        cb->addItem(r.gol);
        for (int i = 0; i < n_col; ++i) {
            QString t = _litera(i);
            if (i < primul.size() && !primul[i].isEmpty()) t += QStringLiteral(" · ") + primul[i];
            // The column is stored as data because the entry's position is one higher: column 2
            // reads "C", sits at position 3 and holds 2.
            cb->addItem(t, i);
        }
        if (const int* col = ghicita.gaseste(r.rol)) {
            // A guessed column that this table does not have is not found (-1) and falls back to
            // the "no column" entry.
            const int j = cb->findData(*col);
            cb->setCurrentIndex(j >= 0 ? j : 0);
        }
        if (!r.sfat.isEmpty()) cb->setToolTip(r.sfat);
        c.seteaza(r.rol, cb);
        form->addRow(r.eticheta, cb);
    }
    prefix = new QLineEdit(this);
    prefix->setPlaceholderText(limbi::tr("e.g. C1743_"));
    prefix->setText(_setari()->value(QStringLiteral("lista_piese/prefix"), QString()).toString());
    prefix->setToolTip(
        limbi::tr("Written before the name of every part (in the drawing and inside the part)."));
    form->addRow(limbi::tr("Name prefix"), prefix);
    antet = new QCheckBox(limbi::tr("The first row is the header"), this);
    antet->setChecked(are_antet(tabel, ghicita));
    form->addRow(QString(), antet);
    distanta = new comenzi::CasetaNumar(this);
    // Range and decimals come before the value, since a spin box clamps and rounds what it is
    // given with the limits in force at that moment.
    distanta->setRange(0, 1000);
    distanta->setDecimals(1);
    distanta->setSuffix(QStringLiteral(" mm"));
    distanta->setValue(
        _setari()->value(QStringLiteral("lista_piese/distanta"), variante::DISTANTA).toDouble());
    distanta->setToolTip(
        limbi::tr("Only for placing them on the drawing; the nesting sets its own spacing."));
    form->addRow(limbi::tr("Space between parts"), distanta);
    asezare = new QComboBox(this);
    // The entries stand in the order of ASEZARI, because fel_asezare() uses the position as an
    // index into it; a change here must be made there, and in the count given to index_setare.
    asezare->addItems({limbi::tr("One after the other, in a row (horizontal)"),
                       limbi::tr("One after the other, in a column (vertical)"),
                       limbi::tr("Largest first (tightest)")});
    asezare->setCurrentIndex(index_setare(QStringLiteral("lista_piese/asezare"), 3));
    asezare->setToolTip(limbi::tr("In a row / in a column: in the table order, the pieces of a "
                                  "part one after the other, on a single line."));
    form->addRow(limbi::tr("Placing"), asezare);
    scrie_nume = new QCheckBox(limbi::tr("Write the name inside the part"), this);
    scrie_nume->setChecked(
        _setari()->value(QStringLiteral("lista_piese/scrie_nume"), true).toBool());
    form->addRow(QString(), scrie_nume);
    marime = new QComboBox(this);
    // Position 0 is what lipit() tests, and both positions are also the keys of `_h`.
    marime->addItems(
        {limbi::tr("As large as it fits, along the edge"), limbi::tr("Fixed height, centred")});
    marime->setCurrentIndex(index_setare(QStringLiteral("lista_piese/marime_text"), 2));
    marime->setToolTip(
        limbi::tr("As large as it fits: along the long side of the part, against the edge (a "
                  "standing part: on the right side, from the bottom up), up to the limit.") +
        u'\n' + limbi::tr("Fixed height: centred in the part, smaller where it does not fit."));
    form->addRow(limbi::tr("Text size"), marime);
    h_text = new comenzi::CasetaNumar(this);
    h_text->setRange(2, 500);
    h_text->setDecimals(1);
    h_text->setSuffix(QStringLiteral(" mm"));
    _eticheta_h = new QLabel(limbi::tr("Text height"), this);
    form->addRow(_eticheta_h, h_text);
    info_text = new QLabel(this);
    info_text->setWordWrap(true);
    // The note holds the layer's name, which must be shown as it is and not read as mark-up.
    info_text->setTextFormat(Qt::PlainText);
    info_text->setStyleSheet(QStringLiteral("color: palette(mid);"));
    form->addRow(QString(), info_text);

    // Each text size mode has its own remembered height, while a single spin box shows the one in
    // use.
    _h = {{0, _setari()->value(QStringLiteral("lista_piese/h_max"), H_MAX_TEXT).toDouble()},
          {1, _setari()->value(QStringLiteral("lista_piese/h_text"), H_TEXT).toDouble()}};
    // `_mod_h` is still empty here, so this first call only loads the height and saves nothing
    // over `_h`. It needs `_h`, the spin box and its label to exist already.
    _mod_marime(marime->currentIndex());
    v->addLayout(form);

    prev = new QTableWidget(0, 5, this);
    // The same column order as the celula() calls in _actualizeaza().
    prev->setHorizontalHeaderLabels({limbi::tr("Name"), limbi::tr("Height (Y)"),
                                     limbi::tr("Width (X)"), limbi::tr("Quantity"),
                                     limbi::tr("Text in the part")});
    prev->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    prev->horizontalHeader()->setStretchLastSection(true);
    prev->verticalHeader()->setVisible(false);
    prev->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Enter on the preview is no order to add the parts.
    comenzi::enter_in_vedere(prev);
    prev->setMinimumHeight(200);
    v->addWidget(prev);
    rezumat = new QLabel(this);
    rezumat->setWordWrap(true);
    v->addWidget(rezumat);
    auto* bb = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    b_ok = bb->button(QDialogButtonBox::Ok);
    b_ok->setText(limbi::tr("Add to the drawing"));
    bb->button(QDialogButtonBox::Cancel)->setText(limbi::tr("Cancel"));
    v->addWidget(bb);

    // Wired only now: setting the initial values runs no slot and writes no setting.
    for (const auto& [rol, cb] : c)
        connect(cb, &QComboBox::currentIndexChanged, this, [this] { _actualizeaza(); });
    connect(prefix, &QLineEdit::textChanged, this, [this] { _actualizeaza(); });
    connect(antet, &QCheckBox::toggled, this, [this] { _actualizeaza(); });
    connect(scrie_nume, &QCheckBox::toggled, this, [this] { _actualizeaza(); });
    // Changing the mode swaps heights and leaves the preview alone. Spacing, placing and height
    // are not connected at all: the preview shows none of them, and they are read when the dialog
    // is accepted.
    connect(marime, &QComboBox::currentIndexChanged, this, [this](int i) { _mod_marime(i); });
    // OK goes through _ok(), which stores the choices before closing; Cancel stores nothing.
    connect(bb, &QDialogButtonBox::accepted, this, [this] { _ok(); });
    connect(bb, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // The values set above sent no signal to the dialog, so this call fills the list, the preview
    // and the state of the OK button for the first time.
    _actualizeaza();
}

// Read from the combo boxes at each call, so it cannot go stale. A role without a column is left
// out of the map, and two roles may share one column.
Harta DialogListaPiese::harta() const {
    Harta h;
    for (const auto& [rol, cb] : c) {
        const QVariant d = cb->currentData();
        if (d.isValid()) h.seteaza(rol, d.toInt());
    }
    return h;
}

QString DialogListaPiese::fel_asezare() const {
    const int i = asezare->currentIndex();
    return i >= 0 && i < ASEZARI.size() ? ASEZARI[i] : ASEZARI.first();
}

bool DialogListaPiese::lipit() const {
    return marime->currentIndex() == 0;
}

bool DialogListaPiese::are_text() const {
    return scrie_nume->isChecked() || harta().contine(QStringLiteral("text"));
}

// Saves the shown height under the old mode, then shows the one of mode `i`. If 80 was changed to
// 60 in mode 0, moving to mode 1 stores 60 under 0 and shows the height kept under 1. Called with
// the current mode, it just copies the spin box into `_h`, which _ok() relies on.
void DialogListaPiese::_mod_marime(int i) {
    // This must come before `_mod_h` changes, or the height would be saved under the new mode.
    if (_mod_h) _h[*_mod_h] = h_text->value();
    _mod_h = i;
    h_text->setValue(_h.value(i));
    if (i == 0) {
        _eticheta_h->setText(limbi::tr("Maximum height"));
        h_text->setToolTip(limbi::tr("The texts grow up to this height where the part allows it."));
    } else {
        _eticheta_h->setText(limbi::tr("Text height"));
        h_text->setToolTip(
            limbi::tr("The height of the name; smaller in the parts where it does not fit."));
    }
}

// Rebuilds `lista` from the table and the controls, then the summary, the preview and the OK
// button from it. Whatever changes the parts has to end up here.
void DialogListaPiese::_actualizeaza() {
    const Harta h = harta();
    QString s;
    if (!h.contine(QStringLiteral("lungime")) || !h.contine(QStringLiteral("latime"))) {
        // An empty list gives a total of 0 below, which also turns the OK button off.
        lista.clear();
        s = QStringLiteral("<span style='color:") + ROSU + QStringLiteral("'>") +
            limbi::tr("Choose the columns with the width and the height.") +
            QStringLiteral("</span>");
    } else {
        // Rows with errors do not stop the others: their messages are shown in the summary and the
        // parts that were read can still be added.
        auto [l, erori] = piese(tabel, h, antet->isChecked());
        lista = std::move(l);
        const QString p = prefix->text().trimmed();
        if (!p.isEmpty())
            for (Piesa& x : lista)
                x.nume = p + x.nume;
        // The sum stops at the largest value instead of overflowing: the test compares with the
        // room left, so it never computes too large a number. A capped total is still over
        // MAX_PIESE and is refused.
        int64_t n = 0;
        for (const Piesa& x : lista)
            n = x.buc > std::numeric_limits<int64_t>::max() - n
                    ? std::numeric_limits<int64_t>::max()
                    : n + x.buc;
        // Parts are table entries and pieces are their quantities added up: quantities 2, 1 and 1
        // give "3 parts, 4 pieces." An empty list takes the plural form too.
        const limbi::Valori v = {{"p", static_cast<long long>(lista.size())},
                                 {"n", static_cast<long long>(n)}};
        // Every part counts at least one piece.
        s = lista.size() != 1 ? limbi::tr("{p} parts, {n} pieces.", v)
            : n == 1          ? limbi::tr("1 part, 1 piece.")
                              : limbi::tr("1 part, {n} pieces.", v);
        if (n > MAX_PIESE)
            s += QStringLiteral(" <span style='color:") + ROSU + QStringLiteral("'>") +
                 limbi::tr("At most {m} pieces at once.",
                           {{"m", static_cast<long long>(MAX_PIESE)}}) +
                 QStringLiteral("</span>");
        if (!erori.isEmpty()) {
            // The label shows mark-up, so the messages are escaped before they are joined. At most
            // six are listed: nine errors give six lines and an ellipsis.
            QStringList e;
            for (const QString& x : erori.mid(0, 6))
                e.append(x.toHtmlEscaped());
            s += QStringLiteral("<br><span style='color:") + ROSU + QStringLiteral("'>") +
                 e.join(QStringLiteral("<br>")) +
                 (erori.size() > 6 ? QStringLiteral("<br>…") : QString()) +
                 QStringLiteral("</span>");
        }
    }
    rezumat->setText(s);

    // Only the preview stops at 200 rows, as it is rebuilt at each change; the summary and the
    // limit count the whole list.
    const int randuri = static_cast<int>(std::min<size_t>(lista.size(), 200));
    prev->setRowCount(randuri);
    for (int j = 0; j < randuri; ++j) {
        const Piesa& x = lista[static_cast<size_t>(j)];
        auto celula = [&](int col, const QString& t, bool dreapta) {
            auto* it = new QTableWidgetItem(t);
            if (dreapta) it->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            // The table takes ownership of the item and deletes the one that was in that cell.
            prev->setItem(j, col, it);
        };
        celula(0, x.nume, false);
        // `l` is the size along Y and `L` the size along X, so the lower case one goes first,
        // under the height header.
        celula(1, formule::fmt(x.l), true);
        celula(2, formule::fmt(x.L), true);
        celula(3, QString::number(x.buc), true);
        // Notes of several lines are joined into one, so that the row keeps its height.
        celula(4, _linii(x.text).join(QStringLiteral(" · ")), false);
    }
    // Depends on the notes column alone, while are_text() is also true when just the names are
    // written.
    prev->setColumnHidden(4, !h.contine(QStringLiteral("text")));
    const bool text = are_text();
    h_text->setEnabled(text);
    marime->setEnabled(text);
    info_text->setText(text && !layer_text.isEmpty()
                           ? limbi::tr("The texts go on the layer “{l}”, inside each part: they "
                                       "move with it at nesting and are not cut.",
                                       {{"l", layer_text}})
                           : QString());
    // Counted again because the sum above exists only in the branch where both sizes have a
    // column.
    int64_t n = 0;
    for (const Piesa& x : lista)
        n = x.buc > std::numeric_limits<int64_t>::max() - n ? std::numeric_limits<int64_t>::max()
                                                            : n + x.buc;
    // Exactly MAX_PIESE pieces are still accepted, one more is not.
    b_ok->setEnabled(n > 0 && n <= MAX_PIESE);
}

void DialogListaPiese::_ok() {
    // Without a header the first row is data, so no cell of it may be remembered as a header text;
    // the list stays empty and only column numbers are stored below.
    const QStringList antet_ =
        !tabel.isEmpty() && antet->isChecked() ? tabel.first() : QStringList();
    const Harta h = harta();
    model::Json ha = model::Json::object();
    model::Json co = model::Json::object();
    for (const auto& [rol, i] : h) {
        // The chosen column may lie past the end of a short header row, or its header cell may be
        // blank.
        if (i < antet_.size() && !antet_[i].isEmpty())
            ha[rol.toStdString()] = antet_[i].toStdString();
        co[rol.toStdString()] = i;
    }
    // With no header text to store, the ones remembered from an earlier table are kept. The column
    // numbers are always replaced, so a role left without a column is dropped from them.
    if (!ha.empty())
        _setari()->setValue(QStringLiteral("lista_piese/harta"),
                            QString::fromUtf8(model::scrie_json_linie(ha)));
    _setari()->setValue(QStringLiteral("lista_piese/coloane"),
                        QString::fromUtf8(model::scrie_json_linie(co)));
    _setari()->setValue(QStringLiteral("lista_piese/distanta"), distanta->value());
    _setari()->setValue(QStringLiteral("lista_piese/prefix"), prefix->text().trimmed());
    _setari()->setValue(QStringLiteral("lista_piese/asezare"), asezare->currentIndex());
    _setari()->setValue(QStringLiteral("lista_piese/scrie_nume"), scrie_nume->isChecked());
    // Copies the height on screen into `_h`; without it, an edit made since the last change of
    // mode would be missing from the two values stored below.
    _mod_marime(marime->currentIndex());
    _setari()->setValue(QStringLiteral("lista_piese/marime_text"), marime->currentIndex());
    _setari()->setValue(QStringLiteral("lista_piese/h_max"), _h.value(0));
    _setari()->setValue(QStringLiteral("lista_piese/h_text"), _h.value(1));
    accept();
}

} // namespace lista_piese
