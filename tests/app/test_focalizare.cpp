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
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QToolBar>
#include <functional>
#include <vector>

using namespace ajutor;

namespace {

// Typed into the focused widget, key by key.
void scrie(const QString& text) {
    QTest::keyClicks(QApplication::focusWidget(), text);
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
    QCoreApplication::processEvents();
    ASSERT_EQ(ed().doc->forma("D1")->campuri.valoare("y"), "20");
    EXPECT_EQ(QApplication::focusWidget(), f->plansa);

    QTest::mouseClick(y->edit, Qt::LeftButton);
    act("anuleaza")->trigger();
    QCoreApplication::processEvents();
    EXPECT_EQ(QApplication::focusWidget(), f->plansa);
    tasta(Qt::Key_Delete);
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
    tasta(Qt::Key_Delete);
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

    tasta(Qt::Key_P);
    EXPECT_EQ(f->plansa->unealta, "polilinie");
    EXPECT_EQ(texte(f.get()), inainte);
}

// After Enter commits a field, or Esc leaves it, the keys are the window's
// again: Ctrl+Z undoes the drawing and a tool key picks the tool, whichever
// panel or bar the field was in. A click on a tool button does the same.
TEST_F(TestFocalizare, DupaEnterSauEscTasteleSuntAleFerestrei) {
    // A refusal box would mean a field took keys meant for the window.
    QStringList refuzuri;
    const panouri::Dialoguri vechi = panouri::dialoguri();
    panouri::dialoguri().mesaj = [&](QWidget*, panouri::FelMesaj, const QString&,
                                     const QString& t) { refuzuri << t; };
    const struct Inapoi {
        const panouri::Dialoguri& d;
        ~Inapoi() { panouri::dialoguri() = d; }
    } inapoi{vechi};
    fa();
    ed().adauga_forma(dreptunghi("D1", 0, 0, 100, 50));
    ed().selecteaza({"D1"});
    QCoreApplication::processEvents();
    activa();
    struct Camp {
        const char* unde;
        std::function<QWidget*()> camp;
        const char* scris;
        const char* cheie; // the field of D1 it changes
        const char* dupa;
    };
    const std::vector<Camp> campuri = {
        {"Properties, y", [&] { return f->proprietati->camp("c", "y")->edit; }, "20", "y", "20"},
        {"property bar, Height", [&] { return f->_campuri_bp.valoare("H"); }, "400", "h", "400"},
    };
    for (const Camp& c : campuri) {
        SCOPED_TRACE(c.unde);
        for (const Qt::Key sfarsit : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Escape}) {
            SCOPED_TRACE(sfarsit);
            f->plansa->seteaza_unealta("selectie");
            QWidget* w = c.camp();
            ASSERT_NE(w, nullptr);
            const QString inainte = ed().doc->forma("D1")->campuri.valoare(c.cheie);
            QTest::mouseClick(w, Qt::LeftButton);
            ASSERT_EQ(QApplication::focusWidget(), w);
            tasta(Qt::Key_A, Qt::ControlModifier);
            scrie(c.scris);
            tasta(sfarsit);
            EXPECT_EQ(QApplication::focusWidget(), f->plansa);
            const bool cu_enter = sfarsit != Qt::Key_Escape;
            EXPECT_EQ(ed().doc->forma("D1")->campuri.valoare(c.cheie),
                      cu_enter ? QString(c.dupa) : inainte);
            // A tool key, then the undo of the drawing, not of the field.
            tasta(Qt::Key_F7);
            EXPECT_EQ(f->plansa->unealta, "cerc");
            tasta(Qt::Key_V);
            EXPECT_EQ(f->plansa->unealta, "selectie");
            if (cu_enter) {
                tasta(Qt::Key_Z, Qt::ControlModifier);
                EXPECT_EQ(ed().doc->forma("D1")->campuri.valoare(c.cheie), inainte);
            }
            ASSERT_TRUE(ed().doc->forma("D1"));
        }
    }

    // A number box of a docker: Esc shows its value again and applies nothing.
    f->_docher("transformare");
    QCoreApplication::processEvents();
    auto* docher =
        qobject_cast<andocari::DocherTransformare*>(f->panouri->pagini.valoare("transformare"));
    ASSERT_TRUE(docher);
    QDoubleSpinBox* px = docher->px;
    const double px_inainte = px->value();
    const QString text_inainte = px->text();
    QTest::mouseClick(px, Qt::LeftButton);
    ASSERT_EQ(QApplication::focusWidget(), px);
    tasta(Qt::Key_A, Qt::ControlModifier);
    scrie("77");
    tasta(Qt::Key_Escape);
    EXPECT_EQ(QApplication::focusWidget(), f->plansa);
    EXPECT_EQ(px->value(), px_inainte);
    EXPECT_EQ(px->text(), text_inainte);
    f->_docher("proprietati");
    QCoreApplication::processEvents();

    // A tool button clicked while a field holds the keys takes them back.
    QWidget* y = f->proprietati->camp("c", "y")->edit;
    QTest::mouseClick(y, Qt::LeftButton);
    ASSERT_EQ(QApplication::focusWidget(), y);
    QWidget* buton = nullptr;
    for (QToolBar* b : f->findChildren<QToolBar*>())
        if (b->objectName() == "unelte")
            buton = b->widgetForAction(f->_unelte.valoare("dreptunghi"));
    ASSERT_NE(buton, nullptr);
    QTest::mouseClick(buton, Qt::LeftButton);
    QCoreApplication::processEvents();
    EXPECT_EQ(f->plansa->unealta, "dreptunghi");
    EXPECT_EQ(QApplication::focusWidget(), f->plansa);
    tasta(Qt::Key_P);
    EXPECT_EQ(f->plansa->unealta, "polilinie");
    EXPECT_TRUE(refuzuri.isEmpty()) << refuzuri.join('|').toStdString();
}

// A click on a page button of the panel bar, like one on a tool button,
// leaves the keys with the canvas: F7 picks the Ellipse tool and Ctrl+A
// selects everything right after it, whether the canvas or a field of the
// page had the keys before the click.
TEST_F(TestFocalizare, DupaUnClicPeBaraDePanouriTasteleSuntAlePlansei) {
    fa();
    ed().adauga_forma(dreptunghi("A", 0, 0, 100, 50));
    ed().adauga_forma(dreptunghi("B", 200, 0, 40, 40));
    ed().selecteaza({"A"});
    QCoreApplication::processEvents();
    activa();
    for (const bool din_camp : {false, true}) {
        for (const char* pagina : {"proprietati", "transformare", "nesting", "cam"}) {
            SCOPED_TRACE(std::string(pagina) + (din_camp ? ", after a field" : ""));
            f->plansa->seteaza_unealta("selectie");
            ed().selecteaza({"A"});
            if (din_camp) {
                f->_docher("proprietati");
                QCoreApplication::processEvents();
                QWidget* y = f->proprietati->camp("c", "y")->edit;
                QTest::mouseClick(y, Qt::LeftButton);
                ASSERT_EQ(QApplication::focusWidget(), y);
            } else {
                focus_plansa();
            }
            bara_panouri::ButonPanou* b = f->panouri->butoane.valoare(pagina);
            ASSERT_NE(b, nullptr);
            ASSERT_TRUE(b->isVisible());
            QTest::mouseClick(b, Qt::LeftButton);
            QCoreApplication::processEvents();
            ASSERT_EQ(f->panouri->curent(), QString(pagina));
            EXPECT_EQ(QApplication::focusWidget(), f->plansa);
            tasta(Qt::Key_F7);
            EXPECT_EQ(f->plansa->unealta, "cerc");
            tasta(Qt::Key_V);
            tasta(Qt::Key_A, Qt::ControlModifier);
            EXPECT_EQ(ed().selectie, QStringList({"A", "B"}));
        }
    }
    f->grab().save(captura("focus_dupa_bara_panouri.png"));
}

// A menu of the menu bar closed with Esc gives the keys back at once: the
// first L picks the Line tool, F7 the Ellipse.
TEST_F(TestFocalizare, DupaUnMeniuInchisCuEscPrimaTastaEsteAPlansei) {
    fa();
    activa();
    for (const char* titlu : {"&Tools", "&Arrange", "&File"}) {
        SCOPED_TRACE(titlu);
        focus_plansa();
        f->plansa->seteaza_unealta("selectie");
        QMenuBar* bara = f->menuBar();
        QAction* intrare = nullptr;
        for (QAction* x : bara->actions())
            if (x->text() == titlu) intrare = x;
        ASSERT_NE(intrare, nullptr);
        QTest::mouseClick(bara, Qt::LeftButton, {}, bara->actionGeometry(intrare).center());
        QCoreApplication::processEvents();
        auto* meniu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        ASSERT_NE(meniu, nullptr);
        ASSERT_EQ(meniu, intrare->menu());
        QTest::keyClick(meniu, Qt::Key_Escape);
        QCoreApplication::processEvents();
        ASSERT_EQ(QApplication::activePopupWidget(), nullptr);
        tasta(Qt::Key_L);
        EXPECT_EQ(f->plansa->unealta, "linie");
        tasta(Qt::Key_F7);
        EXPECT_EQ(f->plansa->unealta, "cerc");
    }
}
