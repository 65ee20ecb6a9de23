// Keyboard focus: the canvas keeps the keys after every command. Qt moves
// the focus by itself when the focused widget is hidden or disabled (a
// panel page rebuilt, the start screen closed, a button greyed), and picks
// the first field of the window when it is activated without a focused
// widget; each of those lands on the canvas instead, so Delete or a tool key
// never edits a field the user did not choose.

#include "app/app.h"

#include "comenzi/bara_panouri.h"
#include "comenzi/celule.h"
#include "panou_cam/panou_cam.h"
#include "panouri/panouri.h"
#include "plansa/plansa.h"

#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QAction>
#include <QApplication>
#include <QDockWidget>
#include <QDoubleSpinBox>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListView>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QTableWidget>
#include <QTimer>
#include <QWindow>

namespace app {

void Fereastra::_pazeste_focusul() {
    qApp->installEventFilter(this);
    connect(qApp, &QApplication::focusChanged, this,
            [this](QWidget*, QWidget* acum) { _focus_stabil = acum; });
    _sterge_din_liste();
    // A page button, like a tool button, hands the keys to the canvas: the
    // field that had them may be on the page just hidden.
    for (const auto& [cheie, buton] : panouri->butoane)
        connect(buton, &QAbstractButton::clicked, this, [this] {
            if (plansa->isVisible()) plansa->setFocus(Qt::OtherFocusReason);
        });
    // No window active just after one of ours closed is that closing, not
    // the user going to another program.
    connect(qApp, &QGuiApplication::focusWindowChanged, this, [this](QWindow* w) {
        if (w || !_fereastra_inchisa.isValid() || _fereastra_inchisa.elapsed() > 1000) return;
        QTimer::singleShot(0, this, [this] { _reia_tastele(); });
    });
    // A focused widget deleted outright leaves no focus at all: the keys
    // would reach no shortcut of the canvas.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* acum) {
        if (acum || QApplication::activeWindow() != this) return;
        QTimer::singleShot(0, this, [this] {
            if (!QApplication::focusWidget() && QApplication::activeWindow() == this &&
                !QApplication::activePopupWidget() && plansa->isVisible())
                plansa->setFocus(Qt::OtherFocusReason);
        });
    });
}

bool Fereastra::eventFilter(QObject* obj, QEvent* ev) {
    if (_tasta_la_meniu(obj, ev)) return true;
    if (obj == this && ev->type() == QEvent::WindowActivate) {
        // Qt puts the focus back where it was, or on the first field of the
        // window when that widget is gone.
        const QWidget* w = focusWidget();
        if ((!w || !w->isVisible()) && plansa->isVisible()) plansa->setFocus(Qt::OtherFocusReason);
        return false;
    }
    if (ev->type() == QEvent::Hide && obj->isWidgetType() && obj != this) {
        auto* w = static_cast<QWidget*>(obj);
        if (w->isWindow()) _dupa_fereastra_inchisa(w);
        return false;
    }
    if (ev->type() == QEvent::KeyPress && obj->isWidgetType()) {
        // The first delivery, to the focused widget, before it goes up.
        if (obj == QApplication::focusWidget()) {
            _tasta_la = static_cast<QWidget*>(obj);
            _tasta_ev = ev;
        }
        if (_tasta_spre_plansa(static_cast<QWidget*>(obj), *static_cast<QKeyEvent*>(ev)))
            return true;
        const int k = static_cast<QKeyEvent*>(ev)->key();
        if (k == Qt::Key_Return || k == Qt::Key_Enter || k == Qt::Key_Escape)
            _tasta_de_iesire(static_cast<QWidget*>(obj), k == Qt::Key_Escape);
        if (k == Qt::Key_Escape)
            if (auto* m = qobject_cast<QMenu*>(obj)) _meniu_inchis(m);
        return false;
    }
    if (ev->type() != QEvent::FocusIn || !obj->isWidgetType()) return false;
    auto* w = static_cast<QWidget*>(obj);
    if (w->window() != this) return false;
    const Qt::FocusReason motiv = static_cast<QFocusEvent*>(ev)->reason();
    const QWidget* inainte = _focus_ultim;
    const bool de_la_sine = (motiv == Qt::TabFocusReason || motiv == Qt::BacktabFocusReason) &&
                            inainte && inainte != w &&
                            (!inainte->isVisible() || !inainte->isEnabled());
    if (de_la_sine && w != plansa && plansa->isVisible() && plansa->isEnabled()) {
        _focus_ultim = plansa;
        plansa->setFocus(Qt::OtherFocusReason);
        return true;
    }
    _focus_ultim = w;
    return false;
}

namespace {

// A widget that takes typed text in its present state (an editable field, a
// spin box, an editable combo, a key recorder) answers Qt's question before
// shortcuts for a letter; a read-only field, a button or a list does not.
// Such a widget keeps every key, also those it has no use for.
bool ia_text(QWidget* w) {
    QKeyEvent intrebare(QEvent::ShortcutOverride, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
    intrebare.ignore();
    QCoreApplication::sendEvent(w, &intrebare);
    return intrebare.isAccepted();
}

} // namespace

bool Fereastra::_tasta_spre_plansa(QWidget* w, const QKeyEvent& e) {
    // Qt hands a key up from the focused widget only while no widget on the
    // way took it: a list searching its items, a cell that started editing
    // with the letter. Only the key that reached the window unused, from a
    // focus that stayed where it was, is the canvas's.
    if (!w->isWindow() ||
        (w != this && !(qobject_cast<QDockWidget*>(w) && w->parentWidget() == this)))
        return false;
    QWidget* focus = QApplication::focusWidget();
    if (!focus || focus != _tasta_la || &e != _tasta_ev) return false;
    if (focus == plansa || plansa->isAncestorOf(focus) || !plansa->isVisible() ||
        !plansa->isEnabled())
        return false;
    if (QApplication::activeModalWidget() || QApplication::activePopupWidget()) return false;
    if (e.key() == Qt::Key_unknown || e.isAutoRepeat() || ia_text(focus)) return false;
    const QKeySequence tasta(
        QKeyCombination(e.modifiers() & ~Qt::KeypadModifier, static_cast<Qt::Key>(e.key())));
    QAction* gasita = nullptr;
    for (const auto* tabel : {&_unelte, &_taste_unelte})
        for (const auto& [cheie, act] : *tabel)
            if (act->isEnabled() && act->shortcut() == tasta) gasita = act;
    if (!gasita) return false;
    plansa->setFocus(Qt::OtherFocusReason);
    gasita->trigger();
    return true;
}

bool Fereastra::_tasta_la_meniu(QObject* obj, QEvent* ev) {
    if (ev->type() != QEvent::ShortcutOverride) return false;
    QWidget* popup = QApplication::activePopupWidget();
    auto* w = qobject_cast<QWidget*>(obj);
    if (!popup || !w || (w != popup && !popup->isAncestorOf(w))) return false;
    // Qt matches a shortcut of the canvas by the focus it left behind the
    // menu: the letters would choose a tool and Delete delete the shape
    // under a menu that stays open on the state before.
    ev->accept();
    return true;
}

void Fereastra::_sterge_din_liste() {
    QAction* sterge = a.valoare(QStringLiteral("sterge"));
    if (!sterge) return;
    // The action's context is the widget and its children: a cell being
    // edited keeps Delete for its text, as a field does. The Objects list
    // shows the drawing's chosen shapes; the Layers table and the CAM list
    // have rows of their own, which their own Delete takes, by the same key.
    if (auto* o = findChild<panouri::PanouObiecte*>()) o->lista->addAction(sterge);
    const auto al_listei = [this, sterge](QWidget* w, std::function<void()> fa) {
        auto* act = new QAction(w);
        act->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        act->setShortcuts(sterge->shortcuts());
        connect(sterge, &QAction::changed, act,
                [act, sterge] { act->setShortcuts(sterge->shortcuts()); });
        connect(act, &QAction::triggered, this, std::move(fa));
        w->addAction(act);
    };
    if (auto* l = findChild<panouri::PanouLayere*>()) al_listei(l->tab, [l] { l->_sterge(); });
    if (auto* c = findChild<panou_cam::DocherCAM*>()) al_listei(c->lista, [c] { c->_sterge(); });
}

void Fereastra::_dupa_fereastra_inchisa(QWidget* fereastra) {
    const Qt::WindowType fel = fereastra->windowType();
    if (fel == Qt::Popup || fel == Qt::ToolTip || fel == Qt::SplashScreen) return;
    // When a dialog over a dialog closes, the window system may activate
    // nothing, at once or a moment later: the keys would reach no window.
    _fereastra_inchisa.start();
    QTimer::singleShot(0, this, [this] { _reia_tastele(); });
}

void Fereastra::_reia_tastele() {
    if (QApplication::activeWindow() || QApplication::activeModalWidget() || !isVisible() ||
        isMinimized())
        return;
    activateWindow();
    const QWidget* w = focusWidget();
    if ((!w || !w->isVisible()) && plansa->isVisible()) plansa->setFocus(Qt::OtherFocusReason);
}

void Fereastra::_tasta_de_iesire(QWidget* camp, bool esc) {
    auto* linie = qobject_cast<QLineEdit*>(camp);
    if (!linie && !qobject_cast<QAbstractSpinBox*>(camp)) return;
    // The canvas's own fields over the drawing, and dialogs, keep their keys.
    if (camp->window() != this || camp == plansa || plansa->isAncestorOf(camp)) return;
    // Back to what the field showed before the user typed, so that leaving
    // it commits nothing. A number box shows its value again; one that
    // follows the typing has taken each key already.
    if (esc && linie) {
        while (linie->isUndoAvailable())
            linie->undo();
        linie->setModified(false);
    } else if (esc) {
        if (auto* d = qobject_cast<QDoubleSpinBox*>(camp))
            d->setValue(d->value());
        else if (auto* n = qobject_cast<QSpinBox*>(camp))
            n->setValue(n->value());
    }
    QPointer<QWidget> c = camp;
    // A table's cell editor is gone once the key is done; the table is left.
    QPointer<QAbstractItemView> tabel;
    for (QWidget* p = camp->parentWidget(); p && !tabel; p = p->parentWidget())
        tabel = qobject_cast<QAbstractItemView*>(p);
    // After the field's own handling of the key: a refusal box of the commit,
    // or a next field the page opened on purpose, keeps the focus.
    QTimer::singleShot(0, this, [this, c, tabel, esc] {
        if (QApplication::activeWindow() != this || QApplication::activeModalWidget() ||
            QApplication::activePopupWidget() || !plansa->isVisible())
            return;
        QWidget* acum = QApplication::focusWidget();
        // A cell that refused what was typed keeps it open for mending.
        if (acum && acum == c && comenzi::celula_refuzata(c)) return;
        const bool ramas = acum && (acum == c || (tabel && acum == tabel));
        if (acum && !ramas) return;
        if (esc && qobject_cast<QLineEdit*>(c.data())) {
            // Leaving after Esc commits nothing.
            const QSignalBlocker fara(c);
            plansa->setFocus(Qt::OtherFocusReason);
        } else {
            plansa->setFocus(Qt::OtherFocusReason);
        }
    });
}

void Fereastra::_meniu_inchis(QMenu* meniu) {
    // Only a menu of the bar itself: Esc in a submenu goes back to its parent.
    QMenuBar* bara = menuBar();
    if (!bara->actions().contains(meniu->menuAction())) return;
    // Qt keeps the bar in keyboard mode after Esc, holding the focus, and
    // the next key would only look for a menu's letter.
    QTimer::singleShot(0, this, [this, bara] {
        if (QApplication::focusWidget() != bara || QApplication::activePopupWidget()) return;
        // The bar's own way out, which gives the keys back to where they were.
        QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QApplication::sendEvent(bara, &esc);
        if (QApplication::focusWidget() == bara && plansa->isVisible())
            plansa->setFocus(Qt::OtherFocusReason);
    });
}

} // namespace app
