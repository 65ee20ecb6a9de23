// The reader on small files written here: what each entity becomes, block
// references and their limits, texts, and the files it refuses.

#include "ajutor.h"
#include "calcul/calcul.h"
#include "comun/ostil_dxf.h"

#include <QStringList>
#include <cmath>
#include <numbers>

using namespace ajutor;
using dxf_io::Bucata;
using dxf_io::RezultatCitire;

namespace {

RezultatCitire citeste(const QByteArray& b) {
    return dxf_io::_citeste_biblioteca_date(b, QStringLiteral("plan.dxf"));
}

RezultatCitire entitati(const QByteArray& corp, const QByteArray& antet = {}) {
    return citeste(fisier(corp, antet));
}

// The message of the error that reading `b` raises, or "" when it reads.
QString eroare(const QByteArray& b) {
    try {
        (void)citeste(b);
    } catch (const model::EroareFisier& e) {
        return e.mesaj();
    }
    return {};
}

const double T = std::tan(22.5 * std::numbers::pi / 180);

// A binary DXF file of the groups after its header line.
template <size_t N> QByteArray binar(const char (&grupuri)[N]) {
    return QByteArray("AutoCAD Binary DXF\r\n\x1a", 22) + QByteArray(grupuri, N - 1);
}

} // namespace

TEST(Citire, ArcuriCaCercuriSauBucati) {
    struct Caz {
        const char* a1;
        const char* a2;
        bool cerc;
        double bulge; // of a piece
    };
    const Caz cazuri[] = {
        {"30", "30", true, 0},
        {"0", "359.9995", true, 0},
        {"0", "359.99", false, std::tan(359.99 * std::numbers::pi / 180 / 4)},
        {"350", "10", false, std::tan(20 * std::numbers::pi / 180 / 4)},
        {"90", "0", false, std::tan(270 * std::numbers::pi / 180 / 4)},
    };
    for (const Caz& c : cazuri) {
        SCOPED_TRACE(std::string(c.a1) + " -> " + c.a2);
        const auto r = entitati(dxf({{0, "ARC"},
                                     {8, "A"},
                                     {10, "5"},
                                     {20, "6"},
                                     {30, "0"},
                                     {40, "2"},
                                     {50, c.a1},
                                     {51, c.a2}}));
        if (c.cerc) {
            ASSERT_EQ(r.forme.size(), 1);
            EXPECT_TRUE(r.bucati.empty());
            EXPECT_EQ(r.forme[0]->tip, model::CERC);
            EXPECT_EQ(r.forme[0]->campuri.valoare("r"), "2");
            continue;
        }
        ASSERT_EQ(r.bucati.size(), 1u);
        const auto& vf = r.bucati[0].vf;
        ASSERT_EQ(vf.size(), 2u);
        EXPECT_NEAR(vf[0].b, c.bulge, 1e-12);
        EXPECT_EQ(vf[1].b, 0.0);
        const double a1 = std::atof(c.a1) * std::numbers::pi / 180;
        EXPECT_NEAR(vf[0].x, 5 + 2 * std::cos(a1), 1e-12);
        EXPECT_NEAR(vf[0].y, 6 + 2 * std::sin(a1), 1e-12);
        EXPECT_FALSE(r.bucati[0].inchisa);
    }
}

TEST(Citire, PoliliniiSiLinii) {
    // z dropped; a closed LWPOLYLINE as it is; 42 belongs to the vertex
    // before it; a declared count of two billion is only a number.
    const auto r = entitati(dxf(
        {{0, "LINE"}, {8, "L"},   {10, "1"},         {20, "2"},  {30, "7"},          {11, "3"},
         {21, "4"},   {31, "-7"}, {0, "LWPOLYLINE"}, {8, "L"},   {90, "2000000000"}, {70, "1"},
         {42, "0.9"}, {10, "0"},  {20, "0"},         {10, "10"}, {20, "0"},          {42, "0.5"},
         {10, "10"},  {20, "10"}, {10, "0"},         {20, "10"}, {42, "-0.25"}}));
    ASSERT_EQ(r.bucati.size(), 2u);
    EXPECT_EQ(r.bucati[0].vf, (geometrie::Varfuri{{1, 2, 0}, {3, 4, 0}}));
    EXPECT_FALSE(r.bucati[0].inchisa);
    EXPECT_EQ(r.bucati[1].vf,
              (geometrie::Varfuri{{0, 0, 0}, {10, 0, 0.5}, {10, 10, 0}, {0, 10, -0.25}}));
    EXPECT_TRUE(r.bucati[1].inchisa);
}

TEST(Citire, PoliliniiVechi) {
    // 2D with bulges; the frame points of a spline-fit polyline are no
    // part of its outline; 3D polylines and meshes are counted.
    auto vertex = [](const char* x, const char* y, const char* b, const char* flag) {
        return dxf({{0, "VERTEX"}, {8, "P"}, {10, x}, {20, y}, {42, b}, {70, flag}});
    };
    const QByteArray doua_d = dxf({{0, "POLYLINE"}, {8, "P"}, {66, "1"}, {70, "5"}}) +
                              vertex("0", "0", "0.3", "8") + vertex("99", "99", "0", "16") +
                              vertex("5", "0", "0", "8") + vertex("5", "5", "0", "8") +
                              dxf({{0, "SEQEND"}});
    const QByteArray trei_d = dxf({{0, "POLYLINE"}, {8, "P"}, {70, "8"}}) +
                              vertex("0", "0", "0", "32") + dxf({{0, "SEQEND"}});
    const auto r = entitati(doua_d + trei_d);
    ASSERT_EQ(r.bucati.size(), 1u);
    EXPECT_EQ(r.bucati[0].vf, (geometrie::Varfuri{{0, 0, 0.3}, {5, 0, 0}, {5, 5, 0}}));
    EXPECT_TRUE(r.bucati[0].inchisa);
    EXPECT_EQ(r.sarite.valoare("POLYLINE"), 1);
}

TEST(Citire, Texte) {
    struct Caz {
        QByteArray grupuri;
        QString text, h, a;
        std::optional<QString> kx;
        const char *x = nullptr, *y = nullptr; // checked when given
    };
    const Caz cazuri[] = {
        {dxf({{0, "TEXT"}, {10, "1"}, {20, "2"}, {40, "3"}, {41, "1.0000005"}, {1, "ab"}}), "ab",
         "3", "0", std::nullopt},
        {dxf({{0, "TEXT"}, {40, "2"}, {41, "1.25"}, {50, "30"}, {1, "x"}}), "x", "2", "30",
         QStringLiteral("125")},
        {dxf({{0, "TEXT"}, {41, "0.8"}, {1, ""}}), "", "10", "0", QStringLiteral("80")},
        {dxf({{0, "TEXT"}, {1, "%%c20 \\U+00B1"}}), QStringLiteral("%%c20 \u00b1"), "10", "0",
         std::nullopt},
        // MTEXT: chunks of group 3 before group 1; \P a line break, \S a^b; as
        // a/b, other codes dropped up to their ';'; never a letter width.
        {dxf({{0, "MTEXT"},
              {40, "2.5"},
              {41, "99"},
              {50, "12"},
              {3, "{\\FArial;Ab}\\Pc"},
              {1, "d \\S1^2; \\H3x;e\\~f"}}),
         QStringLiteral("Ab\ncd 1/2 e\u00a0f"), "2.5", "12", std::nullopt},
        // Its angle from the direction vector when group 50 is absent.
        {dxf({{0, "MTEXT"}, {11, "0"}, {21, "1"}, {31, "0"}, {1, "v"}}), "v", "10", "90",
         std::nullopt},
        // A mend: recent writers put a column block after 101 that reuses 10,
        // 11, 40, 41 and 46; the text keeps its own place, height and angle.
        {dxf({{0, "MTEXT"},
              {10, "100"},
              {20, "50"},
              {40, "5"},
              {1, "HELLO"},
              {101, "Embedded Object"},
              {70, "1"},
              {10, "1"},
              {20, "0"},
              {11, "100"},
              {21, "50"},
              {40, "60"}}),
         "HELLO", "5", "0", std::nullopt, "100", "50"},
        // Its own direction vector, with extended data after the block.
        {dxf({{0, "MTEXT"},
              {10, "3"},
              {20, "4"},
              {40, "2"},
              {11, "0"},
              {21, "1"},
              {1, "V"},
              {101, "Embedded Object"},
              {70, "1"},
              {10, "1"},
              {20, "0"},
              {11, "3"},
              {21, "4"},
              {40, "60"},
              {41, "30"},
              {46, "12"},
              {1001, "ACAD"},
              {1000, "x"}}),
         "V", "2", "90", std::nullopt, "3", "4"},
    };
    for (const Caz& c : cazuri) {
        SCOPED_TRACE(c.grupuri.toStdString());
        const auto r = entitati(c.grupuri);
        ASSERT_EQ(r.forme.size(), 1);
        const model::Forma& f = *r.forme[0];
        EXPECT_EQ(f.tip, model::TEXT);
        EXPECT_EQ(f.text, c.text);
        EXPECT_EQ(f.layer, "0");
        EXPECT_EQ(f.campuri.valoare("h"), c.h);
        EXPECT_EQ(f.campuri.valoare("a"), c.a);
        EXPECT_EQ(f.campuri.contine("kx") ? std::optional(f.campuri.valoare("kx")) : std::nullopt,
                  c.kx);
        if (c.x) {
            EXPECT_EQ(f.campuri.valoare("x"), c.x);
            EXPECT_EQ(f.campuri.valoare("y"), c.y);
        }
    }
}

TEST(Citire, CeSeNumaraSiCeNu) {
    // Unlisted types once per entity under their names; paper space counted,
    // not read; unused blocks neither read nor counted; no $INSUNITS is 0. A
    // reference to a block never defined, here or inside a block, is counted;
    // one to a block defined after ENTITIES is read.
    const QByteArray blocuri = "0\nSECTION\n2\nBLOCKS\n0\nBLOCK\n2\nNEFOLOSIT\n10\n0\n20\n0\n"
                               "0\nHATCH\n0\nLINE\n10\n0\n20\n0\n11\n1\n21\n1\n0\nENDBLK\n"
                               "0\nBLOCK\n2\nB\n10\n0\n20\n0\n0\nLINE\n10\n0\n20\n0\n11\n1\n"
                               "21\n0\n0\nINSERT\n2\nNICIUNUL\n0\nENDBLK\n0\nENDSEC\n";
    const QByteArray dupa = "0\nSECTION\n2\nBLOCKS\n0\nBLOCK\n2\nDUPA\n10\n0\n20\n0\n"
                            "0\nCIRCLE\n40\n1\n0\nENDBLK\n0\nENDSEC\n";
    const QByteArray corp = dxf({{0, "POINT"},
                                 {0, "HATCH"},
                                 {0, "HATCH"},
                                 {0, "DIMENSION"},
                                 {0, "LINE"},
                                 {67, "1"},
                                 {10, "0"},
                                 {11, "1"},
                                 {0, "HATCH"},
                                 {67, "1"},
                                 {0, "3DFACE"},
                                 {0, "INSERT"},
                                 {2, "DUPA"},
                                 {0, "INSERT"},
                                 {2, "B"}});
    const auto r = citeste("0\nSECTION\n2\nHEADER\n9\n$ACADVER\n1\nAC1024\n0\nENDSEC\n" + blocuri +
                           "0\nSECTION\n2\nENTITIES\n" + corp + "0\nENDSEC\n" + dupa + "0\nEOF\n");
    EXPECT_EQ(r.bucati.size(), 1u); // the line of B
    ASSERT_EQ(r.forme.size(), 1);   // the circle of DUPA
    EXPECT_EQ(r.forme[0]->tip, model::CERC);
    EXPECT_EQ(r.ins, 0);
    const QStringList chei = {"POINT",     "HATCH",
                              "DIMENSION", "paper-space entities",
                              "3DFACE",    "INSERT of a missing block"};
    ASSERT_EQ(r.sarite.size(), chei.size());
    for (qsizetype i = 0; i < chei.size(); ++i)
        EXPECT_EQ(r.sarite.chei()[static_cast<size_t>(i)], chei[i]);
    EXPECT_EQ(r.sarite.valoare("HATCH"), 2);
    EXPECT_EQ(r.sarite.valoare("paper-space entities"), 2);
    EXPECT_EQ(r.sarite.valoare("INSERT of a missing block"), 1);
    // The layouts other than the current one keep their entities in blocks
    // of their own; an empty one counts nothing.
    const auto planse =
        citeste("0\nSECTION\n2\nBLOCKS\n0\nBLOCK\n2\n*Paper_Space0\n0\nLINE\n0\nCIRCLE\n40\n1\n"
                "0\nENDBLK\n0\nBLOCK\n2\n*PAPER_SPACE\n0\nENDBLK\n0\nENDSEC\n0\nSECTION\n2\n"
                "ENTITIES\n0\nLINE\n67\n1\n0\nENDSEC\n0\nEOF\n");
    EXPECT_TRUE(planse.bucati.empty());
    EXPECT_EQ(planse.sarite, (DictOrdonat<QString, int>{{"paper-space entities", 3}}));
}

TEST(Citire, CuloriLeLayerelor) {
    struct Caz {
        int64_t aci;
        std::optional<QString> culoare;
    };
    const Caz cazuri[] = {{1, "#ff0000"},      {-5, "#0000ff"},  {0, "#ffffff"},
                          {7, "#ffffff"},      {12, "#a50000"},  {250, "#000000"},
                          {251, "#656565"},    {255, "#ffffff"}, {256, std::nullopt},
                          {-256, std::nullopt}};
    for (const Caz& c : cazuri)
        EXPECT_EQ(dxf_io::_culoare(c.aci), c.culoare) << c.aci;
    const QByteArray tabele = "0\nSECTION\n2\nTABLES\n0\nTABLE\n2\nLAYER\n70\n3\n"
                              "0\nLAYER\n2\nRosu\n70\n0\n62\n1\n"
                              "0\nLAYER\n2\nOprit\n62\n-3\n"
                              "0\nLAYER\n2\nFara\n62\n256\n0\nENDTAB\n0\nENDSEC\n";
    const auto r = citeste("0\nSECTION\n2\nHEADER\n9\n$INSUNITS\n70\n6\n0\nENDSEC\n" + tabele +
                           "0\nSECTION\n2\nENTITIES\n0\nENDSEC\n0\nEOF\n");
    EXPECT_EQ(r.culori, (DictOrdonat<QString, QString>{{"Rosu", "#ff0000"}, {"Oprit", "#00ff00"}}));
    EXPECT_EQ(r.ins, 6);
}

TEST(Citire, AdancimeaReferintelor) {
    const auto zece = dxf_io::_citeste_biblioteca(date("adanc10.dxf"));
    EXPECT_EQ(zece.bucati.size(), 10u);
    EXPECT_TRUE(zece.sarite.empty());
    // The reference on the 11th level is counted and its block not read.
    const auto unsprezece = dxf_io::_citeste_biblioteca(date("adanc11.dxf"));
    EXPECT_EQ(unsprezece.bucati.size(), 10u);
    EXPECT_EQ(unsprezece.sarite, (DictOrdonat<QString, int>{{"INSERT", 1}}));
    // A cycle through blocks ends at the depth limit.
    const auto ciclu = dxf_io::_citeste_biblioteca(date("ciclu.dxf"));
    EXPECT_EQ(ciclu.bucati.size(), 5u);
    EXPECT_EQ(ciclu.forme.size(), 5);
    EXPECT_EQ(ciclu.sarite, (DictOrdonat<QString, int>{{"INSERT", 1}}));
}

TEST(Citire, BlocuriPrinMatriceaLor) {
    // A mirrored arc keeps its circle with its bulge negated; a MINSERT
    // repeats its block over the grid; names compare without case.
    const QByteArray blocuri = "0\nSECTION\n2\nBLOCKS\n0\nBLOCK\n2\nArc\n10\n1\n20\n0\n"
                               "0\nARC\n10\n1\n20\n0\n40\n1\n50\n0\n51\n90\n0\nENDBLK\n"
                               "0\nENDSEC\n";
    const QByteArray corp = dxf({{0, "INSERT"},
                                 {2, "ARC"},
                                 {10, "10"},
                                 {20, "0"},
                                 {41, "-2"},
                                 {42, "2"},
                                 {0, "INSERT"},
                                 {2, "arc"},
                                 {10, "0"},
                                 {20, "0"},
                                 {70, "2"},
                                 {71, "3"},
                                 {44, "5"},
                                 {45, "7"}});
    const auto r = citeste("0\nSECTION\n2\nHEADER\n9\n$ACADVER\n1\nAC1024\n0\nENDSEC\n" + blocuri +
                           "0\nSECTION\n2\nENTITIES\n" + corp + "0\nENDSEC\n0\nEOF\n");
    ASSERT_EQ(r.bucati.size(), 7u);
    const auto& v = r.bucati[0].vf;
    EXPECT_NEAR(v[0].x, 8, 1e-12);
    EXPECT_NEAR(v[0].y, 0, 1e-12);
    EXPECT_NEAR(v[1].x, 10, 1e-12);
    EXPECT_NEAR(v[1].y, 2, 1e-12);
    EXPECT_NEAR(v[0].b, -T, 1e-12);
    for (int k = 0; k < 6; ++k) {
        const auto& p = r.bucati[static_cast<size_t>(k + 1)].vf[0];
        EXPECT_NEAR(p.x, 1 + 5 * (k % 2), 1e-12) << k;
        EXPECT_NEAR(p.y, 7 * (k / 2), 1e-12) << k;
    }
}

TEST(Citire, ExtruziuneaInJosOglindesteX) {
    // A mend: the plan coordinates of a circle, arc or polyline drawn from
    // below are mirrored in x, their arcs turned the other way.
    const auto r = entitati(dxf({{0, "CIRCLE"},
                                 {10, "3"},
                                 {20, "4"},
                                 {40, "1"},
                                 {230, "-1"},
                                 {0, "ARC"},
                                 {10, "0"},
                                 {20, "0"},
                                 {40, "1"},
                                 {50, "0"},
                                 {51, "90"},
                                 {230, "-1"},
                                 {0, "LWPOLYLINE"},
                                 {10, "1"},
                                 {20, "2"},
                                 {42, "0.5"},
                                 {10, "3"},
                                 {20, "2"},
                                 {230, "-1"}}));
    ASSERT_EQ(r.forme.size(), 1);
    EXPECT_EQ(r.forme[0]->campuri.valoare("cx"), "-3");
    EXPECT_EQ(r.forme[0]->campuri.valoare("cy"), "4");
    ASSERT_EQ(r.bucati.size(), 2u);
    EXPECT_NEAR(r.bucati[0].vf[0].x, -1, 1e-12);
    EXPECT_NEAR(r.bucati[0].vf[1].y, 1, 1e-12);
    EXPECT_NEAR(r.bucati[0].vf[0].b, -T, 1e-12);
    EXPECT_EQ(r.bucati[1].vf, (geometrie::Varfuri{{-1, 2, -0.5}, {-3, 2, 0}}));
}

TEST(Citire, FormatulFisierului) {
    // CR LF, comments, blanks around codes, a line far longer than 1024
    // bytes, no EOF after the last section, a UTF-8 byte-order mark.
    const QString lung(5000, u'x');
    const QByteArray corp = dxf(
        {{999, "a comment"}, {0, "TEXT"}, {8, "Strat"}, {1, lung.toUtf8().constData()}}, "\r\n");
    const QByteArray b =
        "\xef\xbb\xbf  0\r\nSECTION\r\n  2\r\nENTITIES\r\n" + corp + "  0\r\nENDSEC\r\n";
    const auto r = citeste(b);
    ASSERT_EQ(r.forme.size(), 1);
    EXPECT_EQ(r.forme[0]->text, lung);
    EXPECT_EQ(r.forme[0]->layer, "Strat");
}

TEST(Citire, FisiereRefuzate) {
    struct Caz {
        QByteArray date;
        QString mesaj;
    };
    const QString nu = "plan.dxf is not a DXF file.";
    auto stricat = [](int n, const char* d) {
        return QStringLiteral("The DXF file is damaged at line %1: %2").arg(n).arg(d);
    };
    const QByteArray inceput = "0\nSECTION\n2\nENTITIES\n";
    const Caz cazuri[] = {
        {"", nu},
        {"0\nEOF\n", nu},
        {"\x89PNG\r\n\x1a\n\0\0\0\rIHDR", nu},
        {"<svg xmlns=\"http://www.w3.org/2000/svg\"/>", nu},
        {inceput + "0\nLINE\nzece\n1\n", stricat(7, "bad group code")},
        {inceput + "0\nLINE\n5000\n1\n", stricat(7, "bad group code")},
        {inceput + "0\nLINE\n10\n", stricat(8, "the value is missing")},
        {inceput + "0\nLINE\n10\n1\n20\n2\n", stricat(11, "a section has no ENDSEC")},
        {inceput + "0\nSECTION\n", stricat(5, "a section has no ENDSEC")},
        {"0\nSECTION\n2\nHEADER\n0\nENDSEC\n9\n$X\n", stricat(7, "a section was expected")},
        {binar("\0\0SECTION\0\2\0ENT"), stricat(3, "the binary value is cut off")},
        {binar("\0\0SECTION\0\2\0ENTITIES\0\0\0LINE\0\x0a\0\0\0"),
         stricat(7, "the binary value is cut off")},
        {binar("\0\0SECTION\0\x59\0"), stricat(3, "bad group code")},
    };
    for (const Caz& c : cazuri)
        EXPECT_EQ(eroare(c.date), c.mesaj) << c.date.toStdString();
}

// A value that is no number loses the entity that holds it, whichever
// value of whichever kind it is, and is counted; the entity before it stays.
// A Z in the drawing's plane changes no outline, as one beyond 1e12 does
// not. In the header and the tables the value takes its default, counted.
TEST(Citire, NumereStricatePierdDoarEntitatea) {
    using G = std::vector<std::pair<int, QByteArray>>;
    const G vertex = {{0, "VERTEX"}, {10, "0"}, {20, "0"}, {42, "0.2"}, {70, "0"}};
    struct Entitate {
        const char* ce;
        G grupuri;
    };
    const Entitate entitati_[] = {
        {"LINE", {{0, "LINE"}, {67, "0"}, {10, "1"}, {20, "2"}, {11, "3"}, {21, "4"}}},
        {"CIRCLE",
         {{0, "CIRCLE"}, {10, "1"}, {20, "2"}, {40, "3"}, {210, "0"}, {220, "0"}, {230, "1"}}},
        {"ARC", {{0, "ARC"}, {10, "1"}, {20, "2"}, {40, "3"}, {50, "10"}, {51, "80"}}},
        {"LWPOLYLINE",
         {{0, "LWPOLYLINE"}, {70, "1"}, {10, "0"}, {20, "0"}, {42, "0.5"}, {10, "5"}, {20, "0"}}},
        {"POLYLINE",
         [&] {
             G g = {{0, "POLYLINE"}, {70, "1"}};
             g.insert(g.end(), vertex.begin(), vertex.end());
             g.insert(g.end(), vertex.begin(), vertex.end());
             g.push_back({0, "SEQEND"});
             return g;
         }()},
        {"ELLIPSE",
         {{0, "ELLIPSE"},
          {10, "0"},
          {20, "0"},
          {11, "5"},
          {21, "0"},
          {40, "0.5"},
          {41, "0"},
          {42, "3"}}},
        {"SPLINE",
         {{0, "SPLINE"},
          {70, "8"},
          {71, "2"},
          {40, "0"},
          {40, "0"},
          {40, "0"},
          {40, "1"},
          {40, "1"},
          {40, "1"},
          {41, "1"},
          {41, "2"},
          {41, "1"},
          {10, "0"},
          {20, "0"},
          {10, "1"},
          {20, "2"},
          {10, "3"},
          {20, "0"}}},
        {"TEXT",
         {{0, "TEXT"}, {10, "1"}, {20, "2"}, {40, "2.5"}, {50, "30"}, {41, "0.8"}, {1, "a"}}},
        {"MTEXT", {{0, "MTEXT"}, {10, "1"}, {20, "2"}, {40, "2.5"}, {50, "30"}, {1, "a"}}},
        {"INSERT",
         {{0, "INSERT"}, {2, "B"}, {10, "5"}, {20, "5"}, {41, "2"}, {42, "2"}, {50, "30"}}},
    };
    const QByteArray blocuri = "0\nSECTION\n2\nBLOCKS\n" + bloc_cerc("B") + "0\nENDSEC\n";
    auto text = [](const G& g) {
        QByteArray r;
        for (const auto& [c, v] : g)
            r += QByteArray::number(c) + "\n" + v + "\n";
        return r;
    };
    auto fisier_ = [&](const G& g) {
        return "0\nSECTION\n2\nHEADER\n9\n$ACADVER\n1\nAC1015\n0\nENDSEC\n" + blocuri +
               "0\nSECTION\n2\nENTITIES\n" +
               dxf({{0, "LINE"}, {10, "0"}, {20, "0"}, {11, "100"}, {21, "0"}}) + text(g) +
               "0\nENDSEC\n0\nEOF\n";
    };
    const QByteArray stricate[] = {"1.2.3", "1x", "", " ", "nan", "inf", "--1", "0x10", "1e5e5"};
    const QString cheie = "entities with a value that is not a number";
    for (const Entitate& e : entitati_) {
        SCOPED_TRACE(e.ce);
        const RezultatCitire bun = citeste(fisier_(e.grupuri));
        ASSERT_GT(bun.bucati.size() + static_cast<size_t>(bun.forme.size()), 1u);
        ASSERT_TRUE(bun.sarite.empty());
        for (size_t i = 0; i < e.grupuri.size(); ++i) {
            if (e.grupuri[i].first < 10) continue; // texts and names
            for (const QByteArray& rau : stricate) {
                G g = e.grupuri;
                g[i].second = rau;
                SCOPED_TRACE("group " + std::to_string(i) + " = '" + rau.toStdString() + "'");
                const RezultatCitire r = citeste(fisier_(g));
                ASSERT_EQ(r.bucati.size(), 1u);
                EXPECT_EQ(r.bucati[0].vf.back().x, 100);
                EXPECT_TRUE(r.forme.isEmpty());
                EXPECT_EQ(r.sarite, (DictOrdonat<QString, int>{{cheie, 1}}));
            }
        }
    }
    const RezultatCitire z =
        citeste(fisier_({{0, "LINE"}, {10, "0"}, {20, "5"}, {30, "1.2.3"}, {11, "1"}, {21, "5"}}));
    EXPECT_EQ(z.bucati.size(), 2u);
    EXPECT_TRUE(z.sarite.empty());

    // A layer's colour and a block's flag take 7 and 0; a block whose base
    // point is lost is left out at its reference.
    const QByteArray b = "0\nSECTION\n2\nHEADER\n9\n$ACADVER\n1\nAC1015\n0\nENDSEC\n"
                         "0\nSECTION\n2\nTABLES\n0\nTABLE\n2\nLAYER\n" +
                         dxf({{0, "LAYER"}, {2, "L"}, {70, "0"}, {62, "1x"}}) +
                         "0\nENDTAB\n0\nENDSEC\n0\nSECTION\n2\nBLOCKS\n" +
                         dxf({{0, "BLOCK"},  {2, "A"},  {70, ".."}, {10, "0"},     {20, "0"},
                              {0, "CIRCLE"}, {10, "0"}, {20, "0"},  {40, "1"},     {0, "ENDBLK"},
                              {0, "BLOCK"},  {2, "Z"},  {70, "0"},  {10, "1.2.3"}, {20, "0"},
                              {0, "CIRCLE"}, {10, "0"}, {20, "0"},  {40, "1"},     {0, "ENDBLK"}}) +
                         "0\nENDSEC\n0\nSECTION\n2\nENTITIES\n" +
                         dxf({{0, "INSERT"},
                              {8, "L"},
                              {2, "A"},
                              {10, "0"},
                              {20, "0"},
                              {0, "INSERT"},
                              {2, "Z"},
                              {10, "0"},
                              {20, "0"}}) +
                         "0\nENDSEC\n0\nEOF\n";
    const RezultatCitire t = citeste(b);
    EXPECT_EQ(t.ins, 0);
    EXPECT_EQ(t.culori, (DictOrdonat<QString, QString>{{"L", "#ffffff"}}));
    EXPECT_EQ(t.forme.size(), 1);
    EXPECT_EQ(t.sarite, (DictOrdonat<QString, int>{
                            {"header and table values that are not numbers", 2}, {cheie, 1}}));
}

namespace {

// What the walk delivers of a file before it is refused, and the refusal.
struct Livrare {
    size_t elemente = 0;
    QString eroare;
};
Livrare livrare(const QByteArray& b) {
    using namespace dxf_io::intern;
    Livrare r;
    DictOrdonat<QString, int> sarite;
    Context ctx;
    ctx.nume = QStringLiteral("plan.dxf");
    ctx.sarite = &sarite;
    DictOrdonat<QString, QString> culori;
    try {
        parcurge(
            std::string_view(b.constData(), static_cast<size_t>(b.size())), ctx, culori,
            [&](const Entitate& e) {
                _entitati(e, transformari::IDENTITATE, 0, ctx,
                          [&](const Entitate& x, const Matrice& m) {
                              _forme_din(x, m, sarite, [&](Element) { ++r.elemente; });
                          });
            },
            [&] { r.elemente = 0; });
    } catch (const model::EroareFisier& e) {
        r.eroare = e.mesaj();
    }
    return r;
}

} // namespace

TEST(Citire, BombaDeBlocuriSeRefuzaInainteDeAFiConstruita) {
    // 10^8 circles from nested blocks, and one reference of 100,000 by
    // 100,000 copies: the count is known before the reference is expanded,
    // so nothing of it is built. So for ten million lines of ezdxf's nest.
    auto mesaj = [](const char* n, const char* ce, const char* limita) {
        return QStringLiteral("plan.dxf is too large to import: it holds %1 %2, more than %3.")
            .arg(n, ce, limita);
    };
    const QByteArray cuib = ostil_dxf::cuib(), grila = ostil_dxf::grila();
    EXPECT_LT(cuib.size(), 3000);
    EXPECT_LT(grila.size(), 250);
    const struct {
        QByteArray date;
        QString mesaj;
    } bombe[] = {
        {cuib, mesaj("100000000", "entities", "2000000")},
        {grila, mesaj("10000000000", "entities", "2000000")},
        {octeti("bomba.dxf"), mesaj("10000000", "entities", "2000000")},
        // Circles are shapes whatever their neighbours: counted exactly and
        // refused before the first is made, against the shape limit.
        {ostil_dxf::grila(1000, 1000), mesaj("1000000", "shapes", "200000")},
        {ostil_dxf::grila(200001, 1), mesaj("200001", "shapes", "200000")},
        {ostil_dxf::cu_blocuri(ostil_dxf::bloc("C", "0\nCIRCLE\n10\n0\n20\n0\n40\n1\n"),
                               dxf({{0, "CIRCLE"}, {10, "0"}, {20, "0"}, {40, "1"}}) +
                                   ostil_dxf::insert("C", 0, 200000, 1)),
         mesaj("200001", "shapes", "200000")},
    };
    for (const auto& c : bombe) {
        model::Document d;
        try {
            dxf_io::citeste_date(c.date, QStringLiteral("plan.dxf"), d);
            ADD_FAILURE() << "read";
        } catch (const model::EroareFisier& e) {
            EXPECT_EQ(e.mesaj(), c.mesaj);
        }
        EXPECT_TRUE(d.forme.isEmpty());
        EXPECT_EQ(d.layere.size(), 1);
        const Livrare l = livrare(c.date);
        EXPECT_LE(l.elemente, 1u) << c.mesaj.toStdString();
    }
    // A grid of copies that deliver nothing is no work, however large; one
    // of 2,000,000 lines is at the limit, one line more refused before the
    // grid is walked.
    const QByteArray gol = ostil_dxf::bloc("GOL", "");
    EXPECT_EQ(
        livrare(ostil_dxf::cu_blocuri(gol, ostil_dxf::insert("GOL", 0, 100000, 100000))).eroare,
        QString());
    const QByteArray linie = ostil_dxf::bloc("L", dxf({{0, "LINE"}, {11, "1"}}));
    const Livrare peste = livrare(
        ostil_dxf::cu_blocuri(linie, dxf({{0, "LINE"}}) + ostil_dxf::insert("L", 0, 2000, 1000)));
    EXPECT_EQ(peste.eroare, mesaj("2000001", "entities", "2000000"));
    EXPECT_EQ(peste.elemente, 1u);
}

TEST(Citire, BulgeUriasRamaneArc) {
    // A bulge beyond what a point list holds for an arc keeps the file's
    // circle: its segment becomes the two halves of the same arc, in both
    // kinds of polyline and for an arc a hair short of a full turn. The last
    // bulge of an open list belongs to no segment and only has to stay an arc.
    const QByteArray lw = dxf({{0, "LWPOLYLINE"},
                               {10, "0"},
                               {20, "0"},
                               {42, "200000"},
                               {10, "10"},
                               {20, "0"},
                               {42, "-1e11"}});
    const QByteArray vechi = dxf({{0, "POLYLINE"},
                                  {66, "1"},
                                  {70, "0"},
                                  {0, "VERTEX"},
                                  {10, "0"},
                                  {20, "0"},
                                  {42, "-200000"},
                                  {0, "VERTEX"},
                                  {10, "10"},
                                  {20, "0"},
                                  {0, "SEQEND"}});
    const QByteArray arc =
        dxf({{0, "ARC"}, {10, "0"}, {20, "0"}, {40, "5"}, {50, "0"}, {51, "359.9985"}});
    const double pi = std::numbers::pi;
    const double b_arc = std::tan(359.9985 * pi / 180 / 4);
    const struct {
        Punct2 a, b;
        double bulge;
    } fisier_[] = {
        {{0, 0}, {10, 0}, 200000},
        {{0, 0}, {10, 0}, -200000},
        {{5, 0}, {5 * std::cos(359.9985 * pi / 180), 5 * std::sin(359.9985 * pi / 180)}, b_arc}};
    const auto r = entitati(lw + vechi + arc);
    ASSERT_EQ(r.bucati.size(), 3u);
    for (size_t i = 0; i < 3; ++i) {
        const auto& f = fisier_[i];
        const Varfuri& vf = r.bucati[i].vf;
        ASSERT_EQ(vf.size(), 3u) << i;
        for (const Punct3& p : vf)
            EXPECT_FALSE(geometrie::e_control(p.b)) << p.b;
        const geometrie::ArcBulge k = geometrie::_bulge_arc(f.a, f.b, f.bulge);
        EXPECT_NEAR(std::hypot(vf[1].x - k.cx, vf[1].y - k.cy), k.r, 1e-9 * k.r) << i;
        EXPECT_NEAR(vf[2].x, f.b.x, 1e-9) << i;
        // The halves turn as far as the file's arc.
        EXPECT_NEAR(8 * std::atan(vf[0].b), 4 * std::atan(f.bulge), 1e-12) << i;
        EXPECT_EQ(vf[0].b, vf[1].b) << i;
        EXPECT_LE(std::fabs(vf[2].b), dxf_io::BULGE_MAX) << i;
    }
    // The near-full circle of the 10 mm chord has the file's radius of 500 m.
    model::Document d(QList<model::Layer>{});
    dxf_io::citeste_date(
        fisier(
            dxf({{0, "LWPOLYLINE"}, {10, "0"}, {20, "0"}, {42, "200000"}, {10, "10"}, {20, "0"}})),
        "plan.dxf", d, "mm");
    ASSERT_EQ(d.forme.size(), 1);
    const calcul::Calcul calc(d);
    const auto cut = calc.cutii.value(d.forme[0]->nume);
    EXPECT_NEAR(cut[2] - cut[0], 1e6, 1);
    EXPECT_NEAR(cut[3] - cut[1], 1e6, 1);
}
