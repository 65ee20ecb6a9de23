// Hit testing, box selection, adding to a selection, the selection box and
// what a change of the selection resets on the canvas.

#include "evenimente.h"

using namespace ajutor;
using namespace evenimente;

namespace {

class Selectie : public Gest {};

} // namespace

TEST_F(Selectie, LoviturileUneiFormeSiAleVecinilor) {
    // A behind, B a larger frame in front of it, C small inside A, D and E
    // equal and stacked, U an open U, I a closed copy of it.
    ed.doc->asigura_layer("ASCUNS");
    ed.doc->asigura_layer("BLOCAT");
    auto ascuns = dreptunghi("H", 500, 0, 40, 40);
    ascuns->layer = "ASCUNS";
    auto blocat = dreptunghi("L", 600, 0, 40, 40);
    blocat->layer = "BLOCAT";
    PuncteText u{{"0", "0", "0"}, {"0", "40", "0"}, {"40", "40", "0"}, {"40", "0", "0"}};
    auto inchis = polilinie("I", u, true);
    inchis->campuri.seteaza("x", "300");
    auto deschis = polilinie("U", u, false);
    deschis->campuri.seteaza("x", "200");
    pune({dreptunghi("A", 0, 0, 100, 50), dreptunghi("B", -20, -20, 400, 200),
          dreptunghi("C", 20, 10, 30, 20), dreptunghi("D", 120, 60, 20, 20),
          dreptunghi("E", 120, 60, 20, 20), deschis, inchis, ascuns, blocat});
    ed.seteaza_layer_vizibil("ASCUNS", false);
    ed.seteaza_layere_blocate({"BLOCAT"}, true);

    const struct {
        double x, y;
        std::optional<QString> nume;
        const char* de_ce;
    } cazuri[] = {
        {70, 52.99, "A", "an edge just under 6 px away"},
        {70, 53, "B", "exactly 6 px away: inside the frame only"},
        {70, 49, "A", "an edge behind wins over the frame containing the point"},
        {35, 20, "C", "the smaller of two nested areas"},
        {70, 30, "A", "inside A and B, away from edges: A is smaller"},
        {130, 70, "E", "two equal areas: the front one"},
        {220, 20, "B", "inside the open U: only the frame around it"},
        {200.5, 20, "U", "the open U's first edge"},
        {220, 0.5, "B", "the open U's missing side: only the frame"},
        {320, 20, "I", "inside the closed copy"},
        {320, 0.5, "I", "its closing segment"},
        {520, 0, std::nullopt, "a hidden layer's outline under the pointer"},
        {620, 0, std::nullopt, "a locked layer's outline under the pointer"},
        {1000, 1000, std::nullopt, "empty canvas"},
    };
    for (const auto& c : cazuri)
        EXPECT_EQ(p->forma_la(la(c.x, c.y)), c.nume) << c.de_ce;

    // The open U's missing side counts by neither edge nor inside: with the
    // frame gone, a point on it hits nothing.
    ed.sterge({"B"});
    EXPECT_EQ(p->forma_la(la(220, 0)), std::nullopt);
    EXPECT_EQ(p->forma_la(la(220, 20)), std::nullopt);

    // Twice the zoom: the tolerance stays 6 px, now 1.5 mm.
    p->z = 4;
    EXPECT_EQ(p->forma_la(la(70, 51.4)), "A");
    EXPECT_EQ(p->forma_la(la(70, 51.6)), std::nullopt);
}

TEST_F(Selectie, FantomeleSiPunctulSingurNuSeLovesc) {
    pune({dreptunghi("G", 0, 0, 20, 20), polilinie("P", {{"50", "50", "0"}}, false)});
    ed.selecteaza({"G"});
    p->_pune_fantome({"G"});
    // G moves away; its ghost keeps the old outline as a snap target only.
    ed.muta(ed.originale({"G"}), 200, 0);
    ASSERT_TRUE(p->_fantome.contine("G"));
    EXPECT_EQ(p->forma_la(la(0, 10)), std::nullopt);
    EXPECT_EQ(p->forma_la(la(200, 10)), "G");
    EXPECT_EQ(p->forma_la(la(50, 50)), std::nullopt);
}

TEST_F(Selectie, ChenarulAlegeDoarCeCuprindeInOrdine) {
    ed.doc->asigura_layer("ASCUNS");
    ed.doc->asigura_layer("BLOCAT");
    auto h = dreptunghi("H", 2, 2, 5, 5);
    h->layer = "ASCUNS";
    auto l = dreptunghi("L", 3, 3, 5, 5);
    l->layer = "BLOCAT";
    pune({dreptunghi("R2", 20, 0, 10, 10), dreptunghi("R1", 0, 0, 10, 10), h, l});
    ed.seteaza_layer_vizibil("ASCUNS", false);
    ed.seteaza_layere_blocate({"BLOCAT"}, true);
    const struct {
        Punct2 a, b;
        QStringList nume;
    } cazuri[] = {
        {{0, 0}, {30, 10}, {"R2", "R1"}},
        {{30, 10}, {0, 0}, {"R2", "R1"}},
        {{0, 10}, {30, 0}, {"R2", "R1"}},
        {{0, 0}, {29.999, 10}, {"R1"}},
        {{5, 5}, {25, 5}, {}},
    };
    for (const auto& c : cazuri)
        EXPECT_EQ(p->forme_in_chenar(c.a, c.b), c.nume);
}

TEST_F(Selectie, AdaugareaInlocuiesteCeCuprindeNoulVenit) {
    auto t = text("T", 0, 0, "Mare");
    t->campuri.seteaza("h", "200");
    pune({cerc("c1", 10, 10, 2), cerc("c2", 20, 10, 2), cerc("c3", 200, 10, 2),
          dreptunghi("R", 0, 0, 40, 40), dreptunghi("R2", 0, 0, 40, 40.0000005), t,
          dreptunghi("M", 5, 5, 3, 3)});
    const struct {
        QStringList sel, tinta, rezultat;
        const char* de_ce;
    } cazuri[] = {
        {{"c1", "c2", "c3"}, {"R"}, {"c3", "R"}, "the added box takes the place of those inside"},
        {{"c1"}, {"T"}, {"c1", "T"}, "a text encloses nothing"},
        {{"R"}, {"R2"}, {"R2"}, "an equal box within 1e-6 mm goes"},
        {{"R"}, {"c1"}, {"R", "c1"}, "a selected shape around the added one stays"},
        {{"c1", "R"}, {"R"}, {"c1", "R"}, "an already selected name is not added again"},
        {{"c1"}, {"c1", "R"}, {"R"}, "a name in both lists leaves when a new one encloses it"},
        {{"M"}, {"c1", "R"}, {"c1", "R"}, "added shapes never remove one another"},
        {{"c1"}, {"NIMENI"}, {"c1", "NIMENI"}, "a name without a box is appended as it is"},
    };
    for (const auto& c : cazuri)
        EXPECT_EQ(p->_adauga_la_selectie(c.sel, c.tinta), c.rezultat) << c.de_ce;
}

TEST_F(Selectie, CutiaSelectieiSePastreazaPeTrecereSiNume) {
    pune({dreptunghi("A", 0, 0, 10, 10), dreptunghi("B", 20, -5, 10, 10)});
    EXPECT_EQ(p->_cutie_selectie(), std::nullopt);
    ed.selectie = {"NIMENI"};
    EXPECT_EQ(p->_cutie_selectie(), std::nullopt);
    ed.selectie = {"A", "B"};
    const calcul::Cutie ab{0, -5, 30, 10};
    EXPECT_EQ(p->_cutie_selectie(), ab);
    // The stored value answers while pass and names are the same...
    p->_cutie_sel->cutie = calcul::Cutie{1, 2, 3, 4};
    EXPECT_EQ(p->_cutie_selectie(), (calcul::Cutie{1, 2, 3, 4}));
    // ...not for another order, nor for another pass of the same number.
    ed.selectie = {"B", "A"};
    EXPECT_EQ(p->_cutie_selectie(), ab);
    p->_cutie_sel->cutie = calcul::Cutie{1, 2, 3, 4};
    p->_cutie_sel->calc = nullptr;
    EXPECT_EQ(p->_cutie_selectie(), ab);
    ed.muta(ed.originale({"B"}), 10, 0);
    EXPECT_EQ(p->_cutie_selectie(), (calcul::Cutie{0, -5, 40, 10}));
}

TEST_F(Selectie, SchimbareaSelectieiReseteazaStareaPlansei) {
    pune({dreptunghi("A", 0, 0, 10, 10), dreptunghi("B", 20, 0, 10, 10),
          dreptunghi("C", 40, 0, 10, 10)});
    ed.selecteaza({"A", "B"});
    p->_pune_fantome({"A", "B"});
    p->_noduri_alese = {{"A", {0, 1}}, {"B", {2}}};
    p->mod_rotire = true;
    p->_centru_rot = Punct2{5, 5};

    // The same names in another order: only the ghosts and the envelope react.
    ed.selecteaza({"B", "A"});
    EXPECT_TRUE(p->mod_rotire);
    EXPECT_EQ(p->_centru_rot, (Punct2{5, 5}));
    EXPECT_EQ(p->_noduri_alese.size(), 2);

    QSignalSpy anvelopa(p.get(), &plansa::Plansa::anvelopa_schimbata);
    p->anvelopa = plansa::Plansa::Anvelopa{.forme = {"A", "B"}};
    ed.selecteaza({"A"});
    EXPECT_EQ(p->_noduri_alese, (QHash<QString, QSet<int>>{{"A", {0, 1}}}));
    EXPECT_TRUE(p->_fantome.contine("A"));
    EXPECT_FALSE(p->_fantome.contine("B"));
    EXPECT_FALSE(p->mod_rotire);
    EXPECT_EQ(p->_centru_rot, std::nullopt);
    EXPECT_EQ(p->_sel_mod, (QSet<QString>{"A"}));
    EXPECT_FALSE(p->anvelopa);
    EXPECT_EQ(anvelopa.count(), 1);

    // Growing the selection ends an envelope as well.
    p->anvelopa = plansa::Plansa::Anvelopa{.forme = {"A"}};
    ed.selecteaza({"A", "C"});
    EXPECT_FALSE(p->anvelopa);
    EXPECT_EQ(anvelopa.count(), 2);
}
