/*
 * Checks how vertex lists that mix anchors, arc bulges and Bezier controls are split into segments
 * and flattened to polylines, and how the results are memoised. The plain tests cover
 * classification, segment building, control lookup and the cubic formula, which flattening is then
 * checked against. The memo tests share one store that outlives a single test and is visible to
 * other threads, so they run on a fixture that empties it. Their exact entry counts hold only from
 * that empty, enabled state.
 */
#include "geometrie/geometrie.h"

#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <thread>

using namespace geometrie;

namespace {

// Put in a vertex's b field, this makes the vertex a control point instead of an anchor with a
// bulge.
constexpr double C = BEZ;

// Resets the store on both sides of a test: entry counts must start from zero, and a test that
// switches the memo off must not leave it off for the next one.
struct GeometrieMemo : ::testing::Test {
    void SetUp() override {
        seteaza_memo(true);
        goleste_memo();
    }
    void TearDown() override {
        seteaza_memo(true);
        goleste_memo();
    }
};

} // namespace

TEST(GeometrieBezier, ControlPointTest) {
    // The limit is inclusive and applies to the magnitude: 100000 and -100000 are controls, while
    // 99999.99 is still an ordinary bulge.
    const struct {
        double b;
        bool control;
    } cazuri[] = {{100000.0, true},  {1000000.0, true}, {-1000000.0, true}, {-100000.0, true},
                  {99999.99, false}, {-99999.9, false}, {0.0, false},       {1.0, false}};
    for (const auto& c : cazuri)
        EXPECT_EQ(e_control(c.b), c.control) << c.b;
    EXPECT_FALSE(are_bezier({}));
    EXPECT_FALSE(are_bezier({{0, 0, 0}, {1, 1, 0.5}}));
    EXPECT_TRUE(are_bezier({{0, 0, 0}, {1, 1, -C}}));
}

TEST(GeometrieBezier, SegmentsOfAnchorsAndControls) {
    const Punct3 A{0, 0, 0}, K{1, 1, C};
    // Each expected segment is start index, control indices, end index. With the closed flag not
    // given, a control at either end of the list closes it: in K A A the curve from 2 back to 1
    // takes control 0. An explicit false drops such a curve, and plain anchors stay open unless
    // the flag is true.
    const struct {
        const char* nume;
        Varfuri vf;
        Inchisa inchisa;
        std::vector<Segment> asteptat;
    } cazuri[] = {
        {"A0 C1 C2 A3 C4 C5, not given",
         {A, K, K, A, K, K},
         std::nullopt,
         {{0, {1, 2}, 3}, {3, {4, 5}, 0}}},
        {"A0 C1 C2 A3 C4 C5, open", {A, K, K, A, K, K}, false, {{0, {1, 2}, 3}}},
        {"C0 A1 A2, not given", {K, A, A}, std::nullopt, {{1, {}, 2}, {2, {0}, 1}}},
        {"A0 C1 C2, not given", {A, K, K}, std::nullopt, {{0, {1, 2}, 0}}},
        {"A0 C1 C2, open", {A, K, K}, false, {}},
        {"single anchor, closed", {A}, true, {{0, {}, 0}}},
        {"three anchors, open", {A, A, A}, false, {{0, {}, 1}, {1, {}, 2}}},
        {"three anchors, not given", {A, A, A}, std::nullopt, {{0, {}, 1}, {1, {}, 2}}},
        {"three anchors, closed", {A, A, A}, true, {{0, {}, 1}, {1, {}, 2}, {2, {}, 0}}},
        {"controls only", {K, K}, true, {}},
        {"empty", {}, std::nullopt, {}},
    };
    for (const auto& c : cazuri)
        EXPECT_EQ(segmente(c.vf, c.inchisa), c.asteptat) << c.nume;
}

TEST(GeometrieBezier, ControlsOfOneSegment) {
    const Varfuri vf{{0, 0, 0}, {3, 3, C}, {5, 5, C}, {7, 7, C}, {6, 0, 0}};
    // A single control is a quadratic curve raised to a cubic: each cubic control lies two thirds
    // of the way from an end to it. From (0, 0) towards (3, 3) that is (2, 2), and from (6, 0) it
    // is (4, 2).
    const auto [q1, q2] = _controale(vf, {1}, Punct2{0, 0}, Punct2{6, 0});
    EXPECT_EQ(q1, (Punct2{2, 2}));
    EXPECT_EQ(q2, (Punct2{4, 2}));
    // With more than two controls the first and last are used, so (5, 5) has no effect.
    const auto [c1, c2] = _controale(vf, {1, 2, 3}, vf[0], vf[4]);
    EXPECT_EQ(c1, (Punct2{3, 3}));
    EXPECT_EQ(c2, (Punct2{7, 7}));
    EXPECT_THROW(_controale(vf, {}, Punct2{}, Punct2{}), EroareIndex);
    EXPECT_THROW(_controale(vf, {9}, Punct2{}, Punct2{}), EroareIndex);
}

TEST(GeometrieBezier, CubicPoint) {
    const Punct2 p0{0, 0}, c1{1, 2}, c2{3, 5}, p3{7, 1};
    EXPECT_EQ(bezier(p0, c1, c2, p3, 0.0), p0);
    EXPECT_EQ(bezier(p0, c1, c2, p3, 1.0), p3);
    const Punct2 m = bezier(p0, c1, c2, p3, 0.5);
    // At t = 0.5 the four points weigh 1, 3, 3 and 1 eighths, which gives x = 19 / 8 = 2.375.
    EXPECT_DOUBLE_EQ(m.x, (0 + 3 * 1 + 3 * 3 + 7) / 8.0);
    EXPECT_DOUBLE_EQ(m.y, (0 + 3 * 2 + 3 * 5 + 1) / 8.0);
    // Not clamped: t = 2 extrapolates.
    const Punct2 e = bezier(Punct2{0, 0}, Punct2{1, 0}, Punct2{2, 0}, Punct2{3, 0}, 2.0);
    EXPECT_NEAR(e.x, 6.0, 1e-12);
}

TEST_F(GeometrieMemo, FlatteningKeepsListsWithoutControls) {
    const Varfuri vf{{0, 0, 0}, {10, 0, 0.5}, {10, 10, 0}};
    EXPECT_EQ(aplatizeaza_bezier(vf), vf);
    EXPECT_EQ(aplatizeaza_bezier(vf, true), vf);
    EXPECT_EQ(aplatizeaza_bezier({}), Varfuri{});
    // Lists without controls are returned without taking an entry in the store.
    EXPECT_EQ(marime_memo(), 0u);
}

TEST_F(GeometrieMemo, FlatteningOfCubicAndQuadraticCurves) {
    const Varfuri cubic{{0, 0, 0}, {1, 1, C}, {2, 1, C}, {3, 0, 0}};
    const Varfuri r = aplatizeaza_bezier(cubic);
    // The start point plus 32 samples, so index 16 is t = 0.5.
    ASSERT_EQ(r.size(), 33u);
    EXPECT_EQ(r.front(), (Punct3{0, 0, 0}));
    EXPECT_EQ(r.back(), (Punct3{3, 0, 0}));
    EXPECT_EQ(r[16], (Punct3{1.5, 0.75, 0.0}));
    for (size_t k = 1; k < 32; ++k)
        EXPECT_EQ(r[k].b, 0.0);
    // Not given: both ends are anchors, so the list is open.
    EXPECT_EQ(aplatizeaza_bezier(cubic, false), r);

    const Varfuri quad{{0, 0, 0}, {1, 2, C}, {2, 0, 0}};
    const Varfuri q = aplatizeaza_bezier(quad);
    ASSERT_EQ(q.size(), 33u);
    EXPECT_NEAR(q[16].x, 1.0, 1e-12);
    EXPECT_NEAR(q[16].y, 1.0, 1e-12);
}

TEST_F(GeometrieMemo, FlatteningOfClosedAndOpenListsWithTrailingControls) {
    const Varfuri vf{{1, 1, C}, {0, 0, 0}, {3, 0, 0}, {2, 1, C}};
    const Varfuri inchis = aplatizeaza_bezier(vf);
    // Two anchors and 31 samples. The closing curve's last sample would repeat the first anchor,
    // so it is left out and the closure stays implicit.
    ASSERT_EQ(inchis.size(), 33u);
    EXPECT_EQ(inchis[0], (Punct3{0, 0, 0}));
    EXPECT_EQ(inchis[1], (Punct3{3, 0, 0.0}));
    // The closing curve from (3, 0) back to (0, 0) through (2, 1) and (1, 1).
    const Punct2 m = bezier(Punct2{3, 0}, Punct2{2, 1}, Punct2{1, 1}, Punct2{0, 0}, 0.5);
    EXPECT_EQ(inchis[1 + 16], (Punct3{m.x, m.y, 0.0}));
    EXPECT_NE(inchis.back(), inchis.front());

    EXPECT_EQ(aplatizeaza_bezier(vf, false), (Varfuri{{0, 0, 0}, {3, 0, 0}}));
    // Opening the list removes its only segment, and a lone anchor is then not kept either.
    EXPECT_EQ(aplatizeaza_bezier({{1, 1, C}, {0, 0, 0}, {2, 1, C}}, false), Varfuri{});
    EXPECT_EQ(aplatizeaza_bezier({{1, 1, C}, {2, 1, C}}), Varfuri{});
}

TEST_F(GeometrieMemo, FlatteningKeepsBulgesAndZeroesCurveStarts) {
    const Varfuri vf{{0, 0, 0.5}, {10, 0, 0.25}, {12, 3, C}, {14, 3, C}, {16, 0, 0}};
    const Varfuri r = aplatizeaza_bezier(vf);
    ASSERT_EQ(r.size(), 2u + 32u);
    EXPECT_EQ(r[0].b, 0.5);
    // The bulge 0.25 is zeroed because a curve, not an arc, leaves this vertex; the 0.5 before it
    // still describes an arc and survives.
    EXPECT_EQ(r[1], (Punct3{10, 0, 0.0}));
    EXPECT_EQ(r.back(), (Punct3{16, 0, 0}));
}

TEST_F(GeometrieMemo, MemoHitsAreCopiesAndEqualKeysShareOneEntry) {
    const Varfuri vf{{0, 0, 0}, {1, 1, C}, {2, 1, C}, {3, 0, 0}};
    Varfuri a = aplatizeaza_bezier(vf);
    EXPECT_EQ(marime_memo(), 1u);
    a[0].x = 99;
    EXPECT_EQ(aplatizeaza_bezier(vf)[0].x, 0.0);
    EXPECT_EQ(marime_memo(), 1u);

    // -0.0 equals 0.0: the same key.
    const Varfuri negativ{{-0.0, 0, 0}, {1, 1, C}, {2, 1, C}, {3, -0.0, 0}};
    aplatizeaza_bezier(negativ);
    EXPECT_EQ(marime_memo(), 1u);

    // The three states of the closed flag are three keys.
    aplatizeaza_bezier(vf, false);
    aplatizeaza_bezier(vf, true);
    EXPECT_EQ(marime_memo(), 3u);

    // Flattening and flat point lists of one list are kept apart by their tag.
    goleste_memo();
    din_varfuri(vf, false);
    // One call stores two entries, its own point list and the flattening it is built on.
    EXPECT_EQ(marime_memo(), 2u);
}

TEST_F(GeometrieMemo, ProducerRunsOnceAndFailuresAreNotStored) {
    int apeluri = 0;
    const CheieMemo cheie = CheieMemo('d').adauga(1.0);
    const std::function<Puncte()> fa = [&] {
        ++apeluri;
        return Puncte{};
    };
    // An empty result is still a stored result, so the second lookup must not run the producer
    // again.
    EXPECT_TRUE(_memo(cheie, fa)->empty());
    EXPECT_TRUE(_memo(cheie, fa)->empty());
    EXPECT_EQ(apeluri, 1);

    const CheieMemo alta = CheieMemo('d').adauga(2.0);
    const std::function<Puncte()> esueaza = []() -> Puncte { throw std::runtime_error("x"); };
    EXPECT_THROW(_memo(alta, esueaza), std::runtime_error);
    EXPECT_EQ(marime_memo(), 1u);
}

TEST_F(GeometrieMemo, FullStoreIsEmptiedWholeOnAMiss) {
    const std::function<Cutie()> fa = [] { return Cutie{1, 2, 3, 4}; };
    for (size_t i = 0; i < MEMO_MAX; ++i)
        _memo(CheieMemo('c').adauga(static_cast<double>(i)), fa);
    EXPECT_EQ(marime_memo(), MEMO_MAX);
    // Key 7 is already present, so this is a hit and a full store stays as it is. The key -1 below
    // is a miss: everything is dropped before it is inserted, leaving one entry.
    _memo(CheieMemo('c').adauga(7.0), fa);
    EXPECT_EQ(marime_memo(), MEMO_MAX);
    EXPECT_EQ(*_memo(CheieMemo('c').adauga(-1.0), fa), (Cutie{1, 2, 3, 4}));
    EXPECT_EQ(marime_memo(), 1u);
}

TEST_F(GeometrieMemo, ResultsAreTheSameWithoutTheMemo) {
    // Mixes arcs, a straight edge and a curve, so bulge sampling and flattening both contribute to
    // the compared results.
    const Varfuri vf{{0, 0, 0.4}, {10, 0, 0}, {12, 3, C}, {14, 3, C}, {16, 0, -0.7}, {20, 5, 0}};
    const ValoriEvaluate v{{"x", 3}, {"y", -2}};
    const Varfuri inel{{2, 2, 1}, {4, 2, 0}, {4, 4, 0}};
    const auto calc = [&] {
        return std::make_tuple(aplatizeaza_bezier(vf), din_varfuri(vf, true),
                               din_varfuri(vf, false),
                               contururi("polilinie", v, vf, true, {}, {inel}),
                               cutie("polilinie", v, vf, false, {}, {inel}));
    };
    const auto cu = calc();
    const auto cu_din_memo = calc();
    const size_t intrari = marime_memo();
    {
        // Off on this thread only, and on again once the guard is gone.
        goleste_memo();
        const FaraMemo fara_memo;
        EXPECT_EQ(calc(), cu);
        EXPECT_EQ(marime_memo(), 0u);
        // The guard does not reach this new thread, which fills the store with the usual number of
        // entries while the calling thread stores none.
        std::thread([&] { calc(); }).join();
        EXPECT_EQ(marime_memo(), intrari);
    }
    goleste_memo();
    calc();
    EXPECT_EQ(marime_memo(), intrari);
    seteaza_memo(false);
    goleste_memo();
    const auto fara = calc();
    EXPECT_EQ(marime_memo(), 0u);
    EXPECT_EQ(cu, fara);
    EXPECT_EQ(cu_din_memo, fara);
}

TEST_F(GeometrieMemo, ConcurrentUseGivesEqualResults) {
    // Two threads share the store while one of them keeps filling it past its
    // bound, so lookups, clearings and insertions interleave.
    std::vector<Varfuri> liste;
    for (int i = 0; i < 50; ++i)
        liste.push_back({{0, 0, 0}, {1.0 * i, 1, C}, {2, 1.0 * i, C}, {3, 0, 0.3}, {5, 2, 0}});
    // Reference results are computed before either thread starts, through _din_varfuri rather than
    // the din_varfuri being compared.
    std::vector<Puncte> asteptat;
    for (const auto& l : liste)
        asteptat.push_back(_din_varfuri(l, true));
    std::atomic<int> gresite{0};
    std::thread umple([&] {
        const std::function<Cutie()> fa = [] { return Cutie{}; };
        // Twice as many distinct keys as the store can hold force it to be emptied at least once
        // while the other thread is reading.
        for (size_t i = 0; i < 2 * MEMO_MAX; ++i)
            _memo(CheieMemo('c').adauga(static_cast<double>(i)), fa);
    });
    std::thread citeste([&] {
        for (int runda = 0; runda < 200; ++runda)
            for (size_t i = 0; i < liste.size(); ++i)
                if (din_varfuri(liste[i], true) != asteptat[i]) ++gresite;
    });
    // Both threads capture locals by reference, so they must end before the counter is read and
    // those locals go away.
    umple.join();
    citeste.join();
    EXPECT_EQ(gresite.load(), 0);
    EXPECT_LE(marime_memo(), MEMO_MAX);
}
