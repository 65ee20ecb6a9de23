// The native rectangle bridge, through an in-process engine that records what
// it is handed and answers what the test sets.

#include "nativ_fals.h"
#include "nesting/nest_rs.h"

#include "baza/eroare.h"
#include "baza/kestravon.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <stdexcept>

using namespace nest_drept;
using namespace nativ_fals;
using PunteNativa = PunteNativaFalsa;

namespace {

// Pieces 7, 3, 9 in that order: positions 0, 1, 2 for the engine.
Problema trei_piese() {
    Optiuni opt;
    Arii arie;
    // Two orientations for this piece and one for the others, so the option counts handed to the
    // engine are not uniform and a wrong grouping would show.
    opt.seteaza(7, {{10, 20, 0, false}, {20, 10, 90, true}});
    arie.seteaza(7, 200);
    opt.seteaza(3, {{5, 5, 0, false}});
    arie.seteaza(3, 25);
    opt.seteaza(9, {{30, 1, 0, false}});
    arie.seteaza(9, 30);
    return Problema({0, 0, 100, 50}, {{1, 2, 3, 4}}, opt, arie);
}

AsezareFalsa buna() {
    AsezareFalsa a;
    // A placement is seven numbers: position, x, y, w, h, angle, rotation flag. Position 1 comes
    // first and stands for id 3, position 0 for id 7, so neither the ids nor the order can pass by
    // accident.
    a.poz = {1, 0, 0, 5, 5, 0, 0, 0, 5, 0, 10, 20, 0, 0};
    a.rest = {2};
    a.liber = {10, 0, 90, 50};
    // -4.7 is not whole although its place must be, which lets the tests see the conversion to -4.
    a.cheie = {30.0, 1.0, 0.0, -4.7, 20.0, 15.0};
    a.s = 12.5;
    return a;
}

} // namespace

TEST(NestRs, AbsentLibrary) {
    EXPECT_FALSE(kestravon::disponibila());
    EXPECT_FALSE(nest_rs::exista());
    try {
        nest_rs::cauta(trei_piese(), 1.0);
        FAIL();
    } catch (const Eroare& e) {
        EXPECT_EQ(e.mesaj(), QStringLiteral("The native library kestravon is not available."));
    }
    // A table that lacks a routine counts as absent.
    const nest_rs::Rutine gol;
    // The call returns the table in use before. `gol` is local to this test, so the former table
    // is put back before the end; otherwise later tests would run against an empty one.
    const auto* v = nest_rs::_inlocuieste_rutine(&gol);
    EXPECT_FALSE(nest_rs::exista());
    nest_rs::_inlocuieste_rutine(v);
}

TEST(NestRs, CostPlacesMadeWhole) {
    const double a[] = {12.5, 2.0, 1.0, -3.0, 0.8, 120.0};
    EXPECT_EQ(nest_rs::_cost(a, 6), (Cheie{12.5, 2, 1, -3, 0.8, 120.0}));
    // The count in the second place decides which place is made whole: with left-overs it is the
    // fourth, without them the fifth. Here the count is 0, so 0.8 stays and -3 is the whole one.
    const double b[] = {0.0, 0.0, 1.0, 0.8, -3.0, 120.0};
    EXPECT_EQ(nest_rs::_cost(b, 6), (Cheie{0.0, 0, 1, 0.8, -3, 120.0}));
    const double c[] = {0.0, 2.9, -1.5, 7.7, -0.2, 1.0};
    const Cheie k = nest_rs::_cost(c, 6);
    // Fractions are cut towards zero, 2.9 to 2 and -1.5 to -1. The left-over area is 0, but the
    // count is not, so 7.7 is the one made whole and -0.2 stays.
    EXPECT_EQ(k, (Cheie{0.0, 2, -1, 7, -0.2, 1.0}));
    EXPECT_THROW(nest_rs::_cost(c, 5), Eroare);
}

TEST_F(PunteNativa, FlatInputsAndPositionsMappedBackToIds) {
    EXPECT_TRUE(nest_rs::exista());
    S.raspuns = {buna(), AsezareFalsa{}};
    const auto [best, prima] = nest_rs::cauta(trei_piese(), 2.5, 77);

    EXPECT_EQ(S.bin, (std::vector<double>{0, 0, 100, 50}));
    EXPECT_EQ(S.ocupat, (std::vector<double>{1, 2, 3, 4}));
    EXPECT_EQ(S.n_optiuni, (std::vector<size_t>{2, 1, 1}));
    // Four numbers per option, width, height, angle and flag, with all pieces in one run. The
    // counts 2, 1, 1 are what tells the engine where one piece ends and the next begins.
    EXPECT_EQ(S.optiuni,
              (std::vector<double>{10, 20, 0, 0, 20, 10, 90, 1, 5, 5, 0, 0, 30, 1, 0, 0}));
    EXPECT_EQ(S.arii, (std::vector<double>{200, 25, 30}));
    EXPECT_EQ(S.timp, 2.5);
    EXPECT_EQ(S.seed, 77);
    // No step limit and no callback were given, and both must arrive as null, not as a limit of 0
    // or a callback that does nothing.
    EXPECT_TRUE(S.pasi_nul);
    EXPECT_TRUE(S.opreste_nul);

    EXPECT_EQ(best->poz.chei(), (std::vector<int>{3, 7}));
    EXPECT_EQ(*best->poz.gaseste(3), (Pozitie{0, 0, 5, 5, 0, false}));
    EXPECT_EQ(*best->poz.gaseste(7), (Pozitie{5, 0, 10, 20, 0, false}));
    // The engine answers with positions, so left-over 2 has to come back as id 9.
    EXPECT_EQ(best->rest, (std::vector<int>{9}));
    EXPECT_EQ(best->liber, (std::vector<Drept>{{10, 0, 90, 50}}));
    EXPECT_EQ(best->cost, (Cheie{30.0, 1, 0, -4, 20.0, 15.0}));
    EXPECT_EQ(best->s, 12.5);
    EXPECT_TRUE(prima->poz.empty());
}

TEST_F(PunteNativa, RepeatedPositionKeepsItsFirstPlace) {
    AsezareFalsa a;
    // Position 1 appears twice. Its id 3 keeps the first slot in the order, but the values are
    // those of the second entry, at (50, 50) with the flag set.
    a.poz = {1, 0, 0, 5, 5, 0, 0, 0, 9, 9, 10, 20, 0, 0, 1, 50, 50, 5, 5, 0, 1};
    S.raspuns = {a, a};
    const auto [best, prima] = nest_rs::cauta(trei_piese(), 1.0, 0, {}, 12);
    EXPECT_FALSE(S.pasi_nul);
    EXPECT_EQ(S.pasi, 12);
    EXPECT_EQ(best->poz.chei(), (std::vector<int>{3, 7}));
    EXPECT_EQ(*best->poz.gaseste(3), (Pozitie{50, 50, 5, 5, 0, true}));
}

TEST_F(PunteNativa, ResultsOfAnotherShapeAreRefused) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    struct Caz {
        const char* ce;
        // Spoils one thing in the scenario already set up, so a case fails for that single reason.
        std::function<void()> strica;
    };
    const Caz cazuri[] = {
        {"three layouts", [] { S.raspuns.push_back(buna()); }},
        {"one layout", [] { S.raspuns.pop_back(); }},
        {"k outside the ids", [] { S.raspuns[0].poz[0] = 3; }},
        {"a negative k", [] { S.raspuns[0].poz[0] = -1; }},
        {"a k that is not whole", [] { S.raspuns[1].poz = {0.5, 0, 0, 1, 1, 0, 0}; }},
        {"a six-number placement", [] { S.raspuns[1].poz = {0, 0, 0, 1, 1, 0}; }},
        {"a NaN placement", [nan] { S.raspuns[0].poz[2] = nan; }},
        {"an infinite free rectangle", [inf] { S.raspuns[0].liber[2] = inf; }},
        {"a free rectangle of three",
         [] {
             // Free rectangles come in groups of four, so three numbers cannot be split up and
             // must not be read past their end.
             S.raspuns[0].liber = {1, 2, 3};
         }},
        {"a key of five", [] { S.raspuns[1].cheie.pop_back(); }},
        {"a NaN key", [nan] { S.raspuns[1].cheie[4] = nan; }},
        {"a NaN scalar", [nan] { S.raspuns[0].s = nan; }},
        {"a left-over outside the ids",
         [] {
             // Three pieces allow positions 0 to 2. The valid 0 in front shows that every entry is
             // checked, not just the first.
             S.raspuns[1].rest = {0, 3};
         }},
        {"an engine failure", [] { S.stare = 2; }},
    };
    for (const auto& c : cazuri) {
        // The scenario is shared state and the previous case has changed it, so it is rebuilt with
        // two good answers before the next defect goes in.
        S = Scenariu{};
        S.raspuns = {buna(), buna()};
        c.strica();
        EXPECT_THROW(nest_rs::cauta(trei_piese(), 1.0), Eroare) << c.ce;
    }
}

TEST_F(PunteNativa, StopAnswersAndErrorsCrossNoEngineFrame) {
    S.raspuns = {buna(), buna()};
    S.intrebari_opreste = 2;
    int apeluri = 0;
    // False on the first question and true on the second, which the engine must see as 0 and then
    // 1.
    nest_rs::cauta(trei_piese(), 1.0, 0, [&] { return ++apeluri == 2; });
    EXPECT_FALSE(S.opreste_nul);
    EXPECT_EQ(S.raspunsuri_opreste, (std::vector<int>{0, 1}));

    // What the callback raises comes out after the engine has returned, and
    // the engine meanwhile only hears "stop".
    S = Scenariu{};
    S.raspuns = {buna(), buna()};
    S.intrebari_opreste = 3;
    apeluri = 0;
    EXPECT_THROW(nest_rs::cauta(trei_piese(), 1.0, 0,
                                [&]() -> bool {
                                    ++apeluri;
                                    throw std::runtime_error("cancelled");
                                }),
                 std::runtime_error);
    // After the exception the callback is not called again; the remaining two questions are
    // answered "stop" without it. The caller then gets the original std::runtime_error, not an
    // Eroare.
    EXPECT_EQ(apeluri, 1);
    EXPECT_EQ(S.raspunsuri_opreste, (std::vector<int>{1, 1, 1}));
}

TEST_F(PunteNativa, EmptyProblem) {
    S.raspuns = {AsezareFalsa{}, AsezareFalsa{}};
    const auto [best, prima] = nest_rs::cauta(Problema({0, 0, 10, 10}, {}, {}, {}), 1.0);
    // Without pieces the engine is still called, with empty arrays, and its two empty layouts are
    // accepted as a result.
    EXPECT_TRUE(S.arii.empty() && S.n_optiuni.empty());
    EXPECT_TRUE(best->poz.empty() && best->rest.empty());
}
