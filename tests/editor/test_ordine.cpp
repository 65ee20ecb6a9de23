// Stacking order and step repeat.

#include "operatii_ajutor.h"

#include <limits>

using namespace ajutor;

namespace {

class Ordine : public EditorTest {
public:
    // The list runs from back to front, so A lies at the bottom of the stack and D on top.
    void patru() { pune({dreptunghi("A"), dreptunghi("B"), dreptunghi("C"), dreptunghi("D")}); }
};

} // namespace

TEST_F(Ordine, MutariInStiva) {
    struct Caz {
        QStringList alese;
        const char* mod;
        QStringList dupa;
    };
    // "inainte" lifts each chosen shape over the unchosen one just above it: with A and C chosen,
    // A passes B and C passes D, giving B, A, D, C. Neighbours chosen together move as a block,
    // and a shape already at the end stays there. The order of selection has no say: C, A sent to
    // "fata" still ends as A, C, their order in the stack.
    const Caz cazuri[] = {
        {{"A", "B"}, "inainte", {"C", "A", "B", "D"}},
        {{"B", "C"}, "inapoi", {"B", "C", "A", "D"}},
        {{"C", "B"}, "inapoi", {"B", "C", "A", "D"}},
        {{"D"}, "inainte", {"A", "B", "C", "D"}},
        {{"A"}, "inapoi", {"A", "B", "C", "D"}},
        {{"A", "C"}, "inainte", {"B", "A", "D", "C"}},
        {{"B", "D"}, "inapoi", {"B", "A", "D", "C"}},
        {{"C", "A"}, "fata", {"B", "D", "A", "C"}},
        {{"C", "A"}, "spate", {"A", "C", "B", "D"}},
        {{"A", "B", "C", "D"}, "fata", {"A", "B", "C", "D"}},
    };
    for (const Caz& c : cazuri) {
        SCOPED_TRACE(c.mod + (" " + c.alese.join(",")).toStdString());
        // Each case starts from an empty document, so the order left by the previous case cannot
        // leak into this one.
        ed._incarca(std::make_shared<model::Document>(), std::nullopt);
        patru();
        ed.selecteaza(c.alese);
        un_pas_exact(
            *this, [&] { ed.ordine(c.mod); }, 1);
        EXPECT_EQ(ordinea(ed), c.dupa);
        EXPECT_EQ(ed.selectie, c.alese) << "the selection stays";
    }
}

TEST_F(Ordine, FaraSelectieSauModNecunoscutNimic) {
    patru();
    refuza(*this, [&] { ed.ordine("fata"); }, {});
    // With a valid selection in place, the unknown mode is the only reason left to refuse.
    ed.selecteaza({"B"});
    refuza(*this, [&] { ed.ordine("sus"); }, {});
    EXPECT_EQ(ordinea(ed), QStringList({"A", "B", "C", "D"}));
}

TEST_F(Ordine, StivaCitaDeOperatii) {
    // "Front minus back" reads the new order, not the order of selection:
    // A, brought to the front, loses its overlap with B.
    pune({dreptunghi("A", "0", "0", "10", "10"), dreptunghi("B", "5", "0", "10", "10")});
    ed.selecteaza({"A"});
    ed.ordine("fata");
    ed.selecteaza({"A", "B"});
    ed.operatie("fata");
    ASSERT_EQ(ed.doc->forme.size(), 1);
    // A spans x from 0 to 10 and B from 5 to 15. With A in front, A minus B leaves 0 to 5; had B
    // stayed in front, the result would be 10 to 15.
    EXPECT_EQ(ed.calc->cutii.value(ed.selectie.first()), (calcul::Cutie{0, 0, 5, 10}));
}

namespace {

class Repeta : public EditorTest {};

} // namespace

TEST_F(Repeta, CopiiLaPasiEgaliIntr_unSingurPas) {
    pune({dreptunghi("D1", "0", "0", "5", "5"),
          forma("C1", "cerc", {{"cx", "0"}, {"cy", "20"}, {"r", "2"}})});
    ed.selecteaza({"D1", "C1"});
    QStringList r;
    un_pas_exact(*this, [&] { r = ed.repeta(3, 10, 0); });
    EXPECT_EQ(r, QStringList({"D2", "C2", "D3", "C3", "D4", "C4"}));
    EXPECT_EQ(ed.selectie, r);
    for (int k = 1; k <= 3; ++k) {
        // The originals carry number 1, so repetition k is named k + 1: for k = 2, D3 covers x
        // from 20 to 25.
        EXPECT_EQ(ed.calc->cutii.value(QStringLiteral("D%1").arg(k + 1)),
                  (calcul::Cutie{10.0 * k, 0, 10.0 * k + 5, 5}));
        EXPECT_DOUBLE_EQ(ed.calc->valoare(QStringLiteral("C%1").arg(k + 1), "cx"), 10.0 * k);
    }
    // After everything else in the stacking order, repetition by repetition.
    EXPECT_EQ(ordinea(ed), QStringList({"D1", "C1", "D2", "C2", "D3", "C3", "D4", "C4"}));
    // A single undo takes away all six copies and brings back the selection of the originals.
    ed.anuleaza();
    EXPECT_EQ(ordinea(ed), QStringList({"D1", "C1"}));
    EXPECT_EQ(ed.selectie, QStringList({"D1", "C1"}));
}

TEST_F(Repeta, NimicDeFacutNuInregistreazaNimic) {
    pune({dreptunghi("D1")});
    const double NaN = std::numeric_limits<double>::quiet_NaN();
    const double INF = std::numeric_limits<double>::infinity();
    refuza(*this, [&] { EXPECT_TRUE(ed.repeta(3, 10, 0).isEmpty()); }, {});
    ed.selecteaza({"D1"});
    refuza(*this, [&] { EXPECT_TRUE(ed.repeta(0, 10, 0).isEmpty()); }, {});
    refuza(*this, [&] { EXPECT_TRUE(ed.repeta(-2, 10, 0).isEmpty()); }, {});
    // The count is valid here, so the step alone causes the refusal. One bad component is enough,
    // on either axis.
    for (auto [dx, dy] : {std::pair{NaN, 0.0}, {0.0, INF}, {-INF, 1.0}})
        refuza(
            *this, [&] { EXPECT_TRUE(ed.repeta(2, dx, dy).isEmpty()); },
            "The values must be finite numbers.");
}

TEST_F(Repeta, FormuleSiGrupuriRamanInRepetitie) {
    // B follows A by a formula and by a locked side; both are in one group.
    auto a = dreptunghi("A", "0", "0", "10", "10");
    auto b = dreptunghi("B", "A.dr + 5", "0", "10", "10");
    // The lock puts B's bottom 2 above A's top, at 10 + 2 = 12, whatever its own y says.
    b->cote.seteaza("jos", model::CotaBlocata{"A", "sus", "2"});
    a->grup = b->grup = "G1";
    pune({a, b, dreptunghi("Z", "100", "100")});
    ed.selecteaza({"A", "B"});
    const QStringList r = ed.repeta(2, 0, 30);
    ASSERT_EQ(r, QStringList({"D1", "D2", "D3", "D4"}));
    EXPECT_EQ(camp("D2", "x"), "D1.dr + 5");
    EXPECT_EQ(f("D2").cote.valoare("jos").ref, "D1");
    EXPECT_EQ(camp("D4", "x"), "D3.dr + 5");
    EXPECT_EQ(f("D4").cote.valoare("jos").ref, "D3");
    // Each locked copy sits on its own repetition's copy.
    EXPECT_DOUBLE_EQ(ed.calc->cutii.value("D2")[1], 42);
    EXPECT_DOUBLE_EQ(ed.calc->cutii.value("D4")[1], 72);
    const auto g = [&](const QString& n) { return f(n).grup.value_or(""); };
    EXPECT_EQ(g("D1"), g("D2"));
    EXPECT_EQ(g("D3"), g("D4"));
    // Each repetition gets a group of its own, apart from the originals' group and from the other
    // repetition's.
    EXPECT_NE(g("D1"), "G1");
    EXPECT_NE(g("D3"), g("D1"));
    EXPECT_EQ(g("A"), "G1");
}
