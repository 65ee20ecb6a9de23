// Shapes drawn on the real canvas as the properties panel shows them: every
// field it shows is a field that changes the shape.

#include "ajutor.h"
#include "calcul/calcul.h"
#include "panouri/panouri.h"

#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>

using namespace ajutor;

namespace {

// The text of the form row labelled `eticheta` on the panel's page.
QString rand_panou(panouri::PanouProprietati* p, const QString& eticheta) {
    for (QFormLayout* form : p->widget()->findChildren<QFormLayout*>())
        for (int i = 0; i < form->rowCount(); ++i) {
            auto* e = form->itemAt(i, QFormLayout::LabelRole);
            auto* c = form->itemAt(i, QFormLayout::FieldRole);
            auto* l = e ? qobject_cast<QLabel*>(e->widget()) : nullptr;
            if (!l || l->text() != eticheta || !c) continue;
            if (auto* v = qobject_cast<QLabel*>(c->widget())) return v->text();
            if (auto* v = qobject_cast<QLineEdit*>(c->widget())) return v->text();
        }
    return QString();
}

} // namespace

class TestProprietatiForme : public TestFereastra {
protected:
    void pregateste() {
        fa();
        f->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(f.get()));
        f->plansa->z = 1;
        f->plansa->tx = 100;
        f->plansa->ty = 600;
        f->plansa->update();
        QCoreApplication::processEvents();
    }
    QPointF la(double x, double y) { return f->plansa->la_ecran(x, y); }
    // Types `text` into the panel's field of `camp` and presses Enter.
    void scrie(const QString& camp, const QString& text) {
        panouri::CampFormula* c = f->proprietati->camp("c", camp);
        ASSERT_TRUE(c) << camp.toStdString();
        QTest::mouseClick(c->edit, Qt::LeftButton);
        c->edit->selectAll();
        QTest::keyClicks(c->edit, text);
        QTest::keyClick(c->edit, Qt::Key_Return);
        QCoreApplication::processEvents();
    }
    calcul::Cutie cutie(const QString& nume) { return ed().calc->cutii.value(nume); }
};

TEST_F(TestProprietatiForme, AnEllipseShowsItsTwoRadiiAndEachChangesIt) {
    pregateste();
    f->plansa->seteaza_unealta("cerc");
    trage_mouse(f->plansa, la(0, 0), la(200, 190));
    ASSERT_EQ(ed().selectie.size(), 1);
    const QString e = ed().selectie.first();
    QCoreApplication::processEvents();
    EXPECT_EQ(rand_panou(f->proprietati, "Type"), "Ellipse");
    EXPECT_EQ(f->proprietati->camp("c", "r"), nullptr);
    ASSERT_TRUE(f->proprietati->camp("c", "rx"));
    EXPECT_EQ(f->proprietati->camp("c", "rx")->edit->text(), "100");
    EXPECT_EQ(f->proprietati->camp("c", "ry")->edit->text(), "95");
    scrie("rx", "50");
    EXPECT_DOUBLE_EQ(cutie(e)[2] - cutie(e)[0], 100);
    EXPECT_DOUBLE_EQ(cutie(e)[3] - cutie(e)[1], 190);
    scrie("ry", "20");
    EXPECT_DOUBLE_EQ(cutie(e)[3] - cutie(e)[1], 40);

    // A circle drawn with Ctrl is a circle, with its one radius.
    trage_mouse(f->plansa, la(300, 0), la(400, 60), Qt::ControlModifier);
    const QString c = ed().selectie.value(0);
    ASSERT_NE(c, e);
    QCoreApplication::processEvents();
    EXPECT_EQ(rand_panou(f->proprietati, "Type"), "Circle");
    EXPECT_EQ(f->proprietati->camp("c", "rx"), nullptr);
    scrie("r", "30");
    EXPECT_DOUBLE_EQ(cutie(c)[2] - cutie(c)[0], 60);

    // Stretched by its side handle it becomes an ellipse, and the page
    // follows.
    f->plansa->seteaza_unealta("selectie");
    const std::optional<QPointF> dreapta = f->plansa->_colturi().at(5);
    ASSERT_TRUE(dreapta);
    trage_mouse(f->plansa, *dreapta, *dreapta + QPointF(40, 0));
    QCoreApplication::processEvents();
    ASSERT_TRUE(model::e_elipsa(*ed().doc->forma(c)));
    EXPECT_EQ(rand_panou(f->proprietati, "Type"), "Ellipse");
    ASSERT_TRUE(f->proprietati->camp("c", "rx"));
    EXPECT_EQ(f->proprietati->camp("c", "rx")->edit->text(), "50");
    EXPECT_EQ(f->proprietati->camp("c", "ry")->edit->text(), "30");
}
