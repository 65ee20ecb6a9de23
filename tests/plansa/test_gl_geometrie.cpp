// The renderer's vertex arrays, made without GL: outline segments and the
// triangles of the even-odd fill.

#include "plansa/plansa_gl.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>

using geometrie::Contur;
using plansa_gl::linii;
using plansa_gl::triunghiuri;

namespace {

double arie(const plansa_gl::Tablou& t) {
    double a = 0;
    for (Eigen::Index i = 0; i + 2 < t.rows(); i += 3)
        a += std::abs((t(i + 1, 0) - t(i, 0)) * (t(i + 2, 1) - t(i, 1)) -
                      (t(i + 2, 0) - t(i, 0)) * (t(i + 1, 1) - t(i, 1))) /
             2;
    return a;
}

// True when the point lies in some triangle of `t`.
bool acoperit(const plansa_gl::Tablou& t, double x, double y) {
    for (Eigen::Index i = 0; i + 2 < t.rows(); i += 3) {
        double s[3];
        for (int k = 0; k < 3; ++k) {
            const auto a = t.row(i + k), b = t.row(i + (k + 1) % 3);
            s[k] = (b(0) - a(0)) * (y - a(1)) - (b(1) - a(1)) * (x - a(0));
        }
        if ((s[0] >= 0 && s[1] >= 0 && s[2] >= 0) || (s[0] <= 0 && s[1] <= 0 && s[2] <= 0))
            return true;
    }
    return false;
}

Contur patrat(double x, double y, double l) {
    return {{{x, y}, {x + l, y}, {x + l, y + l}, {x, y + l}, {x, y}}, true};
}

} // namespace

TEST(LiniiGL, RanduriPeContur) {
    const Contur inchis3{{{0, 0}, {1, 0}, {0, 1}}, true};
    const Contur deschis3{{{0, 0}, {1, 0}, {0, 1}}, false};
    const Contur unul{{{5, 5}}, true};
    const Contur doua_inchis{{{0, 0}, {2, 0}}, true};
    const std::pair<std::vector<Contur>, Eigen::Index> cazuri[] = {
        {{inchis3}, 6}, {{deschis3}, 4},    {{unul}, 0},
        {{}, 0},        {{doua_inchis}, 4}, {{inchis3, unul, deschis3}, 10},
    };
    for (const auto& [c, randuri] : cazuri) {
        const plansa_gl::Tablou t = linii(c);
        EXPECT_EQ(t.rows(), randuri);
        EXPECT_EQ(t.cols(), 2);
    }
    // Start, end, start, end...; the closing piece runs from the last point back.
    const plansa_gl::Tablou t = linii({inchis3});
    plansa_gl::Tablou asteptat(6, 2);
    asteptat << 0, 0, 1, 0, 1, 0, 0, 1, 0, 1, 0, 0;
    EXPECT_TRUE((t == asteptat).all());
}

TEST(TriunghiuriGL, UmplereaParImpar) {
    // A square with a square hole: only the ring between them.
    const plansa_gl::Tablou g = triunghiuri({patrat(0, 0, 10), patrat(3, 3, 4)});
    EXPECT_EQ(g.rows() % 3, 0);
    EXPECT_NEAR(arie(g), 100 - 16, 1e-9);
    EXPECT_TRUE(acoperit(g, 1, 1));
    EXPECT_FALSE(acoperit(g, 5, 5));

    // Two overlapping squares: the overlap is not covered.
    const plansa_gl::Tablou s = triunghiuri({patrat(0, 0, 10), patrat(5, 5, 10)});
    EXPECT_NEAR(arie(s), 200 - 2 * 25, 1e-9);
    EXPECT_FALSE(acoperit(s, 7.5, 7.5));
    EXPECT_TRUE(acoperit(s, 2, 2));

    // Open contours and closed ones of two points add nothing.
    EXPECT_EQ(triunghiuri({{{{0, 0}, {10, 0}, {10, 10}}, false}, {{{0, 0}, {5, 5}}, true}}).rows(),
              0);
    EXPECT_EQ(triunghiuri({}).rows(), 0);
    // Three points that are only two.
    EXPECT_EQ(triunghiuri({{{{0, 0}, {5, 5}, {0, 0}}, true}}).rows(), 0);

    // A figure eight is repaired into its two lobes, both covered.
    const plansa_gl::Tablou opt = triunghiuri({{{{0, 0}, {10, 10}, {10, 0}, {0, 10}}, true}});
    EXPECT_NEAR(arie(opt), 50, 1e-9);
    EXPECT_TRUE(acoperit(opt, 1, 5));
    EXPECT_TRUE(acoperit(opt, 9, 5));
    EXPECT_FALSE(acoperit(opt, 5, 1));
}

// The work a fill may cost is counted before each step: past what is left
// nothing more is done, and what was done is taken off.
TEST(TriunghiuriGL, LucrulNuTreceDeCeARamas) {
    std::vector<Contur> suprapuse;
    for (int i = 0; i < 100; ++i)
        suprapuse.push_back(patrat(0.01 * i, 0, 10));
    const plansa_gl::Tablou toate = triunghiuri(suprapuse);
    size_t destul = SIZE_MAX;
    const std::optional<plansa_gl::Tablou> cu_buget = triunghiuri(suprapuse, destul);
    ASSERT_TRUE(cu_buget);
    EXPECT_NEAR(arie(*cu_buget), arie(toate), 1e-9);
    const size_t cost = SIZE_MAX - destul;
    EXPECT_GE(cost, plansa_gl::lucru_minim(suprapuse));
    for (const size_t dat : {size_t{0}, size_t{1}, cost / 3, cost - 1}) {
        size_t ramas = dat;
        EXPECT_FALSE(triunghiuri(suprapuse, ramas)) << dat;
        EXPECT_LE(ramas, dat) << "the work done is taken off, never added";
    }
    size_t exact = cost;
    EXPECT_TRUE(triunghiuri(suprapuse, exact));
    EXPECT_EQ(exact, 0u);
}

// Many rings are combined as a tree: the work grows as n log n of the
// points, where one area grown ring by ring meets all of itself each time.
TEST(TriunghiuriGL, LucrulCresteCaNLogN) {
    for (const int latura : {16, 32, 64}) {
        std::vector<Contur> c;
        for (int i = 0; i < latura * latura; ++i)
            c.push_back(patrat(2.0 * (i % latura), 2.0 * (i / latura), 1));
        size_t ramas = SIZE_MAX;
        const std::optional<plansa_gl::Tablou> t = triunghiuri(c, ramas);
        ASSERT_TRUE(t);
        const double n = 4.0 * latura * latura;
        EXPECT_NEAR(arie(*t), latura * latura, 1e-6);
        // Repairs, then the triangles of 5 coordinates a square (GEOS repeats the first).
        const double combinare = static_cast<double>(SIZE_MAX - ramas) - n -
                                 static_cast<double>(plansa_gl::PESO_TRIUNGHIURI) * 1.25 * n;
        EXPECT_LE(combinare, 1.5 * n * std::log2(n)) << latura;
    }
}
