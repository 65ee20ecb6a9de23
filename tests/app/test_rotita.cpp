// The wheel over the window's pages: it scrolls the page, and turns a value
// only in the control the user clicked or tabbed into.

#include "ajutor.h"
#include "comenzi/bara_panouri.h"
#include "comun/judecatori.h"
#include "panou_cam/panou_cam.h"
#include "panouri/panouri.h"

#include <QAbstractSpinBox>
#include <QDoubleSpinBox>
#include <QScrollArea>
#include <QScrollBar>
#include <QSpontaneKeyEvent>
#include <QToolBar>
#include <QWheelEvent>

using namespace ajutor;

namespace {

// One notch over the part of `tinta` that shows, as the window system hands
// it to the window: Qt finds the widget under it, may give it the focus and
// passes the turn up until something takes it. False when nothing shows.
bool notch(QWidget* tinta, int unghi) {
    const QRect vazut = tinta->visibleRegion().boundingRect();
    if (vazut.isEmpty()) return false;
    QWidget* fer = tinta->window();
    const QPoint mijloc = vazut.center();
    QWheelEvent e(QPointF(tinta->mapTo(fer, mijloc)), QPointF(tinta->mapToGlobal(mijloc)),
                  QPoint(), QPoint(0, unghi), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase,
                  false);
    QSpontaneKeyEvent::setSpontaneous(&e);
    // `sendEvent` would make it an event of the program's own.
    qApp->notify(fer->windowHandle(), &e);
    QCoreApplication::processEvents();
    return true;
}

bool are_focusul(const QWidget* w) {
    const QWidget* f = QApplication::focusWidget();
    return f && (f == w || w->isAncestorOf(f));
}

} // namespace

class TestRotita : public TestFereastra {
protected:
    // Over the unfocused control the wheel scrolls `zona` and leaves the
    // value; after a click into it, the wheel turns the value.
    void verifica(QAbstractSpinBox* c, QScrollArea* zona, const std::function<double()>& valoare) {
        ASSERT_TRUE(c && zona);
        QScrollBar* bara = zona->verticalScrollBar();
        // The control at the top of the page's place, the page scrolled down
        // so far: a turn up scrolls it back and keeps the control in sight.
        bara->setValue(c->mapTo(zona->widget(), QPoint()).y() - 10);
        QCoreApplication::processEvents();
        const int sus = bara->value();
        ASSERT_GT(sus, 0) << "the page must be taller than its place";
        const double inainte = valoare();
        for (int i = 0; i < 3; ++i)
            ASSERT_TRUE(notch(c, 120)) << i;
        EXPECT_EQ(valoare(), inainte);
        EXPECT_LT(bara->value(), sus);
        EXPECT_FALSE(are_focusul(c));

        QTest::mouseClick(c, Qt::LeftButton, {}, QPoint(5, c->height() / 2));
        ASSERT_TRUE(are_focusul(c));
        const int acum = bara->value();
        ASSERT_TRUE(notch(c, 120));
        EXPECT_GT(valoare(), inainte);
        EXPECT_EQ(bara->value(), acum);
    }
};

TEST_F(TestRotita, PeContulCAMGrosimeaRamaneIarPaginaDeruleaza) {
    fa();
    f->resize(1500, 600);
    act("cam")->trigger();
    QCoreApplication::processEvents();
    auto* p = qobject_cast<panou_cam::DocherCAM*>(f->panouri->pagini.valoare("cam"));
    ASSERT_NE(p, nullptr);
    focus_plansa();
    verifica(p->grosime, p->findChild<QScrollArea*>(), [p] { return p->grosime->value(); });
    f->grab().save(captura("rotita_cam.png"));
}

TEST_F(TestRotita, InProprietatiLiniaRamaneIarPaginaDeruleaza) {
    fa();
    f->resize(1500, 500);
    ed().adauga_forma(dreptunghi("D1", 0, 0, 100, 50));
    ed().selecteaza({"D1"});
    f->_docher("proprietati");
    QCoreApplication::processEvents();
    QDoubleSpinBox* linie = nullptr;
    for (QDoubleSpinBox* s : f->proprietati->findChildren<QDoubleSpinBox*>())
        if (s->specialValueText() == "thin") linie = s;
    ASSERT_NE(linie, nullptr);
    focus_plansa();
    verifica(linie, f->proprietati, [linie] { return linie->value(); });
    EXPECT_EQ(linie->text(), "0.10 mm");
    f->grab().save(captura("rotita_proprietati.png"));
}

// The toolbar's grid box stands in no page that scrolls: the wheel over it
// changes nothing until the box is clicked, as over every other field.
TEST_F(TestRotita, GrilaDinBaraRamaneFaraClic) {
    fa();
    focus_plansa();
    QDoubleSpinBox* pas = nullptr;
    for (QToolBar* b : f->findChildren<QToolBar*>())
        if (b->objectName() == "standard") pas = b->findChild<QDoubleSpinBox*>();
    ASSERT_NE(pas, nullptr);
    const double inainte = pas->value();
    for (int i = 0; i < 3; ++i)
        ASSERT_TRUE(notch(pas, -120)) << i;
    EXPECT_EQ(pas->value(), inainte);
    EXPECT_EQ(f->plansa->grila, inainte);
    EXPECT_FALSE(are_focusul(pas));

    QTest::mouseClick(pas, Qt::LeftButton, {}, QPoint(5, pas->height() / 2));
    ASSERT_TRUE(are_focusul(pas));
    ASSERT_TRUE(notch(pas, -120));
    EXPECT_LT(pas->value(), inainte);
    EXPECT_EQ(f->plansa->grila, pas->value());
    f->grab().save(captura("rotita_grila.png"));
}
