// The import judged by outside renderers: each source, as its maker wrote it
// or as Inkscape, cairo, Ghostscript, qpdf or our own export converted it, is
// rendered at 96 dpi (librsvg for SVG, poppler for PDF) and set against the
// imported drawing painted through the export's layers in the same page
// frame: the ink agrees within a pixel and the fills keep their colours.

#include "comun/judecatori.h"
#include "comun/ostil_vector.h"
#include "schimb/export_vector.h"
#include "schimb/import_vector.h"
#include "vector_ajutor.h"

#include <QFile>
#include <QProcessEnvironment>
#include <cmath>
#include <gtest/gtest.h>

using namespace judecatori;
using vector_ajutor::pictat;
namespace ev = export_vector;

namespace {

const QString VECTOR = QStringLiteral(QUILVANE_DATE_SCHIMB "/../vector/");

struct Sursa {
    const char* nume;
    QString cale;
    double h_mm = 0; // page height; a PDF's comes from pdfinfo
};

class ImportJudecat : public ::testing::Test {
protected:
    QTemporaryDir dir;
    QString in(const char* nume) { return dir.filePath(QString::fromLatin1(nume)); }

    // Inkscape renders headless; its settings go to a home of this run's own.
    void inkscape(const QStringList& arg) {
        QProcessEnvironment m = QProcessEnvironment::systemEnvironment();
        m.insert(QStringLiteral("HOME"), in("acasa"));
        m.remove(QStringLiteral("DISPLAY"));
        const Iesire r = ruleaza(JUDE_INKSCAPE, arg, &m);
        EXPECT_EQ(r.cod, 0) << r.err.toStdString();
    }

    void judeca(const Sursa& s) {
        SCOPED_TRACE(s.nume);
        ASSERT_TRUE(QFile::exists(s.cale));
        const bool e_pdf = s.cale.endsWith(QStringLiteral(".pdf"));
        const QImage lor = e_pdf ? din_pdf(s.cale) : din_svg(s.cale);
        ASSERT_FALSE(lor.isNull());
        const double h = e_pdf ? inaltime_pdf(s.cale) : s.h_mm;
        const QImage noi = pictat(s.cale, lor.size(), h);
        const QString baza = QStringLiteral("import_") + QString::fromLatin1(s.nume);
        noi.save(captura(baza + QStringLiteral("_noi.png")));
        lor.save(captura(baza + QStringLiteral("_lor.png")));
        EXPECT_TRUE(aceeasi_cerneala(noi, lor));
        EXPECT_TRUE(aceleasi_culori(noi, lor));
    }
};

TEST_F(ImportJudecat, SvgSiConversiileLui) {
    const QString svg = VECTOR + QStringLiteral("judecat.svg");
    inkscape(
        {QStringLiteral("--export-plain-svg"), "--export-filename=" + in("inkscape.svg"), svg});
    inkscape({QStringLiteral("--export-type=pdf"), "--export-filename=" + in("inkscape.pdf"), svg});
    for (const char* f : {"pdf", "svg"}) {
        const Iesire r =
            ruleaza(JUDE_RSVG_CONVERT,
                    {"-f", f, "-o", in(f == std::string("pdf") ? "cairo.pdf" : "cairo.svg"), svg});
        EXPECT_EQ(r.cod, 0) << r.err.toStdString();
    }
    EXPECT_EQ(
        ruleaza(JUDE_QPDF, {"--object-streams=generate", in("cairo.pdf"), in("obiecte.pdf")}).cod,
        0);
    // 160 x 80 mm whichever program wrote it.
    const Sursa surse[] = {{"svg", svg, 80},
                           {"inkscape_svg", in("inkscape.svg"), 80},
                           {"inkscape_pdf", in("inkscape.pdf")},
                           {"cairo_svg", in("cairo.svg"), 80},
                           {"cairo_pdf", in("cairo.pdf")},
                           {"qpdf_obiecte", in("obiecte.pdf")}};
    for (const Sursa& s : surse)
        judeca(s);
}

// Arc flags run into the number after them, as minified files write them,
// and a gradient whose stops are all fully transparent, as glass is drawn:
// librsvg draws the arcs and no fill.
TEST_F(ImportJudecat, SteaguriLipiteSiGradientTransparent) {
    const QString svg = in("lipit.svg");
    QFile f(svg);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(
        R"svg(<svg xmlns="http://www.w3.org/2000/svg" width="120mm" height="60mm" viewBox="0 0 12 6">
<radialGradient id="sticla"><stop offset="0" style="stop-color:#000;stop-opacity:0"/>
<stop offset="1" stop-color="#fff" stop-opacity="0"/></radialGradient>
<path d="M1 1a1 1 0 01.5.5z"/><path d="M4 1a1 1 0 00.5 .5z"/>
<path d="M7 1a1 1 0 0 0.5 .5z"/><path d="M10 1a1 1 0 1 1.5.5z"/>
<rect x="1" y="3" width="10" height="2" fill="url(#sticla)" stroke="#000" stroke-width="0.1"/>
</svg>)svg");
    f.close();
    judeca({"lipit", svg, 60});
}

// An integer beyond 64 bits before a plain triangle: poppler draws the
// triangle, and so does the import.
TEST_F(ImportJudecat, PdfCuIntregPreaMare) {
    const QString pdf = in("intreg.pdf");
    QFile f(pdf);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(
        ostil_vector::pagina("10000000000000000000 w 0.8 0 0 rg 100 100 m 400 100 l 250 400 l h f",
                             "<< >>", {}, "[0 0 500 500]"));
    f.close();
    judeca({"intreg_mare", pdf});
}

// One bad value in a file: a number with two decimal points in one path,
// a nested svg's viewBox that is no number. librsvg draws the rest, and so
// do we, counting the one part lost.
TEST_F(ImportJudecat, SvgCuOValoareStricata) {
    for (const char* f : {"cale_numar_stricat.svg", "viewbox_stricat.svg"}) {
        const QString cale = VECTOR + QString::fromLatin1(f);
        judeca({f, cale, 300});
        EXPECT_EQ(import_vector::_citeste_svg(cale).sarite,
                  (DictOrdonat<QString, int>{{"parts that cannot be read", 1}}));
    }
}

// A square inside 60 nested groups, past the walk's depth: librsvg draws it,
// we leave it out and count it. What librsvg draws less that square (its red)
// is what we draw.
TEST_F(ImportJudecat, SvgAdancPesteLimitaSeNumara) {
    const QString cale = VECTOR + QStringLiteral("grupuri_60.svg");
    const import_vector::CitireForme r = import_vector::_citeste_svg(cale);
    EXPECT_EQ(r.sarite, (DictOrdonat<QString, int>{{"parts that cannot be read", 1}}));
    QImage lor = din_svg(cale).convertToFormat(QImage::Format_RGB32);
    ASSERT_FALSE(lor.isNull());
    long long rosii = 0;
    for (int y = 0; y < lor.height(); ++y)
        for (int x = 0; x < lor.width(); ++x)
            if (const QRgb c = lor.pixel(x, y); qRed(c) > 200 && qGreen(c) < 80 && qBlue(c) < 80) {
                lor.setPixel(x, y, qRgb(255, 255, 255));
                ++rosii;
            }
    // The lost square: 50 units of the 300 across the page.
    EXPECT_NEAR(static_cast<double>(rosii), std::pow(lor.width() / 6.0, 2), lor.width() * 2.0);
    const QImage noi = pictat(cale, lor.size(), 300);
    noi.save(captura(QStringLiteral("import_grupuri_60_noi.png")));
    EXPECT_TRUE(aceeasi_cerneala(noi, lor));
    EXPECT_TRUE(aceleasi_culori(noi, lor));
}

TEST_F(ImportJudecat, PdfDeGhostscriptSiQpdf) {
    // The EPS converted now and as committed.
    const Iesire r =
        ruleaza(JUDE_GS, {"-q", "-dSAFER", "-dBATCH", "-dNOPAUSE", "-dEPSCrop", "-sDEVICE=pdfwrite",
                          "-o", in("gs.pdf"), VECTOR + QStringLiteral("desen.eps")});
    EXPECT_EQ(r.cod, 0) << r.err.toStdString();
    EXPECT_EQ(ruleaza(JUDE_QPDF, {"--qdf", in("gs.pdf"), in("qdf.pdf")}).cod, 0);
    const Sursa surse[] = {{"gs", in("gs.pdf")},
                           {"gs_fixtura", VECTOR + QStringLiteral("ghostscript.pdf")},
                           {"qpdf_qdf", in("qdf.pdf")}};
    for (const Sursa& s : surse)
        judeca(s);
}

TEST_F(ImportJudecat, ExporturileNoastreFaraDesen) {
    // Our own SVG and PDF of an imported drawing, without the drawing inside,
    // come back as outlines; the Qt-made PDF is committed too.
    model::Document doc(QList<model::Layer>{});
    import_vector::citeste(VECTOR + QStringLiteral("judecat.svg"), doc);
    const calcul::Calcul calc(doc);
    const ev::Straturi s = ev::straturi(doc, &calc);
    ev::scrie_svg(in("noi.svg"), s);
    ev::scrie_pdf(in("noi.pdf"), s);
    QFile::remove(captura(QStringLiteral("import_export.pdf")));
    QFile::copy(in("noi.pdf"), captura(QStringLiteral("import_export.pdf")));
    // The SVG's page is the layers' box.
    const Sursa surse[] = {{"export_svg", in("noi.svg"), ev::cutie(s).height()},
                           {"export_pdf", in("noi.pdf")},
                           {"qt_fixtura", VECTOR + QStringLiteral("qt.pdf")}};
    for (const Sursa& x : surse)
        judeca(x);
}

} // namespace
