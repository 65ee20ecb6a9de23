// The simulated stock: its grid, its refusals, cutting along straight pieces
// and the dirty box; and the height grid it shares with the relief.

#include "ajutor_simulare.h"
#include "operatii/operatii.h"

#include <cmath>
#include <gtest/gtest.h>
#include <random>

using namespace simulare;

namespace {

using Murdar = std::optional<std::array<int, 4>>;

Forma forma(const char* tip, double raza, double unghi = 90.0) {
    Forma f;
    f.tip = QString::fromLatin1(tip);
    f.raza = raza;
    f.unghi = unghi;
    if (f.tip == QLatin1String("forma"))
        f.profil = {{0, 0}, {raza / 3, 0.2}, {raza * 2 / 3, 1.5}, {raza, 4}};
    return f;
}

// The cut as the rule states it, cell by cell over the whole candidate box.
void taie_model(Material& m, const Poz& p0, const Poz& p1, const Forma& f) {
    double ax = p0.x - m.x0, ay = p0.y - m.y0, az = p0.z;
    double bx = p1.x - m.x0, by = p1.y - m.y0, bz = p1.z;
    if (std::min(az, bz) >= 0.0) return;
    const double r = std::max(f.raza, 0.71 * m.pas);
    const auto cl = [](double v, int hi) { return static_cast<int>(std::clamp(v, 0.0, 1.0 * hi)); };
    const int i0 = cl(std::floor((std::min(ax, bx) - r) / m.pas), m.nx);
    const int i1 = cl(std::ceil((std::max(ax, bx) + r) / m.pas) + 1, m.nx);
    const int j0 = cl(std::floor((std::min(ay, by) - r) / m.pas), m.ny);
    const int j1 = cl(std::ceil((std::max(ay, by) + r) / m.pas) + 1, m.ny);
    if (i0 >= i1 || j0 >= j1) return;
    const double vx = bx - ax, vy = by - ay;
    const bool coborare = vx * vx + vy * vy < 1e-12;
    if (coborare) az = bz = std::min(az, bz);
    const float l2 = static_cast<float>(vx * vx + vy * vy);
    bool atins = false;
    for (int j = j0; j < j1; ++j)
        for (int i = i0; i < i1; ++i) {
            const float dx = static_cast<float>((i + 0.5) * m.pas) - static_cast<float>(ax);
            const float dy = static_cast<float>((j + 0.5) * m.pas) - static_cast<float>(ay);
            float t =
                coborare ? 0.0f : (dx * static_cast<float>(vx) + dy * static_cast<float>(vy)) / l2;
            t = std::clamp(t, 0.0f, 1.0f);
            const float ex = dx - t * static_cast<float>(vx), ey = dy - t * static_cast<float>(vy);
            const float e2 = ex * ex + ey * ey;
            if (!(e2 <= static_cast<float>(r * r))) continue;
            atins = true;
            float zz = static_cast<float>(az) + t * static_cast<float>(bz - az);
            if (f.tip != QLatin1String("cilindrica")) {
                const float e = std::sqrt(e2);
                float h = 0;
                f.ridicare(std::span<const float>(&e, 1), std::span<float>(&h, 1));
                zz += h;
            }
            zz = std::max(zz, static_cast<float>(m.fund));
            m.z(j, i) = std::min(m.z(j, i), zz);
        }
    if (atins) m._marcheaza(i0, i1, j0, j1);
}

// From a cell's centre to the move in XY (a plunge: to its point).
double distanta(const Material& m, int i, int j, const Poz& p0, const Poz& p1) {
    const double cx = m.x0 + (i + 0.5) * m.pas, cy = m.y0 + (j + 0.5) * m.pas;
    const double vx = p1.x - p0.x, vy = p1.y - p0.y, l2 = vx * vx + vy * vy;
    const double t =
        l2 < 1e-12 ? 0.0 : std::clamp(((cx - p0.x) * vx + (cy - p0.y) * vy) / l2, 0.0, 1.0);
    return std::hypot(cx - p0.x - t * vx, cy - p0.y - t * vy);
}

TEST(MaterialSimulat, GridOfTheBlock) {
    const Material m(0, 0, 100, 50, 18, 0.5);
    EXPECT_EQ(m.nx, 200);
    EXPECT_EQ(m.ny, 100);
    EXPECT_EQ(m.fund, -20.0);
    EXPECT_EQ(m.z.ny(), 100);
    EXPECT_EQ(m.z.nx(), 200);
    EXPECT_FALSE(m.murdar);
    for (float v : m.z.celule())
        ASSERT_EQ(v, 0.0f);
    struct Caz {
        double latime, pas;
        int nx;
    };
    for (const Caz c : {Caz{100.3, 0.5, 201}, Caz{0.05, 0.1, 2}, Caz{100, 0.1, 1000}, Caz{-5, 1, 2},
                        Caz{0, 1, 2}})
        EXPECT_EQ(Material(3, 4, c.latime, 1, 18, c.pas).nx, c.nx) << c.latime;
}

TEST(MaterialSimulat, BlocksThatCannotBeMadeAreRefusedBeforeAnyAllocation) {
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Caz {
        double x0, latime, inaltime, pas;
        const char* mesaj;
    };
    const Caz cazuri[] = {
        {0, 1e300, 1e300, 0.1,
         "The simulated block is too large: 1e+301 × 1e+301 points at 0.1 mm."},
        {0, 8001, 8000, 1, "The simulated block is too large: 8001 × 8000 points at 1 mm."},
        {0, 100, 100, 0, "The simulated block is too large: inf × inf points at 0 mm."},
        {0, 100, 100, -1, "The simulated block is too large: 2 × 2 points at -1 mm."},
        {0, 100, 100, 1e-300,
         "The simulated block is too large: 1e+302 × 1e+302 points at 1e-300 mm."},
        {0, nan, 100, 1, "The simulated block is too large: nan × 100 points at 1 mm."},
        {inf, 100, 100, 1, "The simulated block is too large: 100 × 100 points at 1 mm."},
    };
    for (const Caz& c : cazuri) {
        try {
            Material(c.x0, 0, c.latime, c.inaltime, 18, c.pas);
            ADD_FAILURE() << c.mesaj;
        } catch (const operatii::EroareArgument& e) {
            EXPECT_EQ(e.mesaj().toStdString(), c.mesaj);
        }
    }
    // a manual step may pass the automatic step's budget
    EXPECT_EQ(Material(0, 0, 3000, 2000, 18, 1).nx, 3000);
}

TEST(MaterialSimulat, PlungesRampsAndTheFloor) {
    Material m(0, 0, 40, 40, 18, 0.5);
    m.taie({20, 20, 5}, {20, 20, -3}, forma("cilindrica", 3));
    for (int j = 0; j < m.ny; ++j)
        for (int i = 0; i < m.nx; ++i) {
            const double d = std::hypot((i + 0.5) * 0.5 - 20, (j + 0.5) * 0.5 - 20);
            ASSERT_EQ(m.z(j, i), d <= 3 ? -3.0f : 0.0f) << i << "," << j;
        }
    // no cut goes below the floor
    m.taie({5, 5, -30}, {5, 5, -30}, forma("cilindrica", 1));
    EXPECT_EQ(m.z(10, 10), -20.0f);

    // a reach of 0.71 × pas takes the four cells around a corner, and no other
    Material g(0, 0, 10, 10, 18, 2.0);
    g.taie({2, 2, 1}, {2, 2, -1}, forma("cilindrica", 0.1));
    for (int j = 0; j < g.ny; ++j)
        for (int i = 0; i < g.nx; ++i)
            EXPECT_EQ(g.z(j, i), i < 2 && j < 2 ? -1.0f : 0.0f) << i << "," << j;

    // a ramp: the tip height at the nearest point of the move
    Material r(0, 0, 40, 40, 18, 1.0);
    r.taie({10, 10, 0}, {30, 10, -2}, forma("cilindrica", 3));
    EXPECT_EQ(r.z(12, 20), static_cast<float>(-1.05));
    EXPECT_EQ(r.z(10, 7), 0.0f); // beyond the start ...
    ASSERT_TRUE(r.murdar);
    EXPECT_LE((*r.murdar)[0], 7);  // ... yet inside the dirty box
    EXPECT_EQ(r.z(10, 32), -2.0f); // beyond the end: the end's height
}

TEST(MaterialSimulat, DepthsAndCuttersBeyondFloatRangeNeverLeaveANaN) {
    struct Caz {
        Poz p0, p1;
        Forma f;
        float dedesubt; // the height under the move's start
    };
    const Caz cazuri[] = {
        // far below the floor, the ramp's ends differing by more than float32 holds
        {{10, 10, -3e60}, {10.5, 10.2, -2.9e60}, forma("cilindrica", 3), -20.0f},
        {{10, 10, -3e60}, {10, 10, -3e60}, forma("sferica", 3), -20.0f},
        {{10, 10, -1e300}, {30, 10, 1e300}, forma("v", 3, 60), -20.0f},
        // a cutter whose radius float32 cannot hold cuts nothing it cannot compute
        {{10, 10, -1}, {30, 10, -1}, forma("sferica", 1e39), 0.0f},
    };
    for (const Caz& c : cazuri) {
        Material m(0, 0, 40, 40, 18, 1.0);
        m.taie(c.p0, c.p1, c.f);
        for (float v : m.z.celule())
            ASSERT_TRUE(v >= -20.0f && v <= 0.0f) << v;
        EXPECT_EQ(m.z(10, 10), c.dedesubt) << c.p0.z;
    }
}

TEST(MaterialSimulat, DirtyBox) {
    Material m(0, 0, 40, 40, 18, 1.0);
    // above the top face: nothing, not even the dirty box
    m.taie({10, 10, 0}, {20, 10, 5}, forma("cilindrica", 3));
    EXPECT_FALSE(m.murdar);
    // outside the field: nothing
    m.taie({100, 100, -1}, {120, 100, -1}, forma("cilindrica", 3));
    EXPECT_FALSE(m.murdar);
    m.taie({10, 10, -3}, {20, 10, -3}, forma("cilindrica", 3));
    const Murdar dupa_taiere = m.murdar;
    EXPECT_EQ(dupa_taiere, (std::array<int, 4>{7, 24, 7, 14}));
    // cutting higher changes no height yet marks the candidate box
    const Tablou inainte = m.copie();
    m.murdar.reset();
    m.taie({10, 10, -1}, {20, 10, -1}, forma("cilindrica", 3));
    EXPECT_TRUE(m.z.identic(inainte));
    EXPECT_EQ(m.murdar, dupa_taiere);
    // a box reaching no cell centre leaves the dirty box as it was
    m.murdar.reset();
    m.taie({-0.5, -0.5, -1}, {-0.5, -0.5, -1}, forma("cilindrica", 0.01));
    EXPECT_TRUE(m.z(0, 0) == 0.0f && !m.murdar);

    Material b(0, 0, 20, 20, 18, 1.0);
    b._marcheaza(2, 5, 3, 4);
    b._marcheaza(4, 9, 0, 2);
    EXPECT_EQ(b.murdar, (std::array<int, 4>{2, 9, 0, 4}));
    b.reset();
    EXPECT_EQ(b.murdar, (std::array<int, 4>{0, 20, 0, 20}));
    b.murdar.reset();
    b.pune(-1.5f);
    EXPECT_EQ(b.murdar, (std::array<int, 4>{0, 20, 0, 20}));
    EXPECT_EQ(b.z(3, 4), -1.5f);
}

TEST(MaterialSimulat, HeightsGoInWholeOrNotAtAll) {
    Material m(0, 0, 4, 3, 18, 1.0);
    const float* buffer = m.z.date();
    std::vector<float> rand_major(12);
    for (int k = 0; k < 12; ++k)
        rand_major[static_cast<size_t>(k)] = -0.25f * static_cast<float>(k);
    m.pune(rand_major.data(), 3, 4);
    EXPECT_EQ(m.z(2, 1), -2.25f);  // row 2, column 1
    EXPECT_EQ(m.z.date(), buffer); // the same buffer for the display
    const Tablou dupa = m.copie();
    m.murdar.reset();
    EXPECT_THROW(m.pune(rand_major.data(), 4, 3), operatii::EroareArgument);
    EXPECT_THROW(m.pune(Tablou(3, 5)), operatii::EroareArgument);
    EXPECT_TRUE(m.z.identic(dupa));
    EXPECT_FALSE(m.murdar);
    // heights may rise again from a snapshot
    m.pune(Tablou(3, 4, 0.0f));
    EXPECT_EQ(m.z(2, 1), 0.0f);
}

TEST(MaterialSimulat, GridWithNoHeights) {
    Tablou t(2, 3, std::numeric_limits<float>::quiet_NaN());
    t(1, 2) = -4.0f;
    const Tablou p = t.plina();
    EXPECT_EQ(p(0, 0), 0.0f);
    EXPECT_EQ(p(1, 2), -4.0f);
    EXPECT_TRUE(std::isnan(t(0, 0)));
    EXPECT_TRUE(t.identic(t)); // NaN equals itself bit for bit
    EXPECT_FALSE(t.identic(p));
}

TEST(MaterialSimulat, MovesFarBeyondTheFieldCutWhereTheyCrossIt) {
    Material m(0, 0, 100, 20, 18, 1.0);
    m.taie({-1e300, 10, -1}, {1e300, 10, -1}, forma("cilindrica", 1));
    for (int i = 0; i < m.nx; ++i) {
        ASSERT_EQ(m.z(9, i), -1.0f) << i;
        ASSERT_EQ(m.z(10, i), -1.0f) << i;
        ASSERT_EQ(m.z(8, i), 0.0f) << i;
    }
    EXPECT_EQ(m.murdar, (std::array<int, 4>{0, 100, 9, 12}));
    // a descending line from far away reaches the field at its own height there
    Material d(0, 0, 10, 10, 18, 1.0);
    d.taie({-1e6, 5, 1e6 - 1}, {1e6, 5, -1e6 - 1}, forma("cilindrica", 0.5));
    EXPECT_NEAR(d.z(5, 5), -6.5, 1e-3);
    EXPECT_NEAR(d.z(5, 2), -3.5, 1e-3);
}

TEST(MaterialSimulat, CutsEqualTheCellByCellRuleOverTheWholeBox) {
    std::mt19937 g(5);
    // steep cones and undercut profiles would magnify the rounding of a clipped move
    std::uniform_real_distribution<double> xy(-20, 120), z(-25, 3), r(0.05, 8), u(10, 170);
    const char* tipuri[] = {"cilindrica", "v", "sferica", "burghiu", "forma"};
    for (int k = 0; k < 400; ++k) {
        Material a(3, -2, 100, 80, 18, k % 3 == 0 ? 0.5 : 1.0);
        Material b = a;
        const Forma f = forma(tipuri[k % 5], r(g), u(g));
        for (int n = 0; n < 4; ++n) {
            Poz p0{xy(g), xy(g), z(g)}, p1{xy(g), xy(g), z(g)};
            if (n == 3) p1 = {p0.x, p0.y, z(g)}; // a plunge
            const bool inauntru = p0.x > 4 && p0.x < 102 && p1.x > 4 && p1.x < 102 && p0.y > -1 &&
                                  p0.y < 77 && p1.y > -1 && p1.y < 77;
            a.taie(p0, p1, f);
            taie_model(b, p0, p1, f);
            ASSERT_EQ(a.murdar, b.murdar)
                << k << " " << n << ": " << p_(p0).toStdString() << " > " << p_(p1).toStdString()
                << " " << f.tip.toStdString() << " r " << f.raza;
            for (int j = 0; j < a.ny; ++j)
                for (int i = 0; i < a.nx; ++i) {
                    if (inauntru) {
                        ASSERT_EQ(a.z(j, i), b.z(j, i)) << k << " cell " << i << "," << j;
                        continue;
                    }
                    // a move clipped to the field rounds otherwise: only cells at
                    // the very edge of the reach may come out on the other side
                    if (std::fabs(a.z(j, i) - b.z(j, i)) <= 1e-3) continue;
                    const double d = distanta(a, i, j, p0, p1);
                    ASSERT_LT(std::fabs(d - std::max(f.raza, 0.71 * a.pas)), 1e-3)
                        << k << " cell " << i << "," << j << " " << a.z(j, i) << " vs " << b.z(j, i)
                        << " move " << p_(p0).toStdString() << " > " << p_(p1).toStdString()
                        << " r " << f.raza << " d " << d;
                }
            if (!inauntru) { // the rounding of a clipped move does not add up
                b.pune(a.z);
                b.murdar = a.murdar;
            }
        }
    }
}

TEST(MaterialSimulat, AutomaticStep) {
    struct Caz {
        double w, h, pas;
    };
    for (const Caz c :
         {Caz{100, 100, 0.1}, Caz{200, 200, 0.1}, Caz{400, 400, 0.25}, Caz{1000, 600, 0.5},
          Caz{2800, 2070, 2.0}, Caz{5000, 5000, 2.0}, Caz{2000, 2000, 1.0}})
        EXPECT_EQ(pas_automat(c.w, c.h), c.pas) << c.w << " × " << c.h;
}

} // namespace
