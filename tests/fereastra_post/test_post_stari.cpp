// The post editor's list, edit states, banner and leave prompt, driven by
// clicks and keys.

#include "ajutor_dialog.h"
#include "fereastra_post/fereastra_post.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>

namespace {

using ajutor_dialog::definitie;
using fereastra_post::DialogPost;
using model::Json;

// The helpers read the dialog held in d, so deschide has to come first in each test.
class EditorPost : public ajutor_dialog::MediuDialog {
protected:
    std::unique_ptr<DialogPost> d;

    // Opening again puts a new dialog in d, so a reference from an earlier call must not be used
    // afterwards.
    DialogPost& deschide(const QString& alege = QString()) {
        return ajutor_dialog::arata(d, std::make_unique<DialogPost>(nullptr, alege));
    }
    void clic_rand(int r) { ajutor_dialog::clic_rand(d->lista, r); }
    // Rows are looked up by text at each call, because a save, rename or delete refills the list
    // and moves them. The result -1 means no such row, which the tests also use to show that a
    // post is gone.
    int rand(const QString& nume) const {
        for (int i = 0; i < d->lista->count(); ++i)
            if (d->lista->item(i)->text() == nume) return i;
        return -1;
    }
    // Nothing is selected first, so the keys add to the text already in the field: "!" typed into
    // "Mine" gives "Mine!".
    void tasteaza(QLineEdit* e, const QString& text) {
        e->setFocus();
        QTest::keyClicks(e, text);
    }
    // Looks at the pages and not at the tab widget, which stays enabled for a built-in so that
    // both tabs can still be opened and read.
    bool pagini_active() const {
        return d->taburi->widget(0)->isEnabled() && d->taburi->widget(1)->isEnabled();
    }
};

TEST_F(EditorPost, TheFourEditStatesAndTheirBanners) {
    post_propriu(definitie("GRBL")); // own version of a built-in
    post_propriu(definitie("Mine")); // plain own
    auto& e = deschide();
    // Built-ins first in file order, an own version in the built-in's place.
    ASSERT_EQ(e.lista->count(), 3);
    EXPECT_EQ(e.lista->item(0)->text(), "GRBL");
    EXPECT_EQ(e.lista->item(1)->text(), "ISO");
    EXPECT_EQ(e.lista->item(2)->text(), "Mine");
    EXPECT_EQ(e.lista->item(1)->toolTip(), "Comes with the program");
    EXPECT_EQ(e.lista->item(0)->toolTip(), "Yours");
    EXPECT_TRUE(e.lista->item(0)->font().bold());
    EXPECT_EQ(e.lista->currentRow(), 0);

    // The flags say what the selected row must give: read-only pages, a visible banner, an enabled
    // Delete. A null text_banda goes with a hidden banner, whose old text and button are then not
    // compared.
    struct Caz {
        const char* rand;
        bool kit, banda, sterge;
        const char* text_banda;
        const char* buton;
    };
    const Caz cazuri[] = {
        {"ISO", true, true, false,
         "This postprocessor comes with the program and does not change. Make a copy to adapt it "
         "to your machine.",
         "Copy to change it"},
        {"GRBL", false, true, true,
         "Your version of a postprocessor that comes with the program (it replaces it).",
         "Factory settings"},
        {"Mine", false, false, true, nullptr, nullptr},
    };
    for (const Caz& c : cazuri) {
        // Adds the post's name to a failure message; without it a failure in the loop would not
        // tell which case it came from.
        SCOPED_TRACE(c.rand);
        clic_rand(rand(c.rand));
        EXPECT_EQ(e.sursa->nume, c.rand);
        EXPECT_EQ(pagini_active(), !c.kit);
        EXPECT_TRUE(e.taburi->isEnabled());
        EXPECT_EQ(e.b_salveaza->isEnabled(), !c.kit);
        EXPECT_EQ(e.b_sterge->isEnabled(), c.sterge);
        EXPECT_EQ(e.banda->isVisible(), c.banda);
        if (c.text_banda) {
            EXPECT_EQ(e.t_banda->text(), c.text_banda);
            EXPECT_EQ(e.b_banda->text(), c.buton);
        }
        EXPECT_EQ(e.windowTitle(), QStringLiteral("Postprocessors — ") + c.rand);
        EXPECT_FALSE(e.murdar);
        // The working copy is never the listed record's mapping.
        EXPECT_NE(&*e.date, e.sursa->date.get());
        EXPECT_EQ(*e.date, *e.sursa->date);
    }

    // New: Save on, Delete off, no banner, the unsaved mark in the title.
    e.b_nou->click();
    EXPECT_EQ(e.sursa, nullptr);
    EXPECT_EQ(e.lista->currentRow(), -1);
    EXPECT_TRUE(pagini_active());
    EXPECT_TRUE(e.b_salveaza->isEnabled());
    EXPECT_FALSE(e.b_sterge->isEnabled());
    EXPECT_FALSE(e.banda->isVisible());
    EXPECT_EQ(e.windowTitle(), "Postprocessors — My postprocessor *");
    EXPECT_EQ(e.taburi->currentIndex(), 0);
    EXPECT_TRUE(e.nume->hasFocus());
    // The whole name is selected and has the focus, so the user's first keystroke replaces the
    // suggested name.
    EXPECT_EQ(e.nume->selectedText(), "My postprocessor");
    // Moving between posts and pressing New raised no question, because none of the posts left had
    // unsaved changes.
    EXPECT_TRUE(intrebari.empty());
}

TEST_F(EditorPost, AfterCopyTheHiddenBannerLeavesNoBandAboveTheTabs) {
    post_propriu(definitie("Own"));
    auto& e = deschide(QStringLiteral("Own"));
    // Layout changes are applied through posted events, so positions read before these have run
    // could still be the old ones.
    QCoreApplication::processEvents();
    // The reference height comes from a user's post, which has no banner. The tabs must sit lower
    // while the banner shows and return to exactly this value once it is hidden.
    const int sus = e.taburi->geometry().top();
    clic_rand(rand("ISO"));
    QCoreApplication::processEvents();
    ASSERT_TRUE(e.banda->isVisible());
    EXPECT_GT(e.taburi->geometry().top(), sus);
    // The banner's button makes the copy here, so the banner is hidden while its own button is
    // still handling the click.
    e.b_banda->click();
    QCoreApplication::processEvents();
    EXPECT_FALSE(e.banda->isVisible());
    EXPECT_EQ(e.taburi->geometry().top(), sus);
    EXPECT_TRUE(e.grab().save(ajutor_dialog::captura("post_dupa_copie.png")));
}

TEST_F(EditorPost, FactorySettingsAndCopyToChangeIt) {
    post_propriu(definitie("GRBL"));
    auto& e = deschide(QStringLiteral("GRBL"));
    const QString fisier = QDir(folder_propriu()).filePath("GRBL.qvpost");
    ASSERT_TRUE(QFile::exists(fisier));
    // Unsaved edits are made on purpose: the No answer must keep them, and the Yes answer must
    // drop them with the file.
    tasteaza(e.descriere, "edited");
    ASSERT_TRUE(e.murdar);

    raspunsuri = {QMessageBox::No};
    // The same button does two jobs: on the user's version of a built-in it goes back to the
    // factory post after a question, and on the built-in it makes a copy.
    e.b_banda->click();
    ASSERT_EQ(intrebari.size(), 1u);
    EXPECT_EQ(intrebari[0].titlu, "Factory settings");
    EXPECT_EQ(intrebari[0].text, "Go back to the postprocessor that comes with the program? Your "
                                 "changes to GRBL are lost.");
    EXPECT_TRUE(e.murdar);
    EXPECT_TRUE(QFile::exists(fisier));

    raspunsuri = {QMessageBox::Yes};
    e.b_banda->click();
    EXPECT_FALSE(QFile::exists(fisier));
    EXPECT_EQ(intrebari.size(), 2u); // no leave prompt for the dropped edits
    EXPECT_TRUE(post::e_din_kit(*e.sursa));
    EXPECT_EQ(e.sursa->nume, "GRBL");
    EXPECT_FALSE(pagini_active());
    EXPECT_FALSE(e.murdar);

    // The built-in's banner button copies at once, without a question.
    e.b_banda->click();
    EXPECT_EQ(intrebari.size(), 2u);
    EXPECT_EQ(e.sursa, nullptr);
    // The built-in GRBL now holds the name again, so the copy is numbered.
    EXPECT_EQ(e.nume->text(), "GRBL (2)");
    EXPECT_TRUE(pagini_active());
    EXPECT_TRUE(e.murdar);
}

TEST_F(EditorPost, TheLeavePromptCancelDiscardAndSave) {
    post_propriu(definitie("Mine"));
    auto& e = deschide(QStringLiteral("Mine"));
    const int mine = rand("Mine");
    tasteaza(e.descriere, "x");
    const Json editat = *e.date;
    // The sample output is kept as well, since a cancelled move must not leave the other post's
    // program on show.
    const QString proba = e.proba->toPlainText();

    // Cancel: the edited post's row comes back, edits and mark stay.
    raspunsuri = {QMessageBox::Cancel};
    // The list has already moved to ISO when the question comes up, so Cancel has to put the row
    // back as well as stay on the post.
    clic_rand(rand("ISO"));
    ASSERT_EQ(intrebari.size(), 1u);
    EXPECT_EQ(intrebari[0].titlu, "Postprocessors");
    EXPECT_EQ(intrebari[0].text, "Save the changes to Mine?");
    EXPECT_EQ(e.lista->currentRow(), mine);
    EXPECT_EQ(*e.date, editat);
    EXPECT_TRUE(e.windowTitle().endsWith(" *"));
    EXPECT_EQ(e.proba->toPlainText(), proba);

    // Save that refuses counts as Cancel.
    e.nume->selectAll();
    // Emptying the name is what makes the coming Save refuse; leaving is then called off and the
    // edited post stays open.
    QTest::keyClick(e.nume, Qt::Key_Backspace);
    raspunsuri = {QMessageBox::Save};
    clic_rand(rand("ISO"));
    ASSERT_EQ(avertismente.size(), 1u);
    EXPECT_EQ(avertismente[0].text, "The postprocessor needs a name.");
    EXPECT_EQ(e.lista->currentRow(), mine);
    EXPECT_TRUE(e.murdar);

    // Save from inside the list's own row change: the list is refilled while
    // it reports the change, and the wanted post is loaded from the new list.
    tasteaza(e.nume, "Mine 2");
    raspunsuri = {QMessageBox::Save};
    clic_rand(rand("ISO"));
    EXPECT_EQ(e.sursa->nume, "ISO");
    EXPECT_EQ(e.lista->currentRow(), rand("ISO"));
    // The refill replaces the records, so sursa must be one of the new list and not a pointer kept
    // from before the save.
    EXPECT_NE(std::find(e._lista.begin(), e._lista.end(), e.sursa), e._lista.end());
    EXPECT_FALSE(e.murdar);
    EXPECT_NE(rand("Mine 2"), -1);
    EXPECT_EQ(rand("Mine"), -1);
    // The space in the name becomes a hyphen in the file name, and the file under the old name is
    // gone.
    EXPECT_TRUE(QFile::exists(QDir(folder_propriu()).filePath("Mine-2.qvpost")));
    EXPECT_FALSE(QFile::exists(QDir(folder_propriu()).filePath("Mine.qvpost")));

    // Discard: a new definition not yet saved is gone.
    e.b_nou->click();
    // New was pressed on a clean post and asked nothing; the answer is for leaving the unsaved
    // definition, which has no row to go back to.
    raspunsuri = {QMessageBox::Discard};
    clic_rand(rand("GRBL"));
    EXPECT_EQ(e.sursa->nume, "GRBL");
    EXPECT_EQ(rand("My postprocessor"), -1);
    EXPECT_EQ(e.windowTitle(), "Postprocessors — GRBL");
}

TEST_F(EditorPost, CloseAsksOnlyWithUnsavedChanges) {
    post_propriu(definitie("Mine"));
    auto& e = deschide(QStringLiteral("Mine"));
    tasteaza(e.nume, "!");
    raspunsuri = {QMessageBox::Cancel};
    // Escape closes a dialog by a way other than the Close button, and it must ask the same
    // question.
    QTest::keyClick(&e, Qt::Key_Escape);
    EXPECT_TRUE(e.isVisible());
    EXPECT_EQ(intrebari.size(), 1u);
    raspunsuri = {QMessageBox::Discard};
    e.b_inchide->click();
    EXPECT_FALSE(e.isVisible());
    EXPECT_EQ(e.result(), QDialog::Rejected);

    auto& f = deschide();
    f.b_inchide->click();
    EXPECT_FALSE(f.isVisible());
    // The count runs on across both dialogs: two questions came from the first, and the unchanged
    // second one added none.
    EXPECT_EQ(intrebari.size(), 2u);
}

TEST_F(EditorPost, WithNoPostAtAllOnlyNewAndImportWork) {
    // The built-in files must go before the dialog opens, as it fills its list then.
    QFile::remove(kit.filePath("iso.qvpost"));
    QFile::remove(kit.filePath("grbl.qvpost"));
    auto& e = deschide();
    EXPECT_EQ(e.lista->count(), 0);
    EXPECT_FALSE(e.date.has_value());
    EXPECT_EQ(e.windowTitle(), "Postprocessors");
    EXPECT_FALSE(e.banda->isVisible());
    EXPECT_FALSE(pagini_active());
    EXPECT_FALSE(e.b_salveaza->isEnabled());
    EXPECT_FALSE(e.b_sterge->isEnabled());
    EXPECT_TRUE(e.b_nou->isEnabled() && e.b_importa->isEnabled());
    // A change of a control with nothing loaded changes nothing.
    e.pe_scula->click();
    EXPECT_FALSE(e.date.has_value());

    e.b_nou->click();
    ASSERT_TRUE(e.date.has_value());
    EXPECT_EQ((*e.date)["nume"], "My postprocessor");
    EXPECT_EQ((*e.date)["format"], "qvpost");
    // With no default post to take blocks from, New falls back on a minimal one: a single block
    // for tools 1 to 99 that ends with M30.
    EXPECT_EQ((*e.date)["posturi"],
              ajutor_dialog::j(R"([{"nume":"Generic","scule":[1,99],"inceput":[],"schimbare":[],)"
                               R"("sfarsit":["M30"]}])"));
    EXPECT_TRUE(pagini_active());
    EXPECT_TRUE(e.b_salveaza->isEnabled());
    EXPECT_TRUE(e.eroare->text().isEmpty());
    e.b_salveaza->click();
    // The first save has to turn an empty list into one row and tie the editor to that new record.
    ASSERT_EQ(e.lista->count(), 1);
    EXPECT_EQ(e.sursa->nume, "My postprocessor");
}

} // namespace

namespace {

TEST_F(EditorPost, ScreenshotsOfBothTabsForABuiltInAndAnOwnPost) {
    Json propriu = definitie("Shop router");
    // Tools 100 to 120 stay clear of the first block's. Json::array is spelled out because bare
    // braces round one string could be taken as the string itself and not as a list.
    propriu["posturi"].push_back(Json{{"nume", "Drill"},
                                      {"scule", {100, 120}},
                                      {"inceput", Json::array({"G17 G21"})},
                                      {"schimbare", Json::array({"T[T] M6"})},
                                      {"sfarsit", Json::array({"M30"})}});
    propriu["numerotare"] = Json{{"format", "N{n}"}, {"start", 10}, {"pas", 10}};
    post_propriu(propriu);
    for (const char* n : {"ISO", "Shop router"}) {
        auto& e = deschide(QString::fromUtf8(n));
        for (int t = 0; t < 2; ++t) {
            e.taburi->setCurrentIndex(t);
            // The tab switch has to be laid out before the picture is taken.
            QCoreApplication::processEvents();
            // Gives four names, from post_kit_general.png to post_propriu_blocuri.png, so no
            // picture overwrites another.
            const QString f = QStringLiteral("post_%1_%2.png")
                                  .arg(post::e_din_kit(*e.sursa) ? "kit" : "propriu")
                                  .arg(t == 0 ? "general" : "blocuri");
            // Checks only that the picture could be saved; what it shows is not compared with
            // anything.
            EXPECT_TRUE(e.grab().save(ajutor_dialog::captura(f)));
        }
    }
}

} // namespace
