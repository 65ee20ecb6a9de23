// The canvas as built, its view mapping, the view timer, the visible shapes
// and the fit of the view.

#include "ajutor.h"

#include <QElapsedTimer>
#include <QSettings>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

using namespace ajutor;
using plansa::Plansa;

namespace {

class Vedere : public PlansaTest {};

void verifica_vederea(const Plansa& p, double z, double tx, double ty) {
    EXPECT_DOUBLE_EQ(p.z, z);
    EXPECT_DOUBLE_EQ(p.tx, tx);
    EXPECT_DOUBLE_EQ(p.ty, ty);
}

} // namespace

TEST_F(Vedere, StareaInitiala) {
    EXPECT_EQ(p->ed, &ed);
    EXPECT_TRUE(p->hasMouseTracking());
    EXPECT_TRUE(p->acceptDrops());
    EXPECT_EQ(p->focusPolicy(), Qt::StrongFocus);
    EXPECT_EQ(p->minimumSize(), QSize(400, 300));
    EXPECT_EQ(p->unealta, "selectie");
    EXPECT_EQ(p->prinderi.size(), 9);
    EXPECT_TRUE(p->prinderi.contains("grila"));
    EXPECT_TRUE(p->prindere);
    EXPECT_FALSE(p->leaga);
    EXPECT_EQ(p->grila, 10.0);
    EXPECT_EQ(p->cota_mod, "auto");
    EXPECT_EQ(p->forma_numar.value("roata"), 20);
    EXPECT_FALSE(p->_calc_vazut);
    EXPECT_TRUE(p->_prindere_forme.empty());
    EXPECT_TRUE(p->_stil_forme.empty());
    EXPECT_FALSE(p->_idx);
    EXPECT_TRUE(p->_vedere_exacta->isSingleShot());
    EXPECT_EQ(p->_vedere_exacta->interval(), 120);
    EXPECT_EQ(p->_vedere_exacta->parent(), p.get());

    // Each canvas has its own tables.
    auto q = proaspata();
    q->forma_numar["poligon"] = 9;
    EXPECT_EQ(p->forma_numar.value("poligon"), 6);
}

TEST_F(Vedere, TransformareaSiInversa) {
    EXPECT_EQ(p->la_ecran(0, 0), QPointF(60, 500));
    EXPECT_EQ(p->la_ecran(10, 10), QPointF(65, 495));
    const Punct2 o = p->la_lume(QPointF(60, 500));
    EXPECT_EQ(o, (Punct2{0, 0}));
    for (double z : {0.0001, 0.37, 1.0, 7.5, 200.0}) {
        p->z = z;
        p->tx = -123.25;
        p->ty = 811.5;
        const QTransform t = p->transformare();
        EXPECT_EQ(t.m11(), z);
        EXPECT_EQ(t.m22(), -z);
        for (const Punct2 q : {Punct2{0, 0}, Punct2{12.5, -3.75}, Punct2{-1e4, 2e5}}) {
            const Punct2 inapoi = p->la_lume(p->la_ecran(q.x, q.y));
            EXPECT_NEAR(inapoi.x, q.x, 1e-9 * (1 + std::abs(q.x)));
            EXPECT_NEAR(inapoi.y, q.y, 1e-9 * (1 + std::abs(q.y)));
            EXPECT_EQ(t.map(QPointF(q.x, q.y)), p->la_ecran(q.x, q.y));
        }
    }
}

TEST(VedereSetari, IndiciileDinSetari) {
    editor::Editor ed;
    QSettings s("Quilvane", "Quilvane");
    const std::pair<QVariant, bool> cazuri[] = {
        {QVariant(), true},         {QVariant("true"), true}, {QVariant(true), true},
        {QVariant("false"), false}, {QVariant("da"), false},  {QVariant(1), false},
    };
    for (const auto& [v, asteptat] : cazuri) {
        if (v.isValid())
            s.setValue("indicii", v);
        else
            s.remove("indicii");
        s.sync();
        Plansa p(ed);
        EXPECT_EQ(p.arata_indicii, asteptat) << v.toString().toStdString();
    }
    s.remove("indicii");
}

TEST_F(Vedere, CeasulVederiiSeAduna) {
    int apeluri = 0;
    bool exact = false;
    // Read at the timeout itself: the repaint it asks for renders exactly and
    // clears the flag again.
    QObject::connect(p->_vedere_exacta, &QTimer::timeout, [&] {
        ++apeluri;
        exact = p->_exact_acum;
    });
    p->_vedere_exacta->start();
    QTest::qWait(50);
    p->_vedere_exacta->start(); // a new view change pushes the timeout back
    EXPECT_GT(p->_vedere_exacta->remainingTime(), 70);
    EXPECT_FALSE(p->_exact_acum);
    EXPECT_TRUE(QTest::qWaitFor([&] { return apeluri > 0; }, 2000));
    QTest::qWait(200);
    EXPECT_EQ(apeluri, 1);
    EXPECT_TRUE(exact);
}

TEST_F(Vedere, IncadrareaExemplelor) {
    p->_incadreaza({});
    verifica_vederea(*p, 1, 40, 740);
    p->_incadreaza({{0, 0, 10, 10}});
    verifica_vederea(*p, 70, 190, 740);
    // A point-sized box counts as 1 mm, capped at 200 px/mm.
    p->_incadreaza({{5, 5, 5, 5}});
    verifica_vederea(*p, 200, 540 - 5 * 200, 390 + 5 * 200);
    p->_incadreaza({{-1e9, 0, 1e9, 1}});
    EXPECT_EQ(p->z, 0.0001);
    EXPECT_DOUBLE_EQ(p->tx, 540);
    // A box that is not finite takes no part.
    p->_incadreaza({{0, 0, 10, 10}, {0, 0, std::numeric_limits<double>::infinity(), 1}});
    verifica_vederea(*p, 70, 190, 740);
}

TEST_F(Vedere, FormeVizibileSiAlegibile) {
    ed.doc->asigura_layer("ASCUNS");
    ed.doc->asigura_layer("BLOCAT");
    auto a = dreptunghi("A", 0, 0, 10, 10);
    auto b = dreptunghi("B", 5000, 5000, 10, 10);
    b->layer = "ASCUNS";
    auto c = dreptunghi("C", 50, 0, 10, 10);
    c->layer = "BLOCAT";
    auto d = dreptunghi("D", 20, 0, 10, 10);
    pune({a, b, c, d});
    ed.seteaza_layer_vizibil("ASCUNS", false);
    ed.seteaza_layere_blocate({"BLOCAT"}, true);

    QStringList viz, alese;
    for (const auto& f : p->_forme_vizibile())
        viz << f->nume;
    for (const auto& f : p->forme_alegibile())
        alese << f->nume;
    EXPECT_EQ(viz, (QStringList{"A", "C", "D"}));
    EXPECT_EQ(alese, (QStringList{"A", "D"}));

    // The hidden far shape does not widen the fit; the locked one does.
    p->tot();
    Plansa q(ed);
    q.resize(1080, 780);
    q._incadreaza({{0, 0, 60, 10}});
    verifica_vederea(*p, q.z, q.tx, q.ty);
}

TEST_F(Vedere, TotCuCopiiSiImagini) {
    auto a = dreptunghi("A", 0, 0, 10, 10);
    a->campuri.seteaza("nx", "3");
    a->campuri.seteaza("ny", "2");
    a->campuri.seteaza("px", "20");
    a->campuri.seteaza("py", "-15");
    pune({a});
    p->tot();
    Plansa q(ed);
    q.resize(1080, 780);
    q._incadreaza({{0, -15, 50, 10}});
    verifica_vederea(*p, q.z, q.tx, q.ty);

    // All layers hidden, one visible picture and two damaged records.
    ed.seteaza_layer_vizibil("CONTUR", false);
    model::ImagineFundal img;
    img.membri = {{"x", 100}, {"y", 200}, {"w", 50}, {"raport", 0.5}};
    model::ImagineFundal ascunsa;
    ascunsa.membri = {{"x", -9000}, {"y", 0}, {"w", 1}, {"vizibila", false}};
    model::ImagineFundal stricata;
    stricata.membri = {{"x", "nu"}, {"w", 3}};
    ed.doc->imagini = {img, ascunsa, stricata};
    p->tot();
    q._incadreaza({{100, 200, 150, 225}});
    verifica_vederea(*p, q.z, q.tx, q.ty);

    ed.doc->imagini.clear();
    p->tot();
    verifica_vederea(*p, 1, 40, 740);
}

TEST_F(Vedere, ArataDoarCandIese) {
    auto a = dreptunghi("A", 0, 0, 1080, 780);
    a->campuri.seteaza("nx", "50");
    a->campuri.seteaza("px", "5000");
    pune({a, dreptunghi("B", 200, 0, 10, 10)});
    // The view shows exactly (0, 0)-(1080, 780): A touches every edge, its
    // copies lie far outside and do not count.
    p->z = 1;
    p->tx = 0;
    p->ty = 780;
    p->arata_forme({"A", "B", "NIMENI"});
    p->arata_forme({"NIMENI"});
    p->arata_forme({});
    verifica_vederea(*p, 1, 0, 780);

    // B sticks out by a fraction: the view fits the named shapes alone.
    ed.seteaza_camp("B", "x", "1070.5");
    p->arata_forme({"B", "NIMENI"});
    Plansa q(ed);
    q.resize(1080, 780);
    q._incadreaza({{1070.5, 0, 1080.5, 10}});
    verifica_vederea(*p, q.z, q.tx, q.ty);
}

TEST_F(Vedere, TotRevineDinOriceCutie) {
    // Parts far too big for any view, up to the edge of what a number holds,
    // then gone again: Zoom All gives a view that maps every point, and
    // frames what is left; on an empty drawing the default sheet.
    pune({dreptunghi("A", 0, 0, 100, 50)});
    Plansa q(ed);
    q.resize(1080, 780);
    q._incadreaza({{0, 0, 100, 50}});
    const struct {
        double x, w, h;
    } mari[] = {
        {0, 1e300, 1e20}, {-1e300, 1e300, 1e300}, {1e308, 7e307, 1}, {-1.7e308, 7e307, 1e308}};
    for (const auto& m : mari) {
        SCOPED_TRACE(m.x);
        ed.sterge({"A"});
        ed.adauga_forma(dreptunghi("M", m.x, 0, m.w, m.h), false);
        p->tot();
        EXPECT_TRUE(std::isfinite(p->z) && std::isfinite(p->tx) && std::isfinite(p->ty))
            << p->z << " " << p->tx << " " << p->ty;
        p->grab();
        ed.anuleaza();
        ed.anuleaza();
        ASSERT_EQ(ed.doc->forme.size(), 1);
        p->tot();
        verifica_vederea(*p, q.z, q.tx, q.ty);
    }
    ed.sterge({"A"});
    p->tot();
    verifica_vederea(*p, 1, 40, 740);
}
