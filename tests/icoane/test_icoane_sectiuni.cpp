// The section pictures of the CAM operations, read at the coordinates their
// layout gives, with a tolerance for antialiasing.

#include "ajutor.h"

#include <QPainter>
#include <cmath>
#include <gtest/gtest.h>
#include <limits>

using namespace icoane;
using ajutor::aproape;

namespace {

const QColor LEMN{0xe9, 0xd3, 0xac};
const QColor REST{0xf4, 0xe8, 0xd2};
const QColor TEXT{0x66, 0x66, 0x66};

QImage im(const QPixmap& pm) {
    return ajutor::drept(pm.toImage());
}

QColor la(const QImage& i, double x, double y) {
    return i.pixelColor(static_cast<int>(x), static_cast<int>(y));
}

// `sus` painted over `jos` (source-over).
QColor peste(QColor jos, QColor sus) {
    const double a = sus.alphaF(), b = jos.alphaF() * (1 - a), t = a + b;
    auto c = [&](double x, double y) { return static_cast<int>(std::lround((x * a + y * b) / t)); };
    return QColor(c(sus.red(), jos.red()), c(sus.green(), jos.green()), c(sus.blue(), jos.blue()),
                  static_cast<int>(std::lround(t * 255)));
}

// The same hue whatever the coverage.
bool nuanta(QColor c, QColor ref, int tol = 8) {
    return c.alpha() > 0 && std::abs(c.red() - ref.red()) <= tol &&
           std::abs(c.green() - ref.green()) <= tol && std::abs(c.blue() - ref.blue()) <= tol;
}

bool rosiatic(QColor c) {
    return c.alpha() > 60 && c.red() > 150 && c.green() < 90 && c.blue() < 90;
}

// Pixels of a row (or column) between two bounds that satisfy `f`.
template <class F> int pe_rand(const QImage& i, int y, int x_de, int x_la, F f) {
    int n = 0;
    for (int x = x_de; x <= x_la; ++x)
        n += f(i.pixelColor(x, y));
    return n;
}
template <class F> int pe_coloana(const QImage& i, int x, int y_de, int y_la, F f) {
    int n = 0;
    for (int y = y_de; y <= y_la; ++y)
        n += f(i.pixelColor(x, y));
    return n;
}

// The label `sir` as the pictures lay it out in `box`, on its own.
QImage eticheta(QSize m, const QRectF& box, const QString& sir, int aliniere, QColor culoare) {
    QImage e(m, QImage::Format_ARGB32_Premultiplied);
    e.fill(Qt::transparent);
    QPainter p(&e);
    p.setRenderHint(QPainter::Antialiasing);
    QFont f(QStringLiteral("Segoe UI"));
    f.setPixelSize(10);
    p.setFont(f);
    p.setPen(culoare);
    p.drawText(box, aliniere, sir);
    p.end();
    return ajutor::drept(e);
}

// The label's pixels stand in the picture: wherever the lone label has ink,
// the picture has the same ink (other paint in the box may sit around it).
bool are_eticheta(const QImage& poza, const QRectF& box, const QString& sir,
                  int aliniere = Qt::AlignLeft | Qt::AlignVCenter, QColor culoare = TEXT) {
    const QImage e = eticheta(poza.size(), box, sir, aliniere, culoare);
    int cerneala = 0;
    for (int y = 0; y < e.height(); ++y)
        for (int x = 0; x < e.width(); ++x) {
            const QColor c = e.pixelColor(x, y);
            if (c.alpha() < 128) continue;
            ++cerneala;
            if (!aproape(poza.pixelColor(x, y), c, 4)) return false;
        }
    return cerneala > 5;
}

bool transparenta(const QImage& i) {
    for (int y = 0; y < i.height(); ++y)
        for (int x = 0; x < i.width(); ++x)
            if (i.pixelColor(x, y).alpha() != 0) return false;
    return true;
}

// Any message from Qt while painting fails the test: hostile numbers must not
// reach the painter as NaN or infinite paths.
class FaraAvertismente : public ::testing::Test {
protected:
    static inline QString mesaje;
    static void handler(QtMsgType, const QMessageLogContext&, const QString& m) {
        mesaje += m + u'\n';
    }
    void SetUp() override {
        mesaje.clear();
        vechi = qInstallMessageHandler(handler);
    }
    void TearDown() override {
        qInstallMessageHandler(vechi);
        EXPECT_TRUE(mesaje.isEmpty()) << mesaje.toStdString();
    }
    QtMessageHandler vechi = nullptr;
};

} // namespace

TEST(Mm, OneDecimalWithoutTrailingZeros) {
    struct Caz {
        double v;
        const char* text;
    };
    for (const Caz& c : {Caz{12, "12 mm"}, Caz{10, "10 mm"}, Caz{100, "100 mm"},
                         Caz{3.25, "3.2 mm"}, Caz{2.96, "3 mm"}, Caz{0.04, "0 mm"},
                         Caz{0.05, "0.1 mm"}, Caz{2.5, "2.5 mm"}, Caz{0, "0 mm"}})
        EXPECT_EQ(_mm(c.v), QString::fromUtf8(c.text)) << c.v;
}

TEST_F(FaraAvertismente, VCarvingDefaultLayout) {
    // t = 1, rv = 6, d = 6, pant = 6, plat = 10.8, ingust = 3, marg = 3.6:
    // 41.04 mm wide, so k = 368 / 41.04 (the width decides).
    const QImage i = im(poza_gravura_v());
    ASSERT_EQ(i.size(), QSize(420, 140));
    const double k = 368 / 41.04;
    EXPECT_NEAR(k, 8.967, 0.001);
    auto X = [&](double mm) { return 6 + mm * k; };
    const double fund = 44 + 6 * k, a = 3.6 + 6 + 1.4 * 3.6;
    // Above the block and inside the wide groove: nothing.
    EXPECT_EQ(la(i, X(30), 40).alpha(), 0);
    EXPECT_EQ(la(i, X(30), fund - 6).alpha(), 0);
    // The block below the floor, and right of the groove up to 46 px from the edge.
    EXPECT_TRUE(aproape(la(i, X(30), fund + 6), LEMN));
    EXPECT_TRUE(aproape(la(i, 370, 60), LEMN));
    EXPECT_EQ(la(i, 377, 60).alpha(), 0);
    // The narrow groove's point lies half as deep.
    EXPECT_EQ(la(i, X(3.6 + 3), 44 + 2.5 * k).alpha(), 0);
    EXPECT_TRUE(aproape(la(i, X(3.6 + 3), 44 + 3.5 * k), LEMN));
    // No depth limit: the depth line is in the text colour, never red.
    EXPECT_EQ(pe_rand(i, static_cast<int>(fund), 120, 376, rosiatic), 0);
    EXPECT_GT(pe_rand(i, static_cast<int>(fund), 380, 419, [](QColor c) { return c.alpha() > 0; }),
              0);
    EXPECT_TRUE(are_eticheta(i, QRectF(378, fund - 7, 42, 14), QStringLiteral("6 mm")));
    // The V-bit stands on the groove's left wall, its tip on the floor.
    EXPECT_TRUE(aproape(la(i, X(a + 6), fund - 8), QColor(47, 111, 224, 45), 6));
    // Its shank is 0.6 of the room above the cone; the label sits over it.
    const double umar = fund - 6 * k - 0.6 * (fund - 6 * k - 2);
    EXPECT_TRUE(are_eticheta(i, QRectF(X(a + 6) - 40, umar - 13, 80, 12), QStringLiteral("V 90°"),
                             Qt::AlignCenter));
}

TEST_F(FaraAvertismente, VCarvingDepthLimitAndClearingTools) {
    // A limit turns the depth line red; a limit deeper than the cone is the cone.
    const QImage rosu = im(poza_gravura_v({.adancime = 3}));
    const double k3 = 368 / (2 + 3 + 1.4 * 2 + 6 + 10.8 + 2); // pant 3, plat 10.8, marg 2
    EXPECT_GT(pe_rand(rosu, static_cast<int>(44 + 3 * k3), 120, 376, rosiatic), 10);
    EXPECT_EQ(im(poza_gravura_v({.adancime = 50})).convertToFormat(QImage::Format_RGB32),
              im(poza_gravura_v({.adancime = 6})).convertToFormat(QImage::Format_RGB32));

    // (3, 6) sorts to (6, 3): plat = 1.5 * 6 + 2.2 * 3 = 15.6, 45.84 mm wide.
    const QImage i = im(poza_gravura_v({.freze = {3, 6, 0, -2}}));
    const double k = 368 / 45.84;
    auto X = [&](double mm) { return 6 + mm * k; };
    const double a = 3.6 + 6 + 1.4 * 3.6, b = a + 12 + 15.6;
    // The 6 mm tool in the middle of the groove, blue; the 3 mm tool 1.5 mm
    // left of the floor's right end, green; both from y 18 to the floor.
    EXPECT_TRUE(aproape(la(i, X((a + b) / 2), 30), QColor(47, 111, 224, 45), 4));
    EXPECT_TRUE(aproape(la(i, X(b - 6 - 1.5), 30), QColor(22, 160, 133, 45), 4));
    EXPECT_EQ(la(i, X(b - 6 - 1.5), 16).alpha(), 0);
    EXPECT_TRUE(are_eticheta(i, QRectF(X(b - 7.5) - 30, 4, 60, 12), QStringLiteral("Ø3"),
                             Qt::AlignCenter, QColor(22, 160, 133)));
    EXPECT_TRUE(are_eticheta(i, QRectF(X((a + b) / 2) - 30, 4, 60, 12), QStringLiteral("Ø6"),
                             Qt::AlignCenter, QColor(47, 111, 224)));
    // Zeros and negatives neither widen the floor nor draw anything.
    EXPECT_EQ(im(poza_gravura_v({.freze = {0, -3}})), im(poza_gravura_v()));

    // Four tools: the fourth takes the first colour again.
    const QImage patru = im(poza_gravura_v({.freze = {8, 2, 2, 2}}));
    int albastre = 0;
    for (int x = 0; x < 420; ++x)
        albastre += aproape(patru.pixelColor(x, 30), QColor(47, 111, 224, 45), 4);
    EXPECT_GT(albastre, 8 * 368 / 40.0); // the 8 mm tool and the fourth, 2 mm one
}

TEST_F(FaraAvertismente, VCarvingAngleClampedForGeometryOnly) {
    // 180° draws the 170° geometry: the pictures differ only in the label.
    const QImage a = im(poza_gravura_v({.unghi = 180})), b = im(poza_gravura_v({.unghi = 170}));
    int diferite = 0;
    QRect unde;
    for (int y = 0; y < 140; ++y)
        for (int x = 0; x < 420; ++x)
            if (a.pixelColor(x, y) != b.pixelColor(x, y)) {
                ++diferite;
                unde |= QRect(x, y, 1, 1);
            }
    EXPECT_GT(diferite, 0);
    EXPECT_LE(unde.width(), 80);
    EXPECT_LE(unde.height(), 12);
    EXPECT_EQ(im(poza_gravura_v({.unghi = 5})).size(), QSize(420, 140));

    // A start depth lowers the carved surface and draws the step.
    const QImage s = im(poza_gravura_v({.start = 2}));
    const double k = std::min(368 / 41.04, 88 / (1.25 * 8));
    EXPECT_EQ(la(s, 6 + 1.8 * k + 1.5, 44 + 2 * k - 2).alpha(),
              0); // right of the step, above the surface
    EXPECT_TRUE(aproape(la(s, 6 + 1.8 * k - 3, 44 + 2), LEMN)); // left of it, the top of the block
    EXPECT_TRUE(
        are_eticheta(s, QRectF(6 + 1.8 * k + 3, 45, 120, 2 * k), QStringLiteral("start 2 mm")));
}

TEST_F(FaraAvertismente, ProfileDefaultCoordinates) {
    // k = 92 / 18; the cut spans 170 to 200.67 across and 40 to 91.11 down.
    const QImage i = im(poza_operatie(QStringLiteral("profil")));
    ASSERT_EQ(i.size(), QSize(420, 140));
    const double k = 92.0 / 18, fund = 40 + 10 * k;
    EXPECT_NEAR(fund, 91.11, 0.01);
    // Part left of the line, offcut right of the cut.
    EXPECT_TRUE(aproape(la(i, 100, 80), LEMN));
    EXPECT_TRUE(aproape(la(i, 260, 80), REST));
    EXPECT_TRUE(aproape(la(i, 185, 95), REST)); // below the cut's floor
    // Inside the cut: the removed material under the tool's tint.
    const QColor taiat = peste(peste(REST, QColor(255, 255, 255, 235)), QColor(47, 111, 224, 45));
    EXPECT_TRUE(aproape(la(i, 185, 80), taiat, 4)) << ajutor::text(la(i, 185, 80)).toStdString();
    EXPECT_FALSE(aproape(la(i, 203, 80), taiat, 4));
    // The tool from y 2 over the plate, 30.67 px wide.
    EXPECT_TRUE(aproape(la(i, 185, 20), QColor(47, 111, 224, 45), 4));
    EXPECT_EQ(la(i, 185, 0).alpha(), 0);
    EXPECT_EQ(la(i, 204, 20).alpha(), 0);
    // 10 mm at 6 per pass: one dotted line, halfway down the cut.
    const int y_trecere = static_cast<int>(40 + 5 * k);
    EXPECT_GT(pe_rand(i, y_trecere, 172, 199, [&](QColor c) { return !aproape(c, taiat, 6); }), 3);
    // The red drawing line at x 170 from 30 to 132, nowhere else.
    EXPECT_GT(pe_coloana(i, 169, 30, 132, rosiatic) + pe_coloana(i, 170, 30, 132, rosiatic), 40);
    EXPECT_EQ(pe_coloana(i, 169, 0, 28, rosiatic) + pe_coloana(i, 170, 0, 28, rosiatic), 0);
    EXPECT_EQ(pe_coloana(i, 170, 134, 139, rosiatic), 0);
    // The tick from 330 to 340 at 91.11, in the text colour; its label beside it.
    const int yt = static_cast<int>(fund);
    EXPECT_GT(pe_rand(i, yt, 330, 340, [](QColor c) { return nuanta(c, TEXT) && c.alpha() > 100; }),
              3);
    EXPECT_EQ(pe_rand(i, yt, 320, 344, rosiatic), 0);
    EXPECT_TRUE(are_eticheta(i, QRectF(342, fund - 7, 78, 14), QStringLiteral("10 mm  (2×)")));
    EXPECT_TRUE(are_eticheta(i, QRectF(185.33 + 15.33 + 5, 22, 160, 12), QStringLiteral("Ø6")));
}

TEST_F(FaraAvertismente, PassCountsAndDepthMarks) {
    const double k = 92.0 / 18;
    struct Caz {
        double adancime, pas;
        const char* eticheta;
    };
    for (const Caz& c : {Caz{10, 6, "10 mm  (2×)"}, Caz{2.1, 0.7, "2.1 mm  (3×)"},
                         Caz{6, 6, "6 mm"}, Caz{6, 10, "6 mm"}, Caz{10, 0, "10 mm  (100×)"}}) {
        const QImage i =
            im(poza_operatie(QStringLiteral("profil"), {.pas_z = c.pas, .adancime = c.adancime}));
        const double y = 40 + c.adancime * k;
        EXPECT_TRUE(are_eticheta(i, QRectF(342, y - 7, 78, 14), QString::fromUtf8(c.eticheta)))
            << c.adancime << " / " << c.pas;
    }

    // 20 mm into 18: 2 mm below, k = 92 / 21.5, the grey band from 117.02 to 132.
    const double k2 = 92 / 21.5, fund = 40 + 20 * k2, dos = 40 + 18 * k2;
    EXPECT_NEAR(dos, 117.02, 0.01);
    EXPECT_NEAR(fund, 125.58, 0.01);
    struct Tip {
        const char* tip;
        bool rosu;
        double y_cota;
    };
    for (const Tip& t : {Tip{"profil", false, fund}, Tip{"buzunar", true, fund},
                         Tip{"gaurire", false, fund}, Tip{"relief", true, fund}}) {
        const QImage i = im(poza_operatie(QString::fromUtf8(t.tip), {.adancime = 20}));
        EXPECT_TRUE(aproape(la(i, 10, 125), QColor(0xd5, 0xd5, 0xd5), 3)) << t.tip;
        EXPECT_EQ(la(i, 10, 133).alpha(), 0) << t.tip;
        EXPECT_EQ(pe_rand(i, static_cast<int>(t.y_cota), 328, 340, rosiatic) > 2, t.rosu) << t.tip;
    }
    // Any other kind: only the band.
    const QImage v = im(poza_operatie(QStringLiteral("gravura_v"), {.adancime = 20}));
    EXPECT_TRUE(aproape(la(v, 10, 125), QColor(0xd5, 0xd5, 0xd5), 3));
    EXPECT_EQ(la(v, 10, 100).alpha(), 0);
    EXPECT_TRUE(transparenta(im(poza_operatie(QStringLiteral("gravura_v")))));
    EXPECT_TRUE(transparenta(im(poza_operatie(QStringLiteral("pe_linie")))));
}

TEST_F(FaraAvertismente, ProfileSidesAndAllowance) {
    const double k = 92.0 / 18;
    // Inside, and any side other than outside and on the line: part on the
    // right, the tool left of the line.
    for (const char* parte : {"interior", "altceva"}) {
        const QImage i =
            im(poza_operatie(QStringLiteral("profil"), {.parte = QString::fromUtf8(parte)}));
        EXPECT_TRUE(aproape(la(i, 100, 80), REST)) << parte;
        EXPECT_TRUE(aproape(la(i, 260, 80), LEMN)) << parte;
        EXPECT_TRUE(aproape(la(i, 155, 20), QColor(47, 111, 224, 45), 4)) << parte;
    }
    // On the line the tool straddles it and the allowance is ignored.
    const QImage linie = im(
        poza_operatie(QStringLiteral("profil"), {.parte = QStringLiteral("pe_linie"), .adaos = 3}));
    EXPECT_TRUE(aproape(la(linie, 160, 20), QColor(47, 111, 224, 45), 4));
    EXPECT_TRUE(aproape(la(linie, 180, 20), QColor(47, 111, 224, 45), 4));
    EXPECT_TRUE(aproape(la(linie, 100, 80), LEMN));
    EXPECT_TRUE(aproape(la(linie, 260, 80), LEMN));
    // A small allowance is drawn 4 px wide, orange, between the line and the tool.
    const QImage mic = im(poza_operatie(QStringLiteral("profil"), {.adaos = 0.1}));
    const QColor portocaliu = peste(REST, QColor(230, 126, 34, 120));
    EXPECT_TRUE(aproape(la(mic, 172, 60), portocaliu, 4))
        << ajutor::text(la(mic, 172, 60)).toStdString();
    EXPECT_TRUE(aproape(la(mic, 176, 20), QColor(47, 111, 224, 45), 4)); // tool moved right by 4
    EXPECT_EQ(la(mic, 172, 20).alpha(), 0);
    // A tool too thin to see is 4 px wide.
    const QImage subtire = im(poza_operatie(QStringLiteral("profil"), {.diam = 0.01}));
    EXPECT_TRUE(aproape(la(subtire, 172, 20), QColor(47, 111, 224, 45), 8));
    EXPECT_EQ(la(subtire, 175, 20).alpha(), 0);
    (void)k;
}

TEST_F(FaraAvertismente, DrillingAndReliefIgnoreTheToolKind) {
    for (const char* tip : {"gaurire", "relief"})
        EXPECT_EQ(im(poza_operatie(QString::fromUtf8(tip), {.tip_scula = QStringLiteral("v")})),
                  im(poza_operatie(QString::fromUtf8(tip))))
            << tip;

    // Pecks every 4 mm of 10: lines at 4 and 8; 5 of 10: one line, none on the floor.
    const double k = 92.0 / 18, cx = 170, r = 6 * k / 2;
    auto linie = [&](const QImage& i, double z) {
        return pe_rand(i, static_cast<int>(40 + z * k), static_cast<int>(cx - r - 9),
                       static_cast<int>(cx - r - 2),
                       [](QColor c) { return c.blue() > c.red() + 20; });
    };
    const QImage p4 = im(poza_operatie(QStringLiteral("gaurire"), {.ciocanire = 4}));
    EXPECT_GT(linie(p4, 4), 1);
    EXPECT_GT(linie(p4, 8), 1);
    const QImage p5 = im(poza_operatie(QStringLiteral("gaurire"), {.ciocanire = 5}));
    EXPECT_GT(linie(p5, 5), 1);
    EXPECT_EQ(linie(p5, 10), 0);
    const QImage p20 = im(poza_operatie(QStringLiteral("gaurire"), {.ciocanire = 20}));
    EXPECT_EQ(linie(p20, 5), 0);
    // A peck deeper than the hole draws no line, but its label still stands:
    // the picture differs from one without pecking only inside the label's box.
    const QImage fara = im(poza_operatie(QStringLiteral("gaurire")));
    const QRectF box(cx + r + 50 - 60, 42, 120, 12);
    int diferite = 0;
    for (int y = 0; y < 140; ++y)
        for (int x = 0; x < 420; ++x)
            if (p20.pixelColor(x, y) != fara.pixelColor(x, y)) {
                ++diferite;
                EXPECT_TRUE(box.adjusted(-1, -1, 1, 1).contains(x, y)) << x << ", " << y;
            }
    EXPECT_GT(diferite, 20);
}

TEST_F(FaraAvertismente, ReliefGrooveBowlAndRoughingBand) {
    // Raised: a groove one tool wide around it, left of a = 45.36.
    const QImage sus = im(poza_operatie(QStringLiteral("relief")));
    EXPECT_EQ(la(sus, 30, 60).alpha(), 0);
    EXPECT_TRUE(aproape(la(sus, 30, 100), LEMN));
    EXPECT_TRUE(aproape(la(sus, 170, 42), LEMN)); // the dome's top reaches the face
    // Sunk: no groove, and a bowl down to the full depth in the middle.
    const QImage jos = im(poza_operatie(QStringLiteral("relief"), {.inversat = true}));
    EXPECT_TRUE(aproape(la(jos, 30, 60), LEMN));
    EXPECT_EQ(la(jos, 200, 80).alpha(), 0);
    // A cone ignores the slope width; a slope wider than half the relief is the middle.
    EXPECT_EQ(
        im(poza_operatie(QStringLiteral("relief"),
                         {.profil_relief = QStringLiteral("con"), .panta = 2})),
        im(poza_operatie(QStringLiteral("relief"), {.profil_relief = QStringLiteral("con")})));
    EXPECT_EQ(im(poza_operatie(QStringLiteral("relief"), {.panta = 1000})),
              im(poza_operatie(QStringLiteral("relief"))));
    // Roughing: an orange band at least 2 px above the finished surface.
    const QImage plata = im(poza_operatie(QStringLiteral("relief"), {.diam_plata = 6}));
    int portocalii = 0;
    for (int y = 36; y < 42; ++y)
        portocalii += aproape(plata.pixelColor(170, y), QColor(230, 126, 34, 90), 6);
    EXPECT_GE(portocalii, 1);
    EXPECT_EQ(la(sus, 170, 38).alpha(), 0);
}

TEST_F(FaraAvertismente, HostileNumbersGiveThePictureAsked) {
    const double nan = std::numeric_limits<double>::quiet_NaN(),
                 inf = std::numeric_limits<double>::infinity();
    const double rele[] = {nan, inf, -inf, -5, 0, 1e9, -1e9, 1e-300};
    const char* tipuri[] = {"profil", "buzunar", "gaurire", "relief", "gravura_v"};
    for (double v : rele) {
        for (int camp = 0; camp < 9; ++camp) {
            OptiuniOperatie o;
            double* campuri[] = {&o.grosime, &o.diam,      &o.unghi,      &o.pas_z, &o.adancime,
                                 &o.adaos,   &o.ciocanire, &o.diam_plata, &o.panta};
            *campuri[camp] = v;
            for (const char* tip : tipuri)
                for (const char* parte : {"exterior", "interior", "pe_linie"}) {
                    o.parte = QString::fromUtf8(parte);
                    o.inversat = camp % 2;
                    ASSERT_EQ(poza_operatie(QString::fromUtf8(tip), o).size(), QSize(420, 140));
                }
        }
        for (int camp = 0; camp < 5; ++camp) {
            OptiuniGravuraV o;
            double* campuri[] = {&o.unghi, &o.diam_v, &o.adancime, &o.start};
            if (camp < 4) {
                *campuri[camp] = v;
            } else {
                o.freze = {v, 6, v};
            }
            ASSERT_EQ(poza_gravura_v(o).size(), QSize(420, 140));
        }
    }
    // Not finite: a transparent picture.
    EXPECT_TRUE(transparenta(im(poza_operatie(QStringLiteral("profil"), {.adancime = nan}))));
    EXPECT_TRUE(transparenta(im(poza_gravura_v({.freze = {inf}}))));
    // Sizes without room for the margins: transparent, of the size asked.
    for (const QSize m : {QSize(52, 140), QSize(420, 52), QSize(53, 53), QSize(10, 10)}) {
        const QImage a = im(
            poza_operatie(QStringLiteral("profil"), {.latime = m.width(), .inaltime = m.height()}));
        const QImage b = im(poza_gravura_v({.latime = m.width(), .inaltime = m.height()}));
        EXPECT_EQ(a.size(), m);
        EXPECT_EQ(b.size(), m);
        if (m.width() <= 52 || m.height() <= 52) {
            EXPECT_TRUE(transparenta(a)) << m.width() << "x" << m.height();
            EXPECT_TRUE(transparenta(b)) << m.width() << "x" << m.height();
        }
    }
    EXPECT_TRUE(poza_gravura_v({.latime = -3}).isNull());
    // An unknown colour name keeps the grey, without a message.
    EXPECT_EQ(im(poza_operatie(QStringLiteral("profil"), {.culoare_text = QStringLiteral("nu e")})),
              im(poza_operatie(QStringLiteral("profil"))));
    // Scale with no thickness and no depth: the divisor stays at 0.1 mm.
    const QImage zero = im(poza_operatie(QStringLiteral("buzunar"), {.grosime = 0, .adancime = 0}));
    EXPECT_EQ(zero.size(), QSize(420, 140));
}
