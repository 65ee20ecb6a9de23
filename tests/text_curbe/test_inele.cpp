// Outline rings and filled areas of texts, taken from the pinned font.

#include "comun/font_fixat.h"

#include <QPainterPath>
#include <cmath>
#include <gtest/gtest.h>
#include <thread>

using text_curbe::Inel;
using text_curbe::inele_text;

namespace {

// The terms run from each point to the next, with no edge from the last back to the first, so the
// sum is an area only if the flattened points end where they began. For (0,0), (1,0), (0,1), (0,0)
// the terms are 0, 1 and 0, which gives 0.5.
double arie_cu_semn(const Inel& r) {
    // The flattened ring's shoelace area: positive counter-clockwise.
    const geometrie::Puncte p = geometrie::din_varfuri(r, true);
    double s = 0;
    for (size_t i = 0; i + 1 < p.size(); ++i)
        s += p[i].x * p[i + 1].y - p[i + 1].x * p[i].y;
    return s / 2;
}

// GEOS counts a lone polygon as one geometry and returns it as its own part 0, so one loop serves
// polygons and multipolygons. The parts are borrowed from g and must not be destroyed here.
int gauri(const GEOSGeometry* g) {
    GEOSContextHandle_t c = geos::context();
    int n = 0;
    for (int i = 0; i < GEOSGetNumGeometries_r(c, g); ++i)
        n += GEOSGetNumInteriorRings_r(c, GEOSGetGeometryN_r(c, g, i));
    return n;
}

} // namespace

TEST(FontQt, DefaultFamilyPixelSizeAndNoHinting) {
    const QFont f = text_curbe::font_qt();
    EXPECT_EQ(f.family(), "Arial");
    EXPECT_EQ(f.pixelSize(), 1000);
    EXPECT_EQ(f.hintingPreference(), QFont::PreferNoHinting);
    const QFont s = text_curbe::font_qt("Liberation Serif", 100);
    EXPECT_EQ(s.family(), "Liberation Serif");
    EXPECT_EQ(s.pixelSize(), 100);
    // family() repeats the name that was asked for, while QFontInfo reports the font Qt really
    // matched, so this line fails if the family is not available.
    EXPECT_EQ(QFontInfo(s).family(), "Liberation Serif");
}

TEST(IneleText, TextsWithoutContoursGiveNothing) {
    for (const QString t : {"", " ", "   "}) {
        EXPECT_TRUE(inele_text(t, "", 10, 0, 0, 0).empty()) << t.size();
        // A text with no area gives a null geometry, not an empty polygon, so a caller must test
        // the result before handing it to GEOS.
        EXPECT_EQ(text_curbe::arie_text(t, "", 10, 0, 0, 0), nullptr) << t.size();
    }
}

TEST(IneleText, RingsAreClosedImplicitlyWithWholeCurves) {
    // After the font come height, x, y, angle in degrees and the stretch along the baseline. The 7
    // below is a lower limit: S, o and 8 alone give 1 + 2 + 3 rings.
    const auto inele = inele_text("Sg&o8", "", 10, 3, -4, 25, 0.8);
    ASSERT_GE(inele.size(), 7u);
    for (const Inel& r : inele) {
        ASSERT_GE(r.size(), 3u);
        EXPECT_FALSE(geometrie::e_control(r.front().b)) << "a ring starts on an anchor";
        EXPECT_GT(std::hypot(r.front().x - r.back().x, r.front().y - r.back().y), 1e-6)
            << "the closing repeat is dropped";
        // Controls come in pairs, followed by an anchor or by the end of the ring.
        size_t i = 0;
        // An anchor moves i by one, a control pair by three, over the anchor that ends the curve.
        // In a ring of anchor, control, control, i goes 0, 1, 4 and jumps past the size of 3, so
        // the loop cannot test for equality.
        while (i < r.size()) {
            if (!geometrie::e_control(r[i].b)) {
                EXPECT_EQ(r[i].b, 0.0);
                ++i;
                continue;
            }
            ASSERT_LT(i + 1, r.size());
            EXPECT_EQ(r[i].b, geometrie::BEZ);
            EXPECT_EQ(r[i + 1].b, geometrie::BEZ);
            // When no vertex follows the pair, the curve ends on the ring's first anchor.
            if (i + 2 < r.size()) {
                EXPECT_FALSE(geometrie::e_control(r[i + 2].b));
            }
            i += 3;
        }
    }
}

TEST(IneleText, GlyphWithAHoleKeepsItsTwoOrientations) {
    const auto inele = inele_text("o", "", 10, 0, 0, 0);
    ASSERT_EQ(inele.size(), 2u);
    // Outer contour and hole turn opposite ways: neither was reversed.
    const double a0 = arie_cu_semn(inele[0]), a1 = arie_cu_semn(inele[1]);
    EXPECT_LT(a0 * a1, 0);
    // The outer contour is at index 0 because rings are sorted by smallest x and it reaches
    // further left than its hole.
    EXPECT_GT(std::abs(a0), std::abs(a1));

    const geos::Geometrie arie = text_curbe::arie_text("o", "", 10, 0, 0, 0);
    ASSERT_NE(arie, nullptr);
    EXPECT_EQ(GEOSGeomTypeId_r(geos::context(), arie.get()), GEOS_POLYGON);
    EXPECT_EQ(gauri(arie.get()), 1);
    EXPECT_NEAR(geos::arie(arie.get()), std::abs(a0) - std::abs(a1), 0.02 * std::abs(a0));
}

TEST(IneleText, FilledAreaIsEvenOddAndKeepsItsHoles) {
    // "oB" adds up its letters: two polygons with 1 + 2 holes. "i" gives two polygons because its
    // dot and stem do not touch.
    const struct {
        const char* text;
        int poligoane;
        int gauri;
    } cazuri[] = {{"I", 1, 0}, {"o", 1, 1}, {"B", 1, 2}, {"8", 1, 2}, {"i", 2, 0}, {"oB", 2, 3}};
    GEOSContextHandle_t c = geos::context();
    for (const auto& k : cazuri) {
        const geos::Geometrie a = text_curbe::arie_text(k.text, "", 10, 0, 0, 0);
        ASSERT_NE(a, nullptr) << k.text;
        EXPECT_EQ(GEOSGetNumGeometries_r(c, a.get()), k.poligoane) << k.text;
        EXPECT_EQ(gauri(a.get()), k.gauri) << k.text;
        // GEOSisValid_r returns 0 for an invalid geometry but 2 for an exception, so the result is
        // compared with 1 and not used as a truth value.
        EXPECT_EQ(GEOSisValid_r(c, a.get()), 1) << k.text;
    }
}

TEST(IneleText, AreaIsSimplifiedWithinItsTolerance) {
    // The simplified outline and the true curves stay within h x NETEZIRE of
    // each other (plus the flattenings' own error), both ways.
    GEOSContextHandle_t c = geos::context();
    // Gives the largest distance from the points to g. It is one-sided: points that cover just a
    // part of g would still score 0, so the test calls it in both directions.
    const auto abatere = [&](const QList<Punct2>& puncte, const GEOSGeometry* g) {
        double m = 0;
        for (const Punct2& q : puncte) {
            double d = 0;
            EXPECT_EQ(GEOSDistance_r(c, geos::punct(q.x, q.y).get(), g, &d), 1);
            m = std::max(m, d);
        }
        return m;
    };
    for (const double h : {10.0, 40.0}) {
        const auto inele = inele_text("S", "", h, 0, 0, 0);
        const geos::Geometrie arie = text_curbe::arie_text("S", "", h, 0, 0, 0);
        ASSERT_EQ(inele.size(), 1u);
        ASSERT_NE(arie, nullptr);
        const geometrie::Puncte p = geometrie::din_varfuri(inele[0], true);
        const QList<Punct2> contur(p.cbegin(), p.cend());
        // The ring is measured and not the polygon, because a point inside a polygon is at
        // distance 0 from it. The ring is borrowed from arie, which must outlive it.
        const GEOSGeometry* coaja = GEOSGetExteriorRing_r(c, arie.get());
        const double lim = h * text_curbe::NETEZIRE + 0.0005 * h;
        EXPECT_LT(abatere(contur, coaja), lim) << h;
        EXPECT_LT(abatere(geos::coordonate(coaja), geos::linie(contur).get()), lim) << h;
        // Simplified: far fewer corners than the curves flattened finely.
        EXPECT_LT(geos::coordonate(coaja).size() * 4, contur.size()) << h;
    }
}

TEST(IneleText, PlacementMovesTurnsAndStretchesAlongTheBaseline) {
    const auto baza = inele_text("Ag", "", 10, 0, 0, 0);
    ASSERT_FALSE(baza.empty());
    double sus = -1e9, jos = 1e9;
    for (const Inel& r : baza)
        for (const Punct3& p : r) {
            sus = std::max(sus, p.y);
            jos = std::min(jos, p.y);
        }
    EXPECT_GT(sus, 6.0);  // the capital rises above the baseline
    EXPECT_LT(jos, -1.0); // the descender goes below it

    const struct {
        const char* caz;
        double h, x, y, a, kx;
    } cazuri[] = {
        {"moved", 10, 12, -7, 0, 1},      {"double height", 20, 0, 0, 0, 1},
        {"half width", 10, 0, 0, 0, 0.5}, {"quarter turn", 10, 0, 0, 90, 1},
        {"all of it", 7, 5, 9, -33, 1.7},
    };
    for (const auto& k : cazuri) {
        const auto inele = inele_text("Ag", "", k.h, k.x, k.y, k.a, k.kx);
        ASSERT_EQ(inele.size(), baza.size()) << k.caz;
        // The base was made at height 10, so h / 10 is the scale. In the last case s is 0.7, which
        // makes u = 1.19 x and v = 0.7 y before the turn by -33 degrees.
        const double s = k.h / 10, t = k.a * M_PI / 180;
        // Base (u, v) at 10 mm, stretched along u only, scaled, turned and moved.
        const auto asteptat = [&](const Punct3& p) {
            const double u = p.x * k.kx * s, v = p.y * s;
            return Punct2{k.x + u * std::cos(t) - v * std::sin(t),
                          k.y + u * std::sin(t) + v * std::cos(t)};
        };
        // The sort by smallest x may order rings differently once turned:
        // compare each base ring with the placed ring that starts at its image.
        for (const Inel& r : baza) {
            const Punct2 q = asteptat(r.front());
            // This address points into inele, so the search below must loop by reference; a copy
            // would be gone after its pass.
            const Inel* gasit = nullptr;
            for (const Inel& o : inele)
                if (std::hypot(o.front().x - q.x, o.front().y - q.y) < 1e-9) gasit = &o;
            ASSERT_NE(gasit, nullptr) << k.caz;
            ASSERT_EQ(gasit->size(), r.size()) << k.caz;
            for (size_t i = 0; i < r.size(); ++i) {
                const Punct2 e = asteptat(r[i]);
                EXPECT_NEAR((*gasit)[i].x, e.x, 1e-9) << k.caz;
                EXPECT_NEAR((*gasit)[i].y, e.y, 1e-9) << k.caz;
                EXPECT_EQ((*gasit)[i].b, r[i].b) << k.caz;
            }
        }
    }
}

TEST(IneleText, RingsSortStablyBySmallestX) {
    // A colon's two dots share their smallest x: they keep the path's order.
    const auto inele = inele_text(":o:", "", 10, 0, 0, 0);
    const auto min_x = [](const Inel& r) {
        double m = r.front().x;
        for (const Punct3& p : r)
            m = std::min(m, p.x);
        return m;
    };
    for (size_t i = 1; i < inele.size(); ++i)
        EXPECT_LE(min_x(inele[i - 1]), min_x(inele[i]));

    QPainterPath cale;
    cale.addText(QPointF(0, 0), text_curbe::font_qt(""), ":o:");
    QList<double> porniri; // y of every contour's start, in path order (design pixels, down)
    // The path is laid out at 1000 pixels and the rings at height 10, hence the division by 100;
    // the sign turns because Qt's y runs down.
    for (int i = 0; i < cale.elementCount(); ++i)
        if (cale.elementAt(i).isMoveTo()) porniri.append(-cale.elementAt(i).y / 100);
    // Finds a ring by the height of its start and returns the first match. Both colons start their
    // dots at the same heights, so the index tells rings apart within one colon, not between the
    // two.
    const auto ordine = [&](const Inel& r) {
        for (qsizetype k = 0; k < porniri.size(); ++k)
            if (std::abs(porniri[k] - r.front().y) < 1e-9) return k;
        return qsizetype{-1};
    };
    // The first colon's dots: equal keys, path order kept.
    ASSERT_GE(inele.size(), 2u);
    // The keys must be exactly equal, or the order would follow from x and say nothing about
    // stability.
    ASSERT_EQ(min_x(inele[0]), min_x(inele[1]));
    EXPECT_LT(ordine(inele[0]), ordine(inele[1]));
}

TEST(IneleText, WorkerThreadGetsTheSameRings) {
    std::vector<Inel> pe_lucrator;
    // Both threads build rings at the same time and in different fonts; the loops' own results are
    // dropped.
    std::thread t([&] {
        for (int i = 0; i < 50; ++i)
            inele_text(QString::number(i), "Liberation Serif", 5, 0, 0, 0);
        pe_lucrator = inele_text("Worker g", "", 12, 1, 2, 30);
    });
    for (int i = 0; i < 50; ++i)
        inele_text(QString::number(i), "", 5, 0, 0, 0);
    // The join must come before pe_lucrator is read: it ends the worker's writing and makes the
    // result visible to this thread.
    t.join();
    EXPECT_EQ(pe_lucrator, inele_text("Worker g", "", 12, 1, 2, 30));
    // Two empty results would also compare equal above.
    EXPECT_FALSE(pe_lucrator.empty());
}
