// Duplicate, linked duplicate, replaying a transform and the copy-rule commands.

#include "ajutor.h"
#include "contur_ajutor.h"
#include "editor/reguli.h"

#include <cmath>

using namespace ajutor;
using model::Json;
using transformari::Matrice;

namespace {

// Exercises the duplicate commands of the editor and checks the document, selection, messages and
// history they leave. Tests build a small drawing with pune, run a command inside pas with 1 where
// it is to change the drawing and 0 where it is to change nothing, then read rules, fields or
// boxes. The remembered transform ed._repeta links the commands: duplicating or porneste_repetare
// sets it, later moves and turns add to it, and duplica_legat turns it into a repeat rule. The
// order of calls in a test is therefore part of what it checks.
class Duplica : public EditorTest {
public:
    // The named shape must have a rule, as it is dereferenced unchecked. A missing key gives
    // "<lipsa>" instead of throwing, and values come back as text, so a stored true reads "True".
    QString regula(const QString& nume, const char* cheie) {
        const auto& r = *f(nume).regula;
        return r.contains(cheie) ? model::ca_text(r.at(cheie)) : QString("<lipsa>");
    }
    // Indices 0 to 3 are min x, min y, max x, max y. A name without a box gives a default one, not
    // a failure.
    calcul::Cutie cutie(const QString& nume) { return ed.calc->cutii.value(nume); }
    // Lists only the shapes generated by a rule, in document order. A plain duplicate such as D1
    // has no copie_de and stays out.
    QStringList copii() const {
        QStringList r;
        for (const auto& f : ed.doc->forme)
            if (f->copie_de) r << f->nume;
        return r;
    }
};

} // namespace

TEST_F(Duplica, FaraPasAmintitMergeCu20) {
    pune({dreptunghi("A", "0", "0", "10", "10")});
    ed.selecteaza({"A"});
    // With nothing remembered the copy lands at the default step of 20, -20 and becomes the
    // selection.
    pas([&] { ed.duplica(); }, 1);
    ASSERT_EQ(ed.selectie, QStringList{"D1"});
    EXPECT_EQ(camp("D1", "x"), "20");
    EXPECT_EQ(camp("D1", "y"), "-20");
    EXPECT_EQ(ed._repeta->sursa, QStringList{"A"});
    // The second call repeats the step from D1, not from A: 20 + 20 = 40, and the remembered
    // source moves along the chain to D1.
    pas([&] { ed.duplica(); }, 1);
    ASSERT_EQ(ed.selectie, QStringList{"D2"});
    EXPECT_EQ(camp("D2", "x"), "40");
    EXPECT_EQ(camp("D2", "y"), "-40");
    EXPECT_EQ(ed._repeta->sursa, QStringList{"D1"});
    EXPECT_TRUE(mesaje.isEmpty());
    ed.selecteaza({});
    // An empty selection makes no copy and no step, and must not disturb what is remembered about
    // D2.
    pas([&] { ed.duplica(); }, 0);
    EXPECT_EQ(ed._repeta->copie, QSet<QString>{"D2"});
}

TEST_F(Duplica, RepetaCeS_aFacutCopiei) {
    pune({dreptunghi("A", "0", "0", "10", "10"),
          forma("L", "linie", {{"x1", "25"}, {"x2", "35"}, {"y2", "10"}})});
    ed.selecteaza({"A", "L"});
    const QStringList surse = ed.selectie;
    // Copies are made exactly over their sources and only then is the recording started, so the
    // move and the turn below are all that M contains.
    ed.copie_pe_loc();
    ed.porneste_repetare(ed.selectie, surse);
    ed.muta_cu(15, 5);
    ed.roteste(30);
    const Matrice M = ed._repeta->M;
    // The two shapes together span 0..35 by 0..10, so their centre is (17.5, 5). The move carries
    // it to (32.5, 10), and the turn about the selection's own centre leaves it there.
    const auto [cx, cy] = std::pair<double, double>{15 + 17.5, 5 + 5};
    EXPECT_NEAR(transformari::aplica(M, 17.5, 5).first, cx, 1e-9);
    pas([&] { ed.duplica(); }, 1);
    // The new copies are the sources under the step taken twice.
    const Matrice M2 = transformari::compune(M, M);
    // Copies are selected in the order of their sources, so the same index pairs them. Outlines
    // are compared because they show the place and the turn together.
    for (qsizetype i = 0; i < 2; ++i)
        EXPECT_LT(abatere(contururi(ed, ed.selectie[i]), contururi(ed, surse[i], M2)), 1e-3)
            << ed.selectie[i].toStdString();
}

TEST_F(Duplica, LegatDupaDuplicaInlocuiesteCopia) {
    pune({dreptunghi("A", "0", "0", "10", "10")});
    ed.selecteaza({"A"});
    ed.duplica();
    // Taken while the plain copy D1 is still in the drawing, so the undo below has to bring D1
    // back as well as drop the rule.
    const QByteArray cu_copia = model::text_fisier(*ed.doc);
    // The rule goes on the source A and the plain copy is deleted. n is 2 because one generated
    // copy takes the place of D1 and one is new.
    pas([&] { ed.duplica_legat(); }, 1);
    EXPECT_EQ(ed.doc->forma("D1"), nullptr);
    for (const auto& [k, v] : std::vector<std::pair<const char*, const char*>>{
             {"fel", "repeta"}, {"id", "R1"}, {"n", "2"}, {"dx", "20"}, {"dy", "-20"}, {"u", "0"}})
        EXPECT_EQ(regula("A", k), v) << k;
    EXPECT_EQ(f("A").regula->at("oglinda"), false);
    EXPECT_EQ(copii(), (QStringList{"A_1", "A_2"}));
    // Copy k stands at k times the step: A_1 starts at x = 20, A_2 at y = 2 * -20 = -40.
    EXPECT_EQ(cutie("A_1")[0], 20);
    EXPECT_EQ(cutie("A_2")[1], -40);
    EXPECT_EQ(mesaje, QStringList{"Live rule: move 20, -20, 2 copies. Ctrl+Shift+D = one more; "
                                  "the rule (copies, move, rotation) is changed in Properties."});
    // The step now lives in the rule, so the remembered one is dropped and the source is selected
    // instead of a copy.
    EXPECT_FALSE(ed._repeta.has_value());
    EXPECT_EQ(ed.selectie, QStringList{"A"});
    // Deleting D1 and adding the rule are one step, so a single undo reverts both.
    ed.anuleaza();
    EXPECT_EQ(model::text_fisier(*ed.doc), cu_copia);
    EXPECT_TRUE(copii().isEmpty());
}

TEST_F(Duplica, LegatFaraCopiaAmintita) {
    pune({dreptunghi("A", "0", "0", "10", "10"), dreptunghi("B", "50", "0", "10", "10"),
          dreptunghi("X", "100", "0", "10", "10")});
    ed.selecteaza({"A"});
    // With nothing remembered there is no copy to replace, so the rule starts at n = 1 with the
    // default step.
    pas([&] { ed.duplica_legat(); }, 1);
    EXPECT_EQ(regula("A", "n"), "1");
    EXPECT_EQ(regula("A", "dx"), "20");
    EXPECT_EQ(copii(), QStringList{"A_1"});
    // A transform remembered for other shapes: its step, one copy, nothing deleted.
    ed.selecteaza({"B"});
    ed.porneste_repetare({"A"}, {{"A"}});
    // Adds a shift of (0, 30) to the transform remembered for A. B is the selected shape, so it
    // takes over only the step.
    ed.noteaza({"A"}, transformari::translatie(0, 30));
    pas([&] { ed.duplica_legat(); }, 1);
    EXPECT_EQ(regula("B", "n"), "1");
    EXPECT_EQ(regula("B", "dx"), "0");
    EXPECT_EQ(regula("B", "dy"), "30");
    // A already holds R1, so the new rule needs an id of its own; sharing one would tie the two
    // shapes together.
    EXPECT_EQ(regula("B", "id"), "R2");
    EXPECT_NE(ed.doc->forma("A"), nullptr);
    EXPECT_FALSE(ed._repeta.has_value());
    // A source that no longer exists: the copy is not replaced.
    ed.selecteaza({"X"});
    ed.duplica();
    const QString copia = ed.selectie.first();
    // Names a source that is not in the drawing. The rule must then go on the selected copy
    // itself, with n = 1, and the copy must survive.
    ed._repeta->sursa = {"Nimeni"};
    pas([&] { ed.duplica_legat(); }, 1);
    EXPECT_NE(ed.doc->forma(copia), nullptr);
    EXPECT_EQ(regula(copia, "n"), "1");
}

TEST_F(Duplica, LegatPeRegulaAdaugaOCopie) {
    struct Caz {
        const char* n;
        const char* dupa;
    };
    // A plain number is counted up in value, so 2.5 becomes 3.5, while any other formula keeps its
    // text and gets " + 1" appended, so it still follows k.
    const Caz cazuri[] = {{"3", "4"}, {"2.5", "3.5"}, {"k", "k + 1"}};
    for (const Caz& c : cazuri) {
        // Each case needs an empty document, or the A and B of the previous one would still be
        // there.
        ed._incarca(std::make_shared<model::Document>(), std::nullopt);
        ed.doc->variabile.append(model::Variabila{"k", "2"});
        auto a = dreptunghi("A");
        auto b = dreptunghi("B", "30");
        // The braces copy the pointers, not the shapes, so the rule set through s reaches a and b.
        // Both get the id R1, which makes them one rule.
        for (auto& s : {a, b})
            s->regula = reguli::regula_noua("repeta", "R1", Json{{"n", c.n}});
        pune({a, b});
        ed.selecteaza({"B"});
        // Remembers something unrelated to the selection. Raising n has no use for it, so it must
        // still be there afterwards.
        ed.porneste_repetare({"Z"});
        pas([&] { ed.duplica_legat(); }, 1);
        // Only B is selected, yet A changes too, because the new count is written to the shapes
        // with the same rule id.
        EXPECT_EQ(regula("A", "n"), c.dupa);
        EXPECT_EQ(regula("B", "n"), c.dupa);
        EXPECT_EQ(mesaje, QStringList{QString("One more copy (%1). The rule is changed in "
                                              "Properties.")
                                          .arg(c.dupa)});
        EXPECT_TRUE(ed._repeta.has_value()) << "adding a copy leaves it";
    }
    // A rule without n counts as one copy; a path rule gets a repeat rule instead.
    f("A").regula->erase("n");
    (*f("B").regula)["fel"] = "cale";
    (*f("B").regula)["id"] = "R9";
    // The rules were edited directly in the document, so the pass has to be redone before the
    // commands rely on it.
    ed.recalculeaza();
    ed.selecteaza({"A"});
    ed.duplica_legat();
    EXPECT_EQ(regula("A", "n"), "2");
    ed.selecteaza({"B"});
    ed.duplica_legat();
    EXPECT_EQ(regula("B", "fel"), "repeta");
    // The path rule's R9 is not carried over: the repeat rule takes the lowest free id, and R1
    // belongs to A.
    EXPECT_EQ(regula("B", "id"), "R2");
}

TEST_F(Duplica, PasulDevineRegulaExacta) {
    // A copy mirrored, turned and moved: the rule's first copy lands on it.
    pune({dreptunghi("A", "0", "0", "30", "10"),
          polilinie("P", {{"0", "0", "0"}, {"20", "0", "0.5"}, {"20", "15", "0"}}, true,
                    {{"x", "40"}, {"y", "0"}})});
    ed.selecteaza({"A", "P"});
    const QStringList surse = ed.selectie;
    ed.copie_pe_loc();
    ed.porneste_repetare(ed.selectie, surse);
    // Mirror, turn and move do not commute, so the rule must reproduce the combined result and not
    // just the three amounts.
    ed.oglindeste(true);
    ed.roteste(30);
    ed.muta_cu(15, 5);
    const QStringList copia = ed.selectie;
    // The outlines are kept now because duplica_legat deletes these copies and puts generated ones
    // in their place.
    std::vector<Contururi> asteptate;
    for (const QString& n : copia)
        asteptate.push_back(contururi(ed, n));
    ed.duplica_legat();
    EXPECT_EQ(regula("A", "oglinda"), "True");
    // Both sources were moved as one group, so their rules must carry the same angle.
    EXPECT_EQ(regula("A", "u"), regula("P", "u"));
    for (qsizetype i = 0; i < 2; ++i)
        EXPECT_LT(abatere(contururi(ed, surse[i] + "_1"), asteptate[static_cast<size_t>(i)]), 1e-3)
            << surse[i].toStdString();

    // Only flipped about its own middle: a mirror and nothing else.
    ed._incarca(std::make_shared<model::Document>(), std::nullopt);
    pune({dreptunghi("A", "0", "0", "30", "10")});
    ed.selecteaza({"A"});
    ed.copie_pe_loc();
    ed.porneste_repetare(ed.selectie, {{"A"}});
    ed.oglindeste(true);
    ed.duplica_legat();
    EXPECT_EQ(regula("A", "oglinda"), "True");
    // A mirror about a middle away from the origin has a translation part in its matrix. It must
    // not leak into dx or dy, since the shape's centre did not move.
    for (const char* k : {"u", "dx", "dy"})
        EXPECT_EQ(regula("A", k), "0") << k;
}

TEST_F(Duplica, IdulRegulii) {
    EXPECT_EQ(ed._id_regula(), "R1");
    auto a = dreptunghi("A");
    a->regula = reguli::regula_noua("repeta", "R1");
    auto c = dreptunghi("C");
    c->regula = reguli::regula_noua("repeta", "R3");
    pune({a, c});
    // The lowest free number is used, not the highest plus one: with R1 and R3 taken the gap at R2
    // is filled.
    EXPECT_EQ(ed._id_regula(), "R2");
}

TEST_F(Duplica, AplicaTransformarea) {
    struct Caz {
        Matrice m;
        calcul::Cutie a; // A's box after
    };
    // A (0, 0, 10, 10) and B (10, 0, 20, 10): the centre is (10, 5).
    const Caz cazuri[] = {
        {transformari::IDENTITATE, {0, 0, 10, 10}},
        {{1 + 5e-10, 0, 0, 1, 5e-10, 0}, {0, 0, 10, 10}},
        {transformari::translatie(5, 0), {5, 0, 15, 10}},
        {transformari::oglinda(true, 10, 5), {10, 0, 20, 10}},
        {transformari::oglinda(false, 10, 5), {0, 0, 10, 10}},
        {{2, 0, 0, 2, 0, 0}, {10, 5, 20, 15}},
        // Turned about its centre, then the centre carried to (10, 25).
        {transformari::rotatie(90, 0, 15), {5, 15, 15, 25}},
    };
    // The doubling row shows the rule: the centre (10, 5) goes to (20, 10), A keeps its size and
    // its offset of -5 from the centre, so its box is 10..20 by 5..15. The near-identity row would
    // shift the centre by 5.5e-9, more than the 1e-9 allowed below, so it passes only if treated
    // as no change.
    for (const Caz& c : cazuri) {
        ed._incarca(std::make_shared<model::Document>(), std::nullopt);
        pune({dreptunghi("A", "0", "0", "10", "10"), dreptunghi("B", "10", "0", "10", "10")});
        ed.selecteaza({"A", "B"});
        ed.aplica_transformare(ed.selectie, c.m);
        const calcul::Cutie a = cutie("A");
        for (int i = 0; i < 4; ++i)
            EXPECT_NEAR(a[i], c.a[i], 1e-9) << i;
        EXPECT_EQ(cutie("B")[2] - cutie("B")[0], 10) << "no scaling";
        // aplica_transformare stores no history of its own; a caller that wants the change
        // undoable has to store the step first.
        EXPECT_TRUE(ed._undo.isEmpty());
    }
    uita();
    // An unknown name is skipped without any notice to listeners.
    ed.aplica_transformare({"Nimeni"}, transformari::translatie(5, 0));
    EXPECT_TRUE(jurnal.isEmpty());
}

TEST_F(Duplica, PePasCale) {
    pune({dreptunghi("A", "0", "0", "40", "10"), dreptunghi("B", "0", "0", "10", "10"),
          forma("C", "linie", {{"x2", "500"}}), dreptunghi("M", "0", "0", "0.03", "0.03")});
    ed.selecteaza({"A"});
    // One shape cannot be both part and path, so the command only explains how to select.
    pas([&] { ed.pune_pe_cale(); }, 0);
    EXPECT_EQ(mesaje, QStringList{"Select the parts, then (with Shift) the shape they sit on: "
                                  "the last one selected is the path."});
    // The order matters: the last name, C, becomes the path and the others become parts.
    ed.selecteaza({"A", "B", "C"});
    pas([&] { ed.pune_pe_cale(); }, 1);
    for (const char* s : {"A", "B"}) {
        EXPECT_EQ(regula(s, "fel"), "cale");
        EXPECT_EQ(regula(s, "id"), "R1");
        EXPECT_EQ(regula(s, "ref"), "C");
        EXPECT_EQ(regula(s, "pas"), "50");
        EXPECT_EQ(regula(s, "n"), "0");
        EXPECT_EQ(regula(s, "start"), "0");
        EXPECT_EQ(regula(s, "tangent"), "True");
    }
    EXPECT_FALSE(f("C").regula.has_value());
    EXPECT_EQ(ed.selectie, (QStringList{"A", "B"}));
    EXPECT_EQ(mesaje.last(), "The parts now sit on C. The step, the count and the start are "
                             "changed in Properties (formulas). The model stays where it is: "
                             "move it aside or onto a hidden layer.");
    // n = 0 lets the path decide the count: on a 500 long line a step of 50 gives places 0, 50,
    // ... 500, which is 11 for each of the two parts.
    EXPECT_EQ(copii().size(), 2 * 11);
    ed.selecteaza({"M", "C"});
    ed.pune_pe_cale();
    // The step does not shrink with a tiny part. One near its 0.03 size would ask for over 16000
    // places on this line.
    EXPECT_EQ(regula("M", "pas"), "10");
    EXPECT_EQ(regula("M", "id"), "R2");
}

TEST_F(Duplica, ParametriiRegulii) {
    auto s = [](const QString& n) {
        auto f = dreptunghi(n);
        f->regula = reguli::regula_noua("repeta", "R1");
        return f;
    };
    pune({s("A"), s("B"), s("C"), dreptunghi("X")});
    const QByteArray inainte = model::text_fisier(*ed.doc);
    std::optional<QString> e;
    // An incomplete formula is refused with a message as the return value; no step is stored and
    // the document text stays byte for byte the same.
    pas([&] { e = ed.seteaza_regula("B", "n", "2 +"); }, 0);
    EXPECT_TRUE(e && !e->isEmpty());
    EXPECT_EQ(model::text_fisier(*ed.doc), inainte);
    // Set through B but written to the three shapes sharing R1. Outer spaces and the leading "="
    // are dropped, and an empty result means accepted.
    pas([&] { e = ed.seteaza_regula("B", "dx", " =L * 2 "); }, 1);
    EXPECT_FALSE(e);
    for (const char* n : {"A", "B", "C"})
        EXPECT_EQ(regula(n, "dx"), "L * 2");
    // Once tidied, this is the value already stored, so no step is made, even though it comes
    // through another shape.
    pas([&] { ed.seteaza_regula("C", "dx", "= L * 2"); }, 0);
    // A flag is stored as a boolean and not as text, which the comparison with true relies on.
    pas([&] { ed.seteaza_regula("A", "oglinda", true); }, 1);
    EXPECT_EQ(f("C").regula->at("oglinda"), true);
    pas([&] { ed.seteaza_regula("A", "oglinda", true); }, 0);
    // A path name is taken as it is; unknown shapes and shapes without a rule do nothing.
    pas([&] { ed.seteaza_regula("A", "ref", " X "); }, 1);
    EXPECT_EQ(regula("C", "ref"), " X ");
    pas([&] { ed.seteaza_regula("X", "n", "3"); }, 0);
    pas([&] { ed.seteaza_regula("Nimeni", "n", "3"); }, 0);
    // A decimal comma is accepted and the number is normalised: " 3,50 " becomes "3.5".
    pas([&] { ed.seteaza_regula("A", "n", " 3,50 "); }, 1);
    EXPECT_EQ(regula("B", "n"), "3.5");
}

TEST_F(Duplica, SeparaSiScoate) {
    auto a = dreptunghi("A");
    a->regula = reguli::regula_noua("repeta", "R1", Json{{"n", "2"}});
    pune({a, dreptunghi("X", "500")});
    ASSERT_EQ(copii(), (QStringList{"A_1", "A_2"}));
    // Taking the rule off removes its copies too, unlike separa_copii below, which keeps them as
    // shapes.
    pas([&] { ed.scoate_regula("A"); }, 1);
    EXPECT_TRUE(copii().isEmpty());
    EXPECT_TRUE(mesaje.isEmpty());
    ed.anuleaza();
    EXPECT_EQ(copii(), (QStringList{"A_1", "A_2"}));

    // A copy is no source.
    pas([&] { ed.separa_copii("A_1"); }, 0);
    pas([&] { ed.separa_copii("X"); }, 0);
    pas([&] { ed.separa_copii("A"); }, 1);
    EXPECT_TRUE(copii().isEmpty());
    EXPECT_FALSE(f("A").regula.has_value());
    // A detached copy holds its place in its own fields, here two steps of 20.
    EXPECT_EQ(camp("A_2", "x"), "40");
    EXPECT_EQ(mesaje, QStringList{"The copies are now ordinary shapes (no rule)."});
    EXPECT_TRUE(model::text_fisier(*ed.doc).contains("\"A_2\""));
    ed.anuleaza();
    EXPECT_EQ(copii(), (QStringList{"A_1", "A_2"}));
    // While the rule exists its copies are not written to the file, as they are generated from it.
    // Undoing the detach makes A_2 such a copy again.
    EXPECT_FALSE(model::text_fisier(*ed.doc).contains("\"A_2\""));
    pas([&] { ed.scoate_regula("X"); }, 0);
}

TEST_F(Duplica, GarduriPentruCopii) {
    auto a = dreptunghi("A");
    a->regula = reguli::regula_noua("repeta", "R1");
    pune({a, dreptunghi("X")});
    // The guard also posts a message when it answers true, so the silent answers for a source, a
    // plain shape and an unknown name are checked before the real copy.
    EXPECT_FALSE(ed.e_copie(QString("A")));
    EXPECT_FALSE(ed.e_copie(QString("X")));
    EXPECT_FALSE(ed.e_copie(QString("Nimeni")));
    EXPECT_TRUE(mesaje.isEmpty());
    EXPECT_TRUE(ed.e_copie(QString("A_1")));
    EXPECT_EQ(mesaje, QStringList{"A_1 is a copy from the rule of A: change it from the rule. "
                                  "Right-click > Detach copies = they become ordinary shapes."});
    // Asking must not leave a step in the history.
    EXPECT_TRUE(pasi() == 0);
}
