/*
 * Checks the measured boxes of texts, given as left, bottom, right, top for a text of height 1,
 * and their use by geometrie::text_cutie. Results are remembered per text and family in a bounded
 * memory shared by the tests. The MASURA_TEXT hook is global too, so the test that installs it
 * also resets it.
 */
#include "texte/texte.h"

#include <gtest/gtest.h>

#include <thread>

using geometrie::CutieText;

TEST(TexteMasura, InkedTextsGiveTheirTightBox) {
    const CutieText h = texte::cutie_locala("H", "");
    // A capital sits on the baseline and rises to the cap height.
    EXPECT_NEAR(h[1], 0.0, 0.01);
    EXPECT_GT(h[3], 0.6);
    EXPECT_LT(h[3], 0.8);
    EXPECT_GT(h[2], h[0]);
    // A descender goes below the baseline; a wider text is wider.
    const CutieText g = texte::cutie_locala("g", "");
    EXPECT_LT(g[1], -0.1);
    const CutieText hh = texte::cutie_locala("HHHH", "");
    EXPECT_GT(hh[2] - hh[0], 3 * (h[2] - h[0]));
    // The empty family is the default family.
    EXPECT_EQ(texte::cutie_locala("Hg", ""), texte::cutie_locala("Hg", "Arial"));
}

TEST(TexteMasura, TextsWithoutInkAreEstimated) {
    // The estimate is 0.6 wide per character with a floor of one character, so the empty text gets
    // the same box as one space.
    const struct {
        QString text;
        CutieText asteptat;
    } cazuri[] = {
        {"", {0, 0, 0.6, 1}},
        {" ", {0, 0, 0.6, 1}},
        {"   ", {0, 0, 0.6 * 3, 1}},
        {"\t\n", {0, 0, 0.6 * 2, 1}},
    };
    for (const auto& c : cazuri)
        EXPECT_EQ(texte::cutie_locala(c.text, ""), c.asteptat) << c.text.size();
}

TEST(TexteMasura, MemoryKeepsTheMostRecentPairs) {
    const CutieText intai = texte::cutie_locala("primul", "");
    // A hundred texts beyond the limit push "primul" out, so the later call has to measure it
    // again.
    for (std::size_t i = 0; i < texte::MASURATE_MAX + 100; ++i)
        texte::cutie_locala(QString::number(i), "");
    EXPECT_EQ(texte::marime_masurate(), texte::MASURATE_MAX);
    // Dropped and measured again: the same box.
    EXPECT_EQ(texte::cutie_locala("primul", ""), intai);
    EXPECT_EQ(texte::marime_masurate(), texte::MASURATE_MAX);
}

TEST(TexteMasura, InstalledMeasurerDrivesTextBoxes) {
    const ValoriEvaluate v{{"x", 0}, {"y", 0}, {"h", 10}};
    geometrie::MASURA_TEXT = nullptr;
    const auto estimat = geometrie::text_cutie(v, "Hg");
    // With no measurer the width is estimated: 2 characters * 0.6 * height 10 = 12.
    EXPECT_DOUBLE_EQ(estimat[1].x, 12.0);
    texte::instaleaza();
    ASSERT_TRUE(geometrie::MASURA_TEXT);
    const auto masurat = geometrie::text_cutie(v, "Hg");
    const CutieText c = texte::cutie_locala("Hg", "");
    EXPECT_DOUBLE_EQ(masurat[0].x, c[0] * 10);
    EXPECT_DOUBLE_EQ(masurat[0].y, c[1] * 10);
    EXPECT_DOUBLE_EQ(masurat[2].x, c[2] * 10);
    EXPECT_DOUBLE_EQ(masurat[2].y, c[3] * 10);
    EXPECT_LT(masurat[0].y, 0);
    geometrie::MASURA_TEXT = nullptr;
}

TEST(TexteMasura, MeasuresFromAWorkerThreadAsOnTheMainThread) {
    // "" and "Arial" are two keys for one font, so each side measures afresh.
    CutieText pe_lucrator{};
    std::thread t([&] {
        // The suffixes w and p keep the two threads' keys apart, so neither loop is served by the
        // other's results.
        for (int i = 0; i < 200; ++i)
            texte::cutie_locala(QString::number(i) + "w", "");
        pe_lucrator = texte::cutie_locala("Worker", "");
    });
    for (int i = 0; i < 200; ++i)
        texte::cutie_locala(QString::number(i) + "p", "");
    // pe_lucrator is written without a lock, so it must not be read before the join.
    t.join();
    EXPECT_EQ(texte::cutie_locala("Worker", "Arial"), pe_lucrator);
    EXPECT_GT(pe_lucrator[2], 1.0);
}
