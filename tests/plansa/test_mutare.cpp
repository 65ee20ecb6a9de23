// Pointer moves: panning, the live and deferred move of the selection and
// its copy, parametric handle drags, the tools' current points, and the
// position reported to the status bar.

#include "evenimente.h"

using namespace ajutor;
using namespace evenimente;

namespace {

class MutarePlansa : public Gest {
public:
    MutarePlansa() {
        p->prindere = false;
        pune({dreptunghi("A", 0, 0, 100, 50), dreptunghi("B", 200, 0, 20, 20)});
    }
    // Presses A at its middle.
    void apasa_a(Qt::KeyboardModifiers m = {}) { apasa(p.get(), la(50, 25), Qt::LeftButton, m); }
};

} // namespace

TEST_F(MutarePlansa, ZonaMoartaApoiTotalulDeLaApasare) {
    ed.selecteaza({"A"});
    const qsizetype pasi = ed._undo.size();
    apasa_a();
    muta(p.get(), la(50, 25) + QPointF(1, 1));
    EXPECT_FALSE(p->_mutat);
    EXPECT_EQ(camp("A", "x"), "0");
    muta(p.get(), la(50, 25) + QPointF(3, 0));
    EXPECT_TRUE(p->_mutat);
    EXPECT_EQ(camp("A", "x"), "1.5");
    // Back within the dead zone: the move follows, from the press state.
    muta(p.get(), la(50, 25) + QPointF(1, 0));
    EXPECT_EQ(camp("A", "x"), "0.5");
    muta(p.get(), la(60, 5));
    EXPECT_EQ(camp("A", "x"), "10");
    EXPECT_EQ(camp("A", "y"), "-20");
    EXPECT_EQ(ed._undo.size(), pasi);
    elibereaza(p.get(), la(60, 5));
    EXPECT_EQ(ed._undo.size(), pasi + 1);
    ed.anuleaza();
    EXPECT_EQ(camp("A", "x"), "0");
    EXPECT_EQ(camp("A", "y"), "0");
}

TEST_F(MutarePlansa, ShiftTineDeplasareaPeUnghiuri) {
    // Shift at the press would take A out of the selection; it counts per move.
    ed.selecteaza({"A"});
    apasa_a();
    muta(p.get(), la(60, 28), Qt::LeftButton, Qt::ShiftModifier);
    EXPECT_EQ(p->_deplasare, (std::pair{10.0, 0.0}));
    muta(p.get(), la(60, 34), Qt::LeftButton, Qt::ShiftModifier);
    EXPECT_NEAR(p->_deplasare.first, 9.5, 1e-12);
    EXPECT_NEAR(p->_deplasare.second, 9.5, 1e-12);
    elibereaza(p.get(), la(60, 34), Qt::LeftButton, Qt::ShiftModifier);
}

TEST_F(MutarePlansa, UnPasLentAmanaRestulPanaLaEliberare) {
    ed.selecteaza({"A"});
    // Every reading of the clock is 0.06 s after the one before.
    p->timp_monoton = [this] { return timp += 0.06; };
    apasa_a();
    muta(p.get(), la(60, 25));
    EXPECT_EQ(p->_amanat, (std::pair{10.0, 0.0}));
    EXPECT_EQ(camp("A", "x"), "10");
    muta(p.get(), la(80, 25));
    EXPECT_EQ(camp("A", "x"), "10");
    EXPECT_EQ(p->_deplasare, (std::pair{30.0, 0.0}));
    const qsizetype pasi = ed._undo.size();
    elibereaza(p.get(), la(80, 25));
    EXPECT_EQ(camp("A", "x"), "30");
    EXPECT_EQ(p->_amanat, std::nullopt);
    EXPECT_EQ(ed._undo.size(), pasi + 1);

    // A step within the limit stays live.
    p->timp_monoton = [this] { return timp += 0.05; };
    apasa(p.get(), la(80, 25));
    muta(p.get(), la(90, 25));
    EXPECT_EQ(p->_amanat, std::nullopt);
    elibereaza(p.get(), la(90, 25));
    EXPECT_EQ(camp("A", "x"), "40");
}

TEST_F(MutarePlansa, CopiaInTimpulMutariiVii) {
    ed.selecteaza({"A"});
    p->mod_rotire = true;
    p->_centru_rot = Punct2{0, 0};
    apasa_a();
    muta(p.get(), la(60, 25));
    apasa(p.get(), la(60, 25), Qt::RightButton);
    apasa(p.get(), la(60, 25), Qt::RightButton);
    EXPECT_EQ(mesaje.count("Copy: the original stays in place."), 1);
    EXPECT_FALSE(p->mod_rotire);
    EXPECT_EQ(p->_centru_rot, std::nullopt);
    ASSERT_EQ(ed.doc->forme.size(), 3);
    const QString copie = ed.doc->forme.last()->nume;
    EXPECT_EQ(sel(), QStringList{copie});
    EXPECT_EQ(camp("A", "x"), "0");
    EXPECT_EQ(camp(copie, "x"), "10");
    muta(p.get(), la(70, 25));
    elibereaza(p.get(), la(70, 25));
    EXPECT_EQ(camp("A", "x"), "0");
    EXPECT_EQ(camp(copie, "x"), "20");
    EXPECT_EQ(p->_centru_rot, std::nullopt);
    // Duplicate repeats the step on the next copy.
    ed.duplica();
    EXPECT_EQ(camp(ed.doc->forme.last()->nume, "x"), "40");
    ed.anuleaza();
    ed.anuleaza();
    EXPECT_EQ(ed.doc->forme.size(), 2);
    EXPECT_EQ(camp("A", "x"), "0");
}

TEST_F(MutarePlansa, CopiaInTimpulMutariiAmanate) {
    QStringList multe;
    for (int i = 0; i < 301; ++i) {
        ed.doc->forme.append(dreptunghi(QStringLiteral("R%1").arg(i), 300 + i * 3, 0, 2, 2));
        multe << QStringLiteral("R%1").arg(i);
    }
    ed.recalculeaza();
    ed.selecteaza(multe);
    apasa(p.get(), la(301, 1));
    muta(p.get(), la(311, 1));
    // Deferred from the press: the sources never moved.
    EXPECT_EQ(camp("R0", "x"), "300");
    apasa(p.get(), la(311, 1), Qt::RightButton);
    EXPECT_EQ(ed.doc->forme.size(), 2 + 2 * 301);
    EXPECT_EQ(p->_amanat, (std::pair{0.0, 0.0}));
    const QString copie = sel().first();
    EXPECT_EQ(camp(copie, "x"), "300");
    elibereaza(p.get(), la(311, 1));
    EXPECT_EQ(camp("R0", "x"), "300");
    EXPECT_EQ(camp(copie, "x"), "310");
    ed.anuleaza();
    EXPECT_EQ(ed.doc->forme.size(), 2 + 301);
}

TEST_F(MutarePlansa, ManereleUneiSingureForme) {
    ed.selecteaza({"A"});
    // The right side's handle, 9 px right of the side's middle, to x = -30.
    const QPointF h5 = la(100, 25) + QPointF(9, 0);
    trage(p.get(), h5, la(-30, 25) + QPointF(9, 0));
    EXPECT_EQ(cutie("A"), (calcul::Cutie{-30, 0, 0, 50}));
    ed.anuleaza();
    EXPECT_EQ(cutie("A"), (calcul::Cutie{0, 0, 100, 50}));

    // A corner exactly onto the opposite one: a box of no size.
    const QPointF h2 = la(100, 50) + QPointF(9, -9);
    trage(p.get(), h2, la(0, 0) + QPointF(9, -9));
    EXPECT_EQ(camp("A", "w"), "0");
    EXPECT_EQ(camp("A", "h"), "0");
    ed.anuleaza();

    // A still press on a handle records nothing.
    const qsizetype pasi = ed._undo.size();
    clic(p.get(), h2);
    EXPECT_EQ(ed._undo.size(), pasi);
}

TEST_F(MutarePlansa, LaturaSeAliniazaCuAlteForme) {
    p->prindere = true;
    p->prinderi.remove("grila");
    ed.selecteaza({"A"});
    const QPointF h5 = la(100, 25) + QPointF(9, 0);
    // Near x = 200 (B's left side) but far from B's points on y.
    apasa(p.get(), h5);
    muta(p.get(), la(197, 25) + QPointF(9, 0));
    ASSERT_TRUE(p->_lipit_axa);
    EXPECT_EQ(p->_lipit_axa->axa, "x");
    EXPECT_EQ(p->_lipit_axa->v, 200);
    EXPECT_EQ(p->_lipit_axa->punct.x, 200);
    EXPECT_EQ(cutie("A")[2], 200);
    // A's own left side at x = 0 never attracts it.
    muta(p.get(), la(2, 25) + QPointF(9, 0));
    EXPECT_EQ(p->_lipit_axa, std::nullopt);
    EXPECT_EQ(cutie("A")[2], 2);
    elibereaza(p.get(), la(2, 25) + QPointF(9, 0));
    EXPECT_EQ(p->_lipit_axa, std::nullopt);
}

TEST_F(MutarePlansa, PanoramareaSiPuncteleCurente) {
    apasa(p.get(), QPointF(500, 400), Qt::MiddleButton);
    muta(p.get(), QPointF(530, 380), Qt::MiddleButton);
    EXPECT_EQ(p->tx, 130);
    EXPECT_EQ(p->ty, 680);
    elibereaza(p.get(), QPointF(530, 380), Qt::MiddleButton);
    p->tx = 100;
    p->ty = 700;

    QSignalSpy cursor(p.get(), &plansa::Plansa::cursor_mutat);
    p->seteaza_unealta("polilinie");
    muta(p.get(), la(7, 8), Qt::NoButton);
    EXPECT_EQ(p->_curent, (Punct2{7, 8}));
    ASSERT_EQ(cursor.count(), 1);
    EXPECT_EQ(cursor.last(), (QList<QVariant>{7.0, 8.0}));

    // One dimension point placed: Shift constrains nothing.
    p->seteaza_unealta("cota");
    p->_cota_puncte = {{0, 0}};
    muta(p.get(), la(10, 3), Qt::NoButton, Qt::ShiftModifier);
    EXPECT_EQ(p->_curent, (Punct2{10, 3}));

    // A rectangle with Ctrl or Shift is drawn square.
    p->seteaza_unealta("dreptunghi");
    const struct {
        Punct2 la;
        Punct2 colt;
    } patrate[] = {{{10, -4}, {10, -10}}, {{0, 5}, {5, 5}}, {{-3, 2}, {-3, 3}}};
    for (const auto& c : patrate) {
        apasa(p.get(), la(0, 0));
        muta(p.get(), la(c.la.x, c.la.y), Qt::LeftButton, Qt::ControlModifier);
        EXPECT_EQ(p->_curent, c.colt);
        elibereaza(p.get(), la(c.la.x, c.la.y));
    }

    p->seteaza_unealta("sterge_segment");
    // Over an edge of A: the piece the tool would remove, on A's outline.
    muta(p.get(), la(50, 0), Qt::NoButton);
    ASSERT_TRUE(p->_de_sters);
    ASSERT_FALSE(p->_de_sters->empty());
    for (const Punct2& q : *p->_de_sters)
        EXPECT_TRUE(q.x == 0 || q.x == 100 || q.y == 0 || q.y == 50) << q.x << "," << q.y;
    p->_de_sters = std::vector<Punct2>{{0, 0}, {1, 1}};
    muta(p.get(), la(800, 800), Qt::NoButton);
    EXPECT_EQ(p->_de_sters, std::nullopt);
}

namespace {

// The names near a point on two canvases, and the snap each finds there.
void la_fel_ca_o_plansa_noua(Gest& t, const std::vector<Punct2>& puncte) {
    auto q = t.proaspata();
    q->prindere = t.p->prindere;
    q->prinderi = t.p->prinderi;
    for (const Punct2& u : puncte) {
        SCOPED_TRACE(QString("%1 %2").arg(u.x).arg(u.y).toStdString());
        QStringList a, b;
        for (const auto& [k, d] : t.p->_forme_langa(u.x, u.y, 3))
            a << k;
        for (const auto& [k, d] : q->_forme_langa(u.x, u.y, 3))
            b << k;
        EXPECT_EQ(a, b);
        const Punct2 pa = t.p->prinde(t.la(u.x, u.y), {}), pb = q->prinde(t.la(u.x, u.y), {});
        EXPECT_EQ(pa.x, pb.x);
        EXPECT_EQ(pa.y, pb.y);
        EXPECT_EQ(t.p->_prins, q->_prins);
    }
}

} // namespace

TEST_F(MutarePlansa, IndexulUrmeazaFormeleMutateSterseSauAnulate) {
    // The live steps move A's box in the index kept from the press; undo,
    // redo and delete refresh it as they must. After each, every query
    // answers as on a canvas that has seen only the present drawing.
    p->prindere = true;
    p->prinderi = {QStringLiteral("nod")};
    const std::vector<Punct2> puncte{{0, 0},     {100, 50}, {300, 130}, {400, 180},
                                     {350, 155}, {200, 0},  {220, 20}};
    ASSERT_TRUE(p->_forme_langa(0, 0, 1).size() == 1);
    apasa_a();
    for (double d : {20.0, 150.0, 300.0}) {
        muta(p.get(), la(50 + d, 25 + d / 2));
        EXPECT_EQ(cutie("A"), (calcul::Cutie{d, d / 2, 100 + d, 50 + d / 2}));
    }
    elibereaza(p.get(), la(350, 175));
    // Kept through the drag: A left its cells and is tested on every query.
    ASSERT_TRUE(p->_idx);
    ASSERT_EQ(p->_idx->idx.mari.size(), 1u);
    EXPECT_EQ(p->_idx->idx.chei.at(p->_idx->idx.mari[0]), "A");
    EXPECT_EQ(p->prinde(la(300.5, 150.5)).x, 300);
    EXPECT_EQ(p->_prins->fel, "nod");
    la_fel_ca_o_plansa_noua(*this, puncte);

    ed.anuleaza();
    EXPECT_EQ(p->prinde(la(0.5, 0.5)).x, 0);
    ASSERT_TRUE(p->_prins);
    p->prinde(la(300.5, 150.5));
    EXPECT_FALSE(p->_prins);
    la_fel_ca_o_plansa_noua(*this, puncte);

    ed.reface();
    la_fel_ca_o_plansa_noua(*this, puncte);
    ed.sterge({"A"});
    p->prinde(la(300.5, 150.5));
    EXPECT_FALSE(p->_prins);
    EXPECT_TRUE(p->_forme_langa(350, 175, 1).empty());
    la_fel_ca_o_plansa_noua(*this, puncte);
}

namespace {

// Grid snapping on, as the window starts: a 10 mm grid and every snap kind.
class MutareCuGrila : public Gest {
public:
    MutareCuGrila() {
        p->prindere = true;
        p->grila = 10;
        pune({dreptunghi("R", 200, 240, 100, 50), dreptunghi("S", 400, 100, 40, 40)});
    }
};

} // namespace

TEST_F(MutareCuGrila, UnDrumDreptMutaPeOAxaSiLasaFormaPeGrila) {
    // A drag along one axis, in steps as the hand makes it, from a press that
    // may lie near R's own edge (whose nearest point keeps the pointer's other
    // coordinate), near its corner or far from both. The other axis never
    // moves and R ends on the grid.
    const struct {
        const char* unde;
        Punct2 apasat; // world mm
        QPointF drum;  // pixels, the whole drag
        const char* x;
        const char* y;
    } cazuri[] = {
        {"inside, near the left edge, to the right", {203, 255.5}, {153, 0}, "280", "240"},
        {"inside, near the left edge, to the left", {203, 255.5}, {-61, 0}, "170", "240"},
        {"inside, near the bottom edge, up", {231.5, 242}, {0, -101}, "200", "290"},
        {"near the bottom-left corner, to the right", {202.5, 243.5}, {151, 0}, "280", "240"},
        {"in the middle, down", {251.5, 262}, {0, 57}, "200", "210"},
    };
    for (const auto& c : cazuri) {
        SCOPED_TRACE(c.unde);
        const QPointF de = la(c.apasat.x, c.apasat.y);
        apasa(p.get(), de);
        ASSERT_EQ(sel(), QStringList{"R"});
        for (int k = 1; k <= 10; ++k) {
            muta(p.get(), de + c.drum * (k / 10.0));
            if (c.drum.y() == 0) {
                EXPECT_EQ(camp("R", "y").toStdString(), "240") << k;
            } else {
                EXPECT_EQ(camp("R", "x").toStdString(), "200") << k;
            }
        }
        elibereaza(p.get(), de + c.drum);
        EXPECT_EQ(camp("R", "x").toStdString(), c.x);
        EXPECT_EQ(camp("R", "y").toStdString(), c.y);
        ed.anuleaza();
        ASSERT_EQ(camp("R", "x").toStdString(), "200");
        ASSERT_EQ(camp("R", "y").toStdString(), "240");
    }
}

TEST_F(MutareCuGrila, ColtulApucatAjungePeGrilaSauPeColtulAltei) {
    // Grabbed near its top-right corner (300, 290), R moves in whole grid
    // steps from where it was, whatever the pointer's own distance to the
    // grid, and that corner lands on S's corner when it comes near one.
    const QPointF de = la(297.5, 287.5);
    apasa(p.get(), de);
    muta(p.get(), de + QPointF(31, -7)); // the corner carried to (315.5, 293.5)
    EXPECT_EQ(camp("R", "x").toStdString(), "220");
    EXPECT_EQ(camp("R", "y").toStdString(), "240");
    // The corner carried to (401.5, 141.5), within reach of S's (400, 140).
    muta(p.get(), de + QPointF(203, 297));
    EXPECT_EQ(camp("R", "x").toStdString(), "300");
    EXPECT_EQ(camp("R", "y").toStdString(), "90");
    elibereaza(p.get(), de + QPointF(203, 297));
    EXPECT_EQ(ed.calc->cutii.value("R")[2], 400);
    EXPECT_EQ(ed.calc->cutii.value("R")[3], 140);
}
