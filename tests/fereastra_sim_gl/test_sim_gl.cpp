// The 3D view drawing for real, under a virtual X server with Mesa's software
// rasteriser: colours probed in the framebuffer, partial uploads, the texture
// limit, both failure paths, navigation, and the command in the real window.

#include "comun/asteapta.h"
#include "fereastra_sim/ajutor_sim.h"
#include "panou_cam/ajutor_simulare.h"
#include "panou_cam/panou_cam.h"

#include <QAction>
#include <QDir>
#include <QImage>
#include <QScreen>
#include <cmath>

using namespace sim_test;
using fereastra_sim::Vedere3D;

namespace {

bool gl_32() {
    return qgetenv("MESA_GL_VERSION_OVERRIDE") == "3.2";
}

// Saved where the tests' pictures go, for a look.
void salveaza(const QImage& im, const QString& nume) {
    QDir().mkpath(QStringLiteral("desen"));
    im.save(QStringLiteral("desen/") + nume + QStringLiteral(".png"));
}

::testing::AssertionResult aproape(const QImage& im, QPoint p, QColor c) {
    const QColor v = im.pixelColor(p);
    if (std::abs(v.red() - c.red()) <= 3 && std::abs(v.green() - c.green()) <= 3 &&
        std::abs(v.blue() - c.blue()) <= 3)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "at " << p.x() << "," << p.y() << ": " << v.red() << " " << v.green() << " "
           << v.blue() << " instead of " << c.red() << " " << c.green() << " " << c.blue();
}

// Where a world point lands in the view's framebuffer.
QPoint pixel(const Vedere3D& v, const fereastra_sim::Vec3& p) {
    const fereastra_sim::Mat4 m = v._mvp();
    double c[4];
    for (int i = 0; i < 4; ++i)
        c[i] = m[4 * i] * p[0] + m[4 * i + 1] * p[1] + m[4 * i + 2] * p[2] + m[4 * i + 3];
    const double r = v.devicePixelRatioF();
    return {static_cast<int>((c[0] / c[3] + 1) / 2 * v.width() * r),
            static_cast<int>((1 - c[1] / c[3]) / 2 * v.height() * r)};
}

// A 40 × 30 pocket 9 mm deep in zig-zag passes, and a 12 mm slot cut through
// the 18 mm stock beside it; the tool ends high above the far corner.
QString program_gl() {
    QString t =
        QStringLiteral("G21 G90\nT1 M06\nM03 S18000\n(Pocket)\nG0 X10 Y10 Z5\nG1 Z-9 F600\n");
    for (int i = 0; i <= 10; ++i)
        t += QStringLiteral("G1 X%1 Y%2\nG1 Y%3\n")
                 .arg(10 + 4 * i)
                 .arg(i % 2 ? 40 : 10)
                 .arg(i % 2 ? 10 : 40);
    t += QStringLiteral(
        "G0 Z5\n(Slot)\nG0 X66 Y10\nG1 Z-19 F600\nG1 Y40\nG1 X72\nG1 Y10\nG0 Z60\nG0 X0 Y0\nM30\n");
    return t;
}

class Gl : public MediuSim {
protected:
    QPointer<FereastraSim> f;
    void TearDown() override {
        delete f.data();
        MediuSim::TearDown();
    }
    FereastraSim& arata(const Pregatit& p) {
        f = new FereastraSim(nullptr, QStringLiteral("gl"), p);
        f->resize(1100, 750);
        f->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(f));
        return *f;
    }
    // Until the view has started and its limit reached the window.
    void porneste() {
        ASSERT_NE(f->vedere, nullptr);
        EXPECT_TRUE(QTest::qWaitFor([&] { return f->max_textura > 0; }, 10000));
    }
};

TEST_F(Gl, ColoursOfTheBackgroundTheFaceTheCutsAndTheFloor) {
    if (gl_32()) GTEST_SKIP() << "the start-up failure run";
    Vedere3D bare;
    bare.resize(400, 300);
    bare.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&bare));
    const QImage fond = bare.grabFramebuffer();
    EXPECT_TRUE(aproape(fond, {200, 2}, QColor(219, 227, 237)));
    EXPECT_TRUE(aproape(fond, {200, fond.height() - 3}, QColor(148, 161, 178)));

    arata(pregatit(program_gl()));
    porneste();
    EXPECT_EQ(f->stiva->currentWidget(), f->vedere);
    salveaza(f->vedere->grabFramebuffer(), "sim_iso");
    salveaza(f->grab().toImage(), "sim_fereastra");
    f->a_traseu->setChecked(false);
    f->vedere->vedere("sus");
    const QImage im = f->vedere->grabFramebuffer();
    salveaza(im, "sim_sus");
    Vedere3D& v = *f->vedere;
    EXPECT_TRUE(aproape(im, pixel(v, {-1, 50, 0}), QColor(211, 197, 172)));
    // In perspective: each probe at its own depth.
    EXPECT_TRUE(aproape(im, pixel(v, {69, 25, -19}), QColor(84, 93, 105)));
    EXPECT_TRUE(aproape(im, pixel(v, {30, 25, -9}), QColor(150, 118, 79)));
}

TEST_F(Gl, APartialUploadDrawsWhatAFullOneDraws) {
    if (gl_32()) GTEST_SKIP() << "the start-up failure run";
    arata(pregatit(program_gl()));
    porneste();
    f->a_traseu->setChecked(false);
    f->_opreste();
    f->_du_la(0);
    (void)f->vedere->grabFramebuffer();
    // Several cuts, each frame uploading only its changed rectangle.
    for (int i = 1; i <= 5; ++i) {
        f->_du_la(f->prog->total * i / 5);
        ASSERT_TRUE(f->mat->murdar);
        (void)f->vedere->grabFramebuffer();
        EXPECT_FALSE(f->mat->murdar);
    }
    const QImage partial = f->vedere->grabFramebuffer();
    f->vedere->pune_material(f->mat);
    const QImage intreg = f->vedere->grabFramebuffer();
    EXPECT_EQ(partial, intreg);
}

// Steps back by their key upload only the cells they put back: the frame
// equals one drawn from the whole stock uploaded again.
TEST_F(Gl, StepsBackDrawWhatTheWholeStockDraws) {
    if (gl_32()) GTEST_SKIP() << "the start-up failure run";
    arata(pregatit(program_gl()));
    porneste();
    f->a_traseu->setChecked(false);
    f->vedere->vedere("sus");
    (void)f->vedere->grabFramebuffer();
    for (int i = 0; i < 8; ++i) {
        QTest::keyClick(f, Qt::Key_Left, Qt::ControlModifier);
        (void)f->vedere->grabFramebuffer();
        EXPECT_FALSE(f->mat->murdar) << i;
    }
    ASSERT_LT(f->prog->t, f->prog->total);
    const QImage partial = f->vedere->grabFramebuffer();
    f->vedere->pune_material(f->mat);
    EXPECT_EQ(partial, f->vedere->grabFramebuffer());
}

// A long move on a sheet, seen: the progress line and Cancel while it goes,
// the view at the instant when it has got there.
TEST_F(Gl, ALongMoveShowsItsProgress) {
    if (gl_32()) GTEST_SKIP() << "the start-up failure run";
    arata(pregatit(program_foaie(true)));
    porneste();
    f->cb_pas->setCurrentIndex(f->cb_pas->findData(2.0));
    ASSERT_EQ(f->mat->pas, 2.0);
    f->a_traseu->setChecked(false);
    (void)f->vedere->grabFramebuffer();
    fereastra_sim::ceas_ms = [this] { return ceas += 10; };
    const QRect r = f->slider->rect();
    QTest::mouseClick(f->slider, Qt::LeftButton, {}, QPoint(r.width() * 48 / 100, r.center().y()));
    ASSERT_TRUE(f->_tinta);
    for (int i = 0; i < 30; ++i)
        QCoreApplication::processEvents();
    ASSERT_TRUE(f->_tinta);
    EXPECT_TRUE(f->w_drum->isVisible());
    salveaza(f->grab().toImage(), "sim_drum");
    ASTEAPTA_MS(!f->_tinta, 30000);
    EXPECT_FALSE(f->w_drum->isVisible());
    (void)f->vedere->grabFramebuffer();
    EXPECT_FALSE(f->mat->murdar);
    salveaza(f->grab().toImage(), "sim_drum_ajuns");
}

// A sheet at a fine detail has millions of cells: a frame draws at most one
// a pixel of the view, and every one of them once the view is close. One
// quad a cell held the window up 19-51 s a frame at 0.25 mm.
TEST_F(Gl, TheStockIsDrawnAtMostAtTheViewsResolution) {
    if (gl_32()) GTEST_SKIP() << "the start-up failure run";
    arata(pregatit(program_foaie(true)));
    porneste();
    f->cb_pas->setCurrentIndex(f->cb_pas->findData(0.5));
    ASSERT_EQ(f->mat->pas, 0.5);
    Vedere3D& v = *f->vedere;
    const double dpr = v.devicePixelRatioF();
    const auto pixeli = static_cast<int64_t>(std::ceil(v.width() * dpr)) *
                        static_cast<int64_t>(std::ceil(v.height() * dpr));
    ASSERT_GT(static_cast<int64_t>(f->mat->nx) * f->mat->ny, 20 * pixeli);
    const QImage departe = v.grabFramebuffer();
    salveaza(departe, "sim_foaie_05");
    EXPECT_LE(v.grila.celule(), pixeli);
    EXPECT_GT(v.grila.pas, 1);
    // Close from above over a part's corner, by the wheel.
    f->vedere->vedere("sus");
    v.centreaza(40, 40);
    const QPoint mijloc = v.rect().center();
    for (int i = 0; i < 30 && v.dist > 60; ++i) {
        QWheelEvent e(mijloc, v.mapToGlobal(mijloc), QPoint(), QPoint(0, 120), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(&v, &e);
    }
    const QImage aproape_ = v.grabFramebuffer();
    salveaza(aproape_, "sim_foaie_05_aproape");
    EXPECT_EQ(v.grila.pas, 1);
    EXPECT_GT(v.grila.celule(), 0);
    EXPECT_LE(v.grila.celule(), pixeli);
}

// A whole sheet seen in 800 x 600 draws one point of every four cells: each
// shows the deepest cut of the cells it stands for, so a 3 mm slot shows
// wherever it lies between the points, cut before the stock is first drawn
// or after (its coarser levels then taken from the changed cells alone).
TEST_F(Gl, EveryCutShowsWhereTheDetailIsCoarse) {
    if (gl_32()) GTEST_SKIP() << "the start-up failure run";
    Vedere3D v;
    v.resize(800, 600);
    v.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&v));
    v.traseu = false;
    const auto alta = [](QColor a, QColor b) {
        return std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) +
                   std::abs(a.blue() - b.blue()) >
               24;
    };
    simulare::Forma freza;
    freza.raza = 1.5;
    for (const bool dupa : {false, true})
        for (int k = 0; k < 16; ++k) {
            SCOPED_TRACE(testing::Message() << "0.25 mm x " << k << (dupa ? ", cut after" : ""));
            auto m = std::make_shared<simulare::Material>(0, 0, 2440, 1220, 18, 1.0);
            const double x = 1220 + 0.25 * k;
            const auto taie = [&] { m->taie({x, 300, -5}, {x, 900, -5}, freza); };
            if (!dupa) taie();
            v.pune_material(m);
            v.vedere("sus");
            QImage im = v.grabFramebuffer();
            if (dupa) {
                taie();
                im = v.grabFramebuffer();
                EXPECT_FALSE(m->murdar);
            }
            ASSERT_EQ(v.grila.pas, 4);
            const QColor fata = im.pixelColor(pixel(v, {600, 610, 0}));
            const QPoint c = pixel(v, {x, 610, 0});
            bool vazut = false;
            for (int dx = -3; dx <= 3; ++dx)
                vazut |= alta(im.pixelColor(c + QPoint(dx, 0)), fata);
            EXPECT_TRUE(vazut);
            if (k == 9 && dupa) salveaza(im, "sim_foaie_fanta");
        }
}

// Long moves over a whole sheet, each crossing the view: a frame drew them
// all, seconds for a few thousand of them in the software renderer and half
// a minute for a million. The frame draws every few of them, within the
// budget of the view's pixels, and shows them still; a pocket's lines all.
TEST_F(Gl, AFrameDrawsTheToolpathWithinTheViewsBudget) {
    if (gl_32()) GTEST_SKIP() << "the start-up failure run";
    QString lungi = QStringLiteral("G21 G90\nT1 M06\nM03 S18000\nG0 X0 Y0 Z5\nG1 Z-1 F3000\n");
    for (int i = 0; i < 20000; ++i)
        lungi += QStringLiteral("G1 X%1 Y%2\n").arg(i % 2 ? 2440 : 0).arg((i * 7) % 1220);
    for (const bool mult : {true, false}) {
        SCOPED_TRACE(mult ? "long moves" : "a pocket");
        arata(pregatit(mult ? lungi : program_gl()));
        porneste();
        ASTEAPTA_MS(!f->_tinta, 60000);
        f->vedere->vedere("sus");
        const QImage im = f->vedere->grabFramebuffer();
        Vedere3D& v = *f->vedere;
        const double dpr = v.devicePixelRatioF();
        const auto pixeli = static_cast<int64_t>(std::ceil(v.width() * dpr)) *
                            static_cast<int64_t>(std::ceil(v.height() * dpr));
        if (mult) {
            EXPECT_GT(v.pas_traseu, 1);
            EXPECT_LE(v.pixeli_traseu, fereastra_sim::BUGET_TRASEU * pixeli);
            salveaza(im, "sim_traseu_lung");
        } else {
            EXPECT_EQ(v.pas_traseu, 1);
        }
        // The lines still show, in the cuts' blue.
        int albastre = 0;
        for (int y = 0; y < im.height(); y += 3)
            for (int x = 0; x < im.width(); x += 3)
                albastre += aproape(im, {x, y}, QColor(46, 110, 224)) ? 1 : 0;
        EXPECT_GT(albastre, 20);
        delete f.data();
    }
}

// A drag of the timeline redraws as it goes while frames are quick; when
// they are slow, the stock is drawn once the drag ends.
TEST_F(Gl, ADragWaitsForItsEndWhenFramesAreSlow) {
    if (gl_32()) GTEST_SKIP() << "the start-up failure run";
    arata(pregatit(program_gl()));
    porneste();
    const QRect r = f->slider->rect();
    const int y = r.center().y();
    for (const bool lent : {false, true}) {
        (void)f->vedere->grabFramebuffer();
        QTest::mousePress(f->slider, Qt::LeftButton, {}, QPoint(r.width() - 4, y));
        QTest::qWait(30); // the press's own frame
        for (const int x : {r.width() * 3 / 4, r.width() / 2, r.width() / 3}) {
            // as the last frame measured it
            f->vedere->ms_cadru = lent ? 10 * fereastra_sim::CADRU_LENT_MS : 0;
            QTest::mouseMove(f->slider, QPoint(x, y));
            if (lent) {
                QTest::qWait(30);
                EXPECT_TRUE(f->mat->murdar) << x; // not drawn yet
            } else {
                ASTEAPTA_MS(!f->mat->murdar, 5000);
            }
        }
        QTest::mouseRelease(f->slider, Qt::LeftButton, {}, QPoint(r.width() / 3, y));
        ASTEAPTA_MS(!f->mat->murdar, 5000);
        EXPECT_FALSE(f->vedere->amana);
    }
}

TEST_F(Gl, ADetailOverTheTextureLimitFallsBackToAutomatic) {
    if (gl_32()) GTEST_SKIP() << "the start-up failure run";
    arata(pregatit(QStringLiteral("T1 M6\nM3 S1000\nG0 X10 Y13 Z5\nG1 Z-1 F600\nG1 X1990\n")));
    porneste();
    EXPECT_EQ(f->max_textura, 16384);
    ASSERT_EQ(f->cb_pas->itemData(1).toDouble(), 0.1);
    f->cb_pas->setCurrentIndex(1);
    ASSERT_EQ(avertismente.size(), 1);
    EXPECT_EQ(avertismente[0], "3D simulation | The detail of 0.1 mm is too fine for this video "
                               "card; choose a larger one.");
    EXPECT_EQ(f->cb_pas->currentIndex(), 0);
    EXPECT_LE(std::max(f->mat->nx, f->mat->ny), 16384);
    EXPECT_EQ(f->stiva->currentWidget(), f->vedere);
}

TEST_F(Gl, AFrameThatFailsStopsTheViewOnce) {
    if (gl_32()) GTEST_SKIP() << "the start-up failure run";
    arata(pregatit(program_gl()));
    porneste();
    QSignalSpy erori(f->vedere, &Vedere3D::eroare);
    f->vedere->pune_material(std::make_shared<simulare::Material>(0, 0, 16385, 2, 18, 1));
    (void)f->vedere->grabFramebuffer();
    (void)f->vedere->grabFramebuffer();
    QTest::qWait(50);
    ASSERT_EQ(erori.count(), 1);
    EXPECT_TRUE(erori[0][0].toString().startsWith("The 3D view stopped: "));
    EXPECT_EQ(f->stiva->currentWidget(), f->l_fara_gl);
    EXPECT_EQ(f->l_fara_gl->text(), erori[0][0].toString());
    // The window goes on without a picture.
    f->_du_la(0);
    EXPECT_EQ(f->slider->value(), 0);
}

TEST_F(Gl, AStartUpFailureShowsItsMessage) {
    if (!gl_32()) GTEST_SKIP() << "only with OpenGL held at 3.2";
    arata(pregatit(program_gl()));
    EXPECT_TRUE(QTest::qWaitFor([&] { return f->stiva->currentWidget() == f->l_fara_gl; }, 10000));
    EXPECT_TRUE(f->l_fara_gl->text().startsWith(
        "The 3D view cannot start on this computer (OpenGL 3.3 is needed): "))
        << f->l_fara_gl->text().toStdString();
    salveaza(f->grab().toImage(), "sim_fara_gl");
    f->_start_stop();
    EXPECT_TRUE(f->ruleaza);
}

TEST_F(Gl, DragAndWheelMoveTheCamera) {
    if (gl_32()) GTEST_SKIP() << "the start-up failure run";
    arata(pregatit(program_gl()));
    porneste();
    Vedere3D& v = *f->vedere;
    const double yaw = v.yaw, pitch = v.pitch, dist = v.dist;
    QTest::mousePress(&v, Qt::LeftButton, {}, QPoint(200, 200));
    muta_mouse(&v, QPointF(210, 205));
    muta_mouse(&v, QPointF(220, 210));
    QTest::mouseRelease(&v, Qt::LeftButton, {}, QPoint(220, 210));
    EXPECT_NEAR(v.yaw, yaw - 8, 1e-9);
    EXPECT_NEAR(v.pitch, pitch + 4, 1e-9);
    QWheelEvent e(QPointF(200, 200), v.mapToGlobal(QPointF(200, 200)), QPoint(), QPoint(0, 120),
                  Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(&v, &e);
    EXPECT_NEAR(v.dist, dist * 0.85, 1e-9);
    EXPECT_FALSE(v._auto);
    salveaza(v.grabFramebuffer(), "sim_rotit");
}

// The command in the real main window.
using Comanda = ajutor::SimulareFereastra;

TEST_F(Comanda, TheSimulationOpensAboveTheMainWindowWithTheKeys) {
    if (gl_32()) GTEST_SKIP() << "the start-up failure run";
    fa();
    f->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(f.get()));
    EXPECT_EQ(act("simulare")->shortcut(), QKeySequence("Ctrl+Shift+M"));
    QTest::keyClick(f.get(), Qt::Key_M, Qt::ControlModifier | Qt::ShiftModifier);
    // An empty job: the reason, and no window.
    ASSERT_EQ(avert.size(), 1u);
    EXPECT_EQ(avert[0].titlu, "3D simulation");
    EXPECT_TRUE(avert[0].text.startsWith("There is nothing to cut: "));
    ASSERT_NE(pagina(), nullptr);
    EXPECT_TRUE(pagina()->isVisible());
    EXPECT_EQ(sim(), nullptr);

    ed().adauga_forma(ajutor::dreptunghi("A", 0, 0, 120, 80));
    auto o = std::make_shared<lucrare::Operatie>();
    o->forme = {"A"};
    o->adancime = 6;
    o->scula = cam_test::scula(6).in_dict();
    lucrare::Lucrare luc(std::nullopt, {o});
    luc.in_document(*ed().doc);
    ed().recalculeaza();
    act("simulare")->trigger();
    QPointer<FereastraSim> s = sim();
    ASSERT_FALSE(s.isNull());
    EXPECT_TRUE(s->isVisible());
    EXPECT_TRUE(QTest::qWaitForWindowExposed(s));
    EXPECT_EQ(s->size(), QSize(1152, 921));
    EXPECT_EQ(s->windowHandle()->transientParent(), f->windowHandle());
    EXPECT_EQ(s->slider->value(), 10000);
    EXPECT_TRUE(QTest::qWaitFor([&] { return s->max_textura > 0; }, 10000));
    EXPECT_EQ(s->stiva->currentWidget(), s->vedere);
    salveaza(s->grab().toImage(), "sim_program");
    // In front, with the keys: under a window manager it opened behind the
    // main window, and its command seemed to do nothing.
    EXPECT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == s.data(); }, 5000));
    s->vedere->setFocus();
    QTest::keyClick(s->vedere, Qt::Key_Space);
    EXPECT_TRUE(s->ruleaza);
    QTest::qWait(100);
    EXPECT_LT(s->prog->t, s->prog->total);
    QTest::keyClick(s->vedere, Qt::Key_End);
    EXPECT_FALSE(s->ruleaza);
    EXPECT_EQ(s->prog->t, s->prog->total);
    s->close();
    (void)QTest::qWaitFor([&] { return s.isNull(); }, 5000);
    EXPECT_TRUE(s.isNull());
    EXPECT_TRUE(f->isVisible());
}

} // namespace
