/*
 * Runs the tool library dialog over working copies of a profile's tools, held in `scule` and
 * shared by pointer with the form and the side view. _umple rebuilds the tree from that list and
 * ends in _ales, which makes the selected tool `curenta`, the record that form edits go to.
 * Adding, copying and deleting change the list first, set `murdar` and call _umple again. _ok
 * settles clashing tool numbers and then writes the list to the profile, while reject compares it
 * with the state at opening to name what would be lost.
 */
#include "fereastra_scule/fereastra_scule.h"

#include "baza/obiecte.h"
#include "comenzi/dialoguri.h"
#include "icoane/icoane.h"
#include "limbi/limbi.h"
#include "model/model.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QSplitter>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <set>

namespace fereastra_scule {

namespace {

// The icon name is the type key behind a fixed prefix, the same one the form's type box uses, so
// tree and form show the same picture.
QIcon icoana_tip(const QString& tip) {
    return icoane::icoana(QStringLiteral("scula_") + tip);
}

// By code point: QString compares UTF-16 units, which order differently above U+FFFF.
bool inainte(const QString& a, const QString& b) {
    // For example U+1F600 starts with the surrogate D83D in UTF-16 and would sort before U+FF5E;
    // compared as code points it comes after it.
    return a.toUcs4() < b.toUcs4();
}

} // namespace

DialogScule::~DialogScule() {
    // Called in the destructor's body, so it runs while the members and the QDialog base, which
    // owns the child widgets, still exist.
    obiecte::desprinde_copiii(this);
}

DialogScule::DialogScule(QWidget* parinte, profiluri::Profil* profil_)
    : QDialog(parinte), profil(profil_) {
    // Without a caller's record the dialog keeps one of its own in _activ and points `profil` at
    // it, so the pointer is not null from here on and stays valid as long as the dialog lives.
    if (!profil) profil = &_activ.emplace(profiluri::activ());
    setWindowTitle(limbi::tr("Tool Library") + QStringLiteral(" — ") + profil->nume);
    resize(1040, 680);
    // The snapshot _pierdute compares with. The loop below makes a separate copy of each tool, so
    // form edits do not reach it.
    _la_deschidere = scule::biblioteca(profil);
    for (const scule::Scula& s : _la_deschidere)
        scule.push_back(std::make_shared<scule::Scula>(s));
    // Also a copy: _ok puts it into the profile, and until then _pierdute can tell the two lists
    // apart.
    materiale = profil->materiale;

    auto* v = new QVBoxLayout(this);
    auto* sus = new QHBoxLayout;
    cauta = new QLineEdit;
    cauta->setPlaceholderText(limbi::tr("Search tools..."));
    cauta->setClearButtonEnabled(true);
    sus->addWidget(cauta, 1);
    sus->addSpacing(24);
    sus->addWidget(new QLabel(limbi::tr("Speeds and feeds for")));
    c_mat = new QComboBox;
    c_mat->setMinimumWidth(170);
    c_mat->setToolTip(limbi::tr("The material the values below are for. The material chosen in the "
                                "CAM panel picks them when cutting."));
    sus->addWidget(c_mat);
    auto* b_materiale =
        new QPushButton(icoane::icoana(QStringLiteral("tabel")), limbi::tr("Materials..."));
    sus->addWidget(b_materiale);
    v->addLayout(sus);

    auto* split = new QSplitter;
    auto* stanga = new QWidget;
    auto* vs = new QVBoxLayout(stanga);
    vs->setContentsMargins(0, 0, 0, 0);
    arbore = new QTreeWidget;
    arbore->setHeaderHidden(true);
    arbore->setIconSize(QSize(22, 22));
    arbore->setMinimumWidth(270);
    arbore->setSelectionMode(QAbstractItemView::SingleSelection);
    vs->addWidget(arbore, 1);
    auto* rand = new QHBoxLayout;
    auto* b_nou = new QPushButton(limbi::tr("New"));
    b_nou->setToolTip(limbi::tr("A new tool in the selected group."));
    auto* b_copie = new QPushButton(limbi::tr("Copy"));
    b_copie->setToolTip(limbi::tr("A copy of the selected tool."));
    auto* b_sterge = new QPushButton(limbi::tr("Delete"));
    b_sterge->setToolTip(limbi::tr("Deletes the selected tool."));
    rand->addWidget(b_nou);
    rand->addWidget(b_copie);
    rand->addWidget(b_sterge);
    vs->addLayout(rand);
    auto* b_import = new QPushButton(icoane::icoana(QStringLiteral("importa")),
                                     limbi::tr("Import library (.vtdb)..."));
    b_import->setToolTip(
        limbi::tr("Adds the tools of a tool library file (.vtdb) made in another CAM "
                  "program, with their speeds and feeds per material."));
    vs->addWidget(b_import);
    split->addWidget(stanga);

    auto* dreapta = new QWidget;
    auto* vd = new QVBoxLayout(dreapta);
    vd->setContentsMargins(12, 0, 0, 0);
    gol = new QLabel(limbi::tr("Choose a tool on the left, or make a new one."));
    gol->setAlignment(Qt::AlignCenter);
    gol->setStyleSheet(QStringLiteral("color:#777; font-size:14px"));
    vd->addWidget(gol);
    detalii = new QWidget;
    vd->addWidget(detalii, 1);
    // Creates the form widgets that members such as `nume`, `grup` and `numar` point to. It has to
    // run before _umple, which fills them through _ales and _grupuri_in_combo.
    _detalii(new QVBoxLayout(detalii));
    split->addWidget(dreapta);
    split->setStretchFactor(1, 1);
    split->setSizes({320, 720});
    v->addWidget(split, 1);

    auto* bb = new QDialogButtonBox(QDialogButtonBox::Save | QDialogButtonBox::Cancel);
    bb->button(QDialogButtonBox::Save)->setText(limbi::tr("Save"));
    bb->button(QDialogButtonBox::Cancel)->setText(limbi::tr("Cancel"));
    v->addWidget(bb);

    // Turns a member function into a slot that runs through comenzi::pazeste. The pointer `f` is
    // captured by value because the slot outlives this constructor, and the slot takes no
    // argument, so the button's checked state is dropped.
    const auto paz = [this](auto f) {
        return [this, f] { comenzi::pazeste([&] { (this->*f)(); }); };
    };
    connect(cauta, &QLineEdit::textChanged, this, [this](const QString& t) { _filtreaza(t); });
    connect(c_mat, &QComboBox::currentIndexChanged, this, [this](int i) { _material_ales(i); });
    connect(b_materiale, &QPushButton::clicked, this, paz(&DialogScule::_materiale));
    connect(arbore, &QTreeWidget::currentItemChanged, this,
            [this](QTreeWidgetItem* a, QTreeWidgetItem* b) { _ales(a, b); });
    connect(b_nou, &QPushButton::clicked, this, paz(&DialogScule::_nou));
    connect(b_copie, &QPushButton::clicked, this, paz(&DialogScule::_copie));
    connect(b_sterge, &QPushButton::clicked, this, paz(&DialogScule::_sterge));
    connect(b_import, &QPushButton::clicked, this, paz(&DialogScule::_importa));
    connect(bb, &QDialogButtonBox::accepted, this, paz(&DialogScule::_ok));
    // Bound to the override below, which asks about unsaved edits. QDialog sends Escape and the
    // window's close button through the same virtual call.
    connect(bb, &QDialogButtonBox::rejected, this, &DialogScule::reject);

    _umple_materiale();
    // Comes last because it selects a tool and loads it into the form, which needs the widgets
    // built above.
    _umple();
}

QString DialogScule::_text(const scule::Scula& s) {
    // The name is filled in last, so a percent sign inside it is not taken for a placeholder.
    QString t = QStringLiteral("T%1  %2").arg(s.numar).arg(s.nume);
    // A tool without data gets the short label. Otherwise the keys of `date` follow in sorted
    // order: number 3, name Cutter and keys Oak and MDF give "T3  Cutter  ·  MDF, Oak".
    if (!s.date.is_object() || s.date.empty()) return t;
    QStringList m;
    for (const auto& [k, val] : s.date.items())
        m << QString::fromStdString(k);
    std::stable_sort(m.begin(), m.end(), inainte);
    return t + QStringLiteral("  \u00b7  ") + m.join(QStringLiteral(", "));
}

// Rebuilds the whole tree, so item pointers held from before the call are dead afterwards. The
// selection goes to `alege`, else to the present tool, else to the first tool of the first group.
void DialogScule::_umple(SculaPtr alege) {
    if (!alege) alege = curenta;
    // Clearing the tree would otherwise report a changed current item and send _ales through a
    // half-built tree.
    arbore->blockSignals(true);
    arbore->clear();
    QFont gros = arbore->font();
    gros.setBold(true);
    // A vector rather than a map, so the groups keep the order in which their first tools stand in
    // `scule`.
    std::vector<std::pair<QString, QTreeWidgetItem*>> grupuri;
    QTreeWidgetItem* ales = nullptr;
    for (const SculaPtr& s : scule) {
        const QString g = s->grup_afisat();
        auto it = std::find_if(grupuri.begin(), grupuri.end(),
                               [&](const auto& p) { return p.first == g; });
        QTreeWidgetItem* rg;
        if (it == grupuri.end()) {
            rg = new QTreeWidgetItem(QStringList{g});
            // A group wears the icon of the first tool found in it.
            rg->setIcon(0, icoana_tip(s->tip));
            rg->setFont(0, gros);
            // Enabled but not selectable. A header also carries no id, which is how _scula tells
            // it from a tool.
            rg->setFlags(Qt::ItemIsEnabled);
            arbore->addTopLevelItem(rg);
            grupuri.emplace_back(g, rg);
        } else {
            rg = it->second;
        }
        auto* r = new QTreeWidgetItem(QStringList{_text(*s)});
        r->setIcon(0, icoana_tip(s->tip));
        // The row holds the id, not the pointer; _scula turns it back into the record.
        r->setData(0, Qt::UserRole, s->id);
        r->setToolTip(0, s->descriere());
        rg->addChild(r);
        // Compared by pointer, so it must be the very record from `scule`, not an equal copy.
        if (s == alege) ales = r;
    }
    arbore->expandAll();
    arbore->blockSignals(false);
    // Reached when nothing was asked for or the wanted tool is not in the list. With an empty
    // library `ales` stays null and _ales hides the form.
    if (!ales && !grupuri.empty()) {
        ales = grupuri.front().second;
        if (ales->childCount() > 0) ales = ales->child(0);
    }
    {
        const QSignalBlocker b(arbore);
        arbore->setCurrentItem(ales);
    }
    // Called by hand because the signal was blocked. The order counts: _grupuri_in_combo preserves
    // the group text that _ales has just set, and the filter must run again because the new rows
    // all start visible.
    _ales(ales);
    _grupuri_in_combo();
    _filtreaza(cauta->text());
}

void DialogScule::_grupuri_in_combo() {
    const QSignalBlocker b(grup);
    // Clearing the box also empties its edit line, so the text is kept here and put back after the
    // refill.
    const QString text = grup->currentText();
    grup->clear();
    // Distinct group names in the order of the tools. A tool with an empty group adds no entry.
    QStringList vazute;
    for (const SculaPtr& s : scule)
        if (!s->grup.isEmpty() && !vazute.contains(s->grup)) vazute << s->grup;
    grup->addItems(vazute);
    grup->setEditText(text);
}

void DialogScule::_filtreaza(const QString& text) {
    // Trimmed and lowercased, so a search of blanks counts as empty and shows everything.
    const QString t = text.trimmed().toLower();
    for (int i = 0; i < arbore->topLevelItemCount(); ++i) {
        QTreeWidgetItem* g = arbore->topLevelItem(i);
        const QString tg = g->text(0).toLower();
        bool vreunul = false;
        for (int j = 0; j < g->childCount(); ++j) {
            QTreeWidgetItem* r = g->child(j);
            // A row matches by its label, its group's name or its tooltip. Since the label lists
            // the keys of `date`, "mdf" finds a tool with an MDF entry, and a match on the group
            // name shows all the tools in it.
            const bool vede = t.isEmpty() || r->text(0).toLower().contains(t) || tg.contains(t) ||
                              r->toolTip(0).toLower().contains(t);
            r->setHidden(!vede);
            vreunul = vreunul || vede;
        }
        g->setHidden(!vreunul);
    }
}

SculaPtr DialogScule::_scula(QTreeWidgetItem* it) const {
    if (!it) return {};
    const QVariant d = it->data(0, Qt::UserRole);
    // Group headers end here. Null is also the answer for no item and for an id that is no longer
    // in `scule`, so callers must check the result.
    if (!d.isValid()) return {};
    const QString id = d.toString();
    for (const SculaPtr& s : scule)
        if (s->id == id) return s;
    return {};
}

QTreeWidgetItem* DialogScule::_item_curent() const {
    return arbore->currentItem();
}

void DialogScule::_actualizeaza_item() {
    QTreeWidgetItem* it = _item_curent();
    // Rewrites the row in place, without a rebuild. It relies on the tree's current row being that
    // of `curenta`, which _umple and _ales keep in step.
    if (!it || !curenta) return;
    it->setText(0, _text(*curenta));
    it->setIcon(0, icoana_tip(curenta->tip));
    it->setToolTip(0, curenta->descriere());
}

void DialogScule::_nou() {
    const QString g = curenta ? curenta->grup : QString();
    int n = 0;
    for (const SculaPtr& s : scule)
        n = std::max(n, s->numar);
    auto s = std::make_shared<scule::Scula>();
    s->nume = limbi::tr("New tool");
    // One above the highest number in use, not the first gap: tools 1, 3 and 7 give 8.
    s->numar = scule.empty() ? 1 : n + 1;
    s->grup = g;
    scule.push_back(s);
    murdar = true;
    // Must precede the focus calls, since it loads the new tool into the form. The selected name
    // is then replaced by the first key typed.
    _umple(s);
    nume->setFocus();
    nume->selectAll();
}

void DialogScule::_copie() {
    if (!curenta) return;
    model::Json d = curenta->in_dict();
    // With the id left in, two rows would carry the same one and _scula would return the first
    // tool for both.
    d.erase("id");
    auto s = std::make_shared<scule::Scula>(scule::Scula::din_dict(d));
    s->nume = limbi::tr("{nume} (copy)", {{QStringLiteral("nume"), curenta->nume}});
    const auto i = std::find(scule.begin(), scule.end(), curenta);
    // The copy goes right after its original, or to the end if the original is not in the list.
    scule.insert(i == scule.end() ? i : i + 1, s);
    murdar = true;
    _umple(s);
}

void DialogScule::_sterge() {
    if (!curenta) return;
    const auto i = std::find(scule.begin(), scule.end(), curenta);
    if (i == scule.end()) return;
    const auto poz = i - scule.begin();
    scule.erase(i);
    murdar = true;
    // Dropped so that _umple cannot fall back on the deleted tool.
    curenta.reset();
    SculaPtr alege;
    // Selects the tool that moved into the gap, or the new last one. Of four tools, deleting index
    // 1 selects the new index 1; deleting index 3 selects min(3, 2) = 2.
    if (!scule.empty()) alege = scule[std::min<size_t>(poz, scule.size() - 1)];
    _umple(alege);
}

// Returns true once no two different cutters share a number. Tools that scule::acelasi_taietor
// accepts as the same cutter may keep a common one.
bool DialogScule::_numere_unice() {
    for (size_t j = 1; j < scule.size(); ++j) {
        const SculaPtr& b = scule[j];
        // Looks only at the tools before `b`, so in a clash the earlier tool keeps its number and
        // the later one is asked to move.
        const auto a = std::find_if(
            scule.begin(), scule.begin() + static_cast<std::ptrdiff_t>(j), [&](const SculaPtr& s) {
                return s->numar == b->numar && !scule::acelasi_taietor(*s, *b);
            });
        if (a == scule.begin() + static_cast<std::ptrdiff_t>(j)) continue;
        // The first free number after the shared one, as the machine's
        // changer counts up; from T1 again past the box's last number.
        std::set<int> luate;
        for (const SculaPtr& s : scule)
            luate.insert(s->numar);
        // With tools at 4, 4 and 5 the count starts at 5, finds it taken and offers 6. A clash at
        // 999 gives 1000, above the box's maximum, and starts again at 1.
        int n = b->numar + 1;
        while (luate.contains(n))
            ++n;
        if (n > numar->maximum()) {
            n = 1;
            while (luate.contains(n))
                ++n;
        }
        const auto r = comenzi::dialoguri().intrebare(
            this, limbi::tr("Tool Library"),
            limbi::tr("T{t} is given to two different tools: \u201c{a}\u201d and "
                      "\u201c{b}\u201d. A machine holds one tool per number: the program would cut "
                      "with the wrong one.\n\nGive \u201c{b}\u201d the next free number, T{n}?",
                      {{QStringLiteral("t"), b->numar},
                       {QStringLiteral("a"), (*a)->nume},
                       {QStringLiteral("b"), b->nume},
                       {QStringLiteral("n"), n}}),
            QMessageBox::Yes | QMessageBox::No, QMessageBox::Yes);
        // Any answer but Yes stops the save. Numbers accepted in earlier rounds stay changed in
        // the working copies.
        if (r != QMessageBox::Yes) {
            // The tool to renumber is shown, its number ready to type.
            _umple(b);
            numar->setFocus();
            numar->selectAll();
            return false;
        }
        b->numar = n;
        murdar = true;
        // Reloads the form as well as the tree: a number box still showing the old value would be
        // written back by the next _din_forma.
        _umple(b);
    }
    return true;
}

void DialogScule::_ok() {
    // Two cutters under one number: the machine would take the first for both.
    if (!_numere_unice()) return;
    // The record gets its lists back when the file cannot be written: the
    // profiles dialog saves the whole record on its next edit, and tools the
    // user then cancelled would reach the disk.
    const QStringList materiale_vechi = profil->materiale;
    const std::vector<model::Json> scule_vechi = profil->scule;
    std::vector<scule::Scula> lista;
    lista.reserve(scule.size());
    for (const SculaPtr& s : scule)
        lista.push_back(*s);
    // Put into the record before the record is handed to the save.
    profil->materiale = materiale;
    try {
        scule::salveaza_biblioteca(lista, profil);
    } catch (const model::EroareFisier& e) {
        profil->materiale = materiale_vechi;
        profil->scule = scule_vechi;
        comenzi::dialoguri().avertisment(
            this, limbi::tr("Tool Library"),
            limbi::tr("The library could not be saved: {e}", {{QStringLiteral("e"), e.mesaj()}}));
        // The window stays open with the working copies and `murdar` untouched, so the user can
        // try again or cancel.
        return;
    }
    murdar = false;
    accept();
}

// Describes the difference between the working lists and the state at opening, one line per kind
// of change. Tools are matched by id, so a renamed one counts as changed, and one both added and
// deleted in this session is not mentioned.
QStringList DialogScule::_pierdute() const {
    const auto rand = [](const scule::Scula& s) {
        return QStringLiteral("T%1 %2").arg(s.numar).arg(s.nume);
    };
    // Ten names say enough; the rest are counted.
    const auto lista = [](const QStringList& l) {
        // Twelve tools give ten names followed by the count of the other 2.
        if (l.size() <= 10) return l.join(QStringLiteral(", "));
        return l.mid(0, 10).join(QStringLiteral(", ")) + u' ' +
               limbi::tr("... and {n} more.", {{QStringLiteral("n"), l.size() - 10}});
    };
    QStringList adaugate, schimbate, sterse;
    for (const SculaPtr& s : scule) {
        const auto it = std::find_if(_la_deschidere.begin(), _la_deschidere.end(),
                                     [&](const scule::Scula& v) { return v.id == s->id; });
        if (it == _la_deschidere.end())
            adaugate << rand(*s);
        else if (!(*it == *s))
            schimbate << rand(*s);
    }
    // Needs its own pass, because a deleted tool is found only in the snapshot.
    for (const scule::Scula& v : _la_deschidere)
        if (std::none_of(scule.begin(), scule.end(),
                         [&](const SculaPtr& s) { return s->id == v.id; }))
            sterse << rand(v);
    QStringList r;
    // One tool is named in the singular, as every counted message is.
    const auto v = [&](const QStringList& l) {
        return limbi::Valori{{QStringLiteral("lista"), lista(l)}};
    };
    if (!adaugate.isEmpty())
        r << (adaugate.size() == 1 ? limbi::tr("Tool added: {lista}", v(adaugate))
                                   : limbi::tr("Tools added: {lista}", v(adaugate)));
    if (!sterse.isEmpty())
        r << (sterse.size() == 1 ? limbi::tr("Tool deleted: {lista}", v(sterse))
                                 : limbi::tr("Tools deleted: {lista}", v(sterse)));
    if (!schimbate.isEmpty())
        r << (schimbate.size() == 1 ? limbi::tr("Tool changed: {lista}", v(schimbate))
                                    : limbi::tr("Tools changed: {lista}", v(schimbate)));
    if (materiale != profil->materiale) r << limbi::tr("The list of materials");
    return r;
}

void DialogScule::reject() {
    // Edits that were all refused, or put back by hand, lose nothing: no question.
    const QStringList pierdute = murdar ? _pierdute() : QStringList();
    if (!pierdute.isEmpty()) {
        // What goes is named: an import and an earlier delete are lost together.
        const QString text = limbi::tr("Close without saving the changes?") +
                             QStringLiteral("\n\n") + limbi::tr("These are lost:") +
                             QStringLiteral("\n\u2022 ") +
                             pierdute.join(QStringLiteral("\n\u2022 "));
        if (comenzi::dialoguri().intrebare(this, limbi::tr("Tool Library"), text,
                                           QMessageBox::Yes | QMessageBox::No,
                                           QMessageBox::NoButton) != QMessageBox::Yes)
            return;
    }
    // The base version does the closing. The profile needs no undoing, as the edits were made on
    // copies.
    QDialog::reject();
}

void DialogScule::keyPressEvent(QKeyEvent* e) {
    // Return finishes the field being typed in; it must not save and close
    // the window through the default button.
    if ((e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) &&
        !qobject_cast<QPushButton*>(focusWidget())) {
        // The field has already handled Return and reported its edit before the key arrives here.
        // With a button in focus the key goes on to QDialog, so Return can still press it.
        e->accept();
        return;
    }
    QDialog::keyPressEvent(e);
}

} // namespace fereastra_scule
