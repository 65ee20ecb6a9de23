#pragma once

// A user walking the whole window: every window that opens while the walk
// goes on is taken when it shows, every number box in it is typed into as a
// user does it, and the tabs, choices, check boxes and list rows that show
// other boxes are tried in turn; buttons that open a window ("...") open it,
// and it is walked the same way. Whatever is found wrong is collected.

#include "comenzi/caseta_numar.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QPointer>
#include <QPushButton>
#include <QSet>
#include <QStatusBar>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QToolTip>
#include <QTreeWidget>
#include <functional>
#include <optional>
#include <vector>

namespace plimbare {

inline bool a_noastra(const QAbstractSpinBox* c) {
    return dynamic_cast<const comenzi::CasetaNumar*>(c) ||
           dynamic_cast<const comenzi::CasetaIntreg*>(c);
}

// A box as the user knows it: its window, the label of its row, its tip.
inline QString nume_caseta(const QAbstractSpinBox* c) {
    QString r = c->window()->windowTitle();
    if (auto* f = c->parentWidget())
        for (const QLabel* l : f->findChildren<QLabel*>(Qt::FindDirectChildrenOnly))
            if (l->buddy() == c) r += QStringLiteral(" / ") + l->text();
    r += QStringLiteral(" [") + QString::fromLatin1(c->metaObject()->className()) +
         QStringLiteral(" ") + c->text() + QStringLiteral("]");
    if (!c->toolTip().isEmpty()) r += QStringLiteral(" ") + c->toolTip().left(60);
    return r;
}

class Plimbare : public QObject {
public:
    std::vector<QString> greseli;
    // The windows walked and the boxes typed into, to see the walk went far.
    QStringList ferestre;
    int casete = 0;
    // Pressed in each window that holds a box before it closes: a dialog
    // must not close over a refused value.
    bool incearca_ok = true;

    Plimbare() { qApp->installEventFilter(this); }
    ~Plimbare() override { qApp->removeEventFilter(this); }

    void greseala(const QString& unde, const QString& ce) {
        greseli.push_back(unde + ": " + ce);
        urma(QStringLiteral("  ! ") + greseli.back());
    }

    // The walk's steps on the error stream, when QUILVANE_URMA is set.
    static void urma(const QString& t) {
        if (qEnvironmentVariableIsSet("QUILVANE_URMA")) qWarning("%s", qPrintable(t));
    }

    static void activeaza(QWidget* w) {
        w = w->window();
        w->activateWindow();
        if (QApplication::activeWindow() != w) QApplication::setActiveWindow(w);
        QCoreApplication::processEvents();
    }

    // Every box under `w` must be the program's own: a plain one cuts what
    // is typed into it.
    void tipuri(QWidget* w, const QString& unde) {
        QList<QAbstractSpinBox*> toate = w->findChildren<QAbstractSpinBox*>();
        if (auto* c = qobject_cast<QAbstractSpinBox*>(w)) toate << c;
        for (QAbstractSpinBox* c : toate) {
            if (a_noastra(c) || simple_.contains(c)) continue;
            simple_.insert(c);
            greseala(unde, QStringLiteral("a plain number box: ") + nume_caseta(c));
        }
    }

    // The four texts typed into `c`, each ended as a user ends it.
    void scrie(QAbstractSpinBox* c, const QString& unde) {
        if (!c->isVisible() || !c->isEnabled() || c->isReadOnly() || !a_noastra(c)) return;
        // Once per box, also when its bar or page is built again.
        const QString cheia = cheie(c);
        if (scrise_.contains(cheia)) return;
        scrise_.insert(cheia);
        ++casete;
        urma(QStringLiteral("    box ") + nume_caseta(c));
        const QPointer<QAbstractSpinBox> p(c);
        const QPointer<QWidget> w(c->window());
        const QString cine = unde + QStringLiteral(" / ") + nume_caseta(c);
        for (const QString& t : {QStringLiteral("1e9"), QStringLiteral("12abc"),
                                 QStringLiteral("1e-320"), QString()}) {
            if (!p || !w || !w->isVisible() || !p->isVisible() || !p->isEnabled()) return;
            const double v0 = p->property("value").toDouble();
            const QString s0 = p->text();
            const double minim = p->property("minimum").toDouble();
            const double maxim = p->property("maximum").toDouble();
            // What the box may take as typed: the number itself, or an empty
            // box as the value its word names ("no grid").
            std::optional<double> luat;
            if (t == u"1e9" && maxim >= 1e9) luat = 1e9;
            if (t.isEmpty() && !p->specialValueText().isEmpty()) luat = minim;
            if (!intra(p, cine)) return;
            QWidget* k = QApplication::focusWidget();
            QTest::keyClick(k, Qt::Key_A, Qt::ControlModifier);
            if (t.isEmpty())
                QTest::keyClick(k, Qt::Key_Delete);
            else
                QTest::keyClicks(k, t);
            if (auto* f = qobject_cast<QMainWindow*>(w)) f->statusBar()->clearMessage();
            QTest::keyClick(k, luat ? Qt::Key_Tab : Qt::Key_Return);
            QCoreApplication::processEvents();
            if (!p || !w) return;
            const QString ce = QStringLiteral("\"") + t + QStringLiteral("\"");
            if (luat) {
                if (p->property("value").toDouble() != *luat)
                    greseala(cine, ce + QStringLiteral(" became ") + p->text());
                continue;
            }
            if (!w->isVisible()) {
                greseala(cine, QStringLiteral("Return over the refused ") + ce +
                                   QStringLiteral(" closed the window"));
                return;
            }
            if (p->property("value").toDouble() != v0 || p->text() != s0)
                greseala(cine, ce + QStringLiteral(" left ") + p->text() +
                                   QStringLiteral(" where there was ") + s0);
            spus(p, t, cine);
        }
    }

    // Every box now shown under `w`.
    void scrie_toate(QWidget* w, const QString& unde) {
        tipuri(w, unde);
        QList<QPointer<QAbstractSpinBox>> l;
        for (QAbstractSpinBox* c : w->findChildren<QAbstractSpinBox*>())
            l << c;
        for (const auto& c : l)
            if (c) scrie(c, unde);
    }

    // `w` in each of the states its own controls give it: every tab, every
    // item of a choice, each check box turned, each row of a list; and the
    // windows its "..." buttons open.
    void stari(QWidget* w, const QString& unde, const QStringList& butoane_in_plus = {}) {
        urma(unde);
        scrie_toate(w, unde);
        const bool cu_casete = !w->findChildren<QAbstractSpinBox*>().isEmpty();
        for (const QPointer<QTabWidget>& t : lista<QTabWidget>(w)) {
            for (int i = 0; t && i < t->count(); ++i) {
                if (!t->isVisible() || !t->isTabEnabled(i)) continue;
                activeaza(t);
                QTest::mouseClick(t->tabBar(), Qt::LeftButton, {},
                                  t->tabBar()->tabRect(i).center());
                scrie_toate(w, unde + QStringLiteral(" / ") + t->tabText(i));
            }
        }
        if (cu_casete) {
            for (const QPointer<QComboBox>& c : lista<QComboBox>(w)) {
                if (!c || !c->isVisible() || !c->isEnabled() || c->isEditable() ||
                    c->count() > 12 || in_lista(c))
                    continue;
                const int i0 = c->currentIndex();
                for (int i = 0; c && i < c->count(); ++i) {
                    alege(c, i);
                    if (c) scrie_toate(w, unde + QStringLiteral(" / ") + c->itemText(i));
                }
                if (c) alege(c, i0);
            }
            for (const QPointer<QCheckBox>& b : lista<QCheckBox>(w)) {
                if (!b || !b->isVisible() || !b->isEnabled() || in_lista(b)) continue;
                activeaza(b);
                QTest::mouseClick(b, Qt::LeftButton);
                if (b) scrie_toate(w, unde + QStringLiteral(" / ") + b->text());
                if (b && b->isVisible() && b->isEnabled()) QTest::mouseClick(b, Qt::LeftButton);
            }
            for (const QPointer<QAbstractItemView>& v : lista<QAbstractItemView>(w))
                randuri(v, w, unde);
        }
        for (const QPointer<QAbstractButton>& b : lista<QAbstractButton>(w)) {
            if (!b || !b->isVisible() || !b->isEnabled()) continue;
            if (qobject_cast<QDialogButtonBox*>(b->parentWidget()) || in_lista(b)) continue;
            const QString t = b->text().remove(u'&');
            if (!t.endsWith(QStringLiteral("...")) && !t.endsWith(QChar(0x2026)) &&
                !butoane_in_plus.contains(t))
                continue;
            activeaza(b);
            urmeaza_ = unde + QStringLiteral(" > ") + t;
            QTest::mouseClick(b, Qt::LeftButton);
            QCoreApplication::processEvents();
        }
    }

    // Runs `fa` as a step of the walk named `unde`: the windows it opens
    // are walked when they show.
    void pas(const QString& unde, const std::function<void()>& fa) {
        urma(unde);
        urmeaza_ = unde;
        fa();
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
    }

    bool eventFilter(QObject* o, QEvent* ev) override {
        if (ev->type() != QEvent::Show) return false;
        auto* w = qobject_cast<QWidget*>(o);
        if (!principala || !w || !w->isWindow() || w == principala) return false;
        const Qt::WindowType tip = w->windowType();
        if (tip == Qt::Popup || tip == Qt::ToolTip || tip == Qt::SplashScreen) return false;
        if (in_joc_.contains(w)) return false;
        const QString unde = urmeaza_;
        const QPointer<QWidget> p(w);
        // Walked from the window's own event loop, once it runs.
        QTimer::singleShot(0, this, [this, p, unde] {
            if (p && p->isVisible()) joaca(p, unde);
        });
        return false;
    }

    // The window the walk starts from; windows are taken once it is set.
    QMainWindow* principala = nullptr;

private:
    QSet<const QObject*> simple_;
    QSet<QString> scrise_;
    QSet<QString> vazute_;
    QSet<QWidget*> in_joc_;
    QString urmeaza_;

    static QString cheie(const QAbstractSpinBox* c) {
        QString k = QString::fromLatin1(c->window()->metaObject()->className()) + u'|' +
                    c->window()->windowTitle().remove(u'*').trimmed();
        for (const QWidget* w = c; w && !w->isWindow(); w = w->parentWidget()) {
            const QObject* p = w->parent();
            k += u'|' + QString::fromLatin1(w->metaObject()->className()) + u'#' +
                 QString::number(p ? p->children().indexOf(w) : 0);
        }
        return k + u'|' + c->toolTip() + u'|' + c->specialValueText();
    }

    template <class T> static QList<QPointer<T>> lista(QWidget* w) {
        QList<QPointer<T>> r;
        for (T* x : w->findChildren<T*>())
            r << x;
        return r;
    }

    // Inside an item view (a cell's editor) or a choice's list.
    static bool in_lista(const QWidget* w) {
        for (const QWidget* p = w->parentWidget(); p; p = p->parentWidget())
            if (qobject_cast<const QAbstractItemView*>(p) || qobject_cast<const QComboBox*>(p))
                return true;
        return false;
    }

    // A click into the box, where the user types: the keys must go there.
    bool intra(QAbstractSpinBox* c, const QString& cine) {
        activeaza(c);
        auto* e = c->findChild<QLineEdit*>();
        if (!e) return false;
        QTest::mouseClick(e, Qt::LeftButton, {}, QPoint(e->width() / 2, e->height() / 2));
        QCoreApplication::processEvents();
        if (!c->hasFocus()) {
            greseala(cine, QStringLiteral("a click does not put the keys in the box"));
            return false;
        }
        return true;
    }

    // The refusal of `t` told where the user looks, and in its place: the
    // line under the box overlaps nothing.
    void spus(QAbstractSpinBox* c, const QString& t, const QString& cine) {
        QWidget* w = c->window();
        const auto are = [&t](const QString& m) {
            return !m.isEmpty() && (t.isEmpty() || m.contains(t));
        };
        if (auto* f = qobject_cast<QMainWindow*>(w)) {
            if (!are(f->statusBar()->currentMessage()))
                greseala(cine, QStringLiteral("\"") + t +
                                   QStringLiteral("\" refused without its word on the status "
                                                  "line, which says \"") +
                                   f->statusBar()->currentMessage() + u'"');
            return;
        }
        // Judged as the user sees it: once the window's own resize and the
        // layout it asks for have run.
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
        for (QLabel* l : w->findChildren<QLabel*>(QStringLiteral("refuz"))) {
            if (!l->isVisible() || !are(l->text())) continue;
            const QRect r(l->mapTo(w, QPoint(0, 0)), l->size());
            const QRect rc(c->mapTo(w, QPoint(0, 0)), c->size());
            if (r.top() < rc.bottom())
                greseala(cine, QStringLiteral("the reason is not under the box"));
            for (QWidget* x : w->findChildren<QWidget*>()) {
                if (x == l || !x->isVisible() || x->isAncestorOf(l) || l->isAncestorOf(x) ||
                    !(qobject_cast<QLabel*>(x) || qobject_cast<QAbstractButton*>(x) ||
                      qobject_cast<QAbstractSpinBox*>(x) || qobject_cast<QComboBox*>(x) ||
                      qobject_cast<QLineEdit*>(x)))
                    continue;
                if (qobject_cast<QAbstractSpinBox*>(x->parentWidget())) continue;
                const QRect rx(x->mapTo(w, QPoint(0, 0)), x->size());
                if (rx.intersects(r) && !rx.isEmpty()) {
                    arata(w, QStringLiteral("suprapunere"));
                    greseala(cine,
                             QStringLiteral("the reason overlaps ") +
                                 QString::fromLatin1(x->metaObject()->className()) +
                                 QStringLiteral(" \"") + x->property("text").toString().left(40) +
                                 QStringLiteral("\" (%1 over %2)")
                                     .arg(QString::number(r.bottom()), QString::number(rx.top())));
                }
            }
            return;
        }
        if (QToolTip::isVisible() && are(QToolTip::text())) return;
        greseala(cine, QStringLiteral("\"") + t + QStringLiteral("\" refused without a word"));
    }

    // What the walk found wrong, left in build/tests/desen to be looked at.
    void arata(QWidget* w, const QString& ce) {
        const QString dir = QCoreApplication::applicationDirPath() + QStringLiteral("/desen");
        QDir().mkpath(dir);
        w->grab().save(dir + QStringLiteral("/plimbare_") + ce + u'_' +
                       QString::number(greseli.size()) + QStringLiteral(".png"));
    }

    // Item `i` of a choice, picked with the keys.
    static void alege(QComboBox* c, int i) {
        activeaza(c);
        c->setFocus(Qt::TabFocusReason);
        const QPointer<QComboBox> p(c);
        QTest::keyClick(c, Qt::Key_Home);
        for (int k = 0; p && k < i && p->currentIndex() < i; ++k)
            QTest::keyClick(p, Qt::Key_Down);
        QCoreApplication::processEvents();
    }

    // Each of the first rows of a list or tree chosen with a click, and the
    // cells of the row a double click edits.
    void randuri(const QPointer<QAbstractItemView>& v, QWidget* w, const QString& unde) {
        if (!v || !v->isVisible() || !v->isEnabled() || !v->model() || in_lista(v)) return;
        QList<QPersistentModelIndex> toate;
        std::function<void(const QModelIndex&)> strange = [&](const QModelIndex& sus) {
            const int n = v->model()->rowCount(sus);
            for (int r = 0; r < n && toate.size() < 16; ++r) {
                const QModelIndex i = v->model()->index(r, 0, sus);
                toate << i;
                if (auto* t = qobject_cast<QTreeView*>(v.data())) {
                    t->expand(i);
                    strange(i);
                }
            }
        };
        strange(QModelIndex());
        for (const QPersistentModelIndex& i : toate) {
            if (!v || !i.isValid()) return;
            v->scrollTo(i);
            const QRect r = v->visualRect(i);
            if (!r.isValid()) continue;
            activeaza(v);
            QTest::mouseClick(v->viewport(), Qt::LeftButton, {}, r.center());
            if (!v) return;
            scrie_toate(w, unde + QStringLiteral(" / row ") + i.data().toString().left(30));
            for (int col = 0; v && col < v->model()->columnCount(i.parent()); ++col) {
                const QModelIndex c = v->model()->index(i.row(), col, i.parent());
                if (!(v->model()->flags(c) & Qt::ItemIsEditable)) continue;
                if (!v->editTriggers().testFlag(QAbstractItemView::DoubleClicked)) continue;
                v->scrollTo(c);
                const QRect rc = v->visualRect(c);
                activeaza(v);
                QTest::mouseClick(v->viewport(), Qt::LeftButton, {}, rc.center());
                QTest::mouseDClick(v->viewport(), Qt::LeftButton, {}, rc.center());
                QCoreApplication::processEvents();
                auto* e = qobject_cast<QAbstractSpinBox*>(QApplication::focusWidget());
                if (!e && QApplication::focusWidget())
                    e = qobject_cast<QAbstractSpinBox*>(
                        QApplication::focusWidget()->parentWidget());
                const QString cine = unde + QStringLiteral(" / cell ") + QString::number(col);
                if (e) {
                    tipuri(e, cine);
                    scrie(e, cine);
                }
                if (QWidget* k = QApplication::focusWidget(); k && v && v->isAncestorOf(k))
                    QTest::keyClick(k, Qt::Key_Escape);
                QCoreApplication::processEvents();
            }
        }
    }

    // A window that showed during the walk: walked once by its title, then
    // tried with a refused value on its OK, then closed.
    void joaca(QWidget* d, const QString& unde_sus) {
        in_joc_.insert(d);
        const QPointer<QWidget> p(d);
        const QString titlu = d->windowTitle();
        const QString unde = unde_sus + QStringLiteral(" [") + titlu + QStringLiteral("]");
        activeaza(d);
        tipuri(d, unde);
        const QString cheie = QString::fromLatin1(d->metaObject()->className()) + u'|' + titlu;
        if (!vazute_.contains(cheie)) {
            vazute_.insert(cheie);
            ferestre << unde;
            stari(d, unde);
            if (p && incearca_ok) ok_refuzat(p, unde);
        }
        if (p && p->isVisible()) {
            if (auto* x = qobject_cast<QDialog*>(p.data()))
                x->reject();
            else
                p->close();
        }
        // One that asks first ("Close without saving?") and is told no.
        if (p && p->isVisible()) p->hide();
        in_joc_.remove(d);
    }

    // "12abc" in the first box, then the window's OK (or its Close) clicked:
    // the window stays, with the reason.
    void ok_refuzat(const QPointer<QWidget>& d, const QString& unde) {
        QAbstractButton* ok = nullptr;
        QAbstractButton* inchide = nullptr;
        for (QDialogButtonBox* bb : d->findChildren<QDialogButtonBox*>())
            for (QAbstractButton* b : bb->buttons()) {
                if (!b->isVisible() || !b->isEnabled()) continue;
                const auto rol = bb->buttonRole(b);
                if (!ok &&
                    (rol == QDialogButtonBox::AcceptRole || rol == QDialogButtonBox::YesRole))
                    ok = b;
                if (!inchide && rol == QDialogButtonBox::RejectRole &&
                    bb->standardButton(b) != QDialogButtonBox::Cancel)
                    inchide = b;
            }
        for (QAbstractButton* buton : {ok, inchide}) {
            if (!buton || !d || !d->isVisible()) continue;
            QAbstractSpinBox* c = nullptr;
            for (QAbstractSpinBox* x : d->findChildren<QAbstractSpinBox*>())
                if (x->isVisible() && x->isEnabled() && !x->isReadOnly() && a_noastra(x) &&
                    !in_lista(x)) {
                    c = x;
                    break;
                }
            if (!c) return;
            const QString cine = unde + QStringLiteral(" / ") + nume_caseta(c) +
                                 QStringLiteral(" then ") + buton->text().remove(u'&');
            const double v0 = c->property("value").toDouble();
            if (!intra(c, cine)) return;
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::ControlModifier);
            QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("12abc"));
            QTest::mouseClick(buton, Qt::LeftButton);
            QCoreApplication::processEvents();
            if (!d || !d->isVisible()) {
                greseala(cine, QStringLiteral("the window closed over the refused \"12abc\""));
                return;
            }
            if (c->property("value").toDouble() != v0)
                greseala(cine, QStringLiteral("\"12abc\" left ") + c->text());
            spus(c, QStringLiteral("12abc"), cine);
        }
    }
};

} // namespace plimbare
