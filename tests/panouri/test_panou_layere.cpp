/*
 * Exercises the layer panel through clicks, typing and its buttons, and compares the table, the
 * document and the undo count after each. A recalculation of the editor refreshes the rows from
 * the document, while actions in the cells go to the editor and come back as refreshed cells. The
 * panel holds a set of chosen rows beside the single drawing layer, and many tests check that the
 * two stay in step. Colour dialogs and message boxes are answered and recorded in dialoguri.
 */
#include "layere.h"

#include <QHeaderView>

using ajutor::CULORI_LAYERE;
using ajutor::icoana;
using ajutor::Layere;
using panouri::PanouLayere;

TEST_F(Layere, BuiltEmptyAndFilledByTheFirstRecalculation) {
    PanouLayere& pl = arata(std::make_unique<PanouLayere>(ed));
    EXPECT_EQ(pl.title(), "Layers");
    EXPECT_TRUE(pl.toolTip().startsWith("Checkbox = visible. Lock = you see it"));
    EXPECT_EQ(pl.toolTip().count('\n'), 3);
    // Building the panel reads no layers; the row appears only after the recalculation below.
    EXPECT_EQ(pl.tab->rowCount(), 0);
    EXPECT_EQ(pl.tab->columnCount(), 4);
    EXPECT_EQ(pl.tab->horizontalHeaderItem(3)->text(), "Name (you draw on the selected one)");
    for (int c = 0; c < 3; ++c) {
        const QTableWidgetItem* h = pl.tab->horizontalHeaderItem(c);
        // A header cell may have no item at all, which shows the same as an empty text.
        EXPECT_TRUE(!h || h->text().isEmpty());
        EXPECT_EQ(pl.tab->horizontalHeader()->sectionResizeMode(c), QHeaderView::ResizeToContents);
    }
    EXPECT_EQ(pl.tab->horizontalHeader()->sectionResizeMode(3), QHeaderView::Stretch);
    EXPECT_FALSE(pl.tab->verticalHeader()->isVisible());
    EXPECT_EQ(pl.tab->selectionMode(), QAbstractItemView::ExtendedSelection);
    EXPECT_EQ(pl.tab->selectionBehavior(), QAbstractItemView::SelectRows);
    // deschide is not used here, so the fixture's pointer is set by hand before the helpers that
    // work on the panel.
    p = &pl;
    ASSERT_NE(buton("Layer"), nullptr);
    EXPECT_EQ(buton("Layer")->toolTip(), "New layer (you draw on it from now on).");
    // QIcon has no comparison, so icons are told apart by their cache keys.
    EXPECT_EQ(buton("Layer")->icon().cacheKey(), icoana("plus"));
    EXPECT_EQ(buton("Delete")->toolTip(), "Deletes the selected layers (only the empty ones).");
    EXPECT_EQ(buton("Delete")->icon().cacheKey(), icoana("sterge"));

    ed.recalculeaza();
    ASSERT_EQ(pl.tab->rowCount(), 1);
    const QTableWidgetItem* viz = pl.tab->item(0, PanouLayere::C_VIZ);
    EXPECT_EQ(viz->checkState(), Qt::Checked);
    // The flags are compared exactly: the cell can be ticked but not edited as text.
    EXPECT_EQ(viz->flags(), Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
    EXPECT_EQ(viz->toolTip(), "visible / hidden");
    const QTableWidgetItem* lacat = pl.tab->item(0, PanouLayere::C_LACAT);
    EXPECT_EQ(lacat->icon().cacheKey(), icoana("lacat_deschis"));
    // Neither checkable nor editable: the lock changes by a click that the panel handles itself.
    EXPECT_EQ(lacat->flags(), Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    const QTableWidgetItem* cul = pl.tab->item(0, PanouLayere::C_CUL);
    // The column is sized to its contents, so the blanks give the swatch its width.
    EXPECT_EQ(cul->text(), "   ");
    EXPECT_EQ(cul->background().color(), QColor("#1f5fbf"));
    EXPECT_EQ(cul->toolTip(), "click = change color");
    const QTableWidgetItem* nume = pl.tab->item(0, PanouLayere::C_NUME);
    EXPECT_EQ(nume->text(), "CONTUR");
    EXPECT_EQ(nume->toolTip(), "0 shapes");
    EXPECT_TRUE(nume->flags() & Qt::ItemIsEditable);
    // The drawing layer is chosen from the start, without a click.
    EXPECT_EQ(pl.alese(), QStringList{"CONTUR"});
    EXPECT_EQ(pl.tab->currentRow(), 0);
    EXPECT_EQ(pl.tab->currentColumn(), PanouLayere::C_NUME);
}

TEST_F(Layere, CellsFollowTheLayerState) {
    deschide({"A", "B", "C", "D"}, {pe("A", "D1"), pe("A", "D2"), pe("C", "D3")});
    // The state is written straight into the document, which announces nothing, so the cells
    // change only at the recalculation that follows.
    layer("B").vizibil = false;
    layer("C").blocat = true;
    layer("D").vizibil = false;
    layer("D").blocat = true;
    ed.recalculeaza();
    struct Caz {
        const char* nume;
        bool vizibil, blocat;
        int forme;
    };
    // All four pairs of visible and locked, with counts that cover none, one and several shapes.
    const Caz cazuri[] = {
        {"A", true, false, 2}, {"B", false, false, 0}, {"C", true, true, 1}, {"D", false, true, 0}};
    for (int i = 0; i < 4; ++i) {
        const Caz& c = cazuri[i];
        SCOPED_TRACE(c.nume);
        EXPECT_EQ(tab().item(i, PanouLayere::C_VIZ)->checkState(),
                  c.vizibil ? Qt::Checked : Qt::Unchecked);
        const QTableWidgetItem* lacat = tab().item(i, PanouLayere::C_LACAT);
        EXPECT_EQ(lacat->icon().cacheKey(), icoana(c.blocat ? "lacat" : "lacat_deschis"));
        EXPECT_EQ(lacat->toolTip(),
                  c.blocat ? "Locked: you see it, but cannot select its shapes. Click = unlock."
                           : "Click = lock (you see it, but cannot select its shapes).");
        EXPECT_EQ(tab().item(i, PanouLayere::C_CUL)->background().color(),
                  QColor(CULORI_LAYERE[i]));
        const QTableWidgetItem* nume = tab().item(i, PanouLayere::C_NUME);
        EXPECT_EQ(nume->text(), c.nume);
        EXPECT_EQ(nume->toolTip(), c.forme == 1 ? QStringLiteral("1 shape")
                                                : QStringLiteral("%1 shapes").arg(c.forme));
        const bool stins = !c.vizibil || c.blocat;
        // Without a foreground of its own the name is drawn in the default colour, so a lively
        // layer must have no value here at all.
        EXPECT_EQ(nume->data(Qt::ForegroundRole).isValid(), stins);
        if (stins) {
            EXPECT_EQ(nume->foreground().color(), QColor("#8a8f99"));
        }
    }
}

TEST_F(Layere, CheckBoxAndLockCellRecordNoUndoStep) {
    deschide({"A", "B"}, {pe("A", "D1"), pe("B", "D2")});
    // One selected shape on each layer shows which of them hiding or locking takes out of the
    // selection.
    ed.selecteaza({"D1", "D2"});

    fara_pas([&] { ajutor::clic_bifa(tab(), 0, PanouLayere::C_VIZ); });
    EXPECT_FALSE(layer("A").vizibil);
    EXPECT_EQ(ed.selectie, QStringList{"D2"});
    // The document counts as changed and wants saving, although there is no step to undo.
    EXPECT_TRUE(ed.modificat);
    EXPECT_EQ(tab().item(0, PanouLayere::C_VIZ)->checkState(), Qt::Unchecked);
    EXPECT_EQ(tab().item(0, PanouLayere::C_NUME)->foreground().color(), QColor("#8a8f99"));
    fara_pas([&] { ajutor::clic_bifa(tab(), 0, PanouLayere::C_VIZ); });
    EXPECT_TRUE(layer("A").vizibil);
    // The grey is removed, not replaced by another colour.
    EXPECT_FALSE(tab().item(0, PanouLayere::C_NUME)->data(Qt::ForegroundRole).isValid());

    fara_pas([&] { ajutor::clic(tab(), 1, PanouLayere::C_LACAT); });
    EXPECT_TRUE(layer("B").blocat);
    // Locking B dropped D2, and showing A again had not brought D1 back into the selection.
    EXPECT_TRUE(ed.selectie.isEmpty());
    EXPECT_EQ(tab().item(1, PanouLayere::C_LACAT)->icon().cacheKey(), icoana("lacat"));
    EXPECT_EQ(tab().item(1, PanouLayere::C_NUME)->foreground().color(), QColor("#8a8f99"));
    EXPECT_EQ(ed.layer_curent, "B"); // the pressed row became the drawing layer
    fara_pas([&] { ajutor::clic(tab(), 1, PanouLayere::C_LACAT); });
    EXPECT_FALSE(layer("B").blocat);
    EXPECT_EQ(tab().item(1, PanouLayere::C_LACAT)->icon().cacheKey(), icoana("lacat_deschis"));
    EXPECT_TRUE(dialoguri.mesaje.isEmpty());
}

TEST_F(Layere, SwatchAsksForAColour) {
    deschide({"A", "B"});
    // An invalid colour is what a cancelled dialog returns: the question is asked, but nothing is
    // recorded.
    dialoguri.raspuns_culoare = QColor(); // cancelled
    pas([&] { ajutor::clic(tab(), 1, PanouLayere::C_CUL); }, 0);
    ASSERT_EQ(dialoguri.culori.size(), 1);
    EXPECT_EQ(dialoguri.culori[0].titlu, "Color of layer B");
    EXPECT_EQ(dialoguri.culori[0].initiala, QColor(CULORI_LAYERE[1]));
    EXPECT_EQ(dialoguri.culori[0].parinte, p);
    EXPECT_EQ(layer("B").culoare, CULORI_LAYERE[1]);

    dialoguri.raspuns_culoare = QColor(0xAB, 0xCD, 0xEF);
    pas([&] { ajutor::clic(tab(), 1, PanouLayere::C_CUL); }, 1);
    // The colour is stored as lower case hex text, whatever way it was given.
    EXPECT_EQ(layer("B").culoare, "#abcdef");
    EXPECT_EQ(layer("A").culoare, CULORI_LAYERE[0]);
    EXPECT_EQ(tab().item(1, PanouLayere::C_CUL)->background().color(), QColor("#abcdef"));
}

TEST_F(Layere, RenameInPlace) {
    deschide({"A", "B", "C"}, {pe("B", "D1")});
    struct Caz {
        const char* text;
        const char* mesaj; // nullptr: accepted (or nothing to do)
        const char* dupa;
        int pasi;
    };
    // The cases run in order on one table, so the accepted rename has to be last: the earlier ones
    // expect to find B. Blanks at both ends are cut before the name is judged, so " B " equals the
    // old name and "  " counts as empty.
    const Caz cazuri[] = {
        {"B", nullptr, "B", 0},
        {" B ", nullptr, "B", 0}, // the same name: the cell shows it again
        {"  ", "The layer needs a name.", "B", 0},
        {"C", "A layer named C already exists.", "B", 0},
        {" USI ", nullptr, "USI", 1},
    };
    for (const Caz& c : cazuri) {
        SCOPED_TRACE(c.text);
        // Earlier refusals are dropped so that each case sees only its own.
        dialoguri.mesaje.clear();
        ajutor::dublu_clic(tab(), 1, PanouLayere::C_NUME);
        pas([&] { ajutor::scrie(tab(), QString::fromUtf8(c.text)); }, c.pasi);
        if (c.mesaj) {
            // A refused text is told at the cell, and the row list below shows that the old name
            // stays.
            ajutor::refuzat_in_celula(tab(), QString::fromUtf8(c.text), QString::fromUtf8(c.mesaj),
                                      dialoguri.mesaje);
        } else {
            EXPECT_TRUE(dialoguri.mesaje.isEmpty());
        }
        EXPECT_EQ(nume_randuri(), QStringList({"A", c.dupa, "C"}));
    }
    // The shape's layer name changed together with the layer.
    EXPECT_EQ(f("D1").layer, "USI");
    // The renamed row was the drawing layer: the editor follows it, and so
    // does the chosen row.
    verifica_alese({"USI"}, "USI");

    // A chosen layer that is not the drawing layer loses its row by a
    // rename. (A double click makes its row the drawing layer first, so the
    // cell is written as an editor would.)
    ajutor::clic(tab(), 0, PanouLayere::C_NUME, Qt::ControlModifier);
    // The Ctrl click adds A and makes it the drawing layer, while USI stays chosen.
    verifica_alese({"A", "USI"}, "A");
    pas([&] { tab().item(1, PanouLayere::C_NUME)->setText("USA"); }, 1);
    EXPECT_EQ(nume_randuri(), QStringList({"A", "USA", "C"}));
    // A written name that is refused is told under its cell too, never in a box.
    pas([&] { tab().item(1, PanouLayere::C_NUME)->setText("C"); }, 0);
    EXPECT_EQ(nume_randuri(), QStringList({"A", "USA", "C"}));
    const QLabel* l = comenzi::refuz_celula(&tab());
    // Without the label the next line would read through a null pointer.
    ASSERT_TRUE(l);
    EXPECT_EQ(l->text(), "A layer named C already exists.");
    EXPECT_TRUE(dialoguri.mesaje.isEmpty());
    // USA is the renamed layer: the remembered choice goes by name, so the new name is not in it
    // and only A is left.
    verifica_alese({"A"}, "A");
}

TEST_F(Layere, ChosenRowsSurviveRefreshes) {
    deschide({"A", "B", "C", "D"});
    ajutor::clic(tab(), 0, PanouLayere::C_NUME);
    verifica_alese({"A"}, "A");
    ajutor::clic(tab(), 2, PanouLayere::C_NUME, Qt::ControlModifier);
    verifica_alese({"A", "C"}, "C");
    ajutor::clic(tab(), 0, PanouLayere::C_NUME, Qt::ControlModifier); // off again
    // A Ctrl click that takes a row out of the choice still makes it the drawing layer, so the two
    // can differ.
    verifica_alese({"C"}, "A");
    ajutor::clic(tab(), 0, PanouLayere::C_NUME, Qt::ControlModifier);
    verifica_alese({"A", "C"}, "A");

    ed.recalculeaza();
    // The refresh restores both rows, not just the drawing one.
    verifica_alese({"A", "C"}, "A");
    // The drawing layer joins the remembered rows at a refresh.
    ed.layer_curent = "D";
    ed.recalculeaza();
    // Setting the drawing layer in code adds its row and leaves the others, unlike a plain click.
    verifica_alese({"A", "C", "D"}, "D");

    ajutor::clic(tab(), 3, PanouLayere::C_NUME);
    // The plain click before it set the anchor at D; Shift extends the choice up to B, and the
    // clicked end becomes the drawing layer.
    ajutor::clic(tab(), 1, PanouLayere::C_NUME, Qt::ShiftModifier);
    verifica_alese({"B", "C", "D"}, "B");

    // A chosen layer that goes is no longer chosen; the others stay.
    ed.doc->layere.removeAt(2);
    // The layer was taken straight out of the document, so the panel learns of it only here.
    ed.recalculeaza();
    EXPECT_EQ(nume_randuri(), QStringList({"A", "B", "D"}));
    verifica_alese({"B", "D"}, "B");
}

TEST_F(Layere, NewLayerIsChosenBesideTheOthers) {
    deschide({"CONTUR", "LAYER1"});
    pas([&] { QTest::mouseClick(buton("Layer"), Qt::LeftButton); }, 1);
    EXPECT_EQ(nume_randuri(), QStringList({"CONTUR", "LAYER1", "LAYER2"}));
    // LAYER1 is taken, so the next number is used. CONTUR, chosen at opening, stays in the choice.
    verifica_alese({"CONTUR", "LAYER2"}, "LAYER2");
}

TEST_F(Layere, DeleteTriesEveryChosenLayer) {
    struct Caz {
        const char* nume;
        QStringList layere;
        QStringList alese;
        QStringList raman;
        int pasi;
        const char* cutie; // nullptr: no box
    };
    // Each deleted layer is an undo step of its own. Of three empty layers A and B go, then C is
    // refused as the last one: two steps and one box. Several refusals share a box, one per line.
    const Caz cazuri[] = {
        {"only empty layers",
         {"A", "B", "C"},
         {"A", "B", "C"},
         {"C"},
         2,
         "At least one layer must remain."},
        {"a layer with shapes",
         {"P", "B"},
         {"P", "B"},
         {"P"},
         1,
         "Layer P has 3 shapes. Move or delete them first."},
        {"two refusals",
         {"P", "Q", "B"},
         {"P", "Q"},
         {"P", "Q", "B"},
         0,
         "Layer P has 3 shapes. Move or delete them first.\n"
         "Layer Q has 1 shape. Move or delete it first."},
        {"all deletable", {"P", "B", "C"}, {"B", "C"}, {"P"}, 2, nullptr},
    };
    for (const Caz& c : cazuri) {
        SCOPED_TRACE(c.nume);
        // P holds three shapes and Q one, where they are layers.
        deschide(c.layere);
        for (const auto& [layer, nume] :
             {std::pair{"P", "D1"}, {"P", "D2"}, {"P", "D3"}, {"Q", "D4"}})
            if (c.layere.contains(layer)) ed.doc->adauga(pe(layer, nume));
        // The shapes were added to the document directly, so the panel still has to be refreshed.
        ed.recalculeaza();
        for (const QString& n : c.alese)
            ajutor::clic(tab(), c.layere.indexOf(n), PanouLayere::C_NUME,
                         n == c.alese.first() ? Qt::NoModifier : Qt::ControlModifier);
        // Stops here if the clicks chose other rows, since Delete would then act on the wrong
        // layers.
        ASSERT_EQ(p->alese(), c.alese);
        dialoguri.mesaje.clear();
        const qsizetype inainte = pasi();
        QTest::mouseClick(buton("Delete"), Qt::LeftButton);
        // The difference is used because the history is not assumed to be empty at this point.
        EXPECT_EQ(pasi() - inainte, c.pasi);
        EXPECT_EQ(nume_randuri(), c.raman);
        if (c.cutie) {
            ASSERT_EQ(dialoguri.mesaje.size(), 1);
            EXPECT_EQ(dialoguri.mesaje[0].titlu, "Layer");
            // A refusal is shown as information, not as an error.
            EXPECT_EQ(dialoguri.mesaje[0].fel, panouri::FelMesaj::Informatie);
            EXPECT_EQ(dialoguri.mesaje[0].text, c.cutie);
        } else {
            EXPECT_TRUE(dialoguri.mesaje.isEmpty());
        }
    }
}

TEST_F(Layere, DeletingTheDrawingLayerMovesItToTheFirst) {
    deschide({"A", "B", "C"}, {pe("A", "D1")});
    ajutor::clic(tab(), 2, PanouLayere::C_NUME);
    QTest::mouseClick(buton("Delete"), Qt::LeftButton);
    EXPECT_EQ(nume_randuri(), QStringList({"A", "B"}));
    // The deleted C was the drawing layer, and drawing needs a layer that exists.
    EXPECT_EQ(ed.layer_curent, "A");
    EXPECT_EQ(tab().currentRow(), 0);
    EXPECT_EQ(tab().currentColumn(), PanouLayere::C_NUME);

    // With no chosen row there is nothing to delete and nothing to say.
    tab().clearSelection();
    // Clearing the selection empties the choice without touching the drawing layer, which Delete
    // must not fall back on.
    ASSERT_TRUE(p->alese().isEmpty());
    pas([&] { QTest::mouseClick(buton("Delete"), Qt::LeftButton); }, 0);
    EXPECT_TRUE(dialoguri.mesaje.isEmpty());
}

TEST_F(Layere, Screenshot) {
    deschide({"CONTUR", "GAURI", "GRAVURA", "FREZARE", "LAYER1"},
             {pe("CONTUR", "D1"), pe("GAURI", "D2"), pe("GAURI", "D3"), pe("GRAVURA", "D4")});
    // One hidden and one locked layer put the dimmed names and the closed lock into the picture.
    ed.seteaza_layer_vizibil("GRAVURA", false);
    ed.seteaza_layere_blocate({"FREZARE"}, true);
    ajutor::clic(tab(), 1, PanouLayere::C_NUME);
    ajutor::clic(tab(), 3, PanouLayere::C_NUME, Qt::ControlModifier);
    const QImage img = p->grab().toImage();
    EXPECT_TRUE(img.save(captura("panou_layere.png")));
    // The chosen rows are highlighted, the others not.
    const QRect r1 = ajutor::celula(tab(), 1, PanouLayere::C_NUME);
    const QRect r2 = ajutor::celula(tab(), 2, PanouLayere::C_NUME);
    // Cells are measured in the viewport but the picture is of the whole panel, so this offset is
    // added to each point.
    const QPoint o = tab().viewport()->mapTo(p, QPoint(0, 0));
    // Near the right edge of the name column, clear of the text; only the x is used.
    const QPoint colt(r1.right() - 4, 0);
    EXPECT_NE(img.pixelColor(o + QPoint(colt.x(), r1.center().y())),
              img.pixelColor(o + QPoint(colt.x(), r2.center().y())));
    // A chosen row still shows its colour in the swatch.
    const QPoint s1 = ajutor::celula(tab(), 1, PanouLayere::C_CUL).center();
    // The highlight of the row must not cover the layer's own colour.
    EXPECT_EQ(img.pixelColor(o + s1), QColor(CULORI_LAYERE[1]));

    // Called with the open menu, so it has to be set before the right click below.
    dialoguri.in_meniu = [](QMenu& m) { EXPECT_TRUE(m.grab().save(captura("meniu_layere.png"))); };
    ajutor::clic_dreapta(tab(), 1, PanouLayere::C_NUME);
}
