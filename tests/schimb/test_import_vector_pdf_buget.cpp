// What a PDF page may cost and what one flaw may lose: operands no operator
// takes, saved states, forms replayed, paths never painted and clips filled
// again and again are bounded or given back; an operation that cannot be
// read loses itself alone, a flaw the token it is, counted, while the rest
// of the page is read as poppler draws it; and a gradient fills what its
// clips leave.

#include "comun/inele_incrucisate.h"
#include "comun/judecatori.h"
#include "comun/varf_alocat.h"
#include "schimb/import_vector.h"
#include "schimb/import_vector_decupaj.h"
#include "schimb/import_vector_qpdf.h"
#include "vector_ajutor.h"

#include <cmath>
#include <gtest/gtest.h>
#include <numbers>
#include <zlib.h>

using namespace import_vector;
using namespace vector_ajutor;

namespace {

const QString ILIZIBIL = QStringLiteral("parts that cannot be read");

class PdfBuget : public FisiereTemporare {
protected:
    CitireForme citeste(const QByteArray& pdf) { return _citeste_pdf(scrie(pdf, "t.pdf")); }
    std::string eroare(const QByteArray& pdf) {
        try {
            _citeste_pdf(scrie(pdf, "t.pdf"));
        } catch (const model::EroareFisier& e) {
            return e.mesaj().toStdString();
        }
        return "(read)";
    }
    // The hostile page's own triangle, where it is drawn.
    static void triunghi(const CitireForme& r, const std::string& ce) {
        ASSERT_EQ(r.forme.size(), 1) << ce;
        EXPECT_EQ(r.forme.back()->tip, model::POLILINIE) << ce;
        EXPECT_EQ(r.forme.back()->puncte.size(), 3) << ce;
        EXPECT_EQ(r.forme.back()->campuri.valoare("x"), "0") << ce;
    }
};

using ostil_vector::triunghi_si_patrat;

// The blue triangle and the red square of such a page, where poppler draws them.
void doua_forme(const CitireForme& r, const std::string& ce) {
    ASSERT_EQ(r.forme.size(), 2) << ce;
    EXPECT_EQ(r.forme[0]->tip, model::POLILINIE) << ce;
    EXPECT_EQ(r.forme[0]->umplere, "#0000ff") << ce;
    EXPECT_EQ(r.forme[1]->tip, model::DREPTUNGHI) << ce;
    EXPECT_EQ(r.forme[1]->umplere, "#ff0000") << ce;
    EXPECT_NEAR(r.forme[1]->campuri.valoare("x").toDouble(), 150 * 25.4 / 72, 1e-4) << ce;
    EXPECT_NEAR(r.forme[1]->campuri.valoare("w").toDouble(), 100 * 25.4 / 72, 1e-4) << ce;
}

// The hostile pages, small, are sound PDF as qpdf finds them, and poppler
// draws their triangle where the reader keeps it.
TEST_F(PdfBuget, PaginileOstileSuntPdf) {
    const QByteArray pagini[] = {
        ostil_vector::zerouri(1000),
        ostil_vector::nume_goale(1000),
        ostil_vector::stari(1000),
        ostil_vector::nepictate(1000),
        ostil_vector::forme_late(2, 100, 40),
        ostil_vector::forma_umpluta(100, 1000, 3),
    };
    for (size_t i = 0; i < std::size(pagini); ++i) {
        const QString cale = scrie(pagini[i], "o.pdf");
        const judecatori::Iesire q = judecatori::ruleaza(JUDE_QPDF, {"--check", cale});
        EXPECT_EQ(q.cod, 0) << q.out.toStdString();
        const QImage img = judecatori::din_pdf(cale, 72);
        ASSERT_FALSE(img.isNull());
        // Poppler keeps the first operands of a long run and reads the m
        // of the lone names from them: it loses that triangle.
        if (i != 1) {
            EXPECT_LT(img.pixelColor(50, 842 - 30).lightness(), 64) << i;
        }
        EXPECT_GT(img.pixelColor(150, 842 - 30).lightness(), 192);
        const CitireForme r = _citeste_pdf(cale);
        ASSERT_FALSE(r.forme.isEmpty());
        EXPECT_EQ(r.forme.back()->campuri.valoare("x"), "0");
        EXPECT_EQ(r.forme.back()->campuri.valoare("y"), "0");
    }
}

// Operands pile up only as far as an operator may take them; the rest of
// an operation too long for any is counted once, and its triangle stays.
TEST_F(PdfBuget, OperanziFaraOperator) {
    const struct {
        const char* ce;
        QByteArray pdf;
    } cazuri[] = {
        {"zeros", ostil_vector::zerouri(200000)},
        {"lone names", ostil_vector::nume_goale(200000)},
    };
    for (const auto& c : cazuri) {
        const CitireForme r = citeste(c.pdf);
        triunghi(r, c.ce);
        EXPECT_EQ(r.sarite, (DictOrdonat<QString, int>{{ILIZIBIL, 1}})) << c.ce;
    }
    // The largest colour any operator takes is kept whole.
    const CitireForme cmyk = citeste(pagina("0.2 0.4 0.6 0.1 k" + ostil_vector::TRIUNGHI));
    EXPECT_EQ(cmyk.forme[0]->umplere, "#b88a5c");
    EXPECT_TRUE(cmyk.sarite.empty());
}

// Saved states are bounded where they are held, and a refusal names the limit.
TEST_F(PdfBuget, StariSalvate) {
    triunghi(citeste(ostil_vector::stari(MAX_STARI)), "at the limit");
    EXPECT_EQ(eroare(ostil_vector::stari(MAX_STARI + 1)),
              "t.pdf is too complex to import: more than 100000 saved graphics states.");
    // Pairs cost one state at a time, in forms as well.
    triunghi(citeste(ostil_vector::pagina_flate(QByteArray("q Q ").repeated(300000) +
                                                ostil_vector::TRIUNGHI)),
             "pairs");
}

// A form is read once, however long, and replayed: parsed at every draw,
// 140 draws of 8 MB would pass the bytes any page may cost.
TEST_F(PdfBuget, FormaLungaCititaOData) {
    const CitireForme r = citeste(ostil_vector::forma_umpluta(100002, 8 << 20, 140));
    triunghi(r, "padded form");
    EXPECT_TRUE(r.sarite.empty());
    // What a form is replayed from keeps what the reader acts on, in order,
    // its flaws counted again at every draw: a rectangle short of a number,
    // a curve with a name for one, and the string before k's four numbers.
    const QByteArray f = "<< /Type /XObject /Subtype /Form /BBox [0 0 9 9] >>";
    const CitireForme d = _citeste_pdf(
        scrie(pagina("/F Do 0 0 1 rg 1 0 0 1 300 0 cm /F Do", "<< /XObject << /F 5 0 R >> >>",
                     {{f, "/X BDC 1 0 0 rg (t) 1 0 0 0 k 0 0 10 10 re f 1 2 3 re f "
                          "/a 0.5 /b scn 0 0 m 1 1 l 1 0 l /Foo 3 0 0 0 c f EMC"}}),
              "f.pdf"));
    ASSERT_EQ(d.forme.size(), 4);
    for (int i : {0, 2})
        EXPECT_EQ(d.forme[i]->umplere, "#00ffff");
    EXPECT_EQ(d.forme[1]->umplere, std::nullopt); // the pattern's outline
    EXPECT_NE(d.forme[0]->campuri, d.forme[2]->campuri);
    EXPECT_EQ(d.sarite.valoare(ILIZIBIL), 6);
}

// A path that is never painted (a clip, a path ended by n, a fill of two
// points) gives its points back: 1.3 M of them cost the one triangle after.
TEST_F(PdfBuget, CeNuSePicteazaNuCosta) {
    for (const QByteArray& cale :
         {QByteArray("0 0 1 1 re W n\n"), QByteArray("0 0 1 1 re n\n"),
          QByteArray("0 0 m 1 0 l f\n"), QByteArray("q 0 0 1 1 re W n Q\n")}) {
        const CitireForme r = citeste(ostil_vector::nepictate(1'300'000, cale));
        triunghi(r, cale.toStdString());
        EXPECT_TRUE(r.sarite.empty()) << cale.toStdString();
    }
    // What is painted still counts.
    EXPECT_EQ(eroare(ostil_vector::nepictate(1'300'000, "0 0 1 1 re W S\n")),
              "t.pdf is too large to import: more than 200000 shapes.");
}

// One flaw loses one operation, counted, and the page reads on.
TEST_F(PdfBuget, UnDefectPierdeOOperatie) {
    const QByteArray mare = "1" + QByteArray(400, '0');
    const QByteArray e300 = "1" + QByteArray(300, '0');
    const struct {
        QByteArray continut;
        DictOrdonat<QString, int> sarite;
    } cazuri[] = {
        {"0 0 1.2.3 10 re f", {{ILIZIBIL, 1}}},
        {"--200 w", {{ILIZIBIL, 1}}},
        {mare + " w", {{ILIZIBIL, 1}}},
        {"/Foo w", {{ILIZIBIL, 1}}},
        {"0 0 m /X 1 l S", {{ILIZIBIL, 1}}},
        {"1 2 3 re f", {{ILIZIBIL, 1}}},
        {"0 0 m 1 2 3 4 5 c", {{ILIZIBIL, 1}}},
        {"[1.2.3] 0 d << /K 1 >> gs", {}},
        {"1e5 0 0 1 0 0 cm", {{ILIZIBIL, 1}}},
        {"1 0 0 1 0 /F cm", {{ILIZIBIL, 1}}},
        // A path under a matrix past any size: one path beyond the limit.
        {"q " + e300 + " 0 0 " + e300 + " 0 0 cm " + e300 + " 0 0 " + e300 +
             " 0 0 cm 0 0 m 1 0 l 1 1 l f Q",
         {{"shapes beyond 1000000000 mm", 1}}},
        {"q " + e300 + " 0 0 1 0 0 cm 0 0 m " + e300 + " 0 l S Q",
         {{"shapes beyond 1000000000 mm", 1}}},
        // Unfiltered inline data skipped by its size: " EI (" inside it, or
        // no white byte before EI. Each one image.
        {"BI /W 5 /H 1 /BPC 8 /CS /G ID  EI (\nEI", {{"images", 1}}},
        {"BI /W 2 /H 1 /BPC 8 /CS /G ID \x01\x02"
         "EI",
         {{"images", 1}}},
        {"BI /W 3 /H 2 /BPC 8 /CS /RGB ID  EI )" + QByteArray(13, 'x') + " EI", {{"images", 1}}},
        {"BI /IM true /W 8 /H 2 ID ((EI", {{"images", 1}}},
    };
    for (const auto& c : cazuri) {
        const CitireForme r = citeste(pagina(c.continut + ostil_vector::TRIUNGHI));
        triunghi(r, c.continut.toStdString());
        EXPECT_EQ(r.sarite, c.sarite) << c.continut.toStdString();
    }
    // A colour past any component is full, not an error.
    const CitireForme c = citeste(pagina("17" + QByteArray(307, '0') + " g -" + mare.left(300) +
                                         " 0 0 RG" + ostil_vector::TRIUNGHI));
    triunghi(c, "colour");
    EXPECT_EQ(c.forme[0]->umplere, "#ffffff");
}

// Data qpdf recovers is read as qpdf gives it, and as poppler draws it: a
// second content stream whose /Length is wrong, a Flate stream whose
// checksum is damaged.
TEST_F(PdfBuget, CeRecupereazaQpdfSeCiteste) {
    QByteArray lungime = ostil_vector::pdf(
        {{"<< /Type /Catalog /Pages 2 0 R >>", {}},
         {"<< /Type /Pages /Kids [3 0 R] /Count 1 >>", {}},
         {"<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 200] /Contents [4 0 R 5 0 R] >>", {}},
         {"<< >>", QByteArray("0 0 1 rg")},
         {"<< >>", QByteArray("10 10 50 50 re f")}});
    lungime.replace("/Length 16", "/Length 40");
    QByteArray z = ostil_vector::flate("0 0 1 rg 10 10 50 50 re f");
    z[z.size() - 1] = static_cast<char>(z[z.size() - 1] ^ 0x55);
    const QByteArray suma = ostil_vector::pdf(
        {{"<< /Type /Catalog /Pages 2 0 R >>", {}},
         {"<< /Type /Pages /Kids [3 0 R] /Count 1 >>", {}},
         {"<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 200] /Contents 4 0 R >>", {}},
         {"<< /Filter /FlateDecode >>", z}});
    // The flaws are real: qpdf warns of the length, zlib refuses the sum.
    EXPECT_EQ(judecatori::ruleaza(JUDE_QPDF, {"--check", scrie(lungime, "l.pdf")}).cod, 3);
    QByteArray tot(64, '\0');
    uLongf n = 64;
    EXPECT_EQ(uncompress(reinterpret_cast<Bytef*>(tot.data()), &n,
                         reinterpret_cast<const Bytef*>(z.constData()),
                         static_cast<uLong>(z.size())),
              Z_DATA_ERROR);
    for (const QByteArray& pdf : {lungime, suma}) {
        const QString cale = scrie(pdf, "r.pdf");
        // Poppler draws the square in blue.
        const QImage img = judecatori::din_pdf(cale, 72);
        ASSERT_FALSE(img.isNull());
        EXPECT_EQ(img.pixelColor(35, 200 - 35).name(), "#0000ff");
        const CitireForme r = _citeste_pdf(cale);
        ASSERT_EQ(r.forme.size(), 1);
        EXPECT_EQ(r.forme[0]->tip, model::DREPTUNGHI);
        EXPECT_EQ(r.forme[0]->umplere, "#0000ff");
        EXPECT_TRUE(r.sarite.empty());
    }
}

// One flaw costs the token it is, counted, and the page reads on as poppler
// draws it; so does a part of /Contents too large to decode, while the part
// after it is read, and an array a part leaves open goes on in the next.
TEST_F(PdfBuget, UnDefectPierdeUnElement) {
    const QByteArray defecte[] = {
        "] ",
        "} ",
        "{ ",
        ">> ",
        ") ",
        "> ",
        "BT /F1 12 Tf 10 250 Td <4zz1> Tj ET",
        "[1 2 foo] 0 d",
        "<< /A foo >> gs",
        "[1 >> 2] 0 d",
        "1 1 ] 2 2 ] 3 3 ]",
    };
    for (const QByteArray& d : defecte) {
        const QString cale = scrie(ostil_vector::pagina_gradient(triunghi_si_patrat(d)), "d.pdf");
        const CitireForme r = _citeste_pdf(cale);
        doua_forme(r, d.toStdString());
        EXPECT_EQ(r.sarite.valoare(ILIZIBIL), d.count(']') > 1 ? 3 : 1) << d.toStdString();
        EXPECT_TRUE(ca_poppler(cale, true)) << d.toStdString();
    }
    // What never closes swallows the rest, one flaw; what came before stays.
    const CitireForme rest = _citeste_pdf(
        scrie(ostil_vector::pagina_gradient(triunghi_si_patrat("") + " (never closed"), "r.pdf"));
    doua_forme(rest, "unclosed");
    EXPECT_EQ(rest.sarite, (DictOrdonat<QString, int>{{ILIZIBIL, 1}}));

    const QString bomba =
        scrie(ostil_vector::continut_bomba(pdf::MAX_FLUX + 1, triunghi_si_patrat("")),
              QStringLiteral("b.pdf"));
    const CitireForme b = _citeste_pdf(bomba);
    doua_forme(b, "bomb");
    EXPECT_EQ(b.sarite, (DictOrdonat<QString, int>{{ILIZIBIL, 1}}));
    EXPECT_TRUE(ca_poppler(bomba, true));

    const QString parti =
        scrie(ostil_vector::pagina_parti(
                  {{"<< >>", QByteArray("0 0 1 rg 20 20 m 120 20 l 70 110 l f [1")},
                   {"<< >>", QByteArray("2] 0 d 1 0")},
                   {"<< >>", QByteArray("0 rg 150 150 100 100 re f")}}),
              QStringLiteral("p.pdf"));
    const CitireForme p = _citeste_pdf(parti);
    doua_forme(p, "parts");
    EXPECT_TRUE(p.sarite.empty());
    EXPECT_TRUE(ca_poppler(parti, true));
    // What parts leave open is parsed again with each, but not past as many
    // bytes as one part may hold: then it is lost, one flaw, and the parts
    // after it read on.
    const CitireForme deschis = citeste(ostil_vector::continut_deschis(20 << 20, 5000));
    triunghi(deschis, "open array");
    EXPECT_EQ(deschis.sarite, (DictOrdonat<QString, int>{{ILIZIBIL, 1}}));
}

// A part of /Contents that decodes past what one part may hold keeps what
// it draws before the limit, whatever the limit falls in (a comment, a run
// of operands, a word); what follows in it is lost, one flaw, and the parts
// after it read afresh. Poppler draws all it keeps.
TEST_F(PdfBuget, ParteaPreaLungaPastreazaCeEraInainte) {
    // A triangle, a comment of 100 MB, a square: the triangle is kept.
    const QString fisier = QStringLiteral(QUILVANE_DATE_SCHIMB "/../vector/comentariu_100mb.pdf");
    const CitireForme f = _citeste_pdf(fisier);
    ASSERT_EQ(f.forme.size(), 1);
    EXPECT_EQ(f.forme[0]->umplere, "#0000ff");
    EXPECT_EQ(f.forme[0]->puncte.size(), 3);
    EXPECT_EQ(f.sarite, (DictOrdonat<QString, int>{{ILIZIBIL, 1}}));
    const QImage lor = judecatori::din_pdf(fisier, 72);
    EXPECT_GE(judecatori::acoperit(pictat(fisier, lor.size(), PAGINA_MM, 72), lor), 0.99);

    const QByteArray tri = "0 0 1 rg 20 20 m 120 20 l 70 110 l f\n";
    const QByteArray patrat = "\n1 0 0 rg 150 150 100 100 re f";
    const qsizetype lung = pdf::MAX_FLUX + (qsizetype(1) << 20);
    const struct {
        const char* ce;
        QByteArray bucata, inceput;
    } cazuri[] = {
        {"a comment", "c", tri + "%"},
        {"operands", "0 ", tri},
        {"a word", "r", tri},
    };
    for (const auto& c : cazuri) {
        // The square after the limit is lost; a square in a part after it
        // is drawn where it stands.
        const QString cale =
            scrie(ostil_vector::pagina_parti(
                      {{"<< /Filter /FlateDecode >>",
                        ostil_vector::flate_repetat(c.bucata, lung, c.inceput, patrat)},
                       {"<< >>", QByteArray("1 0 0 rg 150 150 100 100 re f")}}),
                  "l.pdf");
        const CitireForme r = _citeste_pdf(cale);
        doua_forme(r, c.ce);
        EXPECT_EQ(r.sarite, (DictOrdonat<QString, int>{{ILIZIBIL, 1}})) << c.ce;
        if (&c == &cazuri[0]) {
            EXPECT_TRUE(ca_poppler(cale, true)) << c.ce;
        }
    }
}

// An inline image without EI ends with its part, one flaw: the part after
// it is drawn, as poppler draws it.
TEST_F(PdfBuget, ImagineaFaraEISeTerminaCuParteaEi) {
    const QString cale = QStringLiteral(QUILVANE_DATE_SCHIMB "/../vector/imagine_fara_ei.pdf");
    const CitireForme r = _citeste_pdf(cale);
    doua_forme(r, "the file");
    EXPECT_EQ(r.sarite, (DictOrdonat<QString, int>{{ILIZIBIL, 1}}));
    EXPECT_TRUE(ca_poppler(cale, true));
    for (const QByteArray& imagine :
         {QByteArray("BI /W 4 /H 1 /CS /G /BPC 8 ID \x10 0@"), QByteArray("BI /W 9 /H 9 ID xyz"),
          QByteArray("BI /W 9 /H 9 /CS /G /BPC 8 ID xyz")}) {
        const QString p = scrie(ostil_vector::pagina_parti(
                                    {{"<< >>", "0 0 1 rg 20 20 m 120 20 l 70 110 l f\n" + imagine},
                                     {"<< >>", QByteArray("1 0 0 rg 150 150 100 100 re f")}}),
                                "i.pdf");
        const CitireForme x = _citeste_pdf(p);
        doua_forme(x, imagine.toStdString());
        EXPECT_EQ(x.sarite, (DictOrdonat<QString, int>{{ILIZIBIL, 1}})) << imagine.toStdString();
        EXPECT_TRUE(ca_poppler(p, true)) << imagine.toStdString();
    }
}

// An operator reads its own operands: the last it takes, as poppler does,
// the others counted; rg is RGB, g grey and k CMYK whatever their count. A
// colour of a set space takes as many as the space has, or none (poppler's
// CMYK is not the plain one, so only its ink is judged).
TEST_F(PdfBuget, OperatorulIaUltimiiOperanzi) {
    const QByteArray cazuri[] = {
        "1 0 0 rg 7 150 150 100 100 re f",
        "1 0 0 rg 5 150 150 m 250 150 l 250 250 l 150 250 l h f",
        "0 1 0 0 rg 150 150 100 100 re f",
        "(x) 1 0 0 rg 150 150 100 100 re f",
        "1 0 0 rg 0.5 0.5 rg 150 150 100 100 re f",
        "1 0 0 rg 9 1 0 0 1 50 50 cm 100 100 100 100 re f",
        "1 0 0 rg 150 150 m 250 150 l 9 250 250 l 150 250 l h f",
        "9 0 1 1 0 k 150 150 100 100 re f",
        "1 0 0 rg 0 0 0 1 RG 6 w 150 150 100 100 re B",
        "/DeviceRGB cs 1 0 0 sc 0 1 0 0 sc 150 150 100 100 re f",
        "/DeviceRGB cs 1 0 0 sc 0 1 sc 150 150 100 100 re f",
    };
    for (const QByteArray& c : cazuri) {
        const QString cale =
            scrie(ostil_vector::pagina_gradient(triunghi_si_patrat("") + "\n" + c), "o.pdf");
        const CitireForme r = _citeste_pdf(cale);
        ASSERT_EQ(r.forme.size(), 3) << c.toStdString();
        EXPECT_EQ(r.forme[2]->umplere, "#ff0000") << c.toStdString();
        EXPECT_EQ(camp(r.forme[2], "x"), camp(r.forme[1], "x")) << c.toStdString();
        EXPECT_EQ(camp(r.forme[2], "y"), camp(r.forme[1], "y")) << c.toStdString();
        EXPECT_EQ(r.sarite, (DictOrdonat<QString, int>{{ILIZIBIL, 1}})) << c.toStdString();
        EXPECT_TRUE(ca_poppler(cale, !c.contains(" k "))) << c.toStdString();
    }
}

// The operands held are bounded where they are held: a page of millions of
// operands no operator takes, on the page or in forms, holds no more at
// once than an operator may take.
TEST_F(PdfBuget, OperanziTinutiMarginiti) {
    for (const QByteArray& pdf :
         {ostil_vector::zerouri(2'000'000), ostil_vector::nume_goale(2'000'000),
          ostil_vector::forme_late(2, 1000, 3000)}) {
        Buget::Masura m;
        const CitireForme r = _citeste_pdf(scrie(pdf, "t.pdf"), nullptr, &m);
        triunghi(r, "operands");
        EXPECT_GE(m.operanzi, 2);
        EXPECT_LE(m.operanzi, static_cast<int64_t>(pdf::MAX_OPERANZI));
    }
}

// What the reader holds is bounded by what it reads, as the allocator
// itself counts it from outside: 10^7 zeros (20 MB decoded) or 2 * 10^7
// lone names no operator takes, on the page or in forms, hold no more than a
// few times the content they are read from, however many operands they are.
TEST_F(PdfBuget, MemoriaTinutaDupaAlocator) {
    if (!varf_alocat::masurabil) GTEST_SKIP() << "the allocator is not glibc's";
    const struct {
        const char* ce;
        QByteArray pdf;
        size_t continut; // bytes of content decoded
    } cazuri[] = {
        {"10^7 zeros", ostil_vector::zerouri(10'000'000), 20'000'000},
        {"2 * 10^7 names", ostil_vector::nume_goale(20'000'000), 20'000'000},
        {"forms of 10^5 operations of 100 operands", ostil_vector::forme_late(2, 100'000, 100),
         20'000'000},
    };
    for (const auto& c : cazuri) {
        const QString cale = scrie(c.pdf, "m.pdf");
        const size_t varf = varf_alocat::peste([&] { triunghi(_citeste_pdf(cale), c.ce); });
        EXPECT_LT(varf, 3 * c.continut) << c.ce << ": " << varf / 1e6 << " MB";
    }
}

QByteArray pieptene(int n, bool intors) {
    return inele_incrucisate::cale_pdf(inele_incrucisate::pieptene_drept(n, intors));
}

QByteArray stea(int n, int m = 0) {
    std::vector<Punct2> p = inele_incrucisate::stea(n, m ? m : n / 2);
    for (Punct2& q : p)
        q = {150 + q.x, 150 + q.y};
    return inele_incrucisate::cale_pdf(p);
}

class PdfDecupaj : public PdfBuget {
protected:
    CitireForme gradient(const QByteArray& continut, const std::vector<Obiect>& extra = {},
                         const QByteArray& resurse = ostil_vector::GRADIENT) {
        cale = scrie(ostil_vector::pagina_gradient(continut, extra, resurse), "g.pdf");
        return _citeste_pdf(cale, nullptr, &masura);
    }
    QString cale;
    Buget::Masura masura;
};

// A gradient fills the region its clips leave, as poppler paints it: a clip
// set inside another keeps only their overlap, and Q gives back the one
// before. Where one holds the other its curves stay exact; where they cross,
// the overlap is drawn in straight pieces.
TEST_F(PdfDecupaj, ClipInClipLasaSuprapunerea) {
    const QByteArray cerc = "150 60 m 200 60 240 100 240 150 c 240 200 200 240 150 240 c "
                            "100 240 60 200 60 150 c 60 100 100 60 150 60 c h";
    const struct {
        const char* ce;
        QByteArray continut;
        QStringList tipuri;
        bool curbe; // Bezier control points kept
    } cazuri[] = {
        {"rectangles",
         "q 0 0 200 200 re W n q 100 100 200 200 re W n /S0 sh Q Q",
         {"dreptunghi"},
         false},
        {"in one state",
         "q 0 0 200 200 re W n 100 100 200 200 re W n /S0 sh Q",
         {"dreptunghi"},
         false},
        {"Q gives back the outer",
         "q 0 0 100 100 re W n q 50 50 200 200 re W n Q /S0 sh Q 1 0 0 rg 0 200 50 50 re f",
         {"dreptunghi", "dreptunghi"},
         false},
        {"a circle in a rectangle",
         "q 20 20 260 260 re W n q " + cerc + " W n /S0 sh Q Q",
         {"polilinie"},
         true},
        {"a rectangle round a circle",
         "q " + cerc + " W n q 0 0 300 300 re W n /S0 sh Q Q",
         {"polilinie"},
         true},
        {"a triangle across a rectangle",
         "q 50 50 200 200 re W n q 0 0 m 300 0 l 150 300 l h W n /S0 sh Q Q",
         {"polilinie"},
         false},
        {"a circle across a circle",
         "q " + cerc + " W n q 1 0 0 1 80 0 cm " + cerc + " W n /S0 sh Q Q",
         {"polilinie"},
         false},
        // The hole cuts the triangle's tip off.
        {"a hole in the outer",
         "q 0 0 300 300 re 100 100 100 100 re W* n q 50 50 m 250 50 l 150 250 l h W n /S0 sh Q Q",
         {"polilinie", "polilinie"},
         false},
        {"apart",
         "q 0 0 100 100 re W n q 150 150 100 100 re W n /S0 sh Q Q 0 0 1 rg 0 0 9 9 re f",
         {"dreptunghi"},
         false},
        // A clip that crosses itself keeps every lobe, as both fill rules do.
        {"a bow tie across a rectangle",
         "q 0 0 m 280 280 l 280 0 l 0 280 l h W n q 20 60 240 160 re W n /S0 sh Q Q",
         {"polilinie", "polilinie"},
         false},
        {"a rectangle across a bow tie",
         "q 20 60 240 160 re W n q 0 0 m 280 280 l 280 0 l 0 280 l h W n /S0 sh Q Q",
         {"polilinie", "polilinie"},
         false},
        // The star's middle is covered twice: by the even-odd rule, a hole.
        {"a star across a circle, even-odd",
         "q " + cerc + " W n q 150 290 m 232 37 l 17 193 l 283 193 l 68 37 l h W* n /S0 sh Q Q",
         {"polilinie", "polilinie", "polilinie", "polilinie", "polilinie"},
         false},
        // Two combs of 10 teeth, one across the other: a grid of overlaps.
        {"crossing combs",
         "q " + pieptene(10, false) + " W n q " + pieptene(10, true) + " W n /S0 sh Q Q",
         QStringList(101, QStringLiteral("dreptunghi")), false},
    };
    for (const auto& c : cazuri) {
        const CitireForme r = gradient(c.continut);
        QStringList t;
        bool curbe = false;
        for (const model::FormaPtr& f : r.forme) {
            t << f->tip;
            for (const PunctText& p : f->puncte)
                curbe |= p.size() > 2 && p[2] == "1000000";
        }
        EXPECT_EQ(t, c.tipuri) << c.ce;
        EXPECT_EQ(curbe, c.curbe) << c.ce;
        EXPECT_TRUE(ca_poppler(cale, false)) << c.ce;
    }
    // The overlap is the rectangles' own, and a form's clip lies in the one
    // it is drawn in.
    const CitireForme d = gradient("q 0 0 200 200 re W n q 100 100 200 200 re W n /S0 sh Q Q");
    EXPECT_EQ(camp(d.forme[0], "w"), camp(d.forme[0], "h"));
    EXPECT_NEAR(camp(d.forme[0], "w").toDouble(), 100 * 25.4 / 72, 1e-4);
    const QByteArray forma = "<< /Type /XObject /Subtype /Form /BBox [0 0 300 300] /Resources " +
                             ostil_vector::GRADIENT + " >>";
    const CitireForme f = gradient("q 0 0 200 200 re W n /F Do Q",
                                   {{forma, QByteArray("100 100 200 200 re W n /S0 sh")}},
                                   "<< /XObject << /F 5 0 R >> " + ostil_vector::GRADIENT.mid(3));
    ASSERT_EQ(f.forme.size(), 1);
    EXPECT_EQ(f.forme[0]->campuri, d.forme[0]->campuri);
    EXPECT_TRUE(ca_poppler(cale, false));
}

// Overlays of clips are work the page is charged for: a long run of clips
// that each cross the one before costs by what is new in it (the same two
// set again and again are overlaid once), and a page of more overlays than
// it can afford keeps what it could, names the gradients it leaves out and
// reads on: the triangle drawn in front of them and the square after them.
TEST_F(PdfDecupaj, SuprapunerileSuntMarginite) {
    for (const int n : {1000, 100'000}) {
        const CitireForme r =
            _citeste_pdf(scrie(ostil_vector::decupaje_incrucisate(n), "t.pdf"), nullptr, &masura);
        // The overlap of the two triangles, and the page's own triangle.
        ASSERT_EQ(r.forme.size(), 2) << n;
        EXPECT_EQ(r.forme[0]->puncte.size(), 4) << n;
        EXPECT_EQ(r.forme[1]->campuri.valoare("x"), "0") << n;
    }
    // A triangle across each of 30,000 others, each turned a little further.
    QByteArray c = ostil_vector::TRIUNGHI;
    const int n = 30'000;
    for (int k = 0; k < n; ++k) {
        c += "q 10 10 m 290 10 l 150 290 l h W n ";
        const double a = 1e-4 * k;
        for (int v = 0; v < 3; ++v) {
            const double u = a + std::numbers::pi * (0.5 + 2.0 * v / 3);
            c += QByteArray::number(150 + 150 * std::cos(u), 'f', 6) + ' ' +
                 QByteArray::number(120 - 150 * std::sin(u), 'f', 6) + (v ? " l " : " m ");
        }
        c += "h W n /S0 sh Q\n";
    }
    c += "1 0 0 rg 250 250 40 40 re f";
    const CitireForme r = gradient(c);
    ASSERT_GE(r.forme.size(), 2);
    EXPECT_EQ(r.forme.front()->puncte.size(), 3);
    EXPECT_EQ(r.forme.back()->umplere, "#ff0000");
    const int facute = r.sarite.valoare("shading fills (as one flat colour)"),
              lasate = r.sarite.valoare(Decupaj::text_prea_scump());
    EXPECT_EQ(facute + lasate, n);
    EXPECT_GT(lasate, 0);
    EXPECT_GT(facute, 1000);
    EXPECT_EQ(r.forme.size(), facute + 2);
}

// A clip is grouped into shapes once, however many gradients fill it: one
// that makes no shape costs its points once, not once a fill, and one that
// makes a shape gives every fill a copy of its own.
TEST_F(PdfDecupaj, ClipGrupatOData) {
    const CitireForme r = _citeste_pdf(
        scrie(ostil_vector::umbriri_fara_forma(20'000, 1000), "n.pdf"), nullptr, &masura);
    triunghi(r, "no shape");
    EXPECT_EQ(masura.grupate, 20'000);
    EXPECT_EQ(r.sarite.valoare("shading fills (as one flat colour)"), 1000);
    // Poppler paints nothing of the gradients either.
    EXPECT_TRUE(ca_poppler(scrie(ostil_vector::umbriri_fara_forma(2000, 10), "p.pdf"), false));

    const CitireForme d =
        gradient("q 10 10 m 290 10 l 150 290 l h W n" + QByteArray(" /S0 sh").repeated(50) + " Q");
    EXPECT_EQ(masura.grupate, 3);
    ASSERT_EQ(d.forme.size(), 50);
    for (qsizetype i = 1; i < d.forme.size(); ++i) {
        EXPECT_EQ(d.forme[i]->puncte, d.forme[0]->puncte);
        EXPECT_EQ(d.forme[i]->umplere, d.forme[0]->umplere);
        EXPECT_NE(d.forme[i], d.forme[0]);
    }
    EXPECT_TRUE(ca_poppler(cale, false));
}

// Clips whose edges meet past the limit cost their count before any GEOS
// call: a star that crosses itself some 125,000 and 2,000,000 times, then a
// circle, and two combs of 1,000 teeth across each other (1,000,000
// overlaps). Their pages read whole; a gradient drawn in such a clip makes
// nothing and is counted under the limit's name. So are one star of 1,001
// points crossing itself 40,040 times and combs of 80 teeth whose overlay
// meets 25,600 times. One of 5,001 points crossing itself 15,003 times is
// under the limit: its faces are sorted out, as poppler paints them.
TEST_F(PdfDecupaj, ClipurileIncrucisateCostaCatIntalnirile) {
    const QString dosar = QStringLiteral(QUILVANE_DATE_SCHIMB "/../vector/");
    for (const char* f : {"decupaj_stea_501_apoi_cerc.pdf", "decupaj_stea_2001_apoi_cerc.pdf"}) {
        const CitireForme r = _citeste_pdf(dosar + f);
        // The triangle, the square drawn in the clips (a flat fill keeps its
        // whole outline) and the square after them.
        ASSERT_EQ(r.forme.size(), 3) << f;
        EXPECT_EQ(r.forme[0]->umplere, "#0000ff") << f;
        EXPECT_EQ(r.forme[2]->umplere, "#ff0000") << f;
    }
    const QByteArray cerc = "230 160 m 230 193.1371 203.1371 220 170 220 c 136.8629 220 110 "
                            "193.1371 110 160 c 110 126.8629 136.8629 100 170 100 c 203.1371 "
                            "100 230 126.8629 230 160 c h";
    const QByteArray peste[] = {
        "q " + stea(501) + " W n " + cerc + " W n /S0 sh Q",
        "q " + stea(2001) + " W n " + cerc + " W n /S0 sh Q",
        "q " + cerc + " W n " + stea(2001) + " W n /S0 sh Q",
        "q " + pieptene(1000, false) + " W n " + pieptene(1000, true) + " W n /S0 sh Q",
        "q " + stea(1001, 41) + " W n " + cerc + " W n /S0 sh Q",
        "q " + pieptene(80, false) + " W n " + pieptene(80, true) + " W n /S0 sh Q",
    };
    for (const QByteArray& c : peste) {
        const CitireForme r = gradient(c + ostil_vector::TRIUNGHI);
        triunghi(r, c.left(40).toStdString());
        EXPECT_EQ(r.sarite.valoare(Decupaj::text_prea_incrucisat()), 1);
        EXPECT_EQ(r.sarite.valoare("shading fills (as one flat colour)"), 0);
    }
    const CitireForme sub =
        gradient("q " + stea(5001, 4) + " W n " + cerc + " W n /S0 sh Q" + ostil_vector::TRIUNGHI);
    EXPECT_EQ(sub.sarite.valoare("shading fills (as one flat colour)"), 1);
    EXPECT_EQ(sub.sarite.valoare(Decupaj::text_prea_incrucisat()), 0);
    EXPECT_TRUE(ca_poppler(cale, false));
    // The work the clips cost, by what their edges meet: the count stops
    // just past the limit, and nothing else is charged.
    Buget buget(QStringLiteral("t.pdf"));
    const auto drum = [](const QByteArray& continut) {
        Cale c(ID);
        const QList<QByteArray> t = continut.simplified().split(' ');
        for (qsizetype i = 0; i + 2 < t.size(); i += 3)
            (t[i + 2] == "m" ? c.muta(t[i].toDouble(), t[i + 1].toDouble())
                             : c.linie(t[i].toDouble(), t[i + 1].toDouble()));
        c.inchide();
        return c;
    };
    int64_t lucru = 0;
    auto d = Decupaj::intersecteaza(nullptr, drum(stea(2001)), buget, lucru);
    d = Decupaj::intersecteaza(d, drum("110 100 m 230 100 l 170 220 l"), buget, lucru);
    EXPECT_TRUE(d->grupare().prea_incrucisat);
    EXPECT_LE(lucru, 64 * static_cast<int64_t>(Decupaj::MAX_INTALNIRI + 1) + 16 * 2001 + 100);
}

} // namespace
