/*
 * Checks the geometry behind form tool profiles, from source outlines to the finished silhouette.
 * Drawing shapes and DXF files go in and come out as polylines in millimetres; half profiles are
 * then mirrored about the axis x = 0 or reduced to their key points. Straight outlines and
 * profiles are compared point by point, while flattened curves are held to a small deviation from
 * the true circle.
 */
#include "profil_scula/profil_scula.h"

#include "calcul/calcul.h"
#include "comun/temp.h"
#include "model/model.h"

#include <QFile>
#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>

using profil_scula::Polilinie;
using profil_scula::PunctProfil;
using Profil = std::vector<PunctProfil>;

namespace {

const QString DATE = QStringLiteral(QUILVANE_DATE_PROFIL);

model::FormaPtr forma(const char* nume, const QString& tip, model::Campuri c) {
    return std::make_shared<model::Forma>(QString::fromLatin1(nume), tip, QStringLiteral("CONTUR"),
                                          std::move(c));
}

// The largest radial error over the vertices alone: the sag of the chords between them is not
// measured, and an empty line gives 0.
double abatere_cerc(const Polilinie& l, double cx, double cy, double r) {
    double d = 0;
    for (const Punct2& p : l)
        d = std::max(d, std::abs(std::hypot(p.x - cx, p.y - cy) - r));
    return d;
}

TEST(LiniiProfil, EachShapeKindGivesItsOutlineInOrder) {
    model::Document doc;
    doc.forme.append(forma("T1", model::TEXT, {{"x", "0"}, {"y", "0"}}));
    doc.forme.append(
        forma("L1", model::LINIE, {{"x1", "1"}, {"y1", "2"}, {"x2", "4"}, {"y2", "6"}}));
    doc.forme.append(forma("C1", model::CERC, {{"cx", "10"}, {"cy", "0"}, {"r", "1.5"}}));
    doc.forme.append(
        forma("A1", model::ARC, {{"cx", "0"}, {"cy", "0"}, {"r", "5"}, {"a1", "0"}, {"a2", "90"}}));
    doc.forme.append(
        forma("D1", model::DREPTUNGHI, {{"x", "0"}, {"y", "0"}, {"w", "4"}, {"h", "2"}}));
    // The vertices and the ring are offsets from the shape's x and y: with x at 100, the vertex 10
    // lands at 110 and the ring's 2 at 102.
    auto p = forma("P1", model::POLILINIE, {{"x", "100"}, {"y", "0"}});
    p->puncte = {{"0", "0", "0"}, {"10", "0", "0"}, {"10", "10", "0"}, {"0", "10", "0"}};
    p->inchisa = false;
    p->inele = {{{"2", "2", "0"}, {"4", "2", "0"}, {"4", "4", "0"}}};
    doc.forme.append(p);
    const calcul::Calcul calc(doc);

    const std::vector<Polilinie> l = profil_scula::linii_din_forme(doc.forme.lista(), calc);
    // The text gives no outline and the polyline gives two, itself and its ring, so six shapes
    // make six lines and l[0] is L1.
    ASSERT_EQ(l.size(), 6u);
    EXPECT_EQ(l[0], (Polilinie{{1, 2}, {4, 6}}));
    // a 3 mm circle flattened to Qt's sag at a hundredfold scale
    EXPECT_EQ(l[1].front(), l[1].back());
    EXPECT_GT(l[1].size(), 40u);
    EXPECT_LT(abatere_cerc(l[1], 10, 0, 1.5), 0.003);
    // the arc: open, from 0 degrees counter-clockwise to 90
    EXPECT_NEAR(l[2].front().x, 5, 1e-9);
    EXPECT_NEAR(l[2].back().y, 5, 1e-9);
    EXPECT_LT(abatere_cerc(l[2], 0, 0, 5), 0.003);
    EXPECT_EQ(l[3].front(), l[3].back());
    // Four corners plus the first one repeated to close the outline.
    EXPECT_EQ(l[3].size(), 5u);
    // the open polyline stays open, its ring is closed
    EXPECT_EQ(l[4], (Polilinie{{100, 0}, {110, 0}, {110, 10}, {100, 10}}));
    EXPECT_EQ(l[5], (Polilinie{{102, 2}, {104, 2}, {104, 4}, {102, 2}}));

    // the order is the order given, not the drawing's
    QList<model::FormaPtr> inversate{doc.forme.lista()[4], doc.forme.lista()[1]};
    // Index 4 is the rectangle and index 1 the line, so the line must now come second.
    const auto r = profil_scula::linii_din_forme(inversate, calc);
    ASSERT_EQ(r.size(), 2u);
    EXPECT_EQ(r[1], l[0]);
    EXPECT_TRUE(profil_scula::linii_din_forme({doc.forme.lista()[0]}, calc).empty());
}

TEST(LiniiProfil, DxfInInchesComesBackInMillimetresWithJoinedPieces) {
    const std::vector<Polilinie> l = profil_scula::linii_din_dxf(DATE + "/inch.dxf");
    ASSERT_EQ(l.size(), 2u);
    std::vector<Polilinie> ordonate = l;
    // Sorting by vertex count frees the test from the order of the result: the joined path has
    // three points, the flattened circle far more.
    std::sort(ordonate.begin(), ordonate.end(),
              [](const Polilinie& a, const Polilinie& b) { return a.size() < b.size(); });
    const Polilinie& unite = ordonate[0];
    ASSERT_EQ(unite.size(), 3u);
    // At 25.4 mm to the inch, 50.8 is 2 inches. The vertices are looked up in any order, as the
    // joined path may run from either end.
    for (const Punct2 asteptat : {Punct2{0, 0}, Punct2{25.4, 0}, Punct2{25.4, 50.8}}) {
        const bool gasit = std::any_of(unite.begin(), unite.end(), [&](const Punct2& p) {
            return std::hypot(p.x - asteptat.x, p.y - asteptat.y) < 1e-9;
        });
        EXPECT_TRUE(gasit) << asteptat.x << ", " << asteptat.y;
    }
    // Centre (3, 1) and radius 0.5 in inches.
    EXPECT_LT(abatere_cerc(ordonate[1], 76.2, 25.4, 12.7), 0.005);
}

TEST(LiniiProfil, DxfErrorsReachTheCaller) {
    FolderTemporar tmp;
    EXPECT_THROW(profil_scula::linii_din_dxf(tmp.cale("lipsa.dxf")), Eroare);
    // The coordinate under group 10 is a word and the text stops before ENDSEC, which must throw
    // instead of giving an empty list.
    scrie_fixtura(tmp.cale("rau.dxf"), "0\nSECTION\n2\nENTITIES\n0\nLINE\n10\nnu\n");
    EXPECT_THROW(profil_scula::linii_din_dxf(tmp.cale("rau.dxf")), Eroare);
    scrie_fixtura(
        tmp.cale("text.dxf"),
        "0\nSECTION\n2\nENTITIES\n0\nTEXT\n8\n0\n10\n0\n20\n0\n40\n1\n1\nHi\n0\nENDSEC\n0\nEOF\n");
    // A well-formed file without outlines is no error.
    EXPECT_TRUE(profil_scula::linii_din_dxf(tmp.cale("text.dxf")).empty());
}

// The expected left half is the profile read backwards with x negated, skipping points whose x is
// not above 1e-9, since mirroring those would double them. In the last case 1e-9 stays single and
// 2e-9 gains -2e-9.
TEST(Silueta, MirrorsThePointsOffTheAxisOnce) {
    struct Caz {
        Profil profil;
        Polilinie asteptat;
    };
    const Caz cazuri[] = {
        {{}, {}},
        {{{3, 0}}, {}},
        {{{0, 0}, {3, 0}, {9, 6}, {9, 12}},
         {{-9, 12}, {-9, 6}, {-3, 0}, {0, 0}, {3, 0}, {9, 6}, {9, 12}}},
        // no point on the axis: the tip edge runs from -3 to 3
        {{{3, 0}, {3, 5}}, {{-3, 5}, {-3, 0}, {3, 0}, {3, 5}}},
        // on the axis at the end, and the strict 1e-9 limit
        {{{2, 0}, {0, 4}}, {{-2, 0}, {2, 0}, {0, 4}}},
        {{{0, 0}, {1e-9, 1}, {2e-9, 2}}, {{-2e-9, 2}, {0, 0}, {1e-9, 1}, {2e-9, 2}}},
    };
    for (const Caz& c : cazuri)
        EXPECT_EQ(profil_scula::silueta(c.profil), c.asteptat) << c.profil.size();
}

TEST(Silueta, KeyPointsSimplifyAtFiveHundredthsNotTheProfileTolerance) {
    // A point exactly 0.05 off the chord is dropped; at 0.06 it stays.
    EXPECT_EQ(profil_scula::puncte_cheie({{0, 0}, {1, 0.05}, {2, 0}}), (Profil{{0, 0}, {2, 0}}));
    EXPECT_EQ(profil_scula::puncte_cheie({{0, 0}, {1, 0.03}, {1.5, 0.02}, {2, 0}}),
              (Profil{{0, 0}, {2, 0}}));
    EXPECT_EQ(profil_scula::puncte_cheie({{0, 0}, {1, 0.06}, {2, 0}}),
              (Profil{{0, 0}, {1, 0.06}, {2, 0}}));
    EXPECT_EQ(profil_scula::puncte_cheie({{0, 0}, {5, 5}}), (Profil{{0, 0}, {5, 5}}));
}

} // namespace
