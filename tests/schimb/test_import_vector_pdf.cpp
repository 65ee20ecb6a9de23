// The first page of a PDF: page frame and units, the operator table with its
// paint rules, colours rounded half to even, forms with their limits, counts
// of what was left out, and files that must end in a clear error.

#include "schimb/import_vector.h"
#include "vector_ajutor.h"

#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace import_vector;
using namespace vector_ajutor;

namespace {

QStringList tipuri(const CitireForme& r) {
    QStringList t;
    for (const auto& f : r.forme)
        t << f->tip;
    return t;
}

class Pdf : public FisiereTemporare {
protected:
    QString scrie(const QByteArray& date, const QString& nume = QStringLiteral("t.pdf")) {
        return FisiereTemporare::scrie(date, nume);
    }
    CitireForme citeste(const QByteArray& continut, const QByteArray& resurse = "<< >>",
                        const std::vector<Obiect>& extra = {}) {
        return _citeste_pdf(scrie(pagina(continut, resurse, extra)));
    }
    std::string eroare(const QString& cale) {
        try {
            _citeste_pdf(cale);
        } catch (const model::EroareFisier& e) {
            return e.mesaj().toStdString();
        }
        return "(read)";
    }
};

TEST(PdfCulori, JumatatileMergLaPar) {
    struct Caz {
        std::vector<double> v;
        std::optional<QString> c;
    };
    const Caz cazuri[] = {{{0.5}, "#808080"},        {{0.3}, "#4c4c4c"},
                          {{0.7}, "#b2b2b2"},        {{0.2, 0.4, 0.6, 0.1}, "#b88a5c"},
                          {{2}, "#ffffff"},          {{1, 0, 0, 0}, "#00ffff"},
                          {{1, 0, 0}, "#ff0000"},    {{}, std::nullopt},
                          {{0.1, 0.2}, std::nullopt}};
    for (const Caz& c : cazuri)
        EXPECT_EQ(_culoare_pdf(c.v), c.c);
    // Components past the range are clamped before they are scaled.
    EXPECT_EQ(_culoare_pdf({1.7e308}), "#ffffff");
    EXPECT_EQ(_culoare_pdf({-1.7e308, 1e300, 0.5}), "#00ff80");
}

TEST_F(Pdf, CadrulPaginiiSiGrosimea) {
    auto r = _citeste_pdf(scrie(pagina("100 200 m 172 200 l S", "<< >>", {}, "[100 200 400 500]")));
    ASSERT_EQ(r.forme.size(), 1);
    EXPECT_EQ(r.forme[0]->tip, model::LINIE);
    EXPECT_EQ(camp(r.forme[0], "x1"), "0");
    EXPECT_EQ(camp(r.forme[0], "x2"), "25.4");
    EXPECT_EQ(camp(r.forme[0], "y2"), "0");
    // The width scales with the matrix the path began under, set before or after.
    r = citeste("2 0 0 2 0 0 cm 1 w 0 0 m 10 0 l S -1 0 0 1 0 0 cm 0 0 m 5 5 l 3 w S");
    ASSERT_EQ(r.forme.size(), 2);
    EXPECT_EQ(r.forme[0]->grosime, 0.706);
    EXPECT_EQ(r.forme[1]->grosime, 2.117);
    r = citeste("1 0 0 1 10 0 cm 2 0 0 2 0 0 cm 0 0 m 1 1 l S");
    EXPECT_NEAR(camp(r.forme[0], "x2").toDouble(), 12 * 25.4 / 72, 1e-4);
    EXPECT_NEAR(camp(r.forme[0], "y2").toDouble(), 2 * 25.4 / 72, 1e-4);
}

TEST_F(Pdf, OperatoriiSiPictarea) {
    struct Caz {
        const char* continut;
        QStringList tipuri;
        const char* umplere; // of the first shape, "" for none
    };
    const Caz cazuri[] = {
        {"10 20 30 40 re f", {"dreptunghi"}, "#000000"},
        {"0 0 m 10 0 l 10 10 l f", {"polilinie"}, "#000000"},
        {"0 0 m 10 0 l f", {}, ""},
        {"0 0 m 10 0 l 10 10 l S", {"polilinie"}, ""},
        {"1 0 0 rg 0 0 m 10 0 l 10 10 l f*", {"polilinie"}, "#ff0000"},
        {"0 0 1 RG 0 0 m 10 0 l 10 10 l B", {"polilinie"}, "#000000"},
        {"0 0 10 10 re W n", {}, ""},
        {"n 10 10 l 0 0 10 20 c 3 3 5 5 v 1 1 2 2 y h Q S", {}, ""},
        // Two parts apart: each a shape of its own.
        {"0 0 10 10 re 20 0 m 30 0 l 30 5 l f", {"dreptunghi", "polilinie"}, "#000000"},
        {"/P0 scn 0.5 g 0 0 5 5 re f", {"dreptunghi"}, "#808080"},
        {"0 0 m 10 0 l 10 10 l BI /W 1 /H 1 ID x EI b", {"polilinie"}, "#000000"},
    };
    for (const Caz& c : cazuri) {
        const CitireForme r = citeste(c.continut);
        EXPECT_EQ(tipuri(r), c.tipuri) << c.continut;
        if (!r.forme.isEmpty()) {
            EXPECT_EQ(r.forme[0]->umplere.value_or(""), c.umplere) << c.continut;
        }
    }
    // Closing a fill keeps a repeated last point; b closes first, so it goes.
    EXPECT_EQ(citeste("0 0 m 10 0 l 10 10 l 0 0 l f").forme[0]->puncte.size(), 4);
    EXPECT_EQ(citeste("0 0 m 10 0 l 10 10 l 0 0 l b").forme[0]->puncte.size(), 3);
    // v after h takes the last point given, not the subpath's start.
    const auto v = citeste("0 0 m 10 0 l 10 10 l h 20 20 30 0 v S").forme;
    ASSERT_EQ(v.size(), 2);
    EXPECT_EQ(v[1]->puncte[1], (PunctText{"3.5278", "3.5278", "1000000"}));
    EXPECT_EQ(v[1]->culoare, "#000000");
}

TEST_F(Pdf, FormeNumaratoriSiPagini) {
    const QByteArray res =
        "<< /XObject << /F 5 0 R /Im 6 0 R >> /ExtGState << /G << /ca 0.4 >> >> >>";
    const std::vector<Obiect> extra = {
        {"<< /Type /XObject /Subtype /Form /BBox [0 0 100 100] /Matrix [1 0 0 1 100 0] >>",
         QByteArray("0 0 10 10 re f")},
        {"<< /Type /XObject /Subtype /Image /Width 1 /Height 1 /ColorSpace /DeviceGray "
         "/BitsPerComponent 8 >>",
         QByteArray("\xff")}};
    const CitireForme r = citeste(
        "1 0 0 rg /G gs /F Do BT ET BT ET BT ET /Im Do /Im Do /Nimic Do 0 0 4 4 re f", res, extra);
    ASSERT_EQ(r.forme.size(), 2);
    // The form paints black whatever called it, moved by its matrix.
    EXPECT_EQ(r.forme[0]->umplere, "#000000");
    EXPECT_EQ(camp(r.forme[0], "x"), "35.2778");
    EXPECT_EQ(r.forme[1]->umplere, "#ff0000");
    EXPECT_EQ(r.forme[1]->opacitate, 0.4);
    EXPECT_EQ(r.sarite.valoare("texts"), 3);
    EXPECT_EQ(r.sarite.valoare("images"), 2);

    // A chain of 21 forms: 20 levels read, the 21st counted as unreadable.
    std::vector<Obiect> lant;
    for (int i = 0; i < 21; ++i)
        lant.push_back({"<< /Type /XObject /Subtype /Form /BBox [0 0 9 9] /Resources << /XObject "
                        "<< /F " +
                            QByteArray::number(6 + i) + " 0 R >> >> >>",
                        QByteArray::number(i) + " 0 1 1 re f /F Do"});
    const CitireForme l = citeste("/F Do", "<< /XObject << /F 5 0 R >> >>", lant);
    EXPECT_EQ(l.forme.size(), 20);
    EXPECT_EQ(l.sarite, (DictOrdonat<QString, int>{{"parts that cannot be read", 1}}));

    const QByteArray trei = pagina("0 0 1 1 re f", "<< >>", {}, "[0 0 595 842]", 5);
    const CitireForme p = _citeste_pdf(scrie(trei));
    ASSERT_EQ(p.sarite.size(), 1);
    EXPECT_EQ(p.sarite.chei().front(), "pages (only the first was read)");
    EXPECT_EQ(p.sarite.valoare("pages (only the first was read)"), 4);
    EXPECT_TRUE(_citeste_pdf(scrie(pagina(""))).forme.isEmpty());

    // Ghostscript's three pages: only the first one's blue rectangle.
    const CitireForme g =
        _citeste_pdf(QStringLiteral(QUILVANE_DATE_SCHIMB "/../vector/trei_pagini.pdf"));
    ASSERT_EQ(g.forme.size(), 1);
    EXPECT_EQ(g.forme[0]->tip, model::DREPTUNGHI);
    EXPECT_EQ(g.forme[0]->umplere, "#336699");
    EXPECT_EQ(g.sarite.valoare("pages (only the first was read)"), 2);
}

// A mend: a path painted with a pattern or a shading has no colour of its
// own; filled, it keeps its outline, without fill; stroked, its outline
// comes in the layer's colour. Each is counted.
TEST_F(Pdf, UmplereCuModelFaraCuloare) {
    const QString cheie = QStringLiteral("pattern and shading fills (outline only)");
    const QString contur = QStringLiteral("pattern and shading strokes (in the layer's colour)");
    struct Caz {
        const char* continut;
        QStringList tipuri;
        const char* umplere;            // of the first shape, "" for none
        std::optional<QString> culoare; // its outline
        int modele;
        int contururi = 0;
    };
    const Caz cazuri[] = {
        {"/Pattern cs /P0 scn 0 0 10 10 re f", {"dreptunghi"}, "", std::nullopt, 1},
        {"0 0 1 RG /Pattern cs /P0 scn 0 0 10 10 re B", {"dreptunghi"}, "", "#0000ff", 1},
        {"/Pattern cs 0.5 0.5 0.5 /P1 scn 0 0 m 10 0 l 10 10 l f*",
         {"polilinie"},
         "",
         std::nullopt,
         1},
        {"/P0 scn 0 0 m 10 0 l f", {}, "", std::nullopt, 0},
        {"q /P0 scn Q 0 0 5 5 re f", {"dreptunghi"}, "#000000", QString(), 0},
        {"/P0 scn 1 0 0 rg 0 0 5 5 re f", {"dreptunghi"}, "#ff0000", QString(), 0},
        {"/P0 SCN 0 0 5 5 re S", {"dreptunghi"}, "", std::nullopt, 0, 1},
        {"/Pattern CS /P0 SCN 1 0 0 rg 0 0 5 5 re B",
         {"dreptunghi"},
         "#ff0000",
         std::nullopt,
         0,
         1},
        {"/Pattern cs /P0 scn /Pattern CS /P1 SCN 0 0 5 5 re b",
         {"dreptunghi"},
         "",
         std::nullopt,
         1,
         1},
        {"/Pattern CS /P0 SCN 0 0 1 RG 0 0 5 5 re S", {"dreptunghi"}, "", "#0000ff", 0, 0},
        {"q /Pattern CS /P0 SCN Q 0 0 5 5 re S", {"dreptunghi"}, "", "#000000", 0, 0},
        {"/Pattern CS /P0 SCN 0 0 5 5 re f", {"dreptunghi"}, "#000000", QString(), 0, 0},
    };
    for (const Caz& c : cazuri) {
        const CitireForme r = citeste(c.continut);
        EXPECT_EQ(tipuri(r), c.tipuri) << c.continut;
        if (!r.forme.isEmpty()) {
            EXPECT_EQ(r.forme[0]->umplere.value_or(""), c.umplere) << c.continut;
            EXPECT_EQ(r.forme[0]->culoare, c.culoare) << c.continut;
        }
        EXPECT_EQ(r.sarite.valoare(cheie, 0), c.modele) << c.continut;
        EXPECT_EQ(r.sarite.valoare(contur, 0), c.contururi) << c.continut;
    }
}

// An inline image is an image like any other: counted at each drawing, a
// page of nothing else included, in a form drawn twice twice.
TEST_F(Pdf, ImaginileInLinieSeNumara) {
    const QByteArray imagine = "BI /W 2 /H 1 /BPC 8 /CS /G ID \x10\x80 EI";
    const QByteArray forma = "<< /Type /XObject /Subtype /Form /BBox [0 0 100 100] >>";
    const struct {
        const char* ce;
        QByteArray continut, in_forma;
        int forme, imagini;
    } cazuri[] = {
        {"only an image", "q 100 0 0 50 10 10 cm " + imagine + " Q", "", 0, 1},
        {"two, and a square", imagine + " " + imagine + " 0 0 5 5 re f", "", 1, 2},
        {"one in a form drawn twice", "/F Do /F Do", imagine, 0, 2},
        {"an image mask", "BI /W 1 /H 1 /IM true ID \x80 EI", "", 0, 1},
    };
    for (const auto& c : cazuri) {
        SCOPED_TRACE(c.ce);
        const CitireForme r =
            citeste(c.continut, "<< /XObject << /F 5 0 R >> >>", {{forma, c.in_forma}});
        EXPECT_EQ(r.forme.size(), c.forme);
        EXPECT_EQ(r.sarite, (DictOrdonat<QString, int>{{"images", c.imagini}}));
    }
}

TEST_F(Pdf, ValoriDincoloDeLimitaSeSarCuNumar) {
    const CitireForme r = citeste("0 0 m 100000000000000 0 l S 0 0 5 5 re f "
                                  "q 10000000000 0 0 1 0 0 cm 0 0 m 1 0 l S Q");
    ASSERT_EQ(r.forme.size(), 1);
    EXPECT_EQ(r.forme[0]->tip, model::DREPTUNGHI);
    EXPECT_EQ(r.sarite, (DictOrdonat<QString, int>{{"shapes beyond 1000000000 mm", 2}}));
}

// An integer beyond 64 bits is the real of its digits, as PDF readers take
// it: it costs only itself, never the stream around it. A width no typed
// size may have is left out and counted, whichever way it is written.
TEST_F(Pdf, IntregiDincoloDe64DeBiti) {
    const QByteArray triunghi = " 0 0 m 10 0 l 5 5 l h f";
    const DictOrdonat<QString, int> latime{{"parts that cannot be read", 1}};
    const struct {
        QByteArray continut;
        DictOrdonat<QString, int> sarite;
    } cazuri[] = {
        {"10000000000000000000 w" + triunghi, latime},
        {"-10000000000000000000 w" + triunghi, latime},
        {"+99999999999999999999999 w" + triunghi, latime},
        {"10000000000000000000.0 w" + triunghi, latime},
        {"9223372036854775807 w" + triunghi, latime},
        {"0 0 m 100000000000000000000 0 l S" + triunghi, {{"shapes beyond 1000000000 mm", 1}}},
        {"BT (10000000000000000000) Tj ET" + triunghi, {{"texts", 1}}},
    };
    for (const auto& c : cazuri) {
        const CitireForme r = citeste(c.continut);
        ASSERT_EQ(r.forme.size(), 1) << c.continut.toStdString();
        EXPECT_EQ(r.forme[0]->tip, model::POLILINIE);
        EXPECT_EQ(r.sarite, c.sarite) << c.continut.toStdString();
    }
    // A width that is a plain size still applies.
    EXPECT_EQ(citeste("7.2 w 0 0 m 10 0 l S").forme[0]->grosime, 2.54);
}

TEST_F(Pdf, FisiereOstileSiStricate) {
    // A form that calls itself, and forms that each call the next ten times.
    const CitireForme bucla = _citeste_pdf(scrie(ostil_vector::forma_bucla()));
    EXPECT_EQ(bucla.forme.size(), 2);
    EXPECT_EQ(bucla.sarite.valoare("parts that cannot be read"), 1);
    EXPECT_NE(eroare(scrie(ostil_vector::forme_evantai(), "ev.pdf"))
                  .find("ev.pdf is too complex to import: more than 20000000 operations."),
              std::string::npos);

    // 100 MB of zeros in 100 KB: over the cap, counted, and nothing drawn.
    const CitireForme b = _citeste_pdf(scrie(ostil_vector::bomba_flate()));
    EXPECT_TRUE(b.forme.isEmpty());
    EXPECT_EQ(b.sarite.valoare("parts that cannot be read"), 1);
    // Flaws cost what they are, each counted: a stray "]" and ">>", and a
    // string that never closes; what came before them is drawn.
    const CitireForme rupt = citeste("0 0 5 5 re f 1 1 m 2 2 l S ] >> (");
    EXPECT_EQ(tipuri(rupt), (QStringList{"dreptunghi", "linie"}));
    EXPECT_EQ(rupt.sarite.valoare("parts that cannot be read"), 3);

    struct Caz {
        const char* ce;
        QByteArray date;
        const char* mesaj;
    };
    const QByteArray bun = pagina("0 0 5 5 re f");
    const Caz cazuri[] = {
        {"no pages",
         ostil_vector::pdf({{"<< /Type /Catalog /Pages 2 0 R >>", {}},
                            {"<< /Type /Pages /Kids [] /Count 0 >>", {}}}),
         "The PDF has no pages"},
        {"not a pdf", "hello", "rau.pdf is not a readable PDF file"},
        {"truncated xref", ostil_vector::xref_trunchiat(), ""},
    };
    for (const Caz& c : cazuri)
        EXPECT_NE(eroare(scrie(c.date, QStringLiteral("rau.pdf"))).find(c.mesaj), std::string::npos)
            << c.ce << ": " << eroare(scrie(c.date, QStringLiteral("rau.pdf")));

    // Encrypted with a user password by qpdf itself.
    const QString sursa = scrie(bun, QStringLiteral("deschis.pdf"));
    const QString inchis = dir.filePath(QStringLiteral("parola.pdf"));
    ASSERT_EQ(QProcess::execute(QStringLiteral(JUDE_QPDF),
                                {"--encrypt", "u", "o", "256", "--", sursa, inchis}),
              0);
    EXPECT_EQ(eroare(inchis), "parola.pdf is protected by a password.");
}

// The limits count what is really drawn, as it is drawn: a page that
// paints millions of squares stops at the shape limit, moves that draw
// nothing cost no points, and each refusal names its own limit.
TEST_F(Pdf, LimiteleNumaraCeSeDeseneaza) {
    // Both kinds of file are sound PDF, as qpdf finds them (checked small:
    // qpdf parses every operation of the content on its own).
    for (const QString& f : {scrie(ostil_vector::patrate(3000), "p3.pdf"),
                             scrie(ostil_vector::mutari(8000), "m8.pdf")}) {
        QProcess q;
        q.start(QStringLiteral(JUDE_QPDF), {QStringLiteral("--check"), f});
        ASSERT_TRUE(q.waitForFinished(60000));
        EXPECT_EQ(q.exitCode(), 0) << q.readAllStandardOutput().toStdString();
    }
    EXPECT_EQ(eroare(scrie(ostil_vector::patrate(3'000'000), "p.pdf")),
              "p.pdf is too large to import: more than 200000 shapes.");
    const CitireForme m = _citeste_pdf(scrie(ostil_vector::mutari(8'000'000)));
    ASSERT_EQ(m.forme.size(), 1);
    EXPECT_EQ(m.forme[0]->tip, model::POLILINIE);
    EXPECT_TRUE(m.sarite.empty());
    // One outline of more points than the limit.
    EXPECT_EQ(eroare(scrie(ostil_vector::pagina_flate(
                               "0 0 m" + QByteArray(" 1 0 l 0 0 l").repeated(2'500'001) + " S"),
                           "v.pdf")),
              "v.pdf is too large to import: more than 5000000 points.");
}

// A form's flaws cost what they are, at every draw, and so does a form that
// cannot be decoded; a form too long to keep is parsed again at every run
// and draws each time.
TEST_F(Pdf, FormeleCititePeRand) {
    const QByteArray forma = "<< /Type /XObject /Subtype /Form /BBox [0 0 9 9] >>";
    const CitireForme rupt = citeste("0 0 5 5 re f /F Do /F Do /Z Do /Z Do 1 1 m 3 1 l 2 2 l f",
                                     "<< /XObject << /F 5 0 R /Z 6 0 R >> >>",
                                     {{forma, QByteArray("7 7 1 1 re f 1 1 m ] >> (")},
                                      {"<< /Type /XObject /Subtype /Form /BBox [0 0 9 9] "
                                       "/Filter /FlateDecode >>",
                                       QByteArray("not Flate")}});
    EXPECT_EQ(tipuri(rupt), (QStringList{"dreptunghi", "dreptunghi", "dreptunghi", "polilinie"}));
    EXPECT_EQ(rupt.sarite, (DictOrdonat<QString, int>{{"parts that cannot be read", 8}}));

    const CitireForme lunga =
        citeste("/F Do 1 0 0 1 20 0 cm /F Do", "<< /XObject << /F 5 0 R >> >>",
                {{forma, QByteArray("q Q ").repeated(60'000) + "0 0 5 5 re f"}});
    ASSERT_EQ(lunga.forme.size(), 2);
    EXPECT_NE(lunga.forme[0]->campuri, lunga.forme[1]->campuri);
    EXPECT_TRUE(lunga.sarite.empty());
}

} // namespace
