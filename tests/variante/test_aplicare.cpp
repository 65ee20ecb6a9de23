// One row applied to an independent copy: formulas, text fields, errors, sizes.

#include "ajutor.h"

#include <QTimer>

using namespace ajutor;
using namespace variante;

namespace {

// The question mark makes a missing variable show up as a failed comparison.
QString formula(const editor::Editor& ed, const QString& v) {
    for (const auto& x : ed.doc->variabile)
        if (x.nume == v) return x.formula;
    return "?";
}

// Reads the computed value, not the formula. No case expects a negative number, so -1 can only
// mean that the variable got no value.
double valoare(const editor::Editor& ed, const QString& v) {
    auto it = ed.calc->var.constFind(v);
    return it == ed.calc->var.cend() ? -1 : *it;
}

// The name must belong to a shape of the copy, because the result is dereferenced directly.
QString text_din(const editor::Editor& ed, const QString& n) {
    return ed.doc->forma(n)->text;
}

TEST(Aplicare, FormuleleVariabilelor) {
    auto d = std::make_shared<model::Document>();
    d->variabile = {{"W", "1000"}, {"L", "W/2"}, {"lat", "40"}, {"K", "7"}};
    struct Caz {
        std::initializer_list<std::pair<QString, QString>> val;
        QString var, formula;
        double valoare;
    };
    // In a cell, the variable's own name stands for the drawing's formula, put in as text within
    // parentheses: L + 100 over W/2 becomes (W/2) + 100, that is 600. Only the whole name counts,
    // so L2 and R1.lat stay as they are. With W set to 800 in the same row, L + 10 gives 410. A
    // blank cell keeps the drawing's formula, while 0 is a real value.
    const Caz cazuri[] = {
        {{{"L", "L + 100"}}, "L", "(W/2) + 100", 600},
        {{{"L", "L"}}, "L", "(W/2)", 500},
        {{{"W", "800"}, {"L", "L + 10"}}, "L", "(W/2) + 10", 410},
        {{{"L", "L2 * 2"}}, "L", "L2 * 2", 0},
        {{{"lat", "R1.lat + lat"}}, "lat", "R1.lat + (40)", 40},
        {{{"L", "W"}, {"W", "300"}}, "L", "W", 300},
        {{{"K", "0"}}, "K", "0", 0},
        {{{"K", "  250 "}}, "K", "250", 250},
        {{{"K", "   "}}, "K", "7", 7},
        {{{"Nimic", "5"}}, "K", "7", 7},
    };
    const QByteArray inainte = text_desen(*d);
    for (const Caz& c : cazuri) {
        Rand r;
        for (const auto& [k, v] : c.val)
            r.val.seteaza(k, v);
        // The qualifier is needed: with the using directive above, a bare editor could mean this
        // function or the editor namespace.
        const auto ed = variante::editor(*d, r);
        EXPECT_EQ(formula(*ed, c.var), c.formula) << c.formula.toStdString();
        // L2 and R1 do not exist in this drawing, so these two rows compare the formula text
        // alone.
        if (c.formula != "L2 * 2" && c.formula != "R1.lat + (40)") {
            EXPECT_DOUBLE_EQ(valoare(*ed, c.var), c.valoare) << c.formula.toStdString();
        }
    }
    // The drawing applied to is never changed.
    EXPECT_EQ(text_desen(*d), inainte);
}

TEST(Aplicare, CampurileTextelor) {
    auto d = std::make_shared<model::Document>();
    d->variabile = {{"L", "600.5"}, {"T", "1/3"}, {"Rau", "Nu_exista + 1"}};
    d->adauga(text("T1", "Width {L} mm"));
    d->adauga(text("T2", "{Client}|{T}|{Rau}|{ L}|{9x}"));
    d->adauga(text("T3", "{Client}"));
    struct Caz {
        std::initializer_list<std::pair<QString, QString>> val;
        QString t1, t2, t3;
    };
    // Client is no variable, so its cell goes in as text, 2*3 uncomputed, and a blank or absent
    // cell leaves the braces standing. T shows its value to four decimals, and Rau, whose formula
    // fails, shows 0. A leading blank or digit makes the braces plain text. In the last row T
    // becomes (1/3)*3, hence 1.
    const Caz cazuri[] = {
        {{}, "Width 600.5 mm", "{Client}|0.3333|0|{ L}|{9x}", "{Client}"},
        {{{"Client", "2*3"}, {"L", "600"}}, "Width 600 mm", "2*3|0.3333|0|{ L}|{9x}", "2*3"},
        {{{"Client", "  "}}, "Width 600.5 mm", "{Client}|0.3333|0|{ L}|{9x}", "{Client}"},
        // A field named like a variable shows the variable, whatever its cell says as text.
        {{{"T", "T*3"}}, "Width 600.5 mm", "{Client}|1|0|{ L}|{9x}", "{Client}"},
    };
    for (const Caz& c : cazuri) {
        Rand r;
        for (const auto& [k, v] : c.val)
            r.val.seteaza(k, v);
        const auto ed = variante::editor(*d, r);
        EXPECT_EQ(text_din(*ed, "T1"), c.t1);
        EXPECT_EQ(text_din(*ed, "T2"), c.t2);
        EXPECT_EQ(text_din(*ed, "T3"), c.t3);
    }
}

TEST(Aplicare, CopiaEIndependentaSiGataDeCitit) {
    auto d = usa();
    d->variante = sectiune({rand("A", 2, {{"L", "700"}})});
    d->cam = model::citeste_json(R"({"operatii": [{"forme": ["D1"]}]})");
    // Taken after the rows and cam are set, so the later comparisons cover them too.
    const QByteArray inainte = text_desen(*d);
    const auto ed = variante::editor(*d, rand("A", 2, {{"L", "700"}, {"Name", "Left"}}));
    EXPECT_EQ(text_desen(*d), inainte);
    // Compares addresses, not contents: a shape object shared by both documents would carry edits
    // from the copy back into the drawing.
    for (const auto& f : ed->doc->forme)
        EXPECT_EQ(d->forma(f->nume) == f.get(), false);
    EXPECT_EQ(text_din(*ed, "T1"), "Left");
    EXPECT_EQ(ed->doc->variante, d->variante);
    EXPECT_EQ(ed->doc->cam, d->cam);
    // The copy starts like a newly opened drawing, with nothing to undo, no path, no unsaved
    // change and no selection.
    EXPECT_TRUE(ed->_undo.isEmpty());
    EXPECT_FALSE(ed->cale.has_value());
    EXPECT_FALSE(ed->modificat);
    EXPECT_TRUE(ed->selectie.isEmpty());
    EXPECT_EQ(ed->layer_curent, "CONTUR");
    // The pass is that of the final texts and formulas.
    const auto c = ed->calc->cutii.value("D1");
    // Index 2 is the right edge. D1 starts at 0 and is L wide, so it shows that the row's 700
    // reached the geometry.
    EXPECT_DOUBLE_EQ(c[2], 700);
    EXPECT_EQ(ed->calc->doc, ed->doc.get());
    // Its own snapshot timer, deleted with it.
    EXPECT_TRUE(ed->_ceas_stare->isActive());
    EXPECT_EQ(ed->_ceas_stare->parent(), ed.get());
    // Changing the copy leaves the drawing alone.
    ed->doc->forma("D1")->campuri.seteaza("w", "1");
    ed->doc->variabile[0].formula = "1";
    EXPECT_EQ(text_desen(*d), inainte);
}

TEST(Aplicare, TextRepetatDeORegula) {
    auto d = std::make_shared<model::Document>();
    auto t = text("T1", "{Client}");
    t->regula = reguli::regula_noua("repeta", "R1", Json{{"n", "2"}, {"dx", "100"}});
    d->adauga(t);
    const auto ed = variante::editor(*d, rand("", 1, {{"Client", "Acme"}}));
    // Counted because the loop would also pass if the rule made no copies. With n = 2 there are
    // two copies besides the original, and they carry the filled text, not the field.
    int copii = 0;
    for (const auto& f : ed->doc->forme)
        if (f->copie_de) {
            ++copii;
            EXPECT_EQ(f->text, "Acme");
        }
    EXPECT_EQ(copii, 2);
}

TEST(Erori, VariabileleInainteaFormelor) {
    auto d = std::make_shared<model::Document>();
    d->variabile = {{"A", "1"}, {"L", "Nu_e + 1"}};
    d->adauga(dreptunghi("D1", "0", "0", "Lipsa1", "10"));
    d->adauga(dreptunghi("D2", "0", "0", "10", "Lipsa2"));
    // With no value from the row, L fails, and that hides the errors of both shapes.
    auto ed = variante::editor(*d, Rand());
    auto e = erori(*ed);
    ASSERT_EQ(e.size(), 1);
    EXPECT_TRUE(e[0].startsWith("L: ")) << e[0].toStdString();
    // The row's 5 replaces the broken formula, so the shapes are now reported, in drawing order
    // and each under its own name.
    ed = variante::editor(*d, rand("", 1, {{"L", "5"}}));
    e = erori(*ed);
    ASSERT_EQ(e.size(), 2);
    EXPECT_TRUE(e[0].startsWith("D1: ") && e[0].contains("Lipsa1")) << e[0].toStdString();
    EXPECT_TRUE(e[1].startsWith("D2: ") && e[1].contains("Lipsa2")) << e[1].toStdString();
    EXPECT_TRUE(erori(*variante::editor(*usa(), Rand())).isEmpty());
}

TEST(Marime, CutiaFormelorVizibileFaraCote) {
    auto d = std::make_shared<model::Document>();
    d->layere = {model::Layer{"CONTUR"}, model::Layer{"ASCUNS", "#ff0000", false}};
    d->adauga(dreptunghi("D1", "10", "20", "100", "50"));
    auto a = dreptunghi("D2", "-500", "0", "10", "10");
    a->layer = "ASCUNS";
    d->adauga(a);
    // A dimension reaching x = 900 and y = -300 would stretch the size if it counted, just as the
    // hidden D2 at x = -500 would.
    d->adauga(forma("K1", model::COTA, {{"x1", "0"}, {"y1", "0"}, {"x2", "900"}, {"y2", "0"},
                                        {"x3", "0"}, {"y3", "-300"}}));
    auto r = dreptunghi("R", "200", "0", "10", "10");
    r->regula =
        reguli::regula_noua("repeta", "R1", Json{{"n", "2"}, {"dx", "100"}, {"dy", "0"}});
    d->adauga(r);
    const auto ed = variante::editor(*d, Rand());
    const auto m = marime(*ed);
    ASSERT_TRUE(m);
    // The rule's last copy ends at 200 + 2 * 100 + 10.
    EXPECT_DOUBLE_EQ(m->first, 410 - 10);
    // From the bottom of R at 0 to the top of D1 at 20 + 50.
    EXPECT_DOUBLE_EQ(m->second, 70);
    // Naming only R still takes in the copies its rule made, so the box reaches 410.
    const auto c = _cutie(*ed, {"R"});
    ASSERT_TRUE(c);
    EXPECT_EQ(*c, (calcul::Cutie{200, 0, 410, 10}));
    EXPECT_FALSE(_cutie(*ed, {"K1", "D2"}));
    EXPECT_FALSE(_cutie(*ed, {}));

    // Visibility is read when the size is asked for, so hiding the layers afterwards leaves
    // nothing to measure and the result is empty.
    for (auto& l : ed->doc->layere)
        l.vizibil = false;
    EXPECT_FALSE(marime(*ed));
}

} // namespace
