// The PNG writer paints and compresses a band of rows at a time: what it
// writes is what one picture of the whole drawing shows, pngcheck reads it,
// it tells how far it has got, and told to stop it writes nothing.

#include "comun/judecatori.h"
#include "comun/temp.h"
#include "comun/varf_alocat.h"
#include "schimb/export_vector.h"
#include "schimb/export_vector_intern.h"

#include <QFile>
#include <QImageReader>
#include <QPainter>
#include <cmath>
#include <gtest/gtest.h>
#include <numbers>

namespace ev = export_vector;

namespace {

ev::Strat strat(QPainterPath cale, std::optional<QString> umplere, std::optional<QString> contur,
                double grosime = 0.1, double opacitate = 1.0) {
    ev::Strat s;
    s.cale = std::move(cale);
    s.umplere = std::move(umplere);
    s.contur = std::move(contur);
    s.grosime = grosime;
    s.opacitate = opacitate;
    return s;
}

// 20 x 1000 mm: at 300 dpi 237 x 11811 px, some bands of rows.
ev::Straturi inalt() {
    QPainterPath cercuri;
    cercuri.setFillRule(Qt::OddEvenFill);
    for (int i = 0; i < 400; ++i)
        cercuri.addEllipse(QPointF(10 + 6 * std::sin(i), 2.5 * i), 3.2, 3.2);
    QPainterPath inel;
    inel.setFillRule(Qt::OddEvenFill);
    inel.addEllipse(QPointF(10, 500), 9, 480);
    inel.addEllipse(QPointF(10, 500), 5, 400);
    QPainterPath zigzag;
    zigzag.moveTo(1, 0);
    for (int i = 1; i <= 200; ++i)
        zigzag.lineTo(i % 2 ? 19 : 1, 5.0 * i);
    QPainterPath rama;
    rama.addRect(0, 0, 20, 1000);
    return {strat(rama, QStringLiteral("#f0f0e0"), std::nullopt),
            strat(inel, QStringLiteral("#3050a0"), QStringLiteral("#102040"), 0.4),
            strat(cercuri, QStringLiteral("#80e03020"), QStringLiteral("#c00000")),
            strat(zigzag, std::nullopt, QStringLiteral("#20a040"), 0.8, 0.6)};
}

// The drawing painted in one picture, as the writer did before.
QImage intreg(const ev::Straturi& s, int dpi, bool transparent) {
    const QRectF r = ev::cutie(s);
    const double k = dpi / 25.4;
    QImage img(static_cast<int>(std::ceil(r.width() * k)),
               static_cast<int>(std::ceil(r.height() * k)), QImage::Format_ARGB32_Premultiplied);
    img.fill(transparent ? Qt::transparent : Qt::white);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setTransform(QTransform(k, 0, 0, -k, -r.left() * k, r.bottom() * k));
    ev::_deseneaza(p, s);
    return img;
}

// Alike but for the shade of edge pixels: a band of few elements strokes
// its thin outlines with the painter's own pen, the whole picture outlines
// them first. A piece left out, a seam between bands or a wrong parity
// differs by far more, over whole rows.
::testing::AssertionResult ca_intreg(const QImage& noi, const QImage& unul) {
    if (noi.size() != unul.size()) return ::testing::AssertionFailure() << "another size";
    int64_t deosebite = 0;
    int cel_mai_mult = 0;
    for (int y = 0; y < unul.height(); ++y) {
        const auto* a = reinterpret_cast<const QRgb*>(noi.constScanLine(y));
        const auto* b = reinterpret_cast<const QRgb*>(unul.constScanLine(y));
        for (int x = 0; x < unul.width(); ++x) {
            const int dif = std::max(
                {std::abs(qRed(a[x]) - qRed(b[x])), std::abs(qGreen(a[x]) - qGreen(b[x])),
                 std::abs(qBlue(a[x]) - qBlue(b[x])), std::abs(qAlpha(a[x]) - qAlpha(b[x]))});
            cel_mai_mult = std::max(cel_mai_mult, dif);
            if (dif > 16) ++deosebite;
        }
    }
    if (cel_mai_mult <= 64 &&
        deosebite <= static_cast<int64_t>(unul.width()) * unul.height() / 5000)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << deosebite << " pixels differ, by up to " << cel_mai_mult;
}

QByteArray octeti(const QString& cale) {
    QFile f(cale);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

TEST(ExportPng, TheBandsPaintWhatOnePictureOfTheWholeDrawingPaints) {
    FolderTemporar d;
    const ev::Straturi s = inalt();
    for (const bool transparent : {true, false}) {
        const QString cale = d.cale(transparent ? "t.png" : "alb.png");
        int benzi = 0;
        const auto [w, h] = ev::scrie_png(cale, s, 300, transparent, [&benzi](double) {
            ++benzi;
            return true;
        });
        EXPECT_GT(benzi, 2);
        const judecatori::Iesire j =
            judecatori::ruleaza(JUDE_PNGCHECK, {QStringLiteral("-q"), cale});
        EXPECT_EQ(j.cod, 0) << j.out.toStdString() << j.err.toStdString();
        QImageReader citit(cale);
        const QImage noi = citit.read().convertToFormat(QImage::Format_ARGB32_Premultiplied);
        const QImage unul = intreg(s, 300, transparent);
        ASSERT_EQ(noi.size(), unul.size());
        EXPECT_EQ(QSize(w, h), unul.size());
        EXPECT_EQ(noi.dotsPerMeterX(), 11811);
        EXPECT_TRUE(ca_intreg(noi, unul)) << transparent;
    }
}

// Layers that reach across many bands: slivers from one point, thick
// mitred outlines of long thin rings (one closed at a corner inside a
// band), a ring with its hole, curves and a translucent fill. Each band is
// handed only its own rows of their fills (a sliver handed whole cost each
// band the whole picture's rows: 10^5 of them took minutes), and the
// picture is still the one the whole drawing paints.
TEST(ExportPng, EachBandIsHandedOnlyItsRows) {
    FolderTemporar d;
    ev::Straturi s;
    for (int i = 0; i < 300; ++i) {
        const double a = 2 * std::numbers::pi * i / 300, b = a + 0.004;
        QPainterPath p;
        p.moveTo(50, 50);
        p.lineTo(50 + 48 * std::cos(a), 50 + 48 * std::sin(a));
        p.lineTo(50 + 48 * std::cos(b), 50 + 48 * std::sin(b));
        p.closeSubpath();
        s.push_back(strat(p, i % 2 ? QStringLiteral("#3050a0") : QStringLiteral("#a0305080"),
                          i % 3 ? std::optional<QString>() : QStringLiteral("#102040"), 0.05));
    }
    QPainterPath lung;
    lung.moveTo(5, 2);
    lung.lineTo(7, 98);
    lung.lineTo(9, 3);
    lung.closeSubpath();
    s.push_back(strat(lung, std::nullopt, QStringLiteral("#20a040"), 1.5));
    QPainterPath deschis;
    deschis.moveTo(92, 99);
    for (int i = 1; i <= 6; ++i)
        deschis.lineTo(i % 2 ? 96 : 92, 99 - 16.0 * i);
    s.push_back(strat(deschis, std::nullopt, QStringLiteral("#c00000"), 0.8));
    QPainterPath gaura;
    gaura.setFillRule(Qt::OddEvenFill);
    gaura.addEllipse(QPointF(30, 50), 10, 45);
    gaura.addEllipse(QPointF(30, 50), 6, 40);
    s.push_back(strat(gaura, QStringLiteral("#e0c040"), QStringLiteral("#000000"), 0.3, 0.7));
    std::vector<ev::intern::RanduriPictate> randuri;
    ev::intern::randuri_pictate = &randuri;
    const QString cale = d.cale("b.png");
    ev::scrie_png(cale, s, 300, true);
    ev::intern::randuri_pictate = nullptr;
    ASSERT_GT(randuri.size(), 150u);
    for (const auto& r : randuri) {
        // Within the margin a band takes for the widest stroke (1.5 mm,
        // mitred) and antialiasing.
        const double m = 2 * 1.5 * 300 / 25.4 + 3;
        EXPECT_GE(r.sus, -m);
        EXPECT_LE(r.jos, r.randuri + m);
    }
    QImageReader citit(cale);
    const QImage noi_ = citit.read().convertToFormat(QImage::Format_ARGB32_Premultiplied);
    EXPECT_TRUE(ca_intreg(noi_, intreg(s, 300, true)));
}

// 60,000 small squares, each a layer, down a tall picture, beside a frame
// over every band and one layer of squares far apart: a layer's commands
// are held only while its bands are painted (all of them at once held
// 40 MB, the writer 11 MB in all), and the picture is the one the whole
// drawing paints.
TEST(ExportPng, LayersHoldTheirCommandsOnlyWhileTheirBandsArePainted) {
    FolderTemporar d;
    ev::Straturi s;
    QPainterPath rama;
    rama.addRect(0, 0, 30, 4500);
    s.push_back(strat(rama, std::nullopt, QStringLiteral("#000000"), 0.5));
    QPainterPath departe;
    for (const double y : {10.0, 2000.0, 4400.0})
        departe.addRect(26, y, 3, 3);
    s.push_back(strat(departe, QStringLiteral("#c00000"), std::nullopt));
    for (int i = 0; i < 60'000; ++i) {
        QPainterPath p;
        p.addRect(1 + 1.5 * (i % 16), 1 + 0.0745 * i, 1, 1);
        s.push_back(strat(p, QStringLiteral("#3050a0"), std::nullopt));
    }
    const QString cale = d.cale("m.png");
    const size_t varf = varf_alocat::peste([&] { ev::scrie_png(cale, s, 25, false); });
    if (varf_alocat::masurabil) {
        EXPECT_LT(varf, size_t{20} << 20);
    }
    QImageReader citit(cale);
    const QImage noi = citit.read().convertToFormat(QImage::Format_ARGB32_Premultiplied);
    EXPECT_TRUE(ca_intreg(noi, intreg(s, 25, false)));
}

TEST(ExportPng, ItTellsHowFarAndToldToStopWritesNothing) {
    FolderTemporar d;
    const ev::Straturi s = inalt();
    std::vector<double> spuse;
    const QString cale = d.cale("a.png");
    ev::scrie_png(cale, s, 300, true, [&spuse](double f) {
        spuse.push_back(f);
        return true;
    });
    ASSERT_GT(spuse.size(), 2u);
    for (size_t i = 1; i < spuse.size(); ++i)
        EXPECT_GT(spuse[i], spuse[i - 1]);
    EXPECT_EQ(spuse.back(), 1.0);

    // Stopped after the second band: no file, and an old one as it was.
    for (const bool exista : {false, true}) {
        const QString alt = d.cale(exista ? "vechi.png" : "nou.png");
        if (exista) scrie_fixtura(alt, "not a picture yet");
        const QByteArray inainte = octeti(alt);
        int intrebat = 0;
        const auto r =
            ev::scrie_png(alt, s, 300, true, [&intrebat](double) { return ++intrebat < 2; });
        EXPECT_EQ(r, std::make_pair(0, 0));
        EXPECT_EQ(intrebat, 2);
        EXPECT_EQ(QFile::exists(alt), exista);
        EXPECT_EQ(octeti(alt), inainte);
    }
    const QStringList ramase = QDir(d.dir.path()).entryList(QDir::Files);
    EXPECT_EQ(ramase, (QStringList{"a.png", "vechi.png"})) << "no half-written file beside";
}
