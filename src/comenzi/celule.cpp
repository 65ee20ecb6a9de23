#include "comenzi/celule.h"

#include "comenzi/caseta_numar.h"

#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QFocusEvent>
#include <QItemEditorFactory>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMetaProperty>
#include <QScrollBar>
#include <QShortcutEvent>
#include <QStatusBar>
#include <QTimer>
#include <algorithm>
#include <utility>

namespace comenzi {

namespace {

const char* const REFUZ = "refuz_celula";

// What the user typed into `editor`, which a reason may quote.
QString text_tastat(const QWidget* editor) {
    if (const auto* l = qobject_cast<const QLineEdit*>(editor)) return l->text();
    if (const auto* c = qobject_cast<const QAbstractSpinBox*>(editor)) return c->text();
    return {};
}

void selecteaza_tot(QWidget* editor) {
    if (auto* l = qobject_cast<QLineEdit*>(editor))
        l->selectAll();
    else if (auto* c = qobject_cast<QAbstractSpinBox*>(editor))
        c->selectAll();
}

// The line under the cell: red on a pale ground over what lies below it,
// in the view's window, so that a last row has its line under it too; the
// clicks go through it.
class LiniaCelulei : public QLabel {
public:
    explicit LiniaCelulei(QAbstractItemView* v) : QLabel(v->window()), vedere(v), sursa_(v) {
        setObjectName(QString::fromLatin1(REFUZ));
        setWordWrap(true);
        setAlignment(Qt::AlignLeft | Qt::AlignTop);
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setStyleSheet(QStringLiteral("QLabel { color: #c0392b; background: #fff4f2; "
                                     "border: 1px solid #e6b0aa; padding: 2px 4px; }"));
        const auto ascunde = [this] { hide(); };
        connect(v->verticalScrollBar(), &QScrollBar::valueChanged, this, ascunde);
        connect(v->horizontalScrollBar(), &QScrollBar::valueChanged, this, ascunde);
        connect(v, &QObject::destroyed, this, &QObject::deleteLater);
        v->installEventFilter(this);
    }
    bool eventFilter(QObject* o, QEvent* ev) override {
        // Gone with its view's page or dock.
        if (o == sursa_ && ev->type() == QEvent::Hide) hide();
        return QLabel::eventFilter(o, ev);
    }
    const QPointer<QAbstractItemView> vedere;

private:
    // Only compared: the view's events come also while it is taken down.
    const QObject* const sursa_;
};

LiniaCelulei* linia(const QAbstractItemView* v) {
    if (!v) return nullptr;
    for (QLabel* l : v->window()->findChildren<QLabel*>(QString::fromLatin1(REFUZ)))
        if (auto* x = dynamic_cast<LiniaCelulei*>(l); x && x->vedere == v) return x;
    return nullptr;
}

// Enter on a view is the view's own.
class EnterInVedere : public QObject {
public:
    explicit EnterInVedere(QAbstractItemView* v) : QObject(v), v_(v) {
        v->installEventFilter(this);
    }
    bool eventFilter(QObject* o, QEvent* ev) override {
        if (o != v_ || ev->type() != QEvent::KeyPress) return false;
        const auto* k = static_cast<const QKeyEvent*>(ev);
        if ((k->key() != Qt::Key_Return && k->key() != Qt::Key_Enter) ||
            (k->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier)
            return false;
        // An open editor has its own Enter; the view's starts editing.
        const QModelIndex i = v_->currentIndex();
        if (i.isValid() && (i.flags() & Qt::ItemIsEditable) &&
            v_->editTriggers() != QAbstractItemView::NoEditTriggers)
            v_->edit(i);
        else if (i.isValid())
            Q_EMIT v_->activated(i);
        return true;
    }

private:
    QAbstractItemView* const v_;
};

} // namespace

// While a cell is edited, a button of its window that would act (clicked,
// its mnemonic, an action's key) reads the edit first, and a refused edit
// stops that act; a click on a button that took the focus from a refused
// edit is stopped once. A click on anything else that takes no focus ends
// the edit, as one that takes the focus does.
class DelegatCelule::Paza : public QObject {
public:
    explicit Paza(DelegatCelule& d) : QObject(&d), d_(d) {}
    ~Paza() override { pune(false); }

    void pune(bool da) {
        if (da == pus_ || !qApp) return;
        pus_ = da;
        if (da)
            qApp->installEventFilter(this);
        else
            qApp->removeEventFilter(this);
    }

    // The click on a button that took the focus from a refused edit is on
    // its way.
    void opreste_clicul(QWidget* fereastra) {
        fereastra_ = fereastra;
        opreste_ = true;
        pune(true);
        // Nothing else comes before that click: what did not come was none.
        QTimer::singleShot(0, this, [this] {
            opreste_ = false;
            gata();
        });
    }

    // The editor is gone; the filter stays only for a click still to stop.
    void gata() {
        if (!d_.editor_ && !opreste_ && !eliberare_) pune(false);
    }

    // Why an edit that has ended was not taken: in the status line of a main
    // window, else in a tip by the cell, once the click that ended the edit
    // is over.
    void spune_dupa(const QModelIndex& celula, const QString& motiv, bool la_eliberare,
                    const QString& tastat) {
        QAbstractItemView* v = d_.vedere_;
        if (!v || motiv.isEmpty()) return;
        if (qobject_cast<QMainWindow*>(v->window())) {
            spune_in_stare(v, motiv);
            return;
        }
        const QRect r = v->visualRect(celula);
        spune_in_sfat(v->viewport(), r.isValid() ? r.bottomLeft() : QPoint(), motiv, la_eliberare,
                      tastat);
    }

    bool eventFilter(QObject* o, QEvent* ev) override {
        switch (ev->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick: {
            auto* w = qobject_cast<QWidget*>(o);
            if (!w || e_renunta(w)) break;
            if (opreste_ && w->window() == fereastra_) {
                opreste_ = false;
                eliberare_ = true;
                return true;
            }
            QWidget* ed = d_.editor_;
            if (!ed || !ed->hasFocus() || w == ed || ed->isAncestorOf(w) ||
                w->window() != ed->window())
                break;
            // A widget that takes no focus: a button would act on the old
            // value, and a refused edit stops it; anything else (a tab, the
            // canvas) ends the edit as a click that takes the focus does.
            if (!citeste_inainte(w)) {
                d_._termina(ed, QAbstractItemDelegate::NoHint, Sfarsit::LaEliberare);
                break;
            }
            if (!d_._termina(ed, QAbstractItemDelegate::NoHint)) {
                eliberare_ = true;
                return true;
            }
            break;
        }
        case QEvent::MouseButtonRelease:
            if (eliberare_) {
                eliberare_ = false;
                gata();
                return true;
            }
            break;
        case QEvent::Close: {
            // A window closed over an open edit (its close box, alt+F4)
            // takes the edit first, as its Close button does; a refused one
            // keeps the window open on it.
            QWidget* ed = d_.editor_;
            if (!ed || o != ed->window() || !d_._al_vederii(ed)) break;
            if (!d_._termina(ed, QAbstractItemDelegate::SubmitModelCache)) {
                ev->ignore();
                return true;
            }
            break;
        }
        case QEvent::Shortcut: {
            QWidget* ed = d_.editor_;
            if (!ed || !ed->hasFocus() || e_renunta(o)) break;
            const auto* s = static_cast<const QShortcutEvent*>(ev);
            if (s->key() == QKeySequence(Qt::Key_Escape)) break;
            if (!d_._termina(ed, QAbstractItemDelegate::NoHint)) return true;
            break;
        }
        default:
            break;
        }
        return false;
    }

private:
    DelegatCelule& d_;
    bool pus_ = false;
    bool opreste_ = false;
    bool eliberare_ = false;
    QPointer<QWidget> fereastra_;
};

DelegatCelule::DelegatCelule(QAbstractItemView* vedere, Aplica aplica)
    : QStyledItemDelegate(vedere), vedere_(vedere), aplica_(std::move(aplica)),
      paza_(new Paza(*this)) {}

DelegatCelule::~DelegatCelule() = default;

QWidget* DelegatCelule::createEditor(QWidget* parinte, const QStyleOptionViewItem& opt,
                                     const QModelIndex& index) const {
    QWidget* e = QStyledItemDelegate::createEditor(parinte, opt, index);
    if (!e) return e;
    // A new edit: the reason of an earlier one is no longer what the user reads.
    ascunde_refuz_celula(vedere_);
    editor_ = e;
    celula_ = index;
    paza_->pune(true);
    connect(e, &QObject::destroyed, paza_, [p = paza_] { p->gata(); });
    return e;
}

QVariant DelegatCelule::valoare(QWidget* editor, const QAbstractItemModel* model,
                                const QModelIndex& index) {
    QByteArray n = editor->metaObject()->userProperty().name();
    if (n.isEmpty())
        n = QItemEditorFactory::defaultFactory()->valuePropertyName(
            model->data(index, Qt::EditRole).userType());
    return n.isEmpty() ? QVariant() : editor->property(n.constData());
}

QString DelegatCelule::refuz_propriu(QWidget* editor) {
    if (auto* c = dynamic_cast<CasetaNumar*>(editor)) return c->refuzat();
    if (auto* c = dynamic_cast<CasetaIntreg*>(editor)) return c->refuzat();
    return {};
}

QString DelegatCelule::_incearca(QWidget* editor, QAbstractItemModel* m,
                                 const QModelIndex& i) const {
    if (QString r = refuz_propriu(editor); !r.isEmpty()) return r;
    if (auto* c = qobject_cast<QAbstractSpinBox*>(editor)) c->interpretText();
    if (!m || !i.isValid()) return {};
    if (!aplica_) {
        QStyledItemDelegate::setModelData(editor, m, i);
        return {};
    }
    return aplica_(i, valoare(editor, m, i));
}

bool DelegatCelule::_al_vederii(QWidget* editor) const {
    return vedere_ && celula_.isValid() && vedere_->indexWidget(celula_) == editor;
}

bool DelegatCelule::_termina(QWidget* editor, QAbstractItemDelegate::EndEditHint hint,
                             Sfarsit sfarsit) {
    const bool tine_refuzul = sfarsit == Sfarsit::Tine;
    const QPointer<DelegatCelule> eu(this);
    const QPointer<QWidget> ed(editor);
    const QPersistentModelIndex celula = celula_;
    const QString tastat = text_tastat(editor);
    const QString motiv = _incearca(editor, vedere_ ? vedere_->model() : nullptr, celula_);
    // Taking the value may rebuild what holds the view, the view with it.
    if (!eu || !ed) return motiv.isEmpty();
    marcheaza_refuz(ed, tine_refuzul ? motiv : QString());
    if (!motiv.isEmpty() && tine_refuzul) {
        spune_sub_celula(vedere_, celula, motiv, tastat);
        selecteaza_tot(ed);
        return false;
    }
    // Taken, or refused and left: the edit is over and its line with it; the
    // stored value stays, shown again as the editor goes, and the window's
    // status line tells why.
    ascunde_refuz_celula(vedere_);
    paza_->spune_dupa(celula, motiv, sfarsit == Sfarsit::LaEliberare, tastat);
    if (_al_vederii(ed)) Q_EMIT closeEditor(ed, motiv.isEmpty() ? hint : NoHint);
    return motiv.isEmpty();
}

void DelegatCelule::setModelData(QWidget* editor, QAbstractItemModel* model,
                                 const QModelIndex& index) const {
    // The view commits on its own only when its current cell moves under an
    // open editor; every way the user ends an edit goes through `_termina`.
    // That ends the edit: a refusal is told as when the user leaves the cell.
    const QPointer<const DelegatCelule> eu(this);
    const QPersistentModelIndex celula = index;
    const QString tastat = text_tastat(editor);
    const QString motiv = _incearca(editor, model, index);
    if (!eu) return;
    ascunde_refuz_celula(vedere_);
    paza_->spune_dupa(celula, motiv, false, tastat);
}

bool DelegatCelule::eventFilter(QObject* o, QEvent* ev) {
    auto* editor = qobject_cast<QWidget*>(o);
    if (!editor || editor != editor_) return QStyledItemDelegate::eventFilter(o, ev);
    if (ev->type() == QEvent::KeyPress) {
        const auto* k = static_cast<const QKeyEvent*>(ev);
        const Qt::KeyboardModifiers mod = k->modifiers() & ~Qt::KeypadModifier;
        switch (k->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
            // Taken here, before a dialog's default button sees it.
            _termina(editor, QAbstractItemDelegate::SubmitModelCache);
            return true;
        case Qt::Key_Tab:
            if (mod & (Qt::ControlModifier | Qt::AltModifier)) break;
            _termina(editor, QAbstractItemDelegate::EditNextItem);
            return true;
        case Qt::Key_Backtab:
            if (mod & (Qt::ControlModifier | Qt::AltModifier)) break;
            _termina(editor, QAbstractItemDelegate::EditPreviousItem);
            return true;
        case Qt::Key_Escape:
            marcheaza_refuz(editor, {});
            ascunde_refuz_celula(vedere_);
            break;
        default:
            break;
        }
        return QStyledItemDelegate::eventFilter(o, ev);
    }
    if (ev->type() == QEvent::FocusOut) {
        const auto reason = static_cast<const QFocusEvent*>(ev)->reason();
        // A menu of the editor's own, or the user gone to another window:
        // the edit goes on when they are back.
        if (reason == Qt::PopupFocusReason || reason == Qt::ActiveWindowFocusReason) return false;
        for (QWidget* w = QApplication::focusWidget(); w; w = w->parentWidget())
            if (w == editor) return false;
        // A click on a button of the window reads the edit before the button
        // acts, as one on a button that takes no focus does: refused, the
        // edit stays open on its reason and the click does not act.
        QWidget* dus = QApplication::focusWidget();
        if (reason == Qt::MouseFocusReason && dus && dus->window() == editor->window() &&
            citeste_inainte(dus)) {
            const QPointer<QWidget> ed(editor);
            const QPointer<DelegatCelule> eu(this);
            const QPointer<QWidget> fereastra = editor->window();
            if (!_termina(editor, QAbstractItemDelegate::NoHint) && eu && ed && fereastra) {
                ed->setFocus(Qt::OtherFocusReason);
                paza_->opreste_clicul(fereastra);
            }
            return false;
        }
        // Any other click ends the edit, refused or not, and does what it
        // points at.
        _termina(editor, QAbstractItemDelegate::NoHint,
                 reason == Qt::MouseFocusReason ? Sfarsit::LaEliberare : Sfarsit::Lasa);
        return false;
    }
    return QStyledItemDelegate::eventFilter(o, ev);
}

void spune_sub_celula(QAbstractItemView* vedere, const QModelIndex& celula, const QString& motiv,
                      const QString& valoare) {
    if (!vedere || motiv.isEmpty()) return;
    QWidget* fereastra = vedere->window();
    LiniaCelulei* l = linia(vedere);
    if (!l) l = new LiniaCelulei(vedere);
    l->setText(de_citit(motiv, valoare));
    spune_in_stare(vedere, motiv);
    // In the window's coordinates: the cell, and the view across.
    const QRect r = vedere->visualRect(celula);
    QRect c(vedere->viewport()->mapTo(fereastra, r.topLeft()), r.size());
    if (!r.isValid()) c = QRect(vedere->viewport()->mapTo(fereastra, QPoint(0, 0)), QSize(0, 0));
    const QRect loc(vedere->mapTo(fereastra, QPoint(0, 0)), vedere->size());
    const int w = std::min(loc.width(), std::max(c.width(), 240));
    // Measured with its frame and padding, which its style sheet gives it
    // only once polished.
    l->ensurePolished();
    const int h = l->heightForWidth(w) > 0 ? l->heightForWidth(w) : l->sizeHint().height();
    const int x = std::clamp(c.left(), loc.left(), std::max(loc.left(), loc.right() + 1 - w));
    // Under the cell, or over it where the window ends below.
    int y = c.bottom() + 1;
    if (y + h > fereastra->height() && c.top() - h >= 0) y = c.top() - h;
    l->setGeometry(x, y, w, h);
    l->show();
    l->raise();
}

void spune_in_stare(const QWidget* unde, const QString& motiv) {
    if (!unde || motiv.isEmpty()) return;
    if (auto* f = qobject_cast<QMainWindow*>(unde->window()))
        f->statusBar()->showMessage(motiv, 12000);
}

QLabel* refuz_celula(const QAbstractItemView* vedere) {
    LiniaCelulei* l = linia(vedere);
    return l && !l->isHidden() ? l : nullptr;
}

void ascunde_refuz_celula(QAbstractItemView* vedere) {
    if (QLabel* l = refuz_celula(vedere)) l->hide();
}

void enter_in_vedere(QAbstractItemView* vedere) {
    if (vedere) new EnterInVedere(vedere);
}

bool celula_refuzata(const QWidget* editor) {
    return editor && !editor->property(REFUZ).toString().isEmpty();
}

void marcheaza_refuz(QWidget* editor, const QString& motiv) {
    editor->setProperty(REFUZ, motiv.isEmpty() ? QVariant() : QVariant(motiv));
}

} // namespace comenzi
