// Plain-number points, the vertex-list write-back, node and segment kinds.

#include "ajutor.h"

using namespace ajutor;

namespace {

const QString M = "1000000";
const QString FORMULE = "The points have formulas: change them from the table in Properties.";
const QString HINT_ARC = "Arc: drag the diamond in its middle to bend it.";
const QString HINT_CURBA = "Curve: drag the round points (handles) to bend it.";

using Ind = std::vector<int>;

class Varfuri : public EditorTest {
protected:
    QByteArray text() const { return model::text_fisier(*ed.doc); }
};

// Three anchors on a straight line, open.
model::FormaPtr dreapta(const QString& nume = "P") {
    return polilinie(nume, {{"0", "0", "0"}, {"10", "0", "0"}, {"20", "0", "0"}}, false,
                     {{"x", "0"}, {"y", "0"}, {"w", "20"}, {"h", "0"}});
}

// A counter-clockwise square of side 10.
model::FormaPtr patrat(const QString& nume = "Q") {
    return polilinie(nume, {{"0", "0", "0"}, {"10", "0", "0"}, {"10", "10", "0"}, {"0", "10", "0"}},
                     true, {{"x", "0"}, {"y", "0"}, {"w", "10"}, {"h", "10"}});
}

} // namespace

// ---------------------------------------------------------------------------
// Plain-number points

TEST_F(Varfuri, PunctenumereDoarZecimale) {
    struct Caz {
        const char* text;
        bool bun;
    };
    const Caz cazuri[] = {{" 2.5 ", true}, {"-1e-3", true}, {"1,5", false},   {"=2", false},
                          {"lat", false},  {"", false},     {"1e999", false}, {"nan", false}};
    for (const Caz& c : cazuri) {
        auto p = polilinie("P", {{"0", "0", "0"}, {"1", "1", M}, {"3", c.text, "0"}});
        uita();
        const auto r = ed._puncte_numere(*p);
        EXPECT_EQ(r.has_value(), c.bun) << c.text;
        EXPECT_EQ(mesaje, c.bun ? QStringList{} : QStringList{FORMULE}) << c.text;
        if (r) {
            ASSERT_EQ(r->size(), 3u);
            EXPECT_EQ((*r)[1], (Punct3{1, 1, 1e6}));
            EXPECT_EQ((*r)[2].x, 3);
        }
    }
    EXPECT_EQ(ed._puncte_numere(*polilinie("G", {}))->size(), 0u);
}

TEST_F(Varfuri, FormulaOriundeRefuzaComenzile) {
    auto p = dreapta();
    p->puncte[2][0] = "lat";
    ed.doc->variabile.append(model::Variabila{"lat", "20"});
    // A formula in a corner radius is no obstacle.
    auto r = dreapta("R");
    r->puncte[1] = PunctText{"10", "0", "0", "lat/4", "rotunjire"};
    pune({p, r});
    const QByteArray inainte = text();
    pas([&] { EXPECT_EQ(ed.seteaza_fel_nod("P", {0}, "neted"), (Ind{0})); }, 0);
    EXPECT_EQ(mesaje, QStringList{FORMULE});
    pas([&] { EXPECT_EQ(ed.seteaza_segment("P", {0}, "arc"), (Ind{0})); }, 0);
    EXPECT_EQ(mesaje, (QStringList{FORMULE, HINT_ARC}));
    // The query stays silent.
    uita();
    EXPECT_EQ(ed.fel_noduri("P", {0}),
              std::pair(std::optional<QString>(), std::optional<QString>()));
    EXPECT_TRUE(mesaje.isEmpty());
    EXPECT_EQ(text(), inainte);
    pas([&] { EXPECT_EQ(ed.seteaza_segment("R", {1}, "arc"), (Ind{1})); }, 1);
    EXPECT_EQ(f("R").puncte[1], (PunctText{"10", "0", "0.4142", "lat/4", "rotunjire"}));
}

// ---------------------------------------------------------------------------
// The common step

TEST_F(Varfuri, SelectiaUrmeazaPunctele) {
    auto p = polilinie("P",
                       {{"0", "0", "0"},
                        {"10", "0", "0"},
                        {"20", "0", "0"},
                        {"30", "0", "0"},
                        {"40", "0", "0"},
                        {"50", "0", "0"}},
                       false, {{"x", "0"}, {"y", "0"}});
    pune({p});
    // The last vertex of an open list starts no segment; point 5 moves up by 2.
    pas([&] { EXPECT_EQ(ed.seteaza_segment("P", {5, 2}, "bezier"), (Ind{2, 7})); }, 1);
    ASSERT_EQ(f("P").puncte.size(), 8);
    EXPECT_EQ(f("P").puncte[3], (PunctText{"23.3333", "0", M}));
    // A selected control drops out; vertices follow the removed controls.
    pas([&] { EXPECT_EQ(ed.seteaza_segment("P", {3, 2, 7}, "drept"), (Ind{2, 5})); }, 1);
    EXPECT_EQ(f("P").puncte.size(), 6);
    // Nothing to change: neither a step nor a pass.
    pas([&] { EXPECT_EQ(ed.seteaza_segment("P", {5, 2}, "drept"), (Ind{2, 5})); }, 0);
}

TEST_F(Varfuri, RefuzurileSiMesajele) {
    auto b = polilinie("B", {{"0", "0", "0"}, {"1", "1", M}, {"2", "1", M}, {"3", "0", "0"}});
    pune({dreptunghi("D"), b});
    const QString POLI = "Points can be changed on polylines (Ctrl+Q converts to curves).";
    const QString GOL = "Select the points first (click, Shift+click or drag a box around them).";
    const QString MANERE = "Bezier handles have no type; select the vertices (squares).";
    struct Caz {
        const char* nume;
        Ind indici;
        QStringList mesaje;
    };
    const Caz cazuri[] = {
        {"D", {0}, {POLI}},      {"Nimeni", {0}, {POLI}},   {"B", {}, {GOL}},
        {"B", {1, 2}, {MANERE}}, {"B", {-1, 99}, {MANERE}},
    };
    const QByteArray inainte = text();
    for (const Caz& c : cazuri) {
        Ind asteptat = c.indici;
        std::sort(asteptat.begin(), asteptat.end());
        pas([&] { EXPECT_EQ(ed.seteaza_fel_nod(c.nume, c.indici, "neted"), asteptat); }, 0);
        EXPECT_EQ(mesaje, c.mesaje) << c.nume;
        pas([&] { EXPECT_EQ(ed.seteaza_segment(c.nume, c.indici, "bezier"), asteptat); }, 0);
        EXPECT_EQ(mesaje, c.mesaje + QStringList{HINT_CURBA}) << c.nume;
    }
    // Kinds outside the tables change nothing.
    pas([&] { EXPECT_EQ(ed.seteaza_fel_nod("B", {3}, "rotund"), (Ind{3})); }, 0);
    pas([&] { EXPECT_EQ(ed.seteaza_segment("B", {0}, "spirala"), (Ind{0})); }, 0);
    EXPECT_EQ(text(), inainte);
}

TEST_F(Varfuri, CutiaUrmeazaPuncteleNoi) {
    // Both arcs bulge outward: down below the bottom side, left of the left one.
    auto q = patrat();
    q->campuri.seteaza("x", "2+3");
    q->puncte[2][0] = "10.000";
    q->puncte[3][1] = "1.23456e1";
    pune({q});
    pas([&] { ed.seteaza_segment("Q", {0, 3}, "arc"); }, 1);
    EXPECT_EQ(camp("Q", "x"), "2+3");
    // The box of the stored arcs, whose bulges `fmt` wrote as 0.4142.
    EXPECT_EQ(camp("Q", "y"), "-2.071");
    EXPECT_EQ(camp("Q", "w"), "12.5568");
    EXPECT_EQ(camp("Q", "h"), "14.4166");
    EXPECT_EQ(f("Q").puncte, (PuncteText{{"0", "0", "0.4142"},
                                         {"10", "0", "0"},
                                         {"10", "10", "0"},
                                         {"0", "12.3456", "0.4142"}}));
    // The lower-left corner of the new outline sits at the evaluated x and y
    // (up to the stretch to w and h as `fmt` wrote them).
    EXPECT_NEAR(ed.calc->cutii["Q"][0], 5, 1e-4);
    EXPECT_NEAR(ed.calc->cutii["Q"][1], -2.071, 1e-4);
    ed.anuleaza();
    EXPECT_EQ(camp("Q", "y"), "0");
}

TEST_F(Varfuri, FormaGenerataSeIngheataIntrUnPas) {
    pune({});
    const QString g = ed.adauga_generata("poligon", 0, 0, 10)->nume;
    uita();
    const QByteArray generat = text();
    const qsizetype u = pasi();
    // Every side is straight already: the freeze is taken back with the stop.
    ed.seteaza_segment(g, {0}, "drept");
    EXPECT_EQ(text(), generat);
    EXPECT_EQ(pasi(), u);
    EXPECT_TRUE(f(g).gen.has_value());
    pas([&] { EXPECT_EQ(ed.seteaza_fel_nod(g, {0}, "simetric"), (Ind{0})); }, 1);
    EXPECT_FALSE(f(g).gen.has_value());
    EXPECT_EQ(noduri::fel_nod(f(g).puncte[0]), "simetric");
    ed.anuleaza();
    EXPECT_EQ(text(), generat);
}

// ---------------------------------------------------------------------------
// Node and segment kinds

TEST_F(Varfuri, NodNetedSiApoiAscutit) {
    pune({dreapta()});
    pas([&] { EXPECT_EQ(ed.seteaza_fel_nod("P", {1}, "neted"), (Ind{3})); }, 1);
    EXPECT_EQ(f("P").puncte, (PuncteText{{"0", "0", "0"},
                                         {"3.3333", "0", M},
                                         {"6.6667", "0", M},
                                         {"10", "0", "0", "", "", "neted"},
                                         {"13.3333", "0", M},
                                         {"16.6667", "0", M},
                                         {"20", "0", "0"}}));
    EXPECT_EQ(ed.fel_noduri("P", {3}),
              std::pair(std::optional<QString>("neted"), std::optional<QString>("bezier")));
    // The same kind again is still a step.
    pas([&] { EXPECT_EQ(ed.seteaza_fel_nod("P", {3}, "neted"), (Ind{3})); }, 1);
    // Sharp clears the kind and keeps the curves.
    pas([&] { EXPECT_EQ(ed.seteaza_fel_nod("P", {3}, ""), (Ind{3})); }, 1);
    EXPECT_EQ(f("P").puncte.size(), 7);
    EXPECT_EQ(f("P").puncte[3], (PunctText{"10", "0", "0"}));
}

TEST_F(Varfuri, FelNoduriComune) {
    pune({dreapta(), patrat()});
    using Fel = std::pair<std::optional<QString>, std::optional<QString>>;
    const std::optional<QString> nimic;
    // The last vertex of an open list starts no segment.
    EXPECT_EQ(ed.fel_noduri("P", {2}), Fel("", nimic));
    EXPECT_EQ(ed.fel_noduri("P", {0, 2}), Fel("", "drept"));
    EXPECT_EQ(ed.fel_noduri("Q", {3}), Fel("", "drept"));
    pas([&] { ed.seteaza_segment("P", {2}, "arc"); }, 0);
    EXPECT_EQ(mesaje, QStringList{HINT_ARC});
    for (const auto& [nume, ind] :
         std::vector<std::pair<QString, Ind>>{{"P", {}}, {"Nimeni", {0}}, {"P", {-1, 7}}})
        EXPECT_EQ(ed.fel_noduri(nume, ind), Fel(nimic, nimic));
    // One smooth and one sharp node, both starting curves.
    ed.seteaza_segment("Q", {0, 1}, "bezier");
    ed.seteaza_fel_nod("Q", {0}, "neted");
    ASSERT_EQ(f("Q").puncte.size(), 10);
    EXPECT_EQ(ed.fel_noduri("Q", {0, 3}), Fel(nimic, "bezier"));
    EXPECT_EQ(ed.fel_noduri("Q", {0, 3, 9}), Fel(nimic, "bezier"));
    EXPECT_EQ(ed.fel_noduri("Q", {0, 3, 6}), Fel(nimic, nimic));
}

TEST_F(Varfuri, SegmenteleSeSchimba) {
    struct Caz {
        const char* fel;
        PuncteText inainte;
        PuncteText dupa;
    };
    const Caz cazuri[] = {
        // A straight side of a counter-clockwise outline bulges outward.
        {"arc",
         {{"0", "0", "0"}, {"10", "0", "0"}, {"10", "10", "0"}, {"0", "10", "0"}},
         {{"0", "0", "0.4142"}, {"10", "0", "0"}, {"10", "10", "0"}, {"0", "10", "0"}}},
        // Clockwise: still outward.
        {"arc",
         {{"0", "0", "0"}, {"0", "10", "0"}, {"10", "10", "0"}, {"10", "0", "0"}},
         {{"0", "0", "-0.4142"}, {"0", "10", "0"}, {"10", "10", "0"}, {"10", "0", "0"}}},
        // A curve becomes the arc through its ends and its middle.
        {"arc",
         {{"0", "0", "0"},
          {"0", "1.3333", M},
          {"2", "1.3333", M},
          {"2", "0", "0"},
          {"1", "-5", "0"}},
         {{"0", "0", "-1"}, {"2", "0", "0"}, {"1", "-5", "0"}}},
        // A half circle becomes a curve along its tangents.
        {"bezier",
         {{"0", "0", "1"}, {"2", "0", "0"}, {"1", "5", "0"}},
         {{"0", "0", "0"},
          {"0", "-1.3333", M},
          {"2", "-1.3333", M},
          {"2", "0", "0"},
          {"1", "5", "0"}}},
        {"drept",
         {{"0", "0", "0"},
          {"0", "1.3333", M},
          {"2", "1.3333", M},
          {"2", "0", "0"},
          {"1", "-5", "0"}},
         {{"0", "0", "0"}, {"2", "0", "0"}, {"1", "-5", "0"}}},
    };
    for (const Caz& c : cazuri) {
        ed.doc->sterge({"Q"});
        pune({polilinie("Q", c.inainte, true, {{"x", "0"}, {"y", "0"}})});
        pas([&] { ed.seteaza_segment("Q", {0}, c.fel); }, 1);
        EXPECT_EQ(f("Q").puncte, c.dupa) << c.fel;
    }
}
