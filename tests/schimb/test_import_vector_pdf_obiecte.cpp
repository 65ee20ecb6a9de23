// What a PDF page refers to, read once by its object and counted: a function
// tree that reuses one object per level, a million names of one object,
// forms that draw each other over and over, forms nested too deep. And the
// functions spot inks go through: Ghostscript's PostScript calculators and
// sampled tables, each colour judged by poppler's picture of the page.

#include "comun/judecatori.h"
#include "comun/ostil_obiecte.h"
#include "schimb/import_vector.h"
#include "vector_ajutor.h"

#include <QColor>
#include <cstdio>
#include <gtest/gtest.h>
#include <map>
#include <sys/resource.h>
#include <tuple>

using namespace import_vector;
using namespace vector_ajutor;
namespace oo = ostil_obiecte;

namespace {

const QString ILIZIBIL = QStringLiteral("parts that cannot be read");
const QString PESTE_LIMITE = QStringLiteral("colours past the import's limits (painted grey)");

class PdfObiecte : public FisiereTemporare {
protected:
    CitireForme citeste(const QByteArray& pdf, CostPdf* cost = nullptr) {
        return _citeste_pdf(scrie(pdf, "t.pdf"), cost);
    }
    std::string eroare(const QByteArray& pdf, CostPdf* cost = nullptr) {
        try {
            _citeste_pdf(scrie(pdf, "t.pdf"), cost);
        } catch (const model::EroareFisier& e) {
            return e.mesaj().toStdString();
        }
        return "(read)";
    }
    // Poppler's colour at a page point, the page `inaltime` pt high.
    static QColor poppler(const QString& cale, int x, int y, int inaltime = 300) {
        const QImage img = judecatori::din_pdf(cale, 72);
        EXPECT_FALSE(img.isNull());
        return img.isNull() ? QColor() : img.pixelColor(x, inaltime - y);
    }
    static int departe(const QColor& a, const QColor& b) {
        return std::max({std::abs(a.red() - b.red()), std::abs(a.green() - b.green()),
                         std::abs(a.blue() - b.blue())});
    }
    static void triunghi(const CitireForme& r, const std::string& ce = {}) {
        ASSERT_FALSE(r.forme.isEmpty()) << ce;
        EXPECT_EQ(r.forme.back()->umplere, "#0000ff") << ce;
        EXPECT_EQ(r.forme.back()->puncte.size(), 3) << ce;
    }
    // A square filled with `tinta` of a spot ink whose tint transform into
    // RGB is object 6.
    static QByteArray cerneala(const QByteArray& tinta, const Obiect& functie) {
        return oo::cu_triunghi("/CS0 cs " + tinta + " scn 150 150 100 100 re f",
                               "<< /ColorSpace << /CS0 5 0 R >> >>",
                               {{"[/Separation /Spot /DeviceRGB 6 0 R]", {}}, functie});
    }
    static Obiect calculator(const QByteArray& program) {
        return {"<< /FunctionType 4 /Domain [0 1] /Range [0 1 0 1 0 1] >>", program};
    }
};

// A tree whose parts all refer to one object a level down holds each level
// once: 32 parts over 5 levels (33 M leaves, which poppler expands until it
// runs out of memory) read as fast as the leaf alone, in its colours.
TEST_F(PdfObiecte, FunctiaReutilizataCititaOData) {
    for (const bool separare : {false, true}) {
        const QString frunza = scrie(oo::functie_dag(1, 0, separare), "frunza.pdf");
        const CitireForme f = _citeste_pdf(frunza);
        ASSERT_EQ(f.forme.size(), 2);
        // The shading's mean and the full ink are where poppler paints the
        // middle of the square.
        EXPECT_LE(departe(poppler(frunza, 200, 200), QColor::fromString(*f.forme[0]->umplere)), 2)
            << separare;
        for (const auto& [parti, nivele] : {std::pair{32, 3}, {32, 5}, {200, 2}}) {
            CostPdf cost;
            const CitireForme r = citeste(oo::functie_dag(parti, nivele, separare), &cost);
            ASSERT_EQ(r.forme.size(), 2);
            EXPECT_EQ(r.forme[0]->umplere, f.forme[0]->umplere) << parti << "x" << nivele;
            triunghi(r);
            // Each level and the leaf, however often they are referred to.
            EXPECT_EQ(cost.parti, nivele + 1) << parti << "x" << nivele;
        }
    }
}

// A function among its own parts has no value; past as many distinct parts
// as a page may hold the colour is grey, counted, and the page is read, a
// spot ink's and a gradient's alike.
TEST_F(PdfObiecte, FunctiiInSineSauPreaMulte) {
    const QByteArray in_sine =
        "<< /FunctionType 3 /Domain [0 1] /Bounds [] /Encode [0 1] /Functions [6 0 R] >>";
    const CitireForme u = citeste(oo::cu_triunghi(
        "q 150 150 100 100 re W n /S0 sh Q", "<< /Shading << /S0 5 0 R >> >>",
        {{"<< /ShadingType 2 /ColorSpace /DeviceRGB /Coords [0 0 1 1] /Function 6 0 R >>", {}},
         {in_sine, {}}}));
    ASSERT_EQ(u.forme.size(), 2);
    EXPECT_EQ(u.forme[0]->umplere, "#808080");
    // A spot ink whose transform has no value is grey by its tint.
    const CitireForme s = citeste(cerneala("0.25", {in_sine, {}}));
    ASSERT_EQ(s.forme.size(), 2);
    EXPECT_EQ(s.forme[0]->umplere, "#bfbfbf");

    // Two parts of 256 distinct parts each of 256 distinct leaves.
    QByteArray frunze;
    for (int i = 0; i < 256; ++i)
        frunze += "<</FunctionType 2/Domain[0 1]/N " + oo::nr(i + 1) + ">>";
    QByteArray limite, codare;
    for (int i = 1; i < 256; ++i)
        limite += QByteArray::number(i / 256.0) + " ";
    codare = QByteArray("0 1 ").repeated(256);
    auto cusuta = [&](const QByteArray& parti, const QByteArray& lim, const QByteArray& cod) {
        return "<< /FunctionType 3 /Domain [0 1] /Bounds [" + lim + "] /Encode [" + cod +
               "] /Functions [" + parti + "] >>";
    };
    // Each uses function 6 twice, through two objects: once past the limit
    // it is never read again.
    const struct {
        const char* ce;
        QByteArray continut, resurse, obiect, culoare;
    } feluri[] = {
        {"spot ink", "/CS0 cs 0.75 scn 0 0 1 1 re f /CS1 cs 1 scn",
         "<< /ColorSpace << /CS0 5 0 R /CS1 [/Separation /Alt /DeviceGray 6 0 R] >> >>",
         "[/Separation /Spot /DeviceGray 6 0 R]", "#404040"},
        {"gradient", "q 0 0 1 1 re W n /S0 sh Q q 0 0 1 1 re W n /S1 sh Q",
         "<< /Shading << /S0 5 0 R /S1 << /ShadingType 3 /ColorSpace /DeviceGray /Coords [0 0 0 "
         "1 1 1] /Function 6 0 R >> >> >>",
         "<< /ShadingType 2 /ColorSpace /DeviceGray /Coords [0 0 1 1] /Function 6 0 R >>",
         "#808080"},
    };
    for (const auto& f : feluri) {
        std::vector<Obiect> ob = {{f.obiect, {}}, {cusuta("7 0 R 8 0 R", "0.5", "0 1 0 1"), {}}};
        for (int j = 0; j < 2; ++j) {
            QByteArray refs;
            for (int i = 0; i < 256; ++i)
                refs += oo::nr(9 + 256 * j + i) + " 0 R ";
            ob.push_back({cusuta(refs, limite, codare), {}});
        }
        for (int i = 0; i < 512; ++i)
            ob.push_back({cusuta(frunze, limite, codare), {}});
        CostPdf cost;
        const CitireForme r = citeste(oo::cu_triunghi(f.continut, f.resurse, ob), &cost);
        ASSERT_GE(r.forme.size(), 2) << f.ce;
        EXPECT_EQ(r.forme[0]->umplere, f.culoare) << f.ce;
        triunghi(r, f.ce);
        EXPECT_EQ(r.sarite.valoare(PESTE_LIMITE), 2) << f.ce;
        EXPECT_EQ(cost.parti, 100001) << f.ce;
    }
}

// Ghostscript writes every spot ink's tint transform as a calculator
// program: the Tk logo's red and a full PANTONE background come in their
// ink. Poppler paints each spot page as it paints the CMYK the program
// gives, and the reader's colour is that CMYK's.
TEST_F(PdfObiecte, CernelurileLuiGhostscript) {
    const struct {
        const char* fisier;
        int x, y, inaltime;
        const char* cmyk;
        const char* culoare;
    } cazuri[] = {
        {"ghostscript_tk.pdf", 10, 30, 180, "0 0.79 0.91 0", "#ff3617"},
        {"ghostscript_pantone.pdf", 150, 100, 120, "1 0.44 0 0", "#008fff"},
    };
    for (const auto& c : cazuri) {
        const QString cale = QStringLiteral(QUILVANE_DATE_SCHIMB "/../vector/") + c.fisier;
        const CitireForme r = _citeste_pdf(cale);
        ASSERT_FALSE(r.forme.isEmpty()) << c.fisier;
        EXPECT_EQ(r.forme[0]->umplere, c.culoare) << c.fisier;
        EXPECT_TRUE(r.sarite.empty()) << c.fisier;
        const QString k = scrie(ostil_vector::pagina(QByteArray(c.cmyk) + " k 0 0 300 300 re f",
                                                     "<< >>", {}, "[0 0 300 300]"),
                                "k.pdf");
        EXPECT_LE(departe(poppler(cale, c.x, c.y, c.inaltime), poppler(k, 150, 150)), 2)
            << c.fisier;
    }
    // The calculator into RGB: poppler's own pixel.
    const QString rgb = QStringLiteral(QUILVANE_DATE_SCHIMB "/../vector/separare_calculator.pdf");
    const CitireForme r = _citeste_pdf(rgb);
    ASSERT_EQ(r.forme.size(), 2);
    EXPECT_EQ(r.forme[0]->umplere, "#ff0000");
    EXPECT_EQ(poppler(rgb, 200, 200).name(), "#ff0000");
}

// The calculator's operators, as poppler evaluates them, each program
// giving the three components of RGB.
TEST_F(PdfObiecte, CalculatorulPostScript) {
    const struct {
        const char* program;
        const char* tinta;
    } cazuri[] = {
        {"{ dup 0.5 add exch dup 2 div exch 1 exch sub }", "0.3"},
        {"{ dup neg abs sqrt exch dup mul 0.5 }", "0.36"},
        {"{ 0.2 0.9 3 -1 roll 2 copy pop 1 index pop pop }", "0.4"},
        {"{ dup 0.5 gt { 1 0 0 } { 0 1 0 } ifelse 4 -1 roll pop }", "0.7"},
        {"{ dup 0.5 gt { 1 0 0 } { 0 1 0 } ifelse 4 -1 roll pop }", "0.3"},
        {"{ 0 0 3 -1 roll dup 0.5 lt { pop 1 } if }", "0.2"},
        {"{ 0 0 3 -1 roll dup 0.5 lt { pop 1 } if }", "0.8"},
        // Nested procedures, and, eq, ge, le.
        {"{ dup 0.25 ge exch dup 0.75 le 3 -1 roll and { pop 0 0 1 } "
         "{ 1 eq { 1 1 0 } { 1 0 1 } ifelse } ifelse }",
         "0.5"},
        {"{ dup 0.25 ge exch dup 0.75 le 3 -1 roll and { pop 0 0 1 } "
         "{ 1 eq { 1 1 0 } { 1 0 1 } ifelse } ifelse }",
         "1"},
        {"{ dup 0.25 ge exch dup 0.75 le 3 -1 roll and { pop 0 0 1 } "
         "{ 1 eq { 1 1 0 } { 1 0 1 } ifelse } ifelse }",
         "0.1"},
        {"{ 10 mul dup cvi 3 mod 2 div exch dup round exch floor sub 7.5 truncate cvi 3 idiv 4 div "
         "}",
         "0.47"},
        // mod and idiv keep the dividend's sign, as C does, not the floor's.
        {"{ pop -7 3 mod -4 div 7 -3 mod 4 div -7 -3 idiv 4 div }", "0"},
        {"{ pop -1 -1 atan 360 div 60 cos 2 0.5 exp dup mul 10 ln mul 10 log div 0.1 mul }", "0"},
        {"{ pop 1 3 bitshift 12 and 15 div 5 3 xor 6 or 7 div true false ne { 1 } { 0 } ifelse }",
         "0"},
        {"{ pop true not { 0 } { 0.4 } ifelse 5 not -6 eq { 1 } { 0 } ifelse "
         "2 1 lt { 1 } { 0.2 } ifelse }",
         "0"},
        {"{ 2.6 ceiling 3 eq { 0.5 } { 0 } ifelse 16 -2 bitshift 8 div 1.0 cvi 1 eq "
         "{ 0.75 cvr } { 0 } ifelse 4 -1 roll pop }",
         "0"},
        // Outputs past the range are clipped to it.
        {"{ 3 mul dup dup 1 sub exch 2 sub }", "0.5"},
    };
    for (const auto& c : cazuri) {
        const QString cale = scrie(cerneala(c.tinta, calculator(c.program)), "c.pdf");
        const CitireForme r = _citeste_pdf(cale);
        ASSERT_EQ(r.forme.size(), 2) << c.program;
        EXPECT_LE(departe(QColor::fromString(*r.forme[0]->umplere), poppler(cale, 200, 200)), 1)
            << c.program << " at " << c.tinta << ": " << r.forme[0]->umplere->toStdString()
            << ", poppler " << poppler(cale, 200, 200).name().toStdString();
        EXPECT_TRUE(r.sarite.empty()) << c.program;
    }
    // Programs that fail, as written or as run, leave the ink grey by its tint.
    const QByteArray lung = "{ " + QByteArray("0 pop ").repeated(50001) + "0 0 0 }";
    const QByteArray adanc = "{ " + QByteArray("0 ").repeated(101) + "}";
    for (const QByteArray& p :
         {QByteArray("{ pop pop 0 0 0 }"), adanc, QByteArray("{ true 1 add 0 0 }"),
          QByteArray("{ 0 div 0 0 }"), QByteArray("{ pop 0 ln 0 0 }"),
          QByteArray("{ -1 sqrt 0 0 }"), QByteArray("{ 1.5 2 idiv 0 0 }"), QByteArray("{ pop 1 }"),
          QByteArray("{ 0 0 0 true }"), QByteArray("{ 1 2 3 "), QByteArray("{ 1 foo 2 }"),
          QByteArray("{ { 1 } 0 0 }"), QByteArray("{ 0 0 0 } 1"), QByteArray("{ 16#FF 0 0 }"),
          QByteArray("{ true { 1 } }"), lung}) {
        const CitireForme r = citeste(cerneala("0.25", calculator(p)));
        ASSERT_EQ(r.forme.size(), 2) << p.left(40).toStdString();
        EXPECT_EQ(r.forme[0]->umplere, "#bfbfbf") << p.left(40).toStdString();
    }
    // The steps of every colour are counted: a long program run for
    // thousands of tints leaves the colours past the limit grey, counted,
    // and the page read.
    const QByteArray program = "{ " + QByteArray("0 pop ").repeated(24999) + "dup dup }";
    QByteArray c;
    for (int i = 0; i <= 2000; ++i)
        c += "/CS0 cs " + QByteArray::number(i / 2000.0) + " scn\n";
    c += "/CS0 cs 0.25 scn 0 0 1 1 re f\n";
    CostPdf cost;
    const CitireForme r = citeste(
        oo::cu_triunghi(c, "<< /ColorSpace << /CS0 5 0 R >> >>",
                        {{"[/Separation /Spot /DeviceRGB 6 0 R]", {}}, calculator(program)}),
        &cost);
    ASSERT_EQ(r.forme.size(), 2);
    EXPECT_EQ(r.forme[0]->umplere, "#bfbfbf");
    triunghi(r);
    EXPECT_EQ(r.sarite, (DictOrdonat<QString, int>{{PESTE_LIMITE, 2}}));
    // Once the steps are spent a colour runs none.
    EXPECT_EQ(cost.pasi, 2001 * 50000);
}

// `v` packed as PDF packs samples: `biti` bits each, the highest first.
QByteArray impacheteaza(const std::vector<uint64_t>& v, int biti) {
    QByteArray r;
    int liber = 0;
    for (uint64_t x : v)
        for (int b = biti - 1; b >= 0; --b) {
            if (liber == 0) {
                r.append('\0');
                liber = 8;
            }
            --liber;
            if (x >> b & 1) r[r.size() - 1] = static_cast<char>(r.back() | (1 << liber));
        }
    return r;
}

// Sampled tint transforms, interpolated between their samples as poppler
// does, whatever the bits per sample, with their own encoding and decoding,
// and over two inks.
TEST_F(PdfObiecte, FunctiiEsantionate) {
    for (const int biti : {1, 2, 4, 8, 12, 16, 24, 32}) {
        const uint64_t m = (uint64_t(1) << biti) - 1;
        // Near red, near green, near blue, with every bit of a sample in play.
        const std::vector<uint64_t> v = {m, m / 5, 0, m / 3, m, m / 7, 0, m / 2, m};
        for (const char* sus : {"", " /Encode [2 0] /Decode [1 0 1 0 1 0]"}) {
            const Obiect f{"<< /FunctionType 0 /Domain [0 1] /Range [0 1 0 1 0 1] /Size [3] "
                           "/BitsPerSample " +
                               oo::nr(biti) + sus + " >>",
                           impacheteaza(v, biti)};
            for (const char* t : {"0", "0.3", "0.5", "0.8", "1"}) {
                const QString cale = scrie(cerneala(t, f), "e.pdf");
                const CitireForme r = _citeste_pdf(cale);
                ASSERT_EQ(r.forme.size(), 2);
                EXPECT_LE(
                    departe(QColor::fromString(*r.forme[0]->umplere), poppler(cale, 200, 200)), 1)
                    << biti << " bits" << sus << " at " << t << ": "
                    << r.forme[0]->umplere->toStdString();
            }
        }
    }
    // Two inks over a 2 x 2 table: red, green, blue and white at the corners.
    const Obiect f{"<< /FunctionType 0 /Domain [0 1 0 1] /Range [0 1 0 1 0 1] /Size [2 2] "
                   "/BitsPerSample 8 >>",
                   QByteArray("\xff\x00\x00\x00\xff\x00\x00\x00\xff\xff\xff\xff", 12)};
    for (const char* t : {"0 0", "1 0", "0.25 0.75", "0.5 0.5"}) {
        const QString cale =
            scrie(oo::cu_triunghi("/CS0 cs " + QByteArray(t) + " scn 150 150 100 100 re f",
                                  "<< /ColorSpace << /CS0 5 0 R >> >>",
                                  {{"[/DeviceN [/A /B] /DeviceRGB 6 0 R]", {}}, f}),
                  "n.pdf");
        const CitireForme r = _citeste_pdf(cale);
        ASSERT_EQ(r.forme.size(), 2);
        EXPECT_LE(departe(QColor::fromString(*r.forme[0]->umplere), poppler(cale, 200, 200)), 1)
            << t << ": " << r.forme[0]->umplere->toStdString();
    }
    // Fewer samples than the table needs: what is missing read as poppler
    // reads it, past the range.
    const QString cale =
        scrie(cerneala("0.25", {"<< /FunctionType 0 /Domain [0 1] /Range [0 1 0 1 0 1] /Size [3] "
                                "/BitsPerSample 8 >>",
                                QByteArray("\xff\x00\x00\x00", 4)}),
              "s.pdf");
    const CitireForme r = _citeste_pdf(cale);
    ASSERT_EQ(r.forme.size(), 2);
    EXPECT_EQ(r.forme[0]->umplere, "#80ffff");
    EXPECT_LE(departe(QColor::fromString(*r.forme[0]->umplere), poppler(cale, 200, 200)), 1);
}

// One tint set thousands of times is evaluated once: a program of 99998
// steps for 2000 squares of one tint gives poppler's colour without a count.
TEST_F(PdfObiecte, NuantaRepetataSeEvalueazaOData) {
    const QString cale = scrie(oo::tinta_repetata(99998, 2000), "t.pdf");
    const CitireForme r = _citeste_pdf(cale);
    ASSERT_EQ(r.forme.size(), 2001);
    triunghi(r);
    EXPECT_TRUE(r.sarite.empty());
    EXPECT_LE(departe(QColor::fromString(*r.forme[0]->umplere), poppler(cale, 200, 200)), 1)
        << r.forme[0]->umplere->toStdString();
}

// Tints sampled 4,194,304 times, 8 bits each, five of them: held at their
// own width, each ink in poppler's colour; past what the colours of a page
// may hold (32 bits each) the last is grey by its tint, counted, and the
// page is read.
TEST_F(PdfObiecte, EsantioaneleLaLatimeaLor) {
    const QString cinci = scrie(oo::tinte_esantionate(5, 8), "cinci.pdf");
    CostPdf cost;
    const CitireForme r = _citeste_pdf(cinci, &cost);
    ASSERT_EQ(r.forme.size(), 6);
    triunghi(r);
    EXPECT_TRUE(r.sarite.empty());
    EXPECT_LT(cost.octeti, int64_t(24) << 20);
    for (int i = 0; i < 5; ++i)
        EXPECT_LE(
            departe(QColor::fromString(*r.forme[i]->umplere), poppler(cinci, 200, 155 + 12 * i)), 1)
            << i << ": " << r.forme[i]->umplere->toStdString();

    const CitireForme p = citeste(oo::tinte_esantionate(4, 32));
    ASSERT_EQ(p.forme.size(), 5);
    triunghi(p);
    EXPECT_EQ(p.forme[3]->umplere, "#bfbfbf");
    EXPECT_EQ(p.sarite, (DictOrdonat<QString, int>{{PESTE_LIMITE, 1}}));
}

// Colours that fill what the colours of a page may hold, to within a few
// bytes, leave the forms theirs: 200 forms with resources of their own are
// drawn after them.
TEST_F(PdfObiecte, CulorileNuIauCeLeTrebuieFormelor) {
    // Tables of 32-bit samples of 16, 16, 16, 8, 4, ... MiB down to 1 KiB.
    std::vector<qsizetype> marimi = {qsizetype(1) << 22, qsizetype(1) << 22};
    for (qsizetype n = qsizetype(1) << 22; n >= 256; n /= 2)
        marimi.push_back(n);
    QByteArray c, spatii, forme;
    std::vector<Obiect> ob;
    int nr = 5;
    for (size_t i = 0; i < marimi.size(); ++i) {
        spatii += "/C" + oo::nr(static_cast<qsizetype>(i)) + " " + oo::nr(nr) + " 0 R ";
        c += "/C" + oo::nr(static_cast<qsizetype>(i)) + " cs 0.5 scn\n";
        ob.push_back({"[/Separation /S /DeviceGray " + oo::nr(nr + 1) + " 0 R]", {}});
        ob.push_back({"<< /Filter /FlateDecode /FunctionType 0 /Domain [0 1] /Range [0 1] /Size [" +
                          oo::nr(marimi[i]) + "] /BitsPerSample 32 >>",
                      ostil_vector::flate(QByteArray(marimi[i] * 4, '\x7f'))});
        nr += 2;
    }
    for (int i = 0; i < 200; ++i) {
        forme += "/F" + oo::nr(i) + " " + oo::nr(nr) + " 0 R ";
        c += "/F" + oo::nr(i) + " Do\n";
        ob.push_back({"<< /Type /XObject /Subtype /Form /BBox [0 0 300 300] /Resources << "
                      "/ProcSet [/PDF] >> >>",
                      "1 0 0 rg " + oo::nr(i) + " 200 1 1 re f"});
        ++nr;
    }
    const CitireForme r = citeste(oo::cu_triunghi(
        c, "<< /ColorSpace << " + spatii + ">> /XObject << " + forme + ">> >>", ob));
    ASSERT_EQ(r.forme.size(), 201);
    triunghi(r);
    EXPECT_GE(r.sarite.valoare(PESTE_LIMITE), 1);
}

// A thousand names of one object hold it once, and names the resources lack
// hold nothing: what the reader keeps stays the same whatever the count.
TEST_F(PdfObiecte, NumeleUnuiObiectIlTinOData) {
    const struct {
        oo::Fel fel;
        const char* ce;
        int n;
    } feluri[] = {
        {oo::Fel::SPATII, "colour spaces", 5000},
        {oo::Fel::STARI, "graphics states", 5000},
        {oo::Fel::FORME, "forms", 5000},
        {oo::Fel::UMBRIRI, "shadings", 1000},
    };
    for (const auto& f : feluri) {
        CostPdf mic, mare;
        const CitireForme a = citeste(oo::nume_multe(f.fel, 2, 2), &mic);
        const CitireForme r = citeste(oo::nume_multe(f.fel, f.n, f.n), &mare);
        triunghi(r, f.ce);
        EXPECT_EQ(mare.obiecte, mic.obiecte) << f.ce;
        EXPECT_EQ(mare.octeti, mic.octeti) << f.ce;
        EXPECT_LT(mare.octeti, 4096) << f.ce;
        // What each kind does, read through the one object.
        switch (f.fel) {
        case oo::Fel::SPATII:
            EXPECT_EQ(r.forme[0]->umplere, "#00ff00");
            break;
        case oo::Fel::STARI:
            EXPECT_EQ(r.forme[0]->opacitate, 0.5);
            break;
        case oo::Fel::FORME:
            EXPECT_EQ(r.forme.size(), 1);
            break;
        case oo::Fel::UMBRIRI:
            ASSERT_EQ(r.forme.size(), f.n + 1);
            EXPECT_EQ(r.forme[0]->umplere, "#800080");
            break;
        }
    }
    // A colour space written in the dictionary itself is read once for it.
    const QByteArray c = QByteArray("/D cs 1 sc\n").repeated(5000) + "0 0 10 10 re f";
    const QByteArray res =
        "<< /ColorSpace << /D [/Indexed /DeviceRGB 1 <ff000000ff00>] /E [/Indexed /DeviceRGB 1 "
        "<ff0000ffff00>] >> >>";
    CostPdf unu, multe;
    const CitireForme r = citeste(oo::cu_triunghi(c, res), &multe);
    citeste(oo::cu_triunghi("/D cs 1 sc 0 0 10 10 re f", res), &unu);
    EXPECT_EQ(r.forme[0]->umplere, "#00ff00");
    EXPECT_EQ(multe.obiecte, unu.obiecte);
}

// A form that drew nothing is not drawn again with the same resources: it
// is counted. Forms that draw each other 16 times over 19 levels are
// refused at the operation limit having run a few hundred.
TEST_F(PdfObiecte, FormeleGoaleNuSeRuleazaIar) {
    CostPdf cost;
    const CitireForme r = citeste(oo::forme_goale(16, 5), &cost);
    triunghi(r);
    EXPECT_EQ(r.forme.size(), 1);
    EXPECT_TRUE(r.sarite.empty());
    EXPECT_LT(cost.rulate, 1000);
    EXPECT_EQ(eroare(oo::forme_goale(16, 19), &cost),
              "t.pdf is too complex to import: more than 20000000 operations.");
    EXPECT_LT(cost.rulate, 1000);

    // What a form counts is counted at every draw.
    const CitireForme n = citeste(oo::cu_triunghi(
        "/F Do /F Do /F Do", "<< /XObject << /F 5 0 R >> >>",
        {{"<< /Type /XObject /Subtype /Form /BBox [0 0 9 9] /Resources << /XObject << /Im 6 0 R "
          ">> >> >>",
          QByteArray("/Im Do 0 /X m")},
         {"<< /Type /XObject /Subtype /Image /Width 1 /Height 1 /ColorSpace /DeviceGray "
          "/BitsPerComponent 8 >>",
          QByteArray("\xff")}}));
    EXPECT_EQ(n.sarite, (DictOrdonat<QString, int>{{"images", 3}, {ILIZIBIL, 3}}));
    // So is a flaw in a form that paints nothing: one that cannot be
    // decoded, one token lost, operands past those its operator takes.
    struct Defect {
        const char* ce;
        QByteArray dict, flux;
    };
    const QByteArray forma = "<< /Type /XObject /Subtype /Form /BBox [0 0 9 9] ";
    const Defect defecte[] = {
        {"cannot be decoded", forma + "/Filter /FlateDecode >>", "not deflated at all"},
        {"stray ]", forma + ">>", "0 0 m ] 1 1 l n"},
        {"hex string with another byte", forma + ">>", "<4zz1> pop 0 0 1 1 re n"},
        {"an operand too many", forma + ">>", "7 0 0 m 1 1 l n"},
    };
    for (const Defect& d : defecte) {
        const CitireForme x = citeste(oo::cu_triunghi(
            "/F Do /F Do q /F Do Q", "<< /XObject << /F 5 0 R >> >>", {{d.dict, d.flux}}));
        triunghi(x, d.ce);
        EXPECT_EQ(x.sarite, (DictOrdonat<QString, int>{{ILIZIBIL, 3}})) << d.ce;
    }

    // Forms that paint are drawn every time.
    std::vector<Obiect> f;
    for (int i = 0; i < 4; ++i)
        f.push_back({"<< /Type /XObject /Subtype /Form /BBox [0 0 9 9] /Resources << /XObject << "
                     "/F " +
                         oo::nr(6 + i) + " 0 R >> >> >>",
                     i == 3 ? QByteArray("0 0 1 1 re f")
                            : QByteArray("q /F Do Q 1 0 0 1 1 0 cm ").repeated(4)});
    EXPECT_EQ(citeste(oo::cu_triunghi("/F Do", "<< /XObject << /F 5 0 R >> >>", f)).forme.size(),
              4 * 4 * 4 + 1);
}

// What a form drew nothing of in one place it may draw in another: with
// other resources, under another matrix, deeper down, or inside a form it
// draws.
TEST_F(PdfObiecte, FormaGoalaDoarAcoloUndeAFost) {
    const QByteArray forma = "<< /Type /XObject /Subtype /Form /BBox [0 0 9 9] ";
    // F, without resources of its own, draws /X: nothing inside A, a square
    // inside B.
    const CitireForme r = citeste(oo::cu_triunghi(
        "/A Do /B Do", "<< /XObject << /A 5 0 R /B 6 0 R >> >>",
        {{forma + "/Resources << /XObject << /F 7 0 R >> >> >>", QByteArray("/F Do")},
         {forma + "/Resources << /XObject << /F 7 0 R /X 8 0 R >> >> >>", QByteArray("/F Do")},
         {forma + ">>", QByteArray("/X Do")},
         {forma + ">>", QByteArray("1 0 0 rg 0 0 5 5 re f")}}));
    ASSERT_EQ(r.forme.size(), 2);
    EXPECT_EQ(r.forme[0]->umplere, "#ff0000");
    // A square that a matrix of no size makes nothing of is there under the
    // next, in a form and in the form that draws it.
    const CitireForme z = citeste(oo::cu_triunghi(
        "q 0 0 0 0 0 0 cm /F Do Q /F Do", "<< /XObject << /F 5 0 R >> >>",
        {{forma + "/Resources << /XObject << /G 6 0 R >> >> >>", QByteArray("/G Do")},
         {forma + ">>", QByteArray("1 0 0 rg 0 0 5 5 re f")}}));
    ASSERT_EQ(z.forme.size(), 2);
    EXPECT_EQ(z.forme[0]->umplere, "#ff0000");

    // N draws M, which draws nothing: read at the top, and 19 forms down,
    // where M is past the depth the reader follows.
    std::vector<Obiect> ob = {{forma + "/Resources << /XObject << /M 6 0 R >> >> >>", "/M Do"},
                              {forma + ">>", QByteArray("0 0 1 1 re n")}};
    for (int i = 0; i < 19; ++i)
        ob.push_back({forma + "/Resources << /XObject << /C " + oo::nr(8 + i) + " 0 R /N 5 0 R " +
                          ">> >> >>",
                      i == 18 ? QByteArray("/N Do") : QByteArray("/C Do")});
    const CitireForme d =
        citeste(oo::cu_triunghi("/N Do /C Do", "<< /XObject << /N 5 0 R /C 7 0 R >> >>", ob));
    triunghi(d);
    EXPECT_EQ(d.sarite, (DictOrdonat<QString, int>{{ILIZIBIL, 1}}));

    // F draws X, which draws /Y: nothing inside F. The page's X draws F
    // through its /Y, and F, drawing X again, is a form inside itself.
    const CitireForme c = citeste(oo::cu_triunghi(
        "/F Do /X Do", "<< /XObject << /F 5 0 R /X 6 0 R /Y 5 0 R >> >>",
        {{forma + "/Resources << /XObject << /X 6 0 R >> >> >>", QByteArray("/X Do")},
         {forma + ">>", QByteArray("/Y Do")}}));
    triunghi(c);
    EXPECT_EQ(c.sarite, (DictOrdonat<QString, int>{{ILIZIBIL, 1}}));
}

// A form nested deeper than the reader follows loses what it draws, counted;
// poppler draws it.
TEST_F(PdfObiecte, FormaPreaAdancaSeNumara) {
    const QString adanc = scrie(oo::lant_forme(21), "a.pdf");
    EXPECT_EQ(poppler(adanc, 200, 200).name(), "#ff0000");
    const CitireForme r = _citeste_pdf(adanc);
    ASSERT_EQ(r.forme.size(), 1);
    triunghi(r);
    EXPECT_EQ(r.sarite, (DictOrdonat<QString, int>{{ILIZIBIL, 1}}));
    const CitireForme d = citeste(oo::lant_forme(20));
    ASSERT_EQ(d.forme.size(), 2);
    EXPECT_EQ(d.forme[0]->umplere, "#ff0000");
    EXPECT_TRUE(d.sarite.empty());
}

// Forms are told apart by their number and generation themselves: 4 65536
// and 5 0, which one number made of both would mix up, draw a triangle and
// a square, in either order, as poppler draws them.
TEST_F(PdfObiecte, FormeDeosebitePrinNumarSiGeneratie) {
    for (const QByteArray& c : {QByteArray("/A Do /B Do"), QByteArray("/B Do /A Do /B Do")}) {
        const QString cale = scrie(oo::forme_ciocnite(c), "g.pdf");
        EXPECT_EQ(poppler(cale, 70, 50).name(), "#0000ff") << c.toStdString();
        EXPECT_EQ(poppler(cale, 200, 200).name(), "#ff0000") << c.toStdString();
        const CitireForme r = _citeste_pdf(cale);
        QStringList culori;
        for (const model::FormaPtr& f : r.forme)
            culori << f->umplere.value_or(QString());
        EXPECT_EQ(culori.count("#0000ff"), c.count("/A")) << c.toStdString();
        EXPECT_EQ(culori.count("#ff0000"), c.count("/B")) << c.toStdString();
        EXPECT_TRUE(r.sarite.empty()) << c.toStdString();
    }
}

// Memory that runs out while qpdf reads a page of a million names is a
// refusal that says so, not qpdf's word for what it recovered.
TEST_F(PdfObiecte, FaraMemorieORefuzareClara) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the sanitizer's shadow memory needs the address space a limit takes away";
#else
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const QString cale = scrie(oo::nume_multe(oo::Fel::SPATII, 1'000'000, 0), "m.pdf");
    // The address space in use now, and 200 MB more: qpdf needs 500.
    // The child ends without its destructors: its own copy of the file goes first.
    const auto iesi = [&](int cod) {
        dir.remove();
        std::_Exit(cod);
    };
    const auto limitat = [&] {
        QFile s(QStringLiteral("/proc/self/statm"));
        s.open(QIODevice::ReadOnly);
        const rlim_t pagini = s.readAll().split(' ').front().toULongLong();
        const rlimit l{pagini * 4096 + (rlim_t(200) << 20), RLIM_INFINITY};
        setrlimit(RLIMIT_AS, &l);
        try {
            _citeste_pdf(cale);
        } catch (const model::EroareFisier& e) {
            std::fprintf(stderr, "%s\n", e.mesaj().toUtf8().constData());
            iesi(0);
        }
        iesi(1);
    };
    EXPECT_EXIT(limitat(), testing::ExitedWithCode(0),
                "m.pdf is too large to import: there is not enough memory to read it.");
#endif
}

} // namespace
