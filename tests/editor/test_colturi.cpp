// Corners: rules in the points of plain polylines, radius fields of
// rectangles, rebuilt outlines for everything else.

#include "operatii_ajutor.h"

#include <cmath>
#include <limits>

using namespace ajutor;

namespace {

// Told when the command ran but found no corner to work on; the message below it is for a
// selection with no rectangle or polyline in it.
const QString NICIUN_COLT = "No corner to make here.";
const QString NU_SE_POATE =
    "Corners can be made on rectangles and polylines (Ctrl+Q converts to curves).";
// Entry i of the array stands for the rectangle field r(i+1): choosing entries 1 and 3 changes r2
// and r4.
const std::array<bool, 4> TOATE{true, true, true, true};

class Colturi : public EditorTest {
public:
    // A closed square of side 20 with a node kind on its third point.
    static model::FormaPtr patrat(const QString& n, const QString& x = "0") {
        // The third point leaves its radius and corner kind empty, because the node kind sits in
        // the sixth place. The tests use it to show that adding or removing a corner does not lose
        // the node kind.
        return polilinie(n, {{"0", "0", "0"}, {"20", "0", "0"}, {"20", "20", "0", "", "", "neted"},
                             {"0", "20", "0"}},
                         true, {{"x", x}, {"y", "0"}});
    }
    PunctText punct(const QString& n, qsizetype i) { return f(n).puncte.at(i); }
    // Returns the number of corners handled. The array picks corners of rectangles and the set
    // picks points of polylines by index; leaving the set out means every point that can take a
    // corner.
    int ruleaza(const QString& fel, const QString& raza,
                const std::array<bool, 4>& colturi = TOATE,
                const std::optional<QSet<int>>& noduri = std::nullopt) {
        return ed.colturi(fel, raza, colturi, noduri);
    }
};

} // namespace

TEST_F(Colturi, PoliliniaPastreazaRegulaVie) {
    ed.doc->variabile.append(model::Variabila{"R", "2"});
    pune({patrat("P1")});
    ed.selecteaza({"P1"});
    int n = 0;
    // A plain polyline stores the rule as text in its points, without the leading =, and the
    // calculation turns it into a number: with R = 2 the radius is 4. A closed outline has no
    // ends, so all four points count.
    un_pas_exact(*this, [&] { n = ruleaza("rotunjire", "= R * 2"); }, 1);
    EXPECT_EQ(n, 4);
    EXPECT_EQ(punct("P1", 0), (PunctText{"0", "0", "0", "R * 2", "rotunjire"}));
    EXPECT_EQ(punct("P1", 2), (PunctText{"20", "20", "0", "R * 2", "rotunjire", "neted"}));
    EXPECT_EQ(ed.calc->colturi.value("P1")->at(1), (calcul::Colt{"rotunjire", 4}));
    EXPECT_EQ(ed.selectie, QStringList{"P1"});
    // The rule follows the variable.
    ed.seteaza_variabila(0, QString("R"), "3");
    // Setting R to 3 gives 3 * 2 = 6 with the stored text untouched, which is the reason for
    // keeping the formula.
    EXPECT_EQ(ed.calc->colturi.value("P1")->at(1), (calcul::Colt{"rotunjire", 6}));

    // The empty kind takes corners away and keeps node kinds.
    un_pas_exact(*this, [&] { n = ruleaza("", "0", TOATE, QSet<int>{0, 2}); });
    // Only points 0 and 2 were asked for, so point 1 still has its rule. Point 0 shrinks back to
    // three places, while point 2 keeps two empty ones in front of its node kind.
    EXPECT_EQ(n, 2);
    EXPECT_EQ(punct("P1", 0), (PunctText{"0", "0", "0"}));
    EXPECT_EQ(punct("P1", 2), (PunctText{"20", "20", "0", "", "", "neted"}));
    EXPECT_EQ(punct("P1", 1), (PunctText{"20", "0", "0", "R * 2", "rotunjire"}));
}

TEST_F(Colturi, AncoreleCapeteleSiPuncteleDeControl) {
    // Open: ends never get a corner; control points (bulge BEZ) are not anchors.
    auto p = polilinie("P1",
                       {{"0", "0", "0"},
                        {"10", "0", "0"},
                        {"15", "5", "1000000"},
                        {"15", "10", "1000000"},
                        {"20", "20", "0.3"},
                        {"30", "20", "0"}},
                       false, {{"x", "0"}, {"y", "0"}});
    pune({p, polilinie("P2", {{"0", "0"}, {"5", "5"}}, false, {{"x", "50"}, {"y", "0"}})});
    struct Caz {
        std::optional<QSet<int>> noduri;
        int total;
        QList<int> tratate;
    };
    // Points 0 and 5 are the ends, and 2 and 3 are the control points of the curve from 1 to 4,
    // which leaves 1 and 4. An empty set means the same as no set. Indexes that are out of range,
    // negative or not usable are skipped without an error.
    const Caz cazuri[] = {
        // Anchors next to arcs count like any other, changed or not.
        {std::nullopt, 2, {1, 4}},
        {QSet<int>{}, 2, {1, 4}},
        {QSet<int>{0, 2, 3, 5, 9, -1}, 0, {}},
        {QSet<int>{4}, 1, {4}},
    };
    for (const Caz& c : cazuri) {
        SCOPED_TRACE(c.total);
        ed.selecteaza({"P1"});
        const PuncteText inainte = f("P1").puncte;
        uita();
        EXPECT_EQ(ruleaza("tesitura", "1", TOATE, c.noduri), c.total);
        for (int i = 0; i < inainte.size(); ++i) {
            PunctText asteptat = inainte[i];
            // The first three places are kept, so point 4 must still have its bulge of 0.3 after
            // the chamfer is added.
            if (c.tratate.contains(i)) asteptat = asteptat.mid(0, 3) << "1" << "tesitura";
            EXPECT_EQ(punct("P1", i), asteptat) << i;
        }
        EXPECT_EQ(mesaje, c.total ? QStringList() : QStringList{NICIUN_COLT});
        // Undo brings the old points back, so the next case starts from the same polyline.
        ed.anuleaza();
    }
    // Two points: no anchor at all; the step stays recorded.
    ed.selecteaza({"P2"});
    un_pas_exact(*this, [&] { EXPECT_EQ(ruleaza("rotunjire", "2"), 0); });
    EXPECT_EQ(mesaje, QStringList{NICIUN_COLT});
}

TEST_F(Colturi, AcelasiNodPeFiecarePolilinie) {
    pune({patrat("P1"), patrat("P2", "50")});
    ed.selecteaza({"P1", "P2"});
    // An index is applied to each selected polyline separately, so one chosen node on two squares
    // counts as 2.
    EXPECT_EQ(ruleaza("scobitura", "3", TOATE, QSet<int>{2}), 2);
    for (const QString n : {"P1", "P2"}) {
        EXPECT_EQ(punct(n, 2), (PunctText{"20", "20", "0", "3", "scobitura", "neted"}));
        EXPECT_EQ(punct(n, 1), (PunctText{"20", "0", "0"}));
    }
}

TEST_F(Colturi, RazeleDreptunghiului) {
    struct Caz {
        Perechi campuri;
        std::array<bool, 4> colturi;
        const char* raza;
        int total;
        Perechi dupa;
        QStringList lipsa;
    };
    // Choosing some corners writes r1 to r4 and leaves r as it was; choosing all four writes r
    // alone and removes the separate fields. A typed formula is stored here as its value, unlike
    // on a polyline: with R = 2, "= R + 0.5" becomes 2.5.
    const Caz cazuri[] = {
        // The corners left alone take the common radius, formula and all.
        {{{"r", "R / 2"}},
         {true, false, false, false},
         "3",
         1,
         {{"r", "R / 2"}, {"r1", "3"}, {"r2", "R / 2"}, {"r3", "R / 2"}, {"r4", "R / 2"}},
         {}},
        {{{"r1", "1"}, {"r2", "2"}, {"r3", "3"}, {"r4", "4"}},
         TOATE,
         "5",
         4,
         {{"r", "5"}},
         {"r1", "r2", "r3", "r4"}},
        {{{"r", "1"}, {"r1", "1"}, {"r2", "2"}, {"r3", "3"}, {"r4", "4"}},
         {false, true, false, true},
         "= R + 0.5",
         2,
         {{"r", "1"}, {"r1", "1"}, {"r2", "2.5"}, {"r3", "3"}, {"r4", "2.5"}},
         {}},
    };
    ed.doc->variabile.append(model::Variabila{"R", "2"});
    for (const Caz& c : cazuri) {
        SCOPED_TRACE(c.raza);
        ed._incarca(std::make_shared<model::Document>(), std::nullopt);
        // The document just loaded is new and has no variables, so R is added again before the
        // shape whose radius may use it.
        ed.doc->variabile.append(model::Variabila{"R", "2"});
        auto d = dreptunghi("D1", "0", "0", "20", "10");
        for (const auto& [k, v] : c.campuri)
            d->campuri.seteaza(k, v);
        pune({d});
        ed.selecteaza({"D1"});
        int n = 0;
        un_pas_exact(*this, [&] { n = ruleaza("rotunjire", c.raza, c.colturi); }, 1);
        EXPECT_EQ(n, c.total);
        // Rounding fits in the radius fields, so the shape stays a rectangle. A chamfer does not,
        // and the next test shows the rectangle turned into a polyline.
        EXPECT_EQ(f("D1").tip, "dreptunghi");
        for (const auto& [k, v] : c.dupa)
            EXPECT_EQ(camp("D1", k), v) << k.toStdString();
        // These fields must be gone, not just empty or zero: a leftover r1 would still count as a
        // corner of its own.
        for (const QString& k : c.lipsa)
            EXPECT_FALSE(f("D1").campuri.contine(k)) << k.toStdString();
    }
}

TEST_F(Colturi, DreptunghiulTesitSeReface) {
    // Two rounded corners (bottom-left, top-right) and two sharp ones.
    auto d = dreptunghi("D1", "0", "0", "20", "10");
    d->campuri.seteaza("r1", "2");
    d->campuri.seteaza("r2", "0");
    d->campuri.seteaza("r3", "2");
    d->campuri.seteaza("r4", "0");
    d->campuri.seteaza("nx", "2");
    d->campuri.seteaza("px", "30");
    d->layer = "PIESE";
    d->umplere = "#102030";
    d->culoare = "#405060";
    d->cote.seteaza("st", model::CotaBlocata{"Z", "dr", "0"});
    pune({dreptunghi("Z", "-10", "0"), d, dreptunghi("Y", "90", "0")});
    ed.selecteaza({"D1"});
    int n = 0;
    un_pas_exact(*this, [&] { n = ruleaza("tesitura", "1"); });
    // Only the two sharp corners, r2 and r4, can be cut; the rounded ones keep their arcs.
    EXPECT_EQ(n, 2);
    EXPECT_EQ(ordinea(ed), QStringList({"Z", "D1", "Y"}));
    const model::Forma& p = f("D1");
    EXPECT_EQ(p.tip, "polilinie");
    EXPECT_EQ(p.layer, "PIESE");
    EXPECT_EQ(p.umplere, "#102030");
    EXPECT_EQ(p.culoare, "#405060");
    // The repeat fields pass to the polyline with the layer and colours, so the array is not lost
    // when the outline is rebuilt.
    EXPECT_EQ(camp("D1", "nx"), "2");
    EXPECT_EQ(camp("D1", "px"), "30");
    EXPECT_TRUE(p.cote.empty()) << "a rebuilt shape carries no locks";
    // Two vertices at each corner: two arcs, two chamfers.
    EXPECT_EQ(p.puncte.size(), 8);
    // Arcs and chamfers cut inwards, so the box stays 0 to 20 by 0 to 10, even without the lock.
    const calcul::Cutie c = ed.calc->cutii.value("D1");
    for (int i = 0; i < 4; ++i)
        EXPECT_NEAR(c[i], (calcul::Cutie{0, 0, 20, 10})[i], 1e-9);

    // Only the chosen box corners; a rounded corner is never on its box corner.
    ed.anuleaza();
    // Corner r1 is already rounded by 2, so the outline has no vertex at that box corner. Nothing
    // is cut, and the rectangle is not rebuilt either. Corner r2 is sharp, so the last call finds
    // one.
    EXPECT_EQ(ruleaza("scobitura", "1", {true, false, false, false}), 0);
    EXPECT_EQ(f("D1").tip, "dreptunghi");
    ed.anuleaza();
    EXPECT_EQ(ruleaza("scobitura", "1", {false, true, false, false}), 1);
}

TEST_F(Colturi, NimicDeTaiatLaReconstructie) {
    pune({dreptunghi("D1", "0", "0", "20", "10")});
    ed.selecteaza({"D1"});
    // Zero and negative radii are accepted as numbers, but there is nothing to cut. The shape must
    // stay a rectangle, with the drawing's text identical byte for byte.
    for (const QString raza : {"0", "-2"}) {
        SCOPED_TRACE(raza.toStdString());
        const QByteArray inainte = text_desen(ed);
        uita();
        EXPECT_EQ(ruleaza("tesitura", raza), 0);
        EXPECT_TRUE(text_desen(ed) == inainte);
        EXPECT_EQ(mesaje, QStringList{NICIUN_COLT});
    }
    // The empty kind leaves rectangles alone.
    uita();
    EXPECT_EQ(ruleaza("", "5"), 0);
    EXPECT_EQ(mesaje, QStringList{NICIUN_COLT});
}

TEST_F(Colturi, GauriNumaiFaraNoduriAlese) {
    auto p = polilinie("P1", {{"0", "0"}, {"40", "0"}, {"40", "40"}, {"0", "40"}}, true,
                       {{"x", "0"}, {"y", "0"}});
    p->inele = {{{"10", "10"}, {"30", "10"}, {"30", "30"}, {"10", "30"}}};
    pune({p});
    ed.selecteaza({"P1"});
    // A polyline with holes gets its corners cut into the points instead of stored as rules: two
    // chamfers on four points give 4 + 2 = 6. Node indexes refer to the outer outline, so the hole
    // keeps its 4 points.
    EXPECT_EQ(ruleaza("tesitura", "2", TOATE, QSet<int>{0, 2}), 2);
    EXPECT_EQ(f("P1").puncte.size(), 6);
    ASSERT_EQ(f("P1").inele.size(), 1);
    EXPECT_EQ(f("P1").inele[0].size(), 4);
    ed.anuleaza();
    // With no nodes chosen, the hole takes part as well: 4 + 4 corners make 8, and each outline
    // grows from 4 points to 8.
    EXPECT_EQ(ruleaza("tesitura", "2"), 8);
    EXPECT_EQ(f("P1").puncte.size(), 8);
    EXPECT_EQ(f("P1").inele[0].size(), 8);
}

TEST_F(Colturi, GenerataSeRefaceInLocSubNumeleEi) {
    auto stea = std::make_shared<model::Forma>("P1", "polilinie", "CONTUR",
                                               model::Campuri{{"x", "0"}, {"y", "0"}},
                                               QString("stea"));
    pune({stea});
    ed.selecteaza({"P1"});
    // The vertices are read from the calculation before the command, because the generated shape
    // was created without points of its own.
    const size_t varfuri = ed.calc->puncte.value("P1")->size();
    const int n = ruleaza("rotunjire", "0.5");
    EXPECT_GT(n, 0);
    EXPECT_FALSE(f("P1").gen);
    // Each rounded vertex is replaced by the two ends of its arc, so the outline grows by one
    // point per corner. The shape is no longer generated, since its points are now its own.
    EXPECT_EQ(f("P1").puncte.size(), static_cast<qsizetype>(varfuri) + n);
}

TEST_F(Colturi, RefuzuriInainteDePas) {
    const double NaN = std::numeric_limits<double>::quiet_NaN();
    pune({patrat("P1"), forma("C1", "cerc", {{"r", "5"}})});
    ed.selecteaza({"C1"});
    refuza(*this, [&] { EXPECT_EQ(ruleaza("rotunjire", "2"), 0); }, NU_SE_POATE);
    ed.selecteaza({});
    refuza(*this, [&] { EXPECT_EQ(ruleaza("rotunjire", "2"), 0); }, NU_SE_POATE);
    // One usable shape is enough to get past the selection check, so these cases reach the checks
    // of kind and radius.
    ed.selecteaza({"P1", "C1"});
    struct Caz {
        QString fel, raza, mesaj;
    };
    // An empty message means that only the "Radius: " prefix is checked, since the rest comes from
    // the formula code. The last case is built from finite numbers, but the product is too large
    // for a double.
    const Caz cazuri[] = {
        {"rotunda", "2", "Unknown corner kind: rotunda."},
        {"rotunjire", "((", ""},
        {"rotunjire", "nimeni + 1", ""},
        {"rotunjire", "nan", "Radius: not a finite number"},
        {"tesitura", "-inf", "Radius: not a finite number"},
        {"tesitura", "= inf", "Radius: not a finite number"},
        {"tesitura", "1e308 * 10", ""},
    };
    for (const Caz& c : cazuri) {
        SCOPED_TRACE(c.raza.toStdString());
        const QByteArray inainte = text_desen(ed);
        uita();
        EXPECT_EQ(ruleaza(c.fel, c.raza), 0);
        // A refusal records no step, unlike a run that finds no corner on a polyline.
        EXPECT_EQ(pasi(), 0);
        EXPECT_TRUE(text_desen(ed) == inainte);
        ASSERT_EQ(mesaje.size(), 1);
        if (c.mesaj.isEmpty())
            EXPECT_TRUE(mesaje[0].startsWith("Radius: ")) << mesaje[0].toStdString();
        else
            EXPECT_EQ(mesaje[0], c.mesaj);
    }
    // The overload that takes a number must make the same check, as no text is parsed on this
    // path.
    refuza(*this, [&] { EXPECT_EQ(ed.colturi("rotunjire", NaN), 0); },
           "Radius: not a finite number");
}
