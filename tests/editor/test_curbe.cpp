// Convert to curves, combine and break apart.

#include "comun/font_fixat.h"
#include "operatii/operatii.h"
#include "operatii_ajutor.h"

#include <cmath>

using namespace ajutor;

namespace {

// The refusal texts of the three commands, in order: convert, combine, break apart. They are
// compared whole, so a change of wording in the editor must be made here too.
const QString DEJA_CURBE = "The selected shapes are already curves (or are dimensions).";
const QString DOUA_INCHISE = "Combining needs at least two closed shapes.";
const QString NIMIC_DE_SEPARAT = "Break Apart works on a combined shape (with several outlines) "
                                 "or on shapes linked to other shapes (like an outline).";

model::FormaPtr cerc(const QString& n, const QString& cx, const QString& cy, const QString& r) {
    // The fields are text, so formulas can be passed as well. Adding ry afterwards makes the
    // circle an ellipse, as FiecareFelDevinePolilinie does.
    return forma(n, "cerc", {{"cx", cx}, {"cy", cy}, {"r", r}});
}

class Curbe : public EditorTest {
public:
    calcul::Cutie cutie(const QString& n) const { return ed.calc->cutii.value(n); }
    void aproape(const calcul::Cutie& a, const calcul::Cutie& b, double tol = 0.01) {
        for (int i = 0; i < 4; ++i)
            EXPECT_NEAR(a[i], b[i], tol) << i;
    }
};

} // namespace

TEST_F(Curbe, FormaRamaneSubNumeleSiLoculEi) {
    auto d3 = dreptunghi("D3", "20", "0", "10", "5");
    // The lock overrides the x of 20: the left edge is held 4 beyond the right edge of D1, so D3
    // starts at 10 + 4 = 14.
    d3->cote.seteaza("st", model::CotaBlocata{"D1", "dr", "4"});
    d3->fixe = {"y"};
    d3->umplere = "#abcdef";
    d3->layer = "L2";
    // The dimension refers to D3 by name. This is why the conversion must keep the name: under a
    // new one, the formulas would have nothing to point to.
    auto k = forma("K1", "cota", {{"x1", "D3.st"}, {"y1", "0"}, {"x2", "D3.dr"}, {"y2", "0"}});
    pune({dreptunghi("D1", "0", "0", "10", "10"), d3, dreptunghi("D2", "50", "50"), k});
    ed.selecteaza({"D3", "K1"});
    const calcul::Cutie inainte = cutie("D3");
    un_pas_exact(*this, [&] { ed.in_curbe(); }, 1);
    // The polyline takes the place of the rectangle in the drawing order. The dimension is not
    // converted, but stays in the order and in the selection.
    EXPECT_EQ(ordinea(ed), QStringList({"D1", "D3", "D2", "K1"}));
    EXPECT_EQ(f("D3").tip, "polilinie");
    EXPECT_TRUE(f("D3").inchisa);
    EXPECT_EQ(f("D3").cote.valoare("st"), (model::CotaBlocata{"D1", "dr", "4"}));
    EXPECT_EQ(f("D3").fixe, QStringList{"y"});
    EXPECT_EQ(f("D3").layer, "L2");
    EXPECT_EQ(f("D3").umplere, "#abcdef");
    aproape(cutie("D3"), inainte);
    EXPECT_EQ(ed.selectie, QStringList({"D3", "K1"}));
    // Still locked: moving D1 carries it along; the dimension still measures it.
    ed.seteaza_camp("D1", "x", "100");
    // D1 now spans 100 to 110, so the locked edge moves to 110 + 4 = 114, and the dimension reads
    // the same number through its formula.
    EXPECT_NEAR(cutie("D3")[0], 114, 0.01);
    EXPECT_NEAR(ed.calc->valoare("K1", "x1"), 114, 0.01);
}

TEST_F(Curbe, FiecareFelDevinePolilinie) {
    // Circle with an array, arc, line, ellipse; a polyline is left alone.
    auto c = cerc("C1", "0", "0", "5");
    c->campuri.seteaza("nx", "3");
    c->campuri.seteaza("px", "20");
    auto a = forma("A1", "arc", {{"cx", "50"}, {"cy", "0"}, {"r", "10"}, {"a1", "0"},
                                 {"a2", "90"}});
    auto l = forma("L1", "linie", {{"x1", "0"}, {"y1", "30"}, {"x2", "40"}, {"y2", "50"}});
    auto e = cerc("C2", "0", "80", "10");
    e->campuri.seteaza("ry", "4");
    auto p = polilinie("P1", {{"0", "0"}, {"5", "5"}}, false, {{"x", "100"}, {"y", "100"}});
    pune({c, a, l, e, p});
    // The whole content is saved as JSON, so a change in any written field of the polyline would
    // show, not only a change of its points.
    const QByteArray p_inainte = model::scrie_json(f("P1").to_dict());
    ed.selecteaza({"C1", "A1", "L1", "C2", "P1"});
    std::map<QString, calcul::Cutie> cutii;
    // The boxes are taken before the conversion and looked up by name after it, which works
    // because each shape keeps its name.
    for (const QString n : {"C1", "A1", "L1", "C2"})
        cutii[n] = cutie(n);
    un_pas_exact(*this, [&] { ed.in_curbe(); });
    struct Caz {
        const char* nume;
        bool inchisa;
    };
    // Whether the result is closed depends on the source: the circle and the ellipse give closed
    // outlines, the arc and the line open ones.
    for (const Caz& k : {Caz{"C1", true}, Caz{"A1", false}, Caz{"L1", false}, Caz{"C2", true}}) {
        SCOPED_TRACE(k.nume);
        EXPECT_EQ(f(k.nume).tip, "polilinie");
        EXPECT_EQ(f(k.nume).inchisa, k.inchisa);
        aproape(cutie(k.nume), cutii[k.nume]);
    }
    // The array still draws three copies.
    EXPECT_EQ(camp("C1", "nx"), "3");
    EXPECT_EQ(camp("C1", "px"), "20");
    // The repeat stays in the fields nx and px instead of being drawn into the points, so the
    // single polyline still gives three outlines.
    EXPECT_EQ(ed.calc->contururi(f("C1")).size(), 3u);
    EXPECT_TRUE(model::scrie_json(f("P1").to_dict()) == p_inainte);
}

TEST_F(Curbe, GenerateleSeIngheataIarUrmatoareleCitescCalcululNou) {
    auto stea = std::make_shared<model::Forma>("P1", "polilinie", "CONTUR",
                                               model::Campuri{{"x", "0"}, {"y", "0"}},
                                               QString("stea"));
    pune({stea, dreptunghi("D1", "50", "0", "10", "10")});
    // This is a copy, not a reference: the conversion recalculates the drawing, and the old points
    // are needed for comparison.
    const auto puncte = *ed.calc->puncte.value("P1");
    ed.selecteaza({"P1", "D1"});
    un_pas_exact(*this, [&] { ed.in_curbe(); });
    EXPECT_FALSE(f("P1").gen);
    // Fields that belong only to the generator must not be left behind. Each remaining field has
    // to be one that a polyline knows.
    for (const QString& k : model::campuri_forma(f("P1")))
        EXPECT_TRUE(model::campuri("polilinie").contains(k)) << k.toStdString();
    // Written with 4 decimals.
    const auto dupa = *ed.calc->puncte.value("P1");
    // The number of points must match first, as the loop reads both lists by the same index.
    // Rounding to 4 decimals moves a coordinate by at most 0.00005, within the tolerance of
    // 0.0001.
    ASSERT_EQ(dupa.size(), puncte.size());
    for (size_t i = 0; i < dupa.size(); ++i) {
        EXPECT_NEAR(dupa[i].x, puncte[i].x, 1e-4);
        EXPECT_NEAR(dupa[i].y, puncte[i].y, 1e-4);
    }
    EXPECT_EQ(f("D1").tip, "polilinie");
}

TEST_F(Curbe, TextulDevineOPoliliniecuInele) {
    auto t = forma("T1", "text", {{"x", "0"}, {"y", "0"}, {"h", "20"}});
    t->text = "Ab";
    t->font = "Arial";
    t->layer = "TEXTE";
    t->umplere = "#112233";
    t->culoare = "#445566";
    pune({t});
    ed.selecteaza({"T1"});
    un_pas_exact(*this, [&] { ed.in_curbe(); });
    ASSERT_EQ(ed.doc->forme.size(), 1);
    const model::Forma& p = f("T1");
    EXPECT_EQ(p.tip, "polilinie");
    // The two letters have two outer outlines and two holes, four in all. One outer outline goes
    // into the points and the other three become rings, so the second letter is stored as a ring
    // although it is not a hole.
    EXPECT_TRUE(p.inchisa);
    // "A" has one hole, "b" one: the outline plus three rings.
    EXPECT_EQ(p.inele.size(), 3);
    EXPECT_EQ(p.layer, "TEXTE");
    EXPECT_EQ(p.umplere, "#112233");
    EXPECT_EQ(p.culoare, "#445566");

    // A text with no outline stays, and the step is recorded all the same.
    auto gol = forma("T2", "text", {{"x", "0"}, {"y", "0"}, {"h", "5"}});
    gol->text = "   ";
    pune({gol});
    ed.selecteaza({"T2"});
    un_pas_exact(*this, [&] { ed.in_curbe(); });
    // The text is left as it was. This differs from the refusals in the next test, where the
    // selection holds nothing to convert and no step is made.
    EXPECT_EQ(f("T2").tip, "text");
}

TEST_F(Curbe, RefuzuriFaraPas) {
    pune({polilinie("P1", {{"0", "0"}, {"5", "5"}}),
          forma("K1", "cota", {{"x1", "0"}, {"y1", "0"}, {"x2", "5"}, {"y2", "0"}})});
    // An empty selection, a polyline with a dimension, and a dimension alone get the same answer,
    // because none of them holds a shape to convert.
    for (const QStringList& sel : {QStringList{}, QStringList{"P1", "K1"}, QStringList{"K1"}}) {
        ed.selecteaza(sel);
        refuza(*this, [&] { ed.in_curbe(); }, DEJA_CURBE);
    }
}

TEST_F(Curbe, CopiaUneiReguliRamaneCuSursa) {
    auto d = dreptunghi("D1", "0", "0", "10", "10");
    d->regula = model::Json{{"fel", "repeta"}, {"id", "R1"}, {"n", "2"}, {"dx", "20"}, {"dy", "0"}};
    pune({d});
    // Counts the shapes made by a rule, which are marked by copie_de; the source is not among
    // them. With n = 2 the rule gives two copies.
    const auto copii = [&] {
        int n = 0;
        for (const auto& x : ed.doc->forme)
            n += x->copie_de ? 1 : 0;
        return n;
    };
    ASSERT_EQ(copii(), 2);
    ed.selecteaza({"D1"});
    un_pas_exact(*this, [&] { ed.in_curbe(); });
    EXPECT_EQ(f("D1").tip, "polilinie");
    // The rule must survive on the converted source: if it were lost, the copies would go, and if
    // they were detached, they would no longer be counted.
    EXPECT_EQ(copii(), 2);
}

// ---------------------------------------------------------------------------
// Combine

TEST_F(Curbe, CombinaInLoculUltimeiSelectate) {
    auto c = cerc("C1", "5", "5", "2");
    c->layer = "GAURI";
    c->umplere = "#ff0000";
    pune({dreptunghi("D1", "0", "0", "10", "10"), dreptunghi("Z", "50", "50"), c,
          dreptunghi("Y", "80", "80")});
    // C1 is selected last, so it gives the result its layer, its fill and its place between Z and
    // Y. D1 lies first in the drawing, but its place is not used.
    ed.selecteaza({"D1", "C1"});
    un_pas_exact(*this, [&] { ed.combina(); }, 1);
    EXPECT_EQ(ed.selectie, QStringList{"P1"});
    EXPECT_EQ(ordinea(ed), QStringList({"Z", "P1", "Y"}));
    const model::Forma& p = f("P1");
    EXPECT_TRUE(p.inchisa);
    // The circle lies inside the rectangle, so it becomes the one ring and the box stays that of
    // the rectangle.
    EXPECT_EQ(p.inele.size(), 1);
    EXPECT_EQ(p.layer, "GAURI");
    EXPECT_EQ(p.umplere, "#ff0000");
    aproape(cutie("P1"), {0, 0, 10, 10});
}

TEST_F(Curbe, CombinaCuOLinieUltima) {
    auto l = forma("L1", "linie", {{"x1", "0"}, {"y1", "30"}, {"x2", "40"}, {"y2", "50"}});
    l->layer = "LINII";
    pune({dreptunghi("D1", "0", "0", "10", "10"), l, cerc("C1", "30", "5", "2")});
    // The line is open and cannot be combined, so it stays in the drawing. As the last one
    // selected it still decides the layer and the place: P1 comes right after it.
    ed.selecteaza({"D1", "C1", "L1"});
    un_pas_exact(*this, [&] { ed.combina(); });
    EXPECT_EQ(ordinea(ed), QStringList({"L1", "P1"}));
    EXPECT_EQ(f("P1").layer, "LINII");
    EXPECT_EQ(ed.selectie, QStringList{"P1"});
}

TEST_F(Curbe, CombinaRefuzaSubDouaContururi) {
    auto cu_inel = polilinie("P1", {{"0", "0"}, {"20", "0"}, {"20", "20"}, {"0", "20"}}, true);
    cu_inel->inele = {{{"5", "5"}, {"10", "5"}, {"10", "10"}}};
    pune({dreptunghi("D1"), forma("L1", "linie"), cu_inel});
    // The pair with the line is refused as well: two shapes are selected, but only one of them is
    // closed. What counts is closed outlines, not selected shapes.
    for (const QStringList& sel : {QStringList{}, QStringList{"D1"}, QStringList{"D1", "L1"}}) {
        ed.selecteaza(sel);
        refuza(*this, [&] { ed.combina(); }, DOUA_INCHISE);
    }
    // One shape that has rings already gives two outlines: a new equivalent shape.
    ed.selecteaza({"P1"});
    un_pas_exact(*this, [&] { ed.combina(); });
    // The result gets a new name even though it replaces a single shape, and P1 is removed.
    EXPECT_EQ(ed.selectie, QStringList{"P2"});
    EXPECT_EQ(f("P2").inele.size(), 1);
    EXPECT_EQ(ed.doc->forma("P1"), nullptr);
}

// ---------------------------------------------------------------------------
// Break apart

TEST_F(Curbe, SeparaContururile) {
    // An outline with a round hole and a square one.
    pune({dreptunghi("A", "-50", "0"), cerc("C1", "10", "10", "3"),
          dreptunghi("D1", "20", "5", "6", "6"), dreptunghi("B", "0", "0", "40", "20"),
          dreptunghi("Z", "100", "100")});
    // D1 is selected last, so the combined shape takes its place, between A and Z. The pieces must
    // later appear in that same place.
    ed.selecteaza({"B", "C1", "D1"});
    ed.combina();
    const QString p = ed.selectie.first();
    ASSERT_EQ(f(p).inele.size(), 2);
    ed.selecteaza({p});
    un_pas_exact(*this, [&] { ed.separa(); }, 1);
    ASSERT_EQ(ed.selectie.size(), 3);
    EXPECT_EQ(ordinea(ed), QStringList({"A", ed.selectie[0], ed.selectie[1], ed.selectie[2], "Z"}));
    // The outer outline comes first, then the rings in the order in which they were selected for
    // combining.
    aproape(cutie(ed.selectie[0]), {0, 0, 40, 20});
    EXPECT_EQ(f(ed.selectie[1]).tip, "polilinie");
    aproape(cutie(ed.selectie[1]), {7, 7, 13, 13});
    // A ring with four right angles comes back as a true rectangle, while the round one stays a
    // polyline. Its box is 10 - 3 = 7 to 10 + 3 = 13.
    EXPECT_EQ(f(ed.selectie[2]).tip, "dreptunghi");
    aproape(cutie(ed.selectie[2]), {20, 5, 26, 11});
    for (const QString& n : ed.selectie)
        EXPECT_TRUE(operatii::e_inchisa(f(n)));
}

TEST_F(Curbe, SeparaDezleagaFormulele) {
    auto l = dreptunghi("D2", "D1.dr + 5", "lat", "D1.lat", "10");
    // The variable has the same name as the property in D1.lat. A formula that uses the bare
    // variable names no other shape, so y must stay "lat" while w becomes a number.
    ed.doc->variabile.append(model::Variabila{"lat", "3"});
    pune({dreptunghi("D1", "0", "0", "12", "10"), l});
    // The link is cut from either end: with D2 selected its own formulas are frozen, with D1
    // selected those of the shape that depends on it. D1 ends at 12, so x becomes 12 + 5 = 17 and
    // w becomes 12.
    for (const QStringList& sel : {QStringList{"D2"}, QStringList{"D1"}}) {
        SCOPED_TRACE(sel.join(",").toStdString());
        ed.selecteaza(sel);
        un_pas_exact(*this, [&] { ed.separa(); }, 1);
        // Only the formulas naming another shape become numbers.
        EXPECT_EQ(camp("D2", "x"), "17");
        EXPECT_EQ(camp("D2", "w"), "12");
        EXPECT_EQ(camp("D2", "y"), "lat");
        EXPECT_EQ(ed.selectie, sel);
        // Undo brings the formulas back, so the second round starts with the shapes linked again.
        ed.anuleaza();
        EXPECT_EQ(camp("D2", "x"), "D1.dr + 5");
    }
}

TEST_F(Curbe, SeparaLegatSiCombinatIntr_unPas) {
    // The points use the width of D1 and the shape also has a ring, so both reasons for breaking
    // apart apply at once.
    auto p = polilinie("P1", {{"0", "0"}, {"D1.lat", "0"}, {"D1.lat", "20"}, {"0", "20"}}, true,
                       {{"x", "0"}, {"y", "0"}});
    p->inele = {{{"5", "5"}, {"10", "5"}, {"10", "10"}}};
    pune({dreptunghi("D1", "100", "0", "30", "10"), p});
    ed.selecteaza({"P1"});
    un_pas_exact(*this, [&] { ed.separa(); });
    ASSERT_EQ(ed.selectie.size(), 2);
    EXPECT_EQ(ed.doc->forma("P1"), nullptr);
    // The formula was worked out before the split: D1.lat is 30, so the outer piece is 30 by 20
    // and no longer depends on D1.
    aproape(cutie(ed.selectie[0]), {0, 0, 30, 20});
    EXPECT_EQ(ordinea(ed).first(), "D1");
}

TEST_F(Curbe, SeparaFaraNimicRefuza) {
    pune({dreptunghi("D1"), cerc("C1", "0", "0", "4")});
    // Neither shape has rings or a formula naming the other, so there is nothing to separate, even
    // with both selected.
    for (const QStringList& sel : {QStringList{}, QStringList{"D1"}, QStringList{"D1", "C1"}}) {
        ed.selecteaza(sel);
        refuza(*this, [&] { ed.separa(); }, NIMIC_DE_SEPARAT);
    }
}
