// The DXF drawing and the PDF sheet of a form tool, judged by ezdxf, qpdf and
// poppler; the dimension annotation painted on an image.

#include "profil_scula/profil_scula.h"

#include "baza/produs.h"
#include "comun/judecatori.h"
#include "comun/temp.h"
#include "operatii/operatii.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QRegularExpression>
#include <gtest/gtest.h>

namespace {

const QString TESTE = QStringLiteral(QUILVANE_TESTE_PROFIL);

using judecatori::ruleaza;

scule::Scula f1() {
    scule::Scula s;
    s.nume = QStringLiteral("F1");
    s.tip = QStringLiteral("forma");
    s.pune_profil({{0, 0}, {3, 0}, {9, 6}, {9, 12}});
    return s;
}

TEST(DesenProfil, DxfDrawingIsAcceptedByEzdxfWithItsLayersDimensionsAndCaption) {
    FolderTemporar tmp;
    const QString cale = tmp.cale("f1.dxf");
    profil_scula::scrie_dxf(f1(), cale);
    const judecatori::Iesire r =
        ruleaza(QUILVANE_PYTHON, {TESTE + "/judecator_profil.py", cale, "F1", "18", "12"});
    EXPECT_EQ(r.cod, 0) << r.out.toStdString();

    // a diameter of 6.35 and a name with a line break, which would break the
    // group structure if it reached the file
    scule::Scula s = f1();
    s.nume = QStringLiteral("Rosette\nR3");
    s.pune_profil({{0, 0}, {3.175, 0}, {3.175, 6.5}});
    profil_scula::scrie_dxf(s, cale);
    const judecatori::Iesire r2 =
        ruleaza(QUILVANE_PYTHON, {TESTE + "/judecator_profil.py", cale, "Rosette R3", "6.35", "6.5",
                                  "--varfuri", "5"});
    EXPECT_EQ(r2.cod, 0) << r2.out.toStdString();
}

TEST(DesenProfil, ExportPicksTheKindByTheExtension) {
    FolderTemporar tmp;
    struct Caz {
        const char* nume;
        const char* scris;
        bool pdf;
    };
    const Caz cazuri[] = {
        {"a.PDF", "a.PDF", true},        {"b.Dxf", "b.Dxf", false},   {"c.txt", "c.txt", false},
        {"profil", "profil.dxf", false}, {".pdf", ".pdf.dxf", false}, {"d.", "d.", false},
        {"..e.pdf", "..e.pdf", true},
    };
    for (const Caz& c : cazuri) {
        profil_scula::exporta(f1(), tmp.cale(c.nume));
        QFile f(tmp.cale(c.scris));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << c.nume;
        EXPECT_EQ(f.read(5) == "%PDF-", c.pdf) << c.nume;
    }
    // written twice: replaced
    profil_scula::exporta(f1(), tmp.cale("b.Dxf"));
    EXPECT_EQ(QDir(tmp.dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 7);
}

TEST(DesenProfil, ProfilesOfFewerThanTwoPointsAndUnwritableFilesAreRefused) {
    FolderTemporar tmp;
    scule::Scula s = f1();
    s.profil = {{0, 0}};
    for (const char* nume : {"x.dxf", "x.pdf"})
        EXPECT_THROW(profil_scula::exporta(s, tmp.cale(nume)), operatii::EroareArgument) << nume;
    EXPECT_TRUE(QDir(tmp.dir.path()).entryList(QDir::Files).isEmpty());

    scrie_fixtura(tmp.cale("vechi.pdf"), "old");
    const QString lipsa = tmp.cale("nu/exista/f.pdf");
    EXPECT_THROW(profil_scula::scrie_pdf(f1(), lipsa), Eroare);
    EXPECT_THROW(profil_scula::scrie_dxf(f1(), tmp.cale("nu/exista/f.dxf")), Eroare);
    QFile vechi(tmp.cale("vechi.pdf"));
    ASSERT_TRUE(vechi.open(QIODevice::ReadOnly));
    EXPECT_EQ(vechi.readAll(), "old");
}

TEST(FoaieProfil, SheetPassesQpdfAndShowsItsTexts) {
    const QString cale = judecatori::captura(QStringLiteral("profil_scula.pdf"));
    scule::Scula s;
    s.nume = QStringLiteral("Concave R6");
    s.tip = QStringLiteral("forma");
    s.pune_profil(scule::profil_implicit());
    profil_scula::scrie_pdf(s, cale, QDate(2026, 3, 5));

    const judecatori::Iesire c = ruleaza(JUDE_QPDF, {"--check", cale});
    EXPECT_EQ(c.cod, 0) << c.out.toStdString();
    const QString info = QString::fromUtf8(ruleaza(JUDE_PDFINFO, {cale}).out);
    EXPECT_TRUE(info.contains("A4")) << info.toStdString();
    EXPECT_TRUE(info.contains("Concave R6"));
    EXPECT_TRUE(info.contains(produs::NUME + " " + produs::VERSIUNE));
    QString t = QString::fromUtf8(ruleaza(JUDE_PDFTOTEXT, {"-layout", cale, "-"}).out);
    // pdftotext gives the font's ligatures and one blank for a run of them
    t.replace(QStringLiteral("\uFB01"), QStringLiteral("fi"))
        .replace(QStringLiteral("\uFB02"), QStringLiteral("fl"))
        .replace(QRegularExpression(QStringLiteral(" +")), QStringLiteral(" "));
    for (const char* cautat : {"Scale 2:1", "Ø 18", "R 3.000 H 0.000", "05.03.2026", "Concave R6",
                               "Form tool profile · D 18 mm · H 12 mm · 2 flutes"})
        EXPECT_TRUE(t.contains(QString::fromUtf8(cautat))) << cautat << "\n" << t.toStdString();
    const judecatori::Iesire png =
        ruleaza(JUDE_PDFTOPPM, {"-png", "-r", "60", "-singlefile", cale,
                                judecatori::captura(QStringLiteral("profil_scula"))});
    EXPECT_EQ(png.cod, 0) << png.err.toStdString();
}

TEST(FoaieProfil, ScaleIsTheLargestStepThatFits) {
    struct Caz {
        double r, h;
        const char* text;
    };
    const Caz cazuri[] = {{6, 20, "2:1"},   {22, 40, "1.5:1"}, {60, 10, "1:1"},
                          {60, 150, "1:2"}, {200, 10, "1:2"},  {4, 4, "3:1"}};
    for (const Caz& c : cazuri)
        EXPECT_EQ(profil_scula::_text_scara(profil_scula::_scara(c.r, c.h, 180)), c.text)
            << c.r << " " << c.h;
}

TEST(FoaieProfil, DimensionOvershootsOnTheSideOfTheFirstPointAndReadsUpward) {
    // Red strokes on white: which pixels are painted tells the overshoot side.
    const auto picteaza = [](QPointF a, QPointF b, bool vertical, double poz, int pixeli) {
        QImage img(400, 400, QImage::Format_RGB32);
        img.fill(Qt::white);
        QPainter p(&img);
        QFont f;
        f.setPixelSize(pixeli);
        p.setFont(f);
        p.setBrush(Qt::green);
        profil_scula::_cota(p, QPen(Qt::red, 1), a, b, vertical, poz, QStringLiteral("L"), 10);
        // the painter's state comes back but for the pen
        EXPECT_EQ(p.brush().color(), QColor(Qt::green));
        EXPECT_EQ(p.pen().color(), QColor(Qt::red));
        EXPECT_EQ(p.transform(), QTransform());
        p.end();
        return img;
    };
    const auto rosu = [](const QImage& img, int x, int y) {
        return qRed(img.pixel(x, y)) > 200 && qGreen(img.pixel(x, y)) < 100;
    };
    // below both points: extension lines end 15 px below the line at y 300
    const QImage jos = picteaza({100, 200}, {300, 200}, false, 300, 20);
    EXPECT_TRUE(rosu(jos, 100, 312));
    EXPECT_FALSE(rosu(jos, 100, 318));
    // above: they end above it
    const QImage sus = picteaza({100, 200}, {300, 200}, false, 100, 20);
    EXPECT_TRUE(rosu(sus, 100, 88));
    EXPECT_FALSE(rosu(sus, 100, 82));
    EXPECT_FALSE(rosu(sus, 100, 205));

    // vertical, line to the right at x 350: the label "L" turned to read upward
    // lies left of the line; its long stroke runs along the line's direction
    const QImage img = picteaza({100, 100}, {100, 300}, true, 350, 40);
    img.save(judecatori::captura(QStringLiteral("profil_cota.png")));
    const auto vopsit = [&](int x, int y) { return qGreen(img.pixel(x, y)) < 100; };
    int xs = 1000, xd = -1, ys = 1000, yd = -1;
    for (int y = 150; y < 250; ++y)
        for (int x = 280; x < 348; ++x)
            if (vopsit(x, y)) {
                xs = std::min(xs, x);
                xd = std::max(xd, x);
                ys = std::min(ys, y);
                yd = std::max(yd, y);
            }
    ASSERT_GT(xd, xs);
    for (int y = 150; y < 250; ++y)
        for (int x = 352; x < 400; ++x)
            EXPECT_FALSE(vopsit(x, y)) << x << ", " << y;
    // Turned to read upward, the foot of the "L" stands on the right and its
    // stem lies along the bottom: the lowest rows carry the most ink.
    const auto rand = [&](int y) {
        int n = 0;
        for (int x = xs; x <= xd; ++x)
            n += vopsit(x, y);
        return n;
    };
    const int sfert = std::max(1, (yd - ys) / 4);
    int randuri_sus = 0, randuri_jos = 0;
    for (int i = 0; i < sfert; ++i) {
        randuri_sus += rand(ys + i);
        randuri_jos += rand(yd - i);
    }
    EXPECT_GT(randuri_jos, 2 * randuri_sus);
}

} // namespace
