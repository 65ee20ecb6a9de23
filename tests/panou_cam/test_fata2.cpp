// The side-2 group of a two-sided job.

#include "ajutor_panou.h"

#include "cam/scule.h"

#include <QCheckBox>
#include <QGroupBox>

using namespace ajutor_cam;
using lucrare::Lucrare;

namespace {

// Checks the page's group for the second side: when it shows, which tools it offers for the holes,
// and how its values are stored. `pune_cam` puts a job in place, `pagina` gives the page and
// `sincronizeaza` brings the widgets in line with the job. A change in a widget goes the other
// way, into the material read by `material_stocat`, and adds an undo step. Refreshing must add
// none.
Json scula(const char* id, const char* tip, int numar, const char* nume) {
    return {{"id", id}, {"tip", tip}, {"numar", numar}, {"nume", nume}, {"diametru", 8}};
}

// A job with one operation, on side `fata`.
Json cam(int fata, const Json& material = Json::object(), bool activa = true) {
    return {{"material", material},
            {"operatii", Json::array({{{"tip", "profil"}, {"fata", fata}, {"activa", activa}}})}};
}

// Gives each test the same known library, which the expected texts and positions in the tool box
// rely on.
class Fata2 : public MediuPanou {
protected:
    void SetUp() override {
        MediuPanou::SetUp();
        // The library: a V-bit, a flat end mill T2, a drill T5, in that order.
        profil("A", "ISO", "{}", {},
               {scula("v1", "v", 1, "V 90"), scula("f2", "cilindrica", 2, "Mill 6"),
                scula("b5", "burghiu", 5, "Drill 8")});
        // The profile is written first and then chosen, so that its tools are the ones the page
        // lists.
        profiluri::alege("A");
    }
};

TEST_F(Fata2, ShownOnlyForAFlatJobWithAnActiveSide2) {
    struct Caz {
        Json cam;
        bool arata;
    };
    // In order: side 1 only, an active operation on side 2, the same one inactive, and a rotary
    // job. The same page goes through all four, so the group must hide again after showing.
    const Caz cazuri[] = {
        {cam(1), false},
        {cam(2), true},
        {cam(2, Json::object(), false), false},
        {cam(2, {{"rotativ", true}}), false},
    };
    auto& pg = pagina();
    EXPECT_FALSE(pg.g_fata2->isVisible());
    for (const Caz& c : cazuri) {
        pune_cam(c.cam);
        sincronizeaza();
        EXPECT_EQ(pg.g_fata2->isVisible(), c.arata) << c.cam.dump();
    }
    // Showing or hiding the group is not an edit, so nothing may be left to undo.
    EXPECT_TRUE(ed->_undo.isEmpty());
}

TEST_F(Fata2, HoleToolsAreTheDrillsAndMillsInLibraryOrder) {
    pune_cam(cam(2));
    auto& pg = pagina();
    EXPECT_EQ(texte(*pg.reper_scula),
              QStringList({"Automatic (the first drill in the library)", "T2 · Mill 6",
                           "T5 · Drill 8"}));
    EXPECT_EQ(pg.reper_scula->currentIndex(), 0);
    // The automatic entry carries an empty record, which is also what gets stored when it is
    // chosen.
    EXPECT_TRUE(pg.reper_scula->itemData(0).value<Json>().empty());

    // A library without either: only the automatic entry.
    profil("A", "ISO", "{}", {}, {scula("v1", "v", 1, "V 90")});
    // Called directly because the library changed without any change to the job.
    pg._umple_reper_scula(pg._lucrare().material);
    EXPECT_EQ(pg.reper_scula->count(), 1);
}

TEST_F(Fata2, AStoredToolIsMatchedByIdAlone) {
    // Same id as the library's drill, another number and name.
    pune_cam(cam(2, {{"reper_scula", scula("b5", "burghiu", 9, "Old name")}}));
    auto& pg = pagina();
    EXPECT_EQ(pg.reper_scula->currentText(), "T5 · Drill 8");
    // The box shows the library's name for b5, but merely showing it must not rewrite the stored
    // record.
    EXPECT_EQ(material_stocat()["reper_scula"]["nume"], "Old name");
    // Any change of the group writes the selected entry's record.
    pg.dx2->setValue(1);
    EXPECT_EQ(material_stocat()["reper_scula"]["nume"], "Drill 8");
    EXPECT_EQ(material_stocat()["reper_scula"]["numar"], 5);
}

TEST_F(Fata2, AToolTheLibraryLacksIsOfferedLastUntilTheNextFill) {
    pune_cam(cam(2, {{"reper_scula", scula("x9", "burghiu", 9, "Dowel 10")}}));
    auto& pg = pagina();
    // The automatic entry, two library tools and the stored one make four, with the stored one
    // last at index 3.
    ASSERT_EQ(pg.reper_scula->count(), 4);
    EXPECT_EQ(pg.reper_scula->currentIndex(), 3);
    EXPECT_EQ(pg.reper_scula->currentText(), "T9 · Dowel 10");

    pg.reper_scula->setCurrentIndex(1);
    EXPECT_EQ(material_stocat()["reper_scula"]["id"], "f2");
    EXPECT_EQ(pg.reper_scula->count(), 4);

    pg.reper_scula->setCurrentIndex(0);
    EXPECT_EQ(material_stocat()["reper_scula"], Json::object());
    sincronizeaza(); // same tool shown as stored: the list stays
    EXPECT_EQ(pg.reper_scula->count(), 4);
    // One step for each of the two choices; the refresh added none.
    EXPECT_EQ(ed->_undo.size(), 2);
}

TEST_F(Fata2, UntickingTheHolesHidesTheirRowsAndKeepsTheirValues) {
    pune_cam(cam(2, {{"reper_dist", 30}, {"reper_adanc", 4}}));
    auto& pg = pagina();
    for (QWidget* w : pg.r_reper)
        EXPECT_TRUE(pg.f_fata2->isRowVisible(w));
    pg.reper->click();
    for (QWidget* w : pg.r_reper)
        EXPECT_FALSE(pg.f_fata2->isRowVisible(w));
    // Only the tick changes in the job. The distance of 30 and depth of 4 stay stored while their
    // rows are hidden, so ticking again brings them back.
    EXPECT_EQ(material_stocat()["reper_gauri"], false);
    EXPECT_EQ(material_stocat()["reper_dist"], 30);
    pg.reper->click();
    EXPECT_EQ(material_stocat()["reper_gauri"], true);
    EXPECT_EQ(material_stocat()["reper_adanc"], 4);
    for (QWidget* w : pg.r_reper)
        EXPECT_TRUE(pg.f_fata2->isRowVisible(w));
}

TEST_F(Fata2, ShownRoundedAndClampedStoredAsIsUntilAChange) {
    pune_cam(cam(2, {{"dx2", 0.123}, {"reper_adanc", 80}, {"intoarcere", "sus_jos"}}));
    auto& pg = pagina();
    // 0.123 shows as 0.12 because of the box's decimals, and 80 shows as 50, its limit. Neither
    // may be written back by a refresh.
    EXPECT_DOUBLE_EQ(pg.dx2->value(), 0.12);
    EXPECT_DOUBLE_EQ(pg.reper_adanc->value(), 50);
    EXPECT_EQ(pg.intoarcere->currentData().toString(), "sus_jos");
    sincronizeaza();
    EXPECT_EQ(material_stocat()["dx2"], 0.123);
    EXPECT_EQ(material_stocat()["reper_adanc"], 80);
    EXPECT_TRUE(ed->_undo.isEmpty());

    // A change writes the whole group, so moving "dy2" also replaces the stored 0.123 and 80 with
    // the 0.12 and 50 on show.
    pg.dy2->setValue(-2);
    EXPECT_EQ(material_stocat()["dx2"], 0.12);
    EXPECT_EQ(material_stocat()["reper_adanc"], 50);
    EXPECT_EQ(material_stocat()["dy2"], -2);
    EXPECT_EQ(material_stocat()["intoarcere"], "sus_jos");
}

TEST_F(Fata2, UndoPutsTheWidgetsBackWithoutAStep) {
    pune_cam(cam(2));
    auto& pg = pagina();
    pg.intoarcere->setCurrentIndex(1);
    pg.reper_dist->setValue(-15);
    ASSERT_EQ(ed->_undo.size(), 2);
    ed->anuleaza();
    ed->anuleaza();
    sincronizeaza();
    EXPECT_EQ(pg.intoarcere->currentIndex(), 0);
    // The job gives no distance, so undoing returns the box to the default of 20.
    EXPECT_EQ(pg.reper_dist->value(), 20);
    EXPECT_EQ(ed->_undo.size(), 0);
    // Both steps can still be redone, which shows that the refresh was not recorded as a new edit.
    EXPECT_EQ(ed->_redo.size(), 2);
}

} // namespace
