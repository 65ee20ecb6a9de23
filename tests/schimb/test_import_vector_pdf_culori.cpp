// Colours of a PDF page beyond their count: spot inks through their
// alternate space, indexed colours through their table, and gradients (as
// cairo writes them: the shape's outline as a clip, then sh) as the outline
// they fill, in the mean of their colours. Poppler's picture of each page
// judges the colour read.

#include "comun/judecatori.h"
#include "schimb/import_vector.h"
#include "vector_ajutor.h"

#include <QColor>
#include <cmath>
#include <gtest/gtest.h>

using namespace import_vector;
using namespace vector_ajutor;

namespace {

class PdfCuloriSpatii : public FisiereTemporare {
protected:
    // Poppler's colour at a page point, the page being 200 pt square.
    static QColor poppler(const QString& cale, int x, int y) {
        const QImage img = judecatori::din_pdf(cale, 72);
        EXPECT_FALSE(img.isNull());
        return img.isNull() ? QColor() : img.pixelColor(x, 200 - y);
    }
    static int departe(const QColor& a, const QColor& b) {
        return std::max({std::abs(a.red() - b.red()), std::abs(a.green() - b.green()),
                         std::abs(a.blue() - b.blue())});
    }
};

const QByteArray EXP_CMYK_NEGRU =
    "<< /FunctionType 2 /Domain [0 1] /C0 [0 0 0 0] /C1 [0 0 0 1] /N 1 >>";

TEST_F(PdfCuloriSpatii, CerneluriSiTabele) {
    const QByteArray res = "<< /ColorSpace << /R8 [/Separation /Black /DeviceCMYK " +
                           EXP_CMYK_NEGRU +
                           "] /R9 [/Separation /Spot /DeviceRGB 5 0 R] "
                           "/R10 [/Separation /Red /DeviceRGB << /FunctionType 2 /Domain [0 1] /C0 "
                           "[1 1 1] /C1 [1 0 0] /N 1 >>] "
                           "/I1 [/Indexed /DeviceRGB 1 <ff0000 00ff00>] "
                           "/I2 [/Indexed [/Separation /Green /DeviceRGB << /FunctionType 2 "
                           "/Domain [0 1] /C0 [1 1 1] /C1 [0 0.5 0] /N 1 >>] 1 <00ff>] "
                           "/I3 [/Indexed [/Separation /Spot /DeviceRGB 5 0 R] 2 <00 80 ff>] "
                           ">> >>";
    // A tint transform of a kind not evaluated (PostScript): the ink as grey.
    const std::vector<Obiect> ps = {{"<< /FunctionType 4 /Domain [0 1] /Range [0 1 0 1 0 1] >>",
                                     QByteArray("{ 1 exch sub dup dup }")}};
    // Poppler turns CMYK into RGB through a press profile (its full black
    // is #231f20), so CMYK colours are judged looser.
    const struct {
        const char* continut;
        const char* culoare;
        int abatere;
    } cazuri[] = {
        {"/R8 cs 1 scn", "#000000", 40},
        {"/R8 cs 0.25 scn", "#bfbfbf", 12},
        {"/R9 cs 1 scn", "#000000", 3},
        {"/R9 cs 0.25 scn", "#bfbfbf", 3},
        {"/R10 cs 0.5 scn", "#ff8080", 3},
        {"/I1 cs 1 scn", "#00ff00", 3},
        {"/I1 cs 0 sc", "#ff0000", 3},
        {"/DeviceRGB cs 0 0 1 sc", "#0000ff", 3},
        {"/R8 cs 1 scn 0.5 g", "#808080", 3},
        // An indexed table of inks: each entry a tint through the ink's transform.
        {"/I2 cs 1 scn", "#008000", 3},
        {"/I2 cs 0 scn", "#ffffff", 3},
        {"/I3 cs 1 scn", "#7f7f7f", 3},
    };
    for (const auto& c : cazuri) {
        const QString cale =
            scrie(pagina(QByteArray(c.continut) + " 50 50 100 100 re f", res, ps, "[0 0 200 200]"),
                  "s.pdf");
        const CitireForme r = _citeste_pdf(cale);
        ASSERT_EQ(r.forme.size(), 1) << c.continut;
        EXPECT_EQ(r.forme[0]->umplere, c.culoare) << c.continut;
        // Poppler paints the same colour, within its own colour conversions.
        EXPECT_LE(departe(poppler(cale, 100, 100), QColor::fromString(c.culoare)), c.abatere)
            << c.continut << " poppler " << poppler(cale, 100, 100).name().toStdString();
    }
    // The stroke has its own space.
    const CitireForme s = _citeste_pdf(
        scrie(pagina("/R8 CS 1 SCN 0 0 m 10 0 l S", res, ps, "[0 0 200 200]"), "c.pdf"));
    EXPECT_EQ(s.forme[0]->culoare, "#000000");
}

// Indexed colours over a spot ink, as a file gives them: poppler's green.
TEST_F(PdfCuloriSpatii, TabelPesteOCerneala) {
    const QString cale =
        QStringLiteral(QUILVANE_DATE_SCHIMB "/../vector/indexat_peste_separare.pdf");
    const CitireForme r = _citeste_pdf(cale);
    ASSERT_EQ(r.forme.size(), 2);
    EXPECT_EQ(r.forme[0]->umplere, "#0000ff");
    EXPECT_EQ(r.forme[1]->umplere, "#008000");
    const QImage img = judecatori::din_pdf(cale, 72);
    ASSERT_FALSE(img.isNull());
    EXPECT_LE(departe(img.pixelColor(200, 300 - 200), QColor(0, 128, 0)), 1);
}

// A transparency group is painted whole, then laid on the page at the
// opacity it is drawn with, as cairo, rsvg and Inkscape write a group's
// opacity: each shape inside at what its own state and every group around it
// leave, where poppler paints it.
TEST_F(PdfCuloriSpatii, GrupulTransparentPastreazaOpacitatea) {
    const QByteArray grup = "<< /Type /XObject /Subtype /Form /BBox [0 0 200 200] /Group << /S "
                            "/Transparency >> /Resources << /ExtGState << /a << /ca 0.5 >> /b << "
                            "/ca 1 >> >> /XObject << /G 6 0 R /F 7 0 R >> >> >>";
    const QByteArray forma = "<< /Type /XObject /Subtype /Form /BBox [0 0 200 200] /Resources << "
                             "/ExtGState << /a << /ca 0.5 >> >> >> >>";
    const QByteArray res = "<< /ExtGState << /p << /ca 0.4 >> >> /XObject << /G 5 0 R /F 7 0 R "
                           ">> >>";
    const QByteArray patrat = "0 0 0 rg 50 50 100 100 re f";
    // The page draws group 5, which may draw group 6 (/G) or the plain form 7 (/F).
    const struct {
        const char* ce;
        QByteArray pagina, grup, interior;
        double opacitate;
    } cazuri[] = {
        {"a group at 0.4 setting its own 1", "/p gs /G Do", "/b gs " + patrat, "", 0.4},
        {"a shape at 0.5 in a group at 0.4", "/p gs /G Do", "/a gs " + patrat, "", 0.2},
        {"a group at 0.5 in a group at 0.4", "/p gs /G Do", "/a gs /G Do", patrat, 0.2},
        {"a plain form in a group at 0.4", "/p gs /G Do", "/F Do", "", 0.4},
        {"the group outside any opacity", "/G Do", "/a gs " + patrat, "", 0.5},
    };
    for (const auto& c : cazuri) {
        const QString cale =
            scrie(pagina(c.pagina, res, {{grup, c.grup}, {grup, c.interior}, {forma, patrat}},
                         "[0 0 200 200]"),
                  "g.pdf");
        const CitireForme r = _citeste_pdf(cale);
        ASSERT_EQ(r.forme.size(), 1) << c.ce;
        EXPECT_EQ(r.forme[0]->umplere, "#000000") << c.ce;
        EXPECT_NEAR(r.forme[0]->opacitate, c.opacitate, 1e-9) << c.ce;
        const int gri = static_cast<int>(std::lround(255 * (1 - c.opacitate)));
        EXPECT_LE(departe(poppler(cale, 100, 100), QColor(gri, gri, gri)), 2)
            << c.ce << ": poppler " << poppler(cale, 100, 100).name().toStdString();
    }
    // cairo's own page: (204, 204, 204) where the group is.
    const QString cairo =
        QStringLiteral(QUILVANE_DATE_SCHIMB "/../vector/grup_opacitate_cairo.pdf");
    const CitireForme r = _citeste_pdf(cairo);
    ASSERT_EQ(r.forme.size(), 2);
    EXPECT_EQ(r.forme[0]->opacitate, 1.0);
    EXPECT_NEAR(r.forme[1]->opacitate, 0.2, 1e-9);
    const QImage img = judecatori::din_pdf(cairo, 72);
    ASSERT_FALSE(img.isNull());
    EXPECT_LE(departe(img.pixelColor(200, 100), QColor(204, 204, 204)), 1);
}

// cairo's page of a linear-gradient rectangle, a radial-gradient disc
// (three stops) and a plain rectangle: every shape kept, the gradients in
// their mean colour and counted.
TEST_F(PdfCuloriSpatii, GradientUmpleConturulDecupat) {
    const QByteArray liniar =
        "<< /ShadingType 2 /ColorSpace /DeviceRGB /Coords [10 10 60 10] /Extend [true true] "
        "/Function << /FunctionType 2 /Domain [0 1] /C0 [1 0 0] /C1 [0 0 1] /N 1 >> >>";
    const QByteArray radial =
        "<< /ShadingType 3 /ColorSpace /DeviceRGB /Coords [150 150 0 150 150 30] "
        "/Extend [true true] /Function << /FunctionType 3 /Domain [0 1] /Bounds [0.5] "
        "/Encode [0 1 0 1] /Functions [<< /FunctionType 2 /Domain [0 1] /C0 [1 0 0] /C1 [0 1 0] "
        "/N 1 >> << /FunctionType 2 /Domain [0 1] /C0 [0 1 0] /C1 [0 0 1] /N 1 >>] >> >>";
    const QByteArray cerc = "180 150 m 180 166.6 166.6 180 150 180 c 133.4 180 120 166.6 120 150 c "
                            "120 133.4 133.4 120 150 120 c 166.6 120 180 133.4 180 150 c h";
    const QByteArray continut = "q 10 10 50 50 re W n q 1 0 0 1 0 0 cm /sh0 sh Q Q\n"
                                "q " +
                                cerc +
                                " W* n /sh1 sh Q\n"
                                "0 0 0 rg 10 120 40 40 re f\n";
    const QString cale =
        scrie(pagina(continut, "<< /Shading << /sh0 " + liniar + " /sh1 " + radial + " >> >>", {},
                     "[0 0 200 200]"),
              "g.pdf");
    // The file is sound, and poppler paints both gradients.
    EXPECT_EQ(judecatori::ruleaza(JUDE_QPDF, {"--check", cale}).cod, 0);
    const CitireForme r = _citeste_pdf(cale);
    ASSERT_EQ(r.forme.size(), 3);
    EXPECT_EQ(r.forme[0]->tip, model::DREPTUNGHI);
    EXPECT_EQ(r.forme[0]->umplere, "#800080");
    EXPECT_EQ(r.forme[1]->tip, model::POLILINIE);
    EXPECT_EQ(r.forme[1]->umplere, "#555555");
    EXPECT_EQ(r.forme[2]->umplere, "#000000");
    // Counted as what was done with them.
    EXPECT_EQ(r.sarite, (DictOrdonat<QString, int>{
                            {QStringLiteral("shading fills (as one flat colour)"), 2}}));
    const QImage img = judecatori::din_pdf(cale, 72);
    ASSERT_FALSE(img.isNull());
    for (const QPoint p : {QPoint(35, 200 - 35), QPoint(150, 200 - 150)})
        EXPECT_NE(img.pixelColor(p).name(), "#ffffff");
    // A form drawn in the clip paints its gradient there.
    const CitireForme f = _citeste_pdf(scrie(
        pagina("q 10 10 50 50 re W n /X Do Q", "<< /XObject << /X 5 0 R >> >>",
               {{"<< /Type /XObject /Subtype /Form /BBox [0 0 200 200] /Resources << /Shading "
                 "<< /sh0 " +
                     liniar + " >> >> >>",
                 QByteArray("/sh0 sh")}}),
        "f.pdf"));
    ASSERT_EQ(f.forme.size(), 1);
    EXPECT_EQ(f.forme[0]->umplere, "#800080");
    // A gradient over no clip of its own has no outline to keep; it is counted.
    const CitireForme g =
        _citeste_pdf(scrie(pagina("/sh0 sh", "<< /Shading << /sh0 " + liniar + " >> >>"), "p.pdf"));
    EXPECT_TRUE(g.forme.isEmpty());
    EXPECT_EQ(g.sarite, (DictOrdonat<QString, int>{
                            {QStringLiteral("pattern and shading fills (outline only)"), 1}}));
}

} // namespace

// What a page's colours and masks leave out is counted, never guessed: a
// type 0 tint past 4,194,304 samples is the counted grey, whatever its
// inputs, and one at the limit is read as poppler paints it; an outline in
// a translucent group is laid on the page as its fill is; a soft mask,
// which is not drawn, is counted by name, and one set to /None is nothing.
TEST_F(PdfCuloriSpatii, CeNuSeDeseneazaSeNumara) {
    const QString dosar = QStringLiteral(QUILVANE_DATE_SCHIMB "/../vector/");
    const QString PESTE = QStringLiteral("colours past the import's limits (painted grey)");
    {
        const QString la = dosar + "tinta_0_4194304.pdf";
        const CitireForme r = _citeste_pdf(la);
        ASSERT_EQ(r.forme.size(), 3);
        EXPECT_EQ(r.sarite.valoare(PESTE), 0);
        const QImage img = judecatori::din_pdf(la, 72);
        ASSERT_FALSE(img.isNull());
        EXPECT_LE(departe(QColor(*r.forme[1]->umplere), img.pixelColor(200, 300 - 175)), 40);
        EXPECT_LE(departe(QColor(*r.forme[2]->umplere), img.pixelColor(200, 300 - 225)), 40);
    }
    const QByteArray res = "<< /ColorSpace << /C 5 0 R >> >>";
    const QByteArray pagina_ = "/C cs 0.5 scn 150 150 100 50 re f 1 scn 150 200 100 50 re f";
    const struct {
        const char* ce;
        QByteArray functie; // past the limit, so no byte of it is read
    } peste[] = {
        {"one input, 4,194,305 samples", "/Domain [0 1] /Range [0 1] /Size [4194305]"},
        {"two inputs, 2,048 x 2,049", "/Domain [0 1 0 1] /Range [0 1] /Size [2048 2049]"},
        {"three outputs, 1,398,102 each", "/Domain [0 1] /Range [0 1 0 1 0 1] /Size [1398102]"},
        {"a size past the limit alone", "/Domain [0 1 0 1] /Range [0 1] /Size [1 8388608]"},
    };
    for (const auto& p : peste) {
        const bool rgb = QByteArray(p.functie).contains("0 1 0 1 0 1");
        const std::vector<Obiect> ob = {
            {QByteArray("[/Separation /Big ") + (rgb ? "/DeviceRGB" : "/DeviceGray") + " 6 0 R]",
             {}},
            {"<< /FunctionType 0 /BitsPerSample 8 " + p.functie + " >>", QByteArray(16, '\x80')}};
        const CitireForme r = _citeste_pdf(
            scrie(pagina(pagina_ + ostil_vector::TRIUNGHI, res, ob, "[0 0 300 300]"), "t.pdf"));
        ASSERT_EQ(r.forme.size(), 3) << p.ce;
        EXPECT_EQ(r.sarite.valoare(PESTE), 2) << p.ce;
        for (int i = 0; i < 2; ++i) {
            const QColor c(*r.forme[i]->umplere);
            EXPECT_TRUE(c.red() == c.green() && c.green() == c.blue()) << p.ce;
        }
    }
    {
        const CitireForme r = _citeste_pdf(dosar + "tinta_0_4194560.pdf");
        ASSERT_EQ(r.forme.size(), 3);
        EXPECT_EQ(r.sarite.valoare(PESTE), 2);
    }

    // An outline in groups: poppler's colour on it, ours within 40 levels.
    {
        const QString f = dosar + "grup_ca_0.3_contur.pdf";
        const CitireForme r = _citeste_pdf(f);
        ASSERT_EQ(r.forme.size(), 3);
        const QImage img = judecatori::din_pdf(f, 72);
        ASSERT_FALSE(img.isNull());
        const QColor lor = img.pixelColor(150 + 10, 300 - 200);
        EXPECT_LE(departe(QColor(*r.forme[2]->culoare), lor), 40) << lor.name().toStdString();
        EXPECT_LE(departe(lor, QColor(178, 178, 255)), 2);
    }
    const QByteArray grup = "<< /Type /XObject /Subtype /Form /BBox [0 0 200 200] /Group << /S "
                            "/Transparency >> /Resources << /ExtGState << /a << /ca 0.5 >> >> "
                            "/XObject << /G 6 0 R >> >> >>";
    const QByteArray res_g =
        "<< /ExtGState << /p << /ca 0.4 /CA 0.9 >> >> /XObject << /G 5 0 R >> >>";
    const QByteArray contur = "0 0.5 0 RG 6 w 50 50 100 100 re S";
    const struct {
        const char* ce;
        QByteArray pagina, g5, g6;
    } grupuri[] = {
        {"a group at 0.4", "/p gs /G Do", contur, ""},
        {"a group at 0.5 in one at 0.4", "/p gs /G Do", "/a gs /G Do", contur},
        {"a group at full opacity", "/G Do", contur, ""},
        {"filled and stroked in a group at 0.4", "/p gs /G Do",
         "1 0 0 rg 0 0 1 RG 6 w 50 50 100 100 re B", ""},
    };
    for (const auto& g : grupuri) {
        const QString cale =
            scrie(pagina(g.pagina, res_g, {{grup, g.g5}, {grup, g.g6}}, "[0 0 200 200]"), "g.pdf");
        const CitireForme r = _citeste_pdf(cale);
        ASSERT_EQ(r.forme.size(), 1) << g.ce;
        const QColor lor = poppler(cale, 50, 100);
        EXPECT_LE(departe(QColor(*r.forme[0]->culoare), lor), 40)
            << g.ce << ": " << r.forme[0]->culoare->toStdString() << " against "
            << lor.name().toStdString();
    }

    // Soft masks.
    const QString MASCA = QStringLiteral("soft masks (drawn unmasked)");
    EXPECT_EQ(_citeste_pdf(dosar + "grup_masca_0.5.pdf").sarite.valoare(MASCA), 1);
    const QByteArray masca = "<< /Type /XObject /Subtype /Form /BBox [0 0 200 200] /Group << /S "
                             "/Transparency /CS /DeviceGray >> >>";
    const QByteArray res_m = "<< /ExtGState << /m << /SMask << /Type /Mask /S /Luminosity /G 5 0 R "
                             ">> >> /z << /SMask /None >> >> >>";
    const struct {
        const char* ce;
        QByteArray continut;
        int numarate;
    } masti[] = {
        {"cairo's mask(): a mask, then a fill", "q /m gs 0 0 1 rg 10 10 100 100 re f Q", 1},
        {"two masked fills", "q /m gs 0 0 1 rg 10 10 100 100 re f Q q /m gs 10 10 50 50 re f Q", 2},
        {"a mask set to /None", "q /z gs 0 0 1 rg 10 10 100 100 re f Q", 0},
    };
    for (const auto& m : masti) {
        const CitireForme r = _citeste_pdf(
            scrie(pagina(m.continut, res_m, {{masca, "0.5 g 0 0 200 200 re f"}}, "[0 0 200 200]"),
                  "m.pdf"));
        EXPECT_FALSE(r.forme.isEmpty()) << m.ce;
        EXPECT_EQ(r.sarite.valoare(MASCA), m.numarate) << m.ce;
    }
}

// Sampled tint tables with a flaw. Those poppler reads (data shorter than
// the table, samples of any width up to 32 bits, one sample) are painted as
// it paints them, a sample past the data included; those it refuses (no
// size or one that is no positive whole number, no width or one past 32,
// no range or domain, no stream) are the grey of their ink, counted by name
// at each colour set with them.
TEST_F(PdfCuloriSpatii, TabeleDeNuanteStricate) {
    const QByteArray rampa = [] {
        QByteArray r;
        for (int i = 0; i < 256; ++i)
            r += static_cast<char>(i);
        return r;
    }();
    auto cuvinte = [](int biti, int n, uint64_t pas) {
        QByteArray r;
        for (int i = 0; i < n; ++i)
            for (int o = biti / 8 - 1; o >= 0; --o)
                r += static_cast<char>((static_cast<uint64_t>(i) * pas) >> (8 * o) & 0xff);
        return r;
    };
    auto tabel = [](const char* marime, const char* biti, const char* restul = "") {
        return QByteArray("<< /FunctionType 0 /Domain [0 1] /Range [0 1] /Size [") + marime +
               "] /BitsPerSample " + biti + " " + restul + " >>";
    };
    const QByteArray NUANTE[] = {"0", "0.3", "0.388235", "0.390196", "0.5", "0.8", "1"};
    const struct {
        const char* ce;
        QByteArray functie;
        std::optional<QByteArray> date;
        const char* baza = "/DeviceGray";
    } citite[] = {
        {"100 of 256 samples", tabel("256", "8"), rampa.left(100)},
        {"one of 256", tabel("256", "8"), rampa.left(1)},
        {"no data", tabel("256", "8"), QByteArray()},
        {"16 bits, 100 and a half samples", tabel("256", "16"),
         cuvinte(16, 100, 257) + QByteArray(1, '\x80')},
        {"32 bits, 100 samples", tabel("256", "32"), cuvinte(32, 100, 16843009)},
        {"24 bits, 100 and a third", tabel("256", "24"), cuvinte(24, 100, 65793) + "\x10"},
        {"12 bits, 100 samples", tabel("256", "12"), QByteArray(150, '\0')},
        {"4 bits, 8 of 16", tabel("16", "4"), QByteArray("\x01\x23\x45\x06")},
        {"3 bits", tabel("8", "3"), QByteArray("\x05\x39\x77")},
        {"3 bits, past its data", tabel("256", "3"), rampa},
        {"5 bits", tabel("8", "5"), QByteArray("\x00\x42\x10\xff\xff", 5)},
        {"7 bits", tabel("2", "7"), QByteArray("\x00\xff", 2)},
        {"one sample", tabel("1", "8"), QByteArray("\x64")},
        {"inks to RGB, 2 of 4 samples and a part",
         "<< /FunctionType 0 /Domain [0 1] /Range [0 1 0 1 0 1] /Size [4] /BitsPerSample 8 >>",
         QByteArray("\xff\x00\x00\x00\xff\x00\x00\x00", 8), "/DeviceRGB"},
        {"a decode of the wrong length", tabel("256", "8", "/Decode [0 1 0]"), rampa},
    };
    const QByteArray res = "<< /ColorSpace << /CS0 5 0 R >> >>";
    auto continut = [&](const char* dupa = "") {
        QByteArray c = "/CS0 cs ";
        for (size_t i = 0; i < std::size(NUANTE); ++i)
            c += NUANTE[i] + " scn " + QByteArray::number(10 + 40 * static_cast<int>(i)) +
                 " 50 30 100 re f ";
        return c + dupa;
    };
    for (const auto& c : citite) {
        SCOPED_TRACE(c.ce);
        const QString cale =
            scrie(pagina(continut(), res,
                         {{QByteArray("[/Separation /Ink ") + c.baza + " 6 0 R]", {}},
                          {c.functie, c.date}},
                         "[0 0 300 200]"),
                  "t.pdf");
        const CitireForme r = _citeste_pdf(cale);
        ASSERT_EQ(r.forme.size(), std::size(NUANTE));
        EXPECT_TRUE(r.sarite.empty());
        const QImage img = judecatori::din_pdf(cale, 72);
        ASSERT_FALSE(img.isNull());
        for (size_t i = 0; i < std::size(NUANTE); ++i) {
            const QColor lor = img.pixelColor(25 + 40 * static_cast<int>(i), 100);
            EXPECT_LE(departe(QColor(*r.forme[static_cast<qsizetype>(i)]->umplere), lor), 40)
                << "tint " << NUANTE[i].toStdString() << ": "
                << r.forme[static_cast<qsizetype>(i)]->umplere->toStdString() << " against "
                << lor.name().toStdString();
        }
    }

    const QString FARA =
        QStringLiteral("colours whose tint transform cannot be read (painted grey)");
    const struct {
        const char* ce;
        QByteArray functie;
        std::optional<QByteArray> date;
    } refuzate[] = {
        {"Size [0]", tabel("0", "8"), rampa},
        {"a negative size", tabel("-4", "8"), rampa},
        {"a size that is no whole number", tabel("2.5", "8"), rampa},
        {"no size", "<< /FunctionType 0 /Domain [0 1] /Range [0 1] /BitsPerSample 8 >>", rampa},
        {"a size per input too many", tabel("256 2", "8"), rampa},
        {"no width", "<< /FunctionType 0 /Domain [0 1] /Range [0 1] /Size [256] >>", rampa},
        {"0 bits", tabel("256", "0"), rampa},
        {"33 bits", tabel("256", "33"), rampa},
        {"no range", "<< /FunctionType 0 /Domain [0 1] /Size [256] /BitsPerSample 8 >>", rampa},
        {"no domain", "<< /FunctionType 0 /Range [0 1] /Size [256] /BitsPerSample 8 >>", rampa},
        {"no stream", tabel("256", "8"), std::nullopt},
    };
    for (const auto& c : refuzate) {
        SCOPED_TRACE(c.ce);
        const CitireForme r = _citeste_pdf(
            scrie(pagina(continut(), res,
                         {{"[/Separation /Ink /DeviceGray 6 0 R]", {}}, {c.functie, c.date}},
                         "[0 0 300 200]"),
                  "t.pdf"));
        ASSERT_EQ(r.forme.size(), std::size(NUANTE));
        EXPECT_EQ(r.sarite.valoare(FARA), static_cast<int>(std::size(NUANTE)));
        // The grey of the ink: none white, full black.
        for (size_t i = 0; i < std::size(NUANTE); ++i) {
            const int g = static_cast<int>(std::nearbyint((1 - NUANTE[i].toDouble()) * 255));
            EXPECT_EQ(*r.forme[static_cast<qsizetype>(i)]->umplere,
                      QString::asprintf("#%02x%02x%02x", g, g, g))
                << NUANTE[i].toStdString();
        }
    }
    // A gradient through such inks: its flat colour is that grey, counted.
    const CitireForme u = _citeste_pdf(
        scrie(pagina("q 10 10 50 50 re W n /sh0 sh Q", "<< /Shading << /sh0 7 0 R >> >>",
                     {{"[/Separation /Ink /DeviceGray 6 0 R]", {}},
                      {tabel("0", "8"), rampa},
                      {"<< /ShadingType 2 /ColorSpace 5 0 R /Coords [10 10 60 10] /Function << "
                       "/FunctionType 2 /Domain [0 1] /C0 [0] /C1 [1] /N 1 >> >>",
                       {}}},
                     "[0 0 300 200]"),
              "u.pdf"));
    ASSERT_EQ(u.forme.size(), 1);
    EXPECT_EQ(u.forme[0]->umplere, "#808080");
    EXPECT_EQ(u.sarite.valoare(FARA), 1);

    // The file, as poppler paints it.
    const QString fisier =
        QStringLiteral(QUILVANE_DATE_SCHIMB "/../vector/h_tint_t0_short_data_100_of_256.pdf");
    EXPECT_TRUE(ca_poppler(fisier, true));
    const CitireForme f = _citeste_pdf(fisier);
    ASSERT_EQ(f.forme.size(), 4);
    EXPECT_EQ(f.forme[1]->umplere, "#4c4c4c");
    EXPECT_EQ(f.forme[2]->umplere, "#ffffff");
}
