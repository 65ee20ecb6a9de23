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
#include <algorithm>
#include <array>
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

namespace {

// Green, however faint its edge over white.
bool verde(QRgb c) {
    return qGreen(c) > qRed(c) + 8 && qGreen(c) > qBlue(c) + 8;
}

long long verzi(const QImage& img) {
    const QImage i = img.convertToFormat(QImage::Format_RGB32);
    long long n = 0;
    for (int y = 0; y < i.height(); ++y)
        for (int x = 0; x < i.width(); ++x)
            n += verde(i.pixel(x, y));
    return n;
}

// Both pictures without what either paints green, which may lie over the
// rest: what every one of these files keeps.
void fara_verde(QImage& a, QImage& b) {
    a = a.convertToFormat(QImage::Format_RGB32);
    b = b.convertToFormat(QImage::Format_RGB32);
    for (int y = 0; y < std::min(a.height(), b.height()); ++y)
        for (int x = 0; x < std::min(a.width(), b.width()); ++x)
            if (verde(a.pixel(x, y)) || verde(b.pixel(x, y))) {
                a.setPixel(x, y, qRgb(255, 255, 255));
                b.setPixel(x, y, qRgb(255, 255, 255));
            }
}

// A 300 mm page with the blue 40 x 30 rectangle at (10, 10) and a red
// square at (150, 150) that must be kept, and one green element between.
QByteArray pagina_verde(const QByteArray& element) {
    return R"(<svg xmlns="http://www.w3.org/2000/svg" xmlns:xlink="http://www.w3.org/1999/xlink" width="300mm" height="300mm" viewBox="0 0 300 300"><rect x="10" y="10" width="40" height="30" fill="#0000ff"/>)" +
           element + R"(<rect x="150" y="150" width="100" height="100" fill="#ff0000"/></svg>)";
}

// What the import of a page should make of its green element, judged with
// librsvg: `judecat` when librsvg draws the green as we do, else only the
// rest is set against its picture.
struct Asteptat {
    bool verde;
    QString cheie; // what it counts, once; empty for nothing
    bool judecat;
};

const QString ILIZIBIL = QStringLiteral("parts that cannot be read");
const QString DINCOLO = QStringLiteral("shapes beyond 1000000000 mm");

} // namespace

// The flawed files as they came: one number past a double's range, or one
// that is malformed, in each. librsvg draws the rest, and so do we; the
// element that holds the flaw is left out and counted, except a position,
// which is 0 as librsvg takes it. librsvg draws the path from (0, 0) and
// the group without its scale: those two we leave out.
TEST_F(ImportJudecat, SvgFisiereCuUnNumarStricat) {
    const struct {
        const char* fisier;
        Asteptat a;
    } cazuri[] = {
        {"cerc_r_1e400.svg", {false, DINCOLO, true}},
        {"dreptunghi_latime_1e400.svg", {false, DINCOLO, true}},
        {"svg_interior_viewbox_1e400.svg", {false, DINCOLO, true}},
        {"cale_M_1e400.svg", {false, DINCOLO, false}},
        {"grup_scale_1e400.svg", {false, DINCOLO, false}},
        {"polilinie_zz.svg", {false, ILIZIBIL, true}},
        {"poligon_1.2.3.svg", {false, ILIZIBIL, true}},
        {"dreptunghi_latime_10zz.svg", {false, ILIZIBIL, true}},
        {"dreptunghi_x_1.2.3.svg", {true, ILIZIBIL, true}},
        {"cale_steag_arc_2.svg", {false, ILIZIBIL, true}},
    };
    for (const auto& c : cazuri) {
        SCOPED_TRACE(c.fisier);
        const QString cale = VECTOR + QString::fromLatin1(c.fisier);
        const import_vector::CitireForme r = import_vector::_citeste_svg(cale);
        EXPECT_EQ(r.sarite, (DictOrdonat<QString, int>{{c.a.cheie, 1}}));
        const QImage lor = din_svg(cale);
        const QImage noi = pictat(cale, lor.size(), 300);
        noi.save(captura(QStringLiteral("import_") + QString::fromLatin1(c.fisier) + "_noi.png"));
        EXPECT_EQ(verzi(noi) > 0, c.a.verde);
        if (c.a.judecat) {
            EXPECT_TRUE(aceeasi_cerneala(noi, lor));
            EXPECT_TRUE(aceleasi_culori(noi, lor));
        } else {
            EXPECT_GT(verzi(lor), 0);
            QImage a = noi, b = lor;
            fara_verde(a, b);
            EXPECT_TRUE(aceeasi_cerneala(a, b));
        }
    }
}

// Every number of every element kind, in each malformed form, as librsvg
// draws it: a position that cannot be read is 0; a size, radius, end point,
// clone offset, point list or viewBox that cannot be read leaves its
// element out; path data is drawn up to its flaw; a transform that cannot
// be read leaves its group out; a stroke width that cannot be read is the
// inherited one. A number past a double's range leaves its element out,
// counted with the shapes beyond the limit. Each element counts once. Where
// librsvg reads otherwise (it takes a value past range as unreadable, ellipse
// radii and svg sizes as "auto", "1.2.3" in a line or clone as 1.2, and it
// draws a group without the transform it cannot read), only the rest of the
// page is judged by it.
TEST_F(ImportJudecat, SvgFiecareNumarStricat) {
    enum Fel {
        POZITIE,
        GEOMETRIE,
        GEOMETRIE_123,
        RAZA,
        RAZA_ELIPSA,
        MARIME,
        VIEWBOX,
        PUNCTE,
        PUNCTE_Y,
        CALE,
        STEAG,
        TRANSFORM,
        GROSIME
    };
    const struct {
        const char* element; // "{a}" takes the attribute's value
        const char* valoare; // "{v}" takes the flawed number
        Fel fel;
    } locuri[] = {
        {R"(<rect x="{a}" y="60" width="50" height="50" fill="#008000"/>)", "{v}", POZITIE},
        {R"(<rect x="60" y="{a}" width="50" height="50" fill="#008000"/>)", "{v}", POZITIE},
        {R"(<circle cx="{a}" cy="80" r="20" fill="#008000"/>)", "{v}", POZITIE},
        {R"(<circle cx="80" cy="{a}" r="20" fill="#008000"/>)", "{v}", POZITIE},
        {R"(<ellipse cx="{a}" cy="80" rx="20" ry="10" fill="#008000"/>)", "{v}", POZITIE},
        {R"(<ellipse cx="80" cy="{a}" rx="20" ry="10" fill="#008000"/>)", "{v}", POZITIE},
        {R"(<svg x="{a}" y="60" width="50" height="50" viewBox="0 0 10 10"><rect width="5" height="5" fill="#008000"/></svg>)",
         "{v}", POZITIE},
        {R"(<svg x="60" y="{a}" width="50" height="50" viewBox="0 0 10 10"><rect width="5" height="5" fill="#008000"/></svg>)",
         "{v}", POZITIE},
        {R"(<rect x="60" y="60" width="{a}" height="50" fill="#008000"/>)", "{v}", GEOMETRIE},
        {R"(<rect x="60" y="60" width="50" height="{a}" fill="#008000"/>)", "{v}", GEOMETRIE},
        {R"(<circle cx="80" cy="80" r="{a}" fill="#008000"/>)", "{v}", GEOMETRIE},
        {R"(<line x1="{a}" y1="60" x2="120" y2="120" stroke="#008000" stroke-width="2"/>)", "{v}",
         GEOMETRIE_123},
        {R"(<line x1="60" y1="{a}" x2="120" y2="120" stroke="#008000" stroke-width="2"/>)", "{v}",
         GEOMETRIE_123},
        {R"(<line x1="60" y1="60" x2="{a}" y2="120" stroke="#008000" stroke-width="2"/>)", "{v}",
         GEOMETRIE_123},
        {R"(<line x1="60" y1="60" x2="120" y2="{a}" stroke="#008000" stroke-width="2"/>)", "{v}",
         GEOMETRIE_123},
        {R"(<defs><rect id="u" x="30" y="30" width="20" height="20" fill="#008000"/></defs><use href="#u" x="{a}" y="30"/>)",
         "{v}", GEOMETRIE_123},
        {R"(<defs><rect id="u" x="30" y="30" width="20" height="20" fill="#008000"/></defs><use href="#u" x="30" y="{a}"/>)",
         "{v}", GEOMETRIE_123},
        {R"(<rect x="60" y="60" width="50" height="50" rx="{a}" ry="5" fill="#008000"/>)", "{v}",
         RAZA},
        {R"(<rect x="60" y="60" width="50" height="50" rx="5" ry="{a}" fill="#008000"/>)", "{v}",
         RAZA},
        {R"(<ellipse cx="80" cy="80" rx="{a}" ry="10" fill="#008000"/>)", "{v}", RAZA_ELIPSA},
        {R"(<ellipse cx="80" cy="80" rx="20" ry="{a}" fill="#008000"/>)", "{v}", RAZA_ELIPSA},
        {R"(<svg x="60" y="60" width="{a}" height="50" viewBox="0 0 10 10"><rect width="5" height="5" fill="#008000"/></svg>)",
         "{v}", MARIME},
        {R"(<svg x="60" y="60" width="50" height="{a}" viewBox="0 0 10 10"><rect width="5" height="5" fill="#008000"/></svg>)",
         "{v}", MARIME},
        {R"(<svg x="60" y="60" width="50" height="50" viewBox="{a}"><rect width="5" height="5" fill="#008000"/></svg>)",
         "0 0 {v} 10", VIEWBOX},
        {R"(<polygon points="{a}" fill="#008000"/>)", "60,60 120,60 {v},120 60,120", PUNCTE},
        {R"(<polyline points="{a}" fill="none" stroke="#008000" stroke-width="2"/>)",
         "60,60 120,{v} 120,120 60,120", PUNCTE_Y},
        {R"(<path d="{a}" fill="#008000" stroke="#008000" stroke-width="2"/>)",
         "M60 60 L 120 60 L {v} 120 L 60 120 Z", CALE},
        {R"(<path d="{a}" fill="none" stroke="#008000" stroke-width="2"/>)",
         "M60 60 L 100 60 A 20 20 0 {v} 1 100 100 L 60 100 Z", STEAG},
        {R"(<g transform="{a}"><rect x="60" y="60" width="50" height="50" fill="#008000"/></g>)",
         "matrix(2,0,0,2,{v},0)", TRANSFORM},
        {R"(<g transform="{a}"><rect x="60" y="60" width="50" height="50" fill="#008000"/></g>)",
         "translate({v} 5)", TRANSFORM},
        {R"(<rect x="60" y="60" width="50" height="50" fill="#008000" stroke="#008000" stroke-width="{a}"/>)",
         "{v}", GROSIME},
    };
    const char* forme[] = {"1e400", "-1e400", "1.2.3", "10zz", "zz", ""};
    // A flag is one character: a number, or another character, is its flaw.
    const char* steaguri[] = {"2", "-1", "1.2.3", "10zz", "zz", "1e400"};
    for (const auto& l : locuri)
        for (const char* f : l.fel == STEAG ? steaguri : forme) {
            const QByteArray forma(f);
            const bool gol = forma.isEmpty();
            const bool mare = forma.endsWith("e400") && l.fel != STEAG;
            const QByteArray valoare =
                gol ? QByteArray() : QByteArray(l.valoare).replace("{v}", forma);
            const QByteArray element = QByteArray(l.element).replace("{a}", valoare);
            Asteptat a{false, ILIZIBIL, true};
            switch (l.fel) {
            case POZITIE:
                a = {!mare, mare ? DINCOLO : ILIZIBIL, !mare};
                break;
            case GEOMETRIE:
            case GEOMETRIE_123:
                a = {false, mare ? DINCOLO : ILIZIBIL, l.fel == GEOMETRIE || forma != "1.2.3"};
                break;
            case RAZA:
                a = {!mare, mare ? DINCOLO : ILIZIBIL, !mare};
                break;
            case RAZA_ELIPSA:
                a = {false, mare ? DINCOLO : ILIZIBIL, false};
                break;
            case MARIME:
                a = {!mare, mare ? DINCOLO : ILIZIBIL, false};
                break;
            case VIEWBOX:
            case PUNCTE:
            case PUNCTE_Y:
                a = {false,
                     gol && l.fel != VIEWBOX ? QString()
                     : mare                  ? DINCOLO
                                             : ILIZIBIL,
                     forma != "1.2.3" || l.fel == PUNCTE};
                break;
            case CALE:
                // Drawn up to the flaw: the stroke of its first two points.
                a = {!mare && !gol, gol ? QString() : mare ? DINCOLO : ILIZIBIL, !mare};
                break;
            case STEAG:
                a = {true, ILIZIBIL, true};
                break;
            case TRANSFORM:
                a = {gol, gol ? QString() : mare ? DINCOLO : ILIZIBIL, gol};
                break;
            case GROSIME:
                a = {true, ILIZIBIL, true};
                break;
            }
            SCOPED_TRACE(element.toStdString());
            const QString cale = in("caz.svg");
            QFile fisier(cale);
            ASSERT_TRUE(fisier.open(QIODevice::WriteOnly));
            fisier.write(pagina_verde(element));
            fisier.close();
            const import_vector::CitireForme r = import_vector::_citeste_svg(cale);
            DictOrdonat<QString, int> numarat;
            if (!a.cheie.isEmpty()) numarat.seteaza(a.cheie, 1);
            EXPECT_EQ(r.sarite, numarat);
            const QImage lor = din_svg(cale, 36);
            const QImage noi = pictat(cale, lor.size(), 300, 36);
            EXPECT_EQ(verzi(noi) > 0, a.verde);
            if (a.judecat) {
                EXPECT_TRUE(aceeasi_cerneala(noi, lor));
            } else {
                QImage x = noi, y = lor;
                fara_verde(x, y);
                EXPECT_TRUE(aceeasi_cerneala(x, y));
            }
        }
}

namespace {

// The four corners of a 40-unit box in each of their 24 orders, on a grid
// of 6 by 4 cells of 50: (ordine, column, row) for each outline.
struct Ordine {
    std::array<int, 4> p;
    int coloana, rand;
    // Each corner goes to a neighbour of its own: the box itself.
    bool dreptunghi() const {
        for (size_t i = 0; i < 4; ++i)
            if (std::abs(p[i] - p[(i + 1) % 4]) % 2 != 1) return false;
        return true;
    }
};

std::vector<Ordine> ordini() {
    std::vector<Ordine> r;
    std::array<int, 4> p{0, 1, 2, 3};
    int k = 0;
    do {
        r.push_back({p, k % 6, k / 6});
        ++k;
    } while (std::next_permutation(p.begin(), p.end()));
    return r;
}

QList<QPointF> colturi(const Ordine& o) {
    const double x = 5 + 50.0 * o.coloana, y = 5 + 50.0 * o.rand;
    const QPointF c[4] = {{x, y}, {x + 40, y}, {x + 40, y + 40}, {x, y + 40}};
    QList<QPointF> r;
    for (int i : o.p)
        r.append(c[i]);
    return r;
}

QStringList tipuri(const QString& cale) {
    model::Document doc(QList<model::Layer>{});
    const import_vector::Rezultat r = import_vector::citeste(cale, doc);
    QStringList t;
    for (const QString& n : r.noi)
        t << doc.forma(n)->tip;
    return t;
}

} // namespace

// A shading of one blue everywhere, as /S0: what fills a clip.
const QByteArray ALBASTRU =
    "<< /Shading << /S0 << /ShadingType 2 /ColorSpace /DeviceRGB /Coords [0 0 300 0] "
    "/Function << /FunctionType 2 /Domain [0 1] /C0 [0 0 1] /C1 [0 0 1] /N 1 >> >> >> >>";

// A closed outline whose four vertices are a box's corners is that box only
// when it goes round them in order; crossed, it is the bow tie librsvg and
// poppler paint, two triangles of half the box, on each road: an SVG
// polygon, a PDF fill, and that outline as a PDF clip a shading fills.
TEST_F(ImportJudecat, PapionulRamanePapion) {
    const std::vector<Ordine> toate = ordini();
    QStringList asteptat;
    QByteArray svg =
        R"(<svg xmlns="http://www.w3.org/2000/svg" width="300mm" height="200mm" viewBox="0 0 300 200">)";
    QByteArray umplut, decupat;
    auto n = [](double v) { return QByteArray::number(v); };
    for (const Ordine& o : toate) {
        asteptat << (o.dreptunghi() ? model::DREPTUNGHI : model::POLILINIE);
        const QList<QPointF> c = colturi(o);
        svg += "<polygon fill=\"#0000ff\" points=\"";
        QByteArray cale;
        for (const QPointF& p : c) {
            svg += n(p.x()) + "," + n(p.y()) + " ";
            cale += n(p.x()) + " " + n(200 - p.y()) + (cale.isEmpty() ? " m " : " l ");
        }
        svg += "\"/>";
        umplut += cale + "h f\n";
        decupat += "q " + cale + "h W n /S0 sh Q\n";
    }
    svg += "</svg>";
    const QString f_svg = in("papion.svg");
    const QString f_umplut = in("papion.pdf");
    const QString f_decupat = in("papion_decupaj.pdf");
    for (const auto& [cale, date] :
         {std::pair{f_svg, svg},
          {f_umplut, ostil_vector::pagina("0 0 1 rg\n" + umplut, "<< >>", {}, "[0 0 300 200]")},
          {f_decupat, ostil_vector::pagina(decupat, ALBASTRU, {}, "[0 0 300 200]")}}) {
        QFile f(cale);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(date);
    }
    EXPECT_EQ(tipuri(f_svg).join(u' '), asteptat.join(u' '));
    EXPECT_EQ(tipuri(f_umplut).join(u' '), asteptat.join(u' '));
    EXPECT_EQ(tipuri(f_decupat).join(u' '), asteptat.join(u' '));
    judeca({"papion_svg", f_svg, 200});
    judeca({"papion_pdf", f_umplut});
    judeca({"papion_decupaj", f_decupat});
    // A bow tie paints half its box: librsvg's blue, ours, cell by cell.
    const QImage lor = din_svg(f_svg).convertToFormat(QImage::Format_RGB32);
    const QImage noi = pictat(f_svg, lor.size(), 200).convertToFormat(QImage::Format_RGB32);
    const double px = lor.width() / 300.0;
    for (const Ordine& o : toate) {
        long long a = 0, b = 0;
        for (int y = static_cast<int>((5 + 50 * o.rand) * px);
             y < static_cast<int>((45 + 50 * o.rand) * px); ++y)
            for (int x = static_cast<int>((5 + 50 * o.coloana) * px);
                 x < static_cast<int>((45 + 50 * o.coloana) * px); ++x) {
                a += qBlue(lor.pixel(x, y)) > 200 && qRed(lor.pixel(x, y)) < 100;
                b += qBlue(noi.pixel(x, y)) > 200 && qRed(noi.pixel(x, y)) < 100;
            }
        const double celula = std::pow(40 * px, 2);
        EXPECT_NEAR(static_cast<double>(b), static_cast<double>(a), celula * 0.02)
            << o.p[0] << o.p[1] << o.p[2] << o.p[3];
        EXPECT_NEAR(static_cast<double>(a) / celula, o.dreptunghi() ? 1.0 : 0.5, 0.05);
    }
}
