// Keyboard focus in the real window: after a command the keys go to the
// canvas, and a field takes them only when the user clicks or tabs into it.

#include "ajutor.h"
#include "andocari/andocari.h"
#include "comenzi/bara_panouri.h"
#include "panouri/panouri.h"
#include "start/ecran_start.h"

#include <QDir>
#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QPushButton>

using namespace ajutor;

namespace {

// The key as the user presses it: to whatever has the keyboard focus.
void apasa(QWidget* fereastra, Qt::Key k) {
    QWidget* w = QApplication::focusWidget();
    QTest::keyClick(w ? w : fereastra, k);
    QCoreApplication::processEvents();
}

// Every line edit of the window with its text, to see that none changed.
QStringList texte(QWidget* fereastra) {
    QStringList r;
    for (const QLineEdit* e : fereastra->findChildren<QLineEdit*>())
        if (e->isVisible()) r << e->text();
    return r;
}

} // namespace

class TestFocalizare : public TestFereastra {
protected:
    void activa() {
        f->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(f.get()));
    }
};

TEST_F(TestFocalizare, AfterUndoFromTheMenuDeleteDeletesTheShape) {
    fa();
    ed().adauga_forma(dreptunghi("D1", 0, 0, 100, 50));
    ed().selecteaza({"D1"});
    QCoreApplication::processEvents();
    activa();
    panouri::CampFormula* y = f->proprietati->camp("c", "y");
    ASSERT_TRUE(y);
    QTest::mouseClick(y->edit, Qt::LeftButton);
    y->edit->selectAll();
    QTest::keyClicks(y->edit, "20");
    QTest::keyClick(y->edit, Qt::Key_Return);
    ASSERT_EQ(ed().doc->forma("D1")->campuri.valoare("y"), "20");
    // The field the user typed in keeps the keys until a command runs.
    EXPECT_EQ(QApplication::focusWidget(), y->edit);

    act("anuleaza")->trigger();
    QCoreApplication::processEvents();
    EXPECT_EQ(QApplication::focusWidget(), f->plansa);
    apasa(f.get(), Qt::Key_Delete);
    EXPECT_EQ(ed().doc->forma("D1"), nullptr);
    act("anuleaza")->trigger();
    QCoreApplication::processEvents();
    ASSERT_TRUE(ed().doc->forma("D1"));
    EXPECT_EQ(ed().doc->forma("D1")->campuri.valoare("y"), "0");
}

TEST_F(TestFocalizare, AfterADockersApplyTheKeysGoToTheCanvas) {
    fa();
    ed().adauga_forma(dreptunghi("D1", 0, 0, 100, 50));
    ed().selecteaza({"D1"});
    QCoreApplication::processEvents();
    activa();
    f->_docher("transformare");
    QCoreApplication::processEvents();
    QWidget* pagina = f->panouri->pagini.valoare("transformare");
    auto* docher = qobject_cast<andocari::DocherTransformare*>(pagina);
    ASSERT_TRUE(docher);
    QDoubleSpinBox* x = docher->px;
    ASSERT_TRUE(x);
    QTest::mouseClick(x, Qt::LeftButton);
    x->selectAll();
    QTest::keyClicks(x, "10");
    QPushButton* aplica = nullptr;
    for (QPushButton* b : pagina->findChildren<QPushButton*>())
        if (b->text() == "Apply" && b->isVisible()) aplica = b;
    ASSERT_TRUE(aplica);
    QTest::mouseClick(aplica, Qt::LeftButton);
    QCoreApplication::processEvents();
    ASSERT_EQ(ed().doc->forma("D1")->campuri.valoare("x"), "10");
    apasa(f.get(), Qt::Key_Delete);
    EXPECT_EQ(ed().doc->forma("D1"), nullptr);
}

// The start screen's Open: the file dialog takes the window's activation
// while the start screen closes under it; back in the window, a tool key
// picks the tool and types into no field (the model-size bar shows L).
TEST_F(TestFocalizare, AfterTheStartScreenClosesAToolKeyPicksTheTool) {
    {
        editor::Editor e;
        e.adauga_forma(dreptunghi("D1", 0, 0, 600, 300));
        e.adauga_variabila();
        ASSERT_FALSE(e.seteaza_variabila(0, QString("L"), QString("600")));
        e.salveaza(acasa.filePath("plan.quilv"));
    }
    fa();
    activa();
    f->arata_start();
    QCoreApplication::processEvents();
    de_deschis = acasa.filePath("plan.quilv");
    QWidget dialog;
    f->dialoguri.deschidere = [&](QWidget*, const QString&, const QString&, const QString&) {
        dialog.show();
        dialog.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&dialog));
        return de_deschis;
    };
    auto* deschide = f->start->findChild<QPushButton*>("mare");
    ASSERT_TRUE(deschide);
    QTest::mouseClick(deschide, Qt::LeftButton);
    dialog.hide();
    activa();
    QCoreApplication::processEvents();
    ASSERT_TRUE(ed().doc->forma("D1"));
    ASSERT_FALSE(f->start->isVisible());
    const QStringList inainte = texte(f.get());
    EXPECT_TRUE(inainte.contains("600"));

    apasa(f.get(), Qt::Key_P);
    EXPECT_EQ(f->plansa->unealta, "polilinie");
    EXPECT_EQ(texte(f.get()), inainte);
}
