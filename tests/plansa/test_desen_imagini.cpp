// Pictures of shapes (turns, mirror, clip, arrays, opacity), background
// images (proportions, opacity, frames, damaged records, the hit test) and
// the two-click calibration driven by real clicks and Escape.

#include "desen.h"

#include "model/poze.h"

#include <QBuffer>
#include <QPainter>
#include <QSignalSpy>
#include <QTest>

using namespace ajutor;

namespace {

// A picture of four coloured quadrants: top-left red, top-right green,
// bottom-left blue, bottom-right yellow.
QByteArray cadrane(int w = 40, int h = 40) {
    // A new QImage holds undefined pixels, so the four rectangles must cover all of it. The right
    // and bottom ones take w - w / 2 and h - h / 2, which hand them the spare column or row of an
    // odd size: w = 41 splits into 20 and 21.
    QImage q(w, h, QImage::Format_RGB32);
    QPainter p(&q);
    p.fillRect(0, 0, w / 2, h / 2, Qt::red);
    p.fillRect(w / 2, 0, w - w / 2, h / 2, Qt::green);
    p.fillRect(0, h / 2, w / 2, h - h / 2, Qt::blue);
    p.fillRect(w / 2, h / 2, w - w / 2, h - h / 2, Qt::yellow);
    // The painter has to let go of the image before it is encoded below.
    p.end();
    QByteArray b;
    QBuffer buf(&b);
    buf.open(QIODevice::WriteOnly);
    q.save(&buf, "PNG");
    return b;
}

// Builds a background image record as the document holds it: the picture as base64 in its own
// field, and a null "date" among the members. The members come by value because they are changed
// here and then moved into the record. Whatever a test leaves out of them stays absent, which is
// how the defaults get exercised.
model::ImagineFundal fundal_img(const QByteArray& octeti, model::Json membri) {
    model::ImagineFundal im;
    im.date = octeti.toBase64();
    membri["date"] = nullptr;
    im.membri = std::move(membri);
    return im;
}

class Imagini : public DesenTest {
public:
    // Sets a fixed view with y pointing up: a point (x, y) in mm lands on pixel (100 + 2x, 500 -
    // 2y), so (50, 0) is at (200, 500). The factor 2 keeps whole millimetres on whole pixels. The
    // grid is off because its lines would disturb the sampled colours.
    Imagini() {
        p->arata_grila = false;
        p->z = 2;
        p->tx = 100;
        p->ty = 500;
    }
    QColor la(const QImage& img, double x, double y) const { return img.pixelColor(px(x, y)); }
};

// Names the quadrant colour within a difference of 40, which absorbs smoothing and rounding. Any
// other colour comes back as its hex text, so a failed comparison prints what was really on the
// canvas.
QString nume_culoare(const QColor& c) {
    const std::pair<QColor, const char*> cunoscute[] = {
        {Qt::red, "rosu"}, {Qt::green, "verde"}, {Qt::blue, "albastru"}, {Qt::yellow, "galben"}};
    for (const auto& [k, n] : cunoscute)
        if (diferenta(c.rgb(), k.rgb()) < 40) return QString::fromLatin1(n);
    return c.name();
}

} // namespace

TEST_F(Imagini, PozaFormeiIntoarsaSiOglindita) {
    // The quadrant seen in each corner of a 100 x 50 box (top-left,
    // top-right, bottom-left, bottom-right), for each turn and mirror.
    struct Caz {
        int rot;
        bool ogl;
        std::array<const char*, 4> colturi;
    };
    // The mirror acts on the picture before the turn. Take the last case: mirrored, the quadrants
    // read green, red, yellow, blue; a quarter turn counter-clockwise then brings the top-right
    // one to the top left, giving red, blue, green, yellow. Turning first would give yellow,
    // green, blue, red.
    const Caz cazuri[] = {
        {0, false, {"rosu", "verde", "albastru", "galben"}},
        // A quarter turn counter-clockwise: the picture's top edge faces left.
        {1, false, {"verde", "galben", "rosu", "albastru"}},
        {2, false, {"galben", "albastru", "verde", "rosu"}},
        {3, false, {"albastru", "rosu", "galben", "verde"}},
        // Mirrored: the picture's left edge lies at the box's right edge.
        {0, true, {"verde", "rosu", "galben", "albastru"}},
        {1, true, {"rosu", "albastru", "verde", "galben"}},
    };
    // The contact sheet has one 220 px column for each case, so its width must grow with the
    // table. A 100 x 50 mm box at 2 px/mm, with its 5 px border, takes about 211 x 111 px and fits
    // a column.
    QImage foaie(6 * 220, 140, QImage::Format_RGB32);
    foaie.fill(Qt::white);
    QPainter fp(&foaie);
    int k = 0;
    for (const Caz& c : cazuri) {
        SCOPED_TRACE(QStringLiteral("rot %1 ogl %2").arg(c.rot).arg(c.ogl).toStdString());
        ed.nou();
        // The picture is stored in the document itself, so it has to be added after nou() and
        // again for each case.
        const QString cheie = poze::pune(*ed.doc, cadrane());
        auto f = dreptunghi("P", 0, 0, 100, 50);
        f->imagine = cheie;
        f->img_rot = c.rot;
        f->img_ogl = c.ogl;
        pune({f});
        const QImage img = poza();
        // Sample points 10 mm inside each corner, in the order of colturi. World y grows upwards,
        // so y = 40 is the top row of the 50 mm box.
        const double x[] = {10, 90, 10, 90}, y[] = {40, 40, 10, 10};
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(nume_culoare(la(img, x[i], y[i])), QString::fromLatin1(c.colturi[i])) << i;
        fp.drawImage(QPoint(k++ * 220, 10),
                     img.copy(QRect(px(0, 50), px(100, 0)).adjusted(-5, -5, 5, 5)));
    }
    fp.end();
    foaie.save(captura_desen("poze_intoarse"));
}

TEST_F(Imagini, PozaTaiataDeContur) {
    const QString cheie = poze::pune(*ed.doc, png_plin(Qt::red, 10, 10));
    auto rot =
        forma("ROT", "dreptunghi", {{"x", "0"}, {"y", "0"}, {"w", "80"}, {"h", "80"}, {"r", "30"}});
    rot->imagine = cheie;
    auto gaura = polilinie(
        "G", {{"0", "0", "0"}, {"80", "0", "0"}, {"80", "80", "0"}, {"0", "80", "0"}}, true);
    // Moves the whole polyline 100 mm to the right, its ring included: the hole lies at x 120 to
    // 160 and y 20 to 60, with (140, 40) at its centre.
    gaura->campuri.seteaza("x", "100");
    gaura->inele = {{{"20", "20", "0"}, {"60", "20", "0"}, {"60", "60", "0"}, {"20", "60", "0"}}};
    gaura->imagine = cheie;
    // Without an outline or a fill, whatever shows of this shape is its picture.
    gaura->culoare = QString();
    auto sir = forma("SIR", "dreptunghi",
                     {{"x", "0"},
                      {"y", "100"},
                      {"w", "30"},
                      {"h", "30"},
                      {"nx", "3"},
                      {"ny", "2"},
                      {"px", "40"},
                      {"py", "40"}});
    sir->imagine = cheie;
    // Two copies 40 mm wide but only 20 mm apart: they cover x 200 to 240 and 220 to 260, and so
    // overlap between 220 and 240. The clip follows the odd-even rule, so a point inside both
    // copies counts as outside, just like a hole.
    auto suprapus =
        forma("S", "dreptunghi",
              {{"x", "200"}, {"y", "100"}, {"w", "40"}, {"h", "40"}, {"nx", "2"}, {"px", "20"}});
    suprapus->imagine = cheie;
    auto slab = dreptunghi("SLAB", 200, 0, 50, 50);
    slab->imagine = cheie;
    slab->opacitate = 0.3;
    pune({rot, gaura, sir, suprapus, slab});
    p->z = 1.5;
    p->tx = 40;
    p->ty = 560;
    const QImage img = poza();
    img.save(captura_desen("poze_taiate"));
    const QColor rosu(Qt::red);
    EXPECT_TRUE(aproape(la(img, 40, 40).rgb(), rosu, 10));
    // The corner arc has its centre at (30, 30) and radius 30. The point (2, 2) is about 39.6 mm
    // from that centre, so it falls outside the outline though inside the 80 x 80 box.
    EXPECT_TRUE(aproape(la(img, 2, 2).rgb(), FUNDAL_PLANSA, 10)) << "rounded corner cut off";
    EXPECT_TRUE(aproape(la(img, 140, 40).rgb(), FUNDAL_PLANSA, 10)) << "the hole stays empty";
    EXPECT_TRUE(aproape(la(img, 110, 10).rgb(), rosu, 10));
    // The copies stand 40 mm apart both ways, so these are the centres of all six: x = 15, 55, 95
    // and y = 115, 155.
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 2; ++j)
            EXPECT_TRUE(aproape(la(img, 15 + 40 * i, 115 + 40 * j).rgb(), rosu, 10)) << i << j;
    EXPECT_TRUE(aproape(la(img, 230, 120).rgb(), FUNDAL_PLANSA, 10)) << "overlap of two copies";
    EXPECT_TRUE(aproape(la(img, 210, 120).rgb(), rosu, 10));
    // 0.3 of red over the background.
    const QColor s = la(img, 225, 25);
    // Red barely changes here, 252 against the background's 251; the green check below, about 176
    // instead of 251, is the one that proves the opacity.
    EXPECT_NEAR(s.red(), 0.3 * 255 + 0.7 * 0xfb, 3);
    EXPECT_NEAR(s.green(), 0.7 * 0xfb, 3);
}

TEST_F(Imagini, ImaginiDeFundal) {
    const QByteArray rosu = png_plin(Qt::red, 20, 10);
    auto& im = ed.doc->imagini;
    im.append(fundal_img(rosu, {{"x", 0}, {"y", 0}, {"w", 100}})); // no ratio: 2:1 from the pixels
    im.append(fundal_img(rosu, {{"x", 120}, {"y", 0}, {"w", 40}, {"raport", 1}, {"opacitate", 0}}));
    im.append(
        fundal_img(rosu, {{"x", 180}, {"y", 0}, {"w", 40}, {"raport", 1}, {"opacitate", 1.7}}));
    im.append(fundal_img(
        rosu,
        {{"x", 0}, {"y", 80}, {"w", 40}, {"raport", 1}, {"blocata", false}, {"opacitate", 1}}));
    im.append(
        fundal_img(rosu, {{"x", 60}, {"y", 80}, {"w", 40}, {"raport", 1}, {"vizibila", false}}));
    // Damaged records from a hand-made file: skipped, the rest painted.
    im.append(fundal_img(rosu, {{"x", "zece"}, {"y", 0}, {"w", 40}}));
    // With no x there is no place to paint the picture, and the infinite width of the next record
    // gives no usable size. Neither may stop the records around them from painting.
    im.append(fundal_img(rosu, {{"y", 0}, {"w", 40}}));
    im.append(
        fundal_img(rosu, {{"x", 0}, {"y", 0}, {"w", std::numeric_limits<double>::infinity()}}));
    // The fields of this record are all valid and only its data is not a picture, so it gets past
    // the checks on the geometry and fails at decoding.
    model::ImagineFundal stricata =
        fundal_img(rosu, {{"x", 120}, {"y", 80}, {"w", 40}, {"raport", 1}});
    stricata.date = QByteArray("nu este base64 !!");
    im.append(stricata);
    ed.recalculeaza();
    const QImage img = poza();
    img.save(captura_desen("imagini_fundal"));

    // One channel of pure red painted over the background at opacity op, where 0xfb is the
    // background's value.
    const auto amestec = [](double op) { return op * 255 + (1 - op) * 0xfb; };
    // The first record gives no opacity, so this also fixes the default at 0.5.
    EXPECT_NEAR(la(img, 50, 25).red(), amestec(0.5), 3);
    EXPECT_NEAR(la(img, 50, 25).green(), (1 - 0.5) * 0xfb, 3);
    // The point lies just above the 50 mm height that the 20 x 10 pixels give; a square of 100 x
    // 100 would cover it.
    EXPECT_TRUE(aproape(la(img, 50, 55).rgb(), FUNDAL_PLANSA, 2))
        << "no ratio: 100 x 50, from the pixels";
    // At 0.05 the green channel falls from 251 to about 238, beyond the tolerance of 3, while red
    // would hardly move.
    EXPECT_NEAR(la(img, 140, 20).green(), (1 - 0.05) * 0xfb, 3) << "opacity 0 paints at 0.05";
    EXPECT_TRUE(aproape(la(img, 200, 20).rgb(), QColor(Qt::red), 2)) << "1.7 paints at 1";
    EXPECT_TRUE(aproape(la(img, 80, 100).rgb(), FUNDAL_PLANSA, 2)) << "hidden";
    EXPECT_TRUE(aproape(la(img, 140, 100).rgb(), FUNDAL_PLANSA, 2)) << "no picture, no frame";
    // The unlocked one has its dotted grey frame just outside the picture.
    const QPoint colt = px(0, 120);
    const auto gri = [](QRgb c) {
        return std::abs(qRed(c) - qGreen(c)) < 10 && std::abs(qGreen(c) - qBlue(c)) < 10 &&
               qRed(c) < 230;
    };
    // The background is too light to count as grey and the picture too red, so only the dots of
    // the frame are counted, in a strip three pixels high around the top edge.
    EXPECT_GT(numara(img, QRect(colt.x() - 1, colt.y() - 1, 40, 3), gri), 5);
    // Equal data decode once.
    EXPECT_EQ(p->_imagini_qt.size(), 2u);
}

TEST_F(Imagini, ImagineaDeSubPunct) {
    const QByteArray rosu = png_plin(Qt::red, 20, 10);
    auto& im = ed.doc->imagini;
    im.append(fundal_img(rosu, {{"x", 0}, {"y", 0}, {"w", 50}, {"raport", 1}, {"blocata", false}}));
    im.append(
        fundal_img(rosu, {{"x", 25}, {"y", 25}, {"w", 50}, {"raport", 1}, {"blocata", false}}));
    im.append(
        fundal_img(rosu, {{"x", 200}, {"y", 0}, {"w", 50}, {"raport", 1}})); // locked by default
    im.append(fundal_img(
        rosu, {{"x", 300}, {"y", 0}, {"w", 50}, {"blocata", false}, {"vizibila", false}}));
    im.append(fundal_img(
        rosu, {{"x", 400}, {"y", 0}, {"w", 50}, {"blocata", false}})); // no ratio: a square
    // This damaged record stands on top of the others, so a search from the topmost image down
    // meets it first and has to go on past it.
    im.append(fundal_img(rosu, {{"x", "?"}, {"y", 0}, {"w", 50}, {"blocata", false}}));
    // The expected value is an index into the document's list, or nothing. At (40, 40) images 0
    // and 1 overlap and the later one wins, as it is painted on top. The points (0, 0) and (75,
    // 75) lie exactly on a corner and still hit.
    const std::tuple<double, double, std::optional<qsizetype>> cazuri[] = {
        {10, 10, 0},
        {40, 40, 1},
        {75, 75, 1},
        {0, 0, 0},
        {220, 20, std::nullopt},
        {320, 20, std::nullopt},
        {425, 45, 4},
        {425, 55, std::nullopt},
        {-1, 0, std::nullopt},
    };
    // The hit test takes a screen position, hence the conversion. It works on coordinates alone: x
    // = 425 is pixel 950, beyond the right edge of the window, and is still found.
    for (const auto& [x, y, i] : cazuri)
        EXPECT_EQ(p->_imagine_la(p->la_ecran(x, y)), i) << x << ", " << y;
}

TEST_F(Imagini, CalibrareCuClicuri) {
    QSignalSpy mesaje(&ed, &editor::Editor::mesaj);
    p->porneste_calibrarea();
    EXPECT_FALSE(p->_calibrare) << "no background image yet";
    ASSERT_EQ(mesaje.size(), 1);
    EXPECT_TRUE(mesaje.last()[0].toString().startsWith("Place a background image first"));

    ed.doc->imagini.append(fundal_img(png_plin(Qt::red, 20, 10),
                                      {{"x", -10}, {"y", -10}, {"w", 200}, {"raport", 0.5}}));
    ed.recalculeaza();
    std::vector<std::tuple<QString, double, double>> cerute;
    std::optional<double> raspuns = 100.0;
    // Replaces the number dialog, which would otherwise wait for a user. It records the label, the
    // proposed value and the minimum, and checks the maximum and the number of decimals at once.
    p->cere_numar = [&](QWidget*, const QString& titlu, const QString& eticheta, double v,
                        double mn, double mx, int zec) -> std::optional<double> {
        cerute.emplace_back(titlu + "|" + eticheta, v, mn);
        EXPECT_EQ(mx, 1e7);
        EXPECT_EQ(zec, 3);
        return raspuns;
    };
    p->porneste_calibrarea();
    ASSERT_TRUE(p->_calibrare);
    EXPECT_EQ(p->cursor().shape(), Qt::CrossCursor);
    EXPECT_TRUE(mesaje.last()[0].toString().startsWith("Scale: click a point"));

    QTest::mouseClick(p.get(), Qt::LeftButton, {}, px(0, 0));
    ASSERT_EQ(p->_calibrare->size(), 1u);
    const qint64 k = fundal();
    QTest::mouseMove(p.get(), px(30, 0));
    ASSERT_TRUE(p->_curent);
    const QImage urmareste = poza();
    EXPECT_NE(fundal(), k) << "the line follows the mouse";
    urmareste.save(captura_desen("calibrare"));
    // The marks' red, also half-covered over the pink of the picture under them.
    const auto rosu = [](QRgb c) { return qRed(c) > 180 && qGreen(c) < 80 && qBlue(c) < 110; };
    // The row runs 6 px to each side of the clicked point, the length of the cross's arms. The
    // picture beneath, at half opacity, has a green of about 125, so it does not pass for the
    // marks' red.
    EXPECT_GE(numara(urmareste, QRect(px(0, 0) - QPoint(6, 0), QSize(13, 1)), rosu), 10) << "cross";
    // A stretch of 20 px in the middle of the line, clear of both the cross at 0 and the mouse at
    // 30 mm.
    EXPECT_GE(numara(urmareste, QRect(px(10, 0), px(20, 0)).adjusted(0, -1, 0, 1), rosu), 15)
        << "line to the mouse";

    QTest::mouseClick(p.get(), Qt::LeftButton, {}, px(50, 0));
    ASSERT_EQ(cerute.size(), 1u);
    EXPECT_EQ(std::get<0>(cerute[0]),
              "Image scale|Distance between the points now: 50 mm.\nWhat is it in reality (mm)?");
    EXPECT_EQ(std::get<1>(cerute[0]), 50.0);
    EXPECT_EQ(std::get<2>(cerute[0]), 0.001);
    EXPECT_FALSE(p->_calibrare);
    EXPECT_FALSE(p->_curent);
    EXPECT_EQ(p->cursor().shape(), Qt::ArrowCursor);
    const model::Json& m = ed.doc->imagini.last().membri;
    // The factor is 100 / 50 = 2, applied about the first click at (0, 0): the corner goes from
    // -10 to -20 and the width from 200 to 400, so the spot that was clicked stays in place.
    EXPECT_EQ(m["x"].get<double>(), -20);
    EXPECT_EQ(m["y"].get<double>(), -20);
    EXPECT_EQ(m["w"].get<double>(), 400);
    EXPECT_EQ(mesaje.last()[0].toString(), "The image is now 400 x 200 mm.");

    // Escape after one click: nothing changes and the marks go.
    p->porneste_calibrarea();
    QTest::mouseClick(p.get(), Qt::LeftButton, {}, px(0, 0));
    QTest::keyClick(p.get(), Qt::Key_Escape);
    EXPECT_FALSE(p->_calibrare);
    EXPECT_FALSE(p->_curent);
    EXPECT_EQ(p->cursor().shape(), Qt::ArrowCursor);
    EXPECT_EQ(numara(poza(), QRect(px(0, 0) - QPoint(6, 6), QSize(13, 13)), rosu), 0);
    EXPECT_EQ(ed.doc->imagini.last().membri["w"].get<double>(), 400);

    // Cancelled, or two clicks on one spot: the calibration ends, nothing changes.
    for (const auto& [a, b, r] : {std::tuple(px(0, 0), px(50, 0), std::optional<double>()),
                                  std::tuple(px(20, 0), px(20, 0), std::optional<double>(5.0))}) {
        // The first round cancels the dialog. The second answers 5 mm, but for a measured distance
        // of 0, from which no factor can be had.
        raspuns = r;
        p->porneste_calibrarea();
        QTest::mouseClick(p.get(), Qt::LeftButton, {}, a);
        QTest::mouseClick(p.get(), Qt::LeftButton, {}, b);
        EXPECT_FALSE(p->_calibrare);
        EXPECT_EQ(ed.doc->imagini.last().membri["w"].get<double>(), 400);
    }
    // The dialog is asked even for two clicks on one spot; the last recorded label belongs to that
    // round.
    EXPECT_TRUE(std::get<0>(cerute.back()).contains("now: 0 mm."));

    // A hidden image calibrates like any other: the last one in the list.
    ed.doc->imagini.last().membri["vizibila"] = false;
    raspuns = 20.0;
    p->porneste_calibrarea();
    QTest::mouseClick(p.get(), Qt::LeftButton, {}, px(0, 0));
    QTest::mouseClick(p.get(), Qt::LeftButton, {}, px(10, 0));
    // 10 mm measured and 20 answered double the width once more, from 400 to 800.
    EXPECT_EQ(ed.doc->imagini.last().membri["w"].get<double>(), 800);
}

// A picture changed on an unselected shape, its outline left as it was: the
// pass lists no rebuilt shape, yet the cached background must show the new
// picture (and the other shape stays painted).
TEST_F(Imagini, PozaSchimbataFaraSelectie) {
    struct Caz {
        // A null stanga_sus means that no picture is left and the background colour is expected in
        // that corner.
        const char* nume;
        std::function<void(model::Forma&)> schimba;
        const char* stanga_sus; // quadrant seen at the top-left corner after the edit
    };
    const Caz cazuri[] = {
        {"turned", [](model::Forma& f) { f.img_rot = 2; }, "galben"},
        {"mirrored", [](model::Forma& f) { f.img_ogl = true; }, "verde"},
        {"other picture",
         [this](model::Forma& f) { f.imagine = poze::pune(*ed.doc, png_plin(Qt::blue, 8, 8)); },
         "albastru"},
        {"picture taken off", [](model::Forma& f) { f.imagine.reset(); }, nullptr},
    };
    for (const Caz& c : cazuri) {
        SCOPED_TRACE(c.nume);
        ed.nou();
        auto f = dreptunghi("P", 0, 0, 100, 50);
        f->imagine = poze::pune(*ed.doc, cadrane());
        auto alt = dreptunghi("B", 150, 0, 50, 50);
        alt->umplere = QStringLiteral("#000000");
        pune({f, alt});
        const QImage inainte = poza();
        ASSERT_EQ(nume_culoare(la(inainte, 10, 40)).toStdString(), "rosu");
        const qint64 k = fundal();

        // As the editor does a style-only edit: one undo step, the shape
        // named as the only one changed.
        ed.memoreaza();
        c.schimba(*ed.doc->forma("P"));
        // The edit was made directly on the shape, so this call is what tells the rest of the
        // program about it.
        ed.recalculeaza(QSet<QString>{"P"});
        // Lets queued work run before the next paint, as it would between two user actions.
        QCoreApplication::processEvents();
        const QImage dupa = poza();
        EXPECT_NE(fundal(), k);
        // P has no fill, so once its picture is gone the plain background shows through.
        if (c.stanga_sus)
            EXPECT_EQ(nume_culoare(la(dupa, 10, 40)).toStdString(), c.stanga_sus);
        else
            EXPECT_TRUE(aproape(la(dupa, 10, 40).rgb(), FUNDAL_PLANSA, 10));
        EXPECT_TRUE(aproape(la(dupa, 175, 25).rgb(), QColor(Qt::black), 10));
        // What a canvas that never saw the old picture paints.
        auto q = proaspata();
        q->_gl_incercat = true;
        q->arata_grila = p->arata_grila;
        // The images are compared pixel for pixel, so the fresh canvas needs the same size and the
        // same grid setting; a different size alone would make them unequal.
        q->resize(p->size());
        const QImage curat = q->grab().toImage().convertToFormat(QImage::Format_RGB32);
        EXPECT_TRUE(dupa == curat) << "differs from a fresh canvas";
    }
}

// The user's way to the same edit: mirror the picture, click it away, undo,
// click away again, redo, the canvas painted after every step as the event
// loop would. The redo changes only the picture of an unselected shape.
TEST_F(Imagini, RefacereaOglinziiUneiPozeNeselectate) {
    auto f = dreptunghi("P", 0, 0, 100, 50);
    f->imagine = poze::pune(*ed.doc, cadrane());
    pune({f, dreptunghi("B", 150, 0, 50, 50)});
    QImage img;
    // Runs one step, lets the event loop work, paints, and returns the colour at the top-left
    // corner of P. Painting after each step matters: it leaves a cached background behind that the
    // next step could wrongly reuse.
    const auto pas = [&](const std::function<void()>& fa) {
        fa();
        QCoreApplication::processEvents();
        img = poza();
        return nume_culoare(la(img, 10, 40)).toStdString();
    };
    ASSERT_EQ(pas([] {}), "rosu");
    pas([&] { ed.selecteaza({"P"}); });
    EXPECT_EQ(pas([&] { ed.oglindeste(true); }), "verde");
    EXPECT_EQ(pas([&] { ed.selecteaza({}); }), "verde");
    pas([&] { ed.anuleaza(); });
    // Clearing the selection puts P back into the cached background, now with the picture
    // unmirrored. That is the stale picture the redo below must replace.
    EXPECT_EQ(pas([&] { ed.selecteaza({}); }), "rosu");
    img.save(captura_desen("poza_inainte_de_refacere"));
    EXPECT_EQ(pas([&] { ed.reface(); }), "verde");
    img.save(captura_desen("poza_dupa_refacere"));
    // Guards the scenario itself: if the redo had selected P, the shape would be painted live in
    // the front layer and the colours would say nothing about the cached background.
    ASSERT_TRUE(ed.selectie.isEmpty());
    ASSERT_TRUE(ed.doc->forma("P")->img_ogl);
    // The opposite corner confirms a real mirror image: red, at the left in the original, is now
    // at the right.
    EXPECT_EQ(nume_culoare(la(img, 90, 40)).toStdString(), "rosu");
}
