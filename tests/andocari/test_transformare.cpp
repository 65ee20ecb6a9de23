// The transform page, driven by typing and clicking.

#include "ajutor.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QPushButton>
#include <QSpinBox>
#include <QStackedWidget>

using namespace ajutor;

namespace {

// Types and clicks on the transform page and reads the result from the shapes' boxes (left,
// bottom, right, top), the selection, the undo count and the drawing's text. Each test starts from
// `SetUp` with D1, 20 x 10 at the origin, already selected. Scaling and resizing keep the centre
// of the box in place, so the expected boxes grow on both sides. With copies, the source stays as
// it was and the copies follow it in `forme`.
class Transformare : public DocherTest {
public:
    andocari::DocherTransformare* p = nullptr;

    void SetUp() override {
        pune({dreptunghi("D1", "0", "0", "20", "10")});
        // The page is made before the selection, so that it meets the selection as a change.
        // `uita` comes last and empties the messages, which tests compare as a whole list.
        p = &pagina<andocari::DocherTransformare>();
        ed.selecteaza({"D1"});
        uita();
    }
    void aplica() { clic(buton(*p, "Apply")); }
    void expect_cutie(const QString& n, std::array<double, 4> c) {
        const auto b = cutie(n);
        for (size_t i = 0; i < 4; ++i)
            EXPECT_NEAR(b[i], c[i], 1e-6) << n.toStdString() << " " << i;
    }
};

TEST_F(Transformare, MutareRelativaUnPas) {
    const QByteArray inainte = text();
    scrie(p->px, "10");
    scrie(p->py, "5");
    aplica();
    expect_cutie("D1", {10, 5, 30, 15});
    EXPECT_EQ(pasi(), 1);
    ed.anuleaza();
    EXPECT_EQ(text(), inainte);
}

TEST_F(Transformare, CopiiInLantSubUnSinguPas) {
    scrie(p->px, "10");
    p->copii->setFocus();
    p->copii->selectAll();
    QTest::keyClicks(p->copii, "3");
    aplica();
    expect_cutie("D1", {0, 0, 20, 10});
    ASSERT_EQ(ed.doc->forme.size(), 4);
    // Each copy starts from the one before: copy 3 lies 3 x 10 to the right, at {30, 0, 50, 10}.
    for (int k = 1; k <= 3; ++k)
        expect_cutie(ed.doc->forme[k]->nume, {10.0 * k, 0, 20 + 10.0 * k, 10});
    EXPECT_EQ(ed.selectie, QStringList{ed.doc->forme[3]->nume});
    EXPECT_EQ(pasi(), 1);
    ed.anuleaza();
    EXPECT_EQ(ed.doc->forme.size(), 1);
}

TEST_F(Transformare, PozitieAbsolutaSiCentrulUrmatSelectia) {
    clic(p->relativ); // unchecked: the centre shows
    EXPECT_DOUBLE_EQ(p->px->value(), 10);
    EXPECT_DOUBLE_EQ(p->py->value(), 5);
    scrie(p->px, "100");
    scrie(p->py, "50");
    aplica();
    // The typed position is that of the centre: 100 ± 10 and 50 ± 5.
    expect_cutie("D1", {90, 45, 110, 55});
    EXPECT_DOUBLE_EQ(p->px->value(), 100);
    clic(p->relativ); // checked again: the values stay, Apply moves by them
    aplica();
    expect_cutie("D1", {190, 95, 210, 105});
}

TEST_F(Transformare, ScaraProportionalaSiApoiDoarInaltimea) {
    clic(p->grup->button(2));
    EXPECT_EQ(p->stiva->currentIndex(), 2);
    scrie(p->sx, "200");
    EXPECT_DOUBLE_EQ(p->sy->value(), 200);
    aplica();
    expect_cutie("D1", {-10, -5, 30, 15});
    scrie(p->sy, "50");
    // Width drives height but not the reverse, so the width stays at 200. The next Apply doubles
    // 40 to 80 and halves 20 to 10.
    EXPECT_DOUBLE_EQ(p->sx->value(), 200);
    aplica();
    expect_cutie("D1", {-30, 0, 50, 10});
    EXPECT_EQ(pasi(), 2);
}

TEST_F(Transformare, MarimeaUrmeazaSelectiaFaraLegatura) {
    clic(p->grup->button(3));
    EXPECT_DOUBLE_EQ(p->lat->value(), 20);
    EXPECT_DOUBLE_EQ(p->inalt->value(), 10);
    clic(p->prop_m);
    scrie(p->lat, "40");
    EXPECT_DOUBLE_EQ(p->inalt->value(), 20);
    aplica();
    expect_cutie("D1", {-10, -5, 30, 15});

    // A selection change rewrites both without the link running.
    pune({dreptunghi("D2", "0", "0", "30", "3")});
    ed.selecteaza({"D2"});
    // Had the link run, the old 2:1 ratio would have turned width 30 into height 15.
    EXPECT_DOUBLE_EQ(p->lat->value(), 30);
    EXPECT_DOUBLE_EQ(p->inalt->value(), 3);
}

TEST_F(Transformare, MarimeaCuCopiiFolosesteValorileDeLaAplicare) {
    clic(p->grup->button(3));
    scrie(p->lat, "40");
    scrie(p->inalt, "30");
    p->copii->setValue(2);
    aplica();
    ASSERT_EQ(ed.doc->forme.size(), 3);
    expect_cutie("D1", {0, 0, 20, 10});
    // A size is absolute, so copy 2 does not grow beyond copy 1: both are 40 x 30 about (10, 5).
    for (int k = 1; k <= 2; ++k)
        expect_cutie(ed.doc->forme[k]->nume, {-10, -10, 30, 20});
}

TEST_F(Transformare, OglindireSiRotireCuCopii) {
    // The triangle has no symmetry, so a flip shows in its points while its box stays the same. D1
    // is still in the drawing, which puts the copies at indices 2 and 3.
    pune({polilinie("P", {{"0", "0", "0"}, {"10", "0", "0"}, {"0", "5", "0"}}, true)});
    ed.selecteaza({"P"});
    clic(p->grup->button(2));
    p->copii->setValue(2);
    clic(buton(*p, "Mirror ↔"));
    ASSERT_EQ(ed.doc->forme.size(), 4);
    // Copy 1 is flipped, copy 2 flipped back, both where the source lies.
    const auto& sursa = f("P");
    EXPECT_NE(ed.doc->forme[2]->puncte, sursa.puncte);
    EXPECT_EQ(ed.doc->forme[3]->puncte, sursa.puncte);
    EXPECT_EQ(cutie(ed.doc->forme[2]->nume), cutie("P"));
    EXPECT_EQ(pasi(), 1);

    // Angle 0, no copies: nothing changes and no step.
    ed.selecteaza({"D1"});
    clic(p->grup->button(1));
    scrie(p->unghi, "0");
    p->copii->setValue(0);
    uita();
    aplica();
    // Still the one step of the mirroring; `uita` does not reset this count.
    EXPECT_EQ(pasi(), 1);
}

TEST_F(Transformare, FaraSelectieDoarMesajul) {
    ed.selecteaza({});
    const QByteArray inainte = text();
    for (int i = 0; i < 4; ++i) {
        clic(p->grup->button(i));
        uita();
        aplica();
        EXPECT_EQ(mesaje, QStringList{"Select the shapes first."});
    }
    clic(buton(*p, "Mirror ↕"));
    EXPECT_EQ(text(), inainte);
    EXPECT_EQ(pasi(), 0);
}

} // namespace
