/*
 * Drives the shortcut dialog with simulated clicks and key presses, over a registry of eight
 * actions that the fixture rebuilds for each test. Edits stay in the dialog's key fields until OK
 * writes the differences from the built-in keys to the settings and puts the keys on the actions,
 * while Cancel drops them. The tests therefore compare three places: the fields, the stored JSON
 * text and the actions. Tests that need saved keys store them and call aplica_salvate before they
 * build the dialog.
 */
#include "ajutor.h"
#include "comenzi/scurtaturi.h"
#include "comun/temp.h"

#include <QAction>
#include <QApplication>
#include <QDialogButtonBox>
#include <QHeaderView>
#include <QKeySequenceEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>
#include <QTableWidget>
#include <QTest>
#include <memory>
#include <vector>

using namespace scurtaturi;

namespace {

// Members are destroyed in reverse order: the registry first, then the actions it points to, then
// the settings it was built on, and last the folder that holds the ini file. Keep that order when
// adding members.
struct Dialog : ::testing::Test {
    FolderTemporar dir;
    QSettings setari{dir.cale("setari.ini"), QSettings::IniFormat};
    std::vector<std::unique_ptr<QAction>> actiuni;
    std::unique_ptr<Scurtaturi> s;

    // Registration order differs from the name order on purpose.
    void SetUp() override {
        s = std::make_unique<Scurtaturi>(setari);
        adauga("nou", "&New", "Ctrl+N");
        adauga("salveaza", "Save", "Ctrl+S");
        adauga("weld", "Weld", "");
        adauga("salveaza_ca", "Save As...", "Ctrl+Shift+S");
        // Lower-cased, this name starts with U+00E1, which lies after every ASCII letter, so the
        // row comes last although its code would sort first.
        adauga("abc", u"Ábc"_qs, "");
        adauga("zed", "Zed", "F1");
        // Equal to the "Weld" row once lower-cased but registered later, which makes a tie that
        // only a stable sort keeps in order.
        adauga("copie", "weld", "");
        adauga("al_st", "Align Left", "");
    }

    // The key has to be on the action before s->adauga, because the registry takes the built-in
    // key from the action itself. The registry gets a plain pointer while actiuni owns the object;
    // growth of the vector moves the unique_ptr, not the QAction, so that pointer stays valid.
    void adauga(const QString& cod, const QString& text, const QString& tasta) {
        auto a = std::make_unique<QAction>(text);
        a->setShortcut(QKeySequence(tasta));
        s->adauga(cod, text, a.get());
        actiuni.push_back(std::move(a));
    }

    // The code must be registered, since the result of gaseste is dereferenced directly.
    QAction* a(const QString& cod) { return s->lista.gaseste(cod)->actiune; }

    // Rows and coduri share one order, so an index in the list is a table row. Searching hides
    // rows without removing them, so the index holds under a filter too. An unknown code gives -1.
    static int rand(const DialogScurtaturi& d, const QString& cod) {
        return static_cast<int>(d.coduri.indexOf(cod));
    }
    // A non-empty style sheet counts as red here; the colour itself is checked by pixel in
    // ConflictsAreRedAndBlockOk.
    static bool rosu(const DialogScurtaturi& d, const QString& cod) {
        return !d.campuri.valoare(cod)->styleSheet().isEmpty();
    }
    static bool ok(const DialogScurtaturi& d) {
        return d.butoane->button(QDialogButtonBox::Ok)->isEnabled();
    }
    // Compares the whole button text and gives nullptr when no button has it, so a renamed button
    // has to be renamed in the tests as well.
    static QPushButton* buton(DialogScurtaturi& d, const QString& text) {
        for (QPushButton* b : d.findChildren<QPushButton*>())
            if (b->text() == text) return b;
        return nullptr;
    }
    // Keeps table order, so comparing the result checks the order of the rows along with the
    // filter.
    static QStringList vizibile(const DialogScurtaturi& d) {
        QStringList r;
        for (int i = 0; i < d.tab->rowCount(); ++i)
            if (!d.tab->isRowHidden(i)) r << d.coduri[i];
        return r;
    }
    // The user clicks the row's key field and presses the keys.
    static void inregistreaza(DialogScurtaturi& d, const QString& cod, Qt::Key k,
                              Qt::KeyboardModifiers m = Qt::NoModifier) {
        QKeySequenceEdit* camp = d.campuri.valoare(cod);
        // The click gives the field the focus first, so the dialog must already be shown and
        // exposed when this is called.
        QTest::mouseClick(camp, Qt::LeftButton);
        QTest::keyClick(camp, k, m);
    }
};

} // namespace

TEST_F(Dialog, RowsByNameWithKeysAndTooltips) {
    DialogScurtaturi d(*s);
    EXPECT_EQ(d.windowTitle(), "Keyboard Shortcuts");
    EXPECT_EQ(d.size(), QSize(640, 640));
    // Lower-cased names in code-point order; "Weld" and "weld" keep their order.
    EXPECT_EQ(d.coduri, QStringList({"al_st", "nou", "salveaza", "salveaza_ca", "weld", "copie",
                                     "zed", "abc"}));
    ASSERT_EQ(d.tab->rowCount(), 8);
    ASSERT_EQ(d.tab->columnCount(), 2);
    EXPECT_EQ(d.tab->horizontalHeaderItem(0)->text(), "Function");
    EXPECT_EQ(d.tab->horizontalHeaderItem(1)->text(), "Shortcut");
    EXPECT_EQ(d.tab->columnWidth(1), 200);
    // The dialog has not been shown, so isVisible would be false for any child; isVisibleTo tells
    // whether the header would appear together with the dialog.
    EXPECT_FALSE(d.tab->verticalHeader()->isVisibleTo(&d));
    const QTableWidgetItem* nou = d.tab->item(rand(d, "nou"), 0);
    // The mnemonic mark of "&New" is gone from the name.
    EXPECT_EQ(nou->text(), "New");
    EXPECT_FALSE(nou->flags() & Qt::ItemIsEditable);
    EXPECT_EQ(nou->toolTip(), "Default: Ctrl+N");
    // Without a built-in key there is no default to tell, so the tooltip stays empty.
    EXPECT_TRUE(d.tab->item(rand(d, "weld"), 0)->toolTip().isEmpty());
    EXPECT_EQ(d.campuri.valoare("salveaza_ca")->keySequence(), QKeySequence("Ctrl+Shift+S"));
    EXPECT_EQ(d.tab->cellWidget(rand(d, "zed"), 1), d.campuri.valoare("zed"));
    EXPECT_TRUE(d.eroare->text().isEmpty());
    EXPECT_TRUE(ok(d));
    // taste() lists the commands without a key as well, in row order.
    EXPECT_EQ(d.taste().chei(), std::vector<QString>(d.coduri.begin(), d.coduri.end()));
}

TEST_F(Dialog, EmptyRegistry) {
    Scurtaturi gol(setari);
    DialogScurtaturi d(gol);
    EXPECT_EQ(d.tab->rowCount(), 0);
    EXPECT_TRUE(d.eroare->text().isEmpty());
    EXPECT_TRUE(ok(d));
}

TEST_F(Dialog, RecordsOneKeyCombination) {
    DialogScurtaturi d(*s);
    d.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&d));
    QKeySequenceEdit* camp = d.campuri.valoare("weld");
    inregistreaza(d, "weld", Qt::Key_W, Qt::ControlModifier | Qt::ShiftModifier);
    // Ended at once: no second combination is waited for.
    EXPECT_EQ(camp->keySequence(), QKeySequence("Ctrl+Shift+W"));
    EXPECT_EQ(camp->keySequence().count(), 1);
    EXPECT_EQ(d.taste().valoare("weld"), "Ctrl+Shift+W");
    // The next press starts a new recording instead of extending this one.
    QTest::keyClick(camp, Qt::Key_F4);
    EXPECT_EQ(camp->keySequence(), QKeySequence("F4"));
    // While Qt waits for a further combination it adds dots to the shown text, so plain "F4" also
    // proves that the recording has ended.
    EXPECT_EQ(camp->findChild<QLineEdit*>()->text(),
              QKeySequence("F4").toString(QKeySequence::NativeText));
    // Nothing reaches the action before OK.
    EXPECT_TRUE(a("weld")->shortcut().isEmpty());
}

TEST_F(Dialog, ConflictsAreRedAndBlockOk) {
    DialogScurtaturi d(*s);
    d.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&d));
    inregistreaza(d, "weld", Qt::Key_N, Qt::ControlModifier);
    EXPECT_TRUE(rosu(d, "nou"));
    EXPECT_TRUE(rosu(d, "weld"));
    EXPECT_FALSE(rosu(d, "salveaza"));
    // Names follow the rows, not the order of the edits: New is in row 1 and Weld in row 4.
    EXPECT_EQ(d.eroare->text(), "Ctrl+N is used by: New, Weld.");
    EXPECT_FALSE(ok(d));

    // The red reaches the line edit inside the key field.
    QLineEdit* interior = d.campuri.valoare("weld")->findChild<QLineEdit*>();
    ASSERT_TRUE(interior);
    const QImage img = interior->grab().toImage();
    // An exact colour match needs bare background, so the sampled point must stay clear of the key
    // text and the clear button.
    EXPECT_EQ(img.pixelColor(img.width() / 2 + 20, img.height() / 2), QColor("#ffd6d6"));

    // A second conflict: all four red, the message names the one met first.
    inregistreaza(d, "al_st", Qt::Key_S, Qt::ControlModifier);
    for (const char* cod : {"nou", "weld", "salveaza", "al_st"})
        EXPECT_TRUE(rosu(d, cod)) << cod;
    // Align Left is in row 0, ahead of New in row 1, so the Ctrl+S group is met first although the
    // Ctrl+N conflict was made earlier.
    EXPECT_EQ(d.eroare->text(), "Ctrl+S is used by: Align Left, Save.");
    QTest::qWait(300); // the clear buttons fade in
    d.grab().save(captura("dialog_scurtaturi_conflict.png"));

    // Clear Selected on one of them clears that conflict alone.
    QTest::mouseClick(d.tab->viewport(), Qt::LeftButton, {},
                      d.tab->visualItemRect(d.tab->item(rand(d, "al_st"), 0)).center());
    // visualItemRect gives viewport coordinates, hence the click on the viewport. Clear Selected
    // works on the current row, so the click must have moved it here.
    ASSERT_EQ(d.tab->currentRow(), rand(d, "al_st"));
    QTest::mouseClick(buton(d, "Clear Selected"), Qt::LeftButton);
    EXPECT_TRUE(d.campuri.valoare("al_st")->keySequence().isEmpty());
    EXPECT_FALSE(rosu(d, "salveaza"));
    EXPECT_EQ(d.eroare->text(), "Ctrl+N is used by: New, Weld.");
    EXPECT_FALSE(ok(d));

    // Clearing either key of the last conflict enables OK again.
    d.tab->setCurrentCell(rand(d, "nou"), 0);
    d._sterge_aleasa();
    EXPECT_FALSE(rosu(d, "nou"));
    EXPECT_FALSE(rosu(d, "weld"));
    EXPECT_TRUE(d.eroare->text().isEmpty());
    EXPECT_TRUE(ok(d));
    // This field belongs to weld, whose key was not touched: its red has to go because nou gave up
    // the shared key. The earlier image serves only for its size.
    EXPECT_TRUE(interior->grab().toImage().pixelColor(img.width() / 2 + 20, img.height() / 2) !=
                QColor("#ffd6d6"));
}

// Only the registry's own commands can be in conflict: a key the window
// keeps outside it (the grid's F9) makes no conflict group.
TEST_F(Dialog, AKeyOutsideTheRegistryIsNoConflict) {
    DialogScurtaturi d(*s);
    d.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&d));
    inregistreaza(d, "zed", Qt::Key_F9);
    EXPECT_FALSE(rosu(d, "zed"));
    EXPECT_TRUE(d.eroare->text().isEmpty());
    EXPECT_TRUE(ok(d));
}

TEST_F(Dialog, ConflictsAlreadyStoredShowAtOpening) {
    setari.setValue(CHEIE, R"({"weld": "Ctrl+N"})");
    s->aplica_salvate();
    DialogScurtaturi d(*s);
    EXPECT_TRUE(rosu(d, "weld"));
    EXPECT_TRUE(rosu(d, "nou"));
    // The conflict check runs at construction too, so OK is blocked before any edit.
    EXPECT_FALSE(ok(d));
    // A key the user gave brings no "Default" tooltip.
    EXPECT_TRUE(d.tab->item(rand(d, "weld"), 0)->toolTip().isEmpty());
}

TEST_F(Dialog, SearchesNamesAndKeys) {
    // Set after registration, so the built-in key stays empty; the search can find F12 only if the
    // dialog reads the action's current key.
    a("abc")->setShortcut(QKeySequence("F12"));
    DialogScurtaturi d(*s);
    // The text is trimmed and looked for, ignoring case, inside both name and key. "shift+s" is
    // found only in "Ctrl+Shift+S", and blanks alone trim to nothing and leave all rows shown.
    const std::pair<QString, QStringList> cazuri[] = {
        {"ALI", {"al_st"}},
        {"save", {"salveaza", "salveaza_ca"}},
        {"  weld ", {"weld", "copie"}},
        {"f1", {"zed", "abc"}}, // "F12" holds "f1"
        {"shift+s", {"salveaza_ca"}},
        {"   ", d.coduri},
        {"nimic", {}},
    };
    for (const auto& [text, asteptat] : cazuri) {
        d.cauta->setText(text);
        EXPECT_EQ(vizibile(d), asteptat) << text.toStdString();
    }
    // A key recorded afterwards does not refilter.
    d.cauta->setText("f1");
    d.campuri.valoare("nou")->setKeySequence(QKeySequence("F1"));
    EXPECT_EQ(vizibile(d), QStringList({"zed", "abc"}));
    // Setting the same text again would emit no change signal, so the text goes through "f" to
    // make the filter run anew and find nou by its F1.
    d.cauta->setText("f");
    d.cauta->setText("f1");
    EXPECT_EQ(vizibile(d), QStringList({"nou", "zed", "abc"}));
}

TEST_F(Dialog, AllDefaultsThenOkStoresNothing) {
    // A stored empty text means that the user removed the key, which is different from having no
    // entry: nou loses Ctrl+N here.
    setari.setValue(CHEIE, R"({"nou": "", "weld": "Ctrl+W"})");
    s->aplica_salvate();
    DialogScurtaturi d(*s);
    d.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&d));
    QTest::mouseClick(buton(d, "All Defaults"), Qt::LeftButton);
    EXPECT_EQ(d.campuri.valoare("nou")->keySequence(), QKeySequence("Ctrl+N"));
    EXPECT_TRUE(d.campuri.valoare("weld")->keySequence().isEmpty());
    EXPECT_TRUE(a("weld")->shortcut() == QKeySequence("Ctrl+W")); // not before OK
    QTest::mouseClick(d.butoane->button(QDialogButtonBox::Ok), Qt::LeftButton);
    EXPECT_EQ(d.result(), QDialog::Accepted);
    // Each key equals its built-in one, so no difference is left; the value is written as an empty
    // object, not removed.
    EXPECT_EQ(setari.value(CHEIE).toString(), "{}");
    EXPECT_EQ(a("nou")->shortcut(), QKeySequence("Ctrl+N"));
    EXPECT_TRUE(a("weld")->shortcut().isEmpty());
}

TEST_F(Dialog, OkStoresTheRecordedKeys) {
    DialogScurtaturi d(*s);
    d.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&d));
    inregistreaza(d, "weld", Qt::Key_W, Qt::ControlModifier);
    d.tab->setCurrentCell(rand(d, "salveaza"), 1);
    d._sterge_aleasa();
    QTest::mouseClick(d.butoane->button(QDialogButtonBox::Ok), Qt::LeftButton);
    // Only the two changed commands are stored, the cleared one as empty text. Their order is not
    // that of the edits, as weld was recorded first.
    EXPECT_EQ(setari.value(CHEIE).toString(), R"({"salveaza": "", "weld": "Ctrl+W"})");
    EXPECT_EQ(a("weld")->shortcut(), QKeySequence("Ctrl+W"));
    EXPECT_TRUE(a("salveaza")->shortcut().isEmpty());
}

TEST_F(Dialog, CancelChangesNothing) {
    setari.setValue(CHEIE, R"({"weld": "Ctrl+W"})");
    s->aplica_salvate();
    DialogScurtaturi d(*s);
    d.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&d));
    inregistreaza(d, "nou", Qt::Key_F5);
    // This empties weld's field while its action holds Ctrl+W, so Cancel has a real difference to
    // drop.
    QTest::mouseClick(buton(d, "All Defaults"), Qt::LeftButton);
    QTest::mouseClick(d.butoane->button(QDialogButtonBox::Cancel), Qt::LeftButton);
    EXPECT_EQ(d.result(), QDialog::Rejected);
    EXPECT_EQ(setari.value(CHEIE).toString(), R"({"weld": "Ctrl+W"})");
    EXPECT_EQ(a("nou")->shortcut(), QKeySequence("Ctrl+N"));
    EXPECT_EQ(a("weld")->shortcut(), QKeySequence("Ctrl+W"));
}

TEST_F(Dialog, ClearSelectedWithoutACurrentRowDoesNothing) {
    DialogScurtaturi d(*s);
    const Taste inainte = d.taste();
    // Row and column -1 are Qt's way of having no current cell.
    d.tab->setCurrentCell(-1, -1);
    ASSERT_EQ(d.tab->currentRow(), -1);
    QTest::mouseClick(buton(d, "Clear Selected"), Qt::LeftButton);
    EXPECT_TRUE(d.taste() == inainte);
}
