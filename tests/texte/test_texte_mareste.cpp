// Grow Texts to Fit.

#include "ajutor_texte.h"

#include <cmath>

using namespace ajutor;

namespace {

// Every text measures twice its height wide and its height tall from its origin.
class Mareste : public EditorTest {
protected:
    MasuraFixa masura{{0, 0, 2, 1}};

    // The pair counts the texts that grew and the chosen texts that stayed as they were.
    std::pair<int, int> mareste(const std::optional<QStringList>& nume = std::nullopt,
                                double h_max = texte::H_MAX) {
        return texte::mareste(ed, nume, h_max);
    }
    calcul::Cutie cutie(const QString& n) { return ed.calc->cutii.value(n); }
};

} // namespace

TEST_F(Mareste, LoneTextGrowsToTheMaximumAboutItsCentre) {
    // The height may end a tenth below the limit, as 25 gives 24.9, but not above it.
    for (const auto& [h_max, h] : {std::pair{80.0, "80"}, std::pair{25.0, "24.9"}}) {
        ed.nou();
        pune({text("T", "0", "0", "10")});
        pas([&] { EXPECT_EQ(mareste(std::nullopt, h_max), std::make_pair(1, 0)); }, 1);
        EXPECT_EQ(camp("T", "h"), h) << h_max;
        const Punct2 c = centru(ed, "T");
        EXPECT_NEAR(c.x, 10, 0.005) << h_max;
        EXPECT_NEAR(c.y, 5, 0.005) << h_max;
    }
}

TEST_F(Mareste, NothingChosenChangesNothing) {
    ed.doc->layere.append({"ASCUNS", "#000000", false, false});
    auto ascuns = text("H", "0", "0", "10");
    ascuns->layer = "ASCUNS";
    pune({dreptunghi("R"), ascuns, text("G", "0", "0", "10", "0", "  ")});
    const auto inainte = ed.calc;
    pas([&] { EXPECT_EQ(mareste(), std::make_pair(0, 0)); }, 0);
    // A rectangle, a hidden text and an unknown name are not chosen at all, so they do not count
    // as texts that stayed.
    pas([&] { EXPECT_EQ(mareste(QStringList{"R", "H", "nimeni"}), std::make_pair(0, 0)); }, 0);
    // The same calculation object is still in place, so nothing was recalculated.
    EXPECT_EQ(ed.calc, inainte);
    EXPECT_EQ(camp("H", "h"), "10");
}

TEST_F(Mareste, TextCentredInAClosedOutlineGrowsToItsLine) {
    // A 100 mm square around a 20 x 10 box: the box may reach 96 mm wide.
    pune({dreptunghi("R", "-50", "-50", "100", "100"), text("T", "-10", "-5", "10")});
    pas([&] { EXPECT_EQ(mareste(), std::make_pair(1, 0)); }, 1);
    // A clearance of 2 mm on each side leaves 96 of the 100 mm, and the box is twice as wide as it
    // is tall, so the limit is 48; the written height stays just below it.
    EXPECT_EQ(camp("T", "h"), "47.9");
    const Punct2 c = centru(ed, "T");
    EXPECT_NEAR(c.x, 0, 0.005);
    EXPECT_NEAR(c.y, 0, 0.005);
    EXPECT_EQ(camp("R", "w"), "100");
}

TEST_F(Mareste, FreeRoomKeepsItsRatioOnBothSides) {
    // 3 mm to the left and 50 mm to the right: 1 and 48 mm beyond the clearance.
    pune({linie("S", -3, -100, -3, 100), linie("D", 70, -100, 70, 100), text("T", "0", "0", "10")});
    pas([&] { EXPECT_EQ(mareste(), std::make_pair(1, 0)); }, 1);
    // Between the lines there are 73 - 4 = 69 mm, which allows a height of 34.5; 34.4 is written,
    // 68.8 mm wide. Of the 48.8 mm gained, 1/49 goes to the left, so x is -0.996, written as -1.
    EXPECT_EQ(camp("T", "h"), "34.4");
    EXPECT_EQ(camp("T", "x"), "-1");
    EXPECT_EQ(camp("T", "y"), "-12.2"); // the vertical centre stays at 5
    const calcul::Cutie c = cutie("T");
    EXPECT_GE(c[0] - 2, -3 - 1e-6);
    EXPECT_LE(c[2] + 2, 70 + 1e-6);
}

TEST_F(Mareste, TextsWithoutRoomStayAsTheyAre) {
    // A text that cannot grow is never shrunk, not even from 90 to the maximum of 80. One side
    // without clearance is enough to stop it, however free the others are. In the last case 24.01
    // - 4 = 20.01 mm of width allow a height of 10.005, a growth of 0.05 %.
    const struct {
        const char* caz;
        model::FormaPtr text;
        model::FormaPtr obstacol;
    } cazuri[] = {
        {"an outline 1 mm away", text("T", "0", "0", "10"), linie("L", -1, -50, -1, 50)},
        {"taller than the maximum", text("T", "0", "0", "90"), nullptr},
        {"at the maximum", text("T", "0", "0", "80"), nullptr},
        {"overlapping another text", text("T", "0", "0", "10"), text("U", "5", "5", "10")},
        {"no height", text("T", "0", "0", "0"), nullptr},
        {"negative height", text("T", "0", "0", "-5"), nullptr},
        {"an overflowing height", text("T", "0", "0", "1e308*10"), nullptr},
        {"an overflowing place", text("T", "1e308*10", "0", "10"), nullptr},
        {"a growth of 0.1 % at most", text("T", "0", "0", "10"),
         dreptunghi("R", "-2.005", "-50", "24.01", "100")},
    };
    for (const auto& c : cazuri) {
        ed.nou();
        // The fields are read before the call and compared as text afterwards, so a formula such
        // as "1e308*10" must survive unchanged.
        const QString h = c.text->campuri.valoare("h"), x = c.text->campuri.valoare("x");
        pune({c.text});
        if (c.obstacol) {
            ed.doc->adauga(c.obstacol);
            ed.recalculeaza();
            uita();
        }
        // T is named because the obstacle may be a text too and would be counted otherwise.
        pas([&] { EXPECT_EQ(mareste(QStringList{"T"}), std::make_pair(0, 1)) << c.caz; }, 0);
        EXPECT_EQ(camp("T", "h"), h) << c.caz;
        EXPECT_EQ(camp("T", "x"), x) << c.caz;
    }
}

TEST_F(Mareste, SmallGrowthKeepsTheExactHeight) {
    // Room for 20.16 mm of width: the height 10.08 is written unrounded.
    pune({linie("S", -2.08, -50, -2.08, 50), linie("D", 22.08, -50, 22.08, 50),
          text("T", "0", "0", "10")});
    pas([&] { EXPECT_EQ(mareste(), std::make_pair(1, 0)); }, 1);
    // The lines are 24.16 mm apart, which leaves 20.16. Cut down to tenths, the height would be 10
    // again and the text would not have grown.
    EXPECT_EQ(camp("T", "h"), "10.08");
}

TEST_F(Mareste, FormulasBecomeNumbersAndOtherFieldsStay) {
    auto t = text("T", "1+1", "0*5", "2*5", "0");
    t->campuri.seteaza("kx", "100");
    pune({t});
    pas([&] { EXPECT_EQ(mareste(), std::make_pair(1, 0)); }, 1);
    EXPECT_EQ(camp("T", "h"), "80");
    // The box starts as 2 to 22 by 0 to 10, centred on (12, 5). At height 80 it is 160 x 80, so x
    // = 12 - 80 and y = 5 - 40.
    EXPECT_EQ(camp("T", "x"), "-68");
    EXPECT_EQ(camp("T", "y"), "-35");
    EXPECT_EQ(camp("T", "a"), "0");
    EXPECT_EQ(camp("T", "kx"), "100");
}

TEST_F(Mareste, HiddenShapesNeitherGrowNorBlock) {
    ed.doc->layere.append({"ASCUNS", "#000000", false, false});
    // On a visible layer either shape would stop T: the rectangle's left side is 1 mm from its
    // box, and U lies inside it.
    auto r = dreptunghi("R", "-1", "-1", "30", "20");
    r->layer = "ASCUNS";
    auto u = text("U", "1", "1", "5");
    u->layer = "ASCUNS";
    pune({r, u, text("T", "0", "0", "10")});
    pas([&] { EXPECT_EQ(mareste(), std::make_pair(1, 0)); }, 1);
    EXPECT_EQ(camp("T", "h"), "80");
    EXPECT_EQ(camp("U", "h"), "5");
}

TEST_F(Mareste, EachTextGrowsAgainstTheOthersAsTheyStandThen) {
    // Side by side, 10 mm apart: the first reaches 2 mm from the second's
    // present box, the second then grows against the first's new box.
    pune({text("A", "0", "0", "10"), text("B", "30", "0", "10"),
          dreptunghi("R", "-100", "-100", "250", "200")});
    uita();
    const qsizetype inainte = pasi();
    EXPECT_EQ(mareste(), std::make_pair(2, 0));
    EXPECT_EQ(pasi() - inainte, 1);
    EXPECT_EQ(jurnal.count("schimbat"), 2) << "one recalculation per grown text";
    const calcul::Cutie a = cutie("A"), b = cutie("B");
    EXPECT_GT(a[3] - a[1], 10.1);
    EXPECT_GT(b[3] - b[1], 10.1);
    EXPECT_LE(a[2] + 2, 30 + 1e-6);
    EXPECT_GE(b[0] - 2, a[2] - 1e-6);
    // B's clearance is nearly used up against A's new edge, which shows that B was measured after
    // A had grown.
    EXPECT_LT(b[0] - 2 - a[2], 0.2);
    // One undo takes back both texts, although each had its own recalculation.
    ed.anuleaza();
    EXPECT_EQ(camp("A", "h"), "10");
    EXPECT_EQ(camp("B", "h"), "10");
}

TEST_F(Mareste, OneRecalculationPerGrownText) {
    // The line is 0.5 mm from A and blocks it, while B has room. The blocked text must not cost a
    // recalculation.
    pune({text("A", "0", "0", "10"), text("B", "300", "0", "10"), linie("L", -0.5, -50, -0.5, 50)});
    int n = 0;
    QObject::connect(&ed, &editor::Editor::schimbat, [&] { ++n; });
    EXPECT_EQ(mareste(), std::make_pair(1, 1));
    EXPECT_EQ(n, 1);
}

namespace {

class MaresteFont : public EditorTest {
protected:
    void SetUp() override { texte::instaleaza(); }
    void TearDown() override { geometrie::MASURA_TEXT = nullptr; }
};

} // namespace

TEST_F(MaresteFont, LoneTextWithThePinnedFont) {
    pune({text("T", "0", "0", "10", "30", "Grow me")});
    const Punct2 c = centru(ed, "T");
    // The limits go upwards because the second run starts from the text grown by the first; at 80
    // it could not come back to 25. The centre is compared with the one before both runs, so their
    // rounding adds up.
    for (const auto& [h_max, h] : {std::pair{25.0, "24.9"}, std::pair{80.0, "80"}}) {
        pas([&] { EXPECT_EQ(texte::mareste(ed, std::nullopt, h_max), std::make_pair(1, 0)); }, 1);
        EXPECT_EQ(camp("T", "h"), h);
        EXPECT_NEAR(centru(ed, "T").x, c.x, 0.01);
        EXPECT_NEAR(centru(ed, "T").y, c.y, 0.01);
    }
}

TEST_F(Mareste, ZeroHeightTextBlocksAsAPoint) {
    pune({text("T", "0", "0", "10"), text("Z", "50", "5", "0")});
    EXPECT_EQ(mareste(), std::make_pair(1, 1));
    const calcul::Cutie t = cutie("T");
    // Its room ends 2 mm before the point, and it keeps its share of the room.
    EXPECT_EQ(camp("T", "h"), "80");
    // The room is 192 mm wide beyond the text, 28 of it on the right, from 20 to 48. Growing from
    // 20 to 160 mm uses 140 and leaves 52, and the right side keeps 28/192 of that, about 7.58, so
    // the edge stops near 40.42.
    EXPECT_NEAR(t[2], 48 - 28.0 / 192 * 52, 0.01);
    EXPECT_EQ(camp("Z", "h"), "0");
}
