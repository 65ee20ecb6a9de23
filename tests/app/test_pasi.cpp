// Undo steps as the user meets them in the window: a node added on a
// generated shape first freezes it, as a step of its own.

#include "ajutor.h"

using namespace ajutor;

class TestPasi : public TestFereastra {};

TEST_F(TestPasi, ANodeOnAGeneratedShapeIsTwoStepsTheFreezeFirst) {
    fa();
    f->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(f.get()));
    f->plansa->z = 2;
    f->plansa->tx = 300;
    f->plansa->ty = 400;
    const QString g = ed().adauga_generata("poligon", 0, 0, 60)->nume;
    ed().selecteaza({g});
    f->plansa->seteaza_unealta("noduri");
    QCoreApplication::processEvents();
    const std::vector<Punct2> n = ed().noduri(g);
    ASSERT_GE(n.size(), 3u);
    const qsizetype pasi = ed()._undo.size();
    const QPointF mijloc = f->plansa->la_ecran((n[0].x + n[1].x) / 2, (n[0].y + n[1].y) / 2);
    QTest::mouseDClick(f->plansa, Qt::LeftButton, {}, mijloc.toPoint());
    QCoreApplication::processEvents();
    ASSERT_EQ(ed().noduri(g).size(), n.size() + 1);
    EXPECT_EQ(ed()._undo.size(), pasi + 2);
    act("anuleaza")->trigger();
    EXPECT_FALSE(ed().doc->forma(g)->gen.has_value());
    EXPECT_EQ(ed().noduri(g).size(), n.size());
    act("anuleaza")->trigger();
    EXPECT_EQ(ed().doc->forma(g)->gen.value_or(""), "poligon");
}
