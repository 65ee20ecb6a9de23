// Arc handles and bending.

#include "ajutor.h"

#include <cmath>

using namespace ajutor;

namespace {

const QString M = "1000000";

class Arce : public EditorTest {
protected:
    QByteArray text() const { return model::text_fisier(*ed.doc); }
    QString bulge(const QString& n, int i) { return f(n).puncte[i][2]; }
};

// A counter-clockwise square of side 10 at (100, 100).
model::FormaPtr patrat() {
    return polilinie("Q", {{"0", "0", "0"}, {"10", "0", "0"}, {"10", "10", "0"}, {"0", "10", "0"}},
                     true, {{"x", "100"}, {"y", "100"}, {"w", "10"}, {"h", "10"}});
}

// One straight segment from (0, 0) to (10, 0), open.
model::FormaPtr coarda() {
    return polilinie("C", {{"0", "0", "0"}, {"10", "0", "0"}}, false,
                     {{"x", "0"}, {"y", "0"}, {"w", "10"}, {"h", "0"}});
}

} // namespace

TEST_F(Arce, ManereNumaiPeArce) {
    auto p = polilinie("P",
                       {{"0", "0", "0.5"},
                        {"10", "0", "0"},
                        {"10", "5", M},
                        {"10", "10", M},
                        {"0", "10", "-1"},
                        {"0", "20", "1e-13"},
                        {"5", "25", "0"}},
                       false, {{"x", "0"}, {"y", "0"}});
    pune({p, dreptunghi("D"), forma("O", "cerc", {{"r", "4"}}),
          forma("T", "text", {{"x", "0"}, {"y", "0"}, {"h", "5"}})});
    const auto m = ed.arce_noduri("P");
    ASSERT_EQ(m.size(), 2u);
    EXPECT_EQ(m[0].i, 0);
    EXPECT_EQ(m[1].i, 4);
    const Punct2 a = ed.noduri("P")[0];
    EXPECT_NEAR(m[0].mijloc.x, a.x + 5, 1e-9);
    EXPECT_NEAR(m[0].mijloc.y, a.y - 2.5, 1e-9);
    for (const QString n : {"D", "O", "T", "Nimeni"})
        EXPECT_TRUE(ed.arce_noduri(n).empty()) << n.toStdString();
    EXPECT_TRUE(ed.arce_noduri(ed.adauga_generata("poligon", 0, 0, 10)->nume).empty());
}

TEST_F(Arce, BulgeDupaPozitiaIndicatorului) {
    struct Caz {
        double x, y;
        const char* bulge;
    };
    const Caz cazuri[] = {{5, -5, "1"}, {5, 5, "-1"},      {2, -5, "1"},      {5, 0, "0"},
                          {50, 0, "0"}, {5, -1e9, "1000"}, {5, 1e9, "-1000"}, {7, -2.5, "0.5"}};
    for (const Caz& c : cazuri) {
        ed.doc->sterge({"C"});
        pune({coarda()});
        const PuncteText orig = f("C").puncte;
        ed._coarda = {};
        EXPECT_EQ(ed.indoaie_arc("C", 0, c.x, c.y, orig), std::nullopt);
        EXPECT_EQ(bulge("C", 0), c.bulge) << c.x << " " << c.y;
        EXPECT_EQ(pasi(), 0);
    }
}

TEST_F(Arce, OTragereIntreaga) {
    pune({patrat()});
    const Punct2 p0 = ed.noduri("Q")[0], p3 = ed.noduri("Q")[3];
    const PuncteText orig = f("Q").puncte;
    ed._coarda = {};
    uita();
    // Out past the left side, by 3 at the middle of the chord.
    ed.indoaie_arc("Q", 3, 97, 105, orig);
    EXPECT_EQ(bulge("Q", 3), "0.6");
    EXPECT_EQ(camp("Q", "x"), "97");
    EXPECT_EQ(camp("Q", "w"), "13");
    EXPECT_EQ(camp("Q", "y"), "100");
    EXPECT_NEAR(ed.noduri("Q")[0].x, p0.x, 1e-9);
    EXPECT_NEAR(ed.noduri("Q")[0].y, p0.y, 1e-9);
    EXPECT_NEAR(ed.noduri("Q")[3].x, p3.x, 1e-9);
    EXPECT_NEAR(ed.noduri("Q")[3].y, p3.y, 1e-9);
    // The same position again gives the same texts.
    const model::Campuri campuri = f("Q").campuri;
    const PuncteText puncte = f("Q").puncte;
    ed.indoaie_arc("Q", 3, 97, 105, orig);
    EXPECT_EQ(f("Q").campuri, campuri);
    EXPECT_EQ(f("Q").puncte, puncte);
    // On the chord: straight, no longer listed, and still bent by the next move.
    ed.indoaie_arc("Q", 3, 100, 103, orig);
    EXPECT_EQ(bulge("Q", 3), "0");
    EXPECT_EQ(camp("Q", "x"), "100");
    EXPECT_TRUE(ed.arce_noduri("Q").empty());
    ed.indoaie_arc("Q", 3, 101, 105, orig);
    EXPECT_EQ(bulge("Q", 3), "-0.2");
    EXPECT_EQ(camp("Q", "x"), "100");
    ASSERT_EQ(ed.arce_noduri("Q").size(), 1u);
    EXPECT_NEAR(ed.arce_noduri("Q")[0].mijloc.x, 101, 1e-9);
    EXPECT_NEAR(ed.arce_noduri("Q")[0].mijloc.y, 105, 1e-9);
    // Every move recalculated; none recorded a step.
    EXPECT_EQ(jurnal.count("schimbat"), 4);
    EXPECT_EQ(pasi(), 0);
}

TEST_F(Arce, CheiaCaciului) {
    pune({patrat()});
    PuncteText orig = f("Q").puncte;
    ed._coarda = {};
    ed.indoaie_arc("Q", 0, 105, 98, orig);
    EXPECT_EQ(bulge("Q", 0), "0.4");
    // The shape moved meanwhile (another drag ended): a new start list
    // object brings a new chord, from the pass as it is now.
    f("Q").campuri.seteaza("x", "200");
    ed.recalculeaza();
    PuncteText alta = f("Q").puncte;
    ed.indoaie_arc("Q", 0, 205, 98, alta);
    EXPECT_EQ(bulge("Q", 0), "0.4");
    EXPECT_EQ(camp("Q", "x"), "200");
    // A different point, or the same object with other contents, too.
    ed.indoaie_arc("Q", 1, 212, 105, alta);
    EXPECT_EQ(bulge("Q", 1), "0.4");
    EXPECT_EQ(bulge("Q", 0), "0.4") << "the start list holds the first bend";
    alta[2][0] = "12";
    ed.indoaie_arc("Q", 1, 212, 105, alta);
    ASSERT_TRUE(ed._coarda.cheie);
    EXPECT_EQ(std::get<3>(*ed._coarda.cheie), alta);
    EXPECT_EQ(f("Q").puncte[2][0], "12");
}

TEST_F(Arce, FormuleSiArgumenteRele) {
    auto q = patrat();
    q->puncte[0][2] = "lat/100";
    q->puncte[2][0] = "lat";
    q->campuri.seteaza("h", "10.5"); // its natural height with the bottom arc
    ed.doc->variabile.append(model::Variabila{"lat", "10"});
    pune({q, coarda()});
    const PuncteText orig = f("Q").puncte;
    // The bent arc's bulge is a formula: restored and recalculated on every move.
    for (int k = 0; k < 2; ++k) {
        uita();
        EXPECT_EQ(ed.indoaie_arc("Q", 0, 105, 90, orig), "the arc is a formula");
        EXPECT_EQ(f("Q").puncte, orig);
        EXPECT_EQ(jurnal, QStringList{"schimbat"});
    }
    // A formula elsewhere: the bend stands, the box is not refitted.
    ed._coarda = {};
    EXPECT_EQ(ed.indoaie_arc("Q", 3, 95, 105, orig), std::nullopt);
    EXPECT_EQ(bulge("Q", 3), "1");
    EXPECT_EQ(camp("Q", "x"), "100");
    EXPECT_EQ(camp("Q", "w"), "10");
    // The last anchor of an open list starts no segment.
    const PuncteText c = f("C").puncte;
    const QByteArray inainte = text();
    uita();
    EXPECT_EQ(ed.indoaie_arc("C", 1, 5, 5, c), std::nullopt);
    const double nan = std::nan("");
    for (const auto& [i, x, y] : std::vector<std::tuple<int, double, double>>{
             {-1, 5, 5}, {2, 5, 5}, {1000, 5, 5}, {0, nan, 5}, {0, 5, INFINITY}})
        EXPECT_EQ(ed.indoaie_arc("C", i, x, y, c), std::nullopt);
    EXPECT_EQ(ed.indoaie_arc("Nimeni", 0, 5, 5, c), std::nullopt);
    EXPECT_EQ(ed.indoaie_arc("C", 0, 5, 5, {}), std::nullopt);
    EXPECT_EQ(text(), inainte);
    EXPECT_FALSE(jurnal.contains("mesaj"));
}
