// Node handles, node drags and glued nodes.

#include "ajutor.h"
#include "calcul/calcul.h"
#include "model/model.h"

#include <cmath>
#include <random>

using namespace ajutor;

namespace {

// Places shapes, reads the handles the editor shows for them, drags nodes and checks the texts
// left in fields and points. A drag is measured from a start state saved beforehand and not from
// the last position, so repeated calls with one state do not add up. The search for glued nodes
// returns the same kind of list that a drag takes, so its result can be added to the nodes being
// dragged. In a point's third text M marks a control point of a cubic segment, while the anchors
// here have 0.
const QString M = "1000000";

using Puncte = std::vector<Punct2>;

class Noduri : public EditorTest {
protected:
    // The drag's start state of the named shapes, as the canvas takes it at the press.
    editor::StartNoduri start(const QStringList& nume) {
        editor::StartNoduri r;
        // Fields and points are saved together because a drag can change both: moving the leftmost
        // node shifts x and w as well as the point.
        for (const QString& n : nume)
            r.insert(n, {f(n).campuri, f(n).puncte});
        return r;
    }
    // Drags nodes of one shape. The returned list holds the refusals, so an empty list means that
    // the shape moved or that there was nothing to move.
    QStringList muta(const QString& nume, std::vector<int> indici, double dx, double dy,
                     const editor::StartNoduri& s) {
        return ed.muta_noduri({{nume, std::move(indici)}}, s, dx, dy);
    }
    // The whole drawing as file text, for tests that must show that nothing at all changed.
    QByteArray text() const { return model::text_fisier(*ed.doc); }
    // A failed ASSERT_EQ leaves just this helper, so the loop does not index past the shorter
    // list, while the calling test goes on.
    static void expect_aproape(const Puncte& a, const Puncte& b) {
        ASSERT_EQ(a.size(), b.size());
        for (size_t k = 0; k < a.size(); ++k) {
            EXPECT_NEAR(a[k].x, b[k].x, 1e-9) << k;
            EXPECT_NEAR(a[k].y, b[k].y, 1e-9) << k;
        }
    }
};

// An open polyline (0,0) (10,0) (10,10) placed at x, y = 0.
model::FormaPtr unghi_drept(const QString& nume = "P") {
    // w and h equal the extent of the points, so no scaling comes between the stored points and
    // the handles.
    return polilinie(nume, {{"0", "0", "0"}, {"10", "0", "0"}, {"10", "10", "0"}}, false,
                     {{"x", "0"}, {"y", "0"}, {"w", "10"}, {"h", "10"}});
}

// Anchors (0,0) (30,0) (60,0) with cubic segments between them; node 3 of kind `fel`.
model::FormaPtr doua_curbe(const QString& fel) {
    // Points 2 and 4 start as mirror images through the middle anchor, (20, 10) and (40, -10)
    // around (30, 0), so a drag of one shows at once whether the other followed.
    return polilinie("B",
                     {{"0", "0", "0"},
                      {"10", "10", M},
                      {"20", "10", M},
                      {"30", "0", "0", "", "", fel},
                      {"40", "-10", M},
                      {"50", "-10", M},
                      {"60", "0", "0"}},
                     false, {{"x", "0"}, {"y", "0"}});
}

} // namespace

// ---------------------------------------------------------------------------
// Handles

TEST_F(Noduri, ManereDupaFel) {
    auto elipsa =
        forma("E", "cerc", {{"cx", "0"}, {"cy", "0"}, {"r", "3"}, {"rx", "20"}, {"ry", "-5"}});
    pune({forma("C", "cerc", {{"cx", "0"}, {"cy", "0"}, {"r", "10"}}),
          forma("N", "cerc", {{"cx", "1"}, {"cy", "2"}, {"r", "-10"}}), elipsa,
          forma("L", "linie", {{"x1", "1"}, {"y1", "2"}, {"x2", "=3+4"}, {"y2", "5"}}),
          dreptunghi("D"), forma("A", "arc", {{"cx", "0"}, {"cy", "0"}, {"r", "5"}}),
          forma("T", "text", {{"x", "0"}, {"y", "0"}, {"h", "5"}}),
          forma("K", "cota", {{"x1", "0"}, {"y1", "0"}, {"x2", "5"}, {"y2", "0"}})});
    // The handles run right, top, left, bottom. Radii count by size, so r = -10 around (1, 2)
    // still starts at (11, 2), and for E the fields rx and ry win over r = 3.
    expect_aproape(ed.noduri("C"), {{10, 0}, {0, 10}, {-10, 0}, {0, -10}});
    expect_aproape(ed.noduri("N"), {{11, 2}, {1, 12}, {-9, 2}, {1, -8}});
    expect_aproape(ed.noduri("E"), {{20, 0}, {0, 5}, {-20, 0}, {0, -5}});
    // x2 is the formula =3+4, so the handle has to sit at the calculated 7.
    expect_aproape(ed.noduri("L"), {{1, 2}, {7, 5}});
    EXPECT_EQ(ed.tipuri_noduri("C"), std::vector<bool>(4, false));
    EXPECT_EQ(ed.tipuri_noduri("L"), std::vector<bool>(2, false));
    // Rectangles, arcs, texts and dimensions have no node handles, and an unknown or empty name
    // gives an empty list and not an error.
    for (const QString n : {"D", "A", "T", "K", "Nimeni", ""}) {
        EXPECT_TRUE(ed.noduri(n).empty()) << n.toStdString();
        EXPECT_TRUE(ed.tipuri_noduri(n).empty()) << n.toStdString();
    }
}

TEST_F(Noduri, ManerePolilinie) {
    auto b = polilinie(
        "B",
        {{"0", "0", "0"}, {"10", "0", "0"}, {"15", "5", M}, {"15", "10", M}, {"10", "15", "0"}},
        false, {{"x", "100"}, {"y", "200"}});
    // Shown at twice its natural width: the handles are where it is drawn.
    auto s = polilinie("S", {{"0", "0", "0"}, {"10", "0", "0"}, {"10", "10", "0"}}, true,
                       {{"x", "0"}, {"y", "0"}, {"w", "20"}, {"h", "10"}});
    // With this ring in place, the three handles expected below show that the nodes of the outline
    // alone are listed.
    s->inele = {{{"2", "2", "0"}, {"4", "2", "0"}, {"4", "4", "0"}}};
    pune({b, s});
    const QString g = ed.adauga_generata("poligon", 0, 0, 10)->nume;
    const Puncte hb = ed.noduri("B");
    ASSERT_EQ(hb.size(), 5u);
    // True marks a control point. The flags run parallel to the handles, one for each point of the
    // list.
    EXPECT_EQ(ed.tipuri_noduri("B"), (std::vector<bool>{false, false, true, true, false}));
    // The box corner of the outline (its curve included) sits at x, y.
    const double x0 = ed.calc->val["B"]->value("x");
    EXPECT_NEAR(hb[1].x - hb[0].x, 10, 1e-9);
    EXPECT_NEAR(hb[0].x, x0, 1e-9);
    expect_aproape(ed.noduri("S"), {{0, 0}, {20, 0}, {20, 10}});
    // A generated polyline lists its generated vertices.
    EXPECT_EQ(ed.noduri(g).size(), ed.calc->noduri.value(g)->size());
    EXPECT_GT(ed.noduri(g).size(), 2u);
    // The vertices come from the calculation; the shape itself stores no points.
    EXPECT_TRUE(f(g).puncte.isEmpty());
}

// ---------------------------------------------------------------------------
// Drags

TEST_F(Noduri, DeplasareZeroRefaceStarea) {
    // Texts with needless zeros, such as 10.50 and 1.0, show below that a dragged field is written
    // anew even when its value is unchanged.
    auto c = forma("C", "cerc", {{"cx", "0"}, {"cy", "0"}, {"r", "10.50"}});
    auto l = forma("L", "linie", {{"x1", "1.0"}, {"y1", "2"}, {"x2", "3"}, {"y2", "4"}});
    pune({doua_curbe("simetric"), unghi_drept(), c, l});
    f("P").campuri.seteaza("x", "0.000");
    ed.recalculeaza();
    const auto s = start({"B", "P", "C", "L"});
    const editor::NoduriAlese alese{{"B", {1}}, {"P", {0, 2}}, {"C", {0, 1}}, {"L", {1, 0}}};
    // A fixed seed makes the drags the same on each run.
    std::mt19937 rng(5);
    std::uniform_real_distribution<double> u(-50, 50);
    // The drags all start from s, so twenty random moves must leave no trace once the offset is
    // zero again. Adding offsets to the current texts would let rounding pile up.
    for (int k = 0; k < 20; ++k)
        EXPECT_TRUE(ed.muta_noduri(alese, s, u(rng), u(rng)).isEmpty());
    EXPECT_TRUE(ed.muta_noduri(alese, s, 0, 0).isEmpty());
    // Back to the start, the moved texts as `fmt` writes them.
    EXPECT_EQ(f("B").puncte, s["B"].puncte);
    EXPECT_EQ(f("P").puncte, s["P"].puncte);
    EXPECT_EQ(camp("P", "x"), "0");
    EXPECT_EQ(camp("C", "r"), "10.5");
    // The random drags pull the right and top handles by different amounts, which gives the circle
    // rx and ry. Back at zero it is round again and they must be gone.
    EXPECT_FALSE(f("C").campuri.contine("rx"));
    EXPECT_EQ(camp("L", "x1"), "1");
    EXPECT_EQ(camp("L", "y2"), "4");
    EXPECT_TRUE(pasi() == 0);
}

TEST_F(Noduri, NodCelMaiDinStangaMutaCutia) {
    auto p = polilinie("P", {{"0", "5", "0"}, {"10", "0", "0"}, {"20", "5", "0"}}, false,
                       {{"x", "100"}, {"y", "50"}, {"w", "20"}, {"h", "5"}});
    pune({p});
    const Puncte inainte = ed.noduri("P");
    const auto s = start({"P"});
    uita();
    EXPECT_TRUE(muta("P", {0}, -5, 0, s).isEmpty());
    // No undo step: the canvas records the drag at the release.
    EXPECT_EQ(pasi(), 0);
    EXPECT_EQ(jurnal, QStringList{"schimbat"});
    // Node 0 is the left edge of the box. The edge goes from 100 to 95 and the width grows from 20
    // to 25, which keeps the other two nodes where they were drawn.
    EXPECT_EQ(camp("P", "x"), "95");
    EXPECT_EQ(camp("P", "w"), "25");
    const Puncte dupa = ed.noduri("P");
    expect_aproape({dupa[1], dupa[2]}, {inainte[1], inainte[2]});
    expect_aproape({dupa[0]}, {{inainte[0].x - 5, inainte[0].y}});
    // Down by 5 with a formula in y: the points move, y keeps its formula and
    // the outline's lower-left corner stays at its value.
    f("P").campuri.seteaza("y", "=25*2");
    ed.recalculeaza();
    const auto s2 = start({"P"});
    EXPECT_TRUE(muta("P", {1}, 0, -5, s2).isEmpty());
    EXPECT_EQ(camp("P", "y"), "=25*2");
    // Node 1 drops from 0 to -5 while the other points stay at 5, so the height goes from 5 to 10.
    EXPECT_EQ(camp("P", "h"), "10");
    EXPECT_NEAR(ed.calc->cutii["P"][1], 50, 1e-9);
}

TEST_F(Noduri, AncoraIsiDuceControalele) {
    pune({doua_curbe("")});
    // One start state serves all rows, so each row is compared with the same undragged points.
    const auto s = start({"B"});
    struct Caz {
        std::vector<int> indici;
        PuncteText asteptat;
    };
    // An anchor between two curves takes the controls on both sides along.
    const PuncteText cu_ambele = {
        {"0", "0", "0"}, {"11", "11", M}, {"21", "11", M}, {"31", "1", "0", "", "", ""},
        {"41", "-9", M}, {"51", "-9", M}, {"60", "0", "0"}};
    // An anchor carries the whole run of controls up to the next anchor on either side: node 3
    // moves points 1, 2, 4 and 5, and node 0 moves 1 and 2. Repeated indices count once. The list
    // has seven points, so 7 is the first index past its end.
    const Caz cazuri[] = {
        {{3}, cu_ambele},
        // A control chosen with its anchor moves once, in either order.
        {{3, 4, 3}, cu_ambele},
        {{4, 3}, cu_ambele},
        // The first anchor of an open list: no wrap-around to the end.
        {{0},
         {{"1", "1", "0"},
          {"11", "11", M},
          {"21", "11", M},
          {"30", "0", "0", "", "", ""},
          {"40", "-10", M},
          {"50", "-10", M},
          {"60", "0", "0"}}},
        // Beyond the list and negative: skipped.
        {{7, -1, 99}, s["B"].puncte},
        {{}, s["B"].puncte},
    };
    for (const Caz& c : cazuri) {
        EXPECT_TRUE(muta("B", c.indici, 1, 1, s).isEmpty());
        EXPECT_EQ(f("B").puncte, c.asteptat) << c.indici.size();
    }
}

TEST_F(Noduri, ManerulOpusUrmeaza) {
    struct Caz {
        const char* fel;
        std::vector<int> indici;
        PunctText opus; // point 4 after dragging point 2 to (20, 20)
    };
    // The anchor is (30, 0), so the mirror image of (20, 20) is (40, -20). For neted the direction
    // (10, -20) is scaled to the old length 14.1421, giving (36.3246, -12.6491). Without a kind
    // the opposite handle stays. The pair 2, 2 counts as one handle and is still mirrored, unlike
    // 2, 1.
    const Caz cazuri[] = {
        // Mirror image through the anchor.
        {"simetric", {2}, {"40", "-20", M}},
        // Same direction, its own length (sqrt(200)).
        {"neted", {2}, {"36.3246", "-12.6491", M}},
        {"", {2}, {"40", "-10", M}},
        // Several handles dragged: none is realigned.
        {"simetric", {2, 1}, {"40", "-10", M}},
        {"simetric", {2, 2}, {"40", "-20", M}},
    };
    for (const Caz& c : cazuri) {
        // The kind differs from row to row, so B is rebuilt each time; this confirms that the last
        // one is gone.
        EXPECT_EQ(ed.doc->forme.size(), 0);
        pune({doua_curbe(c.fel)});
        const auto s = start({"B"});
        EXPECT_TRUE(muta("B", c.indici, 0, 10, s).isEmpty());
        EXPECT_EQ(f("B").puncte[2], (PunctText{"20", "20", M})) << c.fel;
        EXPECT_EQ(f("B").puncte[4], c.opus) << c.fel << " " << c.indici.size();
        ed.doc->sterge({"B"});
    }
    // A handle dropped on its anchor leaves the opposite one where it was.
    pune({doua_curbe("simetric")});
    const auto s = start({"B"});
    // The handle lands on (30, 0), at no distance from its anchor, so it gives no direction to
    // follow. A plain mirror image would have pulled the opposite handle onto the anchor too.
    EXPECT_TRUE(muta("B", {2}, 10, -10, s).isEmpty());
    EXPECT_EQ(f("B").puncte[2], (PunctText{"30", "0", M}));
    EXPECT_EQ(f("B").puncte[4], (PunctText{"40", "-10", M}));
}

TEST_F(Noduri, RazeleCercului) {
    struct Caz {
        Perechi campuri;
        std::vector<int> indici;
        double dx, dy;
        const char *r, *rx, *ry; // nullptr: the field is absent
    };
    // A handle changes the radius on its own axis, and r follows rx. The size counts: 10 - 25
    // gives 15, and a radius of zero is raised to 0.001. Handles 0 and 2 pull against each other,
    // 10 + 3 - 3, so r stays 10, while 0, 0 counts once. Indices -1 and 4 are skipped and leave
    // the text 10.50 alone. Fields rx and ry that were there at the start stay even when equal.
    const Caz cazuri[] = {
        {{{"r", "10"}}, {0}, 3, 0, "13", "13", "10"},
        {{{"r", "10"}}, {0}, -25, 0, "15", "15", "10"},
        {{{"r", "10"}}, {0}, -10, 0, "0.001", "0.001", "10"},
        // Staying circular keeps only r.
        {{{"r", "10"}}, {0, 1}, 3, 3, "13", nullptr, nullptr},
        {{{"r", "10"}}, {0, 2}, 3, 0, "10", nullptr, nullptr},
        {{{"r", "10"}}, {0, 0}, 3, 0, "13", "13", "10"},
        {{{"r", "10"}}, {3}, 0, 4, "10", "10", "6"},
        {{{"r", "10"}}, {2}, 4, 0, "6", "6", "10"},
        {{{"r", "10.50"}}, {-1, 4}, 4, 4, "10.50", nullptr, nullptr},
        {{{"r", "10"}, {"rx", "10"}, {"ry", "10"}}, {1}, 0, 0, "10", "10", "10"},
        {{{"r", "1"}, {"rx", "20"}, {"ry", "5"}}, {1}, 0, 2, "20", "20", "7"},
    };
    for (const Caz& c : cazuri) {
        auto cerc = forma("C", "cerc", {{"cx", "0"}, {"cy", "0"}});
        for (const auto& [k, v] : c.campuri)
            cerc->campuri.seteaza(k, v);
        // The circle of the row before has to go first, since each row adds one under the same
        // name.
        ed.doc->sterge({"C"});
        pune({cerc});
        const auto s = start({"C"});
        EXPECT_TRUE(muta("C", c.indici, c.dx, c.dy, s).isEmpty());
        const std::string caz = std::to_string(c.indici[0]) + " " + std::to_string(c.dx);
        EXPECT_EQ(camp("C", "r"), c.r) << caz;
        EXPECT_EQ(f("C").campuri.contine("rx"), c.rx != nullptr) << caz;
        if (c.rx) {
            EXPECT_EQ(camp("C", "rx"), c.rx) << caz;
            EXPECT_EQ(camp("C", "ry"), c.ry) << caz;
        }
    }
}

TEST_F(Noduri, FormuleleOpresteForma) {
    auto p = unghi_drept();
    // The formula is on node 1 while node 0 is the one dragged: a single formula stops the whole
    // polyline.
    p->puncte[1][1] = "=lat";
    // The decimal comma in 1,5 is enough to have the point treated as a formula.
    auto v = polilinie("V", {{"0", "0", "0"}, {"1,5", "0", "0"}});
    auto c = forma("C", "cerc", {{"cx", "0"}, {"cy", "0"}, {"r", "=lat"}});
    auto l = forma("L", "linie", {{"x1", "10"}, {"y1", "=lat"}, {"x2", "0"}, {"y2", "0"}});
    auto bun = unghi_drept("Q");
    ed.doc->variabile.append(model::Variabila{"lat", "3"});
    pune({p, v, c, l, bun});
    // The messages begin with the name of the shape, so the generated one gets a fixed name.
    ed.redenumeste(ed.adauga_generata("poligon", 0, 0, 10)->nume, QString("G"));
    uita();
    // The count is compared with this value and not with zero, so steps recorded while adding and
    // renaming G do not matter.
    const qsizetype u0 = pasi();
    const QByteArray inainte = text();
    const auto s = start({"P", "V", "C", "L", "G", "Q"});
    // Each refusing shape gives one message, in the order of the list, and a refusal does not hold
    // up the others: Q still moves from (10, 10) to (12, 13).
    const QStringList m = ed.muta_noduri(
        {{"P", {0}}, {"V", {0}}, {"C", {0}}, {"L", {0}}, {"G", {0}}, {"Q", {2}}}, s, 2, 3);
    EXPECT_EQ(m, (QStringList{"P: the points have formulas", "V: the points have formulas",
                              "C: the radius is a formula", "L.y1 is a formula",
                              "G: the nodes of a generated shape follow its parameters"}));
    // The failing shapes hold their start state; the line's end moved first on x.
    EXPECT_EQ(f("P").puncte, s["P"].puncte);
    EXPECT_EQ(camp("C", "r"), "=lat");
    EXPECT_EQ(camp("L", "x1"), "12");
    EXPECT_EQ(camp("L", "y1"), "=lat");
    EXPECT_EQ(f("Q").puncte[2], (PunctText{"12", "13", "0"}));
    EXPECT_EQ(pasi(), u0);
    // L moved on x before y1 stopped it, so it has to be dragged back together with Q before the
    // texts can match.
    ed.muta_noduri({{"L", {0}}, {"Q", {2}}}, s, 0, 0);
    EXPECT_EQ(text(), inainte);
}

TEST_F(Noduri, ArgumenteRaleLasaDesenul) {
    pune({unghi_drept(), forma("C", "cerc", {{"cx", "0"}, {"cy", "0"}, {"r", "5"}})});
    const QByteArray inainte = text();
    const auto s = start({"P", "C"});
    const double nan = std::nan(""), inf = INFINITY;
    // A shape without a saved start state is skipped, even if it is in the drawing, as P is here.
    EXPECT_TRUE(ed.muta_noduri({{"Nimeni", {0}}, {"P", {0}}}, {}, 1, 1).isEmpty());
    EXPECT_TRUE(ed.muta_noduri({{"Nimeni", {0}}}, s, 1, 1).isEmpty());
    for (const auto& [dx, dy] :
         std::vector<std::pair<double, double>>{{nan, 0}, {0, inf}, {-inf, nan}}) {
        // An offset that is not finite must be dropped as a whole, even when the other axis is
        // fine, so that no such value is written into a field.
        EXPECT_TRUE(ed.muta_noduri({{"P", {0, 1}}, {"C", {0}}}, s, dx, dy).isEmpty());
        EXPECT_EQ(ed.muta_nod("P", 0, s["P"], dx, dy), std::nullopt);
    }
    // A single-node drag answers with no value for an unknown name, although the start state
    // passed in belongs to an existing shape.
    EXPECT_EQ(ed.muta_nod("Nimeni", 0, s["P"], 1, 1), std::nullopt);
    EXPECT_EQ(text(), inainte);
    EXPECT_EQ(pasi(), 0);
}

TEST_F(Noduri, MutareaCuNumeEgalaCuPasulComplet) {
    // A drag recalculates only what it moved: what depends on the moved
    // shapes must come out as a full pass gives it.
    auto l = forma("L", "linie", {{"x1", "10"}, {"y1", "10"}, {"x2", "30"}, {"y2", "0"}});
    // D depends on both moved shapes, K on P alone, and Alt on neither, so the comparison covers
    // results that must be renewed and one that must be left standing.
    auto d = dreptunghi("D", "=P.dr + 5", "=L.sus", "4", "4");
    auto k = forma("K", "cota", {{"x1", "P.st"}, {"y1", "0"}, {"x2", "P.dr"}, {"y2", "0"}});
    pune({unghi_drept(), l, d, k, dreptunghi("Alt", "50", "50")});
    const auto lipite = ed.lipite_de("P", {2});
    ASSERT_EQ(lipite.size(), 1);
    editor::NoduriAlese alese{{"P", {2}}};
    // The glued end of L joins the drag, so both shapes move by the same offset and stay together.
    for (const auto& [n, ind] : lipite)
        alese.seteaza(n, ind);
    const auto s = start({"P", "L"});
    ed.muta_noduri(alese, s, 7, 3);
    // Both drags count from s, so the end offset is (9, 4) and not the sum (16, 7).
    ed.muta_noduri(alese, s, 9, 4);
    // A fresh calculation of the same document is the reference for the partial one.
    calcul::Calcul complet(*ed.doc);
    for (const QString n : {"P", "L", "D", "K", "Alt"}) {
        EXPECT_EQ(*ed.calc->val.value(n), *complet.val.value(n)) << n.toStdString();
        EXPECT_EQ(ed.calc->cutii.value(n), complet.cutii.value(n)) << n.toStdString();
    }
    EXPECT_EQ(camp("L", "x1"), "19");
    // The right edge of P is 10 + 9 = 19, and the formula of D adds 5.
    EXPECT_NEAR(ed.calc->valoare("D", "x"), 24, 1e-9);
}

// ---------------------------------------------------------------------------
// Glued nodes

TEST_F(Noduri, LipiteDeCapeteSiNoduriDeMijloc) {
    // L starts on the last node of P and M on its middle node, so both an end and an inner node
    // are tried as glue points.
    auto l = forma("L", "linie", {{"x1", "10"}, {"y1", "10"}, {"x2", "30"}, {"y2", "0"}});
    auto m = forma("M", "linie", {{"x1", "10"}, {"y1", "0"}, {"x2", "-5"}, {"y2", "-5"}});
    pune({unghi_drept(), l, m});
    EXPECT_EQ(ed.lipite_de("P", {2}), (editor::NoduriAlese{{"L", {0}}}));
    EXPECT_EQ(ed.lipite_de("L", {0}), (editor::NoduriAlese{{"P", {2}}}));
    EXPECT_EQ(ed.lipite_de("P", {1}), (editor::NoduriAlese{{"M", {0}}}));
    EXPECT_EQ(ed.lipite_de("P", {2, 1, 0}), (editor::NoduriAlese{{"L", {0}}, {"M", {0}}}));
    // The far end of M at (-5, -5) touches nothing and adds nothing to the result.
    EXPECT_EQ(ed.lipite_de("M", {0, 1}), (editor::NoduriAlese{{"P", {1}}}));
    // P has nodes 0 to 2, so 3 is the first index past the end; such indices are ignored.
    for (const std::vector<int>& rele : {std::vector<int>{}, {-1}, {3}, {1000}})
        EXPECT_TRUE(ed.lipite_de("P", rele).empty());
    EXPECT_TRUE(ed.lipite_de("Nimeni", {0}).empty());
    // Comparisons with NaN are false, so with this tolerance not even a node at the same place
    // counts as glued.
    EXPECT_TRUE(ed.lipite_de("P", {2}, std::nan("")).empty());
}

TEST_F(Noduri, LipiteDeToleranta) {
    struct Caz {
        double dx, dy;
        bool lipit;
    };
    // The calls in the loop pass no tolerance, so the rows test the default one against this
    // value.
    const double tol = 0.01;
    // The two axes are tested apart and the limit itself still counts: an offset of 0.01 on both
    // is glued, although the distance is about 0.0141. At 0.0101 on one axis the nodes are
    // separate.
    const Caz cazuri[] = {
        {0.008, 0.008, true}, {0.02, 0, false},   {0, -0.02, false},
        {tol, 0, true},       {0, -tol, true},    {tol + 0.0001, 0, false},
        {tol, tol, true},     {-tol, -tol, true}, {0, 0, true},
    };
    for (const Caz& c : cazuri) {
        ed.doc->sterge({"P", "L"});
        pune({unghi_drept(), forma("L", "linie",
                                   {{"x1", formule::fmt(10 + c.dx)},
                                    {"y1", formule::fmt(10 + c.dy)},
                                    {"x2", "40"},
                                    {"y2", "40"}})});
        EXPECT_EQ(!ed.lipite_de("P", {2}).empty(), c.lipit) << c.dx << " " << c.dy;
    }
    // A wider tolerance reaches further.
    EXPECT_FALSE(ed.lipite_de("P", {2}, 0.5).empty());
}

TEST_F(Noduri, LipiteDeNumaiLiniiSiPolilinii) {
    // Everything here touches (10, 10), the corner of P.
    auto b = polilinie("B", {{"0", "0", "0"}, {"10", "10", M}, {"20", "10", M}, {"30", "0", "0"}},
                       false, {{"x", "0"}, {"y", "0"}});
    auto cerc = forma("C", "cerc", {{"cx", "0"}, {"cy", "10"}, {"r", "10"}});
    auto arc =
        forma("A", "arc", {{"cx", "0"}, {"cy", "10"}, {"r", "10"}, {"a1", "0"}, {"a2", "90"}});
    auto t = forma("T", "text", {{"x", "10"}, {"y", "10"}, {"h", "5"}});
    auto q = polilinie("Q", {{"0", "0", "0"}, {"0", "0", "0"}}, false, {{"x", "10"}, {"y", "10"}});
    pune({unghi_drept(), dreptunghi("D", "10", "10"), cerc, arc, t, b, q});
    // The first control point of B lies on (10, 10): never glued.
    const auto r = ed.lipite_de("P", {2, 1});
    // Both nodes of Q lie on the corner, so both are listed. The rectangle, circle, arc and text
    // touch it as well but are not returned.
    EXPECT_EQ(r, (editor::NoduriAlese{{"Q", {0, 1}}}));
    // A circle's radius handle is a target for polylines ending on it.
    EXPECT_EQ(ed.lipite_de("C", {0}), (editor::NoduriAlese{{"P", {2}}, {"Q", {0, 1}}}));
    // Control points are no targets.
    EXPECT_TRUE(ed.lipite_de("B", {1, 2}).empty());
    // The shape itself is never in the result, though two of its nodes meet.
    EXPECT_FALSE(ed.lipite_de("Q", {0}).contine("Q"));
    // A copy made by a copy rule is left out.
    auto copie = forma("L2", "linie", {{"x1", "10"}, {"y1", "10"}, {"x2", "9"}, {"y2", "9"}});
    copie->copie_de = "P";
    ed.doc->adauga(copie);
    // The copy was added straight to the document, so a new calculation is needed before the
    // search can know of it.
    ed.calc = std::make_shared<calcul::Calcul>(*ed.doc);
    // The copy must have a box in the calculation; otherwise its absence below would prove nothing
    // about copies.
    ASSERT_TRUE(ed.calc->cutii.contains("L2"));
    EXPECT_FALSE(ed.lipite_de("P", {2}).contine("L2"));
}

TEST_F(Noduri, LipiteDeCutieCareAtinge) {
    // L's box touches the search window only along its edge, and its end is glued.
    auto l = forma("L", "linie", {{"x1", "10.01"}, {"y1", "10"}, {"x2", "20"}, {"y2", "10"}});
    pune({unghi_drept(), l});
    EXPECT_EQ(ed.lipite_de("P", {2}), (editor::NoduriAlese{{"L", {0}}}));
}
