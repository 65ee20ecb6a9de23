// The press dispatch, row by row through real events, and the selection
// clicks with groups, Shift and Ctrl.

#include "evenimente.h"

#include <QMenu>

using namespace ajutor;
using namespace evenimente;

namespace {

class Apasare : public Gest {
public:
    int meniuri = 0;
    Apasare() {
        p->arata_meniu = [this](QMenu&, const QPoint&) { ++meniuri; };
    }
};

} // namespace

TEST_F(Apasare, ButoaneleFaraGest) {
    pune({dreptunghi("A", 0, 0, 100, 50)});
    // Middle: the pan anchor, and a left drag under way goes on.
    apasa(p.get(), la(50, 25));
    apasa(p.get(), la(200, 200), Qt::MiddleButton);
    EXPECT_EQ(p->_pan, la(200, 200));
    EXPECT_EQ(p->_trage, "muta");
    elibereaza(p.get(), la(200, 200), Qt::MiddleButton);
    EXPECT_EQ(p->_pan, std::nullopt);
    EXPECT_EQ(p->_trage, "muta");
    elibereaza(p.get(), la(50, 25));

    // Any other button does nothing at all.
    ed.selecteaza({});
    apasa(p.get(), la(50, 25), Qt::BackButton);
    EXPECT_EQ(p->_trage, std::nullopt);
    EXPECT_TRUE(sel().isEmpty());
    EXPECT_EQ(meniuri, 0);
}

TEST_F(Apasare, ButonulDreptAlegeMeniulSauCapatul) {
    pune({dreptunghi("A", 0, 0, 100, 50)});
    // The shape menu with every tool but these below.
    for (const QString u : {"selectie", "dreptunghi", "polilinie", "cota"}) {
        p->seteaza_unealta(u);
        apasa(p.get(), la(300, 300), Qt::RightButton);
    }
    EXPECT_EQ(meniuri, 4);
    // Node mode has its own menu, which off a selected polyline gives way to
    // the shape menu; a distance label has its own.
    p->seteaza_unealta("noduri");
    apasa(p.get(), la(300, 300), Qt::RightButton);
    EXPECT_EQ(meniuri, 5);
    p->seteaza_unealta("selectie");
    p->_zone_cote = {
        {QRectF(la(300, 300) - QPointF(10, 10), QSizeF(20, 20)), "st", false, "A", "dr"}};
    apasa(p.get(), la(300, 300), Qt::RightButton);
    EXPECT_EQ(meniuri, 5);
    // A left press on the label is the label's own: no box, no gesture.
    ed.selecteaza({"A"});
    clic(p.get(), la(300, 300));
    EXPECT_EQ(sel(), QStringList{"A"});
    EXPECT_EQ(p->_trage, std::nullopt);
    p->_zone_cote.clear();

    // A polyline being clicked is finished open; no menu.
    p->seteaza_unealta("polilinie");
    clic(p.get(), la(0, 100));
    clic(p.get(), la(40, 100));
    apasa(p.get(), la(40, 100), Qt::RightButton);
    EXPECT_EQ(meniuri, 5);
    EXPECT_TRUE(p->_poli.empty());
    ASSERT_EQ(ed.doc->forme.size(), 2);
    const model::Forma& f = *ed.doc->forme.last();
    EXPECT_EQ(f.tip, "polilinie");
    EXPECT_FALSE(f.inchisa);
    EXPECT_EQ(f.campuri.valoare("y"), "100");
    EXPECT_EQ(f.puncte, (PuncteText{{"0", "0", "0"}, {"40", "0", "0"}}));
}

TEST_F(Apasare, ControaleleSelectieiInOrdine) {
    pune({dreptunghi("A", 0, 0, 100, 50), dreptunghi("B", 200, 0, 100, 50)});
    ed.selecteaza({"A"});
    // Handle 0 lies 9 px outside the bottom-left corner.
    const QPointF h0 = la(0, 0) + QPointF(-9, 9);
    apasa(p.get(), h0);
    EXPECT_EQ(p->_trage, "maner");
    ASSERT_TRUE(p->_maner);
    EXPECT_EQ(p->_maner->nume, "A");
    EXPECT_EQ(p->_maner->colt, 0);
    EXPECT_FALSE(p->_mutat);
    EXPECT_TRUE(p->_stare);
    elibereaza(p.get(), h0);
    EXPECT_EQ(p->_maner, std::nullopt);

    // Rotation mode: the centre before the arrows; the handles give way.
    p->mod_rotire = true;
    apasa(p.get(), la(50, 25));
    EXPECT_EQ(p->_trage, "centru_rot");
    elibereaza(p.get(), la(50, 25));
    apasa(p.get(), la(0, 0) + QPointF(-12, 12));
    EXPECT_EQ(p->_trage, "roteste");
    EXPECT_TRUE(p->_rot);
    elibereaza(p.get(), la(0, 0) + QPointF(-12, 12));
    p->mod_rotire = false;

    // With Shift the handle is ignored: a Shift-click on empty canvas keeps
    // the selection and starts a box that can add to it.
    apasa(p.get(), h0, Qt::LeftButton, Qt::ShiftModifier);
    EXPECT_EQ(p->_trage, "chenar");
    EXPECT_EQ(sel(), QStringList{"A"});
    elibereaza(p.get(), h0, Qt::LeftButton, Qt::ShiftModifier);
}

TEST_F(Apasare, UneltelePrimescApasareaSauDeseneaza) {
    pune({dreptunghi("A", 0, 0, 100, 50)});
    ed.selecteaza({"A"});
    // Away from A: the tools find nothing to cut, fill or contour there.
    for (const QString u : {"noduri", "sterge_segment", "umplere", "contur", "cota", "unghi"}) {
        p->seteaza_unealta(u);
        // Node mode settles a press on a selected shape's body at the release.
        const bool noduri = u == "noduri";
        const QPointF q = noduri ? la(50, 25) : la(300, 300);
        apasa(p.get(), q);
        EXPECT_EQ(p->_trage, noduri ? std::optional<QString>("chenar_noduri") : std::nullopt)
            << u.toStdString();
        elibereaza(p.get(), q);
    }
    EXPECT_EQ(sel(), QStringList{"A"});

    // A drawing press snaps (here to A's corner) and starts the drag.
    p->seteaza_unealta("dreptunghi");
    apasa(p.get(), la(100.5, 50.5));
    EXPECT_EQ(p->_trage, "desen");
    ASSERT_TRUE(p->_apasat);
    EXPECT_EQ(p->_apasat->first, (Punct2{100, 50}));
    EXPECT_EQ(p->_apasat->second, la(100.5, 50.5));
    EXPECT_EQ(p->_curent, (Punct2{100, 50}));
    EXPECT_EQ(p->_leg_start, std::nullopt);
    elibereaza(p.get(), la(100.5, 50.5));
    EXPECT_EQ(p->_trage, std::nullopt);
    EXPECT_EQ(p->_curent, std::nullopt);
}

TEST_F(Apasare, PoliliniaSeInchideLangaPrimulPunct) {
    p->prindere = false;
    p->seteaza_unealta("polilinie");
    // Two points: a click near the first adds a third there.
    clic(p.get(), la(0, 0));
    clic(p.get(), la(50, 0));
    clic(p.get(), la(2, 2));
    EXPECT_EQ(p->_poli.size(), 3u);
    // Three: a click under 10 px from the first closes it.
    clic(p.get(), la(3, 3));
    EXPECT_TRUE(p->_poli.empty());
    ASSERT_EQ(ed.doc->forme.size(), 1);
    const model::Forma& f = *ed.doc->forme.first();
    EXPECT_TRUE(f.inchisa);
    EXPECT_EQ(f.puncte, (PuncteText{{"0", "0", "0"}, {"50", "0", "0"}, {"2", "2", "0"}}));

    // Shift holds a new point to 45-degree steps around the last one.
    clic(p.get(), la(0, 0));
    clic(p.get(), la(10, 9), Qt::ShiftModifier);
    ASSERT_EQ(p->_poli.size(), 2u);
    EXPECT_NEAR(p->_poli[1].x, 9.5, 1e-12);
    EXPECT_NEAR(p->_poli[1].y, 9.5, 1e-12);
}

TEST_F(Apasare, ClicurileDeSelectie) {
    pune({dreptunghi("g1", 0, 0, 20, 20), dreptunghi("g2", 30, 0, 20, 20),
          dreptunghi("g3", 60, 0, 20, 20), dreptunghi("a", 0, 100, 20, 20),
          dreptunghi("b", 30, 100, 20, 20)});
    ed.selecteaza({"g1", "g2", "g3"});
    ed.grupeaza();
    const auto N = Qt::NoModifier;
    const auto S = Qt::ShiftModifier;
    const auto C = Qt::ControlModifier;
    const struct {
        QStringList inainte;
        Punct2 unde;
        Qt::KeyboardModifiers mod;
        QStringList dupa;
        std::optional<QString> trage;
        const char* de_ce;
    } cazuri[] = {
        {{}, {10, 110}, N, {"a"}, "muta", "a plain click selects"},
        {{}, {40, 10}, N, {"g1", "g2", "g3"}, "muta", "a grouped shape brings its group"},
        {{"g1", "g2", "g3"}, {40, 10}, C, {"g2"}, "muta", "Ctrl in a whole group: the member"},
        {{}, {40, 10}, C, {"g2"}, "muta", "Ctrl with nothing selected: the shape alone"},
        {{"a"}, {40, 10}, C, {"a", "g2"}, std::nullopt, "Ctrl beside another selection toggles"},
        {{"a", "g2"}, {40, 10}, C, {"a"}, std::nullopt, "...both ways"},
        {{"a", "b"}, {10, 110}, N, {"a", "b"}, "muta", "a selected shape keeps the selection"},
        {{"a", "b"}, {10, 110}, S, {"b"}, std::nullopt, "Shift takes a selected shape out"},
        {{"g1", "g2", "g3", "a"}, {40, 10}, S, {"a"}, std::nullopt, "...with its group"},
        {{"g1", "g2", "g3", "a"},
         {40, 10},
         S | C,
         {"g1", "g3", "a"},
         std::nullopt,
         "Shift+Ctrl takes the member alone"},
        {{"a"}, {40, 110}, S, {"a", "b"}, std::nullopt, "Shift adds"},
        {{"a"}, {500, 500}, N, {}, "chenar", "empty canvas empties the selection"},
        {{"a"}, {500, 500}, S, {"a"}, "chenar", "...unless Shift is held"},
    };
    for (const auto& c : cazuri) {
        ed.selecteaza(c.inainte);
        apasa(p.get(), la(c.unde.x, c.unde.y), Qt::LeftButton, c.mod);
        EXPECT_EQ(sel(), c.dupa) << c.de_ce;
        EXPECT_EQ(p->_trage, c.trage) << c.de_ce;
        p->_trage.reset(); // no release: a still release would change rotation mode
    }

    // A move press remembers whether the shape was selected before.
    ed.selecteaza({});
    apasa(p.get(), la(10, 110));
    EXPECT_FALSE(p->_era_ales);
    EXPECT_EQ(p->_apasat->first, (Punct2{10, 110}));
    EXPECT_TRUE(p->_originale && p->_originale->contine("a"));
    elibereaza(p.get(), la(10, 110));
    apasa(p.get(), la(10, 110));
    EXPECT_TRUE(p->_era_ales);
    elibereaza(p.get(), la(10, 110));
}

TEST_F(Apasare, PesteLimitaFeteiMutareaIncepeAmanata) {
    QList<model::FormaPtr> forme;
    for (int i = 0; i < 301; ++i)
        ed.doc->forme.append(dreptunghi(QStringLiteral("R%1").arg(i), i * 3, 0, 2, 2));
    ed.recalculeaza();
    QStringList toate;
    for (int i = 0; i < 301; ++i)
        toate << QStringLiteral("R%1").arg(i);
    ed.selecteaza(toate.mid(0, 300));
    apasa(p.get(), la(1, 1));
    EXPECT_EQ(p->_amanat, std::nullopt);
    elibereaza(p.get(), la(1, 1));
    ed.selecteaza(toate);
    apasa(p.get(), la(1, 1));
    EXPECT_EQ(p->_amanat, (std::pair{0.0, 0.0}));
    elibereaza(p.get(), la(1, 1));
}

// A shape 5 mm under the top of the shape around it: the free distance's
// label, painted over the top-middle handle, leaves the press to the handle,
// which drags the side instead of locking the distance.
TEST_F(Apasare, AHandleUnderADistanceLabelTakesThePress) {
    pune({dreptunghi("R", 0, 0, 400, 300), dreptunghi("A", 100, 100, 100, 195)});
    ed.selecteaza({"A"});
    p->repaint();
    const QPointF h6 = la(150, 295) + QPointF(0, -9);
    ASSERT_TRUE(p->_zona_cota(h6)) << "the label does not cover the handle";
    ASSERT_EQ(p->_maner_la(h6), 6);
    apasa(p.get(), h6);
    EXPECT_EQ(p->_trage, "maner");
    muta(p.get(), h6 + QPointF(0, -10), Qt::LeftButton);
    muta(p.get(), h6 + QPointF(0, -60), Qt::LeftButton);
    elibereaza(p.get(), h6 + QPointF(0, -60));
    EXPECT_TRUE(ed.doc->forma("A")->cote.empty());
    EXPECT_GT(cutie("A")[3], 310);
    EXPECT_NEAR(cutie("A")[1], 100, 1e-6);
    // Off the handle the label is still the label's: a click locks the distance.
    ed.anuleaza();
    ed.selecteaza({"A"});
    p->repaint();
    const auto zona = p->_zona_cota(h6);
    ASSERT_TRUE(zona);
    const QPointF pe_eticheta(zona->zona.left() + 2, zona->zona.center().y());
    ASSERT_FALSE(p->_maner_la(pe_eticheta));
    clic(p.get(), pe_eticheta);
    EXPECT_TRUE(ed.doc->forma("A")->cote.gaseste(zona->latura));
}
