// Alignment blocks, align and distribute.

#include "operatii_ajutor.h"

#include "limbi/limbi.h"

#include <limits>

using namespace ajutor;

namespace {

// Changes the shape it is given and returns the same pointer, so it can wrap a builder inside
// pune().
model::FormaPtr in_grup(model::FormaPtr f, const QString& g) {
    f->grup = g;
    return f;
}

class Aliniere : public EditorTest {
public:
    // The box as left, bottom, right, top, read from the editor's current pass; an edit to the
    // document shows here only after a recalculation.
    calcul::Cutie cutie(const QString& n) { return ed.calc->cutii.value(n); }
    // One string per block, its members joined with "+", in block order.
    QStringList nume(const std::vector<editor::Editor::Bloc>& b) {
        QStringList r;
        for (const auto& x : b)
            r << x.nume.join("+");
        return r;
    }
    static QString prea_putine_alinieri() {
        return limbi::tr(
            "Aligning needs at least two shapes (they align to the last one selected).");
    }
    static QString prea_putine_distribuiri() {
        return limbi::tr("Distributing needs at least three shapes (two, with a given spacing).");
    }
};

} // namespace

TEST_F(Aliniere, Blocuri) {
    pune({dreptunghi("P", "0", "0", "10", "5"), dreptunghi("Q", "50", "50", "5", "5"),
          in_grup(dreptunghi("R", "20", "-2", "10", "10"), "G"),
          in_grup(dreptunghi("S", "100", "100", "1", "1"), "G"),
          in_grup(dreptunghi("U", "0", "0", "1", "1"), "H"),
          in_grup(dreptunghi("V", "5", "0", "1", "1"), "H")});
    // P joins the group of R and S only now, which puts Q between two members of G in the drawing.
    ed.doc->forma("P")->grup = "G";
    ed.recalculeaza();
    struct Caz {
        QStringList sel, blocuri;
    };
    // Each row gives a selection and the blocks expected from it. In the last one the keys are H,
    // G, H, Q: H takes its place from V, its last member, so P comes before U+V.
    const Caz cazuri[] = {
        {{"Q", "U"}, {"Q", "U"}},
        // Keys G, Q, G: a block comes in by its last member.
        {{"P", "Q", "R"}, {"Q", "P+R"}},
        {{"R", "Q", "P"}, {"Q", "R+P"}},
        // All inside one group: member by member.
        {{"P", "R", "S"}, {"P", "R", "S"}},
        {{"U", "P", "V", "Q"}, {"P", "U+V", "Q"}},
    };
    for (const Caz& c : cazuri) {
        ed.selecteaza(c.sel);
        EXPECT_EQ(nume(ed._blocuri(ed.forme_selectate())), c.blocuri)
            << c.sel.join(",").toStdString();
    }
    // A group partly selected: its box is that of the selected members.
    ed.selecteaza({"P", "Q", "R"});
    const auto b = ed._blocuri(ed.forme_selectate());
    ASSERT_TRUE(b[1].cutie);
    // P spans 0..10 by 0..5 and R 20..30 by -2..8. S, in the same group but not selected, would
    // have stretched the box to 101.
    EXPECT_EQ(*b[1].cutie, (calcul::Cutie{0, -2, 30, 8}));
}

TEST_F(Aliniere, CutiaComuna) {
    // The circle reaches from 20 to 30 and from -2 to 8, so it sets every side of the common box
    // but the left one.
    pune({dreptunghi("D1", "0", "0", "10", "5"),
          forma("C1", "cerc", {{"cx", "25"}, {"cy", "3"}, {"r", "5"}})});
    EXPECT_EQ(ed._cutie_forme({ed.doc->forma_ptr("D1"), ed.doc->forma_ptr("C1")}),
              (calcul::Cutie{0, -2, 30, 8}));
    // A shape the pass never saw widens nothing; with nothing else there is no box.
    const model::FormaPtr strain = dreptunghi("X", "-100", "-100", "1", "1");
    EXPECT_EQ(ed._cutie_forme({strain, ed.doc->forma_ptr("D1")}), (calcul::Cutie{0, 0, 10, 5}));
    EXPECT_FALSE(ed._cutie_forme({strain}));
    EXPECT_FALSE(ed._cutie_forme({}));
}

TEST_F(Aliniere, AliniazaLaUltima) {
    struct Caz {
        QString mod;
        double dx, dy;
    };
    // B spans 20..30 by 5..25 and A 0..10 both ways. Equal widths make the three horizontal modes
    // shift A by the same 20; the heights differ, so the vertical ones give 5, 25 - 10 = 15 and 15
    // - 5 = 10.
    const Caz cazuri[] = {{"st", 20, 0}, {"dr", 20, 0},  {"cx", 20, 0},
                          {"jos", 0, 5}, {"sus", 0, 15}, {"cy", 0, 10}};
    for (const Caz& c : cazuri) {
        SCOPED_TRACE(c.mod.toStdString());
        ed._incarca(std::make_shared<model::Document>(), std::nullopt);
        pune({dreptunghi("A", "0", "0", "10", "10"), dreptunghi("B", "20", "5", "10", "20")});
        ed.selecteaza({"A", "B"});
        un_pas_exact(*this, [&] { ed.aliniaza(c.mod); });
        EXPECT_EQ(cutie("A"), (calcul::Cutie{c.dx, c.dy, 10 + c.dx, 10 + c.dy}));
        EXPECT_EQ(cutie("B"), (calcul::Cutie{20, 5, 30, 25}));
        EXPECT_TRUE(mesaje.isEmpty());
    }
}

TEST_F(Aliniere, ReferinteleSiGrupurile) {
    // Reloads the three shapes before each reference, so that no alignment starts from the result
    // of the one before.
    auto trei = [&] {
        ed._incarca(std::make_shared<model::Document>(), std::nullopt);
        pune({dreptunghi("A", "0", "0", "10", "10"), dreptunghi("B", "30", "7", "5", "5"),
              dreptunghi("C", "-8", "40", "20", "2")});
        ed.selecteaza({"A", "B", "C"});
    };
    trei();
    ed.aliniaza("st", "prima");
    EXPECT_EQ(cutie("A")[0], 0);
    EXPECT_EQ(cutie("B")[0], 0);
    EXPECT_EQ(cutie("C")[0], 0);
    trei();
    ed.aliniaza("sus", "selectie");
    // The top of the whole selection is that of C, 40 + 2.
    for (const QString n : {"A", "B", "C"})
        EXPECT_EQ(cutie(n)[3], 42) << n.toStdString();
    trei();
    // One shape is enough when the reference is the origin. Left plus right being 0 puts its
    // centre on x = 0, and y stays as it was.
    ed.selecteaza({"B"});
    ed.aliniaza("cx", "origine");
    EXPECT_EQ(cutie("B")[0] + cutie("B")[2], 0);
    EXPECT_EQ(cutie("B")[1], 7);
    // Anything else stands for the last one.
    trei();
    ed.aliniaza("jos", "zz");
    EXPECT_EQ(cutie("A")[1], 40);
    EXPECT_EQ(cutie("B")[1], 40);

    // A group moves as one, keeping its members' places.
    ed._incarca(std::make_shared<model::Document>(), std::nullopt);
    pune({in_grup(dreptunghi("G1", "0", "0", "10", "10"), "G"),
          in_grup(dreptunghi("G2", "15", "20", "5", "5"), "G"),
          dreptunghi("L", "100", "0", "5", "5")});
    ed.selecteaza({"G1", "G2", "L"});
    ed.aliniaza("dr");
    // The group's box is 0..20 and L ends at 105, so both members move by 85: G2 ends at 105 and
    // G1 at 10 + 85 = 95.
    EXPECT_EQ(cutie("G2")[2], 105);
    EXPECT_EQ(cutie("G1")[2], 95);
    // Two members of one group alone are two blocks.
    ed.selecteaza({"G1", "G2"});
    ed.aliniaza("jos");
    EXPECT_EQ(cutie("G1")[1], 20);
    EXPECT_EQ(cutie("G2")[1], 20);
}

TEST_F(Aliniere, FormuleleRamanSiSeSpun) {
    ed.doc->variabile.append(model::Variabila{"x0", "3"});
    pune({dreptunghi("A", "x0", "0", "10", "10"), dreptunghi("B", "0", "0", "10", "10"),
          dreptunghi("C", "50", "50", "10", "10")});
    ed.selecteaza({"A", "B", "C"});
    un_pas_exact(*this, [&] { ed.aliniaza("st"); });
    // A takes its x from a variable, so the formula stays and the message names the field; B, with
    // a plain number, still goes to C's left edge at 50.
    EXPECT_EQ(camp("A", "x"), "x0");
    EXPECT_EQ(camp("B", "x"), "50");
    EXPECT_EQ(mesaje, QStringList{limbi::tr("Not moved (formulas): ") + "A.x"});
    // Already aligned: nothing moves, the step is still one.
    ed.selecteaza({"B", "C"});
    // Cleared so that the last check sees the flag set again, though no shape moves.
    ed.modificat = false;
    const QByteArray inainte = text_desen(ed);
    un_pas_exact(*this, [&] { ed.aliniaza("st"); });
    EXPECT_TRUE(text_desen(ed) == inainte);
    EXPECT_TRUE(ed.modificat);
}

TEST_F(Aliniere, CaMutarileUnaDupaAlta) {
    // One pass after the last block: the end state of a pass after each.
    auto b = dreptunghi("B", "0", "30", "8", "8");
    // B's left side is locked 2 past A's right side and C's x is a formula on B, so moving A
    // carries both along. This chain is where one pass at the end could differ from a pass after
    // each move.
    b->cote.seteaza("st", model::CotaBlocata{"A", "dr", "2"});
    pune({dreptunghi("A", "0", "0", "10", "10"), b, dreptunghi("C", "B.dr + 1", "60", "4", "4"),
          dreptunghi("Z", "40", "40", "10", "10")});
    ed.selecteaza({"A", "B", "C", "Z"});
    const QByteArray t0 = text_desen(ed);
    ed.aliniaza("cx");
    const QByteArray dupa = text_desen(ed);
    // A calculation made from nothing but the document has to agree with the boxes the editor
    // holds.
    const calcul::Calcul plin(*ed.doc);
    for (const QString n : {"A", "B", "C", "Z"})
        EXPECT_EQ(cutie(n), plin.cutii.value(n)) << n.toStdString();
    ed.anuleaza();
    ASSERT_TRUE(text_desen(ed) == t0);
    // Undo has brought back the selection too, so the same command can now be replayed by hand,
    // one block at a time.
    const QList<model::FormaPtr> forme = ed.forme_selectate();
    const auto blocuri = ed._blocuri(forme);
    const calcul::Cutie T = *blocuri.back().cutie;
    // The last block is the reference and stays out of the loop. Shifts come from the boxes taken
    // before the first move: A's centre 5 against Z's 45 gives 40.
    for (size_t i = 0; i + 1 < blocuri.size(); ++i) {
        const calcul::Cutie& B = *blocuri[i].cutie;
        ed.muta(ed.originale(blocuri[i].nume), (T[0] + T[2]) / 2 - (B[0] + B[2]) / 2, 0);
    }
    EXPECT_TRUE(text_desen(ed) == dupa);
}

TEST_F(Aliniere, AliniereRefuzata) {
    pune({dreptunghi("A"), dreptunghi("B", "20")});
    ed.selecteaza({"A"});
    refuza(
        *this, [&] { ed.aliniaza("st"); }, prea_putine_alinieri());
    // An empty selection is refused even with the origin as reference.
    ed.selecteaza({});
    refuza(
        *this, [&] { ed.aliniaza("cx", "origine"); }, prea_putine_alinieri());
    // The reference has no box yet: nothing to align to.
    ed.doc->adauga(dreptunghi("N", "5", "5", "1", "1"));
    ed.selecteaza({"A", "N"});
    refuza(
        *this, [&] { ed.aliniaza("st"); }, prea_putine_alinieri());
}

TEST_F(Aliniere, Distribuie) {
    struct Bucata {
        QString nume;
        double st, lat;
    };
    // `st_dupa` holds the expected left edges in the order of `bucati`, which is also the
    // selection order, not the order along the axis.
    struct Caz {
        QString mod;
        std::optional<double> spatiu;
        std::vector<Bucata> bucati;
        std::vector<double> st_dupa;
    };
    // For "cx" the centres are 1, 13 and 42; B's goes to 21.5, so its left edge is 18.5. For "sh"
    // without a spacing, widths of 28 in a span of 60 leave two gaps of 16 and B starts at 26.
    // With -2, C's centre 31.5 comes before B's 35: C starts at 10 - 2 = 8 and B at 9 - 2 = 7. In
    // the overlapping case the widths sum to 32 in a span of 15, so the gap is -8.5 and B starts
    // at 1.5.
    const Caz cazuri[] = {
        {"st", {}, {{"A", 0, 5}, {"B", 10, 5}, {"C", 40, 5}}, {0, 20, 40}},
        {"dr", {}, {{"A", 0, 5}, {"B", 10, 5}, {"C", 40, 5}}, {0, 20, 40}},
        {"cx", {}, {{"A", 0, 2}, {"B", 10, 6}, {"C", 40, 4}}, {0, 18.5, 40}},
        {"sh", {}, {{"A", 0, 10}, {"B", 12, 8}, {"C", 50, 10}}, {0, 26, 50}},
        // Selection order does not matter: blocks go by their centres.
        {"sh", {}, {{"C", 50, 10}, {"A", 0, 10}, {"B", 12, 8}}, {50, 0, 26}},
        {"sh", 5.0, {{"A", 0, 10}, {"B", 30, 10}}, {0, 15}},
        {"sh", -2.0, {{"A", 0, 10}, {"B", 30, 10}, {"C", 31, 1}}, {0, 7, 8}},
        // Longer than their span: the gap is negative and they overlap evenly.
        {"sh", {}, {{"A", 0, 10}, {"B", 2, 12}, {"C", 5, 10}}, {0, 1.5, 5}},
        // A spacing with an edge mode only lowers the count.
        {"st", 7.0, {{"A", 0, 10}, {"B", 30, 10}}, {0, 30}},
    };
    for (const Caz& c : cazuri) {
        SCOPED_TRACE(c.mod.toStdString() + " " + std::to_string(c.bucati.size()));
        ed._incarca(std::make_shared<model::Document>(), std::nullopt);
        QStringList sel;
        for (const Bucata& b : c.bucati) {
            ed.doc->adauga(dreptunghi(b.nume, formule::fmt(b.st), "0", formule::fmt(b.lat), "5"));
            sel << b.nume;
        }
        ed.recalculeaza();
        ed.selecteaza(sel);
        un_pas_exact(*this, [&] { ed.distribuie(c.mod, c.spatiu); });
        for (size_t i = 0; i < c.bucati.size(); ++i)
            EXPECT_DOUBLE_EQ(cutie(c.bucati[i].nume)[0], c.st_dupa[i]) << i;
    }
}

TEST_F(Aliniere, DistribuiePeVerticalaSiInGrupuri) {
    // Stacked upward without gaps from the block with the lowest centre,
    // the group as one block; equal centres keep the block order.
    pune({dreptunghi("A", "0", "10", "5", "4"), in_grup(dreptunghi("G1", "0", "-5", "5", "2"), "G"),
          in_grup(dreptunghi("G2", "9", "-3", "5", "2"), "G"),
          dreptunghi("B", "0", "30", "5", "6")});
    ed.selecteaza({"A", "G1", "G2", "B"});
    // The group spans -5..-1 with its centre at -3, the lowest, so it stays put. A, 4 high,
    // follows at -1 and B at -1 + 4 = 3.
    ed.distribuie("sv", 0.0);
    EXPECT_EQ(cutie("G1")[1], -5);
    EXPECT_EQ(cutie("G2")[1], -3) << "the group keeps its members' places";
    EXPECT_EQ(cutie("A")[1], -1);
    EXPECT_EQ(cutie("B")[1], 3);

    ed._incarca(std::make_shared<model::Document>(), std::nullopt);
    pune({dreptunghi("A", "0", "0", "10", "5"), dreptunghi("B", "0", "0", "10", "5"),
          dreptunghi("C", "0", "0", "10", "5")});
    // All three boxes coincide, so only the selection order can decide; each next one starts 10 +
    // 1 further right.
    ed.selecteaza({"B", "A", "C"});
    ed.distribuie("sh", 1.0);
    EXPECT_EQ(cutie("B")[0], 0);
    EXPECT_EQ(cutie("A")[0], 11);
    EXPECT_EQ(cutie("C")[0], 22);
}

TEST_F(Aliniere, DistribuireFaraMiscareSauRefuzata) {
    pune({dreptunghi("A", "0", "0", "5", "5"), dreptunghi("B", "10", "0", "5", "5"),
          dreptunghi("C", "20", "0", "5", "5")});
    ed.selecteaza({"A", "B", "C"});
    // Already even: no block moves, and the step is still one.
    const QByteArray inainte = text_desen(ed);
    un_pas_exact(*this, [&] { ed.distribuie("st"); });
    EXPECT_TRUE(text_desen(ed) == inainte);
    // An unknown mode is refused without a message.
    refuza(*this, [&] { ed.distribuie("zz"); }, {});
    refuza(
        *this, [&] { ed.distribuie("sh", std::numeric_limits<double>::quiet_NaN()); },
        limbi::tr("The values must be finite numbers."));
    // Two shapes would do with a spacing; none is given here.
    ed.selecteaza({"A", "B"});
    refuza(
        *this, [&] { ed.distribuie("cx"); }, prea_putine_distribuiri());
    ed.selecteaza({"A"});
    refuza(
        *this, [&] { ed.distribuie("sh", 3.0); }, prea_putine_distribuiri());
    // Three shapes of one group are three blocks; two groups of them are two.
    ed.doc->forma("A")->grup = "G";
    // A and B now form one block and C another: two blocks, although three shapes are selected.
    ed.doc->forma("B")->grup = "G";
    ed.selecteaza({"A", "B", "C"});
    refuza(
        *this, [&] { ed.distribuie("st"); }, prea_putine_distribuiri());

    // What cannot move is named.
    ed.doc->forma("A")->grup.reset();
    ed.doc->forma("B")->grup.reset();
    // B now sits at 4 and even spacing would want it at 10, but its x is a formula and stays.
    ed.doc->forma("B")->campuri.seteaza("x", "A.x + 4");
    ed.recalculeaza();
    ed.selecteaza({"A", "B", "C"});
    // The refusal just checked left its text in `mesaje`, which would spoil the comparison below.
    uita();
    ed.distribuie("st");
    EXPECT_EQ(mesaje, QStringList{limbi::tr("Not moved (formulas): ") + "B.x"});
}
