// The text of the vector files: path commands and their closing rule, the
// number, colour and markup forms, the EPS picture lines, and the SVG and
// EPS writers' exact lines.

#include "comun/limita_fisier.h"
#include "comun/temp.h"
#include "schimb/export_vector.h"

#include "model/model.h"

#include <QDir>
#include <QFile>
#include <QPainter>
#include <cmath>
#include <cstdio>
#include <gtest/gtest.h>
#include <iomanip>
#include <limits>
#include <random>
#include <string>
#include <vector>

namespace ev = export_vector;
using ev::Comanda;

namespace {

QPainterPath dreptunghi_deschis(double w, double h) {
    QPainterPath p;
    p.moveTo(0, 0);
    p.lineTo(w, 0);
    p.lineTo(w, h);
    p.lineTo(0, h);
    p.lineTo(0, 0);
    return p;
}

std::string litere(const std::vector<Comanda>& c) {
    std::string s;
    for (const Comanda& k : c)
        s += k.tip;
    return s;
}

QStringList linii(const QString& cale) {
    QFile f(cale);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << cale.toStdString();
    QString t = QString::fromLatin1(f.readAll());
    EXPECT_TRUE(t.endsWith(QString::fromLatin1(model::capat_linie())));
    t.chop(static_cast<qsizetype>(std::strlen(model::capat_linie())));
    return t.split(QString::fromLatin1(model::capat_linie()));
}

QByteArray octeti(const QString& cale) {
    QFile f(cale);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

ev::Strat strat(QPainterPath cale, std::optional<QString> umplere, std::optional<QString> contur,
                double opacitate = 1.0) {
    ev::Strat s;
    s.cale = std::move(cale);
    s.umplere = std::move(umplere);
    s.contur = std::move(contur);
    s.opacitate = opacitate;
    return s;
}

QImage imagine(int w, int h, QColor c, QImage::Format f = QImage::Format_ARGB32) {
    QImage i(w, h, f);
    i.fill(c);
    return i;
}

} // namespace

TEST(TextExport, Elemente) {
    EXPECT_TRUE(ev::_elemente(QPainterPath()).empty());
    // A rectangle drawn back to its start: the last line is the close's.
    const auto r = ev::_elemente(dreptunghi_deschis(10, 5));
    EXPECT_EQ(litere(r), "MLLLZ");
    EXPECT_EQ(r[0], (Comanda{'M', {0, 0}}));
    EXPECT_EQ(r[3], (Comanda{'L', {0, 5}}));
    // An ellipse: its last curve stays.
    QPainterPath e;
    e.addEllipse(QRectF(0, 0, 4, 2));
    EXPECT_EQ(litere(ev::_elemente(e)), "MCCCCZ");
    // Open ends within and beyond 1e-9 of the start.
    const struct {
        double dx, dy;
        const char* l;
    } capete[] = {
        {5, 0, "MLLL"}, {0.9e-9, -0.9e-9, "MLLZ"}, {1e-9, 0, "MLLL"}, {0, 1.5e-9, "MLLL"}};
    for (const auto& c : capete) {
        QPainterPath p;
        p.moveTo(0, 0);
        p.lineTo(3, 0);
        p.lineTo(3, 3);
        p.lineTo(c.dx, c.dy);
        EXPECT_EQ(litere(ev::_elemente(p)), c.l) << c.dx << " " << c.dy;
    }
    QPainterPath m;
    m.moveTo(2, 2);
    EXPECT_EQ(litere(ev::_elemente(m)), "M");
    // Two closed subpaths: the first closes at the second move, the second at the end.
    QPainterPath doua = dreptunghi_deschis(1, 1);
    doua.addPath(dreptunghi_deschis(2, 2).translated(5, 0));
    EXPECT_EQ(litere(ev::_elemente(doua)), "MLLLZMLLLZ");
    // A curve keeps its controls and its end.
    QPainterPath c;
    c.moveTo(0, 0);
    c.cubicTo(1, 2, 3, 4, 5, 6);
    EXPECT_EQ(ev::_elemente(c)[1], (Comanda{'C', {1, 2, 3, 4, 5, 6}}));
}

TEST(TextExport, NumereCulori) {
    const struct {
        double x;
        const char* t;
    } numere[] = {{1.5, "1.5"},
                  {10, "10"},
                  {100.0, "100"},
                  {-3.25, "-3.25"},
                  {12345.67891, "12345.6789"},
                  {0.001, "0.001"},
                  {0.00004, "0"},
                  {-0.00001, "0"},
                  {-0.0, "0"},
                  {0.00005, "0.0001"},
                  {2.5, "2.5"},
                  {12.34567, "12.3457"},
                  {1e20, "100000000000000000000"},
                  {std::numeric_limits<double>::quiet_NaN(), "nan"},
                  {std::numeric_limits<double>::infinity(), "inf"},
                  {-std::numeric_limits<double>::infinity(), "-inf"}};
    for (const auto& n : numere)
        EXPECT_EQ(ev::_n(n.x), n.t) << n.x;
    // Every magnitude a path coordinate takes, and the halves that binary
    // holds exactly (0.03125 rounds to even), against the C library's
    // correctly rounded four decimals.
    const auto referinta = [](double x) {
        char b[400];
        std::snprintf(b, sizeof b, "%.4f", x);
        std::string s = b;
        while (s.back() == '0')
            s.pop_back();
        if (s.back() == '.') s.pop_back();
        return s == "-0" ? std::string("0") : s;
    };
    std::mt19937_64 aleator(7);
    std::vector<double> valori = {0.03125, 0.09375,       -0.15625,      1.28125, 123456.40625,
                                  1e-5,    68719476.7359, 6871947.67355, 1e7,     -2.5e9};
    for (int i = 0; i < 20000; ++i) {
        const double e = std::uniform_real_distribution<double>(-6, 10)(aleator);
        const double x = std::pow(10.0, e) * (i % 2 ? -1 : 1);
        valori.push_back(x);
        // Near the ties of the fourth decimal.
        valori.push_back(std::round(x * 1e4) / 1e4 + 0.00005);
    }
    for (const double x : valori)
        ASSERT_EQ(ev::_n(x).toStdString(), referinta(x)) << std::setprecision(17) << x;

    const struct {
        const char* c;
        double op;
        bool alb;
        double r, g, b, a;
    } culori[] = {{"#000000", 0.5, true, 0.5, 0.5, 0.5, 1},
                  {"#ff0000", 0.5, true, 1, 0.5, 0.5, 1},
                  {"#000000", 0.25, true, 0.75, 0.75, 0.75, 1},
                  {"#1f5fbf", 0, true, 1, 1, 1, 1},
                  {"#80000000", 1, true, 0.498, 0.498, 0.498, 1},
                  {"#1f5fbf", 1, true, 0x1f / 255.0, 0x5f / 255.0, 0xbf / 255.0, 1},
                  // Without white the opacity changes nothing.
                  {"#80ff0000", 0.1, false, 1, 0, 0, 128 / 255.0}};
    for (const auto& c : culori) {
        const QColor q = ev::_hex(c.c, c.op, c.alb);
        EXPECT_NEAR(q.redF(), c.r, 0.002) << c.c;
        EXPECT_NEAR(q.greenF(), c.g, 0.002) << c.c;
        EXPECT_NEAR(q.blueF(), c.b, 0.002) << c.c;
        EXPECT_NEAR(q.alphaF(), c.a, 0.002) << c.c;
    }
    EXPECT_EQ(ev::_xml("a&lt;b>\"c\" 'd'"), "a&amp;lt;b&gt;&quot;c&quot; 'd'");
    EXPECT_EQ(ev::_xml("<x & y>"), "&lt;x &amp; y&gt;");
}

TEST(TextExport, PozaEps) {
    // Left pixel opaque red, right one transparent: white in the file.
    QImage img = imagine(2, 1, Qt::transparent);
    img.setPixelColor(0, 0, QColor(255, 0, 0));
    const QByteArray cale = "newpath 3 4 m 13 4 l 13 9 l 3 9 l h";
    const QTransform m(10, 0, 0, 5, 3, 4);
    EXPECT_EQ(ev::_poza_eps(cale, img, {m}),
              (QList<QByteArray>{"gsave newpath 3 4 m 13 4 l 13 9 l 3 9 l h eoclip", "gsave",
                                 "[10 0 0 5 3 4] concat", "/rand 6 string def",
                                 "2 1 8 [2 0 0 1 0 0] {currentfile rand readhexstring pop} false 3 "
                                 "colorimage",
                                 "ff0000ffffff", "grestore", "grestore"}));
    EXPECT_EQ(ev::_poza_eps(cale, img, {}),
              (QList<QByteArray>{"gsave newpath 3 4 m 13 4 l 13 9 l 3 9 l h eoclip", "grestore"}));
    // Two placements: the block twice, each with its matrix and all the data.
    const QList<QByteArray> doua =
        ev::_poza_eps(cale, img, {m, QTransform(0.5, 0, 0, 12.34567, -0.00001, 10.0)});
    ASSERT_EQ(doua.size(), 14);
    EXPECT_EQ(doua[8], "[0.5 0 0 12.3457 0 10] concat");
    EXPECT_EQ(doua[11], "ff0000ffffff");

    // Rows of 3 pixels are stored 12 bytes apart: 18 digits each, no filler.
    QImage trei = imagine(3, 2, QColor(0x12, 0x34, 0x56), QImage::Format_RGB888);
    ASSERT_EQ(trei.bytesPerLine(), 12);
    const QList<QByteArray> t = ev::_poza_eps("newpath", trei, {QTransform()});
    EXPECT_EQ(t[5], QByteArray("123456").repeated(6));
    // Lines of 128 digits, the last holding the rest; a large picture is scaled down.
    const QList<QByteArray> mare = ev::_poza_eps(
        "newpath", imagine(4000, 1000, Qt::black, QImage::Format_RGB32), {QTransform()}, 40);
    EXPECT_EQ(mare[4],
              "40 10 8 [40 0 0 10 0 0] {currentfile rand readhexstring pop} false 3 colorimage");
    EXPECT_EQ(mare.size(), 5 + 19 + 2); // 2400 digits: 18 full lines and one of 96
    EXPECT_EQ(mare[5].size(), 128);
    EXPECT_EQ(mare[23].size(), 96);
    const QList<QByteArray> fix =
        ev::_poza_eps("newpath", imagine(64, 2, Qt::white), {QTransform()}, 64);
    EXPECT_EQ(fix[4].left(6), "64 2 8");
    EXPECT_EQ(fix.size(), 5 + 6 + 2);
    for (int i = 5; i < 11; ++i)
        EXPECT_EQ(fix[i].size(), 128);
}

TEST(TextExport, Svg) {
    FolderTemporar d;
    const QString cale = d.cale("Plan & Co's.svg");
    // The rectangle alone: its box is the drawing box.
    ev::scrie_svg(cale, {strat(dreptunghi_deschis(10, 5), std::nullopt, std::nullopt)});
    QStringList l = linii(cale);
    ASSERT_EQ(l.size(), 5);
    EXPECT_EQ(l[0], R"(<?xml version="1.0" encoding="UTF-8"?>)");
    EXPECT_EQ(
        l[1],
        R"(<svg xmlns="http://www.w3.org/2000/svg" width="10mm" height="5mm" viewBox="0 0 10 5">)");
    EXPECT_EQ(l[2], "<title>Plan &amp; Co's</title>");
    EXPECT_EQ(l[3], R"(<path fill="none" d="M0 5L10 5L10 0L0 0Z"/>)");
    EXPECT_EQ(l[4], "</svg>");

    // A box of no width gets 0.001.
    QPainterPath v;
    v.moveTo(3, 0);
    v.lineTo(3, 7);
    ev::scrie_svg(cale, {strat(v, std::nullopt, std::nullopt)});
    EXPECT_EQ(
        linii(cale)[1],
        R"(<svg xmlns="http://www.w3.org/2000/svg" width="0.001mm" height="7mm" viewBox="0 0 0.001 7">)");

    // Fill, alpha and opacity; the stroke never takes the layer's opacity.
    const QPainterPath r = dreptunghi_deschis(10, 5);
    const struct {
        std::optional<QString> umplere, contur;
        double opacitate;
        const char* stil;
    } stiluri[] = {
        {"#1f5fbf", {}, 1, R"(fill="#1f5fbf" fill-rule="evenodd")"},
        {"#1f5fbf", {}, 0.5, R"(fill="#1f5fbf" fill-rule="evenodd" fill-opacity="0.5")"},
        {"#80ff0000", {}, 1, R"(fill="#ff0000" fill-rule="evenodd" fill-opacity="0.502")"},
        {{},
         "#000000",
         0.5,
         R"(fill="none" stroke="#000000" stroke-width="0.1" stroke-linejoin="miter")"},
        {{},
         "#4000ff00",
         1,
         R"(fill="none" stroke="#00ff00" stroke-width="0.1" stroke-linejoin="miter" stroke-opacity="0.251")"},
        {"", "", 1, R"(fill="none")"},
    };
    for (const auto& s : stiluri) {
        ev::scrie_svg(cale, {strat(r, s.umplere, s.contur, s.opacitate)});
        const QString p = linii(cale)[3];
        EXPECT_EQ(p, QString("<path ") + s.stil + " d=\"" +
                         (s.contur && !s.contur->isEmpty()
                              ? "M0.05 5.05L10.05 5.05L10.05 0.05L0.05 0.05Z"
                              : "M0 5L10 5L10 0L0 0Z") +
                         "\"/>")
            << s.stil;
    }

    // Pictures: a group per layer numbered by its place, one image per
    // placement with the same data; an empty layer writes nothing but keeps its number.
    ev::Strat gol;
    ev::Strat poza = strat(r, std::nullopt, std::nullopt, 0.25);
    poza.poza = ev::Poza{imagine(2, 2, Qt::red),
                         {QTransform(20, 0, 0, -10, 10, 15), QTransform(1, 0, 0, -1, 0, 1)}};
    ev::Strat mare = strat(QPainterPath(), std::nullopt, std::nullopt);
    mare.cale.addRect(QRectF(0, 0, 40, 20));
    const model::Document doc;
    ev::scrie_svg(cale, {gol, poza, mare}, &doc);
    l = linii(cale);
    ASSERT_EQ(l.size(), 10);
    EXPECT_TRUE(
        l[3].startsWith(R"(<metadata><quilvane:desen xmlns:quilvane="urn:quilvane:desen">)"));
    EXPECT_TRUE(l[3].endsWith("</quilvane:desen></metadata>"));
    EXPECT_EQ(
        l[4],
        R"(<clipPath id="poza1"><path clip-rule="evenodd" d="M0 20L10 20L10 15L0 15Z"/></clipPath>)"
        R"x(<g clip-path="url(#poza1)" opacity="0.25">)x");
    const QString b64 = QString::fromLatin1(ev::_png(imagine(2, 2, Qt::red)).toBase64());
    EXPECT_EQ(
        l[5],
        R"x(<image width="1" height="1" preserveAspectRatio="none" transform="matrix(20 0 0 10 10 5)" )x"
        R"(href="data:image/png;base64,)" +
            b64 + "\"/>");
    EXPECT_TRUE(l[6].contains(b64));
    EXPECT_EQ(l[7], "</g>");
    EXPECT_EQ(l[8], R"(<path fill="none" d="M0 20L40 20L40 0L0 0Z"/>)");
    // At full opacity the group has only its clip.
    poza.opacitate = 1;
    ev::scrie_svg(cale, {poza});
    EXPECT_TRUE(linii(cale)[3].endsWith(R"x(<g clip-path="url(#poza0)">)x"));
}

TEST(TextExport, Eps) {
    FolderTemporar d;
    const QString cale = d.cale("plan.eps");
    QPainterPath cutie;
    cutie.addRect(QRectF(0, 0, 100, 50));
    ev::scrie_eps(cale, {strat(cutie, std::nullopt, std::nullopt)});
    QStringList l = linii(cale);
    EXPECT_EQ(l, (QStringList{"%!PS-Adobe-3.0 EPSF-3.0", "%%BoundingBox: 0 0 284 142",
                              "%%HiResBoundingBox: 0 0 283.465 141.732", "%%Title: plan",
                              "%%Creator: Quilvane", "%%EndComments", "gsave",
                              "2.834646 2.834646 scale", "0 0 translate",
                              "/m {moveto} bind def /l {lineto} bind def /c {curveto} bind def "
                              "/h {closepath} bind def",
                              "grestore", "showpage", "%%EOF"}));

    // Fill flattened on white at the layer's opacity; the stroke at full strength.
    const QPainterPath r = dreptunghi_deschis(10, 5).translated(20, 30);
    ev::Strat s = strat(r, "#000000", "#1f5fbf", 0.5);
    s.grosime = 0.25;
    ev::scrie_eps(cale, {s}, nullptr, QStringLiteral("Piesé ž\x01"));
    l = linii(cale);
    EXPECT_EQ(l[3], "%%Title: Piesé ??");
    EXPECT_EQ(l[8], "-19.875 -29.875 translate");
    EXPECT_EQ(l[10],
              "newpath 20 30 m 30 30 l 30 35 l 20 35 l h 0.5000 0.5000 0.5000 setrgbcolor eofill");
    EXPECT_EQ(l[11],
              "newpath 20 30 m 30 30 l 30 35 l 20 35 l h 0.1216 0.3725 0.7490 setrgbcolor 0.25 "
              "setlinewidth 0 setlinejoin stroke");
    // The title is Latin-1 in the file.
    EXPECT_TRUE(octeti(cale).contains("%%Title: Pies\xe9 ??"));

    // A layer with neither fill nor stroke writes nothing; with a picture only the picture.
    ev::Strat poza = strat(r, std::nullopt, std::nullopt);
    poza.poza = ev::Poza{imagine(1, 1, Qt::red), {QTransform()}};
    ev::scrie_eps(cale, {strat(r, std::nullopt, std::nullopt), poza});
    l = linii(cale);
    EXPECT_EQ(l.size(), 13 + 8);
    EXPECT_EQ(l[10], "gsave newpath 20 30 m 30 30 l 30 35 l 20 35 l h eoclip");
    EXPECT_EQ(l[15], "ff0000");
    EXPECT_EQ(l[17], "grestore");
}

// The packed drawing stands in lines of 200 characters right after the
// comments; a whole multiple gives no empty line.
TEST(TextExport, EpsPoartaDesenul) {
    FolderTemporar d;
    const QString cale = d.cale("plan.eps");
    for (const int n : {0, 1, 40, 150, 600}) {
        model::Document doc;
        doc.variabile.clear();
        for (int i = 0; i < n; ++i)
            doc.variabile.append({QStringLiteral("v%1").arg(i), QString::number(i * 7919 % 1013)});
        const QString p = ev::_impacheteaza(doc);
        ev::scrie_eps(cale, {strat(dreptunghi_deschis(1, 1), "#000000", std::nullopt)}, &doc);
        const QStringList l = linii(cale);
        const qsizetype bucati = (p.size() + 199) / 200;
        EXPECT_EQ(l[5], "%%EndComments");
        QString tot;
        for (qsizetype i = 0; i < bucati; ++i) {
            ASSERT_TRUE(l[6 + i].startsWith("%Quilvane-Desen: "));
            EXPECT_LE(l[6 + i].size(), 217);
            tot += l[6 + i].mid(17);
        }
        EXPECT_EQ(tot, p);
        EXPECT_EQ(l[6 + bucati], "gsave");
    }
}

// A file that cannot be written leaves the old one as it was, saying why.
TEST(TextExport, FisierulVechiRamane) {
    FolderTemporar d;
    const ev::Straturi s = {strat(dreptunghi_deschis(1, 1), "#000000", std::nullopt)};
    for (const auto scrie : {&ev::scrie_svg, &ev::scrie_eps}) {
        const QString cale = d.cale("vechi");
        {
            QFile f(cale);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write("vechi");
        }
        {
            const LimitaFisier limita(64);
            try {
                scrie(cale, s, nullptr, {});
                ADD_FAILURE() << "no error";
            } catch (const model::EroareFisier& e) {
                EXPECT_FALSE(e.mesaj().isEmpty());
            }
        }
        EXPECT_EQ(octeti(cale), "vechi");
        EXPECT_EQ(QDir(d.dir.path()).entryList(QDir::Files), QStringList{"vechi"});
        // A folder that is a file: no write succeeds.
        EXPECT_THROW(scrie(d.cale("vechi/plan.svg"), s, nullptr, {}), model::EroareFisier);
    }
}
