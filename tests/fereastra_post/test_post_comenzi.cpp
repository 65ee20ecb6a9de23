// The post editor's commands: New, Copy, Import of .pp files, Delete and
// Save with the machine profiles kept in step, and the write failures.

#include "ajutor_dialog.h"
#include "fereastra_post/fereastra_post.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>

namespace {

using ajutor_dialog::definitie;
using ajutor_dialog::j;
using fereastra_post::DialogPost;
using model::Json;

// The macro has to expand to a string literal, because it is joined to "/pp" at compile time.
const QString PP = QStringLiteral(QUILVANE_TESTE_CAM "/pp");

// Each test opens the dialog through deschide, which fills d; redenumeste works on d and so can't
// be called before it.
class ComenziPost : public ajutor_dialog::MediuDialog {
protected:
    std::unique_ptr<DialogPost> d;

    // The reference stays good only while d holds that dialog. With an empty alege no post is
    // asked for and the editor starts on the first one of the list, GRBL in the import test.
    DialogPost& deschide(const QString& alege = QString()) {
        return ajutor_dialog::arata(d, std::make_unique<DialogPost>(nullptr, alege));
    }
    // Selecting everything first makes the typed text replace the old name instead of extending
    // it. Real key events are used so that the edit takes the same path as a user's typing.
    void redenumeste(const QString& nou) {
        d->nume->setFocus();
        d->nume->selectAll();
        QTest::keyClicks(d->nume, nou);
    }
    // The path goes through post::nume_fisier because a post's name and its file name are not the
    // same thing: "B" and "B!" share one file.
    QString fisier(const QString& nume) const {
        return QDir(folder_propriu()).filePath(post::nume_fisier(nume));
    }
    QString post_profil(const QString& nume) const {
        const auto p = profiluri::gaseste(nume);
        return p ? p->post : QStringLiteral("<none>");
    }
};

TEST_F(ComenziPost, NewTakesTheDefaultPostAndAFreeName) {
    post_propriu(definitie("My postprocessor"));
    // The lower-case spelling matters: the search for a free name ignores case, so this one takes
    // number 2 and the new post must get 3.
    post_propriu(definitie("my postprocessor (2)"));
    auto& e = deschide();
    e.b_nou->click();
    EXPECT_EQ((*e.date)["nume"], "My postprocessor (3)");
    EXPECT_FALSE(e.date->contains("implicit"));
    EXPECT_EQ((*e.date)["descriere"], j(R"({"en":""})"));
    // The default post's settings and blocks.
    EXPECT_EQ((*e.date)["posturi"], definitie("ISO")["posturi"]);
    // No row is current, because the new definition exists only in the editor and the list shows
    // stored posts.
    EXPECT_EQ(e.lista->currentRow(), -1);
}

TEST_F(ComenziPost, CopyOfTheDefaultBuiltInIsEditableAndNotDefault) {
    auto& e = deschide(QStringLiteral("ISO"));
    e.b_copie->click();
    // ISO itself is stored, so its name is taken and the copy gets the first free number, 2.
    EXPECT_EQ(e.nume->text(), "ISO (2)");
    EXPECT_FALSE(e.date->contains("implicit"));
    EXPECT_TRUE(e.taburi->widget(0)->isEnabled());

    // A never-saved definition whose name is free keeps its name when copied.
    redenumeste("Fresh");
    // Answers are set before the click, since the message box is answered while the click is still
    // being handled.
    raspunsuri = {QMessageBox::Discard};
    e.b_copie->click();
    // "Fresh" was never stored, so nothing holds the name and no number is added, unlike with ISO
    // above.
    EXPECT_EQ(e.nume->text(), "Fresh");

    // After Discard the stored source is copied, not the dropped edits.
    post_propriu(definitie("Mine"));
    raspunsuri = {QMessageBox::Discard};
    // "Mine" was written after the dialog opened, so this load has to find a post that the first
    // list didn't have.
    e._umple(QStringLiteral("Mine"));
    e.descriere->setFocus();
    QTest::keyClicks(e.descriere, "dropped");
    raspunsuri = {QMessageBox::Discard};
    e.b_copie->click();
    EXPECT_EQ(e.nume->text(), "Mine (2)");
    // The stored "Mine" has no description, so the key could be here only if the typed "dropped"
    // had leaked into the copy.
    EXPECT_FALSE(e.date->contains("descriere"));
}

TEST_F(ComenziPost, ImportOfTwoPpFilesMakesOneUnsavedPostWithTwoBlocks) {
    auto& e = deschide();
    // Cancelled in the file dialog: nothing changes.
    e.b_importa->click();
    ASSERT_EQ(dialoguri_fisier.size(), 1u);
    EXPECT_EQ(dialoguri_fisier[0].titlu, "Import postprocessor");
    EXPECT_EQ(e.sursa->nume, "GRBL");

    // Both files are picked in one opening of the dialog, which is why they become two blocks of
    // one post and not two posts.
    fisiere_alese = {{PP + "/Router_spindle.pp", PP + "/Router_drill.pp"}};
    e.b_importa->click();
    ASSERT_TRUE(e.date.has_value());
    // A null sursa marks a definition with no stored record behind it; together with murdar it
    // means that Save still has to create the file.
    EXPECT_EQ(e.sursa, nullptr);
    EXPECT_TRUE(e.murdar);
    EXPECT_EQ((*e.date)["posturi"].size(), 2u);
    EXPECT_EQ(e.blocuri->count(), 2);
    ASSERT_EQ(informatii.size(), 1u);
    EXPECT_EQ(informatii[0].titlu, "Import postprocessor");
    const QString n = e.nume->text();
    EXPECT_TRUE(
        informatii[0].text.startsWith(n + " is ready: check it on the sample program, then Save."));
    // Each converter message on its own line with a bullet.
    const QStringList linii = informatii[0].text.split('\n');
    // The message has the headline at index 0, an empty line at 1 and the bullets from 2 on.
    // Asking for more than two lines keeps the loop below from passing with no bullet at all.
    ASSERT_GT(linii.size(), 2);
    EXPECT_TRUE(linii[1].isEmpty());
    for (int i = 2; i < linii.size(); ++i)
        EXPECT_TRUE(linii[i].startsWith(QStringLiteral("• "))) << linii[i].toStdString();
    EXPECT_TRUE(e.eroare->text().isEmpty());
    EXPECT_EQ(judeca_gcode(e._fisiere), "");
    // Nothing is written until Save.
    EXPECT_FALSE(QDir(folder_propriu()).exists());
    e.b_salveaza->click();
    EXPECT_TRUE(QFile::exists(fisier(n)));
    // The file on disk is compared with the record found by name, so the post must be both written
    // and listed again after Save.
    EXPECT_EQ(judeca_json(fisier(n), *post::gaseste(n)->date), "");

    // A file that is not a post: refused in a box, the editor as it was.
    const QString rau = lucru.filePath("rau.pp");
    {
        // The inner scope closes the file, and so flushes it, before the import reads it.
        QFile f(rau);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("os.execute('rm -rf /')\n");
    }
    // This is a copy by value, so it can't follow a change that the refused import might make to
    // the working definition.
    const Json inainte = *e.date;
    fisiere_alese = {{rau}};
    e.b_importa->click();
    ASSERT_EQ(avertismente.size(), 1u);
    EXPECT_EQ(avertismente[0].titlu, "Import postprocessor");
    EXPECT_EQ(avertismente[0].text, "rau.pp is not a postprocessor (.pp).");
    EXPECT_EQ(*e.date, inainte);
    EXPECT_FALSE(e.murdar);
}

TEST_F(ComenziPost, DeleteRewritesTheProfilesThatUsedThePost) {
    post_propriu(definitie("Mine"));
    profil("Router", "Mine");
    profil("Laser", "Mine");
    profil("Other", "ISO");
    auto& e = deschide(QStringLiteral("Mine"));

    raspunsuri = {QMessageBox::No};
    e.b_sterge->click();
    ASSERT_EQ(intrebari.size(), 1u);
    EXPECT_EQ(intrebari[0].titlu, "Delete");
    // The profiles are listed by name, Laser before Router, although Router was created first.
    // "Other" uses ISO and must not appear.
    EXPECT_EQ(intrebari[0].text, "Delete the postprocessor Mine?\nMachine profiles that use it get "
                                 "the default one: Laser, Router");
    EXPECT_TRUE(QFile::exists(fisier("Mine")));

    raspunsuri = {QMessageBox::Yes};
    e.b_sterge->click();
    EXPECT_FALSE(QFile::exists(fisier("Mine")));
    // An empty post name is how a profile asks for the default post, so the two profiles don't
    // keep a name that no longer exists.
    EXPECT_EQ(post_profil("Router"), "");
    EXPECT_EQ(post_profil("Laser"), "");
    EXPECT_EQ(post_profil("Other"), "ISO");
    for (const char* n : {"Router", "Laser"}) {
        const auto p = profiluri::gaseste(n);
        // Checks the profile's file against its loaded form, so the change must have reached the
        // disk in a form that reads back the same.
        EXPECT_EQ(judeca_json(*p->cale, p->in_dict()), "") << n;
    }
    EXPECT_EQ(e.lista->currentRow(), 0);
    EXPECT_FALSE(e.murdar);

    // The user's version of a built-in: the profiles keep the name.
    post_propriu(definitie("GRBL"));
    // Deleting the user's GRBL uncovers the built-in of the same name. The profile's reference
    // therefore still resolves and must stay as it is, even though the question lists Cnc.
    profil("Cnc", "GRBL");
    e._umple(QStringLiteral("GRBL"));
    raspunsuri = {QMessageBox::Yes};
    e.b_sterge->click();
    EXPECT_NE(intrebari.back().text.indexOf("Cnc"), -1);
    EXPECT_EQ(post_profil("Cnc"), "GRBL");
    EXPECT_TRUE(post::e_din_kit(*post::gaseste("GRBL")));
}

TEST_F(ComenziPost, RenameMovesTheFileAndTheProfilesFollow) {
    post_propriu(definitie("A"));
    profil("Router", "A");
    auto& e = deschide(QStringLiteral("A"));
    redenumeste("B");
    // Saving under a new name has three effects to keep together: the new file is written, the old
    // one goes, and the profiles that named "A" now name "B".
    e.b_salveaza->click();
    EXPECT_FALSE(QFile::exists(fisier("A")));
    EXPECT_TRUE(QFile::exists(fisier("B")));
    EXPECT_EQ(post_profil("Router"), "B");
    EXPECT_EQ(e.sursa->nume, "B");
    EXPECT_EQ(e.lista->currentItem()->text(), "B");
    EXPECT_EQ(e.windowTitle(), "Postprocessors — B");

    // Two names of one file name: one file remains, holding the new name.
    redenumeste("B!");
    // Here the old and the new path are the same file. Removing the old path after writing the new
    // one would delete the post just saved.
    e.b_salveaza->click();
    const QStringList fisiere = QDir(folder_propriu()).entryList({"*.qvpost"}, QDir::Files);
    ASSERT_EQ(fisiere.size(), 1) << fisiere.join(",").toStdString();
    EXPECT_EQ(post::_citeste(QDir(folder_propriu()).filePath(fisiere[0])).nume, "B!");
    EXPECT_EQ(post_profil("Router"), "B!");

    // The own version of a built-in renamed: the built-in comes back.
    post_propriu(definitie("GRBL"));
    profil("Cnc", "GRBL");
    e._umple(QStringLiteral("GRBL"));
    redenumeste("My GRBL");
    // Unlike a delete, a rename takes the profile along: Cnc moves to "My GRBL" although a post
    // named GRBL still exists.
    e.b_salveaza->click();
    EXPECT_TRUE(post::e_din_kit(*post::gaseste("GRBL")));
    EXPECT_EQ(post_profil("Cnc"), "My GRBL");
}

TEST_F(ComenziPost, KeystrokesInSeveralFieldsThenSaveWriteExactlyTheEditedPost) {
    Json a = definitie("A");
    // Only the "ro" text is present, so the field shows "B" for want of an English one. Typing
    // "mill" then gives "en":"Bmill" and must leave "ro" as it was.
    a["descriere"] = j(R"({"ro":"B"})");
    // A key the editor has no control for; it must come through editing and saving unchanged.
    a["alt"] = 7;
    post_propriu(a);
    auto& e = deschide(QStringLiteral("A"));
    e.descriere->setFocus();
    QTest::keyClicks(e.descriere, "mill");
    e.z_coord->setFocus();
    QTest::keyClick(e.z_coord, Qt::Key_Down);
    // The digit is added after the text in the box, so M30 becomes M302, the lipire_scoate
    // expected below.
    QTest::keyClicks(e.scoate, "2");
    // Taken before Save, to show that the edits alone already give the final definition and that
    // Save adds nothing to it.
    const Json editat = *e.date;
    e.b_salveaza->click();
    ASSERT_TRUE(avertismente.empty());

    Json asteptat = a;
    const Json general = j(R"({"descriere":{"ro":"B","en":"Bmill"},"extensie":".tap",
            "sfarsit_linie":"\r\n","spatiu":"","comentariu":"","zecimale_coord":2,
            "zecimale_avans":1,"coduri":{"rapid":"G00","avans":"G01","arc_orar":"G02",
            "arc_trig":"G03"},"arce":true,"fisier_pe_scula":false,"inceput":[],
            "lipire_scoate":"M302"})");
    // Each listed key replaces the whole value, without merging, so descriere has to carry both
    // languages. Name, blocks and "alt" keep the values from a.
    for (const auto& [k, v] : general.items())
        asteptat[k] = v;
    EXPECT_EQ(editat, asteptat);
    EXPECT_EQ(judeca_json(fisier("A"), asteptat), "");
    EXPECT_EQ(*e.date, asteptat);
    EXPECT_FALSE(e.murdar);
}

TEST_F(ComenziPost, SaveRefusals) {
    post_propriu(definitie("Mine"));
    // The Save button is disabled for a built-in and a click on it would do nothing, so the next
    // step calls _salveaza directly to reach its own refusal.
    auto& e = deschide(QStringLiteral("ISO"));
    // A built-in: nothing, not even a message.
    EXPECT_FALSE(e._salveaza());
    EXPECT_TRUE(avertismente.empty());

    e.b_nou->click();
    redenumeste("Mine");
    e.b_salveaza->click();
    ASSERT_EQ(avertismente.size(), 1u);
    EXPECT_EQ(avertismente[0].titlu, "Postprocessors");
    EXPECT_EQ(avertismente[0].text, "There is already a postprocessor named Mine.");
    EXPECT_TRUE(e.murdar);
    EXPECT_EQ(e.sursa, nullptr);

    // The second block gets tools 50 to 60 straight in the working copy, which overlap those of
    // Generic. The name is still the taken "Mine", yet the last warning must be the one about the
    // blocks.
    e.b_bloc_nou->click();
    (*e.date)["posturi"][1]["scule"] = Json::array({50, 60});
    e.b_salveaza->click();
    EXPECT_EQ(avertismente.back().text,
              "Blocks Generic and Block 2 share tool numbers: each tool must belong to one block.");
    // The overlapping block has to go, or the next Save would be refused for it again.
    e._bloc_sterge();

    // The name of a built-in is taken: the user's version replaces it.
    redenumeste("ISO");
    e.b_salveaza->click();
    EXPECT_FALSE(e.murdar);
    EXPECT_EQ(e.windowTitle(), "Postprocessors — ISO");
    EXPECT_FALSE(post::e_din_kit(*e.sursa));
    EXPECT_EQ(e.b_banda->text(), "Factory settings");
    // Counts the rows named ISO: the user's version must take the built-in's place, not stand
    // beside it.
    int iso = 0;
    for (int i = 0; i < e.lista->count(); ++i)
        iso += e.lista->item(i)->text() == "ISO";
    EXPECT_EQ(iso, 1);
}

TEST_F(ComenziPost, AFailedWriteKeepsTheEditorAndTheFilesAsTheyWere) {
    // A file stands where the user's post folder goes.
    const QByteArray pus = "not a folder";
    // A plain file at this path means the folder can't be created, so the write fails without
    // touching any permissions.
    scrie_fixtura(folder_propriu(), pus);
    auto& e = deschide(QStringLiteral("ISO"));
    e.b_nou->click();
    e.descriere->setFocus();
    QTest::keyClicks(e.descriere, "new text");
    const Json editat = *e.date;
    const int randuri = e.lista->count();
    e.b_salveaza->click();
    ASSERT_EQ(avertismente.size(), 1u);
    EXPECT_EQ(avertismente[0].titlu, "Postprocessors");
    EXPECT_TRUE(avertismente[0].text.startsWith("The file could not be written: "))
        << avertismente[0].text.toStdString();
    EXPECT_EQ(*e.date, editat);
    EXPECT_TRUE(e.murdar);
    EXPECT_TRUE(e.windowTitle().endsWith(" *"));
    EXPECT_EQ(e.lista->currentRow(), -1);
    EXPECT_EQ(e.lista->count(), randuri);
    EXPECT_EQ(octeti(folder_propriu()), pus);
    // The obstacle must be removed before post_propriu can store anything in that folder.
    ASSERT_TRUE(QFile::remove(folder_propriu()));

    // A rename whose old file cannot be removed (a folder now stands there
    // with something in it): said in a box; the editor keeps its state.
    post_propriu(definitie("Mine"));
    profil("Router", "Mine");
    raspunsuri = {QMessageBox::Discard};
    e._umple(QStringLiteral("Mine"));
    ASSERT_EQ(e.sursa->nume, "Mine");
    ASSERT_TRUE(QFile::remove(fisier("Mine")));
    // The post's file becomes a folder with a file inside, which QFile::remove can't delete.
    // Writing "Other" can work, but clearing away "Mine" can't.
    scrie_fixtura(fisier("Mine") + "/inside", "x");
    redenumeste("Other");
    const Json redenumit = *e.date;
    const int rand = e.lista->currentRow();
    e.b_salveaza->click();
    // Two in total: the first warning is the one from the failed Save above.
    ASSERT_EQ(avertismente.size(), 2u);
    EXPECT_TRUE(avertismente[1].text.startsWith("The file could not be written: "));
    EXPECT_EQ(*e.date, redenumit);
    EXPECT_TRUE(e.murdar);
    EXPECT_EQ(e.lista->currentRow(), rand);
    EXPECT_EQ(e.lista->currentItem()->text(), "Mine");
    // The profile must not follow a rename that didn't finish, so it still names the old post.
    EXPECT_EQ(post_profil("Router"), "Mine");
}

} // namespace
