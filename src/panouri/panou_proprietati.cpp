// The properties panel's frame: the wiring, the structural key and the page
// build that throws the old page away safely.

#include "editor/editor.h"
#include "limbi/limbi.h"
#include "model/model.h"
#include "panouri/panouri.h"
#include "plansa/plansa.h"

#include <QApplication>
#include <QLabel>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>

namespace panouri {

namespace {

std::optional<QString> text_regula(const model::Forma& f, const char* cheie) {
    if (!f.regula || !f.regula->is_object()) return std::nullopt;
    const auto it = f.regula->find(cheie);
    if (it == f.regula->end()) return std::nullopt;
    return model::ca_text(*it);
}

} // namespace

PanouProprietati::PanouProprietati(editor::Editor& editor, plansa::Plansa& p)
    : ed(&editor), plansa(&p) {
    setWidgetResizable(true);
    setMinimumWidth(330);
    setFrameShape(QFrame::NoFrame);
    connect(ed, &editor::Editor::selectie_schimbata, this, &PanouProprietati::construieste);
    connect(ed, &editor::Editor::schimbat, this, &PanouProprietati::_dupa_recalcul);
    connect(plansa, &plansa::Plansa::noduri_schimbate, this, &PanouProprietati::_randuri_alese);
    connect(qApp, &QApplication::focusChanged, this,
            [this](QWidget*, QWidget* acum) { _focus_stabil = acum; });
    _din_tabel = false;
    construieste();
}

PanouProprietati::~PanouProprietati() {
    // Taking the page down moves the focus, and the fields above are gone
    // by then: nothing may write into them.
    disconnect(qApp, nullptr, this, nullptr);
}

PanouProprietati::Cheie PanouProprietati::_cheie() const {
    Cheie k;
    const QList<model::FormaPtr> sel = ed->forme_selectate();
    if (sel.size() > 1) {
        k.multe = _multe(sel);
        for (const model::Layer& l : ed->doc->layere)
            k.layere.append(l.nume);
        return k;
    }
    k.nume.reserve(sel.size());
    k.forme.reserve(sel.size());
    for (const model::FormaPtr& f : sel) {
        k.nume.append(f->nume);
        ElementCheie e;
        e.tip = f->tip;
        e.gen = f->gen;
        e.fel = text_regula(*f, "fel");
        e.ref = text_regula(*f, "ref");
        e.puncte = f->puncte.size();
        e.layer = f->layer;
        e.inchisa = f->inchisa;
        for (const auto& [latura, c] : f->cote)
            e.cote.append({latura, c.ref, c.muchie.value_or(QString())});
        std::sort(e.cote.begin(), e.cote.end());
        e.fixe = f->fixe;
        e.elipsa = model::e_elipsa(*f);
        k.forme.append(std::move(e));
    }
    for (const model::Layer& l : ed->doc->layere)
        k.layere.append(l.nume);
    return k;
}

void PanouProprietati::_dupa_recalcul() {
    if (_cheie() != _structura)
        construieste();
    else
        reimprospateaza();
}

QLabel* PanouProprietati::_info(const QString& text) const {
    auto* l = new QLabel(text);
    l->setWordWrap(true);
    l->setStyleSheet(QStringLiteral("color: #555;"));
    return l;
}

CampFormula* PanouProprietati::camp(const QString& fel, const QString& cheie) const {
    for (const auto& [k, c] : _campuri)
        if (k.first == fel && k.second == cheie) return c;
    return nullptr;
}

CampFormula* PanouProprietati::_camp_nou(const QString& fel, const QString& cheie,
                                         CampFormula::Aplica aplica) {
    auto* c = new CampFormula(std::move(aplica));
    _campuri.append({{fel, cheie}, c});
    return c;
}

namespace {

// The widgets of a page that a click or Tab can give the keys, in the order
// they were made: a page rebuilt for the same shapes makes the same ones.
QList<QWidget*> cu_focus(QWidget* pagina) {
    QList<QWidget*> r;
    for (QWidget* w : pagina->findChildren<QWidget*>())
        if (w->focusPolicy() & Qt::ClickFocus && !w->focusProxy()) r.append(w);
    return r;
}

} // namespace

void PanouProprietati::construieste() {
    // A field left by a click into another commits, and the commit may
    // rebuild the page: Qt has made the clicked field the focus already (its
    // move is not done), and the field's counterpart on the new page takes
    // the keys it was meant to have. A field that had the keys before keeps
    // them only as far as the window's rule for rebuilt pages says.
    qsizetype loc_focus = -1;
    QByteArray fel_focus;
    QWidget* focus = QApplication::focusWidget();
    // One commit may rebuild the page more than once.
    const bool in_mutare = focus != _focus_stabil || (focus && focus == _focus_dat);
    if (QWidget* vechi = widget(); vechi && in_mutare && vechi->isAncestorOf(focus)) {
        loc_focus = cu_focus(vechi).indexOf(focus);
        fel_focus = focus->metaObject()->className();
    }
    _structura = _cheie();
    _campuri.clear();
    _cote_ui.clear();
    _eroare = nullptr;
    _tab_puncte = nullptr;
    _lungime = nullptr;

    auto* pagina = new QWidget;
    auto* lay = new QVBoxLayout(pagina);
    const QList<model::FormaPtr> sel = ed->forme_selectate();
    if (sel.isEmpty()) {
        QLabel* l = _info(limbi::tr("Nothing selected"));
        l->setToolTip(limbi::tr("Click a shape to see its properties."));
        lay->addWidget(l);
    } else if (sel.size() == 1) {
        _o_forma(lay, sel.first());
    } else {
        _mai_multe(lay, sel, *_structura->multe);
    }
    lay->addStretch(1);

    // The rebuild may run inside a signal of a widget of the old page: that
    // page must outlive the signal, and its focused field must not finish
    // an edit while it is taken down.
    if (QWidget* vechi = widget()) {
        vechi->blockSignals(true);
        for (QWidget* w : vechi->findChildren<QWidget*>())
            w->blockSignals(true);
        takeWidget();
        vechi->deleteLater();
    }
    setWidget(pagina);
    verticalScrollBar()->setValue(0);
    reimprospateaza();
    if (loc_focus >= 0) {
        const QList<QWidget*> noi = cu_focus(pagina);
        if (loc_focus < noi.size() && fel_focus == noi[loc_focus]->metaObject()->className()) {
            QWidget* w = noi[loc_focus];
            w->setFocus(Qt::MouseFocusReason);
            _focus_dat = w;
            // Once laid out, where the user clicked; the move is done then.
            QTimer::singleShot(0, this, [this, w = QPointer<QWidget>(w)] {
                _focus_dat = nullptr;
                if (w) ensureWidgetVisible(w);
            });
        }
    }
}

} // namespace panouri
