// Keys go where the user looks: to a menu while it is open, to the field of
// the property bar clicked straight from a Properties field, and Delete to
// the shape chosen in the Objects, Layers and CAM lists.

#include "ajutor.h"

#include "comenzi/bara_panouri.h"
#include "panou_cam/panou_cam.h"
#include "panouri/panou_proprietati.h"
#include "panouri/panouri.h"

#include <QDockWidget>
#include <QLineEdit>
#include <QListView>
#include <QListWidget>
#include <QMenu>
#include <QPointer>
#include <QTableWidget>

using namespace ajutor;

namespace {

class TastePrivire : public TestFereastra {
protected:
    void SetUp() override {
        TestFereastra::SetUp();
        fa_activa();
        doua_alese();
        ed().selecteaza({});
        f->plansa->tot();
        QCoreApplication::processEvents();
    }
    QPoint pe_ecran(double x, double y) { return f->plansa->la_ecran(x, y).toPoint(); }
};

} // namespace

// The canvas's menu open over a chosen shape: letters, Delete and a tool's
// key are the menu's, and the drawing, the tool and the selection stay as
// the menu was opened on.
TEST_F(TastePrivire, WhileTheCanvasMenuIsOpenItsKeysAreItsOwn) {
    ed().selecteaza({"A"});
    focus_plansa();
    bool deschis = false;
    QStringList unelte;
    QStringList forme_in_meniu;
    QTimer::singleShot(0, f.get(), [&] {
        QWidget* m = QApplication::activePopupWidget();
        deschis = qobject_cast<QMenu*>(m) != nullptr;
        if (!deschis) return;
        for (const auto& k : {Qt::Key_L, Qt::Key_A, Qt::Key_B, Qt::Key_Delete, Qt::Key_F6}) {
            QTest::keyClick(m, k);
            QCoreApplication::processEvents();
            unelte << f->plansa->unealta;
            forme_in_meniu << forme(ed()).join(u',');
        }
        EXPECT_EQ(QApplication::activePopupWidget(), m) << "the menu closed under the keys";
        QTest::keyClick(m, Qt::Key_Escape);
    });
    QTest::mouseClick(f->plansa, Qt::RightButton, {}, pe_ecran(50, 25));
    QCoreApplication::processEvents();
    ASSERT_TRUE(deschis);
    EXPECT_EQ(unelte, QStringList(5, "selectie"));
    EXPECT_EQ(forme_in_meniu, QStringList(5, "A,B"));
    EXPECT_EQ(ed().selectie, QStringList{"A"});
    EXPECT_FALSE(QApplication::activePopupWidget());
    // Once the menu is gone the keys are the canvas's again.
    focus_plansa();
    tasta(Qt::Key_Delete);
    EXPECT_EQ(forme(ed()), QStringList{"B"});
}

// A click from the Properties panel's Name field straight into the property
// bar's X field: the rename rebuilds the bar, and the keys stay in its X.
TEST_F(TastePrivire, AClickFromTheNameFieldIntoTheBarsXKeepsTheKeys) {
    ed().selecteaza({"A"});
    f->_docher(QStringLiteral("proprietati"));
    QCoreApplication::processEvents();
    QLineEdit* nume = nullptr;
    for (QLineEdit* e : f->proprietati->findChildren<QLineEdit*>())
        if (e->isVisible() && e->text() == u"A") nume = e;
    ASSERT_TRUE(nume);
    QTest::mouseClick(nume, Qt::LeftButton, {}, nume->rect().center());
    ASSERT_EQ(QApplication::focusWidget(), nume);
    QTest::keyClick(nume, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(nume, "Usa");
    app::_CampBara* x = f->_campuri_bp.valoare(QStringLiteral("X"));
    ASSERT_TRUE(x && x->isVisible());
    QTest::mouseClick(x, Qt::LeftButton, {}, x->rect().center());
    QCoreApplication::processEvents();
    EXPECT_EQ(ed().selectie, QStringList{"Usa"});
    const QPointer<app::_CampBara> x_nou = f->_campuri_bp.valoare(QStringLiteral("X"));
    ASSERT_TRUE(x_nou);
    EXPECT_EQ(QApplication::focusWidget(), x_nou);
    for (const char* k : {"p", "e", "n"})
        QTest::keyClicks(QApplication::focusWidget(), k);
    QCoreApplication::processEvents();
    EXPECT_EQ(f->plansa->unealta, "selectie");
    ASSERT_TRUE(x_nou) << "the bar was built again under the keys";
    EXPECT_TRUE(x_nou->text().endsWith("pen")) << x_nou->text().toStdString();
    QTest::keyClick(x_nou, Qt::Key_Escape);
    EXPECT_EQ(forme(ed()), QStringList({"Usa", "B"}));
}

// A shape chosen, the keys in a list of the window: Delete deletes the
// shape there as on the canvas; a layer's name being typed keeps Delete for
// its text.
TEST_F(TastePrivire, DeleteInTheListsDeletesTheChosenShape) {
    struct Caz {
        const char* unde;
        std::function<QWidget*()> lista;
    };
    const Caz cazuri[] = {
        {"Objects",
         [&]() -> QWidget* {
             f->docuri.valoare(QStringLiteral("obiecte"))->show();
             f->docuri.valoare(QStringLiteral("obiecte"))->raise();
             QCoreApplication::processEvents();
             auto* v = f->findChild<panouri::PanouObiecte*>()->lista;
             // The shape chosen there, by a click on its row.
             for (int r = 0; r < v->model()->rowCount(); ++r)
                 if (v->model()->index(r, 0).data().toString().startsWith(u'A'))
                     QTest::mouseClick(v->viewport(), Qt::LeftButton, {},
                                       v->visualRect(v->model()->index(r, 0)).center());
             return v;
         }},
        {"Layers",
         [&]() -> QWidget* {
             f->docuri.valoare(QStringLiteral("layere"))->show();
             f->docuri.valoare(QStringLiteral("layere"))->raise();
             QCoreApplication::processEvents();
             ed().selecteaza({"A"});
             auto* t = f->findChild<panouri::PanouLayere*>()->tab;
             // A click there would toggle, recolour or rename the layer.
             t->setFocus(Qt::MouseFocusReason);
             return t;
         }},
        {"CAM list",
         [&]() -> QWidget* {
             f->_docher(QStringLiteral("cam"));
             QCoreApplication::processEvents();
             ed().selecteaza({"A"});
             auto* l = f->findChild<panou_cam::DocherCAM*>()->lista;
             QTest::mouseClick(l->viewport(), Qt::LeftButton, {}, QPoint(5, 5));
             return l;
         }},
    };
    for (const Caz& c : cazuri) {
        SCOPED_TRACE(c.unde);
        if (!ed().doc->forma("A")) ed().adauga_forma(dreptunghi("A", 0, 0, 100, 50));
        ed().selecteaza({});
        QCoreApplication::processEvents();
        QWidget* l = c.lista();
        QCoreApplication::processEvents();
        ASSERT_EQ(ed().selectie, QStringList{"A"});
        ASSERT_TRUE(QApplication::focusWidget() == l ||
                    l->isAncestorOf(QApplication::focusWidget()));
        tasta(Qt::Key_Delete);
        EXPECT_EQ(forme(ed()), QStringList{"B"});
    }
    // A layer's name being typed: Delete takes out a letter.
    ed().adauga_forma(dreptunghi("A", 0, 0, 100, 50));
    ed().selecteaza({"A"});
    auto* t = f->findChild<panouri::PanouLayere*>()->tab;
    f->docuri.valoare(QStringLiteral("layere"))->raise();
    QCoreApplication::processEvents();
    const QModelIndex nume = t->model()->index(0, panouri::PanouLayere::C_NUME);
    QTest::mouseClick(t->viewport(), Qt::LeftButton, {}, t->visualRect(nume).center());
    QTest::mouseDClick(t->viewport(), Qt::LeftButton, {}, t->visualRect(nume).center());
    auto* e = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    ASSERT_TRUE(e);
    QTest::keyClick(e, Qt::Key_Home);
    tasta(Qt::Key_Delete);
    EXPECT_EQ(e->text(), "ONTUR");
    EXPECT_EQ(forme(ed()), QStringList({"B", "A"}));
    QTest::keyClick(e, Qt::Key_Escape);
}
