// The annotations of a PDF page: each appearance drawn over the page where
// poppler draws it, its box fitted to the annotation's rectangle; hidden
// ones left out as viewers leave them; one with no appearance to draw
// counted, never lost silently.

#include "comun/judecatori.h"
#include "schimb/import_vector.h"
#include "vector_ajutor.h"

#include <gtest/gtest.h>

using namespace import_vector;
using namespace vector_ajutor;

namespace {

const QString FARA_ASPECT = QStringLiteral("annotations without an appearance");

class PdfAdnotari : public FisiereTemporare {};

// The page's triangle, then the annotations `adnotari` (objects from 5 on)
// with the objects `extra` after them.
QByteArray cu_adnotari(const std::vector<QByteArray>& adnotari, std::vector<Obiect> extra) {
    QByteArray ref;
    std::vector<Obiect> ob;
    for (size_t i = 0; i < adnotari.size(); ++i) {
        ref += QByteArray::number(qsizetype(5 + i)) + " 0 R ";
        ob.push_back({adnotari[i], {}});
    }
    ob.insert(ob.end(), extra.begin(), extra.end());
    return pagina("0 0 1 rg 20 20 m 120 20 l 70 110 l f", "<< >>", ob,
                  "[0 0 300 300] /Annots [" + ref + "]");
}

// A form of the given box and content, with `alte` more keys.
Obiect aspect(const QByteArray& cutie, const QByteArray& continut, const QByteArray& alte = {}) {
    return {"<< /Type /XObject /Subtype /Form /BBox " + cutie + " " + alte + " >>", continut};
}

// The annotations of a file are drawn where poppler draws them, ten
// sharing one appearance.
TEST_F(PdfAdnotari, AspecteleSeDeseneaza) {
    const QString fisier =
        QStringLiteral(QUILVANE_DATE_SCHIMB "/../vector/adnotari_10_acelasi_aspect.pdf");
    const CitireForme r = _citeste_pdf(fisier);
    ASSERT_EQ(r.forme.size(), 11);
    EXPECT_TRUE(r.sarite.empty());
    for (qsizetype i = 1; i < r.forme.size(); ++i)
        EXPECT_EQ(r.forme[i]->umplere, "#009900");
    EXPECT_TRUE(ca_poppler(fisier, true));

    const QByteArray patrat = "0 0.6 0 rg 0 0 20 20 re f";
    const QByteArray rosu = "1 0 0 rg 0 0 20 20 re f";
    const struct {
        const char* ce;
        std::vector<QByteArray> adnotari;
        std::vector<Obiect> extra;
        int forme; // the triangle's included
    } cazuri[] = {
        {"two annotations of one appearance",
         {"<< /Type /Annot /Subtype /Square /Rect [150 150 170 170] /AP << /N 7 0 R >> >>",
          "<< /Type /Annot /Subtype /Square /Rect [200 150 260 180] /AP << /N 7 0 R >> >>"},
         {aspect("[0 0 20 20]", patrat)},
         3},
        {"hidden, not for viewing, and shown",
         {"<< /Type /Annot /Subtype /Square /F 2 /Rect [150 150 170 170] /AP << /N 8 0 R >> >>",
          "<< /Type /Annot /Subtype /Square /F 32 /Rect [180 150 200 170] /AP << /N 8 0 R >> >>",
          "<< /Type /Annot /Subtype /Square /F 4 /Rect [210 150 230 170] /AP << /N 8 0 R >> >>"},
         {aspect("[0 0 20 20]", patrat)},
         2},
        {"the appearance of its state",
         {"<< /Type /Annot /Subtype /Widget /Rect [150 150 190 190] /AS /Off /AP << /N << /On 6 "
          "0 R /Off 7 0 R >> >> >>"},
         {aspect("[0 0 20 20]", patrat), aspect("[0 0 20 20]", rosu)},
         2},
        {"a turned, shifted box fitted to its rectangle",
         {"<< /Type /Annot /Subtype /Stamp /Rect [250 150 150 250] /AP << /N 6 0 R >> >>"},
         {aspect("[5 5 25 15]", "0 0 1 rg 5 5 10 10 re f 1 0 0 rg 15 5 10 10 re f",
                 "/Matrix [0 1 -1 0 40 0]")},
         3},
        {"an appearance of no width",
         {"<< /Type /Annot /Subtype /Stamp /Rect [150 150 250 250] /AP << /N 6 0 R >> >>"},
         {aspect("[0 0 0 20]", rosu)},
         1},
        {"links of no border and a pop-up, with no appearance",
         {"<< /Type /Annot /Subtype /Link /Rect [150 150 170 170] /Border [0 0 0] >>",
          "<< /Type /Annot /Subtype /Link /Rect [150 180 170 200] /BS << /W 0 >> >>",
          "<< /Type /Annot /Subtype /Popup /Rect [180 150 200 170] >>"},
         {},
         1},
    };
    for (const auto& c : cazuri) {
        const QString cale = scrie(cu_adnotari(c.adnotari, c.extra), "a.pdf");
        const CitireForme x = _citeste_pdf(cale);
        EXPECT_EQ(x.forme.size(), c.forme) << c.ce;
        EXPECT_TRUE(x.sarite.empty()) << c.ce;
        EXPECT_TRUE(ca_poppler(cale, true)) << c.ce;
    }
}

// An annotation viewers draw that has no appearance of its own is counted:
// a square and a link, whose borders poppler draws, and a widget whose
// appearance lies in its states but names none.
TEST_F(PdfAdnotari, FaraAspectSeNumara) {
    const QString cale = scrie(
        cu_adnotari({"<< /Type /Annot /Subtype /Square /Rect [150 150 250 250] /C [1 0 0] >>",
                     "<< /Type /Annot /Subtype /Link /Rect [20 200 60 240] >>",
                     "<< /Type /Annot /Subtype /Widget /Rect [150 20 250 60] /AP << /N << /On 8 0 "
                     "R >> >> >>"},
                    {aspect("[0 0 20 20]", "0 0 0 rg 0 0 20 20 re f")}),
        "s.pdf");
    const CitireForme r = _citeste_pdf(cale);
    ASSERT_EQ(r.forme.size(), 1);
    EXPECT_EQ(r.sarite, (DictOrdonat<QString, int>{{FARA_ASPECT, 3}}));
    // Poppler draws the borders, which the reader has no shapes of.
    const QImage lor = judecatori::din_pdf(cale, 72);
    ASSERT_FALSE(lor.isNull());
    const auto margine = [&](int x, int y) {
        for (int dx = -1; dx <= 1; ++dx)
            if (judecatori::cerneala(lor.pixel(x + dx, 300 - y))) return true;
        return false;
    };
    EXPECT_TRUE(margine(150, 200));
    EXPECT_TRUE(margine(20, 220));
}

} // namespace
