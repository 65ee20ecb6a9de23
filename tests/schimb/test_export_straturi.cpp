// A drawing as painter layers: which shapes come out and how they are
// painted, their outlines, dimension layers, and the export entry's choice
// of writer and status text.

#include "calcul/calcul.h"
#include "comun/font_fixat.h"
#include "comun/judecatori.h"
#include "schimb/export_vector.h"

#include <QFile>
#include <QImage>
#include <QPainter>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <limits>
#include <memory>

namespace ev = export_vector;

namespace {

model::FormaPtr forma(const QString& nume, const QString& tip, const QString& layer,
                      model::Campuri c) {
    return std::make_shared<model::Forma>(nume, tip, layer, std::move(c));
}

model::FormaPtr patrat(const QString& nume, double x, const QString& layer = "CONTUR") {
    return forma(nume, model::DREPTUNGHI, layer,
                 {{"x", QString::number(x)}, {"y", "0"}, {"w", "10"}, {"h", "10"}});
}

struct Desen {
    model::Document doc;
    std::unique_ptr<calcul::Calcul> calc;
    void adauga(model::FormaPtr f) { doc.forme.append(std::move(f)); }
    const calcul::Calcul& c() {
        calc = std::make_unique<calcul::Calcul>(doc);
        return *calc;
    }
    ev::Straturi s(const std::optional<QSet<QString>>& doar = std::nullopt) {
        return ev::straturi(doc, &c(), doar);
    }
};

// The path's elements of one kind.
int numar(const QPainterPath& p, QPainterPath::ElementType t) {
    int n = 0;
    for (int i = 0; i < p.elementCount(); ++i)
        n += p.elementAt(i).type == t;
    return n;
}

} // namespace

TEST(Straturi, WhichShapesComeOut) {
    Desen d;
    d.doc.asigura_layer("Ascuns");
    for (model::Layer& l : d.doc.layere)
        if (l.nume == "Ascuns") l.vizibil = false;
    d.adauga(patrat("A", 0));
    d.adauga(patrat("B", 20, "Ascuns"));
    d.adauga(patrat("C", 40, "Nicaieri"));
    auto copie = patrat("D", 60);
    copie->copie_de = QString("A");
    d.adauga(copie);
    d.adauga(patrat("E", 80));
    // Hidden layers and layers the drawing lacks do not paint.
    EXPECT_EQ(d.s().size(), 3u);
    // A source brings its rule copies; a copy named alone comes too.
    EXPECT_EQ(d.s(QSet<QString>{"A"}).size(), 2u);
    EXPECT_EQ(d.s(QSet<QString>{"D"}).size(), 1u);
    EXPECT_TRUE(d.s(QSet<QString>{}).empty());
    EXPECT_TRUE(ev::cutie(d.s(QSet<QString>{})).isNull());
}

TEST(Straturi, ColoursWidthsAndOpacity) {
    Desen d;
    auto fara_contur = patrat("A", 0);
    fara_contur->culoare = QString();
    fara_contur->umplere = QString("#ff0000");
    fara_contur->opacitate = 1.5;
    auto propriu = patrat("B", 20);
    propriu->culoare = QString("#00ff00");
    propriu->grosime = 0.35;
    propriu->opacitate = -0.2;
    auto linie =
        forma("L", model::LINIE, "CONTUR", {{"x1", "0"}, {"y1", "0"}, {"x2", "5"}, {"y2", "5"}});
    linie->umplere = QString("#0000ff");
    auto text = forma("T", model::TEXT, "CONTUR", {{"x", "0"}, {"y", "0"}, {"h", "5"}});
    text->text = "Ab";
    auto text_gol = forma("T2", model::TEXT, "CONTUR", {{"x", "0"}, {"y", "0"}, {"h", "5"}});
    text_gol->text = "Ab";
    text_gol->culoare = QString();
    for (auto f : {fara_contur, propriu, linie, text, text_gol})
        d.adauga(f);
    const ev::Straturi s = d.s();
    ASSERT_EQ(s.size(), 5u);
    EXPECT_FALSE(s[0].contur);
    EXPECT_EQ(s[0].umplere, "#ff0000");
    EXPECT_EQ(s[0].opacitate, 1.0);
    EXPECT_EQ(s[0].grosime, ev::GROSIME_IMPLICITA);
    EXPECT_EQ(s[1].contur, "#00ff00");
    EXPECT_EQ(s[1].grosime, 0.35);
    EXPECT_EQ(s[1].opacitate, 0.0);
    // Lines are never filled; a shape without a colour takes its layer's.
    EXPECT_FALSE(s[2].umplere);
    EXPECT_EQ(s[2].contur, d.doc.layere.first().culoare);
    // A text is filled with its outline colour, else black, never stroked.
    EXPECT_EQ(s[3].umplere, d.doc.layere.first().culoare);
    EXPECT_FALSE(s[3].contur);
    EXPECT_EQ(s[4].umplere, "#000000");
}

TEST(Straturi, ArrayCopiesMergeIntoOneLayerRowByRow) {
    Desen d;
    d.adauga(forma("A", model::DREPTUNGHI, "CONTUR",
                   {{"x", "0"},
                    {"y", "0"},
                    {"w", "2"},
                    {"h", "2"},
                    {"nx", "3"},
                    {"ny", "2"},
                    {"px", "10"},
                    {"py", "5"}}));
    const ev::Straturi s = d.s();
    ASSERT_EQ(s.size(), 1u);
    const QList<QPolygonF> p = s[0].cale.toSubpathPolygons();
    ASSERT_EQ(p.size(), 6);
    const QPointF start[] = {{0, 0}, {10, 0}, {20, 0}, {0, 5}, {10, 5}, {20, 5}};
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(p[i].boundingRect().topLeft(), start[i]) << i;
    EXPECT_EQ(s[0].cale.fillRule(), Qt::OddEvenFill);
}

TEST(Straturi, OneExportHasABudget) {
    // A million copies of a long polyline would exhaust memory; it is refused.
    Desen d;
    auto p =
        forma("P", model::POLILINIE, "CONTUR",
              {{"x", "0"}, {"y", "0"}, {"nx", "1000"}, {"ny", "1000"}, {"px", "1"}, {"py", "1"}});
    for (int i = 0; i < 40; ++i)
        p->puncte.append({QString::number(i), QString::number(i % 2), "0"});
    d.adauga(p);
    try {
        d.s();
        FAIL() << "no refusal";
    } catch (const Eroare& e) {
        EXPECT_EQ(e.mesaj(), "The drawing is too large to export.");
    }
}

// A step beyond the limit puts the shape in error, out of the layers; copies
// within it reach far, and only a writer that cannot hold them refuses.
TEST(Straturi, CopiesBeyondTheLimitStayOut) {
    // Steps each within the limit whose copies go beyond it too.
    for (const auto& [n, pas] :
         {std::pair{"3", "1e308"}, {"3", "-1e308"}, {"3", "1e300"}, {"1000", "1e9"}}) {
        Desen d;
        d.adauga(forma("C", model::CERC, "CONTUR",
                       {{"cx", "0"}, {"cy", "0"}, {"r", "1"}, {"nx", n}, {"px", pas}}));
        EXPECT_TRUE(d.s().empty()) << pas;
        EXPECT_TRUE(d.calc->peste_limita.contains("C")) << pas;
    }
    Desen d;
    d.adauga(forma("C", model::CERC, "CONTUR",
                   {{"cx", "0"}, {"cy", "0"}, {"r", "1"}, {"nx", "1000"}, {"px", "1e9"}}));
    EXPECT_EQ(d.c().erori.value("C"), "the shape reaches 999000000001 mm: sizes and coordinates "
                                      "stay within 1000000000 mm");
}

TEST(CaleForma, Arcs) {
    struct Caz {
        const char* a1;
        const char* a2;
        bool cale;
        double sweep_grade; // from the number of quarter pieces and the end point
        int bucati;
    } cazuri[] = {
        {"350", "10", true, 20, 1},
        {"30", "30", true, 360, 4},
        // An end more than a turn past the start draws one turn, as the DXF
        // writer reads it.
        {"0", "450", true, 360, 4},
        {"0", "608", true, 360, 4},
        {"0", "7290", true, 360, 4},
        // Far below a1: whole turns are added arithmetically, ending above a1.
        {"10", "-1e300", true, -1, -1},
        {"0", "nan", false, 0, 0},
    };
    for (const Caz& c : cazuri) {
        Desen d;
        d.adauga(forma(
            "A", model::ARC, "CONTUR",
            {{"cx", "0"}, {"cy", "0"}, {"rx", "20"}, {"ry", "10"}, {"a1", c.a1}, {"a2", c.a2}}));
        const calcul::Calcul& calc = d.c();
        // An angle that is not finite leaves the arc in error, out of the layers.
        if (calc.peste_limita.contains("A")) {
            EXPECT_FALSE(c.cale) << c.a2;
            continue;
        }
        const std::optional<QPainterPath> p = ev::_cale_forma(*d.doc.forme[0], calc);
        ASSERT_EQ(p.has_value(), c.cale) << c.a1 << " " << c.a2;
        if (!p) continue;
        const double a1 = QString(c.a1).toDouble() * M_PI / 180;
        // The elliptic parameter, not the polar angle, places the start.
        EXPECT_NEAR(p->elementAt(0).x, 20 * std::cos(a1), 1e-9);
        EXPECT_NEAR(p->elementAt(0).y, 10 * std::sin(a1), 1e-9);
        if (c.bucati > 0) {
            EXPECT_EQ(numar(*p, QPainterPath::CurveToElement), c.bucati) << c.a2;
        }
        if (c.sweep_grade > 0) {
            const double a2 = a1 + c.sweep_grade * M_PI / 180;
            const QPointF capat = p->currentPosition();
            EXPECT_NEAR(capat.x(), 20 * std::cos(a2), 1e-6) << c.a2;
            EXPECT_NEAR(capat.y(), 10 * std::sin(a2), 1e-6) << c.a2;
        }
    }
}

// Angles so large that a turn no longer changes them: the arc starts at the
// angle the value names and runs to the first end after it, in bounded time.
TEST(CaleForma, HugeAnglesEndAndNameTheirExactRemainder) {
    const struct {
        const char* a1;
        const char* a2;
        double start, sweep;
    } cazuri[] = {
        {"1e19", "0", 280, 80},        {"1e300", "5", 0, 5},  {"1e19", "1e19", 280, 360},
        {"4.7e18", "0", 200, 160},     {"0", "-1e19", 0, 80}, {"-1e19", "-1e19", 80, 360},
        {"1e308", "-1e308", 296, 128},
    };
    for (const auto& c : cazuri) {
        SCOPED_TRACE(std::string(c.a1) + " " + c.a2);
        Desen d;
        d.adauga(forma(
            "A", model::ARC, "CONTUR",
            {{"cx", "0"}, {"cy", "0"}, {"rx", "20"}, {"ry", "10"}, {"a1", c.a1}, {"a2", c.a2}}));
        const std::optional<QPainterPath> p = ev::_cale_forma(*d.doc.forme[0], d.c());
        ASSERT_TRUE(p);
        const double t1 = c.start * M_PI / 180, t2 = (c.start + c.sweep) * M_PI / 180;
        EXPECT_NEAR(p->elementAt(0).x, 20 * std::cos(t1), 1e-9);
        EXPECT_NEAR(p->elementAt(0).y, 10 * std::sin(t1), 1e-9);
        EXPECT_NEAR(p->currentPosition().x(), 20 * std::cos(t2), 1e-9);
        EXPECT_NEAR(p->currentPosition().y(), 10 * std::sin(t2), 1e-9);
        EXPECT_EQ(numar(*p, QPainterPath::CurveToElement), std::ceil(c.sweep / 90 - 1e-9));
    }
    // The layers of every export, the thumbnail's among them, come back too.
    Desen d;
    d.adauga(forma("A", model::ARC, "CONTUR",
                   {{"cx", "0"}, {"cy", "0"}, {"r", "20"}, {"a1", "1e19"}, {"a2", "0"}}));
    ASSERT_EQ(d.s().size(), 1u);
}

TEST(CaleForma, KindsAndRings) {
    Desen d;
    auto p = forma("P", model::POLILINIE, "CONTUR", {{"x", "100"}, {"y", "0"}});
    p->puncte = {{"0", "0", "0"}, {"30", "0", "0"}, {"30", "30", "0"}};
    p->inele = {{{"10", "10", "0"}, {"20", "10", "0"}, {"20", "20", "0"}}};
    p->inchisa = false;
    auto t = forma("T", model::TEXT, "CONTUR", {{"x", "0"}, {"y", "0"}, {"h", "5"}});
    auto c = forma("C", model::CERC, "CONTUR", {{"cx", "5"}, {"cy", "5"}, {"r", "5"}});
    for (auto f : {p, t, c})
        d.adauga(f);
    const calcul::Calcul& calc = d.c();
    const std::optional<QPainterPath> cp = ev::_cale_forma(*p, calc);
    ASSERT_TRUE(cp);
    // The contour stays open, the ring is closed, and it is a hole.
    const QList<QPolygonF> sub = cp->toSubpathPolygons();
    ASSERT_EQ(sub.size(), 2);
    EXPECT_NE(sub[0].first(), sub[0].last());
    EXPECT_EQ(sub[1].first(), sub[1].last());
    EXPECT_FALSE(cp->contains(QPointF(115, 15)));
    EXPECT_TRUE(cp->contains(QPointF(128, 5)));
    EXPECT_FALSE(ev::_cale_forma(*t, calc));
    EXPECT_EQ(ev::_cale_forma(*c, calc)->boundingRect(), QRectF(0, 0, 10, 10));
}

TEST(StraturiCota, LinesArrowsAndLabel) {
    Desen d;
    auto k =
        forma("K", model::COTA, "CONTUR",
              {{"x1", "0"}, {"y1", "0"}, {"x2", "100"}, {"y2", "0"}, {"d", "20"}, {"ht", "10"}});
    d.adauga(k);
    const ev::Straturi s = d.s();
    ASSERT_EQ(s.size(), 2u);
    EXPECT_EQ(s[0].contur, d.doc.layere.first().culoare);
    EXPECT_FALSE(s[0].umplere);
    EXPECT_EQ(s[1].umplere, d.doc.layere.first().culoare);
    EXPECT_FALSE(s[1].contur);
    EXPECT_EQ(s[0].opacitate, 1.0);
    // Two extension lines past the dimension line by 0.3 ht, then the line.
    const QList<QPolygonF> linii = s[0].cale.toSubpathPolygons();
    ASSERT_EQ(linii.size(), 3);
    const QRectF ext = linii[0].boundingRect();
    EXPECT_NEAR(std::abs(ext.height()), 20 + 3, 1e-9);
    // The first two subpaths of the marks are the 7 mm arrowheads.
    const QList<QPolygonF> semne = s[1].cale.toSubpathPolygons();
    ASSERT_GE(semne.size(), 3);
    EXPECT_NEAR(semne[0].boundingRect().width(), 7, 1e-9);
    EXPECT_NEAR(semne[0].boundingRect().height(), 4.2, 1e-9);
}

TEST(Exporta, FormatsAndStatusTexts) {
    QTemporaryDir dir;
    Desen d;
    d.adauga(forma("A", model::DREPTUNGHI, "CONTUR",
                   {{"x", "0"}, {"y", "0"}, {"w", "399.9"}, {"h", "99.9"}}));
    const calcul::Calcul& calc = d.c();
    // The stroke widens the 399.9 x 99.9 box by 0.05 on every side.
    const QString f = dir.filePath("Plan.SVG");
    EXPECT_EQ(ev::exporta(f, d.doc, &calc), "SVG written: " + f + " (400.0 x 100.0 mm, vector)");
    EXPECT_TRUE(QFile::exists(f));
    const QString pdf = dir.filePath("x.pdf");
    EXPECT_EQ(ev::exporta(pdf, d.doc, &calc, std::nullopt, 300, true, QString("A4")),
              "PDF written: " + pdf + " (A4 landscape, scale 1:2)");
    EXPECT_EQ(ev::exporta(pdf, d.doc, &calc, std::nullopt, 300, true, QString()),
              "PDF written: " + pdf + " (400.0 x 100.0 mm, vector)");
    const QString png = dir.filePath("x.png");
    EXPECT_EQ(ev::exporta(png, d.doc, &calc, std::nullopt, 72),
              "PNG written: " + png + " (1134 x 284 px, 72 dpi)");
    EXPECT_EQ(QImage(png).size(), QSize(1134, 284));

    const auto eroare = [&](const QString& cale, const model::Document& doc) {
        try {
            ev::exporta(cale, doc);
        } catch (const Eroare& e) {
            EXPECT_FALSE(QFile::exists(cale));
            return e.mesaj();
        }
        return QString();
    };
    EXPECT_EQ(eroare(dir.filePath("x.tif"), d.doc), "unknown format: .tif");
    EXPECT_EQ(eroare(dir.filePath("x"), d.doc), "unknown format: .");
    // A point that begins the name starts no extension.
    EXPECT_EQ(eroare(dir.filePath(".pdf"), d.doc), "unknown format: .");
    d.doc.layere.first().vizibil = false;
    EXPECT_EQ(eroare(dir.filePath("x.tif"), d.doc),
              "nothing to export (hidden layers are not exported)");
}

TEST(Exporta, TheStrokeKeepsFullOpacity) {
    // The layer's opacity fades fill and picture, never the outline.
    Desen d;
    auto a = patrat("A", 0);
    a->umplere = QString("#ff0000");
    a->culoare = QString("#0000ff");
    a->grosime = 2;
    a->opacitate = 0.5;
    d.adauga(a);
    const ev::Straturi s = d.s();
    QImage img(120, 120, QImage::Format_ARGB32);
    img.fill(Qt::white);
    QPainter p(&img);
    p.setTransform(QTransform(10, 0, 0, -10, 10, 110));
    ev::_deseneaza(p, s);
    p.end();
    EXPECT_EQ(img.pixelColor(10, 60), QColor("#0000ff"));
    EXPECT_EQ(img.pixelColor(60, 60).red(), 255);
    EXPECT_NEAR(img.pixelColor(60, 60).green(), 127, 1);
}

// An arc whose end is more than a turn past its start is one turn wherever it
// is drawn: the outline, the samples the canvas and the operations take, and
// the SVG, EPS and PDF files, each as the four quarter pieces of a circle.
TEST(CaleForma, AnArcOfMoreThanATurnIsOneTurnEverywhere) {
    Desen d;
    d.adauga(forma("A", model::ARC, "CONTUR",
                   {{"cx", "0"}, {"cy", "0"}, {"r", "50"}, {"a1", "0"}, {"a2", "608"}}));
    const calcul::Calcul& c = d.c();
    const std::optional<QPainterPath> p = ev::_cale_forma(*d.doc.forme[0], c);
    ASSERT_TRUE(p);
    EXPECT_NEAR(p->length(), 2 * M_PI * 50, 0.5);
    const auto k = geometrie::contururi(model::ARC, *c.val.value("A"), {}, false, {}, {}, {});
    ASSERT_EQ(k.size(), 1u);
    double l = 0;
    for (size_t i = 1; i < k[0].puncte.size(); ++i)
        l += std::hypot(k[0].puncte[i].x - k[0].puncte[i - 1].x,
                        k[0].puncte[i].y - k[0].puncte[i - 1].y);
    EXPECT_NEAR(l, 2 * M_PI * 50, 0.1);

    QTemporaryDir dir;
    const QString svg = dir.filePath("a.svg"), eps = dir.filePath("a.eps"),
                  pdf = dir.filePath("a.pdf"), qdf = dir.filePath("q.pdf");
    for (const QString& f : {svg, eps, pdf})
        ev::exporta(f, d.doc, &c);
    const auto text = [](const QString& f) {
        QFile in(f);
        EXPECT_TRUE(in.open(QIODevice::ReadOnly));
        return QString::fromLatin1(in.readAll());
    };
    const QRegularExpression d_svg(QStringLiteral("<path [^>]* d=\"([^\"]*)\""));
    const QRegularExpressionMatch m = d_svg.match(text(svg));
    ASSERT_TRUE(m.hasMatch());
    EXPECT_EQ(m.captured(1).count('C'), 4) << m.captured(1).toStdString();
    const QString t_eps = text(eps);
    const qsizetype stroke = t_eps.indexOf("setlinejoin stroke");
    ASSERT_GE(stroke, 0);
    const QString linie = t_eps.left(stroke).mid(t_eps.left(stroke).lastIndexOf('\n'));
    EXPECT_EQ(linie.count(QRegularExpression(QStringLiteral(" c(?= )"))), 4) << linie.toStdString();
    const judecatori::Iesire q = judecatori::ruleaza(
        JUDE_QPDF, {"--qdf", "--object-streams=disable", "--compress-streams=n", pdf, qdf});
    ASSERT_EQ(q.cod, 0) << q.err.toStdString();
    EXPECT_EQ(text(qdf).count(QRegularExpression(QStringLiteral("(^|\n)[-0-9. ]+ c\n"))), 4);
}
