// The reader of a long program tells how far it has got, and stops when told.

#include "cam/simulare.h"

#include <gtest/gtest.h>

using namespace simulare;

namespace {

QString lung(int n) {
    QString t = QStringLiteral("G21 G90\nT1 M06\nM03 S18000\nG0 X0 Y0 Z5\nG1 Z-1 F3000\n");
    for (int i = 0; i < n; ++i)
        t += QStringLiteral("G1 X%1 Y%2\n").arg(i % 2 ? 300 : 0).arg(i * 0.01, 0, 'f', 2);
    return t + QStringLiteral("M30\n");
}

TEST(CitireProgres, TellsHowFarAndStopsWhenTold) {
    const QString text = lung(100000);
    std::vector<double> spuse;
    const Citire toata = citeste(text, 0.0, [&spuse](double f) {
        spuse.push_back(f);
        return true;
    });
    const Citire fara = citeste(text, 0.0);
    EXPECT_EQ(toata.miscari.size(), fara.miscari.size());
    EXPECT_EQ(toata.probleme, fara.probleme);
    // Now and then, ever further, never past the end.
    ASSERT_GE(spuse.size(), 10u);
    for (size_t i = 1; i < spuse.size(); ++i)
        EXPECT_GT(spuse[i], spuse[i - 1]);
    EXPECT_GT(spuse.front(), 0.0);
    EXPECT_LT(spuse.back(), 1.0);

    int intrebat = 0;
    const Citire oprita = citeste(text, 0.0, [&intrebat](double) { return ++intrebat < 3; });
    EXPECT_EQ(intrebat, 3) << "asked no more once it said stop";
    EXPECT_LT(oprita.miscari.size(), fara.miscari.size() / 2);
}

} // namespace
