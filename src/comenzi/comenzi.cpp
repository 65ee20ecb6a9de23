/*
 * Lets the user find a command of a main window's menu bar by typed words and run it from a popup.
 * Opening the popup gathers the menu actions afresh, each change of the text filters and ranks
 * them into the list, and Enter or a click triggers one and moves it to the front of the recent
 * ones. Typed text and menu text go through the same simplification before they are compared.
 * Further helpers let a menu show a key that belongs to another action, and build the label and
 * dialog for what is not available yet.
 */
#include "comenzi/comenzi.h"

#include "baza/obiecte.h"
#include "baza/texte.h"
#include "limbi/limbi.h"

#include <QCoreApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QHash>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QSet>
#include <QStyleOptionMenuItem>
#include <QVBoxLayout>
#include <algorithm>

namespace comenzi {

// Latest first. The pointers turn null when their action is destroyed, so `curata_recente` runs
// before the positions are used as ranks.
QList<QPointer<QAction>> _recente;

namespace {

QString fara_amp(QString t) {
    return t.remove(u'&');
}

// White space as the query splits it: the separators and the control
// characters that separate text (tab, line and record breaks).
bool alb(char32_t c) {
    return QChar::isSpace(c) || (c >= 0x1c && c <= 0x1f);
}

// Walks code points, so a character outside the BMP stays whole. Runs of white space give no empty
// words: "  weld  all " gives "weld" and "all", and a blank text gives an empty list.
QStringList cuvinte_din(const QString& t) {
    QStringList r;
    QString cuvant;
    for (char32_t c : t.toUcs4()) {
        if (alb(c)) {
            if (!cuvant.isEmpty()) r << cuvant;
            cuvant.clear();
        } else {
            cuvant += QString::fromUcs4(&c, 1);
        }
    }
    if (!cuvant.isEmpty()) r << cuvant;
    return r;
}

// Depth first. `luate` spans the whole walk, so an action found in two menus is listed once, under
// the first path; `drum` holds only the menus from the top down to `m`.
void prin(QMenu* m, const QString& cale, std::vector<Comanda>& r, QSet<const QAction*>& luate,
          QList<const QMenu*>& drum) {
    drum << m;
    for (QAction* a : m->actions()) {
        if (a->isSeparator()) continue;
        if (QMenu* sub = a->menu()) {
            // A menu that holds itself further down would never end the walk.
            if (sub->objectName() == FARA_CAUTARE || drum.contains(sub)) continue;
            prin(sub, cale + QStringLiteral(" > ") + fara_amp(a->text()), r, luate, drum);
            continue;
        }
        if (luate.contains(a) || a->text().trimmed().isEmpty()) continue;
        luate.insert(a);
        r.push_back({a, cale});
    }
    // Taken off again on the way out, so only an ancestor blocks a menu: one shared by two
    // branches is walked in both.
    drum.removeLast();
}

void curata_recente() {
    _recente.removeIf([](const QPointer<QAction>& a) { return a.isNull(); });
}

// One row to be sorted: `cheie` decides first, then `rang`, then the name.
struct Potrivire {
    int cheie;
    int rang;
    QString nume;
    QAction* actiune;
    QString cale;
};

} // namespace

// Makes the comparison blind to case, accents and mnemonics: "&Rotație" becomes "rotatie".
QString _simplu(const QString& t) {
    // Plain ASCII decomposes to itself and has no marks: the common case.
    if (std::all_of(t.begin(), t.end(), [](QChar c) { return c.unicode() < 0x80; }))
        return fara_amp(t).toLower();
    // Splits an accented letter into its base and its marks, "ț" into "t" and a comma below, so
    // that the loop can drop the marks.
    const QString d = fara_amp(t).normalized(QString::NormalizationForm_KD);
    QString r;
    r.reserve(d.size());
    // Marks are judged per code point: one outside the BMP is a surrogate pair.
    for (qsizetype i = 0; i < d.size();) {
        char32_t c = d[i].unicode();
        qsizetype n = 1;
        if (QChar::isHighSurrogate(c) && i + 1 < d.size() && d[i + 1].isLowSurrogate()) {
            c = QChar::surrogateToUcs4(d[i], d[i + 1]);
            n = 2;
        }
        if (QChar::combiningClass(c) == 0) r.append(d.constData() + i, n);
        i += n;
    }
    return r.toLower();
}

// Entries that sit directly on the bar without a menu are left out. The set of taken actions is
// shared by all the top menus.
std::vector<Comanda> actiuni_din(QMenuBar* meniu_bar) {
    std::vector<Comanda> r;
    QSet<const QAction*> luate;
    QList<const QMenu*> drum;
    for (QAction* a : meniu_bar->actions())
        if (QMenu* m = a->menu()) prin(m, fara_amp(a->text()), r, luate, drum);
    return r;
}

QString _stil() {
    return QStringLiteral(
        "#cautare_comenzi { background:#ffffff; border:1px solid #c4ccd6; border-radius:10px; }\n"
        "QLineEdit { font-size:12pt; padding:8px 10px; border:none; border-bottom:1px solid "
        "#e3e7ec; }\n"
        "QListWidget { border:none; font-size:10pt; outline:0; }\n"
        "QListWidget::item { padding:6px 8px; border-radius:6px; }\n"
        "QListWidget::item:selected { background:#e3edfc; color:#123a78; }\n"
        "QLabel { color:#6b7480; font-size:8.5pt; padding:4px 10px; }\n");
}

CautareComenzi::~CautareComenzi() {
    obiecte::desprinde_copiii(this);
}

CautareComenzi::CautareComenzi(QMainWindow* fereastra_)
    : QDialog(fereastra_, Qt::Popup | Qt::FramelessWindowHint), fereastra(fereastra_) {
    setObjectName(QStringLiteral("cautare_comenzi"));
    setStyleSheet(_stil());
    auto* v = new QVBoxLayout(this);
    v->setContentsMargins(6, 6, 6, 6);
    v->setSpacing(2);

    e = new QLineEdit;
    e->setPlaceholderText(limbi::tr("Type a command: rotate, weld, export, align..."));
    connect(e, &QLineEdit::textChanged, this, &CautareComenzi::filtreaza);
    e->installEventFilter(this);
    v->addWidget(e);

    l = new QListWidget;
    l->setFrameShape(QFrame::NoFrame);
    l->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    l->setTextElideMode(Qt::ElideRight);
    connect(l, &QListWidget::itemActivated, this, &CautareComenzi::ruleaza);
    connect(l, &QListWidget::itemClicked, this, &CautareComenzi::ruleaza);
    v->addWidget(l);

    v->addWidget(new QLabel(limbi::tr("Enter = run   ↑↓ = choose   Esc = close")));
    resize(640, 440);
}

void CautareComenzi::deschide() {
    toate = actiuni_din(fereastra->menuBar());
    const QRect g = fereastra->geometry();
    move(g.center().x() - width() / 2, g.top() + 90);
    e->clear();
    // `clear` signals a change only if there was text, so the list is filled here explicitly for
    // an already empty field.
    filtreaza(QString());
    show();
    e->setFocus();
}

void CautareComenzi::filtreaza(const QString& text) {
    const QStringList cuvinte = cuvinte_din(_simplu(text));
    curata_recente();
    QHash<const QAction*, int> ranguri;
    for (int i = 0; i < _recente.size(); ++i)
        ranguri.insert(_recente[i].data(), i);

    std::vector<Potrivire> gasite;
    for (const Comanda& c : toate) {
        QAction* a = c.actiune.data();
        if (!a) continue;
        const QString nume = _simplu(a->text());
        // The words hold no white space, so the spaces between the parts keep a word from matching
        // across two of them.
        const QString tot = nume + u' ' + _simplu(c.cale) + u' ' + _simplu(a->statusTip());
        if (!std::all_of(cuvinte.begin(), cuvinte.end(),
                         [&](const QString& w) { return tot.contains(w); }))
            continue;
        // 0: the name starts with the first word; 1: every word is in the name; 2: some word is
        // only in the path or the status tip. For "weld al", "Weld all" scores 0 and "Align weld"
        // scores 1.
        int scor = 2;
        if (!cuvinte.isEmpty() && nume.startsWith(cuvinte.first()))
            scor = 0;
        else if (std::all_of(cuvinte.begin(), cuvinte.end(),
                             [&](const QString& w) { return nume.contains(w); }))
            scor = 1;
        // 0 is the last command run; 99 stands for one that is not among the recent.
        const int rang = ranguri.value(a, 99);
        // With nothing typed the key is the rank itself, so recent commands lead and the rest,
        // tied at 99, follow by name.
        gasite.push_back({cuvinte.isEmpty() ? rang : scor, rang, nume, a, c.cale});
    }
    std::stable_sort(gasite.begin(), gasite.end(), [](const Potrivire& x, const Potrivire& y) {
        if (x.cheie != y.cheie) return x.cheie < y.cheie;
        if (x.rang != y.rang) return x.rang < y.rang;
        return texte::mai_mic(x.nume, y.nume);
    });

    l->clear();
    // Cut only after sorting, so the rows dropped are the worst matches.
    const size_t n = std::min<size_t>(gasite.size(), MAX_RANDURI);
    int curent = -1;
    for (size_t i = 0; i < n; ++i) {
        const Potrivire& p = gasite[i];
        QString rand = fara_amp(p.actiune->text());
        if (const QKeySequence k = tasta_afisata(p.actiune); !k.isEmpty())
            rand += QStringLiteral("     ") + k.toString(QKeySequence::PortableText);
        if (!p.cale.isEmpty()) rand += QStringLiteral("     — ") + p.cale;
        auto* it = new QListWidgetItem(p.actiune->icon(), rand);
        it->setToolTip(p.actiune->statusTip());
        // A guarded pointer, since the action may be destroyed while its row is still shown;
        // `ruleaza` then reads null.
        it->setData(Qt::UserRole, QVariant::fromValue(QPointer<QAction>(p.actiune)));
        if (!p.actiune->isEnabled())
            it->setFlags(it->flags() & ~Qt::ItemIsEnabled);
        else if (curent < 0)
            curent = static_cast<int>(i);
        l->addItem(it);
    }
    // The first enabled row, so that Enter runs the best match that can run; -1 leaves no current
    // row and Enter does nothing.
    l->setCurrentRow(curent);
}

bool CautareComenzi::eventFilter(QObject* obj, QEvent* ev) {
    if (obj == e && ev->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(ev);
        switch (k->key()) {
        case Qt::Key_Down:
        case Qt::Key_Up:
        case Qt::Key_PageDown:
        case Qt::Key_PageUp: {
            QKeyEvent copie(QEvent::KeyPress, k->key(), k->modifiers(), k->text(),
                            k->isAutoRepeat(), k->count());
            // The list moves its selection on a copy of the key while the focus stays in the text
            // field, so typing can go on.
            QCoreApplication::sendEvent(l, &copie);
            return true;
        }
        case Qt::Key_Return:
        case Qt::Key_Enter:
            if (QListWidgetItem* it = l->currentItem()) ruleaza(it);
            // Swallowed even without a current row, so that Enter never reaches the dialog's own
            // handling.
            return true;
        default:
            break;
        }
    }
    return QDialog::eventFilter(obj, ev);
}

void CautareComenzi::ruleaza(QListWidgetItem* it) {
    // A click can be reported as both a click and an activation: the first
    // one hides the popup, the second finds it hidden.
    if (!it || !isVisible()) return;
    QPointer<QAction> a = it->data(Qt::UserRole).value<QPointer<QAction>>();
    if (a.isNull() || !a->isEnabled()) return;
    curata_recente();
    // Removed before it is put in front, so it stands there once: running C with A, B, C gives C,
    // A, B.
    _recente.removeAll(a);
    _recente.prepend(a);
    while (_recente.size() > MAX_RECENTE)
        _recente.removeLast();
    hide();
    // Comes last, with the popup already hidden: nothing of the popup is touched after the command
    // has run.
    a->trigger();
}

namespace {

const char* const TASTA_IN = "tasta_in";

} // namespace

// The action's own shortcut wins; else the one of the action linked by `tasta_in`, read at each
// call, so a changed key shows. Empty when there is neither.
QKeySequence tasta_afisata(const QAction* a) {
    if (!a->shortcut().isEmpty()) return a->shortcut();
    const auto* t = qobject_cast<const QAction*>(a->property(TASTA_IN).value<QObject*>());
    return t ? t->shortcut() : QKeySequence();
}

void tasta_in(QAction* a, QAction* tasta) {
    // Stored as a plain `QObject*`, the type `tasta_afisata` reads back. It owns nothing, so
    // `tasta` must outlive its use through `a`; null drops the link.
    a->setProperty(TASTA_IN, QVariant::fromValue<QObject*>(tasta));
}

void MeniuCuTaste::initStyleOption(QStyleOptionMenuItem* option, const QAction* action) const {
    QMenu::initStyleOption(option, action);
    // QMenu draws what follows a tab in the shortcut column; a text that already has one keeps it.
    // Only the drawn option changes, not the action's text.
    if (!action || option->text.contains(u'\t')) return;
    if (const QKeySequence k = tasta_afisata(action); !k.isEmpty())
        option->text += u'\t' + k.toString(QKeySequence::NativeText);
}

QString nedisponibil(const QString& nume) {
    return limbi::tr("{nume} is not available yet.", {{QStringLiteral("nume"), nume}});
}

// The label has no parent: it belongs to the caller until a layout or widget takes it.
QLabel* eticheta_nedisponibila(const QString& nume) {
    auto* l = new QLabel(nedisponibil(nume));
    l->setWordWrap(true);
    l->setStyleSheet(QStringLiteral("color:#888"));
    return l;
}

// Only fills `d`, which must not have a layout yet; showing it is left to the caller.
void dialog_nedisponibil(QDialog& d, const QString& nume) {
    d.setModal(true);
    auto* lay = new QVBoxLayout(&d);
    lay->addWidget(eticheta_nedisponibila(nume));
    auto* butoane = new QDialogButtonBox;
    butoane->addButton(limbi::tr("Close"), QDialogButtonBox::RejectRole);
    QObject::connect(butoane, &QDialogButtonBox::rejected, &d, &QDialog::reject);
    lay->addWidget(butoane);
}

} // namespace comenzi
