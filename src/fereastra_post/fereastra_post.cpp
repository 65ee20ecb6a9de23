/*
 * Builds the editor window and runs its edit states: the list on the left, the tabs in the middle,
 * the sample on the right. Picking a row goes through _ales, which copies the listed definition
 * into `date`; edits touch only that copy and set `murdar`. The banner, the buttons and the title
 * are worked out from `sursa`, `date` and `murdar`. Moving to another record or closing with
 * unsaved edits first passes _poate_pleca, whose Save may rebuild the list, so records are
 * compared by pointer and found again by name.
 */
#include "fereastra_post/fereastra_post.h"

#include "baza/obiecte.h"
#include "comenzi/dialoguri.h"
#include "fereastra_post/fereastra_post_intern.h"
#include "icoane/icoane.h"
#include "limbi/limbi.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSplitter>
#include <QTabWidget>
#include <QVBoxLayout>

namespace fereastra_post {

using comenzi::dialoguri;
using comenzi::pazit;
using model::Json;

using intern::buton;

namespace {

// The widget starts without a parent; adding it to the splitter gives it an owner. The layout
// comes back through `lay` so the caller can fill it.
QWidget* panou(QVBoxLayout*& lay) {
    auto* w = new QWidget;
    lay = new QVBoxLayout(w);
    lay->setContentsMargins(0, 0, 0, 0);
    return w;
}

} // namespace

// This body runs while the members still exist. The base class deletes any remaining children
// later, when a signal from one of them could reach a handler that uses destroyed members.
DialogPost::~DialogPost() {
    obiecte::desprinde_copiii(this);
}

// The controls of both tabs must exist before _umple runs on the last line, because loading a
// record or finding none touches nearly all of them.
DialogPost::DialogPost(QWidget* parinte, const QString& alege) : QDialog(parinte) {
    setWindowTitle(limbi::tr("Postprocessors"));
    resize(1180, 720);

    auto* lay = new QVBoxLayout(this);
    auto* sp = new QSplitter(Qt::Horizontal);
    lay->addWidget(sp, 1);

    QVBoxLayout* st = nullptr;
    sp->addWidget(panou(st));
    lista = new QListWidget;
    lista->setMinimumWidth(210);
    connect(lista, &QListWidget::currentRowChanged, this,
            [this](int k) { comenzi::pazeste([&] { _ales(k); }); });
    st->addWidget(lista, 1);
    auto* rand = new QHBoxLayout;
    b_nou =
        buton(limbi::tr("New"), limbi::tr("A new postprocessor, starting from the generic one."));
    b_copie =
        buton(limbi::tr("Copy"), limbi::tr("A copy of the selected postprocessor, to change it."));
    b_sterge =
        buton(limbi::tr("Delete"),
              limbi::tr("Deletes your postprocessor (the ones that come with the program stay)."));
    connect(b_nou, &QPushButton::clicked, this, pazit([this] { _nou(); }));
    connect(b_copie, &QPushButton::clicked, this, pazit([this] { _copie(); }));
    connect(b_sterge, &QPushButton::clicked, this, pazit([this] { _sterge(); }));
    rand->addWidget(b_nou);
    rand->addWidget(b_copie);
    rand->addWidget(b_sterge);
    st->addLayout(rand);
    b_importa = new QPushButton(icoane::icoana(QStringLiteral("importa")),
                                limbi::tr("Import postprocessor (.pp)..."));
    b_importa->setToolTip(limbi::tr(
        "Makes a postprocessor from .pp files of another CAM program. Several files of the "
        "same machine (e.g. spindle and drilling unit) become one postprocessor with a block "
        "for each."));
    connect(b_importa, &QPushButton::clicked, this, pazit([this] { _importa_pp(); }));
    st->addWidget(b_importa);

    QVBoxLayout* mij = nullptr;
    sp->addWidget(panou(mij));
    banda = new QWidget;
    banda->setObjectName(QStringLiteral("banda"));
    banda->setAttribute(Qt::WA_StyledBackground);
    // The name selector keeps the background on the banner itself, away from the label and button
    // inside it.
    banda->setStyleSheet(QStringLiteral("#banda{background:#eef3fb; border-radius:4px}"));
    auto* lb = new QHBoxLayout(banda);
    lb->setContentsMargins(10, 6, 10, 6);
    t_banda = new QLabel;
    t_banda->setWordWrap(true);
    lb->addWidget(t_banda, 1);
    b_banda = new QPushButton;
    // One connection serves both banner texts: _actiune_banda decides at click time whether to
    // copy or to restore.
    connect(b_banda, &QPushButton::clicked, this, pazit([this] { _actiune_banda(); }));
    lb->addWidget(b_banda);
    mij->addWidget(banda);
    taburi = new QTabWidget;
    taburi->addTab(_tab_general(), limbi::tr("General"));
    taburi->addTab(_tab_blocuri(), limbi::tr("Tool change blocks"));
    mij->addWidget(taburi, 1);

    QVBoxLayout* dr = nullptr;
    sp->addWidget(panou(dr));
    auto* sus = new QHBoxLayout;
    sus->addWidget(
        new QLabel(QStringLiteral("<b>") + limbi::tr("Sample program") + QStringLiteral("</b>")));
    fisier_proba = new QComboBox;
    connect(fisier_proba, &QComboBox::currentIndexChanged, this,
            [this](int k) { comenzi::pazeste([&] { _arata_proba(k); }); });
    sus->addWidget(fisier_proba, 1);
    dr->addLayout(sus);
    proba = _zona();
    proba->setReadOnly(true);
    dr->addWidget(proba, 1);
    eroare = new QLabel;
    eroare->setWordWrap(true);
    eroare->setStyleSheet(QStringLiteral("color:") + ROSU);
    dr->addWidget(eroare);
    auto* nota =
        new QLabel(limbi::tr("Two tools, a line and an arc: this is what the machine gets. "
                             "Check the first part with the tool in the air."));
    nota->setWordWrap(true);
    nota->setStyleSheet(QStringLiteral("color:") + GRI);
    dr->addWidget(nota);

    sp->setSizes({220, 560, 400});

    auto* bb = new QDialogButtonBox;
    b_salveaza = bb->addButton(limbi::tr("Save"), QDialogButtonBox::ApplyRole);
    b_inchide = bb->addButton(limbi::tr("Close"), QDialogButtonBox::RejectRole);
    connect(b_salveaza, &QPushButton::clicked, this, pazit([this] { _salveaza(); }));
    // Goes through the overridden reject(), like Esc and the window's close button, so unsaved
    // edits are asked about on each of these ways out.
    connect(b_inchide, &QPushButton::clicked, this, pazit([this] { reject(); }));
    lay->addWidget(bb);

    _umple(alege);
}

// Each refill makes new record objects, so a `sursa` from an earlier fill stays alive but equals
// no entry of the new `_lista`. Unsaved edits would raise the prompt in _ales, so a caller that
// means to drop them clears `murdar` first.
void DialogPost::_umple(const QString& alege) {
    _lista.clear();
    for (post::Postprocesor& p : post::disponibile())
        _lista.push_back(std::make_shared<post::Postprocesor>(std::move(p)));
    {
        // Clearing the widget would otherwise report a row change to _ales in the middle of the
        // rebuild.
        const QSignalBlocker b(lista);
        lista->clear();
        for (const auto& p : _lista) {
            auto* it = new QListWidgetItem(p->nume);
            if (post::e_din_kit(*p)) {
                it->setForeground(QColor(Qt::darkGray));
                it->setToolTip(limbi::tr("Comes with the program"));
            } else {
                intern::ingroasa(it);
                it->setToolTip(limbi::tr("Yours"));
            }
            lista->addItem(it);
        }
    }
    if (_lista.empty()) {
        _fara_post();
        return;
    }
    const int k = intern::rand_nume(_lista, alege);
    lista->setCurrentRow(k);
    // Loads the record even if setting the row emitted no change.
    _ales(k);
}

// Nothing to show: only New (from the template) and Import can start one.
void DialogPost::_fara_post() {
    sursa.reset();
    date.reset();
    murdar = false;
    banda->setVisible(false);
    // Disables the pages, not the tab widget, so the user can still switch between tabs.
    for (int i = 0; i < taburi->count(); ++i)
        taburi->widget(i)->setEnabled(false);
    b_salveaza->setEnabled(false);
    b_sterge->setEnabled(false);
    b_bloc_sterge->setEnabled(false);
    _fisiere.clear();
    {
        const QSignalBlocker b(fisier_proba);
        fisier_proba->clear();
    }
    fisier_proba->setVisible(false);
    proba->clear();
    // Must be emptied together with `proba`, since it records the text shown there.
    _aratat.clear();
    eroare->clear();
    _titlu();
}

void DialogPost::_ales(int k) {
    if (k < 0 || k >= static_cast<int>(_lista.size())) return;
    // A counted copy, not a reference: Save in the prompt below clears `_lista`, and the record
    // must outlive that.
    std::shared_ptr<post::Postprocesor> p = _lista[static_cast<size_t>(k)];
    // Loading the record already being edited asks nothing and overwrites the working copy.
    if (p != sursa && murdar) {
        const QString dorit = p->nume;
        if (!_poate_pleca()) {
            // The user stayed, so the selection returns to the edited record. Without the blocker,
            // setting the row would enter this function again and repeat the question. An unsaved
            // definition has no row, so r stays -1 and nothing is selected.
            const QSignalBlocker b(lista);
            int r = -1;
            for (size_t i = 0; i < _lista.size(); ++i)
                if (_lista[i] == sursa) r = static_cast<int>(i);
            lista->setCurrentRow(r);
            return;
        }
        // A Save in the prompt refilled the list: the wanted post is now a
        // new record of the same name.
        if (std::find(_lista.begin(), _lista.end(), p) == _lista.end()) {
            p.reset();
            for (size_t i = 0; i < _lista.size() && !p; ++i)
                if (_lista[i]->nume == dorit) {
                    p = _lista[i];
                    const QSignalBlocker b(lista);
                    lista->setCurrentRow(static_cast<int>(i));
                }
            if (!p) return;
        }
    }
    sursa = p;
    // A copy, so the listed record keeps its values and discarding edits needs no undo.
    date = Json(*p->date);
    murdar = false;
    _in_campuri();
}

// True means the caller may replace or drop the working copy. A failed save counts as staying, as
// does Cancel. Discard leaves `murdar` set; _ales clears it when it loads the next record.
bool DialogPost::_poate_pleca() {
    if (!murdar) return true;
    const QString n = date ? intern::text(*date, "nume") : QString();
    const auto r = dialoguri().intrebare(
        this, limbi::tr("Postprocessors"), limbi::tr("Save the changes to {p}?", {{"p", n}}),
        QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel, QMessageBox::Save);
    if (r == QMessageBox::Save) return _salveaza();
    return r == QMessageBox::Discard;
}

// False without a `sursa`, so a new, unsaved definition is editable.
bool DialogPost::_de_kit() const {
    return sursa && post::e_din_kit(*sursa);
}

void DialogPost::_stare() {
    const bool kit = _de_kit();
    for (int i = 0; i < taburi->count(); ++i)
        taburi->widget(i)->setEnabled(!kit);
    // The user's own record under the name of a built-in one; only this case offers the way back
    // to the factory definition.
    const bool versiune = sursa && !kit && post::din_kit(sursa->nume).has_value();
    if (kit) {
        t_banda->setText(limbi::tr("This postprocessor comes with the program and does not change. "
                                   "Make a copy to adapt it to your machine."));
        b_banda->setText(limbi::tr("Copy to change it"));
    } else if (versiune) {
        t_banda->setText(limbi::tr(
            "Your version of a postprocessor that comes with the program (it replaces it)."));
        b_banda->setText(limbi::tr("Factory settings"));
    }
    banda->setVisible(kit || versiune);
    // An unsaved definition has no `sursa` and so nothing to delete.
    b_sterge->setEnabled(sursa && !post::e_din_kit(*sursa));
    b_salveaza->setEnabled(!kit);
    const Json* bl = _posturi();
    // Keeps the last block from being deleted, the same limit _bloc_sterge checks. For a built-in
    // record the button stays disabled anyway, because its page is.
    b_bloc_sterge->setEnabled(bl && bl->size() > 1);
    _titlu();
}

// A changed definition named Mill gives "Postprocessors — Mill *"; with no name only the first
// part and the star remain.
void DialogPost::_titlu() {
    QString t = limbi::tr("Postprocessors");
    const QString n = date ? intern::text(*date, "nume") : QString();
    if (!n.isEmpty()) t += QStringLiteral(" — ") + n;
    if (murdar) t += QStringLiteral(" *");
    if (t != windowTitle()) setWindowTitle(t);
}

void DialogPost::_actiune_banda() {
    if (_de_kit()) {
        _copie();
        return;
    }
    if (!sursa) return;
    // Copied because _umple below replaces `sursa`, and the name is still needed to select the
    // row.
    const QString n = sursa->nume;
    const auto r = dialoguri().intrebare(
        this, limbi::tr("Factory settings"),
        limbi::tr(
            "Go back to the postprocessor that comes with the program? Your changes to {p} are "
            "lost.",
            {{"p", n}}),
        QMessageBox::Yes | QMessageBox::No, QMessageBox::No);
    if (r != QMessageBox::Yes) return;
    // Mend: a file that cannot be deleted is said in a box; nothing changes.
    try {
        post::sterge_propriu(*sursa);
    } catch (const model::EroareFisier& e) {
        dialoguri().avertisment(
            this, limbi::tr("Factory settings"),
            limbi::tr("The file could not be written: {e}", {{"e", e.mesaj()}}));
        return;
    }
    // Must come before _umple, or _ales would offer to save the edits the user has just agreed to
    // lose.
    murdar = false;
    _umple(n);
}

// Call it after `date` has been changed: the sample is remade here, and the flag is set first
// because the title reads it.
void DialogPost::_murdar() {
    murdar = true;
    _titlu();
    _reface_proba();
}

void DialogPost::reject() {
    if (_poate_pleca()) QDialog::reject();
}

// The pointer leads into `date` itself, so writes through it edit the working copy. It goes stale
// when `date` is replaced. Null means there is no list of blocks, which callers must check.
Json* DialogPost::_posturi() {
    if (!date || !date->is_object()) return nullptr;
    const auto it = date->find("posturi");
    return it != date->end() && it->is_array() ? &*it : nullptr;
}

const Json* DialogPost::_posturi() const {
    // The cast is sound because the other overload only looks the list up and changes nothing.
    return const_cast<DialogPost*>(this)->_posturi();
}

} // namespace fereastra_post
