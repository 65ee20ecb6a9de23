// Both sheet-nesting paths over seeded random jobs, judged by Boost.Geometry:
// inside the sheet less the margin, apart, allowed rotations only, every
// piece once, the piece records written, and a check of the result that
// finds nothing. The same job twice gives the same result.

#include "judecator_placi.h"
#include "lucrari_placi.h"
#include "nesting_engine/nest_nfp.h"
#include "piese.h"

#include <gtest/gtest.h>


using namespace nest_engine;

namespace {

using lucrari_placi::Lucrare;

Lucrare lucrare(unsigned samanta, double spacing) {
    return lucrari_placi::aleatoare(samanta, spacing);
}

void verifica(const Lucrare& l, const Rezultat& r, bool bl, const std::string& nume) {
    judecator_placi::Optiuni o;
    o.spacing = *l.s.spacing;
    o.distanta = bl;
    EXPECT_EQ(judecator_placi::judeca(l.piese, r, l.s, o), "") << nume;
    const auto [nepuse, w] = reconciliaza(l.piese, r.plates, r.unplaced);
    EXPECT_TRUE(w.isEmpty()) << nume << ": " << w.join(' ').toStdString();
    EXPECT_EQ(nepuse.size(), r.unplaced.size()) << nume;
}

std::vector<std::tuple<int, double, double>> asezari(const Rezultat& r) {
    std::vector<std::tuple<int, double, double>> v;
    for (const Plate& p : r.plates)
        for (const Placement& q : p.placements)
            v.emplace_back(p.idx, q.x, q.y);
    return v;
}

} // namespace

TEST(Validitate, BottomLeft) {
    for (unsigned k = 0; k < 40; ++k) {
        const double spacing = k % 2 ? 0.0 : 4.0;
        const Lucrare l = lucrare(k, spacing);
        const Rezultat r = nest(l.piese, l.s);
        verifica(l, r, true, "bottom-left " + std::to_string(k));
        const Lucrare l2 = lucrare(k, spacing);
        EXPECT_EQ(asezari(nest(l2.piese, l2.s)), asezari(r)) << k;
    }
}

TEST(Validitate, NoFitPolygons) {
    for (unsigned k = 0; k < 40; ++k) {
        const double spacing = k % 2 ? 0.0 : 3.0;
        const Lucrare l = lucrare(100 + k, spacing);
        nest_nfp::Optiuni o;
        o.scor = l.vertical ? &nest_nfp::scor_vertical : nullptr;
        const Rezultat r = nest_nfp::nest_nfp(l.piese, l.s, _rotations_for, o);
        verifica(l, r, false, "nfp " + std::to_string(k));
        const Lucrare l2 = lucrare(100 + k, spacing);
        EXPECT_EQ(asezari(nest_nfp::nest_nfp(l2.piese, l2.s, _rotations_for, o)), asezari(r)) << k;
    }
}

// The fuzz harness's seeds are these jobs in byte form: decoded, they nest
// as the jobs themselves do.
TEST(Validitate, TheByteFormKeepsTheJob) {
    for (unsigned k = 0; k < 10; ++k) {
        const Lucrare l = lucrare(k, k % 2 ? 0.0 : 4.0);
        const Lucrare d = lucrari_placi::decodeaza(lucrari_placi::codeaza(l));
        ASSERT_EQ(d.piese.size(), l.piese.size());
        EXPECT_EQ(asezari(nest(d.piese, d.s)), asezari(nest(l.piese, l.s))) << k;
        for (size_t i = 0; i < l.piese.size(); ++i) {
            EXPECT_EQ(*d.piese[i]->outline, *l.piese[i]->outline);
            EXPECT_EQ(_rotations_for(*d.piese[i], d.s), _rotations_for(*l.piese[i], l.s));
        }
    }
}

// The judge itself: a piece moved onto its neighbour, a rotation that is not
// allowed and a piece lost are each reported.
TEST(Validitate, TheJudgeSeesFaults) {
    NestSettings s = piese::setari(1000, 500, 10);
    std::vector<PieceP> p = {piese::drept(100, 100), piese::drept(100, 100)};
    Rezultat r = nest(p, s);
    ASSERT_EQ(judecator_placi::judeca(p, r, s, {}), "");
    Placement& b = r.plates[0].placements[1];
    Rezultat mutat = r;
    Placement& m = mutat.plates[0].placements[1];
    m.x -= 50;
    m.piece->pos = Punct2{m.x, m.y};
    m.poly = comun(geos::muta(b.poly.get(), -50, 0));
    EXPECT_NE(judecator_placi::judeca(p, mutat, s, {}).find("overlap"), std::string::npos);
    m.x += 50;
    m.piece->pos = Punct2{m.x, m.y};
    m.poly = b.poly;
    m.rot = 90;
    m.piece->rot = 90;
    EXPECT_NE(judecator_placi::judeca(p, mutat, s, {}).find("not allowed"), std::string::npos);
    r.plates[0].placements.pop_back();
    EXPECT_NE(judecator_placi::judeca(p, r, s, {}).find("counted"), std::string::npos);
}
