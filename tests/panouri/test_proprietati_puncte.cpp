/*
 * Exercises the points table of a polyline: what its cells show, which of them accept typing, and
 * how edits, corner choices and row selection travel between table, drawing and canvas. Every test
 * opens the same four-point shape with deschide_p() and reads cells through small helpers built on
 * tab(). Cell and corner edits keep the page and its widgets, whereas closing the line replaces
 * the page.
 */
#include "proprietati.h"

#include "editor/editor.h"

#include <QHeaderView>
#include <QPushButton>
#include <QSignalSpy>

namespace {

class Puncte : public ajutor::ProprietatiTest {
public:
    // The points cover the special cases: the third has the bulge value that marks a Bezier
    // handle, and the fourth has a formula, L/1000, which is 0.3 with L = 300. The first and last
    // are line ends unless inchisa is true.
    void deschide_p(bool inchisa = false) {
        deschide(
            {ajutor::polilinie(
                "P1",
                {{"0", "0", "0"}, {"80", "0", "0"}, {"80", "40", "1000000"}, {"0", "40", "L/1000"}},
                inchisa, {{"w", "80"}, {"h", "40"}})},
            {"P1"}, {{"L", "300"}});
    }
    QString text(int r, int c) { return tab()->item(r, c)->text(); }
    bool editabil(int r, int c) { return tab()->item(r, c)->flags() & Qt::ItemIsEditable; }
    QColor fundal(int r, int c) { return tab()->item(r, c)->background().color(); }
    // Null when the row has no combo box in column 3, so the result also tells whether the point
    // may have a corner.
    QComboBox* colt(int r) { return qobject_cast<QComboBox*>(tab()->cellWidget(r, 3)); }
    void editeaza(int r, int c, const QString& t) {
        ajutor::dublu_clic(*tab(), r, c);
        ajutor::scrie(*tab(), t);
    }
};

TEST_F(Puncte, CellsShowPointsHandlesAndFormulas) {
    deschide_p();
    ASSERT_TRUE(tab());
    EXPECT_EQ(tab()->rowCount(), 4);
    // 26 per row plus 40, which makes 144 for four rows.
    EXPECT_EQ(tab()->minimumHeight(), 26 * 4 + 40);
    EXPECT_EQ(tab()->horizontalHeaderItem(2)->text(), "Arc");
    EXPECT_EQ(tab()->horizontalHeader()->sectionResizeMode(3), QHeaderView::ResizeToContents);
    EXPECT_EQ(text(1, 0), "80");
    // The Bezier handle: its Arc cell names it and takes no typing.
    EXPECT_EQ(text(2, 2), "Bezier handle");
    EXPECT_FALSE(editabil(2, 2));
    EXPECT_TRUE(editabil(2, 0));
    EXPECT_EQ(fundal(2, 2).alpha(), 0);
    // A formula bulge is no handle: shown on the formula background.
    EXPECT_EQ(text(3, 2), "L/1000");
    EXPECT_TRUE(editabil(3, 2));
    EXPECT_EQ(fundal(3, 2), QColor("#e6f0ff"));
    EXPECT_EQ(fundal(3, 0).alpha(), 0);
    // Open ends and handles have no corner.
    EXPECT_FALSE(colt(0));
    EXPECT_TRUE(colt(1));
    EXPECT_FALSE(colt(2));
    EXPECT_FALSE(colt(3));
    EXPECT_FALSE(editabil(0, 4));
    EXPECT_EQ(tab()->item(0, 4)->toolTip(), "Open line ends and Bezier handles have no corner.");
    EXPECT_FALSE(editabil(1, 3)) << "the corner cell takes no typing";

    // A second refresh over the same drawing writes nothing.
    QSignalSpy scrise(tab()->model(), &QAbstractItemModel::dataChanged);
    p->reimprospateaza();
    EXPECT_EQ(scrise.count(), 0);
    // The handle stops being one: its Arc cell becomes editable again.
    ed.seteaza_punct("P1", 2, 2, "0.5");
    EXPECT_EQ(text(2, 2), "0.5");
    EXPECT_TRUE(editabil(2, 2));
    EXPECT_TRUE(colt(2));
}

TEST_F(Puncte, CellEditsAreOneStepAndRefusalsPutTheTextBack) {
    deschide_p();
    QWidget* pagina = p->widget();
    const qsizetype inainte = pasi();
    editeaza(1, 0, "L/2");
    EXPECT_EQ(f("P1").puncte[1][0], "L/2");
    EXPECT_EQ(pasi() - inainte, 1);
    EXPECT_EQ(p->widget(), pagina);
    EXPECT_EQ(fundal(1, 0), QColor("#e6f0ff"));

    const model::Json desen = ed.doc->to_dict().ca_json();
    // An incomplete formula is refused: the cell goes back to "0", the message carries the reason
    // given by verifica(), and the drawing stays equal to the snapshot.
    editeaza(1, 1, "3*");
    EXPECT_EQ(text(1, 1), "0");
    ajutor::refuzat_in_celula(*tab(), "3*", *ed.verifica("3*"), dialoguri.mesaje);
    EXPECT_EQ(text(1, 1), "0");
    // A number past a number's range is named so, not as "not finite".
    const std::pair<const char*, const char*> nefinite[] = {
        {"1e400", "1e400 is too large for a number. Nothing was changed."},
        {"-1e400", "-1e400 is too far below zero for a number. Nothing was changed."},
        {"nan", "nan is not a number. Nothing was changed."},
    };
    for (const auto& [scris, motiv] : nefinite) {
        editeaza(1, 1, scris);
        ajutor::refuzat_in_celula(*tab(), scris, motiv, dialoguri.mesaje);
        EXPECT_EQ(text(1, 1), "0");
    }
    // Still the single step of the accepted L/2; the four refused entries added none.
    EXPECT_EQ(pasi() - inainte, 1);
    EXPECT_TRUE(model::egal(ed.doc->to_dict().ca_json(), desen));
}

TEST_F(Puncte, CornerComboAndRadius) {
    deschide_p();
    const qsizetype inainte = pasi();
    QComboBox* c = colt(1);
    ASSERT_TRUE(c);
    EXPECT_EQ(c->count(), 4);
    EXPECT_EQ(c->currentText(), "Sharp");
    EXPECT_FALSE(editabil(1, 4));
    c->setFocus();
    // Moving from "Sharp" to the next entry extends the point from three values to five, with a
    // starting radius of 5, and only then does the radius cell accept typing.
    QTest::keyClick(c, Qt::Key_Down);
    EXPECT_EQ(f("P1").puncte[1], (QStringList{"80", "0", "0", "5", "rotunjire"}));
    EXPECT_EQ(pasi() - inainte, 1);
    EXPECT_EQ(colt(1), c) << "the combo box of a row is reused";
    EXPECT_EQ(text(1, 4), "5");
    EXPECT_TRUE(editabil(1, 4));
    editeaza(1, 4, "L/100");
    // The radius is the fourth value of the point and may be a formula; L/100 is 3 here.
    EXPECT_EQ(f("P1").puncte[1][3], "L/100");
    EXPECT_EQ(fundal(1, 4), QColor("#e6f0ff"));
    c->setFocus();
    QTest::keyClick(c, Qt::Key_Up);
    // Going back to "Sharp" drops both the radius and the corner kind, so the formula typed before
    // is not kept.
    EXPECT_EQ(f("P1").puncte[1], (QStringList{"80", "0", "0"}));
    EXPECT_EQ(text(1, 4), "");
    EXPECT_FALSE(editabil(1, 4));
    EXPECT_EQ(pasi() - inainte, 3);
}

TEST_F(Puncte, ClosedAddAndDeleteByClicksRebuildSafely) {
    deschide_p();
    QWidget* pagina = p->widget();
    const qsizetype inainte = pasi();
    QCheckBox* inchisa = widget<QCheckBox>("Closed");
    ASSERT_TRUE(inchisa);
    QTest::mouseClick(inchisa, Qt::LeftButton, {}, QPoint(6, inchisa->height() / 2));
    goleste();
    EXPECT_TRUE(f("P1").inchisa);
    EXPECT_NE(p->widget(), pagina);
    // Once the line is closed its former ends are real corners, but the handle in row 2 still has
    // none.
    EXPECT_TRUE(colt(0));
    EXPECT_TRUE(colt(3));
    EXPECT_FALSE(colt(2));

    QTest::mouseClick(widget<QPushButton>("Point"), Qt::LeftButton);
    goleste();
    ASSERT_EQ(tab()->rowCount(), 5);
    // The new point goes after the last one, (0, 40), and lands 50 to its right as a straight
    // segment with bulge 0.
    EXPECT_EQ(f("P1").puncte[4], (QStringList{"50", "40", "0"}));
    // Delete point takes the current row only.
    ajutor::clic(*tab(), 1, 0);
    QTest::mouseClick(widget<QPushButton>("Delete point"), Qt::LeftButton);
    goleste();
    ASSERT_EQ(tab()->rowCount(), 4);
    // Row 1 was (80, 0); with it gone, the handle at (80, 40) moves up, so a y of 40 proves that
    // the right row was removed.
    EXPECT_EQ(f("P1").puncte[1][1], "40");
    EXPECT_EQ(pasi() - inainte, 3);
}

TEST_F(Puncte, RowsAndCanvasNodesFollowEachOther) {
    deschide_p();
    ajutor::clic(*tab(), 1, 0);
    ajutor::clic(*tab(), 3, 1, Qt::ControlModifier);
    EXPECT_EQ(pl->noduri_alese(), (QSet<int>{1, 3}));
    const qsizetype inainte = pasi();

    pl->seteaza_noduri_alese({0, 2});
    QSet<int> randuri;
    for (const QModelIndex& i : tab()->selectionModel()->selectedRows())
        randuri.insert(i.row());
    EXPECT_EQ(randuri, (QSet<int>{0, 2}));
    // The table following the canvas must not send back a partial selection while its rows change
    // one after another.
    EXPECT_EQ(pl->noduri_alese(), (QSet<int>{0, 2}));

    // Node 7 does not exist in a four-row table, so the table ends up with nothing selected.
    pl->seteaza_noduri_alese({7});
    EXPECT_TRUE(tab()->selectionModel()->selectedIndexes().isEmpty());
    ajutor::clic(*tab(), 1, 0);
    EXPECT_EQ(pl->noduri_alese(), (QSet<int>{1}));
    tab()->clearSelection();
    EXPECT_TRUE(pl->noduri_alese().isEmpty());
    // Selecting nodes is not an edit, so no step is recorded in either direction.
    EXPECT_EQ(pasi(), inainte);
}

} // namespace
