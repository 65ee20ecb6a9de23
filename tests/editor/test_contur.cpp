// Contours, smart fill and segment deletion.

#include "operatii_ajutor.h"

#include <cmath>
#include <limits>

using namespace ajutor;

namespace {

const QString SELECTEAZA = "Select the shape for the contour.";
const QString NU_INCAPE = "The contour does not fit in the shape.";
const QString DESCHISA = "The outline can only be made on closed shapes.";
const QString NU_E_INCHISA = "This is not a closed area.";
const QString FINITE = "The values must be finite numbers.";
constexpr double NaN = std::numeric_limits<double>::quiet_NaN();
constexpr double INF = std::numeric_limits<double>::infinity();

model::FormaPtr cerc(const QString& n, const QString& cx, const QString& cy, const QString& r) {
    return forma(n, "cerc", {{"cx", cx}, {"cy", cy}, {"r", r}});
}
model::FormaPtr linie(const QString& n, const QString& x1, const QString& y1, const QString& x2,
                      const QString& y2) {
    return forma(n, "linie", {{"x1", x1}, {"y1", y1}, {"x2", x2}, {"y2", y2}});
}

class Contur : public EditorTest {
public:
    calcul::Cutie cutie(const QString& n) const { return ed.calc->cutii.value(n); }
    void aproape(const calcul::Cutie& a, const calcul::Cutie& b, double tol = 0.01) {
        for (int i = 0; i < 4; ++i)
            EXPECT_NEAR(a[i], b[i], tol) << i;
    }
    // Plain numbers in every field: nothing follows the source.
    void fara_formule(const QString& n) {
        for (const auto& [k, v] : f(n).campuri)
            EXPECT_TRUE(formule::numar_simplu(v)) << n.toStdString() << "." << k.toStdString();
    }
};

} // namespace

TEST_F(Contur, DreptunghiInAfaraInDoiPasi) {
    pune({dreptunghi("D1", "0", "0", "20", "10"), dreptunghi("Z", "100", "100")});
    ed.selecteaza({"D1"});
    un_pas_exact(*this, [&] { ed.contur(5, 2, true, false); });
    ASSERT_EQ(ed.selectie, QStringList({"D2", "D3"}));
    EXPECT_EQ(ordinea(ed), QStringList({"D1", "D2", "D3", "Z"}));
    aproape(cutie("D2"), {-5, -5, 25, 15});
    aproape(cutie("D3"), {-10, -10, 30, 20});
    // The contours are written over their source, and follow it.
    EXPECT_EQ(f("D2").campuri.valoare("x"), "D1.x - 5");
    EXPECT_EQ(f("D3").campuri.valoare("w"), "D1.w + 20");
    ed.seteaza_camp("D1", "x", "50");
    aproape(cutie("D2"), {45, -5, 75, 15});
    aproape(cutie("D3"), {40, -10, 80, 20});
    ed.anuleaza();
    aproape(cutie("D2"), {-5, -5, 25, 15});
    ed.reface();
    aproape(cutie("D3"), {40, -10, 80, 20});
}

TEST_F(Contur, GrupurileAuUnContur) {
    auto a = dreptunghi("A", "0", "0", "10", "10");
    auto b = dreptunghi("B", "5", "0", "10", "10");
    auto c = dreptunghi("C", "12", "0", "10", "10");
    auto g = dreptunghi("G", "100", "0", "10", "10");
    a->grup = b->grup = c->grup = "G1";
    g->grup = "G2";
    auto h = dreptunghi("H", "200", "0", "10", "10");
    h->grup = "G2";
    pune({a, b, c, g, h, cerc("S", "50", "50", "5")});
    // Three members of G1, the ungrouped S, and one member of G2.
    ed.selecteaza({"A", "S", "B", "G", "C"});
    un_pas_exact(*this, [&] { ed.contur(1, 1, true, false); });
    ASSERT_EQ(ed.selectie.size(), 3);
    aproape(cutie(ed.selectie[0]), {-1, -1, 23, 11});
    aproape(cutie(ed.selectie[1]), {44, 44, 56, 56});
    aproape(cutie(ed.selectie[2]), {99, -1, 111, 11});
    // All inserted together right after C, the shape selected last.
    EXPECT_EQ(ordinea(ed), QStringList({"A", "B", "C", ed.selectie[0], ed.selectie[1],
                                        ed.selectie[2], "G", "H", "S"}));
    // The union of the group is plain numbers; the circle's contour follows it.
    fara_formule(ed.selectie[0]);
    const QString contur_s = ed.selectie[1];
    ed.seteaza_camp("S", "r", "10");
    aproape(cutie(contur_s), {39, 39, 61, 61});
}

TEST_F(Contur, LayerNouSiCercInauntru) {
    pune({cerc("C1", "0", "0", "10")});
    ed.selecteaza({"C1"});
    un_pas_exact(*this, [&] { ed.contur(3, 1, false, true, QString("FREZA")); });
    ASSERT_EQ(ed.selectie.size(), 1);
    EXPECT_EQ(f(ed.selectie[0]).layer, "FREZA");
    ASSERT_NE(ed.doc->layer("FREZA"), nullptr);
    aproape(cutie(ed.selectie[0]), {-7, -7, 7, 7});
}

TEST_F(Contur, RefuzuriFaraPas) {
    pune({dreptunghi("D1", "0", "0", "20", "10"),
          polilinie("P1", {{"0", "0"}, {"5", "5"}, {"10", "0"}}, false, {{"x", "50"}, {"y", "0"}}),
          linie("L1", "0", "50", "10", "50")});
    struct Caz {
        QStringList sel;
        double d;
        int pasi;
        bool exterior;
        QString mesaj;
    };
    const Caz cazuri[] = {
        {{}, 5, 1, true, SELECTEAZA},
        {{"D1"}, 6, 1, false, NU_INCAPE},
        {{"P1"}, 2, 1, true, DESCHISA},
        // A later group refused: the contour of the first is dropped too.
        {{"D1", "L1"}, 2, 1, true, DESCHISA},
        {{"D1"}, NaN, 1, true, FINITE},
        {{"D1"}, INF, 1, true, FINITE},
    };
    for (const Caz& c : cazuri) {
        SCOPED_TRACE(c.sel.join(",").toStdString() + " " + std::to_string(c.d));
        ed.selecteaza(c.sel);
        refuza(*this, [&] { ed.contur(c.d, c.pasi, c.exterior); }, c.mesaj);
    }
}

// ---------------------------------------------------------------------------
// Smart fill

TEST_F(Contur, UmplereaInDreptunghi) {
    auto d = dreptunghi("D1", "0", "0", "20", "10");
    d->umplere = "#000000";
    pune({d, cerc("Z", "100", "100", "1")});
    ed.layer_curent = "UMPLERI";
    un_pas_exact(*this, [&] { ed.umple(5, 5); }, 1);
    ASSERT_EQ(ed.selectie.size(), 1);
    const QString n = ed.selectie.first();
    EXPECT_EQ(ordinea(ed), QStringList({"D1", "Z", n}));
    EXPECT_EQ(f(n).layer, "UMPLERI");
    EXPECT_EQ(f(n).umplere, "#c8d7ee");
    EXPECT_EQ(f(n).culoare, std::nullopt);
    aproape(cutie(n), {0, 0, 20, 10});

    // The editor's defaults for new shapes, when set.
    ed.umplere_implicita = "#aa0000";
    ed.culoare_implicita = "#00bb00";
    ed.umple(5, 5);
    EXPECT_EQ(f(ed.selectie.first()).umplere, "#aa0000");
    EXPECT_EQ(f(ed.selectie.first()).culoare, "#00bb00");
}

TEST_F(Contur, FataCeaMaiMicaCuGauri) {
    pune({dreptunghi("D1", "0", "0", "40", "40"), cerc("C1", "20", "20", "5"),
          cerc("A", "100", "0", "10"), cerc("B", "110", "0", "10")});
    // Outside the circle, inside the rectangle: the rectangle with a hole.
    ed.umple(2, 2);
    const QString n = ed.selectie.first();
    EXPECT_EQ(f(n).inele.size(), 1);
    aproape(cutie(n), {0, 0, 40, 40});
    // Between two crossing circles: only their lens.
    ed.umple(105, 0);
    aproape(cutie(ed.selectie.first()), {100, -8.66, 110, 8.66});
}

TEST_F(Contur, UmplereaFaraArieInchisa) {
    auto t = forma("T1", "text", {{"x", "200"}, {"y", "0"}, {"h", "30"}});
    t->text = "O";
    auto ascuns = dreptunghi("D1", "0", "0", "20", "10");
    ascuns->layer = "ASCUNS";
    pune({ascuns, t, linie("L1", "50", "0", "60", "0")});
    ed.doc->layer("ASCUNS")->vizibil = false;
    ed.recalculeaza();
    for (auto [x, y] : {std::pair{5.0, 5.0}, {210.0, 10.0}, {55.0, 1.0}, {-500.0, 0.0}})
        refuza(*this, [&] { ed.umple(x, y); }, NU_E_INCHISA);
    refuza(*this, [&] { ed.umple(NaN, 5); }, FINITE);
}

TEST_F(Contur, LiniaDeschisaInchideAria) {
    // The polyline's end stops a hair short of the line.
    pune({linie("L1", "0", "0", "20", "0"),
          polilinie("P1", {{"0", "0.005"}, {"0", "10"}, {"20", "10"}, {"20", "0.005"}}, false,
                    {{"x", "0"}, {"y", "0.005"}})});
    un_pas_exact(*this, [&] { ed.umple(10, 5); });
    aproape(cutie(ed.selectie.first()), {0, 0, 20, 10});
}

// ---------------------------------------------------------------------------
// Segment deletion

TEST_F(Contur, SegmentulDintreTaieturi) {
    auto l = linie("L1", "0", "0", "30", "0");
    l->culoare = "#123456";
    pune({dreptunghi("A", "-50", "50"), l, linie("L2", "10", "-5", "10", "5"),
          linie("L3", "20", "-5", "20", "5")});
    // Shown without any trace: no step, no pass, no message.
    uita();
    const auto bucata = ed.segment_de_sters("L1", 15, 0.5);
    EXPECT_TRUE(jurnal.isEmpty());
    EXPECT_EQ(pasi(), 0);
    ASSERT_TRUE(bucata);
    ASSERT_GE(bucata->size(), 2u);
    EXPECT_NEAR(bucata->front().x, 10, 1e-6);
    EXPECT_NEAR(bucata->back().x, 20, 1e-6);

    un_pas_exact(*this, [&] { ed.sterge_segment("L1", 15, 0.5); }, 1);
    ASSERT_EQ(ed.selectie.size(), 2);
    EXPECT_EQ(ordinea(ed), QStringList({"A", ed.selectie[0], ed.selectie[1], "L2", "L3"}));
    aproape(cutie(ed.selectie[0]), {0, 0, 10, 0});
    aproape(cutie(ed.selectie[1]), {20, 0, 30, 0});
    for (const QString& n : ed.selectie)
        EXPECT_EQ(f(n).culoare, "#123456");

    // Beyond the last crossing only the end goes.
    ed.anuleaza();
    ed.sterge_segment("L1", 25, 0);
    ASSERT_EQ(ed.selectie.size(), 1);
    aproape(cutie(ed.selectie[0]), {0, 0, 20, 0});
}

TEST_F(Contur, ConturInchisTaiatSauIntreg) {
    pune({dreptunghi("D1", "0", "0", "20", "10"), cerc("C1", "100", "0", "10"),
          dreptunghi("S1", "200", "0", "10", "10"), linie("L1", "10", "-5", "10", "15"),
          linie("L2", "100", "0", "120", "0")});
    // The line crosses the rectangle twice: the right half under the cursor
    // goes, the left half stays as one open polyline.
    ed.sterge_segment("D1", 15, 10);
    ASSERT_EQ(ed.selectie.size(), 1);
    EXPECT_FALSE(f(ed.selectie[0]).inchisa);
    aproape(cutie(ed.selectie[0]), {0, 0, 10, 10});
    // One crossing of the circle: the whole circle goes.
    ed.sterge_segment("C1", 90, 0);
    EXPECT_EQ(ed.doc->forma("C1"), nullptr);
    EXPECT_TRUE(ed.selectie.isEmpty());
    // Nothing crosses S1: it goes whole.
    un_pas_exact(*this, [&] { ed.sterge_segment("S1", 210, 5); });
    EXPECT_EQ(ed.doc->forma("S1"), nullptr);
}

TEST_F(Contur, TaietorAscunsNuTaie) {
    auto l2 = linie("L2", "10", "-5", "10", "5");
    l2->layer = "ASCUNS";
    pune({linie("L1", "0", "0", "30", "0"), l2});
    ed.doc->layer("ASCUNS")->vizibil = false;
    ed.recalculeaza();
    const auto bucata = ed.segment_de_sters("L1", 5, 0);
    ASSERT_TRUE(bucata);
    EXPECT_NEAR(bucata->back().x, 30, 1e-6);
}

TEST_F(Contur, SegmentRefuzat) {
    auto t = forma("T1", "text", {{"x", "0"}, {"y", "0"}, {"h", "5"}});
    t->text = "x";
    auto d = dreptunghi("D1", "0", "20", "10", "10");
    d->regula = model::Json{{"fel", "repeta"}, {"id", "R1"}, {"n", "1"}, {"dx", "20"}, {"dy", "0"}};
    pune({t, d, forma("K1", "cota", {{"x1", "0"}, {"y1", "0"}, {"x2", "5"}, {"y2", "0"}})});
    QString copie;
    for (const auto& x : ed.doc->forme)
        if (x->copie_de) copie = x->nume;
    ASSERT_FALSE(copie.isEmpty());
    for (const QString n : {"T1", "K1", "Nimeni", ""}) {
        EXPECT_FALSE(ed.segment_de_sters(n, 0, 0));
        refuza(*this, [&] { ed.sterge_segment(n, 0, 0); }, {});
    }
    EXPECT_FALSE(ed.segment_de_sters("D1", NaN, 0));
    refuza(*this, [&] { ed.sterge_segment("D1", INF, 0); }, FINITE);
    // A copy still shows its piece, but is changed through its rule.
    EXPECT_TRUE(ed.segment_de_sters(copie, 25, 20));
    refuza(*this, [&] { ed.sterge_segment(copie, 25, 20); },
           copie + " is a copy from the rule of D1: change it from the rule. Right-click > "
                   "Detach copies = they become ordinary shapes.");
}

// An ellipse's offset is no ellipse, so its contour is an exact outline of
// numbers; a rectangle with locked distances too. The command says that
// these do not follow, and says nothing of the ones that do.
TEST_F(Contur, AContourThatCannotFollowItsSourceIsToldSo) {
    model::FormaPtr e = cerc("E1", "0", "0", "100");
    e->campuri.seteaza("rx", "100");
    e->campuri.seteaza("ry", "50");
    pune({e, cerc("C1", "300", "0", "20"), dreptunghi("D1", "500", "0", "20", "10")});
    struct Caz {
        QStringList sel;
        QStringList mesaje;
    };
    const QString nu_urmeaza =
        "The contour of {n} does not follow it: only rectangles without locked distances and "
        "true circles keep formulas (an ellipse's offset is no ellipse).";
    for (const Caz& c :
         {Caz{{"E1"}, {QString(nu_urmeaza).replace("{n}", "E1")}}, Caz{{"C1", "D1"}, {}},
          Caz{{"E1", "C1"}, {QString(nu_urmeaza).replace("{n}", "E1")}}}) {
        ed.selecteaza(c.sel);
        mesaje.clear();
        ed.contur(5, 1, true, true);
        EXPECT_EQ(mesaje, c.mesaje) << c.sel.join(",").toStdString();
    }
    // The ellipse's contour is the exact offset: 5 mm beyond each axis.
    ed.selecteaza({"E1"});
    ed.contur(5, 1, true, true);
    aproape(cutie(ed.selectie.first()), {-105, -55, 105, 55}, 0.05);
}
