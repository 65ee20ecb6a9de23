// The machine profiles dialog: the list with the active mark, live saves,
// renames, the Spoilboard row, the commands, and the write failures.

#include "ajutor_dialog.h"
#include "cam/scule.h"
#include "comenzi/lipire_lunga.h"
#include "fereastra_post/fereastra_post.h"
#include "fereastra_profiluri/fereastra_profiluri.h"
#include "fereastra_scule/fereastra_scule.h"

#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSettings>

namespace {

using ajutor_dialog::definitie;
using ajutor_dialog::j;
using fereastra_profiluri::DialogProfiluri;
using model::Json;
using profiluri::Profil;

class DialogMasini : public ajutor_dialog::MediuDialog {
protected:
    std::unique_ptr<DialogProfiluri> d;

    void SetUp() override {
        MediuDialog::SetUp();
        profil("Router");
        profil("Laser", "GRBL");
        profiluri::alege("Router");
    }
    DialogProfiluri& deschide(const QString& alege = QString()) {
        return ajutor_dialog::arata(d, std::make_unique<DialogProfiluri>(nullptr, alege));
    }
    QStringList randuri() const {
        QStringList r;
        for (int i = 0; i < d->lista->count(); ++i)
            r << d->lista->item(i)->text();
        return r;
    }
    void clic_rand(int r) { ajutor_dialog::clic_rand(d->lista, r); }
    static QWidget* camp(QDoubleSpinBox* s) { return s->findChild<QLineEdit*>(); }
    QString fisier(const QString& nume) const {
        return QDir(folder_profiluri()).filePath(profiluri::_nume_fisier(nume));
    }
    // The name typed into the name field, then Return.
    void redenumeste(const QString& nou) {
        d->nume->setFocus();
        d->nume->selectAll();
        QTest::keyClicks(d->nume, nou);
        QTest::keyClick(d->nume, Qt::Key_Return);
    }
    bool martir_vizibil() const { return d->fm->isRowVisible(d->martir); }
};

// A value of 300 or 10,000 characters pasted into any box with Enter made
// the window 2,677 and 76,640 px wide, and 10,000 in words 2,802 px tall:
// the reason quotes the value cut and wraps, and the window keeps its width
// and stays on the screen, also opened low on it.
TEST_F(DialogMasini, ALongPastedValueNeverWidensTheWindow) {
    lipire_lunga::fara_latire(deschide(), 4);
}

TEST_F(DialogMasini, TheListMarksTheActiveProfileAndShowsTheChosenOne) {
    auto& e = deschide();
    EXPECT_EQ(randuri(), QStringList({"     Laser", "✓  Router"}));
    EXPECT_TRUE(e.lista->item(1)->font().bold());
    EXPECT_FALSE(e.lista->item(0)->font().bold());
    EXPECT_EQ(e.lista->currentRow(), 1);
    EXPECT_EQ(e.nume->text(), "Router");
    EXPECT_EQ(e.lista->item(0)->toolTip(), "GRBL · 0 tools · table X 2800 × Y 2070 mm");
    EXPECT_EQ(e.t_scule->text(), "the starting tools");
    EXPECT_EQ(e.t_sabloane->text(), "none yet (CAM panel > Templates > Save as template...)");
    EXPECT_EQ(e.t_sabloane->styleSheet(), "color:#666");
    EXPECT_EQ(e.c_mat->itemText(0), "Any (base values)");
    EXPECT_TRUE(e.b_sterge->isEnabled());
    EXPECT_FALSE(e.ales.has_value());
    // The choices of the two combos, in order, with their data.
    QStringList z0, orig;
    for (int i = 0; i < e.z0->count(); ++i)
        z0 << e.z0->itemData(i).toString();
    for (int i = 0; i < e.origine->count(); ++i)
        orig << e.origine->itemData(i).toString();
    EXPECT_EQ(z0, QStringList({"fata", "masa", "masina"}));
    EXPECT_EQ(orig, QStringList({"desen", "stanga_jos", "stanga_sus", "dreapta_jos", "dreapta_sus",
                                 "centru"}));
    EXPECT_EQ(e.masa_l->minimum(), 10);
    EXPECT_EQ(e.masa_l->maximum(), 100000);
    EXPECT_EQ(e.grosime->decimals(), 2);
    EXPECT_EQ(e.safe->suffix(), " mm");

    // Selecting a row writes nothing.
    const QByteArray router = octeti(fisier("Router"));
    clic_rand(0);
    EXPECT_EQ(e.nume->text(), "Laser");
    EXPECT_EQ(e.post->currentText(), "GRBL");
    EXPECT_EQ(octeti(fisier("Router")), router);

    auto& f = deschide(QStringLiteral("Laser"));
    EXPECT_EQ(f.nume->text(), "Laser");
    EXPECT_TRUE(f.b_inchide->isEnabled());
    f.b_inchide->click();
    EXPECT_FALSE(f.ales.has_value());
}

TEST_F(DialogMasini, EachRowShowsItsOwnPostAndTheListReadsThePostsAtEveryFill) {
    Json mine = ajutor_dialog::definitie("Mine");
    mine["descriere"] = "Own";
    post_propriu(mine);
    profil("Mill", "Mine");
    auto& e = deschide();
    const struct {
        int rand;
        const char *nume, *post, *descriere;
    } randuri[] = {{1, "Mill", "Mine", "Own"}, {0, "Laser", "GRBL", ""}, {2, "Router", "ISO", ""}};
    for (const auto& r : randuri) {
        SCOPED_TRACE(r.nume);
        clic_rand(r.rand);
        EXPECT_EQ(e.nume->text(), r.nume);
        EXPECT_EQ(e.post->currentText(), r.post);
        EXPECT_EQ(e.desc_post->text(), r.descriere);
    }
    // Every row's summary is the one its record gives when the list is filled.
    for (int i = 0; i < e.lista->count(); ++i)
        EXPECT_EQ(e.lista->item(i)->toolTip(), e._lista[static_cast<size_t>(i)]->rezumat()) << i;

    // A post written meanwhile shows from the next fill on, and a profile
    // that names a post no longer there shows the default one.
    post::sterge_propriu(*post::gaseste("Mine"));
    post_propriu(ajutor_dialog::definitie("Later"));
    EXPECT_EQ(e.post->findText("Later"), -1);
    e._umple(QStringLiteral("Mill"));
    EXPECT_NE(e.post->findText("Later"), -1);
    EXPECT_EQ(e.post->findText("Mine"), -1);
    EXPECT_EQ(e.post->currentText(), "ISO");
    EXPECT_EQ(e.lista->currentItem()->toolTip(), "ISO · 0 tools · table X 2800 × Y 2070 mm");
}

TEST_F(DialogMasini, EveryChangeIsSavedAtOnceAndTheJudgeReadsIt) {
    auto& e = deschide();
    const QByteArray inainte = octeti(fisier("Router"));
    // Typed digits are not stored until editing finishes.
    QWidget* l = camp(e.masa_l);
    l->setFocus();
    QTest::keyClick(l, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(l, "3000");
    EXPECT_EQ(octeti(fisier("Router")), inainte);
    QTest::keyClick(l, Qt::Key_Return);
    EXPECT_EQ(profiluri::gaseste("Router")->masa[0], 3000);
    // One step stores at once.
    QTest::keyClick(camp(e.masa_h), Qt::Key_Up);
    EXPECT_EQ(profiluri::gaseste("Router")->masa[1], 2071);
    EXPECT_EQ(e.lista->currentItem()->toolTip(), "ISO · 0 tools · table X 3000 × Y 2071 mm");

    // The Spoilboard row shows only for the machine table.
    EXPECT_FALSE(martir_vizibil());
    EXPECT_TRUE(e.grab().save(ajutor_dialog::captura("profiluri_fara_martir.png")));
    e.z0->setFocus();
    QTest::keyClick(e.z0, Qt::Key_Down);
    QTest::keyClick(e.z0, Qt::Key_Down);
    EXPECT_EQ(e.z0->currentData(), "masina");
    EXPECT_TRUE(martir_vizibil());
    EXPECT_EQ(profiluri::gaseste("Router")->material["z0"], "masina");
    QTest::keyClick(camp(e.martir), Qt::Key_Up);
    EXPECT_EQ(profiluri::gaseste("Router")->material["martir"], 1.0);
    EXPECT_TRUE(e.grab().save(ajutor_dialog::captura("profiluri_cu_martir.png")));
    QTest::keyClick(e.z0, Qt::Key_Up);
    EXPECT_FALSE(martir_vizibil());
    EXPECT_EQ(profiluri::gaseste("Router")->material["martir"], 1.0);

    e.post->setFocus();
    QTest::keyClick(e.post, Qt::Key_Up);
    EXPECT_EQ(profiluri::gaseste("Router")->post, "GRBL");
    const Profil p = *profiluri::gaseste("Router");
    EXPECT_EQ(judeca_json(fisier("Router"), p.in_dict()), "");
    EXPECT_EQ(p.material["gap"], 5.0); // a key the form does not show stays
}

// A value the table refuses is not dropped by Close: the dialog stays with
// the reason under the whole row (not squeezed between X and Y), and the
// stored table is the one shown; a value it holds is saved before it closes.
TEST_F(DialogMasini, CloseReadsTheTableFirst) {
    auto& e = deschide();
    const auto scrie = [&](const char* t) {
        QTest::mouseClick(camp(e.masa_l), Qt::LeftButton);
        ASSERT_TRUE(e.masa_l->hasFocus());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(QApplication::focusWidget(), t);
    };
    const QPoint y0 = e.masa_h->mapTo(&e, QPoint(0, 0));
    scrie("5");
    QTest::mouseClick(e.b_inchide, Qt::LeftButton);
    ASSERT_TRUE(e.isVisible());
    EXPECT_EQ(e.masa_l->value(), 2800);
    EXPECT_EQ(profiluri::gaseste("Router")->masa[0], 2800);
    const auto* r = e.findChild<QLabel*>("refuz");
    ASSERT_TRUE(r && r->isVisible());
    EXPECT_TRUE(r->text().startsWith("5 is outside 10.0 to 100000.0.")) << r->text().toStdString();
    const QRect rr(r->mapTo(&e, QPoint(0, 0)), r->size());
    EXPECT_GE(rr.top(), e.masa_h->mapTo(&e, QPoint(0, e.masa_h->height())).y());
    EXPECT_EQ(e.masa_h->mapTo(&e, QPoint(0, 0)), y0);
    EXPECT_TRUE(e.grab().save(ajutor_dialog::captura("profiluri_refuz_sub_masa.png")));
    scrie("3000");
    QTest::mouseClick(e.b_inchide, Qt::LeftButton);
    EXPECT_FALSE(e.isVisible());
    EXPECT_EQ(profiluri::gaseste("Router")->masa[0], 3000);
}

TEST_F(DialogMasini, RenamesKeepOneFilePerProfile) {
    auto& e = deschide();
    // Blanks around the same name: nothing saved, the field trimmed.
    const QByteArray router = octeti(fisier("Router"));
    redenumeste("  Router  ");
    EXPECT_EQ(e.nume->text(), "Router");
    EXPECT_EQ(octeti(fisier("Router")), router);

    // Another profile's name, ignoring case: refused.
    redenumeste(" laser ");
    ASSERT_EQ(avertismente.size(), 1u);
    EXPECT_EQ(avertismente[0].titlu, "Machine Profiles");
    EXPECT_EQ(avertismente[0].text, "There is already a profile named laser.");
    EXPECT_EQ(e.nume->text(), "Router");

    // The active profile renamed: file, active mark and activ.json follow.
    redenumeste("Big router");
    EXPECT_FALSE(QFile::exists(fisier("Router")));
    EXPECT_TRUE(QFile::exists(fisier("Big router")));
    EXPECT_EQ(profiluri::activ().nume, "Big router");
    EXPECT_EQ(randuri(), QStringList({"✓  Big router", "     Laser"}));
    EXPECT_EQ(e.nume->text(), "Big router");

    // A name whose file name is another profile's: the store refuses, the
    // old name comes back and the other file survives.
    const QByteArray laser = octeti(fisier("Laser"));
    redenumeste("Laser!");
    ASSERT_EQ(avertismente.size(), 2u);
    EXPECT_TRUE(avertismente[1].text.startsWith("The file could not be written: "));
    EXPECT_EQ(e.nume->text(), "Big router");
    EXPECT_EQ(e.profil->nume, "Big router");
    EXPECT_EQ(octeti(fisier("Laser")), laser);
    EXPECT_TRUE(QFile::exists(fisier("Big router")));
}

TEST_F(DialogMasini, NewCopyAndDelete) {
    auto& e = deschide();
    // Cancelled, or blanks only: nothing.
    texte_date = {std::nullopt, QStringLiteral("   ")};
    e.b_nou->click();
    e.b_nou->click();
    EXPECT_EQ(e.lista->count(), 2);
    EXPECT_EQ(texte_propuse[0], "My machine");

    profil("My machine");
    e._umple(QStringLiteral("Router"));
    texte_date = {QStringLiteral(" my machine ")};
    e.b_nou->click();
    EXPECT_EQ(texte_propuse.back(), "My machine (2)");
    const auto nou = profiluri::gaseste("my machine (2)");
    ASSERT_TRUE(nou);
    EXPECT_EQ(nou->scule.size(), 7u);
    Json t1 = nou->scule[0], asteptat = scule::implicite()[0].in_dict();
    t1.erase("id"); // each tool gets a fresh one
    asteptat.erase("id");
    EXPECT_EQ(t1, asteptat);
    EXPECT_EQ(nou->materiale.size(), 6);
    EXPECT_EQ(nou->post, "ISO");
    EXPECT_EQ(e.nume->text(), "my machine (2)");
    EXPECT_EQ(profiluri::activ().nume, "Router");

    // Copy: every field, the next free number on the whole name.
    e._umple(QStringLiteral("Router"));
    e.b_copie->click();
    EXPECT_EQ(e.nume->text(), "Router (2)");
    e.b_copie->click();
    EXPECT_EQ(e.nume->text(), "Router (2) (2)");
    Profil a = *profiluri::gaseste("Router"), b = *profiluri::gaseste("Router (2) (2)");
    b.nume = a.nume;
    EXPECT_EQ(a, b);

    // Delete answered No, then Yes on the active one.
    e._umple(QStringLiteral("Router"));
    raspunsuri = {QMessageBox::No, QMessageBox::Yes};
    e.b_sterge->click();
    EXPECT_TRUE(QFile::exists(fisier("Router")));
    EXPECT_EQ(intrebari.back().text, "Delete the profile Router, with its tools and templates?");
    e.b_sterge->click();
    EXPECT_FALSE(QFile::exists(fisier("Router")));
    const QString primul = profiluri::toate().front().nume;
    EXPECT_EQ(profiluri::activ().nume, primul);
    EXPECT_TRUE(randuri().front().startsWith("✓  "));
    EXPECT_EQ(e.lista->currentRow(), 0);

    // With one profile left, Delete is off and asks nothing.
    for (const Profil& p : profiluri::toate())
        if (p.nume != "Laser") profiluri::sterge(p);
    e._umple();
    EXPECT_FALSE(e.b_sterge->isEnabled());
    const size_t n = intrebari.size();
    e._sterge();
    EXPECT_EQ(intrebari.size(), n);
}

TEST_F(DialogMasini, ExportAndImportRoundTripWithTheOwnPost) {
    post_propriu(definitie("Shop post"));
    Profil p = *profiluri::gaseste("Router");
    p.post = "Shop post";
    p.sabloane = j(R"({"b":{},"A":{},"c":{}})");
    profiluri::salveaza(p);
    auto& e = deschide();
    EXPECT_EQ(e.t_sabloane->text(), "A, b, c");

    // The export proposes the file name in the remembered folder (home at first).
    const QString iesire = lucru.filePath("out/Router.qvprofil");
    QDir().mkpath(lucru.filePath("out"));
    de_salvat = {iesire};
    e.b_exporta->click();
    ASSERT_EQ(dialoguri_fisier.size(), 1u);
    EXPECT_EQ(dialoguri_fisier[0].titlu, "Export the profile");
    EXPECT_EQ(dialoguri_fisier[0].text, QDir(QDir::homePath()).filePath("Router.qvprofil"));
    Json asteptat = p.in_dict();
    asteptat["postprocesor"] = *post::gaseste("Shop post")->date;
    EXPECT_EQ(judeca_json(iesire, asteptat), "");
    EXPECT_EQ(e._setari()->value("cam/folder_profil").toString(), lucru.filePath("out"));

    // The built-in post is not embedded.
    clic_rand(0);
    const QString laser = lucru.filePath("out/Laser.qvprofil");
    de_salvat = {laser};
    e.b_exporta->click();
    EXPECT_EQ(dialoguri_fisier[1].text, QDir(lucru.filePath("out")).filePath("Laser.qvprofil"));
    EXPECT_FALSE(model::citeste_json(octeti(laser)).contains("postprocesor"));

    // Import on another computer: the post is gone, the profile name taken.
    QFile::remove(QDir(folder_propriu()).filePath(post::nume_fisier("Shop post")));
    fisier_ales = {iesire};
    e.b_importa->click();
    EXPECT_EQ(dialoguri_fisier[2].text, lucru.filePath("out"));
    ASSERT_EQ(informatii.size(), 1u);
    EXPECT_EQ(informatii[0].titlu, "Import a profile");
    EXPECT_EQ(informatii[0].text, "Profile added: Router (2)\nPostprocessor added: Shop post");
    EXPECT_EQ(e.nume->text(), "Router (2)");
    EXPECT_EQ(e.post->currentText(), "Shop post");
    EXPECT_TRUE(post::gaseste("Shop post")->nume == "Shop post");
    Profil imp = *profiluri::gaseste("Router (2)");
    imp.nume = "Router";
    EXPECT_EQ(imp, p);

    // A file of another kind: refused, nothing added, the folder kept.
    const QString rau = lucru.filePath("elsewhere/other.qvprofil");
    scrie_fixtura(rau, R"({"format":"quilvane","nume":"X"})");
    fisier_ales = {rau};
    e.b_importa->click();
    ASSERT_EQ(avertismente.size(), 1u);
    EXPECT_EQ(avertismente[0].titlu, "Import a profile");
    EXPECT_TRUE(avertismente[0].text.startsWith("The file could not be read: "));
    EXPECT_TRUE(avertismente[0].text.contains("not a Quilvane machine profile"));
    EXPECT_EQ(e.lista->count(), 3);
    EXPECT_EQ(e._setari()->value("cam/folder_profil").toString(), lucru.filePath("out"));
    // Hostile content reads as a refusal too.
    for (const char* t : {"[1,2]", "\xff\xfe", R"({"format":"qvprofil","scule":5})"}) {
        scrie_fixtura(rau, t);
        fisier_ales = {rau};
        e.b_importa->click();
    }
    EXPECT_EQ(avertismente.size(), 4u);
    EXPECT_EQ(profiluri::toate().size(), 3u);
}

TEST_F(DialogMasini, AFailedWriteShowsABoxAndTheDialogStaysUsable) {
    auto& e = deschide();
    // A folder stands where the profile's file goes.
    ASSERT_TRUE(QFile::remove(fisier("Router")));
    ASSERT_TRUE(QDir().mkpath(fisier("Router")));
    QTest::keyClick(camp(e.masa_l), Qt::Key_Up);
    ASSERT_EQ(avertismente.size(), 1u);
    EXPECT_EQ(avertismente[0].titlu, "Machine Profiles");
    EXPECT_TRUE(avertismente[0].text.startsWith("The file could not be written: "));
    EXPECT_TRUE(e.isVisible());
    EXPECT_EQ(e.profil->masa[0], 2801); // the record keeps the edit

    // Once the folder is gone, the next change writes both edits.
    ASSERT_TRUE(QDir(fisier("Router")).removeRecursively());
    QTest::keyClick(camp(e.masa_h), Qt::Key_Up);
    const Profil p = *profiluri::gaseste("Router");
    EXPECT_EQ(p.masa[0], 2801);
    EXPECT_EQ(p.masa[1], 2071);

    // An export onto a folder: said, and the folder not remembered.
    const QString dosar = lucru.filePath("busy.qvprofil");
    QDir().mkpath(dosar);
    de_salvat = {dosar};
    e.b_exporta->click();
    ASSERT_EQ(avertismente.size(), 2u);
    EXPECT_EQ(avertismente[1].titlu, "Export the profile");
    EXPECT_TRUE(e._setari()->value("cam/folder_profil").toString().isEmpty());
}

TEST_F(DialogMasini, EditOpensThePostEditorAndTheFormFollowsItsRenames) {
    post_propriu(definitie("Shop post"));
    Profil p = *profiluri::gaseste("Router");
    p.post = "Shop post";
    profiluri::salveaza(p);
    auto& e = deschide();
    in_dialog.push_back([&](QDialog& dl) {
        auto& pe = dynamic_cast<fereastra_post::DialogPost&>(dl);
        EXPECT_EQ(pe.sursa->nume, "Shop post");
        EXPECT_EQ(pe.parentWidget(), &e);
        pe.nume->setFocus();
        pe.nume->selectAll();
        QTest::keyClicks(pe.nume, "Shop post 2");
        pe.b_salveaza->click();
    });
    e.b_post->click();
    EXPECT_TRUE(in_dialog.empty());
    EXPECT_EQ(e.post->currentText(), "Shop post 2");
    EXPECT_EQ(profiluri::gaseste("Router")->post, "Shop post 2");
    EXPECT_EQ(e.profil->post, "Shop post 2");

    // The tool library works on this very record.
    in_dialog.push_back([&](QDialog& dl) {
        auto& s = dynamic_cast<fereastra_scule::DialogScule&>(dl);
        EXPECT_EQ(s.windowTitle(), "Tool Library — Router");
    });
    e.b_scule->click();
    EXPECT_TRUE(in_dialog.empty());

    // "Use this machine" makes it active and closes.
    clic_rand(0);
    e.b_foloseste->click();
    EXPECT_EQ(e.ales, std::optional<QString>("Laser"));
    EXPECT_EQ(profiluri::activ().nume, "Laser");
    EXPECT_EQ(e.result(), QDialog::Accepted);
}

} // namespace
