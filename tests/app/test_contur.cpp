// Contours in the real window: a contour of a rectangle or a true circle
// follows its source, and the contour page and the contour tool bar show
// the same settings.

#include "ajutor.h"
#include "andocari/andocari.h"
#include "calcul/calcul.h"
#include "comenzi/bara_panouri.h"

#include <QComboBox>
#include <QDoubleSpinBox>
#include <QToolBar>

using namespace ajutor;

// The helpers drive the window with real clicks and keys, then read the result from the editor's
// last calculation, so a test covers the whole path from input to geometry.
class TestContur : public TestFereastra {
protected:
    // Pins zoom and pan, so the points given by la() don't depend on how the window first framed
    // the drawing. ASSERT_TRUE needs a function that returns void.
    void pregateste() {
        fa();
        f->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(f.get()));
        f->plansa->z = 1;
        f->plansa->tx = 100;
        f->plansa->ty = 600;
        QCoreApplication::processEvents();
    }
    QPointF la(double x, double y) { return f->plansa->la_ecran(x, y); }
    double latime(const QString& n) {
        const calcul::Cutie c = ed().calc->cutii.value(n);
        return c[2] - c[0];
    }
    // L typed into the model-size bar, with nothing selected.
    void seteaza_l(const QString& t) {
        ed().selecteaza({});
        // The field is looked up only once the events raised by clearing the selection have run.
        QCoreApplication::processEvents();
        app::_CampBara* l = f->_campuri_bp.valoare("L");
        ASSERT_TRUE(l);
        QTest::mouseClick(l, Qt::LeftButton);
        // Selecting the old text makes the typed keys replace it instead of adding to it; Return
        // then commits.
        l->selectAll();
        QTest::keyClicks(l, t);
        QTest::keyClick(l, Qt::Key_Return);
        QCoreApplication::processEvents();
    }
    // Hidden widgets are skipped, so the tool whose settings are wanted must be active first.
    // Returns null when none is visible, which callers must check.
    template <class W> W* pe_bara() {
        for (W* w : f->bp->findChildren<W*>())
            if (w->isVisible()) return w;
        return nullptr;
    }
};

TEST_F(TestContur, TheContourOfARectangleAndOfACircleFollowsItsSource) {
    pregateste();
    ed().adauga_variabila();
    ASSERT_FALSE(ed().seteaza_variabila(0, QString("L"), "1040"));
    model::FormaPtr d = dreptunghi("D1", 0, 0, 0, 100);
    d->campuri.seteaza("w", "L/2");
    ed().adauga_forma(d);
    model::DateForma c;
    c.tip = model::CERC;
    c.nume = "C1";
    c.campuri.seteaza("cx", "800");
    c.campuri.seteaza("cy", "50");
    c.campuri.seteaza("r", "L/40");
    ed().adauga_forma(std::make_shared<model::Forma>(std::move(c)));
    ed().selecteaza({});

    // The contour tool, clicked on each shape's outline.
    f->plansa->seteaza_unealta("contur");
    // The middle of the rectangle's left side, as it is 100 high.
    QTest::mouseClick(f->plansa, Qt::LeftButton, {}, la(0, 50).toPoint());
    ASSERT_EQ(ed().selectie.size(), 1);
    const QString cd = ed().selectie.first();
    ASSERT_NE(cd, "D1");
    // The top of the circle: its centre is at y 50 and its radius is 1040/40 = 26.
    QTest::mouseClick(f->plansa, Qt::LeftButton, {}, la(800, 50 + 26).toPoint());
    ASSERT_EQ(ed().selectie.size(), 1);
    const QString cc = ed().selectie.first();
    ASSERT_NE(cc, "C1");
    // The contour lies 5 outside its source on each side: 1040/2 + 2*5 = 530 for the rectangle,
    // 2*(26 + 5) = 62 for the circle.
    EXPECT_DOUBLE_EQ(latime(cd), 530);
    EXPECT_DOUBLE_EQ(latime(cc), 62);

    f->plansa->seteaza_unealta("selectie");
    seteaza_l("2040");
    // With L at 2040 the sources become 1020 wide and 51 in radius, giving 1020 + 10 = 1030 and
    // 2*(51 + 5) = 112.
    EXPECT_DOUBLE_EQ(latime(cd), 1030);
    EXPECT_DOUBLE_EQ(latime(cc), 112);
    act("anuleaza")->trigger();
    EXPECT_DOUBLE_EQ(latime(cd), 530);
    act("reface")->trigger();
    EXPECT_DOUBLE_EQ(latime(cd), 1030);

    // Saved and opened again, it still follows.
    de_salvat = acasa.filePath("contur.quilv");
    ASSERT_TRUE(f->salveaza());
    f->deschide(de_salvat);
    // Opening replaces the document, so the contour is found again by its name, not through a
    // shape kept from before.
    ASSERT_TRUE(ed().doc->forma(cd));
    seteaza_l("1040");
    EXPECT_DOUBLE_EQ(latime(cd), 530);
    EXPECT_DOUBLE_EQ(latime(cc), 62);
}

TEST_F(TestContur, ThePageAndTheToolBarShowTheSameSettings) {
    pregateste();
    f->_docher("contur_d");
    auto* pagina =
        qobject_cast<andocari::DocherContur*>(f->panouri->pagini.valoare("contur_d"));
    ASSERT_TRUE(pagina);
    f->plansa->seteaza_unealta("contur");
    QCoreApplication::processEvents();
    auto* dist = pe_bara<QDoubleSpinBox>();
    ASSERT_TRUE(dist);
    QTest::mouseClick(dist, Qt::LeftButton);
    dist->selectAll();
    QTest::keyClicks(dist, "20");
    QTest::keyClick(dist, Qt::Key_Return);
    QComboBox* colturi = nullptr;
    // Told apart by its entries, since the bar may show several combo boxes.
    for (QComboBox* c : f->bp->findChildren<QComboBox*>())
        if (c->isVisible() && c->count() == 2 && c->itemText(0) == "Round corners") colturi = c;
    ASSERT_TRUE(colturi);
    colturi->setFocus();
    // Up ends on the first of the two entries, "Round corners", whichever was current.
    QTest::keyClick(colturi, Qt::Key_Up);
    QCoreApplication::processEvents();
    ASSERT_TRUE(f->plansa->contur_rotund);
    EXPECT_DOUBLE_EQ(pagina->dist->value(), 20);
    EXPECT_EQ(pagina->colt->currentText(), "Rounded");

    // And back: the page's Side shows on the bar.
    pagina->sens->setFocus();
    // The opposite direction: a change on the page must reach both the canvas flag and the bar.
    QTest::keyClick(pagina->sens, Qt::Key_Down);
    QCoreApplication::processEvents();
    EXPECT_FALSE(f->plansa->contur_exterior);
    QComboBox* sens = nullptr;
    for (QComboBox* c : f->bp->findChildren<QComboBox*>())
        if (c->isVisible() && c->itemText(0) == "Outside") sens = c;
    ASSERT_TRUE(sens);
    EXPECT_EQ(sens->currentText(), "Inside");
}
