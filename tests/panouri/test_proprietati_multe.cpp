/*
 * Drives the properties page with several shapes selected, and with shapes that carry a copy or
 * path rule, through real key presses and clicks on its widgets. Each test opens a drawing with
 * deschide(), switches the selection with alege(), finds widgets by the text they show and then
 * compares the editor's shapes with what the page displays. The step count from pasi() is the
 * common measure: one user action adds one step, while building a page or refusing an input adds
 * none.
 */
#include "proprietati.h"

#include "editor/editor.h"
#include "editor/reguli.h"

#include <QGroupBox>
#include <QPushButton>

namespace {

// The default id matters: two calls without an id give shapes that belong to the same rule R1, and
// passing another id puts a shape outside that group.
model::FormaPtr sursa(const QString& nume, const QString& x, const QString& id = "R1") {
    auto f = ajutor::dreptunghi(nume, x, "0", "10", "10");
    f->regula = reguli::regula_noua("repeta", id);
    return f;
}

class MaiMulte : public ajutor::ProprietatiTest {
public:
    // The field is recognised by its placeholder alone, and p->widget() is searched again on every
    // call because the page may have been replaced in between. A null result means the selection
    // offers no common radius.
    QLineEdit* raza() {
        for (QLineEdit* e : p->widget()->findChildren<QLineEdit*>())
            if (e->placeholderText() == "(different)") return e;
        return nullptr;
    }
    QGroupBox* sectiune(const QString& titlu) {
        for (QGroupBox* g : p->widget()->findChildren<QGroupBox*>())
            if (g->title() == titlu) return g;
        return nullptr;
    }
};

TEST_F(MaiMulte, CornerRadiusForAllAtOnce) {
    auto a = ajutor::dreptunghi("D1");
    a->campuri.seteaza("r", "5");
    auto b = ajutor::dreptunghi("D2", "30");
    b->campuri.seteaza("r", "5");
    deschide({a, b, ajutor::polilinie("P1", {{"0", "0", "0"}, {"10", "0", "0"}, {"10", "10", "0"}}, true),
              ajutor::forma("C1", "cerc", {{"cx", "0"}, {"cy", "0"}, {"r", "3"}})},
             {"D1", "D2"});
    ASSERT_TRUE(raza());
    EXPECT_EQ(raza()->text(), "5");
    // Steps are compared as differences from this point, so whatever opening the drawing recorded
    // does not count.
    const qsizetype inainte = pasi();
    // Enter without typing sends nothing.
    raza()->setFocus();
    QTest::keyClick(raza(), Qt::Key_Return);
    EXPECT_EQ(pasi(), inainte);
    // One entry must reach both rectangles yet count as one step, so a single undo step covers the
    // group.
    tasteaza(raza(), "3");
    goleste();
    EXPECT_EQ(camp("D1", "r"), "3");
    EXPECT_EQ(camp("D2", "r"), "3");
    EXPECT_EQ(pasi() - inainte, 1);
    ASSERT_TRUE(raza());
    EXPECT_EQ(raza()->text(), "3");
    raza()->setFocus();
    QTest::keyClick(raza(), Qt::Key_Return);
    EXPECT_EQ(pasi() - inainte, 1);

    // D1 has r = 3 and P1 holds no matching radius, so the field stays empty instead of showing
    // the value of one shape.
    alege({"D1", "P1"});
    EXPECT_EQ(raza()->text(), "");
    alege({"C1", "D1"});
    ASSERT_TRUE(raza());
    alege({"C1"});
    // The circle's own r of 3 must not appear here as a value shared with the polyline.
    alege({"C1", "P1"});
    EXPECT_EQ(raza()->text(), "");
}

TEST_F(MaiMulte, HeadingLayersAndLength) {
    QList<model::FormaPtr> forme;
    for (int i = 0; i < 13; ++i)
        forme.append(ajutor::dreptunghi(QStringLiteral("D%1").arg(i), QString::number(i * 20)));
    // The shapes go straight into the document, past the editor's recorded actions, which is why
    // pasi() is still 0 further down.
    for (const auto& f : forme)
        ed.doc->adauga(f);
    ed.doc->asigura_layer("GAURI");
    // D1 alone leaves the common layer, so any selection containing it with a neighbour is mixed.
    forme[1]->layer = "GAURI";
    QStringList toate;
    for (const auto& f : forme)
        toate << f->nume;
    // Twelve names are the most the heading lists in full; the thirteenth shape below is replaced
    // by " ...". The length is a sum: 12 outlines of 40 mm give 480 mm.
    deschide({}, toate.mid(0, 12));
    EXPECT_TRUE(widget<QLabel>("12 shapes selected: " + toate.mid(0, 12).join(", ")));
    EXPECT_EQ(p->_lungime->text(), "480 mm");
    QComboBox* layer = p->widget()->findChild<QComboBox*>();
    ASSERT_TRUE(layer);
    EXPECT_EQ(layer->currentIndex(), -1);
    EXPECT_EQ(layer->placeholderText(), "(different layers)");
    alege(toate);
    EXPECT_TRUE(widget<QLabel>("13 shapes selected: " + toate.mid(0, 12).join(", ") + " ..."));
    EXPECT_EQ(pasi(), 0);
    EXPECT_TRUE(jurnal.isEmpty()) << jurnal.join(",").toStdString();

    // Choosing a layer moves every selected shape as one step.
    alege({"D0", "D2"});
    layer = p->widget()->findChild<QComboBox*>();
    EXPECT_EQ(layer->currentText(), "CONTUR");
    layer->setFocus();
    QTest::keyClick(layer, Qt::Key_Down);
    goleste();
    EXPECT_EQ(f("D0").layer, "GAURI");
    EXPECT_EQ(f("D2").layer, "GAURI");
    EXPECT_EQ(pasi(), 1);
}

TEST_F(MaiMulte, OneRuleSharedShowsItsSection) {
    deschide({sursa("S1", "0"), sursa("S2", "100"), sursa("S3", "200", "R7"),
              ajutor::dreptunghi("D1", "300")});
    alege({"S1", "S2"});
    ASSERT_TRUE(sectiune("Copy rule (Ctrl+D)"));
    EXPECT_TRUE(widget<QLabel>("Group: S1, S2"));
    EXPECT_EQ(titluri_campuri("r"), (QStringList{"n", "dx", "dy", "u", "ox", "oy"}));
    EXPECT_EQ(cf("dx", "r")->edit->text(), "20");
    // Two ways to lose the section: one shape without a rule, and two shapes whose rules have
    // different ids although their kind is the same.
    for (const QStringList& alese : {QStringList{"S1", "S2", "D1"}, QStringList{"S1", "S3"}}) {
        alege(alese);
        EXPECT_FALSE(sectiune("Copy rule (Ctrl+D)")) << alese.join(",").toStdString();
    }
}

TEST_F(MaiMulte, RuleParametersFlagsAndButtons) {
    deschide({sursa("S1", "0"), ajutor::dreptunghi("D1", "300")}, {"S1"}, {{"L", "300"}});
    QWidget* pagina = p->widget();
    const qsizetype inainte = pasi();
    // The rule keeps the formula as text and the label beside the field shows its value: with L =
    // 300, L/10 gives 30.
    tasteaza(cf("dx", "r")->edit, "L/10");
    EXPECT_EQ(model::ca_text(f("S1").regula->at("dx")), "L/10");
    EXPECT_EQ(pasi() - inainte, 1);
    EXPECT_EQ(p->widget(), pagina);
    EXPECT_EQ(cf("dx", "r")->valoare->text(), "= 30");

    // The snapshot proves that a refused formula leaves the whole drawing alone, not just the
    // field that was typed in.
    const model::Json desen = ed.doc->to_dict().ca_json();
    tasteaza(cf("n", "r")->edit, "2*");
    ASSERT_EQ(dialoguri.mesaje.size(), 1);
    EXPECT_EQ(dialoguri.mesaje[0].titlu, "Rule");
    EXPECT_EQ(dialoguri.mesaje[0].text, *ed.verifica("2*"));
    EXPECT_EQ(cf("n", "r")->edit->text(), "1");
    EXPECT_TRUE(model::egal(ed.doc->to_dict().ca_json(), desen));

    QCheckBox* oglinda = widget<QCheckBox>("Mirrored (each copy)");
    ASSERT_TRUE(oglinda);
    EXPECT_FALSE(oglinda->isChecked());
    // The click lands near the left edge, on the box itself, because the middle of a wide check
    // box can lie outside its clickable part.
    QTest::mouseClick(oglinda, Qt::LeftButton, {}, QPoint(6, oglinda->height() / 2));
    EXPECT_TRUE(model::adevarat(f("S1").regula->at("oglinda")));
    EXPECT_EQ(pasi() - inainte, 2);

    // The error is planted directly in the calculation results, and reimprospateaza() alone has to
    // pick it up and mark the rule's fields.
    ed.calc->erori.insert("S1", "regula: the path is gone");
    p->reimprospateaza();
    EXPECT_EQ(cf("n", "r")->edit->styleSheet(), panouri::STIL_EROARE);

    QTest::mouseClick(widget<QPushButton>("Remove rule"), Qt::LeftButton);
    goleste();
    EXPECT_FALSE(f("S1").regula);
    EXPECT_FALSE(sectiune("Copy rule (Ctrl+D)"));
    EXPECT_EQ(pasi() - inainte, 3);
}

TEST_F(MaiMulte, PathRuleListsOnlyOrdinaryShapes) {
    auto c1 = ajutor::forma("C1", "cerc", {{"cx", "0"}, {"cy", "0"}, {"r", "3"}});
    c1->regula = reguli::regula_noua("cale", "R2", {{"ref", "P1"}});
    deschide({ajutor::polilinie("P1", {{"0", "0", "0"}, {"300", "0", "0"}}), sursa("S1", "0"), c1},
             {"C1"});
    ASSERT_TRUE(sectiune("Along a path"));
    QComboBox* cale = sectiune("Along a path")->findChild<QComboBox*>();
    ASSERT_TRUE(cale);
    // C1 follows the path itself and is missing from the choices, while S1 is listed even though
    // it carries a repeat rule.
    QStringList nume;
    for (int i = 0; i < cale->count(); ++i)
        nume << cale->itemText(i);
    EXPECT_EQ(nume, (QStringList{"P1", "S1"}));
    EXPECT_EQ(cale->currentText(), "P1");
    EXPECT_TRUE(widget<QCheckBox>("Rotate along path")->isChecked());
    EXPECT_EQ(titluri_campuri("r"), (QStringList{"n", "pas", "start"}));
    EXPECT_EQ(pasi(), 0);
}

} // namespace
