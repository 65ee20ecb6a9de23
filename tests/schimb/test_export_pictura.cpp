// The painting of layers, the PNG writer and the PDF writers' pages: what
// lands where, at what size, and what a write that fails leaves behind.

#include "calcul/calcul.h"
#include "comun/judecatori.h"
#include "comun/limita_fisier.h"
#include "comun/ostil_vector.h"
#include "comun/temp.h"
#include "schimb/export_vector.h"
#include "schimb/export_vector_intern.h"

#include "model/model.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPainter>
#include <gtest/gtest.h>

namespace ev = export_vector;
using namespace judecatori;

namespace {

ev::Strat patrat(const QRectF& r, std::optional<QString> umplere, std::optional<QString> contur,
                 double opacitate = 1.0, double grosime = 0.1) {
    ev::Strat s;
    s.cale.addRect(r);
    s.umplere = std::move(umplere);
    s.contur = std::move(contur);
    s.opacitate = opacitate;
    s.grosime = grosime;
    return s;
}

// 40 x 40 px, one pixel per mm, Y up, transparent.
QImage picteaza(const ev::Straturi& s, double grosime_min = 0,
                const std::function<void(QPainter&)>& inainte = {}) {
    QImage img(40, 40, QImage::Format_ARGB32);
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setTransform(QTransform(1, 0, 0, -1, 0, 40));
    if (inainte) inainte(p);
    ev::_deseneaza(p, s, grosime_min);
    return img;
}

// The pixel of the drawing point (x, y) mm.
QColor la(const QImage& img, double x, double y) {
    return img.pixelColor(static_cast<int>(x), static_cast<int>(40 - y));
}

QImage plin(int w, int h, QColor c) {
    QImage i(w, h, QImage::Format_ARGB32);
    i.fill(c);
    return i;
}

QByteArray octeti(const QString& cale) {
    QFile f(cale);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The box (in px) of the ink of a page render, its footer band left out.
QRect cerneala_fara_subsol(const QImage& img, int jos) {
    QRect r;
    for (int y = 0; y < jos; ++y)
        for (int x = 0; x < img.width(); ++x)
            if (cerneala(img.pixel(x, y))) r |= QRect(x, y, 1, 1);
    return r;
}

} // namespace

TEST(PicturaExport, Deseneaza) {
    // Half opacity reaches the fill, never the stroke; a colour's own alpha multiplies.
    const QImage a = picteaza({patrat({5, 5, 30, 30}, "#ff0000", "#000000", 0.5, 4)});
    EXPECT_NEAR(la(a, 20, 20).alpha(), 128, 2);
    EXPECT_EQ(la(a, 20, 20).red(), 255);
    EXPECT_EQ(la(a, 5.5, 20).alpha(), 255);
    EXPECT_EQ(la(a, 5.5, 20).red(), 0);
    const QImage b = picteaza({patrat({5, 5, 30, 30}, "#80ff0000", std::nullopt, 0.5)});
    EXPECT_NEAR(la(b, 20, 20).alpha(), 64, 2);

    // Fill, then the picture clipped to the path, then the stroke on top.
    ev::Strat s = patrat({5, 5, 30, 30}, "#00ff00", "#0000ff", 1, 2);
    s.poza = ev::Poza{plin(2, 2, Qt::red), {QTransform(20, 0, 0, -20, 20, 40)}};
    const QImage c = picteaza({s});
    EXPECT_EQ(la(c, 10, 10), QColor(0, 255, 0));
    EXPECT_EQ(la(c, 25, 25), QColor(255, 0, 0));
    EXPECT_EQ(la(c, 25, 38), QColor(Qt::transparent)); // outside the path
    EXPECT_EQ(la(c, 34.5, 25), QColor(0, 0, 255));
    // Inside a clip the caller set, and nowhere else.
    const QImage d = picteaza({s}, 0, [](QPainter& p) { p.setClipRect(QRectF(0, 0, 30, 40)); });
    EXPECT_EQ(la(d, 25, 25), QColor(255, 0, 0));
    EXPECT_EQ(la(d, 32, 25).alpha(), 0);

    // The caller's pen, brush, transform, opacity and clip come back as they were.
    ev::Strat fara = patrat({5, 5, 30, 30}, std::nullopt, std::nullopt);
    fara.poza = ev::Poza{plin(2, 2, Qt::red), {}};
    const QImage e = picteaza({fara, s}, 0, [&](QPainter& p) {
        p.setPen(QPen(Qt::magenta, 3));
        p.setBrush(Qt::cyan);
        ev::_deseneaza(p, {fara, s});
        EXPECT_EQ(p.pen(), QPen(Qt::magenta, 3));
        EXPECT_EQ(p.brush(), QBrush(Qt::cyan));
        EXPECT_EQ(p.transform(), QTransform(1, 0, 0, -1, 0, 40));
        EXPECT_EQ(p.opacity(), 1);
        EXPECT_FALSE(p.hasClipping());
    });

    // A stroke of width 0 is a hairline; the previews' minimum widens it.
    QImage f = picteaza({patrat({10, 10, 20, 20}, std::nullopt, "#000000", 1, 0)});
    EXPECT_EQ(la(f, 20, 20).alpha(), 0);
    EXPECT_GT(la(f, 10.5, 20).alpha(), 0);
    EXPECT_EQ(la(f, 11.5, 20).alpha(), 0);
    f = picteaza({patrat({10, 10, 20, 20}, std::nullopt, "#000000", 1, 0)}, 4);
    EXPECT_EQ(la(f, 11.5, 20).alpha(), 255);
}

TEST(PicturaExport, Png) {
    FolderTemporar d;
    const struct {
        double w, h;
        int dpi;
        int pw, ph, dpm;
    } cazuri[] = {{25.4, 12.7, 300, 300, 150, 11811},
                  {25.4, 12.7, 72, 72, 36, 2835},
                  {100, 100, 300, 1182, 1182, 11811},
                  {0, 0, 300, 1, 1, 11811}};
    for (const auto& c : cazuri) {
        const QString cale = d.cale("x.png");
        ev::Straturi s;
        if (c.w > 0) s.push_back(patrat({3, 4, c.w, c.h}, "#000000", std::nullopt));
        EXPECT_EQ(ev::scrie_png(cale, s, c.dpi), std::make_pair(c.pw, c.ph)) << c.w << " " << c.dpi;
        const QImage img(cale);
        EXPECT_EQ(img.size(), QSize(c.pw, c.ph));
        EXPECT_EQ(img.dotsPerMeterX(), c.dpm);
        EXPECT_EQ(img.dotsPerMeterY(), c.dpm);
    }
    // Transparent or white where nothing was painted; PNG whatever the suffix.
    const ev::Straturi inel = {patrat({0, 0, 10, 10}, std::nullopt, "#000000", 1, 1)};
    ev::scrie_png(d.cale("t.png"), inel, 96);
    EXPECT_EQ(QImage(d.cale("t.png")).pixelColor(18, 18).alpha(), 0);
    ev::scrie_png(d.cale("alb.jpg"), inel, 96, false);
    EXPECT_TRUE(octeti(d.cale("alb.jpg")).startsWith("\x89PNG"));
    EXPECT_EQ(QImage(d.cale("alb.jpg"), "PNG").pixelColor(18, 18), QColor(Qt::white));

    // Too large an image is refused before it is made; nothing is written.
    const QString vechi = d.cale("vechi.png");
    ev::scrie_png(vechi, inel, 72);
    const QByteArray inainte = octeti(vechi);
    try {
        ev::scrie_png(vechi, {patrat({0, 0, 10000, 10000}, "#000000", std::nullopt)}, 1200);
        ADD_FAILURE() << "no refusal";
    } catch (const Eroare& e) {
        EXPECT_EQ(e.mesaj(), "The image would be 472441 x 472441 px; choose a lower resolution.");
    }
    EXPECT_EQ(octeti(vechi), inainte);
    // A write that fails says so and keeps the old file.
    {
        const LimitaFisier limita(100);
        try {
            ev::scrie_png(vechi, inel, 300);
            ADD_FAILURE() << "no error";
        } catch (const model::EroareFisier& e) {
            EXPECT_EQ(e.mesaj(), "cannot write " + vechi);
        }
    }
    EXPECT_EQ(octeti(vechi), inainte);
    const QString lipsa = d.cale("nu/exista.png");
    try {
        ev::scrie_png(lipsa, inel);
        ADD_FAILURE() << "no error";
    } catch (const model::EroareFisier& e) {
        EXPECT_EQ(e.mesaj(), "cannot write " + lipsa);
    }
    EXPECT_EQ(QDir(d.dir.path()).entryList(QDir::Files),
              (QStringList{"alb.jpg", "t.png", "vechi.png", "x.png"}));
}

TEST(PicturaExport, Rigla) {
    const struct {
        double f, l;
    } cazuri[] = {{1, 50},        {0.5, 100},   {0.2, 200},         {2, 20}, {5, 10}, {0.04, 1000},
                  {0.002, 20000}, {1e5, 0.001}, {0.000009, 5000000}};
    for (const auto& c : cazuri)
        EXPECT_DOUBLE_EQ(ev::_rigla(c.f), c.l) << c.f;
}

// One page exactly the drawing's size (in whole points), titled after the file.
TEST(PicturaExport, PdfOPagina) {
    FolderTemporar d;
    const struct {
        ev::Straturi s;
        const char* marime;
    } cazuri[] = {{{}, "3 x 3 pts"},
                  {{patrat({0, 0, 300, 100}, "#000000", std::nullopt)}, "851 x 284 pts"}};
    for (const auto& c : cazuri) {
        const QString cale = d.cale("plan.final.pdf");
        ev::scrie_pdf(cale, c.s);
        const QString info = QString::fromUtf8(ruleaza(JUDE_PDFINFO, {cale}).out);
        EXPECT_TRUE(info.contains(QString("Page size:       ") + c.marime)) << info.toStdString();
        EXPECT_TRUE(info.contains("Title:           plan.final"));
        EXPECT_TRUE(info.contains("Pages:           1"));
    }
    const QString lipsa = d.cale("nu/exista.pdf");
    try {
        ev::scrie_pdf(lipsa, {});
        ADD_FAILURE() << "no error";
    } catch (const model::EroareFisier& e) {
        EXPECT_EQ(e.mesaj(), "cannot write " + lipsa);
    }
}

// A drawing of 4,000 squares on 6 x 3 sheets: each sheet holds its share of
// the drawing, not all of it clipped, so the file is about the one-page
// PDF's size, and every sheet still shows what lies in its zone.
TEST(PicturaExport, FoileTinDoarCeAjungeLaEle) {
    FolderTemporar d;
    ev::Straturi s;
    for (int i = 0; i < 4000; ++i)
        s.push_back(patrat({12.0 * (i % 80), 12.0 * (i / 80), 10, 10}, "#000000", "#ff0000"));
    const ev::Asezare a = ev::aseaza(ev::cutie(s), "A4", 1.0, "portret");
    ASSERT_GE(a.foi(), 16);
    const QString foi = d.cale("foi.pdf"), una = d.cale("una.pdf");
    ev::scrie_pdf_foi(foi, s, a);
    ev::scrie_pdf(una, s);
    EXPECT_LT(QFileInfo(foi).size(), 2 * QFileInfo(una).size());
    for (int k = 1; k <= a.foi(); ++k)
        EXPECT_FALSE(
            cerneala_fara_subsol(din_pdf(foi, 24, k), static_cast<int>(279 * 24 / 25.4)).isEmpty())
            << "sheet " << k;
}

// Where the drawing lands on the sheets: centred in the zone on one sheet,
// cut along the zones on several, strokes never thinner than 0.1 mm on paper.
TEST(PicturaExport, PdfPeFoi) {
    FolderTemporar d;
    constexpr double PX = 96 / 25.4;
    // Footer band and margin: everything below 269 + 10 mm from the top.
    const int subsol = static_cast<int>(279 * PX);

    const ev::Straturi mic = {patrat({0, 0, 100, 50}, "#000000", std::nullopt)};
    const QString unu = d.cale("unu.pdf");
    ev::scrie_pdf_foi(unu, mic, ev::aseaza(ev::cutie(mic), "A4", 1.0, "portret"));
    const QRect r1 = cerneala_fara_subsol(din_pdf(unu), subsol);
    EXPECT_NEAR(r1.left(), 55 * PX, 1.5);
    EXPECT_NEAR(r1.top(), 119.5 * PX, 1.5);
    EXPECT_NEAR(r1.width(), 100 * PX, 1.5);

    const ev::Straturi lat = {patrat({0, 0, 300, 50}, "#000000", std::nullopt)};
    const ev::Asezare a = ev::aseaza(ev::cutie(lat), "A4", 1.0, "portret");
    ASSERT_EQ(a.coloane, 2);
    const QString doua = d.cale("doua.pdf");
    ev::scrie_pdf_foi(doua, lat, a);
    const QRect st = cerneala_fara_subsol(din_pdf(doua, 96, 1), subsol);
    const QRect dr = cerneala_fara_subsol(din_pdf(doua, 96, 2), subsol);
    // Left page from 10 + (2 x 190 - 300) / 2 = 50 mm to the zone's edge, the
    // right one on from its zone's start (the dashed frames are ink too).
    EXPECT_NEAR(st.left(), 10 * PX, 1.5);
    QImage p1 = din_pdf(doua, 96, 1);
    EXPECT_TRUE(cerneala(p1.pixel(static_cast<int>(51 * PX), static_cast<int>(140 * PX))));
    EXPECT_FALSE(cerneala(p1.pixel(static_cast<int>(48 * PX), static_cast<int>(140 * PX))));
    QImage p2 = din_pdf(doua, 96, 2);
    EXPECT_TRUE(cerneala(p2.pixel(static_cast<int>(11 * PX), static_cast<int>(140 * PX))));
    EXPECT_TRUE(cerneala(p2.pixel(static_cast<int>(159 * PX), static_cast<int>(140 * PX))));
    EXPECT_FALSE(cerneala(p2.pixel(static_cast<int>(162 * PX), static_cast<int>(140 * PX))));
    EXPECT_NEAR(dr.right(), 200 * PX, 1.5);

    // A 0.01 mm stroke printed at 1:10 comes out 0.1 mm wide: 1 or 2 dark px
    // at 300 dpi (without the minimum it would be a hundredth of a pixel).
    ev::Strat linie;
    linie.cale.moveTo(0, 0);
    linie.cale.lineTo(1000, 0);
    linie.contur = "#000000";
    linie.grosime = 0.01;
    const QString subtire = d.cale("subtire.pdf");
    ev::scrie_pdf_foi(subtire, {linie}, ev::aseaza(ev::cutie({linie}), "A4", 0.1, "portret"));
    const QImage p = din_pdf(subtire, 300);
    p.save(captura("subtire.png"));
    ASSERT_FALSE(p.isNull());
    const int x = static_cast<int>(100 * 300 / 25.4);
    int negre = 0;
    for (int y = 0; y < static_cast<int>(279 * 300 / 25.4); ++y)
        if (qGray(p.pixel(x, y)) < 128) ++negre;
    EXPECT_GE(negre, 1);
    EXPECT_LE(negre, 2);
}

namespace {

// A ring of `n` vertices around (cx, cy) that waves in and out.
void stea(QPainterPath& p, double cx, double cy, double r, int n) {
    for (int i = 0; i < n; ++i) {
        const double t = 6.283185307179586 * i / n, q = r + 0.08 * r * std::sin(37 * t);
        const QPointF x(cx + q * std::cos(t), cy + q * std::sin(t));
        i ? p.lineTo(x) : p.moveTo(x);
    }
    p.closeSubpath();
}

// The layers as Qt paints them in one call each, on an image of `w` x `h`
// px at `k` px per mm from (0, h / k) down.
QImage direct(const ev::Straturi& s, int w, int h, double k) {
    QImage img(w, h, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::white);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setTransform(QTransform(k, 0, 0, -k, 0, h));
    for (const ev::Strat& x : s) {
        if (x.umplere) p.fillPath(x.cale, ev::_culoare(*x.umplere, x.opacitate));
        if (x.contur) {
            QPen pen(ev::_culoare(*x.contur), x.grosime);
            pen.setJoinStyle(Qt::MiterJoin);
            p.strokePath(x.cale, pen);
        }
    }
    return img;
}

// The pixels of `a` and `b` on both sides of every edge of the regions a
// fill was cut into: the most that differ by more than `prag` along one
// edge, as a fraction of its length. A seam left along a cut differs along
// all of it, where a count over the whole image would drown it.
double pe_taieturi(const QImage& a, const QImage& b, const std::vector<QRect>& regiuni, int prag) {
    const auto diferit = [&](int x, int y) {
        if (!a.rect().contains(x, y)) return false;
        const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
        return std::max({std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)),
                         std::abs(qBlue(p) - qBlue(q))}) > prag;
    };
    double cel_mai_rau = 0;
    for (const QRect& r : regiuni) {
        const QRect z = r & a.rect();
        if (z.isEmpty()) continue;
        // Rows above and below the top and bottom edges, columns left and
        // right of the side edges.
        for (const int y : {z.top() - 1, z.top(), z.bottom(), z.bottom() + 1}) {
            int n = 0;
            for (int x = z.left(); x <= z.right(); ++x)
                n += diferit(x, y);
            cel_mai_rau = std::max(cel_mai_rau, n / double(z.width()));
        }
        for (const int x : {z.left() - 1, z.left(), z.right(), z.right() + 1}) {
            int n = 0;
            for (int y = z.top(); y <= z.bottom(); ++y)
                n += diferit(x, y);
            cel_mai_rau = std::max(cel_mai_rau, n / double(z.height()));
        }
    }
    return cel_mai_rau;
}

// Pixels whose channels differ by more than `prag`, as a fraction of all.
double alte(const QImage& a, const QImage& b, int prag) {
    long long n = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
            n += std::max({std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)),
                           std::abs(qBlue(p) - qBlue(q))}) > prag;
        }
    return static_cast<double>(n) / (static_cast<double>(a.width()) * a.height());
}

} // namespace

// Paths of many elements are painted on an image in pieces: a column of text
// copies, letters over letters (the overlap a hole), a waving ring filled and
// stroked wide in a colour that lets overlaps show, rings in rings, and an
// open stroke. Each paints what one call of Qt's paints, to within the
// antialiasing of the cuts.
TEST(PicturaExport, CaiMariPicteazaCaUnApel) {
    ev::Strat text;
    text.cale.setFillRule(Qt::OddEvenFill);
    const QPainterPath una = ev::_cale_text(
        QStringLiteral("QV-2026 serial plate 000417 / batch 12"), QString(), 0, 0, 8, 0);
    for (int i = 0; i < 40; ++i)
        text.cale.addPath(una.translated(0, 10 * i));
    text.cale.addPath(una.translated(2.5, 1.5));
    text.umplere = QStringLiteral("#202020");
    ev::Strat inel;
    inel.cale.setFillRule(Qt::OddEvenFill);
    stea(inel.cale, 300, 200, 150, 20000);
    stea(inel.cale, 300, 200, 100, 9000);
    stea(inel.cale, 300, 200, 50, 6000);
    inel.umplere = QStringLiteral("#3050a0");
    inel.opacitate = 0.7;
    inel.contur = QStringLiteral("#80c03020");
    inel.grosime = 3;
    ev::Strat deschis;
    deschis.cale.moveTo(0, 390);
    for (int i = 1; i < 12000; ++i)
        deschis.cale.lineTo(i * 0.05, 390 - 8 * std::abs(std::sin(i * 0.01)));
    deschis.contur = QStringLiteral("#000000");
    deschis.grosime = 1.2;
    for (const auto& [nume, s] :
         {std::pair{"text", ev::Straturi{text}}, std::pair{"inel", ev::Straturi{inel}},
          std::pair{"deschis", ev::Straturi{deschis}}}) {
        SCOPED_TRACE(nume);
        ASSERT_GT(s[0].cale.elementCount(), 10000);
        const QString png = captura(QStringLiteral("bucati_png_%1.png").arg(nume));
        std::vector<QRect> regiuni;
        // Given back however the write ends: a later test must not write
        // into this loop's vector.
        struct Paza {
            ~Paza() { ev::intern::regiuni_pictate = nullptr; }
        } paza;
        ev::intern::regiuni_pictate = &regiuni;
        const auto [w, h] = ev::scrie_png(png, s, 96, false);
        const QRectF r = ev::cutie(s);
        const QImage noi = QImage(png).convertToFormat(QImage::Format_ARGB32_Premultiplied);
        // The writer's mapping: the box's top-left corner at the image's.
        const double k = 96 / 25.4;
        ev::Straturi mutat = s;
        for (ev::Strat& x : mutat)
            x.cale.translate(-r.left(), h / k - r.bottom());
        const QImage lor = direct(mutat, w, h, k);
        lor.save(captura(QStringLiteral("bucati_png_%1_qt.png").arg(nume)));
        EXPECT_LT(alte(noi, lor, 24), 0.002);
        // Cut into pieces, and no seam along any cut.
        EXPECT_GT(regiuni.size(), 8u);
        EXPECT_LT(pe_taieturi(noi, lor, regiuni, 24), 0.05);
        QImage alb(w, h, QImage::Format_ARGB32_Premultiplied);
        alb.fill(Qt::white);
        EXPECT_GT(alte(noi, alb, 24), 0.01);
    }
}

// A row of 2000 text copies 60 m long at 96 dpi: one call of Qt's overflows
// its rasterizer ("Rasterization of primitive failed") and leaves most of
// the row blank; in pieces every copy is there, as much ink as the first.
TEST(PicturaExport, RandLungDeCopiiEsteTotPictat) {
    auto f = std::make_shared<model::Forma>("T", model::TEXT, "CONTUR",
                                            model::Campuri{{"x", "0"},
                                                           {"y", "0"},
                                                           {"h", "5"},
                                                           {"nx", "1000"},
                                                           {"ny", "2"},
                                                           {"px", "60"},
                                                           {"py", "8"}});
    f->text = QStringLiteral("Quilvane cut list 7");
    model::Document d;
    d.forme.append(f);
    const calcul::Calcul calc(d);
    const ev::Straturi s = ev::straturi(d, &calc);
    const FolderTemporar t;
    const QString png = t.cale(QStringLiteral("rand.png"));
    const auto [w, h] = ev::scrie_png(png, s, 96, false);
    const QImage img(png);
    ASSERT_EQ(img.width(), w);
    const double k = 96 / 25.4;
    const auto ink = [&](int i) {
        int n = 0;
        for (int y = 0; y < h; ++y)
            for (int x = static_cast<int>(60 * i * k);
                 x < static_cast<int>((60 * i + 50) * k) && x < w; ++x)
                n += cerneala(img.pixel(x, y));
        return n;
    };
    const int prima = ink(0);
    ASSERT_GT(prima, 100);
    for (int i = 1; i < 1000; i += 37)
        EXPECT_NEAR(ink(i), prima, prima / 20) << "copy " << i;
}

// A page longer than PDF readers take (14400 units a side) is measured in
// larger units. Ghostscript judges it twice: as a reader that knows no page
// unit, which must take the page (the page of plain points was refused,
// "/undefined in --runpdf--" at its MediaBox), and as one that applies the
// unit, at a resolution its device holds, which must find the drawing's own
// size on paper.
TEST(PicturaExport, PdfLungInUnitatiMari) {
    FolderTemporar d;
    const struct {
        double w, h;
        bool unitate; // written with /UserUnit
    } cazuri[] = {{5080, 100, false},  {5081, 100, true},     {120000, 100, true},
                  {100, 120000, true}, {120000, 20000, true}, {184957, 100, true}};
    constexpr double pt = 72 / 25.4;
    for (const auto& c : cazuri) {
        SCOPED_TRACE(std::to_string(c.w) + " x " + std::to_string(c.h));
        const QString cale = d.cale("lung.pdf");
        const model::Document doc;
        ev::scrie_pdf(cale, {patrat({0, 0, c.w, c.h}, "#000000", std::nullopt)}, &doc);
        EXPECT_EQ(octeti(cale).contains("/UserUnit"), c.unitate);
        EXPECT_TRUE(ev::desen_ascuns(cale)); // the drawing still rides along
        const Iesire q = ruleaza(JUDE_QPDF, {"--check", cale});
        EXPECT_EQ(q.cod, 0) << q.out.toStdString() << q.err.toStdString();
        int cod = 0;
        const QRectF in_unitati = cutie_gs(cale, {"-dNoUserUnit"}, &cod);
        EXPECT_EQ(cod, 0);
        EXPECT_LE(in_unitati.right(), 14400.5);
        EXPECT_LE(in_unitati.bottom(), 14400.5);
        const QRectF hartie = cutie_gs(cale, {"-r72"}, &cod);
        EXPECT_EQ(cod, 0);
        EXPECT_NEAR(hartie.left(), 0, 0.5);
        EXPECT_NEAR(hartie.top(), 0, 0.5);
        EXPECT_NEAR(hartie.width(), c.w * pt, 1);
        EXPECT_NEAR(hartie.height(), c.h * pt, 1);
    }
}

// Ghostscript opens no page longer than 2^19 points a side (and a few
// more), however its unit measures it: a PDF or EPS drawing past that is
// refused naming its format, where Ghostscript refuses a page of its size;
// one at the limit it opens whole.
TEST(PicturaExport, PaginaPesteCeDeschideGhostscriptSeRefuza) {
    FolderTemporar d;
    constexpr double pt = 72 / 25.4;
    for (const char* fel : {"pdf", "eps"}) {
        for (const double w : {184957.0, 184958.0, 185000.0}) {
            SCOPED_TRACE(std::string(fel) + " " + std::to_string(w));
            const QString cale = d.cale(QStringLiteral("lung.") + fel);
            QFile::remove(cale);
            const ev::Straturi s = {patrat({0, 0, w, 100}, "#000000", std::nullopt)};
            const auto scrie = [&] {
                if (QByteArray(fel) == "pdf")
                    ev::scrie_pdf(cale, s);
                else
                    ev::scrie_eps(cale, s);
            };
            int cod = 0;
            if (w * pt <= 524288) {
                scrie();
                const QRectF r = cutie_gs(cale, {"-r72", "-dEPSCrop"}, &cod);
                EXPECT_EQ(cod, 0);
                EXPECT_NEAR(r.width(), w * pt, 1);
                continue;
            }
            try {
                scrie();
                ADD_FAILURE() << "written";
            } catch (const Eroare& e) {
                EXPECT_EQ(e.mesaj(),
                          QStringLiteral("The drawing is %1 x 100.0 mm: %2 files "
                                         "hold at most 184957 mm either way.")
                              .arg(QString::number(w, 'f', 1), QString::fromLatin1(fel).toUpper()));
            }
            EXPECT_FALSE(QFile::exists(cale));
            if (w < 185000) continue;
            // The page it would have had, written by hand.
            QFile f(cale);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            if (QByteArray(fel) == "pdf")
                f.write(ostil_vector::pagina("0 0 10 10 re f", "<< >>", {},
                                             "[0 0 14400 100] /UserUnit " +
                                                 QByteArray::number(w * pt / 14400, 'f', 6)));
            else
                f.write("%!PS-Adobe-3.0 EPSF-3.0\n%%BoundingBox: 0 0 " +
                        QByteArray::number(std::ceil(w * pt), 'f', 0) +
                        " 284\n%%HiResBoundingBox: 0 0 " + QByteArray::number(w * pt, 'f', 3) +
                        " 283.465\n%%EndComments\n0 0 10 10 rectfill\nshowpage\n%%EOF\n");
            f.close();
            cutie_gs(cale, {"-r72", "-dEPSCrop"}, &cod);
            EXPECT_NE(cod, 0);
        }
    }
}
