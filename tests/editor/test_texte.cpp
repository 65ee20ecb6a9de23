// Text, font, orientation, layer, rename and delete edits.

#include "ajutor.h"

using namespace ajutor;

namespace {

// Gives each test two rectangles, a text T reading "abc" and a shape K of kind "cota" that has no
// fields. The tests then check how many undo steps an edit adds and what it leaves in the
// document.
class Texte : public EditorTest {
protected:
    void SetUp() override {
        auto t = forma("T", "text", {{"x", "0"}, {"y", "0"}, {"h", "5"}});
        t->text = "abc";
        auto k = forma("K", "cota");
        pune({dreptunghi("R1"), dreptunghi("R3", "50"), t, k});
    }
};

} // namespace

// Setting a value that is already there, or naming a shape that doesn't exist, adds no step.
// Leading spaces count as a change to the text and are kept.
TEST_F(Texte, TextFontOrientare) {
    pas([&] { ed.seteaza_text("T", "abc"); }, 0);
    pas([&] { ed.seteaza_text("T", "  abc"); }, 1);
    EXPECT_EQ(f("T").text, "  abc");
    pas([&] { ed.seteaza_text("nimeni", "x"); }, 0);
    pas([&] { ed.seteaza_font("T", "Sans"); }, 1);
    pas([&] { ed.seteaza_font("T", "Sans"); }, 0);
    pas([&] { ed.seteaza_font("nimeni", "Sans"); }, 0);
    pas([&] { ed.seteaza_orient("K", "v"); }, 1);
    EXPECT_EQ(f("K").orient, "v");
    pas([&] { ed.seteaza_orient("K", "v"); }, 0);
    pas([&] { ed.seteaza_orient("nimeni", "v"); }, 0);
}

TEST_F(Texte, Layer) {
    pas([&] { ed.seteaza_layer({"R1", "R3"}, ""); }, 0);
    pas([&] { ed.seteaza_layer({"R1", "R3"}, "CONTUR"); }, 0);
    // An empty list of shapes must not create the layer either: the size check below would find
    // it.
    pas([&] { ed.seteaza_layer({}, "NOU"); }, 0);
    pas([&] { ed.seteaza_layer({"R1", "R3"}, "NOU"); }, 1);
    ASSERT_EQ(ed.doc->layere.size(), 2);
    EXPECT_EQ(ed.doc->layere[1].nume, "NOU");
    // A new layer takes its colour by its position in the list, so the second layer gets the
    // second palette entry.
    EXPECT_EQ(ed.doc->layere[1].culoare, model::CULORI_LAYER()[1]);
    EXPECT_EQ(f("R1").layer, "NOU");
    EXPECT_EQ(f("R3").layer, "NOU");
    EXPECT_EQ(ed.layer_curent, "CONTUR");
    // R1 is already on NOU, but moving T is enough for a step. The existing layer is reused, not
    // added twice.
    pas([&] { ed.seteaza_layer({"R1", "T"}, "NOU"); }, 1);
    EXPECT_EQ(ed.doc->layere.size(), 2);
}

TEST_F(Texte, RedenumesteRefuza) {
    ed.doc->variabile.append(model::Variabila{"L", "5"});
    struct Caz {
        const char* nou;
        QString raspuns;
    };
    const QString invalid =
        "'{name}' is not a valid name: letters, digits and _, no spaces, must not start with a "
        "digit.";
    // The name is trimmed before it is checked and quoted, so " a b " is reported as 'a b'. The
    // words sin and pi are refused like malformed names. Shapes and variables share one set of
    // names, which is why the variable L blocks a shape called L.
    const Caz cazuri[] = {
        {"2R", QString(invalid).replace("{name}", "2R")},
        {" a b ", QString(invalid).replace("{name}", "a b")},
        {"sin", QString(invalid).replace("{name}", "sin")},
        {"pi", QString(invalid).replace("{name}", "pi")},
        {"", QString(invalid).replace("{name}", "")},
        {"L", "The name L is already in use."},
        {"R3", "The name R3 is already in use."},
    };
    for (const Caz& c : cazuri) {
        pas([&] { EXPECT_EQ(ed.redenumeste("R1", QString(c.nou)), c.raspuns); }, 0);
    }
    // Keeping the same name is accepted, not taken as a clash with itself, and records nothing.
    pas([&] { EXPECT_EQ(ed.redenumeste("R1", QString("R1")), std::nullopt); }, 0);
    pas(
        [&] {
            // No name at all is handled as an empty one.
            EXPECT_EQ(ed.redenumeste("R1", std::nullopt), QString(invalid).replace("{name}", ""));
        },
        0);
}

// Renaming must carry along formulas, dimension references and the selection, all in one step.
// Names are matched whole: R10.lat stays as it is although it begins with R1.
TEST_F(Texte, RedenumesteRescrieReferintele) {
    f("R3").campuri.seteaza("x", "R1.lat+R10.lat");
    f("T").cote.seteaza("st", {"R1", QString("dr"), QString("5")});
    ed.recalculeaza();
    ed.selectie = {"R3", "R1"};
    pas([&] { EXPECT_EQ(ed.redenumeste("R1", QString(" R2 ")), std::nullopt); }, 1);
    EXPECT_EQ(jurnal, (QStringList{"schimbat", "selectie"}));
    EXPECT_NE(ed.doc->forma("R2"), nullptr);
    EXPECT_EQ(ed.doc->forma("R1"), nullptr);
    EXPECT_EQ(camp("R3", "x"), "R2.lat+R10.lat");
    EXPECT_EQ(f("T").cote.valoare("st").ref, "R2");
    // The new name takes the old one's place, so the selection order holds.
    EXPECT_EQ(ed.selectie, (QStringList{"R3", "R2"}));

    // A name nobody bears still records a step and rewrites formulas.
    f("R3").campuri.seteaza("y", "Q.lat");
    ed.recalculeaza();
    pas([&] { ed.redenumeste("Q", QString("Q2")); }, 1);
    EXPECT_EQ(camp("R3", "y"), "Q2.lat");
}

TEST_F(Texte, Sterge) {
    pune({dreptunghi("A", "0", "0", "100", "100"), dreptunghi("A1", "200"),
          forma("C", "cerc", {{"cx", "A.dr + 5"}, {"cy", "0"}, {"r", "1"}}),
          forma("E", "cerc", {{"cx", "A1.dr"}, {"cy", "0"}, {"r", "1"}})});
    auto b = dreptunghi("B", "30", "20", "10", "10");
    // B's left side is tied 30 from A's left side, which is at 0. That agrees with its own x of
    // 30, so the box can stay the same once the tie is gone.
    b->cote.seteaza("st", {"A", QString("st"), QString("30")});
    pune({b});
    const calcul::Cutie inainte = ed.calc->cutii.value("B");
    ed.selecteaza({"B", "C"});

    // The repeated name is counted once. E isn't listed because it depends on A1, not on A.
    pas([&] { ed.sterge({"A", "A"}); }, 1);
    EXPECT_EQ(jurnal, (QStringList{"schimbat", "selectie", "mesaj"}));
    EXPECT_EQ(ed.doc->forma("A"), nullptr);
    EXPECT_TRUE(f("B").cote.empty());
    EXPECT_EQ(ed.calc->cutii.value("B"), inainte);
    // The selection is emptied, even though B still exists.
    EXPECT_TRUE(ed.selectie.isEmpty());
    ASSERT_EQ(mesaje.size(), 1);
    EXPECT_EQ(mesaje[0],
              "Deleted: 1. Dimensions relative to them were unlocked (shapes stay in place): B."
              " Formulas that used them (now in error): C.");

    // The count includes the unknown name, hence 2. C is still in error from the first deletion
    // but isn't reported again.
    pas([&] { ed.sterge({"A1", "nimeni"}); }, 1);
    EXPECT_EQ(mesaje, QStringList{"Deleted: 2. Formulas that used them (now in error): E."});
    pas([&] { ed.sterge({}); }, 0);
    EXPECT_TRUE(mesaje.isEmpty());
}

TEST_F(Texte, StergeListeazaPeSubsir) {
    // E's error names A1x, which contains A.
    pune({dreptunghi("A"), dreptunghi("A1"),
          forma("E", "cerc", {{"cx", "A1x.dr"}, {"cy", "0"}, {"r", "1"}})});
    // E has to be in error before the deletion: the message picks shapes by looking for the
    // deleted name inside their error text, and "A" occurs in "A1x".
    ASSERT_TRUE(ed.calc->erori.contains("E"));
    pas([&] { ed.sterge({"A"}); }, 1);
    EXPECT_EQ(mesaje, QStringList{"Deleted: 1. Formulas that used them (now in error): E."});
}
