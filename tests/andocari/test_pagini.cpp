// The one-call pages: align and distribute, step and repeat, shaping,
// contour and join curves, each driven by clicks and typing.

#include "ajutor.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QPushButton>
#include <QSpinBox>

using namespace ajutor;

namespace {

// The tests below share one pattern: pune places shapes with known coordinates, pagina opens a
// page, and clicks or typing drive its widgets. Results are then read from the document, the
// selection, the messages and the step count. Calling uita before a refused action lets mesaje be
// compared as a whole list with the single expected text.
class Pagini : public DocherTest {
public:
    QPushButton* dupa_sfat(QWidget& p, const QString& sfat) {
        // Buttons are matched by their exact tooltip, so rewording a tooltip breaks the lookup.
        // ADD_FAILURE does not stop the test, so the caller still receives null.
        for (QPushButton* b : p.findChildren<QPushButton*>())
            if (b->toolTip() == sfat) return b;
        ADD_FAILURE() << "no button " << sfat.toStdString();
        return nullptr;
    }
    // Index 0 of the box is the left edge; the tests read 1 as the bottom, 2 as the right and 3 as
    // the top.
    double st(const QString& n) { return cutie(n)[0]; }
};

TEST_F(Pagini, AliniereSiReferinte) {
    pune({dreptunghi("A", "5", "0", "10", "10"), dreptunghi("B", "30", "20", "10", "30")});
    auto& p = pagina<andocari::DocherAliniere>();
    EXPECT_EQ(p.fata->currentIndex(), 0);
    EXPECT_FALSE(p.cu_spatiu->isChecked());
    EXPECT_FALSE(p.spatiu->isEnabled());
    EXPECT_DOUBLE_EQ(p.spatiu->value(), 10);

    // One shape: refused against the last one, accepted against the origin.
    ed.selecteaza({"A"});
    uita();
    clic(dupa_sfat(p, "Align left"));
    EXPECT_EQ(mesaje, QStringList{"Aligning needs at least two shapes (they align to the last one selected)."});
    EXPECT_EQ(pasi(), 0);
    // Entry 3 aligns to the origin, which needs no second shape: A's left edge goes from 5 to 0.
    // The refused click before it added no step.
    alege(p.fata, 3);
    clic(dupa_sfat(p, "Align left"));
    EXPECT_NEAR(st("A"), 0, 1e-9);
    EXPECT_EQ(pasi(), 1);

    // The top of the box around both.
    ed.selecteaza({"A", "B"});
    // Entry 2 uses the common box. Its top is B's, 20 + 30 = 50, so A's top rises from 10 to 50
    // while B stays put.
    alege(p.fata, 2);
    clic(dupa_sfat(p, "Align top"));
    EXPECT_NEAR(cutie("A")[3], 50, 1e-9);
    EXPECT_NEAR(cutie("B")[3], 50, 1e-9);
    EXPECT_EQ(pasi(), 2);
    ed.anuleaza();
    EXPECT_NEAR(cutie("A")[3], 10, 1e-9);
}

TEST_F(Pagini, DistribuireCuSauFaraSpatiu) {
    pune({dreptunghi("A", "0", "0", "10", "10"), dreptunghi("B", "50", "0", "10", "10"),
          dreptunghi("C", "13", "0", "10", "10")});
    auto& p = pagina<andocari::DocherAliniere>();
    clic(p.cu_spatiu);
    EXPECT_TRUE(p.spatiu->isEnabled());
    scrie(p.spatiu, "5");

    // Two shapes: spacing without a gap is refused; with one it lays out.
    ed.selecteaza({"A", "C"});
    // This second click switches the spacing off again, so the typed 5 must survive while the box
    // is disabled.
    clic(p.cu_spatiu);
    uita();
    clic(dupa_sfat(p, "Equal spacing between shapes (on X)"));
    EXPECT_EQ(mesaje, QStringList{"Distributing needs at least three shapes (two, with a given spacing)."});
    EXPECT_DOUBLE_EQ(p.spatiu->value(), 5); // unchecking keeps it
    clic(p.cu_spatiu);
    clic(dupa_sfat(p, "Equal spacing between shapes (on X)"));
    // A ends at 10, so a 5 mm gap puts C's left edge at 15 instead of 13.
    EXPECT_NEAR(st("C"), 15, 1e-9);

    // An edge code never passes the gap: three left edges spread evenly.
    ed.selecteaza({"A", "B", "C"});
    // The spacing is still switched on at 5 mm here, yet it must not count. The outer left edges
    // are 0 and 50, so C in the middle lands at 25.
    clic(dupa_sfat(p, "Left edges at equal distances"));
    EXPECT_NEAR(st("C"), 25, 1e-9);
    EXPECT_EQ(pasi(), 2);
}

TEST_F(Pagini, RepetareImplicitaSiCuSpatiu) {
    pune({dreptunghi("D1", "0", "0", "20", "10")});
    auto& p = pagina<andocari::DocherRepetare>();
    ed.selecteaza({"D1"});
    clic(buton(p, "Apply"));
    ASSERT_EQ(ed.doc->forme.size(), 4);
    QStringList copii;
    // The copies follow the original in the document, so forme[k] is copy k, with its left edge at
    // 50, 100 and 150. All three form one step, which a single undo removes.
    for (int k = 1; k <= 3; ++k) {
        copii << ed.doc->forme[k]->nume;
        EXPECT_NEAR(st(copii.back()), 50.0 * k, 1e-9);
        EXPECT_NEAR(cutie(copii.back())[1], 0, 1e-9);
    }
    EXPECT_EQ(ed.selectie, copii);
    EXPECT_EQ(pasi(), 1);
    ed.anuleaza();
    EXPECT_EQ(ed.doc->forme.size(), 1);

    // Gaps: 5 mm to the right on a 20 mm selection, 5 mm down on 10 mm.
    ed.selecteaza({"D1"});
    auto& x = p.campuri.at("x");
    auto& y = p.campuri.at("y");
    alege(x.tip, 1);
    scrie(x.distanta, "5");
    alege(y.tip, 1);
    scrie(y.distanta, "5");
    alege(y.directie, 1);
    // A gap adds the selection's size to the step: 20 + 5 = 25 across, and 10 + 5 = 15 downwards,
    // hence -15.
    EXPECT_EQ(p.pas(), (std::array<double, 2>{25, -15}));
    // A negative offset to the left goes right.
    alege(x.tip, 0);
    scrie(x.distanta, "-7");
    alege(x.directie, 1);
    // Entry 2 gives no movement on this axis, even though its distance field still holds 5 and its
    // direction is still down.
    alege(y.tip, 2);
    EXPECT_EQ(p.pas(), (std::array<double, 2>{7, 0}));

    ed.selecteaza({});
    uita();
    clic(buton(p, "Apply"));
    EXPECT_EQ(mesaje, QStringList{"Select the shapes first."});
    EXPECT_EQ(pasi(), 0);
}

TEST_F(Pagini, ShapingUnireSiPastrare) {
    pune({dreptunghi("A", "0", "0", "20", "20"), dreptunghi("B", "10", "10", "20", "20")});
    auto& p = pagina<andocari::DocherShaping>();
    EXPECT_EQ(p.op->currentText(), "Weld");
    uita();
    clic(buton(p, "Apply"));
    EXPECT_EQ(mesaje, QStringList{"At least two closed shapes are needed (rectangle, circle, closed polyline)."});
    EXPECT_EQ(pasi(), 0);

    ed.selecteaza({"A", "B"});
    clic(buton(p, "Apply"));
    ASSERT_EQ(ed.doc->forme.size(), 1);
    EXPECT_EQ(ed.selectie, QStringList{ed.doc->forme[0]->nume});
    ed.anuleaza();
    ASSERT_EQ(ed.doc->forme.size(), 2);

    // Keep sources: B, the target, is replaced; A stays.
    ed.selecteaza({"A", "B"});
    // The last shape selected is the target. The weld result takes B's place under another name,
    // so the count stays at two.
    clic(p.sursa);
    clic(buton(p, "Apply"));
    ASSERT_EQ(ed.doc->forme.size(), 2);
    EXPECT_NE(ed.doc->forma("A"), nullptr);
    EXPECT_EQ(ed.doc->forma("B"), nullptr);
}

TEST_F(Pagini, ConturulScrieInPlansaSiAplica) {
    pune({cerc("C", "0", "0", "10")});
    auto& p = pagina<andocari::DocherContur>();
    EXPECT_EQ(p.sens->currentIndex(), 0);
    EXPECT_DOUBLE_EQ(p.dist->value(), 5);
    EXPECT_EQ(p.pasi->value(), 1);
    EXPECT_EQ(p.colt->currentIndex(), 1);

    alege(p.colt, 0);
    EXPECT_TRUE(pl->contur_rotund);
    scrie(p.dist, "2");
    EXPECT_DOUBLE_EQ(pl->contur_distanta, 2);
    p.pasi->setFocus();
    // Selecting the text first makes the typed 3 replace the 1 already in the box instead of being
    // added to it.
    p.pasi->selectAll();
    QTest::keyClicks(p.pasi, "3");
    EXPECT_EQ(pl->contur_pasi, 3);

    uita();
    clic(buton(p, "Apply"));
    EXPECT_EQ(mesaje, QStringList{"Select the shape for the contour."});
    ed.selecteaza({"C"});
    // The canvas's values win over what the page shows.
    pl->contur_distanta = 1;
    clic(buton(p, "Apply"));
    ASSERT_EQ(ed.doc->forme.size(), 4);
    EXPECT_EQ(ed.selectie.size(), 3);
    for (int k = 1; k <= 3; ++k) {
        const QString n = ed.selectie[k - 1];
        EXPECT_NEAR(cutie(n)[2], 10 + k, 1e-3) << n.toStdString();
    }
    EXPECT_EQ(pasi(), 1);
    ed.anuleaza();
    EXPECT_EQ(ed.doc->forme.size(), 1);
}

TEST_F(Pagini, UnireaCurbelor) {
    pune({linie("L1", 0, 0, 10, 0), linie("L2", 10, 0, 0, 10), linie("L3", 0, 10, 0, 0),
          linie("M1", 20, 0, 30, 0), linie("M2", 30.05, 0, 40, 0)});
    auto& p = pagina<andocari::DocherUnire>();
    EXPECT_DOUBLE_EQ(p.tol->value(), 0.1);
    QPushButton* uneste = buton(p, "Join");

    ed.selecteaza({"M1", "M2"});
    // M1 ends at 30 and M2 starts at 30.05. The 0.05 mm gap is too wide for a tolerance of 0.01
    // but fits within 0.1, where two of the five lines become one.
    scrie(p.tol, "0.01");
    uita();
    clic(uneste);
    EXPECT_EQ(mesaje, QStringList{"Nothing to join: the ends are more than 0.01 mm apart."});
    EXPECT_EQ(pasi(), 0);
    scrie(p.tol, "0.1");
    clic(uneste);
    EXPECT_EQ(ed.doc->forme.size(), 4);

    // These three lines meet end to end in a triangle, so the join must also close the curve, not
    // just chain the segments. Undoing it brings the separate lines back.
    ed.selecteaza({"L1", "L2", "L3"});
    clic(uneste);
    ASSERT_EQ(ed.selectie.size(), 1);
    const model::Forma& r = f(ed.selectie[0]);
    EXPECT_EQ(r.tip, "polilinie");
    EXPECT_TRUE(r.inchisa);
    EXPECT_EQ(pasi(), 2);
    ed.anuleaza();
    EXPECT_NE(ed.doc->forma("L1"), nullptr);
}

} // namespace
