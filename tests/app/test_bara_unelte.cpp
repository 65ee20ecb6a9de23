// The tool bars of the property bar (dimension, preset shape, contour, node
// kinds), Select All, the palette toolbar and the status-bar readouts, used
// through their widgets in the real window.

#include "ajutor.h"
#include "andocari/andocari.h"
#include "panouri/paleta.h"

#include <QComboBox>
#include <QDir>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QToolBar>
#include <QToolButton>

using namespace ajutor;

namespace {

// Points are texts, not numbers: x, y, then a third text that is "0" on a straight segment,
// changes when Arc is applied, and is "1000000" on Bezier handles. The data is moved into the
// shape, so d must not be read after the return.
model::FormaPtr polilinie(const QString& nume, const PuncteText& p, bool inchisa = false) {
    model::DateForma d;
    d.nume = nume;
    d.tip = QStringLiteral("polilinie");
    d.puncte = p;
    d.inchisa = inchisa;
    return std::make_shared<model::Forma>(std::move(d));
}

// Five distinct vertices, all with a straight segment after them. When closed there are five
// segments too, so Select All in node mode reads "5 points selected" and every point has a kind
// for its segment.
PuncteText cinci() {
    return {
        {"0", "0", "0"}, {"10", "0", "0"}, {"20", "5", "0"}, {"20", "15", "0"}, {"0", "15", "0"}};
}

} // namespace

// The helpers look widgets up through the bar's actions on each call. A tool or selection change
// can rebuild the bar, so a pointer taken earlier may belong to the old bar; the tests ask again
// after such changes.
class TestBaraUnelte : public TestFereastra {
protected:
    QToolBar* bp() { return f->bp; }
    // The bar's action of that text, clicked as a user clicks its button.
    QAction* actiune(const QString& text) {
        // The text must match exactly and the first match wins. Null means that the present bar
        // has no such action, which the tests also use to check that a tool hides an entry.
        for (QAction* a : bp()->actions())
            if (a->text() == text) return a;
        return nullptr;
    }
    void apasa(const QString& text) {
        QAction* a = actiune(text);
        // A failed ASSERT here leaves this helper and not the calling test, which goes on with its
        // next line.
        ASSERT_NE(a, nullptr) << text.toStdString();
        QWidget* b = bp()->widgetForAction(a);
        ASSERT_NE(b, nullptr);
        QTest::mouseClick(b, Qt::LeftButton);
        // A rebuild of the bar can be deferred to the event loop, so it has to run before the
        // caller reads the bar again.
        QCoreApplication::processEvents();
    }
    QStringList bifate() {
        QStringList r;
        // The texts come out in the order of the bar, so an expected list such as Sharp, Arc
        // depends on that order as well as on the checks.
        for (QAction* a : bp()->actions())
            if (a->isCheckable() && a->isChecked()) r << a->text();
        return r;
    }
    // The index counts just the widgets of type T: on the contour bar 0, 1 and 2 are the three
    // combo boxes, whatever stands between them. Widgets nested inside another widget of the bar
    // are not seen, and an index past the end gives null.
    template <class T> T* pe_bara(int i = 0) {
        QList<T*> r;
        for (QAction* a : bp()->actions())
            if (auto* w = qobject_cast<T*>(bp()->widgetForAction(a))) r << w;
        return i < r.size() ? r[i] : nullptr;
    }
    // Replaces the text of a spin box as typed, then Return.
    void tasteaza(QAbstractSpinBox* s, const QString& t) {
        s->setFocus(Qt::MouseFocusReason);
        QCoreApplication::processEvents();
        // The keys go to the line edit inside the spin box. Selecting its whole text first makes
        // the typed text replace the prefix and suffix as well, for example all of "text 10.00
        // mm".
        QLineEdit* l = s->findChild<QLineEdit*>();
        l->selectAll();
        QTest::keyClicks(l, t);
        QTest::keyClick(l, Qt::Key_Return);
        QCoreApplication::processEvents();
    }
    // The length of the undo history; a difference of one between two readings means that one undo
    // step was recorded.
    qsizetype pasi() { return ed()._undo.size(); }
};

TEST_F(TestBaraUnelte, DimensionBar) {
    fa();
    f->plansa->seteaza_unealta("cota");
    EXPECT_EQ(bifate(), QStringList({"Auto"}));
    auto* ht = pe_bara<QDoubleSpinBox>();
    ASSERT_NE(ht, nullptr);
    EXPECT_EQ(ht->text(), "text 10.00 mm");
    EXPECT_EQ(pe_bara<QComboBox>()->currentText(), "auto");
    // The mode is kept on the canvas and not in the bar. That is why it is still checked after a
    // visit to the angle tool, whose bar has no mode buttons at all.
    apasa("Vertical Dimension");
    EXPECT_EQ(f->plansa->cota_mod, "v");
    f->plansa->seteaza_unealta("unghi");
    EXPECT_TRUE(bp()->actions().first()->isSeparator());
    EXPECT_EQ(actiune("Auto"), nullptr);
    f->plansa->seteaza_unealta("cota");
    EXPECT_EQ(bifate(), QStringList({"Vertical Dimension"}));
    // A mode forgets a dimension's first point.
    f->plansa->_cota_puncte.push_back({1, 2});
    apasa("Parallel");
    EXPECT_EQ(f->plansa->cota_mod, "a");
    EXPECT_TRUE(f->plansa->_cota_puncte.empty());

    // Asked for again, because the tool changes above rebuilt the bar and the earlier pointer may
    // be of the old one.
    ht = pe_bara<QDoubleSpinBox>();
    tasteaza(ht, "3.5");
    EXPECT_DOUBLE_EQ(f->plansa->cota_ht, 3.5);
    // 0.1 lies under the minimum of 0.50 and 900 over the maximum of 500.00. Only the bounds are
    // checked here; that such a value is refused and the old one stays is checked in the next
    // test.
    tasteaza(ht, "0.1");
    EXPECT_GE(f->plansa->cota_ht, 0.5);
    tasteaza(ht, "900");
    EXPECT_LE(f->plansa->cota_ht, 500);
    QComboBox* zec = pe_bara<QComboBox>();
    zec->setCurrentText("2");
    EXPECT_EQ(f->plansa->cota_zec, "2");
    // The word "auto" exists in the combo alone; the canvas stores it as the empty text.
    zec->setCurrentText("auto");
    EXPECT_EQ(f->plansa->cota_zec, "");
    // Building the bar writes nothing back.
    f->plansa->cota_ht = 7.25;
    // Both fields are set behind the bar's back. If filling the new widgets fired their change
    // handlers, a default such as 10 or "auto" could overwrite 7.25 and "3" during the rebuild.
    f->plansa->cota_zec = "3";
    f->_reface_bara();
    EXPECT_DOUBLE_EQ(f->plansa->cota_ht, 7.25);
    EXPECT_EQ(pe_bara<QComboBox>()->currentText(), "3");
    // Dimension settings belong to the tool and not to the drawing, so none of the changes above
    // may add an undo step.
    EXPECT_EQ(pasi(), 0);
}

// Enter on a refused value in a box of the bar: the reason shows in a red
// line right under the box, over the canvas, as under a table's cell, and
// in the status line; it goes when the edit ends with a click away, and the
// value stays. A number past any a box holds is called too large.
TEST_F(TestBaraUnelte, ARefusedValueIsToldByItsBox) {
    fa();
    f->activateWindow();
    // Keyboard focus needs an active window; without it the focus check and the end of the edit by
    // a click away would not be dependable.
    ASSERT_TRUE(QTest::qWaitForWindowActive(f.get()));
    f->plansa->seteaza_unealta("cota");
    auto* ht = pe_bara<QDoubleSpinBox>();
    ASSERT_NE(ht, nullptr);
    // One case for each kind of refusal: text that is no number, a number over the largest double
    // (about 1.8e308) on either side of zero, and a plain number outside the range. The reason
    // names the range and the kept value with the box's two decimals.
    const struct {
        const char* text;
        const char* motiv;
    } cazuri[] = {
        {"12abc", "\"12abc\" is not a number. Type a number from 0.50 to 500.00; the value "
                  "stays 10.00."},
        {"1e400", "1e400 is too large. Type a number from 0.50 to 500.00; the value stays 10.00."},
        {"-1e400", "-1e400 is too far below zero. Type a number from 0.50 to 500.00; the value "
                   "stays 10.00."},
        {"900", "900 is outside 0.50 to 500.00. Type a number from 0.50 to 500.00; the value "
                "stays 10.00."},
    };
    for (const auto& c : cazuri) {
        SCOPED_TRACE(c.text);
        tasteaza(ht, QString::fromUtf8(c.text));
        EXPECT_DOUBLE_EQ(f->plansa->cota_ht, 10);
        EXPECT_EQ(stare(), QString::fromUtf8(c.motiv));
        QLabel* linie = nullptr;
        // Several labels can carry this object name, hidden ones among them, so the one on screen
        // is picked by its visibility.
        for (QLabel* l : f->findChildren<QLabel*>("refuz"))
            if (l->isVisible()) linie = l;
        ASSERT_NE(linie, nullptr) << "no line by the box";
        EXPECT_EQ(linie->text(), QString::fromUtf8(c.motiv));
        // Right under the box, in the window.
        const QRect caseta(ht->mapTo(f.get(), QPoint(0, 0)), ht->size());
        // QRect::bottom() is the last row inside the rectangle, so the row below needs + 1: a box
        // with top 10 and height 20 has bottom 29, and the line starts at 30.
        EXPECT_EQ(linie->geometry().top(), caseta.bottom() + 1);
        EXPECT_LE(std::abs(linie->geometry().left() - caseta.left()), 1);
        // A refused value leaves the user in the box, ready to correct it; the click on the canvas
        // below is what ends the edit.
        EXPECT_TRUE(ht->hasFocus());
        QTest::mouseClick(f->plansa, Qt::LeftButton, {}, f->plansa->rect().center());
        QCoreApplication::processEvents();
        EXPECT_FALSE(linie->isVisible()) << "the line outlived its edit";
        f->plansa->seteaza_unealta("cota");
        ht = pe_bara<QDoubleSpinBox>();
    }
}

TEST_F(TestBaraUnelte, PresetShapeBarKeepsACountPerKind) {
    fa();
    f->plansa->seteaza_unealta("forma");
    EXPECT_EQ(bifate(), QStringList({"Regular polygon"}));
    QSpinBox* n = pe_bara<QSpinBox>();
    EXPECT_EQ(n->text(), "sides 6");
    apasa("Star");
    n = pe_bara<QSpinBox>();
    tasteaza(n, "2");
    EXPECT_EQ(f->plansa->forma_numar.value("stea"), 2);
    apasa("Regular polygon");
    // The same spin box serves all kinds, so the pointer is still good after the click; its value,
    // minimum and prefix change with the kind.
    EXPECT_EQ(n->value(), 6);
    EXPECT_EQ(n->minimum(), 3);
    // Going from Star with 2 to a polygon raises the minimum to 3 while the box may still hold 2.
    // A clamp at that moment must not be written into the star's count.
    EXPECT_EQ(f->plansa->forma_numar.value("stea"), 2);
    apasa("Star");
    EXPECT_EQ(n->text(), "points 2");
    apasa("Gear");
    EXPECT_EQ(n->text(), "teeth 20");
    // The gear's minimum is 6, so 4 is not taken and 20 stays; for 900 just the upper bound of 500
    // is checked.
    tasteaza(n, "4");
    EXPECT_EQ(f->plansa->forma_numar.value("roata"), 20);
    tasteaza(n, "900");
    EXPECT_LE(f->plansa->forma_numar.value("roata"), 500);
    // Other tools and back, or another selection: the same choice.
    f->plansa->seteaza_unealta("selectie");
    f->plansa->seteaza_unealta("forma");
    EXPECT_EQ(bifate(), QStringList({"Gear"}));
    // A stored count below the kind's minimum is shown clamped, not stored.
    f->plansa->forma_numar.insert("roata", 3);
    f->_reface_bara();
    EXPECT_EQ(pe_bara<QSpinBox>()->value(), 6);
    EXPECT_EQ(f->plansa->forma_numar.value("roata"), 3);
    EXPECT_TRUE(actiune("Gear")->toolTip().contains("<b>Gear</b>"));
    EXPECT_FALSE(actiune("Gear")->toolTip().contains("color:#777"));
}

TEST_F(TestBaraUnelte, ContourBar) {
    fa();
    f->plansa->seteaza_unealta("contur");
    // Looks the three combos up at each call, so it can be used after a rebuild. Their order is
    // side, corners, layer.
    const auto combouri = [this] {
        QStringList r;
        for (int i = 0; i < 3; ++i)
            r << pe_bara<QComboBox>(i)->currentText();
        return r;
    };
    EXPECT_EQ(combouri(), QStringList({"Outside", "Square corners", "On the shape's layer"}));
    EXPECT_EQ(pe_bara<QDoubleSpinBox>()->text(), "5.00 mm");
    EXPECT_EQ(pe_bara<QSpinBox>()->text(), "steps 1");
    QPushButton* b = pe_bara<QPushButton>();
    EXPECT_EQ(b->text(), "Apply to Selection");
    // With nothing selected there is no shape to offset, so the button is disabled and carries no
    // count.
    EXPECT_FALSE(b->isEnabled());

    ed().adauga_forma(dreptunghi("A", 0, 0, 10, 10));
    ed().adauga_forma(dreptunghi("B", 20, 0, 10, 10));
    ed().adauga_forma(dreptunghi("C", 40, 0, 10, 10));
    ed().selecteaza({"A", "B", "C"});
    b = pe_bara<QPushButton>();
    EXPECT_EQ(b->text(), "Apply to Selection (3)");
    EXPECT_TRUE(b->isEnabled());
    QComboBox* layer = pe_bara<QComboBox>(2);
    QStringList intrari;
    for (int i = 0; i < layer->count(); ++i)
        intrari << layer->itemText(i);
    EXPECT_EQ(intrari,
              QStringList({"On the shape's layer", "On layer CONTUR", "On a new layer (OFFSET)"}));
    // Choosing the last entry stores the name OFFSET on the canvas before any layer of that name
    // is listed as existing; after Apply the combo shows it as "On layer OFFSET".
    layer->setCurrentIndex(2);
    EXPECT_EQ(f->plansa->contur_layer, "OFFSET");
    tasteaza(pe_bara<QDoubleSpinBox>(), "2");
    // Read after the settings are made, so the difference below measures Apply alone: three
    // shapes, one undo step.
    const qsizetype p0 = pasi();
    QTest::mouseClick(pe_bara<QPushButton>(), Qt::LeftButton);
    EXPECT_EQ(pasi(), p0 + 1);
    ASSERT_EQ(ed().selectie.size(), 3);
    for (const QString& n : ed().selectie)
        EXPECT_EQ(ed().doc->forma(n)->layer, "OFFSET");
    layer = pe_bara<QComboBox>(2);
    EXPECT_EQ(layer->currentText(), "On layer OFFSET");
    // The name offered for a new layer has to be unused. OFFSET is taken after the Apply above, so
    // the next proposal is OFFSET2.
    EXPECT_EQ(layer->itemText(layer->count() - 1), "On a new layer (OFFSET2)");
    // A layer no entry names any more: the combo and Apply both fall back
    // to the shape's layer.
    f->plansa->contur_layer = "GONE";
    f->_reface_bara();
    EXPECT_EQ(pe_bara<QComboBox>(2)->currentText(), "On the shape's layer");
    // The empty text means the shape's own layer. Here the rebuild does correct the stored value,
    // unlike the gear count, which is shown clamped but left as stored.
    EXPECT_EQ(f->plansa->contur_layer, "");
    const double d = f->plansa->contur_distanta;
    tasteaza(pe_bara<QDoubleSpinBox>(), "0.001");
    EXPECT_GE(f->plansa->contur_distanta, 0.01);
    tasteaza(pe_bara<QSpinBox>(), "500");
    EXPECT_LE(f->plansa->contur_pasi, 100);
    EXPECT_NE(d, 0);
}

TEST_F(TestBaraUnelte, NodeBarKindsCornersAndSelectAll) {
    fa();
    ed().adauga_forma(polilinie("P", cinci(), true));
    ed().adauga_forma(dreptunghi("R", 50, 0, 10, 10));
    ed().selecteaza({"P"});
    f->plansa->seteaza_unealta("noduri");
    QLabel* et = pe_bara<QLabel>();
    EXPECT_EQ(et->text(), "  No point selected  ");
    EXPECT_TRUE(bifate().isEmpty());
    const qsizetype p00 = pasi();
    // Qt checks a checkable action on the click itself, before the bar can refuse it, so the bar
    // has to take the check off again when no point is chosen.
    apasa("Smooth");
    EXPECT_EQ(stare(), "Select the points first (click, Shift+click or drag a box around them).");
    EXPECT_TRUE(bifate().isEmpty());
    EXPECT_EQ(pasi(), p00);

    focus_plansa();
    QTest::keyClick(f->plansa, Qt::Key_A, Qt::ControlModifier);
    QCoreApplication::processEvents();
    EXPECT_EQ(f->plansa->noduri_alese().size(), 5);
    EXPECT_EQ(pe_bara<QLabel>()->text(), "  5 points selected  ");
    // Two independent sets of kinds are shown: one for the corner at the point and one for the
    // segment after it. Five plain vertices therefore check one button in each.
    EXPECT_EQ(bifate(), QStringList({"Sharp", "Straight"}));
    // Clicking the checked kind keeps it checked.
    apasa("Sharp");
    EXPECT_EQ(bifate(), QStringList({"Sharp", "Straight"}));

    f->plansa->seteaza_noduri_alese({0, 1});
    QCoreApplication::processEvents();
    const qsizetype p0 = pasi();
    // Two points are changed in one step. Only the segment kind moves from Straight to Arc; the
    // corner kind stays Sharp.
    apasa("Arc");
    EXPECT_EQ(pasi(), p0 + 1);
    EXPECT_EQ(bifate(), QStringList({"Sharp", "Arc"}));
    // An arc shows in the third text of the point where its segment starts; undo must bring back
    // exactly "0".
    EXPECT_NE(ed().doc->forma("P")->puncte[0].value(2), "0");
    ed().anuleaza();
    EXPECT_EQ(ed().doc->forma("P")->puncte[0].value(2), "0");

    // Apply Corner with no point chosen: every corner, one step; the rule
    // is remembered for the next build.
    f->plansa->seteaza_noduri_alese({});
    QCoreApplication::processEvents();
    auto* regula = bp()->findChild<andocari::RegulaColt*>();
    ASSERT_NE(regula, nullptr);
    // The rule is a pair of texts, kind and size. The size stays text, which is why it is compared
    // with "5" and not with a number.
    EXPECT_EQ(regula->regula(), std::pair(QStringLiteral("rotunjire"), QStringLiteral("5")));
    regula->raza->setText("2");
    const qsizetype p1 = pasi();
    // A copy by value, taken before the click, because Apply changes the shape's points.
    const PuncteText inainte = ed().doc->forma("P")->puncte;
    QTest::mouseClick(pe_bara<QPushButton>(), Qt::LeftButton);
    EXPECT_EQ(pasi(), p1 + 1);
    EXPECT_NE(ed().doc->forma("P")->puncte, inainte);
    f->_reface_bara();
    // Widgets of the old bar given up with deleteLater are still children until this event runs,
    // and processEvents alone does not promise it. Without this line findChild could return the
    // old rule widget and the check would prove nothing about the new one.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(bp()->findChild<andocari::RegulaColt*>()->regula().second, "2");
    EXPECT_NE(actiune("Fit Curves (reduce points)..."), nullptr);

    // Select All with another tool ignores hidden and locked layers.
    ed().doc->asigura_layer("ASCUNS").vizibil = false;
    auto h = dreptunghi("H", 0, 50, 5, 5);
    h->layer = "ASCUNS";
    ed().adauga_forma(h);
    f->plansa->seteaza_unealta("selectie");
    focus_plansa();
    QTest::keyClick(f->plansa, Qt::Key_A, Qt::ControlModifier);
    // H is on the hidden layer and is left out; P and R come in the order they were added.
    EXPECT_EQ(ed().selectie, QStringList({"P", "R"}));
    // In node mode with nothing selected it selects shapes.
    ed().selecteaza({});
    f->plansa->seteaza_unealta("noduri");
    focus_plansa();
    QTest::keyClick(f->plansa, Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(ed().selectie, QStringList({"P", "R"}));
}

TEST_F(TestBaraUnelte, NodeKindsSkipHandlesAndOpenEnds) {
    fa();
    // An open polyline with a Bezier segment: its handles are never chosen
    // by Select All, and its last vertex has no segment after it.
    ed().adauga_forma(polilinie("P", {{"0", "0", "0"},
                                      {"3", "3", "1000000"},
                                      {"7", "3", "1000000"},
                                      {"10", "0", "0"},
                                      {"20", "0", "0"}}));
    ed().selecteaza({"P"});
    f->plansa->seteaza_unealta("noduri");
    focus_plansa();
    QTest::keyClick(f->plansa, Qt::Key_A, Qt::ControlModifier);
    QCoreApplication::processEvents();
    // Indexes 1 and 2 are the two handles of the curve from vertex 0 to vertex 3, so the chosen
    // vertices are 0, 3 and 4.
    EXPECT_EQ(f->plansa->noduri_alese(), QSet<int>({0, 3, 4}));
    f->plansa->seteaza_noduri_alese({4});
    QCoreApplication::processEvents();
    // Vertex 4 ends the open line. It has a corner kind but no segment after it, so neither
    // Straight nor Arc may be checked.
    EXPECT_EQ(bifate(), QStringList({"Sharp"}));
}

TEST_F(TestBaraUnelte, PaletteColoursAndReadouts) {
    fa();
    auto* p = f->findChild<paleta::Paleta*>();
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(f->findChild<QToolBar*>("paleta")->orientation(), Qt::Vertical);
    EXPECT_EQ(f->toolBarArea(f->findChild<QToolBar*>("paleta")), Qt::RightToolBarArea);
    int rosu = -1, nimic = -1;
    // Finds two swatches by content and not by fixed position: the one without a colour, and the
    // first whose colour is not white. Either index stays -1 if there is none, which the asserts
    // below catch.
    for (int i = 0; i < p->_casute.size(); ++i) {
        if (!p->_casute[i].culoare)
            nimic = i;
        else if (rosu < 0 && p->_casute[i].culoare != "#ffffff")
            rosu = i;
    }
    ASSERT_GE(rosu, 0);
    ASSERT_GE(nimic, 0);
    const QString culoare = *p->_casute[rosu].culoare;
    // Clicks the middle of the rectangle that the palette itself computes for the swatch, so the
    // mouse handling is exercised together with the layout.
    const auto click = [p](int i, Qt::MouseButton b) {
        QTest::mouseClick(p, b, {}, p->_dreptunghi(i).center().toPoint());
        QCoreApplication::processEvents();
    };

    doua_alese();
    const qsizetype p0 = ed()._undo.size();
    click(rosu, Qt::LeftButton);
    // Filling two shapes with one click is one undo step.
    EXPECT_EQ(ed()._undo.size(), p0 + 1);
    EXPECT_EQ(ed().doc->forma("A")->umplere, culoare);
    EXPECT_EQ(ed().doc->forma("B")->umplere, culoare);
    // With two shapes selected the colour readout is empty; it describes a single shape.
    EXPECT_EQ(f->culori->text(), "");
    ed().selecteaza({"A"});
    EXPECT_EQ(f->culori->text(), "fill: " + culoare + "   outline: #1f5fbf");
    // Right click on the no-colour swatch: no outline at all.
    click(nimic, Qt::RightButton);
    // An outline of empty text means "none" and differs from an outline that is not set, which is
    // tried further down with reset().
    EXPECT_EQ(ed().doc->forma("A")->culoare, QString(""));
    EXPECT_EQ(f->culori->text(), "fill: " + culoare + "   outline: none");
    EXPECT_TRUE(f->culori->toolTip().contains("left click = fill"));
    click(nimic, Qt::LeftButton);
    EXPECT_EQ(f->culori->text(), "fill: none   outline: none");
    // With no outline of its own and a layer that the drawing does not have, there is nothing to
    // take a colour from, and the readout falls back to #000. The fields are changed directly, so
    // recalculeaza() is needed before the readout is read.
    ed().doc->forma("A")->culoare.reset();
    ed().doc->forma("A")->layer = "NOWHERE";
    ed().recalculeaza();
    EXPECT_EQ(f->culori->text(), "fill: none   outline: #000");
    // Nothing selected: the colour of new shapes, no step.
    ed().selecteaza({});
    EXPECT_EQ(f->culori->text(), "");
    const qsizetype p1 = ed()._undo.size();
    click(rosu, Qt::LeftButton);
    EXPECT_EQ(ed().umplere_implicita, culoare);
    EXPECT_EQ(ed()._undo.size(), p1);
    EXPECT_EQ(stare(), "Nothing selected: new shapes will get this fill.");
}

TEST_F(TestBaraUnelte, SelectionCounter) {
    fa();
    for (const char* n : {"A", "B", "C", "D", "E"})
        ed().adauga_forma(dreptunghi(n, 0, 0, 1, 1));
    const auto grup = [this](const char* n, const char* g) { ed().doc->forma(n)->grup = g; };
    struct Caz {
        QStringList sel;
        const char* text;
    };
    grup("A", "G1");
    grup("B", "G1");
    grup("C", "G1");
    grup("D", "G2");
    // The first number counts a group once and each loose shape once; the bracket counts the
    // shapes and appears as soon as one of them is in a group. A, B, C, E is G1 plus E: 2
    // selected, 4 shapes. E and A give 2 and 2, so the bracket stays even when the numbers agree.
    const Caz cazuri[] = {
        {{}, ""},
        {{"E", "A"}, "2 selected (2 shapes)"},
        {{"A", "B", "C", "E"}, "2 selected (4 shapes)"},
        {{"A", "B", "C"}, "1 selected (3 shapes)"},
        {{"A", "B", "D"}, "2 selected (3 shapes)"},
        {{"E"}, "1 selected"},
    };
    for (const Caz& k : cazuri) {
        ed().selecteaza({});
        ed().selecteaza(k.sel);
        // Selecting one of a group brings its whole group: count what is selected.
        EXPECT_EQ(f->n_ales->text(), k.text) << k.sel.join(",").toStdString();
    }
    // An empty group name means a loose shape. With A and E both loose the bracket disappears.
    grup("A", "");
    ed().selecteaza({});
    ed().selecteaza({"A", "E"});
    EXPECT_EQ(f->n_ales->text(), "2 selected");
}

// Pictures of every bar, saved in build/tests/desen/ to be looked at.
TEST_F(TestBaraUnelte, PicturesOfTheBars) {
    fa();
    const QString dir = QCoreApplication::applicationDirPath() + "/desen";
    QDir().mkpath(dir);
    ed().doc->variabile = {{"L", "600"}, {"H", "L/2"}};
    ed().adauga_forma(dreptunghi("A", 0, 0, 100, 50));
    ed().adauga_forma(dreptunghi("B", 200, 0, 40, 40));
    model::DateForma l;
    l.nume = "L1";
    l.tip = "linie";
    l.campuri = {{"x1", "0"}, {"y1", "0"}, {"x2", "30"}, {"y2", "40"}};
    ed().adauga_forma(std::make_shared<model::Forma>(std::move(l)));
    ed().adauga_forma(polilinie("P", cinci(), true));
    const auto poza = [&](const char* nume) {
        // A deferred rebuild, then the layout it asks for.
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
        const QImage im = bp()->grab().toImage();
        EXPECT_TRUE(im.save(dir + "/bara_" + nume + ".png")) << nume;
        // Every second pixel in both directions is sampled. More than three different colours
        // shows that the bar really painted something and is not a blank strip.
        QSet<QRgb> culori;
        for (int y = 0; y < im.height(); y += 2)
            for (int x = 0; x < im.width(); x += 2)
                culori.insert(im.pixel(x, y));
        EXPECT_GT(culori.size(), 3) << nume;
    };
    ed().selecteaza({"L1"});
    poza("linie");
    ed().selecteaza({"A", "B"});
    poza("doua");
    ed().selecteaza({});
    poza("model");
    for (const char* u : {"cota", "unghi", "forma", "contur"}) {
        f->plansa->seteaza_unealta(u);
        poza(u);
    }
    f->plansa->seteaza_unealta("noduri");
    ed().selecteaza({"P"});
    // The points are chosen last, since their indexes refer to the shape that is selected at that
    // moment.
    f->plansa->seteaza_noduri_alese({0, 1, 2});
    poza("noduri");
    EXPECT_TRUE(f->findChild<QToolBar*>("paleta")->grab().save(dir + "/bara_paleta.png"));
    EXPECT_TRUE(f->grab().save(dir + "/bara_fereastra.png"));
}
