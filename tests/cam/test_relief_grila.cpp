// Relief height grids: picture heights and their cache, smoothing, sampling,
// distances and edge profiles, and the grid of pictures and shapes.

#include "cam/relief.h"
#include "geometrie/geos.h"

#include <QImage>
#include <cmath>
#include <gtest/gtest.h>
#include <random>

using namespace relief;

namespace {

Arie dreptunghi(double x0, double y0, double x1, double y1) {
    return trasee::arie(geos::poligon({{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}}));
}

QImage gri(int w, int h, uint16_t v) {
    QImage img(w, h, QImage::Format_Grayscale16);
    for (int j = 0; j < h; ++j) {
        auto* r = reinterpret_cast<uint16_t*>(img.scanLine(j));
        for (int i = 0; i < w; ++i)
            r[i] = v;
    }
    return img;
}

// A picture placed on [x0, x0 + w] × [y0, y0 + h]: u runs with x, v down from the top.
Poza poza(ValoriPoza v, double x0, double y0, double w, double h) {
    return Poza{std::move(v),
                {1 / w, 0, 0, -1 / h, -x0 / w, (y0 + h) / h},
                dreptunghi(x0, y0, x0 + w, y0 + h)};
}

ValoriPoza valori(Tablou t) {
    static uint64_t n = 1'000'000;
    return {std::make_shared<const Tablou>(std::move(t)), n++};
}

float la(const Grila& g, double x, double y) {
    return g.z(static_cast<int>((y - g.y0) / g.pas), static_cast<int>((x - g.x0) / g.pas));
}

} // namespace

TEST(ReliefPoze, NegruZeroAlbUnuSiRanduriCuUmplutura) {
    _goleste_poze();
    // Three 16-bit pixels take 6 bytes; QImage pads each row to 8.
    QImage img = gri(3, 2, 0);
    ASSERT_EQ(img.bytesPerLine(), 8);
    auto* r = reinterpret_cast<uint16_t*>(img.scanLine(0));
    r[2] = 65535;
    r[3] = 12345; // padding, never a pixel
    const ValoriPoza v = valori_poza("a", img);
    ASSERT_EQ(v.valori->nx(), 3);
    ASSERT_EQ(v.valori->ny(), 2);
    EXPECT_EQ((*v.valori)(0, 0), 0.0f);
    EXPECT_EQ((*v.valori)(0, 2), 1.0f);
    EXPECT_EQ((*v.valori)(1, 2), 0.0f);
    // A colour picture reads through the library's grey conversion.
    QImage rgb(2, 1, QImage::Format_RGB32);
    rgb.setPixel(0, 0, qRgb(255, 255, 255));
    rgb.setPixel(1, 0, qRgb(0, 0, 0));
    const ValoriPoza c = valori_poza("rgb", rgb);
    EXPECT_EQ((*c.valori)(0, 0), 1.0f);
    EXPECT_EQ((*c.valori)(0, 1), 0.0f);
}

TEST(ReliefPoze, RazeleNetezirii) {
    // A white pixel on black spreads over exactly 6k + 1 pixels each way.
    Tablou a(41, 41, 0.0f);
    a(20, 20) = 1.0f;
    const struct {
        double raza;
        int k;
    } cazuri[] = {{0.84, 0}, {0.85, 0}, {0.86, 1}, {4.25, 2}, {5.1, 3}};
    for (const auto& c : cazuri) {
        SCOPED_TRACE(c.raza);
        const Tablou n = netezeste(a, c.raza);
        int lat = 0;
        for (int i = 0; i < 41; ++i)
            lat += n(20, i) > 0;
        EXPECT_EQ(lat, c.k == 0 ? 1 : 6 * c.k + 1);
        double s = 0;
        for (float v : n.celule())
            s += v;
        EXPECT_NEAR(s, 1.0, 1e-5);
    }
    // A uniform picture stays as it is, edges included, even with a window
    // far longer than the picture, and a hostile radius allocates nothing more.
    Tablou u(5, 7, 0.25f);
    for (double r : {3.0, 100.0, 1e12}) {
        const Tablou n = netezeste(u, r);
        for (float v : n.celule())
            EXPECT_FLOAT_EQ(v, 0.25f);
    }
}

TEST(ReliefPoze, MediaRepetaRandurileDeMargine) {
    Tablou a(3, 1);
    a(0, 0) = 0;
    a(1, 0) = 3;
    a(2, 0) = 6;
    const Tablou m = _medie(a, 2);
    // Row 0: 0 0 0 3 6; row 1: 0 0 3 6 6; row 2: 0 3 6 6 6.
    EXPECT_FLOAT_EQ(m(0, 0), 9.0f / 5);
    EXPECT_FLOAT_EQ(m(1, 0), 15.0f / 5);
    EXPECT_FLOAT_EQ(m(2, 0), 21.0f / 5);
}

TEST(ReliefPoze, CacheSaptesprezeceIntrari) {
    _goleste_poze();
    const QImage img = gri(4, 4, 30000);
    const ValoriPoza prima = valori_poza("p", img, 2.41);
    // 2.44 rounds to the same tenth: the very array smoothed with 2.41.
    EXPECT_EQ(valori_poza("p", img, 2.44).valori, prima.valori);
    EXPECT_EQ(valori_poza("p", img, 2.44).numar, prima.numar);
    for (int k = 1; k < 17; ++k)
        valori_poza(QString::number(k), img);
    EXPECT_EQ(_numar_poze(), 17);
    EXPECT_EQ(valori_poza("p", img, 2.41).valori, prima.valori);
    const ValoriPoza a18 = valori_poza("18", img);
    EXPECT_EQ(_numar_poze(), 1);
    EXPECT_NE(valori_poza("p", img, 2.41).numar, prima.numar);
    EXPECT_EQ(valori_poza("18", img).valori, a18.valori);
}

TEST(ReliefPoze, EsantionareBiliniara) {
    Tablou t(2, 2);
    t(0, 0) = 0;
    t(0, 1) = 1;
    t(1, 0) = 2;
    t(1, 1) = 4;
    const struct {
        double u, v, z;
    } cazuri[] = {
        {0.25, 0.25, 0},  {0.75, 0.25, 1}, {0.5, 0.25, 0.5}, {0.1, 0.25, 0},
        {-3, 0.25, 0},    {0.9, 0.25, 1},  {0.25, 0.75, 2},  {0.5, 0.75, 3},
        {0.5, 0.5, 1.75}, {5, 5, 4},       {0.75, 0.5, 2.5}, {NAN, 0.25, 0},
    };
    for (const auto& c : cazuri)
        EXPECT_DOUBLE_EQ(_esantion(t, c.u, c.v), c.z) << c.u << " " << c.v;
    const Tablou unu(1, 1, 0.7f);
    EXPECT_DOUBLE_EQ(_esantion(unu, 0.9, -4), 0.7f);
}

TEST(ReliefDistanta, PatratSiPatratCuGaura) {
    const Arie p = dreptunghi(0, 0, 10, 10);
    const Arie g = trasee::arie(
        geos::poligon({{0, 0}, {10, 0}, {10, 10}, {0, 10}}, {{{4, 4}, {6, 4}, {6, 6}, {4, 6}}}));
    std::mt19937 gen(7);
    std::uniform_real_distribution<double> u(0, 10);
    std::vector<double> px, py;
    for (int k = 0; k < 300; ++k) {
        px.push_back(u(gen));
        py.push_back(u(gen));
    }
    px.insert(px.end(), {0, 10, 5, 4, 5});
    py.insert(py.end(), {3, 10, 5, 5, 6});
    const auto dp = _distanta(p, px, py), dg = _distanta(g, px, py);
    for (size_t k = 0; k < px.size(); ++k) {
        const double x = px[k], y = py[k];
        const double ext = std::min({x, y, 10 - x, 10 - y});
        EXPECT_NEAR(dp[k], ext, 1e-12);
        // The hole's ring: inside it, the distance to its nearest side; outside, to the square.
        const double dx = std::max({4 - x, 0.0, x - 6}), dy = std::max({4 - y, 0.0, y - 6});
        const double gaura =
            (dx == 0 && dy == 0) ? std::min({x - 4, 6 - x, y - 4, 6 - y}) : std::hypot(dx, dy);
        EXPECT_NEAR(dg[k], std::min(ext, gaura), 1e-12) << x << " " << y;
    }
    EXPECT_TRUE(_distanta(trasee::arie(geos::poligon_gol()), px, py) ==
                std::vector<double>(px.size()));
    EXPECT_TRUE(_distanta_rara(p, {}, {}, 0.01).empty());
}

TEST(ReliefDistanta, PraguldrumuluiRar) {
    // With a 1 mm step the lattice starts above 61,206 mm² of bounding box:
    // below it, exact; above it, interpolated (a boundary point is then above 0).
    const double sub = std::sqrt(61206.0) - 0.5, peste = std::sqrt(61206.0) + 0.5;
    const std::vector<double> x{0.3}, y{sub / 2};
    EXPECT_EQ(_distanta_rara(dreptunghi(0, 0, sub, sub), x, y, 1.0)[0], 0.3);
    const double r = _distanta_rara(dreptunghi(0, 0, peste, peste), x, y, 1.0)[0];
    EXPECT_NE(r, 0.3);
    EXPECT_NEAR(r, 0.3, 0.6);
    const std::vector<double> pe{0.0};
    EXPECT_GT(_distanta_rara(dreptunghi(0, 0, peste, peste), pe, y, 1.0)[0], 0.0);
    // The coarse field of a large square stays close to the exact one.
    const Arie mare = dreptunghi(0, 0, 400, 400);
    std::vector<double> px, py;
    for (int k = 0; k < 50; ++k) {
        px.push_back(8 * k + 0.3);
        py.push_back(200 - 3 * k);
    }
    const auto ex = _distanta(mare, px, py), ra = _distanta_rara(mare, px, py, 0.5);
    for (size_t k = 0; k < px.size(); ++k)
        EXPECT_NEAR(ra[k], ex[k], 1.7);
}

TEST(ReliefDistanta, Profiluri) {
    const std::vector<double> d{0, 1, 2, 3};
    const struct {
        const char* profil;
        double panta;
        std::vector<double> f;
    } cazuri[] = {
        {"tesit", 2, {0, 0.5, 1, 1}},           {"rotund", 2, {0, std::sqrt(0.75), 1, 1}},
        {"con", 5, {0, 1.0 / 3, 2.0 / 3, 1}},   {"con", 0, {0, 1.0 / 3, 2.0 / 3, 1}},
        {"tesit", 0, {0, 1.0 / 3, 2.0 / 3, 1}}, {"altul", 2, {0, 0.5, 1, 1}},
    };
    for (const auto& c : cazuri) {
        const auto f = _profil(d, c.profil, c.panta);
        for (size_t k = 0; k < d.size(); ++k)
            EXPECT_NEAR(f[k], c.f[k], 1e-12) << c.profil << k;
    }
    const auto r0 = _profil(d, "rotund", 0);
    EXPECT_EQ(r0[3], 1.0);
    EXPECT_LT(r0[2], 1.0);
    for (double f : _profil(std::vector<double>{0, 0}, "rotund", 0))
        EXPECT_EQ(f, 0.0);
    EXPECT_TRUE(_profil({}, "con", 0).empty());
}

TEST(ReliefDistanta, InteriorCaGeos) {
    // Rows through vertices, along level edges and exactly across slanted
    // edges: the crossing test answers as GEOS's contains predicate.
    const Arie zig =
        trasee::arie(geos::poligon({{0, 0}, {4, 2}, {8, 0}, {8, 6}, {6, 4}, {4, 6}, {2, 4}, {0, 6}},
                                   {{{3, 1.5}, {5, 1.5}, {5, 3}, {3, 3}}}));
    const Arie multi = trasee::arie(geos::uniune(zig.get(), dreptunghi(10, 1, 12, 4).get()));
    std::mt19937 gen(3);
    std::uniform_real_distribution<double> u(-1, 13);
    for (const Arie& a : {zig, multi}) {
        const geos::Pregatita pr = geos::pregateste(a.get());
        const Interior in(a);
        std::vector<double> ys{0, 1, 1.5, 2, 3, 4, 6, 0.75};
        for (int k = 0; k < 40; ++k)
            ys.push_back(u(gen));
        std::vector<uint8_t> r;
        for (double y : ys)
            for (double pas : {0.25, 0.5, 0.37}) {
                for (double x0 : {-1.0 - 0.5 * pas, -1.0 + 0.1}) {
                    in.rand(y, x0, pas, 0, static_cast<int>(14 / pas), r);
                    for (size_t i = 0; i < r.size(); ++i) {
                        const double x = x0 + (i + 0.5) * pas;
                        const geos::Geometrie p = geos::punct(x, y);
                        EXPECT_EQ(r[i] != 0, geos::contine(pr.get(), p.get())) << x << " " << y;
                    }
                }
            }
    }
}

TEST(ReliefGrila, PasiiAutomati) {
    const struct {
        double w, h, pas;
        int nx, ny;
    } cazuri[] = {{100, 100, 0.1, 1000, 1000},
                  {300, 200, 0.2, 1500, 1000},
                  {1000, 500, std::sqrt(1.0 / 3), 1733, 867},
                  {2, 0.5, 0.1, 20, 5},
                  {0.15, 5, 0.1, 2, 50}};
    for (const auto& c : cazuri) {
        SCOPED_TRACE(c.w);
        const auto g = calculeaza({Contur{dreptunghi(0, 0, c.w, c.h)}}, 1.0, false, "tesit", 0.05);
        ASSERT_TRUE(g);
        EXPECT_NEAR(g->pas, c.pas, 1e-12);
        EXPECT_EQ(g->z.nx(), c.nx);
        EXPECT_EQ(g->z.ny(), c.ny);
    }
}

TEST(ReliefGrila, NimicDeTaiat) {
    const Arie p = dreptunghi(0, 0, 10, 10);
    EXPECT_FALSE(calculeaza({}, 3));
    EXPECT_FALSE(calculeaza({Contur{p}}, 0));
    EXPECT_FALSE(calculeaza({Contur{p}}, NAN));
    EXPECT_FALSE(calculeaza({Contur{nullptr}, Contur{trasee::arie(geos::poligon_gol())}}, 3));
    // Too thin for any cell centre.
    EXPECT_FALSE(calculeaza({Contur{dreptunghi(0, 0, 10, 0.01)}}, 3, false, "rotund", 0, 1.0));
    // A source that is not finite takes no part.
    const Arie inf = dreptunghi(0, 0, INFINITY, 10);
    EXPECT_FALSE(calculeaza({Contur{inf}}, 3));
    EXPECT_TRUE(calculeaza({Contur{inf}, Contur{p}}, 3));
}

TEST(ReliefGrila, DreptunghiRotund) {
    for (bool inv : {false, true}) {
        const auto g = calculeaza({Contur{dreptunghi(0, 0, 40, 20)}}, 5, inv, "rotund", 0, 0.5);
        ASSERT_TRUE(g);
        const float margine = la(*g, 0.25, 10), mijloc = la(*g, 20, 10.25);
        EXPECT_NEAR(margine, inv ? 0 : -5, 1.6);
        EXPECT_NEAR(mijloc, inv ? -5 : 0, 0.05);
        for (float v : g->z.celule()) {
            EXPECT_GE(v, -5.0f);
            EXPECT_LE(v, 0.0f);
        }
    }
}

TEST(ReliefGrila, BandaDeMargine) {
    // A 3 mm tool gives a 3.5 mm band: −H around a shape (0 inverted),
    // the picture's border grey levels around a picture.
    const Arie p = dreptunghi(0, 0, 20, 20);
    for (bool inv : {false, true}) {
        const auto g = calculeaza({Contur{p}}, 4, inv, "tesit", 2, std::nullopt, 3.5);
        ASSERT_TRUE(g);
        EXPECT_NEAR(g->x0, -3.5, 1e-9);
        EXPECT_EQ(la(*g, -2, 10), inv ? 0.0f : -4.0f);
        EXPECT_EQ(la(*g, 10, 21.5), inv ? 0.0f : -4.0f);
        EXPECT_NEAR(la(*g, 10, 10), inv ? -4 : 0, 1e-6);
    }
    Tablou t(1, 2);
    t(0, 0) = 0.25f;
    t(0, 1) = 1.0f;
    const auto g = calculeaza({poza(valori(t), 0, 0, 20, 10)}, 4, false, "rotund", 0, 0.5, 3.5);
    ASSERT_TRUE(g);
    EXPECT_FLOAT_EQ(la(*g, -2, 5), -3.0f);
    EXPECT_FLOAT_EQ(la(*g, 22, 5), 0.0f);
    // Beyond the mitred corners nothing lies.
    EXPECT_TRUE(std::isnan(g->z(0, 0)) || g->z(0, 0) == -3.0f);
}

TEST(ReliefGrila, PozeAlbeSiNegre) {
    for (bool inv : {false, true})
        for (float alb : {0.0f, 1.0f}) {
            const auto g = calculeaza({poza(valori(Tablou(3, 3, alb)), 0, 0, 10, 10)}, 2, inv,
                                      "rotund", 0, 1.0);
            ASSERT_TRUE(g);
            const float asteptat = (alb == 1.0f) != inv ? 0.0f : -2.0f;
            for (float v : g->z.celule())
                EXPECT_EQ(v, asteptat);
        }
}

TEST(ReliefGrila, FormaPePoza) {
    // A shape lying on a grey picture: normal keeps the higher, inverted the
    // deeper; outside both the cells stay NaN, and the domain keeps the
    // overlap so finishing still runs over it.
    const Arie forma = dreptunghi(20, 20, 30, 30);
    const Sursa pz = poza(valori(Tablou(2, 2, 0.5f)), 0, 0, 40, 40);
    for (bool inv : {false, true}) {
        const auto g = calculeaza({Contur{forma}, pz}, 6, inv, "tesit", 1, 0.5);
        ASSERT_TRUE(g);
        EXPECT_FLOAT_EQ(la(*g, 25, 25), inv ? -6.0f : 0.0f);
        EXPECT_FLOAT_EQ(la(*g, 20.25, 25), -3.0f);
        EXPECT_FLOAT_EQ(la(*g, 5, 5), -3.0f);
        const geos::Geometrie c = geos::punct(25, 25);
        EXPECT_TRUE(geos::contine(g->domeniu.get(), c.get()));
        // The same result in the other order of sources.
        const auto h = calculeaza({pz, Contur{forma}}, 6, inv, "tesit", 1, 0.5);
        EXPECT_TRUE(h->z.identic(g->z));
    }
    const auto g = calculeaza({Contur{dreptunghi(0, 0, 4, 4)}, Contur{dreptunghi(6, 0, 10, 4)}}, 1,
                              false, "con", 0, 0.5);
    ASSERT_TRUE(g);
    EXPECT_TRUE(std::isnan(la(*g, 5, 2)));
    EXPECT_EQ(g->plina()(4, 10), 0.0f);
    EXPECT_TRUE(std::isnan(g->z(4, 10)));
    // Identical sources do not cancel out.
    EXPECT_TRUE(calculeaza({Contur{forma}, Contur{forma}}, 1));
}
