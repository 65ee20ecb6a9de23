/*
 * Keeps a list of commands with their built-in keys, moves the user's own keys between the
 * settings store and the QActions, and shows the dialog that edits them. Built-in keys are read
 * from the actions at registration, so every command has to be registered before the saved keys
 * are applied. The dialog works on its own key fields: each change runs the conflict check again,
 * and the actions and the store stay untouched until OK hands over the whole map. Keys are
 * compared and stored as portable text, with empty text for no shortcut.
 */
#include "comenzi/scurtaturi.h"

#include "baza/obiecte.h"
#include "baza/texte.h"
#include "icoane/icoane.h"
#include "limbi/limbi.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QKeySequenceEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSet>
#include <QSettings>
#include <QTableWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <nlohmann/json.hpp>

namespace scurtaturi {

namespace {

// The selector aims at the line edit inside the key field, since the field itself is not a
// QLineEdit.
const QString ROSU = QStringLiteral("QLineEdit { background: #ffd6d6; }");

// A key field that ends the recording after one key combination, as a
// shortcut of one combination is all a command here takes.
class CampTasta : public QKeySequenceEdit {
public:
    using QKeySequenceEdit::QKeySequenceEdit;

protected:
    void keyPressEvent(QKeyEvent* ev) override {
        QKeySequenceEdit::keyPressEvent(ev);
        const QKeySequence k = keySequence();
        if (k.isEmpty()) return; // a modifier alone: still recording
        // Setting the same sequence only resets the recording state; the
        // change is then announced as the end of a recording would.
        setKeySequence(k);
        // Emitted by hand because setting an equal sequence announces nothing; the dialog's
        // conflict check hangs on this signal.
        Q_EMIT keySequenceChanged(k);
        Q_EMIT editingFinished();
    }
};

} // namespace

// Groups all codes by key first, as a key is known to be shared only at its second code. With a =
// "F5", b = "", c = "F5", d = "F6" the groups are F5: [a, c] and F6: [d], and the result keeps F5:
// [a, c]. Keys are matched as plain text, so callers must pass one common text form.
Conflicte conflicte(const Taste& taste) {
    Conflicte grupuri;
    for (const auto& [cod, tasta] : taste)
        if (!tasta.isEmpty()) grupuri[tasta] << cod;
    Conflicte r;
    for (const auto& [tasta, coduri] : grupuri)
        if (coduri.size() >= 2) r.seteaza(tasta, coduri);
    return r;
}

QString _obiect_json(const Taste& taste) {
    QStringList membri;
    for (const auto& [cod, tasta] : taste)
        membri << texte::json_text(cod) + QStringLiteral(": ") + texte::json_text(tasta);
    return u'{' + membri.join(QStringLiteral(", ")) + u'}';
}

// ---------------------------------------------------------------------------
// Registry

Scurtaturi::Scurtaturi(QSettings& setari_, Sfat sfat_) : setari(&setari_), sfat(std::move(sfat_)) {}

// Must run while the action still has its built-in key: a user's key applied earlier would be
// recorded as the default, and salveaza would then leave it out of the store.
void Scurtaturi::adauga(const QString& cod, const QString& nume, QAction* actiune) {
    lista.seteaza(cod, {QString(nume).remove(u'&'), actiune, text_tasta(actiune->shortcut())});
}

// An unknown code or an action already destroyed gives empty text, the same as a command without a
// shortcut.
QString Scurtaturi::curenta(const QString& cod) const {
    const Inregistrare* r = lista.gaseste(cod);
    return r && r->actiune ? text_tasta(r->actiune->shortcut()) : QString();
}

void Scurtaturi::pune(const QString& cod, const QString& tasta) {
    const Inregistrare* r = lista.gaseste(cod);
    if (!r || !r->actiune) return;
    QAction* a = r->actiune;
    a->setShortcut(QKeySequence(tasta));
    // The tooltip is rebuilt here because it shows the key; an action without a status tip keeps
    // the tooltip it has.
    if (sfat && !a->statusTip().isEmpty())
        a->setToolTip(
            sfat(r->nume, tasta.isEmpty() ? std::nullopt : std::optional(tasta), a->statusTip()));
}

Taste Scurtaturi::salvate() const {
    using Json = nlohmann::ordered_json;
    const QVariant v = setari->value(CHEIE, QStringLiteral("{}"));
    // A value of another type counts as no saved keys and is not converted.
    if (v.typeId() != QMetaType::QString) return {};
    QString text = v.toString();
    if (text.isEmpty()) text = QStringLiteral("{}");
    // Exceptions are off, so malformed text gives a discarded value, which fails the object test
    // below and ends as an empty map.
    const Json j = Json::parse(text.toStdString(), nullptr, false);
    Taste r;
    if (!j.is_object()) return r;
    // Only texts were ever written; a member holding anything else is skipped.
    for (auto it = j.begin(); it != j.end(); ++it)
        if (it->is_string())
            r.seteaza(QString::fromStdString(it.key()),
                      QString::fromStdString(it->get<std::string>()));
    return r;
}

void Scurtaturi::aplica_salvate() {
    // A stored code that no registered command has is passed over.
    for (const auto& [cod, tasta] : salvate())
        if (lista.contine(cod)) pune(cod, tasta);
}

// Replaces the whole stored value, so the map must hold every code whose changed key is to be
// kept.
void Scurtaturi::salveaza(const Taste& noi) {
    Taste diferite;
    for (const auto& [cod, tasta] : noi) {
        const Inregistrare* r = lista.gaseste(cod);
        // A cleared shortcut differs from a built-in "Ctrl+S" and is stored as "", which keeps it
        // cleared at the next start; a key equal to the built-in one is not stored.
        if (r && tasta != r->tasta) diferite.seteaza(cod, tasta);
    }
    setari->setValue(CHEIE, _obiect_json(diferite));
    // Compared with the key in use, not the built-in one: a command set back to its default is
    // missing from the differences but its action still has to change.
    for (const auto& [cod, tasta] : noi)
        if (lista.contine(cod) && tasta != curenta(cod)) pune(cod, tasta);
}

// ---------------------------------------------------------------------------
// Dialog

DialogScurtaturi::DialogScurtaturi(Scurtaturi& registru, QWidget* parent)
    : QDialog(parent), s(registru) {
    setWindowTitle(limbi::tr("Keyboard Shortcuts"));
    resize(640, 640);
    auto* v = new QVBoxLayout(this);

    v->addWidget(new QLabel(
        limbi::tr("Click a function's shortcut and press the new keys. Any function can get a "
                  "shortcut. Red = the same keys are used by another function.")));

    cauta = new QLineEdit;
    cauta->setPlaceholderText(limbi::tr("Search a function..."));
    cauta->setClearButtonEnabled(true);
    connect(cauta, &QLineEdit::textChanged, this, &DialogScurtaturi::_filtreaza);
    v->addWidget(cauta);

    tab = new QTableWidget(0, 2);
    tab->setHorizontalHeaderLabels({limbi::tr("Function"), limbi::tr("Shortcut")});
    tab->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    tab->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Fixed);
    tab->setColumnWidth(1, 200);
    tab->verticalHeader()->hide();
    tab->setSelectionBehavior(QAbstractItemView::SelectRows);
    v->addWidget(tab, 1);

    // By lower-cased name in code-point order; equal names keep their order.
    for (const QString& cod : s.lista.chei())
        coduri << cod;
    std::stable_sort(coduri.begin(), coduri.end(), [this](const QString& a, const QString& b) {
        return texte::mai_mic(s.lista.gaseste(a)->nume.toLower(),
                              s.lista.gaseste(b)->nume.toLower());
    });
    // Row r belongs to coduri[r] from here on. The filter and the clear button rely on this, so
    // rows may be hidden but never reordered.
    tab->setRowCount(static_cast<int>(coduri.size()));
    for (int r = 0; r < coduri.size(); ++r) {
        const QString& cod = coduri[r];
        const Inregistrare& reg = *s.lista.gaseste(cod);
        auto* nume = new QTableWidgetItem(reg.nume);
        nume->setFlags(nume->flags() & ~Qt::ItemIsEditable);
        if (!reg.tasta.isEmpty())
            nume->setToolTip(limbi::tr("Default: {tasta}", {{QStringLiteral("tasta"), reg.tasta}}));
        tab->setItem(r, 0, nume);

        auto* camp = new CampTasta(QKeySequence(s.curenta(cod)));
        camp->setClearButtonEnabled(true);
        connect(camp, &QKeySequenceEdit::keySequenceChanged, this, &DialogScurtaturi::_verifica);
        campuri.seteaza(cod, camp);
        tab->setCellWidget(r, 1, camp);
    }

    auto* h = new QHBoxLayout;
    auto* sterge =
        new QPushButton(icoane::icoana(QStringLiteral("sterge")), limbi::tr("Clear Selected"));
    sterge->setToolTip(limbi::tr("The selected function remains without a shortcut."));
    connect(sterge, &QPushButton::clicked, this, &DialogScurtaturi::_sterge_aleasa);
    h->addWidget(sterge);
    auto* implicite =
        new QPushButton(icoane::icoana(QStringLiteral("anuleaza")), limbi::tr("All Defaults"));
    implicite->setToolTip(limbi::tr("Every function gets back the shortcut it came with."));
    connect(implicite, &QPushButton::clicked, this, &DialogScurtaturi::_implicite);
    h->addWidget(implicite);
    h->addStretch(1);
    v->addLayout(h);

    eroare = new QLabel;
    eroare->setWordWrap(true);
    eroare->setStyleSheet(QStringLiteral("color: #d0021b;"));
    v->addWidget(eroare);

    butoane = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    connect(butoane, &QDialogButtonBox::accepted, this, &DialogScurtaturi::_ok);
    connect(butoane, &QDialogButtonBox::rejected, this, &QDialog::reject);
    v->addWidget(butoane);

    // Runs last because it needs the fields, the error label and the OK button; it also marks
    // conflicts that exist before any edit.
    _verifica();
}

DialogScurtaturi::~DialogScurtaturi() {
    obiecte::desprinde_copiii(this);
}

Taste DialogScurtaturi::taste() const {
    Taste r;
    for (const auto& [cod, camp] : campuri)
        r.seteaza(cod, text_tasta(camp->keySequence()));
    return r;
}

void DialogScurtaturi::_verifica() {
    const Conflicte c = conflicte(taste());
    QSet<QString> rosii;
    for (const auto& [tasta, lor] : c)
        for (const QString& cod : lor)
            rosii.insert(cod);
    for (const auto& [cod, camp] : campuri) {
        const QString stil = rosii.contains(cod) ? ROSU : QString();
        // Set only on a real change, as this runs for all rows at each key change and a new style
        // sheet makes the widget restyle itself.
        if (camp->styleSheet() != stil) camp->setStyleSheet(stil);
    }
    if (c.empty()) {
        eroare->clear();
    } else {
        // The message names the first conflict alone; fields in the others are still red, and the
        // next one shows once this is solved.
        const auto& [tasta, lor] = *c.begin();
        QStringList nume;
        for (const QString& cod : lor)
            nume << s.lista.gaseste(cod)->nume;
        eroare->setText(limbi::tr(
            "{tasta} is used by: {lista}.",
            {{QStringLiteral("tasta"), QKeySequence(tasta).toString(QKeySequence::NativeText)},
             {QStringLiteral("lista"), nume.join(QStringLiteral(", "))}}));
    }
    // This is what keeps shared keys out of the store, as _ok does not check again.
    butoane->button(QDialogButtonBox::Ok)->setEnabled(c.empty());
}

// Matches part of the name or of the key as displayed, ignoring case; blank text shows all rows.
// Hidden rows still take part in the conflict check and in saving. It runs when the search text
// changes, so a newly pressed key does not hide or show its row.
void DialogScurtaturi::_filtreaza(const QString& text) {
    const QString cautat = text.trimmed().toLower();
    for (int r = 0; r < coduri.size(); ++r) {
        const QString tasta =
            campuri.valoare(coduri[r])->keySequence().toString(QKeySequence::NativeText).toLower();
        const QString nume = tab->item(r, 0)->text().toLower();
        tab->setRowHidden(r,
                          !cautat.isEmpty() && !nume.contains(cautat) && !tasta.contains(cautat));
    }
}

void DialogScurtaturi::_sterge_aleasa() {
    const int r = tab->currentRow();
    // The current row is -1 when none is chosen. Clearing a field that had a key announces the
    // change, which runs the conflict check.
    if (r >= 0 && r < tab->rowCount()) campuri.valoare(coduri[r])->clear();
}

// Changes the fields alone, so Cancel still drops it. Conflicts may appear midway: if two commands
// had swapped F5 and F6, both hold F5 after the first is reset, and the check run by the second
// reset clears the red.
void DialogScurtaturi::_implicite() {
    for (const QString& cod : coduri)
        campuri.valoare(cod)->setKeySequence(QKeySequence(s.lista.gaseste(cod)->tasta));
}

void DialogScurtaturi::_ok() {
    s.salveaza(taste());
    accept();
}

} // namespace scurtaturi
