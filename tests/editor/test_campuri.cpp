// Field, point and corner edits.

#include "ajutor.h"

using namespace ajutor;

namespace {

// The tests start from the same four shapes: rectangle R with radius 3, rectangle R1, circle C,
// and open polyline P, whose points span 100 by 50 in agreement with its w and h.
class Campuri : public EditorTest {
protected:
    void SetUp() override {
        auto r = dreptunghi("R");
        r->campuri.seteaza("r", "3");
        pune({r, dreptunghi("R1"), forma("C", "cerc", {{"cx", "0"}, {"cy", "0"}, {"r", "5"}}),
              polilinie("P", {{"0", "0", "0"}, {"100", "0", "0"}, {"100", "50", "0"}}, false,
                        {{"x", "0"}, {"y", "0"}, {"w", "100"}, {"h", "50"}})});
    }
};

} // namespace

TEST_F(Campuri, SeteazaCamp) {
    // Puts 2.5 straight into the model, so the first two cases only respell the stored value and
    // must record no step.
    f("R").campuri.seteaza("w", "2.5");
    ed.recalculeaza();
    struct Caz {
        const char* text;
        const char* stocat;
        bool pas;
    };
    // The cases form a chain: each starts from what the previous one stored, so their order
    // matters. Empty text becomes 0, a leading = is dropped, and spaces around the text are
    // trimmed.
    const Caz cazuri[] = {
        {"2,50", "2.5", false},          {"=2.5", "2.5", false}, {"", "0", true},
        {"=R1.lat/2", "R1.lat/2", true}, {" 7 ", "7", true},
    };
    for (const Caz& c : cazuri) {
        SCOPED_TRACE(c.text);
        pas([&] { EXPECT_EQ(ed.seteaza_camp("R", "w", c.text), std::nullopt); }, c.pas ? 1 : 0);
        EXPECT_EQ(camp("R", "w"), c.stocat);
    }
    pas([&] { EXPECT_EQ(ed.seteaza_camp("R", "w", "2 +"), "cannot understand: 2 +"); }, 0);
    pas([&] { EXPECT_EQ(ed.seteaza_camp("R", "w", " = "), "empty field"); }, 0);
    EXPECT_EQ(camp("R", "w"), "7");
    // An unknown shape is ignored whatever the text: the same broken text that R refuses gives no
    // error here.
    pas([&] { EXPECT_EQ(ed.seteaza_camp("nimeni", "w", "2 +"), std::nullopt); }, 0);
    // A field the shape lacks is created.
    pas([&] { ed.seteaza_camp("R", "nx", "3"); }, 1);
    EXPECT_EQ(camp("R", "nx"), "3");
}

TEST_F(Campuri, ColturiDiferite) {
    pas([&] { ed.colturi_diferite("R", true); }, 1);
    EXPECT_EQ(jurnal, (QStringList{"schimbat", "selectie"}));
    for (const char* k : {"r1", "r2", "r3", "r4"})
        EXPECT_EQ(camp("R", k), "3");
    pas([&] { ed.colturi_diferite("R", true); }, 0);
    // Going back drops r1 while the common r keeps its 3.
    pas([&] { ed.colturi_diferite("R", false); }, 1);
    EXPECT_FALSE(f("R").campuri.contine("r1"));
    EXPECT_EQ(camp("R", "r"), "3");

    // One corner radius of its own is enough for R1 to count as having different corners, so
    // asking for them records nothing.
    f("R1").campuri.seteaza("r2", "1");
    ed.recalculeaza();
    pas([&] { ed.colturi_diferite("R1", true); }, 0);
    pas([&] { ed.colturi_diferite("C", true); }, 0);
    pas([&] { ed.colturi_diferite("nimeni", true); }, 0);
}

TEST_F(Campuri, SeteazaColt) {
    struct Caz {
        PunctText inainte;
        std::optional<QString> fel;
        std::optional<QString> raza;
        PunctText dupa;
    };
    // A point is x, y, bulge, radius, corner kind, node kind. A nullopt argument keeps the stored
    // part or, if there is none, fills in rotunjire as the kind or 5 as the radius. An empty kind
    // clears both, leaving two empty places when a node kind follows them.
    const Caz cazuri[] = {
        {{"1", "2", "0"}, std::nullopt, "3", {"1", "2", "0", "3", "rotunjire"}},
        {{"1", "2", "0"}, "tesitura", std::nullopt, {"1", "2", "0", "5", "tesitura"}},
        {{"1", "2", "0", "3", "rotunjire"}, "", std::nullopt, {"1", "2", "0"}},
        {{"1", "2", "0", "3", "rotunjire", "neted"},
         "",
         std::nullopt,
         {"1", "2", "0", "", "", "neted"}},
        {{"1", "2", "0", "", "", "simetric"},
         "scobitura",
         std::nullopt,
         {"1", "2", "0", "5", "scobitura", "simetric"}},
        {{"1", "2", "0", "3", "tesitura"}, std::nullopt, "=4", {"1", "2", "0", "4", "tesitura"}},
    };
    for (const Caz& c : cazuri) {
        SCOPED_TRACE(QStringList(c.inainte).join(",").toStdString());
        f("P").puncte[1] = c.inainte;
        ed.recalculeaza();
        pas([&] { EXPECT_EQ(ed.seteaza_colt("P", 1, c.fel, c.raza), std::nullopt); }, 1);
        EXPECT_EQ(f("P").puncte[1], c.dupa);
        // The same again gives the point it started from: nothing recorded.
        pas([&] { ed.seteaza_colt("P", 1, c.fel, c.raza); }, 0);
    }
    pas([&] { EXPECT_EQ(ed.seteaza_colt("P", 1, std::nullopt, "="), "empty field"); }, 0);
}

TEST_F(Campuri, PunctulSchimbaMarimea) {
    // Moves the x of the last point from 100 to 150. The points now span 0 to 150, so w follows,
    // while h stays 50.
    pas([&] { ed.seteaza_punct("P", 2, 0, "150"); }, 1);
    EXPECT_EQ(camp("P", "w"), "150");
    EXPECT_EQ(camp("P", "h"), "50");
    pas([&] { ed.seteaza_punct("P", 2, 0, "150"); }, 0);

    // A formula in w stays; the coordinate is still set.
    f("P").campuri.seteaza("w", "2*75");
    ed.recalculeaza();
    pas([&] { ed.seteaza_punct("P", 2, 0, "120"); }, 1);
    EXPECT_EQ(camp("P", "w"), "2*75");
    EXPECT_EQ(camp("P", "h"), "50");

    // A formula in a point's y freezes both sizes.
    f("P").campuri.seteaza("w", "120");
    ed.recalculeaza();
    pas([&] { ed.seteaza_punct("P", 1, 1, "=R.lat"); }, 1);
    EXPECT_EQ(f("P").puncte[1][1], "R.lat");
    // With plain numbers in all points this would have taken w to 200, as the first call took it
    // to 150.
    pas([&] { ed.seteaza_punct("P", 2, 0, "200"); }, 1);
    EXPECT_EQ(camp("P", "w"), "120");

    pas([&] { EXPECT_EQ(ed.seteaza_punct("P", 2, 0, "("), "cannot understand: ("); }, 0);
    EXPECT_EQ(f("P").puncte[2][0], "200");
}

TEST_F(Campuri, AdaugaSiStergePuncte) {
    f("P").puncte = {{"0", "0", "0"}, {"10", "L*2", "0"}};
    ed.recalculeaza();
    // The new point lies 50 to the right of the last one (10 + 50 = 60). Its y is a plain 0: the
    // formula L*2 is not copied.
    pas([&] { ed.adauga_punct("P"); }, 1);
    EXPECT_EQ(f("P").puncte.last(), (PunctText{"60", "0", "0"}));

    pas([&] { ed.sterge_punct("P", 1); }, 1);
    EXPECT_EQ(f("P").puncte.size(), 2);
    EXPECT_EQ(f("P").puncte[1][0], "60");
    EXPECT_EQ(camp("P", "w"), "60");
    pas([&] { ed.sterge_punct("P", 0); }, 0);
    EXPECT_EQ(mesaje, QStringList{"A polyline needs at least 2 points."});
    EXPECT_EQ(f("P").puncte.size(), 2);

    auto gol = polilinie("G", {});
    pune({gol});
    pas([&] { ed.adauga_punct("G"); }, 1);
    EXPECT_EQ(f("G").puncte, (PuncteText{{"0", "0", "0"}}));
}

TEST_F(Campuri, InchideCuArc) {
    // The closing segment is a half circle of radius 25 bulging out to the left.
    f("P").puncte = {{"0", "0", "0"}, {"100", "0", "0"}, {"100", "50", "0"}, {"0", "50", "1"}};
    ed.recalculeaza();
    pas([&] { ed.seteaza_inchisa("P", false); }, 0);
    // The closing arc runs from (0, 50) back to (0, 0) and reaches x = -25, so w is 25 + 100 =
    // 125, while h stays 50.
    pas([&] { ed.seteaza_inchisa("P", true); }, 1);
    EXPECT_TRUE(f("P").inchisa);
    EXPECT_EQ(camp("P", "w"), "125");
    EXPECT_EQ(camp("P", "h"), "50");
}
