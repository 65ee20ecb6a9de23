// Formula checks, normal forms, freezing generated shapes, variables.

#include "ajutor.h"

#include "formule/formule.h"

#include <cmath>

using namespace ajutor;

namespace {

// Checks how typed formula text is judged and normalised, how a generated shape is frozen into
// plain points, and how variables are added, edited, renamed and deleted. The tests set up the
// document held by the base fixture, run an editor command on it and read the outcome back from
// the document, from the latest calculation or from the logged signals. The helper below builds
// the generated shapes that the freezing tests start from.
class Formule : public EditorTest {
protected:
    // The frame fields go in first and the pairs of p after them, so a pair may replace x, y, w or
    // h.
    model::FormaPtr generata(const QString& nume, const QString& gen,
                             std::initializer_list<std::pair<QString, QString>> p) {
        model::Campuri c;
        c.seteaza("x", "10");
        c.seteaza("y", "20");
        c.seteaza("w", "100");
        c.seteaza("h", "100");
        for (const auto& [k, v] : p)
            c.seteaza(k, v);
        auto f = std::make_shared<model::Forma>(nume, "polilinie", "CONTUR", c, gen);
        f->inchisa = true;
        return f;
    }
};

} // namespace

TEST_F(Formule, Verifica) {
    struct Caz {
        const char* text;
        std::optional<QString> mesaj;
    };
    // No value in mesaj means the text is accepted. The check looks at form and not at meaning:
    // nu_exista.lat passes although no such shape exists, and a lone equals sign counts as an
    // empty field.
    const Caz cazuri[] = {
        {"12", std::nullopt},
        {"12,5", std::nullopt},
        {"  =7  ", std::nullopt},
        {"2*L + 5", std::nullopt},
        {"nu_exista.lat * 2", std::nullopt},
        {"", "empty field"},
        {"=", "empty field"},
        {"2 +", "cannot understand: 2 +"},
    };
    for (const Caz& c : cazuri)
        EXPECT_EQ(ed.verifica(c.text), c.mesaj) << c.text;
}

TEST_F(Formule, Normal) {
    struct Caz {
        std::optional<QString> text;
        const char* normal;
    };
    // Absent, empty and blank texts become 0, and a leading equals sign goes together with the
    // space after it. Plain numbers are rewritten: 007 gives 7, and 1.23456 is rounded to four
    // decimals, 1.2346. An expression such as L*2 stays as typed.
    const Caz cazuri[] = {
        {std::nullopt, "0"}, {"", "0"},        {"   ", "0"},   {"12,5", "12.5"},      {"=7", "7"},
        {"007", "7"},        {"= L*2", "L*2"}, {"L*2", "L*2"}, {"1.23456", "1.2346"},
    };
    for (const Caz& c : cazuri)
        EXPECT_EQ(editor::Editor::_normal(c.text), c.normal)
            << c.text.value_or("<none>").toStdString();
}

TEST_F(Formule, IngheataRefuza) {
    pune({dreptunghi("R"), polilinie("P", {{"0", "0"}, {"5", "5"}})});
    // A rectangle, a polyline without a generator and a name that is not in the drawing are
    // refused without a signal.
    for (const char* n : {"R", "P", "nimeni"}) {
        pas([&] { EXPECT_FALSE(ed.ingheata(n)); }, 0);
        EXPECT_TRUE(jurnal.isEmpty());
    }
}

TEST_F(Formule, IngheataHexagon) {
    pune({generata("H", "poligon", {{"n", "6"}, {"r", "50"}})});
    const calcul::Cutie cutie = ed.calc->cutii.value("H");
    // Copied before the freeze, because the freeze replaces the calculation that this is compared
    // with.
    const calcul::Varfuri inainte = *ed.calc->puncte.value("H");
    uita();
    EXPECT_TRUE(ed.ingheata("H"));
    EXPECT_EQ(jurnal, QStringList{"schimbat"});
    // Freezing adds no undo step of its own, so a command built on it must record one.
    EXPECT_TRUE(ed._undo.isEmpty());
    const model::Forma& h = f("H");
    EXPECT_FALSE(h.gen.has_value());
    ASSERT_EQ(h.puncte.size(), 6);
    for (const PunctText& p : h.puncte) {
        ASSERT_EQ(p.size(), 3);
        EXPECT_EQ(p[2], "0");
    }
    // The parameters n and r go together with the generator, while the frame fields stay first in
    // key order.
    EXPECT_EQ(h.campuri.chei(), (std::vector<QString>{"x", "y", "w", "h", "nx", "ny", "px", "py"}));
    EXPECT_EQ(camp("H", "x"), "10");
    EXPECT_EQ(camp("H", "w"), "100");
    const calcul::Cutie dupa = ed.calc->cutii.value("H");
    // After the freeze the points are kept as text, so the box is compared within 1e-3 and not
    // exactly.
    for (int i = 0; i < 4; ++i)
        EXPECT_NEAR(dupa[static_cast<size_t>(i)], cutie[static_cast<size_t>(i)], 1e-3);
    const calcul::Varfuri acum = *ed.calc->puncte.value("H");
    ASSERT_EQ(acum.size(), inainte.size());
    for (size_t i = 0; i < acum.size(); ++i) {
        EXPECT_NEAR(acum[i].x, inainte[i].x, 1e-3);
        EXPECT_NEAR(acum[i].y, inainte[i].y, 1e-3);
    }
}

TEST_F(Formule, IngheataVedeEditarileCaruiaIiPrecede) {
    // A command freezes first and edits after, or edits one shape and then
    // freezes another before recalculating: the pass must see both.
    pune({dreptunghi("A"), generata("H", "stea", {})});
    f("A").campuri.seteaza("w", "30");
    EXPECT_TRUE(ed.ingheata("H"));
    // Index 2 of a box is its right edge. It reads 30 only if the freeze recalculated A as well,
    // since its width was set without a pass.
    EXPECT_DOUBLE_EQ(ed.calc->cutii.value("A")[2], 30.0);
}

TEST_F(Formule, IngheataRotunjiriSiInele) {
    pune({generata("P", "poligon", {{"n", "5"}, {"r", "40"}, {"rc", "5"}}),
          generata("G", "roata", {{"z", "12"}, {"m", "4"}, {"gaura", "10"}})});
    EXPECT_TRUE(ed.ingheata("P"));
    bool curbe = false;
    for (const PunctText& p : f("P").puncte)
        curbe = curbe || formule::numar_simplu(p[2]) != 0.0;
    EXPECT_TRUE(curbe);
    EXPECT_TRUE(ed.ingheata("G"));
    // The hole becomes a ring of points, so its parameter must not stay behind in the fields.
    EXPECT_EQ(f("G").inele.size(), 1);
    EXPECT_FALSE(f("G").campuri.contine("gaura"));
}

TEST_F(Formule, AdaugaVariabila) {
    // The first free number is taken, not the one after the highest: with v1 and v3 in use, the
    // new variable is v2.
    ed.doc->variabile = {{"v1", "1"}, {"v3", "2"}};
    pune({});
    pas([&] { EXPECT_EQ(ed.adauga_variabila(), "v2"); }, 1);
    EXPECT_EQ(ed.doc->variabile.last(), (model::Variabila{"v2", "0"}));
    ed.doc->variabile.removeLast();
    // Shapes and variables share one set of names: v2 now belongs to a rectangle and v3 to a
    // variable, which leaves v4.
    pune({dreptunghi("v2")});
    pas([&] { EXPECT_EQ(ed.adauga_variabila(), "v4"); }, 1);
}

TEST_F(Formule, SeteazaVariabila) {
    ed.doc->variabile = {{"L", "10"}};
    auto r = dreptunghi("R");
    // Lung begins with L, so a rename that replaced bare text instead of whole names would spoil
    // it.
    r->campuri.seteaza("w", "L*2 + Lung");
    pune({r, dreptunghi("D")});
    struct Caz {
        const char* nume;
        const char* text;
        std::optional<QString> raspuns;
        const char* stocat;
        qsizetype pasi;
    };
    const QString invalid = "'{name}' is not a valid name: letters, digits and _, no spaces.";
    // The rows run in order on one variable, so a refused row must still show the value left by
    // the row before. Text that normalises to the stored value, such as =10 over 10, is accepted
    // without a step. In the last row the name D is taken too, yet the formula error is the one
    // reported.
    const Caz cazuri[] = {
        {"L", "", "empty field", "10", 0},
        {"L", "  ", "empty field", "10", 0},
        {"L", "10", std::nullopt, "10", 0},
        {"L", "=10", std::nullopt, "10", 0},
        {"L", "=2*3", std::nullopt, "2*3", 1},
        {"L", "12,5", std::nullopt, "12.5", 1},
        {"L", "007", std::nullopt, "7", 1},
        {"2x", "7", QString(invalid).replace("{name}", "2x"), "7", 0},
        {"a b", "7", QString(invalid).replace("{name}", "a b"), "7", 0},
        {"sin", "7", QString(invalid).replace("{name}", "sin"), "7", 0},
        {"D", "7", "The name D is already in use.", "7", 0},
        {"D", "2 +", "cannot understand: 2 +", "7", 0},
    };
    for (const Caz& c : cazuri) {
        SCOPED_TRACE(std::string(c.nume) + " / " + c.text);
        pas([&] { EXPECT_EQ(ed.seteaza_variabila(0, QString(c.nume), c.text), c.raspuns); },
            c.pasi);
        EXPECT_EQ(ed.doc->variabile[0].formula, c.stocat);
        EXPECT_EQ(ed.doc->variabile[0].nume, "L");
    }
    // The spaces around the new name are dropped before it is stored and written into the
    // formulas.
    pas([&] { EXPECT_EQ(ed.seteaza_variabila(0, QString(" lungime "), "7"), std::nullopt); }, 1);
    EXPECT_EQ(ed.doc->variabile[0].nume, "lungime");
    EXPECT_EQ(camp("R", "w"), "lungime*2 + Lung");
    // A change of case alone is a new name.
    pas([&] { EXPECT_EQ(ed.seteaza_variabila(0, QString("Lungime"), "7"), std::nullopt); }, 1);
    EXPECT_EQ(camp("R", "w"), "Lungime*2 + Lung");
    EXPECT_DOUBLE_EQ(ed.calc->var.value("Lungime"), 7.0);
}

TEST_F(Formule, StergeVariabila) {
    ed.doc->variabile = {{"q", "10"}, {"L", "5"}};
    pune({forma("A", "cerc", {{"cx", "L"}, {"cy", "0"}, {"r", "1"}}),
          forma("B", "cerc", {{"cx", "0"}, {"cy", "L*2"}, {"r", "1"}}),
          forma("C", "cerc", {{"cx", "q"}, {"cy", "0"}, {"r", "1"}}), dreptunghi("D")});
    // Created after the setup, so it counts just the messages sent by the deletion.
    QSignalSpy spion(&ed, &editor::Editor::mesaj);
    pas([&] { ed.sterge_variabila(1); }, 1);
    ASSERT_EQ(spion.count(), 1);
    EXPECT_EQ(spion.at(0).at(0).toString(), "L was used in: A, B (now in error).");
    // A field that used the variable keeps its name and does not take over its value, which is
    // what puts the shape in error.
    EXPECT_EQ(camp("A", "cx"), "L");
    ed.anuleaza();
    EXPECT_EQ(ed.doc->variabile.size(), 2);
    // A variable that nothing uses.
    ed.doc->variabile.append(model::Variabila{"w9", "1"});
    // The variable was added straight to the document, so the calculation has to catch up before
    // the deletion.
    ed.recalculeaza();
    pas([&] { ed.sterge_variabila(2); }, 1);
    EXPECT_TRUE(mesaje.isEmpty());
}

TEST_F(Formule, StergeVariabilaCautaTextual) {
    // Any error text holding the letter counts, whatever caused it.
    ed.doc->variabile = {{"e", "1"}};
    pune({forma("A", "cerc", {{"cx", "nimic"}, {"cy", "0"}, {"r", "1"}})});
    // The error comes from nimic and not from the variable e, but its text must hold that letter
    // for the message below to appear.
    ASSERT_TRUE(ed.calc->erori.value("A").contains("e"));
    pas([&] { ed.sterge_variabila(0); }, 1);
    EXPECT_EQ(mesaje, QStringList{"e was used in: A (now in error)."});
}
