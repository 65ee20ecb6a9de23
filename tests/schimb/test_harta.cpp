// The height map: its size and scale, the values it gives, both rasterisers
// against every cell tested one by one, a dome against its formula, and the
// 16-bit PNG as pngcheck and Qt read it.

#include "stl_ajutor.h"

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <cmath>
#include <limits>
#include <random>
#include <span>

using namespace stl_ajutor;
using import_stl::EroareStl;
using import_stl::Grila;
using import_stl::harta;
using import_stl::Harta;

namespace {

std::string eroare_harta(const Triunghiuri& t, const QString& sus = QStringLiteral("z+"),
                         int max_px = import_stl::MAX_PX) {
    try {
        harta(t, sus, max_px);
    } catch (const EroareStl& e) {
        return e.mesaj().toStdString();
    }
    return {};
}

// The value at column i of row j counted from the smallest Y.
uint16_t la(const Harta& h, int i, int j) {
    return h.valori[static_cast<size_t>(h.h - 1 - j) * h.w + i];
}

// The plane z = x over [0, 3] x [0, 3], as two triangles.
Triunghiuri panta() {
    return {{Varf{0, 0, 0}, {3, 0, 3}, {3, 3, 3}}, {Varf{0, 0, 0}, {3, 3, 3}, {0, 3, 0}}};
}

} // namespace

TEST(Harta, MarimeaSiScara) {
    const struct {
        const char* caz;
        Triunghiuri t;
        double px_mm;
        int w, h;
        double lat, lung, inalt;
    } cazuri[] = {
        {"100 x 100 x 10", cutie(0, 0, 0, 100, 100, 10), 16.0, 1600, 1600, 100, 100, 10},
        {"200 x 50, off the origin", cutie(-50, 20, 5, 150, 70, 6), 8.0, 1600, 400, 200, 50, 1},
        {"100 x 0.01: two rows at least", cutie(0, 0, 0, 100, 0.01, 1), 16.0, 1600, 2, 100, 0.01, 1},
    };
    for (const auto& c : cazuri) {
        SCOPED_TRACE(c.caz);
        const Harta h = harta(c.t);
        EXPECT_EQ(h.px_mm, c.px_mm);
        EXPECT_EQ(h.w, c.w);
        EXPECT_EQ(h.h, c.h);
        EXPECT_NEAR(h.lat, c.lat, 1e-12);
        EXPECT_NEAR(h.lung, c.lung, 1e-12);
        EXPECT_NEAR(h.inalt, c.inalt, 1e-12);
        EXPECT_EQ(h.valori.size(), static_cast<size_t>(h.w) * h.h);
    }
    // 2.4 x 1.0 mm as 64-bit values: the product lands just above 1600.
    const Harta h = harta(import_stl::citeste_date(
        "vertex 0 0 0 vertex 2.4 0 0 vertex 2.4 1.0 0.5 vertex 0 1.0 0"));
    EXPECT_EQ(h.px_mm, 1600 / 2.4);
    EXPECT_EQ(h.w, 1601);
    EXPECT_EQ(h.h, 667);
    // The longer side turned upright by "x+".
    const Harta x = harta(cutie(0, 0, 0, 10, 20, 40), QStringLiteral("x+"));
    EXPECT_EQ(x.lat, 20);
    EXPECT_EQ(x.lung, 40);
    EXPECT_EQ(x.inalt, 10);
    EXPECT_EQ(x.w, 800);
    EXPECT_EQ(x.h, 1600);
}

TEST(Harta, ValorileInaltimilor) {
    // z = x at the cell centres 0.5, 1.5, 2.5: ties go to the even value.
    const Harta h = harta(panta(), QStringLiteral("z+"), 3);
    ASSERT_EQ(h.w, 3);
    ASSERT_EQ(h.h, 3);
    for (int j = 0; j < 3; ++j) {
        EXPECT_EQ(la(h, 0, j), 10922); // 10922.5
        EXPECT_EQ(la(h, 1, j), 32768); // 32767.5
        EXPECT_EQ(la(h, 2, j), 54612); // 54612.5
    }
    // The highest point 65535, an uncovered cell 0 like the lowest.
    Triunghiuri t = {{Varf{0, 0, 0}, {4, 0, 0}, {0, 4, 10}}};
    const Harta d = harta(t, QStringLiteral("z+"), 4);
    EXPECT_EQ(la(d, 3, 3), 0);
    EXPECT_EQ(la(d, 0, 0), 8192); // z = 1.25 of 10
    t.push_back({Varf{3.5, 3.5, 10}, {3.6, 3.5, 10}, {3.5, 3.6, 10}}); // a span under one pixel
    EXPECT_EQ(la(harta(t, QStringLiteral("z+"), 4), 3, 3), 65535);

    // A flat plate: no height, every value 0.
    const Harta p = harta(cutie(0, 0, 5, 10, 10, 5));
    EXPECT_EQ(p.inalt, 0);
    EXPECT_TRUE(std::all_of(p.valori.begin(), p.valori.end(), [](uint16_t v) { return v == 0; }));

    // Turned upside down, what was lowest becomes white.
    const Harta z = harta(panta(), QStringLiteral("z-"), 3);
    EXPECT_EQ(la(z, 0, 0), 54612);
    EXPECT_EQ(la(z, 2, 0), 10922);
}

TEST(Harta, MuchiiComuneSiPeretiVerticali) {
    // Two flat triangles meeting on the diagonal through the centres (i + 0.5,
    // i + 0.5): both count there, the higher wins; a floor point at 0.
    const Triunghiuri t = {{Varf{0, 0, 1}, {3, 0, 1}, {3, 3, 1}},
                           {Varf{0, 0, 2}, {3, 3, 2}, {0, 3, 2}},
                           {Varf{10, 10, 0}, {10.5, 10, 0}, {10, 10.5, 0}}};
    Grila g{3, 3, std::vector<double>(9, -INFINITY)};
    for (const Triunghi& x : t)
        import_stl::_mare(g, x);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(g.la(i, i), 2);
        if (i < 2) {
            EXPECT_EQ(g.la(i + 1, i), 1);
        }
    }
    // A wall seen edge-on writes nothing: the floor shows through.
    const Triunghiuri perete = {{Varf{0, 0, 0}, {4, 0, 0}, {4, 4, 0}},
                                {Varf{0, 0, 0}, {4, 4, 0}, {0, 4, 0}},
                                {Varf{2.5, 0, 0}, {2.5, 4, 0}, {2.5, 2, 10}}};
    const Harta h = harta(perete, QStringLiteral("z+"), 4);
    EXPECT_EQ(la(h, 2, 2), 0);
    EXPECT_EQ(la(h, 1, 1), 0);
}

// Each size class and the single path against every cell of the grid tested
// one by one, with triangles that reach past the grid's edges.
TEST(Harta, RasterizatoareleCelulaCuCelula) {
    const auto referinta = [](Grila& g, const Triunghi& t, bool inclusiv) {
        const auto& [a, b, c] = t;
        const double ar = (b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y);
        if (inclusiv ? std::abs(ar) < 1e-12 : !(std::abs(ar) > 1e-12)) return;
        for (int j = 0; j < g.h; ++j)
            for (int i = 0; i < g.w; ++i) {
                const double px = i + 0.5, py = j + 0.5;
                const double w0 = ((b.x - px) * (c.y - py) - (c.x - px) * (b.y - py)) / ar;
                const double w1 = ((c.x - px) * (a.y - py) - (a.x - px) * (c.y - py)) / ar;
                const double w2 = 1.0 - w0 - w1;
                if (w0 >= -1e-9 && w1 >= -1e-9 && w2 >= -1e-9)
                    g.la(i, j) = std::max(g.la(i, j), w0 * a.z + w1 * b.z + w2 * c.z);
            }
    };
    std::mt19937 gen(7);
    std::uniform_real_distribution<double> u(0, 1);
    const struct {
        int k; // 0: the single path
        double span_min, span_max;
    } clase[] = {{1, 0.05, 1}, {2, 1.01, 2}, {4, 2.01, 4}, {8, 4.01, 8}, {0, 8.01, 40}};
    for (const auto& c : clase) {
        SCOPED_TRACE("class " + std::to_string(c.k));
        Triunghiuri lot;
        for (int n = 0; n < 3000; ++n) {
            const double s = c.span_min + (c.span_max - c.span_min) * u(gen);
            const double x0 = -3 + 36 * u(gen), y0 = -3 + 26 * u(gen);
            // The first two corners fix the span on one axis.
            Triunghi t = {Varf{x0, y0, 10 * u(gen)}, {x0 + s, y0 + s * u(gen), 10 * u(gen)},
                          {x0 + s * u(gen), y0 + s * u(gen), 10 * u(gen)}};
            if (n % 2) std::swap(t[0], t[2]);
            lot.push_back(t);
        }
        Grila noi{30, 20, std::vector<double>(600, -INFINITY)};
        Grila ref = noi;
        if (c.k)
            import_stl::_lot(noi, lot, c.k);
        else
            for (const Triunghi& t : lot)
                import_stl::_mare(noi, t);
        for (const Triunghi& t : lot)
            referinta(ref, t, c.k == 0);
        EXPECT_EQ(noi.v, ref.v);
        EXPECT_GT(std::count_if(noi.v.begin(), noi.v.end(), [](double v) { return v > -INFINITY; }),
                  50);
    }
    // Twice the area exactly 1e-12, with a cell centre on its corner: the
    // batches drop it, the single path keeps it.
    const double L = 1e-12 * std::ldexp(1.0, 40);
    const Triunghi subtire = {Varf{0.5, 0.5, 1}, {0.5 + L, 0.5, 1}, {0.5, 0.5 + std::ldexp(1.0, -40), 1}};
    Grila g{2, 2, std::vector<double>(4, -INFINITY)};
    import_stl::_lot(g, std::span<const Triunghi>(&subtire, 1), 2);
    EXPECT_EQ(g.la(0, 0), -INFINITY);
    import_stl::_mare(g, subtire);
    EXPECT_EQ(g.la(0, 0), 1);
}

TEST(Harta, EmisferaDupaFormula) {
    QTemporaryDir d;
    ASSERT_FALSE(fixturi(d.path()).empty());
    const Harta h = harta(import_stl::citeste(d.filePath("emisfera_bin.stl")));
    const double r = 10;
    ASSERT_NEAR(h.inalt, r, 1e-6);
    const auto z = [r](double p) { return p >= r ? 0.0 : std::sqrt(r * r - p * p); };
    const double px = 1 / h.px_mm; // one pixel, mm
    int comparate = 0;
    for (int j = 0; j < h.h; ++j)
        for (int i = 0; i < h.w; ++i) {
            const double x = -r + (i + 0.5) * px, y = -r + (j + 0.5) * px;
            const double p = std::hypot(x, y);
            if (p > r - px && p < r + px) continue; // the rim: cells cut by it
            // The slope over one pixel, and two units for the rounding.
            const double tol = 65535 / r * (z(std::max(p - px, 0.0)) - z(p + px)) + 2;
            ASSERT_NEAR(la(h, i, j), 65535 * z(p) / r, tol) << i << ", " << j;
            ++comparate;
        }
    EXPECT_GT(comparate, 2000000);
}

TEST(Harta, ModeleleCareNuSeRasterizeaza) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const struct {
        const char* caz;
        Triunghiuri t;
        std::string mesaj;
    } cazuri[] = {
        {"no triangles", {}, "no triangles"},
        {"a lone vertical wall", {{Varf{1, 0, 0}, {1, 5, 0}, {1, 5, 5}}}, "flat model"},
        {"a point", {{Varf{1, 1, 1}, {1, 1, 1}, {1, 1, 1}}}, "flat model"},
        {"a coordinate not a number", {{Varf{0, 0, 0}, {1, nan, 0}, {0, 1, 0}}},
         "coordinate is not a finite number"},
        {"extents beyond the double range", {{Varf{-1e308, 0, 0}, {1e308, 1, 0}, {0, 1, 0}}},
         "model too large"},
        {"extents too small to scale", {{Varf{0, 0, 0}, {1e-320, 0, 0}, {0, 1e-320, 0}}},
         "model too small"},
    };
    for (const auto& c : cazuri)
        EXPECT_EQ(eroare_harta(c.t), c.mesaj) << c.caz;
    EXPECT_EQ(eroare_harta(panta(), QStringLiteral("up")), "unknown up side 'up'");
    EXPECT_EQ(eroare_harta(panta(), QStringLiteral("z+"), 0),
              "the height map needs at least one pixel");
}

TEST(Harta, Png16) {
    std::vector<uint16_t> v(1600 * 400);
    for (size_t i = 0; i < v.size(); ++i)
        v[i] = static_cast<uint16_t>((i * 2654435761u) >> 7);
    const QByteArray png = import_stl::png16(v, 1600, 400, 8.0);

    // pngcheck, the outside judge.
    QTemporaryDir d;
    const QString cale = d.filePath("harta.png");
    {
        QFile f(cale);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(png);
    }
    QProcess p;
    p.start(QStringLiteral("pngcheck"), {QStringLiteral("-v"), cale});
    ASSERT_TRUE(p.waitForFinished(60000));
    const QString iesire = QString::fromUtf8(p.readAllStandardOutput());
    EXPECT_EQ(p.exitCode(), 0) << iesire.toStdString();
    EXPECT_TRUE(iesire.contains("1600 x 400 image, 16-bit grayscale")) << iesire.toStdString();
    EXPECT_TRUE(iesire.contains("8000x8000 pixels/meter")) << iesire.toStdString();

    // Read back by Qt unchanged, the first row on top.
    const QImage img = QImage::fromData(png);
    ASSERT_EQ(img.format(), QImage::Format_Grayscale16);
    ASSERT_EQ(img.size(), QSize(1600, 400));
    EXPECT_EQ(img.dotsPerMeterX(), 8000);
    EXPECT_EQ(img.dotsPerMeterY(), 8000);
    for (int r = 0; r < 400; ++r)
        ASSERT_EQ(std::memcmp(img.constScanLine(r), &v[static_cast<size_t>(r) * 1600], 3200), 0)
            << "row " << r;

    // dpm rounded half to even; a scale that a PNG cannot carry, or values
    // that do not fill the size, are refused.
    EXPECT_EQ(QImage::fromData(import_stl::png16({1, 2, 3, 4}, 2, 2, 0.0625)).dotsPerMeterX(), 62);
    EXPECT_EQ(QImage::fromData(import_stl::png16({1, 2, 3, 4}, 2, 2, 0.1875)).dotsPerMeterX(), 188);
    EXPECT_THROW(import_stl::png16({1, 2, 3}, 2, 2, 1.0), EroareStl);
    EXPECT_THROW(import_stl::png16({1, 2, 3, 4}, 2, 2, 0.0001), EroareStl);
    EXPECT_THROW(import_stl::png16({1, 2, 3, 4}, 2, 2, 1e9), EroareStl);
}
