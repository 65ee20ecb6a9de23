#pragma once

// The harness of the panel tests: a shown panel over an editor holding a
// drawing (the builders of the editor tests), the panels' dialog hook
// replaced by one that records every call and answers as told, settings in
// a folder of the test's own, the application style sheet, and real mouse
// and key events on item views.

#include "comenzi/ajutor.h"
#include "comenzi/celule.h"
#include "editor/ajutor.h"
#include "formule/afisare.h"
#include "limbi/tema.h"
#include "panouri/panouri.h"

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QColor>
#include <QContextMenuEvent>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <QTest>
#include <functional>
#include <memory>
#include <optional>

namespace ajutor {

// ---------------------------------------------------------------------------
// The dialog hook, recording

// One entry of a menu as it was shown.
struct IntrareMeniu {
    QString text;
    bool activ = true;
    bool separator = false;
    qint64 icoana = 0; // QIcon::cacheKey; 0 without icon
    QList<IntrareMeniu> sub;
};

inline QList<IntrareMeniu> intrari(const QMenu& m) {
    QList<IntrareMeniu> r;
    for (QAction* a : m.actions()) {
        IntrareMeniu i;
        i.text = a->text();
        i.activ = a->isEnabled();
        i.separator = a->isSeparator();
        i.icoana = a->icon().isNull() ? 0 : a->icon().cacheKey();
        if (a->menu()) i.sub = intrari(*a->menu());
        r.append(i);
    }
    return r;
}

// The action of the entry whose text is `text`, also inside submenus.
inline QAction* actiune(const QMenu& m, const QString& text) {
    for (QAction* a : m.actions()) {
        if (a->text() == text) return a;
        if (a->menu())
            if (QAction* s = actiune(*a->menu(), text)) return s;
    }
    return nullptr;
}

class DialoguriInregistrate {
public:
    struct Mesaj {
        QWidget* parinte;
        panouri::FelMesaj fel;
        QString titlu;
        QString text;
    };
    struct CerereCuloare {
        QWidget* parinte;
        QColor initiala;
        QString titlu;
    };

    QList<Mesaj> mesaje;
    QList<CerereCuloare> culori;
    QList<QList<IntrareMeniu>> meniuri;
    // The colour the dialog answers; invalid = cancelled.
    QColor raspuns_culoare;
    // The entry a shown menu triggers, by its text; empty = the menu is
    // closed without a choice.
    QString alege;
    // Runs while a menu is shown, before the entry is triggered.
    std::function<void(QMenu&)> in_meniu;
    // Runs while a message box is shown.
    std::function<void()> in_mesaj;

    DialoguriInregistrate() : vechi_(panouri::dialoguri()) {
        panouri::Dialoguri& d = panouri::dialoguri();
        d.mesaj = [this](QWidget* p, panouri::FelMesaj f, const QString& t, const QString& x) {
            mesaje.append({p, f, t, x});
            if (in_mesaj) in_mesaj();
        };
        d.culoare = [this](const QColor& c, QWidget* p, const QString& t) {
            culori.append({p, c, t});
            return raspuns_culoare;
        };
        d.meniu = [this](QMenu& m, const QPoint&) -> QAction* {
            meniuri.append(intrari(m));
            if (in_meniu) in_meniu(m);
            if (alege.isEmpty()) return nullptr;
            QAction* a = actiune(m, alege);
            EXPECT_NE(a, nullptr) << "no menu entry " << alege.toStdString();
            if (!a) return nullptr;
            EXPECT_TRUE(a->isEnabled()) << alege.toStdString();
            if (a->isEnabled()) a->trigger();
            return a;
        };
    }
    ~DialoguriInregistrate() { panouri::dialoguri() = vechi_; }
    DialoguriInregistrate(const DialoguriInregistrate&) = delete;
    DialoguriInregistrate& operator=(const DialoguriInregistrate&) = delete;

private:
    panouri::Dialoguri vechi_;
};

// ---------------------------------------------------------------------------
// Real events on item views

inline QRect celula(QAbstractItemView& v, int rand, int coloana = 0) {
    return v.visualRect(v.model()->index(rand, coloana));
}

inline void clic(QAbstractItemView& v, int rand, int coloana = 0,
                 Qt::KeyboardModifiers mod = Qt::NoModifier, Qt::MouseButton b = Qt::LeftButton) {
    QTest::mouseClick(v.viewport(), b, mod, celula(v, rand, coloana).center());
}

inline void dublu_clic(QAbstractItemView& v, int rand, int coloana = 0) {
    const QPoint p = celula(v, rand, coloana).center();
    QTest::mouseClick(v.viewport(), Qt::LeftButton, Qt::NoModifier, p);
    QTest::mouseDClick(v.viewport(), Qt::LeftButton, Qt::NoModifier, p);
}

// Where the item view's style puts the check box of a cell.
inline QPoint bifa(QAbstractItemView& v, int rand, int coloana) {
    QStyleOptionViewItem opt;
    opt.initFrom(v.viewport());
    opt.rect = celula(v, rand, coloana);
    opt.features |= QStyleOptionViewItem::HasCheckIndicator;
    opt.checkState = Qt::Checked;
    return v.style()->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &opt, &v).center();
}

inline void clic_bifa(QAbstractItemView& v, int rand, int coloana) {
    QTest::mouseClick(v.viewport(), Qt::LeftButton, Qt::NoModifier, bifa(v, rand, coloana));
}

// A right click as the platform delivers it: press and release, then the
// context-menu request at the same place.
inline void clic_dreapta(QAbstractItemView& v, QPoint p,
                         Qt::KeyboardModifiers mod = Qt::NoModifier) {
    QTest::mouseClick(v.viewport(), Qt::RightButton, mod, p);
    QContextMenuEvent e(QContextMenuEvent::Mouse, p, v.viewport()->mapToGlobal(p), mod);
    QApplication::sendEvent(v.viewport(), &e);
}
inline void clic_dreapta(QAbstractItemView& v, int rand, int coloana = 0,
                         Qt::KeyboardModifiers mod = Qt::NoModifier) {
    clic_dreapta(v, celula(v, rand, coloana).center(), mod);
}

// The line edit of the cell being edited in place, if any.
inline QLineEdit* editare(QAbstractItemView& v) {
    for (QLineEdit* e : v.viewport()->findChildren<QLineEdit*>())
        if (e->isVisible()) return e;
    return nullptr;
}

// Types into the open in-place editor and commits with Return, as the
// event loop then does.
inline void scrie(QAbstractItemView& v, const QString& text) {
    QLineEdit* e = editare(v);
    ASSERT_NE(e, nullptr) << "no cell is being edited";
    e->selectAll();
    QTest::keyClick(e, Qt::Key_Backspace);
    QTest::keyClicks(e, text);
    QTest::keyClick(e, Qt::Key_Return);
    // The delegate commits on the next turn of the event loop.
    QCoreApplication::processEvents();
}

// A value the cell refused: its reason (`motiv`, or any when empty) in the
// line under the cell, the editor still open on what was typed, no box;
// then the edit is given up with Esc, as the user does.
inline void refuzat_in_celula(QAbstractItemView& v, const QString& scris, const QString& motiv,
                              const QList<DialoguriInregistrate::Mesaj>& mesaje) {
    const QLabel* l = comenzi::refuz_celula(&v);
    ASSERT_NE(l, nullptr) << "no reason under the cell";
    EXPECT_TRUE(l->isVisible());
    if (motiv.isEmpty())
        EXPECT_FALSE(l->text().isEmpty());
    else
        EXPECT_EQ(l->text(), motiv);
    EXPECT_TRUE(mesaje.isEmpty()) << mesaje.front().text.toStdString();
    QLineEdit* e = editare(v);
    ASSERT_NE(e, nullptr) << "the refused edit was closed";
    EXPECT_EQ(e->text(), scris);
    EXPECT_TRUE(e->hasFocus());
    QTest::keyClick(e, Qt::Key_Escape);
    EXPECT_EQ(editare(v), nullptr);
    EXPECT_EQ(comenzi::refuz_celula(&v), nullptr);
}

// The push button of a panel that reads `text`.
inline QPushButton* buton(QWidget& panou, const QString& text) {
    for (QPushButton* b : panou.findChildren<QPushButton*>())
        if (b->text() == text) return b;
    ADD_FAILURE() << "no button " << text.toStdString();
    return nullptr;
}

// ---------------------------------------------------------------------------
// The fixture

// An editor with its drawing (EditorTest), the recording dialog hook, the
// program's settings in a folder of this test's own and the application
// style sheet. `arata` shows a panel in a window of its own.
class PanouTest : public EditorTest {
public:
    SetariTemporare setari;
    DialoguriInregistrate dialoguri;
    std::unique_ptr<QWidget> fereastra;

    PanouTest() { qApp->setStyleSheet(tema::QSS); }
    ~PanouTest() override {
        fereastra.reset();
        qApp->setStyleSheet(QString());
    }

    // The panel, built over `ed`, shown as a window of the given size; the
    // next recalculation fills it. The fixture keeps it until the test ends.
    template <class P> P& arata(std::unique_ptr<P> panou, QSize marime = {320, 360}) {
        P& p = *panou;
        p.resize(marime);
        fereastra = std::move(panou);
        fereastra->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(fereastra.get()));
        return p;
    }
};

} // namespace ajutor
