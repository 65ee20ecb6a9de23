// Node mode through the user's hands: entering it, picking points by click,
// Shift and box, dragging them with what is glued to them, bending arcs,
// the point menu and the overlay as painted.

#include "desen.h"
#include "evenimente.h"

#include "geometrie/noduri.h"

#include <QAction>
#include <QMenu>
#include <cmath>

using namespace ajutor;
using namespace evenimente;

namespace {

const QString BEZ = QStringLiteral("1000000");

PunctText pt(double x, double y, const QString& bulge = "0", const QString& fel = {}) {
    PunctText r{QString::number(x), QString::number(y), bulge};
    if (!fel.isEmpty()) r << "0" << "" << fel;
    return r;
}

// A polyline whose points' lower-left lies at (x, y).
model::FormaPtr poli(const QString& nume, double x, double y, PuncteText puncte) {
    auto f = polilinie(nume, std::move(puncte), false);
    f->campuri.seteaza("x", QString::number(x));
    f->campuri.seteaza("y", QString::number(y));
    return f;
}

class NoduriPlansa : public Gest {
public:
    NoduriPlansa() { p->prindere = false; }

    // A closed 40 x 20 polyline P and a line L whose start lies on P's vertex 1.
    void patrat_si_linie() {
        pune({polilinie("P", {pt(0, 0), pt(40, 0), pt(40, 20), pt(0, 20)}, true),
              linie("L", 40, 0, 80, -10)});
    }
    void noduri_pe(const QStringList& sel) {
        ed.selecteaza(sel);
        p->seteaza_unealta("noduri");
    }
    QSet<int> ale(const QString& n) const { return p->_noduri_alese.value(n); }
    Punct2 punct(const QString& n, int i) const { return ed.noduri(n)[static_cast<size_t>(i)]; }
};

} // namespace

TEST_F(NoduriPlansa, DubluClicPeOPolilinieIntraInModulNodurilor) {
    patrat_si_linie();
    dublu_clic(p.get(), la(20, 20));
    EXPECT_EQ(sel(), QStringList{"P"});
    EXPECT_EQ(p->unealta, "noduri");
}

TEST_F(NoduriPlansa, ClicShiftClicSiClicInGol) {
    patrat_si_linie();
    noduri_pe({"P"});
    clic(p.get(), la(40, 0));
    EXPECT_EQ(p->noduri_alese(), (QSet<int>{1}));
    clic(p.get(), la(40, 20), Qt::ShiftModifier);
    EXPECT_EQ(p->noduri_alese(), (QSet<int>{1, 2}));
    // A press on a selected point keeps the whole selection.
    clic(p.get(), la(40, 20));
    EXPECT_EQ(p->noduri_alese(), (QSet<int>{1, 2}));
    clic(p.get(), la(40, 0), Qt::ShiftModifier);
    EXPECT_EQ(p->noduri_alese(), (QSet<int>{2}));

    // Empty space: with Shift nothing, then the points go, then the shapes.
    clic(p.get(), la(150, 150), Qt::ShiftModifier);
    EXPECT_EQ(p->noduri_alese(), (QSet<int>{2}));
    clic(p.get(), la(150, 150));
    EXPECT_TRUE(p->_noduri_alese.isEmpty());
    EXPECT_EQ(sel(), QStringList{"P"});
    clic(p.get(), la(150, 150));
    EXPECT_TRUE(sel().isEmpty());
}

TEST_F(NoduriPlansa, ZonaUnuiPunctSiPrioritati) {
    patrat_si_linie();
    struct Caz {
        QPointF abatere;
        bool lovit;
    };
    const Caz cazuri[] = {{{6, 6}, true}, {{-6, -6}, true}, {{7, 0}, false}, {{0, -7}, false}};
    for (const Caz& c : cazuri) {
        SCOPED_TRACE(c.abatere.x() * 100 + c.abatere.y());
        noduri_pe({"P"});
        p->seteaza_noduri_alese({});
        clic(p.get(), la(40, 20) + c.abatere);
        EXPECT_EQ(p->noduri_alese(), c.lovit ? QSet<int>{2} : QSet<int>{});
    }
    // P's vertex 1 and L's start coincide: the primary shape's point wins.
    noduri_pe({"L", "P"});
    clic(p.get(), la(40, 0));
    EXPECT_EQ(p->_noduri_alese, (QHash<QString, QSet<int>>{{"L", {0}}}));

    // A rectangle first: the first polyline is neither hit nor drawn, the second is.
    pune({dreptunghi("R", 100, 100, 10, 10),
          poli("Q", 0, 60, {pt(0, 0), pt(30, 0)})});
    noduri_pe({"R", "P", "Q"});
    clic(p.get(), la(0, 20));
    EXPECT_TRUE(p->_noduri_alese.isEmpty());
    clic(p.get(), la(30, 60));
    EXPECT_EQ(p->_noduri_alese, (QHash<QString, QSet<int>>{{"Q", {1}}}));
}

TEST_F(NoduriPlansa, ChenarulPrindeAncoreleSiFormele) {
    patrat_si_linie();
    noduri_pe({"P"});
    mesaje.clear();
    // Around P's bottom edge: its two vertices and L's start, L unselected.
    trage(p.get(), la(-5, -5), la(45, 5));
    EXPECT_EQ(sel(), (QStringList{"P", "L"}));
    EXPECT_EQ(p->_noduri_alese, (QHash<QString, QSet<int>>{{"P", {0, 1}}, {"L", {0}}}));
    ASSERT_FALSE(mesaje.isEmpty());
    EXPECT_TRUE(mesaje.last().startsWith("3 points selected on 2 shapes")) << mesaje.last().toStdString();

    // With Shift it only adds, and the shape selection stays.
    trage(p.get(), la(35, 15), la(45, 25), Qt::ShiftModifier);
    EXPECT_EQ(p->_noduri_alese, (QHash<QString, QSet<int>>{{"P", {0, 1, 2}}, {"L", {0}}}));
    EXPECT_TRUE(mesaje.last().startsWith("4 points selected")) << mesaje.last().toStdString();

    // Without Shift the box decides the shapes: only P keeps points.
    trage(p.get(), la(-5, 15), la(5, 25));
    EXPECT_EQ(sel(), QStringList{"P"});
    EXPECT_EQ(p->_noduri_alese, (QHash<QString, QSet<int>>{{"P", {3}}}));

    // A box that catches nothing clears the points and keeps the shapes, silently.
    mesaje.clear();
    trage(p.get(), la(150, 150), la(160, 160));
    EXPECT_TRUE(p->_noduri_alese.isEmpty());
    EXPECT_EQ(sel(), QStringList{"P"});
    EXPECT_TRUE(mesaje.isEmpty());
}

TEST_F(NoduriPlansa, TreiPixeliSuntUnClicPatruUnChenar) {
    patrat_si_linie();
    for (const auto& [dx, ramane] : {std::pair{3, false}, std::pair{4, true}}) {
        SCOPED_TRACE(dx);
        noduri_pe({"P"});
        p->seteaza_noduri_alese({});
        const QPointF a = la(150, 150);
        trage(p.get(), a, a + QPointF(dx - 1, 1));
        // A click with no points selected clears the shapes; a box keeps them.
        EXPECT_EQ(sel().isEmpty(), !ramane);
    }
}

TEST_F(NoduriPlansa, TragereaMutaSiPunctulLipitIntrUnPas) {
    patrat_si_linie();
    noduri_pe({"P"});
    const qsizetype pasi = ed._undo.size();
    const auto inainte = ed.stare();
    apasa(p.get(), la(40, 0));
    muta(p.get(), la(45, 2));
    muta(p.get(), la(50, 5));
    elibereaza(p.get(), la(50, 5));
    EXPECT_NEAR(punct("P", 1).x, 50, 1e-9);
    EXPECT_NEAR(punct("P", 1).y, 5, 1e-9);
    EXPECT_EQ(camp("L", "x1"), "50");
    EXPECT_EQ(camp("L", "y1"), "5");
    EXPECT_NEAR(punct("P", 2).x, 40, 1e-9) << "the other points stay";
    EXPECT_EQ(ed._undo.size(), pasi + 1);
    ed.anuleaza();
    EXPECT_EQ(camp("L", "x1"), "40");
    EXPECT_NEAR(punct("P", 1).x, 40, 1e-9);
    EXPECT_FALSE(ed.alt_desen(inainte));

    // A press without a move records nothing.
    clic(p.get(), la(40, 0));
    EXPECT_EQ(ed._undo.size(), pasi);

    // Shift on a selected point deselects it and drags it alone.
    clic(p.get(), la(40, 20), Qt::ShiftModifier);
    EXPECT_EQ(p->noduri_alese(), (QSet<int>{1, 2}));
    apasa(p.get(), la(40, 20), Qt::LeftButton, Qt::ShiftModifier);
    muta(p.get(), la(40, 30), Qt::LeftButton);
    elibereaza(p.get(), la(40, 30));
    EXPECT_EQ(p->noduri_alese(), (QSet<int>{1}));
    EXPECT_NEAR(punct("P", 2).y, 30, 1e-9);
    EXPECT_NEAR(punct("P", 1).y, 0, 1e-9);
}

TEST_F(NoduriPlansa, ManerulArculuiIlIndoaie) {
    pune({polilinie("Q", {pt(0, 0, "0.5"), pt(40, 0)}, false)});
    noduri_pe({"Q"});
    p->seteaza_noduri_alese({1});
    const std::vector<editor::ManerArc> arce = ed.arce_noduri("Q");
    ASSERT_EQ(arce.size(), 1u);
    const qsizetype pasi = ed._undo.size();
    const QPointF m = la(arce[0].mijloc.x, arce[0].mijloc.y);
    apasa(p.get(), m);
    EXPECT_EQ(p->_trage, "arc");
    muta(p.get(), la(20, -15));
    elibereaza(p.get(), la(20, -15));
    const std::vector<editor::ManerArc> dupa = ed.arce_noduri("Q");
    ASSERT_EQ(dupa.size(), 1u);
    EXPECT_NEAR(dupa[0].mijloc.x, 20, 1e-6);
    EXPECT_NEAR(dupa[0].mijloc.y, -15, 1e-6);
    EXPECT_EQ(ed._undo.size(), pasi + 1);
    EXPECT_EQ(p->noduri_alese(), (QSet<int>{1})) << "the point selection is left alone";
}

TEST_F(NoduriPlansa, ApasareaPeAlteForme) {
    patrat_si_linie();
    pune({dreptunghi("R", 100, 0, 20, 20)});
    noduri_pe({"P"});
    mesaje.clear();
    clic(p.get(), la(110, 0));
    EXPECT_EQ(sel(), QStringList{"R"});
    ASSERT_FALSE(mesaje.isEmpty());
    EXPECT_EQ(mesaje.last(), "R has no points to move. Ctrl+Q converts it to a polyline.");
    EXPECT_FALSE(p->_trage);
    // An unselected polyline is selected silently; with Shift it is added.
    mesaje.clear();
    clic(p.get(), la(20, 20), Qt::ShiftModifier);
    EXPECT_EQ(sel(), (QStringList{"R", "P"}));
    EXPECT_TRUE(mesaje.isEmpty());
}

TEST_F(NoduriPlansa, AlegeToateAncorele) {
    pune({polilinie("B", {pt(0, 0), pt(10, 10, BEZ), pt(20, 10, BEZ), pt(30, 0), pt(30, -20)}, false),
          linie("L", 0, 50, 10, 50), dreptunghi("R", 100, 0, 10, 10)});
    noduri_pe({"R", "B", "L"});
    p->alege_toate_nodurile();
    EXPECT_EQ(p->_noduri_alese, (QHash<QString, QSet<int>>{{"B", {0, 3, 4}}, {"L", {0, 1}}}));
}

namespace {

// The menu's entries as shown, and one chosen by its text.
class MeniuNoduri : public NoduriPlansa {
public:
    QStringList intrari;
    QString alege;
    MeniuNoduri() {
        p->arata_meniu = [this](QMenu& m, const QPoint&) {
            intrari.clear();
            for (QAction* a : m.actions())
                intrari << (a->isSeparator() ? QStringLiteral("|") : a->text());
            for (QAction* a : m.actions())
                if (!alege.isEmpty() && a->text() == alege) a->trigger();
        };
    }
    QStringList dreapta(QPointF pos, const QString& intrare = {}) {
        alege = intrare;
        intrari.clear();
        apasa(p.get(), pos, Qt::RightButton);
        return intrari;
    }
};

} // namespace

TEST_F(MeniuNoduri, PeUnPunctSiIntrePuncte) {
    patrat_si_linie();
    noduri_pe({"P"});
    p->seteaza_noduri_alese({0, 2});
    const QStringList pe_punct = {"Point: sharp",
                                  "Point: smooth",
                                  "Point: symmetric",
                                  "|",
                                  "Next segment: straight",
                                  "Next segment: arc",
                                  "Next segment: bezier curve",
                                  "|",
                                  "Delete point"};
    // An unselected point becomes the only one before the menu shows.
    EXPECT_EQ(dreapta(la(0, 20), "Point: smooth"), pe_punct);
    // The Bezier segments the smooth kind made renumber the points: the
    // selection follows the vertex.
    const std::vector<Punct2> dupa = ed.noduri("P");
    EXPECT_GT(dupa.size(), 4u);
    ASSERT_EQ(p->noduri_alese().size(), 1);
    const int i = *p->noduri_alese().begin();
    EXPECT_NEAR(dupa[static_cast<size_t>(i)].x, 0, 1e-3);
    EXPECT_NEAR(dupa[static_cast<size_t>(i)].y, 20, 1e-3);
    EXPECT_EQ(::noduri::fel_nod(ed.doc->forma("P")->puncte[i]), "neted");

    // Between the points: the three segment entries; adding a point on a
    // straight segment.
    const qsizetype n = ed.noduri("P").size();
    EXPECT_EQ(dreapta(la(20, 0), "Add point here"),
              (QStringList{"Convert to curve (Bezier)", "Convert to straight segment",
                           "Add point here"}));
    EXPECT_EQ(static_cast<qsizetype>(ed.noduri("P").size()), n + 1);
}

TEST_F(MeniuNoduri, StergeDoarPunctulDeSubCursor) {
    patrat_si_linie();
    noduri_pe({"P"});
    p->seteaza_noduri_alese({1, 2});
    dreapta(la(40, 20), "Delete point");
    EXPECT_EQ(ed.noduri("P").size(), 3u);
    EXPECT_NEAR(punct("P", 1).x, 40, 1e-9);
    EXPECT_NEAR(punct("P", 1).y, 0, 1e-9);
}

TEST_F(MeniuNoduri, AltfelMeniulFormei) {
    patrat_si_linie();
    pune({dreptunghi("R", 100, 0, 20, 20)});
    for (const QStringList& s : {QStringList{}, QStringList{"L"}, QStringList{"R"}, QStringList{"P"}}) {
        SCOPED_TRACE(s.join(",").toStdString());
        noduri_pe(s);
        // On the line, on the rectangle, on empty canvas: never the point menu.
        for (const QPointF q : {la(60, -5), la(110, 0), la(150, 150)}) {
            const QStringList m = dreapta(q);
            EXPECT_FALSE(m.contains("Delete point"));
            EXPECT_FALSE(m.contains("Add point here"));
        }
    }
}

namespace {

class DesenNoduri : public DesenTest {};

} // namespace

TEST_F(DesenNoduri, SuprapunereaCuFeluriManereSiArce) {
    // A smooth vertex between a straight and a curved segment, then an arc.
    pune({poli("P", -150, -100,
               {pt(0, 0), pt(150, 0, "0", "neted"), pt(200, 0, BEZ), pt(250, 50, BEZ),
                pt(250, 100, "0.4"), pt(150, 150)}),
          poli("Q", -150, 100, {pt(0, 0), pt(50, 0)})});
    p->z = 2;
    p->tx = 400;
    p->ty = 300;
    ed.selecteaza({"P", "Q"});
    p->seteaza_unealta("noduri");
    p->seteaza_noduri_alese({0, 1});
    p->_seteaza_noduri({{"Q", {1}}}, true);
    const QImage img = p->grab().toImage();
    img.save(captura_desen("noduri"));
    const auto la_px = [&](double x, double y, double dx = 0, double dy = 0) {
        const QPointF q = p->la_ecran(x, y);
        return img.pixel(static_cast<int>(std::lround(q.x() + dx)), static_cast<int>(std::lround(q.y() + dy)));
    };
    const QColor albastru(0x1d, 0x3f, 0x93);
    // Selected sharp vertex: a filled square, its corner filled too.
    EXPECT_TRUE(aproape(la_px(-150, -100), albastru));
    EXPECT_TRUE(aproape(la_px(-150, -100, 3, -3), albastru));
    // Selected smooth vertex: a filled diamond, its square's corner empty.
    EXPECT_TRUE(aproape(la_px(0, -100), albastru));
    EXPECT_FALSE(aproape(la_px(0, -100, 3, -3), albastru, 40));
    // Control points are filled circles; the vertex after them is white.
    EXPECT_TRUE(aproape(la_px(50, -100), albastru));
    EXPECT_TRUE(aproape(la_px(100, 0), Qt::white));
    // The arc's handle: white with an orange ring.
    const std::vector<editor::ManerArc> arce = ed.arce_noduri("P");
    ASSERT_EQ(arce.size(), 1u);
    EXPECT_TRUE(aproape(la_px(arce[0].mijloc.x, arce[0].mijloc.y), Qt::white));
    const QPointF m = p->la_ecran(arce[0].mijloc.x, arce[0].mijloc.y);
    const int portocaliu = numara(img, QRect(m.toPoint() - QPoint(6, 6), QSize(13, 13)), [](QRgb c) {
        return aproape(c, QColor(0xe0, 0x70, 0x00), 40);
    });
    EXPECT_GT(portocaliu, 6);
    // The other polyline: its selected anchor filled, the other white.
    EXPECT_TRUE(aproape(la_px(-100, 100), albastru));
    EXPECT_TRUE(aproape(la_px(-150, 100), Qt::white));

    // Another tool: no overlay at all.
    p->seteaza_unealta("selectie");
    const QImage fara = p->grab().toImage();
    EXPECT_FALSE(aproape(fara.pixel(p->la_ecran(50, -100).toPoint()), albastru));
}

TEST_F(MeniuNoduri, IndiciiRamasiInUrmaSuntIgnorati) {
    patrat_si_linie();
    noduri_pe({"P"});
    ed.adauga_nod("P", 20, 20);
    p->seteaza_noduri_alese({3, 4});
    // The added point goes again: index 4 is past the shape's points now.
    ed.anuleaza();
    ASSERT_EQ(ed.noduri("P").size(), 4u);
    EXPECT_EQ(p->noduri_alese(), (QSet<int>{3, 4}));
    p->grab();
    apasa(p.get(), la(0, 20));
    muta(p.get(), la(0, 25));
    elibereaza(p.get(), la(0, 25));
    EXPECT_NEAR(punct("P", 3).y, 25, 1e-9);
    EXPECT_EQ(ed.noduri("P").size(), 4u);
    dreapta(la(0, 25), "Point: symmetric");
    ASSERT_EQ(p->noduri_alese().size(), 1);
    EXPECT_EQ(::noduri::fel_nod(ed.doc->forma("P")->puncte[*p->noduri_alese().begin()]), "simetric");
}
