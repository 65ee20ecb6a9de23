// Mirroring, quarter turns and the general transform behind them; the linear
// rewriting of fields.

#include "ajutor.h"
#include "contur_ajutor.h"
#include "geometrie/geometrie.h"

#include <cmath>
#include <functional>

using namespace ajutor;
using editor::Termen;
using transformari::Matrice;

namespace {

// Checks the editor commands that mirror a selection left to right or top to bottom, or turn it a
// quarter, and the text functions under them. Most tests draw shapes on the fixture, select some,
// run the command picked by a Fel value, then read back field texts, locks, undo steps or signals.
// The broader ones map each outline by the expected matrix before the command and compare it with
// the recalculated outline afterwards. That order matters, because the matrix is built around the
// centre of the selection as it stands at the call.
enum Fel { OGLINDA_O, OGLINDA_V, SFERT };
const Fel FELURI[] = {OGLINDA_O, OGLINDA_V, SFERT};

const char* nume_fel(Fel f) {
    return f == OGLINDA_O ? "oglinda orizontala" : f == OGLINDA_V ? "oglinda verticala" : "sfert";
}

// Fixture that turns a Fel value into the editor call and into the matrix that call should amount
// to, so that one table or loop can cover the three kinds.
class Oglinda : public EditorTest {
public:
    void ruleaza(Fel fel) {
        if (fel == SFERT)
            ed.roteste90();
        else
            ed.oglindeste(fel == OGLINDA_O);
    }
    // Follows the current selection, so select first. With centre (20, 10) the mirrors send x to
    // 40 - x or y to 20 - y, and the quarter turn sends (x, y) to (30 - y, x - 10).
    Matrice matrice(Fel fel) const {
        const auto [cx, cy] = ed.centru_selectie();
        return fel == SFERT ? transformari::rotatie(90, cx, cy)
                            : transformari::oglinda(fel == OGLINDA_O, cx, cy);
    }
    // A new empty drawing in place of the current one.
    void gol() {
        // Loops call this for each case, so shapes, variables and locks of one case cannot reach
        // the next; uita then clears the journal, so loading leaves no signal to be counted.
        ed._incarca(std::make_shared<model::Document>(), std::nullopt);
        uita();
    }
    // Keeps the first three texts of a point, its x, y and bulge, which are what the tables list.
    QStringList punct(const QString& nume, qsizetype i) { return f(nume).puncte.at(i).mid(0, 3); }
};

// A radius whose outline has a multiple of 4 steps: the samples of a circle
// start at angle 0, so only then do mirrored and turned samples land on the
// same angles and the outlines compare point by point.
QString raza_sfert(double de_la) {
    // A closed outline repeats its first point at the end, hence size - 1 steps. Radii are tried
    // upwards in halves with no upper limit, and the result is field text ready for a shape.
    for (double r = de_la;; r += 0.5) {
        const auto p = geometrie::arc_puncte(0, 0, r, 0, 360);
        if ((p.size() - 1) % 4 == 0) return formule::fmt(r);
    }
}

model::FormaPtr text(const QString& nume, const QString& x, const QString& y, const QString& a) {
    auto t = forma(nume, "text", {{"x", x}, {"y", y}, {"h", "8"}, {"a", a}});
    t->text = "Ab";
    return t;
}

// The orientation is a member of the shape rather than one of its fields, so it is set after forma
// has built the field table.
model::FormaPtr cota(const QString& nume, const QString& orient, Perechi p) {
    auto k = forma(nume, "cota", p);
    k->orient = orient;
    return k;
}

// Ties the side latura of f to the edge muchie of the shape named ref. For example "st" to "dr" of
// B with "10" puts the left side 10 to the right of B's right edge: B ending at -10 gives 0. Call
// it before pune, so that the lock is there when the drawing is calculated.
void blocheaza(model::Forma& f, const QString& latura, const QString& ref, const QString& muchie,
               const QString& d) {
    f.cote.seteaza(latura, model::CotaBlocata{ref, muchie, d});
}

} // namespace

// lin writes a constant plus a sum of coefficient times text. Numbers alone fold into one, as 100
// - 20 - 30.5 gives 49.5, with a decimal comma accepted. Beside a formula, numbers keep their
// place, as in "100 - A.x - 20".
TEST(Lin, TabelulDeExemple) {
    struct Caz {
        double c;
        std::vector<Termen> t;
        const char* r;
    };
    // Brackets go around whatever is not a plain name or name.attribute, except a lone term with
    // coefficient 1 and no constant. That exception is why 0 gives "L/2" while 1e-9 gives "(L/2)":
    // the constant is too small to print but still counts as present. 5e-10 counts as zero. A zero
    // number is dropped, but a formula with coefficient 0 stays as "0*A.x".
    const Caz cazuri[] = {
        {100, {{-1, "20"}, {-1, "30,5"}}, "49.5"},
        {0, {{1, "=A.x"}}, "A.x"},
        {0, {{-1, "A.x"}}, "-A.x"},
        {100, {{-1, "A.x"}, {-1, "L"}}, "100 - A.x - L"},
        {100, {{-1, "A.x"}, {-1, "20"}}, "100 - A.x - 20"},
        {40, {{-1, "L/2"}}, "40 - (L/2)"},
        {0, {{1, "A.x"}, {1, "-3"}}, "A.x - 3"},
        {0, {{-1, "-5"}, {1, "A.x"}}, "5 + A.x"},
        {12.25, {{1, "B.lat"}}, "12.25 + B.lat"},
        {-7, {{1, "A.x"}}, "-7 + A.x"},
        {0, {{2, "A.x"}}, "2*A.x"},
        {5, {{-2, "A.x"}}, "5 + -2*A.x"},
        {90, {{1, "A.a + 15"}}, "90 + (A.a + 15)"},
        {100, {{-1, "A.dr + 5"}, {-1, "20"}}, "100 - (A.dr + 5) - 20"},
        // Constants and terms at and below the tolerance, compared strictly.
        {5, {}, "5"},
        {0, {}, "0"},
        {0, {{1, " = L/2 "}}, "L/2"},
        {1e-9, {{1, " = L/2 "}}, "(L/2)"},
        {0.0000000005, {{-1, "A.x"}}, "-A.x"},
        {7, {{1, "A.x"}, {1, "0"}}, "7 + A.x"},
        {0, {{1, "0.00004"}}, "0"},
        {10, {{-1, "3,25"}}, "6.75"},
        {1, {{1, "inf"}}, "0"},
        // What stays bare: names and attributes in any script.
        {10, {{1, "Rect_2.lat"}}, "10 + Rect_2.lat"},
        {10, {{1, "Lățime"}}, "10 + Lățime"},
        {10, {{1, "Ширина_2"}}, "10 + Ширина_2"},
        {10, {{1, "-A.x"}}, "10 + (-A.x)"},
        {10, {{1, "_."}}, "10 + (_.)"},
        {10, {{1, "sin(a)"}}, "10 + (sin(a))"},
        // No simplification beyond that.
        {0, {{1, "A.x"}, {-1, "A.x"}}, "A.x - A.x"},
        {5, {{0, "3"}, {1, "B.x"}}, "5 + B.x"},
        {5, {{0, "A.x"}}, "5 + 0*A.x"},
    };
    for (const Caz& c : cazuri)
        EXPECT_EQ(editor::lin(c.c, c.t), c.r) << c.r;
}

TEST(Lin, RazeleMergCuColturile) {
    const model::Campuri k{{"r", "1"}, {"r1", "a"}, {"r2", "b"}, {"r3", "c"}, {"r4", "d"}};
    struct Caz {
        // unde[i] is the corner that receives the radius of corner i: with {1, 2, 3, 0} the first
        // radius goes to the second corner and the last to the first, so a, b, c, d becomes d, a,
        // b, c.
        std::array<int, 4> unde;
        // How many applications bring every radius home: 2 for the mirrors, 4 for the quarter
        // turn.
        int ordin;
        const char* dupa[4];
    };
    const Caz cazuri[] = {
        {{1, 0, 3, 2}, 2, {"b", "a", "d", "c"}},
        {{3, 2, 1, 0}, 2, {"d", "c", "b", "a"}},
        {{1, 2, 3, 0}, 4, {"d", "a", "b", "c"}},
    };
    for (const Caz& c : cazuri) {
        model::Campuri t = k;
        editor::_muta_razele(t, c.unde);
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(t.valoare(model::RAZE_COLTURI()[i]), c.dupa[i]);
        // Starts at 1 because the move was already applied once above.
        for (int i = 1; i < c.ordin; ++i)
            editor::_muta_razele(t, c.unde);
        EXPECT_TRUE(t == k) << "its order gives the table back";
    }
    // With no corner radius at all, the table must stay as it is: r serves all corners alike and
    // no r1 to r4 may be added.
    model::Campuri fara{{"x", "0"}, {"r", "2"}};
    editor::_muta_razele(fara, {1, 2, 3, 0});
    EXPECT_TRUE(fara == (model::Campuri{{"x", "0"}, {"r", "2"}}));
    // A table written elsewhere with only some corners: the others draw as r.
    model::Campuri partial{{"r", "R"}, {"r2", "5"}};
    // The corners read as R, 5, R, R before the move, so the 5 goes from the second to the third
    // and the gaps are filled with the text of r.
    editor::_muta_razele(partial, {1, 2, 3, 0});
    const char* asteptat[4] = {"R", "R", "5", "R"};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(partial.valoare(model::RAZE_COLTURI()[i]), asteptat[i]);
}

// Each case draws shape A, runs one command and checks the exact texts left in its fields, which
// an outline comparison would not tell apart.
TEST_F(Oglinda, CampurileFiecaruiFel) {
    struct Caz {
        Fel fel;
        std::function<void(Oglinda&)> deseneaza;
        std::function<void(Oglinda&)> verifica;
    };
    // Z only widens the selection so that its centre is (20, 10).
    auto cu_z = [](Oglinda& t, model::FormaPtr a) {
        // The joint box is 40 by 20. A, 10 by 5 at the origin, therefore mirrors to x = 40 - 10 =
        // 30 or y = 20 - 5 = 15, and turns to x = 30 - 5 = 25, y = -10 with its sides swapped.
        t.pune({a, dreptunghi("Z", "30", "15", "10", "5")});
        t.ed.selecteaza({"A", "Z"});
    };
    // Only r1 differs from zero, so the corner where it turns up shows the way the radii moved.
    // The value may be a formula, which must arrive as the same text.
    auto dreptunghi_r = [](const QString& r1) {
        auto a = dreptunghi("A", "0", "0", "10", "5");
        a->campuri.seteaza("r", "0");
        a->campuri.seteaza("r1", r1);
        for (const char* r : {"r2", "r3", "r4"})
            a->campuri.seteaza(r, "0");
        return a;
    };
    auto poza = [](Oglinda& t) {
        // img_rot counts quarter turns. From 1, the left-right mirror gives 3, the top-bottom
        // mirror keeps 1, and both set img_ogl; a quarter turn gives 2 and leaves img_ogl unset.
        auto a = dreptunghi("A", "0", "0", "10", "5");
        a->imagine = "k";
        a->img_rot = 1;
        t.pune({a});
        t.ed.selecteaza({"A"});
    };
    auto arc = [](const char* a1, const char* a2) {
        // Captures by value, because the returned function runs after this helper has ended and
        // its parameters are gone.
        return [=](Oglinda& t) {
            t.pune({forma("A", "arc",
                          {{"cx", "0"}, {"cy", "0"}, {"r", "10"}, {"a1", a1}, {"a2", a2}})});
            t.ed.selecteaza({"A"});
        };
    };
    auto cu_polilinie = [](Oglinda& t) {
        t.pune({polilinie("A", {{"0", "0", "0"}, {"10", "0", "0"}, {"10", "5", "0.5"}}, false,
                          {{"x", "0"}, {"y", "0"}})});
        t.ed.selecteaza({"A"});
    };
    auto campuri = [](std::vector<std::pair<const char*, const char*>> c) {
        return [c](Oglinda& t) {
            for (const auto& [k, v] : c)
                EXPECT_EQ(t.camp("A", k), v) << k;
        };
    };
    auto imagine = [](int rot, bool ogl) {
        return [=](Oglinda& t) {
            EXPECT_EQ(t.f("A").img_rot, rot);
            EXPECT_EQ(t.f("A").img_ogl, ogl);
        };
    };
    auto puncte = [](std::vector<QStringList> p) {
        return [p](Oglinda& t) {
            qsizetype i = 0;
            for (const QStringList& q : p)
                EXPECT_EQ(t.punct("A", i++), q) << i;
        };
    };
    // Arc angles under a mirror also swap ends, so that the arc still runs from a1 to a2: 0 to 90
    // becomes 180 - 90 to 180 - 0 left to right, and -90 to 0 top to bottom. A quarter turn just
    // adds 90, so 300 becomes 390.
    const Caz cazuri[] = {
        {OGLINDA_O, [&](Oglinda& t) { cu_z(t, dreptunghi("A", "0", "0", "10", "5")); },
         campuri({{"x", "30"}, {"y", "0"}})},
        {OGLINDA_V, [&](Oglinda& t) { cu_z(t, dreptunghi("A", "0", "0", "10", "5")); },
         campuri({{"x", "0"}, {"y", "15"}})},
        {SFERT, [&](Oglinda& t) { cu_z(t, dreptunghi("A", "0", "0", "10", "5")); },
         campuri({{"x", "25"}, {"y", "-10"}, {"w", "5"}, {"h", "10"}})},
        {OGLINDA_O, [&](Oglinda& t) { cu_z(t, dreptunghi_r("3")); },
         campuri({{"r1", "0"}, {"r2", "3"}, {"r3", "0"}, {"r4", "0"}})},
        {OGLINDA_V, [&](Oglinda& t) { cu_z(t, dreptunghi_r("3")); },
         campuri({{"r1", "0"}, {"r2", "0"}, {"r3", "0"}, {"r4", "3"}})},
        {SFERT, [&](Oglinda& t) { cu_z(t, dreptunghi_r("R / 2")); },
         campuri({{"r1", "0"}, {"r2", "R / 2"}, {"r3", "0"}, {"r4", "0"}})},
        {OGLINDA_O, poza, imagine(3, true)},
        {OGLINDA_V, poza, imagine(1, true)},
        {SFERT, poza, imagine(2, false)},
        {OGLINDA_O, arc("0", "90"), campuri({{"a1", "90"}, {"a2", "180"}})},
        {OGLINDA_V, arc("0", "90"), campuri({{"a1", "-90"}, {"a2", "0"}})},
        {SFERT, arc("0", "90"), campuri({{"a1", "90"}, {"a2", "180"}})},
        {SFERT, arc("300", "350"), campuri({{"a1", "390"}, {"a2", "440"}})},
        // Within its box: x stays, the points mirror, the bulges turn over.
        {OGLINDA_O, cu_polilinie,
         [&](Oglinda& t) {
             campuri({{"x", "0"}, {"w", "10"}})(t);
             puncte({{"10", "0", "0"}, {"0", "0", "0"}, {"0", "5", "-0.5"}})(t);
         }},
        // The arc reaches past both vertices: they mirror within the frozen width.
        {OGLINDA_O,
         [](Oglinda& t) {
             // A bulge of -1 makes a half circle on the 40 long side, with radius 20. The box is
             // thus 20 wide although both vertices have x 0, and mirroring within it sends them to
             // 20.
             t.pune({polilinie("A", {{"0", "0", "0"}, {"0", "40", "-1"}}, true,
                               {{"x", "0"}, {"y", "0"}})});
             t.ed.selecteaza({"A"});
         },
         [&](Oglinda& t) {
             campuri({{"x", "0"}, {"w", "20"}})(t);
             puncte({{"20", "0", "0"}, {"20", "40", "1"}})(t);
         }},
        {SFERT, cu_polilinie,
         [&](Oglinda& t) {
             // The 10 by 5 box turns about (5, 2.5), which puts its corner at (2.5, -2.5). Inside
             // the new box a point (x, y) becomes (5 - y, x), so (10, 5) goes to (0, 10). A turn
             // keeps the sign of the bulge.
             campuri({{"x", "2.5"}, {"y", "-2.5"}, {"w", "5"}, {"h", "10"}})(t);
             puncte({{"5", "0", "0"}, {"5", "10", "0"}, {"0", "10", "0.5"}})(t);
         }},
    };
    for (const Caz& c : cazuri) {
        SCOPED_TRACE(nume_fel(c.fel));
        gol();
        // Must exist before the shapes are drawn, since one case has the radius "R / 2"; an
        // unknown name would show in the error check at the end of the loop.
        ed.doc->variabile.append(model::Variabila{"R", "6"});
        c.deseneaza(*this);
        ruleaza(c.fel);
        c.verifica(*this);
        EXPECT_TRUE(ed.calc->erori.isEmpty());
    }
}

TEST_F(Oglinda, TextulSeMutaSauSeRoteste) {
    pune({text("T", "2", "0", "15"), dreptunghi("Z", "90", "0", "10", "10")});
    ed.selecteaza({"T", "Z"});
    // The box and the centre are taken before the command, as the expected position is worked out
    // from them.
    const calcul::Cutie b = ed.calc->cutii.value("T");
    const double cx = ed.centru_selectie().first;
    ed.oglindeste(true);
    // Moved so that its box covers the mirrored box; the angle stays.
    EXPECT_EQ(camp("T", "a"), "15");
    // The x of a text need not be the edge of its box, so the field moves by as much as the box
    // does; the final 2 is the old x. With a box from 1 to 11 and centre 50, the new box would
    // start at 89, a shift of 88, giving x = 90.
    EXPECT_EQ(camp("T", "x"), formule::fmt(2 * cx - b[0] - b[2] + 2));
    const calcul::Cutie d = ed.calc->cutii.value("T");
    EXPECT_NEAR(d[0], 2 * cx - b[2], 1e-4);
    EXPECT_NEAR(d[2], 2 * cx - b[0], 1e-4);
    ed.roteste90();
    EXPECT_EQ(camp("T", "a"), "105");
}

TEST_F(Oglinda, SfertulSchimbaRazeleElipseiSiAxeleFixe) {
    auto e = forma("E", "cerc", {{"cx", "0"}, {"cy", "0"}, {"r", "5"}, {"rx", "20"}});
    auto a = dreptunghi("A", "0", "0", "10", "10");
    // An axis held fixed must follow the shape: x becomes y under a quarter turn, while the mirror
    // further down leaves it alone.
    a->fixe = {"x"};
    pune({e, a});
    ed.selecteaza({"E", "A"});
    ed.roteste90();
    // A missing ry draws as r: it moves as that text.
    EXPECT_EQ(camp("E", "rx"), "5");
    EXPECT_EQ(camp("E", "ry"), "20");
    EXPECT_EQ(f("A").fixe, QStringList{"y"});
    ed.oglindeste(false);
    EXPECT_EQ(camp("E", "rx"), "5");
    EXPECT_EQ(f("A").fixe, QStringList{"y"});
}

// With both shapes selected the lock travels with them, and its side and edge are renamed to where
// they land. A formula keeps its text, while a plain number is written afresh, so " 10.00 "
// becomes "10".
TEST_F(Oglinda, CoteleRefacute) {
    struct Caz {
        Fel fel;
        const char* d;      // the distance text of A's lock to B, both selected
        const char* latura; // where A's lock to B lands
        const char* muchie; // and on which edge of B
        const char* d_dupa; // its text after
    };
    // Left to right swaps "st" and "dr"; top to bottom leaves both as they are; a quarter turn
    // takes the left side to "jos" and the right edge to "sus".
    const Caz cazuri[] = {
        {OGLINDA_O, "gap", "dr", "st", "gap"},  {SFERT, "gap", "jos", "sus", "gap"},
        {OGLINDA_V, "gap", "st", "dr", "gap"},  {OGLINDA_O, "10", "dr", "st", "10"},
        {SFERT, " 10.00 ", "jos", "sus", "10"},
    };
    for (const Caz& c : cazuri) {
        SCOPED_TRACE(std::string(nume_fel(c.fel)) + " " + c.d);
        gol();
        ed.doc->variabile.append(model::Variabila{"gap", "10"});
        auto a = dreptunghi("A", "0", "0", "10", "10");
        auto b = dreptunghi("B", "-30", "0", "20", "10");
        blocheaza(*a, "st", "B", "dr", c.d);
        pune({a, b});
        // Confirms the starting point: B ends at -30 + 20 = -10 and the lock adds 10. Without it,
        // a lock that was never applied could pass unnoticed.
        ASSERT_EQ(camp("A", "x"), "0");
        ed.selecteaza({"A", "B"});
        const Matrice m = matrice(c.fel);
        // This is the outline A should have afterwards, already mapped by m, and not the one it
        // has now.
        const Contururi inainte = contururi(ed, "A", m);
        ruleaza(c.fel);
        ASSERT_EQ(f("A").cote.size(), 1);
        const auto& [latura, cota] = *f("A").cote.begin();
        EXPECT_EQ(latura, c.latura);
        EXPECT_EQ(cota.ref, "B");
        EXPECT_EQ(cota.muchie, c.muchie);
        EXPECT_EQ(cota.d, c.d_dupa);
        EXPECT_LT(abatere(contururi(ed, "A"), inainte), 1e-4);
    }
}

TEST_F(Oglinda, CoteSpreFormeDinAfara) {
    // O stays out of the selection: A's lock keeps its side and edge, and its
    // distance becomes the number that holds A where it went, negative once
    // A's left side lies left of O's right edge. The centre is (-25, 5).
    struct Caz {
        Fel fel;
        const char* d;
        const char* x;
        const char* y;
    };
    // O's right edge is at -10. Mirrored left to right, A starts at -60, so the distance is -60 +
    // 10 = -50; turned, it starts at -30, giving -20. Top to bottom it stays in place and keeps
    // 10.
    const Caz cazuri[] = {
        {OGLINDA_O, "-50", "-60", "0"},
        {OGLINDA_V, "10", "0", "0"},
        {SFERT, "-20", "-30", "30"},
    };
    for (const Caz& c : cazuri) {
        SCOPED_TRACE(nume_fel(c.fel));
        gol();
        auto a = dreptunghi("A", "0", "0", "10", "10");
        blocheaza(*a, "st", "O", "dr", "10");
        pune({dreptunghi("O", "-20", "0", "10", "10"), a, dreptunghi("Z", "-60", "0", "10", "10")});
        ed.selecteaza({"A", "Z"});
        ruleaza(c.fel);
        ASSERT_EQ(f("A").cote.size(), 1);
        const model::CotaBlocata* k = f("A").cote.gaseste("st");
        ASSERT_NE(k, nullptr);
        EXPECT_EQ(k->ref, "O");
        EXPECT_EQ(k->muchie, "dr");
        EXPECT_EQ(k->d, c.d);
        // Read from the recalculated box, which shows that the new distance really holds A at this
        // place.
        EXPECT_EQ(ed.calc->cutii.value("A")[0], formule::numar_simplu(c.x).value());
        EXPECT_EQ(camp("A", "y"), c.y);
    }
}

TEST_F(Oglinda, CoteCareCadPeAceeasiLatura) {
    auto b = dreptunghi("B", "-20", "0", "10", "10");
    auto o = dreptunghi("O", "100", "0", "10", "10");
    auto a = dreptunghi("A", "0", "0", "10", "10");
    blocheaza(*a, "st", "B", "dr", "10");
    // O is not selected, so this lock stays on the right side, while the one to B moves there from
    // the left. That makes the two collide.
    blocheaza(*a, "dr", "O", "st", "90");
    blocheaza(*a, "jos", "Nimeni", "jos", "0");
    pune({b, o, a});
    ed.selecteaza({"A", "B"});
    ed.oglindeste(true);
    // Both land on the right side: the one stored first stays; a lock to a
    // shape the pass does not know is dropped.
    ASSERT_EQ(f("A").cote.size(), 1);
    EXPECT_EQ(f("A").cote.gaseste("dr")->ref, "B");
}

// The command replaces formulas and generators by plain values before it transforms: w goes from
// "L" to "40" and the star loses its generator. Corner radii are only moved between corners, so
// they keep their formula text.
TEST_F(Oglinda, FormeleSuntInghetateInainte) {
    ed.doc->variabile.append(model::Variabila{"L", "40"});
    auto a = dreptunghi("A", "L / 4", "0", "L", "10");
    a->campuri.seteaza("r", "1");
    for (const char* r : {"r1", "r2", "r3", "r4"})
        a->campuri.seteaza(r, "L / 20");
    pune({a});
    const QString s = ed.adauga_generata("stea", 100, 0, 20)->nume;
    ed.selecteaza({"A", s});
    // Freezing and mirroring must together count as a single undo step.
    pas([&] { ed.oglindeste(true); }, 1);
    EXPECT_EQ(camp("A", "w"), "40");
    EXPECT_FALSE(formule::e_formula(camp("A", "x")));
    EXPECT_EQ(camp("A", "r1"), "L / 20") << "the added fields keep their texts";
    EXPECT_FALSE(f(s).gen.has_value());
    EXPECT_EQ(f(s).campuri.size(), model::campuri("polilinie").size() + 4);
    EXPECT_TRUE(ed.calc->erori.isEmpty());
}

// Puts many kinds of shape in one drawing and demands that each outline lands where the matrix
// sends it, whatever way its fields were rewritten.
TEST_F(Oglinda, ConturulUrmeazaTransformarea) {
    const QString r = raza_sfert(10);
    const QString rx = raza_sfert(15);
    // Redraws everything for each kind, since the command before it has changed the shapes and
    // frozen their formulas.
    auto deseneaza = [&] {
        gol();
        ed.doc->variabile.append(model::Variabila{"L", "40"});
        auto a = dreptunghi("A", "L/2", "0", "L", "30");
        a->campuri.seteaza("r", "3");
        const char* raze[] = {"2", "0", "4", "1"};
        for (int i = 0; i < 4; ++i)
            a->campuri.seteaza(model::RAZE_COLTURI()[i], raze[i]);
        auto img = dreptunghi("I", "70", "0", "16", "12");
        img->imagine = "k";
        img->img_rot = 1;
        auto b = dreptunghi("B", "0", "0", "10", "8");
        // B is tied to a shape that moves with it, so its locks can be carried over.
        blocheaza(*b, "st", "A", "st", "5");
        blocheaza(*b, "jos", "A", "jos", "4");
        auto o = dreptunghi("O", "-100", "0", "10", "10");
        auto b2 = dreptunghi("B2", "0", "40", "10", "8");
        // B2 is tied to O, which stays behind: O ends at -90, so the lock puts B2 at -90 + 110 =
        // 20, and its distance has to be worked out again after the command.
        blocheaza(*b2, "st", "O", "dr", "110");
        // A D whose arc reaches past every vertex, with a hole; its points
        // do not start at the box corner.
        auto d =
            polilinie("D", {{"5", "5", "0"}, {"5", "45", "-1"}}, true, {{"x", "160"}, {"y", "0"}});
        d->inele = {{{"10", "20", "0"}, {"17", "20", "0"}, {"13", "30", "0"}}};
        auto bz = polilinie(
            "Bz",
            {{"0", "0", "0"}, {"10", "20", "1000000"}, {"30", "20", "1000000"}, {"40", "0", "0"}},
            false, {{"x", "0"}, {"y", "100"}});
        pune(
            {a, img, b, o, b2, forma("C", "cerc", {{"cx", "A.dr + 30"}, {"cy", "20"}, {"r", r}}),
             forma("E", "cerc", {{"cx", "140"}, {"cy", "20"}, {"r", "5"}, {"rx", rx}, {"ry", "8"}}),
             forma("Ar", "arc",
                   {{"cx", "100"}, {"cy", "80"}, {"r", "12"}, {"a1", "30"}, {"a2", "201"}}),
             forma("Li", "linie", {{"x1", "0"}, {"y1", "60"}, {"x2", "40"}, {"y2", "90"}}), d, bz,
             text("T", "60", "100", "0"),
             cota("K", "h", {{"x1", "0"}, {"y1", "-10"}, {"x2", "40"}, {"y2", "-10"}, {"d", "5"}}),
             cota("Ka", "a",
                  {{"x1", "50"}, {"y1", "-10"}, {"x2", "80"}, {"y2", "-30"}, {"d", "6"}}),
             cota("Ku", "u",
                  {{"x1", "120"},
                   {"y1", "100"},
                   {"x2", "140"},
                   {"y2", "100"},
                   {"x3", "120"},
                   {"y3", "120"},
                   {"d", "10"}}),
             // Frames the rest, so that the centre has few decimals.
             dreptunghi("Cadru", "-10", "-50", "210", "200")});
        // Taken from the drawing itself, so that a shape added above is selected without further
        // change. O is left out as the one that must not move.
        QStringList sel;
        for (const auto& f : ed.doc->forme)
            if (f->nume != "O") sel << f->nume;
        ed.selecteaza(sel);
        ASSERT_TRUE(ed.calc->erori.isEmpty()) << ed.calc->erori.begin().value().toStdString();
    };
    for (Fel fel : FELURI) {
        SCOPED_TRACE(nume_fel(fel));
        deseneaza();
        const Matrice m = matrice(fel);
        // Holds the expected outlines by name. O is mapped by the identity, which turns the same
        // comparison into a check that it stayed put.
        QHash<QString, Contururi> inainte;
        for (const auto& f : ed.doc->forme)
            // A dimension's label stays readable: its lines are what maps.
            inainte.insert(f->nume,
                           contururi(ed, f->nume, f->nume == "O" ? transformari::IDENTITATE : m,
                                     f->tip == "cota" ? 3 : SIZE_MAX));
        pas([&] { ruleaza(fel); }, 1);
        ASSERT_TRUE(ed.calc->erori.isEmpty());
        // A Bezier control stays a control, turned over by a mirror.
        EXPECT_EQ(f("Bz").puncte.at(1).at(2), fel == SFERT ? "1000000" : "-1000000");
        for (const auto& f : ed.doc->forme) {
            const Contururi dupa =
                contururi(ed, f->nume, transformari::IDENTITATE, f->tip == "cota" ? 3 : SIZE_MAX);
            EXPECT_LT(abatere(dupa, inainte.value(f->nume)), 1e-4) << f->nume.toStdString();
        }
    }
}

// Repeating a command until it cancels out must restore the outlines and also the saved text,
// which catches fields that drift, get added or change their form.
TEST_F(Oglinda, DeDouaOriSiDePatruOriInapoi) {
    const QString r = raza_sfert(10);
    auto deseneaza = [&] {
        gol();
        auto a = dreptunghi("A", "0", "0", "40", "30");
        for (const char* k : {"r1", "r2", "r3", "r4"})
            a->campuri.seteaza(k, k[1] == '1' ? "3" : "0");
        // The width and height are spelled out because the command leaves a polyline with both,
        // and the saved text is compared whole.
        auto d = polilinie("D", {{"0", "0", "0"}, {"0", "40", "-1"}}, true,
                           {{"x", "160"}, {"y", "0"}, {"w", "20"}, {"h", "40"}});
        d->inele = {{{"5", "15", "0"}, {"12", "15", "0"}, {"8", "25", "0"}}};
        auto img = dreptunghi("I", "70", "0", "16", "12");
        img->imagine = "k";
        img->img_rot = 3;
        pune({a, d, img,
              forma("C", "cerc", {{"cx", "100"}, {"cy", "20"}, {"r", r}, {"rx", r}, {"ry", "5"}}),
              forma("Li", "linie", {{"x1", "0"}, {"y1", "60"}, {"x2", "40"}, {"y2", "90"}}),
              forma("Ar", "arc",
                    {{"cx", "100"}, {"cy", "80"}, {"r", "12"}, {"a1", "30"}, {"a2", "201"}}),
              text("T", "60", "100", "0"),
              // Frames the rest, so that the centre has few decimals.
              dreptunghi("Cadru", "-10", "-10", "220", "140")});
        ed.selecteaza({"A", "D", "I", "C", "Li", "Ar", "T", "Cadru"});
    };
    for (Fel fel : FELURI) {
        SCOPED_TRACE(nume_fel(fel));
        deseneaza();
        // Taken after the shapes are placed and calculated, so it is the text that the round trip
        // has to give back.
        const QByteArray text_inainte = model::text_fisier(*ed.doc);
        QHash<QString, Contururi> inainte;
        for (const auto& f : ed.doc->forme)
            inainte.insert(f->nume, contururi(ed, f->nume));
        // Two mirrors or four quarter turns amount to no change.
        for (int i = 0; i < (fel == SFERT ? 4 : 2); ++i)
            ruleaza(fel);
        for (const auto& f : ed.doc->forme)
            EXPECT_LT(abatere(contururi(ed, f->nume), inainte.value(f->nume)), 1e-4)
                << f->nume.toStdString();
        if (fel != SFERT) {
            EXPECT_EQ(model::text_fisier(*ed.doc), text_inainte);
        } else {
            // Turned angles are not brought back into one turn.
            EXPECT_EQ(camp("Ar", "a1"), "390");
            EXPECT_EQ(camp("T", "a"), "360");
            // Four turns add 360 to each angle. Putting the old values back by hand lets the text
            // comparison cover everything else; no recalculation is needed, as only the saved text
            // is read after this.
            f("Ar").campuri.seteaza("a1", "30");
            f("Ar").campuri.seteaza("a2", "201");
            f("T").campuri.seteaza("a", "0");
            EXPECT_EQ(model::text_fisier(*ed.doc), text_inainte);
        }
    }
}

// Pins down when a command makes an undo step and when it announces a change, including the cases
// where nothing is selected or nothing moves.
TEST_F(Oglinda, PasiSiSemnale) {
    pune({dreptunghi("A", "0", "0", "10", "10"), dreptunghi("B", "20", "20", "10", "10")});
    for (Fel fel : FELURI) {
        SCOPED_TRACE(nume_fel(fel));
        ed.selecteaza({});
        // An empty selection must leave no step and no signal.
        pas([&] { ruleaza(fel); }, 0);
        EXPECT_TRUE(jurnal.isEmpty());
        ed.selecteaza({"A", "B"});
        // The names come in another order than in the selection, and the repetition must still be
        // recognised as the same set.
        ed.porneste_repetare({"B", "A"});
        pas([&] { ruleaza(fel); }, 1);
        // M must equal the matrix of this one command, not a product with those of earlier rounds.
        // The matrix can be read after the command here because the centre of the two squares,
        // (15, 15), stays where it is.
        EXPECT_EQ(ed._repeta->M, matrice(fel)) << "Duplicate repeats it";
    }
    // The square mirrored about its own middle comes out as it was: no step,
    // but the command still ends with its recalculation.
    gol();
    pune({dreptunghi("A", "0", "0", "10", "10"), dreptunghi("B", "20", "0", "10", "10")});
    ed.selecteaza({"A"});
    // Clears the journal so that the count below covers this command alone.
    uita();
    const qsizetype inainte = pasi();
    ed.oglindeste(true);
    EXPECT_EQ(pasi(), inainte);
    EXPECT_EQ(jurnal.count("schimbat"), 1);
    // Without its own step: the caller holds one.
    ed.selecteaza({"A", "B"});
    uita();
    // The second argument false leaves the undo step to the caller. The shapes still move and the
    // change is announced once: about the centre x 15, A goes from 0 to 20.
    ed._oglindeste(true, false);
    EXPECT_EQ(pasi(), inainte);
    EXPECT_EQ(jurnal.count("schimbat"), 1);
    EXPECT_EQ(camp("A", "x"), "20");
    // Generated shapes are frozen in one pass before the one that ends the command.
    const QString s = ed.adauga_generata("poligon", 100, 0, 20)->nume;
    const QString t = ed.adauga_generata("stea", 200, 0, 20)->nume;
    ed.selecteaza({s, t});
    // Two generated shapes are used so that freezing more than one still adds up to a single step.
    pas([&] { ed.roteste90(); }, 1);
    EXPECT_FALSE(f(s).gen.has_value());
    EXPECT_FALSE(f(t).gen.has_value());
}
