// The replacement step, boolean shaping, and the restore-on-error scope they run in.

#include "operatii/operatii.h"
#include "operatii_ajutor.h"

using namespace ajutor;

namespace {

// Drives the step that removes some shapes and puts others in their place, then the shaping
// commands that work on a selection, and last the scope that puts everything back when a command
// throws halfway. The replacement step is called directly, so names, stack position, layers, locks
// and selection are checked apart from the geometry. The shaping tests go through operatie, where
// the last shape selected is the target. Tables whose rows change the drawing load an empty
// document before each row.
class Inlocuire : public EditorTest {
public:
    void abcd() { pune({dreptunghi("A"), dreptunghi("B"), dreptunghi("C"), dreptunghi("D")}); }
    // The circles are made new on each call, so the rows of a table do not share the pointers they
    // hand to the document.
    static QList<model::FormaPtr> doua_cercuri() {
        return {forma("", "cerc", {{"r", "1"}}), forma("", "cerc", {{"r", "2"}})};
    }
};

} // namespace

TEST_F(Inlocuire, LoculNumeleSiSelectia) {
    struct Caz {
        QSet<QString> sterse;
        std::optional<QString> langa;
        QStringList dupa;
    };
    // The new shapes go right after langa when it stays and into its slot when it goes: in the
    // first row B and C leave and the circles land between A and D. Without langa, or with a name
    // that is not in the drawing, they go to the end.
    const Caz cazuri[] = {
        {{"B", "C"}, QString("C"), {"A", "C1", "C2", "D"}},
        {{"C"}, QString("B"), {"A", "B", "C1", "C2", "D"}},
        {{"B"}, QString("B"), {"A", "C1", "C2", "C", "D"}},
        {{}, std::nullopt, {"A", "B", "C", "D", "C1", "C2"}},
        {{"A"}, QString("Nimeni"), {"B", "C", "D", "C1", "C2"}},
        {{"D"}, QString("D"), {"A", "B", "C", "C1", "C2"}},
    };
    for (const Caz& c : cazuri) {
        SCOPED_TRACE(c.dupa.join(",").toStdString());
        // Without an empty document the circles of the row before would still hold C1 and C2, and
        // the new ones would get other numbers.
        ed._incarca(std::make_shared<model::Document>(), std::nullopt);
        abcd();
        ed._inlocuieste(c.sterse, doua_cercuri(), c.langa);
        EXPECT_EQ(ordinea(ed), c.dupa);
        EXPECT_EQ(ed.selectie, QStringList({"C1", "C2"}));
        // A replacement both removes and adds, but it must signal a single change.
        EXPECT_EQ(jurnal.count("schimbat"), 1);
        EXPECT_EQ(pasi(), 0) << "the caller records the step";
    }
    // Nothing new: the shapes go and the selection empties.
    ed.selecteaza({"A"});
    // The last row of the table left A, B, C, C1 and C2, so taking out A and C1 leaves B, C and
    // C2.
    ed._inlocuieste({"A", "C1"}, {});
    EXPECT_EQ(ordinea(ed), QStringList({"B", "C", "C2"}));
    EXPECT_TRUE(ed.selectie.isEmpty());
}

TEST_F(Inlocuire, NumeLibereSiLayereNoi) {
    // With P1 and P3 in use, the two new polylines must first fill the gap with P2 and then go on
    // to P4.
    pune({polilinie("P1", {{"0", "0"}, {"1", "1"}}), polilinie("P3", {{"0", "0"}, {"1", "1"}})});
    auto p = polilinie("vechi", {{"0", "0"}, {"2", "2"}});
    // The name a new shape brings along is not kept, whether it is free, like vechi, or taken,
    // like P1.
    auto q = polilinie("P1", {{"0", "0"}, {"3", "3"}});
    q->layer = "NOU";
    ed._inlocuieste({}, {p, q});
    EXPECT_EQ(ed.selectie, QStringList({"P2", "P4"}));
    // The layer NOU did not exist before; the replacement has to create it for the shape that
    // refers to it.
    ASSERT_NE(ed.doc->layer("NOU"), nullptr);

    // A variable takes the name as well as a shape does.
    ed._incarca(std::make_shared<model::Document>(), std::nullopt);
    ed.doc->variabile.append(model::Variabila{"P1", "5"});
    ed._inlocuieste({}, {polilinie("", {{"0", "0"}, {"1", "1"}})});
    EXPECT_EQ(ed.selectie, QStringList({"P2"}));
}

TEST_F(Inlocuire, CoteleSprePlecatiSeElibereaza) {
    // S stays: its left side is locked to B, which goes, its bottom to A, which stays.
    auto s = dreptunghi("S", "0", "0", "10", "5");
    // B spans 20 to 30, so this lock puts the left side of S at 30 + 3 = 33, whatever its own x
    // says.
    s->cote.seteaza("st", model::CotaBlocata{"B", "dr", "3"});
    s->cote.seteaza("jos", model::CotaBlocata{"A", "sus", "1"});
    pune({dreptunghi("A", "0", "0", "10", "10"), dreptunghi("B", "20", "0", "10", "10"), s});
    const calcul::Cutie inainte = ed.calc->cutii.value("S");
    ASSERT_DOUBLE_EQ(inainte[0], 33);
    // A new shape locked to B: the pass has never seen it, so its fields
    // must not take the pass's zeros.
    auto nou = dreptunghi("", "7", "8", "4", "4");
    // Following this lock would give x = 30 + 1 = 31, but the shape must keep the 7 it came with.
    nou->cote.seteaza("st", model::CotaBlocata{"B", "dr", "1"});
    ed._inlocuieste({"B"}, {nou}, QString("B"));
    // The lock goes together with B, yet S must not jump back to its old x of 0. The unchanged box
    // below shows that the calculated position has replaced the typed one.
    EXPECT_FALSE(f("S").cote.contine("st"));
    EXPECT_EQ(f("S").cote.valoare("jos"), (model::CotaBlocata{"A", "sus", "1"}));
    EXPECT_EQ(ed.calc->cutii.value("S"), inainte);
    EXPECT_TRUE(f("D1").cote.empty());
    EXPECT_EQ(camp("D1", "x"), "7");
    EXPECT_EQ(camp("D1", "y"), "8");
}

// ---------------------------------------------------------------------------
// Boolean shaping

namespace {

class Operatie : public Inlocuire {
public:
    static model::FormaPtr cerc(const QString& n, const QString& cx, const QString& cy,
                                const QString& r) {
        return forma(n, "cerc", {{"cx", cx}, {"cy", cy}, {"r", r}});
    }
    static model::FormaPtr linie(const QString& n, const QString& x1, const QString& y1,
                                 const QString& x2, const QString& y2) {
        return forma(n, "linie", {{"x1", x1}, {"y1", y1}, {"x2", x2}, {"y2", y2}});
    }
    // A box holds left, bottom, right and top, not a width and a height: the piece of B from 10 to
    // 15 reads 10, 0, 15, 10.
    calcul::Cutie cutie(const QString& n) const { return ed.calc->cutii.value(n); }
};

// These texts are compared whole with what the editor reports, so a change of wording there has to
// be made here too.
const QString DOUA_INCHISE =
    "At least two closed shapes are needed (rectangle, circle, closed polyline).";
const QString LINII = "Lines are cut by closed shapes (rectangle, circle, closed polyline): "
                      "select the lines and the shape.";
const QString NIMIC = "Nothing left (the shapes do not overlap).";

} // namespace

TEST_F(Operatie, SudareaIaLoculSiStilulTintei) {
    auto b = dreptunghi("B", "5", "5", "10", "10");
    b->layer = "SUS";
    b->umplere = "#ff0000";
    pune({dreptunghi("A", "0", "0", "10", "10"), dreptunghi("Z", "50", "50"), b,
          dreptunghi("Y", "80", "80")});
    // B is selected last and so is the target: the result takes its slot between Z and Y, its
    // layer and its fill, while A just adds its area.
    ed.selecteaza({"A", "B"});
    un_pas_exact(
        *this, [&] { ed.operatie("weld"); }, 1);
    ASSERT_EQ(ed.selectie.size(), 1);
    const QString n = ed.selectie.first();
    EXPECT_EQ(ordinea(ed), QStringList({"Z", n, "Y"}));
    EXPECT_EQ(f(n).tip, "polilinie");
    EXPECT_EQ(f(n).layer, "SUS");
    EXPECT_EQ(f(n).umplere, "#ff0000");
    // The union of 0 to 10 and 5 to 15 on both axes.
    EXPECT_EQ(cutie(n), (calcul::Cutie{0, 0, 15, 15}));
    EXPECT_TRUE(mesaje.isEmpty());
}

TEST_F(Operatie, AlegerileDePastrare) {
    struct Caz {
        const char* op;
        QStringList selectie;
        // The two flags ask for the sources and for the target to be kept beside the result.
        bool sursa, tinta;
        QStringList dupa; // "*" stands for the result
        calcul::Cutie cutie;
    };
    // C spans 15 to 25 by -5 to 5 and R spans 0 to 20 by 0 to 10, which gives the union 0, -5, 25,
    // 10 and the overlap 15, 0, 20, 5. Trim leaves its source and intersect leaves both inputs
    // even with the flags off. In the fifth row the circle is the target, so the result takes the
    // first slot.
    const Caz cazuri[] = {
        // The circle cuts the rectangle selected last, and stays.
        {"trim", {"C", "R"}, false, false, {"C", "*"}, {0, 0, 20, 10}},
        {"trim", {"C", "R"}, false, true, {"C", "R", "*"}, {0, 0, 20, 10}},
        {"weld", {"C", "R"}, true, false, {"C", "*"}, {0, -5, 25, 10}},
        {"weld", {"C", "R"}, true, true, {"C", "R", "*"}, {0, -5, 25, 10}},
        {"weld", {"R", "C"}, true, false, {"*", "R"}, {0, -5, 25, 10}},
        {"intersect", {"C", "R"}, false, false, {"C", "R", "*"}, {15, 0, 20, 5}},
        {"margine", {"R"}, false, false, {"C", "R", "*"}, {0, 0, 20, 10}},
    };
    for (const Caz& c : cazuri) {
        SCOPED_TRACE(std::string(c.op) + " " + c.selectie.join(",").toStdString());
        ed._incarca(std::make_shared<model::Document>(), std::nullopt);
        auto r = dreptunghi("R", "0", "0", "20", "10");
        r->umplere = "#00ff00";
        pune({cerc("C", "20", "0", "5"), r});
        ed.selecteaza(c.selectie);
        un_pas_exact(
            *this, [&] { ed.operatie(c.op, c.sursa, c.tinta); }, 1);
        ASSERT_EQ(ed.selectie.size(), 1);
        const QString n = ed.selectie.first();
        QStringList dupa = c.dupa;
        // The name of the result is chosen by the editor, so the star is filled in afterwards, in
        // a copy because c is const.
        dupa.replaceInStrings("*", n);
        EXPECT_EQ(ordinea(ed), dupa);
        const calcul::Cutie k = cutie(n);
        for (int i = 0; i < 4; ++i)
            EXPECT_NEAR(k[i], c.cutie[i], 0.01) << i;
        // R alone has a fill, so the result is filled when R is the target. The std::string makes
        // this a comparison of text; two const char pointers would compare addresses.
        const bool plina = c.op != std::string("margine") && c.selectie.last() == "R";
        EXPECT_EQ(f(n).umplere, plina ? std::optional<QString>("#00ff00") : std::nullopt)
            << "the boundary has no fill; the rest takes the target's";
    }
}

TEST_F(Operatie, NimicRamasPastreazaStergerile) {
    struct Caz {
        const char* op;
        QStringList dupa;
    };
    // B lies far from A; the cover C hides A entirely.
    const Caz cazuri[] = {
        {"intersect", {"A", "B", "C"}},
        {"trim", {"B", "C"}},
    };
    for (const Caz& c : cazuri) {
        SCOPED_TRACE(c.op);
        ed._incarca(std::make_shared<model::Document>(), std::nullopt);
        pune({dreptunghi("A", "0", "0", "10", "10"), dreptunghi("B", "50", "50"),
              dreptunghi("C", "-5", "-5", "20", "20")});
        // For trim the shape to be cut must come last, so the cover C is selected before A.
        ed.selecteaza(c.op == std::string("trim") ? QStringList{"C", "A"} : QStringList{"A", "B"});
        un_pas_exact(*this, [&] { ed.operatie(c.op); });
        // An empty result does not bring the target back: trim has removed A, while intersect
        // keeps both of its inputs.
        EXPECT_EQ(ordinea(ed), c.dupa);
        EXPECT_TRUE(ed.selectie.isEmpty());
        EXPECT_EQ(mesaje, QStringList{NIMIC});
    }
}

TEST_F(Operatie, SimplificareaUrmeazaStiva) {
    // A under B under C, each overlapping the next; D overlaps nothing.
    pune({dreptunghi("A", "0", "0", "10", "10"), dreptunghi("B", "5", "0", "10", "10"),
          dreptunghi("C", "10", "0", "10", "10"), dreptunghi("D", "100", "0")});
    // C is the topmost of the three and stays whole. B loses the part under C and ends at 10
    // instead of 15, and A loses the part under B and ends at 5.
    ed.selecteaza({"A", "B", "C", "D"});
    // D is last selected but overlaps nothing: the target it stays, results follow it.
    un_pas_exact(
        *this, [&] { ed.operatie("simplify"); }, 1);
    ASSERT_EQ(ed.selectie.size(), 2);
    // The results are selected in stack order, so the first comes from A and the second from B.
    const QString a = ed.selectie[0], b = ed.selectie[1];
    EXPECT_EQ(ordinea(ed), QStringList({"C", "D", a, b}));
    EXPECT_EQ(cutie(a), (calcul::Cutie{0, 0, 5, 10}));
    EXPECT_EQ(cutie(b), (calcul::Cutie{5, 0, 10, 10}));

    // Selected bottom to top, C last: the list ends C, A', B'.
    ed._incarca(std::make_shared<model::Document>(), std::nullopt);
    pune({dreptunghi("A", "0", "0", "10", "10"), dreptunghi("B", "5", "0", "10", "10"),
          dreptunghi("C", "10", "0", "10", "10")});
    ed.selecteaza({"A", "B", "C"});
    ed.operatie("simplify");
    // C is the target here. Nothing covers it, so it keeps its name and the results come right
    // after it.
    EXPECT_EQ(ordinea(ed), QStringList({"C", ed.selectie[0], ed.selectie[1]}));
}

TEST_F(Operatie, TintaEsteUltimaSelectataChiarText) {
    auto t = forma("T1", "text", {{"x", "50"}, {"y", "50"}, {"h", "5"}});
    t->text = "x";
    pune({dreptunghi("A", "0", "0", "10", "10"), dreptunghi("B", "5", "0", "10", "10"), t});
    ed.selecteaza({"A", "B", "T1"});
    un_pas_exact(*this, [&] { ed.operatie("trim", false, true); });
    // The text is the target to keep; B, the last closed shape, is still cut.
    const QString n = ed.selectie.first();
    // Keeping the target spares the text and not B: the cut shape is replaced although tinta is
    // true, and its result lands behind the text.
    EXPECT_EQ(ordinea(ed), QStringList({"A", "T1", n}));
    // B runs from 5 to 15 and A covers it up to 10.
    EXPECT_EQ(cutie(n), (calcul::Cutie{10, 0, 15, 10}));
}

TEST_F(Operatie, RefuzurileNuSchimbaNimic) {
    auto t = forma("T1", "text", {{"x", "50"}, {"y", "50"}, {"h", "5"}});
    t->text = "x";
    pune({dreptunghi("A", "0", "0", "10", "10"), dreptunghi("B", "5", "0", "10", "10"), t,
          linie("L1", "-5", "5", "30", "5"), linie("L2", "-5", "7", "30", "7")});
    struct Caz {
        QStringList selectie;
        const char* op;
        QString mesaj;
    };
    // A text does not count as closed, so A with T1 is still one shape short. Lines without a
    // closed shape get their own message. In the last row the selection is good enough for an
    // operation, so the refusal is about the unknown name, which is itself the message.
    const Caz cazuri[] = {
        {{}, "weld", DOUA_INCHISE},
        {{}, "margine", DOUA_INCHISE},
        {{"A", "T1"}, "weld", DOUA_INCHISE},
        {{"A", "T1"}, "simplify", DOUA_INCHISE},
        {{"T1"}, "margine", DOUA_INCHISE},
        {{"L1"}, "intersect", LINII},
        {{"L1", "L2"}, "intersect", LINII},
        {{"L1"}, "trim", LINII},
        {{"A", "B"}, "zz", "zz"},
    };
    for (const Caz& c : cazuri) {
        SCOPED_TRACE(std::string(c.op) + " " + c.selectie.join(",").toStdString());
        // The rows share one drawing without a reload, which works because a refusal leaves it as
        // it was.
        ed.selecteaza(c.selectie);
        refuza(
            *this, [&] { ed.operatie(c.op); }, c.mesaj);
    }
}

TEST_F(Operatie, LiniileTaiateSeGrupeaza) {
    // A group G1 exists already: the new one takes G2.
    auto z = dreptunghi("Z", "100", "100");
    z->grup = "G1";
    // The upright lines cross L3 at x = 0 and x = 10, so its pieces run from -10 to 0, from 0 to
    // 10 and from 10 to 20.
    pune({z, linie("L1", "0", "-10", "0", "10"), linie("L2", "10", "-10", "10", "10"),
          linie("L3", "-10", "0", "20", "0")});
    ed.selecteaza({"L1", "L2", "L3"});
    un_pas_exact(*this, [&] { ed.operatie("trim"); });
    // L3, selected last, falls into its three pieces between the crossings.
    ASSERT_EQ(ed.selectie.size(), 3);
    EXPECT_EQ(ed.doc->forma("L3"), nullptr);
    for (const QString& n : ed.selectie)
        EXPECT_EQ(f(n).grup, "G2") << n.toStdString();
    // The cutting lines stay whole and outside the group, which is for the pieces.
    EXPECT_EQ(f("L1").grup, std::nullopt);
    EXPECT_EQ(ordinea(ed).mid(0, 3), QStringList({"Z", "L1", "L2"}));
}

TEST_F(Operatie, SudareCuOLinie) {
    // At y = 5 the rectangle and the circle together cover 0 to 13, so the line keeps -10 to 0 and
    // 13 to 30.
    pune({dreptunghi("R", "0", "0", "10", "10"), cerc("C", "10", "5", "3"),
          linie("L1", "-10", "5", "30", "5")});
    ed.selecteaza({"R", "C", "L1"});
    un_pas_exact(*this, [&] { ed.operatie("weld"); });
    EXPECT_EQ(ed.doc->forma("R"), nullptr);
    EXPECT_EQ(ed.doc->forma("C"), nullptr);
    EXPECT_EQ(ed.doc->forma("L1"), nullptr);
    // The welded outline first, then the two pieces of the line outside it.
    ASSERT_EQ(ed.selectie.size(), 3);
    EXPECT_TRUE(f(ed.selectie[0]).inchisa);
    for (const QString& n : ed.selectie)
        EXPECT_EQ(f(n).grup, "G1");
    // The drawing holds nothing besides the three results, in the same order as the selection.
    EXPECT_EQ(ordinea(ed), ed.selectie);

    // A single closed shape stays as it was, and joins the group of the pieces.
    ed._incarca(std::make_shared<model::Document>(), std::nullopt);
    pune({dreptunghi("R", "0", "0", "10", "10"), linie("L1", "-10", "5", "30", "5")});
    ed.selecteaza({"L1", "R"});
    ed.operatie("weld");
    ASSERT_EQ(ed.selectie.size(), 3);
    // With one closed shape there is no new outline to make, so R keeps its name and the pieces of
    // the line come before it in the selection.
    EXPECT_EQ(ed.selectie.last(), "R");
    for (const QString& n : ed.selectie)
        EXPECT_EQ(f(n).grup, "G1");
}

// ---------------------------------------------------------------------------
// Restore on error

TEST_F(Inlocuire, RefuzulMotoruluiLaMijlocPuneTotInapoi) {
    abcd();
    ed.selecteaza({"A"});
    // The drawing as text, taken before the failure, so that one comparison covers the shapes,
    // their fields and their order.
    const QByteArray inainte = text_desen(ed);
    // An EroareArgument thrown inside becomes a false result, and its text is shown as the
    // message.
    const bool facut = ed._cu_restaurare([&] {
        // The step is recorded before the failure, so the restore has to take it back too, along
        // with the shapes, the selection and the modified mark.
        ed.memoreaza();
        ed._inlocuieste({"B"}, doua_cercuri(), QString("A"));
        throw operatii::EroareArgument("half-way");
    });
    EXPECT_FALSE(facut);
    EXPECT_TRUE(text_desen(ed) == inainte);
    EXPECT_EQ(pasi(), 0);
    EXPECT_FALSE(ed.modificat);
    EXPECT_EQ(ed.selectie, QStringList{"A"});
    EXPECT_EQ(mesaje, QStringList{"half-way"});
    // The calculation must match the restored drawing as well: four boxes, with B back and both
    // circles gone.
    EXPECT_EQ(ed.calc->cutii.size(), 4);
    // Anything else passes on, after the same restore.
    EXPECT_THROW(ed._cu_restaurare([&] {
        ed.memoreaza();
        ed.doc->sterge({"C"});
        // This error is not turned into a message. It reaches the caller, who must still find the
        // drawing and the undo list as they were.
        throw operatii::FormaLipsa("C");
    }),
                 operatii::FormaLipsa);
    EXPECT_TRUE(text_desen(ed) == inainte);
    EXPECT_EQ(pasi(), 0);
}
