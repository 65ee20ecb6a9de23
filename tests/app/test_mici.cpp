// Small things of the window as a new user meets them: the singular of one
// chosen point, and a right click on a palette swatch.

#include "ajutor.h"
#include "panouri/paleta.h"

#include <QContextMenuEvent>
#include <QLabel>
#include <QToolBar>

using namespace ajutor;

class TestMici : public TestFereastra {};

TEST_F(TestMici, OnePointSelectedIsSingular) {
    fa();
    f->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(f.get()));
    f->plansa->z = 2;
    f->plansa->tx = 300;
    f->plansa->ty = 500;
    model::DateForma d;
    d.tip = model::POLILINIE;
    d.nume = "P1";
    d.inchisa = true;
    d.campuri.seteaza("x", "0");
    d.campuri.seteaza("y", "0");
    d.puncte = {{"0", "0", "0"}, {"100", "0", "0"}, {"50", "80", "0"}};
    ed().adauga_forma(std::make_shared<model::Forma>(std::move(d)));
    ed().selecteaza({"P1"});
    f->plansa->seteaza_unealta("noduri");
    QCoreApplication::processEvents();
    const std::vector<Punct2> n = ed().noduri("P1");
    QTest::mouseClick(f->plansa, Qt::LeftButton, {}, f->plansa->la_ecran(n[1].x, n[1].y).toPoint());
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    QStringList texte;
    for (QLabel* l : f->bp->findChildren<QLabel*>())
        if (l->isVisible()) texte << l->text();
    EXPECT_TRUE(texte.contains("  1 point selected  ")) << texte.join("|").toStdString();
}

TEST_F(TestMici, ARightClickOnASwatchOpensNoToolbarMenu) {
    fa();
    ed().adauga_forma(dreptunghi("D1", 0, 0, 100, 50));
    ed().selecteaza({"D1"});
    auto* paleta = f->findChild<paleta::Paleta*>();
    ASSERT_TRUE(paleta);
    // The window's own menu of toolbars would open from a context menu
    // event that reaches it; it is caught here instead of shown.
    struct Meniu : QObject {
        int vazute = 0;
        bool eventFilter(QObject*, QEvent* e) override {
            if (e->type() != QEvent::ContextMenu) return false;
            ++vazute;
            return true;
        }
    } meniu;
    f->installEventFilter(&meniu);
    for (QToolBar* b : f->findChildren<QToolBar*>())
        b->installEventFilter(&meniu);
    // What a right click delivers: the press, then the context menu event.
    const QPoint unde = paleta->_dreptunghi(5).center().toPoint();
    QTest::mouseClick(paleta, Qt::RightButton, {}, unde);
    QContextMenuEvent cm(QContextMenuEvent::Mouse, unde, paleta->mapToGlobal(unde));
    QApplication::sendEvent(paleta, &cm);
    QCoreApplication::processEvents();
    EXPECT_EQ(meniu.vazute, 0);
    EXPECT_EQ(ed().doc->forma("D1")->culoare, paleta->_casute[5].culoare);
}
