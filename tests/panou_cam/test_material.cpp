// The machine and material selectors, and the material brought in step with
// the stored job.

#include "ajutor_panou.h"

#include "comenzi/caseta_numar.h"
#include "fereastra_profiluri/fereastra_profiluri.h"

#include <QDialog>
#include <QPushButton>
#include <QTimer>

using namespace ajutor_cam;
using lucrare::Lucrare;

namespace {

using Selectoare = MediuPanou;

// A mark on every entry of the lists, which a refill wipes out.
constexpr int ROL_SEMN = Qt::UserRole + 40;
// Marks the entries so that a test can tell a list left alone from one filled again with the same
// texts, which would look the same otherwise.
void marcheaza(QComboBox* c) {
    for (int i = 0; i < c->count(); ++i)
        c->setItemData(i, true, ROL_SEMN);
}
// Looking at the first entry is enough, since a refill replaces them all. An empty list counts as
// unmarked.
bool marcat(const QComboBox* c) {
    return c->count() > 0 && c->itemData(0, ROL_SEMN).toBool();
}

struct CazMasina {
    const char* nume;
    const char* activ_inainte;
    const char* material; // the stored job material
    QStringList intrari;  // the machine list afterwards
    QString aratat;       // its shown entry
    QString activ;        // the active profile afterwards
};

// An existing profile named by the job becomes the active one. Without such a profile the job's
// post-processor decides, an empty one counting as ISO: if the active machine runs it, that
// machine is shown; if not, an extra first entry stands for the drawing's own post-processor.
TEST_F(Selectoare, MachineListForTheJobsMachine) {
    // "A" runs ISO, the default post-processor; "B" runs the other one.
    const CazMasina cazuri[] = {
        {"another existing profile becomes active", "A", R"({"profil": "B", "post": "Other"})",
         {"A", "B"}, "B", "B"},
        {"no profile, the active one's post", "A", R"({"profil": "", "post": "ISO"})", {"A", "B"},
         "A", "A"},
        {"no profile, no post: the default one is the active one's", "A",
         R"({"profil": "", "post": ""})", {"A", "B"}, "A", "A"},
        {"no profile, another post", "A", R"({"profil": "", "post": "Other"})",
         {"Other (from the drawing)", "A", "B"}, "Other (from the drawing)", "A"},
        {"no profile, no post: the default one is not the active one's", "B",
         R"({"profil": "", "post": ""})", {"ISO (from the drawing)", "A", "B"},
         "ISO (from the drawing)", "B"},
        {"a profile that does not exist", "A", R"({"profil": "Gone", "post": "ISO"})",
         {"ISO (from the drawing)", "A", "B"}, "ISO (from the drawing)", "A"},
    };
    profil("A", "ISO");
    profil("B", "Other");
    for (const CazMasina& c : cazuri) {
        // Set again for each case, because showing a job can itself change the active machine, as
        // the first case does.
        profiluri::alege(c.activ_inainte);
        pune_cam(Json{{"material", j(c.material)}});
        auto& pg = pagina();
        EXPECT_EQ(texte(*pg.post), c.intrari) << c.nume;
        EXPECT_EQ(pg.post->currentText(), c.aratat) << c.nume;
        EXPECT_EQ(profiluri::activ().nume, c.activ) << c.nume;
        // Making the job's machine active is not an edit of the drawing.
        EXPECT_FALSE(ed->modificat) << c.nume;
        EXPECT_TRUE(ed->_undo.isEmpty()) << c.nume;
    }
}

// The extra entry has an empty key and no tooltip, because there is no machine behind it. While it
// is shown, editing another field must leave "profil" empty and "post" as it was.
TEST_F(Selectoare, TheDrawingsOwnPostNamesNoMachine) {
    profil("A", "ISO");
    profiluri::alege("A");
    pune_cam(Json{{"material", j(R"({"profil": "", "post": "Other"})")}});
    auto& pg = pagina();
    ASSERT_EQ(pg.post->currentData().toString(), "");
    EXPECT_EQ(pg.post->itemData(0, Qt::ToolTipRole).toString(), "");
    EXPECT_EQ(pg.post->itemData(1, Qt::ToolTipRole).toString(), profiluri::activ().rezumat());
    // Its summary is the post-processor's description.
    EXPECT_EQ(pg.t_profil->text(), post::gaseste("Other")->descriere());

    // A change of the material keeps the job's machine.
    pg.grosime->setValue(21);
    EXPECT_EQ(material_stocat()["grosime"], 21);
    EXPECT_EQ(material_stocat()["profil"], "");
    EXPECT_EQ(material_stocat()["post"], "Other");
}

// Here the shown machine runs the job's post-processor, so it is the job's machine in all but
// name. Showing it writes nothing; the first edit of another field stores the name along with that
// field.
TEST_F(Selectoare, AnEmptyMachineTakesTheShownOneAtTheFirstChange) {
    profil("A", "ISO");
    profiluri::alege("A");
    pune_cam(Json{{"material", j(R"({"profil": "", "post": "ISO"})")}});
    auto& pg = pagina();
    EXPECT_EQ(pg.post->currentText(), "A");
    // Two lines: the post-processor, then the tools and the table.
    EXPECT_EQ(pg.t_profil->text(), profiluri::activ().rezumat().replace(
                                       profiluri::activ().rezumat().indexOf(" · "), 3, "\n"));
    EXPECT_EQ(material_stocat()["profil"], "");
    pg.safe->setValue(30);
    EXPECT_EQ(material_stocat()["profil"], "A");
    EXPECT_EQ(material_stocat()["post"], "ISO");
    EXPECT_EQ(material_stocat()["safe_z"], 30);
}

// One choice in the list changes the active profile on disk and stores both the machine and its
// post-processor in the job, as one undo step.
TEST_F(Selectoare, ChoosingAMachineMakesItActiveAndStoresIt) {
    profil("A", "ISO");
    profil("B", "Other");
    profiluri::alege("A");
    auto& pg = pagina();
    const QByteArray inainte = activ_json();
    pg.post->setCurrentIndex(pg.post->findData(QStringLiteral("B")));
    EXPECT_EQ(profiluri::activ().nume, "B");
    EXPECT_NE(activ_json(), inainte);
    EXPECT_EQ(material_stocat()["profil"], "B");
    EXPECT_EQ(material_stocat()["post"], "Other");
    EXPECT_EQ(ed->_undo.size(), 1);
}

// With the kit folder emptied, the job's post-processor gives no extra entry. The list then holds
// only the profiles and the first is selected, even though B is the active one.
TEST_F(Selectoare, NoPostProcessorAtAllSelectsTheFirstProfile) {
    QDir(kit.path()).removeRecursively();
    QDir().mkpath(kit.path());
    profil("A", "ISO");
    profil("B", "ISO");
    profiluri::alege("B");
    pune_cam(Json{{"material", j(R"({"profil": "", "post": "ISO"})")}});
    auto& pg = pagina();
    EXPECT_EQ(texte(*pg.post), QStringList({"A", "B"}));
    EXPECT_EQ(pg.post->currentIndex(), 0);
}

// The general entry comes first, with an empty key. A type the machine does not know, such as
// "Oak", is added at the end so that the job's own value can still be shown.
TEST_F(Selectoare, MaterialTypes) {
    profil("A", "ISO", "{}", {"MDF", "Pine"});
    profiluri::alege("A");
    const std::pair<const char*, QStringList> cazuri[] = {
        {"", {"Any (base values)", "MDF", "Pine"}},
        {"Pine", {"Any (base values)", "MDF", "Pine"}},
        {"Oak", {"Any (base values)", "MDF", "Pine", "Oak"}},
    };
    for (const auto& [tip, lista] : cazuri) {
        pune_cam(Json{{"material", {{"profil", "A"}, {"tip", tip}}}});
        auto& pg = pagina();
        EXPECT_EQ(texte(*pg.c_mat), lista) << tip;
        EXPECT_EQ(pg.c_mat->currentData().toString(), tip);
        EXPECT_EQ(pg.c_mat->itemData(0).toString(), "");
    }
}

// The starting shape and Z zero, the shape picked by the user and the Z zero that must be stored
// afterwards.
struct CazForma {
    bool rotativ;
    const char* z0;
    bool spre_cilindru; // the user picks the other shape
    const char* z0_dupa;
};

// "fata" is the one Z zero offered for both shapes, so any other choice falls back to it when the
// shape changes. Shape and Z zero are stored together; two writes would leave a step in the undo
// list with a Z zero that does not belong to its shape.
TEST_F(Selectoare, ShapeChangeKeepsOnlyTopOfTheMaterialInOneWrite) {
    const CazForma cazuri[] = {
        {false, "masa", true, "fata"},  {false, "masina", true, "fata"},
        {false, "fata", true, "fata"},  {true, "axa", false, "fata"},
        {true, "fata", false, "fata"},
    };
    for (const CazForma& c : cazuri) {
        pune_cam(Json{{"material", {{"rotativ", c.rotativ}, {"z0", c.z0}}}});
        // Emptied for each case, so that the count of one below is about this change alone.
        ed->_undo.clear();
        auto& pg = pagina();
        ASSERT_EQ(pg.z0->currentData().toString(), c.z0);
        pg.forma_mat->setCurrentIndex(c.spre_cilindru ? 1 : 0);
        // A cylinder has two choices for Z zero, a flat sheet three.
        EXPECT_EQ(pg.z0->count(), c.spre_cilindru ? 2 : 3);
        EXPECT_EQ(material_stocat()["z0"], c.z0_dupa) << c.z0;
        EXPECT_EQ(material_stocat()["rotativ"], c.spre_cilindru);
        EXPECT_EQ(ed->_undo.size(), 1) << c.z0;
    }
}

struct CazRanduri {
    bool rotativ;
    const char* z0;
    bool grosime, diametru, circ, martir;
};

// Thickness belongs to the flat sheet, diameter and circumference to the cylinder. The "martir"
// row needs a flat sheet with Z zero at "masina".
TEST_F(Selectoare, RowsForTheShapeAndZZero) {
    const CazRanduri cazuri[] = {
        {false, "fata", true, false, false, false},
        {false, "masa", true, false, false, false},
        {false, "masina", true, false, false, true},
        {true, "fata", false, true, true, false},
        {true, "axa", false, true, true, false},
    };
    for (const CazRanduri& c : cazuri) {
        pune_cam(Json{{"material", {{"rotativ", c.rotativ}, {"z0", c.z0}, {"diametru", 50}}}});
        auto& pg = pagina();
        EXPECT_EQ(pg.f_mat->isRowVisible(pg.grosime), c.grosime) << c.z0;
        EXPECT_EQ(pg.f_mat->isRowVisible(pg.diametru), c.diametru) << c.z0;
        EXPECT_EQ(pg.f_mat->isRowVisible(pg.circ), c.circ) << c.z0;
        EXPECT_EQ(pg.f_mat->isRowVisible(pg.martir), c.martir) << c.z0;
        EXPECT_EQ(pg.circ->text(), "Once around = 157.1 mm of the drawing (in Y)");
    }
    // Goes on with the page of the last case, a cylinder, and shows that the text follows the box:
    // pi x 100 = 314.16, shown as 314.2.
    auto& pg = *p;
    pg.diametru->setValue(100);
    EXPECT_EQ(pg.circ->text(), "Once around = 314.2 mm of the drawing (in Y)");
}

// The values go to the job's own machine if that profile exists, and to the active one if the name
// is empty or unknown.
TEST_F(Selectoare, KeepAsDefaultWritesTheJobsMachineWithoutGap) {
    profil("A", "ISO", R"({"gap": 7})");
    profil("B", "Other", R"({"gap": 9})");
    profiluri::alege("A");
    const std::pair<const char*, const char*> cazuri[] = {
        {"B", "B"}, {"", "A"}, {"Gone", "A"}}; // job's machine -> the profile written
    for (const auto& [masina, tinta] : cazuri) {
        profiluri::alege("A");
        pune_cam(Json{{"material", {{"profil", masina}, {"post", "ISO"}, {"grosime", 33},
                                    {"tip", "Oak"}, {"z0", "masina"}, {"martir", 4}}}});
        auto& pg = pagina();
        const Json cam_inainte = ed->doc->cam;
        pg.b_impl[0]->click();
        // Looked up again after the click, so the check sees what was stored.
        const Json m = profiluri::gaseste(tinta)->material;
        EXPECT_EQ(m["grosime"], 33) << masina;
        EXPECT_EQ(m["tip"], "Oak");
        EXPECT_EQ(m["z0"], "masina");
        EXPECT_EQ(m["martir"], 4);
        // The job says nothing of a gap here, and each profile keeps its own, 7 for A and 9 for B,
        // while the other values are replaced.
        EXPECT_EQ(m["gap"], QString(tinta) == "A" ? 7 : 9);
        // Keeping values as defaults copies them out of the job; the drawing itself must not
        // change.
        EXPECT_EQ(ed->doc->cam, cam_inainte);
        EXPECT_FALSE(ed->modificat);
        // Put back for the next case.
        profil("A", "ISO", R"({"gap": 7})");
        profil("B", "Other", R"({"gap": 9})");
    }
}

// Each press starts its own delay before the caption comes back, and a second press does not put
// off the first one's.
TEST_F(Selectoare, KeepAsDefaultSaysSavedForItsOwnTime) {
    auto& pg = pagina();
    QPushButton* b = pg.b_impl[0];
    b->click();
    EXPECT_EQ(b->text(), "Saved ✓");
    QTest::qWait(900);
    b->click(); // schedules its own restore
    // This is about 1700 ms after the first press but only 800 ms after the second, a moment that
    // lies between the two restores.
    QTest::qWait(800);
    // The first press's restore has run, the second's not yet: both are kept.
    EXPECT_EQ(b->text(), "Keep as default");
    QTest::qWait(900);
    EXPECT_EQ(b->text(), "Keep as default");
}

// The profile's values replace those of the job in one undo step, and the machine stays. The
// thickness is given as the text "16" and must arrive in the job as a number.
TEST_F(Selectoare, BackToDefaultConvertsEachValue) {
    profil("A", "ISO",
           R"({"grosime": "16", "gap": 3, "z0": "masa", "origine": "centru", "safe_z": 15,
               "martir": 2, "tip": "Birch"})");
    profiluri::alege("A");
    pune_cam(Json{{"material", {{"profil", "A"}, {"post", "ISO"}, {"tip", "Oak"}}}});
    auto& pg = pagina();
    pg.b_impl[1]->click();
    const Json m = material_stocat();
    EXPECT_EQ(m["grosime"], 16);
    EXPECT_EQ(m["gap"], 3);
    EXPECT_EQ(m["z0"], "masa");
    EXPECT_EQ(m["origine"], "centru");
    EXPECT_EQ(m["tip"], "Birch");
    EXPECT_EQ(m["profil"], "A");
    EXPECT_EQ(pg.grosime->value(), 16);
    EXPECT_EQ(pg.c_mat->currentText(), "Birch");
    EXPECT_EQ(pg.z0->currentData().toString(), "masa");
    EXPECT_EQ(pg.origine->currentData().toString(), "centru");
    EXPECT_EQ(ed->_undo.size(), 1);
}

// All or nothing: "masa" would be a valid Z zero, yet it is not applied either, because the
// thickness beside it cannot be converted. Applying field by field would leave the job half
// changed.
TEST_F(Selectoare, BackToDefaultRefusesATextWhereANumberBelongs) {
    profil("A", "ISO", R"({"grosime": "thick", "z0": "masa"})");
    profiluri::alege("A");
    pune_cam(Json{{"material", {{"profil", "A"}, {"post", "ISO"}, {"grosime", 18}}}});
    auto& pg = pagina();
    const Json inainte = ed->doc->cam;
    pg.b_impl[1]->click();
    ASSERT_EQ(erori.size(), 1);
    EXPECT_TRUE(erori[0].contains("thick")) << erori[0].toStdString();
    EXPECT_EQ(ed->doc->cam, inainte);
    EXPECT_EQ(pg.z0->currentData().toString(), "fata");
    EXPECT_FALSE(ed->modificat);
}

TEST_F(Selectoare, MachinesWindowClosedOrUsed) {
    profil("A", "ISO");
    profil("B", "Other");
    profiluri::alege("A");
    auto& pg = pagina();
    // Tells the hook how to end: empty means the window is closed without a choice, a name means
    // that machine is used.
    std::optional<QString> foloseste;
    comenzi::dialoguri().ruleaza = [&](QDialog& d) {
        // A cast to a reference throws for a dialog of another type, so no null check is needed.
        auto& dp = dynamic_cast<fereastra_profiluri::DialogProfiluri&>(d);
        // A profile made meanwhile in the window is listed afterwards.
        profil("C", "ISO");
        if (foloseste) {
            // Does what using a machine in the window amounts to: the profile becomes active, its
            // name is left in "ales" and the dialog is accepted.
            profiluri::alege(*foloseste);
            dp.ales = foloseste;
            return int(QDialog::Accepted);
        }
        return int(QDialog::Rejected);
    };
    // Called on the spot, giving null when no button has that text. The cast on the last return
    // gives both returns the same type, which the deduced return type requires.
    auto masini = [&] {
        for (QPushButton* b : pg.findChildren<QPushButton*>())
            if (b->text() == "Machines...") return b;
        return static_cast<QPushButton*>(nullptr);
    }();
    ASSERT_NE(masini, nullptr);

    masini->click();
    // The list is filled again even when the window is closed without a choice, because profiles
    // may have been added in it.
    EXPECT_EQ(texte(*pg.post), QStringList({"A", "B", "C"}));
    EXPECT_TRUE(ed->doc->cam.empty()); // closed without a choice: nothing stored
    EXPECT_FALSE(ed->modificat);

    pg.grosime->setValue(25); // the user's own material
    foloseste = QStringLiteral("B");
    masini->click();
    EXPECT_EQ(pg.post->currentText(), "B");
    EXPECT_EQ(material_stocat()["profil"], "B");
    EXPECT_EQ(material_stocat()["post"], "Other");
    // The machine changes, the user's material stays.
    EXPECT_EQ(material_stocat()["grosime"], 25);
}

// The types are read again after the window closes, even with Rejected, since the profile may have
// been saved from inside it. The job is not touched.
TEST_F(Selectoare, ToolLibraryRefillsTheMaterialTypes) {
    profil("A", "ISO", "{}", {"MDF"});
    profiluri::alege("A");
    auto& pg = pagina();
    comenzi::dialoguri().ruleaza = [&](QDialog&) {
        profil("A", "ISO", "{}", {"MDF", "Birch"});
        return int(QDialog::Rejected);
    };
    for (QPushButton* b : pg.findChildren<QPushButton*>())
        if (b->text() == "Tool Library...") b->click();
    EXPECT_EQ(texte(*pg.c_mat), QStringList({"Any (base values)", "MDF", "Birch"}));
    EXPECT_TRUE(ed->doc->cam.empty());
}

// Gives one pair of name and colour for each layer; a new drawing has a single layer.
TEST_F(Selectoare, LayersInOrder) {
    auto& pg = pagina();
    const auto unul = pg._layere();
    ASSERT_EQ(unul.size(), 1u);
    EXPECT_EQ(unul[0].first, ed->doc->layere[0].nume);
    EXPECT_EQ(unul[0].second, ed->doc->layere[0].culoare);
}

// ---- brought in step with the stored job ----

TEST_F(Selectoare, SyncTouchesOnlyWhatDiffers) {
    profil("A", "ISO", "{}", {"MDF"});
    profiluri::alege("A");
    pune_cam(Json{{"material", {{"profil", "A"}, {"post", "ISO"}, {"grosime", 18}}}});
    auto& pg = pagina();
    // The marks turn a needless refill into a visible failure: a list that was filled again has
    // lost them.
    for (QComboBox* c : {pg.post, pg.c_mat, pg.z0, pg.origine, pg.forma_mat})
        marcheaza(c);
    // Equal, and equal within 1e-9.
    sincronizeaza();
    // A difference of 1e-10 is below the tolerance of 1e-9 and counts as equal.
    pune_cam(Json{{"material", {{"profil", "A"}, {"post", "ISO"}, {"grosime", 18 + 1e-10}}}});
    sincronizeaza();
    for (QComboBox* c : {pg.post, pg.c_mat, pg.z0, pg.origine, pg.forma_mat})
        EXPECT_TRUE(marcat(c)) << c->objectName().toStdString();
    EXPECT_EQ(pg.grosime->value(), 18);

    // 18.001 does count as different, but the box has two decimals and shows 18.00; 18.01 is the
    // next value it can show.
    pune_cam(Json{{"material", {{"profil", "A"}, {"post", "ISO"}, {"grosime", 18.001}}}});
    sincronizeaza();
    EXPECT_NEAR(pg.grosime->value(), 18.0, 1e-12); // shown to two decimals
    pune_cam(Json{{"material", {{"profil", "A"}, {"post", "ISO"}, {"grosime", 18.01}}}});
    sincronizeaza();
    EXPECT_DOUBLE_EQ(pg.grosime->value(), 18.01);
    // Setting the boxes during a sync must not come back as an edit. Otherwise the rounded number
    // in the box would replace the exact one in the job.
    EXPECT_FALSE(ed->modificat);
    EXPECT_TRUE(ed->_undo.isEmpty());
    EXPECT_EQ(material_stocat()["grosime"], 18.01);
}

// Each refill costs the user's place in the list, so it must happen only when the shown entry does
// not stand for the job's machine.
TEST_F(Selectoare, SyncRefillsTheMachineListOnlyWhenItShowsAnotherMachine) {
    profil("A", "ISO");
    profil("B", "Other");
    profiluri::alege("A");
    pune_cam(Json{{"material", {{"profil", ""}, {"post", "ISO"}}}});
    auto& pg = pagina();
    marcheaza(pg.post);
    sincronizeaza(); // no profile, the shown one's post-processor: right as it is
    EXPECT_TRUE(marcat(pg.post));

    // A name is given, even of a profile that no longer exists: refilled.
    pune_cam(Json{{"material", {{"profil", "Gone"}, {"post", "ISO"}}}});
    sincronizeaza();
    EXPECT_FALSE(marcat(pg.post));
    EXPECT_EQ(pg.post->currentText(), "ISO (from the drawing)");
    // Marked once more: the missing profile is already represented by the extra entry, so a second
    // sync has no reason to fill the list again.
    marcheaza(pg.post);
    sincronizeaza();
    EXPECT_TRUE(marcat(pg.post));

    // A job naming an existing machine makes it active during the sync too, not only when the page
    // is built, and again without an undo step.
    pune_cam(Json{{"material", {{"profil", "B"}, {"post", "Other"}}}});
    sincronizeaza();
    EXPECT_EQ(pg.post->currentText(), "B");
    EXPECT_EQ(profiluri::activ().nume, "B");
    EXPECT_TRUE(ed->_undo.isEmpty());
}

// The undo leaves no job, so the sync must rebuild the three flat choices and the thickness row
// from the defaults, without recording a step.
TEST_F(Selectoare, UndoOfTheCylinderBringsTheFlatChoicesBack) {
    auto& pg = pagina();
    pg.forma_mat->setCurrentIndex(1);
    ASSERT_EQ(pg.z0->count(), 2);
    ed->anuleaza();
    sincronizeaza();
    EXPECT_EQ(pg.forma_mat->currentIndex(), 0);
    EXPECT_EQ(pg.z0->count(), 3);
    EXPECT_EQ(pg.z0->currentData().toString(), "fata");
    EXPECT_TRUE(pg.f_mat->isRowVisible(pg.grosime));
    EXPECT_EQ(ed->_undo.size(), 0);
}

TEST_F(Selectoare, AFailedWriteOfTheMachineStoreLeavesTheJob) {
    // A file where the profiles folder belongs: CI runs as root.
    QDir().mkpath(appdata.filePath(QStringLiteral("Quilvane")));
    // A plain file in the folder's place makes every save of a profile fail, even for root, whom
    // missing permissions would not stop.
    QFile f(folder_profiluri());
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    auto& pg = pagina();
    // The machine store is written before the job, so its failure is reported and the job stays
    // empty. The other order would leave a job in the drawing although the action had failed.
    pg.grosime->setValue(30);
    ASSERT_EQ(erori.size(), 1);
    EXPECT_TRUE(erori[0].contains("profiluri")) << erori[0].toStdString();
    EXPECT_TRUE(ed->doc->cam.empty());
    // Keeping the defaults fails in the same way, with a report of its own and no trace in the
    // drawing.
    pg.b_impl[0]->click();
    ASSERT_EQ(erori.size(), 2);
    EXPECT_TRUE(erori[1].contains("profiluri")) << erori[1].toStdString();
    EXPECT_TRUE(ed->doc->cam.empty());
    EXPECT_FALSE(ed->modificat);
}

} // namespace

namespace {

// Typed over the thickness: a value past the box is refused and the stored
// material keeps its thickness (the plain box kept "130" of "1e308").
TEST_F(Selectoare, ATypedThicknessTheBoxCannotHoldIsRefused) {
    pune_cam(Json{{"material", j(R"({"grosime": 18})")}});
    auto& pg = pagina();
    ASSERT_DOUBLE_EQ(pg.grosime->value(), 18);
    // The text of the refusal belongs to this derived class, while the page offers the box as its
    // base type.
    auto* c = dynamic_cast<comenzi::CasetaNumar*>(pg.grosime);
    ASSERT_TRUE(c);
    // The first two are numbers above the upper limit of 500, "0" is below the lower limit of 0.1,
    // and "abc" is no number at all.
    for (const char* t : {"1e308", "1e9", "0", "abc"}) {
        pg.grosime->setFocus();
        pg.grosime->selectAll();
        // The field is emptied first so that the typed text stands alone. At Enter the box returns
        // to 18 and the refusal quotes what was typed.
        QTest::keyClick(pg.grosime, Qt::Key_Backspace);
        QTest::keyClicks(pg.grosime, t);
        QTest::keyClick(pg.grosime, Qt::Key_Return);
        EXPECT_DOUBLE_EQ(pg.grosime->value(), 18) << t;
        EXPECT_TRUE(c->refuz.contains(t)) << t << ": " << c->refuz.toStdString();
        EXPECT_EQ(material_stocat().value("grosime", 0.0), 18) << t;
    }
    pg.grosime->selectAll();
    // An exponent is not refused as such: 1e2 is 100, inside the range, and is stored like any
    // other number.
    QTest::keyClicks(pg.grosime, "1e2");
    QTest::keyClick(pg.grosime, Qt::Key_Return);
    EXPECT_DOUBLE_EQ(pg.grosime->value(), 100);
    EXPECT_EQ(material_stocat().value("grosime", 0.0), 100);
}

} // namespace
