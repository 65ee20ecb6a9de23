// The six tools against a real editor, as tables of cases.

#include "ajutor.h"

#include "ai/ai_unelte.h"
#include "editor/editor.h"
#include "transformari/transformari.h"

#include <gtest/gtest.h>

using namespace ai_unelte;

namespace {

// Runs the assistant's tools as the model would, with a tool name and JSON arguments, and checks
// both the reply and the drawing left behind. Each test of the fixture gets a new editor and a new
// set of tools, but inside a test the state builds up, so later steps lean on shapes, variables
// and layers made earlier. Many replies are compared as exact text, where key order and number
// format count; longer ones are parsed first. Refusals come back as plain sentences and not as
// JSON.
Json J(const char* text) {
    return Json::parse(text);
}

class Unelte_ : public ::testing::Test {
protected:
    // Declared before u, which is initialized from it; the other order would hand over an editor
    // not yet built.
    editor::Editor ed;
    Unelte u{ed};

    QString run(const char* nume, const char* arg) { return u.ruleaza(nume, J(arg)); }
    // For replies that must be JSON. A refusal is plain text, so it fails the test here with its
    // wording shown, and the null value returned lets the test go on.
    Json run_json(const char* nume, const char* arg) {
        const QString r = run(nume, arg);
        try {
            return Json::parse(r.toStdString());
        } catch (...) {
            ADD_FAILURE() << "not JSON: " << r.toStdString();
            return Json();
        }
    }
    // Gives null for a name that is not in the drawing; the rename test relies on that.
    model::Forma* f(const char* n) { return ed.doc->forma(QString::fromUtf8(n)); }
    QStringList nume() {
        QStringList r;
        for (const auto& x : ed.doc->forme)
            r << x->nume;
        return r;
    }
    // Follows the pointer from f without a check, so the shape must exist.
    QString camp(const char* n, const char* c) {
        return f(n)->campuri.valoare(QString::fromUtf8(c));
    }
};

} // namespace

TEST(Instructiuni, TextulSchemeleSiTabelul) {
    const QString& t = INSTRUCTIUNI();
    // The text has no newline at its end, so its lines are the newlines plus one: 32 newlines for
    // 33 lines.
    EXPECT_EQ(t.count(u'\n') + 1, 33);
    EXPECT_FALSE(t.endsWith(u'\n'));
    EXPECT_TRUE(t.contains("program\nfor CNC parts). You change"));
    EXPECT_TRUE(t.endsWith("Do not delete or change shapes the user did not ask about."));
    // The schemas are compared as written text and not as values, so the order of their keys is
    // held as well.
    const auto scris = [](const Json& j) { return model::scrie_json_linie(j, true).toStdString(); };
    EXPECT_EQ(
        scris(_PUNCTE()),
        R"J({"type": "array", "description": "polyline points [[x, y, bulge], ...] (texts or numbers)", )J"
        R"("items": {"type": "array", "items": {"type": ["string", "number"]}}})");
    EXPECT_EQ(scris(_CAMP()),
              R"({"type": "object", "description": "field -> number or formula, as text", )"
              R"("additionalProperties": {"type": "string"}})");
    // A drawing can also hold a "cota" shape, but the tools cannot create one, so the list leaves
    // it out.
    EXPECT_EQ(
        scris(_FORMA()["properties"]["tip"]),
        R"({"type": "string", "enum": ["dreptunghi", "cerc", "linie", "arc", "polilinie", "text"]})");
    EXPECT_EQ(scris(_FORMA()["required"]), R"(["tip", "campuri"])");
    QStringList n;
    for (const Unealta& x : UNELTE())
        n << x.nume;
    EXPECT_EQ(n, (QStringList{"read_drawing", "set_variables", "add_shapes", "change_shape",
                              "delete_shapes", "add_layer"}));
    // read_drawing works with no arguments at all, so its schema has no list of required ones.
    EXPECT_FALSE(UNELTE()[0].parametri.contains("required"));
    EXPECT_EQ(scris(UNELTE()[3].parametri["properties"]["nume_nou"]),
              R"J({"type": "string", "description": "rename (formulas that use it follow)"})J");
    EXPECT_EQ(scris(UNELTE()[3].parametri["required"]), R"(["nume"])");
    EXPECT_EQ(scris(UNELTE()[4].parametri["properties"]),
              R"({"names": {"type": "array", "items": {"type": "string"}}})");
}

TEST(Sir, ValoriInTextDeFormula) {
    // Whole doubles lose their fraction and exponent: 600.0 gives 600, and 1e23 gives the exact
    // value of the nearest double, 99999999999999991611392. The last case is 2^64 - 1, which a
    // signed 64-bit integer cannot hold. Strings are trimmed, null becomes empty text, and lists
    // and maps stay JSON.
    const struct {
        const char* json;
        const char* text;
    } cazuri[] = {
        {"true", "1"},
        {"false", "0"},
        {"600.0", "600"},
        {"-0.0", "0"},
        {"1e20", "100000000000000000000"},
        {"1e23", "99999999999999991611392"},
        {"12", "12"},
        {"-7", "-7"},
        {"2.5", "2.5"},
        {"0.1", "0.1"},
        {"1e-05", "1e-05"},
        {"\" L/2 \"", "L/2"},
        {"null", ""},
        {"[1, 2]", "[1, 2]"},
        {"{\"a\": \"ș\"}", "{\"a\": \"ș\"}"},
        {"18446744073709551615", "18446744073709551615"},
    };
    for (const auto& c : cazuri)
        EXPECT_EQ(_sir(J(c.json)), QString::fromUtf8(c.text)) << c.json;
    // Written in Python's notation: None, True, and single quotes unless the text itself holds an
    // apostrophe. The refusals for unknown types show values in this form, as in "unknown type
    // None".
    EXPECT_EQ(_literal(J(R"(["a", null, true, 2, 2.5, "it's"])")),
              R"(['a', None, True, 2, 2.5, "it's"])");
}

TEST_F(Unelte_, DispecerulSiFormeleGresite) {
    // Three of these are the names of helpers the tests call directly, without the underscore. A
    // name sent by the model must reach the listed tools and nothing else.
    for (const char* n : {"atinge", "raspuns", "stare_forme", "forma_din", "x"})
        EXPECT_EQ(run(n, "{}"), QStringLiteral("unknown tool ") + n);
    // Each case breaks the form of the arguments, not their meaning: a member missing, unexpected
    // or of the wrong type. Points sent as text are refused here under "puncte", though add_shapes
    // does accept such text inside campuri.
    const struct {
        const char* unealta;
        const char* arg;
    } gresite[] = {
        {"delete_shapes", "{}"},
        {"add_layer", R"({"nume": "A", "extra": 1})"},
        {"add_layer", R"({"culoare": "#fff"})"},
        {"add_layer", R"({"nume": 5})"},
        {"read_drawing", "[1]"},
        {"set_variables", R"({"variables": [1]})"},
        {"add_shapes", R"({"shapes": "abc"})"},
        {"add_shapes", R"({"shapes": [5]})"},
        {"add_shapes", R"({"shapes": [{"tip": "cerc", "campuri": 5}]})"},
        {"add_shapes", R"({"shapes": [{"tip": "polilinie", "puncte": [[1]]}]})"},
        {"add_shapes", R"({"shapes": [{"tip": "polilinie", "puncte": "[[0, 0], [1, 1]]"}]})"},
        {"change_shape", R"({"nume": null})"},
        {"delete_shapes", R"({"names": "D1"})"},
    };
    for (const auto& g : gresite) {
        const QString r = run(g.unealta, g.arg);
        EXPECT_TRUE(r.startsWith("wrong arguments: "))
            << g.unealta << " " << g.arg << " -> " << r.toStdString();
    }
    // A missing or unexpected member is named.
    EXPECT_TRUE(run("delete_shapes", "{}").contains("'names'"));
    EXPECT_TRUE(run("add_layer", R"({"nume": "A", "extra": 1})").contains("'extra'"));
    // No wrong call left anything behind; the one layer is the one a new drawing starts with.
    EXPECT_TRUE(nume().isEmpty());
    EXPECT_EQ(ed.doc->layere.size(), 1);
}

TEST_F(Unelte_, AtingeSiStareaFormelor) {
    u._atinge({"D1", "C1"});
    u._atinge({"C1", "D2"});
    // C1 keeps the place of its first touch and only D2 is added at the end, so the list holds no
    // name twice.
    EXPECT_EQ(u.atinse, (QStringList{"D1", "C1", "D2"}));
    // Names that are not in the drawing come back bare, with neither box nor error, and a repeated
    // name is repeated.
    EXPECT_EQ(model::scrie_json_linie(u._stare_forme({"X", "X"}), false),
              R"([{"nume": "X"}, {"nume": "X"}])");
    // The box holds two corners, rounded to two decimals: the right edge is 0.004 + 599.996 =
    // 600.0 and the top is 12.3456 + 388.6534 = 400.999, written 401.0.
    run("add_shapes", R"({"shapes": [{"nume": "Ușa", "tip": "dreptunghi",
        "campuri": {"x": "0.004", "y": "12.3456", "w": "599.996", "h": "388.6534"}},
        {"nume": "E", "tip": "cerc", "campuri": {"r": "nimic + 1"}}]})");
    const QString r = u._raspuns({"Ușa", "E"});
    EXPECT_TRUE(r.startsWith(
        R"({"shapes": [{"nume": "Ușa", "box": [0.0, 12.35, 600.0, 401.0]}, {"nume": "E")"))
        << r.toStdString();
    EXPECT_TRUE(r.contains(R"("error": )"));
    // A formula that fails inside a shape is reported on that shape; this list is for variables.
    EXPECT_FALSE(r.contains("variable_errors"));
}

TEST_F(Unelte_, CitireaDesenului) {
    run("set_variables", R"({"variables": {"L": "600"}})");
    ed.doc->variabile.append(model::Variabila{"Ș", "L/2"}); // a name the tool would refuse
    run("add_layer", R"({"nume": "GAURI"})");
    run("add_shapes", R"({"shapes": [
        {"nume": "D1", "tip": "dreptunghi", "campuri": {"x": 0, "y": 0, "w": 0, "h": 0, "r": 0,
          "nx": 1, "ny": 3, "px": 0, "py": 1}},
        {"nume": "D2", "tip": "dreptunghi", "campuri": {"w": "10", "h": "10", "py": "1.0"}},
        {"nume": "T1", "tip": "text", "text": "Ușă", "layer": "INFO"},
        {"nume": "E", "tip": "cerc", "campuri": {"r": "lipsa"}}]})");
    // Put into the document directly, since add_shapes refuses this type, yet reading must still
    // show it.
    auto k = std::make_shared<model::Forma>("K1", model::COTA);
    ed.doc->adauga(k);
    auto p = std::make_shared<model::Forma>("P1", model::POLILINIE);
    // 75 points, more than a reading sends, each with all five entries filled so that the reply
    // shows whether any is dropped.
    for (int i = 0; i < 75; ++i)
        p->puncte.append({QString::number(i), QString::number(i % 2), "0", "2", "rotunjire"});
    p->inchisa = true;
    p->imagine = "img1";
    ed.doc->adauga(p);
    // The shapes above went past the tools, so the boxes have to be computed before the drawing is
    // read.
    ed.recalculeaza();
    // Chosen against the drawing order, to tell the two apart: "selected" keeps T1, D1, while the
    // list of shapes stays in drawing order.
    ed.selecteaza({"T1", "D1"});

    const Json r = J(u._read_drawing().toUtf8().constData());
    EXPECT_EQ(r["variables"].dump(), R"([["L","600"],["Ș","L/2"]])");
    EXPECT_EQ(r["layers"].dump(), R"(["CONTUR","GAURI","INFO"])");
    EXPECT_EQ(r["selected"].dump(), R"(["T1","D1"])");
    ASSERT_EQ(r["shapes"].size(), 6u);
    EXPECT_FALSE(r.contains("note"));
    const Json& d1 = r["shapes"][0];
    // Of nx, ny, px and py, the texts "0" and "1" are left out to keep the reply short, so D1
    // sends only ny. The comparison is made on text, which is why "1.0" stays in D2 below.
    EXPECT_EQ(d1["campuri"].dump(), R"({"x":"0","y":"0","w":"0","h":"0","r":"0","ny":"3"})");
    EXPECT_EQ(d1["box"].dump(), "[0.0,0.0,0.0,0.0]");
    EXPECT_EQ(r["shapes"][1]["campuri"].dump(),
              R"({"w":"10","h":"10","py":"1.0","x":"0","y":"0","r":"0"})");
    EXPECT_EQ(r["shapes"][2]["text"], "Ușă");
    EXPECT_FALSE(r["shapes"][2].contains("puncte"));
    EXPECT_TRUE(r["shapes"][3].contains("error"));
    EXPECT_EQ(r["shapes"][4]["tip"], "cota");
    const Json& p1 = r["shapes"][5];
    // Only the first 60 of the 75 points are sent. The cut adds no note, which speaks of shapes
    // alone.
    ASSERT_EQ(p1["puncte"].size(), 60u);
    EXPECT_EQ(p1["puncte"][59].dump(), R"(["59","1","0","2","rotunjire"])");
    EXPECT_EQ(p1["inchisa"], true);
    EXPECT_EQ(p1["picture"], true);
    std::vector<std::string> ordine;
    for (const auto& [c, v] : p1.items())
        ordine.push_back(c);
    EXPECT_EQ(ordine, (std::vector<std::string>{"nume", "tip", "layer", "campuri", "puncte",
                                                "inchisa", "picture", "box"}));
    // Non-ASCII raw on the wire.
    EXPECT_TRUE(u._read_drawing().contains(QStringLiteral("\"Ușă\"")));

    const Json s = J(run("read_drawing", R"({"only_selected": true})").toUtf8().constData());
    ASSERT_EQ(s["shapes"].size(), 2u);
    EXPECT_EQ(s["shapes"][0]["nume"], "D1");
    EXPECT_EQ(s["shapes"][1]["nume"], "T1");
    ed.selecteaza({});
    // A null in place of the arguments counts as an empty map, so the whole drawing is read.
    EXPECT_EQ(run("read_drawing", "null"), u._read_drawing());
    const Json g = J(run("read_drawing", R"({"only_selected": true})").toUtf8().constData());
    // With nothing selected, the answer is no shapes, and not a fall back to all of them.
    EXPECT_EQ(g["shapes"].dump(), "[]");
    EXPECT_EQ(g["selected"].dump(), "[]");
    EXPECT_FALSE(g.contains("note"));
}

TEST_F(Unelte_, CitireaLasaCopiileSiTaieLa150) {
    for (int i = 0; i < 170; ++i)
        ed.doc->adauga(
            std::make_shared<model::Forma>(QStringLiteral("C%1").arg(i + 1), model::CERC));
    // Thirty copies of C1, each moved on by 10: the drawing now holds 170 shapes of its own and
    // 200 in all.
    ed._pune_regula({ed.doc->forma_ptr("C1")}, transformari::translatie(10, 0), 30);
    ed.recalculeaza();
    int copii = 0;
    for (const auto& x : ed.doc->forme)
        copii += x->copie_de ? 1 : 0;
    ASSERT_EQ(copii, 30);
    const Json r = J(u._read_drawing().toUtf8().constData());
    EXPECT_EQ(r["shapes"].size(), 150u);
    // The total is 170 and not 200, so copies are dropped before the limit of 150 is applied.
    EXPECT_EQ(r["note"], "only the first 150 of 170 shapes");
    // A copy would show by the underscore in its name; C1 to C170 have none.
    for (const Json& s : r["shapes"])
        EXPECT_FALSE(QString::fromStdString(s["nume"].get<std::string>()).contains('_'));

    // Twenty fewer leaves exactly 150, the last count that needs no note.
    run("delete_shapes", R"({"names": ["C170", "C169", "C168", "C167", "C166", "C165", "C164",
        "C163", "C162", "C161", "C160", "C159", "C158", "C157", "C156", "C155", "C154", "C153",
        "C152", "C151"]})");
    const Json r2 = J(u._read_drawing().toUtf8().constData());
    EXPECT_EQ(r2["shapes"].size(), 150u);
    EXPECT_FALSE(r2.contains("note"));
    // Deleting the rule's source takes its copies along.
    EXPECT_EQ(run("delete_shapes", R"({"names": ["C1"]})"), R"({"deleted": ["C1"]})");
    // Before the call there were 150 shapes and 30 copies; C1 and its 30 copies go, so 149 stay.
    EXPECT_EQ(ed.doc->forme.size(), 149);
}

TEST_F(Unelte_, Variabilele) {
    const calcul::Calcul* inainte = ed.calc.get();
    EXPECT_EQ(run("set_variables", R"({"variables": {}})"), R"({"variables": {}})");
    // An empty map still recalculates. The old pointer is only compared, never followed, since its
    // object may be gone by now.
    EXPECT_NE(ed.calc.get(), inainte);

    // " W " and "W" are one variable once trimmed, and the later formula wins. The reply keeps
    // both keys as sent, each with the final value 600 / 4 = 150, and rounds sqrt(2) to four
    // decimals.
    EXPECT_EQ(
        run("set_variables", R"J({"variables": {"A": 600, "B": true, "C": 2.50, " W ": "A/3",
        "W": "A / 4", "Z": "sqrt(2)"}})J"),
        R"({"variables": {"A": 600.0, "B": 1.0, "C": 2.5, " W ": 150.0, "W": 150.0, "Z": 1.4142}})");
    QStringList v;
    for (const auto& x : ed.doc->variabile)
        v << x.nume + "=" + x.formula;
    // Numbers are stored in their shortest form, 2.50 as 2.5, but a formula given as text keeps
    // its inner spaces.
    EXPECT_EQ(v, (QStringList{"A=600", "B=1", "C=2.5", "W=A / 4", "Z=sqrt(2)"}));

    // A missing name is stored and reported; every failing variable is listed.
    const Json h = J(run("set_variables", R"({"variables": {"H": "L/2"}})").toUtf8().constData());
    // L does not exist in this test, so H counts as 0 until it does. The formula is kept, because
    // the name may be defined later.
    EXPECT_EQ(h["variables"]["H"], 0.0);
    ASSERT_TRUE(h.contains("variable_errors"));
    EXPECT_TRUE(h["variable_errors"].contains("H"));

    const struct {
        const char* arg;
        const char* raspuns;
    } refuzuri[] = {
        {R"({"2x": "1"})", "'2x' is not a valid variable name"},
        {R"({"": "1"})", "'' is not a valid variable name"},
        {R"({"a b": "1"})", "'a b' is not a valid variable name"},
        {R"({"sin": "1"})", "'sin' is not a valid variable name"},
        {R"({"pi": "3"})", "'pi' is not a valid variable name"},
        {R"({"Ăx": "1"})", "'Ăx' is not a valid variable name"},
        {R"({"D1": "1"})", "'D1' is the name of a shape; choose another name"},
    };
    // Has to come before the loop: the last case is refused only because a shape called D1 exists.
    run("add_shapes", R"({"shapes": [{"nume": "D1", "tip": "dreptunghi", "campuri": {}}]})");
    for (const auto& r : refuzuri) {
        const QString t = QStringLiteral(R"({"variables": %1})").arg(QString::fromUtf8(r.arg));
        EXPECT_EQ(u.ruleaza("set_variables", J(t.toUtf8().constData())),
                  QString::fromUtf8(r.raspuns));
    }
    // A, B, C, W, Z and H; none of the refusals stored anything.
    EXPECT_EQ(ed.doc->variabile.size(), 6);

    // A refusal stops at once: the members before it stay, no recalculation.
    const calcul::Calcul* c = ed.calc.get();
    // P is stored, Q has a broken formula and R is never reached. The same calc object afterwards
    // shows that P has no computed value yet.
    const QString r = run("set_variables", R"({"variables": {"P": "5", "Q": "2 +* 3", "R": "1"}})");
    EXPECT_TRUE(r.startsWith("variable Q: ")) << r.toStdString();
    EXPECT_EQ(ed.calc.get(), c);
    EXPECT_EQ(ed.doc->variabile.last().nume, "P");
    // The null turns into empty text, which is not a formula.
    EXPECT_TRUE(run("set_variables", R"({"variables": {"N": null}})").startsWith("variable N: "));
}

TEST_F(Unelte_, AdaugareaFormelor) {
    EXPECT_EQ(run("add_shapes", R"({"shapes": []})"), R"({"shapes": []})");
    const QString tipuri = "['dreptunghi', 'cerc', 'linie', 'arc', 'polilinie', 'text']";
    // This tail tells the model that the call is all or nothing, so it must send the good shapes
    // again too.
    const QString coada = "; NOTHING was added -- fix it and call add_shapes again with all the "
                          "shapes (do not tell the user it was drawn)";
    // The first case puts two good shapes before a bad one, to show that they are not added
    // either. Positions count from 1, and the brackets hold the name if there is one, otherwise
    // the type.
    const struct {
        const char* shapes;
        QString raspuns;
    } refuzuri[] = {
        {R"([{"tip": "cerc", "campuri": {"r": 5}}, {"tip": "cerc"}, {"tip": "dreptunghi", "campuri": {"w": "2 +* 3"}}])",
         "shape 3 (dreptunghi): field w: "},
        {R"([{"tip": "cerc", "campuri": {"r": ""}}])", "shape 1 (cerc): field r: "},
        {R"([{}])", "shape 1 (None): unknown type None; use one of " + tipuri + coada},
        {R"([{"nume": "K", "tip": "cota"}])",
         "shape 1 (K): unknown type 'cota'; use one of " + tipuri + coada},
        {R"([{"tip": 5}])", "shape 1 (5): unknown type 5; use one of " + tipuri + coada},
        {R"([{"tip": "polilinie", "campuri": {"puncte": "[[0, 0"}}])",
         "shape 1 (polilinie): puncte must be a list [[x, y, bulge], ...] next to campuri, not a "
         "field" +
             coada},
        {R"([{"tip": "polilinie", "puncte": [[0, 0]]}])",
         "shape 1 (polilinie): a polyline needs at least 2 points" + coada},
        {R"([{"tip": "polilinie"}])",
         "shape 1 (polilinie): a polyline needs at least 2 points" + coada},
        {R"([{"tip": "cerc", "campuri": "r=5"}])",
         "shape 1 (cerc): campuri must be a map field -> number or formula" + coada},
    };
    for (const auto& r : refuzuri) {
        const QString t = QStringLiteral(R"({"shapes": %1})").arg(QString::fromUtf8(r.shapes));
        const QString a = u.ruleaza("add_shapes", J(t.toUtf8().constData()));
        EXPECT_TRUE(a.startsWith(r.raspuns)) << r.shapes << " -> " << a.toStdString();
        // Where the table gives only the beginning, the formula's own error stands in the middle
        // and is left open; the tail is checked for every case.
        EXPECT_TRUE(a.endsWith(coada)) << a.toStdString();
        EXPECT_TRUE(nume().isEmpty()) << r.shapes;
    }
    EXPECT_TRUE(u.atinse.isEmpty());

    run("set_variables", R"({"variables": {"L": "600", "V1": "1"}})");
    // D1 uses D3, which comes later in the same call, and still gets w = 42, so formulas are
    // computed after all the shapes are in. The second D1 becomes D2, and the circle V1 becomes C1
    // because a variable has that name.
    const Json a = run_json("add_shapes", R"({"shapes": [
        {"nume": "D1", "tip": "dreptunghi", "campuri": {"w": "D3.lat", "h": 10}},
        {"nume": "D1", "tip": "dreptunghi", "campuri": {"w": "L", "h": 10, "culoare_x": "7"}},
        {"nume": "V1", "tip": "cerc", "campuri": {"r": 5}},
        {"nume": "D3", "tip": "dreptunghi", "layer": "NOU", "campuri": {"w": 42, "h": 1}},
        {"tip": "polilinie", "campuri": {"puncte": "[[0, 0, 0], [10, 0], [10, 10]]"}},
        {"tip": "polilinie", "puncte": [[5, 7], [1.0, "L/2 ", 0.5, 3]], "inchisa": false},
        {"tip": "text", "text": "Ușă"}]})");
    // P2 spans x from 1 to 5 and y from 7 to 300, and its box is laid from 0: 4 wide and 293 high.
    // The text's box is taken from the reply itself, so its size is not fixed here.
    EXPECT_EQ(
        a["shapes"].dump(),
        R"([{"nume":"D1","box":[0.0,0.0,42.0,10.0]},{"nume":"D2","box":[0.0,0.0,600.0,10.0]},)"
        R"({"nume":"C1","box":[-5.0,-5.0,5.0,5.0]},{"nume":"D3","box":[0.0,0.0,42.0,1.0]},)"
        R"({"nume":"P1","box":[0.0,0.0,10.0,10.0]},{"nume":"P2","box":[0.0,0.0,4.0,293.0]},)"
        R"({"nume":"T1","box":)" +
            a["shapes"][6]["box"].dump() + "}]");
    EXPECT_EQ(u.atinse, (QStringList{"D1", "D2", "C1", "D3", "P1", "P2", "T1"}));
    // A field the type does not know is kept as given and is no reason to refuse the shape.
    EXPECT_EQ(f("D2")->campuri.valoare("culoare_x"), "7");
    QStringList c;
    for (const auto& [k, v] : f("D3")->campuri)
        c << k + "=" + v;
    // Fields left out are filled in after the given ones, so a stored shape has its full set.
    EXPECT_EQ(c, (QStringList{"w=42", "h=1", "x=0", "y=0", "r=0", "nx=1", "ny=1", "px=0", "py=0"}));
    ASSERT_NE(ed.doc->layer("NOU"), nullptr);
    // A layer named by a shape is created on the way. Its colour goes by its position, so the
    // second layer takes the entry at index 1.
    EXPECT_EQ(ed.doc->layer("NOU")->culoare, model::CULORI_LAYER()[1]);
    EXPECT_EQ(f("D3")->layer, "NOU");
    EXPECT_EQ(f("D1")->layer, "CONTUR");
    EXPECT_TRUE(f("P1")->inchisa);
    EXPECT_EQ(f("P1")->puncte.size(), 3);
    // Points sent as text inside campuri are moved to the shape's own list and do not stay behind
    // as a field.
    EXPECT_FALSE(f("P1")->campuri.contine("puncte"));
    EXPECT_FALSE(f("P2")->inchisa);
    // The stored points are not shifted as the box is. A missing bulge becomes "0", texts are
    // trimmed, and the fourth entry, 3, is dropped.
    EXPECT_EQ(f("P2")->puncte, (PuncteText{{"5", "7", "0"}, {"1", "L/2", "0.5"}}));
    EXPECT_EQ(f("T1")->text, "Ușă");
    // Only a polyline is closed when the call does not say.
    EXPECT_EQ(f("C1")->inchisa, false);
}

TEST_F(Unelte_, SchimbareaUneiForme) {
    run("set_variables", R"({"variables": {"L": "100", "X": "5"}})");
    run("add_shapes",
        R"({"shapes": [{"nume": "D1", "tip": "dreptunghi", "campuri": {"w": "L", "h": 10}},
        {"nume": "D2", "tip": "dreptunghi", "campuri": {"x": "D1.lat + 5", "w": 1, "h": 1}},
        {"nume": "C1", "tip": "cerc", "campuri": {"cx": "D1.lat", "r": 2}},
        {"nume": "P1", "tip": "polilinie", "puncte": [[0, 0], [1, 1]]}]})");
    // Puts D1 in the middle, so the check after the rename can tell a name replaced in place from
    // one moved to the end.
    u.atinse = {"C1", "D1", "D2"};

    EXPECT_EQ(run("change_shape", R"({"nume": "Z9"})"), "there is no shape Z9");
    const calcul::Calcul* c = ed.calc.get();
    const QString r = run("change_shape", R"({"nume": "D1", "campuri": {"h": 20, "w": "2 +* 3"}})");
    EXPECT_TRUE(r.startsWith("field w: ")) << r.toStdString();
    // Fields are set one at a time in the order sent: h is already changed when w is refused, and
    // w keeps its old formula. The drawing is not recalculated after such a refusal.
    EXPECT_EQ(camp("D1", "h"), "20");
    EXPECT_EQ(camp("D1", "w"), "L");
    EXPECT_EQ(ed.calc.get(), c);

    // Taken names stop the rename after the other changes.
    EXPECT_EQ(run("change_shape", R"({"nume": "D1", "layer": "ALT", "text": 5, "nume_nou": "D2"})"),
              "the name D2 is taken");
    EXPECT_EQ(f("D1")->layer, "ALT");
    EXPECT_EQ(f("D1")->text, "5");
    // X is a variable. Shapes and variables share one set of names, since formulas use both.
    EXPECT_EQ(run("change_shape", R"({"nume": "D1", "nume_nou": "X"})"), "the name X is taken");
    EXPECT_NE(f("D1"), nullptr);

    // Renaming rewrites every formula; the touched list keeps its place.
    ed.selecteaza({"D1"});
    const Json a =
        run_json("change_shape", R"({"nume": "D1", "nume_nou": "Ușa", "inchisa": true})");
    EXPECT_EQ(a["shapes"][0]["nume"], "Ușa");
    // Only the name changes inside the formula; the field after the dot and the rest of the text
    // stay.
    EXPECT_EQ(camp("D2", "x"), "Ușa.lat + 5");
    EXPECT_EQ(camp("C1", "cx"), "Ușa.lat");
    EXPECT_EQ(u.atinse, (QStringList{"C1", "Ușa", "D2"}));
    // The selection holds names, so it has to follow the rename or it would point to no shape.
    EXPECT_EQ(ed.selectie, QStringList{"Ușa"});
    EXPECT_TRUE(f("Ușa")->inchisa);

    // Same or empty new names rename nothing.
    for (const char* arg :
         {R"({"nume": "D2", "nume_nou": "D2"})", R"({"nume": "D2", "nume_nou": ""})",
          R"({"nume": "D2", "campuri": {}, "layer": "", "puncte": null})"})
        EXPECT_TRUE(run("change_shape", arg).startsWith(R"({"shapes": [{"nume": "D2")")) << arg;

    // Points only for polylines; fewer than two are refused.
    EXPECT_TRUE(run("change_shape", R"({"nume": "C1", "puncte": [[0, 0], [1, 1]], "text": "t"})")
                    .startsWith(R"({"shapes")"));
    // Points sent for a circle are ignored, while the text in the same call is still applied.
    EXPECT_TRUE(f("C1")->puncte.isEmpty());
    EXPECT_EQ(f("C1")->text, "t");
    EXPECT_EQ(run("change_shape", R"({"nume": "P1", "puncte": [[0, 0]]})"),
              "a polyline needs at least 2 points");
    // An empty list is a real value and is too short; the null in the loop above counts as not
    // given.
    EXPECT_EQ(run("change_shape", R"({"nume": "P1", "puncte": []})"),
              "a polyline needs at least 2 points");
    // The check comes before the change, so the two old points survive both refusals.
    EXPECT_EQ(f("P1")->puncte.size(), 2);
    run("change_shape", R"({"nume": "P1", "puncte": [[0, 0, 0.5], ["L", 0], [0, "L"]]})");
    EXPECT_EQ(f("P1")->puncte, (PuncteText{{"0", "0", "0.5"}, {"L", "0", "0"}, {"0", "L", "0"}}));
}

TEST_F(Unelte_, StergereaSiLayerele) {
    run("add_shapes", R"({"shapes": [{"nume": "D1", "tip": "dreptunghi", "campuri": {}},
        {"nume": "Ș1", "tip": "dreptunghi", "campuri": {}}, {"nume": "D3", "tip": "dreptunghi", "campuri": {}}]})");
    ed.selecteaza({"D1", "D3"});
    // D1 is asked for twice and reported twice. The number 5 matches no shape and comes back as a
    // number, just as it was sent.
    EXPECT_EQ(run("delete_shapes", R"({"names": ["D1", "X9", "D1", 5]})"),
              R"({"deleted": ["D1", "D1"], "not_found": ["X9", 5]})");
    // A deleted shape leaves the touched list and the selection too, while the other names keep
    // their order.
    EXPECT_EQ(u.atinse, (QStringList{"Ș1", "D3"}));
    EXPECT_EQ(ed.selectie, QStringList{"D3"});
    EXPECT_EQ(run("delete_shapes", R"({"names": ["Ș1"]})"), R"({"deleted": ["\u02181"]})");
    EXPECT_EQ(nume(), QStringList{"D3"});

    EXPECT_EQ(run("add_layer", R"({"nume": "GAURI", "culoare": "#c0392b"})"),
              R"({"layers": ["CONTUR", "GAURI"]})");
    EXPECT_EQ(ed.doc->layer("GAURI")->culoare, "#c0392b");
    // The cases run in turn on one layer. Three or six hex digits after # are taken; a name, five
    // digits, an empty text or a number leave the colour at the #00f of the first case, with no
    // error.
    const struct {
        const char* culoare;
        const char* rezultat;
    } culori[] = {{"\"#00f\"", "#00f"}, {"\"red\"", "#00f"}, {"\"#00ff0\"", "#00f"},
                  {"\"\"", "#00f"},     {"5", "#00f"},       {"\"#123456\"", "#123456"}};
    for (const auto& c : culori) {
        const QString a = QStringLiteral(R"({"nume": "GAURI", "culoare": %1})").arg(c.culoare);
        // Naming a layer that exists changes it in place, so the list does not grow.
        EXPECT_EQ(u.ruleaza("add_layer", J(a.toUtf8().constData())),
                  R"({"layers": ["CONTUR", "GAURI"]})");
        EXPECT_EQ(ed.doc->layer("GAURI")->culoare, c.rezultat) << c.culoare;
    }
    EXPECT_EQ(run("add_layer", R"({"nume": "Găuri"})"),
              R"({"layers": ["CONTUR", "GAURI", "G\u0103uri"]})");
    // Without a colour, the third layer takes the entry at index 2.
    EXPECT_EQ(ed.doc->layer("Găuri")->culoare, model::CULORI_LAYER()[2]);
}
