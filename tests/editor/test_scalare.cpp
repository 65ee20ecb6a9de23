// Free scaling: the ten rules, free curves rewritten point by point, texts
// stretched, rigid shapes and holes.

#include "operatii_ajutor.h"

#include "limbi/limbi.h"

#include <cmath>
#include <limits>

using namespace ajutor;

namespace {

constexpr double NaN = std::numeric_limits<double>::quiet_NaN();
constexpr double INF = std::numeric_limits<double>::infinity();

model::FormaPtr cerc(const QString& n, const QString& cx, const QString& cy, const QString& r) {
    return forma(n, "cerc", {{"cx", cx}, {"cy", cy}, {"r", r}});
}

model::FormaPtr text(const QString& n, Perechi p) {
    auto t = forma(n, "text", p);
    t->text = "Abc";
    return t;
}

// A closed polyline at (5, 5) whose last segment is a half circle over the
// top: its box is 10 wide and 15 tall.
model::FormaPtr cu_arc(const QString& n, PuncteText puncte = {}) {
    if (puncte.isEmpty())
        puncte = {{"0", "0", "0"}, {"10", "0", "0"}, {"10", "10", "1"}, {"0", "10", "0"}};
    return polilinie(n, puncte, true, {{"x", "5"}, {"y", "5"}, {"w", "10"}, {"h", "15"}});
}

// The same outline with a Bezier span where the arc was: the only curve.
model::FormaPtr cu_bezier(const QString& n) {
    return cu_arc(
        n, {{"0", "0", "0"}, {"3", "0", "1000000"}, {"7", "4", "1000000"}, {"10", "10", "0"}});
}

class Scalare : public EditorTest {
public:
    calcul::Cutie cutie(const QString& n) { return ed.calc->cutii.value(n); }
    double val(const QString& n, const QString& c) { return ed.calc->val.value(n)->value(c); }
    QStringList puncte(const QString& n, qsizetype k) {
        QStringList r;
        for (const PunctText& p : f(n).puncte)
            r << p.value(k);
        return r;
    }
};

void aproape(const calcul::Cutie& a, const calcul::Cutie& b, double tol = 1e-4) {
    for (size_t i = 0; i < 4; ++i)
        EXPECT_NEAR(a[i], b[i], tol) << i;
}

} // namespace

TEST_F(Scalare, RefuzuriFaraPasSiFaraSchimbare) {
    pune({dreptunghi("D1"), cerc("C1", "30", "0", "5")});
    ed.selecteaza({"D1", "C1"});
    const QString finite = limbi::tr("The values must be finite numbers.");
    struct Caz {
        double sx, sy;
        std::optional<Punct2> centru;
        QString mesaj;
    };
    const Caz cazuri[] = {
        {0, 1, {}, {}},
        {-1, 1, {}, {}},
        {1, -2, {}, {}},
        {NaN, 1, {}, {}},
        {1, INF, {}, finite},
        {2, 2, Punct2{NaN, 0}, finite},
        {2, 2, Punct2{0, -INF}, finite},
    };
    for (const Caz& c : cazuri) {
        SCOPED_TRACE(std::to_string(c.sx) + " " + std::to_string(c.sy));
        refuza(
            *this, [&] { EXPECT_TRUE(ed.scaleaza(c.sx, c.sy, c.centru).isEmpty()); }, c.mesaj);
    }
    ed.selecteaza({});
    refuza(*this, [&] { EXPECT_TRUE(ed.scaleaza(2, 2).isEmpty()); }, {});
}

TEST_F(Scalare, UnPasExactIarFaraMemoNiciunul) {
    auto t = text("T1", {{"x", "0"}, {"y", "20"}, {"h", "5"}});
    pune({dreptunghi("D1", "0", "0", "10", "10"), cerc("C1", "30", "5", "5"),
          forma("L1", "linie", {{"x1", "0"}, {"y1", "0"}, {"x2", "10"}, {"y2", "30"}}), t,
          cu_arc("P1")});
    ed.selecteaza({"D1", "C1", "L1", "T1", "P1"});
    for (const auto& [sx, sy] : {std::pair{2.0, 2.0}, {3.0, 0.5}})
        un_pas_exact(*this, [&] { EXPECT_TRUE(ed.scaleaza(sx, sy).isEmpty()); });
    // The canvas replays a drag from its own snapshot: no step, every change.
    const QByteArray inainte = text_desen(ed);
    const qsizetype u = pasi();
    ed.scaleaza(2, 1, Punct2{0, 0}, false);
    EXPECT_EQ(pasi(), u);
    EXPECT_FALSE(text_desen(ed) == inainte);
    EXPECT_EQ(camp("D1", "w"), "120");
}

TEST_F(Scalare, TrecerilePeFormeEgaleCuUnaCompleta) {
    // Each shape is recalculated alone; what follows it by formulas, selected
    // or not, must land where a full pass puts it.
    auto t = text("T1", {{"x", "D1.dr"}, {"y", "20"}, {"h", "5"}});
    auto p = cu_arc("P1");
    pune({dreptunghi("D1", "0", "0", "10", "10"), cerc("C1", "D1.mx", "5", "2"),
          forma("L1", "linie", {{"x1", "C1.dr"}, {"y1", "0"}, {"x2", "P1.st"}, {"y2", "30"}}), t, p,
          dreptunghi("D2", "P1.dr", "T1.sus", "4", "4")});
    // A plain text (rigid here) and a plain curve finish after a later pass;
    // the line that reads the text is read only once the text stands where it ends.
    pune({text("T2", {{"x", "60"}, {"y", "0"}, {"h", "6"}}),
          forma("L2", "linie", {{"x1", "T2.dr"}, {"y1", "1"}, {"x2", "0"}, {"y2", "0"}})});
    ed.selecteaza({"D1", "C1", "T1", "P1", "T2", "L2"});
    bool intai = true;
    for (const auto& [sx, sy] : {std::pair{3.0, 0.5}, {2.0, 2.0}, {0.7, 1.0}}) {
        SCOPED_TRACE(std::to_string(sx) + " " + std::to_string(sy));
        ed.scaleaza(sx, sy, Punct2{1, 2});
        const calcul::Calcul plin(*ed.doc);
        for (const model::FormaPtr& g : ed.doc->forme) {
            SCOPED_TRACE(g->nume.toStdString());
            aproape(cutie(g->nume), plin.cutii.value(g->nume), 0);
        }
        // Its formula is a number from then on.
        if (intai) {
            EXPECT_EQ(camp("L2", "x1"), formule::fmt(1 + (cutie("T2")[2] - 1) * sx));
        }
        intai = false;
    }
    // Shapes with formulas that read nothing scaled share the one pass.
    pune({dreptunghi("A1", "0", "100", "10", "10"), dreptunghi("A2", "A1.dr + 50", "100", "5", "5"),
          dreptunghi("A3", "40", "100", "10", "10"), cerc("A4", "A1.mx", "A1.sus + 9", "2"),
          dreptunghi("A5", "A3.dr + 1", "100", "4", "4")});
    ed.selecteaza({"A3", "A4", "A2", "A5"});
    const int64_t inainte = ed.calc->numar;
    ed.scaleaza(2, 2, Punct2{0, 0});
    EXPECT_EQ(ed.calc->numar - inainte, 2); // A5 reads A3, scaled before it
    const calcul::Calcul plin(*ed.doc);
    for (const QString n : {"A1", "A2", "A3", "A4", "A5"}) {
        SCOPED_TRACE(n.toStdString());
        aproape(cutie(n), plin.cutii.value(n), 0);
    }
    // Without a piece the text stretches, and finishes before the circle
    // that reads it is read.
    pune({text("T3", {{"x", "0"}, {"y", "80"}, {"h", "6"}}), cerc("C3", "T3.dr", "T3.sus", "1")});
    ed.selecteaza({"T3", "C3"});
    ed.scaleaza(2, 1, Punct2{0, 0});
    EXPECT_EQ(camp("T3", "kx"), "200");
    EXPECT_EQ(camp("C3", "cx"), formule::fmt(cutie("T3")[2] * 2));
    EXPECT_EQ(camp("C3", "cy"), formule::fmt(cutie("T3")[3]));
}

TEST_F(Scalare, FiecareFelDupaRegulaLui) {
    auto d = dreptunghi("D1", "0", "0", "10", "20");
    d->campuri.seteaza("r", "5");
    d->campuri.seteaza("r2", "3");
    auto k = forma("K1", "cota",
                   {{"x1", "0"},
                    {"y1", "0"},
                    {"x2", "10"},
                    {"y2", "0"},
                    {"x3", "5"},
                    {"y3", "-8"},
                    {"d", "4"},
                    {"ht", "3"}});
    pune({d, forma("L1", "linie", {{"x1", "D1.dr"}, {"y1", "2"}, {"x2", "4"}, {"y2", "6"}}),
          forma("A1", "arc", {{"cx", "50"}, {"cy", "0"}, {"r", "4"}, {"a1", "0"}, {"a2", "90"}}),
          k});
    ed.selecteaza({"D1", "L1", "A1", "K1"});
    ed.scaleaza(2, 2, Punct2{0, 0});
    EXPECT_EQ(camp("D1", "w"), "20");
    EXPECT_EQ(camp("D1", "h"), "40");
    EXPECT_EQ(camp("D1", "r"), "10");
    EXPECT_EQ(camp("D1", "r2"), "6");
    EXPECT_FALSE(f("D1").campuri.contine("r1")) << "radii it did not have are not added";
    // The line is read after D1 widened: its formula becomes that number, scaled.
    EXPECT_EQ(camp("L1", "x1"), "40");
    EXPECT_EQ(camp("L1", "y2"), "12");
    EXPECT_EQ(camp("A1", "cx"), "100");
    EXPECT_EQ(camp("A1", "r"), "8");
    EXPECT_FALSE(f("A1").campuri.contine("rx"));
    EXPECT_EQ(camp("K1", "x3"), "10");
    EXPECT_EQ(camp("K1", "y3"), "-16");
    EXPECT_EQ(camp("K1", "d"), "4") << "offset and text height stay";
    EXPECT_EQ(camp("K1", "ht"), "3");

    // Unequal: the radii stay, the arc becomes elliptic about its centre.
    ed.scaleaza(2, 1, Punct2{0, 0});
    EXPECT_EQ(camp("D1", "w"), "40");
    EXPECT_EQ(camp("D1", "r"), "10");
    EXPECT_EQ(camp("D1", "r2"), "6");
    EXPECT_EQ(camp("A1", "rx"), "16");
    EXPECT_EQ(camp("A1", "ry"), "8");
    EXPECT_EQ(camp("A1", "r"), "16");
    EXPECT_EQ(camp("A1", "a2"), "90");
}

TEST_F(Scalare, CerculSingurDevineElipsaPeLoc) {
    pune({cerc("C1", "10", "20", "5")});
    ed.selecteaza({"C1"});
    EXPECT_TRUE(ed.scaleaza(2, 1).isEmpty());
    EXPECT_EQ(camp("C1", "rx"), "10");
    EXPECT_EQ(camp("C1", "ry"), "5");
    EXPECT_EQ(camp("C1", "r"), "10");
    EXPECT_EQ(camp("C1", "cx"), "10");
    EXPECT_EQ(camp("C1", "cy"), "20");
}

TEST_F(Scalare, GauriSiTexteRigide) {
    // A circle whose box is exactly half the rectangle's, one touching its
    // edge from inside, one a hair too large, one sticking out.
    auto t = text("T1", {{"x", "200"}, {"y", "200"}, {"h", "5"}});
    pune({dreptunghi("D1", "0", "0", "40", "20"), cerc("C1", "20", "10", "5"),
          cerc("C2", "2", "2", "2"), cerc("C3", "20", "10", "5.0001"), cerc("C4", "39", "10", "3"),
          t});
    const QList<model::FormaPtr> toate = ed.forme_selectate();
    ed.selecteaza({"D1", "C1", "C2", "C3", "C4", "T1"});
    EXPECT_EQ(ed._rigide(ed.forme_selectate()), (QSet<QString>{"C1", "C2", "T1"}));
    // Circles, arcs and texts alone: nothing is a piece, so nothing is rigid.
    ed.selecteaza({"C1", "C2", "T1"});
    EXPECT_TRUE(ed._rigide(ed.forme_selectate()).isEmpty());
    // A line counts as a piece; only boxes are compared.
    pune({forma("L1", "linie", {{"x1", "100"}, {"y1", "100"}, {"x2", "140"}, {"y2", "140"}}),
          cerc("C5", "130", "110", "4")});
    ed.selecteaza({"L1", "C5"});
    EXPECT_EQ(ed._rigide(ed.forme_selectate()), (QSet<QString>{"C5"}));

    // Scaled 2 x 1 about the origin: the rectangle doubles, the hole keeps its
    // radius and follows its box middle, the one outside is distorted.
    ed.selecteaza({"D1", "C1", "C4"});
    ed.scaleaza(2, 1, Punct2{0, 0});
    EXPECT_EQ(camp("D1", "w"), "80");
    EXPECT_EQ(camp("C1", "cx"), "40");
    EXPECT_EQ(camp("C1", "r"), "5");
    EXPECT_FALSE(f("C1").campuri.contine("rx"));
    EXPECT_EQ(camp("C4", "rx"), "6");
}

TEST_F(Scalare, FactoriEgaliDiferitiSauNiciUna) {
    // At a difference of exactly 1e-12 the factors are neither equal nor
    // different: no rigid shapes, circles and texts take the unequal rules.
    const double d = 1e-12;
    ASSERT_EQ(2 * d - d, d);
    struct Caz {
        double sx, sy;
        bool elipsa; // the circle got rx and ry
        bool rigid;  // the circle kept its radius field and moved only
        QString kx;  // the text's width factor afterwards ("" when absent)
    };
    const Caz cazuri[] = {
        {2, 2, false, false, ""},
        {2, 1, false, true, ""},
        {2 * d, d, true, false, "200"},
    };
    for (const Caz& c : cazuri) {
        SCOPED_TRACE(std::to_string(c.sx));
        ed._incarca(std::make_shared<model::Document>(), std::nullopt);
        auto t = text("T1", {{"x", "10"}, {"y", "5"}, {"h", "4"}});
        pune({dreptunghi("D1", "0", "0", "100", "100"), cerc("C1", "50", "50", "5"), t});
        ed.selecteaza({"D1", "C1", "T1"});
        ed.scaleaza(c.sx, c.sy, Punct2{0, 0});
        EXPECT_EQ(f("C1").campuri.contine("rx"), c.elipsa);
        EXPECT_EQ(c.rigid, camp("C1", "r") == "5");
        EXPECT_EQ(f("T1").campuri.valoare("kx"), c.kx);
    }
}

TEST_F(Scalare, GenerateleSuntSaritePeNume) {
    pune({dreptunghi("D1")});
    ed.adauga_generata("stea", 50, 50, 10);
    const QString stea = ed.selectie.value(0);
    ASSERT_FALSE(stea.isEmpty());
    const model::DateForma inainte = f(stea);
    ed.selecteaza({"D1", stea});
    uita();
    EXPECT_EQ(ed.scaleaza(2, 2), QStringList{stea});
    EXPECT_TRUE(static_cast<const model::DateForma&>(f(stea)) == inainte);
    EXPECT_EQ(mesaje, QStringList{limbi::tr("They cannot be stretched differently on X and Y "
                                            "(convert to curves, Ctrl+Q): ") +
                                  stea});
}

TEST_F(Scalare, CurbeLibere) {
    auto cote = cu_arc("P7");
    cote->cote.seteaza("st", model::CotaBlocata{"D1", "dr", "1"});
    auto gen = cu_arc("P8");
    gen->gen = "poligon";
    struct Caz {
        model::FormaPtr f;
        bool libera;
    };
    const Caz cazuri[] = {
        {cu_arc("P1"), true},
        {polilinie("P2", {{"0", "0", "0"}, {"10", "0", "0"}, {"10", "10", "0"}}, true), false},
        {polilinie("P3", {{"0", "0", "0"}, {"10", "0", "0.4"}, {"10", "10", "0"}}, false,
                   {{"x", "D1.dr"}}),
         false},
        {cu_arc("P4", {{"0", "0", "0"}, {"D1.w", "0", "0"}, {"10", "10", "0.5"}}), false},
        {cu_arc("P5",
                {{"0", "0", "0", "D1.w / 4", "rotunjire"}, {"10", "0", "0"}, {"10", "10", "0.5"}}),
         true},
        {cu_bezier("P6"), true},
        {cote, false},
        {gen, false},
        {dreptunghi("D2"), false},
        {cerc("C1", "0", "0", "3"), false},
        {forma("L1", "linie"), false},
        {text("T1", {{"h", "3"}}), false},
    };
    pune({dreptunghi("D1", "0", "0", "8", "8")});
    for (const Caz& c : cazuri)
        ed.doc->adauga(c.f);
    ed.recalculeaza();
    for (const Caz& c : cazuri)
        EXPECT_EQ(ed.curba_libera(*c.f), c.libera) << c.f->nume.toStdString();
}

TEST_F(Scalare, ArceleDevinSegmente) {
    // The closing segment is the arc (bulging inwards): its points come after
    // the last vertex.
    auto p = polilinie("P1",
                       {{"0", "0", "0", "2", "rotunjire"},
                        {"10", "0", "0", "", "", "neted"},
                        {"10", "10", "1e-13", "D1.w / 8", "tesitura"},
                        {"0", "10", "-0.5"}},
                       true, {{"x", "0"}, {"y", "0"}, {"w", "10"}, {"h", "10"}});
    p->inele = {{{"2", "2", "0", "1", "rotunjire"}, {"4", "2", "1"}, {"3", "3", "0"}},
                {{"6", "6", "0", "1", "tesitura"}, {"8", "6", "0"}, {"7", "7", "0"}}};
    pune({dreptunghi("D1", "0", "0", "8", "8"), p});
    ed._arce_in_segmente(f("P1"));
    const PuncteText& pt = f("P1").puncte;
    ASSERT_GT(pt.size(), 5);
    // Every vertex stays, in order, with the corner rules as they took effect.
    EXPECT_EQ(pt[0], (PunctText{"0", "0", "0", "2", "rotunjire"}));
    EXPECT_EQ(pt[1], (PunctText{"10", "0", "0"})) << "the node kind is dropped";
    EXPECT_EQ(pt[2], (PunctText{"10", "10", "0", "1", "tesitura"}))
        << "a near-zero bulge is written back, a radius formula becomes its value";
    EXPECT_EQ(pt[3], (PunctText{"0", "10", "0"}));
    for (qsizetype i = 4; i < pt.size(); ++i) {
        EXPECT_EQ(pt[i].size(), 3) << i;
        EXPECT_GT(pt[i][0].toDouble(), 0) << i;
    }
    // The hole with an arc is flattened as a closed list, the other rewritten.
    ASSERT_EQ(f("P1").inele.size(), 2);
    EXPECT_GT(f("P1").inele[0].size(), 3);
    EXPECT_EQ(f("P1").inele[0][0], (PunctText{"2", "2", "0"}));
    EXPECT_EQ(f("P1").inele[1], (PuncteText{{"6", "6", "0"}, {"8", "6", "0"}, {"7", "7", "0"}}));

    // An open list: the arc on its last vertex is written "0" without points,
    // and a curve of Bezier spans alone is neither touched nor recalculated.
    auto p2 = polilinie("P2", {{"0", "0", "0.5"}, {"10", "0", "0.5"}, {"20", "0", "0.5"}});
    editor::Editor::_marime_fireasca(*p2);
    pune({p2, cu_bezier("P3")});
    ed._arce_in_segmente(f("P2"));
    EXPECT_GT(f("P2").puncte.size(), 3);
    EXPECT_EQ(f("P2").puncte.last().value(0), "20");
    EXPECT_EQ(f("P2").puncte.last().value(2), "0");
    const PuncteText p3 = f("P3").puncte;
    uita();
    ed._arce_in_segmente(f("P3"));
    EXPECT_EQ(f("P3").puncte, p3);
    EXPECT_TRUE(jurnal.isEmpty());
}

TEST_F(Scalare, PuncteScalate) {
    auto p = cu_arc("P1", {{"0", "0", "0", "3", "rotunjire"},
                           {"10", "0", "0", "D1.w / 4", "tesitura"},
                           {"10", "10", "1", "", "", "neted"},
                           {"0", "10", "0"}});
    p->inele = {{{"2", "2", "0", "1", "rotunjire"}, {"4", "2", "0"}, {"3", "3", "0"}}};
    pune({dreptunghi("D1", "50", "0", "8", "8"), p});
    const calcul::Cutie c0 = cutie("P1");
    ed.selecteaza({"P1"});
    ed.scaleaza(2, 2, Punct2{0, 0});
    // Arcs stay under equal factors; radii follow; the corner moves to its image.
    EXPECT_EQ(puncte("P1", 2), QStringList({"0", "0", "1", "0"}));
    EXPECT_EQ(puncte("P1", 0), QStringList({"0", "20", "20", "0"}));
    EXPECT_EQ(f("P1").puncte[0], (PunctText{"0", "0", "0", "6", "rotunjire"}));
    EXPECT_EQ(f("P1").puncte[1], (PunctText{"20", "0", "0", "4", "tesitura"}));
    EXPECT_EQ(f("P1").puncte[2].size(), 3) << "the node kind goes";
    EXPECT_EQ(f("P1").inele[0][0], (PunctText{"4", "4", "0"}));
    EXPECT_EQ(camp("P1", "x"), "10");
    EXPECT_EQ(camp("P1", "y"), "10");
    EXPECT_EQ(camp("P1", "w"), "20");
    EXPECT_EQ(camp("P1", "h"), "30");
    aproape(cutie("P1"), {2 * c0[0], 2 * c0[1], 2 * c0[2], 2 * c0[3]});

    // Unequal: the arc is flattened first, every x doubles, every y stays,
    // the radii keep their values.
    ed.scaleaza(0.5, 0.5, Punct2{0, 0});
    const calcul::Cutie c1 = cutie("P1");
    ed.scaleaza(2, 1, Punct2{0, 0});
    EXPECT_GT(f("P1").puncte.size(), 4);
    for (const QString& b : puncte("P1", 2))
        EXPECT_EQ(b, "0");
    EXPECT_EQ(f("P1").puncte[0], (PunctText{"0", "0", "0", "3", "rotunjire"}));
    EXPECT_EQ(f("P1").puncte[1], (PunctText{"20", "0", "0", "2", "tesitura"}));
    aproape(cutie("P1"), {2 * c1[0], c1[1], 2 * c1[2], c1[3]});

    // A Bezier control point keeps its marker.
    pune({cu_bezier("P2")});
    ed.selecteaza({"P2"});
    ed.scaleaza(3, 1);
    EXPECT_EQ(puncte("P2", 2), QStringList({"0", "1000000", "1000000", "0"}));
    EXPECT_EQ(puncte("P2", 0), QStringList({"0", "9", "21", "30"}));
}

TEST_F(Scalare, TexteIntinse) {
    struct Caz {
        QString a, kx;
        double sx, sy;
        bool centru_dreapta; // the centre right of the text's middle
        QString h, kx_nou;
    };
    const Caz cazuri[] = {
        {"0", "", 2, 1, false, "10", "200"},   {"0", "", 2, 1, true, "10", "200"},
        {"90", "", 2, 1, false, "20", "50"},   {"0", "200", 0.5, 1, false, "10", ""},
        {"0", "0", 2, 1, false, "10", "2"},    {"0", "", 1.0 / 3, 1, false, "10", "33.33"},
        {"0", "", 1, 3, false, "30", "33.33"},
    };
    for (const Caz& c : cazuri) {
        SCOPED_TRACE(c.a.toStdString() + " " + c.kx.toStdString() + " " + std::to_string(c.sx));
        ed._incarca(std::make_shared<model::Document>(), std::nullopt);
        auto t = text("T1", {{"x", "10"}, {"y", "20"}, {"h", "10"}, {"a", c.a}});
        if (!c.kx.isEmpty()) t->campuri.seteaza("kx", c.kx);
        pune({t});
        const calcul::Cutie b0 = cutie("T1");
        const ValoriEvaluate v = *ed.calc->val.value("T1");
        const double mx = (b0[0] + b0[2]) / 2, my = (b0[1] + b0[3]) / 2;
        ed._intinde_text(f("T1"), v, c.sx, c.sy, {c.centru_dreapta ? mx + 1 : mx, my});
        EXPECT_EQ(camp("T1", "h"), c.h);
        EXPECT_EQ(f("T1").campuri.valoare("kx"), c.kx_nou);
        ed.recalculeaza();
        const calcul::Cutie b = cutie("T1");
        // On an axis that is not scaled the middle stays; on a scaled one the
        // edge that faces the centre (a centre at the middle faces left and bottom).
        if (c.sx == 1)
            EXPECT_NEAR(b[0] + b[2], b0[0] + b0[2], 2e-4);
        else if (c.centru_dreapta)
            EXPECT_NEAR(b[2], b0[2], 1e-4);
        else
            EXPECT_NEAR(b[0], b0[0], 1e-4);
        if (c.sy == 1)
            EXPECT_NEAR(b[1] + b[3], b0[1] + b0[3], 2e-4);
        else
            EXPECT_NEAR(b[1], b0[1], 1e-4);
    }
}

TEST_F(Scalare, TextSingurCresteSpreDreapta) {
    auto t = text("T1", {{"x", "10"}, {"y", "20"}, {"h", "10"}});
    pune({t});
    const calcul::Cutie b0 = cutie("T1");
    ed.selecteaza({"T1"});
    ed.scaleaza(2, 1);
    EXPECT_EQ(camp("T1", "kx"), "200");
    const calcul::Cutie b = cutie("T1");
    EXPECT_NEAR(b[0], b0[0], 1e-4);
    EXPECT_NEAR(b[2] - b[0], 2 * (b0[2] - b0[0]), 1e-3);
}

TEST_F(Scalare, VariabilaRescrisaSiFormuleBlocate) {
    // The rectangle's width is a variable: the variable is rewritten and the
    // shape that reads it follows in the same pass.
    ed.doc->variabile.append(model::Variabila{"lat", "10"});
    pune({dreptunghi("D1", "0", "0", "lat", "5"), dreptunghi("D2", "100", "0", "lat", "D1.h + 1"),
          dreptunghi("D3", "0", "50", "10", "D1.h * 2")});
    ed.selecteaza({"D1", "D3"});
    ed.scaleaza(3, 1, Punct2{0, 0});
    EXPECT_EQ(ed.doc->variabile.first().formula, "30");
    EXPECT_EQ(camp("D1", "w"), "lat");
    EXPECT_DOUBLE_EQ(cutie("D2")[2] - cutie("D2")[0], 30);
    // A formula that is neither a number nor a variable stays, silently.
    EXPECT_EQ(camp("D3", "h"), "D1.h * 2");
    EXPECT_EQ(camp("D3", "w"), "30");
    EXPECT_TRUE(mesaje.isEmpty());
    // The pass matches a full one.
    const calcul::Calcul plin(*ed.doc);
    for (const QString n : {"D1", "D2", "D3"})
        aproape(cutie(n), plin.cutii.value(n), 0);
}
