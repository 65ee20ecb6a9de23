#pragma once

// A user walking the whole window: every window that opens while the walk
// goes on is taken when it shows, every number box in it is typed into as a
// user does it, and the tabs, choices, check boxes and list rows that show
// other boxes are tried in turn; buttons that open a window ("...") open it,
// and it is walked the same way. Whatever is found wrong is collected.

#include "comenzi/caseta_numar.h"
#include "comenzi/celule.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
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
#include <QWindow>
#include <algorithm>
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
    // The boxes the window's hooks were asked to show so far: none may
    // open from inside a cell's commit.
    std::function<int()> cutii = [] { return 0; };
    // The tables typed into, by window and column titles, to see the walk
    // went far.
    QStringList tabele;
    // The columns typed into, "window | column", and the windows closed as
    // the window system closes them (alt+F4) over an open edit.
    QStringList coloane, inchise_cu_editare;
    std::vector<QString> greseli;
    // The windows walked and the boxes typed into, to see the walk went far.
    QStringList ferestre;
    int casete = 0;
    // Pressed in each window that holds a box before it closes: a dialog
    // must not close over a refused value.
    bool incearca_ok = true;

    Plimbare() {
        qApp->installEventFilter(this);
        avertismente().clear();
        vechi() = qInstallMessageHandler(
            [](QtMsgType t, const QMessageLogContext& unde, const QString& m) {
                // What Qt says of the item views' editors; the offscreen
                // platform has warnings of its own.
                if (t != QtDebugMsg && t != QtInfoMsg && m.contains(QStringLiteral("editor")))
                    avertismente() << m;
                if (vechi()) vechi()(t, unde, m);
            });
    }
    ~Plimbare() override {
        qInstallMessageHandler(vechi());
        qApp->removeEventFilter(this);
    }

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
        celule(w, unde);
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

    // Every editable cell of the item views shown under `w`, typed into as
    // the user does it with values a table may refuse (a formula it cannot
    // read, the text of another row of the column), each ended with Enter,
    // Tab and a click on another cell.
    void celule(QWidget* w, const QString& unde) {
        for (const QPointer<QAbstractItemView>& v : lista<QAbstractItemView>(w)) {
            if (!v || !v->isVisible() || !v->isEnabled() || !v->model() || in_lista(v) ||
                v->editTriggers() == QAbstractItemView::NoEditTriggers)
                continue;
            const QString cheia = cheie_vedere(v);
            if (celule_vazute_.contains(cheia)) continue;
            celule_vazute_.insert(cheia);
            QAbstractItemModel* m = v->model();
            const int randuri = std::min(m->rowCount(), 3);
            bool delegat_spus = false;
            for (int r = 0; v && r < randuri; ++r)
                for (int c = 0; v && c < v->model()->columnCount(); ++c) {
                    const QModelIndex i = v->model()->index(r, c);
                    // A widget standing in the cell is walked as a widget.
                    if (!(v->model()->flags(i) & Qt::ItemIsEditable) || v->indexWidget(i)) continue;
                    const QString cine = unde + QStringLiteral(" / cell %1,%2 of ").arg(r).arg(c) +
                                         v->model()->headerData(c, Qt::Horizontal).toString();
                    QStringList valori = {QStringLiteral("12abc")};
                    for (int k = 0; k < v->model()->rowCount(); ++k) {
                        const QString alt = v->model()->index(k, c).data().toString();
                        if (k != r && !alt.isEmpty() && alt != i.data().toString()) {
                            valori << alt;
                            break;
                        }
                    }
                    for (const QString& t : valori)
                        for (const Sfarsit cum : {Sfarsit::Enter, Sfarsit::Tab, Sfarsit::Clic})
                            if (v && celula(v, r, c, t, cum, cine) && !delegat_spus &&
                                !dynamic_cast<comenzi::DelegatCelule*>(
                                    v->itemDelegateForIndex(v->model()->index(r, c)))) {
                                delegat_spus = true;
                                greseala(cine, QStringLiteral("a cell edited outside the "
                                                              "program's own delegate, which "
                                                              "refuses in the cell"));
                            }
                }
        }
    }

    // A refused value typed into a cell of `d` and the window's OK clicked:
    // the window stays, with the reason under the cell.
    void ok_celula(const QPointer<QWidget>& d, const QString& unde) {
        if (!d || qobject_cast<QMainWindow*>(d.data())) return;
        QAbstractButton* ok = nullptr;
        for (QDialogButtonBox* bb : d->findChildren<QDialogButtonBox*>())
            for (QAbstractButton* b : bb->buttons())
                if (!ok && b->isVisible() && b->isEnabled() &&
                    (bb->buttonRole(b) == QDialogButtonBox::AcceptRole ||
                     bb->buttonRole(b) == QDialogButtonBox::YesRole))
                    ok = b;
        if (!ok) return;
        for (const Refuzata& x : refuzate_) {
            if (!x.vedere || x.vedere->window() != d) continue;
            const QString cine = unde +
                                 QStringLiteral(" / cell %1,%2 then ").arg(x.rand).arg(x.coloana) +
                                 ok->text().remove(u'&');
            celula(x.vedere, x.rand, x.coloana, x.text, Sfarsit::Ok, cine, ok);
            return;
        }
    }

private:
    enum class Sfarsit { Enter, Tab, Clic, Ok };
    struct Refuzata {
        QPointer<QAbstractItemView> vedere;
        int rand, coloana;
        QString text;
    };
    std::vector<Refuzata> refuzate_;
    QSet<QString> celule_vazute_;

    static QtMessageHandler& vechi() {
        static QtMessageHandler h = nullptr;
        return h;
    }
    static QStringList& avertismente() {
        static QStringList l;
        return l;
    }

    static QString cheie_vedere(const QWidget* v) {
        QString k = QString::fromLatin1(v->window()->metaObject()->className()) + u'|' +
                    v->window()->windowTitle().remove(u'*').trimmed();
        for (const QWidget* w = v; w && !w->isWindow(); w = w->parentWidget())
            k += u'|' + QString::fromLatin1(w->metaObject()->className());
        return k;
    }

    // The open editor of a cell of `v`, a line of text; none for another kind.
    static QLineEdit* editor_celula(QAbstractItemView* v) {
        auto* e = qobject_cast<QLineEdit*>(QApplication::focusWidget());
        return e && v->viewport()->isAncestorOf(e) ? e : nullptr;
    }

    // `t` typed into cell (r, c) of `v` and the edit ended by `cum`, judged;
    // false when no editor of text opened.
    bool celula(QAbstractItemView* v, int r, int c, const QString& t, Sfarsit cum,
                const QString& cine, QAbstractButton* ok = nullptr) {
        const QPointer<QAbstractItemView> p(v);
        const QPointer<QWidget> w(v->window());
        const QModelIndex i = v->model()->index(r, c);
        const QString vechi = i.data().toString();
        // Somewhere else in the same view to click.
        QPoint alt(-1, -1);
        for (int k = 0; k < v->model()->rowCount() && alt.x() < 0; ++k)
            if (k != r) alt = v->visualRect(v->model()->index(k, c)).center();
        for (int k = 0; k < v->model()->columnCount() && alt.x() < 0; ++k)
            if (k != c && v->visualRect(v->model()->index(r, k)).isValid())
                alt = v->visualRect(v->model()->index(r, k)).center();
        if (cum == Sfarsit::Clic && alt.x() < 0) return false;
        v->scrollTo(i);
        activeaza(v);
        QTest::mouseClick(v->viewport(), Qt::LeftButton, {}, v->visualRect(i).center());
        if (!p) return false;
        if (v->editTriggers().testFlag(QAbstractItemView::AnyKeyPressed)) {
            // The first key opens the editor with itself, as the user types.
            for (const QChar ch : t)
                QTest::keyClicks(QApplication::focusWidget(), QString(ch));
        } else {
            QTest::mouseDClick(v->viewport(), Qt::LeftButton, {}, v->visualRect(i).center());
            if (QLineEdit* e = editor_celula(v)) {
                QTest::keyClick(e, Qt::Key_A, Qt::ControlModifier);
                QTest::keyClicks(e, t);
            }
        }
        if (!p) return false;
        QLineEdit* e = editor_celula(v);
        if (!e) {
            if (QWidget* k = QApplication::focusWidget(); k && v->isAncestorOf(k))
                QTest::keyClick(k, Qt::Key_Escape);
            return false;
        }
        QString nume = w->windowTitle() + QStringLiteral(" |");
        for (int k = 0; k < v->model()->columnCount(); ++k)
            nume += u' ' + v->model()->headerData(k, Qt::Horizontal).toString();
        if (!tabele.contains(nume)) tabele << nume;
        const QString coloana = w->windowTitle() + QStringLiteral(" | ") +
                                v->model()->headerData(c, Qt::Horizontal).toString();
        if (!coloane.contains(coloana)) coloane << coloana;
        urma(QStringLiteral("    cell ") + cine + QStringLiteral(" \"") + t + u'"');
        const int cutii0 = cutii();
        const qsizetype av0 = avertismente().size();
        // Nothing told before counts as told now.
        if (auto* mw = qobject_cast<QMainWindow*>(w.data())) mw->statusBar()->clearMessage();
        for (QWidget* x : QApplication::topLevelWidgets())
            if (x->objectName() == u"qtooltip_label") x->hide();
        switch (cum) {
        case Sfarsit::Enter:
            QTest::keyClick(e, Qt::Key_Return);
            break;
        case Sfarsit::Tab:
            QTest::keyClick(e, Qt::Key_Tab);
            break;
        case Sfarsit::Clic:
            QTest::mouseClick(v->viewport(), Qt::LeftButton, {}, alt);
            break;
        case Sfarsit::Ok:
            QTest::mouseClick(ok, Qt::LeftButton);
            break;
        }
        QCoreApplication::processEvents();
        const QString ce = QStringLiteral("\"") + t + QStringLiteral("\" ended by ") +
                           QStringList{"Enter", "Tab", "a click on another cell",
                                       "the window's OK"}[static_cast<int>(cum)];
        if (cutii() != cutii0)
            greseala(cine, ce + QStringLiteral(": a box opened from inside the commit"));
        for (qsizetype k = av0; k < avertismente().size(); ++k)
            greseala(cine, ce + QStringLiteral(": Qt warned: ") + avertismente()[k]);
        if (!w || !w->isVisible()) {
            if (cum == Sfarsit::Ok || !w)
                greseala(cine, ce + QStringLiteral(": the window closed"));
            return true;
        }
        if (!p) return true;
        const QModelIndex j = v->model()->index(r, c);
        const QString acum = j.data().toString();
        const QLabel* l = comenzi::refuz_celula(v);
        QLineEdit* deschis = editor_celula(v);
        if (l && l->isVisible()) {
            if (acum != vechi)
                greseala(cine, ce + QStringLiteral(": refused, yet the cell holds ") + acum);
            // Both as the window has them: the line stands in the window.
            const QRect rc(v->viewport()->mapTo(w, v->visualRect(j).topLeft()),
                           v->visualRect(j).size());
            const QRect rl(l->mapTo(w, QPoint(0, 0)), l->size());
            if (rl.intersects(rc))
                greseala(cine, ce + QStringLiteral(": the reason covers its cell"));
            if (!w->rect().contains(rl))
                greseala(cine, ce + QStringLiteral(": the reason is cut by the window's edge"));
            if (cum == Sfarsit::Clic)
                greseala(cine, ce + QStringLiteral(": the reason's line outlived its edit"));
            if (!deschis || deschis->text() != t)
                greseala(cine, ce + QStringLiteral(": refused, and the typed text is gone"));
            if (cum != Sfarsit::Ok &&
                !std::any_of(refuzate_.begin(), refuzate_.end(),
                             [&](const Refuzata& x) { return x.vedere == v; }))
                refuzate_.push_back({p, r, c, t});
        } else if (cum == Sfarsit::Clic && acum != t) {
            // Left refused: the stored value back, the editor gone, the
            // reason in the window's status line or a tip, the click taken.
            auto* mw = qobject_cast<QMainWindow*>(w.data());
            const QString spus = mw ? mw->statusBar()->currentMessage()
                                    : (QToolTip::isVisible() ? QToolTip::text() : QString());
            if (acum != vechi)
                greseala(cine, ce + QStringLiteral(": refused, yet the cell holds ") + acum);
            if (spus.isEmpty())
                greseala(cine, ce + QStringLiteral(": the cell shows ") + acum +
                                   QStringLiteral(" without a word"));
            if (deschis)
                greseala(cine, ce + QStringLiteral(": refused, and the editor stays open"));
            if (v->currentIndex() != v->indexAt(alt))
                greseala(cine, ce + QStringLiteral(": the click was lost"));
        } else if (cum != Sfarsit::Ok && acum != t) {
            greseala(cine, ce + QStringLiteral(": the cell shows ") + acum +
                               QStringLiteral(" without a word"));
        }
        if (QLineEdit* x = editor_celula(v)) QTest::keyClick(x, Qt::Key_Escape);
        QCoreApplication::processEvents();
        // What was taken is put back, so that the next value meets the same table.
        if (p && w && w->isVisible() && p->model()->index(r, c).data().toString() != vechi) {
            const QModelIndex k = p->model()->index(r, c);
            QTest::mouseClick(p->viewport(), Qt::LeftButton, {}, p->visualRect(k).center());
            QTest::mouseDClick(p->viewport(), Qt::LeftButton, {}, p->visualRect(k).center());
            if (QLineEdit* x = editor_celula(p)) {
                QTest::keyClick(x, Qt::Key_A, Qt::ControlModifier);
                if (vechi.isEmpty())
                    QTest::keyClick(x, Qt::Key_Delete);
                else
                    QTest::keyClicks(x, vechi);
                QTest::keyClick(x, Qt::Key_Return);
                QCoreApplication::processEvents();
            }
            if (p && editor_celula(p)) QTest::keyClick(editor_celula(p), Qt::Key_Escape);
        }
        return true;
    }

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
            if (p && incearca_ok) ok_celula(p, unde);
            if (p && incearca_ok) ok_refuzat(p, unde);
        }
        if (p && p->isVisible()) inchide_peste_editare(p, unde);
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

    // A cell's text with a 1 added, typed into the first editable cell of a
    // table of `d` and left open, then the window closed as the window
    // system closes it (alt+F4): the edit is taken (or, refused, the window
    // stays with its reason) and never dropped.
    void inchide_peste_editare(const QPointer<QWidget>& d, const QString& unde) {
        for (const QPointer<QAbstractItemView>& v : lista<QAbstractItemView>(d)) {
            if (!v || !v->isVisible() || !v->isEnabled() || !v->model() || in_lista(v) ||
                v->editTriggers() == QAbstractItemView::NoEditTriggers || !d->windowHandle())
                continue;
            for (int c = 0; c < v->model()->columnCount(); ++c) {
                const QModelIndex i = v->model()->index(0, c);
                if (!i.isValid() || !(v->model()->flags(i) & Qt::ItemIsEditable) ||
                    v->indexWidget(i))
                    continue;
                const QString t = i.data().toString() + u'1';
                const QString cine = unde + QStringLiteral(" / cell 0,%1 of ").arg(c) +
                                     v->model()->headerData(c, Qt::Horizontal).toString() +
                                     QStringLiteral(" then alt+F4");
                activeaza(v);
                v->scrollTo(i);
                QTest::mouseClick(v->viewport(), Qt::LeftButton, {}, v->visualRect(i).center());
                QTest::mouseDClick(v->viewport(), Qt::LeftButton, {}, v->visualRect(i).center());
                QLineEdit* e = v ? editor_celula(v) : nullptr;
                if (!e) {
                    if (QWidget* k = QApplication::focusWidget(); v && k && v->isAncestorOf(k))
                        QTest::keyClick(k, Qt::Key_Escape);
                    continue;
                }
                QTest::keyClick(e, Qt::Key_A, Qt::ControlModifier);
                QTest::keyClicks(e, t);
                urma(QStringLiteral("    alt+F4 ") + cine);
                QCloseEvent inchidere;
                QCoreApplication::sendEvent(d->windowHandle(), &inchidere);
                QCoreApplication::processEvents();
                if (!d) return;
                inchise_cu_editare << d->windowTitle();
                if (!d->isVisible()) {
                    if (v && v->model()->index(0, c).data().toString() != t)
                        greseala(cine, QStringLiteral("the typed \"") + t +
                                           QStringLiteral("\" was dropped"));
                    return;
                }
                if (!v || !comenzi::refuz_celula(v))
                    greseala(cine, QStringLiteral("the window stayed open without a word"));
                if (QLineEdit* x = v ? editor_celula(v) : nullptr)
                    QTest::keyClick(x, Qt::Key_Escape);
                return;
            }
        }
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
