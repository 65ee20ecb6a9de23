// The canvas with its GL renderer: the same drawing by GL and by the
// painter, which shapes GL takes, the highlight and the hidden front, the
// deferred move, when the upload is rebuilt and how geometry is reused, and
// the fallback to the painter with its one line.

#include "plansa/desen.h"

#include <QTest>
#include <cmath>
#include <numbers>

using namespace ajutor;

namespace {

class PlansaGL : public PlansaTest {
public:
    PlansaGL() {
        p->resize(800, 600);
        QCoreApplication::processEvents();
    }
    QImage poza() { return p->grab().toImage().convertToFormat(QImage::Format_RGB32); }
    QPoint px(double x, double y) const { return p->la_ecran(x, y).toPoint(); }

    // A drawing of every plain kind, filled opaque and translucent.
    void desen_simplu() {
        auto a = dreptunghi("A", 0, 0, 120, 80);
        a->umplere = "#3080c0";
        auto b = cerc("B", 200, 60, 50);
        b->umplere = "#80e03020"; // alpha first: half transparent
        auto c = dreptunghi("C", 60, 40, 100, 60);
        c->umplere = "#20a040";
        c->opacitate = 0.5;
        auto pl = polilinie("P",
                            {{"0", "0", "0"},
                             {"80", "0", "0"},
                             {"80", "60", "0"},
                             {"40", "90", "0"},
                             {"0", "60", "0"}},
                            true);
        pl->campuri.seteaza("x", "300");
        pl->campuri.seteaza("y", "0");
        pl->umplere = "#f0c000";
        auto l = linie("L", -20, -20, 400, 150);
        l->culoare = "#c000c0";
        pune({a, b, c, pl, l});
        p->tot();
    }
};

} // namespace

TEST_F(PlansaGL, AcelasiDesenPrinGLSiPictor) {
    desen_simplu();
    const QImage gl = poza();
    ASSERT_TRUE(p->_gl) << "the canvas renderer under the virtual display";
    EXPECT_EQ(p->_gl_nume, (QSet<QString>{"A", "B", "C", "P", "L"}));
    gl.save(captura_desen("gl_desen"));

    auto pictor = proaspata();
    pictor->resize(800, 600);
    pictor->_gl_incercat = true;
    const QImage pic = pictor->grab().toImage().convertToFormat(QImage::Format_RGB32);
    pic.save(captura_desen("pictor_desen"));

    // Inside the fills (away from outlines) and on the background: alike.
    const std::pair<double, double> puncte[] = {
        {20, 20},  {100, 20}, {110, 70}, {80, 60},   {200, 60},  {230, 40},
        {140, 90}, {320, 20}, {340, 70}, {-40, 120}, {250, 140}, {420, 10},
    };
    for (const auto& [x, y] : puncte) {
        const QPoint q = px(x, y);
        EXPECT_LE(diferenta(gl.pixel(q), pic.pixel(q)), 2)
            << x << ", " << y << ": " << QColor(gl.pixel(q)).name().toStdString() << " vs "
            << QColor(pic.pixel(q)).name().toStdString();
    }
}

TEST_F(PlansaGL, CeDeseneazaGL) {
    auto a = dreptunghi("A", 0, 0, 50, 50);
    auto t = text("T", 0, 60, "text");
    auto k =
        forma("K", "cota", {{"x1", "0"}, {"y1", "0"}, {"x2", "50"}, {"y2", "0"}, {"d", "-10"}});
    auto g = dreptunghi("G", 60, 0, 20, 20);
    g->grosime = 1.0;
    auto e = forma("E", "dreptunghi", {{"x", "lipsa"}, {"y", "0"}, {"w", "5"}, {"h", "5"}});
    auto l = linie("L", 0, 0, 50, 50);
    l->umplere = "#ff0000";
    auto nimic = dreptunghi("N", 90, 0, 10, 10);
    nimic->culoare = QString();
    pune({a, t, k, g, e, l, nimic});
    poza();
    ASSERT_TRUE(p->_gl);
    EXPECT_EQ(p->_gl_nume, (QSet<QString>{"A", "L", "N"}));
    // The rest is the painter's, in drawing order, beside the renderer's picture.
    EXPECT_EQ(p->_gl_rest, (QStringList{"T", "K", "G", "E"}));
    p->z = 4;
    p->tx = 100;
    p->ty = 500;
    const QImage img = poza();
    const auto cerneala = [&](double x0, double y0, double x1, double y1) {
        return numara(img, QRect(px(x0, y1), px(x1, y0)), [](QRgb c) {
            return diferenta(c, FUNDAL_PLANSA.rgb()) > 60 && qBlue(c) < 200;
        });
    };
    EXPECT_GT(cerneala(0, 60, 30, 75), 10) << "the text";
    EXPECT_GT(cerneala(58, -2, 82, 22), 10) << "the stroke width";
    const plansa::GeomGL* lg = p->_geom_gl.gaseste("L");
    ASSERT_TRUE(lg);
    EXPECT_FALSE(lg->tri) << "a line is never filled";
}

TEST_F(PlansaGL, FataAscunsaSiEvidentiere) {
    desen_simplu();
    ed.selecteaza({"A"});
    const QImage img = poza();
    ASSERT_TRUE(p->_gl);
    // In the upload, hidden from the picture, painted live on top.
    EXPECT_TRUE(p->_gl_index.contains("A"));
    const QImage fundal = p->_fundal->imagine.toImage().convertToFormat(QImage::Format_RGB32);
    const QPoint m(p->_fundal->mx, p->_fundal->my);
    EXPECT_FALSE(aproape(fundal.pixel(px(20, 20) + m), QColor("#3080c0"), 10));
    EXPECT_TRUE(aproape(img.pixel(px(20, 20)), QColor("#3080c0"), 3));

    // More than the front limit: no front, the selection highlighted in the picture.
    QStringList multe;
    for (int i = 0; i < 301; ++i) {
        auto f =
            dreptunghi(QStringLiteral("M%1").arg(i), 500 + (i % 20) * 12, (i / 20) * 12, 10, 10);
        ed.doc->forme.append(f);
        multe << f->nume;
    }
    ed.recalculeaza();
    p->tot();
    ed.selecteaza(multe);
    const QImage mare = poza();
    mare.save(captura_desen("gl_selectie_301"));
    ASSERT_TRUE(p->_fata().isEmpty());
    ASSERT_TRUE(p->_gl);
    const QImage f2 = p->_fundal->imagine.toImage();
    const int portocalii =
        numara(f2, f2.rect(), [](QRgb c) { return aproape(c, plansa::CULOARE_SELECTIE, 40); });
    EXPECT_GT(portocalii, 1000);

    // A deferred move of them: the front picture, drawn by the renderer.
    p->_amanat = std::pair{0.0, 0.0};
    p->_deplasare = {30.0 / p->z, 0.0};
    const QImage mutat = poza();
    mutat.save(captura_desen("gl_mutare_amanata"));
    ASSERT_TRUE(p->_gl);
    ASSERT_TRUE(p->_imagine_sel);
    EXPECT_GT(numara(mutat, mutat.rect(),
                     [](QRgb c) { return aproape(c, plansa::CULOARE_SELECTIE, 40); }),
              portocalii / 2);
}

TEST_F(PlansaGL, CandSeReconstruiesteIncarcarea) {
    desen_simplu();
    poza();
    ASSERT_TRUE(p->_gl);
    // The first upload may come at the zoom before the view was fitted: start
    // from the middle of its thinning band, so the zoom step below stays inside.
    ASSERT_GT(p->_geom_gl.pas, 0);
    p->z = 1.5 / p->_geom_gl.pas;
    poza();
    const QVariantList k = *p->_gl->cheie;
    const auto seg_a = p->_geom_gl.gaseste("A")->seg;
    const auto tri_a = p->_geom_gl.gaseste("A")->tri;
    ASSERT_TRUE(tri_a);

    // Selection and view alone: masks and the view, no upload.
    ed.selecteaza({"B"});
    poza();
    p->tx += 1000;
    p->z *= 1.5;
    poza();
    ed.selecteaza({});
    EXPECT_EQ(*p->_gl->cheie, k);

    // An unselected shape moved: a new upload, its arrays shifted, not rebuilt.
    ed.selecteaza({});
    ed.seteaza_camp("A", "x", "10");
    poza();
    ASSERT_TRUE(p->_gl);
    EXPECT_NE(*p->_gl->cheie, k);
    const plansa::GeomGL* a = p->_geom_gl.gaseste("A");
    ASSERT_TRUE(a->tri);
    EXPECT_NE(a->seg, seg_a);
    EXPECT_TRUE(((a->seg->col(0) - seg_a->col(0)) == 10).all());
    EXPECT_TRUE((a->seg->col(1) == seg_a->col(1)).all());
    EXPECT_TRUE(((a->tri->col(0) - tri_a->col(0)) == 10).all());

    // A twin pasted in place takes the original's arrays.
    auto a2 = dreptunghi("A2", 10, 0, 120, 80);
    a2->umplere = "#3080c0";
    pune({a2});
    poza();
    EXPECT_EQ(p->_geom_gl.gaseste("A2")->seg, p->_geom_gl.gaseste("A")->seg);

    // A layer colour: rebuilt in the new colour.
    const QVariantList k2 = *p->_gl->cheie;
    ed.seteaza_layer_culoare({"CONTUR"}, "#ff0000");
    poza();
    EXPECT_NE(*p->_gl->cheie, k2);
    EXPECT_TRUE(p->_gl_nume.contains("L"));
}

TEST_F(PlansaGL, EsecTreceLaPictorOSinguraData) {
    desen_simplu();
    poza();
    ASSERT_TRUE(p->_gl);
    // A program name the context never made: the next picture fails.
    p->_gl->prog = 999999;
    p->_fundal.reset();
    testing::internal::CaptureStderr();
    const QImage img = poza();
    p->_fundal.reset();
    poza();
    p->_fundal.reset();
    ed.selecteaza({"A"});
    p->_amanat = std::pair{0.0, 0.0};
    poza();
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(err.rfind("Quilvane: plansa fara OpenGL: ", 0), 0u) << err;
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
    EXPECT_FALSE(p->_gl);
    EXPECT_TRUE(p->_gl_incercat);
    // The very picture that failed is completed by the painter.
    EXPECT_TRUE(aproape(img.pixel(px(20, 20)), QColor("#3080c0"), 3));
}

TEST_F(PlansaGL, FaraGLDinMediu) {
    qputenv("QUILVANE_FARA_GL", "da");
    auto q = proaspata();
    q->resize(800, 600);
    desen_simplu();
    testing::internal::CaptureStderr();
    q->grab();
    const std::string err = testing::internal::GetCapturedStderr();
    qunsetenv("QUILVANE_FARA_GL");
    EXPECT_EQ(err, "");
    EXPECT_FALSE(q->_gl);
    EXPECT_TRUE(q->_gl_incercat);
    EXPECT_TRUE(q->_gl_nume.isEmpty());
}

// A curve flattened finer than the pixels (a text turned into curves) goes up
// thinned to the zoom; zoomed far in, it goes up again with its detail.
TEST_F(PlansaGL, ADenseCurveGoesUpThinnedToTheZoom) {
    PuncteText pt;
    for (int i = 0; i < 2000; ++i) {
        const double a = 2 * std::numbers::pi * i / 2000;
        pt.append({QString::number(50 * std::cos(a)), QString::number(50 * std::sin(a)), "0"});
    }
    pune({polilinie("P", pt, true)});
    p->tot();
    poza();
    ASSERT_TRUE(p->_gl);
    const auto randuri = [&] { return p->_geom_gl.gaseste("P")->seg->rows(); };
    // Each view painted exactly, not scaled from the last picture.
    const auto vezi = [&](double z) {
        p->z = z;
        p->_cost_fundal = 0;
        poza();
    };
    const double z = p->z; // a few pixels a millimetre: the points lie 0.16 mm apart
    EXPECT_LT(randuri(), 2 * 2000 * 3 / 4);
    vezi(z * 1.5);
    const auto k = *p->_gl->cheie;
    vezi(z * 2.5);
    EXPECT_EQ(*p->_gl->cheie, k) << "small zoom steps keep the upload";
    vezi(100);
    EXPECT_GE(randuri(), 2 * 2000) << "every point";
}

TEST_F(PlansaGL, TotRevineDupaOCutieAbsurda) {
    // Parts too big for any view, painted, then undone: Zoom All shows what
    // is left, through the renderer as through the painter.
    auto a = dreptunghi("A", 0, 0, 120, 80);
    a->umplere = "#3080c0";
    pune({a});
    p->tot();
    const QPoint mijloc = px(60, 40);
    ASSERT_EQ(poza().pixelColor(mijloc), QColor("#3080c0"));
    for (const double mare : {1e20, 1e300, 1e308}) {
        SCOPED_TRACE(mare);
        {
            auto pas = ed.un_pas();
            for (int i = 0; i < 10; ++i) {
                auto h = dreptunghi(QString("H%1").arg(i), i * mare, 0, mare, mare / 1e10);
                h->umplere = "#20a040";
                ed.adauga_forma(h, false);
            }
        }
        p->tot();
        poza();
        ed.anuleaza();
        ASSERT_EQ(ed.doc->forme.size(), 1);
        p->tot();
        EXPECT_EQ(poza().pixelColor(mijloc), QColor("#3080c0"));
    }
}

// A drawing installed over one whose D2 had no number for a place: its own
// D2, sharing the name, is uploaded from its own geometry.
TEST_F(PlansaGL, UnDesenNouNuPreiaIncarcareaCeluiDinainte) {
    auto vechi = dreptunghi("D2", 0, 20, 130, 60);
    vechi->campuri.seteaza("x", "nan");
    pune({dreptunghi("D1", 0, 0, 300, 100), vechi});
    p->tot();
    poza();
    ASSERT_TRUE(p->_gl);

    auto doc = std::make_shared<model::Document>();
    doc->forme.append(dreptunghi("D1", 0, 0, 300, 100));
    doc->forme.append(dreptunghi("D2", 613.7, 20, 130, 60));
    ed._incarca(doc, QStringLiteral("/tmp/bun.quilv"));
    p->tot();
    const QImage img = poza();
    img.save(captura_desen("gl_desen_nou"));
    ASSERT_TRUE(p->_gl);
    EXPECT_TRUE(p->_gl_nume.contains("D2"));
    // Ink on each of D2's sides.
    for (const auto& [x, y] :
         {std::pair{613.7, 50.0}, {743.7, 50.0}, {678.7, 20.0}, {678.7, 80.0}}) {
        const QPoint q = px(x, y);
        EXPECT_GT(numara(img, QRect(q - QPoint(2, 2), q + QPoint(2, 2)),
                         [](QRgb c) { return diferenta(c, FUNDAL_PLANSA.rgb()) > 60; }),
                  0)
            << x << ", " << y;
    }
}

// Shapes whose values go beyond the size limit: neither the renderer nor
// the painter beside it takes them, not in the background and not in the
// front picture of a deferred move they are part of.
TEST_F(PlansaGL, FormelePesteLimitaNuSeDeseneaza) {
    auto g = dreptunghi("G", 100, 50, 80, 40);
    g->umplere = "#3080c0";
    pune({g, forma("D1", "dreptunghi", {{"x", "0"}, {"y", "0"}, {"w", "1e100"}, {"h", "10"}}),
          forma("D2", "dreptunghi", {{"x", "0"}, {"y", "20"}, {"w", "1e999"}, {"h", "10"}}),
          forma("C1", "cerc", {{"cx", "5"}, {"cy", "5"}, {"r", "1e300"}}),
          forma("D3", "dreptunghi", {{"x", "nan"}, {"y", "0"}, {"w", "30"}, {"h", "10"}})});
    auto t = forma("T1", "text", {{"x", "0"}, {"y", "30"}, {"h", "1e18"}});
    t->text = "abc";
    pune({t});
    for (const char* n : {"D1", "D2", "C1", "D3", "T1"})
        ASSERT_TRUE(ed.calc->peste_limita.contains(n)) << n;
    p->tot();
    const auto rosii = [](const QImage& img) {
        return numara(img, img.rect(),
                      [](QRgb c) { return qRed(c) > 150 && qGreen(c) < 110 && qBlue(c) < 110; });
    };
    const QImage img = poza();
    img.save(captura_desen("gl_peste_limita"));
    ASSERT_TRUE(p->_gl);
    EXPECT_EQ(p->_gl_nume, QSet<QString>{"G"});
    EXPECT_EQ(p->_gl_rest, QStringList());
    EXPECT_EQ(rosii(img), 0);
    EXPECT_TRUE(aproape(img.pixel(px(140, 70)), QColor("#3080c0"), 3));

    // The picture a slow drag moves covers G alone, drawn in front.
    ed.selecteaza({"D1", "G", "C1"});
    p->_amanat = std::pair{0.0, 0.0};
    p->_deplasare = {30.0 / p->z, 0.0};
    const QImage mutat = poza();
    mutat.save(captura_desen("gl_peste_limita_mutare"));
    ASSERT_TRUE(p->_imagine_sel);
    EXPECT_LT(p->_imagine_sel->imagine.width(), p->width());
    EXPECT_GT(numara(mutat, mutat.rect(),
                     [](QRgb c) { return aproape(c, plansa::CULOARE_SELECTIE, 40); }),
              100);
    EXPECT_EQ(rosii(mutat), 0);
}

// An area GEOS cannot cut into triangles ("Unable to find a convex corner",
// met with traced pictures): the painter fills that shape, the others stay
// on the renderer. It is painted, so nothing says it cannot be: the status
// line keeps what it told (a trace's shape count), and the log stays quiet.
TEST_F(PlansaGL, AnAreaGeosCannotTriangulateIsPaintedWithoutAWord) {
    auto pl = polilinie("P",
                        {{"75.5", "167.5", "0"},
                         {"103.69264626817312", "118.16266239620745", "0"},
                         {"77.04303729173262", "95.29594282619655", "0"},
                         {"60.34101927652955", "157.3833885975182", "0"}},
                        true);
    pl->inele = {{{"93", "111.5", "0"}, {"89.5", "133", "0"}, {"75.5", "123", "0"}},
                 {{"77", "130", "0"}, {"75.5", "127.5", "0"}, {"80", "129.5", "0"}}};
    pl->umplere = "#3080c0";
    auto a = dreptunghi("A", 200, 100, 50, 50);
    a->umplere = "#20a040";
    QStringList mesaje;
    QObject::connect(&ed, &editor::Editor::mesaj, [&mesaje](const QString& m) { mesaje << m; });
    pune({pl, a});
    p->tot();
    testing::internal::CaptureStderr();
    const QImage img = poza();
    poza();
    const std::string jurnal = testing::internal::GetCapturedStderr();
    img.save(captura_desen("gl_fara_triunghiuri"));
    ASSERT_TRUE(p->_gl) << "one shape's area is no reason to leave the renderer";
    EXPECT_TRUE(p->_gl_nume.contains("A"));
    EXPECT_TRUE(p->_gl_rest.contains("P"));
    EXPECT_EQ(mesaje, QStringList()) << mesaje.join(" | ").toStdString();
    EXPECT_EQ(jurnal, "");
    // The polyline's box is laid at its x, y (0, 0): the point (70, 150) of its
    // points, inside the outer ring and clear of the holes.
    EXPECT_TRUE(aproape(img.pixel(px(70 - 60.34101927652955, 150 - 95.29594282619655)),
                        QColor("#3080c0"), 3));
    EXPECT_TRUE(aproape(img.pixel(px(225, 125)), QColor("#20a040"), 3));
}

// A traced picture brings thousands of new fills at once, and the upload cut
// every one into triangles before the window could answer (20 s for a
// dense picture). One upload cuts fills up to its budget of work, in
// drawing order; the painter fills the rest meanwhile, and later uploads
// take them in turn, each within the budget.
TEST_F(PlansaGL, NewFillsPastTheBudgetArePaintedUntilLaterUploads) {
    // Discs of 2000 points each, 40 in all: some twenty uploads' work.
    const int n = 40;
    QList<model::FormaPtr> forme;
    for (int i = 0; i < n; ++i) {
        PuncteText pts;
        for (int k = 0; k < 2000; ++k) {
            const double u = 2 * std::numbers::pi * k / 2000;
            pts.append({QString::number(10 * std::cos(u)), QString::number(10 * std::sin(u)),
                        QStringLiteral("0")});
        }
        auto d = polilinie(QStringLiteral("P%1").arg(i), pts, true);
        d->campuri.seteaza("x", QString::number(30 * (i % 10)));
        d->campuri.seteaza("y", QString::number(30 * (i / 10)));
        d->umplere = "#3080c0";
        forme.append(d);
    }
    for (const model::FormaPtr& f : forme)
        ed.adauga_forma(f, false);
    ed.selecteaza({});
    p->tot();
    const QImage img = poza();
    ASSERT_TRUE(p->_gl);
    EXPECT_LE(p->_gl_lucru, plansa_gl::LUCRU_TRIUNGHIURI);
    const qsizetype pe_gl = p->_gl_nume.size();
    EXPECT_GT(pe_gl, 0);
    ASSERT_FALSE(p->_gl_rest.isEmpty());
    ASSERT_EQ(p->_gl_rest.size(), n - pe_gl);
    // The first in drawing order are cut; the last is filled all the same.
    EXPECT_TRUE(p->_gl_nume.contains("P0"));
    const QString ultima = QStringLiteral("P%1").arg(n - 1);
    EXPECT_EQ(p->_gl_rest.last(), ultima);
    const auto centru = [&](int i) { return px(30 * (i % 10) + 10, 30 * (i / 10) + 10); };
    EXPECT_TRUE(aproape(img.pixel(centru(n - 1)), QColor("#3080c0"), 3));
    EXPECT_TRUE(aproape(img.pixel(centru(0)), QColor("#3080c0"), 3));

    // Each later upload takes more of the ones left, within the budget.
    for (int k = 0; !p->_gl_rest.isEmpty() && k < n; ++k) {
        const qsizetype ramase = p->_gl_rest.size();
        pune({dreptunghi(QStringLiteral("R%1").arg(k), -50, -50 - 20 * k, 10, 10)});
        poza();
        EXPECT_LE(p->_gl_lucru, plansa_gl::LUCRU_TRIUNGHIURI);
        ASSERT_LT(p->_gl_rest.size(), ramase) << k;
    }
    EXPECT_TRUE(p->_gl_nume.contains(ultima));
    EXPECT_TRUE(p->_gl_rest.isEmpty());
}

// One area whose cutting costs more than a whole upload (55,005 points
// on a circle: seconds of GEOS) no longer holds the window up: the painter
// fills it, the rest of the drawing keeps the renderer, and later uploads
// do not try it again until its geometry changes beyond a move.
TEST_F(PlansaGL, OneAreaPastTheBudgetIsPaintedAndNotTriedAgain) {
    const int n = 55005;
    PuncteText pts;
    for (int k = 0; k < n; ++k) {
        const double u = 2 * std::numbers::pi * k / n;
        pts.append({QString::number(40 * std::cos(u)), QString::number(40 * std::sin(u)),
                    QStringLiteral("0")});
    }
    auto d = polilinie(QStringLiteral("P"), pts, true);
    d->umplere = "#3080c0";
    auto a = dreptunghi("A", 100, 0, 30, 30);
    a->umplere = "#20a040";
    pune({d, a});
    p->tot();
    const QImage img = poza();
    ASSERT_TRUE(p->_gl);
    EXPECT_LE(p->_gl_lucru, plansa_gl::LUCRU_TRIUNGHIURI);
    EXPECT_TRUE(p->_gl_nume.contains("A"));
    EXPECT_EQ(p->_gl_rest, QStringList{"P"});
    EXPECT_TRUE(aproape(img.pixel(px(40, 40)), QColor("#3080c0"), 3));
    EXPECT_TRUE(aproape(img.pixel(px(115, 15)), QColor("#20a040"), 3));

    pune({dreptunghi("R", -50, -50, 10, 10)});
    poza();
    EXPECT_EQ(p->_gl_lucru, 0u) << "the area is not cut again";
    ed.seteaza_camp(QStringLiteral("P"), QStringLiteral("x"), QStringLiteral("5"));
    poza();
    EXPECT_EQ(p->_gl_lucru, 0u) << "nor after a move";
    EXPECT_TRUE(p->_gl_rest.contains("P"));
}

// A filled rectangle in 100 x 100 copies 0.01 mm apart across and 1 mm
// apart up: every copy's edges cross the others' in the even-odd
// combining, so cutting it costs minutes at 100 x 1000 and the window was
// lost. The upload stops at its budget, the painter fills the copies, and
// the rest of the drawing stays on the renderer.
TEST_F(PlansaGL, OverlappingCopiesStayWithinTheUploadBudget) {
    auto d = dreptunghi("D1", 0, 0, 100, 0.5);
    d->campuri.seteaza("nx", "100");
    d->campuri.seteaza("ny", "100");
    d->campuri.seteaza("px", "0.01");
    d->campuri.seteaza("py", "1");
    d->umplere = "#00ff00";
    auto a = dreptunghi("A", 120, 0, 30, 30);
    a->umplere = "#20a040";
    pune({d, a});
    p->tot();
    poza();
    ASSERT_TRUE(p->_gl);
    EXPECT_LE(p->_gl_lucru, plansa_gl::LUCRU_TRIUNGHIURI);
    EXPECT_EQ(p->_gl_rest, QStringList{"D1"});
    EXPECT_TRUE(p->_gl_nume.contains("A"));
    // Close up on a row's start, 0.01 mm = 20 pixels: the strips under an
    // odd number of copies are filled, the others not.
    p->z = 2000;
    p->tx = 100;
    p->ty = 900;
    p->_fundal.reset(); // the exact picture, not the scaled one of the old zoom
    QImage img = poza();
    // The painter may paint them from tiles, which come after that paint.
    if (p->_dale) {
        p->_dale->asteapta();
        img = poza();
    }
    img.save(captura_desen("gl_copii_suprapuse"));
    EXPECT_TRUE(aproape(img.pixel(px(0.005, 0.25)), QColor("#00ff00"), 3));
    EXPECT_TRUE(aproape(img.pixel(px(0.025, 0.25)), QColor("#00ff00"), 3));
    EXPECT_TRUE(aproape(img.pixel(px(0.015, 0.25)), FUNDAL_PLANSA, 3));
}
