// What a PDF page may cost and what one flaw may lose: operands no operator
// takes, saved states, forms replayed and paths never painted are bounded
// or given back, and an operation that cannot be read loses itself alone,
// counted, while the rest of the page is read.

#include "comun/judecatori.h"
#include "schimb/import_vector.h"
#include "schimb/import_vector_qpdf.h"
#include "vector_ajutor.h"

#include <gtest/gtest.h>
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
    // its flaws counted again at every draw.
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
    EXPECT_EQ(d.sarite.valoare(ILIZIBIL), 4);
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
        // no white byte before EI.
        {"BI /W 5 /H 1 /BPC 8 /CS /G ID  EI (\nEI", {}},
        {"BI /W 2 /H 1 /BPC 8 /CS /G ID \x01\x02"
         "EI",
         {}},
        {"BI /W 3 /H 2 /BPC 8 /CS /RGB ID  EI )" + QByteArray(13, 'x') + " EI", {}},
        {"BI /IM true /W 8 /H 2 ID ((EI", {}},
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

} // namespace
