// The offscreen renderer under a real GL driver: construction and the
// switch, uploads and their key, groups, depth order, translucency, masks,
// highlight, line widths by pixel ratio and picture sizes.

#include "plansa/plansa_gl.h"

#include <QImage>
#include <cmath>
#include <numbers>
#include <gtest/gtest.h>

using plansa_gl::Culoare;
using plansa_gl::Forma;
using plansa_gl::Masca;
using plansa_gl::Randare;

namespace {

geometrie::Contur patrat(double x, double y, double l) {
    return {{{x, y}, {x + l, y}, {x + l, y + l}, {x, y + l}, {x, y}}, true};
}

Forma plin(double x, double y, double l, std::optional<Culoare> umplere,
           std::optional<Culoare> contur = std::nullopt, double lat = 1.3) {
    const std::vector<geometrie::Contur> c{patrat(x, y, l)};
    Forma f;
    f.lin = std::make_shared<plansa_gl::Tablou>(plansa_gl::linii(c));
    f.cul_l = contur;
    f.lat = lat;
    f.tri = std::make_shared<plansa_gl::Tablou>(plansa_gl::triunghiuri(c));
    f.cul_u = umplere;
    return f;
}

Forma linie(double x0, double y0, double x1, double y1, Culoare c, double lat = 1.3) {
    Forma f;
    f.lin = std::make_shared<plansa_gl::Tablou>(plansa_gl::linii({{{{x0, y0}, {x1, y1}}, false}}));
    f.cul_l = c;
    f.lat = lat;
    return f;
}

const Culoare ROSU{1, 0, 0, 1}, ALBASTRU{0, 0, 1, 1}, VERDE{0, 1, 0, 1}, NEGRU{0, 0, 0, 1};

class Randare_ : public ::testing::Test {
public:
    std::unique_ptr<Randare> r;
    void SetUp() override {
        qunsetenv("QUILVANE_FARA_GL");
        r = Randare::creeaza();
        // Under Xvfb there is GL: no renderer is a failure, not a skip.
        ASSERT_TRUE(r) << "no GL renderer under the virtual display";
    }
    // A 100 x 100 picture at dpr 1 with world (0, 0) at its bottom-left corner.
    QImage poza(const std::optional<Masca>& ascunse = std::nullopt,
                const std::optional<Masca>& alese = std::nullopt, Culoare cul = {1, 0.5, 0, 1}) {
        return r->deseneaza(100, 100, 1, 1, 0, 100, ascunse, alese, cul)
            .convertToFormat(QImage::Format_ARGB32);
    }
    static QRgb la(const QImage& img, int x, int y) { return img.pixel(x, 99 - y); }
    static bool este(QRgb c, QColor k, int tol = 3) {
        return std::abs(qRed(c) - k.red()) <= tol && std::abs(qGreen(c) - k.green()) <= tol &&
               std::abs(qBlue(c) - k.blue()) <= tol && std::abs(qAlpha(c) - k.alpha()) <= tol;
    }
};

} // namespace

TEST_F(Randare_, CreareaSiComutatorul) {
    EXPECT_GE(r->max_lat, 4096);
    EXPECT_EQ(r->latime_max(0.5), r->max_lat);
    EXPECT_EQ(r->latime_max(1.0), r->max_lat);
    EXPECT_EQ(r->latime_max(2.0), r->max_lat / 2.0);
    EXPECT_EQ(r->esantioane, plansa_gl::ESANTIOANE);
    EXPECT_FALSE(r->cheie);
    EXPECT_EQ(r->forme, 0);

    // Any non-empty value switches it off, silently; an empty one does not.
    testing::internal::CaptureStderr();
    qputenv("QUILVANE_FARA_GL", "1");
    EXPECT_FALSE(Randare::creeaza());
    qputenv("QUILVANE_FARA_GL", "");
    EXPECT_TRUE(Randare::creeaza());
    qunsetenv("QUILVANE_FARA_GL");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
}

TEST_F(Randare_, IncarcareGoalaSiCheia) {
    // Before any upload, and after an empty one: a transparent picture.
    for (int pas = 0; pas < 2; ++pas) {
        const QImage g = poza();
        EXPECT_EQ(g.size(), QSize(100, 100));
        bool transparent = true;
        for (int y = 0; y < 100; ++y)
            for (int x = 0; x < 100; ++x)
                transparent = transparent && qAlpha(g.pixel(x, y)) == 0;
        EXPECT_TRUE(transparent);
        r->pune({1}, {}, {0, 0});
        EXPECT_TRUE(r->bucati.empty());
        EXPECT_EQ(r->octeti, 0);
    }
    r->pune({2}, {plin(10, 10, 20, ROSU)}, {5, 5});
    EXPECT_EQ(r->forme, 1);
    EXPECT_EQ(r->octeti, 6 * 7 * 4); // two triangles, no outline
    // An equal key changes nothing, even with other entries and origin.
    r->pune({2}, {plin(0, 0, 5, ROSU), plin(0, 0, 5, ROSU)}, {100, 100});
    EXPECT_EQ(r->forme, 1);
    EXPECT_EQ(r->origine, (Punct2{5, 5}));
    EXPECT_TRUE(este(la(poza(), 20, 20), QColor(255, 0, 0)));
}

TEST_F(Randare_, GrupuriInOrdine) {
    Forma fara_culoare = plin(0, 0, 5, std::nullopt, std::nullopt);
    Forma fara_randuri = linie(0, 0, 1, 1, NEGRU);
    fara_randuri.lin = std::make_shared<plansa_gl::Tablou>(0, 2);
    r->pune({1},
            {plin(0, 0, 5, ROSU, NEGRU, 2.0), plin(0, 0, 5, Culoare{1, 0, 0, 0.999}),
             plin(0, 0, 5, Culoare{1, 0, 0, 0.9989}, NEGRU, 1.3), fara_culoare, fara_randuri,
             linie(0, 0, 5, 5, NEGRU, 2.0)},
            {0, 0});
    EXPECT_EQ(r->forme, 6) << "entries without anything to draw still count";
    std::vector<std::pair<char, double>> chei;
    for (const auto& [k, g] : r->bucati)
        chei.emplace_back(k.fel, k.v);
    EXPECT_EQ(chei, (std::vector<std::pair<char, double>>{
                        {'u', 1.0}, {'u', 0.0}, {'l', 1.3}, {'l', 2.0}}));
    EXPECT_EQ(r->bucati[0].second.idx, (std::vector<int64_t>{0, 1}));
    EXPECT_EQ(r->bucati[1].second.idx, (std::vector<int64_t>{2}));
    EXPECT_EQ(r->bucati[3].second.idx, (std::vector<int64_t>{0, 5}));
    // Ranges follow each other through the whole buffer.
    int32_t urm = 0;
    for (const auto& [k, g] : r->bucati)
        for (size_t i = 0; i < g.primele.size(); ++i) {
            EXPECT_EQ(g.primele[i], urm);
            urm += g.cate[i];
        }
    EXPECT_EQ(r->octeti, urm * 7 * 4);
}

TEST_F(Randare_, AdancimeaPastreazaOrdinea) {
    // Entry 1 covers entry 0; entry 0's outline hides under entry 1's opaque
    // fill, entry 1's outline shows over entry 0's fill.
    r->pune({1}, {plin(10, 10, 50, ROSU, NEGRU), plin(40, 40, 50, ALBASTRU, VERDE)}, {30, 30});
    const QImage img = poza();
    img.save("gl_adancime.png");
    EXPECT_TRUE(este(la(img, 50, 50), QColor(0, 0, 255)));
    EXPECT_TRUE(este(la(img, 20, 20), QColor(255, 0, 0)));
    EXPECT_TRUE(este(la(img, 60, 50), QColor(0, 0, 255))) << "entry 0's outline is hidden";
    int verde = 0;
    for (int x = 38; x <= 42; ++x)
        verde += qGreen(la(img, x, 50)) > 120 && qRed(la(img, x, 50)) < 120;
    EXPECT_GE(verde, 1) << "entry 1's outline over entry 0's fill";
}

TEST_F(Randare_, Transparenta) {
    // Translucent over an earlier opaque fill: blended.
    r->pune({1}, {plin(10, 10, 50, ROSU), plin(30, 30, 50, Culoare{0, 0, 1, 0.5})}, {0, 0});
    QImage img = poza();
    const QRgb amestec = la(img, 45, 45);
    EXPECT_NEAR(qRed(amestec), 128, 3);
    EXPECT_NEAR(qBlue(amestec), 128, 3);
    EXPECT_EQ(qAlpha(amestec), 255);
    EXPECT_NEAR(qAlpha(la(img, 70, 70)), 128, 2);
    // A translucent fill under a later opaque one does not show.
    r->pune({2}, {plin(10, 10, 50, Culoare{0, 0, 1, 0.5}), plin(30, 30, 50, ROSU)}, {0, 0});
    img = poza();
    EXPECT_TRUE(este(la(img, 45, 45), QColor(255, 0, 0)));
}

TEST_F(Randare_, MastiSiEvidentiere) {
    r->pune(
        {1},
        {plin(10, 10, 30, ROSU, NEGRU), plin(50, 50, 30, ALBASTRU, NEGRU), plin(50, 10, 30, VERDE)},
        {0, 0});
    // Everything hidden: transparent.
    const QImage gol = poza(Masca(3, true));
    EXPECT_EQ(qAlpha(la(gol, 25, 25)), 0);
    EXPECT_EQ(qAlpha(la(gol, 65, 65)), 0);
    const QImage normal = poza();
    // No selected entry: no highlight at all.
    EXPECT_EQ(poza(std::nullopt, Masca(3, false)), normal);
    // Entry 0 selected: its outline orange; entry 1 both hidden and
    // selected: neither drawn nor highlighted; entry 2 has no outline.
    const QImage ales = poza(Masca{false, true, false}, Masca{true, true, true});
    ales.save("gl_evidentiere.png");
    EXPECT_TRUE(este(la(ales, 10, 25), QColor(255, 128, 0), 40)) << "orange outline";
    EXPECT_EQ(qAlpha(la(ales, 65, 65)), 0);
    EXPECT_EQ(qAlpha(la(ales, 50, 65)), 0);
    EXPECT_TRUE(este(la(ales, 50, 25), QColor(0, 255, 0))) << "a fill is not highlighted";
    int portocaliu = 0;
    for (int x = 45; x <= 55; ++x)
        portocaliu += este(la(ales, x, 25), QColor(255, 128, 0), 60);
    EXPECT_EQ(portocaliu, 0);
    // A highlight of alpha 0 redraws the selected outlines in their own colours.
    const QImage propriu = poza(std::nullopt, Masca{true, false, false}, {1, 0.5, 0, 0});
    int negre = 0, negre_normal = 0;
    for (int x = 5; x <= 15; ++x) {
        negre += qAlpha(la(propriu, x, 25)) > 128 && qRed(la(propriu, x, 25)) < 60;
        negre_normal += qAlpha(la(normal, x, 25)) > 128 && qRed(la(normal, x, 25)) < 60;
    }
    EXPECT_GT(negre, negre_normal) << "at the selection width";
    // A mask shorter than the drawing is an error, never a read past its end.
    EXPECT_THROW(poza(Masca(2, false)), plansa_gl::EroareGL);
    EXPECT_THROW(poza(std::nullopt, Masca(1, true)), plansa_gl::EroareGL);
}

TEST_F(Randare_, LatimiDupaRaport) {
    // Whole device pixels: floor(width x dpr), at least 1.
    const std::tuple<double, double, double> cazuri[] = {
        {1.3, 1.0, 1}, {1.3, 1.5, 1}, {1.3, 2.0, 2}, {2.4, 1.0, 2}, {2.4, 1.5, 3}, {2.4, 2.0, 4},
    };
    for (const auto& [lat, dpr, pixeli] : cazuri) {
        SCOPED_TRACE(std::to_string(lat) + " at " + std::to_string(dpr));
        r->cheie.reset();
        r->pune({lat, dpr}, {linie(0, 50, 100, 50, NEGRU, lat)}, {0, 0});
        const QImage img =
            r->deseneaza(100, 100, dpr, 1, 0, 100).convertToFormat(QImage::Format_ARGB32);
        EXPECT_EQ(img.devicePixelRatio(), dpr);
        // The coverage summed across the line is its width in device pixels.
        double acoperire = 0;
        const int x = img.width() / 2;
        for (int y = 0; y < img.height(); ++y)
            acoperire += qAlpha(img.pixel(x, y)) / 255.0;
        EXPECT_NEAR(acoperire, pixeli, 0.3);
    }
}

TEST_F(Randare_, MarimeaPozei) {
    r->pune({1}, {plin(0, 0, 10, ROSU)}, {0, 0});
    const std::tuple<double, double, double, QSize> cazuri[] = {
        {103, 20, 1.5, {154, 30}},
        {0, 10, 1, {1, 10}},
        {10.5, 2.5, 1, {10, 2}},
        {64, 48, 2, {128, 96}},
    };
    for (const auto& [W, H, dpr, marime] : cazuri) {
        const QImage img = r->deseneaza(W, H, dpr, 1, 0, H);
        EXPECT_EQ(img.size(), marime) << W << " x " << H << " at " << dpr;
        EXPECT_EQ(img.devicePixelRatio(), dpr);
    }
}

TEST_F(Randare_, IncarcareEsuataUitaCheia) {
    r->pune({1}, {plin(0, 0, 10, ROSU)}, {0, 0});
    // An entry too large for the buffer's counts fails the upload.
    Forma mare;
    mare.lin = std::make_shared<plansa_gl::Tablou>(plansa_gl::Tablou::Zero(2, 2));
    mare.cul_l = NEGRU;
    std::vector<Forma> multe(40000, mare);
    auto uriasa = std::make_shared<plansa_gl::Tablou>(plansa_gl::Tablou::Zero(60000, 2));
    for (Forma& f : multe)
        f.lin = uriasa;
    EXPECT_THROW(r->pune({2}, multe, {0, 0}), plansa_gl::EroareGL);
    EXPECT_FALSE(r->cheie);
    EXPECT_TRUE(r->bucati.empty());
    EXPECT_EQ(r->forme, 0);
    // The same key again is uploaded, not skipped.
    r->pune({2}, {plin(0, 0, 10, ROSU)}, {0, 0});
    EXPECT_EQ(r->forme, 1);
    EXPECT_TRUE(este(la(poza(), 5, 5), QColor(255, 0, 0)));
}

// Under multisampling a segment shorter than a pixel loses coverage: a curve
// flattened finely (a text turned into curves) looked dotted. Thinned to a
// pixel it is drawn as fully as a coarse one.
TEST_F(Randare_, ACurveDenserThanThePixelsIsThinned) {
    const auto cerc = [](int n) {
        geometrie::Contur c;
        c.inchisa = true;
        for (int i = 0; i <= n; ++i) {
            const double a = 2 * std::numbers::pi * i / n;
            c.puncte.push_back({50 + 40 * std::cos(a), 50 + 40 * std::sin(a)});
        }
        return std::vector<geometrie::Contur>{c};
    };
    const auto acoperire = [&](const plansa_gl::Tablou& t) {
        Forma f;
        f.lin = std::make_shared<plansa_gl::Tablou>(t);
        f.cul_l = NEGRU;
        r->cheie.reset();
        r->pune({static_cast<double>(t.rows())}, {f}, {0, 0});
        const QImage img = poza();
        double s = 0;
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x)
                s += qAlpha(img.pixel(x, y)) / 255.0;
        return s;
    };
    const double rar = acoperire(plansa_gl::linii(cerc(64)));
    const double subtiat = acoperire(plansa_gl::linii(cerc(4096), 1.0));
    EXPECT_NEAR(subtiat, rar, 0.1 * rar);
    EXPECT_LT(plansa_gl::linii(cerc(4096), 1.0).rows(), 2 * 300);
    // Unthinned, every point stays (and the driver may draw it faintly).
    EXPECT_EQ(plansa_gl::linii(cerc(4096)).rows(), 2 * 4097);
}
