// Turn Texts Upright.

#include "ajutor_texte.h"

using namespace ajutor;

TEST(TexteIntoarce, UpsideDownAngles) {
    // Taken modulo 360, the upside-down range runs from just above 90 up to and including 270.
    // Both ends are shifted by a small tolerance, so 90.0000005 still counts as 90 and 270.0000005
    // as 270. Here 450 reduces to 90 and -300 to 60.
    for (const double a : {0.0, 90.0, 90.0000005, 450.0, 270.00001, 360.0, -300.0, 1e-300})
        EXPECT_FALSE(texte::rasturnat(a)) << a;
    // -90 reduces to 270, the closed end of the range, and -180.5 to 179.5. 90.0000011 already
    // lies beyond the tolerance.
    for (const double a : {180.0, 270.0, 270.0000005, -90.0, 90.00001, 540.0, 90.0000011, -180.5})
        EXPECT_TRUE(texte::rasturnat(a)) << a;
    // Exactly one of every angle and its opposite reads upside down.
    for (double a = -720; a < 720; a += 7.3)
        EXPECT_NE(texte::rasturnat(a), texte::rasturnat(a + 180)) << a;
}

namespace {

class Intoarce : public EditorTest {
protected:
    MasuraFixa masura{{0, 0, 2, 1}};
};

} // namespace

TEST_F(Intoarce, WorkedExampleKeepsTheBoxCentre) {
    // At 180 degrees the 20 x 10 box runs from (10, 20) to (-10, 10), so its centre is (0, 15).
    // Upright, the same box has to start at (-10, 10).
    pune({text("T", "10", "20", "10", "180")});
    const Punct2 c = centru(ed, "T");
    EXPECT_NEAR(c.x, 0, 1e-9);
    EXPECT_NEAR(c.y, 15, 1e-9);
    pas([&] { EXPECT_EQ(texte::intoarce(ed), 1); }, 1);
    EXPECT_EQ(camp("T", "x"), "-10");
    EXPECT_EQ(camp("T", "y"), "10");
    EXPECT_EQ(camp("T", "a"), "0");
    EXPECT_NEAR(centru(ed, "T").x, 0, 1e-9);
    EXPECT_NEAR(centru(ed, "T").y, 15, 1e-9);
    // Undone as one step.
    ed.anuleaza();
    EXPECT_EQ(camp("T", "x"), "10");
    EXPECT_EQ(camp("T", "a"), "180");
}

TEST_F(Intoarce, NewAnglesAndCentresOfManyTexts) {
    // The new angle is the old one turned by 180 and brought into one turn: -90 gives 90 and -540
    // gives 0. A formula is replaced by its number, 2*90+45 = 225 giving 45. T8 gives 270.00001,
    // which is written as 270.
    const struct {
        const char* nume;
        const char* a;
        const char* nou; // nullptr: stays
    } cazuri[] = {
        {"T1", "180", "0"},      {"T2", "-90", "90"},       {"T3", "270", "90"},
        {"T4", "200.5", "20.5"}, {"T5", "90", nullptr},     {"T6", "0", nullptr},
        {"T7", "450", nullptr},  {"T8", "90.00001", "270"}, {"T9", "2*90+45", "45"},
        {"T10", "-540", "0"},
    };
    for (const auto& c : cazuri) {
        auto t = text(c.nume, "3.5", "-7", "8", c.a);
        t->campuri.seteaza("kx", "70");
        ed.doc->adauga(t);
    }
    ed.recalculeaza();
    // The centres must be taken before the turn, from a calculation that already holds all the
    // texts.
    QHash<QString, Punct2> centre;
    for (const auto& c : cazuri)
        centre.insert(c.nume, centru(ed, c.nume));

    pas([&] { EXPECT_EQ(texte::intoarce(ed), 7); }, 1);
    for (const auto& c : cazuri) {
        // A text that stays keeps its angle as it was written: "450" is not reduced to 90.
        EXPECT_EQ(camp(c.nume, "a"), c.nou ? c.nou : c.a) << c.nume;
        // The centre moves only by the rounding of x and y to hundredths.
        const Punct2 dupa = centru(ed, c.nume);
        EXPECT_NEAR(dupa.x, centre[c.nume].x, 0.0071) << c.nume;
        EXPECT_NEAR(dupa.y, centre[c.nume].y, 0.0071) << c.nume;
        EXPECT_EQ(camp(c.nume, "kx"), "70");
        EXPECT_EQ(camp(c.nume, "h"), "8");
    }

    // A second run turns nothing, except the angle that the four-decimal
    // writing carried back into the upside-down range.
    pas([&] { EXPECT_EQ(texte::intoarce(ed), 1); }, 1);
    EXPECT_EQ(camp("T8", "a"), "90");
    pas([&] { EXPECT_EQ(texte::intoarce(ed), 0); }, 0);
}

TEST_F(Intoarce, ChoiceOfTextsAndTheCallersStep) {
    ed.doc->layere.append({"ASCUNS", "#000000", false, false});
    auto ascuns = text("H", "0", "0", "5", "180");
    ascuns->layer = "ASCUNS";
    auto formula = text("F", "2+3", "0", "5", "180");
    pune({text("A", "0", "0", "5", "0"), text("B", "0", "0", "5", "180"), ascuns,
          text("G", "0", "0", "5", "180", "  "), formula});

    // None of the three can turn: H is hidden, G is blank and A is already upright.
    ed.selectie = {"H", "G", "A"};
    pas([&] { EXPECT_EQ(texte::intoarce(ed), 0); }, 0);
    EXPECT_TRUE(jurnal.isEmpty()) << "no recalculation either";

    // The last argument turns the chosen texts whatever their angle, so the upright A goes to 180.
    pas([&] { EXPECT_EQ(texte::intoarce(ed, QStringList{"A"}, true), 1); }, 1);
    EXPECT_EQ(camp("A", "a"), "180");

    // Inside the caller's step: nothing of its own, one recalculation.
    uita();
    const qsizetype inainte = pasi();
    EXPECT_EQ(texte::intoarce(ed, QStringList{"A", "F"}, false, false), 2);
    EXPECT_EQ(pasi(), inainte);
    EXPECT_EQ(jurnal.count("schimbat"), 1);
    EXPECT_EQ(camp("A", "a"), "0");
    // F's x is 5, so its box runs from (5, 0) to (-5, -5) and the upright text starts at (-5, -5).
    // The formula "2+3" gives way to a number.
    EXPECT_EQ(camp("F", "x"), "-5");
    EXPECT_EQ(camp("F", "y"), "-5");
    EXPECT_EQ(camp("H", "a"), "180");
    EXPECT_EQ(camp("G", "a"), "180");
    EXPECT_EQ(camp("B", "a"), "180");
}

TEST_F(Intoarce, TextsWithoutAFinitePlaceAreLeftAlone) {
    pune({text("T", "1e308*10", "0", "5", "180"), text("U", "0", "0", "1e308*10", "180")});
    // Makes sure that the overflow reaches the tool as an infinite value.
    ASSERT_TRUE(std::isinf(ed.calc->val.value("T")->value("x")));
    // The turn is forced, so the angles cannot be the reason why both texts are left.
    pas([&] { EXPECT_EQ(texte::intoarce(ed, std::nullopt, true), 0); }, 0);
    EXPECT_EQ(camp("T", "x"), "1e308*10");
    EXPECT_EQ(camp("U", "a"), "180");
}
