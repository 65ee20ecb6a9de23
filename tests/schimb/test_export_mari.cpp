// Drawings far larger than usual: their SVG opens in the programs users open
// it with (libxml2 refuses an attribute value past 10 MB), and the pieces a
// long path is written in paint what the whole path paints.

#include "calcul/calcul.h"
#include "comun/font_fixat.h"
#include "comun/judecatori.h"
#include "model/model.h"
#include "schimb/export_vector.h"
#include "schimb/export_vector_intern.h"

#include <QFileInfo>
#include <QPainter>
#include <QTemporaryDir>
#include <cmath>
#include <gtest/gtest.h>
#include <random>

using namespace judecatori;
namespace ev = export_vector;

namespace {

model::FormaPtr text(const QString& t, model::Campuri c) {
    auto f = std::make_shared<model::Forma>("T", model::TEXT, "CONTUR", std::move(c));
    f->text = t;
    return f;
}

// A ring of seven lobes and `n` vertices around (500, 500) with a round
// hole of 2000 vertices, filled and stroked.
model::FormaPtr inel_mare(int n) {
    const auto cerc = [](int k, double r, double unda) {
        PuncteText p;
        p.reserve(k);
        for (int i = 0; i < k; ++i) {
            const double t = 6.283185307179586 * i / k, q = r + unda * std::sin(7 * t);
            p.append({QString::number(500 + q * std::cos(t), 'f', 4),
                      QString::number(500 + q * std::sin(t), 'f', 4), QStringLiteral("0")});
        }
        return p;
    };
    auto f = std::make_shared<model::Forma>("P", model::POLILINIE, "CONTUR", model::Campuri{});
    f->puncte = cerc(n, 400, 30);
    f->inele = {cerc(2000, 200, 0)};
    f->inchisa = true;
    f->umplere = QStringLiteral("#3050a0");
    f->grosime = 2.0;
    return f;
}

struct Mare {
    const char* nume;
    model::FormaPtr f;
    int dpi;       // the render of the judges and ours
    bool cerneala; // the renders are compared
};

} // namespace

// Each drawing's path data is well past 10 MB in one piece: a 19-letter text
// in 1000 x 2 copies, a ring of 10^6 vertices with a hole, a text of 100,000
// letters. xmllint reads each without --huge and rsvg-convert draws it; the
// ring, large enough to see, is drawn as our own PNG draws it, hole included.
TEST(ExportMare, SvgOfHugeDrawingsOpensInEveryReader) {
    const Mare cazuri[] = {
        {"copii",
         text(QStringLiteral("Quilvane cut list 7"), {{"x", "0"},
                                                      {"y", "0"},
                                                      {"h", "5"},
                                                      {"nx", "1000"},
                                                      {"ny", "2"},
                                                      {"px", "60"},
                                                      {"py", "8"}}),
         1, false},
        {"inel", inel_mare(1'000'000), 20, true},
        {"text_lung",
         text(QStringLiteral("Sixteen letters ").repeated(6250),
              {{"x", "0"}, {"y", "0"}, {"h", "5"}}),
         1, false},
    };
    QTemporaryDir dir;
    for (const Mare& c : cazuri) {
        SCOPED_TRACE(c.nume);
        model::Document d;
        d.forme.append(c.f);
        const QString svg = dir.filePath(QString::fromLatin1(c.nume) + ".svg");
        const calcul::Calcul calc(d);
        const ev::Straturi s = ev::straturi(d, &calc);
        ev::scrie_svg(svg, s, &d);
        EXPECT_GT(QFileInfo(svg).size(), 10'000'000);

        const Iesire x = ruleaza(JUDE_XMLLINT, {"--noout", svg});
        EXPECT_EQ(x.cod, 0) << x.err.left(400).toStdString();
        EXPECT_TRUE(x.err.isEmpty()) << x.err.left(400).toStdString();

        const QImage lor = din_svg(svg, c.dpi);
        ASSERT_FALSE(lor.isNull());
        if (!c.cerneala) continue;
        const QString png = captura(QString::fromLatin1(c.nume) + ".png");
        ev::scrie_png(png, s, c.dpi, false);
        lor.save(captura(QString::fromLatin1(c.nume) + "_rsvg.png"));
        const QImage noi(png);
        EXPECT_TRUE(aceeasi_cerneala(noi, lor));
        EXPECT_TRUE(aceleasi_culori(noi, lor));
    }
}

namespace {

// The commands as one path, each subpath closed where it is.
QPainterPath cale(const std::vector<ev::Comanda>& c) {
    QPainterPath p;
    p.setFillRule(Qt::OddEvenFill);
    for (const ev::Comanda& k : c) {
        if (k.tip == 'M') p.moveTo(k.v[0], k.v[1]);
        if (k.tip == 'L') p.lineTo(k.v[0], k.v[1]);
        if (k.tip == 'C') p.cubicTo(k.v[0], k.v[1], k.v[2], k.v[3], k.v[4], k.v[5]);
        if (k.tip == 'Z') p.closeSubpath();
    }
    return p;
}

// The path painted at 8 px per mm, with one fill or stroke call per piece.
QImage pictat(const QRectF& r, const std::vector<QPainterPath>& bucati, bool contur) {
    QImage img(static_cast<int>(r.width() * 8) + 20, static_cast<int>(r.height() * 8) + 20,
               QImage::Format_RGB32);
    img.fill(Qt::white);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.translate(10, 10);
    p.scale(8, 8);
    p.translate(-r.left(), -r.top());
    for (const QPainterPath& b : bucati)
        if (contur)
            p.strokePath(b, QPen(Qt::black, 0.3, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin));
        else
            p.fillPath(b, Qt::black);
    return img;
}

// Pixels more than a quarter apart in grey, as a fraction of the ink of `a`.
double deosebite(const QImage& a, const QImage& b) {
    long long ink = 0, alt = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const int ga = qGray(a.pixel(x, y)), gb = qGray(b.pixel(x, y));
            ink += ga < 128;
            alt += std::abs(ga - gb) > 64;
        }
    return ink == 0 ? 1.0 : static_cast<double>(alt) / static_cast<double>(ink);
}

// A closed curve that goes twice round: the even-odd fill leaves its inner
// loop a hole.
QPainterPath bucla() {
    QPainterPath p;
    for (int i = 0; i < 400; ++i) {
        const double t = i * 4 * 3.14159265358979 / 400, r = 10 + 6 * std::cos(t / 2);
        const QPointF q(20 + r * std::cos(t), 20 + r * std::sin(t));
        i ? p.lineTo(q) : p.moveTo(q);
    }
    p.closeSubpath();
    return p;
}

} // namespace

// Cut into pieces of a quarter of its size, every kind of outline fills and
// strokes as it does whole under the even-odd rule: overlapping letters (the
// overlap a hole), rings with holes and curves cut across, a ring that goes
// twice round, its inner loop a hole, and a fill over an open subpath.
TEST(ExportMare, PiecesPaintWhatTheWholePathPaints) {
    std::vector<std::pair<const char*, QPainterPath>> cazuri;
    {
        QPainterPath p = ev::_cale_text(QStringLiteral("B&80%"), QString(), 0, 0, 10, 0);
        p.addPath(p.translated(2.5, 1.5));
        cazuri.emplace_back("letters over letters", p);
    }
    {
        QPainterPath p;
        p.addEllipse(QRectF(0, 0, 40, 30));
        p.addEllipse(QRectF(8, 6, 24, 18));
        p.addEllipse(QRectF(14, 11, 12, 8));
        ev::_adauga_varfuri(p, {{50, 0, 0.8}, {70, 0, 0}, {70, 30, -0.4}, {50, 30, 0}}, true);
        cazuri.emplace_back("rings in rings", p);
    }
    cazuri.emplace_back("twice round", bucla());
    {
        QPainterPath p;
        p.moveTo(0, 0);
        for (int i = 0; i < 12; ++i)
            p.cubicTo(5 * i + 2, 20, 5 * i + 3, -10, 5 * i + 5, 8);
        p.lineTo(0, 25);
        cazuri.emplace_back("open", p);
    }
    for (const auto& [nume, p] : cazuri) {
        SCOPED_TRACE(nume);
        const std::vector<ev::Comanda> c = ev::_elemente(p);
        const QRectF r = p.boundingRect();
        for (const bool contur : {false, true}) {
            const size_t max = ev::intern::marime_maxima(c) / 4;
            const auto bucati =
                contur ? ev::intern::bucati_contur(c, max) : ev::intern::bucati_umplere(c, max);
            std::vector<QPainterPath> cai;
            for (const auto& b : bucati)
                cai.push_back(cale(b));
            EXPECT_GT(cai.size(), 1u);
            const QImage intreg = pictat(r, {cale(c)}, contur);
            const QImage impartit = pictat(r, cai, contur);
            EXPECT_LT(deosebite(intreg, impartit), 0.01) << (contur ? "stroke" : "fill");
            intreg.save(captura(QStringLiteral("bucati_%1_%2_intreg.png").arg(nume).arg(contur)));
            impartit.save(captura(QStringLiteral("bucati_%1_%2.png").arg(nume).arg(contur)));
        }
    }
}

namespace {

// xmllint reads the file without --huge, with nothing on its error stream.
void xmllint_citeste(const QString& svg) {
    const Iesire x = ruleaza(JUDE_XMLLINT, {"--noout", svg});
    EXPECT_EQ(x.cod, 0) << x.err.left(400).toStdString();
    EXPECT_TRUE(x.err.isEmpty()) << x.err.left(400).toStdString();
}

// The share of a picture's pixels that carry ink.
double cu_cerneala(const QImage& img) {
    long long n = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            n += cerneala(img.pixel(x, y));
    return static_cast<double>(n) / (static_cast<double>(img.width()) * img.height());
}

} // namespace

// A filled serpentine whose 900,000 vertices all lie on x = 0 or x = 1000,
// its rows closer than its width: half the points share the median on the
// longer side, so no cut there makes a slab smaller. It is cut across the
// rows instead, and opens in xmllint and rsvg.
TEST(ExportMare, SvgOfSerpentineOnTwoLinesOpens) {
    // Across at each row, up at the end it reached; the closing edge runs
    // down x = 0, so that every other band between rows is filled.
    PuncteText p;
    constexpr int RANDURI = 450'000;
    p.reserve(2 * RANDURI);
    for (int j = 0; j < RANDURI; ++j) {
        const QString y = QString::number(j * 0.002, 'f', 3);
        const QString a = j % 2 ? "1000" : "0", b = j % 2 ? "0" : "1000";
        p.append({a, y, "0"});
        p.append({b, y, "0"});
    }
    auto f = std::make_shared<model::Forma>("P", model::POLILINIE, "CONTUR", model::Campuri{});
    f->puncte = std::move(p);
    f->inchisa = true;
    f->umplere = QStringLiteral("#3050a0");
    f->culoare = QString();
    model::Document d;
    d.forme.append(f);
    const calcul::Calcul calc(d);
    const ev::Straturi s = ev::straturi(d, &calc);
    QTemporaryDir dir;
    const QString svg = dir.filePath(QStringLiteral("serpentina.svg"));
    ev::scrie_svg(svg, s, nullptr);
    EXPECT_GT(QFileInfo(svg).size(), 10'000'000);
    xmllint_citeste(svg);
    const QImage lor = din_svg(svg, 2);
    ASSERT_FALSE(lor.isNull());
    // Bands two micrometres apart, every other one filled: a half-tone
    // nearly everywhere in rsvg's render.
    EXPECT_GT(cu_cerneala(lor), 0.9);
}

// A 300 mm picture of noise, whose PNG is past what one attribute can hold,
// is written smaller: xmllint reads the file and rsvg draws the picture
// where ours is. A picture well under the limit keeps every pixel.
TEST(ExportMare, SvgOfLargePictureOpensWithThePicture) {
    QImage zgomot(3000, 1500, QImage::Format_RGB32);
    std::mt19937 gen(7);
    for (int y = 0; y < zgomot.height(); ++y) {
        auto* r = reinterpret_cast<QRgb*>(zgomot.scanLine(y));
        for (int x = 0; x < zgomot.width(); ++x)
            r[x] = qRgb(static_cast<int>(gen() % 200), static_cast<int>(gen() % 200),
                        static_cast<int>(gen() % 200));
    }
    ASSERT_GT(ev::_png(zgomot).size() * 4 / 3, 10'000'000);
    QTemporaryDir dir;
    for (const bool mare : {true, false}) {
        SCOPED_TRACE(mare ? "large" : "small");
        const QImage img = mare ? zgomot : zgomot.copy(0, 0, 300, 150);
        ev::Strat a;
        a.cale.addRect(QRectF(0, 0, 300, 150));
        a.poza = ev::Poza{img, {QTransform(300, 0, 0, -150, 0, 150)}};
        const QString svg = dir.filePath(mare ? "mare.svg" : "mica.svg");
        ev::scrie_svg(svg, {a}, nullptr);
        xmllint_citeste(svg);
        const QImage lor = din_svg(svg, 24);
        ASSERT_FALSE(lor.isNull());
        EXPECT_GT(cu_cerneala(lor), 0.9);
        QFile f(svg);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        const QByteArray t = f.readAll();
        const qsizetype i = t.indexOf("base64,") + 7;
        const QImage scrisa =
            QImage::fromData(QByteArray::fromBase64(t.mid(i, t.indexOf('"', i) - i)), "PNG");
        if (mare) {
            EXPECT_LT(scrisa.width(), img.width());
            EXPECT_NEAR(static_cast<double>(scrisa.width()) / scrisa.height(), 2.0, 0.01);
        } else {
            EXPECT_EQ(scrisa.size(), img.size());
        }
    }
}

// A fill that no cut makes smaller (a zigzag of no width and a tenth of a
// micrometre high: every cut across it keeps every point) is refused with
// the reason, and no file is left.
TEST(ExportMare, SvgPathNoCutShrinksIsRefused) {
    ev::Strat a;
    a.cale.moveTo(5, 5);
    for (int i = 0; i < 2'600'000; ++i)
        a.cale.lineTo(5, i % 2 ? 5 : 5.0001);
    a.cale.closeSubpath();
    a.umplere = QStringLiteral("#000000");
    ev::Strat b;
    b.cale.addRect(QRectF(0, 0, 10, 10));
    b.contur = QStringLiteral("#000000");
    QTemporaryDir dir;
    const QString svg = dir.filePath(QStringLiteral("punct.svg"));
    try {
        ev::scrie_svg(svg, {b, a}, nullptr);
        ADD_FAILURE() << "written";
    } catch (const Eroare& e) {
        EXPECT_TRUE(e.mesaj().contains("too large for one SVG element")) << e.mesaj().toStdString();
    }
    EXPECT_FALSE(QFileInfo::exists(svg));
}
