// The cells of a table in a dialog, edited as a user does (a click on the
// cell, the keys typed, then Enter, Tab, a click on a button, on another
// cell or on a field), with values the table takes and values it refuses: a
// refusal that keeps the edit is told under the cell and no button acts on
// it; a click away ends the edit with the stored value, the line goes with
// it and the click does what it points at; Qt never hears of an editor it
// let go.

#include "ajutor.h"

#include "comenzi/celule.h"
#include "limbi/tema.h"

#include <QApplication>
#include <QClipboard>
#include <QDialog>
#include <QDialogButtonBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QToolTip>
#include <QVBoxLayout>
#include <memory>

namespace {

// Qt's warnings while it lives, each of them a fault here.
struct Avertismente {
    static QStringList& lista() {
        static QStringList l;
        return l;
    }
    QtMessageHandler vechi;
    Avertismente() {
        lista().clear();
        vechi =
            qInstallMessageHandler([](QtMsgType t, const QMessageLogContext&, const QString& m) {
                // Only what concerns the item views: the offscreen platform has
                // warnings of its own.
                if (t != QtDebugMsg && t != QtInfoMsg && m.contains(QStringLiteral("editor")))
                    lista() << m;
            });
    }
    ~Avertismente() { qInstallMessageHandler(vechi); }
};

enum class Cum { Enter, Tab, AltaCelula, Camp, Buton, Ok };

class Celule : public ::testing::Test {
protected:
    Avertismente avertismente;
    std::unique_ptr<QDialog> d;
    QTableWidget* tab = nullptr;
    QPushButton* fara_focus = nullptr;
    QLineEdit* camp = nullptr;
    QAbstractButton* ok = nullptr;
    int apasari = 0;
    QStringList luate;

    void SetUp() override {
        // The program's style sheet, which sizes labels and fields.
        qApp->setStyleSheet(tema::QSS);
        d = std::make_unique<QDialog>();
        d->setWindowTitle(QStringLiteral("Cells"));
        auto* l = new QVBoxLayout(d.get());
        tab = new QTableWidget(3, 2);
        tab->verticalHeader()->hide();
        for (int r = 0; r < 3; ++r)
            for (int c = 0; c < 2; ++c)
                tab->setItem(r, c, new QTableWidgetItem(QStringLiteral("v%1%2").arg(r).arg(c)));
        // Takes what has no "abc" in it, as a formula field would.
        tab->setItemDelegate(new comenzi::DelegatCelule(
            tab, [this](const QModelIndex& i, const QVariant& v) -> QString {
                const QString t = v.toString();
                if (t.contains(QStringLiteral("abc")))
                    return QStringLiteral("cannot understand: ") + t;
                luate << t;
                tab->item(i.row(), i.column())->setText(t);
                return {};
            }));
        l->addWidget(tab);
        fara_focus = new QPushButton(QStringLiteral("Act"));
        fara_focus->setFocusPolicy(Qt::NoFocus);
        QObject::connect(fara_focus, &QPushButton::clicked, [this] { ++apasari; });
        l->addWidget(fara_focus);
        camp = new QLineEdit;
        l->addWidget(camp);
        auto* bb = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
        QObject::connect(bb, &QDialogButtonBox::accepted, d.get(), &QDialog::accept);
        QObject::connect(bb, &QDialogButtonBox::rejected, d.get(), &QDialog::reject);
        ok = bb->button(QDialogButtonBox::Ok);
        l->addWidget(bb);
        d->resize(360, 300);
        d->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(d.get()));
        d->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(d.get()));
    }

    void TearDown() override {
        d.reset();
        qApp->setStyleSheet(QString());
        for (const QString& m : Avertismente::lista())
            ADD_FAILURE() << "Qt warned: " << m.toStdString();
    }

    QPoint centru(int r, int c) const {
        return tab->visualRect(tab->model()->index(r, c)).center();
    }
    QLineEdit* editor() const {
        for (QLineEdit* e : tab->viewport()->findChildren<QLineEdit*>())
            if (e->isVisible()) return e;
        return nullptr;
    }
    // The edit ended as the user ends it.
    void termina(Cum cum) {
        switch (cum) {
        case Cum::Enter:
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
            break;
        case Cum::Tab:
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            break;
        case Cum::AltaCelula:
            QTest::mouseClick(tab->viewport(), Qt::LeftButton, {}, centru(2, 1));
            break;
        case Cum::Camp:
            QTest::mouseClick(camp, Qt::LeftButton);
            break;
        case Cum::Buton:
            QTest::mouseClick(fara_focus, Qt::LeftButton);
            break;
        case Cum::Ok:
            QTest::mouseClick(ok, Qt::LeftButton);
            break;
        }
        QCoreApplication::processEvents();
    }
    // A click on the cell, then the keys: the first key opens its editor.
    void scrie(int r, int c, const QString& t) {
        QTest::mouseClick(tab->viewport(), Qt::LeftButton, {}, centru(r, c));
        for (const QChar ch : t)
            QTest::keyClicks(QApplication::focusWidget(), QString(ch));
        ASSERT_TRUE(editor()) << "the keys opened no editor";
        ASSERT_EQ(editor()->text(), t);
    }
};

struct Caz {
    Cum cum;
    const char* nume;
};

const Caz CAZURI[] = {{Cum::Enter, "Enter"},
                      {Cum::Tab, "Tab"},
                      {Cum::AltaCelula, "a click on another cell"},
                      {Cum::Camp, "a click on a field"},
                      {Cum::Buton, "a click on a button that takes no focus"},
                      {Cum::Ok, "a click on OK"}};

// The ways that keep a refused edit open: the keys, and the buttons, which
// would act on the value.
bool tine(Cum c) {
    return c != Cum::AltaCelula && c != Cum::Camp;
}

} // namespace

TEST_F(Celule, ARefusedValueIsToldUnderItsCellAndNoButtonActsOnIt) {
    for (const Caz& c : CAZURI) {
        if (!tine(c.cum)) continue;
        SCOPED_TRACE(c.nume);
        luate.clear();
        apasari = 0;
        scrie(0, 1, QStringLiteral("12abc"));
        termina(c.cum);
        ASSERT_TRUE(d->isVisible()) << "the dialog closed over the refused value";
        EXPECT_EQ(tab->item(0, 1)->text(), "v01");
        EXPECT_TRUE(luate.isEmpty());
        EXPECT_EQ(apasari, 0);
        const QLabel* l = comenzi::refuz_celula(tab);
        ASSERT_TRUE(l);
        EXPECT_TRUE(l->isVisible());
        EXPECT_EQ(l->text(), "cannot understand: 12abc");
        // Under the cell, inside the window.
        const QRect r = tab->visualRect(tab->model()->index(0, 1));
        const QRect celula(tab->viewport()->mapTo(d.get(), r.topLeft()), r.size());
        const QRect linie(l->mapTo(d.get(), QPoint(0, 0)), l->size());
        EXPECT_GE(linie.top(), celula.bottom());
        EXPECT_TRUE(d->rect().contains(linie)) << "cut by the window's edge";
        // Its lines whole, frame and padding included.
        EXPECT_GE(l->height(), l->heightForWidth(l->width()));
        EXPECT_GE(l->height(), l->fontMetrics().height() + 4);
        // The cell the user was at is still the current one.
        EXPECT_EQ(tab->currentRow(), 0);
        EXPECT_EQ(tab->currentColumn(), 1);
        // The keys stay in the editor, on the text as typed, ready to mend.
        ASSERT_TRUE(editor());
        EXPECT_EQ(editor()->text(), "12abc");
        EXPECT_TRUE(editor()->hasFocus());
        EXPECT_TRUE(comenzi::celula_refuzata(editor()));
        QTest::keyClick(editor(), Qt::Key_Escape);
        EXPECT_FALSE(editor());
        EXPECT_FALSE(comenzi::refuz_celula(tab));
        EXPECT_EQ(tab->item(0, 1)->text(), "v01");
        // A new edit begins without the old reason.
        QTest::mouseClick(tab->viewport(), Qt::LeftButton, {}, centru(1, 0));
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("x"));
        EXPECT_FALSE(comenzi::refuz_celula(tab));
        QTest::keyClick(editor(), Qt::Key_Escape);
        EXPECT_EQ(tab->item(1, 0)->text(), "v10");
    }
}

// A refused edit left by a click elsewhere (another cell, a field) has the
// stored value back; its line goes with it, the edit is over, and the click
// does what it points at, also after Enter first kept the edit open.
TEST_F(Celule, AClickAwayEndsARefusedEditAndDoesWhatItPointsAt) {
    for (const bool enter_inainte : {false, true})
        for (const Caz& c : CAZURI) {
            if (tine(c.cum)) continue;
            SCOPED_TRACE(std::string(c.nume) + (enter_inainte ? " after Enter" : ""));
            luate.clear();
            camp->clear();
            scrie(0, 1, QStringLiteral("12abc"));
            if (enter_inainte) {
                QTest::keyClick(editor(), Qt::Key_Return);
                ASSERT_TRUE(comenzi::refuz_celula(tab));
            }
            termina(c.cum);
            EXPECT_FALSE(editor());
            EXPECT_EQ(tab->item(0, 1)->text(), "v01");
            EXPECT_TRUE(luate.isEmpty());
            EXPECT_FALSE(comenzi::refuz_celula(tab)) << "the line outlived its edit";
            ASSERT_TRUE(d->isVisible());
            // A dialog has no status line: a tip by the cell says why, once
            // the click is over.
            EXPECT_TRUE(QToolTip::isVisible());
            EXPECT_EQ(QToolTip::text(), "cannot understand: 12abc");
            // The click took: the keys go where it pointed.
            if (c.cum == Cum::AltaCelula) {
                EXPECT_EQ(tab->currentRow(), 2);
                EXPECT_EQ(tab->currentColumn(), 1);
                EXPECT_EQ(QApplication::focusWidget(), tab);
            } else {
                EXPECT_EQ(QApplication::focusWidget(), camp);
                QTest::keyClicks(camp, QStringLiteral("ok"));
                EXPECT_EQ(camp->text(), "ok");
            }
        }
}

TEST_F(Celule, ATakenValueEndsTheEditAndTheActGoesOn) {
    for (const Caz& c : CAZURI) {
        SCOPED_TRACE(c.nume);
        if (!d->isVisible()) d->show();
        d->activateWindow();
        luate.clear();
        apasari = 0;
        scrie(0, 1, QStringLiteral("L*2"));
        termina(c.cum);
        EXPECT_EQ(luate, QStringList{"L*2"});
        EXPECT_EQ(tab->item(0, 1)->text(), "L*2");
        EXPECT_FALSE(comenzi::refuz_celula(tab));
        EXPECT_EQ(apasari, c.cum == Cum::Buton ? 1 : 0);
        EXPECT_EQ(d->isVisible(), c.cum != Cum::Ok);
        if (c.cum == Cum::Tab) {
            // On to the next cell, open for typing.
            ASSERT_TRUE(editor());
            EXPECT_EQ(tab->currentRow(), 1);
            EXPECT_EQ(tab->currentColumn(), 0);
            QTest::keyClick(editor(), Qt::Key_Escape);
        } else {
            EXPECT_FALSE(editor());
        }
        tab->item(0, 1)->setText(QStringLiteral("v01"));
    }
}

// Mended after a refusal, the value is taken from the same editor.
TEST_F(Celule, ARefusedEditMendedInPlaceIsTaken) {
    scrie(0, 0, QStringLiteral("12abc"));
    QTest::keyClick(editor(), Qt::Key_Return);
    ASSERT_TRUE(editor());
    ASSERT_TRUE(comenzi::refuz_celula(tab));
    // The text is chosen: what is typed replaces it.
    QTest::keyClicks(editor(), QStringLiteral("12"));
    QTest::keyClick(editor(), Qt::Key_Return);
    EXPECT_FALSE(editor());
    EXPECT_EQ(tab->item(0, 0)->text(), "12");
    EXPECT_FALSE(comenzi::refuz_celula(tab));
    EXPECT_TRUE(d->isVisible());
}

// A value of words as long as a page, pasted into a cell: the line under
// the cell, and the tip once a click left the edit, quote it cut to its
// start and end, and the line stays in the window.
TEST_F(Celule, ALongValueOfWordsIsQuotedCut) {
    const QString v = QStringLiteral("abcd ").repeated(2000);
    const QString citat = "cannot understand: abcd abcd abcd abcd abcd abc…abcd abcd ";
    for (const bool enter : {true, false}) {
        SCOPED_TRACE(enter ? "Enter" : "a click on a field");
        QToolTip::hideText();
        scrie(0, 1, QStringLiteral("x"));
        QTest::keyClick(editor(), Qt::Key_A, Qt::ControlModifier);
        QApplication::clipboard()->setText(v);
        QTest::keyClick(editor(), Qt::Key_V, Qt::ControlModifier);
        ASSERT_EQ(editor()->text(), v);
        termina(enter ? Cum::Enter : Cum::Camp);
        if (enter) {
            const QLabel* l = comenzi::refuz_celula(tab);
            ASSERT_TRUE(l);
            EXPECT_EQ(l->text(), citat);
            EXPECT_TRUE(d->rect().contains(QRect(l->mapTo(d.get(), QPoint(0, 0)), l->size())));
            QTest::keyClick(editor(), Qt::Key_Escape);
        } else {
            EXPECT_EQ(QToolTip::text(), citat);
        }
        EXPECT_EQ(tab->item(0, 1)->text(), "v01");
    }
}

// The last row of a full table has its reason under it too, over what lies
// below the table, and still inside the window.
TEST_F(Celule, TheLastRowsReasonStandsUnderIt) {
    tab->setRowCount(40);
    for (int r = 3; r < 40; ++r)
        tab->setItem(r, 0, new QTableWidgetItem(QStringLiteral("x%1").arg(r)));
    tab->scrollToBottom();
    QCoreApplication::processEvents();
    scrie(39, 0, QStringLiteral("12abc"));
    QTest::keyClick(editor(), Qt::Key_Return);
    const QLabel* l = comenzi::refuz_celula(tab);
    ASSERT_TRUE(l);
    const QRect r = tab->visualRect(tab->model()->index(39, 0));
    const QRect celula(tab->viewport()->mapTo(d.get(), r.topLeft()), r.size());
    const QRect linie(l->mapTo(d.get(), QPoint(0, 0)), l->size());
    EXPECT_GE(linie.top(), celula.bottom());
    EXPECT_TRUE(d->rect().contains(linie));
    // Scrolled away from its cell, it goes.
    QTest::keyClick(editor(), Qt::Key_Escape);
    tab->scrollToTop();
    QCoreApplication::processEvents();
    EXPECT_FALSE(comenzi::refuz_celula(tab));
}
