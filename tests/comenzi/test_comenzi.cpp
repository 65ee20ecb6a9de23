/*
 * Drives the command search popup as a user would: a small window is given menus, the popup is
 * opened over it, keys go to its query field, and the rows of its list are read back. The plain
 * functions beneath it, the text simplifier and the menu walk, are tested first without a popup.
 * The fixture opens the popup before each test; a test that changes the menus or the recent
 * commands then opens it again or types a new query before reading the rows. The list of recent
 * commands is shared by the whole process, so it is cleared on both sides of each test.
 */
#include "ajutor.h"
#include "comenzi/comenzi.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QSignalSpy>
#include <QTest>
#include <QTranslator>
#include <memory>

using namespace comenzi;

namespace {

// A small window whose menus hold every kind of entry the walk meets.
struct Fereastra {
    // Owns the menu bar and, through it, the menus and actions; the pointers below only borrow
    // them.
    QMainWindow w;
    QAction* nou;
    QAction* rotatie;
    QAction* dezactivata;
    QAction* ascunsa;
    QAction* aliniaza;
    QAction* centru;
    // Two tests delete this action to see how the popup copes. The pointer dangles from then on
    // and must not be used again.
    QAction* exporta;
    QAction* grila;
    QMenu* recente;

    Fereastra() {
        QMenuBar* mb = w.menuBar();
        QMenu* fisier = mb->addMenu("&File");
        nou = fisier->addAction("&New");
        nou->setShortcut(QKeySequence("Ctrl+N"));
        nou->setStatusTip("A new empty drawing.");
        fisier->addAction("&Open...");
        fisier->addSeparator();
        recente = fisier->addMenu("Recent &Drawings");
        recente->addAction("casa.quilv");
        exporta = fisier->addAction("&Export...");
        exporta->setStatusTip("Write the drawing in all formats.");
        fisier->addAction("   "); // blank text: never a command

        QMenu* editare = mb->addMenu("&Edit");
        aliniaza = editare->addAction("Align &Left");
        aliniaza->setStatusTip("Line up the left edges.");
        centru = editare->addAction("Center &Vertically");
        rotatie = editare->addAction(u"&Rotație"_qs);
        dezactivata = editare->addAction("Disabled Command");
        dezactivata->setEnabled(false);
        ascunsa = editare->addAction("Hidden Command");
        ascunsa->setVisible(false);
        // Expected once in the walk, under File, where it is met first. So the query "di", which
        // finds the other Edit entries by their path, does not find New.
        editare->addAction(nou); // the same action in a second menu
        QMenu* ascuns = editare->addMenu("Panels in Bar");
        // A submenu with this object name is passed over with all it holds: "Secret Panel" must
        // turn up neither in the walk nor for the query "secret".
        ascuns->setObjectName(FARA_CAUTARE);
        ascuns->addAction("Secret Panel");

        QMenu* vedere = mb->addMenu("&View");
        grila = vedere->addAction("Show Grid");
        grila->setCheckable(true);
        QMenu* mai = vedere->addMenu("&More");
        mai->addAction("Zoom In");
        QMenu* adanc = mai->addMenu("Deep");
        adanc->setObjectName(FARA_CAUTARE);
        adanc->addAction("Deep Secret");
        // Its entry keeps the path of the first meeting, File > Recent Drawings, and is not listed
        // again under View > More.
        mai->addMenu(recente); // a submenu reached a second time

        // A top-level menu of that name is still walked.
        QMenu* sus = mb->addMenu("&Tools");
        sus->setObjectName(FARA_CAUTARE);
        sus->addAction("Keyboard Shortcuts...");
        // Sits on the bar itself and not in a menu, so the walk is expected to leave it out.
        mb->addAction("Loose Bar Action");

        w.setGeometry(100, 50, 1000, 700);
    }
};

// Names come from the action kept in each row, not from the row's text, which also holds the
// shortcut and the path. A row whose action has been destroyed gives "?" instead of shifting the
// others.
QStringList nume_randuri(const QListWidget& l) {
    QStringList r;
    for (int i = 0; i < l.count(); ++i) {
        auto a = l.item(i)->data(Qt::UserRole).value<QPointer<QAction>>();
        r << (a ? a->text().remove(u'&') : QString("?"));
    }
    return r;
}

// Gives an empty string when no row is current. Unlike nume_randuri it does not check the action,
// so call it only while the current row's action is alive.
QString curent(const QListWidget& l) {
    const QListWidgetItem* it = l.currentItem();
    return it ? it->data(Qt::UserRole).value<QPointer<QAction>>()->text().remove(u'&') : QString();
}

// The key presses a widget receives.
struct Contor : QObject {
    QList<int> taste;
    bool eventFilter(QObject*, QEvent* ev) override {
        if (ev->type() == QEvent::KeyPress) taste << static_cast<QKeyEvent*>(ev)->key();
        // False lets the key go on to the watched widget, so counting does not change what the
        // list does.
        return false;
    }
};

// The window is declared before the popup that is built on it, so the popup is destroyed first
// even if TearDown did not run.
struct Cautare : ::testing::Test {
    std::unique_ptr<Fereastra> f = std::make_unique<Fereastra>();
    std::unique_ptr<CautareComenzi> c;
    void SetUp() override {
        _recente.clear();
        f->w.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&f->w));
        c = std::make_unique<CautareComenzi>(&f->w);
        c->deschide();
    }
    void TearDown() override {
        c.reset();
        _recente.clear();
    }
    // Replaces the query, then sends the text key by key, so it passes through the same key
    // handling as real typing. An empty text just clears the field.
    void tasteaza(const QString& text) {
        c->e->clear();
        for (QChar ch : text) {
            if (ch.unicode() < 0x80)
                QTest::keyClick(c->e, ch.toLatin1());
            else // a key of another layout: only its text
                QTest::sendKeyEvent(QTest::Click, c->e, Qt::Key_unknown, QString(ch),
                                    Qt::NoModifier);
        }
    }
};

} // namespace

// Each step shows in the first case: "&Rotație" loses its ampersand, ț comes apart into t and a
// mark, the mark is dropped and the rest is put in lower case, giving "rotatie". Both ampersands
// of "a&&b" go, though Qt would show one of them.
TEST(Simplu, DropsMarksAccentsAndCase) {
    const std::pair<QString, QString> cazuri[] = {
        {u"&Rotație"_qs, "rotatie"},
        {"ROTATIE", "rotatie"},
        {u"Șurub ĂÂÎȘȚ"_qs, "surub aaist"},
        {"a&&b", "ab"},
        {u"ﬁle ①"_qs, "file 1"},      // compatibility forms come apart
        {u"İ"_qs, "i"},               // the dot above is a combining mark
        {u"e\u0301"_qs, "e"},         // already decomposed
        {u"x\U0001D165y"_qs, "xy"},   // a combining mark outside the BMP
        {u"\U0001D400BC"_qs, "abc"},  // a letter outside the BMP
        {u"Straße"_qs, u"straße"_qs}, // lower case, not case folding
        {"", ""},
    };
    for (const auto& [in, out] : cazuri)
        EXPECT_EQ(_simplu(in), out) << in.toStdString();
}

// The expected order is that of the menus, with a submenu's entries standing where the submenu
// does. The action's text keeps its ampersand, while the path is made of menu titles without
// theirs.
TEST(ActiuniDin, WalksTheMenusOnceEach) {
    Fereastra f;
    QStringList vazute;
    for (const Comanda& c : actiuni_din(f.w.menuBar()))
        vazute << c.actiune->text() + " | " + c.cale;
    EXPECT_EQ(vazute,
              QStringList({"&New | File", "&Open... | File", "casa.quilv | File > Recent Drawings",
                           "&Export... | File", "Align &Left | Edit", "Center &Vertically | Edit",
                           u"&Rotație | Edit"_qs, "Disabled Command | Edit",
                           "Hidden Command | Edit", "Show Grid | View", "Zoom In | View > More",
                           "Keyboard Shortcuts... | Tools"}));
}

// Two loops: a menu inside itself, and A holding B holding A. Each menu may be entered only once
// or the walk would not end. From Loop it takes One, skips Loop, goes into A and B, skips A and
// takes Two.
TEST(ActiuniDin, SurvivesAMenuThatHoldsItself) {
    QMenuBar mb;
    QMenu* m = mb.addMenu("Loop");
    m->addAction("One");
    m->addMenu(m);
    QMenu* a = m->addMenu("A");
    QMenu* b = a->addMenu("B");
    b->addMenu(a);
    b->addAction("Two");
    QStringList vazute;
    for (const Comanda& c : actiuni_din(&mb))
        vazute << c.actiune->text() + " | " + c.cale;
    EXPECT_EQ(vazute, QStringList({"One | Loop", "Two | Loop > A > B"}));
}

TEST_F(Cautare, OpensCentredWithAnEmptyQuery) {
    EXPECT_TRUE(c->isVisible());
    EXPECT_EQ(c->objectName(), "cautare_comenzi");
    EXPECT_TRUE(c->windowFlags() & Qt::Popup);
    EXPECT_EQ(c->size(), QSize(640, 440));
    const QRect g = f->w.geometry();
    // With the geometry asked for, the centre is (100 + 1099) / 2 = 599, so the popup's left edge
    // is at 599 - 320 = 279 and its top at 50 + 90 = 140. Half of its width of 640 is the 320.
    EXPECT_EQ(c->pos(), QPoint(g.center().x() - 320, g.top() + 90));
    EXPECT_TRUE(c->e->hasFocus());
    EXPECT_EQ(c->e->placeholderText(), "Type a command: rotate, weld, export, align...");

    // Leaves a query behind and moves the window, so that the second opening has both to put
    // right.
    tasteaza("rot");
    c->hide();
    f->w.move(300, 120);
    c->deschide();
    EXPECT_TRUE(c->e->text().isEmpty());
    // All the commands of the walk, with no filter left over from "rot".
    EXPECT_EQ(c->l->count(), 12);
    EXPECT_EQ(c->pos(), QPoint(f->w.geometry().center().x() - 320, f->w.geometry().top() + 90));
}

TEST_F(Cautare, RanksTypedQueries) {
    // The order with no query and nothing run yet: by name, ignoring case, which is why casa.quilv
    // stands between two capitals.
    const QStringList toate = {"Align Left",
                               "casa.quilv",
                               "Center Vertically",
                               "Disabled Command",
                               "Export...",
                               "Hidden Command",
                               "Keyboard Shortcuts...",
                               "New",
                               "Open...",
                               u"Rotație"_qs,
                               "Show Grid",
                               "Zoom In"};
    // Every word of the query must be found, but each may be in the name, the path or the status
    // tip. "file n" finds Export... by File in its path and an n in its tip; "al" finds it by the
    // "all" of its tip. A query that simplifies to nothing, such as "&&", lists everything.
    const std::pair<QString, QStringList> cazuri[] = {
        // Free word order, words inside words, accents and case on either side.
        {"left align", {"Align Left"}},
        {"al", {"Align Left", "Center Vertically", "Export..."}},
        {"ROTATIE", {u"Rotație"_qs}},
        {u"rotaȚie edit"_qs, {u"Rotație"_qs}},
        {"edges", {"Align Left"}},
        {"recent", {"casa.quilv"}},
        {"file n", {"casa.quilv", "Export...", "New", "Open..."}},
        {"   ", toate},
        {"&&", toate},
        {"xyz", {}},
        {"secret", {}},
    };
    for (const auto& [q, asteptat] : cazuri) {
        tasteaza(q);
        EXPECT_EQ(nume_randuri(*c->l), asteptat) << q.toStdString();
    }
}

TEST_F(Cautare, RowsShowKeyAndPath) {
    // Changed after the popup was opened: the row must show the shortcut as it is when the query
    // is typed.
    f->nou->setShortcut(QKeySequence("Ctrl+Shift+N"));
    tasteaza("new");
    ASSERT_EQ(c->l->count(), 1);
    const QListWidgetItem* it = c->l->item(0);
    EXPECT_EQ(it->text(), u"New     Ctrl+Shift+N     — File"_qs);
    EXPECT_EQ(it->toolTip(), "A new empty drawing.");
    tasteaza("zoom");
    // With no shortcut, its part of the row is left out along with its spacing.
    EXPECT_EQ(c->l->item(0)->text(), u"Zoom In     — View > More"_qs);

    // Keys are written in the portable form, whatever names the system's
    // own translation of Qt gives them.
    struct KeysInGerman : QTranslator {
        // No file is loaded, so the base class would call this translator empty although translate
        // has answers.
        bool isEmpty() const override { return false; }
        QString translate(const char* context, const char* text, const char*, int) const override {
            // A null string tells Qt that there is no translation here, so other texts stay as
            // they were.
            if (QByteArrayView(context) != "QShortcut") return {};
            if (QByteArrayView(text) == "Ctrl") return QStringLiteral("Strg");
            if (QByteArrayView(text) == "Shift") return QStringLiteral("Umschalt");
            return {};
        }
    } german;
    QCoreApplication::installTranslator(&german);
    // Proves the translator is in force; without this the check on the row could pass with nothing
    // translated.
    ASSERT_EQ(f->nou->shortcut().toString(QKeySequence::NativeText), "Strg+Umschalt+N");
    tasteaza("new");
    const QString rand = c->l->item(0)->text();
    // Taken out once the row's text is saved, so that later tests see the usual key names.
    QCoreApplication::removeTranslator(&german);
    EXPECT_EQ(rand, u"New     Ctrl+Shift+N     — File"_qs);
}

TEST_F(Cautare, DisabledRowsAreGreyAndDoNothing) {
    QSignalSpy spy(f->dezactivata, &QAction::triggered);
    // A hidden action is a disabled one to Qt: listed, but greyed as well.
    tasteaza("di");
    ASSERT_EQ(nume_randuri(*c->l),
              QStringList({"Disabled Command", "Align Left", "Center Vertically", "Hidden Command",
                           u"Rotație"_qs}));
    EXPECT_FALSE(c->l->item(0)->flags() & Qt::ItemIsEnabled);
    EXPECT_FALSE(c->l->item(3)->flags() & Qt::ItemIsEnabled);
    EXPECT_TRUE(c->l->item(1)->flags() & Qt::ItemIsEnabled);
    // The current row is the first one that can run, not row 0, which is greyed here.
    EXPECT_EQ(curent(*c->l), "Align Left");

    tasteaza("command");
    EXPECT_EQ(c->l->count(), 2);
    // With every match greyed there is no current row, so Enter has nothing to run and the popup
    // stays open.
    EXPECT_EQ(c->l->currentItem(), nullptr);
    QTest::keyClick(c->e, Qt::Key_Return);
    EXPECT_TRUE(c->isVisible());
    QTest::mouseClick(c->l->viewport(), Qt::LeftButton, {},
                      c->l->visualItemRect(c->l->item(0)).center());
    EXPECT_TRUE(c->isVisible());
    // Called directly, because the list already holds back clicks on greyed rows: ruleaza must
    // refuse them by itself.
    c->ruleaza(c->l->item(0));
    EXPECT_TRUE(c->isVisible());
    EXPECT_EQ(spy.count(), 0);

    tasteaza("nothing at all");
    QTest::keyClick(c->e, Qt::Key_Enter);
    EXPECT_TRUE(c->isVisible());
    EXPECT_TRUE(_recente.isEmpty());
}

// The keys are pressed in the query field and the choice moves in the list. The rows for "di" are
// those of the test above, with 0 and 3 greyed, so Up stays on row 1 and Down goes from 2 to 4.
TEST_F(Cautare, ArrowsChooseAndEnterRuns) {
    QSignalSpy spy(f->centru, &QAction::triggered);
    tasteaza("di");
    EXPECT_EQ(curent(*c->l), "Align Left");
    // The list's own navigation passes over the greyed rows.
    QTest::keyClick(c->e, Qt::Key_Up);
    EXPECT_EQ(curent(*c->l), "Align Left");
    QTest::keyClick(c->e, Qt::Key_Down);
    EXPECT_EQ(curent(*c->l), "Center Vertically");
    QTest::keyClick(c->e, Qt::Key_Down);
    EXPECT_EQ(curent(*c->l), u"Rotație"_qs);
    QTest::keyClick(c->e, Qt::Key_Up);
    EXPECT_EQ(curent(*c->l), "Center Vertically");
    // Page keys go the same way; where they land is the list's business.
    Contor contor;
    c->l->installEventFilter(&contor);
    QTest::keyClick(c->e, Qt::Key_PageDown);
    QTest::keyClick(c->e, Qt::Key_PageUp);
    c->l->removeEventFilter(&contor);
    EXPECT_EQ(contor.taste, QList<int>({Qt::Key_PageDown, Qt::Key_PageUp}));
    EXPECT_EQ(c->e->text(), "di"); // the keys never reached the query
    // Where the page keys left the choice is not fixed, so it is set back to Center Vertically,
    // the command that the spy watches.
    c->l->setCurrentRow(2);

    QTest::keyClick(c->e, Qt::Key_Return);
    EXPECT_FALSE(c->isVisible());
    EXPECT_EQ(spy.count(), 1);
    ASSERT_EQ(_recente.size(), 1);
    EXPECT_EQ(_recente[0], f->centru);
}

TEST_F(Cautare, OneClickRunsOnceAndFlipsACheckableCommand) {
    QSignalSpy spy(f->grila, &QAction::triggered);
    tasteaza("grid");
    ASSERT_EQ(c->l->count(), 1);
    QTest::mouseClick(c->l->viewport(), Qt::LeftButton, {},
                      c->l->visualItemRect(c->l->item(0)).center());
    EXPECT_EQ(spy.count(), 1);
    // Also catches a double run: a second trigger would flip the check back to off.
    EXPECT_TRUE(f->grila->isChecked());
    EXPECT_FALSE(c->isVisible());
    // An activation reported for the same click finds the popup closed.
    Q_EMIT c->l->itemActivated(c->l->item(0));
    EXPECT_EQ(spy.count(), 1);
}

TEST_F(Cautare, EscapeClosesThePopup) {
    tasteaza("al");
    QTest::keyClick(c->e, Qt::Key_Escape);
    EXPECT_FALSE(c->isVisible());
}

TEST_F(Cautare, RecentCommandsComeFirst) {
    // Opens, types and presses Enter, so the command run is the first enabled match. ASSERT_FALSE
    // leaves only this lambda: after a failure the test itself goes on.
    auto ruleaza = [&](const QString& q) {
        c->deschide();
        tasteaza(q);
        QTest::keyClick(c->e, Qt::Key_Return);
        ASSERT_FALSE(c->isVisible()) << q.toStdString();
    };
    ruleaza("zoom");
    ruleaza("open");
    ruleaza("zoom"); // again: moves to the front, not twice in the list
    c->deschide();
    // The two commands that were run, latest first, then the others by name.
    EXPECT_EQ(nume_randuri(*c->l).mid(0, 4),
              QStringList({"Zoom In", "Open...", "Align Left", "casa.quilv"}));
    // With a query, recency orders each score group.
    tasteaza("o");
    // Zoom In ran last, yet Open... stands above it: the score counts first, and recency decides
    // only between equal scores.
    EXPECT_EQ(nume_randuri(*c->l).mid(0, 2), QStringList({"Open...", "Zoom In"}));

    // A ninth distinct command pushes out the oldest.
    for (const char* q : {"align", "center", "casa", "export", "keyboard", "new", "show"})
        ruleaza(q);
    // Two commands were kept and seven more ran, nine in all for eight places. Open... falls out
    // and not Zoom In, because running zoom again had moved it to the front.
    EXPECT_EQ(_recente.size(), MAX_RECENTE);
    QStringList recente;
    for (const auto& a : _recente)
        recente << a->text().remove(u'&');
    EXPECT_EQ(recente, QStringList({"Show Grid", "New", "Keyboard Shortcuts...", "Export...",
                                    "casa.quilv", "Center Vertically", "Align Left", "Zoom In"}));

    // A recent command that is destroyed is gone: not listed, not ranked.
    delete f->exporta;
    c->deschide();
    EXPECT_EQ(nume_randuri(*c->l).mid(0, 3),
              QStringList({"Show Grid", "New", "Keyboard Shortcuts..."}));
    EXPECT_FALSE(nume_randuri(*c->l).contains("Export..."));
    // The dead entry is dropped from the list itself, not just hidden from the rows: eight less
    // Export... leaves seven.
    EXPECT_EQ(_recente.size(), 7);
}

// The row outlives its action here, so Enter meets a row with nothing behind it: the popup stays
// open and nothing is recorded as recent. The next query builds the rows again without it.
TEST_F(Cautare, ACommandDestroyedWhileShownIsNeverRun) {
    tasteaza("export");
    ASSERT_EQ(c->l->count(), 1);
    delete f->exporta;
    QTest::keyClick(c->e, Qt::Key_Return);
    EXPECT_TRUE(c->isVisible());
    EXPECT_TRUE(_recente.isEmpty());
    tasteaza("export");
    EXPECT_EQ(c->l->count(), 0);
}

TEST_F(Cautare, ShowsAtMostSixtyRows) {
    QMenu* multe = f->w.menuBar()->addMenu("Many");
    for (int i = 0; i < 75; ++i)
        multe->addAction(QString("Item %1").arg(i, 2, 10, QChar('0')));
    // Opened again now that the menus have grown: 12 commands and 75 new ones make 87, of which 60
    // are shown.
    c->deschide();
    EXPECT_EQ(c->l->count(), 60);
    tasteaza("item");
    ASSERT_EQ(c->l->count(), 60);
    // The numbers are padded to two digits so that order by name is also order by number;
    // unpadded, "Item 10" would come before "Item 2". The cut therefore falls after Item 59.
    EXPECT_EQ(nume_randuri(*c->l).first(), "Item 00");
    EXPECT_EQ(nume_randuri(*c->l).last(), "Item 59");
}

TEST_F(Cautare, Screenshot) {
    f->rotatie->setShortcut(QKeySequence("R"));
    tasteaza("e");
    QApplication::processEvents();
    const QImage img = c->grab().toImage();
    // Only the size is checked; the picture is saved for a person to look at. The image is
    // measured in device pixels, so this holds at a scale of 1.
    EXPECT_EQ(img.size(), QSize(640, 440));
    img.save(captura("cautare_comenzi.png"));
}
