// The editing pages in the real window: opened from the panel bar, they
// change the window's drawing by typed values and clicks, and their
// refusals reach the status bar.

#include "ajutor.h"
#include "andocari/andocari.h"
#include "comenzi/bara_panouri.h"

#include <QDoubleSpinBox>
#include <QPushButton>
#include <QStatusBar>

using namespace ajutor;

namespace {

QPushButton* buton(QWidget& w, const QString& text) {
    for (QPushButton* b : w.findChildren<QPushButton*>())
        if (b->text() == text) return b;
    return nullptr;
}

class TestDochere : public TestFereastra {};

TEST_F(TestDochere, PaginileLucreazaInFereastra) {
    fa();
    ed().adauga_forma(dreptunghi("A", 0, 0, 100, 50));
    f->_docher("transformare");
    auto* t = qobject_cast<andocari::DocherTransformare*>(f->panouri->pagini.valoare("transformare"));
    ASSERT_NE(t, nullptr);
    EXPECT_TRUE(t->isVisible());

    ed().selecteaza({});
    QTest::mouseClick(buton(*t, "Apply"), Qt::LeftButton);
    EXPECT_EQ(stare(), "Select the shapes first.");

    ed().selecteaza({"A"});
    t->px->setFocus();
    t->px->selectAll();
    QTest::keyClicks(t->px, "25");
    QTest::keyClick(t->px, Qt::Key_Return);
    QTest::mouseClick(buton(*t, "Apply"), Qt::LeftButton);
    EXPECT_EQ(ed().calc->cutii.value("A")[0], 25);
    ed().anuleaza();
    EXPECT_EQ(ed().calc->cutii.value("A")[0], 0);

    // The window's command for the fit page turns the preview on.
    f->_docher("potrivire");
    auto* p = qobject_cast<andocari::DocherPotrivire*>(f->panouri->pagini.valoare("potrivire"));
    ASSERT_NE(p, nullptr);
    EXPECT_TRUE(p->previz->isChecked());
    EXPECT_FALSE(f->plansa->previz_potrivire.empty());
    EXPECT_TRUE(f->grab().save(captura("fereastra_potrivire.png")));
    // Another page hides it and the preview goes.
    f->_docher("aliniere");
    EXPECT_FALSE(p->previz->isChecked());
    EXPECT_TRUE(f->plansa->previz_potrivire.empty());
}

} // namespace
