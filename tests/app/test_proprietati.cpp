// The properties panel in the real window: it follows the canvas's
// selection, and a typed field is one undo step of the window's editor.

#include "ajutor.h"
#include "comenzi/bara_panouri.h"
#include "editor/editor.h"
#include "panouri/panouri.h"
#include "plansa/plansa.h"

#include <QDoubleSpinBox>
#include <QLineEdit>

using namespace ajutor;

// Drives the panel with real mouse and key events, then compares three places: the widget's text,
// the editor's document and, for refusals, the status line. Both tests put a rectangle D1 into the
// editor, select it and run the event loop before they look up a field. The window has to be
// active before keys are typed.
class TestProprietati : public TestFereastra {};

TEST_F(TestProprietati, ThePanelFollowsTheWindowsSelection) {
    fa();
    ASSERT_TRUE(f->proprietati);
    EXPECT_EQ(f->proprietati->plansa, f->plansa);
    model::DateForma d;
    d.nume = "D1";
    d.tip = "dreptunghi";
    d.campuri.seteaza("x", "0");
    d.campuri.seteaza("y", "0");
    d.campuri.seteaza("w", "120");
    d.campuri.seteaza("h", "60");
    f->ed->adauga_forma(std::make_shared<model::Forma>(std::move(d)), false);
    f->ed->selecteaza({"D1"});
    QCoreApplication::processEvents();
    panouri::CampFormula* w = f->proprietati->camp("c", "w");
    ASSERT_TRUE(w);
    EXPECT_EQ(w->edit->text(), "120");
    f->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(f.get()));
    // Counted after D1 was added, so the difference of 1 below covers only the typing: three
    // digits and Enter make one step.
    const qsizetype inainte = f->ed->_undo.size();
    QTest::mouseClick(w->edit, Qt::LeftButton);
    w->edit->selectAll();
    QTest::keyClicks(w->edit, "150");
    QTest::keyClick(w->edit, Qt::Key_Return);
    EXPECT_EQ(f->ed->doc->forma("D1")->campuri.valoare("w"), "150");
    EXPECT_EQ(f->ed->_undo.size() - inainte, 1);
    f->grab().save(captura("fereastra_proprietati.png"));
    f->ed->selecteaza({});
    QCoreApplication::processEvents();
    EXPECT_EQ(f->proprietati->camp("c", "w"), nullptr);
}

// The Line box: a thickness too small to show is not "thin" nor "0.00 mm";
// it is refused on the status line and the outline keeps its thickness. An
// empty box is "thin".
TEST_F(TestProprietati, TheLineBoxRefusesAThicknessItCannotShow) {
    fa();
    f->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(f.get()));
    f->ed->adauga_forma(dreptunghi("D1", 0, 0, 120, 60), false);
    f->ed->selecteaza({"D1"});
    QCoreApplication::processEvents();
    // Finds the box by its special value text and looks it up anew on each call, so no pointer is
    // kept across an edit.
    const auto linie = [this]() -> QDoubleSpinBox* {
        for (auto* c : f->proprietati->findChildren<QDoubleSpinBox*>())
            if (c->specialValueText() == "thin") return c;
        return nullptr;
    };
    // Backspace empties the box first, because keyClicks sends nothing for "". A failed ASSERT
    // leaves only this lambda.
    const auto scrie = [&](const char* t) {
        QDoubleSpinBox* c = linie();
        ASSERT_NE(c, nullptr);
        QTest::mouseClick(c, Qt::LeftButton);
        c->selectAll();
        QTest::keyClick(c, Qt::Key_Backspace);
        QTest::keyClicks(c, t);
        QTest::keyClick(c, Qt::Key_Return);
        QCoreApplication::processEvents();
    };
    scrie("0.5");
    ASSERT_EQ(f->ed->doc->forma("D1")->grosime, std::optional<double>(0.5));
    // Each refusal must leave the 0.5 set above: 0.001 would round to 0.00 at two decimals, and
    // 1e9 tries the large end.
    for (const char* t : {"1e-320", "0.001", "1e9"}) {
        SCOPED_TRACE(t);
        scrie(t);
        EXPECT_EQ(f->ed->doc->forma("D1")->grosime, std::optional<double>(0.5));
        EXPECT_EQ(linie()->text(), "0.50 mm");
        EXPECT_TRUE(stare().startsWith(QString(t) + " ")) << stare().toStdString();
    }
    scrie("");
    EXPECT_EQ(linie()->text(), "thin");
    EXPECT_FALSE(f->ed->doc->forma("D1")->grosime.has_value());
}
