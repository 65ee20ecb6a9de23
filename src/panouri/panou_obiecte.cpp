#include "panouri/panouri.h"

#include "editor/editor.h"
#include "limbi/limbi.h"
#include "model/model.h"
#include "plansa/plansa.h"

#include <QBrush>
#include <QItemSelection>
#include <QListView>
#include <QVBoxLayout>
#include <algorithm>

namespace panouri {

void _ModelObiecte::pune(RanduriObiecte r) {
    beginResetModel();
    randuri = std::move(r);
    endResetModel();
}

void _ModelObiecte::pune_erori(QHash<QString, QString> e) {
    if (e == erori) return;
    erori = std::move(e);
    if (!randuri.isEmpty())
        Q_EMIT dataChanged(index(0), index(static_cast<int>(randuri.size()) - 1),
                           {Qt::ForegroundRole, Qt::ToolTipRole});
}

int _ModelObiecte::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(randuri.size());
}

QVariant _ModelObiecte::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= randuri.size()) return {};
    const RandObiect& r = randuri[index.row()];
    if (role == Qt::DisplayRole) {
        const model::TipForma* t = model::TIPURI().gaseste(r.tip);
        const QString eticheta = t ? t->eticheta.toLower() : r.tip;
        return QStringLiteral("%1   (%2, %3)").arg(r.nume, eticheta, r.layer);
    }
    if (role == Qt::UserRole) return r.nume;
    // A shape in error may have nothing to draw: here it can be found.
    if (role == Qt::ForegroundRole || role == Qt::ToolTipRole) {
        const auto it = erori.constFind(r.nume);
        if (it == erori.cend()) return {};
        if (role == Qt::ForegroundRole) return QBrush(plansa::CULOARE_EROARE);
        return *it;
    }
    return {};
}

PanouObiecte::PanouObiecte(editor::Editor& editor, plansa::Plansa*) : ed(&editor) {
    auto* lay = new QVBoxLayout(this);
    lista = new QListView;
    model = new _ModelObiecte;
    model->setParent(this);
    lista->setModel(model);
    lista->setSelectionMode(QAbstractItemView::ExtendedSelection);
    lista->setUniformItemSizes(true);
    lista->setEditTriggers(QAbstractItemView::NoEditTriggers);
    lista->setToolTip(limbi::tr("Click = select one. Ctrl+click = add / remove one.\n"
                                "Shift+click = all from the selected one up to there."));
    lay->addWidget(lista);
    connect(lista->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            [this] { _alese(); });
    connect(ed, &editor::Editor::schimbat, this, &PanouObiecte::reimprospateaza);
    connect(ed, &editor::Editor::selectie_schimbata, this, &PanouObiecte::_arata_selectia);
}

namespace {

// Old ranges times new ranges above which a selection is replaced in two steps.
constexpr qsizetype PERECHI_MAX = 1 << 16;

// Equal texts; the rows keep the shapes' own texts, so that next time the
// shared data answers without reading the characters.
bool acelasi(QString& rand, const QString& forma) {
    if (rand.isSharedWith(forma)) return true;
    if (rand != forma) return false;
    rand = forma;
    return true;
}

} // namespace

void PanouObiecte::reimprospateaza() {
    // Compared in place first: a move or a field edit keeps every row, and
    // then nothing is built.
    const model::Forme& forme = ed->doc->forme;
    const qsizetype n = forme.size();
    bool la_fel = n == _nume.size();
    for (qsizetype i = 0; la_fel && i < n; ++i) {
        const model::Forma& f = *forme[n - 1 - i];
        RandObiect& r = _nume[i];
        la_fel = acelasi(r.nume, f.nume) && acelasi(r.layer, f.layer) && acelasi(r.tip, f.tip);
    }
    if (!la_fel) {
        RanduriObiecte randuri;
        randuri.reserve(n);
        for (qsizetype i = n - 1; i >= 0; --i)
            randuri.append({forme[i]->nume, forme[i]->layer, forme[i]->tip});
        _nume = randuri;
        _umplu = true;
        model->pune(std::move(randuri));
        _umplu = false;
        _aratata.reset();
    }
    QHash<QString, QString> erori;
    if (ed->calc)
        for (auto it = ed->calc->erori.cbegin(); it != ed->calc->erori.cend(); ++it)
            erori.insert(it.key(), it.value());
    model->pune_erori(std::move(erori));
    _arata_selectia();
}

std::vector<char> PanouObiecte::_randuri_alese() const {
    const QStringList& selectie = ed->selectie;
    const qsizetype n = _nume.size();
    std::vector<char> r(static_cast<size_t>(n), 0);
    // The rows are the drawing's shapes from the last: while they are, the
    // drawing's own index gives each chosen shape's row, and no set of a
    // whole import's names is made.
    const model::Forme& forme = ed->doc->forme;
    if (forme.size() == n) {
        const QHash<QString, qsizetype>& idx = forme.index_nume();
        bool prin_index = idx.size() == n;
        for (qsizetype k = 0; prin_index && k < selectie.size(); ++k) {
            const auto it = idx.constFind(selectie[k]);
            if (it == idx.cend()) continue;
            const qsizetype rand = n - 1 - *it;
            prin_index = _nume[rand].nume == selectie[k];
            r[static_cast<size_t>(rand)] = 1;
        }
        if (prin_index) return r;
        std::fill(r.begin(), r.end(), 0);
    }
    const QSet<QString> alese(selectie.cbegin(), selectie.cend());
    for (qsizetype i = 0; i < n; ++i)
        r[static_cast<size_t>(i)] = alese.contains(_nume[i].nume);
    return r;
}

void PanouObiecte::_arata_selectia() {
    if (_aratata && *_aratata == ed->selectie) return;
    _aratata = ed->selectie;
    const std::vector<char> alese = _randuri_alese();
    _umplu = true;
    QItemSelection sel;
    int primul = -1;
    int start = -1;
    const int n = static_cast<int>(_nume.size());
    for (int i = 0; i <= n; ++i) {
        const bool ales = i < n && alese[static_cast<size_t>(i)];
        if (ales && start < 0) {
            start = i;
            if (primul < 0) primul = i;
        } else if (!ales && start >= 0) {
            sel.select(model->index(start), model->index(i - 1));
            start = -1;
        }
    }
    QItemSelectionModel* sm = lista->selectionModel();
    // To announce a change Qt compares every old range with every new one:
    // between two scattered selections of thousands of runs (the shapes of
    // one layer among another's) emptying first is far cheaper.
    if (sm->selection().size() * sel.size() > PERECHI_MAX) {
        sm->clearSelection();
        sm->select(sel, QItemSelectionModel::Select);
    } else {
        sm->select(sel, QItemSelectionModel::ClearAndSelect);
    }
    _umplu = false;
    if (primul >= 0) lista->scrollTo(model->index(primul));
}

void PanouObiecte::_alese() {
    if (_umplu) return;
    QList<int> randuri;
    for (const QModelIndex& i : lista->selectionModel()->selectedRows())
        randuri.append(i.row());
    std::sort(randuri.begin(), randuri.end());
    QStringList nume;
    nume.reserve(randuri.size());
    for (int r : randuri)
        if (r < _nume.size()) nume.append(_nume[r].nume);
    const QModelIndex cur = lista->currentIndex();
    if (cur.isValid() && lista->selectionModel()->isSelected(cur) && cur.row() < _nume.size()) {
        const QString ultim = _nume[cur.row()].nume;
        nume.removeOne(ultim);
        nume.append(ultim);
    }
    ed->selecteaza(nume);
}

} // namespace panouri
