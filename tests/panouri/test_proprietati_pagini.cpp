/*
 * Checks the properties page for single selections, for an empty one and for mixed ones: which
 * fields and sections appear, what they show and how edits made there reach the drawing. Most
 * tests start from deschide_tot(), which puts one drawing with many kinds of shape into the
 * editor, then select a shape and compare widgets, shape data and the step count. Two kinds of
 * update are told apart by the pointer from p->widget(): value edits keep the same page, while
 * changes of structure replace it, after which widgets must be looked up again.
 */
#include "proprietati.h"

#include "comenzi/ajutor.h"
#include "editor/editor.h"
#include "editor/reguli.h"

#include <QFontComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QScrollBar>
#include <QDoubleSpinBox>
#include <QSpinBox>
#include <QToolButton>

namespace {

model::FormaPtr text(const QString& nume, const QString& t) {
    auto f = ajutor::forma(nume, "text", {{"x", "0"}, {"y", "120"}, {"h", "10"}, {"a", "0"}});
    f->text = t;
    return f;
}

// All eight coordinates and sizes are stored whatever the orientation, so orient alone decides
// whether the page treats the shape as linear or, with "u", as an angle.
model::FormaPtr cota(const QString& nume, const QString& orient) {
    auto f = ajutor::forma(nume, "cota",
                           {{"x1", "0"}, {"y1", "0"}, {"x2", "100"}, {"y2", "0"}, {"x3", "0"},
                            {"y3", "100"}, {"d", "15"}, {"ht", "3.5"}});
    f->orient = orient;
    return f;
}

// Every rule made here gets the id R1, so a second rule in the same drawing needs its id changed
// or the two shapes would count as one group.
model::FormaPtr cu_regula(model::FormaPtr f, const QString& fel, model::Json valori = model::Json::object()) {
    f->regula = reguli::regula_noua(fel, "R1", valori);
    return f;
}

// A point is x, y and bulge, optionally followed by a corner size and a corner kind. The four
// points cover a plain one, a rounded corner of 6, an arc with bulge 0.3 and a chamfer of 4.
model::FormaPtr poligon_colturi() {
    return ajutor::polilinie("P1",
                             {{"0", "0", "0"},
                              {"80", "0", "0", "6", "rotunjire"},
                              {"80", "40", "0.3"},
                              {"0", "40", "0", "4", "tesitura"}},
                             true);
}

class Pagini : public ajutor::ProprietatiTest {
public:
    // Every kind of page on one drawing.
    void deschide_tot() {
        auto d2 = ajutor::dreptunghi("D2", "20", "20", "60", "30");
        auto r1 = cu_regula(ajutor::dreptunghi("R1", "300", "0", "20", "20"), "repeta");
        auto c1 = cu_regula(ajutor::forma("C1", "cerc", {{"cx", "400"}, {"cy", "0"}, {"r", "5"}}),
                            "cale", {{"ref", "P1"}});
        // Without its own id the circle would share rule R1 with the repeated rectangle.
        c1->regula->at("id") = "R2";
        deschide({ajutor::dreptunghi("D1", "0", "0", "200", "100"), d2, poligon_colturi(),
                  cota("K1", "h"), cota("K2", "u"), text("T1", "Quilvane"), r1, c1,
                  ajutor::forma("L1", "linie", {{"x1", "0"}, {"y1", "0"}, {"x2", "10"}, {"y2", "5"}}),
                  ajutor::forma("A1", "arc",
                                {{"cx", "0"}, {"cy", "0"}, {"r", "5"}, {"a1", "0"}, {"a2", "90"}})},
                 {}, {{"L", "300"}});
        // A false result means the lock was accepted. D2 lies inside D1, so it has something to
        // lock to on both sides, and later tests rely on finding these two locks.
        EXPECT_FALSE(ed.blocheaza("D2", "st"));
        EXPECT_FALSE(ed.blocheaza("D2", "dr"));
        ed.adauga_generata("stea", 500, 0, 40);
        // The editor picks the name of the generated star and leaves the star selected, so the
        // name is read from the selection before anything else changes it.
        stea = ed.selectie.value(0);
        ed.doc->asigura_layer("TAIERE");
        ed.seteaza_layer({"L1"}, "TAIERE");
        alege({});
    }
    // Filled in by deschide_tot(); empty until that has run.
    QString stea;
};

TEST_F(Pagini, BuildingAnyPageRecordsNothingAndCallsNoCommand) {
    deschide_tot();
    // Each row pairs a selection with the name of its screenshot, and the first row covers the
    // page with no selection at all.
    const struct {
        const char* captura;
        QStringList alese;
    } pagini[] = {
        {"nimic", {}},
        {"dreptunghi_blocat", {"D2"}},
        {"polilinie_colturi", {"P1"}},
        {"cota", {"K1"}},
        {"cota_unghi", {"K2"}},
        {"text", {"T1"}},
        {"sursa_regula", {"R1"}},
        {"regula_cale", {"C1"}},
        {"stea", {stea}},
        {"linie", {"L1"}},
        {"arc", {"A1"}},
        {"mai_multe", {"D1", "D2", "L1", "T1"}},
    };
    // Both the snapshot and the step count are taken once, before the loop, so a change caused by
    // any page also fails the pages after it.
    const model::Json desen = ed.doc->to_dict().ca_json();
    const qsizetype inainte = pasi();
    for (const auto& pg : pagini) {
        SCOPED_TRACE(pg.captura);
        // Clearing the selection first makes each page start from the empty one instead of from
        // the page of the previous row.
        alege({});
        ed.selecteaza(pg.alese);
        ASSERT_EQ(ed.selectie, pg.alese);
        // A fixed window size and a round of event processing let the layout settle before the
        // picture is taken.
        fereastra->resize(380, 1100);
        QCoreApplication::processEvents();
        p->grab().save(captura(QStringLiteral("proprietati_%1.png").arg(pg.captura)));
        // The page is rebuilt and the drawing recalculated on purpose, since filling widgets with
        // values can fire their change signals. Such a signal taken for a user edit would show up
        // as a step, a message or an extra "schimbat" entry.
        p->construieste();
        ed.recalculeaza();
        goleste();
        EXPECT_EQ(pasi(), inainte);
        EXPECT_FALSE(jurnal.contains("mesaj")) << mesaje.join("|").toStdString();
        EXPECT_EQ(jurnal.count("schimbat"), 1) << jurnal.join(",").toStdString();
        EXPECT_TRUE(model::egal(ed.doc->to_dict().ca_json(), desen));
        EXPECT_EQ(p->verticalScrollBar()->value(), 0);
        uita();
    }
}

TEST_F(Pagini, NothingSelected) {
    deschide({ajutor::dreptunghi("D1")});
    auto* l = widget<QLabel>("Nothing selected");
    ASSERT_TRUE(l);
    EXPECT_EQ(l->toolTip(), "Click a shape to see its properties.");
    EXPECT_TRUE(l->wordWrap());
    EXPECT_TRUE(p->_campuri.isEmpty());
    EXPECT_EQ(p->minimumWidth(), 330);
}

TEST_F(Pagini, FieldsPerKind) {
    deschide_tot();
    // Only r2 is stored, which is enough to switch the page from the single r field to four corner
    // fields.
    auto d3 = ajutor::dreptunghi("D3");
    d3->campuri.seteaza("r2", "3");
    ed.adauga_forma(d3, false);
    // The expected fields leave out the four multiplication fields, which are appended to every
    // row in the loop. K1 and K2 store the same data, yet only the angle dimension K2 offers x3
    // and y3. The text lists kx although the shape never stored it.
    const struct {
        QStringList alese;
        QStringList campuri;
        QString tip;
    } cazuri[] = {
        {{"D1"}, {"x", "y", "w", "h", "r"}, "Rectangle"},
        {{"D3"}, {"x", "y", "w", "h", "r1", "r2", "r3", "r4"}, "Rectangle"},
        {{"P1"}, {"x", "y", "w", "h"}, "Polyline"},
        {{"K1"}, {"x1", "y1", "x2", "y2", "d", "ht"}, "Dimension"},
        {{"K2"}, {"x1", "y1", "x2", "y2", "x3", "y3", "d", "ht"}, "Dimension"},
        {{"T1"}, {"x", "y", "h", "a", "kx"}, "Text"},
        {{"A1"}, {"cx", "cy", "r", "a1", "a2"}, "Arc"},
        {{stea}, {"x", "y", "n", "r", "ri", "rot"}, "Star"},
    };
    for (const auto& c : cazuri) {
        SCOPED_TRACE(c.alese.join(",").toStdString());
        alege(c.alese);
        EXPECT_EQ(titluri_campuri(), c.campuri + QStringList({"nx", "ny", "px", "py"}));
        EXPECT_TRUE(widget<QLabel>(c.tip));
    }
    // The rectangle with per-corner radii: r2 shown as stored, the others "0".
    alege({"D3"});
    EXPECT_EQ(cf("r2")->edit->text(), "3");
    EXPECT_EQ(cf("r4")->edit->text(), "0");
    EXPECT_TRUE(widget<QCheckBox>("Different corners")->isChecked());
    // The angle dimension relabels its fields and explains what it measures.
    alege({"K2"});
    EXPECT_TRUE(widget<QLabel>("Apex X"));
    EXPECT_TRUE(widget<QLabel>("Arc radius"));
    EXPECT_FALSE(p->widget()->findChild<QGroupBox*>("Distances (dimensions)"));
    for (QGroupBox* g : p->widget()->findChildren<QGroupBox*>())
        EXPECT_NE(g->title(), "Distances (dimensions)");
    // The star's generator section replaces the points table.
    alege({stea});
    EXPECT_EQ(p->_tab_puncte, nullptr);
    // Labels with no text are skipped, and only the first four of the rest are compared, so labels
    // further down in the section do not matter.
    QStringList randuri;
    for (QGroupBox* g : p->widget()->findChildren<QGroupBox*>())
        if (g->title() == "Star")
            for (QLabel* l : g->findChildren<QLabel*>())
                if (!l->text().isEmpty()) randuri << l->text();
    EXPECT_EQ(randuri.mid(0, 4),
              (QStringList{"Vertices", "Outer radius", "Inner radius", "Rotation (degrees)"}));
    EXPECT_EQ(p->_lungime.isNull(), false);
    // A text has no length row, while the star just before does.
    alege({"T1"});
    EXPECT_EQ(p->_lungime, nullptr);
}

TEST_F(Pagini, RowsOfTextsAndDimensionsSendTheirEdits) {
    deschide_tot();
    alege({"K1"});
    // Finds the decimals box by its five entries starting with "auto", searching again on each
    // call in case an edit replaced the page. The cast gives both return statements the same type,
    // which the lambda needs.
    auto zecimale = [&] {
        for (QComboBox* c : p->widget()->findChildren<QComboBox*>())
            if (c->count() == 5 && c->itemText(0) == "auto") return c;
        return static_cast<QComboBox*>(nullptr);
    };
    ASSERT_TRUE(zecimale());
    EXPECT_EQ(zecimale()->currentText(), "auto");
    const qsizetype inainte = pasi();
    // A dimension keeps its number of decimals in its text member, and "auto" is stored as an
    // empty string rather than as the word.
    zecimale()->setCurrentText("2");
    EXPECT_EQ(f("K1").text, "2");
    zecimale()->setCurrentText("auto");
    EXPECT_EQ(f("K1").text, "");
    EXPECT_EQ(pasi() - inainte, 2);

    alege({"T1"});
    QLineEdit* t = widget<QLineEdit>("Quilvane");
    ASSERT_TRUE(t);
    tasteaza(t, "Capac");
    EXPECT_EQ(f("T1").text, "Capac");
    EXPECT_EQ(pasi() - inainte, 3);
    auto* font = p->widget()->findChild<QFontComboBox*>();
    ASSERT_TRUE(font);
    // The font box always displays some font, but building the page must not write that choice
    // into a shape that has none.
    EXPECT_EQ(f("T1").font, "");
}

TEST_F(Pagini, LayerChoiceRebuildsFromInsideItsOwnSignal) {
    deschide_tot();
    alege({"D1"});
    QComboBox* layer = nullptr;
    for (QComboBox* c : p->widget()->findChildren<QComboBox*>())
        if (c->findText("TAIERE") >= 0) layer = c;
    ASSERT_TRUE(layer);
    EXPECT_EQ(layer->currentText(), "CONTUR");
    QWidget* pagina = p->widget();
    const qsizetype inainte = pasi();
    layer->setFocus();
    QTest::keyClick(layer, Qt::Key_Down);
    EXPECT_EQ(f("D1").layer, "TAIERE");
    EXPECT_EQ(pasi() - inainte, 1);
    // Compared before goleste() runs: the page has already been swapped by the time the key press
    // returns, while the signal came from a box on the old page.
    EXPECT_NE(p->widget(), pagina);
    goleste();
    // The layer variable still points into the replaced page, so the box is searched for again.
    for (QComboBox* c : p->widget()->findChildren<QComboBox*>())
        if (c->findText("TAIERE") >= 0) {
            EXPECT_EQ(c->currentText(), "TAIERE");
        }
    // A new layer changes the page's structure too.
    pagina = p->widget();
    ed.adauga_layer();
    EXPECT_NE(p->widget(), pagina);
}

TEST_F(Pagini, LockBoxesByClicks) {
    deschide_tot();
    alege({"D2"});
    QWidget* pagina = p->widget();
    // In _cote_ui the entry 0 is the "st" side, 1 is "dr" and 2 is "jos"; the checks below depend
    // on that order.
    QCheckBox* jos = p->_cote_ui[2].second.bifa;
    ASSERT_TRUE(jos->isEnabled());
    const qsizetype inainte = pasi();
    QTest::mouseClick(jos, Qt::LeftButton, {}, QPoint(6, jos->height() / 2));
    goleste();
    EXPECT_TRUE(f("D2").cote.contine("jos"));
    EXPECT_EQ(pasi() - inainte, 1);
    EXPECT_NE(p->widget(), pagina);
    // Read through p again, because jos belongs to the page that was just replaced.
    EXPECT_TRUE(p->_cote_ui[2].second.bifa->isChecked());
    // Unchecking one side removes that lock only, and the shape stays.
    QCheckBox* st = p->_cote_ui[0].second.bifa;
    QTest::mouseClick(st, Qt::LeftButton, {}, QPoint(6, st->height() / 2));
    goleste();
    EXPECT_FALSE(f("D2").cote.contine("st"));
    EXPECT_TRUE(f("D2").cote.contine("dr"));
    // The left edge stays at 20, where D2 was created: removing a lock must not move the shape.
    EXPECT_EQ(ed.calc->cutii.value("D2")[0], 20);
    EXPECT_EQ(pasi() - inainte, 2);
    EXPECT_TRUE(dialoguri.mesaje.isEmpty());

    // A refused lock shows its box, rebuilds and changes nothing.
    alege({stea});
    const model::Json desen = ed.doc->to_dict().ca_json();
    // The star stands at x = 500, beyond the other shapes, so there is nothing on its right to
    // lock to. The call goes directly to the handler instead of through a click, and the box must
    // end up unchecked again.
    p->_comuta(stea, "dr", true);
    goleste();
    ASSERT_EQ(dialoguri.mesaje.size(), 1);
    EXPECT_EQ(dialoguri.mesaje[0].titlu, "Distance");
    EXPECT_EQ(dialoguri.mesaje[0].text, "There is nothing on that side to lock to.");
    EXPECT_EQ(dialoguri.mesaje[0].fel, panouri::FelMesaj::Informatie);
    EXPECT_TRUE(model::egal(ed.doc->to_dict().ca_json(), desen));
    EXPECT_FALSE(p->_cote_ui[1].second.bifa->isChecked());
}

TEST_F(Pagini, StyleRows) {
    auto a = ajutor::dreptunghi("D1");
    a->grosime = 0.25;
    a->opacitate = 0.75;
    a->grup = "G2";
    auto b = ajutor::dreptunghi("D2", "20");
    b->umplere = "#ff0000";
    b->grup = "G10";
    auto t = text("T1", "x");
    deschide({a, b, t}, {"T1"});
    // A text alone has neither a line nor a transparency row.
    EXPECT_FALSE(p->widget()->findChild<QDoubleSpinBox*>());
    EXPECT_FALSE(p->widget()->findChild<QSpinBox*>());
    // The text has neither row, but it does not hide them as long as other selected shapes do have
    // them.
    alege({"D1", "D2", "T1"});
    auto* linie = p->widget()->findChild<QDoubleSpinBox*>();
    auto* transp = p->widget()->findChild<QSpinBox*>();
    ASSERT_TRUE(linie);
    ASSERT_TRUE(transp);
    // The values come from D1. Transparency is the reverse of opacity in percent, so an opacity of
    // 0.75 shows as 25.
    EXPECT_EQ(linie->value(), 0.25);
    EXPECT_EQ(transp->value(), 25);
    // Group names are ordered as text, not by number, so G10 comes before G2.
    EXPECT_TRUE(widget<QLabel>("G10, G2  (Ctrl+click = just one; Ctrl+Shift+G = ungroup)"));
    const qsizetype inainte = pasi();
    // Setting 40 stores an opacity of 1 - 0.40 = 0.6 on both rectangles, in one step.
    transp->setValue(40);
    EXPECT_DOUBLE_EQ(f("D1").opacitate, 0.6);
    EXPECT_DOUBLE_EQ(f("D2").opacitate, 0.6);
    EXPECT_EQ(pasi() - inainte, 1);
}

} // namespace

namespace {

// Records only a hand-edited or foreign drawing file could hold: the page
// still builds, shows what it can and sends nothing.
TEST_F(Pagini, ForeignRecordsStillBuildAPage) {
    auto d1 = ajutor::dreptunghi("D1", "0", "0", "100", "100");
    auto d2 = ajutor::dreptunghi("D2", "10", "10", "20", "20");
    // A lock that names its target but holds neither optional value. The page still says what it
    // is relative to and shows "0", although D2 really lies 10 from the left edge of D1.
    d2->cote.seteaza("st", model::CotaBlocata{"D1", std::nullopt, std::nullopt});
    // The orientation "z" matches no entry of the mode box, so that box must show no choice
    // instead of falling back to the first one.
    auto k = cota("K1", "z");
    auto s = ajutor::dreptunghi("S1", "300");
    // An unknown rule kind still gets a general "Rule" section with a check box, but no parameter
    // fields, not even for the n it stores.
    s->regula = model::Json{{"fel", "spirala"}, {"id", "R1"}, {"n", 2}};
    deschide({d1, d2, k, s});
    const qsizetype inainte = pasi();

    alege({"D2"});
    EXPECT_EQ(p->_cote_ui[0].second.eticheta->text(), "relative to D1 (left)");
    EXPECT_EQ(p->_cote_ui[0].second.camp->edit->text(), "0");

    alege({"K1"});
    for (QComboBox* c : p->widget()->findChildren<QComboBox*>())
        if (c->findText("Horizontal") >= 0) {
            EXPECT_EQ(c->currentIndex(), -1);
        }

    alege({"S1"});
    for (QGroupBox* g : p->widget()->findChildren<QGroupBox*>())
        if (g->title() == "Rule") {
            EXPECT_TRUE(g->findChild<QCheckBox*>());
        }
    EXPECT_TRUE(titluri_campuri("r").isEmpty());

    // A generator kind the table lacks: no section, the kind's own label.
    auto p1 = ajutor::polilinie("P1", {{"0", "0", "0"}, {"10", "0", "0"}});
    ed.doc->adauga(p1);
    ed.recalculeaza();
    alege({"P1"});
    // Set after the recalculation and the selection, so that only construieste() meets the unknown
    // generator. The reset below restores the shape before the test ends.
    p1->gen = "nimic";
    p->construieste();
    EXPECT_TRUE(widget<QLabel>("Polyline"));
    EXPECT_EQ(p->_tab_puncte, nullptr);
    EXPECT_EQ(titluri_campuri(), (QStringList{"x", "y", "nx", "ny", "px", "py"}));
    p1->gen.reset();
    EXPECT_EQ(pasi(), inainte);
}

} // namespace

namespace {

TEST_F(Pagini, SectionControlsEachMakeOneStep) {
    deschide_tot();
    // All later checks count from here, so each block adds its own steps to the running total: 3,
    // 4, 5 and finally 6.
    const qsizetype inainte = pasi();

    // Generator and multiplication fields refresh the page in place.
    alege({stea});
    QWidget* pagina = p->widget();
    tasteaza("n", "8");
    tasteaza("nx", "5");
    tasteaza("px", "32");
    EXPECT_EQ(camp(stea, "n"), "8");
    EXPECT_EQ(camp(stea, "nx"), "5");
    EXPECT_EQ(camp(stea, "px"), "32");
    EXPECT_EQ(p->widget(), pagina);
    EXPECT_EQ(pasi() - inainte, 3);

    // "Different corners" rebuilds the page from inside its own signal.
    alege({"D1"});
    QCheckBox* dif = widget<QCheckBox>("Different corners");
    ASSERT_TRUE(dif);
    QTest::mouseClick(dif, Qt::LeftButton, {}, QPoint(6, dif->height() / 2));
    goleste();
    EXPECT_TRUE(f("D1").campuri.contine("r1"));
    EXPECT_EQ(titluri_campuri().mid(0, 8),
              (QStringList{"x", "y", "w", "h", "r1", "r2", "r3", "r4"}));
    EXPECT_EQ(pasi() - inainte, 4);

    // Unlock all: one step, the shape stays where it was.
    alege({"D2"});
    // D2 was held by two locks. Its box is remembered so that the position after unlocking can be
    // compared with the one before.
    const auto cutie = ed.calc->cutii.value("D2");
    QToolButton* deblocheaza = nullptr;
    for (QToolButton* b : p->widget()->findChildren<QToolButton*>())
        if (b->toolTip() == "Unlock all distances (stays in place)") deblocheaza = b;
    ASSERT_TRUE(deblocheaza);
    ASSERT_TRUE(deblocheaza->isEnabled());
    QTest::mouseClick(deblocheaza, Qt::LeftButton);
    goleste();
    EXPECT_TRUE(f("D2").cote.empty());
    EXPECT_EQ(ed.calc->cutii.value("D2"), cutie);
    EXPECT_EQ(pasi() - inainte, 5);

    // The measuring mode of a linear dimension.
    alege({"K1"});
    QComboBox* mod = nullptr;
    for (QComboBox* c : p->widget()->findChildren<QComboBox*>())
        if (c->findText("Horizontal") >= 0) mod = c;
    ASSERT_TRUE(mod);
    EXPECT_EQ(mod->count(), 3);
    mod->setFocus();
    // K1 starts as "h", the entry before "v", so one key press is one change of mode.
    QTest::keyClick(mod, Qt::Key_Down);
    EXPECT_EQ(f("K1").orient, "v");
    EXPECT_EQ(pasi() - inainte, 6);
    EXPECT_TRUE(dialoguri.mesaje.isEmpty());
}

} // namespace
