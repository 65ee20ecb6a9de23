// Shapes drawn on the real canvas as the properties panel shows them: every
// field it shows is a field that changes the shape.

#include "ajutor.h"
#include "calcul/calcul.h"
#include "panouri/panouri.h"

#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QStatusBar>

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

// A formula that fails is seen: its field is red where it stands, the error
// line is in view at the top of the page, and the status line says it once.
TEST_F(TestProprietatiForme, AFailingFormulaIsSeenWhereItStands) {
    pregateste();
    ed().adauga_forma(dreptunghi("D1", 0, 0, 100, 50));
    ed().adauga_forma(dreptunghi("D2", 0, 100, 100, 50));
    ed().adauga_forma(dreptunghi("D3", 0, 200, 100, 50));
    ed().adauga_forma(dreptunghi("D4", 0, 300, 100, 50));
    const struct {
        const char* forma;
        const char* camp;
        const char* text;
        const char* eroare;
    } cazuri[] = {
        {"D1", "w", "Q*2", "does not exist: Q"},
        {"D2", "h", "D1.zz", "D1 has no zz"},
        {"D3", "w", "D4.w", nullptr},
        {"D4", "w", "D3.w", "cycle: the dimensions / formulas depend on each other"},
    };
    for (const auto& c : cazuri) {
        ed().selecteaza({c.forma});
        QCoreApplication::processEvents();
        f->statusBar()->clearMessage();
        scrie(c.camp, c.text);
        if (!c.eroare) continue;
        const QString eroare = c.eroare;
        SCOPED_TRACE(c.forma);
        EXPECT_EQ(ed().calc->erori.value(c.forma), eroare);
        panouri::CampFormula* camp = f->proprietati->camp("c", c.camp);
        ASSERT_TRUE(camp);
        EXPECT_EQ(camp->edit->styleSheet(), panouri::STIL_EROARE);
        // Only the field that fails.
        EXPECT_NE(f->proprietati->camp("c", "x")->edit->styleSheet(), panouri::STIL_EROARE);
        QLabel* linie = f->proprietati->_eroare;
        ASSERT_TRUE(linie);
        EXPECT_TRUE(linie->isVisible());
        EXPECT_TRUE(linie->text().contains(eroare));
        const QRect unde(linie->mapTo(f->proprietati->viewport(), QPoint(0, 0)), linie->size());
        EXPECT_TRUE(f->proprietati->viewport()->rect().contains(unde));
        EXPECT_TRUE(stare().contains(eroare)) << stare().toStdString();
        EXPECT_TRUE(stare().contains(c.forma)) << stare().toStdString();
    }
    // Both shapes of the cycle are named at once.
    EXPECT_TRUE(stare().startsWith("D3, D4: ")) << stare().toStdString();

    // Once: another edit that leaves the errors as they were says nothing.
    f->statusBar()->clearMessage();
    scrie("x", "10");
    EXPECT_EQ(stare(), "");
    // A field without an error is plain again once it reads.
    scrie("w", "40");
    EXPECT_NE(f->proprietati->camp("c", "w")->edit->styleSheet(), panouri::STIL_EROARE);
    EXPECT_FALSE(f->proprietati->_eroare->isVisible());
}

// A text that does not read is refused with where it stops making sense.
TEST_F(TestProprietatiForme, ASyntaxErrorSaysWhere) {
    pregateste();
    ed().adauga_forma(dreptunghi("D1", 0, 0, 100, 50));
    ed().selecteaza({"D1"});
    QCoreApplication::processEvents();
    QStringList mesaje;
    const panouri::Dialoguri vechi = panouri::dialoguri();
    panouri::dialoguri().mesaj = [&](QWidget*, panouri::FelMesaj, const QString&,
                                     const QString& t) { mesaje << t; };
    scrie("w", "(L/2+");
    scrie("h", "L*/2");
    panouri::dialoguri() = vechi;
    ASSERT_EQ(mesaje.size(), 2);
    EXPECT_EQ(mesaje[0], "cannot understand: (L/2+\n"
                         "The formula ends too early: something is missing at the end.");
    EXPECT_EQ(mesaje[1], "cannot understand: L*/2\n"
                         "It stops making sense at character 3: /2");
    EXPECT_EQ(ed().doc->forma("D1")->campuri.valoare("w"), "100");
}

// A polyline drawn with the tool shows its real size in the panel as on the
// bar; stretched by its width, a node drag moves only the dragged node.
TEST_F(TestProprietatiForme, APolylineShowsItsSizeAndKeepsItsStretchUnderANodeDrag) {
    pregateste();
    f->plansa->seteaza_unealta("polilinie");
    for (const QPointF& p : {la(0, 0), la(310, 0), la(200, 370)})
        QTest::mouseClick(f->plansa, Qt::LeftButton, {}, p.toPoint());
    QTest::keyClick(f->plansa, Qt::Key_Return);
    QCoreApplication::processEvents();
    ASSERT_EQ(ed().selectie.size(), 1);
    const QString p = ed().selectie.first();
    ASSERT_EQ(ed().doc->forma(p)->tip, model::POLILINIE);
    EXPECT_EQ(f->proprietati->camp("c", "w")->edit->text(), "310");
    EXPECT_EQ(f->proprietati->camp("c", "h")->edit->text(), "370");
    EXPECT_EQ(f->_campuri_bp.valoare("W")->text(), "310");
    EXPECT_EQ(f->_campuri_bp.valoare("H")->text(), "370");

    scrie("w", "400");
    EXPECT_DOUBLE_EQ(cutie(p)[2] - cutie(p)[0], 400);
    f->plansa->seteaza_unealta("noduri");
    QCoreApplication::processEvents();
    const std::vector<Punct2> inainte = ed().noduri(p);
    ASSERT_EQ(inainte.size(), 3u);
    const QPointF de = la(inainte[2].x, inainte[2].y);
    trage_mouse(f->plansa, de, de + QPointF(0, -30));
    const std::vector<Punct2> dupa = ed().noduri(p);
    ASSERT_EQ(dupa.size(), 3u);
    for (int i : {0, 1}) {
        EXPECT_NEAR(dupa[i].x, inainte[i].x, 1e-6) << i;
        EXPECT_NEAR(dupa[i].y, inainte[i].y, 1e-6) << i;
    }
    EXPECT_NEAR(dupa[2].x, inainte[2].x, 1e-6);
    EXPECT_NEAR(dupa[2].y, inainte[2].y + 30, 1e-6);
    // One undo brings the stretched shape back as it was.
    act("anuleaza")->trigger();
    EXPECT_EQ(ed().doc->forma(p)->campuri.valoare("w"), "400");
    EXPECT_NEAR(ed().noduri(p)[2].y, inainte[2].y, 1e-6);
}

// Sizes and coordinates stay within the drawing's limit: a typed value
// beyond it, or one that would carry a shape beyond it, is refused with a
// clear message and nothing changed.
TEST_F(TestProprietatiForme, HugeValuesAreRefusedAndChangeNothing) {
    pregateste();
    ed().adauga_variabila();
    ASSERT_FALSE(ed().seteaza_variabila(0, QString("L"), "600"));
    ed().adauga_forma(dreptunghi("D1", 0, 0, 200, 50));
    ed().selecteaza({"D1"});
    QCoreApplication::processEvents();
    const QByteArray inainte = QByteArray::fromStdString(ed().doc->to_dict().ca_json().dump());
    const qsizetype pasi = ed()._undo.size();
    const QString refuz =
        "Too large: sizes and coordinates stay within 1000000000 mm. Nothing was changed.";
    QStringList mesaje;
    const panouri::Dialoguri vechi = panouri::dialoguri();
    panouri::dialoguri().mesaj = [&](QWidget*, panouri::FelMesaj, const QString&,
                                     const QString& t) { mesaje << t; };
    scrie("w", "1e300");
    scrie("h", "L*1e12");
    scrie("x", "999999900");
    panouri::dialoguri() = vechi;
    EXPECT_EQ(mesaje, QStringList({refuz, refuz, refuz}));
    EXPECT_EQ(f->proprietati->camp("c", "w")->edit->text(), "200");

    // On the bar, and through the model size.
    for (const auto& [camp, text] : {std::pair{"W", "1e300"}, {"X", "999999950"}}) {
        app::_CampBara* b = f->_campuri_bp.valoare(camp);
        ASSERT_TRUE(b) << camp;
        QTest::mouseClick(b, Qt::LeftButton);
        b->selectAll();
        QTest::keyClicks(b, text);
        QTest::keyClick(b, Qt::Key_Return);
        EXPECT_EQ(stare(), QString(camp) + ": " + refuz);
    }
    EXPECT_EQ(f->_campuri_bp.valoare("W")->text(), "200");
    ed().selecteaza({});
    QCoreApplication::processEvents();
    app::_CampBara* l = f->_campuri_bp.valoare("L");
    ASSERT_TRUE(l);
    QTest::mouseClick(l, Qt::LeftButton);
    l->selectAll();
    QTest::keyClicks(l, "6e12");
    QTest::keyClick(l, Qt::Key_Return);
    EXPECT_TRUE(stare().endsWith(refuz)) << stare().toStdString();
    EXPECT_EQ(QByteArray::fromStdString(ed().doc->to_dict().ca_json().dump()), inainte);
    EXPECT_EQ(ed()._undo.size(), pasi);
}

// A typed value that is no finite number is refused for that reason, in
// Properties as on the bar, never as one too large for a size: a value past
// a number's range is named as such, NaN as no number.
TEST_F(TestProprietatiForme, NotFiniteValuesAreRefusedForWhatTheyAre) {
    pregateste();
    ed().adauga_forma(dreptunghi("D1", 0, 0, 200, 50));
    ed().selecteaza({"D1"});
    QCoreApplication::processEvents();
    const QByteArray inainte = QByteArray::fromStdString(ed().doc->to_dict().ca_json().dump());
    QStringList mesaje;
    const panouri::Dialoguri vechi = panouri::dialoguri();
    panouri::dialoguri().mesaj = [&](QWidget*, panouri::FelMesaj, const QString&,
                                     const QString& t) { mesaje << t; };
    for (const char* t : {"nan", "inf", "-inf", "1e999"})
        scrie("w", t);
    panouri::dialoguri() = vechi;
    EXPECT_EQ(mesaje, QStringList({"nan is not a number. Nothing was changed.",
                                   "inf is too large for a number. Nothing was changed.",
                                   "-inf is too far below zero for a number. Nothing was changed.",
                                   "1e999 is too large for a number. Nothing was changed."}));
    EXPECT_EQ(f->proprietati->camp("c", "w")->edit->text(), "200");
    // The bar reads formulas only: "inf" is no name there.
    for (const auto& [t, spus] : {std::pair{"nan", "W: nan is not a number."},
                                  {"1e999", "W: 1e999 is too large for a number."}}) {
        app::_CampBara* b = f->_campuri_bp.valoare("W");
        ASSERT_TRUE(b);
        QTest::mouseClick(b, Qt::LeftButton);
        b->selectAll();
        QTest::keyClicks(b, t);
        QTest::keyClick(b, Qt::Key_Return);
        EXPECT_EQ(stare(), spus) << t;
    }
    EXPECT_EQ(QByteArray::fromStdString(ed().doc->to_dict().ca_json().dump()), inainte);
}
