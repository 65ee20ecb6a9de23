// The parametric page over a door: a milled panel, two hinge holes and a
// handle tied to the door's outline; the three choices, the two edge
// choices, the linked-shapes list and the new-shapes setting.

#include "ajutor.h"
#include "limbi/limbi.h"

#include <QButtonGroup>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>

using namespace ajutor;
using andocari::DocherParametric;

namespace {

class PaginaParametric : public DocherTest {
protected:
    void usa() {
        pune({dreptunghi("Usa", "0", "0", "400", "700"),
              dreptunghi("Panou", "50", "50", "300", "600"), cerc("B1", "20", "100", "8"),
              cerc("B2", "20", "600", "8"), dreptunghi("Maner", "360", "300", "20", "100"),
              dreptunghi("Liber", "1000", "0", "10", "10")});
        ed.blocheaza_auto({"Panou", "B1", "B2", "Maner"});
        uita();
    }
    DocherParametric& pagina_() { return pagina<DocherParametric>({380, 700}); }
    QStringList randuri(const DocherParametric& p) {
        QStringList r;
        for (int i = 0; i < p.lista->topLevelItemCount(); ++i)
            r << p.lista->topLevelItem(i)->text(0) + " | " + p.lista->topLevelItem(i)->text(1);
        return r;
    }
    void reface(DocherParametric& p) {
        QTest::qWait(200); // the refresh timer's 150 / 50 ms
        p._reface();
    }
};

} // namespace

TEST(Parametric, TextsOfTheModes) {
    struct Caz {
        const char *x, *y, *text;
    };
    const Caz cazuri[] = {
        {"liber", "liber", "unlinked"},
        {"intinde", "intinde", "stretches"},
        {"centru", "centru", "only moves: centered"},
        {"intinde", "jos", "width stretches, from the bottom"},
        {"st", "sus", "only moves: from the left, from the top"},
        {"liber", "jos", "only moves: unlinked on width, from the bottom"},
        {"centru", "intinde", "centered on width, height stretches"},
        {"dr", "centru", "only moves: from the right, centered on height"},
    };
    for (const Caz& c : cazuri)
        EXPECT_EQ(DocherParametric::text_mod(c.x, c.y), c.text) << c.x << " " << c.y;
}

TEST_F(PaginaParametric, ChoicesEdgesAndTheList) {
    usa();
    ed.doc->parametric = false;
    DocherParametric& p = pagina_();
    EXPECT_TRUE(p.oprit->isVisible());
    EXPECT_FALSE(p.r_intinde->isEnabled());
    EXPECT_EQ(p.ales->text(),
              limbi::tr("Select one or more shapes in the drawing or in the list below."));
    // Linked shapes in drawing order, each with its behaviour.
    EXPECT_EQ(randuri(p), (QStringList{"Panou | stretches", "B1 | stretches", "B2 | stretches",
                                       "Maner | stretches"}));

    // Turning the mode on hides the notice at the next refresh.
    QPushButton* porneste = nullptr;
    for (QPushButton* b : p.oprit->findChildren<QPushButton*>())
        porneste = b;
    ASSERT_NE(porneste, nullptr);
    clic(porneste);
    EXPECT_TRUE(ed.doc->parametric);
    reface(p);
    EXPECT_FALSE(p.oprit->isVisible());

    ed.selecteaza({"Panou"});
    reface(p);
    EXPECT_TRUE(p.r_intinde->isChecked());
    EXPECT_EQ(p.ales->text(), "Panou: stretches.");
    EXPECT_EQ(p.cb.at("x")->currentText(), limbi::tr("nearest edge"));

    // The hinge holes keep their size, near the left edge.
    ed.selecteaza({"B1", "B2"});
    reface(p);
    clic(p.r_muta);
    EXPECT_EQ(ed.mod_parametric("B1").first, "st");
    EXPECT_EQ(ed.mod_parametric("B2").second, "sus");
    EXPECT_TRUE(p.r_muta->isChecked());
    EXPECT_EQ(p.cb.at("x")->currentText(), limbi::tr("left"));
    EXPECT_EQ(p.cb.at("y")->currentText(), limbi::tr("nearest edge")); // one bottom, one top
    EXPECT_EQ(p.ales->text(),
              "2 shapes: 1 only moves: from the left, from the bottom; 1 only moves: "
              "from the left, from the top.");

    // The handle: "top" along the height, the width left to the nearest edge.
    ed.selecteaza({"Maner"});
    reface(p);
    alege(p.cb.at("y"), 2);
    EXPECT_EQ(ed.mod_parametric("Maner"), (std::pair<QString, QString>{"dr", "sus"}));
    // The same item chosen again applies again.
    ed.seteaza_mod_parametric({"Maner"}, QStringLiteral("intinde"), QStringLiteral("intinde"));
    reface(p);
    p.cb.at("x")->activated(0);
    EXPECT_EQ(ed.mod_parametric("Maner").first, "dr");

    // A mixed selection checks no choice.
    ed.selecteaza({"Panou", "Maner"});
    reface(p);
    for (QAbstractButton* b : p.grup->buttons())
        EXPECT_FALSE(b->isChecked());
    clic(p.r_liber);
    EXPECT_EQ(ed.mod_parametric("Panou"), (std::pair<QString, QString>{"liber", "liber"}));
    reface(p);
    EXPECT_EQ(randuri(p), (QStringList{"B1 | only moves: from the left, from the bottom",
                                       "B2 | only moves: from the left, from the top"}));

    // A shape inside nothing cannot be linked: the status names it.
    ed.selecteaza({"Liber"});
    reface(p);
    uita();
    clic(p.r_muta);
    ASSERT_FALSE(mesaje.isEmpty());
    EXPECT_TRUE(mesaje.back().contains("Liber")) << mesaje.back().toStdString();

    // Rows select shapes; no row selected leaves the drawing's selection.
    p.lista->topLevelItem(0)->setSelected(true);
    p.lista->topLevelItem(1)->setSelected(true);
    EXPECT_EQ(ed.selectie, (QStringList{"B1", "B2"}));
    reface(p);
    p.lista->clearSelection();
    EXPECT_EQ(ed.selectie, (QStringList{"B1", "B2"}));
}

TEST_F(PaginaParametric, TheNewShapesChoiceIsKept) {
    DocherParametric& p = pagina_();
    EXPECT_FALSE(ed.forme_noi_pastreaza);
    EXPECT_TRUE(p.noi_intinde->isChecked());
    clic(p.noi_pastreaza);
    EXPECT_TRUE(ed.forme_noi_pastreaza);
    EXPECT_EQ(setari_program().value("param_noi_pastreaza").toString(), "true");
    // A new page on the same store sets the editor's flag before it is shown.
    editor::Editor alt;
    DocherParametric a(alt, *pl);
    EXPECT_TRUE(alt.forme_noi_pastreaza);
    EXPECT_TRUE(a.noi_pastreaza->isChecked());
}
