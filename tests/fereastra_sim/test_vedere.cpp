// The 3D view's camera and navigation, and the cutter meshes, without GL:
// the view is made but never shown.

#include "ajutor_sim.h"

#include <QMouseEvent>
#include <QWheelEvent>
#include <cmath>
#include <random>

using namespace fereastra_sim;

namespace {

std::shared_ptr<simulare::Material> bloc(double w, double h) {
    return std::make_shared<simulare::Material>(0, 0, w, h, 18, 10);
}

TEST(Vedere, FitNamedViewsAndCentring) {
    Vedere3D v;
    EXPECT_EQ(v.yaw, -60.0);
    EXPECT_EQ(v.pitch, 40.0);
    EXPECT_EQ(v.dist, 1000.0);
    EXPECT_EQ(v.tinta, (Vec3{0, 0, 0}));
    EXPECT_TRUE(v.traseu);
    EXPECT_EQ(v.max_textura, 0);
    v.resize(800, 600);
    v.potriveste(); // without a stock: nothing
    EXPECT_EQ(v.dist, 1000.0);
    v.pune_material(bloc(1000, 500));
    EXPECT_EQ(v.dist, 1000.0); // handing over a stock does not move the camera
    struct Caz {
        const char* fel;
        int w;
        double dist;
    };
    for (const Caz& c : {Caz{"iso", 800, 1823.67}, Caz{"sus", 800, 1367.75},
                         Caz{"sus", 400, 2735.50}, Caz{"fata", 800, 1823.67}}) {
        v.resize(c.w, 600);
        v.vedere(c.fel);
        EXPECT_NEAR(v.dist, c.dist, 0.01) << c.fel << " " << c.w;
        EXPECT_EQ(v.tinta, (Vec3{500, 250, -9}));
        EXPECT_TRUE(v._auto);
    }
    v.resize(800, 600);
    v.vedere("iso");
    EXPECT_EQ(v.pitch, 38.0);
    v.centreaza(120, 80);
    EXPECT_EQ(v.tinta, (Vec3{120, 80, 0}));
    EXPECT_EQ(v.dist, 500.0);
    EXPECT_FALSE(v._auto);
    v.dist = 300;
    v.centreaza(1, 2);
    EXPECT_EQ(v.dist, 300.0);
    EXPECT_THROW(v.vedere("jos"), Eroare);
}

TEST(Vedere, Matrices) {
    const Mat4 p = _perspectiva(35.0, 1.0, 5.0, 25000.0);
    EXPECT_NEAR(p[5], 3.1716, 1e-4);
    EXPECT_EQ(p[14], -1.0f);
    EXPECT_NEAR(p[11], 2 * 25000.0 * 5 / (5 - 25000.0), 1e-3);
    // The eye on the -Y side looking at the origin: X stays X, Z goes up the screen.
    const Mat4 v = _priveste({0, -10, 0}, {0, 0, 0});
    EXPECT_NEAR(v[0], 1, 1e-6);
    EXPECT_NEAR(v[6], 1, 1e-6);
    EXPECT_NEAR(v[9], -1, 1e-6);
    EXPECT_NEAR(v[11], -10, 1e-6);
    Vedere3D w;
    w.resize(800, 600);
    w.yaw = -90;
    w.pitch = 0;
    w.dist = 100;
    EXPECT_NEAR(w._ochi()[1], -100, 1e-9);
    // The target lands in the middle of the screen.
    const Mat4 m = w._mvp();
    EXPECT_NEAR(m[3] / m[15], 0, 1e-6);
    EXPECT_NEAR(m[7] / m[15], 0, 1e-6);
}

TEST(Vedere, MouseAndWheel) {
    Vedere3D v;
    v.resize(800, 600);
    const auto muta = [&](QPointF la, Qt::MouseButtons b) {
        QMouseEvent e(QEvent::MouseMove, la, la, Qt::NoButton, b, Qt::NoModifier);
        QCoreApplication::sendEvent(&v, &e);
    };
    QTest::mousePress(&v, Qt::LeftButton, {}, QPoint(100, 100));
    EXPECT_FALSE(v._auto);
    muta({100, 1100}, Qt::LeftButton);
    EXPECT_EQ(v.pitch, 89.9);
    muta({100, -1900}, Qt::LeftButton);
    EXPECT_EQ(v.pitch, -5.0);
    muta({110, -1900}, Qt::LeftButton);
    EXPECT_NEAR(v.yaw, -64.0, 1e-9);
    QTest::mouseRelease(&v, Qt::LeftButton, {}, QPoint(110, 100));
    EXPECT_FALSE(v._mouse);
    muta({500, 500}, Qt::LeftButton); // no gesture: ignored
    EXPECT_NEAR(v.yaw, -64.0, 1e-9);

    // A pan of 10 pixels right in a 600-pixel view at 1000 mm.
    v.resize(800, 600);
    v.yaw = -90;
    v.pitch = 30;
    v.dist = 1000;
    v.tinta = {0, 0, 0};
    QTest::mousePress(&v, Qt::RightButton, {}, QPoint(100, 100));
    muta({110, 100}, Qt::RightButton);
    EXPECT_NEAR(v.tinta[0], -10.51, 0.01);
    EXPECT_NEAR(v.tinta[1], 0, 1e-9);
    QTest::mouseRelease(&v, Qt::RightButton, {}, QPoint(110, 100));

    struct Caz {
        double de_la;
        int delta;
        double la;
    };
    for (const Caz& c : {Caz{1000, 120, 850}, Caz{1000, -120, 1000 / 0.85}, Caz{5.5, 120, 5},
                         Caz{49000, -240, 50000}, Caz{1000, 60, 1000 * std::sqrt(0.85)}}) {
        v.dist = c.de_la;
        v._auto = true;
        QWheelEvent e(QPointF(10, 10), QPointF(10, 10), QPoint(), QPoint(0, c.delta), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(&v, &e);
        EXPECT_NEAR(v.dist, c.la, 1e-9) << c.de_la << " " << c.delta;
        EXPECT_FALSE(v._auto);
    }
}

TEST(Vedere, SetTheCutter) {
    Vedere3D v;
    simulare::Forma f;
    v.pune_scula(simulare::Poz{1, 2, 3}, &f);
    ASSERT_TRUE(v.scula);
    EXPECT_EQ(v.scula->x, 1);
    EXPECT_EQ(v.scula->z, 3);
    v.pune_scula(std::nullopt, nullptr);
    EXPECT_FALSE(v.scula);
}

// The z range and colours of the vertices from `de_la` on, `n` of them.
struct Bucata {
    float z0, z1;
    double raza;
    Culoare c;
};
Bucata bucata(const Varfuri& v, std::size_t de_la, std::size_t n) {
    Bucata b{1e9f, -1e9f, 0, {v[de_la][6], v[de_la][7], v[de_la][8]}};
    for (std::size_t i = de_la; i < de_la + n; ++i) {
        b.z0 = std::min(b.z0, v[i][2]);
        b.z1 = std::max(b.z1, v[i][2]);
        b.raza = std::max(b.raza, std::hypot(double(v[i][0]), double(v[i][1])));
    }
    return b;
}

simulare::Forma forma(const char* tip, double raza, double unghi = 90) {
    simulare::Forma f;
    f.tip = tip;
    f.raza = raza;
    f.unghi = unghi;
    return f;
}

TEST(SculaModel, PartsPerKind) {
    struct Caz {
        const char* nume;
        simulare::Forma f;
        std::size_t varfuri;
        // cutting part: vertices, top, radius, colour; then shank and holder
        std::size_t n_taiere;
        float sus;
        double raza, coada, mandrina;
        Culoare c;
    };
    simulare::Forma pr = forma("forma", 3);
    pr.profil = {{0, 0}, {0, 0}, {2, 1}, {4, 1}, {4, 3}};
    const std::vector<Caz> cazuri{
        {"flat r3", forma("cilindrica", 3), 1008, 336, 12, 3, 3, 8, C_TAIS},
        {"flat r6", forma("cilindrica", 6), 1008, 336, 18, 6, 6, 10.2, C_TAIS},
        {"flat r0", forma("cilindrica", 0), 1008, 336, 12, 0.3, 3, 8, C_TAIS},
        {"unknown kind", forma("ciudat", 3), 1008, 336, 12, 3, 3, 8, C_TAIS},
        {"drill r3", forma("burghiu", 3), 1260, 252 + 336, 12, 3, 3, 8, C_BURGHIU},
        {"V r3 90", forma("v", 3), 1260, 252 + 336, 12, 3, 3, 8, C_TAIS},
        {"ball r3", forma("sferica", 3), 2352, 8 * 168 + 336, 12, 3, 3, 8, C_TAIS},
        // three drawn profile pieces (one rise, a ring, a rise), then the closing piece
        {"form", pr, 3 * 168 + 924 + 84, 3 * 168 + 336, 4.5, 4, 3, 8, C_TAIS},
    };
    for (const Caz& c : cazuri) {
        const Varfuri v = _scula_3d(0, 0, 0, c.f);
        EXPECT_EQ(v.size(), c.varfuri) << c.nume;
        const Bucata t = bucata(v, 0, c.n_taiere);
        EXPECT_NEAR(t.z0, 0, 1e-6) << c.nume;
        EXPECT_NEAR(t.z1, c.sus, 1e-6) << c.nume;
        EXPECT_NEAR(t.raza, c.raza, 1e-5) << c.nume;
        EXPECT_EQ(t.c, c.c) << c.nume;
        const Bucata coada = bucata(v, c.n_taiere, 336);
        EXPECT_NEAR(coada.z0, c.sus, 1e-5) << c.nume;
        EXPECT_NEAR(coada.z1, c.sus + 25, 1e-5) << c.nume;
        EXPECT_NEAR(coada.raza, c.coada, 1e-5) << c.nume;
        EXPECT_EQ(coada.c, C_FREZA) << c.nume;
        const Bucata m = bucata(v, c.n_taiere + 336, 336);
        EXPECT_NEAR(m.z1, c.sus + 55, 1e-5) << c.nume;
        EXPECT_NEAR(m.raza, c.mandrina, 1e-4) << c.nume;
        EXPECT_EQ(m.c, C_MANDRINA) << c.nume;
    }
}

TEST(SculaModel, VBitsAndRings) {
    // A V taller than the cutting part stops at 18 with a top radius under r.
    const Varfuri v = _scula_3d(0, 0, 0, forma("v", 6, 30));
    const Bucata con = bucata(v, 0, 252);
    EXPECT_NEAR(con.z1, 18, 1e-5);
    EXPECT_NEAR(con.raza, 6 * 18 / (6 / std::tan(15 * M_PI / 180)), 1e-4);
    EXPECT_NEAR(bucata(v, 252, 336).z0, 18, 1e-5); // the shoulder cylinder has no height
    // A drill's point is r tan 31° high.
    const Varfuri b = _scula_3d(0, 0, 0, forma("burghiu", 3));
    EXPECT_NEAR(bucata(b, 0, 168).z1, 1.8026, 1e-4);
    // A flat ring's normal points down when the radius grows, up when it shrinks.
    for (const auto& [r0, r1, nz] : {std::array{1.0, 2.0, -1.0}, std::array{2.0, 1.0, 1.0}}) {
        const Varfuri t = _trunchi(0, 0, 1, r0, 1, r1, C_TAIS, 28, false);
        ASSERT_EQ(t.size(), 168u);
        const double n = std::hypot(double(t[0][3]), double(t[0][4]), double(t[0][5]));
        EXPECT_NEAR(t[0][5] / n, nz, 1e-6);
    }
    // A cone's point gets no disc.
    EXPECT_EQ(_trunchi(0, 0, 0, 0, 1, 1, C_TAIS).size(), 168u + 84u);
}

} // namespace

// A framed box fills the view: its corners project inside the picture, and
// a box half as big is seen from closer.
TEST(Vedere, FramingABoxShowsAllOfIt) {
    Vedere3D v;
    v.resize(800, 600);
    v.pune_material(bloc(1000, 500));
    for (const char* fel : {"iso", "sus", "fata"}) {
        v.vedere(fel);
        v.incadreaza(500, 300, 560, 340);
        EXPECT_FALSE(v._auto);
        EXPECT_EQ(v.tinta, (Vec3{530, 320, 0}));
        const Mat4 m = v._mvp();
        for (const auto& [x, y] :
             {std::pair{500.0, 300.0}, {560.0, 300.0}, {500.0, 340.0}, {560.0, 340.0}}) {
            // Rows of the matrix: the clip coordinates of the point (x, y, 0).
            const double cx = m[0] * x + m[1] * y + m[3], cy = m[4] * x + m[5] * y + m[7],
                         cw = m[12] * x + m[13] * y + m[15];
            ASSERT_GT(cw, 0) << fel;
            EXPECT_LT(std::abs(cx / cw), 1.0) << fel;
            EXPECT_LT(std::abs(cy / cw), 1.0) << fel;
        }
        const double d = v.dist;
        v.incadreaza(500, 300, 530, 320);
        EXPECT_LT(v.dist, d) << fel;
    }
}

// The relief a frame draws: the points the view can show, every pas-th of
// them, within the view's pixels; the whole detail once the view is close,
// and the drawing of every cell where the cells are fewer than the pixels.
TEST(Vedere, TheReliefIsDrawnAtMostAtTheViewsResolution) {
    Vedere3D v;
    v.resize(800, 600);
    const int64_t pixeli = 800 * 600;
    // A 2440 x 1220 mm sheet at 0.25 mm: 9760 x 4880 points.
    auto foaie = std::make_shared<simulare::Material>(0, 0, 2440, 1220, 18, 0.25);
    v.pune_material(foaie);
    for (const char* fel : {"sus", "iso", "fata"}) {
        v.vedere(fel);
        const GrilaVazuta g = _grila_vazuta(*foaie, v._mvp(), pixeli);
        EXPECT_LE(g.celule(), pixeli) << fel;
        EXPECT_GT(g.celule(), pixeli / 8) << fel << ": about a cell a pixel";
        EXPECT_GT(g.pas, 1) << fel;
        // The whole sheet is in view: every part of it is drawn.
        EXPECT_EQ(g.i0, 0) << fel;
        EXPECT_EQ(g.j0, 0) << fel;
        EXPECT_EQ(g.i1, foaie->nx - 1) << fel;
        EXPECT_EQ(g.j1, foaie->ny - 1) << fel;
        EXPECT_GE(g.i0 + g.cx * g.pas, g.i1) << fel;
        EXPECT_GE(g.j0 + g.cy * g.pas, g.j1) << fel;
    }
    // Close over a corner from above: the part in view, every point of it.
    v.vedere("sus");
    v.centreaza(100, 100);
    v.dist = 60;
    const GrilaVazuta aproape = _grila_vazuta(*foaie, v._mvp(), pixeli);
    EXPECT_EQ(aproape.pas, 1);
    EXPECT_GT(aproape.celule(), 0);
    EXPECT_LE(aproape.celule(), pixeli);
    EXPECT_LE(aproape.i0, 400); // x = 100 mm is point 400
    EXPECT_GE(aproape.i1, 400);
    EXPECT_LT(aproape.i1 - aproape.i0, 1000);
    // Looking away from the sheet: nothing.
    v.tinta = {10000, 10000, 0};
    EXPECT_EQ(_grila_vazuta(*foaie, v._mvp(), pixeli).celule(), 0);

    // Fewer cells than pixels: every cell, as the whole grid is.
    auto mic = std::make_shared<simulare::Material>(0, 0, 300, 200, 18, 1);
    v.pune_material(mic);
    v.vedere("iso");
    EXPECT_EQ(_grila_vazuta(*mic, v._mvp(), pixeli),
              (GrilaVazuta{0, 0, mic->nx - 1, mic->ny - 1, 1, mic->nx - 1, mic->ny - 1}));
    // The smallest grid, 2 x 2 points: one square.
    auto doi = std::make_shared<simulare::Material>(0, 0, 1, 1, 18, 1);
    v.pune_material(doi);
    v.vedere("iso");
    EXPECT_EQ(_grila_vazuta(*doi, v._mvp(), pixeli).celule(), 1);
}

namespace {

// The lowest of the stock's cells that texel (i, j) of level k stands for,
// NaN when there is none or all are NaN: whole blocks of 2^k a side from a
// multiple of 2^k, the last row and column of a level reaching the stock's
// edge.
float cel_mai_jos(const simulare::Material& m, const Minime& p, size_t k, int i, int j) {
    const Minime::Nivel& n = p.nivele[k];
    const int s = static_cast<int>(k) + 1;
    const int i1 = i == n.nx - 1 ? m.nx : (i + 1) << s, j1 = j == n.ny - 1 ? m.ny : (j + 1) << s;
    float v = NAN;
    for (int b = j << s; b < j1; ++b)
        for (int a = i << s; a < i1; ++a)
            if (!std::isnan(m.z(b, a)) && !(v <= m.z(b, a))) v = m.z(b, a);
    return v;
}

::testing::AssertionResult ca_stocul(const simulare::Material& m, const Minime& p) {
    int nx = m.nx, ny = m.ny;
    for (size_t k = 0; k < p.nivele.size(); ++k) {
        const Minime::Nivel& n = p.nivele[k];
        if (n.nx != std::max(1, nx / 2) || n.ny != std::max(1, ny / 2))
            return ::testing::AssertionFailure() << "level " << k + 1 << " is " << n.nx << " x "
                                                 << n.ny << " over " << nx << " x " << ny;
        for (int j = 0; j < n.ny; ++j)
            for (int i = 0; i < n.nx; ++i) {
                const float a = n.la(i, j), b = cel_mai_jos(m, p, k, i, j);
                if (!(a == b || (std::isnan(a) && std::isnan(b))))
                    return ::testing::AssertionFailure() << "level " << k + 1 << " (" << i << ", "
                                                         << j << "): " << a << " for " << b;
            }
        nx = n.nx;
        ny = n.ny;
    }
    if (nx != 1 || ny != 1)
        return ::testing::AssertionFailure() << "the levels end above one texel";
    return ::testing::AssertionSuccess();
}

} // namespace

// Every texel of the coarser levels is the deepest cut of the cells it
// stands for, at sizes even and odd, square and long, with heights that are
// no number; and kept so from the changed cells alone as cuts go on, each
// level's changed texels within the rectangle it gives.
TEST(Vedere, CoarserLevelsHoldTheDeepestCutUnderThem) {
    std::mt19937 g(40106);
    std::uniform_real_distribution<float> adanc(-18.0f, 0.0f);
    for (const auto& [nx, ny] :
         {std::pair{2, 2}, {3, 2}, {2, 7}, {5, 3}, {64, 48}, {65, 33}, {129, 2}, {100, 257}}) {
        SCOPED_TRACE(testing::Message() << nx << " x " << ny);
        simulare::Material m(0, 0, nx, ny, 18, 1);
        ASSERT_EQ(m.nx, nx);
        ASSERT_EQ(m.ny, ny);
        std::uniform_int_distribution<int> ci(0, nx - 1), cj(0, ny - 1);
        for (int k = 0; k < nx * ny / 3; ++k)
            m.z(cj(g), ci(g)) = adanc(g);
        m.z(cj(g), ci(g)) = NAN;
        Minime p;
        p.reface(m);
        ASSERT_TRUE(ca_stocul(m, p));
        // Cuts, each over a rectangle of cells, the last in the corner
        // where the odd row and column are folded in.
        for (int t = 0; t < 12; ++t) {
            int i0 = ci(g), j0 = cj(g);
            if (t == 11) {
                i0 = nx - 1;
                j0 = ny - 1;
            }
            const int i1 = std::min(nx, i0 + 1 + ci(g) % 5), j1 = std::min(ny, j0 + 1 + cj(g) % 5);
            for (int j = j0; j < j1; ++j)
                for (int i = i0; i < i1; ++i)
                    m.z(j, i) = t % 4 == 3 ? NAN : std::min(m.z(j, i), adanc(g));
            const Minime inainte = p;
            const auto sus = p.actualizeaza(m, {i0, i1, j0, j1});
            ASSERT_TRUE(ca_stocul(m, p)) << "after cut " << t;
            ASSERT_EQ(sus.size(), p.nivele.size());
            for (size_t k = 0; k < p.nivele.size(); ++k)
                for (int j = 0; j < p.nivele[k].ny; ++j)
                    for (int i = 0; i < p.nivele[k].nx; ++i) {
                        const float a = inainte.nivele[k].la(i, j), b = p.nivele[k].la(i, j);
                        const bool schimbat = !(a == b || (std::isnan(a) && std::isnan(b)));
                        const auto [a0, a1, b0, b1] = sus[k];
                        EXPECT_FALSE(schimbat && !(a0 <= i && i < a1 && b0 <= j && j < b1))
                            << "level " << k + 1 << " (" << i << ", " << j << ") after cut " << t;
                    }
        }
    }
}

namespace {

simulare::Segment segment(double x0, double y0, double x1, double y1, double z = -1) {
    return {{x0, y0, z}, {x1, y1, z}, 0, 1, 1, simulare::Miscare::Tip::taiere, 1};
}

// Where a point of the world lands in a view of w × h pixels.
std::array<double, 2> pe_ecran(const Mat4& m, double x, double y, double z, int w, int h) {
    double c[4];
    for (int i = 0; i < 4; ++i)
        c[i] = m[4 * i] * x + m[4 * i + 1] * y + m[4 * i + 2] * z + m[4 * i + 3];
    return {(c[0] / c[3] + 1) / 2 * w, (c[1] / c[3] + 1) / 2 * h};
}

} // namespace

// The toolpath's lines cost a frame what they cross: the estimate is the
// pixels a line covers in the view, clipped to it, at least one a line;
// nothing out of view; a sample stands for the whole list.
TEST(Vedere, TheToolpathsPixelsAreWhatItsLinesCross) {
    Vedere3D v;
    v.resize(800, 600);
    v.pune_material(std::make_shared<simulare::Material>(0, 0, 2440, 1220, 18, 1));
    v.vedere("sus");
    const Mat4 m = v._mvp();
    const auto [ax, ay] = pe_ecran(m, 0, 610, 0.2, 800, 600);
    const auto [bx, by] = pe_ecran(m, 2440, 610, 0.2, 800, 600);
    const double peste = std::hypot(bx - ax, by - ay);
    ASSERT_GT(peste, 500);
    struct Caz {
        const char* ce;
        std::vector<simulare::Segment> s;
        double pixeli;
    };
    const Caz cazuri[] = {
        {"across the sheet", {segment(0, 610, 2440, 610)}, peste},
        {"a billion mm long, clipped to the view", {segment(-1e9, 610, 1e9, 610)}, -1},
        {"out of view", {segment(1e5, 1e5, 2e5, 1e5)}, 0},
        {"a point", {segment(100, 100, 100, 100)}, 1},
        {"a million across it",
         std::vector<simulare::Segment>(1'000'000, segment(0, 610, 2440, 610)), 1e6 * peste},
        {"none", {}, 0},
    };
    for (const Caz& c : cazuri) {
        const double p = _pixeli_traseu(c.s, m, 800, 600);
        if (c.pixeli < 0) {
            EXPECT_GT(p, 800) << c.ce;
            EXPECT_LT(p, 1000 * std::sqrt(2.0) + 10) << c.ce;
        } else {
            EXPECT_NEAR(p, c.pixeli, 0.01 * c.pixeli + 1e-9) << c.ce;
        }
    }
    // Seen from within the stock, a line from behind the eye to before it.
    v.vedere("iso");
    v.dist = 5;
    const double prin = _pixeli_traseu({segment(-1e6, -1e6, 1e6, 1e6, 0)}, v._mvp(), 800, 600);
    EXPECT_TRUE(std::isfinite(prin));
    EXPECT_LT(prin, 2000);
}

// A frame draws every pas-th segment, the least power of two within the
// budget: a program of long moves over the whole sheet is thinned to about
// the budget, not below half of it, and a sheet's ordinary program, or the
// same long moves seen close, is drawn whole.
TEST(Vedere, AFrameDrawsTheToolpathWithinItsBudget) {
    EXPECT_EQ(_pas_traseu(0, 480000), 1);
    EXPECT_EQ(_pas_traseu(BUGET_TRASEU * 480000, 480000), 1);
    EXPECT_EQ(_pas_traseu(BUGET_TRASEU * 480000 + 1, 480000), 2);
    EXPECT_EQ(_pas_traseu(1e300, 480000), 1 << 30);

    Vedere3D v;
    v.resize(800, 600);
    v.pune_material(std::make_shared<simulare::Material>(0, 0, 2440, 1220, 18, 1));
    const int64_t pixeli = 800 * 600;
    const double buget = BUGET_TRASEU * pixeli;
    std::vector<simulare::Segment> lungi;
    for (int i = 0; i < 20000; ++i)
        lungi.push_back(
            segment(i % 2 ? 1e9 : 0, (i / 2) % 1220, i % 2 ? 0 : 1e9, (i / 2 + 1) % 1220));
    simulare::Material foaie(0, 0, 2440, 1220, 18, 1);
    simulare::Forma freza;
    freza.raza = 3;
    const simulare::Program obisnuit(simulare::citeste(sim_test::program_foaie(true)), {{1, freza}},
                                     freza, foaie);
    for (const char* fel : {"sus", "iso", "fata"}) {
        SCOPED_TRACE(fel);
        v.vedere(fel);
        const Mat4 m = v._mvp();
        const int pas = _pas_traseu(_pixeli_traseu(lungi, m, 800, 600), pixeli);
        EXPECT_GT(pas, 1);
        // Every pas-th segment, each counted whole.
        std::vector<simulare::Segment> desenate;
        for (size_t i = 0; i < lungi.size(); i += static_cast<size_t>(pas))
            desenate.push_back(lungi[i]);
        const double exact = _pixeli_traseu(desenate, m, 800, 600);
        ASSERT_LE(desenate.size(), 4096u) << "counted by a sample";
        EXPECT_LE(exact, 1.25 * buget);
        EXPECT_GT(exact, buget / 2.5);
        EXPECT_EQ(_pas_traseu(_pixeli_traseu(obisnuit.segmente, m, 800, 600), pixeli), 1);
    }
    v.vedere("sus");
    v.centreaza(100, 100);
    v.dist = 30;
    EXPECT_LE(_pas_traseu(_pixeli_traseu(lungi, v._mvp(), 800, 600), pixeli), 2);
}
