// Shapes drawn with the mouse on the shown canvas: drags with and without
// Shift and Ctrl, linked ends, polylines clicked and ended every way.

#include "evenimente.h"

#include "formule/formule.h"

using namespace ajutor;
using namespace evenimente;

namespace {

// The field map of a shape, in its stored order.
std::vector<std::pair<QString, QString>> campuri(const model::Forma& f) {
    std::vector<std::pair<QString, QString>> r;
    for (const auto& [k, v] : f.campuri)
        r.emplace_back(k, v);
    return r;
}

using Campuri = std::vector<std::pair<QString, QString>>;

// The first `n` fields only: the kind may append its own defaults.
Campuri primele(const model::Forma& f, size_t n) {
    Campuri c = campuri(f);
    c.resize(std::min(n, c.size()));
    return c;
}

class Desen : public Gest {
public:
    Desen() {
        p->prindere = false; // the exact points, no grid
    }
    // The shape the last gesture added, or null.
    const model::Forma* noua() const {
        return ed.doc->forme.isEmpty() ? nullptr : ed.doc->forme.last().get();
    }
    void deseneaza(const QString& unealta, Punct2 a, Punct2 b, Qt::KeyboardModifiers m = {}) {
        p->seteaza_unealta(unealta);
        trage(p.get(), la(a.x, a.y), la(b.x, b.y), m);
    }
};

} // namespace

TEST_F(Desen, DragsMakeTheirShapesFieldForField) {
    struct Caz {
        const char* unealta;
        Punct2 a, b;
        Qt::KeyboardModifiers m;
        const char* tip;
        Campuri asteptat;
    };
    const std::vector<Caz> cazuri = {
        {"dreptunghi",
         {0, 0},
         {30, -20},
         {},
         "dreptunghi",
         {{"r", "0"}, {"x", "0"}, {"w", "30"}, {"y", "-20"}, {"h", "20"}}},
        // Shift or Ctrl: a square on the larger side, towards the pointer.
        {"dreptunghi",
         {0, 0},
         {30, -20},
         Qt::ShiftModifier,
         "dreptunghi",
         {{"r", "0"}, {"x", "0"}, {"w", "30"}, {"y", "-30"}, {"h", "30"}}},
        {"dreptunghi",
         {10, 10},
         {-20, 15},
         Qt::ControlModifier,
         "dreptunghi",
         {{"r", "0"}, {"x", "-20"}, {"w", "30"}, {"y", "10"}, {"h", "30"}}},
        {"cerc",
         {0, 0},
         {40, 20},
         {},
         "cerc",
         {{"cx", "20"}, {"cy", "10"}, {"r", "20"}, {"rx", "20"}, {"ry", "10"}}},
        {"cerc",
         {0, 0},
         {40, 20},
         Qt::ControlModifier,
         "cerc",
         {{"cx", "20"}, {"cy", "20"}, {"r", "20"}}},
        {"cerc",
         {0, 0},
         {-40, 20},
         Qt::ControlModifier,
         "cerc",
         {{"cx", "-20"}, {"cy", "20"}, {"r", "20"}}},
        {"cerc", {0, 0}, {3, 4}, Qt::ShiftModifier, "cerc", {{"cx", "0"}, {"cy", "0"}, {"r", "5"}}},
        {"cerc",
         {0, 0},
         {3, 4},
         Qt::ShiftModifier | Qt::ControlModifier,
         "cerc",
         {{"cx", "0"}, {"cy", "0"}, {"r", "5"}}},
        {"arc",
         {0, 0},
         {0, 10},
         {},
         "arc",
         {{"cx", "0"}, {"cy", "0"}, {"r", "10"}, {"a1", "90"}, {"a2", "180"}}},
        {"arc",
         {0, 0},
         {0, -10},
         {},
         "arc",
         {{"cx", "0"}, {"cy", "0"}, {"r", "10"}, {"a1", "-90"}, {"a2", "0"}}},
        {"arc",
         {0, 0},
         {-10, 0},
         {},
         "arc",
         {{"cx", "0"}, {"cy", "0"}, {"r", "10"}, {"a1", "180"}, {"a2", "270"}}},
        {"linie",
         {0, 0},
         {10, 9},
         {},
         "linie",
         {{"x1", "0"}, {"y1", "0"}, {"x2", "10"}, {"y2", "9"}}},
        // Shift projects onto the nearest 45 degree ray.
        {"linie",
         {0, 0},
         {10, 9},
         Qt::ShiftModifier,
         "linie",
         {{"x1", "0"}, {"y1", "0"}, {"x2", "9.5"}, {"y2", "9.5"}}},
        {"linie",
         {0, 0},
         {10, 3},
         Qt::ShiftModifier,
         "linie",
         {{"x1", "0"}, {"y1", "0"}, {"x2", "10"}, {"y2", "0"}}},
    };
    for (const Caz& c : cazuri) {
        SCOPED_TRACE(std::string(c.unealta) + " to " + std::to_string(c.b.x) + "," +
                     std::to_string(c.b.y) + " mods " + std::to_string(c.m.toInt()));
        const qsizetype inainte = ed._undo.size();
        deseneaza(c.unealta, c.a, c.b, c.m);
        const model::Forma* f = noua();
        ASSERT_TRUE(f);
        EXPECT_EQ(f->tip, c.tip);
        EXPECT_EQ(primele(*f, c.asteptat.size()), c.asteptat);
        EXPECT_EQ(ed._undo.size(), inainte + 1);
        EXPECT_EQ(sel(), QStringList{f->nume});
        EXPECT_EQ(p->_trage, std::nullopt);
        EXPECT_EQ(p->_curent, std::nullopt);
    }
    EXPECT_TRUE(mesaje.filter("linked").isEmpty()); // linking is off
}

TEST_F(Desen, DegenerateDragsMakeNothingAndRecordNothing) {
    struct Caz {
        const char* unealta;
        Punct2 b;
        Qt::KeyboardModifiers m;
    };
    for (const Caz& c : std::vector<Caz>{{"dreptunghi", {30, 0}, {}},
                                         {"dreptunghi", {0, 30}, {}},
                                         {"cerc", {30, 0}, {}},
                                         {"linie", {0, 0}, {}},
                                         {"arc", {0, 0}, {}},
                                         {"forma", {0, 0}, {}}}) {
        SCOPED_TRACE(c.unealta);
        deseneaza(c.unealta, {0, 0}, c.b, c.m);
        EXPECT_TRUE(ed.doc->forme.isEmpty());
        EXPECT_TRUE(ed._undo.isEmpty());
    }
    // A tool switch in mid-drag leaves no current point: the release makes nothing.
    p->seteaza_unealta("dreptunghi");
    apasa(p.get(), la(0, 0));
    muta(p.get(), la(20, 20));
    p->seteaza_unealta("dreptunghi");
    elibereaza(p.get(), la(20, 20));
    EXPECT_TRUE(ed.doc->forme.isEmpty());
}

TEST_F(Desen, PresetShapeIsGeneratedFromTheCentre) {
    deseneaza("forma", {0, 0}, {50, 0});
    const model::Forma* f = noua();
    ASSERT_TRUE(f);
    EXPECT_EQ(f->tip, "polilinie");
    EXPECT_EQ(f->gen, "poligon");
    EXPECT_EQ(f->campuri.valoare("n"), "6");
    EXPECT_EQ(f->campuri.valoare("r"), "50");
    EXPECT_TRUE(f->inchisa);
    EXPECT_EQ(ed._undo.size(), 1);
    // The preview is the same hexagon; a count the generator refuses shows none.
    EXPECT_EQ(p->_forma_previzualizata(0, 0, 50).size(), 7u);
    p->forma_numar["poligon"] = 2;
    EXPECT_TRUE(p->_forma_previzualizata(0, 0, 50).empty());
    p->forma_fel = "roata";
    EXPECT_EQ(p->_forma_numar().valoare("z"), 20);
}

TEST_F(Desen, ModuleFunctions) {
    struct Caz {
        Punct2 ref, p, r;
    };
    for (const Caz& c : std::vector<Caz>{{{0, 0}, {10, 9}, {9.5, 9.5}},
                                         {{0, 0}, {10, 3}, {10, 0}},
                                         {{5, 5}, {5, 5}, {5, 5}},
                                         {{0, 0}, {-3, -10}, {0, -10}}}) {
        const Punct2 q = plansa::_pe_unghi(c.ref, c.p);
        EXPECT_NEAR(q.x, c.r.x, 1e-12);
        EXPECT_NEAR(q.y, c.r.y, 1e-12);
    }
    const plansa::Elipsa e = plansa::_elipsa_trasa(0, 0, 40, 20);
    EXPECT_EQ((std::array{e.cx, e.cy, e.rx, e.ry}), (std::array{20.0, 10.0, 20.0, 10.0}));
}

TEST_F(Desen, LinkedRectangleFollowsTheSnappedCorner) {
    p->prindere = true;
    p->leaga = true;
    pune({dreptunghi("A", 0, 0, 40, 20)});
    // The pointer lands 1 mm off A's top-right corner, which it snaps to.
    const QPointF colt = la(41, 21);
    p->prinde(colt);
    ASSERT_TRUE(p->_prins && p->_prins->legatura);
    const plansa::Legatura leg = *p->_prins->legatura;
    deseneaza("dreptunghi", {70, -10}, {41, 21});
    const model::Forma* f = noua();
    ASSERT_TRUE(f);
    // Press unlinked at (70, -10), release linked at (40, 20): the release is
    // the smaller x and the larger y.
    EXPECT_EQ(
        primele(*f, 5),
        (Campuri{
            {"r", "0"}, {"x", leg.first}, {"w", "30"}, {"y", leg.second + " - 30"}, {"h", "30"}}));
    const QString n = f->nume;
    ASSERT_FALSE(mesaje.isEmpty());
    EXPECT_TRUE(mesaje.last().startsWith(n + " is linked"));
    EXPECT_TRUE(f->cote.empty());
    // A moves: the new rectangle's left and top edges follow its corner.
    ed.selecteaza({"A"});
    ed.muta_cu(5, 7);
    EXPECT_EQ(cutie(n), (calcul::Cutie{45, -3, 75, 27}));
}

TEST_F(Desen, LinkedCircleLineAndArc) {
    p->prindere = true;
    p->leaga = true;
    pune({dreptunghi("A", 0, 0, 40, 20)});
    p->prinde(la(40, 20));
    ASSERT_TRUE(p->_prins && p->_prins->legatura);
    const plansa::Legatura leg = *p->_prins->legatura;
    // A circle from an unlinked centre to the snapped corner: the radius formula.
    deseneaza("cerc", {100, 20}, {40, 20}, Qt::ShiftModifier);
    EXPECT_EQ(primele(*noua(), 3), (Campuri{{"cx", "100"},
                                            {"cy", "20"},
                                            {"r", "sqrt((" + leg.first + " - (100))**2 + (" +
                                                      leg.second + " - (20))**2)"}}));
    EXPECT_NEAR(ed.calc->val.value(noua()->nume)->value("r"), 60, 1e-9);
    // A line between two snapped corners takes both links.
    p->prinde(la(0, 0));
    const plansa::Legatura leg0 = *p->_prins->legatura;
    deseneaza("linie", {0, 0}, {40, 20});
    EXPECT_EQ(
        primele(*noua(), 4),
        (Campuri{{"x1", leg0.first}, {"y1", leg0.second}, {"x2", leg.first}, {"y2", leg.second}}));
    // An arc uses only the press link; a release-only snap links nothing and
    // sends no message, but the automatic locking is still skipped.
    mesaje.clear();
    deseneaza("arc", {100, 50}, {40, 20});
    EXPECT_EQ(noua()->campuri.valoare("cx"), "100");
    EXPECT_TRUE(mesaje.filter("linked").isEmpty());
    // A box circle with both ends snapped stays numbers, with no message.
    deseneaza("cerc", {0, 0}, {40, 20});
    EXPECT_EQ(primele(*noua(), 2), (Campuri{{"cx", "20"}, {"cy", "10"}}));
    EXPECT_TRUE(mesaje.filter("linked").isEmpty());
}

TEST_F(Desen, PolylineClickedAndEndedEveryWay) {
    const auto puncte = [](const model::Forma& f) {
        std::vector<QStringList> r;
        for (const PunctText& q : f.puncte)
            r.push_back(q.mid(0, 3));
        return r;
    };
    p->seteaza_unealta("polilinie");
    // Enter; a repeated point is dropped.
    for (Punct2 q : {Punct2{0, 0}, {10, 0}, {10, 0}, {10, 5}})
        clic(p.get(), la(q.x, q.y));
    EXPECT_EQ(p->_poli.size(), 4u);
    QTest::keyClick(p.get(), Qt::Key_Return);
    ASSERT_EQ(ed.doc->forme.size(), 1);
    const model::Forma* f = noua();
    EXPECT_EQ(f->campuri.valoare("x"), "0");
    EXPECT_EQ(f->campuri.valoare("y"), "0");
    EXPECT_EQ(puncte(*f),
              (std::vector<QStringList>{{"0", "0", "0"}, {"10", "0", "0"}, {"10", "5", "0"}}));
    EXPECT_FALSE(f->inchisa);
    EXPECT_TRUE(p->_poli.empty());

    // A double click on the last point.
    clic(p.get(), la(5, 7));
    dublu_clic(p.get(), la(15, 2));
    f = noua();
    EXPECT_EQ(ed.doc->forme.size(), 2);
    EXPECT_EQ(f->campuri.valoare("x"), "5");
    EXPECT_EQ(f->campuri.valoare("y"), "2");
    EXPECT_EQ(puncte(*f), (std::vector<QStringList>{{"0", "5", "0"}, {"10", "0", "0"}}));

    // A click within 10 px of the first of three points closes it, adding no point.
    for (Punct2 q : {Punct2{0, 50}, {40, 50}, {40, 80}})
        clic(p.get(), la(q.x, q.y));
    clic(p.get(), la(0, 50) + QPointF(4, 4));
    f = noua();
    EXPECT_EQ(ed.doc->forme.size(), 3);
    EXPECT_TRUE(f->inchisa);
    EXPECT_EQ(f->puncte.size(), 3);

    // A right press ends it open; Backspace drops the last point first.
    for (Punct2 q : {Punct2{0, 100}, {20, 100}, {20, 120}})
        clic(p.get(), la(q.x, q.y));
    QTest::keyClick(p.get(), Qt::Key_Backspace);
    apasa(p.get(), la(60, 60), Qt::RightButton);
    elibereaza(p.get(), la(60, 60), Qt::RightButton);
    EXPECT_EQ(ed.doc->forme.size(), 4);
    EXPECT_EQ(noua()->puncte.size(), 2);

    // A tool switch keeps what was clicked; a single point, or Escape, makes nothing.
    for (Punct2 q : {Punct2{0, 150}, {20, 150}, {20, 170}})
        clic(p.get(), la(q.x, q.y));
    p->seteaza_unealta("polilinie");
    EXPECT_EQ(ed.doc->forme.size(), 5);
    EXPECT_EQ(noua()->puncte.size(), 3);
    const qsizetype pasi = ed._undo.size();
    clic(p.get(), la(0, 200));
    QTest::keyClick(p.get(), Qt::Key_Return);
    clic(p.get(), la(0, 200));
    clic(p.get(), la(30, 200));
    QTest::keyClick(p.get(), Qt::Key_Escape);
    EXPECT_TRUE(p->_poli.empty());
    p->seteaza_unealta("selectie");
    EXPECT_EQ(ed.doc->forme.size(), 5);
    EXPECT_EQ(ed._undo.size(), pasi);
}

TEST_F(Desen, PolylineShiftStepsAndCurrentLayer) {
    ed.layer_curent = "GRAVURA";
    p->seteaza_unealta("polilinie");
    clic(p.get(), la(0, 0));
    clic(p.get(), la(10, 9), Qt::ShiftModifier);
    muta(p.get(), la(20, 10), Qt::NoButton, Qt::ShiftModifier);
    ASSERT_TRUE(p->_curent);
    EXPECT_NEAR(p->_curent->y, 9.5, 1e-9); // the rubber band steps from the last point
    QTest::keyClick(p.get(), Qt::Key_Return);
    const model::Forma* f = noua();
    ASSERT_TRUE(f);
    EXPECT_EQ(f->layer, "GRAVURA");
    EXPECT_EQ(f->puncte.value(1).mid(0, 2), (QStringList{"9.5", "9.5"}));
}

TEST_F(Desen, PressToolsFillContourAndDeleteSegment) {
    pune({dreptunghi("A", 0, 0, 40, 20), dreptunghi("B", 100, 0, 20, 20),
          linie("L", -10, 10, 50, 10)});
    // Smart fill inside A, above the line: one new shape, one step.
    p->seteaza_unealta("umplere");
    clic(p.get(), la(20, 15));
    ASSERT_EQ(ed.doc->forme.size(), 4);
    EXPECT_EQ(ed._undo.size(), 4);
    EXPECT_EQ(sel(), QStringList{ed.doc->forme.last()->nume});
    EXPECT_EQ(cutie(sel().first()), (calcul::Cutie{0, 10, 40, 20}));
    // Outside any closed area: refused with the reason, nothing changes.
    clic(p.get(), la(300, 300));
    EXPECT_EQ(ed.doc->forme.size(), 4);
    EXPECT_EQ(mesaje.last(), "This is not a closed area.");
    ed.anuleaza();

    // Contour: the clicked shape alone becomes the selection first.
    ed.selecteaza({"A", "B"});
    p->seteaza_unealta("contur");
    p->contur_distanta = 2;
    clic(p.get(), la(120, 10));
    ASSERT_EQ(ed.doc->forme.size(), 4);
    ASSERT_EQ(sel().size(), 1);
    const model::Forma* contur = ed.doc->forma(sel().first());
    ASSERT_TRUE(contur);
    EXPECT_EQ(contur->layer, "CONTUR"); // no layer chosen: the current one
    const calcul::Cutie c = cutie(contur->nume);
    EXPECT_NEAR(c[0], 98, 1e-6);
    EXPECT_NEAR(c[2], 122, 1e-6);
    // On empty canvas: nothing, and the selection stays.
    ed.selecteaza({"A"});
    clic(p.get(), la(300, 300));
    EXPECT_EQ(sel(), QStringList{"A"});
    EXPECT_EQ(ed.doc->forme.size(), 4);
    ed.anuleaza();

    // Segment delete: hovering shows the piece, the click removes it.
    p->seteaza_unealta("sterge_segment");
    muta(p.get(), la(-5, 10), Qt::NoButton);
    ASSERT_TRUE(p->_de_sters);
    clic(p.get(), la(-5, 10));
    EXPECT_FALSE(p->_de_sters);
    EXPECT_FALSE(ed.doc->forma("L"));
    EXPECT_GT(ed.doc->forme.size(), 2);
    muta(p.get(), la(300, 300), Qt::NoButton);
    EXPECT_FALSE(p->_de_sters);
}
