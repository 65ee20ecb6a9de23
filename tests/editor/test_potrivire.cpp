// Fitting curves: between chosen nodes.

#include "ajutor.h"

#include <QCoreApplication>
#include <QImage>
#include <QPainter>
#include <algorithm>

using namespace ajutor;

namespace {

const QString M = "1000000";

class Potrivire : public EditorTest {
protected:
    QByteArray text() const { return model::text_fisier(*ed.doc); }
    // Fits the stretch of P between the chosen nodes, straight segments only.
    editor::Potrivire bucata(std::vector<int> alese, bool previz = false) {
        return ed._potriveste_bucata(f("P"), "drepte", 0.01, std::nullopt, alese, previz);
    }
    // The x of every stored point.
    std::vector<QString> xuri() {
        std::vector<QString> r;
        for (const PunctText& p : f("P").puncte)
            r.push_back(p[0]);
        return r;
    }
};

// Ten nodes round a closed outline; nodes 0 to 5 lie on one line.
PuncteText inel() {
    return {{"0", "0", "0"},
            {"10", "0", "0"},
            {"20", "0", "0", "3", "rotunjire"},
            {"30", "0", "0", "1", "tesitura"},
            {"40", "0", "0"},
            {"50", "0", "0", "", "", "neted"},
            {"50", "10", "0"},
            {"40", "20", "0"},
            {"20", "20", "0"},
            {"0", "10", "0"}};
}

} // namespace

TEST_F(Potrivire, BucataDeschisa) {
    PuncteText p = inel();
    p.resize(8);
    p[7] = {"60", "0", "0"};
    pune({polilinie("P", p, false, {{"x", "0"}, {"y", "0"}})});
    uita();
    editor::Potrivire r;
    pas([&] { r = bucata({5, 2}); }, 1);
    EXPECT_EQ(r.inainte, 4);
    EXPECT_EQ(r.dupa, 2);
    EXPECT_TRUE(r.contururi.empty());
    // Before and after the stretch nothing changed; its first node keeps its
    // corner, node 5 its kind and its outgoing segment.
    EXPECT_EQ(f("P").puncte, (PuncteText{{"0", "0", "0"},
                                         {"10", "0", "0"},
                                         {"20", "0", "0", "3", "rotunjire"},
                                         {"50", "0", "0", "", "", "neted"},
                                         {"50", "10", "0"},
                                         {"60", "0", "0"}}));
    EXPECT_EQ(mesaje, QStringList{"Fit between the selected points: 4 points reduced to 2."});
}

TEST_F(Potrivire, BucataInchisaOcolesteGolulCelMaiMare) {
    struct Caz {
        std::vector<int> alese;
        std::vector<QString> x; // the stored points afterwards
        int inainte;
    };
    const Caz cazuri[] = {
        // Gaps 3 and 7: the list begins at node 2.
        {{2, 5}, {"20", "50", "50", "40", "20", "0", "0", "10"}, 4},
        {{5, 2, 5, 99, -1}, {"20", "50", "50", "40", "20", "0", "0", "10"}, 4},
        // Gaps 5 and 5: the later one wins, the stretch runs from 0 to 5.
        {{0, 5}, {"0", "50", "50", "40", "20", "0"}, 6},
        // Gaps 1, 6 and 3: the run starts at node 8 and loses node 1.
        {{1, 2, 8}, {"20", "0", "0", "20", "30", "40", "50", "50", "40"}, 5},
    };
    for (const Caz& c : cazuri) {
        ed.doc->sterge({"P"});
        pune({polilinie("P", inel(), true, {{"x", "0"}, {"y", "0"}})});
        pas([&] { EXPECT_EQ(bucata(c.alese).inainte, c.inainte); }, 1);
        EXPECT_EQ(xuri(), c.x) << c.alese.size();
    }
    // Every node chosen: the stretch is all but the closing segment.
    ed.doc->sterge({"P"});
    pune({polilinie("P", inel(), true, {{"x", "0"}, {"y", "0"}})});
    const auto r = bucata({0, 1, 2, 3, 4, 5, 6, 7, 8, 9});
    EXPECT_EQ(r.inainte, 10);
    EXPECT_EQ(xuri().front(), "0");
    EXPECT_EQ(xuri().back(), "0");
    EXPECT_EQ(xuri().size(), 6u);
}

TEST_F(Potrivire, BucataCuCurbeSiRefuzuri) {
    // Point indices count the controls: node 2 of the outline is point 4.
    auto b = polilinie("P",
                       {{"0", "0", "0"},
                        {"3", "3", M},
                        {"6", "3", M},
                        {"10", "0", "0"},
                        {"20", "0", "0"},
                        {"30", "0", "0"},
                        {"40", "0", "0"}},
                       false, {{"x", "5"}, {"y", "5"}});
    pune({b});
    const QByteArray inainte = text();
    // Controls match no node; one node is not a stretch.
    for (const std::vector<int>& rele : {std::vector<int>{1, 2}, {4}, {4, 2}, {}, {-5, 100}}) {
        pas([&] { EXPECT_EQ(bucata(rele), editor::Potrivire{}); }, 0);
        EXPECT_TRUE(mesaje.isEmpty());
    }
    // A preview changes nothing, and shows the whole outline in the drawing.
    uita();
    const auto r = bucata({4, 6}, true);
    EXPECT_EQ(r.inainte, 3);
    EXPECT_EQ(r.dupa, 2);
    ASSERT_EQ(r.contururi.size(), 1u);
    EXPECT_FALSE(r.contururi[0].inchisa);
    EXPECT_EQ(r.contururi[0].puncte.front(), (Punct2{5, 5}));
    EXPECT_EQ(r.contururi[0].puncte.back(), (Punct2{45, 5}));
    EXPECT_TRUE(jurnal.isEmpty());
    EXPECT_EQ(text(), inainte);
    pas([&] { EXPECT_EQ(bucata({3, 6}).dupa, 2); }, 1);
    EXPECT_EQ(f("P").puncte.size(), 5);
    EXPECT_EQ(f("P").puncte[3], (PunctText{"10", "0", "0"}));
    // A formula anywhere refuses, in a preview too.
    f("P").puncte[0][1] = "lat";
    ed.doc->variabile.append(model::Variabila{"lat", "0"});
    ed.recalculeaza();
    for (bool previz : {true, false}) {
        pas([&] { EXPECT_EQ(bucata({3, 4}, previz), editor::Potrivire{}); }, 0);
        EXPECT_EQ(
            mesaje,
            QStringList{"The points have formulas: change them from the table in Properties."});
    }
    pas(
        [&] {
            EXPECT_EQ(ed._potriveste_bucata(f("P"), "drepte", NAN, std::nullopt, {3, 4}, false),
                      editor::Potrivire{});
        },
        0);
}

// ---------------------------------------------------------------------------
// Whole shapes

namespace {

class PotrivireForme : public Potrivire {
protected:
    void SetUp() override {
        // A rectangle drawn as a polyline with its sides cut in four.
        PuncteText dreptunghi_rupt;
        for (const auto& [x, y] : std::vector<std::pair<int, int>>{{0, 0},
                                                                   {10, 0},
                                                                   {20, 0},
                                                                   {30, 0},
                                                                   {40, 0},
                                                                   {40, 10},
                                                                   {40, 20},
                                                                   {30, 20},
                                                                   {20, 20},
                                                                   {10, 20},
                                                                   {0, 20},
                                                                   {0, 10}})
            dreptunghi_rupt.append({QString::number(x), QString::number(y), "0"});
        auto p = polilinie("P", dreptunghi_rupt, true, {{"x", "100"}, {"y", "0"}});
        p->campuri.seteaza("nx", "lat/10");
        p->campuri.seteaza("px", "50");
        p->inele = {{{"5", "5", "0"},
                     {"10", "5", "0"},
                     {"15", "5", "0"},
                     {"15", "15", "0"},
                     {"5", "15", "0"}}};
        p->layer = "TAIERE";
        p->umplere = "#ff0000";
        ed.doc->variabile.append(model::Variabila{"lat", "20"});
        pune({dreptunghi("D", "0", "0", "10", "5"),
              forma("C", "cerc", {{"cx", "0"}, {"cy", "50"}, {"r", "10"}}), p,
              forma("L", "linie", {{"x1", "0"}, {"y1", "0"}, {"x2", "5"}, {"y2", "5"}}),
              forma("T", "text", {{"x", "0"}, {"y", "0"}, {"h", "5"}}),
              forma("K", "cota", {{"x1", "0"}, {"y1", "0"}, {"x2", "5"}, {"y2", "0"}})});
    }
    QStringList ordine() const {
        QStringList r;
        for (const auto& g : ed.doc->forme)
            r << g->nume;
        return r;
    }
    editor::Potrivire potriveste(bool inlocuieste = true, bool previz = false,
                                 std::optional<std::vector<int>> alese = std::nullopt) {
        return ed.potriveste_curbe("drepte", 0.01, 30.0, inlocuieste, alese, previz);
    }
};

} // namespace

TEST_F(PotrivireForme, FaraCandidati) {
    ed.selecteaza({"L", "T", "K"});
    const QByteArray inainte = text();
    pas([&] { EXPECT_EQ(potriveste(true, true), editor::Potrivire{}); }, 0);
    EXPECT_TRUE(jurnal.isEmpty());
    pas([&] { EXPECT_EQ(potriveste(), editor::Potrivire{}); }, 0);
    EXPECT_EQ(mesaje, QStringList{"Select the shapes to fit (polylines, rectangles, circles...)."});
    ed.selecteaza({});
    pas([&] { EXPECT_EQ(potriveste(), editor::Potrivire{}); }, 0);
    EXPECT_EQ(text(), inainte);
}

TEST_F(PotrivireForme, PrevizualizareaNuSchimbaNimic) {
    ed.selecteaza({"L", "P", "C"});
    const QByteArray inainte = text();
    uita();
    const auto r = potriveste(true, true);
    EXPECT_TRUE(jurnal.isEmpty());
    EXPECT_EQ(text(), inainte);
    EXPECT_EQ(pasi(), 0);
    // P: 12 nodes and 5 in its hole become 4 and 4; the circle counts its samples.
    ASSERT_EQ(r.contururi.size(), 3u);
    const auto cerc = ed.calc->contururi(f("C"));
    EXPECT_EQ(r.inainte, 12 + 5 + static_cast<int>(cerc[0].puncte.size()));
    EXPECT_TRUE(r.contururi[0].inchisa);
    EXPECT_TRUE(r.contururi[1].inchisa);
    // In the drawing: P stands at x = 100.
    double xmin = 1e9;
    for (const Punct2& q : r.contururi[0].puncte)
        xmin = std::min(xmin, q.x);
    EXPECT_NEAR(xmin, 100, 1e-9);
    // The same call for real gives the same counts.
    editor::Potrivire real;
    pas([&] { real = potriveste(); }, 1);
    EXPECT_EQ(real.inainte, r.inainte);
    EXPECT_EQ(real.dupa, r.dupa);
    EXPECT_TRUE(real.contururi.empty());
}

TEST_F(PotrivireForme, InlocuiesteSubAcelasiNume) {
    ed.selecteaza({"T", "P", "D", "L"});
    const QByteArray inainte = text();
    const QStringList ordinea = ordine();
    pas([&] { potriveste(); }, 1);
    EXPECT_EQ(ordine(), ordinea);
    EXPECT_EQ(ed.selectie, (QStringList{"P", "D"}));
    EXPECT_EQ(mesaje.size(), 1);
    EXPECT_TRUE(mesaje[0].startsWith("Fit: 2"));
    // Its own four corners: a rectangle again.
    EXPECT_EQ(f("D").tip, "dreptunghi");
    // P keeps its layer, style and multiplication formula; its hole is fitted.
    const model::Forma& p = f("P");
    EXPECT_EQ(p.tip, "polilinie");
    EXPECT_EQ(p.puncte.size(), 4);
    ASSERT_EQ(p.inele.size(), 1);
    EXPECT_EQ(p.inele[0].size(), 4);
    EXPECT_EQ(p.layer, "TAIERE");
    EXPECT_EQ(p.umplere, "#ff0000");
    EXPECT_EQ(camp("P", "nx"), "lat/10");
    EXPECT_EQ(camp("P", "px"), "50");
    EXPECT_EQ(camp("P", "x"), "100");
    ed.anuleaza();
    EXPECT_EQ(text(), inainte);
}

TEST_F(PotrivireForme, AlaturiCuNumeNoi) {
    ed.selecteaza({"C", "D"});
    const QStringList ordinea = ordine();
    pas([&] { potriveste(false); }, 1);
    EXPECT_EQ(ordine(), ordinea + QStringList({"P1", "D1"}));
    EXPECT_EQ(ed.selectie, (QStringList{"P1", "D1"}));
    EXPECT_EQ(f("C").tip, "cerc");
}

TEST_F(PotrivireForme, NoduriAleseDoarPeOSinguraPolilinie) {
    struct Caz {
        QStringList selectie;
        std::optional<std::vector<int>> alese;
        int inainte;
    };
    // P's stretch from node 0 to 4 counts 5; P whole 12 and 5 in its hole;
    // the rectangle the 5 points of its closed outline.
    const Caz cazuri[] = {
        {{"P"}, std::vector<int>{0, 4}, 5},       {{"P"}, std::vector<int>{4}, 17},
        {{"P", "D"}, std::vector<int>{0, 4}, 22}, {{"P", "L"}, std::vector<int>{0, 4}, 5},
        {{"D"}, std::vector<int>{0, 1}, 5},
    };
    for (const Caz& c : cazuri) {
        ed.selecteaza(c.selectie);
        EXPECT_EQ(potriveste(true, true, c.alese).inainte, c.inainte)
            << c.selectie.join(',').toStdString();
    }
    // A generated polygon has no stored points to fit in place: it is fitted whole.
    const QString g = ed.adauga_generata("poligon", 0, 0, 10)->nume;
    ed.selecteaza({g});
    const auto r = potriveste(true, true, std::vector<int>{0, 1});
    EXPECT_EQ(r.inainte, static_cast<int>(ed.noduri(g).size()));
}

// ---------------------------------------------------------------------------
// What node mode shows, painted: the outline, its handles, the arc diamonds
// and the Fit preview. Saved beside the test program to be looked at.

namespace {

double la_contur(Punct2 p, const geometrie::Puncte& c) {
    double d = 1e300;
    for (size_t k = 0; k + 1 < c.size(); ++k)
        d = std::min(d, geometrie::dist_segment(p.x, p.y, c[k], c[k + 1]));
    return d;
}

} // namespace

TEST_F(Potrivire, CeSeVedeInModulNoduri) {
    auto p = polilinie("P",
                       {{"0", "0", "0"},
                        {"60", "0", "0.4"},
                        {"80", "30", "0", "", "", "simetric"},
                        {"80", "50", M},
                        {"40", "80", M},
                        {"20", "60", "-0.3"},
                        {"0", "40", "0"}},
                       true, {{"x", "10"}, {"y", "20"}});
    pune({p, forma("L", "linie", {{"x1", "0"}, {"y1", "0"}, {"x2", "110"}, {"y2", "-10"}})});
    // The line starts on P's second node, where the pass drew it.
    const Punct2 n1 = ed.noduri("P")[1];
    f("L").campuri.seteaza("x1", formule::fmt(n1.x));
    f("L").campuri.seteaza("y1", formule::fmt(n1.y));
    ed.recalculeaza();
    ASSERT_EQ(ed.lipite_de("P", {1}), (editor::NoduriAlese{{"L", {0}}}));
    const geometrie::Puncte contur = ed.calc->contururi(f("P"))[0].puncte;
    const std::vector<Punct2> noduri = ed.noduri("P");
    const std::vector<bool> control = ed.tipuri_noduri("P");
    const auto arce = ed.arce_noduri("P");
    ed.selecteaza({"P"});
    const auto previz = ed.potriveste_curbe("arce", 0.05, 30.0, true, std::nullopt, true);
    // Anchors on the outline, diamonds on their arcs, the preview near the outline.
    for (size_t k = 0; k < noduri.size(); ++k)
        if (!control[k]) {
            EXPECT_LT(la_contur(noduri[k], contur), 1e-9) << k;
        }
    ASSERT_EQ(arce.size(), 2u);
    for (const auto& a : arce)
        EXPECT_LT(la_contur(a.mijloc, contur), 0.02) << a.i;
    ASSERT_EQ(previz.contururi.size(), 1u);
    for (const Punct2& q : previz.contururi[0].puncte)
        EXPECT_LT(la_contur(q, contur), 0.06);

    // Millimetres to pixels: 5 px per mm, y up, a margin of 20 mm.
    QImage img(600, 560, QImage::Format_ARGB32);
    img.fill(Qt::white);
    QPainter g(&img);
    g.setRenderHint(QPainter::Antialiasing);
    auto px = [](Punct2 q) { return QPointF((q.x + 10) * 5, 560 - (q.y + 10) * 5); };
    auto linie = [&](const geometrie::Puncte& l, const QColor& c, double w) {
        g.setPen(QPen(c, w));
        for (size_t k = 0; k + 1 < l.size(); ++k)
            g.drawLine(px(l[k]), px(l[k + 1]));
    };
    linie(contur, QColor("#1f5fbf"), 2);
    linie(ed.calc->contururi(f("L"))[0].puncte, QColor("#1f5fbf"), 2);
    linie(previz.contururi[0].puncte, QColor("#e07000"), 1);
    g.setPen(QPen(Qt::black, 1));
    for (size_t k = 0; k < noduri.size(); ++k) {
        const QPointF c = px(noduri[k]);
        g.setBrush(control[k] ? QColor("#ffffff") : QColor("#1f5fbf"));
        if (control[k])
            g.drawEllipse(c, 4, 4);
        else
            g.drawRect(QRectF(c.x() - 4, c.y() - 4, 8, 8));
    }
    g.setBrush(QColor("#00a0a0"));
    for (const auto& a : arce) {
        const QPointF c = px(a.mijloc);
        g.drawPolygon(QPolygonF(
            {c + QPointF(0, -6), c + QPointF(6, 0), c + QPointF(0, 6), c + QPointF(-6, 0)}));
    }
    // The node of the line glued to P's second node, ringed.
    g.setBrush(Qt::NoBrush);
    g.setPen(QPen(QColor("#d00000"), 2));
    for (const auto& [n, ind] : ed.lipite_de("P", {1}))
        for (int k : ind)
            g.drawEllipse(px(ed.noduri(n)[static_cast<size_t>(k)]), 8, 8);
    g.end();
    EXPECT_TRUE(img.save(QCoreApplication::applicationDirPath() + "/mod_noduri.png"));

    // Node 1 dragged by (10, 15) with the glued line end: the joint stays closed.
    editor::NoduriAlese alese{{"P", {1}}};
    for (const auto& [n, ind] : ed.lipite_de("P", {1}))
        alese.seteaza(n, ind);
    editor::StartNoduri start;
    for (const QString n : {"P", "L"})
        start.insert(n, {f(n).campuri, f(n).puncte});
    EXPECT_TRUE(ed.muta_noduri(alese, start, 10, 15).isEmpty());
    const Punct2 mutat = ed.noduri("P")[1];
    EXPECT_NEAR(mutat.x, n1.x + 10, 1e-4);
    EXPECT_NEAR(mutat.y, n1.y + 15, 1e-4);
    EXPECT_NEAR(ed.noduri("L")[0].x, mutat.x, 1e-4);
    EXPECT_NEAR(ed.noduri("L")[0].y, mutat.y, 1e-4);
    EXPECT_NEAR(ed.noduri("P")[0].x, noduri[0].x, 1e-4) << "the other nodes stay";
    EXPECT_NEAR(ed.noduri("P")[0].y, noduri[0].y, 1e-4);
    QImage dupa(600, 560, QImage::Format_ARGB32);
    dupa.fill(Qt::white);
    g.begin(&dupa);
    g.setRenderHint(QPainter::Antialiasing);
    linie(contur, QColor("#c0c0c0"), 1);
    linie(ed.calc->contururi(f("P"))[0].puncte, QColor("#1f5fbf"), 2);
    linie(ed.calc->contururi(f("L"))[0].puncte, QColor("#1f5fbf"), 2);
    g.setPen(QPen(Qt::black, 1));
    g.setBrush(QColor("#1f5fbf"));
    const std::vector<bool> control_dupa = ed.tipuri_noduri("P");
    for (size_t k = 0; k < control_dupa.size(); ++k)
        if (!control_dupa[k]) {
            const QPointF c = px(ed.noduri("P")[k]);
            g.drawRect(QRectF(c.x() - 4, c.y() - 4, 8, 8));
        }
    g.end();
    EXPECT_TRUE(dupa.save(QCoreApplication::applicationDirPath() + "/mod_noduri_tras.png"));
}
