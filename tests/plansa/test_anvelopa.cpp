// The envelope on the canvas through the user's hands: opening it on the
// selection, dragging its nodes in every mode, applying it in one step,
// cancelling it, and what closes it or leaves it open.

#include "desen.h"
#include "evenimente.h"

#include <QKeyEvent>

using namespace ajutor;
using namespace evenimente;

namespace {

class AnvelopaPlansa : public Gest {
public:
    QSignalSpy schimbata{p.get(), &plansa::Plansa::anvelopa_schimbata};

    AnvelopaPlansa() { p->prindere = false; }

    void dreptunghi_d() { pune({dreptunghi("D", 0, 0, 100, 50)}); }
    bool deschide(const QStringList& s, const QString& mod = "arc") {
        ed.selecteaza(s);
        return p->porneste_anvelopa(mod);
    }
    QPointF nod(int i) const {
        const Punct2 w = p->anvelopa->noduri[static_cast<size_t>(i)];
        return la(w.x, w.y);
    }
    void tasta(int k) {
        QTest::keyClick(p.get(), static_cast<Qt::Key>(k));
    }
    // The extent of the preview along y.
    std::pair<double, double> y_previz() const {
        double lo = 1e18, hi = -1e18;
        for (const anvelopa::Inel& i : p->anvelopa->previz)
            for (const Punct2& q : i.puncte) {
                lo = std::min(lo, q.y);
                hi = std::max(hi, q.y);
            }
        return {lo, hi};
    }
};

} // namespace

TEST_F(AnvelopaPlansa, RefuzuriLaDeschidere) {
    pune({forma("K", "cota", {{"x1", "0"}, {"y1", "0"}, {"x2", "50"}, {"y2", "0"}, {"d", "10"}}),
          linie("L", 0, 10, 80, 10)});
    p->seteaza_unealta("noduri");
    const auto inainte = ed.stare();
    struct Caz {
        QStringList sel;
        QString mesaj;
    };
    const Caz cazuri[] = {{{}, "Select the shapes to distort."},
                          {{"K"}, "Select the shapes to distort."},
                          {{"L"}, "Distort needs shapes with width and height."}};
    for (const Caz& c : cazuri) {
        mesaje.clear();
        EXPECT_FALSE(deschide(c.sel));
        EXPECT_FALSE(p->anvelopa);
        ASSERT_FALSE(mesaje.isEmpty());
        EXPECT_EQ(mesaje.last(), c.mesaj);
        EXPECT_EQ(p->unealta, "noduri");
    }
    EXPECT_EQ(schimbata.size(), 0);
    EXPECT_FALSE(ed.alt_desen(inainte));
}

TEST_F(AnvelopaPlansa, DeschiderePeSelectie) {
    dreptunghi_d();
    p->seteaza_unealta("noduri");
    p->mod_rotire = true;
    mesaje.clear();
    ASSERT_TRUE(deschide({"D"}));
    EXPECT_EQ(p->unealta, "selectie");
    EXPECT_FALSE(p->mod_rotire);
    EXPECT_EQ(schimbata.size(), 1);
    EXPECT_EQ(mesaje.last(),
              "Distort: drag the nodes (red squares). Enter / Apply = done, Esc = cancel.");
    const plansa::Plansa::Anvelopa& a = *p->anvelopa;
    EXPECT_EQ(a.mod, "arc");
    EXPECT_EQ(a.forme, QStringList{"D"});
    EXPECT_EQ(a.cutie, (calcul::Cutie{0, 0, 100, 50}));
    EXPECT_EQ(a.noduri, anvelopa::noduri_initiale(a.cutie, "arc"));
    ASSERT_EQ(a.previz.size(), 1u);
    EXPECT_TRUE(a.previz[0].inchis);
    // An undistorted frame maps the rectangle onto itself.
    EXPECT_EQ(a.previz[0].puncte.size(), 4u);
    // While open the selection's handles are neither drawn nor hit.
    EXPECT_FALSE(p->_maner_la(la(0, 0)));
}

TEST_F(AnvelopaPlansa, ZonaNodurilor) {
    dreptunghi_d();
    ASSERT_TRUE(deschide({"D"}, "drept"));
    struct Caz {
        QPointF abatere;
        std::optional<int> nod;
    };
    const Caz cazuri[] = {{{8, -8}, 4}, {{-8, 8}, 4}, {{9, 0}, std::nullopt}, {{0, -9}, std::nullopt}};
    for (const Caz& c : cazuri)
        EXPECT_EQ(p->_nod_anvelopa_la(nod(4) + c.abatere), c.nod);
    // In the straight mode the middle nodes are neither shown nor grabbed.
    EXPECT_EQ(p->_noduri_anvelopa_vazute(), (std::vector<int>{0, 2, 4, 6}));
    EXPECT_FALSE(p->_nod_anvelopa_la(la(50, 0)));
    p->seteaza_mod_anvelopa("arc");
    EXPECT_EQ(p->_nod_anvelopa_la(la(50, 0)), 1);
    // Free: 24 markers; where a handle lies on a node, the node is grabbed.
    p->seteaza_mod_anvelopa("liber");
    EXPECT_EQ(p->_noduri_anvelopa_vazute().size(), 24u);
    p->anvelopa->noduri[9] = p->anvelopa->noduri[1];
    EXPECT_EQ(p->_nod_anvelopa_la(la(50, 0)), 1);
}

TEST_F(AnvelopaPlansa, TragereaInFiecareMod) {
    dreptunghi_d();
    const auto inainte = ed.stare();
    struct Caz {
        QString mod;
        int i;           // the node dragged
        Punct2 la;       // where to
        double jos_max;  // the preview's lowest point lies below this
    };
    const Caz cazuri[] = {
        {"drept", 0, {-10, -20}, -19},
        {"arc", 1, {50, -20}, -19},
        {"dublu", 1, {25, -20}, -15},
        {"liber", 9, {30, -30}, -5},
    };
    for (const Caz& c : cazuri) {
        SCOPED_TRACE(c.mod.toStdString());
        ASSERT_TRUE(deschide({"D"}, c.mod));
        apasa(p.get(), nod(c.i));
        EXPECT_EQ(p->_nod_anv, c.i);
        muta(p.get(), la(c.la.x / 2, c.la.y / 2));
        muta(p.get(), la(c.la.x, c.la.y));
        EXPECT_NEAR(p->anvelopa->noduri[static_cast<size_t>(c.i)].x, c.la.x, 1e-9);
        EXPECT_NEAR(p->anvelopa->noduri[static_cast<size_t>(c.i)].y, c.la.y, 1e-9);
        EXPECT_LT(y_previz().first, c.jos_max);
        p->grab().save(captura_desen("anvelopa_" + c.mod));
        elibereaza(p.get(), la(c.la.x, c.la.y));
        EXPECT_FALSE(p->_nod_anv);
        EXPECT_FALSE(p->_trage);
        p->renunta_anvelopa();
    }
    EXPECT_FALSE(ed.alt_desen(inainte)) << "an open envelope never changes the drawing";
}

TEST_F(AnvelopaPlansa, EnterAplicaIntrUnPas) {
    dreptunghi_d();
    pune({dreptunghi("E", 200, 0, 10, 10)});
    const qsizetype pasi = ed._undo.size();
    const auto inainte = ed.stare();
    ASSERT_TRUE(deschide({"D"}));
    schimbata.clear();
    trage(p.get(), nod(5), la(50, 80));
    tasta(Qt::Key_Return);
    EXPECT_FALSE(p->anvelopa);
    EXPECT_EQ(schimbata.size(), 1) << "applied, not cancelled on the way";
    EXPECT_EQ(ed._undo.size(), pasi + 1);
    ASSERT_TRUE(ed.doc->forma("D"));
    EXPECT_EQ(ed.doc->forma("D")->tip, "polilinie");
    EXPECT_EQ(sel(), QStringList{"D"});
    EXPECT_GT(cutie("D")[3], 75);
    ed.anuleaza();
    EXPECT_FALSE(ed.alt_desen(inainte));
    EXPECT_EQ(ed.doc->forma("D")->tip, "dreptunghi");
}

TEST_F(AnvelopaPlansa, EscapeRenuntaSiMutarileDupaNuFacNimic) {
    dreptunghi_d();
    const auto inainte = ed.stare();
    ASSERT_TRUE(deschide({"D"}));
    schimbata.clear();
    apasa(p.get(), nod(4));
    muta(p.get(), la(120, 70));
    tasta(Qt::Key_Escape);
    EXPECT_FALSE(p->anvelopa);
    EXPECT_EQ(schimbata.size(), 1);
    // The button is still held: the rest of the drag moves nothing.
    muta(p.get(), la(140, 90));
    elibereaza(p.get(), la(140, 90));
    EXPECT_FALSE(p->anvelopa);
    EXPECT_FALSE(ed.alt_desen(inainte));
    EXPECT_EQ(ed.doc->forma("D")->tip, "dreptunghi");
}

TEST_F(AnvelopaPlansa, CeOInchideSiCeO_LasaDeschisa) {
    dreptunghi_d();
    pune({dreptunghi("E", 200, 0, 10, 10)});
    ASSERT_TRUE(deschide({"D"}));
    // A tool switch leaves it open, and a press on a node still drags it.
    p->seteaza_unealta("dreptunghi");
    EXPECT_TRUE(p->anvelopa);
    trage(p.get(), nod(1), la(50, -15));
    EXPECT_NEAR(p->anvelopa->noduri[1].y, -15, 1e-9);
    EXPECT_EQ(ed.doc->forme.size(), 2) << "the press went to the node, not the tool";
    // The same mode again changes nothing.
    const auto noduri = p->anvelopa->noduri;
    p->seteaza_mod_anvelopa("arc");
    EXPECT_EQ(p->anvelopa->noduri, noduri);
    // Opening again starts over on the selection box.
    ASSERT_TRUE(p->porneste_anvelopa("dublu"));
    EXPECT_EQ(p->anvelopa->noduri, anvelopa::noduri_initiale({0, 0, 100, 50}, "dublu"));
    // Selecting another shape cancels.
    schimbata.clear();
    ed.selecteaza({"E"});
    EXPECT_FALSE(p->anvelopa);
    EXPECT_EQ(schimbata.size(), 1);
}

TEST_F(AnvelopaPlansa, UnTextSeVedeCaSiCurbe) {
    pune({text("T", 0, 0, "Hi")});
    p->z = 25;
    p->tx = 200;
    p->ty = 600;
    const auto inainte = ed.stare();
    ASSERT_TRUE(deschide({"T"}, "arc"));
    EXPECT_GE(p->anvelopa->previz.size(), 2u) << "the glyph outlines";
    apasa(p.get(), nod(5));
    muta(p.get(), la(p->anvelopa->noduri[5].x, p->anvelopa->noduri[5].y + 6));
    p->grab().save(captura_desen("anvelopa_text"));
    elibereaza(p.get(), nod(5));
    p->renunta_anvelopa();
    EXPECT_FALSE(ed.alt_desen(inainte));
    EXPECT_EQ(ed.doc->forma("T")->tip, "text");

    // Applied, the text becomes curves under its own name, in one step.
    ASSERT_TRUE(deschide({"T"}, "arc"));
    trage(p.get(), nod(5), la(p->anvelopa->noduri[5].x, p->anvelopa->noduri[5].y + 10));
    const qsizetype pasi = ed._undo.size();
    p->aplica_anvelopa();
    EXPECT_EQ(ed._undo.size(), pasi + 1);
    EXPECT_EQ(ed.doc->forma("T")->tip, "polilinie");
    ed.anuleaza();
    EXPECT_FALSE(ed.alt_desen(inainte));
}

TEST_F(AnvelopaPlansa, ORefuzLaAplicareNuSchimbaNimic) {
    dreptunghi_d();
    ASSERT_TRUE(deschide({"D"}));
    // Meanwhile the rectangle grew ten thousand times past the box.
    ed.seteaza_camp("D", "w", "1000000");
    ed.seteaza_camp("D", "h", "500000");
    const auto inainte = ed.stare();
    const qsizetype pasi = ed._undo.size();
    mesaje.clear();
    tasta(Qt::Key_Return);
    EXPECT_FALSE(p->anvelopa);
    EXPECT_EQ(ed._undo.size(), pasi);
    EXPECT_FALSE(ed.alt_desen(inainte));
    ASSERT_FALSE(mesaje.isEmpty());
    EXPECT_TRUE(mesaje.last().contains("far larger")) << mesaje.last().toStdString();
}
