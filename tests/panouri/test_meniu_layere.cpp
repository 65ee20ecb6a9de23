/*
 * Drives the context menu of the layer table with real clicks and checks its entries, their
 * enabled state, their icons and what they do. Opened menus and boxes are recorded in dialoguri,
 * where a test also leaves its answers before the click. The usual path is to choose rows, right
 * click one of them, then compare the recorded entries or the changed document. Undo steps are
 * counted throughout, because visibility and locks record none while edits of layers and shapes
 * do.
 */
#include "layere.h"

using ajutor::icoana;
using ajutor::IntrareMeniu;
using panouri::PanouLayere;

namespace {

const int NUME = PanouLayere::C_NUME;

// A, C hold shapes; B and D are empty.
class Meniu : public ajutor::Layere {
public:
    // Also called by hand in EntriesByState, to rebuild the same four layers for each case.
    void SetUp() override {
        deschide({"A", "B", "C", "D"}, {pe("A", "D1"), pe("A", "D2"), pe("C", "D3")});
    }
    // Chooses rows by clicks: the first plainly, the others with Ctrl.
    void alege(const QStringList& nume) {
        // The plain click on the first name drops whatever was chosen before; the Ctrl clicks then
        // add to it. Names must differ, since the first one is recognised by its value.
        for (const QString& n : nume)
            ajutor::clic(tab(), nume_randuri().indexOf(n), NUME,
                         n == nume.first() ? Qt::NoModifier : Qt::ControlModifier);
        // The comparison is by order as well, so callers list the names from the top row down. A
        // failure here ends only this helper, not the test that called it.
        ASSERT_EQ(p->alese(), nume);
    }
    // The entries of the menu of a right click on the row of `layer`: texts
    // in order, "-" for a separator, "!" before a disabled one.
    QStringList meniu(const QString& layer, Qt::KeyboardModifiers mod = Qt::NoModifier) {
        // Counting before the click proves that this click opened one menu, so that last() below
        // is not a menu left from an earlier call.
        const qsizetype n = dialoguri.meniuri.size();
        ajutor::clic_dreapta(tab(), nume_randuri().indexOf(layer), NUME, mod);
        EXPECT_EQ(dialoguri.meniuri.size(), n + 1);
        // The check above does not stop the function, and last() on an empty list is not allowed.
        if (dialoguri.meniuri.size() != n + 1) return {};
        return texte(dialoguri.meniuri.last());
    }
    // Works for submenus too, as they are lists of the same entries. A separator gives "-", and a
    // disabled "Show all layers" gives "!Show all layers".
    static QStringList texte(const QList<IntrareMeniu>& m) {
        QStringList r;
        for (const IntrareMeniu& i : m)
            r.append(i.separator ? QStringLiteral("-") : (i.activ ? QString() : "!") + i.text);
        return r;
    }
    // Runs the entry `text` of the menu on the row of `layer`.
    void ruleaza(const QString& layer, const QString& text) {
        // The answer is set before the click, because the menu is opened and finished within it.
        // It is cleared afterwards so that a later meniu() only looks and runs nothing.
        dialoguri.alege = text;
        meniu(layer);
        dialoguri.alege.clear();
    }
};

} // namespace

TEST_F(Meniu, RightClickOnAnUnchosenRowChoosesItAlone) {
    alege({"A", "B"});
    // C replaces A and B as the choice, and the texts count for C alone: one shape on it, no shape
    // selected, and the two empty layers B and D.
    const QStringList m = meniu("C");
    verifica_alese({"C"}, "C");
    EXPECT_EQ(m, QStringList({"Select the shapes on C (1)",
                              "!Move the selected shapes here (0)",
                              "Move their shapes to layer",
                              "-",
                              "Hide",
                              "Show",
                              "Show only this one",
                              "!Show all layers",
                              "-",
                              "Lock",
                              "Unlock",
                              "Lock all the others",
                              "!Unlock all layers",
                              "-",
                              "Color...",
                              "Rename",
                              "-",
                              "New Layer",
                              "Delete",
                              "Delete empty layers (2)"}));
    // This refers into the recorded list, so no other menu may be opened while it is in use.
    const QList<IntrareMeniu>& e = dialoguri.meniuri.last();
    // The targets are the layers other than the chosen one.
    EXPECT_EQ(texte(e[2].sub), QStringList({"A", "B", "D"}));
    // A key of 0 is that of a null icon: the target layers carry none.
    for (const IntrareMeniu& s : e[2].sub)
        EXPECT_EQ(s.icoana, 0);
    // One name per entry, in menu order; nullptr stands at the separators, places 3, 8, 13 and 16.
    const char* icoane[] = {"tot",           "layere", "layere",        nullptr,  "ochi_inchis",
                            "ochi",          "ochi",   "ochi",          nullptr,  "lacat",
                            "lacat_deschis", "lacat",  "lacat_deschis", nullptr,  "culoare",
                            "editeaza",      nullptr,  "plus",          "sterge", "sterge"};
    // Stops the test on a different length, since the loop indexes both lists together.
    ASSERT_EQ(e.size(), qsizetype(std::size(icoane)));
    for (qsizetype i = 0; i < e.size(); ++i)
        if (icoane[i]) {
            EXPECT_EQ(e[i].icoana, icoana(icoane[i])) << e[i].text.toStdString();
        }
}

TEST_F(Meniu, RightClickOnAChosenRowKeepsTheChoice) {
    alege({"A", "C"});
    // With two layers chosen the texts turn plural, 2 + 1 shapes are counted, and the two entries
    // that need a single layer, moving the selection here and renaming, are left out.
    const QStringList m = meniu("A");
    verifica_alese({"A", "C"}, "A");
    EXPECT_EQ(m, QStringList({"Select their shapes (3)", "Move their shapes to layer", "-", "Hide",
                              "Show", "Show only these", "!Show all layers", "-", "Lock", "Unlock",
                              "Lock all the others", "!Unlock all layers", "-", "Color...", "-",
                              "New Layer", "Delete", "Delete empty layers (2)"}));
    // The submenu sits at place 1 here, not 2, because the entry for moving the selected shapes is
    // absent.
    EXPECT_EQ(texte(dialoguri.meniuri.last()[1].sub), QStringList({"B", "D"}));

    // Ctrl held on an unchosen row: the row alone, not added to the others.
    alege({"A", "B"});
    meniu("D", Qt::ControlModifier);
    verifica_alese({"D"}, "D");
}

TEST_F(Meniu, EntriesByState) {
    struct Caz {
        const char* nume;
        QStringList alese;
        QStringList selectie;
        // Changes the document before the menu is opened; nullptr keeps the layers as SetUp made
        // them.
        std::function<void(Meniu&)> stare;
        QStringList contine; // entries that must be there, as `meniu` writes them
        QStringList lipsesc;
    };
    // The texts are compared whole, mark and count together. D1 already lies on A, so moving it
    // there is disabled although the count is 1; with D3 from C added, one shape would really move
    // and the entry is enabled with the whole selection counted, 2.
    const Caz cazuri[] = {
        {"an empty layer",
         {"B"},
         {},
         nullptr,
         {"!Select the shapes on B (0)"},
         {"Move their shapes to layer"}},
        {"every layer",
         {"A", "B", "C", "D"},
         {},
         nullptr,
         {"Select their shapes (3)", "!Show only these", "!Lock all the others",
          "Delete empty layers (2)"},
         {"Move their shapes to layer"}},
        {"selection on the chosen layer",
         {"A"},
         {"D1"},
         nullptr,
         {"!Move the selected shapes here (1)"},
         {}},
        {"selection elsewhere",
         {"A"},
         {"D1", "D3"},
         nullptr,
         {"Move the selected shapes here (2)"},
         {}},
        {"hidden and locked layers",
         {"A"},
         {},
         [](Meniu& t) {
             t.ed.seteaza_layer_vizibil("D", false);
             t.ed.seteaza_layere_blocate({"B"}, true);
         },
         {"Show all layers", "Unlock all layers"},
         {}},
        {"no empty layer",
         {"A"},
         {},
         [](Meniu& t) { t.ed.sterge_layere_goale(); },
         {"!Delete empty layers (0)"},
         {}},
        {"every layer empty",
         {"A"},
         {},
         [](Meniu& t) {
             // With no shapes left all four layers count as empty, yet the entry is disabled.
             t.ed.sterge({"D1", "D2", "D3"});
         },
         {"!Delete empty layers (4)"},
         {}},
    };
    for (const Caz& c : cazuri) {
        SCOPED_TRACE(c.nume);
        // The framework has already run this once; running it again keeps a hidden layer or a
        // deleted shape of one case out of the next.
        SetUp();
        if (c.stare) c.stare(*this);
        ed.selecteaza(c.selectie);
        alege(c.alese);
        const QStringList m = meniu(c.alese.first());
        for (const QString& t : c.contine)
            EXPECT_TRUE(m.contains(t)) << t.toStdString() << " in " << m.join(" | ").toStdString();
        for (const QString& t : c.lipsesc)
            EXPECT_FALSE(m.contains(t)) << t.toStdString();
    }
}

TEST_F(Meniu, NoMenuBelowTheLastRow) {
    const QRect ultim = ajutor::celula(tab(), 3, NUME);
    // The point must lie inside the viewport, otherwise the click would miss the table and the
    // absence of a menu would prove nothing.
    ASSERT_LT(ultim.bottom() + 10, tab().viewport()->height());
    ajutor::clic_dreapta(tab(), QPoint(ultim.center().x(), ultim.bottom() + 10));
    EXPECT_TRUE(dialoguri.meniuri.isEmpty());
}

TEST_F(Meniu, SelectTheShapesOfAHiddenLockedLayer) {
    ed.seteaza_layer_vizibil("A", false);
    ed.seteaza_layere_blocate({"A"}, true);
    alege({"A"});
    // The hiding, locking and choosing are done; the journal compared at the end is to hold only
    // what the entry does.
    uita();
    const qsizetype inainte = pasi();
    ruleaza("A", "Select the shapes on A (2)");
    // Showing and unlocking the layer record no undo step, and neither does selecting its shapes.
    EXPECT_EQ(pasi(), inainte);
    EXPECT_TRUE(layer("A").vizibil);
    EXPECT_FALSE(layer("A").blocat);
    EXPECT_EQ(ed.selectie, QStringList({"D1", "D2"}));
    // Showing and unlocking each announce themselves; selecting does not.
    EXPECT_EQ(jurnal, QStringList({"schimbat", "schimbat", "selectie"}));
}

TEST_F(Meniu, MovingShapes) {
    ed.selecteaza({"D1", "D3"});
    alege({"B"});
    // Both shapes move in a single undo step, though they come from different layers.
    pas([&] { ruleaza("B", "Move the selected shapes here (2)"); }, 1);
    EXPECT_EQ(f("D1").layer, "B");
    EXPECT_EQ(f("D3").layer, "B");

    // D1 and D3 are now on B and D2 is still on A, so these two rows cover all three shapes.
    alege({"A", "B"});
    pas([&] { ruleaza("A", "D"); }, 1); // "Move their shapes to layer" > D
    for (const char* n : {"D1", "D2", "D3"})
        EXPECT_EQ(f(n).layer, "D") << n;
}

TEST_F(Meniu, VisibilityAndLocks) {
    struct Caz {
        QStringList alese;
        const char* intrare;
        const char* vizibile; // one letter per layer, "." hidden
        const char* blocate;  // one letter per layer, "." unlocked
    };
    // The cases run one after another on the same document, so each expectation includes what the
    // earlier ones left. After "Hide" gives "..CD", showing A gives "A.CD". Moving or adding a
    // case changes the expected strings of those after it.
    const Caz cazuri[] = {
        {{"A", "B"}, "Hide", "..CD", "...."},
        {{"A"}, "Show", "A.CD", "...."},
        {{"C"}, "Show only this one", "..C.", "...."},
        {{"A"}, "Show all layers", "ABCD", "...."},
        {{"B", "D"}, "Lock", "ABCD", ".B.D"},
        {{"D"}, "Unlock", "ABCD", ".B.."},
        {{"B"}, "Lock all the others", "ABCD", "A.CD"},
        {{"A"}, "Unlock all layers", "ABCD", "...."},
    };
    for (const Caz& c : cazuri) {
        SCOPED_TRACE(c.intrare);
        alege(c.alese);
        const qsizetype inainte = pasi();
        // The click lands on a row already chosen, which keeps the choice, so the entry acts on
        // all the rows of the case.
        ruleaza(c.alese.first(), c.intrare);
        EXPECT_EQ(pasi(), inainte);
        QString viz, bloc;
        for (const model::Layer& l : ed.doc->layere) {
            // The strings compare by position, which works because every layer name here is one
            // letter long.
            viz += l.vizibil ? l.nume : QStringLiteral(".");
            bloc += l.blocat ? l.nume : QStringLiteral(".");
        }
        EXPECT_EQ(viz, c.vizibile);
        EXPECT_EQ(bloc, c.blocate);
    }
}

TEST_F(Meniu, LockAllTheOthersUnlocksTheChosen) {
    // The chosen layer starts locked, to show that the entry sets its lock as well as those of the
    // others.
    ed.seteaza_layere_blocate({"A"}, true);
    alege({"A"});
    ruleaza("A", "Lock all the others");
    for (const model::Layer& l : ed.doc->layere)
        EXPECT_EQ(l.blocat, l.nume != "A") << l.nume.toStdString();
}

TEST_F(Meniu, ColourRenameNewAndDelete) {
    alege({"B", "D"});
    dialoguri.raspuns_culoare = QColor("#123456");
    // One dialog and one undo step serve both layers.
    pas([&] { ruleaza("B", "Color..."); }, 1);
    ASSERT_EQ(dialoguri.culori.size(), 1);
    EXPECT_EQ(dialoguri.culori[0].titlu, "Color of 2 layers");
    // The dialog starts from the colour of B, the first chosen layer, which has index 1.
    EXPECT_EQ(dialoguri.culori[0].initiala, QColor(ajutor::CULORI_LAYERE[1]));
    EXPECT_EQ(layer("B").culoare, "#123456");
    EXPECT_EQ(layer("D").culoare, "#123456");

    // Rename opens the name cell of the clicked row.
    alege({"C"});
    // This only opens the cell editor; the undo step belongs to the typing below.
    ruleaza("C", "Rename");
    pas([&] { ajutor::scrie(tab(), "GAURI"); }, 1);
    EXPECT_EQ(nume_randuri(), QStringList({"A", "B", "GAURI", "D"}));
    // A shape refers to its layer by name, so the rename has to reach D3 too.
    EXPECT_EQ(f("D3").layer, "GAURI");

    // A new layer is chosen beside the rows chosen before.
    alege({"A"});
    pas([&] { ruleaza("A", "New Layer"); }, 1);
    EXPECT_EQ(nume_randuri(), QStringList({"A", "B", "GAURI", "D", "LAYER1"}));
    verifica_alese({"A", "LAYER1"}, "LAYER1");

    // Delete: the empty one goes, the refusal is one box.
    alege({"A", "B"});
    // A is refused for its two shapes and B is deleted, which leaves one step to count.
    pas([&] { ruleaza("A", "Delete"); }, 1);
    EXPECT_EQ(nume_randuri(), QStringList({"A", "GAURI", "D", "LAYER1"}));
    ASSERT_EQ(dialoguri.mesaje.size(), 1);
    EXPECT_EQ(dialoguri.mesaje[0].text, "Layer A has 2 shapes. Move or delete them first.");

    // D and LAYER1 are the empty ones. Both go in one undo step, unlike "Delete", which records
    // one for each layer.
    pas([&] { ruleaza("A", "Delete empty layers (2)"); }, 1);
    EXPECT_EQ(nume_randuri(), QStringList({"A", "GAURI"}));
    // The result is announced as a message of the editor, apart from the boxes recorded in
    // dialoguri.
    EXPECT_EQ(mesaje, QStringList{"Deleted 2 empty layers."});
}
