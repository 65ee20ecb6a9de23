// The reader of the standard strip-packing instances, on one of them.

#include "comun/esicup.h"

#include <gtest/gtest.h>

TEST(Esicup, ReadsAnInstance) {
    const esicup::Instanta in = esicup::citeste(QStringLiteral(QUILVANE_TESTE_NESTING "/fu.json"));
    EXPECT_EQ(in.nume, "fu");
    EXPECT_EQ(in.inaltime, 38.0038);
    EXPECT_FALSE(in.lungime);
    EXPECT_EQ(in.articole.size(), 12u);
    EXPECT_EQ(in.piese(), 12);
    EXPECT_EQ(in.articole.front().orientari, (std::vector<double>{0, 90, 180, 270}));
    // The README's total piece area, and closed rings read without their repeat.
    double arie = 0;
    for (const auto& g : esicup::contururi(in))
        arie += geos::arie(g.get());
    EXPECT_NEAR(arie, 1083.0, 1e-9);
    EXPECT_NE(in.articole.front().exterior.front(), in.articole.front().exterior.back());
    const auto dublu = esicup::contururi(in, 2.0);
    EXPECT_NEAR(geos::arie(dublu.front().get()),
                4 * geos::arie(esicup::contururi(in).front().get()), 1e-9);
    EXPECT_THROW(esicup::citeste(QStringLiteral("/nu/exista.json")), std::runtime_error);
}

// The committed sheets of the benchmarks hold valid outlines only: GEOS
// refuses to overlay invalid ones.
TEST(Esicup, CommittedSheetsAreValid) {
    for (const char* nume : {"piese_cu_gauri", "dreptunghiuri_200"}) {
        const esicup::Instanta in = esicup::citeste(QStringLiteral(QUILVANE_BENCH_DATE "/") +
                                                    QString::fromLatin1(nume) + ".json");
        EXPECT_TRUE(in.lungime);
        EXPECT_EQ(in.distanta, 6.0);
        const auto piese = esicup::contururi(in);
        for (size_t i = 0; i < piese.size(); ++i)
            EXPECT_TRUE(geos::e_valid(piese[i].get())) << nume << " " << i;
    }
}
