/*
 * Exercises the formula fields of the properties panel, first a single field on its own, then the
 * fields inside the panel with a shape selected. A typed text either becomes one undo step, after
 * which the page is refreshed in place, or is refused with a message box and the stored text
 * returns. Error lines, locked distances and the length label are checked by changing the document
 * or the calculated results and reading the widgets again. The panel tests begin with deschide or
 * deschide_d1, which set up shapes, selection and variables. Comparing p->widget() before and
 * after an action tells a refresh from a rebuild, because a rebuild makes a new page.
 */
#include "proprietati.h"

#include "editor/editor.h"

#include <QGroupBox>
#include <QSignalSpy>
#include <QDoubleSpinBox>

using panouri::CampFormula;

namespace {

class Campuri : public ajutor::ProprietatiTest {
public:
    // D1 is 100 wide and 50 high, and L = 300 lets the tests check easy results such as L/2 = 150.
    void deschide_d1() {
        deschide({ajutor::dreptunghi("D1", "0", "0", "100", "50")}, {"D1"}, {{"L", "300"}});
    }
};

TEST(CampFormula, ShowsStoredTextStyleAndValue) {
    // The error style wins over the formula style, and the label appears only for a formula that
    // has a value. So 12.5 shows none, and neither does L/2 without a result.
    struct Caz {
        QString text;
        std::optional<double> valoare;
        bool eroare;
        QString stil;
        QString eticheta;
    } cazuri[] = {
        {"12.5", 12.5, false, "", ""},
        {"L/2", 150, false, panouri::STIL_FORMULA, "= 150"},
        {"L/2", 150, true, panouri::STIL_EROARE, "= 150"},
        {"L/2", std::nullopt, false, panouri::STIL_FORMULA, ""},
        {"", 0, false, "", ""},
        {"L/3", 100.0 / 3, false, panouri::STIL_FORMULA, "= 33.3333"},
    };
    for (const Caz& c : cazuri) {
        SCOPED_TRACE(c.text.toStdString());
        int apeluri = 0;
        // Counts the calls the field makes when it believes the user has finished an edit.
        CampFormula f([&](const QString&) {
            ++apeluri;
            return std::optional<QString>();
        });
        f.seteaza(c.text, c.valoare, c.eroare);
        EXPECT_EQ(f.edit->text(), c.text);
        EXPECT_EQ(f.edit->styleSheet(), c.stil);
        EXPECT_EQ(f.valoare->text(), c.eticheta);
        EXPECT_EQ(f.edit->toolTip(), panouri::AJUTOR_FORMULE());
        // Filling the field from code must not pass for typing, or a refresh would start an edit
        // of its own.
        EXPECT_EQ(apeluri, 0);
    }
    // The panel counts an empty text as no formula; the formula module does.
    EXPECT_FALSE(panouri::e_formula_panou(""));
    EXPECT_TRUE(panouri::e_formula_panou("L*2"));
    // A sign and a decimal point still make a plain number.
    EXPECT_FALSE(panouri::e_formula_panou("-3.5"));
}

TEST_F(Campuri, TypedFormulaIsOneUndoStepAndShowsItsValue) {
    deschide_d1();
    // Steps are counted from here, so the test does not depend on what opening the panel left in
    // the history.
    const qsizetype inainte = pasi();
    QWidget* pagina = p->widget();
    tasteaza("w", "L/2");
    EXPECT_EQ(camp("D1", "w"), "L/2");
    EXPECT_EQ(pasi() - inainte, 1);
    EXPECT_EQ(p->widget(), pagina) << "a field edit refreshes, it does not rebuild";
    CampFormula* w = cf("w");
    EXPECT_EQ(w->edit->text(), "L/2");
    EXPECT_EQ(w->edit->styleSheet(), panouri::STIL_FORMULA);
    EXPECT_EQ(w->valoare->text(), "= 150");
    // The stored form comes back: a plain number rewritten, spaces gone.
    tasteaza("h", "  07.50 ");
    EXPECT_EQ(camp("D1", "h"), "7.5");
    EXPECT_EQ(cf("h")->edit->text(), "7.5");
    EXPECT_EQ(pasi() - inainte, 2);
    // Only spaces around the stored text apply nothing.
    tasteaza("h", " 7.5  ");
    // The trimmed text equals the stored 7.5, so the count stays at 2.
    EXPECT_EQ(pasi() - inainte, 2);
    EXPECT_TRUE(dialoguri.mesaje.isEmpty());
}

TEST_F(Campuri, RefusedFormulaShowsItsBoxAndChangesNothing) {
    deschide_d1();
    // A full copy of the drawing, taken before the refusal, to show that nothing else in the
    // document moved either.
    const model::Json desen = ed.doc->to_dict().ca_json();
    const qsizetype inainte = pasi();
    const std::optional<QString> motiv = ed.verifica("L*");
    ASSERT_TRUE(motiv);
    CampFormula* w = cf("w");
    QString stil_in_cutie;
    // Runs while the box is open, which is the only moment the field is seen in the error style:
    // after the box closes the style is plain again. It has to be set before the typing.
    dialoguri.in_mesaj = [&] { stil_in_cutie = w->edit->styleSheet(); };
    tasteaza("w", "L*");
    ASSERT_EQ(dialoguri.mesaje.size(), 1);
    EXPECT_EQ(dialoguri.mesaje[0].titlu, "Formula");
    // The refusal, then where the text stops making sense.
    EXPECT_EQ(dialoguri.mesaje[0].text,
              *motiv + "\nThe formula ends too early: something is missing at the end.");
    EXPECT_EQ(dialoguri.mesaje[0].parinte, w);
    EXPECT_EQ(dialoguri.mesaje[0].fel, panouri::FelMesaj::Avertisment);
    EXPECT_EQ(stil_in_cutie, panouri::STIL_EROARE);
    EXPECT_EQ(pasi(), inainte);
    EXPECT_TRUE(model::egal(ed.doc->to_dict().ca_json(), desen));
    EXPECT_EQ(w->edit->text(), "100");
    EXPECT_EQ(w->edit->styleSheet(), "");
    // The text goes back to 100, but the reason stays readable in the tooltip, in front of the
    // usual help.
    EXPECT_TRUE(w->edit->toolTip().startsWith(*motiv + "\n\n"));
    // The next accepted edit puts the plain help back.
    tasteaza("w", "120");
    EXPECT_EQ(w->edit->toolTip(), panouri::AJUTOR_FORMULE());
    EXPECT_EQ(dialoguri.mesaje.size(), 1);
}

// The hook makes the field finish a second time while the first finish is still waiting in the
// box. The field has to ignore the nested one, otherwise a second box would open.
TEST_F(Campuri, OneEnterGivesOneCallEvenWhenTheBoxTakesTheFocus) {
    deschide_d1();
    CampFormula* w = cf("w");
    // A real box takes the focus: the field finishes its edit once more.
    dialoguri.in_mesaj = [&] { Q_EMIT w->edit->editingFinished(); };
    tasteaza("w", "L*");
    EXPECT_EQ(dialoguri.mesaje.size(), 1);
}

TEST_F(Campuri, RecalculationWhileTypingKeepsTextAndFocus) {
    deschide({ajutor::dreptunghi("D1", "0", "0", "100", "50")}, {"D1"}, {{"L", "300"}});
    QWidget* pagina = p->widget();
    // The false leaves the edit unfinished, so the field keeps the focus with half a formula in
    // it.
    tasteaza("w", "L/", false);
    CampFormula* w = cf("w");
    ASSERT_TRUE(w->edit->hasFocus());
    // Another value of the same shape changes under the typing.
    ed.seteaza_camp("D1", "h", "L/8");
    EXPECT_EQ(p->widget(), pagina);
    EXPECT_TRUE(w->edit->hasFocus());
    // The stored width is still 100. The refresh must skip the field being typed in, yet update h
    // beside it, where 300 / 8 gives 37.5.
    EXPECT_EQ(w->edit->text(), "L/");
    EXPECT_EQ(cf("h")->edit->text(), "L/8");
    EXPECT_EQ(cf("h")->valoare->text(), "= 37.5");
    // Finishing with exactly the stored text applies nothing.
    const qsizetype inainte = pasi();
    // setText alone does not finish an edit; the Return key below does.
    w->edit->setText("100");
    QTest::keyClick(w->edit, Qt::Key_Return);
    EXPECT_EQ(pasi(), inainte);
}

TEST_F(Campuri, ErrorMarksFollowTheItemsOfTheErrorText) {
    deschide({ajutor::dreptunghi("D0", "-50", "-50", "400", "400"),
              ajutor::forma("L1", "linie", {{"x1", "0"}, {"y1", "0"}, {"x2", "10"}, {"y2", "0"}})},
             {"L1"});
    // Only a whole item name before the colon marks a field. "nx1" and "y1x" contain x1 and y1 but
    // must mark nothing.
    struct Caz {
        QString eroare;
        QStringList marcate;
    } cazuri[] = {
        {"x1: no such name; y2: division by zero", {"x1", "y2"}},
        {"x2: bad", {"x2"}},
        {"nx1: bad; y1x: bad", {}},
        {"", {}},
    };
    for (const Caz& c : cazuri) {
        SCOPED_TRACE(c.eroare.toStdString());
        // The error is planted in the calculated results and only the panel is refreshed, since a
        // recalculation would work the errors out anew.
        ed.calc->erori.insert("L1", c.eroare);
        // A shape without an error has no entry at all, so the empty case removes it again.
        if (c.eroare.isEmpty()) ed.calc->erori.remove("L1");
        p->reimprospateaza();
        for (const QString k : {"x1", "y1", "x2", "y2"})
            EXPECT_EQ(cf(k)->edit->styleSheet() == panouri::STIL_EROARE, c.marcate.contains(k))
                << k.toStdString();
        EXPECT_EQ(p->_eroare->text(), c.eroare.isEmpty() ? "" : "Error: " + c.eroare);
    }
}

TEST_F(Campuri, ErrorAndWarningLines) {
    deschide({ajutor::dreptunghi("D1")}, {"D1"});
    struct Caz {
        QString eroare, nota, text;
    } cazuri[] = {
        {"", "a; b; c", "Warning: a; b; c"},
        {"", "a; b; c; d; e", "Warning: a; b; c ..."},
        {"w: bad", "a", "Error: w: bad\nWarning: a"},
        {"", "", ""},
    };
    // At most three warnings are listed: "a; b; c" is shown whole, while five are cut after c and
    // end in dots. An error takes its own line above the warning.
    for (const Caz& c : cazuri) {
        SCOPED_TRACE(c.text.toStdString());
        // All cases use D1, so what the previous one left is removed first.
        ed.calc->erori.remove("D1");
        ed.calc->note.remove("D1");
        if (!c.eroare.isEmpty()) ed.calc->erori.insert("D1", c.eroare);
        if (!c.nota.isEmpty()) ed.calc->note.insert("D1", c.nota);
        p->reimprospateaza();
        EXPECT_EQ(p->_eroare->text(), c.text);
    }
}

TEST_F(Campuri, LockedDistancesShowTheirValueAndDriveGreyFields) {
    auto d2 = ajutor::dreptunghi("D2", "10", "10", "30", "20");
    deschide({ajutor::dreptunghi("D1", "0", "0", "100", "50"), d2}, {"D2"});
    // A false result goes with a lock that was accepted, as the checked boxes below confirm.
    EXPECT_FALSE(ed.blocheaza("D2", "st"));
    EXPECT_FALSE(ed.blocheaza("D2", "dr"));
    // Leaving D2 and choosing it again makes the panel show it with the locks already in place.
    ed.selecteaza({"D1"});
    alege({"D2"});
    // A reference to the panel's own list. Its widgets can be used down to the end of the test
    // because the edit below does not rebuild the page.
    const auto& ui = p->_cote_ui;
    ASSERT_EQ(ui.size(), 4);
    EXPECT_EQ(ui[0].first, "st");
    EXPECT_TRUE(ui[0].second.bifa->isChecked());
    // D2 covers x from 10 to 40 inside D1, which covers 0 to 100. That leaves 10 on the left and
    // 100 - 40 = 60 on the right.
    EXPECT_EQ(ui[0].second.camp->edit->text(), "10");
    EXPECT_EQ(ui[0].second.eticheta->text(), "relative to D1 (left)");
    EXPECT_EQ(ui[1].second.camp->edit->text(), "60");
    EXPECT_EQ(ui[1].second.eticheta->text(), "relative to D1 (right)");
    // Bottom: free, facing D1's bottom edge.
    EXPECT_FALSE(ui[2].second.bifa->isChecked());
    EXPECT_TRUE(ui[2].second.bifa->isEnabled());
    EXPECT_FALSE(ui[2].second.camp->isEnabled());
    EXPECT_EQ(ui[2].second.camp->edit->text(), "10");
    EXPECT_EQ(ui[2].second.eticheta->text(), "free, relative to D1");
    // The width between two locks is greyed and shows the number they make.
    CampFormula* w = cf("w");
    // With both sides locked the width follows from them, 100 - 10 - 60 = 30, so it cannot be
    // typed.
    EXPECT_FALSE(w->isEnabled());
    EXPECT_TRUE(w->toolTip().startsWith("Gray: "));
    EXPECT_TRUE(cf("h")->isEnabled());
    EXPECT_TRUE(widget<QCheckBox>("Width stays fixed (centered)"));

    // Changing a locked distance refreshes, it does not rebuild.
    QWidget* pagina = p->widget();
    const qsizetype inainte = pasi();
    tasteaza(ui[0].second.camp->edit, "15");
    EXPECT_EQ(pasi() - inainte, 1);
    EXPECT_EQ(p->widget(), pagina);
    EXPECT_EQ(f("D2").cote.gaseste("st")->d, "15");
    // The left distance grew from 10 to 15 and the right one kept its 60, so 100 - 15 - 60 leaves
    // 25.
    EXPECT_EQ(w->edit->text(), "25");
    // This error names no single side, so both locked distances are marked.
    ed.calc->erori.insert("D2", "cota: D9 is missing");
    p->reimprospateaza();
    EXPECT_EQ(ui[0].second.camp->edit->styleSheet(), panouri::STIL_EROARE);
    EXPECT_EQ(ui[1].second.camp->edit->styleSheet(), panouri::STIL_EROARE);
}

TEST_F(Campuri, NothingOnASideDisablesItsLock) {
    deschide({ajutor::dreptunghi("D1", "0", "0", "100", "50")}, {"D1"});
    // D1 is alone in the drawing, so no side has anything to measure to.
    for (const auto& [latura, r] : p->_cote_ui) {
        EXPECT_FALSE(r.bifa->isEnabled()) << latura.toStdString();
        EXPECT_EQ(r.eticheta->text(), "nothing on this side");
        EXPECT_EQ(r.camp->edit->text(), "");
    }
    // As soon as a shape lies beyond a side, the next refresh offers it.
    ed.adauga_forma(ajutor::dreptunghi("D2", "200", "0", "10", "10"), false);
    alege({"D1"});
    ed.recalculeaza();
    // D2 starts at x = 200, past the right edge of D1 at 100, so entry 1, the right side, can now
    // be locked but is not locked yet.
    EXPECT_TRUE(p->_cote_ui[1].second.bifa->isEnabled());
    EXPECT_EQ(p->_cote_ui[1].second.eticheta->text(), "free, relative to D2");
}

TEST_F(Campuri, LengthLabel) {
    auto arce = ajutor::polilinie("P1", {}, false);
    // Each point is 10 from the last and the third value 1 bends the segment into a half circle of
    // radius 5, about 15.708 long. The line is open, so 14 points give 13 arcs.
    for (int i = 0; i < 14; ++i)
        arce->puncte.append({QString::number(i * 10), "0", "1"});
    deschide({ajutor::dreptunghi("D1", "0", "0", "10", "20"),
              ajutor::forma("C1", "cerc", {{"cx", "50"}, {"cy", "0"}, {"r", "5"}}), arce},
             {"D1"});
    EXPECT_EQ(p->_lungime->text(), "60 mm");
    alege({"D1", "C1"});
    // The lengths of the selected shapes add up: 60 for the rectangle and 2 * pi * 5 = 31.416 for
    // the circle.
    EXPECT_EQ(p->_lungime->text(), "91.416 mm");
    alege({"P1"});
    const QString t = p->_lungime->text();
    EXPECT_TRUE(t.startsWith("204.204 mm\nArcs: 15.708, 15.708")) << t.toStdString();
    // 13 arcs make 204.204 in total, but only 12 are listed; 12 values have 11 separators, and the
    // dots stand for the rest.
    EXPECT_EQ(t.count(", "), 11);
    EXPECT_TRUE(t.endsWith(" ...")) << t.toStdString();
}

TEST_F(Campuri, RenameByKeys) {
    deschide({ajutor::dreptunghi("D1"), ajutor::dreptunghi("D2", "50")}, {"D1"});
    // The name field is found by the text it shows, so after the rename it has to be looked up
    // under the new name.
    QLineEdit* nume = widget<QLineEdit>("D1");
    ASSERT_TRUE(nume);
    const qsizetype inainte = pasi();
    tasteaza(nume, "D2");
    ASSERT_EQ(dialoguri.mesaje.size(), 1);
    EXPECT_EQ(dialoguri.mesaje[0].titlu, "Name");
    EXPECT_EQ(dialoguri.mesaje[0].text, "The name D2 is already in use.");
    EXPECT_EQ(nume->text(), "D1");
    EXPECT_EQ(pasi(), inainte);
    // A rename rebuilds the page from inside the name field's own signal.
    tasteaza(nume, "Capac");
    // The old page may be gone from here on, so nume is not used again.
    goleste();
    EXPECT_EQ(pasi() - inainte, 1);
    EXPECT_TRUE(ed.doc->forma("Capac"));
    EXPECT_TRUE(widget<QLineEdit>("Capac"));
    // Still the one box from the refused name; the accepted rename opened none.
    EXPECT_EQ(dialoguri.mesaje.size(), 1);
}

} // namespace
