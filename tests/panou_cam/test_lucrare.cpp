// The job between the page and the drawing, and the page's small factories.

#include "ajutor_panou.h"


using namespace ajutor_cam;
using lucrare::Lucrare;

namespace {

using Predare = MediuPanou;

// While the drawing has no job, a read builds one from the profile active at that moment.
// Switching from A to B therefore turns 12 into 30 at the next read, with nothing written in
// between.
TEST_F(Predare, WithoutAJobEveryReadTakesTheActiveMachineAfresh) {
    profil("A", "ISO", R"({"grosime": 12})");
    profil("B", "Other", R"({"grosime": 30, "tip": "MDF"})");
    profiluri::alege("A");
    auto& pg = pagina();
    // Building and showing wrote nothing and recorded nothing.
    EXPECT_TRUE(ed->doc->cam.empty());
    EXPECT_FALSE(ed->modificat);
    EXPECT_TRUE(ed->_undo.isEmpty());

    for (const Json& gol : {Json::object(), Json()}) {
        pune_cam(gol.is_null() ? Json::object() : gol);
        Lucrare a = pg._lucrare();
        EXPECT_TRUE(a.operatii.empty());
        EXPECT_EQ(a.material.grosime, 12);
        EXPECT_EQ(a.material.profil, "A");
        EXPECT_EQ(a.material.post, "ISO");
        EXPECT_EQ(a.material.z0, "fata"); // every other field at the job's default
    }
    profiluri::alege("B");
    const Lucrare b = pg._lucrare();
    EXPECT_EQ(b.material.grosime, 30);
    EXPECT_EQ(b.material.tip, "MDF");
    EXPECT_EQ(b.material.profil, "B");
    EXPECT_TRUE(ed->doc->cam.empty());
    EXPECT_FALSE(ed->modificat);
}

// The page hands out and takes in jobs by value: changing one read affects no other, and changing
// a job after writing it does not reach the drawing.
TEST_F(Predare, ReadsAreIndependentAndWritesAreCopies) {
    auto& pg = pagina();
    Lucrare a = pg._lucrare();
    Lucrare b = pg._lucrare();
    a.material.grosime = 7;
    EXPECT_EQ(b.material.grosime, pg._lucrare().material.grosime);
    EXPECT_NE(b.material.grosime, 7);

    pg._scrie(a);
    EXPECT_EQ(material_stocat()["grosime"], 7);
    a.material.grosime = 9; // the drawing keeps what was written
    EXPECT_EQ(material_stocat()["grosime"], 7);
}

// A write that changes the job makes one undo step, sets the flag and sends one signal. A write of
// an equal job skips only the undo step.
TEST_F(Predare, AWriteIsOneStepFlagAndSignalAndUndoEmptiesTheSection) {
    auto& pg = pagina();
    QSignalSpy semnal(ed.get(), &editor::Editor::schimbat);
    Lucrare luc = pg._lucrare();
    luc.material.grosime = 25;
    pg._scrie(luc);
    EXPECT_EQ(ed->_undo.size(), 1);
    EXPECT_TRUE(ed->modificat);
    EXPECT_EQ(semnal.count(), 1);

    // The same job again: no step, yet flagged and announced.
    ed->modificat = false;
    pg._scrie(pg._lucrare());
    EXPECT_EQ(ed->_undo.size(), 1);
    EXPECT_TRUE(ed->modificat);
    EXPECT_EQ(semnal.count(), 2);

    // The list holds one step, so this goes back to before the first write, when there was no job;
    // the next read takes the active profile's thickness again.
    ed->anuleaza();
    EXPECT_TRUE(ed->doc->cam.empty());
    EXPECT_EQ(pg._lucrare().material.grosime, profiluri::activ().material["grosime"]);
}

// The page keeps no job of its own but reads the open document at each call, so replacing the
// document is enough, even without a signal.
TEST_F(Predare, TheJobFollowsTheDrawingThatIsOpen) {
    auto& pg = pagina();
    Lucrare luc = pg._lucrare();
    luc.material.grosime = 40;
    pg._scrie(luc);
    // Another drawing, as New or Open leave it.
    ed->doc = std::make_shared<model::Document>();
    EXPECT_EQ(pg._lucrare().material.grosime, profiluri::activ().material["grosime"]);
}

// A "material" that is not an object is refused as a whole, unlike a bad field inside it, which is
// replaced by a usable value. The failure shows up during the sync, is reported once, and leaves
// both the stored section and the shown 18 alone.
TEST_F(Predare, AJobTheReaderRefusesReachesTheErrorHookAndStaysAsItIs) {
    auto& pg = pagina();
    const Json rau = j(R"({"material": 7, "operatii": []})");
    pune_cam(rau);
    Q_EMIT ed->schimbat();
    QTest::qWait(350);
    ASSERT_EQ(erori.size(), 1);
    EXPECT_EQ(erori[0], "The CAM job of this drawing cannot be read.");
    EXPECT_EQ(ed->doc->cam, rau);
    EXPECT_EQ(pg.grosime->value(), 18);
    EXPECT_FALSE(ed->modificat);
}

// The order of the settings matters. QDoubleSpinBox starts with the range 0 to 99.99, so a value
// set before the range would turn 800 into 99.99 instead of 500, and -3.456 into 0 instead of
// -3.5.
TEST(Numar, RangeThenDecimalsThenValue) {
    struct Caz {
        double minim, maxim, val;
        int zecimale;
        double arata;
    };
    const Caz cazuri[] = {
        {0, 50, 80, 2, 50}, {0, 50, 1.234, 2, 1.23}, {0.1, 500, 0, 2, 0.1},
        {1, 500, 800, 2, 500}, {0, 100, 12.4, 0, 12}, {-1000, 1000, -3.456, 1, -3.5},
    };
    // The boxes are made without a parent, so the test has to own them.
    for (const Caz& c : cazuri) {
        std::unique_ptr<QDoubleSpinBox> s(panou_cam::_numar(c.minim, c.maxim, c.val,
                                                            QStringLiteral(" mm"), c.zecimale));
        EXPECT_DOUBLE_EQ(s->value(), c.arata) << c.val;
        EXPECT_EQ(s->decimals(), c.zecimale);
        EXPECT_EQ(s->singleStep(), 1.0);
    }
    // With the last arguments left out the unit is mm. Keyboard tracking is off, so a value being
    // typed is not reported digit by digit; otherwise each digit would become a write of the job.
    std::unique_ptr<QDoubleSpinBox> s(panou_cam::_numar(0, 50, 10));
    EXPECT_EQ(s->suffix(), " mm");
    EXPECT_FALSE(s->keyboardTracking());

    // Typing reports nothing until Enter.
    s->show();
    QSignalSpy valori(s.get(), &QDoubleSpinBox::valueChanged);
    QTest::keyClick(s.get(), Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(s.get(), "22");
    EXPECT_EQ(valori.count(), 0);
    QTest::keyClick(s.get(), Qt::Key_Return);
    ASSERT_EQ(valori.count(), 1);
    EXPECT_EQ(valori.front().front().toDouble(), 22);
}

TEST(Combo, PairsInOrderTheFirstMatchSelected) {
    const panou_cam::Perechi p = {{QStringLiteral("a"), QStringLiteral("A")},
                                  {QStringLiteral("b"), QStringLiteral("B1")},
                                  {QStringLiteral("b"), QStringLiteral("B2")}};
    // The key "b" occurs twice and selects its first entry, index 1. An unknown or empty key falls
    // back to index 0.
    const std::pair<QString, int> cazuri[] = {{"a", 0}, {"b", 1}, {"nu", 0}, {"", 0}};
    for (const auto& [curent, index] : cazuri) {
        std::unique_ptr<QComboBox> c(panou_cam::_combo(p, curent));
        EXPECT_EQ(texte(*c), QStringList({"A", "B1", "B2"}));
        EXPECT_EQ(c->currentIndex(), index) << curent.toStdString();
    }
    std::unique_ptr<QComboBox> gol(panou_cam::_combo({}, QStringLiteral("a")));
    // With no entries there is nothing to fall back to, and Qt's index for no selection remains.
    EXPECT_EQ(gol->count(), 0);
    EXPECT_EQ(gol->currentIndex(), -1);
    // Keys keep their kind: false is not the text "false".
    std::unique_ptr<QComboBox> forma(panou_cam::_combo(
        {{false, QStringLiteral("Flat")}, {true, QStringLiteral("Round")}}, true));
    EXPECT_EQ(forma->currentIndex(), 1);
}

// Braces and angle brackets must come through untouched: the text is not treated as a pattern to
// fill in.
TEST(Info, GreyWrappedAsGiven) {
    std::unique_ptr<QLabel> l(panou_cam::_info(QStringLiteral("{nu} <b>")));
    EXPECT_EQ(l->text(), "{nu} <b>");
    EXPECT_TRUE(l->wordWrap());
    EXPECT_EQ(l->styleSheet(), "color:#666");
    EXPECT_EQ(panou_cam::ROSU, "#c0392b");
}

// Each call gives a new object over the same store, so a value written through one is read back
// through another.
TEST_F(Predare, SettingsHandleIsFreshEachTime) {
    auto a = panou_cam::_setari();
    auto b = panou_cam::_setari();
    EXPECT_NE(a.get(), b.get());
    a->setValue(QStringLiteral("cam/x"), 1);
    a->sync();
    EXPECT_EQ(panou_cam::_setari()->value(QStringLiteral("cam/x")).toInt(), 1);
    EXPECT_EQ(a->organizationName(), "Quilvane");
    EXPECT_EQ(a->applicationName(), "Quilvane");
}

TEST_F(Predare, NewMaterialFromAProfile) {
    const profiluri::Profil pr = profil("Mill", "Other", R"({"grosime": 12, "z0": "axa"})");
    const lucrare::Material m = panou_cam::material_nou(pr);
    EXPECT_EQ(m.grosime, 12);
    EXPECT_EQ(m.post, "Other");
    EXPECT_EQ(m.profil, "Mill");
    EXPECT_EQ(m.z0, "fata"); // a flat sheet has no rotary axis
    // A default material with only the expected fields set. Comparing whole objects shows that
    // nothing else was changed; the last three are copied from the result because their values are
    // not the point here.
    lucrare::Material implicit;
    implicit.grosime = 12;
    implicit.post = "Other";
    implicit.profil = "Mill";
    implicit.safe_z = m.safe_z;
    implicit.gap = m.gap;
    implicit.martir = m.martir;
    EXPECT_EQ(m, implicit);
    EXPECT_EQ(pr.material["z0"], "axa"); // the profile's record is its own
}

} // namespace
