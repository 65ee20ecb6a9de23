// The grid index of boxes and the point-to-segments distances.

#include "plansa/index_spatial.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <random>

using namespace index_spatial;

namespace {

using Intrare = std::vector<std::pair<QString, std::optional<Cutie>>>;

constexpr double INF = std::numeric_limits<double>::infinity();
// NAN is already a macro from <cmath>, hence the trailing underscore.
constexpr double NAN_ = std::numeric_limits<double>::quiet_NaN();

} // namespace

// With no box there is no extent to divide, so the index must fall back to a cell of 1 and an
// origin of 0, and even a huge query finds nothing. Keys without a box count the same as no keys
// at all.
TEST(IndexCutii, GolSauFaraCutii) {
    for (const Intrare& in : {Intrare{}, Intrare{{"A", std::nullopt}, {"B", std::nullopt}}}) {
        const IndexCutii idx(in);
        EXPECT_EQ(idx.pas, 1.0);
        EXPECT_EQ(idx.x0, 0.0);
        EXPECT_EQ(idx.y0, 0.0);
        EXPECT_EQ(idx.celule_ocupate(), 0);
        EXPECT_TRUE(idx.mari.empty());
        EXPECT_TRUE(idx.langa(0, 0, 1e9).isEmpty());
    }
}

TEST(IndexCutii, ExempluCuDouaCutii) {
    const IndexCutii idx({{"A", Cutie{0, 0, 10, 10}}, {"B", Cutie{20, 0, 30, 100}}});
    EXPECT_EQ(idx.x0, 0);
    EXPECT_EQ(idx.y0, 0);
    // The longer side of the common extent, 100 mm in y, split into 256 cells: 100 / 256 =
    // 0.390625.
    EXPECT_EQ(idx.pas, 0.390625);
    // A reaches 10 / 0.390625 = 25.6, so it fills cells 0 to 25 on both axes. B would need every
    // row over its 100 mm height, so it is kept in `mari` and adds no cells.
    EXPECT_EQ(idx.celule_ocupate(), 26 * 26);
    EXPECT_EQ(idx.celula(0, 0), QStringList{"A"});
    EXPECT_EQ(idx.celula(25, 25), QStringList{"A"});
    EXPECT_TRUE(idx.celula(26, 0).isEmpty());
    ASSERT_EQ(idx.mari.size(), 1u);
    EXPECT_EQ(idx.chei.at(idx.mari[0]), "B");
    // The low corner of the query (15, 5) with tolerance 1: 14 / 0.390625 = 35.84 and 4 / 0.390625
    // = 10.24, both rounded down.
    EXPECT_EQ(idx._celula(15 - 1, 5 - 1), (std::pair{35, 10}));
    EXPECT_TRUE(idx.langa(15, 5, 1).isEmpty());
    EXPECT_EQ(idx.langa(10.5, 5, 0.5), QStringList{"A"}); // touching counts
    EXPECT_EQ(idx.langa(20, 100, 0), QStringList{"B"});
    EXPECT_EQ(idx.in_cutie(-5, -5, 50, 200), (QStringList{"A", "B"}));
}

TEST(IndexCutii, CutiePunct) {
    const IndexCutii idx({{"P", Cutie{5, 5, 5, 5}}});
    // A single point has zero extent; the extent is taken as at least 1e-06, which keeps the cell
    // size above zero.
    EXPECT_EQ(idx.pas, 1e-06 / 256);
    EXPECT_EQ(idx.celule_ocupate(), 1);
    EXPECT_EQ(idx.langa(5.5, 4.5, 1), QStringList{"P"});
    EXPECT_EQ(idx.langa(5, 5, 0), QStringList{"P"});
    EXPECT_TRUE(idx.langa(6.5, 5, 1).isEmpty());
    // Divided by so small a cell, these coordinates go far beyond the range of an int, so the
    // query must be bounded before it becomes cell numbers.
    EXPECT_TRUE(idx.langa(-1e300, 1e300, 1e10).isEmpty());
    EXPECT_EQ(idx.langa(0, 0, 1e300), QStringList{"P"});
}

TEST(IndexCutii, PragulCutiilorMari) {
    // The extent is 256 mm, so a cell is 1 mm: 32 x 32 cells stay, 33 x 32 do not.
    const IndexCutii idx({{"R", Cutie{0, 0, 256, 256}},
                          {"A", Cutie{0, 0, 31.5, 31.5}},
                          {"B", Cutie{100, 100, 132.5, 131.5}}});
    EXPECT_EQ(idx.pas, 1.0);
    QStringList mari;
    for (int32_t k : idx.mari)
        mari << idx.chei.at(k);
    // B spans columns 100 to 132, which is 33, and rows 100 to 131, which is 32. A stops at 31.5,
    // so its last cell is 31.
    EXPECT_EQ(mari, (QStringList{"R", "B"}));
    EXPECT_EQ(idx.celula(31, 31), QStringList{"A"});
    EXPECT_EQ(idx.langa(131, 131, 0.1), (QStringList{"R", "B"}));
    // A comes from the cells, R and B from `mari`, yet the answer keeps the order in which the
    // boxes were given.
    EXPECT_EQ(idx.langa(20, 20, 100), (QStringList{"R", "A", "B"})); // each once
}

TEST(IndexCutii, CereriInAfaraSiValoriExtreme) {
    const IndexCutii idx({{"A", Cutie{0, 0, 10, 10}},
                          {"MARE", Cutie{-1e6, -1, 1e6, 1}},
                          {"INF", Cutie{0, 0, INF, 1}},
                          {"NAN", Cutie{NAN_, 0, 1, 1}}});
    EXPECT_EQ(idx.chei, (QStringList{"A", "MARE"})); // not finite: absent
    const std::tuple<double, double, double, QStringList> cazuri[] = {
        {-2e6, 0, 1, {}},  {2e6, 0, 1, {}},           {0, -1e308, 1, {}},
        {0, 1e308, 1, {}}, {5e5, 0.5, 0.1, {"MARE"}}, {5, 5, 1e308, {"A", "MARE"}},
        {INF, 0, 1, {}},   {NAN_, 0, 1, {}},          {0, 0, INF, {"A", "MARE"}},
    };
    // An infinite position or a NaN matches nothing, while an infinite tolerance around a finite
    // point matches every box kept.
    for (const auto& [x, y, tol, asteptat] : cazuri)
        EXPECT_EQ(idx.langa(x, y, tol), asteptat) << x << " " << y << " " << tol;
}

TEST(IndexCutii, LaFelCaOCautareLiniara) {
    // The fixed seed repeats the same boxes and queries on each run with the same library. Every
    // 97th key has no box, every 13th may be up to 1200 mm wide, and every third query uses a
    // tolerance of 600, so small cells, large boxes and wide searches are all met.
    std::mt19937 gen(7);
    std::uniform_real_distribution<double> poz(-500, 500), lat(0, 40);
    Intrare in;
    for (int i = 0; i < 2000; ++i) {
        const double x = poz(gen), y = poz(gen);
        in.emplace_back(QString::number(i),
                        i % 97 == 0
                            ? std::nullopt
                            : std::optional<Cutie>(
                                  {x, y, x + lat(gen) * (i % 13 == 0 ? 30 : 1), y + lat(gen)}));
    }
    const IndexCutii idx(in);
    for (int q = 0; q < 300; ++q) {
        const double x = poz(gen) * 1.2, y = poz(gen) * 1.2, tol = q % 3 ? lat(gen) : 600;
        QStringList liniar;
        for (const auto& [k, c] : in)
            if (c && (*c)[0] <= x + tol && (*c)[2] >= x - tol && (*c)[1] <= y + tol &&
                (*c)[3] >= y - tol)
                liniar << k;
        // Compares the lists, not just the sets: a missing key, a repeated one or a different
        // order fails.
        EXPECT_EQ(idx.langa(x, y, tol), liniar);
    }
}

TEST(IndexCutii, CutiiMutateLaFelCaOCautareLiniara) {
    // Moves in place, against a scan of the boxes as they are now: a few
    // keys dragged again and again (within their cells, across them, far
    // out of the extent, grown large), then until a rebuild is asked for.
    std::mt19937 gen(11);
    std::uniform_real_distribution<double> poz(-500, 500), lat(0, 40), pas(-30, 30);
    Intrare in;
    for (int i = 0; i < 2000; ++i) {
        const double x = poz(gen), y = poz(gen);
        in.emplace_back(
            QString::number(i),
            std::optional<Cutie>({x, y, x + lat(gen) * (i % 13 == 0 ? 30 : 1), y + lat(gen)}));
    }
    IndexCutii idx(in);
    const auto verifica = [&] {
        for (int q = 0; q < 100; ++q) {
            const double x = poz(gen) * 1.5, y = poz(gen) * 1.5, tol = q % 5 ? lat(gen) : 900;
            QStringList liniar;
            for (const auto& [k, c] : in)
                if ((*c)[0] <= x + tol && (*c)[2] >= x - tol && (*c)[1] <= y + tol &&
                    (*c)[3] >= y - tol)
                    liniar << k;
            ASSERT_EQ(idx.langa(x, y, tol), liniar);
        }
    };
    // The reference list takes the new box only when the index accepted it, so after a refusal
    // both must still hold the old one. Every entry has a box here, so `k` is the same position in
    // `in` and in the index.
    const auto muta = [&](int k, const Cutie& c) {
        const bool bine = idx.muta(k, c);
        if (bine) *in[static_cast<size_t>(k)].second = c;
        return bine;
    };
    for (int runda = 0; runda < 20; ++runda) {
        for (int k = 0; k < 50; ++k) {
            Cutie c = *in[static_cast<size_t>(k)].second;
            // Rounds 6 and 13 throw the boxes 5000 mm to the right. Otherwise even keys move up to
            // 30 mm and odd ones up to 0.3 mm, less than a cell; key 3 also widens by 600 each
            // round.
            const double dx = runda % 7 == 6 ? 5000 : pas(gen) / (k % 2 ? 100 : 1);
            const double dy = pas(gen) / (k % 2 ? 100 : 1);
            c = {c[0] + dx, c[1] + dy, c[2] + dx + (k == 3 ? 600 : 0), c[3] + dy};
            // The same 50 keys move 20 times each, and none of these 1000 moves may be refused.
            ASSERT_TRUE(muta(k, c));
        }
        verifica();
    }
    // Past the bound the index says so and keeps what it had.
    int k = 50;
    // These keys have not moved before; the loop stops at the first refusal, and reaching 2000
    // would mean none came.
    for (; k < 2000; ++k) {
        Cutie c = *in[static_cast<size_t>(k)].second;
        c = {c[0] + 100, c[1], c[2] + 100, c[3]};
        if (!muta(k, c)) break;
    }
    EXPECT_LT(k, 2000);
    verifica();
}

TEST(DistSegmente, Exemple) {
    Segmente a(4, 4);
    a << 0, 0, 2, 0,   //
        1, 1, 1, 1,    // a point
        -3, 0, -1, 0,  // projection beyond its end
        0, 0, 1e-7, 0; // shorter than 1e-6: its first point
    // From (0, 1), the third segment projects at 1.5 of its length, which is held at its end (-1,
    // 0): the distance is the square root of 1 + 1.
    const Eigen::ArrayXd d = dist_segmente(0, 1, a);
    ASSERT_EQ(d.size(), 4);
    EXPECT_EQ(d[0], 1);
    EXPECT_EQ(d[1], 1);
    EXPECT_DOUBLE_EQ(d[2], std::sqrt(2.0));
    EXPECT_EQ(d[3], 1);
    // No segments give an empty array, not an error, so a caller taking a minimum has to check the
    // size first.
    EXPECT_EQ(dist_segmente(0, 1, Segmente(0, 4)).size(), 0);
}
