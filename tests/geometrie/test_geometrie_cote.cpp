/*
 * Checks text boxes and the geometry of linear and angular dimensions against fixed coordinates.
 * Small helpers build the key-to-value maps that the tested functions read, and results are
 * compared corner by corner or field by field. MASURA_TEXT is global state shared by the tests: it
 * decides whether text_cutie measures or estimates, so a test that changes it has to put the old
 * value back. A missing required key must end in EroareCheie.
 */
#include "geometrie/geometrie.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>

using namespace geometrie;

namespace {

// The default tolerance suits expectations written with four decimals, such as 14.1421; exact
// cases pass a tighter one.
void aproape(Punct2 a, Punct2 b, double tol = 1e-4) {
    EXPECT_NEAR(a.x, b.x, tol);
    EXPECT_NEAR(a.y, b.y, tol);
}

void aproape(const Colturi& a, const Colturi& b, double tol = 1e-4) {
    for (size_t i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        aproape(a[i], b[i], tol);
    }
}

// Without o the key is left out of the map altogether, which is not the same case as passing 0.
ValoriEvaluate cota(double x1, double y1, double x2, double y2, double d,
                    std::optional<double> o = std::nullopt) {
    ValoriEvaluate v{{"x1", x1}, {"y1", y1}, {"x2", x2}, {"y2", y2}, {"d", d}};
    if (o) v["o"] = *o;
    return v;
}

ValoriEvaluate unghi(double d) {
    return {{"x1", 0},  {"y1", 0}, {"x2", 10}, {"y2", 0}, {"x3", 0},
            {"y3", 10}, {"d", d},  {"o", 3},   {"ht", 10}};
}

// Restores the measuring hook whatever a test does with it.
struct FaraMasura : ::testing::Test {
    void SetUp() override {
        // Saved before it is cleared, so tests of this fixture start from the estimate and
        // TearDown can bring the old function back.
        salvata = MASURA_TEXT;
        MASURA_TEXT = nullptr;
    }
    void TearDown() override { MASURA_TEXT = salvata; }
    MasuraText salvata;
};

} // namespace

TEST(GeometrieCote, TextWidthFactor) {
    // kx is a percentage turned into a factor with a floor of 0.01: 50 gives 0.5, while 0 and -20
    // are raised to the floor that 1 reaches by itself. A missing kx means 1.0.
    const struct {
        std::optional<double> kx;
        double f;
    } cazuri[] = {{100, 1.0}, {50, 0.5}, {0, 0.01}, {-20, 0.01}, {1, 0.01}, {std::nullopt, 1.0}};
    for (const auto& c : cazuri) {
        ValoriEvaluate v;
        if (c.kx) v["kx"] = *c.kx;
        EXPECT_DOUBLE_EQ(lat_text(v), c.f);
    }
}

TEST_F(FaraMasura, EstimatedTextBoxes) {
    // The estimate gives a character 0.6 of the height, so "abc" at h 10 is 18 wide. An empty text
    // counts as one character: with kx 50 it takes 0.6 * 10 * 0.5 = 3, from x 5 to 8. A negative
    // height mirrors the box through its origin on both axes.
    const struct {
        const char* nume;
        ValoriEvaluate v;
        QString text;
        Colturi asteptat;
    } cazuri[] = {
        {"three characters",
         {{"x", 0}, {"y", 0}, {"h", 10}},
         "abc",
         {{{0, 0}, {18, 0}, {18, 10}, {0, 10}}}},
        {"turned 90",
         {{"x", 0}, {"y", 0}, {"h", 10}, {"a", 90}},
         "abc",
         {{{0, 0}, {0, 18}, {-10, 18}, {-10, 0}}}},
        {"empty, narrow",
         {{"x", 5}, {"y", 5}, {"h", 10}, {"kx", 50}},
         "",
         {{{5, 5}, {8, 5}, {8, 15}, {5, 15}}}},
        {"kx 0",
         {{"x", 0}, {"y", 0}, {"h", 10}, {"kx", 0}},
         "ab",
         {{{0, 0}, {0.12, 0}, {0.12, 10}, {0, 10}}}},
        {"zero height", {{"x", 2}, {"y", 3}, {"h", 0}}, "abc", {{{2, 3}, {2, 3}, {2, 3}, {2, 3}}}},
        {"negative height",
         {{"x", 0}, {"y", 0}, {"h", -10}},
         "abc",
         {{{0, 0}, {-18, 0}, {-18, -10}, {0, -10}}}},
        // Code points, not UTF-16 units: one character outside the BMP and a degree sign.
        {"code points",
         {{"x", 0}, {"y", 0}, {"h", 10}},
         QString::fromUtf8("\xF0\x9F\x98\x80°"),
         {{{0, 0}, {12, 0}, {12, 10}, {0, 10}}}},
    };
    for (const auto& c : cazuri) {
        SCOPED_TRACE(c.nume);
        aproape(text_cutie(c.v, c.text), c.asteptat, 1e-12);
    }
    EXPECT_THROW(text_cutie({{"x", 0}, {"y", 0}}, "a"), EroareCheie);
}

TEST_F(FaraMasura, MeasuredTextBoxesAreScaledRotatedAndPlaced) {
    QString vazut_text, vazut_font;
    // The lambda refers to two locals of this test, so it must not stay installed afterwards;
    // TearDown replaces it.
    MASURA_TEXT = [&](const QString& t, const QString& f) {
        vazut_text = t;
        vazut_font = f;
        return CutieText{0.1, -0.2, 2.1, 0.7};
    };
    const Colturi c = text_cutie({{"x", 1}, {"y", 1}, {"h", 10}, {"kx", 50}}, "Ag", "Serif");
    EXPECT_EQ(vazut_text, "Ag");
    EXPECT_EQ(vazut_font, "Serif");
    // The measured box is in units of the height, and kx scales x alone: x starts at 1 + 0.1 * 10
    // * 0.5 = 1.5, y at 1 - 0.2 * 10 = -1.
    aproape(c, {{{1.5, -1}, {11.5, -1}, {11.5, 8}, {1.5, 8}}}, 1e-12);
}

TEST(GeometrieCote, LinearDimensions) {
    // With o 0 the line lies d beyond the outer point: max(0, 20) + 10 = 30, or min(0, 20) - 10 =
    // -10 for a negative d. With o 1 the same holds for x. An aligned line moves along the left
    // normal of p1 to p2: (30, 40) / 50 gives (-0.8, 0.6), times 10 is (-8, 6). Fractions of o are
    // cut off, so 1.9 means 1, and 2, 5, -1 and NaN all mean aligned.
    const struct {
        const char* nume;
        ValoriEvaluate v;
        Punct2 q1, q2;
        double val, ung;
        Punct2 n;
    } cazuri[] = {
        {"horizontal", cota(0, 0, 100, 20, 10), {0, 30}, {100, 30}, 100, 0, {0, 1}},
        {"horizontal below", cota(0, 0, 100, 20, -10), {0, -10}, {100, -10}, 100, 0, {0, -1}},
        {"vertical", cota(0, 0, 20, 50, 5, 1), {25, 0}, {25, 50}, 50, 90, {1, 0}},
        {"vertical left", cota(0, 0, 20, 50, -5, 1), {-5, 0}, {-5, 50}, 50, 90, {-1, 0}},
        {"aligned", cota(0, 0, 30, 40, 10, 2), {-8, 6}, {22, 46}, 50, 53.1301, {-0.8, 0.6}},
        {"aligned leftwards", cota(100, 0, 0, 0, 10, 2), {100, -10}, {0, -10}, 100, 0, {0, -1}},
        {"aligned downwards", cota(0, 100, 0, 0, 10, 2), {10, 100}, {10, 0}, 100, 90, {1, 0}},
        {"aligned upwards", cota(0, 0, 0, 100, 10, 2), {-10, 0}, {-10, 100}, 100, 90, {-1, 0}},
        {"coincident", cota(5, 5, 5, 5, 10, 2), {5, 5}, {5, 5}, 0, 0, {0, 0}},
        {"o 2.7 is aligned",
         cota(0, 0, 30, 40, 10, 2.7),
         {-8, 6},
         {22, 46},
         50,
         53.1301,
         {-0.8, 0.6}},
        {"o 5 is aligned", cota(0, 0, 30, 40, 10, 5), {-8, 6}, {22, 46}, 50, 53.1301, {-0.8, 0.6}},
        {"o -1 is aligned",
         cota(0, 0, 30, 40, 10, -1),
         {-8, 6},
         {22, 46},
         50,
         53.1301,
         {-0.8, 0.6}},
        {"o 1.9 is vertical", cota(0, 0, 20, 50, 5, 1.9), {25, 0}, {25, 50}, 50, 90, {1, 0}},
        {"no o is horizontal", cota(0, 0, 100, 20, 10), {0, 30}, {100, 30}, 100, 0, {0, 1}},
        {"NaN o is aligned",
         cota(0, 0, 30, 40, 10, std::numeric_limits<double>::quiet_NaN()),
         {-8, 6},
         {22, 46},
         50,
         53.1301,
         {-0.8, 0.6}},
    };
    for (const auto& c : cazuri) {
        SCOPED_TRACE(c.nume);
        const CotaGeometrie g = cota_geometrie(c.v);
        EXPECT_FALSE(g.e_unghi());
        EXPECT_TRUE(g.arc.empty());
        EXPECT_EQ(g.p1, (Punct2{c.v["x1"], c.v["y1"]}));
        aproape(g.q1, c.q1, 1e-9);
        aproape(g.q2, c.q2, 1e-9);
        EXPECT_NEAR(g.val, c.val, 1e-9);
        // The angle ignores the direction of travel: leftwards gives 0, not 180, and downwards
        // gives 90, the same as upwards.
        EXPECT_NEAR(g.ung, c.ung, 1e-4);
        aproape(g.n, c.n, 1e-12);
    }
    EXPECT_THROW(cota_geometrie({{"x1", 0}, {"y1", 0}, {"x2", 1}, {"y2", 1}}), EroareCheie);
}

TEST(GeometrieCote, LabelBoxes) {
    ValoriEvaluate h = cota(0, 0, 100, 20, 10);
    h["ht"] = 10;
    // The line is at y 30 with its middle at x 50. Three characters take 18, hence 41 to 59, and a
    // gap of 3.5 puts the near edge at 33.5.
    aproape(cota_text_cutie(h, "100"), {{{41, 33.5}, {59, 33.5}, {59, 43.5}, {41, 43.5}}}, 1e-9);
    h["d"] = -10;
    aproape(cota_text_cutie(h, "100"), {{{41, -23.5}, {59, -23.5}, {59, -13.5}, {41, -13.5}}},
            1e-9);
    ValoriEvaluate v = cota(0, 0, 20, 50, 5, 1);
    v["ht"] = 10;
    aproape(cota_text_cutie(v, "50"), {{{38.5, 19}, {38.5, 31}, {28.5, 31}, {28.5, 19}}}, 1e-9);
    // Empty label: one character; no ht: 10 mm.
    aproape(cota_text_cutie(cota(0, 0, 100, 20, 10), ""),
            {{{47, 33.5}, {53, 33.5}, {53, 43.5}, {47, 43.5}}}, 1e-9);
    // A height of zero or less is raised to 0.001.
    ValoriEvaluate z = cota(0, 0, 100, 0, 0);
    z["ht"] = -3;
    const Colturi c = cota_text_cutie(z, "a");
    EXPECT_NEAR(c[2].y - c[1].y, 0.001, 1e-12);
    // The estimate holds even with a measuring function installed.
    const MasuraText salvata = MASURA_TEXT;
    // There is no fixture here, so the hook is restored by hand. The check in between uses EXPECT,
    // which carries on after a failure; an ASSERT in this body could return with the lambda still
    // installed.
    MASURA_TEXT = [](const QString&, const QString&) { return CutieText{0, 0, 100, 100}; };
    aproape(cota_text_cutie(v, "50"), {{{38.5, 19}, {38.5, 31}, {28.5, 31}, {28.5, 19}}}, 1e-9);
    MASURA_TEXT = salvata;
}

TEST(GeometrieCote, AngleDimensions) {
    const CotaGeometrie a = cota_geometrie(unghi(20));
    ASSERT_TRUE(a.e_unghi());
    EXPECT_NEAR(a.val, 90, 1e-9);
    aproape(a.q1, {20, 0});
    aproape(a.q2, {0, 20});
    aproape(*a.mid, {14.1421, 14.1421});
    aproape(a.n, {0.7071, 0.7071});
    // The tangent at the middle of the arc points to 135 degrees and is turned by 180 to -45. t1
    // and t2 are the tangents at q1 and q2, both pointing into the arc.
    EXPECT_NEAR(a.ung, -45, 1e-9);
    aproape(*a.t1, {0, 1});
    aproape(*a.t2, {1, 0});
    aproape(*a.varf, {0, 0});
    // 90 degrees in steps of 5 make 18, and one more segment makes 19, so 20 points.
    EXPECT_EQ(a.arc.size(), 20u);
    for (const Punct2& p : a.arc)
        EXPECT_NEAR(std::hypot(p.x, p.y), 20, 1e-9);
    aproape(cota_text_cutie(unghi(20), "90°"),
            {{{10.253, 22.981}, {22.981, 10.253}, {30.052, 17.3241}, {17.3241, 30.052}}}, 1e-3);

    // A negative d swaps the two arms and measures the rest of the turn, 360 - 90 = 270, at radius
    // 20.
    const CotaGeometrie b = cota_geometrie(unghi(-20));
    EXPECT_EQ(b.p1, (Punct2{0, 10}));
    EXPECT_EQ(b.p2, (Punct2{10, 0}));
    EXPECT_NEAR(b.val, 270, 1e-9);
    aproape(b.q1, {0, 20});
    aproape(b.q2, {20, 0});
    aproape(*b.mid, {-14.1421, -14.1421});
    aproape(b.n, {-0.7071, -0.7071});
    EXPECT_NEAR(b.ung, -45, 1e-9);
    aproape(*b.t1, {-1, 0});
    aproape(*b.t2, {0, -1});
    // The arc runs through the west and the south of the circle.
    double xmin = 0, ymin = 0;
    for (const Punct2& p : b.arc) {
        EXPECT_NEAR(std::hypot(p.x, p.y), 20, 1e-9);
        xmin = std::min(xmin, p.x);
        ymin = std::min(ymin, p.y);
    }
    // The samples lie on the circle but may miss its exact west and south points, hence the
    // tolerance of the arc's allowed deviation.
    EXPECT_NEAR(xmin, -20, ABATERE_ARC);
    EXPECT_NEAR(ymin, -20, ABATERE_ARC);
    aproape(
        cota_text_cutie(unghi(-20), "270°"),
        {{{-32.1734, -15.2028}, {-15.2028, -32.1734}, {-8.1317, -25.1023}, {-25.1023, -8.1317}}},
        1e-3);

    ValoriEvaluate acelasi = unghi(20);
    acelasi["x3"] = 20;
    acelasi["y3"] = 0;
    const CotaGeometrie c = cota_geometrie(acelasi);
    // Arms in the same direction measure 0, yet the arc drawn is a whole turn: 72 steps plus one,
    // so 74 points.
    EXPECT_EQ(c.val, 0);
    aproape(c.q1, {20, 0});
    aproape(c.q2, {20, 0});
    EXPECT_EQ(c.arc.size(), 74u);
    EXPECT_NEAR(c.ung, 90, 1e-9);
    aproape(c.n, {1, 0});

    const CotaGeometrie zero = cota_geometrie(unghi(0));
    EXPECT_NEAR(zero.val, 90, 1e-9);
    for (const Punct2& p : zero.arc)
        aproape(p, {0, 0}, 1e-8);

    EXPECT_THROW(cota_unghi({{"x1", 0}, {"y1", 0}, {"x2", 1}, {"y2", 1}, {"d", 1}}), EroareCheie);
}

TEST(GeometrieCote, RadiusThroughTheCursor) {
    const struct {
        double cx, cy, r;
    } cazuri[] = {{5, 5, 7.0710678}, {-5, -5, -7.0710678}, {3, -4, -5}, {10, 0, 10}, {0, 10, 10}};
    // The size is the cursor's distance from the vertex, and the sign tells the side: positive
    // inside the 90 degrees between the arms or on an arm, negative elsewhere. Such a value
    // matches the meaning of d in the angle test above.
    for (const auto& c : cazuri)
        EXPECT_NEAR(unghi_cota(0, 0, 10, 0, 0, 10, c.cx, c.cy), c.r, 1e-6) << c.cx << " " << c.cy;
}
