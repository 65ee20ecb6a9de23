// Fitting curves: between chosen nodes.

#include "ajutor.h"

using namespace ajutor;

namespace {

const QString M = "1000000";

class Potrivire : public EditorTest {
protected:
    QByteArray text() const { return model::text_fisier(*ed.doc); }
    // Fits the stretch of P between the chosen nodes, straight segments only.
    editor::Potrivire bucata(std::vector<int> alese, bool previz = false) {
        return ed._potriveste_bucata(f("P"), "drepte", 0.01, std::nullopt, alese, previz);
    }
    // The x of every stored point.
    std::vector<QString> xuri() {
        std::vector<QString> r;
        for (const PunctText& p : f("P").puncte)
            r.push_back(p[0]);
        return r;
    }
};

// Ten nodes round a closed outline; nodes 0 to 5 lie on one line.
PuncteText inel() {
    return {{"0", "0", "0"},
            {"10", "0", "0"},
            {"20", "0", "0", "3", "rotunjire"},
            {"30", "0", "0", "1", "tesitura"},
            {"40", "0", "0"},
            {"50", "0", "0", "", "", "neted"},
            {"50", "10", "0"},
            {"40", "20", "0"},
            {"20", "20", "0"},
            {"0", "10", "0"}};
}

} // namespace

TEST_F(Potrivire, BucataDeschisa) {
    PuncteText p = inel();
    p.resize(8);
    p[7] = {"60", "0", "0"};
    pune({polilinie("P", p, false, {{"x", "0"}, {"y", "0"}})});
    uita();
    editor::Potrivire r;
    pas([&] { r = bucata({5, 2}); }, 1);
    EXPECT_EQ(r.inainte, 4);
    EXPECT_EQ(r.dupa, 2);
    EXPECT_TRUE(r.contururi.empty());
    // Before and after the stretch nothing changed; its first node keeps its
    // corner, node 5 its kind and its outgoing segment.
    EXPECT_EQ(f("P").puncte, (PuncteText{{"0", "0", "0"},
                                         {"10", "0", "0"},
                                         {"20", "0", "0", "3", "rotunjire"},
                                         {"50", "0", "0", "", "", "neted"},
                                         {"50", "10", "0"},
                                         {"60", "0", "0"}}));
    EXPECT_EQ(mesaje, QStringList{"Fit between the selected points: 4 points reduced to 2."});
}

TEST_F(Potrivire, BucataInchisaOcolesteGolulCelMaiMare) {
    struct Caz {
        std::vector<int> alese;
        std::vector<QString> x; // the stored points afterwards
        int inainte;
    };
    const Caz cazuri[] = {
        // Gaps 3 and 7: the list begins at node 2.
        {{2, 5}, {"20", "50", "50", "40", "20", "0", "0", "10"}, 4},
        {{5, 2, 5, 99, -1}, {"20", "50", "50", "40", "20", "0", "0", "10"}, 4},
        // Gaps 5 and 5: the later one wins, the stretch runs from 0 to 5.
        {{0, 5}, {"0", "50", "50", "40", "20", "0"}, 6},
        // Gaps 1, 6 and 3: the run starts at node 8 and loses node 1.
        {{1, 2, 8}, {"20", "0", "0", "20", "30", "40", "50", "50", "40"}, 5},
    };
    for (const Caz& c : cazuri) {
        ed.doc->sterge({"P"});
        pune({polilinie("P", inel(), true, {{"x", "0"}, {"y", "0"}})});
        pas([&] { EXPECT_EQ(bucata(c.alese).inainte, c.inainte); }, 1);
        EXPECT_EQ(xuri(), c.x) << c.alese.size();
    }
    // Every node chosen: the stretch is all but the closing segment.
    ed.doc->sterge({"P"});
    pune({polilinie("P", inel(), true, {{"x", "0"}, {"y", "0"}})});
    const auto r = bucata({0, 1, 2, 3, 4, 5, 6, 7, 8, 9});
    EXPECT_EQ(r.inainte, 10);
    EXPECT_EQ(xuri().front(), "0");
    EXPECT_EQ(xuri().back(), "0");
    EXPECT_EQ(xuri().size(), 6u);
}

TEST_F(Potrivire, BucataCuCurbeSiRefuzuri) {
    // Point indices count the controls: node 2 of the outline is point 4.
    auto b = polilinie("P",
                       {{"0", "0", "0"},
                        {"3", "3", M},
                        {"6", "3", M},
                        {"10", "0", "0"},
                        {"20", "0", "0"},
                        {"30", "0", "0"},
                        {"40", "0", "0"}},
                       false, {{"x", "5"}, {"y", "5"}});
    pune({b});
    const QByteArray inainte = text();
    // Controls match no node; one node is not a stretch.
    for (const std::vector<int>& rele : {std::vector<int>{1, 2}, {4}, {4, 2}, {}, {-5, 100}}) {
        pas([&] { EXPECT_EQ(bucata(rele), editor::Potrivire{}); }, 0);
        EXPECT_TRUE(mesaje.isEmpty());
    }
    // A preview changes nothing, and shows the whole outline in the drawing.
    uita();
    const auto r = bucata({4, 6}, true);
    EXPECT_EQ(r.inainte, 3);
    EXPECT_EQ(r.dupa, 2);
    ASSERT_EQ(r.contururi.size(), 1u);
    EXPECT_FALSE(r.contururi[0].inchisa);
    EXPECT_EQ(r.contururi[0].puncte.front(), (Punct2{5, 5}));
    EXPECT_EQ(r.contururi[0].puncte.back(), (Punct2{45, 5}));
    EXPECT_TRUE(jurnal.isEmpty());
    EXPECT_EQ(text(), inainte);
    pas([&] { EXPECT_EQ(bucata({3, 6}).dupa, 2); }, 1);
    EXPECT_EQ(f("P").puncte.size(), 5);
    EXPECT_EQ(f("P").puncte[3], (PunctText{"10", "0", "0"}));
    // A formula anywhere refuses, in a preview too.
    f("P").puncte[0][1] = "lat";
    ed.doc->variabile.append(model::Variabila{"lat", "0"});
    ed.recalculeaza();
    for (bool previz : {true, false}) {
        pas([&] { EXPECT_EQ(bucata({3, 4}, previz), editor::Potrivire{}); }, 0);
        EXPECT_EQ(
            mesaje,
            QStringList{"The points have formulas: change them from the table in Properties."});
    }
    pas(
        [&] {
            EXPECT_EQ(ed._potriveste_bucata(f("P"), "drepte", NAN, std::nullopt, {3, 4}, false),
                      editor::Potrivire{});
        },
        0);
}
